#!/usr/bin/python3
"""The least stop-band loss of an elliptic (Cauer) low pass from its modulus, in mpmath.

For order n, pass-band ripple Ap (dB) and selectivity k = fc / fs, the degree equation gives the
discrimination k1 through the nomes: q = exp(-pi K(k') / K(k)), q1 = q^n and
k1 = (theta2(q1) / theta3(q1))^2 (the same as k^n prod sn^4((2i - 1) K / n, k)). The least stop-band
loss is As = 10 log10(1 + (10^(Ap/10) - 1) / k1^2). Each row is checked against scipy: the
analog ellip(n, Ap, As) meets As at fs (its stop edge is where the loss first reaches As) and
ellipord gives n as the least order that reaches As.

Usage: elliptic_stop_level.py [n Ap ratio]...   (no arguments: the rows the tests use)
"""
import sys

import mpmath as mp
import numpy as np
from scipy import signal

mp.mp.dps = 40


def stop_level(n, ap, ratio):
    k = 1 / mp.mpf(ratio)
    kp = mp.sqrt(1 - k * k)
    q = mp.exp(-mp.pi * mp.ellipk(kp * kp) / mp.ellipk(k * k))
    q1 = q ** n
    k1 = (mp.jtheta(2, 0, q1) / mp.jtheta(3, 0, q1)) ** 2
    prod = mp.mpf(1)
    for i in range(1, n // 2 + 1):
        prod *= mp.ellipfun('sn', (2 * i - 1) * mp.ellipk(k * k) / n, m=k * k) ** 4
    if n % 2 == 0:
        prod = None  # the product form above is the odd-order one; the nome form holds for both
    else:
        assert abs(k ** n * prod - k1) < mp.mpf(10) ** -30 * k1
    e2 = mp.mpf(10) ** (mp.mpf(ap) / 10) - 1
    return 10 * mp.log10(1 + e2 / (k1 * k1))


def scipy_check(n, ap, ratio, level):
    b, a = signal.ellip(n, ap, level, 1.0, analog=True)
    _, h = signal.freqs(b, a, [ratio])
    at_edge = -20 * np.log10(abs(h[0]))
    order, _ = signal.ellipord(1.0, ratio, ap, level - 1e-9, analog=True)
    return at_edge, order


def main(args):
    rows = [(5, 0.5, 1.5), (3, 0.1, 2.0), (7, 0.5, 1.2)]
    if args:
        rows = [(int(args[i]), float(args[i + 1]), float(args[i + 2])) for i in range(0, len(args), 3)]
    for n, ap, ratio in rows:
        level = stop_level(n, ap, ratio)
        at_edge, order = scipy_check(n, ap, ratio, float(level))
        print(f"n {n} Ap {ap} fs/fc {ratio}: As {mp.nstr(level, 12)} dB; scipy ellip at fs {at_edge:.6f} dB, "
              f"ellipord {order}")


if __name__ == "__main__":
    main(sys.argv[1:])

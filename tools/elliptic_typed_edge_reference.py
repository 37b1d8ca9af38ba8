#!/usr/bin/python3
"""The elliptic low pass whose pass-band edge is given at a typed attenuation, from the degree
equation and scipy alone.

    elliptic_typed_edge_reference.py ORDER RIPPLE_DB EDGE_DB RATIO

The design: ripple RIPPLE_DB up to the ripple edge wp, EDGE_DB of loss at 1 rad/s (wp < 1), and
the stop band from RATIO rad/s on. The degree equation n K(k)/K'(k) = K(k1)/K'(k1), k = wp/ws,
k1 = eps_p/eps_s, gives the stop-band attenuation As for each wp; wp is found (brentq) where
scipy's ellip(n, RIPPLE_DB, As, wp) is EDGE_DB down at 1 rad/s. Prints wp, As, and the loss the
scipy design has at 1 rad/s and at RATIO rad/s (As, the edge of its equiripple stop band).
"""
import sys

import numpy as np
from scipy import optimize, signal, special


def stop_attenuation(n, rp, k):
    K = lambda m: special.ellipk(m)
    Kp = lambda m: special.ellipk(1 - m)
    q = K(k * k) / Kp(k * k) / n
    m1 = optimize.brentq(lambda m: K(m) / Kp(m) - q, 1e-300, 1 - 1e-16)
    eps_p = np.sqrt(10 ** (rp / 10) - 1)
    eps_s = eps_p / np.sqrt(m1)
    return 10 * np.log10(1 + eps_s ** 2)


def loss(n, rp, rs, wp, w):
    b, a = signal.ellip(n, rp, rs, wp, "lowpass", analog=True)
    return -20 * np.log10(abs(signal.freqs(b, a, [w])[1][0]))


def main():
    n, rp, edge, ratio = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    g = lambda wp: loss(n, rp, stop_attenuation(n, rp, wp / ratio), wp, 1.0) - edge
    wp = optimize.brentq(g, 0.2, 1 - 1e-9)
    rs = stop_attenuation(n, rp, wp / ratio)
    print("wp %.12g" % wp)
    print("As %.12g" % rs)
    print("loss_at_1 %.12g" % loss(n, rp, rs, wp, 1.0))
    print("loss_at_ratio %.12g" % loss(n, rp, rs, wp, ratio))


if __name__ == "__main__":
    main()

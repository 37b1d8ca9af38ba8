#!/usr/bin/python3
"""The Gaussian filter from its definition, as (b, a) in rad/s, for the netlist checks.

    gaussian_reference.py ORDER CLASS F [BW] [--atten DB]

The low-pass prototype: D(s) D(-s) = sum_{i=0..n} (-s^2)^i / i! (the Taylor series of
exp(-s^2) truncated at order n), D the Hurwitz factor (numpy's left-half-plane roots), G = D(0)/D.
With --atten the frequency is scaled so that the loss at 1 rad/s is DB; without it the series'
own scale (1 rad/s is where exp(w^2) gives one neper). Then the class by scipy's lp2lp / lp2hp /
lp2bp / lp2bs at F (Hz; centre for the bands) and BW (Hz). Prints b and a as Python lists, for
netlist_against_analog.py's REFERENCE argument (eval of the printed pair).
"""
import argparse
import math

import numpy as np
from scipy import optimize, signal


def prototype(n, atten):
    c = [(-1) ** i / math.factorial(i) for i in range(n, -1, -1)]  # in s^2, highest first
    # polynomial in s: coefficient of s^(2i)
    full = np.zeros(2 * n + 1)
    for i in range(n + 1):
        full[2 * n - 2 * i] = (-1) ** i / math.factorial(i)
    r = np.roots(full)
    p = r[r.real < 0]
    a = np.real(np.poly(p))
    b = [a[-1]]
    if atten is not None:
        loss = lambda w: -20 * np.log10(abs(signal.freqs(b, a, [w])[1][0])) - atten
        k = optimize.brentq(loss, 1e-6, 100.0)
        b, a = signal.lp2lp(b, a, 1.0 / k)
    return b, a


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("order", type=int)
    ap.add_argument("cls", choices=["lp", "hp", "bp", "bs"])
    ap.add_argument("f", type=float)
    ap.add_argument("bw", type=float, nargs="?", default=0.0)
    ap.add_argument("--atten", type=float, default=None)
    a = ap.parse_args()
    b, den = prototype(a.order, a.atten)
    w0, bw = 2 * np.pi * a.f, 2 * np.pi * a.bw
    if a.cls == "lp":
        b, den = signal.lp2lp(b, den, w0)
    elif a.cls == "hp":
        b, den = signal.lp2hp(b, den, w0)
    elif a.cls == "bp":
        b, den = signal.lp2bp(b, den, w0, bw)
    else:
        b, den = signal.lp2bs(b, den, w0, bw)
    print("(%r, %r)" % ([float(x) for x in np.atleast_1d(b)], [float(x) for x in den]))


if __name__ == "__main__":
    main()

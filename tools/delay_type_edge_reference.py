#!/usr/bin/python3
"""Pass-band edge levels of the delay-type low-pass prototypes, from scipy and closed forms
written here, for checking what a design states about its edge.

  --gs NUM DEN W [W ...]   |G(jw)| in dB of the rational function with the comma-separated
                           coefficients (lowest power first) at each w (scipy.signal.freqs),
                           as it stands (the program's designs have unit gain in the band).
  --bessel N               the order-N Bessel with constant and leading coefficient 1
                           (scipy bessel, norm='phase'): its level at 1 rad/s, and the
                           frequency of its 3.0103 dB point.
  --gaussian N             the order-N Gaussian: the left-half-plane roots (numpy) of
                           D(s)D(-s) = sum (-s^2)^i / i!, G(0) = 1; its level at 1 rad/s.
  --batch FILE             each line of FILE holds the arguments of one run as above; the
                           lines of run n (from 0) follow a line "case n", so that a test asks
                           for all its designs with one start of the interpreter.
Each line printed is "name value".
"""
import argparse
import math
import sys

import numpy as np
from scipy import optimize, signal


def coefficients(text):
    # Lowest power first on the command line; scipy takes the highest first.
    return [float(x) for x in text.split(",")][::-1]


def level_db(b, a, w):
    _, h = signal.freqs(b, a, worN=[w])
    return 20 * math.log10(abs(h[0]))


def bessel(n):
    b, a = signal.bessel(n, 1.0, btype="low", analog=True, norm="phase")
    edge = level_db(b, a, 1.0)
    w3 = optimize.brentq(lambda w: level_db(b, a, w) + 10 * math.log10(2), 1e-3, 1e3, xtol=1e-15)
    return edge, w3


def gaussian(n):
    # sum_{i=0..n} (-1)^i s^(2i) / i!, highest power first for numpy.
    series = np.zeros(2 * n + 1)
    for i in range(n + 1):
        series[2 * n - 2 * i] = (-1) ** i / math.factorial(i)
    roots = np.roots(series)
    left = roots[roots.real < 0]
    a = np.real(np.poly(left))
    b = [a[-1]]
    return level_db(b, a, 1.0)


def answer(argv):
    """The lines of one run with the arguments `argv`."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--gs", nargs="+")
    ap.add_argument("--bessel", type=int)
    ap.add_argument("--gaussian", type=int)
    ap.add_argument("--batch")
    args = ap.parse_args(argv)
    out = []
    if args.batch:
        with open(args.batch) as f:
            for n, line in enumerate(f):
                out.append("case %d" % n)
                out += answer(line.split())
    if args.gs:
        b, a = coefficients(args.gs[0]), coefficients(args.gs[1])
        for w in args.gs[2:]:
            out.append("level %.12g" % level_db(b, a, float(w)))
    if args.bessel:
        edge, w3 = bessel(args.bessel)
        out.append("bessel-edge %.12g" % edge)
        out.append("bessel-3db %.12g" % w3)
    if args.gaussian:
        out.append("gaussian-edge %.12g" % gaussian(args.gaussian))
    return out


def main():
    for line in answer(sys.argv[1:]):
        print(line)


if __name__ == "__main__":
    main()

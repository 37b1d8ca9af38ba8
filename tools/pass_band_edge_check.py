#!/usr/bin/python3
"""Attenuation of a G(s) = P(s) / E(s) at the two edges of its pass band w1 .. w2, in dB below the
top of |G| over the band, with numpy and scipy's bounded scalar search, with no part of the program.

The top is the largest |G(jw)| on a grid of 20001 points over w1 .. w2 (the edges included), every
local top refined by a bounded search between its neighbours.

  pass_band_edge_check.py --p P --e E --w1 W1 --w2 W2

P and E as comma-separated coefficients, constant term first. Prints
  peak <|G| at its top>
  lower <dB at w1>
  upper <dB at w2>
"""
import argparse
import sys

import numpy as np
from scipy.optimize import minimize_scalar


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--w1", type=float, required=True)
    ap.add_argument("--w2", type=float, required=True)
    a = ap.parse_args(argv[1:])
    p = np.array([float(x) for x in a.p.split(",")][::-1])
    e = np.array([float(x) for x in a.e.split(",")][::-1])

    def g(w):
        s = 1j * np.asarray(w, dtype=float)
        return np.abs(np.polyval(p, s) / np.polyval(e, s))

    grid = np.linspace(a.w1, a.w2, 20001)
    v = g(grid)
    peak = float(v.max())
    for k in range(1, len(grid) - 1):
        if v[k] >= v[k - 1] and v[k] >= v[k + 1]:
            r = minimize_scalar(lambda x: -float(g(x)), bounds=(grid[k - 1], grid[k + 1]), method="bounded",
                                options={"xatol": 1e-14})
            peak = max(peak, float(g(r.x)))
    print("peak %.17g" % peak)
    print("lower %.12f" % (-20 * np.log10(float(g(a.w1)) / peak)))
    print("upper %.12f" % (-20 * np.log10(float(g(a.w2)) / peak)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

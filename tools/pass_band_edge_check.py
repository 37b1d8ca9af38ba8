#!/usr/bin/python3
"""Attenuation of a G(s) = P(s) / E(s) at the two edges of its pass band w1 .. w2, in dB below the
top of |G| over the band, with mpmath (50 digits) and scipy's bounded scalar search, with no part
of the program.

The coefficients are read as the decimal numbers given and the polynomials evaluated in 50-digit
arithmetic: a narrow band's polynomials of high order cancel to a few parts in 1e4 in doubles at
the band edges. The top is the largest |G(jw)| on a grid of 2001 points over w1 .. w2 (the edges
included), every local top refined by a bounded search between its neighbours.

  pass_band_edge_check.py --p P --e E --w1 W1 --w2 W2

P and E as comma-separated coefficients, constant term first. Prints
  peak <|G| at its top>
  lower <dB at w1>
  upper <dB at w2>
"""
import argparse
import sys

import mpmath as mp
from scipy.optimize import minimize_scalar

from axis_magnitude import axis_magnitude, grid_tops, uniform_grid

mp.mp.dps = 50


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--w1", required=True)
    ap.add_argument("--w2", required=True)
    a = ap.parse_args(argv[1:])
    p_up = [mp.mpf(x) for x in a.p.split(",")]  # constant term first
    e_up = [mp.mpf(x) for x in a.e.split(",")]
    p, e = p_up[::-1], e_up[::-1]
    w1 = mp.mpf(a.w1)
    w2 = mp.mpf(a.w2)

    g = axis_magnitude(p, e)

    # The grid, its local tops and its largest value in the magnitude's own numbers (the same
    # figures as in mpmath, faster; their comparisons are exact in both; grid_tops works out only
    # the values that decide them); only the tops go back to mpmath for the search.
    nat = g.native
    n = 2000
    with nat.context():
        points, points_d = uniform_grid(nat, w1, w2, n)
        at_tops, largest, value = grid_tops(nat, points, p_up, e_up, points_d)
        peak = nat.mpf(largest)
        tops = [(nat.mpf(points[k - 1]), nat.mpf(points[k + 1]), nat.mpf(value(k))) for k in at_tops]
    for before, after, top in tops:
        lo, hi = float(before), float(after)
        r = minimize_scalar(lambda x: -float(g(mp.mpf(x)) / top), bounds=(lo, hi), method="bounded",
                            options={"xatol": 1e-15})
        peak = max(peak, g(mp.mpf(r.x)))
    print("peak %.17g" % float(peak))
    print("lower %.12f" % float(-20 * mp.log10(g(w1) / peak)))
    print("upper %.12f" % float(-20 * mp.log10(g(w2) / peak)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

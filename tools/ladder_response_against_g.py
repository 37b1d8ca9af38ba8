#!/usr/bin/python3
"""Holds a ladder's load voltage, as ngspice gives it for the netlist written by the program, to
the design's transfer function G(s) = P(s) / E(s), evaluated afresh in 50-digit mpmath with no part
of the program: a narrow band's polynomials of high order cancel to a few digits in doubles about
the band, so neither numpy nor scipy's freqs can be the reference there.

Driven by a 1 V source through Rs into Rl, a ladder passes |S21| = 2 |V| sqrt(Rs / Rl), which is 1
where |G| peaks (a band ladder may end in a source a little off the load, as its function
leaves it): the points are given as |V| sqrt(Rs / Rl), and 20 log10(2 |V| sqrt(Rs / Rl)) is held to
20 log10(|G(jw)| / max |G|) at every given point where |G| lies above --floor dB (deep in the stop
band the printing of the netlist's values, not the design, decides).
The top of |G| is searched on a grid of 4001 points over --w1 .. --w2 (the pass band, rad/s), each
local top refined by mpmath's bounded search between its neighbours.

  ladder_response_against_g.py --p P --e E --w1 W1 --w2 W2 --points FILE [--floor -60]

P and E as comma-separated coefficients, constant term first (as printed, read as decimals);
FILE holds one "w |V| sqrt(Rs / Rl)" pair a line (w in rad/s). Prints
  peak <max |G|>
  points <count compared>
  worst <largest |difference| in dB> at <w>
"""
import argparse
import sys

import mpmath as mp

from axis_magnitude import axis_magnitude, grid_tops, uniform_grid

mp.mp.dps = 50


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--w1", required=True)
    ap.add_argument("--w2", required=True)
    ap.add_argument("--points", required=True)
    ap.add_argument("--floor", type=float, default=-60.0)
    a = ap.parse_args(argv[1:])
    p_up = [mp.mpf(x) for x in a.p.split(",")]  # constant term first
    e_up = [mp.mpf(x) for x in a.e.split(",")]
    p, e = p_up[::-1], e_up[::-1]
    w1, w2 = mp.mpf(a.w1), mp.mpf(a.w2)

    mag = axis_magnitude(p, e)

    # The top, in the magnitude's own numbers (the same figures as in mpmath, faster; grid_tops
    # works out only the values that decide the grid's tops and its largest value).
    nat = mag.native
    n = 4001
    with nat.context():
        grid, grid_d = uniform_grid(nat, w1, w2, n - 1)
        at_tops, peak, _ = grid_tops(nat, grid, p_up, e_up, grid_d)
        for k in at_tops:
            lo, hi = grid[k - 1], grid[k + 1]
            # Golden-section search for the local top.
            g = (nat.sqrt(nat.num(5)) - 1) / 2
            c, d = hi - g * (hi - lo), lo + g * (hi - lo)
            for _ in range(80):
                if nat.mag(c) > nat.mag(d):
                    hi = d
                else:
                    lo = c
                c, d = hi - g * (hi - lo), lo + g * (hi - lo)
            peak = max(peak, nat.mag((lo + hi) / 2))

        # Each point in the same numbers: the figures of mpmath's arithmetic, the logarithms
        # correctly rounded (within a part in 1e49 of mpmath's).
        worst, worst_w, count = nat.num(0), None, 0
        with open(a.points) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 2:
                    continue
                w, v = nat.parse(parts[0]), nat.parse(parts[1])
                want = 20 * nat.log10(nat.mag(w) / peak)
                if want < a.floor or not v > 0:
                    continue
                got = 20 * nat.log10(2 * v)
                count += 1
                if abs(got - want) > worst:
                    worst, worst_w = abs(got - want), w
        peak, worst = nat.mpf(peak), nat.mpf(worst)
        worst_w = nat.mpf(worst_w) if worst_w is not None else None
    print("peak %s" % mp.nstr(peak, 20))
    print("points %d" % count)
    print("worst %s at %s" % (mp.nstr(worst, 8), mp.nstr(worst_w, 12) if worst_w is not None else "-"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

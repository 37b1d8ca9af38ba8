#!/usr/bin/python3
"""Holds lumped low-pass netlists, run in ngspice as written, to the closed form of their design.

The design: a Butterworth-type low pass of order n with cut-off fc (Hz) whose characteristic
function carries off-axis zero quadruplets +-a +-jb (the "0.8, 1.2" of the zeros dialog):

    |G(jw)|^2 = 1 / (1 + eps^2 |K(jx)|^2),  x = f / fc,
    K(s) = s^n N(j) / N(s) with |N(j)| normalising |K(j)| to 1,
    N(s) = prod over the quadruplets of (s^2 + a^2 + b^2)^2 - 4 a^2 s^2,
    eps^2 = 10^(A/10) - 1 for the pass-band attenuation A at the cut-off (3.0103 dB).

Nothing of calvera's code computes it. Each netlist file is run unchanged with `ngspice -b`; its
first AC plot (".PLOT AC VDB(node)", frequency and level printed to four significant digits) is
read, and every point must lie within the range of 20 log10|G| over the printed frequency's
rounding interval, widened by the level's rounding (the ladder's level at the lowest frequency
is taken as that of |G|: a ladder from an ideal source, or one between equal terminations
shifted by a constant). The netlists are also
compared with each other point by point. Prints the worst differences; exits 1 when a netlist is
further from the closed form than the printing explains, or when two netlists differ.

    quadruplet_ladder_check.py --order 5 --cutoff 1e9 --quadruplet 0.8,1.2 first.cir reopened.cir
"""
import argparse
import math
import re
import subprocess
import sys


def closed_form_db(f, order, cutoff, quadruplets, atten_db):
    eps2 = 10 ** (atten_db / 10) - 1

    def n_abs(x):
        s2 = -x * x  # s = jx
        v = 1.0
        for a, b in quadruplets:
            v *= (s2 + a * a + b * b) ** 2 - 4 * a * a * s2
        return abs(v)

    x = f / cutoff
    k = x ** order * n_abs(1.0) / n_abs(x)
    return -10 * math.log10(1 + eps2 * k * k)


def first_vdb_plot(netlist):
    """(frequency text, level text) of the netlist's first VDB plot in ngspice's batch output."""
    run = subprocess.run(["ngspice", "-b", netlist], capture_output=True, text=True)
    rows, inside = [], False
    for line in run.stdout.splitlines():
        if re.match(r"Legend:\s+\+ = vdb\(", line):
            if rows:
                break
            inside = True
            continue
        if inside and line.startswith("Legend:"):
            break
        if inside:
            r = re.match(r"\s*([0-9.]+e[+-]\d+)\s+(-?[0-9.]+e[+-]\d+)\s", line)
            if r:
                rows.append((r.group(1), r.group(2)))
    if not rows:
        raise SystemExit(netlist + ": ngspice printed no VDB plot\n" + run.stdout[-2000:] + run.stderr[-2000:])
    return rows


def half_unit(text):
    """Half a unit of the last printed digit of a %.3e number."""
    mantissa, exponent = text.split("e")
    return 0.5 * 10 ** (int(exponent) - (len(mantissa.split(".")[1]) if "." in mantissa else 0))


def closed_form_range(f_text, design):
    """The least and largest closed-form level over the rounding interval of a printed frequency."""
    f, h = float(f_text), half_unit(f_text)
    levels = [closed_form_db(f + h * t / 4, *design) for t in range(-4, 5)]
    return min(levels), max(levels)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--order", type=int, required=True)
    ap.add_argument("--cutoff", type=float, required=True, help="Hz")
    ap.add_argument("--quadruplet", action="append", default=[], help="a,b of the zeros +-a +-jb")
    ap.add_argument("--atten-db", type=float, default=3.0103)
    ap.add_argument("netlists", nargs="+")
    a = ap.parse_args()
    quads = [tuple(float(v) for v in q.split(",")) for q in a.quadruplet]
    failed = False
    plots = []
    design = (a.order, a.cutoff, quads, a.atten_db)
    for netlist in a.netlists:
        pts = first_vdb_plot(netlist)
        plots.append(pts)
        lo0, hi0 = closed_form_range(pts[0][0], design)
        level = float(pts[0][1]) - (lo0 + hi0) / 2
        slack0 = (hi0 - lo0) / 2 + half_unit(pts[0][1])
        worst, at, over = 0.0, None, 0
        for f_text, db_text in pts:
            lo, hi = closed_form_range(f_text, design)
            db = float(db_text) - level
            miss = max(lo - db, db - hi, 0.0)
            if miss > half_unit(db_text) + slack0 + 1e-9:
                over += 1
            if miss > worst:
                worst, at = miss, f_text
        print("%s: %d points, worst miss of the closed form beyond the frequency's rounding %.3g dB%s, "
              "%d beyond the printing" % (netlist, len(pts), worst, "" if at is None else " at " + at + " Hz", over))
        failed = failed or over > 0
    for k in range(1, len(plots)):
        same = len(plots[k]) == len(plots[0]) and all(p[1] == q[1] for p, q in zip(plots[0], plots[k]))
        differing = sum(1 for p, q in zip(plots[0], plots[k]) if p[1] != q[1])
        print("%s against %s: %s" % (a.netlists[k], a.netlists[0],
                                      "the same printed response" if same else "%d points differ" % differing))
        failed = failed or not same
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

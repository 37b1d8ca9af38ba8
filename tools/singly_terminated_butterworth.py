#!/usr/bin/python3
"""The Butterworth ladder between a resistive source and an open load, from its closed form,
with no part of the program, and ngspice on a netlist as written against it.

  closed form  with a_k = sin((2k - 1) pi / 2n) and c_k = cos^2(k pi / 2n), counted from the
               source: g_1 = a_1, g_k = a_k a_(k-1) / (c_(k-1) g_(k-1)); a shunt capacitor first,
               C = g / (R w_c), L = g R / w_c; the load voltage of a 1 V source is
               1 / sqrt(1 + (f / f_c)^(2n)), 3.0103 dB down at f_c
  --parts N R FC      prints the parts (F and H), source end first
  --netlist N FC CIR  runs CIR unchanged (`ngspice -b`, an argument vector) and holds every point
                      of its first ".PLOT AC VDB(node)" to the closed form, within the printing
                      of its frequency and level; exits 1 beyond it
"""
import math
import sys

from quadruplet_ladder_check import first_vdb_plot, half_unit


def g_values(n):
    a = [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    c = [math.cos(k * math.pi / (2 * n)) ** 2 for k in range(1, n + 1)]
    g = [a[0]]
    for k in range(1, n):
        g.append(a[k] * a[k - 1] / (c[k - 1] * g[k - 1]))
    return g


def parts(n, r, fc):
    w = 2 * math.pi * fc
    return [g / (r * w) if k % 2 == 0 else g * r / w for k, g in enumerate(g_values(n))]


def level_db(n, fc, f):
    return -10 * math.log10(1 + (f / fc) ** (2 * n))


def main(argv):
    if len(argv) == 4 and argv[0] == "--parts":
        for k, v in enumerate(parts(int(argv[1]), float(argv[2]), float(argv[3]))):
            print("%s%d %.12g" % ("C" if k % 2 == 0 else "L", k + 1, v))
        return 0
    if len(argv) == 4 and argv[0] == "--netlist":
        n, fc = int(argv[1]), float(argv[2])
        pts = first_vdb_plot(argv[3])
        worst, over = 0.0, 0
        for f_text, db_text in pts:
            f, h = float(f_text), half_unit(f_text)
            levels = [level_db(n, fc, f + h * t / 4) for t in range(-4, 5)]
            miss = max(min(levels) - float(db_text), float(db_text) - max(levels), 0.0)
            worst = max(worst, miss)
            if miss > half_unit(db_text) + 1e-9:
                over += 1
        print("%s: %d points, worst miss beyond the frequency's rounding %.3g dB, %d beyond the printing"
              % (argv[3], len(pts), worst, over))
        return 1 if over else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

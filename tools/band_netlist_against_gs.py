#!/usr/bin/python3
"""Holds a band-pass ladder's SPICE netlist, run in ngspice, to the design's transfer function
G(s) = P(s) / E(s) evaluated afresh with scipy (`scipy.signal.freqs`), with no part of the
program:

  level        the load voltage of a ladder between Rg and Rl driven by a 1 V source peaks at
               Rl / (Rg + Rl) where |G| peaks (|S21| = 1 there less the mismatch the design
               asks), so the netlist's |V(load)| is held to Rl / (Rg + Rl) |G(j 2 pi f)| / max |G|;
  as written   the netlist is run unchanged (`ngspice -b`, an argument vector) and every point of
               its first ".PLOT AC VDB(node)" is compared, within the printing of its frequency
               and level;
  dense        a copy in a private temporary folder with its analysis lines replaced by a dense
               sweep (20000 points a decade over the band's decade either side) written with
               wrdata: the largest difference from the design where |G| is above -60 dB, the
               peak, the level at the band edges and the least attenuation beyond the stop edges
               of the ratio (the stop band `ratio` times as wide as the pass band about the same
               geometric centre).

From an ideal source (Rg = 0) or into an open load (Rl = 0) a ladder has a level of its own, not
Rl / (Rg + Rl): with --own-level the level is the dense sweep's peak and only the shape is held
to |G| / max |G| (as written and dense alike).

G is read from the transfer-function window's saved vector file (three columns: the power of s,
the numerator's and the denominator's coefficient). Prints the figures; exits 1 when the netlist
misses the design by more than `--tolerance` dB (dense) or beyond the printing (as written).

  band_netlist_against_gs.py --vectors vec.dat --rg 30 --rl 50 --f1 F1 --f2 F2 --ratio 1.2 netlist.cir
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

from quadruplet_ladder_check import first_vdb_plot, half_unit


def read_vectors(path):
    rows = []
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) == 3:
                rows.append((int(p[0]), float(p[1]), float(p[2])))
            elif len(p) == 2:
                rows.append((int(p[0]), 0.0, float(p[1])))
    order = max(r[0] for r in rows)
    num = [0.0] * (order + 1)
    den = [0.0] * (order + 1)
    for k, n, d in rows:
        num[order - k] = n
        den[order - k] = d
    return num, den


def load_node(text):
    m = re.search(r"^\.SAVE\s+V\((\w+)\)", text, re.M | re.I)
    if not m:
        raise SystemExit("the netlist saves no load voltage")
    return m.group(1)


def dense_run(text, node, analysis):
    folder = tempfile.mkdtemp(prefix="band-netlist-")
    try:
        body = [l for l in text.splitlines() if not re.match(r"\s*\.(AC|PLOT|PRINT|TRAN|SAVE|END)\b", l, re.I)]
        body += [".control", analysis,
                 "wrdata %s/out.dat vm(%s)" % (folder, node), ".endc", ".end"]
        cir = os.path.join(folder, "dense.cir")
        with open(cir, "w") as f:
            f.write("\n".join(body) + "\n")
        run = subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)
        try:
            data = np.loadtxt(os.path.join(folder, "out.dat"))
        except OSError:
            raise SystemExit("ngspice wrote no data:\n" + run.stdout[-2000:] + run.stderr[-2000:])
        data = np.atleast_2d(data)
        return data[:, 0], data[:, 1]
    finally:
        shutil.rmtree(folder)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vectors", required=True)
    ap.add_argument("--rg", type=float, required=True)
    ap.add_argument("--rl", type=float, required=True)
    ap.add_argument("--f1", type=float, required=True, help="lower band edge, Hz")
    ap.add_argument("--f2", type=float, required=True, help="upper band edge, Hz")
    ap.add_argument("--ratio", type=float, required=True, help="stop band width over pass band width")
    ap.add_argument("--tolerance", type=float, default=0.01, help="dB")
    ap.add_argument("--own-level", action="store_true",
                    help="the ladder's own level (ideal source or open load): the shape alone")
    ap.add_argument("netlist")
    a = ap.parse_args()
    num, den = read_vectors(a.vectors)
    f0 = math.sqrt(a.f1 * a.f2)
    grid = np.geomspace(f0 / 10, f0 * 10, 200001)
    g = np.abs(signal.freqs(num, den, worN=2 * np.pi * grid)[1])
    gmax = g.max()
    with open(a.netlist) as f:
        text = f.read()
    if a.own_level:
        f, v = dense_run(text, load_node(text), "ac dec 20000 %.12g %.12g" % (f0 / 10, f0 * 10))
        level = float(v.max())
    else:
        level = a.rl / (a.rg + a.rl)

    def design_db(f):
        return 20 * np.log10(level * np.abs(signal.freqs(num, den, worN=2 * np.pi * np.atleast_1d(f))[1]) / gmax)

    print("G: peak |G| %.12g at %.10g Hz; the load level %s = %.10g" %
          (gmax, grid[g.argmax()], "(the ladder's own)" if a.own_level else "Rl / (Rg + Rl)", level))
    failed = False
    # as written
    pts = first_vdb_plot(a.netlist)
    worst, over = 0.0, 0
    for f_text, db_text in pts:
        f, h = float(f_text), half_unit(f_text)
        levels = design_db(np.linspace(f - h, f + h, 9))
        miss = max(levels.min() - float(db_text), float(db_text) - levels.max(), 0.0)
        worst = max(worst, miss)
        if miss > half_unit(db_text) + 1e-9:
            over += 1
    print("as written: %d points, worst miss beyond the frequency's rounding %.3g dB, %d beyond the printing" %
          (len(pts), worst, over))
    failed = failed or over > 0
    # dense
    f, v = dense_run(text, load_node(text), "ac dec 20000 %.12g %.12g" % (f0 / 10, f0 * 10))
    db = 20 * np.log10(v)
    want = design_db(f)
    keep = want > 20 * math.log10(level) - 60
    diff = np.abs(db - want)[keep]
    print("dense: %d points, largest difference from the design %.3g dB (where |G| is above -60 dB)" %
          (len(f), diff.max()))
    peak = v.max()
    print("dense: peak %.8f (%.5f dB from the level)" % (peak, 20 * math.log10(peak / level)))
    for edge in (a.f1, a.f2):
        e = dense_run(text, load_node(text), "ac lin 1 %.12g %.12g" % (edge, edge))
        print("band edge %.10g Hz: %.5f dB below the peak" % (edge, -20 * math.log10(e[1][0] / peak)))
    bs = a.ratio * (a.f2 - a.f1)
    s1 = (math.sqrt(bs * bs + 4 * f0 * f0) - bs) / 2
    s2 = s1 + bs
    below = -20 * np.log10(v[f <= s1] / peak)
    above = -20 * np.log10(v[f >= s2] / peak)
    print("stop edges %.10g / %.10g Hz: least attenuation %.4f dB below, %.4f dB above" %
          (s1, s2, below.min(), above.min()))
    failed = failed or diff.max() > a.tolerance
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

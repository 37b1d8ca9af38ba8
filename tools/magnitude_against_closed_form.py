#!/usr/bin/python3
"""Holds a saved SPICE netlist, run in ngspice as written, to the magnitude of a filter family
computed from its defining closed form, with no part of the program.

    magnitude_against_closed_form.py NETLIST NODE FAMILY KIND [--gain G] [--fmin F] [--fmax F]
                                     [--points N] [--floor-db D]

FAMILY  "legendre:N"   |H|^2 = 1 / (1 + L_N(W^2)), L_N from tools/legendre_reference.py
        "butter:N"     |H|^2 = 1 / (1 + W^(2N))
KIND    "lp:F"  low pass, edge F Hz                 W = f / F
        "hp:F"  high pass                           W = F / f
        "bp:FL:FH" band pass between the edges      W = (f^2 - FL FH) / (f (FH - FL))
        "bs:FL:FH" band stop between the edges      W = f (FH - FL) / (FL FH - f^2)
G scales the reference (0.5 for an equally terminated ladder driven by a 1 V source, whose load
sees half the source at a lossless pass). Prints the largest dB difference wherever the
reference is above the floor (re its peak) and a few sample points.
"""
import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from legendre_reference import l_poly  # noqa: E402
from netlist_against_analog import ngspice_sweep  # noqa: E402


def normalised_frequency(kind, f):
    parts = kind.split(":")
    if parts[0] == "lp":
        return f / float(parts[1])
    if parts[0] == "hp":
        return float(parts[1]) / f
    lo, hi = float(parts[1]), float(parts[2])
    if parts[0] == "bp":
        return (f * f - lo * hi) / (f * (hi - lo))
    if parts[0] == "bs":
        return f * (hi - lo) / (lo * hi - f * f)
    raise SystemExit("unknown kind " + kind)


def power_gain(family, w):
    name, order = family.split(":")
    n = int(order)
    y = w * w
    if name == "legendre":
        return 1.0 / (1.0 + np.polynomial.polynomial.polyval(y, l_poly(n)))
    if name == "butter":
        return 1.0 / (1.0 + y ** n)
    raise SystemExit("unknown family " + family)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("netlist")
    p.add_argument("node")
    p.add_argument("family")
    p.add_argument("kind")
    p.add_argument("--gain", type=float, default=1.0)
    p.add_argument("--fmin", type=float, default=1e8)
    p.add_argument("--fmax", type=float, default=1e10)
    p.add_argument("--points", type=int, default=400)
    p.add_argument("--floor-db", type=float, default=-60.0)
    a = p.parse_args()
    with open(a.netlist) as f:
        text = f.read()
    f, h = ngspice_sweep(text, a.node, "", a.fmin, a.fmax, a.points)
    ref_db = 10 * np.log10(power_gain(a.family, normalised_frequency(a.kind, f))) \
        + 20 * np.log10(a.gain)
    got_db = 20 * np.log10(np.abs(h))
    keep = ref_db > ref_db.max() + a.floor_db
    diff = np.abs(got_db - ref_db)[keep]
    print("points %d (above floor %d)" % (len(f), keep.sum()))
    print("largest dB difference above the floor: %.3g dB" % diff.max())
    for fr in np.geomspace(a.fmin, a.fmax, 9):
        i = np.argmin(np.abs(f - fr))
        print("  %12.6g Hz  ngspice %10.5f dB  closed form %10.5f dB" % (f[i], got_db[i], ref_db[i]))


if __name__ == "__main__":
    main()

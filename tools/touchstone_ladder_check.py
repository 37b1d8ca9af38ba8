#!/usr/bin/python3
"""Checks a two-port Touchstone file (.s2p, .y2p, .z2p) that a lumped window wrote against the
window's SPICE netlist, by a nodal analysis of the netlist in numpy written afresh here.

The netlist's R, L, C and K-free element lines are stamped into a nodal admittance matrix at
each frequency of the file; the source ("V1" / "I1" and the source resistor "R0 1 n") and the
load resistor (the R line from the ".SAVE V(n)" node to ground) are left out, so what remains is
the ladder between port 1 (the node R0 feeds, node 1 without R0) and port 2 (the saved node).
Reducing the matrix onto the two port nodes (Schur complement) gives Y; Z = Y^-1 and
S = (I - r Y)(I + r Y)^-1 with the file's reference r. Prints the largest difference per kind
(S absolute, Z and Y relative to the matrix's largest entry) and exits 1 above the tolerance.

    tools/touchstone_ladder_check.py netlist.cir file.s2p [--tolerance 1e-6]
"""
import argparse
import cmath
import math
import re
import sys

import numpy as np

SCALE = {"T": 1e12, "G": 1e9, "MEG": 1e6, "K": 1e3, "M": 1e-3, "U": 1e-6, "N": 1e-9, "P": 1e-12, "F": 1e-15}


def value(text):
    m = re.fullmatch(r"([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)([A-Za-z]*)", text)
    if not m:
        raise ValueError(text)
    x = float(m.group(1))
    suffix = m.group(2).upper()
    for k in ("MEG", "T", "G", "K", "M", "U", "N", "P", "F"):
        if suffix.startswith(k):
            return x * SCALE[k]
    return x


def read_netlist(path):
    elements, port1, port2, source_r = [], None, None, None
    for line in open(path):
        f = line.split()
        if not f:
            continue
        head = f[0].upper()
        if head.startswith(".SAVE"):
            port2 = int(re.search(r"V\((\d+)\)", line, re.I).group(1))
        elif head == "R0":
            port1, source_r = int(f[2]), value(f[3])
        elif head[0] in "RLC" and len(f) >= 4:
            elements.append((head[0], int(f[1]), int(f[2]), value(f[3])))
    if port1 is None:
        port1 = 1
    # The load resistor: from port 2 to ground.
    loads = [e for e in elements if e[0] == "R" and {e[1], e[2]} == {port2, 0}]
    if len(loads) != 1:
        sys.exit("cannot tell the load resistor")
    elements.remove(loads[0])
    return elements, port1, port2


def read_touchstone(path):
    kind, form, ref, rows = None, None, None, []
    for line in open(path):
        line = line.split("!")[0].strip()
        if not line:
            continue
        if line.startswith("#"):
            f = line[1:].split()
            assert f[0].upper() == "HZ"
            kind, form, ref = f[1].upper(), f[2].upper(), float(f[4])
            continue
        v = [float(x) for x in line.split()]
        m = np.zeros((2, 2), complex)
        for k, (i, j) in enumerate(((0, 0), (1, 0), (0, 1), (1, 1))):
            a, b = v[1 + 2 * k], v[2 + 2 * k]
            m[i, j] = complex(a, b) if form == "RI" else cmath.rect(a, math.radians(b))
        rows.append((v[0], m))
    return kind, ref, rows


def admittance(elements, port1, port2, hz):
    w = 2 * math.pi * hz
    nodes = sorted({n for e in elements for n in e[1:3] if n != 0} | {port1, port2})
    index = {n: i for i, n in enumerate(nodes)}
    y = np.zeros((len(nodes), len(nodes)), complex)
    for kind, a, b, x in elements:
        g = 1 / x if kind == "R" else (1 / (1j * w * x) if kind == "L" else 1j * w * x)
        for n, m, s in ((a, a, 1), (b, b, 1), (a, b, -1), (b, a, -1)):
            if n != 0 and m != 0:
                y[index[n], index[m]] += s * g
    ports = [index[port1], index[port2]]
    inner = [i for i in range(len(nodes)) if i not in ports]
    ypp = y[np.ix_(ports, ports)]
    if inner:
        ypp = ypp - y[np.ix_(ports, inner)] @ np.linalg.solve(y[np.ix_(inner, inner)], y[np.ix_(inner, ports)])
    return ypp


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("netlist")
    ap.add_argument("touchstone")
    ap.add_argument("--tolerance", type=float, default=1e-6)
    a = ap.parse_args()
    elements, p1, p2 = read_netlist(a.netlist)
    kind, ref, rows = read_touchstone(a.touchstone)
    worst, at = 0.0, None
    for hz, ours in rows:
        y = admittance(elements, p1, p2, hz)
        if kind == "Y":
            want = y
        elif kind == "Z":
            want = np.linalg.inv(y)
        else:
            i = np.eye(2)
            want = (i - ref * y) @ np.linalg.inv(i + ref * y)
        scale = 1.0 if kind == "S" else np.abs(want).max()
        d = np.abs(ours - want).max() / scale
        if d > worst:
            worst, at = d, hz
    print(f"{kind} file, reference {ref:g}, {len(rows)} frequencies: worst difference {worst:.3g} at {at:.6g} Hz")
    return 0 if worst <= a.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())

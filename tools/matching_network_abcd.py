#!/usr/bin/python3
"""|S11| of a distributed matching network's netlist by hand, from its strips' dimensions alone.

Reads the netlist a "Distributed Matching Network" window writes on microstrip, and takes of it
only the physical comment lines ("*MTSeg1 2 3 Wid=... Len=... Er=... Height=... Thick=...",
"*MT1S1 2 0 Wid=..."), the source resistance line "Rg a b R" and the load node of the comment
"* Rl n 0 {...}". Each strip gets its impedance and effective permittivity from Hammerstad and
Jensen's closed forms (tools/microstrip_closed_forms.py; optionally Kirschning-Jansen
dispersion), its ABCD matrix as an ideal TEM line (cos bl, j Z0 sin bl; j sin bl / Z0, cos bl),
and from it its two-port admittances between its two nodes over ground (node 0 is ground: a
stub whose far node is 0 is shorted there). The nodal equations with the load R + jX on the
load node give the input impedance at Rg's far node and |S11| = |(Zin - Rg) / (Zin + Rg)|.
Nothing of the program's own line model is used: its widths and lengths only.

    matching_network_abcd.py NETLIST F_HZ R_LOAD X_LOAD [--dispersion]
"""
import cmath
import math
import re
import sys

import numpy as np

from microstrip_closed_forms import eeff_dispersed, line


def strips(text):
    out = []
    for l in text.splitlines():
        m = re.match(r"\*M\S+ (\d+) (\d+) Wid=(\S+) Len=(\S+) Er=(\S+) Height=(\S+) Thick=(\S+)", l)
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            out.append((a, b) + tuple(float(m.group(k)) for k in range(3, 8)))
    return out


def main():
    path, f, rl, xl = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    dispersion = "--dispersion" in sys.argv
    text = open(path).read()
    rg_line = next(l for l in text.splitlines() if l.startswith("Rg "))
    _, _, source_node, rg = rg_line.split()
    source_node, rg = int(source_node), float(rg)
    load_node = int(re.search(r"^\* Rl (\d+) 0 ", text, re.M).group(1))
    lines = strips(text)
    nodes = sorted(({n for s in lines for n in s[:2]} | {source_node, load_node}) - {0})
    index = {n: i for i, n in enumerate(nodes)}
    Y = np.zeros((len(nodes), len(nodes)), dtype=complex)
    for a, b, w, length, er, h, t in lines:
        z0, ee = line(er, h, t, w)
        if dispersion:
            ee = eeff_dispersed(er, h, w, ee, f)
        bl = 2 * math.pi * f * math.sqrt(ee) / 299792458.0 * length
        # ABCD of the line, then its admittance matrix: y11 = D/B, y12 = -1/B (A = D, AD - BC = 1).
        A, B, D = math.cos(bl), 1j * z0 * math.sin(bl), math.cos(bl)
        y11, y12, y22 = D / B, -1 / B, A / B
        for (p, q, y) in ((a, a, y11), (a, b, y12), (b, a, y12), (b, b, y22)):
            if p != 0 and q != 0:
                Y[index[p], index[q]] += y
    Y[index[load_node], index[load_node]] += 1 / complex(rl, xl)
    current = np.zeros(len(nodes), dtype=complex)
    current[index[source_node]] = 1
    zin = np.linalg.solve(Y, current)[index[source_node]]
    s11 = (zin - rg) / (zin + rg)
    print("Zin %.12g %+.12gj ohm  |S11| %.6g (%.3f dB)  strips %d" % (
        zin.real, zin.imag, abs(s11), 20 * math.log10(max(abs(s11), 1e-300)), len(lines)))
    for a, b, w, length, er, h, t in lines:
        z0, ee = line(er, h, t, w)
        print("  %d-%d  W %.6g m  L %.6g m  Z0 %.6g ohm  eeff %.6g" % (a, b, w, length, z0, ee))


if __name__ == "__main__":
    main()

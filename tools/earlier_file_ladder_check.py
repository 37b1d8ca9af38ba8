#!/usr/bin/python3
"""Holds a lumped low-pass netlist, run in ngspice as written, to its design's G(s) from scipy.

The design: an all-pole-type low pass of order n with cut-off fc (Hz), from an ideal source,
whose characteristic function carries off-axis zero quadruplets +-a +-jb (the "0.8, 1.2" of the
zeros dialog):

    K(s) = c s^n / N(s),  N(s) = prod over the quadruplets of (s^2 + a^2 + b^2)^2 - 4 a^2 s^2,
    c = |N(j)| (so that |K(j)| = 1),  eps^2 = 10^(A/10) - 1 (A: the attenuation at the cut-off).

G(s) G(-s) = N(s)^2 / (N(s)^2 - eps^2 c^2 s^(2n)): the poles are the left-half-plane roots of the
denominator (numpy), the zeros the roots of N, and G = N / (eps c prod(s - p)), evaluated by
scipy.signal.freqs_zpk at s = j f / fc. Nothing of calvera's code computes it.

The netlist file runs unchanged (`ngspice -b -r raw netlist`): the AC analysis is read from the
binary raw file at full precision, the load node named by --node. Prints the largest departure
of the ladder's V(node)/V(source) from G, relative to the peak of |G| and in dB; exits 1 beyond
--tolerance (relative).

    earlier_file_ladder_check.py --order 5 --cutoff 1e9 --quadruplet 0.8,1.2 --node 'v(8)' quad.cir
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal


def design_zpk(order, quadruplets, atten_db):
    n = np.poly1d([1.0])
    for a, b in quadruplets:
        r2 = a * a + b * b
        n = n * (np.poly1d([1.0, 0.0, r2]) ** 2 - np.poly1d([4 * a * a, 0.0, 0.0]))
    c = abs(n(1j))
    eps = np.sqrt(10 ** (atten_db / 10) - 1)
    s2n = np.poly1d([1.0] + [0.0] * (2 * order))
    den = n * n - (eps * c) ** 2 * s2n
    poles = [p for p in np.roots(den.coeffs) if p.real < 0]
    if len(poles) != order:
        raise SystemExit("the design has %d left-half-plane poles, not %d" % (len(poles), order))
    return np.roots(n.coeffs), np.array(poles), 1 / (eps * c)


def ac_vector(netlist, node):
    """Frequencies and the complex values of `node` of the netlist's AC analysis, from ngspice's raw file."""
    folder = tempfile.mkdtemp(prefix="earlier-ladder-")
    try:
        raw = os.path.join(folder, "out.raw")
        run = subprocess.run(["ngspice", "-b", "-r", raw, netlist], capture_output=True, text=True)
        if not os.path.exists(raw):
            raise SystemExit("ngspice wrote no raw file:\n" + run.stdout[-2000:] + run.stderr[-2000:])
        data = open(raw, "rb").read()
    finally:
        shutil.rmtree(folder)
    at = 0
    while True:
        head_end = data.index(b"Binary:\n", at)
        head = data[at:head_end].decode("latin-1")
        fields = dict(line.split(":", 1) for line in head.splitlines() if ":" in line and not line.startswith("\t"))
        names = [line.split("\t")[2] for line in head.split("\nVariables:\n")[1].splitlines() if line.startswith("\t")]
        points = int(fields["No. Points"])
        complex_data = "complex" in fields["Flags"]
        width = 2 if complex_data else 1
        count = points * len(names) * width
        values = np.frombuffer(data, dtype="<f8", count=count, offset=head_end + len(b"Binary:\n"))
        at = head_end + len(b"Binary:\n") + 8 * count
        if fields["Plotname"].strip() == "AC Analysis":
            v = values.reshape(points, len(names), width)
            f = v[:, 0, 0]
            k = [x.lower() for x in names].index(node.lower())
            return f, v[:, k, 0] + 1j * v[:, k, 1]
        if at >= len(data):
            raise SystemExit(netlist + ": no AC analysis in the raw file")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--order", type=int, required=True)
    ap.add_argument("--cutoff", type=float, required=True, help="Hz")
    ap.add_argument("--quadruplet", action="append", default=[], help="a,b of the zeros +-a +-jb")
    ap.add_argument("--atten-db", type=float, default=3.0103)
    ap.add_argument("--node", default="v(8)")
    # The netlist prints its parts to 12 significant digits: near the band edge the response moves
    # by a few hundred times a part's rounding.
    ap.add_argument("--tolerance", type=float, default=1e-7)
    ap.add_argument("netlists", nargs="+")
    a = ap.parse_args()
    quads = [tuple(float(v) for v in q.split(",")) for q in a.quadruplet]
    z, p, k = design_zpk(a.order, quads, a.atten_db)
    failed = False
    for netlist in a.netlists:
        f, h = ac_vector(netlist, a.node)
        _, g = signal.freqs_zpk(z, p, k, worN=f / a.cutoff)
        peak = np.max(np.abs(g))
        rel = np.abs(h - g) / peak
        # dB where the design is within 60 dB of its peak (deeper, the relative figure says it).
        shown = np.abs(g) > peak * 1e-3
        db = np.abs(20 * np.log10(np.abs(h[shown])) - 20 * np.log10(np.abs(g[shown])))
        worst = int(np.argmax(rel))
        near = int(np.argmin(np.abs(np.log(f / a.cutoff))))
        print("%s: %d points %.4g ... %.4g Hz; worst |H - G| / max|G| = %.3g at %.6g Hz; worst level %.3g dB "
              "(where G is within 60 dB of its peak); nearest the cut-off (%.6g Hz) G %.9f dB, the ladder %.9f dB"
              % (netlist, len(f), f[0], f[-1], rel[worst], f[worst], db.max(), f[near],
                 20 * np.log10(abs(g[near])), 20 * np.log10(abs(h[near]))))
        failed = failed or rel[worst] > a.tolerance
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Holds a "High / Low Pass" band-pass ladder netlist, run in ngspice as written, to its design.

The design: a Butterworth-type band pass of lower order nlo and upper order nhi about the
centre f0 (Hz), band width bw (Hz), from an ideal source, with off-axis transmission-zero
quadruplets +-a +-jb given as ratios to f0 (the "0.3, 1.6" of the zeros dialog), each lying
above the centre (|a + jb| > 1). In the variable s normalised to 2 pi f0:

    |G(jw)|^2 = 1 / (1 + |K(jw)|^2),
    K(s) = c ((y s)^2 + 1)^m (y s + 1)^(nlo + nhi - 2m) / (s^nhi prod Q(s)),  m = (nlo + nhi) // 2,
    Q(s) = (s^2 + a^2 + b^2)^2 - 4 a^2 s^2,

all reflection zeros at the centre (maximally flat there), y chosen so that |K| is the same at
both band edges f1 = f0^2 / f2, f2 = (sqrt(bw^2 + 4 f0^2) + bw) / 2, and c so that the edges lie
at the pass-band attenuation (3.0103 dB). Nothing of calvera's code computes it: y by brentq,
the rest by numpy.

The netlist runs unchanged in ngspice (`ngspice -b -r raw`, in a private folder whose
.spiceinit asks for an ASCII raw file), so every AC point comes at full double precision; the
magnitude of V(node) / V(source) is compared with |G| point by point. Prints the worst
difference in dB; exits 1 beyond --tolerance-db.

    high_low_quadruplet_check.py --lower-order 5 --upper-order 3 --centre 1e9 --width 400e6 \
        --quadruplet 0.3,1.6 --node 7 ladder.cir
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy.optimize import brentq


def k_of(s, y, nlo, nhi, quads):
    m = (nlo + nhi) // 2
    num = ((y * s) ** 2 + 1) ** m * (y * s + 1) ** (nlo + nhi - 2 * m)
    den = s ** nhi
    for a, b in quads:
        den = den * ((s * s + a * a + b * b) ** 2 - 4 * a * a * s * s)
    return num / den


def design(nlo, nhi, f0, bw, quads, atten_db):
    f2 = (math.sqrt(bw * bw + 4 * f0 * f0) + bw) / 2
    lo, hi = f0 / f2, f2 / f0  # edges in units of f0

    def mismatch(y):
        return math.log(abs(k_of(1j * lo, y, nlo, nhi, quads))) - math.log(abs(k_of(1j * hi, y, nlo, nhi, quads)))

    y = brentq(mismatch, 0.5, 2.0, xtol=1e-15, rtol=1e-15)
    eps2 = 10 ** (atten_db / 10) - 1
    c2 = eps2 / abs(k_of(1j * lo, y, nlo, nhi, quads)) ** 2

    def gain(f_hz):
        k2 = c2 * abs(k_of(1j * f_hz / f0, y, nlo, nhi, quads)) ** 2
        return 1 / math.sqrt(1 + k2)

    return gain, y, (lo * f0, hi * f0)


def ngspice_ac(netlist, node):
    """(frequency, |V(node)|) of the netlist's AC analysis, at full precision."""
    folder = tempfile.mkdtemp(prefix="hilo-check-")
    try:
        with open(os.path.join(folder, ".spiceinit"), "w") as f:
            f.write("set filetype=ascii\n")
        raw = os.path.join(folder, "run.raw")
        run = subprocess.run(["ngspice", "-b", "-r", raw, os.path.abspath(netlist)], cwd=folder,
                             capture_output=True, text=True)
        if not os.path.exists(raw):
            raise SystemExit(netlist + ": ngspice wrote no raw file\n" + run.stdout[-2000:] + run.stderr[-2000:])
        return read_ac_plot(raw, "v(%s)" % node)
    finally:
        shutil.rmtree(folder)


def read_ac_plot(raw, vector):
    lines = open(raw).read().splitlines()
    i = 0
    while i < len(lines):
        if lines[i].startswith("Plotname:") and "AC" in lines[i]:
            break
        i += 1
    if i == len(lines):
        raise SystemExit("no AC plot in the raw file")
    nvars = npoints = None
    names = []
    while not lines[i].startswith("Values:"):
        if lines[i].startswith("No. Variables:"):
            nvars = int(lines[i].split(":")[1])
        if lines[i].startswith("No. Points:"):
            npoints = int(lines[i].split(":")[1])
        if lines[i].startswith("Variables:"):
            for k in range(nvars):
                names.append(lines[i + 1 + k].split()[1].lower())
        i += 1
    col = names.index(vector)
    values = " ".join(lines[i + 1:]).split()
    out, p = [], 0
    for _ in range(npoints):
        p += 1  # the point index
        row = []
        for _ in range(nvars):
            re_, im_ = values[p].split(",")
            row.append(complex(float(re_), float(im_)))
            p += 1
        out.append((row[0].real, abs(row[col])))
        if p < len(values) and values[p].startswith("Plotname"):
            break
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lower-order", type=int, required=True)
    ap.add_argument("--upper-order", type=int, required=True)
    ap.add_argument("--centre", type=float, required=True, help="Hz")
    ap.add_argument("--width", type=float, required=True, help="Hz")
    ap.add_argument("--quadruplet", action="append", default=[], help="a,b of the zeros +-a +-jb (ratios to the centre)")
    ap.add_argument("--atten-db", type=float, default=3.0103)
    ap.add_argument("--node", default="7")
    ap.add_argument("--tolerance-db", type=float, default=1e-6)
    ap.add_argument("netlists", nargs="+")
    a = ap.parse_args()
    quads = [tuple(float(v) for v in q.split(",")) for q in a.quadruplet]
    gain, y, edges = design(a.lower_order, a.upper_order, a.centre, a.width, quads, a.atten_db)
    print("scale y = %.15g; edges %.9g Hz and %.9g Hz at %.6f / %.6f dB" %
          (y, edges[0], edges[1], 20 * math.log10(gain(edges[0])), 20 * math.log10(gain(edges[1]))))
    failed = False
    for netlist in a.netlists:
        pts = ngspice_ac(netlist, a.node)
        worst, at = 0.0, None
        for f, v in pts:
            d = abs(20 * math.log10(v) - 20 * math.log10(gain(f)))
            if d > worst:
                worst, at = d, f
        print("%s: %d points from %.4g to %.4g Hz, worst |dB difference| %.3g at %.6g Hz" %
              (netlist, len(pts), pts[0][0], pts[-1][0], worst, at))
        for f in (edges[0], a.centre, edges[1], 1.6 * a.centre, 3e9):
            near = min(pts, key=lambda p: abs(p[0] - f))
            print("   at %.6g Hz: ngspice %.6f dB, design %.6f dB" %
                  (near[0], 20 * math.log10(near[1]), 20 * math.log10(gain(near[0]))))
        failed = failed or worst > a.tolerance_db
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The best delay flatness an all-pass equaliser of a given order can give a band pass, found
afresh with scipy, against the flatness of an equalised ladder's netlist in ngspice:

    /usr/bin/python3 tools/equaliser_optimum_reference.py TYPE ORDER RIPPLE F0 BW EQ_ORDER [NETLIST]

TYPE is "butter" or "cheby1"; ORDER the filter's order (of its low-pass prototype); RIPPLE the
pass-band ripple in dB (ignored for "butter", whose edges are then its 3.01 dB points); F0 the
geometric centre and BW the width of the pass band in Hz (edges f1 f2 = F0^2, f2 - f1 = BW);
EQ_ORDER the equaliser's order: EQ_ORDER // 2 second-order sections (poles -s +- jx, delay
2s / (s^2 + (w - x)^2) + 2s / (s^2 + (w + x)^2)) and one first-order one (pole -r, delay
2r / (r^2 + w^2)) when it is odd.

The filter's delay comes from scipy.signal.cheby1 / butter (analog band pass) and freqs; the
sections are fitted by Nelder-Mead from a spread of starting points to the least standard
deviation (population form) of the total delay at 2001 evenly spaced frequencies of the band.
Printed: the unequalised St Dev, the optimum's St Dev and Dif (largest less smallest) and the
sections found. With NETLIST (a circuit window's netlist as written) the netlist is run with
ngspice -b (an argument vector, in a private temporary folder), its analysis cards replaced by a
linear AC sweep of the band writing the load node of its ".SAVE V(node)" card; printed: the
netlist's St Dev and Dif over the same band and their ratio to the optimum's. Exits 1 when the
netlist's St Dev is more than 0.1 % above the optimum (a worse equaliser than the order allows)
or its magnitude departs from the filter's shape by more than 1e-4 dB.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import optimize, signal


def band(f0, bw):
    f1 = (-bw + np.sqrt(bw * bw + 4 * f0 * f0)) / 2
    return f1, f1 + bw


def filter_response(kind, order, ripple, f1, f2, w):
    edges = [2 * np.pi * f1, 2 * np.pi * f2]
    if kind == "cheby1":
        b, a = signal.cheby1(order, ripple, edges, "bandpass", analog=True)
    else:
        b, a = signal.butter(order, edges, "bandpass", analog=True)
    _, h = signal.freqs(b, a, w)
    return h


def delay_of(h, w):
    return -np.gradient(np.unwrap(np.angle(h)), w)


def sections_delay(p, w, pairs, first):
    t = np.zeros_like(w)
    for k in range(pairs):
        s, x = abs(p[2 * k]), p[2 * k + 1]
        t += 2 * s / (s * s + (w - x) ** 2) + 2 * s / (s * s + (w + x) ** 2)
    if first:
        r = abs(p[-1])
        t += 2 * r / (r * r + w * w)
    return t


def optimum(tau, w, w0, eq_order):
    pairs, first = eq_order // 2, eq_order % 2 == 1
    best = None
    rng = np.random.default_rng(1)
    starts = []
    for _ in range(40):
        p = []
        for _k in range(pairs):
            p += [rng.uniform(0.01, 0.2) * w0, rng.uniform(0.9, 1.1) * w0]
        if first:
            p += [rng.uniform(0.1, 3.0) * w0]
        starts.append(p)
    for p0 in starts:
        r = optimize.minimize(lambda p: np.std(tau + sections_delay(np.asarray(p), w, pairs, first)), p0,
                              method="Nelder-Mead",
                              options={"xatol": 1e-6 * w0, "fatol": 1e-24, "maxiter": 40000, "maxfev": 80000})
        if best is None or r.fun < best.fun:
            best = r
    return best, pairs, first


def ngspice_band(netlist, f1, f2, points=2001):
    text = open(netlist).read()
    node = re.search(r"^\.SAVE\s+V\((\w+)\)", text, re.M | re.I)
    if node is None:
        sys.exit("no .SAVE V(node) card in " + netlist)
    keep = [line for line in text.splitlines()
            if not line.upper().startswith((".AC", ".TRAN", ".PLOT", ".SAVE")) and line.strip().upper() != ".END"]
    folder = tempfile.mkdtemp(prefix="eqopt-")
    try:
        out = os.path.join(folder, "band.txt")
        keep += [".control", "ac lin %d %.17g %.17g" % (points, f1, f2), "wrdata %s v(%s)" % (out, node.group(1)),
                 "quit", ".endc", ".end"]
        deck = os.path.join(folder, "deck.cir")
        with open(deck, "w") as f:
            f.write("\n".join(keep) + "\n")
        run = subprocess.run(["ngspice", "-b", deck], cwd=folder, capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(out):
            sys.exit("ngspice failed:\n" + run.stdout + run.stderr)
        d = np.loadtxt(out)
    finally:
        shutil.rmtree(folder)
    return d[:, 0], d[:, 1] + 1j * d[:, 2]


def main():
    if len(sys.argv) not in (7, 8):
        sys.exit(__doc__)
    kind, order, ripple = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    f0, bw, eq_order = float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
    f1, f2 = band(f0, bw)
    f = np.linspace(f1, f2, 2001)
    w = 2 * np.pi * f
    h = filter_response(kind, order, ripple, f1, f2, w)
    tau = delay_of(h, w)
    best, pairs, first = optimum(tau, w, 2 * np.pi * f0, eq_order)
    eq = tau + sections_delay(best.x, w, pairs, first)
    print("band %.10g .. %.10g Hz" % (f1, f2))
    print("unequalised St Dev %.6e s" % np.std(tau))
    print("optimum St Dev %.6e s, Dif %.6e s" % (best.fun, eq.max() - eq.min()))
    for k in range(pairs):
        s, x = abs(best.x[2 * k]), best.x[2 * k + 1]
        print("  section: pole -%.6g Hz +- j%.6g Hz (|p| %.6g Hz, Q %.5g)"
              % (s / 2 / np.pi, x / 2 / np.pi, np.hypot(s, x) / 2 / np.pi, np.hypot(s, x) / (2 * s)))
    if first:
        print("  first-order section: pole -%.6g Hz" % (abs(best.x[-1]) / 2 / np.pi))
    if len(sys.argv) == 8:
        fn, v = ngspice_band(sys.argv[7], f1, f2)
        tn = delay_of(v, 2 * np.pi * fn)
        shape = 20 * np.log10(np.abs(v) / np.abs(h))
        departs = np.max(np.abs(shape - np.mean(shape)))
        ratio = np.std(tn) / best.fun
        print("netlist St Dev %.6e s, Dif %.6e s, ratio to the optimum %.6f" % (np.std(tn), tn.max() - tn.min(), ratio))
        print("netlist magnitude against the filter's shape: %.3e dB" % departs)
        if ratio > 1.001 or departs > 1e-4:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

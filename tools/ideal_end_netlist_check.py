#!/usr/bin/python3
"""A Chebyshev II low or high pass ladder's SPICE netlist, as the program wrote it, run in ngspice
and held to scipy's design of the same filter, with no part of the program.

  ideal_end_netlist_check.py --order N --ratio WS --ap DB --cls lp|hp NETLIST...

The design: pass-band edge at 1 rad/s losing Ap dB, stop band from WS on (a high pass: below
1/WS). Odd orders are scipy's own: signal.cheby2(N, As, WS, analog=True) with As the stop-band
level of that edge, As = 10 log10(1 + (10^(Ap/10) - 1) T_N(WS)^2) (its stop edge is where As is
reached). Even orders are the modified form (the highest zero at infinity, the edge kept), from
zero_order_ladders.design, whose classical design is held to scipy's cheb2ap there.

The netlist's own ".AC" line is replaced by a sweep of 0.05 to 20 rad/s (60 points a decade) and
its saved node written out; |V| is compared with |G| after one level (the netlist's source is a
voltage source or a current source, and a resistor divider sets its level), at the sweep's
frequencies. Printed per netlist: the largest difference relative to the pass level, and the
largest in dB where |G| is above -60 dB.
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def chebyshev_t(n, x):
    return math.cosh(n * math.acosh(x)) if x >= 1 else math.cos(n * math.acos(x))


def reference(order, ratio, ap, cls, w):
    x = 1 / w if cls == "hp" else w
    if order % 2 == 1:
        stop = 10 * math.log10(1 + (10 ** (ap / 10) - 1) * chebyshev_t(order, ratio) ** 2)
        b, a = signal.cheby2(order, stop, ratio, analog=True)
        return np.abs(signal.freqs(b, a, x)[1])
    import mpmath as mp
    import zero_order_ladders as z
    p, e = z.design("cheb2", order, str(ap), str(ratio))
    return np.array([float(abs(z.pval(p, mp.mpc(0, xi)) / z.pval(e, mp.mpc(0, xi)))) for xi in x])


def run_ngspice(text):
    saved = re.search(r"^\.SAVE V\((\d+)\)", text, re.M)
    if not saved:
        raise SystemExit("no .SAVE V(n) line")
    node = saved.group(1)
    sweep = ".AC DEC 60 %.17g %.17g" % (0.05 / (2 * math.pi), 20 / (2 * math.pi))
    lines = []
    for line in text.splitlines():
        if line.startswith(".AC "):
            line = sweep
        if line.startswith(".PLOT") or line.startswith(".TRAN"):
            continue
        if line.strip().upper() == ".END":
            continue
        lines.append(line)
    folder = tempfile.mkdtemp(prefix="ideal-end-")
    try:
        out = os.path.join(folder, "v.dat")
        lines += [".control", "run", "wrdata %s v(%s)" % (out, node), ".endc", ".END"]
        cir = os.path.join(folder, "ladder.cir")
        with open(cir, "w") as f:
            f.write("\n".join(lines) + "\n")
        run = subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)
        if not os.path.exists(out):
            raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
        data = np.loadtxt(out)
    finally:
        shutil.rmtree(folder)
    f = data[:, 0]
    v = data[:, 1] + 1j * data[:, 2]
    return f, v


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--order", type=int, required=True)
    ap.add_argument("--ratio", type=float, required=True)
    ap.add_argument("--ap", type=float, default=1.0)
    ap.add_argument("--cls", choices=["lp", "hp"], required=True)
    ap.add_argument("netlists", nargs="+")
    a = ap.parse_args()
    worst_all = 0.0
    for name in a.netlists:
        with open(name) as fh:
            f, v = run_ngspice(fh.read())
        w = 2 * math.pi * f
        g = reference(a.order, a.ratio, a.ap, a.cls, w)
        ref = int(np.argmax(g))
        level = abs(v[ref]) / g[ref]
        got = np.abs(v) / level
        diff = np.max(np.abs(got - g))
        keep = g > 1e-3
        db = np.max(np.abs(20 * np.log10(got[keep] / g[keep])))
        worst_all = max(worst_all, diff)
        print("%s: %d points, largest difference %.3g of the pass level, %.3g dB above -60 dB"
              % (os.path.basename(name), len(f), diff, db))
    return 0 if worst_all < 1e-6 else 1


if __name__ == "__main__":
    sys.exit(main())

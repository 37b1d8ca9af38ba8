#!/usr/bin/python3
"""ngspice on a distributed low pass's netlist as written against scipy's Butterworth or
Chebyshev I response of the design: prints the largest departure over the pass band.

  tools/line_low_pass_shape_check.py NETLIST OUT_NODE TYPE ORDER CUTOFF_HZ [RIPPLE_DB]

OUT_NODE "load" takes the node of the netlist's load resistor Rl. TYPE is "butter" or "cheby1". The source is 1 V behind Rg into Rl (equal terminations are
assumed: the available power gives |H| = 2 |V(out)|). Prints "departure D dB at F Hz
(netlist N dB, design M dB)" over 381 points from 0.05 to 1 of the cut-off, then
"edge E dB" (the netlist's attenuation at the cut-off).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal


def netlist_response(path, node, freqs):
    folder = tempfile.mkdtemp(prefix="shape-check-")
    try:
        lines = []
        with open(path) as f:
            for line in f:
                low = line.strip().lower()
                if low == ".end":
                    break
                if low.startswith((".ac", ".tran", ".plot", ".save")):
                    continue
                lines.append(line.rstrip("\n"))
        data = os.path.join(folder, "ac.dat")
        lines.append(".control")
        lines.append("set filetype=ascii")
        lines.append("set wr_singlescale")
        lines.append("option numdgt=15")
        # A linear sweep from the first to the last frequency asked for.
        lines.append(f"ac lin {len(freqs)} {freqs[0]:.12e} {freqs[-1]:.12e}")
        lines.append(f"wrdata {data} vr({node}) vi({node})")
        lines.append(".endc")
        lines.append(".end")
        cir = os.path.join(folder, "check.cir")
        with open(cir, "w") as f:
            f.write("\n".join(lines) + "\n")
        run = subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)
        if not os.path.exists(data):
            raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
        out = []
        with open(data) as f:
            for line in f:
                p = line.split()
                if len(p) >= 3:
                    out.append((float(p[0]), complex(float(p[1]), float(p[2]))))
        return out
    finally:
        shutil.rmtree(folder)


def main():
    path, node, kind, order, fc = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
    ripple = float(sys.argv[6]) if len(sys.argv) > 6 else 0.5
    if node == "load":
        with open(path) as f:
            node = next(line.split()[1] for line in f if line.upper().startswith("RL "))
    wc = 2 * np.pi * fc
    if kind == "butter":
        b, a = signal.butter(order, wc, analog=True)
    else:
        b, a = signal.cheby1(order, ripple, wc, analog=True)
    freqs = fc * (0.05 + 0.95 * np.arange(381) / 380)
    rows = netlist_response(path, node, list(freqs))
    if len(rows) != len(freqs):
        raise SystemExit(f"ngspice gave {len(rows)} points of {len(freqs)}")
    _, h = signal.freqs(b, a, 2 * np.pi * np.array([f for f, _ in rows]))
    design = 20 * np.log10(np.abs(h))
    worst = (0.0, 0.0, 0.0, 0.0)
    for (f, v), d in zip(rows, design):
        got = 20 * np.log10(2 * abs(v))
        if abs(got - d) > abs(worst[0]):
            worst = (got - d, f, got, d)
    print(f"departure {abs(worst[0]):.4f} dB at {worst[1]:.6g} Hz (netlist {worst[2]:.4f} dB, design {worst[3]:.4f} dB)")
    print(f"edge {-20 * np.log10(2 * abs(rows[-1][1])):.4f} dB")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Holds a delay-equalised ladder's or active circuit's SPICE netlist, run in ngspice, to the
equalised G(s) of its design, evaluated by scipy, with no part of the program:

    /usr/bin/python3 tools/equalised_ladder_delay_check.py DESIGN NETLIST LOW HIGH [ST_DEV DIF]

DESIGN holds G(s) as the program writes it into a design file ("gsnumco[i]=" / "gsdenco[i]="
lines, constant term first: the filter cascaded with its all-pass equaliser); NETLIST is the
circuit window's netlist as written; LOW and HIGH the equaliser's band in rad/s (0 for a low
pass's lower edge); ST_DEV and DIF, when given, the figures (s) the frequency window states.

The netlist is run twice with ngspice -b (an argument vector, in a private temporary folder):
once unchanged, which must end without an error line, and once with its analysis lines replaced
by a linear AC sweep of 4001 points over the band (and 1 % of its width beyond each edge, so
that the differences at the edges are central ones) that writes the real and imaginary parts of
the load voltage (the node of its ".SAVE V(node)" card) with wrdata.

Compared over the band:
  magnitude  |V| / |G| (scipy.signal.freqs) about its mean: the largest departure, dB;
  delay      -d(phase)/dw of V and of G, both by central differences of the unwrapped phase on
             the same grid: the largest difference relative to the design's mean delay;
  spread     St Dev (population form) and Dif (largest less smallest) of the netlist's delay at
             the program's 401 evenly spaced band samples (interpolated from the grid).
Exits 1 when the magnitude departs by more than 1e-3 dB, the delays by more than 1e-4 of the
mean, or (given) the stated St Dev / Dif differ from the netlist's by more than 0.1 %.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

SAMPLES = 401
GRID = 4001


def read_gs(path):
    num, den = {}, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "=" not in line:
                continue
            key, value = line.rstrip("\n").split("=", 1)
            for prefix, target in (("gsnumco[", num), ("gsdenco[", den)):
                if key.startswith(prefix) and key.endswith("]"):
                    target[int(key[len(prefix):-1])] = float(value)
    if not num or not den:
        raise SystemExit("no G(s) coefficients in " + path)
    b = np.array([num.get(i, 0.0) for i in range(max(num) + 1)][::-1])
    a = np.array([den.get(i, 0.0) for i in range(max(den) + 1)][::-1])
    return b, a


def run_ngspice(folder, text):
    cir = os.path.join(folder, "run.cir")
    with open(cir, "w") as f:
        f.write(text)
    return subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)


def netlist_response(text, f1, f2, points):
    m = re.search(r"^\.SAVE\s+V\((\w+)\)", text, re.M | re.I)
    if not m:
        raise SystemExit("the netlist saves no load voltage")
    node = m.group(1)
    folder = tempfile.mkdtemp(prefix="equalised-ladder-")
    try:
        as_written = run_ngspice(folder, text)
        log = as_written.stdout + as_written.stderr
        if as_written.returncode != 0 or re.search(r"^\s*error", log, re.I | re.M):
            raise SystemExit("ngspice on the netlist as written failed:\n" + log[-3000:])
        body = [l for l in text.splitlines()
                if not re.match(r"\s*\.(AC|PLOT|PRINT|TRAN|SAVE|END)\b", l, re.I)]
        out = os.path.join(folder, "out.dat")
        body += [".control", "set numdgt=16", "ac lin %d %.17g %.17g" % (points, f1, f2),
                 "wrdata %s vr(%s) vi(%s)" % (out, node, node), ".endc", ".end"]
        run = run_ngspice(folder, "\n".join(body) + "\n")
        try:
            data = np.atleast_2d(np.loadtxt(out))
        except OSError:
            raise SystemExit("ngspice wrote no data:\n" + (run.stdout + run.stderr)[-3000:])
        return data[:, 0], data[:, 1] + 1j * data[:, 3]
    finally:
        shutil.rmtree(folder)


def delay_of(h, w):
    return -np.gradient(np.unwrap(np.angle(h)), w)


def main():
    if len(sys.argv) not in (5, 7):
        print(__doc__)
        sys.exit(2)
    b, a = read_gs(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
        text = f.read()
    lo, hi = float(sys.argv[3]), float(sys.argv[4])
    # The grid runs a little beyond both edges, so that the differences at the band's own edges
    # are central ones.
    margin = 0.01 * (hi - lo)
    start = lo - margin if lo - margin > 0 else 1e-6 * hi
    f, v = netlist_response(text, start / (2 * np.pi), (hi + margin) / (2 * np.pi), GRID)
    w = 2 * np.pi * f
    _, g = signal.freqs(b, a, worN=w)
    ratio_db = 20 * np.log10(np.abs(v) / np.abs(g))[(w >= lo) & (w <= hi)]
    magnitude_miss = float(np.max(np.abs(ratio_db - np.mean(ratio_db))))
    tau_net, tau_design = delay_of(v, w), delay_of(g, w)
    inside = (w >= lo) & (w <= hi)
    mean = float(np.mean(tau_design[inside]))
    delay_miss = float(np.max(np.abs(tau_net[inside] - tau_design[inside]))) / mean
    ws = lo + (hi - lo) * np.arange(SAMPLES) / (SAMPLES - 1)
    ts = np.interp(ws, w, tau_net)
    st_dev = float(np.sqrt(np.mean((ts - ts.mean()) ** 2)))
    dif = float(ts.max() - ts.min())
    print("band %.10g .. %.10g rad/s, the design's mean delay %.6g s" % (lo, hi, mean))
    print("magnitude |V|/|G| about its mean: largest departure %.3g dB" % magnitude_miss)
    print("netlist delay against the design's: largest difference %.3g of the mean" % delay_miss)
    print("netlist delay over the band: St Dev %.6g s, Dif %.6g s" % (st_dev, dif))
    ok = magnitude_miss <= 1e-3 and delay_miss <= 1e-4
    if len(sys.argv) == 7:
        stated_sd, stated_dif = float(sys.argv[5]), float(sys.argv[6])
        sd_miss, dif_miss = abs(st_dev / stated_sd - 1), abs(dif / stated_dif - 1)
        print("stated St Dev %.6g s, Dif %.6g s: off by %.3g and %.3g" % (stated_sd, stated_dif, sd_miss, dif_miss))
        ok = ok and sd_miss <= 1e-3 and dif_miss <= 1e-3
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

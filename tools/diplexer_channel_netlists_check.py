#!/usr/bin/python3
"""Holds the two channel netlists a low/high lumped diplexer window saves to scipy's design,
with no part of the program.

  as written  each netlist is run unchanged in ngspice (`ngspice -b`, an argument vector) and
              must end without an error line;
  channel     a copy swept densely (DEC points from fmin to fmax, wrdata); the channel is a
              ladder driven from an ideal source, so |V(out)| is its transfer, held to scipy's
              analog `butter` / `cheby1` low pass (the low channel) and high pass (the high one)
              at the crossover, normalised to the pass-band top (1 for both families here);
  joined      both channels hung from one common node that a 1 V source drives through R, as in
              the diplexer; transducer gain 4 |V(out)|^2 (R = RL) per channel and their power sum.
              For Butterworth the pair is constant-resistance, so each joined channel equals
              |H|^2 of its scipy design; for Chebyshev I the script prints the levels at the
              crossover and the least power sum over the sweep.

  diplexer_channel_netlists_check.py --family butter --order 5 --fc 1e9 --r 50 \
      low.cir:4 high.cir:4 [--ripple 0.1] [--tolerance 1e-3]

With --band W --stop WS the two netlists are the band-pass / band-stop pair about the centre
fc ("BP/BS"): the first held to scipy's band pass of width W, the second to its band stop of
width WS, each with band edges f1 f2 = fc^2, f2 - f1 = the width.

Exits 1 when a channel (or a joined Butterworth channel) differs by more than the tolerance
in dB anywhere above -60 dB of its design.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal


def ngspice(text, folder, name):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    run = subprocess.run(["ngspice", "-b", path], cwd=folder, capture_output=True, text=True)
    bad = [l for l in (run.stdout + run.stderr).splitlines()
           if "error" in l.lower() and "no error" not in l.lower()]
    if bad:
        raise SystemExit("ngspice reports on %s:\n%s" % (name, "\n".join(bad)))
    return run


def elements(text):
    out, source = [], None
    for line in text.splitlines():
        s = line.strip()
        if not s or s[0] in "*." or s.upper().startswith("MULTIPLE"):
            continue
        f = s.split()
        if f[0].upper().startswith("V"):
            source = f[1]
            continue
        out.append(f)
    if source is None:
        raise SystemExit("a channel netlist without its source")
    return out, source


def band_edges(fc, width):
    upper = (width + math.sqrt(width * width + 4 * fc * fc)) / 2
    return [2 * math.pi * fc * fc / upper, 2 * math.pi * upper]


def design(family, order, ripple, wc, btype, w):
    if family == "butter":
        b, a = signal.butter(order, wc, btype=btype, analog=True)
    else:
        b, a = signal.cheby1(order, ripple, wc, btype=btype, analog=True)
    _, h = signal.freqs(b, a, worN=w)
    return np.abs(h)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--family", choices=["butter", "cheby1"], required=True)
    p.add_argument("--order", type=int, required=True)
    p.add_argument("--ripple", type=float, default=0.1)
    p.add_argument("--fc", type=float, required=True)
    p.add_argument("--r", type=float, required=True)
    p.add_argument("--fmin", type=float, default=0.0)
    p.add_argument("--fmax", type=float, default=0.0)
    p.add_argument("--points", type=int, default=400)
    p.add_argument("--tolerance", type=float, default=1e-3)
    p.add_argument("--band", type=float, default=0.0)
    p.add_argument("--stop", type=float, default=0.0)
    p.add_argument("low")
    p.add_argument("high")
    a = p.parse_args()
    fmin = a.fmin or a.fc / 20
    fmax = a.fmax or a.fc * 20
    folder = tempfile.mkdtemp(prefix="diplexer-check-")
    worst = 0.0
    try:
        texts, probes = [], []
        for arg in (a.low, a.high):
            path, node = arg.split(":")
            with open(path) as f:
                texts.append(f.read())
            probes.append(node)
        sweep = ".control\nset wr_singlescale\nac dec %d %.17g %.17g\nwrdata %%s v(%%s)\n.endc\n" % (
            a.points, fmin, fmax)
        levels = []
        if a.band:
            kinds = (("bandpass", band_edges(a.fc, a.band)), ("bandstop", band_edges(a.fc, a.stop)))
        else:
            kinds = (("lowpass", 2 * math.pi * a.fc), ("highpass", 2 * math.pi * a.fc))
        for k, (text, node, (btype, wc)) in enumerate(zip(texts, probes, kinds)):
            ngspice(text, folder, "as_written_%d.cir" % k)
            lines = text.splitlines()
            end = [i for i, l in enumerate(lines) if l.strip().upper() == ".END"][0]
            out = os.path.join(folder, "ch%d.dat" % k)
            lines.insert(end, sweep % (out, node))
            ngspice("\n".join(lines) + "\n", folder, "swept_%d.cir" % k)
            d = np.atleast_2d(np.loadtxt(out))
            f = d[:, 0]
            v = np.hypot(d[:, 1], d[:, 2])
            ref = design(a.family, a.order, a.ripple, wc, btype, 2 * math.pi * f)
            keep = ref > 1e-3
            diff = np.max(np.abs(20 * np.log10(v[keep] / ref[keep])))
            worst = max(worst, diff)
            at_fc = 20 * np.log10(np.interp(math.log(a.fc), np.log(f), v))
            print("%s channel alone: max |ngspice - scipy| = %.3g dB over %d points; %.5f dB at fc"
                  % (btype, diff, int(keep.sum()), at_fc))
            levels.append((f, v, ref))
        # Joined at the common port from the port resistance.
        lines = ["joined", "V1 src 0 AC 1", "RS src common %.17g" % a.r]
        for k, text in enumerate(texts):
            els, source = elements(text)
            tag = "c%d" % k
            node = lambda n: "0" if n == "0" else ("common" if n == source else tag + "_" + n)
            lines += ["%s_%s %s %s %s" % (e[0], tag, node(e[1]), node(e[2]), " ".join(e[3:])) for e in els]
        out = os.path.join(folder, "joined.dat")
        lines += [".control", "set wr_singlescale", "ac dec %d %.17g %.17g" % (a.points, fmin, fmax),
                  "wrdata %s v(c0_%s) v(c1_%s)" % (out, probes[0], probes[1]), ".endc", ".END"]
        ngspice("\n".join(lines) + "\n", folder, "joined.cir")
        d = np.atleast_2d(np.loadtxt(out))
        f = d[:, 0]
        g = [4 * (d[:, 1 + 2 * k] ** 2 + d[:, 2 + 2 * k] ** 2) for k in range(2)]
        total = g[0] + g[1]
        for k, name in enumerate(("low", "high")):
            at_fc = 10 * np.log10(np.interp(math.log(a.fc), np.log(f), g[k]))
            print("joined %s channel: %.5f dB at fc" % (name, at_fc))
            if a.family == "butter" and not a.band:
                ref = levels[k][2] ** 2
                keep = ref > 1e-6
                diff = np.max(np.abs(10 * np.log10(g[k][keep] / ref[keep])))
                worst = max(worst, diff)
                print("  against |H|^2 of scipy's design (constant resistance): max %.3g dB" % diff)
        print("joined power sum: least %.6f, largest %.6f" % (total.min(), total.max()))
    finally:
        shutil.rmtree(folder)
    print("worst difference %.3g dB (tolerance %g)" % (worst, a.tolerance))
    sys.exit(0 if worst <= a.tolerance else 1)


if __name__ == "__main__":
    main()

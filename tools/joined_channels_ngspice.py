#!/usr/bin/python3
"""Joins the channel netlists of a lumped multiplexer at one common port and runs the whole in
ngspice, with no part of the program: each saved channel netlist (ideal source, as the program
writes a channel) is run as written first, then its elements are renamed and hung from the
common node, which a 1 V source drives through the port resistance.

    joined_channels_ngspice.py RS CHANNEL.cir:OUTNODE:RL [CHANNEL.cir:OUTNODE:RL ...]
                               [--freqs F1,F2,...]

Prints, at each frequency, the transducer gain of every channel, 4 RS / RL |V(out)|^2 in dB,
and the power sum of the channels (1 for a lossless joined multiplexer that reflects nothing).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netlist_against_analog import run_as_written  # noqa: E402


def channel_elements(text, tag):
    """The channel's elements, renamed with the tag, the source node joined to the port node."""
    out = []
    source_node = None
    for line in text.splitlines():
        s = line.strip()
        if not s or s[0] in "*." or s.upper().startswith("MULTIPLE"):
            continue
        f = s.split()
        if f[0].upper().startswith("V"):
            source_node = f[1]
            continue
        out.append(f)
    if source_node is None:
        raise SystemExit("no source in a channel")

    def node(n):
        if n == "0":
            return "0"
        if n == source_node:
            return "common"
        return tag + "_" + n
    return ["%s_%s %s %s %s" % (f[0], tag, node(f[1]), node(f[2]), " ".join(f[3:])) for f in out]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("rs", type=float)
    p.add_argument("channels", nargs="+")
    p.add_argument("--freqs", default="")
    a = p.parse_args()
    folder = tempfile.mkdtemp(prefix="joined-")
    try:
        lines = ["joined channels", "V1 src 0 AC 1", "RS src common %.17g" % a.rs]
        probes = []
        for k, ch in enumerate(a.channels):
            path, out, rl = ch.split(":")
            with open(path) as f:
                text = f.read()
            run_as_written(text, folder)
            tag = "c%d" % (k + 1)
            lines += channel_elements(text, tag)
            probes.append(("%s_%s" % (tag, out), float(rl)))
        freqs = [float(x) for x in a.freqs.split(",")] if a.freqs else list(np.geomspace(1e8, 1e10, 21))
        data = folder + "/out.dat"
        ctl = [".control", "set wr_singlescale"]
        vecs = " ".join("v(%s)" % n for n, _ in probes)
        for i, fr in enumerate(freqs):
            ctl.append("ac lin 1 %.17g %.17g" % (fr, fr))
            ctl.append("wrdata %s_%d %s" % (data, i, vecs))
        ctl.append(".endc")
        net = folder + "/joined.cir"
        with open(net, "w") as f:
            f.write("\n".join(lines + ctl + [".END"]) + "\n")
        run = subprocess.run(["ngspice", "-b", net], cwd=folder, capture_output=True, text=True)
        print("%14s " % "Hz" + " ".join("%12s" % ("ch%d dB" % (k + 1)) for k in range(len(probes)))
              + "   power sum")
        for i, fr in enumerate(freqs):
            try:
                row = np.atleast_2d(np.loadtxt("%s_%d" % (data, i)))[0]
            except OSError:
                raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
            gains = []
            for k, (_, rl) in enumerate(probes):
                v = complex(row[1 + 2 * k], row[2 + 2 * k])
                gains.append(4 * a.rs / rl * abs(v) ** 2)
            print("%14.6g " % fr + " ".join("%12.5f" % (10 * np.log10(g)) for g in gains)
                  + "   %.6f" % sum(gains))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()

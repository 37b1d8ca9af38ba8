#!/usr/bin/python3
"""The S(2,1) goals of a host export held against ngspice on the schematic's netlist as the document
host wrote it: for every goal on "DB(|S(2,1)|)" of the project text, the netlist is swept by ngspice
over the goal's range (4000 points a decade from its start, points past its end left out) and |S21| = 2 |V(out)| / |V(in)|
sqrt(R1 / R2) is compared with the goal line (equal port resistances: 2 |V(out)|).

  host_goal_netlist_check.py PROJECT.host.txt SCHEMATIC.cir

Printed, one a line, for each such goal: its kind, range (Hz), level (dB), the response's top and
bottom over the range (dB) and the margin (dB, positive: the goal is missed) with where it is. Exit status 1 when a
goal is missed by more than 1e-3 dB.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

import numpy as np


def goals(project):
    out = []
    for line in open(project):
        if not line.startswith("goal "):
            continue
        f = shlex.split(line)
        if f[2] != "DB(|S(2,1)|)":
            continue
        kind = int(f[f.index("kind") + 1])
        r = f.index("range")
        x1, x2 = float(f[r + 2]), float(f[r + 3])
        ln = f.index("line")
        y1, y2 = float(f[ln + 2]), float(f[ln + 3])
        out.append((kind, x1, x2, y1, y2))
    return out


def sweep(netlist, f1, f2, folder):
    body = [ln for ln in open(netlist).read().splitlines()
            if not re.match(r"^\s*\.(ac|print|end)\b", ln, re.I)]
    rport = {m.group(1): (m.group(2), m.group(3), float(m.group(4)))
             for m in (re.match(r"^(RPORT\d+)\s+(\S+)\s+(\S+)\s+(\S+)", ln) for ln in body) if m}
    out_node = rport["RPORT2"][0]
    data = os.path.join(folder, "v.txt")
    deck = body + [".control", "ac dec 4000 %.17g %.17g" % (f1, f2),
                   "wrdata %s v(%s)" % (data, out_node), "quit", ".endc", ".end"]
    cir = os.path.join(folder, "goal.cir")
    with open(cir, "w") as fh:
        fh.write("\n".join(deck) + "\n")
    subprocess.run(["ngspice", "-b", cir], check=True, capture_output=True)
    rows = np.loadtxt(data)
    # A decade sweep may step past its end: the range alone counts (wrdata writes 9 digits).
    rows = rows[(rows[:, 0] >= f1 * (1 - 1e-8)) & (rows[:, 0] <= f2 * (1 + 1e-8))]
    f, v = rows[:, 0], np.hypot(rows[:, 1], rows[:, 2])
    return f, 20 * np.log10(2 * v * np.sqrt(rport["RPORT1"][2] / rport["RPORT2"][2]))


def main(argv):
    worst = -1e9
    with tempfile.TemporaryDirectory() as folder:
        for kind, x1, x2, y1, y2 in goals(argv[1]):
            if y1 != y2 or x1 <= 0:
                continue
            f, db = sweep(argv[2], x1, x2, folder)
            margin = float(np.max(db - y1)) if kind == 1 else float(np.max(y1 - db))
            worst = max(worst, margin)
            at = f[int(np.argmax(db - y1 if kind == 1 else y1 - db))]
            print("kind %d %.10g..%.10g Hz level %.9g dB: response %.9g..%.9g dB, margin %.3g dB at %.10g Hz"
                  % (kind, x1, x2, y1, db.max(), db.min(), margin, at))
    return 1 if worst > 1e-3 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

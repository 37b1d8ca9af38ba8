#!/usr/bin/python3
"""The S(2,1) and S(1,1) goals of a host export held against ngspice on the schematic's netlist as
the document host wrote it (source V1 of 1 V behind RPORT1 into node 1, load RPORT2).

  host_passband_goal_check.py PROJECT.host.txt SCHEMATIC.cir

With a = V(node 1), b = V(load node): S21 = 2 b sqrt(R1 / R2), S11 = 2 a - 1 (a 1 V source emf).
For every goal on either measurement the netlist is swept over the goal's range (2000 points a
decade, and 4001 points evenly spaced over the range, as the host draws the line; the sweeps of
all goals in one ngspice run) and compared
with the goal's line (straight in frequency between its two levels). Printed: the goal, the
response's worst value against it, the margin (positive: missed) and the slack (how far inside
the goal the closest point stays, for level and sloped goals alike). Exit 1 when a goal is missed
by more than 1e-3 dB, or, with --touch DB, when a goal's slack is more than DB (a goal the design
never comes near).

  host_passband_goal_check.py [--touch DB] PROJECT.host.txt SCHEMATIC.cir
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
        if f[2] not in ("DB(|S(2,1)|)", "DB(|S(1,1)|)"):
            continue
        kind = int(f[f.index("kind") + 1])
        r = f.index("range")
        ln = f.index("line")
        out.append((f[2], kind, float(f[r + 2]), float(f[r + 3]), float(f[ln + 2]), float(f[ln + 3])))
    return out


def sweeps(netlist, ranges, folder):
    """Each range f1 .. f2 of `ranges` swept over the netlist, all in one ngspice run (each sweep
    its own analysis of the circuit as read): (f, S21 dB, S11 dB) for each range, in turn."""
    body = [ln for ln in open(netlist).read().splitlines()
            if not re.match(r"^\s*\.(ac|print|end)\b", ln, re.I)]
    rport = {m.group(1): (m.group(2), m.group(3), float(m.group(4)))
             for m in (re.match(r"^(RPORT\d+)\s+(\S+)\s+(\S+)\s+(\S+)", ln) for ln in body) if m}
    in_node, out_node = rport["RPORT1"][1], rport["RPORT2"][0]
    control, data = [".control"], []
    for i, (f1, f2) in enumerate(ranges):
        for k, sweep_line in enumerate(["ac dec 2000 %.17g %.17g" % (f1, f2), "ac lin 4001 %.17g %.17g" % (f1, f2)]):
            data.append(os.path.join(folder, "v%d_%d.txt" % (i, k)))
            control += [sweep_line, "wrdata %s v(%s) v(%s)" % (data[-1], in_node, out_node)]
    cir = os.path.join(folder, "goal.cir")
    with open(cir, "w") as fh:
        fh.write("\n".join(body + control + ["quit", ".endc", ".end"]) + "\n")
    subprocess.run(["ngspice", "-b", cir], check=True, capture_output=True)
    out = []
    for i, (f1, f2) in enumerate(ranges):
        rows = np.concatenate([np.atleast_2d(np.loadtxt(data[2 * i + k])) for k in range(2)])
        rows = rows[np.argsort(rows[:, 0])]
        rows = rows[(rows[:, 0] >= f1 * (1 - 1e-8)) & (rows[:, 0] <= f2 * (1 + 1e-8))]
        f = rows[:, 0]
        a = rows[:, 1] + 1j * rows[:, 2]
        b = rows[:, 4] + 1j * rows[:, 5]
        s21 = 20 * np.log10(np.abs(2 * b * np.sqrt(rport["RPORT1"][2] / rport["RPORT2"][2])))
        s11 = 20 * np.log10(np.abs(2 * a - 1))
        out.append((f, s21, s11))
    return out


def main(argv):
    touch = None
    if len(argv) > 1 and argv[1] == "--touch":
        touch = float(argv[2])
        argv = argv[:1] + argv[3:]
    worst = -1e9
    far = []
    with tempfile.TemporaryDirectory() as folder:
        wanted = goals(argv[1])
        swept = sweeps(argv[2], [(max(x1, 1.0), x2) for _, _, x1, x2, _, _ in wanted], folder) if wanted else []
        for (what, kind, x1, x2, y1, y2), (f, s21, s11) in zip(wanted, swept):
            db = s21 if what == "DB(|S(2,1)|)" else s11
            line = y1 + (y2 - y1) * (f - x1) / (x2 - x1)
            over = db - line if kind == 1 else line - db
            margin = float(np.max(over))
            worst = max(worst, margin)
            at = f[int(np.argmax(over))]
            extreme = db.max() if kind == 1 else db.min()
            if touch is not None and -margin > touch:
                far.append((what, x1, x2))
            print("%s kind %d %.6g..%.6g Hz level %.6g..%.6g dB: worst %.6g dB, margin %.3g dB at %.6g Hz, slack %.4g dB"
                  % (what, kind, x1, x2, y1, y2, extreme, margin, at, -margin))
    for what, x1, x2 in far:
        print("not touching: %s %.6g..%.6g Hz" % (what, x1, x2))
    return 1 if worst > 1e-3 or far else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

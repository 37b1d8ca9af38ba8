#!/usr/bin/python3
"""What each delivered distributed window states at its foot, against ngspice on its netlist as
written and scipy's analog response of what was asked.

Reads the rows of the survey grid (tools/line_response_survey.py) run with SURVEY_NETLISTS set, so
that each DELIVERED row ends with the path of its netlist:

  SURVEY_NETLISTS=/tmp/nets SURVEY_ROWS=... build/tests/ui/test_ui --gtest_also_run_disabled_tests \
      --gtest_filter=LineResponseSurvey.DISABLED_Grid > rows.txt
  tools/line_statement_check.py rows.txt

Every figure the foot states is checked where it is stated:
  "Stop Band(s) Hold(s) X dB From A to B [Where Y dB Is Designed]"  X against the netlist's least
      over A .. B, Y against the asked response's least there; without "Where", the netlist's
      least must not fall short of the asked least.
  "Stop Band Edge X dB Where Y dB Is Designed"  X and Y against the netlist and the asked
      response at the stop edge.
  "In Band Down to -X dB Where -Y dB Is Designed[, -U dB at F Where -V dB Is Designed]"  X the
      netlist's largest loss over the pass band, Y the asked one's; U and V at F.
  "Lower / Upper Edge -a / -b dB"  the netlist's loss at the two band edges.
  "Pass Band Holds From A to B"  the netlist's loss over A .. B within 0.05 dB of the edge loss
      (a pass band as a filter's is specified: where the loss stays within the edge's; how far
      its shape keeps to the asked response is the survey's pass-band judgement).
The frequencies are written to four figures, so each figure is held between its value over the
reach shrunk and grown by that rounding. Tolerance: 0.05 dB, the program's own for its edges.
Prints each disagreement and the counts.
"""
import math
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from line_low_pass_shape_check import netlist_response  # noqa: E402
from line_response_survey import asked  # noqa: E402

TOL = 0.05
ROUND = 6e-4  # four figures
UNIT = {"GHz": 1e9, "MHz": 1e6, "kHz": 1e3, "Hz": 1.0}
FREQ = r"([-0-9.]+) (GHz|MHz|kHz|Hz)"


def hz(value, unit):
    return float(value) * UNIT[unit]


class Netlist:
    """ngspice's loss (dB, from the available power) of one netlist, swept where asked."""

    def __init__(self, path):
        self.path = path
        with open(path) as f:
            text = f.read()
        self.node = next(line.split()[1] for line in text.splitlines() if line.upper().startswith("RL "))

    def loss(self, lo, hi, points=2001):
        rows = netlist_response(self.path, self.node, list(np.linspace(lo, hi, points)))
        f = np.array([r[0] for r in rows])
        h = np.array([abs(r[1]) for r in rows])
        return f, -20 * np.log10(np.maximum(2 * h, 1e-300))


def reach_least(f, values, a, b):
    """The least over A .. B shrunk (inner) and grown (outer) by the rounding of its ends."""
    inner = (f >= a * (1 + ROUND)) & (f <= b * (1 - ROUND))
    outer = (f >= a * (1 - ROUND)) & (f <= b * (1 + ROUND))
    if not np.any(inner):
        inner = outer
    return np.min(values[outer]), np.min(values[inner])


def check_row(parts, problems):
    kind, typ, order, band, topology = parts[1], parts[2], int(parts[3]), parts[4], parts[5]
    fc, f1, f2, fstop, fq = (float(x) for x in parts[7:12])
    said, path = parts[15], parts[16]
    name = f"{kind} {typ} {order} {band} {topology} (window {parts[6]})"
    net = Netlist(path)
    want, edge = asked(kind, typ, order, fc, f1, f2)
    checked = 0

    def disagree(what, stated, lo, hi):
        nonlocal checked
        checked += 1
        if stated < lo - TOL or stated > hi + TOL:
            problems.append(f"{name}: {what}: stated {stated:.2f} dB, outside truth {lo:.3f} .. {hi:.3f} dB | {said}")

    for line in said.split(" ; "):
        line = line.strip()
        if line.startswith("Stop Band Edge"):
            m = re.match(r"Stop Band Edge ([-0-9.]+) dB Where ([-0-9.]+) dB Is Designed", line)
            if m:
                f, got = net.loss(fstop * (1 - ROUND), fstop * (1 + ROUND), 21)
                disagree("stop edge, netlist", float(m.group(1)), np.min(got), np.max(got))
                d = want(f)
                disagree("stop edge, designed", float(m.group(2)), np.min(d), np.max(d))
        elif line.startswith("Stop Band"):
            body = re.sub(r"^Stop Bands? Holds? ", "", line)
            for piece in body.split(", "):
                m = re.match(r"([-0-9.]+) dB From " + FREQ + " to " + FREQ + r"(?: Where ([-0-9.]+) dB Is Designed)?$",
                             piece.strip())
                if not m:
                    problems.append(f"{name}: unread stop band '{piece}'")
                    continue
                a, b = hz(m.group(2), m.group(3)), hz(m.group(4), m.group(5))
                f, got = net.loss(a * (1 - ROUND), b * (1 + ROUND), 4001)
                outer, inner = reach_least(f, got, a, b)
                disagree(f"stop band {a / 1e9:.4g}-{b / 1e9:.4g} GHz, netlist", float(m.group(1)), outer, inner)
                d_outer, d_inner = reach_least(f, want(f), a, b)
                if m.group(6) is not None:
                    disagree(f"stop band {a / 1e9:.4g}-{b / 1e9:.4g} GHz, designed", float(m.group(6)), d_outer, d_inner)
                else:
                    checked += 1
                    if inner < d_outer - TOL:
                        problems.append(f"{name}: stop band {a / 1e9:.4g}-{b / 1e9:.4g} GHz stated as met: netlist "
                                        f"{inner:.3f} dB where {d_outer:.3f} dB is asked | {said}")
        elif line.startswith("In Band Down to"):
            m = re.match(r"In Band Down to -([-0-9.]+) dB Where -([-0-9.]+) dB Is Designed(?:, -([-0-9.]+) dB at "
                         + FREQ + r" Where -([-0-9.]+) dB Is Designed)?", line)
            if not m:
                problems.append(f"{name}: unread '{line}'")
                continue
            f, got = net.loss(f1, f2, 2001)
            inner = (f >= f1 * (1 + ROUND)) & (f <= f2 * (1 - ROUND))
            disagree("pass band's largest loss, netlist", float(m.group(1)), np.max(got[inner]), np.max(got))
            d = want(f)
            disagree("pass band's largest loss, designed", float(m.group(2)), np.max(d[inner]), np.max(d))
            if m.group(3) is not None:
                at = hz(m.group(4), m.group(5))
                f, got = net.loss(at * (1 - ROUND), at * (1 + ROUND), 21)
                disagree(f"loss at {at / 1e6:.1f} MHz, netlist", float(m.group(3)), np.min(got), np.max(got))
                d = want(f)
                disagree(f"loss at {at / 1e6:.1f} MHz, designed", float(m.group(6)), np.min(d), np.max(d))
        elif line.startswith("Lower / Upper Edge"):
            m = re.match(r"Lower / Upper Edge -([-0-9.]+) / -([-0-9.]+) dB", line)
            for edge_f, stated in ((f1, m.group(1)), (f2, m.group(2))):
                f, got = net.loss(edge_f * (1 - 1e-6), edge_f * (1 + 1e-6), 3)
                disagree(f"loss at the edge {edge_f / 1e6:.2f} MHz, netlist", float(stated), np.min(got), np.max(got))
        elif line.startswith("Pass Band Holds From"):
            m = re.match(r"Pass Band Holds From " + FREQ + " to " + FREQ, line)
            a, b = hz(m.group(1), m.group(2)), hz(m.group(3), m.group(4))
            f, got = net.loss(a * (1 + ROUND), b * (1 - ROUND), 2001)
            over = np.max(got - edge)
            checked += 1
            if over > TOL:
                problems.append(f"{name}: pass band {a / 1e9:.4g}-{b / 1e9:.4g} GHz stated as held: {over:.3f} dB over "
                                f"the edge loss | {said}")
    return checked


def main():
    rows = [line.rstrip("\n").split("|") for line in open(sys.argv[1]) if line.startswith("DELIVERED|")]
    problems = []
    checked = 0
    for parts in rows:
        if len(parts) < 17:
            print("no netlist in the row: run the grid with SURVEY_NETLISTS set")
            sys.exit(2)
        checked += check_row(parts, problems)
    for p in problems:
        print(p)
    print(f"windows: {len(rows)}, figures checked: {checked}, disagreeing: {len(problems)}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()

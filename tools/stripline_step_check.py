#!/usr/bin/python3
"""Closed-form analysis of a stepped-impedance stripline layout as drawn, with the published
step model of symmetric stripline: the outside check of how the program treats its width steps.

    tools/stripline_step_check.py DXF ER B T PORT_WIDTH [--scale S] [--fmax F]

Reads the DXF's strips (every closed polyline a rectangle along x, in the file's units divided
by S), orders them along x and analyses the chain between PORT_WIDTH port lines (the port's own
impedance as the reference): each strip a TEM line of Wheeler's Z0 (tools/stripline_closed_forms.py)
and velocity c/sqrt(er). At every change of width, the port steps included, four models:

  ideal   the lines joined at the step;
  edge    a shunt capacitance of the edge fringe times the width difference, Cf |W1 - W2|, with
          the thin-strip edge fringe of both ground planes, Cf = (4 eps ln 2) / pi per edge
          (Cohn, IRE Trans. MTT-2, 1954);
  oliner  Altschuler and Oliner's step in width (IRE Trans. MTT-8, 1960, 328; as tabulated in
          Matthaei, Young and Jones, Microwave Filters, 1964, sec. 5.07): a series reactance at the
          step, X / Z01 = (2 D1 / lambda) ln csc(pi D2 / (2 D1)), Z01 and D1 of the wider strip,
          D = W + (2 b / pi) ln 2 the strips' parallel-plate widths, lambda in the medium; that
          is a series inductance (mu0 b / 4 pi) ln csc(pi D2 / (2 D1)).
  full    that series inductance together with the edge model's shunt capacitance, the two
          quasi-static parts of the step (its excess flux and its excess charge) at the step's
          plane: a tee of the inductance split between the two sides in the ratio of the lines'
          inductances per length (as Gupta, Garg and Bahl split a microstrip step's), the
          capacitance at its centre. A three-dimensional electrostatic solution of the largest
          step of the stepped Butterworth 5 on RT/duroid 5880 (13.389 -> 0.118 mm, b 3.2 mm,
          finite differences on graded meshes of 34 000 and 83 000 nodes, agreeing to 0.1 %)
          gives it 0.2107 pF of excess charge, 0.92 of the edge model's 0.2281 pF.

Prints, per model, the 3-dB point of |S21| (Hz) and the series inductance / shunt capacitance of
the largest step. Lengths in metres.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepped_layout_cascade as cascade  # noqa: E402
import stripline_closed_forms as strip  # noqa: E402

C0 = 299792458.0
MU0 = 4e-7 * math.pi
EPS0 = 8.8541878128e-12


def oliner_inductance(b, w1, w2):
    d1, d2 = (max(w1, w2) + 2 * b / math.pi * math.log(2), min(w1, w2) + 2 * b / math.pi * math.log(2))
    return MU0 * b / (4 * math.pi) * math.log(1 / math.sin(math.pi * d2 / (2 * d1)))


def edge_capacitance(er, w1, w2):
    return 4 * EPS0 * er * math.log(2) / math.pi * abs(w1 - w2)


def s21_db(er, b, t, secs, f, model, r0):
    w = 2 * math.pi * f
    beta = w * math.sqrt(er) / C0
    a = np.eye(2, dtype=complex)
    for i, (_, length, width) in enumerate(secs):
        if length > 0:
            a = a @ cascade.m.abcd_line(strip.wheeler_z0(er, b, t, width), beta * length)
        if i + 1 < len(secs):
            w2 = secs[i + 1][2]
            if abs(w2 / width - 1) <= 0.01:
                continue
            if model == "oliner":
                a = a @ np.array([[1, 1j * w * oliner_inductance(b, width, w2)], [0, 1]])
            elif model == "edge":
                a = a @ np.array([[1, 0], [1j * w * edge_capacitance(er, width, w2), 1]])
            elif model == "full":
                # The lines' inductances per length go as their impedances (one velocity).
                z1, z2 = strip.wheeler_z0(er, b, t, width), strip.wheeler_z0(er, b, t, w2)
                l = oliner_inductance(b, width, w2)
                l1, l2 = l * z1 / (z1 + z2), l * z2 / (z1 + z2)
                a = a @ np.array([[1, 1j * w * l1], [0, 1]])
                a = a @ np.array([[1, 0], [1j * w * edge_capacitance(er, width, w2), 1]])
                a = a @ np.array([[1, 1j * w * l2], [0, 1]])
    return 20 * math.log10(abs(2 / (a[0, 0] + a[0, 1] / r0 + a[1, 0] * r0 + a[1, 1])))


def three_db(er, b, t, secs, model, r0, fmax):
    return cascade.first_3db_point(lambda f: s21_db(er, b, t, secs, f, model, r0), fmax, 4000)


# argv is the whole command line, the script first (tools/serve_reference.py runs it so).
def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dxf")
    ap.add_argument("er", type=float)
    ap.add_argument("b", type=float)
    ap.add_argument("t", type=float)
    ap.add_argument("port_width", type=float)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--fmax", type=float, default=10e9)
    a = ap.parse_args(argv[1:])
    secs = [(0.0, 0.0, a.port_width)] + cascade.strips(a.dxf, a.scale) + [(1.0, 0.0, a.port_width)]
    r0 = strip.wheeler_z0(a.er, a.b, a.t, a.port_width)
    widths = [s[2] for s in secs]
    big = max(range(len(widths) - 1), key=lambda k: max(widths[k], widths[k + 1]) / min(widths[k], widths[k + 1]))
    print("port line %.3f ohm; largest step %.4g -> %.4g mm: oliner %.4g nH, edge %.4g pF"
          % (r0, widths[big] * 1e3, widths[big + 1] * 1e3, oliner_inductance(a.b, widths[big], widths[big + 1]) * 1e9,
             edge_capacitance(a.er, widths[big], widths[big + 1]) * 1e12))
    for model in ("ideal", "edge", "oliner", "full"):
        print("%s %.9e" % (model, three_db(a.er, a.b, a.t, secs, model, r0, a.fmax)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

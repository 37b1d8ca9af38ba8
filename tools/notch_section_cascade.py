#!/usr/bin/python3
"""Closed-form analysis of a microstrip band stop of notch sections, written afresh: the outside
check of the program's analysis of such a filter (and of the pass-band figure its refusals give).

    tools/notch_section_cascade.py SECTIONS ER H T F1 F2 [--edge DB] [--model-at F] [--points N]
                                   [--open-end] [--at F]...

SECTIONS is a text file of one line per section, in chain order: "W S L VIA CAP" (strip width,
gap, length in metres, the resonator's via inductance in henries and its open-end capacitance in
farads). Each section is a symmetric coupled pair: the through strip, and beside it the resonator
strip grounded by its via at one end and open at the other. Its even and odd modes are Kirschning
and Jansen's coupled microstrip (`coupled_line_formulas.py`), taken at --model-at (Hz; the pass-
band centre sqrt(F1 F2) by default, as a netlist of fixed lines takes them) or, with
--model-at 0, at every frequency (dispersed). With --open-end the open end's capacitance is
Kirschning, Jansen and Koster's for a strip of width W instead of CAP. The pair's four-port
admittance is the even and odd modes' line admittances, the resonator's two ends are loaded and
eliminated, and the two-ports are cascaded between 50 ohm.

Prints the sections' mode figures, the loss at each --at F (Hz), then

  pass S dB at F Hz

S: the largest loss of the band stop's two pass bands (0.05 F1 .. F1 and F2 .. F2 + (F2 - F1))
above --edge (the edge loss, 0.5 dB by default), and F where it is.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coupled_line_formulas as cl  # noqa: E402
import microstrip_closed_forms as m  # noqa: E402

C0 = 299792458.0
R0 = 50.0


def line_y(z, theta):
    """The two-port admittance (near, far) of a line of impedance z and electrical length theta."""
    y = 1.0 / z
    return np.array([[-1j * y / math.tan(theta), 1j * y / math.sin(theta)],
                     [1j * y / math.sin(theta), -1j * y / math.tan(theta)]])


def section_abcd(w, s, length, via, cap, er, h, t, f, model_f, open_end):
    ze, zo, ee, eo = cl.coupled_microstrip(w, s, h, t, er, model_f if model_f > 0 else f)
    beta = 2.0 * math.pi * f / C0
    e = line_y(ze, beta * length * math.sqrt(ee))
    o = line_y(zo, beta * length * math.sqrt(eo))
    # ports: 0 through near, 1 through far, 2 resonator near, 3 resonator far
    y = np.zeros((4, 4), dtype=complex)
    sum_, diff = (e + o) / 2.0, (e - o) / 2.0
    y[:2, :2] = sum_
    y[2:, 2:] = sum_
    y[:2, 2:] = diff
    y[2:, :2] = diff
    wr = 2.0 * math.pi * f
    c_open = m.open_end(er, h, t, w)[1] if open_end else cap
    y[2, 2] += 1.0 / (1j * wr * via)
    y[3, 3] += 1j * wr * c_open
    # the resonator's ports carry no current out: eliminate them
    y2 = y[:2, :2] - y[:2, 2:] @ np.linalg.solve(y[2:, 2:], y[2:, :2])
    y11, y12, y21, y22 = y2[0, 0], y2[0, 1], y2[1, 0], y2[1, 1]
    return np.array([[-y22 / y21, -1.0 / y21], [-(y11 * y22 - y12 * y21) / y21, -y11 / y21]])


def loss_db(sections, er, h, t, f, model_f, open_end):
    chain = np.eye(2, dtype=complex)
    for (w, s, length, via, cap) in sections:
        chain = chain @ section_abcd(w, s, length, via, cap, er, h, t, f, model_f, open_end)
    a, b, c, d = chain[0, 0], chain[0, 1], chain[1, 0], chain[1, 1]
    return -20.0 * math.log10(abs(2.0 / (a + b / R0 + c * R0 + d)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sections")
    ap.add_argument("er", type=float)
    ap.add_argument("h", type=float)
    ap.add_argument("t", type=float)
    ap.add_argument("f1", type=float)
    ap.add_argument("f2", type=float)
    ap.add_argument("--edge", type=float, default=0.5)
    ap.add_argument("--model-at", type=float, default=-1.0)
    ap.add_argument("--points", type=int, default=401)
    ap.add_argument("--open-end", action="store_true")
    ap.add_argument("--at", type=float, action="append", default=[])
    a = ap.parse_args()
    sections = []
    with open(a.sections) as fh:
        for row in fh:
            if row.strip():
                sections.append(tuple(float(v) for v in row.split()[:5]))
    model_f = math.sqrt(a.f1 * a.f2) if a.model_at < 0 else a.model_at
    for (w, s, length, via, cap) in sections:
        ze, zo, ee, eo = cl.coupled_microstrip(w, s, a.h, a.t, a.er, model_f if model_f > 0 else math.sqrt(a.f1 * a.f2))
        print("section W %.6g S %.6g L %.6g: Ze %.4f Zo %.4f sqrt(ee) %.5f sqrt(eo) %.5f open-end C %.4g (given %.4g)"
              % (w, s, length, ze, zo, math.sqrt(ee), math.sqrt(eo), m.open_end(a.er, a.h, a.t, w)[1], cap))
    for f in a.at:
        print("loss %.6g dB at %.10g Hz" % (loss_db(sections, a.er, a.h, a.t, f, model_f, a.open_end), f))
    band = a.f2 - a.f1
    worst, where = -1e9, 0.0
    for lo, hi in ((0.05 * a.f1, a.f1), (a.f2, a.f2 + band)):
        for f in np.linspace(lo, hi, a.points):
            d = loss_db(sections, a.er, a.h, a.t, f, model_f, a.open_end) - a.edge
            if d > worst:
                worst, where = d, f
    print("pass %.4f dB at %.6g Hz" % (worst, where))


if __name__ == "__main__":
    main()

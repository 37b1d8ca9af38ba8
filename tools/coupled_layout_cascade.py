#!/usr/bin/python3
"""Closed-form analysis of an edge-coupled band pass as its DXF draws it: the outside check of
what the full-wave tool simulates, without a field solver.

    tools/coupled_layout_cascade.py DXF ER H T [--scale S] [--f0 F0 --f1 F1 --points N]
                                    [--edges LO,HI --ripple DB --order N] [--hz]

Reads the DXF's strips (every closed polyline an axis-aligned rectangle, in the file's units
divided by S) and takes every two strips over one x-range as a coupled section (single strips,
the 50 ohm feeds, are left out: the chain is analysed between 50 ohm at the first and last
section). Each section is the four-port of a symmetric coupled pair, its even and odd modes from
Kirschning and Jansen's coupled microstrip with their dispersion (`coupled_line_formulas.py`,
written afresh from the paper), the strip's width the mean of the two and the gap between their
inner edges; the two ends left open carry Kirschning, Jansen and Koster's open-end capacitance of
a single strip of that width (`microstrip_closed_forms.open_end`). The input strip of each section
is the one that continues the previous section's output (the feed's for the first). Prints the
sections, the 3-dB points of |S21| about the band and, with --edges, the worst departure of the
loss from the asked Chebyshev (or Butterworth, --ripple 0) band pass over its band.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coupled_line_formulas as cl  # noqa: E402
import microstrip_closed_forms as m  # noqa: E402
from stepped_layout_cascade import rectangles  # noqa: E402

C0 = 299792458.0


def sections(rects):
    """[(length, width, gap, input rect, output rect)] in chain order, and the feeds."""
    groups = {}
    for r in rects:
        groups.setdefault((round(r[0], 9), round(r[1], 9)), []).append(r)
    feeds = [g[0] for k, g in sorted(groups.items()) if len(g) == 1]
    pairs = [g for k, g in sorted(groups.items()) if len(g) == 2]
    out = []
    previous = feeds[0] if feeds else None
    for a, b in pairs:
        def overlap(r):
            return min(r[3], previous[3]) - max(r[2], previous[2]) if previous else 0.0
        inp, outp = (a, b) if overlap(a) >= overlap(b) else (b, a)
        lo, hi = sorted((a, b), key=lambda r: r[2])
        width = 0.5 * ((a[3] - a[2]) + (b[3] - b[2]))
        gap = hi[2] - lo[3]
        out.append((a[1] - a[0], width, gap, inp, outp))
        previous = outp
    return out, feeds


def line_y(z, theta):
    """Y matrix of a line of impedance z, electrical length theta."""
    cot, csc = 1 / math.tan(theta), 1 / math.sin(theta)
    return np.array([[-1j * cot, 1j * csc], [1j * csc, -1j * cot]]) / z


def section_abcd(er, h, t, length, width, gap, f):
    w = 2 * math.pi * f
    ze, zo, ee, eo = cl.coupled_microstrip(width, gap, h, t, er, f)
    ye = line_y(ze, w * math.sqrt(ee) / C0 * length)
    yo = line_y(zo, w * math.sqrt(eo) / C0 * length)
    yaa, yab = (ye + yo) / 2, (ye - yo) / 2
    # Ports: 0 input strip left, 1 input strip right, 2 output strip left, 3 output strip right.
    y4 = np.block([[yaa, yab], [yab, yaa]])
    _, c_end = m.open_end(er, h, t, width)
    keep, load = [0, 3], [1, 2]
    ypp = y4[np.ix_(keep, keep)]
    ypq = y4[np.ix_(keep, load)]
    yqp = y4[np.ix_(load, keep)]
    yqq = y4[np.ix_(load, load)] + np.eye(2) * 1j * w * c_end
    y = ypp - ypq @ np.linalg.solve(yqq, yqp)
    y11, y12, y21, y22 = y[0, 0], y[0, 1], y[1, 0], y[1, 1]
    return np.array([[-y22 / y21, -1 / y21], [-(y11 * y22 - y12 * y21) / y21, -y11 / y21]])


def s_params(er, h, t, secs, f, r0=50.0):
    """S11 and S21 of the chain of sections between r0 at both ends."""
    a = np.eye(2, dtype=complex)
    for length, width, gap, _, _ in secs:
        a = a @ section_abcd(er, h, t, length, width, gap, f)
    den = a[0, 0] + a[0, 1] / r0 + a[1, 0] * r0 + a[1, 1]
    return (a[0, 0] + a[0, 1] / r0 - a[1, 0] * r0 - a[1, 1]) / den, 2 / den


def loss_db(er, h, t, secs, f, r0=50.0):
    return -20 * math.log10(abs(s_params(er, h, t, secs, f, r0)[1]))


def asked_db(f, lo, hi, ripple, n):
    f0 = math.sqrt(lo * hi)
    x = abs(f / f0 - f0 / f) * f0 / (hi - lo)
    if ripple > 0:
        eps2 = 10 ** (ripple / 10) - 1
        tn = math.cos(n * math.acos(x)) if x <= 1 else math.cosh(n * math.acosh(x))
        return 10 * math.log10(1 + eps2 * tn * tn)
    return 10 * math.log10(1 + x ** (2 * n))


def layout_arguments(doc):
    """The parser of a tool that reads a band pass's DXF: DXF ER H T [--scale S]."""
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    ap.add_argument("dxf")
    ap.add_argument("er", type=float)
    ap.add_argument("h", type=float)
    ap.add_argument("t", type=float)
    ap.add_argument("--scale", type=float, default=1.0)
    return ap


def main(argv):
    ap = layout_arguments(__doc__)
    ap.add_argument("--f0", type=float, default=1.5e9)
    ap.add_argument("--f1", type=float, default=2.5e9)
    ap.add_argument("--points", type=int, default=2001)
    ap.add_argument("--edges", default="")
    ap.add_argument("--ripple", type=float, default=0.5)
    ap.add_argument("--order", type=int, default=3)
    ap.add_argument("--hz", action="store_true",
                    help="print only the first two 3-dB points (Hz) and, with --edges, the worst departure (dB)")
    a = ap.parse_args(argv)
    secs, feeds = sections(rectangles(a.dxf, a.scale))
    for k, (length, width, gap, _, _) in enumerate(secs if not a.hz else []):
        ze, zo, ee, eo = cl.coupled_microstrip(width, gap, a.h, a.t, a.er, 0.5 * (a.f0 + a.f1))
        print("section %d: %.4f mm long, %.4f mm wide, gap %.4f mm: Ze %.2f, Zo %.2f ohm, eeff %.3f / %.3f"
              % (k + 1, length * 1e3, width * 1e3, gap * 1e3, ze, zo, ee, eo))
    f = np.linspace(a.f0, a.f1, a.points)
    loss = np.array([loss_db(a.er, a.h, a.t, secs, x) for x in f])
    level = 10 * math.log10(2)
    crossings = [f[k - 1] + (level - loss[k - 1]) / (loss[k] - loss[k - 1]) * (f[k] - f[k - 1])
                 for k in range(1, len(f)) if (loss[k - 1] - level) * (loss[k] - level) < 0]
    worst = None
    if a.edges:
        lo, hi = (float(x) for x in a.edges.split(","))
        band = (f >= lo) & (f <= hi)
        worst = max(abs(loss[k] - asked_db(f[k], lo, hi, a.ripple, a.order)) for k in np.nonzero(band)[0])
    if a.hz:
        print(" ".join("%.9e" % x for x in crossings[:2]) + ("" if worst is None else " %.6f" % worst))
        return 0
    print("3 dB points: %s GHz" % ", ".join("%.4f" % (x / 1e9) for x in crossings))
    if worst is not None:
        print("pass band %.4f..%.4f GHz: loss up to %.3f dB, worst departure from the asked %.3f dB"
              % (lo / 1e9, hi / 1e9, float(np.max(loss[band])), worst))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

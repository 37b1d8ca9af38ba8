#!/usr/bin/python3
"""What the open ends of an edge-coupled band pass on microstrip radiate: the outside figures the
window's statement of it is checked against, and what a full-wave run of its layout dissipates.

    tools/open_end_radiation_reference.py DXF ER H T --edges LO,HI [--ripple DB --order N]
                                          [--fullwave RUN.npz]

Reads the DXF's coupled sections (tools/coupled_layout_cascade.py) and gives each half-wave
resonator (the output strip of one section and the input strip of the next) the radiation Q of
Belohoubek and Denlinger ("Loss considerations for microstrip resonators", IEEE Trans. MTT-23,
pp. 522-526, June 1975),

    Q = Z0 / (480 pi (h / lambda0)^2 F),  F = (e + 1)/e - (e - 1)^2/(2 e^1.5) ln((sqrt e + 1)/(sqrt e - 1)),

Z0 and e the single strip's of each half (Hammerstad and Jensen, microstrip_closed_forms.py), the
two halves' 1/Q averaged, at the band's centre. The loss this adds is read from the lumped band
pass of the Chebyshev (or Butterworth, --ripple 0) prototype at the real frequency: series and
shunt resonators at the centre, each with the resistance of its Q, between 1 ohm terminations;
the most it loses over the band above the same band pass without loss is printed, with the Q's.
--fullwave reads a run's S-parameters (numpy .npz of f, s11, s21) and prints the share of the
power it dissipates, 1 - |S11|^2 - |S21|^2, across the band.
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coupled_layout_cascade as cascade  # noqa: E402
import microstrip_closed_forms as m  # noqa: E402
from gen_coupled_design_table import butterworth, chebyshev  # noqa: E402
from stepped_layout_cascade import rectangles  # noqa: E402

C0 = 299792458.0


def radiation_q(z0, e, h, f):
    r = math.sqrt(e)
    F = (e + 1) / e - (e - 1) ** 2 / (2 * e * r) * math.log((r + 1) / (r - 1))
    return z0 / (480 * math.pi * (h * f / C0) ** 2 * F)


def band_pass_loss(g, f, f0, fbw, q):
    """Loss (dB) of the lumped band pass of prototype g (g[0] source, g[n+1] load) at f, its
    resonators of unloaded Q q[k] (None: lossless), shunt first, between g[0] = 1 and g[n+1]."""
    w, w0 = 2 * math.pi * f, 2 * math.pi * f0
    a = np.eye(2, dtype=complex)
    n = len(g) - 2
    for k in range(1, n + 1):
        if k % 2 == 1:  # shunt C of g[k]: a parallel resonator
            c, l = g[k] / (fbw * w0), fbw / (g[k] * w0)
            y = 1j * w * c + 1 / (1j * w * l) + (0 if q is None else w0 * c / q[k - 1])
            a = a @ np.array([[1, 0], [y, 1]])
        else:  # series L of g[k]: a series resonator
            l, c = g[k] / (fbw * w0), fbw / (g[k] * w0)
            z = 1j * w * l + 1 / (1j * w * c) + (0 if q is None else w0 * l / q[k - 1])
            a = a @ np.array([[1, z], [0, 1]])
    rs, rl = g[0], g[n + 1] if n % 2 == 1 else 1 / g[n + 1]
    s21 = 2 * math.sqrt(rs * rl) / (a[0, 0] * rl + a[0, 1] + a[1, 0] * rs * rl + a[1, 1] * rs)
    return -20 * math.log10(abs(s21))


def main(argv):
    ap = cascade.layout_arguments(__doc__)
    ap.add_argument("--edges", required=True)
    ap.add_argument("--ripple", type=float, default=0.5)
    ap.add_argument("--order", type=int, default=3)
    ap.add_argument("--fullwave", default="")
    a = ap.parse_args(argv)
    lo, hi = (float(x) for x in a.edges.split(","))
    f0 = math.sqrt(lo * hi)
    fbw = (hi - lo) / f0
    secs, _ = cascade.sections(rectangles(a.dxf, a.scale))
    inverse = []
    for length, width, gap, _, _ in secs:
        z0, e = m.line(a.er, a.h, a.t, width)[:2]
        inverse.append(1 / radiation_q(z0, e, a.h, f0))
    q = [2 / (inverse[k] + inverse[k + 1]) for k in range(len(secs) - 1)]
    g = chebyshev(a.order, a.ripple) if a.ripple > 0 else butterworth(a.order)
    worst = 0.0
    for f in np.linspace(lo, hi, 401):
        worst = max(worst, band_pass_loss(g, f, f0, fbw, q) - band_pass_loss(g, f, f0, fbw, None))
    print("resonator Q %s (least %.1f); radiation adds up to %.4f dB in the band"
          % (", ".join("%.1f" % x for x in q), min(q), worst))
    if a.fullwave:
        d = np.load(a.fullwave)
        f, s11, s21 = d["f"], d["s11"], d["s21"]
        for x in np.linspace(lo, hi, 11):
            k = int(np.argmin(abs(f - x)))
            print("  %.4f GHz: full wave dissipates %.3f of the power" % (f[k] / 1e9, 1 - abs(s11[k]) ** 2 - abs(s21[k]) ** 2))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

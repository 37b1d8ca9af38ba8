#!/usr/bin/python3
"""Closed-form analysis of a stepped-impedance layout as drawn: the outside check of what the
full-wave tool simulates, without a field solver.

    tools/stepped_layout_cascade.py DXF ER H T PORT_WIDTH [--scale S] [--fmax F] [--hz | --port-steps]

Reads the DXF's strips (every closed polyline a rectangle along x, in the file's units divided
by S), orders them along x and analyses the chain: each strip a TEM line with Hammerstad-Jensen's
Z0 and effective permittivity (thickness corrected) and Kirschning-Jansen's dispersion, and at
each change of width (the 50 ohm ports of PORT_WIDTH included) Hammerstad's step capacitance
(the wide line's open end, 0.00137 h sqrt(eeff)/Z0 (eeff + 0.3)/(eeff - 0.258) (u + 0.264)/
(u + 0.8) pF per mm of h, times 1 - W2/W1). Prints the 3-dB points of |S21| between 50 ohm with
ideal junctions and with the step capacitances, and, for comparison only, with Gupta, Garg and
Bahl's step inductance (Ls/h = 40.5 (r - 1) - 75 log r + 0.2 (r - 1)^2 nH/m, r = W1/W2, split by
the lines' inductances per length), whose fit ends at r = 5, and with the planar waveguide's
(Oliner's H-plane step between the strips' equivalent parallel-plate guides of Wheeler's widths,
(mu0 h / pi) ln csc(pi We2 / (2 We1)), split alike). Lengths in metres, frequencies Hz.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as m  # noqa: E402

C0 = 299792458.0


def rectangles(path, scale):
    """Every closed polyline of the DXF as its box (x0, x1, y0, y1), in the file's units / scale."""
    import ezdxf
    out = []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() == "POLYLINE":
            pts = [(v.dxf.location.x / scale, v.dxf.location.y / scale) for v in e.vertices]
        elif e.dxftype() == "LWPOLYLINE":
            pts = [(p[0] / scale, p[1] / scale) for p in e.get_points()]
        else:
            continue
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        out.append((min(xs), max(xs), min(ys), max(ys)))
    return sorted(out)


def strips(path, scale):
    """The strips as (x, length, width), ordered along x."""
    return sorted((x0, x1 - x0, y1 - y0) for x0, x1, y0, y1 in rectangles(path, scale))


def step_c(er, h, t, w1, w2):
    if w1 < w2:
        w1, w2 = w2, w1
    z, ee = m.line(er, h, t, w1)
    u = w1 / h
    return 1.37e-9 * h * math.sqrt(ee) / z * (1 - w2 / w1) * ((ee + 0.3) / (ee - 0.258)) * ((u + 0.264) / (u + 0.8))


def step_l(h, w1, w2):
    r = max(w1, w2) / min(w1, w2)
    return h * (40.5 * (r - 1) - 75 * math.log10(r) + 0.2 * (r - 1) ** 2) * 1e-9


def step_l_planar(er, h, t, w1, w2):
    """The planar waveguide's step inductance: each strip the parallel-plate guide of Wheeler's
    equivalent width We = eta0 h / (Z0 sqrt(eeff)) under magnetic side walls, and the H-plane
    step between two such guides Oliner's reactance X / Z01 = (2 We1 / lambda1) ln csc(pi We2 /
    (2 We1)) of the wider one, i.e. the inductance (mu0 h / pi) ln csc(pi We2 / (2 We1))."""
    we = []
    for w in (w1, w2):
        z, ee = m.line(er, h, t, w)
        we.append(376.730313668 * h / (z * math.sqrt(ee)))
    a, b = max(we), min(we)
    return 4e-7 * h * math.log(1 / math.sin(math.pi * b / (2 * a)))


def s21_db(er, h, t, secs, f, with_c, with_l):
    """with_l: False, True (Gupta, Garg and Bahl's step inductance) or "planar" (step_l_planar)."""
    w = 2 * math.pi * f
    a = np.eye(2, dtype=complex)
    for i, (_, length, width) in enumerate(secs):
        z, ee0 = m.line(er, h, t, width)
        if length > 0:
            ee = m.eeff_dispersed(er, h, width, ee0, f)
            a = a @ m.abcd_line(z, w * math.sqrt(ee) / C0 * length)
        if i + 1 < len(secs):
            w2 = secs[i + 1][2]
            if abs(w2 / width - 1) <= 0.01:
                continue
            z2, e2 = m.line(er, h, t, w2)
            lw1, lw2 = z * math.sqrt(ee0) / C0, z2 * math.sqrt(e2) / C0
            ls = (step_l_planar(er, h, t, width, w2) if with_l == "planar" else step_l(h, width, w2)) if with_l else 0.0
            c = step_c(er, h, t, width, w2) if with_c else 0.0
            for mat in (np.array([[1, 1j * w * ls * lw1 / (lw1 + lw2)], [0, 1]]), np.array([[1, 0], [1j * w * c, 1]]),
                        np.array([[1, 1j * w * ls * lw2 / (lw1 + lw2)], [0, 1]])):
                a = a @ mat
    return 20 * math.log10(abs(2 / (a[0, 0] + a[0, 1] / 50 + a[1, 0] * 50 + a[1, 1])))


def first_3db_point(s21_db_at, fmax, points):
    """The lowest frequency where |S21| (dB, a function of the frequency) falls through -3.01 dB:
    the first grid point of `points` up to fmax below it, then bisection to the grid point before."""
    level = -10 * math.log10(2)
    grid = np.linspace(fmax / points, fmax, points)
    for k, f in enumerate(grid):
        if s21_db_at(f) < level:
            lo, hi = grid[k - 1] if k else 0.0, f
            for _ in range(60):
                mid = (lo + hi) / 2
                if s21_db_at(mid) < level:
                    hi = mid
                else:
                    lo = mid
            return (lo + hi) / 2
    return float("nan")


def three_db(er, h, t, secs, with_c, with_l, fmax):
    return first_3db_point(lambda f: s21_db(er, h, t, secs, f, with_c, with_l), fmax, 2000)


# argv is the whole command line, the script first (tools/serve_reference.py runs it so).
def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dxf")
    ap.add_argument("er", type=float)
    ap.add_argument("h", type=float)
    ap.add_argument("t", type=float)
    ap.add_argument("port_width", type=float)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--fmax", type=float, default=10e9)
    ap.add_argument("--hz", action="store_true",
                    help="print only the two 3-dB points with step capacitances (Hz): with the 50 ohm "
                         "port steps, and without them (the strips' own chain)")
    ap.add_argument("--port-steps", action="store_true",
                    help="print only the step capacitances (F) where the port lines meet the first and the last strip")
    a = ap.parse_args(argv[1:])
    secs = strips(a.dxf, a.scale)
    if a.port_steps:
        print("%.9e %.9e" % tuple(step_c(a.er, a.h, a.t, a.port_width, secs[k][2]) if abs(secs[k][2] / a.port_width - 1) > 0.01
                                  else 0.0 for k in (0, -1)))
        return 0
    if a.hz:
        ported = [(0.0, 0.0, a.port_width)] + secs + [(1.0, 0.0, a.port_width)]
        print("%.9e %.9e" % (three_db(a.er, a.h, a.t, ported, True, False, a.fmax),
                             three_db(a.er, a.h, a.t, secs, True, False, a.fmax)))
        return 0
    for x, length, width in secs:
        z, ee = m.line(a.er, a.h, a.t, width)
        print("strip at %.4f mm: %.4f mm long, %.4f mm wide, %.2f ohm, W/h %.3f" % (x * 1e3, length * 1e3, width * 1e3, z, width / a.h))
    secs = [(0.0, 0.0, a.port_width)] + secs + [(1.0, 0.0, a.port_width)]
    for label, c, l in (("ideal junctions", False, False), ("Hammerstad step capacitance", True, False),
                        ("and Gupta step inductance (outside its fit beyond W1/W2 = 5)", True, True),
                        ("and the planar waveguide's step inductance", True, "planar")):
        print("3 dB, %s: %.4f GHz" % (label, three_db(a.er, a.h, a.t, secs, c, l, a.fmax) / 1e9))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

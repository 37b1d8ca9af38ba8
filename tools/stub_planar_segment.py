#!/usr/bin/python3
"""A stub low pass's wide middle stub and its junction as one planar circuit: the closed-form
reading of a stub about as wide as it is long, fed at its top corners by a narrow line.

    tools/stub_planar_segment.py DXF ER H T PORT_WIDTH LINE_Y [--scale S] [--fmax F] [--port K]
    tools/stub_planar_segment.py tee ER H T LINE_WIDTH STUB_WIDTH STUB_LENGTH [--arm A] [--fmax F]

The junction piece (the line's metal across the stub) and the stub below it are one rectangle
of metal, W2 wide and wl + ls long, the line leaving it at both sides at its top. A planar
circuit (T. Okoshi and T. Miyoshi, "The planar circuit - an approach to microwave integrated
circuitry", IEEE Trans. MTT-20, 1972; the microstrip reading with the fringe-widened rectangle,
K. C. Gupta, R. Garg and R. Chadha, "Computer-Aided Design of Microwave Circuits", Artech House
1981, ch. 8): the field under a rectangle a by b with magnetic walls has the Green's function

    G = j w mu0 h / (a b) sum_m sum_n sm sn cos(kx x) cos(ky y) cos(kx x0) cos(ky y0) / (kx^2 + ky^2 - k^2)

(kx = m pi / a, ky = n pi / b, s0 = 1, sm = 2), a port's impedance the average over its width
on the edge. The sum over m is done in closed form (sum_m sm cos(kx x) cos(kx x0) / (kx^2 + g^2)
= a cosh(g (a - x>)) cosh(g x<) / (g sinh(g a)), g^2 = ky^2 - k^2), the sum over n to 4000 terms.
The microstrip's fringe: a is the stub's planar-waveguide width D2 = eta0 h / (Z2 sqrt(e2)), b
the drawn wl + ls with Kirschning-Jansen-Koster's open-end extension of the stub at each end, k
from the stub's dispersed effective permittivity e2; the rectangle centred on the drawn one, so
each arm's line ends (D2 - W2) / 2 short of the drawn edge. The arm ports, on the side edges
centred on the line, are the line's drawn width wide (--port K: K times it).

The first form reads the DXF as tools/stub_layout_cascade.py does, takes every junction whose
stub is wider than its arms (the middle one of a stub low pass) as this planar circuit and the
others as that tool's "held" reading (the program's), with the feeds' steps, and prints the
3-dB point of |S21| between 50 ohm of both. The second form is the junction alone as
tools/openems_junction_check.py "tee" draws it (an arm of line each side and the feed's
measuring planes 4 h beyond): the S21 notch and |S21| in dB at a few frequencies, to set
beside that tool's full wave of the piece.

Figures (the arms' ports the line's drawn width / three times it), beside the full wave of
tools/openems_junction_check.py tee and of tools/openems_layout_check.py:

  the 5.74 mm by 6.37 mm stub on 254 um lines, 1.27 mm alumina: notch 4.876 / 4.784 GHz; full
  wave 5.756 (refine 2), held planes 3.799, Hammerstad's 5.938
  the 2.571 mm by 7.001 mm stub on 92.7 um lines, alumina: 4.784 / 4.785 GHz; full wave 4.537
  the 13.69 mm by 12.72 mm stub on 92.5 um lines, 1.6 mm FR4, a sheet: 2.529 / 2.451 GHz; full
  wave 2.787, held 2.791
  filters (held ends): the alumina limited Butterworth 5 2.0042 / 2.1177 GHz (full wave 2.0910 at
  refine 2.5), the unlimited one 1.9831 / 2.0523 (2.0657 at refine 1), the FR4 limited one 0.9865 /
  1.0113 (0.9993 at refine 1)

so the reading leaves the ports' width to be fitted, and with any one width misses one of the
junctions by 5 to 15 % in its notch: it is no model of these junctions.

Lengths in metres, frequencies in Hz.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as mcf  # noqa: E402
import stub_layout_cascade as slc  # noqa: E402
from stepped_layout_cascade import first_3db_point  # noqa: E402

MU0 = 4e-7 * math.pi
C0 = 299792458.0
ETA0 = 376.730313668
TERMS = 4000


def rectangle(er, h, t, wl, w2, ls, f):
    """The fringe-widened rectangle: width a, length b, the line's centre y0 from its top edge,
    the wave number k, and how far each side edge lies outside the drawn one."""
    z2, e2 = slc.arm(er, h, t, w2, f)
    a = ETA0 * h / (z2 * math.sqrt(e2))
    dl = slc.open_dl(er, h, t, w2)
    b = wl + ls + 2 * dl
    k = 2 * math.pi * f * math.sqrt(e2) / C0
    return a, b, dl + wl / 2, k, (a - w2) / 2


def port_z(er, h, t, wl, w2, ls, f, port):
    """The 2x2 impedance matrix of the rectangle between its two side ports."""
    a, b, y0, k, _ = rectangle(er, h, t, wl, w2, ls, f)
    w = port * wl
    n = np.arange(TERMS)
    ky = n * math.pi / b
    sn = np.where(n == 0, 1.0, 2.0)
    phi = np.cos(ky * y0) * np.sinc(ky * w / 2 / math.pi)  # np.sinc(x) = sin(pi x) / (pi x)
    g = np.sqrt((ky * ky - k * k).astype(complex))
    g = np.where(g.real < 0, -g, g)
    ga = g * a
    # cosh(ga) / sinh(ga) and 1 / sinh(ga), kept finite for large ga.
    coth = np.where(ga.real > 30, 1.0, np.cosh(np.where(ga.real > 30, 0, ga)) / np.sinh(np.where(ga.real > 30, 1, ga)))
    csch = np.where(ga.real > 30, 0.0, 1 / np.sinh(np.where(ga.real > 30, 1, ga)))
    scale = 1j * 2 * math.pi * f * MU0 * h / b
    z11 = scale * np.sum(sn * phi * phi * coth / g)
    z12 = scale * np.sum(sn * phi * phi * csch / g)
    return np.array([[z11, z12], [z12, z11]])


def z_to_abcd(z):
    d = z[0, 0] * z[1, 1] - z[0, 1] * z[1, 0]
    return np.array([[z[0, 0], d], [1, z[1, 1]]]) / z[1, 0]


def junction_block(er, h, t, wl, w2, ls, f, port):
    """From one drawn edge of the junction piece to the other: the arm's line back to the
    rectangle's edge, the planar circuit, the line on from its other edge."""
    out = rectangle(er, h, t, wl, w2, ls, f)[4]
    back = slc.line_abcd(er, h, t, wl, -out, f)
    return back @ z_to_abcd(port_z(er, h, t, wl, w2, ls, f, port)) @ back


def filter_3db(a):
    pieces, stubs, wp = slc.layout(a.dxf, a.scale, a.line_y / a.scale, a.port_width)

    def block(wa, wb, s, f):
        if not (s[3] > max(wa, wb)) or abs(wa / wb - 1) > 1e-6:
            return None  # the narrow end stubs keep the held reading
        return junction_block(a.er, a.h, a.t, wa, s[3], s[2] + s[4] - wa / 2, f, a.port)

    def s21_db(f, use):
        c = slc.chain(a.er, a.h, a.t, pieces, stubs, wp, f, "held", True, block if use else None)
        return 20 * math.log10(abs(2 / (c[0, 0] + c[0, 1] / 50 + c[1, 0] * 50 + c[1, 1])))
    held = first_3db_point(lambda f: s21_db(f, False), a.fmax, 4000)
    planar = first_3db_point(lambda f: s21_db(f, True), a.fmax, 4000)
    for s in stubs:
        print("stub %.4g mm wide, %.4g mm long beyond the line" % (s[3] * 1e3, (s[2] + s[4]) * 1e3))
    print("held: 3 dB at %.5f GHz" % (held / 1e9))
    print("planar: 3 dB at %.5f GHz (the wide stub's junction as a planar circuit, port x%g)" % (planar / 1e9, a.port))
    return 0


def tee_alone(a):
    """The junction as tools/openems_junction_check.py tee draws it, between feeds of the line's
    width referred to the line's impedance, measured 4 h outside the arms."""
    er, h, t, wl = a.er, a.h, a.t, a.line_width
    meas = 4 * h
    zl = mcf.line(er, h, t, wl)[0]

    def s21(f):
        arm = slc.line_abcd(er, h, t, wl, meas + a.arm, f)
        c = arm @ junction_block(er, h, t, wl, a.stub_width, a.stub_length + wl, f, a.port) @ arm
        return 2 / (c[0, 0] + c[0, 1] / zl + c[1, 0] * zl + c[1, 1])
    fs = np.linspace(a.fmax / 1200, a.fmax, 1200)
    db = np.array([20 * math.log10(abs(s21(f))) for f in fs])
    k = int(np.argmin(db))
    lo, hi = fs[max(k - 1, 0)], fs[min(k + 1, len(fs) - 1)]
    for _ in range(60):  # the least |S21| by golden-free ternary search
        m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if abs(s21(m1)) < abs(s21(m2)):
            hi = m2
        else:
            lo = m1
    print("planar tee: notch at %.4f GHz, |S21| there %.1f dB (line %.1f ohm)" % ((lo + hi) / 2e9,
                                                                                20 * math.log10(abs(s21((lo + hi) / 2))), zl))
    for f in (0.5e9, 1e9, 1.5e9, 2e9, 2.5e9, 3e9):
        print("  %.2f GHz: |S21| %.3f dB" % (f / 1e9, 20 * math.log10(abs(s21(f)))))
    return 0


def main(argv):
    if argv and argv[0] == "tee":
        ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
        for name in ("er", "h", "t", "line_width", "stub_width", "stub_length"):
            ap.add_argument(name, type=float)
        ap.add_argument("--arm", type=float, default=2e-3)
        ap.add_argument("--fmax", type=float, default=6e9)
        ap.add_argument("--port", type=float, default=1.0)
        return tee_alone(ap.parse_args(argv[1:]))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dxf")
    for name in ("er", "h", "t", "port_width", "line_y"):
        ap.add_argument(name, type=float)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--fmax", type=float, default=8e9)
    ap.add_argument("--port", type=float, default=1.0, help="the arm ports' width over the line's")
    return filter_3db(ap.parse_args(argv))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

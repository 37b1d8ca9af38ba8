#!/usr/bin/python3
"""Closed-form analysis of a stub low pass's layout as drawn, junctions modelled: the outside
check of what the full-wave tool simulates, without a field solver.

    tools/stub_layout_cascade.py DXF ER H T PORT_WIDTH LINE_Y [--scale S] [--fmax F] [--steps]
                                 [--stripline] [--modes ideal,held,...]

Reads the DXF's rectangles (in the file's units divided by S; LINE_Y is the main line's centre in
the same units as the file), takes those crossing y = LINE_Y as the main line (a strip's width
there is its extent across, the 50 ohm feeds of PORT_WIDTH at both ends) and the others as open
stubs hanging off it, each with a junction where it meets the line. Every strip is a TEM line
with Hammerstad-Jensen's Z0 and effective permittivity (thickness corrected) and
Kirschning-Jansen's dispersion; each stub ends in Kirschning-Jansen-Koster's open end
(tools/microstrip_closed_forms.py). Each junction three ways:

  ideal    the arms' lines run on through the junction's metal to one node at its centre:
           the main arms to the stub's centre line, the stub to the line's;
  planes   Hammerstad's reference-plane shifts only: the main arms' lines end da, db short of
           the stub's centre line, the stub's d2 short of the line's (a negative piece where
           the shift passes the metal's edge);
  held     the planes with each piece of metal an arm keeps held to 0 .. half the metal it
           lies in (how the program lays its lines out where the shifts leave the metal);
  tee      Hammerstad's whole T-junction (E. Hammerstad, "Computer-aided design of microstrip
           couplers with accurate discontinuity models", IEEE MTT-S 1981): the planes, the
           main arms' turns ratios and the shunt susceptance at the node:
             D  = eta0 h / (Z sqrt(e)),  fp = 0.4 Z / h GHz (h in mm)
             da = 0.055 D2 Za/Z2 (1 - 2 Za/Z2 (f/fpa)^2),  db alike
             r = sqrt(Za Zb) / Z2,  q = f^2 / (fpa fpb)
             d2 = sqrt(Da Db) (0.5 - r (0.05 + 0.7 exp(-1.6 r) + 0.25 r q - 0.17 ln r))
             Ta^2 = 1 - pi (f/fpa)^2 ((Za/Z2)^2 / 12 + (0.5 - d2/Da)^2),  Tb alike
             Bt = 5.5 sqrt(Da Db / (la lb)) (er + 2)/er / (Z2 Ta Tb) sqrt(da db) / D2
                  (1 + 0.9 ln r + 4.5 r q - 4.4 exp(-1.3 r) - 20 (Z2/eta0)^2)
           with la, lb the main arms' wavelengths; from arm a the node is reached through
           the line La = W2/2 - da and a transformer that multiplies the node's admittance by
           Ta^2 (ABCD [[1/Ta, 0], [0, Ta]]), the stub through L2 = max(Wa, Wb)/2 - d2.

With --steps every change of the main line's width takes Hammerstad's step capacitance (the
wide strip's open end times 1 - W2/W1, tools/stepped_layout_cascade.py), in every reading: where
the 50 ohm feeds meet the first and the last strip, where two strips of the line meet, and at a
junction whose arms differ, at the edge of its metal on the narrower arm's side (the metal
across the line is the wider arm's, as drawn, so the narrower arm leaves it through a step).

With --stripline the strips lie centred between two ground planes H apart (symmetric stripline):
every strip a TEM line of Wheeler's Z0 (tools/stripline_closed_forms.py) and velocity
c / sqrt(er); each stub's open end extended by Altschuler and Oliner's b ln 2 / pi of a thin strip
(the fringe of one edge over the parallel-plate capacitance); Hammerstad's planes in the
parallel-plate form they are written in, with stripline's equivalent width, Z = eta0 H / (4 D
sqrt(er)), take H / 4 for h in the formulas above (Oliner's parallel-plate model of the strip,
D = W + (2 H / pi) ln 2 for a thin wide strip), as the program lays its stripline junctions out:
--tee-height K takes H / K for h (default 4; K 1, H for h, is how the program read them before,
and the two readings move the drawn stub low passes' 3-dB points by up to 2.6 %: the full wave
of the stub low pass on 3.2 mm, tools/openems_layout_check.py, lies nearer the quarter one);
with --steps a step at a junction is Cohn's edge
fringe of the width difference, Cf |W1 - W2| with Cf = 4 eps ln 2 / pi, and a step between two
strips with no stub there (a feed onto the line's first strip) that capacitance between the two
halves of Altschuler and Oliner's series inductance (mu0 H / 4 pi) ln csc(pi D2 / (2 D1)), split
in the ratio of the lines' impedances (tools/stripline_step_check.py, "full"); --port-steps
then prints the two ends' inductances (H) after their capacitances.

Prints each junction's arms and figures at the asked frequency (--at, default the first 3-dB
point of the ideal chain), whether its shifts stay within the junction's metal (the range the
fit was made for), and the 3-dB point of |S21| between 50 ohm for each of the four, a line
"MODE: 3 dB at F GHz" each. Lengths in
metres, frequencies in Hz.
"""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as m  # noqa: E402
import stripline_closed_forms as strip  # noqa: E402
import stripline_step_check as strip_step  # noqa: E402
from stepped_layout_cascade import first_3db_point, rectangles, step_c  # noqa: E402

MODES = ("ideal", "held", "planes", "tee")
C0 = 299792458.0
ETA0 = 376.730313668


def layout(path, scale, line_y, port_width):
    """The main line as (x0, x1, width) pieces from the left feed to the right one, and the
    stubs as (x0, x1, length beyond the line's edge, width)."""
    rects = rectangles(path, scale)
    main = [r for r in rects if r[2] < line_y < r[3]]
    side = [r for r in rects if not (r[2] < line_y < r[3])]
    cuts = sorted(set([r[0] for r in main] + [r[1] for r in main] + [s[0] for s in side] + [s[1] for s in side]))
    pieces = []
    for a, b in zip(cuts, cuts[1:]):
        mid = (a + b) / 2
        covering = [r for r in main if r[0] <= mid <= r[1]]
        if not covering:
            continue
        w = max(2 * min(line_y - r[2], r[3] - line_y) for r in covering)
        pieces.append([a, b, w])
    edges = set([s[0] for s in side] + [s[1] for s in side])
    joined = []
    for p in pieces:  # neighbours of one width are one line, but for a junction's edges
        if (joined and abs(joined[-1][2] / p[2] - 1) < 1e-6 and abs(joined[-1][1] - p[0]) < 1e-12
                and p[0] not in edges):
            joined[-1][1] = p[1]
        else:
            joined.append(p)
    stubs = []
    for x0, x1, y0, y1 in side:
        # The stub's near edge lies on the line's metal; its length runs from there.
        near = y1 if y1 < line_y else y0
        stubs.append((x0, x1, abs((y0 if y1 < line_y else y1) - near), x1 - x0, abs(near - line_y)))
    return [tuple(p) for p in joined], sorted(stubs), port_width


# The medium: microstrip unless --stripline; the height the junction's formulas take as h,
# over H (stripline's equivalent parallel-plate width is a quarter of microstrip's).
MEDIUM = {"stripline": False, "tee_height": 1.0}


def arm(er, h, t, w, f):
    if MEDIUM["stripline"]:
        return strip.wheeler_z0(er, h, t, w), er
    z, e0 = m.line(er, h, t, w)
    return z, m.eeff_dispersed(er, h, w, e0, f) if f > 0 else e0


def open_dl(er, h, t, w):
    """The open end's length extension of a stub w wide."""
    if MEDIUM["stripline"]:
        return h * math.log(2) / math.pi
    return m.open_end(er, h, t, w)[0]


def tee(er, h, t, wa, wb, w2, f):
    """Hammerstad's T-junction at f: da, db, d2, Ta, Tb, Bt."""
    za, ea = arm(er, h, t, wa, f)
    zb, eb = arm(er, h, t, wb, f)
    z2, e2 = arm(er, h, t, w2, f)
    h = h / MEDIUM["tee_height"]
    Da, Db, D2 = (ETA0 / z * h / math.sqrt(e) for z, e in ((za, ea), (zb, eb), (z2, e2)))
    fpa, fpb = 0.4e9 * za / (h * 1e3), 0.4e9 * zb / (h * 1e3)
    da = 0.055 * D2 * za / z2 * (1 - 2 * za / z2 * (f / fpa) ** 2)
    db = 0.055 * D2 * zb / z2 * (1 - 2 * zb / z2 * (f / fpb) ** 2)
    r, q = math.sqrt(za * zb) / z2, f * f / (fpa * fpb)
    d2 = math.sqrt(Da * Db) * (0.5 - r * (0.05 + 0.7 * math.exp(-1.6 * r) + 0.25 * r * q - 0.17 * math.log(r)))
    ta2 = 1 - math.pi * (f / fpa) ** 2 * ((za / z2) ** 2 / 12 + (0.5 - d2 / Da) ** 2)
    tb2 = 1 - math.pi * (f / fpb) ** 2 * ((zb / z2) ** 2 / 12 + (0.5 - d2 / Db) ** 2)
    ta, tb = math.sqrt(max(ta2, 1e-12)), math.sqrt(max(tb2, 1e-12))
    bt = 0.0
    if f > 0:
        la, lb = C0 / (f * math.sqrt(ea)), C0 / (f * math.sqrt(eb))
        bt = (5.5 * math.sqrt(Da * Db / (la * lb)) * (er + 2) / er / (z2 * ta * tb) * math.sqrt(max(da * db, 0.0)) / D2
              * (1 + 0.9 * math.log(r) + 4.5 * r * q - 4.4 * math.exp(-1.3 * r) - 20 * (z2 / ETA0) ** 2))
    return da, db, d2, ta, tb, bt


def line_abcd(er, h, t, w, length, f):
    z, e = arm(er, h, t, w, f)
    return m.abcd_line(z, 2 * math.pi * f * math.sqrt(e) / C0 * length)


def open_stub_y(er, h, t, w, length, f):
    """The input admittance of an open stub `length` long, its end extended by KJK's dl."""
    z, e = arm(er, h, t, w, f)
    dl = open_dl(er, h, t, w)
    return 1j * math.tan(2 * math.pi * f * math.sqrt(e) / C0 * (length + dl)) / z


def step_capacitance(er, h, t, w1, w2):
    """The step's shunt capacitance between strips w1 and w2 (none within 1 %)."""
    if abs(w2 / w1 - 1) <= 0.01:
        return 0.0
    if MEDIUM["stripline"]:
        return strip_step.edge_capacitance(er, w1, w2)
    return step_c(er, h, t, w1, w2)


def shunt_step(er, h, t, w1, w2, f, plain=False):
    """The ABCD matrix of the step from strip w1 onto w2: its capacitance, and on stripline where
    no stub meets it (`plain`) between the halves of its series inductance."""
    a = np.array([[1, 0], [2j * math.pi * f * step_capacitance(er, h, t, w1, w2), 1]])
    if not (MEDIUM["stripline"] and plain) or abs(w2 / w1 - 1) <= 0.01:
        return a
    z1, z2 = strip.wheeler_z0(er, h, t, w1), strip.wheeler_z0(er, h, t, w2)
    ls = strip_step.oliner_inductance(h, w1, w2)
    w = 2 * math.pi * f
    return (np.array([[1, 1j * w * ls * z1 / (z1 + z2)], [0, 1]]) @ a
            @ np.array([[1, 1j * w * ls * z2 / (z1 + z2)], [0, 1]]))


def chain(er, h, t, pieces, stubs, port_width, f, mode, steps=False, block=None):
    """The ABCD matrix from the left feed's end of the layout to the right one's. `block`, where
    given, may take a junction's place: block(wa, wb, stub, f) is its ABCD matrix between the
    junction piece's two edges, or None to keep the reading of `mode`."""
    a = np.eye(2, dtype=complex)
    junctions = {(s[0], s[1]): s for s in stubs}
    for k, (x0, x1, w) in enumerate(pieces):
        s = junctions.get((x0, x1))
        if s is None:
            # A strip of the line: the step from what lies before it (a strip, or the feed).
            if steps and (k == 0 or (pieces[k - 1][0], pieces[k - 1][1]) not in junctions):
                a = a @ shunt_step(er, h, t, pieces[k - 1][2] if k > 0 else port_width, w, f, plain=True)
            a = a @ line_abcd(er, h, t, w, x1 - x0, f)
            if steps and k + 1 == len(pieces):
                a = a @ shunt_step(er, h, t, w, port_width, f, plain=True)
            continue
        wa = pieces[k - 1][2] if k > 0 else port_width
        wb = pieces[k + 1][2] if k + 1 < len(pieces) else port_width
        w2, ls = s[3], s[2]
        wline = max(wa, wb)
        own = block(wa, wb, s, f) if block is not None else None
        if own is not None:
            if steps and wa != wb:
                raise ValueError("a junction block between arms of two widths takes no steps here")
            a = a @ own
            continue
        if mode == "ideal":
            da = db = d2 = 0.0
            ta = tb = 1.0
            bt = 0.0
        else:
            da, db, d2, ta, tb, bt = tee(er, h, t, wa, wb, w2, f)
            if mode in ("planes", "held"):
                ta = tb = 1.0
                bt = 0.0
            if mode == "held":  # each piece held to 0 .. half the metal it lies in
                da, db = (w2 / 2 - min(max(w2 / 2 - d, 0.0), w2 / 2) for d in (da, db))
                d2 = wline / 2 - min(max(wline / 2 - d2, 0.0), wline / 2)
        # The stub's branch: from the node to the line's edge, then the drawn stub (it starts
        # where the main line's metal ends, s[4] from the line's centre).
        stub_in = (wline / 2 - d2) + ls + (s[4] - wline / 2)
        y = open_stub_y(er, h, t, w2, stub_in, f) + 1j * bt
        if steps and wa < wb:
            a = a @ shunt_step(er, h, t, wb, wa, f)
        a = a @ line_abcd(er, h, t, wa, w2 / 2 - da, f)
        a = a @ np.array([[1 / ta, 0], [0, ta]])
        a = a @ np.array([[1, 0], [y, 1]])
        a = a @ np.array([[tb, 0], [0, 1 / tb]])
        a = a @ line_abcd(er, h, t, wb, w2 / 2 - db, f)
        if steps and wb < wa:
            a = a @ shunt_step(er, h, t, wa, wb, f)
    return a


def s21_db(er, h, t, pieces, stubs, port_width, f, mode, steps=False):
    a = chain(er, h, t, pieces, stubs, port_width, f, mode, steps)
    return 20 * math.log10(abs(2 / (a[0, 0] + a[0, 1] / 50 + a[1, 0] * 50 + a[1, 1])))


def three_db(er, h, t, pieces, stubs, port_width, mode, fmax, steps=False):
    return first_3db_point(lambda f: s21_db(er, h, t, pieces, stubs, port_width, f, mode, steps), fmax, 4000)


# argv is the whole command line, the script first (tools/serve_reference.py runs it so).
def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dxf")
    ap.add_argument("er", type=float)
    ap.add_argument("h", type=float)
    ap.add_argument("t", type=float)
    ap.add_argument("port_width", type=float)
    ap.add_argument("line_y", type=float)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--fmax", type=float, default=10e9)
    ap.add_argument("--at", type=float, default=0.0)
    ap.add_argument("--steps", action="store_true",
                    help="Hammerstad's step capacitance at every change of the main line's width, ports included")
    ap.add_argument("--stripline", action="store_true", help="symmetric stripline, H the ground planes' spacing")
    ap.add_argument("--tee-height", type=float, default=4.0,
                    help="with --stripline, the junction's formulas take H / K for h (default 4, stripline's "
                         "parallel-plate guide; 1 the earlier reading, H for h)")
    ap.add_argument("--modes", default=",".join(MODES),
                    help="the readings whose 3-dB points are printed, comma-separated (default all four; the ideal "
                         "one is found in any case, the junctions' figures are given at it)")
    ap.add_argument("--port-steps", action="store_true",
                    help="print only the step capacitances (F) where the feeds' width meets the first and the last "
                         "strip of the line, at a junction or not")
    a = ap.parse_args(argv[1:])
    MEDIUM["stripline"] = a.stripline
    MEDIUM["tee_height"] = a.tee_height if a.stripline else 1.0
    pieces, stubs, wp = layout(a.dxf, a.scale, a.line_y / a.scale, a.port_width)
    if a.port_steps:
        ends, series = [], []
        for k, nxt in ((0, 1), (-1, -2)):
            joined = (pieces[k][0], pieces[k][1]) in {(s[0], s[1]) for s in stubs}
            w = pieces[nxt][2] if joined and len(pieces) > 1 else pieces[k][2]
            ends.append(step_capacitance(a.er, a.h, a.t, wp, w))
            plain = not joined and abs(w / wp - 1) > 0.01
            series.append(strip_step.oliner_inductance(a.h, wp, w) if plain else 0.0)
        if a.stripline:
            print("%.9e %.9e %.9e %.9e" % tuple(ends + series))
        else:
            print("%.9e %.9e" % tuple(ends))
        return 0
    chosen = [mode for mode in MODES if mode in a.modes.split(",")]
    unknown = set(a.modes.split(",")) - set(MODES)
    if unknown:
        ap.error("unknown reading: " + ", ".join(sorted(unknown)))
    results = {mode: three_db(a.er, a.h, a.t, pieces, stubs, wp, mode, a.fmax, a.steps)
               for mode in MODES if mode in chosen or mode == "ideal"}
    at = a.at or results["ideal"]
    for k, (x0, x1, w) in enumerate(pieces):
        for s in stubs:
            if (s[0], s[1]) != (x0, x1):
                continue
            wa = pieces[k - 1][2] if k > 0 else wp
            wb = pieces[k + 1][2] if k + 1 < len(pieces) else wp
            z = [arm(a.er, a.h, a.t, w_, at)[0] for w_ in (wa, wb, s[3])]
            da, db, d2, ta, tb, bt = tee(a.er, a.h, a.t, wa, wb, s[3], at)
            ys = open_stub_y(a.er, a.h, a.t, s[3], s[2] + s[4] - d2, at)
            inside = da <= s[3] / 2 and db <= s[3] / 2 and 0 <= d2 <= max(wa, wb) / 2
            print("junction at %.4f mm (%s the metal): arms %.4g / %.4g mm (%.1f / %.1f ohm), stub %.4g mm (%.1f ohm) %.4g mm long; "
                  "da %.4g db %.4g d2 %.4g mm, Ta %.5f Tb %.5f, Bt %.4g S against the stub's %.4g S at %.4g GHz"
                  % (x0 * 1e3, "shifts within" if inside else "shifts beyond", wa * 1e3, wb * 1e3, z[0], z[1], s[3] * 1e3, z[2], s[2] * 1e3, da * 1e3, db * 1e3,
                     d2 * 1e3, ta, tb, bt, ys.imag, at / 1e9))
    for mode in chosen:
        print("%s: 3 dB at %.5f GHz" % (mode, results[mode] / 1e9))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

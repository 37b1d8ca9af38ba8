#!/usr/bin/python3
"""Full wave of the stub low pass's junctions, one at a time, against the closed-form readings
of them; then the whole filter rebuilt from the junctions as the full wave has them.

    tools/openems_junction_check.py tee [--refine K] [--threads N] [--work DIR] [geometry options]
    tools/openems_junction_check.py end [--mid-length L] [...]
    tools/openems_junction_check.py filter TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y
                                    (END3 END6 "-": the ends keep the program's junctions)

tee     a line of --line-width with one open stub --stub-width wide and --stub-length long
        hanging off it, drawn as the stub low passes are (the line's metal across the stub a
        piece of its own, the stub below it), --arm of line each side; the feeds carry the
        line's own width, so no step enters, and the S-parameters are referred to each feed's
        own impedance (from its fields).
end     the ends of a shunt-first stub low pass: the 50 ohm feed (--port-width) runs into a
        piece of the end stub's width across the feed's width, the stub hangs from the feed's
        lower edge, the line of --line-width leaves the piece's far side; the same end mirrored
        closes a --mid-length line. Referred to 50 ohm. Run it at two mid lengths (3 and 6 mm)
        for `filter`.
filter  the whole low pass as the chain  E . line . M . line . E~  (E~ the end reversed): M the
        middle junction's block (stub edge to stub edge) from a tee run, E the end's block (the
        measuring plane to the line's start) solved from the two end runs (the same E on both
        lengths of line between, least squares at each frequency), the lines the closed form's
        of the drawn lengths; printed with the program's (held) junctions swapped in one at a
        time, so that each junction's share of the whole filter's 3-dB point shows.

The defaults are the 2 GHz Butterworth 5 stub low pass on 1.27 mm alumina (9.8, 5 um copper as
a sheet) at 1/4 Len Freq 4 GHz as the window delivers it: 92.68 um lines (114 ohm), a 2.571 mm
middle stub 7.001 mm long (33 ohm), 81.53 um end stubs 7.781 mm long (118 ohm), 1.226 mm feeds,
7.500 mm lines between the junctions' metal.

The full wave is tools/openems_layout_check.py's, on its mesh rules (validated on plain lines
there). Printed for tee and end: the S21 notch (where the stub's input admittance at the node is
infinite: the stub's electrical length from the node, i.e. the junction's plane on the stub,
Hammerstad's d2) of the full wave and of each reading of tools/stub_layout_cascade.py on the same
drawing (ideal, held: the program's, planes, tee: see there), and the d2 that puts the planes
reading's notch on the full wave's. For tee also the junction as a T of a shunt admittance Y at
the node and a series reactance in each arm, read off the full wave's chain matrix with the
arms' lines taken off up to the stub's centre line (A = 1 + Z1 Y, C = Y): Y beside the
readings' (each the stub's input admittance from its plane), and where the arms' lines end
(Z1 = -j Z0 beta d: d short of the stub's centre line) beside Hammerstad's da. The chain
matrices are taken with the narrow line's closed-form impedance (--self: the feed's impedance
read from the full wave's fields instead; the two bound what the full wave's narrow line, some
3 % low in impedance on this mesh, leaves uncertain).

Run times here (openEMS 0.0.35, 3 threads, two runs at a time on a shared machine): tee 98 s at
refine 1 (72x74x36), 333 s at refine 1.5 (124x102x49); end 736 s (mid 3 mm, 83x80x36) and 407 s
(6 mm, 87x80x36) at refine 1 (its 41 um half-pieces set a time step of 1.8e-14 s), 1354 s and
956 s at refine 1.5 (131x111x49, 137x111x49); filter a minute.

Figures (the defaults):

  tee, notch: full wave 4.5312 / 4.5368 GHz (refine 1 / 1.5); ideal 3.6749, held (the program)
  3.6970, planes and tee 4.7165: the stub's plane 1.459 / 1.466 mm short of the line's centre,
  Hammerstad's 1.712, the program's 0.046 (its stub from the line's centre).
  tee as a T at 2 GHz (refine 1.5): node Y 26.49 mS (held 31.40, planes 20.57, whole T 22.28,
  ideal 33.83); at 0.5 and 1 GHz 6.08 and 12.35 mS (held 5.90, 12.36): the static charge the
  held planes', the resonance nearly Hammerstad's; the lines end 0.548 mm short of the stub's
  centre line (0.52 to 0.61 from 0.5 to 3 GHz) where Hammerstad and the program put 0.997.
  tee with a 50 ohm line (--line-width 1.2263e-3, the same stub; within the published fit's
  impedance ratio, 1.5): notch 4.1182 GHz, Hammerstad's 4.1494 (+0.8 %), held 3.6970 (-10 %);
  node Y at 1 / 2 / 3 GHz 12.11 / 27.25 / 57.95 mS, the whole T 10.67 / 25.50 / 57.88, held
  12.33 / 31.59 / 92.98; the lines end 0.27 to 0.35 mm short of the stub's centre line,
  Hammerstad's 0.39 to 0.45. The same pattern as on the narrow line, milder: Hammerstad's plane
  sets the stub's resonance, but the junction keeps more static charge than his susceptance.
  tee of the FR4 stub low pass (--er 4.4 --h 1.6e-3 --t 0, a sheet: --line-width 92.5e-6
  --stub-width 13.6941e-3 --stub-length 12.7216e-3; 177 s, 81x71x34): notch 2.7874 GHz, held
  2.7913 (+0.14 %), Hammerstad's planes 5.8934 and whole T 4.7598 (d2 8.09 mm, far past the
  metal); node Y at 1 GHz 28.47 mS, held 32.07, whole T 15.50; the lines end 4.9 to 5.0 mm short
  of the stub's centre line (run 1.85 mm into its 13.69 mm), the program's 6.9 to 7.4 (none).
  In that filter (as a sheet, ends held; filter --er 4.4 --h 1.6e-3 --t 0 --line-width 92.5e-6
  --stub-width 13.6941e-3 --port-width 3.01686e-3, the FR4 DXF): held 0.9447 GHz, the middle
  junction as the full wave has it 0.9493 / 0.9283 (+0.5 / -1.7 %), the whole T 1.3919; the
  full wave's 92.5 um sheet reads 165.0 ohm where the closed form has 173.9.
  end, notch: full wave 3.8402 / 3.8479 GHz (mid 3 mm, refine 1 / 1.5), held 3.8930, planes and
  tee 3.9082: the end stub's plane 0.50 / 0.52 mm short of the line's centre, Hammerstad's
  0.645, the program's 0.613.
  filter (stub_alumina of openems_layout_check.py, the window's 1.9956 GHz drawing as its
  held cascade reads it; every run at refine 1.5; closed-form lines / --self):
    the program's junctions                          1.9956 GHz
    the middle junction as the full wave has it      2.0989 / 2.0791
    the ends as the full wave has them               1.9752 / 1.9704
    every junction as the full wave has it           2.0785 / 2.0515
    the same, the lines at the full wave's 111.6 ohm        / 2.0785
    the middle junction as Hammerstad's whole T      2.2661
  against the full wave of the whole DXF, 2.0875 / 2.0776 GHz at refine 1 / 1.5: the junctions
  drawn alone account for the whole filter's miss (+4.2 % rebuilt, +4.1 % run whole), nearly
  all of it the middle junction's; the full wave's narrow line (some 3 % low in impedance on
  this mesh) takes up to 1.3 % of it (the spread of the two readings).
"""
import argparse
import math
import os
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as mcf  # noqa: E402
import openems_layout_check as fw  # noqa: E402
import stub_layout_cascade as slc  # noqa: E402
from stepped_layout_cascade import first_3db_point  # noqa: E402

ER, H, T = 9.8, 1.27e-3, 5e-6
C0 = 299792458.0
MEAS = 4 * H  # the feeds' measuring planes lie this far outside the layout (openems_layout_check)


def write_dxf(path, polys):
    import ezdxf
    doc = ezdxf.new()
    msp = doc.modelspace()
    for poly in polys:
        msp.add_polyline2d(poly, close=True)
    doc.saveas(path)


def tee_polys(a):
    wl, ws, ls, arm = a.line_width, a.stub_width, a.stub_length, a.arm
    yt, yb = wl / 2, -wl / 2
    return [
        [(0, yb), (0, yt), (arm, yt), (arm, yb)],
        [(arm, yb), (arm, yt), (arm + ws, yt), (arm + ws, yb)],
        [(arm, yb - ls), (arm, yb), (arm + ws, yb), (arm + ws, yb - ls)],
        [(arm + ws, yb), (arm + ws, yt), (2 * arm + ws, yt), (2 * arm + ws, yb)],
    ]


def end_polys(a):
    """The program's end junction: the stub's column across the feed's width (its near half up to
    the feed's top, its far half to the line's top), the stub below the feed's edge."""
    wl, ws, ls, wp, mid = a.line_width, a.end_stub_width, a.end_stub_length, a.port_width, a.mid_length
    yp, yl = wp / 2, wl / 2

    def one(x0, sgn):
        x1, xm = x0 + sgn * ws, x0 + sgn * ws / 2
        return [
            [(x0, -yp - ls), (x0, -yp), (x1, -yp), (x1, -yp - ls)],
            [(x0, -yp), (x1, -yp), (x1, yl), (xm, yl), (xm, yp), (x0, yp)],
        ]

    x_line1 = ws + mid
    return one(0.0, 1) + [[(ws, -yl), (ws, yl), (x_line1, yl), (x_line1, -yl)]] + one(x_line1 + ws, -1)


def abcd_from_s(s11, s21, z):
    """The chain matrix of a symmetric reciprocal two-port from S11 (= S22) and S21 referred to z."""
    a = ((1 + s11) * (1 - s11) + s21 * s21) / (2 * s21)
    b = z * ((1 + s11) * (1 + s11) - s21 * s21) / (2 * s21)
    c = ((1 - s11) * (1 - s11) - s21 * s21) / (2 * s21) / z
    return np.array([[a, b], [c, a]])


def reversed_abcd(e):
    return np.array([[e[1, 1], e[0, 1]], [e[1, 0], e[0, 0]]])


def line(w, z, length, f):
    """A line of the strip w's dispersed permittivity and impedance z (None: the closed form's)."""
    z0, e = slc.arm(ER, H, T, w, f)
    return mcf.abcd_line(z if z else z0, 2 * math.pi * f * math.sqrt(e) / C0 * length)


def s21_of(a, z):
    return 2 / (a[0, 0] + a[0, 1] / z + a[1, 0] * z + a[1, 1])


def notch(f, s21):
    """The frequency of |S21|'s least value, a parabola through the dB of the three points
    about it."""
    db = 20 * np.log10(np.abs(s21))
    k = int(np.argmin(db))
    if k == 0 or k == len(f) - 1:
        return float(f[k])
    y0, y1, y2 = db[k - 1], db[k], db[k + 1]
    den = y0 - 2 * y1 + y2
    shift = 0.5 * (y0 - y2) / den if den != 0 else 0.0
    return float(f[k] + shift * (f[k + 1] - f[k]))


def with_tee(override, fn):
    saved = slc.tee
    slc.tee = override
    try:
        return fn()
    finally:
        slc.tee = saved


def run_case(a):
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_junction_"))
    os.makedirs(work, exist_ok=True)
    name = "%s_r%g%s%s" % (a.case, a.refine, "_edges" if a.on_edges else "",
                           "_mid%g" % (a.mid_length * 1e3) if a.case == "end" else "")
    dxf = os.path.join(work, name + ".dxf")
    write_dxf(dxf, tee_polys(a) if a.case == "tee" else end_polys(a))
    wp = a.line_width if a.case == "tee" else a.port_width
    if a.load:
        d = np.load(a.load)
        f, s11, s21, z_feed = d["f"], d["s11"], d["s21"], float(d["z_feed"])
    else:
        row = {"name": name, "dxf": dxf, "scale": "1", "er": str(ER), "h": str(H), "t": str(T),
               "widrg": str(wp), "class": "Through", "f1": str(a.fmax / 2), "line_y": "0"}
        f, s11, s21, seconds, cells, extra = fw.simulate(row, False, work, a.refine, a.threads, 3, False,
                                                         not a.on_edges, None if a.case == "tee" else 50)
        z_feed = float(np.median(extra["z_feed"]))
        np.savez(os.path.join(work, name + ".npz"), f=f, s11=s11, s21=s21, z_feed=z_feed, seconds=seconds)
        print("%s: mesh %dx%dx%d, metal moved %.1f um, feed impedance %.1f ohm from its fields (closed form %.1f), "
              "%.0f s, %d threads; saved %s" % (name, cells[0], cells[1], cells[2], 1e6 * extra["moved"], z_feed,
                                                mcf.line(ER, H, T, wp)[0], seconds, a.threads,
                                                os.path.join(work, name + ".npz")), flush=True)
    z_term = (z_feed if a.self else mcf.line(ER, H, T, wp)[0]) if a.case == "tee" else 50.0
    pieces, stubs, _ = slc.layout(dxf, 1.0, 0.0, wp)
    steps = a.case == "end"
    f_fw = notch(f, s21)
    print("full wave: notch at %.4f GHz, |S21| there %.1f dB" % (f_fw / 1e9, 20 * np.log10(np.min(np.abs(s21)))))
    for mode in slc.MODES:
        s = np.array([s21_of(slc.chain(ER, H, T, pieces, stubs, wp, x, mode, steps), z_term) for x in f])
        print("%-6s: notch at %.4f GHz (%+.2f %% from the full wave)" % (mode, notch(f, s) / 1e9,
                                                                         100 * (notch(f, s) / f_fw - 1)))
    # The stub's plane that puts the planes reading's notch on the full wave's.
    fine = np.linspace(0.7 * f_fw, 1.3 * f_fw, 1201)
    original = slc.tee

    def planes_notch(d2):
        def tee(er, h, t, wa, wb, w2, x):
            da, db, _, ta, tb, bt = original(er, h, t, wa, wb, w2, x)
            return da, db, d2, ta, tb, bt
        return with_tee(tee, lambda: notch(fine, np.array(
            [s21_of(slc.chain(ER, H, T, pieces, stubs, wp, x, "planes", steps), z_term) for x in fine])))
    lo, hi = -3 * H, 3 * H
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if planes_notch(mid) < f_fw else (lo, mid)
    s0 = stubs[0]
    k = [i for i, p in enumerate(pieces) if (p[0], p[1]) == (s0[0], s0[1])][0]
    wa = pieces[k - 1][2] if k > 0 else wp
    wb = pieces[k + 1][2] if k + 1 < len(pieces) else wp
    d2_h = original(ER, H, T, wa, wb, s0[3], f_fw)[2]
    wline = max(wa, wb)
    print("stub's plane from the notch: d2 = %.4f mm (%.3f h) short of the line's centre; Hammerstad %.4f mm; "
          "held (the program) %.4f mm" % (1e3 * (lo + hi) / 2, (lo + hi) / 2 / H, 1e3 * d2_h,
                                          1e3 * (wline / 2 - min(max(wline / 2 - d2_h, 0.0), wline / 2))))
    if a.case != "tee":
        return 0
    # The junction as a T: the arms' lines (the feed's stretch, the arm, half the stub) taken off
    # the chain matrix, the full wave's and each reading's alike.
    ws, wl = s0[3], a.line_width
    z_line = z_term

    def as_tee(chain_matrix, x):
        off = np.linalg.inv(line(wl, z_line, MEAS + a.arm + ws / 2, x))
        core = off @ chain_matrix @ off
        y = core[1, 0]
        beta = 2 * math.pi * x * math.sqrt(slc.arm(ER, H, T, wl, x)[1]) / C0
        return y, -((core[0, 0] - 1) / y).imag / (z_line * beta)
    print("junction as a T (arms' lines to the stub's centre line taken off, line of %.1f ohm): node Y, "
          "and how far short of the stub's centre line the arms' lines end:" % z_line)
    for x in (0.5e9, 1e9, 1.5e9, 2e9, 2.5e9, 3e9):
        i = int(np.argmin(np.abs(f - x)))
        x = float(f[i])
        y, d = as_tee(abcd_from_s(s11[i], s21[i], z_line), x)
        readings = []
        for mode in ("ideal", "held", "planes", "tee"):
            feed = line(wl, z_line, MEAS, x)
            yr, dr = as_tee(feed @ slc.chain(ER, H, T, pieces, stubs, wp, x, mode, False) @ feed, x)
            readings.append("%s %.2f mS, %.3f mm" % (mode, 1e3 * yr.imag, 1e3 * dr))
        print("  %.2f GHz: full wave %.2f mS, %.3f mm; %s" % (x / 1e9, 1e3 * y.imag, 1e3 * d, "; ".join(readings)))
    return 0


def solve_end(n1, n2, l1, l2, f, e0, z_line):
    """The end's block E with E line(l1) E~ = n1 and E line(l2) E~ = n2, least squares from e0."""
    from scipy.optimize import least_squares
    lines = (line(Arg.line_width, z_line, l1, f), line(Arg.line_width, z_line, l2, f))

    def e_of(v):
        p, q, r = v[0] + 1j * v[1], v[2] + 1j * v[3], v[4] + 1j * v[5]
        return np.array([[p, q], [r, (1 + q * r) / p]])

    def miss(v):
        e = e_of(v)
        out = []
        for n, ln in zip((n1, n2), lines):
            m = e @ ln @ reversed_abcd(e)
            out += [m[0, 0] - n[0, 0], (m[0, 1] - n[0, 1]) / 50, (m[1, 0] - n[1, 0]) * 50]
        out = np.array(out)
        return np.concatenate([out.real, out.imag])
    v0 = [e0[0, 0].real, e0[0, 0].imag, e0[0, 1].real, e0[0, 1].imag, e0[1, 0].real, e0[1, 0].imag]
    sol = least_squares(miss, v0, xtol=1e-14, ftol=1e-14)
    return e_of(sol.x), float(np.max(np.abs(sol.fun)))


class Arg:
    line_width = 92.68e-6


def run_filter(a):
    Arg.line_width = a.line_width
    dt = np.load(a.tee_npz)
    ends_run = a.end3_npz != "-"
    d3, d6 = (np.load(p) for p in (a.end3_npz, a.end6_npz)) if ends_run else (None, None)
    f = dt["f"]
    wl, wp = a.line_width, a.port_width
    z_line = float(dt["z_feed"]) if a.self else mcf.line(ER, H, T, wl)[0]
    fp, fs, _ = slc.layout(a.filter_dxf, 1.0, a.line_y, wp)
    # The drawing: end junction, line, middle junction, line, end junction.
    if len(fp) != 5 or len(fs) != 3:
        raise SystemExit("filter: a shunt-first stub low pass of three stubs is expected")
    l_line = fp[1][1] - fp[1][0]
    # The program's end block (measuring plane to the line's start) and middle block (stub edge
    # to stub edge), out of its chains of the drawing's first pieces: a chain that ends on a line
    # steps back onto the feed's width there, and a junction takes its far arm from the next piece.
    def head(x, n, mode):
        back = slc.shunt_step(ER, H, T, wl, wp, x, plain=True)
        return slc.chain(ER, H, T, fp[:n], fs, wp, x, mode, True) @ np.linalg.inv(back) \
            @ np.linalg.inv(line(wl, None, l_line, x))

    def e_held(x, mode="held"):
        return line(wp, None, MEAS, x) @ head(x, 2, mode)

    def m_held(x, mode="held"):
        return np.linalg.inv(head(x, 2, mode) @ line(wl, None, l_line, x)) @ head(x, 4, mode)
    blocks_m, blocks_e, worst = [], [], 0.0
    e0 = None
    for i, x in enumerate(f):
        off = np.linalg.inv(line(wl, z_line, MEAS + a.arm, x))
        blocks_m.append(off @ abcd_from_s(dt["s11"][i], dt["s21"][i], z_line) @ off)
        if not ends_run:  # no end runs ("-"): the ends keep the program's junctions
            continue
        n3 = abcd_from_s(d3["s11"][i], d3["s21"][i], 50.0)
        n6 = abcd_from_s(d6["s11"][i], d6["s21"][i], 50.0)
        e, r = solve_end(n3, n6, 3e-3, 6e-3, x, e_held(x) if e0 is None else e0, z_line)
        e0 = e
        blocks_e.append(e)
        if x < 3e9:
            worst = max(worst, r)
    blocks_m, blocks_e = np.array(blocks_m), np.array(blocks_e)
    if ends_run:
        print("end block solved from the two lengths: worst residual %.1e below 3 GHz (line of %.1f ohm)" % (worst, z_line))

    def at(blocks, x):
        return np.array([[np.interp(x, f, blocks[:, p, q].real) + 1j * np.interp(x, f, blocks[:, p, q].imag)
                          for q in range(2)] for p in range(2)])

    def s21_db(x, ends, middle, z):
        e = at(blocks_e, x) if ends is True else e_held(x, ends or "held")
        m = at(blocks_m, x) if middle is True else m_held(x, middle or "held")
        n = e @ line(wl, z, l_line, x) @ m @ line(wl, z, l_line, x) @ reversed_abcd(e)
        return 20 * math.log10(abs(s21_of(n, 50.0)))
    rows = [(False, False, None, "the program's junctions (held planes)"),
            (False, True, None, "the middle junction as the full wave has it")]
    if ends_run:
        rows += [(True, False, None, "the end junctions as the full wave has them"),
                 (True, True, None, "every junction as the full wave has it")]
    rows += [("tee", False, None, "the end junctions as Hammerstad's whole T"),
             (False, "tee", None, "the middle junction as Hammerstad's whole T")]
    if ends_run:
        rows += [(True, "tee", None, "the ends as the full wave has them, the middle as Hammerstad's T"),
                 (True, "planes", None, "the ends as the full wave has them, the middle as its planes")]
    if a.self and ends_run:  # the blocks were taken off lines of the feed's impedance from its fields
        rows.append((True, True, z_line, "the same, the lines at the full wave's %.1f ohm" % z_line))
    for ends, middle, z, label in rows:
        f3 = first_3db_point(lambda x: s21_db(x, ends, middle, z), 3.5e9, 1500)
        print("%-62s 3 dB at %.4f GHz" % (label, f3 / 1e9))
    return 0


def main(argv):
    global ER, H, T, MEAS
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("case", choices=("tee", "end", "filter"))
    ap.add_argument("files", nargs="*", help="filter: TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y")
    ap.add_argument("--er", type=float, default=ER)
    ap.add_argument("--h", type=float, default=H)
    ap.add_argument("--t", type=float, default=T, help="copper thickness (a sheet below h/100 in the full wave)")
    ap.add_argument("--line-width", type=float, default=92.68e-6)
    ap.add_argument("--stub-width", type=float, default=2.57145e-3)
    ap.add_argument("--stub-length", type=float, default=7.00122e-3)
    ap.add_argument("--end-stub-width", type=float, default=81.53e-6)
    ap.add_argument("--end-stub-length", type=float, default=7.78108e-3)
    ap.add_argument("--port-width", type=float, default=1.2263068e-3)
    ap.add_argument("--arm", type=float, default=2e-3, help="tee: the line's length each side of the stub")
    ap.add_argument("--mid-length", type=float, default=3e-3, help="end: the line between the two ends")
    ap.add_argument("--fmax", type=float, default=6e9)
    ap.add_argument("--refine", type=float, default=1.0)
    ap.add_argument("--threads", type=int, default=3)
    ap.add_argument("--on-edges", action="store_true")
    ap.add_argument("--self", action="store_true", help="take the narrow line at the feed's impedance from its fields")
    ap.add_argument("--work", default=None)
    ap.add_argument("--load", default=None, help="read a run's saved npz instead of running")
    a = ap.parse_args(argv)
    ER, H, T = a.er, a.h, a.t
    MEAS = 4 * H
    if a.case == "filter":
        if len(a.files) != 5:
            ap.error("filter takes TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y")
        a.tee_npz, a.end3_npz, a.end6_npz, a.filter_dxf = a.files[:4]
        a.line_y = float(a.files[4])
        return run_filter(a)
    return run_case(a)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

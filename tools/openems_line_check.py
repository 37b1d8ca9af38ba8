#!/usr/bin/python3
"""The full-wave layout check's set-up on the simplest geometry: a lone microstrip line.

    tools/openems_line_check.py [--er 4.4] [--h 1.6] [--t 0] [--w W1,W2] [--feed-z Z] [--lengths 10,25]
                                [--f 2.5e9] [--threads 3] [--across 3] [--refine K] [--on-edges]
                                [--stripline] [--wall K] [--copper-cells N]

Each strip (by default the 50 and the 100 ohm widths of Hammerstad-Jensen) is drawn as a DXF at
two lengths and run through tools/openems_layout_check.py's own simulation (its mesh, its metal
moved onto the mesh lines and its lines at the edges a third inside and two thirds outside, its
boundaries, excitation and microstrip ports), the ports on feeds of the strip's own width, so
the whole is one uniform line (with --feed-z, feeds of that impedance instead). The two runs'
chain matrices M1, M2 (from the full-wave S-parameters in 50 ohm) differ by the strip's extra
length dL alone, the ports' reference planes cancelling: tr(M2 M1^-1) / 2 = cos(beta dL), so the
effective permittivity follows from the phase without any port model. The line's impedance is
the input port's own, from the fields at its measuring plane (with --feed-z: from the longer
run's quarter-wave point between the feeds, which leans on ideal steps). Both are printed
against a quasi-static field solution of the same cross section (tools/quasi_static_field.py,
the copper's thickness included), its static permittivity carried to each frequency by
Kirschning-Jansen's dispersion, and Hammerstad-Jensen's line is printed beside it. The last line
holds the worst departure up to --f against 1 % (permittivity) and 2 % (impedance); the exit
status is 0 within them.

Figures (openEMS 0.0.35, 3 threads, refine 1; departures at 0.5 / 1.25 / 2.5 GHz):

| line | eeff | Z0 |
|---|---|---|
| FR4 4.4 / 1.6 mm, 50 ohm (3.062 mm), a sheet | +0.22 / -0.12 / -0.10 % | +0.64 / +0.68 / +1.28 % |
| FR4, 100 ohm (0.705 mm), a sheet | -0.29 / -0.57 / -0.83 % | -0.92 / -1.02 / -0.64 % |
| alumina 9.8 / 0.635 mm, 50 ohm (0.617 mm) | -0.44 / -0.36 / -0.41 % | -2.23 / -1.78 / -1.62 % |
| alumina 9.8 / 1.27 mm, 50 ohm (1.233 mm) | -0.47 / -0.40 / -0.27 % | -2.05 / -1.58 / -0.90 % |
| alumina 1.27 mm, 100 ohm (0.173 mm) | +0.27 / +0.35 / +0.49 % | -3.00 / -2.83 / -2.41 % |
| the same, refine 2 (13 minutes) | -0.11 / -0.21 / +0.01 % | -1.06 / -0.49 / -0.04 % |
| FR4, 100 ohm with 35 um copper (0.661 mm) | +1.31 / +1.93 / +1.39 % | +2.63 / +2.98 / +3.37 % |
| the same, --across 9 | +0.20 / +1.58 / +0.88 % | +2.70 / +3.15 / +3.54 % |

With --stripline the strip lies midway between two ground planes --h apart (give --w), and the
field solution is the stripline's (eeff = er, no dispersion).

Thick copper, as the layout check now draws it (boxes, in the feeds too, the port's current
probes round the whole strip, cells of the copper's thickness beside its edges: --wall 1; three
cells through it), 4 threads, refine 1; departures at 0.5 / 1.25 / 2.5 GHz against the field
solution with the copper:

| line | eeff | Z0 |
|---|---|---|
| FR4 4.4 / 1.6 mm, 35 um, 50 ohm (3.017 mm; field 49.99 ohm, HJ 50.00) | +0.54 / +0.33 / +0.41 % | +3.35 / +3.38 / +4.00 % |
| FR4, 35 um, 100 ohm (0.661 mm) | +1.48 / +1.31 / +0.99 % | +1.23 / +1.55 / +1.98 % |
| FR4, 35 um, 92.5 um (field 161.98 ohm, 2.746; as a sheet 173.9, 2.890) | +3.77 / +3.01 / +2.43 % | -0.57 / -0.07 / +0.17 % |
| the same, --wall 0.3 | +3.07 / +2.93 / +2.28 % | -1.36 / -0.17 / +0.05 % |
| the same, --copper-cells 6 | +2.30 / +2.13 / +1.47 % | -0.20 / +0.25 / +0.49 % |
| the same, --copper-cells 12 | +1.51 / +1.68 / +0.99 % | -0.12 / +0.28 / +0.53 % |
| the same, --across 6 | +1.89 / +2.11 / +1.41 % | -0.58 / +0.25 / +0.45 % |
| the same 92.5 um as a sheet | -0.04 / +0.43 / -0.25 % | -3.32 / -2.81 / -2.57 % |
| stripline RT/duroid 5880, b 3.2 mm, 17 um, 2.602 mm (field 50.00 ohm) | +0.51 / -0.03 / +0.13 % | +0.87 / +0.39 / +0.35 % |
| the same stripline, 118 um (field 161.86 ohm) | -1.80 / +0.53 / -0.28 % | -0.82 / -0.81 / -1.03 % |

The narrow thick line's excess over the field solution halves with each doubling of the cells
through the copper (at 1.25 GHz +3.0, +2.1, +1.7 % with 3, 6, 12), so it is the mesh's, and
its limit lies within about 1 % of the field solution (which lies 0.6 % above Hammerstad-Jensen
with the thickness correction here). With --f 1.5e9 (the step runs' mesh of
tools/openems_junction_check.py) the same line at three cells reads +4.0 / +3.6 / +2.6 % at 0.3 /
0.75 / 1.5 GHz.

Each FR4 line takes two runs of 2 to 3 minutes, the 92.5 um line at --copper-cells 6 two of 5,
at 12 two of 10 and 14 (3 threads);
a stripline line two of 2 to 3. The 50 ohm FR4 line's |S21| lies within 0.05 dB of 0 and its
|S11| at or below -37.5 dB in 50 ohm up to 2.5 GHz (so the line is within 2.7 % of 50 ohm),
where the port's own reading from its fields is 3.4 % high. The narrow thick microstrip is
2 to 3 % slow where its sheet and the narrow thick stripline are not: it is the copper's faces
at the air-dielectric interface, and the cells through the copper are what moves it (the cells
beside its walls do not). The stripline rows need the mirrored drive the layout check gives
them: with the packaged port's source between the strip and the lower plane alone, the 2.602
mm stripline read 58 ohm (+16 %) and +1.4 % in eeff, and rang on (the parallel-plate wave).

Before the copper's walls and the thick feeds, the feeds carrying the ports were sheets, so
with --t the impedance printed was the sheet feed's, read on a mesh with cells of a third of the
copper at the strip's plane (3 to 4 % above the same sheet's on the sheet's own mesh). The port's
reading of a sheet also moves by about 1.5 % between four and eight cells through the substrate.

Before the metal was moved onto the mesh and the edges' thirds were kept, the FR4 50 ohm line
(a 3.0 mm strip between 3.062 mm feeds, one of its edges 31 um off its merged line) came out at
+4.6 % in permittivity, and with the edges on lines the 100 ohm line at -7.7 % in impedance, the
alumina 0.635 mm line at -6.4 %. Each line takes two runs of 10 to 40 s (3 threads, on a loaded
machine); the default pair of widths a little over a minute for FR4, two for alumina.
"""
import argparse
import math
import os
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as cf  # noqa: E402
import openems_layout_check as fw  # noqa: E402


def write_strip(path, w, length):
    import ezdxf
    doc = ezdxf.new()
    doc.modelspace().add_lwpolyline([(0, -w / 2), (length, -w / 2), (length, w / 2), (0, w / 2)], close=True)
    doc.saveas(path)


def chain(s11, s21, s12, s22, z=50.0):
    """The chain (ABCD) matrices, one per frequency, of S-parameters in z."""
    d = 2 * s21
    a = ((1 + s11) * (1 - s22) + s12 * s21) / d
    b = z * ((1 + s11) * (1 + s22) - s12 * s21) / d
    c = ((1 - s11) * (1 - s22) - s12 * s21) / d / z
    dd = ((1 - s11) * (1 + s22) + s12 * s21) / d
    return np.moveaxis(np.array([[a, b], [c, dd]]), -1, 0)


def eeff_from_two(f, m1, m2, dl):
    """Effective permittivity of the length dl (m) by which run 2 is longer than run 1."""
    cos_bl = np.real(np.trace(m2 @ np.linalg.inv(m1), axis1=1, axis2=2)) / 2
    bl = np.arccos(np.clip(cos_bl, -1, 1))  # in (0, pi): dl is under half a wavelength
    return (bl * fw.C0 / (2 * np.pi * f * dl)) ** 2


def field_reference(er, h, t, w, stripline=False):
    """Static Z0 and effective permittivity of the strip from the quasi-static field solution
    (tools/quasi_static_field.py: the Laplace equation on a large box, three grids extrapolated);
    on stripline h is the ground planes' spacing and the strip lies midway."""
    import quasi_static_field as qs
    if stripline:
        z, ee, _, _ = qs.line(qs.Stack([((h - t) / 2, er)], [((h + t) / 2, er)], True, w, t))
    else:
        z, ee, _, _ = qs.line(qs.Stack([(h, er)], [], False, w, t))
    return z, ee


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--er", type=float, default=4.4)
    ap.add_argument("--h", type=float, default=1.6, help="substrate height (mm)")
    ap.add_argument("--t", type=float, default=0.0, help="copper thickness (mm); 0: a sheet")
    ap.add_argument("--w", default=None, help="strip widths (mm), comma separated (default: 50 and 100 ohm)")
    ap.add_argument("--feed-z", type=float, default=None,
                    help="feeds of this impedance (ohm) instead of the strip's own width")
    ap.add_argument("--lengths", default="10,25", help="the two strip lengths (mm)")
    ap.add_argument("--f", type=float, default=2.5e9, help="half the highest frequency (Hz)")
    ap.add_argument("--threads", type=int, default=3)
    ap.add_argument("--across", type=int, default=3)
    ap.add_argument("--refine", type=float, default=1.0)
    ap.add_argument("--on-edges", action="store_true", help="mesh lines on the strip's edges (no thirds)")
    ap.add_argument("--stripline", action="store_true",
                    help="a stripline: --h is the ground planes' spacing, the strip midway (give --w)")
    ap.add_argument("--copper-cells", type=int, default=None, help="thick copper: cells through it")
    ap.add_argument("--wall", type=float, default=1.0,
                    help="thick copper: cells beside its edges of at most this many thicknesses (1)")
    ap.add_argument("--work", default=None)
    a = ap.parse_args(argv)
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_line_"))
    os.makedirs(work, exist_ok=True)
    h, t = a.h * 1e-3, a.t * 1e-3
    if a.stripline and (not a.w or a.feed_z is not None):
        ap.error("--stripline takes the widths from --w, and no --feed-z")
    widths = ([float(x) * 1e-3 for x in a.w.split(",")] if a.w
              else [cf.width_for(a.er, h, t, 50.0), cf.width_for(a.er, h, t, 100.0)])
    lengths = [float(x) for x in a.lengths.split(",")]
    worst = 0.0
    for w in widths:
        wf = w if a.feed_z is None else cf.width_for(a.er, h, t, a.feed_z)
        zf = cf.line(a.er, h, t, wf)[0]
        runs = []
        for length in lengths:
            name = "line_%g_%g" % (w * 1e3, length)
            dxf = os.path.join(work, name + ".dxf")
            write_strip(dxf, w * 1e3, length)
            # The tool takes lengths in metres (the DXF in millimetres).
            row = {"name": name, "dxf": dxf, "scale": "1000", "er": str(a.er), "h": str(h), "t": str(t),
                   "widrg": str(wf), "class": "Through", "f1": str(a.f), "line_y": "0",
                   "physical": "1" if a.stripline else "2"}
            f, s11, s21, seconds, cells, extra = fw.simulate(row, False, work, a.refine, a.threads, a.across, thirds=not a.on_edges,
                                                              wall=a.wall, copper_cells=a.copper_cells)
            # The layout is symmetric and reciprocal: S22 = S11, S12 = S21.
            runs.append(chain(s11, s21, s21, s11))
            np.savez(os.path.join(work, name + ".npz"), f=f, s11=s11, s21=s21, z_feed=extra["z_feed"])
            print("%s: mesh %dx%dx%d, metal moved %.1f um at most, %.0f s, %d threads"
                  % (name, cells[0], cells[1], cells[2], 1e6 * extra["moved"], seconds, a.threads), flush=True)
        if a.stripline:
            import stripline_closed_forms as scf
            z_hj, ee_hj = scf.wheeler_z0(a.er, h, t, w), a.er
        else:
            z_hj, ee_hj = cf.line(a.er, h, t, w)
        z_fs, ee_fs = field_reference(a.er, h, t, w, a.stripline)
        ee = eeff_from_two(f, runs[0], runs[1], (lengths[1] - lengths[0]) * 1e-3)
        print("w %.4f mm: field solution Z0 %.2f ohm, static eeff %.4f; %s %.2f ohm, %.4f; "
              "feeds %.4f mm" % (w * 1e3, z_fs, ee_fs, "Wheeler" if a.stripline else "Hammerstad-Jensen", z_hj, ee_hj,
                                 wf * 1e3))
        for fq in (0.2, 0.5, 1.0, 1.5, 2.0):
            k = int(np.argmin(np.abs(f - fq * a.f)))
            # The field solution's static value carried to f by Kirschning-Jansen's dispersion.
            # A stripline's wave is TEM: no dispersion.
            eek = ee_fs if a.stripline else ee_fs * cf.eeff_dispersed(a.er, h, w, ee_hj, f[k]) / ee_hj
            line = "  %.3f GHz: full wave eeff %.4f, field solution %.4f (%+.2f %%)" % (
                f[k] / 1e9, ee[k], eek, 100 * (ee[k] / eek - 1))
            if fq <= 1.0:
                worst = max(worst, abs(ee[k] / eek - 1))
            if a.feed_z is None:
                z = float(extra["z_feed"][k])
                line += "; Z0 %.2f ohm (%+.2f %%)" % (z, 100 * (z / z_fs - 1))
                if fq <= 1.0:
                    worst = max(worst, abs(z / z_fs - 1) / 2)
            print(line, flush=True)
        if a.feed_z is not None and abs(z_hj - zf) > 5:
            # Least |S21| of the longer run: the strip a quarter wave long between the feeds.
            k = int(np.argmin(np.abs(s21[: len(f) // 2])))
            sq = abs(s21[k]) ** 2
            r = (2 - sq + 2 * math.sqrt(1 - sq)) / sq  # (Z/Zf)^2 from sq = (2 Zf Z / (Zf^2 + Z^2))^2
            print("  longer run's least |S21| %.2f dB at %.4f GHz: Z %.1f ohm between %.1f ohm feeds"
                  % (10 * math.log10(sq), f[k] / 1e9, zf * math.sqrt(r), zf), flush=True)
    print("worst departure up to %.2f GHz: %.2f %% of eeff (or half that of Z0): %s"
          % (a.f / 1e9, 100 * worst, "within 1 % / 2 %" if worst <= 0.01 else "outside 1 % / 2 %"))
    return 0 if worst <= 0.01 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

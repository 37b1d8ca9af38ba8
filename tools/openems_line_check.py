#!/usr/bin/python3
"""The full-wave layout check's set-up on the simplest geometry: a lone microstrip line.

    tools/openems_line_check.py [--er 4.4] [--h 1.6] [--t 0] [--w 3.0,0.093] [--lengths 10,25]
                                [--f 2.5e9] [--threads 3] [--across 3]

Each strip (w wide) is drawn as a DXF at two lengths and run through
tools/openems_layout_check.py's own simulation (its mesh, boundaries, excitation, and its 50 ohm
feeds and microstrip ports). The two runs' chain matrices M1, M2 (from the full-wave S-parameters
in 50 ohm) differ by the strip's extra length dL alone, the feeds' steps and the ports' reference
planes cancelling: tr(M2 M1^-1) / 2 = cos(beta dL), so the effective permittivity follows from
the phase without any step or port model. The strip's impedance follows from the longer run's
quarter-wave point (the least |S21|, (2 Zf Z / (Zf^2 + Z^2))^2 between feeds of Zf), which does
lean on ideal steps. Both are printed against Hammerstad-Jensen's line with Kirschning-Jansen's
dispersion (tools/microstrip_closed_forms.py, written from the published formulas).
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


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--er", type=float, default=4.4)
    ap.add_argument("--h", type=float, default=1.6, help="substrate height (mm)")
    ap.add_argument("--t", type=float, default=0.0, help="copper thickness (mm); 0: a sheet")
    ap.add_argument("--w", default="3.0,0.093", help="strip widths (mm), comma separated")
    ap.add_argument("--lengths", default="10,25", help="the two strip lengths (mm)")
    ap.add_argument("--f", type=float, default=2.5e9, help="half the highest frequency (Hz)")
    ap.add_argument("--threads", type=int, default=3)
    ap.add_argument("--across", type=int, default=3)
    ap.add_argument("--work", default=None)
    a = ap.parse_args(argv)
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_line_"))
    os.makedirs(work, exist_ok=True)
    h, t = a.h * 1e-3, a.t * 1e-3
    wf = cf.width_for(a.er, h, t, 50.0)
    zf = cf.line(a.er, h, t, wf)[0]
    lengths = [float(x) for x in a.lengths.split(",")]
    for w in (float(x) for x in a.w.split(",")):
        runs = []
        for length in lengths:
            name = "line_%g_%g" % (w, length)
            dxf = os.path.join(work, name + ".dxf")
            write_strip(dxf, w, length)
            # The tool takes lengths in metres (the DXF in millimetres).
            row = {"name": name, "dxf": dxf, "scale": "1000", "er": str(a.er), "h": str(h), "t": str(t),
                   "widrg": str(wf), "class": "Through", "f1": str(a.f), "line_y": "0"}
            f, s11, s21, seconds, cells = fw.simulate(row, False, work, 1.0, a.threads, a.across)
            # The layout is symmetric and reciprocal: S22 = S11, S12 = S21.
            runs.append(chain(s11, s21, s21, s11))
            np.savez(os.path.join(work, name + ".npz"), f=f, s11=s11, s21=s21)
            print("%s: mesh %dx%dx%d, %.0f s" % (name, cells[0], cells[1], cells[2], seconds), flush=True)
        z0, ee0 = cf.line(a.er, h, t, w * 1e-3)
        ee = eeff_from_two(f, runs[0], runs[1], (lengths[1] - lengths[0]) * 1e-3)
        s21_long = s21
        print("w %g mm: closed form Z0 %.2f ohm, static eeff %.4f; feeds %.3f mm, %.2f ohm"
              % (w, z0, ee0, wf * 1e3, zf))
        for fq in (0.2, 0.5, 1.0, 1.5, 2.0):
            k = int(np.argmin(np.abs(f - fq * a.f)))
            eek = cf.eeff_dispersed(a.er, h, w * 1e-3, ee0, f[k])
            print("  %.3f GHz: full wave eeff %.4f, closed form %.4f (%+.2f %%)"
                  % (f[k] / 1e9, ee[k], eek, 100 * (ee[k] / eek - 1)))
        if abs(z0 - zf) > 5:
            # Least |S21| of the longer run: the strip a quarter wave long between the feeds.
            k = int(np.argmin(np.abs(s21_long[: len(f) // 2])))
            s = abs(s21_long[k]) ** 2
            r = (2 - s + 2 * math.sqrt(1 - s)) / s  # (Z/Zf)^2 from s = (2 Zf Z / (Zf^2 + Z^2))^2
            print("  longer run's least |S21| %.2f dB at %.4f GHz: Z %.1f ohm between %.1f ohm feeds"
                  % (10 * math.log10(s), f[k] / 1e9, zf * math.sqrt(r), zf), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Writes tests/circuit/lines/coupled_line_table.inc: coupled-line modes and syntheses from the
independent coding of the published formulas in tools/coupled_line_formulas.py (Python standard
library only), for the tests of src/circuit/lines/coupled_models.cpp.

  --write FILE   writes the table, --check FILE exits 1 when FILE differs, else prints it.

Rows of `coupled_mode_rows`: {kind, w, s, h, t, er, f, Ze, Zo, ee, eo} (kind 2 microstrip with
h the substrate height, kind 1 stripline with h the plane spacing; f in hertz, 0 static).
Rows of `coupled_synthesis_rows`: {kind, h, t, er, f, Ze, Zo, w, s}: the width and gap found by
bisection on the Python formulas (an independent solver) for the given mode impedances.
"""
import math
import sys

import coupled_line_formulas as cf
from generated_table import emit


def modes(kind, w, s, h, t, er, f):
    if kind == 2:
        return cf.coupled_microstrip(w, s, h, t, er, f)
    ze, zo = cf.coupled_stripline(w, s, h, t, er)
    return ze, zo, er, er


def synthesise(kind, h, t, er, f, ze, zo):
    """(w, s) with the mode impedances ze, zo: an outer bisection on ln(s/h) of the coupling
    ratio, an inner bisection on ln(w/h) of the geometric-mean impedance (both monotone)."""
    def width_for(s):
        lo, hi = math.log(0.01), math.log(50.0)
        target = math.sqrt(ze * zo)
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            e, o, _, _ = modes(kind, h * math.exp(mid), s, h, t, er, f)
            if math.sqrt(e * o) > target:
                lo = mid
            else:
                hi = mid
        return h * math.exp(0.5 * (lo + hi))

    lo, hi = math.log(0.002), math.log(20.0)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        s = h * math.exp(mid)
        w = width_for(s)
        e, o, _, _ = modes(kind, w, s, h, t, er, f)
        if e / o > ze / zo:      # too tightly coupled: widen the gap
            lo = mid
        else:
            hi = mid
    s = h * math.exp(0.5 * (lo + hi))
    return width_for(s), s


def fmt(x):
    return f"{x:.17g}L"


def main(argv):
    rows = []
    h = 0.635e-3
    for er in (2.2, 4.4, 9.8):
        for u in (0.2, 0.5, 1.0, 2.0, 5.0):
            for g in (0.05, 0.2, 0.5, 1.0, 3.0):
                for t in (0.0, 17.5e-6):
                    for f in (0.0, 10e9):
                        rows.append((2, u * h, g * h, h, t, er, f))
    b = 3.0e-3
    for er in (2.2, 10.0):
        for u in (0.1, 0.3, 1.0):
            for g in (0.02, 0.1, 0.5):
                for t in (0.0, 35e-6):
                    rows.append((1, u * b, g * b, b, t, er, 0.0))
    out = ["// Written by tools/gen_coupled_line_table.py from tools/coupled_line_formulas.py;",
           "// do not edit.",
           "// {kind, w, s, h, t, er, f, Ze, Zo, ee, eo}",
           "const coupled_mode_row coupled_mode_rows[] = {"]
    for r in rows:
        ze, zo, ee, eo = modes(*r)
        vals = list(r[1:]) + [ze, zo, ee, eo]
        out.append("    {" + str(r[0]) + ", " + ", ".join(fmt(v) for v in vals) + "},")
    out.append("};")
    synth = []
    for er, t, f, ze, zo in ((9.8, 0.0, 0.0, 75.0, 38.0), (9.8, 17.5e-6, 2e9, 57.0, 45.0),
                             (2.2, 0.0, 0.0, 100.0, 35.0), (4.4, 35e-6, 5e9, 52.0, 48.0),
                             (9.8, 0.0, 0.0, 90.0, 32.0)):
        synth.append((2, h, t, er, f, ze, zo))
    for er, t, ze, zo in ((2.2, 0.0, 75.0, 38.0), (2.2, 35e-6, 57.0, 45.0), (10.0, 0.0, 40.0, 25.0)):
        synth.append((1, b, t, er, 0.0, ze, zo))
    out.append("// {kind, h, t, er, f, Ze, Zo, w, s}")
    out.append("const coupled_synthesis_row coupled_synthesis_rows[] = {")
    for r in synth:
        w, s = synthesise(*r)
        vals = list(r[1:]) + [w, s]
        out.append("    {" + str(r[0]) + ", " + ", ".join(fmt(v) for v in vals) + "},")
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

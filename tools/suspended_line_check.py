#!/usr/bin/python3
"""Outside checks of the suspended-substrate line model (a strip on a substrate of height h
floating on an air gap s above the ground plane), Python standard library only, coded afresh:

  The air limit (er = 1) is an air microstrip of height h + s, whose impedance is the
  zero-thickness closed form of E. Hammerstad and O. Jensen, "Accurate models for microstrip
  computer-aided design", IEEE MTT-S Digest 1980, pp. 407-409:
      Z01(u) = eta0/(2 pi) ln(f(u)/u + sqrt(1 + (2/u)^2)),
      f(u) = 6 + (2 pi - 6) exp(-(30.666/u)^0.7528),           u = W/(h + s),
  stated within 0.01 % for u <= 1 and 0.03 % for u <= 1000.

  The suspended microstrip curve fit of the effective permittivity (R. S. Tomar and P. Bhartia's
  and Pramanick and Bhartia's papers in IEEE Trans. MTT, a = air gap, b = substrate height):
      sqrt(eeff) = 1 / (1 + (a1 - b1 ln(W/b)) (1/sqrt(er) - 1)),
      a1 = (0.8621 - 0.1251 ln(a/b))^4,  b1 = (0.4986 - 0.1397 ln(a/b))^4,
      Z0 = Z01(W/(a + b)) / sqrt(eeff).
  Its coefficients are given here as recalled, not copied from the paper: against the
  finite-volume field solution (tools/quasi_static_field.py) they hold within 0.5 % only at
  a = b and er near 4.4 (1 to 15 % off elsewhere), so the fit is printed for comparison there
  and not written into a test table.

  tools/suspended_line_check.py                print the er = 1 reference table of the C++ test
  tools/suspended_line_check.py --write FILE   write it to FILE
  tools/suspended_line_check.py --check FILE   exit 1 when FILE differs from a fresh table
  tools/suspended_line_check.py --fit FILE     the fit at a = b against the field solution's
                                               table (tests/circuit/lines/layered_line_reference.inc)
"""
import math
import re
import sys

from generated_table import emit

ETA0 = 376.730313461

GAPS = [0.25, 0.5, 1.0, 2.0, 3.0]           # s/h
WIDTHS = [0.1, 0.2, 0.5, 1.0, 2.5, 5.0, 8.0]  # W/h


def z01(u):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    return ETA0 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))


def suspended_fit(er, w_b, a_b):
    a1 = (0.8621 - 0.1251 * math.log(a_b)) ** 4
    b1 = (0.4986 - 0.1397 * math.log(a_b)) ** 4
    sq = 1 / (1 + (a1 - b1 * math.log(w_b)) * (1 / math.sqrt(er) - 1))
    return z01(w_b / (1 + a_b)) / sq, sq * sq


def table():
    lines = ["// Written by tools/suspended_line_check.py; do not edit.",
             "// An air suspended strip (er = 1, zero thickness) is an air microstrip of height",
             "// h + s: Hammerstad and Jensen's Z01(W/(h + s)). {W/h, s/h, Z0}."]
    for s in GAPS:
        for u in WIDTHS:
            lines.append(f"{{{u!r}L, {s!r}L, {z01(u / (1 + s)):.12g}L}},")
    return "\n".join(lines) + "\n"


def fit_against_field(path):
    rows = []
    pattern = re.compile(r"\{4, ([\d.]+)L, ([\d.]+)L, ([\d.]+)L, 0.0L, 0.0L, ([\d.e+-]+)L, ([\d.e+-]+)L")
    with open(path) as f:
        for line in f:
            m = pattern.match(line)
            if m:
                rows.append([float(v) for v in m.groups()])
    print("er    W/b   a/b   field Z0  eeff      fit Z0   eeff     dZ0 %   deeff %")
    for er, u, s, z, e in rows:
        if s != 1.0:
            continue
        zf, ef = suspended_fit(er, u, s)
        print(f"{er:4}  {u:4}  {s:4}  {z:8.3f}  {e:.4f}  {zf:8.3f}  {ef:.4f}  {100 * (zf / z - 1):6.2f}  {100 * (ef / e - 1):6.2f}")


if __name__ == "__main__":
    if "--fit" in sys.argv:
        fit_against_field(sys.argv[sys.argv.index("--fit") + 1])
    else:
        sys.exit(emit(table(), sys.argv))

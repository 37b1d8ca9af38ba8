#!/usr/bin/env python3
"""Writes the reference table of the closed-form line models (Python standard library only),
coded afresh from the published formulas:

  Microstrip: E. Hammerstad and O. Jensen, "Accurate models for microstrip computer-aided
  design", IEEE MTT-S Int. Microwave Symp. Digest 1980, pp. 407-409: the zero-thickness
  impedance Z01(u) in air and effective permittivity eeff0(u, er), and the thickness
  correction by the width increments
      du1 = (t/pi) ln(1 + 4e / (t coth^2 sqrt(6.517 u))),
      dur = du1 (1 + sech sqrt(er - 1)) / 2,
      Z0 = Z01(u + dur) / sqrt(eeff0(u + dur)),
      eeff = eeff0(u + dur) (Z01(u + du1) / Z01(u + dur))^2     (u = W/h, t = t/h).
  Stripline, zero thickness: S. B. Cohn, "Characteristic impedance of the shielded-strip
  transmission line", IRE Trans. MTT-2, 1954: Z0 sqrt(er) = (eta0/4) K(k)/K(k'),
  k = sech(pi W / 2b), with K from the arithmetic-geometric mean.

  tools/gen_line_model_table.py                 print the table source to stdout
  tools/gen_line_model_table.py --write FILE    write it to FILE
  tools/gen_line_model_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import math
import sys

from generated_table import emit

ETA0 = 376.730313461

ERS = [1.0, 2.0, 2.2, 3.0, 4.4, 6.15, 9.8, 12.0]
US = [0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0]
TNS = [0.0, 1e-4, 1e-3, 0.005, 0.01, 0.02, 0.035, 0.05, 0.1]
WBS = [0.02, 0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 30.0]


def z01(u):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    return ETA0 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))


def eeff0(u, er):
    a = 1 + math.log((u ** 4 + (u / 52) ** 2) / (u ** 4 + 0.432)) / 49 \
        + math.log(1 + (u / 18.1) ** 3) / 18.7
    q = (er - 0.9) / (er + 3)
    b = 0.564 * math.copysign(abs(q) ** 0.053, q)
    return (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / u) ** (-a * b)


def microstrip(u, t, er):
    if t == 0:
        return z01(u) / math.sqrt(eeff0(u, er)), eeff0(u, er)
    coth = 1 / math.tanh(math.sqrt(6.517 * u))
    du1 = t / math.pi * math.log(1 + 4 * math.e / (t * coth * coth))
    dur = 0.5 * du1 * (1 + 1 / math.cosh(math.sqrt(er - 1)))
    ur, u1 = u + dur, u + du1
    return z01(ur) / math.sqrt(eeff0(ur, er)), eeff0(ur, er) * (z01(u1) / z01(ur)) ** 2


def agm(a, b):
    for _ in range(100):
        if abs(a - b) <= 1e-17 * a:
            break
        a, b = (a + b) / 2, math.sqrt(a * b)
    return a


def stripline(wb, er):
    x = math.pi * wb / 2
    # K(k)/K(k') = AGM(1, k)/AGM(1, k') with k = sech x, k' = tanh x.
    return ETA0 / 4 / math.sqrt(er) * agm(1.0, 1 / math.cosh(x)) / agm(1.0, math.tanh(x))


def lit(v):
    return f"{v:.17g}L"


def table():
    lines = ["// Written by tools/gen_line_model_table.py; do not edit.",
             "// Hammerstad-Jensen microstrip with thickness: {er, W/h, t/h, Z0, eeff}."]
    n = 0
    body = []
    for er in ERS:
        for u in US:
            for t in TNS:
                z, e = microstrip(u, t, er)
                body.append(f"{{{lit(er)}, {lit(u)}, {lit(t)}, {lit(z)}, {lit(e)}}},")
                n += 1
    lines.append(f"// {n} points.")
    lines.append("#ifdef MICROSTRIP_ROWS")
    lines += body
    lines.append("#endif")
    lines.append("// Cohn's exact zero-thickness stripline: {er, W/b, Z0}.")
    lines.append("#ifdef STRIPLINE_ROWS")
    for er in ERS:
        for wb in WBS:
            lines.append(f"{{{lit(er)}, {lit(wb)}, {lit(stripline(wb, er))}}},")
    lines.append("#endif")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.exit(emit(table(), sys.argv))

#!/usr/bin/env python3
"""Writes reference values of the complex tangent for the 80-bit complexl tan.

Every argument is a double, so it is exact both here and as a long double; tan is evaluated by
mpmath at 60 significant digits and written with 25, more than the 21 that an 80-bit long
double needs. The grid covers small and large imaginary parts (up to the overflow-safe limit),
both signs, and real parts next to the poles at pi/2 and 3pi/2 (the doubles nearest to them and
their neighbours).

  tools/gen_tan_reference_table.py                 print the table source to stdout
  tools/gen_tan_reference_table.py --write FILE    write it to FILE
  tools/gen_tan_reference_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import math
import sys

import mpmath as mp

from generated_table import emit

mp.mp.dps = 60

REALS = [1e-20, 1e-3, 0.25, 0.7853981633974483, 1.0, 1.5, math.pi / 2,
         math.nextafter(math.pi / 2, 0), math.nextafter(math.pi / 2, 4), 2.0, 3.0,
         3 * math.pi / 2, 10.0, 100.5, -0.6, -1.5707963]
IMAGS = [1e-30, 1e-8, 1e-3, 0.1, 0.5, 1.0, 2.5, 7.0, 15.0, 22.9, 23.5, 40.0, 800.0,
         -1e-8, -0.5, -3.0, -30.0]


def lit(v):
    """A long double literal with 25 significant digits."""
    if v == 0:
        return "0.0L"
    return mp.nstr(v, 25, strip_zeros=False, min_fixed=1, max_fixed=0).replace("e+", "e") + "L"


def table():
    rows = []
    for x in REALS:
        for y in IMAGS:
            t = mp.tan(mp.mpc(mp.mpf(x), mp.mpf(y)))
            rows.append("{%sL, %sL, %s, %s}," % (float.hex(x), float.hex(y), lit(t.real),
                                                 lit(t.imag)))
    head = ["// Written by tools/gen_tan_reference_table.py; do not edit.",
            "// tan(x + iy) by mpmath at 60 digits: {x, y, Re tan, Im tan}; x and y are doubles.",
            "// %d points." % len(rows)]
    return "\n".join(head + rows) + "\n"


if __name__ == "__main__":
    sys.exit(emit(table(), sys.argv))

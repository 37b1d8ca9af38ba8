#!/usr/bin/python3
"""Writes tests/circuit/lines/bessel_row_table.inc: J_0(x) .. J_12(x) at 30 significant digits
from mpmath's Bessel function (its hypergeometric series at 50 digits), for the test of the
spectral solutions' Bessel rows (src/circuit/lines/spectral_quadrature.cpp).

The arguments span both of bessel_row's branches: the backward recurrence below 25, from the
smallest arguments the strip solutions' first panels reach to the top of its range, and the
asymptotic series with the forward recurrence above.

  --write FILE   writes the table, --check FILE exits 1 when FILE differs, else prints it
  (run from tools/).
"""
import sys

import mpmath as mp

from generated_table import emit

mp.mp.dps = 50
ORDERS = 13
ARGUMENTS = ["1e-6", "0.0003", "0.02", "0.15", "0.5", "1", "1.9", "3.3", "5.25", "7.7",
             "10.6", "13.9", "17.4", "21.2", "24.95", "25.1", "31.7", "48.3"]


def table():
    lines = ["// Written by tools/gen_bessel_row_table.py (mpmath, 50 digits): x, J_0(x) .. J_12(x).",
             "// clang-format off",
             "const bessel_row_case bessel_row_cases[] = {"]
    for a in ARGUMENTS:
        x = mp.mpf(a)
        values = ", ".join(mp.nstr(mp.besselj(n, x), 30, min_fixed=0, max_fixed=0) + "L"
                           for n in range(ORDERS))
        lines.append(f"    {{{a}L, {{{values}}}}},")
    lines += ["};", "// clang-format on", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    # mpmath's digits do not depend on the machine: the table is held to 1e-25.
    sys.exit(emit(table(), sys.argv, rel=1e-25))

#!/usr/bin/env python3
"""Writes the accuracy table of the extended-precision root finder (tests/numeric).

Each case is a monic polynomial whose coefficients are exact 80-bit extended reals, with the
roots of exactly those coefficients: the finder's error is then measured against the polynomial
it is given, not against the polynomial the coefficients were rounded from (at order 25 the
rounding of the coefficients alone moves roots by 1e-8).

Families: Butterworth, Chebyshev I with 1 dB and 0.1 dB ripple (left-half-plane poles in closed
form, multiplied out at 60 digits) and the Bessel polynomials (exact integer coefficients, made
monic), orders 5 to 30. Every coefficient is rounded to the nearest extended real (64-bit
significand) and written as a hexadecimal literal; the roots of the rounded polynomial are found
with mpmath at 60 digits (Durand-Kerner, then Newton on the exact polynomial) and written with
25 significant digits. The error bound of each case (the last two numbers of its header) is
given on the command line of --write from a run of the finder, see the test.

  tools/gen_root_accuracy_table.py                 print the cases (coefficients and roots)
  tools/gen_root_accuracy_table.py --write FILE    write them to FILE
"""
import sys
from math import factorial

import mpmath as mp

mp.mp.dps = 60
FAMILIES = ("butterworth", "chebyshev_1db", "chebyshev_01db", "bessel")
ORDERS = (5, 8, 10, 12, 15, 18, 20, 22, 25, 28, 30)


def extended(x):
    """x rounded to the nearest real with a 64-bit significand (ties to even)."""
    if x == 0:
        return mp.mpf(0)
    m, e = mp.frexp(x)  # x = m 2^e, 0.5 <= |m| < 1
    scaled = m * mp.mpf(2) ** 64
    n = int(mp.nint(scaled))
    return mp.ldexp(mp.mpf(n), e - 64)


def hex_literal(x):
    if x == 0:
        return "0.0L"
    m, e = mp.frexp(x)
    n = int(m * mp.mpf(2) ** 64)
    sign = "-" if n < 0 else ""
    return "%s0x%Xp%dL" % (sign, abs(n), e - 64)


def closed_form_poles(family, n):
    if family == "butterworth":
        return [mp.expjpi(mp.mpf(2 * k + n - 1) / (2 * n)) for k in range(1, n + 1)]
    ripple = 1 if family == "chebyshev_1db" else mp.mpf("0.1")
    e = mp.sqrt(mp.power(10, ripple / 10) - 1)
    a = mp.asinh(1 / e) / n
    poles = []
    for k in range(1, n + 1):
        t = mp.pi * (2 * k - 1) / (2 * n)
        poles.append(mp.mpc(-mp.sinh(a) * mp.sin(t), 0 if 2 * k - 1 == n else mp.cosh(a) * mp.cos(t)))
    return poles


def coefficients(family, n):
    """Constant term first, leading 1, before rounding."""
    if family == "bessel":
        c = [mp.mpf(factorial(2 * n - k) // (2 ** (n - k) * factorial(k) * factorial(n - k)))
             for k in range(n + 1)]
        return [x / c[n] for x in c]
    c = [mp.mpc(1)]
    for z in closed_form_poles(family, n):
        d = [mp.mpc(0)] * (len(c) + 1)
        for i, x in enumerate(c):
            d[i + 1] += x
            d[i] -= z * x
        c = d
    return [x.real for x in c]


def roots_of(c):
    descending = list(reversed(c))
    n = len(c) - 1
    slope = [d * (n - i) for i, d in enumerate(descending[:-1])]
    found = mp.polyroots(descending, maxsteps=800, extraprec=600)
    out = []
    for z in found:
        for _ in range(3):
            z = z - mp.polyval(descending, z) / mp.polyval(slope, z)
        out.append(z)
    return out


def table():
    lines = ["// Written by tools/gen_root_accuracy_table.py; do not edit.",
             "// {family, order, {coefficients c0 .. cn}, {roots as re, im}}"]
    for f, family in enumerate(FAMILIES):
        for n in ORDERS:
            c = [extended(x) for x in coefficients(family, n)]
            r = roots_of(c)
            lines.append("{%d, %d," % (f, n))
            lines.append(" {" + ", ".join(hex_literal(x) for x in c) + "},")
            lines.append(" {" + ", ".join("%sL, %sL" % (mp.nstr(z.real, 25, min_fixed=1, max_fixed=0),
                                                         mp.nstr(z.imag, 25, min_fixed=1, max_fixed=0))
                                          for z in r) + "}},")
    return "\n".join(lines) + "\n"


def main():
    text = table()
    if len(sys.argv) == 3 and sys.argv[1] == "--write":
        with open(sys.argv[2], "w") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the reference roots of the normalised Bessel polynomials, orders 1 to 64.

The Bessel polynomial of order n, theta_n(s) = sum_k (2n - k)! / (2^(n-k) k! (n - k)!) s^k, is
scaled so that its constant and leading coefficients are 1: its roots are those of theta_n
divided by r = theta_n(0)^(1/n). The roots are found with mpmath at 60 significant digits
(exact integer coefficients, Durand-Kerner iteration of mpmath.polyroots, then each root
polished by Newton's method on the exact polynomial) and written with 25 significant digits,
more than the 21 that an 80-bit long double needs. Only the roots with a non-negative
imaginary part are written, in order of increasing imaginary part; the others are their
conjugates.

  tools/gen_bessel_roots_table.py                 print the table source to stdout
  tools/gen_bessel_roots_table.py --write FILE    write it to FILE
  tools/gen_bessel_roots_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import sys
from math import factorial

import mpmath as mp

mp.mp.dps = 60
MAX_ORDER = 64


def coefficients(n):
    """Exact integer coefficients of theta_n, constant term first."""
    return [factorial(2 * n - k) // (2 ** (n - k) * factorial(k) * factorial(n - k))
            for k in range(n + 1)]


def roots(n):
    c = coefficients(n)
    descending = [mp.mpf(x) for x in reversed(c)]
    found = mp.polyroots(descending, maxsteps=400, extraprec=300)
    polished = []
    for z in found:
        for _ in range(3):
            z = z - mp.polyval(descending, z) / mp.polyval(
                [d * (n - i) for i, d in enumerate(descending[:-1])], z)
        polished.append(z)
    r = mp.root(mp.mpf(c[0]), n)
    upper = [z / r for z in polished if mp.im(z) > -mp.mpf(10) ** -40]
    upper.sort(key=lambda z: mp.im(z))
    expected = (n + 1) // 2
    if len(upper) != expected:
        raise SystemExit(f"order {n}: {len(upper)} roots in the upper half plane")
    return upper


def fmt(x):
    if abs(x) < mp.mpf(10) ** -40:
        return "0.0L"
    return mp.nstr(x, 25, min_fixed=-1, max_fixed=1, strip_zeros=False) + "L"


def table():
    lines = [
        "// Written by tools/gen_bessel_roots_table.py; do not edit.",
        "// Roots of the Bessel polynomials scaled to unit constant and leading coefficients,",
        "// orders 1..64: {order, real part, imaginary part}, only those with imaginary part >= 0.",
        f"// {MAX_ORDER} orders.",
    ]
    for n in range(1, MAX_ORDER + 1):
        for z in roots(n):
            lines.append(f"{{{n}, {fmt(mp.re(z))}, {fmt(mp.im(z))}}},")
    return "\n".join(lines) + "\n"


def main(argv):
    text = table()
    if len(argv) == 3 and argv[1] == "--write":
        with open(argv[2], "w") as f:
            f.write(text)
    elif len(argv) == 3 and argv[1] == "--check":
        with open(argv[2]) as f:
            if f.read() != text:
                print(f"{argv[2]} differs from a fresh table", file=sys.stderr)
                return 1
    elif len(argv) == 1:
        sys.stdout.write(text)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

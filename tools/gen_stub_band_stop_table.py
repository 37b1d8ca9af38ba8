#!/usr/bin/env python3
"""Writes the reference table of three-stub band stops (Python standard library only): the
Kuroda transformation of a series-first low-pass prototype L1 C2 L3 between two redundant
unit elements of the port resistance R, every element under Richards' mapping
Omega = tan(theta) / tan(theta1) (stubs and lines a quarter wave at the stop band's centre,
the prototype's edge Omega = 1 at theta1):

  the series inductor g becomes a short-circuited series stub of impedance Zs = g / tan(theta1),
  the shunt capacitor g an open shunt stub of impedance tan(theta1) / g (both times R), and
  a unit element Zu followed by a series stub Zs is a shunt open stub Zu (Zu + Zs) / Zs
  followed by a unit element Zu + Zs (Kuroda's identity).

So the stubs are R (1 + Zs1) / Zs1, R tan(theta1) / g2, R (1 + Zs3) / Zs3 and the lines
R (1 + Zs1), R (1 + Zs3), with g from the closed forms of Butterworth and Chebyshev
prototypes (Matthaei, Young and Jones 4.05, with their 17.37 as 40 / ln 10). theta1 = pi / 2 (1 - w / 2) for the fractional
band w between the edges.

  tools/gen_stub_band_stop_table.py                 print the table source to stdout
  tools/gen_stub_band_stop_table.py --write FILE    write it to FILE
  tools/gen_stub_band_stop_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import math
import sys

from generated_table import emit

R = 50.0


def butterworth(n):
    return [2 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]


def chebyshev(n, ripple):
    beta = math.log(1 / math.tanh(ripple * math.log(10) / 40))
    gamma = math.sinh(beta / (2 * n))
    a = [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    b = [gamma ** 2 + math.sin(k * math.pi / n) ** 2 for k in range(1, n + 1)]
    g = [2 * a[0] / gamma]
    for k in range(2, n + 1):
        g.append(4 * a[k - 2] * a[k - 1] / (b[k - 2] * g[-1]))
    return g


def fmt(x):
    return f"{x:.17g}L"


def main(argv):
    out = ["// Written by tools/gen_stub_band_stop_table.py; do not edit.",
           "// {ripple (0 Butterworth), w, g1, g2, g3, stub1, stub2, stub3, line1, line2} (ohm, R = 50)",
           "const stub_band_stop_row stub_band_stop_rows[] = {"]
    for ripple in (0.0, 0.1, 0.5):
        for w in (0.1, 0.2, 0.4, 0.6):
            g = butterworth(3) if ripple == 0 else chebyshev(3, ripple)
            t1 = math.tan(math.pi / 2 * (1 - w / 2))
            zs1, zs3 = g[0] / t1, g[2] / t1
            stubs = [R * (1 + zs1) / zs1, R * t1 / g[1], R * (1 + zs3) / zs3]
            lines = [R * (1 + zs1), R * (1 + zs3)]
            vals = [ripple, w] + g + stubs + lines
            out.append("    {" + ", ".join(fmt(v) for v in vals) + "},")
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

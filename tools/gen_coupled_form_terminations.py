#!/usr/bin/python3
"""Writes tests/ui/circuit_windows/coupled_form_terminations_table.inc: the capacitively coupled
resonator band pass between a source Rs and a load Rl (Rs and Rl unequal or equal), built here
from the textbook formulas, run in ngspice, against scipy's band pass of the same design with the
flat loss of a prototype ladder between those terminations. No part of the program is used.

  --write FILE   writes the table, --check FILE exits 1 when FILE differs, else prints it.

Prototype between unequal terminations (the lossless ladder passes d.c. as a divider, so its
transducer gain there is K = 4 Rs Rl / (Rs + Rl)^2; |S21|^2 = K / (1 + x^2n) for Butterworth,
K / (1 + eps^2 T_n(x)^2) for Chebyshev of odd order). Element values (Takahasi's formulas, as in
Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching Networks, and Coupling
Structures", 1964, and Zverev's handbook): theta_k = (2k - 1) pi / 2n,
  Chebyshev: a = asinh(1 / eps) / n, b = asinh(sqrt(1 - K) / eps) / n, sa = sinh a, sb = sinh b;
  Butterworth: sa = 1, sb = (1 - K)^(1 / 2n);
  g_1 = 2 sin theta_1 / (sa - sb),
  g_k g_(k+1) = 4 sin(theta_k) sin(theta_(k+1)) / (sa^2 + sb^2 + s_k - 2 sa sb cos(k pi / n)),
  s_k = sin^2(k pi / n) for Chebyshev, 0 for Butterworth.
Source resistance 1 and g_1 a shunt capacitor; the load g_(n+1) is the resistance (odd n, a shunt
capacitor last) or conductance (even n) whose divider gives K; of the two such values the one
whose ladder gives the closed form is kept (checked here at x = 0.3, 0.7, 1 and 1.4 on the
prototype ladder, to 1e-9).

Band pass (the same book, section 8.11: shunt resonators coupled by admittance inverters, each
end resonator loaded directly by its termination): external Q at the source g_0 g_1 / w and at
the load g_n g_(n+1) / w, so the end susceptance slopes are b_1 = g_1 / (w Rs) and b_n =
g_n g_(n+1) / (w Rl); the inner ones sqrt(b_1 b_n); J_(k,k+1) = w sqrt(b_k b_(k+1) / (g_k g_(k+1))),
each J a series capacitor J / w0 whose negative shunt parts are taken out of the neighbouring
resonator capacitors. Centre 1 GHz.

Levels are |S21| in dB (4 Rs / Rl |V_load / V_source|^2; 0 dB = all the available power), at the
centre, both edges (w1 w2 = w0^2, w2 - w1 = w w0) and the images of 0.25, 0.5, 0.75 and 0.9.

Rows of `coupled_termination_rows`: {type (2 Butterworth, 3 Chebyshev I 0.1 dB), order, w, Rs,
Rl, designed centre dB, designed edge dB, textbook ladder's lower and upper edge dB, its largest
departure inside the band dB, designed dB at the images of 0.5 and of 0.9 (the same on both sides
of the centre)}.
"""
import math
import sys

import numpy as np
from scipy import signal

from coupled_resonator_spice import load_voltages
from generated_table import emit

F0 = 1e9
RIPPLE = 0.1


def flat_gain(rs, rl):
    return 4.0 * rs * rl / (rs + rl) ** 2


def closed_form(kind, n, K, x):
    """|S21|^2 of the prototype at x rad/s."""
    if kind == 2:
        return K / (1.0 + x ** (2 * n))
    eps2 = 10 ** (RIPPLE / 10) - 1
    t = np.cos(n * np.arccos(x)) if x <= 1 else np.cosh(n * np.arccosh(x))
    return K / (1.0 + eps2 * t * t)


def prototype_gain(g, load, x):
    """|S21|^2 of the ladder: source 1 ohm, g_1 shunt C, g_2 series L, ..., then the load
    resistance."""
    s = 1j * x
    # Work back from the load: the admittance seen looking into the rest of the ladder.
    n = len(g)
    A = np.array([[1, 0], [0, 1]], dtype=complex)
    for k, v in enumerate(g):
        A = A @ (np.array([[1, 0], [s * v, 1]]) if k % 2 == 0 else np.array([[1, s * v], [0, 1]]))
    # V_s = (A11 + A12 / R + R_s (A21 + A22 / R)) V_load, R_s = 1
    vs = A[0, 0] + A[0, 1] / load + A[1, 0] + A[1, 1] / load
    return 4.0 / load * abs(1.0 / vs) ** 2


def prototype(kind, n, K):
    theta = [(2 * k - 1) * math.pi / (2 * n) for k in range(1, n + 1)]
    if kind == 2:
        sa, sb = 1.0, (1.0 - K) ** (1.0 / (2 * n))
    else:
        eps = math.sqrt(10 ** (RIPPLE / 10) - 1)
        sa = math.sinh(math.asinh(1 / eps) / n)
        sb = math.sinh(math.asinh(math.sqrt(max(0.0, 1.0 - K)) / eps) / n)
    g = [2 * math.sin(theta[0]) / (sa - sb)]
    for k in range(1, n):
        ripple_term = 0.0 if kind == 2 else math.sin(k * math.pi / n) ** 2
        prod = 4 * math.sin(theta[k - 1]) * math.sin(theta[k]) / (
            sa * sa + sb * sb + ripple_term - 2 * sa * sb * math.cos(k * math.pi / n))
        g.append(prod / g[-1])
    # The load resistance of the divider with gain K: r or 1 / r.
    r = (2 - K + 2 * math.sqrt(1 - K)) / K if K < 1 else 1.0
    best = None
    for load in (r, 1 / r):
        err = max(abs(prototype_gain(g, load, x) - closed_form(kind, n, K, x)) for x in (0.3, 0.7, 1.0, 1.4))
        if best is None or err < best[0]:
            best = (err, load)
    if best[0] > 1e-9:
        raise SystemExit("prototype %d/%d K=%g misses the closed form by %g" % (kind, n, K, best[0]))
    load = best[1]
    # g_(n+1): the load resistance after a shunt capacitor, its conductance after a series inductor.
    return [1.0] + g + [load if n % 2 == 1 else 1.0 / load]


def ladder(g, w, rs, rl):
    """Shunt capacitances, shunt inductances and series coupling capacitances, in F and H."""
    n = len(g) - 2
    w0 = 2 * math.pi * F0
    slope = [0.0] * (n + 2)
    slope[1] = g[0] * g[1] / (w * rs)
    slope[n] = g[n] * g[n + 1] / (w * rl)
    for k in range(2, n):
        slope[k] = math.sqrt(slope[1] * slope[n])
    J = [w * math.sqrt(slope[k] * slope[k + 1] / (g[k] * g[k + 1])) for k in range(1, n)]
    shunt_c, shunt_l = [], []
    for k in range(1, n + 1):
        c = slope[k] - (J[k - 2] if k > 1 else 0.0) - (J[k - 1] if k < n else 0.0)
        if c <= 0:
            return None
        shunt_c.append(c / w0)
        shunt_l.append(1 / (slope[k] * w0))
    return shunt_c, shunt_l, [j / w0 for j in J]


def image(x, w, upper):
    """The band-pass frequency (over w0) of prototype frequency x."""
    s = (x * w + math.sqrt((x * w) ** 2 + 4)) / 2
    return s if upper else 1 / s


def design_db(kind, n, w, K, ratios):
    """scipy's band pass about 1 rad/s with the prototype's flat loss: |S21| in dB."""
    band = [image(1, w, False), image(1, w, True)]
    if kind == 2:
        zpk = signal.butter(n, band, "bandpass", analog=True, output="zpk")
    else:
        zpk = signal.cheby1(n, RIPPLE, band, "bandpass", analog=True, output="zpk")
    _, h = signal.freqs_zpk(*zpk, worN=ratios)
    return [10 * math.log10(K * abs(v) ** 2) for v in h]


def row(kind, n, w, rs, rl):
    K = flat_gain(rs, rl)
    g = prototype(kind, n, K)
    inside = [(x, u) for x in (0.25, 0.5, 0.75, 0.9) for u in (False, True)]
    ratios = [1.0, image(1, w, False), image(1, w, True)] + [image(x, w, u) for x, u in inside]
    want = design_db(kind, n, w, K, ratios)
    parts = ladder(g, w, rs, rl)
    if parts is None:
        return (kind, n, w, rs, rl, want[0], want[1], math.nan, math.nan, math.nan, want[5], want[9])
    volts = load_voltages(parts, rs, rl, [F0 * r for r in ratios], "coupled-terminations-")
    got = [10 * math.log10(4 * rs / rl * v * v) for v in volts]
    worst = max(abs(got[i] - want[i]) for i in [0] + list(range(3, len(ratios))))
    return (kind, n, w, rs, rl, want[0], want[1], got[1], got[2], worst, want[5], want[9])


PAIRS = ((50, 50), (50, 75), (50, 25), (75, 50), (50, 200))


def main(argv):
    rows = []
    for kind, orders in ((2, (3, 4, 5, 6, 7)), (3, (3, 5, 7))):
        for n in orders:
            for w in (0.01, 0.02, 0.05, 0.10, 0.20):
                for rs, rl in PAIRS:
                    rows.append(row(kind, n, w, rs, rl))
    out = ["// Generated by tools/gen_coupled_form_terminations.py; do not edit.",
           "// {type, order, width over centre, source ohm, load ohm, designed |S21| at the centre dB,",
           "//  designed |S21| at the band edges dB, the textbook coupled-resonator ladder's |S21| at the",
           "//  lower and upper edge dB, its largest departure from the design inside the band dB, designed",
           "//  |S21| at the images of 0.5 and of 0.9 dB}; not a number where the textbook ladder has a",
           "//  resonator capacitor below zero.",
           "struct coupled_termination_row {",
           "    int type, order;",
           "    double width, rs, rl, centre_db, designed_db, lower_db, upper_db, inside_db, half_db, ninety_db;",
           "};",
           "inline constexpr coupled_termination_row coupled_termination_rows[] = {"]
    for r in rows:
        text = "    {%d, %d, %.2f, %g, %g, %.9f, %.9f, %.9f, %.9f, %.9f, %.9f, %.9f}," % r
        out.append(text.replace("nan", "__builtin_nan(\"\")"))
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

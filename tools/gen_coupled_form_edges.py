#!/usr/bin/python3
"""Writes tests/ui/circuit_windows/coupled_form_edges_table.inc: where the capacitively coupled
resonator band pass of a textbook design puts the pass-band edges, from a ladder built here,
run in ngspice, against scipy's band pass of the same design. No part of the program is used.

  --write FILE   writes the table, --check FILE exits 1 when FILE differs, else prints it.

Prototype (Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching Networks, and
Coupling Structures", 1964, section 4.05): Butterworth g_k = 2 sin((2k - 1) pi / 2n); Chebyshev
of ripple Lr dB, beta = ln coth(Lr / (40 / ln 10)) (the book rounds 40 / ln 10 to 17.37), gamma = sinh(beta / 2n), a_k = sin((2k - 1) pi / 2n),
b_k = gamma^2 + sin^2(k pi / n), g_1 = 2 a_1 / gamma, g_k = 4 a_(k-1) a_k / (b_(k-1) g_(k-1)).
Odd orders only for the Chebyshev rows (equal terminations).

Ladder (same book, section 8.11, shunt resonators coupled by admittance inverters; the inverter
J made of a series capacitor J / w0 whose negative shunt parts -J / w0 are taken out of the
neighbouring resonator capacitors): fractional width w, resonator slope parameters
b_1 = g_1 / w, b_n = g_n / w, the inner ones sqrt(b_1 b_n); J_(k,k+1) = w sqrt(b_k b_(k+1) /
(g_k g_(k+1))); the end resonators loaded directly by R0 = 50 ohm (g_0 = g_(n+1) = 1).
Normalised to centre 1 rad/s and 1 ohm, then scaled to 1 GHz and 50 ohm.

The edges: w1 w2 = w0^2, w2 - w1 = w w0. ngspice gives the load voltage at w0, w1 and w2; the
ladder's level is fitted at the centre to scipy's (scipy.signal.butter / cheby1, analog,
'bandpass', evaluated by freqs_zpk), and each edge level is stated in dB against the design's peak.

The ladder the lumped window shows first for a ladder that starts with a series element is the
dual of this one with s -> 1/s (series resonators coupled by shunt capacitors): its response is
this one's mirrored about w0, so its lower and upper edge levels are these exchanged.

Rows of `coupled_form_edge_rows`: {type (2 Butterworth, 3 Chebyshev I), order, ripple dB, w,
lower edge dB, upper edge dB, designed edge dB, the largest departure inside the band (at the
images of 0.25, 0.5, 0.75, 0.9), dB}.
"""
import math
import sys

import numpy as np
from scipy import signal

from coupled_resonator_spice import load_voltages
from generated_table import emit

F0 = 1e9
R0 = 50.0


def butterworth(n):
    return [1.0] + [2.0 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)] + [1.0]


def chebyshev(n, ripple):
    beta = math.log(1.0 / math.tanh(ripple / (40.0 / math.log(10.0))))
    gamma = math.sinh(beta / (2 * n))
    a = [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    b = [gamma ** 2 + math.sin(k * math.pi / n) ** 2 for k in range(1, n + 1)]
    g = [1.0, 2 * a[0] / gamma]
    for k in range(2, n + 1):
        g.append(4 * a[k - 2] * a[k - 1] / (b[k - 2] * g[k - 1]))
    g.append(1.0 if n % 2 else 1.0 / math.tanh(beta / 4) ** 2)
    return g


def ladder(g, w):
    """Shunt capacitances, shunt inductances and series coupling capacitances, in F and H."""
    n = len(g) - 2
    slope = [0.0] * (n + 2)
    slope[1], slope[n] = g[1] / w, g[n] / w
    for k in range(2, n):
        slope[k] = math.sqrt(slope[1] * slope[n])
    J = [w * math.sqrt(slope[k] * slope[k + 1] / (g[k] * g[k + 1])) for k in range(1, n)]
    w0 = 2 * math.pi * F0
    shunt_c, shunt_l = [], []
    for k in range(1, n + 1):
        c = slope[k] - (J[k - 2] if k > 1 else 0.0) - (J[k - 1] if k < n else 0.0)
        shunt_c.append(c / (R0 * w0))
        shunt_l.append(R0 / (slope[k] * w0))
    return shunt_c, shunt_l, [j / (R0 * w0) for j in J]


def design(kind, n, ripple, w):
    """scipy's band pass about 1 rad/s (the ratios are what is compared), as zeros and poles."""
    band = [(math.sqrt(w * w + 4) - w) / 2, (math.sqrt(w * w + 4) + w) / 2]
    if kind == 2:
        return signal.butter(n, band, "bandpass", analog=True, output="zpk")
    return signal.cheby1(n, ripple, band, "bandpass", analog=True, output="zpk")


def image(x, w, upper):
    """The band-pass frequency (over w0) of prototype frequency x."""
    s = (x * w + math.sqrt((x * w) ** 2 + 4)) / 2
    return s if upper else 1 / s


def row(kind, n, ripple, w):
    g = butterworth(n) if kind == 2 else chebyshev(n, ripple)
    zpk = design(kind, n, ripple, w)
    inside = [(x, u) for x in (0.25, 0.5, 0.75, 0.9) for u in (False, True)]
    ratios = [1.0, image(1, w, False), image(1, w, True)] + [image(x, w, u) for x, u in inside]
    volts = load_voltages(ladder(g, w), R0, R0, [F0 * r for r in ratios], "coupled-edges-")
    _, h = signal.freqs_zpk(*zpk, worN=ratios)
    grid = np.linspace(0, 1, 20001)
    _, hp = signal.freqs_zpk(*zpk, worN=[image(x, w, True) for x in grid])
    peak = max(np.max(np.abs(hp)), abs(h[0]))
    level = volts[0] / (abs(h[0]) / peak)

    def db(v):
        return 20 * math.log10(v / level)

    lower, upper = db(volts[1]), db(volts[2])
    designed = 20 * math.log10(abs(h[1]) / peak)
    worst = max(abs(db(volts[3 + i]) - 20 * math.log10(abs(h[3 + i]) / peak)) for i in range(len(inside)))
    return (kind, n, ripple, w, lower, upper, designed, worst)


def main(argv):
    rows = []
    for kind, ripple, orders in ((2, 0.0, (3, 4, 5, 6, 7)), (3, 0.1, (3, 5, 7))):
        for n in orders:
            for w in (0.01, 0.02, 0.05, 0.10, 0.20):
                rows.append(row(kind, n, ripple, w))
    out = ["// Generated by tools/gen_coupled_form_edges.py; do not edit.",
           "// {type, order, ripple dB, width over centre, lower edge dB, upper edge dB, designed edge dB,",
           "//  largest departure inside the band dB}: the capacitively coupled shunt-resonator ladder.",
           "struct coupled_form_edge_row {",
           "    int type, order;",
           "    double ripple, width, lower_db, upper_db, designed_db, inside_db;",
           "};",
           "inline constexpr coupled_form_edge_row coupled_form_edge_rows[] = {"]
    for r in rows:
        out.append("    {%d, %d, %.1f, %.2f, %.9f, %.9f, %.9f, %.9f}," % r)
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

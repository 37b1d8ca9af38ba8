#!/usr/bin/python3
"""A lumped low pass whose parts carry a Q, each Q taken as the fixed resistance of the cut-off
(Q/(wc C) across a capacitor, wc L/Q in series with an inductor), analysed here afresh by
chain matrices: |S21| at DC and over the band, and the step's final value from the same network
through scipy's state-space step (the rational H(s) of the ladder built by polynomial chain
matrices). The figures the program's Freq and Time windows and ngspice on its netlist give
for the Butterworth 3 and the Chebyshev I 0.5 dB order 5 at 1 MHz, 50 ohm, Q 20 / 200.

    tools/fixed_loss_ladder_check.py
"""
import math

import numpy as np
from scipy import signal

R0 = 50.0
WC = 2 * math.pi * 1e6
QL, QC = 20.0, 200.0


def butterworth_g(n):
    return [2 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]


def chebyshev_g(n, ripple_db):
    # Matthaei, Young and Jones, the closed form of the equal-ripple prototype (odd order).
    beta = math.log(1 / math.tanh(ripple_db / 17.37))
    gamma = math.sinh(beta / (2 * n))
    a = [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    b = [gamma ** 2 + math.sin(k * math.pi / n) ** 2 for k in range(1, n + 1)]
    g = [2 * a[0] / gamma]
    for k in range(2, n + 1):
        g.append(4 * a[k - 2] * a[k - 1] / (b[k - 2] * g[-1]))
    return g


def branches(g):
    """Shunt capacitor first: (kind, value) from the source end."""
    out = []
    for k, gk in enumerate(g):
        if k % 2 == 0:
            out.append(("C", gk / (R0 * WC)))
        else:
            out.append(("L", gk * R0 / WC))
    return out


def s21_value(parts, s):
    """2 Vl/Es by chain matrices at the complex frequency s."""
    A, B, C, D = 1.0 + 0j, 0j, 0j, 1.0 + 0j
    for kind, v in parts:
        if kind == "C":
            y = s * v + v * WC / QC
            A, B, C, D = A + B * y, B, C + D * y, D
        else:
            z = s * v + WC * v / QL
            A, B, C, D = A, B + A * z, C, D + C * z
    return 2 * R0 / (A * R0 + B + R0 * (C * R0 + D))


def rational(parts):
    """H(s) = 2 R0 / (A R0 + B + R0 (C R0 + D)) as numerator and denominator polynomials."""
    one, zero = np.poly1d([1.0]), np.poly1d([0.0])
    A, B, C, D = one, zero, zero, one
    for kind, v in parts:
        if kind == "C":
            y = np.poly1d([v, v * WC / QC])
            A, B, C, D = A + B * y, B, C + D * y, D
        else:
            z = np.poly1d([v, WC * v / QL])
            A, B, C, D = A, B + A * z, C, D + C * z
    den = A * R0 + B + (C * R0 + D) * R0
    return np.poly1d([2 * R0]), den


def main():
    for name, g in (("Butterworth 3", butterworth_g(3)), ("Chebyshev I 0.5 dB n=5", chebyshev_g(5, 0.5))):
        parts = branches(g)
        dc = abs(s21_value(parts, 0j))
        num, den = rational(parts)
        t = np.linspace(0, 200e-6, 20001)
        _, y = signal.step(signal.lti(num.coeffs, den.coeffs), T=t)
        print(f"{name}: |S21| at DC {dc:.7f} ({20 * math.log10(dc):.4f} dB), step end {y[-1]:.7f}")
        for f in (1e5, 5e5, 1e6, 2e6):
            v = s21_value(parts, 2j * math.pi * f)
            print(f"    {f / 1e6:g} MHz: {20 * math.log10(abs(v)):.5f} dB")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Outside figures for line low passes with transmission zeros.

1. A shunt series resonator realised on commensurate lines (every line the same length theta):
   a short-circuited stub Zs in series with an open stub Zp gives
       Z = j (Zs t^2 - Zp) / t,                 t = tan(theta).
   A line piece of impedance Za ended in an open stub of impedance Zb gives (from the ABCD
   matrix of the piece, loaded by -j Zb / t)
       Z = Za (-j Zb / t + j Za t) / (Za + Zb).
   The script evaluates both from the line equations (not from the closed forms above) over
   0 < theta < 180 deg and prints the largest relative difference for the piece of the shorted
   stub's impedance (Za = Zs, Zb = Zp) and for Za = Zs + Zp, Zb = Zp (Zs + Zp) / Zs.

2. The least stop-band attenuation of the order-5, 0.5 dB elliptic and of the order-5 inverse
   Chebyshev (3.0103 dB at the edge) with the stop band from 1.5 times the edge, from scipy's
   analogue prototypes.

Usage: line_low_pass_zero_check.py [Zs Zp]   (default 23.3834 74.4999, the 1 GHz elliptic's
first zero at a 45 deg cut-off)
"""
import sys

import numpy as np
from scipy import optimize, signal


def line_abcd(z, theta):
    return np.array([[np.cos(theta), 1j * z * np.sin(theta)], [1j * np.sin(theta) / z, np.cos(theta)]])


def input_impedance(abcd, load):
    a, b, c, d = abcd.ravel()
    if np.isinf(load):
        return a / c
    return (a * load + b) / (c * load + d)


def series_pair(zs, zp, theta):
    shorted = input_impedance(line_abcd(zs, theta), 0.0)
    opened = input_impedance(line_abcd(zp, theta), np.inf)
    return shorted + opened


def loaded_piece(za, zb, theta):
    opened = input_impedance(line_abcd(zb, theta), np.inf)
    return input_impedance(line_abcd(za, theta), opened)


def worst_difference(zs, zp, za, zb):
    worst = 0.0
    for theta in np.linspace(0.01, np.pi - 0.01, 2000):
        if abs(np.cos(theta)) < 1e-3:
            continue
        want = series_pair(zs, zp, theta)
        got = loaded_piece(za, zb, theta)
        worst = max(worst, abs(got - want) / max(abs(want), 1e-9))
    return worst


def stop_attenuation(kind):
    """The least stop-band attenuation (dB) whose stop band starts at 1.5."""
    def edge(rs):
        if kind == "elliptic":
            z, p, k = signal.ellipap(5, 0.5, rs)
        else:
            z, p, k = signal.cheb2ap(5, rs)
        w = np.linspace(1.0001, 10.0, 200000)
        _, h = signal.freqs_zpk(z, p, k, w)
        a = -20 * np.log10(np.abs(h))
        hit = a >= rs - 1e-9
        return w[np.argmax(hit)] if hit.any() else w[-1]
    if kind == "elliptic":
        return optimize.brentq(lambda rs: edge(rs) - 1.5, 20, 80, xtol=1e-6)
    # scipy's cheb2ap puts its stop edge at 1; the edge where the loss is 3.0103 dB is then
    # below 1: scale so that it sits at 1/1.5 of the stop edge.
    def half_power(rs):
        z, p, k = signal.cheb2ap(5, rs)
        return optimize.brentq(lambda w: -20 * np.log10(abs(signal.freqs_zpk(z, p, k, [w])[1][0])) - 10 * np.log10(2), 1e-3, 0.99999)
    return optimize.brentq(lambda rs: 1.0 / half_power(rs) - 1.5, 10, 90, xtol=1e-6)


def main():
    zs, zp = (float(sys.argv[1]), float(sys.argv[2])) if len(sys.argv) == 3 else (23.3834, 74.4999)
    theta = np.pi / 4
    print(f"series pair at 45 deg: {series_pair(zs, zp, theta).imag:.4f} ohm")
    print(f"piece {zs:g} / stub {zp:g} at 45 deg: {loaded_piece(zs, zp, theta).imag:.4f} ohm, "
          f"worst relative difference {worst_difference(zs, zp, zs, zp):.3g}")
    za, zb = zs + zp, zp * (zs + zp) / zs
    print(f"piece {za:g} / stub {zb:g} at 45 deg: {loaded_piece(za, zb, theta).imag:.4f} ohm, "
          f"worst relative difference {worst_difference(zs, zp, za, zb):.3g}")
    print(f"elliptic 5 / 0.5 dB, stop band from 1.5: {stop_attenuation('elliptic'):.4f} dB")
    print(f"inverse Chebyshev 5, 3.0103 dB edge, stop band from 1.5: {stop_attenuation('cheb2'):.4f} dB")


if __name__ == "__main__":
    main()

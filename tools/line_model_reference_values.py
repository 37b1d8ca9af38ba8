#!/usr/bin/python3
"""Reference values for the substrate line models of src/circuit/lines, coded independently
from the published formulas with numpy/scipy. The printed tables are pasted into
tests/circuit/lines/line_models_test.cpp.

  Microstrip, zero thickness: Hammerstad and Jensen, "Accurate models for microstrip
  computer-aided design", IEEE MTT-S 1980 (impedance and effective permittivity).
  Stripline, zero thickness: the exact conformal map Z = (eta0/4) / sqrt(er) K(k)/K(k'),
  k = sech(pi W / 2b), and Wheeler's closed form.
  Stripline, finite thickness: Cohn's thick-strip formula (valid for W/(b - t) > 0.35).
  Via: Goldfarb and Pucel, IEEE MGWL 1991.
  Dispersion: Kirschning and Jansen, Electronics Letters 1982 (the line models are static;
  these values bound what that leaves out).
"""
import math

import numpy as np
from scipy.optimize import brentq
from scipy.special import ellipk

ETA0 = 376.730313461
MU0 = 4e-7 * math.pi


def hj_eeff(u, er):
    a = 1 + math.log((u**4 + (u / 52) ** 2) / (u**4 + 0.432)) / 49 \
        + math.log(1 + (u / 18.1) ** 3) / 18.7
    b = 0.564 * ((er - 0.9) / (er + 3)) ** 0.053
    return (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / u) ** (-a * b)


def hj_z(u, er):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    z_air = ETA0 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))
    return z_air / math.sqrt(hj_eeff(u, er))


def kj_eeff(u, er, f_ghz, h_mm):
    fn = f_ghz * h_mm
    p1 = 0.27488 + (0.6315 + 0.525 / (1 + 0.0157 * fn) ** 20) * u \
        - 0.065683 * math.exp(-8.7513 * u)
    p2 = 0.33622 * (1 - math.exp(-0.03442 * er))
    p3 = 0.0363 * math.exp(-4.6 * u) * (1 - math.exp(-((fn / 38.7) ** 4.97)))
    p4 = 1 + 2.751 * (1 - math.exp(-((er / 15.916) ** 8)))
    p = p1 * p2 * ((0.1844 + p3 * p4) * fn) ** 1.5763
    return er - (er - hj_eeff(u, er)) / (1 + p)


def k_ratio(k):
    # scipy's ellipk takes the parameter m = k^2.
    return ellipk(k * k) / ellipk(1 - k * k)


def stripline_exact(wb, er):
    k = 1 / math.cosh(math.pi * wb / 2)
    return ETA0 / 4 / math.sqrt(er) * k_ratio(k)


def stripline_wheeler(wb, er):
    w = 8 / math.pi / wb
    return 30 / math.sqrt(er) * math.log(1 + w * (w + math.sqrt(w * w + 6.27)) / 2)


def stripline_cohn(wb, tb, er):
    x = 1 / (1 - tb)
    cf = (2 * x * math.log(x + 1) - (x - 1) * math.log(x * x - 1)) / math.pi
    return 94.15 / (math.sqrt(er) * (wb * x + cf))


def via(r, h):
    q = math.sqrt(r * r + h * h)
    return MU0 / (2 * math.pi) * (h * math.log((h + q) / r) + 1.5 * (r - q))


def main():
    er, h = 9.8, 0.635e-3
    print("// Hammerstad-Jensen microstrip, er 9.8, t = 0: {W/h, Z, eeff}")
    for u in (0.1, 1.0, 10.0):
        print(f"    {{{u}L, {hj_z(u, er):.12f}L, {hj_eeff(u, er):.12f}L}},")
    u50 = brentq(lambda u: hj_z(u, er) - 50.0, 0.1, 10, xtol=1e-15)
    print(f"// W/h of 50 ohm: {u50:.12f}")
    print("// Kirschning-Jansen eeff at W/h 1: {f in Hz, eeff}")
    for f in (1e7, 1e10):
        print(f"    {{{f}L, {kj_eeff(1.0, er, f / 1e9, h * 1e3):.12f}L}},")
    print("// stripline er 2.2, t = 0: {W/b, exact map, Wheeler}")
    for wb in (0.1, 0.25, 0.5, 1.0, 2.0):
        print(f"    {{{wb}L, {stripline_exact(wb, 2.2):.12f}L, {stripline_wheeler(wb, 2.2):.12f}L}},")
    print("// stripline er 2.2, Cohn thick strip: {W/b, t/b, Z}")
    for wb in (0.5, 1.0, 2.0):
        for tb in (0.02, 0.05, 0.1):
            print(f"    {{{wb}L, {tb}L, {stripline_cohn(wb, tb, 2.2):.12f}L}},")
    print("// zero-thickness centred stripline: exact map at W/b 0.35, 0.5, 1 (er 1)")
    for wb in (0.35, 0.5, 1.0):
        print(f"    {{{wb}L, {stripline_exact(wb, 1.0):.12f}L}},")
    print("// Goldfarb-Pucel via, h 0.635 mm, radius 0.35 W: {W, L in nH}")
    for w in (0.2e-3, 0.6e-3, 1.0e-3):
        print(f"    {{{w}L, {via(0.35 * w, h) * 1e9:.9f}L}},")


if __name__ == "__main__":
    main()

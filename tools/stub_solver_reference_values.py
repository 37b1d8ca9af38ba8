#!/usr/bin/python3
"""Reference values for the resonance frequencies and stub fits of src/circuit/lines, found
independently with scipy's brentq on the closed forms. The printed values are pasted into
tests/circuit/lines/resonance_test.cpp.

  Tank-loaded line (delay tau, C Zo = CZ):    CZ w sin(w tau) = 1
  Coupled pair with mode impedances Ze, Zo:  sin^2 t / cos t = 4 Zo/(Ze - Zo), w = t v / l
  Lumped LC pair:                            w = 1/sqrt(L C)
  Capacitor C beside a short stub Z, tau:    w C Z tan(w tau) = 1
  Short stub Z1 in series with open stub Z2: tan(w t1) tan(w t2) = Z2/Z1
  Open stub (lumped C) across a segment of delay tau and impedance Z, shorted by L:
      sin(tau w) = K w (1 - cos(tau w)), K = 2 Zo C  (the pure-imaginary roots of
      sinh(tau s) + K s (cosh(tau s) - 1))
"""
from math import sqrt, pi, sin, cos, tan, acos
from scipy.optimize import brentq

c = 299792458.0

# Tank: tau = 1e-10 s, CZ = 1e-10 s.
tau = 1e-10
x = brentq(lambda x: x * sin(x) - 1.0, 0.5, 1.5, xtol=1e-15)
print("tank x =", repr(x), " w =", repr(x / tau))

# Coupled pair Ze 100, Zo 50, So 0.01 m at c.
t = brentq(lambda t: sin(t) ** 2 / cos(t) - 4.0, 1.0, 1.5, xtol=1e-15)
print("coupled t =", repr(t), "cos t =", repr(cos(t)), "sqrt5-2 =", repr(sqrt(5) - 2),
      " w =", repr(c * t / 0.01))

# Lumped pair 1 nH, 1 pF.
print("lumped w =", repr(1 / sqrt(1e-9 * 1e-12)))

# 1 pF beside a 50 ohm short stub of 1e-10 s.
w = brentq(lambda w: w * 1e-12 * 50 * tan(w * 1e-10) - 1.0, 1e9, 1.5e10, xtol=1e-6)
print("lumped+line w =", repr(w))

# Short stub 50 ohm, 1e-10 s, in series with open stub 80 ohm, 0.6e-10 s.
w = brentq(lambda w: tan(w * 1e-10) * tan(w * 0.6e-10) - 80.0 / 50.0, 1e9, 1.5e10, xtol=1e-6)
print("two lines w =", repr(w))

# Open lumped 2 pF across a segment: 50 ohm, tau = 1e-10 s.
K = 2 * 50.0 * 2e-12
w = brentq(lambda w: sin(1e-10 * w) - K * w * (1 - cos(1e-10 * w)), 1e9, 3.0e10, xtol=1e-6)
print("across segment w =", repr(w))

#!/usr/bin/python3
"""The Legendre (optimum monotonic) approximation computed afresh from its definition, with no
part of the program, for the tests and by hand:

  L_n(y), y = w^2, is the integral from -1 to 2y - 1 of the square of a weighted sum of Legendre
  polynomials P_i(x) (numpy.polynomial.legendre): for odd n = 2k + 1 the weights are 2i + 1 for
  i = 0 .. k; for even n = 2k + 2 the integrand carries the factor (x + 1) and the weights are
  2i + 1 for the i of k's parity (0 for the others); the integral is scaled to L_n(1) = 1.
  The plain filter is |G(jw)|^2 = 1 / (1 + L_n(w^2)) (3.0103 dB at w = 1); the inverse one
  |G(jw)|^2 = L_n(1/w^2) / (1 + L_n(1/w^2)), whose finite zeros are the roots of the numerator.

  --poly N                 prints the coefficients of L_n(y), y^0 first
  --grid N KIND PTS F0 F1  the attenuation (dB) of the plain design at PTS points a decade from
                           F0 to F1 rad/s, one "w A" line each; KIND is "lp" (edge 1 rad/s) or
                           "bp:LO:HI" (the low-pass edge mapped onto LO .. HI rad/s by
                           x = (w^2 - LO HI) / (w (HI - LO)))
  --inverse-zeros N        the finite zeros and the poles of the inverse design's G(s) (the
                           left-half-plane factor of the numerator and the Hurwitz denominator)
                           and the least |Re| of the zeros: off the jw axis, no LC ladder, whose
                           transmission zeros lie on the axis, places them
  --inverse-grid N PTS F0 F1  the attenuation of the inverse low-pass design, as --grid
  --ladders N              the g-values of every low-pass ladder between equal terminations that
                           realises the plain design: the reflection zeros, one of each pair of
                           roots of L_n(-s^2), taken each way, and Z = (E + N) / (E - N)
                           expanded at infinity (E the Hurwitz factor of 1 + L_n(-s^2))
"""
import itertools
import math
import sys

import numpy as np
from numpy.polynomial import legendre as leg
from numpy.polynomial import polynomial as P


def l_poly(n):
    """L_n(y) as coefficients y^0 .. y^n."""
    if n < 1:
        raise SystemExit("order from 1")
    if n % 2:
        k = (n - 1) // 2
        weights = [2 * i + 1 for i in range(k + 1)]
        factor = [1.0]
    else:
        k = (n - 2) // 2
        weights = [(2 * i + 1) if (i % 2) == (k % 2) else 0 for i in range(k + 1)]
        factor = [1.0, 1.0]  # x + 1
    s = leg.leg2poly(weights)  # the sum as a power series in x
    integrand = P.polymul(P.polymul(s, s), factor)
    antiderivative = P.polyint(integrand, lbnd=-1)
    # x = 2y - 1
    in_y = np.zeros(1)
    power = np.array([1.0])
    for c in antiderivative:
        in_y = P.polyadd(in_y, c * power)
        power = P.polymul(power, [-1.0, 2.0])
    in_y = P.polytrim(in_y, 1e-300)
    return in_y / P.polyval(1.0, in_y)


def l_value(coeffs, y):
    return P.polyval(y, coeffs)


def grid(points_a_decade, f0, f1):
    decades = math.log10(f1 / f0)
    count = int(round(decades * points_a_decade)) + 1
    return [f0 * 10 ** (i / points_a_decade) for i in range(count)]


def attenuation(coeffs, x):
    return 10 * math.log10(1 + l_value(coeffs, x * x))


def inverse_parts(n):
    """Zeros and poles of the inverse design's G(s) (numpy roots)."""
    c = l_poly(n)
    # Numerator of |G|^2 times w^(2n): w^(2n) L_n(1/w^2) = sum c_k w^(2n - 2k); with w^2 = -s^2.
    num_w2 = np.zeros(n + 1)  # coefficients in u = w^2, u^0 first
    for k, ck in enumerate(c):
        num_w2[n - k] += ck
    den_w2 = num_w2.copy()
    den_w2[n] += 1.0  # + w^(2n)
    def in_s(poly_u):
        out = np.zeros(2 * len(poly_u) - 1)
        for j, a in enumerate(poly_u):
            out[2 * j] = a * (-1) ** j  # u^j = (-s^2)^j
        return out
    zn = P.polyroots(P.polytrim(in_s(num_w2), 1e-300))
    zd = P.polyroots(in_s(den_w2))
    zeros = sorted([z for z in zn if z.real < 0], key=lambda z: (z.real, z.imag))
    poles = sorted([z for z in zd if z.real < 0], key=lambda z: (z.real, z.imag))
    return zeros, poles


def in_s_squared(poly_u):
    """p(u) with u = -s^2, as coefficients in s."""
    out = np.zeros(2 * len(poly_u) - 1)
    for j, a in enumerate(poly_u):
        out[2 * j] = a * (-1) ** j
    return out


def ladders(n):
    ls = in_s_squared(l_poly(n))
    es = P.polyadd(ls, [1.0])
    e = np.real(P.polyfromroots([r for r in P.polyroots(es) if r.real < 0]))
    e *= math.sqrt(abs(es[-1])) / e[-1]
    roots = list(P.polyroots(ls))
    at_zero = [r for r in roots if abs(r) < 1e-6]
    upper = sorted([r for r in roots if abs(r) >= 1e-6 and r.real < 0 and r.imag >= -1e-12], key=lambda r: r.imag)
    found = set()
    for signs in itertools.product([1, -1], repeat=len(upper)):
        pick = at_zero[: len(at_zero) // 2]
        for sign, r in zip(signs, upper):
            q = r * sign
            pick += [q, np.conj(q)] if abs(r.imag) > 1e-9 else [q]
        nn = np.real(P.polyfromroots(pick))
        nn *= math.sqrt(abs(ls[-1])) / abs(nn[-1])
        a, b = np.trim_zeros(P.polyadd(e, nn), "b"), np.trim_zeros(P.polysub(e, nn), "b")
        if len(a) < len(b):
            a, b = b, a
        g = []
        for _ in range(n):
            if len(b) == 0:
                break
            q = a[-1] / b[-1]
            g.append(q)
            a = P.polysub(a, P.polymul([0, q], b))
            a = np.trim_zeros(np.where(abs(a) < 1e-9 * max(abs(a)), 0, a), "b")
            a, b = b, a
        if len(g) == n:
            found.add(tuple(round(x, 10) for x in g))
    return sorted(found)


def main(argv):
    # argv as sys.argv gives it: the script's path, then its arguments.
    argv = argv[1:]
    if len(argv) == 2 and argv[0] == "--ladders":
        for g in ladders(int(argv[1])):
            print(" ".join("%.10g" % v for v in g))
        return 0
    if len(argv) >= 2 and argv[0] == "--poly":
        print(" ".join("%.17g" % v for v in l_poly(int(argv[1]))))
        return 0
    if len(argv) == 6 and argv[0] == "--grid":
        n, kind = int(argv[1]), argv[2]
        c = l_poly(n)
        for w in grid(float(argv[3]), float(argv[4]), float(argv[5])):
            if kind == "lp":
                x = w
            elif kind.startswith("bp:"):
                lo, hi = (float(v) for v in kind[3:].split(":"))
                x = (w * w - lo * hi) / (w * (hi - lo))
            else:
                raise SystemExit("kind lp or bp:LO:HI")
            print("%.17g %.17g" % (w, attenuation(c, x)))
        return 0
    if len(argv) == 5 and argv[0] == "--inverse-grid":
        c = l_poly(int(argv[1]))
        for w in grid(float(argv[2]), float(argv[3]), float(argv[4])):
            lv = l_value(c, 1 / (w * w))
            print("%.17g %.17g" % (w, 10 * math.log10((1 + lv) / lv)))
        return 0
    if len(argv) == 2 and argv[0] == "--inverse-zeros":
        n = int(argv[1])
        zeros, poles = inverse_parts(n)
        for z in zeros:
            print("zero %.12g %+.12gj" % (z.real, z.imag))
        for p in poles:
            print("pole %.12g %+.12gj" % (p.real, p.imag))
        print("least |Re| of a finite zero: %.6g" % min(abs(z.real) for z in zeros))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

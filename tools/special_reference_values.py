#!/usr/bin/env python3
"""Prints the reference values of tests/numeric/special_test.cpp at 30 significant digits.

Needs the arbitrary-precision library mpmath; it is run by hand when a reference case is
added, and its output is pasted into the test. Arguments are first rounded to the 64-bit significand of the long double literal that the
test passes, so that the reference belongs to the argument the code really receives (near
k = 1 that rounding moves K in the ninth digit). Each row of J_n also carries the scale that bounds
the rounding error of a power series with alternating terms: the same series with every term
taken positive (I_n(|x|) for J_n).
"""
import mpmath as mp

mp.mp.dps = 40


def ld(text):
    """The value of the long double literal `text`: rounded to a 64-bit significand."""
    with mp.workprec(64):
        return +mp.mpf(text)


def a(text):
    """An argument as the test writes it."""
    return text + "L"


def f(v):
    return mp.nstr(v, 30, min_fixed=-5, max_fixed=5) + "L"


def rows(name, items):
    print("// %s" % name)
    for item in items:
        print("    {%s}," % ", ".join(item))


print("// J_n(x): x, n, value, I_n(|x|)")
rows("bessel_j", [(a(x), str(n), f(mp.besselj(n, ld(x))), f(mp.besseli(n, abs(ld(x)))))
                  for n in (0, 1, 2, 5, -3)
                  for x in ("0.5", "1", "2.5", "5", "10", "20", "35", "40", "50", "100")])
print("// I_n(x): x, n, value")
rows("bessel_i", [(a(x), str(n), f(mp.besseli(n, ld(x))))
                  for n in (0, 1, 3) for x in ("0.1", "1", "5", "10", "30")])
print("// J_nu(x): x, nu, value")
rows("bessel_jv", [(a(x), a(nu), f(mp.besselj(ld(nu), ld(x))))
                   for x, nu in (("1", "0.3"), ("5", "0.3"), ("2", "2.5"), ("3", "-0.7"),
                                 ("10", "-2.3"), ("7", "3.7"), ("0.2", "1.25"))])
print("// Y_n(x): x, n, value")
rows("bessel_yn", [(a(x), str(n), f(mp.bessely(n, ld(x))))
                   for n in (0, 1, 2, 4) for x in ("0.1", "1", "3", "7", "15")])
print("// Y_nu(x): x, nu, value")
rows("bessel_yv", [(a(x), a(nu), f(mp.bessely(ld(nu), ld(x))))
                   for x, nu in (("2", "0.3"), ("5", "1.7"), ("3", "2.6"), ("4", "-0.4"))])
print("// gamma: x, value")
rows("gamma", [(a(x), f(mp.gamma(ld(x))))
               for x in ("1.25", "1.75", "0.1", "3.7", "10.5", "-1.5", "-2.3", "0.999", "1.0001",
                         "25.5")])
print("// sn: u, k, value")
rows("jacobi_sn", [(a(u), a(k), f(mp.ellipfun("sn", ld(u), m=ld(k) ** 2)))
                   for u, k in (("0.5", "0.5"), ("1", "0.9"), ("2", "0.3"), ("-0.7", "0.7"),
                                ("3", "0.999"), ("0.25", "0.01"), ("1.5", "0.99999"))])
print("// K(k): k, value")
rows("elliptic_k", [(a(k), f(mp.ellipk(ld(k) ** 2)))
                    for k in ("0.1", "0.5", "0.9", "0.98999", "0.99", "0.995", "0.9999",
                              "0.99999999", "0.99999999999")])
print("// K'/K: k, value")
rows("elliptic_k_ratio", [(a(k), f(mp.ellipk(1 - ld(k) ** 2) / mp.ellipk(ld(k) ** 2)))
                          for k in ("0.05", "0.2", "0.5", "0.8", "0.95", "0.995")])
print("// sn with k > 1: u, k, value")
rows("jacobi_sn_large_k", [(a(u), a(k), f(mp.re(mp.ellipfun("sn", ld(u), m=ld(k) ** 2))))
                           for u, k in (("0.4", "1.5"), ("0.2", "3"))])


def tube(u, v):
    j0, j1, y0, y1 = mp.besselj, mp.besselj, mp.bessely, mp.bessely
    num = j1(1, v) * y0(0, u) - j0(0, u) * y1(1, v)
    den = j1(1, u) * y1(1, v) - y1(1, u) * j1(1, v)
    return num / den


print("// tube_bessel_ratio: u, v, value")
rows("tube_bessel_ratio", [(a(u), a(v), f(tube(ld(u), ld(v))))
                           for u, v in (("1.5", "2.5"), ("0.3", "0.9"), ("3", "7"))])


def c(re, im):
    return mp.mpc(ld(re), ld(im))


def cpair(v):
    return "complexl(%s, %s)" % (f(mp.re(v)), f(mp.im(v)))


print("// complex J_n(z): re, im, n, value")
rows("complex_bessel_j", [(a(re), a(im), str(n), cpair(mp.besselj(n, c(re, im))))
                          for re, im, n in (("1", "2", 0), ("3", "-1", 1), ("0.5", "0.5", 2),
                                            ("-2", "1.5", 3), ("30", "5", 0), ("26", "-3", 1),
                                            ("28", "2", 4))])
print("// complex J_nu(z): re, im, nu, value")
rows("complex_bessel_jv", [(a(re), a(im), a(nu), cpair(mp.besselj(ld(nu), c(re, im))))
                           for re, im, nu in (("1", "1", "0.3"), ("2", "-1", "1.7"),
                                              ("0.5", "2", "2.4"), ("3", "0.5", "-0.6"))])
print("// complex Y_n(z): re, im, n, value")
rows("complex_bessel_yn", [(a(re), a(im), str(n), cpair(mp.bessely(n, c(re, im))))
                           for re, im, n in (("1", "1", 0), ("2", "0.5", 1), ("0.7", "-1.2", 2),
                                             ("3", "2", 3))])
print("// complex tube ratio: u, v")
rows("complex_tube", [(a(ur), a(ui), a(vr), a(vi), cpair(tube(c(ur, ui), c(vr, vi))))
                      for ur, ui, vr, vi in (("1", "0.5", "2", "1"), ("0.3", "-0.2", "0.9", "-0.6"))])

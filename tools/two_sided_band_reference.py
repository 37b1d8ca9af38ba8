#!/usr/bin/python3
"""Attenuation of the two-sided all-pole band passes: a band pass whose transmission zeros are
n_inf at infinity and n_0 at the origin, n_inf + n_0 even (the design's order and upper order),
with the pass band between w1 and w2 (rad/s). From the defining properties alone (mpmath, 40
digits, none of the program's code), in the variable X = w^2, where |K(jw)|^2 is a rational
function of degree n_inf + n_0 with poles of order n_0 at X = 0 and n_inf at X = infinity:

  Chebyshev I (equal ripple over the band, the ripple r dB at both edges): with
      t = (2 X - X1 - X2) / (X2 - X1)   (the band onto [-1, 1]),   t0 = t(X = 0),
      u = (t - 1/t0) / (1 - t/t0)        (a map of the band onto itself with its pole at t0),
    the generalised Chebyshev function C = cosh(n_0 acosh u + n_inf acosh t) (real, between -1
    and 1 over the band, of degree n_inf + n_0 with those poles), |K|^2 = (1 + C) / 2 and
    eps^2 = 10^(r / 10) - 1;
  Butterworth (maximally flat: every reflection zero at one X0 in the band, 3.0103 dB at both
    edges): |K|^2 = c (X - X0)^(n_inf + n_0) / X^n_0, X0 and c from |K|^2 = 1 at X1 and X2.

  A(w) = 10 log10(1 + eps^2 |K(jw)|^2)   (eps = 1 for Butterworth)

The Chebyshev function is equiripple_band_function's (a band function with no zeros but those at
the origin and at infinity): where gmpy2 is there, in MPFR and MPC numbers at the same precision,
its inverse hyperbolic cosines and cosine correctly rounded, within a unit or two in the last place
of mpmath's (parts in 1e40 of |K|^2 against the 15 digits printed).

  two_sided_band_reference.py KIND N_INF N_0 W1 W2 RIPPLE W ...
      prints "w A" per frequency (15 significant digits); KIND butterworth or chebyshev.
  two_sided_band_reference.py --grid KIND N_INF N_0 W1 W2 RIPPLE N FSTART FSTOP
      the same on ngspice's grid of ".AC DEC N FSTART FSTOP" (Hz): f = FSTART 10^(k / N) up to
      FSTOP, w = 2 pi f.
"""
import sys

import mpmath as mp

from equiripple_band_function import generalised_k2

mp.mp.dps = 40


def k_squared_of(kind, n_inf, n_0, w1, w2):
    """|K(jw)|^2 as a function of w: what does not depend on w is worked out once."""
    x1, x2 = mp.mpf(w1) ** 2, mp.mpf(w2) ** 2
    n = n_inf + n_0
    if (n % 2) != 0:
        raise ValueError("the total order must be even")
    if kind == "chebyshev":
        # The generalised Chebyshev function with its only zeros at the origin and at infinity.
        k2 = generalised_k2(x1, x2, [], [], n_inf, n_0)
        return lambda w: k2(mp.mpf(w) ** 2)
    if kind == "butterworth":
        rho = (x2 / x1) ** (mp.mpf(n_0) / n)
        x0 = (x2 + x1 * rho) / (1 + rho)
        c = x1 ** n_0 / (x0 - x1) ** n

        def butterworth(w):
            x = mp.mpf(w) ** 2
            return c * (x - x0) ** n / x ** n_0

        return butterworth
    raise ValueError(kind)


def attenuation_of(kind, n_inf, n_0, w1, w2, ripple):
    """A(w) in dB as a function of w."""
    eps2 = mp.mpf(10) ** (mp.mpf(ripple) / 10) - 1 if kind == "chebyshev" else mp.mpf(1)
    k_squared = k_squared_of(kind, n_inf, n_0, w1, w2)
    return lambda w: 10 * mp.log10(1 + eps2 * k_squared(w))


def main(argv):
    if argv[1] == "--grid":
        kind, n_inf, n_0 = argv[2], int(argv[3]), int(argv[4])
        w1, w2, ripple = (mp.mpf(a) for a in argv[5:8])
        per, fstart, fstop = int(argv[8]), mp.mpf(argv[9]), mp.mpf(argv[10])
        attenuation = attenuation_of(kind, n_inf, n_0, w1, w2, ripple)
        last = fstop * (1 + mp.mpf(10) ** -9)
        k = 0
        while True:
            f = fstart * mp.mpf(10) ** (mp.mpf(k) / per)
            if f > last:
                break
            w = 2 * mp.pi * f
            print(mp.nstr(w, 17), mp.nstr(attenuation(w), 15))
            k += 1
        return 0
    kind, n_inf, n_0 = argv[1], int(argv[2]), int(argv[3])
    w1, w2, ripple = (mp.mpf(a) for a in argv[4:7])
    attenuation = attenuation_of(kind, n_inf, n_0, w1, w2, ripple)
    for a in argv[7:]:
        print(a, mp.nstr(attenuation(mp.mpf(a)), 15))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

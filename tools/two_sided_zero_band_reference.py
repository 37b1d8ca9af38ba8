#!/usr/bin/python3
"""Stop bands of a two-sided band pass with transmission zeros, from its G(s) = P(s) / E(s) and
the design's entries, worked out with mpmath (40 digits) and scipy's bounded scalar search, with
no part of the program:

  legs      the low-pass leg is the stop band above the pass band w1 .. w2 (rad/s), its ratio R_lp
            ("Low Stop Ratio"); the high-pass leg the stop band below it, its ratio R_hp ("High
            Stop Ratio"). A leg's edge is that of the stop band R times as wide as the pass band
            about the same geometric centre: w = (sqrt(B^2 + 4 w1 w2) +- B) / 2, B = R (w2 - w1),
            + above, - below.
  peak      the top of |G| over the pass band (a grid of 20000 points, every local top refined by a
            bounded search between its neighbours; the grid sifted in double precision within its
            error bound, each local top decided on the 40-digit values).
  least     for each leg, the least attenuation (dB below the peak) from its edge outward over
            three decades: the edge itself and every lobe between two transmission zeros, found
            as the local tops of |G| on a log grid of 20000 points and refined the same way.
  lobes     the attenuation at each local top (lobe) of each leg, outermost last: a stop band that
            is equiripple has all of them (and its edge) at one level.

  two_sided_zero_band_reference.py --p P --e E --w1 W1 --w2 W2 --low-pass-ratio R --high-pass-ratio R

The equiripple design the entries allow (--design), for the Elliptic two-sided band pass: the pass
band w1 .. w2 equiripple to the ripple r dB, each leg equiripple from its edge, every lobe of a leg
at that leg's edge attenuation. A leg of order n has (n - 1) // 2 transmission-zero pairs and
n - 2 ((n - 1) // 2) zeros at its end (infinity for the low-pass leg, the origin for the
high-pass leg). In X = w^2, with t = (2 X - X1 - X2) / (X2 - X1) (the band onto [-1, 1]) and for
every transmission zero at X_k (the origin included) u_k = (t - 1/t_k) / (1 - t/t_k), the
generalised Chebyshev function of those zeros is

    |K|^2 = (1 + cosh theta) / 2,  theta = n_inf acosh t + sum over the zeros of m_k acosh u_k

(m_k the zero's multiplicity in s: 2 for a pair, the end count at the origin), which is 0 .. 1
over the band and 1 at both edges; A = 10 log10(1 + eps^2 |K|^2), eps^2 = 10^(r/10) - 1. The zero
positions are found by Newton's method (mpmath findroot) on the lobe levels, each lobe's least
|K| found by golden section between its two zeros (or a zero and its leg's end). For equal odd
orders and ratios it is the band transformation of the low-pass elliptic, whose attenuation the
degree equation gives (k1 from the nome q1 = q(1/R)^n): --check-degree-equation runs that case.

  two_sided_zero_band_reference.py --design N_LP N_HP R_LP R_HP RIPPLE --w1 W1 --w2 W2
      prints "low-pass-leg edge <w> least <dB>", the same for the high-pass leg, and
      "zeros above ... below ... infinity N origin N" (rad/s).
  two_sided_zero_band_reference.py --check-degree-equation
      the design against the degree equation for 3/3, 5/5 and 7/7; exit status 1 on a miss.

P and E as comma-separated coefficients, constant term first. Printed, one a line:
  peak <|G| at its top>
  low-pass-leg edge <w> least <dB> at <w>
  high-pass-leg edge <w> least <dB> at <w>
  low-pass-leg lobe <w> <dB>            (one line per lobe)
  high-pass-leg lobe <w> <dB>
"""
import argparse
import sys

import mpmath as mp
import numpy as np
from mpmath import libmp
from scipy.optimize import minimize_scalar

from axis_magnitude import axis_magnitude, gmpy2, possible_tops, _to_mpf, _to_mpfr
from equiripple_band_function import generalised_k2

mp.mp.dps = 40
N = 20000


def local_tops(g, grid, p, e, grid_d=None):
    """(w, |G|) of every local top of g over the sorted grid, refined between its neighbours. The
    grid is sifted in double precision: a point is tried only when it is a local top there within
    its error bound (and a millionth), so no top of the 40-digit values is passed over; whether it
    is one is then decided on those values, as is everything after. grid_d: the grid in doubles,
    when already at hand."""
    if grid_d is None:
        grid_d = np.array([float(w) for w in grid])
    candidates = possible_tops(p, e, grid_d)
    # The values are worked out and compared in the magnitude's own numbers: the same values as
    # g's, so the same comparisons; a grid held in them (band_grid's, leg_grid's) gives its points
    # as they are.
    native = g.native
    points = grid.points if isinstance(grid, _mpf_points) else None
    exact = {}

    def value(k):
        if k not in exact:
            exact[k] = native.mag(points[k] if points is not None else native.num(grid[k]))
        return exact[k]

    tops = []
    for k in (int(c) for c in candidates):
        with native.context():
            is_top = value(k) >= value(k - 1) and value(k) >= value(k + 1)
        if is_top:
            lo, hi = float(grid[k - 1]), float(grid[k + 1])
            r = minimize_scalar(lambda x: -float(g(x)), bounds=(lo, hi), method="bounded",
                                options={"xatol": 1e-15 * hi})
            at_k = native.mpf(value(k))
            best_w, best = (r.x, g(r.x)) if g(r.x) > at_k else (grid[k], at_k)
            tops.append((best_w, best))
    return tops


def golden_minimum(f, a, b, steps=64, sqrt=mp.sqrt):
    """The least of f over a .. b by golden section: after 64 steps the bracket is 0.618^64 = 4e-14
    of the lobe's width (at most 18.4, a log-frequency span of 10^8), and a minimum's value errs by
    the square of that, some 1e-24 or less, below the 1e-20 the zeros are solved to (the designs
    of the tests move by at most 2e-24 dB against 120 steps)."""
    g = (sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    for _ in range(steps):
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return min(fc, fd)


def lobe_levels(k2, zeros, outward, end_zeros):
    """ln |K|^2 at the least point of each lobe of one leg: between neighbouring zeros and between
    the outermost zero and the leg's end (10^8 times further out: a zero there when end_zeros)."""
    f = lambda lx: mp.log(k2(mp.e ** lx))
    native = getattr(k2, "native", None)
    pts = sorted(zeros, reverse=not outward)
    out = []
    tiny = mp.mpf(10) ** -20
    for i, z in enumerate(pts):
        a = mp.log(z)
        b = mp.log(pts[i + 1]) if i + 1 < len(pts) else a + (1 if outward else -1) * mp.log(mp.mpf(10) ** 8)
        lo, hi = min(a, b), max(a, b)
        if not (i + 1 < len(pts) or end_zeros > 0):
            out.append(f(b))
        elif native is None:
            out.append(golden_minimum(f, lo + tiny, hi - tiny))
        else:
            # The search in MPFR numbers: the same arithmetic as mpmath's, exp and log correctly
            # rounded (within a unit in the last place of mpmath's, far below the search's own
            # 1e-24).
            context, native_k2 = native
            with context():
                least = golden_minimum(lambda lx: gmpy2.log(native_k2(gmpy2.exp(lx))), _to_mpfr(lo + tiny),
                                       _to_mpfr(hi - tiny), sqrt=gmpy2.sqrt)
                out.append(_to_mpf(least))
    return out


def equiripple_design(n_lp, n_hp, r_lp, r_hp, ripple, w1, w2):
    """The two-sided equiripple Elliptic band pass: (edges, least per leg in dB, zeros, ends)."""
    k_hi, k_lo = (n_lp - 1) // 2, (n_hp - 1) // 2
    n_inf, n_0 = n_lp - 2 * k_hi, n_hp - 2 * k_lo
    x1, x2 = w1 ** 2, w2 ** 2
    width = lambda r: mp.mpf(r) * (w2 - w1)
    e_hi = (mp.sqrt(width(r_lp) ** 2 + 4 * w1 * w2) + width(r_lp)) / 2
    e_lo = (mp.sqrt(width(r_hp) ** 2 + 4 * w1 * w2) - width(r_hp)) / 2
    xe_hi, xe_lo = e_hi ** 2, e_lo ** 2

    def unpack(y):
        above, below = [], []
        acc = mp.log(xe_hi)
        for i in range(k_hi):
            acc += mp.e ** y[i]
            above.append(mp.e ** acc)
        acc = mp.log(xe_lo)
        for i in range(k_lo):
            acc -= mp.e ** y[k_hi + i]
            below.append(mp.e ** acc)
        return above, below

    def residuals(*y):
        above, below = unpack(y)
        k2 = generalised_k2(x1, x2, above, below, n_inf, n_0)
        hi_edge, lo_edge = mp.log(k2(xe_hi)), mp.log(k2(xe_lo))
        return ([v - hi_edge for v in lobe_levels(k2, above, True, n_inf)] +
                [v - lo_edge for v in lobe_levels(k2, below, False, n_0)])

    # Start: the first zero of each leg a little beyond its edge, the others spread out.
    start = ([mp.log(mp.mpf("0.05"))] + [mp.log(mp.mpf("0.6"))] * (k_hi - 1) if k_hi else []) + \
            ([mp.log(mp.mpf("0.05"))] + [mp.log(mp.mpf("0.6"))] * (k_lo - 1) if k_lo else [])
    if start:
        y = mp.findroot(residuals, start if len(start) > 1 else start[0], tol=mp.mpf(10) ** -20, maxsteps=80)
        y = [y] if len(start) == 1 else [y[i] for i in range(len(start))]
        if max(abs(v) for v in residuals(*y)) > mp.mpf(10) ** -12:
            raise SystemExit("the lobes do not settle at one level")
    else:
        y = []
    above, below = unpack(y)
    eps2 = mp.mpf(10) ** (mp.mpf(ripple) / 10) - 1
    k2 = generalised_k2(x1, x2, above, below, n_inf, n_0)
    att = lambda x: 10 * mp.log10(1 + eps2 * k2(x))
    return (e_hi, e_lo), (att(xe_hi), att(xe_lo)), (above, below), (n_inf, n_0)


def degree_equation_db(n, ratio, ripple):
    k1 = mp.kfrom(q=mp.qfrom(k=1 / mp.mpf(ratio)) ** n)
    return 10 * mp.log10(1 + (mp.mpf(10) ** (mp.mpf(ripple) / 10) - 1) / k1 ** 2)


_log_steps = {}


def log_steps(sign):
    """The ratios 10^(sign 3 k / N), k = 0 .. N, of a leg's grid to its edge: the same for every
    run at this precision, so a server running the script many times takes them once."""
    key = (sign, mp.mp.prec)
    if key not in _log_steps:
        _log_steps[key] = [mp.make_mpf(v) for v in _log_step_values(sign)]
    return _log_steps[key]


def _log_step_values(sign):
    """The values of mp.mpf(10) ** (sign * 3 * mp.mpf(k) / N), k = 0 .. N, by the very operations
    mpmath's arithmetic runs for that expression (libmp's, at the working precision and rounding),
    with the one logarithm of 10 that its power takes for every fractional exponent taken once."""
    prec, rnd = mp.mp._prec_rounding
    ten, n = libmp.from_int(10), libmp.from_int(N)
    log_ten = libmp.mpf_log(ten, prec + 10, rnd)
    values = []
    for k in range(N + 1):
        t = libmp.mpf_div(libmp.mpf_mul_int(libmp.from_int(k), sign * 3, prec, rnd), n, prec, rnd)
        # mpf_pow(10, t): integral and half-integral exponents by its own roads, every other one
        # as exp(t log 10), the product exact.
        if t[2] >= -1:
            values.append(libmp.mpf_pow(ten, t, prec, rnd))
        else:
            values.append(libmp.mpf_exp(libmp.mpf_mul(t, log_ten), prec, rnd))
    return values


class _mpf_points:
    """The points of a grid held in a magnitude's native numbers, each given as the mpmath number
    of the same value when asked (local_tops asks for a few)."""

    def __init__(self, native, points):
        self.native, self.points = native, points

    def __getitem__(self, k):
        return self.native.mpf(self.points[k])


def leg_grid(native, w_edge, sign):
    """A leg's grid w_edge 10^(sign 3 k / N), k = 0 .. N, in ascending order: the products taken
    in the magnitude's native numbers (rounded as mpmath rounds them: the same points), as
    local_tops takes it, with the same in doubles."""
    key = (sign, mp.mp.prec, id(native.num))
    with native.context():
        if key not in _native_steps:
            _native_steps[key] = [native.num(step) for step in log_steps(sign)]
        edge = native.num(w_edge)
        points = [edge * step for step in _native_steps[key]]
    # The steps 10^(sign 3 k / N) rise (above the band) or fall (below it) strictly, each by far
    # more than a rounding, so the grid below the band is sorted reversed.
    if sign < 0:
        points.reverse()
    return _mpf_points(native, points), np.array([float(w) for w in points])


_native_steps = {}
_band_grids = {}


def band_grid(native, w1, w2):
    """The pass band's grid w1 + (w2 - w1) k / N, k = 0 .. N, held in the magnitude's native
    numbers (each point converted exactly), and the same in doubles: the same for every run over
    that band at this precision, so a server running the script many times takes each once."""
    key = (w1, w2, mp.mp.prec, id(native.num))
    if key not in _band_grids:
        band = [w1 + (w2 - w1) * k / N for k in range(N + 1)]
        with native.context():
            points = [native.num(w) for w in band]
        _band_grids[key] = (points, np.array([float(w) for w in band]))
    points, band_d = _band_grids[key]
    return _mpf_points(native, points), band_d


def main(argv):
    if len(argv) > 1 and argv[1] == "--check-degree-equation":
        worst = 0
        for n, ratio in ((3, "1.5"), (5, "1.3"), (7, "1.2")):
            _, least, _, _ = equiripple_design(n, n, ratio, ratio, "0.5", mp.mpf("0.4"), mp.mpf(1))
            want = degree_equation_db(n, ratio, "0.5")
            miss = max(abs(least[0] - want), abs(least[1] - want))
            worst = max(worst, miss)
            print("%d/%d at %s: %s / %s dB, degree equation %s dB" % (n, n, ratio, mp.nstr(least[0], 12),
                                                                        mp.nstr(least[1], 12), mp.nstr(want, 12)))
        return 0 if worst < mp.mpf(10) ** -9 else 1
    if len(argv) > 1 and argv[1] == "--design":
        n_lp, n_hp, r_lp, r_hp, ripple = int(argv[2]), int(argv[3]), argv[4], argv[5], argv[6]
        rest = argparse.ArgumentParser()
        rest.add_argument("--w1", required=True)
        rest.add_argument("--w2", required=True)
        b = rest.parse_args(argv[7:])
        edges, least, zeros, ends = equiripple_design(n_lp, n_hp, r_lp, r_hp, ripple, mp.mpf(b.w1), mp.mpf(b.w2))
        print("low-pass-leg edge", mp.nstr(edges[0], 17), "least", mp.nstr(least[0], 12))
        print("high-pass-leg edge", mp.nstr(edges[1], 17), "least", mp.nstr(least[1], 12))
        print("zeros above", " ".join(mp.nstr(mp.sqrt(z), 12) for z in zeros[0]), "below",
              " ".join(mp.nstr(mp.sqrt(z), 12) for z in zeros[1]), "infinity", ends[0], "origin", ends[1])
        return 0
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--w1", required=True)
    ap.add_argument("--w2", required=True)
    ap.add_argument("--low-pass-ratio", required=True)
    ap.add_argument("--high-pass-ratio", required=True)
    a = ap.parse_args(argv[1:])
    p = [mp.mpf(x) for x in a.p.split(",")]
    e = [mp.mpf(x) for x in a.e.split(",")]
    w1, w2 = mp.mpf(a.w1), mp.mpf(a.w2)
    g = axis_magnitude(list(reversed(p)), list(reversed(e)))

    band, band_d = band_grid(g.native, w1, w2)
    peak = max([g(w1), g(w2)] + [m for _, m in local_tops(g, band, p, e, band_d)])
    print("peak", mp.nstr(peak, 17))

    def edge(ratio, sign):
        b = mp.mpf(ratio) * (w2 - w1)
        return (mp.sqrt(b * b + 4 * w1 * w2) + sign * b) / 2

    def db(m):
        return -20 * mp.log10(m / peak)

    for name, ratio, sign in (("low-pass-leg", a.low_pass_ratio, 1), ("high-pass-leg", a.high_pass_ratio, -1)):
        w_edge = edge(ratio, sign)
        grid, grid_d = leg_grid(g.native, w_edge, sign)
        tops = local_tops(g, grid, p, e, grid_d)
        at, top = w_edge, g(w_edge)
        for w, m in tops:
            if m > top:
                at, top = w, m
        print(name, "edge", mp.nstr(w_edge, 17), "least", mp.nstr(db(top), 12), "at", mp.nstr(mp.mpf(at), 12))
        # outermost last: above the band from the edge up, below it from the edge down
        for w, m in (tops if sign > 0 else list(reversed(tops))):
            print(name, "lobe", mp.nstr(mp.mpf(w), 12), mp.nstr(db(m), 12))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

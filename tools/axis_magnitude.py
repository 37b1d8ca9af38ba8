"""|P(jw) / E(jw)| in mpmath for real polynomials P and E, from the real and imaginary parts of
P(jw) and E(jw): each is a real polynomial in w^2 (the even and the odd coefficients with
alternating signs), so that a point costs a third of the complex evaluation's operations and
gives the same figure at the working precision.

Where gmpy2 is there (mpmath's own fast backend), the point is evaluated with its MPFR numbers at
mpmath's working precision, operation for operation as mpmath does it (Horner's rule, then the
sum of squares, the quotient and the square root): each operation rounded to nearest, ties to
even, in both, so the figure is the same number, bit for bit, at a small part of the cost of
mpmath's own arithmetic written in Python."""
import contextlib

import mpmath as mp

try:
    import gmpy2
except ImportError:  # mpmath alone: its own arithmetic
    gmpy2 = None


def _parts(c):
    c = c[::-1]  # constant term first
    even = [(-1) ** (k // 2) * c[k] for k in range(0, len(c), 2)][::-1]
    odd = [(-1) ** (k // 2) * c[k] for k in range(1, len(c), 2)][::-1]
    return even, odd


def _mpmath_magnitude(pe, po, ee, eo):
    def mag(w):
        x = w * w
        pr, pi = mp.polyval(pe, x), (w * mp.polyval(po, x) if po else mp.mpf(0))
        er, ei = mp.polyval(ee, x), (w * mp.polyval(eo, x) if eo else mp.mpf(0))
        return mp.sqrt((pr * pr + pi * pi) / (er * er + ei * ei))

    mag.native = Native(contextlib.nullcontext, mag, mp.mpf, mp.mpf, mp.sqrt, mp.log10, mp.mpf)
    return mag


def _to_mpfr(v):
    """An mpmath number (or what mpmath takes for one) as the MPFR number of the same value
    (exact: its mantissa has at most the working precision's bits)."""
    sign, man, exp, _ = mp.mpf(v)._mpf_
    r = gmpy2.mpfr(man)
    r = gmpy2.mul_2exp(r, exp) if exp >= 0 else gmpy2.div_2exp(r, -exp)
    return -r if sign else r


def _to_mpf(r):
    if gmpy2.is_zero(r):
        return mp.mpf(0)
    man, exp = r.as_mantissa_exp()
    return mp.mpf((int(man), int(exp)))


def _mpfr_magnitude(pe, po, ee, eo):
    context = gmpy2.context(precision=mp.mp.prec, round=gmpy2.RoundToNearest,
                            emax=gmpy2.get_emax_max(), emin=gmpy2.get_emin_min())
    with gmpy2.local_context(context):
        cpe, cpo, cee, ceo = ([_to_mpfr(c) for c in part] for part in (pe, po, ee, eo))

    def polyval(coeffs, x):
        # mp.polyval: p = c[0], then p = c + x * p for each further coefficient.
        p = coeffs[0]
        for c in coeffs[1:]:
            p = c + x * p
        return p

    def native_mag(w):
        x = w * w
        pr = polyval(cpe, x)
        pi = w * polyval(cpo, x) if cpo else gmpy2.mpfr(0)
        er = polyval(cee, x)
        ei = w * polyval(ceo, x) if ceo else gmpy2.mpfr(0)
        return gmpy2.sqrt((pr * pr + pi * pi) / (er * er + ei * ei))

    def mag(w):
        with gmpy2.local_context(context):
            return _to_mpf(native_mag(_to_mpfr(w)))

    mag.native = Native(lambda: gmpy2.local_context(context), native_mag, _to_mpfr, _to_mpf, gmpy2.sqrt, gmpy2.log10,
                        gmpy2.mpfr)
    return mag


class Native:
    """The numbers a magnitude is worked out in, for a caller's own loops over many points
    (a grid, a search): `context()` holds while they are used; `num` takes an mpmath number, an
    integer or a decimal text in, `mpf` gives one back, `mag` is the magnitude of a native w.
    In them, +, -, *, / and sqrt round as mpmath's own do: a loop written in them gives the
    numbers it gives in mpmath. `log10` is MPFR's, correctly rounded, where mpmath's may differ
    from it in the last bit (a part in 1e49 at 50 digits). `parse` takes a decimal text straight
    in: rounded once to nearest at the working precision, as mpmath rounds it (both round the
    exact decimal value correctly), so it is num(mpf(text))."""

    def __init__(self, context, mag, num, mpf, sqrt, log10, parse):
        self.context, self.mag, self.num, self.mpf, self.sqrt = context, mag, num, mpf, sqrt
        self.log10, self.parse = log10, parse


def axis_magnitude(p, e):
    """p, e: coefficients, highest power first (as mp.polyval takes them). A function of w."""
    pe, po = _parts(p)
    ee, eo = _parts(e)
    if gmpy2 is not None and mp.libmp.BACKEND == "gmpy":
        return _mpfr_magnitude(pe, po, ee, eo)
    return _mpmath_magnitude(pe, po, ee, eo)


def double_magnitude(p, e, w):
    """|G(j w)| over the array w in double precision, and a bound of its relative error: Horner's
    rule errs by at most (2 n + 2) eps times the sum of |c_i| |w|^i (the coefficients' own rounding
    included), relative to |P| and |E| each. p, e: coefficients, constant term first."""
    import numpy as np

    pd = np.array([float(c) for c in reversed(p)])
    ed = np.array([float(c) for c in reversed(e)])
    s = 1j * w
    with np.errstate(divide="ignore", invalid="ignore"):
        pv, ev = np.polyval(pd, s), np.polyval(ed, s)
        sp, se = np.polyval(np.abs(pd), np.abs(w)), np.polyval(np.abs(ed), np.abs(w))
        unit = np.finfo(float).eps
        bound = ((2 * len(pd) + 2) * unit * sp / np.abs(pv) + (2 * len(ed) + 2) * unit * se / np.abs(ev))
        return np.abs(pv / ev), np.nan_to_num(bound, nan=np.inf)


def possible_tops(p, e, grid_d):
    """The indices k, 0 < k < len(grid_d) - 1, of a sorted grid (in doubles) at which |G| may have
    a local top (at least both neighbours): those that are one in double precision within the
    error bound of the three values (and a millionth, far above what rounding the grid's points to
    doubles moves |G| by). No local top of the exact values is passed over, so a caller deciding
    on the exact values at these points and their neighbours finds the tops a pass over the whole
    exact grid finds. p, e: coefficients, constant term first."""
    import numpy as np

    values_d, bound = double_magnitude(p, e, grid_d)
    tol = 1e-6 + 4 * (bound[:-2] + bound[1:-1] + bound[2:])
    mid = values_d[1:-1]
    return np.nonzero((mid >= values_d[:-2] * (1 - tol)) & (mid >= values_d[2:] * (1 - tol)))[0] + 1


_uniform_grids = {}


def uniform_grid(native, w1, w2, m):
    """The points w1 + (w2 - w1) k / m, k = 0 .. m, worked out in the magnitude's native numbers
    (inside native.context()), and the same in doubles: the same for every G over that band at this
    precision, so a server running a script many times takes each once. w1, w2: mpmath numbers."""
    import numpy as np

    key = (w1, w2, m, mp.mp.prec, id(native.num))
    if key not in _uniform_grids:
        w1n, w2n = native.num(w1), native.num(w2)
        points = [w1n + (w2n - w1n) * k / m for k in range(m + 1)]
        _uniform_grids[key] = (points, np.array([float(w) for w in points]))
    return _uniform_grids[key]


def grid_tops(native, points, p, e, points_d=None):
    """For a sorted grid of points in the magnitude's native numbers (inside native.context()):
    the indices of the grid's local tops (at least both neighbours), its largest value and the
    function giving the value at index k. The values are worked out at the ends and about the
    points possible_tops leaves, and the grid's largest value is at an end or a local top: the
    same tops and the same largest value as from every point of the grid. p, e: coefficients,
    constant term first; points_d: the grid in doubles, when already at hand."""
    import numpy as np

    values = {}

    def value(k):
        if k not in values:
            values[k] = native.mag(points[k])
        return values[k]

    if points_d is None:
        points_d = np.array([float(w) for w in points])
    candidates = possible_tops(p, e, points_d)
    tops = [k for k in (int(c) for c in candidates) if value(k) >= value(k - 1) and value(k) >= value(k + 1)]
    return tops, max([value(0), value(len(points) - 1)] + [value(k) for k in tops]), value


def _check():
    """The MPFR evaluation against mpmath's own, bit for bit, and both against |P(jw) / E(jw)|
    evaluated as complex numbers at twice the precision (within 1e-15: far below any figure the
    tests draw from it, far above what a slip in the even and odd parts would leave): narrow-band
    polynomials of high order (the cancellation the working precision is there for), an all-pole
    and an odd P, on and about the band and far out. Exit status 1 on a miss, or when gmpy2 is
    missing (nothing would be checked)."""
    import random

    if gmpy2 is None or mp.libmp.BACKEND != "gmpy":
        print("gmpy2 is not mpmath's backend here: the MPFR evaluation is not used")
        return 1
    rng = random.Random(167)
    misses = checked = 0
    for dps in (40, 50):
        mp.mp.dps = dps
        cases = []
        # A narrow band pass: E(s) the product of (s^2 + a s + w0^2) about w0 = 1, P(s) of zeros
        # on the axis beside the band.
        for order in (3, 6, 9, 14):
            e = [mp.mpf(1)]
            for k in range(order):
                w0 = 1 + mp.mpf(rng.uniform(-0.05, 0.05))
                e = _polymul(e, [mp.mpf(1), mp.mpf(rng.uniform(0.005, 0.05)), w0 * w0])
            p = [mp.mpf(1)]
            for k in range(order // 2):
                wz = mp.mpf(rng.choice((0.8, 1.25))) + mp.mpf(rng.uniform(0, 0.1))
                p = _polymul(p, [mp.mpf(1), mp.mpf(0), wz * wz])
            cases.append((p, e, [1 + mp.mpf(k) / 997 * (-1) ** k for k in range(60)]))
        cases.append(([mp.mpf(3)], [mp.mpf(1), mp.mpf(2), mp.mpf(2), mp.mpf(1)],
                      [mp.mpf(k) / 7 for k in range(1, 40)]))            # all-pole, Butterworth 3
        cases.append(([mp.mpf(2), mp.mpf(0)], [mp.mpf(1), mp.mpf("0.1"), mp.mpf(1)],
                      [mp.mpf(10) ** k for k in range(-6, 7)]))          # odd P: a band pass of order 1
        for p, e, points in cases:
            fast, plain = axis_magnitude(p, e), _mpmath_magnitude(*_parts(p), *_parts(e))
            for w in points:
                checked += 1
                a, b = fast(w), plain(w)
                with mp.workdps(2 * dps):
                    s = mp.mpc(0, w)
                    direct = abs(mp.polyval(p, s) / mp.polyval(e, s))
                if a != b or abs(a - direct) > mp.mpf(10) ** -15 * direct:
                    misses += 1
                    print("miss at dps %d, w %s: %s / %s / %s" % (dps, mp.nstr(w, 17), a, b, direct))
        # A caller's loops in the native numbers: a grid, the golden ratio and a section of it
        # (as the references' searches for a top take them) are mpmath's figures.
        nat = axis_magnitude(cases[0][0], cases[0][1]).native
        w1, w2 = mp.mpf("0.9"), mp.mpf(1)
        with nat.context():
            w1n, w2n = nat.num(w1), nat.num(w2)
            golden = (nat.sqrt(nat.num(5)) - 1) / 2
            ours = [w1n + (w2n - w1n) * k / 4000 for k in range(0, 4001, 37)]
            ours += [w - golden * (w - w1n) for w in ours] + [(w1n + w) / 2 for w in ours]
            ours = [nat.mpf(w) for w in ours] + [nat.mpf(nat.mag(nat.num(w))) for w in (w1, w2)]
        golden = (mp.sqrt(5) - 1) / 2
        theirs = [w1 + (w2 - w1) * k / 4000 for k in range(0, 4001, 37)]
        theirs += [w - golden * (w - w1) for w in theirs] + [(w1 + w) / 2 for w in theirs]
        theirs += [_mpmath_magnitude(*_parts(cases[0][0]), *_parts(cases[0][1]))(w) for w in (w1, w2)]
        checked += len(theirs)
        for a, b in zip(ours, theirs):
            if a != b:
                misses += 1
                print("miss at dps %d in the native numbers: %s / %s" % (dps, a, b))
        # Decimal texts as a netlist's points are printed ("%.17g"), taken straight in and through
        # mpmath: the same numbers.
        texts = ["%.17g" % (rng.uniform(0.5, 2) * 10.0 ** rng.randint(-30, 30)) for _ in range(400)]
        texts += ["0.5", "1", "6.2831853071795862", "1e-300", "9.9999999999999995e+299"]
        with nat.context():
            for t in texts:
                checked += 1
                if nat.parse(t) != nat.num(mp.mpf(t)):
                    misses += 1
                    print("miss at dps %d reading %s" % (dps, t))
    print("%d points, %d misses" % (checked, misses))
    return 1 if misses else 0


def _polymul(a, b):
    out = [mp.mpf(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


if __name__ == "__main__":
    import sys

    sys.exit(_check() if sys.argv[1:] == ["--check"] else 2)

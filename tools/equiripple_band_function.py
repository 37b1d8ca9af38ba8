"""The equiripple band function of a two-sided band pass with transmission zeros, for the
references of those band passes (two_sided_zero_band_reference.py, two_sided_band_reference.py):
with the band w1 .. w2 in X = w^2 mapped onto [-1, 1] by t = (2 X - X1 - X2) / (X2 - X1) and, for
every transmission zero at X_k (the origin included), u_k = (t - 1/t_k) / (1 - t/t_k),

    |K|^2 = (1 + cosh theta) / 2,  theta = n_inf acosh t + sum over the zeros of m_k acosh u_k

(m_k the zero's multiplicity in s: 2 for a pair, the zero count at the origin): 0 .. 1 over the
band and 1 at both edges. Nothing of the program is used."""
import mpmath as mp

from axis_magnitude import gmpy2, _to_mpf, _to_mpfr


def generalised_k2(x1, x2, above, below, n_inf, n_0):
    """|K(jw)|^2 as a function of X = w^2, of the equiripple band function with those transmission
    zeros (each zero's place on the band's scale taken once for all the points asked)."""
    tmap = lambda v: (2 * v - x1 - x2) / (x2 - x1)
    zeros = [(tmap(xk), m) for xk, m in [(mp.mpf(0), n_0)] + [(z, 2) for z in above + below] if m != 0]
    zeros = [(tk, 1 / tk, m) for tk, m in zeros]
    if gmpy2 is not None and mp.libmp.BACKEND == "gmpy":
        return _mpfr_k2(x1, x2, zeros, n_inf)

    def k2(x):
        t = mp.mpc(tmap(x))
        theta = n_inf * mp.acosh(t)
        for tk, inverse, m in zeros:
            theta += m * mp.acosh((t - inverse) / (1 - t / tk))
        return mp.re((1 + mp.cosh(theta)) / 2)

    return k2


def _mpfr_k2(x1, x2, zeros, n_inf):
    """The same |K|^2 in MPFR and MPC numbers at mpmath's working precision (mpmath's own fast
    backend): the band's scale t and each zero's u_k in real arithmetic, every operation rounded
    to nearest as mpmath rounds it, then the inverse hyperbolic cosines and the cosine of theta of
    complex arguments with an imaginary part of +0 (mpmath's zero has no sign: the same branches).
    Those functions are correctly rounded in MPC, within a unit or two in the last place of
    mpmath's (parts in 1e40 of |K|^2, far below the 1e-20 the zeros are solved to): the designs'
    printed figures are the same."""
    context = gmpy2.context(precision=mp.mp.prec, round=gmpy2.RoundToNearest,
                            emax=gmpy2.get_emax_max(), emin=gmpy2.get_emin_min())
    with gmpy2.local_context(context):
        a, b = _to_mpfr(x1), _to_mpfr(x2)
        terms = [(_to_mpfr(tk), _to_mpfr(inverse), m) for tk, inverse, m in zeros]

    def native_k2(x):
        t = (2 * x - a - b) / (b - a)
        theta = n_inf * gmpy2.acosh(gmpy2.mpc(t))
        for tk, inverse, m in terms:
            theta += m * gmpy2.acosh(gmpy2.mpc((t - inverse) / (1 - t / tk)))
        return ((1 + gmpy2.cosh(theta)) / 2).real

    def k2(x):
        with gmpy2.local_context(context):
            return _to_mpf(native_k2(_to_mpfr(x)))

    # For a caller's own loops in these numbers (inside the context): X in, |K|^2 out.
    k2.native = (lambda: gmpy2.local_context(context), native_k2)
    return k2

"""|P(jw) / E(jw)| in mpmath for real polynomials P and E, from the real and imaginary parts of
P(jw) and E(jw): each is a real polynomial in w^2 (the even and the odd coefficients with
alternating signs), so that a point costs a third of the complex evaluation's operations and
gives the same figure at the working precision."""
import mpmath as mp


def _parts(c):
    c = c[::-1]  # constant term first
    even = [(-1) ** (k // 2) * c[k] for k in range(0, len(c), 2)][::-1]
    odd = [(-1) ** (k // 2) * c[k] for k in range(1, len(c), 2)][::-1]
    return even, odd


def axis_magnitude(p, e):
    """p, e: coefficients, highest power first (as mp.polyval takes them). A function of w."""
    pe, po = _parts(p)
    ee, eo = _parts(e)

    def mag(w):
        x = w * w
        pr, pi = mp.polyval(pe, x), (w * mp.polyval(po, x) if po else mp.mpf(0))
        er, ei = mp.polyval(ee, x), (w * mp.polyval(eo, x) if eo else mp.mpf(0))
        return mp.sqrt((pr * pr + pi * pi) / (er * er + ei * ei))

    return mag

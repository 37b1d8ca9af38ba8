#!/usr/bin/env python3
"""Writes the table of what the 80-bit coefficient form of an elliptic G(s) can hold.

G(s) = N(s) / D(s) of the exact low-pass prototype (pass-band edge 1, ripple Ap dB, attenuation
As dB, the stop-band edge from the degree equation) is formed with mpmath at 50 digits from its
closed-form zeros and poles (Jacobi's elliptic functions). An even order has its attenuation
measured from the pass-band peak, one ripple above its value at w = 0, so its stop band lies
As + Ap below the peak. Each coefficient of N and D is then rounded to the nearest value with a
64-bit significand (the x87 extended format of long double) and the loss 20 log10 |D(jw) / N(jw)|
of the rounded G, taken from its smallest pass-band value, is measured at the exact design's
pass-band maxima of the loss (and the edge w = 1) and at its stop-band minima (and the stop-band
edge). The table holds how far the rounded G misses Ap and As there: a design delivered in that
coefficient form cannot be trusted closer than these figures.

Rows: n = 3..20, Ap in 0.01, 0.1, 0.5, 1 dB, As in 40, 60, 80, 100 dB (the stop-band edge ratio
written as 0), then the stop band given as the edge ratio r in 1.05, 1.2, 2 for Ap in 0.01 and
1 dB (As written as 0; the attenuation miss is then the stop band's dip below its edge).

  tools/gen_elliptic_coefficient_limit.py                 print the table source to stdout
  tools/gen_elliptic_coefficient_limit.py --write FILE    write it to FILE
  tools/gen_elliptic_coefficient_limit.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import sys

import mpmath as mp

from generated_table import emit

mp.mp.dps = 50


def prototype(n, ap, a_s):
    """Zeros, poles and the stop-band edge of the elliptic low pass (a_s below the peak)."""
    ten = mp.mpf(10)
    eps = mp.sqrt(ten ** (ap / 10) - 1)
    k1 = eps / mp.sqrt(ten ** (mp.mpf(a_s) / 10) - 1)
    m = mp.mfrom(q=mp.qfrom(m=k1 ** 2) ** (mp.mpf(1) / n))
    big_k = mp.ellipk(m)
    v0 = big_k * mp.ellipf(mp.atan(1 / eps), 1 - k1 ** 2) / (n * mp.ellipk(k1 ** 2))
    sv, cv, dv = (mp.ellipfun(f, v0, m=1 - m) for f in ("sn", "cn", "dn"))
    zeros, poles = [], []
    for j in range(1 - n % 2, n, 2):
        u = j * big_k / n
        s, c, d = (mp.ellipfun(f, u, m=m) for f in ("sn", "cn", "dn"))
        if j != 0:
            zeros += [1j / (mp.sqrt(m) * s), -1j / (mp.sqrt(m) * s)]
        p = -(c * d * sv * cv + 1j * s * dv) / (1 - (d * sv) ** 2)
        poles += [p] if j == 0 else [p, mp.conj(p)]
    return zeros, poles, 1 / mp.sqrt(m)


def expand(roots):
    """Coefficients, highest power first, of the monic polynomial with these roots."""
    c = [mp.mpc(1)]
    for r in roots:
        c = c + [0]
        c = [c[i] - r * (c[i - 1] if i > 0 else 0) for i in range(len(c))]
    return [x.real for x in c]


def rounded(coefficients):
    out = []
    for x in coefficients:
        with mp.workprec(64):
            y = +x
        out.append(mp.mpf(y))
    return out


def value(c, s):
    v = 0
    for x in c:
        v = v * s + x
    return v


def loss(d, nn, w):
    s = 1j * w
    return 20 * mp.log10(abs(value(d, s)) / abs(value(nn, s)))


def golden(f, a, b, sign):
    g = (mp.sqrt(5) - 1) / 2
    for _ in range(70):
        x1, x2 = b - g * (b - a), a + g * (b - a)
        if sign * f(x1) >= sign * f(x2):
            b = x2
        else:
            a = x1
    return (a + b) / 2


def extremes(f, ws, sign):
    """The local extremes of f over the sampled points ws, refined."""
    v = [sign * f(w) for w in ws]
    found = []
    for i in range(1, len(ws) - 1):
        if v[i] >= v[i - 1] and v[i] >= v[i + 1]:
            a, b = sorted((ws[i - 1], ws[i + 1]))
            found.append(golden(f, a, b, sign))
    return found


def ratio_attenuation(n, ap, r):
    """The attenuation below the pass-band peak that the degree equation gives the edge ratio r."""
    m1 = mp.mfrom(q=mp.qfrom(m=1 / mp.mpf(r) ** 2) ** n)
    return 10 * mp.log10((mp.mpf(10) ** (ap / 10) - 1) / m1 + 1)


def misses(n, ap, a_s, r=None):
    if r is not None:
        a_s = ratio_attenuation(n, ap, r)
    elif n % 2 == 0:
        a_s += ap
    zeros, poles, edge = prototype(n, ap, a_s)
    d, nn = expand(poles), expand(zeros)
    d64, n64 = rounded(d), rounded(nn)
    m = 1 / edge ** 2
    big_k = mp.ellipk(m)
    samples = 24 * n
    pass_w = [mp.ellipfun("sn", big_k * i / samples, m=m) for i in range(samples + 1)]
    # Between the sampled pass-band points, so that no sample falls on a transmission zero.
    stop_w = [edge / mp.ellipfun("sn", big_k * (i + mp.mpf(1) / 2) / samples, m=m) for i in range(samples)]
    exact = lambda w: loss(d, nn, w)
    valleys = extremes(exact, pass_w, -1) + [mp.mpf(0)]
    floor = min(loss(d64, n64, w) for w in valleys)
    held = lambda w: loss(d64, n64, w) - floor
    peaks = extremes(exact, pass_w, 1) + [mp.mpf(1)]
    dips = extremes(exact, stop_w, -1) + [edge]
    ripple = max(held(w) for w in peaks) - ap
    # The ratio form asks for no attenuation of its own: the stop band must not dip below its edge.
    stop = min(held(w) for w in dips) - (held(edge) if r is not None else a_s)
    return ripple, stop


def row(n, ap, a_s, r, missed):
    figures = tuple(mp.nstr(x, 3, min_fixed=0, max_fixed=0) for x in missed)
    return "    {%d, %sL, %d, %sL, %sL, %sL}," % ((n, ap, a_s, r) + figures)


def main(argv):
    rows = []
    for n in range(3, 21):
        for ap in ("0.01", "0.1", "0.5", "1"):
            for a_s in (40, 60, 80, 100):
                rows.append(row(n, ap, a_s, "0", misses(n, mp.mpf(ap), a_s)))
    for n in range(3, 21):
        for ap in ("0.01", "1"):
            for r in ("1.05", "1.2", "2"):
                rows.append(row(n, ap, 0, r, misses(n, mp.mpf(ap), 0, mp.mpf(r))))
    source = (
        "// Generated by tools/gen_elliptic_coefficient_limit.py (mpmath, 50 digits): do not edit.\n"
        "// {order, ripple dB, attenuation dB, edge ratio, ripple miss dB, attenuation miss dB} of the\n"
        "// exact elliptic G(s) with its coefficients rounded to the 80-bit format.\n"
        + "\n".join(rows)
        + "\n"
    )
    return emit(source, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

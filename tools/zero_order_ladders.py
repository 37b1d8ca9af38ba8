#!/usr/bin/python3
"""Which orders of the finite transmission zeros give a lumped low-pass (or high-pass) ladder of
positive parts, worked out afresh in 60-digit arithmetic (mpmath), with no part of the program.

Design   |G(jw)|^2 = A(x) / B(x), x = w^2, from the closed forms, pass-band edge at w = 1:
           Chebyshev II   A = e^2 Q(x)^2, B = x^n + A, Q(w^2) = w^n T_n(ws / w), e^2 set so that
                          the edge loses the typed Ap dB (T_n(ws) e)^2 = 1 / (10^(Ap/10) - 1);
           elliptic       A = prod (x - z_i)^2, B = A + e^2 C^2 x^(n mod 2) prod (x - r_i)^2, with
                          r_i = sn((2i - 1 + n mod 2) K / n, k)^2 the reflection zeros, z_i =
                          1 / (k^2 r_i) the transmission zeros, k = 1 / ws, C such that
                          |R(1)| = 1 and e^2 = 10^(rp/10) - 1.
         Even orders are taken in their modified form (the lowest reflection zero to the origin,
         the highest transmission zero to infinity, the edge kept at 1): the Moebius map of x,
         y = alpha (x - a^2) / (1 - x / b^2), alpha = (1 - 1/b^2) / (1 - a^2), applied to every
         root of A and B; the classical stop edge is the one that maps onto the asked ratio ws.
         Each classical design is held to scipy's cheb2ap / ellipap (zeros and poles, 1e-9).
         G = P / E with E the left-half-plane roots of B(-s^2), P from the zeros, G(0) = 1.
Ends     "0:R" ideal source into R (the ladder seen from its load end; the ideal source is a
         voltage source, a short, after a series element and a current source, an open, after a
         shunt one, as the program's netlists drive a 0 ohm source),
         "R:open" from R into an open load (seen from its source end), "1:r" between 1 ohm and r:
           ideal source  the port immittance is n/m or m/n (the one with a pole at infinity), taken
                         as an impedance or as an admittance, m and n the even and odd parts of E
                         (V2 / Vs = -y21 / (y22 + 1/R) = c P / E for either);
           open load     the same for z11 (V2 / Vs = z21 / (z11 + R));
           two resistors |S21|^2 = t |G|^2, t = 4 r / (1 + r)^2 (a ladder of plain parts at DC is
                         the resistive divider), F(s) F(-s) = E E* - t P P*, every F of real
                         coefficients (each root pair off the axis from either half plane), and
                         Z = (E + F) / (E - F) taken as an impedance or as an admittance.
Ladder   for every order of the symbols (each finite zero once, "inf" for each zero at infinity,
         n - 2m of them): "inf" removes the whole pole at infinity (a series inductor from an
         impedance, a shunt capacitor from an admittance) and goes on with the reciprocal; a
         finite zero w removes the share a = X(jw) / (jw) of that pole (leaving X a zero at jw),
         then the pole pair at +-jw of the reciprocal (a shunt series resonator after a series
         inductor, a series parallel tank after a shunt capacitor) and goes on with the same kind
         of immittance. The expansion must end in the far resistor (a positive constant: r, or
         1/r, which realises the other ratio), or in nothing (the short of an ideal source, the
         open of an open load). Every ladder of positive parts is then analysed as built (chain
         matrices): |V(load) / V(source)| against c |G| on a grid (and the level t between
         resistors), spread under 1e-30.

A high pass is the low pass under s -> 1/s element by element (an inductor becomes a capacitor
of the reciprocal value and so on, a resonator stays one at 1/w), which keeps every sign: its
orders are the low pass's.

  zero_order_ladders.py --kind cheb2|ellip --order N --ratio WS [--ap DB | --rp DB] --ends E
  zero_order_ladders.py --table          the scan of the design table (orders 3-7, ratios
                                         1.2/1.5/2, ends 0:50, 50:open, 1, 1.2, 1.5, 2, 0.5)
  zero_order_ladders.py --gs NUM DEN --ends E   a given G(s) (coefficients from the constant up)
"""
import argparse
import itertools
import sys

import mpmath as mp
import numpy as np
from scipy import signal

mp.mp.dps = 60
TINY = mp.mpf(10) ** -40


# ---- polynomials: lists of coefficients from the constant term up -------------------------------

def trim(p, rel=mp.mpf(10) ** -35):
    p = list(p)
    scale = max([abs(c) for c in p] + [mp.mpf(0)])
    while len(p) > 1 and abs(p[-1]) <= rel * scale:
        p.pop()
    return p


def padd(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + (b[i] if i < len(b) else 0) for i in range(n)]


def pscale(a, c):
    return [c * x for x in a]


def pmul(a, b):
    out = [mp.mpf(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


def pval(a, s):
    v = mp.mpf(0)
    for c in reversed(a):
        v = v * s + c
    return v


def pdivmod(a, b):
    a = list(a)
    q = [mp.mpf(0)] * max(len(a) - len(b) + 1, 1)
    for k in range(len(a) - len(b), -1, -1):
        c = a[k + len(b) - 1] / b[-1]
        q[k] = c
        for j, y in enumerate(b):
            a[k + j] -= c * y
    return q, a[:max(len(b) - 1, 1)]


def from_roots(roots, lead=1):
    p = [mp.mpc(lead)]
    for r in roots:
        p = pmul(p, [-r, 1])
    return [mp.re(c) for c in p]


def roots_of(p):
    p = trim(p)
    if len(p) == 1:
        return []
    return mp.polyroots(list(reversed(p)), maxsteps=400, extraprec=400)


def even_odd(p):
    return ([c if i % 2 == 0 else 0 for i, c in enumerate(p)], [c if i % 2 == 1 else 0 for i, c in enumerate(p)])


def mirror(p):
    """p(-s)."""
    return [c if i % 2 == 0 else -c for i, c in enumerate(p)]


# ---- designs ----------------------------------------------------------------------------------

def chebyshev_t(n, x):
    return mp.cosh(n * mp.acosh(x)) if x >= 1 else mp.cos(n * mp.acos(x))


def cheb2_classical(n, ap, ws):
    """Roots in x of A (the transmission zeros, each double) and B, and the leading terms."""
    e2 = 1 / ((mp.mpf(10) ** (mp.mpf(ap) / 10) - 1) * chebyshev_t(n, ws) ** 2)
    zeros = []
    for k in range(1, n + 1):
        c = mp.cos((2 * k - 1) * mp.pi / (2 * n))
        if abs(c) > mp.mpf(10) ** -30 and c > 0:
            zeros.append((ws / c) ** 2)
    # Q(x) = w^n T_n(ws / w): its roots in x are the zeros; Q's leading term (the highest power of
    # w, n - (n mod 2)) is the coefficient of T_n's lowest power times ws^that power.
    q = from_roots(zeros)
    q_at_1 = chebyshev_t(n, ws)
    q = pscale(q, q_at_1 / pval(q, 1))
    a = pscale(pmul(q, q), e2)
    xn = [mp.mpf(0)] * n + [mp.mpf(1)]
    b = padd(xn, a)
    return zeros, a, b, e2


def elliptic_classical(n, rp, ws):
    k = 1 / mp.mpf(ws)
    m = k * k
    K = mp.ellipk(m)
    odd = n % 2
    r = [mp.ellipfun('sn', (2 * i - 1 + odd) * K / n, m=m) ** 2 for i in range(1, n // 2 + 1)]
    z = [1 / (m * ri) for ri in r]
    e2 = mp.mpf(10) ** (mp.mpf(rp) / 10) - 1
    num = from_roots(r)
    den = from_roots(z)
    if odd:
        num = pmul(num, [0, 1])
    c = pval(den, 1) / pval(num, 1)  # |R(1)| = 1; R^2 = x^odd c^2 num^2 / den^2 (num holds x)
    a = pmul(den, den)
    # R(w)^2 = c^2 w^(2 odd) prod(x - r)^2 / prod(x - z)^2; with num holding one x for odd n,
    # w^2 prod(x - r)^2 = num(x)^2 / x.
    nn = pmul(num, num)
    if odd:
        nn = nn[1:]
    b = padd(a, pscale(nn, e2 * c * c))
    return z, a, b, e2


def moebius(a2, b2):
    alpha = (1 - 1 / b2) / (1 - a2)
    return lambda x: alpha * (x - a2) / (1 - x / b2)


def lowest_reflection_zero(kind, n, ws):
    if kind == "cheb2":
        return mp.mpf(0)
    m = 1 / mp.mpf(ws) ** 2
    return mp.ellipfun('sn', mp.ellipk(m) / n, m=m) ** 2


def classical(kind, n, level, ws):
    return cheb2_classical(n, level, ws) if kind == "cheb2" else elliptic_classical(n, level, ws)


def design(kind, n, level, ws):
    """(P, E) of the low pass, coefficients from the constant up, G(0) = 1."""
    ws = mp.mpf(ws)
    if n % 2 == 0:
        # The classical stop edge that the modified design moves onto ws.
        def moved_edge(w0):
            z, _, _, _ = classical(kind, n, level, w0)
            f = moebius(lowest_reflection_zero(kind, n, w0), max(z))
            return mp.sqrt(f(w0 * w0)) - ws
        lo, hi = mp.mpf(1) + mp.mpf(10) ** -12, ws
        for _ in range(200):
            mid = (lo + hi) / 2
            if moved_edge(mid) > 0:
                hi = mid
            else:
                lo = mid
        ws0 = (lo + hi) / 2
    else:
        ws0 = ws
    zeros, a, b, _ = classical(kind, n, level, ws0)
    check_against_scipy(kind, n, level, ws0, zeros, b)
    xb = roots_of(b)
    xz = list(zeros)
    if n % 2 == 0:
        f = moebius(lowest_reflection_zero(kind, n, ws0), max(zeros))
        top = max(zeros)
        xz = [f(x) for x in zeros if abs(x - top) > mp.mpf(10) ** -30 * top]
        xb = [f(x) for x in xb]
    poles = []
    for x in xb:
        s = mp.sqrt(-mp.mpc(x))
        poles.append(s if mp.re(s) < 0 else -s)
    e = from_roots(poles)
    p = [mp.mpf(1)]
    for x in xz:
        p = pmul(p, [mp.re(x), 0, 1])
    p = pscale(p, e[0] / p[0])
    return p, e


def check_against_scipy(kind, n, level, ws0, zeros, b):
    """The classical design's zeros and poles against scipy (its stop edge at ws0)."""
    if kind == "cheb2":
        # cheb2ap puts its stop edge at 1 with As there; As from the pass edge's Ap.
        e2 = 1 / ((10 ** (float(level) / 10) - 1) * float(chebyshev_t(n, ws0)) ** 2)
        z, p, _ = signal.cheb2ap(n, 10 * np.log10(1 + 1 / e2))
        z, p = z * float(ws0), p * float(ws0)
    else:
        k = 1 / float(ws0)
        zl = sorted(float(mp.sqrt(x)) for x in zeros)
        # The stop-band level of the classical design from its own B / A at the stop edge.
        aa = from_roots([x for x in zeros for _ in (0, 1)])
        rs = 10 * np.log10(float(pval(b, ws0 ** 2) / pval(aa, ws0 ** 2)))
        z, p, _ = signal.ellipap(n, float(level), rs)
        del k, zl
    got_zeros = sorted(float(mp.sqrt(x)) for x in zeros)
    want_zeros = sorted(abs(complex(w).imag) for w in z if complex(w).imag > 0)
    assert len(got_zeros) == len(want_zeros) and all(
        abs(g - w) <= 1e-9 * w for g, w in zip(got_zeros, want_zeros)), (got_zeros, want_zeros)
    got_poles = []
    for x in roots_of(b):
        s = mp.sqrt(-mp.mpc(x))
        got_poles.append(complex(s if mp.re(s) < 0 else -s))
    for w in p:
        assert min(abs(w - g) for g in got_poles) <= 1e-8 * abs(w), (w, got_poles)


# ---- ladder extraction -----------------------------------------------------------------------

class Ladder:
    def __init__(self, kind):
        self.start = kind
        self.parts = []   # (label, values)
        self.far = None
        self.far_end = None


def residue_at_infinity(num, den):
    if len(num) == len(den) + 1:
        return num[-1] / den[-1]
    return None


def extract(num, den, kind, symbols, end):
    """One expansion; returns (Ladder, None) or (None, why)."""
    lad = Ladder(kind)
    num, den = trim(num), trim(den)
    for sym in symbols:
        if sym == "inf":
            v = residue_at_infinity(num, den)
            if v is None:
                return None, "no pole at infinity"
            lad.parts.append(("Ls" if kind == "Z" else "Cp", [v]))
            rest = trim(padd(num, pscale([0] + den, -v)))
            if all(abs(c) <= TINY * max(abs(x) for x in num) for c in rest):
                lad.far = 0
                # The far end: a short after a series element (a voltage source, or a load
                # short), an open after a shunt element (a current source, or an open load).
                lad.far_end = "short" if kind == "Z" else "open"
                wanted = {"short": ("short",), "open": ("open",), "ideal": ("short", "open")}.get(end, ())
                return (lad, None) if sym is symbols[-1] and lad.far_end in wanted else (None, "ends early")
            num, den = den, rest
            kind = "Y" if kind == "Z" else "Z"
            continue
        w = mp.mpf(sym)
        s0 = mp.mpc(0, w)
        if residue_at_infinity(num, den) is None:
            return None, "no pole at infinity to share"
        a = pval(num, s0) / (pval(den, s0) * s0)
        if abs(mp.im(a)) > mp.mpf(10) ** -25 * abs(a):
            return None, "not lossless at the zero"
        a = mp.re(a)
        rest = padd(num, pscale([0] + den, -a))
        q, r = pdivmod(rest, [w * w, 0, 1])
        if max(abs(c) for c in r) > mp.mpf(10) ** -25 * max(abs(c) for c in rest):
            return None, "no zero left at jw"
        q = trim(q)
        kk = mp.re(pval(den, s0) / (pval(q, s0) * s0))
        left, r2 = pdivmod(padd(den, pscale([0] + q, -kk)), [w * w, 0, 1])
        if max(abs(c) for c in r2) > mp.mpf(10) ** -25 * max(abs(c) for c in den):
            return None, "resonator does not leave"
        if kind == "Z":
            lad.parts.append(("Ls", [a]))
            lad.parts.append(("Sp@%s" % mp.nstr(w, 8), [1 / kk, kk / (w * w)]))  # L, C
        else:
            lad.parts.append(("Cp", [a]))
            lad.parts.append(("Ts@%s" % mp.nstr(w, 8), [kk / (w * w), 1 / kk]))  # L, C
        left = trim(left)
        if all(abs(c) <= TINY * max(abs(x) for x in den) for c in left):
            # Nothing after the resonator: a shunt resonator before an open end (a current
            # source), a series tank before a short (a voltage source).
            lad.far = 0
            lad.far_end = "open" if kind == "Z" else "short"
            wanted = {"short": ("short",), "open": ("open",), "ideal": ("short", "open")}.get(end, ())
            return (lad, None) if sym is symbols[-1] and lad.far_end in wanted else (None, "ends early")
        num, den = q, left
    if end in ("short", "open", "ideal"):
        return None, "does not end in the ideal end"
    if len(num) == 1 and len(den) == 1:
        v = num[0] / den[0]
        lad.far = v if kind == "Z" else 1 / v
        return lad, None
    return None, "no resistor left"


def positive(lad):
    return all(v > 0 for _, vals in lad.parts for v in vals) and (lad.far == 0 or lad.far > 0)


def chain(lad, s):
    """ABCD of the ladder from its port end at s."""
    A, B, C, D = mp.mpc(1), mp.mpc(0), mp.mpc(0), mp.mpc(1)
    for label, vals in lad.parts:
        if label == "Ls":
            z = vals[0] * s
            A, B, C, D = A, A * z + B, C, C * z + D
        elif label == "Cp":
            y = vals[0] * s
            A, B, C, D = A + B * y, B, C + D * y, D
        elif label.startswith("Sp"):
            y = 1 / (vals[0] * s + 1 / (vals[1] * s))
            A, B, C, D = A + B * y, B, C + D * y, D
        else:
            z = 1 / (1 / (vals[0] * s) + vals[1] * s)
            A, B, C, D = A, A * z + B, C, C * z + D
    return A, B, C, D


def transfer(lad, ends, rs, rl, s):
    """V(load) / V(source) of the ladder between its ends as they are."""
    A, B, C, D = chain(lad, s)
    if ends == "ideal":
        # Built from its load end: port 1 of the chain is the load (R = rl), the far end the
        # source. Reciprocal: driven at the far end by a voltage source (after a series element)
        # V(load) / Vs = 1 / (D + B / rl); by a current source (after a shunt element, whose
        # ideal source is the open) V(load) / Is = 1 / (C + A / rl).
        return 1 / (D + B / rl) if lad.far_end == "short" else 1 / (C + A / rl)
    if ends == "open":
        return 1 / (A + C * rs)
    return 1 / (A + B / rl + C * rs + D * rs / rl)


def verify(lad, ends, rs, rl, p, e, t):
    grid = [mp.mpf(x) for x in ("0.05", "0.3", "0.7", "0.95", "1", "1.1", "1.6", "2.5", "7")]
    want = [abs(pval(p, mp.mpc(0, w)) / pval(e, mp.mpc(0, w))) for w in grid]
    got = [abs(transfer(lad, ends, rs, rl, mp.mpc(0, w))) for w in grid]
    if ends == "two":
        # |S21| = 2 sqrt(rs / rl) |V2 / Vs| = sqrt(t) |G|.
        got = [2 * mp.sqrt(rs / rl) * g for g in got]
        ref = [mp.sqrt(t) * w for w in want]
    else:
        c = got[0] / want[0]
        ref = [c * w for w in want]
    return max(abs(g - r) / max(abs(r), mp.mpf(10) ** -20) for g, r in zip(got, ref))


def reflection_choices(e, p, t):
    """Every F of real coefficients with F F* = E E* - t P P*, leading term that of E."""
    ff = padd(pmul(e, mirror(e)), pscale(pmul(p, mirror(p)), -t))
    ff = trim(ff)
    n = len(e) - 1
    # Roots at the origin (between equal resistors, the Chebyshev II reflection zeros) taken out
    # exactly: they are double, F takes half of them.
    scale = max(abs(c) for c in ff)
    origin = 0
    while abs(ff[origin]) <= mp.mpf(10) ** -40 * scale:
        origin += 1
    roots = roots_of(ff[origin:]) + [mp.mpc(0)] * origin
    tol = mp.mpf(10) ** -20
    axis = [r for r in roots if abs(mp.re(r)) <= tol * max(1, abs(r))]
    off = [r for r in roots if abs(mp.re(r)) > tol * max(1, abs(r))]
    # Axis roots are double: keep one of each pair.
    axis = sorted(axis, key=lambda r: (float(mp.im(r)), float(mp.re(r))))
    # The two estimates of a double root straddle it: their mean is the root to far more digits.
    axis_half = [mp.mpc(0, (mp.im(axis[i]) + mp.im(axis[i + 1])) / 2) for i in range(0, len(axis) - 1, 2)]
    # Off-axis classes of F's choice: the left-half-plane members with im >= 0 name them.
    keys = [r for r in off if mp.re(r) < 0 and mp.im(r) >= -tol]
    choices = []
    for mask in range(1 << len(keys)):
        chosen = list(axis_half)
        for i, r in enumerate(keys):
            rr = r if not (mask >> i) & 1 else -mp.conj(r)
            chosen.append(rr)
            if abs(mp.im(r)) > tol:
                chosen.append(mp.conj(rr))
        if len(chosen) != n:
            continue
        f = from_roots(chosen, e[-1])
        label = "".join("R" if (mask >> i) & 1 else "L" for i in range(len(keys))) or "-"
        choices.append((label, f))
    return choices


def sequences(zeros, at_infinity):
    out = set()
    for perm in itertools.permutations(list(zeros) + ["inf"] * at_infinity):
        out.add(tuple(perm))
    return sorted(out, key=lambda t: [str(x) for x in t])


def describe(lad):
    text = []
    for label, vals in lad.parts:
        text.append("%s=%s" % (label, ",".join(mp.nstr(v, 6) for v in vals)))
    return " ".join(text)


def zero_frequencies(p):
    """The finite transmission zeros (rad/s, one per pair) of P, even."""
    x = roots_of([p[i] for i in range(0, len(p), 2)])
    return sorted(mp.sqrt(-mp.re(r)) for r in x)


def analyse(p, e, ends_text, verbose=True):
    """The orders of the zeros that give a ladder of positive parts; printed, and returned as a
    list of (F, start, order, ladder)."""
    n = len(e) - 1
    zs = zero_frequencies(p)
    at_inf = n - 2 * len(zs)
    src, load = ends_text.split(":")
    found = []
    tried = 0
    if src == "0" or load == "open":
        ideal = "ideal" if src == "0" else "open"
        ev, od = even_odd(e)
        port = (od, ev) if len(trim(od)) > len(trim(ev)) else (ev, od)
        # The port immittances are those of a 1 ohm resistor at the port.
        rs = mp.mpf(0) if ideal == "ideal" else mp.mpf(1)
        rl = mp.mpf(1) if ideal == "ideal" else mp.inf
        for start in ("Z", "Y"):
            for seq in sequences(zs, at_inf):
                tried += 1
                lad, why = extract(port[0], port[1], start, list(seq), "ideal" if ideal == "ideal" else "open")
                if lad is None or not positive(lad):
                    continue
                # The port of an ideal-source ladder is its load end; the resistor is the load's.
                spread = verify(lad, ideal, rs, rl, p, e, 1)
                assert spread < mp.mpf(10) ** -25, (spread, describe(lad))
                found.append(("-", start, seq, lad))
    else:
        rs, rl = mp.mpf(src), mp.mpf(load)
        r = rl / rs
        t = 4 * r / (1 + r) ** 2
        for label, f in reflection_choices(e, p, t):
            for sign in (1, -1):
                # Z = rs (E + F) / (E - F), with F or -F; a series element first takes Z, a shunt
                # element first its reciprocal.
                zn, zd = pscale(padd(e, pscale(f, sign)), rs), padd(e, pscale(f, -sign))
                for start in ("Z", "Y"):
                    for seq in sequences(zs, at_inf):
                        tried += 1
                        num, den = (zn, zd) if start == "Z" else (zd, zn)
                        lad, why = extract(num, den, start, list(seq), "R")
                        if lad is None or not positive(lad):
                            continue
                        if abs(lad.far - rl) > mp.mpf(10) ** -20 * rl:
                            continue  # the other ratio
                        spread = verify(lad, "two", rs, rl, p, e, t)
                        assert spread < mp.mpf(10) ** -25, (spread, describe(lad))
                        found.append(((label if sign > 0 else "-" + label), start, seq, lad))
    if verbose:
        print("  zeros %s, %d at infinity; %d expansions tried, %d of positive parts" %
              (", ".join(mp.nstr(z, 8) for z in zs), at_inf, tried, len(found)))
        for label, start, seq, lad in found:
            print("    F %s from %s: %s | %s" % (label, "port impedance" if start == "Z" else "port admittance",
                                                 " ".join(s if s == "inf" else mp.nstr(mp.mpf(s), 6) for s in seq),
                                                 describe(lad)))
    return found, zs


TABLE_ENDS = ["0:50", "50:open", "50:50", "50:60", "50:75", "50:100", "50:25"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--kind", choices=["cheb2", "ellip"])
    ap.add_argument("--order", type=int)
    ap.add_argument("--ratio", default="1.5")
    ap.add_argument("--ap", default="1", help="Chebyshev II: the loss at the pass-band edge, dB")
    ap.add_argument("--rp", default="0.5", help="elliptic: the pass-band ripple, dB")
    ap.add_argument("--ends", default="0:50")
    ap.add_argument("--table", action="store_true")
    ap.add_argument("--gs", nargs=2, metavar=("NUM", "DEN"))
    a = ap.parse_args()
    if a.gs:
        p = [mp.mpf(x) for x in a.gs[0].split(",")]
        e = [mp.mpf(x) for x in a.gs[1].split(",")]
        p = [c if i % 2 == 0 else 0 for i, c in enumerate(p)]
        p = pscale(p, e[0] / p[0])
        print("G(s) given, ends %s" % a.ends)
        analyse(p, e, a.ends)
        return 0
    if a.table:
        print("kind order ratio ends : ladders of positive parts (of them with F from the left half "
              "plane) | F / port immittance, order of the zeros from the port end (w1 the lowest)")
        for kind in ("cheb2", "ellip"):
            for n in range(3, 8):
                for ratio in ("1.2", "1.5", "2"):
                    level = a.ap if kind == "cheb2" else a.rp
                    p, e = design(kind, n, level, ratio)
                    for ends in TABLE_ENDS:
                        found, zs = analyse(p, e, ends, verbose=False)
                        orders = sorted({("%s/%s " % (f, st)) + " ".join(
                            s if s == "inf" else "w%d" % (1 + zs.index(mp.mpf(s))) for s in seq)
                            for f, st, seq, _ in found})
                        # F from the left half plane only (the minimum-phase reflection).
                        left = [x for x in found if set(x[0].lstrip("-")) <= {"L", "-"}]
                        print("%s %d %s %s : %d (%d of the left-half-plane F) | %s" % (
                            kind, n, ratio, ends, len(found), len(left), "; ".join(orders)))
                        sys.stdout.flush()
        return 0
    level = a.ap if a.kind == "cheb2" else a.rp
    p, e = design(a.kind, a.order, level, a.ratio)
    print("%s order %d ratio %s ends %s" % (a.kind, a.order, a.ratio, a.ends))
    print("  P", [mp.nstr(c, 12) for c in p])
    print("  E", [mp.nstr(c, 12) for c in e])
    analyse(p, e, a.ends)
    return 0


if __name__ == "__main__":
    sys.exit(main())

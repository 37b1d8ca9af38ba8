#!/usr/bin/python3
"""Element values of doubly terminated low-pass LC ladders, synthesised in 80-digit arithmetic
(mpmath) from their prototypes, for tests/synth/ladder_reference_table.inc.

Everything here is computed afresh from the published forms, with no part of the program:

  prototypes   Butterworth (poles on the unit circle), Chebyshev I (ripple factor e,
               poles -sinh(a) sin(t_k) + j cosh(a) cos(t_k), a = asinh(1/e) / n), Bessel (the
               reverse Bessel polynomial B_n, B_i = (2i - 1) B_(i-1) + s^2 B_(i-2), its variable
               scaled so that B_n(0) = 1 = its leading coefficient), and the elliptic function of
               order n and edge ratio r (zeros j sn(iK/n, 1/r), poles j r / sn(iK/n, 1/r),
               K(j) = 1), G = 1 / (1 + e^2 K^2) for the ripple factor e; the inverse
               Chebyshev function of odd order n and edge ratio r (K = T_n(r) s^n / D(s),
               |K(jw)| = T_n(r) / |T_n(r/w)|, zeros r / cos((2k - 1) pi / 2n)), |G(j)|^2 = 1/2
  Darlington   |S21|^2 = t |G(jw) / G(0)|^2 with t = 4 R / (1 + R)^2 (R the source over the
               load); an even-order Chebyshev I design entered between equal terminations
               between the ones its ripple asks (R = 1 / c^2, c^2 = coth^2(beta / 4)),
               |S21|^2 = |G(jw)|^2 / max |G|^2
               F(s) F(-s) = E(s) E(-s) - |S21|^2 E(s) E(-s) as polynomials, F from the
               left-half-plane roots (a double root on the axis taken once), monic
  ladder       Z(s) = (E + F) / (E - F), the impedance at the load (1 ohm) looking towards the
               source: Z(0) = R >= 1; the continued fraction from infinity gives the series
               inductor at the load (position n), then the shunt capacitor, and so on; for an
               elliptic design the zero-shifting removal at each transmission zero (from the
               lowest up) gives a shunt series resonator between two plain elements, the
               positions as the program lays them (the resonator's inductor and capacitor in
               one position). A source below the load (R < 1): the ladder of 1/R turned end for
               end and impedance-scaled by R, which keeps |S21|.

Values are normalised to a load of 1 ohm and a pass-band edge of 1 rad/s. Each table row:
family, order, ripple (dB), edge ratio (elliptic, inverse Chebyshev), the stop-band attenuation in dB where the
design is given so (its edge ratio from the degree equation, q(k) = q(k1)^(1/n)), source over
load as entered, the source the ladder carries (normalised), then per position from the source: kind (0 series inductor,
1 shunt capacitor, 2 shunt series resonator with L and C), value(s).

  gen_ladder_reference.py [--write FILE | --check FILE]
"""
import sys

import mpmath as mp

from generated_table import emit

mp.mp.dps = 80
DIGITS = 26  # written digits: far beyond the tests' 1e-9, within the 80 computed


# ---- polynomials: coefficient lists, constant term first -------------------------------------

def pmul(a, b):
    out = [mp.mpf(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


def padd(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + (b[i] if i < len(b) else 0) for i in range(n)]


def pscale(a, c):
    return [x * c for x in a]


def mirror(a):
    """p(-s)."""
    return [x if i % 2 == 0 else -x for i, x in enumerate(a)]


def trim(a):
    while len(a) > 1 and a[-1] == 0:
        a = a[:-1]
    return a


def from_roots(roots):
    p = [mp.mpc(1)]
    for r in roots:
        p = pmul(p, [-r, mp.mpc(1)])
    return [mp.re(x) for x in p]


def roots_of(p):
    """All roots of p (constant first), at the working precision."""
    q = trim(list(p))
    if len(q) == 1:
        return []
    return mp.polyroots(list(reversed(q)), maxsteps=400, extraprec=400)


def evaluate(p, s):
    v = mp.mpc(0)
    for c in reversed(p):
        v = v * s + c
    return v


# ---- prototypes: poles, and the transmission zeros (as w with s = +-jw) ----------------------

def butterworth(n):
    return [mp.expj(mp.pi * (2 * k + n - 1) / (2 * n)) for k in range(1, n + 1)], []


def chebyshev(n, ripple_db):
    e = mp.sqrt(mp.power(10, mp.mpf(ripple_db) / 10) - 1)
    a = mp.asinh(1 / e) / n
    poles = []
    for k in range(1, n + 1):
        t = (2 * k - 1) * mp.pi / (2 * n)
        poles.append(mp.mpc(-mp.sinh(a) * mp.sin(t), mp.cosh(a) * mp.cos(t)))
    return poles, []


def chebyshev2(n, ratio):
    """Poles and transmission zeros of the inverse Chebyshev low pass of odd order n whose
    characteristic function is K(s) = T_n(r) s^n / D(s), D(s) = s^n P_n(r/s),
    P_n(x) = T_n(jx) / j^n, so |K(jw)| = T_n(r) / |T_n(r/w)| (r the edge ratio; |K| = 1 at the
    pass edge w = 1, where |G|^2 = 1/2, and T_n(r) at the stop edge), and |G|^2 = 1 / (1 + |K|^2)
    on the axis: the zeros at r / cos((2k - 1) pi / 2n), the poles the left-half-plane roots of
    D(s) D(-s) + T_n(r)^2 s^n (-s)^n."""
    r = mp.mpf(ratio)
    # T_n(y) by T_i = 2y T_(i-1) - T_(i-2); P_n(x) = T_n(jx) / j^n has the coefficients
    # t_k j^k / j^n = t_k j^(k - n), real for k of the parity of n.
    older, old = [mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]
    for _ in range(2, n + 1):
        nxt = padd(pscale([0] + old, 2), pscale(older, -1))
        older, old = old, nxt
    t = old
    d = [mp.mpf(0)] * (n + 1)  # D(s) = sum_k p_k r^k s^(n - k)
    for k in range(n + 1):
        if (n - k) % 2 == 0 and t[k] != 0:
            p = t[k] * mp.re(mp.power(mp.mpc(0, 1), k - n))
            d[n - k] = p * mp.power(r, k)
    d = trim(d)
    kn = [mp.mpf(0)] * n + [evaluate(t, r)]
    ee = padd(pmul(d, mirror(d)), pmul(kn, mirror(kn)))
    poles = [z for z in roots_of(ee) if mp.re(z) < 0]
    zeros = [r / mp.cos((2 * k - 1) * mp.pi / (2 * n)) for k in range(1, (n - 1) // 2 + 1)]
    return poles, zeros


def chebyshev2_even(n, ratio):
    """Poles and transmission zeros of the inverse Chebyshev low pass of even order n with the
    even-order modification: the plain function's highest zero pair sent to infinity by
    t -> (W - 1) t / (W + t) in t = s^2 (W the square of that zero; w = 1 stays), which leaves
    |K| equiripple in the stop band and K = c s^n / P(s) with P of order n - 2. The edge ratio
    the plain function is built for is corrected once for the shift the map gives the stop edge
    (x the asked ratio): x' = x sqrt((W + 1 - x^2) / W), W from the plain function at x."""
    x = mp.mpf(ratio)
    top = lambda r: (r / mp.cos((n - 1) * mp.pi / (2 * n))) ** 2
    r = x * mp.sqrt((top(x) + 1 - x * x) / top(x))
    big_w = top(r)
    zeros = []
    for k in range(1, n // 2):
        w2 = (r / mp.cos((2 * k - 1) * mp.pi / (2 * n))) ** 2
        zeros.append(mp.sqrt((big_w - 1) * w2 / (big_w - w2)))
    den = [mp.mpf(1)]
    for w in zeros:
        den = pmul(den, [w * w, 0, mp.mpf(1)])
    # |K(j)| = 1: c = |P(j)|.
    c = abs(evaluate(den, mp.mpc(0, 1)))
    kn = [mp.mpf(0)] * n + [c]
    ee = padd(pmul(den, mirror(den)), pmul(kn, mirror(kn)))
    poles = [z for z in roots_of(ee) if mp.re(z) < 0]
    return poles, zeros


def bessel(n):
    older, old = [mp.mpf(1)], [mp.mpf(1), mp.mpf(1)]
    if n == 1:
        b = old
    else:
        for i in range(2, n + 1):
            nxt = padd(pscale(old, 2 * i - 1), [0, 0] + older)
            older, old = old, nxt
        b = old
    # The variable scaled so that the constant and the leading coefficient are both 1.
    c = mp.power(b[0] / b[-1], mp.mpf(1) / n)
    roots = roots_of(b)
    return [r / c for r in roots], []


def edge_ratio(n, ripple_db, stop_db):
    """The stop edge over the pass edge of the elliptic low pass of order n that has `stop_db` of
    attenuation for `ripple_db` of ripple: the degree equation, q(k) = q(k1)^(1/n), with the
    discrimination k1 = e / sqrt(10^(A/10) - 1)."""
    e = mp.sqrt(mp.power(10, mp.mpf(ripple_db) / 10) - 1)
    k1 = e / mp.sqrt(mp.power(10, mp.mpf(stop_db) / 10) - 1)
    q1 = mp.qfrom(k=k1)
    k = mp.kfrom(q=mp.power(q1, mp.mpf(1) / n))
    return 1 / k


def elliptic(n, ripple_db, ratio):
    """Poles and transmission zeros of the elliptic low pass (pass edge 1, stop edge `ratio`)."""
    k = 1 / mp.mpf(ratio)
    m = k * k
    big_k = mp.ellipk(m)
    reflection = []  # w of the reflection zeros (K's numerator), s = +-jw
    transmission = []
    if n % 2 == 1:
        reflection.append(mp.mpf(0))
    for i in range(2 if n % 2 == 1 else 1, n, 2):
        sn = mp.ellipfun('sn', i * big_k / n, m=m)
        reflection.append(sn)
        transmission.append(1 / (k * sn))
    # K = c N / D with N the reflection zeros, D the transmission zeros, |K(j)| = 1.
    num = [mp.mpf(1)]
    for w in reflection:
        num = pmul(num, [0, 1]) if w == 0 else pmul(num, [w * w, 0, 1])
    den = [mp.mpf(1)]
    for w in transmission:
        den = pmul(den, [w * w, 0, 1])
    c = 1 / abs(evaluate(num, mp.mpc(0, 1)) / evaluate(den, mp.mpc(0, 1)))
    e = mp.sqrt(mp.power(10, mp.mpf(ripple_db) / 10) - 1)
    kn = pscale(num, c * e)
    # E E* = D D* + e^2 c^2 N N*: the left-half-plane roots are the poles.
    ee = padd(pmul(den, mirror(den)), pmul(kn, mirror(kn)))
    poles = [r for r in roots_of(ee) if mp.re(r) < 0]
    return poles, transmission


def reflection_zeros(family, n, ratio):
    """The w of the zeros +-jw (or 0) of K's numerator."""
    if family in ("butterworth", "chebyshev2"):
        return [mp.mpf(0)] * n
    if family == "chebyshev":
        return [mp.cos((2 * k - 1) * mp.pi / (2 * n)) for k in range(1, n // 2 + 1)] + ([mp.mpf(0)] if n % 2 else [])
    k = 1 / mp.mpf(ratio)
    big_k = mp.ellipk(k * k)
    out = [mp.mpf(0)] if n % 2 == 1 else []
    for i in range(2 if n % 2 == 1 else 1, n, 2):
        out.append(mp.ellipfun('sn', i * big_k / n, m=k * k))
    return out


# ---- Darlington synthesis ---------------------------------------------------------------------

def left_half_factor(p, axis_zeros=None):
    """The monic factor of the even polynomial p = F(s) F(-s) from its left-half-plane roots.
    Roots at the origin come out first (half of them go to F); where the zeros lie on the
    imaginary axis (double roots of p, which a root finder only approaches slowly) they are
    given: `axis_zeros`, the w of F's zeros +-jw."""
    m = 0
    while m < len(p) and p[m] == 0:
        m += 1
    chosen = [mp.mpc(0)] * (m // 2)
    if axis_zeros is not None:
        for w in axis_zeros:
            if w != 0:
                chosen += [mp.mpc(0, w), mp.mpc(0, -w)]
        return from_roots(chosen)
    for r in roots_of(p[m:]):
        if mp.re(r) < 0:
            chosen.append(r)
    return from_roots(chosen)


def remove_pole_at_infinity(num, den):
    """num / den = q s + rest / den with deg num = deg den + 1: q and the rest, whose coefficient
    at the power of den (the constant of the quotient) vanishes for a ladder's immittance."""
    q = num[-1] / den[-1]
    rest = padd(num, pscale([0] + den, -q))[:len(num) - 1]
    d = len(den) - 1
    if d >= 1:
        scale = max(abs(x) for x in num)
        if abs(rest[d]) > mp.mpf(10) ** -40 * scale:
            raise ArithmeticError("not a ladder immittance: quotient constant %s" % mp.nstr(rest[d], 5))
        rest = rest[:d]
    return q, trim(rest)


def continued_fraction(z_num, z_den, zeros, order=None):
    """Elements from the load end of Z = z_num / z_den (an impedance): plain elements from
    infinity, and at each transmission zero w (from the lowest up) a partial removal of the
    series inductor and a shunt series resonator. Returns the elements load end first and the
    source resistance that remains. `order` gives the zeros' order from the load end as ranks in
    the ascending list (the ascending order itself where it is not given)."""
    elements = []
    num, den = trim(list(z_num)), trim(list(z_den))
    impedance = True
    pending = [sorted(zeros)[i] for i in order] if order else sorted(zeros)
    while True:
        if pending and impedance:
            w = pending.pop(0)
            s0 = mp.mpc(0, w)
            # The series inductor that leaves the rest with a zero at +-jw: Z(jw) = jw L.
            L = mp.re(evaluate(num, s0) / (evaluate(den, s0) * s0))
            rest = trim(padd(num, pscale([0] + den, -L)))
            elements.append(("L", L))
            # The rest's admittance den / rest has a pole pair at +-jw: the shunt series
            # resonator k s / (s^2 + w^2), L = 1 / k, C = k / w^2.
            quad = [w * w, mp.mpf(0), mp.mpf(1)]
            q = polydiv(rest, quad)
            k = mp.re(evaluate(den, s0) / (evaluate(q, s0) * s0))
            elements.append(("R", 1 / k, k / (w * w)))
            left = polydiv(trim(padd(den, pscale(pmul([0, mp.mpf(1)], q), -k))), quad)
            # What is left is the admittance left / q, of one order less than q: as the
            # impedance q / left it has a pole at infinity, a series inductor next.
            num, den = q, left
            impedance = True
            continue
        if len(num) != len(den) + 1:
            raise ArithmeticError("degree %d over %d" % (len(num) - 1, len(den) - 1))
        q, rest = remove_pole_at_infinity(num, den)
        elements.append(("L" if impedance else "C", q))
        if len(den) == 1:
            r = rest[0] / den[0]
            return elements, r if impedance else 1 / r
        num, den = den, rest
        impedance = not impedance


def zero_step(num, den, w):
    """The removal at the transmission zero w from the impedance num / den: the series inductor
    that leaves a zero at +-jw, the shunt series resonator, and the impedance of what follows."""
    s0 = mp.mpc(0, w)
    L = mp.re(evaluate(num, s0) / (evaluate(den, s0) * s0))
    rest = trim(padd(num, pscale([0] + den, -L)))
    quad = [w * w, mp.mpf(0), mp.mpf(1)]
    q = polydiv(rest, quad)
    k = mp.re(evaluate(den, s0) / (evaluate(q, s0) * s0))
    left = polydiv(trim(padd(den, pscale(pmul([0, mp.mpf(1)], q), -k))), quad)
    return L, k, q, left


def plain_positive(num, den):
    """Whether the continued fraction from infinity of the impedance num / den gives positive
    elements and a positive resistance at its end."""
    num, den = trim(list(num)), trim(list(den))
    while True:
        if len(num) != len(den) + 1:
            return False
        try:
            q, rest = remove_pole_at_infinity(num, den)
        except ArithmeticError:
            return False
        if not q > 0:
            return False
        if len(den) == 1:
            return rest[0] / den[0] > 0
        num, den = den, rest


def positive_orders(zn, zd, zeros, limit=1):
    """Orders of the transmission zeros (ranks in the ascending list, from the load) whose
    zero-shifting ladder has every element positive, by a search over the orders that gives up
    a branch at its first element that is not positive (every later element depends on it):
    at most `limit` of them, and the number of partial orders tried."""
    asc = sorted(zeros)
    found = []
    tried = [0]

    def search(num, den, left, placed):
        if len(found) >= limit:
            return
        if not left:
            if plain_positive(num, den):
                found.append(list(placed))
            return
        for rank in left:
            tried[0] += 1
            L, k, q, rest = zero_step(num, den, asc[rank])
            if L > 0 and k > 0:
                search(q, rest, [x for x in left if x != rank], placed + [rank])
            if len(found) >= limit:
                return

    search(trim(list(zn)), trim(list(zd)), list(range(len(asc))), [])
    return found, tried[0]


def polydiv(a, b):
    """a / b for b dividing a (remainder dropped: rounding only)."""
    a = list(a)
    out = [mp.mpf(0)] * (len(a) - len(b) + 1)
    for i in range(len(out) - 1, -1, -1):
        out[i] = a[i + len(b) - 1] / b[-1]
        for j in range(len(b)):
            a[i + j] -= out[i] * b[j]
    return trim(out)


def load_impedance(family, n, ripple_db, ratio, source):
    """Z(s) = zn / zd at the load of the design's ladder (the one of 1/R where the source R is
    below the load), its transmission zeros, and the source the ladder is built for."""
    if family == "butterworth":
        poles, zeros = butterworth(n)
    elif family == "chebyshev":
        poles, zeros = chebyshev(n, ripple_db)
    elif family == "bessel":
        poles, zeros = bessel(n)
    elif family == "chebyshev2":
        poles, zeros = chebyshev2(n, ratio) if n % 2 else chebyshev2_even(n, ratio)
    else:
        poles, zeros = elliptic(n, ripple_db, ratio)
    e = from_roots(poles)
    numerator = [mp.mpf(1)]
    for w in zeros:
        numerator = pmul(numerator, [w * w, 0, mp.mpf(1)])
    # G = numerator / e, |S21|^2 = kappa |G|^2.
    g0 = abs(evaluate(numerator, 0) / evaluate(e, 0))
    if family == "chebyshev" and n % 2 == 0:
        # Between the terminations the ripple asks: |S21| = 1 at the ripple peaks.
        eps = mp.sqrt(mp.power(10, mp.mpf(ripple_db) / 10) - 1)
        kappa = 1 / (g0 * g0 * (1 + eps * eps))
        beta = mp.log(1 / mp.tanh(mp.mpf(ripple_db) / (40 / mp.log(10))))
        # Entered between equal terminations the ladder takes the source below the load,
        # 1 / c^2: the ladder of c^2 turned end for end (below).
        source = 1 / (1 / mp.tanh(beta / 4)) ** 2
    elif family == "elliptic" and n % 2 == 0:
        raise ValueError("even-order elliptic functions are not ladders between resistors")
    else:
        r = max(mp.mpf(source), 1 / mp.mpf(source))
        kappa = 4 * r / (1 + r) ** 2 / (g0 * g0)
    ff = padd(pmul(e, mirror(e)), pscale(pmul(numerator, mirror(numerator)), -kappa))
    ff = [x if abs(x) > mp.mpf(10) ** -70 * max(abs(y) for y in ff) else mp.mpf(0) for x in ff]
    # Between equal terminations (and an even-order Chebyshev I design between the ones its
    # ripple asks) F is K's numerator: its zeros are the reflection zeros, on the axis.
    natural = mp.mpf(source) == 1 or (family == "chebyshev" and n % 2 == 0)
    f = left_half_factor(ff, reflection_zeros(family, n, ratio) if natural and family != "bessel" else None)
    zn = padd(e, f)
    zd = trim(padd(e, pscale(f, -1)))
    return zn, zd, zeros, source


def ladder(family, n, ripple_db, ratio, source, order=None):
    zn, zd, zeros, source = load_impedance(family, n, ripple_db, ratio, source)
    elements, constant = continued_fraction(zn, zd, zeros, order)
    elements.reverse()  # from the source end
    if mp.mpf(source) < 1:
        # The ladder of 1/R (load 1, source 1/R) turned end for end and scaled by R.
        r = mp.mpf(source)
        elements.reverse()
        scaled = []
        for el in elements:
            if el[0] == "L":
                scaled.append(("L", el[1] * r))
            elif el[0] == "C":
                scaled.append(("C", el[1] / r))
            else:
                scaled.append(("R", el[1] * r, el[2] / r))
        elements = scaled
        constant = r
    return elements, constant


def literal(x):
    """An extended-precision C++ literal of x with DIGITS significant digits."""
    text = mp.nstr(mp.mpf(x), DIGITS)
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "L"


def all_positive(elements, constant):
    return constant > 0 and all(v > 0 for el in elements for v in el[1:])


def row(family, n, ripple_db, ratio, source, stop_db=0, order=None):
    """One table row. Without a given order the zeros go in ascending order, or where that
    leaves an element that is not positive in the first order the search over all of them
    finds with every element positive; where none has, the row has no elements (no ladder of
    this topology realises the design). A given order must give a positive ladder."""
    if stop_db:
        ratio = edge_ratio(n, ripple_db, stop_db)
    elements, carried = [], mp.mpf(0)
    try:
        elements, carried = ladder(family, n, ripple_db, ratio, source, order)
    except ArithmeticError:
        if order:
            raise
    if not all_positive(elements, carried):
        if order:
            raise ValueError("%s %d: the given order leaves an element that is not positive" % (family, n))
        zn, zd, zeros, _ = load_impedance(family, n, ripple_db, ratio, source)
        found, _ = positive_orders(zn, zd, zeros)
        elements, carried = ladder(family, n, ripple_db, ratio, source, found[0]) if found else ([], mp.mpf(0))
    kinds = {"L": 0, "C": 1, "R": 2}
    values = ["{%d, %s, %s}" % (kinds[el[0]], literal(el[1]), literal(el[2] if len(el) > 2 else 0)) for el in elements]
    tag = lambda x: str(x).replace(".", "p")
    name = "%s%d_Source%s" % (family.capitalize(), n, tag(source))
    if family in ("chebyshev", "elliptic"):
        name += "_Ripple" + tag(ripple_db)
    if family == "elliptic":
        name += ("_Stop%sdB" % tag(stop_db)) if stop_db else "_Edge" + tag(ratio)
    if family == "chebyshev2":
        name = "InverseChebyshev%d_Source%s_Edge%s" % (n, tag(source), tag(ratio))
    return '    {"%s", "%s", %d, %s, %s, %s, %s, %s, %d, {%s}},\n' % (
        name, family, n, literal(ripple_db), literal(ratio), literal(stop_db), literal(source), literal(carried),
        len(elements), ", ".join(values))


def cases():
    out = []
    for n in range(1, 21):
        for source in (1, 2, 0.5, 5):
            if n == 1 and source != 1:
                continue
            out.append(("butterworth", n, 0, 0, source))
    for n in range(2, 21):
        for ripple in (0.1, 0.5, 1.0):
            out.append(("chebyshev", n, ripple, 0, 1))
        if n % 2 == 1:
            for source in (2, 0.5):
                out.append(("chebyshev", n, 0.5, 0, source))
    for n in range(2, 21):
        for source in (1, 2, 0.5):
            out.append(("bessel", n, 0, 0, source))
    for n in range(3, 21, 2):
        for ripple, ratio in ((0.1, 1.5), (1.0, 1.2)):
            for source in (1, 2):
                out.append(("elliptic", n, ripple, ratio, source))
    # Sharp designs given in dB: the stop edge within 1e-3 of the pass edge from order 13 on. The
    # ascending order of the zeros leaves a negative inductor at the source end here; the zeros go
    # in the order the program's search places them (ranks in the ascending list, from the load),
    # between equal terminations and with the source twice the load. Where the 80-bit values of
    # the program's search are off by a tenth or more (orders 17 and 19 at 1 dB, 40 dB) it takes
    # the first positive order of the search over all of them, as here without a given order.
    sharp = {
        (13, 1.0, 40): [2, 0, 1, 3, 4, 5],
        (15, 1.0, 40): [3, 0, 1, 2, 4, 5, 6],
        (17, 1.0, 40): None,
        (19, 1.0, 40): None,
        (13, 0.1, 60): [4, 0, 1, 3, 2, 5],
        (15, 0.1, 60): [5, 0, 1, 2, 4, 3, 6],
        (17, 0.1, 60): [5, 0, 1, 2, 3, 4, 6, 7],
        (19, 0.1, 60): [7, 1, 2, 3, 4, 5, 6, 0, 8],
    }
    for (n, ripple, stop_db), order in sharp.items():
        out.append(("elliptic", n, ripple, 0, 1, stop_db, order))
        out.append(("elliptic", n, ripple, 0, 2, stop_db))
    # Inverse Chebyshev to order 20 (an even order with the even-order modification), the zeros
    # in the order the program's search places them from order 6 to 17 (ranks in the ascending
    # list, from the load; between equal terminations, and with the source above or below the
    # load); from order 18 its 80-bit values are off by a tenth or more, and it takes the first
    # positive order of the search over all of them, as here without a given order.
    placed = {
        (6, 1): [1, 0],
        (7, 1): [1, 0, 2],
        (8, 1): [2, 0, 1],
        (9, 1): [2, 0, 1, 3],
        (10, 1): [3, 0, 1, 2],
        (11, 1): [3, 0, 1, 2, 4],
        (12, 1): [4, 0, 1, 2, 3],
        (13, 1): [4, 1, 2, 3, 0, 5],
        (14, 1): [5, 0, 1, 3, 4, 2],
        (15, 1): [5, 2, 0, 3, 4, 1, 6],
        (16, 1): [6, 1, 0, 2, 3, 5, 4],
        (17, 1): [6, 2, 0, 3, 4, 5, 1, 7],
        (6, 2): [1, 0],
        (13, 2): [1, 0, 2, 3, 4, 5],
        (14, 2): [2, 0, 1, 3, 4, 5],
        (15, 2): [1, 2, 0, 3, 4, 5, 6],
        (16, 2): [1, 0, 2, 3, 4, 5, 6],
        (17, 2): [1, 2, 0, 3, 4, 5, 6, 7],
    }
    for n in range(2, 21):
        for source in (1, 2, 0.5):
            order = placed.get((n, 1 if source == 1 else 2))
            out.append(("chebyshev2", n, 0, 1.5, source, 0, order))
        # At an edge ratio of 1.1 no order of the zeros gives a positive ladder from order 5 on
        # (rows without elements); the program's order where there is one.
        out.append(("chebyshev2", n, 0, 1.1, 1, 0, [1, 0] if n == 6 else None))
    return out


def main():
    lines = ["// Generated by tools/gen_ladder_reference.py: low-pass ladders synthesised in 80-digit\n",
             "// arithmetic from closed-form prototypes (see the script). Do not edit.\n"]
    for c in cases():
        lines.append(row(*c))
    return emit("".join(lines), sys.argv)


if __name__ == "__main__":
    sys.exit(main())

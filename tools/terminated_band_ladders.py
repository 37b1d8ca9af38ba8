#!/usr/bin/python3
"""Every LC ladder between two resistors that realises a given band-pass G(s) = P(s) / E(s),
worked out afresh in 60-digit arithmetic (mpmath), with no part of the program:

  power        |S21(jw)|^2 = t |G(jw)|^2 / max |G|^2 with t = 4 r / (1 + r)^2 (r the ratio
               of the two terminations: the peak of |G| is the mismatch of the two ends),
               the largest |G| taken on a dense grid and sharpened by a local search.
  reflection   F(s) F(-s) = E(s) E(-s) - (t / max|G|^2) P(s) P(-s); every F that keeps real
               coefficients: each root pair off the axis may be taken from the left or the
               right half plane, a double root on the axis (or at the origin) once.
  ladder       for each F, Z(s) = (E + F) / (E - F) and its reciprocal, the immittance at one
               port of a lossless ladder closed by a resistor at the other: every continued
               fraction that takes the whole pole at infinity or at the origin (a transmission
               zero there), the whole pole pair at +-j w_k (a zero at w_k, a tank), or removes
               the pole at infinity or at the origin partly so that the rest vanishes at j w_k
               and then takes the rest's reciprocal pole pair at +-j w_k as a resonator. The
               expansion may turn to the reciprocal between steps. It must end with a positive
               constant: the resistor at the far end. A zero, negative or complex element, or a
               partial removal larger than the whole pole, ends that branch.

Each expansion found is checked: its ladder between its two resistors gives |S21|^2 = 1 - |F / E|^2
within 1e-25 on a grid, and 1 - |F / E|^2 is held to t |G|^2 / max |G|^2 (printed). Printed: per F (its roots' half planes and whether it is the one given
with --rho), the element orders of the positive ladders from the port end (L, C, a series tank T
or a shunt resonator S, with s for series, p for shunt, and the zero), the far resistor, and,
when there is none, the steps where the last branches failed.

  terminated_band_ladders.py --p P --e E --r R [--rho N] [--order ORDER] [--hilo2] [--halves-only]

--order takes one element order from the port end instead, e.g. "Ls Cp* Cs* Cp Ts@hi Sp@lo Cs Cp
Lp": a tank or resonator (T, S) at the highest (hi) or lowest (lo) zero takes its whole pole
pair, the element right before it removes the partial pole that leaves the rest its zero there,
an element marked * removes a free share of its pole (its value scanned over every share that
keeps the rest positive real: the first from 0 to the whole pole, the second along the curve on
which the next resonator finds its pole pair), every other element its whole pole. Printed per F:
how many ladders of that order were found, the range of every element over them, how many have
every element positive and, of those, the far resistors they end in.

--hilo2 keeps, of the ladders found per F, those of the high/low form: every zero below the band
(below the geometric mean of the finite zeros) in one kind of branch, every zero above it in the
other kind, the two groups each in one run along the ladder. For each of them and each pair of
neighbouring like elements (a series and a shunt inductor, or a series and a shunt capacitor,
with the product q of their two expansion constants) it gives the range of far resistors a
Norton transformation there reaches with positive elements: port-side series element first, the
pair becomes a pi of three like elements and the rest is scaled up by n^2, 1 < n < 1 + q; shunt
element first, a tee and the rest scaled down by 1 / n^2. Where the ratio R (or 1 / R) lies in a
range, the transformed ladder is built and its |S21|^2 between 1 and its far resistor checked
against 1 - |F / E|^2 (1e-25); printed per F: the form's ladders, their far resistors, and each
ladder the ratio is reached by, with its elements.

P and E (and the reflection numerator N to mark) as comma-separated coefficients, constant term
first; R the ratio of the terminations (either way round: t is symmetric in r and 1/r).

--r 0 is an ideal source (0 ohm) at the far end and a 1 ohm load at the port: G = -y21 / (y22 + 1),
so the ladder seen from the load with the source shorted is the reactance function y22 = Ev E /
Od E (P even) or Od E / Ev E (P odd), E = Ev E + Od E. Its expansions are searched as above but
end when the rest of a series branch vanishes (the short of the source); each ladder found is
checked to give |V(load) / V(source)| = c |G| on a grid (c the same at every point within 1e-20
relative). An open load driven through a resistor gives the dual ladders (every series branch a
shunt one and the reverse), which keep or lose the high/low form with them; they are not listed
apart. With --hilo2 the ladders are counted whose zeros have the high/low form and, of those, the
ones whose two runs are a high-pass half (every plain element a series capacitor or a shunt
inductor, with the zeros below the centre) and a low-pass half (series inductors, shunt
capacitors, the zeros above), printed with their elements, and of those the ones with the fewest
inductors such halves can have (a single plain inductor in each: shunt in the high-pass half,
series in the low-pass half), the minimum-inductor topology of the option, and of those the ones
in the arrangement the program's extraction gives (from the load: the shunt inductor, the
high-pass half, the low-pass half, the series inductor at the source).

--halves-only (with --r 0) follows only the expansions whose beginning can still end in a
high-pass and a low-pass half (one switch between the halves, whatever kind of branch each zero
takes) and prints every such ladder with its elements, and how many of them have every zero in a
shunt resonator or every zero in a series tank: the whole search of orders 8 and 10 takes hours,
this one seconds (Chebyshev II 6 at 30 % of the centre: the same 16 ladders with halves as the
whole search's 2559, in a twelfth of the time).
"""
import argparse
import itertools
import re
import sys

import mpmath as mp

from band_ladder_realisability import Fn, minus_inf, minus_origin, padd, pval, trim
from gen_ladder_reference import pmul

mp.mp.dps = 60
EPS = mp.mpf(10) ** -30


def mirror(a):
    """a(-s)."""
    return [x if i % 2 == 0 else -x for i, x in enumerate(a)]


def pdivmod(a, b):
    """Quotient and remainder of a by b."""
    a = [mp.mpf(x) for x in a]
    b = trim(b)
    if len(a) < len(b):
        return [mp.mpf(0)], a
    q = [mp.mpf(0)] * (len(a) - len(b) + 1)
    for k in range(len(a) - len(b), -1, -1):
        q[k] = a[k + len(b) - 1] / b[-1]
        for j, y in enumerate(b):
            a[k + j] -= q[k] * y
    return q, a[:len(b) - 1] or [mp.mpf(0)]


def exact_div(a, b):
    q, r = pdivmod(a, b)
    scale = max(abs(x) for x in a)
    if any(abs(x) > mp.mpf(10) ** -25 * scale for x in r):
        return None
    return q


def from_roots(roots, lead):
    p = [mp.mpc(lead)]
    for r in roots:
        p = pmul(p, [-r, 1])
    return [mp.re(x) for x in p]


def minus_pair(f, w, r):
    """f - r s / (s^2 + w^2) when den has the factor s^2 + w^2; None otherwise."""
    quad = [mp.mpf(w) ** 2, 0, 1]
    dq = exact_div(f.den, quad)
    if dq is None:
        return None
    num = padd(f.num, pmul([0, r], dq), -1)
    q = exact_div(num, quad)
    if q is None:
        return None
    return Fn(q, dq)


def pair_residue(f, w):
    """The residue r of f = r s / (s^2 + w^2) + ... at the pole pair +-j w, None without it."""
    quad = [mp.mpf(w) ** 2, 0, 1]
    dq = exact_div(f.den, quad)
    if dq is None:
        return None
    s = mp.mpc(0, w)
    return pval(f.num, s) / (s * pval(dq, s))


def real_positive(x, scale=1):
    return abs(mp.im(x)) <= mp.mpf(10) ** -20 * max(abs(x), scale) and mp.re(x) > 0


def expansions(f, zi, zo, finite, kind, depth, path, out, fails, last_invert=False, ideal=False, keep=None):
    """Every expansion of f (kind 0: an admittance is taken, shunt; 1: an impedance, series).
    ideal: the far end is an ideal source, a short: the expansion ends where an impedance vanishes.
    keep: a test of a path's beginning; a branch whose beginning fails it is not followed."""
    if depth > 60:
        return
    if keep is not None and not keep(path):
        return
    if ideal and zi == 0 and zo == 0 and not finite:
        if kind == 1 and f.zero():
            out.append((list(path), mp.mpf(0)))
        else:
            fails.append((path, "the rest is not the short of the source"))
        return
    if zi == 0 and zo == 0 and not finite:
        if len(f.num) == 1 and len(f.den) == 1 and f.num[0] / f.den[0] > 0:
            res = f.num[0] / f.den[0]
            out.append((list(path), res if kind == 1 else 1 / res))
        else:
            fails.append((path, "the rest is not a resistor"))
        return
    if f.zero():
        fails.append((path, "the rest vanishes"))
        return
    if f.pole_inf() and zi > 0:
        k = f.num[-1] / f.den[-1]
        if k > 0:
            expansions(minus_inf(f, k), zi - 1, zo, finite, kind, depth + 1, path + [("inf", kind, k, None)], out, fails,
                       ideal=ideal, keep=keep)
        else:
            fails.append((path, "whole pole at infinity %s" % mp.nstr(k, 5)))
    if f.pole_origin() and zo > 0:
        k = f.num[0] / f.den[1]
        if k > 0:
            expansions(minus_origin(f, k), zi, zo - 1, finite, kind, depth + 1, path + [("origin", kind, k, None)], out,
                       fails, ideal=ideal, keep=keep)
        else:
            fails.append((path, "whole pole at the origin %s" % mp.nstr(k, 5)))
    for i, w in enumerate(finite):
        rest_zeros = finite[:i] + finite[i + 1:]
        s = mp.mpc(0, w)
        # the whole pole pair at +-j w: a tank
        r = pair_residue(f, w)
        if r is not None:
            if real_positive(r):
                g = minus_pair(f, w, mp.re(r))
                if g is not None:
                    expansions(g, zi, zo, rest_zeros, kind, depth + 1, path + [("pair", kind, mp.re(r), w)], out, fails,
                               ideal=ideal, keep=keep)
            else:
                fails.append((path, "tank of the zero %s: residue %s" % (mp.nstr(w, 4), mp.nstr(r, 5))))
        for where in ("inf", "origin"):
            if where == "inf" and not f.pole_inf():
                continue
            if where == "origin" and not f.pole_origin():
                continue
            full = f.num[-1] / f.den[-1] if where == "inf" else f.num[0] / f.den[1]
            kc = f(s) / s if where == "inf" else f(s) * s
            if not real_positive(kc, abs(full)) or not mp.re(kc) < full:
                fails.append((path, "partial removal at %s for the zero %s: %s of %s" %
                              (where, mp.nstr(w, 4), mp.nstr(kc, 6), mp.nstr(full, 6))))
                continue
            k = mp.re(kc)
            g = (minus_inf(f, k) if where == "inf" else minus_origin(f, k)).inverse()
            r2 = pair_residue(g, w)
            if r2 is None or not real_positive(r2):
                fails.append((path, "resonator of the zero %s: residue %s" % (mp.nstr(w, 4), r2)))
                continue
            rest = minus_pair(g, w, mp.re(r2))
            if rest is None:
                fails.append((path, "resonator of the zero %s does not divide" % mp.nstr(w, 4)))
                continue
            expansions(rest, zi, zo, rest_zeros, 1 - kind, depth + 1,
                       path + [(where + " partial", kind, k, None), ("pair", 1 - kind, mp.re(r2), w)],
                       out, fails, ideal=ideal, keep=keep)
    if not last_invert:
        expansions(f.inverse(), zi, zo, finite, 1 - kind, depth + 1, path, out, fails, True, ideal=ideal,
                   keep=keep)


def ladder_s21sq(path, far, w):
    """|S21|^2 of the ladder between a 1 ohm port (where the expansion began) and the far resistor."""
    s = mp.mpc(0, w)
    # ABCD from the port end; each step is a shunt admittance (kind 0) or a series impedance (1)
    a, b, c, d = mp.mpc(1), mp.mpc(0), mp.mpc(0), mp.mpc(1)
    for op, kind, k, w0 in path:
        if op == "pair":
            x = k * s / (s * s + w0 * w0)
        elif op.startswith("inf"):
            x = k * s
        else:
            x = k / s
        if kind == 0:
            a, b, c, d = a + b * x, b, c + d * x, d
        else:
            a, b, c, d = a, a * x + b, c, c * x + d
    r1, r2 = mp.mpf(1), far
    den = a * r2 + b + c * r1 * r2 + d * r1
    return 4 * r1 * r2 / abs(den) ** 2


def ladder_from_ideal_source(path, w):
    """V(load) / V(source) of the ladder between a 1 ohm load at the port and an ideal source at
    the far end: from the load (V = I = 1) towards the source."""
    s = mp.mpc(0, w)
    v, i = mp.mpc(1), mp.mpc(1)
    for op, kind, k, w0 in path:
        if op == "pair":
            x = k * s / (s * s + w0 * w0)
        elif op.startswith("inf"):
            x = k * s
        else:
            x = k / s
        if kind == 0:
            i += x * v
        else:
            v += x * i
    return 1 / v


def high_and_low_pass_halves(path, centre):
    """The high/low form with halves of their own kinds: the ladder splits into two runs, one
    holding every zero below the centre with plain elements only of a high pass (series C, shunt
    L), the other every zero above it with plain elements only of a low pass (series L, shunt C)."""
    if not high_low_form(path, centre):
        return False

    def half(step):
        if step[0] == "pair":
            return "hp" if step[3] < centre else "lp"
        return "hp" if (physical(step), step[1]) in (("C", 1), ("L", 0)) else "lp"

    sides = [half(st) for st in path]
    return sum(1 for a, b in zip(sides, sides[1:]) if a != b) == 1


def may_have_halves(path, centre):
    """Whether a ladder that begins with path can still have a high-pass and a low-pass half: its
    beginning switches once at most between the halves (a zero below the centre or a series C or
    shunt L in the high-pass half, the rest in the low-pass half), whatever kind of branch each
    zero takes."""
    return sum(1 for a, b in zip(path, path[1:]) if half_of(a, centre) != half_of(b, centre)) <= 1


def half_of(step, centre):
    if step[0] == "pair":
        return "hp" if step[3] < centre else "lp"
    return "hp" if (physical(step), step[1]) in (("C", 1), ("L", 0)) else "lp"


def load_first_arrangement(order):
    """From the load: the shunt inductor, the high-pass half's series capacitors with a shunt
    resonator between each two, then the low-pass half's shunt capacitors with a series tank
    between each two, and the series inductor at the source."""
    return re.fullmatch(r"Lp( Cs Sp[0-9.]+)+ Cs( Cp Ts[0-9.]+)+ Cp Ls", order) is not None


def plain_inductors(path):
    return sum(1 for st in path if physical(st) == "L")


def ideal_source(p, e, zi, zo, finite, hilo2, halves_only=False):
    """The ladders from an ideal source (--r 0), as the docstring says; with halves_only only the
    expansions that can still end in a high-pass and a low-pass half are followed."""
    ev = [x if k % 2 == 0 else mp.mpf(0) for k, x in enumerate(e)]
    od = [x if k % 2 == 1 else mp.mpf(0) for k, x in enumerate(e)]
    p_even = all(abs(x) <= EPS * max(abs(y) for y in p) for k, x in enumerate(p) if k % 2 == 1)
    y22 = Fn(ev, od) if p_even else Fn(od, ev)
    found, fails = [], []
    centre = mp.sqrt(finite[0] * finite[-1]) if finite else mp.mpf(1)
    keep = (lambda path: may_have_halves(path, centre)) if halves_only and finite else None
    expansions(y22.inverse(), zi, zo, finite, 1, 0, [], found, fails, ideal=True, keep=keep)
    seen = {}
    for path, _ in found:
        seen.setdefault(element_order(path), path)
    grid = [mp.mpf(x) for x in ("0.2", "0.45", "0.7", "0.85", "0.95", "1", "1.05", "1.2", "1.5", "2.2", "5")]
    for order, path in seen.items():
        ratios = [abs(ladder_from_ideal_source(path, w)) / abs(pval(p, mp.mpc(0, w)) / pval(e, mp.mpc(0, w)))
                  for w in grid]
        spread = (max(ratios) - min(ratios)) / max(ratios)
        assert spread < mp.mpf(10) ** -20, "a ladder from the ideal source misses |G| by %s: %s" % (spread, order)
    print("y22 = %s: %d ladders of positive elements from the ideal source%s, each |V(load) / V(source)| = c |G|" %
          ("Ev E / Od E" if p_even else "Od E / Ev E", len(seen),
           " that can have a high-pass and a low-pass half (--halves-only)" if keep else ""))
    if keep is not None:
        # every ladder found has its halves; the kinds of branch its zeros take are printed
        shown = {k: v for k, v in seen.items() if may_have_halves(v, centre)}
        print("%d of them with a high-pass and a low-pass half, %d with every zero in a shunt resonator, %d with "
              "every zero in a series tank" %
              (len(shown), sum(1 for v in shown.values() if {k for _, k in zero_kinds(v)} == {0}),
               sum(1 for v in shown.values() if {k for _, k in zero_kinds(v)} == {1})))
        hilo2 = False
    else:
        shown = {k: v for k, v in seen.items() if not hilo2 or (finite and high_and_low_pass_halves(v, centre))}
    if hilo2:
        least = [k for k, v in shown.items() if plain_inductors(v) == 2]
        print("%d of them with the zeros of the high/low form, %d of those with a high-pass and a low-pass half, "
              "%d of those with the least inductors (one shunt inductor in the high-pass half, one series "
              "inductor in the low-pass half, besides the resonators'), %d of those in the arrangement "
              "Lp (Cs Sp)... Cs (Cp Ts)... Cp Ls from the load" %
              (sum(1 for v in seen.values() if finite and high_low_form(v, centre)), len(shown), len(least),
               sum(1 for k in least if load_first_arrangement(k))))
    for order, path in sorted(shown.items()):
        print("   %d plain inductors: " % plain_inductors(path) +
              " ".join("%s=%s" % (element_order([st]), mp.nstr(st[2], 6)) for st in path))
    if not seen:
        for path, why in fails[-4:]:
            print("   failed after [%s]: %s" % (element_order(path), why))
    return 0


def element_order(path):
    out = []
    for op, kind, _, w0 in path:
        where = "s" if kind == 1 else "p"
        if op == "pair":
            out.append(("T" if kind == 1 else "S") + where + "%.3f" % float(w0))
        elif op.startswith("inf"):
            out.append(("L" if kind == 1 else "C") + where)
        elif op.startswith("origin"):
            out.append(("C" if kind == 1 else "L") + where)
    return " ".join(out)


def peak(p, e):
    g = lambda w: abs(pval(p, mp.mpc(0, w)) / pval(e, mp.mpc(0, w)))
    grid = [mp.mpf(k) / 2000 for k in range(1, 20000)]
    w0 = max(grid, key=g)
    try:
        w1 = mp.findroot(lambda w: mp.diff(g, w), w0)
        if abs(w1 - w0) < 0.01 and g(w1) >= g(w0):
            return g(w1)
    except (ValueError, ZeroDivisionError):
        pass
    return g(w0)


def rebuilt_denominator(f, p, scale, degree):
    """The Hurwitz E of degree `degree` with E(s) E(-s) = F(s) F(-s) + scale P(s) P(-s) exactly:
    for a G given with rounded coefficients whose reflection zeros lie on the axis (equal
    terminations), F F* = E E* - scale P P* has its double roots split by the rounding; F is
    taken with each pair joined, and E is built again from it, so that the expansion works on a
    lossless function of the same |G| to the rounding of the given coefficients."""
    w = padd(pmul(f, mirror(f)), pmul(p, mirror(p)), scale)
    w = trim(w)
    roots = mp.polyroots(list(reversed(w)), maxsteps=800, extraprec=800)
    left = sorted([r for r in roots if mp.re(r) < 0], key=lambda r: (mp.im(r), mp.re(r)))
    assert len(left) == degree, "E(s) E(-s) has %d roots left of the axis, %d wanted" % (len(left), degree)
    lead = mp.sqrt(abs(w[-1]))
    return from_roots(left, lead)


def reflection_choices(q):
    """Every real F with F(s) F(-s) = q(s)."""
    roots = mp.polyroots(list(reversed(q)), maxsteps=600, extraprec=600)
    lead = mp.sqrt(abs(q[-1]))
    tol = mp.mpf(10) ** -8
    at_origin = [r for r in roots if abs(r) < tol]
    rest = [r for r in roots if abs(r) >= tol]
    axis = sorted([r for r in rest if abs(mp.re(r)) < tol * abs(r) and mp.im(r) > 0], key=lambda r: mp.im(r))
    real = sorted([r for r in rest if abs(mp.im(r)) < tol * abs(r) and mp.re(r) < 0], key=lambda r: mp.re(r))
    quads = sorted([r for r in rest if abs(mp.re(r)) >= tol * abs(r) and mp.im(r) > tol * abs(r) and mp.re(r) < 0],
                   key=lambda r: mp.im(r))
    fixed = [mp.mpc(0)] * (len(at_origin) // 2)
    # double roots on the axis: each pair of near-equal roots once
    for k in range(0, len(axis), 2):
        w = (mp.im(axis[k]) + mp.im(axis[k + 1])) / 2
        fixed += [mp.mpc(0, w), mp.mpc(0, -w)]
    assert len(at_origin) % 2 == 0 and len(axis) % 2 == 0, "odd axis multiplicity"
    free = [("real", r) for r in real] + [("pair", r) for r in quads]
    for signs in itertools.product((1, -1), repeat=len(free)):
        rs = list(fixed)
        label = []
        for (kind, r), sg in zip(free, signs):
            r = r if sg == 1 else -mp.conj(r)
            rs += [r] if kind == "real" else [r, mp.conj(r)]
            label.append("L" if sg == 1 else "R")
        yield "".join(label), from_roots(rs, lead)


def order_chain(z, toks, free, wm):
    """The ladder of one element order on z (an impedance at the port) with the free shares in
    `free`: its values, how far each resonator's immittance missed its pole pair, the far
    resistor, and the immittance left (of the last element's kind)."""
    f, kind = z, 1
    vals, misses = [], []
    fi = 0
    for idx, tok in enumerate(toks):
        el, ori = tok[0], tok[1]
        want = 1 if ori == "s" else 0
        if want != kind:
            f, kind = f.inverse(), want
        if el in "TS":
            w = wm[tok.split("@")[1]]
            s = mp.mpc(0, w)
            misses.append(abs(pval(f.den, s)) / max(abs(x) for x in f.den))
            quad = [w * w, 0, 1]
            dq, _ = pdivmod(f.den, quad)
            r = mp.re(pval(f.num, s) / (s * pval(dq, s)))
            vals.append(r)
            q, _ = pdivmod(padd(f.num, pmul([0, r], dq), -1), quad)
            f = Fn(q, dq)
            continue
        at_inf = (el == "L") == (kind == 1)
        nxt = toks[idx + 1] if idx + 1 < len(toks) else ""
        if tok.endswith("*"):
            k = free[fi]
            fi += 1
        elif nxt[:1] in ("T", "S") and (nxt[1] == "s") != (kind == 1):
            s = mp.mpc(0, wm[nxt.split("@")[1]])
            k = mp.re(f(s) / s) if at_inf else mp.re(f(s) * s)
        else:
            k = whole_share(f, at_inf)
        vals.append(k)
        f = minus_inf(f, k) if at_inf else minus_origin(f, k)
    rest = mp.re(f(mp.mpc(0, 1)))
    return vals, misses, (rest if kind == 1 else 1 / rest), f


def whole_share(f, at_inf):
    return f.num[-1] / f.den[-1] if at_inf else f.num[0] / f.den[1]


def scan_order(z, order, wm, n):
    """Every ladder of the order with two free shares, as described for --order."""
    toks = order.split()
    stars = [i for i, t in enumerate(toks) if t.endswith("*")]
    assert len(stars) == 2, "two free shares"
    tanks = [i for i, t in enumerate(toks) if t[0] in "TS"]
    cut = toks[:tanks[1] + 1]   # up to the resonator whose pole pair the second share must give
    found = []

    def signed_miss(a, c):
        # the resonator's immittance must have its pole pair: its reciprocal vanishes at j w
        try:
            f = order_chain(z, cut[:-1], [a, c], wm)[3]
        except (ZeroDivisionError, ValueError):
            return None
        s = mp.mpc(0, wm[cut[-1].split("@")[1]])
        return mp.im(1 / f(s)) if (cut[-1][1] == "s") == (f_kind(cut[:-1]) == 1) else mp.im(f(s))

    # the share of the first free element: up to the whole pole it is taken from
    head = toks[:stars[0]]
    f0 = order_chain(z, head, [], wm)[3]
    k0 = f_kind(head)
    want = 1 if toks[stars[0]][1] == "s" else 0
    if want != k0:
        f0 = f0.inverse()
    at0 = (toks[stars[0]][0] == "L") == (want == 1)
    amax = whole_share(f0, at0)
    for i in range(1, n):
        a = amax * i / n
        f1 = minus_inf(f0, a) if at0 else minus_origin(f0, a)
        want1 = 1 if toks[stars[1]][1] == "s" else 0
        if want1 != want:
            f1 = f1.inverse()
        at1 = (toks[stars[1]][0] == "L") == (want1 == 1)
        cmax = whole_share(f1, at1)
        prev = None
        for j in range(1, n + 1):
            c = cmax * j / n
            g = signed_miss(a, c)
            if g is None or abs(g) > 1e6:
                prev = None
                continue
            if prev is not None and mp.sign(g) != mp.sign(prev[1]):
                try:
                    cr = mp.findroot(lambda x: signed_miss(a, x), (prev[0], c), solver="anderson")
                except (ZeroDivisionError, ValueError):
                    cr = None
                if cr is not None and 0 < cr <= cmax and abs(signed_miss(a, cr)) < mp.mpf(10) ** -25:
                    vals, _, far, _ = order_chain(z, toks, [a, cr], wm)
                    found.append((vals, far))
            prev = (c, g)
    return found


def f_kind(toks):
    kind = 1
    for t in toks:
        kind = 1 if t[1] == "s" else 0
    return kind


def given_mark(f, given):
    if given is None or len(given) != len(f):
        return ""
    for sg in (1, -1):
        if all(abs(x - sg * y) <= mp.mpf(10) ** -12 * max(abs(z) for z in f) for x, y in zip(f, given)):
            return " (the given rho%s)" % ("" if sg == 1 else ", sign changed")
    return ""


def print_order(a, p, e, q, finite, given, r):
    wm = {"lo": finite[0], "hi": finite[-1]}
    grid = [mp.mpf(x) for x in ("0.3", "0.7", "0.95", "1", "1.2", "1.6", "3")]
    toks = a.order.split()
    for label, f in reflection_choices(q):
        found = scan_order(Fn(padd(e, f), padd(e, f, -1)), a.order, wm, a.steps)
        # each ladder found realises 1 - |F / E|^2 between the port and its far resistor
        for vals, far in found:
            path = []
            for tok, v in zip(toks, vals):
                kind = 1 if tok[1] == "s" else 0
                if tok[0] in "TS":
                    path.append(("pair", kind, v, wm[tok.split("@")[1]]))
                else:
                    path.append(("inf" if (tok[0] == "L") == (kind == 1) else "origin", kind, v, None))
            for w in grid:
                jw = mp.mpc(0, w)
                want = 1 - abs(pval(f, jw) / pval(e, jw)) ** 2
                assert abs(ladder_s21sq(path, far, w) - want) < mp.mpf(10) ** -20, "a ladder misses |S21|^2"
        positive = [(v, far) for v, far in found if all(x > 0 for x in v) and far > 0]
        print("F %s%s: %d ladders of the order, %d with every element positive" %
              (label, given_mark(f, given), len(found), len(positive)))
        if found:
            for k, tok in enumerate(toks):
                vs = [v[k] for v, _ in found]
                print("   %-6s from %s to %s" % (tok, mp.nstr(min(vs), 6), mp.nstr(max(vs), 6)))
            fars = [far for _, far in found]
            print("   far resistor from %s to %s" % (mp.nstr(min(fars), 6), mp.nstr(max(fars), 6)))
        if positive:
            fars = [far for _, far in positive]
            print("   positive ones end in %s to %s (the terminations ask %s or %s)" %
                  (mp.nstr(min(fars), 6), mp.nstr(max(fars), 6), mp.nstr(r, 6), mp.nstr(1 / r, 6)))
    return 0


def zero_kinds(path):
    """The (zero, kind) of every tank or resonator along the path, in ladder order."""
    return [(w0, kind) for op, kind, _, w0 in path if op == "pair"]


def high_low_form(path, centre):
    """Every zero below the centre in one kind of branch and every one above in the other, each
    group in one run along the ladder."""
    zk = zero_kinds(path)
    below = [k for w, k in zk if w < centre]
    above = [k for w, k in zk if w > centre]
    if not below or not above or len(set(below)) != 1 or len(set(above)) != 1 or below[0] == above[0]:
        return False
    sides = [w < centre for w, _ in zk]
    return sum(1 for a, b in zip(sides, sides[1:]) if a != b) == 1


def physical(step):
    """'L' or 'C' for a plain element, None for a tank or resonator."""
    op, kind, _, _ = step
    if op == "pair":
        return None
    return "L" if op.startswith("inf") == (kind == 1) else "C"


def scaled(step, c):
    """The step with its series impedance (or the impedance of its shunt branch) times c."""
    op, kind, k, w0 = step
    return (op, kind, k * c if kind == 1 else k / c, w0)


def norton_ranges(path, far):
    """Per neighbouring like pair (index i of its port-side element): the open range of far
    resistors a Norton transformation there reaches, and the transformation's direction."""
    out = []
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        if physical(a) is None or physical(a) != physical(b) or a[1] == b[1]:
            continue
        q = a[2] * b[2]
        up = a[1] == 1   # the series element on the port side: the rest is scaled up
        lo, hi = (far, far * (1 + q) ** 2) if up else (far / (1 + q) ** 2, far)
        out.append((i, q, up, lo, hi))
    return out


def norton_ladder(path, far, i, up, n):
    """The ladder with the Norton transformation of ratio n at the pair i, i + 1, and its far
    resistor."""
    a, b = path[i], path[i + 1]
    if up:
        # series Za, shunt Zb = series Za, shunt Zb1 || Zb2 with n = 1 + Za / Zb1:
        # shunt n Zb1, series n Za, shunt n^2 Zb2, the rest times n^2
        share = (n - 1) / (a[2] * b[2])                     # Zb / Zb1 = (n - 1) / q
        b1 = (b[0], 0, b[2] * share, None)
        b2 = (b[0], 0, b[2] * (1 - share), None)
        new = [scaled(b1, n), scaled(a, n), scaled(b2, n * n)]
        c = n * n
    else:
        # shunt Ya, series Zb = Zb1 + Zb2 with n = 1 + Ya Zb1:
        # series Zb1 / n, shunt n Ya, series Zb2 / n^2, the rest over n^2
        share = (n - 1) / (a[2] * b[2])
        b1 = (b[0], 1, b[2] * share, None)
        b2 = (b[0], 1, b[2] * (1 - share), None)
        new = [scaled(b1, 1 / n), scaled(a, 1 / n), scaled(b2, 1 / (n * n))]
        c = 1 / (n * n)
    return path[:i] + new + [scaled(x, c) for x in path[i + 2:]], far * c


def print_high_low(label, mark, f, ee, seen, finite, r):
    centre = mp.sqrt(finite[0] * finite[-1])
    grid = [mp.mpf(x) for x in ("0.2", "0.45", "0.7", "0.85", "0.95", "1", "1.05", "1.2", "1.5", "2.2", "5")]
    form = [(path, far) for path, far in seen.values() if high_low_form(path, centre)]
    fars = sorted(far for _, far in form)
    print("F %s%s: %d ladders of the high/low form%s" %
          (label, mark, len(form), (", far resistors " + ", ".join(mp.nstr(x, 6) for x in fars)) if form else ""))
    reached = 0
    for path, far in sorted(form, key=lambda v: element_order(v[0])):
        for target in (r, 1 / r):
            for i, q, up, lo, hi in norton_ranges(path, far):
                if not lo < target < hi:
                    continue
                n = mp.sqrt(target / far) if up else mp.sqrt(far / target)
                new, nfar = norton_ladder(path, far, i, up, n)
                assert all(k > 0 for _, _, k, _ in new) and nfar > 0
                worst = max(abs(ladder_s21sq(new, nfar, w) - (1 - abs(pval(f, mp.mpc(0, w)) / pval(ee, mp.mpc(0, w))) ** 2))
                            for w in grid)
                assert worst < mp.mpf(10) ** -25, "a Norton ladder misses |S21|^2 by %s" % worst
                reached += 1
                print("   %s | far %s: a Norton transformation at elements %d, %d (%s first, n = %s) ends in %s" %
                      (element_order(path), mp.nstr(far, 8), i + 1, i + 2, "series" if up else "shunt",
                       mp.nstr(n, 8), mp.nstr(nfar, 8)))
                print("      " + " ".join("%s=%s" % (element_order([st]), mp.nstr(st[2], 6)) for st in new))
    return reached


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--r", required=True, type=mp.mpf)
    ap.add_argument("--rho")
    ap.add_argument("--order")
    ap.add_argument("--steps", type=int, default=60)
    ap.add_argument("--hilo2", action="store_true",
                    help="the ladders of the high/low form and the far resistors a Norton transformation reaches")
    ap.add_argument("--halves-only", action="store_true",
                    help="with --r 0: follow only the expansions that can still end in a "
                         "high-pass and a low-pass half (the high orders, whose whole search is long)")
    ap.add_argument("--rebuild-e", action="store_true",
                    help="build E again from each F and P (equal terminations, rounded coefficients)")
    a = ap.parse_args(argv[1:])
    p = trim(mp.mpf(x) for x in a.p.split(","))
    e = trim(mp.mpf(x) for x in a.e.split(","))
    r = a.r
    if r == 0:
        zo = 0
        while abs(p[zo]) <= EPS * max(abs(x) for x in p):
            zo += 1
        zi = (len(e) - 1) - (len(p) - 1)
        proots = mp.polyroots(list(reversed(p[zo:])), maxsteps=400, extraprec=400)
        finite = sorted(mp.mpf(x) for x in {mp.nstr(abs(mp.im(x)), 40) for x in proots})
        print("zeros: %d at the origin, %d at infinity, on the axis at %s; an ideal source" %
              (zo, zi, ", ".join(mp.nstr(w, 8) for w in finite)))
        return ideal_source(p, e, zi, zo, finite, a.hilo2 or a.halves_only, a.halves_only)
    t = 4 * r / (1 + r) ** 2
    gmax = peak(p, e)
    scale = t / gmax ** 2
    q = padd(pmul(e, mirror(e)), pmul(p, mirror(p)), -scale)
    q = trim(q)
    # transmission zeros
    zo = 0
    while abs(p[zo]) <= EPS * max(abs(x) for x in p):
        zo += 1
    zi = (len(e) - 1) - (len(p) - 1)
    proots = mp.polyroots(list(reversed(p[zo:])), maxsteps=400, extraprec=400)
    finite = sorted({mp.nstr(abs(mp.im(x)), 40) for x in proots})
    finite = [mp.mpf(x) for x in finite]
    print("zeros: %d at the origin, %d at infinity, on the axis at %s; t = %s, max |G| = %s" %
          (zo, zi, ", ".join(mp.nstr(w, 8) for w in finite), mp.nstr(t, 10), mp.nstr(gmax, 12)))
    given = None
    if a.rho:
        given = trim(mp.mpf(x) for x in a.rho.split(","))
    grid = [mp.mpf(x) for x in ("0.2", "0.45", "0.7", "0.85", "0.95", "1", "1.05", "1.2", "1.5", "2.2", "5")]
    # the balance: 1 - |F / E|^2 against t |G / max G|^2 (F of any choice has the same |F|)
    balance = mp.mpf(0)
    f0 = next(reflection_choices(q))[1]
    for w in grid:
        jw = mp.mpc(0, w)
        balance = max(balance, abs(1 - abs(pval(f0, jw) / pval(e, jw)) ** 2 -
                                   t * (abs(pval(p, jw) / pval(e, jw)) / gmax) ** 2))
    print("1 - |F / E|^2 against t |G / max |G||^2: within %s" % mp.nstr(balance, 3))
    if a.order:
        return print_order(a, p, e, q, finite, given, r)
    total = 0
    for label, f in reflection_choices(q):
        ee = rebuilt_denominator(f, p, scale, len(e) - 1) if a.rebuild_e else e
        if a.rebuild_e:
            miss = max(abs(pval(p, mp.mpc(0, w)) / pval(ee, mp.mpc(0, w))) /
                       abs(pval(p, mp.mpc(0, w)) / pval(e, mp.mpc(0, w))) - 1 for w in grid)
            print("E built again from F: |G| kept within %s on the grid" % mp.nstr(abs(miss), 3))
        mark = ""
        if given is not None and len(given) == len(f):
            for sg in (1, -1):
                if all(abs(x - sg * y) <= mp.mpf(10) ** -12 * max(abs(z) for z in f) for x, y in zip(f, given)):
                    mark = " (the given rho%s)" % ("" if sg == 1 else ", sign changed")
        found, fails = [], []
        expansions(Fn(padd(ee, f), padd(ee, f, -1)), zi, zo, finite, 1, 0, [], found, fails)
        # each ladder twice at most (from Z and from 1 / Z with the first inversion): keep one
        seen = {}
        for path, far in found:
            seen.setdefault((element_order(path), mp.nstr(far, 12)), (path, far))
        worst = mp.mpf(0)
        for path, far in seen.values():
            for w in grid:
                jw = mp.mpc(0, w)
                want = 1 - abs(pval(f, jw) / pval(ee, jw)) ** 2
                worst = max(worst, abs(ladder_s21sq(path, far, w) - want))
        assert not seen or worst < mp.mpf(10) ** -25, "a ladder misses |S21|^2 by %s" % worst
        if a.hilo2:
            total += print_high_low(label, mark, f, ee, seen, finite, r)
            continue
        fitting = {key: v for key, v in seen.items()
                   if min(abs(v[1] - r), abs(v[1] - 1 / r)) <= mp.mpf(10) ** -20}
        total += len(fitting)
        print("F %s%s: %d ladders with positive elements, %d of them closed by the ratio %s or %s" %
              (label, mark, len(seen), len(fitting), mp.nstr(r, 6), mp.nstr(1 / r, 6)))
        for (order, far), _ in sorted(fitting.items()):
            print("   %s | far resistor %s" % (order, far))
        if not seen:
            for path, why in fails[-4:]:
                print("   failed after [%s]: %s" % (element_order(path), why))
    if a.hilo2:
        print("%d ladders of the high/low form in all reach the ratio of the terminations" % total)
    else:
        print("%d ladders in all closed by the ratio of the terminations" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Which two-sided band-pass designs with transmission zeros have an LC ladder from an ideal
source with positive elements, worked out afresh in 60-digit arithmetic (mpmath), with no part
of the program:

  design       P(s) = c s^a prod(s^2 + w_k^2) (a = H - 2 per zero below the band), F(s) the
               reflection numerator (s^2 + 1)^((N + H) / 2) (times s for an odd total), E(s)
               the Hurwitz polynomial with E(s) E(-s) = P(s) P(-s) + F(s) F(-s): the band pass
               of orders N (at infinity) and H (at the origin) centred at 1, G = P / E.
  ladder       driven from an ideal voltage source into a load of 1 ohm, V2 / V1 = -y21 /
               (1 + y22): with P even, y22 = m / n (m, n the even and odd parts of E), with P
               odd y22 = n / m. The ladder is every continued-fraction expansion of y22 from
               the load end: at each step the whole pole at infinity or at the origin is taken
               (a transmission zero there), or a transmission zero w_k is made by the partial
               removal of the pole at infinity or at the origin (the rest vanishes at j w_k)
               and then taken as a resonator (the pole pair of the inverted rest at +-j w_k);
               the expansion may turn to the reciprocal between steps. It must end with an
               element in series with the source (an element across the ideal source is not
               part of the ladder). Every expansion is tried; an element that is zero,
               negative or larger than the whole pole it is taken from ends that branch.

Each expansion found is checked: its ladder, driven from the ideal source, gives |P / E| (as a
shape, relative to its largest value on the grid) within 1e-30. For each design the script
prints (to stderr) how many expansions have positive elements and, when none has, the steps
where the last branches failed (which element goes negative). The table
tests/synth/band_ladder_realisability.inc holds per design N, H, the zeros above and below the
band, c, the number of expansions with positive elements (0: no ladder of this topology
realises it) and |P / E| over its largest value on the grid.

  band_ladder_realisability.py [--write FILE | --check FILE]
  band_ladder_realisability.py --orders N H ZEROS   (zeros above the band, comma separated)

--orders prints the element order of every expansion with positive elements, from the load end
(C, L, a series tank T or a shunt resonator S, each with s for series or p for shunt and a
resonator with its zero), one ladder a line, to compare with the orders another expansion
takes.
"""
import sys

import mpmath as mp

from gen_ladder_reference import pmul
from generated_table import emit

mp.mp.dps = 60
TOL = mp.mpf(10) ** -40


# ---- polynomials: coefficient lists, constant term first --------------------------------------

def trim(a):
    a = list(a)
    big = max([abs(x) for x in a] + [mp.mpf(0)])
    while len(a) > 1 and abs(a[-1]) <= TOL * big:
        a.pop()
    return a


def padd(a, b, f=1):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + f * (b[i] if i < len(b) else 0) for i in range(n)]


def pval(a, s):
    v = mp.mpc(0)
    for c in reversed(a):
        v = v * s + c
    return v


def pdiv(a, b):
    """Quotient of a by b; the remainder must vanish (checked relative to a)."""
    a = list(a)
    scale = max(abs(x) for x in a)
    b = trim(b)
    q = [mp.mpf(0)] * max(1, len(a) - len(b) + 1)
    for k in range(len(a) - len(b), -1, -1):
        q[k] = a[k + len(b) - 1] / b[-1]
        for j, y in enumerate(b):
            a[k + j] -= q[k] * y
    assert all(abs(x) <= mp.mpf(10) ** -30 * scale for x in a[:len(b) - 1]), \
        "inexact division %s" % [mp.nstr(x / scale, 3) for x in a[:len(b) - 1]]
    return q


def even_product(c, k, ws):
    p = [mp.mpf(0)] * k + [mp.mpf(c)]
    for w in ws:
        p = pmul(p, [mp.mpf(w) ** 2, 0, 1])
    return p


def hurwitz(p, f, n):
    q = [mp.mpf(0)] * (2 * n + 1)
    for poly in (p, f):
        for i, x in enumerate(poly):
            for j, y in enumerate(poly):
                q[i + j] += x * y * (1 if j % 2 == 0 else -1)
    roots = mp.polyroots(list(reversed(q)), maxsteps=400, extraprec=400)
    e = [mp.sqrt(abs(q[-1]))]
    for r in roots:
        if mp.re(r) < 0:
            e = pmul(e, [-r, 1])
    return [mp.re(x) for x in e]


def design(N, H, upper, lower, c):
    p = even_product(c, H - 2 * len(lower), list(upper) + list(lower))
    total = N + H
    f = even_product(1, total % 2, [1] * (total // 2))
    e = hurwitz(p, f, total)
    return p, f, e


# ---- the expansions ---------------------------------------------------------------------------

class Fn:
    """A reactance function num / den."""

    def __init__(self, num, den):
        self.num = trim(num)
        self.den = trim(den)
        # a common factor s cancels
        while len(self.num) > 1 and len(self.den) > 1 and self.small(self.num) and self.small(self.den):
            self.num, self.den = self.num[1:], self.den[1:]

    @staticmethod
    def small(a):
        return abs(a[0]) <= mp.mpf(10) ** -30 * max(abs(x) for x in a)

    def zero(self):
        big = max(abs(x) for x in self.den)
        return all(abs(x) <= mp.mpf(10) ** -30 * big for x in self.num)

    def pole_inf(self):
        return len(self.num) == len(self.den) + 1

    def pole_origin(self):
        return abs(self.den[0]) <= mp.mpf(10) ** -30 * max(abs(x) for x in self.den) and \
            abs(self.num[0]) > mp.mpf(10) ** -30 * max(abs(x) for x in self.num)

    def inverse(self):
        return Fn(self.den, self.num)

    def __call__(self, s):
        return pval(self.num, s) / pval(self.den, s)


def minus_inf(f, k):
    num = padd(f.num, pmul(f.den, [0, k]), -1)
    num[-1] = mp.mpf(0) if len(num) == len(f.num) and abs(num[-1]) < mp.mpf(10) ** -30 * abs(f.num[-1]) else num[-1]
    return Fn(num, f.den)


def minus_origin(f, k):
    # f - k / s = (s num - k den) / (s den)
    num = padd([0] + f.num, f.den, -k)
    den = [0] + f.den
    # both vanish at s = 0 when the pole is taken whole: divide by s
    if abs(num[0]) <= mp.mpf(10) ** -30 * max(abs(x) for x in num):
        num, den = num[1:], den[1:]
    return Fn(num, den)


def expansions(f, zeros_inf, zeros_origin, finite, kind, depth, path, out, fails, last_invert=False):
    """Every expansion of f (kind 0: the start's kind, 1: its reciprocal's)."""
    if depth > 40:
        return
    if f.zero():
        if zeros_inf == 0 and zeros_origin == 0 and not finite and kind == 1:
            out.append(list(path))
        return
    tried = False
    if f.pole_inf() and zeros_inf > 0:
        k = f.num[-1] / f.den[-1]
        tried = True
        if k > 0:
            expansions(minus_inf(f, k), zeros_inf - 1, zeros_origin, finite, kind, depth + 1,
                       path + [("inf", kind, k)], out, fails)
        else:
            fails.append((path, "whole pole at infinity %s" % mp.nstr(k, 5)))
    if f.pole_origin() and zeros_origin > 0:
        k = f.num[0] / f.den[1]
        tried = True
        if k > 0:
            expansions(minus_origin(f, k), zeros_inf, zeros_origin - 1, finite, kind, depth + 1,
                       path + [("origin", kind, k)], out, fails)
        else:
            fails.append((path, "whole pole at the origin %s" % mp.nstr(k, 5)))
    for i, w in enumerate(finite):
        rest_zeros = finite[:i] + finite[i + 1:]
        s = mp.mpc(0, w)
        for where in ("inf", "origin"):
            if where == "inf" and not f.pole_inf():
                continue
            if where == "origin" and not f.pole_origin():
                continue
            tried = True
            full = f.num[-1] / f.den[-1] if where == "inf" else f.num[0] / f.den[1]
            k = mp.re(f(s) / s) if where == "inf" else mp.re(f(s) * s)
            if not (0 < k < full):
                fails.append((path, "partial removal at %s for the zero %s: %s of %s" %
                              (where, mp.nstr(w, 4), mp.nstr(k, 6), mp.nstr(full, 6))))
                continue
            g = minus_inf(f, k) if where == "inf" else minus_origin(f, k)
            g = g.inverse()
            quad = [mp.mpf(w) ** 2, 0, 1]
            dq = pdiv(g.den, quad)
            r2 = mp.re(pval(g.num, s) / (s * pval(dq, s)))
            if not r2 > 0:
                fails.append((path, "resonator of the zero %s: residue %s" % (mp.nstr(w, 4), mp.nstr(r2, 5))))
                continue
            num = padd(g.num, pmul([0, r2], dq), -1)
            if all(abs(x) <= mp.mpf(10) ** -30 * max(abs(y) for y in g.num) for x in num):
                rest = Fn([mp.mpf(0)], [mp.mpf(1)])
            else:
                rest = Fn(pdiv(num, quad), dq)
            expansions(rest, zeros_inf, zeros_origin, rest_zeros, 1 - kind, depth + 1,
                       path + [(where + " partial", kind, k), ("resonator %r" % w, 1 - kind, r2)],
                       out, fails)
    if not last_invert:
        expansions(f.inverse(), zeros_inf, zeros_origin, finite, 1 - kind, depth + 1, path, out, fails, True)


def analyse(N, H, upper, lower, c):
    p, f, e = design(N, H, upper, lower, c)
    m = [x if i % 2 == 0 else 0 for i, x in enumerate(e)]
    n = [x if i % 2 == 1 else 0 for i, x in enumerate(e)]
    p_even = (H - 2 * len(lower)) % 2 == 0
    y22 = Fn(m, n) if p_even else Fn(n, m)
    zeros_inf = (len(e) - 1) - (len(p) - 1)
    zeros_origin = H - 2 * len(lower)
    out, fails = [], []
    expansions(y22, zeros_inf, zeros_origin, list(upper) + list(lower), 0, 0, [], out, fails)
    return out, fails


def ladder_gain(path, w):
    """|V2 / V1| of an expansion's ladder (the first step at the load of 1 ohm) at j w."""
    s = mp.mpc(0, w)
    v, i = mp.mpc(1), mp.mpc(1)
    for op, kind, k in path:
        if op.startswith("resonator"):
            w0 = mp.mpf(float(op.split()[1]))
            y = k * s / (s * s + w0 * w0)  # the branch immittance taken from the function
        elif op.startswith("inf"):
            y = k * s
        else:
            y = k / s
        if kind == 0:
            i += y * v  # an admittance: a shunt branch
        else:
            v += y * i  # an impedance: a series branch
    return abs(1 / v)


GRID = [0.2, 0.45, 0.7, 0.85, 0.95, 1.0, 1.05, 1.2, 1.4, 2.2, 5.0]


def shape(values):
    top = max(values)
    return [x / top for x in values]


def check_expansions(p, e, found):
    """Every expansion's ladder has the design's |P / E| (as a shape); the largest misfit."""
    want = shape([abs(pval(p, mp.mpc(0, w)) / pval(e, mp.mpc(0, w))) for w in GRID])
    worst = mp.mpf(0)
    for path in found:
        got = shape([ladder_gain(path, w) for w in GRID])
        worst = max(worst, max(abs(a - b) for a, b in zip(got, want)))
    return worst, want


DESIGNS = [
    # N, H, zeros above the band, zeros below it, c
    (3, 3, [1.8], [], 0.2),
    (4, 2, [1.8], [], 0.2),
    (4, 4, [1.8], [], 0.2),
    (4, 4, [1.6], [], 0.2),
    (4, 4, [1.5, 2.6], [], 0.2),
    (4, 6, [1.8], [], 0.2),
    (5, 3, [1.8], [], 0.2),
    (5, 5, [1.8], [], 0.2),
    (6, 2, [1.8], [], 0.2),
    (6, 4, [1.8], [], 0.2),
    (6, 4, [1.5, 2.6], [], 0.2),
    (6, 6, [1.8], [], 0.2),
    (6, 6, [1.5, 2.6], [], 0.2),
    (6, 2, [1.8], [0.5], 0.2),
]


def rows():
    out = []
    for N, H, up, lo, c in DESIGNS:
        ok, fails = analyse(N, H, up, lo, c)
        p, _, e = design(N, H, up, lo, c)
        worst, want = check_expansions(p, e, ok)
        assert worst < mp.mpf(10) ** -30, "an expansion does not give the design (%s)" % worst
        out.append((N, H, up, lo, c, len(ok), fails, want))
    return out


def cxx_list(xs):
    return "{" + ", ".join("%sL" % x for x in xs) + "}"


def element_order(path):
    out = []
    for op, kind, _ in path:
        where = "s" if kind == 1 else "p"
        if op.startswith("resonator"):
            zero = float(op.split()[1].replace("mpf(", "").strip("')"))
            out.append(("T" if kind == 1 else "S") + where + "%.2f" % zero)
        elif op.startswith("inf"):
            out.append(("L" if kind == 1 else "C") + where)
        else:
            out.append(("C" if kind == 1 else "L") + where)
    return " ".join(out)


def print_orders(N, H, upper):
    ok, _ = analyse(N, H, upper, [], 0.2)
    for order in sorted(element_order(path) for path in ok):
        print(order)
    print("%d ladders with positive elements" % len(ok), file=sys.stderr)
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == "--orders":
        return print_orders(int(argv[2]), int(argv[3]), [float(x) for x in argv[4].split(",")])
    table = []
    for N, H, up, lo, c, count, fails, want in rows():
        print("N %d H %d upper %s lower %s: %d ladders with positive elements" % (N, H, up, lo, count),
              file=sys.stderr)
        if count == 0:
            for path, why in fails[-3:]:
                print("   after", [(a, mp.nstr(v, 5)) for a, _, v in path], ":", why, file=sys.stderr)
        table.append("    {%d, %d, %s, %s, %sL, %d, {%s}}," % (
            N, H, cxx_list(up), cxx_list(lo), c, count, ", ".join(mp.nstr(x, 25) + "L" for x in want)))
    head = ["// Generated by tools/band_ladder_realisability.py; do not edit.",
            "// N, H, zeros above and below the band (over the centre), c, ladders of positive elements",
            "// from an ideal source, |P / E| over its largest value at %s." % ", ".join(str(w) for w in GRID)]
    return emit("\n".join(head + table) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

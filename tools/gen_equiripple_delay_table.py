#!/usr/bin/env python3
"""Writes the equiripple group-delay pole table (src/approx/equiripple_delay_table.inc).

For each peak-to-peak ripple r in (0.005, 0.01, 0.02, 0.05, 0.10) and each order n = 1 .. 20 the
table holds the poles of a monic Hurwitz polynomial D(s) of degree n whose all-pass D(-s)/D(s)
has the group delay

    tau(w) = 2 (O'(w) E(w) - O(w) E'(w)) / (E(w)^2 + O(w)^2),   D(jw) = E(w) + j O(w),

with these properties:

  1. tau(0) = 1;
  2. for n >= 2, tau has exactly n - 1 local extrema between 0 and the band edge we, alternately
     maxima 1 + r/2 and minima 1 - r/2, the last one a maximum (so the first is a minimum for odd
     n and a maximum for even n);
  3. we is the frequency above the last maximum where the falling delay returns to 1;
  4. order 1 is the pole -2 (tau = 4 / (4 + w^2)) with we = 0.

Method (mpmath, 32 significant digits):

  * Seed: the monic D of degree n whose phase interpolates the linear phase, arg D(j w_i) = w_i / 2
    at w_i = i h, i = 1 .. n (a linear system in the coefficients of D; h -> 0 gives the
    maximally flat delay). Its delay already ripples about 1 with n - 1 extrema, of unequal size.
  * Newton's method on the 2n - 1 unknowns (the coefficients d_0 .. d_(n-1) of D and the extremal
    frequencies e_1 .. e_(n-1)) for the 2n - 1 equations tau(0) = 1, tau(e_i) = 1 +- r/2,
    tau'(e_i) = 0, with a Jacobian by forward differences and a halving line search. The 10 %
    sets are reached from the seed by a homotopy that moves the targets from the seed's own
    extremal values to the equiripple values in eight stages; each smaller ripple starts from
    the solution of the next larger one.
  * we by a root search of tau(w) = 1 above the last maximum; the poles by mpmath.polyroots.

The sets that are published with the rule (listed in PUBLISHED below) are written as published;
for them the generator only checks that its own solution agrees (relative 1e-5). Values are
written as the shortest decimal of the nearest double. Complex entries (a, b) stand for the poles
-a +- jb and are written in order of decreasing b; odd orders end with the real entry c (pole -c).

  tools/gen_equiripple_delay_table.py                 print the table source to stdout
  tools/gen_equiripple_delay_table.py --write FILE    write it to FILE
  tools/gen_equiripple_delay_table.py --check FILE    exit 1 when FILE differs from a fresh table
  tools/gen_equiripple_delay_table.py --jobs N        solve the orders in N processes (default 2)
"""
import sys
from multiprocessing import Pool

import mpmath as mp

from generated_table import emit

mp.mp.dps = 32
RIPPLES = [0.005, 0.01, 0.02, 0.05, 0.10]
NAMES = [".5%", "1%", "2%", "5%", "10%"]
MAX_ORDER = 20

# Sets published with the rule: (choice 1..5, order) -> (complex entries, real entry or None, we).
PUBLISHED = {
    (1, 2): ([(2.8976303432114, 1.7872492179173)], None, 1.08927393016568),
    (1, 3): ([(3.2873204588213, 3.8730789354207)], 4.0776346939264, 2.987224782829565),
    (2, 2): ([(2.8539552860761, 1.8085243623968)], None, 1.291208865066586),
    (3, 4): ([(3.1659086696569, 6.5906105905653), (4.051460604478, 2.1959250029743)], None,
             6.243082090132447),
    (5, 2): ([(2.5159450186323, 1.9323045147566)], None, 2.207130008963118),
    (5, 3): ([(2.6073031554305, 4.5142824731673)], 3.2454602966681, 4.852539137699914),
    (5, 4): ([(2.6438397929619, 7.156771512198), (3.2434442301112, 2.3095880450056)], None,
             7.51265233395226),
}


def even_odd(d):
    """E(w) and O(w), ascending coefficients in w, of D(jw) = E + jO."""
    n = len(d) - 1
    E = [mp.mpf(0)] * (n + 1)
    O = [mp.mpf(0)] * (n + 1)
    for k in range(n + 1):
        # (jw)^k = j^k w^k with j^k = 1, j, -1, -j
        target, sign = [(E, 1), (O, 1), (E, -1), (O, -1)][k % 4]
        target[k] = sign * d[k]
    return E, O


def value(c, x):
    r = mp.mpf(0)
    for a in reversed(c):
        r = r * x + a
    return r


def derivative(c):
    return [k * c[k] for k in range(1, len(c))] or [mp.mpf(0)]


def delay_and_slope(d, w):
    E, O = even_odd(d)
    E1, O1 = derivative(E), derivative(O)
    E2, O2 = derivative(E1), derivative(O1)
    e, o, e1, o1, e2, o2 = (value(c, w) for c in (E, O, E1, O1, E2, O2))
    N = o1 * e - o * e1
    M = e * e + o * o
    N1 = o2 * e - o * e2
    M1 = 2 * (e * e1 + o * o1)
    return 2 * N / M, 2 * (N1 * M - N * M1) / (M * M)


def seed(n, h):
    A = mp.matrix(n, n)
    b = mp.matrix(n, 1)
    for i in range(n):
        w = (i + 1) * h
        cs, sn = mp.cos(w / 2), mp.sin(w / 2)
        for k in range(n + 1):
            re = [1, 0, -1, 0][k % 4]
            im = [0, 1, 0, -1][k % 4]
            v = w ** k * (im * cs - re * sn)
            if k < n:
                A[i, k] = v
            else:
                b[i] = -v
    x = mp.lu_solve(A, b)
    return [x[k] for k in range(n)] + [mp.mpf(1)]


def extrema(d, wmax, points=3000):
    ws = [wmax * i / points for i in range(1, points + 1)]
    slopes = [delay_and_slope(d, w)[1] for w in ws]
    found = []
    for i in range(1, len(ws)):
        if (slopes[i - 1] > 0) != (slopes[i] > 0):
            found.append(mp.findroot(lambda x: delay_and_slope(d, x)[1], (ws[i - 1], ws[i]),
                                     solver='anderson'))
    return found


def residual(x, n, targets, tau0):
    d = list(x[:n]) + [mp.mpf(1)]
    r = [delay_and_slope(d, 0)[0] - tau0]
    for e, t in zip(x[n:], targets):
        tv, sv = delay_and_slope(d, e)
        r.append(tv - t)
        r.append(sv)
    return r


def norm(v):
    return mp.sqrt(sum(a * a for a in v))


def newton(x, n, targets, tau0, tol, iters=40):
    x = list(x)
    f = residual(x, n, targets, tau0)
    for _ in range(iters):
        if norm(f) < tol:
            break
        m = len(x)
        J = mp.matrix(m, m)
        for j in range(m):
            h = abs(x[j]) * mp.mpf(10) ** -14 + mp.mpf(10) ** -20
            xp = list(x)
            xp[j] += h
            fp = residual(xp, n, targets, tau0)
            for i in range(m):
                J[i, j] = (fp[i] - f[i]) / h
        dx = mp.lu_solve(J, mp.matrix([-v for v in f]))
        lam = mp.mpf(1)
        while True:
            xn = [x[i] + lam * dx[i] for i in range(m)]
            fn = residual(xn, n, targets, tau0)
            if norm(fn) < norm(f) or lam < mp.mpf(1) / 1024:
                break
            lam /= 2
        x, f = xn, fn
    if norm(f) >= tol:
        raise RuntimeError("Newton's method did not converge")
    return x


def signs(n):
    return [1 if (n - 2 - i) % 2 == 0 else -1 for i in range(n - 1)]


def solve_order(n):
    """The sets of order n for every ripple, largest ripple first: {choice: (d, extrema)}."""
    if n == 1:
        return {c: ([mp.mpf(2), mp.mpf(1)], []) for c in range(1, 6)}
    h = min(mp.mpf(2.5), 1 + mp.mpf(n - 2) / 2)
    d = seed(n, h)
    ex = extrema(d, n * h * mp.mpf(1.2))[:n - 1]
    if len(ex) != n - 1:
        raise RuntimeError("seed of order %d has %d extrema" % (n, len(ex)))
    start = [delay_and_slope(d, e)[0] for e in ex]
    tau0 = delay_and_slope(d, 0)[0]
    x = d[:n] + ex
    out = {}
    stages = 8
    for choice in range(5, 0, -1):
        r = mp.mpf(RIPPLES[choice - 1])
        final = [1 + s * r / 2 for s in signs(n)]
        if choice == 5:
            for k in range(1, stages + 1):
                t = mp.mpf(k) / stages
                x = newton(x, n, [(1 - t) * v + t * f for v, f in zip(start, final)],
                           (1 - t) * tau0 + t, mp.mpf(10) ** (-10 if k < stages else -26))
        else:
            x = newton(x, n, final, mp.mpf(1), mp.mpf(10) ** -26)
        out[choice] = (list(x[:n]) + [mp.mpf(1)], list(x[n:]))
    return out


def band_edge(d, last):
    w = last
    # Step past the last maximum until the delay is below 1, then bisect-polish.
    hi = last * mp.mpf(1.05) + mp.mpf(0.1)
    while delay_and_slope(d, hi)[0] >= 1:
        hi = hi * mp.mpf(1.05)
    return mp.findroot(lambda v: delay_and_slope(d, v)[0] - 1, (w, hi), solver='anderson')


def entries(d):
    n = len(d) - 1
    roots = mp.polyroots(list(reversed(d)), maxsteps=500, extraprec=300)
    complex_entries = sorted(((-mp.re(z), mp.im(z)) for z in roots if mp.im(z) > 0),
                             key=lambda e: -e[1])
    real = None
    if n % 2 == 1:
        real = -mp.re(min((z for z in roots), key=lambda z: abs(mp.im(z))))
    return complex_entries, real


def order_sets(n):
    solved = solve_order(n)
    sets = {}
    for choice, (d, ex) in solved.items():
        if n == 1:
            sets[choice] = ([], 2.0, 0.0)
            continue
        complex_entries, real = entries(d)
        we = band_edge(d, ex[-1])
        own = ([(float(a), float(b)) for a, b in complex_entries],
               None if real is None else float(real), float(we))
        if (choice, n) in PUBLISHED:
            pub = PUBLISHED[(choice, n)]
            mine = sorted(own[0], key=lambda e: -e[1])
            theirs = sorted(pub[0], key=lambda e: -e[1])
            pairs = [(x, y) for p, q in zip(mine, theirs) for x, y in zip(p, q)]
            if real is not None:
                pairs.append((own[1], pub[1]))
            pairs.append((own[2], pub[2]))
            for x, y in pairs:
                if abs(x - y) > 1e-5 * abs(y):
                    raise RuntimeError("published set %d/%d differs: %r %r" % (choice, n, x, y))
            sets[choice] = pub
        else:
            sets[choice] = own
    return n, sets


def text(all_sets):
    out = ["// Generated by tools/gen_equiripple_delay_table.py; do not edit by hand.",
           "// Equiripple group-delay pole sets: ripple choice 1..5 (0.5, 1, 2, 5, 10 % peak to",
           "// peak), order 1..20. A complex entry {a, b} is the pole pair -a +- jb; odd orders",
           "// end with the real entry {c, 0}, the pole -c. we is the band edge in rad/s.",
           ""]
    for choice in range(1, 6):
        for n in range(1, MAX_ORDER + 1):
            complex_entries, real, we = all_sets[n][choice]
            items = ["{%r, %r}" % (a, b) for a, b in complex_entries]
            if real is not None:
                items.append("{%r, 0.0}" % real)
            out.append("{%d, %d, %r, {%s}}, // %s" % (choice, n, we, ", ".join(items),
                                                        NAMES[choice - 1]))
    return "\n".join(out) + "\n"


def main(argv):
    jobs = 2
    if "--jobs" in argv:
        jobs = int(argv[argv.index("--jobs") + 1])
    with Pool(jobs) as pool:
        results = pool.map(order_sets, list(range(MAX_ORDER, 0, -1)), chunksize=1)
    source = text(dict(results))
    return emit(source, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

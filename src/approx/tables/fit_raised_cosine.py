#!/usr/bin/python3
"""Offline fitter of the raised-cosine and root-raised-cosine pole/zero tables.

This tool is the source of the two generated tables raised_cosine_table.inc and
root_raised_cosine_table.inc; the program only looks the entries up. Run it with Debian's
python3 (python3-numpy, python3-scipy):

    /usr/bin/python3 src/approx/tables/fit_raised_cosine.py [--jobs N]

Method
------
Each table has one entry per roll-off item (index 0..9: 15, 40, 20, 45, 25, 50, 30, 75, 35,
100 per cent) and order n = 1..20. An entry is a half set of left-half-plane poles (complex roots
first, then real roots) and a half set of right-half-plane zeros. The prototype built from it is

    H(s) = c * N(s) / (D(s) * M(s)),  N = prod (s - z),  M = prod (s + conj z),  H(0) = 1,

so |H(jw)| = D(0) / |D(jw)| is set by the poles alone and N/M is an all-pass that levels the
group delay.

1. Magnitude. The poles are parametrised as p = -exp(u) + j exp(v) (complex) and p = -exp(u)
   (real), which keeps every pole in the left half-plane with its prescribed real/complex split.
   The error e(w) = |H(jw)| - T(w) on 0 <= w <= 2 (T the raised-cosine spectrum, or its square
   root for the root-raised-cosine table), together with a weighted term for |H(j1)| against 0.5
   (0.707), is driven towards its minimax by least squares on L_p surrogates with p rising
   2, 4, 8, 16, 32 (residual e * |e / s|^((p-2)/2), s the current largest error). Several
   deterministic starts are tried (Butterworth-like complex poles, real poles spread beyond the
   band edge, then seeded perturbations); the best is kept.
2. Group delay. With the poles fixed, the zeros a + jb (a >= ZERO_RE_MIN, b >= 0; a = ZERO_RE_MIN
   + exp(u), b = exp(v)) are fitted so that the total delay tau(w) = tau_poles(w) + sum 2a / (a^2 + (w - b)^2) (over the
   zeros and their conjugates) is flat on 0 <= w <= 1: the residual (tau - m) / m with a free
   level m, through the same rising L_p surrogates.
3. Should an entry of orders 15..20 miss a bound, the poles and zeros are refitted jointly on
   both residual sets, and the starts are varied again.
4. Every value is rounded to 12 significant digits, and the rounded entry is measured again
   against the bounds of its order: magnitude deviation, |H(j1)| and, for orders 15..20, the
   relative group-delay variation (max - min) / mean over 0 <= w <= 1. The delay is taken on a
   grid and, in addition, at the peak of every pole's and zero's own term inside the band
   (w = its imaginary part), so a narrow delay spike cannot slip between grid points.

The floor ZERO_RE_MIN on the zeros' real parts keeps the fit from parking an unwanted zero on
the imaginary axis (a zero a + jb with a near 0 adds almost no delay except a spike of 2/a at
w = b, and its mirrored pole is an all-pass section of quality factor b/2a that no circuit holds).
The ceiling ROOT_MAX on the real and imaginary parts of every fitted root keeps it from parking
an unwanted root far away instead (the first run left real parts up to 7.2e10 and resonances at
8000 rad/s: a prototype whose elements span ten decades, and whose order-30 denominator no root
finder takes apart again). A root the fit does not need now rests at the ceiling, 10 rad/s,
where it changes the response below w = 2 little and the fit makes up for it. `--refit` fits
again every kept entry that breaks either rule or misses a bound.

An order-1 entry (one real pole) is found by a scan of the pole over its allowed range
(-1.077..-1.010 for the root-raised-cosine table), keeping |H(j1)| in its range and taking the
smallest largest deviation.

Entries given in advance (the fixed list below) are taken as they stand. The raised-cosine
"50" % order-11 entry is a copy of the order-12 entry at that roll-off (twelve poles, five
complex zeros), which meets the order-11 bound as well. In the raised-cosine "25" % entries of
orders 4, 5 and 6 one real pole is held at exactly -3.
"""

import argparse
import math
import multiprocessing
import os
import sys

import numpy as np
from scipy.optimize import least_squares

ALPHA_PERCENT = [15, 40, 20, 45, 25, 50, 30, 75, 35, 100]
COLUMN_PERCENT = [15, 20, 25, 30, 35, 40, 45, 50, 75, 100]

# Real + complex pole-root counts, rows = order 1..20, columns in ascending alpha.
RRC_COUNTS = """
1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0
0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1
1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1
2+1 2+1 2+1 2+1 2+1 2+1 2+1 2+1 0+2 0+2
1+2 1+2 1+2 3+1 1+2 1+2 1+2 1+2 1+2 1+2
2+2 2+2 2+2 2+2 2+2 2+2 2+2 2+2 0+3 0+3
3+2 3+2 3+2 3+2 3+2 3+2 3+2 3+2 1+3 1+3
2+3 2+3 2+3 2+3 2+3 2+3 2+3 2+3 2+3 0+4
3+3 3+3 3+3 3+3 3+3 3+3 3+3 1+4 1+4 1+4
4+3 4+3 2+4 2+4 4+3 4+3 4+3 2+4 2+4 0+5
5+3 3+4 3+4 5+3 5+3 3+4 3+4 1+5 1+5 1+5
6+3 6+3 6+3 4+4 4+4 4+4 2+5 2+5 2+5 0+6
5+4 5+4 5+4 5+4 5+4 3+5 3+5 3+5 1+6 1+6
6+4 6+4 4+5 4+5 4+5 2+6 2+6 2+6 2+6 0+7
5+5 5+5 3+6 5+5 5+5 3+6 3+6 1+7 1+7 1+7
6+5 4+6 2+7 4+6 4+6 4+6 2+7 4+6 2+7 0+8
7+5 5+6 3+7 3+7 3+7 3+7 1+8 1+8 1+8 1+8
4+7 4+7 2+8 4+7 4+7 4+7 4+7 4+7 4+7 0+9
5+7 5+7 1+9 5+7 3+8 3+8 3+8 1+9 1+9 1+9
4+8 4+8 2+9 4+8 4+8 4+8 2+9 2+9 4+8 0+10
"""

RC_COUNTS = """
1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0
0+1 2+0 2+0 0+1 0+1 0+1 0+1 2+0 0+1 0+1
1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1
2+1 2+1 2+1 2+1 2+1 2+1 2+1 0+2 0+2 0+2
3+1 1+2 3+1 3+1 1+2 1+2 1+2 1+2 1+2 1+2
2+2 2+2 2+2 0+3 2+2 2+2 2+2 2+2 0+3 0+3
3+2 3+2 3+2 1+3 3+2 3+2 3+2 3+2 1+3 1+3
2+3 2+3 2+3 0+4 2+3 2+3 2+3 2+3 2+3 0+4
3+3 3+3 3+3 1+4 3+3 3+3 3+3 3+3 1+4 1+4
4+3 4+3 2+4 2+4 2+4 2+4 2+4 4+3 2+4 0+5
5+3 5+3 3+4 3+4 3+4 3+4 3+4 2+5 3+4 1+5
4+4 4+4 4+4 4+4 2+5 2+5 2+5 2+5 2+5 0+6
5+4 5+4 3+5 3+5 1+6 3+5 1+6 3+5 3+5 1+6
6+4 6+4 2+6 0+7 2+6 2+6 2+6 2+6 2+6 0+7
3+6 3+6 1+7 1+7 1+7 5+5 5+5 3+6 3+6 1+7
8+4 4+6 2+7 0+8 0+8 2+7 2+7 2+7 2+7 0+8
7+5 3+7 1+8 1+8 1+8 3+7 3+7 3+7 3+7 1+8
2+8 2+8 2+8 0+9 0+9 2+8 2+8 2+8 2+8 0+9
5+7 5+7 1+9 1+9 1+9 1+9 1+9 3+8 1+9 1+9
4+8 4+8 2+9 0+10 0+10 2+9 2+9 2+9 0+10 0+10
"""
# The "50" % order-11 raised-cosine cell above (2+5) is the copy of order 12 (see the method).


def parse_counts(text):
    rows = [line.split() for line in text.strip().splitlines()]
    table = {}
    for n, row in enumerate(rows, start=1):
        for col, cell in enumerate(row):
            r, c = (int(x) for x in cell.split("+"))
            table[(COLUMN_PERCENT[col], n)] = (r, c)
    return table


COUNTS = {"rrc": parse_counts(RRC_COUNTS), "rc": parse_counts(RC_COUNTS)}


def zero_counts(n):
    """(complex zero roots, real zero roots) for order n."""
    if n == 1:
        return 0, 0
    if n >= 10:
        return 5, 0
    return n // 2, n % 2


# Entries given in advance: (poles as (re, im) in table order, zeros in table order).
FIXED = {
    ("rrc", 15, 1): ([(-1.07618324066, 0.0)], []),
    ("rrc", 15, 2): ([(-0.792841235896, 0.428307184896)], [(0.950121654501, 2.20068376068)]),
    ("rrc", 15, 3): ([(-0.560491659049, 0.673625991737), (-1.4529370295, 0.0)],
                     [(0.649710131867, 1.84457036334), (1.72980935788, 0.0)]),
    ("rrc", 15, 4): ([(-0.229330133548, 0.855926025576), (-0.610885251408, 0.0),
                      (-1.09366979769, 0.0)],
                     [(0.345795985318, 1.45065646045), (0.863353839349, 0.112293875013)]),
    ("rrc", 100, 1): ([(-1.01094890511, 0.0)], []),
    ("rrc", 100, 2): ([(-1.00890498496, 0.525945236086)], [(1.21803190051, 2.78283290149)]),
    ("rrc", 100, 3): ([(-0.723138252859, 0.8366434893), (-1.59168321029, 0.0)],
                      [(0.775479859421, 2.24081694864), (2.01225055821, 0.0)]),
    ("rrc", 100, 4): ([(-0.531145283389, 1.24135327874), (-0.928974971307, 0.341076406735)],
                      [(0.568148771162, 2.02892418914), (1.35534350848, 0.354582164342)]),
    ("rc", 15, 1): ([(-0.50206677452, 0.0)], []),
    ("rc", 20, 1): ([(-0.449622688439, 0.0)], []),
    ("rc", 25, 1): ([(-0.50886333443, 0.0)], []),
    ("rc", 30, 1): ([(-0.438230166715, 0.0)], []),
    ("rc", 35, 1): ([(-0.51134879849, 0.0)], []),
    ("rc", 40, 1): ([(-0.512570964786, 0.0)], []),
    ("rc", 45, 1): ([(-0.514010359562, 0.0)], []),
    ("rc", 50, 1): ([(-0.513712737217, 0.0)], []),
    ("rc", 75, 1): ([(-0.526691289865, 0.0)], []),
    ("rc", 100, 1): ([(-0.553293662922, 0.0)], []),
    ("rc", 35, 2): ([(-0.824376947572, 0.31248287003)], [(0.930792105975, 2.11703703704)]),
    ("rc", 35, 3): ([(-0.583677495514, 0.591403406909), (-1.98158900853, 0.0)],
                    [(0.685410471299, 1.83442861665), (1.86212489862, 0.0)]),
    ("rc", 35, 4): ([(-0.207413700611, 0.768783252961), (-2.04934017226, 0.0),
                     (-0.445140337919, 0.0)],
                    [(0.305112770997, 1.30919137561), (0.71042914316, 0.139159368295)]),
    ("rc", 25, 4): ([(-3.0, 0.0), (-0.460276164438, 0.0), (-0.2324735412, 0.792827400217)],
                    [(0.333239881316, 1.3794024172), (0.839416058394, 0.111111111111)]),
}

# Largest magnitude deviation allowed at orders 1..14; orders 15..20 use the tight bounds.
LOOSE = {
    "rc": [0.51, 0.49, 0.40, 0.36, 0.24, 0.19, 0.11, 0.08, 0.07, 0.06, 0.06, 0.06, 0.04, 0.04],
    "rrc": [0.68, 0.58, 0.43, 0.34, 0.24, 0.19, 0.16, 0.14, 0.12, 0.12, 0.10, 0.10, 0.09, 0.09],
}
# Order 1: the range of the single real pole and of |H(j1)|.
ORDER1 = {"rc": ((-0.56, -0.43), (0.40, 0.49)), "rrc": ((-1.077, -1.010), (0.71, 0.74))}
TIGHT = {"rc": (0.05, 0.5, 0.015, 0.10), "rrc": (0.08, 0.707, 0.018, 0.08)}

# Smallest real part of a fitted zero, and the largest real or imaginary part of any fitted root
# (see the method).
ZERO_RE_MIN = 1e-3
ROOT_MAX = 10.0
LOG_ROOT_MAX = math.log(ROOT_MAX)

W_MAG = np.linspace(0.0, 2.0, 801)
W_DELAY = np.linspace(0.0, 1.0, 401)


def target(kind, alpha, w):
    t = np.where(w <= 1 - alpha, 1.0, 0.0)
    band = (w > 1 - alpha) & (w < 1 + alpha)
    x = np.pi * (w - 1 + alpha) / (2 * alpha)
    if kind == "rc":
        t = np.where(band, 0.5 * (1 + np.cos(x)), t)
    else:
        t = np.where(band, np.cos(x / 2), t)
    return t


def bounds(kind, n):
    """(largest magnitude deviation, |H(j1)| target, its tolerance or None, delay bound or None)."""
    if n >= 15:
        return TIGHT[kind]
    return LOOSE[kind][n - 1], None, None, None


def full_poles(roots):
    out = []
    for re, im in roots:
        out.append(complex(re, im))
        if im != 0.0:
            out.append(complex(re, -im))
    return np.array(out)


def magnitude(poles, w):
    jw = 1j * w[:, None]
    return np.prod(np.abs(poles)[None, :] / np.abs(jw - poles[None, :]), axis=1)


def pole_delay(poles, w):
    s = -poles.real[None, :]
    return np.sum(s / (s * s + (w[:, None] - poles.imag[None, :]) ** 2), axis=1)


def zero_delay(zeros, w):
    a = zeros.real[None, :]
    return np.sum(2 * a / (a * a + (w[:, None] - zeros.imag[None, :]) ** 2), axis=1)


def measure(kind, alpha, n, poles_half, zeros_half):
    """(magnitude deviation, |H(j1)|, relative delay variation) of an entry."""
    p = full_poles(poles_half)
    z = full_poles(zeros_half) if zeros_half else np.array([], dtype=complex)
    dev = float(np.max(np.abs(magnitude(p, W_MAG) - target(kind, alpha, W_MAG))))
    h1 = float(magnitude(p, np.array([1.0]))[0])
    # The grid, and the peak of every term that lies inside the band.
    peaks = np.concatenate([p.imag, z.imag]) if z.size else p.imag
    w = np.union1d(W_DELAY, peaks[(peaks > 0.0) & (peaks < 1.0)])
    tau = pole_delay(p, w) + (zero_delay(z, w) if z.size else 0.0)
    var = float((tau.max() - tau.min()) / tau.mean())
    return dev, h1, var


def degenerate(entry):
    """A zero below the floor of the real parts, or a root part beyond ROOT_MAX."""
    parts = [abs(v) for root in entry[0] + entry[1] for v in root]
    # A zero's real part is the floor plus at most the ceiling.
    top = (ROOT_MAX + ZERO_RE_MIN) * (1 + 1e-9)
    return any(re < ZERO_RE_MIN for re, _ in entry[1]) or any(v > top for v in parts)


def meets(kind, alpha, n, entry):
    dev_max, h1_target, h1_tol, var_max = bounds(kind, n)
    dev, h1, var = measure(kind, alpha, n, *entry)
    # The figures for orders 1..14 are rounded to two decimals; a deviation that rounds to the
    # figure meets it (the given order-1 entries "20" % and "15" % root lie just above it).
    ok = dev < dev_max + (0.005 if n <= 14 else 0.0)
    if h1_target is not None:
        ok = ok and abs(h1 - h1_target) <= h1_tol and var <= var_max
    if n == 1:
        (lo, hi), (h1_lo, h1_hi) = ORDER1[kind]
        pole = entry[0][0][0]
        ok = ok and lo <= pole <= hi and h1_lo <= h1 <= h1_hi
    return ok, (dev, h1, var)


class Layout:
    """Parameter vector <-> roots for a given real/complex split and fixed roots."""

    def __init__(self, complex_count, real_count, fixed_real=()):
        self.c = complex_count
        self.r = real_count
        self.fixed = list(fixed_real)

    def size(self):
        return 2 * self.c + self.r - len(self.fixed)

    def roots(self, x, sign):
        # exp keeps each root on its side of the axis; the clip keeps a diverging trial finite.
        e = [math.exp(min(max(float(v), -25.0), LOG_ROOT_MAX)) for v in x]
        # Zeros (sign +1) keep their real part at or above the floor.
        floor = ZERO_RE_MIN if sign > 0 else 0.0
        cx = [complex(sign * (floor + e[2 * k]), e[2 * k + 1]) for k in range(self.c)]
        free = self.r - len(self.fixed)
        rx = [complex(sign * (floor + e[2 * self.c + k]), 0.0) for k in range(free)]
        rx += [complex(v, 0.0) for v in self.fixed]
        return cx, rx

    def full(self, x, sign):
        cx, rx = self.roots(x, sign)
        return np.array(cx + [v.conjugate() for v in cx] + rx)


def lp_residual(e, p, scale):
    if p == 2:
        return e
    return e * np.abs(e / scale) ** ((p - 2) / 2)


def fit_magnitude(kind, alpha, n, layout, x0, h1_target):
    t = target(kind, alpha, W_MAG)

    def errors(x):
        poles = layout.full(x, -1.0)
        e = magnitude(poles, W_MAG) - t
        e1 = magnitude(poles, np.array([1.0]))[0] - h1_target
        return np.concatenate([e, [4.0 * e1]])

    x = np.array(x0, dtype=float)
    for p in (2, 4, 8, 16, 32):
        scale = max(float(np.max(np.abs(errors(x)))), 1e-6)
        res = least_squares(lambda y: lp_residual(errors(y), p, scale), x, method="lm",
                            max_nfev=400 * (x.size + 1))
        x = res.x
    return x


def fit_delay(poles, zlayout, z0):
    tau_p = pole_delay(poles, W_DELAY)

    def errors(y):
        zeros = zlayout.full(y[:-1], 1.0)
        m = math.exp(y[-1])
        return (tau_p + zero_delay(zeros, W_DELAY) - m) / m

    y = np.concatenate([z0, [math.log(float(np.mean(tau_p)) + 3.0)]])
    for p in (2, 4, 8, 16):
        scale = max(float(np.max(np.abs(errors(y)))), 1e-6)
        res = least_squares(lambda v: lp_residual(errors(v), p, scale), y, method="lm",
                            max_nfev=400 * (y.size + 1))
        y = res.x
    return y


def fit_joint(kind, alpha, layout, zlayout, x, y, h1_target, delay_weight):
    t = target(kind, alpha, W_MAG)
    nx = x.size

    def errors(v):
        poles = layout.full(v[:nx], -1.0)
        zeros = zlayout.full(v[nx:-1], 1.0)
        m = math.exp(v[-1])
        e = magnitude(poles, W_MAG) - t
        e1 = magnitude(poles, np.array([1.0]))[0] - h1_target
        d = (pole_delay(poles, W_DELAY) + zero_delay(zeros, W_DELAY) - m) / m
        return np.concatenate([e, [4.0 * e1], delay_weight * d])

    v = np.concatenate([x, y])
    for p in (8, 16, 32):
        scale = max(float(np.max(np.abs(errors(v)))), 1e-6)
        res = least_squares(lambda u: lp_residual(errors(u), p, scale), v, method="lm",
                            max_nfev=200 * (v.size + 1))
        v = res.x
    return v[:nx], v[nx:]


def start_poles(layout, rng, attempt):
    c, free = layout.c, layout.r - len(layout.fixed)
    x = []
    m = max(2 * c, 1)
    for k in range(c):
        ang = math.pi / 2 + (2 * k + 1) * math.pi / (2 * m)
        re = 0.5 * math.cos(ang)
        im = math.sin(ang)
        x += [math.log(-re + 1e-3), math.log(im)]
    for k in range(free):
        x.append(math.log(0.8 + 0.6 * k))
    x = np.array(x)
    if attempt:
        x = x + rng.normal(0.0, 0.35, x.size)
    return x


def start_zeros(zlayout, rng, attempt):
    y = []
    for k in range(zlayout.c):
        b = 0.2 + 1.6 * (k + 0.5) / max(zlayout.c, 1)
        y += [math.log(0.6), math.log(b)]
    for k in range(zlayout.r):
        y.append(math.log(1.5))
    y = np.array(y)
    if attempt:
        y = y + rng.normal(0.0, 0.35, y.size)
    return y


def round12(v):
    return float("%.12g" % v)


def to_entry(layout, zlayout, x, y):
    cx, rx = layout.roots(x, -1.0)
    zc, zr = zlayout.roots(y, 1.0)
    poles = [(round12(v.real), round12(v.imag)) for v in cx + rx]
    zeros = [(round12(v.real), round12(v.imag)) for v in zc + zr]
    return poles, zeros


def score(kind, n, stats):
    dev_max, h1_target, h1_tol, var_max = bounds(kind, n)
    dev, h1, var = stats
    s = dev / dev_max
    if h1_target is not None:
        s = max(s, abs(h1 - h1_target) / h1_tol, var / var_max)
    return s


def fit_entry(job):
    kind, percent, n = job
    alpha = percent / 100.0
    if (kind, percent, n) in FIXED:
        return job, FIXED[(kind, percent, n)], "given"
    if n == 1:
        # One real pole: the pole in its allowed range with the smallest largest deviation.
        (lo, hi), _ = ORDER1[kind]
        cands = [([(round12(v), 0.0)], []) for v in np.linspace(lo + 0.002, hi - 0.002, 400)]
        good = [e for e in cands if meets(kind, alpha, n, e)[0]]
        entry = min(good or cands, key=lambda e: measure(kind, alpha, n, *e)[0])
        return job, entry, "fitted" if good else "MISSES order 1"
    r, c = COUNTS[kind][(percent, n)]
    fixed_real = (-3.0,) if kind == "rc" and percent == 25 and n in (5, 6) else ()
    layout = Layout(c, r, fixed_real)
    zc, zr = zero_counts(n)
    zlayout = Layout(zc, zr)
    h1_target = 0.5 if kind == "rc" else 1 / math.sqrt(2)
    rng = np.random.default_rng(1000 * (kind == "rc") + 50 * n + percent)
    best = None
    for attempt in range(12):
        x = fit_magnitude(kind, alpha, n, layout, start_poles(layout, rng, attempt), h1_target)
        poles = layout.full(x, -1.0)
        if zlayout.size():
            y = fit_delay(poles, zlayout, start_zeros(zlayout, rng, 0))
        else:
            y = np.array([0.0])
        entry = to_entry(layout, zlayout, x, y[:-1])
        ok, stats = meets(kind, alpha, n, entry)
        if not ok and n >= 15 and zlayout.size():
            for weight in (0.5, 1.0, 2.0):
                xj, yj = fit_joint(kind, alpha, layout, zlayout, x, y, h1_target, weight)
                cand = to_entry(layout, zlayout, xj, yj[:-1])
                cok, cstats = meets(kind, alpha, n, cand)
                if best is None or score(kind, n, cstats) < best[2]:
                    best = (cand, cok, score(kind, n, cstats), cstats)
                if cok:
                    break
        s = score(kind, n, stats)
        if best is None or s < best[2]:
            best = (entry, ok, s, stats)
        if best[1] and best[2] < 0.97:
            break
    entry, ok, s, stats = best
    return job, entry, ("fitted" if ok else "MISSES (dev %.4f h1 %.4f var %.4f)" % stats)


def fmt(v, suffix):
    text = "%.12g" % v
    if "e" not in text and "." not in text:
        text += ".0"
    return text + suffix


def write_table(path, kind, entries, ctype, suffix, name):
    lines = [
        "// Generated by src/approx/tables/fit_raised_cosine.py; do not edit by hand.",
        "// Entries by alpha index (items 15, 40, 20, 45, 25, 50, 30, 75, 35, 100 per cent) and",
        "// order 1..20: pole roots, then zero roots, each as {re, im} in table order.",
        "",
        "constexpr %s %s[10][20] = {" % (ctype, name),
    ]
    for index, percent in enumerate(ALPHA_PERCENT):
        lines.append("    {  // alpha index %d: \"%d\"" % (index, percent))
        for n in range(1, 21):
            poles, zeros = entries[(kind, percent, n)]
            pl = ", ".join("{%s, %s}" % (fmt(a, suffix), fmt(b, suffix)) for a, b in poles)
            zl = ", ".join("{%s, %s}" % (fmt(a, suffix), fmt(b, suffix)) for a, b in zeros)
            lines.append("        {%d, %d, {%s}, {%s}},  // order %d" %
                         (len(poles), len(zeros), pl, zl, n))
        lines.append("    },")
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--kinds", default="rrc,rc")
    ap.add_argument("--orders", default="1-20")
    ap.add_argument("--refit", action="store_true",
                    help="fit again the kept entries with a zero below the floor or a missed bound")
    ap.add_argument("--write-only", action="store_true",
                    help="write the tables from the fitted entries kept so far; fit nothing")
    args = ap.parse_args()
    lo, hi = (int(v) for v in args.orders.split("-"))
    kinds = args.kinds.split(",")
    jobs = [(k, p, n) for k in kinds for n in range(hi, lo - 1, -1) for p in COLUMN_PERCENT
            if not (k == "rc" and p == 50 and n == 11)]
    here = os.path.dirname(os.path.abspath(__file__))
    cache_path = os.path.join(here, "fit_cache.txt")
    entries = {}
    if os.path.exists(cache_path):
        with open(cache_path) as f:
            entries = {tuple(eval(k)): eval(v) for k, v in
                       (line.rstrip("\n").split("\t") for line in f if line.strip())}
    entries.update(FIXED)
    todo = [] if args.write_only else [j for j in jobs if j not in entries]
    if args.refit and not args.write_only:
        todo += [j for j in jobs if j in entries and j not in FIXED and
                 (degenerate(entries[j]) or not meets(j[0], j[1] / 100.0, j[2], entries[j])[0])]
    with multiprocessing.Pool(args.jobs) as pool:
        for job, entry, status in pool.imap_unordered(fit_entry, todo):
            entries[job] = entry
            print(job, status, flush=True)
            with open(cache_path, "a") as f:
                f.write("%r\t%r\n" % (job, entry))
    if ("rc", 50, 12) in entries:
        entries[("rc", 50, 11)] = entries[("rc", 50, 12)]
    missing = [(k, p, n) for k in ("rrc", "rc") for p in COLUMN_PERCENT for n in range(1, 21)
               if (k, p, n) not in entries]
    if missing:
        print("not yet fitted:", len(missing), file=sys.stderr)
        if not args.write_only:
            return
        for key in missing:  # placeholders so that a partial table still builds
            entries[key] = ([], [])
    write_table(os.path.join(here, "root_raised_cosine_table.inc"), "rrc", entries,
                "rc_table_entry<long double>", "L", "root_raised_cosine_entries")
    write_table(os.path.join(here, "raised_cosine_table.inc"), "rc", entries,
                "rc_table_entry<double>", "", "raised_cosine_entries")
    for key in sorted(entries):
        if not entries[key][0]:
            continue
        ok, stats = meets(key[0], key[1] / 100.0, key[2], entries[key])
        if not ok:
            print("MISSES", key, stats)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Least-squares delay equalisers computed afresh with scipy, and the delay spread of a G(s).

Run with Debian's /usr/bin/python3 and python3-scipy.

    /usr/bin/python3 tools/delay_equalizer_reference.py table > tests/ui/commands/delay_equalizer_reference.inc
    /usr/bin/python3 tools/delay_equalizer_reference.py spread FILE.ftr LOW HIGH

The criterion (the program's): over N = 401 frequencies evenly spaced from the band's lower to
its upper edge, both included, the standard deviation (population form) of the group delay of the
filter times the all-pass network is least; "Dif" is the largest less the smallest sampled delay.
The network of order n has n // 2 sections (s^2 - 2as + a^2 + b^2)/(s^2 + 2as + a^2 + b^2) and,
for odd n, one (a - s)/(a + s); every a is at least 1 % of the band's width.

`table`: the filters come from scipy.signal (butter, cheby1 with analog=True) at
a cut-off of 1 rad/s: Butterworth 3.0103 dB there, Chebyshev I at its ripple edge; band passes by
scipy.signal.lp2bp_zpk about 1 rad/s.
The filter's delay is the closed form over its poles
and zeros (sum of -Re(p)/|jw - p|^2 less the same over the zeros), checked against the slope of
the unwrapped phase of scipy.signal.freqs. The band is the pass band, or out to where |H| has
fallen L dB below its pass-band peak (brentq on |freqs|). The optimum comes from
scipy.optimize.least_squares from 60 starts (structured and random), bounded a >= 0.01 width.
Each row states, in units of 1/(1 rad/s), the filter's delay spread and the optimum's.

`spread`: reads G(s) ("gsnum"/"gsden" coefficient lines, constant term first) and the design's
band edges (rad/s, on the command line) of a design file the program saved, and prints the St Dev and Dif of the delay of
that G(s) over the band, the delay taken from scipy.signal.freqs phase (central differences of
the phase) and from the closed form over numpy's roots.
"""
import sys

import numpy as np
from scipy import optimize, signal

N = 401
MIN_DAMPING = 0.01


def zpk_delay(z, p, w):
    w = np.asarray(w, dtype=float)[:, None]
    tp = (-p.real[None, :]) / (p.real[None, :] ** 2 + (w - p.imag[None, :]) ** 2)
    t = tp.sum(axis=1)
    if len(z):
        tz = (-z.real[None, :]) / (z.real[None, :] ** 2 + (w - z.imag[None, :]) ** 2)
        t = t - tz.sum(axis=1)
    return t


def phase_delay_check(b, a, w):
    # -d(phase)/dw by central differences of scipy's freqs, away from the ends.
    h = 1e-6 * max(1.0, float(np.max(w)))
    _, hp = signal.freqs(b, a, worN=w + h)
    _, hm = signal.freqs(b, a, worN=w - h)
    dphi = np.angle(hp / hm)
    return -dphi / (2 * h)


def allpass_delay(params, second, first, a_min, w):
    t = np.zeros_like(w)
    for k in range(second):
        a = a_min + np.exp(min(params[2 * k], 50.0))
        bb = params[2 * k + 1]
        t += 2 * a / (a * a + (w - bb) ** 2) + 2 * a / (a * a + (w + bb) ** 2)
    if first:
        a = a_min + np.exp(min(params[2 * second], 50.0))
        t += 2 * a / (a * a + w * w)
    return t


def spread(t):
    return float(np.sqrt(np.mean((t - t.mean()) ** 2))), float(t.max() - t.min())


def fit(tau_f, w, lo, hi, order):
    second, first = order // 2, order % 2 == 1
    width = hi - lo
    a_min = MIN_DAMPING * width
    m = 2 * second + (1 if first else 0)
    rng = np.random.default_rng(12345)

    def resid(p):
        t = tau_f + allpass_delay(p, second, first, a_min, w)
        return t - t.mean()

    starts = []
    for share in (0.05, 0.2, 0.5, 1.0):
        for lean in (0.5, 1.0, 2.0):
            p = np.zeros(m)
            for k in range(second):
                u = ((k + 0.5) / second) ** lean
                p[2 * k] = np.log(share * width / max(1, second))
                p[2 * k + 1] = lo + u * width
            if first:
                p[2 * second] = np.log(share * 3 * hi)
            starts.append(p)
    while len(starts) < 60:
        p = np.zeros(m)
        for k in range(second):
            p[2 * k] = np.log(width * 10 ** rng.uniform(-1.7, 0.3))
            p[2 * k + 1] = lo + width * rng.uniform()
        if first:
            p[2 * second] = np.log(hi * 10 ** rng.uniform(-1.3, 1.5))
        starts.append(p)
    best = None
    for p0 in starts:
        r = optimize.least_squares(resid, p0, method="lm", xtol=1e-14, ftol=1e-14, gtol=1e-14, max_nfev=20000)
        c = float(np.sum(r.fun ** 2))
        if best is None or c < best[0]:
            best = (c, r.x)
    t = tau_f + allpass_delay(best[1], second, first, a_min, w)
    return spread(t)


def design(kind, order, ripple, width=0.0):
    if width > 0:
        z, p, k = design(kind, order, ripple)
        return signal.lp2bp_zpk(z, p, k, wo=1.0, bw=width)
    if kind == "butter":
        return signal.butter(order, 1.0, analog=True, output="zpk")
    if kind == "cheby1":
        return signal.cheby1(order, ripple, 1.0, analog=True, output="zpk")
    if kind == "bessel":
        return signal.bessel(order, 1.0, analog=True, output="zpk", norm="mag")
    raise ValueError(kind)


def band_edges(width):
    # The pass band of a band pass about 1 rad/s of the given width: edges w1 w2 = 1, w2 - w1 = width.
    w2 = (np.sqrt(width * width + 4) + width) / 2
    return 1 / w2, w2


def band_of(z, p, k, pass_band, level, width=0.0):
    if width > 0:
        lo, hi = band_edges(width)
        if pass_band:
            return lo, hi
        b, a = signal.zpk2tf(z, p, k)
        ww = np.linspace(lo, hi, 4001)
        _, h = signal.freqs(b, a, worN=ww)
        floor = np.max(np.abs(h)) * 10 ** (-abs(level) / 20)

        def g(x):
            return abs(signal.freqs(b, a, worN=[x])[1][0]) - floor

        up = np.linspace(1, 100 * hi, 400001)
        down = np.linspace(1, lo / 100, 400001)
        out = []
        for grid in (down, up):
            _, hg = signal.freqs(b, a, worN=grid)
            i = np.nonzero(np.abs(hg) < floor)[0][0]
            out.append(optimize.brentq(g, min(grid[i - 1], grid[i]), max(grid[i - 1], grid[i]), xtol=1e-15, rtol=1e-15))
        return out[0], out[1]
    if pass_band:
        return 0.0, 1.0
    b, a = signal.zpk2tf(z, p, k)
    ww = np.linspace(0, 1, 4001)
    _, h = signal.freqs(b, a, worN=ww)
    peak = np.max(np.abs(h))
    floor = peak * 10 ** (-abs(level) / 20)

    def f(x):
        return abs(signal.freqs(b, a, worN=[x])[1][0]) - floor

    # The first fall below the floor, scanning upwards.
    grid = np.linspace(1e-4, 100, 200001)
    _, hg = signal.freqs(b, a, worN=grid)
    below = np.nonzero(np.abs(hg) < floor)[0]
    i = below[0]
    return 0.0, optimize.brentq(f, grid[i - 1], grid[i], xtol=1e-15, rtol=1e-15)


CASES = [
    # kind, order, ripple dB, equaliser order, pass band, level dB[, band-pass width about 1 rad/s]
    ("butter", 3, 0, 1, True, 3.0103),
    ("butter", 3, 0, 2, True, 3.0103),
    ("butter", 5, 0, 2, True, 3.0103),
    ("butter", 5, 0, 3, True, 3.0103),
    ("butter", 5, 0, 4, False, 1.0),
    ("butter", 7, 0, 4, True, 3.0103),
    ("cheby1", 3, 0.5, 2, True, 3.0103),
    ("cheby1", 3, 0.5, 3, False, 1.0),
    ("cheby1", 5, 0.1, 2, False, 6.0),
    ("cheby1", 5, 0.5, 4, True, 3.0103),
    ("cheby1", 7, 0.1, 4, True, 3.0103),
    ("butter", 3, 0, 2, True, 3.0103, 0.3),
    ("butter", 4, 0, 4, True, 3.0103, 0.2),
    ("butter", 3, 0, 2, False, 1.0, 0.5),
    ("butter", 3, 0, 3, False, 1.0, 0.5),
    ("cheby1", 3, 0.5, 4, True, 3.0103, 0.2),
]


def table():
    print("// Written by tools/delay_equalizer_reference.py: least-squares delay equalisers by scipy.")
    print("// kind, filter order, ripple dB, equaliser order, pass band, level dB, band-pass width (0: low")
    print("// pass), band edges (rad/s at a 1 rad/s cut-off or centre), filter's St Dev and Dif, optimum's")
    print("// St Dev and Dif (s at 1 rad/s).")
    for case in CASES:
        kind, order, ripple, n, pb, level = case[:6]
        width = case[6] if len(case) > 6 else 0.0
        z, p, k = design(kind, order, ripple, width)
        lo, hi = band_of(z, p, k, pb, level, width)
        w = lo + (hi - lo) * np.arange(N) / (N - 1)
        tau = zpk_delay(z, p, w)
        b, a = signal.zpk2tf(z, p, k)
        inner = w[1:-1] if pb else w[1:-1]
        chk = phase_delay_check(b, a, inner)
        assert np.max(np.abs(chk - zpk_delay(z, p, inner))) < 1e-6 * np.max(tau), kind
        s0, d0 = spread(tau)
        s1, d1 = fit(tau, w, lo, hi, n)
        print('{"%s", %d, %.17g, %d, %s, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},'
              % (kind, order, ripple, n, "true" if pb else "false", level, width, lo, hi, s0, d0, s1, d1))


def read_design(path):
    num, den, values = {}, {}, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "=" not in line:
                continue
            key, value = line.rstrip("\n").split("=", 1)
            values[key] = value
            for prefix, target in (("gsnumco[", num), ("gsdenco[", den)):
                if key.startswith(prefix) and key.endswith("]"):
                    target[int(key[len(prefix):-1])] = float(value)
    return num, den, values


def spread_of_file(path):
    num, den, values = read_design(path)
    b = np.array([num[i] for i in range(max(num) + 1)][::-1])
    a = np.array([den[i] for i in range(max(den) + 1)][::-1])
    lo, hi = float(sys.argv[3]), float(sys.argv[4])
    w = lo + (hi - lo) * np.arange(N) / (N - 1)
    z, p = np.roots(b), np.roots(a)
    tau = zpk_delay(z, p, w)
    chk = phase_delay_check(b, a, w)
    s, d = spread(tau)
    print("band %.12g .. %.12g rad/s" % (lo, hi))
    print("closed form over numpy roots: St Dev %.6g s, Dif %.6g s" % (s, d))
    print("freqs phase slope: St Dev %.6g s, Dif %.6g s" % spread(chk))


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "table":
        table()
    elif len(sys.argv) >= 5 and sys.argv[1] == "spread":
        spread_of_file(sys.argv[2])
    else:
        print(__doc__)
        sys.exit(2)

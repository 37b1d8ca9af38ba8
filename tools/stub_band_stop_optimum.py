#!/usr/bin/python3
"""The equiripple band stop of n open shunt stubs joined by n - 1 lines, every stub and line a
quarter wave at the stop band's centre, between equal resistances R (numpy/scipy, written
apart from the program's design).

Its response: |S21|^-2 = 1 + e^2 F^2, e^2 = 10^(ripple / 10) - 1, with the lines taking their
part of the selectivity,
    F = cosh(n acosh(tan theta / tan theta1) + (n - 1) acosh(sin theta / sin theta1)),
the generalised Chebyshev function of n transmission zeros at Richards' infinity (the stubs)
and n - 1 at S = +-1 (the lines). The impedances are found by least squares of the chain's
loss (ABCD products of the stubs and lines) on that response, from many random starts; the
best fit is printed with its worst difference (dB).

For each row the script also prints what the chain holds at a lumped band stop's asked stop
edges (a stop width of half the band about the geometric centre, f0 = 1): the chain's least
over them against scipy's lp2bs Chebyshev response there.

  tools/stub_band_stop_optimum.py      the rows of the test table (ripple, n, w)
"""
import math

import numpy as np
from scipy import optimize, signal

R = 50.0


def chain_db(z, n, theta):
    t, cs, sn = np.tan(theta), np.cos(theta), np.sin(theta)
    A = np.ones_like(theta, dtype=complex)
    B = np.zeros_like(A)
    C = np.zeros_like(A)
    D = np.ones_like(A)
    for i in range(n):
        y = 1j * t / z[i]
        A, B, C, D = A + B * y, B, C + D * y, D
        if i + 1 < n:
            u = z[n + i]
            A, B, C, D = A * cs + B * 1j * sn / u, A * 1j * u * sn + B * cs, C * cs + D * 1j * sn / u, C * 1j * u * sn + D * cs
    return -20 * np.log10(2 / np.abs(A + B / R + C * R + D))


def wanted_db(ripple, n, theta, theta1):
    x1 = (np.tan(theta) / math.tan(theta1)).astype(complex)
    x2 = (np.sin(theta) / math.sin(theta1)).astype(complex)
    f = np.cosh(n * np.arccosh(x1) + (n - 1) * np.arccosh(x2)).real
    return 10 * np.log10(1 + (10 ** (ripple / 10) - 1) * f * f)


def design(ripple, n, theta1, starts=60):
    theta = np.concatenate([np.linspace(0.01, theta1, 8 * n), np.linspace(theta1, 0.995 * math.pi / 2, 8 * n)])
    want = wanted_db(ripple, n, theta, theta1)
    keep = want < 70
    theta, want = theta[keep], want[keep]
    rng = np.random.default_rng(7)
    best = None
    half_stubs, half_lines = (n + 1) // 2, n // 2

    def full(q):
        stubs = list(q[:half_stubs]) + list(q[:n // 2][::-1])
        lines = list(q[half_stubs:]) + list(q[half_stubs:half_stubs + (n - 1) // 2][::-1])
        return np.exp(np.array(stubs + lines))

    for _ in range(starts):
        q0 = np.concatenate([rng.uniform(math.log(20), math.log(2000), half_stubs),
                             rng.uniform(math.log(10), math.log(200), half_lines)])
        sol = optimize.least_squares(lambda q: chain_db(full(q), n, theta) - want, q0, bounds=(0, 12),
                                     xtol=1e-15, ftol=1e-15, gtol=1e-15)
        worst = np.max(np.abs(sol.fun))
        if best is None or worst < best[0]:
            best = (worst, full(sol.x))
    return best


def lumped_stop(ripple, n, w, z):
    f0, band = 1.0, w  # the band between the pass-band edges, as a fraction of f0 (arithmetic)
    # theta1 = pi/2 (1 - w/2): the edges at f0 (1 -+ w/2) on the stubs' scale; the lumped band
    # stop with those pass-band edges, and its stop edges half the band wide about sqrt(f1 f2).
    f1, f2 = 1 - w / 2, 1 + w / 2
    g0 = math.sqrt(f1 * f2)
    half = (f2 - f1) / 2
    lo = 0.5 * (math.sqrt(half * half + 4 * g0 * g0) - half)
    hi = lo + half
    zz, p, k = signal.cheb1ap(n, ripple)
    b, a = signal.zpk2tf(zz, p, k)
    b, a = signal.lp2bs(b, a, 2 * math.pi * g0, 2 * math.pi * (f2 - f1))
    f = np.linspace(lo, hi, 2001)
    _, h = signal.freqs(b, a, worN=2 * math.pi * f)
    return np.min(chain_db(z, n, math.pi / 2 * f)), np.min(-20 * np.log10(np.abs(h)))


def main():
    for ripple, n, w in ((0.5, 3, 0.1), (0.5, 5, 0.3), (0.1, 7, 0.5), (0.5, 7, 0.1)):
        theta1 = math.pi / 2 * (1 - w / 2)
        worst, z = design(ripple, n, theta1)
        held, asked = lumped_stop(ripple, n, w, z)
        print(f"ripple {ripple} n {n} w {w}: worst {worst:.2e} dB")
        print("  stubs", ", ".join(f"{v:.9g}" for v in z[:n]))
        print("  lines", ", ".join(f"{v:.9g}" for v in z[n:]))
        print(f"  least over the lumped stop edges: {held:.4f} dB, lp2bs {asked:.4f} dB")


if __name__ == "__main__":
    main()

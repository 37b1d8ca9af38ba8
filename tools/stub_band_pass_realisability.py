#!/usr/bin/python3
"""Can a band pass of shorted quarter-wave shunt stubs joined by quarter-wave lines meet a wide
Butterworth band on a given microstrip substrate? Worked out afresh (scipy, Python), with no
part of the program.

Structure: n stubs shorted at their far ends, each a quarter wave long at the centre f0, joined
by n - 1 lines a quarter wave long at f0, between two port resistances R. With ideal TEM lines
the response depends only on theta = (pi / 2) f / f0 and the impedances (a commensurate
network), so each piece may be cut to a quarter wave on its own effective permittivity.

  1. The classical design (Matthaei, Young and Jones 1964, section 10.02; Hong and Lancaster
     2001, section 5.2.2) with its free admittance scale h:
        theta1 = (pi / 2) (1 - FBW / 2),
        J12 = g0 sqrt(h g1 / g2),  J(k,k+1) = h g0 g1 / sqrt(gk gk+1),
        J(n-1,n) = g0 sqrt(h g1 g(n+1) / (g0 g(n-1))),
        N(k,k+1) = sqrt(J(k,k+1)^2 + (h g0 g1 tan(theta1) / 2)^2),
        Y1 = g0 (1 - h / 2) g1 tan(theta1) + (N12 - J12),
        Yk = N(k-1,k) + N(k,k+1) - J(k-1,k) - J(k,k+1),
        Yn = (gn g(n+1) - g0 g1 h / 2) tan(theta1) + (N(n-1,n) - J(n-1,n)),
        line k,k+1: J(k,k+1)   (all admittances in units of 1 / R).
  2. The same impedances refined (scipy least squares on the symmetric set) so that both
     edges meet the closed-form Butterworth edge attenuation (3.0103 dB) and the pass band
     between them stays within 0.05 dB of it, the delivery criteria of a designed filter.
  3. Each impedance as a microstrip width on the substrate: Hammerstad and Jensen 1980 with
     the thickness correction (tools/gen_line_model_table.py), inverted by bisection.

  stub_band_pass_realisability.py ER H T F0 BW ORDER [R [WMIN WMAX]]

Prints both designs for h 0.5, 1 and 2, their edge and pass-band errors, the stop-band
attenuation against the closed form up to half a band beyond the edges, and each piece's
impedance, width and W/h; then, for h from 0.5 to 3, the refined design's narrowest and widest
piece and whether all lie within WMIN .. WMAX (metres; default the page's 50 um .. 6.35 mm).
"""
import math
import os
import sys

import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_line_model_table import microstrip  # noqa: E402


def butterworth_g(n):
    return [1.0] + [2 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)] + [1.0]


def classical(n, fbw, h):
    g = butterworth_g(n)
    th = math.pi / 2 * (1 - fbw / 2)
    t = math.tan(th)
    J = [0.0] * (n + 1)
    J[1] = g[0] * math.sqrt(h * g[1] / g[2])
    for k in range(2, n - 1):
        J[k] = h * g[0] * g[1] / math.sqrt(g[k] * g[k + 1])
    J[n - 1] = g[0] * math.sqrt(h * g[1] * g[n + 1] / (g[0] * g[n - 1]))
    N = [0.0] * (n + 1)
    for k in range(1, n):
        N[k] = math.sqrt(J[k] ** 2 + (h * g[0] * g[1] * t / 2) ** 2)
    Y = [0.0] * (n + 1)
    Y[1] = g[0] * (1 - h / 2) * g[1] * t + (N[1] - J[1])
    for k in range(2, n):
        Y[k] = N[k - 1] + N[k] - J[k - 1] - J[k]
    Y[n] = (g[n] * g[n + 1] - g[0] * g[1] * h / 2) * t + (N[n - 1] - J[n - 1])
    return Y[1:], J[1:n]


def loss_db(f, f0, stubs, lines, R):
    """Insertion loss of the chain; stubs and lines are impedances in ohms."""
    th = math.pi / 2 * f / f0
    a, b, c, d = 1 + 0j, 0j, 0j, 1 + 0j
    for k, zs in enumerate(stubs):
        y = -1j / (zs * math.tan(th))  # shorted stub
        a, b, c, d = a + b * y, b, c + d * y, d
        if k < len(lines):
            z = lines[k]
            m = (math.cos(th), 1j * z * math.sin(th), 1j * math.sin(th) / z, math.cos(th))
            a, b, c, d = (a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2], c * m[1] + d * m[3])
    s21 = 2 / abs(a + b / R + c * R + d)
    return -20 * math.log10(s21)


def width_for(z, er, h, t):
    lo, hi = 1e-4, 200.0  # W/h
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if microstrip(mid, t / h, er)[0] > z:
            lo = mid
        else:
            hi = mid
    return lo * h


def widths_of(stubs, lines, er, h, t):
    return [width_for(z, er, h, t) for z in list(stubs) + list(lines)]


def report(name, stubs, lines, f0q, f1, f2, n, R, er, h, t, quiet=False):
    edge = 10 * math.log10(2)
    b = f2 - f1
    f0 = math.sqrt(f1 * f2)
    e1 = loss_db(f1, f0q, stubs, lines, R) - edge
    e2 = loss_db(f2, f0q, stubs, lines, R) - edge
    band = [loss_db(f1 + b * i / 200, f0q, stubs, lines, R) for i in range(201)]
    worst_stop = 1e9
    for i in range(6):
        for f in (f1 - b * (0.1 + 0.08 * i), f2 + b * (0.1 + 0.08 * i)):
            x = abs((f / f0 - f0 / f) * f0 / b)
            wanted = min(10 * math.log10(1 + x ** (2 * n)), 40)
            worst_stop = min(worst_stop, loss_db(f, f0q, stubs, lines, R) / wanted)
    if not quiet:
        print(f"{name}: edges {e1:+.4f} / {e2:+.4f} dB, pass band at most {max(band) - edge:+.4f} dB over the"
              f" edge, stop band at least {worst_stop:.2f} of the closed form")
        for k, z in enumerate(stubs):
            w = width_for(z, er, h, t)
            print(f"  stub {k + 1}: {z:8.3f} ohm  W = {w * 1e3:8.4f} mm  W/h = {w / h:8.4f}")
        for k, z in enumerate(lines):
            w = width_for(z, er, h, t)
            print(f"  line {k + 1}-{k + 2}: {z:8.3f} ohm  W = {w * 1e3:8.4f} mm  W/h = {w / h:8.4f}")
    return max(abs(e1), abs(e2)), max(band) - edge, worst_stop


def refine(stubs, lines, f0q, f1, f2, n, R):
    """The symmetric set moved onto the edges, a pass band no lower than the edges and at
    least 0.6 of the closed-form stop band, each impedance between 5 and 250 ohms."""
    f0 = math.sqrt(f1 * f2)
    ns, nl = (n + 1) // 2, n // 2
    x0 = np.log(np.clip(np.array(list(stubs[:ns]) + list(lines[:nl])), 5.5, 240))

    def unpack(x):
        z = np.exp(x)
        s = list(z[:ns]) + list(z[:ns][: n - ns][::-1])
        ln = list(z[ns:]) + list(z[ns:][: n - 1 - nl][::-1])
        return s, ln

    def residuals(x):
        s, ln = unpack(x)
        edge = 10 * math.log10(2)
        b = f2 - f1
        r = [loss_db(f1, f0q, s, ln, R) - edge, loss_db(f2, f0q, s, ln, R) - edge]
        for i in range(1, 40):
            r.append(max(0.0, loss_db(f1 + b * i / 40, f0q, s, ln, R) - edge))
        for i in range(6):
            for f in (f1 - b * (0.1 + 0.08 * i), f2 + b * (0.1 + 0.08 * i)):
                xx = abs((f / f0 - f0 / f) * f0 / b)
                wanted = min(10 * math.log10(1 + xx ** (2 * n)), 40)
                r.append(0.1 * max(0.0, 0.6 * wanted - loss_db(f, f0q, s, ln, R)))
        return r

    sol = least_squares(residuals, x0, bounds=(math.log(5), math.log(250)), xtol=1e-15, ftol=1e-15, gtol=1e-15,
                        max_nfev=20000)
    return unpack(sol.x)


def main(argv):
    er, h, t, f0, bw = (float(v) for v in argv[1:6])
    n = int(argv[6])
    R = float(argv[7]) if len(argv) > 7 else 50.0
    wmin = float(argv[8]) if len(argv) > 9 else 50e-6
    wmax = float(argv[9]) if len(argv) > 9 else 6.35e-3
    # Band edges about the geometric centre, bw apart.
    f1 = -bw / 2 + math.sqrt(bw * bw / 4 + f0 * f0)
    f2 = f1 + bw
    # A commensurate chain's response is symmetric about its quarter-wave frequency on a linear
    # frequency scale: the pieces are a quarter wave at the edges' arithmetic mean.
    f0q = (f1 + f2) / 2
    fbw = bw / f0q
    print(f"Butterworth n {n}, f1 {f1 / 1e6:.3f} MHz, f2 {f2 / 1e6:.3f} MHz, quarter wave at {f0q / 1e6:.3f} MHz"
          f" (FBW {fbw:.4f}); er {er}, h {h * 1e3} mm, t {t * 1e6} um; R {R} ohm")
    for hh in (0.5, 1.0, 2.0):
        Y, J = classical(n, fbw, hh)
        stubs, lines = [R / y for y in Y], [R / j for j in J]
        report(f"classical h {hh}", stubs, lines, f0q, f1, f2, n, R, er, h, t)
        s, ln = refine(stubs, lines, f0q, f1, f2, n, R)
        report(f"refined from h {hh}", s, ln, f0q, f1, f2, n, R, er, h, t)
    print(f"h sweep: refined designs, widths against {wmin * 1e6:.0f} um .. {wmax * 1e3:.2f} mm")
    for k in range(26):
        hh = 0.5 + 0.1 * k
        Y, J = classical(n, fbw, hh)
        stubs, lines = [R / y for y in Y], [R / j for j in J]
        s, ln = refine(stubs, lines, f0q, f1, f2, n, R)
        err, over, stop = report("", s, ln, f0q, f1, f2, n, R, er, h, t, quiet=True)
        w = widths_of(s, ln, er, h, t)
        inside = min(w) >= wmin and max(w) <= wmax
        print(f"  h {hh:.1f}: edges {err:.1e} dB, pass band {over:+.4f} dB, stop {stop:.2f};"
              f" stubs {min(s):6.2f}..{max(s):6.2f} ohm, lines {min(ln):6.2f}..{max(ln):6.2f} ohm;"
              f" W {min(w) * 1e3:.4f}..{max(w) * 1e3:.3f} mm {'inside' if inside else 'outside'}")


if __name__ == "__main__":
    main(sys.argv)

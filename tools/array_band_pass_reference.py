#!/usr/bin/python3
"""The response of a delivered interdigital or combline array from its geometry alone, written
apart from the program: the capacitance matrices of the whole cross-section from the
finite-volume field solution (tools/strip_array_field.py), the multi-conductor line of all the
strips by numpy's eigen-decomposition of C0^-1 C, every mode's permittivity dispersed as the
single strip's (Kirschning and Jansen 1982, tools/coupled_line_formulas.py), the grounded ends
through their vias, the interdigital's open extension stubs (the single strip of the field
solution with its open-end capacitance) or the combline's capacitors at the nodes, 50 ohm ports
at the end lines' nodes. Prints the band edges where the loss crosses the prototype's edge
loss and the largest loss inside the asked band.

The geometry, vias, end capacitances and tuning elements are the program's delivered figures
for each case (CASES); nothing else of the program is used.
"""
import math
import sys

import numpy as np

import coupled_line_formulas as cf
import strip_array_field as field

C_LIGHT = 299792458.0

# Chebyshev 0.1 dB, n = 5, 5 GHz, 10 % on FR-4 1.6 mm (thin strips), interdigital: width,
# gaps, common length, extensions (m), the via of each strip (H), the extension's open-end
# capacitance (F).
CASES = [
    dict(name="interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm (t = 0)",
         form="interdigital", er=4.4, h=1.6e-3, w=0.00306210931043,
         gaps=[0.000510144283803, 0.00295960625635, 0.00383234167293, 0.00383234167293, 0.00295960625635,
               0.000510144283803],
         length=0.007012148837,
         tuning=[0.000231675754298, 0.00011821675147, 0.000107009354198, 0.00011821675147,
                 0.000231675754298],
         via=1.24850129496e-10, end_cap=6.22413003203e-14, f0=5e9, fbw=0.10, edge_db=0.1),
]


def dispersion_term(w, h, er, f):
    u = w / h
    e0 = cf.ms_eeff(u, er)
    ef = cf.ms_eeff_dispersed(u, er, e0, f * 1e-9 * h * 1e3)
    return (ef - e0) / (er - ef)


def response(case):
    er, h, w = case["er"], case["h"], case["w"]
    c, c0 = field.capacitances(w, case["gaps"], h, er)
    m = c.shape[0]
    lam, vec = np.linalg.eig(np.linalg.solve(c0, c))
    lam = lam.real
    # single strip (far apart)
    cs, cs0 = field.capacitances(w, [60.0 * h], h, er)
    c1, c10 = cs[0, 0], cs0[0, 0]
    z1 = 1.0 / (C_LIGHT * math.sqrt(c1 * c10))
    e1 = c1 / c10
    L = np.linalg.inv(c0) / C_LIGHT ** 2
    Linv = np.linalg.inv(L)
    alternate = case["form"] == "interdigital"
    far = [alternate and k % 2 == 1 for k in range(m)]

    def loss_db(f):
        wr = 2.0 * math.pi * f
        F = dispersion_term(w, h, er, f)
        lam_f = er - (er - lam) / (1.0 + F)
        beta = wr * np.sqrt(lam_f) / C_LIGHT
        # modal: V = T Vm; Y11 = Yc T diag(-j cot) T^-1 with Yc = L^-1 T diag(sqrt(lam)/c) T^-1
        T = vec
        Ti = np.linalg.inv(T)
        Yc = Linv @ T @ np.diag(np.sqrt(lam) / C_LIGHT) @ Ti
        th = beta * case["length"]
        Y11 = Yc @ T @ np.diag(-1j / np.tan(th)) @ Ti
        Y12 = Yc @ T @ np.diag(1j / np.sin(th)) @ Ti
        big = np.block([[Y11, Y12], [Y12, Y11]])
        node = [m + k if far[k] else k for k in range(m)]
        ground = [k if far[k] else m + k for k in range(m)]
        Ynn = big[np.ix_(node, node)]
        Yng = big[np.ix_(node, ground)]
        Ygg = big[np.ix_(ground, ground)] + np.eye(m) / (1j * wr * case["via"])
        Y = Ynn - Yng @ np.linalg.solve(Ygg, Yng.T)
        for k in range(1, m - 1):
            if case["form"] == "interdigital":
                t = wr * math.sqrt(er - (er - e1) / (1.0 + dispersion_term(w, h, er, f))) * case["tuning"][k - 1] / C_LIGHT
                y0, yl = 1.0 / z1, 1j * wr * case["end_cap"]
                Y[k, k] += y0 * (yl + 1j * y0 * math.tan(t)) / (y0 + 1j * yl * math.tan(t))
            else:
                Y[k, k] += 1j * wr * (case["tuning"][k - 1] + case["end_cap"])
        Y[0, 0] += 1.0 / 50.0
        Y[m - 1, m - 1] += 1.0 / 50.0
        I = np.zeros(m, dtype=complex)
        I[0] = 1.0 / 50.0  # a 1 V source behind 50 ohm
        V = np.linalg.solve(Y, I)
        s21 = 2.0 * V[m - 1]
        return -20.0 * math.log10(abs(s21))

    return loss_db


def crossing(loss, level, a, b):
    la = loss(a) - level
    for _ in range(60):
        mid = 0.5 * (a + b)
        lm = loss(mid) - level
        if (lm > 0) == (la > 0):
            a, la = mid, lm
        else:
            b = mid
    return 0.5 * (a + b)


def main():
    for case in CASES:
        loss = response(case)
        f0, fbw = case["f0"], case["fbw"]
        half = fbw * f0 / 2.0
        f1 = -half + math.sqrt(half * half + f0 * f0)
        f2 = f1 + fbw * f0
        lo = crossing(loss, case["edge_db"], f1 - 0.3 * (f2 - f1), f1 + 0.2 * (f2 - f1))
        hi = crossing(loss, case["edge_db"], f2 + 0.3 * (f2 - f1), f2 - 0.2 * (f2 - f1))
        worst = max(loss(f1 + (f2 - f1) * i / 400.0) for i in range(401))
        print(case["name"])
        print(f"  lower edge {100 * (lo / f1 - 1):+.3f} % of f1, upper edge {100 * (hi / f2 - 1):+.3f} % of f2"
              f" ({100 * (lo - f1) / f0:+.3f} / {100 * (hi - f2) / f0:+.3f} % of f0)")
        print(f"  largest loss in the band {worst:.3f} dB (designed {case['edge_db']:.2f} dB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

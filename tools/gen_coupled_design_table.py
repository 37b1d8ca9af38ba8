#!/usr/bin/python3
"""Writes tests/circuit/lines/coupled_design_table.inc: textbook designs of coupled-resonator
band passes, computed here independently of src/circuit/lines/coupled_design.cpp (Python
standard library only).

  --write FILE   writes the table, --check FILE exits 1 when FILE differs, else prints it.

Low-pass prototypes (Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching Networks,
and Coupling Structures", 1964, section 4.05): Butterworth g_k = 2 sin((2k - 1) pi / 2n);
Chebyshev of ripple Lr dB with beta = ln coth(Lr / 17.37), gamma = sinh(beta / 2n),
a_k = sin((2k - 1) pi / 2n), b_k = gamma^2 + sin^2(k pi / n), g_1 = 2 a_1 / gamma,
g_k = 4 a_(k-1) a_k / (b_(k-1) g_(k-1)), g_(n+1) = 1 (odd n) or coth^2(beta / 4) (even n).

Parallel-coupled half-wave filter (same book, section 10.02, equations 10.02-1 to -3; S. B. Cohn,
"Parallel-coupled transmission-line-resonator filters", IRE Trans. MTT 6 (1958) 223-231), with
Z0 = 50 ohm terminations and lines:
  J01/Y0 = sqrt(pi w / (2 g0 g1)), Jk,k+1/Y0 = pi w / (2 sqrt(gk gk+1)),
  Jn,n+1/Y0 = sqrt(pi w / (2 gn gn+1)),
  Z0e = Z0 (1 + J/Y0 + (J/Y0)^2), Z0o = Z0 (1 - J/Y0 + (J/Y0)^2).
Coupled-resonator form of the same prototype (same book, section 8.02; J.-S. Hong and
M. J. Lancaster, "Microstrip Filters for RF/Microwave Applications", 2001, section 5.1):
  Qe1 = g0 g1 / w, Qen = gn gn+1 / w, Mk,k+1 = w / sqrt(gk gk+1).

Rows of `coupled_design_rows`: {kind (0 Butterworth, 1 Chebyshev), ripple dB, n, w, g0..g(n+1),
then Z0e and Z0o of the n + 1 sections, then Qe1, Qen and the n - 1 couplings}, padded with 0
to the longest order.
"""
import math
import sys

from generated_table import emit

MAX_N = 7


def butterworth(n):
    return [1.0] + [2.0 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)] + [1.0]


def chebyshev(n, ripple):
    beta = math.log(1.0 / math.tanh(ripple / 17.37))
    gamma = math.sinh(beta / (2 * n))
    a = [math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    b = [gamma * gamma + math.sin(k * math.pi / n) ** 2 for k in range(1, n + 1)]
    g = [1.0, 2.0 * a[0] / gamma]
    for k in range(2, n + 1):
        g.append(4.0 * a[k - 2] * a[k - 1] / (b[k - 2] * g[k - 1]))
    g.append(1.0 if n % 2 else 1.0 / math.tanh(beta / 4.0) ** 2)
    return g


def parallel_coupled(g, w, z0=50.0):
    n = len(g) - 2
    ze, zo = [], []
    for j in range(n + 1):
        if j == 0:
            jy = math.sqrt(math.pi * w / (2.0 * g[0] * g[1]))
        elif j == n:
            jy = math.sqrt(math.pi * w / (2.0 * g[n] * g[n + 1]))
        else:
            jy = math.pi * w / (2.0 * math.sqrt(g[j] * g[j + 1]))
        ze.append(z0 * (1.0 + jy + jy * jy))
        zo.append(z0 * (1.0 - jy + jy * jy))
    return ze, zo


def couplings(g, w):
    n = len(g) - 2
    return [g[0] * g[1] / w, g[n] * g[n + 1] / w] + \
        [w / math.sqrt(g[k] * g[k + 1]) for k in range(1, n)]


def fmt(x):
    return f"{x:.17g}L"


def main(argv):
    out = ["// Written by tools/gen_coupled_design_table.py; do not edit.",
           "// {kind, n, ripple, w, g[0..n+1] (padded to " + str(MAX_N + 2) + "), Ze[0..n], Zo[0..n]"
           " (padded to " + str(MAX_N + 1) + "), Qe1, Qen, M[1..n-1] (padded to " + str(MAX_N - 1) + ")}",
           "const coupled_design_row coupled_design_rows[] = {"]
    for kind, ripple in ((0, 0.0), (1, 0.05), (1, 0.1), (1, 0.5)):
        for n in range(3, MAX_N + 1):
            for w in (0.02, 0.05, 0.1, 0.2):
                g = butterworth(n) if kind == 0 else chebyshev(n, ripple)
                ze, zo = parallel_coupled(g, w)
                q = couplings(g, w)
                pad = lambda v, m: v + [0.0] * (m - len(v))
                vals = [ripple, w] + pad(g, MAX_N + 2) + pad(ze, MAX_N + 1) + pad(zo, MAX_N + 1) \
                    + q[:2] + pad(q[2:], MAX_N - 1)
                out.append("    {" + f"{kind}, {n}, " + ", ".join(fmt(v) for v in vals) + "},")
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Transfer functions of lumped designs as entered in the main window, computed afresh with
scipy, for tests/ui/commands/lumped_response_reference_table.inc.

  prototypes   scipy.signal.buttap (Butterworth), cheb1ap (Chebyshev I of the ripple) and
               ellipap (elliptic of the ripple and of the stop attenuation its edge ratio r
               gives: the degree equation n = K(k) K'(k1) / (K'(k) K(k1)) with k = 1 / r,
               solved for k1 with scipy.special.ellipk and brentq; the attenuation is then
               10 log10(1 + (10^(ripple / 10) - 1) / k1^2)); pass edge 1 rad/s
  classes      lp2lp_zpk / lp2hp_zpk at the cut-off 1 rad/s, lp2bp_zpk / lp2bs_zpk at the
               centre and width of the band the edits give: edges a < b (rad/s), centre
               sqrt(a b), width b - a
  level        |V_load / V_source| of a doubly terminated lossless ladder at a peak of |G| = 1:
               RL / (RS + RL); from an ideal voltage source 1
  part Q       an inductor of quality Q has the series resistance w L / Q, a capacitor the
               parallel conductance w C / Q: both immittances are those of the lossless part at
               s' = jw (1 - j / Q), so a ladder of such parts gives the lossless response at s'
               (the test evaluates the table's zeros and poles there)

Each row: name, filter type, class, order, ripple (dB), stop ratio, source, load (ohm, "0" an
ideal source), part Q (0 for none), the band edges (rad/s), whether the coupled-resonator forms
of its ladders are held to it too (a narrow band pass), the level, the stop-band attenuation in dB the design states
beyond its stop edges (elliptic: from the degree equation; the others: at the stop edge), the
gain, then the zeros and poles (re, im pairs, rad/s).

  gen_lumped_response_reference.py [--write FILE | --check FILE]
"""
import sys

import numpy as np
from scipy import optimize, signal, special

from generated_table import emit

CUTOFF = 1.0
EDGES = (0.4, 1.0)
NARROW = (0.99, 1.01)

# name, type, class, order, ripple, stop ratio, source, load, part Q[, band edges, resonators]
ROWS = [
    ("elliptic band pass from an ideal source", "Elliptic", "Band Pass", 5, 0.5, 1.2, "0", "50", 0),
    ("elliptic band pass 30 into 50 ohm", "Elliptic", "Band Pass", 5, 0.5, 1.2, "30", "50", 0),
    ("Chebyshev band pass from an ideal source", "Chebyshev I", "Band Pass", 5, 0.5, 1.2, "0", "50", 0),
    ("Chebyshev band stop from an ideal source", "Chebyshev I", "Band Stop", 5, 0.5, 1.2, "0", "50", 0),
    ("Chebyshev band stop 30 into 50 ohm", "Chebyshev I", "Band Stop", 5, 0.5, 1.2, "30", "50", 0),
    ("elliptic band stop from an ideal source", "Elliptic", "Band Stop", 5, 0.5, 1.2, "0", "50", 0),
    ("Butterworth low pass, parts of Q 100", "Butterworth", "Low Pass", 5, 0.5, 1.2, "50", "50", 100),
    ("Chebyshev low pass, parts of Q 50", "Chebyshev I", "Low Pass", 5, 0.5, 1.2, "50", "50", 50),
    ("elliptic low pass, parts of Q 100", "Elliptic", "Low Pass", 5, 0.5, 1.2, "50", "50", 100),
    ("Butterworth high pass, parts of Q 100", "Butterworth", "High Pass", 5, 0.5, 1.2, "50", "50", 100),
    ("Butterworth band pass, parts of Q 100", "Butterworth", "Band Pass", 5, 0.5, 1.2, "50", "50", 100),
    ("Chebyshev band stop 30 into 50 ohm, parts of Q 200", "Chebyshev I", "Band Stop", 5, 0.5, 1.2, "30", "50", 200),
    ("Butterworth band pass 2 % wide", "Butterworth", "Band Pass", 5, 0.5, 1.2, "50", "50", 0, NARROW, True),
    ("Chebyshev band pass 2 % wide", "Chebyshev I", "Band Pass", 5, 0.5, 1.2, "50", "50", 0, NARROW, True),
]


def elliptic_attenuation(n, ripple, ratio):
    k = 1.0 / ratio

    def degree(log_k1):
        k1 = 10.0 ** log_k1
        return (special.ellipk(k * k) * special.ellipk(1 - k1 * k1) /
                (special.ellipk(1 - k * k) * special.ellipk(k1 * k1)) - n)

    k1 = 10.0 ** optimize.brentq(degree, -30, -1e-9, xtol=1e-15)
    return 10 * np.log10(1 + (10 ** (ripple / 10) - 1) / (k1 * k1))


def prototype(kind, n, ripple, ratio):
    if kind == "Butterworth":
        z, p, k = signal.buttap(n)
        return z, p, k, 10 * np.log10(1 + ratio ** (2 * n))
    if kind == "Chebyshev I":
        z, p, k = signal.cheb1ap(n, ripple)
        e2 = 10 ** (ripple / 10) - 1
        return z, p, k, 10 * np.log10(1 + e2 * np.cosh(n * np.arccosh(ratio)) ** 2)
    rs = elliptic_attenuation(n, ripple, ratio)
    z, p, k = signal.ellipap(n, ripple, rs)
    return z, p, k, rs


# The class transformations of the main window's classes: one-sided at the cut-off, band
# classes at the centre and width of the edges.
TRANSFORMS = {
    "Low Pass": (signal.lp2lp_zpk, False),
    "High Pass": (signal.lp2hp_zpk, False),
    "Band Pass": (signal.lp2bp_zpk, True),
    "Band Stop": (signal.lp2bs_zpk, True),
}


def transformed(cls, edges, z, p, k):
    transform, band = TRANSFORMS[cls]
    if not band:
        return transform(z, p, k, CUTOFF)
    return transform(z, p, k, np.sqrt(edges[0] * edges[1]), edges[1] - edges[0])


def pairs(roots):
    return "{" + ", ".join("{%r, %r}" % (float(r.real), float(r.imag)) for r in roots) + "}"


def main(argv):
    out = ["// Generated by tools/gen_lumped_response_reference.py: do not edit.",
           "// {name, type, class, order, ripple dB, stop ratio, source, load, part Q, lower edge,",
           "//  upper edge, resonators, level, stop attenuation dB, gain, {zeros}, {poles}}"]
    for row in ROWS:
        name, kind, cls, n, ripple, ratio, rs, rl, q = row[:9]
        edges, resonators = row[9:] if len(row) > 9 else (EDGES, False)
        z, p, k, stop_db = prototype(kind, n, ripple, ratio)
        z, p, k = transformed(cls, edges, z, p, k)
        level = 1.0 if float(rs) == 0 else float(rl) / (float(rs) + float(rl))
        out.append('{"%s", "%s", "%s", %d, %r, %r, "%s", "%s", %r, %r, %r, %s, %r, %r, %r,' %
                   (name, kind, cls, n, ripple, ratio, rs, rl, float(q), edges[0], edges[1],
                    "true" if resonators else "false", level, float(stop_db), float(np.real(k))))
        out.append(" " + pairs(z) + ",")
        out.append(" " + pairs(p) + "},")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

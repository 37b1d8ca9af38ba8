#!/usr/bin/python3
"""How far a sampled Chebyshev I design departs from its continuous design, worked out afresh.

The continuous design is scipy.signal.cheby1(order, ripple, ..., analog=True), or with a ripple of
0 scipy.signal.butter (3.01 dB down at the edges): a low pass at the edge, or a band pass between
two edges. Each sampled form is built here from its textbook
definition, not from the program:

  impulse   H(z) = T * sum r_i z / (z - exp(p_i T)) from scipy.signal.residue (plus the direct
            term), the sampled impulse response (Oppenheim & Schafer 7.1)
  step      scipy.signal.cont2discrete(method='zoh'), the sampled step response
  matched   poles and finite zeros mapped by z = exp(s T), no zeros for those at infinity, the
            level set to the design's at DC (low pass) or at the centre (band pass)
  impmod    every pole pair (and the real pole) a section of its own, each section's impulse-
            invariant image cascaded, the level then set as for matched (low pass only: the
            all-pole sections carry no numerator of their own)
  stepmod   the same with each section's step-invariant image

The departure is 20 log10 |H(exp(j w T))| / |G(j w)| over the pass band: 257 points across it
(a low pass from a thousandth of its edge), the edges counted apart. Printed per form: the worst
departure inside the band and at the edges, in dB.

  tools/sampled_transform_departure.py low ORDER RIPPLE EDGE_HZ RATE_HZ
  tools/sampled_transform_departure.py band ORDER RIPPLE LOW_HZ HIGH_HZ RATE_HZ
  tools/sampled_transform_departure.py --levels low|band ORDER RIPPLE EDGES... RATE_HZ -- F1 F2 ...
                                       (the levels in dB of the design and of each form at F1, F2, ...)
"""
import sys

import numpy as np
from scipy import signal


def analog_design(kind, order, ripple, edges):
    w = [2 * np.pi * f for f in edges]
    if ripple == 0:
        # Butterworth, 3.01 dB down at the edges.
        return signal.butter(order, w[0] if kind == "low" else w, btype="low" if kind == "low" else "bandpass",
                             analog=True)
    if kind == "low":
        return signal.cheby1(order, ripple, w[0], btype="low", analog=True)
    return signal.cheby1(order, ripple, w, btype="bandpass", analog=True)


def impulse_invariant(b, a, T):
    r, p, k = signal.residue(b, a)
    num = np.array([0.0 + 0j])
    den = np.array([1.0 + 0j])
    for ri, pi in zip(r, p):
        # T r z / (z - e^{pT})
        term_num = np.array([T * ri, 0.0])
        term_den = np.array([1.0, -np.exp(pi * T)])
        num = np.polyadd(np.polymul(num, term_den), np.polymul(term_num, den))
        den = np.polymul(den, term_den)
    if len(k):
        num = np.polyadd(num, np.polymul(np.array([k[0] * T]), den))
    return np.real_if_close(num, tol=1e6), np.real_if_close(den, tol=1e6)


def step_invariant(b, a, T):
    bd, ad, _ = signal.cont2discrete((b, a), T, method="zoh")
    return np.squeeze(bd), np.squeeze(ad)


def response_z(num, den, w, T):
    z = np.exp(1j * w * T)
    return np.polyval(num, z) / np.polyval(den, z)


def pole_sections(a):
    """The poles of a, one conjugate pair or one real pole a section."""
    poles = np.roots(a)
    used = [False] * len(poles)
    sections = []
    for i, p in enumerate(poles):
        if used[i]:
            continue
        used[i] = True
        if abs(p.imag) < 1e-9 * abs(p):
            sections.append([p.real])
            continue
        j = min((j for j in range(len(poles)) if not used[j]), key=lambda j: abs(poles[j] - np.conj(p)))
        used[j] = True
        sections.append([p, np.conj(p)])
    return sections


def level_point(kind, edges):
    return 0.0 if kind == "low" else 2 * np.pi * np.sqrt(edges[0] * edges[1])


def matched_z(b, a, T, kind, edges):
    zeros = np.roots(b) if len(np.trim_zeros(b, "f")) > 1 else np.array([])
    poles = np.roots(a)
    num = np.real(np.poly(np.exp(zeros * T))) if len(zeros) else np.array([1.0])
    den = np.real(np.poly(np.exp(poles * T)))
    return levelled(num, den, b, a, T, kind, edges)


def levelled(num, den, b, a, T, kind, edges):
    w0 = level_point(kind, edges)
    want = abs(np.polyval(b, 1j * w0) / np.polyval(a, 1j * w0))
    got = abs(response_z(num, den, w0, T))
    return num * want / got, den


def modified(b, a, T, kind, edges, section_form):
    num = np.array([1.0])
    den = np.array([1.0])
    for poles in pole_sections(a):
        sa = np.real(np.poly(poles))
        sb = np.array([sa[-1]])  # unit level at DC for each section
        n, d = section_form(sb, sa, T)
        num = np.polymul(num, n)
        den = np.polymul(den, d)
    return levelled(np.real(num), np.real(den), b, a, T, kind, edges)


def departure(kind, order, ripple, edges, rate):
    T = 1.0 / rate
    b, a = analog_design(kind, order, ripple, edges)
    forms = {
        "impulse": impulse_invariant(b, a, T),
        "step": step_invariant(b, a, T),
        "matched": matched_z(b, a, T, kind, edges),
    }
    if kind == "low":
        forms["impmod"] = modified(b, a, T, kind, edges, impulse_invariant)
        forms["stepmod"] = modified(b, a, T, kind, edges, step_invariant)
    lo, hi = (edges[0] * 1e-3, edges[0]) if kind == "low" else (edges[0], edges[1])
    w = 2 * np.pi * np.linspace(lo, hi, 257)
    design = np.abs(signal.freqs(b, a, worN=w)[1])
    rows = {}
    for name, (num, den) in forms.items():
        db = 20 * np.log10(np.abs(response_z(num, den, w, T)) / design)
        inside = db[1:-1] if kind == "band" else db[:-1]
        edge = np.array([db[0], db[-1]]) if kind == "band" else np.array([db[-1]])
        rows[name] = (inside[np.argmax(np.abs(inside))], edge[np.argmax(np.abs(edge))])
    return rows


def levels(kind, order, ripple, edges, rate, freqs):
    """20 log10 |H| of each form and of the design at the frequencies (Hz)."""
    T = 1.0 / rate
    b, a = analog_design(kind, order, ripple, edges)
    forms = {"impulse": impulse_invariant(b, a, T), "step": step_invariant(b, a, T),
             "matched": matched_z(b, a, T, kind, edges)}
    w = 2 * np.pi * np.array(freqs)
    rows = {"design": 20 * np.log10(np.abs(signal.freqs(b, a, worN=w)[1]))}
    for name, (num, den) in forms.items():
        rows[name] = 20 * np.log10(np.abs(response_z(num, den, w, T)))
    return rows


def main(argv):
    if len(argv) > 2 and argv[1] == "--levels":
        # --levels low|band ORDER RIPPLE EDGES... RATE -- F1 F2 ...: the levels in dB at F1, F2, ...
        split = argv.index("--")
        kind, order, ripple = argv[2], int(argv[3]), float(argv[4])
        edges = [float(x) for x in argv[5:split - 1]]
        rate = float(argv[split - 1])
        freqs = [float(x) for x in argv[split + 1:]]
        scale = edges[0]
        rows = levels(kind, order, ripple, [e / scale for e in edges], rate / scale, [f / scale for f in freqs])
        for name, db in rows.items():
            print("%-8s " % name + " ".join("%.6f" % x for x in db))
        return 0
    if len(argv) < 2 or argv[1] not in ("low", "band"):
        print(__doc__)
        return 2
    kind = argv[1]
    order = int(argv[2])
    ripple = float(argv[3])
    edges = [float(x) for x in argv[4:-1]]
    rate = float(argv[-1])
    # Worked in units of the first edge: the departure depends on the ratios alone, and the state
    # space of a tenth-order band pass in rad/s (coefficients near 1e48) keeps no digits.
    scale = edges[0]
    edges = [e / scale for e in edges]
    rate /= scale
    for name, (inside, edge) in departure(kind, order, ripple, edges, rate).items():
        print("%-8s inside %+9.4f dB   edge %+9.4f dB" % (name, inside, edge))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

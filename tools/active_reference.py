#!/usr/bin/python3
"""Writes tests/active/active_reference.inc: the voltage transfer of active stages from an
independent nodal solver, and of a switched-capacitor stage from scipy.signal.freqz.

Run with Debian's /usr/bin/python3, python3-numpy and python3-scipy:

    /usr/bin/python3 tools/active_reference.py --write tests/active/active_reference.inc

Stage table. Every case is one stage: its kind, its output choice, and random parts at the
positions that its form uses (a resistor, a capacitor or both in parallel). The stage is
written as its connection table (which nodes each position joins) and solved by modified nodal
analysis with the stage input at 1 V: every ideal op-amp is a nullor (its inputs at one
voltage, no input current, its output a source of any current), the front-section amplifier of
a Sallen & Key stage a voltage-controlled source of real gain K. Nothing here uses the closed
forms the program evaluates. In a switched-capacitor case the element values are the charge
transfer values in z = exp(j x T): C (z - 1) for a capacitor, and for a switched capacitor
(stored as a resistor value R) R z, z / R or -R by its phasing (iRpos > 0, = 0, < 0).

freqz table. A switched-capacitor stage of kind 12 with given ratios: its two charge balances
are written as difference equations in z^-1, the transfer of the output is formed by Cramer's
rule on the polynomials, and scipy.signal.freqz evaluates it at 5 points of the unit circle.
"""
import sys

import numpy as np
from scipy import signal

from generated_table import emit

rng = np.random.default_rng(20261218)

GND = "gnd"
IN = "In"


def solve(conns, amps, y, output):
    """conns: position -> (node, node); amps: ("nullor", p, m, out) or ("vcvs", p, out, k);
    y: position -> admittance. Returns V(output) with V(In) = 1 and V(gnd) = 0."""
    named = {n for pos in y for n in conns[pos]}
    for amp in amps:
        named |= set(amp[1:4] if amp[0] == "nullor" else amp[1:3])
    nodes = sorted(named - {GND, IN})
    index = {n: i for i, n in enumerate(nodes)}
    size = len(nodes) + len(amps)
    m = np.zeros((size, size), dtype=complex)
    rhs = np.zeros(size, dtype=complex)

    def volt(row, node, coef):
        if node == IN:
            rhs[row] -= coef
        elif node != GND:
            m[row, index[node]] += coef

    for pos, g in y.items():
        a, b = conns[pos]
        for here, there in ((a, b), (b, a)):
            if here in index:
                volt(index[here], here, g)
                volt(index[here], there, -g)
    for j, amp in enumerate(amps):
        row = len(nodes) + j
        out = amp[3] if amp[0] == "nullor" else amp[2]
        m[index[out], row] -= 1.0  # the output's source current enters its node
        if amp[0] == "nullor":
            volt(row, amp[1], 1.0)
            volt(row, amp[2], -1.0)
        else:
            volt(row, amp[2], 1.0)
            volt(row, amp[1], -amp[3])
    v = np.linalg.solve(m, rhs)
    return v[index[output]]


def merged(conns, old, new):
    return {p: tuple(new if n == old else n for n in ab) for p, ab in conns.items()}


THOMAS = {22: (IN, "I"), 23: ("I", GND), 1: ("I", "S1"), 2: ("I", "S2"), 3: ("I", "S3"), 4: ("O1", "S1"),
          5: ("O2", "S2"), 6: ("O3", "S3"), 7: ("O1", "S2"), 8: ("O2", "S3"), 9: ("O3", "S1")}
AKERBERG = THOMAS | {5: ("O3", "S2"), 9: ("O2", "S1")}
RING = [("nullor", GND, "S1", "O1"), ("nullor", GND, "S2", "O2"), ("nullor", GND, "S3", "O3")]

KIND3 = {1: (IN, "P"), 2: ("P", GND), 3: ("N", GND), 4: ("N", "O")}
KIND4 = {1: (IN, "N"), 2: ("N", "O")}
KIND5 = {1: (IN, "P"), 2: ("P", GND), 3: (IN, "N"), 4: ("N", "O")}
KIND6 = {1: (IN, "P"), 2: ("P", GND)}

SWITCHED = {1: (IN, "S1"), 4: ("O1", "S1"), 9: ("O2", "S1"), 2: (IN, "S2"), 5: ("O2", "S2"), 7: ("O1", "S2"),
            8: ("O1", "S2")}
SWITCHED_AMPS = [("nullor", GND, "S1", "O1"), ("nullor", GND, "S2", "O2")]

GIC = {9: (IN, "I"), 10: ("I", GND), 1: ("I", "P1"), 2: ("P1", GND), 3: ("P1", "X1"), 4: ("X1", "M"),
       5: ("M", "X2"), 6: ("X2", "P2"), 7: ("P2", GND), 8: ("I", "P2")}
GIC_AMPS = [("nullor", "P1", "M", "X2"), ("nullor", "P2", "M", "X1")]

SK_BASIC = {9: (IN, "C"), 10: ("C", GND), 1: ("C", "A"), 2: ("A", "Np"), 3: ("Np", GND), 4: ("A", "O"),
            5: (IN, "Nm"), 6: ("Nm", GND), 7: ("O", "Nm"), 8: ("A", GND)}
SK_INPUT_FED = SK_BASIC | {5: ("C", "Nm"), 23: ("C", "Np")}
SK_FRONT = {20: (IN, "E"), 21: ("E", GND), 18: ("E", "D"), 19: ("D", "O"), 22: ("D", GND), 9: ("D", "C"),
            10: ("C", GND), 1: ("C", "A"), 2: ("A", "Np"), 3: ("Np", GND), 4: ("A", "O"), 8: ("A", GND)}
SK_BRIDGED = {9: (IN, "C"), 10: ("C", GND), 1: ("C", "A"), 2: ("A", "Np"), 3: ("Np", GND), 4: ("M", "O"),
              8: ("A", GND), 13: (IN, "M"), 14: ("M", "A")}
SK_BRIDGED_GAIN = {9: (IN, "C"), 10: ("C", GND), 1: ("C", "A"), 3: ("A", GND), 4: ("M", "O"), 6: ("Nm", GND),
                   7: ("O", "Nm"), 8: ("A", GND), 13: (IN, "M"), 14: ("M", "A")}
SK_AMP = [("nullor", "Np", "Nm", "O")]
FOLLOWER = [("nullor", "Np", "O", "O")]

MFB_ONE = {1: (IN, "A"), 2: ("A", GND), 3: ("A", "Nm"), 4: ("A", "O"), 5: ("Nm", "O"), 6: (IN, "Np"),
           7: ("Np", GND), 8: ("Np", "O"), 13: (IN, "Nm")}
MFB_TWO = MFB_ONE | {9: (IN, "C"), 10: ("C", GND), 23: ("C", "O"), 1: ("C", "A"), 6: ("C", "Np"),
                     13: ("C", "Nm")}
MFB_THREE = {18: (IN, "D"), 19: ("D", "O"), 20: ("D", GND), 9: ("D", "C"), 10: ("C", GND), 21: ("C", "O"),
             1: ("C", "A"), 2: ("A", GND), 3: ("A", "Nm"), 4: ("A", "O"), 5: ("Nm", "O"), 7: ("Np", GND),
             8: ("Np", "O")}
MFB_AMP = [("nullor", "Np", "Nm", "O")]


def draw_parts(spec, switched=False):
    """spec: position -> "R", "C", "RC", or "*" (any of them); returns position -> part tuple
    (has_r, r, has_c, c, irpos)."""
    parts = {}
    for pos, what in spec.items():
        if what == "*":
            what = ["R", "C", "RC"][rng.integers(3)]
        if switched:
            r = float(rng.uniform(0.1, 1.0))
            c = float(rng.uniform(0.5, 2.0))
            irpos = int(rng.integers(-1, 2))
        else:
            r = float(np.round(rng.uniform(500.0, 2000.0), 6))
            c = float(np.round(rng.uniform(0.5e-6, 2e-6), 12))
            irpos = 0
        parts[pos] = ("R" in what, r, "C" in what, c, irpos)
    return parts


def admittances(parts, x, tn=0.0, switched=False):
    y = {}
    z = np.exp(1j * x * tn)
    for pos, (has_r, r, has_c, c, irpos) in parts.items():
        g = 0j
        if switched:
            if has_c:
                g += c * (z - 1)
            if has_r:
                g += r * z if irpos > 0 else (-r if irpos < 0 else z / r)
        else:
            if has_c:
                g += 1j * x * c
            if has_r:
                g += 1.0 / r
        y[pos] = g
    return y


def spec_of(positions, fixed=None):
    spec = {p: "*" for p in positions}
    spec.update(fixed or {})
    return spec


def stage_cases():
    cases = []

    def add(name, kind, conns, amps, output, spec, pos=0, pos2=0, lvalt=0, merge=None, switched=False,
            tn=0.0, k_gain=None):
        parts = draw_parts(spec, switched)
        if k_gain is not None:
            # The front-section amplifier's gain comes from the values R6 and R7 alone.
            parts[6] = (True, parts[6][1], False, 0.0, 0)
            parts[7] = (True, parts[7][1], False, 0.0, 0)
        x = float(np.round(rng.uniform(2e3, 2e4) if switched else rng.uniform(200.0, 5000.0), 6))
        y = admittances(parts, x, tn, switched)
        table = conns
        amp_list = amps or []
        for old, new in merge or []:
            table = merged(table, old, new)
            amp_list = [tuple(new if n == old else n for n in amp) for amp in amp_list]
        if k_gain is not None:
            y.pop(6)
            y.pop(7)
            amp_list = [("vcvs", "Np", "O", 1.0 + parts[7][1] / parts[6][1])]
        h = solve(table, amp_list, y, output)
        cases.append((name, kind, pos, pos2, lvalt, int(switched), tn, x, parts, h))

    ring = range(1, 10)
    add("Thomas 1, output O1, input divider", 1, THOMAS, RING, "O1", spec_of([*ring, 22, 23]), pos=1)
    add("Thomas 1, output O2", 1, THOMAS, RING, "O2", spec_of(ring), pos=0, pos2=0, merge=[("I", IN)])
    add("Thomas 2, output O1, input divider", 2, THOMAS, RING, "O1", spec_of([*ring, 22, 23]), pos=1, pos2=0)
    add("Thomas 2, output O2", 2, THOMAS, RING, "O2", spec_of([*ring, 22]), pos=1, pos2=1)
    add("Akerberg-Mossberg, output O2", 10, AKERBERG, RING, "O2", spec_of([*ring, 22, 23]), pos=0)
    add("Akerberg-Mossberg, output O1", 10, AKERBERG, RING, "O1", spec_of(ring), pos=1, merge=[("I", IN)])
    add("Akerberg-Mossberg, output O3", 10, AKERBERG, RING, "O3", spec_of([*ring, 22]), pos=2)
    add("Akerberg-Mossberg, other output code: O3", 10, AKERBERG, RING, "O3", spec_of(ring), pos=5,
        merge=[("I", IN)])

    add("First order, non-inverting", 3, KIND3, [("nullor", "P", "N", "O")], "O", spec_of(range(1, 5)))
    add("First order, inverting", 4, KIND4, [("nullor", GND, "N", "O")], "O", spec_of(range(1, 3)))
    add("First-order all-pass", 5, KIND5, [("nullor", "P", "N", "O")], "O", spec_of(range(1, 5)))
    add("Final gain stage", 6, KIND6, [("nullor", "P", "O", "O")], "O", spec_of(range(1, 3)))

    sc = spec_of([1, 2, 9, 7, 8], {4: "C", 5: "C"})
    add("Switched capacitor, kind 12", 12, SWITCHED, SWITCHED_AMPS, "O2", sc, switched=True, tn=1e-4)
    add("Switched capacitor, kind 13", 13, SWITCHED, SWITCHED_AMPS, "O2", sc, switched=True, tn=2.5e-5)

    add("GIC, output X2", 7, GIC, GIC_AMPS, "X2", spec_of(range(1, 9)), merge=[("I", IN)])
    add("GIC, output X2, input section", 7, GIC, GIC_AMPS, "X2", spec_of(range(1, 11)))
    add("GIC, output X1", 7, GIC, GIC_AMPS, "X1", spec_of(range(1, 9)), lvalt=1, merge=[("I", IN)])
    add("GIC, output X1, input section", 7, GIC, GIC_AMPS, "X1", spec_of(range(1, 11)), lvalt=1)

    four = [1, 2, 3, 4]
    add("Sallen-Key, follower", 8, SK_BASIC, FOLLOWER, "O", spec_of([*four, 8]), merge=[("C", IN)])
    add("Sallen-Key, follower, input section", 8, SK_BASIC, FOLLOWER, "O", spec_of([*four, 8, 10], {9: "R"}))
    add("Sallen-Key, follower, capacitor at 5", 8, SK_BASIC | {5: (IN, "O")}, FOLLOWER, "O",
        spec_of([*four, 8], {5: "C"}), merge=[("C", IN)])
    add("Sallen-Key, gain", 8, SK_BASIC, SK_AMP, "O", spec_of([*four, 7, 8], {6: "R"}), merge=[("C", IN)])
    add("Sallen-Key, gain, input section", 8, SK_BASIC, SK_AMP, "O",
        spec_of([*four, 7, 8, 10], {6: "R", 9: "RC"}))
    add("Sallen-Key, gain, capacitor at 5", 8, SK_BASIC, SK_AMP, "O", spec_of([*four, 7, 8], {5: "C", 6: "R"}),
        merge=[("C", IN)])
    add("Sallen-Key, gain, capacitor at 5, input section", 8, SK_BASIC, SK_AMP, "O",
        spec_of([*four, 7, 8, 10], {5: "C", 6: "R", 9: "R"}))
    add("Sallen-Key, input-fed", 8, SK_INPUT_FED, SK_AMP, "O", spec_of([*four, 6, 7, 8, 23], {5: "R"}),
        merge=[("C", IN)])
    add("Sallen-Key, input-fed, input section", 8, SK_INPUT_FED, SK_AMP, "O",
        spec_of([*four, 6, 7, 8, 9, 10, 23], {5: "R"}))
    add("Sallen-Key, front section", 8, SK_FRONT, None, "O", spec_of([*four, 8, 9, 10, 18, 19, 22], {6: "R", 7: "R"}),
        merge=[("E", IN)], k_gain=True)
    add("Sallen-Key, front section with E", 8, SK_FRONT, None, "O",
        spec_of([*four, 8, 9, 10, 18, 19, 20, 21, 22], {6: "R", 7: "R"}), k_gain=True)
    add("Sallen-Key, bridged follower", 8, SK_BRIDGED, FOLLOWER, "O", spec_of([*four, 8, 9, 10, 13], {14: "R"}))
    add("Sallen-Key, bridged with gain", 8, SK_BRIDGED_GAIN, [("nullor", "A", "Nm", "O")], "O",
        spec_of([1, 3, 4, 7, 8, 9, 10, 13], {6: "R", 14: "R"}))

    five = [1, 2, 3, 4, 5]
    add("MFB 1c", 9, MFB_ONE, MFB_AMP, "O", spec_of(five), merge=[("Np", GND)])
    add("MFB 1a", 9, MFB_ONE, MFB_AMP, "O", spec_of([*five, 8, 13], {7: "R"}))
    add("MFB 1b", 9, MFB_ONE, MFB_AMP, "O", spec_of(five, {6: "R", 7: "R", 8: "R"}))
    add("MFB 2a", 9, MFB_TWO, MFB_AMP, "O", spec_of([*five, 7, 8, 10, 23], {6: "R", 9: "R"}))
    add("MFB 2b", 9, MFB_TWO, MFB_AMP, "O", spec_of([*five, 9, 10, 13, 23]), merge=[("Np", GND)])
    add("MFB 2c", 9, MFB_TWO, MFB_AMP, "O", spec_of([*five, 8, 10], {7: "R", 9: "C"}))
    add("MFB 3a", 9, MFB_THREE, MFB_AMP, "O", spec_of([*five, 7, 9, 10, 19, 20, 21], {8: "R", 18: "R"}))
    add("MFB 3b", 9, MFB_THREE, MFB_AMP, "O", spec_of([*five, 9, 10, 19, 20, 21], {18: "RC"}),
        merge=[("Np", GND)])
    return cases


def freqz_cases():
    """A kind-12 stage: integrating capacitors at 4 and 5, switched capacitors at 1, 2, 7, 8, 9
    with every phasing. Returns (parts, tn, [(x, H)])."""
    parts = {4: (False, 1.0, True, 1.0, 0), 5: (False, 1.0, True, 1.25, 0), 1: (True, 0.3, False, 1.0, 1),
             2: (True, 0.15, False, 1.0, -1), 7: (True, 0.4, False, 1.0, 1), 8: (True, 0.6, False, 1.0, -1),
             9: (True, 2.5, False, 1.0, 0)}
    tn = 1e-4
    # Each element's value times z^-1, as coefficients of 1, z^-1: the charge it moves per period.
    def poly(part):
        has_r, r, has_c, c, irpos = part
        p = np.zeros(2)
        if has_c:
            p += [c, -c]  # C (z - 1) z^-1
        if has_r:
            p += [r, 0.0] if irpos > 0 else ([0.0, -r] if irpos < 0 else [1.0 / r, 0.0])
        return p

    def add(a, b):
        n = max(len(a), len(b))
        return np.pad(a, (0, n - len(a))) + np.pad(b, (0, n - len(b)))

    mul = np.convolve
    y = {k: poly(v) for k, v in parts.items()}
    # Charge balances, in z^-1: S1: Y1 Vin + Y4 V1 + Y9 V2 = 0; S2: Y2 Vin + (Y7 + Y8) V1 + Y5 V2 = 0.
    a11, a12, b1 = y[4], y[9], y[1]
    a21, a22, b2 = add(y[7], y[8]), y[5], y[2]
    den = add(mul(a11, a22), -mul(a12, a21))
    num = add(-mul(a11, b2), mul(a21, b1))
    xs = [0.05 * np.pi / tn, 0.3 * np.pi / tn, 0.5 * np.pi / tn, 0.77 * np.pi / tn, 0.99 * np.pi / tn]
    _, h = signal.freqz(num, den, worN=np.array(xs) * tn)
    return parts, tn, list(zip(xs, h))


def cplx(z):
    return "{%.17g, %.17g}" % (z.real, z.imag)


def part_text(pos, part):
    has_r, r, has_c, c, irpos = part
    return "{%d, %d, %.17g, %d, %.17g, %d}" % (pos, has_r, r, has_c, c, irpos)


def main(argv):
    out = ["// Generated by tools/active_reference.py; do not edit.",
           "// One stage per case: kind, output choice (pos, pos2, lValt), switched-capacitor flag and",
           "// sampling interval, angular frequency, parts (position, R present, R, C present, C, iRpos),",
           "// and the stage's transfer from an independent nodal solver with ideal op-amps as nullors.",
           "struct active_part {",
           "    int position;",
           "    bool has_r;",
           "    long double r;",
           "    bool has_c;",
           "    long double c;",
           "    int irpos;",
           "};",
           "",
           "struct active_reference_case {",
           "    const char* name;",
           "    int type, pos, pos2, lvalt, lswitch;",
           "    double tn;",
           "    long double x;",
           "    std::vector<active_part> parts;",
           "    std::complex<double> h;",
           "};",
           "",
           "inline const std::vector<active_reference_case> active_reference_cases = {"]
    for name, kind, pos, pos2, lvalt, sw, tn, x, parts, h in stage_cases():
        out.append('    {"%s", %d, %d, %d, %d, %d, %.17g, %.17g,' % (name, kind, pos, pos2, lvalt, sw, tn, x))
        out.append("     {%s}," % ", ".join(part_text(p, parts[p]) for p in sorted(parts)))
        out.append("     %s}," % cplx(h))
    out.append("};")
    parts, tn, points = freqz_cases()
    out += ["",
            "// A kind-12 stage and its transfer from scipy.signal.freqz of its difference equation.",
            "inline const std::vector<active_part> freqz_stage_parts = {",
            "    %s};" % ", ".join(part_text(p, parts[p]) for p in sorted(parts)),
            "inline constexpr double freqz_stage_tn = %.17g;" % tn,
            "inline const std::vector<std::pair<long double, std::complex<double>>> freqz_stage_points = {"]
    for x, h in points:
        out.append("    {%.17g, %s}," % (x, cplx(h)))
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

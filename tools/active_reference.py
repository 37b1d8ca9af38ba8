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

Op-amp model table. Thomas 1, Sallen & Key, multiple-feedback and GIC stages with a real
op-amp (gain-bandwidth 1 MHz, one pole at 10 Hz, output resistance 75 ohms, input resistance
1 Mohm, input capacitance 5 pF) at five frequencies, solved twice: by nodal analysis with the
op-amp as a Norton source A (v+ - v-) / Rout into its output (A = GBW / (B + j f)), Rout to
ground and Rin || Cin between its inputs; and by ngspice (Debian's /usr/bin/ngspice) on the
same netlist with the program's modelled op-amp subcircuit, whose pole capacitor
{1/(2*PI*B)} is written with PI as its number (ngspice-39 cannot substitute PI there).

GIC ladders. Butterworth low passes n = 3 and 5 (g_k = 2 sin((2k - 1) pi / 2n), source and
load 1 ohm) as LC ladders with an ideal source in front of their source resistance: their
transfer from the source to the load by the ABCD chain of the passive ladder.

Coupled run. A run of three GIC-ladder stages with a cross element, stamped by hand as a
nodal matrix and reduced to its two ends by a Schur complement.

freqz table. A switched-capacitor stage of kind 12 with given ratios: its two charge balances
are written as difference equations in z^-1, the transfer of the output is formed by Cramer's
rule on the polynomials, and scipy.signal.freqz evaluates it at 5 points of the unit circle.
"""
import math
import os
import subprocess
import sys
import tempfile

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


def draw_parts(wanted, switched=False):
    """wanted: position -> "R", "C", "RC", or "*" (any of them); returns position -> part tuple
    (has_r, r, has_c, c, irpos)."""
    parts = {}
    for pos, what in wanted.items():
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
    wanted = {p: "*" for p in positions}
    wanted.update(fixed or {})
    return wanted


def stage_cases():
    cases = []

    def add(name, kind, conns, amps, output, wanted, pos=0, pos2=0, lvalt=0, merge=None, switched=False,
            tn=0.0, k_gain=None):
        parts = draw_parts(wanted, switched)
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


OPAMP = {"gbw": 1e6, "b": 10.0, "rout": 75.0, "rin": 1e6, "cin": 5e-12}


def solve_norton(conns, amps, y, output, x):
    """amps: (p, m, out) node names; every op-amp the Norton model of OPAMP. V(In) = 1."""
    named = {n for pos in y for n in conns[pos]}
    for amp in amps:
        named |= set(amp)
    nodes = sorted(named - {GND, IN})
    index = {n: i for i, n in enumerate(nodes)}
    m = np.zeros((len(nodes), len(nodes)), dtype=complex)
    rhs = np.zeros(len(nodes), dtype=complex)

    def add(row_node, col_node, value):
        """Current leaving row_node: value * V(col_node)."""
        if row_node not in index:
            return
        if col_node == IN:
            rhs[index[row_node]] -= value
        elif col_node != GND:
            m[index[row_node], index[col_node]] += value

    for pos, g in y.items():
        a, b = conns[pos]
        add(a, a, g)
        add(a, b, -g)
        add(b, b, g)
        add(b, a, -g)
    gain = OPAMP["gbw"] / (OPAMP["b"] + 1j * x / (2 * math.pi))
    go = 1.0 / OPAMP["rout"]
    yi = 1.0 / OPAMP["rin"] + 1j * x * OPAMP["cin"]
    for p, mm, out in amps:
        # Output: Go to ground, the source gain * go * (v+ - v-) entering.
        add(out, out, go)
        add(out, p, -gain * go)
        add(out, mm, gain * go)
        # Input admittance between the inputs.
        add(p, p, yi)
        add(p, mm, -yi)
        add(mm, mm, yi)
        add(mm, p, -yi)
    v = np.linalg.solve(m, rhs)
    return v[index[output]]


def spice_node(n):
    return "0" if n == GND else n


def solve_spice(conns, amps, parts, output, x):
    lines = ["* stage with modelled op-amps", "V1 In 0 DC 0 AC 1"]
    for pos, (has_r, r, has_c, c, _) in sorted(parts.items()):
        a, b = (spice_node(n) for n in conns[pos])
        if has_r:
            lines.append("R%d %s %s %.17g" % (pos, a, b, r))
        if has_c:
            lines.append("C%d %s %s %.17g" % (pos, a, b, c))
    for k, (p, mm, out) in enumerate(amps):
        lines.append("X%d %s %s %s OPAMP" % (k, spice_node(p), spice_node(mm), spice_node(out)))
    lines += ["*OpAmp Complex Model   1=+in   2=-in   10=Vo   A=G*Bw Product(Hz)   B=Bw(Hz)",
              ".SUBCKT OPAMP 1 2 10",
              "+PARAMS: A=%.17G B=%.17G" % (OPAMP["gbw"], OPAMP["b"]),
              "Rin 1 2 %G" % OPAMP["rin"],
              "Cin 1 2 %G" % OPAMP["cin"],
              "E1 3 0 1 2 1.0",
              "Rp 3 4 1.0",
              "Cp 4 0 {1/(2*%.17g*B)}" % math.pi,
              "E2 5 0 4 0 {A/B}",
              "Rout 5 10 %G" % OPAMP["rout"],
              ".ENDS OPAMP",
              ".control",
              "set numdgt=16",
              "ac lin 1 %.17g %.17g" % (x / (2 * math.pi), x / (2 * math.pi)),
              "print vr(%s) vi(%s)" % (output, output),
              ".endc",
              ".end"]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "stage.cir")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        # ngspice -b exits 1 after a .control run ("no simulations run"); its printout is the result.
        text = subprocess.run(["/usr/bin/ngspice", "-b", path], capture_output=True, text=True).stdout
    values = {}
    for line in text.splitlines():
        if "=" in line and line.strip().startswith(("vr(", "vi(")):
            key, val = line.split("=")
            values[key.strip()[:2]] = float(val)
    return complex(values["vr"], values["vi"])


def opamp_cases():
    cases = []

    def add(name, kind, conns, amps, output, wanted, pos=0, merge=None):
        parts = draw_parts(wanted)
        x0 = float(np.round(rng.uniform(1000.0, 20000.0), 6))
        table = conns
        for old, new in merge or []:
            table = merged(table, old, new)
            amps = [tuple(new if n == old else n for n in amp) for amp in amps]
        points = []
        for f in (0.3, 0.7, 1.0, 1.5, 3.0):
            x = x0 * f
            y = admittances(parts, x)
            points.append((x, solve_norton(table, amps, y, output, x), solve_spice(table, amps, parts, output, x)))
        cases.append((name, kind, pos, parts, points))

    ring = [(GND, "S1", "O1"), (GND, "S2", "O2"), (GND, "S3", "O3")]
    add("Thomas 1, input divider", 1, THOMAS, ring, "O2", spec_of([*range(1, 10), 22, 23]), pos=0)
    add("Sallen-Key, gain", 8, SK_BASIC, [("Np", "Nm", "O")], "O", spec_of([1, 2, 3, 4, 8], {6: "R", 7: "R"}),
        merge=[("C", IN)])
    add("Sallen-Key, follower, input section", 8, SK_BASIC, [("Np", "O", "O")], "O",
        spec_of([1, 2, 3, 4, 8, 10], {9: "R"}))
    add("MFB, gain", 9, MFB_ONE, [("Np", "Nm", "O")], "O", spec_of([1, 2, 3, 4, 5], {6: "R", 7: "R", 8: "R"}))
    add("GIC, input section", 7, GIC, [("P2", "M", "X1"), ("P1", "M", "X2")], "X2", spec_of(range(1, 11)))
    return cases


def butterworth_ladder_response(n, x):
    """LC ladder (series L first, shunt C, ...) between 1-ohm terminations, ideal source in
    front of the source resistance: V(load) / V(source) by the ABCD chain."""
    g = [2.0 * math.sin((2 * k - 1) * math.pi / (2 * n)) for k in range(1, n + 1)]
    s = 1j * x
    abcd = np.array([[1, 1.0], [0, 1]], dtype=complex)  # the source resistance
    for k, gk in enumerate(g):
        if k % 2 == 0:
            step = np.array([[1, s * gk], [0, 1]])
        else:
            step = np.array([[1, 0], [s * gk, 1]])
        abcd = abcd @ step
    a, b = abcd[0]
    return 1.0 / (a + b / 1.0)


def ladder_cases():
    out = []
    for n in (3, 5):
        xs = [0.2, 0.6, 1.0, 1.4, 3.0]
        out.append((n, [(x, butterworth_ladder_response(n, x)) for x in xs]))
    return out


def coupled_case():
    """Stages 1..4 of a ladder, the run from node 1 (stage a = 1) to node 4: series elements of
    stages 2, 3, 4 (position 0: R and C in series), GIC elements of stages 2 and 3 (ideal:
    Y2 + Y3 Y5 Y7 / (Y4 Y6)), stage 1's cross element (position 11) between the two ends."""
    x = 1300.0
    stages = {}
    for k in (1, 2, 3, 4):
        parts = {0: (True, float(np.round(rng.uniform(500, 2000), 6)), True,
                     float(np.round(rng.uniform(0.5e-6, 2e-6), 12)), 0)}
        for j in range(2, 8):
            parts[j] = draw_parts({j: "*"})[j]
        if k == 1:
            parts[11] = (True, float(np.round(rng.uniform(500, 2000), 6)), True, 3.3e-7, 0)
        stages[k] = parts

    def series(k):
        has_r, r, has_c, c, _ = stages[k][0]
        return 1.0 / (r + 1.0 / (1j * x * c))

    def gic(k):
        y = admittances({j: stages[k][j] for j in range(2, 8)}, x)
        return y[2] + y[3] * y[5] * y[7] / (y[4] * y[6])

    # Nodes: 0 near end, 1, 2 inner, 3 far end.
    m = np.zeros((4, 4), dtype=complex)

    def branch(a, b, yv):
        m[a, a] += yv
        m[b, b] += yv
        m[a, b] -= yv
        m[b, a] -= yv

    branch(0, 1, series(2))
    m[1, 1] += gic(2)
    branch(1, 2, series(3))
    m[2, 2] += gic(3)
    branch(2, 3, series(4))
    y11 = admittances({11: stages[1][11]}, x)[11]
    branch(0, 3, y11)
    ports, inner = [0, 3], [1, 2]
    schur = m[np.ix_(ports, ports)] - m[np.ix_(ports, inner)] @ np.linalg.solve(m[np.ix_(inner, inner)],
                                                                                   m[np.ix_(inner, ports)])
    return x, stages, schur[0, 0], schur[1, 0], schur[1, 1]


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
    out += ["",
            "// Stages with the modelled op-amp (gain-bandwidth, pole, Rout, Rin, Cin below): the transfer",
            "// by nodal analysis with the op-amp's Norton stamp and by ngspice on the subcircuit.",
            "inline constexpr long double opamp_gbw = %.17g, opamp_pole = %.17g, opamp_rout = %.17g," % (
                OPAMP["gbw"], OPAMP["b"], OPAMP["rout"]),
            "                             opamp_rin = %.17g, opamp_cin = %.17g;" % (OPAMP["rin"], OPAMP["cin"]),
            "struct opamp_point {",
            "    long double x;",
            "    std::complex<double> norton, spice;",
            "};",
            "struct opamp_reference_case {",
            "    const char* name;",
            "    int type, pos;",
            "    std::vector<active_part> parts;",
            "    std::vector<opamp_point> points;",
            "};",
            "inline const std::vector<opamp_reference_case> opamp_reference_cases = {"]
    for name, kind, pos, parts, points in opamp_cases():
        out.append('    {"%s", %d, %d,' % (name, kind, pos))
        out.append("     {%s}," % ", ".join(part_text(p, parts[p]) for p in sorted(parts)))
        out.append("     {%s}}," % ", ".join("{%.17g, %s, %s}" % (x, cplx(a), cplx(b)) for x, a, b in points))
    out.append("};")
    out += ["",
            "// Butterworth LC ladders (n, then angular frequency and V(load) / V(source)).",
            "inline const std::vector<std::pair<int, std::vector<std::pair<long double, std::complex<double>>>>>",
            "    butterworth_ladder_points = {"]
    for n, points in ladder_cases():
        out.append("    {%d, {%s}}," % (n, ", ".join("{%.17g, %s}" % (x, cplx(h)) for x, h in points)))
    out.append("};")
    x, stages, y11, y21, y22 = coupled_case()
    out += ["",
            "// A coupled run over stages 2..4 with stage 1's cross element: parts of stages 1..4, the",
            "// frequency and y11, y21, y22 of the Schur complement at its two ends.",
            "inline const std::vector<std::vector<active_part>> coupled_run_stages = {"]
    for k in (1, 2, 3, 4):
        out.append("    {%s}," % ", ".join(part_text(p, stages[k][p]) for p in sorted(stages[k])))
    out += ["};",
            "inline constexpr long double coupled_run_x = %.17g;" % x,
            "inline const std::complex<double> coupled_run_y11 = %s, coupled_run_y21 = %s," % (cplx(y11), cplx(y21)),
            "                                  coupled_run_y22 = %s;" % cplx(y22)]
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

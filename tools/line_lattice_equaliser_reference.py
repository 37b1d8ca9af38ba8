#!/usr/bin/python3
"""Reference table of the delay-equalised low passes on ideal lines: scipy's lumped filter and
all-pass network seen through the Richards transform of the lines.

  tools/line_lattice_equaliser_reference.py > tests/ui/commands/line_lattice_reference.inc
  tools/line_lattice_equaliser_reference.py --check tests/ui/commands/line_lattice_reference.inc

Every stub of a line filter is a quarter wave long at the "1/4 Len Freq" fq: a stub presents a
capacitor or an inductor in the variable tan(theta), theta(w) = pi w / (2 wq), so the lines
realise the lumped response at Omega(w) = wc tan(theta(w)) / tan(theta(wc)), exact at the
cut-off wc (a lattice of stubs exactly; series lines approximately). For each case the table
holds, at points over the pass band:
  phase      the network's phase at Omega (the zeros are the program's least-squares network,
             entered here as data: each second-order section (s^2 - 2 a s + a^2 + b^2) /
             (s^2 + 2 a s + a^2 + b^2), a first-order one (a - s) / (a + s));
  delay      the group delay of scipy's filter (butter / cheby1, analog, edge wc) times the
             network at Omega, times dOmega/dw: the delay on the lines' frequency scale;
  filter_db  |H| of scipy's filter at Omega, dB from its largest value over the points.
"""
import sys

import numpy as np
from scipy import signal

FC = 1e9
POINTS = 41

# type, order, ripple text, equaliser order, quarter-wave Hz, network zeros (a, b) in rad/s,
# whether the program delivers it, and for a band pass its edges in Hz (the stubs present their
# elements at the geometric centre, the Richards transform is taken there)
CASES = [
    ("Butterworth", 3, "0", 2, 8e9, [(9334410145.4, 224.178464346)], True),
    ("Butterworth", 5, "0", 4, 8e9, [(3944822802.07, 2533263220.9), (62831853.0718, 7500154386.61)], True),
    ("Chebyshev I", 3, "0.5", 3, 8e9, [(3809814944.03, 3783614135.59), (5997211040.87, 0.0)], True),
    ("Butterworth", 3, "0", 2, 8e9, [(1426639533.7096939, 5197033877.3648138)], True, (0.5e9, 1e9)),
    # The quarter-wave frequency the refusal at the page's own frequency names.
    ("Butterworth", 3, "0", 2, 4e9, [(9334410145.4, 224.178464346)], True),
]


def lumped_filter(kind, order, ripple, wc, band=None):
    edges = wc if band is None else [2 * np.pi * band[0], 2 * np.pi * band[1]]
    btype = "lowpass" if band is None else "bandpass"
    if kind == "Butterworth":
        return signal.butter(order, edges, btype=btype, analog=True)
    return signal.cheby1(order, float(ripple), edges, btype=btype, analog=True)


def network(zeros):
    num, den = np.array([1.0]), np.array([1.0])
    for a, b in zeros:
        if b == 0.0:
            num = np.polymul(num, [-1.0, a])
            den = np.polymul(den, [1.0, a])
        else:
            m2 = a * a + b * b
            num = np.polymul(num, [1.0, -2 * a, m2])
            den = np.polymul(den, [1.0, 2 * a, m2])
    return num, den


def group_delay(num, den, w):
    """-d arg H(jw)/dw from the polynomials' derivatives: Re(P'/P) of den less that of num."""
    s = 1j * w
    def term(p):
        return np.real(np.polyval(np.polyder(p), s) / np.polyval(p, s)) if len(p) > 1 else 0.0 * w
    return term(den) - term(num)


def rows():
    cases, points = [], []
    for kind, order, ripple, equ, fq, zeros, delivered, *band in CASES:
        band = band[0] if band else None
        wc = 2 * np.pi * (FC if band is None else np.sqrt(band[0] * band[1]))
        wq = 2 * np.pi * fq
        f = np.linspace(0.02 * FC, FC, POINTS) if band is None else np.linspace(band[0], band[1], POINTS)
        w = 2 * np.pi * f
        theta = np.pi * w / (2 * wq)
        k = wc / np.tan(np.pi * wc / (2 * wq))
        omega = k * np.tan(theta)
        domega = k * (np.pi / (2 * wq)) / np.cos(theta) ** 2
        b, a = lumped_filter(kind, order, ripple, wc, band)
        nn, nd = network(zeros)
        _, h = signal.freqs(b, a, worN=omega)
        _, g = signal.freqs(nn, nd, worN=omega)
        phase = np.unwrap(np.angle(g))
        tau = (group_delay(b, a, omega) + group_delay(nn, nd, omega)) * domega
        db = 20 * np.log10(np.abs(h) / np.max(np.abs(h)))
        lower, upper = band if band is not None else (0.0, 0.0)
        cases.append((kind, order, ripple, equ, fq, zeros, delivered, lower, upper, len(points), POINTS))
        for i in range(POINTS):
            points.append((f[i], phase[i], tau[i], db[i]))
    return cases, points


def table():
    cases, points = rows()
    out = ["// Written by tools/line_lattice_equaliser_reference.py (scipy " + __import__("scipy").__version__ + ")."]
    out.append("const lattice_case lattice_cases[] = {")
    for kind, order, ripple, equ, fq, zeros, delivered, lower, upper, first, count in cases:
        re = ", ".join(f"{z[0]:.12g}" for z in zeros)
        im = ", ".join(f"{z[1]:.12g}" for z in zeros)
        out.append(f'    {{"{kind}", {order}, "{ripple}", {equ}, {fq:.12g}, {len(zeros)}, {{{re}}}, {{{im}}}, {"true" if delivered else "false"}, {lower:.12g}, {upper:.12g}, {first}, {count}}},')
    out.append("};")
    out.append("const lattice_point lattice_points[] = {")
    for f, ph, tau, db in points:
        out.append(f"    {{{f:.12g}, {ph:.12g}, {tau:.12g}, {db:.12g}}},")
    out.append("};")
    return "\n".join(out[1:]), "\n".join(out) + "\n"


if __name__ == "__main__":
    body, text = table()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as f:
            committed = f.read()
        # The numbers are compared within a relative 1e-9, not as digits.
        import re
        nums = lambda t: [float(x) for x in re.findall(r"-?\d+\.?\d*(?:[eE][-+]?\d+)?", t.split("\n", 1)[1])]
        a, b = nums(committed), nums(text)
        ok = len(a) == len(b) and all(abs(x - y) <= 1e-9 * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))
        print("table matches" if ok else "table differs")
        sys.exit(0 if ok else 1)
    sys.stdout.write(text)

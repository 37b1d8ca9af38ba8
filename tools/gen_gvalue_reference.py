#!/usr/bin/env python3
"""Writes the reference table of ladders given by their prototype element values: the g values
of the published closed forms (Butterworth and Chebyshev, Matthaei, Young and Jones 4.05, from
tools/gen_stub_band_stop_table.py) and, from scipy alone, the transducer attenuation each design
must have (scipy.signal.buttap / cheb1ap, carried to the class by lp2hp_zpk / lp2bp_zpk and
evaluated by freqs_zpk; the Chebyshev I peaks at 0 dB, the ladder's available power):

  A(w) = -20 log10 |H(j w)|,   w = 2 pi f,   f = 0.01 * 10^(k / 100) Hz, k = 0 .. 300

which is ngspice's grid of ".AC DEC 100 0.01 10". The ladders: source 50 ohm, cut-off 1 rad/s,
band edges 0.4 and 1 rad/s; g1 is the shunt capacitor beside the source, so an
even-order Chebyshev row, whose g(N+1) is the load's conductance, sits into 50 / g(N+1) ohm.

  tools/gen_gvalue_reference.py                 print the table source to stdout
  tools/gen_gvalue_reference.py --write FILE    write it to FILE
  tools/gen_gvalue_reference.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import math
import sys

import numpy as np
from scipy import signal

from gen_stub_band_stop_table import butterworth, chebyshev
from generated_table import emit, fixed, quantity

R = 50.0
# The band edges of the band pass (rad/s).
LOWER, UPPER = 0.4, 1.0
POINTS = 301
# class, order, ripple in dB (0: Butterworth)
DESIGNS = [
    ("Low Pass", 5, 0.0),
    ("Low Pass", 3, 0.5),
    ("Low Pass", 4, 0.5),
    ("High Pass", 4, 0.0),
    ("Band Pass", 3, 0.1),
]


def frequencies():
    return [0.01 * 10 ** (k / 100) for k in range(POINTS)]


def last_g(n, ripple):
    """g(N+1): 1, or coth^2(beta / 4) for an even-order Chebyshev."""
    if ripple == 0 or n % 2 == 1:
        return 1.0
    beta = math.log(1 / math.tanh(ripple * math.log(10) / 40))
    return 1 / math.tanh(beta / 4) ** 2


def attenuation(cls, n, ripple, w):
    z, p, k = signal.buttap(n) if ripple == 0 else signal.cheb1ap(n, ripple)
    if cls == "High Pass":
        z, p, k = signal.lp2hp_zpk(z, p, k, wo=1.0)
    elif cls == "Band Pass":
        z, p, k = signal.lp2bp_zpk(z, p, k, wo=math.sqrt(LOWER * UPPER), bw=UPPER - LOWER)
    _, h = signal.freqs_zpk(z, p, k, worN=np.array(w))
    return [-20 * math.log10(abs(v)) for v in h]


def fmt(x):
    return f"{x:.17g}"


def level(db):
    """An attenuation in dB: |H| carries scipy's rounding of a few 1e-16, some 1e-14 dB at any
    level and the whole figure near 0 dB, so it is written to 1e-12 dB and checked to 1e-9 dB,
    a thousandth of what the ladder test allows."""
    return quantity(fixed(db, 12), abs=1e-9)


def main(argv):
    f = frequencies()
    w = [2 * math.pi * x for x in f]
    out = ["// Written by tools/gen_gvalue_reference.py; do not edit.",
           "// {class, order, ripple dB, load ohm (source 50), g1 .. gN, attenuation dB at",
           "//  f = 0.01 * 10^(k / 100) Hz, k = 0 .. 300}",
           "const gvalue_reference_row gvalue_reference_rows[] = {"]
    for cls, n, ripple in DESIGNS:
        g = butterworth(n) if ripple == 0 else chebyshev(n, ripple)
        load = R / last_g(n, ripple) if n % 2 == 0 else R * last_g(n, ripple)
        a = attenuation(cls, n, ripple, w)
        out.append(f'    {{"{cls}", {n}, {fmt(ripple)}, {fmt(load)},')
        out.append("     {" + ", ".join(fmt(x) for x in g) + "},")
        body = ", ".join(level(x) for x in a)
        out.append("     {" + body + "}},")
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

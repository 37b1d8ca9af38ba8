#!/usr/bin/python3
"""Writes the reference band edges of digital recursive filters from scipy.signal.

Each row is a digital filter from scipy.signal (b and a in powers of z^-1, z^0 first), the
levels its edges are stated at (the pass-band edge attenuation and the stop-band attenuation,
dB) and the edges its response has there, in Hz: the frequencies where the attenuation,
measured from the largest gain on the unit circle, crosses each level on the side of its band
that faces the transition. A pass band's edge is its outermost crossing, met walking in from
the stop band: a ripple that dips past the level inside the band (the invariant transforms do
not keep the ripple even) is no edge. The response is signal.freqz's, on 200,001 points, each
crossing refined with scipy.optimize.brentq.

  ellip_lp_prewarped     signal.ellip(5, 0.5, 40, 10 kHz, fs=48 kHz): 0.5 dB and 40 dB
  ellip4_lp_prewarped    signal.ellip(4, 0.5, 40, 10 kHz, fs=48 kHz) (even order: no zero at
                         half the sample rate, the stop band stays at 40 dB up to it)
  ellip_hp_prewarped     the same high pass of order 5
  ellip_bp_prewarped     signal.ellip(3, 0.5, 40, [8, 12] kHz, "bandpass", fs=48 kHz)
  ellip_bs_prewarped     the same band stop
  butter_lp_bilinear     signal.bilinear of the analog signal.butter(5, 2 pi 10 kHz), fs=48 kHz
                         (no prewarping): 3.0103 dB
  butter_bp_bilinear     the same of the analog band pass butter(2, 2 pi [8, 12] kHz)
  cheby2_lp_prewarped    signal.cheby2(5, 40, 13 kHz, fs=48 kHz): 3.0103 dB and 40 dB
  butter_lp_on_grid      signal.butter(5, 9 kHz, fs=48 kHz): 3.0103 dB at 9 kHz, which is
                         3072/8192 of half the sample rate (an edge on a grid point of the search)
  butter_hp_on_grid      signal.butter(4, 12 kHz, "highpass", fs=48 kHz): 3.0103 dB at a quarter
                         of the sample rate, reached from the high side
  cheby1_bp_step         the step-invariant (zero-order hold, signal.cont2discrete) form of the
                         analog cheby1(5, 0.25 dB, 2 pi [8, 12] kHz) band pass: its ripple dips
                         past 0.25 dB inside the band
  cheby1_lp_step         the same of the analog cheby1(5, 0.25 dB, 2 pi 10 kHz) low pass

  tools/gen_digital_edges_table.py                 print the table source to stdout
  tools/gen_digital_edges_table.py --write FILE    write it to FILE
  tools/gen_digital_edges_table.py --check FILE    exit 1 when FILE differs from a fresh table
"""
import math
import sys

import numpy as np
from scipy import optimize, signal

from generated_table import emit

FS = 48000.0
STANDARD = 10 * math.log10(2)


def attenuation_function(b, a, peak):
    def att(f):
        _, h = signal.freqz(b, a, worN=[f], fs=FS)
        return 20 * math.log10(peak / abs(h[0]))
    return att


def edges(kind, b, a, lp, ls):
    f, h = signal.freqz(b, a, worN=200001, fs=FS)
    mag = np.abs(h)
    peak = mag.max()
    with np.errstate(divide="ignore"):
        att = 20 * np.log10(peak / mag)
    fn = attenuation_function(b, a, peak)
    slack = 1e-6

    def walk(start, step, level, pass_band):
        inside = (lambda x: x <= level + slack) if pass_band else (lambda x: x >= level - slack)
        assert inside(att[start])
        k = start
        while 0 <= k + step < len(att):
            k += step
            if not inside(att[k]):
                return optimize.brentq(lambda x: fn(x) - level, f[k - step], f[k], xtol=1e-12, rtol=1e-15)
        raise ValueError("no crossing")

    def walk_in(start, step, level):
        # From the stop side to the first point inside the pass band.
        assert att[start] > level + slack
        k = start
        while 0 <= k + step < len(att):
            k += step
            if att[k] <= level + slack:
                return optimize.brentq(lambda x: fn(x) - level, f[k - step], f[k], xtol=1e-12, rtol=1e-15)
        raise ValueError("no crossing")

    last = len(att) - 1
    bottom = int(np.argmin(mag))
    if kind == "lowpass":
        p = [walk_in(last, -1, lp), 0.0]
        s = [walk(last, -1, ls, False), 0.0] if ls else [0.0, 0.0]
    elif kind == "highpass":
        p = [walk_in(0, 1, lp), 0.0]
        s = [walk(0, 1, ls, False), 0.0] if ls else [0.0, 0.0]
    elif kind == "bandpass":
        p = [walk_in(0, 1, lp), walk_in(last, -1, lp)]
        s = [walk(0, 1, ls, False), walk(last, -1, ls, False)] if ls else [0.0, 0.0]
    else:
        p = [walk_in(bottom, -1, lp), walk_in(bottom, 1, lp)]
        s = [walk(bottom, -1, ls, False), walk(bottom, 1, ls, False)] if ls else [0.0, 0.0]
    return p, s


def step_invariant(z, p, k):
    """The zero-order-hold (step-invariant) G(z) of an analog design at FS, in powers of 1/z,
    from its partial fractions: each simple pole p with residue r (of H, strictly proper) maps
    to r (e^{pT} - 1) / p over (z - e^{pT})."""
    b, a = signal.zpk2tf(z, p, k)
    r, poles, direct = signal.residue(b, a)
    assert not np.any(np.abs(direct) > 0)
    T = 1 / FS
    num = np.zeros(1, complex)
    den = np.ones(1, complex)
    for ri, pi in zip(r, poles):
        e = np.exp(pi * T)
        num = np.polyadd(np.polymul(num, [1, -e]), den * ri * (e - 1) / pi)
        den = np.polymul(den, [1, -e])
    num = np.concatenate([np.zeros(len(den) - len(num)), num])
    return np.real(num), np.real(den)


CLASS_CODE = {"lowpass": 0, "highpass": 1, "bandpass": 2, "bandstop": 3}


def row(name, kind, itype, lp, ls, b, a):
    p, s = edges(kind, b, a, lp, ls)
    lines = ["    {\"%s\", %d, %d, %.17g, %.17g," % (name, CLASS_CODE[kind], itype, lp, ls),
             "     {%s}," % ", ".join("%.17g" % v for v in b),
             "     {%s}," % ", ".join("%.17g" % v for v in a),
             "     %d, {%.17g, %.17g}, {%.17g, %.17g}}," % (len(a) - 1, p[0], p[1], s[0], s[1])]
    return "\n".join(lines)


def main(argv):
    rows = []
    b, a = signal.ellip(5, 0.5, 40, 10000.0, fs=FS)
    rows.append(row("ellip_lp_prewarped", "lowpass", 6, 0.5, 40.0, b, a))
    b, a = signal.ellip(4, 0.5, 40, 10000.0, fs=FS)
    rows.append(row("ellip4_lp_prewarped", "lowpass", 6, 0.5, 40.0, b, a))
    b, a = signal.ellip(5, 0.5, 40, 10000.0, "highpass", fs=FS)
    rows.append(row("ellip_hp_prewarped", "highpass", 6, 0.5, 40.0, b, a))
    b, a = signal.ellip(3, 0.5, 40, [8000.0, 12000.0], "bandpass", fs=FS)
    rows.append(row("ellip_bp_prewarped", "bandpass", 6, 0.5, 40.0, b, a))
    b, a = signal.ellip(3, 0.5, 40, [8000.0, 12000.0], "bandstop", fs=FS)
    rows.append(row("ellip_bs_prewarped", "bandstop", 6, 0.5, 40.0, b, a))
    ba, aa = signal.butter(5, 2 * math.pi * 10000.0, analog=True)
    b, a = signal.bilinear(ba, aa, fs=FS)
    rows.append(row("butter_lp_bilinear", "lowpass", 2, STANDARD, 0.0, b, a))
    ba, aa = signal.butter(2, [2 * math.pi * 8000.0, 2 * math.pi * 12000.0], "bandpass", analog=True)
    b, a = signal.bilinear(ba, aa, fs=FS)
    rows.append(row("butter_bp_bilinear", "bandpass", 2, STANDARD, 0.0, b, a))
    b, a = signal.cheby2(5, 40, 13000.0, fs=FS)
    rows.append(row("cheby2_lp_prewarped", "lowpass", 4, STANDARD, 40.0, b, a))
    b, a = signal.butter(5, 9000.0, fs=FS)
    rows.append(row("butter_lp_on_grid", "lowpass", 2, STANDARD, 0.0, b, a))
    b, a = signal.butter(4, 12000.0, "highpass", fs=FS)
    rows.append(row("butter_hp_on_grid", "highpass", 2, STANDARD, 0.0, b, a))
    b, a = step_invariant(*signal.cheby1(5, 0.25, [2 * math.pi * 8000.0, 2 * math.pi * 12000.0], "bandpass",
                                         analog=True, output="zpk"))
    rows.append(row("cheby1_bp_step", "bandpass", 3, 0.25, 0.0, b, a))
    b, a = step_invariant(*signal.cheby1(5, 0.25, 2 * math.pi * 10000.0, analog=True, output="zpk"))
    rows.append(row("cheby1_lp_step", "lowpass", 3, 0.25, 0.0, b, a))
    source = ("// Generated by tools/gen_digital_edges_table.py (scipy.signal ellip, butter, cheby1, cheby2, bilinear,\n"
              "// cont2discrete, freqz; scipy.optimize.brentq; fs = 48 kHz): do not edit.\n"
              "// {name, class (0 low, 1 high, 2 band pass, 3 band stop), type, pass level dB, stop level dB\n"
              "//  (0: none), b, a (z^0 first), order, pass edges Hz, stop edges Hz}.\n"
              + "\n".join(rows) + "\n")
    return emit(source, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

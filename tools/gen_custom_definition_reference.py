#!/usr/bin/env python3
"""Writes the reference table of Custom transfer functions typed as polynomials in s: for each
entry the coefficients as typed (highest power first) and, from scipy alone, what the design must
be:

  "Proto S": the normalised prototype N(s)/D(s), pass-band edge 1 rad/s, carried to the class at
             wc = 2 pi 1 GHz (scipy.signal.lp2lp / lp2hp) and levelled to unit gain at DC (low
             pass) or at infinity (high pass);
  "Act S":   G(s) itself, s in rad/s, gain as typed;
  "Gvals":   the prototype ladder's element values g1 .. gN (Matthaei, Young and Jones 4.05, from
             tools/gen_stub_band_stop_table.py) between equal terminations, whose prototype is
             scipy's Butterworth or Chebyshev I of the same order and ripple, carried as "Proto S".

Each row holds |G(j w)| at f = 10^(8 + k / 10) Hz, k = 0 .. 20 (100 MHz to 10 GHz, freqs), and
the bilinear G(z) at the digital page's 10 GHz sampling rate (scipy.signal.bilinear): for
"Proto S" with the cut-off prewarped (the analog edge 2 fs tan(wc / (2 fs))), for "Act S" of the
typed G(s) as it stands. Coefficients of G(z) are listed highest power of z first over a
denominator whose leading coefficient is 1.

  tools/gen_custom_definition_reference.py                 print the table source to stdout
  tools/gen_custom_definition_reference.py --write FILE    write it to FILE
  tools/gen_custom_definition_reference.py --check FILE    exit 1 when FILE differs
"""
import math
import sys

import numpy as np
from scipy import signal

from gen_stub_band_stop_table import butterworth, chebyshev
from generated_table import emit

WC = 2 * math.pi * 1e9
FS = 10e9
POINTS = 21


def fmt(x):
    return f"{x:.17g}"


def bessel3():
    return [15.0], [1.0, 6.0, 15.0, 15.0]


def elliptic3():
    z, p, k = signal.ellipap(3, 0.5, 30)
    b, a = signal.zpk2tf(z, p, k)
    return [float(x) for x in np.real(b)], [float(x) for x in np.real(a)]


def chebyshev2_gain2():
    b, a = signal.cheby1(2, 1, WC, analog=True)
    return [2 * float(x) for x in b], [float(x) for x in a]


def gvalue_prototype(g, ripple):
    """The prototype of a ladder row between equal terminations, unit gain at DC: scipy's
    Butterworth or Chebyshev I prototype of the row's order (the published g values are its
    element values), numerator and denominator highest power first."""
    n = len(g)
    z, p, k = signal.buttap(n) if ripple == 0 else signal.cheb1ap(n, ripple)
    b, a = signal.zpk2tf(z, p, k)
    b = np.real(b) * (np.real(a)[-1] / np.real(b)[-1])
    return [float(x) for x in b], [float(x) for x in np.real(a)]


# name, definition, class, (numerator, denominator) highest power first; for "Gvals" the
# numerator box holds g1 .. gN and the function is the ladder's prototype
DESIGNS = [
    ("ProtoBessel3LowPass", "Proto S", "Low Pass", bessel3()),
    ("ProtoBessel3HighPass", "Proto S", "High Pass", bessel3()),
    ("ProtoElliptic3LowPass", "Proto S", "Low Pass", elliptic3()),
    ("ActChebyshev2Gain2", "Act S", "Low Pass", chebyshev2_gain2()),
    ("GvalsButterworth4", "Gvals", "Low Pass", ([float(x) for x in butterworth(4)], [])),
    ("GvalsChebyshev3", "Gvals", "Low Pass", ([float(x) for x in chebyshev(3, 0.5)], [])),
]

RIPPLE = {"GvalsButterworth4": 0.0, "GvalsChebyshev3": 0.5}


# The factor forms: what is typed in each box as text lines, and the function those lines stand
# for, made by scipy from the same zeros, poles and sections (zpk2tf, sos2tf), numerator and
# denominator highest power first.
#   "Biquad": numerator box = the gain, then one section numerator a line; denominator box = one
#             section denominator a line; coefficients highest power first, comma separated.
#   "Root":   one real root, or "re, im" of a conjugate pair, a line; zeros in the numerator box,
#             poles in the denominator box; no gain: unit gain at s = 0, else at infinity for equal
#             orders, else at the peak on the axis.
def line(*xs):
    return ", ".join(fmt(x) for x in xs)


def elliptic3_biquads():
    """The elliptic prototype of the polynomial rows as two sections: the zero pair over the pole
    pair, then 1 over the real pole."""
    z, p, k = signal.ellipap(3, 0.5, 30)
    pair = [x for x in p if x.imag > 0][0]
    real = [x for x in p if abs(x.imag) < 1e-12][0].real
    wz2 = abs(z[0]) ** 2
    num = [line(k), line(1, 0, wz2)]
    den = [line(1, -2 * pair.real, abs(pair) ** 2), line(1, -real)]
    sos = np.array([[1, 0, wz2, 1, -2 * pair.real, abs(pair) ** 2],
                    [0, 0, 1, 0, 1, -real]])
    b, a = signal.sos2tf(sos)
    return num, den, [float(x) * k for x in np.trim_zeros(b, "f")], [float(x) for x in np.trim_zeros(a, "f")]


def chebyshev4_biquads():
    """Chebyshev I, order 4, 1 dB at 1 GHz as G(s) in rad/s: two all-pole sections and the gain
    that gives scipy's level (0 dB at the ripple peaks)."""
    z, p, k = signal.cheby1(4, 1, WC, analog=True, output="zpk")
    pairs = [x for x in p if x.imag > 0]
    num = [line(k)]
    den = [line(1, -2 * x.real, abs(x) ** 2) for x in pairs]
    sos = np.array([[0, 0, 1, 1, -2 * x.real, abs(x) ** 2] for x in pairs])
    b, a = signal.sos2tf(sos)
    return num, den, [float(x) * k for x in np.trim_zeros(b, "f")], [float(x) for x in np.trim_zeros(a, "f")]


def root_lines(roots):
    """One line per real root, one "re, im" line per pair (its root above the axis)."""
    out = []
    for x in roots:
        if abs(x.imag) < 1e-12 * max(1.0, abs(x)):
            out.append(line(x.real))
        elif x.imag > 0:
            out.append(line(x.real, x.imag))
    return out


def bessel3_roots():
    """The Bessel prototype of the polynomial rows by its poles: unit gain at s = 0."""
    z, p, k = signal.besselap(3, norm="delay")
    b, a = signal.zpk2tf([], p, 1.0)
    b = np.real(b) * np.real(a)[-1]
    return [], root_lines(p), [float(x) for x in b], [float(x) for x in np.real(a)]


def butterworth3_roots():
    """Butterworth, order 3 at 1 GHz, G(s) in rad/s by its poles: unit gain at s = 0."""
    z, p, k = signal.butter(3, WC, analog=True, output="zpk")
    b, a = signal.zpk2tf([], p, 1.0)
    b = np.real(b) * np.real(a)[-1]
    return [], root_lines(p), [float(x) for x in b], [float(x) for x in np.real(a)]


def chebyshev_band_pass_roots():
    """Chebyshev I band pass, 1 dB, 0.9 to 1.1 GHz, G(s) in rad/s by its roots: two zeros at the
    origin, four poles; its level is scipy's own, 0 dB at the ripple peaks."""
    z, p, k = signal.cheby1(2, 1, [0.9 * WC, 1.1 * WC], "bandpass", analog=True, output="zpk")
    b, a = signal.zpk2tf(z, p, k)
    return ([line(0.0)] * len(z), root_lines(p), [float(x) for x in np.trim_zeros(np.real(b), "f")],
            [float(x) for x in np.real(a)])


# name, definition, class, form, (numerator lines, denominator lines, function numerator,
# function denominator)
FACTOR_DESIGNS = [
    ("ProtoElliptic3Biquad", "Proto S", "Low Pass", "Biquad", elliptic3_biquads()),
    ("ProtoElliptic3BiquadHighPass", "Proto S", "High Pass", "Biquad", elliptic3_biquads()),
    ("ActChebyshev4Biquad", "Act S", "Low Pass", "Biquad", chebyshev4_biquads()),
    ("ProtoBessel3Root", "Proto S", "Low Pass", "Root", bessel3_roots()),
    ("ActButterworth3Root", "Act S", "Low Pass", "Root", butterworth3_roots()),
    ("ActChebyshevBandPassRoot", "Act S", "Low Pass", "Root", chebyshev_band_pass_roots()),
]


def design_function(definition, cls, num, den, wc):
    """G(s) in rad/s, as numerator and denominator highest power first."""
    if definition == "Act S":
        return list(num), list(den)
    if cls == "High Pass":
        b, a = signal.lp2hp(num, den, wo=wc)
        # Unit gain at infinity: the ratio of the leading coefficients of equal orders.
        b = np.array(b) / (b[0] / a[0]) if len(b) == len(a) else np.array(b)
    else:
        b, a = signal.lp2lp(num, den, wo=wc)
        b = np.array(b) * (a[-1] / b[-1])
    return [float(x) for x in b], [float(x) for x in a]


def main(argv):
    f = [10 ** (8 + k / 10) for k in range(POINTS)]
    w = np.array([2 * math.pi * x for x in f])
    out = ["// Written by tools/gen_custom_definition_reference.py; do not edit.",
           "// {name, definition, class, numerator lines, denominator lines (highest power first),",
           "//  |G(j 2 pi f)| at f = 10^(8 + k / 10) Hz, k = 0 .. 20,",
           "//  bilinear G(z) at 10 GHz: numerator, denominator (highest power of z first)}",
           "const custom_definition_row custom_definition_rows[] = {"]
    rows = [(name, definition, cls, [fmt(x) for x in num], [fmt(x) for x in den],
             (num, den) if definition != "Gvals" else gvalue_prototype(num, RIPPLE[name]))
            for name, definition, cls, (num, den) in DESIGNS]
    rows += [(name, definition, cls, nl, dl, (b, a))
             for name, definition, cls, _, (nl, dl, b, a) in FACTOR_DESIGNS]
    for name, definition, cls, typed_num, typed_den, (pn, pd) in rows:
        kind = "Proto S" if definition == "Gvals" else definition
        b, a = design_function(kind, cls, pn, pd, WC)
        _, h = signal.freqs(b, a, worN=w)
        if kind == "Proto S":
            wp = 2 * FS * math.tan(WC / (2 * FS))
            bw, aw = design_function(kind, cls, pn, pd, wp)
        else:
            bw, aw = b, a
        bz, az = signal.bilinear(bw, aw, FS)
        bz, az = bz / az[0], az / az[0]
        out.append(f'    {{"{name}", "{definition}", "{cls}",')
        out.append("     {" + ", ".join(f'"{x}"' for x in typed_num) + "},")
        out.append("     {" + ", ".join(f'"{x}"' for x in typed_den) + ("}," if typed_den else '""},'))
        out.append("     {" + ", ".join(fmt(abs(x)) for x in h) + "},")
        out.append("     {" + ", ".join(fmt(x) for x in bz) + "},")
        out.append("     {" + ", ".join(fmt(x) for x in az) + "}},")
    out.append("};")
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

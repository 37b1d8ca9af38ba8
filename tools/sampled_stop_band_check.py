#!/usr/bin/python3
"""The stop band of a sampled elliptic or Chebyshev II design, worked out afresh with scipy.

The continuous design is scipy's own:
  ellip    signal.ellip(order, ripple, rs, edges), rs from the degree equation of the elliptic
           approximation for the stop-band ratio (complete elliptic integrals, scipy.special),
           the pass edges at the ripple level;
  cheby2   signal.cheby2(order, rs, stop edges), rs = 10 log10(1 + T_n(ratio)^2) so that the
           pass edges are the half-power points (the stop edges at ratio times the edge, low
           pass; the edge over ratio, high pass).
The stop edges follow from the ratio as the band transformation gives them: a band pass's stop
band is ratio times its width wide, a band stop's its width over ratio, both geometric about
the centre sqrt(f1 f2).

Sampled forms, each from its definition:
  bilinear  scipy's own digital design (fs given: the edges prewarped, both for a band);
  impulse, step, matched: tools/sampled_transform_departure.py's forms (residues, zoh, exp(sT)).

Printed: rs, the typed stop edges, and the least attenuation of the sampled form (from its
largest gain on the design's pass band) over the typed stop band up to half the rate and down to
DC, with the frequency where it is least.

  tools/sampled_stop_band_check.py ellip|cheby2 low|high|band|stop ORDER RIPPLE RATIO EDGE_HZ... RATE_HZ FORM
"""
import os
import sys

import numpy as np
from scipy import optimize, signal, special

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sampled_transform_departure as forms  # noqa: E402


def elliptic_rs(order, ripple, ratio):
    """The stop attenuation an elliptic of this order and ripple reaches at the ratio."""
    k = 1.0 / ratio
    kk, kpk = special.ellipk(k * k), special.ellipk(1 - k * k)

    def gap(log_m1):
        m1 = 10.0 ** log_m1
        return kk * special.ellipk(1 - m1) / (kpk * special.ellipk(m1)) - order

    m1 = 10.0 ** optimize.brentq(gap, -300, -1e-12)
    eps_p = np.sqrt(10 ** (ripple / 10) - 1)
    return 10 * np.log10(1 + (eps_p / np.sqrt(m1)) ** 2)


def cheby2_rs(order, ratio):
    return 10 * np.log10(1 + np.cosh(order * np.arccosh(ratio)) ** 2)


def stop_edges(kind, ratio, edges):
    if kind == "low":
        return [ratio * edges[0]]
    if kind == "high":
        return [edges[0] / ratio]
    f0sq = edges[0] * edges[1]
    width = (edges[1] - edges[0]) * (ratio if kind == "band" else 1 / ratio)
    low = (-width + np.sqrt(width * width + 4 * f0sq)) / 2
    return [low, low + width]


def band_masks(kind, f, edges, stops):
    """The pass band's and the stop band's samples of the frequencies f, by the band kind."""
    if kind == "low":
        return f <= edges[0], f >= stops[0]
    if kind == "high":
        return f >= edges[0], f <= stops[0]
    if kind == "band":
        return (f >= edges[0]) & (f <= edges[1]), (f <= stops[0]) | (f >= stops[1])
    return (f <= edges[0]) | (f >= edges[1]), (f >= stops[0]) & (f <= stops[1])


def design(name, kind, order, ripple, ratio, edges, fs=None, analog=False):
    btype = {"low": "lowpass", "high": "highpass", "band": "bandpass", "stop": "bandstop"}[kind]
    stops = stop_edges(kind, ratio, edges)
    scale = 2 * np.pi if analog else 1.0
    if name == "ellip":
        rs = elliptic_rs(order, ripple, ratio)
        wn = [scale * e for e in edges] if len(edges) > 1 else scale * edges[0]
        return rs, stops, signal.ellip(order, ripple, rs, wn, btype, analog=analog, fs=fs)
    rs = cheby2_rs(order, ratio)
    wn = [scale * s for s in stops] if len(stops) > 1 else scale * stops[0]
    return rs, stops, signal.cheby2(order, rs, wn, btype, analog=analog, fs=fs)


def main(argv):
    if len(argv) < 8:
        print(__doc__)
        return 2
    name, kind, order, ripple, ratio = argv[1], argv[2], int(argv[3]), float(argv[4]), float(argv[5])
    edges = [float(x) for x in argv[6:-2]]
    rate, form = float(argv[-2]), argv[-1]
    if form == "bilinear":
        rs, stops, (b, a) = design(name, kind, order, ripple, ratio, edges, fs=rate)
        T = 1.0 / rate
        num, den = b, a
    else:
        # In units of the first edge, as the departure tool works (the state space of a band
        # pass in rad/s keeps no digits).
        unit = edges[0]
        rs, stops, (b, a) = design(name, kind, order, ripple, ratio, [e / unit for e in edges], analog=True)
        stops = [s * unit for s in stops]
        T = unit / rate
        kind_for_level = "low" if kind == "low" else "band"
        unit_edges = [e / unit for e in edges]
        if form == "impulse":
            num, den = forms.impulse_invariant(b, a, T)
        elif form == "step":
            num, den = forms.step_invariant(b, a, T)
        else:
            num, den = forms.matched_z(b, a, T, kind_for_level, unit_edges)
        rate_unit = 1.0 / T
        f = np.concatenate([[0.0], np.geomspace(rate_unit / 2 * 1e-4, rate_unit / 2, 200001)])
        h = np.abs(forms.response_z(num, den, 2 * np.pi * f, T))
        f = f * unit
    if form == "bilinear":
        f = np.concatenate([[0.0], np.geomspace(rate / 2 * 1e-4, rate / 2, 200001)])
        h = np.abs(signal.freqz(num, den, worN=f, fs=rate)[1])
    pass_band, stop_band = band_masks(kind, f, edges, stops)
    peak = h[pass_band].max()
    att = 20 * np.log10(peak / np.maximum(h, 1e-300))
    i = np.argmin(np.where(stop_band, att, np.inf))
    print("rs %.4f dB  stop edges %s Hz" % (rs, " ".join("%.3f" % s for s in stops)))
    print("%s: least stop-band attenuation %.4f dB at %.2f Hz" % (form, att[i], f[i]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Attenuation of the classical analog band passes about a centre w0 with width B, from scipy
alone (scipy.signal.butter / cheby1 with analog=True and btype='bandpass', evaluated by
scipy.signal.freqs), with no part of the program:

  band edges   w1, w2 with w1 w2 = w0^2 and w2 - w1 = B (the arithmetic of the low-pass to
               band-pass transformation s -> (s^2 + w0^2) / (B s));
  attenuation  -20 log10 |H(j w)| relative to the design's own maximum of |H| (1 for both kinds:
               scipy normalises the Butterworth to 1 at the centre and the Chebyshev I peaks at
               1 inside the band).

Prints one line per design and frequency: kind, order, ripple (dB), fraction B / w0, w / w0 and
the attenuation in dB (12 significant digits), for the test table of
tests/synth/coupled_resonator_check_test.cpp (the closed forms written there are held to these).

  band_pass_attenuation_reference.py
"""
import math

import numpy as np
from scipy import signal

DESIGNS = [
    # kind, order, ripple dB, band width over centre
    ("butterworth", 5, 0.0, 0.02),
    ("chebyshev", 4, 0.1, 0.05),
]
# Frequencies over the centre: inside the band, at both edges and beside them.
POINTS = {
    0.02: [1.0, 0.995, 1.005, 0.99005, 1.01005, 0.98, 1.02],
    0.05: [1.0, 0.99, 1.01, 0.975, 1.025, 0.9753124, 1.0253124, 0.95, 1.05],
}


def edges(w0, fraction):
    b = fraction * w0
    w2 = (b + math.sqrt(b * b + 4 * w0 * w0)) / 2
    return w0 * w0 / w2, w2


def main():
    w0 = 2 * math.pi * 1e9
    for kind, n, ripple, fraction in DESIGNS:
        w1, w2 = edges(w0, fraction)
        if kind == "butterworth":
            b, a = signal.butter(n, [w1, w2], btype="bandpass", analog=True)
        else:
            b, a = signal.cheby1(n, ripple, [w1, w2], btype="bandpass", analog=True)
        ratios = POINTS[fraction] + [w1 / w0, w2 / w0]
        _, h = signal.freqs(b, a, worN=np.array([r * w0 for r in ratios]))
        for r, v in zip(ratios, h):
            print(f"{kind} {n} {ripple} {fraction} {r:.12g} {-20 * math.log10(abs(v)):.12g}")


if __name__ == "__main__":
    main()

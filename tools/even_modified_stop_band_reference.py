#!/usr/bin/python3
"""Stop band of the even-order modified elliptic and Chebyshev II low passes and of their band
passes, from scipy alone (scipy.signal.ellipap / cheb2ap, scipy.special.ellipk, brentq), with no
part of the program.

The even-order modification (reflection zeros to the origin, the highest transmission zero to
infinity, the pass-band edge kept at 1) is the Moebius map of x = w^2

    y = alpha (x - a^2) / (1 - x / b^2),   alpha = (1 - 1/b^2) / (1 - a^2),

with a the lowest reflection zero and b the highest transmission zero of the classical design
(a = 0 for the Chebyshev II, whose reflection zeros are all at the origin already). |H| of the
modified design at w is |H| of the classical one at sqrt(x(w^2)), x the inverse map, so the
levels of the pass and stop band are kept and only the frequencies move. The classical design
is chosen so that its stop edge ws0 maps onto the asked ratio (elliptic: ws0 by the degree
equation K(k)/K'(k) = n K(k1)/K'(k1), k = 1/ws0, k1 = eps / sqrt(10^(As/10) - 1); Chebyshev II:
cheb2ap's stop edge is 1, scaled to ws0), or, given an attenuation, the ratio the modified
design's stop band begins at.

For a band pass of centre w0 and width B (s -> (s^2 + w0^2) / (B s)) the stop band beyond the
ratio R on both sides is the low-pass stop band beyond R; the sweep below checks that too, on
the band pass's own frequencies both sides of the band, and prints the least attenuation it
finds there next to the closed level.

  even_modified_stop_band_reference.py
"""
import math

import numpy as np
from scipy import signal
from scipy.optimize import brentq
from scipy.special import ellipk

RIPPLE_DB = 0.5
# The band of the tests: edges 0.4 and 1 rad/s.
LOWER, UPPER = 0.4, 1.0


def elliptic_attenuation(n, ripple, ws):
    k = 1.0 / ws
    eps2 = 10 ** (ripple / 10) - 1
    f = lambda k1: ellipk(k * k) * ellipk(1 - k1 * k1) - n * ellipk(1 - k * k) * ellipk(k1 * k1)
    k1 = brentq(f, 1e-150, 1 - 1e-15)
    return 10 * math.log10(1 + eps2 / (k1 * k1))


def classical(kind, n, ws0, attenuation=None):
    """zeros, poles, gain of the classical low pass with pass edge 1 and stop edge ws0 (for the
    Chebyshev II the edge where it reaches `attenuation`)."""
    if kind == "elliptic":
        return signal.ellipap(n, RIPPLE_DB, elliptic_attenuation(n, RIPPLE_DB, ws0))
    z, p, g = signal.cheb2ap(n, attenuation)
    # cheb2ap puts its stop edge at 1; the pass edge (3.0103 dB) is where it is scaled to 1.
    return z * ws0, p * ws0, g * ws0 ** (len(p) - len(z))


def magnitude(zpk, w):
    z, p, g = zpk
    return abs(signal.freqs_zpk(z, p, g, np.atleast_1d(w))[1])


def modified(kind, zpk, ws0):
    """The map x -> y of the modification and its inverse. The elliptic's reflection zeros are
    the images ws0 / wz of its transmission zeros wz (K(ws0 / w) = L / K(w)): the lowest is
    ws0 over the highest transmission zero."""
    b = float(np.max(np.abs(zpk[0].imag)))
    a = ws0 / b if kind == "elliptic" else 0.0
    alpha = (1 - 1 / b ** 2) / (1 - a * a)
    forward = lambda x: alpha * (x - a * a) / (1 - x / b ** 2)
    inverse = lambda y: (y / alpha + a * a) / (1 + y / (alpha * b ** 2))
    return forward, inverse


def pass_edge_for_chebyshev(n, attenuation):
    """The classical Chebyshev II edge ws0 for which the pass band edge is 3.0103 dB."""
    return 1.0 / math.cosh(math.acosh(math.sqrt(10 ** (attenuation / 10) - 1)) / n)


def design(kind, n, ratio=None, attenuation=None):
    """(ratio, stop level, |H| as a function of w) of the modified design: given its ratio, the
    level it reaches beyond it; given an attenuation, the ratio its stop band begins at."""
    def elliptic_edge(ws0):
        zpk = classical(kind, n, ws0)
        return math.sqrt(modified(kind, zpk, ws0)[0](ws0 * ws0)), zpk

    def chebyshev_edge(a):
        # The classical stop edge sits at the ratio of the pass edge at 3.0103 dB.
        ws0 = 1.0 / pass_edge_for_chebyshev(n, a)
        zpk = classical(kind, n, ws0, a)
        return math.sqrt(modified(kind, zpk, ws0)[0](ws0 * ws0)), zpk, ws0

    if kind == "elliptic":
        if ratio is not None:
            ws0 = brentq(lambda w: elliptic_edge(w)[0] - ratio, 1.0001, ratio)
        else:
            ws0 = brentq(lambda w: elliptic_attenuation(n, RIPPLE_DB, w) - attenuation, 1.00001, 100)
        r, zpk = elliptic_edge(ws0)
        level = elliptic_attenuation(n, RIPPLE_DB, ws0)
    else:
        if attenuation is None:
            attenuation = brentq(lambda a: chebyshev_edge(a)[0] - ratio, 3.1, 200)
        r, zpk, ws0 = chebyshev_edge(attenuation)
        level = attenuation
    _, inv = modified(kind, zpk, ws0)
    response = lambda w: magnitude(zpk, np.sqrt(inv(np.asarray(w) ** 2)))
    return r, level, response


def band_pass_least(response, ratio):
    w0, B = math.sqrt(LOWER * UPPER), UPPER - LOWER
    lo = (math.sqrt((ratio * B) ** 2 + 4 * w0 * w0) - ratio * B) / 2
    hi = lo + ratio * B
    least = math.inf
    for w in (np.geomspace(lo / 100, lo, 200001), np.geomspace(hi, hi * 100, 200001)):
        x = np.abs((w * w - w0 * w0) / (w * B))
        least = min(least, float(np.min(-20 * np.log10(response(x)))))
    return lo, hi, least


def main():
    rows = [("elliptic", 4, 1.2, None), ("elliptic", 6, 1.2, None), ("elliptic", 4, None, 40.0),
            ("chebyshev2", 4, 1.2, None), ("chebyshev2", 4, None, 45.0)]
    for kind, n, ratio, attenuation in rows:
        r, level, response = design(kind, n, ratio, attenuation)
        lo, hi, least = band_pass_least(response, r)
        pass_db = -20 * math.log10(response([1.0])[0])
        print(f"{kind} {n}: ratio {r:.9f}, stop level {level:.6f} dB, band pass edges {lo:.6f} {hi:.6f} rad/s, "
              f"least beyond them {least:.6f} dB, pass edge {pass_db:.6f} dB")


if __name__ == "__main__":
    main()

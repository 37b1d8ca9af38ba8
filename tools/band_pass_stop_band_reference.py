#!/usr/bin/python3
"""Pass band and stop band of a band-pass G(s) = P(s) / E(s) given by its coefficients, worked
out afresh with mpmath (40 digits) and scipy's bounded scalar search, with no part of the
program:

  pass band    the band edges w1 < w2 (rad/s): the peak of |G| over [w1, w2] and its least
               value there (the ripple, dB below the peak); the peak also over the whole axis
               (a G that rises above its pass band peak elsewhere is no design);
  stop band    the stop edges of the ratio r (the stop band r times as wide as the pass band
               about the same geometric centre): ws1 = (sqrt(Bs^2 + 4 w0^2) - Bs) / 2,
               ws2 = ws1 + Bs with Bs = r (w2 - w1) and w0^2 = w1 w2; the least attenuation
               (dB below the pass-band peak) for w <= ws1 and for w >= ws2, each found on a log
               grid of 20000 points over three decades and the worst sample refined by a
               bounded search between its neighbours.

  entered      with --entered A (an attenuation entered instead of a ratio), each side's stop
               band begins where the attenuation first reaches A, walking out from the band edge
               (on the same grids), and its least attenuation is taken from there.

Printed: the peak, the ripple, the highest |G| off the pass band relative to the peak, and for
each side of the stop band the least attenuation and where it lies (rad/s).

  band_pass_stop_band_reference.py --p P --e E --w1 W1 --w2 W2 (--ratio R | --entered A)

P and E as comma-separated coefficients, constant term first.
"""
import argparse
import math
import sys

import mpmath as mp
from scipy.optimize import minimize_scalar

mp.mp.dps = 40


def magnitude(p, e, w):
    s = mp.mpc(0, w)
    return abs(mp.polyval(list(reversed(p)), s) / mp.polyval(list(reversed(e)), s))


def refined_extreme(f, grid, want_max):
    """The largest (or smallest) of f over the grid, refined between the neighbours of the best
    sample."""
    values = [f(w) for w in grid]
    k = max(range(len(grid)), key=lambda i: values[i] if want_max else -values[i])
    lo, hi = grid[max(k - 1, 0)], grid[min(k + 1, len(grid) - 1)]
    best_w, best = grid[k], values[k]
    if hi > lo:
        sign = -1 if want_max else 1
        r = minimize_scalar(lambda w: sign * float(f(w)), bounds=(float(lo), float(hi)), method="bounded",
                            options={"xatol": 1e-14 * float(hi)})
        v = f(r.x)
        if (v > best) if want_max else (v < best):
            best_w, best = r.x, v
    return best_w, best


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p", required=True)
    ap.add_argument("--e", required=True)
    ap.add_argument("--w1", required=True, type=float)
    ap.add_argument("--w2", required=True, type=float)
    ap.add_argument("--ratio", type=float)
    ap.add_argument("--entered", type=float)
    a = ap.parse_args(argv[1:])
    p = [mp.mpf(x) for x in a.p.split(",")]
    e = [mp.mpf(x) for x in a.e.split(",")]
    g = lambda w: magnitude(p, e, w)
    w1, w2 = a.w1, a.w2
    n = 20000
    band = [w1 + (w2 - w1) * k / n for k in range(n + 1)]
    # the pass band: peak and ripple
    at_peak, peak = refined_extreme(g, band, True)
    local_peaks = [band[k] for k in range(1, n) if g(band[k]) >= g(band[k - 1]) and g(band[k]) >= g(band[k + 1])]
    for w in local_peaks:
        r = minimize_scalar(lambda x: -float(g(x)), bounds=(w - (w2 - w1) / n, w + (w2 - w1) / n), method="bounded",
                            options={"xatol": 1e-15})
        if g(r.x) > peak:
            at_peak, peak = r.x, g(r.x)
    _, least = refined_extreme(g, band, False)
    print("pass band %.10g .. %.10g rad/s: peak |G| %.15g at %.10g, ripple %.6f dB" %
          (w1, w2, peak, at_peak, -20 * math.log10(least / peak)))
    # off the pass band
    wide = [w1 * 10 ** (-3 + 6 * k / n) for k in range(n + 1)]
    outside = [w for w in wide if w < w1 or w > w2]
    _, top = refined_extreme(g, outside, True)
    print("highest |G| off the pass band: %.6f dB relative to the peak" % (20 * math.log10(top / peak)))
    if a.entered is not None:
        worst = None
        for name, edge, end in (("below", w1, w1 / 1000), ("above", w2, w2 * 1000)):
            grid = [edge * (end / edge) ** (k / n) for k in range(1, n + 1)]
            start = next((k for k, w in enumerate(grid) if -20 * math.log10(g(w) / peak) >= a.entered), None)
            if start is None:
                print("stop band %s the band: the attenuation never reaches %.6g dB" % (name, a.entered))
                continue
            part = sorted(grid[start:])
            w, m = refined_extreme(g, part, True)
            db = -20 * math.log10(m / peak)
            worst = db if worst is None else min(worst, db)
            print("stop band %s the band (from %.8g rad/s, where %.6g dB is first reached): least attenuation "
                  "%.6f dB at %.8g rad/s" % (name, grid[start], a.entered, db, w))
        print("least stop-band attenuation %.6f dB" % worst)
        return 0
    # the stop band of the ratio
    w0 = math.sqrt(w1 * w2)
    bs = a.ratio * (w2 - w1)
    ws1 = (math.sqrt(bs * bs + 4 * w0 * w0) - bs) / 2
    ws2 = ws1 + bs
    below = [ws1 * 10 ** (-3 * k / n) for k in range(n + 1)]
    above = [ws2 * 10 ** (3 * k / n) for k in range(n + 1)]
    worst = None
    for name, grid in (("below", below), ("above", above)):
        lo, hi = min(grid), max(grid)
        w, m = refined_extreme(g, sorted(grid), True)
        w = min(max(w, lo), hi)
        db = -20 * math.log10(m / peak)
        worst = db if worst is None else min(worst, db)
        print("stop band %s the band (edge %.10g rad/s): least attenuation %.6f dB at %.8g rad/s" %
              (name, ws1 if name == "below" else ws2, db, w))
    print("least stop-band attenuation %.6f dB" % worst)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""The optimisation goals of an export held against the design's own response, with no part of the
program: G(s) = P(s) / E(s) is evaluated by scipy.signal.freqs and every goal line is compared with
it over the goal's whole range.

  |S21| = |G(jw)| / peak, the peak being the top of |G| over --band W1 W2 (rad/s), refined by a
          bounded search around the best of 20001 samples; |S11| = sqrt(1 - |S21|^2) (lossless).
  --goal=PORT,KIND,X1,X2,Y1,Y2 (once per goal): measurement S(port,1), kind 1 (the response stays below the
          line) or 2 (above it), the range x1 .. x2 in Hz, the levels y1 .. y2 in dB along it
          (straight in frequency).
  margin  how far the response passes the line the wrong way at worst (dB, positive: the goal is
          missed; negative: the goal is met with that much to spare everywhere), found on a grid of
          20001 linear and 20001 logarithmic points over the range, its ends included, the sixteen
          highest local worsts refined by a bounded search between their neighbours.

Two-sided band passes: --legs W1 W2 R_LP R_HP prints the stop-band edges of the two legs worked out
afresh: the stop band R times as wide as the pass band about the same geometric centre,
w = (sqrt(B^2 + 4 W1 W2) +- B) / 2 with B = R (W2 - W1), + for the low-pass leg (above the band),
- for the high-pass leg (below it).

  goal_response_check.py --p P --e E --band W1 W2 --goal=... [--goal=...] [--legs W1 W2 R_LP R_HP]

The channels of a multiplexer, each designed here by scipy.signal.butter (analog, order N, its
edges at 3.0103 dB): --channel=PORT,KIND,N,W1[,W2] (KIND lowpass, highpass, bandpass or bandstop,
edges in rad/s) gives the response a goal on S(PORT,1) is held against, with no --p, --e, --band
(|S11| of the common port is not checked: a goal on port 1 is refused).

  goal_response_check.py --channel=... [--channel=...] --goal=... [--goal=...]

P and E as comma-separated coefficients, constant term first. Printed, one a line:
  legs above <w> below <w>                         (rad/s; with --legs)
  goal <i> margin <dB> at <Hz> ends <dB at x1> <dB at x2>
"""
import argparse
import math
import sys

import numpy as np
from scipy.optimize import minimize_scalar
from scipy.signal import butter, freqs

SAMPLES = 20001


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--p")
    ap.add_argument("--e")
    ap.add_argument("--band", nargs=2, type=float)
    ap.add_argument("--channel", action="append", default=[])
    ap.add_argument("--goal", action="append", default=[])
    ap.add_argument("--legs", nargs=4)
    a = ap.parse_args(argv[1:])
    channels = {}
    for c in a.channel:
        f = c.split(",")
        edges = [float(x) for x in f[3:]]
        channels[int(f[0])] = butter(int(f[2]), edges if len(edges) > 1 else edges[0], btype=f[1], analog=True)

    peak = 1.0
    if not channels:
        b = [float(x) for x in reversed(a.p.split(","))]
        d = [float(x) for x in reversed(a.e.split(","))]

    def mag(w, port=2):
        w = np.atleast_1d(np.asarray(w, dtype=float))
        bb, dd = channels[port] if channels else (b, d)
        return np.abs(freqs(bb, dd, worN=w)[1])

    if not channels:
        w1, w2 = a.band
        grid = np.linspace(w1, w2, SAMPLES)
        k = int(np.argmax(mag(grid)))
        lo, hi = grid[max(k - 1, 0)], grid[min(k + 1, SAMPLES - 1)]
        r = minimize_scalar(lambda x: -mag(x)[0], bounds=(lo, hi), method="bounded", options={"xatol": 1e-14 * hi})
        peak = max(float(mag(grid[k])[0]), float(mag(r.x)[0]))

    if a.legs:
        lw1, lw2, r_lp, r_hp = (float(x) for x in a.legs)
        edge = lambda ratio, sign: (math.sqrt((ratio * (lw2 - lw1)) ** 2 + 4 * lw1 * lw2) + sign * ratio * (lw2 - lw1)) / 2
        print("legs above %.17g below %.17g" % (edge(r_lp, 1), edge(r_hp, -1)))

    def response(port, f):
        if channels and port not in channels:
            raise SystemExit("no channel at port %d" % port)
        s21 = np.minimum(mag(2 * math.pi * np.asarray(f, dtype=float), port if channels else 2) / peak, 1.0)
        with np.errstate(divide="ignore"):
            if port == 1 and not channels:
                return 10 * np.log10(np.maximum(1 - s21 ** 2, 1e-300))
            return 20 * np.log10(np.maximum(s21, 1e-300))

    for i, row in enumerate(g.split(",") for g in a.goal):
        port, kind = int(row[0]), int(row[1])
        x1, x2, y1, y2 = (float(v) for v in row[2:6])
        line = lambda f: y1 + (y2 - y1) * (f - x1) / (x2 - x1) if x2 != x1 else y1
        sign = 1.0 if kind == 1 else -1.0
        wrong = lambda f: sign * (response(port, f) - line(np.asarray(f, dtype=float)))
        pts = np.linspace(x1, x2, SAMPLES)
        if x1 > 0:
            pts = np.union1d(pts, np.geomspace(x1, x2, SAMPLES))
        vals = wrong(pts)
        best_f, best = pts[int(np.argmax(vals))], float(np.max(vals))
        # The local worsts that rise above their left neighbour (a flat run counts once), the
        # sixteen highest refined.
        tops = 1 + np.flatnonzero((vals[1:-1] > vals[:-2]) & (vals[1:-1] >= vals[2:]))
        # Highest first; equal worsts in the order of their points.
        for j in tops[np.argsort(-vals[tops], kind="stable")][:16]:
            rr = minimize_scalar(lambda x: -float(wrong(x)[0]), bounds=(pts[j - 1], pts[j + 1]),
                                 method="bounded", options={"xatol": 1e-14 * pts[j + 1]})
            v = float(wrong(rr.x)[0])
            if v > best:
                best, best_f = v, rr.x
        ends = response(port, [x1, x2])
        print("goal %d margin %.12g at %.17g ends %.12g %.12g" % (i, best, best_f, ends[0], ends[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

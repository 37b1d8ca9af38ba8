#!/usr/bin/python3
"""ngspice on a distributed band pass's or band stop's netlist as written against scipy's
analog response of the design (Butterworth or Chebyshev I, lp2bp / lp2bs about the geometric
centre of the pass-band edges F1 < F2): prints the pass band's largest excess loss and the stop
band's largest shortfall.

  tools/line_band_response_check.py NETLIST KIND TYPE ORDER F1_HZ F2_HZ RIPPLE_DB [FROM_HZ TO_HZ]...

KIND is "bandpass" or "bandstop", TYPE "butter" or "cheby1". The source is 1 V behind Rg into
the load resistor Rl (equal terminations: the available power gives |H| = 2 |V(load)|). The pass
band is F1 .. F2 for a band pass, 0.05 F1 .. F1 and F2 .. F2 + (F2 - F1) for a band stop; the
stop band is where the design's loss is 3 dB or more beyond its edge loss, up to 40 dB (a band
pass: within F1 - (F2 - F1) .. F2 + (F2 - F1)); where reaches FROM .. TO are given, each reach is
a stop band held to the design's least over it instead (the grid is taken over them too). Prints

  edge E dB at F Hz (netlist N dB, design M dB)
  shape D dB at F Hz (netlist N dB, design M dB)
  stop S dB at F Hz (netlist N dB, design M dB)

E: the pass band's largest loss above the design's edge loss; D: its largest loss above the
design's loss there; S: the stop band's largest shortfall, the design's loss (capped at 40 dB)
less the netlist's (negative: the netlist holds more everywhere), or with reaches the largest of
the design's least less the netlist's least over a reach (each reach printed before it).
"""
import math
import os
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from line_low_pass_shape_check import netlist_response  # noqa: E402


def main():
    path, kind, typ, order = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    f1, f2 = float(sys.argv[5]), float(sys.argv[6])
    ripple = float(sys.argv[7])
    ends = [float(x) for x in sys.argv[8:]]
    reaches = list(zip(ends[0::2], ends[1::2]))
    with open(path) as f:
        node = next(line.split()[1] for line in f if line.upper().startswith("RL "))
    if typ == "butter":
        z, p, k = signal.buttap(order)
        edge = 10 * math.log10(2.0)
    else:
        z, p, k = signal.cheb1ap(order, ripple)
        edge = ripple
    b, a = signal.zpk2tf(z, p, k)
    w0, bw = 2 * math.pi * math.sqrt(f1 * f2), 2 * math.pi * (f2 - f1)
    b, a = (signal.lp2bp if kind == "bandpass" else signal.lp2bs)(b, a, w0, bw)
    band = f2 - f1
    if kind == "bandpass":
        lo, hi = max(f1 - band, 0.05 * f1), f2 + band
    else:
        lo, hi = 0.05 * f1, f2 + band
    for a_, b_ in reaches:
        lo, hi = min(lo, a_), max(hi, b_)
    rows = netlist_response(path, node, list(np.linspace(lo, hi, 4001)))
    if len(rows) != 4001:
        raise SystemExit(f"ngspice gave {len(rows)} points of 4001")
    f = np.array([r[0] for r in rows])
    got = np.array([-20 * math.log10(2 * abs(r[1])) for r in rows])
    _, h = signal.freqs(b, a, 2 * np.pi * f)
    # A band stop's transmission zero on a point of the grid is an infinite loss there, as it is.
    with np.errstate(divide="ignore"):
        design = -20 * np.log10(np.abs(h) / np.max(np.abs(h)))
    inside = (f >= f1) & (f <= f2)
    pass_mask = inside if kind == "bandpass" else (((f >= 0.05 * f1) & (f < f1)) | ((f > f2) & (f <= f2 + band)))
    stop_mask = (design >= edge + 3.0) & (~inside if kind == "bandpass" else inside)
    if kind == "bandpass":
        stop_mask &= (f >= f1 - band) & (f <= f2 + band)
    for name, excess in (("edge", got - edge), ("shape", got - design)):
        excess = np.where(pass_mask, excess, -np.inf)
        i = int(np.argmax(excess))
        print(f"{name} {excess[i]:.4f} dB at {f[i]:.6g} Hz (netlist {got[i]:.4f} dB, design {design[i]:.4f} dB)")
    if not reaches:
        short = np.where(stop_mask, np.minimum(design, 40.0) - got, -np.inf)
        j = int(np.argmax(short))
        print(f"stop {short[j]:.4f} dB at {f[j]:.6g} Hz (netlist {got[j]:.4f} dB, design {design[j]:.4f} dB)")
        return
    # Over each reach, the netlist's least against the design's least there (the attenuation a
    # stop band holds is its least).
    worst = None
    for a_, b_ in reaches:
        m = (f >= a_) & (f <= b_)
        i, j = int(np.argmin(np.where(m, got, np.inf))), int(np.argmin(np.where(m, design, np.inf)))
        print(f"reach {a_:.6g} .. {b_:.6g} Hz: netlist least {got[i]:.4f} dB at {f[i]:.6g} Hz, "
              f"design least {design[j]:.4f} dB at {f[j]:.6g} Hz")
        if worst is None or design[j] - got[i] > worst[0]:
            worst = (design[j] - got[i], f[i], got[i], design[j])
    print(f"stop {worst[0]:.4f} dB at {worst[1]:.6g} Hz (netlist {worst[2]:.4f} dB, design {worst[3]:.4f} dB)")


if __name__ == "__main__":
    main()

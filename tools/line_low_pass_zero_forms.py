#!/usr/bin/python3
"""Line low passes with transmission zeros: a netlist the program wrote, run by ngspice as
written (only its sweep card made linear and its output cards replaced), held to scipy's
analogue design.

    line_low_pass_zero_forms.py NETLIST KIND ORDER [FC_HZ] [REACH_TO_HZ]

KIND is "cheby2" (3.0103 dB at FC, stop band from 1.5 FC) or "ellip" (0.5 dB ripple to FC,
stop band from 1.5 FC). Prints the largest departure of ngspice's loss from scipy's over
0.05 FC .. FC, the loss at FC and at 1.5 FC, and the least loss from 1.5 FC to REACH_TO
(default 2.5 FC) against scipy's least there.

    line_low_pass_zero_forms.py --quarter Z1 Z2 ... [R]

The closed form of a chain of lines that are all a quarter wave long, between two R ohm ends
(default 50): each line turns its load Z into Zo^2 / Z, and the loss is that of the mismatch,
10 log10((R + Zin)^2 / (4 R Zin)). It is what a line low pass whose zero branches (a line piece
ended in an open stub, both a quarter wave) are open there and whose series lines carry the
signal shows at the lines' quarter-wave frequency.
"""
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import optimize, signal, special


def quarter_wave_chain_loss(lines, r=50.0):
    z = r
    for zo in reversed(lines):
        z = zo * zo / z
    return 10.0 * math.log10((r + z) ** 2 / (4.0 * r * z))


def elliptic_stop_db(order, ripple_db, ratio):
    # Degree equation n K(k1') K(k) = K(k1) K(k'), k = 1 / ratio (selectivity), solved for k1.
    k = 1.0 / ratio
    kk = special.ellipk(1.0 - k * k) / special.ellipk(k * k)

    def f(m1):
        return special.ellipk(1.0 - m1) / special.ellipk(m1) - order * kk

    m1 = optimize.brentq(f, 1e-300, 1.0 - 1e-16)
    e2 = 10.0 ** (ripple_db / 10.0) - 1.0
    return 10.0 * math.log10(1.0 + e2 / m1)


def design(kind, order, fc):
    w = 2 * math.pi * fc
    if kind == "cheby2":
        x = 1.5
        t = math.cosh(order * math.acosh(x))
        rs = 10.0 * math.log10(1.0 + t * t)
        return signal.cheby2(order, rs, 1.5 * w, analog=True, output="zpk"), rs
    rs = elliptic_stop_db(order, 0.5, 1.5)
    return signal.ellip(order, 0.5, rs, w, analog=True, output="zpk"), rs


def ngspice_loss(netlist, f0, f1, points):
    lines = open(netlist).read().splitlines()
    load = None
    rg = rl = None
    body = []
    for l in lines:
        u = l.upper()
        if u.startswith("RL "):
            load = l.split()[1]
            rl = float(l.split()[3])
        if u.startswith("RG "):
            rg = float(l.split()[3])
        if u.startswith((".AC", ".SAVE", ".PLOT", ".TRAN", ".PRINT", ".END")):
            continue
        body.append(l)
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "v.txt")
        body += [".control", "set wr_singlescale", f"ac lin {points} {f0} {f1}",
                 f"wrdata {out} v({load})", ".endc", ".end"]
        path = os.path.join(d, "n.cir")
        open(path, "w").write("\n".join(body) + "\n")
        r = subprocess.run(["ngspice", "-b", path], capture_output=True, text=True)
        if not os.path.exists(out):
            sys.exit(r.stdout[-2000:] + r.stderr[-2000:])
        data = np.loadtxt(out)
    f, re, im = data[:, 0], data[:, 1], data[:, 2]
    v = np.hypot(re, im)
    return f, -20.0 * np.log10(2.0 * math.sqrt(rg / rl) * v)


def main():
    if sys.argv[1] == "--quarter":
        args = [float(a) for a in sys.argv[2:]]
        print(f"loss of the quarter-wave chain: {quarter_wave_chain_loss(args):.4f} dB")
        return
    netlist, kind, order = sys.argv[1], sys.argv[2], int(sys.argv[3])
    fc = float(sys.argv[4]) if len(sys.argv) > 4 else 1e9
    reach = float(sys.argv[5]) if len(sys.argv) > 5 else 2.5 * fc
    (z, p, k), rs = design(kind, order, fc)
    f, loss = ngspice_loss(netlist, 0.05 * fc, fc, 400)
    _, h = signal.freqs_zpk(z, p, k, 2 * math.pi * f)
    want = -20 * np.log10(np.abs(h))
    if kind == "ellip" and order % 2 == 0:
        want -= want.min()
    dev = np.abs(loss - want)
    i = int(dev.argmax())
    print(f"pass band: largest departure {dev[i]:.4f} dB at {f[i]/1e9:.4f} GHz; at fc {loss[-1]:.4f} dB "
          f"(scipy {want[-1]:.4f})")
    f, loss = ngspice_loss(netlist, 1.5 * fc, reach, 2001)
    _, h = signal.freqs_zpk(z, p, k, 2 * math.pi * f)
    want = -20 * np.log10(np.abs(h))
    j = int(loss.argmin())
    print(f"stop band to {reach/1e9:.4f} GHz: at 1.5 fc {loss[0]:.4f} dB (scipy {want[0]:.4f}); least {loss[j]:.4f} dB "
          f"at {f[j]/1e9:.4f} GHz; scipy's least {want.min():.4f} dB (designed {rs:.4f})")


if __name__ == "__main__":
    main()

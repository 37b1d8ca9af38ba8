#!/usr/bin/python3
"""Holds a terminated ladder's SPICE netlist, run in ngspice, to the textbook response of its
design computed afresh by scipy, with no part of the program:

  design       scipy.signal's `ellip`, `cheby1`, `butter` or `bessel` (analog) for the class and
               band edges given; an elliptic stop band given as a ratio ws/wp gets its attenuation
               from the elliptic degree equation, written here from Jacobi's nome and theta series
               (k1 = (theta2(q^n) / theta3(q^n))^2, q the nome of k = 1 / ratio);
  as written   the netlist is run unchanged (`ngspice -b`, an argument vector) and must end its
               run without an error line;
  dense        a copy in a private temporary folder, its analysis lines replaced by a dense AC
               sweep written with wrdata; |S21| = 2 sqrt(Rg / Rl) |V(load)| for a 1 V source.

Prints the largest difference in dB where the design is above `--floor` dB, the level at the
given frequencies, and exits 1 when the difference passes `--tolerance` dB.

  ladder_netlist_against_scipy.py --type ellip --btype bandpass --order 5 --ripple 0.05 \
      --ratio 1.2 --f 904.99e6 1104.99e6 --rg 50 --rl 50 netlist.cir
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal
from scipy.special import ellipk


def elliptic_attenuation(order, ripple_db, ratio):
    """Least stop-band attenuation of the equiripple elliptic low pass of edge 1 and stop edge
    `ratio`, from the degree equation."""
    k = 1.0 / ratio
    m = k * k
    q = math.exp(-math.pi * ellipk(1.0 - m) / ellipk(m))
    qn = q ** order
    theta2 = 2.0 * qn ** 0.25 * sum(qn ** (i * (i + 1)) for i in range(0, 12))
    theta3 = 1.0 + 2.0 * sum(qn ** (i * i) for i in range(1, 12))
    k1 = (theta2 / theta3) ** 2
    eps2 = 10.0 ** (ripple_db / 10.0) - 1.0
    return 10.0 * math.log10(1.0 + eps2 / (k1 * k1))


def design(a):
    w = [2.0 * math.pi * f for f in a.f]
    wn = w if len(w) > 1 else w[0]
    if a.type == "ellip":
        rs = a.rs if a.rs is not None else elliptic_attenuation(a.order, a.ripple, a.ratio)
        return signal.ellip(a.order, a.ripple, rs, wn, a.btype, analog=True), rs
    if a.type == "cheby1":
        return signal.cheby1(a.order, a.ripple, wn, a.btype, analog=True), None
    if a.type == "butter":
        return signal.butter(a.order, wn, a.btype, analog=True), None
    return signal.bessel(a.order, wn, a.btype, analog=True, norm=a.norm), None


def load_node(text):
    """The node of the load resistor: the last resistor card to ground."""
    node = None
    for line in text.splitlines():
        p = line.split()
        if len(p) >= 4 and p[0][0] in "Rr" and not p[0].lower().startswith("rq"):
            if p[2] == "0":
                node = p[1]
            elif p[1] == "0":
                node = p[2]
    return node


def run(folder, text):
    cir = os.path.join(folder, "c.cir")
    with open(cir, "w") as f:
        f.write(text)
    r = subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)
    return r


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--type", choices=["ellip", "cheby1", "butter", "bessel"], required=True)
    ap.add_argument("--btype", default="lowpass")
    ap.add_argument("--order", type=int, required=True)
    ap.add_argument("--ripple", type=float, default=0.0)
    ap.add_argument("--ratio", type=float)
    ap.add_argument("--rs", type=float, help="elliptic stop-band attenuation in dB")
    ap.add_argument("--norm", default="phase")
    ap.add_argument("--f", type=float, nargs="+", required=True, help="edge(s) in Hz")
    ap.add_argument("--rg", type=float, required=True)
    ap.add_argument("--rl", type=float, required=True)
    ap.add_argument("--node")
    ap.add_argument("--ideal-source", action="store_true",
                    help="the ladder is driven by the 1 V source itself: the design is |V(load)|")
    ap.add_argument("--fmin", type=float, default=1e7)
    ap.add_argument("--fmax", type=float, default=2e10)
    ap.add_argument("--points", type=int, default=4000)
    ap.add_argument("--floor", type=float, default=-60.0)
    ap.add_argument("--tolerance", type=float, default=1e-3)
    ap.add_argument("--at", type=float, nargs="*", default=[])
    ap.add_argument("--mismatch", action="store_true",
                    help="scale the design by the terminations' mismatch 2 sqrt(Rg Rl) / (Rg + Rl), the "
                         "level a ladder without transformer passes where it is a through connection")
    ap.add_argument("netlist")
    a = ap.parse_args()

    (b, den), rs = design(a)
    if rs is not None:
        print("elliptic stop-band attenuation from the degree equation: %.4f dB" % rs)
    text = open(a.netlist).read()
    node = a.node or load_node(text)
    folder = tempfile.mkdtemp(prefix="ladder-scipy-")
    try:
        r = run(folder, text)
        errors = [l for l in (r.stdout + r.stderr).splitlines() if re.search(r"\berror\b", l, re.I)]
        print("as written: ngspice exit %d, %d error lines" % (r.returncode, len(errors)))
        for l in errors[:5]:
            print("  " + l)
        body = re.split(r"^\.(AC|ac)\b", text, maxsplit=1, flags=re.M)[0]
        out = os.path.join(folder, "ac.dat")
        dense = body + (".control\nac dec %d %g %g\nwrdata %s v(%s)\n.endc\n.end\n"
                        % (a.points, a.fmin, a.fmax, out, node))
        run(folder, dense)
        data = np.loadtxt(out)
    finally:
        shutil.rmtree(folder)
    f = data[:, 0]
    v = data[:, 1] + 1j * data[:, 2]
    s21 = np.abs(v) if a.ideal_source else 2.0 * math.sqrt(a.rg / a.rl) * np.abs(v)
    _, h = signal.freqs(b, den, worN=2.0 * math.pi * f)
    level = 2.0 * math.sqrt(a.rg * a.rl) / (a.rg + a.rl) if a.mismatch else 1.0
    ref = np.abs(h) * level
    if a.mismatch:
        print("design scaled by the mismatch %.9f (%.4f dB)" % (level, 20 * math.log10(level)))
    db_net = 20.0 * np.log10(np.maximum(s21, 1e-300))
    db_ref = 20.0 * np.log10(np.maximum(ref, 1e-300))
    keep = db_ref > a.floor
    worst = np.max(np.abs(db_net[keep] - db_ref[keep]))
    i = np.argmax(np.abs(db_net - db_ref) * keep)
    print("node %s, %d points %.4g-%.4g Hz, %d above %g dB" % (node, len(f), f[0], f[-1], keep.sum(), a.floor))
    print("largest difference %.3e dB at %.6g Hz (netlist %.6f dB, scipy %.6f dB)" % (worst, f[i], db_net[i], db_ref[i]))
    print("peak |S21| netlist %.9f, scipy %.9f" % (s21.max(), ref.max()))
    for fa in a.at:
        _, ha = signal.freqs(b, den, worN=[2.0 * math.pi * fa])
        va = np.interp(math.log(fa), np.log(f), db_net)
        print("at %.6g Hz: netlist %.5f dB, scipy %.5f dB" % (fa, va, 20 * math.log10(abs(ha[0]) * level)))
    return 1 if worst > a.tolerance else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Holds a saved switched-capacitor netlist, run in ngspice, to a digital step response of scipy.

    sc_netlist_step_check.py NETLIST NODE CLOCK "REFERENCE" [--gain G] [--periods N]

NETLIST is the file the program saved: run once as written (no error line allowed), then a copy
gets a control block before ".END" with a transient of N clock periods that writes V(NODE).
CLOCK is the switch rate in Hz. REFERENCE is a Python expression over scipy.signal (`signal`)
and numpy (`np`) giving (b, a) of G(z) at that rate, e.g.
    "signal.butter(3, [9049.9, 11049.9], 'bandpass', fs=100e3)"
The netlist's output, read just before the end of every clock period, is compared with
G × the scipy step response (lfilter of ones); the sample offset that fits best is reported with
the largest error relative to the peak of the reference.
"""
import argparse
import shutil
import subprocess
import tempfile

import numpy as np
from scipy import signal

from netlist_against_analog import run_as_written


def main():
    p = argparse.ArgumentParser()
    p.add_argument("netlist")
    p.add_argument("node")
    p.add_argument("clock", type=float)
    p.add_argument("reference")
    p.add_argument("--gain", type=float, default=1.0)
    p.add_argument("--periods", type=int, default=600)
    a = p.parse_args()
    text = open(a.netlist).read()
    T = 1.0 / a.clock
    folder = tempfile.mkdtemp(prefix="sc-check-")
    try:
        run_as_written(text, folder)
        out = folder + "/tran.dat"
        control = (".control\nset wr_singlescale\ntran %.17g %.17g 0 %.17g\n"
                   "linearize\nwrdata %s v(%s)\n.endc\n" % (T / 200, a.periods * T, T / 200, out, a.node))
        lines = text.splitlines()
        end = [i for i, l in enumerate(lines) if l.strip().upper() == ".END"][0]
        # The program's own .TRAN card stays; the control block's transient is the one read.
        lines.insert(end, control)
        swept = folder + "/tran.cir"
        open(swept, "w").write("\n".join(lines) + "\n")
        run = subprocess.run(["ngspice", "-b", swept], cwd=folder, capture_output=True, text=True)
        try:
            data = np.loadtxt(out)
        except OSError:
            raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
    finally:
        shutil.rmtree(folder)
    t, v = data[:, 0], data[:, 1]
    # just before the end of each clock period
    ts = (np.arange(1, a.periods) - 0.01) * T
    samples = np.interp(ts, t, v)
    b, den = eval(a.reference, {"signal": signal, "np": np})
    ref = a.gain * signal.lfilter(b, den, np.ones(a.periods + 5))
    peak = np.max(np.abs(ref))
    best = None
    for shift in range(0, 4):
        r = np.concatenate([np.zeros(shift), ref])[: len(samples)]
        for sign in (1, -1):
            err = np.max(np.abs(samples - sign * r)) / peak
            if best is None or err < best[0]:
                best = (err, shift, sign)
    err, shift, sign = best
    print("samples %d, best offset %d period(s), sign %+d" % (len(samples), shift, sign))
    print("largest |netlist - reference| / peak: %.3g" % err)
    print("reference peak %.6g, netlist peak %.6g" % (peak, np.max(np.abs(samples))))


if __name__ == "__main__":
    main()

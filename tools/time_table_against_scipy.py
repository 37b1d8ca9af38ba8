#!/usr/bin/python3
"""Holds a saved "Time Response" text table (columns Time, Step, Ramp, Impulse) to scipy's
responses of an analog transfer function, with no part of the program.

    time_table_against_scipy.py TABLE "REFERENCE" [--gain G]

REFERENCE is a Python expression over scipy.signal (as `signal`) and numpy (as `np`) giving
(b, a) in rad/s, e.g. "signal.cheby1(5, 0.5, 2*np.pi*10e3, analog=True)"; G scales it.
The step and impulse come from scipy.signal.step / impulse, the ramp from lsim with t as the
input, all at the table's own times. Prints, per column, the largest difference relative to the
column's peak and the time where it falls.
"""
import argparse

import numpy as np
from scipy import signal


def read_table(path):
    rows = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 4:
                continue
            try:
                rows.append([float(x) for x in parts])
            except ValueError:
                continue
    return np.array(rows)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("table")
    p.add_argument("reference")
    p.add_argument("--gain", type=float, default=1.0)
    a = p.parse_args()
    data = read_table(a.table)
    t = data[:, 0]
    b, den = eval(a.reference, {"signal": signal, "np": np})
    b = np.atleast_1d(b) * a.gain
    system = signal.lti(b, den)
    # scipy wants even steps from 0: the table's times are even steps printed to 5 digits.
    t0 = np.linspace(0.0, t[-1] - t[0], len(t))
    if np.max(np.abs(t0 - (t - t[0]))) > 1e-4 * t0[-1]:
        raise SystemExit("the table's times are not evenly spaced")
    _, step = signal.step(system, T=t0)
    _, impulse = signal.impulse(system, T=t0)
    _, ramp, _ = signal.lsim(system, U=t0, T=t0)
    for name, col, ref in (("step", 1, step), ("ramp", 2, ramp), ("impulse", 3, impulse)):
        got = data[:, col]
        peak = np.max(np.abs(ref))
        err = np.abs(got - ref) / peak
        i = int(np.argmax(err))
        print("%-8s largest |table - scipy| / peak = %.3g at t = %.6g (table %.6g, scipy %.6g); peak %.6g"
              % (name, err[i], t[i], got[i], ref[i], peak))


if __name__ == "__main__":
    main()

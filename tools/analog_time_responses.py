#!/usr/bin/python3
"""The step and impulse responses of an analog filter design by scipy, with no part of the
program: the times 0, tmax/n, ..., tmax, one line each, "t step impulse".

    analog_time_responses.py "DESIGN" TMAX N [W]

DESIGN is a Python expression over scipy.signal (as `signal`) and numpy (as `np`) giving the
design as (z, p, k) or (b, a) in rad/s, e.g.
"signal.butter(5, 2*np.pi*1e3, analog=True, output='zpk')". The step comes from
scipy.signal.step, the impulse from scipy.signal.impulse, both on the even time grid. With W (rad/s) a first line "H re im" gives the design's
response at s = jW (scipy.signal.freqs_zpk or freqs), against which a circuit's level is read.
"""
import sys

import numpy as np
from scipy import signal


def main():
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__)
    design = eval(sys.argv[1], {"signal": signal, "np": np})
    tmax = float(sys.argv[2])
    n = int(sys.argv[3])
    if len(sys.argv) == 5:
        w = [float(sys.argv[4])]
        _, h = signal.freqs_zpk(*design, worN=w) if len(design) == 3 else signal.freqs(*design, worN=w)
        print("H %.17g %.17g" % (h[0].real, h[0].imag))
    system = signal.lti(*design)
    t = np.linspace(0.0, tmax, n + 1)
    _, step = signal.step(system, T=t)
    _, impulse = signal.impulse(system, T=t)
    for row in zip(t, step, impulse):
        print("%.17g %.17g %.17g" % row)


if __name__ == "__main__":
    main()

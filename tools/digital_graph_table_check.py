#!/usr/bin/python3
"""Holds a saved "Discrete Frequency Response" text table to scipy's freqz and group_delay.

    digital_graph_table_check.py TABLE FS VECTORFILE|"EXPR"

The reference G(z) is either a vector file (rows "power numerator denominator", highest power
first) or a Python expression over scipy.signal (`signal`) and numpy (`np`) giving (b, a) in
powers of 1/z. Reports the largest difference in dB (points above -100 dB), in phase (degrees,
compared modulo 360) and in group delay (seconds), at the table's own frequencies. The table is
written to 5 significant digits, so agreement means differences of that order.
"""
import sys

import numpy as np
from scipy import signal

table, fs, ref = sys.argv[1], float(sys.argv[2]), sys.argv[3]
rows = []
for line in open(table):
    p = line.split()
    try:
        rows.append([float(x) for x in p])
    except ValueError:
        continue
rows = np.array([r for r in rows if len(r) >= 4])
f, mag, ph, gd = rows[:, 0], rows[:, 1], rows[:, 2], rows[:, 3]
try:
    vec = [l.split() for l in open(ref) if l.strip()]
    b = np.array([float(x[1]) if len(x) > 2 else 0.0 for x in vec])
    a = np.array([float(x[-1]) for x in vec])
except OSError:
    b, a = eval(ref, {"signal": signal, "np": np})
w = 2 * np.pi * f / fs
_, h = signal.freqz(b, a, worN=w)
_, d = signal.group_delay((b, a), w=w)
rdb = 20 * np.log10(np.abs(h))
rph = np.degrees(np.angle(h))
keep = rdb > -100
dph = np.abs((ph - rph + 180) % 360 - 180)
print("rows %d, frequencies %.6g .. %.6g Hz" % (len(f), f[0], f[-1]))
print("largest dB difference (above -100 dB): %.3g dB" % np.max(np.abs(mag - rdb)[keep]))
print("largest phase difference (mod 360): %.3g deg" % np.max(dph[keep]))
rel = np.abs(gd - d / fs)[keep] / np.max(np.abs(d / fs))
print("largest delay difference / peak delay: %.3g (peak %.6g s)" % (np.max(rel), np.max(d / fs)))
for i in np.linspace(0, len(f) - 1, 6).astype(int):
    print("  %10.5g Hz  table %9.5g dB %9.5g deg %10.5g s   scipy %9.5g dB %9.5g deg %10.5g s" %
          (f[i], mag[i], ph[i], gd[i], rdb[i], rph[i], d[i] / fs))

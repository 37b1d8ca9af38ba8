#!/usr/bin/python3
"""G(z) of an analog design by impulse invariance, worked from its partial fractions afresh.

    impulse_invariant_reference.py VECTORFILE FS "ANALOG"

ANALOG is a Python expression over scipy.signal (`signal`) and numpy (`np`) giving (b, a) in
rad/s. With T = 1/FS, each simple pole p with residue r gives T r z / (z - exp(pT)) (the sampled
impulse response h(kT) scaled by T, so that the d.c. level follows the analog one for small T).
VECTORFILE is the program's saved vector file: rows "power numerator denominator", highest
power first. Prints the coefficients side by side after making both denominators monic, the
largest relative difference, and the ratio of the two numerators (1 when the program uses the
same level convention).
"""
import sys

import numpy as np
from scipy import signal

path, fs, expr = sys.argv[1], float(sys.argv[2]), sys.argv[3]
T = 1.0 / fs
b, a = eval(expr, {"signal": signal, "np": np})
r, p, k = signal.residue(b, a)
if len(k) and np.any(np.abs(k) > 0):
    raise SystemExit("the analog design is not strictly proper: impulse invariance does not apply")
num = np.zeros(1, complex)
den = np.ones(1, complex)
for ri, pi in zip(r, p):
    # T*ri*z / (z - e^{pi T}) added to num/den
    zi = np.exp(pi * T)
    num = np.polyadd(np.polymul(num, [1, -zi]), np.polymul(den, [T * ri, 0]))
    den = np.polymul(den, [1, -zi])
num, den = np.real_if_close(num, 1e6).real, np.real_if_close(den, 1e6).real
rows = [l.split() for l in open(path) if l.strip()]
n = len(rows)
pn = np.array([float(x[1]) if len(x) > 2 else 0.0 for x in rows])
pd = np.array([float(x[-1]) for x in rows])
pn, pd = pn / pd[0], pd / pd[0]
num = np.concatenate([np.zeros(n - len(num)), num])
den = den / den[0]
num = num / 1.0
print("power   program numerator      reference              program denominator    reference")
for i in range(n):
    print("%3s  %22.15e  %22.15e  %22.15e  %22.15e" % (rows[i][0], pn[i], num[i], pd[i], den[i]))
print("largest relative difference of the denominators: %.3g" % (np.max(np.abs(pd - den)) / np.max(np.abs(den))))
nz = np.abs(num) > 1e-30
ratio = pn[nz] / num[nz]
print("numerator ratio program/reference: %s" % np.array2string(ratio, precision=15))
print("largest relative difference of the numerators: %.3g" % (np.max(np.abs(pn - num)) / np.max(np.abs(num))))
w = np.linspace(0, np.pi, 9)
_, hp = signal.freqz(pn, pd, worN=w)
_, hr = signal.freqz(num, den, worN=w)
print("|G| at d.c.: program %.12g, reference %.12g, analog %.12g" %
      (abs(hp[0]), abs(hr[0]), abs(signal.freqs(b, a, worN=[0])[1][0])))

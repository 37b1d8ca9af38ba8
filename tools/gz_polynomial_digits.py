#!/usr/bin/python3
"""How many digits the multiplied-out G(z) of a high-order bilinear Butterworth low pass keeps.

The truth is worked out afresh in mpmath (60 digits): the Butterworth poles of order n at the
prewarped edge 2 tan(wcT/2) (T = 1), each mapped by z = (1 + s/2)/(1 - s/2), the zeros all at
z = -1, the level 1 at DC; the polynomials are the products of these factors, and the response
at z = exp(j theta) is the product of the factors' values, which keeps every digit.

Against it, over 4001 angles from 0 to pi:
  scipy     signal.butter(n, wcT/pi, output='ba') (double), evaluated in mpmath and by numpy
            in double;
  a file    the program's coefficients (lines "num c0 c1 ..." and "den c0 c1 ...", ascending
            powers of z, as many digits as the program gives), evaluated in mpmath (are the
            coefficients right?) and in 80-bit long double by Horner (numpy longdouble: what
            the program's own evaluation of that form gives).
The figure is the largest |H_form - H_true| / max(|H_true|, 1e-5), the error relative to the
response where it is above -100 dB and to -100 dB below it, with its angle and its size in dB.

  tools/gz_polynomial_digits.py ORDER WCT [COEFFICIENT_FILE]
  tools/gz_polynomial_digits.py --levels ORDER WCT THETA...   (20 log10 |H| of the truth, dB)
"""
import sys

import mpmath as mp
import numpy as np
from scipy import signal

mp.mp.dps = 60
ANGLES = 4001


def true_factors(n, wct):
    wa = 2 * mp.tan(mp.mpf(wct) / 2)
    poles = []
    for k in range(n):
        s = wa * mp.exp(1j * mp.pi * (2 * k + n + 1) / (2 * n))
        poles.append((1 + s / 2) / (1 - s / 2))
    gain = mp.fprod([(1 - p) for p in poles]) / mp.mpf(2) ** n
    return poles, mp.re(gain)


def true_response(poles, gain, z):
    return gain * (z + 1) ** len(poles) / mp.fprod([(z - p) for p in poles])


def true_polynomials(poles, gain):
    den = [mp.mpc(1)]
    for p in poles:
        den = [a - p * b for a, b in zip(den + [0], [0] + den)]
    num = [mp.mpc(1)]
    for _ in poles:
        num = [a + b for a, b in zip(num + [0], [0] + num)]
    return [mp.re(gain * c) for c in num], [mp.re(c) for c in den]  # descending powers


def worst(values, truth, thetas):
    worst_e, at, db = 0.0, 0.0, 0.0
    for v, t, th in zip(values, truth, thetas):
        e = float(abs(v - t) / max(abs(t), mp.mpf("1e-5")))
        if e > worst_e:
            worst_e, at = e, th
            db = float(20 * mp.log10(abs(v) / abs(t))) if abs(v) > 0 else float("-inf")
    return worst_e, at, db


def mp_eval(desc, z):
    v = mp.mpc(0)
    for c in desc:
        v = v * z + c
    return v


def main(argv):
    if len(argv) > 1 and argv[1] == "--levels":
        n, wct = int(argv[2]), float(argv[3])
        poles, gain = true_factors(n, wct)
        for th in argv[4:]:
            h = true_response(poles, gain, mp.exp(1j * mp.mpf(th)))
            print("%s %s" % (th, mp.nstr(20 * mp.log10(abs(h)), 15)))
        return 0
    if len(argv) < 3:
        print(__doc__)
        return 2
    n, wct = int(argv[1]), float(argv[2])
    poles, gain = true_factors(n, wct)
    thetas = [mp.pi * i / (ANGLES - 1) for i in range(ANGLES)]
    zs = [mp.exp(1j * th) for th in thetas]
    truth = [true_response(poles, gain, z) for z in zs]
    tnum, tden = true_polynomials(poles, gain)
    b, a = signal.butter(n, wct / np.pi, output="ba")
    coef = max(abs(float((x - mp.mpf(y)) / x)) for x, y in zip(tden, a) if x != 0)
    print("scipy butter coefficients vs exact: worst relative coefficient error %.3g" % coef)
    sc = [mp_eval([mp.mpf(x) for x in b], z) / mp_eval([mp.mpf(x) for x in a], z) for z in zs]
    e, at, db = worst(sc, truth, thetas)
    print("scipy ba, exact arithmetic: %.3g at theta %.4f (%.2f dB)" % (e, float(at), db))
    zd = np.exp(1j * np.array([float(t) for t in thetas]))
    dv = np.polyval(b, zd) / np.polyval(a, zd)
    e, at, db = worst([mp.mpc(x) for x in dv], truth, thetas)
    print("scipy ba, double Horner:    %.3g at theta %.4f (%.2f dB)" % (e, float(at), db))
    if len(argv) > 3:
        rows = {}
        for line in open(argv[3]):
            parts = line.split()
            if parts and parts[0] in ("num", "den"):
                rows[parts[0]] = parts[1:]
        num = [mp.mpf(x) for x in rows["num"]][::-1]
        den = [mp.mpf(x) for x in rows["den"]][::-1]
        coef = max(abs(float((x - y) / x)) for x, y in zip(tden, den) if x != 0)
        print("program coefficients vs exact: worst relative coefficient error %.3g" % coef)
        pv = [mp_eval(num, z) / mp_eval(den, z) for z in zs]
        e, at, db = worst(pv, truth, thetas)
        print("program form, exact arithmetic: %.3g at theta %.4f (%.2f dB)" % (e, float(at), db))
        ld = np.longdouble
        nl = np.array([ld(x) for x in rows["num"]][::-1])
        dl = np.array([ld(x) for x in rows["den"]][::-1])
        vals = []
        for th in thetas:
            c, s = np.cos(ld(str(th))), np.sin(ld(str(th)))
            z = np.clongdouble(complex(0)) + c + 1j * s
            vn = np.clongdouble(0)
            for x in nl:
                vn = vn * z + x
            vd = np.clongdouble(0)
            for x in dl:
                vd = vd * z + x
            v = vn / vd
            vals.append(mp.mpc(mp.mpf(str(v.real)), mp.mpf(str(v.imag))))
        e, at, db = worst(vals, truth, thetas)
        print("program form, 80-bit Horner:    %.3g at theta %.4f (%.2f dB)" % (e, float(at), db))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Published microstrip closed forms, written out from the papers' equations for outside checks.

Single strip: Hammerstad and Jensen, "Accurate models for microstrip computer-aided design",
IEEE MTT-S 1980 (static Z0 and effective permittivity, with their strip-thickness correction),
and Kirschning and Jansen, Electronics Letters 18 (1982) 272 (dispersion of the effective
permittivity). Coupled strips: Kirschning and Jansen, IEEE Trans. MTT-32 (1984) 83, static
even- and odd-mode effective permittivities and impedances (zero thickness), with the
thickness taken into account as the paper's users usually do, through the single-strip
widening of Hammerstad and Jensen applied to each strip.

Also a stepped-impedance low-pass check: the textbook design (series lines of electrical
length g R0 / Zh, shunt-capacitance lines of g Zl / R0, Pozar 8.6 / Matthaei 6.02) analysed
by the exact ABCD chain of ideal TEM lines with each line's εeff at each frequency.

    microstrip_closed_forms.py line  ER H T W [F]        Z0, εeff (static and at F)
    microstrip_closed_forms.py width ER H T Z0           width for Z0 (bisection)
    microstrip_closed_forms.py coupled ER H T W S        even/odd Z and εeff
    microstrip_closed_forms.py stepped ER H T UCAP UIND R0 FC G1,G2,... F1,F2,...
    microstrip_closed_forms.py open  ER H T W            open-end length and capacitance

Open end: Kirschning, Jansen and Koster, "Accurate model for open end effect of microstrip
lines", Electronics Letters 17 (1981) 123, the static form (valid 0.01 <= W/h <= 100,
er <= 128), with the line's static Z0 and eeff above: C = dl sqrt(eeff) / (c Z0).
All lengths in metres, frequencies in Hz.
"""
import math
import sys

import numpy as np

ETA0 = 376.730313668
C0 = 299792458.0


def z01(u):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    return ETA0 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + 4 / u ** 2))


def eeff0(u, er):
    a = 1 + math.log((u ** 4 + (u / 52) ** 2) / (u ** 4 + 0.432)) / 49 + math.log(1 + (u / 18.1) ** 3) / 18.7
    b = 0.564 * ((er - 0.9) / (er + 3)) ** 0.053
    return (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / u) ** (-a * b)


def widened(u, er, tn):
    """Hammerstad-Jensen widths u1 (in air) and ur (on the substrate) for thickness t/h = tn."""
    if tn <= 0:
        return u, u
    coth = 1 / math.tanh(math.sqrt(6.517 * u))
    du1 = tn / math.pi * math.log(1 + 4 * math.e / (tn * coth ** 2))
    dur = 0.5 * (1 + 1 / math.cosh(math.sqrt(er - 1))) * du1
    return u + du1, u + dur


def line(er, h, t, w):
    u = w / h
    u1, ur = widened(u, er, t / h)
    e_r = eeff0(ur, er)
    z0 = z01(ur) / math.sqrt(e_r)
    ee = e_r * (z01(u1) / z01(ur)) ** 2
    return z0, ee


def eeff_dispersed(er, h, w, ee0, f):
    """Kirschning-Jansen 1982: εeff(f) from the static value; fn = f h in GHz mm."""
    u = w / h
    fn = f * 1e-9 * h * 1e3
    p1 = 0.27488 + (0.6315 + 0.525 / (1 + 0.0157 * fn) ** 20) * u - 0.065683 * math.exp(-8.7513 * u)
    p2 = 0.33622 * (1 - math.exp(-0.03442 * er))
    p3 = 0.0363 * math.exp(-4.6 * u) * (1 - math.exp(-((fn / 38.7) ** 4.97)))
    p4 = 1 + 2.751 * (1 - math.exp(-((er / 15.916) ** 8)))
    p = p1 * p2 * ((0.1844 + p3 * p4) * fn) ** 1.5763
    return er - (er - ee0) / (1 + p)


def width_for(er, h, t, z):
    lo, hi = 1e-4 * h, 100 * h
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if line(er, h, t, mid)[0] > z:
            lo = mid
        else:
            hi = mid
    return math.sqrt(lo * hi)


def coupled(er, h, t, w, s):
    """Kirschning-Jansen 1984 static even/odd modes; thickness by each strip's widening."""
    u0 = w / h
    u1, ur = widened(u0, er, t / h)
    u = ur
    g = s / h
    # even- and odd-mode effective permittivities
    v = u * (20 + g * g) / (10 + g * g) + g * math.exp(-g)
    ae = 1 + math.log((v ** 4 + (v / 52) ** 2) / (v ** 4 + 0.432)) / 49 + math.log(1 + (v / 18.1) ** 3) / 18.7
    be = 0.564 * ((er - 0.9) / (er + 3)) ** 0.053
    ee = (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / v) ** (-ae * be)
    e0 = eeff0(u, er)
    a0 = 0.7287 * (e0 - (er + 1) / 2) * (1 - math.exp(-0.179 * u))
    b0 = 0.747 * er / (0.15 + er)
    c0 = b0 - (b0 - 0.207) * math.exp(-0.414 * u)
    d0 = 0.593 + 0.694 * math.exp(-0.562 * u)
    eo = ((er + 1) / 2 + a0 - e0) * math.exp(-c0 * g ** d0) + e0
    # impedances
    z0s = z01(u) / math.sqrt(e0)  # single strip on the substrate
    q1 = 0.8695 * u ** 0.194
    q2 = 1 + 0.7519 * g + 0.189 * g ** 2.31
    q3 = 0.1975 + (16.6 + (8.4 / g) ** 6) ** -0.387 + math.log(g ** 10 / (1 + (g / 3.4) ** 10)) / 241
    q4 = 2 * q1 / q2 / (math.exp(-g) * u ** q3 + (2 - math.exp(-g)) * u ** -q3)
    ze = z0s * math.sqrt(e0 / ee) / (1 - z0s / ETA0 * math.sqrt(e0) * q4)
    q5 = 1.794 + 1.14 * math.log(1 + 0.638 / (g + 0.517 * g ** 2.43))
    q6 = 0.2305 + math.log(g ** 10 / (1 + (g / 5.8) ** 10)) / 281.3 + math.log(1 + 0.598 * g ** 1.154) / 5.1
    q7 = (10 + 190 * er ** 2) / (1 + 82.3 * er ** 3)
    q8 = math.exp(-6.5 - 0.95 * math.log(g) - (g / 0.15) ** 5)
    q9 = math.log(q7) * (q8 + 1 / 16.5)
    q10 = (q2 * q4 - q5 * math.exp(math.log(u) * q6 * u ** -q9)) / q2
    zo = z0s * math.sqrt(e0 / eo) / (1 - z0s / ETA0 * math.sqrt(e0) * q10)
    return ze, zo, ee, eo


def open_end(er, h, t, w):
    """Kirschning-Jansen-Koster open-end extension dl (m) and capacitance (F) of a strip w wide."""
    z0, ee = line(er, h, t, w)
    u = w / h
    x1 = 0.434907 * (ee ** 0.81 + 0.26) / (ee ** 0.81 - 0.189) * (u ** 0.8544 + 0.236) / (u ** 0.8544 + 0.87)
    x2 = 1 + u ** 0.371 / (2.358 * er + 1)
    x3 = 1 + 0.5274 * math.atan(0.084 * u ** (1.9413 / x2)) / ee ** 0.9236
    x4 = 1 + 0.0377 * math.atan(0.067 * u ** 1.456) * (6 - 5 * math.exp(0.036 * (1 - er)))
    x5 = 1 - 0.218 * math.exp(-7.5 * u)
    dl = h * x1 * x3 * x5 / x4
    return dl, dl * math.sqrt(ee) / (C0 * z0)


def abcd_line(z, beta_l):
    c, s = math.cos(beta_l), math.sin(beta_l)
    return np.array([[c, 1j * z * s], [1j * s / z, c]])


def s21_db(chain, r0):
    a, b, c, d = chain[0, 0], chain[0, 1], chain[1, 0], chain[1, 1]
    s21 = 2 / (a + b / r0 + c * r0 + d)
    return 20 * math.log10(abs(s21))


def stepped(er, h, t, ucap, uind, r0, fc, gs, freqs):
    wl, wh = ucap * h, uind * h
    zl, el = line(er, h, t, wl)
    zh, eh = line(er, h, t, wh)
    print("fat line  W %.6g mm: Z0 %.6g ohm, eeff %.6g" % (wl * 1e3, zl, el))
    print("thin line W %.6g mm: Z0 %.6g ohm, eeff %.6g" % (wh * 1e3, zh, eh))
    segs = []
    for i, g in enumerate(gs):
        fat = i % 2 == 0  # first segment fat (a shunt capacitor)
        z, e0, w = (zl, el, wl) if fat else (zh, eh, wh)
        bl = g * zl / r0 if fat else g * r0 / zh
        ec = eeff_dispersed(er, h, w, e0, fc)
        length = bl * C0 / (2 * math.pi * fc * math.sqrt(ec))
        segs.append((z, e0, w, length))
        print("  segment %d %s: %.6g deg at fc, %.6g mm" % (i + 1, "fat " if fat else "thin", math.degrees(bl), length * 1e3))
    for f in freqs:
        m = np.eye(2, dtype=complex)
        for z, e0, w, length in segs:
            ef = eeff_dispersed(er, h, w, e0, f)
            m = m @ abcd_line(z, 2 * math.pi * f * math.sqrt(ef) / C0 * length)
        print("  %.6g GHz: %.4f dB" % (f * 1e-9, -s21_db(m, r0)))


def main():
    a = sys.argv[1:]
    kind, v = a[0], [float(x) for x in a[1:5]] if a[0] != "stepped" else None
    if kind == "line":
        er, h, t, w = v
        z0, ee = line(er, h, t, w)
        print("Z0 %.10g ohm  eeff %.10g" % (z0, ee))
        if len(a) > 5:
            f = float(a[5])
            print("eeff at %.6g GHz: %.10g" % (f * 1e-9, eeff_dispersed(er, h, w, ee, f)))
    elif kind == "width":
        er, h, t, z = v
        print("W %.10g m" % width_for(er, h, t, z))
    elif kind == "open":
        er, h, t, w = v
        dl, c = open_end(er, h, t, w)
        print("dl %.10g m  C %.10g F" % (dl, c))
    elif kind == "coupled":
        er, h, t, w = v
        s = float(a[5])
        ze, zo, ee, eo = coupled(er, h, t, w, s)
        print("Zeven %.8g ohm  Zodd %.8g ohm  eeff even %.8g  odd %.8g" % (ze, zo, ee, eo))
    elif kind == "stepped":
        er, h, t, ucap, uind, r0, fc = [float(x) for x in a[1:8]]
        gs = [float(x) for x in a[8].split(",")]
        fs = [float(x) for x in a[9].split(",")]
        stepped(er, h, t, ucap, uind, r0, fc, gs, fs)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Coupled-line closed forms, coded from the publications with the Python standard library
only (no numpy), independently of the C++ code in src/circuit/lines/coupled_models.cpp.

  Coupled microstrip: M. Kirschning and R. H. Jansen, "Accurate wide-range design equations for
  the frequency-dependent characteristic of parallel coupled microstrip lines", IEEE Trans. MTT
  32 (1984) 83-90; the P1 term of its dispersion is the single strip's, 0.27488 + (...) u, of
  Kirschning and Jansen, Electronics Letters 18 (1982) 272, which also gives the single-line
  dispersion inside the odd-mode impedance. The single-line terms are Hammerstad and Jensen
  (MTT-S 1980). Finite strip thickness: Hammerstad and Jensen's width increments (air and dielectric
  separately) with the gap kept, and the parallel-plate capacitance of the strip walls facing
  each other across the gap for the odd mode (see coupled_microstrip). Jansen's even and odd
  effective widths were measured against the field solution (coupled_field_solver.py) and left
  out: they put the odd-mode permittivity 3 to 10 % high at t/h 0.03 to 0.06.
  Coupled stripline: S. B. Cohn, "Shielded coupled-strip transmission line", IRE Trans. MTT 3
  (1955) 29-38: the exact zero-thickness map (eqs. 2, 3, 5, 6) and the thick-strip corrections
  (eqs. 18, 20, 22) applied to the program's single stripline (exact map, Cohn's and Wheeler's
  thickness terms, see stripline_single); the odd mode's two forms are blended over 3 t to 7 t.
"""
import math

ETA0 = 376.730313461
LIGHT = 299792458.0
EPS0 = 8.854187817e-12


# ---- complete elliptic integral of the first kind by the arithmetic-geometric mean -----------

def ellip_k(k):
    """K(k) for the modulus k (0 <= k < 1)."""
    a, b = 1.0, math.sqrt(1.0 - k * k)
    for _ in range(60):
        a, b = (a + b) / 2.0, math.sqrt(a * b)
        if abs(a - b) < 1e-17 * a:
            break
    return math.pi / (2.0 * a)


def k_over_kprime(k):
    """K(k)/K(k'), k' = sqrt(1 - k^2), taken from the side that keeps its precision."""
    kp = math.sqrt(max(0.0, 1.0 - k * k))
    if k > 0.999:
        return ellip_k(k) / ellip_k(kp) if kp > 0 else math.inf
    return ellip_k(k) / ellip_k(kp)


# ---- single microstrip (zero thickness) -------------------------------------------------------

def ms_eeff(u, er):
    a = 1.0 + math.log((u ** 4 + (u / 52.0) ** 2) / (u ** 4 + 0.432)) / 49.0 \
        + math.log(1.0 + (u / 18.1) ** 3) / 18.7
    b = 0.564 * ((er - 0.9) / (er + 3.0)) ** 0.053
    return (er + 1.0) / 2.0 + (er - 1.0) / 2.0 * (1.0 + 10.0 / u) ** (-a * b)


def ms_z_air(u):
    f = 6.0 + (2.0 * math.pi - 6.0) * math.exp(-((30.666 / u) ** 0.7528))
    return ETA0 / (2.0 * math.pi) * math.log(f / u + math.sqrt(1.0 + 4.0 / (u * u)))


def ms_eeff_dispersed(u, er, e0, fn):
    """Kirschning and Jansen 1982: the effective permittivity e0 (static) at f h = fn GHz mm."""
    p1 = 0.27488 + (0.6315 + 0.525 / (1.0 + 0.0157 * fn) ** 20) * u \
        - 0.065683 * math.exp(-8.7513 * u)
    p2 = 0.33622 * (1.0 - math.exp(-0.03442 * er))
    p3 = 0.0363 * math.exp(-4.6 * u) * (1.0 - math.exp(-((fn / 38.7) ** 4.97)))
    p4 = 1.0 + 2.751 * (1.0 - math.exp(-((er / 15.916) ** 8)))
    p = p1 * p2 * ((0.1844 + p3 * p4) * fn) ** 1.5763
    return er - (er - e0) / (1.0 + p)


def ms_r17(u, er, fn):
    r1 = 0.03891 * er ** 1.4
    r2 = 0.267 * u ** 7
    r7 = 1.206 - 0.3144 * math.exp(-r1) * (1.0 - math.exp(-r2))
    r10 = 0.00044 * er ** 2.136 + 0.0184
    x = (fn / 19.47) ** 6
    r11 = x / (1.0 + 0.0962 * x)
    r12 = 1.0 / (1.0 + 0.00245 * u * u)
    r15 = 0.707 * r10 * (fn / 12.3) ** 1.097
    r16 = 1.0 + 0.0503 * er * er * r11 * (1.0 - math.exp(-((u / 15.0) ** 6)))
    return r7 * (1.0 - 1.1241 * r12 / r16 * math.exp(-0.026 * fn ** 1.15656 - r15))


def ms_z_dispersed(u, er, e0, ef, z0, fn):
    """Kirschning and Jansen 1982: the static impedance z0 of permittivity e0 at fn (ef the
    dispersed permittivity)."""
    r3 = 4.766 * math.exp(-3.228 * u ** 0.641)
    r4 = 0.016 + (0.0514 * er) ** 4.524
    r5 = (fn / 28.843) ** 12
    r6 = 22.2 * u ** 1.92
    r8 = 1.0 + 1.275 * (1.0 - math.exp(-0.004625 * r3 * er ** 1.674 * (fn / 18.365) ** 2.745))
    q = (er - 1.0) ** 6
    r9 = 5.086 * r4 * r5 / (0.3838 + 0.386 * r4) * math.exp(-r6) / (1.0 + 1.2992 * r5) \
        * q / (1.0 + 10.0 * q)
    r13 = 0.9408 * ef ** r8 - 0.9603
    r14 = (0.9408 - r9) * e0 ** r8 - 0.9603
    return z0 * (r13 / r14) ** ms_r17(u, er, fn)


# ---- coupled microstrip -----------------------------------------------------------------------

def thickness_increments(u, tn, er):
    """Hammerstad and Jensen's width increments of a strip of normalised thickness tn: for the
    air capacitance (du1) and for the capacitance with the dielectric (dur)."""
    du1 = tn / math.pi * math.log(1.0 + 4.0 * math.e / (tn / math.tanh(math.sqrt(6.517 * u)) ** 2))
    dur = 0.5 * (1.0 + 1.0 / math.cosh(math.sqrt(er - 1.0))) * du1
    return du1, dur


def even_static(u, g, er):
    v = u * (20.0 + g * g) / (10.0 + g * g) + g * math.exp(-g)
    ee = ms_eeff(v, er)
    e1 = ms_eeff(u, er)
    za = ms_z_air(u)                      # Z0 sqrt(eeff) of the single strip
    q1 = 0.8695 * u ** 0.194
    q2 = 1.0 + 0.7519 * g + 0.189 * g ** 2.31
    q3 = 0.1975 + (16.6 + (8.4 / g) ** 6) ** (-0.387) \
        + math.log(g ** 10 / (1.0 + (g / 3.4) ** 10)) / 241.0
    q4 = 2.0 * q1 / q2 / (math.exp(-g) * u ** q3 + (2.0 - math.exp(-g)) * u ** (-q3))
    z1 = za / math.sqrt(e1)
    ze = z1 * math.sqrt(e1 / ee) / (1.0 - za * q4 / ETA0)
    return ze, ee, q4


def odd_static(u, g, er, q4):
    e1 = ms_eeff(u, er)
    ao = 0.7287 * (e1 - (er + 1.0) / 2.0) * (1.0 - math.exp(-0.179 * u))
    bo = 0.747 * er / (0.15 + er)
    co = bo - (bo - 0.207) * math.exp(-0.414 * u)
    do = 0.593 + 0.694 * math.exp(-0.562 * u)
    eo = ((er + 1.0) / 2.0 + ao - e1) * math.exp(-co * g ** do) + e1
    za = ms_z_air(u)
    z1 = za / math.sqrt(e1)
    q2 = 1.0 + 0.7519 * g + 0.189 * g ** 2.31
    q5 = 1.794 + 1.14 * math.log(1.0 + 0.638 / (g + 0.517 * g ** 2.43))
    q6 = 0.2305 + math.log(g ** 10 / (1.0 + (g / 5.8) ** 10)) / 281.3 \
        + math.log(1.0 + 0.598 * g ** 1.154) / 5.1
    q7 = (10.0 + 190.0 * g * g) / (1.0 + 82.3 * g ** 3)
    q8 = math.exp(-6.5 - 0.95 * math.log(g) - (g / 0.15) ** 5)
    q9 = math.log(q7) * (q8 + 1.0 / 16.5)
    q10 = q4 - q5 / q2 * math.exp(q6 * math.log(u) * u ** (-q9))
    zo = z1 * math.sqrt(e1 / eo) / (1.0 - za * q10 / ETA0)
    return zo, eo


def zero_thickness_capacitances(u, g, er):
    """Per-strip capacitances over c (C c = sqrt(eeff) / Z) of both modes at zero thickness."""
    ze, ee, _ = even_static(u, g, er)
    _, _, q4 = even_static(u, g, er)
    zo, eo = odd_static(u, g, er, q4)
    return math.sqrt(ee) / ze, math.sqrt(eo) / zo


def coupled_microstrip(w, s, h, t, er, f):
    """(Ze, Zo, eeff_e, eeff_o) of two strips of width w, gap s on height h, thickness t,
    permittivity er at frequency f (Hz; 0 for the static values).

    Thickness: the capacitances with the dielectric are those of zero-thickness strips widened
    by Hammerstad and Jensen's dielectric increment, the air capacitances those widened by the
    air increment (the gap kept), and the odd mode adds the walls facing each other across the
    gap, 2 eps0 t / s per strip, in air and with the dielectric alike."""
    u, g = w / h, s / h
    if t > 0.0:
        du1, dur = thickness_increments(u, t / h, er)
        ce, co = zero_thickness_capacitances(u + dur, g, er)
        cea, coa = zero_thickness_capacitances(u + du1, g, 1.0)
        wall = 2.0 * t / s / ETA0      # 2 eps0 t / s times c
        co += wall
        coa += wall
        ze, zo = 1.0 / math.sqrt(ce * cea), 1.0 / math.sqrt(co * coa)
        ee, eo = ce / cea, co / coa
    else:
        ze, ee, q4 = even_static(u, g, er)
        zo, eo = odd_static(u, g, er, q4)
    if f <= 0.0:
        return ze, zo, ee, eo
    u = w / h
    fn = f * 1e-9 * h * 1e3
    p1 = 0.27488 + (0.6315 + 0.525 / (1.0 + 0.0157 * fn) ** 20) * u \
        - 0.065683 * math.exp(-8.7513 * u)
    p2 = 0.33622 * (1.0 - math.exp(-0.03442 * er))
    p3 = 0.0363 * math.exp(-4.6 * u) * (1.0 - math.exp(-((fn / 38.7) ** 4.97)))
    p4 = 1.0 + 2.751 * (1.0 - math.exp(-((er / 15.916) ** 8)))
    p5 = 0.334 * math.exp(-3.3 * (er / 15.0) ** 3) + 0.746
    p6 = p5 * math.exp(-((fn / 18.0) ** 0.368))
    p7 = 1.0 + 4.069 * p6 * g ** 0.479 * math.exp(-1.347 * g ** 0.595 - 0.17 * g ** 2.5)
    fe = p1 * p2 * ((p3 * p4 + 0.1844 * p7) * fn) ** 1.5763
    ee_f = er - (er - ee) / (1.0 + fe)
    p8 = 0.7168 * (1.0 + 1.076 / (1.0 + 0.0576 * (er - 1.0)))
    p9 = p8 - 0.7913 * (1.0 - math.exp(-((fn / 20.0) ** 1.424))) \
        * math.atan(2.481 * (er / 8.0) ** 0.946)
    p10 = 0.242 * (er - 1.0) ** 0.55
    p11 = 0.6366 * (math.exp(-0.3401 * fn) - 1.0) * math.atan(1.263 * (u / 3.0) ** 1.629)
    p12 = p9 + (1.0 - p9) / (1.0 + 1.183 * u ** 1.376)
    p13 = 1.695 * p10 / (0.414 + 1.605 * p10)
    p14 = 0.8928 + 0.1072 * (1.0 - math.exp(-0.42 * (fn / 20.0) ** 3.215))
    p15 = abs(1.0 - 0.8928 * (1.0 + p11) * p12 * math.exp(-p13 * g ** 1.092) / p14)
    fo = p1 * p2 * ((p3 * p4 + 0.1844) * fn * p15) ** 1.5763
    eo_f = er - (er - eo) / (1.0 + fo)

    # even-mode impedance
    q11 = 0.893 * (1.0 - 0.3 / (1.0 + 0.7 * (er - 1.0)))
    x = (fn / 20.0) ** 4.91
    q12 = 2.121 * x / (1.0 + q11 * x) * math.exp(-2.87 * g) * g ** 0.902
    q13 = 1.0 + 0.038 * (er / 8.0) ** 5.1
    x = (er / 15.0) ** 4
    q14 = 1.0 + 1.203 * x / (1.0 + x)
    q15 = 1.887 * math.exp(-1.5 * g ** 0.84) * g ** q14 \
        / (1.0 + 0.41 * (fn / 15.0) ** 3 * u ** (2.0 / q13) / (0.125 + u ** (1.626 / q13)))
    q16 = q15 * (1.0 + 9.0 / (1.0 + 0.403 * (er - 1.0) ** 2))
    q17 = 0.394 * (1.0 - math.exp(-1.47 * (u / 7.0) ** 0.672)) \
        * (1.0 - math.exp(-4.25 * (fn / 20.0) ** 1.87))
    q18 = 0.61 * (1.0 - math.exp(-2.31 * (u / 8.0) ** 1.593)) / (1.0 + 6.544 * g ** 4.17)
    q19 = 0.21 * g ** 4 / ((1.0 + 0.18 * g ** 4.9) * (1.0 + 0.1 * u * u)
                           * (1.0 + (fn / 24.0) ** 3))
    q20 = q19 * (0.09 + 1.0 / (1.0 + 0.1 * (er - 1.0) ** 2.7))
    x = u ** 2.5
    q21 = abs(1.0 - 42.54 * g ** 0.133 * math.exp(-0.812 * g) * x / (1.0 + 0.033 * x))
    re = (fn / 28.843) ** 12
    qe = 0.016 + (0.0514 * er * q21) ** 4.524
    pe = 4.766 * math.exp(-3.228 * u ** 0.641)
    x = (er - 1.0) ** 6
    de = 5.086 * qe * re / (0.3838 + 0.386 * qe) * math.exp(-22.2 * u ** 1.92) \
        / (1.0 + 1.2992 * re) * x / (1.0 + 10.0 * x)
    ce = 1.0 + 1.275 * (1.0 - math.exp(-0.004625 * pe * er ** 1.674 * (fn / 18.365) ** 2.745)) \
        - q12 + q16 - q17 + q18 + q20
    ze_f = ze * ((0.9408 * ee_f ** ce - 0.9603)
                 / ((0.9408 - de) * ee ** ce - 0.9603)) ** ms_r17(u, er, fn)

    # odd-mode impedance: Z0L is the single strip of width w at this frequency
    q29 = 15.16 / (1.0 + 0.196 * (er - 1.0) ** 2)
    x = (er - 1.0) ** 2
    q25 = 0.3 * fn * fn / (10.0 + fn * fn) * (1.0 + 2.333 * x / (5.0 + x))
    x = ((er - 1.0) / 13.0) ** 12
    q26 = 30.0 - 22.2 * x / (1.0 + 3.0 * x) - q29
    x = (er - 1.0) ** 1.5
    q27 = 0.4 * g ** 0.84 * (1.0 + 2.5 * x / (5.0 + x))
    x = (er - 1.0) ** 3
    q28 = 0.149 * x / (94.5 + 0.038 * x)
    q22 = 0.925 * (fn / q26) ** 1.536 / (1.0 + 0.3 * (fn / 30.0) ** 1.536)
    q23 = 1.0 + 0.005 * fn * q27 / ((1.0 + 0.812 * (fn / 15.0) ** 1.9) * (1.0 + 0.025 * u * u))
    x = u ** 0.894
    q24 = 2.506 * q28 * x / (3.575 + x) * ((1.0 + 1.3 * u) * fn / 99.25) ** 4.29
    e1 = ms_eeff(u, er)
    z1 = ms_z_air(u) / math.sqrt(e1)
    z1_f = ms_z_dispersed(u, er, e1, ms_eeff_dispersed(u, er, e1, fn), z1, fn)
    zo_f = z1_f + (zo * (eo_f / eo) ** q22 - z1_f * q23) / (1.0 + q24 + (0.46 * g) ** 2.2 * q25)
    return ze_f, zo_f, ee_f, eo_f


# ---- stripline --------------------------------------------------------------------------------

def wheeler_z(wb, tb):
    """Wheeler's stripline impedance times sqrt(er) (a thick strip for any tb > 0)."""
    if tb <= 0.0:
        m_w = 8.0 / math.pi / wb
    else:
        m = 6.0 / (3.0 + 2.0 * tb / (1.0 - tb))
        dw = tb / (math.pi * (1.0 - tb)) * (1.0 - 0.5 * math.log((tb / (2.0 - tb)) ** 2
                                                                 + (0.0796 * tb / (wb + 1.1 * tb)) ** m))
        m_w = 8.0 / math.pi / (wb / (1.0 - tb) + dw)
    return 30.0 * math.log(1.0 + m_w / 2.0 * (m_w + math.sqrt(m_w * m_w + 6.27)))


def cohn_fringe(tb):
    if tb <= 0.0:
        return 2.0 * math.log(2.0) / math.pi
    x = 1.0 / (1.0 - tb)
    return (2.0 * x * math.log(x + 1.0) - (x - 1.0) * math.log(x * x - 1.0)) / math.pi


def agm(a, b):
    for _ in range(80):
        a, b = (a + b) / 2.0, math.sqrt(a * b)
        if abs(a - b) < 1e-17 * a:
            break
    return a


def stripline_single(w, b, t, er):
    """The program's single stripline as its line models describe it: the exact map
    K(k)/K(k') of k = sech(pi w / 2b) at zero thickness; a thick strip blends Cohn's plate and
    fringe increments (wide strips) with Wheeler's thickness ratio (narrow ones) in ln of
    W/(b - t) between 0.35 and 1. c = C / (4 eps), Z = eta0 / (4 sqrt(er) c)."""
    wb, tb = w / b, t / b
    a = math.pi * wb / 2.0
    if a > 40:
        c0 = wb + 2.0 * math.log(2.0) / math.pi
    else:
        c0 = agm(1.0, math.tanh(a)) / agm(1.0, 1.0 / math.cosh(a))
    c = c0
    if tb > 0.0:
        x = wb / (1.0 - tb)
        wide = c0 + x - wb + cohn_fringe(tb) - cohn_fringe(0.0)
        narrow = c0 * wheeler_z(wb, 0.0) / wheeler_z(wb, tb)
        blend = min(1.0, max(0.0, math.log(x / 0.35) / math.log(1.0 / 0.35)))
        c = blend * wide + (1.0 - blend) * narrow
    return ETA0 / 4.0 / (math.sqrt(er) * c)


def coupled_stripline(w, s, b, t, er):
    """(Ze, Zo) of two strips of width w, gap s, midway between planes b apart (Cohn)."""
    a = math.pi * w / (2.0 * b)
    c = math.pi * (w + s) / (2.0 * b)
    ke = math.tanh(a) * math.tanh(c)
    ko = math.tanh(a) / math.tanh(c)
    z = ETA0 / (4.0 * math.sqrt(er))
    ze0 = z / k_over_kprime(ke)
    zo0 = z / k_over_kprime(ko)
    if t <= 0.0:
        return ze0, zo0
    x = 1.0 / (1.0 - t / b)
    # fringing capacitance of a thick strip's edge over its zero-thickness value
    cf_ratio = (2.0 * x * math.log(x + 1.0) - (x - 1.0) * math.log(x * x - 1.0)) \
        / (2.0 * math.log(2.0))
    zs = stripline_single(w, b, t, er)
    zs0 = stripline_single(w, b, 0.0, er)
    ze = 1.0 / (1.0 / zs - cf_ratio * (1.0 / zs0 - 1.0 / ze0))
    # Odd mode: Cohn's equation 20 for gaps of 5 t and wider, 22 for narrower ones (for air,
    # scaled by sqrt(er) like every other admittance term: the fringing capacitances over
    # epsilon and the walls of the gap, 2 t / s). The two differ by a few per cent at 5 t; the
    # admittances are blended over 3 t to 7 t (smooth in ln s) so that the synthesis meets a
    # continuous function.
    wide = 1.0 / zs + cf_ratio * (1.0 / zo0 - 1.0 / zs0)
    eta = ETA0 / math.sqrt(er)
    cf_t = (2.0 * x * math.log(x + 1.0) - (x - 1.0) * math.log(x * x - 1.0)) / math.pi
    cf_0 = 2.0 * math.log(2.0) / math.pi
    narrow = 1.0 / zo0 + (1.0 / zs - 1.0 / zs0) - 2.0 / eta * (cf_t - cf_0) + 2.0 * t / (eta * s)
    lo, hi = math.log(3.0 * t), math.log(7.0 * t)
    a = min(1.0, max(0.0, (math.log(s) - lo) / (hi - lo)))
    a = a * a * (3.0 - 2.0 * a)
    zo = 1.0 / ((1.0 - a) * narrow + a * wide)
    return ze, zo

#!/usr/bin/python3
"""Writes tests/graph/graph_reference.inc: the outside truth of the analysis fills.

Run with Debian's /usr/bin/python3 and python3-scipy:

    /usr/bin/python3 tools/gen_graph_reference.py > tests/graph/graph_reference.inc

Polynomials are written constant term first (the program's order). Contents:
  - continuous designs (Butterworth 1..8, Chebyshev I 0.5 dB n = 5, elliptic n = 5 with
    0.5 dB / 40 dB, a fourth-order Butterworth band pass) at w0 = 1 and 2 pi 1e3 rad/s, with
    their step, ramp and impulse responses at t_j = j tmax / N from scipy.signal.lsim and impulse;
  - discrete filters (a bilinear fourth-order Butterworth, a 31-tap FIR, the non-monic
    1/(2z - 1)) with lfilter's step, ramp and impulse outputs for the inputs the discrete fill
    uses (1, j Ts, 1/Ts at j = 0);
  - frequency responses: freqs magnitude and phase with the group delay as the centred
    difference of the unwrapped phase, and freqz with scipy.signal.group_delay;
  - the roots of the elliptic design from numpy.roots.
"""
import numpy as np
from scipy import signal

N_TIME = 60          # time points beyond point 0
N_FREQ = 40          # frequency points beyond point 0
N_DISCRETE = 80      # discrete samples


def ascending(p):
    return list(np.asarray(p, dtype=float)[::-1])


def arr(values):
    return "{" + ", ".join("%.17g" % v for v in values) + "}"


def continuous_designs():
    out = []
    for n in range(1, 9):
        out.append(("butterworth %d" % n, lambda w, n=n: signal.butter(n, w, analog=True)))
    out.append(("chebyshev1 0.5dB n5", lambda w: signal.cheby1(5, 0.5, w, analog=True)))
    out.append(("elliptic n5", lambda w: signal.ellip(5, 0.5, 40, w, analog=True)))
    out.append(("band pass butterworth 4", lambda w: signal.butter(4, [0.8 * w, 1.25 * w], btype="bandpass", analog=True)))
    return out


def lsim_output(b, a, t, u):
    _, y, _ = signal.lsim((b, a), U=u, T=t)
    return y


def emit_continuous():
    print("struct continuous_case {")
    print("    const char* name;")
    print("    double w0, maxt, tmax;")
    print("    std::vector<double> num, den, step, ramp, impulse;")
    print("};")
    print("inline const std::vector<continuous_case> continuous_cases = {")
    for w0, maxt in ((1.0, 20.0), (2 * np.pi * 1e3, 0.005)):
        tmax = min(maxt, 1000.0 / w0)
        t = np.arange(N_TIME + 1) * (tmax / N_TIME)
        for name, make in continuous_designs():
            b, a = make(w0)
            step = lsim_output(b, a, t, np.ones_like(t))
            ramp = lsim_output(b, a, t, t)
            _, imp = signal.impulse((b, a), T=t)
            print("    {\"%s\", %.17g, %.17g, %.17g," % (name, w0, maxt, tmax))
            print("     %s," % arr(ascending(b)))
            print("     %s," % arr(ascending(a)))
            print("     %s," % arr(step))
            print("     %s," % arr(ramp))
            print("     %s}," % arr(imp))
    print("};")
    print("inline constexpr int continuous_points = %d;" % N_TIME)


def emit_discrete():
    ts = 1e-3
    j = np.arange(N_DISCRETE + 1)
    filters = []
    b, a = signal.butter(4, 100.0, fs=1.0 / ts)
    filters.append(("bilinear butterworth 4", b, a))
    taps = signal.firwin(31, 0.3)
    filters.append(("fir 31 taps", taps, np.array([1.0])))
    filters.append(("non-monic 1/(2z - 1)", np.array([0.0, 1.0]), np.array([2.0, -1.0])))
    print("struct discrete_case {")
    print("    const char* name;")
    print("    double ts;")
    print("    std::vector<double> num, den, step, ramp, impulse;  // num, den in z, constant first")
    print("};")
    print("inline const std::vector<discrete_case> discrete_cases = {")
    for name, b, a in filters:
        n = max(len(b), len(a)) - 1
        bz = np.zeros(n + 1)
        az = np.zeros(n + 1)
        bz[: len(b)] = b
        az[: len(a)] = a
        # b[k] multiplies z^-k: in powers of z (times z^n) the coefficient of z^(n-k).
        step = signal.lfilter(b, a, np.ones(len(j)))
        ramp = signal.lfilter(b, a, j * ts)
        delta = np.zeros(len(j))
        delta[0] = 1.0 / ts
        imp = signal.lfilter(b, a, delta)
        # Trim to the true orders so the filter has exactly n delays.
        num = bz[::-1]
        den = az[::-1]
        print("    {\"%s\", %.17g," % (name, ts))
        print("     %s," % arr(num))
        print("     %s," % arr(den))
        print("     %s," % arr(step))
        print("     %s," % arr(ramp))
        print("     %s}," % arr(imp))
    print("};")
    print("inline constexpr int discrete_points = %d;" % N_DISCRETE)


def emit_frequency():
    print("struct frequency_case {")
    print("    const char* name;")
    print("    double w0, minf, maxf;")
    print("    std::vector<double> num, den, db, deg, delay;  // log-spaced points 0..N")
    print("};")
    print("inline const std::vector<frequency_case> frequency_cases = {")
    for w0 in (1.0, 2 * np.pi * 1e3):
        minf, maxf = 0.1 * w0, 10.0 * w0
        w = np.exp(np.log(minf) + np.arange(N_FREQ + 1) * (np.log(maxf) - np.log(minf)) / N_FREQ)
        for name, make in continuous_designs()[4:5] + continuous_designs()[8:]:
            b, a = make(w0)
            _, h = signal.freqs(b, a, worN=w)
            db = 20 * np.log10(np.abs(h))
            deg = np.degrees(np.angle(h))
            deg = np.where(deg <= -180.0, deg + 360.0, deg)
            dw = w * 1e-6
            _, hp = signal.freqs(b, a, worN=w + dw)
            _, hm = signal.freqs(b, a, worN=w - dw)
            delay = -(np.unwrap(np.angle(hp)) - np.unwrap(np.angle(hm)))
            delay = np.mod(delay + np.pi, 2 * np.pi) - np.pi
            delay = delay / (2 * dw)
            print("    {\"%s\", %.17g, %.17g, %.17g," % (name, w0, minf, maxf))
            print("     %s," % arr(ascending(b)))
            print("     %s," % arr(ascending(a)))
            print("     %s," % arr(db))
            print("     %s," % arr(deg))
            print("     %s}," % arr(delay))
    print("};")
    print("inline constexpr int frequency_points = %d;" % N_FREQ)

    ts = 1e-3
    b, a = signal.butter(4, 100.0, fs=1.0 / ts)
    minf, maxf = 2 * np.pi * 1.0, 2 * np.pi * 450.0
    w = np.exp(np.log(minf) + np.arange(N_FREQ + 1) * (np.log(maxf) - np.log(minf)) / N_FREQ)
    _, h = signal.freqz(b, a, worN=w * ts)
    _, gd = signal.group_delay((b, a), w=w * ts)
    deg = np.degrees(np.angle(h))
    deg = np.where(deg <= -180.0, deg + 360.0, deg)
    print("struct discrete_frequency_case {")
    print("    double ts, minf, maxf;")
    print("    std::vector<double> num, den, db, deg, delay;")
    print("};")
    print("inline const discrete_frequency_case discrete_frequency = {%.17g, %.17g, %.17g," % (ts, minf, maxf))
    print("     %s," % arr(ascending(b)))
    print("     %s," % arr(ascending(a)))
    print("     %s," % arr(20 * np.log10(np.abs(h))))
    print("     %s," % arr(deg))
    print("     %s};" % arr(gd * ts))


def emit_roots():
    b, a = signal.ellip(5, 0.5, 40, 1.0, analog=True)
    p = np.roots(a)
    z = np.roots(b)
    print("struct root_reference {")
    print("    std::vector<double> num, den, pole_re, pole_im, zero_re, zero_im;")
    print("};")
    print("inline const root_reference elliptic_roots = {")
    print("     %s," % arr(ascending(b)))
    print("     %s," % arr(ascending(a)))
    print("     %s, %s," % (arr(p.real), arr(p.imag)))
    print("     %s, %s};" % (arr(z.real), arr(z.imag)))


print("// Generated by tools/gen_graph_reference.py (scipy %s); do not edit." % __import__("scipy").__version__)
print("#pragma once")
print("#include <vector>")
print("namespace graph_reference {")
emit_continuous()
emit_discrete()
emit_frequency()
emit_roots()
print("}  // namespace graph_reference")

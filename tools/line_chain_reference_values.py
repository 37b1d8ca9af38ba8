#!/usr/bin/python3
"""Reference values for the distributed line-chain analysis tests
(tests/circuit/lines/chain_analysis_test.cpp), from ABCD matrices in numpy.

1. Richards' transformation: a third-order Butterworth ladder (shunt C 1, series L 2, shunt
   C 1; 1 ohm terminations; cut-off 1 rad/s) built from open shunt stubs and short series
   stubs that are a quarter wave long at 4 rad/s. |S21| in dB at the test frequencies, from the
   lumped ladder at the mapped frequency and from the stubs' own ABCD matrices.
2. A chain of lossless lines with a shunt open stub and a series short stub between a
   complex source and load: input impedance and load-voltage transfer per source voltage.

Run: /usr/bin/python3 tools/line_chain_reference_values.py
"""
import numpy as np


def line(z0, theta):
    c, s = np.cos(theta), np.sin(theta)
    return np.array([[c, 1j * z0 * s], [1j * s / z0, c]])


def shunt(z):
    return np.array([[1, 0], [1 / z, 1]], dtype=complex)


def series(z):
    return np.array([[1, z], [0, 1]], dtype=complex)


def transfer(abcd, zs, zl):
    """Load voltage per source voltage, and the input impedance."""
    a, b, c, d = abcd[0, 0], abcd[0, 1], abcd[1, 0], abcd[1, 1]
    zin = (a * zl + b) / (c * zl + d)
    vin_per_vs = zin / (zin + zs)
    vl_per_vin = zl / (a * zl + b)
    return vin_per_vs * vl_per_vin, zin


def richards():
    wc, wq = 1.0, 4.0
    tc = np.pi * wc / (2 * wq)
    C1, L2, C3 = 1.0, 2.0, 1.0
    z_open = [np.tan(tc) / (C * wc) for C in (C1, C3)]
    z_short = L2 * wc / np.tan(tc)
    print("// Richards: stub impedances", z_open[0], z_short, z_open[1])
    for w in (0.5, 1.0, 1.5, 2.0, 3.0, 3.9, 7.0):
        th = np.pi * w / (2 * wq)
        m = shunt(-1j * z_open[0] / np.tan(th)) @ series(1j * z_short * np.tan(th)) \
            @ shunt(-1j * z_open[1] / np.tan(th))
        h, _ = transfer(m, 1.0, 1.0)
        W = wc * np.tan(th) / np.tan(tc)
        lumped = shunt(1 / (1j * W * C1)) @ series(1j * W * L2) @ shunt(1 / (1j * W * C3))
        hl, _ = transfer(lumped, 1.0, 1.0)
        assert abs(h - hl) < 1e-12 * abs(hl)
        print(f"    {{{w}L, {20 * np.log10(2 * abs(h)):.15e}L}},")


def chain():
    # Frequencies in rad/s; lines with electrical length theta0 * w / w0, w0 = 1e9.
    w0 = 1e9
    zs, zl = 50 + 10j, 100 - 30j
    elems = [("line", 30.0, 0.6), ("open", 40.0, 0.9), ("line", 70.0, 1.1),
             ("short", 25.0, 0.4), ("line", 45.0, 0.8)]
    print("// chain: zin.re, zin.im, h.re, h.im")
    for w in (0.3e9, 0.7e9, 1.0e9, 1.6e9, 2.3e9):
        m = np.eye(2, dtype=complex)
        for kind, z0, t0 in elems:
            th = t0 * w / w0
            if kind == "line":
                m = m @ line(z0, th)
            elif kind == "open":
                m = m @ shunt(-1j * z0 / np.tan(th))
            else:
                m = m @ series(1j * z0 * np.tan(th))
        h, zin = transfer(m, zs, zl)
        print(f"    {{{w:.1e}L, {zin.real:.17e}L, {zin.imag:.17e}L, "
              f"{h.real:.17e}L, {h.imag:.17e}L}},")


if __name__ == "__main__":
    richards()
    chain()

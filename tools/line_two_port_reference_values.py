#!/usr/bin/python3
"""Reference values for the segment and stub models of src/circuit/lines, computed
independently with numpy from the textbook forms. The printed values are pasted into
tests/circuit/lines/line_two_port_test.cpp and stub_impedance_test.cpp.

  Lossless line: ABCD = [[cos t, j Z sin t], [j sin t / Z, cos t]]; y11 = D/B, y12 = -1/B,
  Zin = (A ZL + B)/(C ZL + D), V2/V1 = ZL/(A ZL + B).
  Lossy RLGC line: gamma = sqrt((R + jwL)(G + jwC)), Zc = sqrt((R + jwL)/(G + jwC)),
  Zin = Zc (ZL + Zc tanh gl)/(Zc + ZL tanh gl).
  Coupled pair: the 4x4 admittance matrix (order N1, N2, F1, F2) assembled from the even and
  odd mode two-ports, Y = (Y_even (x) [[1,1],[1,1]] + Y_odd (x) [[1,-1],[-1,1]])/2; open ends by
  inverting to the impedance matrix, grounded ends by taking the admittance sub-matrix.
"""
import numpy as np

np.set_printoptions(precision=17)


def line_y(Y, t):
    """Short-circuit admittances of a lossless line of admittance Y and length t."""
    return np.array([[-1j * Y / np.tan(t), 1j * Y / np.sin(t)],
                     [1j * Y / np.sin(t), -1j * Y / np.tan(t)]])


def coupled_y(Ze, Zo, t):
    """4x4 admittances of a coupled pair, order N1, N2, F1, F2."""
    ye, yo = line_y(1 / Ze, t), line_y(1 / Zo, t)
    Y = np.zeros((4, 4), complex)
    near, far = [0, 1], [2, 3]
    ends = [near, far]
    for a in range(2):
        for b in range(2):
            for i in range(2):
                for k in range(2):
                    sign = 1 if i == k else -1
                    Y[ends[a][i], ends[b][k]] = (ye[a, b] + sign * yo[a, b]) / 2
    return Y


def show(name, z):
    z = complex(z)
    print("%-34s (%.17g, %.17g)" % (name, z.real, z.imag))


def main():
    # Lossless line, Z0 = 50, theta = 0.7.
    Z0, t, ZL = 50.0, 0.7, 30 - 20j
    A, B, C, D = np.cos(t), 1j * Z0 * np.sin(t), 1j * np.sin(t) / Z0, np.cos(t)
    show("lossless y11 (50 ohm, 0.7 rad)", D / B)
    show("lossless y12", -1 / B)
    show("lossless Zin into 30-20j", (A * ZL + B) / (C * ZL + D))
    show("lossless V2/V1 into 30-20j", ZL / (A * ZL + B))
    # Quarter wave 50 ohm into 100 ohm.
    t = np.pi / 2
    A, B, C, D = np.cos(t), 1j * 50 * np.sin(t), 1j * np.sin(t) / 50, np.cos(t)
    show("quarter wave Zin into 100", (A * 100 + B) / (C * 100 + D))
    show("quarter wave V2/V1 into 100", 100 / (A * 100 + B))
    # Lossy RLGC line.
    R, L, G, Cp, l, w, ZL = 2.0, 2.5e-7, 1e-4, 1e-10, 0.3, 2 * np.pi * 1e8, 75 + 10j
    zs, yp = R + 1j * w * L, G + 1j * w * Cp
    g, Zc = np.sqrt(zs * yp) * l, np.sqrt(zs / yp)
    th = np.tanh(g)
    show("lossy Zin into 75+10j", Zc * (ZL + Zc * th) / (Zc + ZL * th))
    show("lossy y11", 1 / (Zc * np.tanh(g)))
    show("lossy y12", -1 / (Zc * np.sinh(g)))
    show("lossy V2/V1 into 75+10j", ZL / (np.cosh(g) * ZL + Zc * np.sinh(g)))
    # Open and short stubs, lossy RLGC.
    show("lossy open stub", Zc / np.tanh(g))
    show("lossy short stub", Zc * np.tanh(g))
    # Coupled pair Zoe 70, Zoo 36, theta 1.1.
    Y = coupled_y(70.0, 36.0, 1.1)
    Z = np.linalg.inv(Y)
    sel = [0, 3]
    show("config 3 Z11 (open F1, N2)", Z[np.ix_(sel, sel)][0, 0])
    show("config 3 Z21", Z[np.ix_(sel, sel)][1, 0])
    show("config 2 y11 (grounded F1, N2)", Y[np.ix_(sel, sel)][0, 0])
    show("config 2 y12", Y[np.ix_(sel, sel)][1, 0])
    # Configuration 10: ports N1, N2, far ends open, no capacitor.
    Zn = np.linalg.inv(Y)[np.ix_([0, 1], [0, 1])]
    Yn = np.linalg.inv(Zn)
    show("config 10 y11", Yn[0, 0])
    show("config 10 y12", Yn[0, 1])
    # Configuration 1: ports N1, F1, N2 open, F2 grounded.
    Yg = Y[np.ix_([0, 1, 2], [0, 1, 2])]
    Zg = np.linalg.inv(Yg)[np.ix_([0, 2], [0, 2])]
    Y1 = np.linalg.inv(Zg)
    show("config 1 y11", Y1[0, 0])
    show("config 1 y22", Y1[1, 1])
    show("config 1 y12", Y1[0, 1])


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Independent nodal analysis of active-filter netlists as the program writes them.

Usage: active_netlist_mna.py FMIN FMAX NETLIST [NETLIST ...]

Each netlist is read as written: the source "V1 n 0 AC 1", resistors "R.. a b value" (a value
of 0 is a wire: a 0 V source),
capacitors "C.. a b value" and op-amps "XA.. plus minus out OPAMP" (any PARAMS ignored). The
output node is the one of the first ".PLOT AC VDB(n)" line. Every op-amp is ideal: a nullor
(its inputs at one voltage, its output current whatever the circuit needs), which is the limit
of the program's op-amp subcircuit. The modified nodal equations (G + jwC) x = b are solved with
numpy at every frequency.

For each netlist one line is printed: the file name, the largest |V(out)| over FMIN..FMAX
(hertz; a logarithmic sweep of 4000 points, every local maximum that is more than rounding
refined by a bounded scalar search) as a decibel value, |V(out)| at FMIN and FMAX, and V(out) at FMIN as its real and
imaginary parts (the sign of a low pass's gain when FMIN lies far below its band). A netlist with an element it does
not know prints "FILE unknown ELEMENT" instead; a singular system prints "FILE singular".
"""
import math
import os
import re
import sys

# One thread: the tests run this beside other work.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np  # noqa: E402
from scipy.optimize import minimize_scalar  # noqa: E402


class Netlist:
    def __init__(self, text):
        self.res = []      # (a, b, ohms)
        self.wires = []    # (a, b): resistors of 0 ohms, the program's wires
        self.cap = []      # (a, b, farads)
        self.opamps = []   # (plus, minus, out)
        self.source = None
        self.out = None
        self.unknown = None
        for raw in text.splitlines():
            line = raw.strip()
            if not line or line[0] in "*.":
                m = re.match(r"\.PLOT\s+AC\s+VDB\((\d+)\)", line, re.I)
                if m and self.out is None:
                    self.out = int(m.group(1))
                if line.upper().startswith(".SUBCKT"):
                    break  # the model definitions follow the circuit
                continue
            if line.upper() == "MULTIPLE ANALYSES":
                continue
            p = line.split()
            kind = p[0][0].upper()
            if kind == "R":
                r = float(p[3])
                if r == 0.0:
                    self.wires.append((int(p[1]), int(p[2])))
                else:
                    self.res.append((int(p[1]), int(p[2]), r))
            elif kind == "C":
                self.cap.append((int(p[1]), int(p[2]), float(p[3])))
            elif kind == "V":
                if len(p) >= 5 and p[3].upper() == "AC":
                    self.source = (int(p[1]), int(p[2]))
            elif kind == "X" and len(p) >= 5 and p[4].upper() == "OPAMP":
                self.opamps.append((int(p[1]), int(p[2]), int(p[3])))
            else:
                self.unknown = p[0]
                return
        nodes = {0}
        for a, b, _ in self.res + self.cap:
            nodes.update((a, b))
        for a, b in self.wires:
            nodes.update((a, b))
        for t in self.opamps:
            nodes.update(t)
        if self.source:
            nodes.update(self.source)
        self.index = {n: i for i, n in enumerate(sorted(nodes - {0}))}

    def system(self):
        n = len(self.index)
        m = len(self.opamps)
        size = n + 1 + m + len(self.wires)
        G = np.zeros((size, size))
        C = np.zeros((size, size))

        def stamp(M, a, b, y):
            ia, ib = self.index.get(a), self.index.get(b)
            if ia is not None:
                M[ia, ia] += y
            if ib is not None:
                M[ib, ib] += y
            if ia is not None and ib is not None:
                M[ia, ib] -= y
                M[ib, ia] -= y

        for a, b, r in self.res:
            stamp(G, a, b, 1.0 / r)
        for a, b, c in self.cap:
            stamp(C, a, b, c)
        # The source: its current enters its node, its row fixes the node at 1 V.
        s = self.index[self.source[0]]
        G[s, n] += 1.0
        G[n, s] += 1.0
        for k, (plus, minus, out) in enumerate(self.opamps):
            row = n + 1 + k
            if out in self.index:
                G[self.index[out], row] += 1.0  # the output current of the nullor
            if plus in self.index:
                G[row, self.index[plus]] += 1.0
            if minus in self.index:
                G[row, self.index[minus]] -= 1.0
        # A wire: a 0 V source, its current one more unknown.
        for k, (a, c) in enumerate(self.wires):
            row = n + 1 + m + k
            for node, sign in ((a, 1.0), (c, -1.0)):
                if node in self.index:
                    G[self.index[node], row] += sign
                    G[row, self.index[node]] += sign
        b = np.zeros(size, dtype=complex)
        b[n] = 1.0
        return G, C, b

    def response(self, G, C, b, f):
        w = 2.0 * math.pi * f
        x = np.linalg.solve(G + 1j * w * C, b)
        return x[self.index[self.out]]


def analyse(path, fmin, fmax):
    with open(path) as f:
        net = Netlist(f.read())
    if net.unknown:
        return "%s unknown %s" % (path, net.unknown)
    if net.source is None or net.out is None:
        return "%s unknown source-or-output" % path
    G, C, b = net.system()
    try:
        mag = lambda f: abs(net.response(G, C, b, f))
        fs = np.logspace(math.log10(fmin), math.log10(fmax), 4000)
        # The frequencies of the sweep in batched solves of a few hundred each (each system is
        # solved on its own, whatever the batch: the batch only keeps the arrays small).
        w = 2.0 * math.pi * fs
        x = np.empty((len(fs), len(b)), dtype=complex)
        for lo in range(0, len(fs), 250):
            part = w[lo:lo + 250]
            A = G[None, :, :] + 1j * part[:, None, None] * C[None, :, :]
            x[lo:lo + 250] = np.linalg.solve(A, np.broadcast_to(b, (len(part), len(b)))[..., None])[..., 0]
        vs = np.abs(x[:, net.index[net.out]])
    except np.linalg.LinAlgError:
        return "%s singular" % path
    peak = vs.max()
    # A local maximum of the samples within 1e-9 of its value of both neighbours is the solver's
    # rounding on a flat stretch (an ideal high pass far above its band has hundreds) and is not
    # refined: where a response is locally quadratic, its maximum between the neighbours lies
    # above the sample by a quarter of the larger drop to them at most, here 2.5e-10 of the value
    # (2.2e-9 dB). The candidates are found at once; the peak, raised by each refinement, is
    # compared as it stands.
    inner, left, right = vs[1:-1], vs[:-2], vs[2:]
    candidates = np.nonzero((inner >= left) & (inner >= right) & (inner >= 0.5 * peak)
                            & (inner - np.minimum(left, right) > 1e-9 * inner))[0] + 1
    for i in candidates:
        if vs[i] >= 0.5 * peak:
            r = minimize_scalar(lambda u: -mag(math.exp(u)), bounds=(math.log(fs[i - 1]), math.log(fs[i + 1])),
                                method="bounded", options={"xatol": 1e-12})
            peak = max(peak, -r.fun)
    v0 = x[0, net.index[net.out]]
    return "%s %.12g %.12g %.12g %.12g %.12g" % (path, 20.0 * math.log10(peak), vs[0], vs[-1], v0.real, v0.imag)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    fmin, fmax = float(sys.argv[1]), float(sys.argv[2])
    for path in sys.argv[3:]:
        print(analyse(path, fmin, fmax))


if __name__ == "__main__":
    main()

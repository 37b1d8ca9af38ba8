#!/usr/bin/python3
"""Holds a host document's SPICE netlist, run in ngspice as written, to the ladder it should be.

The ladder is given on the command line as a chain from the source to the load, each branch a
small expression of the document's equation names (read from project.host.txt) or numbers:

    S:<z>   a series branch            P:<z>   a shunt branch            R:<ohms>  the load
    <z> := term ('+' term)*            (in series)
    term := factor ('|' factor)*       (in parallel)
    factor := [k*]NAME | (z)           NAME = L.. (inductor), C.. (capacitor) or a resistance

Names starting with "L" are inductances, with "C" capacitances (a "t" after the letter marks a
second tank's part: "Lt2", "Ct2"); a factor k* multiplies the value (2*L1 for the two halves
of a balanced series part in one loop). The ideal voltage source drives the chain; the
response is V(load) / V(source), computed as a chain of ABCD matrices, nothing of calvera's
code. ngspice runs the netlist file unchanged; its printed nodes are given as --source and
--load. The worst relative difference over the netlist's own sweep is printed.

    host_ladder_check.py Host/"Pellarin Filter.cir" Host/project.host.txt --source 1 --load 10 \
        S:2*L1 "P:L2+C2+(Lt2|Ct2)" S:2*L3 P:C4 S:2*L5 R:50
"""
import argparse
import re
import subprocess
import sys


def equations(project_text):
    values = {}
    for m in re.finditer(r'equation "([A-Za-z_][A-Za-z_0-9]*)=([^"]+)"', project_text):
        values[m.group(1)] = float(m.group(2))
    return values


class Expr:
    def __init__(self, text, values):
        self.t = text.replace(" ", "")
        self.i = 0
        self.values = values

    def parse(self):
        z = self.series()
        if self.i != len(self.t):
            raise ValueError("unexpected text at %r" % self.t[self.i:])
        return z

    def series(self):
        terms = [self.parallel()]
        while self.i < len(self.t) and self.t[self.i] == "+":
            self.i += 1
            terms.append(self.parallel())
        return lambda s: sum(f(s) for f in terms)

    def parallel(self):
        factors = [self.factor()]
        while self.i < len(self.t) and self.t[self.i] == "|":
            self.i += 1
            factors.append(self.factor())
        if len(factors) == 1:
            return factors[0]
        return lambda s: 1 / sum(1 / f(s) for f in factors)

    def factor(self):
        if self.t[self.i] == "(":
            self.i += 1
            z = self.series()
            if self.t[self.i] != ")":
                raise ValueError("missing )")
            self.i += 1
            return z
        m = re.match(r"(?:([0-9.eE+-]+)\*)?([A-Za-z][A-Za-z_0-9]*|[0-9.eE+-]+)", self.t[self.i:])
        if not m:
            raise ValueError("no part at %r" % self.t[self.i:])
        self.i += m.end()
        k = float(m.group(1)) if m.group(1) else 1.0
        name = m.group(2)
        if name[0].isalpha():
            v = k * self.values[name]
            if name[0] == "L":
                return lambda s, v=v: s * v
            if name[0] == "C":
                return lambda s, v=v: 1 / (s * v)
            return lambda s, v=v: v + 0j
        v = k * float(name)
        return lambda s, v=v: v + 0j


def chain_response(branches, f):
    """V(load) / V(source) of the chain at frequency f (Hz)."""
    s = 2j * 3.141592653589793238 * f
    a, b, c, d = 1, 0, 0, 1
    load = None
    for kind, z in branches:
        if kind == "R":
            load = z(s)
            continue
        zz = z(s)
        if kind == "S":
            m = (1, zz, 0, 1)
        else:
            m = (1, 0, 1 / zz, 1)
        a, b, c, d = a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2], c * m[1] + d * m[3]
    # V1 = A V2 + B I2 with I2 = V2 / load.
    return 1 / (a + b / load)


def ngspice_tables(netlist):
    out = subprocess.run(["ngspice", "-b", netlist], capture_output=True, text=True, check=True).stdout
    tables = {}
    names = []
    for line in out.splitlines():
        head = re.match(r"Index\s+frequency\s+(.*)$", line)
        if head:
            names = head.group(1).split()
            continue
        row = re.match(r"(\d+)\s+([0-9.eE+-]+)\s+(.*)$", line)
        if row and names:
            cells = [float(x) for x in re.findall(r"[-+0-9.eE]+", row.group(3))]
            f = float(row.group(2))
            for k, name in enumerate(names):
                tables.setdefault(name, {})[f] = complex(cells[2 * k], cells[2 * k + 1])
    return tables


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("netlist")
    ap.add_argument("project")
    ap.add_argument("--source", required=True)
    ap.add_argument("--load", required=True)
    ap.add_argument("chain", nargs="+")
    a = ap.parse_args()
    values = equations(open(a.project, encoding="utf-8").read())
    branches = []
    for item in a.chain:
        kind, text = item.split(":", 1)
        branches.append((kind, Expr(text, values).parse()))
    t = ngspice_tables(a.netlist)
    vs, vl = t["v(%s)" % a.source], t["v(%s)" % a.load]
    worst, at = 0.0, None
    for f in sorted(vl):
        spice = vl[f] / vs[f]
        mine = chain_response(branches, f)
        # Relative to the larger of the two and to 1e-4 of the pass-band level, so that a deep
        # notch (printed to 7 digits) does not dominate.
        diff = abs(spice - mine) / max(abs(mine), abs(spice), 1e-4 * 0.5)
        if diff > worst:
            worst, at = diff, f
    print("points %d, worst relative difference %.3g at %.6g Hz" % (len(vl), worst, at))
    return 0 if worst < 1e-5 else 1


if __name__ == "__main__":
    sys.exit(main())

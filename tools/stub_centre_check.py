#!/usr/bin/python3
"""Checks that a distributed filter's DXF layout places its stubs where its SPICE netlist joins
them, at the junctions' reference planes: measured with ezdxf on the drawing, and from the
netlist's line elements as written.

  tools/stub_centre_check.py DXF NETLIST PORT_X CENTRE_Y TOL MEDIUM ER H T F [...]

PORT_X and CENTRE_Y are the input port's x and the main line's centre y in DXF units (the
drawing's y axis, so negative for a layout below the x axis), TOL the largest allowed error;
MEDIUM ER H T as for tools/stub_junction_check.py (the substrate, metres), F the frequency of
the junction model (Hz). The DXF file is taken to be in metres.

The netlist: every lossy line (Onnn a 0 b 0 LTRA_x with its .MODEL LTRA_x LTRA ... LEN=) is an
edge between its two signal nodes. The main line is the chain of lines from the source
resistor's far node to the load resistor's node; a stub is a line with one node on that chain
and the other off it. A junction is a node of the chain with stubs (nodes joined by lines of no
length are one); its metal along the line is its widest stub's closed-form width U. Each line of
the chain runs between its junctions' reference planes (Hammerstad's T-junction model,
tools/tee_junction_reference.py): it is drawn as LEN less the pieces of it the junctions keep
inside their metal, and each junction's piece is U long. The expected stub centres are the
middles of the junction pieces so laid out from the input port.

The drawing: a stub is a polyline lying wholly on one side of the main line's centre y; its
centre is the middle of its x extent (a stacked stub, a via pad and the two stubs of a pair
share it). The main line's far end is the largest x of the polylines crossing the centre y.

Prints the positions and exits 1 when the counts differ, when the spacing of consecutive stub
centres differs from the expected by more than TOL, or when the drawn distance from the port to
the first stub centre or from the last one to the far end differs from the expected (a stub the
netlist puts on a port sits on the port's side of its junction piece, and that distance is not
compared).
"""
import collections
import math
import re
import sys

import os

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stub_junction_check import C0, microstrip_z, read_netlist, stripline_z, width_for  # noqa: E402
from tee_junction_reference import line_shares  # noqa: E402


def merge(values, tol):
    out = []
    for v in sorted(values):
        if not out or v - out[-1] > tol:
            out.append(v)
    return out


def netlist_positions(path, medium, er, h, t, f):
    models, lines, resistors = read_netlist(path)
    edges = collections.defaultdict(list)
    for a, b, model in lines:
        edges[a].append((b, model))
        edges[b].append((a, model))
    # The source resistor's node on the filter side is the one a line touches.
    start = next(n for n in resistors["RG"][:2] if n in edges)
    end = next(n for n in resistors["RL"][:2] if n in edges)
    # The chain: breadth first from the source side to the load node.
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        n = queue.popleft()
        for m, model in edges[n]:
            if m not in previous:
                previous[m] = (n, model)
                queue.append(m)
    chain = [end]
    while previous[chain[-1]] is not None:
        chain.append(previous[chain[-1]][0])
    chain.reverse()
    chain_models = [previous[chain[k]][1] for k in range(1, len(chain))]
    on_chain = set(chain)
    index = {node: k for k, node in enumerate(chain)}

    def z_e(model):
        v = models[model]
        return math.sqrt(v["L"] / v["C"]), (C0 * math.sqrt(v["L"] * v["C"])) ** 2

    line_z = microstrip_z if medium == "ms" else stripline_z
    # The widest stub at each node of the chain.
    widest = {}
    for a, b, model in lines:
        if (a in on_chain) != (b in on_chain):
            k = index[a if a in on_chain else b]
            w = width_for(z_e(model)[0], medium, er, h, t)
            if k not in widest or w > widest[k][0]:
                widest[k] = (w,) + z_e(model)
    group = list(range(len(chain)))
    for k, model in enumerate(chain_models):
        if models[model]["LEN"] == 0:
            group[k + 1] = group[k]
    junction = {}
    for k, stub in widest.items():
        g = group[k]
        if g not in junction or stub[0] > junction[g][0]:
            junction[g] = stub

    def port(z):
        return line_z(width_for(z, medium, er, h, t), er, h, t)

    chain_lines = [(models[m]["LEN"],) + z_e(m) for m in chain_models]
    shares, _ = line_shares(chain_lines, group, junction, (port(resistors["RG"][2]), port(resistors["RL"][2])), h, f)
    # Lay the chain out from the port: each line drawn less its share, each junction piece U long.
    x, stubs, seen = 0.0, [], set()
    for k in range(len(chain)):
        if k > 0:
            x += max(0.0, chain_lines[k - 1][0] - shares[k - 1])
        g = group[k]
        last_of_group = k == len(chain) - 1 or group[k + 1] != g
        if g in junction and last_of_group and g not in seen:
            seen.add(g)
            stubs.append(x + junction[g][0] / 2)
            x += junction[g][0]
    return stubs, x


def drawing_positions(path, centre_y, tol):
    doc = ezdxf.readfile(path)
    centres = []
    far = None
    for e in doc.modelspace():
        if e.dxftype() != "POLYLINE":
            continue
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        if min(ys) > centre_y + tol or max(ys) < centre_y - tol:
            centres.append((min(xs) + max(xs)) / 2)
        else:
            far = max(xs) if far is None else max(far, max(xs))
    return centres, far


def main(argv):
    if len(argv) % 10 != 0 or not argv:
        print(__doc__)
        return 2
    failed = False
    for k in range(0, len(argv), 10):
        dxf, net = argv[k], argv[k + 1]
        port_x, centre_y, tol = float(argv[k + 2]), float(argv[k + 3]), float(argv[k + 4])
        medium, er, h, t, f = argv[k + 5], float(argv[k + 6]), float(argv[k + 7]), float(argv[k + 8]), float(argv[k + 9])
        want, total = netlist_positions(net, medium, er, h, t, f)
        want = merge(want, tol)
        got, far = drawing_positions(dxf, centre_y, tol)
        got = merge([g - port_x for g in got], tol)
        worst = 0.0
        drawn = far - port_x if far is not None else float("nan")
        ok = len(got) == len(want) and len(want) > 0 and far is not None
        if ok:
            for j in range(1, len(want)):
                worst = max(worst, abs((got[j] - got[j - 1]) - (want[j] - want[j - 1])))
            if want[0] > tol:
                worst = max(worst, abs(got[0] - want[0]))
            if total - want[-1] > tol:
                worst = max(worst, abs((drawn - got[-1]) - (total - want[-1])))
        ok = ok and worst <= tol
        print("%s: netlist stubs at %s (line %.9g), drawn at %s (line %.9g), worst %.3g"
              % (dxf, " ".join("%.9g" % w for w in want), total, " ".join("%.9g" % g for g in got),
                 drawn, worst))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Checks that a distributed filter's DXF layout places its stubs where its SPICE netlist joins
them: measured with ezdxf on the drawing, and from the netlist's line elements as written.

  tools/stub_centre_check.py DXF NETLIST PORT_X CENTRE_Y TOL [DXF NETLIST PORT_X CENTRE_Y TOL ...]

PORT_X and CENTRE_Y are the input port's x and the main line's centre y in DXF units (the
drawing's y axis, so negative for a layout below the x axis), TOL the largest allowed error.

The netlist: every lossy line (Onnn a 0 b 0 LTRA_x with its .MODEL LTRA_x LTRA ... LEN=) is an
edge between its two signal nodes. The main line is the chain of lines from the source
resistor's far node to the load resistor's node; a stub is a line with one node on that chain
and the other off it. Its position is the summed LEN of the chain from the source side up to
the node it joins.

The drawing: a stub is a polyline lying wholly on one side of the main line's centre y; its
centre is the middle of its x extent (a stacked stub, a via pad and the two stubs of a pair
share it). The main line's far end is the largest x of the polylines crossing the centre y.

Prints the positions and exits 1 when the counts differ, when the spacing of consecutive stub
centres differs from the netlist's by more than TOL, or when the drawn distance from the port to
the first stub centre or from the last one to the far end differs from the chain's (a stub the
netlist puts on a port sits on the port's side of its junction piece: half its width of port
line is the port's, and that distance is not compared).
"""
import collections
import re
import sys

import ezdxf


def merge(values, tol):
    out = []
    for v in sorted(values):
        if not out or v - out[-1] > tol:
            out.append(v)
    return out


def netlist_positions(path):
    models = {}
    lines = []
    resistors = {}
    for raw in open(path, encoding="ascii", errors="replace"):
        words = raw.split()
        if not words:
            continue
        head = words[0].upper()
        if head == ".MODEL" and len(words) > 2 and words[2].upper() == "LTRA":
            m = re.search(r"\bLEN=([-+0-9.eE]+)", raw, re.IGNORECASE)
            models[words[1].upper()] = float(m.group(1))
        elif head.startswith("O") and len(words) >= 6:
            lines.append((int(words[1]), int(words[3]), words[5].upper()))
        elif head in ("RG", "RL"):
            resistors[head] = (int(words[1]), int(words[2]))
    edges = collections.defaultdict(list)
    for a, b, model in lines:
        length = models[model]
        edges[a].append((b, length))
        edges[b].append((a, length))
    # The source resistor's node on the filter side is the one a line touches.
    start = next(n for n in resistors["RG"] if n in edges)
    end = next(n for n in resistors["RL"] if n in edges)
    # The chain: breadth first from the source side to the load node.
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        n = queue.popleft()
        for m, length in edges[n]:
            if m not in previous:
                previous[m] = (n, length)
                queue.append(m)
    chain = [end]
    while previous[chain[-1]] is not None:
        chain.append(previous[chain[-1]][0])
    chain.reverse()
    at = {chain[0]: 0.0}
    for k in range(1, len(chain)):
        at[chain[k]] = at[chain[k - 1]] + previous[chain[k]][1]
    on_chain = set(chain)
    stubs = []
    for a, b, _ in lines:
        if (a in on_chain) != (b in on_chain):
            stubs.append(at[a if a in on_chain else b])
    return stubs, at[end]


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
    if len(argv) % 5 != 0 or not argv:
        print(__doc__)
        return 2
    failed = False
    for k in range(0, len(argv), 5):
        dxf, net = argv[k], argv[k + 1]
        port_x, centre_y, tol = float(argv[k + 2]), float(argv[k + 3]), float(argv[k + 4])
        want, total = netlist_positions(net)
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

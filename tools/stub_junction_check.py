#!/usr/bin/python3
"""Whether the stubs of a line-and-stub filter fit on the lines between them, worked out from
its SPICE netlist as written and the published closed forms of the line widths.

  tools/stub_junction_check.py MEDIUM ER H T F NETLIST [MEDIUM ER H T F NETLIST ...]
  tools/stub_junction_check.py --dxf DXF CENTRE_Y

The second form reads a DXF layout with ezdxf and prints the x extents of its stubs (the
polylines lying wholly on one side of the main line's centre y, a stacked stub or a via pad
merged with the stub it shares an extent with) in ascending order, and the least gap between
consecutive ones along the line: "DXF stubs X0:X1 ... gap G".

MEDIUM is "ms" (microstrip on a dielectric of height H) or "sl" (stripline between planes H
apart), ER the relative permittivity, H and T the height and the conductor thickness in
metres. Every lossy line of the netlist (Onnn a 0 b 0 LTRA_x with .MODEL LTRA_x LTRA R= L= G=
C= LEN=) has the impedance sqrt(L/C); its width is the one the closed form gives that
impedance on the substrate:

  microstrip: Hammerstad and Jensen, "Accurate models for microstrip computer-aided design",
  IEEE MTT-S 1980, with their thickness correction (the width increments du1 and dur);
  stripline: Wheeler, "Transmission-line properties of a strip line between parallel planes",
  IEEE Trans. MTT-26, 1978, with his thick-strip width increment.

The main line is the chain of lines from the source resistor's far node to the load resistor's
node; a stub is a line with one node on the chain. The metal a junction takes along the line is
the widest stub there (a pair of stubs joined by a line of no length is one junction). A line of
the chain needs at least the pieces of it its two junctions keep inside their metal: half the
junction's width less the main arm's reference-plane shift of Hammerstad's T-junction model at
F hertz (tools/tee_junction_reference.py; on stripline with H / 4 for h, the strips' parallel-plate
guide), held to 0 .. half the width, each arm's impedance
sqrt(L/C) and effective permittivity (c sqrt(LC))^2 as the netlist writes them (a port line's
from the closed form of the source or load resistance). Prints, per netlist, one line:

  NETLIST widths W1 W2 ... (every stub's width, ascending) verdict fits|overlap LEN SHARE

where LEN and SHARE are the length of the first line (from the source) shorter than what its
junctions take, or, when every line fits, of the line with the least room, and that share.
"""
import collections
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tee_junction_reference import line_shares  # noqa: E402

from scipy.optimize import brentq

ETA0 = 376.730313461
C0 = 299792458.0


def hj_z01(u):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    return ETA0 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))


def hj_eeff0(u, er):
    a = 1 + math.log((u ** 4 + (u / 52) ** 2) / (u ** 4 + 0.432)) / 49 + math.log(1 + (u / 18.1) ** 3) / 18.7
    b = 0.564 * ((er - 0.9) / (er + 3)) ** 0.053
    return (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / u) ** (-a * b)


def microstrip_z(w, er, h, t):
    u = w / h
    if t > 0:
        t1 = t / h
        coth = 1 / math.tanh(math.sqrt(6.517 * u))
        du1 = t1 / math.pi * math.log(1 + 4 * math.e / (t1 * coth ** 2))
        dur = 0.5 * (1 + 1 / math.cosh(math.sqrt(er - 1))) * du1
    else:
        du1 = dur = 0.0
    u1, ur = u + du1, u + dur
    eeff = hj_eeff0(ur, er) * (hj_z01(u1) / hj_z01(ur)) ** 2
    return hj_z01(ur) / math.sqrt(hj_eeff0(ur, er)), eeff


def stripline_z(w, er, b, t):
    if t > 0:
        m = 6 / (3 + 2 * t / (b - t))
        dw = t / math.pi * (1 - 0.5 * math.log((t / (2 * b - t)) ** 2 + (0.0796 * t / (w + 1.1 * t)) ** m))
    else:
        dw = 0.0
    wp = w + dw
    k = 4 * (b - t) / (math.pi * wp)
    return 30 / math.sqrt(er) * math.log(1 + k * (2 * k + math.sqrt((2 * k) ** 2 + 6.27))), er


def width_for(z, medium, er, h, t):
    f = microstrip_z if medium == "ms" else stripline_z
    return brentq(lambda w: f(w, er, h, t)[0] - z, 1e-4 * h, 1e3 * h, xtol=1e-15, rtol=1e-13)


def read_netlist(path):
    models, lines, resistors = {}, [], {}
    # A stripline's step in width is written as a series inductance (Lj..) on a node of its own:
    # a join of no length between the lines, so its two nodes are one node of the chain here.
    joined = {}

    def node(n):
        while n in joined:
            n = joined[n]
        return n

    raws = [raw.split() for raw in open(path, encoding="ascii", errors="replace")]
    for words in raws:
        if words and words[0].upper().startswith("LJ") and len(words) >= 4:
            a, b = node(int(words[1])), node(int(words[2]))
            if a != b:
                joined[max(a, b)] = min(a, b)
    for raw, words in zip(open(path, encoding="ascii", errors="replace"), raws):
        if not words:
            continue
        head = words[0].upper()
        if head == ".MODEL" and len(words) > 2 and words[2].upper() == "LTRA":
            vals = {k.upper(): float(v) for k, v in re.findall(r"\b([A-Za-z]+)=([-+0-9.eE]+)", raw)}
            models[words[1].upper()] = vals
        elif head.startswith("O") and len(words) >= 6:
            lines.append((node(int(words[1])), node(int(words[3])), words[5].upper()))
        elif head in ("RG", "RL"):
            resistors[head] = (node(int(words[1])), node(int(words[2])), float(words[3]))
    return models, lines, resistors


def chain_of(lines, resistors):
    """The main line's nodes from the source resistor's far node to the load resistor's node,
    and for each node the (previous node, line model) it is reached by (None at the start)."""
    edges = collections.defaultdict(list)
    for a, b, model in lines:
        edges[a].append((b, model))
        edges[b].append((a, model))
    start = next(n for n in resistors["RG"][:2] if n in edges)
    end = next(n for n in resistors["RL"][:2] if n in edges)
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
    return chain, previous


def check(medium, er, h, t, f, path):
    models, lines, resistors = read_netlist(path)
    chain, previous = chain_of(lines, resistors)
    on_chain = set(chain)
    chain_models = [previous[chain[k]][1] for k in range(1, len(chain))]

    def width(model):
        v = models[model]
        return width_for(math.sqrt(v["L"] / v["C"]), medium, er, h, t)

    def z_e(model):
        v = models[model]
        return math.sqrt(v["L"] / v["C"]), (C0 * math.sqrt(v["L"] * v["C"])) ** 2

    widths = []
    piece = collections.defaultdict(float)
    piece_stub = {}
    for a, b, model in lines:
        if (a in on_chain) and (b in on_chain):
            continue
        w = width(model)
        widths.append(w)
        if (a in on_chain) != (b in on_chain):
            node = a if a in on_chain else b
            if w > piece[node]:
                piece[node] = w
                piece_stub[node] = model
    # Nodes joined by lines of no length are one junction: the widest stub of either.
    group = list(range(len(chain)))
    for k, model in enumerate(chain_models):
        if models[model]["LEN"] == 0:
            group[k + 1] = group[k]
    merged = collections.defaultdict(float)
    junction = {}
    for k, node in enumerate(chain):
        if piece[node] > merged[group[k]]:
            merged[group[k]] = piece[node]
            junction[group[k]] = (piece[node],) + z_e(piece_stub[node])

    def port(z):
        w = width_for(z, medium, er, h, t)
        zz, e = (microstrip_z if medium == "ms" else stripline_z)(w, er, h, t)
        return zz, e

    chain_lines = [(models[m]["LEN"],) + z_e(m) for m in chain_models]
    # The shifts are read in each arm's parallel-plate guide: on stripline two guides of H / 2 in
    # parallel, Z = eta0 H / (4 D sqrt(er)), so H / 4 for h (tools/tee_junction_reference.py).
    guide_h = h / 4 if medium == "sl" else h
    shares, _ = line_shares(chain_lines, group, junction, (port(resistors["RG"][2]), port(resistors["RL"][2])), guide_h, f)
    tightest = first = None
    for k, model in enumerate(chain_models):
        length = models[model]["LEN"]
        share = shares[k]
        if length <= 0 or share <= 0:
            continue
        room = (length - share) / share
        if tightest is None or room < tightest[0]:
            tightest = (room, length, share)
        if first is None and length < share:
            first = (room, length, share)
    verdict = "overlap" if first is not None else "fits"
    pick = first if first is not None else tightest
    length, share = (pick[1], pick[2]) if pick else (0.0, 0.0)
    print("%s widths %s verdict %s %.12g %.12g"
          % (path, " ".join("%.12g" % w for w in sorted(widths)), verdict, length, share))


def dxf_stubs(path, centre_y):
    import ezdxf
    spans = []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() != "POLYLINE":
            continue
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        if min(ys) > centre_y or max(ys) < centre_y:
            spans.append((min(xs), max(xs)))
    merged = []
    for a, b in sorted(spans):
        # One stub's pieces (its length, a stacked stub, a pad) overlap in x; two stubs of one
        # junction pair do too and take the junction together.
        if merged and a < merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], b))
        else:
            merged.append((a, b))
    gap = min((merged[k + 1][0] - merged[k][1] for k in range(len(merged) - 1)), default=float("nan"))
    print("%s stubs %s gap %.12g" % (path, " ".join("%.12g:%.12g" % m for m in merged), gap))


def main(argv):
    if len(argv) == 3 and argv[0] == "--dxf":
        dxf_stubs(argv[1], float(argv[2]))
        return 0
    if len(argv) % 6 != 0 or not argv:
        print(__doc__)
        return 2
    for k in range(0, len(argv), 6):
        check(argv[k], float(argv[k + 1]), float(argv[k + 2]), float(argv[k + 3]), float(argv[k + 4]), argv[k + 5])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

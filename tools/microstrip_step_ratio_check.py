#!/usr/bin/python3
"""The largest width ratio of the steps of a microstrip chain of lines (a stepped-impedance
filter), worked out from its SPICE netlist as written and the published closed form of the
line widths.

  tools/microstrip_step_ratio_check.py ER H T NETLIST [ER H T NETLIST ...]

ER is the relative permittivity, H and T the dielectric height and the conductor thickness in
metres. The chain runs from the source resistor's far node to the load resistor's node through
the netlist's lossy lines (Onnn a 0 b 0 LTRA_x with .MODEL LTRA_x LTRA R= L= G= C= LEN=); each
line of some length has the width that Hammerstad and Jensen's closed form ("Accurate models
for microstrip computer-aided design", IEEE MTT-S 1980, with their thickness correction) gives
its impedance sqrt(L/C), and each port line the width of its resistor's value. A step is where
two consecutive widths meet (the port lines included); its ratio is the wider over the
narrower. Prints, per netlist, one line:

  NETLIST ratio R wide W1 narrow W2 least L widest M

R the largest step ratio, W1 and W2 the widths of that step, L the least width of the chain's
lines that holds every step within 100 : 1 (the widest strip of a step beyond it over 100, 0
where none is) and M the widest of the chain's lines.
"""
import os
import sys
import math

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stub_junction_check import chain_of, read_netlist, width_for  # noqa: E402


def check(er, h, t, path):
    models, lines, resistors = read_netlist(path)
    chain, previous = chain_of(lines, resistors)
    widths = [width_for(resistors["RG"][2], "ms", er, h, t)]
    for k in range(1, len(chain)):
        v = models[previous[chain[k]][1]]
        if v["LEN"] > 0:
            widths.append(width_for(math.sqrt(v["L"] / v["C"]), "ms", er, h, t))
    widths.append(width_for(resistors["RL"][2], "ms", er, h, t))
    worst = (1.0, widths[0], widths[0])
    least = 0.0
    for a, b in zip(widths, widths[1:]):
        wide, narrow = max(a, b), min(a, b)
        if wide / narrow > worst[0]:
            worst = (wide / narrow, wide, narrow)
        if wide / narrow > 100:
            least = max(least, wide / 100)
    print("%s ratio %.12g wide %.12g narrow %.12g least %.12g widest %.12g"
          % (path, worst[0], worst[1], worst[2], least, max(widths[1:-1])))


# argv is the whole command line, the script first (tools/serve_reference.py runs it so).
def main(argv):
    args = argv[1:]
    if len(args) % 4 != 0 or not args:
        print(__doc__)
        return 2
    for k in range(0, len(args), 4):
        check(float(args[k]), float(args[k + 1]), float(args[k + 2]), args[k + 3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

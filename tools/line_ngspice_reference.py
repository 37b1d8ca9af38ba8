#!/usr/bin/python3
"""Load voltages of a line chain from ngspice's AC analysis, pasted into
tests/circuit/lines/line_chain_ngspice_test.cpp.

The chain: a 1 V source with 50 ohm, a 50 ohm lossless line (T element), a 35 ohm open stub in
shunt, a 70 ohm lossless line, a lossy RLC line (LTRA: R 2 ohm/m, L 250 nH/m, C 100 pF/m,
0.3 m) and a 100 ohm load. The line delays give electrical lengths of 0.7, 0.5 and 1.0 rad at
1 GHz. The program's segment and stub models walk the same chain from the load.

Runs ngspice with an argument vector in a private temporary folder, removed afterwards.
"""
import math

from ngspice_ac import print_ac_rows

W1 = 2 * math.pi * 1e9
NETLIST = """line chain
V1 10 0 AC 1
RS 10 1 50
T1 1 0 2 0 Z0=50 TD={td1!r}
T2 2 0 3 0 Z0=35 TD={td2!r}
RX 3 0 1e15
T3 2 0 4 0 Z0=70 TD={td3!r}
O1 4 0 5 0 LMOD
.model LMOD LTRA R=2 L=2.5e-7 C=1e-10 LEN=0.3
RL 5 0 100
.ac lin 4 3e8 1.2e9
.control
set filetype=ascii
set wr_singlescale
option numdgt=15
run
wrdata {{out}} vr(5) vi(5)
.endc
.END
"""


def main():
    print_ac_rows(NETLIST.format(td1=0.7 / W1, td2=0.5 / W1, td3=1.0 / W1), "calvera-lines-")


if __name__ == "__main__":
    main()

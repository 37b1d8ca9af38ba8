#!/usr/bin/python3
"""Load voltages of one RLGC line from ngspice's AC analysis, pasted into
tests/host/rlgc_element_ngspice_test.cpp.

The circuit: a 1 V source with 50 ohm, a lossy line (LTRA: R 2 ohm/m, L 250 nH/m, C 100 pF/m,
G 0, 0.3 m) and a 100 ohm load. The test places the same line as an "RLGC_Tx" element, reads
its recorded length and per-metre values back, and walks the line with the program's segment
model.

Runs ngspice with an argument vector in a private temporary folder, removed afterwards.
"""
from ngspice_ac import print_ac_rows

NETLIST = """rlgc line
V1 10 0 AC 1
RS 10 1 50
O1 1 0 2 0 LMOD
.model LMOD LTRA R=2 L=2.5e-7 C=1e-10 LEN=0.3
RL 2 0 100
.ac lin 4 3e8 1.2e9
.control
set filetype=ascii
set wr_singlescale
option numdgt=15
run
wrdata {out} vr(2) vi(2)
.endc
.END
"""


def main():
    print_ac_rows(NETLIST, "calvera-rlgc-")


if __name__ == "__main__":
    main()

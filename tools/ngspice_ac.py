"""Runs an ngspice AC analysis for the reference scripts and prints its rows as C++ initialisers.

The netlist template names its data file {out}; ngspice runs with an argument vector in a
private temporary folder, removed afterwards.
"""
import shutil
import subprocess
import tempfile


def print_ac_rows(netlist, prefix):
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        cir = folder + "/circuit.cir"
        out = folder + "/circuit.dat"
        with open(cir, "w") as f:
            f.write(netlist.replace("{out}", out))
        # ngspice -b exits with 1 after a control block even when the analysis ran: the data
        # file is the test of success.
        run = subprocess.run(["ngspice", "-b", cir], cwd=folder, capture_output=True, text=True)
        try:
            f = open(out)
        except OSError:
            raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
        with f:
            for line in f:
                p = line.split()
                if len(p) >= 3:
                    print("{%sL, %sL, %sL}," % (p[0], p[1], p[2]))
    finally:
        shutil.rmtree(folder)

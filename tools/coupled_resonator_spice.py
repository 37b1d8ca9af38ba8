"""ngspice runs of a shunt-resonator ladder coupled by series capacitors.

Shared by the coupled-form table generators: the ladder goes to ngspice as a netlist, one AC point
per frequency, and the load voltage's magnitude comes back (the source is 1 V behind rs).
"""

import shutil
import subprocess
import tempfile


def netlist(parts, rs, rl, freqs, folder):
    shunt_c, shunt_l, series_c = parts
    n = len(shunt_c)
    lines = ["coupled resonators", "V1 in 0 AC 1", "RS in n1 %.15g" % rs]
    for k in range(n):
        lines.append("C%d n%d 0 %.15g" % (k + 1, k + 1, shunt_c[k]))
        lines.append("L%d n%d 0 %.15g" % (k + 1, k + 1, shunt_l[k]))
    for k, c in enumerate(series_c):
        lines.append("CC%d n%d n%d %.15g" % (k + 1, k + 1, k + 2, c))
    lines.append("RL n%d 0 %.15g" % (n, rl))
    lines.append(".control")
    for i, f in enumerate(freqs):
        lines.append("ac lin 1 %.15g %.15g" % (f, f))
        lines.append("wrdata %s/p%d.dat v(n%d)" % (folder, i, n))
    lines += ["quit", ".endc", ".end"]
    return "\n".join(lines) + "\n"


def load_voltages(parts, rs, rl, freqs, prefix="coupled-resonators-"):
    """|V(load)| at each frequency, from ngspice run on the netlist in a fresh temporary folder."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        with open(folder + "/c.cir", "w") as f:
            f.write(netlist(parts, rs, rl, freqs, folder))
        run = subprocess.run(["ngspice", "-b", folder + "/c.cir"], cwd=folder, capture_output=True, text=True)
        out = []
        for i in range(len(freqs)):
            try:
                with open("%s/p%d.dat" % (folder, i)) as f:
                    p = f.read().split()
            except OSError:
                raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
            out.append(abs(complex(float(p[1]), float(p[2]))))
        return out
    finally:
        shutil.rmtree(folder)

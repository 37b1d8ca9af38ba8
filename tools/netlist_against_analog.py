#!/usr/bin/python3
"""Holds a saved SPICE netlist, run in ngspice as written, to an analog response scipy designs.

    netlist_against_analog.py NETLIST NODE "REFERENCE" [--gain G] [--fmin F] [--fmax F]
                              [--points N] [--ratio R] [--refnode NODE]

NETLIST is the file the program saved. It is first run in ngspice exactly as written (its own
analyses; the run must end without an error line), then a copy gets a control block before
".END" that writes V(NODE) (divided by V(REFNODE) when given) over a log sweep.
REFERENCE is a Python expression over scipy.signal (as `signal`) and numpy (as `np`) that gives
(b, a) of an analog transfer function in rad/s, e.g.
    "signal.cheby1(4, 1, 2*np.pi*10e3, 'highpass', analog=True)"
The reference is multiplied by G (default 1). Prints the largest relative error of the complex
response and of its magnitude in dB, and the magnitude at a few frequencies.
"""
import argparse
import shutil
import subprocess
import tempfile

import numpy as np
from scipy import signal


def run_as_written(netlist_text, folder):
    """Runs the netlist in ngspice exactly as saved; stops on any error line it reports."""
    plain = folder + "/as_written.cir"
    with open(plain, "w") as f:
        f.write(netlist_text)
    run = subprocess.run(["ngspice", "-b", plain], cwd=folder, capture_output=True, text=True)
    bad = [l for l in (run.stdout + run.stderr).splitlines()
           if "error" in l.lower() and "no error" not in l.lower()]
    if bad:
        raise SystemExit("ngspice reports on the netlist as written:\n" + "\n".join(bad))


def ngspice_sweep(netlist_text, node, refnode, fmin, fmax, points):
    folder = tempfile.mkdtemp(prefix="netlist-check-")
    try:
        run_as_written(netlist_text, folder)
        out = folder + "/sweep.dat"
        probe = "v(%s)" % node if not refnode else "v(%s)/v(%s)" % (node, refnode)
        control = (".control\nset wr_singlescale\nac dec %d %.17g %.17g\n"
                   "let h = %s\nwrdata %s real(h) imag(h)\n.endc\n" % (points, fmin, fmax, probe, out))
        lines = netlist_text.splitlines()
        ends = [i for i, l in enumerate(lines) if l.strip().upper() == ".END"]
        if not ends:
            raise SystemExit("the netlist has no .END line")
        lines.insert(ends[0], control)
        swept = folder + "/swept.cir"
        with open(swept, "w") as f:
            f.write("\n".join(lines) + "\n")
        run = subprocess.run(["ngspice", "-b", swept], cwd=folder, capture_output=True, text=True)
        try:
            data = np.loadtxt(out)
        except OSError:
            raise SystemExit("ngspice wrote no data:\n" + run.stdout + run.stderr)
        return data[:, 0], data[:, 1] + 1j * data[:, 2]
    finally:
        shutil.rmtree(folder)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("netlist")
    p.add_argument("node")
    p.add_argument("reference")
    p.add_argument("--refnode", default="")
    p.add_argument("--gain", type=float, default=1.0)
    p.add_argument("--fmin", type=float, default=1e2)
    p.add_argument("--fmax", type=float, default=1e6)
    p.add_argument("--points", type=int, default=100)
    p.add_argument("--floor-db", type=float, default=-80.0,
                   help="points where the reference is below this level (dB re its peak) "
                        "count in the dB figure only")
    a = p.parse_args()
    with open(a.netlist) as f:
        text = f.read()
    f, h = ngspice_sweep(text, a.node, a.refnode, a.fmin, a.fmax, a.points)
    b, den = eval(a.reference, {"signal": signal, "np": np})
    _, ref = signal.freqs(b, den, worN=2 * np.pi * f)
    ref = ref * a.gain
    peak = np.max(np.abs(ref))
    keep = np.abs(ref) > peak * 10 ** (a.floor_db / 20)
    rel = np.abs(h - ref)[keep] / peak
    db = np.abs(20 * np.log10(np.abs(h[keep])) - 20 * np.log10(np.abs(ref[keep])))
    print("points %d (above floor %d)" % (len(f), keep.sum()))
    print("largest |H - ref| / peak: %.3g" % rel.max())
    print("largest dB difference above the floor: %.3g dB" % db.max())
    for fr in np.geomspace(a.fmin, a.fmax, 9):
        i = np.argmin(np.abs(f - fr))
        print("  %12.6g Hz  ngspice %10.5f dB  reference %10.5f dB" %
              (f[i], 20 * np.log10(abs(h[i])), 20 * np.log10(abs(ref[i]))))


if __name__ == "__main__":
    main()

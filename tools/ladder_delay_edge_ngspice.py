#!/usr/bin/python3
"""The pass-band edge level and the group-delay band edge of a saved low-pass netlist, from
ngspice alone.

    ladder_delay_edge_ngspice.py NETLIST NODE --f F [--gain G] [--fmax FMAX] [--points N]

NETLIST is run first exactly as written (no error line allowed). A copy with a control block
sweeps V(NODE) linearly from 0 to FMAX. Printed:
  * the loss at F in dB, V(NODE) divided by G (G = 0.5 for a ladder between equal resistors
    driven by a 1 V source, the divider's own half);
  * the group delay tau = -d(phase)/d(omega) from the unwrapped phase: tau(0), its extrema
    (relative to tau(0)), and the band edge of an equiripple delay: the frequency above the last
    maximum where the falling delay returns to tau(0).
Nothing of the program's own arithmetic is used.
"""
import argparse
import shutil
import subprocess
import tempfile

import numpy as np


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("netlist")
    ap.add_argument("node")
    ap.add_argument("--f", type=float, required=True)
    ap.add_argument("--gain", type=float, default=0.5)
    ap.add_argument("--fmax", type=float, default=None)
    ap.add_argument("--points", type=int, default=4001)
    a = ap.parse_args()
    text = open(a.netlist).read()
    fmax = a.fmax or 4 * a.f
    folder = tempfile.mkdtemp(prefix="delay-edge-")
    try:
        plain = folder + "/as_written.cir"
        open(plain, "w").write(text)
        run = subprocess.run(["ngspice", "-b", plain], cwd=folder, capture_output=True, text=True)
        bad = [l for l in (run.stdout + run.stderr).splitlines()
               if "error" in l.lower() and "no error" not in l.lower()]
        if bad:
            raise SystemExit("ngspice reports on the netlist as written:\n" + "\n".join(bad))
        out = folder + "/sweep.dat"
        lines = [l for l in text.splitlines()
                 if not l.strip().upper().startswith((".AC", ".TRAN", ".PLOT", ".PRINT", ".SAVE", ".END"))]
        lines += [".control", "set wr_singlescale", "set filetype=ascii", "set numdgt=15",
                  "ac lin %d %g %g" % (a.points, fmax / a.points, fmax),
                  "wrdata %s vr(%s) vi(%s)" % (out, a.node, a.node), ".endc", ".end"]
        open(folder + "/sweep.cir", "w").write("\n".join(lines) + "\n")
        subprocess.run(["ngspice", "-b", folder + "/sweep.cir"], cwd=folder, capture_output=True, text=True)
        d = np.loadtxt(out)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    f, h = d[:, 0], (d[:, 1] + 1j * d[:, 2]) / a.gain
    loss = -20 * np.log10(np.abs(np.interp(a.f, f, np.abs(h))))
    print("loss at %g Hz: %.6f dB" % (a.f, loss))
    w = 2 * np.pi * f
    tau = -np.gradient(np.unwrap(np.angle(h)), w)
    t0 = tau[0]
    print("tau(0) = %.6g s" % t0)
    dt = np.diff(tau)
    ext = [i for i in range(1, len(dt)) if dt[i - 1] * dt[i] < 0]
    if len(ext) > 40:
        raise SystemExit("%d delay extrema: the sweep data are too coarse to tell" % len(ext))
    for i in ext:
        print("  extremum at %.6g Hz: tau/tau(0) - 1 = %+.5f" % (f[i], tau[i] / t0 - 1))
    maxima = [i for i in ext if dt[i - 1] > 0]
    if not maxima:
        print("no delay maximum: maximally flat, no equiripple band edge")
        return
    last = maxima[-1]
    j = last + int(np.argmax(tau[last:] < t0))
    edge = f[j - 1] + (f[j] - f[j - 1]) * (tau[j - 1] - t0) / (tau[j - 1] - tau[j])
    print("delay band edge (back to tau(0) after the last maximum): %.6g Hz" % edge)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""ngspice step of a 1 kHz fifth-order Butterworth ladder (50 ohm, shunt capacitor first)
against scipy's step of its transfer function, with the source's step written as the netlists
write it: a rise of a thousandth of the cut-off's period, and, for comparison, a rise of 0 (which
SPICE takes as the print step). Prints the largest difference as a fraction of the final value.
Run with Debian's python (scipy) and ngspice on the PATH."""
import subprocess
import tempfile

import numpy as np
from scipy import signal

WC = 2 * np.pi * 1e3
R = 50.0
G = [0.6180339887, 1.6180339887, 2.0, 1.6180339887, 0.6180339887]


def ngspice_step(rise, folder):
    out = f"{folder}/step_{rise}.txt"
    lines = [
        "bw5", f"V1 1 0 AC 1 PULSE 0 1 0 {rise} 0", "R0 1 2 50",
        f"C1 2 0 {G[0] / (R * WC):.12g}", f"L2 2 3 {G[1] * R / WC:.12g}", f"C3 3 0 {G[2] / (R * WC):.12g}",
        f"L4 3 4 {G[3] * R / WC:.12g}", f"C5 4 0 {G[4] / (R * WC):.12g}", "R6 4 0 50",
        ".TRAN 1E-05 0.004 0 1E-07", ".control", "run", f"wrdata {out} v(4)", ".endc", ".END"]
    path = f"{folder}/step_{rise}.cir"
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["ngspice", "-b", path], capture_output=True)  # rc 1 after a .control block in batch mode
    d = np.loadtxt(out)
    return d[:, 0], d[:, 1]


def main():
    b, a = signal.butter(5, WC, analog=True)
    t = np.linspace(0, 0.004, 40001)
    _, y = signal.step(signal.StateSpace(*signal.tf2ss(0.5 * b, a)), T=t)
    with tempfile.TemporaryDirectory() as folder:
        for rise in (f"{1 / (1000 * WC):.4G}", "0"):
            ts, vs = ngspice_step(rise, folder)
            print(f"rise {rise}: largest difference {np.max(np.abs(np.interp(t, ts, vs) - y)) / 0.5:.3g} of the final value")


if __name__ == "__main__":
    main()

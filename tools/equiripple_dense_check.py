#!/usr/bin/python3
"""Checks the program's long equiripple low passes between the points of their design grid.

A small driver (compiled here with the exchange's sources and the built numeric library, in a fresh
temporary directory)
designs each case with design_equiripple_fir (20 grid points per extremal) and prints its taps;
scipy.signal.freqz then evaluates the taps' response on a grid 40 times the design grid over the
pass band [0, p] and the stop band [s, 0.5] (cycles per sample). Printed per case: the largest
weighted error, the smallest local extreme of |weighted error|, and their spread (largest over
smallest, less 1). The optimum has every extreme at its deviation; scipy's own remez does not
converge on these cases, so only the response is taken from scipy.

  tools/equiripple_dense_check.py [BUILD_DIR]   (default: build)
Exit status 1 when a spread passes 0.1 %.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

CASES = [  # taps, pass edge, stop edge, ripple ratio (pass-band over stop-band deviation)
    (1001, 0.2, 0.21, 1.0),
    (1001, 0.2, 0.21, 15.0),
    (2001, 0.2, 0.205, 1.0),
    (2001, 0.2, 0.205, 15.0),
]
DENSITY = 20
FINE = 40

DRIVER = r"""
#include "approx/equiripple_fir.h"
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
int main(int argc, char** argv)
{
    const int n = std::atoi(argv[1]);
    std::vector<long double> h(static_cast<std::size_t>(n));
    auto work = std::make_unique<EquirippleWork>();
    if (!design_equiripple_fir(*work, n, std::atoi(argv[5]), std::strtold(argv[4], nullptr),
                               std::strtold(argv[2], nullptr), std::strtold(argv[3], nullptr), h.data()))
        return 2;
    for (long double v : h) std::printf("%.21Le\n", v);
    return 0;
}
"""


def spread(h, p, s, rho):
    m = (len(h) + 1) // 2
    points = (m + 1) * DENSITY * FINE
    peak, floor = 0.0, np.inf
    for lo, hi, weight, desired in ((0.0, p, 1.0 / rho, 1.0), (s, 0.5, 1.0, 0.0)):
        n = int(points * (hi - lo) / (p + 0.5 - s))
        f = np.linspace(lo, hi, n + 1)
        _, H = signal.freqz(h, worN=2 * np.pi * f)
        # Linear phase: the amplitude is the response turned back by the delay of (N-1)/2 taps.
        a = np.real(H * np.exp(1j * 2 * np.pi * f * (len(h) - 1) / 2))
        e = np.abs(weight * (desired - a))
        peak = max(peak, e.max())
        inner = (e[1:-1] >= e[:-2]) & (e[1:-1] >= e[2:])
        floor = min(floor, e[1:-1][inner].min())
    return peak, floor, peak / floor - 1


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sources = [os.path.join(root, "src", "approx", f) for f in ("equiripple_fir.cpp", "freq_sampling.cpp", "barycentric_double.cpp")]
    libs = [os.path.join(build, "src", "numeric", "libcalvera_numeric.a")]
    worst = 0.0
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "driver.cpp")
        exe = os.path.join(tmp, "driver")
        with open(src, "w") as out:
            out.write(DRIVER)
        subprocess.run(["g++", "-std=c++20", "-O2", "-I", os.path.join(root, "src"), src, *sources, *libs,
                        "-o", exe], check=True)
        for n, p, s, rho in CASES:
            run = subprocess.run([exe, str(n), repr(p), repr(s), repr(rho), str(DENSITY)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{n} taps {p}/{s} rho {rho}: refused")
                worst = np.inf
                continue
            h = np.array([float(v) for v in run.stdout.split()])
            peak, floor, sp = spread(h, p, s, rho)
            worst = max(worst, sp)
            print(f"{n} taps {p}/{s} rho {rho:g}: largest {peak:.6e} smallest extreme {floor:.6e} "
                  f"spread {100 * sp:.4f} %")
    return 0 if worst <= 1e-3 else 1


if __name__ == "__main__":
    sys.exit(main())

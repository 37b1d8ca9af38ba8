#!/usr/bin/python3
"""scipy's time for the work of two benchmarks, to be run beside them on the same machine.

  equiripple/101         scipy.signal.remez, 101 taps, edges 0.1 and 0.1 + 5/101, stop-band
                         weight 15 against the pass band, grid density 20 (bench_digital)
  equiripple/1001        the same with 1001 taps and edges 0.1 and 0.1 + 5/1001
  equiripple_narrow      1001 taps, edges 0.2 and 0.21, equal weights: scipy does not converge
                         (it raises after a few iterations; the time to that point is shown)
  elliptic_response_500  scipy.signal.freqs of the order-8 elliptic low pass (0.5 dB, 60 dB) at
                         500 points from 0.01 to 3 rad/s (bench_polynomial)

Prints the median and the fastest of nine runs of each, in the benchmarks' units.
"""
import timeit

import numpy as np
from scipy import signal


def report(name, call, number, scale, unit):
    call()
    times = np.array(timeit.repeat(call, number=number, repeat=9)) / number * scale
    print("%-24s median %8.3f %s   fastest %8.3f %s" % (name, np.median(times), unit, times.min(), unit))


def main():
    taps = 101
    stop = 0.1 + 5 / taps
    report("equiripple/101", lambda: signal.remez(taps, [0, 0.1, stop, 0.5], [1, 0], weight=[1, 15],
                                                  grid_density=20), 50, 1e3, "ms")
    long_stop = 0.1 + 5 / 1001
    report("equiripple/1001", lambda: signal.remez(1001, [0, 0.1, long_stop, 0.5], [1, 0], weight=[1, 15],
                                                   grid_density=20), 1, 1e3, "ms")

    def narrow():
        try:
            signal.remez(1001, [0, 0.2, 0.21, 0.5], [1, 0], grid_density=20)
        except ValueError:
            pass

    report("equiripple_narrow", narrow, 1, 1e3, "ms")
    z, p, k = signal.ellipap(8, 0.5, 60)
    b, a = signal.zpk2tf(z, p, k)
    w = 0.01 + 2.99 * np.arange(500) / 499
    report("elliptic_response_500", lambda: signal.freqs(b, a, worN=w), 200, 1e6, "us")


if __name__ == "__main__":
    main()

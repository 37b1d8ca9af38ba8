#!/usr/bin/python3
"""scipy's time for the designs of bench_design_core and the root finding of bench_roots, to be
run beside them on the same machine.

  butterworth_10         scipy.signal.butter(10, 1, analog=True): prototype poles, gain and the
                         polynomial form of G(s)
  chebyshev_10           scipy.signal.cheby1(10, 0.5, 1, analog=True)
  elliptic_8_low_pass    scipy.signal.ellip(8, 0.5, 60, 1, analog=True)
  elliptic_8_band_pass   scipy.signal.ellip(8, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True)
                         (order 16, as the program's band pass of order 8)
  buttap_poly_10         scipy.signal.buttap(10) and numpy.poly of its poles: the work the speed
                         issue timed at 15 us beside the 176 us of the program's design
  roots_butterworth/N    numpy.roots of the Butterworth polynomial of order N (companion-matrix
                         eigenvalues in double precision: not the same work, a yardstick only)

Prints the median and the fastest of nine runs of each, in microseconds.
"""
import timeit

import numpy as np
from scipy import signal


def report(name, call, number):
    call()
    times = np.array(timeit.repeat(call, number=number, repeat=9)) / number * 1e6
    print("%-24s median %9.2f us   fastest %9.2f us" % (name, np.median(times), times.min()))


def main():
    report("butterworth_10", lambda: signal.butter(10, 1, analog=True), 2000)
    report("buttap_poly_10", lambda: np.poly(signal.buttap(10)[1]), 2000)
    report("chebyshev_10", lambda: signal.cheby1(10, 0.5, 1, analog=True), 2000)
    report("elliptic_8_low_pass", lambda: signal.ellip(8, 0.5, 60, 1, analog=True), 500)
    report("elliptic_8_band_pass",
           lambda: signal.ellip(8, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True), 500)
    for n in (10, 20, 40):
        _, a = signal.butter(n, 1, analog=True)
        report("roots_butterworth/%d" % n, lambda a=a: np.roots(a), 500)


if __name__ == "__main__":
    main()

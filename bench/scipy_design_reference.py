#!/usr/bin/python3
"""scipy's CPU time for the work of bench_versus_scipy, which starts this script itself in the same
run and prints the ratios. Every case names the same work on both sides:

  butterworth/N          scipy.signal.butter(N, 1, analog=True): prototype poles, gain and the
                         polynomial form of G(s)
  chebyshev1/N           scipy.signal.cheby1(N, 0.5, 1, analog=True)
  elliptic_low_pass/N    scipy.signal.ellip(N, 0.5, 60, 1, analog=True)
  elliptic_band_pass/N   scipy.signal.ellip(N, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True)
                         (order 2N, as the program's band pass of order N)
  elliptic_asymmetric/N  the same call (the program's asymmetric band pass of equal sides gives
                         the same response)
  elliptic_low_pass_window/N, elliptic_band_pass_window/N
                         the same calls as elliptic_low_pass/N and elliptic_band_pass/N (the
                         program's design as the continuous driver makes it for its window)
  bessel/N               scipy.signal.bessel(N, 1, analog=True, norm='mag') (-3 dB at 1 rad/s, as
                         the program's Bessel low pass with the standard cut-off)
  remez/T                scipy.signal.remez, T taps, edges 0.1 and 0.1 + 5/T, stop-band weight 15
                         against the pass band, grid density 20
  remez_band_pass/T      scipy.signal.remez, T taps, bands [0, 0.2 - 5/T], [0.2, 0.3],
                         [0.3 + 5/T, 0.5], amplitudes 0, 1, 0, weights 15, 1, 15, grid density 20
  remez_band_stop/T      the same with bands [0, 0.2], [0.2 + 5/T, 0.3 - 5/T], [0.3, 0.5],
                         amplitudes 1, 0, 1, weights 1, 15, 1
  response/500           scipy.signal.freqs of the order-8 elliptic low pass (0.5 dB, 60 dB) at
                         500 points from 0.01 to 3 rad/s
  strip_array/7          tools/strip_array_field.py (scipy.sparse LU of a finite-volume grid, two
                         grids extrapolated): the capacitance matrices with the dielectric and
                         in air of seven strips 3 mm wide, gaps 0.5, 3, 3.8, 3.8, 3, 0.5 mm, on
                         FR-4 (er 4.4) 1.6 mm, as the program's one cross-section solution
  interdigital_fr4/5     the same field solution: one of the some 27 cross-sections the
                         program's whole interdigital design on FR-4 solves
  hairpin_alumina/5      the field solution of the hairpin's outer coupled section on alumina
                         0.635 mm (two strips 0.26 mm wide, 0.09 mm apart): one of the
                         cross-sections the program's whole hairpin design solves

  scipy_design_reference.py [CASE ...]

prints one line per case, "CASE median_us fastest_us": CPU time (time.process_time) per call,
the median and the fastest of 11 rounds, each round long enough (at least 20 ms) for the clock
(3 rounds of one call for a call of more than a quarter of a second).
Without arguments every case is timed.
"""
import sys
import time
import timeit

import os

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import strip_array_field  # noqa: E402

ORDERS = (5, 10, 20, 40)


def remez(taps):
    stop = 0.1 + 5 / taps
    return lambda: signal.remez(taps, [0, 0.1, stop, 0.5], [1, 0], weight=[1, 15], grid_density=20)


def remez_bands(taps, band_stop):
    t = 5 / taps
    if band_stop:
        edges, amplitudes, weights = [0, 0.2, 0.2 + t, 0.3 - t, 0.3, 0.5], [1, 0, 1], [1, 15, 1]
    else:
        edges, amplitudes, weights = [0, 0.2 - t, 0.2, 0.3, 0.3 + t, 0.5], [0, 1, 0], [15, 1, 15]
    return lambda: signal.remez(taps, edges, amplitudes, weight=weights, grid_density=20)


def response():
    z, p, k = signal.ellipap(8, 0.5, 60)
    b, a = signal.zpk2tf(z, p, k)
    w = 0.01 + 2.99 * np.arange(500) / 499
    return lambda: signal.freqs(b, a, worN=w)


def seven_strips():
    return strip_array_field.capacitances(3e-3, [0.5e-3, 3e-3, 3.8e-3, 3.8e-3, 3e-3, 0.5e-3], 1.6e-3, 4.4)


def hairpin_section():
    return strip_array_field.capacitances(0.257e-3, [0.0896e-3], 0.635e-3, 9.8)


def cases():
    table = {}
    for n in ORDERS:
        table["butterworth/%d" % n] = lambda n=n: signal.butter(n, 1, analog=True)
        table["chebyshev1/%d" % n] = lambda n=n: signal.cheby1(n, 0.5, 1, analog=True)
        table["elliptic_low_pass/%d" % n] = lambda n=n: signal.ellip(n, 0.5, 60, 1, analog=True)
        table["elliptic_band_pass/%d" % n] = \
            lambda n=n: signal.ellip(n, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True)
    table["elliptic_low_pass/8"] = lambda: signal.ellip(8, 0.5, 60, 1, analog=True)
    table["elliptic_band_pass/8"] = lambda: signal.ellip(8, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True)
    for n in (10, 20):
        table["bessel/%d" % n] = lambda n=n: signal.bessel(n, 1, analog=True, norm='mag')
    for n in (5, 10):
        table["elliptic_asymmetric/%d" % n] = \
            lambda n=n: signal.ellip(n, 0.5, 60, [0.8, 1.25], 'bandpass', analog=True)
    for n in (5, 10, 20):
        table["elliptic_low_pass_window/%d" % n] = table["elliptic_low_pass/%d" % n]
        table["elliptic_band_pass_window/%d" % n] = table["elliptic_band_pass/%d" % n]
    table["remez/101"] = remez(101)
    table["remez/1001"] = remez(1001)
    for t in (201, 1001, 2001):
        table["remez_band_pass/%d" % t] = remez_bands(t, False)
        table["remez_band_stop/%d" % t] = remez_bands(t, True)
    table["response/500"] = response()
    table["strip_array/7"] = seven_strips
    table["interdigital_fr4/5"] = seven_strips
    table["hairpin_alumina/5"] = hairpin_section
    return table


def measure(call):
    start = time.process_time()
    call()
    rounds = 3 if time.process_time() - start > 0.25 else 11
    timer = timeit.Timer(call, timer=time.process_time)
    number = 1
    while timer.timeit(number) < 0.02:
        number *= 2
    times = np.array(timer.repeat(number=number, repeat=rounds)) / number * 1e6
    return np.median(times), times.min()


def main():
    table = cases()
    names = sys.argv[1:] or sorted(table)
    for name in names:
        if name not in table:
            print("%s unknown" % name)
            continue
        median, fastest = measure(table[name])
        print("%s %.3f %.3f" % (name, median, fastest), flush=True)


if __name__ == "__main__":
    main()

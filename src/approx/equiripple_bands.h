#pragma once
// Equiripple (minimax) design of linear-phase FIR filters with an odd number of taps over several
// bands, each with a desired amplitude and a weight: the exchange iteration on a dense grid over
// the bands (frequencies in cycles per sample), the response interpolated in barycentric form in
// x = cos(2 pi f); the converged response is turned into taps by frequency sampling. It serves
// the band-pass and band-stop designs, whose three bands no low-pass design reaches.
#include <vector>

struct equiripple_band {
    long double low = 0;   // band edges, cycles per sample, 0 <= low < high <= 0.5
    long double high = 0;
    long double desired = 0;  // the amplitude the band approximates
    long double weight = 1;   // the error's weight there (deviation = common deviation / weight)
};

// True when the bands are given in ascending order, each of positive width, apart from each
// other, inside [0, 0.5], with positive weights.
bool equiripple_bands_valid(const std::vector<equiripple_band>& bands);

// The design: `ntaps` (odd, at least 3) taps written into `taps`, and the common deviation of the
// optimum (each band's deviation from its amplitude is that over its weight) into `deviation`.
// False, every tap 0, when the bands are not valid, the count is not odd, or the exchange ends
// without an equiripple response (the weighted error on the grid peaking above 1.05 times the
// deviation after the last pass, or a deviation of 0).
bool design_equiripple_bands(const std::vector<equiripple_band>& bands, int ntaps, int density, long double* taps,
                             long double& deviation);

#pragma once
// The discrete Fourier transform of a sequence whose length is a power of two (iterative
// radix 2, in place): X[k] = sum over n of x[n] exp(sign 2 pi i k n / N), unscaled.
#include <complex>
#include <vector>

// False, the sequence untouched, when its length is not a power of two (or is 0).
bool fft_in_place(std::vector<std::complex<long double>>& x, int sign);

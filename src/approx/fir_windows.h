#pragma once
// The windows of the windowed FIR designs, over taps n = 0..N.

#include <vector>

// The closed-form windows of FIR types 1 to 6 at tap n of N + 1 (Bartlett, Hann, Hamming,
// Blackman, four-term Blackman-Harris, Kaiser with beta): the cosines are taken of double
// arguments. Type 0 (no window) and any other type give 1.
long double fir_window_value(int ftype, int n, int N, long double beta);

// The Dolph-Chebyshev window of N + 1 taps whose side lobes lie atten_db below its main lobe:
// its spectrum is T_N(x0 cos(w/2)) with T_N(x0) = 10^(atten_db/20), so every side lobe reaches
// exactly 1 against the main-lobe peak. Not normalised (the peak of the spectrum is
// 10^(atten_db/20)). N = 0 gives the single tap 1.
std::vector<long double> dolph_chebyshev_window(int N, long double atten_db);

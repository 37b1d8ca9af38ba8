#pragma once
// The Elliptic (Cauer) prototype, type 6.
//
// K(s) = N(s)/D(s) is found by a fixed-point iteration: starting from the Chebyshev polynomial
// P_n, the transmission zeros are the reciprocal images r/w_i of the current reflection zeros
// w_i (D = s^n N(r/s), r the stop-band to pass-band edge ratio), and N is the equiripple
// numerator for those transmission zeros (x_roots_to_s_poly with p_k = sqrt(1 - 1/w_k^2)).
// The pair settles on the self-reciprocal elliptic rational function: equiripple in the pass
// band |w| <= 1 with |K| peaking at 1, equiripple in the stop band |w| >= r.
//
// Reads the design globals (norder, passf, dbrip, the class flags, the band edges) and the
// main window's "Zig Zag" and "Hi/Lo 2" boxes; writes `ks` and sets ks.val = 1, or shows
// "Passband Ripple Cannot be Zero" and sets ks.val = 0 for a zero ripple. A `passf` of 1 or
// less is replaced by 1.2. With the stop band given in dB (`ldb`, outside a refining search) the
// edge ratio comes from the degree equation (elliptic_stopband_ratio), `passf` and `passfdb`
// receive it and `stopfreq` is set for the class. `passf_work` ends as the stop-band edge.
void elliptic_prototype();

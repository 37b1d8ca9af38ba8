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
// Reads the design globals (norder, norderhi, passf, passfhi, dbrip, the class flags, the band
// edges, the even-order and constriction options) and the main window's "Zig Zag", "Hi/Lo 2",
// "Mod Pass", "Mod Stop" and "Constrict Ripple" boxes; writes `ks` and sets ks.val = 1, or shows
// "Passband Ripple Cannot be Zero" and sets ks.val = 0 for a zero ripple. A `passf` of 1 or less
// is replaced by 1.2. With the stop band given in dB (`ldb`, outside a refining search) the edge
// ratio comes from the degree equation (elliptic_stopband_ratio), `passf`, `passfdb` and
// `passf_base` receive it and `stopfreq` is set for the class. `passf_work` ends as the
// stop-band edge.
//
// The even-order modification moves the lowest reflection zero to the origin and, with a
// rebuild, the highest transmission zero to infinity (both keep w = 1 and |K(j)| = 1); with the
// stop band given as a ratio the design then runs once more with the ratio corrected by the
// rebuild. An asymmetric band pass (a high-side order, unequal sides) comes from the zero
// iteration of the two sides, with the two ratios matched to the asked attenuations in dB.
// "Constrict Ripple" runs the plain design first, refuses a constriction beyond its first ripple
// turn with the largest possible one, and hands the constricted pass band to the Chebyshev I
// generator with the elliptic transmission zeros ("Pass", "Stop"), or alternates with it
// ("Both").
void elliptic_prototype();

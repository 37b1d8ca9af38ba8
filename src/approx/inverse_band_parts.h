#pragma once
// Pieces shared by the Chebyshev II and hourglass generators: the zig-zag spread constant, the
// even-order rebuild condition, the ending of an asymmetric band design and the failure after a
// refused inner Chebyshev I design.

#include "approx/stopband_shared.h"

// Zig-zag spread constant for the transmission zeros in s: base * sqrt(max(0.1, bw/cutfr)) *
// (passf / 1.1)^3, where the base depends on the order (Chebyshev II: 7.5 for order 5, 12 for
// order 7, 15 otherwise; hourglass: 5.5, 8.5 and 12).
long double zigzag_spread_constant(long double base);

// The even-order rebuild of K (the highest transmission-zero pair sent to infinity) applies:
// without constriction when the even-order modification is in force and no diplexer is
// designed, or for an even order of a diplexer.
bool even_order_rebuild_applies();

// Stop-band edges and attenuations of a finished asymmetric band design from the normalised
// stop-band edges lo (the norder side) and hi (the norderhi side): the ks.param fields cutfr,
// stopfreq and stopfreqhi, the globals stopfreq, stopfreqhi, and (unless the stop band is given
// in dB) stopdb and stopdbhi from the outermost extrema of K; the band edges back from `entry`
// after a narrow-band widening; ks.val = 1.
void finish_asymmetric_band(long double lo, long double hi, const saved_bands& entry);

// The inner Chebyshev I design was refused (ks.val 0, with or without its notice): the band
// edges go back to their entry values and K stays invalid.
void refuse_after_inner_design(const saved_bands& entry);

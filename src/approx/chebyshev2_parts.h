#pragma once
// The pieces of the Chebyshev II generator, shared between its source files.

#include "approx/stopband_shared.h"

// Base of the zig-zag spread constant: 7.5 for order 5, 12 for order 7, 15 otherwise.
inline long double chebyshev2_zigzag_base(int order)
{
    return order == 5 ? 7.5L : (order == 7 ? 12.0L : 15.0L);
}

// The asymmetric band pass and band stop (a high-side order, not a symmetric band pass): builds
// `ks` and ends the generator. `entry` holds the band edges as the generator found them.
void chebyshev2_band(const saved_bands& entry);

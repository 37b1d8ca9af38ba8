#pragma once
// The stop-band zero table as the prototype generators read it: `zerosor` entries, entry i
// (from 1) with the real part `zerosco`(i) and the imaginary part `zeroscoim`(i), kept in the
// design list `zeros` (real part in co[i], imaginary part in co[i + 50]).
//
// An entry (x, 0) with x > 0 is a transmission-zero pair at +-jx, (x, 0) with x < 0 a real pair
// at +-|x|, (x, y) with y != 0 a quadruplet +-x +-jy.

#include "design/design_state.h"

inline constexpr int zero_table_capacity = 50;

// The number of entries, limited to the table's 50 entries (a count from a damaged design file
// never makes a reader leave the table).
inline int zerosor()
{
    const int n = zeros.or;
    if (n < 0) return 0;
    return n > zero_table_capacity ? zero_table_capacity : n;
}

inline long double zerosco(int i)
{
    return zeros.co[i];
}

inline long double zeroscoim(int i)
{
    return zeros.co[i + zero_table_capacity];
}

// Sequence numbers exist for entries 1..20 only (iseq and the sequence array of a root set hold
// 21 entries); later entries carry none.
inline constexpr int sequence_capacity = 20;

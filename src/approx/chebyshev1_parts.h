#pragma once
// The pieces of the Chebyshev I generator, shared between its source files.

#include "approx/stopband_shared.h"
#include "approx/zero_table.h"

// A copy of the stop-band zero table, entries 1..count.
struct zero_list {
    int count = 0;
    long double x[zero_table_capacity + 1] = {};
    long double y[zero_table_capacity + 1] = {};
};

// The user's table in table order.
zero_list copy_zero_table();

// The failures that restore the band edges of the routine's entry: the notice, ks.val = 0.
void chebyshev1_fail(const saved_bands& entry, const char* line1, const char* line2);

// The constriction pre-step of one design pass. Returns false when it ended the routine (a notice
// or an order search's early exit); otherwise norder is one lower and the band-edge globals hold
// the constricted, normalised edges.
bool constriction_prestep(const saved_bands& entry);

// The asymmetric band-pass form (a high-side order, or every constricted design): builds `ks`
// and ends the routine (completion, the constricted ending or a failure).
void chebyshev1_asymmetric(const saved_bands& entry, bool off_axis);

// The completion of every successful path: band edges back after a widening, ks.val = 1.
void chebyshev1_complete(const saved_bands& entry);

#pragma once
// Small helpers of the approximation code for root sets filled one root at a time.

#include "numeric/capacity.h"
#include "numeric/roots.h"

// Appends r after the last root of the set. A set already at its capacity refuses the root
// (it is dropped and the refusal reported) instead of writing past its end.
inline void push_root(rootl& set, const complexl& r, const char* operation)
{
    if (set.or < 0) set.or = 0;
    if (set.or >= rootl::max_count) {
        report_capacity_exceeded(operation, set.or + 1, rootl::max_count);
        return;
    }
    set.root[++set.or] = r;
}


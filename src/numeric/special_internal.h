// Helpers shared by the real and the complex special functions (not for other callers).
#pragma once

#include <cmath>
#include <limits>

namespace special_internal {

// Open-ended series and products stop on their tolerance; this limit only ends a loop whose
// terms can no longer meet it (an infinite or NaN argument, or a sum that overflowed). It lies
// far beyond the number of passes any finite argument in a function's domain needs.
inline constexpr int series_pass_limit = 200000;

// long double -> int without undefined behaviour: saturates beyond the int range, NaN gives 0.
inline int to_int_saturated(long double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The number of passes of a loop that runs `count` times, 0 for a count that is not positive
// and capped for an absurdly large (or infinite) one.
inline long long steps_of(long double count)
{
    if (!(count > 0)) return 0;
    if (count > 1e15L) return 1000000000000000LL;
    return static_cast<long long>(count);
}

}  // namespace special_internal

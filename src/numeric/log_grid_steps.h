#pragma once
// The ratios of a grid even in log w to its first point, power(decades * i / samples) for
// i = 0 .. samples, worked out once: a search that walks such a grid from a different first
// point on every call multiplies that point by the same ratios each time, so a caller keeps the
// table (a function-local static) instead of taking a power per sample per call. Each ratio is
// the value `power` gives for that exponent, so edge * steps[i] is the grid point the caller's
// own edge * power(decades * i / samples) was.

#include <array>

template <int samples, class Power>
std::array<long double, samples + 1> log_grid_steps(const Power& power, long double decades)
{
    std::array<long double, samples + 1> steps{};
    for (int i = 0; i <= samples; ++i) steps[static_cast<std::size_t>(i)] = power(decades * i / samples);
    return steps;
}

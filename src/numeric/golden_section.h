#pragma once
// The largest value of f on [a, b] by golden-section search: `steps` shrinkings of the bracket
// by the golden ratio, each keeping the side of the larger inner value (the left one on a tie);
// the result is the larger of the two inner values left. One top inside the bracket is assumed.
// golden_section_top gives that value with its place (the first of the pair).

#include <cmath>
#include <utility>

#include "numeric/constants.h"

template <class F>
std::pair<long double, long double> golden_section_top(const F& f, long double a, long double b, int steps)
{
    const long double g = inv_golden;
    long double c = b - g * (b - a), d = a + g * (b - a);
    long double fc = f(c), fd = f(d);
    for (int i = 0; i < steps; ++i) {
        if (fc >= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    // As fmax: a NaN inner value gives way to the other.
    return (fc >= fd || std::isnan(fd)) ? std::pair{c, fc} : std::pair{d, fd};
}

template <class F>
long double golden_section_maximum(const F& f, long double a, long double b, int steps)
{
    return golden_section_top(f, a, b, steps).second;
}

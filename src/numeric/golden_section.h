#pragma once
// The largest value of f on [a, b] by golden-section search: `steps` shrinkings of the bracket
// by the golden ratio, each keeping the side of the larger inner value (the left one on a tie);
// the result is the larger of the two inner values left. One top inside the bracket is assumed.

#include <cmath>

#include "numeric/constants.h"

template <class F>
long double golden_section_maximum(const F& f, long double a, long double b, int steps)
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
    return std::fmax(fc, fd);
}

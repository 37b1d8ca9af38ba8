#pragma once
// Small rational-function helpers shared by the symbolic section and transfer functions.

#include "numeric/constants.h"
#include "numeric/poly2.h"

namespace symbolic {

// The constant c over 1, marked valid.
inline poly2l constant(long double c)
{
    poly2l f;
    f.num = constant_poly(c);
    f.den = constant_poly(c_1);
    f.val = 1;
    return f;
}

// True when every numerator coefficient is 0 (an absent branch).
inline bool is_zero_function(const poly2l& f)
{
    for (int k = 0; k <= f.num.or; ++k)
        if (f.num.co[k] != c_0) return false;
    return true;
}

// Numerator and denominator divided by s once.
inline void drop_s(poly2l& f)
{
    shift_poly_down(f.num, 1);
    shift_poly_down(f.den, 1);
}

}  // namespace symbolic

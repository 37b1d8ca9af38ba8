#pragma once
// Small helpers of the stage synthesis tests.

#include <initializer_list>

#include "numeric/complexl.h"
#include "numeric/poly.h"

// The polynomial with the given coefficients, constant term first.
inline polysl poly(std::initializer_list<long double> c)
{
    polysl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (const long double v : c) p.co[i++] = v;
    return p;
}

// p(s) by Horner's rule.
inline complexl eval(const polysl& p, complexl s)
{
    complexl r;
    for (int i = p.or; i >= 0; --i) r = r * s + complexl(p.co[i]);
    return r;
}

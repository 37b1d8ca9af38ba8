#pragma once
// The rational function of a sectioned form, formed in multi-precision and rounded once: the
// sections of a cascade multiplied out, those of a parallel form summed over the product of their
// denominators. A high order's coefficient form multiplied out in extended precision loses the
// digits its sections hold (an elliptic band pass of order 26 keeps none of them near the band
// edges); formed from the sections in multi-precision, each coefficient is right to its last bit
// or two, and how far such a form can still hold the design is the form's own limit.

#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

// num / den of m (section 0, the gain, included); false (num, den untouched) when an order
// would pass the multi-precision record (43) or m has no sections.
bool expand_sections_precise(const polyml& m, polyl& num, polyl& den);

// The same with den scaled so that its highest non-zero coefficient is `lead` (num with it).
bool expand_sections_precise(const polyml& m, long double lead, polyl& num, polyl& den);

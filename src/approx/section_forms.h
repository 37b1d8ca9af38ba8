#pragma once
// Small steps the s/z transformations of sectioned forms share.

#include "numeric/param.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

// A cleared section (blank display fields, 0/0) that carries the param block p.
polys2l blank_section(const param& p);

// Section 0 becomes the gain k of the form over 1 (both of order 0).
void set_gain_section(polyml& m);

// The whole-function member meml[1] rebuilt from sections 0..npol as their product, starting at
// 1/1, through poly2l::multiply.
void rebuild_whole_product(polyml& m);

// Every coefficient of p whose magnitude is at most `limit` (strict: below it) becomes exactly 0.
void zero_coefficients_at_most(polysl& p, long double limit);
void zero_coefficients_below(polysl& p, long double limit);

// Round-off in the numerator of num/den becomes exactly 0: every coefficient that, in the
// variable scaled to den's frequency (w0 = |d_low / d_n|^(1/(n - low)), d_low its lowest
// coefficient that is not 0), is at most `limit` of the numerator's largest. Compared as they
// stand in rad/s, the coefficients of a design at 1e-3 rad/s (a numerator of 1e-9) were all
// taken for round-off.
void zero_numerator_round_off(polyl& num, const polyl& den, long double limit);

// While the leading coefficient is exactly 0 and the order is above 0, the order drops by one.
void drop_zero_leading(polysl& p);

// While both constant coefficients are exactly 0 and both orders are above 0, both polynomials
// are divided by the variable.
void cancel_common_variable(polysl& num, polysl& den);

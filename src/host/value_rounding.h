#pragma once
// Element values rounded to the design's digital format before they are written to the host:
// to `sigdig` significant decimal digits, to a floating binary mantissa of `sigdig` bits, or
// to a fixed binary grid of `sigdig` bits over the full-scale `range`, optionally limited to
// that range (`diglim`). The format is `qtype`: 0 "Decimal", 1 "Sign Flt Bin", 2 "Unsign Flt
// Bin", 3 "Sign Fix Bin", 4 "Unsign Fix Bin".
//
// Only quantities (capacitances, inductances, resistances, lengths) go through here; codes,
// selectors and reference numbers would be changed by the rounding and never are.
//
// Pure functions: they read the param block and change nothing.
#include "numeric/param.h"

namespace calvera::host {

// x rounded as p asks. 0 gives 0 in every format without looking at p. Left unchanged: a value
// that is not finite, a format outside 0 to 4, a fixed format whose step 2 * range / 2^sigdig
// (format 3) or range / 2^sigdig (format 4) is zero, negative or not finite, and a value whose
// scaled form would not be finite (the format asks for more precision than x has).
//
// Ties: N(v) is the nearer integer, the lower one on a tie (-2.5 gives -3). Formats 0, 2 and 4
// round the magnitude (ties towards zero); formats 1 and 3 round the signed value.
long double round_element_value(long double x, const param& p);

// The same for a double: widened, rounded in extended precision, returned unchanged.
long double round_element_value_double(double x, const param& p);

// The value an element parameter reaches the host with: x rounded by the design's digital
// format, where the decimal format (0) keeps at least the 12 digits of the netlists, or the
// window's digits when they are more. The host builds the circuit it is given, not the
// window's display: 4 digits put an elliptic band pass 0.001 dB off in its ripple.
long double round_host_value(long double x, const param& p);

}  // namespace calvera::host

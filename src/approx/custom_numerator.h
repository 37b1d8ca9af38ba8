#pragma once
// A custom all-zero digital filter typed by the user: the numerator P(z) of G(z) = P(z)/z^N
// from the lines of the numerator memo, as coefficients ("Poly", first line the constant term)
// or as factors ("Biquad": one polynomial per line, highest power first; "Root": one root or
// one root pair re, im per line). The factor forms also fill the G(z) cascade gzmp (one causal
// section per line, monic, the gain in section 0) and copy it into gzmplcl and gzmpdef.

#include "numeric/poly.h"

// The capacities of the entry: coefficient lines of the "Poly" form, sections of the factor
// forms (the gain section included), characters of a factor line.
inline constexpr int custom_poly_line_limit = 10004;
inline constexpr int custom_section_limit = 204;
inline constexpr int custom_factor_line_length = 200;

// Fills taps and sets its valid byte. An entry past the capacities is refused with a notice:
// the valid byte stays 0 and neither taps nor the cascades are changed.
void compute_custom_digital_numerator(polyL& taps);

#pragma once
// The z-domain section forms a switched-capacitor synthesis starts from: per section the pole
// frequency `wo`, the zero frequency `wn`, the pole Q and the section gain (`extra`), prepared
// from G(z) and the continuous design's sections. -1 in `wo`, `wn` or `Q` means the quantity
// does not apply to that section.
//
// The steps, in the order the "Synthesize Filter" command runs them:
// - FIR designs: fir_cascade (the taps as G(z) = P(z)/z^n, split into sections and merged down to
//   `fir_section_limit`), then spread_fir_gain;
// - recursive designs: direct_section_data (sections designed in the z plane) or
//   continuous_section_data (sections carried over from the continuous design);
// - all: section_gains.

#include "numeric/poly.h"
#include "numeric/polyml.h"

// An FIR cascade holds at most this many sections after the merge.
inline constexpr int fir_section_limit = 100;

// G(z) = taps(z) / z^n with the leading zero taps dropped, and its cascade form. False (nothing
// changed) when the taps are not valid or do not fit a rational function.
bool fir_cascade(const polyL& taps, poly2l& g, polyml& cascade);

// While the cascade has more than `limit` sections, first-order sections are merged in pairs
// (section i takes the product with the next first-order section j, which is removed), the scan
// ending after the pass in which the count reaches the limit. A cascade within the limit is left
// as it is.
void merge_first_order_sections(polyml& cascade, int limit = fir_section_limit);

// Every section's gain becomes |gain|^(1/count), the first one negative when the gain is, so
// the product of the section gains is the gain itself; `wo`, `wn` and `Q` become -1.
void spread_fir_gain(polyml& cascade, long double gain);

// Sections of a design made in the z plane: each section of `chosen` is mapped back into s
// (bilinear, no prewarp) and its pole frequency, zero frequency and Q stored at the same index
// in `chosen` and `other`; a section with a pole at z = 0 gets -1 for all three, and a zero
// frequency above ten times the pole frequency is -1. `custom_tn` > 0 sets every section's
// sampling period first. Then the zeros are paired with the poles in `chosen`.
void direct_section_data(polyml& chosen, polyml& other, double custom_tn);

// Sections carried over from the continuous design: entry j (1 .. the section count of
// `zcascade`) of both z-domain forms takes `wo` and `Q` of section j of the chosen continuous
// form `s_form` where its denominator applies, and `wn` from its second-order numerator.
void continuous_section_data(const polyml& s_form, polyml& zcascade, polyml& zparallel);

// Section gains of the chosen z-domain form from the chosen continuous form: the ratio of the
// leading coefficients, signed only when the numerator order exceeds the denominator's; for a
// cascade structure (code other than 11) times cutfr^(d - n) of the continuous section.
void section_gains(const polyml& s_form, polyml& z_form, int code, double cutfr);

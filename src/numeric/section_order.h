#pragma once
// The passes of polyml::pair_zeros_with_poles, one by one, for the tests that check each pass on
// its own. The program calls only polyml::pair_zeros_with_poles, which runs passes 1..16 in
// order.

#include "numeric/polyml.h"

namespace section_order {

inline constexpr int pass_count = 16;

// Runs pass `pass` (1..16) on the cascade; other numbers do nothing. Returns the number of
// comparisons of the ordering sort (pass 4), 0 for the other passes.
long long run_pass(polyml& m, int pass, bool zdomain);

// A section with a second-order numerator and denominator whose zero Q and zero frequency equal
// its pole Q and pole frequency within relative 1e-4 (all-pass and equal-frequency notch
// sections).
bool matched(const polyml& m, int k);

}  // namespace section_order

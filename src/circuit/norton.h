#pragma once
// The turns ratio of a Norton level transformation that makes a neighbour of the middle
// element vanish or merge.

// The ratio for a following level transformation at the middle element (value `middle`),
// from its left neighbour (mode 1) or its right neighbour (mode 3). `series` and `capacitor`
// describe the middle element; `toward_load` chooses the formula set with the mode. A zero
// middle value gives 0 (the transformation is then refused), a zero neighbour gives 1
// (nothing changes), and a quotient whose denominator is 0 gives 0.
long double norton_ratio(const long double& left, const long double& middle,
                         const long double& right, bool series, bool capacitor,
                         bool toward_load, int mode);

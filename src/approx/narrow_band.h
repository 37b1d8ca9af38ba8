#pragma once
// Root sets of a narrow band design computed on a widened band.
//
// A band design with a high-side order whose fractional bandwidth bw/cutfr lies below a
// threshold k (0.1999, 0.2499 or 0.3999 by total order) is computed at centre 1 and width k
// with `narrow_band` set. adjust_root_set carries roots of that widened design into the
// requested band: it shrinks the distance of every complex root from the band centre +j (or
// -j) by c = k cutfr / bw and divides real roots by c. adjust_root_set_inverse multiplies by c
// instead and undoes it up to rounding. Both read `norder`, `norderhi`, `cutfr` and `bw` as
// they stand at the call.
//
// The polynomial forms polyl::adjust_roots, polyl::adjust_roots_inverse and
// poly2l::adjust_roots (declared with the records) find the roots, adjust them and multiply
// them out again; their result is monic.

#include "numeric/roots.h"

// The widening threshold k for the total order norder + norderhi.
double narrow_band_threshold(int total_order);

// c = k cutfr / bw in extended precision for the current design state.
long double narrow_band_scale();

void adjust_root_set(rootl& roots);
void adjust_root_set_inverse(rootl& roots);

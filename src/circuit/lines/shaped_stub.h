#pragma once
// The sectioned shaped-stub model with its section count exposed, so that its convergence can
// be measured; `tstub::shaped_input_impedance_at` uses `shaped_stub_sections`.

#include "circuit/lines/records.h"

// 10 sections up to 30 degrees, 25 up to 90 degrees, 50 above (alpha in radians).
int shaped_stub_sections(long double alpha);

// Input impedance of a delta (code 1) or radial (code 2) stub cut into n sections (at least 2);
// 0 for a stub without width, length or medium, 1e100 for a lossless stub at w = 0.
complexl shaped_stub_impedance(const tstub& st, const param& p, long double w, const tsub& sub,
                               int n);

#pragma once
// The sectioned shaped-stub model with its section count exposed, so that its convergence can
// be measured; `tstub::shaped_input_impedance_at` uses `shaped_stub_sections`.

#include <vector>

#include "circuit/lines/records.h"

// 10 sections up to 30 degrees, 25 up to 90 degrees, 50 above (alpha in radians).
int shaped_stub_sections(long double alpha);

// Input impedance of a delta (code 1) or radial (code 2) stub cut into n sections (at least 2);
// 0 for a stub without width, length or medium, 1e100 for a lossless stub at w = 0.
complexl shaped_stub_impedance(const tstub& st, const param& p, long double w, const tsub& sub,
                               int n);

// The sectioned model itself: the line sections from the outer edge inwards (each a segment
// with its own impedance, velocity and length), the capacitance that loads the outer edge and,
// for a radial stub, the plate capacitance of its tip beyond the last chord, which the model
// puts across the stub's input. No sections (`valid` false) for a stub without width, length,
// medium or shape. The sections do not depend on the frequency: the netlist writes them as the
// lines of the stub.
struct shaped_stub_model {
    std::vector<tseg> sections;
    long double edge_capacitance = 0.0L;
    long double input_capacitance = 0.0L;
    bool valid = false;
};
shaped_stub_model shaped_stub_sectioned(const tstub& st, const param& p, const tsub& sub, int n);

#pragma once
// The two text cells of one point of a termination table on a schematic (lumped and
// distributed alike): magnitude and angle, real and imaginary parts, or the resistance with
// the inductance or capacitance of the reactance, of the series or the parallel form.
#include <string>

#include "numeric/complexl.h"
#include "numeric/param.h"

struct table_pair {
    long double a = 0, b = 0;
};

// The converted value of z at w rad/s by `zcart` and `zxdef`. input: the source side's input
// impedance, whose second value is shown as 0 when it is below 1e-6 or above 1e6 times the
// first. At 0 rad/s the inductance and capacitance forms have no finite value.
table_pair termination_cell_values(complexl z, long double w, const param& p, bool input);

struct table_labels {
    const char* first = "";
    const char* second = "";
    const char* unit = "";
};
table_labels termination_cell_labels(const param& p);

// "MAG: ..." / "RE: ..." and "DEG: ..." / "IM: ..." (a value without a finite form reads
// "Inf"); trailing_blank adds the blank the source table's polar cells end in.
std::string termination_first_cell(const param& p, const table_labels& l, long double v, bool trailing_blank);
std::string termination_second_cell(const param& p, const table_labels& l, long double v, bool trailing_blank);

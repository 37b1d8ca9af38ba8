#pragma once
// The SPICE table expression of a complex termination, shared by the lumped and the
// distributed filters: "{TABLE(W, f0, r0, ...) + J*TABLE(W, f0, x0, ...)}".

#include <string>

#include "numeric/complexl.h"

struct termination_table_view {
    int count;                 // last entry index; negative: no table
    const long double* freq;   // angular frequencies
    const complexl* value;
};

// `hz`: frequencies in hertz with the letter F (else rad/s with W); `halve`: both parts of
// the values halved (the source of a balanced filter); numbers with `digits` significant
// digits. "" for a view without entries.
std::string termination_table_text(const termination_table_view& t, bool hz, bool halve,
                                   int digits);

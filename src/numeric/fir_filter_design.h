// Base record of the FIR frequency-sampling designs: the tap count and the tap values.
#pragma once

#include <vector>

struct FirFilterDesign {
    int taps = 0;
    // The computed tap values (the impulse response) and a copy of them; the derived design
    // sizes and fills both.
    std::vector<long double> coefficients;
    std::vector<long double> coefficients_copy;

    // Copies the taps values of coefficients, in order, into destination and returns how many
    // were copied (never more than coefficients holds).
    int copy_taps(long double* destination) const;
};

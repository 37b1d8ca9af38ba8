// The elliptic stop band edge ratios of the degree equation in multi-precision
// (tools/gen_elliptic_ratio_table.py): orders 3 to 20, ripples 0.01 to 1 dB, attenuations 40 to
// 100 dB.
#pragma once

struct elliptic_ratio_row {
    int n;
    long double Ap;  // pass band ripple, dB
    int As;          // stop band attenuation, dB
    long double ratio;
};

inline constexpr elliptic_ratio_row elliptic_ratio_table[] = {
#include "elliptic_ratio_table.inc"
};

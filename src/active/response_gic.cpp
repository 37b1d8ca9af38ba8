// GIC biquad (kind 7): two amplifiers whose inverting inputs share the node M.
//
// The chain 3, 4, 5, 6 runs P1 - X1 - M - X2 - P2; 1 and 8 feed P1 and P2 from the input node I,
// 2 and 7 tie P1 and P2 to ground. Position 9 (input to I) and 10 (I to ground) form an
// optional input section; without a part at 9, I is the stage input. P1, M and P2 share one
// voltage. The output is X2, or X1 (the alternative output) at the circuit's output stage when
// the circuit's `lValt` is set.

#include "active/response.h"

[[gnu::flatten]] complexl gic_stage_response(const Actcir& a, int k, const stage_elements& t, int n_out)
{
    const astage& s = a.stages[k];
    const complexl* Y = t.Y;
    const bool input_section = holds_part(s, 9);
    if (!(a.lValt && k == n_out)) {
        const complexl n = Y[1] * Y[4] * (Y[6] + Y[7]) + Y[8] * (Y[3] * Y[5] - Y[2] * Y[4]);
        const complexl d = Y[4] * Y[6] * (Y[1] + Y[2]) + Y[3] * Y[5] * (Y[7] + Y[8]);
        if (!input_section) return n / d;
        return n * (Y[9] * (Y[6] + Y[7] + Y[8])) /
               (d * ((Y[1] + Y[8]) * (Y[6] + Y[7]) + (Y[9] + Y[10]) * (Y[6] + Y[7] + Y[8])) - n * Y[6] * (Y[1] + Y[8]));
    }
    const complexl n = Y[1] * Y[5] * (Y[6] + Y[7] + Y[8]) - Y[5] * Y[8] * (Y[1] + Y[2] + Y[3]) - Y[1] * (Y[6] * (Y[4] + Y[5]));
    const complexl d = Y[3] * (Y[6] * (Y[4] + Y[5])) - Y[4] * Y[6] * (Y[1] + Y[2] + Y[3]) - Y[3] * Y[5] * (Y[6] + Y[7] + Y[8]);
    if (!input_section) return n / d;
    return n * (Y[9] * (Y[1] + Y[2] + Y[3])) /
           (d * ((Y[1] + Y[8] + Y[9] + Y[10]) * (Y[1] + Y[2] + Y[3]) - Y[1] * (Y[1] + Y[8])) - n * Y[3] * (Y[1] + Y[8]));
}

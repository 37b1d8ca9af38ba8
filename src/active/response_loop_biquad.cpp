// Three-amplifier loop biquads: Thomas 1 and 2 (kinds 1, 2) and Akerberg-Mossberg (kind 10).
//
// Three inverting amplifiers in a ring, their inverting inputs S1, S2, S3 at ground potential:
// positions 1, 2, 3 feed S1, S2, S3 from the input node I; 4 and 6 are the feedback of A1 and
// A3; 7 joins O1 to S2 and 8 joins O2 to S3. Thomas: 5 is O2-S2 (A2's feedback), 9 is O3-S1.
// Akerberg-Mossberg: 5 is O3-S2 (A3 inside A2's loop), 9 is O2-S1. Position 22 (input to I)
// and 23 (I to ground) form an optional input divider.

#include "active/response.h"

[[gnu::flatten]] complexl loop_biquad_stage_response(const astage& s, const stage_elements& t)
{
    const complexl* Y = t.Y;
    complexl n;
    complexl d;
    if (s.type == stage_akerberg_mossberg) {
        d = Y[4] * Y[5] * Y[8] + Y[6] * Y[7] * Y[9];
        if (s.pos == 0)  // output O2
            n = Y[2] * Y[4] * Y[6] - Y[3] * Y[4] * Y[5] - Y[1] * Y[7] * Y[6];
        else if (s.pos == 1)  // output O1
            n = Y[3] * Y[5] * Y[9] - Y[1] * Y[5] * Y[8] - Y[2] * Y[6] * Y[9];
        else  // output O3, also for any other output code
            n = Y[1] * Y[7] * Y[8] - Y[2] * Y[4] * Y[8] - Y[3] * Y[7] * Y[9];
    } else {
        d = Y[4] * Y[5] * Y[6] + Y[7] * Y[8] * Y[9];
        const bool first_output = (s.type == stage_thomas2 && s.pos2 == 0) || (s.type == stage_thomas1 && s.pos == 1);
        if (first_output)
            n = Y[3] * Y[5] * Y[9] - Y[1] * Y[5] * Y[6] - Y[2] * Y[8] * Y[9];
        else
            n = Y[1] * Y[6] * Y[7] - Y[2] * Y[4] * Y[6] - Y[3] * Y[7] * Y[9];
    }
    complexl h = n / d;
    // Input divider: V(I) over the stage input, with the three feeds at ground potential.
    if (holds_part(s, 22)) h = h * (Y[22] / (Y[22] + Y[23] + Y[1] + Y[2] + Y[3]));
    return h;
}

// One-amplifier stages: first order (kinds 3 and 4), first-order all-pass (5) and the final gain
// stage (6).
//
// Kind 3: 1 input to P, 2 P to ground, 3 N to ground, 4 N to the output (non-inverting gain).
// Kind 4: 1 input to N, 2 N to the output, P grounded (inverting).
// Kind 5: 1 input to P, 2 P to ground, 3 input to N, 4 N to the output.
// Kind 6: 1 input to P, 2 P to ground, a follower.

#include "active/response.h"

namespace {

// V(P) of the divider of positions 1 and 2.
complexl divider(const complexl* Y) { return Y[1] / (Y[1] + Y[2]); }

}  // namespace

[[gnu::flatten]] complexl first_order_stage_response(const astage& s, const stage_elements& t)
{
    const complexl* Y = t.Y;
    if (s.type == stage_first_order_inverting) return complexl() - Y[1] / Y[2];
    // A feedback position at least as conductive as a short makes the amplifier a follower.
    if (absl(Y[4].re) < absl(t.gshort)) return Y[1] * (Y[3] + Y[4]) / (Y[4] * (Y[1] + Y[2]));
    return divider(Y);
}

[[gnu::flatten]] complexl first_order_allpass_stage_response(const stage_elements& t)
{
    const complexl* Y = t.Y;
    return (Y[1] * Y[4] - Y[2] * Y[3]) / (Y[1] * Y[4] + Y[2] * Y[4]);
}

[[gnu::flatten]] complexl gain_stage_response(const stage_elements& t) { return divider(t.Y); }

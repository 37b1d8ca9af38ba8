// Sallen & Key stages (kind 8): one amplifier whose non-inverting input N+ is fed through a
// two-pole network (1 C-A, 2 A-N+, 3 N+ to ground, 4 A to the output, 8 A to ground), with an
// optional gain network at N- (6 N- to ground, 7 output to N-) and an optional input section
// (9 input to C, 10 C to ground; without it C is the input). Four forms, chosen by the parts
// present:
// - bridged (a resistor at 14): 13 input to M, 14 M to A, 4 then runs M to the output;
// - front section (a part at 18): 20 input to E, 21 E to ground, 18 E to D, 19 D to the
//   output, 22 D to ground, 9 D to C; the amplifier a fixed gain K = 1 + R7/R6;
// - input-fed (a resistor at 5): 5 C to N-, 23 C to N+;
// - basic: 5 (a capacitor) input to N-.
// Each closed form is the ideal-amplifier nodal solution of its circuit.

#include "active/response.h"

namespace {

[[gnu::flatten]] complexl basic_form(const astage& s, const complexl* Y)
{
    const bool gain = s.Rpres[6];
    // Without the gain network the amplifier is a follower: N- is the output, which the
    // amplifier drives, so a part at 5 (input to N-) does not change the output voltage.
    const bool feed5 = gain && holds_part(s, 5);
    const bool input_section = (s.Rpres[9] && s.R[9] != 0.0L) || s.Cpres[9];
    if (feed5 && input_section) {
        // Position 5 stays on the stage input while 1 hangs behind the input section. With
        // T = Y2 + Y3, Mn is the node A balance (times Y7 T) with N+ and the output eliminated,
        // Nc / Dc the voltage of C, and the output follows from N-'s balance.
        const complexl t = Y[2] + Y[3];
        const complexl sp = Y[5] + Y[6] + Y[7];
        const complexl mn = (Y[1] + Y[2] + Y[4] + Y[8]) * Y[7] * t - Y[2] * Y[2] * Y[7] - Y[4] * Y[2] * sp;
        const complexl dc = (Y[9] + Y[10] + Y[1]) * mn - Y[1] * Y[1] * Y[7] * t;
        const complexl nc = Y[9] * mn - Y[1] * Y[4] * Y[5] * t;
        const complexl n = sp * Y[2] * (Y[1] * Y[7] * nc - Y[4] * Y[5] * dc) - Y[5] * mn * dc;
        return n / (Y[7] * mn * dc);
    }
    complexl n = Y[1] * Y[2];
    complexl d = Y[2] * (Y[1] + Y[3] + Y[8]) + Y[3] * (Y[1] + Y[4] + Y[8]);
    if (gain) {
        n = n * (Y[6] + Y[7]);
        d = d * Y[7] - Y[2] * Y[4] * Y[6];
    }
    if (feed5) {
        n = n - Y[5] * (Y[3] * (Y[1] + Y[2]) + (Y[3] + Y[2]) * (Y[4] + Y[8]));
        d = d - Y[2] * Y[4] * Y[5];
    }
    if (input_section) {
        n = n * Y[9];
        const complexl l = gain ? Y[7] * Y[3] * (Y[2] + Y[4]) - Y[4] * Y[6] * Y[2] : Y[3] * (Y[2] + Y[4]) + Y[8] * (Y[2] + Y[3]);
        d = d * (Y[9] + Y[10]) + Y[1] * l;
        if (gain && holds_part(s, 8)) d = d + Y[1] * Y[7] * Y[8] * (Y[2] + Y[3]);
    }
    return n / d;
}

[[gnu::flatten]] complexl input_fed_form(const astage& s, const complexl* Y)
{
    const complexl sa = Y[1] + Y[2] + Y[4] + Y[8];
    const complexl n1 = (Y[6] + Y[7]) * (Y[1] * Y[2] + Y[23] * sa) - Y[5] * (Y[2] * (Y[4] + Y[8]) + Y[3] * sa);
    const complexl d1 = Y[7] * (Y[2] * (Y[1] + Y[8]) + (Y[3] + Y[23]) * sa) - Y[2] * Y[4] * (Y[5] + Y[6]);
    if (!holds_part(s, 9)) return n1 / d1;
    const complexl sp = Y[5] + Y[6] + Y[7];
    const complexl v = Y[2] * (Y[5] + Y[23]);
    const complexl w = Y[1] * (Y[2] + Y[3] + Y[23]);
    const complexl n = n1 * (Y[9] * Y[2] * sp);
    const complexl d = d1 * ((Y[2] * (Y[1] + Y[5] + Y[9] + Y[10] + Y[23]) + Y[1] * Y[23]) * sp - Y[5] * v - Y[5] * w) - n1 * Y[7] * (w + v);
    return n / d;
}

[[gnu::flatten]] complexl front_section_form(const astage& s, const complexl* Y)
{
    const long double k = s.Rpres[6] && s.R[6] != 0.0L ? s.R[7] / s.R[6] + 1.0L : 1.0L;
    const complexl p = k * Y[1] * Y[2] * Y[9];
    const complexl q = (Y[2] + Y[3]) * (Y[1] + Y[2] + Y[4] + Y[8]) - Y[2] * (Y[2] + k * Y[4]);
    const complexl u = (Y[1] + Y[9] + Y[10]) * q - Y[1] * Y[1] * (Y[2] + Y[3]);
    const complexl sd = Y[9] + Y[18] + Y[19] + Y[22];
    if (!holds_part(s, 20)) return p * Y[18] / (u * sd - q * Y[9] * Y[9] - p * Y[19]);
    const complexl se = Y[20] + Y[21] + Y[18];
    return p * Y[18] * Y[20] / ((sd * se - Y[18] * Y[18]) * u - q * Y[9] * Y[9] * se - p * Y[19] * se);
}

[[gnu::flatten]] complexl bridged_form(const astage& s, const complexl* Y)
{
    const complexl sm = Y[4] + Y[13] + Y[14];
    const complexl sc = Y[9] + Y[1] + Y[10];
    const complexl f = Y[9] * Y[1] * sm + Y[13] * Y[14] * sc;
    if (!s.Rpres[6]) {
        const complexl d = sc * sm * ((Y[2] + Y[3]) * (Y[8] + Y[14]) + Y[1] * Y[2] + Y[1] * Y[3] + Y[2] * Y[3]) -
                           sm * Y[1] * Y[1] * (Y[2] + Y[3]) - sc * Y[14] * (Y[2] * Y[4] + Y[2] * Y[14] + Y[3] * Y[14]);
        return Y[2] * f / d;
    }
    const complexl d = Y[7] * (sm * (Y[1] * (Y[9] + Y[10]) + sc * (Y[3] + Y[8])) + sc * (Y[13] * Y[14])) - Y[6] * Y[14] * Y[4] * sc;
    return (Y[6] + Y[7]) * f / d;
}

}  // namespace

[[gnu::flatten]] complexl sallen_key_stage_response(const astage& s, const stage_elements& t)
{
    if (s.Rpres[14]) return bridged_form(s, t.Y);
    if (holds_part(s, 18)) return front_section_form(s, t.Y);
    if (s.Rpres[5]) return input_fed_form(s, t.Y);
    return basic_form(s, t.Y);
}

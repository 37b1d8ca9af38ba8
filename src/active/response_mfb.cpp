// Multiple-feedback stages (kind 9): one amplifier whose inverting input is fed from a passive
// ladder, with feedback from the output to node A (4) and to N- (5).
//
// Single-node form: 1 input to A, 2 A to ground, 3 A to N-, 13 input to N-, and an optional
// network at N+ (6 input to N+, 7 N+ to ground, 8 output to N+). The two-node form puts node C
// in front (9 input to C, 10 C to ground, 23 C to the output; 1, 6 and 13 then start at C);
// the three-node form puts D and C in front (18 input to D, 19 D to the output, 20 D to
// ground, 9 D to C, 10 C to ground, 21 C to the output). With no part at 6, 7 and 8, N+ is
// grounded. Forms and sub-forms are chosen by the parts present.

#include "active/response.h"

namespace {

[[gnu::flatten]] complexl single_node_form(const astage& s, const complexl* Y)
{
    const complexl sa = Y[1] + Y[2] + Y[3] + Y[4];
    const complexl t = sa * Y[5];
    const complexl n0 = -(Y[1] * Y[3]);
    const complexl d0 = Y[3] * Y[4] + t;
    complexl n = n0;
    complexl d = d0;
    if (holds_part(s, 13)) {
        n = n0 - Y[13] * sa;
        if (s.Rpres[7]) {
            // N+ sits at Y8 / (Y7 + Y8) of the output; its share through the feed at 13 is
            // the last term.
            n = n * (Y[7] + Y[8]);
            d = d0 * Y[7] - (Y[1] + Y[2]) * Y[3] * Y[8] - sa * Y[13] * Y[8];
        }
    } else if (s.Rpres[7]) {
        n = n0 * Y[7];
        d = d0 * (Y[6] + Y[7]);
        if (s.Rpres[6]) n = n + Y[6] * (Y[3] * (Y[2] + Y[4]) + t);
        if (s.Rpres[8]) {
            n = n - Y[1] * Y[3] * Y[8];
            d = d - (Y[1] + Y[2]) * Y[3] * Y[8];
        }
    }
    return n / d;
}

[[gnu::flatten]] complexl two_node_form(const astage& s, const complexl* Y)
{
    if (s.Rpres[6]) {
        const complexl sc = Y[1] + Y[6] + Y[9] + Y[10] + Y[23];
        const complexl sa = Y[1] + Y[2] + Y[3] + Y[4];
        const complexl sp = Y[6] + Y[7] + Y[8];
        const complexl sb = Y[3] + Y[5];
        const complexl e1 = Y[5] * sp - Y[8] * sb;
        const complexl e2 = Y[3] * sp;
        const complexl e3 = Y[6] * (sa * sb - Y[3] * Y[3]) - Y[1] * e2;
        const complexl e4 = Y[1] * e1 + Y[6] * (Y[4] * sb + Y[3] * Y[5]);
        const complexl e5 = e2 * sc - Y[6] * (Y[1] * sb + Y[3] * Y[6]);
        const complexl e6 = Y[6] * (Y[23] * sb + Y[5] * Y[6]) - sc * e1;
        return e3 * (Y[9] * Y[6] * sb) / (e4 * e5 - e3 * e6);
    }
    if (holds_part(s, 13)) {
        const complexl sa = Y[1] + Y[2] + Y[3] + Y[4];
        const complexl sc = Y[1] + Y[9] + Y[10] + Y[13] + Y[23];
        const complexl w = Y[13] * sa + Y[1] * Y[3];
        const complexl d = (Y[1] * Y[5] - Y[4] * Y[13]) * (Y[3] * sc + Y[1] * Y[13]) - (Y[5] * sc + Y[13] * Y[23]) * w;
        return w * (Y[9] * Y[13]) / d;
    }
    const complexl f = (Y[1] * (Y[2] + Y[3] + Y[4] + Y[9] + Y[10]) + (Y[9] + Y[10]) * (Y[2] + Y[3] + Y[4])) * Y[5];
    const complexl n0 = -(Y[1] * Y[3] * Y[9]);
    const complexl d0 = Y[3] * Y[4] * (Y[1] + Y[9] + Y[10]) + f;
    if (!s.Rpres[7]) return n0 / d0;
    return n0 * (Y[7] + Y[8]) / (d0 * Y[7] - Y[8] * Y[3] * ((Y[1] + Y[2]) * (Y[9] + Y[10]) + Y[1] * Y[2]));
}

[[gnu::flatten]] complexl three_node_form(const astage& s, const complexl* Y)
{
    const complexl sa = Y[1] + Y[2] + Y[3] + Y[4];
    const complexl sc = Y[1] + Y[9] + Y[10] + Y[21];
    const complexl sd = Y[9] + Y[18] + Y[19] + Y[20];
    // With a resistor at 8 the N+ network enters through G1 = Y7 + Y8; without, N+ is grounded.
    const bool plus_network = s.Rpres[8];
    const complexl g1 = plus_network ? Y[7] + Y[8] : complexl(1.0L);
    const complexl g2 = plus_network ? (Y[3] + Y[5]) * Y[8] - g1 * Y[5] : -Y[5];
    const complexl g3 = plus_network ? sa * g2 - Y[3] * (Y[4] * g1 + Y[3] * Y[8]) : sa * g2 - Y[3] * Y[4];
    const complexl g4 = sc * g3 - Y[21] * Y[1] * Y[3] * g1 - Y[1] * Y[1] * g2;
    const complexl d = sd * g4 - Y[19] * Y[9] * Y[1] * Y[3] * g1 - Y[9] * Y[9] * g3;
    return Y[18] * Y[9] * Y[1] * Y[3] * g1 / d;
}

}  // namespace

[[gnu::flatten]] complexl mfb_stage_response(const astage& s, const stage_elements& t)
{
    if ((s.Rpres[18] && s.R[18] != 0.0L) || s.Cpres[18]) return three_node_form(s, t.Y);
    if ((s.Rpres[9] && s.R[9] != 0.0L) || s.Cpres[9]) return two_node_form(s, t.Y);
    return single_node_form(s, t.Y);
}

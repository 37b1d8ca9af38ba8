// Stage layout of the loop biquads: Thomas 1 and Thomas 2 (kinds 0, 1, 2) and
// Akerberg-Mossberg (kind 10): three op-amps in a loop, element positions 1 to 9, the input
// divider (22, 23), the labels and the output tap.
#include <algorithm>

#include "paint/active_layout.h"

int layout_loop_biquad_stage(stage_sheet& s, int x, int y, int* in_y, int* out_y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const bool am = st.type == stage_akerberg_mossberg;
    const bool both1 = s.R(1) && s.C(1);
    const bool divider = (s.P(22) || s.P(23)) && st.ileap == 0;
    const bool no_first = !s.P(1) && !s.P(9);
    const bool ladder = s.stage <= active_ladder_end(a);
    const bool leap_i = a.leap != 0 && ladder;
    const bool leapb_i = a.leapb != 0 && ladder;
    const bool casc = a.casc != 0;
    const bool leap_stage = ladder && (leap_i || leapb_i || st.ileap != 0);
    *in_y = 0;
    *out_y = 0;

    int W = casc ? 43 : 45;
    if (both1) W += 5;
    if (s.P(22)) W += 10;
    if (divider) W -= 2;
    if (leap_i || leapb_i) W += 1;
    if (no_first) W -= 13;
    if (!s.draw()) return W;

    if (leapb_i) y += d;  // a band-pass leap-frog stage sits one unit lower
    const int L = x + 5 * d * both1 + 8 * d * divider + d * (leap_i || leapb_i) - 13 * d * no_first;
    auto P = [&](int i, int j) { return TPoint{L + i * d, y + j * d}; };
    s.a.part_size = 5 * d;

    // A leap-frog stage raises R9 over its coupling elements (and, in variant 3, moves it left).
    const leapfrog_shift shift = leap_stage ? leapfrog_shift_of(s) : leapfrog_shift{};
    const TPoint r9 = P(20 - shift.left, -7 - shift.raise);
    const bool own_opamp3 = !(leap_stage && am && st.ileap == 3);

    // Op-amps, with their non-inverting inputs grounded.
    if (!no_first) {
        s.opamp(P(5, 0), 0, 0, 1);
        s.ground_left(P(5, 3));
    }
    s.opamp(P(20, 1), am ? 3 : 0, 1, 2);
    s.ground_left(P(20, 4));
    if (!am) {
        s.opamp(P(35, 2), 0, 2, 3);
        s.ground_left(P(35, 5));
    } else if (own_opamp3) {
        s.opamp(P(27, -2), 4, 2, 3);
        s.ground_right(P(31, 1));
    }

    // Labels, one line centred on A.2.
    if (!leap_i && !leapb_i) {
        const std::string p1 = s.frequency_text("Fo", "Wo", st.Wo);
        const std::string p2 = st.Wn > 0 ? "    " + s.frequency_text("Fn", "Wn", st.Wn) : std::string();
        const std::string p3 = "    " + s.q_text("Q", st.Q) + "    ";
        const std::string p4 = st.Wn > 0 && st.Qn > 0 ? s.q_text("Qn", st.Qn) + "    " : std::string();
        const std::string line = p1 + p2 + p3 + p4;
        const TPoint c = P(20, 9);
        s.centred_text(c, p1, line, {}, s.mark(astage::changed_Wo));
        if (!p2.empty()) s.centred_text(c, p2, line, p1, s.mark(astage::changed_Wn));
        s.centred_text(c, p3, line, p1 + p2, s.mark(astage::changed_Q));
        if (!p4.empty()) s.centred_text(c, p4, line, p1 + p2 + p3, s.mark(astage::changed_Wn));
        if (s.P(22)) s.text({x + 6 * d, y + 9 * d}, s.frequency_text("Fo", "Wo", st.Wolo), s.mark(astage::changed_Wo));
        if (st.lunstab != 0) s.text(P(19, 10), "Unstable", active_colour::warning);
    }

    // Entries.
    // The input resistor of a leap-frog stage is horizontal, feeding A.1 from the left.
    const bool r1_horizontal = leap_stage && (leap_i || (leapb_i && s.R(1)));
    if (r1_horizontal)
        s.place_r(1, leapb_i && s.stage > 1 && st.ileap != 3 ? P(-2, -10) : P(-2, 1), true);
    else
        s.place_r(1, P(3, 1), false);
    s.place_c(1, both1 ? P(-2, 1) : P(3, 1), false);
    // In the band-pass leap-frog form a stage without an input resistor takes R2 from the
    // previous stage's A.1 output, horizontal in front of the stage.
    const bool r2_horizontal = leapb_i && st.pos == 0 && st.ileap != 3 && s.R(2);
    s.place_c(2, P(18, 2), false);
    if (r2_horizontal)
        s.place_r(2, s.stage == 1 ? P(-2, 7) : P(-10, 7), true);
    else
        s.place_r(2, P(18, 2), false);
    s.place_r(3, P(33, 3), false);
    s.place_c(4, P(5, -1), true);
    s.place_r(4, s.C(4) ? P(5, -4) : P(5, -1), true);
    s.place_c(5, P(20, 0), true);
    s.place_r(5, s.C(5) ? P(20, -3) : P(20, 0), true);
    if (am) {
        s.place(6, P(26, -3), true);
    } else {
        s.place_c(6, P(35, 1), true);
        s.place_r(6, s.C(6) ? P(35, -2) : P(35, 1), true);
    }
    s.place(7, P(12, 2), true);
    s.place_r(8, am ? P(34, -1) : P(27, 3), true);
    s.place_r(9, r9, true);
    s.place(22, {x, y + 8 * d}, true);
    s.place(23, {x + 6 * d, y + 3 * d}, false);
    for (int j : {7, 8, 9, 4, 5, 6}) {
        s.draw_r(j);
        s.draw_c(j);
    }
    // Positions 10 to 26 beyond the divider belong to leap-frog stages, which place and draw
    // them with their additions.
    s.draw_c(1);
    s.draw_r(1);
    s.draw_r(2);
    s.draw_c(2);
    s.draw_r(3);

    const bool r4_high = s.R(4) && s.C(4);
    const bool r5_high = s.R(5) && s.C(5);
    const bool r6_high = !am && s.R(6) && s.C(6);
    // A.1: inverting input, the loop column to R9, element 1 and the feedback leads.
    if (!no_first) {
        s.wire({P(4, 1), P(5, 1)});
        s.dot(P(4, 1));
        s.wire({P(4, 1), {P(4, 0).X, r9.Y}, r9});
        if (s.P(1)) s.wire({P(3, 1), P(4, 1)});
        if (both1) {
            s.wire({P(-2, 1), P(4, 1)});
            s.dot(P(3, 1));
        }
        s.wire({P(4, -1), P(5, -1)});
        s.dot(P(4, -1));
        if (r4_high) {
            s.wire({P(4, -4), P(5, -4)});
            s.dot(P(4, -4));
        }
        // A.1's output.
        s.wire({P(9, 2), P(12, 2)});
        s.wire({P(11, 2), P(11, r4_high ? -4 : -1)});
        s.dot(P(11, 2));
        s.wire({P(10, -1), P(11, -1)});
        s.dot(P(11, -1));
        if (r4_high) s.wire({P(10, -4), P(11, -4)});
    }
    // A.2's inverting (Akerberg-Mossberg: upper) input.
    s.wire({P(17, 2), P(20, 2)});
    s.wire({P(19, 2), P(19, 0), P(20, 0)});
    s.dot(P(19, 2));
    if (r5_high) {
        s.wire({P(19, 0), P(19, -3), P(20, -3)});
        s.dot(P(19, 0));
    }
    if (!am) {
        // A.2's output, A.3's input and output, and the loop back to R9.
        s.wire({P(24, 3), P(27, 3)});
        s.wire({P(25, 0), P(26, 0), P(26, 3)});
        s.dot(P(26, 3));
        if (r5_high) {
            s.wire({P(26, 0), P(26, -3), P(25, -3)});
            s.dot(P(26, 0));
        }
        s.wire({P(32, 3), P(35, 3)});
        s.wire({P(34, 3), P(34, 1), P(35, 1)});
        s.dot(P(34, 3));
        if (r6_high) {
            s.wire({P(34, 1), P(34, -2), P(35, -2)});
            s.dot(P(34, 1));
        }
        s.wire({P(39, 4), P(41, 4), {P(41, 0).X, r9.Y}, {r9.X + 5 * d, r9.Y}});
        s.wire({P(40, 1), P(41, 1)});
        s.dot(P(41, 1));
        if (r6_high) {
            s.wire({P(40, -2), P(41, -2)});
            s.dot(P(41, -2));
        }
    } else {
        s.wire({P(25, 0), P(27, 0)});
        s.dot(P(25, 0));
        s.wire({P(26, -3), P(25, -3), P(25, 0)});
        s.wire({P(34, -1), P(31, -1)});
        s.wire({P(31, -3), P(32, -3), P(32, -1)});
        s.dot(P(32, -1));
        s.wire({P(33, 3), P(33, -1)});
        s.dot(P(33, -1));
        s.wire({P(24, 3), P(41, 3), {P(41, 0).X, r9.Y}, {r9.X + 5 * d, r9.Y}});
        s.wire({P(39, -1), P(41, -1)});
        s.dot(P(41, -1));
        if (r5_high) s.dot(P(25, -3));
    }

    // Input side: the lower leads on the input line (row y + 10d for a non-positive element of
    // a parallel form), the junction dots and, in a cascade, the line itself.
    auto foot = [&](long double value) { return !casc && !(value > 0) ? 10 : 8; };
    if (s.R(1) && !r1_horizontal) s.wire({P(3, 6), P(3, foot(st.R[1]))});
    if (s.C(1)) {
        const int cx = both1 ? -2 : 3;
        s.wire({P(cx, 6), P(cx, foot(st.C[1]))});
    }
    const bool foot2 = s.C(2) || (s.R(2) && !r2_horizontal);
    if (foot2) s.wire({P(18, 7), P(18, foot(s.C(2) ? st.C[2] : st.R[2]))});
    const bool foot1 = s.C(1) || (s.R(1) && !r1_horizontal);
    if (foot1 && (foot2 || s.R(3))) s.dot(P(3, 8));
    if (foot2 && s.R(3)) s.dot(P(18, 8));
    if (foot2) s.dot(P(18, 2));
    if (s.R(3)) s.dot(am ? P(33, -1) : P(33, 3));
    if (casc) {
        const int right = s.R(3) ? 33 : foot2 ? 18 : foot1 ? 3 : -1000;
        if (right != -1000) s.wire({{x + (divider ? 8 * d : 0), y + 8 * d}, P(right, 8)});
    }
    if (divider) {
        s.draw_c(22);
        s.draw_r(22);
        s.draw_c(23);
        s.draw_r(23);
        s.wire({{x + 5 * d, y + 8 * d}, {x + 8 * d, y + 8 * d}});
        s.wire({{x + 6 * d, y + 3 * d}, {x + 5 * d, y + 3 * d}});
        s.ground_left({x + 5 * d, y + 3 * d});
        const bool mixed = (s.R(22) && !s.C(22) && s.C(23) && !s.R(23)) || (s.C(22) && !s.R(22) && s.R(23) && !s.C(23));
        if (mixed) s.dot({x + 6 * d, y + 8 * d});
    }

    if (leap_stage) layout_leapfrog_additions(s, L, y);

    // Output tap.
    int oy = 0;
    if (leap_i) {
        // The next stage's horizontal input resistor picks the output up at its own level.
        oy = s.r_at(1).Y != astage::not_drawn ? s.r_at(1).Y : y + d;
        s.dot({L + 41 * d, oy});
        s.wire({{L + 41 * d, oy}, {L + 43 * d, oy}});
    } else if (leapb_i) {
        oy = y + 8 * d;
        if (s.stage == active_ladder_end(a) && s.stage > 1 && st.pos == 0) oy = r9.Y + d;
        if (s.R(3)) oy = s.r_at(4).Y - 3 * d / 2;
    } else if (!am) {
        oy = y - 4 * d - (r5_high ? 2 * d : (r6_high ? d : 0));
        if (st.pos == 1 || (st.type == stage_thomas2 && st.pos2 == 0)) {
            if (oy < y - 4 * d) s.wire({P(11, -4), {L + 11 * d, oy}});
            s.dot({L + 11 * d, oy});
            s.wire({{L + 11 * d, oy}, {L + 43 * d, oy}});
        } else {
            s.dot(P(26, 0));
            s.wire({P(26, 0), {L + 26 * d, oy}, {L + 43 * d, oy}});
        }
    } else {
        oy = (s.C(4) ? P(5, -4).Y : P(5, -1).Y) - 3 * d / 2;
        if (st.pos == 1) {
            s.dot(P(11, -4));
            s.wire({P(11, -4), {L + 11 * d, oy}, {L + 43 * d, oy}});
        } else if (st.pos == 2) {
            s.dot(P(25, -3));
            s.wire({P(25, -3), {L + 25 * d, oy}, {L + 43 * d, oy}});
        } else {
            s.dot({L + 41 * d, oy});
            s.wire({{L + 41 * d, oy}, {L + 43 * d, oy}});
        }
    }
    *out_y = oy;
    *in_y = y + 8 * d;
    s.a.part_size = d;
    return W;
}

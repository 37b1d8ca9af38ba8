// Stage layout of the switched-capacitor biquad (kinds 12 and 13): two integrators, the input
// parts on the rails under the stage, the front section (22, 23) and, in a parallel form, the
// output part into the summing row.
#include <algorithm>

#include "paint/active_layout.h"

// Measures, then places and draws around the origin X, with the first op-amp at unit 5 and the
// second at unit k. Both result pointers must be valid: they are zeroed even for a measuring call
// and receive pixel rows from a drawing call.
int layout_switched_cap_stage(stage_sheet& s, int x, int y, int* in_y, int* out_y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const int n = active_stage_count(a);
    const bool casc = a.casc != 0;
    const bool both1 = s.R(1) && s.C(1);
    // Room for resistor 1 and capacitor 1 side by side; the capacitor moves left by r while the
    // resistor keeps column 3.
    const int r = both1 ? (st.iRpos[1] != 0 ? 6 : 5) : 0;
    const bool F = s.P(22) || s.P(23);
    const bool G = s.R(23) && s.C(23);
    const bool wide = s.R(2) && s.C(2);
    const int k = wide ? 27 : 20;
    *in_y = 0;
    *out_y = 0;

    // A bare cascade stage is 28 units wide; a parallel one with both parts at position 2 is 28 +
    // 2 + 7 = 37, plus 4 for the last stage of a switched circuit. With position 22 the added 10 -
    // 2 = 8 matches the shift of X below.
    const int W = 28 + (casc ? 0 : 2) + (wide ? 7 : 0) + r + (s.P(22) ? 10 : 0) - (F ? 2 : 0) + (G ? 6 : 0) +
                  (a.lswitch != 0 && !casc && s.stage == n ? 4 : 0);
    if (!s.draw()) return W;

    const int X = x + (r + (F ? 8 : 0) + (G ? 6 : 0)) * d;
    auto P = [&](int i, int j) { return TPoint{X + i * d, y + j * d}; };
    s.a.part_size = 5 * d;
    s.opamp(P(5, 0), 0, 0, 1);
    s.opamp(P(k, 1), 0, 1, 2);

    // Label: one line centred under the stage, each text in its own colour. A bilinear,
    // prewarped band-pass or band-stop design whose Wo or Q changed gets none.
    const bool changed = st.changed[astage::changed_Wo] != 0 || st.changed[astage::changed_Q] != 0;
    const bool skip = changed && a.lswitch != 0 && a.param.bilin != 0 && a.param.prewarp != 0 &&
                      (a.param.bpass != 0 || a.param.bstop != 0);
    if (!skip) {
        // The separating spaces belong to the texts, so that the widths of t1, t2 and t3 fill the
        // line they are centred on. A quantity not above 0 leaves its text empty, and the ones
        // after it close up.
        const std::string t1 = st.Wo > 0 ? s.frequency_text("Fo", "Wo", st.Wo) : std::string();
        std::string t2;
        if (st.Wn > 0) {
            t2 = "    " + s.frequency_text("Fn", "Wn", st.Wn);
            if (st.Qn > 0) t2 += ",  " + s.q_text("Qn", st.Qn);
        }
        const std::string t3 = st.Q > 0 ? "    " + s.q_text("Q", st.Q) + "    " : std::string();
        const std::string line = t1 + t2 + t3;
        const TPoint c = P(wide ? 18 : 14, 9);
        if (!t1.empty()) s.centred_text(c, t1, line, {}, s.mark(astage::changed_Wo));
        if (!t2.empty()) s.centred_text(c, t2, line, t1, s.mark(astage::changed_Wn));
        if (!t3.empty()) s.centred_text(c, t3, line, t1 + t2, s.mark(astage::changed_Q));
    }
    if (st.lunstab != 0) s.text(P(19, 10), "Unstable", active_colour::warning);

    // Entries. The integrators' and the loop's points are fixed by the layout whether or not
    // their parts are present, so no wire reads an entry this drawing did not set.
    const TPoint c4 = P(5, -1), c5 = P(k, 0);
    const TPoint r9 = wide ? P(16, -7) : P(12, -7);
    const TPoint c9{r9.X, r9.Y + 3 * d};
    s.place_c(4, c4, true);
    s.place_r(4, s.C(4) ? P(5, -4) : c4, true);
    s.place_c(5, c5, true);
    s.place_r(5, s.C(5) ? P(k, -3) : c5, true);
    // Positions 6 and 12 have no place of their own in this layout: 6 sits in parallel above
    // the second integrator's feedback, 12 beside 11.
    const int above5 = s.C(5) && s.R(5) ? -6 : -3;
    s.place_r(6, P(k, above5), true);
    s.place_c(6, P(k, above5 - (s.R(6) ? 3 : 0)), true);
    s.place_r(7, P(12, 2), true);
    s.place(8, P(12, -1), true);
    s.place_r(9, r9, true);
    s.place_c(9, c9, true);
    // X already contains r, so taking it off again keeps these two at the same distance from x
    // however wide position 1 is.
    s.place_r(11, {X + (42 - r) * d, y - 10 * d}, true);
    s.place_r(12, {X + (48 - r) * d, y - 10 * d}, true);
    s.place(22, P(-8 - r - (G ? 6 : 0), 8), true);
    s.place_r(23, P(-2 - r, 3), false);
    s.place_c(23, P(-2 - r - (G ? 6 : 0), 3), false);
    for (int j : {11, 12, 4, 5, 6, 7, 8, 9}) s.draw_r(j);
    for (int j : {4, 5, 6, 8, 9}) s.draw_c(j);
    s.draw_r(22);
    s.draw_r(23);
    s.draw_c(22);
    s.draw_c(23);

    // Front section.
    if (s.P(22)) s.wire({P(-3 - r, 8), P(-r, 8)});
    if (s.P(23)) {
        s.wire({P(-2 - r, 3), P(-3 - r, 3)});
        s.ground_left(P(-3 - r, 3));
    }
    if ((s.C(22) && s.R(23)) || (s.C(23) && s.R(22))) s.dot(P(-2, 8));

    // Integrator dots and grounds.
    s.dot({c4.X - d, c4.Y});
    s.dot({c4.X + 6 * d, c4.Y + 3 * d});
    if (s.C(5)) {
        s.dot({c5.X - d, c5.Y + 2 * d});
        s.dot({c5.X + 6 * d, c5.Y + 3 * d});
    } else if (s.R(5)) {
        const TPoint r5 = s.r_at(5);
        s.dot({r5.X - d, r5.Y + 5 * d});
    }
    if (s.C(6)) {
        const TPoint c6 = s.c_at(6);
        s.dot({c6.X - d, c6.Y + 2 * d});
        s.dot({c6.X + 6 * d, c6.Y});
    }
    s.ground_left(P(5, 3));
    s.ground_left(P(k, 4));

    // Input parts and their rails.
    const bool zero_part = a.stages[0].Rpres[0] != 0 || a.stages[0].Cpres[0] != 0;
    // True when the input rail goes on past this stage, so that its taps need a dot. For stages up
    // to n it is the opposite of the condition under which this layout draws its own rail segment
    // further down.
    const bool busdot = !casc && (s.stage < n || zero_part);
    // In a parallel form a part whose value is not positive is tapped to row 10 instead of row 8;
    // a cascade uses row 8 for either sign.
    auto rail = [&](long double value) { return casc || value > 0 ? 8 : 10; };
    if (s.C(1)) {
        s.place_c(1, P(3 - r, 1), false);
        s.draw_c(1);
        s.wire({P(3 - r, 6), P(3 - r, rail(st.C[1]))});
        if (s.R(1)) {
            // Bridges the gap towards resistor 1: from column -2 to 4 for r = 5, from -3 to 3 for
            // r = 6.
            s.wire({P(3 - r, 1), P(9 - r, 1)});
        } else {
            s.wire({P(3 - r, 1), P(4 - r, 1)});
            s.dot(P(4 - r, 1));
        }
        if (s.R(1) || s.P(2) || busdot) s.dot(P(3 - r, 8));
    }
    if (s.R(1)) {
        s.place_r(1, P(3, 1), false);
        s.wire({P(3, 6), P(3, rail(st.R[1]))});
        s.wire({P(3, 1), P(4, 1)});
        s.draw_r(1);
        s.dot({c4.X - d, y + d});
        if (s.P(2) || busdot) s.dot(P(3, 8));
        if (s.C(1)) s.dot(P(3, 1));
    }
    // Resistor 2 takes column 18 when both are present, so the capacitor moves to 25.
    const TPoint c2 = wide ? P(25, 2) : P(18, 2);
    if (s.C(2)) {
        s.place_c(2, c2, false);
        s.draw_c(2);
        s.wire({{c2.X, c2.Y + 5 * d}, {c2.X, y + rail(st.C[2]) * d}});
        s.dot(c2);
        if (busdot) s.dot({c2.X, y + 8 * d});
    }
    if (s.R(2)) {
        s.place_r(2, P(18, 2), false);
        s.draw_r(2);
        if (s.C(2)) {
            s.wire({P(18, 7), P(18, 8), {c2.X, y + rail(st.C[2]) * d}, {c2.X, c2.Y + 5 * d}});
            s.dot(P(18, 8));
            s.wire({P(18, 2), {c2.X + 2 * d, c2.Y}});
        } else {
            s.wire({P(18, 7), P(18, 8)});
            if (busdot) s.dot(P(18, 8));
        }
        s.dot(P(18, 2));
    }
    if (casc || (s.stage == n && !zero_part)) {
        if (s.P(2))
            s.wire({P(0, 8), P(18, 8)});
        else if (s.P(1))
            s.wire({P(0, 8), P(3, 8)});
        if (both1) s.wire({P(-r, 8), P(0, 8)});
    }

    // Fixed wiring of the two integrators and the loop.
    const int xo = wide ? 33 : 26;
    s.wire({P(4, 1), P(5, 1)});
    s.wire({P(4, 1), P(4, -7), r9});
    if (s.C(9)) {
        s.wire({{X + 4 * d, c9.Y}, c9});
        s.dot({X + 4 * d, c9.Y});
    }
    s.wire({P(4, -1), P(5, -1)});
    s.wire({P(9, 2), P(12, 2)});
    s.wire({P(11, 2), P(12, 2)});
    s.wire({P(17, 2), P(20, 2)});
    s.wire({P(k - 1, 2), P(k - 1, 0), P(k, 0)});
    s.wire({P(11, -1), P(11, 2)});
    s.wire({P(10, -1), P(11, -1)});
    s.wire({P(k + 5, 0), P(xo, 0), P(xo, 3)});
    s.wire({P(xo + 2, 3), P(xo, 3)});
    s.wire({P(xo - 2, 3), P(xo, 3)});
    // Closes the loop: part 9 lies between the first op-amp's input column 4 and the second one's
    // output column.
    s.wire({P(xo, 0), {X + xo * d, r9.Y}, {r9.X + 5 * d, r9.Y}});
    if (s.C(9)) {
        s.wire({{X + xo * d, c9.Y}, {c9.X + 5 * d, c9.Y}});
        s.dot({X + xo * d, c9.Y});
    }
    if (s.R(5) && s.C(5)) {
        const TPoint r5 = s.r_at(5);
        s.wire({r5, {r5.X - d, r5.Y}, {r5.X - d, c5.Y}});
        s.wire({{r5.X + 5 * d, r5.Y}, {r5.X + 6 * d, r5.Y}});
        s.dot({r5.X + 6 * d, r5.Y});
        s.dot({c5.X - d, c5.Y});
    }
    s.dot({X + xo * d, c5.Y});

    // Output part of a parallel form.
    if (s.P(0)) {
        const TPoint p{c5.X + 8 * d, c5.Y - 7 * d};
        s.place(0, p, false);
        if (s.R(0))
            s.draw_r(0);
        else
            s.draw_c(0);
        s.wire({{p.X, p.Y + 5 * d}, {p.X, y + 3 * d}});
        const astage& prev = a.stages[std::max(s.stage - 1, 0)];
        // The link reads the previous stage's entry, so stages have to be laid out in ascending
        // order within one drawing, after the old entries are cleared. Without such a neighbour
        // the wire stops at the summing row, y - 10 * d.
        if (s.stage > 1 && prev.Rhit_x[0] != astage::not_drawn)
            s.wire({p, {p.X, r9.Y - 3 * d}, {prev.Rhit_x[0], r9.Y - 3 * d}});
        else
            s.wire({p, {p.X, r9.Y - 3 * d}});
        if (s.stage > 1 && s.stage < n) s.dot({p.X, p.Y - 3 * d});
    }
    *out_y = y + 3 * d;
    *in_y = y + 8 * d;
    s.a.part_size = d;
    return W;
}

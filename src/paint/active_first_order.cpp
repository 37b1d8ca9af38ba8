// Stage layouts of the first-order stages (kinds 3, 4 and 5), the final gain stage (kind 6)
// and the summing tail of a parallel form without a summing stage.
#include <algorithm>

#include "paint/active_layout.h"

namespace {

// The stage one past the last counted one: with active_stage_count(a) = 3 it is stage 4. The frame
// walk reaches that slot for parallel forms, where it does the summing.
bool extra_stage(const stage_sheet& s) { return s.stage == active_stage_count(s.a) + 1; }
bool summing_tail(const stage_sheet& s) { return s.a.casc == 0 && s.a.addsum == 0 && extra_stage(s); }

// Stage 0 holds the summing element of a parallel form.
bool zero_r(const Actcir& a) { return a.stages[0].Rpres[0] != 0; }
bool zero_rc(const Actcir& a) { return a.stages[0].Rpres[0] != 0 || a.stages[0].Cpres[0] != 0; }
// The index is clamped because callers ask for stage n or n + 1. An index past max_stage reads the
// last slot instead of running off the array.
int kind_of(const Actcir& a, int i) { return a.stages[std::clamp(i, 0, Actcir::max_stage)].type; }

// The summing tail: 2 units that join the stage outputs to the circuit output.
int layout_summing_tail(stage_sheet& s, int x, int y, bool second_form) {
    if (!s.draw()) return 2;
    const int d = s.d;
    const Actcir& a = s.a;
    const int n = active_stage_count(a);
    auto P = [&](int ux, int uy) { return s.at({x, y}, ux, uy); };
    // yy is the row on which the last stage delivers its output: 2 units below the base line by
    // default, 1 unit below for stage_first_order and stage_sallen_key. The frame walk uses the
    // same levels for its output row.
    int yy = y + 2 * d;
    const int last = kind_of(a, n);
    if (last == stage_first_order || last == stage_sallen_key) {
        yy = y + d;
        if (second_form ? zero_rc(a) : zero_r(a)) s.dot(P(0, 1));
    }
    if (second_form && (last == stage_first_order_inverting || last == stage_mfb) && zero_rc(a)) s.dot({x, yy});
    s.wire({{x, yy}, {x + 2 * d, yy}});
    if (a.lswitch != 0) {
        // This is the row where switched_output_part ends its upper lead: the part hangs at y - 7d
        // and the lead climbs 3 units, giving y - 10d. Changing either number there means changing
        // this one.
        const int yv = y - 10 * d;
        const astage& lastst = a.stages[n];
        // The hit entry of the last stage's part 0 gives the column to join, so that stage has to
        // be laid out first. not_drawn means there is nothing to join.
        if (lastst.Rhit_x[0] != astage::not_drawn) {
            s.wire({{lastst.Rhit_x[0], yv}, {x, yv}, {x, yy}});
            if (n > 1) s.dot({lastst.Rhit_x[0], yv});
        }
        if (a.stages[0].Cpres[0] != 0 && a.stages[0].Chit_y[0] != astage::not_drawn) {
            s.wire({{x, a.stages[0].Chit_y[0]}, {x, yy}});
            s.dot({x, yy});
        }
    } else if (n > 1) {
        // Without switches the outputs are collected on the row 19d/2 above the base line, the row
        // both first-order layouts pass to layout_parallel_output as Z. With a single stage there
        // is no such row to bring down.
        s.wire({{x - 2 * d, y - 19 * d / 2}, {x, y - 19 * d / 2}, {x, yy}});
    }
    // This lead goes down one unit to meet the stage 0 branch, which the frame walk brings up from
    // the row y0 + 9d.
    if (zero_r(a)) s.wire({{x, yy}, {x, yy + d}});
    return 2;
}

// The switched-capacitor parallel form. The summing stage joins the output row of the last
// stage and the input branch (stage 0) in the column jx down to b (then on to tail, when the
// tail differs from b); any other stage hangs its output part at p, its lower lead ending at
// lower_y and its upper lead joining the previous stage's row.
void switched_summing_join(stage_sheet& s, int jx, TPoint b, TPoint tail) {
    const Actcir& a = s.a;
    const int d = s.d, n = active_stage_count(a);
    const astage& last = a.stages[n];
    if (last.Rhit_x[0] != astage::not_drawn) {
        // q lies 3 units above the last stage's output part, where switched_output_part ended that
        // part's upper lead.
        const TPoint q{last.Rhit_x[0], last.Rhit_y[0] - 3 * d};
        if (tail == b)
            s.wire({q, {jx, q.Y}, b});
        else
            s.wire({q, {jx, q.Y}, b, tail});
        // With one stage q is a plain corner; from two stages on, the row from the previous
        // outputs also arrives there and needs a dot.
        if (n > 1) s.dot(q);
    }
    const astage& z = a.stages[0];
    if (zero_rc(a) && z.Rhit_x[0] != astage::not_drawn) {
        // The column stored for stage 0 is its left end, so 5 units are added to start at the
        // right end of the part.
        s.wire({{z.Rhit_x[0] + 5 * d, z.Rhit_y[0]}, {jx, z.Rhit_y[0]}, b});
        s.dot(b);
    }
}

void switched_output_part(stage_sheet& s, TPoint p, int lower_y) {
    // A stage without part 0 contributes no output branch, and the wires below would hang in the
    // air.
    if (!s.P(0)) return;
    const int d = s.d, n = active_stage_count(s.a);
    s.place(0, p, false);
    s.draw_r(0);
    s.draw_c(0);
    s.wire({{p.X, p.Y + 5 * d}, {p.X, lower_y}});
    // The clamp keeps the index valid for stage 0. For stage 1 it refers to the summing element,
    // which the stage > 1 test below then keeps out of the wiring.
    const astage& prev = s.a.stages[std::max(s.stage - 1, 0)];
    if (s.stage > 1 && prev.Rhit_x[0] != astage::not_drawn)
        s.wire({p, {p.X, p.Y - 3 * d}, {prev.Rhit_x[0], prev.Rhit_y[0] - 3 * d}});
    else
        s.wire({p, {p.X, p.Y - 3 * d}});
    // Dots go to the middle stages. With n = 3 stage 2 gets one here; stage 1 is a corner, and
    // stage 3 gets its dot when the summing stage joins the row.
    if (s.stage > 1 && s.stage < n) s.dot({p.X, p.Y - 3 * d});
}

}  // namespace

// The caller passes the previous stage's output row as y, so part 1 continues that row directly.
// Part 2 hangs from the junction to ground.
int layout_gain_stage(stage_sheet& s, int x, int y) {
    if (!s.draw()) return 7;
    const int d = s.d;
    // The origin is one unit left of x. The output wire ends at unit 8, which is x + 7d and so
    // matches the returned width of 7.
    const int L = x - d;
    auto P = [&](int ux, int uy) { return TPoint{L + ux * d, y + uy * d}; };
    s.text(P(2, 7), s.frequency_text("Fo", "Wo", s.s.Wo), s.mark(astage::changed_Wo));
    s.place(1, P(0, 0), true);
    s.place(2, P(5, 0), false);
    s.draw_c(1);
    s.draw_c(2);
    s.draw_r(1);
    s.draw_r(2);
    s.dot(P(5, 0));
    s.ground(P(5, 5));
    s.wire({P(5, 0), P(8, 0)});
    return 7;
}

// The offsets and the width are worked out before the draw test, so measuring and drawing use one
// set of rules. A change to the geometry below has to be matched in W, or neighbouring stages
// overlap or leave gaps.
int layout_first_order_stage(stage_sheet& s, int x, int y) {
    if (summing_tail(s)) return layout_summing_tail(s, x, y, false);
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const int n = active_stage_count(a);
    const int k = st.type;
    const bool casc = a.casc != 0, lswitch = a.lswitch != 0, extra = extra_stage(s);
    const bool switched_r1 = s.R(1) && st.iRpos[1] != 0;

    // X0 moves the body so that its input lands on x. With R1 alone in kind stage_first_order X0
    // is -1 and R1 starts at P(1, 3) = x. With R1 and C1 it is 0, and the extra lead from P(0, 3)
    // starts at x.
    int X0 = k == stage_allpass ? 0 : -1;  // in units from x
    if (switched_r1) X0 += 1;
    int ext = 0;
    // A summing stage with a nonzero part 4 gets 2 more units at the input. The plain case then
    // has X0 = 1, so the added wire from P(-1, 3) again begins exactly at x.
    if (extra && ((s.R(4) && st.R[4] != 0) || (s.C(4) && st.C[4] != 0))) {
        ext = 2;
        X0 += 2;
    }
    if (s.R(1) && s.C(1)) X0 += 1;
    // A switched parallel stage sits one unit higher, which makes its input drop end on the row y
    // + 8d instead of y + 9d.
    const int Yu = lswitch && !casc && !extra ? -2 : -1;  // Y in units from y
    // u makes room for C2 beside R2, and w for the extra junction when R1 and C1 are paired. v
    // lifts the feedback row over that pair when u does not already push the feedback parts to the
    // right; t lowers the row by one unit when R4 is 0.
    const int u = s.R(2) && s.C(2) ? 7 : 0;
    const int w = s.R(1) && s.C(1) ? 1 : 0;
    const int v = w == 1 && u == 0 ? 2 : 0;
    const int t = s.R(4) && st.R[4] == 0 ? -1 : 0;
    const int g = lswitch ? 1 : 0;  // one unit, in grid units

    // W has to reach the end of the output wire at AP(8, 2). With R1 alone in a cascade A is at 8
    // - 1 = 7 units and the wire ends at 15, the constant here. Pairing R1 with C1 gives 9 + 8 =
    // 17, and pairing R2 with C2 adds 7. A parallel form adds 7 for the output part.
    int W = u + (casc ? 0 : 7) + 2 * w + (k == stage_allpass ? 1 : 0) + ext + 15;
    if (!casc && lswitch && !extra) W -= 1;
    if (!casc && lswitch && extra) W -= 7;
    if (switched_r1) W += 1;
    if (!s.draw()) return W;

    const int Y = y + Yu * d;
    // Points in units from (x + X0 d, Y).
    auto P = [&](int ux, int uy) { return TPoint{x + (X0 + ux) * d, Y + uy * d}; };
    const TPoint A = P(u + w + 8, 0);
    // Without pairs and with a nonzero R4 the row is -2. Pairing R1 with C1 alone gives v = 2 and
    // so -4; R4 = 0 gives -1.
    const int Tu = -(v + t + 2);  // the feedback row, in units from Y
    auto AP = [&](int ux, int uy) { return TPoint{A.X + ux * d, Y + uy * d}; };

    // part_size is state of the circuit, not of this sheet. It is set back to d before the stage
    // returns, so any new return added in between has to restore it too.
    s.a.part_size = 5 * d;
    // When a resistor and a capacitor of the same number are both present, the capacitor goes 3
    // units above the horizontal resistor. The same rule holds for parts 1, 3 and 4, while R2 and
    // C2 stand side by side.
    s.place_c(1, s.R(1) ? P(1, 0) : P(1, 3), true);
    s.place_r(1, P(1, 3), true);
    s.place_r(2, P(w + 7, 3), false);
    s.place_c(2, P(u + w + 7, 3), false);
    s.place_r(3, P(u + 1, -v - 2), true);
    s.place_c(3, P(u + 1, -v - 2 - (s.R(3) ? 3 : 0)), true);
    s.place_r(4, P(u + w + 8, Tu), true);
    s.place_c(4, P(u + w + 8, Tu - (s.R(4) ? 3 : 0)), true);

    s.draw_c(1);
    s.draw_c(2);
    s.draw_c(3);
    s.draw_c(4);
    s.draw_r(1);
    s.draw_r(2);
    s.draw_r(3);
    if (s.R(4)) {
        // A switch that never closes is drawn as a resistor of value 0.
        if (lswitch && st.R[4] > 1e20L)
            s.draw_r_value_at(4, s.r_at(4), true, 0);
        else
            s.draw_r_plain(4);
    }

    s.opamp(A);
    s.dot(AP(6, 2));
    if (switched_r1) s.wire({{x, Y + 3 * d}, {x + d, Y + 3 * d}});

    // The frequency is labelled if at least one of these pairs of a resistor and a capacitor
    // exists and Wo is positive; otherwise the stage has no corner to name.
    const bool product = (s.C(1) && s.R(2)) || (s.C(2) && s.R(1)) || (s.R(1) && s.C(1)) || (s.R(2) && s.C(2)) ||
                         (s.R(3) && s.C(3)) || (s.R(4) && s.C(4));
    if (product && st.Wo > 0) s.text(P(u + w + 9, 5), s.frequency_text("Fo", "Wo", st.Wo), s.mark(astage::changed_Wo));
    if (st.lunstab != 0) s.text({P(u + w + 5, 0).X, Y + 19 * d / 2}, "Unstable", active_colour::warning);

    // These two wires close the feedback path: one runs from the amplifier's upper input up to row
    // Tu, the other from the far end of part 4 down to the output row. They are drawn even when R4
    // is 0, with part 4 between them.
    s.wire({AP(0, Tu), AP(-1, Tu), AP(-1, 1), AP(0, 1)});
    s.wire({AP(5, Tu), AP(6, Tu), AP(6, 2)});
    s.wire({P(w + 6, 3), AP(0, 3)});
    s.wire({AP(4, 2), AP(8, 2)});
    if (s.R(1) && s.C(1)) {
        s.wire({P(6, 0), P(7, 0), P(7, 3)});
        s.wire({P(1, 0), P(1, 3), P(0, 3)});
        s.wire({P(6, 3), P(7, 3)});
        s.dot(P(1, 3));
        s.dot(P(7, 3));
        if (s.P(3)) s.wire({P(u + 7, -v - 2), P(u + 8, -v - 2)});
    }
    if (k == stage_allpass) s.wire({P(1, 3), P(0, 3)});
    if (ext == 2) s.wire({P(-1, 3), P(1, 3)});
    if (s.R(2)) {
        s.ground(P(w + 7, 7 + g));
        s.dot(s.r_at(2));
    }
    if (s.C(2)) {
        s.ground(P(u + w + 7, 7 + g));
        s.dot(s.c_at(2));
    }
    if (s.P(3)) {
        // In the plain kind the left end of part 3 goes to ground. In the allpass kind it taps row
        // 3, so the signal also reaches the amplifier through part 3.
        if (k == stage_first_order) {
            s.ground_left(P(u + 1, -v - 2));
        } else {
            s.wire({P(u + 1, -v - 2), P(u + 1, 3)});
            s.dot(P(u + 1, 3));
        }
        // With R3 and C3 paired the resistor's row is the main one, and C3 is looped onto it
        // further down.
        const int y3 = s.R(3) ? s.r_at(3).Y : s.c_at(3).Y;
        s.wire({{P(u + 6, 0).X, y3}, {P(u + 7, 0).X, y3}});
        s.dot({P(u + w + 7, 0).X, y3});
    }
    if (s.R(3) && s.C(3)) {
        const TPoint c = s.c_at(3);
        const int r = s.r_at(3).Y;
        s.wire({c, {c.X - 3 * d / 4, c.Y}, {c.X - 3 * d / 4, r}});
        s.dot({c.X - 3 * d / 4, r});
        s.wire({{c.X + 5 * d, c.Y}, {c.X + 6 * d, c.Y}, {c.X + 6 * d, r}});
    }
    if (s.R(4) && s.C(4)) {
        const TPoint c = s.c_at(4);
        const int r = s.r_at(4).Y;
        s.wire({c, {c.X - d, c.Y}, {c.X - d, r}});
        s.dot({c.X + 6 * d, r});
        s.wire({{c.X + 5 * d, c.Y}, {c.X + 6 * d, c.Y}, {c.X + 6 * d, r}});
        if (s.R(3) && s.C(3)) s.dot({c.X - d, c.Y});
    }
    if (!casc && !extra) {
        // The drop ends on the common input row of the frame walk. Unswitched, Y = y - d and ten
        // units down is y + 9d; switched, Y = y - 2d gives y + 8d.
        s.wire({P(1, 10), P(1, 3)});
        // A dot is needed where the input row runs on to the right: for the middle stages, and for
        // the last one when the stage 0 branch continues from it.
        if (lswitch && s.stage > 1 && (s.stage < n || (s.stage == n && zero_rc(a)))) s.dot(P(1, 10));
    }
    s.a.part_size = d;

    // Output section.
    if (casc) return W;
    s.a.part_size = 5 * d;
    if (lswitch && extra) {
        switched_summing_join(s, x, {x, Y + 3 * d}, {x, Y + 3 * d});
    } else if (lswitch) {
        // The part hangs at Y - 5d, which is y - 7d here, and its lower lead ends on the
        // amplifier's output row.
        switched_output_part(s, AP(8, -5), Y + 2 * d);
    } else {
        if (s.P(0)) {
            s.place(0, {x + (W - 8) * d, Y + 2 * d}, true);
            if (s.R(0))
                s.draw_r(0);
            else
                s.draw_c(0);
        } else {
            W -= 7;  // no output part: the stage ends 7 units earlier than it measured
        }
        // With Y = y - d this is y - 19d/2, the same collecting row as in the inverting layout, so
        // stages of both kinds line up.
        const int Z = Y - 17 * d / 2;
        layout_parallel_output(s, x, Y, W, Z, active_drawn(s.r_at(0)));
        // Stage 2 as the extra stage means one real stage, so there is no collecting row to bring
        // down to the summing input.
        if (extra && s.stage != 2) s.wire({{x - 2 * d, Z}, {x, Z}, {x, Y + 3 * d}});
        if (extra && kind_of(a, n) == stage_sallen_key && zero_r(a) && active_drawn(s.r_at(1)))
            s.dot({s.r_at(1).X - 2 * d, s.r_at(1).Y});
    }
    s.a.part_size = d;
    return W;
}

// The body is 16 units wide, and the output wire ends at P(16, 2). A parallel stage adds 7 for its
// output part, or 6 when switched, where the part hangs vertically. The switched summing stage has
// no output part and keeps 16.
int layout_first_order_stage_b(stage_sheet& s, int x, int y) {
    if (summing_tail(s)) return layout_summing_tail(s, x, y, true);
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const int n = active_stage_count(a);
    const bool casc = a.casc != 0, lswitch = a.lswitch != 0, extra = extra_stage(s);
    int W = casc ? 16 : 23;
    if (lswitch && !casc) W = extra ? 16 : 22;
    if (!s.draw()) return W;

    auto P = [&](int ux, int uy) { return s.at({x, y}, ux, uy); };
    s.a.part_size = 5 * d;
    const TPoint A = P(8, 0);
    s.opamp(A);
    s.dot(P(7, 1));

    // Stages inside a leap-frog ladder get neither the frequency label nor the instability
    // warning.
    const bool leap_stage = a.leap != 0 && s.stage <= active_ladder_end(a);
    if (!leap_stage) {
        if (((s.C(1) && s.R(1)) || (s.R(2) && s.C(2))) && st.Wo > 0)
            s.text(P(9, 5), s.frequency_text("Fo", "Wo", st.Wo), s.mark(astage::changed_Wo));
        if (st.lunstab != 0) s.text({P(6, 0).X, y + 19 * d / 2}, "Unstable", active_colour::warning);
    }

    // The link of a leap-frog stage behind an Akerberg-Mossberg stage of coupling variant 2.
    const astage& prev = a.stages[std::max(s.stage - 1, 0)];
    // The link is wired to entries written while the previous stage was drawn, so it depends on
    // the stages being laid out from left to right.
    const bool link = leap_stage && s.stage > 1 && prev.type == stage_akerberg_mossberg && prev.ileap == 2 &&
                      prev.opamp[3].hit_y != astage::not_drawn;
    if (link) {
        const int q = prev.opamp[3].hit_y;
        const TPoint p{x + d, q + 2 * d};
        s.place(11, p, true);
        s.wire({p, {p.X - 4 * d, p.Y}});
        s.dot({p.X - 4 * d, p.Y});
        s.wire({{p.X + 5 * d, p.Y}, {p.X + 6 * d, p.Y}, {p.X + 6 * d, p.Y + d}});
        s.dot({p.X + 6 * d, p.Y + d});
        if (prev.Rhit_y[2] != astage::not_drawn && prev.Rhit_y[12] != astage::not_drawn) {
            const int r2 = prev.Rhit_y[2], r12 = prev.Rhit_y[12];
            s.wire({{A.X + 6 * d, r2}, {A.X + 6 * d, r12}, {prev.Rhit_x[12] + 5 * d, r12}});
            s.dot({A.X + 6 * d, r2});
        }
    }

    s.place_r(1, P(1, 1), true);
    s.place_c(1, s.R(1) ? P(1, -2) : P(1, 1), true);
    s.place_r(2, P(8, -2), true);
    s.place_c(2, s.R(2) ? P(8, -5) : P(8, -2), true);
    s.place_r(7, P(1, 6), true);
    s.place_r(8, P(8, 6), true);
    s.draw_c(1);
    s.draw_c(2);
    s.draw_r(7);
    s.draw_r(8);
    s.draw_r(1);
    s.draw_r(2);
    if (link) {
        s.draw_r(11);
        s.draw_c(11);
    }

    // R7 and R8 form a divider from the output to ground that feeds the amplifier's lower input.
    // Without R7 that input goes straight to ground.
    if (s.R(7)) {
        // In a parallel form the input drop runs down the column x, so the ground symbol starts
        // half a unit further right.
        s.ground_left(casc ? P(1, 6) : TPoint{x + 3 * d / 2, y + 6 * d});
        s.wire({P(6, 6), P(7, 6), P(7, 3), P(8, 3)});
    } else {
        s.ground_left(P(8, 3));
    }
    if (s.R(8)) {
        s.wire({P(8, 6), P(7, 6)});
        s.wire({P(13, 6), P(14, 6), P(14, 2)});
        s.dot(P(14, 2));
    }
    if ((s.C(2) && s.R(2)) || (s.R(1) && s.C(1))) {
        s.dot(P(7, -2));
        s.dot(P(14, -2));
    }
    // The switched summing stage gets its input lead from switched_summing_join, which draws the
    // stretch from P(4, 1) to P(6, 1).
    if (!(lswitch && extra)) s.wire({P(1, 1), P(0, 1)});
    s.wire({P(13, -2), P(14, -2), P(14, 2)});
    s.dot(P(14, 2));
    s.wire({P(6, 1), P(8, 1)});
    s.wire({P(8, -2), P(7, -2), P(7, 1)});
    s.wire({P(12, 2), P(16, 2)});
    if (s.C(1) && s.R(1)) {
        s.wire({P(1, -2), P(1, 1)});
        s.wire({P(6, -2), P(7, -2)});
        s.dot(P(1, 1));
    }
    if (s.C(2) && s.R(2)) {
        s.wire({P(8, -5), P(7, -5), P(7, -2)});
        s.wire({P(13, -5), P(14, -5), P(14, -2)});
    }
    if (!casc && !extra) {
        s.wire({lswitch ? P(0, 8) : P(0, 9), P(0, 1)});
        // For stage 1 the junction is at P(0, 1), where the input terminal's wire arrives; for
        // later stages it is where the drop meets the common row at P(0, 8).
        if (lswitch && (s.stage < n || (s.stage == n && zero_rc(a)))) s.dot(s.stage == 1 ? P(0, 1) : P(0, 8));
    }
    s.a.part_size = d;

    // Output section.
    if (casc) return W;
    s.a.part_size = 5 * d;
    if (lswitch && extra) {
        switched_summing_join(s, x + 4 * d, P(4, 1), P(6, 1));
    } else if (lswitch) {
        switched_output_part(s, {A.X + 8 * d, y - 7 * d}, y + 2 * d);
    } else {
        if (s.R(0)) {
            s.place_r(0, P(W - 8, 2), true);
            s.draw_r_plain(0);
        } else {
            W -= 7;
        }
        const int Z = y - 19 * d / 2;
        layout_parallel_output(s, x, y, W, Z, active_drawn(s.r_at(0)));
        if (extra) {
            // The row arriving from the last stage is 2 units below the base line for these two
            // kinds and 1 unit below otherwise. This stage's own input is on row 1, so the low
            // case needs the short step up.
            const bool low = kind_of(a, n) == stage_first_order_inverting || kind_of(a, n) == stage_mfb;
            const TPoint end = low ? P(0, 2) : P(0, 1);
            if (s.stage == 2) {
                if (low) s.wire({P(0, 2), P(0, 1)});
            } else {
                s.wire({{x - 2 * d, Z}, {x, Z}, end});
                if (low && active_drawn(s.r_at(1))) s.dot({s.r_at(1).X - d, s.r_at(1).Y});
            }
        }
    }
    s.a.part_size = d;
    return W;
}

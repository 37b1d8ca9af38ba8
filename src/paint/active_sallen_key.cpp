// Stage layout of the Sallen & Key biquad (kind 8), with its input section (positions 9 and
// 10), front section (18, 19, 22), bridge (13, 14) and, in a parallel form, its output resistor.
#include <algorithm>

#include "paint/active_layout.h"

// The width comes first and is all a measuring call gets. A drawing call goes on to place entries,
// then draw the parts present, then wire them, partly by reading the entries back. That order
// matters, because draw_r and draw_c take their points from the entries. Lengths are in grid units
// of d pixels, counted from the stage's left edge x.
int layout_sallen_key_stage(stage_sheet& s, int x, int y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const int n = active_stage_count(a);
    const bool g5 = s.P(5) && !s.P(9);
    // Optional sections on the left push the biquad right: with position 18 and resistor 14 but no
    // position 5, Xu is -1 + 7 + 2 = 8. A further 7 follows once an input section is placed. W
    // below has to count the same amounts.
    int Xu = g5 ? 1 : -1;  // X in units from x
    if (s.P(18)) Xu += 7;
    if (s.R(14)) Xu += 2;
    const int h = s.P(5) ? 7 : 5;

    const int W = 25 - (g5 ? 0 : 2) + (a.casc == 0 ? 7 : 0) + (s.P(9) ? 7 : 0) + (s.P(18) ? 7 : 0) + (s.R(14) ? 2 : 0);
    if (!s.draw()) return W;

    const int Y = y - d;
    s.a.part_size = 5 * d;
    // Xu is captured by reference, so P means different points before and after Xu += 7 below. The
    // input section uses the old origin, the op-amp and the rest the shifted one.
    auto P = [&](int ux, int uy) { return TPoint{x + (Xu + ux) * d, Y + uy * d}; };
    if (s.P(9) || s.P(10)) {
        s.place(9, P(1, 3), true);
        s.place(10, P(7, 3), false);
        s.draw_c(9);
        s.draw_r(9);
        s.draw_c(10);
        s.draw_r(10);
        Xu += 7;
    }
    const TPoint A = P(15, 0);
    s.opamp(A);

    const bool r7 = s.R(7) && st.R[7] != 0;
    s.place(1, P(1, 3), true);
    s.place(2, P(8, 3), true);
    s.place(3, P(14, 3), false);
    s.place(4, P(8, -1), true);
    s.place(5, P(1, -4), true);
    int raise6 = 0;
    s.place_c(7, P(15, -h), true);
    if (r7) {
        // Resistor 7 shares the row of part 6 unless resistor 6 is missing, when it drops 3 units.
        // With position 5 (h = 7), position 19 and no resistor 6, ry is -7 - 3 + 3 = -7, while the
        // place for part 6 is at -10.
        int ry = -h;
        if (s.P(19)) {
            ry -= 3;
            raise6 = 3;
        }
        if (!s.R(6)) ry += 3;
        s.place_r(7, P(15, ry), true);
    }
    s.place(6, P(8, -h - raise6), true);
    if (s.P(23))
        s.place(8, P(1, -1), true);
    else
        s.place(8, P(7, 3), false);
    s.place(13, P(-6, -3), true);
    s.place(14, P(1, -3), true);
    s.place(18, P(-13, 3), true);
    s.place(19, P(-7, -5), false);
    s.place(22, P(-7, 3), false);
    s.place(23, {P(0, 6).X + 9 * d / 2, P(0, 6).Y}, true);

    for (int j = 1; j <= 6; ++j) {
        s.draw_c(j);
        s.draw_r(j);
    }
    s.draw_c(7);
    // A resistor 7 that is absent or zero is replaced by a dot at (14, -1), which turns the
    // meeting of the output wire and the op-amp's input wire there into a junction.
    if (r7)
        s.draw_r(7);
    else
        s.dot({A.X - d, A.Y - d});
    for (int j : {8, 13, 14, 18, 19, 22, 23}) {
        s.draw_c(j);
        s.draw_r(j);
    }

    if (s.P(8)) {
        if (s.P(23)) {
            const TPoint g = s.p_at(8);
            s.ground(g);
            s.wire({{g.X + 5 * d, g.Y}, {g.X + 6 * d, g.Y}});
            s.dot({g.X + 6 * d, g.Y});
        } else {
            s.ground(P(7, 7));
        }
    }
    if (s.P(22)) s.ground(P(-7, 7));
    if (s.P(6) || r7) {
        // The feedback pair's wiring follows the placed entries; a position without its entry
        // (a capacitor 6 without a resistor 7) is left unwired rather than wired to a stale point.
        const TPoint r = r7 ? s.r_at(7) : s.c_at(7);
        if (active_drawn(r)) {
            s.dot({r.X - d, r.Y});
            s.dot({r.X + 6 * d, A.Y - d});
            if (s.C(19)) s.dot({r.X + 6 * d, s.c_at(19).Y});
            if (s.R(19)) s.dot({r.X + 6 * d, s.r_at(19).Y});
            s.wire({{r.X + 5 * d, r.Y}, {r.X + 6 * d, r.Y}, {r.X + 6 * d, A.Y - d}});
            s.wire({r, {r.X - d, r.Y}});
            if (s.P(6)) {
                const TPoint q = s.p_at(6);
                s.wire({{q.X + 5 * d, q.Y}, {r.X, q.Y}});
                s.wire({{q.X + 6 * d, q.Y}, {q.X + 6 * d, A.Y - d}});
                s.ground_left(q);
            }
        }
    }
    if (s.P(5)) {
        if (s.P(6))
            s.wire({P(6, -4), P(14, -4)});
        else
            s.wire({P(6, -4), P(14, -4), P(14, -1)});
        s.wire({P(0, 3), P(0, -4), P(1, -4)});
        s.wire({P(-1, 3), P(1, 3)});
        s.dot(P(0, 3));
        s.dot(P(14, -4));
    }
    if (s.P(23)) {
        const TPoint p = s.C(23) ? s.c_at(23) : s.r_at(23);
        // The offset repeats the 9 * d / 2 of the placement, so the truncation for an odd d
        // cancels and the wire ends exactly at P(0, 3). With d = 3 both are 13.
        s.wire({p, {p.X - 9 * d / 2, p.Y - 3 * d}});
        s.wire({{p.X + 5 * d, p.Y}, {p.X + 19 * d / 2, p.Y - 3 * d}});
    }
    if (s.P(9)) {
        // Part 9 was placed before the shift of 7, so its right end, unit 6 then, is unit -1 now.
        s.wire({P(-1, 3), P(1, 3)});
        if (s.P(10)) {
            s.ground(P(0, 7));
            s.dot(P(0, 3));
        }
    }
    if (s.P(18)) {
        // The right end of part 18 leads to column -7, where 19 stands above and 22 below; the top
        // of 19 is carried over the op-amp to the output column.
        const TPoint q0 = s.p_at(18);
        const TPoint q{q0.X + 5 * d, q0.Y};
        const int y19 = s.p_at(19).Y;
        const int y4 = s.p_at(4).Y;
        s.wire({q, {q.X + 2 * d, q.Y}});
        s.wire({{q.X + d, q.Y}, {q.X + d, y19 + 5 * d}});
        s.wire({{q.X + d, y19}, {A.X + 6 * d, y19}, {A.X + 6 * d, A.Y + 2 * d}});
        s.dot({A.X + 6 * d, y4});
        s.dot({q.X + d, q.Y});
    }
    if (s.P(3)) s.ground(P(14, 7));

    // Labels, below the op-amp's designator (which stands on the triangle's lower edge from
    // 3 units down, its half-unit font a little taller than half a unit): from 4 units down.
    const int lx = P(17, 0).X;
    if (st.Wn > 0) {
        const std::string wn = s.frequency_text("Fn", "Wn", st.Wn);
        s.text({lx, Y + 6 * d}, wn, s.mark(astage::changed_Wn));
        if (st.Qn > 0) {
            s.text({lx, Y + 6 * d}, ",  " + s.q_text("Qn", st.Qn), s.mark(astage::changed_Qn), wn);
        }
    }
    s.text({lx, Y + 4 * d}, s.q_text("Q", st.Q), s.mark(astage::changed_Q));
    s.text({lx, Y + 5 * d}, s.frequency_text("Fo", "Wo", st.Wo), s.mark(astage::changed_Wo));
    if (s.R(9) || (s.C(9) && !s.R(14) && !s.C(14))) {
        int bx = 0;
        if (s.P(10))
            bx = s.C(9) ? s.c_at(9).X : s.r_at(9).X;
        else if (s.C(1))
            bx = s.c_at(1).X;
        else if (s.R(1))
            bx = s.r_at(1).X;
        bx -= 3 * d / 2;
        if (s.P(18)) {
            bx -= d;
            s.text({bx, P(0, 4).Y}, s.q_text("Q", st.Qlo), s.mark(astage::changed_Q));
        }
        s.text({bx, P(0, 5).Y}, s.frequency_text("Fo", "Wo", st.Wolo), s.mark(astage::changed_Wo));
    }
    if (st.lunstab != 0) s.text({P(10, 0).X, Y + 19 * d / 2}, "Unstable", active_colour::warning);

    // Fixed wires.
    s.wire({P(13, 3), P(15, 3)});
    s.wire({P(7, 3), P(8, 3)});
    s.wire({P(19, 2), P(21, 2), P(21, -1), P(13, -1)});
    s.wire({P(14, -1), P(14, 1), P(15, 1)});
    s.wire({P(21, 2), P(24, 2)});
    s.wire({P(8, -1), P(7, -1), P(7, 3)});
    s.dot(P(21, 2));
    s.dot(P(7, 3));
    s.dot(P(14, 3));
    if (s.R(14)) {
        s.wire({P(7, -1), P(0, -1), P(0, -3)});
        s.wire({P(-1, -3), P(1, -3)});
        s.wire({P(6, -3), P(7, -3), P(7, -1)});
        s.wire({P(-6, -3), P(-7, -3), P(-7, 3)});
        s.wire({P(-8, 3), P(-6, 3)});
        s.dot(P(-7, 3));
        s.dot(P(0, -3));
    }
    s.wire({P(6, 3), P(8, 3)});
    if (a.casc == 0 && s.stage <= n) s.wire({P(1, 10), P(1, 3)});
    s.a.part_size = d;

    // Output resistor and summing row of a parallel form.
    if (a.casc == 0) {
        s.a.part_size = 5 * d;
        if (s.R(0)) {
            // Counted from the stage's width and not through P: starting at W - 8, the five-unit
            // resistor ends at W - 3, where layout_parallel_output picks up the wire.
            s.place_r(0, {x + (W - 8) * d, Y + 2 * d}, true);
            s.draw_r(0);
        }
        const int Z = Y - 17 * d / 2;
        layout_parallel_output(s, x, Y, W, Z, active_drawn(s.r_at(0)));
        // The stage after the last parallel one takes the summing row down to its input. With a
        // single parallel stage (n = 1) there is no row to take over, so stage 2 is left out.
        if (s.stage == n + 1 && s.stage != 2) s.wire({{x - 2 * d, Z}, {x, Z}, {x, Y + 3 * d}});
        s.a.part_size = d;
    }
    return W;
}

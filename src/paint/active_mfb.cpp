// Stage layout of the multiple-feedback stage (kind 9): the single-node form, the two-node
// form with its first-order front section (positions 9, 10, 23) and the three-node form with
// its ladder of three nodes ahead of the op-amp (positions 18 to 21 with 9 and 10).
#include <algorithm>

#include "paint/active_layout.h"

namespace {}  // namespace

// Lays out one op-amp stage and returns its width in units of d. A call for which draw() is false
// stops after the width, so nothing is placed or changed. Otherwise each branch first places its
// elements, then draws them and joins their ends with wires at fixed grid points, so moving an
// element means moving its wires as well. Later steps read placed positions back through p_at. The
// shared part_size is 5 * d during the layout and is set to d before the drawing path returns.
int layout_mfb_stage(stage_sheet& s, int x, int y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const int n = active_stage_count(a);
    const bool three = s.P(18);
    const bool two = !three && s.P(9);
    // In a cascade the width ends exactly at the output lead: 18 for the single-node form, 18 + 7
    // = 25 with element 9, and 18 + 7 + 12 = 37 for three nodes, where the lead stops at X(37, 2).
    // The parallel form adds 7 for the output resistor.
    const int W = (a.casc == 0 ? 25 : 18) + (s.P(9) ? 7 : 0) + (three ? 12 : 0);
    if (!s.draw()) return W;

    // L keeps the op-amp at P(7, 0) and the output column at P(14, ...) in all forms. With three
    // nodes and element 9, L is x + 22d, so X(29, 0) and X(36, 2) are those same points.
    const int L = x + 2 * d + (s.P(9) ? 7 * d : 0) + (three ? 13 * d : 0);
    auto P = [&](int i, int j) { return TPoint{L + i * d, y + j * d}; };
    auto X = [&](int i, int j) { return TPoint{x + i * d, y + j * d}; };  // from the stage start
    s.a.part_size = 5 * d;

    // Labels.
    const std::string wo = s.frequency_text("Fo", "Wo", st.Wo);
    const std::string q = s.q_text("Q", st.Q) + "    ";
    const std::string wn = st.Wn > 0 ? s.frequency_text("Fn", "Wn", st.Wn) : std::string();
    const std::string qn = st.Wn > 0 && st.Qn > 0 ? ",  " + s.q_text("Qn", st.Qn) : std::string();
    const bool raised = s.R(6) || s.P(13);  // 7 and 8 one row lower
    if (!s.R(8)) {
        s.text(P(8, 4), q, s.mark(astage::changed_Q));
        s.text(P(8, 5), wo, s.mark(astage::changed_Wo));
        if (!wn.empty()) {
            s.text(P(8, 6), wn, s.mark(astage::changed_Wn));
            if (!qn.empty()) s.text(P(8, 6), qn, s.mark(astage::changed_Qn), wn);
        }
    } else {
        // The labels sit one row below elements 7 and 8, whose row is 7 when raised and 6
        // otherwise.
        const int r = raised ? 8 : 7;
        const std::string first = q + "  ";
        s.centred_text(P(7, r), first, first + wo, {}, s.mark(astage::changed_Q));
        s.centred_text(P(7, r), wo, first + wo, first, s.mark(astage::changed_Wo));
        if (!wn.empty()) {
            s.centred_text(P(7, r + 1), wn, first + wo, {}, s.mark(astage::changed_Wn));
            if (!qn.empty()) s.centred_text(P(7, r + 1), qn, first + wo, wn, s.mark(astage::changed_Qn));
        }
    }
    if (st.lunstab != 0) s.text({P(4, 0).X, y + 19 * d / 2}, "Unstable", active_colour::warning);

    if (!three) {
        s.opamp(P(7, 0));
        const int r = raised ? 7 : 6;
        s.place(1, P(0, -1), true);
        s.place(2, P(7, -1), true);
        s.place(3, P(0, -4), true);
        s.place(4, P(7, -4), true);
        s.place(5, P(4, -7), true);
        s.place(6, P(0, 4), true);
        s.place(13, P(-1, 4), true);
        s.place(7, P(0, r), true);
        s.place(8, P(7, r), true);
        for (int j : {1, 2, 3, 4, 5, 6, 13, 7, 8}) {
            s.draw_c(j);
            s.draw_r(j);
        }
        if (s.P(2)) s.ground_right(P(12, -1));
        // Node A, the inverting input and the output column.
        s.wire({P(6, -1), P(6, -4)});
        s.wire({P(5, -1), P(7, -1)});
        s.wire({P(5, -4), P(7, -4)});
        s.dot(P(6, -1));
        s.dot(P(6, -4));
        // This column carries the inverting input up to elements 3 and 5. It crosses the input
        // lead on row -1 without a dot because the two are not connected there.
        s.wire({P(-1, -7), P(-1, 1), P(7, 1)});
        s.wire({P(-1, -4), P(0, -4)});
        s.dot(P(-1, -4));
        s.wire({P(4, -7), P(-1, -7)});
        s.wire({P(14, 2), P(14, -7)});
        s.dot(P(14, 2));
        s.wire({P(9, -7), P(14, -7)});
        s.wire({P(12, -4), P(14, -4)});
        s.dot(P(14, -4));
        s.wire({P(11, 2), P(16, 2)});
        // Without 7 and 8 the non-inverting input is grounded directly. Otherwise 7 leads from it
        // to ground and 8 to the output column.
        if (!s.P(7) && !s.P(8)) {
            s.ground_left(P(7, 3));
        } else {
            if (s.P(7)) s.ground_left(P(0, r));
            s.wire({P(5, r), P(6, r), P(6, 3), P(7, 3)});
            s.dot(P(6, r));
            if (s.P(8)) s.wire({P(12, r), P(14, r), P(14, 2)});
        }
        if (s.P(6) || s.P(13)) {
            s.wire({s.P(6) ? P(0, 4) : P(-1, 4), P(-2, 4), P(-2, -1)});
            s.dot(P(-2, -1));
        }
        if (s.P(6)) {
            s.wire({P(5, 4), P(6, 4)});
            s.dot(P(6, 4));
        }
        // Element 13 starts one unit left of 6, so its right end rises in column 5 to the
        // inverting lead, clear of the non-inverting column 6.
        if (s.P(13)) {
            s.wire({P(4, 4), P(5, 4), P(5, 1)});
            s.dot(P(5, 1));
        }
        if (!two) s.wire({X(0, -1), P(0, -1)});
    }

    if (two) {
        s.place(9, X(1, -1), true);
        s.place(10, X(6, -1), false);
        s.place(23, {x + 7 * d, y - 19 * d / 2}, false);
        s.draw_c(9, -5 * d);
        s.draw_r(9, -5 * d);
        s.draw_c(10);
        s.draw_r(10);
        s.draw_c(23, -5 * d);
        s.draw_r(23, -5 * d);
        s.wire({X(0, -1), X(1, -1)});
        if (s.P(10)) s.ground(X(6, 3));
        s.wire({X(6, -1), X(7, -1), X(9, -1)});
        s.dot(X(6, -1));
        s.dot(X(7, -1));
        // The part is 5d long, so its lower end is at y - 19d/2 + 5d = y - 9d/2, which also holds
        // in integer division for odd d. Its upper end returns to the output column.
        if (s.P(23)) {
            s.wire({{x + 7 * d, y - 9 * d / 2}, X(7, -1)});
            s.wire({{x + 7 * d, y - 19 * d / 2}, {L + 14 * d, y - 19 * d / 2}, P(14, -7)});
            s.dot(P(14, -7));
        }
        const int lx = (s.P(10) ? s.p_at(9).X : s.p_at(1).X) - d;
        s.text({lx, y + 5 * d}, s.frequency_text("Fo", "Wo", st.Wolo), s.mark(astage::changed_Wo));
    }

    if (three) {
        s.place(18, X(0, 1), true);
        s.place(9, X(7, 1), true);
        s.place(1, X(14, 1), true);
        s.place(3, X(21, 1), true);
        s.place(20, X(6, 2), false);
        s.place(19, X(6, -7), false);
        s.place(10, X(13, 2), false);
        s.place(21, X(13, -7), false);
        s.place(2, X(20, 2), false);
        s.place(4, X(20, -7), false);
        s.place(5, X(27, -7), false);
        for (int j : {18, 9, 1, 3, 20, 19, 10, 21, 2, 4, 5}) {
            s.draw_c(j);
            s.draw_r(j);
        }
        s.opamp(X(29, 0));
        // Columns 6, 13 and 20 are the ladder nodes, each with a leg down to ground and one up to
        // the output row. Column 27 is the inverting input, which has only the upward leg, element
        // 5.
        for (int k : {6, 13, 20, 27}) {
            s.dot(X(k, 1));
            if (k != 27) s.wire({X(k, 2), X(k, 1)});
            s.wire({X(k, -2), X(k, 1)});
        }
        s.wire({X(5, 1), X(7, 1)});
        s.wire({X(12, 1), X(14, 1)});
        s.wire({X(19, 1), X(21, 1)});
        s.wire({X(26, 1), X(29, 1)});
        for (int k : {6, 13, 20}) s.ground(X(k, 6));
        s.wire({X(36, 2), X(36, -7), X(6, -7)});
        for (int k : {13, 20, 27}) s.dot(X(k, -7));
        s.wire({X(33, 2), X(37, 2)});
        s.dot(X(36, 2));
        s.ground_left(X(29, 3));
        const int lx = (s.P(10) ? s.p_at(9).X : s.p_at(1).X) - d;
        s.text({lx, y + 10 * d}, s.frequency_text("Fo", "Wo", st.Wolo), s.mark(astage::changed_Wo));
        s.text({lx, y + 9 * d}, s.q_text("Q", st.Qlo), s.mark(astage::changed_Q));
    }

    // Parallel form: the output resistor, the input lead and the summing row.
    if (a.casc == 0) {
        // The resistor must start on the output lead: in the single-node form 25 - 8 = 17, and
        // that lead covers columns 13 to 18.
        s.place_r(0, X(W - 8, 2), true);
        s.draw_r(0);
        if (s.stage <= n) s.wire({{L - 2 * d, y + 9 * d}, {L - 2 * d, y - d}});
        const int Z = y - 19 * d / 2;
        layout_parallel_output(s, x, y, W, Z, a.stages[0].Rpres[0] != 0);
        // A stage numbered n + 1 gets no lead from the row at y + 9d; it is fed from row Z
        // instead.
        if (s.stage == n + 1 && s.stage != 2) s.wire({{x - 2 * d, Z}, {x, Z}, X(0, 3)});
    }
    s.a.part_size = d;
    return W;
}

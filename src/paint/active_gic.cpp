// Stage layout of the GIC stage (kind 7): one row of elements with one op-amp above and one
// below it, for GIC biquads and, with the ladder's top line and bridging elements, for the
// stages of a GIC ladder.
#include <algorithm>

#include "paint/active_layout.h"

namespace {

// The right end of a stage's top-line element (its resistor when present, else its capacitor).
TPoint top_line_end(const stage_sheet& s, const astage& st) {
    const TPoint r{st.Rhit_x[0], st.Rhit_y[0]}, c{st.Chit_x[0], st.Chit_y[0]};
    // With both present, the resistor sits right of the capacitor, so its entry gives the line's
    // right end.
    const TPoint p = st.Rpres[0] != 0 ? r : c;
    // An undrawn entry goes back unshifted: adding 5 d would change its marker and the caller's
    // active_drawn test would then pass.
    if (!active_drawn(p)) return p;
    return {p.X + 5 * s.d, p.Y};
}

}  // namespace

int layout_gic_stage(stage_sheet& s, int x, int y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const bool ladder = a.lfdnr != 0 && s.stage <= active_ladder_end(a);
    bool core = false;
    for (int j = 1; j <= 8; ++j) core = core || s.P(j);
    // A tail is the last ladder stage when it has element 0 but none of 1 to 8; it only extends
    // the top line.
    const bool tail = ladder && s.stage == active_ladder_end(a) && s.P(0) && !core;
    const bool both2 = s.R(2) && s.C(2);
    const bool both78 = s.P(7) && s.P(8);

    // Element 9 starts at L - 7 d, so it needs 7 units before L: L is x + d without it and x + 8 d
    // with it.
    int Lu = 1 + (s.P(9) ? 7 : 0);  // L in units from x
    // Outside a tail, the output lead must end at x + W d, so a change to the space left of L goes
    // into both W and Lu. With neither element 9 nor a doubled position, L = x + d and the lead
    // ends at L + 39 d = x + 40 d.
    int W = 40 + (both2 ? 6 : 0) + (both78 ? 6 : 0) + (s.P(9) ? 7 : 0);
    if (ladder && !tail) {
        if (!s.P(1)) {
            W -= 5;
            Lu -= 5;
        }
        // Later stages hang element 0 over the previous stage's width; the first has none to its
        // left and must widen. With elements 0 and 1, Lu = 7 puts p, the left end of element 0,
        // exactly at x.
        if (s.stage == 1 && s.P(0)) {
            W += 6;
            Lu += 6;
            if (s.R(0) && s.C(0)) {
                W += 6;
                Lu += 6;
            }
        }
    }
    if (tail) {
        W = 3;
        Lu -= 12;
    }
    // Both modes share the width computed above; measuring stops before anything is written to the
    // circuit.
    if (!s.draw()) return W;

    const int L = x + Lu * d;
    const int r = ladder ? y + 2 * d : y;
    const int t = y - 8 * d;  // the ladder's top line
    // With R2 and C2 both present, the second one stands at L + 12 d, so P(7, 0) moves from L + 7
    // d to L + 13 d to clear it.
    const int s2 = both2 ? 6 : 0;
    // Points of the row; x from element 3 on moves by s2.
    auto P = [&](int i, int j) { return TPoint{L + (i + (i >= 7 ? s2 : 0)) * d, r + j * d}; };
    auto Q = [&](int i, int j) { return TPoint{L + i * d, r + j * d}; };  // not moved
    s.a.part_size = 5 * d;

    // Ladder: the top-line element 0, the drop to the stage row and the link to the previous stage.
    int drop_x = 0;
    if (ladder) {
        // The drop ends at p + 7 d: at L when element 1 is there, else at L + 5 d, where the row's
        // own wire begins.
        const int p = s.P(1) ? L - 7 * d : L - 2 * d;
        s.place_r(0, {p, t}, true);
        s.place_c(0, {s.R(0) ? p - 6 * d : p, t}, true);
        s.draw_r(0);
        s.draw_c(0);
        if (s.R(0) && s.C(0)) s.wire({{p - d, t}, {p, t}});
        drop_x = p + 6 * d;
        if (s.P(0) && !tail) {
            s.wire({{p + 5 * d, t}, {drop_x, t}, {drop_x, r}, {p + 7 * d, r}});
            s.dot({drop_x, t});
        }
        if (s.stage > 1) {
            // This reads the entry written by the previous stage's layout, so stages must be drawn
            // in ascending order.
            const TPoint prev = top_line_end(s, a.stages[s.stage - 1]);
            const TPoint left = s.C(0) ? s.c_at(0) : s.r_at(0);
            if (active_drawn(prev) && s.P(0)) s.wire({left, {prev.X, t}});
        }
        // Bridging elements: this stage's own, and those that arrive here from earlier stages.
        if (s.R(11)) {
            // Only the left end is wired here; the stage ipas further on draws the right-hand lead
            // to its own drop.
            s.place_r(11, {L + 7 * d, y - 11 * d}, true);
            s.draw_r(11);
            s.wire({{L + 7 * d, y - 11 * d}, {drop_x, y - 11 * d}, {drop_x, t}});
        }
        int arrivals = 0;
        for (int k = 1; k < s.stage; ++k) {
            const astage& from = a.stages[k];
            if (from.Rpres[11] == 0 || from.ipas != s.stage - k || from.Rhit_x[11] == astage::not_drawn) continue;
            // Each arrival gets its own level so the lines don't overlap: rises of 0, 3 d, 4 d and
            // so on.
            const int rise = arrivals == 0 ? 0 : 3 * d + (arrivals - 1) * d;
            const TPoint e{from.Rhit_x[11] + 5 * d, from.Rhit_y[11]};
            s.wire({e, {e.X, e.Y - rise}, {drop_x, e.Y - rise}, {drop_x, t}});
            ++arrivals;
        }
        if (tail) {
            s.wire({{p + 5 * d, t}, {x + 3 * d, t}});
            if (s.P(9)) {
                s.place(9, {p + 7 * d, t + d}, false);
                s.draw_c(9);
                s.draw_r(9);
                s.wire({{p + 7 * d, t}, {p + 7 * d, t + d}});
                s.ground({p + 7 * d, t + 6 * d});
                s.dot({p + 7 * d, t});
            }
            s.a.part_size = d;
            return W;
        }
        if (s.P(21)) {
            s.place(21, {L - d, y - 6 * d}, false);
            s.draw_c(21);
            s.draw_r(21);
        }
    }

    // Elements of the row.
    s.place(9, Q(-7, 0), true);
    if (s.R(10) && s.C(10)) {
        // With both present, the resistor lies flat above the row, grounded at its left, and joins
        // the top of the upright capacitor at Q(-1, 0).
        s.place_r(10, Q(-7, -4), true);
        s.place_c(10, Q(-1, 0), false);
        s.ground_left(Q(-7, -4));
        s.wire({Q(-2, -4), Q(-1, -4), Q(-1, 0)});
    } else {
        s.place(10, Q(-1, 0), false);
    }
    if (s.P(10)) s.ground(Q(-1, 5));
    // Parallel parts: the capacitor moves 3 units above the resistor and is joined to the row one
    // unit beyond each end. A single part stays on the row.
    auto pair = [&](int j, int i) {
        s.place_r(j, P(i, 0), true);
        s.place_c(j, s.R(j) && s.C(j) ? P(i, -3) : P(i, 0), true);
        if (s.R(j) && s.C(j)) {
            s.wire({P(i, -3), P(i - 1, -3), P(i - 1, 0)});
            s.wire({P(i + 5, -3), P(i + 6, -3), P(i + 6, 0)});
        }
    };
    pair(1, 0);
    if (both2) {
        s.place_c(2, Q(6, 0), false);
        s.place_r(2, Q(12, 0), false);
        s.ground(Q(12, 5));
    } else {
        s.place(2, Q(6, 0), false);
    }
    if (s.P(2)) s.ground(Q(6, 5));
    pair(3, 7);
    pair(4, 14);
    pair(5, 21);
    pair(6, 28);
    s.place(7, P(35, 0), false);
    if (s.P(7)) s.ground(P(35, 5));
    s.place_r(8, P(41, 0), false);
    s.place_c(8, s.R(8) && s.C(8) ? P(41, -3) : P(41, 0), false);
    // Symbols are drawn at their hit-table entries, so placing comes first.
    for (int j : {9, 10, 1, 2, 3, 4, 5, 6, 7, 8}) {
        s.draw_c(j);
        s.draw_r(j);
    }

    // Op-amps.
    s.opamp(P(11, -8), 1, 0, 1);
    s.opamp(P(25, 4), 2, 1, 2);

    // Wires.
    if (s.P(9)) {
        s.wire({{x, r}, {x + d, r}});
        s.wire({Q(-2, 0), Q(0, 0)});
        s.dot(Q(-1, 0));
    } else if (!ladder) {
        // Here L = x + d, so this lead starts at x. In a ladder the drop wire feeds the row
        // instead.
        s.wire({Q(-1, 0), Q(0, 0)});
    }
    s.wire({Q(5, 0), P(7, 0)});
    s.dot(Q(6, 0));
    if (both2) s.dot(Q(12, 0));
    // Starting with Q and ending with P lets this lead stretch over the gap s2 opens.
    s.wire({Q(6, 0), Q(6, -3), P(12, -3), P(12, -4)});
    s.wire({P(12, 0), P(14, 0)});
    s.dot(P(13, 0));
    // The outputs cross over: the lower op-amp drives the node between elements 3 and 4, the upper
    // one the node between 5 and 6.
    s.wire({P(27, 8), P(27, 9), P(13, 9), P(13, 0)});
    s.wire({P(19, 0), P(21, 0)});
    s.dot(P(20, 0));
    s.wire({P(20, 0), P(20, -3), P(14, -3), P(14, -4)});
    s.wire({P(20, 0), P(20, 3), P(26, 3), P(26, 4)});
    s.wire({P(26, 0), P(28, 0)});
    s.dot(P(27, 0));
    s.wire({P(13, -8), P(13, -9), P(27, -9), P(27, 0)});
    s.dot(P(27, -9));
    const int e = 39 + (both78 ? 6 : 0);
    s.wire({P(27, -9), P(e - 2, -9), P(e - 2, 0), P(e, 0)});
    s.wire({P(33, 0), P(35, 0)});
    s.dot(P(34, 0));
    s.wire({P(34, 0), P(34, 3), P(28, 3), P(28, 4)});
    if (s.P(8)) {
        s.wire({P(35, 0), P(41, 0)});
        s.dot(P(35, 0));
        // The return from element 8 to the row's left end runs at level 10, one unit below the
        // lower op-amp's output wire.
        s.wire({Q(0, 0), Q(0, 10), P(41, 10), P(41, 5)});
        s.dot(Q(0, 0));
    }

    // Labels.
    if (!ladder) {
        s.text(P(15, 5), s.q_text("Q", st.Q) + "    ", s.mark(astage::changed_Q));
        s.text(P(15, 6), s.frequency_text("Fo", "Wo", st.Wo), s.mark(astage::changed_Wo));
        if (st.Wn > 0) s.text(P(15, 7), s.frequency_text("Fn", "Wn", st.Wn), s.mark(astage::changed_Wn));
        if (st.lunstab != 0) s.text(P(19, 10), "Unstable", active_colour::warning);
    }
    if (s.P(9)) s.text(Q(4, 7), s.frequency_text("Fo", "Wo", st.Wolo), s.mark(astage::changed_Q));
    // part_size was 5 d for the elements; the tail's early return resets it to d as well.
    s.a.part_size = d;
    return W;
}

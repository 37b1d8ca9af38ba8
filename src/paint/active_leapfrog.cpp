// The leap-frog additions to the loop-biquad stages (kinds 2 and 10 of a leap-frog chain): the
// raised loop resistor, the extra op-amps, the coupling elements with their wiring, and the
// links to the neighbouring stages, which are drawn once every stage is placed.
//
// Links are drawn as orthogonal leads: from an element end along its row to a column one unit
// outside the op-amp pin it meets, then along that column to the pin's level and into the pin.
#include <algorithm>

#include "paint/active_layout.h"

namespace {

// An op-amp pin and the side of the symbol it leaves from (-1 left, +1 right).
struct pin {
    TPoint at{astage::not_drawn, astage::not_drawn};
    int side = -1;
};

enum pin_kind { inverting, non_inverting, output };

// A pin of an op-amp drawn with its upper-left corner at p (the orientations of draw_opamp).
pin pin_of(TPoint p, int orientation, int d, pin_kind k) {
    if (!active_drawn(p)) return {};
    switch (orientation) {
        case 0:
        case 3: {
            const bool upper = (k == inverting) == (orientation == 0);
            if (k == output) return {{p.X + 4 * d, p.Y + 2 * d}, +1};
            return {{p.X, p.Y + (upper ? d : 3 * d)}, -1};
        }
        case 4:
            if (k == output) return {{p.X, p.Y + 2 * d}, -1};
            return {{p.X + 4 * d, p.Y + (k == inverting ? d : 3 * d)}, +1};
        default: return {};
    }
}

void link(stage_sheet& s, TPoint from, const pin& to) {
    if (!active_drawn(from) || !active_drawn(to.at)) return;
    const int column = to.at.X + to.side * s.d;
    s.wire({from, {column, from.Y}, {column, to.at.Y}, to.at});
}

// The two ends of a horizontal part at position j (its resistor's entry when present).
TPoint left_end(const stage_sheet& s, int j) { return s.p_at(j); }
TPoint right_end(const stage_sheet& s, int j) {
    const TPoint p = s.p_at(j);
    return active_drawn(p) ? TPoint{p.X + 5 * s.d, p.Y} : p;
}

// The right end of a neighbour's horizontal resistor j (unset when that drawing set no entry).
TPoint resistor_end(const astage& st, int j, int d) {
    if (st.Rpres[j] == 0 || st.Rhit_x[j] == astage::not_drawn) return {astage::not_drawn, astage::not_drawn};
    return {st.Rhit_x[j] + 5 * d, st.Rhit_y[j]};
}

// The op-amps of a leap-frog stage: record, origin in units from (L, y), orientation.
struct opamp_place {
    int record;
    int number;
    int i, j, orientation;
};

// Orientation of the op-amp drawn at record n (0..4) of stage st, as this layout draws it.
int orientation_of(const astage& st, int n) {
    const bool am = st.type == stage_akerberg_mossberg;
    switch (n) {
        case 0: return 0;
        case 1: return am ? 3 : 0;
        case 2: return am && st.ileap != 3 ? 4 : 0;
        case 3: return am && st.ileap == 2 ? 3 : 0;
        default: return am && st.ileap == 2 ? 4 : 0;
    }
}

pin stage_pin(const astage& st, int n, int d, pin_kind k) {
    const OpAmp& o = st.opamp[n];
    return pin_of({o.hit_x, o.hit_y}, orientation_of(st, n), d, k);
}

}  // namespace

leapfrog_shift leapfrog_shift_of(const stage_sheet& s) {
    leapfrog_shift f;
    const astage& st = s.s;
    const bool ladder = s.stage <= active_ladder_end(s.a);
    const bool chain = ladder && (s.a.leap != 0 || s.a.leapb != 0);
    if (s.C(14) || (s.R(14) && chain)) {
        if (st.type == stage_thomas2)
            f.raise = 2;
        else if (st.type == stage_akerberg_mossberg)
            f.raise = st.ileap == 2 ? 9 : (st.ileap % 2 == 1 ? 8 : 0);
    }
    if (st.type == stage_akerberg_mossberg && st.ileap == 3) f.left = 10;
    return f;
}

void layout_leapfrog_additions(stage_sheet& s, int L, int y) {
    const Actcir& a = s.a;
    const astage& st = s.s;
    const int d = s.d;
    const bool am = st.type == stage_akerberg_mossberg;
    const bool leap_i = a.leap != 0 && s.stage <= active_ladder_end(a);
    const bool both1 = s.R(1) && s.C(1);
    auto P = [&](int i, int j) { return TPoint{L + i * d, y + j * d}; };
    auto plus = [&](TPoint p, int i, int j) { return active_drawn(p) ? TPoint{p.X + i * d, p.Y + j * d} : p; };
    const astage* prev = s.stage > 1 ? &a.stages[s.stage - 1] : nullptr;

    // Extra op-amps and their grounded inputs.
    std::vector<opamp_place> extra;
    if (!am && st.ileap == 2) {
        extra.push_back({3, 4, 28, -5, 0});
        s.ground_left(P(28, -2));
    } else if (am && st.ileap == 1) {
        extra.push_back({3, 4, 6, -8, 0});
        s.ground_left(P(6, -5));
    } else if (am && st.ileap == 2) {
        extra.push_back({3, 4, 19, -8, 3});
        extra.push_back({4, 5, 26, -11, 4});
        s.ground_left(P(19, -5));
        s.ground_right(P(30, -8));
    } else if (am && st.ileap == 3) {
        extra.push_back({2, 4, 34, 0, 0});
        extra.push_back({3, 4, 6, -8, 0});
        extra.push_back({4, 4, 35, -8, 0});
        s.ground_left(P(34, 3));
        s.ground_left(P(6, -5));
        s.ground_left(P(35, -5));
    }
    for (const opamp_place& o : extra) s.opamp(P(o.i, o.j), o.orientation, o.record, o.number);

    // Coupling elements.
    const TPoint e5 = s.C(5) ? s.c_at(5) : s.r_at(5);
    const TPoint e7 = s.p_at(7);
    const TPoint r8 = s.r_at(8);
    const TPoint r9 = s.r_at(9);
    auto both = [&](int j, TPoint p) {
        if (active_drawn(p)) s.place(j, p, true);
    };
    if (!am && st.ileap == 2) {
        both(13, plus(e7, 8, -6));
        both(14, plus(e5, 8, -6));
        s.place_r(15, plus(r8, 8, -6), true);
        if (active_drawn(r8)) s.place_c(15, {r8.X + 8 * d, s.p_at(14).Y}, true);
        if (active_drawn(r8) && active_drawn(r9)) both(16, {r8.X + 16 * d, r9.Y - d});
    } else if (am && (st.ileap == 1 || st.ileap == 3)) {
        both(13, P(-2, -7));
        both(14, plus(s.c_at(4), 1, -8));
        both(15, plus(e7, 1, -8));
        both(16, plus(r9, st.ileap == 3 ? 5 : 10, 3));
    } else if (am && st.ileap == 2) {
        both(13, plus(r8, -1, -9));
        both(14, plus(s.p_at(6), -1, -9));
        s.place_c(15, plus(e5, -1, -9), true);
        s.place_r(15, plus(s.R(5) ? s.r_at(5) : s.c_at(5), -1, -9), true);
        both(16, plus(r9, -8, 3));
        if (active_drawn(e7) && active_drawn(s.p_at(15))) both(17, {e7.X, s.p_at(15).Y + 2 * d});
    } else if (am && st.ileap == 0) {
        if (active_drawn(r8)) s.place_c(13, {r8.X + 8 * d, y + 10 * d}, true);
        if (prev != nullptr && prev->Chit_y[18] != astage::not_drawn && active_drawn(s.c_at(4))) {
            s.place_c(14, {s.c_at(4).X - d, prev->Chit_y[18]}, true);
            s.place_c(15, {s.c_at(4).X - d, prev->Chit_y[18]}, true);
        }
    }
    if (am && st.ileap == 3) {
        const OpAmp& a2 = st.opamp[1];
        const OpAmp& o3 = st.opamp[2];
        const OpAmp& o5 = st.opamp[4];
        s.place_r(19, {a2.hit_x + 6 * d, o3.hit_y + d}, true);
        s.place_r(21, {s.r_at(19).X + d, o5.hit_y + d}, true);
        s.place_c(20, {o3.hit_x, o3.hit_y - d}, true);
        s.place_r(24, {o5.hit_x, o5.hit_y - d}, true);
        if (active_drawn(s.r_at(16))) s.place_r(12, {s.r_at(24).X + 14 * d, s.r_at(16).Y}, true);
        s.place_r(10, {s.r_at(19).X - 2 * d, a2.hit_y + 6 * d}, true);
        s.place_c(18, {s.r_at(10).X + 6 * d, s.r_at(10).Y + 3 * d}, true);
    }
    // Elements 11 and 12: the chain's links, or the plain places of other stages.
    const int back = both1 ? 5 : 0;
    if (leap_i) {
        if (prev != nullptr && prev->opamp[3].hit_y != astage::not_drawn)
            both(11, {P(-2, 0).X, prev->opamp[3].hit_y + 2 * d});
        if (active_drawn(r8) && !(am && st.ileap == 3)) s.place_r(12, {r8.X + 8 * d, y + 10 * d}, true);
    } else {
        both(11, P(42 - back, -10));
        if (!(am && st.ileap == 3)) s.place_r(12, P(33 - back, 7), true);
    }
    if (active_drawn(r8)) s.place_c(12, {r8.X + 8 * d, y + 10 * d}, true);
    // The plain layout draws positions 10 to 26 of the parts it placed itself; these it places
    // here, so it draws them here.
    for (int j = 10; j <= 24; ++j) {
        if (j == 22 || j == 23) continue;
        s.draw_c(j);
        s.draw_r(j);
    }

    // Wiring inside the stage.
    const bool leapb_i = a.leapb != 0 && s.stage <= active_ladder_end(a);
    const pin a1_inv = stage_pin(st, 0, d, inverting), a1_out = stage_pin(st, 0, d, output);
    const pin a2_in = stage_pin(st, 1, d, am ? non_inverting : inverting), a2_out = stage_pin(st, 1, d, output);
    const pin a3_inv = stage_pin(st, 2, d, inverting);
    const pin a4_inv = stage_pin(st, 3, d, inverting), a4_out = stage_pin(st, 3, d, output);
    if (!am && st.ileap == 2) {
        if (s.P(13)) {
            link(s, left_end(s, 13), a1_out);
            link(s, right_end(s, 13), a4_inv);
        }
        if (s.P(14)) {
            link(s, left_end(s, 14), a4_inv);
            link(s, right_end(s, 14), a4_out);
        }
        if (s.P(15)) {
            link(s, left_end(s, 15), a3_inv);
            link(s, right_end(s, 15), a4_out);
        }
        if (s.P(16)) {
            link(s, left_end(s, 16), a4_inv);
            // The far end runs right and down to where the next stage picks it up.
            const TPoint e = right_end(s, 16);
            const int kind = s.stage + 1 <= Actcir::max_stage ? a.stages[s.stage + 1].type : 0;
            const TPoint end = kind == stage_first_order_inverting ? TPoint{e.X + 9 * d, e.Y + 5 * d}
                               : kind == stage_akerberg_mossberg   ? TPoint{e.X + 7 * d, e.Y + 9 * d}
                                                                   : TPoint{e.X + 7 * d, e.Y + 6 * d};
            s.wire({e, {end.X, e.Y}, end});
        }
    } else if (am && (st.ileap == 1 || st.ileap == 3)) {
        if (s.P(11)) link(s, right_end(s, 11), a1_inv);
        if (s.P(13)) link(s, right_end(s, 13), a4_inv);
        if (s.P(14)) {
            link(s, left_end(s, 14), a4_inv);
            link(s, right_end(s, 14), a4_out);
        }
        if (s.P(15)) {
            link(s, left_end(s, 15), a4_out);
            link(s, right_end(s, 15), a2_in);
        }
        if (s.P(16)) {
            link(s, left_end(s, 16), a4_inv);
            link(s, right_end(s, 16), a2_out);
        }
    } else if (leapb_i && st.ileap != 3) {
        // The band-pass form's two roles: a stage with pos 1 sums into A.1 (R11 from the next
        // stage), a stage with pos 0 into A.2's upper input (R2 and R12).
        if (st.pos != 0 && s.P(11)) link(s, left_end(s, 11), a1_inv);
        if (st.pos == 0) {
            if (s.R(2) && st.Rhit_horiz[2] == 1) link(s, {s.r_at(2).X + 5 * d, s.r_at(2).Y}, a2_in);
            if (s.R(12)) link(s, left_end(s, 12), a2_in);
        }
    } else if (am && st.ileap == 2) {
        const pin a4_upper = stage_pin(st, 3, d, non_inverting);
        const pin a5_inv = stage_pin(st, 4, d, inverting), a5_out = stage_pin(st, 4, d, output);
        if (s.P(16)) {
            link(s, right_end(s, 16), a1_inv);
            link(s, left_end(s, 16), a4_out);
        }
        if (s.P(17)) {
            link(s, left_end(s, 17), a1_out);
            link(s, right_end(s, 17), a2_in);
        }
        if (active_drawn(a2_in.at) && active_drawn(a4_upper.at)) link(s, a2_in.at, a4_upper);
        if (s.P(15)) {
            link(s, left_end(s, 15), a2_in);
            link(s, right_end(s, 15), a5_out);
        }
        if (s.R(12)) link(s, left_end(s, 12), a2_in);
        if (s.P(13)) {
            link(s, left_end(s, 13), a4_out);
            link(s, right_end(s, 13), a5_inv);
        }
        if (s.P(14)) {
            link(s, left_end(s, 14), a5_inv);
            link(s, right_end(s, 14), a5_out);
        }
    }
}

namespace {

// The band-pass form: each stage joins the outputs of its neighbours by the role it takes.
void leapb_links(Actcir& a, int d, std::vector<active_item>& items) {
    for (int i = 2; i <= active_ladder_end(a) && i <= Actcir::max_stage; ++i) {
        stage_sheet s(a, i, d, &items);
        const astage& st = s.s;
        const astage& prev = a.stages[i - 1];
        if (st.type != stage_akerberg_mossberg || st.ileap == 3) continue;
        const pin a1_out = stage_pin(st, 0, d, output), a2_out = stage_pin(st, 1, d, output);
        const pin prev_a1_out = stage_pin(prev, 0, d, output), prev_a2_out = stage_pin(prev, 1, d, output);
        auto from_pin = [&](const pin& p, TPoint e) {
            if (!active_drawn(p.at) || !active_drawn(e)) return;
            const int column = p.at.X + p.side * d;
            s.wire({p.at, {column, p.at.Y}, {column, e.Y}, e});
        };
        if (st.pos != 0) {
            if (s.R(1)) from_pin(prev_a2_out, left_end(s, 1));
            link(s, resistor_end(prev, 12, d), a1_out);
        } else {
            if (s.R(2) && st.Rhit_horiz[2] == 1) from_pin(prev_a1_out, s.r_at(2));
            link(s, resistor_end(prev, 11, d), a2_out);
        }
    }
}

}  // namespace

void layout_leapfrog_links(Actcir& a, int d, std::vector<active_item>& items) {
    if (a.leapb != 0) leapb_links(a, d, items);
    if (a.leap == 0) return;
    for (int i = 2; i <= active_ladder_end(a) && i <= Actcir::max_stage; ++i) {
        stage_sheet s(a, i, d, &items);
        const astage& st = s.s;
        const astage& prev = a.stages[i - 1];
        if (st.type != stage_thomas2 && st.type != stage_akerberg_mossberg) continue;
        const pin a1_out = stage_pin(st, 0, d, output);
        const pin prev_a2_out = stage_pin(prev, 1, d, output);
        const pin prev_a4_out = stage_pin(prev, 3, d, output);
        // The previous stage's element 2 (its lower end) and element 16 meet this stage's A.1
        // output; so does its element 12 when it is of variant 2.
        if (prev.type == stage_thomas2 && prev.ileap == 2) {
            if (prev.Rpres[2] != 0 && prev.Rhit_x[2] != astage::not_drawn)
                link(s, {prev.Rhit_x[2], prev.Rhit_y[2] + 5 * d}, a1_out);
        }
        if (prev.type == stage_akerberg_mossberg && prev.ileap == 2) link(s, resistor_end(prev, 12, d), a1_out);
        if (st.type == stage_akerberg_mossberg) {
            // Element 11 from the previous stage's fourth op-amp; element 13 from its A.2.
            if (s.P(11)) {
                const TPoint e = left_end(s, 11);
                if (active_drawn(prev_a4_out.at) && active_drawn(e))
                    s.wire({prev_a4_out.at,
                            {prev_a4_out.at.X + prev_a4_out.side * d, prev_a4_out.at.Y},
                            {prev_a4_out.at.X + prev_a4_out.side * d, e.Y},
                            e});
            }
            if (s.P(13) && (st.ileap % 2 == 1)) {
                const TPoint e = left_end(s, 13);
                if (active_drawn(prev_a2_out.at) && active_drawn(e))
                    s.wire({prev_a2_out.at, {prev_a2_out.at.X + d, prev_a2_out.at.Y}, {prev_a2_out.at.X + d, e.Y}, e});
            }
        }
    }
}

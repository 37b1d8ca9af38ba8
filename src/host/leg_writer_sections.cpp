// The distributed leg writer after the stubs of a column: the second section of a stepped stub
// and the stub ends, the position's own line section with its leads, step, equations (W<n>,
// G<n>, S<n>, C<n>, L<n>) and element, and the room it takes before the next column.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/element_steps.h"
#include "host/layout_measures.h"
#include "host/leg_writer_stages.h"
#include "host/stub_chain.h"
#include "numeric/nearly_equal.h"

namespace calvera::host::detail {
namespace {

// Completes a column after its first stub: the second stub or the stub's end, then the line
// section that leads to the next column. The stub stage comes first, because it moves x, can raise
// variable_number and puts swapped copies back. With has_marked set, the leads stage places the
// line element between the two rails and no section equations are written; otherwise the equations
// choose the number that the section element then carries. Small helpers ask for the pin offsets
// of lumped symbols, so that x moves far enough for what was drawn.
double d(long double v) { return static_cast<double>(v); }

int first_pin(int kind, std::uint8_t code, long double q, long double rs, long double rp, long double extra) {
    int p1 = 0, p2 = 1000;
    element_pin_offsets(static_cast<std::uint8_t>(kind), code, q, rs, rp, extra, p1, p2);
    return p1;
}
int second_pin(int kind, std::uint8_t code, long double q, long double rs, long double rp, long double extra) {
    int p1 = 0, p2 = 1000;
    element_pin_offsets(static_cast<std::uint8_t>(kind), code, q, rs, rp, extra, p1, p2);
    return p2;
}
// Orientation code 0 is passed whatever the stub's own is, because this measures the extent along
// a hanging stub. The caller compares the result with the standard 1000.
int stub_span(const tstub& s) {
    return second_pin(s.stublshort ? 3 : 2, 0, s.stubsizq, s.stubRser, s.stubRpar, s.stubsizXr);
}
int stub_room(const tstub& s) {
    return first_pin(s.stublshort ? 3 : 2, 0, s.stubsizq, s.stubRser, s.stubRpar, s.stubsizXr);
}

// The room a lumped line section's symbols take beyond the standard spacing.
int lumped_section_advance(const tseg& g) {
    const int c2 = second_pin(2, 1, g.capq, g.caprs, g.caprp, g.capXr);
    const int l2 = second_pin(3, 1, g.indq, g.indrs, g.indrp, g.indXr);
    if (g.lcap && g.lind && g.lumppar) {
        // Symbols side by side need the room of the wider one, while symbols in a row add up. For
        // widths of 1500 and 2000 this gives 2000 - 500 = 1500, and the in-row case below gives
        // 3500 - 1000 = 2500.
        if (g.capXr != 0 || g.indXr != 0) return std::max(c2, l2) - 500;
        if (g.indrs != 0 && (g.indrp != 0 || g.indq != 0)) return 1000;
        if (g.caprs != 0 && g.capq != 0) return 1000;
        return 500;
    }
    if (g.lcap && !g.lind) {
        if (!g.lumppar) {
            if (g.capXr != 0) return c2 - 1000;
            return g.capq != 0 && g.caprs != 0 ? 1000 : 0;
        }
        // The first pin is used here because section_element leaves out its usual 1000 for a lone
        // capacitor with lumppar.
        if (g.capXr != 0) return first_pin(2, 0, g.capq, g.caprs, g.caprp, g.capXr);
        return g.caprp != 0 && (g.caprs != 0 || g.capq != 0) ? 1000 : 0;
    }
    if (g.lind && !g.lcap) {
        // With segtc set, section_element has already taken the inductor's width into account.
        if (g.segtc != 0) return 0;
        if (g.indXr != 0) return l2 - 1000;
        if (g.indrs == 0) return 0;
        return g.indq == 0 && g.indrp == 0 ? 500 : 1000;
    }
    if (g.lcap && g.lind) {
        if (g.capXr != 0 || g.indXr != 0) return c2 + l2 - 1000;
        int extra = 0;
        if (g.indrp == 0 && g.caprp == 0) {
            const bool q = g.indq != 0 || g.capq != 0, rs = g.indrs != 0 || g.caprs != 0;
            extra = !q && rs ? 500 : q && rs ? 1000 : 0;
        } else {
            // A nonzero indrp or caprp raises the base to 700. With caprp and indrs as the nonzero
            // values, the result is 300 + 700 + 500 = 1500.
            extra = 700;
            if (g.indrs != 0) extra += g.indq == 0 && g.indrp == 0 ? 500 : 1000;
            if (g.caprs != 0 && g.capq != 0) extra += 1000;
        }
        return 300 + extra;
    }
    return 0;
}

}  // namespace

// Ends a shunt column: B is hung from A, the free end is grounded or tied to the bottom rail, and
// x moves past the junction. It relies on the position, gap and swapped order that
// stubs_orientation0 left behind.
void stub_geometry_writer::after_stubs() {
    stub_copy& a = copies[0];
    stub_copy& b = copies[1];
    auto mirror = [&](int v) { return 2 * main_y - v - 100; };
    // Without a row-3 stub the crossing wires start at the top of the stubs, so the point is saved
    // before the height grows. With row 3 they start between the two stubs, and the point is saved
    // further down.
    if (orient == 0 && three_column && !row3_present) save_point(stub_y);
    if (orient == 0 && a.present()) {
        if (stub_gap != 0 && !flipped) wire(x, stub_y, x, stub_y + stub_gap);
        if (a.s.stublseg && !a.s.stublump && has_marked) wire(x - 500, main_y + 1000, x - 500, leg_bottom);
        int yb = stub_y + 1000 + (three_column && row3_present ? 400 : 0);
        int room = 0;
        if (a.s.stublump) {
            // A lumped stub with a span of 1500 pushes the next symbol down by 500, as 1000 is
            // already counted.
            yb += stub_span(a.s) - 1000;
            room = stub_room(a.s);
        }
        if (b.present()) {
            if (leg.tsub.tsubtype != 0) {
                // The second stub takes the next number, in line with the k + 1 equations. An
                // offset stub without alttrn uses no second number, so the count goes back by one
                // to balance the extra step column_variable takes after a row-2 stub.
                if (!a.s.stubloffstub || leg.alttrn) ++variable_number;
                else if (!leg.lsym) --running_count;
            }
            const bool flipped_b = flipped || b.s.stublpointup;
            if (b.s.stublpointup && !flipped) yb -= 100;
            const bool differ = !nearly_equal(a.s.stubWid, b.s.stubWid, 1e-5);
            // Two line stubs of different width need a step between them on a physical medium. It
            // takes 500 of height, so the second stub starts that much further from the line.
            if (medium >= 1 && !a.s.stublump && !b.s.stublump && differ) {
                const element_request r = element_request::of(
                    models.step_kind, x, flipped_b ? mirror(yb) : yb + stub_gap, flipped_b ? 2 : 0,
                    {{1, 0.0}, {2, 0.0}, {3, 0.0}, {4, 0.0}, {5, b.s.stubishape == 1 ? 1.0 : 0.0}}, leg.param, 0);
                add_orvex_element(*elements_, *wires_, r);
                yb += 500;
            }
            int rotation = !flipped_b ? orient : orient == 0 ? 2 : 3;
            if (b.s.stubishape == 1) rotation = rotation == 0 ? 3 : rotation == 2 ? 1 : rotation;
            const flag kept = b.s.stublserequ;
            // The copy's flag is cleared for the call if the widths differ, so the element is not
            // treated as equal to its neighbour, and it is restored afterwards.
            if (differ) b.s.stublserequ = 0;
            const int number = !single_channel ? 0 : pair_first ? 1 : variable_number;
            last_result = add_orvex_stub_flag(last_result, *elements_, *wires_, leg, b.s, x,
                                              flipped_b ? mirror(yb) : yb + stub_gap,
                                              static_cast<std::uint8_t>(rotation), has_marked || three_column,
                                              prm(), number);
            b.s.stublserequ = kept;
            if (b.row > 0 && b.row < transline::stub_rows) leg.stub[b.row][b.position].host_element_number = number;
            if (three_column && row3_present) save_point(yb);
            const int ye = yb + (b.s.stublump ? stub_span(b.s) : 1000);
            // Without the bottom rail a lumped stub needs a ground symbol at its far end. With the
            // rail, a wire closes the circuit for either kind of stub.
            if (!has_marked && b.s.stublump)
                element(leg_ground_kind, x, flipped_b ? mirror(ye) : ye + stub_gap, 0, flipped_b ? 3 : 1, {{1, 0.0}});
            else if (has_marked)
                wire(x, ye, x, leg_bottom);
        } else if (!has_marked && a.s.stublump) {
            element(leg_ground_kind, x, flipped ? mirror(yb) : yb + stub_gap, 0, flipped ? 3 : 1, {{1, 0.0}});
        } else if (has_marked) {
            wire(x, yb, x, leg_bottom);
        }
        if (room > 0) rails_wire(room);
        // A cross takes 1000 of x in two halves: 500 in the junction and 500 here, after the
        // second stub has used the same x. The column that wrote the cross must add nothing below,
        // or the flipped stub would miss the junction.
        if (flipped) x += 500;
        if (medium > 0 && !junction_written) x += junction_width;
        if (b.present() && !b.s.stublshort && b.s.stubRpar != 0 && column + 1 < transline::positions &&
            leg.lbal[column + 1]) {
            x += 200;
            wire(x, main_y, x - 200, main_y);
            wire(x, leg_bottom, x - 200, leg_bottom);
        }
    }
    // Swapped back last, so that the hand-over reads the presence of A and the pins of B from
    // their own slots.
    if (exchanged) std::swap(copies[0], copies[1]);
}

// Prepares the way into the line section. With has_marked set it places the line element at
// mid_row between the rails, wires it up and returns. Otherwise it adds what separates the section
// from the one before: a step, a spacer wire or a lead.
void stub_geometry_writer::section_leads() {
    const tseg& g = section;
    const tseg& pg = previous_section;
    if (has_marked) {
        if (orient == 0) {
            x += 1200;
            wire(x, main_y, x - 1200, main_y);
            wire(x, leg_bottom, x - 1200, leg_bottom);
        }
        // The call works on a copy, so section stays as it is for the later stages.
        tseg copy = g;
        add_orvex_line_segment_plain(0, *elements_, *wires_, leg, copy, x, mid_row, plain_sections ? 1 : 0, 1, 4.0,
                                     prm(), 0);
        leg.seg[position].host_element_number = 0;
        if (g.segtc != 0) {
            int t1 = 0, t2 = 1000;
            element_pin_offsets(2, 1, g.segtcq, g.segtcrs, g.segtcrp, g.segtcXr, t1, t2);
            const int y = mid_row - 1300 - t1;
            // If the symbol already lies on the rail, the wires would have no length and are left
            // out.
            if (y != main_y) {
                wire(x, y, x, main_y);
                wire(x + t2, y, x + t2, main_y);
            }
        }
        if (g.segbtc != 0) {
            int u1 = 0, u2 = 1000;
            element_pin_offsets(2, 1, g.segbtcq, g.segbtcrs, g.segbtcrp, g.segbtc_parasitic, u1, u2);
            const int y = mid_row + u1 + 1500;
            if (y != leg_bottom) {
                wire(x, y, x, leg_bottom);
                wire(x + u2, y, x + u2, leg_bottom);
            }
        }
        if (g.segtcrp == 0 || (g.segtcrs == 0 && g.segtcq == 0)) {
            wire(x, main_y, x, mid_row);
            // With segtcrs and segtcq both nonzero the symbol group is 2000 wide, so the
            // right-hand wire moves from x + 1000 to x + 2000.
            const int x2 = g.segtcrs == 0 || g.segtcq == 0 ? x + 1000 : x + 2000;
            wire(x2, main_y, x2, mid_row);
        }
        if (g.segbtcrp == 0 || (g.segbtcrs == 0 && g.segbtcq == 0)) {
            wire(x, leg_bottom, x, mid_row + 300);
            const int x2 = g.segbtcrs == 0 || g.segbtcq == 0 ? x + 1000 : x + 2000;
            wire(x2, leg_bottom, x2, mid_row + 300);
        }
        const bool top = g.segtc != 0 && g.segtcrs != 0 && g.segtcq != 0;
        const bool bottom = g.segbtc != 0 && g.segbtcrs != 0 && g.segbtcq != 0;
        // If one side has the 2000 wide group and the other has not, the shorter rail is extended,
        // so that both end at the same x.
        if (g.segtc != 0 && !top && bottom) wire(x + 1000, main_y, x + 2000, main_y);
        else if (top && !bottom) wire(x + 1000, leg_bottom, x + 2000, leg_bottom);
        return;
    }
    // At a column with a stub the junction already joins the two widths. Without a stub, and with
    // no lumped section on either side, the change of width needs its own step element.
    if (medium != 0 && position > 0 && !copies[0].present() && !g.lump && !pg.lump) {
        const bool differ = !nearly_equal(pg.segWid, g.segWid, 1e-5);
        if (differ) {
            double v = 0;
            if (g.segtximp == 1 || (em_models && g.segtximp >= 3)) v = 1.0;
            else if (plain_sections) v = previous_port == 0 && port_code != 0 ? 3.0 : previous_port != 0 && port_code == 0 ? 4.0 : 2.0;
            if (g.iport != 0 || pg.iport != 0) v += 0.5;
            if (g.iport == 1) {
                if (prm().Tequal) v = 0;
                else if (host_export.segment_side_toggle) v = -v;
            }
            element(models.step_kind, x, main_y, 0, 1, {{1, 0.0}, {2, 0.0}, {3, 0.0}, {4, v}});
            x += 500;
        } else if (g.segtximp != 2 && !prm().Tostub) {
            // Equal widths need no step, but a plain wire keeps the same spacing of 500.
            wire(x, main_y, x + 500, main_y);
            x += 500;
        }
    }
    if (orient == 0 && g.iport > 0 && copies[0].present() && (medium == 0 || medium == 1)) {
        const int gap = medium == 0 ? 200 : 800;
        x += gap;
        wire(x - gap, main_y, x, main_y);
    }
}

// Chooses the number of the section and writes its equations if that number is new. Past the early
// return it sets variable_number and section_variable even when nothing is written, because
// section_element depends on them.
void stub_geometry_writer::section_equations() {
    const param& p = prm();
    const tseg& g = section;
    const int ns = std::min(leg.Ns, transline::positions - 1);
    const bool case_o = p.Tcoup && p.bstop && p.Tostub, case_e = p.Tcoup && p.bstop && p.Tequal;
    // A number the column's stub equations were just written under counts as used: a section
    // that opened no row of its own (a fixed line) would otherwise write a second equation of
    // the same name.
    const int prev = std::max(previous_variable, column_stub_number);
    if ((!single_channel && !case_o && !case_e && !position_indexed) || leg.tsub.tsubtype == 0) return;
    if ((g.seglseg || g.seglspace || (p.Tstub && leg.alttrn)) && g.So != 0) ++running_count;
    int n = variable_number;
    if (!position_indexed) {
        const int c = running_count;
        if (leg.lsym)
            n = c <= (variable_count + 1) / 2 ? c : variable_count - c + (pair_first ? 2 : 1);
        else
            n = c + (stub_at(2, column).stubval && single_channel ? 1 : 0);
    }
    // Saved before n can be replaced by the column number, so that section_element can return to
    // the running number after using the other one.
    section_variable = n;
    if (!single_channel && (n > prev || case_o || case_e)) n = column;
    variable_number = n;
    const bool written = !stub_first && ((n > prev && (!leg.lsym || leg.Ns != 1)) || case_o || case_e);
    const ref<equations> eqs = written ? sch.equations() : ref<equations>{};
    if (eqs) {
        const int mirrored = std::clamp(leg.Ns - position, 0, transline::positions - 1);
        tseg& own = leg.seg[position];
        // The mirrored section counts from the other end: with Ns = 5, position 2 pairs with 3.
        // Here e is the one written as a line and q the one written as lumped, so a lumped section
        // and its distributed partner can share a number in one pass.
        tseg& e = g.lump ? leg.seg[mirrored] : own;
        tseg& q = g.lump ? own : leg.seg[mirrored];
        const int big_n = position_indexed ? leg.Ns + 2 : variable_count;
        // Rows are 100 apart and the highest number sits at the base. With 5 variables, number 3
        // lies 200 above it.
        const int y = 100 * (n - big_n) + row_base - row_offset;
        const int pf = pair_first ? 1200 : 0, off = column_offset;
        bool gap_present = false;
        for (int i = 0; i < ns; ++i)
            if (leg.seg[i].iport != 0 && leg.seg[i].So != 0) gap_present = true;
        const double lf = length_factor();
        const int an = std::abs(n);
        const bool mirrored_lumped = leg.seg[mirrored].lump != 0;
        if (!g.lump || (leg.lsym && !mirrored_lumped)) {
            e.host_element_number = an;
            const double w = d(e.segWid) / lf;
            const bool named = column > 0 && p.bstop && p.Tcoup && p.Tequal && e.iport == 1 && leg.tsub.tsubtype != 0;
            // A named width refers to the variable W1 or W0 instead of giving a number, so it
            // follows that variable when it is changed.
            const std::string text =
                named ? c_format("W%d=%s", an, single_channel ? "W1" : "W0") : c_format("W%d=%.12g", an, w);
            equation_at(*eqs, text, w, 1400 - pf - off, y,
                        {!named && !gap_present && g.seglseg && !g.segllres && !p.Tfixres, true});
            note_width(c_format("W%d", an));
            if (e.iport != 0) {
                const double gap = d(e.segGap) / lf;
                const ref<host::equation> ge = eqs->add(c_format("G%d=%.12g", an, gap), 2400 - pf - off, y);
                top_y = std::min(top_y, y);
                if (ge) {
                    ge->set_tune(true);
                    ge->set_optimize(true);
                    ge->set_constrained(true);
                    // The gap may move by 15 percent: a gap of 0.2 gets the bounds 0.17 and 0.23.
                    // Positive gap_min and gap_max narrow this range and are converted to the same
                    // unit first.
                    ge->set_upper_bound(gap_max > 0 ? std::min(1.15 * gap, gap_max / lf) : 1.15 * gap);
                    ge->set_lower_bound(gap_min > 0 ? std::max(0.85 * gap, gap_min / lf) : 0.85 * gap);
                }
            }
            equation_at(*eqs, c_format("S%d=%.12g", an, d(e.So) / lf), d(e.So) / lf,
                        (gap_present ? 3400 : 2400) - pf - off, y, {e.seglseg != 0, true});
        }
        if ((g.lump || (leg.lsym && mirrored_lumped)) && (g.lcap || (leg.lsym && leg.seg[mirrored].lcap) || g.lind ||
                                                           (leg.lsym && leg.seg[mirrored].lind))) {
            q.host_element_number = an;
            bool c_written = false;
            if (g.lcap || (leg.lsym && leg.seg[mirrored].lcap)) {
                const double c = d(q.capval) / host_export.unit_factor(2);
                equation_at(*eqs, c_format("C%d=%.12g", an, c), c, 3600 - pf - off, y, {true, true});
                c_written = true;
            }
            if (g.lind || (leg.lsym && leg.seg[mirrored].lind)) {
                const double l = d(q.indval) / host_export.unit_factor(3);
                // An inductance moves 1200 to the right if a capacitance already stands in the
                // same row.
                equation_at(*eqs, c_format("L%d=%.12g", an, l), l, 3600 - pf - off + (c_written ? 1200 : 0), y,
                            {true, true});
            }
        }
        if (g.segtc != 0) {
            const double c = d(g.segtc) / host_export.unit_factor(2);
            equation_at(*eqs, c_format("C%d=%.12g", an, c), c, (pair_first ? 1200 : 3400) - off, y, {true, true});
        }
    }
    // Done after the equations, so a 0 still takes part in the choice of number above, while the
    // element is given 1.
    if (variable_number == 0) variable_number = 1;
}

void stub_geometry_writer::section_element() {
    tseg& g = section;
    if (g.So == 0) return;
    const int n = variable_number, prev = previous_variable;
    if (!has_marked) {
        if (g.lump && g.lcap && g.lind && g.lumppar) x += 500;
        int adjacent = 0;
        if (!leg.lsym) {
            // With Ns = 5, number 3 has the neighbour 4, and number 5 is the last and gets -1.
            adjacent = n + 1 == leg.Ns + 1 ? -1 : n + 1;
        } else {
            const int middle = leg.Ns / 2 + 1;
            // With leg.lsym the neighbour lies in the direction of travel. For Ns = 4 the middle
            // is 3: number 2 after 1 gives 3, 3 gives 2, and 2 after 3 gives 1.
            adjacent = n < prev ? n - 1 : n > prev && n != middle ? n + 1 : n == middle ? n - 1 : n;
        }
        int number = n;
        if (stub_first) number = column == leg.Ns ? -200 : -100;
        else if (!single_channel && g.iport == 0) number = 0;
        tseg copy = g;
        last_result = add_orvex_line_segment(last_result, *elements_, *wires_, leg, copy, x, main_y,
                                             plain_sections ? 1 : 0, 1, 0.0, prm(), prev, adjacent, number);
        if (g.segtc != 0) {
            int w = second_pin(2, 1, g.segtcq, g.segtcrs, g.segtcrp, g.segtcXr);
            if (g.lump) w = std::max(w, second_pin(3, 1, g.indq, g.indrs, g.indrp, g.indXr));
            if (g.segtcXr != 0 && g.segtcrs != 0 && (g.segtcrp != 0 || g.segtcq != 0))
                wire(x + w, main_y, x + w + 600, main_y);
            // A group 2000 wide adds 400 here, or 1000 if segtcXr is nonzero; narrower groups can
            // add 0, but never move x back.
            if (g.segtcXr == 0) x += std::max(w - 1600, 0);
            else x += std::max(w - 1000, 0);
        }
        leg.seg[position].host_element_number = number;
        variable_number = section_variable;
        // From here on the main line runs 500 lower, and later columns are placed from the new
        // main_y.
        if (g.iport >= 2) main_y += 500;
        if (g.lump) x += lumped_section_advance(g);
    }
    const bool group = g.segtc != 0 && ((g.segtcrs != 0 && g.segtcq != 0) ||
                                        (has_marked && g.segbtc != 0 && g.segbtcrs != 0 && g.segbtcq != 0));
    if (group && position != leg.Ns) x += has_marked ? 1000 : 600;
    // A lone capacitor with lumppar takes no standard length; its room came from
    // lumped_section_advance.
    if (!(g.lump && g.lcap && g.lumppar && !g.lind)) x += 1000;
}

// The first column fills the first point and later columns the second, so a point saved by the
// middle column is replaced by that of the third.
void stub_geometry_writer::save_point(int py) {
    if (column == position) {
        first_point_x = x;
        first_point_y = py;
    } else {
        second_point_x = x;
        second_point_y = py;
    }
}

// Joins the two outer columns by a crossing: each path starts at one column's lower level and ends
// at the other's upper level, dy above. Both points must have been saved for this position.
void stub_geometry_writer::closing_wires() {
    const int x1 = first_point_x, y1 = first_point_y, x2 = second_point_x, y2 = second_point_y;
    const int dy = row3_present ? 400 : 300;
    if (y1 == y2) {
        add_orvex_wire_z_horizontal(x1, y1, x2, y2 - dy, *wires_);
        add_orvex_wire_z_vertical(x1, y1 - dy, x2, y2, *wires_);
    } else {
        // At different heights the two vertical runs need separate x values. From x1 = 0 with s =
        // 1000 they stand at 1100 and 2100.
        const int s = away100((x2 - x1) / 3);
        const int a = x1 + s + 100, b = x1 + 2 * s + 100;
        wire(x1, y1, a, y1);
        wire(a, y1, a, y2 - dy);
        wire(a, y2 - dy, x2, y2 - dy);
        wire(x1, y1 - dy, b, y1 - dy);
        wire(b, y1 - dy, b, y2);
        wire(b, y2, x2, y2);
    }
    if (!row3_present) {
        // With medium 0 the points lie 600 below the main line, so dy = 300 and these 300 reach up
        // to it. They take the place of the drop wire that stubs_orientation0 leaves out in this
        // case.
        wire(x1, y1 - dy, x1, y1 - dy - 300);
        wire(x2, y2 - dy, x2, y2 - dy - 300);
    }
}

}  // namespace calvera::host::detail

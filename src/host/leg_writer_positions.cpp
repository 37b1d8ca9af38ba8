// The distributed leg writer's positions 1 to Ns: the stub copies of each column, the stub
// variables W<k>, S<k>, A<k> (and SOffset) with their equations, and the stubs that hang from
// the main line (shunt stubs of orientation 0, series column stubs of orientation 1).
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

// Walks the leg's positions and takes each column through fixed stages: stub copies, variable
// number, stub equations, stubs, line section and hand-over. A position has one column, or three
// when leg.lallp marks it, and closing wires then tie the outer columns together. The stages share
// members: x and main_y say where the next symbol goes, the copies, section, orient and
// variable_number describe the current column, and the previous_ members describe an earlier one.
// The order matters, since the stubs move x before the line section is placed, and the hand-over
// replaces the values that the junctions and equations compare against.
double d(long double v) { return static_cast<double>(v); }

// The two pin offsets of a lumped stub's symbol group: a capacitor for an open stub, an
// inductor for a shorted one.
void lumped_pins(const tstub& s, int& p1, int& p2) {
    element_pin_offsets(s.stublshort ? 3 : 2, static_cast<std::uint8_t>(s.stubori), s.stubsizq, s.stubRser,
                        s.stubRpar, s.stubsizXr, p1, p2);
}

bool present_radial(const tstub& s) { return s.stubval && s.stubishape == 2 && !s.stublump; }

}  // namespace

// Out-of-range indices give one shared default stub, so callers can ask for neighbours such as
// position + 1 or column - 1 without a bounds test. In range, the reference is to the leg's own
// table, not to a column copy.
const tstub& stub_geometry_writer::stub_at(int row, int pos) const {
    static const tstub none;
    if (row < 0 || row >= transline::stub_rows || pos < 0 || pos >= transline::positions) return none;
    return leg.stub[row][pos];
}

void stub_geometry_writer::positions() {
    const int ns = std::min(leg.Ns, transline::positions - 1);
    // The set-up before the first position.
    previous_orient = second_previous_orient = 4;
    junction_written = flipped = false;
    previous_port = first_coupled;
    const tseg& g0 = leg.seg[0];
    previous_length = stub_first ? 0.0 : d(g0.So);
    const tstub& s51 = stub_at(5, 1);
    if (leg.cbal && s51.stubval && s51.stublump) {
        int p1 = 0, p2 = 1000;
        lumped_pins(s51, p1, p2);
        // Any nonzero value will do, because the stages compare previous_length with 0 and do not
        // use its size.
        if (p1 != 0) previous_length = 0.001;
    }
    section = previous_section = g0;
    // Both copies lose their length to agree with the previous_length of 0 set above; leg.seg[0]
    // itself keeps its value.
    if (stub_first) section.So = previous_section.So = 0;
    bus_index = previous_variable = 0;
    alternate_side = false;
    running_count = variable_number;
    previous_had_a = false;
    previous_b_p1 = previous_row5_p1 = 0;
    previous_b_p2 = previous_row5_p2 = 1000;
    // The bound of -100 lies below the usual first position, so with skip set no column is drawn.
    const int last = skip ? -100 : ns;
    for (position = 1 + diplexer_first_stub; position <= last; ++position) {
        const int extra = leg.lallp[position] ? 2 : 0;
        section = leg.seg[position];
        // Positions joined by sections without length share a bus index. It rises at position 1,
        // at Ns and after a section that has length.
        if (position == 1 || position == leg.Ns || leg.seg[position - 1].So != 0) ++bus_index;
        three_column = extra != 0;
        row3_present = three_column && stub_at(3, position).stubval;
        // In a three-column position only column advances: position 4 draws columns 4, 5 and 6,
        // all from the stub rows stored at position 4.
        for (column = position; column <= position + extra; ++column) {
            position_setup();
            column_copies();
            column_variable();
            stub_equations();
            // The hand-over of the last column has already copied junction_written into flipped,
            // so it can be cleared for this column.
            junction_written = exchanged = false;
            if (orient == 0) stubs_orientation0();
            else if (orient == 1) stubs_orientation1();
            after_stubs();
            // This is the default that section_element puts back into variable_number;
            // section_equations may replace it with a number of the section's own.
            section_variable = variable_number;
            if (section.So != 0) {
                section_leads();
                if (!has_marked) section_equations();
            }
            section_element();
            column_hand_over();
        }
        // The wires need both end points, which after_stubs saves while the columns are drawn.
        if (three_column) closing_wires();
    }
}

void stub_geometry_writer::position_setup() {
    const tseg& g = leg.seg[position];
    port_code = g.So == 0 || g.iport == 1 ? 0 : g.iport;
    next_orient = position < leg.Ns ? stub_at(1, position + 1).stubori : 4;
    // Offsets 0 and 1000 are those of a standard symbol. Stubs that are not lumped, and absent
    // ones, keep them, so the wiring code can use the pins of a copy without first asking whether
    // it is there.
    for (stub_copy& c : copies) {
        c.p1 = 0;
        c.p2 = 1000;
    }
}

// Fills the four working copies for this column. Later stages may swap or change the copies
// without altering the leg; row and position are kept with each copy so that an element number can
// be written back to the right table entry.
void stub_geometry_writer::column_copies() {
    // The rows that fill A to D (0: absent) in each column of the position.
    static const int plain[4] = {1, 2, 5, 6};
    static const int with_row3[3][4] = {{6, 4, 0, 0}, {1, 3, 5, 7}, {2, 8, 0, 0}};
    static const int without_row3[3][4] = {{2, 0, 0, 0}, {1, 0, 5, 0}, {6, 0, 0, 0}};
    const int* rows = plain;
    if (three_column) {
        // A row number of 0 skips its slot, which would otherwise still hold the stub of the
        // column before.
        for (stub_copy& c : copies) c.s.stubval = 0;
        const int i = column - position;
        rows = row3_present ? with_row3[i] : without_row3[i];
        // The length is held back until the third column, so the line section of a three-column
        // position is drawn once, after its stubs.
        if (column < position + 2) section.So = 0;
        else section.So = leg.seg[position].So;
    }
    for (int i = 0; i < 4; ++i) {
        if (rows[i] == 0) continue;
        copies[i].s = leg.stub[rows[i]][position];
        copies[i].row = rows[i];
        copies[i].position = position;
    }
    orient = copies[0].s.stubori;
    stub_rotation = copies[0].s.stubori ? 3 : 2;
}

// Chooses the variable number of the column. A single channel counts stubs as it goes, while
// plain_sections takes the position itself as the number wherever iport is set and otherwise keeps
// the number it had.
void stub_geometry_writer::column_variable() {
    const int pos = position;
    position_indexed = false;
    if (single_channel) {
        const tstub& s1 = leg.stub[1][pos];
        // Two stubs at one point can share a number if the host allows it, neither has a row-2
        // stub and both have the same stublshort. The count then stays where it is.
        const bool mergeable = host_export.orvex_equal_stub_ok && pos > 1 && leg.seg[pos - 1].So == 0 && s1.stubval &&
                               leg.stub[1][pos - 1].stubval && !leg.stub[2][pos].stubval &&
                               !leg.stub[2][pos - 1].stubval && s1.stublshort == leg.stub[1][pos - 1].stublshort;
        if (!mergeable && s1.stubval && !pair_first) {
            ++running_count;
            // A row-2 stub at the position before took a second number, so the count steps over
            // that one too.
            if (pos != 1 && leg.stub[2][pos - 1].stubval && !leg.lsym) ++running_count;
        }
        variable_number = running_count;
        if (leg.lsym) {
            // With leg.lsym the numbers climb to the middle and come back. For 5 variables h is 3,
            // and the counts 1 to 5 give 1, 2, 3, 2, 1.
            const int h = (variable_count + 1) / 2;
            variable_number = h >= running_count ? running_count : variable_count - running_count + 1;
        }
    } else if (plain_sections) {
        if (leg.seg[pos].iport != 0) variable_number = pos;
        position_indexed = true;
        variable_count = 0;
    }
}

// Writes the equations of a stub the first time its number comes up. A number that is not above
// previous_variable is skipped, as happens on the falling half of a leg with leg.lsym, where each
// number returns.
void stub_geometry_writer::stub_equations() {
    const param& p = prm();
    const int pos = position, k = variable_number;
    const tstub& r1 = leg.stub[1][pos];
    // Cleared before the early return, so that section_equations sees a nonzero number only if
    // this column got as far as writing equations.
    column_stub_number = 0;
    if (k == 0 || k <= previous_variable || !r1.stubval || pair_first || leg.tsub.tsubtype == 0) return;
    const ref<equations> eqs = sch.equations();
    if (!eqs) return;
    column_stub_number = k;
    const int ns = std::min(leg.Ns, transline::positions - 1);
    const tstub& s2c = stub_at(2, column);
    const bool alt = leg.alttrn != 0;
    // Row 2 gives the geometry under number k for a two-section stub, and also for an offset stub
    // without alttrn. In the two-section case row 1 follows under k + 1.
    const bool row2_geometry = s2c.stubval && s2c.stublseg && (!s2c.stubloffstub || alt);
    const int g_row = row2_geometry || (s2c.stubloffstub && !alt) ? 2 : 1;
    tstub& g = leg.stub[g_row][std::min(column, transline::positions - 1)];
    g.host_element_number = std::abs(k);
    bool coupled = false;
    // One coupled section changes the layout of the whole leg: the lengths move from 2400 to 3400,
    // which leaves the place at 2400 free for the gap equations.
    for (int i = 0; i <= ns; ++i)
        if (leg.seg[i].iport != 0 && leg.seg[i].So > 0) coupled = true;
    const bool tune_widths = coupled || (!p.Tfixres && (!g.stubwfixed || !g.stublshort));
    constexpr double deg120 = 2 * M_PI / 3;
    // The limit is 120 degrees in radians. A radial stub gets a tiny margin, so an angle that
    // rounding has left just below the limit still counts as being at it.
    const bool at_limit = (g.stubishape == 1 && g.stubradang >= deg120) ||
                          (g.stubishape == 2 && g.stubradang >= 0.9999999999 * deg120);
    const double lf = length_factor(), af = host_export.unit_factor(9);
    const int co = column_offset;
    const int w_col = 1400 - co, s_col = (coupled ? 3400 : 2400) - co;
    const int a_col = (leg.seg[0].iport != 0 ? 4600 : 3600) - co;
    const int yk = equation_row(k);
    // The first row: the geometry stub.
    equation_at(*eqs, c_format("W%d=%.12g", std::abs(k), d(g.stubWid) / lf), d(g.stubWid) / lf, w_col, yk,
                {tune_widths && !coupled && (g.stubishape == 0 || at_limit || g.stublfixangwid) &&
                     (!g.stubval || !g.stubloffstub),
                 true});
    const bool offset_pair = g.stubloffstub && !alt;
    // An offset stub without alttrn takes its width from row 2 but its length from row 1.
    const tstub& length_stub = offset_pair ? r1 : g;
    const double length = d(length_stub.stubSo) / lf;
    equation_at(*eqs, c_format("S%d=%.12g", std::abs(k), length), length, s_col, yk,
                {!p.Tstub || length_stub.stubwfixed, true});
    if (g.stubishape != 0)
        equation_at(*eqs, c_format("A%d=%.12g", std::abs(k), d(g.stubradang) / af), d(g.stubradang) / af, a_col, yk,
                    {!at_limit && !g.stublfixangwid, true});
    tstub& r1w = leg.stub[1][pos];
    const int k1 = k + 1, yk1 = yk + 100;
    if (row2_geometry) {
        const tstub& s2p = leg.stub[2][pos];
        // If stublserequ is set and the widths agree to 1e-5, the second width is left out, and
        // only the length gets an equation under k + 1.
        if (!(r1.stublserequ && nearly_equal(s2p.stubWid, r1.stubWid, 1e-5))) {
            const bool tune2 = coupled || (!p.Tfixres && r1.stubishape == 0 && !r1.stubwfixed && r1.stublshort) ||
                               (!r1.stublshort && !p.Tfixwidrad);
            equation_at(*eqs, c_format("W%d=%.12g", std::abs(k1), d(r1.stubWid) / lf), d(r1.stubWid) / lf, w_col,
                        yk1, {tune2 && !coupled, true});
            r1w.host_element_number = std::abs(k1);
        }
        equation_at(*eqs, c_format("S%d=%.12g", std::abs(k1), d(r1.stubSo) / lf), d(r1.stubSo) / lf, s_col, yk1,
                    {true, true});
        r1w.host_element_number = std::abs(k1);
    }
    // The offset and angle of the row-1 stub: top_y goes only as high as row k+1.
    if ((row2_geometry || leg.stub[2][pos].stubloffstub) && r1.stubishape != 0) {
        const int kept_top = top_y;
        if (leg.stub[2][pos].stubloffstub && !alt && pos == 1) {
            const double offset = p.TOffsetval * d(leg.tsub.total_height()) / lf;
            equation_at(*eqs, c_format("SOffset=%.12g", offset), offset,
                        (leg.seg[0].iport != 0 ? 3400 : 2400) - co, yk1 - 400, {false, true});
            r1w.host_element_number = std::abs(k1);
        }
        // A two-section stub names the row-1 angle with k + 1, like its width and length. An
        // offset stub has no such second row, so its angle stays with k.
        const int m = row2_geometry ? k1 : k;
        equation_at(*eqs, c_format("A%d=%.12g", std::abs(m), d(r1.stubradang) / af), d(r1.stubradang) / af, a_col,
                    yk1 - 100, {!at_limit && !r1.stublfixangwid, true});
        r1w.host_element_number = std::abs(m);
        top_y = std::min(kept_top, yk1);
    }
}

int stub_geometry_writer::stub_number() const {
    if (!single_channel) return 0;
    return pair_first ? 1 : variable_number;
}

// Adds one stub and writes its element number into the leg's table, since the copy is refilled at
// the next column. Each call receives last_result from the call before and replaces it, so stubs
// have to be placed in drawing order. A copy with row 0 or an index out of range is drawn but
// leaves the table alone.
void stub_geometry_writer::place_stub(stub_copy& c, int px, int py, int rotation, bool flags, bool flag1, bool flag2,
                                      int number) {
    if (flags)
        last_result = add_orvex_stub_flags(last_result, *elements_, *wires_, leg, c.s, px, py,
                                           static_cast<std::uint8_t>(rotation), flag1, flag2, prm(), number);
    else
        last_result = add_orvex_stub_v0(last_result, *elements_, *wires_, leg, c.s, px, py,
                                        static_cast<std::uint8_t>(rotation), prm(), number);
    if (c.row > 0 && c.row < transline::stub_rows && c.position >= 0 && c.position < transline::positions)
        leg.stub[c.row][c.position].host_element_number = number;
}

// Lengthens both rails by the same amount and moves x to their new end. Keeping the two in step
// matters when has_marked is set, because later symbols connect to both rails at the same x.
void stub_geometry_writer::rails_wire(int length) {
    wire(x, main_y, x + length, main_y);
    if (has_marked) wire(x, leg_bottom, x + length, leg_bottom);
    x += length;
}

// Draws a shunt column as far as its first stub: lead wires, the junction on a physical medium,
// then the stub. A second stub is left to after_stubs, which continues from the stub_y, stub_gap
// and junction_width set here.
void stub_geometry_writer::stubs_orientation0() {
    stub_copy& a = copies[0];
    stub_copy& b = copies[1];
    stub_gap = section.So != 0 && section.iport >= 1 ? 400 : 0;
    if (previous_port != 0 && section.So != 0 && section.segtc != 0) {
        wire(x, main_y, x + 400, main_y);
        x += 400;
    }
    if (previous_orient == 0 && (previous_length == 0 || three_column) && has_marked && medium == 0) rails_wire(1000);
    if (!a.present()) return;
    if (a.s.stublump) lumped_pins(a.s, a.p1, a.p2);
    if (b.present() && b.s.stublump) lumped_pins(b.s, b.p1, b.p2);
    if (b.present() && !three_column) {
        // With both stubs present, the row-2 stub goes next to the main line and the row-1 stub
        // hangs from it. The flag tells after_stubs to swap them back, so that the hand-over finds
        // each in its own slot.
        std::swap(a, b);
        exchanged = true;
    }
    if (previous_orient == 1 && a.s.stublseg && has_marked) rails_wire(100);
    if (has_marked && previous_length != 0) rails_wire(400);
    // With medium 0 no junction element sets the stubs apart, so wire does it: 1400 between two
    // stubs at one point, and 400 or 500 in the cases below.
    if (previous_orient == 0 && previous_had_a && medium == 0 && previous_length == 0) {
        rails_wire(1400);
    } else if (medium == 0) {
        const bool lead = second_previous_orient == 0 || (has_marked && previous_orient == 0 && previous_length != 0) ||
                          (position == 2 && (previous_orient == 1 || (has_marked && previous_orient == 0) ||
                                             previous_length != 0));
        if (lead) {
            rails_wire(400);
            if (has_marked && previous_orient == 0 && previous_length != 0) rails_wire(100);
        }
    }
    stub_drop = three_column ? (row3_present ? 200 : 600) : 400;
    stub_y = main_y + stub_drop;
    if (!(three_column && !row3_present) && medium == 0) wire(x, main_y, x, stub_y);
    // The junction may return without setting a width, for a radial or a flipped stub. Without
    // this reset, after_stubs would then add the room of an earlier column.
    junction_width = 0;
    if (medium != 0) {
        const tstub& r = a.s;
        if (medium == 1 && !slen_mode && leg.tsub.tsubtype != 0 && r.stublshort && r.stubori == 0 && !r.stublseg &&
            alternate_side) {
            stub_y = main_y + stub_drop + 200;
            // A flipped column already stands at the x of its stub. Otherwise the junction call
            // below still has to move x by 500, so the wire is placed ahead of it.
            const int xj = flipped ? x : x + 500, sign = flipped ? -1 : 1;
            wire(xj, main_y + sign * (stub_drop + 100), xj, main_y + sign * (stub_drop + 300));
        }
        junction();
    }
    // Mirrors the stub about the main line. With main_y 0 and stub_y 400 a flipped stub starts at
    // -500, matching the first stub of the cross, whose stub_y the junction had raised to 500.
    const int py = flipped ? 2 * main_y - stub_y - 100 : stub_y + stub_gap;
    // The aligned stubs of the advanced topology take their own path.
    if (aligned_path()) {
        aligned_stub(py);
        return;
    }
    int rotation = flipped ? 2 : 0;
    if (a.s.stubishape != 0 && !a.s.stublump) rotation = rotation == 0 ? 3 : 1;
    if (a.present() && a.s.stubishape == 2 && !a.s.stublump) {
        const int ns = std::min(leg.Ns, transline::positions - 1);
        const bool after_line = position > 1 && leg.seg[position - 1].So == 0 && !present_radial(stub_at(1, position - 1));
        const bool before_line = position < ns && section.So == 0 && !present_radial(stub_at(1, position + 1));
        // A radial stub is placed on its own only if a section without length joins it to a
        // neighbour that is not itself a radial stub. In other cases it is left to the junction
        // element of a physical medium.
        if (!after_line && !before_line) return;
    }
    int ay = py;
    if (a.s.stublpointup) {
        rotation = a.s.stubishape == 1 ? 1 : 2;
        if (a.s.stubtximp != 0) ay -= 1000;
    }
    place_stub(a, x, ay, rotation, true, b.present() || has_marked || three_column, has_marked, stub_number());
}

// Draws a series column: A and B along the main line and, at a balanced position, C and D along
// the bottom rail. Lumped symbols can be wider than 1000, so the rails are brought to equal length
// before x moves on.
void stub_geometry_writer::stubs_orientation1() {
    stub_copy& a = copies[0];
    stub_copy& b = copies[1];
    stub_copy& c = copies[2];
    stub_copy& dd = copies[3];
    const bool balanced = leg.lbal[position] != 0;
    const tstub& row5 = stub_at(5, column);
    row5_p1 = 0;
    row5_p2 = 1000;
    if (row5.stubval && row5.stublump) lumped_pins(row5, row5_p1, row5_p2);
    if (previous_orient == 0 && (previous_length == 0 || three_column) && balanced && medium == 0) {
        int length = has_marked ? 1000 : 400;
        if (column != 1 && row5.stubori == 1 && stub_at(1, column - 1).stubori == 0 && previous_b_p1 != 0 &&
            previous_b_p2 != 0 && previous_row5_p1 != 0 && !stub_at(6, column).stubval &&
            !stub_at(2, column - 1).stubval)
            length += 300;
        rails_wire(length);
    }
    bool upper2000 = false, upper1500 = false, lower2000 = false, lower1500 = false;
    const int number = stub_number();
    // Stubs joined in pairs: the second hangs above (or below) the first, their second pins tied.
    auto pair = [&](stub_copy& first, stub_copy& second, int rail, int ysecond, int gap_from) {
        wire(x, rail + (rail == main_y ? -first.p1 : gap_from), x, ysecond);
        if (first.p2 == second.p2) {
            wire(x + second.p2, rail, x + second.p2, ysecond);
        } else if (first.p2 > second.p2) {
            wire(x + first.p2, rail, x + first.p2, ysecond);
            wire(x + first.p2, ysecond, x + second.p2, ysecond);
        } else {
            wire(x + first.p2, rail, x + second.p2, rail);
            wire(x + second.p2, rail, x + second.p2, ysecond);
        }
    };
    if (a.present()) {
        if (a.s.stublump) {
            lumped_pins(a.s, a.p1, a.p2);
            upper2000 = a.p2 == 2000;
            upper1500 = a.p2 == 1500;
        }
        place_stub(a, x, main_y, 1, false, false, false, number);
    }
    if (b.present()) {
        if (b.s.stublump) lumped_pins(b.s, b.p1, b.p2);
        // The second stub normally sits 1400 above the main line; a lumped A whose first pin is
        // offset needs 1000 more.
        const int yb = a.present() && a.s.stublump && a.p1 != 0 ? main_y - 2400 : main_y - 1400;
        if (b.s.stublump) {
            upper2000 = upper2000 || b.p2 == 2000;
            upper1500 = upper1500 || b.p2 == 1500;
        }
        place_stub(b, x, yb, 1, false, false, false, number);
        pair(a, b, main_y, yb, 0);
    }
    if (balanced) {
        if (c.present() && c.s.stublump) lumped_pins(c.s, c.p1, c.p2);
        const int dyc = c.p1 != 0 && previous_length != 0 ? 300 : 0;
        if (c.present()) place_stub(c, x, leg_bottom + dyc, 1, false, false, false, 0);
        if (c.present() && c.s.stublump) {
            lower2000 = c.p2 == 2000;
            lower1500 = c.p2 == 1500;
        }
        if (dyc != 0 && lower2000) {
            wire(x, leg_bottom, x, leg_bottom + dyc);
            wire(x + 2000, leg_bottom, x + 2000, leg_bottom + dyc);
        }
        if (dd.present()) {
            if (dd.s.stublump) lumped_pins(dd.s, dd.p1, dd.p2);
            const int yd = dd.s.stublump && dd.p1 != 0 ? leg_bottom + 2400 : leg_bottom + 1400;
            if (dd.s.stublump) {
                lower2000 = lower2000 || dd.p2 == 2000;
                lower1500 = lower1500 || dd.p2 == 1500;
            }
            place_stub(dd, x, yd, 1, false, false, false, 0);
            const int g = c.s.stublump && c.p1 != 0 && dd.s.stublump && dd.p2 == 0 ? 1000 : 0;
            pair(c, dd, leg_bottom, yd, g);
        }
    } else if (has_marked) {
        // With no stubs on the bottom rail, a plain wire carries it past the column, and a second
        // one follows if the upper symbol is 2000 wide.
        wire(x, leg_bottom, x + 1000, leg_bottom);
        if (upper2000) wire(x + 1000, leg_bottom, x + 2000, leg_bottom);
    }
    const int top = upper2000 ? 1000 : upper1500 ? 500 : 0;
    const int bottom = lower2000 ? 1000 : lower1500 ? 500 : 0;
    // If the upper stubs end at 2000 and the lower ones at 1500, top is 1000, bottom is 500 and m
    // is 1000. The bottom rail then gets a wire from x + 1500 to x + 2000, and the upper wire has
    // no length.
    const int m = std::max(top, bottom);
    if (top != bottom && bottom != 0) {
        wire(x + top + 1000, main_y, x + m + 1000, main_y);
        wire(x + bottom + 1000, leg_bottom, x + m + 1000, leg_bottom);
    }
    if (a.present()) {
        int advance = std::max(a.p2, b.p2);
        if (has_marked) advance = std::max({advance, c.p2, dd.p2});
        x += advance;
    }
    // A series column leaves no shared cross behind, so the next column must not start as flipped.
    junction_written = false;
}

// Makes this column the previous one for the next. If the variable number has not changed and is
// not 0, and Tstub and Tsplit are not both set, the previous_ values, flipped included, go on
// describing an earlier column.
void stub_geometry_writer::column_hand_over() {
    if (variable_number != previous_variable || (variable_number == 0 && previous_variable == 0) ||
        (prm().Tstub && prm().Tsplit)) {
        // This has to come first, since the next line overwrites the value it saves.
        second_previous_orient = previous_orient;
        previous_orient = orient;
        previous_had_a = copies[0].present();
        previous_section = section;
        flipped = junction_written;
        previous_port = port_code;
        port_code = section.So == 0 || section.iport == 1 ? 0 : section.iport;
        previous_length = d(section.So);
        previous_variable = variable_number;
    }
    if (medium > 0 && section.segtximp == 1 && copies[0].s.stublshort && section.So != 0)
        alternate_side = !alternate_side;
    // The pin offsets are handed over in every case; the next series column reads them to choose
    // the length of its lead.
    previous_b_p1 = copies[1].p1;
    previous_b_p2 = copies[1].p2;
    previous_row5_p1 = row5_p1;
    previous_row5_p2 = row5_p2;
}

}  // namespace calvera::host::detail

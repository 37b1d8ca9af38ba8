// The distributed leg writer's layout flags, the count of equation rows, and the first
// equations: the first stub pair (or first line section) and the input section's values.
// Every equation shows its value in the project's units with four significant digits, sits in
// the grid above and left of the leg (the highest variable number lowest), is constrained to
// 0.85 to 1.15 times its value, and is tuned and optimised where the design lets it vary.
#include <algorithm>
#include <cstdlib>

#include "host/element_steps.h"
#include "host/leg_writer_stages.h"

namespace calvera::host::detail {
namespace {

// Fixes the numbering and column layout that later stages rely on. layout_flags_and_count resets
// the counters, sets the flags and counts the rows, then calls first_block, which reads those
// flags. input_section_equations can add a row to that count and sets variable_number, which the
// input section's element stage reads, so it belongs after the count and before the drawing.
// Columns run W, G, S from 1400 in steps of 1000, and S moves into the G column when no gap is
// present.
double d(long double v) { return static_cast<double>(v); }

}  // namespace

void stub_geometry_writer::layout_flags_and_count() {
    const param& p = prm();
    const int ns = std::max(leg.Ns, 0);
    const tstub& first = leg.stub[1][1];
    diplexer_first_stub = first.stubori == 0 && !leg.parcomp && p.diplex && p.diptype >= 1 ? 1 : 0;
    stub_first = p.Tstub && !leg.alttrn;
    first_position = diplexer_first_stub || stub_first ? 1 : 0;
    const tseg& gp = leg.seg[first_position];
    // Stays 0 for an uncoupled or zero-length section and also for iport 1, so a nonzero value
    // means a coupled section with some other iport.
    first_coupled = gp.So == 0 || gp.iport == 1 ? 0 : gp.iport;
    variable_count = 0;
    variable_number = 0;
    pair_first = false;
    single_channel = leg.tsub.tsubtype != 0 && !p.diplex && !p.diplex2;
    host_export.segment_side_toggle = true;
    if (single_channel && ns >= 2) {
        const tseg& g1 = leg.seg[1];
        const tseg& g2 = leg.seg[2];
        const tstub& a = leg.stub[1][1];
        const tstub& b = leg.stub[2][1];
        const bool shorted_shunts = a.stublshort && b.stublshort && a.stubori == 0 && b.stubori == 0;
        const bool open_series = !a.stublshort && !b.stublshort && a.stubori == 1 && b.stubori == 1;
        // The equal-pair case: two stubs of the same kind at position 1, a tunable section after
        // them, and an uncoupled, zero-length section 2 that is not tunable. Such a leg gives its
        // stubs a single row and shifts the first columns left by 1200.
        pair_first = g2.So == 0 && g2.iport == 0 && !g2.seglseg && g1.seglseg && a.stubval && b.stubval &&
                     (shorted_shunts || open_series);
    }
    // The count of equation rows.
    for (int i = 0; i <= ns; ++i) {
        // A position flagged in lallp adds no row, neither for its stub nor for its section.
        if (leg.lallp[i]) continue;
        const tstub& s = leg.stub[1][i];
        // Two like row-1 stubs with no line between them share a row. With merging on, stubs at 1,
        // 2 and 3, section 1 of zero length and section 2 tunable, position 1 adds one, position 2
        // adds one for its section only and position 3 adds one for its stub, giving 3.
        const bool merged = host_export.orvex_equal_stub_ok && i >= 2 && leg.seg[i - 1].So == 0 && s.stubval &&
                            leg.stub[1][i - 1].stubval && !leg.stub[2][i].stubval && !leg.stub[2][i - 1].stubval &&
                            s.stublshort == leg.stub[1][i - 1].stublshort;
        if (!merged && s.stubval && (!pair_first || i == 1)) ++variable_count;
        const tseg& g = leg.seg[i];
        if (g.So != 0 && (g.seglseg || g.seglspace)) ++variable_count;
    }
    // Must stay last, because first_block uses stub_first, pair_first and first_position as set
    // above.
    if ((stub_first || pair_first) && single_channel) first_block();
}

void stub_geometry_writer::first_block() {
    const ref<equations> eqs = sch.equations();
    if (!eqs) return;
    // Number 0 yields W0 and S0, and W0 is the name junction_width_text refers to when stub_first
    // is set.
    const int n = stub_first ? 0 : 1;
    // A zero width in section 1 means there is no line to describe there, so the values come from
    // position 2.
    const int j = leg.seg[1].segWid == 0 ? 2 : 1;
    tstub& s = leg.stub[1][j];
    tseg& g = leg.seg[j];
    const int shift = pair_first ? 1200 : 0;
    if (stub_first) g.host_element_number = j;
    else s.host_element_number = j;
    const double width = d(stub_first ? g.segWid : s.stubWid) / length_factor();
    equation(*eqs, "W", n, width, 1400 - shift, {}, true, true);
    const double length = d(stub_first ? g.So : s.stubSo) / length_factor();
    equation(*eqs, "S", n, length, (leg.seg[first_position].iport != 0 ? 3400 : 2400) - shift,
             {s.stublseg != 0, true});
}

bool stub_geometry_writer::input_section_written() const {
    if (skip) return false;
    return leg.topology_kind == 0 || slen_mode;
}

void stub_geometry_writer::input_section_equations() {
    const param& p = prm();
    const int ns = std::max(leg.Ns, 0);
    const tseg& g0 = leg.seg[0];
    if (g0.So == 0) return;
    const int n = single_channel && g0.seglseg && !stub_first ? 1 : 0;
    const bool offset_stub = p.Tostub && p.Tcoup && p.bstop && !single_channel;
    const bool offset_equal = p.Tequal && p.Tcoup && p.bstop && !single_channel;
    const bool coupled_row = !single_channel && g0.iport != 0 && plain_sections;
    // Counted before the early return below, so the row is reserved even if no equation follows,
    // as on a leg whose tsubtype is 0.
    if (coupled_row && !stub_first) ++variable_count;
    if (!((n != 0 || offset_stub || offset_equal || coupled_row) && leg.tsub.tsubtype != 0 && !stub_first)) return;
    // Set before the equation collection is fetched, so the element stage sees the number even
    // when the host gives no collection.
    variable_number = n;
    const ref<equations> eqs = sch.equations();
    if (!eqs) return;
    const int pair_shift = pair_first ? 1200 : 0;
    const tseg& last = leg.seg[ns];
    // In a symmetric leg the last section can stand in for the first. If segment 0 is lumped and
    // the last one is not, W and S come from the last segment here, and the lumped block below
    // still writes C and L from segment 0.
    if (!g0.lump || (leg.lsym && !last.lump)) {
        tseg& w = g0.lump ? leg.seg[ns] : leg.seg[0];
        w.host_element_number = std::abs(n);
        tune_widths = w.seglseg && !w.segllres && !p.Tfixres;
        bool gap_present = false;
        // Any coupled section of positive length in the leg, not just this one, turns the gap flag
        // on. W then loses its first flag, G gets it, and S moves from column 2400 to 3400.
        for (int i = 0; i <= ns; ++i)
            if (leg.seg[i].iport != 0 && leg.seg[i].So > 0) tune_widths = gap_present = true;
        const int shift = pair_shift + column_offset;
        equation(*eqs, "W", n, d(w.segWid) / length_factor(), 1400 - shift, {tune_widths && !gap_present, true});
        // Registers the name so that aligned_equations includes this width in the maximum that
        // defines Wmx.
        note_width(c_format("W%d", std::abs(n)));
        if (w.iport != 0) equation(*eqs, "G", n, d(w.segGap) / length_factor(), 2400 - shift, {tune_widths, true});
        equation(*eqs, "S", n, d(w.So) / length_factor(), (gap_present ? 3400 : 2400) - shift, {w.seglseg != 0, true});
    }
    if (g0.lump || (leg.lsym && last.lump)) {
        tseg& l = g0.lump ? leg.seg[0] : leg.seg[ns];
        l.host_element_number = std::abs(n);
        // C takes the first column after the base and L the next free one. Uncoupled, with no
        // shifts, C lands at 3600 and L at 4800, or L at 3600 when there is no C.
        const int base = (l.iport != 0 ? 3400 : 2400) - pair_shift - column_offset;
        bool c_written = false;
        if (g0.lcap || (leg.lsym && last.lcap)) {
            equation(*eqs, "C", n, d(l.capval) / host_export.unit_factor(2), base + 1200, {true, true});
            c_written = true;
        }
        if (g0.lind || (leg.lsym && last.lind))
            equation(*eqs, "L", n, d(l.indval) / host_export.unit_factor(3), base + 1200 + (c_written ? 1200 : 0),
                     {true, true});
    }
    if (g0.segtc != 0)
        equation(*eqs, "C", n, d(g0.segtc) / host_export.unit_factor(2),
                 (g0.iport != 0 ? 3400 : 2400) - (pair_first ? 1200 : 200) + 1200 - column_offset, {true, true}, false);
}

}  // namespace calvera::host::detail

// The distributed leg writer's input section (segment 0): its elements through the segment
// writer, the leads that tie its series capacitors to the rails, and the advance of the running
// x to the first stub position.
#include <algorithm>

#include "host/layout_measures.h"
#include "host/leg_writer_stages.h"
#include "host/stub_chain.h"

namespace calvera::host::detail {
namespace {

// Draws segment 0 by one of two layouts, chosen by has_marked: between two rails it sits on the
// mid row with leads to both, otherwise directly on the main rail. The running x is shared state
// that each step moves, so wires are placed relative to its value at that moment and reordering
// steps shifts them. The one-rail layout also reads variable_number, so input_section_equations
// has to run first. Both layouts end in the same tail, which adds the nominal 1000 advance.
int span_of(int kind, long double q, long double rs, long double rp, long double extra) {
    int lead = 0, span = 1000;
    element_pin_offsets(static_cast<std::uint8_t>(kind), 1, q, rs, rp, extra, lead, span);
    return span;
}

// The extra room the lumped symbols of a one-rail input section need.
int lumped_advance(const tseg& g) {
    const bool P = g.indrp != 0 || g.caprp != 0;
    const bool Q = g.indq != 0 || g.capq != 0;
    const bool R = g.indrs != 0 || g.caprs != 0;
    // Parallel L and C are settled here, so the combined case further down handles series L and C
    // alone.
    if (g.lcap && g.lind && g.lumppar) {
        int a = 500;
        if (g.indrs != 0 && (g.indrp != 0 || g.indq != 0)) a += 500;
        else if (g.caprs != 0 && g.capq != 0) a += 500;
        return a;
    }
    if (g.lcap && !g.lind) {
        if (!g.lumppar) return g.capq != 0 && g.caprs != 0 ? 1000 : 0;
        return g.caprp != 0 && (g.caprs != 0 || g.capq != 0) ? 1000 : 0;
    }
    if (g.lind && !g.lcap) {
        // The caller has already widened its series-capacitor span to cover the inductor, so
        // adding room here would count it twice.
        if (g.segtc != 0) return 0;
        // Just the excess over 1000 is returned, since the tail adds the nominal 1000 itself.
        if (g.indXr != 0) return span_of(3, g.indq, g.indrs, g.indrp, g.indXr) - 1000;
        if (g.indrs == 0) return 0;
        return g.indq == 0 && g.indrp == 0 ? 500 : 1000;
    }
    if (g.lcap && g.lind) {
        // Without P the room is 300, 800 with R alone, or 1300 with R and Q. With P it starts at
        // 1000 and grows per symbol: indrs alone on the inductor adds 500, and caprs with capq
        // adds 1000, for 2500 in all.
        if (!P) return !R ? 300 : !Q ? 800 : 1300;
        int a = 1000;
        if (g.indrs != 0) a += g.indq == 0 && g.indrp == 0 ? 500 : 1000;
        if (g.caprs != 0 && g.capq != 0) a += 1000;
        return a;
    }
    return 0;
}

}  // namespace

void stub_geometry_writer::input_section_elements() {
    tseg& g0 = leg.seg[0];
    const param& p = prm();
    const int bottom = leg_bottom, mid = mid_row;
    // A zero-length section draws no element; x moves only in the balanced case below, where both
    // rails are extended together.
    if (g0.So == 0) {
        if (leg.cbal && leg.stub[2][1].stublseg && leg.stub[1][1].stubval) {
            wire(x, main_y, x + 500, main_y);
            wire(x, bottom, x + 500, bottom);
            x += 500;
        }
        return;
    }
    const bool top_held = g0.segtc != 0 && g0.segtcrs != 0 && g0.segtcq != 0;
    const bool bottom_held = g0.segbtc != 0 && g0.segbtcrs != 0 && g0.segbtcq != 0;
    if (has_marked) {
        // The segment writer gets a copy, so changes to that argument stay out of the leg's
        // record, which receives just the element number.
        tseg copy = g0;
        add_orvex_line_segment_plain(0, *elements_, *wires_, leg, copy, x, mid, plain_sections ? 1 : 0, 1, 4.0, p, 0);
        g0.host_element_number = 0;
        if (g0.segtcrp == 0 || g0.segtcq == 0) {
            wire(x, main_y, x, mid);
            // The right-hand lead drops at x + 2000 instead of x + 1000 when the capacitor symbol
            // has both segtcrs and segtcq; the bottom rail follows the same rule.
            const int x2 = g0.segtcrs == 0 || g0.segtcq == 0 ? x + 1000 : x + 2000;
            wire(x2, main_y, x2, mid);
        }
        if (g0.segbtcrp == 0 || g0.segbtcq == 0) {
            wire(x, bottom, x, mid + 300);
            const int x2 = g0.segbtcrs == 0 || g0.segbtcq == 0 ? x + 1000 : x + 2000;
            wire(x2, bottom, x2, mid + 300);
        }
        // If just one rail carries the longer symbol, the other is extended by 1000 so that both
        // reach x + 2000.
        if (g0.segtc != 0 && !top_held && bottom_held) wire(x + 1000, main_y, x + 2000, main_y);
        else if (top_held && !bottom_held) wire(x + 1000, bottom, x + 2000, bottom);
        x += 500;
        if (top_held || bottom_held) {
            wire(x + 1500, bottom, x + 2000, bottom);
            wire(x + 1500, main_y, x + 2000, main_y);
        } else {
            wire(x + 500, bottom, x + 1000, bottom);
            wire(x + 500, main_y, x + 1000, main_y);
        }
    } else {
        if (g0.lump && g0.lcap && g0.lind && g0.lumppar) x += 500;
        const int adjacent = leg.Ns == 0 && leg.lsym ? -1 : 2;
        const bool offset_layout = !single_channel && p.Tcoup && p.bstop && (p.Tostub || p.Tequal);
        // -200 replaces the running number in these cases, the last being a coupled section for
        // which variable_number is still 0. The same value is stored in the record below.
        const int number = stub_first || offset_layout || (plain_sections && g0.iport != 0 && variable_number == 0)
                               ? -200
                               : variable_number;
        tseg copy = g0;
        add_orvex_line_segment(0, *elements_, *wires_, leg, copy, x, main_y, plain_sections ? 1 : 0, 1, 0.0, p, -1,
                               adjacent, number);
        g0.host_element_number = number;
        if (g0.segtc != 0) {
            int span = span_of(2, g0.segtcq, g0.segtcrs, g0.segtcrp, g0.segtcXr);
            if (g0.lump) span = std::max(span, span_of(3, g0.indq, g0.indrs, g0.indrp, g0.indXr));
            // Drawn before x and main_y change, because the lead starts at the symbol's own end on
            // the rail it was placed on.
            if ((g0.segtcrp != 0 || g0.segtcq != 0) && ((g0.segtcXr == 0) == (g0.segtcrs == 0)))
                wire(x + span, main_y, x + span + 600, main_y);
            // Only the part of the span beyond the limit moves x: a span of 2000 adds 400 here, or
            // 600 under the 1400 limit.
            if (g0.segtcXr == 0 && span > 1600) x += span - 1600;
            if (g0.segtcXr != 0 && span > 1400) x += span - 1400;
        }
        // The line continues 500 lower after such a coupled section, and main_y keeps that level
        // for all later stages.
        if (!g0.lump && (g0.iport == 2 || g0.iport == 3)) main_y += 500;
        if (g0.lump) x += lumped_advance(g0);
    }
    // The tail.
    const bool tail = g0.So != 0 && g0.segtc != 0 &&
                      ((g0.segtcrs != 0 && g0.segtcq != 0) || (has_marked && bottom_held));
    if (tail) x += 1000;
    // A parallel capacitor without an inductor skips the nominal advance.
    if (!(g0.lump && g0.lcap && g0.lumppar && !g0.lind)) x += 1000;
    if (has_marked) wire(x, bottom, x - 500, bottom);
    const tstub& s1 = leg.stub[1][1];
    // Gives a first shunt stub 400 more room after an uncoupled one-rail section, and the wire
    // bridges back over the gap so the line stays connected.
    if (!tail && leg.Ns >= 2 && s1.stubval && s1.stubori == 0 && g0.iport == 0 && !has_marked) {
        x += 400;
        wire(x, main_y, x - 400, main_y);
    }
}

}  // namespace calvera::host::detail

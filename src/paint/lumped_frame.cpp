// The frame of a lumped schematic: the column count, unit, origin, scroll bar, rows, label font
// and clipboard size of one drawing, as pure functions of the circuit and the target.
#include <algorithm>

#include "paint/lumped_layout.h"

namespace {

// The ladder's element count limited to the positions a circuit holds, so that a count read
// from a design file never indexes past the arrays.
int element_count(const circuit& c) { return std::clamp(static_cast<int>(c.nele), 0, circuit::max_elements); }

// Reads ori without a range check, as do the two helpers below: callers keep i within
// element_count or test it first.
bool series(const circuit& c, int i) { return c.ori[i] == circuit::series; }
bool shunt(const circuit& c, int i) { return c.ori[i] == circuit::shunt; }
bool compound(const circuit& c, int i) { return c.typ[i] == circuit::compound; }
// Goes through cross_section_of, so icross on its own is not enough: a section with ends out of
// range counts as no section here.
bool cross3(const circuit& c) {
    const cross_section x = cross_section_of(c);
    return x.on && x.icross == 3;
}

// Counts the non-zero loss fields of a balanced twin, 0 to 3.
int twin_losses(const circuit& c, int i) { return (c.bsizq[i] != 0) + (c.bsizrs[i] != 0) + (c.bsizrp[i] != 0); }

// Rounds toward zero to a multiple of ten: 83 gives 80, and 9 gives 0.
int down10(int v) { return v / 10 * 10; }

}  // namespace

bool network_a(const circuit& c) { return c.ampcomp.lacomp != 0 && c.lres != 0; }
bool network_b(const circuit& c) { return c.ampcomp.lacomps != 0 && c.lres != 0; }

// Picks the group from lacomps alone; lres is not tested here, so callers that care whether the
// network is drawn ask network_a as well.
const long double* network_a_group(const circuit& c) {
    return c.ampcomp.lacomps != 0 ? c.ampcomp.creqshunt : c.ampcomp.shunteq;
}
const long double* network_b_group(const circuit& c, bool twin) {
    if (c.ampcomp.lacomp != 0) return twin ? c.ampcomp.creqbridgeb : c.ampcomp.creqbridge;
    return twin ? c.ampcomp.serieseqb : c.ampcomp.serieseq;
}
long double second_pair_frequency(const long double* g) { return g[ampcomp::second_resonator_present]; }
long double first_pair_frequency(const long double* g) { return g[ampcomp::second_resonator_present - 1]; }

cross_section cross_section_of(const circuit& c) {
    cross_section x;
    // Once on is set, 1 <= first <= last <= max_elements holds, and the subtraction in
    // lumped_column_count relies on it.
    if (c.lcross == 0 || c.ifirstcross < 1 || c.ifirstcross > c.ilastcross || c.ilastcross > circuit::max_elements)
        return x;
    x = {true, c.icross, c.ifirstcross, c.ilastcross};
    return x;
}

bool is_diplexer_channel(const circuit& c) { return c.param.diplex != 0 || c.param.diplex2 != 0; }

// The range test comes before the array reads, so a caller may pass a neighbour such as j - 1
// without checking it.
bool complete_shunt(const circuit& c, int i) {
    if (i < 1 || i > element_count(c)) return false;
    return shunt(c, i) && compound(c, i) && c.tl[i] != 0 && c.tc[i] != 0 && c.tr[i] != 0;
}

// Adds up the columns of the elements, then those of the networks, source and diplexer. A diplexer
// channel skips the count per position. With a carry this also updates carry->columns, so it is
// more than a query. Example: simple series, shunt, series with rg set gives 2 + 0 + 1 = 3
// columns.
int lumped_column_count(const circuit& c, lumped_diplexer_carry* carry) {
    const int n = element_count(c);
    const bool dip = is_diplexer_channel(c);
    const bool A = network_a(c), B = network_b(c);
    int cols = 0;
    if (!dip) {
        // Remembers the positions that already received a spacing column, so that the later pass
        // for twin losses does not widen them twice.
        bool marked[circuit::positions] = {};
        for (int j = 1; j <= n; ++j) {
            if (series(c, j)) {
                cols += compound(c, j) ? 2 : 1;
                if (j == 1 && c.rg != 0) cols += 1;
            } else {
                // A shunt hangs from a node and takes no width of its own; it needs a column when
                // another shunt follows or when it stands at an end. A lone shunt is both first
                // and last and gets 2.
                if (j < n && shunt(c, j + 1)) cols += 1;
                if (j == 1) cols += 1;
                if (j == n) cols += 1;
                const bool in_cross3 = cross3(c) && c.xcoup[j] != 0;
                // Position 1 has no predecessor, so a voltage source with its resistor stands in
                // for the series element before it.
                const bool source_side_series = j == 1 ? (c.src == 'V' && c.rg != 0) : series(c, j - 1);
                if (compound(c, j) && !in_cross3 && source_side_series && complete_shunt(c, j)) cols += 1;
            }
            if (j >= 2) {
                const bool after_compound_shunt = series(c, j) && compound(c, j - 1) && shunt(c, j - 1) &&
                                                  (complete_shunt(c, j - 1) || c.lbal[j] != 0);
                const bool after_balanced_compound_series = shunt(c, j) && compound(c, j) && compound(c, j - 1) &&
                                                            series(c, j - 1) && c.lbal[j - 1] != 0;
                if (after_compound_shunt || after_balanced_compound_series) {
                    marked[j] = true;
                    cols += 1;
                }
            }
        }
        const bool last_series = n >= 1 && series(c, n);
        if (A) {
            // Network A takes a third column after a series element at the load end, either for
            // its second pair beside a simple element or because network B is drawn too.
            const bool wide = last_series && ((!compound(c, n) && second_pair_frequency(network_a_group(c)) != 0) || B);
            cols += wide ? 3 : 2;
        }
        if (B && c.ampcomp.lacomp == 0) {
            cols += 1;
            if (last_series) cols += 1;
        }
        if (n >= 1 && B && c.lres != 0 && c.cbal != 0 && shunt(c, n) && compound(c, n)) cols += 1;
        // A simple series capacitor or inductor behind a shunt gets one more column when its
        // balanced twin has two or more loss values. Starting at 2 keeps j - 1 a valid position.
        for (int j = 2; j <= n; ++j) {
            if (marked[j] || !series(c, j) || !shunt(c, j - 1) || c.lbal[j] == 0) continue;
            if ((c.typ[j] == circuit::capacitor || c.typ[j] == circuit::inductor) && twin_losses(c, j) >= 2) cols += 1;
        }
    }
    if (c.src == 'I' && !network_a(c) && !network_b(c) && n >= 1 && shunt(c, 1) && c.rg != 0) cols += 1;
    if (cross3(c)) {
        const cross_section x = cross_section_of(c);
        const int k = x.last - x.first;
        // Each division truncates separately and the result can be negative: k = 6 gives 14 / 5 -
        // 7 / 2 = 2 - 3 = -1.
        cols += (2 * k + 2) / 5 - (k + 1) / 2;
    }
    if (dip) {
        cols += c.compensate == 0 ? 1 : (c.param.diplex2 != 0 ? 3 : 2);
        if (carry != nullptr) {
            // The low channel overwrites the carried count and the others can raise it, so it has
            // to be counted first. The columns for lzmode are added after this and are not
            // carried.
            carry->columns = c.param.diplo != 0 ? cols : std::max(cols, carry->columns);
            cols = std::max(cols, carry->columns);
        }
    }
    if (c.lzmode != 0) cols += 4;
    // The cross-section correction can pull a short count below zero; lumped_frame_of divides by
    // cols + 2 and needs a count of at least 0.
    return std::max(cols, 0);
}

// The tests run in order of priority: a balanced ladder decides first, then network A, then a
// second tank, then a plain shunt compound. Reordering them changes the result for ladders that
// meet several.
int lumped_rows(const circuit& c) {
    const int n = element_count(c);
    const cross_section x = cross_section_of(c);
    // A shunt compound with a second tank hangs it in a third row; on a balanced ladder the
    // bottom rail, with the twins of the series elements and their texts, runs a row lower,
    // clear of the tank's texts.
    bool second_tank = false;
    for (int i = 1; i <= n; ++i)
        second_tank = second_tank || (compound(c, i) && shunt(c, i) && c.ltank2[i] != 0 && (!x.on || c.xcoup[i] == 0));
    for (int i = 1; i <= n; ++i)
        if (c.lbal[i] != 0 || c.lbal2[i] != 0) return second_tank ? 4 : 2;
    if (network_a(c) && !cross3(c)) return 2;
    if (second_tank) return 3;
    for (int i = 1; i <= n; ++i) {
        if (!(compound(c, i) && shunt(c, i))) continue;
        // With a cross-coupled section, a shunt compound asks for a second row only if it stands
        // ahead of the section.
        if (!x.on || i < x.first) return 2;
    }
    return 1;
}

// The drop is four units when lumped_rows gives 4 and two units for every other row count,
// including 1 and 3.
int lumped_twin_drop(const circuit& c, int u) { return (lumped_rows(c) == 4 ? 4 : 2) * u; }

// The steps depend on each other: the columns fix the unit, the unit fixes width, origin and font,
// and the rows with the unit fix y0. A non-null carry is written as well as read.
lumped_frame lumped_frame_of(const circuit& c, const lumped_target& t, lumped_diplexer_carry* carry) {
    lumped_frame f;
    const bool dip = is_diplexer_channel(c);
    const bool A = network_a(c), B = network_b(c);
    const int W = std::max(t.width, 0), H = std::max(t.height, 0);
    const int cols = lumped_column_count(c, carry);
    f.columns = cols;
    f.m = 2 * t.button_row_height;
    f.u0 = t.print ? W * 70 / 1024 : 70;
    f.pen = t.print ? std::max(1, W / 1024) : 1;
    const long double* x_group = B ? network_b_group(c, false) : network_a_group(c);
    const bool X = second_pair_frequency(x_group) != 0;
    const bool cbal = c.cbal != 0;

    // The number of units that must fit into the height when both networks are drawn. A diplexer
    // channel on screen with a second pair and cbal needs 10 + 2 = 12, on paper 14.
    auto network_k = [&](bool printer) {
        if (dip) return (X ? (printer ? (cbal ? 14 : 11) : 10) : 8) + (cbal && !(printer && X) ? 2 : 0);
        if (!X) return cbal ? 5 : 4;
        return cbal ? 7 : 5;
    };
    const int w = dip ? std::min((cols + 3) * H / 8, W) : W;
    if (!t.print) {
        if (c.param.zoom != 0) {
            // With zoom the unit shrinks until the ladder fits: W = 1000 and 10 columns give
            // min(166, 83) = 83, rounded to 80.
            f.u = down10(std::min(w / 6, w / (cols + 2)));
            if ((A && B) || c.param.diplex2 != 0) f.u = down10(std::min(f.u, (H - 2 * f.u0) / network_k(false)));
            f.draw_width = W;
        } else {
            f.u = 70;
            // Without zoom the unit stays at 70 and the width may exceed the window, which is what
            // makes the scroll bar appear. The 2 extra columns are the margins.
            f.draw_width = 70 * (cols + 2);
        }
    } else {
        f.u = std::min(w / 6, down10(w / (cols + 2)));
        if (dip) f.u = std::min(f.u, W * 70 / 1024);
        if (A && B) {
            if (X && cbal) f.u = std::min(f.u, H / 10);
            f.u = down10(std::min(f.u, (H - 2 * f.u0) / network_k(true)));
        }
        f.draw_width = W;
    }
    // A narrow window or page would give no unit at all, and later divisions by it would fail.
    f.u = std::max(f.u, 10);
    f.L = cols * f.u;

    if (!t.print) {
        f.bar_visible = !t.copy && W < f.draw_width;
        // A window of 700 with 10 columns has draw_width 840 and a page size of 350000 / 840 =
        // 416.
        f.page_size = std::clamp(W * 500 / std::max(1, f.draw_width), 1, 499);
        // The position belongs to the bar as it was before this drawing, so the offset is scaled
        // by the old page size. The lower limit of 1 keeps the division defined.
        const int old_page = std::clamp(t.scroll_page_size, 1, 499);
        if (dip && c.param.diphi != 0 && carry != nullptr) {
            // A channel with diphi set takes over the origin stored by an earlier channel, so that
            // both ladders line up.
            f.x0 = carry->x0;
        } else {
            const int centre = std::max(f.u, W / 2 - f.L / 2);
            if (f.bar_visible)
                f.scroll_offset = std::clamp(W * std::clamp(t.scroll_position, 0, 500) / old_page, 0,
                                             std::max(0, 2 * f.u + f.L - W));
            // In the example of width 700, position 84 gives 700 * 84 / 416 = 141, limited to 140.
            // The origin moves from 70 to -70 and the ladder ends at 630, one unit from the right
            // edge.
            f.x0 = centre - f.scroll_offset;
            if (carry != nullptr) carry->x0 = f.x0;
        }
        f.fsiz = f.u / 8;
    } else {
        if (dip && c.param.diphi != 0 && carry != nullptr) {
            f.x0 = carry->x0;
        } else {
            f.x0 = W / 2 - f.L / 2;
            if (carry != nullptr) carry->x0 = f.x0;
        }
        const int half = std::max(1, W / 2);
        f.fsiz = (W * 10 / 1024) * std::max(1, down10(W / (cols + 2)) / half);
    }
    if (t.text_size_class == 6) f.fsiz = f.fsiz * 9 / 10;
    // Limits the font by the unit so that labels shrink with the symbols, and keeps it at 1 or
    // more for the smallest units.
    f.fsiz = std::max(1, std::min(t.print ? f.u / 9 : f.u / 7, f.fsiz));

    f.rows = lumped_rows(c);
    {
        const int a = t.print ? H * 55 / 721 : 55;
        f.y0 = H / 2 + a - f.u * f.rows / 2;
        if (A && B) {
            if (c.param.zoom != 0 || t.print) f.y0 = std::min(f.y0, H - ((X ? 1 : 0) + 9) * f.u / 2);
            const int b = W * 3 / 4 < f.u * (cols - 3) + f.x0 + t.scroll_position ? f.u * 4 / 5 : f.u * 8 / 5;
            const int e = X ? 6 * f.u / 5 : 0;
            // The lower limit for y0 is applied after the upper one and wins when the height is
            // too small for both, so the space above the ladder is kept.
            f.y0 = std::max(f.y0, b + e + 3 * f.u0 / 2);
        }
        if (cross3(c)) f.y0 -= f.u / 2;
        // A ladder that reaches under a parameter box over the drawing (or can be scrolled
        // under it) starts below the box, its value labels half a unit above the top rail
        // included.
        const bool under_box = t.box_bottom > 0 && !t.print && !t.copy && !dip &&
                               (f.bar_visible || f.x0 + f.scroll_offset + f.L + 2 * f.u > t.box_left);
        if (under_box) f.y0 = std::max(f.y0, t.box_bottom + f.u / 2 + 4);
    }
    // A copy has no tool margin. The shift follows all limits on y0, which are reckoned in window
    // coordinates.
    if (t.copy) f.y0 -= f.m;

    f.clip_height = H - f.m;
    if (dip) {
        const int t1 = (c.param.diplex != 0 && c.param.diptype > 0 && (A || B)) ? 0 : 1;
        const int t2 = f.rows == 2 ? 0 : 1;
        // Guarantees a channel a minimum height of 3u/2 up to 3u, depending on its networks and
        // rows, even if the window is lower.
        f.clip_height = std::max(H - f.m, (6 - t1 - 2 * t2) * f.u / 2);
    }
    // Repeats the left margin x0 on the right, so that a ladder wider than the window is not cut
    // off.
    f.clip_width = std::max(W, 2 * f.x0 + f.L);
    return f;
}

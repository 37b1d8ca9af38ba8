// The distributed leg writer's aligned stubs (the advanced topology): every stub of the leg
// starts at the same distance Wmx/2 from the main line's centre, reached through a junction line
// whose length is half the difference between Wmx and the main-line width at the junction; each
// stub is tied to a bus of its own, and its element's length is its total length S<n> less the
// common length Slen and less its junction line. The leg ends with the two derived equations:
// Wmx, the widest main-line width, and Slen, the longest common length every stub can share.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/element_frame.h"
#include "host/element_steps.h"
#include "host/leg_writer_stages.h"
#include "host/stub_chain.h"

namespace calvera::host::detail {
namespace {

double d(long double v) { return static_cast<double>(v); }

// The element kind of a junction line on each medium; none (70) outside media 0 to 6.
int junction_line_kind(int medium) { return medium < 0 || medium > 6 ? 70 : line_kind_of(medium); }

// max(a, max(b, ...)) over the texts, or the one text.
std::string nested(const char* function, const std::vector<std::string>& terms) {
    if (terms.empty()) return {};
    std::string text = terms.back();
    for (auto it = terms.rbegin() + 1; it != terms.rend(); ++it) text = std::string(function) + "(" + *it + "," + text + ")";
    return text;
}

}  // namespace

aligned_bus aligned_bus_of(int n1, int j) {
    aligned_bus b;
    b.drop = 200 * std::abs((n1 + 1) / 2 - j);
    if (n1 % 2 == 0 && n1 / 2 < j) b.drop -= 200;
    b.x = 400 * j - 200 + (j == 2 && n1 == 2 ? 100 : 0);
    return b;
}

bool stub_geometry_writer::aligned_path() const {
    const distributed_split_state& split = host_export.orvex_split_stubs;
    return slen_mode && (!flipped || split.split_pairs || split.pair_ends_differ);
}

void stub_geometry_writer::note_width(const std::string& name) {
    if (std::find(width_names.begin(), width_names.end(), name) == width_names.end()) width_names.push_back(name);
}

aligned_numbers stub_geometry_writer::aligned_right_number() {
    const distributed_split_state& split = host_export.orvex_split_stubs;
    const int pos = position, ns = std::min(leg.Ns, transline::positions - 2), n = variable_number;
    const bool merging = host_export.orvex_equal_stub_ok;
    // Two row-1 stubs with no line between them that the equations count once.
    const auto mergeable_pair = [&](int left, int right) {
        if (!merging || left < 1 || right > ns) return false;
        const tstub& a = stub_at(1, left);
        const tstub& b = stub_at(1, right);
        return leg.seg[left].So == 0 && a.stubval && b.stubval && !stub_at(2, left).stubval &&
               !stub_at(2, right).stubval && a.stublshort == b.stublshort;
    };
    aligned_numbers r;
    r.mergeable = pos > 1 && mergeable_pair(pos - 1, pos);
    const bool next_mergeable = pos < ns && mergeable_pair(pos, pos + 1);
    int& p = previous_variable;
    int m = n, t = running_count;
    if (!position_indexed) {
        const bool long_section = section.So != 0;
        if (merging) {
            if (r.mergeable && n >= p) {
                if (!leg.lsym || pos <= (leg.Ns + 2) / 2) --p;
                else ++p;
            } else if (r.mergeable && leg.lsym) {
                ++p;
            }
            if (!r.mergeable && (section.seglseg || section.seglspace || (prm().Tstub && leg.alttrn)) && long_section)
                ++t;
            if (r.mergeable || next_mergeable) ++t;
        } else if ((section.seglseg || section.seglspace || section.segtximp != 0) && long_section) {
            ++t;
        }
        if (leg.lsym) {
            const int h = (variable_count + 1) / 2;
            m = t <= h ? t : variable_count - t + (pair_first ? 2 : 1);
        } else {
            m = t;
            if (stub_at(2, column).stubval && single_channel) {
                ++m;
                if (merging && (r.mergeable || next_mergeable)) ++m;
            }
        }
    }
    r.right = m;
    r.left = std::max(1, p);
    // The ends of the leg: a zero-length first or last section meets the feed line.
    const bool first = pos == 1 || (pos == 2 && split.split_pairs && (stub_first || split.stubs_before_split == 0));
    r.input_end = first && leg.seg[0].So == 0;
    r.output_end = (pos == leg.Ns || (pos == leg.Ns - 1 && stub_at(1, leg.Ns).stubisplit < 0)) &&
                   leg.seg[std::clamp(leg.Ns, 0, transline::positions - 1)].So == 0;
    r.same = p == m;
    return r;
}

std::string stub_geometry_writer::junction_width_text(const aligned_numbers& r) {
    const auto w = [](int k) { return c_format("W%d", std::abs(k)); };
    const std::string in = c_format("%.4g", feed_width_in), out = c_format("%.4g", feed_width_out);
    if (stub_first) {
        note_width("W0");
        if (r.input_end) {
            note_width(in);
            return "max(" + in + ",W0)";
        }
        if (r.output_end) {
            note_width(out);
            return "max(W0," + out + ")";
        }
        return "W0";
    }
    if (r.input_end) {
        note_width(in);
        return "max(" + in + "," + w(r.right) + ")";
    }
    if (r.output_end) {
        note_width(out);
        return "max(" + w(r.left) + "," + out + ")";
    }
    if (r.same) return w(r.left);
    return "max(" + w(r.left) + "," + w(r.right) + ")";
}

void stub_geometry_writer::aligned_stub(int yj) {
    const distributed_split_state& split = host_export.orvex_split_stubs;
    stub_copy& a = copies[0];
    const int pos = position, n = variable_number, xj = x;
    const aligned_numbers r = aligned_right_number();
    // The junction line: half the difference between Wmx and the width it meets.
    const std::string junction = "(Wmx-" + junction_width_text(r) + ")/2";
    host_export.orvex_length_expression = junction;
    if (r.mergeable) ++previous_variable;
    const int code = !flipped ? orient : orient == 0 ? 2 : 3;
    element_request line = element_request::of(junction_line_kind(leg.tsub.tsubtype), xj, yj, code,
                                               {{1, prm().cutfr}, {2, 1.0}, {3, d(a.s.stubWid)}}, leg.param, n);
    line.mode = -1;
    add_orvex_element(*elements_, *wires_, line);
    // A shorted stripline stub on the alternate side keeps clear of its neighbour.
    int offset = 0;
    if (medium == 1 && leg.tsub.tsubtype != 0 && a.s.stublshort && !a.s.stublseg && alternate_side) {
        offset = 200;
        wire(xj, -2000 - yj, xj, -1800 - yj);
    }

    // The bus of the junction: its drop, its x.
    const aligned_bus bus = aligned_bus_of(split.section_count, bus_index);
    const int dy = bus.drop, b = bus.x;
    const int lead = split.stubs_before_split;
    const int e4 = split.split_stub_count == 2 && lead + 1 < pos && lead != 0 ? 100 : 0;
    const bool opens_bus = pos == 1 || (pos > 1 && leg.seg[pos - 1].So != 0);
    if (opens_bus) {
        const bool split_range = split.split_pairs && lead < pos && pos <= 2 * split.split_stub_count + lead;
        const bool differing_pair = paired && junction_written && split.pair_ends_differ;
        const auto group = [&](int x0, int y0, int y1, int bx, int y2) {
            wire(x0, y0, x0, y1);
            wire(x0, y1, bx, y1);
            wire(bx, y1, bx, y2);
        };
        group(xj, yj + 1000, yj + 1000 + dy, b, -1000);
        if (split_range) group(xj, yj - 2000, yj - 2000 - dy, b + e4, 0);
        if (differing_pair) group(xj, yj - 2000, yj - 2000 - dy, b, 0);
        group(xj, -2000 - yj, -2000 - yj - dy, b, 0);
        if (split_range) group(xj, yj, yj + dy, b + e4, -1000);
        if (differing_pair) group(xj, 3000 - yj - offset, 3000 - yj + dy, b, 0);
    }
    // The stub's length: its total length less the common length and its junction line.
    if (opens_bus || split.split_pairs) {
        host_export.orvex_length_expression = c_format("S%d", n) + "-Slen-(" + junction + ")";
        const std::string term = c_format("S%d", std::abs(n)) + "-(" + junction + ")";
        if (std::find(length_terms.begin(), length_terms.end(), term) == length_terms.end())
            length_terms.push_back(term);
    }
    const int ys = !flipped ? -2000 - yj + offset : 2000 - yj - offset;
    const int number = pair_first ? 1 : n;
    last_result = add_orvex_stub_mode(last_result, *elements_, *wires_, leg, a.s, xj, ys,
                                      static_cast<std::uint8_t>(code), 1, 0, prm(), -1, number);
    if (a.row > 0 && a.row < transline::stub_rows && a.position >= 0 && a.position < transline::positions)
        leg.stub[a.row][a.position].host_element_number = number;
}

void stub_geometry_writer::aligned_equations() {
    if (!slen_mode || length_terms.empty()) return;
    const ref<equations> eqs = sch.equations();
    if (!eqs) return;
    // Derived values, below the last geometry row: neither tuned nor bounded.
    const int y = equation_row(variable_count + 1);
    const int co = column_offset;
    if (!width_names.empty()) eqs->add("Wmx=" + nested("max", width_names), 1400 - co, y);
    eqs->add("Slen=" + nested("min", length_terms), 2400 - co, y);
    top_y = std::min(top_y, y);
}

}  // namespace calvera::host::detail

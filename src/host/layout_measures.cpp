#include "host/layout_measures.h"

#include <algorithm>

namespace calvera::host {
namespace {

constexpr std::uint8_t capacitor = circuit::capacitor;
constexpr std::uint8_t inductor = circuit::inductor;
constexpr std::uint8_t resonator = circuit::compound;
constexpr std::uint8_t merged = circuit::merged;
constexpr std::uint8_t series = circuit::series;
constexpr std::uint8_t shunt = circuit::shunt;

// The loss and parasitic values of one capacitor or inductor part.
struct part_losses {
    long double q = 0, rs = 0, rp = 0, par = 0;
};

struct pin_pair {
    int offset;
    int span;
};

// Offset and span by which of q, rs, rp are present (row q + 2 rs + 4 rp) and whether par is.
constexpr pin_pair capacitor_pins[8][2] = {
    {{0, 1000}, {0, 1300}},       {{0, 1000}, {0, 1300}},       {{0, 1000}, {0, 1800}},
    {{0, 2000}, {0, 2300}},       {{0, 1000}, {0, 2000}},       {{1000, 1000}, {1000, 2000}},
    {{1000, 1000}, {1000, 2000}}, {{1000, 2000}, {1000, 3000}},
};
constexpr pin_pair inductor_pins[8][2] = {
    {{0, 1000}, {0, 1000}},       {{0, 1000}, {0, 1000}},       {{0, 1500}, {1000, 1500}},
    {{0, 2000}, {1000, 2000}},    {{0, 1000}, {0, 1000}},       {{1000, 1000}, {1000, 1000}},
    {{0, 2000}, {1000, 2000}},    {{1000, 2000}, {2000, 2000}},
};

pin_pair pins(std::uint8_t kind, std::uint8_t code, const part_losses& v) {
    int offset = 0, span = 1000;
    element_pin_offsets(kind, code, v.q, v.rs, v.rp, v.par, offset, span);
    return {offset, span};
}

int span_of(std::uint8_t kind, const part_losses& v) { return pins(kind, 0, v).span; }

part_losses plain_part(const circuit& c, int i) { return {c.sizq[i], c.sizrs[i], c.sizrp[i], c.sizXr[i]}; }
part_losses resonator_inductor(const circuit& c, int i) { return {c.tlq[i], c.tlrs[i], c.tlrp[i], c.tlXr[i]}; }
part_losses resonator_capacitor(const circuit& c, int i) { return {c.tcq[i], c.tcrs[i], c.tcrp[i], c.tcXr[i]}; }

// A resonator with both its inductor and its capacitor part (rule 2 of the shunt widths; also
// the whole rule for the two junction resonators).
int full_resonator_width(const part_losses& l, const part_losses& cap, long double r) {
    if (cap.rp != 0 || l.rp != 0 || cap.par != 0 || l.par != 0)
        return span_of(inductor, l) + span_of(capacitor, cap) + (r != 0 ? 1000 : 0);
    const bool has_q = cap.q != 0 || l.q != 0;
    const bool has_series_loss = cap.rs != 0 || l.rs != 0 || r != 0;
    if (has_q && has_series_loss) return 2300;
    if (has_series_loss) return 1800;
    return 1300;
}

// The span of a resonator's one present part: the capacitor when tc is set, else the inductor.
int present_part_span(const circuit& c, int i) {
    return c.tc[i] != 0 ? span_of(capacitor, resonator_capacitor(c, i)) : span_of(inductor, resonator_inductor(c, i));
}

// The height of a shunt tank's two parts (the compound's one part and the next position's):
// one symbol where one resonator carries both, else the taller of the two parts side by side.
int shunt_tank_length(const circuit& c, int i) {
    const bool own_cap = c.tc[i] != 0;
    const part_losses own = own_cap ? resonator_capacitor(c, i) : resonator_inductor(c, i);
    const part_losses other = plain_part(c, i + 1);
    const part_losses& cap = own_cap ? own : other;
    const part_losses& ind = own_cap ? other : own;
    if (cap.rs == 0 && ind.rs == 0 && cap.par == 0 && ind.par == 0 && ((cap.q == 0 && ind.q == 0) || (cap.rp == 0 && ind.rp == 0)))
        return 1000;
    return std::max(pins(own_cap ? capacitor : inductor, 0, own).span, pins(own_cap ? inductor : capacitor, 0, other).span);
}

// Positions 1 .. the element count, within the tables.
int last_position(const circuit& c) { return std::clamp(c.nele, 0, circuit::max_elements); }
int last_section(const transline& t) { return std::clamp(t.Ns, 0, transline::positions - 1); }

// The non-zero state of the equaliser's second section: the second-resonator presence value of
// the value group in force (the shunt group, the series group, or the constant-resistance
// group's shunt arm when both are on).
bool equaliser_second_section(const ampcomp& a) {
    const int second = ampcomp::second_resonator_present;
    if (a.lacomp && a.lacomps) return a.creqshunt[second] != 0.0L;
    if (a.lacomps) return a.serieseq[second] != 0.0L;
    return a.shunteq[second] != 0.0L;
}

// The equaliser takes its values from its alternate group: the series (or constant-resistance)
// equaliser is on.
bool equaliser_alternate_group(const ampcomp& a) { return a.lacomps != 0; }

bool series_loss(const tstub& s) { return s.stublump && s.stubRser != 0; }
bool parallel_loss(const tstub& s) { return s.stublump && s.stubRpar != 0; }

}  // namespace

void element_pin_offsets(std::uint8_t kind, std::uint8_t code, long double q, long double rs, long double rp,
                         long double par, int& offset, int& span) {
    offset = 0;
    span = 1000;
    if (kind != capacitor && kind != inductor) return;
    const int row = (q != 0 ? 1 : 0) + (rs != 0 ? 2 : 0) + (rp != 0 ? 4 : 0);
    const pin_pair pair = (kind == capacitor ? capacitor_pins : inductor_pins)[row][par != 0 ? 1 : 0];
    offset = pair.offset;
    span = pair.span;
    if (offset != 0 && (code == 1 || code == 3)) offset = offset * 700 / 1000;
}

int lumped_element_width(const circuit& c, int i) {
    if (i == -1) return full_resonator_width({c.Loq, c.Lors, c.Lorp, c.LoXr}, {c.Coq, c.Cors, c.Corp, c.CoXr}, c.Ro);
    if (i == -2) return full_resonator_width({c.L2q, c.L2rs, c.L2rp, c.L2Xr}, {c.C2q, c.C2rs, c.C2rp, c.C2Xr}, c.R2);
    // i + 1 and i - 1 are read below: keep both inside the tables.
    if (i < 1 || i > circuit::positions - 2) return 1000;
    if (c.ori[i] != 0) return 1000;
    const std::uint8_t kind = c.typ[i];
    const bool last = i >= c.nele;
    if (kind == resonator) {
        // A second tank hangs under the branch as one more symbol.
        if (c.tl[i] != 0 && c.tc[i] != 0)
            return full_resonator_width(resonator_inductor(c, i), resonator_capacitor(c, i), c.tr[i]) +
                   (c.ltank2[i] != 0 ? 1000 : 0);
        const int second = c.ltank2[i] != 0 ? 1000 : 0;
        if (c.ires[i] == 0) return 1000 + present_part_span(c, i) + second;
        if (c.ires[i] > 1) return 1000 + std::max(present_part_span(c, i), span_of(capacitor, plain_part(c, i + 1)));
        // A shunt tank with a second tank: the tank, its resistor and the second tank below.
        if (second != 0) return shunt_tank_length(c, i) + 1000 + second;
        return 1000;
    }
    const bool paired_with_resonator = i > 1 && c.typ[i - 1] == resonator && c.ires[i] < 0;
    if (kind == capacitor && !paired_with_resonator) return span_of(capacitor, plain_part(c, i));
    if (kind == inductor && (last || c.typ[i + 1] != merged) &&
        (i == 1 || (c.typ[i - 1] != merged && !paired_with_resonator)))
        return span_of(inductor, plain_part(c, i));
    return 1000;
}

bool lumped_has_shunt_pairs(const circuit& c) {
    if (c.cbal) return true;
    for (int i = 1; i <= last_position(c); ++i)
        if ((c.lbal[i] && c.ori[i] == series) || c.lbal2[i]) return true;
    return false;
}

int lumped_schematic_height(const circuit& c) {
    const bool two_rails = lumped_has_shunt_pairs(c);
    const int n = last_position(c);
    int h = two_rails ? 2000 : 1000;
    for (int i = 1; i <= n; ++i) {
        if (c.ori[i] != shunt) continue;
        if (c.typ[i] != resonator && c.typ[i] != capacitor && !c.lbal[i]) continue;
        int w = lumped_element_width(c, i);
        if (c.icoup[i] != 0) {
            w += 500;
            if (c.typ[i] == capacitor && pins(capacitor, 1, plain_part(c, i)).span > 1000) w += 500;
        }
        h = std::max(h, w);
    }
    if (two_rails) {
        for (int i = 1; i <= n; ++i) {
            if (c.ori[i] != series || c.typ[i] != resonator || !(c.lbal[i] || c.lbal2[i])) continue;
            const part_losses twin{c.btlq[i], c.btlrs[i], c.btlrp[i], c.btlXr[i]};
            if (pins(inductor, 1, resonator_inductor(c, i)).offset != 0 && pins(inductor, 1, twin).offset != 0)
                h = std::max(h, 3000);
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (c.ori[i] == shunt && c.typ[i] == resonator && c.icoup[i] != 0 && h <= 2000) {
            h += 400;
            break;
        }
    }
    if ((two_rails || c.ampcomp.lacomp) && equaliser_second_section(c.ampcomp)) h = std::max(h, 3000);
    bool q_and_parallel = false, twin_series_losses = false, twin_capacitor_losses = false;
    for (int i = 1; i <= n; ++i) {
        if (c.ori[i] != series || c.typ[i] != resonator || !c.lbal[i]) continue;
        q_and_parallel = q_and_parallel || (c.tlq[i] != 0 && c.tlrp[i] != 0);
        twin_series_losses = twin_series_losses || (c.btlrs[i] != 0 && c.btcrs[i] != 0);
        twin_capacitor_losses = twin_capacitor_losses || (c.btcrp[i] != 0 && (c.btcrs[i] != 0 || c.btcq[i] != 0));
    }
    const int kinds = int(q_and_parallel) + int(twin_series_losses) + int(twin_capacitor_losses);
    return std::max(h, 1000 + 1000 * kinds);
}

int lumped_schematic_scale(const circuit& c) {
    const bool balanced = c.cbal != 0;
    double across = balanced ? 2 : 1;  // shunt parts, in thousands
    double series_rows = 0;            // series resonators' rows
    for (int i = 1; i <= last_position(c); ++i) {
        if (c.typ[i] == resonator && c.ori[i] == shunt) {
            double w = lumped_element_width(c, i) / 1000;
            if (i > 1 && c.lpas[i - 1]) {
                w += 0.5;
                if (c.lbal[i - 1]) w += 0.5;
            }
            across = std::max(across, w);
        } else if (c.typ[i] == resonator && c.ori[i] == series) {
            // A resonator with both parts takes a third row when its capacitor part has a
            // parallel resistance or it has its resistor.
            const bool third_row = c.tl[i] != 0 && c.tc[i] != 0 && (c.tcrp[i] != 0 || c.tr[i] != 0);
            double rows = third_row ? 3 : 2;
            if (c.lbal[i]) rows += 1;
            // A second tank stands in a row of its own above it.
            if (c.ltank2[i]) rows += 1;
            series_rows = std::max(series_rows, rows);
        }
        if (c.lbal[i]) across = std::max(across, 2.0);
    }
    const bool second = equaliser_second_section(c.ampcomp);
    if (c.ampcomp.lacomp) across = std::max(across, second ? 3.0 : 2.0);
    if (equaliser_alternate_group(c.ampcomp)) {
        across += balanced ? 5 : 2;
        if (second) across += balanced ? 2 : 1;
    }
    return static_cast<int>((across + series_rows) * 1000);
}

int distributed_leg_height(const transline& t) {
    int largest = 1800;
    for (int i = 1; i <= last_section(t); ++i) {
        auto S = [&](int row) -> const tstub& { return t.stub[row][i]; };
        auto P = [&](int row) -> const tstub& { return t.stub[row][i - 1]; };
        int h = 1800, e = 0;
        if (S(1).stubori == 0 && !t.lallp[i]) {
            if (series_loss(S(1))) h += 1000;
            if (S(2).stubval) e = series_loss(S(2)) ? 2000 : 1000;
        } else if (t.lallp[i] && S(3).stubval) {
            e = 1000;
            if (series_loss(S(2)) || series_loss(S(4)) || series_loss(S(6)) || series_loss(S(8))) h += 1000;
            if ((series_loss(S(4)) && series_loss(S(6))) || (series_loss(S(2)) && series_loss(S(8)))) e += 1000;
        } else if (t.lallp[i]) {
            if (series_loss(S(2)) || series_loss(S(6))) h += 1000;
        } else if (i > 1 && S(5).stubori == 1 && S(5).stubRpar != 0 && P(1).stubori == 0 && P(1).stubRpar != 0 &&
                   P(1).stubRser == 0 && t.lbal[i] && !S(6).stubval && !P(2).stubval) {
            h += 1000;
        }
        largest = std::max(largest, h + e);
    }
    return largest;
}

int assign_stub_rows(const transline& t) {
    const int n = last_section(t);
    if (n < 1) return 1500;
    const int base = distributed_leg_height(t) + 300;
    int largest = base;
    for (int i = 1; i <= n; ++i) {
        auto S = [&](int row) -> const tstub& { return t.stub[row][i]; };
        int y = base;
        if (S(1).stubori == 1) {
            if (parallel_loss(S(1))) y += 1000;
            for (int row : {2, 5, 6}) {
                if (!S(row).stubval) continue;
                y += parallel_loss(S(row)) ? 2000 : 1000;
            }
        } else if (S(1).stubori == 0) {
            if (series_loss(S(1))) y += 1000;
            if (S(2).stubval) y += series_loss(S(2)) ? 2000 : 1000;
        }
        largest = std::max(largest, y);
    }
    return largest;
}

}  // namespace calvera::host

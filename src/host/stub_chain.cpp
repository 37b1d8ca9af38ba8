// Stub-chain placement: line segments and stubs of a distributed filter as host elements.
#include "host/stub_chain.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/layout_measures.h"
#include "host/wiring.h"
#include "numeric/guarded.h"

namespace calvera::host {
namespace {

using value_list = std::vector<std::pair<int, long double>>;

// Element kinds as the element request takes them. The request stores a kind in a signed byte, so
// a new one must stay at or below 127.
constexpr int capacitor_kind = 2;
constexpr int inductor_kind = 3;
constexpr int compound_kind = 5;
constexpr int ground_kind = 8;
constexpr int rlgc_line_kind = 17;
constexpr int via_kind = 32;
constexpr int no_element_kind = 70;
// 8.6859 is the number of decibels in a neper (20 / ln 10). The half belongs to the low-loss line
// formula, attenuation = (R / Z + G * Z) / 2 nepers per unit length.
constexpr double db_per_neper_half = 0.5 * 8.685889638065037;

// The element and wire collections, the pass-through word and the design block every piece of
// one placement shares.
class placer {
public:
    // Holds references only, so a placer must not outlive the collections and the design block it
    // was built from; the entry functions below make one on the stack for each call.
    placer(std::int32_t pass, elements& into, wires& wires, const param& design)
        : pass_(pass), into_(into), wires_(wires), design_(design) {}

    // One element; mode and adjacent numbers as the entry form named by the caller fills them.
    int add(int kind, std::int32_t x, std::int32_t y, int code, const value_list& values, std::int32_t number,
            std::int32_t mode = 0, std::int32_t adjacent1 = -100, std::int32_t adjacent2 = -100) const {
        element_request r;
        r.pass_through = pass_;
        r.kind = static_cast<std::int8_t>(kind);
        r.x = x;
        r.y = y;
        r.code = static_cast<std::int8_t>(code);
        r.design = &design_;
        r.mode = mode;
        r.adjacent1 = adjacent1;
        r.adjacent2 = adjacent2;
        r.number = number;
        // Each pair names a value slot of the request and what goes in it. Slots not listed keep
        // the request's own default, and when a slot is listed twice the later pair wins.
        for (const auto& [i, v] : values) r.value(i) = static_cast<double>(v);
        // The outcome is reduced to 1 for an element that was added and 0 for none.
        return add_orvex_element(into_, wires_, r) ? 1 : 0;
    }
    void wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
        add_orvex_wire(x1, y1, x2, y2, wires_);
    }

private:
    std::int32_t pass_;
    elements& into_;
    wires& wires_;
    const param& design_;
};

// The bend kind of a segment's medium; 70 (no element) for media 0, 6 and unknown kinds.
int bend_kind_of(int medium) {
    // Media 3 and 5 share one bend, as they share one line kind in line_kind_of.
    switch (medium) {
    case 1: return 28;
    case 2: return 29;
    case 3:
    case 5: return 47;
    case 4: return 48;
    default: return no_element_kind;
    }
}

int open_end_kind_of(int physical) { return physical == 4 ? 45 : 46; }

// Length of the symbol group of a capacitor or inductor with these losses and parasitic.
int part_length(int kind, int code, long double q, long double rs, long double rp, long double par) {
    int extent = 0, length = 1000;
    // The pin distance depends on which losses and parasitics are present, so it is asked for
    // rather than assumed. Callers use it to put the next part, a ground or a wire exactly on the
    // far pin.
    element_pin_offsets(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(code), q, rs, rp, par, extent,
                        length);
    return length;
}

int part_extent(int kind, int code, long double q, long double rs, long double rp, long double par) {
    int extent = 0, length = 1000;
    element_pin_offsets(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(code), q, rs, rp, par, extent,
                        length);
    return extent;
}

// Odd-mode loss in decibels per unit length, from resistance and conductance. With Ro = 1, Zo = 50
// and Go = 0 it is 0.02 * 4.343 = 0.087. Zo must not be zero, or the quotient is not finite.
long double odd_loss(const tseg& s) { return (s.Ro / s.Zo + s.Go * s.Zo) * db_per_neper_half; }
long double even_loss(const tseg& s) { return (s.Re / s.Ze + s.Ge * s.Ze) * db_per_neper_half; }

// The coupled pair given by its electrical values (arrangements 1 to 3 and 10).
int add_electrical_pair(const placer& p, int kind, const transline& line, const tseg& s, std::int32_t x,
                        std::int32_t y, int code, double extra, std::int32_t number) {
    // The impedances and losses go in directly and no width or gap is given, so this form serves
    // segments whose segtximp is 0. `extra` travels unchanged into slot 11.
    return p.add(kind, x, y, code,
                 {{1, line.param.cutfr}, {2, s.So}, {3, s.Zo}, {4, s.Ze}, {5, line.tsub.tsuber}, {6, odd_loss(s)},
                  {7, even_loss(s)}, {10, 1.0L}, {11, extra}},
                 number);
}

// The five via values: frequency, height, metal thickness, 0.7 times the width, resistivity.
struct via_values {
    long double height, width;
};
// The extra pairs are appended after the five common ones, so they can fill further slots such as
// 6 and 7, and would override a common value if they named the same slot.
int add_via(const placer& p, const transline& line, std::int32_t x, std::int32_t y, int code, via_values v,
            std::int32_t number, const value_list& more = {}) {
    value_list values = {{1, line.param.cutfr}, {2, v.height}, {3, line.tsub.tsubt}, {4, 0.7L * v.width},
                         {5, line.tsub.tsubrho}};
    values.insert(values.end(), more.begin(), more.end());
    return p.add(via_kind, x, y, code, values, number);
}

// An end piece: a line element that closes a coupled line, with its length code.
int add_end_piece(const placer& p, int kind, const transline& line, std::int32_t x, std::int32_t y, int code,
                  long double length_code, std::int32_t number) {
    // Callers pass a length code of 0.5 for medium 1 and 5000 for the other media. The code goes
    // into slot 8, while slot 2, the slot a full line uses for its length So, stays 0.
    return p.add(kind, x, y, code, {{1, line.param.cutfr}, {2, 0.0L}, {3, -1.0L}, {7, -1.0L}, {8, length_code}},
                 number);
}

int add_segment_capacitor(const placer& p, const tseg& s, std::int32_t x, std::int32_t y, int code,
                          std::int32_t number) {
    return p.add(capacitor_kind, x, y, code,
                 {{1, s.segwo}, {2, s.capval}, {3, s.capq}, {7, s.caprs}, {8, s.caprp}, {11, 1.0L}, {14, s.capXr}},
                 number);
}

int add_segment_inductor(const placer& p, const tseg& s, std::int32_t x, std::int32_t y, std::int32_t number) {
    return p.add(inductor_kind, x, y, 1,
                 {{1, s.segwo}, {2, s.indval}, {3, s.indq}, {7, s.indrs}, {8, s.indrp}, {11, 1.0L}, {14, s.indXr}},
                 number);
}

// A segment realised as lumped parts.
int place_lumped_segment(const placer& p, const tseg& s, std::int32_t x, std::int32_t y, std::int32_t number) {
    // The parts carry the segment's number only when it has a physical medium; a purely electrical
    // segment gives them 0.
    const std::int32_t e = s.segtximp != 0 ? number : 0;
    const bool ind = s.lind != 0, cap = s.lcap != 0, parallel = s.lumppar != 0;
    if (ind && !cap) return add_segment_inductor(p, s, x, y, e);
    if (cap && !ind) {
        if (!parallel) return add_segment_capacitor(p, s, x, y, 1, e);
        add_segment_capacitor(p, s, x, y, 0, e);
        // The ground must touch the capacitor's lower pin, whose distance grows with the losses
        // drawn, so it is measured with the same values the capacitor was given.
        const int length = part_length(capacitor_kind, 0, s.capq, s.caprs, s.caprp, s.capXr);
        return p.add(ground_kind, x, y + length, 1, {}, number);
    }
    // Reached only when both flags are set or both are clear. With neither there is nothing to
    // place, and the call still reports 1.
    if (!cap) return 1;
    if (parallel) {
        const int result = p.add(compound_kind, x, y, 1,
                                 {{1, s.segwo},
                                  {2, s.capval},
                                  {3, s.capq},
                                  {4, s.indval},
                                  {5, s.indq},
                                  {6, par_combine(s.caprp, s.indrp)},
                                  {9, s.caprs},
                                  {10, s.caprp},
                                  {11, s.indrs},
                                  {12, s.indrp},
                                  {14, s.capXr},
                                  {15, s.indXr}},
                                 e);
        // Bridges the gap between the end of the compound symbol and the point where the chain
        // goes on, which depends on the resistors drawn in each branch. With caprs = 0.1, capq =
        // 200 and indrs = 0 the wire runs from x + 1000 to x + 2000; with caprs = 0 and indrs = 0
        // it stops at x + 1500.
        if (s.caprs == 0 || s.capq == 0) {
            if (s.indrs == 0) p.wire(x + 1000, y, x + 1500, y);
        } else if (s.indrs == 0) {
            p.wire(x + 1000, y, x + 2000, y);
        } else if (s.indrp == 0 && s.indq == 0) {
            p.wire(x + 1500, y, x + 2000, y);
        }
        return result;
    }
    // The series compound has slots for the two Q values and one summed series resistance, but
    // none for parallel losses or parasitics. As soon as one of those is present the capacitor and
    // inductor are placed as separate elements, the inductor starting at the capacitor's far pin.
    if (s.indrp != 0 || s.caprp != 0 || s.indXr != 0 || s.capXr != 0) {
        add_segment_capacitor(p, s, x, y, 1, e);
        const int length = part_length(capacitor_kind, 1, s.capq, s.caprs, s.caprp, s.capXr);
        return add_segment_inductor(p, s, x + length, y, e);
    }
    p.add(compound_kind, x, y, 3,
          {{1, s.segwo}, {2, s.capval}, {3, s.capq}, {4, s.indval}, {5, s.indq}, {6, s.indrs + s.caprs}}, e);
    return 1;
}

// Arrangement 1: a coupled pair whose grounded end alternates sides from one segment to the next.
int place_alternating_pair(const placer& p, const transline& line, const tseg& s, std::int32_t x, std::int32_t y,
                           int code, double extra, std::int32_t number) {
    const tsub& sub = line.tsub;
    const int L = line_kind_of(sub.tsubtype), B = bend_kind_of(sub.tsubtype);
    // The toggle is shared export state that is read here and flipped at the end, so the segments
    // of a chain must be placed in order, one call each. An additional or skipped call would swap
    // the sides of every alternating segment after it.
    const bool toggle = host_export.segment_side_toggle, reversed = s.seglrev != 0;
    const long double cutfr = line.param.cutfr;

    std::int32_t Y = toggle ? y - 500 : y;
    if (s.segtximp != 0)
        p.add(L, x, Y, code, {{1, cutfr}, {2, s.So}, {3, s.segWid}, {4, s.segGap}}, number);
    else
        add_electrical_pair(p, L, line, s, x, Y, code, extra, number);
    // Moves Y so that Y + 500 is the row of the grounded conductor in both cases. With y = 0 the
    // row is 500 when the toggle is clear; when it is set the pair sits at -500, Y becomes -1000
    // and the row is -500.
    if (toggle) Y -= 500;

    std::int32_t G = reversed ? x : x + 1000, R = Y + 500;
    const int piece_code = toggle ? 2 : 0;
    if (line.param.Tostub != 0) {
        // The bend is anchored at a different corner in each orientation, so two of the four cases
        // move the point before placing it and the other two afterwards. All four end 500 units
        // beyond the segment's end, at row Y when toggled and Y + 1000 when not, which is where
        // the line piece must start.
        if (toggle && !reversed) {
            R = Y;
            G += 500;
        } else if (!toggle && reversed) {
            R = Y + 1000;
            G -= 500;
        }
        const int bend_code = reversed ? (toggle ? 3 : 2) : (toggle ? 0 : 1);
        p.add(B, G, R, bend_code,
              {{1, cutfr}, {2, -1.0L}, {3, s.segWid}, {4, sub.tsubh}, {9, static_cast<long double>(std::abs(number))}},
              number);
        if (toggle && reversed) {
            R -= 500;
            G -= 500;
        } else if (!toggle && !reversed) {
            R += 500;
            G += 500;
        }
        p.add(L, G, R, piece_code, {{1, cutfr}, {2, 1.0L}, {3, -1.0L}, {7, -1.0L}, {8, -1.0L}}, number);
        // Media above 2 take a second piece 1000 units further on. The sign follows the piece's
        // direction: code 2 runs towards smaller y and code 0 towards larger y.
        if (sub.tsubtype > 2)
            p.add(L, G, toggle ? R - 1000 : R + 1000, piece_code, {{1, cutfr}, {7, -1.0L}, {8, -1.0L}}, number);
    } else if (line.orvex_discretes.physical_layout != 0) {
        const int side_code = reversed ? 3 : 1;
        p.add(L, s.segtximp == 1 ? G - 300 : G, Y + 500, side_code,
              {{1, cutfr}, {2, s.segWid / 2.0L}, {3, s.segWid}, {7, -1.0L}}, number);
        if (sub.tsubtype > 2) p.add(L, reversed ? G - 1000 : G + 1000, R, side_code, {{1, cutfr}, {7, -1.0L}}, number);
        long double height = 0.0L;
        // The via reaches from the metal to ground, so its height follows the layers between them.
        // For medium 1 it is half of what the metal leaves free: tsubh = 1.0 and tsubt = 0.2 give
        // 0.4. Media 4 and 5 add tsubs, medium 6 adds tsubh2, and a medium not listed keeps 0.
        switch (sub.tsubtype) {
        case 1: height = (sub.tsubh - sub.tsubt) / 2.0L; break;
        case 2:
        case 3: height = sub.tsubh; break;
        case 4:
        case 5: height = sub.tsubh + sub.tsubs; break;
        case 6: height = sub.tsubh + sub.tsubh2; break;
        default: break;
        }
        const int via_code = toggle ? 3 : 1;
        add_via(p, line, G, R, via_code, {height, s.segWid}, number, {{6, 0.0L}});
        // Medium 1 gets a second via of the same height 300 units away, and the wire ties both to
        // the same node.
        if (s.segtximp == 1) {
            add_via(p, line, G - 300, R, via_code, {height, s.segWid}, number, {{6, 0.0L}});
            p.wire(G, R, G - 300, R);
        }
    } else {
        p.add(ground_kind, G, Y + 500, reversed ? 0 : 2, {}, number);
    }
    // Closes the conductor at the end opposite the ground: the ground is at x + 1000 for a normal
    // segment and at x for a reversed one, so the end piece takes the other position.
    if (s.segtximp != 0)
        add_end_piece(p, L, line, reversed ? x + 1000 : x, Y + 500, reversed ? 1 : 3, s.segtximp == 1 ? 0.5L : 5000.0L,
                      number);
    // Flipped whichever way the end was grounded, so that the next segment of the chain lies on
    // the other side.
    host_export.segment_side_toggle = !host_export.segment_side_toggle;
    return 1;
}

// Arrangement 2: a coupled pair grounded at opposite corners.
int place_grounded_pair(const placer& p, const transline& line, const tseg& s, std::int32_t x, std::int32_t y,
                        int code, double extra, bool in_mode, std::int32_t mode, std::int32_t adjacent,
                        std::int32_t number) {
    const tsub& sub = line.tsub;
    const int L = line_kind_of(sub.tsubtype);
    const long double cutfr = line.param.cutfr;
    if (s.segtximp != 0)
        p.add(L, x, y, code, {{1, cutfr}, {2, s.So}, {3, s.segWid}, {4, s.segGap}}, number, mode, -100, adjacent);
    else
        add_electrical_pair(p, L, line, s, x, y, code, extra, number);
    // Within the special mode range only the coupled element itself is wanted; grounds, vias and
    // end lines are left out.
    if (in_mode) return 1;
    // Without a physical layout two ground symbols suffice, at the diagonal corners (x, y + 500)
    // and (x + 1000, y). The vias further down stand at the same two corners.
    if (line.orvex_discretes.physical_layout == 0) {
        p.add(ground_kind, x, y + 500, 0, {}, number);
        p.add(ground_kind, x + 1000, y, 2, {}, number);
        return 1;
    }
    long double height = s.segtximp == 1 ? (sub.tsubh - sub.tsubt) / 2.0L : sub.tsubh;
    if (s.segtximp == 4 || s.segtximp == 5) height += sub.tsubs;
    const bool model_two = s.segtximp == 2;
    add_via(p, line, x, y + 500, 1, {height, s.segWid}, number, {{6, 0.0L}, {7, model_two ? 1.0L : 0.0L}});
    add_via(p, line, x + 1000, y, 3, {height, s.segWid}, number, {{6, 0.0L}, {7, model_two ? 2.0L : 0.0L}});
    // In medium 1 the end lines start 300 units further out, at x - 300 and x + 1300, because the
    // second pair of vias and their wires take up that space.
    const std::int32_t S = s.segtximp == 1 ? 300 : 0;
    const value_list piece = {{1, cutfr}, {2, s.segWid / 2.0L}, {3, s.segWid}, {7, -1.0L}};
    p.add(L, x - S, y + 500, 3, piece, number);
    p.add(L, x + S + 1000, y, 1, piece, number);
    // The open ends close the end lines, which are 1000 units long and start at x and x + 1000 in
    // these media, hence x - 1000 and x + 2000.
    if (s.segtximp > 2) {
        const int open_end = open_end_kind_of(s.segtximp);
        p.add(open_end, x - 1000, y + 500, 3, {{1, cutfr}, {2, -100000.0L}}, number);
        p.add(open_end, x + 2000, y, 1, {{1, cutfr}, {2, -100000.0L}}, number);
    }
    if (s.segtximp == 1 || s.segtximp == 6) {
        // In medium 6 the second via crosses the other layer and gets its own height: tsubh2 = 0.5
        // and tsubt = 0.1 give 0.2. Medium 1 is symmetric and reuses the first height.
        const long double outer = s.segtximp == 6 ? (sub.tsubh2 - sub.tsubt) / 2.0L : height;
        add_via(p, line, x - 300, y + 500, 1, {outer, s.segWid}, number);
        add_via(p, line, x + 1300, y, 3, {outer, s.segWid}, number);
        p.wire(x, y + 500, x - 300, y + 500);
        p.wire(x + 1000, y, x + 1300, y);
    }
    return 1;
}

// Arrangements 3 and 10: a coupled pair closed by end pieces.
int place_closed_pair(const placer& p, const transline& line, const tseg& s, std::int32_t x, std::int32_t y,
                      int code, std::uint8_t option, double extra, bool in_mode, std::int32_t mode,
                      std::int32_t adjacent, std::int32_t number) {
    const int L = line_kind_of(line.tsub.tsubtype);
    const long double cutfr = line.param.cutfr;
    int result = 0;
    if (s.segtximp != 0) {
        // A moded segment of arrangement 3 consists of the coupled element alone, so this path
        // returns before the end pieces; arrangement 10 goes on to them even in the mode range.
        if (s.iport == 3 && in_mode) {
            p.add(L, x, y, code, {{1, cutfr}, {2, s.So}, {3, s.segWid}, {4, s.segGap}}, number, mode, -100, adjacent);
            return 1;
        }
        // Slot 5 is 1 only for medium 2 with option 0, which is also a case where the switch below
        // leaves the kind at 0 and no end pieces are placed.
        const long double fifth = s.segtximp == 2 && option == 0 ? 1.0L : 0.0L;
        result = p.add(L, x, y, code, {{1, cutfr}, {2, s.So}, {3, s.segWid}, {4, s.segGap}, {5, fifth}}, number);
    } else {
        result = add_electrical_pair(p, rlgc_line_kind, line, s, x, y, code, extra, number);
        if (s.iport == 3 && in_mode) return 1;
    }
    int kind = 0;
    long double length_code = 5000.0L;
    // Picks the end piece by medium; 0 means none. Media 2 and 4 get end pieces only when `option`
    // is set, while 1, 3, 5 and 6 get them regardless. Only medium 1 changes the length code.
    switch (s.segtximp) {
    case 1:
        kind = 20;
        length_code = 0.5L;
        break;
    case 2: kind = option != 0 ? 21 : 0; break;
    case 4: kind = option != 0 ? L : 0; break;
    case 3:
    case 5:
    case 6: kind = L; break;
    default: break;
    }
    if (kind == 0) return result;
    // The pieces sit on diagonal corners of the pair. Only the outcome of the second is returned.
    add_end_piece(p, kind, line, x + 1000, y, code, length_code, number);
    return add_end_piece(p, kind, line, x, y + 500, 3, length_code, number);
}

}  // namespace

// Also used with a stub's own medium, so it accepts 0: that and any unknown medium give the line
// described by its electrical values, kind 17.
int line_kind_of(int medium) {
    switch (medium) {
    case 1: return 20;
    case 2: return 21;
    case 3:
    case 5: return 37;
    case 4: return 38;
    case 6: return 60;
    default: return rlgc_line_kind;
    }
}

// Places one segment in a fixed sequence: first the capacitors bridging it above and below, then
// the segment itself, either as lumped parts or as a line whose arrangement is chosen by iport. A
// result of 1 does not prove that an element was added, since several paths return it without
// looking at the outcome.
int add_orvex_line_segment(std::int32_t pass, elements& into, wires& wires, const transline& line, tseg& seg,
                           std::int32_t x, std::int32_t y, std::uint8_t option, std::uint8_t code, double extra,
                           const param& design, std::int32_t mode, std::int32_t adjacent, std::int32_t number) {
    const placer p(pass, into, wires, design);
    // Only modes from -399 to -300 have an effect; any other becomes 0. So -350 is passed on,
    // while the -100 of the plain form counts as no mode.
    const bool in_mode = mode >= -399 && mode <= -300;
    const std::int32_t mode_value = in_mode ? mode : 0;
    // Stored before any element is placed, so the segment keeps its number even when it ends up
    // placing nothing.
    seg.host_element_number = number;
    const tseg& s = seg;

    if (s.segtc != 0 && s.So != 0) {
        std::int32_t M = 1300;
        int N = 1000;
        if (s.lump != 0) {
            N = part_length(inductor_kind, 1, s.indq, s.indrs, s.indrp, s.indXr);
            // A lumped segment takes more height than a line, so the bridging capacitor moves up
            // to clear it: at least 2000 units, or the inductor's extent if larger. An extent of
            // 2500 gives 2500, one of 1200 gives 2000.
            M = std::max(2000, part_extent(inductor_kind, 1, s.indq, s.indrs, s.indrp, s.indXr));
        }
        p.add(capacitor_kind, x, y - M, 1,
              {{1, s.segwo}, {2, s.segtc}, {3, s.segtcq}, {7, s.segtcrs}, {8, s.segtcrp}, {11, 1.0L}, {14, s.segtcXr}},
              number);
        p.wire(x, y, x, y - M);
        const int O = part_length(capacitor_kind, 1, s.segtcq, s.segtcrs, s.segtcrp, s.segtcXr);
        if (N > O) {
            p.wire(x + O, y, x + O, y - M);
            p.wire(x + O, y - M, x + N, y - M);
        } else if (N < O) {
            // The capacitor is longer than the segment, so the segment's end is extended to the
            // capacitor's pin before the wire goes up. With N = 1000 and O = 2000 it runs from x +
            // 1000 to x + 2000 and then up by M.
            p.wire(x + N, y, x + O, y);
            p.wire(x + O, y, x + O, y - M);
        } else {
            p.wire(x + O, y, x + O, y - M);
        }
    }
    if (s.segbtc != 0 && s.So != 0) {
        p.add(capacitor_kind, x, y + 1500, 3,
              {{1, s.segwo},
               {2, s.segbtc},
               {3, s.segbtcq},
               {7, s.segbtcrs},
               {8, s.segbtcrp},
               {11, 1.0L},
               {14, s.segbtc_parasitic}},
              number);
        p.wire(x, y + 300, x, y + 1500);
        // The capacitor's far pin is taken at x + 1000, or at x + 2000 when both its series
        // resistance and its Q are nonzero; the wire first runs sideways in that case.
        if (s.segbtcrs == 0 || s.segbtcq == 0) {
            p.wire(x + 1000, y + 300, x + 1000, y + 1500);
        } else {
            p.wire(x + 1000, y + 300, x + 2000, y + 300);
            p.wire(x + 2000, y + 300, x + 2000, y + 1500);
        }
    }
    // A segment of zero length has no line to bridge, so its upper capacitor is placed in the
    // chain itself at (x, y). The first block tests So as well, which keeps the same capacitor
    // from being added twice.
    if (s.So == 0) {
        if (s.segtc != 0)
            p.add(capacitor_kind, x, y, 1,
                  {{1, s.segwo}, {2, s.segtc}, {3, s.segtcq}, {7, s.segtcrs}, {8, s.segtcrp}, {11, 1.0L}}, number);
        return 1;
    }
    if (s.lump != 0) return place_lumped_segment(p, s, x, y, number);

    const long double cutfr = line.param.cutfr;
    const int L = line_kind_of(line.tsub.tsubtype);
    switch (s.iport) {
    case 0:
        // A physical medium is described by its width, an electrical one by its per-length
        // constants. Mode and adjacent number are passed only in the physical form.
        if (s.segtximp != 0)
            return p.add(L, x, y, code, {{1, cutfr}, {2, s.So}, {3, s.segWid}}, number, mode_value, -100, adjacent);
        return p.add(L, x, y, code, {{1, cutfr}, {2, s.So}, {3, s.Lo}, {4, s.Ro}, {5, s.Co}, {6, s.Go}, {7, extra}},
                     number);
    case 1: return place_alternating_pair(p, line, s, x, y, code, extra, number);
    case 2: return place_grounded_pair(p, line, s, x, y, code, extra, in_mode, mode_value, adjacent, number);
    case 3:
    case 10: return place_closed_pair(p, line, s, x, y, code, option, extra, in_mode, mode_value, adjacent, number);
    default: return 1;
    }
}

int add_orvex_line_segment_plain(std::int32_t pass, elements& into, wires& wires, const transline& line, tseg& seg,
                                 std::int32_t x, std::int32_t y, std::uint8_t option, std::uint8_t code,
                                 double extra, const param& design, std::int32_t number) {
    // The -100 lies outside the accepted mode range and so means no mode; as the adjacent number
    // it equals the default of placer::add.
    return add_orvex_line_segment(pass, into, wires, line, seg, x, y, option, code, extra, design, -100, -100, number);
}

int add_orvex_stub(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                   std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                   const param& design, std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                   std::int32_t number) {
    const placer p(pass, into, wires, design);
    stub.host_element_number = number;
    const tstub& s = stub;
    const tsub& sub = line.tsub;
    const long double cutfr = line.param.cutfr;
    const bool shorted = s.stublshort != 0, leading = s.stublseg != 0 && lead != 0;
    const bool physical_layout = line.orvex_discretes.physical_layout != 0;

    // A shorted stub becomes an inductor and an open one a capacitor, both with the value stubsiz.
    // This returns before any lead wires, and the element gets number 0 although the stub has
    // already stored its own.
    if (s.stublump != 0)
        return p.add(shorted ? inductor_kind : capacitor_kind, x, y, code,
                     {{1, s.stubweq},
                      {2, s.stubsiz},
                      {3, s.stubsizq},
                      {7, s.stubRser},
                      {8, s.stubRpar},
                      {11, 1.0L},
                      {14, s.stubsizXr}},
                     0, 0, -100, 0);
    // Draws a bracket from the stub's start round to the row 1000 units further on, keeping 500
    // units to the side. It needs both the caller's `lead` and a nonzero stublseg.
    if (leading) {
        p.wire(x - 300, y, x - 500, y);
        p.wire(x - 500, y, x - 500, y + 1000);
        p.wire(x - 500, y + 1000, x - 300, y + 1000);
    }
    const int SL = line_kind_of(s.stubtximp);
    int result = 0;
    if (s.stubtximp != 0) {
        // Tells the element how the stub ends: 1 shorted, -1 open, 0 neither. A shorted stub in a
        // physical layout gets 0 because its short is built below as a separate via.
        const long double end_code = s.stublseg != 0 || (physical_layout && shorted) ? 0.0L : shorted ? 1.0L : -1.0L;
        result = p.add(SL, x, y, code,
                       {{1, cutfr},
                        {2, s.stubSo},
                        {3, s.stubWid},
                        {4, line.Widrg},
                        {5, line.Widrl},
                        {6, s.stubradang},
                        {7, end_code},
                        {8, 0.0L},
                        {9, s.stubradin},
                        {10, static_cast<long double>(s.stubishape)},
                        {11, s.stublserequ != 0 ? -s.stubradang : s.stubradang},
                        {12, s.stubloffstub != 0 && line.alttrn == 0 ? 1.0L : 0.0L}},
                       number, mode, adjacent1, adjacent2);
        if (!shorted && s.stubtximp > 2) {
            const std::int32_t q = code == 0 ? y + 1000 : code == 2 ? y - 1000 : y;
            result = p.add(open_end_kind_of(s.stubtximp), x, q, code, {{1, cutfr}, {2, -100000.0L}}, 0);
        }
    } else {
        // Order matters: a stub with lead wires gets 4 even though its stublseg is nonzero too,
        // and only without stublseg do shorted and open count.
        const long double end_code = leading ? 4.0L : s.stublseg != 0 ? 0.0L : shorted ? 1.0L : -1.0L;
        result = p.add(rlgc_line_kind, x, y, code,
                       {{1, cutfr},
                        {2, s.stubSo},
                        {3, s.stubLo},
                        {4, s.stubRo},
                        {5, s.stubCo},
                        {6, s.stubGo},
                        {7, end_code},
                        {8, code == 1 || option != 0 ? 1.0L : 0.0L}},
                       number, mode);
    }
    // Everything below applies only to a shorted stub with a physical medium, in a physical layout
    // and with stubori 0; the others are complete here.
    if (!(physical_layout && s.stubtximp != 0 && shorted && s.stubori == 0)) return result;

    // A shorted physical stub: a line piece and a via at its far end.
    std::int32_t X = x, Y = y;
    // The code is the stub's direction, and the far end lies 1000 units along it: code 2 at (500,
    // 3000) gives (500, 2000).
    switch (code) {
    case 0: Y = y + 1000; break;
    case 1: X = x + 1000; break;
    case 2: Y = y - 1000; break;
    default: X = x - 1000; break;
    }
    // The same height rule as for the grounded pair: tsubh = 1.0 and tsubs = 0.5 give 1.5 in media
    // 4 and 5.
    long double height = s.stubtximp == 1 ? (sub.tsubh - sub.tsubt) / 2.0L : sub.tsubh;
    if (s.stubtximp == 4 || s.stubtximp == 5) height += sub.tsubs;
    p.add(SL, X, Y, code, {{1, cutfr}, {2, -1.0L}, {7, -1.0L}}, number);
    p.add(via_kind, X, Y, code, {{1, cutfr}, {2, height}, {3, sub.tsubt}, {5, sub.tsubrho}}, number);
    if (s.stubtximp > 2 && s.stubtximp != 6)
        return p.add(open_end_kind_of(s.stubtximp), x, code == 0 ? Y + 1000 : Y - 1000, code,
                     {{1, cutfr}, {2, -50000.0L}}, number);
    // Medium 2 reports 2, so a caller should not expect just 0 or 1 from this function.
    if (s.stubtximp == 2) return 2;
    if (s.stubtximp == 1 || s.stubtximp == 6) {
        // The second via points the other way from the same node: code 0 becomes 2, and 3 becomes
        // 1.
        const int opposite = (code + 2) % 4;
        const long double second = s.stubtximp == 6 ? (sub.tsubh2 - sub.tsubt) / 2.0L : height;
        return add_via(p, line, X, Y, opposite, {second, s.stubWid}, number);
    }
    return result;
}

// Has no adjacent numbers to give, so both are -100. The mode goes through as it is, without the
// range test that segments apply.
int add_orvex_stub_mode(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                        std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                        const param& design, std::int32_t mode, std::int32_t number) {
    return add_orvex_stub(pass, into, wires, line, stub, x, y, code, option, lead, design, mode, -100, -100, number);
}

int add_orvex_stub_flags(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                         std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                         const param& design, std::int32_t number) {
    return add_orvex_stub_mode(pass, into, wires, line, stub, x, y, code, option, lead, design, 0, number);
}

// With `lead` fixed at 0 this form draws no lead wires, whatever the stub's stublseg.
int add_orvex_stub_flag(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                        std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, const param& design,
                        std::int32_t number) {
    return add_orvex_stub_flags(pass, into, wires, line, stub, x, y, code, option, 0, design, number);
}

int add_orvex_stub_v0(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                      std::int32_t x, std::int32_t y, std::uint8_t code, const param& design, std::int32_t number) {
    return add_orvex_stub_flag(pass, into, wires, line, stub, x, y, code, 0, design, number);
}

}  // namespace calvera::host

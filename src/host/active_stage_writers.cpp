// The element forms of the active stages and the first-order and gain stage writers (see the
// header).
#include "host/active_stage_writers.h"

#include "host/active_stage_pen.h"
#include "host/export_state.h"

namespace calvera::host {

namespace detail {
namespace {
// Narrowing is spelled out because a long double inside the braced value lists would not convert
// to double implicitly.
double d(long double v) { return static_cast<double>(v); }
}  // namespace

bool stage_pen::plain_capacitor(int i) const { return stage_part_present(c_, s_, i); }

void stage_pen::resistor(int i, int kind, std::int32_t x, std::int32_t y, int code, int flip) const {
    // Slot 4 says whether resistors are modelled as lines for the whole stage; slot 3 carries this
    // resistor's own Crnew, so a resistor with Crnew 0 can still have slot 4 at 1.
    element_request r = element_request::of(kind, x, y, code,
                                            {{1, 0.0}, {2, d(s_.R[i])}, {3, d(s_.Crnew[i])},
                                             {4, lines_modelled() ? 1.0 : 0.0}},
                                            design_);
    r.mirror = flip;
    add(r);
}

void stage_pen::capacitor(int i, std::int32_t x, std::int32_t y, int code, double place, bool shifted,
                          double ninth) const {
    // With lCloss off, the loss slots are sent as 0 even if the stage still holds Qc, Rs or Rp.
    // stage_part_present tests the same flag, so a capacitor counted as plain has no loss values
    // to drop.
    const bool losses = c_.lCloss != 0;
    element_request r = element_request::of(2, x, y, code,
                                            {{1, d(s_.Wo)},
                                             {2, d(s_.C[i])},
                                             {3, losses ? d(s_.Qc[i]) : 0.0},
                                             {7, losses ? d(s_.Rs[i]) : 0.0},
                                             {8, losses ? d(s_.Rp[i]) : 0.0},
                                             {9, ninth}},
                                            design_);
    if (shifted) {
        r.value(11) = 200;
        r.value(12) = place;
    } else {
        r.value(12) = 200;
        r.value(13) = place;
    }
    add(r);
}

void stage_pen::parallel_rc(int i, std::int32_t x, std::int32_t y, int code) const {
    // This element has no slots for Qc, Rs or Rp, which is why `combined` asks for a plain
    // capacitor first.
    add(element_request::of(52, x, y, code, {{1, 0.0}, {2, d(s_.R[i])}, {3, d(s_.C[i])}}, design_));
}

void stage_pen::series_rc(int r, int k, std::int32_t x, std::int32_t y, int code) const {
    // The two indices are separate since the resistor and capacitor may come from different parts;
    // the GIC writer passes 0 for both.
    add(element_request::of(53, x, y, code, {{1, 0.0}, {2, d(s_.R[r])}, {3, d(s_.C[k])}}, design_));
}

void stage_pen::ground(std::int32_t x, std::int32_t y, int code) const {
    add(element_request::of(8, x, y, code, {{1, 0.0}}, design_));
}

void stage_pen::op_amp(std::int32_t x, std::int32_t y, int code, int flip, double eighth) const {
    // Slot 1 takes the design's cutfr, whereas the capacitor's slot 1 takes the stage's Wo.
    element_request r = element_request::of(49, x, y, code,
                                            {{1, design_.cutfr},
                                             {2, d(s_.rcon1)},
                                             {3, s_.lAmp ? 1.0 : 0.0},
                                             {4, d(s_.Aop)},
                                             {5, d(s_.Bwp)},
                                             {6, d(s_.Rip)},
                                             {7, d(s_.Rop)},
                                             {8, eighth}},
                                            design_);
    r.mirror = flip;
    add(r);
}

// The count lives in the shared export state and not in the pen, so it adds up across stages
// although every writer builds its own pen.
void stage_pen::left_out() const { ++host_export.active_parts_left_out; }

}  // namespace detail

using detail::stage_pen;

bool stage_part_present(const Actcir& circuit, const astage& stage, int i) {
    // The range test must come first, because the lines below index the stage's arrays with i.
    if (i < 0 || i >= astage::elements) return false;
    if (!stage.Cpres[i] || stage.C[i] == 0) return false;
    // Example: C = 1e-9 with Qc = 500 is plain while lCloss is 0, but not once lCloss is set; the
    // resistor beside it is then drawn as a separate element.
    if (circuit.lCloss && (stage.Qc[i] != 0 || stage.Rs[i] != 0 || stage.Rp[i] != 0)) return false;
    return true;
}

void write_orvex_first_order_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                   const Actcir& circuit, const param& design) {
    const stage_pen pen(es, ws, stage, circuit, design);
    if (pen.has(9)) x += 1000;
    if (pen.has_r(10) && pen.has_c(10)) x += 1000;
    // x moves before any part is placed, so all later positions shift by 100 with it; the wire
    // ties the new x back to the input node.
    if (pen.has_r(3)) {
        x += 100;
        pen.wire(x, y, x - 100, y);
    }
    const bool all_pass = stage.type == stage_allpass;
    for (int i = 1; i <= 4; ++i) {
        if (!pen.has(i)) continue;
        std::int32_t px = x, py = y;
        int o = 1, f = 0;
        switch (i) {
            case 1:
                // A zero resistor is a short: the wire bridges its two pins, and the r_nonzero
                // test further down keeps the element itself from being drawn.
                if (pen.has_r(1) && stage.R[1] == 0) pen.wire(x, y, x + 1000, y);
                break;
            case 2: {
                px = x + 1000;
                o = 0;
                if (pen.grounded(2)) pen.ground(px, y + 1000);
                // The resistor moved beside a split capacitor needs its own ground; a plain
                // capacitor split only because resistors are modelled as lines gets one too, so
                // that the resistor's lower end is not left open.
                const bool split = pen.r_nonzero(2) && pen.c_nonzero(2) && !pen.combined(2);
                // Drawn before x moves: px + 1000 is where the resistor will stand after the shift
                // below. A line resistor gets no ground here.
                if (!pen.line_resistor(2) &&
                    ((pen.has_r(2) && pen.has_c(2) && !pen.plain_capacitor(2)) || split))
                    pen.ground(px + 1000, y + 1000);
                break;
            }
            case 3:
                py = y - 1000;
                // For the all-pass, part 3 starts from the input node, so its left end is wired
                // down to the signal row instead of going to ground.
                if (all_pass) {
                    pen.wire(x, y - 1000, x, y);
                } else if (pen.grounded(3)) {
                    pen.ground(x, y - 1000);
                } else {
                    // Reached when part 3 is a line resistor without a capacitor. It is placed
                    // from its right end and runs left, so its pins still lie at x and x + 1000 on
                    // the upper row.
                    px = x + 1000;
                    o = 3;
                    f = 1;
                }
                break;
            default:
                px = x + 1000;
                py = y - 1000;
                break;
        }
        if (pen.combined(i)) {
            pen.parallel_rc(i, px, py, o);
            continue;
        }
        if (pen.c_nonzero(i)) {
            pen.capacitor(i, px, py, o);
            // Orientation 0 means part 2. With x = 0 the capacitor stays at 1000, the resistor
            // goes to 2000 and x becomes 1000, so the op-amp's non-inverting input at x + 1000 =
            // 2000 meets the resistor's top. Parts 3 and 4 and the closing wires follow, since
            // they are placed from the moved x.
            if (pen.r_nonzero(i) && o == 0) {
                x += 1000;
                px += 1000;
                pen.wire(px, py, px - 1000, py);
            }
        }
        if (pen.r_nonzero(i)) pen.resistor(i, o == 0 || f == 1 ? 55 : 54, px, py, o, f);
    }
    const std::int32_t Y = y;
    pen.wire(x + 1900, Y - 200, x + 2000, Y - 200);
    pen.wire(x + 2000, Y - 200, x + 2000, Y - 400);
    pen.wire(x + 2000, Y - 200, x + 2000, Y);
    // Tests values, not presence: a part 4 whose values are all zero draws no element, so the
    // follower loop must close the feedback instead.
    if (pen.r_nonzero(4) || pen.c_nonzero(4)) {
        pen.wire(x + 2000, Y, x + 2000, Y - 1000);
        pen.wire(x + 1000, Y - 1000, x + 1000, Y - 400);
    } else {
        pen.wire(x + 2000, Y - 400, x + 2000, Y - 700);
        pen.wire(x + 2000, Y - 700, x + 1000, Y - 700);
        pen.wire(x + 1000, Y - 700, x + 1000, Y - 400);
    }
    // Placed 400 above the row so that the non-inverting input lands on the signal row at (x +
    // 1000, Y); the output is then at (x + 1900, Y - 200), where the first output wire starts.
    pen.op_amp(x + 1000, Y - 400);
    x += 2100;
    pen.wire(x, Y, x - 100, Y);
}

void write_orvex_first_order_stage_b(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                     const Actcir& circuit, const param& design) {
    const stage_pen pen(es, ws, stage, circuit, design);
    std::int32_t px = x, py = y;
    for (int i = 1; i <= 11; ++i) {
        if (!pen.has(i)) continue;
        if (i == 1) {
            px = x;
            py = y;
        } else if (i == 2) {
            px = x + 1000;
            py = y - 500;
        } else if (i == 11) {
            px = x - 100;
            py = y - 900;
            // Part 11 ends at x + 900, so these wires carry it to x + 1000 and down to part 2's
            // left end, which is the inverting node.
            pen.wire(x + 900, y - 900, x + 1000, y - 900);
            pen.wire(x + 1000, y - 900, x + 1000, y - 500);
        }
        if (pen.combined(i)) {
            pen.parallel_rc(i, px, py, 1);
            continue;
        }
        if (pen.has_r(i)) {
            // A resistor present with value 0 becomes a wire between the same two pins, keeping
            // the path closed.
            if (stage.R[i] != 0) pen.resistor(i, 54, px, py, 1);
            else pen.wire(px, py, px + 1000, py);
        }
        // Parts that could not be combined are stacked: the resistor is already placed, then py is
        // raised for the capacitor and two vertical wires join the ends. py is set afresh for
        // parts 1, 2 and 11, so the raise does not carry over to them.
        if (pen.r_nonzero(i) && pen.c_nonzero(i)) {
            py -= circuit.Atype == 7 ? 500 : 1000;
            pen.wire(px, py, px, py + 1000);
            pen.wire(px + 1000, py, px + 1000, py + 1000);
        }
        if (pen.has_c(i)) {
            if (stage.C[i] != 0) pen.capacitor(i, px, py, 1);
            else pen.wire(px, py, px + 1000, py);
        }
    }
    // The inverting input sits on the signal row here, so the non-inverting one is at y + 400,
    // where the ground goes.
    pen.op_amp(x + 1000, y);
    pen.ground(x + 1000, y + 400);
    pen.wire(x + 1900, y + 200, x + 2000, y + 200);
    // Runs from the output level up to part 2's right end and crosses row y on the way, which is
    // where the stage's closing wire meets it.
    pen.wire(x + 2000, y + 200, x + 2000, y - 500);
    pen.wire(x + 1000, y, x + 1000, y - 500);
    x += 2100;
    pen.wire(x, y, x - 100, y);
}

// The GIC writer also calls this for a passive ladder section, with its parts 0 and 9 copied to 1
// and 2, and takes the advanced x as its own output.
void write_orvex_gain_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                            const Actcir& circuit, const param& design) {
    const stage_pen pen(es, ws, stage, circuit, design);
    for (int i = 1; i <= 2; ++i) {
        if (!pen.has(i)) continue;
        const std::int32_t px = i == 1 ? x : x + 1000;
        const int o = i == 1 ? 1 : 0;
        if (i == 2) pen.ground(x + 1000, y + 1000);
        if (pen.has_r(i)) pen.resistor(i, 54, px, y, o);
        if (pen.has_c(i)) pen.capacitor(i, px, y, o, 200, true);
    }
    // Added even when a part is absent, so the stage's width does not depend on its contents.
    x += 1000;
}

}  // namespace calvera::host

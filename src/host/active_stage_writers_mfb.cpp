// The multiple-feedback stage writer (see active_stage_writers.h).
//
// Basic layout, one op-amp at (x + 500, y + 500): its inverting input is the column x - 100,
// its non-inverting input (x + 500, y + 900), its output the column x + 2100. Part 1 is the
// input part into node A at (x + 1000, y), part 2 the shunt part from A to ground, part 3 the
// part from the inverting input to A, part 4 the feedback part from A to the output, part 5 the
// feedback part from the inverting input to the output; parts 6 and 7 divide the input onto
// the non-inverting input (or part 7 with part 8 divide the output there), parts 9 and 10 a
// series and a shunt part in front of the stage, part 13 a part from the input to the
// inverting input and part 23 a bypass from the input over the stage to the output.
//
// Extended layout (a part at 18): an input chain of parts 18, 9, 1 and 3 into the inverting
// input at (x + 4000, y), shunt parts 20, 10 and 2 below the chain's nodes and feedback parts
// 19, 21, 4 and 5 hanging from the feedback bus at y - 1000 that the output column x + 4900
// feeds; parts 7 and 8 divide the output onto the non-inverting input, which is grounded when
// part 7 is absent.
#include <algorithm>
#include <climits>

#include "host/active_stage_pen.h"
#include "host/active_stage_writers.h"

namespace calvera::host {

using detail::stage_pen;

namespace {

// The resistor code of a part: 55 at the parts whose resistor may run to ground.
int mfb_resistor_code(int i, bool extended) { return i == 2 || i == 7 || i == 10 || (extended && i == 20) ? 55 : 54; }

// Resistor then capacitor of part i at (px, py) in orientation o, both at the same place; a
// code-55 resistor lying in orientation 1 is drawn from its right end (the capacitor too),
// except where `keep_turn` says the part keeps its orientation.
void draw_part(const stage_pen& pen, int i, std::int32_t px, std::int32_t py, int o, bool extended, bool keep_turn) {
    const int code = mfb_resistor_code(i, extended);
    if (code == 55 && o == 1 && !keep_turn) {
        o = 3;
        px += 1000;
    }
    if (pen.has_r(i)) pen.resistor(i, code, px, py, o);
    if (pen.has_c(i)) pen.capacitor(i, px, py, o);
}

void write_mfb_extended(const stage_pen& pen, std::int32_t& x, std::int32_t y, const Actcir& circuit) {
    const astage& stage = pen.stage();
    std::int32_t m = INT_MAX;
    bool combined = false;
    for (int i = 1; i <= astage::elements - 1; ++i) {
        if (!pen.has(i)) continue;
        std::int32_t px = 0, py = y;
        int o = 1;
        switch (i) {
            case 18: px = x; break;
            case 9:
                if (combined) continue;
                px = x + 1000;
                break;
            case 19: px = x + 1000, py = y - 1000, o = 0, m = std::min(m, px); break;
            case 20:
                px = x + 1000, o = 0;
                if (pen.grounded(20)) pen.ground(px, y + 1000);
                break;
            case 1:
                px = x + 2000;
                if (stage.Rpres[9] && pen.plain_capacitor(1) && !pen.has(10) && stage.Crnew[9] == 0 &&
                    circuit.lRdist == 0 && stage.lCrstage == 0) {
                    pen.series_rc(9, 1, x + 1500, y, 1);
                    pen.wire(x + 1000, y, x + 1500, y);
                    pen.wire(x + 2500, y, x + 3000, y);
                    combined = true;
                    continue;
                }
                break;
            case 10:
                px = x + 2000, o = 0;
                if (pen.grounded(10)) pen.ground(px, y + 1000);
                break;
            case 21: px = x + 2000, py = y - 1000, o = 0, m = std::min(m, px); break;
            case 3: px = x + 3000; break;
            case 2:
                px = x + 3000, o = 0;
                if (pen.grounded(2)) pen.ground(px, y + 1000);
                break;
            case 4: px = x + 3000, py = y - 1000, o = 0, m = std::min(m, px); break;
            case 5: px = x + 4000, py = y - 1000, o = 0, m = std::min(m, px); break;
            case 7:
                px = x + 2900, py = y + 1500;
                if (pen.grounded(7)) pen.ground(px, py);
                pen.wire(x + 3900, y + 1500, x + 3900, y + 400);
                pen.wire(x + 3900, y + 400, x + 4000, y + 400);
                break;
            case 8: px = x + 3900, py = y + 1000; break;
            default:
                // No place in this layout: left out rather than laid over another part.
                pen.left_out();
                continue;
        }
        draw_part(pen, i, px, py, o, true, false);
    }
    pen.op_amp(x + 4000, y);
    // Without the divider's part 7 the non-inverting input would be left open; the stage's
    // response takes it grounded.
    if (!pen.has(7)) pen.ground(x + 4000, y + 400);
    pen.wire(x + 4900, y + 1000, x + 4900, y - 1000);
    // Without a feedback part the bus has no left end, and none is drawn.
    if (m != INT_MAX) pen.wire(x + 4900, y - 1000, m, y - 1000);
    pen.wire(x + 4900, y, x + 5000, y);
    x += 5000;
}

}  // namespace

void write_orvex_mfb_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                           const Actcir& circuit, const param& design) {
    const stage_pen pen(es, ws, stage, circuit, design);
    if (pen.has(18)) {
        write_mfb_extended(pen, x, y, circuit);
        return;
    }
    x += 200;
    const bool a = pen.has_r(6) || pen.has(13);
    if (a) x += 300;
    if (pen.has(13)) x += 200;
    if (pen.has(9)) x += 1200;
    const std::int32_t s = (a ? 300 : 0) + (pen.has(13) ? 200 : 0);
    bool g = true;
    for (int i = 1; i <= astage::elements - 1; ++i) {
        if (!pen.has(i)) continue;
        std::int32_t px = x, py = y;
        int o = 1;
        switch (i) {
            case 1: break;
            case 2:
                px = x + 1000;
                if (pen.grounded(2)) pen.ground(x + 2000, y);
                break;
            case 3: py = y - 500; break;
            case 4: px = x + 1000, py = y - 500; break;
            case 5: px = x + 500, py = y - 1000; break;
            case 6: px = x - 500, py = y + 900; break;
            case 7:
                if (pen.has_r(8)) {
                    px = x - 500, py = y + 1400;
                    pen.wire(x + 500, y + 1400, x + 500, y + 900);
                } else if (pen.has_r(6)) {
                    px = x + 500, py = y + 900, o = 0;
                } else {
                    pen.left_out();
                    continue;
                }
                g = pen.grounded(7);
                break;
            case 8:
                px = x + 1000, py = y + 1400;
                pen.wire(x + 500, y + 1400, x + 1000, y + 1400);
                pen.wire(x + 2000, y + 1400, x + 2100, y + 1400);
                pen.wire(x + 2100, y + 1400, x + 2100, y + 700);
                break;
            case 9:
                px = x - 1400 - s;
                // Part 10's wire joins part 9 to the stage; without part 10 it would end open.
                if (!pen.has(10)) pen.wire(px + 1000, y, px + 1200, y);
                break;
            case 10:
                px = x - 400 - s, o = 0;
                if (pen.grounded(10)) pen.ground(px, y + 1000);
                pen.wire(px, y, px + 200, y);
                break;
            case 13:
                px = x - 700, py = y + 700;
                pen.wire(px, py, px, y);
                pen.wire(px, y, px + 500, y);
                pen.wire(px + 1000, py, px + 1000, py - 200);
                if (pen.has(23)) pen.wire(px, y, px - 200, y);
                break;
            case 23:
                px = x - 400 - s, py = y - 1500, o = 0;
                pen.wire(px, py, x + 2100, py);
                pen.wire(x + 2100, py, x + 2100, py + 500);
                pen.wire(px, py + 1000, px, y);
                break;
            default:
                // No place in this layout: left out rather than laid over another part.
                pen.left_out();
                continue;
        }
        draw_part(pen, i, px, py, o, false, i == 2);
    }
    pen.op_amp(x + 500, y + 500);
    if (g) {
        if (!pen.has_r(7)) pen.ground(x + 500, y + 900);
        else if (pen.has_r(8)) pen.ground(x - 500, y + 1400);
        else pen.ground(x + 500, y + 1900);
    }
    pen.wire(x + 1000, y - 500, x + 1000, y);
    pen.wire(x + 1500, y - 1000, x + 2100, y - 1000);
    pen.wire(x + 2100, y - 1000, x + 2100, y + 700);
    pen.wire(x + 2100, y + 700, x + 1400, y + 700);
    pen.wire(x + 500, y - 1000, x - 100, y - 1000);
    pen.wire(x - 100, y - 1000, x - 100, y + 500);
    pen.wire(x - 100, y + 500, x + 500, y + 500);
    pen.wire(x - 100, y - 500, x, y - 500);
    pen.wire(x + 2000, y - 500, x + 2100, y - 500);
    pen.wire(x - 200, y, x, y);
    if (pen.has_r(6)) {
        pen.wire(x - 500, y + 900, x - 500, y);
        pen.wire(x - 500, y, x - 200, y);
    }
    x += 2200;
    pen.wire(x, y, x - 100, y);
}

}  // namespace calvera::host

// The Sallen-Key stage writer (see active_stage_writers.h).
//
// Parts 1 and 2 are the series parts into the non-inverting input, part 3 the shunt part there,
// part 4 the feedback part from the node between parts 1 and 2 to the output column (through
// part 14 when present), part 5 a part from the stage input to the op-amp column, parts 6 and 7
// the gain network on the inverting input, part 8 a shunt part at the node between parts 1 and
// 2 (or, with part 23, a part from ground to part 4's left end), parts 9 and 10 a series and a
// shunt part in front of the stage, parts 18, 19 and 22 a further series part, a feedback part
// from the output column and a shunt part, part 13 a part up to part 14 and part 23 a bypass
// below the row to the non-inverting input. Parts 11, 12, 15 to 17, 20 and 21 have no place of
// their own and are drawn where the previous part was.
#include "host/active_stage_pen.h"
#include "host/active_stage_writers.h"

namespace calvera::host {

using detail::stage_pen;

void write_orvex_sallen_key_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                  const Actcir& circuit, const param& design) {
    const stage_pen pen(es, ws, stage, circuit, design);
    std::int32_t px = x, py = y;
    int o = 1;
    if (pen.has(9)) x += 1000;
    if (pen.has(18)) x += 1000;
    const std::int32_t c = pen.r_nonzero(7) ? 2100 : 2000;
    std::int32_t g = y - 500;
    if (pen.has(19) || pen.has(21)) {
        g = y - 1500;
    } else {
        if (pen.has_r(6)) g -= 500;
        if (pen.has_r(5)) g -= 500;
    }
    bool merged = false;
    for (int i = 1; i <= 23; ++i) {
        if (!pen.has(i)) continue;
        int f = 0;
        switch (i) {
            case 1: px = x, py = y, o = 1; break;
            case 2:
                px = x + 1000, py = y, o = 1;
                if (pen.has_r(2) && stage.R[2] == 0) pen.wire(x + 1000, y, x + 2000, y);
                break;
            case 3:
                px = x + 2000, py = y, o = 0;
                if (pen.grounded(3)) pen.ground(x + 2000, y + 1000);
                break;
            case 4:
                px = x + 1000, py = y - 500, o = 1;
                pen.wire(x + 2000, y - 500, x + c + 1000, y - 500);
                if (!pen.has(14)) pen.wire(x + 1000, y - 500, x + 1000, y);
                break;
            case 5:
                px = x, py = y - 1000, o = 1;
                pen.wire(x + 1000, y - 1000, x + c, y - 1000);
                if (pen.has(8) && pen.has(23)) {
                    pen.wire(x, y - 1000, x, y - 800);
                    pen.wire(x, y - 800, x + 100, y - 800);
                    pen.wire(x + 100, y - 800, x + 100, y - 200);
                    pen.wire(x + 100, y - 200, x, y - 200);
                    pen.wire(x, y - 200, x, y);
                } else {
                    pen.wire(x, y - 1000, x, y);
                }
                break;
            case 6:
                if (pen.grounded(6)) {
                    px = x + c - 1000, py = g, o = 1;
                    pen.ground(x + c - 1000, g);
                } else {
                    px = x + c, py = g, o = 3;
                    f = 1;
                }
                break;
            case 7: px = x + c, py = g, o = 1; break;
            case 8:
                if (pen.has(23)) {
                    px = x, py = y - 500, o = 1;
                    if (pen.grounded(8)) pen.ground(x, y - 500);
                } else {
                    px = x + 1000, py = y, o = 0;
                    if (pen.grounded(8)) pen.ground(x + 1000, y + 1000);
                }
                break;
            case 9: px = x - 1000, py = y, o = 1; break;
            case 10:
                px = x, py = y, o = 0;
                if (pen.grounded(10)) pen.ground(x, y + 1000);
                break;
            case 13:
                px = x - 1000, py = y - 700, o = 1;
                pen.wire(x - 1000, y - 700, x - 1000, y);
                break;
            case 14:
                px = x, py = y - 700, o = 1;
                pen.wire(x, y - 700, x, y - 500);
                pen.wire(x, y - 500, x + 1000, y - 500);
                pen.wire(x + 1000, y - 700, x + 1100, y - 700);
                pen.wire(x + 1100, y - 700, x + 1100, y - 200);
                pen.wire(x + 1100, y - 200, x + 1000, y - 200);
                pen.wire(x + 1000, y - 200, x + 1000, y);
                break;
            case 18: px = x - 2000, py = y, o = 1; break;
            case 19:
                px = x - 1000, py = y - 1000, o = 0;
                pen.wire(x - 1000, y - 1000, x + c + 1000, y - 1000);
                break;
            case 22:
                px = x - 1000, py = y, o = 0;
                if (pen.grounded(22)) pen.ground(x - 1000, y + 1000);
                break;
            case 23:
                px = x + 500, py = y + 500, o = 1;
                pen.wire(x + 500, y + 500, x, y + 500);
                pen.wire(x, y + 500, x, y);
                pen.wire(x + 1500, y + 500, x + 2000, y + 500);
                pen.wire(x + 2000, y + 500, x + 2000, y);
                break;
            default: break;  // drawn where the previous part was
        }
        // Resistor 9 in series with a plain capacitor 1 is one element over both places.
        if (i == 1 && pen.has_r(9) && pen.plain_capacitor(1) && !pen.has(10) && stage.Crnew[9] == 0 &&
            circuit.lRdist == 0 && stage.lCrstage == 0) {
            pen.series_rc(9, 1, px - 500, py, o);
            pen.wire(px - 1000, py, px - 500, py);
            pen.wire(px + 500, py, px + 1000, py);
            merged = true;
            continue;
        }
        if (i == 9 && merged) continue;
        if (pen.r_nonzero(i)) {
            const bool line_code = i == 3 || i == 6 || i == 8 || i == 10 || i == 22;
            if (line_code && o == 1) {
                o = 3;
                px += 1000;
            }
            pen.resistor(i, line_code ? 55 : 54, px, py, o, f);
        }
        if (pen.c_nonzero(i)) pen.capacitor(i, px, py, o, i == 4 && pen.has_r(13) && pen.has_r(14) ? -200 : 200);
    }
    pen.op_amp(x + c, y - 400);
    if (c == 2100) pen.wire(x + c, y, x + 2000, y);
    pen.wire(x + c + 1000, y, x + c + 1000, g);
    pen.wire(x + c, y - 400, x + c, g);
    pen.wire(x + c + 900, y - 200, x + c + 1000, y - 200);
    pen.wire(x + c + 1000, y, x + c + 1100, y);
    x += c + 1100;
}

}  // namespace calvera::host

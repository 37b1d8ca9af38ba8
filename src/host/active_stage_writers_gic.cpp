// The GIC stage writer (see active_stage_writers.h).
//
// The converter's row nodes n1 to n5 lie at x + 1000 to x + 5000: part 1 into n1, part 2 from
// n1 to ground, parts 3 to 6 between the nodes, part 7 from n5 up to ground, part 8 from n5 to
// the feedback loop under the stage back to its input. The first op-amp (turned up, flipped)
// takes n1 on its non-inverting input and drives n4, the second (turned down, flipped) takes
// n5 and drives n2; both inverting inputs sit on n3. Part 9 is a series part in front of the
// stage, part 10 a shunt part at the converter's input and part 0 the input part that a GIC
// ladder stage hangs from the signal row 3000 above.
#include "host/active_stage_pen.h"
#include "host/active_stage_writers.h"

namespace calvera::host {

using detail::stage_pen;

namespace {

// Copies every value and flag of part `from` into part `to` of the stage.
void copy_part(astage& s, int to, int from) {
    s.R[to] = s.R[from];
    s.C[to] = s.C[from];
    s.Crnew[to] = s.Crnew[from];
    s.Qc[to] = s.Qc[from];
    s.Rs[to] = s.Rs[from];
    s.Rp[to] = s.Rp[from];
    s.Rpres[to] = s.Rpres[from];
    s.Cpres[to] = s.Cpres[from];
}

}  // namespace

void write_orvex_gic_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                           const Actcir& circuit, const param& design, int k) {
    const stage_pen pen(es, ws, stage, circuit, design);
    const bool ladder = circuit.lfdnr != 0 && circuit.nbiq - circuit.nall >= k;
    if (ladder) y += 3000;
    std::int32_t j = x;
    if (pen.has(9)) x += 1000;

    if (ladder && !pen.has(3)) {
        // No converter: a passive section, part 0 in series on the signal row and part 9 to
        // ground, drawn by the gain-stage writer.
        astage section = stage;
        copy_part(section, 1, 0);
        copy_part(section, 2, 9);
        x -= 1000;
        std::int32_t row = y - 3000;
        write_orvex_gain_stage(es, ws, section, x, row, circuit, design);
        y -= 3000;
        return;
    }

    // A resistor beside a plain capacitor is one element; otherwise a part with both is split.
    const auto combined = [&](int i) {
        return pen.has_r(i) && pen.plain_capacitor(i) && !pen.line_resistor(i);
    };
    const auto split = [&](int i) { return pen.has_r(i) && pen.has_c(i) && !combined(i); };

    const std::int32_t x0 = x;
    // A split part 10 stands at the converter's input with its resistor 1000 to the right: the
    // converter starts 1000 further on, so that the resistor does not land on node n1. A split
    // part 7 puts its resistor 1000 right of n5: part 8 and the stage's end move on by 1000
    // (`tail`) while the converter and its op-amps stay on their nodes.
    const bool split10 = split(10);
    if (split10) x += 1000;
    std::int32_t tail = 0;
    for (int i = 0; i <= 10; ++i) {
        if (!pen.has(i)) continue;
        std::int32_t px = x, py = y;
        int o = 1;
        switch (i) {
            case 0: {
                py = y - 3000;
                const std::int32_t dx = split(0) ? 2000 : 1000;
                const std::int32_t h = split(2) ? 3000 : 2000;
                pen.wire(x + dx, y - 3000, x + dx, y - 3000 + h);
                j = x + dx;
                break;
            }
            case 1:
                if (ladder) {
                    x += 1000;
                    px = x;
                    pen.wire(x, y, x, y - 1000);
                }
                break;
            case 2:
                px = x + 1000, o = 0;
                if (pen.grounded(2)) pen.ground(px, y + 1000);
                if (split(2) && !pen.line_resistor(2)) pen.ground(px + 1000, y + 1000);
                break;
            case 3:
                px = x + 1000;
                if (ladder && !pen.has(0)) {
                    pen.wire(px, y - 3000, px, y - 1000);
                    j = x;
                }
                break;
            case 4: px = x + 2000; break;
            case 5: px = x + 3000; break;
            case 6: px = x + 4000; break;
            case 7:
                px = x + 5000, py = y - 1000, o = 0;
                if (pen.grounded(7)) pen.ground(px, py, 3);
                break;
            case 8:
                px = x + 5000 + tail;
                pen.wire(x + 6000 + tail, y, x + 6000 + tail, y + 2300);
                pen.wire(x + 6000 + tail, y + 2300, x, y + 2300);
                pen.wire(x, y + 2300, x, y);
                break;
            case 9: px = x0 - 1000; break;
            case 10:
                px = x0, o = 0;
                if (pen.has(8)) {
                    py = y - 1000;
                    if (pen.grounded(10)) pen.ground(x0, y - 1000, 3);
                } else if (pen.grounded(10)) {
                    pen.ground(x0, y + 1000);
                }
                break;
            default: break;
        }
        if (combined(i)) {
            if (i == 0) pen.series_rc(0, 0, px, py, o);
            else pen.parallel_rc(i, px, py, o);
            continue;
        }
        if (pen.has_r(i)) {
            const int code = i == 2 || i == 7 || i == 10 ? 55 : 54;
            if (i == 7 || (i == 10 && pen.has(8))) {
                o = 2;
                py += 1000;
            }
            std::int32_t xr = px;
            if (pen.has_c(i) && (o == 0 || o == 2 || i == 0)) {
                xr = px + 1000;
                if (i == 7) tail += 1000;
                else if (i != 10) x += 1000;
                if (i != 0) pen.wire(xr, py, xr - 1000, py);
                // The far end of a resistor moved beside a vertical capacitor goes to ground as
                // the capacitor's does (part 2's second ground is drawn with its place).
                if ((i == 7 || i == 10) && !pen.line_resistor(i)) {
                    if (o == 2) pen.ground(xr, py - 1000, 3);
                    else pen.ground(xr, py + 1000);
                }
            }
            pen.resistor(i, code, xr, py, o);
            if (pen.has_c(i) && (o == 1 || o == 3) && i != 0) {
                py -= 1000;
                pen.wire(xr, py, xr, py + 1000);
                pen.wire(xr + 1000, py, xr + 1000, py + 1000);
            }
        }
        if (pen.has_c(i)) pen.capacitor(i, px, py, o);
    }

    const double eighth = pen.has_c(9) && !pen.has_r(8) ? 1.0 : 0.0;
    pen.op_amp(x + 2200, y - 1000, 2, 1, eighth);
    pen.op_amp(x + 3800, y + 1000, 0, 1, eighth);
    pen.wire(x + 2200, y - 1000, x + 3000, y - 1000);
    pen.wire(x + 3000, y - 1000, x + 3000, y + 1000);
    pen.wire(x + 3000, y + 1000, x + 3800, y + 1000);
    pen.wire(x + 2000, y - 1900, x + 2000, y - 2000);
    pen.wire(x + 2000, y - 2000, x + 4000, y - 2000);
    pen.wire(x + 4000, y - 2000, x + 4000, y);
    pen.wire(x + 4000, y + 1900, x + 4000, y + 2000);
    pen.wire(x + 4000, y + 2000, x + 2000, y + 2000);
    pen.wire(x + 2000, y + 2000, x + 2000, y);
    pen.wire(x + 1800, y - 1000, x + 1000, y - 1000);
    pen.wire(x + 1000, y - 1000, x + 1000, y);
    pen.wire(x + 4200, y + 1000, x + 5000, y + 1000);
    pen.wire(x + 5000, y + 1000, x + 5000, y);

    const std::int32_t t = x + 4000;
    x += 5500 + tail;
    if (pen.has(8)) x += 1000;
    if (ladder) {
        y -= 3000;
        pen.wire(j, y, x, y);
    } else {
        pen.wire(x, y, x - 200, y);
        pen.wire(x - 200, y, x - 200, y - 2000);
        pen.wire(x - 200, y - 2000, t, y - 2000);
    }
}

}  // namespace calvera::host

// The loop-biquad stage writer (see active_stage_writers.h): "Thomas 1" (kind 1), "Thomas 2"
// (kind 2) and Akerberg-Mossberg (kind 10) stages, alone or as links of the two leap-frog
// chains.
//
// A plain stage has up to three op-amps in a row: the front summing op-amp at x0 + 300 (its
// inverting input on the column x0 from y0 - 1400 up), the first integrator at x0 + 2500 and
// the second integrator (Thomas) or inverter (Akerberg-Mossberg) at x0 + 4700 / x0 + 4500.
// Part 1 brings the input to the front op-amp, part 4 is its feedback, parts 7 and 5 the first
// integrator's input and capacitor, parts 8 and 6 the second op-amp's, part 9 closes the loop
// from the last op-amp back to the front; parts 2 and 3 feed the input forward, 17 and 11 are
// further input parts, 22 a series part in front and 23 a shunt part at the input. The leap-frog
// forms move the stage 1400 down and add the parts and op-amps that reach into the
// neighbouring stages.
#include <algorithm>

#include "host/active_stage_pen.h"
#include "host/active_stage_writers.h"

namespace calvera::host {

using detail::stage_pen;

namespace {

struct loop_writer {
    const stage_pen& pen;
    const astage& s;
    const Actcir& c;
    int k;
    std::int32_t& x0;
    std::int32_t& y0;

    // Configurations, fixed on entry.
    bool in_chain = false, leap = false, leap10_1 = false, leap2_2 = false, leap10_2 = false, leapb = false,
         ileap3 = false, after3 = false, at_origin = false, loopback = false, no_front = false;
    bool thomas = false, am = false;
    // The largest x the standard rules of positions 1 to 3 recorded for the input line.
    bool recorded = false;
    std::int32_t input_end = -1;

    struct anchor {
        std::int32_t a, b;
        int o;
    };

    void w(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const { pen.wire(x1, y1, x2, y2); }
    void record(std::int32_t a) {
        input_end = recorded ? std::max(input_end, a) : a;
        recorded = true;
    }
    bool both(int i) const { return pen.has_r(i) && pen.has_c(i); }

    void configure(std::int32_t entry_x) {
        in_chain = k <= c.nbiq - c.nall;
        thomas = s.type == stage_thomas1 || s.type == stage_thomas2;
        am = s.type == stage_akerberg_mossberg;
        leap = c.leap && (s.type == stage_thomas2 || am) && in_chain;
        leap10_1 = leap && am && s.ileap == 1;
        leap2_2 = leap && s.type == stage_thomas2 && s.ileap == 2;
        leap10_2 = leap && am && s.ileap == 2;
        leapb = c.leapb && am && in_chain;
        ileap3 = c.leapb && s.ileap == 3;
        after3 = k > 1 && k - 1 <= Actcir::max_stage && c.stages[k - 1].ileap == 3;
        at_origin = entry_x == 0;
        loopback = leapb && !at_origin && pen.has_r(4);
        no_front = !pen.has(1) && !pen.has(9);
    }

    // The next stage of the chain has leap-frog role `role` (and, when `type_of` is not zero,
    // that kind).
    bool next_in_chain_has(int role, int type_of) const {
        if (!(k < c.nbiq - c.nall) || k + 1 > Actcir::max_stage) return false;
        const astage& n = c.stages[k + 1];
        return n.ileap == role && (type_of == 0 || n.type == type_of);
    }

    // The rule of position i: its anchor and wires; false when the position has no rule in
    // this configuration.
    bool place(int i, anchor& p) {
        const std::int32_t x = x0, y = y0;
        p.o = 1;
        switch (i) {
            case 1:
                if (ileap3 || leap || (leapb && at_origin)) {
                    p.a = x, p.b = y - 1400;
                    x0 += 1000;
                } else if (leapb) {
                    p.a = x - 900, p.b = y - 500;
                    w(x - 900, y - 500, x - 3400, y - 500);
                    w(x - 3400, y - 500, x - 3400, y - 1200);
                    w(x + 100, y - 500, x + 2200, y - 500);
                    x0 += 1000;
                } else {
                    p.a = x, p.b = y - 1000, p.o = 0;
                    w(x, y - 1000, x, y - 1400);
                    record(p.a);
                }
                return true;
            case 2:
                if (leap) {
                    const std::int32_t v = s.type == stage_thomas2 ? y : y - 500;
                    p.a = x + 4700, p.b = v;
                    w(x + 2200, y - 1200, x + 2200, v);
                    w(x + 2200, v, x + 4700, v);
                } else if (leapb && s.ileap == 0 && !after3) {
                    const std::int32_t a = at_origin ? x : x - 900;
                    p.a = a, p.b = y - 500;
                    if (!at_origin) {
                        w(x - 900, y - 500, x - 4400, y - 500);
                        w(x - 4400, y - 500, x - 4400, y - 1200);
                    }
                    w(a + 1000, y - 500, a + 4100, y - 500);
                    if (!at_origin) {
                        w(x + 6600, y - 3200, x + 6600, y - 2700);
                        w(x + 6600, y - 3200, x + 1000, y - 3200);
                    } else if (next_in_chain_has(0, stage_akerberg_mossberg)) {
                        w(x + 6600, y - 3200, x + 6600, y - 2700);
                    }
                    if (!pen.has(12)) w(a + 4100, y - 500, a + 4100, y - 1200);
                    x0 += 1000;
                } else if (after3) {
                    p.a = x + 200, p.b = y - 500;
                    w(x + 200, y - 500, x - 200, y - 500);
                    w(x + 1200, y - 500, x + 3200, y - 500);
                    w(x + 3200, y - 500, x + 3200, y - 1200);
                    x0 += 1000;
                } else if (ileap3) {
                    p.a = x + 5800, p.b = y - 3500;
                    w(x + 5800, y - 3500, x + 4500, y - 3500);
                    w(x + 4500, y - 3500, x + 4500, y - 1700);
                } else {
                    p.a = x + 2200, p.b = y - 1000, p.o = 0;
                    w(x + 2200, y - 1000, x + 2200, y - 1200);
                    record(p.a);
                }
                return true;
            case 3:
                if (leapb) {
                    p.a = x - 1000, p.b = y - 500;
                    w(x - 1000, y - 500, x - 4400, y - 500);
                    w(x - 4400, y - 500, x - 4400, y - 1200);
                    w(x, y - 500, x + 5600, y - 500);
                    w(x + 5600, y - 500, x + 5600, y - 1700);
                    x0 += 1000;
                } else if (thomas) {
                    p.a = x + 4400, p.b = y - 1000, p.o = 0;
                    record(p.a);
                } else if (am) {
                    p.a = x + 4600, p.b = y - 1100, p.o = 0;
                    w(x + 4600, y - 100, x + 4600, y);
                    w(x + 4600, y - 1100, x + 4600, y - 1700);
                    record(p.a);
                } else {
                    return false;
                }
                return true;
            case 4: {
                const std::int32_t v = leap10_1 || ileap3 ? y - 1700 : y - 2200;
                p.a = x, p.b = v;
                w(x + 1000, v, x + 1200, v);
                w(x + 1200, v, x + 1200, y - 1200);
                if (loopback && !pen.has_r(3)) w(x + 1200, v + 1000, x + 1200, v + 1700);
                return true;
            }
            case 5:
                if (both(5)) {
                    p.a = x + 2200, p.b = y - 2000;
                    w(x + 3200, y - 2000, x + 3400, y - 2000);
                    w(x + 2200, y - 2000, x + 2200, y - 1200);
                    if (thomas) w(x + 3400, y - 2000, x + 3400, y - 1000);
                } else {
                    p.a = x + 2200, p.b = y - 1500;
                    if (thomas) w(x + 3400, y - 1500, x + 3400, y - 1000);
                    w(x + 3200, y - 1500, x + 3400, y - 1500);
                    w(x + 2200, y - 1500, x + 2200, y - 1200);
                }
                return true;
            case 6:
                if (am) {
                    p.a = x + 3600, p.b = y - 2000;
                    w(x + 4600, y - 2000, x + 4600, y - 1700);
                    w(x + 4600, y - 1700, x + 4500, y - 1700);
                    w(x + 3600, y - 2000, x + 3400, y - 2000);
                    w(x + 3400, y - 2000, x + 3400, y - 1500);
                } else if (thomas && both(6)) {
                    p.a = x + 4400, p.b = y - 1800;
                    w(x + 5400, y - 1300, x + 5600, y - 1300);
                    w(x + 5400, y - 1800, x + 5600, y - 1800);
                    w(x + 4400, y - 1800, x + 4400, y - 1000);
                } else if (thomas) {
                    p.a = x + 4400, p.b = y - 1300;
                    w(x + 5400, y - 1300, x + 5600, y - 1300);
                    w(x + 4400, y - 1300, x + 4400, y - 1000);
                } else {
                    return false;
                }
                return true;
            case 7: p.a = x + 1200, p.b = y - 1200; return true;
            case 8:
                if (am) p.a = x + 4600, p.b = y - 1700;
                else if (thomas) p.a = x + 3400, p.b = y - 1000;
                else return false;
                return true;
            case 9: {
                const std::int32_t a = ileap3 ? x + 500 : x + 2300;
                const std::int32_t v = leap10_1 ? y - 3800 : leap10_2 ? y - 3900 : ileap3 ? y - 3700 : y - 2700;
                const std::int32_t e = ileap3 ? x + 3500 : x + 5600;
                p.a = a, p.b = v;
                w(a, v, x, v);
                w(x, v, x, y - 1400);
                w(a + 1000, v, e, v);
                if (after3 && s.pos == 0) {
                    w(x + 5600, v, x + 5600, v - 800);
                    w(x + 5600, v - 800, x + 200, v - 800);
                    w(x + 5600, v - 500, x + 1200, v - 500);
                }
                if (am && !ileap3) {
                    w(x + 5600, v, x + 5600, y - 1000);
                    w(x + 5600, y - 1000, x + 3400, y - 1000);
                } else if (am) {
                    w(x + 3500, v, x + 3500, y - 1000);
                    w(x + 3500, y - 1000, x + 3400, y - 1000);
                } else if (thomas) {
                    w(x + 5600, v, x + 5600, y - 800);
                }
                return true;
            }
            case 10:
                if (!ileap3) return false;
                p.a = x + 3200, p.b = y - 500;
                w(x + 2300, y - 500, x + 3200, y - 500);
                w(x + 4200, y - 500, x + 5500, y - 500);
                w(x + 5500, y - 500, x + 5500, y - 1500);
                return true;
            case 11:
                if (leap10_2 && leapb) w(x - 100, y - 2300, x, y - 2300);
                if (leapb) {
                    p.a = x + 5600, p.b = y - 3200;
                    w(x + 5600, y - 3200, x, y - 3200);
                    w(x, y - 3200, x, y - 2700);
                } else {
                    p.a = x - 1100, p.b = y - 2300;
                    w(x - 100, y - 2300, x, y - 2300);
                }
                return true;
            case 12:
                if (ileap3) {
                    p.a = x + 6800, p.b = y - 3200;
                    w(x + 6800, y - 3200, x + 4600, y - 3200);
                    w(x + 4600, y - 3200, x + 4600, y - 2700);
                } else if (next_in_chain_has(3, 0)) {
                    p.a = x + 4800, p.b = y - 500;
                    w(x + 4800, y - 500, x + 2200, y - 500);
                    w(x + 5800, y - 500, x + 7800, y - 500);
                } else if (leapb) {
                    p.a = x + 5600, p.b = y - 3200;
                } else if (leap10_2) {
                    p.a = x + 5700, p.b = y - 200;
                    w(x + 5700, y - 200, x + 2100, y - 200);
                    w(x + 2100, y - 200, x + 2100, y - 2500);
                } else if (leap) {
                    p.a = x + 5700, p.b = y - 200;
                    w(x + 6700, y - 200, x + 7900, y - 200);
                    w(x + 7900, y - 200, x + 7900, y - 2700);
                    w(x + 5700, y - 200, x + 2200, y - 200);
                    w(x + 2200, y - 200, x + 2200, y - 500);
                } else {
                    return false;
                }
                return true;
            case 13:
                if (ileap3 || leap10_1) {
                    p.a = x - 900, p.b = y - 2700;
                    w(x - 900, y - 2700, x - 1000, y - 2700);
                    w(x + 100, y - 2700, x + 400, y - 2700);
                } else if (leap2_2) {
                    p.a = x + 1200, p.b = y - 2200;
                    w(x + 2200, y - 2200, x + 3500, y - 2200);
                } else if (leap10_2) {
                    p.a = x + 4500, p.b = y - 3000;
                } else if (leapb) {
                    p.a = x + 5800, p.b = y - 200;
                    w(x + 5800, y - 200, x + 2200, y - 200);
                    w(x + 2200, y - 200, x + 2200, y - 1200);
                    w(x + 6800, y - 200, x + 7900, y - 200);
                    w(x + 7900, y - 200, x + 7900, y - 2500);
                } else {
                    return false;
                }
                return true;
            case 14:
                if (ileap3) {
                    p.a = x + 100, p.b = y - 3000;
                    w(x + 1100, y - 3000, x + 1300, y - 3000);
                    w(x + 1300, y - 3000, x + 1300, y - 2500);
                } else if (after3) {
                    p.a = x - 200, p.b = y - 200;
                    w(x - 200, y - 200, x - 1400, y - 200);
                    w(x + 800, y - 200, x + 2200, y - 200);
                    w(x + 2200, y - 200, x + 2200, y - 500);
                } else if (leap2_2) {
                    p.a = x + 3400, p.b = y - 2500;
                    w(x + 3400, y - 3000, x + 3400, y - 2200);
                    w(x + 4400, y - 2500, x + 4400, y - 2000);
                } else if (leap10_1) {
                    p.a = x + 100, p.b = y - 3000;
                    w(x + 100, y - 3000, x + 100, y - 2700);
                    w(x + 1100, y - 3000, x + 1300, y - 3000);
                    w(x + 1300, y - 3000, x + 1300, y - 2500);
                } else if (leap10_2) {
                    p.a = x + 3500, p.b = y - 3300;
                    w(x + 4500, y - 3300, x + 4500, y - 3000);
                    w(x + 4500, y - 3000, x + 4400, y - 3000);
                    w(x + 3500, y - 3300, x + 3300, y - 3300);
                    w(x + 3300, y - 3300, x + 3300, y - 2800);
                } else {
                    return false;
                }
                return true;
            case 15:
                if (ileap3) {
                    p.a = x + 1300, p.b = y - 2500;
                    w(x + 2300, y - 2500, x + 2300, y - 1200);
                } else if (leap2_2) {
                    const bool lossy = pen.has_c(15) && c.lCloss && s.Rp[15] != 0 && (s.Rs[15] != 0 || s.Rq[15] != 0);
                    const std::int32_t v = lossy ? y - 2400 : y - 2500;
                    p.a = x + 4400, p.b = v;
                    w(x + 5400, v, x + 5400, v + 700);
                    w(x + 5400, v + 700, x + 4400, v + 700);
                    w(x + 4400, v + 700, x + 4400, v + 1200);
                } else if (leap10_1) {
                    p.a = x + 1300, p.b = y - 2500;
                    w(x + 2300, y - 2500, x + 2300, y - 2200);
                    w(x + 2300, y - 2200, x + 2200, y - 2200);
                    w(x + 2200, y - 2200, x + 2200, y - 2000);
                    if (!both(5)) w(x + 2200, y - 2000, x + 2200, y - 1500);
                } else if (leap10_2) {
                    p.a = x + 2100, p.b = y - 2800;
                    w(x + 3100, y - 2800, x + 3300, y - 2800);
                    w(x + 2100, y - 2800, x + 2100, y - 2500);
                } else {
                    return false;
                }
                return true;
            case 16:
                if (ileap3) {
                    p.a = x + 1500, p.b = y - 3500;
                    w(x + 1500, y - 3500, x + 100, y - 3500);
                    w(x + 100, y - 3500, x + 100, y - 2700);
                    w(x + 2500, y - 3500, x + 3500, y - 3500);
                } else if (leap2_2) {
                    p.a = x + 5600, p.b = y - 3000;
                    w(x + 5600, y - 3000, x + 3400, y - 3000);
                } else if (leap10_1) {
                    p.a = x + 3300, p.b = y - 3500;
                    w(x + 100, y - 3500, x + 100, y - 3000);
                    w(x + 3300, y - 3500, x + 100, y - 3500);
                    w(x + 4300, y - 3500, x + 5600, y - 3500);
                } else if (leap10_2) {
                    p.a = x + 1200, p.b = y - 3600;
                    w(x, y - 3600, x + 1200, y - 3600);
                } else {
                    return false;
                }
                return true;
            case 17:
                p.a = x + 1100, p.b = y - 2500;
                w(x + 1100, y - 2500, x + 1100, y - 2200);
                return true;
            case 18:
                if (!ileap3) return false;
                p.a = x + 4200, p.b = y - 200;
                w(x + 2300, y - 1200, x + 2300, y - 200);
                w(x + 2300, y - 200, x + 4200, y - 200);
                w(x + 5200, y - 200, x + 5600, y - 200);
                w(x + 5600, y - 200, x + 5600, y - 2500);
                return true;
            case 19:
                if (!ileap3) return false;
                p.a = x + 3500, p.b = y - 1700;
                return true;
            case 20:
                if (!ileap3) return false;
                p.a = x + 4500, p.b = y - 2000;
                w(x + 5500, y - 2000, x + 5500, y - 1500);
                w(x + 5500, y - 1500, x + 5400, y - 1500);
                return true;
            case 21:
                if (!ileap3) return false;
                p.a = x + 3600, p.b = y - 2700;
                w(x + 3600, y - 2700, x + 3500, y - 2700);
                return true;
            case 22: p.a = x - 1000, p.b = y; return true;
            case 23:
                p.a = x, p.b = y, p.o = 0;
                if ((pen.has_r(23) && !pen.line_resistor(23)) || pen.has_c(23)) pen.ground(x, y + 1000);
                return true;
            case 24:
                if (!ileap3) return false;
                p.a = x + 4600, p.b = y - 3000;
                w(x + 5600, y - 3000, x + 5600, y - 2500);
                w(x + 5600, y - 2500, x + 5500, y - 2500);
                return true;
            default: return false;
        }
    }

    // The parts of position i at the anchor: one parallel R-C element, or the resistor with the
    // capacitor 500 below it.
    void parts(int i, const anchor& p) const {
        if (pen.has_r(i) && pen.plain_capacitor(i) && !pen.lines_modelled()) {
            pen.parallel_rc(i, p.a, p.b, p.o);
            return;
        }
        std::int32_t cb = p.b;
        if (pen.has_r(i)) {
            pen.resistor(i, i == 23 ? 55 : 54, p.a, p.b, p.o);
            if (pen.has_c(i)) {
                cb = p.b + 500;
                w(p.a, p.b + 500, p.a, p.b);
                w(p.a + 1000, p.b + 500, p.a + 1000, p.b);
            }
        }
        if (pen.has_c(i)) {
            // The capacitor of position 7 of an Akerberg-Mossberg stage with capacitor 17 whose
            // only loss is a parallel one is marked for its host model.
            const bool marked = i == 7 && am && pen.has_c(17) && s.Rp[7] != 0 && s.Rs[7] == 0 && s.Rq[7] == 0;
            pen.capacitor(i, p.a, cb, p.o, 200, false, marked ? 1.0 : 0.0);
        }
    }

    void op_amps() const {
        const std::int32_t x = x0, y = y0;
        if (!no_front) {
            pen.op_amp(x + 300, y - 1400);
            w(x, y - 1400, x + 300, y - 1400);
            pen.ground(x + 300, y - 1000);
        }
        if (am) pen.op_amp(x + 2500, y - 800, 1, 1);
        else pen.op_amp(x + 2500, y - 1200);
        w(x + 2200, y - 1200, x + 2500, y - 1200);
        pen.ground(x + 2500, y - 800);
        if (no_front) {
            w(x + 3400, y - 1000, x + 5600, y - 1000);
            w(x + 5600, y - 1000, x + 5600, y - 1700);
        }
        if (am && ileap3) {
            w(x + 1200, y - 500, x + 1200, y - 1200);
            pen.op_amp(x + 4500, y - 1700);
            pen.op_amp(x + 4600, y - 2700);
            pen.ground(x + 4500, y - 1300);
            pen.ground(x + 4600, y - 2300);
        } else if (am) {
            pen.op_amp(x + 4500, y - 1700, 3, 1);
            w(x + 3600, y - 1500, x + 3400, y - 1500);
            pen.ground(x + 4500, y - 1300);
        } else if (thomas) {
            pen.op_amp(x + 4700, y - 1000);
            w(x + 4400, y - 1000, x + 4700, y - 1000);
            pen.ground(x + 4700, y - 600);
        }
        if (leap2_2) {
            pen.op_amp(x + 3500, y - 2200);
            pen.ground(x + 3500, y - 1800);
        } else if (leap10_1 || ileap3) {
            pen.op_amp(x + 400, y - 2700);
            pen.ground(x + 400, y - 2300);
        } else if (leap10_2) {
            const std::int32_t cx = x - 100, d = y - 1300;
            pen.op_amp(cx + 2500, d - 800, 1, 1);
            w(cx + 2200, d - 1200, cx + 2500, d - 1200);
            pen.ground(cx + 2500, d - 800);
            pen.op_amp(cx + 4500, d - 1700, 3, 1);
            w(cx + 3600, d - 1500, cx + 3400, d - 1500);
            pen.ground(cx + 4500, d - 1300);
            w(cx + 3400, d - 1000, cx + 5600, d - 1000);
            w(cx + 5600, d - 1000, cx + 5600, d - 2300);
            w(cx + 5600, d - 2300, cx + 2300, d - 2300);
        }
    }

    int tap() const {
        if (loopback) return 0;
        if (am) {
            if (leap || leapb) return 2;
            return s.pos == 0 ? 2 : s.pos == 2 ? 1 : 0;
        }
        return (s.type == stage_thomas2 && s.pos2 == 0) || (s.type == stage_thomas1 && s.pos == 1) ? 0 : 1;
    }

    void draw(std::int32_t entry_x) {
        configure(entry_x);
        if (no_front) x0 -= 1200;
        if (pen.has(22)) x0 += 1000;
        if (leap || leapb) y0 += 1400;
        for (int i = 1; i <= astage::elements - 1; ++i) {
            if (!pen.has(i)) continue;
            anchor p{};
            if (!place(i, p)) {
                // No place in this configuration: left out rather than laid over another part.
                pen.left_out();
                continue;
            }
            parts(i, p);
        }
        op_amps();
        const bool chained = leap || leapb;
        // The input line runs to the furthest input part; a stage without one gets none.
        if (!chained && recorded) w(x0, y0, input_end, y0);
        if (loopback) {
            if (pen.has_r(3)) {
                w(x0 + 1200, y0 - 2200, x0 + 1200, y0 - 3200);
                w(x0 + 1200, y0 - 3200, x0, y0 - 3200);
            } else {
                w(x0, y0 - 2700, x0, y0 - 3200);
            }
        }
        std::int32_t t = 0, u = 0;
        switch (tap()) {
            case 0:
                t = x0 + 1200, u = y0 - 2200;
                if (!both(4)) w(t, u, x0 + 1200, y0 - 1700);
                break;
            case 1:
                t = x0 + 3400, u = y0 - 2200;
                w(t, u, x0 + 3400, both(5) ? y0 - 2000 : y0 - 1500);
                break;
            default:
                t = x0 + 5600, u = am ? y0 - 1000 : y0 - 800;
                break;
        }
        if (chained) {
            x0 += 5600;
            y0 -= 1400;
            if (loopback) x0 += 400;
        } else {
            x0 += 6000;
        }
        if (loopback || !chained) {
            w(t, u, x0 - 200, u);
            w(x0 - 200, u, x0 - 200, y0);
            w(x0 - 200, y0, x0, y0);
        }
    }
};

}  // namespace

void write_orvex_loop_biquad_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                   const Actcir& circuit, const param& design, int k) {
    const stage_pen pen(es, ws, stage, circuit, design);
    loop_writer writer{pen, stage, circuit, k, x, y};
    writer.draw(x);
}

}  // namespace calvera::host

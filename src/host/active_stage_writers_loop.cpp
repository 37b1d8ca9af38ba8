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

    // The rule of position i (the table below): its anchor and wires; false when the position
    // has no rule in this configuration.
    bool place(int i, anchor& p);

    // The irregular rules, drawn in code: the input of a leap-frog band-pass chain's link
    // (position 2), the loop closing from the last op-amp back to the front (position 9) and the
    // grounded shunt part at the input (position 23).
    static bool chain_input(loop_writer& l, anchor& p) {
        const std::int32_t x = l.x0, y = l.y0;
        const std::int32_t a = l.at_origin ? x : x - 900;
        p.a = a, p.b = y - 500;
        if (!l.at_origin) {
            l.w(x - 900, y - 500, x - 4400, y - 500);
            l.w(x - 4400, y - 500, x - 4400, y - 1200);
        }
        l.w(a + 1000, y - 500, a + 4100, y - 500);
        if (!l.at_origin) {
            l.w(x + 6600, y - 3200, x + 6600, y - 2700);
            l.w(x + 6600, y - 3200, x + 1000, y - 3200);
        } else if (l.next_in_chain_has(0, stage_akerberg_mossberg)) {
            l.w(x + 6600, y - 3200, x + 6600, y - 2700);
        }
        if (!l.pen.has(12)) l.w(a + 4100, y - 500, a + 4100, y - 1200);
        l.x0 += 1000;
        return true;
    }
    static bool loop_close(loop_writer& l, anchor& p) {
        const std::int32_t x = l.x0, y = l.y0;
        const std::int32_t a = l.ileap3 ? x + 500 : x + 2300;
        const std::int32_t v = l.leap10_1 ? y - 3800 : l.leap10_2 ? y - 3900 : l.ileap3 ? y - 3700 : y - 2700;
        const std::int32_t e = l.ileap3 ? x + 3500 : x + 5600;
        p.a = a, p.b = v;
        l.w(a, v, x, v);
        l.w(x, v, x, y - 1400);
        l.w(a + 1000, v, e, v);
        if (l.after3 && l.s.pos == 0) {
            l.w(x + 5600, v, x + 5600, v - 800);
            l.w(x + 5600, v - 800, x + 200, v - 800);
            l.w(x + 5600, v - 500, x + 1200, v - 500);
        }
        if (l.am && !l.ileap3) {
            l.w(x + 5600, v, x + 5600, y - 1000);
            l.w(x + 5600, y - 1000, x + 3400, y - 1000);
        } else if (l.am) {
            l.w(x + 3500, v, x + 3500, y - 1000);
            l.w(x + 3500, y - 1000, x + 3400, y - 1000);
        } else if (l.thomas) {
            l.w(x + 5600, v, x + 5600, y - 800);
        }
        return true;
    }
    static bool input_shunt(loop_writer& l, anchor& p) {
        p.a = l.x0, p.b = l.y0, p.o = 0;
        if ((l.pen.has_r(23) && !l.pen.line_resistor(23)) || l.pen.has_c(23)) l.pen.ground(l.x0, l.y0 + 1000);
        return true;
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
        if (am)
            pen.op_amp(x + 2500, y - 800, 1, 1);
        else
            pen.op_amp(x + 2500, y - 1200);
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
            default: t = x0 + 5600, u = am ? y0 - 1000 : y0 - 800; break;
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

// One rule of a part position: taken when `when` holds (always when it is empty), the first of
// the position's rules to hold wins. It puts the parts' anchor at (x + dx, y + dy) from the
// stage's running position, draws its wires in order and, as its flags say, moves the running
// position 1000 on or records the anchor for the input line; a rule with `draw` does all that
// in code.
struct segment {
    std::int32_t x1, y1, x2, y2;  // from the stage's running position; all zero: the list's end
};
enum : int { advance = 1, records = 2 };
struct position_rule {
    int position;
    bool (*when)(const loop_writer&);
    std::int32_t dx, dy;
    int o, flags;
    segment wires[5];
    bool (*draw)(loop_writer&, loop_writer::anchor&);
};

using W = loop_writer;
const position_rule rules[] = {
    {1, [](const W& l) { return l.ileap3 || l.leap || (l.leapb && l.at_origin); }, 0, -1400, 1, advance, {}, nullptr},
    {1, [](const W& l) { return l.leapb; }, -900, -500, 1, advance,
     {{-900, -500, -3400, -500}, {-3400, -500, -3400, -1200}, {100, -500, 2200, -500}}, nullptr},
    {1, nullptr, 0, -1000, 0, records, {{0, -1000, 0, -1400}}, nullptr},

    {2, [](const W& l) { return l.leap && l.s.type == stage_thomas2; }, 4700, 0, 1, 0,
     {{2200, -1200, 2200, 0}, {2200, 0, 4700, 0}}, nullptr},
    {2, [](const W& l) { return l.leap; }, 4700, -500, 1, 0, {{2200, -1200, 2200, -500}, {2200, -500, 4700, -500}},
     nullptr},
    {2, [](const W& l) { return l.leapb && l.s.ileap == 0 && !l.after3; }, 0, 0, 1, 0, {}, W::chain_input},
    {2, [](const W& l) { return l.after3; }, 200, -500, 1, advance,
     {{200, -500, -200, -500}, {1200, -500, 3200, -500}, {3200, -500, 3200, -1200}}, nullptr},
    {2, [](const W& l) { return l.ileap3; }, 5800, -3500, 1, 0, {{5800, -3500, 4500, -3500}, {4500, -3500, 4500, -1700}},
     nullptr},
    {2, nullptr, 2200, -1000, 0, records, {{2200, -1000, 2200, -1200}}, nullptr},

    {3, [](const W& l) { return l.leapb; }, -1000, -500, 1, advance,
     {{-1000, -500, -4400, -500}, {-4400, -500, -4400, -1200}, {0, -500, 5600, -500}, {5600, -500, 5600, -1700}},
     nullptr},
    {3, [](const W& l) { return l.thomas; }, 4400, -1000, 0, records, {}, nullptr},
    {3, [](const W& l) { return l.am; }, 4600, -1100, 0, records, {{4600, -100, 4600, 0}, {4600, -1100, 4600, -1700}},
     nullptr},

    // The feedback part; in a loop-back link without resistor 3 it also joins the row above.
    {4, [](const W& l) { return (l.leap10_1 || l.ileap3) && l.loopback && !l.pen.has_r(3); }, 0, -1700, 1, 0,
     {{1000, -1700, 1200, -1700}, {1200, -1700, 1200, -1200}, {1200, -700, 1200, 0}}, nullptr},
    {4, [](const W& l) { return l.leap10_1 || l.ileap3; }, 0, -1700, 1, 0,
     {{1000, -1700, 1200, -1700}, {1200, -1700, 1200, -1200}}, nullptr},
    {4, [](const W& l) { return l.loopback && !l.pen.has_r(3); }, 0, -2200, 1, 0,
     {{1000, -2200, 1200, -2200}, {1200, -2200, 1200, -1200}, {1200, -1200, 1200, -500}}, nullptr},
    {4, nullptr, 0, -2200, 1, 0, {{1000, -2200, 1200, -2200}, {1200, -2200, 1200, -1200}}, nullptr},

    {5, [](const W& l) { return l.both(5) && l.thomas; }, 2200, -2000, 1, 0,
     {{3200, -2000, 3400, -2000}, {2200, -2000, 2200, -1200}, {3400, -2000, 3400, -1000}}, nullptr},
    {5, [](const W& l) { return l.both(5); }, 2200, -2000, 1, 0, {{3200, -2000, 3400, -2000}, {2200, -2000, 2200, -1200}},
     nullptr},
    {5, [](const W& l) { return l.thomas; }, 2200, -1500, 1, 0,
     {{3400, -1500, 3400, -1000}, {3200, -1500, 3400, -1500}, {2200, -1500, 2200, -1200}}, nullptr},
    {5, nullptr, 2200, -1500, 1, 0, {{3200, -1500, 3400, -1500}, {2200, -1500, 2200, -1200}}, nullptr},

    {6, [](const W& l) { return l.am; }, 3600, -2000, 1, 0,
     {{4600, -2000, 4600, -1700}, {4600, -1700, 4500, -1700}, {3600, -2000, 3400, -2000}, {3400, -2000, 3400, -1500}},
     nullptr},
    {6, [](const W& l) { return l.thomas && l.both(6); }, 4400, -1800, 1, 0,
     {{5400, -1300, 5600, -1300}, {5400, -1800, 5600, -1800}, {4400, -1800, 4400, -1000}}, nullptr},
    {6, [](const W& l) { return l.thomas; }, 4400, -1300, 1, 0, {{5400, -1300, 5600, -1300}, {4400, -1300, 4400, -1000}},
     nullptr},

    {7, nullptr, 1200, -1200, 1, 0, {}, nullptr},

    {8, [](const W& l) { return l.am; }, 4600, -1700, 1, 0, {}, nullptr},
    {8, [](const W& l) { return l.thomas; }, 3400, -1000, 1, 0, {}, nullptr},

    {9, nullptr, 0, 0, 1, 0, {}, W::loop_close},

    {10, [](const W& l) { return l.ileap3; }, 3200, -500, 1, 0,
     {{2300, -500, 3200, -500}, {4200, -500, 5500, -500}, {5500, -500, 5500, -1500}}, nullptr},

    {11, [](const W& l) { return l.leap10_2 && l.leapb; }, 5600, -3200, 1, 0,
     {{-100, -2300, 0, -2300}, {5600, -3200, 0, -3200}, {0, -3200, 0, -2700}}, nullptr},
    {11, [](const W& l) { return l.leapb; }, 5600, -3200, 1, 0, {{5600, -3200, 0, -3200}, {0, -3200, 0, -2700}},
     nullptr},
    {11, nullptr, -1100, -2300, 1, 0, {{-100, -2300, 0, -2300}}, nullptr},

    {12, [](const W& l) { return l.ileap3; }, 6800, -3200, 1, 0, {{6800, -3200, 4600, -3200}, {4600, -3200, 4600, -2700}},
     nullptr},
    {12, [](const W& l) { return l.next_in_chain_has(3, 0); }, 4800, -500, 1, 0,
     {{4800, -500, 2200, -500}, {5800, -500, 7800, -500}}, nullptr},
    {12, [](const W& l) { return l.leapb; }, 5600, -3200, 1, 0, {}, nullptr},
    {12, [](const W& l) { return l.leap10_2; }, 5700, -200, 1, 0, {{5700, -200, 2100, -200}, {2100, -200, 2100, -2500}},
     nullptr},
    {12, [](const W& l) { return l.leap; }, 5700, -200, 1, 0,
     {{6700, -200, 7900, -200}, {7900, -200, 7900, -2700}, {5700, -200, 2200, -200}, {2200, -200, 2200, -500}}, nullptr},

    {13, [](const W& l) { return l.ileap3 || l.leap10_1; }, -900, -2700, 1, 0,
     {{-900, -2700, -1000, -2700}, {100, -2700, 400, -2700}}, nullptr},
    {13, [](const W& l) { return l.leap2_2; }, 1200, -2200, 1, 0, {{2200, -2200, 3500, -2200}}, nullptr},
    {13, [](const W& l) { return l.leap10_2; }, 4500, -3000, 1, 0, {}, nullptr},
    {13, [](const W& l) { return l.leapb; }, 5800, -200, 1, 0,
     {{5800, -200, 2200, -200}, {2200, -200, 2200, -1200}, {6800, -200, 7900, -200}, {7900, -200, 7900, -2500}},
     nullptr},

    {14, [](const W& l) { return l.ileap3; }, 100, -3000, 1, 0, {{1100, -3000, 1300, -3000}, {1300, -3000, 1300, -2500}},
     nullptr},
    {14, [](const W& l) { return l.after3; }, -200, -200, 1, 0,
     {{-200, -200, -1400, -200}, {800, -200, 2200, -200}, {2200, -200, 2200, -500}}, nullptr},
    {14, [](const W& l) { return l.leap2_2; }, 3400, -2500, 1, 0, {{3400, -3000, 3400, -2200}, {4400, -2500, 4400, -2000}},
     nullptr},
    {14, [](const W& l) { return l.leap10_1; }, 100, -3000, 1, 0,
     {{100, -3000, 100, -2700}, {1100, -3000, 1300, -3000}, {1300, -3000, 1300, -2500}}, nullptr},
    {14, [](const W& l) { return l.leap10_2; }, 3500, -3300, 1, 0,
     {{4500, -3300, 4500, -3000}, {4500, -3000, 4400, -3000}, {3500, -3300, 3300, -3300}, {3300, -3300, 3300, -2800}},
     nullptr},

    {15, [](const W& l) { return l.ileap3; }, 1300, -2500, 1, 0, {{2300, -2500, 2300, -1200}}, nullptr},
    // A lossy capacitor 15 (its loss resistor drawn beside it) sits 100 lower.
    {15,
     [](const W& l) {
         return l.leap2_2 && l.pen.has_c(15) && l.c.lCloss && l.s.Rp[15] != 0 && (l.s.Rs[15] != 0 || l.s.Rq[15] != 0);
     },
     4400, -2400, 1, 0, {{5400, -2400, 5400, -1700}, {5400, -1700, 4400, -1700}, {4400, -1700, 4400, -1200}}, nullptr},
    {15, [](const W& l) { return l.leap2_2; }, 4400, -2500, 1, 0,
     {{5400, -2500, 5400, -1800}, {5400, -1800, 4400, -1800}, {4400, -1800, 4400, -1300}}, nullptr},
    {15, [](const W& l) { return l.leap10_1 && l.both(5); }, 1300, -2500, 1, 0,
     {{2300, -2500, 2300, -2200}, {2300, -2200, 2200, -2200}, {2200, -2200, 2200, -2000}}, nullptr},
    {15, [](const W& l) { return l.leap10_1; }, 1300, -2500, 1, 0,
     {{2300, -2500, 2300, -2200}, {2300, -2200, 2200, -2200}, {2200, -2200, 2200, -2000}, {2200, -2000, 2200, -1500}},
     nullptr},
    {15, [](const W& l) { return l.leap10_2; }, 2100, -2800, 1, 0, {{3100, -2800, 3300, -2800}, {2100, -2800, 2100, -2500}},
     nullptr},

    {16, [](const W& l) { return l.ileap3; }, 1500, -3500, 1, 0,
     {{1500, -3500, 100, -3500}, {100, -3500, 100, -2700}, {2500, -3500, 3500, -3500}}, nullptr},
    {16, [](const W& l) { return l.leap2_2; }, 5600, -3000, 1, 0, {{5600, -3000, 3400, -3000}}, nullptr},
    {16, [](const W& l) { return l.leap10_1; }, 3300, -3500, 1, 0,
     {{100, -3500, 100, -3000}, {3300, -3500, 100, -3500}, {4300, -3500, 5600, -3500}}, nullptr},
    {16, [](const W& l) { return l.leap10_2; }, 1200, -3600, 1, 0, {{0, -3600, 1200, -3600}}, nullptr},

    {17, nullptr, 1100, -2500, 1, 0, {{1100, -2500, 1100, -2200}}, nullptr},

    {18, [](const W& l) { return l.ileap3; }, 4200, -200, 1, 0,
     {{2300, -1200, 2300, -200}, {2300, -200, 4200, -200}, {5200, -200, 5600, -200}, {5600, -200, 5600, -2500}},
     nullptr},
    {19, [](const W& l) { return l.ileap3; }, 3500, -1700, 1, 0, {}, nullptr},
    {20, [](const W& l) { return l.ileap3; }, 4500, -2000, 1, 0, {{5500, -2000, 5500, -1500}, {5500, -1500, 5400, -1500}},
     nullptr},
    {21, [](const W& l) { return l.ileap3; }, 3600, -2700, 1, 0, {{3600, -2700, 3500, -2700}}, nullptr},
    {22, nullptr, -1000, 0, 1, 0, {}, nullptr},
    {23, nullptr, 0, 0, 0, 0, {}, W::input_shunt},
    {24, [](const W& l) { return l.ileap3; }, 4600, -3000, 1, 0, {{5600, -3000, 5600, -2500}, {5600, -2500, 5500, -2500}},
     nullptr},
};

bool loop_writer::place(int i, anchor& p) {
    for (const position_rule& r : rules) {
        if (r.position != i || (r.when != nullptr && !r.when(*this))) continue;
        if (r.draw != nullptr) {
            p.o = 1;
            return r.draw(*this, p);
        }
        const std::int32_t x = x0, y = y0;
        p.a = x + r.dx, p.b = y + r.dy, p.o = r.o;
        for (const segment& g : r.wires) {
            if (g.x1 == 0 && g.y1 == 0 && g.x2 == 0 && g.y2 == 0) break;
            w(x + g.x1, y + g.y1, x + g.x2, y + g.y2);
        }
        if (r.flags & advance) x0 += 1000;
        if (r.flags & records) record(p.a);
        return true;
    }
    return false;
}

}  // namespace

void write_orvex_loop_biquad_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                   const Actcir& circuit, const param& design, int k) {
    const stage_pen pen(es, ws, stage, circuit, design);
    loop_writer writer{pen, stage, circuit, k, x, y};
    writer.draw(x);
}

}  // namespace calvera::host

// The active schematic's frame: grid unit, margins, scroll bar, clipboard size, the stage walk
// with the input and output terminals, the summing network of parallel forms and the output
// tap, and the footer texts. Pure: it places items and writes the hit-table entries.
#include <algorithm>
#include <cstring>

#include "active/delivered_check.h"
#include "paint/active_layout.h"

namespace {

// A parallel form owns one more stage slot, n + 1, which sums the outputs; a cascade stops at n.
int last_stage(const Actcir& a) { return active_stage_count(a) + (a.casc != 0 ? 0 : 1); }

// Neighbours such as n + 1 can be asked for without a check: an index outside the array yields -1,
// which matches none of the kinds compared here.
int kind_of(const Actcir& a, int i) {
    if (i < 0 || i > Actcir::max_stage) return -1;
    return a.stages[i].type;
}
// The stage index is checked but the element index j is not, so j has to be a valid element
// number.
bool r_present(const Actcir& a, int i, int j) { return i >= 0 && i <= Actcir::max_stage && a.stages[i].Rpres[j] != 0; }
bool c_present(const Actcir& a, int i, int j) { return i >= 0 && i <= Actcir::max_stage && a.stages[i].Cpres[j] != 0; }
bool p_present(const Actcir& a, int i, int j) { return r_present(a, i, j) || c_present(a, i, j); }

// The width of stage i in the layout pass of its kind: measure (items null) or draw.
int run_stage(Actcir& a, int i, int x, int y, int d, std::vector<active_item>* items, int* in_y, int* out_y) {
    // A null item list makes this a measuring run: the sheet then reports that it is not drawing,
    // and the layout returns its width early.
    stage_sheet s(a, i, d, items);
    int ignored_in = 0, ignored_out = 0;
    // Callers that do not need the levels pass null. Both levels start at y, so a kind whose
    // layout takes no level arguments reports the base line.
    if (in_y == nullptr) in_y = &ignored_in;
    if (out_y == nullptr) out_y = &ignored_out;
    *in_y = y;
    *out_y = y;
    switch (a.stages[i].type) {
        case stage_first_order:
        case stage_allpass: return layout_first_order_stage(s, x, y);
        case stage_first_order_inverting: return layout_first_order_stage_b(s, x, y);
        case stage_final_gain: return layout_gain_stage(s, x, y);
        case stage_sallen_key: return layout_sallen_key_stage(s, x, y);
        case stage_mfb: return layout_mfb_stage(s, x, y);
        case stage_gic: return layout_gic_stage(s, x, y);
        case stage_empty:
        case stage_thomas1:
        case stage_thomas2:
        case stage_akerberg_mossberg: return layout_loop_biquad_stage(s, x, y, in_y, out_y);
        case stage_switched_cap:
        case stage_switched_cap2: return layout_switched_cap_stage(s, x, y, in_y, out_y);
        // Kinds without a layout of their own, such as stage_leapfrog, take no width and draw
        // nothing.
        default: return 0;
    }
}

std::vector<TPoint> path(std::initializer_list<TPoint> p) { return std::vector<TPoint>(p); }

// Appends items to a list owned by the caller, which has to outlive the sheet. pen remembers the
// end of the latest wire; dots, terminals and texts leave it alone.
struct frame_sheet {
    std::vector<active_item>& items;
    int d;
    TPoint pen{0, 0};

    void wire(std::initializer_list<TPoint> p) {
        active_item it;
        it.part = active_part::wire;
        it.path = path(p);
        // The end point is read from the list, so a path has to hold at least one point.
        pen = *(p.end() - 1);
        items.push_back(std::move(it));
    }
    void dot(int x, int y) { items.push_back(marker(active_part::dot, x, y)); }
    void terminal(int x, int y) { items.push_back(marker(active_part::terminal, x, y)); }
    void text(int x, int y, std::string t, int font = 0, std::string anchor = {}) {
        active_item it;
        it.part = active_part::text;
        it.x = x;
        it.y = y;
        it.text = std::move(t);
        it.font_size = font;
        it.anchor = std::move(anchor);
        items.push_back(std::move(it));
    }
    active_item marker(active_part part, int x, int y) const {
        active_item it;
        it.part = part;
        it.x = x;
        it.y = y;
        it.size = d / 4;
        return it;
    }
};

// Measured width of the whole circuit in grid units, with the lead-in of a first-order stage
// behind a GIC ladder.
int measured_width(Actcir& a) {
    int T = 0;
    for (int i = 1; i <= last_stage(a); ++i) {
        T += measure_active_stage(a, i);
        if (a.lfdnr != 0 && kind_of(a, i) == stage_first_order && i == active_ladder_end(a) + 1)
            T += r_present(a, i, 3) ? 6 : 4;
    }
    return T;
}

}  // namespace

int measure_active_stage(Actcir& a, int stage) {
    if (stage < 0 || stage > Actcir::max_stage) return 0;
    // The position and unit are placeholders for measuring: the result is a count of grid units,
    // and the first-order kinds compute it without reading them.
    return run_stage(a, stage, 0, 20, 20, nullptr, nullptr, nullptr);
}

// On paper the coordinates are given for a page of 1024 by 721 and scaled up or down: 70 on a page
// 2048 wide becomes 140. On screen the value passes unchanged.
int active_sx(const active_target& t, int v) { return t.print ? t.width * v / 1024 : v; }
int active_sy(const active_target& t, int v) { return t.print ? t.height * v / 721 : v; }

bool active_has_negative_elements(const Actcir& a) {
    for (int i = 1; i <= active_stage_count(a); ++i) {
        const astage& s = a.stages[i];
        if (s.type == stage_switched_cap) continue;
        // An element counts only if it is present, so a negative value left in an unused slot does
        // not raise the warning.
        for (int j = 0; j < astage::elements; ++j)
            if ((s.Rpres[j] != 0 && s.R[j] < 0) || (s.Cpres[j] != 0 && s.C[j] < 0)) return true;
    }
    return false;
}

// The width T is in grid units and so can be measured before the unit d is known. x0 follows from
// both, and the scroll values from x0, so the order of the steps matters.
active_frame active_frame_of(Actcir& a, const active_target& t) {
    active_frame f;
    const int W = std::max(t.width, 0), H = std::max(t.height, 0);
    const int band = 2 * t.button_height;
    f.d = t.print ? W * 12 / 1024 : 12;
    f.T = measured_width(a);
    f.margin = active_sx(t, 70);
    const bool fit = a.param.zoom != 0 || t.print;
    if (fit) {
        // The circuit is treated as at least 25 units wide, with 10 more for margins. W = 1000 and
        // T = 40 give d = 1000 / 50 = 20 and x0 = 100. A tiny circuit with T = 10 gives 1000 / 35
        // = 28 instead of filling the window.
        f.d = W / std::max(1, std::max(f.T, 25) + 10);
        // A unit of 0 would collapse the drawing, and later steps divide by it.
        f.d = std::max(f.d, 1);
        f.font_size = 2 * f.d / 3;
        f.x0 = (W - f.d * f.T) / 2;
    } else {
        f.d = std::max(f.d, 1);
        f.font_size = 8;
        // At least 3 units stay free on the left for the input terminal, even when the circuit is
        // wider than the window. W = 800, T = 80 and d = 12 would centre at -80, so x0 becomes 36.
        f.x0 = std::max((W - f.d * f.T) / 2, 3 * f.d);
    }
    f.pen = t.print ? std::max(1, W / 1024) : 1;
    // full has to be taken before x0 is panned below; it is the unscrolled extent, margins on both
    // sides included. The example above gives 72 + 960 = 1032.
    const int full = 2 * f.x0 + f.d * f.T;
    if (t.copy) {
        // A copy leaves out the band of two button heights. Unzoomed it is widened to the full
        // circuit if the window is narrower.
        f.clip_height = std::max(0, H - band);
        f.clip_width = a.param.zoom == 0 ? std::max(W, full) : W;
    }
    f.bar_visible = !fit && W < full;
    // The bar runs over 500 steps and the page is the window's share of them: 800 * 500 / 1032 =
    // 387. Position 100 then shifts x0 by 800 * 100 / 387 = 206 pixels. The lower clamp keeps the
    // divisions defined when W is 0.
    f.page_size = std::clamp(W * 500 / std::max(1, full), 1, 499);
    const int position = std::clamp(t.scroll_position, 0, 500);
    // A copy holds the whole schematic, so it is never panned.
    if (f.bar_visible && !t.copy) f.x0 -= W * position / std::max(1, f.page_size);
    // pan is the shift applied to the summary and the right-hand footer texts. It stops at the
    // overhang: with a margin of 70 the limit is 140 + 960 - 800 = 300, so the 206 above passes
    // unchanged.
    if (!(t.copy || fit) && f.bar_visible)
        f.pan = std::clamp(W * position / std::max(1, f.page_size), 0, std::max(0, 2 * f.margin + f.d * f.T - W));
    return f;
}

active_layout layout_active_circuit(Actcir& a, const active_target& t) {
    active_layout L;
    // Entries from an earlier layout have to go first, because later stages and the links treat
    // anything other than not_drawn as a point to wire to.
    clear_active_hit_entries(a);
    L.frame = active_frame_of(a, t);
    active_frame& f = L.frame;
    const int W = std::max(t.width, 0), H = std::max(t.height, 0);
    const int B = t.button_height, band = 2 * B;
    const int d = f.d;
    const int n = active_stage_count(a);
    const int last = last_stage(a);
    const bool casc = a.casc != 0;
    const bool lswitch = a.lswitch != 0;
    astage* st = a.stages;

    // Base line.
    int y0 = H / 2 + 5 * d / 2;
    if (t.copy) y0 -= band;
    if (a.Atype == 7) {
        int raise = 0;
        for (int i = 1; i <= n; ++i) {
            const int k = st[i].type;
            // Part 14 of these loop stages asks for 3 units of extra room, or 6 in coupling
            // variant 2. The largest demand counts, and the search stops once 6 is reached since
            // nothing asks for more.
            if ((k == stage_thomas2 || k == stage_akerberg_mossberg) && p_present(a, i, 14)) {
                raise = std::max(raise, 3 * d);
                if (st[i].ileap == 2 && k == stage_akerberg_mossberg) {
                    raise = std::max(raise, 6 * d);
                    break;
                }
            }
        }
        y0 += raise;
    } else if (a.Atype == 8) {
        for (int i = 1; i <= active_ladder_end(a); ++i)
            if (st[i].type == stage_gic && st[i].ipas != 0) {
                // One such stage is enough for the 2 units; further ones do not add to it.
                y0 += 2 * d;
                break;
            }
    }
    f.y0 = y0;

    frame_sheet fs{L.items, d};
    auto u = [d](int k) { return k * d; };
    // x is the left edge of the current stage and xp that of the stage just finished until x moves
    // on; oy and poy are the output levels of the current and the previous stage. Hence xp and poy
    // are updated last in the loop.
    int x = f.x0, xp = f.x0, oy = 0, poy = 0;
    // The height above the base line + 8 units at which the input terminal sits: a value of this
    // drawing only.
    int input_lift = 0;

    for (int i = 1; i <= last; ++i) {
        astage& s = st[i];
        const int k = s.type;
        const bool ladder = i <= active_ladder_end(a);
        const bool leap_i = a.leap != 0 && ladder;
        const bool leapb_i = a.leapb != 0 && ladder;
        // A fed stage gets its input over the ladder's links, so the walk draws no wire from the
        // previous stage to it.
        const bool fed_i = leap_i || (leapb_i && s.Rpres[1] != 0);
        const bool lfdnr_i = a.lfdnr != 0 && ladder;
        // The tail reaches one stage past the ladder, because the stage behind it is attached by
        // the lead-in drawn below and not by the ordinary cascade wire.
        const bool lfdnr_tail = a.lfdnr != 0 && i <= active_ladder_end(a) + 1;

        // b. input lift
        if (k != stage_final_gain) {
            // The lift starts afresh for each kind except the final gain stage, which leaves the
            // previous value standing. The input row is y0 + 8d - input_lift: a lift of 6 units
            // gives y0 + 2d, where layout_first_order_stage starts R1, and 7 units gives y0 + d
            // for kind 4.
            input_lift = 0;
            switch (k) {
                case 3: input_lift += u(6); break;
                case 4: input_lift += u(7); break;
                case 5: input_lift += u(6); break;
                case 7: input_lift += u(8); break;
                case 8: input_lift += u(6); break;
                case 9:
                    input_lift += u(9);
                    // With part 18 present the input row lies 2 units lower.
                    if (p_present(a, i, 18)) input_lift -= u(2);
                    break;
                case 10:
                    if (fed_i) input_lift += u(5);
                    break;
                default: break;
            }
            // Follows layout_first_order_stage, which puts a switched parallel stage one unit
            // higher; the input row moves with it from y0 + 2d to y0 + d.
            if (i == 1 && k == stage_first_order && lswitch && !casc) input_lift += d;
        }

        // c. the input terminal of the kinds that draw none themselves
        const bool own_terminal = k < 3 || k == stage_akerberg_mossberg || k == stage_leapfrog;
        if (i == 1 && !own_terminal) {
            int extra = 0;
            if (lfdnr_i) {
                const bool gic_test = a.param.itype != 7 ? a.param.norder == 1 : p_present(a, i, 9);
                if (k == stage_gic && gic_test && (a.param.lopas != 0 || (a.param.hipas != 0 && a.notopcap == 0)))
                    extra = u(6);
                // A kind that already has a lift of 8 units ends at y0 + 8d - 16d = y0 - 8d, the
                // upper row on which the FDNR ladder is wired.
                input_lift += u(8);
            }
            const int iy = y0 + u(8) - input_lift;
            const int sh = k == stage_gic && s.Rpres[1] != 0 && s.Cpres[1] != 0 ? d / 2 : 0;
            fs.terminal(x - 3 * d / 4 - extra, iy);
            fs.text(x - d - sh - extra, y0 + 13 * d / 2 - input_lift, "Vin");
            fs.wire({{x - d / 2 - extra, iy}, {x - extra, iy}});
        } else if (i > 1 && casc && k != stage_final_gain && !fed_i && !lfdnr_tail && k != stage_leapfrog) {
            // Joins the point where the walk left the pen, the previous stage's output, to this
            // stage's input row. Drawing another wire in between would move the pen and break this
            // connection.
            fs.wire({fs.pen, {x, y0 + u(8) - input_lift}});
        }

        // d. the stage
        const int xs = x;
        int in_y = y0, out = y0;
        int width = 0;
        switch (k) {
            case stage_first_order:
            case stage_allpass: {
                if (a.lfdnr != 0 && k == stage_first_order && i == active_ladder_end(a) + 1) {
                    // The lead-in comes down from the ladder's row y0 - 8d to the first-order
                    // input row y0 + 2d. The first 4 units run along the upper row; with U = 6
                    // another 2 follow below, while with U = 4 the wire comes down right at x.
                    const int U = s.Rpres[3] != 0 ? 6 : 4;
                    x += U * d;
                    fs.wire({{x - U * d, y0 - u(8)},
                             {x - (U - 4) * d, y0 - u(8)},
                             {x - (U - 4) * d, y0 + u(2)},
                             {x, y0 + u(2)}});
                    // Without part 9 the previous stage leaves a gap on the upper row. The search
                    // goes back to the nearest part 0, resistor before capacitor, and the wire
                    // fills the gap from its right end, 5 units past its stored column. The i >= 3
                    // tests keep the summing element in stage 0 from being taken for a ladder
                    // part.
                    if (kind_of(a, i - 1) == stage_gic && !p_present(a, i - 1, 9)) {
                        int p = astage::not_drawn;
                        if (r_present(a, i - 1, 0))
                            p = st[i - 1].Rhit_x[0];
                        else if (c_present(a, i - 1, 0))
                            p = st[i - 1].Chit_x[0];
                        else if (i >= 3 && r_present(a, i - 2, 0))
                            p = st[i - 2].Rhit_x[0];
                        else if (i >= 3 && c_present(a, i - 2, 0))
                            p = st[i - 2].Chit_x[0];
                        if (p != astage::not_drawn) fs.wire({{x - U * d, y0 - u(8)}, {p + u(5), y0 - u(8)}});
                    }
                }
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = y0 + d;
                break;
            }
            case stage_first_order_inverting:
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = y0 + u(2);
                break;
            case stage_final_gain:
                // The gain stage follows the level on which the previous stage ended, not the base
                // line, and hands the same level on.
                width = run_stage(a, i, x, poy, d, &L.items, &in_y, &out);
                oy = poy;
                break;
            case stage_gic:
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = y0;
                break;
            case stage_sallen_key:
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = y0 + d;
                break;
            case stage_mfb:
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = y0 + u(2);
                break;
            case stage_leapfrog: break;
            case stage_empty:
            case stage_thomas1:
            case stage_thomas2:
            case stage_akerberg_mossberg:
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = out;
                // The terminal waits until here because in_y is set by the layout. Leap-frog
                // ladders take fixed levels instead: with leap set the height depends on whether
                // part 9 is present, and with leapb set it is 6 units lower if leapalt is nonzero.
                if (i == 1) {
                    if (!leap_i && !leapb_i) {
                        fs.terminal(xs - 3 * d / 4, in_y);
                        fs.text(xs - d, in_y - 3 * d / 2, "Vin");
                        fs.wire({{xs - d / 2, in_y}, {xs, in_y}});
                    } else if (leap_i) {
                        const int v = p_present(a, i, 9) ? y0 : y0 + d;
                        fs.terminal(xs - 5 * d / 4, v + d);
                        fs.text(xs - 7 * d / 4, v - d / 2, "Vin");
                    } else {
                        const int lower = a.leapalt != 0 ? u(6) : 0;
                        fs.terminal(xs - 5 * d / 4, y0 + u(2) + lower);
                        fs.text(xs - 7 * d / 4, y0 + d / 2 + lower, "Vin");
                    }
                } else if (!fed_i) {
                    // Bridges the difference between the row on which the wire from the previous
                    // stage arrives and the input level the layout reported.
                    fs.wire({{xs, y0 + u(8) - input_lift}, {xs, in_y}});
                }
                break;
            case stage_switched_cap:
            case stage_switched_cap2:
                // The first stage's input terminal is the one drawn above, at the same point.
                width = run_stage(a, i, x, y0, d, &L.items, &in_y, &out);
                oy = out;
                fs.wire({{xs, y0 + u(8) - input_lift}, {xs, in_y}});
                break;
            default: break;
        }
        // A first-order summing tail of a parallel form without a summing stage keeps the level.
        if ((k == 3 || k == 4 || k == 5) && !casc && i == n + 1 && a.addsum == 0) oy = poy;
        // The width returned by the draw pass counts, not the measured one: a parallel first-order
        // stage that turns out to have no output part returns 7 units less.
        x += width * d;

        // e. the intermediate output tap
        const bool tap =
            casc ? (i == a.nVout && (i < n || (i == n && a.lValt != 0))) : (i == a.nVout && n >= 2 && i <= n);
        if (tap) {
            // The tap starts 3 units left of the stage's right edge; a parallel stage is also
            // cleared of its 7-unit output part. ty lies one unit below the output row, so the
            // default wire from ty - d starts on that row.
            int tx = x - u(3) - (casc ? 0 : u(7));
            int ty = oy + d;
            // Inside a leapb ladder the tap depends on whether the stage number's parity equals
            // leapalt: equal moves it 6 units up, unequal 20 units left. pos then decides between
            // two further shifts.
            if (leapb_i && i < active_ladder_end(a)) {
                if (a.leapalt == (i % 2))
                    ty -= u(6);
                else
                    tx -= u(20);
                if (s.pos != 0)
                    tx -= u(9);
                else {
                    tx += d;
                    ty += u(2);
                }
            } else if (s.pos == 0 && k == stage_akerberg_mossberg) {
                ty += u(2);
            } else if (k == stage_mfb && s.Rpres[8] != 0) {
                tx += d / 2;
            } else if (lswitch && !casc) {
                if (k == 12 || k == 13)
                    tx += u(5);
                else if (k == 4)
                    tx += d;
                else if (k == 3) {
                    tx += d;
                    // The walk records y0 + d as the output row of this kind, but the switched
                    // parallel layout draws it one unit higher, so the tap is moved up to match.
                    ty -= d;
                }
            } else if (lfdnr_i) {
                // ty + d/2 is the start of the tap wire, which puts it on the ladder's upper row:
                // -17d/2 + d/2 = -8d.
                ty = y0 - 17 * d / 2;
                tx -= u(32);
            }
            if (lfdnr_i) {
                fs.wire({{tx, ty + d / 2}, {tx, ty - d / 10}});
                fs.terminal(tx, ty - d / 4);
                fs.text(tx + d / 2, ty - d, "Vout");
            } else if (k == stage_gic && (a.nVout < n || (a.lValt != 0 && i == n))) {
                // lValt chooses the side of the GIC stage: set, the tap goes below with its lead
                // on the left; clear, it goes above.
                if (a.lValt != 0) {
                    ty += u(9) - 3 * d / 4;
                    tx -= u(8);
                    if (p_present(a, i, 8) && p_present(a, i, 7)) tx -= u(6);
                    fs.wire({{tx - d, ty - d / 4}, {tx - d / 4, ty - d / 4}});
                } else {
                    ty += d / 4 - u(10);
                    tx += u(2);
                    fs.wire({{tx - 4 * d / 10, ty - d / 4}, {tx - d, ty - d / 4}});
                }
                fs.text(tx, ty, "Vout");
                fs.terminal(tx, ty - d / 4);
            } else {
                if (k == stage_akerberg_mossberg && s.ileap == 3) {
                    ty -= u(2);
                    tx += u(18);
                }
                fs.wire({{tx, ty - d}, {tx, ty - d / 2}});
                fs.text(tx, ty, "Vout");
                fs.terminal(tx, ty - d / 4);
            }
        }

        // f. the end of the circuit
        if (i >= n) {
            // The stage 0 part drawn below uses the long part size. The layouts reset the size at
            // their own end, but this setting lasts until the links are done.
            a.part_size = u(5);
            const bool fdnr_end = a.lfdnr != 0 && a.nall < 2 && kind_of(a, n) == stage_gic;
            // Tied to i == n, since the block also runs for stage n + 1 and would otherwise draw
            // the stage 0 part twice.
            const bool summing = !casc && i == n && p_present(a, 0, 0);
            // The plain output terminal, for a cascade tapped at its end or for a parallel form
            // with a single stage, which gets it behind the summing slot.
            if (!fdnr_end && ((casc && a.nVout == n && a.lValt == 0) || (!casc && n == 1 && i == 2))) {
                fs.terminal(x + d / 4, oy);
                fs.text(x - d / 2, oy + d / 2, "Vout");
            } else if (a.lfdnr != 0 && a.nVout == n && a.nall < 2) {
                // The ladder's output is on the upper row, 8 units above the recorded level. When
                // part 3 is present the row is first extended back to the nearest part 0.
                fs.terminal(x + d / 4, oy - u(8));
                fs.text(x - d / 2, oy - u(8) + d / 2, "Vout");
                if (p_present(a, n, 3)) {
                    int p = astage::not_drawn;
                    if (r_present(a, n, 0))
                        p = st[n].Rhit_x[0];
                    else if (c_present(a, n, 0))
                        p = st[n].Chit_x[0];
                    else if (r_present(a, n - 1, 0))
                        p = st[n - 1].Rhit_x[0];
                    else if (c_present(a, n - 1, 0))
                        p = st[n - 1].Chit_x[0];
                    if (p != astage::not_drawn) fs.wire({{x, oy - u(8)}, {p + u(5), oy - u(8)}});
                }
            } else if (summing && !lswitch) {
                const int sh = kind_of(a, n) == stage_mfb && r_present(a, n, 8) ? u(5) : 0;
                // Places the 5-unit part roughly midway between the stage's edges. With d = 12, xp
                // = 100 and x = 340 it starts at 220 - 24 = 196 and ends at 256; the two wires
                // below close the distance to both edges.
                const int px = (x + xp) / 2 + sh - u(2);
                stage_sheet zero(a, 0, d, &L.items);
                zero.place(0, {px, y0 + u(9)}, true);
                // The height at which the branch has to meet the summing slot. After a first-order
                // last stage without a summing stage the tail's lead comes down from y0 + d to y0
                // + 2d, so m is 2.
                const int m = kind_of(a, n) != stage_first_order && a.addsum != 0 ? 1 : 2;
                fs.wire({{xp, y0 + u(9)}, {px, y0 + u(9)}});
                fs.wire({{px + u(5), y0 + u(9)}, {x, y0 + u(9)}, {x, y0 + m * d}});
                if (zero.R(0))
                    zero.draw_r(0);
                else
                    zero.draw_c(0);
                // With one stage nothing else joins the row at this edge; from the second stage
                // on, the row coming from the left meets the stage's drop here.
                if (i >= 2) fs.dot(xp, y0 + u(9));
                const int next = kind_of(a, n + 1);
                // These pairs of kinds have different output and input rows, so the rising branch
                // crosses the joint at the next stage's input level and needs a dot there.
                if ((kind_of(a, n) == 4 || kind_of(a, n) == 9) && next == 3) fs.dot(x, y0 + u(2));
                if ((kind_of(a, n) == 3 || kind_of(a, n) == 8) && next == 4) fs.dot(x, y0 + d);
            } else if (summing && lswitch) {
                // The switched branch stays on the row y0 + 8d and stops at x. A first-order
                // summing stage draws the rise itself from this part's hit entry, which is why the
                // part is placed at stage n, before stage n + 1 is laid out.
                const int px = (x + xp) / 2 + (k == 12 || k == 13 ? u(9) : u(6));
                stage_sheet zero(a, 0, d, &L.items);
                zero.place(0, {px, y0 + u(8)}, true);
                fs.wire({{px + u(5), y0 + u(8)}, {x, y0 + u(8)}});
                fs.wire({{xp, y0 + u(8)}, {px, y0 + u(8)}});
                if (zero.R(0))
                    zero.draw_r(0);
                else
                    zero.draw_c(0);
            } else if (!casc && kind_of(a, n) == stage_mfb && (kind_of(a, n + 1) == 3 || a.addsum == 0) && i == n) {
                fs.dot(x, oy);
            }
        } else {
            if (casc) {
                // Hands the output point to the next cascade stage, whose input wire starts at the
                // pen.
                fs.pen = {x, oy};
            } else if (lswitch) {
                fs.wire({{xp, y0 + u(8)}, {x, y0 + u(8)}});
            } else {
                // Extends the common input row under this stage, at 9 units for the unswitched
                // form and 8 for the switched one, the depths to which the first-order layouts
                // bring their drops.
                fs.wire({{xp, y0 + u(9)}, {x, y0 + u(9)}});
                // In stage 1 the junction is where the input terminal meets the drop, at y0 + 2d
                // for a lift of 6 units; later stages meet the row itself.
                if (i == 1)
                    fs.dot(xp, y0 + u(8) - input_lift);
                else
                    fs.dot(xp, y0 + u(9));
            }
        }

        // g.
        if (i == 1 && n == 1 && !casc && s.Rpres[0] != 0) fs.dot(xp, y0 + u(8) - input_lift);
        if (i == n + 1 && a.nVout == n + 1) {
            // A real summing stage delivers on its own level. A mere tail passes on the last
            // stage's level, one unit higher after kinds 12 and 13.
            int v = a.addsum != 0 ? oy : poy;
            if ((kind_of(a, n) == 12 || kind_of(a, n) == 13) && a.addsum == 0) v -= d;
            fs.terminal(x + d / 4, v);
            fs.text(x - d / 2, v + d / 2, "Vout");
        }
        // h.
        xp = x;
        poy = oy;
    }
    // The leap-frog links join entries of neighbouring stages, all placed by now.
    layout_leapfrog_links(a, d, L.items);
    a.part_size = d;

    // Header: the specification summary.
    L.summary_font = active_sy(t, 8);
    // Centred in the window, then moved along with the scrolled drawing.
    L.summary_x = W / 2 - f.pan;
    L.summary_y = t.print ? active_sy(t, 50) : t.copy ? 20 - B : band + 2;

    // Footer.
    L.negative = active_has_negative_elements(a);
    // The bottom texts are kept above the scroll bar when one is shown; a copy or a print has no
    // bar to avoid.
    const int h_bar = f.bar_visible && !t.print && !t.copy ? t.scroll_height : 0;
    const int Hf = t.copy ? H - band : H - h_bar;
    // The length is bounded by the array size, so a text that fills its buffer without a
    // terminating zero is not read past the end.
    const std::string annote1(a.Annote1, strnlen(a.Annote1, sizeof a.Annote1));
    const std::string annote2(a.Annote2, strnlen(a.Annote2, sizeof a.Annote2));
    const std::string stamp(a.timestamp, strnlen(a.timestamp, sizeof a.timestamp));
    // Parts no one builds as drawn are named on the bottom line; the other lines move up.
    const std::string impractical = impractical_parts_warning(a);
    const int lift = impractical.empty() ? 0 : 15;
    // The lines stack upward from the bottom. With both warnings and both notes the distances are
    // 20 for the impractical parts, 35 for the negative elements, 35 + 15 = 50 for the second note
    // and 32 + 15 + 15 = 62 for the first. With neither warning and no second note the first note
    // drops to 20.
    const int a1 = (annote2.empty() ? 20 : 32) + (L.negative ? 15 : 0) + lift;
    const int a2 = (L.negative ? 35 : 20) + lift;
    frame_sheet foot{L.footer, d};
    // Scaling for a very small page could round the font to 0, so it is held at 1 or more.
    const int small = std::max(1, active_sx(t, 8));
    foot.text(active_sx(t, 10), Hf - active_sy(t, a1), annote1, small);
    foot.text(active_sx(t, 10), Hf - active_sy(t, a2), annote2, small);
    const int right = W - active_sx(t, 50) - f.pan;
    // The time stamp moves up with them: on a narrow window the warning reaches under it.
    const int stamp_y = Hf - active_sy(t, 20 + lift);
    foot.text(right, stamp_y, stamp, 0, stamp);
    // The stage is named when the output is taken before the end of the circuit. A cascade ends at
    // n, but a parallel form ends at n + 1, so there nVout = n still counts as intermediate.
    if ((casc && a.nVout < n) || (!casc && a.nVout <= n))
        foot.text(right, stamp_y - active_sy(t, 15), "Analysis Output Stage: " + std::to_string(a.nVout), 0, stamp);
    if (L.negative) foot.text(active_sx(t, 10), Hf - active_sy(t, 20 + lift), "WARNING: Contains Negative Elements");
    if (!impractical.empty()) foot.text(active_sx(t, 10), Hf - active_sy(t, 20), impractical);
    return L;
}

// The shunt and series amplitude equalisers of a lumped leg (see the header).
#include "host/lumped_leg_writer_equalisers.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "host/element_frame.h"
#include "host/layout_measures.h"
#include "host/wiring.h"
#include "numeric/guarded.h"

namespace calvera::host::detail {
namespace {

// The same numbers go to element_pin_offsets and to element_request::of, so the pin geometry asked
// for belongs to the symbol that is drawn.
constexpr int cap_kind = 2, ind_kind = 3, res_kind = 4, compound_kind = 5, ground_kind = 8;

// One section k (0 or 1) of an equaliser value group: the slots of its resonator's values.
struct section {
    // Borrowed pointer to a value group, read up to index 26. The two sections' values alternate,
    // so k = 1 reads L at g[1], C at g[3] and W at g[25]; a k of 2 would make W read the group
    // resistor at g[26].
    const long double* g;
    int k;
    double L() const { return v(0); }
    double C() const { return v(2); }
    double Lq() const { return v(8); }
    double Cq() const { return v(10); }
    double Lrs() const { return v(12); }
    double Crs() const { return v(14); }
    double Lrp() const { return v(16); }
    double Crp() const { return v(18); }
    double LXr() const { return v(20); }
    double CXr() const { return v(22); }
    // Zero marks the section as absent, whatever its other slots hold.
    double W() const { return v(24); }
    double v(int base) const { return static_cast<double>(g[base + k]); }
};
double group_r(const long double* g) { return static_cast<double>(g[26]); }

struct offsets {
    // span is the distance between the two pins along the element, side the room its symbol takes
    // across that line.
    int side = 0, span = 1000;
};
offsets pins(int kind, int code, double q, double rs, double rp, double par) {
    offsets o;
    element_pin_offsets(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(code), q, rs, rp, par, o.side,
                        o.span);
    return o;
}
offsets inductor_pins(const section& s, int code) { return pins(ind_kind, code, s.Lq(), s.Lrs(), s.Lrp(), s.LXr()); }
offsets capacitor_pins(const section& s, int code) { return pins(cap_kind, code, s.Cq(), s.Crs(), s.Crp(), s.CXr()); }

class equaliser_writer {
public:
    explicit equaliser_writer(equaliser_frame& f)
        : f_(f), c_(f.c), a_(f.c.ampcomp), parts_(lumped_equaliser_parts(c_)) {}

    // The shunt arm must be drawn first, because in the bridged-T the series network reads its
    // arm_bottom_ and bt_right_. Both start from the same left end, saved in x_end_ because
    // shunt_arm moves f_.x.
    void run() {
        x_end_ = f_.x;
        if (parts_.undrawable) return;
        if (parts_.shunt) shunt_arm();
        if (parts_.series) series_networks();
    }

private:
    equaliser_frame& f_;
    const circuit& c_;
    const ampcomp& a_;
    // Initialised from c_, so it must stay declared after it.
    const equaliser_parts parts_;
    int x_end_ = 0;
    int arm_bottom_ = 0;  // y of the shunt arm resistor's lower pin
    int bt_right_ = 0;    // x of the bridged-T's right end

    // For resistors, inductors and capacitors, code 0 hangs down from (x, y) and code 1 runs to
    // the right; the compound symbol uses 2 and 3 for these directions. Each pair in v is a
    // parameter number and its value.
    void element(int kind, int x, int y, int code, std::initializer_list<std::pair<int, double>> v) {
        add_orvex_element(f_.into, f_.lines, element_request::of(kind, x, y, code, v, c_.param));
    }
    void wire(int x1, int y1, int x2, int y2) { add_orvex_wire(x1, y1, x2, y2, f_.lines); }

    // The parallel L-C section hanging from (xa, ys); gives the x of its lower right pin (where
    // the next piece hangs), its height and its width beside xa.
    struct hung {
        // The defaults fit the compound symbol: lower pin straight below xa, 1000 tall, nothing
        // beside it.
        int xr = 0, drop = 1000, width = 0;
    };
    hung shunt_section(const section& s, int xa, int ys, bool lead_wire, bool last) {
        hung h;
        h.xr = xa;
        // The compound symbol has one resistance slot, filled from the parallel resistances. Any
        // series resistance, LXr or CXr, or a Q together with a parallel resistance, therefore
        // forces separate symbols: Lq = 200 alone stays compound, Lq = 200 with Lrp = 5000 does
        // not.
        const bool full = s.Crs() != 0 || s.Lrs() != 0 || s.LXr() != 0 || s.CXr() != 0 ||
                          ((s.Cq() != 0 || s.Lq() != 0) && (s.Crp() != 0 || s.Lrp() != 0));
        if (!full) {
            element(compound_kind, xa, ys, 2,
                    {{1, s.W()},
                     {2, s.C()},
                     {3, s.Cq()},
                     {4, s.L()},
                     {5, s.Lq()},
                     {6, static_cast<double>(par_combine(s.Crp(), s.Lrp()))}});
            if (lead_wire) wire(xa, ys, xa + 1000, ys);
            return h;
        }
        element(ind_kind, xa, ys, 0, {{1, s.W()}, {2, s.L()}, {3, s.Lq()}, {7, s.Lrs()}, {8, s.Lrp()}, {14, s.LXr()}});
        const offsets l = inductor_pins(s, 0);
        const int xc = xa + l.side + 1000;
        h.xr = xc;
        element(cap_kind, xc, ys, 0, {{1, s.W()}, {2, s.C()}, {3, s.Cq()}, {7, s.Crs()}, {8, s.Crp()}, {14, s.CXr()}});
        const offsets cp = capacitor_pins(s, 0);
        // The taller symbol sets the height and the shorter one gets a wire down to the common
        // lower node. With spans 1000 (inductor) and 2000 (capacitor), drop is 2000 and the wire
        // at xa runs from ys + 1000 to ys + 2000.
        h.drop = std::max(l.span, cp.span);
        wire(xc, ys, xc - 1000, ys);
        wire(xc, ys + h.drop, xa, ys + h.drop);
        if (l.span < cp.span)
            wire(xa, ys + l.span, xa, ys + h.drop);
        else if (cp.span < l.span)
            wire(xc, ys + cp.span, xc, ys + h.drop);
        // The arm resistor below takes another 1000, so this level is the arm's foot; the wire
        // carries the bottom rail on under the capacitor's side room.
        if (f_.two_rail && cp.side != 0 && last) wire(xc, ys + h.drop + 1000, xc + cp.side, ys + h.drop + 1000);
        h.width = l.side + cp.side + 1000;
        return h;
    }

    // The shunt arm at the ladder's end; with the series equaliser on, the bridged-T's shunt arm
    // between its rail resistors.
    void shunt_arm() {
        const bool bridged = parts_.series;
        const int xa = x_end_ + 1000;
        f_.x = xa;
        // In the bridged-T, creqseries[0] and [1] are the left and right resistors of the top
        // rail, [2] and [3] those of the bottom rail. Without the bridge, plain wire takes the
        // left resistors' places.
        if (bridged)
            element(res_kind, x_end_, f_.y_top, 1, {{1, 0}, {2, static_cast<double>(a_.creqseries[0])}});
        else
            wire(xa, f_.y_top, x_end_, f_.y_top);
        const long double* g = bridged ? a_.creqshunt : a_.shunteq;
        const section s1{g, 0}, s2{g, 1};
        const bool second = s2.W() != 0;
        int ys = f_.y_top;
        const hung h1 = shunt_section(s1, xa, ys, !bridged, !second);
        hung last = h1;
        int w2 = 0;
        if (second) {
            // The second section hangs directly below the first, again from xa. The resistor then
            // hangs from the lower right pin of whichever section came last.
            ys += h1.drop;
            last = shunt_section(s2, xa, ys, false, true);
            w2 = last.width;
        }
        const int w1 = h1.width;
        f_.x = xa + std::max(w1, w2);
        element(res_kind, last.xr, ys + last.drop, 0, {{1, 0}, {2, group_r(g)}});
        // For example, y_top = 0 with two compound sections puts the resistor at 2000 and its foot
        // at 3000.
        arm_bottom_ = ys + last.drop + 1000;
        if (!f_.two_rail) {
            element(ground_kind, last.xr, arm_bottom_, 1, {{1, 1.0}});
        } else {
            if (bridged)
                element(res_kind, xa - 1000, arm_bottom_, 1, {{1, 0}, {2, static_cast<double>(a_.creqseries[2])}});
            else
                wire(xa - 1000, arm_bottom_, xa, arm_bottom_);
            // Joins the old bottom rail to the arm's foot, so it must run before y_bot is updated.
            if (arm_bottom_ != f_.y_bot) wire(xa - 1000, f_.y_bot, xa - 1000, arm_bottom_);
            f_.y_bot = std::max(f_.y_bot, arm_bottom_);
            wire(xa, f_.y_bot, last.xr, f_.y_bot);
        }
        // Evens out the rails when the sections differ in width. Without a second section w2 stays
        // 0, so a lone separate-form section 1000 wide gets 1000 of bottom rail.
        if (w2 > w1)
            wire(xa + w1, f_.y_top, xa + w2, f_.y_top);
        else if (w2 < w1 && f_.two_rail)
            wire(xa + w1, arm_bottom_, xa + w2, arm_bottom_);
        if (bridged) {
            element(res_kind, f_.x, f_.y_top, 1, {{1, 0}, {2, static_cast<double>(a_.creqseries[1])}});
            if (f_.two_rail) element(res_kind, f_.x, f_.y_bot, 1, {{1, 0}, {2, static_cast<double>(a_.creqseries[3])}});
            // f_.x is not moved past the right resistors here; series_networks sets it anew and
            // takes bt_right_ into account.
            bt_right_ = f_.x + 1000;
        }
    }

    // One series L-C row from (xs, y) to the right; gives its width.
    int series_row(const section& s, int xs, int y) {
        // Here the single resistance slot holds the sum of the series resistances, so parallel
        // resistances, LXr, CXr, or a Q together with a series resistance need separate symbols.
        // row_depth repeats this test and must stay in step with it.
        const bool composite = s.Crp() == 0 && s.LXr() == 0 && s.CXr() == 0 && s.Lrp() == 0 &&
                               ((s.Cq() == 0 && s.Lq() == 0) || (s.Crs() == 0 && s.Lrs() == 0));
        if (composite) {
            const bool lossy = s.Crs() != 0 || s.Lrs() != 0;
            // a is the symbol's length from xs + 200. A lossless one ends at xs + 1500 and is
            // wired on to xs + 2000; one with a series resistance is 1800 long and ends at xs +
            // 2000 itself.
            const int a = !lossy ? 1300 : (s.Cq() != 0 || s.Lq() != 0) ? 2300 : 1800;
            const int w = a <= 2000 ? 2000 : 2500;
            element(compound_kind, xs + 200, y, 3,
                    {{1, s.W()}, {2, s.C()}, {3, s.Cq()}, {4, s.L()}, {5, s.Lq()}, {6, s.Crs() + s.Lrs()}});
            wire(xs, y, xs + 200, y);
            wire(xs + 200 + a, y, xs + w, y);
            return w;
        }
        const offsets l = inductor_pins(s, 1), cp = capacitor_pins(s, 1);
        element(ind_kind, xs, y, 1, {{1, s.W()}, {2, s.L()}, {3, s.Lq()}, {7, s.Lrs()}, {8, s.Lrp()}, {14, s.LXr()}});
        element(cap_kind, xs + l.span, y, 1,
                {{1, s.W()}, {2, s.C()}, {3, s.Cq()}, {7, s.Crs()}, {8, s.Crp()}, {14, s.CXr()}});
        return l.span + cp.span;
    }
    // The extra depth a separate-form row needs below its level for a tall symbol.
    static int row_depth(const section& s) {
        const bool composite = s.Crp() == 0 && s.LXr() == 0 && s.CXr() == 0 && s.Lrp() == 0 &&
                               ((s.Cq() == 0 && s.Lq() == 0) || (s.Crs() == 0 && s.Lrs() == 0));
        if (composite) return 0;
        // A side of up to 700 fits the normal row spacing; a side of 1000 asks for 300 more.
        return std::max(0, std::max(inductor_pins(s, 1).side, capacitor_pins(s, 1).side) - 700);
    }
    // Centres a resistor 1000 long over the width, moving an odd multiple of 50 up to the next
    // 100: xs = 0 and width = 2100 give 550, then 600.
    static int resistor_x(int xs, int width) {
        int xr = xs + (width - 1000) / 2;
        if ((xr / 50) % 2 != 0) xr += 50;
        return xr;
    }

    void series_networks() {
        const bool bridged = parts_.shunt;
        const int xs = x_end_;
        // Top network.
        const long double* g = bridged ? a_.creqbridge : a_.serieseq;
        const section s1{g, 0}, s2{g, 1};
        int ya = f_.y_top;
        if (bridged) {
            ya = f_.y_top - 1000;
            wire(xs, ya, xs, f_.y_top);
        }
        const int wa = series_row(s1, xs, ya);
        // Also the least width of the network when there is no second section, so the 1000 long
        // resistor fits between the uprights.
        int wb = 1300;
        int s = s1.LXr() != 0 && s1.Lrp() != 0 ? 2100 : 1400;
        if (s2.W() != 0) {
            wb = series_row(s2, xs, ya - s);
            // Both rows must reach the same right end, since the upright drawn there joins them
            // and the resistor in parallel.
            if (wa < wb)
                wire(xs + wa, ya, xs + wb, ya);
            else if (wb < wa)
                wire(xs + wb, ya - s, xs + wa, ya - s);
            // Puts the resistor one more step up: with ya = 0 and s = 1400 the rows lie at 0 and
            // -1400, the resistor at -2800.
            s *= 2;
        }
        const int w_top = std::max(wa, wb);
        const int xr = resistor_x(xs, w_top), yr = ya - s;
        element(res_kind, xr, yr, 1, {{1, 0}, {2, group_r(g)}});
        wire(xr, yr, xs, yr);
        wire(xs, yr, xs, ya);
        wire(xr + 1000, yr, xs + w_top, yr);
        wire(xs + w_top, yr, xs + w_top, ya);
        // Bottom network.
        int w_bot = 0, yc = f_.y_bot;
        if (f_.two_rail) {
            const long double* gb = bridged ? a_.creqbridgeb : a_.serieseqb;
            const section b1{gb, 0}, b2{gb, 1};
            if (bridged) {
                yc = arm_bottom_ + 1000;
                wire(xs, yc, xs, yc - 1000);
            }
            const int wc = series_row(b1, xs, yc);
            int wd = 1300, sb = 1400, depth = 0;
            if (b2.W() != 0) {
                depth = row_depth(b2);
                const int y2 = yc + depth + sb;
                wd = series_row(b2, xs, y2);
                if (wc < wd)
                    wire(xs + wc, yc, xs + wd, yc);
                else if (wd < wc)
                    wire(xs + wd, y2, xs + wc, y2);
                sb *= 2;
            }
            w_bot = std::max(wc, wd);
            const int xb = resistor_x(xs, w_bot), yr2 = yc + depth + sb;
            element(res_kind, xb, yr2, 1, {{1, 0}, {2, group_r(gb)}});
            wire(xb, yr2, xs, yr2);
            wire(xs, yr2, xs, yc);
            wire(xb + 1000, yr2, xs + w_bot, yr2);
            wire(xs + w_bot, yr2, xs + w_bot, yc);
            if (w_top < w_bot) wire(xs + w_top, f_.y_top, xs + w_bot, f_.y_top);
        }
        f_.x = xs + std::max(w_top, w_bot);
        if (bridged) {
            const int xt = bt_right_;
            // The bridge comes down to the rail at the farther of the two right ends, and the
            // shorter side is extended at its own level. With xs = 0, xt = 3000 and w_top = 2000,
            // the bridge row is wired from 2000 to 3000.
            const int xj = std::max(xt, xs + w_top);
            wire(xj, ya, xj, f_.y_top);
            if (xt > xs + w_top) wire(xt, ya, xs + w_top, ya);
            if (xt < xs + w_top) wire(xt, f_.y_top, xs + w_top, f_.y_top);
            if (f_.two_rail) {
                const int xk = std::max(xt, xs + w_bot);
                wire(xk, yc, xk, yc - 1000);
                if (xt > xs + w_bot) wire(xt, yc, xs + w_bot, yc);
                if (xt < xs + w_bot) wire(xt, yc - 1000, xs + w_bot, yc - 1000);
            }
            f_.x = std::max(f_.x, xt);
        } else if (f_.two_rail && w_bot < w_top) {
            wire(xs + w_bot, yc, xs + w_top, yc);
        }
    }
};

}  // namespace

equaliser_parts lumped_equaliser_parts(const circuit& c) {
    equaliser_parts p;
    const ampcomp& a = c.ampcomp;
    // Without losses, or with neither equaliser on, nothing is drawn and nothing is reported as
    // undrawable.
    if (!c.lres || (!a.lacomp && !a.lacomps)) return p;
    // Indices 24 and 25 are the W of the two sections and 26 the group resistor, as read by
    // section and group_r.
    const auto first = [](const long double* g) { return g[24] != 0; };
    const auto anything = [](const long double* g) { return g[24] != 0 || g[25] != 0 || g[26] != 0; };
    if (a.lacomp && a.lacomps) {
        // The bridged-T is all or nothing: if either arm lacks its first section, both flags stay
        // false and even an empty arm counts as undrawable.
        p.shunt = p.series = first(a.creqshunt) && first(a.creqbridge);
        p.undrawable = !p.shunt;
    } else if (a.lacomp) {
        // A shunt arm without its first section is simply left out and never sets undrawable.
        p.shunt = first(a.shunteq);
    } else {
        p.series = first(a.serieseq);
        p.undrawable = !p.series && (anything(a.serieseq) || (c.cbal && anything(a.serieseqb)));
    }
    return p;
}

// With nothing to draw, or an undrawable equaliser, f is left unchanged and no error is given; a
// caller learns the reason from lumped_equaliser_parts.
void write_lumped_equalisers(equaliser_frame& f) { equaliser_writer(f).run(); }

}  // namespace calvera::host::detail

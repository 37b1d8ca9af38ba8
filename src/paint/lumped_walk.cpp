// The walk over a lumped ladder: the source end, every position with its twin, bridging and
// parallel elements, rails and junction dots, the compensation networks and the load, as
// placed items.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "numeric/number_text.h"
#include "paint/lumped_layout.h"
#include "paint/termination_cells.h"

namespace {

// 1/(2 pi), the factor from radians per second to Hz: 6283.19 R/S is shown as 1000 Hz.
constexpr long double to_hz = 0.15915494309189535L;

// A double has at most 309 digits before the point, so 400 characters hold it with the 2 or 4
// decimals asked for here. The INF branch is taken when the text does not fit.
std::string fixed(long double v, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v), std::chars_format::fixed, decimals);
    return r.ec == std::errc{} ? std::string(buffer, r.ptr) : std::string("INF");
}
std::string fixed4(long double v) { return fixed(v, 4); }

std::string general(long double v, int digits, bool upper) {
    char buffer[64];
    // With the precision held to 1..30 the sign, digits, point and exponent fit in 64 characters,
    // so the result is used without a look at the error code.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v), std::chars_format::general,
                                 std::clamp(digits, 1, 30));
    std::string s(buffer, r.ptr);
    if (upper)
        for (char& ch : s) ch = ch == 'e' ? 'E' : ch;
    return s;
}

// The value arrays of a partner element (parallel or bridging) or of its balanced twin.
using value_array = long double (circuit::*)[circuit::positions];
// Pointers to members let one routine read the plain, twin, parallel or bridging arrays: the table
// picks the set and the index k the entry.
struct partner_table {
    value_array siz, r, q, rs, rp, xr;
};
constexpr partner_table parallel_plain{&circuit::passiz, &circuit::passizr, &circuit::passizq,
                                       &circuit::passizrs, &circuit::passizrp, &circuit::passizXr};
constexpr partner_table parallel_twin{&circuit::bpassiz, &circuit::bpassizr, &circuit::bpassizq,
                                      &circuit::bpassizrs, &circuit::bpassizrp, &circuit::bpassizXr};
constexpr partner_table bridging_plain{&circuit::xpassiz, &circuit::xpassizr, &circuit::xpassizq,
                                       &circuit::xpassizrs, &circuit::xpassizrp, &circuit::xpassizXr};
constexpr partner_table bridging_twin{&circuit::bxpassiz, &circuit::bxpassizr, &circuit::bxpassizq,
                                      &circuit::bxpassizrs, &circuit::bxpassizrp, &circuit::bxpassizXr};

// Whatever is neither a capacitor nor an inductor comes out as a resistor, so a caller must not
// pass a compound or merged kind and expect it back.
lumped_part part_of_kind(std::uint8_t kind) {
    return kind == circuit::capacitor ? lumped_part::capacitor
           : kind == circuit::inductor ? lumped_part::inductor
                                       : lumped_part::resistor;
}

// A horizontal partner element at (x, y): entry k of the table, a twin with its texts below.
lumped_item partner_item(const circuit& c, std::uint8_t kind, int x, int y, int u, const partner_table& t, int k,
                         long double tolerance, bool twin) {
    lumped_item it;
    it.part = part_of_kind(kind);
    it.x = x;
    it.y = y;
    it.su = u;
    it.orientation = 1;
    it.value = (c.*t.siz)[k];
    // A resistor carries no loss values; its loss fields keep the defaults of lumped_item.
    if (it.part != lumped_part::resistor) {
        // The q field holds the loss resistance when dispres is set and the quality figure
        // otherwise, so its meaning follows the circuit's display switch.
        it.q = c.dispres != 0 ? (c.*t.r)[k] : (c.*t.q)[k];
        it.rs = (c.*t.rs)[k];
        it.rp = (c.*t.rp)[k];
        it.parasitic = (c.*t.xr)[k];
        it.tolerance = tolerance;
    }
    if (twin) it.sn = -1;
    return it;
}

// One walk: the circuit, the frame and the items drawn so far.
class walk {
public:
    // The frame, target and both circuits are held by reference and must outlive the walk. The
    // element count is clamped here, so loops up to n_ stay inside the position arrays even when
    // nele is out of range.
    walk(circuit& c, const circuit& base, const lumped_frame& f, const lumped_target& t,
         lumped_diplexer_carry* carry)
        : c_(c), base_(base), f_(f), t_(t), carry_(carry), u_(f.u),
          n_(std::clamp(static_cast<int>(c.nele), 0, circuit::max_elements)), x_(cross_section_of(c)) {}

    lumped_layout run();

private:
    circuit& c_;
    const circuit& base_;
    const lumped_frame& f_;
    const lumped_target& t_;
    lumped_diplexer_carry* carry_;
    int u_;
    int n_;
    cross_section x_;
    // px_ is the x of column 0 and d_ the current column in steps of u_. y0_ is the top rail and
    // yb_ the bottom one; yb_ must stay y0_ + rows_ * u_, so a change of rows_ has to move yb_
    // too.
    int px_ = 0, y0_ = 0, yb_ = 0, rows_ = 1, d_ = 0;
    // Bridging runs ended so far. It selects the height of the next run, so that later runs do not
    // lie on earlier ones.
    int bridge_ends_ = 0;
    // The column at the middle of an icross 3 section, from which the column behind the section is
    // worked out.
    int fold_column_ = 0;
    lumped_layout out_;

    int col(int k) const { return px_ + k * u_; }
    // The range test lets callers ask about Y - 1 or Y + 1 at the ladder's ends. Outside 1..n_
    // both series and shunt are false, so !series(i) does not imply shunt(i).
    bool series(int i) const { return i >= 1 && i <= n_ && c_.ori[i] == circuit::series; }
    bool shunt(int i) const { return i >= 1 && i <= n_ && c_.ori[i] == circuit::shunt; }
    bool compound(int i) const { return i >= 1 && i <= n_ && c_.typ[i] == circuit::compound; }
    // Complete means a compound position with tl, tc and tr all nonzero. Such an element changes
    // the columns and the rail heights around it, which is why neighbours ask for it too.
    bool complete(int i) const { return compound(i) && c_.tl[i] != 0 && c_.tc[i] != 0 && c_.tr[i] != 0; }
    bool cross3() const { return x_.on && x_.icross == 3; }
    bool member(int i) const { return x_.on && i >= 1 && i <= n_ && c_.xcoup[i] != 0; }
    // True when the icross 3 section runs up to the last position, so that no element follows it
    // and the load has to join the section itself.
    bool ends_at_cross3() const { return cross3() && n_ == x_.last; }
    bool hz() const { return c_.param.lhz != 0; }

    // Items keep the order in which they are added. Code that erases a stretch and draws over it
    // depends on that.
    void add(lumped_item it) { out_.items.push_back(std::move(it)); }
    void line(std::initializer_list<TPoint> pts) {
        lumped_item w;
        w.part = lumped_part::wire;
        w.path = pts;
        add(std::move(w));
    }
    void erase(std::initializer_list<TPoint> pts) {
        lumped_item w;
        w.part = lumped_part::erase;
        w.path = pts;
        add(std::move(w));
    }
    // The radius is a twentieth of the unit in whole pixels: 5 for u = 100, and 0 once the unit
    // falls below 20.
    void dot(int x, int y) {
        lumped_item d;
        d.part = lumped_part::dot;
        d.x = x;
        d.y = y;
        d.r = u_ / 20;
        add(d);
    }
    void rails(int k0, int k1, int top, int bottom) {
        line({{col(k0), top}, {col(k1), top}});
        line({{col(k0), bottom}, {col(k1), bottom}});
    }
    void text(int x, int y, std::string s, char align = 'L', bool changed = false, bool reduced = false) {
        lumped_item it;
        it.part = lumped_part::text;
        it.x = x;
        it.y = y;
        it.text = std::move(s);
        it.align = align;
        it.changed = changed;
        it.reduced = reduced;
        add(std::move(it));
    }
    // Fills in place, scale and value but does not add the item; the caller sets the part number,
    // span and change flag first and then calls add.
    lumped_item symbol(lumped_part part, int x, int y, int orientation, long double value) {
        lumped_item it;
        it.part = part;
        it.x = x;
        it.y = y;
        it.su = u_;
        it.orientation = orientation;
        it.value = value;
        return it;
    }

    void source_end();
    void source_resistors(bool bottom_rail);
    void source_table();
    void load_table();
    void position(int Y);
    void bridge_start(int Y);
    void bridge_ends(int Y);
    void parallel_element(int Y);
    void advance(int Y);
    void network_a_items();
    void network_b_items(bool a_drawn);
    void load_end(bool a_drawn, bool b_drawn);
    void resonance_label(int Y);
    void coupling_label(int Y);
    void stage_labels(int Y);
    // The value comes in radians per second and is scaled just when Hz is asked for, so number and
    // unit text cannot disagree.
    std::string freq_text(long double w, int digits, bool keep, bool in_hz) const {
        return format_value(in_hz ? w * to_hz : w, digits, keep, in_hz ? "Hz" : "R/S");
    }
};

// The steps share d_, each starting at the column where the one before it stopped, so their order
// is fixed: source, positions from 1 to n_, network A, network B, load.
lumped_layout walk::run() {
    rows_ = f_.rows;
    y0_ = f_.y0;
    yb_ = y0_ + rows_ * u_;
    px_ = f_.x0;
    c_.draw_unit = u_;
    // Cleared first, so that a network left out this time leaves zeros and not the anchors of an
    // earlier drawing.
    for (int k = 0; k < anchor_count; ++k) c_.ampcomp.anchor_x[k] = c_.ampcomp.anchor_y[k] = 0;
    if (!is_diplexer_channel(c_)) {
        if (c_.lzmode != 0)
            source_table();
        else
            source_end();
    } else {
        // A channel of a diplexer starts behind the common source of the low channel.
        const int e = c_.compensate == 0 ? 1 : (c_.param.diplex2 != 0 ? 3 : 2);
        // The low channel draws the source resistor for all channels, in column 0 and without a
        // bottom rail under it.
        if (c_.param.diplo != 0 && c_.rg != 0) source_resistors(false);
        if (c_.compensate != 0) line({{col(e - 1), y0_}, {col(e), y0_}});
        // Without compensation e is 1 and the ladder begins in column 2. With it e is 2, or 3 for
        // diplex2: the lead then runs from column 1 to 2 (or 2 to 3) and the ladder begins in
        // column 3 (or 4).
        d_ = e + 1;
    }
    for (int Y = 1; Y <= n_; ++Y) position(Y);
    // B needs to know whether A was drawn, as it then sits above A and reads the anchors A has
    // just stored.
    const bool A = network_a(c_), B = network_b(c_);
    if (A) network_a_items();
    if (B) network_b_items(A);
    load_end(A, B);
    out_.px = px_;
    out_.d = d_;
    out_.yb = yb_;
    // out_ is a member, so a plain return would copy it. After the move the walk is spent and must
    // not be run again.
    return std::move(out_);
}

// The source resistor in the top rail and, with cbal, its twin in the bottom rail (else, with
// bottom_rail, a plain bottom rail under it).
void walk::source_resistors(bool bottom_rail) {
    lumped_item r = symbol(lumped_part::resistor, px_, y0_, 1, c_.rg);
    r.part_number = c_.desig[0];
    r.changed = c_.rgalt != 0;
    add(r);
    if (c_.cbal != 0) {
        lumped_item b = symbol(lumped_part::resistor, px_, yb_, 1, c_.brg);
        b.part_number = c_.bdesig[0];
        b.changed = c_.brgalt != 0;
        add(b);
    } else if (bottom_rail) {
        line({{px_, yb_}, {px_ + u_, yb_}});
    }
}

// Leaves d_ at the column of the first position: 0 when rg is zero and the first element is in
// series, 2 for a current source with its resistor followed by a shunt element, and 1 otherwise.
void walk::source_end() {
    add([&] {
        lumped_item s = symbol(c_.src == 'I' ? lumped_part::current_source : lumped_part::voltage_source, px_, y0_, 0, 0);
        s.sn = rows_;
        return s;
    }());
    const bool first_series = series(1);
    if (c_.rg == 0) {
        if (first_series) {
            d_ = 0;
        } else {
            // Without a series element in front, the source and a first shunt element would stand
            // in the same column; one column of rails keeps them apart.
            rails(0, 1, y0_, yb_);
            d_ = 1;
        }
    } else if (c_.src == 'I') {
        // The resistor of a current source stands upright across the rails in column 1, while that
        // of a voltage source lies in the top rail.
        rails(0, 1, y0_, yb_);
        lumped_item r = symbol(lumped_part::resistor, col(1), y0_, 0, c_.rg);
        r.sn = rows_;
        r.part_number = c_.desig[0];
        r.changed = c_.rgalt != 0;
        add(r);
        dot(col(1), y0_);
        dot(col(1), yb_);
        // The resistor already occupies column 1, so a shunt element has to move on to column 2; a
        // series element can start right at the resistor.
        if (shunt(1)) {
            rails(1, 2, y0_, yb_);
            d_ = 2;
        } else {
            d_ = 1;
        }
        if (c_.ntabzs >= 0 || c_.ntabzl >= 0) {
            lumped_item mark;
            mark.part = lumped_part::text;
            mark.text = "Complex";
            mark.x = col(1);
            // Just below the bottom rail of a one-row or two-row ladder: with u = 100 the text
            // stands at 105 or 205 under the top rail.
            mark.y = y0_ + (rows_ == 1 ? 21 : 41) * u_ / 20;
            mark.align = 'C';
            mark.changed = c_.rgalt != 0;
            add(mark);
        }
    } else {
        source_resistors(true);
        if (c_.ntabzs >= 0 || c_.ntabzl >= 0) {
            text(px_ + u_ / 2, y0_ + u_ / 10, "Complex", 'C', c_.rgalt != 0);
            if (c_.cbal != 0) text(px_ + u_ / 2, y0_ + rows_ * u_ + u_ / 10, "Complex", 'C', c_.brgalt != 0);
        }
        d_ = 1;
    }
}

// The box rises a quarter unit above the top rail for each step of ntab but not into the top three
// button rows. With ntab = 4, u = 100, the rail at 400 and button rows of 30 the top is max(90,
// 300) = 300. Above 15 the rows are not listed and half a unit is enough.
int table_top(const circuit& c, const lumped_frame& f, const lumped_target& t) {
    const int u = f.u;
    if (c.ntab > 15) return std::max(3 * t.button_row_height, f.y0 - u / 2);
    return std::max(3 * t.button_row_height, f.y0 - std::max(c.ntab, 0) * u / 4);
}

// Rows 0..ntab are half a unit apart. With T = 300, u = 100 and ntab = 4 the last text line is at
// 560 and the bottom edge at 610. Above 15 the height is fixed at 2.1 units.
int table_bottom(const circuit& c, const lumped_frame& f, int T) {
    const int u = f.u;
    if (c.ntab > 15) return T + 11 * u / 10 + u;
    return T + 11 * u / 10 + std::max(c.ntab, 0) * u / 2;
}

// Draws the source impedance table in place of a source symbol and then moves px_, so that the
// ladder's columns start at the right edge of the table.
void walk::source_table() {
    const param& p = c_.param;
    const int x0 = f_.x0, u = u_;
    const int T = table_top(c_, f_, t_);
    int B = table_bottom(c_, f_, T);
    const table_labels l = termination_cell_labels(p);
    // ntab is the last row's index, not a count. The cap keeps the loop inside the arrays, and a
    // negative ntab gives no rows at all.
    const int last = std::min(c_.ntab, circuit::table_size - 1);
    if (c_.ntab > 15) {
        text(x0 + u / 5, T + u / 10, "Z Source");
    } else {
        text(x0 + u / 5, T + u / 10, "Freq(Hz)");
        text(x0 + 11 * u / 10, T + u / 10, "Zsource");
        text(x0 + 2 * u, T + u / 10, "Zin");
        if (p.zcart == 2) text(x0 + 11 * u / 10, T - u / 10, "(Parallel Z)");
        for (int j = 0; j <= last; ++j) {
            const int y1 = T + 4 * u / 10 + j * u / 2, y2 = T + 6 * u / 10 + j * u / 2;
            const long double w = c_.zomega[j];
            const table_pair s = termination_cell_values(c_.zs[j], w, p, false);
            const table_pair z = termination_cell_values(c_.zin[j], w, p, true);
            text(x0 + u / 5, y1, freq_text(w, 4, true, hz()));
            text(x0 + 11 * u / 10, y1, termination_first_cell(p, l, s.a, true));
            text(x0 + 2 * u, y1, termination_first_cell(p, l, z.a, true));
            text(x0 + 11 * u / 10, y2, termination_second_cell(p, l, s.b, true));
            text(x0 + 2 * u, y2, termination_second_cell(p, l, z.b, true));
        }
    }
    // With cbal the box reaches as far below the bottom rail as above the top one. With u = 100,
    // rails at 400 and 600 and T = 300 this gives 710; the upper edge is at 290, so both stand 110
    // clear of their rail.
    if (c_.cbal != 0) B = std::max(B, u / 10 + (yb_ - y0_) + 2 * f_.y0 - T);
    line({{x0 + u / 10, T - u / 10}, {x0 + 3 * u, T - u / 10}, {x0 + 3 * u, B}, {x0 + u / 10, B}, {x0 + u / 10, T - u / 10}});
    // An error of 1e-4 or less is shown as 0.
    auto err = [&](long double v) { return general(v > 1e-4L ? v : 0, c_.sigdig, false); };
    // Below 1 there is just the distributed figure. From 4 on both lines stand to the right of the
    // box above the ladder, and for 1 to 3 they stand above the box.
    if (c_.ntab < 1) {
        text(x0 + u / 10, T - 2 * u / 5, "Ro RMS Error = " + err(c_.roerr));
    } else if (c_.ntab >= 4) {
        text(x0 + 31 * u / 10, f_.y0 - 2 * u, "Discrete Ro RMS Error = " + err(c_.ptroerr));
        text(x0 + 31 * u / 10, f_.y0 - u, "Distributed Ro RMS Error = " + err(c_.roerr));
    } else {
        text(x0 + u / 10, T - 3 * u / 5, "Discrete Ro RMS Error = " + err(c_.ptroerr));
        text(x0 + u / 10, T - 2 * u / 5, "Distributed Ro RMS Error = " + err(c_.roerr));
    }
    text(x0 + 3 * u + u / 10, f_.y0 + u / 4, "Zin");
    // A small arrow beside the Zin text, pointing into the ladder: a shaft of u/8 and two barbs
    // drawn back from its tip.
    const TPoint a{x0 + 3 * u + 4 * u / 10, f_.y0 + u / 10 + u / 4};
    const TPoint tip{a.X + u / 8, a.Y};
    line({a, tip});
    line({{a.X + u / 8 - u / 16, a.Y - u / 20}, tip});
    line({{a.X + u / 8 - u / 16, a.Y + u / 20 + 1}, tip});
    // From here on col(0) is the table's right edge. Network, load and the returned px all follow
    // this shift, so it must come before the first position is placed.
    px_ = x0 + 3 * u;
    if (shunt(1)) {
        line({{px_, y0_}, {px_ + u, y0_}});
        line({{px_, c_.cbal != 0 ? yb_ : y0_ + u}, {px_ + u, c_.cbal != 0 ? yb_ : y0_ + u}});
        d_ = 1;
    } else {
        d_ = 0;
    }
}

// Stands at column d_, which load_end sets from load_x just before the call. Top and bottom come
// from the same functions as in the source table, which keeps the two boxes level on an unbalanced
// ladder.
void walk::load_table() {
    const param& p = c_.param;
    const int u = u_;
    const int xl = col(d_);
    const int T = table_top(c_, f_, t_);
    const int B = table_bottom(c_, f_, T);
    const table_labels l = termination_cell_labels(p);
    text(xl + u / 5, T + u / 10, "Z Load");
    if (p.zcart == 2) text(xl + u / 5, T - u / 10, "(Parallel Z)");
    if (c_.ntab <= 15) {
        const int last = std::min(c_.ntab, circuit::table_size - 1);
        for (int j = 0; j <= last; ++j) {
            const int y1 = T + 4 * u / 10 + j * u / 2, y2 = T + 6 * u / 10 + j * u / 2;
            const table_pair v = termination_cell_values(c_.zl[j], c_.zomega[j], p, false);
            text(xl + u / 5, y1, termination_first_cell(p, l, v.a, false));
            text(xl + u / 5, y2, termination_second_cell(p, l, v.b, false));
        }
    }
    line({{xl, T - u / 10}, {xl + 5 * u / 4, T - u / 10}, {xl + 5 * u / 4, B}, {xl, B}, {xl, T - u / 10}});
}

// Places one position. The column d_ is settled first, then the place is stored in ix and iy, then
// symbol, twin, wires and dots are added; the helpers follow and advance moves d_ last. Positions
// must come in rising order, as later ones read ix of the one or two before them.
void walk::position(int Y) {
    const int u = u_;
    if (cross3() && Y > x_.last && rows_ == 1) {
        // What follows an icross 3 section needs two rows even when the ladder began with one; yb_
        // moves along with rows_.
        rows_ = 2;
        yb_ = y0_ + 2 * u;
    }
    const bool ser = series(Y);
    int span = ser ? 1 : rows_;
    // The negative span marks a shunt element standing before a balanced compound series element
    // on a two-row ladder. Its size is still the number of rows, so later arithmetic takes the
    // absolute value.
    if (!ser && rows_ == 2 && series(Y + 1) && compound(Y + 1) && c_.lbal[Y + 1] != 0) span = -2;
    const std::uint8_t kind = c_.typ[Y];
    const bool simple = kind == circuit::capacitor || kind == circuit::inductor || kind == circuit::resistor;
    bool skipped = false;
    // For a shunt member of a cross-coupled section the neighbours count as incomplete, and in
    // the icross 3 form the element itself too.
    const bool mem = !ser && member(Y);
    auto complete_as_seen = [&](int i) { return !mem && complete(i); };
    if (simple && ser && Y > 1 && shunt(Y - 1) && compound(Y - 1) && (c_.lbal[Y] != 0 || complete_as_seen(Y - 1)) &&
        !(kind == circuit::capacitor && cross3() && Y == x_.last + 1)) {
        // A series element behind a compound shunt element gets a column of its own when it is
        // balanced or the shunt element is complete. The rails across that column are drawn just
        // for an incomplete neighbour.
        ++d_;
        if (!complete(Y - 1)) {
            line({{col(d_ - 1), y0_}, {col(d_), y0_}});
            line({{col(d_ - 1), yb_}, {col(d_), yb_}});
        }
    } else if (simple && ser && Y > 1 && c_.lbal[Y] != 0 && (kind == circuit::capacitor || kind == circuit::inductor) &&
               shunt(Y - 1) && !compound(Y - 1) &&
               (c_.bsizq[Y] != 0) + (c_.bsizrs[Y] != 0) + (c_.bsizrp[Y] != 0) >= 2) {
        // With at least two of the twin's q, rs and rp values present, a balanced coil or
        // capacitor moves one column away from the simple shunt element before it. A twin with
        // bsizq alone stays where it is.
        ++d_;
        rails(d_ - 1, d_, y0_, yb_);
    }
    if (kind == circuit::compound) {
        const bool own_complete = !(mem && cross3()) && complete(Y);
        if (is_diplexer_channel(c_) && Y == 1 && !ser && c_.compensate == 0) {
            // The symbol, twin and dots of this position are left out, but ix and iy are still
            // stored, because later positions and the load measure from them.
            skipped = true;
        } else if ((ser && Y > 1 && shunt(Y - 1) && compound(Y - 1) && (c_.lbal[Y] != 0 || complete_as_seen(Y - 1))) ||
                   (!ser && Y > 1 && series(Y - 1) && compound(Y - 1) && c_.lbal[Y - 1] != 0)) {
            ++d_;
            // Rails are left out next to a complete element, including the case where this element
            // is the complete one and follows a compound series element.
            const bool no_rails = complete_as_seen(Y - 1) || (!ser && own_complete && series(Y - 1) && compound(Y - 1));
            if (!no_rails) rails(d_ - 1, d_, y0_, yb_);
        } else if (!ser && own_complete && (Y > 1 ? series(Y - 1) : (c_.src == 'V' && c_.rg != 0))) {
            // A complete shunt element also takes a column after any series element, or as the
            // first element behind a voltage source with a resistor.
            ++d_;
        }
    }
    const int x = col(d_);
    // Written into the circuit and not just into the item: the wires of later positions and the
    // load read the place back, and so does code that redraws a single element.
    c_.ix[Y] = x;
    c_.iy[Y] = y0_;
    if (!skipped) {
        lumped_item it;
        it.x = x;
        it.y = y0_;
        it.position = Y;
        it.sn = span;
        it.su = u;
        it.orientation = ser ? 1 : 0;
        // An altered element is marked as changed, but not while it also counts as new.
        it.changed = c_.alt[Y] != 0 && c_.newele[Y] == 0;
        it.highlight = c_.sizmark[Y] != 0;
        it.part = kind == circuit::compound ? lumped_part::compound
                  : kind == circuit::merged ? lumped_part::coupling
                                            : lumped_part::position;
        add(it);
        // The item is reused for the twin: add took a copy, so only the place and the flags that
        // differ are overwritten. A merged position adds no twin item.
        if (c_.lbal[Y] != 0) {
            it.twin = true;
            it.y = yb_;
            it.changed = c_.balt[Y] != 0 && c_.newele[Y] == 0;
            it.highlight = c_.bsizmark[Y] != 0;
            if (kind != circuit::merged) add(it);
        } else if (ser && !(cross3() && Y == x_.last + 1)) {
            // An unbalanced series element leaves the bottom side open, so the rail is continued
            // under it over the element's own length, two units for a compound one.
            line({{x, yb_}, {x + (kind == circuit::compound ? 2 * u : u), yb_}});
        }
        // Under a third row (another shunt element's second tank) a shunt compound without
        // one reaches the return with a lead; on a balanced ladder the bottom rail runs a row
        // below the second tank, which reaches it with a lead.
        if (kind == circuit::compound && !ser && rows_ >= 3 && c_.ltank2[Y] == 0 && c_.lbal[Y] == 0)
            line({{x, y0_ + 2 * u}, {x, yb_}});
        if (kind == circuit::compound && !ser && rows_ == 4 && c_.ltank2[Y] != 0 && !(x_.on && c_.xcoup[Y] != 0)) {
            line({{x, y0_ + 3 * u}, {x, yb_}});
            dot(x, yb_);
        }
    }
    // A coupled shunt capacitor after a balanced position crosses its upper lead with that of
    // the shunt element two positions back (which must exist).
    if (kind == circuit::capacitor && !ser && c_.icoup[Y] < 0 && Y >= 3 && c_.lbal[Y - 1] != 0) {
        const int xb = c_.ix[Y - 2];
        // Both leads are cut between u/5 and u/2 before the crossing wires are added; in the
        // reverse order the erasing would remove them. With x = 500, xb = 300, the rail at 100 and
        // u = 100, the first wire runs from (500,150) over (300,120) to (300,100).
        erase({{x, y0_ + u / 5}, {x, y0_ + u / 2}});
        erase({{xb, y0_ + u / 5}, {xb, y0_ + u / 2}});
        line({{x, y0_ + u / 2}, {xb, y0_ + u / 5}, {xb, y0_}});
        // The second wire is an item of its own, because it leaves the element at Y - 2 and takes
        // that element's change colour.
        lumped_item back;
        back.part = lumped_part::wire;
        back.path = {{xb, y0_ + u / 2}, {x, y0_ + u / 5}, {x, y0_}};
        back.changed = c_.alt[Y - 2] != 0 && c_.newele[Y - 2] == 0;
        add(back);
    }
    if (kind == circuit::inductor && c_.icoup[Y] < 0 && Y >= 3 && c_.lbal2[Y] != 0 && c_.lpas[Y - 2] != 0) {
        // The pass with offset 0 draws the pair of lines at the top rail; the second repeats it at
        // the bottom rail.
        for (int dy : {0, yb_ - y0_}) {
            line({{x + u / 10, y0_ + 3 * u / 40 + dy}, {x - u, y0_ + 3 * u / 40 + dy}});
            line({{x + u / 10, y0_ + u / 10 + dy}, {x - u, y0_ + u / 10 + dy}});
        }
    }
    if (kind == circuit::compound && x_.on) {
        // Each later member of an icross 1 section draws a cross back to the column before it. The
        // first member has no predecessor in the section and is passed over.
        if (x_.icross == 1 && Y > x_.first && mem) {
            lumped_item a;
            a.part = lumped_part::wire;
            a.path = {{x, y0_ + 6 * u / 5}, {x - u, y0_ + 9 * u / 5}};
            a.align = 'S';  // silver
            add(a);
            a.path = {{x - u, y0_ + 6 * u / 5}, {x, y0_ + 9 * u / 5}};
            add(a);
        }
        if (Y == x_.first && Y >= 4 && (x_.icross == 1 || x_.icross == 2) && c_.tl[Y] != 0) dot(x - u, y0_ - u / 2);
    }
    // A coupled shunt compound element of a balanced ladder crosses its lead with that of the
    // shunt element two positions back (which must exist), each wire in the change colour of
    // the element it leaves.
    if (kind == circuit::compound && !ser && c_.icoup[Y] < 0 && c_.cbal != 0 && Y >= 3) {
        const int xb = c_.ix[Y - 2];
        lumped_item a;
        a.part = lumped_part::wire;
        a.path = {{xb, y0_ + 6 * u / 5}, {x, y0_ + u}};
        // The wire that starts at the earlier element looks at that element's flags, the next one
        // at those of Y.
        a.changed = (c_.tlalt[Y - 2] != 0 || c_.alt[Y - 2] != 0) && c_.newele[Y - 2] == 0;
        add(a);
        a.path = {{x, y0_ + 6 * u / 5}, {xb, y0_ + u}};
        a.changed = c_.tlalt[Y] != 0 && c_.newele[Y] == 0;
        add(a);
    }
    if (!ser && kind != circuit::merged) {
        if (simple) {
            dot(x, y0_);
            // The lower dot is dropped where the element resonates with a compound neighbour, and
            // for the second position behind an icross 3 section when a series element lies
            // between.
            const bool skip_bottom = (c_.ires[Y] < 0 && Y > 1 && compound(Y - 1)) ||
                                     (cross3() && Y == x_.last + 2 && series(Y - 1));
            // span can be -2, hence the absolute value; the sign would put the dot above the top
            // rail.
            if (!skip_bottom) dot(x, y0_ + std::abs(span) * u);
        } else if (kind == circuit::compound && !skipped && !complete(Y) && !mem) {
            dot(x, y0_);
            if (c_.ires[Y] == 0) dot(x, y0_ + 2 * u);
        }
    }
    if (cross3()) {
        // For a section of positions 3..6 the test holds at Y = 4, since 4 / 2 + 3 = 5. At Y = 6
        // the column is then set to 4 / 5 + fold column + 2, two columns past the fold. The
        // divisions drop the remainder.
        if ((x_.last - x_.first + 1) / 2 + x_.first == Y + 1) fold_column_ = d_;
        if (Y == x_.last) d_ = (x_.last - x_.first + 1) / 5 + fold_column_ + 2;
    }
    // The helpers work from d_ as it stands for this position, so advance has to be the last call.
    if (c_.ipas[Y] != 0) bridge_start(Y);
    bridge_ends(Y);
    if (c_.lpas[Y] != 0) parallel_element(Y);
    resonance_label(Y);
    coupling_label(Y);
    stage_labels(Y);
    advance(Y);
}

// Draws the bridging element that starts at Y and keeps its x, so that bridge_ends can finish the
// wire when the walk reaches the far position.
void walk::bridge_start(int Y) {
    const int u = u_, h = 6 * u / 10;
    // icr picks the entry of the bridging arrays, which are not indexed by position; the clamp
    // keeps a stray value inside them.
    const int k = std::clamp(static_cast<int>(c_.icr[Y]), 0, circuit::positions - 1);
    const int x = col(d_);
    c_.bridge_x[Y] = x;
    const std::uint8_t kind = c_.xpastyp[k];
    auto element = [&](bool twin) {
        int y = twin ? yb_ + h : y0_ - h;
        // Resistors sit one pixel higher. On a page this grows with the height, for example 6 dots
        // at 5000, and is at least 1.
        if (twin && part_of_kind(kind) == lumped_part::resistor) y -= t_.print ? std::max(1, t_.height / 721) : 1;
        lumped_item it = partner_item(c_, kind, x, y, u, twin ? bridging_twin : bridging_plain, k, c_.xpastol[k], twin);
        it.part_number = twin ? c_.bdesigxpas[k] : c_.desigxpas[k];
        it.changed = twin ? c_.baltxpas != 0 : c_.altxpas != 0;
        add(it);
        const int rail = twin ? yb_ : y0_;
        // If the position before is not in series, the lead goes back to that position's column,
        // where the node already stands; otherwise it drops straight to the rail here.
        if (Y > 1 && !series(Y - 1))
            line({{x, y}, {c_.ix[Y - 1], y}, {c_.ix[Y - 1], rail}});
        else
            line({{x, y}, {x, rail}});
        if (Y == 1 || (series(Y) && series(Y - 1))) dot(x, rail);
    };
    element(false);
    if (c_.lbal[Y] != 0) element(true);
}

// Looks for earlier positions whose bridge ends at Y: a bridge that starts at 2 with ipas 3 is
// finished at 5. Starts were stored in bridge_x on the way, so this works only while positions are
// walked in order.
void walk::bridge_ends(int Y) {
    const int u = u_, h = 6 * u / 10;
    for (int i = 1; i < Y; ++i) {
        // The sum is made in a wider type, so that a large ipas cannot overflow and match by
        // chance.
        if (c_.ipas[i] == 0 || static_cast<long long>(i) + c_.ipas[i] != Y) continue;
        // Behind a series element the node is at its right end, one unit on; at a shunt element it
        // is the column itself.
        const int end_x = col(d_) + (series(Y) ? u : 0);
        const int x = c_.bridge_x[i] + u;
        const bool twin = c_.lbal[i] != 0 || c_.lbal2[i] != 0;
        auto run = [&](int sign, int rail) {
            if (bridge_ends_ == 0) {
                line({{x, rail - sign * h}, {end_x, rail - sign * h}, {end_x, rail}});
            } else {
                // Later runs climb to a lane of their own: with u = 100 the second lies 110 from
                // the rail, the third 120, while the first stays at 60.
                const int yk = rail - sign * (3 * u / 10 + h + (bridge_ends_ + 1) * u / 10);
                line({{x, rail - sign * h}, {x + u / 4, rail - sign * h}, {x + u / 4, yk}, {end_x, yk}, {end_x, rail}});
            }
            if (i == n_ || (series(i) && series(i - 1))) dot(end_x, rail);
        };
        run(1, y0_);
        if (twin) run(-1, yb_);
        // Counted once per bridge, after the twin, so both halves use the same lane.
        ++bridge_ends_;
    }
}

// The element is one unit long and centred between its legs. With the left leg at 300 and u = 100
// it covers 350..450 and the right leg is at 500; with g = 50 it covers 400..500 and the right leg
// is at 600.
void walk::parallel_element(int Y) {
    const int u = u_;
    const int g = c_.lbal2[Y] != 0 && compound(Y + 1) ? u / 2 : 0;
    const int x = px_ + g + d_ * u + u / 2;
    const int xl = col(d_), xr = px_ + 2 * g + (d_ + 2) * u;
    const std::uint8_t kind = c_.pastyp[Y];
    auto element = [&](bool twin) {
        const int sign = twin ? -1 : 1;
        const int rail = twin ? yb_ : y0_;
        int y = rail - sign * 26 * u / 50;
        if (part_of_kind(kind) == lumped_part::resistor)
            y = rail - sign * (u / 2) - (t_.print ? std::max(1, t_.height / 721) : 1);
        lumped_item it = partner_item(c_, kind, x, y, u, twin ? parallel_twin : parallel_plain, Y, c_.pastol[Y], twin);
        it.part_number = twin ? c_.bdesigpas[Y] : c_.desigpas[Y];
        it.changed = (twin ? c_.baltpas[Y] : c_.altpas[Y]) != 0 && c_.newelepas[Y] == 0;
        it.highlight = (twin ? c_.bpasmark[Y] : c_.pasmark[Y]) != 0;
        add(it);
        line({{xl, rail}, {xl, y}, {x, y}});
        line({{x + u, y}, {xr, y}, {xr, rail}});
        // Beside a complete shunt element the rails run half a unit further out, so the dot moves
        // out with them to stay on the junction.
        dot(xl, rail - sign * (Y > 1 && complete_shunt(c_, Y - 1) ? u / 2 : 0));
        dot(xr, rail - sign * (complete_shunt(c_, Y + 2) ? u / 2 : 0));
        // A parallel element that began two or three positions earlier can meet this leg at its
        // upper end, so that place gets a dot as well.
        if (Y >= 4 && (c_.lpas[Y - 3] != 0 || c_.lpas[Y - 2] != 0)) dot(xl, rail - sign * (u / 2));
    };
    element(false);
    if (c_.lbal[Y] != 0) element(true);
}

// Moves d_ to where the next position starts and draws the rails across any gap. After a series
// element that is its drawn length; a shunt element has no width, so d_ stays put when a series
// element follows.
void walk::advance(int Y) {
    const int u = u_;
    const bool A = network_a(c_), B = network_b(c_);
    if (series(Y)) {
        d_ += compound(Y) ? 2 : 1;
        return;
    }
    // A last compound shunt element of a balanced ladder gets one more column before network B.
    // The dots are left out when network A follows.
    if (compound(Y) && Y == n_ && B && c_.cbal != 0) {
        ++d_;
        if (!complete(Y)) rails(d_ - 1, d_, y0_, yb_);
        if (!A) {
            dot(col(d_), y0_);
            dot(col(d_), yb_);
        }
    }
    if (!(Y == n_ || shunt(Y + 1))) return;
    ++d_;
    if (Y == n_) {
        // Network B steps back over the column just added and draws its own connections, so rails
        // here would run through it.
        if (B || complete(Y) || ends_at_cross3()) return;
        // With a second pair in network A and no element value at the end, the rails are stubs of
        // 0.7 unit; network A's own feed wire starts at that x.
        const bool stubs = A && second_pair_frequency(network_a_group(c_)) != 0 &&
                           ((compound(Y) ? c_.tl[Y] : c_.siz[Y]) == 0 || ends_at_cross3());
        if (stubs) {
            line({{col(d_ - 1), y0_}, {col(d_ - 1) + 7 * u / 10, y0_}});
            line({{col(d_ - 1), yb_}, {col(d_ - 1) + 7 * u / 10, yb_}});
        } else {
            rails(d_ - 1, d_, y0_, yb_);
        }
        return;
    }
    // d_ has moved on already; the wiring behind the section's last member is left to the
    // positions that follow.
    if (x_.on && Y == x_.last) return;
    if (member(Y)) {
        const int a = d_ - 1;
        if (x_.icross == 1 || x_.icross == 2) {
            const int raise = complete(Y) ? u : 0;
            if (Y > x_.first && Y <= x_.last) {
                // In the icross 1 form a bracket around the left side ties the member's top to the
                // bottom rail, starting one unit higher when the member is complete.
                if (x_.icross == 1)
                    line({{col(a), y0_ - raise}, {col(a) - u / 5, y0_ - raise}, {col(a) - u / 5, yb_}, {col(a), yb_}});
                lumped_item gnd;
                gnd.part = lumped_part::ground;
                gnd.x = col(a);
                gnd.y = yb_;
                gnd.r = u / 5;
                add(gnd);
                dot(col(a), yb_);
            } else if (Y == x_.first && x_.icross == 2) {
                dot(col(a), yb_);
            }
        }
        return;
    }
    int top = y0_, bottom = yb_;
    if (complete(Y) || complete(Y + 1)) {
        // Next to a complete element both rails shift out by half a unit, the height at which the
        // parallel elements' dots also expect them.
        top = y0_ - u / 2;
        bottom = yb_ + u / 2;
    }
    if (x_.on && Y + 1 == x_.first) {
        // The rail into a cross-coupled section rises a full unit when its first member has a tl
        // value, except in the icross 3 form.
        top = x_.icross != 3 && c_.tl[x_.first] != 0 ? y0_ - u : y0_;
        bottom = yb_;
    }
    rails(d_ - 1, d_, top, bottom);
}

// Places the shunt network in columns d_ and d_ + 1, inductors left and capacitors right, storing
// an anchor for each part. d_ ends two columns further on, which load_end relies on.
void walk::network_a_items() {
    const int u = u_;
    const long double* g = network_a_group(c_);
    const bool second = second_pair_frequency(g) != 0;
    const bool B = network_b(c_);
    // With a second pair the first moves up half a unit and the second starts half a unit below
    // the rail, so the two stand exactly one unit apart.
    const int s = second ? u / 2 : 0;
    const bool last_series = series(n_);
    const bool ends_complete = complete_shunt(c_, n_);
    if (!B && last_series && !compound(n_) && second) ++d_;
    ampcomp& a = c_.ampcomp;
    if (B) {
        if (last_series) ++d_;
        if ((c_.param.diplex2 != 0 || c_.param.diptype > 0) && carry_ != nullptr) {
            // The channels of a diplexer line their networks up on the low channel's column.
            if (c_.param.diplo != 0) {
                // The low channel has to be laid out first, since the high channel reads this
                // column from the same carry.
                carry_->comp_column = d_;
            } else if (c_.param.diphi != 0) {
                const int k = c_.param.diplex != 0 && c_.param.diptype > 0 ? 3 : 2;
                const int cc = carry_->comp_column;
                // With the low channel's column at 8, k = 2 and d_ = 6, the rails run from column
                // 5 to 10 and d_ becomes 11. A channel that is already far enough to the right
                // stays where it is.
                if (d_ - k - 1 < cc) rails(d_ - 1, cc + k, y0_, yb_);
                d_ = std::max(d_, cc + k + 1);
            }
        }
        const int a_col = d_ - 1;
        dot(col(a_col), y0_ - s);
        auto bridge = [&](int k, int x, int y, int anchor) {
            lumped_item r = symbol(lumped_part::resistor, x, y, 1, a.creqseries[k]);
            // The top resistors use entries 4 and 5 of part_number, and the bottom ones (k = 2 and
            // 3) the same entries of bpart_number.
            r.part_number = k < 2 ? a.part_number[4 + k] : a.bpart_number[2 + k];
            add(r);
            a.anchor_x[anchor] = x;
            a.anchor_y[anchor] = y;
        };
        bridge(0, col(a_col), y0_ - s, anchor_a_bridge1);
        bridge(1, col(d_ + 1), y0_ - s, anchor_a_bridge2);
        if (c_.cbal != 0) {
            bridge(2, col(a_col), yb_ + s, anchor_a_bridge3);
            bridge(3, col(d_ + 1), yb_ + s, anchor_a_bridge4);
        }
    }
    if (!(c_.cbal != 0 || c_.param.diplo != 0 || ends_complete || ends_at_cross3()))
        line({{col(d_ - 1), yb_}, {col(d_ - 1) + 7 * u / 10, yb_}});
    auto part = [&](lumped_part kind, int slot, int x, int y, int anchor, int number) {
        // Slots: L 0/1, C 2/3, their losses 8.., 12.., 16.., 20.. (odd: the second pair).
        lumped_item it = symbol(kind, x, y, 0, g[slot]);
        // Slot 3, the second capacitor, gives pair 1 and so reads its losses from g[11], g[15],
        // g[19] and g[23].
        const int pair = slot % 2;
        it.q = g[(kind == lumped_part::inductor ? 8 : 10) + pair];
        it.rs = g[(kind == lumped_part::inductor ? 12 : 14) + pair];
        it.rp = g[(kind == lumped_part::inductor ? 16 : 18) + pair];
        it.parasitic = g[(kind == lumped_part::inductor ? 20 : 22) + pair];
        it.part_number = number;
        add(it);
        a.anchor_x[anchor] = x;
        a.anchor_y[anchor] = y;
        dot(x, y);
    };
    // The inductor and capacitor of a pair share one part number, as does the resistor with the
    // first pair.
    part(lumped_part::inductor, 0, col(d_), y0_ - s, anchor_a_l1, a.part_number[2]);
    part(lumped_part::capacitor, 2, col(d_ + 1), y0_ - s, anchor_a_c1, a.part_number[2]);
    line({{col(d_), y0_ - s + u}, {col(d_ + 1), y0_ - s + u}});
    if (second) {
        part(lumped_part::inductor, 1, col(d_), y0_ + u / 2, anchor_a_l2, a.part_number[3]);
        part(lumped_part::capacitor, 3, col(d_ + 1), y0_ + u / 2, anchor_a_c2, a.part_number[3]);
        line({{col(d_), y0_ + u / 2 + u}, {col(d_ + 1), y0_ + u / 2 + u}});
        if (B) {
            if (!(ends_complete && !cross3())) line({{col(d_), y0_}, {col(d_), y0_ - s}});
            line({{col(d_), y0_ - s}, {col(d_ + 1), y0_ - s}});
        } else {
            // Without network B the feed wire loops up and over both pairs and comes back to the
            // rail on the far side.
            const int xl = col(d_) - 3 * u / 10;
            line({{xl, y0_}, {xl, y0_ - s}, {col(d_ + 2), y0_ - s}, {col(d_ + 2), y0_}});
        }
        if (c_.cbal != 0)
            line({{col(d_ + 2), y0_ + 2 * u}, {col(d_ + 2), y0_ + 5 * u / 2}});
        else
            line({{col(d_ + 1), y0_ + 3 * u / 2}, {col(d_ + 1), y0_ + 5 * u / 2}});
    } else {
        line({{col(d_), y0_}, {col(d_ + 1), y0_}});
    }
    // The resistor hangs from the joint under the lowest pair: with u = 100 that is 100 below the
    // top rail for one pair and 150 for two.
    lumped_item rs = symbol(lumped_part::resistor, col(d_ + 1) - u / 2, y0_ + u + s, 0, g[26]);
    rs.part_number = a.part_number[2];
    add(rs);
    a.anchor_x[anchor_a_r] = rs.x;
    a.anchor_y[anchor_a_r] = rs.y;
    dot(rs.x, rs.y + u / 40);
    if (!ends_at_cross3()) dot(rs.x, rs.y + u);
    const bool hz_on = hz();
    text(col(d_) + u / 2, y0_ - s + u / 20, freq_text(first_pair_frequency(g), c_.sigdig, true, hz_on), 'C');
    if (second) text(col(d_) + u / 2, y0_ + u / 2 + u / 20, freq_text(second_pair_frequency(g), c_.sigdig, true, hz_on), 'C');
    d_ += 2;
}

// Places the series network above the top rail and, on a balanced ladder, its mirror image below
// the bottom one. Capacitors are on the left and inductors on the right, with the resistor outside
// them.
void walk::network_b_items(bool a_drawn) {
    const int u = u_;
    const long double* ga = network_a_group(c_);
    const int s = a_drawn && second_pair_frequency(ga) != 0 ? u / 2 : 0;
    // Network A or a closing shunt element has left d_ one column too far for this network; the
    // step is taken back here.
    if (a_drawn || shunt(n_)) --d_;
    const int xs = col(d_) - (a_drawn ? 3 * u / 2 : 0);
    const bool ends_complete = complete_shunt(c_, n_);
    int ys = y0_ - s;
    if (a_drawn || (ends_complete && c_.icoup[n_] == 0 && c_.cbal == 0)) ys -= 26 * u / 50;
    ampcomp& a = c_.ampcomp;
    // sign is 1 for stacking upwards and -1 for downwards, so one routine draws both sides.
    auto pairs = [&](const long double* g, int y, int sign, bool twin) {
        auto one = [&](int pair, int yy) {
            lumped_item cap = symbol(lumped_part::capacitor, xs, yy, 1, g[2 + pair]);
            cap.part_number = twin ? a.bpart_number[pair] : a.part_number[pair];
            add(cap);
            lumped_item ind = symbol(lumped_part::inductor, xs + u, yy, 1, g[pair]);
            ind.part_number = cap.part_number;
            add(ind);
            // The twin stores a single anchor, set further down, and must not overwrite those of
            // the plain network.
            if (!twin) {
                a.anchor_x[pair ? anchor_b_c2 : anchor_b_c1] = xs;
                a.anchor_y[pair ? anchor_b_c2 : anchor_b_c1] = yy;
                a.anchor_x[pair ? anchor_b_l2 : anchor_b_l1] = xs + u;
                a.anchor_y[pair ? anchor_b_l2 : anchor_b_l1] = yy;
            }
            const long double w = pair ? second_pair_frequency(g) : first_pair_frequency(g);
            text(xs + u, yy + 3 * u / 20, freq_text(w, c_.sigdig, true, hz()), 'C');
        };
        one(0, y);
        const bool second = second_pair_frequency(g) != 0;
        if (second) {
            one(1, y - sign * 4 * u / 5);
            line({{xs, y}, {xs, y - sign * 4 * u / 5}});
            line({{xs + 2 * u, y}, {xs + 2 * u, y - sign * 4 * u / 5}});
            dot(xs, y);
            dot(xs + 2 * u, y);
        }
        // The resistor clears the outermost pair: with u = 100 it lies 62 away from y with one
        // pair and 142 with two.
        const int yr = y - sign * (5 * u / 8 + (second ? 4 * u / 5 : 0));
        lumped_item res = symbol(lumped_part::resistor, xs + u / 2, yr, 1, g[26]);
        res.sn = sign;
        res.part_number = twin ? a.bpart_number[1] : a.part_number[1];
        add(res);
        if (!twin) {
            a.anchor_x[anchor_b_r] = res.x;
            a.anchor_y[anchor_b_r] = res.y;
        } else {
            a.anchor_x[anchor_b_twin] = xs;
            a.anchor_y[anchor_b_twin] = y;
        }
        line({{xs + u / 2, yr}, {xs, yr}, {xs, y}});
        if (series(n_)) dot(xs, y);
        const int rail = twin ? yb_ : y0_;
        // The right leg comes down to the rail when this network stands alone; above network A it
        // ends at the height of the first pair.
        line({{xs + u / 2 + u, yr}, {xs + 2 * u, yr}, {xs + 2 * u, a_drawn ? y : rail}});
        if (!a_drawn) dot(xs + 2 * u, y);
    };
    pairs(network_b_group(c_, false), ys, 1, false);
    if (c_.cbal != 0 || c_.cbal2 != 0) {
        pairs(network_b_group(c_, true), yb_ + s + (a_drawn ? u / 2 : 0), -1, true);
    } else if (!a_drawn && !cross3()) {
        if (ends_complete) {
            line({{xs, yb_ + u / 2}, {xs + 2 * u, yb_ + u / 2}, {xs + 2 * u, yb_}});
        } else {
            line({{xs, yb_}, {xs + 2 * u, yb_}});
        }
    } else if (a_drawn && s == 0) {
        // These anchors are valid because network A, drawn with B in the same run, has stored them
        // just before.
        line({{a.anchor_x[anchor_a_bridge1], yb_}, {a.anchor_x[anchor_a_bridge2] + u, yb_}});
    }
    d_ += 2;
}

// Settles load_x, closes the rails up to it and draws the load as a resistor, a table or two open
// dots. The place is stored in the circuit.
void walk::load_end(bool a_drawn, bool b_drawn) {
    const int u = u_;
    c_.load_y = y0_;
    // An empty ladder has no last position to measure from and uses the current column instead.
    const int last_x = ends_at_cross3() ? col(d_) : (n_ >= 1 ? c_.ix[n_] : col(d_));
    if (a_drawn) {
        // The rails run on from network A (its columns d - 2 and d - 1) to the load.
        c_.load_x = col(d_) + u;
        if (!b_drawn) line({{col(d_ - 1), y0_}, {c_.load_x, y0_}});
        line({{col(b_drawn ? d_ : d_ - 2), yb_}, {c_.load_x, yb_}});
    } else if (b_drawn) {
        // Two units behind the last position, or three when that is a series element or a compound
        // shunt element on a balanced ladder.
        c_.load_x = last_x + u + u * (1 + (series(n_) ? 1 : 0) + (shunt(n_) && compound(n_) && c_.cbal != 0 ? 1 : 0));
    } else if (series(n_) && compound(n_)) {
        c_.load_x = last_x + 2 * u;
    } else if (ends_at_cross3()) {
        // The column behind the section already lies past its end, so the load moves back half a
        // unit.
        c_.load_x = last_x + u / -2;
    } else {
        c_.load_x = last_x + u;
    }
    if (b_drawn && !a_drawn) {
        const int from = col(d_);
        if (from < c_.load_x) {
            line({{from, y0_}, {c_.load_x, y0_}});
            line({{from, yb_}, {c_.load_x, yb_}});
        }
    }
    if (c_.lzmode != 0) {
        // load_table places itself by d_, so the column is worked back from load_x. The lower
        // bound of 1 prevents a division by zero for an empty unit.
        d_ = (c_.load_x - px_) / std::max(1, u);
        load_table();
        return;
    }
    // The resistor is drawn when prl is set or there is no source resistance; otherwise the output
    // is shown as two open terminals.
    if (c_.param.prl != 0 || c_.rg == 0) {
        lumped_item r = symbol(lumped_part::resistor, c_.load_x, c_.load_y, 0, c_.rl);
        r.sn = rows_;
        r.part_number = c_.desig[std::clamp(n_ + 1, 0, circuit::positions - 1)];
        r.changed = c_.rlalt != 0;
        add(r);
    } else {
        dot(c_.load_x, c_.load_y);
        dot(c_.load_x, c_.load_y + rows_ * u);
    }
    if (c_.ntabzl >= 0) text(c_.load_x + u / 10, c_.load_y + (rows_ == 1 ? 19 : 29) * u / 20, "Complex");
}

// A negative ires means that Y resonates with the position before it, so position 1 cannot carry a
// label.
void walk::resonance_label(int Y) {
    if (c_.ires[Y] >= 0 || Y < 2) return;
    const int u = u_;
    const int p = Y - 1;
    auto frequency = [&](bool twin) {
        long double v = 0;
        const long double s = twin ? c_.bsiz[Y] : c_.siz[Y];
        if (compound(p)) {
            const long double tc = twin ? c_.btc[p] : c_.tc[p];
            const long double tl = twin ? c_.btl[p] : c_.tl[p];
            // Out of a compound neighbour an inductor pairs with the capacitance; other kinds take
            // tc as well and fall back on tl when tc is zero.
            v = c_.typ[Y] == circuit::inductor ? tc : (tc != 0 ? tc : tl);
        } else {
            v = twin ? c_.bsiz[p] : c_.siz[p];
        }
        const long double prod = s * v;
        // For 1 mH and 1 uF the product is 1e-9 and the result 31623 R/S, or 5033 Hz. The absolute
        // value lets negative elements through, and a zero product shows the cutoff frequency
        // instead.
        const long double w = prod != 0 ? 1.0L / std::sqrt(std::fabs(prod)) : c_.param.cutfr;
        return freq_text(w, c_.sigdig, true, hz());
    };
    const int xp = c_.ix[p], x = c_.ix[Y];
    const bool fresh = c_.newele[Y] != 0;
    if (series(Y))
        text((xp + x + u) / 2, y0_ + 3 * u / 20, frequency(false), 'C', c_.changefreq[Y] != 0 && !fresh);
    else
        // Below the designators the bottom rail carries at the two positions (the first one's
        // stood under the text's left end).
        text((xp + x) / 2, y0_ + 23 * u / 20 + (rows_ - 1) * u, frequency(false), 'C', c_.changefreq[Y] != 0 && !fresh);
    if (c_.lbal[Y] != 0)
        text((xp + x + u) / 2, y0_ + 43 * u / 20, frequency(true), 'C', c_.bchangefreq[Y] != 0 && !fresh);
}

void walk::coupling_label(int Y) {
    if (c_.typ[Y] != circuit::inductor || c_.icoup[Y] >= 0) return;
    const int u = u_, x = c_.ix[Y];
    // A coupling factor of exactly 1 is not written.
    if (c_.indk[Y] != 1.0) text(x + u / 4 + f_.pen, y0_ + u / 8, "K = " + fixed(c_.indk[Y], 2), 'L', false, true);
    if (c_.lbal[Y] != 0 && c_.bindk[Y] != 1.0)
        text(x + u / 4 + f_.pen, y0_ + u / 8 + 2 * u, "K = " + fixed(c_.bindk[Y], 2), 'L', false, true);
}

// Writes Q and Wo of a stage from the base circuit's poles or values, while the working circuit
// decides whether and where the texts appear. Frequencies therefore use the base circuit's unit
// switch.
void walk::stage_labels(int Y) {
    const int u = u_;
    const int xd = col(d_);
    const bool bhz = base_.param.lhz != 0;
    auto wo_text = [&](long double w) { return freq_text(w, 4, false, bhz); };
    if (c_.lpas[Y] != 0) {
        const bool next_fits = compound(Y + 1) || c_.typ[Y + 1] == c_.pastyp[Y];
        if (next_fits && c_.pastyp[Y] != circuit::resistor) {
            const complexl p = base_.stage_pole(Y);
            const long double wo = std::hypot(p.re, p.im);
            // For a pole at -1 + 2i, wo is 2.236 and Q is 1.118. With no real part q is set to 0
            // just to pass the test below; stage_q_text then prints INF.
            const long double q = p.re != 0 ? wo / (2 * std::fabs(p.re)) : 0;
            if (wo > 0 && q >= 0) {
                const int h = c_.typ[Y] == circuit::inductor && c_.typ[Y + 1] == circuit::capacitor && c_.icoup[Y] == 0 ? 1 : 5;
                text(xd + u / 8, y0_ + h * u / 20, "Stage Q =");
                text(xd + u / 8, y0_ + (h + 4) * u / 20, stage_q_text(p));
                // On a shunt position with more than one row the texts stand in one column;
                // otherwise Wo goes one unit to the right of Q.
                if (!series(Y) && rows_ > 1) {
                    text(xd + u / 8, y0_ + (h + 9) * u / 20, "Stage Wo =");
                    text(xd + u / 8, y0_ + (h + 13) * u / 20, wo_text(wo));
                } else {
                    text(xd + u + u / 8, y0_ + h * u / 20, "Stage Wo =");
                    text(xd + u + u / 8, y0_ + (h + 4) * u / 20, wo_text(wo));
                }
            }
        }
        return;
    }
    // The bound keeps Y + 2 inside the ladder. The labels appear where Y carries a coupling of 1
    // or more and Y + 2 a negative one.
    if (!(Y < n_ - 1 && c_.icoup[Y] >= 1 && c_.icoup[Y + 2] < 0)) return;
    auto plain_wo = [&](bool compound_pole) {
        if (c_.lquadpas[Y] != 0) {
            const complexl p = compound_pole ? base_.compound_stage_pole(Y) : base_.stage_pole(Y);
            return std::fabs(p.re);
        }
        // A balanced inductor counts twice, once for each half: 1 mH with 1 uF gives a product of
        // 2e-9 and 22361 R/S.
        const long double L = base_.siz[Y] * (base_.lbal[Y] != 0 ? 2 : 1);
        const long double C = base_.siz[Y + 1];
        return L * C != 0 ? 1.0L / std::sqrt(std::fabs(L * C)) : 0.0L;
    };
    if (series(Y) && c_.typ[Y] == circuit::inductor && shunt(Y + 1) && c_.typ[Y + 1] == circuit::capacitor) {
        text(xd + u / 8, y0_ + 5 * u / 20, "Stage Wo =");
        text(xd + u / 8, y0_ + 9 * u / 20, wo_text(plain_wo(false)));
    } else if (shunt(Y) && compound(Y) && series(Y + 1) && compound(Y + 1)) {
        long double wo = 0, q = 0;
        if (c_.lquadpas[Y] != 0) {
            const complexl p = base_.compound_stage_pole(Y);
            wo = std::hypot(p.re, p.im);
            q = p.re != 0 ? wo / (2 * std::fabs(p.re)) : 0;
        } else {
            // Without a quad pole, Q is taken from the ratio of the two tl values and Wo from the
            // shunt element's own tl and tc. A zero divisor gives 0.
            q = base_.tl[Y + 1] != 0 ? std::sqrt(std::fabs(base_.tl[Y] / base_.tl[Y + 1])) : 0;
            const long double lc = base_.tl[Y] * base_.tc[Y];
            wo = lc != 0 ? 1.0L / std::sqrt(std::fabs(lc)) : 0;
        }
        const int x = px_ + (d_ + 2) * u + 8 * u / 10;
        text(x, y0_ + u / 20, "Stage Q =");
        text(x, y0_ + 5 * u / 20, fixed4(q));
        text(x, y0_ + 10 * u / 20, "Stage Wo =");
        text(x, y0_ + 14 * u / 20, wo_text(wo));
    } else if (shunt(Y) && c_.typ[Y] == circuit::capacitor && series(Y + 1) && c_.typ[Y + 1] == circuit::inductor) {
        text(xd + u / 8, y0_ + u / 2, "Stage Wo =");
        text(xd + u / 8, y0_ + 14 * u / 20, wo_text(plain_wo(true)));
    }
}

}  // namespace

// The walk lives just for this one call, which suits its references and its single use.
lumped_layout layout_lumped_ladder(circuit& c, const circuit& base, const lumped_frame& f, const lumped_target& t,
                                   lumped_diplexer_carry* carry) {
    return walk(c, base, f, t, carry).run();
}

// Tests the real part before dividing: -1 + 2i gives 1.1180, a pole on the imaginary axis gives
// INF.
std::string stage_q_text(complexl p) {
    const long double wo = std::hypot(p.re, p.im);
    if (p.re == 0) return "INF";
    return fixed4(wo / (2 * std::fabs(p.re)));
}

// The first rule that fits wins, so the order matters: the rules for lzig with equal inductors
// come before the single ones. An empty result means that there is no advice, and the caller then
// saves the line.
std::string negative_element_advice(const circuit& c) {
    const param& p = c.param;
    // A bandwidth of 1200 at a cutoff of 1000 gives 1.2 and counts as wide; a zero cutoff never
    // does.
    const bool wide = p.cutfr != 0 && p.bw / p.cutfr > 1.1;
    if (c.lzig != 0 && c.lequalind != 0) {
        if (wide) return "Recommend: Decrease Band Width Ratio.";
        if (p.passf < 4) return "Recommend: Increase Stop Band Attenuation or Ratio.";
        if (c.rzig != 0) return "Recommend: Remove Equal Inductors or Unset Source Resistance.";
        return "Recommend: Remove Equal Inductors.";
    }
    if (c.lzig != 0 && c.rzig != 0) return "Recommend: Unset Source Resistance.";
    if (c.lequalind != 0 && wide) return "Recommend: Decrease Band Width Ratio.";
    if ((p.diplex != 0 || p.diplex2 != 0) && p.itype == 6 && p.dbrip < 1.0) return "Recommend: Increase Passband Ripple";
    return {};
}

// Places title position, error mark, time stamp, warnings and notes from the bottom edge upwards.
// In a diplexer the low channel does this for all, so the others add no title or stamp and leave
// text_bottom_y alone.
lumped_bottom layout_lumped_bottom(circuit& c, bool negative, const lumped_frame& f, const lumped_target& t,
                                   lumped_diplexer_carry* carry) {
    lumped_bottom out;
    const int W = t.width, H = t.height;
    const bool dip = is_diplexer_channel(c);
    const bool other_channel = dip && c.param.diplo == 0;
    const bool high = dip && c.param.diphi != 0;
    // Screen offsets are meant for 1024 by 721 and are stretched to the page when printing: 10
    // becomes 20 on a page 2048 wide.
    auto sx = [&](int v) { return t.print ? W * v / 1024 : v; };
    auto sy = [&](int v) { return t.print ? H * v / 721 : v; };
    const int bottom_size = t.print ? W * 8 / 1024 : 8;
    auto text = [&](int x, int y, std::string s, int size, char align = 'L') {
        lumped_item it;
        it.part = lumped_part::text;
        it.x = x;
        it.y = y;
        it.text = std::move(s);
        it.font_size = std::max(1, size);
        it.align = align;
        out.items.push_back(std::move(it));
    };
    if (!other_channel) {
        out.summary = true;
        // Centred on the page, the clipboard bitmap or the scrolled window: a title centred on
        // the left edge would lose its first half.
        out.summary_x = t.print ? W / 2 : t.copy ? f.clip_width / 2 : W / 2 - f.scroll_offset;
        out.summary_y = t.print ? H * 50 / 721 : t.copy ? 26 - t.button_row_height : 2 * t.button_row_height + 2;
    }
    if (c.disperr != 0) text(W / 2, H / 2, "ERROR", t.print ? 50 * W / 1024 : 50, 'E');
    int bottom;
    if (!t.copy)
        // Above the scroll bar by the margin it keeps above the bottom edge without one: the bar
        // stands inside the client area and would cover the stamp's lower half.
        bottom = t.print ? H - H * 20 / 721 : (f.bar_visible ? H - t.scroll_height - 20 : H - 20);
    else
        bottom = H - f.m - 20;
    // Set before the stamp is placed, because the low channel's own stamp on a clipboard image
    // reads it back below.
    if (dip && c.param.diplo != 0 && carry != nullptr) carry->stamp_y = f.clip_height - 20;
    if (!other_channel && c.timestamp[0] != '\0') {
        // The length is limited by the array size, so a text that fills the array without a
        // closing zero is still read correctly.
        const std::string stamp(c.timestamp, strnlen(c.timestamp, sizeof c.timestamp));
        if (!t.copy)
            text(W - sx(50) - (t.print ? 0 : f.scroll_offset), bottom, stamp, bottom_size, 'R');
        else
            text(W - 50, dip && carry != nullptr ? carry->stamp_y : bottom, stamp, bottom_size, 'R');
    }
    if (negative) {
        const std::string advice = negative_element_advice(c);
        // With advice the warning moves up one line to make room. On a screen 700 high without a
        // scroll bar the advice is at 680, the warning at 665, and bottom ends at 650.
        const int g = advice.empty() ? 0 : sy(15);
        if (!advice.empty()) text(sx(10), bottom, advice, bottom_size);
        text(sx(10), bottom - g, "WARNING: Contains Negative Elements", bottom_size);
        bottom -= sy(15) + g;
    }
    const std::string a1(c.Annote1, strnlen(c.Annote1, sizeof c.Annote1));
    const std::string a2(c.Annote2, strnlen(c.Annote2, sizeof c.Annote2));
    // The notes stand 12 apart: 47 and 35 above the edge with a warning, 32 and 20 without. When
    // the second note is empty, the first takes its line, at 35 or 20.
    const int a = 47 - (a2.empty() ? 12 : 0) - (negative ? 0 : 15);
    const int b = negative ? 35 : 20;
    int y1, y2;
    if (!t.copy) {
        const int bar = !t.print && f.bar_visible ? t.scroll_height : 0;
        y1 = H - sy(a) - bar;
        y2 = H - sy(b) - bar;
    } else {
        y1 = H - f.m - a;
        y2 = H - f.m - b;
    }
    // The high channel leaves the notes out, so they are not written a second time over the same
    // place.
    if (!high) {
        if (!a1.empty()) text(sx(10), y1, a1, bottom_size);
        if (!a2.empty()) text(sx(10), y2, a2, bottom_size);
    }
    if (!other_channel) {
        if (!a1.empty())
            bottom = y1 - sy(15);
        else if (!a2.empty())
            bottom = y2 - sy(15);
        // The upper limit of the text block, one line above the highest note, or the height left
        // after the warnings when there are no notes.
        c.text_bottom_y = bottom;
    }
    return out;
}

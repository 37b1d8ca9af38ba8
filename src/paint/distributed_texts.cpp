// The texts of a distributed schematic: the annotation block beside each line section (length,
// impedances, electrical length, width and gap, or the per-length line constants) and the
// schematic stub with its conductors, lumped symbol and text column.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/number_text.h"
#include "paint/distributed_layout.h"
#include "paint/graphics_form.h"

namespace {

// Turns one line section or one stub into a flat list of drawing items and leaves the painting to
// whoever takes the list. Values held per metre or in metres pass through the unit converters and
// number, and column then gives each row its place, using the measuring callback to find where a
// text ends. line_annotation_items reads its line without changing it, while schematic_stub_items
// first orients the stub it is handed. There the drawn length fixes the conductor end, and the
// text column, lumped symbol and conductors are placed from that point. Layout distances are
// mostly integer fractions of draw_unit, so they truncate.
constexpr long double feet_per_metre = 3.2808398950131231941L;
constexpr long double degrees_per_radian = 57.29577951308232L;
constexpr long double decibels_per_neper = 8.685889638065037L;

// Either field alone is enough. The answer selects tighter row spacing, the reference section and
// the longest drawn stub.
bool diplexer_design(const transline& tl) { return tl.param.diplex != 0 || tl.param.diplex2 != 0; }

std::string number(long double v, int digits, const char* unit) { return format_value(v, digits, true, unit); }

// One text column: rows r apart from (x, y), downwards or upwards, with the ohm and mho signs
// and the theta of the electrical-length rows placed after their texts.
class column {
public:
    // Keeps references to the list and the measuring callback, so both must outlive the column.
    // The position is copied: a later change to the caller's y doesn't move rows already set up.
    column(std::vector<dist_item>& out, const text_measure& measure, int x, int y, int step, int u)
        : out_(out), measure_(measure), x_(x), y_(y), step_(step), u_(u) {}

    // A negative step makes rows climb. With y = 200 and step = -20, row 2 lies at 160.
    int row_y(int k) const { return y_ + k * step_; }
    void text(int y, const std::string& s) { out_.push_back(dist_text(x_, y, s)); }
    // A text followed by the ohm (or mho) sign and, for a per-length value, the unit word.
    void signed_text(int y, const std::string& s, bool mho, const char* per_length) {
        text(y, s);
        // The sign starts exactly where the measured text ends, so s must be the same string that
        // was pushed. The unit word then starts 3u/20 further on, which leaves room for the sign:
        // with u = 100 the gap is 15.
        const int end = x_ + measure_(s).cx;
        dist_item sign;
        sign.part = mho ? dist_part::mho : dist_part::ohm;
        sign.x = end;
        sign.y = y;
        out_.push_back(sign);
        if (per_length != nullptr) out_.push_back(dist_text(end + 3 * u_ / 20, y, per_length));
    }
    // The hand-drawn theta of an electrical-length row: a circle of radius radius about
    // (cx, cy) and a bar from bx1 to bx2 at cy, drawn with a pen 2 wide.
    void theta(int cx, int cy, int radius, int bx1, int bx2) {
        dist_item it;
        it.part = dist_part::theta;
        it.x = cx;
        it.y = cy;
        it.r = radius;
        it.pen = 2;
        it.path = {{bx1, cy}, {bx2, cy}};
        out_.push_back(it);
    }

private:
    // Shared with the caller, which may push items of its own between rows; list order is the
    // order of the calls.
    std::vector<dist_item>& out_;
    const text_measure& measure_;
    int x_, y_, step_, u_;
};

const char* per_length_word(int units) {
    switch (units) {
        case 1: return "/Ft";
        case 2: return "/In";
        case 3: return "/mil";
        default: return "/m";
    }
}

std::string unit_word(const char* quantity, int units) { return std::string(quantity) + per_length_word(units); }

// On screen the radius is a fixed 4. In print it scales with the page, 4 parts in 1024, so a page
// 2048 wide gives 8.
int theta_radius(bool print, int page_width) { return print ? page_width * 4 / 1024 : 4; }

}  // namespace

// The steps accumulate: metres to feet, feet to inches, inches to mils. For units = 3, 0.0254 m
// becomes 0.08333 ft, then 1 in, then 1000 mil. Units 0 leaves metres as they are.
long double length_in_units(long double metres, int units) {
    long double v = metres;
    if (units >= 1) v *= feet_per_metre;
    if (units >= 2) v *= 12;
    if (units == 3) v *= 1000;
    return v;
}

// Runs the factors of length_in_units inversely, because a longer unit of length holds more of the
// quantity. 1 H/m becomes 0.3048 H/Ft, 0.0254 H/In and 0.0000254 H/mil. The two converters and
// both word tables must agree on the unit codes.
long double per_length_in_units(long double per_metre, int units) {
    long double v = per_metre;
    if (units >= 1) v *= 0.3048L;
    if (units >= 2) v *= 1.0L / 12;
    if (units == 3) v *= 0.001L;
    return v;
}

const char* length_unit_word(int units) {
    switch (units) {
        case 1: return "Ft";
        case 2: return "In";
        case 3: return "mil";
        default: return "m";
    }
}

// With zero conductor thickness the lower limit is a tiny fraction of the total height; otherwise
// it is half the thickness. A width exactly at that half is refused for a stub but accepted for a
// line: with tsubt = 2, width 1 is invalid only when stub is true. More than 1000 heights is too
// wide in either case.
bool width_invalid(long double width, const ::tsub& s, bool stub) {
    const long double H = s.total_height();
    if (s.tsubt == 0 && width <= 1e-7L * H) return true;
    if (s.tsubt != 0 && (stub ? width <= s.tsubt / 2 : width < s.tsubt / 2)) return true;
    return width > 1000 * H;
}

// w is an angular frequency, so the Hz form divides by 2 pi: 6.2832 R/S reads as 1 Hz.
std::string frequency_label(long double w, bool lhz, int digits) {
    if (lhz) return number(w / (2 * std::numbers::pi_v<long double>), digits, "Hz");
    return number(w, digits, "R/S");
}

std::vector<dist_item> line_annotation_items(const transline& tl, int x, int y, int index, bool second, bool all,
                                             bool print, int page_width, const text_measure& measure) {
    std::vector<dist_item> out;
    // An index of 10000 or more names the same section as the index less 10000, so 10003 becomes
    // 3. The range check has to follow this step, since it guards the array accesses below.
    int i = index >= 10000 ? index - 10000 : index;
    const bool dip = diplexer_design(tl);
    const int limit = second ? transline::dip_positions - 1 : transline::positions - 1;
    if (i < 0 || i > limit) return out;
    const tseg& g = second ? tl.dseg[i] : tl.seg[i];
    if (g.lump) return out;
    // The upper bound leaves m + 1 within positions, as ires[m + 1] is read further down. In a
    // diplexer design, sections past 2 share the chain entry at 2, so i = 5 gives m = 2.
    const int m = std::clamp(dip ? std::min(i, 2) : i, 0, transline::positions - 2);
    const tseg& chain = tl.seg[m];
    // Section 0 is the yardstick: impedance and loss rows of other sections are left out when they
    // match it, unless all asks for them.
    const tseg& ref = dip ? tl.dseg[0] : tl.seg[0];
    const int u = tl.draw_unit;
    const int r = dip ? u / 6 : u / 5;
    const int digits = tl.param.sigdig;
    const int units = tl.param.Tunits;
    const char* len_word = length_unit_word(units);

    // The length text gets a column at the original y, because y may move down before the
    // remaining rows are placed. With u = 100 and y = 300 the length sits at 280, or higher still
    // when iport is 1.
    column col(out, measure, x, y, r, u);
    if (g.So != 0) {
        int ly = y - u / 5;
        if (chain.iport == 1) ly -= 2 * (tl.bottom_rail_y - tl.top_rail_y) / 3;
        col.text(ly, number(length_in_units(g.So, units), digits, len_word));
    }
    if (!second) {
        // Moves the rows, and the frequency label below, down by u/5. The length text is already
        // placed and stays where it was.
        if (tl.ires[m] > 0 || (chain.seglseg && chain.segtc != 0)) y += u / 5;
        if (tl.ires[m + 1] < 0 && chain.seglseg && i < tl.Ns) {
            out.push_back(
                dist_text(x + 3 * u / 5, y - u / 2, frequency_label(tl.stub[1][m].stubweq, tl.param.lhz != 0, digits)));
        }
    }
    // Must be created after the shift above, since column copies y.
    column rows(out, measure, x, y, r, u);
    int k = 0;
    // Counts up before use, so the first row lies one step below y. Call it once per row and only
    // when the row is really drawn, or a blank row appears.
    auto next = [&] { return rows.row_y(++k); };
    const bool coupled = g.iport != 0;
    // A zero-length section doesn't count as different from the reference, but all or a seglseg
    // chain entry still brings out its values.
    const bool differs = ((g.Zo != ref.Zo || g.Vo != ref.Vo) && g.So != 0) || all || chain.seglseg;
    const bool suppressed = g.seglfat && (g.lhZo || tl.optimized);
    if (tl.lmore) {
        if (differs && !suppressed) {
            rows.text(next(), (coupled ? "Loo = " : "Lo = ") +
                                  number(per_length_in_units(g.Lo, units), digits, unit_word("H", units).c_str()));
            rows.text(next(), (coupled ? "Coo = " : "Co = ") +
                                  number(per_length_in_units(g.Co, units), digits, unit_word("F", units).c_str()));
        }
        if (coupled && differs) {
            rows.text(next(),
                      "Loe = " + number(per_length_in_units(g.Le, units), digits, unit_word("H", units).c_str()));
            rows.text(next(),
                      "Coe = " + number(per_length_in_units(g.Ce, units), digits, unit_word("F", units).c_str()));
        }
        // The two conditions treat zero differently. A loss of 0 is printed when the reference has
        // 5 and the section has length, because the difference matters, whereas all alone skips
        // zero losses.
        auto loss_rows = [&](long double R, long double G, long double refR, long double refG, const char* rl,
                             const char* gl) {
            if ((R != refR && g.So != 0) || (all && R != 0))
                rows.signed_text(next(), rl + number(per_length_in_units(R, units), digits, ""), false,
                                 per_length_word(units));
            if ((G != refG && g.So != 0) || (all && G != 0))
                rows.signed_text(next(), gl + number(per_length_in_units(G, units), digits, ""), true,
                                 per_length_word(units));
        };
        // Here the loss is one attenuation figure, converted from nepers to decibels: 1 Np/m
        // prints as about 8.686 dB/m. With segtximp at 0, resistance and conductance are shown
        // separately.
        if (g.segtximp != 0) {
            if (g.Ao != 0)
                rows.text(next(),
                          (coupled ? "Aoo = " : "Ao = ") + number(per_length_in_units(g.Ao, units) * decibels_per_neper,
                                                                  digits, unit_word("dB", units).c_str()));
        } else {
            loss_rows(g.Ro, g.Go, ref.Ro, ref.Go, coupled ? "Roo = " : "Ro = ", coupled ? "Goo = " : "Go = ");
        }
        if (coupled) {
            if (g.segtximp != 0) {
                if (g.Ae != 0)
                    rows.text(next(), "Aoe = " + number(per_length_in_units(g.Ae, units) * decibels_per_neper, digits,
                                                        unit_word("dB", units).c_str()));
            } else {
                loss_rows(g.Re, g.Ge, ref.Re, ref.Ge, "Roe = ", "Goe = ");
            }
        }
        // The line-constant form ends here, so width, gap, impedance, electrical length and Er
        // rows belong to the other form alone.
        return out;
    }
    if (g.So != 0 && g.segtximp > 0)
        rows.text(next(), "Wid = " + (width_invalid(g.segWid, tl.tsub, false)
                                          ? std::string("Invalid")
                                          : number(length_in_units(g.segWid, units), digits, len_word)));
    // A gap of zero gives no row, while a negative one gives the word Invalid.
    if (g.segGap != 0 && g.So != 0 && g.segtximp > 0 && coupled)
        rows.text(next(), "Gap = " + (g.segGap > 0 ? number(length_in_units(g.segGap, units), digits, len_word)
                                                   : std::string("Invalid")));
    if (differs && !suppressed) {
        rows.signed_text(next(), (coupled ? "Zoo = " : "Zo = ") + number(g.Zo, digits, ""), false, nullptr);
        if (coupled) rows.signed_text(next(), "Zoe = " + number(g.Ze, digits, ""), false, nullptr);
    }
    if (g.So != 0 && !g.segldipseg && !tl.lzmode) {
        const int radius = theta_radius(print, page_width);
        auto electrical = [&](long double v) {
            // Electrical length is angular frequency times length over velocity, in degrees: 0.05
            // m at 6.2832e9 rad/s and 3e8 m/s is 1.0472 rad, or 60 Deg. A zero velocity prints 0
            // instead of dividing.
            return number(v != 0 ? g.So * tl.param.cutfr / v * degrees_per_radian : 0, digits, "Deg");
        };
        // Two rows are needed where the o and e velocities are both to be shown; otherwise Vo
        // alone serves. The texts begin with blanks, and the theta is drawn into that space,
        // centred half a row down.
        if (coupled && g.segtximp > 1 && g.segtximp != 6) {
            const int yo = next();
            rows.text(yo, "  o = " + electrical(g.Vo));
            rows.theta(x + r / 6, yo + r / 2, radius, x - r / 6, x + r / 6 + r / 4);
            const int ye = next();
            rows.text(ye, "  e = " + electrical(g.Ve));
            rows.theta(x + r / 4, ye + r / 2, radius, x - r / 6, x + r / 6 + r / 4);
        } else {
            const int yl = next();
            rows.text(yl, "    = " + electrical(g.Vo));
            rows.theta(x + r / 4, yl + r / 2, radius, x - r / 4, x + r / 2);
        }
    }
    // PVo is a velocity in percent, so Er is (100 / PVo) squared: 50 gives 4. The tolerance keeps
    // rounding noise from counting as a difference from the reference.
    if (tl.tsub.tsubtype == 0 && g.PVo != 0 && ((std::fabs(g.PVo - ref.PVo) > 1e-6L && g.So != 0) || all))
        rows.text(next(), "Er = " + number(10000 / (g.PVo * g.PVo), digits, ""));
    return out;
}

std::vector<dist_item> schematic_stub_items(tstub& st, int row, int position, const transline& tl, bool print,
                                            int page_width, int page_height, const text_measure& measure,
                                            int shorten) {
    std::vector<dist_item> out;
    const double ref = tl.mean_stub_len;
    // Leaves before the stub is touched, and also protects the division by ref further down.
    if (ref == 0) return out;
    const int pos = std::clamp(position, 0, transline::positions - 1);
    // Asked before orient_as_drawn runs on the stub, while the direction flags and drawing
    // position are read after it. Keep this order, as that call may alter what they return.
    const bool absent = st.drawn_absent();
    st.orient_as_drawn();
    const bool section = st.stublseg && !st.stublump;
    const bool dip = diplexer_design(tl);
    const tseg& g = tl.seg[pos];
    const int u = tl.draw_unit;
    const bool up = st.stublup != 0;
    const bool back = st.stublback != 0;

    // Drawn length: the ratio to the reference in millionths, clamped.
    long double q = 0;
    if (st.stublump) {
        q = 0.2L;
    } else if (!absent) {
        // A section stub is drawn as at least half the reference length, however short it really
        // is.
        const long double L = section ? std::max<long double>(st.stubSo, ref / 2) : st.stubSo;
        long double micro = std::floor(L / ref * 1e6L);
        // An infinite ratio becomes a large finite one and NaN becomes 0, so the final clamp and
        // the conversion to int work on ordinary numbers. A ratio of 0.1 is raised to 0.25, so
        // with u = 100 the stub is drawn 25 long. An absent stub skips all this and keeps q at 0.
        if (!std::isfinite(micro)) micro = micro > 0 ? 2147483648.0L : 0;
        micro = std::clamp<long double>(micro, -2147483648.0L, 2147483648.0L);
        const long double most = tl.lbal[pos] ? 0.9L : dip ? 1.3L : 1.8L;
        q = std::clamp(micro / 1e6L, 0.25L, most);
    }
    int c = static_cast<int>(u * q);
    if (g.seglseg && g.segtc != 0 && up && !absent && !st.stublump) c = std::max(c, 69);
    // shorten is a vertical distance, but c runs along a slope whose height is 0.866 c, so it is
    // divided by 0.866 and rounded up. With u = 100, c = 40 and shorten = 10, 12 comes off and c
    // is 28. The floor is u/4, or c itself if already shorter, so this step never lengthens a stub
    // and an absent one stays at 0.
    if (shorten > 0 && !st.stublump) c = std::max(std::min(c, u / 4), c - (shorten * 1000 + 865) / 866);

    const bool changed = st.stublhZo || st.stublhSo || st.stublhRo || st.stublhGo || st.stublhVo;
    // Stamps the shared changed flag on conductors and dots. Texts go in through column and don't
    // receive it.
    auto add = [&](dist_item it) {
        it.changed = changed;
        out.push_back(std::move(it));
    };
    auto line = [&](std::vector<TPoint> path, dist_part part = dist_part::line) {
        dist_item it;
        it.part = part;
        it.path = std::move(path);
        add(it);
    };
    auto dot = [&](int x, int y) {
        dist_item it;
        it.part = dist_part::dot;
        it.x = x;
        it.y = y;
        it.r = u / 30;
        add(it);
    };

    const int sx = st.draw_x, sy = st.draw_y;
    const int top = tl.top_rail_y, bottom = tl.bottom_rail_y;
    const int r = dip ? u / 11 : u / 10;
    // The stub leans at 60 degrees: a length of 100 moves the end 86 vertically and 50 sideways.
    // The height is measured from the nearer rail.
    const int ye = up ? top - c * 866 / 1000 : bottom + c * 866 / 1000;
    const int xe = back ? sx - c / 2 : sx + c / 2;
    const int digits = tl.param.sigdig;
    // A sample value with repeating digits stands in for a wide text. Its width reserves space on
    // the left for texts of a stub that leans back, and keeps the lumped symbol clear of the
    // column.
    const int template_width = measure("Xo = " + number(2e6L / 9, digits, "H")).cx;
    const int xt = back ? sx - u / 10 - template_width : sx + u / 5;
    const int yt = up ? ye - u / 10 - 2 * u / 10 : ye + u / 10;

    if (st.stublump) {
        int ys = up ? ye - u / 2 : ye + u;
        if (g.seglseg && g.segtc != 0) ys -= 2 * u / 5;
        if (st.stubindex < 0) ys -= 3 * u / 5;
        // Brings the symbol back towards the rails by the same amount, but no closer than u/5 to
        // the conductor end.
        if (shorten > 0) ys = up ? std::min(ys + shorten, ye - u / 5) : std::max(ys - shorten, ye + u / 5);
        int xs = (back ? sx - 5 * c / 2 : sx + 5 * c / 2) - u / 2;
        if (!back) xs += u / 10;
        xs = back ? std::min(xs, sx + u / 10 - template_width) : std::max(xs, sx + (template_width - u) / 2);
        // Leads from the conductor ends; a lowered symbol (extra text rows above it) first
        // drops straight down, and a stub of the second chain starts 3u/5 higher.
        const int drop = !up && !back && st.label_lines > 0 ? st.label_lines * (u / 6) : 0;
        // Added after the limit above, so the symbol moves down by the full drop that the leads
        // make.
        ys += drop;
        const int lift = st.stubindex < 0 ? 3 * u / 5 : 0;
        auto lead = [&](int x0, std::vector<TPoint> rest) {
            std::vector<TPoint> path;
            if (lift != 0) path.push_back({x0, ye - lift});
            path.push_back({x0, ye});
            if (drop != 0) path.push_back({x0, ye + drop});
            for (const TPoint& p : rest) path.push_back(p);
            line(path, dist_part::dotted);
        };
        // The symbol's ends are at xs and xs + u. The lead to the nearer end runs directly; the
        // other first reaches its end's x at half height and then goes vertically. The forward
        // case mirrors this.
        if (back) {
            lead(xe + u / 10, {{xs + u, ys}});
            lead(xe, {{xs, (ye + ys) / 2}, {xs, ys}});
        } else {
            lead(xe, {{xs, ys}});
            lead(xe + u / 10, {{xs + u, (ye + ys) / 2}, {xs + u, ys}});
        }
        dist_item sym;
        // A negative stubSo marks a resistor and is tested first, so it wins over stublshort.
        sym.part = st.stubSo < 0 ? dist_part::resistor : st.stublshort ? dist_part::inductor : dist_part::capacitor;
        sym.x = xs;
        sym.y = ys;
        sym.orientation = 1;
        sym.su = u;
        sym.value = st.stubsiz;
        // Narrower than the shared flag: stublhRo and stublhGo don't count for the symbol. That is
        // why it is pushed directly, as add would overwrite this value.
        sym.changed = st.stublhZo || st.stublhSo || st.stublhVo;
        if (tl.dispres && st.stubsizq != 0 && st.stubsiz != 0 && st.stubweq != 0) {
            // Turns Q into an equivalent resistance: reactance over Q for an inductor, Q times
            // reactance for a capacitor. With Q = 50, a reactance of 1 ohm gives 0.02 or 50 ohm.
            // The nonzero tests above guard both divisions.
            sym.q = st.stublshort ? st.stubsiz * st.stubweq / st.stubsizq : st.stubsizq / (st.stubsiz * st.stubweq);
            sym.q_as_resistance = true;
        } else {
            sym.q = st.stubsizq;
        }
        out.push_back(sym);
    } else if (c != 0) {
        column rows(out, measure, xt, yt, up ? -2 * r : 2 * r, u);
        int k = 0;
        // Counts up after use, unlike its namesake for line sections, so the first row is at yt
        // itself. Rows climb for an upward stub, away from the conductor end.
        auto next = [&] { return rows.row_y(k++); };
        const int units = tl.param.Tunits;
        const char* len_word = length_unit_word(units);
        if (tl.lmore) {
            if (st.stublhVo && st.stubPVo != 0)
                rows.text(next(), "Er = " + number(10000 / (st.stubPVo * st.stubPVo), digits, ""));
            rows.text(next(),
                      "Co = " + number(per_length_in_units(st.stubCo, units), digits, unit_word("F", units).c_str()));
            rows.text(next(),
                      "Lo = " + number(per_length_in_units(st.stubLo, units), digits, unit_word("H", units).c_str()));
            if (st.stubtximp != 0) {
                if (st.stubAo != 0)
                    rows.text(next(), "Ao = " + number(per_length_in_units(st.stubAo, units) * decibels_per_neper,
                                                       digits, unit_word("dB", units).c_str()));
            } else {
                if (st.stubRo != 0)
                    rows.signed_text(next(), "Ro = " + number(per_length_in_units(st.stubRo, units), digits, ""), false,
                                     per_length_word(units));
                if (st.stubGo != 0)
                    rows.signed_text(next(), "Go = " + number(per_length_in_units(st.stubGo, units), digits, ""), true,
                                     per_length_word(units));
            }
        } else {
            if (st.stubtximp > 0)
                rows.text(next(), "Wid = " + (width_invalid(st.stubWid, tl.tsub, true)
                                                  ? std::string("Invalid")
                                                  : number(length_in_units(st.stubWid, units), digits, len_word)));
            rows.signed_text(next(), "Zo = " + number(st.stubZo, digits, ""), false, nullptr);
            // From shape 2 on, stubSo is the outer radius rather than a plain length, so it is
            // labelled Rout beside the inner radius.
            if (st.stubishape < 2) {
                rows.text(next(), "Len = " + number(length_in_units(st.stubSo, units), digits, len_word));
            } else {
                rows.text(next(), "Rin = " + number(length_in_units(st.stubradin, units), digits, len_word));
                rows.text(next(), "Rout = " + number(length_in_units(st.stubSo, units), digits, len_word));
            }
            if (st.stubishape == 0 && !st.stubldipstub && !tl.lzmode) {
                const int y = next();
                const long double theta =
                    st.stubVo != 0 ? st.stubSo * tl.param.cutfr / st.stubVo * degrees_per_radian : 0;
                rows.text(y, "    = " + number(theta, digits, "Deg"));
                // The row step here is 2r, so r down is the middle of the row, where line sections
                // use r / 2.
                rows.theta(xt + r / 4, y + r, theta_radius(print, page_width), xt - r / 4, xt + r / 2);
            }
            if (st.stubishape != 0)
                rows.text(next(), "Ang = " + number(st.stubradang * degrees_per_radian, digits, "Deg"));
            if (st.stubishape != 0 && st.stubradang != 0 && !st.stublshort && !section)
                rows.text(next(), st.stubishape == 1 ? "Delta" : "Radial");
        }
    }

    // Conductors.
    const int near = up ? top : bottom;
    const int far = up ? bottom : top;
    const int away = up ? -1 : 1;
    // The height that goes with u/20 sideways on the 60 degree slope: for u = 100, 8 down for 5
    // across. It lets a shifted conductor start still lie on the stub's slope.
    const int lean = u * 866 / 10000;
    const bool allp_left = st.stublallp && back && st.stubori == 0;
    // An upward section stub gets no separate first conductor; its closed outline is drawn further
    // down.
    if (!(up && section)) {
        TPoint from{sx, near};
        if (st.stublcomp && !back)
            from = {sx + u / 20, near + away * lean};
        else if (allp_left)
            from = {sx, far};
        TPoint to{allp_left ? xe - u / 20 : xe, ye};
        if (up && st.stubishape != 0 && !st.stublump) {
            // Pulls the end of a shaped stub slightly left and up. The offsets are 6 and 2 on
            // screen and scale with the page in print, so a width of 2048 gives 12.
            to.X -= print ? page_width * 6 / 1024 : 6;
            to.Y -= print ? page_height * 2 / 721 : 2;
        }
        line({from, to});
    }
    const tstub& row1 = tl.stub[1][pos];
    const tstub& row5 = tl.stub[5][pos];
    if (st.stubori == 1 && back) {
        dot(sx, near);
        if (tl.lallp[pos] || (st.stubjloc == 2 && row1.stubori == 1) || (st.stubjloc == 6 && row5.stubori == 1))
            dot(sx + u / 10, near);
    }
    if (st.stublallp && st.stubori == 1 && !st.stublcomp) {
        dot(sx, near);
        dot(sx + u / 10, near);
    }
    // Joins the two conductor ends, which lie u/10 apart, to show the short circuit.
    if (st.stublshort && !section && g.iport != 1) line({{xe, ye}, {xe + u / 10, ye}});
    if (section) line({{sx, sy}, {xe + u / 10, ye + u / 5}, {xe + u / 10 + u / 5, ye}, {sx + u / 20, top - lean}});
    // Here the second conductor returns to the same rail u/10 further along, and the rail isn't
    // bridged between the two points. In the next branch it crosses to the far rail instead.
    if ((st.stubori == 1 || st.stublallp) && !section) {
        TPoint to{sx + u / 10, near};
        if (st.stublcomp && back) to = {sx + u / 20, near + away * lean};
        line({{xe + u / 10, ye}, to});
    } else if (!section) {
        // An absent stub has no second conductor, but the rails below are still closed so that the
        // line runs on through its position.
        if (c != 0) line({{xe + u / 10, ye}, {sx + u / 20, far}});
        if ((up || absent) && g.iport == 1) {
            dot(sx + u / 17, top - u / 20);
        } else {
            // Bridges the u/10 interval in both rails, then marks one junction on each. The branch
            // above leaves the rails open and sets a single dot.
            line({{sx, top}, {sx + u / 10, top}});
            line({{sx, bottom}, {sx + u / 10, bottom}});
            dot(sx, top);
            dot(sx + u / 20, bottom);
        }
    }
    (void)row;
    return out;
}

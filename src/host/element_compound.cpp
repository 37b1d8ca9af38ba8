// Kind 5: one lossy L-C branch of a ladder, in series or in parallel, with its branch
// resistance, the Q, series and parallel loss and parasitic of each part. One host model when
// one can carry the values ("SLC", "PLC", "SLCQ", "PLCQ", "SRLC", "PRLC"), otherwise separate
// capacitor, inductor and resistor elements joined by wires.
//
// Values: 1 the angular frequency of the Q data, 2 C, 3 QC, 4 L (in reference mode a signed
// inductor number), 5 QL, 6 R, 9 and 10 the capacitor's series and parallel loss, 11 and 12 the
// inductor's, 14 the capacitor's series inductance, 15 the inductor's parallel capacitance.
// Orientation codes: 0 series vertical, 1 parallel horizontal, 2 parallel vertical (swapped),
// 3 series horizontal (swapped); another code adds nothing.
#include <algorithm>
#include <cstdint>

#include "host/element_forms.h"
#include "host/element_steps.h"
#include "host/layout_measures.h"
#include "host/wiring.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace calvera::host::detail {
namespace {

struct branch {
    element_build& b;
    bool vertical = true;
    bool series = true;
    bool swapped = false;
    int code = 0;  // of the nested parts: 0 vertical, 1 horizontal
    double c = 0, qc = 0, l = 0, ql = 0, r = 0;
    bool reference = false;

    std::int32_t x() const { return b.x; }
    std::int32_t y() const { return b.y; }
    double v(int i) const { return b.v(i); }
    bool has(int i) const { return b.has(i); }
    bool inductor_present() const { return l != 0 || reference; }
};

void wire(const branch& k, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    add_orvex_wire(x1, y1, x2, y2, k.b.lines);
}

void add_resistor(const branch& k, std::int32_t x, std::int32_t y, double r, std::int32_t number) {
    add_orvex_element_v2(k.b.request.pass_through, k.b.into, k.b.lines, resistor_kind, x, y, 0, k.code, k.v(1), r,
                         k.b.design, number);
}

// A capacitor or an inductor with its own losses (values 7 and 8 of the part), direction
// (value 11) and, through the fourteen-value form, parasitic (value 14), handing on the mode,
// the adjacent-element numbers, the element number and the trailing flag.
struct part_values {
    double value = 0, q = 0, series = 0, parallel = 0, direction = 0, parasitic = 0;
};

void add_lossy_part(const branch& k, int kind, std::int32_t x, std::int32_t y, const part_values& p,
                    bool with_parasitic) {
    const element_build& b = k.b;
    if (with_parasitic)
        add_orvex_element_v14_mode_adj_flag(b.request.pass_through, b.into, b.lines, kind, x, y, 0, k.code, k.v(1),
                                            p.value, p.q, 0, 0, 0, p.series, p.parallel, 0, 0, p.direction, 0, 0,
                                            p.parasitic, b.design, b.mode, b.request.adjacent1, b.request.adjacent2,
                                            b.number, b.request.flag);
    else
        add_orvex_element_v12_mode_adj_flag(b.request.pass_through, b.into, b.lines, kind, x, y, 0, k.code, k.v(1),
                                            p.value, p.q, 0, 0, 0, p.series, p.parallel, 0, 0, p.direction, 0, b.design,
                                            b.mode, b.request.adjacent1, b.request.adjacent2, b.number, b.request.flag);
}

part_values inductor_part(const branch& k) { return {k.l, k.ql, k.v(11), k.v(12), 0, k.v(15)}; }
part_values capacitor_part(const branch& k) { return {k.c, k.qc, k.v(9), k.v(10), 0, k.v(14)}; }

// The pin-to-pin length and lateral extent of the nested inductor and capacitor.
struct extent {
    int offset = 0, span = 1000;
};
extent inductor_extent(const branch& k, int code) {
    extent e;
    element_pin_offsets(inductor_kind, static_cast<std::uint8_t>(code), k.ql, k.v(11), k.v(12), k.v(15), e.offset,
                        e.span);
    return e;
}
extent capacitor_extent(const branch& k, int code) {
    extent e;
    element_pin_offsets(capacitor_kind, static_cast<std::uint8_t>(code), k.qc, k.v(9), k.v(10), k.v(14), e.offset,
                        e.span);
    return e;
}

void round_values(branch& k) {
    element_request& r = k.b.request;
    for (int i = 2; i <= 8; ++i)
        if (element_value_is_quantity(compound_kind, i, r.value(i), r.flag)) r.value(i) = k.b.rounded(r.value(i));
    k.c = r.value(2), k.qc = r.value(3), k.l = r.value(4), k.ql = r.value(5), k.r = r.value(6);
}

// A variable name: the letter, the element's name mark (if any) and the number's magnitude.
std::string number_name(const char* letter, const element_build& b) {
    const std::string mark = b.name_mark != 0 ? std::string(1, b.name_mark) : std::string{};
    const std::int32_t n = b.number;
    return c_format("%s%s%lld", letter, mark.c_str(), n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
}

// One host model for the whole branch: "SLC"/"PLC", with Q "SLCQ"/"PLCQ", with R
// "SRLC"/"PRLC". `plain` is the R-L-C model of the plain layouts, whose values are all
// numbers and whose model the caller names.
void add_one_model(branch& k, const char* plain_model) {
    round_values(k);
    element_build& b = k.b;
    std::string model = plain_model != nullptr ? plain_model : k.r != 0 ? "RLC" : k.qc == 0 && k.ql == 0 ? "LC" : "LCQ";
    if (plain_model == nullptr) model = (k.series ? "S" : "P") + model;
    const ref<element> e = b.into.add(model, k.x(), k.y(), k.vertical ? 270 : 0, 0, 0);
    if (!e) return;
    const ref<parameters> ps = e->parameters();
    if (!ps) return;
    const bool named = plain_model == nullptr && b.number != 0;
    if (named)
        set_text(*ps, "C", number_name("C", b));
    else
        set_tuned(*ps, "C", k.c);
    if (k.reference)
        set_text(*ps, "L", inductor_reference(k.l));
    else if (named)
        set_text(*ps, "L", number_name("L", b));
    else
        set_tuned(*ps, "L", k.l);
    if (plain_model != nullptr) {
        set_tuned(*ps, "R", k.r);
    } else if (model == "SRLC" || model == "PRLC") {
        set_number(*ps, "R", k.r);
    } else if (model == "SLCQ" || model == "PLCQ") {
        if (k.qc != 0) {
            if (k.qc == b.design_cap_q())
                set_text(*ps, "QC", "cap_q");
            else
                set_tuned(*ps, "QC", k.qc);
        }
        if (k.ql != 0) {
            if (k.ql == b.design_ind_q())
                set_text(*ps, "QL", "ind_q");
            else
                set_tuned(*ps, "QL", k.ql);
        }
        set_number(*ps, "FQC", b.rounded_frequency);
        set_number(*ps, "FQL", b.rounded_frequency);
    }
}

// R as its own resistor, then the branch without it as a nested compound.
void add_resistor_and_compound(const branch& k) {
    const element_build& b = k.b;
    const std::int32_t x = k.x(), y = k.y();
    const auto nested = [&](std::int32_t at_x, std::int32_t at_y, int code) {
        add_orvex_element_v5(b.request.pass_through, b.into, b.lines, compound_kind, at_x, at_y, 0, code, k.v(1),
                             k.v(2), k.v(3), k.v(4), k.v(5), b.design, b.number);
    };
    if (k.vertical) {
        add_resistor(k, x, y, k.r, 0);
        nested(x, y + 1000, 0);
        return;
    }
    if (k.swapped)
        add_resistor(k, x + 1300, y, k.r, 0);
    else
        add_resistor(k, x, y + 800, k.r, 0);
    nested(x, y, k.swapped ? 3 : 1);
    if (!k.swapped) {
        wire(k, x, y, x, y + 800);
        wire(k, x + 1000, y, x + 1000, y + 800);
    }
}

void add_nested_plain(const branch& k, int kind, std::int32_t x, std::int32_t y, double value, double q) {
    const element_build& b = k.b;
    add_orvex_element_v3(b.request.pass_through, b.into, b.lines, kind, x, y, 0, k.code, k.v(1), value, q, b.design,
                         b.number);
}

// R, C and L one after the other down the branch.
void add_vertical_parts(const branch& k) {
    const element_build& b = k.b;
    std::int32_t d = 0;
    if (k.r != 0) {
        add_resistor(k, k.x(), k.y(), k.r, b.number);
        d = 1000;
    }
    if (k.c != 0) {
        add_nested_plain(k, capacitor_kind, k.x(), k.y() + d, k.c, k.qc);
        d += 1000;
    }
    if (k.l != 0) add_nested_plain(k, inductor_kind, k.x(), k.y() + d, k.l, k.ql);
}

// C, L and R side by side, stacked upwards from 400 below the line and joined at both ends.
void add_horizontal_parts(const branch& k) {
    const element_build& b = k.b;
    const std::int32_t x = k.x();
    std::int32_t y1 = k.y() + 400;
    const auto join = [&] {
        wire(k, x, y1, x, y1 + 800);
        wire(k, x + 1000, y1, x + 1000, y1 + 800);
    };
    if (k.c != 0) {
        add_nested_plain(k, capacitor_kind, x, y1, k.c, k.qc);
        y1 -= 800;
    }
    if (k.l != 0) {
        add_nested_plain(k, inductor_kind, x, y1, k.l, k.ql);
        if (k.c != 0) join();
        y1 -= 800;
    }
    if (k.r != 0) {
        add_resistor(k, x, y1, k.r, b.number);
        if (k.l != 0 || k.c != 0) join();
    }
}

// The part of R the parts' own series losses do not carry, as a resistor at the top. When the
// losses alone reach R (or R is absent) nothing is added: the rest would be a negative resistor.
std::int32_t add_series_rest(const branch& k) {
    if (k.c == 0 || k.l == 0 || nearly_equal_double(k.r, k.v(9) + k.v(11), 1e-5)) return k.y();
    const double rest = k.r - k.v(9) - k.v(11);
    if (!(rest > 0)) return k.y();
    add_resistor(k, k.x(), k.y(), rest, 0);
    return k.y() + 1000;
}

// The inductor above the capacitor, each with its own losses (and parasitic).
void add_vertical_lossy(const branch& k, bool parasitic) {
    std::int32_t y1 = add_series_rest(k);
    if (parasitic || k.l != 0)
        add_lossy_part(k, inductor_kind, k.x(), y1, inductor_part(k), parasitic);
    else
        add_resistor(k, k.x(), y1, k.r, 0);
    y1 += inductor_extent(k, 0).span;
    if (parasitic || k.c != 0)
        add_lossy_part(k, capacitor_kind, k.x(), y1, capacitor_part(k), parasitic);
    else
        add_resistor(k, k.x(), y1, k.r, 0);
}

// The inductor on the line, the capacitor on a row above it, both ends joined.
void add_horizontal_parasitic(const branch& k) {
    const std::int32_t x = k.x(), y = k.y();
    const extent li = inductor_extent(k, 1);
    const int cl = capacitor_extent(k, 1).span;
    std::int32_t yc = y - li.offset - 700;
    if (k.has(15) && k.has(11) && k.ql != 0) yc += 700;
    const std::int32_t span = std::max(cl, li.span);
    wire(k, x, y, x - 500, y);
    wire(k, x + span, y, x + span + 500, y);
    wire(k, x, y, x, yc);
    if (span > cl)
        wire(k, x + cl, yc, x + span, yc);
    else if (span > li.span)
        wire(k, x + li.span, y, x + span, y);
    wire(k, x + span, yc, x + span, y);
    if (k.l != 0)
        add_lossy_part(k, inductor_kind, x, y, inductor_part(k), true);
    else
        add_resistor(k, x, y, k.r, 0);
    part_values cap = capacitor_part(k);
    cap.direction = 1.0;
    if (k.c != 0)
        add_lossy_part(k, capacitor_kind, x, yc, cap, true);
    else
        add_resistor(k, x, yc, k.r, 0);
}

// The inductor on the line, the capacitor on a row above it, and the rest of the parallel
// resistance between them.
void add_horizontal_series_loss(const branch& k) {
    const std::int32_t x = k.x(), y = k.y();
    wire(k, x, y, x - 500, y);
    wire(k, x, y, x, y - 1000);
    const std::int32_t wc = k.qc != 0 && k.has(9) ? 2000 : 1000;
    const std::int32_t wl = !k.has(11) ? 1000 : (k.ql == 0 && !k.has(12)) ? 1500 : 2000;
    const std::int32_t span = std::max(wc, wl);
    wire(k, x + span, y, x + span, y - 1000);
    if (wc < wl) wire(k, x + wc, y - 1000, x + wl, y - 1000);
    const int ll = inductor_extent(k, 1).span, cl = capacitor_extent(k, 1).span;
    if (ll < cl) wire(k, x + cl, y, x + ll, y);
    const std::int32_t span2 = std::max(cl, ll);
    wire(k, x + span2, y, x + span2 + 500, y);
    if (k.l != 0)
        add_lossy_part(k, inductor_kind, x, y, inductor_part(k), false);
    else
        add_resistor(k, x, y, k.r, 0);
    const std::int32_t drop = k.has(10) && (k.has(9) || k.qc != 0) ? 1700 : 1000;
    if (k.c != 0)
        add_lossy_part(k, capacitor_kind, x, y - drop, capacitor_part(k), false);
    else
        add_resistor(k, x, y - drop, k.r, 0);
    if (k.c == 0 || k.l == 0) return;
    // R is the branch's whole parallel resistance; the parts' parallel losses already carry
    // Rp of it, so the resistor added is the rest, R Rp / (Rp - R). Without parallel losses the
    // rest is R itself; when R is absent, or the losses alone are as low as R or lower, no
    // resistor is added: a zero or negative resistance would short or unbalance the branch.
    const long double rp = par_combine(k.v(10), k.v(12));
    if (nearly_equal_double(k.r, static_cast<double>(rp), 1e-5)) return;
    double rest = 0;
    if (k.r > 0 && rp == 0)
        rest = k.r;
    else if (k.r > 0 && rp > k.r)
        rest = static_cast<double>(rp * k.r / (rp - k.r));
    if (rest == 0) return;
    add_resistor(k, x, y - 700, rest, 0);
    wire(k, x + 1000, y - 700, x + span, y - 700);
}

void add_vertical(branch& k) {
    if (k.has(14) || k.has(15)) return add_vertical_lossy(k, true);
    if (k.has(10) || k.has(12)) return add_vertical_lossy(k, false);
    const bool r = k.r != 0, c = k.c != 0;
    if ((!r && c && k.inductor_present()) || (r && k.swapped)) return add_one_model(k, nullptr);
    if (r && c && k.inductor_present() && k.qc == 0 && k.ql == 0) return add_one_model(k, "SRLC");
    if (r && ((c && k.qc != 0) || (k.l != 0 && k.ql != 0))) return add_resistor_and_compound(k);
    add_vertical_parts(k);
}

void add_horizontal(branch& k) {
    if (k.has(14) || k.has(15)) return add_horizontal_parasitic(k);
    if (k.has(9) || k.has(11)) return add_horizontal_series_loss(k);
    if (!k.swapped) {
        wire(k, k.x(), k.y(), k.x() - 500, k.y());
        wire(k, k.x() + 1000, k.y(), k.x() + 1500, k.y());
    }
    const bool r = k.r != 0, c = k.c != 0;
    if (!r && c && k.inductor_present()) return add_one_model(k, nullptr);
    if (r && c && k.l != 0 && k.qc == 0 && k.ql == 0) return add_one_model(k, k.series ? "SRLC" : "PRLC");
    if (r && ((c && k.qc != 0) || (k.l != 0 && k.ql != 0))) return add_resistor_and_compound(k);
    add_horizontal_parts(k);
}

}  // namespace

void add_compound(element_build& b) {
    if (b.code < 0 || b.code > 3) return;
    branch k{b};
    k.vertical = b.code == 0 || b.code == 2;
    k.series = b.code == 0 || b.code == 3;
    k.swapped = b.code == 2 || b.code == 3;
    k.code = k.vertical ? 0 : 1;
    k.c = b.v(2), k.qc = b.v(3), k.l = b.v(4), k.ql = b.v(5), k.r = b.v(6);
    k.reference = b.request.flag != 0;
    if (k.vertical)
        add_vertical(k);
    else
        add_horizontal(k);
}

}  // namespace calvera::host::detail

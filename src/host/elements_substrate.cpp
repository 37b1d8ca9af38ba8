// The substrate kinds of element creation (9 and 10: the dielectric, its heights, the metal
// and the losses, named "SUB1" or "SUBL1"), and the elements that sit on the substrate beside
// the lines: chip capacitors (25, 26), vias (32), the coupled-inductor block (34) and the
// radial stubs (35, 36). None writes tuning flags, wires or further elements.
#include <algorithm>
#include <span>
#include <string>

#include "circuit/lines/records.h"
#include "design/mode_flags.h"
#include "host/element_steps.h"
#include "host/export_state.h"
#include "numeric/guarded.h"

namespace calvera::host::detail {
namespace {

// 1/1.43: a resistivity relative to copper becomes one relative to gold.
constexpr double gold_scale = 0.6993006993006994;

// Slot 7 holds the medium code, compared exactly with whole numbers. The meaning of a slot depends
// on the element kind: in write_via slot 7 is a line reference and in the stub code a width, so
// these three tests apply to kinds 9 and 10 alone.
bool medium_is(const element_build& b, double kind) { return b.v(7) == kind; }
bool covered(const element_build& b) { return medium_is(b, 3) || medium_is(b, 5); }
// For whole codes this means 4 and 5. Code 5 is thus covered and suspended at once, and outside
// the layered form of kind 9 it gets both the cover heights and Gnd.
bool suspended(const element_build& b) { return b.v(7) > 3 && b.v(7) < 6; }

// "{x,x}" with x in the shortest decimal form of up to 15 digits.
std::string pair_text(double x) {
    const std::string one = c_format("%.15g", x);
    return "{" + one + "," + one + "}";
}

// The nearest nominal dielectric constant of the program's table.
double nominal_er(double er) {
    // The clamp keeps the span inside the table even if the count is negative or larger than the
    // capacity.
    const int count = std::clamp<int>(er_table_count, 0, er_table_capacity);
    return static_cast<double>(nearest_discrete_value(er, std::span<const double>(er_table, count)));
}

void write_kind10_heights(const element_build& b, parameters& ps) {
    const ref<parameter> h = ps.item(std::string("H"));
    const auto set_h = [&](double v) {
        if (h) h->set_value(v);
    };
    const double height = b.v(3);
    const bool layered = b.v(9) == 1.0;
    // The first matching branch wins. A combination that none of them names, such as medium 3
    // without layering, ends in the last branch and gets H alone.
    if (medium_is(b, 2) && b.v(8) == 1.0) {
        set_h(height);
        set_number(ps, "HB", 0.000001);
    } else if (medium_is(b, 1) && layered) {
        // The full height is shared equally between H and HC: a height of 0.001 gives 0.0005 to
        // each.
        set_h(height * 0.5);
        set_number(ps, "HC", height * 0.5);
        set_number(ps, "Cover", 1);
        set_number(ps, "ErC", b.v(2));
        set_number(ps, "TandC", b.v(6));
        set_number(ps, "HB", 0.000001);
    } else if (medium_is(b, 6) && layered) {
        set_h(height * 0.5);
        set_number(ps, "HC", 0.000001);
        set_number(ps, "Cover", 1);
        set_number(ps, "ErC", b.v(2));
        set_number(ps, "TandC", b.v(6));
        set_number(ps, "HB", 0.000001);
        const double unit = length_unit();
        // This text replaces the number written to H above. Text carries no unit conversion, so
        // both heights are divided by the length unit here, while set_number gets them as they
        // are.
        set_text(ps, "H", c_format("{%.4g,%.4g}", b.v(11) / unit, height / unit));
    } else if (medium_is(b, 4) && b.v(9) == 0.0) {
        set_number(ps, "H1", height);
        set_number(ps, "H2", b.v(10));
    } else if (medium_is(b, 4) && layered) {
        set_h(height);
        set_number(ps, "HB", b.v(10));
        set_number(ps, "Cover", 0);
    } else if (covered(b) && layered) {
        set_h(height);
        // Medium 3 has no height of its own for HB and takes a thousandth of the main height: 0.5
        // gives 0.0005. Medium 5 reads slot 10.
        set_number(ps, "HB", medium_is(b, 3) ? height * 0.001 : b.v(10));
        set_number(ps, "HC", b.v(11));
        set_number(ps, "Cover", 1);
    } else {
        set_h(height);
    }
}

// Runs after write_substrate_parameters has put slot 11 in H1 and slot 3 in H2 for the layered
// form. Medium 1 replaces these with two equal halves and medium 4 exchanges them; other media
// keep what was written.
void write_kind9_heights(const element_build& b, parameters& ps) {
    const bool layered = b.v(9) == 1.0;
    if (medium_is(b, 1) && layered) {
        set_number(ps, "H1", b.v(3) * 0.5);
        set_number(ps, "H2", b.v(3) * 0.5);
    } else if (medium_is(b, 4) && layered) {
        set_number(ps, "H1", b.v(3));
        set_number(ps, "H2", b.v(11));
    } else if (medium_is(b, 1)) {
        set_number(ps, "B", b.v(3));
    }
}

// The feed width of a radial stub: the wider of the lines on its two sides.
std::string stub_feed_width(const element_build& b) {
    const long long n = b.number;
    const bool lone_pair = b.v(9) == 1.0;
    const long long next = lone_pair ? 0 : n + 1, previous = lone_pair ? 0 : n - 1;
    const long long a1 = b.request.adjacent1, a2 = b.request.adjacent2;
    if (previous != 0 && a1 > 0 && a1 == a2) return c_format("W%lld", previous);
    // From here the order of the tests matters: the case where both widths are plain numbers must
    // come before the tests for the first line, which would otherwise name a neighbour.
    if (b.v(5) == 1.0 && b.v(8) == 1.0) return c_format("%.4G", static_cast<double>(maxd(b.v(6), b.v(7))));
    if (n == 1 && b.v(5) == 1.0) return c_format("max(%.4G,W%lld)", b.v(6), next);
    if (n == 1 && b.v(5) > 1.0) return c_format("max(W%lld,%.4G)", next, b.v(7));
    if (static_cast<double>(n) == b.v(8)) return c_format("max(W%lld,%.4G)", previous, b.v(7));
    if (lone_pair) return "W0";
    return c_format("max(W%lld,W%lld)", next, previous);
}

void write_via(const element_build& b, parameters& ps) {
    set_number(ps, "H", b.v(2));
    set_number(ps, "T", b.v(3));
    set_number(ps, "RHO", b.v(5) * gold_scale);
    const long long reference = nearest_whole(b.v(7));
    // Sources for the diameter in order of preference: the referenced line, the element's own
    // line, the plain W when slot 4 is absent, then the number in slot 4. A slot 7 of 2 gives
    // "0.7*W2@1".
    if (b.v(7) > 0)
        set_text(ps, "D", c_format("0.7*W%lld@1", reference));
    else if (b.number > 0)
        set_text(ps, "D", c_format("0.7*W%lld", static_cast<long long>(b.number)));
    else if (!b.has(4))
        set_text(ps, "D", "0.7*W@1");
    else
        set_number(ps, "D", b.v(4));
    // With slot 6 above 2, neither W nor the substrate name is written here.
    if (b.v(6) <= 2) {
        set_text(ps, "W", b.v(7) > 0 ? c_format("W%lld@1", reference) : std::string("W@1"));
        name_substrate(ps, b.v(6) == 1.0 ? "SSUB" : "MSUB");
    }
    if (!host_export.em_via_name.empty()) set_text(ps, "SNAME", "\"" + host_export.em_via_name + "\"");
}

void write_radial_stub(const element_build& b, parameters& ps) {
    const long long n = b.number;
    if (n == 0) {
        set_number(ps, "W", b.v(2));
        set_number(ps, "Wg", b.v(10));
        set_number(ps, "Ro", b.v(4));
        set_number(ps, "Theta", b.v(3));
    } else {
        set_text(ps, "W", stub_feed_width(b));
        set_text(ps, "Wg", c_format("W%lld", n));
        set_text(ps, "Ro", c_format("S%lld", n));
        set_text(ps, "Theta", c_format("A%lld", n));
    }
    name_substrate(ps, b.design.partximp == 2 ? "MSUB" : "SSUB");
}

}  // namespace

// The choice must agree with the parameters written below: SPSUB goes with H1 to H3, and MPSUB
// with the H1 and H2 of the unlayered medium 4. Layering is tested first, so a layered medium 3
// becomes SSUBL or GMSUB and not SPSUB.
std::string substrate_model(const element_build& b) {
    const bool layered = b.v(9) == 1.0;
    if (b.kind() == 9) {
        if (layered || medium_is(b, 6)) return "SSUBL";
        if (covered(b)) return "SPSUB";
        return "SSUB";
    }
    if (layered) return "GMSUB";
    if (medium_is(b, 6)) return "SSUBL";
    if (covered(b)) return "SPSUB";
    if (medium_is(b, 4)) return "MPSUB";
    return "MSUB";
}

void write_substrate_parameters(const element_build& b, parameters& ps) {
    const bool kind9 = b.kind() == 9;
    const bool layered = b.v(9) == 1.0;
    const bool pairs = b.v(12) == 1.0;
    const bool own_medium = medium_is(b, 1) || medium_is(b, 6);
    if (kind9 && layered) {
        set_number(ps, "Er1", own_medium ? b.v(2) : 1.0);
        set_number(ps, "Er2", b.v(2));
        set_number(ps, "Tand1", own_medium ? b.v(6) : 1.0);
        set_number(ps, "Tand2", b.v(6));
        // Provisional values, which write_kind9_heights replaces for media 1 and 4.
        set_number(ps, "H1", b.v(11));
        set_number(ps, "H2", b.v(3));
        set_text(ps, "Name", medium_is(b, 6) ? "SUB1" : "SUBL1");
    } else {
        if (pairs)
            set_text(ps, "Er", pair_text(b.v(2)));
        else
            set_number(ps, "Er", b.v(2));
        if (pairs)
            set_text(ps, "Tand", pair_text(b.v(6)));
        else
            set_number(ps, "Tand", b.v(6));
        set_text(ps, "Name", layered ? "SUBL1" : "SUB1");
        if (covered(b)) {
            set_number(ps, "H1", b.v(11));
            set_number(ps, "H2", b.v(3));
            set_number(ps, "H3", medium_is(b, 3) ? b.v(3) * 0.001 : b.v(10));
            set_number(ps, "Cover", 1);
        }
        if (suspended(b)) set_number(ps, "Gnd", 1);
    }

    if (medium_is(b, 6) && pairs) set_text(ps, "N", "2");
    // A two-element thickness is written as text and so needs the division by the length unit: 0.5
    // units become "{0.5,0.5}". A single thickness goes through set_number undivided.
    if ((suspended(b) && layered) || (medium_is(b, 6) && pairs)) {
        const double t = b.v(4) / length_unit();
        set_text(ps, "T", c_format("{%G,%G}", t, t));
    } else {
        set_number(ps, "T", b.v(4));
    }
    // Only the unlayered medium 1 of kind 9 keeps the resistivity as given. A value of 1.43 stays
    // 1.43 there and becomes 1 in the other cases.
    const bool copper_scale = kind9 && medium_is(b, 1) && b.v(9) == 0.0;
    set_number(ps, "Rho", copper_scale ? b.v(5) : b.v(5) * gold_scale);
    if (!kind9 || covered(b)) set_number(ps, "ErNom", nominal_er(b.v(2)));

    // The heights come last because they overwrite H1 and H2 in some cases.
    if (kind9)
        write_kind9_heights(b, ps);
    else
        write_kind10_heights(b, ps);
}

void write_via_or_stub_parameters(const element_build& b, parameters& ps) {
    switch (b.kind()) {
        case 25:
        case 26:
            set_number(ps, "S", b.v(2));
            for (const char* name : {"W", "W1", "W2", "WP", "G", "L"}) set_number(ps, name, b.v(3));
            set_number(ps, "N", 2);
            return;
        case 34:
            set_number(ps, "L1", b.v(2));
            set_number(ps, "R1", b.v(3));
            set_number(ps, "L2", b.v(4));
            set_number(ps, "R2", b.v(5));
            set_number(ps, "K1_2", b.v(6));
            return;
        case 32: write_via(b, ps); return;
        // Every kind without a case of its own is written as a radial stub, so a new kind needs
        // its case above.
        default: write_radial_stub(b, ps); return;
    }
}

}  // namespace calvera::host::detail

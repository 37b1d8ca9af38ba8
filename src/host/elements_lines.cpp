// The transmission-line kinds of element creation: RLGC lines and coupled RLGC pairs (17, 19),
// lines on the five substrates with their open ends, coupled pairs, tapers and radial stubs
// (20, 21, 37, 38, 60), the impedance line (22), and resistors that may be drawn as
// distributed R-C lines (54, 55).
//
// A line's length, width and gap are written as texts that name the schematic variables the
// distributed exporter defines ("S3", "W3", "G3", "A3", "Lext", the gap-tuning lengths, the
// half width steps "(W3-max(W2,W4))/2.0") or, without an element number, as tunable numbers.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/element_steps.h"
#include "host/export_state.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace calvera::host::detail {
namespace {

// These four kinds take their model from family_line_model. Kinds 22 and 60 also go through
// write_line, but line_model gives them their models directly.
bool is_line_family(int kind) { return kind == 20 || kind == 21 || kind == 37 || kind == 38; }

// The model is compared as a whole string, so a pair model not listed here counts as having a gap
// only when b.coupled is set.
bool has_spacing(const element_build& b) {
    return b.coupled || b.model == "SCLIN" || b.model == "SS2CLINX" || b.model == "MS2CLINX";
}

// Value 10 means a shape only together with value 11. Without value 11, write_length reads the
// same value 10 as a code for the length text instead.
bool is_taper(const element_build& b) { return b.v(10) == 1.0 && b.has(11); }
bool is_radial_stub(const element_build& b) { return b.v(10) == 2.0 && b.has(11); }

// The model of kinds 20, 21, 37 and 38.
std::string family_line_model(const element_build& b) {
    const int kind = b.kind();
    const bool x = host_export.use_em_components;
    const bool strip = kind == 20 || kind == 37;
    // Shapes are tested first, so a taper or stub keeps its model even when value 7 is negative or
    // value 4 is present.
    if (b.has(10) && b.has(11)) {
        if (b.v(10) == 2.0) return "MRSTUB2W$";
        return strip ? "STAPER$" : "MTAPER$";
    }
    // A negative value 7 selects the open-ended models. Without a length in value 2, kinds 21, 37
    // and 38 shrink to the bare open end, while kind 20 stays "SLEF".
    if (b.v(7) < 0) {
        switch (kind) {
            case 20: return "SLEF";
            case 21: return !b.has(2) ? (x ? "MOPENX$" : "MOPEN$") : (x ? "MLEFX" : "MLEF");
            case 37: return !b.has(2) ? "SSOPENX$" : (x ? "SS1LINX" : "SS1LIN");
            default: return !b.has(2) ? "MSOPENX$" : (x ? "MS1LINX" : "MS1LIN");
        }
    }
    // Value 4 alone is the gap of a pair. With value 5 beside it the two are widths, so the line
    // stays single.
    if (b.has(4) && !b.has(5)) {
        switch (kind) {
            case 20: return "SCLIN";
            case 21: return "M2CLIN";
            case 37: return x ? "SS2CLINX" : "SS2CLIN";
            default: return x ? "MS2CLINX" : "MS2CLIN";
        }
    }
    // Negative values 7 have already returned, so one that is present here is positive or zero,
    // and it changes the model of kinds 20 and 21 only.
    switch (kind) {
        case 20: return b.has(7) ? "SLSC" : "SLIN";
        case 21: return b.has(7) ? "MLSC" : "MLIN";
        case 37: return x ? "SS1LINX" : "SS1LIN";
        default: return x ? "MS1LINX" : "MS1LIN";
    }
}

// Value 10 outranks the selector in value 7. Any selector other than 4, 0 or 1 ends in the last
// pair of models, where value 8 again picks the "2" form.
std::string rlgc_model(const element_build& b) {
    if (b.has(10)) return "CLINP";
    const double selector = b.v(7);
    if (selector == 4.0) return "RLGC_Tx4";
    if (selector == 0.0) return "RLGC_Tx";
    if (selector == 1.0) return b.has(8) ? "RLGC_TxS2" : "RLGC_Txs";
    return b.has(8) ? "RLGC_TxO2" : "RLGC_Txo";
}

void write_rlgc(const element_build& b, parameters& ps) {
    // The choice of parameter set hangs on the exact name rlgc_model returns, so the two must
    // change together.
    if (b.model == "CLINP") {
        set_tuned(ps, "L", b.v(2));
        set_tuned(ps, "ZO", b.v(3));
        set_tuned(ps, "ZE", b.v(4));
        // Value 5 serves both KE and KO; the other two quantities have separate values for each
        // mode.
        set_tuned(ps, "KE", b.v(5));
        set_tuned(ps, "KO", b.v(5));
        set_tuned(ps, "AO", b.v(6));
        set_tuned(ps, "AE", b.v(7));
    } else {
        set_tuned(ps, "Len", b.v(2));
        set_tuned(ps, "L", b.v(3));
        set_tuned(ps, "R", b.v(4));
        set_tuned(ps, "C", b.v(5));
        set_tuned(ps, "G", b.v(6));
    }
    set_number(ps, "F", b.rounded_frequency);
}

void write_coupled_rlgc(const element_build& b, parameters& ps) {
    // The clamp keeps each mutual term smaller in magnitude than its self term: a coupling of 1
    // with 100 per length gives 99.9999, not 100.
    const double k = std::max(std::min(b.v(7), 0.999999), -0.999999);
    set_tuned(ps, "Len", b.v(2));
    static constexpr const char* names[4][3] = {{"L1", "L2", "Lm"}, {"R1", "R2", "Rm"}, {"C1", "C2", "Cm"},
                                                {"G1", "G2", "Gm"}};
    // Values 3 to 6 fill the rows L, R, C and G. Both lines get the same self value, and one
    // coupling factor scales all four mutual terms: 250 with a factor of 0.5 writes 250, 250 and
    // 125.
    for (int i = 0; i < 4; ++i) {
        const double per_length = b.v(i + 3);
        set_tuned(ps, names[i][0], per_length);
        set_tuned(ps, names[i][1], per_length);
        set_tuned(ps, names[i][2], per_length * k);
    }
    set_number(ps, "F", b.rounded_frequency);
}

void write_resistor_line(const element_build& b, parameters& ps) {
    // With the length fixed at one, the per-length R and C carry the whole of values 2 and 3.
    set_number(ps, "Len", 1.0);
    // Dividing by two pi turns the design's angular cutoff into a cyclic frequency.
    set_number(ps, "F", b.design.cutfr / static_cast<double>(two_pi));
    set_number(ps, "R", b.v(2));
    set_number(ps, "L", 0);
    set_number(ps, "G", 0);
    set_number(ps, "C", b.v(3));
}

// Step 1: the length, or the radius of a radial stub.
void write_length(const element_build& b, parameters& ps) {
    // A model without this parameter gets no length, and write_line still goes on to the width.
    const ref<parameter> p = ps.item(std::string(is_radial_stub(b) ? "Ro" : "L"));
    if (!p) return;
    const long long n = b.number, a1 = b.request.adjacent1, a2 = b.request.adjacent2;
    const double unit = length_unit();
    const auto text = [&](const std::string& t) { p->set_value_text(t); };
    // In gap tuning adjacent2 holds the number of the element whose length is adjusted, not a
    // neighbour, so this test must precede the half-step one. Submode -305 alone subtracts the
    // length: with adjacent2 at 3 it writes "-Len3Add+TuneGap".
    if (b.gap_tuning) {
        const char* format = b.gap_submode == -305   ? "-Len%lldAdd+TuneGap"
                             : b.gap_submode == -302 ? "Len%lldAdd+TuneXGap"
                             : b.gap_submode == -303 ? "Len%lldAdd+TuneYGap"
                             : b.gap_submode == -301 ? "Len%lldAdd+TuneUGap"
                                                     : "Len%lldAdd+TuneGap";
        text(c_format(format, a2));
    } else if (a1 >= -1) {
        // Half the step between this line's width and the wider of its neighbours.
        if (a1 == -1 && a2 == -1)
            text(c_format("(W%lld-max(%.4G,%.4G))/2.0", n, b.v(4) / unit, b.v(5) / unit));
        else if (a2 == a1)
            text(c_format("(W%lld-W%lld)/2.0", n, a1));
        else if (a1 == -1)
            text(c_format("(W%lld-max(%.4G,W%lld))/2.0", n, b.v(4) / unit, a2));
        else if (a2 <= 0)
            text(c_format("(W%lld-max(W%lld,%.4g))/2.0", n, a1, b.v(5) / unit));
        else
            text(c_format("(W%lld-max(W%lld,W%lld))/2.0", n, a1, a2));
    } else if (b.v(10) > 0 && !b.has(11)) {
        text(b.mode == -101 && n == 1 ? "Lext1" : b.mode == -101 && n > 1 ? "Lext2" : "Lext");
    } else if (b.v(10) < 0 && !b.has(11)) {
        // The negated value is the number of the line whose length is reused: -3 gives "S3". The
        // cap at 2e9 is applied before the cast, because converting a double beyond the integer
        // range is undefined.
        text(c_format("S%lld", static_cast<long long>(std::min(std::trunc(-b.v(10)), 2e9))));
    } else if (b.v(2) < 0) {
        // A negative length is a code, not a size. With a mode other than -1, codes besides -1 and
        // -2 leave the parameter as the model made it.
        if (b.mode == -1)
            text(host_export.orvex_length_expression);
        else if (b.v(2) == -1.0)
            text("(W@1)/2.0");
        else if (b.v(2) == -2.0)
            text("S0");
    } else if (b.v(8) > 0) {
        // When value 8 is positive the length comes from value 3, and write_width uses value 8
        // itself to choose the width text.
        p->set_value(std::max(0.0, b.v(3)));
    } else if (n == -100) {
        // The placeholder numbers -100 and -200 must be caught before the general numbered case,
        // which would turn them into "S100" and "S200".
        text("S0");
    } else if (n == -200) {
        text("W0/2.");
    } else if (b.v(12) == 1.0) {
        text("SOffset");
    } else if (n != 0 && b.mode == 0) {
        // A length that matches half the width is written as a fraction of the width variable, so
        // it follows when that width is tuned. For element 3, length 0.5 and width 1.0 with value
        // 7 at -1 give "W3/2."; otherwise the text is "S3".
        const bool half_width = nearly_equal_double(b.v(2), b.v(3) / 2, 0.0005) && b.v(7) == -1.0;
        text(c_format(half_width ? "W%lld/2." : "S%lld", magnitude(n)));
    } else if (!host_export.orvex_length_expression.empty()) {
        // Elements without a number arrive here, and so do numbered ones whose mode is not 0.
        text(host_export.orvex_length_expression);
    } else {
        make_tuned(*p, b.v(2), b.v(2));
    }
}

// Step 3: the width (the impedance of kind 22); a coupled pair writes "W2" alike.
void write_width(const element_build& b, parameters& ps) {
    // A taper's own width goes to W2, because write_taper computes W1 at the other end from it.
    const char* name = b.kind() == 22 ? "Z0" : is_taper(b) ? "W2" : b.coupled ? "W1" : "W";
    const ref<parameter> p = ps.item(std::string(name));
    if (!p) return;
    const long long n = b.number;
    const bool placeholder = n == -100 || n == -200;
    const auto text = [&](const std::string& t, bool pair) {
        p->set_value_text(t);
        if (pair) set_text(ps, "W2", t);
    };
    // In half-step mode the roles swap: write_length put the width difference in L, so the line's
    // length variable becomes the width here.
    if (b.request.adjacent1 >= -1) {
        text(c_format("S%lld", n), false);
    } else if (b.v(8) > 0) {
        // Value 8 is a code by range: above 1000 it means the element's own width variable, above
        // 0.9 the number of a neighbour's width, so 2 gives "W2@1", and a smaller positive value
        // the neighbour's plain "W@1".
        if (b.v(8) > 1000)
            text(c_format("W%lld", placeholder ? 0 : magnitude(n)), false);
        else if (b.v(8) > 0.9)
            text(c_format("W%lld@1", nearest_whole(b.v(8))), false);
        else
            text("W@1", false);
    } else if (b.v(2) <= 0 || (!b.has(3) && !b.has(4))) {
        // With no usable length, or with neither value 3 nor value 4, the width is taken from the
        // neighbour at pin 1.
        text("W@1", false);
    } else if (b.gap_tuning && b.gap_submode != -302 && b.gap_submode != -303) {
        // Submodes -302 and -303 are left out so that they fall through to the width of the
        // element in adjacent2.
        text("W0", true);
    } else if (placeholder) {
        text("W0", b.coupled);
    } else if (n != 0) {
        // A negative value 11 leaves the width unwritten; for a taper, write_taper then builds W1
        // on "W@2" rather than on a width variable.
        if (b.v(11) >= 0)
            text(c_format("W%lld", b.gap_tuning ? magnitude(b.request.adjacent2) : magnitude(n)), b.coupled);
    } else {
        if (b.gap_tuning)
            p->set_value(std::max(0.0, b.v(3)));
        else
            make_tuned(*p, std::max(0.0, b.v(3)), b.v(3));
    }
}

// Step 4: a taper's wide end, and the open end that closes it.
void write_taper(const element_build& b, parameters& ps) {
    // The factor 8.72665e-03 is pi/360, so an angle variable in degrees becomes half the angle in
    // radians, as in the numeric form below.
    const long long n = magnitude(b.number);
    if (b.number != 0) {
        if (b.v(11) < 0)
            set_text(ps, "W1", c_format("%s%lld+(2.0*S%lld*tan(8.72665e-03*A%lld))", "W@", 2LL, n, n));
        else
            set_text(ps, "W1", c_format("%s%lld+(2.0*S%lld*tan(8.72665e-03*A%lld))", "W", n, n, n));
    } else {
        // Each side widens by the length times the tangent of the half angle: width 1, length 2
        // and an angle of pi/2 give 1 + 4 * 1 = 5.
        set_number(ps, "W1", b.v(3) + 2 * b.v(2) * std::tan(b.v(6) / 2));
    }
    // The open end sits at the taper's own origin, turned by 180 degrees, and reads W1 through its
    // pin 1, so it follows the computed width. Its length of 0 adds no line.
    const char* end = b.kind() == 21 ? (host_export.use_em_components ? "MOPENX$" : "MOPEN$") : "SLEF";
    if (const ref<element> e = b.into.add(end, b.x, b.y, b.rotation + 180, 0, 0))
        if (const ref<parameters> end_ps = e->parameters()) {
            set_text(*end_ps, "W", "W1@1");
            set_number(*end_ps, "L", 0);
        }
}

// Step 5: the gap of a coupled pair.
void write_gap(const element_build& b, parameters& ps) {
    // The order matters: gap tuning takes its number from adjacent2, and the placeholders must
    // become "G0" before the general case makes "G100" of them.
    if (b.gap_tuning)
        set_text(ps, "S", c_format("G%lld", magnitude(b.request.adjacent2)));
    else if (b.number == -100 || b.number == -200)
        set_text(ps, "S", "G0");
    else if (b.number != 0)
        set_text(ps, "S", c_format("G%lld", magnitude(b.number)));
    else
        set_tuned(ps, "S", std::max(0.0, b.v(4)), b.v(4));
}

void write_line(const element_build& b, parameters& ps) {
    write_length(b, ps);
    if (is_radial_stub(b)) {
        // Only a positive number names an angle variable. Zero and the negative placeholder
        // numbers get the size of value 11, fixed in gap tuning and tunable otherwise.
        if (b.number > 0) {
            set_text(ps, "Theta", c_format("A%lld", static_cast<long long>(b.number)));
        } else if (const ref<parameter> p = ps.item(std::string("Theta"))) {
            if (b.gap_tuning)
                p->set_value(std::fabs(b.v(11)));
            else
                make_tuned(*p, std::fabs(b.v(11)), b.v(11));
        }
    }
    write_width(b, ps);
    if (is_taper(b)) write_taper(b, ps);
    // Only a coupled pair has a gap: a stub's line carries the feed widths as values 4 and 5, and
    // its open-end or plain line model has no spacing to name.
    if (b.has(4) && has_spacing(b)) write_gap(b, ps);
    switch (b.kind()) {
        case 20: name_substrate(ps, "SSUB"); break;
        case 21: name_substrate(ps, "MSUB"); break;
        case 37: name_substrate(ps, "SPSUB"); break;
        case 38: name_substrate(ps, "MPSUB"); break;
        case 60: name_substrate(ps, "SSUBL"); break;
        default: break;
    }
    if (b.kind() == 37 || b.kind() == 38) name_substrate(ps, b.v(7) == 4.0 ? "MPSUB" : "SPSUB");
}

}  // namespace

// The parameter writers read the chosen name back from b.model, so it has to be set before they
// run. "0" stands for a kind that has no model here.
std::string line_model(const element_build& b) {
    switch (b.kind()) {
        case 17: return rlgc_model(b);
        case 19: return "RLGC_CTx";
        case 22: return "TLOCP";
        case 60: return b.has(4) ? "S2CLIN" : "S1LIN";
        case 54:
        case 55:
            // A distributed resistor needs both values: value 3 is the capacitance that
            // write_resistor_line writes, and value 4 serves only as a switch.
            if (!b.has(4) || !b.has(3)) return "RES";
            return b.kind() == 54 ? "RLGC_Tx" : "RLGC_TxS";
        default: return is_line_family(b.kind()) ? family_line_model(b) : "0";
    }
}

void write_line_parameters(const element_build& b, parameters& ps) {
    switch (b.kind()) {
        case 17: write_rlgc(b, ps); return;
        case 19: write_coupled_rlgc(b, ps); return;
        // Both kinds take this path even when line_model chose plain "RES", so the writer does not
        // depend on the model.
        case 54:
        case 55: write_resistor_line(b, ps); return;
        default: write_line(b, ps); return;
    }
}

}  // namespace calvera::host::detail

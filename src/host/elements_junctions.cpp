// The junction and discontinuity kinds of element creation: tees, crosses, steps, gaps, open
// ends, bends and curves, and tapers, in four model families by medium (S stripline, M
// microstrip, SS microstrip with cover and suspended substrate with cover, MS suspended
// substrate). Widths are numbers in base units; negative widths and the codes of the other
// groups become texts that name schematic variables ("W3", "Wid", "SonGap") or neighbouring
// elements ("W@1", "W2@3"). The last write of every kind names the substrate "SUB1".
#include <cmath>
#include <string>

#include "host/element_steps.h"
#include "host/export_state.h"
#include "numeric/guarded.h"

namespace calvera::host::detail {
namespace {

enum class family { s, m, ss, ms };

family family_of(int kind) {
    switch (kind) {
        case 11: case 15: case 13: case 23: case 28: case 31: return family::s;
        case 12: case 16: case 14: case 24: case 27: case 29: case 30: return family::m;
        case 41: case 43: case 39: case 58: case 46: case 47: return family::ss;
        default: return family::ms;
    }
}

const char* substrate_parameter(int kind) {
    switch (family_of(kind)) {
        case family::s: return "SSUB";
        case family::m: return "MSUB";
        case family::ss: return "SPSUB";
        default: return "MPSUB";
    }
}

bool is_tee(int kind) { return kind == 11 || kind == 12 || kind == 41 || kind == 42; }
bool is_cross(int kind) { return kind == 15 || kind == 16 || kind == 43 || kind == 44; }
bool is_step(int kind) { return kind == 13 || kind == 14 || kind == 39 || kind == 40; }
bool is_gap(int kind) { return kind == 23 || kind == 24 || kind == 58 || kind == 59; }
bool is_open_end(int kind) { return kind == 27 || kind == 45 || kind == 46; }
bool is_bend(int kind) { return kind == 28 || kind == 29 || kind == 47 || kind == 48; }

// Tees and crosses: arm i takes value i + 1.
void write_arms(const element_build& b, parameters& ps) {
    const bool cross = is_cross(b.kind());
    // A cross turned to 270 degrees names its arms one further round.
    const bool rotated = cross && b.code == 0;
    static constexpr const char* plain[4] = {"W1", "W2", "W3", "W4"};
    static constexpr const char* turned[4] = {"W4", "W1", "W2", "W3"};
    const char* const* name = rotated ? turned : plain;
    long long k[4];
    for (int i = 0; i < 4; ++i) {
        k[i] = nearest_whole(-b.v(i + 2));
        if (rotated) k[i] -= 1;
        if (k[i] == 0) k[i] = 4;
    }
    const auto variable = [&](int arm) { return c_format("W%lld", k[arm]); };
    const bool w2_references = cross && b.v(7) == 1.0;
    const auto w2_reference = [&](int arm) { return c_format("W2@%d", rotated ? arm : arm + 1); };

    const double a = b.v(2);
    if (!cross) {
        if (a < 0)
            set_text(ps, name[0], a == -600.0 ? std::string("Wid") : variable(0));
        else if (a > 0)
            set_number(ps, name[0], a);
        if ((b.kind() == 11 || b.kind() == 12) && b.v(7) == 1.0) set_text(ps, "W3", "W2@3");
    } else if (!host_export.use_em_components) {
        if (a < 0)
            set_text(ps, name[0], variable(0));
        else if (a > 0)
            set_number(ps, name[0], a);
    } else {
        // The EM-based cross takes the wider of arms 1 and 3 on arm 1.
        const double c = b.v(4), unit = length_unit();
        const std::string first = a < 0 ? variable(0) : a == 0 ? std::string("W@1") : c_format("%.4g", a / unit);
        const std::string third = c < 0 ? variable(2) : c == 0 ? std::string("W@3") : c_format("%.4g", c / unit);
        if (a > 0 && c > 0)
            set_number(ps, name[0], rotated ? a : static_cast<double>(maxd(a, c)));
        else if (rotated)
            set_text(ps, name[0], a == 0 ? std::string("W@4") : first);
        else
            set_text(ps, name[0], "max(" + first + "," + third + ")");
    }
    if (w2_references) {
        set_text(ps, name[1], w2_reference(1));
        set_text(ps, name[3], w2_reference(3));
    }
    // Arms 2 to 4; arms 2 and 4 of a cross keep their W2 references when 0.
    for (int arm = 1; arm < 4; ++arm) {
        const double w = b.v(arm + 2);
        if (w < 0)
            set_text(ps, name[arm], variable(arm));
        else if (w > 0)
            set_number(ps, name[arm], w);
        else if (arm != 2 && w2_references)
            set_text(ps, name[arm], w2_reference(arm));
    }
}

// Steps: the widths, then the offset and the width references by the offset code.
void write_step(const element_build& b, parameters& ps) {
    if (b.has(2)) set_number(ps, "W1", b.v(2));
    if (b.has(3)) set_number(ps, "W2", b.v(3));
    const double signed_code = b.v(4);
    const double c = std::fabs(signed_code);
    const bool ahead = signed_code > 0;
    const char* const divisor = b.kind() == 14 ? "2.0" : "2.000001";
    const auto offset = [&](const char* difference, const char* over) {
        return std::string(ahead ? "-" : "") + difference + "/" + over;
    };
    struct texts {
        std::string offset;
        const char* w1;
        const char* w2;
    };
    texts t{};
    bool known = true;
    if (c == 1.0)
        t = {"0", nullptr, nullptr};
    else if (c == 1.5)
        t = {offset("abs(W@2-W@1)", divisor), nullptr, nullptr};
    else if (c == 2.0)
        t = {"0", signed_code == 2.0 ? "W@1" : "W2@1", signed_code == 2.0 ? "W@2" : "W1@2"};
    else if (c == 2.5)
        t = {offset("abs(W1@2-W2@1)", "2.0"), "W2@1", "W1@2"};
    else if (c == 3.0)
        t = {"0", "W@1", signed_code == 3.0 ? "W2@2" : "W1@2"};
    else if (c == 3.5)
        t = {offset("abs(W1@2-W@1)", "2.0"), "W@1", "W1@2"};
    else if (c == 4.0)
        t = {"0", "W@2", signed_code == 4.0 ? "W@1" : "W2@1"};
    else if (c == 4.5)
        t = {offset("abs(W2@1-W@2)", "2.0"), "W@2", "W2@1"};
    else
        known = false;
    if (known) {
        set_text(ps, "Offset", t.offset);
        if (t.w1 != nullptr) set_text(ps, "W1", t.w1);
        if (t.w2 != nullptr) set_text(ps, "W2", t.w2);
    } else if (b.v(5) > 0.5) {
        set_text(ps, "W2", "W2@2");
    }
}

// Bends and the curve: the width variable of value 9, which passes unrounded.
void write_bend(const element_build& b, parameters& ps) {
    const double w = b.v(9);
    if (w > 0 || w == -100.0 || w == -600.0) {
        const double size = std::fabs(w);
        const std::string text = w == -600.0 ? std::string("Wid")
                                             : c_format("W%lld", size == 100.0 ? 0LL : nearest_whole(size));
        if (const ref<parameter> p = ps.item(std::string("W"))) {
            p->set_value_text(text);
            if (b.kind() == 28) set_text(ps, "R", text + "/2");
        }
    }
    // The bends' mitre fraction: the program's substrate model constant, one half.
    if (b.kind() != 28) set_number(ps, "M", 0.5);
}

}  // namespace

std::string junction_model(const element_build& b) {
    const bool x = host_export.use_em_components;
    switch (b.kind()) {
        case 11: return "STEE$";
        case 12: return x ? "MTEEX$" : "MTEE$";
        case 13: return std::fabs(b.v(4)) >= 1.2 ? "SSTEPO$" : "SSTEP2$";
        case 14: return x || b.has(4) ? "MSTEPX$" : "MSTEP$";
        case 15: return "SCROS$";
        case 16: return x ? "MCROSSX$" : "MCROSS$";
        case 23: return x ? "SGAPX$" : "SGAP$";
        case 24: return x ? "MGAPX$" : "MGAP2$";
        case 27: return x ? "MOPENX$" : "MOPEN$";
        case 28: return "SCURVE$";
        case 29: return "MBEND90X$";
        case 30: return "MTAPER$";
        case 31: return "STAPER$";
        case 39: return "SSSTEPX$";
        case 40: return "MSSTEPX$";
        case 41: return "SSTEEX$";
        case 42: return "MSTEEX$";
        case 43: return "SSCROSSX$";
        case 44: return "MSCROSX$";
        case 45: return "MSOPENX$";
        case 46: return "SSOPENX$";
        case 47: return "SSBND90X$";
        case 48: return "MSBND90X$";
        case 58: return x ? "SSGAPX$" : "SSGAP2$";
        case 59: return x ? "MSGAPX$" : "MSGAP2$";
        default: return "0";
    }
}

void write_junction_parameters(const element_build& b, parameters& ps) {
    const int kind = b.kind();
    if (is_tee(kind) || is_cross(kind)) {
        write_arms(b, ps);
    } else if (is_step(kind)) {
        write_step(b, ps);
    } else if (is_bend(kind)) {
        write_bend(b, ps);
    } else if (kind == 30 || kind == 31) {
        if (b.has(2)) set_number(ps, "W1", b.v(2));
        if (b.has(3)) set_number(ps, "W2", b.v(3));
        set_number(ps, "L", b.v(4));
    } else if (is_open_end(kind)) {
        const double w = b.v(2);
        if (w > -10000.0)
            set_text(ps, "W", w == -600.0 ? std::string("Wid")
                                          : w == 0 ? std::string("W@1") : c_format("W%lld@1", nearest_whole(w)));
    } else if (is_gap(kind)) {
        if (b.v(2) == -101.0)
            set_text(ps, "S", "SonGap");
        else
            set_number(ps, "S", b.v(2));
        if (b.v(3) > 0) set_text(ps, "W", c_format("W%lld@1", nearest_whole(b.v(3))));
    } else {
        return;
    }
    name_substrate(ps, substrate_parameter(kind));
}

}  // namespace calvera::host::detail

// The lumped kinds of element creation: capacitors, inductors, resistors, ports, grounds,
// transformers, couplings, op-amps and the R-C elements of active filters; and the companion
// elements that carry the losses and parasitics a capacitor's or inductor's model cannot.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/element_forms.h"
#include "host/element_steps.h"
#include "host/export_state.h"
#include "host/wiring.h"
#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace calvera::host::detail {
namespace {

// The model by which of Q (value 3), series loss (7) and parallel loss (8) are present (row
// Q + 2 series + 4 parallel) and whether the parasitic (14) is (column).
constexpr const char* capacitor_models[8][2] = {
    {"CAP", "SLC"}, {"CAPQ", "SLCQ"}, {"SRC", "SRLC"}, {"CAPQ", "SLCQ"},
    {"PRC", "PRC"}, {"CAPQ", "CAPQ"}, {"SRC", "SRC"},  {"CAPQ", "CAPQ"},
};
constexpr const char* inductor_models[8][2] = {
    {"IND", "PLC"},  {"INDQ", "PLCQ"}, {"SRL", "SRL"}, {"INDQ", "INDQ"},
    {"PRL", "PRLC"}, {"INDQ", "PLCQ"}, {"PRL", "PRL"}, {"INDQ", "INDQ"},
};

int loss_row(const element_build& b) { return (b.has(3) ? 1 : 0) + (b.has(7) ? 2 : 0) + (b.has(8) ? 4 : 0); }

// A distance value as an int, truncated toward zero and kept far inside the int range so that
// positions built from it cannot overflow; not a number gives 0.
std::int32_t truncated(double v) {
    constexpr double most = 1e8;
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, -most, most));
}

// The main parameter's name, or none for the kinds without one.
const char* main_parameter(const element_build& b) {
    switch (b.kind()) {
        case capacitor_kind: return "C";
        case inductor_kind: return "L";
        case resistor_kind: return "R";
        case port_kind: return b.v(3) > 0.5 ? "NET" : "Z";
        case transformer_kind: return "N";
        default: return nullptr;
    }
}

// The main value: a variable's name, a data set's name, or a number. False when the model has
// no such parameter.
bool write_main_value(const element_build& b, parameters& ps, const char* name) {
    const ref<parameter> main = ps.item(std::string(name));
    if (!main) return false;
    const std::int32_t n = b.number;
    if (b.request.flag != 0 && b.kind() == inductor_kind) {
        main->set_value_text(inductor_reference(b.v(2)));
    } else if (b.request.flag != 0 && b.v(2) == -1000.0 && b.kind() == capacitor_kind) {
        main->set_value_text(c_format("C%d", n));
    } else if (n != 0) {
        const std::string prefix = std::string(name) + (b.name_mark != 0 ? std::string(1, b.name_mark) : "");
        main->set_value_text(c_format("%s%lld", prefix.c_str(), magnitude(n)));
    } else if (b.kind() == port_kind && b.v(3) > 0.5) {
        if (b.v(3) == 2.0)
            main->set_value_text(host_export.orvex_port2_data_name);
        else if (b.v(3) == 1.0)
            main->set_value_text(host_export.orvex_port1_data_name);
        set_number(ps, "NP", b.v(4));
    } else if (b.kind() == port_kind) {
        main->set_value(b.v(2));
    } else {
        make_tuned(*main, b.v(2), b.v(2));
    }
    return true;
}

// The port number: as passed in gap-tuning mode, else the next automatic number when none is
// given, else the given number plus 1.
double port_number(const element_build& b) {
    if (b.gap_tuning) return b.v(5);
    if (!b.has(5)) return ++host_export.orvex_port_counter;
    return static_cast<double>(round_nearest(b.v(5)) + 1);
}

// The Q, or for a coupled inductor its loss resistance, as the design's Q variable or its own.
void write_q(const element_build& b, parameters& ps) {
    const bool cap = b.kind() == capacitor_kind, ind = b.kind() == inductor_kind;
    const bool design_q = (cap && b.v(3) == b.design_cap_q()) || (ind && b.v(3) == b.design_ind_q());
    const char* q_name = !b.has(14) ? "Q" : (ind && !b.has(7)) ? "QL" : (cap && !b.has(8)) ? "QC" : "Q";
    const char* name = b.has(6) ? "R" : q_name;
    const double l_unit = host_export.unit_factor(3), r_unit = host_export.unit_factor(4);
    const std::int32_t n = b.number;
    const std::string series = b.has(7) ? c_format(" + %.4G", b.v(7) / r_unit) : std::string{};
    if (design_q) {
        if (!b.has(6))
            set_text(ps, name, cap ? "cap_q" : "ind_q");
        else if (n == 0)
            set_text(ps, name, c_format("%.4G/ind_q", b.v(1) * b.v(2) / r_unit) + series);
        else
            set_text(ps, name, c_format("%.4G*L%lld/ind_q", b.v(1) * l_unit / r_unit, magnitude(n)) + series);
        return;
    }
    if (!b.has(6))
        set_tuned(ps, name, b.v(3));
    else if (n == 0)
        set_number(ps, name, b.rounded(static_cast<long double>(b.v(1) * b.v(2) / b.v(3) + b.v(7))));
    else
        set_text(ps, name, c_format("%.4G*L%d", b.v(1) * l_unit / (r_unit * b.v(3)), n) + series);
}

// The coupling element of a coupled inductor, beside it: "INDRM" for a lossy one, else "K".
void add_coupling_element(const element_build& b) {
    const bool lossy = b.v(3) > 0;
    const ref<element> k = b.into.add(lossy ? "INDRM" : "K", b.x + 500, b.y + 200, 0, 0, 0);
    if (!k) return;
    const ref<parameters> ps = k->parameters();
    if (!ps) return;
    long double m = fabsd(b.v(5));
    if (lossy) {
        if (const ref<parameter> mutual = ps->item(std::string("M"))) {
            m = fabsd(b.v(5)) * sqrt_absd(b.v(2) * b.v(9));
            mutual->set_value(static_cast<double>(m));
        }
    } else {
        set_number(*ps, "K", static_cast<double>(m));
    }
    if (!(b.v(3) > 0 || b.v(10) > 0)) return;
    const double r_unit = host_export.unit_factor(4);
    if (nearly_equal_double(b.v(3), b.design.qind, 0.001) && nearly_equal_double(b.v(10), b.design.qind, 0.001)) {
        set_text(*ps, "R", c_format("%.4G/ind_q", static_cast<double>(m * b.v(1) / r_unit)));
        return;
    }
    // The loss of the mutual inductance: the real part of w |k| sqrt(Z1 Z2), Zi = wLi/Qi + j wLi
    // taken per unit w.
    const double a = b.has(3) ? b.v(2) / b.v(3) : 0.0;
    const double c = b.has(10) ? b.v(9) / b.v(10) : 0.0;
    const complexl z = sqrt(complexl(a, b.v(2)) * complexl(c, b.v(9))) * static_cast<double>(b.v(1) * fabsd(b.v(5)));
    set_number(*ps, "R", b.rounded(z.re));
}

// Lead wires that stretch a vertical part over the span the mirror flag gives: up from its
// top pin and down from its bottom pin, D + 200 each, D being (span - 1000) / 2 - 200 moved to
// the grid. A coupled inductor's top lead goes round to the side of its coupling.
void add_span_wires(const element_build& b) {
    const std::int32_t span = std::clamp(b.request.mirror, -1000000000, 1000000000);
    const std::int32_t d = snap_to_grid((span - 1000) / 2 - 200);
    const std::int32_t x = b.x, y = b.y;
    if (b.v(6) > 0) {
        add_orvex_wire_z_horizontal(x, y, x + 1000, y - d, b.lines);
        add_orvex_wire(x + 1000, y - d, x + 1000, y - d - 200, b.lines);
    } else if (b.v(6) < 0) {
        add_orvex_wire_z_vertical(x, y, x - 1000, y - d, b.lines);
        add_orvex_wire(x - 1000, y - d, x - 1000, y - d - 200, b.lines);
    } else {
        add_orvex_wire(x, y, x, y - d - 200, b.lines);
    }
    add_orvex_wire(x, y + 1000, x, y + d + 1200, b.lines);
}

void write_part_parameters(element_build& b, parameters& ps) {
    const bool part = b.kind() == capacitor_kind || b.kind() == inductor_kind;
    if (const char* name = main_parameter(b); name != nullptr && write_main_value(b, ps, name)) {
        if (part && !b.has(3) && (b.has(7) || b.has(8))) {
            const bool series_first = b.kind() == capacitor_kind;
            const double loss = series_first ? (b.has(7) ? b.v(7) : b.v(8)) : (b.has(8) ? b.v(8) : b.v(7));
            set_number(ps, "R", loss);
        }
        if (part && b.has(14)) set_number(ps, b.kind() == capacitor_kind ? "L" : "C", b.v(14));
        if (b.kind() == port_kind) set_number(ps, "P", port_number(b));
    }
    if (b.has(3)) write_q(b, ps);
    if (b.has(3) && !b.has(6))
        for (const char* name : {"FQ", "FQC", "FQL"}) set_number(ps, name, b.rounded_frequency);
    if (b.kind() == inductor_kind && b.v(6) > 0 && b.code == 1) add_coupling_element(b);
    if (b.kind() == coupling_kind) set_number(ps, "K", b.v(2));
    if (b.code == 0 && b.request.mirror != 0) add_span_wires(b);
}

// The op-amp's ground pin, by orientation and flip; none for a vertical unflipped one.
void add_op_amp_ground(const element_build& b) {
    struct place {
        std::int32_t dx, dy, rotation;
    };
    const place none{0, 0, -1};
    place p = none;
    switch (b.code) {
        case 0: p = b.flip ? place{500, 500, 90} : none; break;
        case 1: p = b.flip ? place{500, -500, 180} : place{500, 500, 0}; break;
        case 2: p = b.flip ? place{-500, -500, 270} : none; break;
        case 3: p = place{-500, 500, 0}; break;
        default: break;
    }
    if (p.rotation < 0) return;
    b.into.add("GND", b.x + p.dx, b.y + p.dy, p.rotation, 0, 0);
}

void write_op_amp(const element_build& b, parameters& ps) {
    add_op_amp_ground(b);
    if (b.v(3) == 1.0) {
        if (b.has(4) && b.has(5)) {
            set_number(ps, "M", b.v(4) / b.v(5));
            set_number(ps, "F", b.v(5));
        }
        set_number(ps, "R4", b.v(6));
        set_number(ps, "R3", b.has(7) ? b.v(7) : 0.001 * b.v(2));
        return;
    }
    if (b.has(1)) {
        set_number(ps, "M", b.v(8) == 1.0 ? 1e12 : 1e6);
        set_number(ps, "F", b.v(1) * 100.0 / static_cast<double>(two_pi));
    }
    set_number(ps, "R3", 0.001 * b.v(2));
}

// A point `along` units along a part from its first pin, by orientation code.
struct point {
    std::int32_t x, y;
};

point along(const element_build& b, std::int32_t d) {
    switch (b.code) {
        case 0: return {b.x, b.y + d};
        case 1: return {b.x + d, b.y};
        case 2: return {b.x, b.y - d};
        default: return {b.x, b.y};
    }
}

void add_companion(const element_build& b, int kind, point at, double value) {
    add_orvex_element_v2(b.request.pass_through, b.into, b.lines, kind, at.x, at.y, 0, b.code, b.v(1), value, b.design,
                         0);
}

void wire(const element_build& b, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    add_orvex_wire(x1, y1, x2, y2, b.lines);
}

// An inductor's parasitic parallel capacitance, beside the inductor and its series resistor.
void add_inductor_parallel_capacitance(const element_build& b, std::int32_t s) {
    const std::int32_t x = b.x, y = b.y;
    const std::int32_t a = b.has(8) ? 1000 : b.has(3) ? 500 : 0;
    std::int32_t h = b.has(8) ? 1400 : 700;
    bool shortened = false;
    if (s < 0 && b.code == 1) {
        h -= 700;
        if (!b.has(8) || (!b.has(3) && !b.has(6))) {
            h -= 700;
            shortened = true;
        }
    }
    std::int32_t f = b.has(8) ? 2000 : 1000, g = 1000;
    if (!b.has(3)) {
        if (!b.has(8))
            g = 500;
        else
            h = 700, f = 1000;
    }
    const point at = b.code == 0   ? point{x + f, y + g}
                     : b.code == 1 ? point{x + a, y - h}
                     : b.code == 2 ? point{x + f, y - g}
                                   : point{x + f, y - h};
    add_companion(b, capacitor_kind, at, b.v(14));
    if (b.code == 0) {
        wire(b, x + f, y + g, x + f, y);
        wire(b, x + f, y + g + 1000, x, y + g + 1000);
        wire(b, x + f, y, x, y);
        return;
    }
    wire(b, x, shortened ? y - h - 700 : y - h + 700, x, y - h);
    wire(b, x, y - h, x + a, y - h);
    if (!b.has(8)) {
        wire(b, x + a + 1000, y - h, x + a + 1500, y - h);
        wire(b, x + a + 1500, y - h, x + a + 1500, y);
    } else {
        wire(b, x + a + 1000, y - h, x + a + 1000, y);
    }
}

// The parallel loss resistor across the part (and its series resistor).
void add_parallel_loss(const element_build& b, std::int32_t s) {
    const bool cap = b.kind() == capacitor_kind;
    const std::int32_t x = b.x, y = b.y;
    const std::int32_t k = b.has(13) ? truncated(b.v(13)) : s * 7 / 10;
    const std::int32_t m = cap && b.has(12) ? truncated(b.v(12)) : 1000;
    const point at = (b.code == 0 || b.code == 2) ? point{x + m, y} : b.code == 1 ? point{x, y - k} : point{x, y};
    add_companion(b, resistor_kind, at, b.v(8));
    wire(b, x, y, at.x, at.y);
    const std::int32_t e = b.code == 2 ? -1000 : 1000;
    if (b.code == 1) {
        if (cap && b.has(7) && b.has(3)) {
            wire(b, x + 1000, y - k, x + 2000, y - k);
            wire(b, x + 2000, y - k, x + 2000, y);
        } else {
            wire(b, x + 1000, y - k, x + 1000, y);
        }
    } else if (!b.has(7)) {
        wire(b, x + m, y + e, x, y + e);
    } else if (cap && b.has(3)) {
        wire(b, x + m, y + e, x + m, y + 2 * e);
        wire(b, x + m, y + 2 * e, x, y + 2 * e);
    } else if (cap) {
        wire(b, x + m, y + e, x, y + e);
    } else {
        wire(b, x + 1000, y + e, x, y + e);
    }
}

}  // namespace

bool is_lumped_kind(int kind) {
    switch (kind) {
        case capacitor_kind:
        case inductor_kind:
        case resistor_kind:
        case port_kind:
        case ground_kind:
        case transformer_kind:
        case coupling_kind:
        case op_amp_kind:
        case parallel_rc_kind:
        case series_rc_kind: return true;
        default: return false;
    }
}

std::string lumped_model(const element_build& b) {
    switch (b.kind()) {
        case capacitor_kind: return capacitor_models[loss_row(b)][b.has(14) ? 1 : 0];
        case inductor_kind:
            if (b.has(6)) return !b.has(3) && (!b.has(7) || b.has(8)) ? "INDK" : "INDRK";
            return inductor_models[loss_row(b)][b.has(14) ? 1 : 0];
        case resistor_kind: return "RES";
        case port_kind: return b.v(3) > 0.5 ? "PORT_TN" : "PORT";
        case ground_kind: return "GND";
        case transformer_kind: return "XFMR";
        case coupling_kind: return "K";
        case op_amp_kind: return "OPAMP";
        case parallel_rc_kind: return "PRC";
        case series_rc_kind: return "SRC";
        default: return "0";
    }
}

void write_lumped_parameters(element_build& b, parameters& ps) {
    switch (b.kind()) {
        case parallel_rc_kind:
        case series_rc_kind:
            set_tuned(ps, "R", b.v(2));
            set_tuned(ps, "C", b.v(3));
            return;
        case op_amp_kind: write_op_amp(b, ps); return;
        case ground_kind: return;
        default: write_part_parameters(b, ps); return;
    }
}

void add_companions(const element_build& b) {
    const bool cap = b.kind() == capacitor_kind;
    std::int32_t s = b.v(11) > 0 ? 1000 : -1000;
    if (b.swapped) s = -s;
    const bool series_loss = b.has(7) && (cap ? b.has(3) : !b.has(6) && (b.has(3) || b.has(8)));
    if (series_loss) add_companion(b, resistor_kind, along(b, cap && b.has(14) && !b.has(8) ? 1300 : 1000), b.v(7));
    if (!cap && b.has(14) && b.has(7)) add_inductor_parallel_capacitance(b, s);
    if (cap && b.has(14) && b.has(8))
        add_companion(b, inductor_kind, along(b, b.has(3) && b.has(7) ? 2000 : 1000), b.v(14));
    if (b.has(8) && (cap ? b.has(3) || b.has(7) : b.has(3) || b.has(6))) add_parallel_loss(b, s);
}

std::string inductor_reference(double number) {
    const long long n = number == -1000.0 ? 0 : static_cast<long long>(iroundl(round_nearest(fabsd(number))));
    return c_format(number < 0 ? "L%lld/2" : "L%lld", n);
}

}  // namespace calvera::host::detail

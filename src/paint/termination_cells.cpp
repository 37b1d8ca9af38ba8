/*
 * Turns an impedance into two numbers and formats them as table cells. The numbers, labels and
 * texts all depend on the same `zcart` and `zxdef`, so the same parameters must be passed at each
 * step.
 */
#include "paint/termination_cells.h"

#include <cmath>

#include "numeric/number_text.h"

table_pair termination_cell_values(complexl z, long double w, const param& p, bool input) {
    table_pair v{z.re, z.im};
    if (p.zcart == 0) {
        v = {std::hypot(z.re, z.im), std::atan2(z.im, z.re) * 180.0L / 3.14159265358979323846L};
    } else if (p.zcart == 2 && v.b != 0 && v.a != 0) {
        const long double R = v.a, X = v.b;
        v = {R + X * X / R, X + R * R / X};
        if (input && std::fabs(v.b) < 1e-6L * std::fabs(v.a)) v.b = 0;
    }
    if (p.zcart != 0 && p.zxdef == 1) {
        // At 0 rad/s the inductance form has no value: the cell reads "Inf".
        v.b = w != 0 ? v.b / w : INFINITY;
    } else if (p.zcart != 0 && p.zxdef == 2 && v.b != 0) {
        // C = -1 / (wX), so a positive reactance yields a negative capacitance.
        v.b = w != 0 ? -1.0L / (w * v.b) : INFINITY;
    }
    if (input && (std::fabs(v.b) < 1e-6L * std::fabs(v.a) || std::fabs(v.b) > 1e6L * std::fabs(v.a))) v.b = 0;
    return v;
}

table_labels termination_cell_labels(const param& p) {
    if (p.zcart == 0) return {};
    if (p.zxdef == 1) return {"R", "L", "H"};
    if (p.zxdef == 2) return {"R", "C", "F"};
    return {"RE", "IM", ""};
}

std::string termination_first_cell(const param& p, const table_labels& l, long double v, bool trailing_blank) {
    if (p.zcart == 0)
        return std::string("MAG: ") + l.first + format_value(v, 4, true, "") + (trailing_blank ? " " : "");
    return std::string(l.first) + ": " + format_value(v, 4, true, "");
}

std::string termination_second_cell(const param& p, const table_labels& l, long double v, bool trailing_blank) {
    std::string number = format_value(v, 4, true, l.unit);
    // A zero reactance in the parallel form stands for an absent branch and therefore reads "Inf".
    if (!std::isfinite(v) || (p.zxdef == 0 && p.zcart == 2 && v == 0)) number = "Inf";
    if (p.zcart == 0) return std::string("DEG: ") + l.second + number + (trailing_blank ? " " : "");
    return std::string(l.second) + ": " + number;
}

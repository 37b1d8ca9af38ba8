/*
 * Turns the filter class, type and implementation into what the requirement editors and the graph
 * should show, returned as plain values with no control touched. The numeric functions give an
 * empty optional when the input yields no usable figure, which leaves the caller free to keep what
 * it has. implementation_row_plan takes its target from implementation_rows and returns edits that
 * hold only when applied in the order given.
 */
#include "vanter/panel_update.h"

#include <array>
#include <cmath>

namespace calvera::vanter {

int stop_band_row(filter_class cls) {
    switch (cls) {
        case filter_class::low_pass:
        case filter_class::high_pass: return 2;
        case filter_class::band_pass:
        case filter_class::band_stop: return 3;
        case filter_class::none: break;
    }
    return 0;
}

const char* stop_band_key(filter_class cls) {
    return stop_band_row(cls) == 3 ? "Stop Band Width" : "Stop Band Frequency";
}

const char* forced_attenuation_key(int itype) {
    return itype >= 4 && itype <= 6 ? "Stop Band Attenuation" : stop_band_placeholder;
}

std::optional<graph_range> automatic_graph_range(filter_class cls, double w1, double bw, double ws) {
    graph_range r;
    switch (cls) {
        case filter_class::low_pass: r = {0.5 * w1, 2.0 * ws}; break;
        case filter_class::high_pass: r = {0.5 * ws, 2.0 * w1}; break;
        case filter_class::band_pass:
        case filter_class::band_stop: {
            const double w = cls == filter_class::band_pass ? ws : bw;
            // The positive root of x² - 4·w·x - w1² = 0, which makes wmax - wmin equal 4·w and
            // wmin·wmax equal w1². With w1 = 3 and w = 2 it is (10 + 8) / 2 = 9, and wmin is 9 / 9
            // = 1.
            r.wmax = (std::sqrt(16.0 * w * w + 4.0 * w1 * w1) + 4.0 * w) / 2.0;
            r.wmin = w1 * w1 / r.wmax;
            break;
        }
        case filter_class::none: return std::nullopt;
    }
    // With w1 and w both 0 the division above is 0 / 0, and this test turns the NaN into no range.
    if (!std::isfinite(r.wmin) || !std::isfinite(r.wmax)) return std::nullopt;
    return r;
}

std::optional<double> convert_pass_band_row(double value_db) {
    const double a = std::fabs(value_db);
    if (!(a > 0) || !std::isfinite(a)) return std::nullopt;
    const double r = -10.0 * std::log10(1.0 - std::pow(10.0, a / -10.0));
    if (!std::isfinite(r) || !(r > 0)) return std::nullopt;
    return r;
}

int class_item(filter_class cls, int item_count) {
    const bool six = item_count == 6;
    switch (cls) {
        case filter_class::low_pass: return 0;
        case filter_class::high_pass: return 1;
        case filter_class::band_pass: return six ? 3 : 2;
        case filter_class::band_stop: return six ? 4 : 3;
        case filter_class::none: break;
    }
    return -1;
}

const std::vector<implementation_row>& implementation_rows(implementation impl) {
    // Indexed by the enum's numeric value, so the entries must stay in the order of
    // `implementation`, with the empty one for none first.
    static const std::array<std::vector<implementation_row>, 6> rows = {{
        {},
        {{"Impedance", 7}, {"Inductor Q", 1}, {"Capacitor Q", 2}},
        {{"Impedance", 7}, {"Minimum Width", 3}, {"Maximum Width", 4}, {"Minimum Gap", 5}, {"Maximum Gap", 6}},
        {{"Filter Gain", 10},
         {"R Constant", 11},
         {"Op Amp DC Gain", 12},
         {"Op Amp BW", 13},
         {"Resistor Parasitic C", 14},
         {"Capacitor Q", 15}},
        {{"Filter Gain", 20}, {"Minimum Capacitance Value", 21}, {"Switch Rate", 22}},
        {{"Sample Rate", 25}},
    }};
    return rows.at(static_cast<std::size_t>(impl));
}

std::vector<row_edit> implementation_row_plan(int row_count, implementation impl) {
    std::vector<row_edit> plan;
    const std::vector<implementation_row>& rows = implementation_rows(impl);
    int count = row_count;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 3;
        if (count > row) {
            plan.push_back({row_edit::relabel, row, rows[i].key, rows[i].stored});
        } else {
            // Going from 4 rows to lumped relabels row 3 and appends rows 4 and 5; count grows
            // with each append so that the next index is right.
            plan.push_back({row_edit::append, count, rows[i].key, rows[i].stored});
            ++count;
        }
    }
    // Going from 9 rows to digital, after is 4 and rows 8 down to 4 are removed, last first, so
    // the indices still to come stay valid.
    const int after = static_cast<int>(rows.size()) + 3;
    while (count > after) plan.push_back({row_edit::remove, --count, {}, 0});
    return plan;
}

}  // namespace calvera::vanter

#include "design/implementation_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numeric/constants.h"
#include "numeric/number_text.h"

namespace calvera::design {

namespace {
constexpr long double speed_of_light = 299792458.0L;
}  // namespace

bool keep_one_checked(bool clicked, bool other) { return other || !clicked; }

bool keep_at_most_one(bool clicked, bool other) { return other && !clicked; }

bool states_zero(std::string_view text) {
    if (text.empty()) return false;
    if (text[0] == '0') return true;
    return text.size() > 1 && text[0] == '.' && text[1] == '0';
}

bool velocity_from_er(long double er, line_velocity& out) {
    if (er == 0 || !std::isfinite(er)) return false;
    const long double v = std::sqrt(std::fabs(1.0L / er));
    out.metres_per_second = v * speed_of_light;
    out.percent_of_light = v * 100.0L;
    return true;
}

long double limit_in_metres(long double entered, int length_unit) {
    if (entered == 0) return 0;
    long double metres = entered;
    if (length_unit > 0) metres *= 0.3048L;
    if (length_unit > 1) metres /= 12.0L;
    if (length_unit > 2) metres *= 0.001L;
    return metres;
}

long double applied_limit(long double metres, bool apply_checked, int physical_item) {
    if (!apply_checked || physical_item <= 0) return 0;
    if (!std::isfinite(metres) || metres < 0) return 0;
    return metres;
}

bool substrate_geometry_accepted(double t, double h, bool thickness_edited) {
    if (h == 0) return false;
    if (thickness_edited ? !(t < 1) : !(h < 1)) return false;
    if (!(t / h < 100)) return false;
    const double h_over_t = t == 0 ? 1.0 : h / t;
    return h_over_t > 1;
}

long double data_sample_interval(long double cutfr, int norder, long double current) {
    if (cutfr == 0 || norder <= 0) return current;
    return two_pi / (cutfr * static_cast<long double>(norder));
}

bool delete_grid_row(std::vector<std::vector<std::string>>& cells, int fixed_rows, int fixed_cols, int row) {
    const int rows = static_cast<int>(cells.size());
    if (row < 0) return false;
    row = std::max(row, fixed_rows);
    if (row >= rows) return false;
    const int first_col = std::max(fixed_cols, 0);
    for (int r = row; r + 1 < rows; ++r) {
        auto& to = cells[static_cast<std::size_t>(r)];
        const auto& from = cells[static_cast<std::size_t>(r + 1)];
        if (first_col == 0) {
            to = from;
            continue;
        }
        for (std::size_t c = static_cast<std::size_t>(first_col); c < to.size() && c < from.size(); ++c) to[c] = from[c];
    }
    auto& last = cells[static_cast<std::size_t>(rows - 1)];
    for (std::size_t c = static_cast<std::size_t>(first_col); c < last.size(); ++c) last[c].clear();
    return true;
}

int table_cell_x(int width, int col) { return width * (115 * col + 115) / 721; }
int table_cell_y(int height, int row) { return (20 * row + 100) * height / 1024; }
int table_heading_x(int width) { return width * 170 / 721; }
int table_heading_y(int height) { return height * 50 / 1024; }

bool table_row_printed(std::string_view first_cell) {
    if (!first_cell.empty() && first_cell[0] == '0') return true;
    const long double v = parse_value(std::string(first_cell));
    return v != 0 && std::isfinite(v);
}

}  // namespace calvera::design

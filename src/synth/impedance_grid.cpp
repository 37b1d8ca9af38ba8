// The reader of a complex termination grid of the main window.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "approx/main_window_controls.h"
#include "numeric/number_text.h"
#include "platform/controls_grids.h"
#include "synth/ladder_synthesis.h"
#include "synth/reactance_forms.h"
#include "synth/synthesis_controls.h"

namespace {

// Turns a typed termination table, one row per frequency with two numbers beside it, into parallel
// arrays of frequencies and complex impedances in ascending frequency. The form chooses how the
// two numbers combine, and the shared RadHz control decides whether frequencies are scaled by 2π.
// The default termination runs the same reader into a scratch circuit and takes the magnitude of
// the load impedance there at one frequency.
enum grid_form { form_polar = 0, form_cartesian = 1, form_parallel = 2, form_real = 3 };

}  // namespace

// The result is true on every path; a cell that does not read as a number shows only in
// refused_cell, which must come in empty and keeps the first such cell while reading goes on. Both
// arrays need room for capacity entries.
bool read_impedance_grid(const TStringGrid* grid, int form, int reactance, int& last,
                         long double* frequencies, complexl* values, int capacity, std::string* refused_cell)
{
    const long double two_pi = 2.0L * std::numbers::pi_v<long double>;
    const TRadioGroup* unit = synthesis_controls.RadHz;
    const bool hertz = unit != nullptr && unit->ItemIndex() == 1;
    int count = 0;
    // Row 0 holds the headings. The first empty frequency cell ends the table, so rows below a gap
    // are ignored.
    while (grid != nullptr && count < capacity && grid->RowCount() > count + 1 &&
           !grid->Cells(0, count + 1).empty()) {
        const int r = count + 1;
        // A used row holds three numbers as typed (a "Real" table's cells are not read).
        if (refused_cell != nullptr && refused_cell->empty() && form != form_real)
            for (int col = 0; col < 3; ++col) {
                const std::string text = grid->Cells(col, r);
                long double v = 0;
                if (read_number_entry(text, v)) continue;
                std::string heading = grid->ColCount() > col ? grid->Cells(col, 0) : std::string();
                if (heading.find_first_not_of(' ') == std::string::npos) heading = "Column " + std::to_string(col + 1);
                *refused_cell = "Row " + std::to_string(r) + ", " + heading + ": \"" + text + "\"";
                break;
            }
        long double w = parse_value(grid->Cells(0, r));
        if (hertz) w *= two_pi;
        const long double a = parse_value(grid->Cells(1, r));
        long double b = parse_value(grid->Cells(2, r));
        // The frequency is already scaled here, as the reactance conversion takes it; in polar
        // form b stays an angle in degrees.
        if (form != form_polar) b = reactance_of(reactance, w, b);
        frequencies[count] = w;
        if (form == form_polar) {
            const long double phi = b * std::numbers::pi_v<long double> / 180.0L;
            values[count] = complexl(a * std::cos(phi), a * std::sin(phi));
        } else if (form == form_parallel && b != 0.0L) {
            // a parallel to jb: a jb / (a + jb).
            const complexl jb(0.0L, b);
            // With a = 50 and b = 50 this gives 25 + j25.
            values[count] = (jb * a) / (complexl(a, 0.0L) + jb);
        } else {
            values[count] = complexl(a, b);
        }
        ++count;
    }
    // An index, not a count: three rows give 2, an empty table -1.
    last = count - 1;
    if (form == form_real) last = -1;
    // Exchange sort by ascending frequency; equal frequencies keep their order.
    for (int i = 0; i < last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (frequencies[j] < frequencies[i]) {
                std::swap(frequencies[i], frequencies[j]);
                std::swap(values[i], values[j]);
            }
    return true;
}

long double default_termination_from_grid(const TStringGrid* grid, const TRadioGroup* zdef,
                                          const TRadioGroup* xdef, double w)
{
    // Kept between calls, so it is cleared before each read and calls must not overlap.
    static const std::unique_ptr<circuit> scratch = std::make_unique<circuit>();
    scratch->clear();
    read_impedance_grid(grid, control_item_index(zdef), control_item_index(xdef), scratch->ntabzl,
                        scratch->zlomega, scratch->zl);
    // No rows, or the real form, gives zero.
    if (scratch->ntabzl < 0) return 0.0L;
    return abs(scratch->load_impedance_at(w));
}

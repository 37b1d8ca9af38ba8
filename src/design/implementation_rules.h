#pragma once
// The rules of the main window's implementation pages and of the complex terminations box,
// without controls: which boxes of an exclusive pair stay checked, which termination text states
// a zero, the line velocity from the dielectric constant, the geometry
// limits in metres, the sample interval of the data-transmission FIR types, the row deletion of
// the data grids and the places of the printed terminations table. The handlers in src/ui read
// the controls, apply these and write the results back.
#include <string>
#include <string_view>
#include <vector>

// The user's own sample interval (seconds) while a data-transmission FIR type (13 and up) sets
// the interval from the cut-off: put back when another type is chosen, and kept in design files.
inline constinit double tnsav = 0;

namespace calvera::design {

// Two check boxes of which at least one stays checked ("1st Ele Shunt"/"1st Ele Series",
// "Type I"/"Type II"): when neither is checked after a click on one of them, the other one is
// checked again. `clicked` and `other` are the states after the click; the result is the state
// the other box must take.
bool keep_one_checked(bool clicked, bool other);

// Two check boxes of which at most one is checked ("High / Low Pass"/"Hi/Lo 2", "Radial
// Stubs"/"Delta Stubs", "Adjust Length on Max Limit"/"Adjust Width on Max Limit"): the state the
// other box must take after a click left the clicked one at `clicked`.
bool keep_at_most_one(bool clicked, bool other);

// A termination text that states a zero ("0…", or "." followed by "0"): an ideal source or a
// short, which the resistance handlers accept although the value is 0.
bool states_zero(std::string_view text);

// The velocity on a line of dielectric constant `er`: metres per second and per cent of the
// speed of light. False (nothing to store) when `er` is 0 or no number.
struct line_velocity {
    long double metres_per_second = 0;
    long double percent_of_light = 0;
};
bool velocity_from_er(long double er, line_velocity& out);

// A geometry limit entered in the page's length unit (0 metric, 1 feet, 2 inches, 3 mils) in
// metres; 0 stays 0 (no limit).
long double limit_in_metres(long double entered, int length_unit);

// The limit the distributed synthesis enforces for a limit of `metres`: the limit itself with
// "Apply Limits" checked on a physical line type (radio item above 0, not "RGLC"), otherwise 0
// (no limit). A negative or non-finite limit ("Inf") is no limit either.
long double applied_limit(long double metres, bool apply_checked, int physical_item);

// Whether a conductor thickness `t` and dielectric height `h` (metres) describe a substrate
// worth re-synthesising: h is not 0, the edited value is below 1 m (`thickness_edited` says
// which), t/h is below 100 and h/t above 1 (h/t counts as 1 for t = 0).
bool substrate_geometry_accepted(double t, double h, bool thickness_edited);

// The sample interval of the data-transmission FIR types: N samples per cut-off period,
// 2π / (cutfr × N). `current` stays when the cut-off is 0 or the order not positive.
long double data_sample_interval(long double cutfr, int norder, long double current);

// "Delete Row" on a grid of rows × columns cells (cells[row][col]): the row `row` (raised to
// the first non-fixed row) is removed; the rows below move up, only their non-fixed columns when
// the grid has fixed columns, whole rows otherwise; the last row's non-fixed cells become empty.
// A row of -1 (no row under the click) or beyond the grid deletes nothing; false then.
bool delete_grid_row(std::vector<std::vector<std::string>>& cells, int fixed_rows, int fixed_cols, int row);

// The printed terminations table: where cell (col, row) goes on a page of `width` × `height`
// printer units, and where the heading goes.
int table_cell_x(int width, int col);
int table_cell_y(int height, int row);
int table_heading_x(int width);
int table_heading_y(int height);
// Whether a row after the first is printed: its first cell parses to a non-zero number or
// begins with "0".
bool table_row_printed(std::string_view first_cell);

}  // namespace calvera::design

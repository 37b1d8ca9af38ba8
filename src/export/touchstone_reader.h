#pragma once
// Reading a one-port Touchstone file (".s1p", ".y1p", ".z1p") into impedance rows for the
// matching panel's termination grids. A pure function over the file's text: no file, dialog or
// grid is touched here, so the reader can be driven by tests and fuzzers alike.

#include <string>
#include <string_view>
#include <vector>

// How the panel shows an impedance.
struct touchstone_view {
    bool hertz = false;      // the frequency scale is "Hertz" (else frequencies in rad/s)
    int zdef = 1;            // "Z Definition": 0 "Polar", 1 "Cartesian", 2 "Parallel"
    bool zdef_visible = true;
    int xdef = 0;            // "JX Definition": 0 "Reactance", 1 "Inductance", 2 "Capacitance"
};

// One data line of the file, as the grid receives it.
struct touchstone_row {
    double frequency = 0.0;  // in the unit of the frequency scale
    bool has_value = false;  // false for a line whose two values are both zero
    double first = 0.0;      // |z|, Re z, or the parallel resistance
    double second = 0.0;     // angle in degrees, or the (parallel) reactance, inductance or
                             // capacitance
};

// The data rows of the file, at most max_rows of them. Lines beginning with "!" are comments,
// lines beginning with "#" option lines (frequency unit GHZ/MHZ/KHZ, kind S/Y/Z, format DB/RI
// (else magnitude and angle), reference resistance R n; each keyword counts only when a blank
// or the end of the line follows it), every other line a data line "f a b". Tokens are
// separated by blanks only; a text
// that is not a number reads as 0. Lines are read whole, whatever their length; a line end is
// "\n" or "\r\n". A line of blanks only takes no row; a data line whose two values are both
// zero takes a row with its frequency only (`has_value` false). Numbers are read with "." as
// the decimal point whatever the process locale. A number that reads as NaN or infinite ("nan",
// "inf", an overflowing exponent), or an impedance that comes out so, refuses the whole file:
// no rows, and `refusal` (when given) receives a notice line naming the file's line.
std::vector<touchstone_row> read_touchstone(std::string_view text, const touchstone_view& view,
                                            int max_rows, std::string* refusal = nullptr);

// The cell text of a number: four significant digits with an engineering prefix, no unit.
std::string touchstone_cell_text(double value);

#pragma once
// One polynomial of a transfer-function formula as one line of text in powers of S or Z: the
// texts of the line ("runs": coefficient, "*", letter, raised exponent, separator), each in the
// line or the exponent font and marked when its coefficient does not fit the fixed-point format,
// and their places from a text measure. Measuring and drawing use these same runs and places,
// so a measured line is exactly as wide as the drawn one.

#include <string>
#include <vector>

#include "graph/formula_page.h"

struct param;
struct polyl;

struct line_run {
    std::string text;
    bool exponent = false;   // in the exponent font, raised by half its own height
    bool saturated = false;  // a coefficient outside its fixed-point format

    friend bool operator==(const line_run&, const line_run&) = default;
};

// The runs of the polynomial in the block's number format (`qtype`, `sigdig`; `range` for the
// lines with the leading coefficient, `ranged` for the others). lead: the leading coefficient
// is written (clear for the monic denominators and cascade section numerators); paren: the line
// is enclosed in "(" and ")"; letter: 'S' or 'Z'. Zero coefficients are left out, a decimal
// coefficient of 1 is written only as the constant term.
std::vector<line_run> polynomial_line_runs(const polyl& p, const param& block, bool lead, bool paren, char letter);

// The font sizes of a line: 12 and 8, scaled on paper, times the fit scale when fitting or
// printing (truncated, at least 1). On paper the scale is limited to 2.
struct line_fonts {
    int line = 12;
    int exponent = 8;
};
line_fonts polynomial_line_fonts(bool fit, double scale, const page_scale& page);

struct placed_run {
    line_run run;
    int x = 0;
    int y = 0;  // top
    int size = 0;
    int width = 0;

    friend bool operator==(const placed_run&, const placed_run&) = default;
};

struct placed_line {
    std::vector<placed_run> runs;
    int width = 0;        // of everything written; 0 for an empty line
    int height = 0;       // of "H" in the line font
    bool saturated = false;
};

// The runs placed from (x, y), the top of the line; an exponent's top is y less half its own
// text height.
placed_line place_polynomial_line(const std::vector<line_run>& runs, int x, int y, const line_fonts& fonts,
                                  const sized_text_measure& measure);

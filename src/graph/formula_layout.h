#pragma once
// The layout of a transfer-function formula page, computed without a canvas: the polynomial
// lines of the standard form (one ratio), the cascade (a gain times sections) or the parallel
// form (a constant plus sections) with their fraction bars, "+" signs and natural-frequency and
// Q labels, the title, the transformation lines of a function of z, the annotation lines, the
// time stamp, the hints and the specification summary. Lines are measured through the same
// runs and places as they are drawn with (graph/formula_line.h); the painter only writes the
// result.

#include <optional>
#include <string>
#include <vector>

#include "graph/formula_line.h"
#include "graph/spec_summary.h"

struct polyml;

// The target and the display state of one drawing.
struct formula_target {
    int width = 0;   // W: the client width, or the page width when printing
    int height = 0;  // H
    int strip = 0;   // R: the button-strip height of the result windows
    page_scale page;
    bool copy = false;
    bool vsg_analysis = false;  // "VSG Analysis": the source divider in the numerators
    bool hints = false;         // "Enable Hints"
    // The scroll bar as the last screen drawing left it.
    bool scroll_visible = false;
    int scroll_position = 0;
    int scroll_page_size = 1;
    int scroll_height = 0;
    // The stored formula width (program-wide; the target width on the first drawing).
    int stored_width = 0;
};

struct formula_bar {
    int x1 = 0;
    int x2 = 0;
    int y = 0;

    friend bool operator==(const formula_bar&, const formula_bar&) = default;
};

struct formula_layout {
    // A long FIR design (200 taps or more) shows a message in place of the formula.
    bool message = false;
    bool fit = false;
    double scale = 1.0;
    int formula_width = 0;
    int line_height = 0;
    int x0 = 0, xn = 0, xd = 0, yc = 0;
    int scroll_offset = 0;  // X, subtracted from every x of the formula

    std::vector<placed_line> lines;
    std::vector<formula_bar> bars;
    // Plus signs, labels, message, title, transformation lines, annotations, time stamp, hints
    // and summary, in drawing order.
    std::vector<placed_text> texts;
    // "Saturated", when a coefficient of a line does not fit its format.
    std::optional<placed_text> saturated;

    // The new program-wide stored width and, on the screen, the scroll bar's state.
    int stored_width = 0;
    bool scroll_visible = false;
    int scroll_page_size = 1;
};

// The page of the display record (a `polyml` whose `meml[1]` carries the whole function, the
// caption, time stamp, annotations and the display `param` block).
formula_layout layout_transfer_function(const polyml& record, const formula_target& target,
                                        const sized_text_measure& measure);

// The message a long FIR design shows.
inline constexpr const char* long_fir_message = "Use VEC Button to View Transfer Function";

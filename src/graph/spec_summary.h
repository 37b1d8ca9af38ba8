#pragma once
// The specification summary: the block of text under a formula and on every schematic page that
// states what the design was asked to be (title, band edges, levels, stop-band ratios, type
// parameters, the bands of a multi-band design), and the transformation lines that say how a
// digital or switched-capacitor function was made from its continuous prototype.
//
// Built in two steps without a canvas: the rows (column, row, text) from the `param` block, then
// their places from a text measure. The painter only writes the placed texts.

#include <string>
#include <vector>

#include "graph/formula_page.h"

struct param;
struct poly2l;
struct polyml;

// One row of the summary. Left rows written before the right column (`early`) set the right
// column's place; rows of the left column written after it (equalization, multi-band) do not.
struct summary_row {
    int column = 0;  // 0 left, 1 right
    int row = 0;     // top at y + row * h
    std::string text;
    bool early = false;

    friend bool operator==(const summary_row&, const summary_row&) = default;
};

struct spec_summary {
    std::string title;
    // The title alone (an impedance-matching design, a defined Custom design).
    bool title_only = false;
    // How far the left column starts left of the title's left edge, before page scaling
    // (70 for the stop-band types, 30 more with the transformation column).
    int left_shift = 0;
    std::vector<summary_row> rows;
    // The transformation column is written, with these lines (transform_name_lines).
    bool transform = false;
    std::vector<std::string> transform_lines;
};

// What the drawing shows of the delay equaliser its block asks for (`equal`, `Nequ`): a design
// whose G(s) carries it (its block's `equal` is set only then) states "Equalization Order = n";
// a circuit that carries it (a lumped ladder ending in its all-pass sections) states it too; any
// other circuit, built from the filter alone, says that it is the filter without its equaliser.
enum class equaliser_shown { in_design, not_in_circuit };

// The rows for the block; transform: add the transformation column (the switched-capacitor
// schematics).
spec_summary build_spec_summary(const param& p, bool transform,
                                equaliser_shown equaliser = equaliser_shown::in_design);
// The rows of a function's block that state the edges the function has: a digital recursive
// design states the edges, centre, widths and stop ratio of its own response
// (realised_edges.h), which the transformation moved from the continuous design's, measured on
// `sections` where given (the form shown, when it is a section form).
spec_summary build_spec_summary(const poly2l& function, bool transform, const polyml* sections = nullptr);

// The transformation lines: the method ("Bilinear Transformation with Prewarping", …; empty
// when there is none), the rate line ("Sample Frequency = " or "Switch Rate = " with 1/`tn` in
// Hz; left out when `tn` is 0, which has no rate), and with `lsync` the sin(x)/x correction.
// The lines are written 15 apart (scaled on paper).
std::vector<std::string> transform_name_lines(const param& p);

// A text written at its top-left corner in a font size.
struct placed_text {
    std::string text;
    int x = 0;
    int y = 0;
    int size = 0;

    friend bool operator==(const placed_text&, const placed_text&) = default;
};

// The summary placed with its title anchored at (x, y): centred on x for align 'C', else ending
// at x; rows in the row font (8, or 10 scaled on paper), the left column at the title's left
// edge less the shift (never below 0), the right column 15 right of the widest early left row,
// the transformation lines 30 right of the widest right row, two rows down.
std::vector<placed_text> place_spec_summary(const spec_summary& s, int x, int y, char align,
                                            const page_scale& page, const sized_text_measure& measure);
// The transformation lines placed from (x, y) in a font size.
std::vector<placed_text> place_transform_lines(const std::vector<std::string>& lines, int x, int y, int size,
                                               const page_scale& page);

// A box the summary must not be drawn under (a control standing over the drawing), in pixels:
// left and top inside, right and bottom outside.
struct keep_clear_box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The placed summary moved clear of the boxes it meets: first to the left, so that it ends 4
// pixels before the leftmost box it meets, when its left end then stays at 2 or more and it
// meets no box; else down, below the boxes it meets (as often as a lower box is met, while it
// stays above `floor`). When neither way clears it: a title (its largest text) that meets a box
// is written smaller, down to 10 points, centred where it stood or moved left before the boxes
// it meets, so long as it then meets no box and no other text (else the summary stays where it
// was); then rows that still meet a box (the texts at the left of a narrow window) move right,
// each start 4 pixels past the boxes they meet, so long as they then meet none and end by
// `right_end` (0: no bound); else they stay.
std::vector<placed_text> keep_summary_clear(std::vector<placed_text> placed, const std::vector<keep_clear_box>& boxes,
                                            int floor, int right_end, const sized_text_measure& measure);

// The font size of the summary's rows: 8, or 10 scaled to the page on paper.
int summary_row_size(const page_scale& page);

// The design's notes under a placed summary: from its left column, a row below its lowest text,
// in its row font (`size`, rows `measure("H", size).cy` apart). Each note is broken at its spaces
// into lines that fit, row by row, between its left end and the first box at the right (4 pixels
// before it) or `right_end`. The lines of a note share one left end: the column, or 4 pixels
// right of a text or box that one of its rows would start inside. A row with room for no word is
// passed over while the next row stays above `floor`; after that the word is written at the
// column. With no boxes every note is one line.
std::vector<placed_text> place_summary_notes(const std::vector<std::string>& notes, const std::vector<placed_text>& summary,
                                             int size, int right_end, int floor, const std::vector<keep_clear_box>& boxes,
                                             const sized_text_measure& measure);

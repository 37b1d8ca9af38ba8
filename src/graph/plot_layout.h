#pragma once
// Page arithmetic of the graph plotter that needs no canvas: the screen-to-paper scale, the
// margins and plot area, the assignment of curves to axes and colours, the horizontal grid rows
// of a Cartesian page with their numbers, the curve titles and the row order of marker tags.
// The painter (paint/graph_page.h) only draws what these return.
#include <cstdint>
#include <string>
#include <vector>

#include "design/graph_records.h"
#include "graph/page_scale.h"
#include "design/palette.h"

// A pixel of the target.
struct gpoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const gpoint&, const gpoint&) = default;
};

// The plot area of a page.
struct page_frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    // False for a page too small to hold a plot: nothing is drawn into it.
    bool usable() const { return width > 0 && height > 0; }
};

// Margins and plot area of a target width x height: left margin = label_width ("-5.55E-05" at
// font 8) + 5, the same on the right; top margin 80 on paper, else stripheight + 32; bottom
// margin 60, on paper too (the texts under the plot need it). A copy lacks the button strip, so
// its top margin loses the strip height.
page_frame compute_page_frame(int target_width, int target_height, int label_width, int stripheight,
                              bool copying, const page_scale& scale);

// The graph colours of a drawing: the printer entries on paper (and not copying), else the
// screen entries.
struct graph_colors {
    std::int32_t cur[3];
    std::int32_t base;
    std::int32_t grid;
    std::int32_t text;
    std::int32_t brush;  // the page background: white on paper
};
graph_colors pick_graph_colors(const Color& palette, bool paper);

// `prepare_frequency_graph`: curves 0..ny-1 hidden, colours by trace, then magnitude, phase and
// delay placed on the left axis (the first shown) or the right axis. In three-trace mode with
// `lnodelay3` the delay is cleared.
void assign_frequency_axes(data& d, const graph_colors& colors);
// `prepare_time_graph`: step, ramp, impulse on curves 0, 1, 2.
void assign_time_axes(data& d, const graph_colors& colors);

// The curves on each axis.
struct axis_use {
    std::vector<int> left;
    std::vector<int> right;
};
axis_use curves_on_axes(const data& d);

// One horizontal grid row of a Cartesian (or rectangular plane) page: the line's y and the
// numbers written at it.
struct grid_row {
    int y = 0;             // the line
    int label_y = 0;       // the row the labels are centred on (counted from the bottom)
    std::string left;      // the left axis's number ("" when none)
    std::string right;     // the first right-axis curve's number
    std::string right2;    // the second right-axis curve's number
};
struct cartesian_grid {
    bool drawn = false;    // exactly one curve on the left axis
    int left_curve = -1;
    int right_curves[2] = {-1, -1};
    int right_count = 0;
    std::vector<grid_row> rows;
};
// Scales every curve (the left one with `scale_graph_axis`, the others onto its grid with
// `scale_graph_axes`) and computes the rows. A page with a left count other than 1 has no rows.
cartesian_grid plan_cartesian_grid(data& d, const page_frame& f);
// The text of one axis number: 0 within 1 % of the span, `format_value` with 3 digits and the
// unit " " when the curve has `lunits`, else `axis_value_text`.
std::string axis_number_text(const data& d, int curve, double v);

// A curve title written at the curve's end.
struct legend_text {
    std::string text;
    std::int32_t color = 0;
    int x = 0;             // left edge, or right edge when right_aligned
    int y = 0;             // top of the text
    bool right_aligned = false;
};
// Titles of the single left curve (at point 0) and the one or two right curves (at their last
// point), 20 pixels above the end point when it lies below the middle of the axis, else 5 below;
// two right titles closer than text_height apart move the second down by one text height.
std::vector<legend_text> plan_legends(const data& d, const page_frame& f, int text_height,
                                      const page_scale& scale);

// The rows of a Cartesian marker tag after its heading, in writing order: the cmarktext row
// indexes whose curve (ny - row) is on an axis.
std::vector<int> marker_tag_rows(const data& d);

// The engineering text of an x value under the record's unit rule ("Hz" from rad/s on a
// logarithmic axis; a linear hertz axis unchanged; else "r/s"); sensitivity records tag element
// values.
std::string point_x_text(const data& d, double x, bool keep_zeros);

// The pixel offset of a value v from the bottom of a range lo..hi over `extent` pixels, with the
// 65,000-pixel clamp, truncated toward zero; an empty or reversed range divides by the floor
// (1e-10, or `floor`) instead.
int map_offset(double v, double lo, double hi, int extent, double floor = 1e-10);

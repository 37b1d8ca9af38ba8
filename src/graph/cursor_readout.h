#pragma once
// The cursor readout's arithmetic: what lies under the mouse on a graph page (the x value and
// every shown curve's value on Cartesian and time pages, the complex coordinate with its natural
// frequency and Q or angle on the planes, the nearest plotted point of a Smith or polar chart),
// the texts of the value box, where the box goes, and the marker texts and position it stores.
#include <string>
#include <vector>

#include "graph/plot_layout.h"

// The screen points of the chart traces that the plotter stored while drawing a Smith or polar
// chart: pairs 0, 1, 2 for traces 1, 2, 3; `count` entries each.
struct chart_pixels {
    const int* x[3] = {nullptr, nullptr, nullptr};
    const int* y[3] = {nullptr, nullptr, nullptr};
    int count = 0;
};

// `find_nearest_plot_point`: over the shown curves 0..5 (pair c mod 3), points 0..npts-1 (and
// within `count`), a point on the previous point's pixel skipped, the smallest squared distance
// wins, the first on a tie. False when no point was searched.
bool find_nearest_plot_point(const data& d, const chart_pixels& px, int mx, int my, int& curve, int& index);

struct readout_result {
    bool shown = false;                 // false: no box at all
    std::vector<std::string> lines;     // the box's lines, top first
    std::vector<int> line_y;            // each line's y inside the box, for text height th
    std::vector<int> marker_row;        // the marker text row of each line (-1: none)
    int h = 0;                          // the box height is (h + 3)(th - 2)/2
    double re = 0, im = 0;              // a plane's coordinate under the mouse
    bool chart = false;
    bool arrow = false;                 // a Smith or polar chart's arrowhead at `target`
    gpoint target;
    double angle = 0;                   // degrees, from the target toward the mouse
};

// The readout of the record at the mouse (mx, my) on the plot area f, for text height th. No box
// when the plot area has no width or height or the x range is empty. In marker mode the texts
// and the box position are stored as marker `cmarkn` (or `smarkn`) once the box is placed
// (store_readout_marker).
readout_result compute_readout(const data& d, const page_frame& f, int mx, int my, int th, const chart_pixels& px);

struct readout_box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// Box of the given text width: widest + 4 wide, (h + 3)(th - 2)/2 high, right of and above the
// mouse, mirrored about the cursor line near the right edge (past 1.9 L + W) and below the mouse
// near the top (above T/10 + top_margin); on a chart on the side the arrow points away from.
readout_box place_readout_box(const readout_result& r, const page_frame& f, int mx, int my, int th, int widest,
                              int top_margin);

// Stores the readout as the record's next marker: Cartesian and time pages write cmarktext row 0
// (the x line) and the curve rows, cmarkx, cmarkdx and cmarky of marker `cmarkn`; charts write
// smarktext rows 0..3 and smarkdx of marker `smarkn`. A count outside 0..20 stores nothing.
void store_readout_marker(data& d, const readout_result& r, const readout_box& box, const page_frame& f, int mx);

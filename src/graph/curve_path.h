#pragma once
// The drawn path of one curve of a Cartesian page: point spacing (sampled records as staircases
// from their first sample, with a lead-in from the left edge), vertical clipping at the exact
// crossing of the plot's top or bottom edge, the horizontal end at the right edge, and the dash
// patterns of "Use Dash Pattern in Graphs".
#include <vector>

#include "graph/plot_layout.h"

// The visible pieces of a curve as polylines: each run is drawn as one polyline, and a new run
// starts wherever the path is interrupted (outside the plot, or a gap of a dash pattern).
struct curve_drawing {
    std::vector<std::vector<gpoint>> runs;
};

// The dash pattern of curve k: 0 solid (curves 0 and 3, and every curve without the option),
// 1 dash-dot (curves 1 and 4), 2 dash (curves 2 and 5).
int curve_dash_kind(int k, bool dash_option);

// Whether a piece of a patterned path starting `length` pixels along it is drawn.
bool dash_drawn(int kind, long long length);

// The path of curve k of the record on the plot area f, through the record's `yminscale`,
// `ymaxscale` (range floors 1e-10, 1e-100 for the group delay of a frequency record) and the
// ±65,000 pixel clamp. An unusable plot area gives no runs.
curve_drawing plan_curve(const data& d, int k, const page_frame& f, bool dash_option);

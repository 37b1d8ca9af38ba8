#pragma once
// The vertical grid lines and the numbers under the x axis of a page (`draw_tick_labels`'s
// arithmetic): decades with up to five levels of subdivision on a logarithmic frequency axis,
// nice values on a linear axis, and a square grid symmetric about zero on a plane drawn to equal
// scales. Offsets are pixels from the plot area's left edge; sizes are already scaled to the
// target.
#include <string>
#include <vector>

#include "graph/plot_layout.h"

struct x_tick {
    int x = 0;            // offset from the plot's left edge
    bool line = true;     // a grid line is drawn there
    std::string label;    // "" when none
    int below = 0;        // the label's top below the plot's bottom edge
    int font = 8;         // font size in screen points (the painter scales it on paper)
    friend bool operator==(const x_tick&, const x_tick&) = default;
};

struct x_axis_plan {
    std::vector<x_tick> ticks;
    // Lines drawn dashed on paper (the square plane's lines stay single lines).
    bool dashed_on_paper = true;
    // "X 1 K": the digits of a logarithmic axis without a decade line read as multiples of it.
    std::string caption;
    int caption_below = 0;
    int caption_font = 10;
    // The s-plane's imaginary axis, solid and 2 units wide.
    bool imaginary_axis = false;
    int imaginary_x = 0;
};

// Plans the x axis of the record on the plot area f: a linear axis is scaled first
// (`scale_graph_axis` on axis 12 with the plane rules), which writes `yminscale`[12],
// `ymaxscale`[12] and `ndiv`[12] into the record. A plot area without width or height plans
// nothing.
x_axis_plan plan_x_axis(data& d, const page_frame& f, const page_scale& s);

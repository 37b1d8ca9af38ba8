#pragma once
// The Smith and polar charts of a frequency record, drawn by the graph plotter in place of the
// Cartesian grid: the grid, the full-scale legend of a polar chart, the traces with their
// frequency tags (the background record's first), and the chart markers with their arrows.
#include <vector>

#include "design/graph_records.h"
#include "graph/cursor_readout.h"
#include "graph/page_scale.h"
#include "graph/plot_layout.h"
#include "platform/canvas.h"

// The screen points of the traces drawn last for one record, for the cursor readout.
struct chart_trace_store {
    std::vector<int> x[3], y[3];
    int count = 0;
    chart_pixels view() const;
};
chart_trace_store& chart_traces_of(const data& record);

struct chart_style {
    const page_scale& s;
    const graph_colors& colors;
    page_frame f;
    bool dash = false;        // "Use Dash Pattern in Graphs"
    std::int32_t marker_color = 0;
};

// Draws the chart of `d` (Smith when `lsmith`, else polar) with `base` behind it when shown.
// A record without points draws its grid only.
void draw_chart(TCanvas& canvas, const chart_style& st, data& d, data& base);

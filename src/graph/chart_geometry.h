#pragma once
// The geometry of the Smith and polar charts of a frequency record: the chart's place in the
// plot area, the Smith grid (resistance circles, reactance arcs, their crossings and labels), the
// polar grid (magnitude circles, angle spokes and their labels), the full-scale value, the trace
// pixels and their frequency tags, and the chart markers' arrows. Everything is in screen pixels
// with y growing downwards; drawing lives in src/paint.
#include <optional>
#include <string>
#include <vector>

#include "design/graph_records.h"
#include "graph/plot_layout.h"

struct chart_layout {
    int d = 0;   // diameter: min(width, height + 20)
    int r = 0;   // radius d / 2
    int cx = 0;  // centre: left + width / 2
    int cy = 0;  //         top + (height + 20) / 2
    int u = 0;   // label unit r / 25
};
chart_layout compute_chart_layout(const page_frame& f);

// The Smith chart's values, v = 1..20 (0.1 .. 1.0, 1.2 .. 2.0, 3, 4, 5, 10, 20).
double smith_value(int v);
// Resistance circle radius a(v) = round(2R / (1 + value)) / 2, a(0) = R, a(21) = 0.
int smith_resistance_radius(int r, int v);
// Reactance circle radius b(v) = round(D / value) / 2, b(0) = R, b(21) = 0.
int smith_reactance_radius(int d, int r, int v);
// The truncation index E(v) (21: none) and whether value v carries a label.
int smith_truncation(int v);
bool smith_labelled(int v);
// "0.2", "1.0", "10.0" ...: the value with one decimal.
std::string smith_label(int v);

// Where a resistance circle of radius a (centre on the axis, a left of the chart's right end)
// crosses a reactance circle of radius b (centre b above the right end): `dx` pixels left of the
// right end and `dy` pixels from the axis, with k = ab / (a^2 + b^2): dx = 2 round(b k),
// dy = 2 round(a k). Nothing for a = b = 0, where no crossing is defined.
struct chart_offset {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const chart_offset&, const chart_offset&) = default;
};
std::optional<chart_offset> smith_crossing(int a, int b);

// A label of the stroke font: its origin and its turn in degrees (counter-clockwise).
struct chart_label {
    std::string text;
    int x = 0;
    int y = 0;
    int angle = 0;
};

struct smith_grid {
    // Polylines: the outer circle first, then the circles and arcs (every 2 degrees and at the
    // exact crossings).
    std::vector<std::vector<gpoint>> lines;
    gpoint axis_from, axis_to;        // the horizontal axis
    std::vector<chart_label> labels;
    int skipped = 0;                  // arcs left out because a crossing was undefined
};
// The grid for the layout; `admittance` mirrors every point, arc and label about the centre.
smith_grid compute_smith_grid(const chart_layout& c, bool admittance);

struct chart_spoke {
    gpoint from, to;
};
struct polar_grid {
    std::vector<int> circle_radii;    // i R / 10, i = 9 .. 1
    std::vector<chart_spoke> spokes;  // 72, one every 5 degrees
    std::vector<chart_label> labels;  // the 15-degree spokes
};
polar_grid compute_polar_grid(const chart_layout& c);
// The inner radius of spoke n (angle 5n): 0.6R when n +- 1 is a multiple of 6, 0.2R when n is
// not a multiple of 3, 0 (the centre) otherwise.
int polar_spoke_inner(int r, int n);

// The real and imaginary curve pair of trace w (0 the single trace, 1..3 three-trace mode).
struct trace_pair {
    int re = 5;
    int im = 6;
};
trace_pair chart_trace_pair(const data& d, int w);
// False for the transmission trace of an S-parameter record on a Smith chart: S21 is no
// reflection and has no impedance to read on the grid (the polar chart shows it).
bool chart_shows_transmission(const data& d);
// Whether trace w is drawn: curve w or curve w + 3 is on an axis (`cstyle`), the transmission
// trace only where the chart shows it.
bool chart_trace_shown(const data& d, int w);

// The full-scale value M: 1 on a Smith chart; on a polar chart the largest magnitude (the upper
// edge the axis scaler gives the magnitude curves), 1 when that is 0.
double chart_full_scale(data& d);

// Point j of a trace: (cx + round(re s), cy - round(im s)) with s = R / M, y clamped to the plot
// area's vertical extent.
gpoint chart_point(const chart_layout& c, const page_frame& f, double scale, double re, double im);

// The points that carry a frequency tag: 0, npts and every multiple of max(1, npts / 6) while
// more than half that spacing remains before the end.
std::vector<int> chart_tag_indices(int npts);
// The boxes of the frequency tags already written on a chart (x, y the top left corner). A tag
// whose box would cover one of them is left out, so that the tags of a trace crowded at one place
// (a matched reflection near the centre) do not pile up into an unreadable heap.
struct chart_tag_boxes {
    struct box {
        int left, top, right, bottom;
    };
    std::vector<box> taken;
    // True, and the box is taken, when the w x h box at (x, y) covers none taken before.
    bool claim(int x, int y, int w, int h);
    // Takes the w x h box at (x, y) whatever it covers: a text that is written in any case (the
    // scale legend over the grid's labels on a small chart) keeps later tags off it.
    void take(int x, int y, int w, int h) { taken.push_back({x, y, x + w, y + h}); }
    // The tag of a dot at p, w x h: below and right of it (2 pixels off) where that box is free,
    // else above and right, below and left, above and left; the first free one is taken and its
    // top left corner returned. Nothing when all four cover a box taken before (the tag is left
    // out).
    std::optional<gpoint> claim_beside(gpoint p, int w, int h);
};
// The box a grid label of the stroke font covers at unit u: its digits' cells (u / 2 wide, u
// high, 4u / 5 apart, a point taking 2u / 5 less) turned with the label, and one pixel about
// them for the pen. A tag that must stay readable claims these before it is placed.
chart_tag_boxes::box chart_label_box(const chart_label& l, int u);
// The tag text of point j: the x value with 4 significant digits and its unit ("Hz", "r/s").
std::string chart_tag_text(const data& d, int j);

// The nearest of the given points to p by squared distance, the first of equal ones winning;
// -1 when there are none.
int nearest_chart_point(const std::vector<gpoint>& points, gpoint p);
// The arrow direction in degrees of (p - t) (0 when they coincide).
double chart_arrow_angle(gpoint t, gpoint p);

// The pieces of a trace polyline that are drawn when it is the `rank`-th trace drawn (0 the first:
// solid; 1 dash-dot: line below 10, gap below 16, line below 20, gap below 24 of a 24-pixel
// period; 2 dash: line below 16 of 20), measured along the accumulated path length. A segment
// whose vertical jump exceeds 50 pixels is drawn solid, the first segment excepted.
struct chart_piece {
    gpoint from, to;
};
std::vector<chart_piece> chart_dash_pieces(const std::vector<gpoint>& points, int rank);

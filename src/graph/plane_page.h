#pragma once
// Page arithmetic of the s-plane and z-plane pages: the scaling of both axes, the origin, the
// horizontal grid rows, the constant-Q lines and constant-frequency circles of the polar form,
// the unit circle of the z-plane, the pixel of every pole and zero with the counts of marks that
// share a pixel, and the legend texts.
#include <string>
#include <vector>

#include "graph/plot_layout.h"

// Scales the vertical axis (curve 0; a squared-up z-plane includes the unit circle) and gives
// curve 1 curve 0's limits. The x axis follows with plan_x_axis.
void scale_plane_axes(data& d);

// The origin's offsets from the plot's left and top edges (X0, Y0); a zero left or top limit is
// taken as 1e-6 first.
gpoint plane_origin(const data& d, const page_frame& f);

// The pixel of the point (re, im): left + round(width (re - xlo)/(xhi - xlo)), top + height -
// round(height (im - ylo)/(yhi - ylo)), ranges at least 1e-100, offsets within ±65,000.
gpoint plane_point(const data& d, const page_frame& f, double re, double im);

// The horizontal grid of a rectangular plane: curve 0's divisions, numbers on the left.
struct plane_row {
    int y = 0;
    int label_y = 0;
    std::string label;
};
std::vector<plane_row> plan_plane_rows(const data& d, const page_frame& f);
// The row of the real axis: top + height * yhi / (yhi - ylo).
int plane_real_axis_row(const data& d, const page_frame& f);

// A text placed on the page: anchored at (x, y), aligned left, centred or right horizontally and
// at its top, middle or bottom vertically.
struct page_text {
    enum halign { left, centre, right };
    enum valign { top, middle, bottom };
    std::string text;
    int x = 0;
    int y = 0;
    halign h = left;
    valign v = top;
    friend bool operator==(const page_text&, const page_text&) = default;
};

// The constant-Q lines of a polar s-plane: each Q line as its two straight pieces (slopes ±s
// through the origin, cut at the plot's edges) and its labels; the real axis's "0.5" labels
// come first.
struct q_line {
    double q = 0;
    gpoint piece[2][2];
};
struct q_lines_plan {
    std::vector<q_line> lines;
    std::vector<page_text> labels;
};
q_lines_plan plan_q_lines(const data& d, const page_frame& f);
// "%.*g" of a Q value: 3 significant digits, 4 from 1000 on.
std::string q_label(double q);

// A circle about the origin as four quarter polylines of 101 points, clamped to the plot area.
struct plane_circle {
    double radius = 0;  // in data units
    std::vector<gpoint> quarter[4];
};
struct circles_plan {
    std::vector<plane_circle> circles;
    std::vector<page_text> labels;  // the radii of the polar s-plane circles
};
// The most circles of one polar s-plane; the division size then is too small to read anyway.
inline constexpr int max_plane_circles = 200;
// z-plane: the unit circle. Polar s-plane: circles of radius k dy while k dy reaches no further
// than the largest limit, at most max_plane_circles, none when dy is not positive. Any other
// plane: none.
circles_plan plan_plane_circles(const data& d, const page_frame& f);
plane_circle circle_points(const data& d, const page_frame& f, double radius);

// Places the marks of one set (0 poles, 1 zeros): writes `pzpt`, `pzcount`, `pzgroup` and returns
// the counts written beside coincident marks ("2", "3"); `repr` is raised for a pole group.
std::vector<page_text> place_plane_marks(data& d, int set, const page_frame& f);
// `iyzero`, `ixzero`: the origin's pixel.
void store_plane_origin(data& d, const page_frame& f);

// "Fo (Hz)" (hertz, not a prototype) or "Wo (r/s)"; "Scale=Hz" or "Scale=r/s".
std::string plane_unit_legend(const data& d);
std::string plane_scale_legend(const data& d);

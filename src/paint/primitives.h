#pragma once
// The canvas primitives every painter and the graph plotter share: dashed line, outline
// ellipse, cross mark, filled dot and arrowhead. All draw on the drawing canvas (graphics's)
// with its current pen, in device pixels of the current target, and leave the pen position at
// the end of their last stroke; filled figures do not move it.
#include "paint/figure.h"

#include <array>
#include <cstdint>

// Sets a font size the way the painters do: first 200, then the size wanted.
void set_font_size(TCanvas& canvas, int size);

// The polyline through the points: MoveTo the first, LineTo each further one.
void draw_polyline(TCanvas& canvas, const std::vector<TPoint>& path);

// ---- dashed line ----
struct dashed_line_plan {
    // trunc(length / e): how many dash lengths the line holds.
    std::int64_t count = 0;
    // The dashes, each e pixels long, one every 4e pixels from the start; the last may run up
    // to e pixels past the end point.
    std::vector<std::array<TPoint, 2>> dashes;
};
// The dashes from (x1, y1) towards (x2, y2) with dash length e (below 1 counts as 1). A line
// of no length gives one dash to the right of its point.
dashed_line_plan dashed_line_dashes(int x1, int y1, int x2, int y2, int e);
// Draws them; returns the count (limited to the int range).
int draw_dashed_line(int x1, int y1, int x2, int y2, int e);

// ---- marks ----
// Outline of the ellipse with half-axes rx, ry about (x, y); the interior is left alone.
void draw_ellipse(int x, int y, int rx, int ry);
// An X about (x, y): the pole mark of the plane plots.
void draw_cross_mark(int x, int y, int dx, int dy);
// The ellipse about (x, y) filled in the pen colour (a schematic junction dot); the brush
// colour is put back.
void draw_filled_dot(int x, int y, int rx, int ry);
figure filled_dot_figure(int x, int y, int rx, int ry);

// ---- arrowhead ----
// The corners of an arrowhead with its tip at (x, y), sides of length r and pointing at the
// angle a in degrees (0 up, 90 right, 180 down; a half-opening of 15 degrees): the tip, then
// the corners at a - 255 and a - 285 degrees, each offset rounded to the nearest pixel.
std::array<TPoint, 3> arrowhead_corners(int x, int y, int r, int a);
// The filled triangle in the given brush colour, outlined with the current pen; the brush
// colour is put back.
void draw_arrowhead(int x, int y, int r, int a, TColor color);

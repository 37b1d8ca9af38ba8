#pragma once
// The stroke font of the charts: the ten digits, the decimal point and the minus sign drawn as
// lines and elliptic arcs, so that scale values can be written turned to any angle. A glyph
// lives in a cell c pixels high and c/2 wide with its origin at the top-left corner; a
// positive angle turns counter-clockwise as seen on the screen (at 90 a line of text runs up).
// Also the circle primitive the charts and schematics share.
#include "paint/figure.h"

#include <string>

// Glyph codes besides the digits 0..9.
inline constexpr int glyph_point = 200;
inline constexpr int glyph_minus = 300;

// The offset (dx, dy) turned by angle degrees, each component rounded to the nearest integer
// (a tie goes to the lower one).
TPoint rotate_offset(int dx, int dy, int angle);

// The points of an elliptic arc in the box (x1, y1)..(x2, y2) from the direction of (x3, y3)
// to that of (x4, y4), counter-clockwise on the screen in 10-degree steps, stopping at the
// last step before the end direction (all 37 points of the closed ellipse when the two points
// coincide), turned by angle about the box's top-left corner. Empty when the box has no width
// or no height.
std::vector<TPoint> stroke_arc_points(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int angle);

// The figure of one glyph at (x, y) in a cell of height c (nothing for other codes). The point
// is a filled ellipse; draw_stroke_glyph fills it in the pen colour.
figure stroke_glyph_figure(int x, int y, int c, int code, int angle);
// Where each character of a text starts: the first at (x, y), the next 4c/5 further along the
// turned line, a "." taking two fifths of a cell. Characters other than digits, "." and "-" keep
// their place and draw nothing.
std::vector<TPoint> stroke_text_origins(const std::string& text, int x, int y, int size, int angle);

// Drawing on a canvas with its pen colour; the pen width is max(1, c/20) for a glyph and put
// back afterwards. When printing, graphics's printer reference is taken from the printer.
void draw_stroke_number(TCanvas& canvas, const std::string& text, int x, int y, int size, int angle, bool printing);
void draw_stroke_glyph(TCanvas& canvas, int x, int y, int size, int code, int angle, bool printing);
void draw_stroke_arc(TCanvas& canvas, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int angle,
                     bool printing);
// A full circle: one arc over the box (x - r, y - r)..(x + r, y + r) with both radial points at
// (0, 0).
void draw_circle(TCanvas& canvas, int x, int y, int r);

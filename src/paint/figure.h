#pragma once
// The pure layer of the drawing code: a figure is the list of canvas calls a symbol or a glyph
// makes, built from integer geometry without a canvas, so that its points can be checked on
// their own. draw_figure plays it on a canvas with the canvas's current pen and brush.
#include "platform/canvas.h"

#include <array>
#include <vector>

struct figure_op {
    CanvasOp op = CanvasOp::MoveTo;
    // MoveTo, LineTo: x, y. Ellipse: the box. Arc, Pie: the box, start and end.
    std::array<int, 8> a{};

    friend bool operator==(const figure_op&, const figure_op&) = default;
};

struct figure {
    std::vector<figure_op> ops;

    void move_to(int x, int y);
    void line_to(int x, int y);
    // A separate stroke: move to the first point, draw to the second.
    void line(int x1, int y1, int x2, int y2);
    // A stroke through the points in order (move to the first).
    void polyline(const std::vector<TPoint>& points);
    void polyline(std::initializer_list<TPoint> points) { polyline(std::vector<TPoint>(points)); }
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void ellipse(int x1, int y1, int x2, int y2);
    void append(const figure& other);

    // The points the pen visits with move_to and line_to, in order (the other calls left out).
    std::vector<TPoint> pen_points() const;
    // The strokes drawn by line_to, as (from, to) pairs.
    std::vector<std::array<TPoint, 2>> segments() const;
};

void draw_figure(TCanvas& canvas, const figure& f);

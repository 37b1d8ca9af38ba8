/*
 * Records canvas calls as a flat list of operations and plays them back later, so a drawing can be
 * inspected or joined to another before a canvas exists. The building methods only append, and the
 * order of the list is the drawing order. The queries replay that list without a canvas, while
 * draw_figure sends it to a real one.
 */
#include "paint/figure.h"

// Slots of the array that an operation does not use stay zero, which the defaulted comparison of
// figure_op relies on, as it compares all eight.
void figure::move_to(int x, int y) { ops.push_back({CanvasOp::MoveTo, {x, y}}); }

void figure::line_to(int x, int y) { ops.push_back({CanvasOp::LineTo, {x, y}}); }

void figure::line(int x1, int y1, int x2, int y2) {
    move_to(x1, y1);
    line_to(x2, y2);
}

// An empty list records nothing, and a single point records a move without a stroke.
void figure::polyline(const std::vector<TPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            move_to(points[i].X, points[i].Y);
        } else {
            line_to(points[i].X, points[i].Y);
        }
    }
}

void figure::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ops.push_back({CanvasOp::Arc, {x1, y1, x2, y2, x3, y3, x4, y4}});
}

void figure::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ops.push_back({CanvasOp::Pie, {x1, y1, x2, y2, x3, y3, x4, y4}});
}

void figure::ellipse(int x1, int y1, int x2, int y2) { ops.push_back({CanvasOp::Ellipse, {x1, y1, x2, y2}}); }

void figure::append(const figure& other) { ops.insert(ops.end(), other.ops.begin(), other.ops.end()); }

std::vector<TPoint> figure::pen_points() const {
    std::vector<TPoint> out;
    for (const figure_op& o : ops) {
        if (o.op == CanvasOp::MoveTo || o.op == CanvasOp::LineTo) out.push_back({o.a[0], o.a[1]});
    }
    return out;
}

std::vector<std::array<TPoint, 2>> figure::segments() const {
    std::vector<std::array<TPoint, 2>> out;
    // A LineTo with no move before it starts at (0,0). Move (2,3), line (5,3), line (5,9) gives
    // the pairs (2,3)-(5,3) and (5,3)-(5,9).
    TPoint pen{0, 0};
    for (const figure_op& o : ops) {
        if (o.op == CanvasOp::MoveTo) pen = {o.a[0], o.a[1]};
        if (o.op == CanvasOp::LineTo) {
            out.push_back({pen, TPoint{o.a[0], o.a[1]}});
            pen = {o.a[0], o.a[1]};
        }
    }
    return out;
}

void draw_figure(TCanvas& canvas, const figure& f) {
    for (const figure_op& o : f.ops) {
        const auto& a = o.a;
        switch (o.op) {
        case CanvasOp::MoveTo: canvas.MoveTo(a[0], a[1]); break;
        case CanvasOp::LineTo: canvas.LineTo(a[0], a[1]); break;
        case CanvasOp::Arc: canvas.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
        case CanvasOp::Pie: canvas.Pie(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
        case CanvasOp::Ellipse: canvas.Ellipse(a[0], a[1], a[2], a[3]); break;
        default: break;
        }
    }
}

/*
 * Strokes and fills small marks with the pen the caller has already set up. The dashed line, the
 * filled dot and the arrowhead each split in two: one function works out points or a figure
 * without touching a canvas, and its drawing partner puts the result on the shared drawing canvas.
 * The two filled marks borrow that canvas's brush and put its colour back on leaving.
 */
#include "paint/primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/guarded.h"
#include "paint/graphics_form.h"

void set_font_size(TCanvas& canvas, int size) {
    canvas.Font()->SetSize(200);
    canvas.Font()->SetSize(size);
}

namespace {
// Saturates instead of wrapping, so a value past either end of the int range becomes that end.
int clamp_to_int(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// From (0, 0) to (100, 0) with e = 5 the count is 20 and k runs 0, 4, ... 20, which gives six
// dashes: 0 to 5, 20 to 25 and so on, the last from 100 to 105.
dashed_line_plan dashed_line_dashes(int x1, int y1, int x2, int y2, int e) {
    // 64-bit arithmetic: the sum of squares of coordinates near +-65,000 passes the int range.
    e = std::max(e, 1);
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    dashed_line_plan plan;
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    plan.count = static_cast<std::int64_t>(std::trunc(length)) / e;
    // Each end is measured from the start point rather than from the dash before it, so the
    // truncation to whole pixels does not add up along the line.
    auto at = [&](std::int64_t k) {
        const double d = static_cast<double>(k * e);
        return TPoint{clamp_to_int(x1 + static_cast<std::int64_t>(std::trunc(d * c))),
                      clamp_to_int(y1 + static_cast<std::int64_t>(std::trunc(d * s)))};
    };
    // The bound is inclusive, so a line shorter than e (count 0) still gets its first dash.
    for (std::int64_t k = 0; k <= plan.count; k += 4) plan.dashes.push_back({at(k), at(k + 1)});
    return plan;
}

int draw_dashed_line(int x1, int y1, int x2, int y2, int e) {
    const dashed_line_plan plan = dashed_line_dashes(x1, y1, x2, y2, e);
    TCanvas& canvas = *drawing_canvas();
    for (const auto& d : plan.dashes) {
        canvas.MoveTo(d[0].X, d[0].Y);
        canvas.LineTo(d[1].X, d[1].Y);
    }
    return clamp_to_int(plan.count);
}

void draw_ellipse(int x, int y, int rx, int ry) {
    // One arc whose start and end coincide: the whole outline.
    drawing_canvas()->Arc(x - rx, y + ry, x + rx, y - ry, x + rx, y + ry, x + rx, y + ry);
}

void draw_cross_mark(int x, int y, int dx, int dy) {
    TCanvas& canvas = *drawing_canvas();
    canvas.MoveTo(x - dx, y - dy);
    canvas.LineTo(x + dx, y + dy);
    canvas.MoveTo(x - dx, y + dy);
    canvas.LineTo(x + dx, y - dy);
}

figure filled_dot_figure(int x, int y, int rx, int ry) {
    // Two full pies over the box, the second with its corners exchanged: a solid ellipse
    // whatever a device makes of a pie whose start and end coincide.
    figure f;
    f.pie(x - rx, y + ry, x + rx, y - ry, x + rx, y + ry, x + rx, y + ry);
    f.pie(x + rx, y - ry, x - rx, y + ry, x - rx, y - ry, x - rx, y - ry);
    return f;
}

void draw_filled_dot(int x, int y, int rx, int ry) {
    TCanvas& canvas = *drawing_canvas();
    const TColor brush = canvas.Brush()->Color();
    // The guard stands before the colour change, so the brush is put back even if drawing throws.
    on_scope_exit restore([&] { canvas.Brush()->SetColor(brush); });
    canvas.Brush()->SetColor(canvas.Pen()->Color());
    draw_figure(canvas, filled_dot_figure(x, y, rx, ry));
}

std::array<TPoint, 3> arrowhead_corners(int x, int y, int r, int a) {
    // Screen y grows downwards, so a positive sine lies below the tip. With r = 10 and a = 0 the
    // two corners are (-3, 10) and (3, 10) from the tip, and the head points up.
    auto corner = [&](int degrees) {
        const double t = degrees * (std::numbers::pi / 180);
        return TPoint{x + iround(r * std::cos(t)), y + iround(r * std::sin(t))};
    };
    return {TPoint{x, y}, corner(a - 255), corner(a - 285)};
}

void draw_arrowhead(int x, int y, int r, int a, TColor color) {
    TCanvas& canvas = *drawing_canvas();
    const TColor brush = canvas.Brush()->Color();
    on_scope_exit restore([&] { canvas.Brush()->SetColor(brush); });
    canvas.Brush()->SetColor(color);
    const std::array<TPoint, 3> p = arrowhead_corners(x, y, r, a);
    // The second argument is the highest index, not the number of points: 2 stands for three
    // corners.
    canvas.Polygon(p.data(), 2);
}

void draw_polyline(TCanvas& canvas, const std::vector<TPoint>& path) {
    // An empty path has no first point to move to; a path of one point moves the pen and draws no
    // line.
    if (path.empty()) return;
    canvas.MoveTo(path[0].X, path[0].Y);
    for (std::size_t k = 1; k < path.size(); ++k) canvas.LineTo(path[k].X, path[k].Y);
}

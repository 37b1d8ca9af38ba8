/*
 * Builds digits, the point and the minus sign from lines and sampled arcs, so that text can stand
 * at any angle. A text is first turned into one origin per character; each known character then
 * becomes a figure in cell coordinates, which is drawn with a pen width scaled to the size. All
 * turning goes through rotate_offset, which rounds to whole pixels. Arcs are worked out upright
 * and turned point by point, because a canvas arc cannot be tilted.
 */
#include "paint/stroke_font.h"

#include <algorithm>
#include <cmath>

#include "numeric/guarded.h"
#include "paint/graphics_form.h"

namespace {
constexpr long double radians_per_degree = 0.017453292519943295L;
constexpr double degrees_per_radian = 57.29577951308232;

TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }

// Builds one glyph from cell coordinates: points turn about the glyph origin, an arc's box
// corner is placed the same way and the arc turns about that corner.
class glyph_builder {
public:
    glyph_builder(int x, int y, int angle) : origin_{x, y}, angle_(angle) {}

    TPoint at(int cx, int cy) const { return origin_ + rotate_offset(cx, cy, angle_); }

    void line(int ax, int ay, int bx, int by) {
        const TPoint a = at(ax, ay);
        const TPoint b = at(bx, by);
        f.line(a.X, a.Y, b.X, b.Y);
    }
    void polyline(std::initializer_list<TPoint> cell_points) {
        std::vector<TPoint> points;
        for (const TPoint& p : cell_points) points.push_back(at(p.X, p.Y));
        f.polyline(points);
    }
    // The first box corner must be the top-left one, since stroke_arc_points turns about the
    // smaller x and y. Turning that corner about the glyph origin and then the arc about the
    // corner amounts to turning the whole arc about the origin, up to rounding.
    void arc(int bx1, int by1, int bx2, int by2, int sx, int sy, int ex, int ey) {
        const TPoint corner = at(bx1, by1);
        f.polyline(stroke_arc_points(corner.X, corner.Y, corner.X + bx2 - bx1, corner.Y + by2 - by1,
                                          corner.X + sx - bx1, corner.Y + sy - by1, corner.X + ex - bx1,
                                          corner.Y + ey - by1, angle_));
    }
    // A whole ellipse: an arc whose start and end are the box's top-left corner.
    void ellipse(int bx1, int by1, int bx2, int by2) { arc(bx1, by1, bx2, by2, bx1, by1, bx1, by1); }

    figure f;

private:
    TPoint origin_;
    int angle_;
};

// Gives -1 for a character without a glyph; draw_stroke_number skips it, while its origin still
// takes up room.
int glyph_code(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch == '.') return glyph_point;
    if (ch == '-') return glyph_minus;
    return -1;
}
}  // namespace

TPoint rotate_offset(int dx, int dy, int angle) {
    const long double r = std::hypot(static_cast<long double>(dx), static_cast<long double>(dy));
    // The angle is subtracted because screen y grows downwards: (10, 0) turned by 90 becomes (0,
    // -10), straight up.
    const long double t = std::atan2(static_cast<long double>(dy), static_cast<long double>(dx)) -
                          angle * radians_per_degree;
    return {iroundl(r * std::cos(t)), iroundl(r * std::sin(t))};
}

std::vector<TPoint> stroke_arc_points(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int angle) {
    std::vector<TPoint> points;
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const double cx = (static_cast<double>(x1) + x2) / 2;
    const double cy = (static_cast<double>(y1) + y2) / 2;
    const double a = std::abs(x1 - cx);
    const double b = std::abs(y1 - cy);
    // A flat box would make the radius formula below divide by zero.
    if (a == 0 || b == 0) return points;
    const int px = iround(cx);
    const int py = iround(cy);
    double start = std::atan2(y3 - cy, x3 - cx) * degrees_per_radian;
    double end = std::atan2(y4 - cy, x4 - cx) * degrees_per_radian;
    // Brings both directions to a start at or above the end and less than a full turn from it, so
    // that stepping down from the start meets the end. With the box (0, 0) to (10, 10), start
    // point (10, 10) and end point (0, 5), the angles 45 and 180 become -315 and -540, an arc of
    // 225 degrees.
    if (start > 0) start -= 360;
    if (end > 0) end -= 360;
    if (start < end) start += 360;
    if (start > 0 || end > 0) {
        start -= 360;
        end -= 360;
    }
    const bool closed = start == end;
    double previous = start;
    // Falling angles run counter-clockwise on the screen, as y points down. In the example above
    // the points go from -315 to -535, 23 in all, since the next step, -545, has passed the end.
    for (int t = 0; t >= -360; t -= 10) {
        const double g = start + t;
        if (t != 0 && !closed) {
            // The walk stops once a step crosses the end or lands on it, so the end direction
            // itself gets no point. A closed arc skips this test, which would stop it at its first
            // step.
            const bool same_side = (g > end) == (previous > end);
            if (!same_side || g == end) break;
        }
        previous = g;
        const double rad = g / degrees_per_radian;
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        // Distance from the centre to the ellipse in direction g. With half-axes 5 and 10 it is 5
        // at 0 degrees and 10 at 90. The steps are therefore true directions from the centre, as
        // the start and end angles are.
        const double rho = 1 / std::sqrt(c * c / (a * a) + s * s / (b * b));
        const TPoint off = rotate_offset(iround(px + rho * c) - left, iround(py + rho * s) - top, angle);
        points.push_back({left + off.X, top + off.Y});
    }
    return points;
}

figure stroke_glyph_figure(int x, int y, int c, int code, int angle) {
    // Cell coordinates are whole-number fractions of c, multiplied before dividing so that small
    // cells lose less. At c = 20 the stem of the 1 stands at x = 5 and its flag ends at (2, 2).
    glyph_builder g(x, y, angle);
    switch (code) {
    case 0: g.ellipse(0, 0, c / 2, c); break;
    case 1:
        g.line(c / 4, 0, c / 4, c);
        g.line(c / 4, 0, c / 8, c / 8);
        break;
    case 2: {
        g.arc(0, 0, c / 2, c / 2, c / 2, c / 2, 0, c / 4);
        // The point of the bowl at 45 degrees below right, where the arc starts, so the diagonal
        // joins it. At c = 20 this is 5 + 3 = 8.
        const int q = c / 4 + static_cast<int>(std::trunc(0.7071 * c / 4));
        g.polyline({{q, q}, {0, 3 * c / 4}, {0, c}, {c / 2, c}});
        break;
    }
    case 3:
        g.arc(0, 0, 9 * c / 20, 9 * c / 20, 9 * c / 40, 9 * c / 20, 0, 0);
        g.arc(0, 9 * c / 20, c / 2, c, 0, c, 9 * c / 40, 9 * c / 40);
        break;
    case 4: g.polyline({{c / 2, 6 * c / 10}, {0, 6 * c / 10}, {4 * c / 10, 0}, {4 * c / 10, c}}); break;
    case 5:
        g.polyline({{7 * c / 16, 0}, {c / 8, 0}, {c / 8, 4 * c / 10}, {c / 4, 4 * c / 10}});
        g.arc(0, 4 * c / 10, c / 2, c, 0, c, c / 4, 4 * c / 10);
        break;
    case 6:
        // The box is twice as wide as the cell, but the arc covers just the quarter from the top
        // to the left side and so stays within the left half.
        g.arc(0, 0, c, c, c / 2, 0, 0, c / 2);
        g.line(0, c / 2, 0, 3 * c / 4);
        g.ellipse(0, c / 2, c / 2, c);
        break;
    case 7: g.polyline({{c / 4, c}, {c / 2, 0}, {0, 0}}); break;
    case 8:
        g.ellipse(0, 0, c / 2, c / 2);
        g.ellipse(0, 9 * c / 20, c / 2, c);
        break;
    case 9:
        // Runs from the lower left through the bottom to the middle of the right side, where the
        // short line carries it up to the loop.
        g.arc(0, 0, c / 2, c, 0, c, c / 2, c / 2);
        g.line(c / 2, c / 2, c / 2, c / 4);
        g.ellipse(0, 0, c / 2, c / 2);
        break;
    case glyph_point: {
        // Only the corners of the box are turned; the ellipse between them stays upright.
        const TPoint a = g.at(0, 7 * c / 8);
        const TPoint b = g.at(c / 8, c);
        g.f.ellipse(a.X, a.Y, b.X, b.Y);
        break;
    }
    case glyph_minus: g.line(0, c / 2, c / 2, c / 2); break;
    default: break;
    }
    return g.f;
}

std::vector<TPoint> stroke_text_origins(const std::string& text, int x, int y, int size, int angle) {
    std::vector<TPoint> origins;
    int p = 0;
    TPoint offset{0, 0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) {
            p += 4 * size / 5;
            // Turned from the whole distance p each time, so rounding does not build up along a
            // long text.
            offset = rotate_offset(p, 0, angle);
        }
        origins.push_back({x + offset.X, y + offset.Y});
        // Taken off after the point's own origin is stored, so it is the next character that moves
        // closer. At size 20 the text 1.5 starts its characters at 0, 16 and 24.
        if (text[i] == '.') p -= 4 * size / 10;
    }
    return origins;
}

void draw_stroke_number(TCanvas& canvas, const std::string& text, int x, int y, int size, int angle, bool printing) {
    const std::vector<TPoint> origins = stroke_text_origins(text, x, y, size, angle);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int code = glyph_code(text[i]);
        if (code >= 0) draw_stroke_glyph(canvas, origins[i].X, origins[i].Y, size, code, angle, printing);
    }
}

void draw_stroke_glyph(TCanvas& canvas, int x, int y, int size, int code, int angle, bool printing) {
    if (printing && graphics != nullptr) graphics->printer = Printer();
    const figure f = stroke_glyph_figure(x, y, size, code, angle);
    const int width = canvas.Pen()->Width();
    const TColor brush = canvas.Brush()->Color();
    // Width and colour were read above, before any change, and go back even if drawing throws.
    on_scope_exit restore([&] {
        canvas.Pen()->SetWidth(width);
        canvas.Brush()->SetColor(brush);
    });
    // Sizes below 20 would divide to 0, so the width is held at 1 or more.
    canvas.Pen()->SetWidth(std::max(1, size / 20));
    // The point is the one filled part: it takes the pen colour.
    if (code == glyph_point) canvas.Brush()->SetColor(canvas.Pen()->Color());
    draw_figure(canvas, f);
}

// Unlike a glyph, the arc is drawn with the pen width the caller has set, and the last argument
// has no effect.
void draw_stroke_arc(TCanvas& canvas, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int angle,
                     bool) {
    figure f;
    f.polyline(stroke_arc_points(x1, y1, x2, y2, x3, y3, x4, y4, angle));
    draw_figure(canvas, f);
}

void draw_circle(TCanvas& canvas, int x, int y, int r) { canvas.Arc(x - r, y - r, x + r, y + r, 0, 0, 0, 0); }

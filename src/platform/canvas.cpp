/*
 * Turns drawing requests into self-contained CanvasCall records and hands them to a surface. Each
 * drawing method first makes sure the surface exists, then begin_call copies the pen, brush, font
 * and pen position, the method adds its geometry, and send_to_surface draws the record, moves the
 * pen and reports the change. The pen position lives on the surface, or in the canvas while there
 * is none. Image surfaces come from a replaceable global factory, with a recording surface as the
 * fallback.
 */
#include "platform/canvas.h"

#include "platform/canvas_recording.h"
#include "platform/controls_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// ---- pixels -------------------------------------------------------------------------------

std::uint32_t argb_of(TColor color) {
    const TColor c = ColorToRGB(color);
    // TColor and the image keep red and blue in opposite places. Red 255, green 128, blue 0
    // becomes 0xFFFF8000; the alpha is always 255.
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
}

TColor color_of_argb(std::uint32_t argb) {
    // The alpha is dropped, so a transparent and an opaque pixel of the same channels give the
    // same colour.
    return RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF));
}

// The pixel count uses the clamped members, not w and h, so width and height must be declared
// ahead of argb in the class. A negative size gives an empty image.
RasterImage::RasterImage(int w, int h, TColor fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb_of(fill)) {}

TColor RasterImage::pixel(int x, int y) const {
    if (!contains(x, y)) return clNone;
    // Rows follow one another without gaps: at width 10, pixel (3, 2) is entry 23. The factors are
    // widened first so that the product is not computed in int.
    return color_of_argb(argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
}

void RasterImage::set_pixel(int x, int y, TColor color) {
    if (!contains(x, y)) return;
    argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = argb_of(color);
}

// ---- pen and brush ------------------------------------------------------------------------

void TPen::SetColor(TColor color) {
    // Setting the value already held must not notify, or listeners would react to changes that did
    // not happen.
    if (color == color_) return;
    color_ = color;
    changed();
}
void TPen::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    changed();
}
void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    changed();
}
void TPen::Assign(const TPen& other) {
    // The fields are copied directly rather than through the setters, so listeners get one
    // notification and never see a half-assigned pen. OnChange itself stays with its own pen.
    if (color_ == other.color_ && width_ == other.width_ && style_ == other.style_) return;
    color_ = other.color_;
    width_ = other.width_;
    style_ = other.style_;
    changed();
}
void TPen::changed() {
    if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    changed();
}
void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    changed();
}
void TBrush::Assign(const TBrush& other) {
    if (color_ == other.color_ && style_ == other.style_) return;
    color_ = other.color_;
    style_ = other.style_;
    changed();
}
void TBrush::changed() {
    if (OnChange) OnChange();
}

// ---- resolved calls -----------------------------------------------------------------------

namespace {

bool pen_draws(const PenState& p) { return p.style != psClear; }
bool brush_fills(const BrushState& b) { return b.style != bsClear; }
bool box_has_area(const TRect& r) { return r.Right > r.Left && r.Bottom > r.Top; }

// n / d rounded to the nearest integer, halves away from zero.
long long round_div(long long n, long long d) {
    // The sign is moved to the numerator so that the halves round alike: 5 / 2 gives 3, and -5 / 2
    // gives -((5 + 1) / 2) = -3. The divisor must not be 0; last_pixel returns early for a segment
    // without length.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// The last pixel a segment draws when its end pixel is left out: one step back from the end
// along the longer axis, the other coordinate rounded on the line.
std::optional<TPoint> last_pixel(TPoint from, TPoint to) {
    // Widened before subtracting, since the difference of two int coordinates may not fit in an
    // int.
    const long long dx = static_cast<long long>(to.X) - from.X;
    const long long dy = static_cast<long long>(to.Y) - from.Y;
    if (dx == 0 && dy == 0) return std::nullopt;
    if (std::llabs(dx) >= std::llabs(dy)) {
        // From (0, 0) to (4, 2), x steps back to 3 and y is 6 / 4 rounded, giving (3, 2). Stepping
        // along the longer axis also keeps the divisor nonzero.
        const long long x = to.X - (dx > 0 ? 1 : -1);
        return TPoint{static_cast<int>(x), static_cast<int>(from.Y + round_div((x - from.X) * dy, dx))};
    }
    const long long y = to.Y - (dy > 0 ? 1 : -1);
    return TPoint{static_cast<int>(from.X + round_div((y - from.Y) * dx, dy)), static_cast<int>(y)};
}

TRect normalised(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// Angle of the ray from the box centre through (x, y), counter-clockwise on the screen
// (y grows downwards), in [0, 360).
double ray_angle(const TRect& box, int x, int y) {
    const double cx = (box.Left + box.Right) / 2.0;
    const double cy = (box.Top + box.Bottom) / 2.0;
    // cy - y turns the downward screen axis round, so a point straight above the centre is at 90
    // degrees.
    double a = std::atan2(cy - y, x - cx) * degrees_per_radian;
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must wrap to 0 to stay within
    // the range.
    if (a >= 360.0) a -= 360.0;
    return a;
}

// Where the ray at `deg` meets the ellipse inscribed in the box, rounded.
TPoint ellipse_point(const TRect& box, double deg) {
    const double cx = (box.Left + box.Right) / 2.0;
    const double cy = (box.Top + box.Bottom) / 2.0;
    const double a = box.Width() / 2.0;
    const double b = box.Height() / 2.0;
    const double t = deg / degrees_per_radian;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double denom = std::sqrt(b * b * c * c + a * a * s * s);
    // This is the ellipse's radius along the true ray, not its parametric angle. For a 20 by 10
    // box at the origin and 45 degrees, r is about 6.32, and the point rounds to (14, 1). A box
    // without size yields its centre.
    const double r = denom > 0 ? a * b / denom : 0.0;
    return {static_cast<int>(std::lround(cx + r * c)), static_cast<int>(std::lround(cy - r * s))};
}

}  // namespace

// Tells whether the call can leave a mark, which decides if OnChange fires. It looks at the
// effective pen and the resolved geometry, so a line back to its own start counts as drawing
// nothing.
bool CanvasCall::draws() const {
    switch (op) {
        case CanvasOp::MoveTo: return false;
        case CanvasOp::LineTo: return last.has_value() && pen_draws(effective_pen);
        case CanvasOp::Rectangle:
        case CanvasOp::Ellipse:
        case CanvasOp::Pie: return box_has_area(box) && (pen_draws(effective_pen) || brush_fills(brush));
        case CanvasOp::FillRect: return box_has_area(box) && brush_fills(brush);
        case CanvasOp::Arc: return box_has_area(box) && pen_draws(effective_pen);
        case CanvasOp::Polygon: return points.size() >= 2 && (pen_draws(effective_pen) || brush_fills(brush));
        case CanvasOp::Polyline: return points.size() >= 2 && pen_draws(effective_pen);
        case CanvasOp::TextOut: return box_has_area(box);
        case CanvasOp::CopyRect: return box_has_area(box) && pixels != nullptr && !pixels->empty();
    }
    return false;
}

// ---- surfaces -----------------------------------------------------------------------------

namespace {
SurfaceFactory* g_factory = nullptr;
}

SurfaceFactory* set_surface_factory(SurfaceFactory* factory) {
    // The swap leaves the previous factory in the parameter, so the caller gets it back and can
    // restore it later. The pointer is only borrowed; nothing here deletes it.
    std::swap(g_factory, factory);
    return factory;
}
SurfaceFactory* surface_factory() { return g_factory; }

std::shared_ptr<ImageSurface> make_image_surface(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (g_factory != nullptr) return g_factory->make_image(width, height);
    return std::make_shared<RecordingSurface>(width, height);
}

// ---- canvas -------------------------------------------------------------------------------

TCanvas::TCanvas() : pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()), font_(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

TCanvasHandle TCanvas::Handle() { return surface(); }

void TCanvas::SetHandle(TCanvasHandle handle) { handle_ = std::move(handle); }

TCanvasHandle TCanvas::surface() {
    // The surface is created on first use. If CreateHandle gives none, the next call asks again.
    if (!handle_) handle_ = CreateHandle();
    return handle_;
}

TPoint TCanvas::PenPos() {
    const TCanvasHandle s = surface();
    return s ? s->pen_pos : loose_pen_;
}

CanvasCall TCanvas::begin_call(CanvasOp op) const {
    CanvasCall c;
    c.op = op;
    c.pen = {pen_->Color(), pen_->Width(), pen_->Style()};
    c.brush = {brush_->Color(), brush_->Style()};
    c.font = {font_->Name(), font_->Height(), font_->Size(), font_->Color(), font_->Style(), font_->PixelsPerInch()};
    c.effective_pen = c.pen;
    // Widths of 0 and below draw as one pixel, while c.pen keeps the width that was set.
    c.effective_pen.width = std::max(c.pen.width, 1);
    // Dash patterns survive only at width 1: a dashed pen of width 3 becomes solid. A clear pen
    // stays clear at any width, and psInsideFrame is solid at any width.
    if (c.pen.style == psInsideFrame || (c.effective_pen.width > 1 && c.pen.style != psClear)) {
        c.effective_pen.style = psSolid;
    }
    // This reads handle_ without creating it, so callers must call surface() first. Otherwise the
    // start would come from loose_pen_ although the call is then drawn on a new surface with its
    // own position.
    c.pen_before = handle_ ? handle_->pen_pos : loose_pen_;
    c.pen_after = c.pen_before;
    return c;
}

void TCanvas::send_to_surface(CanvasCall& call) {
    const TCanvasHandle s = surface();
    if (!s) {
        // Without a surface nothing is drawn or reported, but the pen still moves, so a later
        // PenPos is right.
        loose_pen_ = call.pen_after;
        return;
    }
    s->draw(call);
    // The position moves only after draw, so during the drawing the surface still holds the old
    // one. A MoveTo gets this far too, yet never fires OnChange.
    s->pen_pos = call.pen_after;
    if (OnChange && call.draws()) OnChange();
}

void TCanvas::MoveTo(int x, int y) {
    surface();
    CanvasCall c = begin_call(CanvasOp::MoveTo);
    c.args = {x, y};
    c.pen_after = {x, y};
    send_to_surface(c);
}

void TCanvas::LineTo(int x, int y) {
    surface();
    CanvasCall c = begin_call(CanvasOp::LineTo);
    c.args = {x, y};
    c.from = c.pen_before;
    c.to = {x, y};
    c.last = last_pixel(c.from, c.to);
    c.pen_after = c.to;
    send_to_surface(c);
}

void TCanvas::box_call(CanvasOp op, int x1, int y1, int x2, int y2, const int* radial) {
    surface();
    CanvasCall c = begin_call(op);
    c.args = {x1, y1, x2, y2};
    c.box = normalised(x1, y1, x2, y2);
    if (radial != nullptr) {
        c.args.insert(c.args.end(), radial, radial + 4);
        // The radial points give directions only; they need not lie on the ellipse.
        c.start_deg = ray_angle(c.box, radial[0], radial[1]);
        const double end = ray_angle(c.box, radial[2], radial[3]);
        double sweep = end - c.start_deg;
        // The sweep runs counter-clockwise from start to end: 350 to 10 degrees is -340 + 360 =
        // 20. Equal angles mean a whole turn, not an empty one.
        if (sweep <= 0) sweep += 360.0;
        if (radial[0] == radial[2] && radial[1] == radial[3]) sweep = 360.0;
        c.sweep_deg = sweep;
        c.start_point = ellipse_point(c.box, c.start_deg);
        c.end_point = ellipse_point(c.box, c.start_deg + c.sweep_deg);
    }
    send_to_surface(c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) { box_call(CanvasOp::Rectangle, x1, y1, x2, y2, nullptr); }

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) { box_call(CanvasOp::Ellipse, x1, y1, x2, y2, nullptr); }

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const int radial[4] = {x3, y3, x4, y4};
    box_call(CanvasOp::Arc, x1, y1, x2, y2, radial);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const int radial[4] = {x3, y3, x4, y4};
    box_call(CanvasOp::Pie, x1, y1, x2, y2, radial);
}

void TCanvas::FillRect(const TRect& r) {
    surface();
    CanvasCall c = begin_call(CanvasOp::FillRect);
    c.args = {r.Left, r.Top, r.Right, r.Bottom};
    c.box = r;  // an inverted rectangle has no area and fills nothing
    send_to_surface(c);
}

void TCanvas::points_call(CanvasOp op, const TPoint* points, int last_index) {
    surface();
    CanvasCall c = begin_call(op);
    // last_index is the index of the last point, not a count: three points come with 2. A null
    // pointer or negative index leaves the list empty, and the call then draws nothing.
    if (points != nullptr && last_index >= 0) c.points.assign(points, points + last_index + 1);
    if (op == CanvasOp::Polyline && c.points.size() >= 2) {
        // Only the final segment leaves out its end pixel, so only that one is resolved. The pen
        // position is not moved by either shape.
        c.from = c.points[c.points.size() - 2];
        c.to = c.points.back();
        c.last = last_pixel(c.from, c.to);
    }
    send_to_surface(c);
}

void TCanvas::Polygon(const TPoint* points, int last_index) { points_call(CanvasOp::Polygon, points, last_index); }

void TCanvas::Polyline(const TPoint* points, int last_index) { points_call(CanvasOp::Polyline, points, last_index); }

TSize TCanvas::TextExtent(const std::string& text) {
    const TCanvasHandle s = surface();
    return s ? s->text_extent(*font_, text) : measure_text(*font_, text);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    // Measuring comes first because it also creates the surface that begin_call relies on.
    const TSize extent = TextExtent(text);
    CanvasCall c = begin_call(CanvasOp::TextOut);
    c.args = {x, y};
    c.text = text;
    c.box = {x, y, x + extent.cx, y + extent.cy};
    // The pen ends at the right edge on the starting height: a 30 by 12 text at (10, 20) fills the
    // box to (40, 32) and leaves the pen at (40, 20).
    c.pen_after = {x + extent.cx, y};
    send_to_surface(c);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& source_rect) {
    surface();
    CanvasCall c = begin_call(CanvasOp::CopyRect);
    c.args = {dest.Left, dest.Top, dest.Right, dest.Bottom};
    c.box = dest;
    c.source = source_rect;
    const TCanvasHandle from = source != nullptr ? source->surface() : nullptr;
    // The pixels are copied now, so later drawing on the source does not change this call, and a
    // canvas can copy from itself. Without a source or an area, pixels stays null and draws() is
    // false.
    if (from && box_has_area(source_rect)) c.pixels = std::make_shared<const RasterImage>(from->read(source_rect));
    send_to_surface(c);
}

TColor TCanvas::Pixels(int x, int y) {
    const TCanvasHandle s = surface();
    if (!s) return clNone;
    const TSize size = s->size();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return clNone;
    // Only a one-pixel area is read, so the wanted pixel is at (0, 0) of the result.
    return s->read({x, y, x + 1, y + 1}).pixel(0, 0);
}

// ---- retained canvas ----------------------------------------------------------------------

TRetainedCanvas::TRetainedCanvas(std::function<TSize()> size_of) : size_of_(std::move(size_of)) {}

std::shared_ptr<ImageSurface> TRetainedCanvas::Backing() {
    const TSize want = size_of_ ? size_of_() : TSize{};
    if (!backing_) {
        backing_ = make_image_surface(want.cx, want.cy);
    } else if (backing_->size() != want) {
        // The size is asked for on every call, and the surface is resized in place so that handles
        // already given out still refer to the current one.
        backing_->resize(want.cx, want.cy);
    }
    return backing_;
}

/*
 * Builds pictures as ordered lists of items, transforms such lists and replays them on a canvas. A
 * sketch collects strokes, fills and texts in its art_picture, which done() hands over. The shape
 * helpers end in strokes() or fill(), so curves are stored as straight runs between rounded pixel
 * points. shifted, fitted, scaled and place work on copies and leave their input alone. List order
 * is paint order: draw_art goes through the items from first to last, so later ones cover earlier
 * ones. panel_sketch finds a picture by name among the families.
 */
#include "paint/panel_art/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/images.h"

namespace calvera::panel_art {

TColor ink_colour(ink i) {
    switch (i) {
        case ink::line: return RGB(0, 0, 0);
        case ink::grey: return RGB(128, 128, 128);
        case ink::dark: return RGB(48, 48, 48);
        case ink::light: return RGB(200, 200, 200);
        case ink::white: return RGB(255, 255, 255);
    }
    // Reached only by a value outside the enumeration, which is drawn in black.
    return RGB(0, 0, 0);
}

sketch::sketch(int width, int height) {
    picture_.width = width;
    picture_.height = height;
}

// Callable only on an expiring sketch, as in std::move(s).done(), because the picture is moved out
// and the sketch has no usable content afterwards.
art_picture sketch::done() && { return std::move(picture_); }

sketch& sketch::pen(ink i, int width) {
    pen_ = i;
    pen_width_ = width;
    return *this;
}

// Returns the path that new strokes go into. The last item is reused only if it is a strokes item
// with the current pen and width; a fill or text in between forces a new item, which keeps the
// paint order. The reference points into picture_.items, so use it at once: the next item added
// may move the storage.
figure& sketch::strokes() {
    if (picture_.items.empty() || picture_.items.back().k != art_item::kind::strokes ||
        picture_.items.back().pen != pen_ || picture_.items.back().pen_width != pen_width_) {
        art_item item;
        item.k = art_item::kind::strokes;
        item.pen = pen_;
        item.pen_width = pen_width_;
        picture_.items.push_back(std::move(item));
    }
    return picture_.items.back().path;
}

void sketch::line(int x1, int y1, int x2, int y2) { strokes().line(x1, y1, x2, y2); }

void sketch::polyline(const std::vector<TPoint>& points) {
    if (points.size() >= 2) strokes().polyline(points);
}

void sketch::thick_polyline(const std::vector<TPoint>& points) {
    polyline(points);
    std::vector<TPoint> lower = points;
    for (TPoint& p : lower) p.Y += 1;
    polyline(lower);
}

void sketch::add(const figure& f, int dx, int dy) { strokes().append(shifted(f, dx, dy)); }

void sketch::ellipse(int x1, int y1, int x2, int y2) { strokes().ellipse(x1, y1, x2, y2); }

namespace {
TPoint on_circle(int cx, int cy, int r, double deg) {
    const double a = deg * std::numbers::pi / 180.0;
    // Rows grow downwards, so the sine is subtracted to make angles run counter-clockwise: centre
    // (10, 10), radius 5 and 90 degrees give (10, 5).
    return {cx + static_cast<int>(std::lround(r * std::cos(a))), cy - static_cast<int>(std::lround(r * std::sin(a)))};
}
}  // namespace

void sketch::arc(int cx, int cy, int r, double from_deg, double to_deg) {
    std::vector<TPoint> pts;
    // One segment per 10 degrees but at least 4: a quarter circle gets 9 segments and 10 points, a
    // 20 degree arc still gets 4. The loop includes both ends, so the arc meets its end angles
    // exactly.
    const int steps = std::max(4, static_cast<int>(std::abs(to_deg - from_deg) / 10));
    for (int i = 0; i <= steps; ++i) pts.push_back(on_circle(cx, cy, r, from_deg + (to_deg - from_deg) * i / steps));
    polyline(pts);
}

void sketch::fill(const std::vector<TPoint>& outline, ink brush, ink edge) {
    // Fewer than three points enclose no area; the call then adds no item.
    if (outline.size() < 3) return;
    art_item item;
    item.k = art_item::kind::fill;
    item.pen = edge;
    item.brush = brush;
    item.outline = outline;
    picture_.items.push_back(std::move(item));
}

void sketch::fill_rect(int x, int y, int w, int h, ink brush) { fill_rect(x, y, w, h, brush, brush); }

void sketch::fill_rect(int x, int y, int w, int h, ink brush, ink edge) {
    // The polygon's edge covers its last row and column: w × h pixels in all.
    fill({{x, y}, {x + w - 1, y}, {x + w - 1, y + h - 1}, {x, y + h - 1}}, brush, edge);
}

void sketch::dot(int x, int y, int r, ink brush) {
    std::vector<TPoint> pts;
    // Twelve corners 30 degrees apart stand in for the circle; the polygon closes itself, so the
    // first point is not repeated.
    for (int i = 0; i < 12; ++i) pts.push_back(on_circle(x, y, r, i * 30.0));
    fill(pts, brush, brush);
}

void sketch::fan(int cx, int cy, int r, double from_deg, double to_deg, ink brush) {
    // The centre comes first, so the closed polygon gets its two straight sides from it. From 60
    // to 120 degrees there are 60 / 8 = 7 steps, hence 8 rim points and 9 in all.
    std::vector<TPoint> pts{{cx, cy}};
    const int steps = std::max(3, static_cast<int>(std::abs(to_deg - from_deg) / 8));
    for (int i = 0; i <= steps; ++i) pts.push_back(on_circle(cx, cy, r, from_deg + (to_deg - from_deg) * i / steps));
    fill(pts, brush, brush);
}

void sketch::text(int x, int y, const std::string& s, int height, bool bold, ink colour) {
    art_item item;
    item.k = art_item::kind::text;
    item.pen = colour;
    item.text = s;
    item.at = {x, y};
    item.font_height = height;
    item.bold = bold;
    picture_.items.push_back(std::move(item));
}

void sketch::place(const art_picture& other, int dx, int dy) {
    // Each item is copied, then moved whatever its kind, since the fields a kind does not use are
    // not drawn. The size of this picture does not grow to take in the other one.
    for (art_item item : other.items) {
        item.path = shifted(item.path, dx, dy);
        for (TPoint& p : item.outline) p = {p.X + dx, p.Y + dy};
        item.at = {item.at.X + dx, item.at.Y + dy};
        picture_.items.push_back(std::move(item));
    }
}

void sketch::centred_text(int x, int y, const std::string& s, int height, bool bold) {
    text(x, y, s, height, bold);
    // text() has just appended its item, so back() is that text and not an earlier item.
    picture_.items.back().centred = true;
}

// Even entries of an operation are x and odd ones y. All of them move, including an arc's ray
// points, so its directions from the centre stay the same.
figure shifted(const figure& f, int dx, int dy) {
    figure out = f;
    for (figure_op& op : out.ops)
        for (std::size_t i = 0; i < op.a.size(); ++i) op.a[i] += (i % 2 == 0) ? dx : dy;
    return out;
}

namespace {
// How many of an operation's eight numbers are coordinates of the shape itself (an arc's ray
// points only give directions).
int shape_coordinates(CanvasOp op) {
    switch (op) {
        case CanvasOp::MoveTo:
        case CanvasOp::LineTo: return 2;
        // Two corner points, the box of the shape; a move or a line has a single point.
        default: return 4;
    }
}
}  // namespace

TRect art_bounds(const art_picture& picture) {
    bool any = false;
    TRect r{0, 0, 0, 0};
    const auto take = [&](int x, int y) {
        // The first point replaces the zero box; merging with it would pull the origin into every
        // result. Right and Bottom lie one past the last pixel, so a single point gives a 1 × 1
        // box.
        if (!any) {
            r = {x, y, x + 1, y + 1};
            any = true;
            return;
        }
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
    };
    for (const art_item& item : picture.items) {
        // Only coordinates count here; a wide pen adds nothing to the box.
        for (const figure_op& op : item.path.ops)
            for (int i = 0; i + 1 < shape_coordinates(op.op); i += 2) take(op.a[i], op.a[i + 1]);
        for (const TPoint& p : item.outline) take(p.X, p.Y);
    }
    return r;
}

art_picture fitted(const art_picture& picture, int width, int height, int margin, double max_scale) {
    const TRect b = art_bounds(picture);
    // A picture with texts only, or with no items, has an empty box and comes back unchanged,
    // which also keeps the divisions below away from zero.
    if (b.Right <= b.Left || b.Bottom <= b.Top) return picture;
    const double room_w = width - 2 * margin, room_h = height - 2 * margin;
    // The tighter direction decides. A 100 × 50 box in 164 × 96 with margin 2 has room for 160 ×
    // 92, so k = min(1.6, 1.84) = 1.6 and the result is 164 × 84. max_scale must be at least 1, as
    // std::clamp needs ordered limits.
    const double k = std::clamp(std::min(room_w / b.Width(), room_h / b.Height()), 1.0, max_scale);
    const auto map = [&](int v, int from) { return margin + static_cast<int>(std::lround((v - from) * k)); };
    art_picture out;
    out.width = std::min(width, static_cast<int>(std::ceil(b.Width() * k)) + 2 * margin);
    out.height = std::min(height, static_cast<int>(std::ceil(b.Height() * k)) + 2 * margin);
    for (art_item item : picture.items) {
        for (figure_op& op : item.path.ops)
            for (std::size_t i = 0; i < op.a.size(); ++i) op.a[i] = map(op.a[i], i % 2 == 0 ? b.Left : b.Top);
        for (TPoint& p : item.outline) p = {map(p.X, b.Left), map(p.Y, b.Top)};
        // A text's anchor is mapped like the other points, but its font height stays as it was.
        item.at = {map(item.at.X, b.Left), map(item.at.Y, b.Top)};
        out.items.push_back(std::move(item));
    }
    return out;
}

art_picture scaled(const art_picture& picture, double ratio) {
    // Written as a negation so that a NaN ratio also returns the picture unchanged, as ratios up
    // to 1 do.
    if (!(ratio > 1.0)) return picture;
    const auto k = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    art_picture out;
    out.width = static_cast<int>(std::ceil(picture.width * ratio));
    out.height = static_cast<int>(std::ceil(picture.height * ratio));
    for (art_item item : picture.items) {
        for (figure_op& op : item.path.ops)
            for (int& v : op.a) v = k(v);
        for (TPoint& p : item.outline) p = {k(p.X), k(p.Y)};
        item.at = {k(item.at.X), k(item.at.Y)};
        // At ratio 1.5 a one-pixel pen becomes 2 wide and a two-pixel pen 3.
        item.pen_width = std::max(1, k(item.pen_width));
        item.font_height = k(item.font_height);
        out.items.push_back(std::move(item));
    }
    return out;
}

std::vector<TPoint> thin_polyline(const std::vector<TPoint>& points) {
    if (points.size() <= 2) return points;
    std::vector<TPoint> out{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Measuring from the last kept point stops small bends from adding up unnoticed. For
        // (0,5), (1,5), (2,5), (3,4) the second point gives 0 and goes, the third gives -2 and
        // stays. A point where the line doubles back also gives 0, so the points should advance
        // steadily, as columns do.
        const TPoint a = out.back(), b = points[i], c = points[i + 1];
        // Keep b unless it lies on the straight run from the last kept point to c.
        const long cross = static_cast<long>(b.X - a.X) * (c.Y - a.Y) - static_cast<long>(b.Y - a.Y) * (c.X - a.X);
        if (cross != 0) out.push_back(b);
    }
    out.push_back(points.back());
    return out;
}

void draw_art(TCanvas& canvas, const art_picture& picture, int x, int y) {
    TPen* pen = canvas.Pen();
    TBrush* brush = canvas.Brush();
    TFont* font = canvas.Font();
    // The canvas belongs to the caller, so everything the loop changes is read first and written
    // back after it.
    const TColor pen_colour = pen->Color(), brush_colour = brush->Color(), font_colour = font->Color();
    const int pen_width = pen->Width(), font_height = font->Height();
    const TPenStyle pen_style = pen->Style();
    const TBrushStyle brush_style = brush->Style();
    const std::string font_name = font->Name();
    const TFontStyles font_style = font->Style();

    pen->SetStyle(psSolid);
    for (const art_item& item : picture.items) {
        switch (item.k) {
            case art_item::kind::strokes:
                pen->SetColor(ink_colour(item.pen));
                pen->SetWidth(item.pen_width);
                // Without a clear brush, closed shapes in the path would be filled with the brush
                // left by an earlier item.
                brush->SetStyle(bsClear);
                draw_figure(canvas, shifted(item.path, x, y));
                break;
            case art_item::kind::fill: {
                pen->SetColor(ink_colour(item.pen));
                pen->SetWidth(1);
                brush->SetStyle(bsSolid);
                brush->SetColor(ink_colour(item.brush));
                std::vector<TPoint> pts = item.outline;
                for (TPoint& p : pts) p = {p.X + x, p.Y + y};
                // The second argument is the index of the last point, not the count: four corners
                // pass 3.
                canvas.Polygon(pts.data(), static_cast<int>(pts.size()) - 1);
                break;
            }
            case art_item::kind::text:
                brush->SetStyle(bsClear);
                font->SetName("Tahoma");
                // A negative height asks for the character height itself, without the internal
                // leading.
                font->SetHeight(-item.font_height);
                font->SetStyle(item.bold ? TFontStyles{fsBold} : TFontStyles{});
                font->SetColor(ink_colour(item.pen));
                // TextWidth measures with the current font, so the name, height and style must be
                // set before this line.
                canvas.TextOut(item.at.X + x - (item.centred ? canvas.TextWidth(item.text) / 2 : 0), item.at.Y + y,
                               item.text);
                break;
        }
    }

    pen->SetColor(pen_colour);
    pen->SetWidth(pen_width);
    pen->SetStyle(pen_style);
    brush->SetColor(brush_colour);
    brush->SetStyle(brush_style);
    font->SetName(font_name);
    font->SetHeight(font_height);
    font->SetStyle(font_style);
    font->SetColor(font_colour);
}

void render_art(TBitmap& bitmap, const art_picture& picture, TColor background) {
    // The size comes first, so that the background covers the whole new area before any item is
    // drawn.
    bitmap.SetSize(picture.width, picture.height);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(background);
    canvas.FillRect({0, 0, picture.width, picture.height});
    draw_art(canvas, picture, 0, 0);
}

// ---- the catalogue ----------------------------------------------------------------------------

std::optional<art_picture> panel_sketch(const std::string& name) {
    // The first family that knows the name wins; the others answer nullopt and the search goes on.
    for (auto family : {&lumped_sketch, &distributed_sketch, &active_sketch, &method_sketch, &help_picture})
        if (std::optional<art_picture> p = family(name)) return p;
    return std::nullopt;
}

}  // namespace calvera::panel_art

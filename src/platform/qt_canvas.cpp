// Qt image surfaces and the painter code shared by images and printer pages.
#include "platform/qt_canvas.h"

#include "platform/canvas.h"
#include "platform/controls_text_metrics.h"
#include "platform/images.h"
#include "platform/qt_canvas_internal.h"
#include "platform/qt_mirror.h"
#include "platform/qt_mirror_views.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_map>

// ---- pixel blocks ---------------------------------------------------------------------------

QImage to_qimage(const RasterImage& raster) {
    if (raster.empty()) return {};
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int y = 0; y < raster.height; ++y) {
        std::memcpy(image.scanLine(y), raster.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width),
                    static_cast<std::size_t>(raster.width) * sizeof(std::uint32_t));
    }
    return image;
}

RasterImage to_raster(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    RasterImage out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::uint32_t* dst = out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        for (int x = 0; x < rgb.width(); ++x) dst[x] = 0xFF000000u | line[x];
    }
    return out;
}

// ---- fonts and tools ------------------------------------------------------------------------

QFont qt_font(const FontState& state) {
    TFont font;
    font.SetName(state.name);
    font.SetHeight(state.height);
    font.SetStyle(state.style);
    return to_qfont(font);
}

namespace {

// Dash patterns of one-pixel styled pens, in pixels (on, off, …).
QList<qreal> dash_pattern(TPenStyle style) {
    switch (style) {
        case psDash: return {18, 6};
        case psDot: return {3, 3};
        case psDashDot: return {9, 6, 3, 6};
        case psDashDotDot: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

// Solid lines are drawn from their first to their last pixel, both included (square caps):
// Qt's own half-open rule for flat ends depends on the direction of the line.
// Styled one-pixel lines keep flat ends so that their dash pattern starts at the start.
QPen qt_pen(const PenState& pen) {
    if (pen.style == psClear) return QPen(Qt::NoPen);
    QPen p(to_qcolor(pen.color));
    if (pen.width <= 1) {
        p.setWidth(0);  // cosmetic: one device pixel
        p.setJoinStyle(Qt::MiterJoin);
        if (pen.style == psSolid) {
            p.setCapStyle(Qt::SquareCap);
        } else {
            p.setCapStyle(Qt::FlatCap);
            p.setDashPattern(dash_pattern(pen.style));
        }
    } else {
        p.setWidth(pen.width);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

bool styled(const PenState& pen) { return pen.style != psSolid && pen.style != psClear && pen.width <= 1; }

// Qt's cosmetic lines put integer coordinates on pixels.
QPointF on_pixel(TPoint p) { return {static_cast<qreal>(p.X), static_cast<qreal>(p.Y)}; }

QBrush qt_brush(const BrushState& brush) {
    if (brush.style == bsClear) return QBrush(Qt::NoBrush);
    return QBrush(to_qcolor(brush.color));
}

QPolygonF qt_points(const std::vector<TPoint>& points) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points) poly << on_pixel(p);
    return poly;
}

// The form library's box covers Left..Right-1: an outline through the centres of the
// pixels of its first and last columns and rows.
QRectF shape_rect(const TRect& box) { return QRectF(box.Left + 0.5, box.Top + 0.5, box.Width() - 1, box.Height() - 1); }

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// Qt measures arc angles as the ellipse's parameter; the form library measures the angle of
// the ray from the centre. Converts a ray angle to Qt's angle on the ellipse of `r`.
double parameter_angle(const QRectF& r, double ray_deg) {
    const double a = r.width() / 2.0;
    const double b = r.height() / 2.0;
    const double t = ray_deg / degrees_per_radian;
    double p = std::atan2(a * std::sin(t), b * std::cos(t)) * degrees_per_radian;
    if (p < 0) p += 360.0;
    return p;
}

void arc_angles(const QRectF& r, const CanvasCall& call, int& start16, int& span16) {
    const double start = parameter_angle(r, call.start_deg);
    if (call.sweep_deg >= 360.0) {
        start16 = static_cast<int>(std::lround(start * 16));
        span16 = 360 * 16;
        return;
    }
    double span = parameter_angle(r, call.start_deg + call.sweep_deg) - start;
    if (span <= 0) span += 360.0;
    start16 = static_cast<int>(std::lround(start * 16));
    span16 = static_cast<int>(std::lround(span * 16));
}

}  // namespace

void qt_draw_call(QPainter& p, const CanvasCall& c) {
    if (!c.draws()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (c.op) {
        case CanvasOp::MoveTo: break;
        case CanvasOp::LineTo:
            p.setPen(qt_pen(c.effective_pen));
            if (styled(c.effective_pen)) {
                p.drawLine(QPoint(c.from.X, c.from.Y), QPoint(c.to.X, c.to.Y));
            } else {
                p.drawLine(on_pixel(c.from), on_pixel(*c.last));
            }
            break;
        case CanvasOp::Polyline: {
            p.setPen(qt_pen(c.effective_pen));
            QPolygonF poly = qt_points(c.points);
            if (!styled(c.effective_pen) && c.last) poly.back() = on_pixel(*c.last);
            p.drawPolyline(poly);
            break;
        }
        case CanvasOp::Polygon:
            p.setPen(qt_pen(c.effective_pen));
            p.setBrush(qt_brush(c.brush));
            p.drawPolygon(qt_points(c.points), Qt::OddEvenFill);
            break;
        case CanvasOp::Rectangle:
            p.setPen(qt_pen(c.effective_pen));
            p.setBrush(qt_brush(c.brush));
            p.drawRect(QRect(c.box.Left, c.box.Top, c.box.Width() - 1, c.box.Height() - 1));
            break;
        case CanvasOp::FillRect:
            p.fillRect(QRect(c.box.Left, c.box.Top, c.box.Width(), c.box.Height()), qt_brush(c.brush));
            break;
        case CanvasOp::Ellipse:
            p.setPen(qt_pen(c.effective_pen));
            p.setBrush(qt_brush(c.brush));
            p.drawEllipse(shape_rect(c.box));
            break;
        case CanvasOp::Arc:
        case CanvasOp::Pie: {
            const QRectF r = shape_rect(c.box);
            int start16 = 0;
            int span16 = 0;
            arc_angles(r, c, start16, span16);
            p.setPen(qt_pen(c.effective_pen));
            if (c.op == CanvasOp::Arc) {
                p.drawArc(r, start16, span16);
            } else {
                p.setBrush(qt_brush(c.brush));
                p.drawPie(r, start16, span16);
            }
            break;
        }
        case CanvasOp::TextOut: {
            const QFont font = qt_font(c.font);
            p.setFont(font);
            if (c.brush.style != bsClear) {
                p.fillRect(QRect(c.box.Left, c.box.Top, c.box.Width(), c.box.Height()), to_qcolor(c.brush.color));
            }
            p.setPen(QPen(to_qcolor(c.font.color)));
            const QFontMetrics fm(font, p.device());
            p.drawText(QPoint(c.box.Left, c.box.Top + fm.ascent()), qstr(c.text));
            break;
        }
        case CanvasOp::CopyRect: {
            const QImage source = to_qimage(*c.pixels);
            p.drawImage(QRect(c.box.Left, c.box.Top, c.box.Width(), c.box.Height()), source, source.rect());
            break;
        }
    }
}

// A window's layout and every paint measure the same captions and labels in the same fonts over
// and over (each refresh reflows its rows, each paint places its texts); shaping a text is the
// costly part, so every font and text is measured once per device resolution. What Qt answers
// depends on the face, pixel size and style, and on the resolution of the device (of the screen
// where there is none) the metrics are taken for.
TSize qt_text_extent(const TFont& font, const std::string& text, QPaintDevice* device) {
    const QScreen* screen = device == nullptr ? QGuiApplication::primaryScreen() : nullptr;
    const int style = (font.Style() & fsBold ? 1 : 0) | (font.Style() & fsItalic ? 2 : 0) |
                      (font.Style() & fsUnderline ? 4 : 0) | (font.Style() & fsStrikeOut ? 8 : 0);
    // The key: the face name, then fields of fixed length (the bytes of the pixel size, the
    // style, what the metrics are taken for and its three figures), then the text. Most calls
    // are answered from the store, so the key is built without formatting numbers.
    std::string key;
    key.reserve(font.Name().size() + 1 + 3 * sizeof(int) + 3 * sizeof(double) + text.size());
    key += font.Name();
    key += '\0';
    const auto append = [&key](const auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    append(font_pixel_size(font));
    append(style);
    append(device != nullptr ? 2 : screen != nullptr ? 1 : 0);
    if (device != nullptr) {
        append(static_cast<double>(device->logicalDpiX()));
        append(static_cast<double>(device->logicalDpiY()));
        append(device->devicePixelRatioF());
    } else {
        append(screen != nullptr ? screen->logicalDotsPerInch() : 0.0);
        append(0.0);
        append(screen != nullptr ? screen->devicePixelRatio() : 0.0);
    }
    key += text;
    static std::mutex lock;
    static std::unordered_map<std::string, TSize> measured;
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (const auto found = measured.find(key); found != measured.end()) return found->second;
    }
    const QFont f = to_qfont(font);
    const QFontMetrics fm = device != nullptr ? QFontMetrics(f, device) : QFontMetrics(f);
    const TSize size{fm.horizontalAdvance(qstr(text)), fm.height()};
    const std::lock_guard<std::mutex> hold(lock);
    if (measured.size() >= 200000) measured.clear();  // texts of numbers need not pile up
    measured.emplace(std::move(key), size);
    return size;
}

// ---- image surfaces -------------------------------------------------------------------------

namespace {

class QtImageSurface final : public ImageSurface {
public:
    QtImageSurface(int width, int height) { reset(width, height); }

    void draw(const CanvasCall& call) override {
        if (!call.draws() || image_.isNull()) return;
        qt_draw_call(painter(), call);
    }
    TSize text_extent(const TFont& font, const std::string& text) override {
        return qt_text_extent(font, text, image_.isNull() ? nullptr : &image_);
    }
    TSize size() const override { return {image_.width(), image_.height()}; }
    RasterImage read(const TRect& r) override {
        end_painting();
        RasterImage out(r.Width(), r.Height());
        const int x0 = std::max(r.Left, 0);
        const int y0 = std::max(r.Top, 0);
        const int x1 = std::min(r.Right, image_.width());
        const int y1 = std::min(r.Bottom, image_.height());
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
            for (int x = x0; x < x1; ++x) {
                out.argb[static_cast<std::size_t>(y - r.Top) * static_cast<std::size_t>(out.width) +
                         static_cast<std::size_t>(x - r.Left)] = 0xFF000000u | line[x];
            }
        }
        return out;
    }
    void resize(int width, int height) override {
        end_painting();
        const QImage old = image_;
        reset(width, height);
        if (!old.isNull() && !image_.isNull()) {
            QPainter p(&image_);
            p.drawImage(0, 0, old);
        }
    }
    void clear(TColor color) override {
        if (image_.isNull()) return;
        end_painting();
        image_.fill(to_qcolor(color));
    }
    void assign(const RasterImage& raster) override {
        end_painting();
        image_ = to_qimage(raster);
    }
    // Qt shares the pixels and copies them when either image is painted on. Both images are
    // opaque RGB32, so the shared pixels are those a read and assign would have copied.
    void assign(ImageSurface& other) override {
        auto* same_kind = dynamic_cast<QtImageSurface*>(&other);
        if (same_kind == nullptr) {
            ImageSurface::assign(other);
            return;
        }
        if (same_kind == this) return;
        end_painting();
        image_ = same_kind->image();
    }

    const QImage& image() {
        end_painting();
        return image_;
    }

private:
    void reset(int width, int height) {
        image_ = width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
        if (!image_.isNull()) image_.fill(Qt::white);
    }
    // One painter stays open while calls follow each other; it ends before the pixels are
    // read, resized or replaced.
    QPainter& painter() {
        if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
        return *painter_;
    }
    void end_painting() { painter_.reset(); }

    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

class QtSurfaceFactory final : public SurfaceFactory {
public:
    std::shared_ptr<ImageSurface> make_image(int width, int height) override {
        return std::make_shared<QtImageSurface>(width, height);
    }
};

QtSurfaceFactory& factory() {
    static QtSurfaceFactory f;
    return f;
}

}  // namespace

namespace {

// PNG (and the other formats Qt reads) and SVG, flattened on white.
RasterImage qt_decode_picture(const std::vector<unsigned char>& data) {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QImage decoded;
    if (!decoded.loadFromData(bytes)) {
        QSvgRenderer svg(bytes);
        if (!svg.isValid() || svg.defaultSize().isEmpty()) return {};
        decoded = QImage(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        decoded.fill(Qt::transparent);
        QPainter p(&decoded);
        svg.render(&p);
    }
    QImage flat(decoded.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, decoded);
    p.end();
    return to_raster(flat);
}

}  // namespace

void install_qt_canvas() {
    install_font_substitutions();
    set_surface_factory(&factory());
    set_picture_decoder(qt_decode_picture);
    install_qt_printing();
}

void uninstall_qt_canvas() {
    if (surface_factory() == &factory()) set_surface_factory(nullptr);
    set_picture_decoder(nullptr);
}

const QImage* qt_surface_image(CanvasSurface* surface) {
    auto* s = dynamic_cast<QtImageSurface*>(surface);
    return s ? &s->image() : nullptr;
}

// ---- image controls -------------------------------------------------------------------------

QImage transparent_picture(const RasterImage& raster) {
    QImage picture = to_qimage(raster).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) return picture;
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] | 0xFF000000u) == (key | 0xFF000000u)) line[x] = 0;
        }
    }
    return picture;
}

void qt_paint_image_control(QPainter& painter, TImage& image) {
    TBitmap* bitmap = image.Picture()->Graphic();
    if (bitmap == nullptr || bitmap->Empty()) return;
    const QImage picture = image.Transparent() ? transparent_picture(bitmap->ToRaster()) : to_qimage(bitmap->ToRaster());
    // A high-density bitmap covers its pixel size divided by its ratio.
    const double ratio = bitmap->PixelRatio();
    QRect target(0, 0, static_cast<int>(std::lround(picture.width() / ratio)),
                 static_cast<int>(std::lround(picture.height() / ratio)));
    if (image.Stretch()) {
        target = QRect(0, 0, image.Width(), image.Height());
    } else if (image.Center()) {
        target.moveTo((image.Width() - target.width()) / 2, (image.Height() - target.height()) / 2);
    }
    painter.drawImage(target, picture, picture.rect());
}

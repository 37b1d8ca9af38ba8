// The drawing canvas of the form library: pen, brush and font, the drawing primitives, and a
// settable Handle that points the canvas at a surface (a form's retained image, a bitmap, a
// printer page, or a recording for tests). Re-pointing the handle keeps the canvas's pen,
// brush and font; the pen position belongs to the surface, as a device's current position.
//
// The canvas applies the form library's rules once, for every surface, and hands each
// surface a resolved call (CanvasCall):
//   - LineTo and Polyline leave out their end pixel;
//   - Rectangle, FillRect, Ellipse, Arc and Pie cover Left..Right-1 and Top..Bottom-1;
//     Rectangle, Ellipse, Arc and Pie normalise inverted boxes, FillRect draws nothing for one;
//   - Arc and Pie run counter-clockwise on the screen from the ray through the start point to
//     the ray through the end point; equal points give the full ellipse;
//   - only MoveTo, LineTo and TextOut move the pen position (TextOut to x + TextWidth);
//   - a dashed or dotted pen wider than one pixel draws solid;
//   - TextOut places the top-left corner of the text cell at (x, y) and fills the cell with
//     the brush unless the brush is clear.
// No toolkit type appears here; the Qt surfaces live in calvera_platform (qt_canvas.h).
#pragma once

#include "platform/controls_font.h"
#include "platform/controls_types.h"
#include "platform/raster_image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };

class TPen {
public:
    TPen() = default;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    void Assign(const TPen& other);

    std::function<void()> OnChange;

private:
    void changed();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    void Assign(const TBrush& other);

    std::function<void()> OnChange;

private:
    void changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// ---- the resolved call a surface receives --------------------------------------------------

enum class CanvasOp { MoveTo, LineTo, Rectangle, FillRect, Ellipse, Arc, Pie, Polygon, Polyline, TextOut, CopyRect };

struct PenState {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
    friend bool operator==(const PenState&, const PenState&) = default;
};
struct BrushState {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
    friend bool operator==(const BrushState&, const BrushState&) = default;
};
struct FontState {
    std::string name;
    int height = 0;  // device pixels; negative: character height
    int size = 0;    // points at the canvas's resolution
    TColor color = clBlack;
    TFontStyles style = 0;
    int pixels_per_inch = ScreenPixelsPerInch;
    friend bool operator==(const FontState&, const FontState&) = default;
};

struct CanvasCall {
    CanvasOp op = CanvasOp::MoveTo;
    // The integer arguments as the caller passed them (x1, y1, x2, y2, …); for FillRect and
    // CopyRect the destination rectangle's Left, Top, Right, Bottom.
    std::vector<int> args;
    // Polygon and Polyline: the points as passed.
    std::vector<TPoint> points;
    // TextOut: the text (UTF-8).
    std::string text;

    // The canvas's tools when the call ran, as set, and the pen the device draws with
    // (at least one pixel wide; styled pens wider than one pixel solid).
    PenState pen;
    BrushState brush;
    FontState font;
    PenState effective_pen;

    TPoint pen_before;
    TPoint pen_after;

    // ---- resolved geometry
    // LineTo: the segment; `to` itself is not drawn. `last` is the last pixel drawn (the
    // segment's pixel next to `to`), empty when the segment has no length.
    TPoint from;
    TPoint to;
    std::optional<TPoint> last;
    // Rectangle, FillRect, Ellipse, Arc, Pie: the normalised box, covering Left..Right-1 and
    // Top..Bottom-1 (FillRect keeps its rectangle and draws nothing when it is inverted).
    // TextOut: the text cell (top-left at the call's x, y). CopyRect: the destination.
    TRect box;
    // CopyRect: the source rectangle and the pixels read from it, sized to it.
    TRect source;
    std::shared_ptr<const RasterImage> pixels;
    // Arc and Pie: angles of the rays through the start and end points, in degrees,
    // counter-clockwise on the screen from the 3 o'clock direction; start in [0, 360),
    // sweep in (0, 360] (360: the full ellipse). start_point and end_point are where the
    // rays meet the ellipse, rounded to pixels.
    double start_deg = 0;
    double sweep_deg = 0;
    TPoint start_point;
    TPoint end_point;

    // True when the call puts anything on the surface.
    bool draws() const;
};

// ---- surfaces -----------------------------------------------------------------------------

// What a canvas handle points at. Surfaces are shared: a canvas keeps its surface alive, so
// a handle that outlives its window, image or print job stays harmless.
class CanvasSurface {
public:
    virtual ~CanvasSurface() = default;

    // Draws one resolved call (MoveTo calls arrive too, for recordings; they draw nothing).
    virtual void draw(const CanvasCall& call) = 0;
    // Width and height of one line of text in the font (its Height in device pixels).
    virtual TSize text_extent(const TFont& font, const std::string& text) = 0;
    // Size in pixels; 0 × 0 for a surface without bounds (a recording).
    virtual TSize size() const = 0;
    // The pixels of a rectangle, sized to it; pixels outside the surface are white.
    virtual RasterImage read(const TRect& r) = 0;
    // The resolution fonts are converted at on a canvas that follows its surface (printers).
    virtual int pixels_per_inch() const { return ScreenPixelsPerInch; }

    // The current position of the pen on this surface.
    TPoint pen_pos;
};

using TCanvasHandle = std::shared_ptr<CanvasSurface>;

// An image surface: a bitmap of a size, with the white it starts with.
class ImageSurface : public CanvasSurface {
public:
    // Changes the size; the pixels that stay keep their colour, new ones are white.
    virtual void resize(int width, int height) = 0;
    // Fills the whole surface with one colour.
    virtual void clear(TColor color) = 0;
    // Replaces size and pixels.
    virtual void assign(const RasterImage& image) = 0;
    // Replaces size and pixels with those of another surface (the pen position stays). A surface
    // of the same kind may share the other's pixels until either is drawn on.
    virtual void assign(ImageSurface& other) { assign(other.read({0, 0, other.size().cx, other.size().cy})); }
};

// Makes the image surfaces of bitmaps and forms. The Qt canvas installs one that draws
// real pixels; without it images are recordings of their size (see RecordingSurface).
class SurfaceFactory {
public:
    virtual ~SurfaceFactory() = default;
    virtual std::shared_ptr<ImageSurface> make_image(int width, int height) = 0;
};
// Installs a factory and returns the previous one (nullptr: the recording fallback).
SurfaceFactory* set_surface_factory(SurfaceFactory* factory);
SurfaceFactory* surface_factory();
std::shared_ptr<ImageSurface> make_image_surface(int width, int height);

// ---- the canvas ---------------------------------------------------------------------------

class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    TFont* Font() const { return font_.get(); }

    // The surface drawn on. Reading it makes the canvas's own surface when it has one and
    // none is set (a form's retained image, a bitmap's pixels); may be null.
    TCanvasHandle Handle();
    // Points the canvas at another surface (nullptr: detach; the next drawing goes to the
    // canvas's own surface again, or nowhere). Pen, brush and font stay as they are.
    void SetHandle(TCanvasHandle handle);
    bool HandleAllocated() const { return handle_ != nullptr; }

    // Resolution of Font's point sizes: 96 for forms, images and shared drawing canvases
    // whatever they point at; a printer's own canvas uses the printer's.
    int PixelsPerInch() const { return font_->PixelsPerInch(); }

    TPoint PenPos();
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // points[0] .. points[last_index], as the form library passes an open array.
    void Polygon(const TPoint* points, int last_index);
    void Polyline(const TPoint* points, int last_index);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    TSize TextExtent(const std::string& text);
    // Copies (stretching when the sizes differ) the source canvas's rectangle into dest.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& source_rect);
    // The colour of one pixel of the surface (clNone without a surface or outside it).
    TColor Pixels(int x, int y);

    // Runs after every drawing call that reached a surface.
    std::function<void()> OnChange;

protected:
    // The canvas's own surface, made when Handle is needed and none is set; nullptr: none.
    virtual TCanvasHandle CreateHandle() { return nullptr; }

private:
    CanvasCall begin_call(CanvasOp op) const;
    void send_to_surface(CanvasCall& call);
    TCanvasHandle surface();
    void box_call(CanvasOp op, int x1, int y1, int x2, int y2, const int* radial);
    void points_call(CanvasOp op, const TPoint* points, int last_index);

    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TFont> font_;
    TCanvasHandle handle_;
    TPoint loose_pen_;  // the pen position while no surface is set
};

// A canvas whose own surface is a retained image, kept at the size the owner reports (a
// form's client area). The image exists whether or not the owner is on screen.
class TRetainedCanvas : public TCanvas {
public:
    explicit TRetainedCanvas(std::function<TSize()> size_of);
    // The retained image, made on first use and resized to the owner's current size (the
    // pixels that stay keep their colour).
    std::shared_ptr<ImageSurface> Backing();

protected:
    TCanvasHandle CreateHandle() override { return Backing(); }

private:
    std::function<TSize()> size_of_;
    std::shared_ptr<ImageSurface> backing_;
};

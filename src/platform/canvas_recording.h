// A surface that keeps every call it receives, with the pen, brush and font in force and
// the geometry the canvas resolved, for tests and for code that runs without a display.
// It holds no pixels: its reads are white. Text is measured as the controls measure it
// (measure_text): by Qt once the mirror is installed, otherwise by the glyph tables of the
// same faces, so a recorded layout is the one the window draws.
#pragma once

#include "platform/canvas.h"

#include <algorithm>
#include <vector>

class RecordingSurface : public ImageSurface {
public:
    RecordingSurface() = default;  // no bounds
    RecordingSurface(int width, int height) : size_{std::max(width, 0), std::max(height, 0)} {}

    void draw(const CanvasCall& call) override { calls.push_back(call); }
    TSize text_extent(const TFont& font, const std::string& text) override;
    TSize size() const override { return size_; }
    RasterImage read(const TRect& r) override { return RasterImage(r.Width(), r.Height()); }
    void resize(int width, int height) override { size_ = {std::max(width, 0), std::max(height, 0)}; }
    void clear(TColor color) override { clears.push_back(color); }
    void assign(const RasterImage& image) override { size_ = {image.width, image.height}; }
    using ImageSurface::assign;

    // The calls of one kind, in order.
    std::vector<CanvasCall> of(CanvasOp op) const;
    // Every call as a line of text (canvas_call_text), each line ended by "\n".
    std::string transcript() const;

    std::vector<CanvasCall> calls;
    // Colours the whole surface was cleared to, in order.
    std::vector<TColor> clears;

private:
    TSize size_;
};

// One call as one line of text: the operation, its arguments as the caller passed them and the
// tools that shape it, colours as RRGGBB after system colours are resolved:
//   MoveTo 10,20
//   LineTo 30,40 pen=FF0000/1/solid
//   Rectangle 0,0,10,10 pen=000000/1/solid brush=FFFFFF
//   Polyline 0,0 10,0 10,10 pen=000000/2/dash
//   TextOut 12,34 "Gain (dB)" font=Arial/-13/bold/000000 brush=clear
//   CopyRect 0,0,10,10 from 5,5,15,15
std::string canvas_call_text(const CanvasCall& call);

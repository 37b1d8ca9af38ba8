// A surface that keeps every call it receives, with the pen, brush and font in force and
// the geometry the canvas resolved, for tests and for code that runs without a display.
// It holds no pixels: its reads are white. Text is measured by the fixed model of
// fallback_text_size, so layouts that depend on text width are the same on every machine.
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

    // The calls of one kind, in order.
    std::vector<CanvasCall> of(CanvasOp op) const;

    std::vector<CanvasCall> calls;
    // Colours the whole surface was cleared to, in order.
    std::vector<TColor> clears;

private:
    TSize size_;
};

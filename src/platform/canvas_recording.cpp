#include "platform/canvas_recording.h"

#include "platform/controls_view.h"

TSize RecordingSurface::text_extent(const TFont& font, const std::string& text) {
    return fallback_text_size(font, text);
}

std::vector<CanvasCall> RecordingSurface::of(CanvasOp op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

/*
 * Answers the recording surface's queries and writes recorded calls as text that can be compared
 * line by line. transcript passes the stored calls in arrival order to canvas_call_text, which
 * chooses by operation which arguments and tools belong on the line and joins them from the small
 * formatters in between. The formatters begin with their own leading space, so the pieces can be
 * appended directly. The text shows the call as the caller made it; the resolved box, angles and
 * end pixels stay in the CanvasCall.
 */
#include "platform/canvas_recording.h"

#include "platform/controls_view.h"

#include <cstdio>

TSize RecordingSurface::text_extent(const TFont& font, const std::string& text) { return measure_text(font, text); }

// Returns copies, so a list taken here does not change when more calls are recorded.
std::vector<CanvasCall> RecordingSurface::of(CanvasOp op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

std::string RecordingSurface::transcript() const {
    std::string out;
    for (const CanvasCall& c : calls) out += canvas_call_text(c) + "\n";
    return out;
}

namespace {

const char* op_name(CanvasOp op) {
    switch (op) {
        case CanvasOp::MoveTo: return "MoveTo";
        case CanvasOp::LineTo: return "LineTo";
        case CanvasOp::Rectangle: return "Rectangle";
        case CanvasOp::FillRect: return "FillRect";
        case CanvasOp::Ellipse: return "Ellipse";
        case CanvasOp::Arc: return "Arc";
        case CanvasOp::Pie: return "Pie";
        case CanvasOp::Polygon: return "Polygon";
        case CanvasOp::Polyline: return "Polyline";
        case CanvasOp::TextOut: return "TextOut";
        case CanvasOp::CopyRect: return "CopyRect";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default so a
    // compiler can warn about a new operation without a name.
    return "?";
}

const char* pen_style_name(TPenStyle s) {
    switch (s) {
        case psSolid: return "solid";
        case psDash: return "dash";
        case psDot: return "dot";
        case psDashDot: return "dashdot";
        case psDashDotDot: return "dashdotdot";
        case psClear: return "clear";
        case psInsideFrame: return "insideframe";
    }
    return "?";
}

std::string rgb(TColor color) {
    // System colours are resolved first, since their channel bytes would otherwise be read from a
    // theme index: system colour 15 is written as F0F0F0.
    const TColor c = ColorToRGB(color);
    // Six hex digits and the terminator take seven bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

std::string numbers(const std::vector<int>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out;
}

std::string rect_text(const TRect& r) { return numbers({r.Left, r.Top, r.Right, r.Bottom}); }

std::string pen_text(const PenState& p) {
    return " pen=" + rgb(p.color) + "/" + std::to_string(p.width) + "/" + pen_style_name(p.style);
}

std::string brush_text(const BrushState& b) {
    // A clear brush hides its colour, so two clear brushes of different colours give the same
    // text.
    return " brush=" + (b.style == bsClear ? std::string("clear") : rgb(b.color));
}

std::string font_text(const FontState& f) {
    std::string style;
    if (f.style & fsBold) style += "bold";
    // The plus sign appears only after an earlier style: bold with underline gives
    // "bold+underline", underline alone gives "underline".
    if (f.style & fsItalic) style += style.empty() ? "italic" : "+italic";
    if (f.style & fsUnderline) style += style.empty() ? "underline" : "+underline";
    if (f.style & fsStrikeOut) style += style.empty() ? "strikeout" : "+strikeout";
    if (style.empty()) style = "regular";
    return " font=" + f.name + "/" + std::to_string(f.height) + "/" + style + "/" + rgb(f.color);
}

// The text in double quotes, with backslash escapes for quotes, backslashes and control bytes.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned char so that UTF-8 bytes from 0x80 up are not negative and do not fall
    // under the control byte test; they pass through unchanged, while a line feed becomes \x0A and
    // keeps the call on one line.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

}  // namespace

std::string canvas_call_text(const CanvasCall& c) {
    std::string out = op_name(c.op);
    switch (c.op) {
        case CanvasOp::MoveTo: return out + " " + numbers(c.args);
        case CanvasOp::LineTo:
        // The pen is written as set, not as effective_pen: a dashed pen two pixels wide reads
        // "2/dash" although the device draws it solid.
        case CanvasOp::Arc: return out + " " + numbers(c.args) + pen_text(c.pen);
        case CanvasOp::Rectangle:
        case CanvasOp::Ellipse:
        case CanvasOp::Pie: return out + " " + numbers(c.args) + pen_text(c.pen) + brush_text(c.brush);
        case CanvasOp::FillRect: return out + " " + numbers(c.args) + brush_text(c.brush);
        case CanvasOp::Polygon:
        case CanvasOp::Polyline: {
            for (const TPoint& p : c.points) out += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
            out += pen_text(c.pen);
            // Only the closed shape is filled, so Polyline leaves the brush out.
            return c.op == CanvasOp::Polygon ? out + brush_text(c.brush) : out;
        }
        case CanvasOp::TextOut:
            return out + " " + numbers(c.args) + " " + quoted(c.text) + font_text(c.font) + brush_text(c.brush);
        case CanvasOp::CopyRect: return out + " " + numbers(c.args) + " from " + rect_text(c.source);
    }
    return out;
}

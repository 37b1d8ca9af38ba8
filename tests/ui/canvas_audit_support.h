// The layout audit of what a window paints on its canvas: run over a form after a change of
// state, it records the form's paint and reports
//   - two texts whose letters overlap (a cell less the pixels of leading above and below its
//     letters), or a text under the whole cell of an opaque text drawn after it, unless they
//     are the same text drawn in the same place,
//   - a text that a visible control of the form covers (the controls are drawn over the canvas),
//   - a text cut off by the bottom edge of the client area, or by the right edge where the
//     window has no scroll bar to reach it,
//   - on request, a straight line of the drawing through a text's letters (more than the two
//     pixels by which a part's stroke may touch its label's edge).
// Text is measured as the window measures it (Qt's metrics once the mirror is installed).
#pragma once

#include <algorithm>
#include <cctype>
#include <fnmatch.h>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/canvas_recording.h"
#include "platform/forms.h"

namespace canvas_audit {

// A finding that a window makes on purpose: the first text against the second text or control
// name, both shell patterns ("*": any), or against "(line)" or "(edge)", with the reason.
struct CanvasException {
    const char* first;
    const char* second;
    const char* reason;
};

// A shell pattern ("*" any run of characters) against a text or name.
inline bool matches(const std::string& pattern, const std::string& s) {
    return fnmatch(pattern.c_str(), s.c_str(), 0) == 0;
}

inline bool excepted(std::span<const CanvasException> exceptions, const std::string& a, const std::string& b) {
    for (const CanvasException& e : exceptions)
        if ((matches(e.first, a) && matches(e.second, b)) || (matches(e.first, b) && matches(e.second, a))) return true;
    return false;
}

// Every call a form's paint makes, recorded on a surface of its client size.
inline std::vector<CanvasCall> painted(TCustomForm& form) {
    if (!form.OnPaint) return {};
    auto surface = std::make_shared<RecordingSurface>(form.ClientWidth(), form.ClientHeight());
    TCanvasHandle kept = form.Canvas()->Handle();
    form.Canvas()->SetHandle(surface);
    form.OnPaint(&form);
    form.Canvas()->SetHandle(kept);
    return surface->calls;
}

struct drawn_text {
    std::string text;
    TRect box;    // the letters: the text cell less its leading
    TRect cell;   // the whole cell, which an opaque text fills with its brush
    bool opaque;  // drawn with a solid brush
};

inline bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Whether a text has letters that reach below the baseline.
inline bool descends(const std::string& s) { return s.find_first_of("gjpqyQ,;()[]{}|/@$_") != std::string::npos; }

// The texts of a recording with the box of their letters: in the sans faces the windows use a
// text cell holds about a sixth of its height above the capitals and a fifth below the baseline,
// which only descending letters reach; a glyph's side bearing is a pixel.
inline std::vector<drawn_text> texts_of(const std::vector<CanvasCall>& calls) {
    std::vector<drawn_text> out;
    for (const CanvasCall& c : calls) {
        if (c.op != CanvasOp::TextOut || blank(c.text)) continue;
        TRect b = c.box;
        const int h = b.Height();
        b.Top += h * 15 / 100;
        b.Bottom = descends(c.text) ? c.box.Bottom - h * 5 / 100 : c.box.Top + (h * 82 + 99) / 100;
        if (b.Width() > 2) {
            ++b.Left;
            --b.Right;
        }
        out.push_back({c.text, b, c.box, c.brush.style == bsSolid});
    }
    return out;
}

// The texts drawn one after another whose words, read in turn, are `line` (one text where it
// stands on one row), or none.
inline std::vector<const drawn_text*> rows_saying(const std::vector<drawn_text>& texts, const std::string& line) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<const drawn_text*> rows{&texts[i]};
        std::string joined = texts[i].text;
        for (std::size_t j = i + 1; joined.size() < line.size() && j < texts.size(); ++j) {
            joined += " " + texts[j].text;
            rows.push_back(&texts[j]);
        }
        if (joined == line) return rows;
    }
    return {};
}

inline int overlap_length(int a1, int a2, int b1, int b2) { return std::min(a2, b2) - std::max(a1, b1); }

// Two boxes share more than a row or column of pixels (a descender's tip may touch the capitals
// of the line below by one).
inline bool overlaps(const TRect& a, const TRect& b) {
    return overlap_length(a.Left, a.Right, b.Left, b.Right) > 1 && overlap_length(a.Top, a.Bottom, b.Top, b.Bottom) > 1;
}

inline std::string place(const TRect& r) {
    std::ostringstream out;
    out << " (" << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height() << ")";
    return out.str();
}

// Whether the segment from p to q passes through the inside of box (less a pixel on each side).
inline bool crosses(TPoint p, TPoint q, TRect box) {
    box.Left += 2;
    box.Top += 2;
    box.Right -= 2;
    box.Bottom -= 2;
    if (box.Width() <= 0 || box.Height() <= 0) return false;
    // Liang-Barsky clipping of the segment against the box.
    double t0 = 0, t1 = 1;
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    const double pk[4] = {-dx, dx, -dy, dy};
    const double qk[4] = {static_cast<double>(p.X - box.Left), static_cast<double>(box.Right - 1 - p.X),
                          static_cast<double>(p.Y - box.Top), static_cast<double>(box.Bottom - 1 - p.Y)};
    for (int i = 0; i < 4; ++i) {
        if (pk[i] == 0) {
            if (qk[i] < 0) return false;
            continue;
        }
        const double t = qk[i] / pk[i];
        if (pk[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The visible controls standing directly on the form, with their rectangles.
inline std::vector<std::pair<std::string, TRect>> controls_on(const TCustomForm& form) {
    std::vector<std::pair<std::string, TRect>> out;
    for (int i = 0; i < form.ControlCount(); ++i) {
        const TControl* c = form.Controls(i);
        if (c == nullptr || !c->Visible()) continue;
        out.emplace_back(c->Name(), TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    }
    return out;
}

// The texts of a recording that overlap: one line per pair ("\"L3\" overlaps \"10.00 MHz\"").
inline std::vector<std::string> overlapping_texts(const std::vector<drawn_text>& texts,
                                                  std::span<const CanvasException> exceptions = {}) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const drawn_text& a = texts[i];
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const drawn_text& b = texts[j];
            if (a.text == b.text && a.box == b.box) continue;
            // b is drawn after a: an opaque b erases a's letters under its whole cell.
            const TRect& later = b.opaque ? b.cell : b.box;
            if (overlaps(a.box, later) && !excepted(exceptions, a.text, b.text))
                out.push_back("\"" + a.text + "\" overlaps \"" + b.text + "\"" + place(a.box));
        }
    }
    return out;
}

// One line per finding: "\"L3\" overlaps \"10.00000 MHz\"", "\"Title\" under Acomps",
// "\"Deg\" cut off at the bottom", "\"C1\" crossed by a line".
inline std::vector<std::string> audit_canvas(TCustomForm& form, std::span<const CanvasException> exceptions = {},
                                             bool scrolls_sideways = false, bool check_lines = true) {
    const std::vector<CanvasCall> calls = painted(form);
    const std::vector<drawn_text> texts = texts_of(calls);
    std::vector<std::string> out = overlapping_texts(texts, exceptions);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const drawn_text& a = texts[i];
        for (const auto& [name, rect] : controls_on(form))
            if (overlaps(a.box, rect) && !excepted(exceptions, a.text, name))
                out.push_back("\"" + a.text + "\" under " + name + place(a.box));
        const bool cut_bottom = a.box.Top < form.ClientHeight() && a.box.Bottom > form.ClientHeight();
        const bool cut_right = !scrolls_sideways && a.box.Left < form.ClientWidth() && a.box.Right > form.ClientWidth();
        if ((cut_bottom || cut_right) && !excepted(exceptions, a.text, "(edge)"))
            out.push_back("\"" + a.text + "\" cut off at the " + (cut_bottom ? "bottom" : "right") + place(a.box));
        bool crossed = false;
        for (const CanvasCall& c : calls) {
            if (!check_lines) break;
            if (crossed) break;
            if (c.op == CanvasOp::LineTo && c.last) crossed = crosses(c.from, *c.last, a.box);
            if (c.op == CanvasOp::Polyline)
                for (std::size_t k = 1; k < c.points.size() && !crossed; ++k)
                    crossed = crosses(c.points[k - 1], c.points[k], a.box);
        }
        if (crossed && !excepted(exceptions, a.text, "(line)"))
            out.push_back("\"" + a.text + "\" crossed by a line" + place(a.box));
    }
    return out;
}

}  // namespace canvas_audit

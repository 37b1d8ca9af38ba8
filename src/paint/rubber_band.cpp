/*
 * Tracks a mouse drag in the caller's record, shows it as a dotted rectangle and copies the
 * enclosed part of the picture to the clipboard. The record holds all the state between calls: the
 * start and signed size of the selection, and separately the rectangle last drawn, which is what
 * gets erased. The overloads taking a window forward to those taking a canvas, so both run the
 * same steps. Drawing goes through the shared drawing canvas, which is first given the handle of
 * the target.
 */
#include "paint/rubber_band.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "paint/graphics_form.h"
#include "platform/handler_guard.h"
#include "platform/images.h"

namespace {
void outline(TCanvas& canvas, int x, int y, int w, int h) {
    canvas.MoveTo(x, y);
    canvas.LineTo(x + w, y);
    canvas.LineTo(x + w, y + h);
    canvas.LineTo(x, y + h);
    canvas.LineTo(x, y);
}
}  // namespace

TRect selection_rect(const ::copy& record, int client_width, int client_height) {
    // A negative size means the drag went left or up: start 100 with width -40 gives left 60 and
    // right 100.
    int left = std::min(record.start_x, record.start_x + record.sel_width);
    int top = std::min(record.start_y, record.start_y + record.sel_height);
    // The far edges are taken before the near ones are clipped. Start 10 with width -30 spans -20
    // to 10 and clips to 0 to 10; adding the width after clipping would move the right edge to 30.
    int right = left + std::abs(record.sel_width);
    int bottom = top + std::abs(record.sel_height);
    // A drag that left the window on the left or at the top is clipped there too.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, client_width);
    bottom = std::min(bottom, client_height);
    return {left, top, right, bottom};
}

bool drag_moved(const ::copy& record, int x, int y) {
    if (!record.dragging) return false;
    return std::abs(x - record.down_x) >= 2 || std::abs(y - record.down_y) >= 2;
}

void press_selection(::copy& record, int x, int y) {
    record.box_drawn = 0;
    record.dragging = 1;
    record.selected = 0;
    record.start_x = record.down_x = x;
    record.start_y = record.down_y = y;
    record.sel_width = record.sel_height = 2;
}

bool drag_selection(::copy& record, TCustomForm& window, TPoint point) {
    return drag_selection(record, window, point, window.Active());
}

bool drag_selection(::copy& record, TCustomForm& window, TPoint point, bool active) {
    return drag_selection(record, active, *window.Canvas(), [&window] { window.Repaint(); }, point);
}

bool drag_selection(::copy& record, bool active, TCanvas& onto, const std::function<void()>& repaint, TPoint point) {
    // Clearing the flag is enough to end the drag, since drag_moved then refuses this move and
    // later ones until the next press.
    if (!active) record.dragging = 0;
    if (!drag_moved(record, point.X, point.Y)) return false;
    record.selected = 1;
    // The order matters: the old box is erased from its remembered place before draw_box
    // overwrites that, and the new box comes after the repaint, which would otherwise paint over
    // it.
    erase_box(record, onto);
    repaint();
    draw_box(record, onto, point);
    return true;
}

void end_selection(::copy& record) {
    record.dragging = 0;
    record.selected = 0;
    record.box_drawn = 0;
}

void draw_box(::copy& record, TCustomForm& window, TPoint point) { draw_box(record, *window.Canvas(), point); }

void draw_box(::copy& record, TCanvas& onto, TPoint point) {
    TCanvas& canvas = *drawing_canvas();
    canvas.SetHandle(onto.Handle());
    // The pen goes back to solid, not to the style it had before the call.
    on_scope_exit solid([&] { canvas.Pen()->SetStyle(psSolid); });
    canvas.Pen()->SetStyle(psDot);
    // The size keeps its sign, and selection_rect sorts that out later. From start 10 to a pointer
    // at 60 the width is 47, so the edge is drawn at 57.
    record.sel_width = point.X - record.start_x - 3;
    record.sel_height = point.Y - record.start_y - 3;
    // A separate copy of what is on the screen: press_selection resets the selection size, but
    // erase_box must still retrace this rectangle.
    record.box_x = record.start_x;
    record.box_y = record.start_y;
    record.box_width = record.sel_width;
    record.box_height = record.sel_height;
    outline(canvas, record.start_x, record.start_y, record.sel_width, record.sel_height);
    record.box_drawn = 1;
}

void erase_box(::copy& record, TCustomForm& window) { erase_box(record, *window.Canvas()); }

void erase_box(::copy& record, TCanvas& onto) {
    TCanvas& canvas = *drawing_canvas();
    canvas.SetHandle(onto.Handle());
    // The outline is retraced in the pen's current style, which draw_box leaves solid, so the gaps
    // between the dots are covered too.
    canvas.Pen()->SetColor(clWindow);
    outline(canvas, record.box_x, record.box_y, record.box_width, record.box_height);
    canvas.Pen()->SetColor(clWindowText);
}

void copy_to_clipboard(::copy& record, TCustomForm& window, TScrollBar*) {
    copy_to_clipboard(record, *window.Canvas(), window.ClientWidth(), window.ClientHeight());
}

void copy_to_clipboard(::copy& record, TCanvas& from, int client_width, int client_height) {
    // The image is freed however the copy ends.
    auto image = std::make_unique<TImage>(nullptr);
    // Cleared before the size check, so the selection ends even when there is nothing to copy. The
    // start and size stay, and selection_rect needs only those.
    record.dragging = 0;
    record.selected = 0;
    const TRect r = selection_rect(record, client_width, client_height);
    const int width = r.Right - r.Left;
    const int height = r.Bottom - r.Top;
    if (width <= 0 || height <= 0) return;
    image->SetBounds(0, 0, width, height);
    // Source and destination are the same size, so nothing is stretched: a region from 10 to 60
    // makes an image 50 wide, with source 11 to 59 landing on 1 to 49.
    image->Canvas()->CopyRect(TRect{1, 1, width - 1, height - 1}, &from,
                              TRect{r.Left + 1, r.Top + 1, r.Left + width - 1, r.Top + height - 1});
    assign_clipboard_picture(image->Picture());
}

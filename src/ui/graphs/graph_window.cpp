/*
 * Connects a form's canvas, size and options with the plotter and draws the cursor readout over
 * the finished page. The paint, print and copy entries start from window_surface, and the two
 * paint entries then go through draw_by_kind to pick the plotting routine. show_cursor_readout
 * works from the record's cursor and readout bytes, which the caller sets beforehand, and
 * hide_cursor_readout ends what it showed.
 */
#include "ui/graphs/graph_window.h"

#include <algorithm>
#include <cmath>

#include "design/design_state.h"
#include "design/options_file.h"
#include "paint/graphics_form.h"
#include "platform/handler_guard.h"
#include "ui/dialogs/limits_dialog.h"
#include "ui/main_window/main_state.h"

graph_surface window_surface(TCustomForm& window) {
    graph_surface t;
    t.handle = window.Canvas()->Handle();
    t.width = window.ClientWidth();
    t.height = window.ClientHeight();
    t.strip_height = row_height;
    t.hints = hints_enabled != 0;
    t.dash = dash_patterns != 0;
    t.palette = design_objects().active_palette;
    t.window_name = window.Name();
    return t;
}

namespace {

void draw_by_kind(data& current, data& base, const graph_surface& t) {
    // lfreq is tested first, so a record with both lfreq and ltime set is drawn as a frequency
    // graph.
    if (current.lfreq)
        draw_frequency_graph(current, base, t);
    else if (current.ltime)
        draw_time_graph(current, base, t);
    else
        draw_graph(current, base, t);
}

}  // namespace

void paint_graph_window(TCustomForm& window, data& current, data& base, int title_right) {
    graph_surface t = window_surface(window);
    t.title_right = title_right;
    draw_by_kind(current, base, t);
}

void paint_graph_window(TCustomForm& window, data& current, data& base, TImage* onto) {
    // The window's surface is taken for its options, palette and name, and the target and its size
    // are then swapped for the image's. The strip height stays that of the window.
    graph_surface t = window_surface(window);
    t.handle = onto->Canvas()->Handle();
    t.width = onto->Width();
    t.height = onto->Height();
    draw_by_kind(current, base, t);
    onto->Invalidate();
}

void print_graph_window(TCustomForm& window, data& current, data& base) {
    print_graph("Filter Graph", &window, current, base, window_surface(window));
}

void copy_graph_window(TCustomForm& window, data& current, data& base) {
    copy_graph(current, base, window_surface(window));
}

void limits_graph_window(TCustomForm& window, data& current, data&) {
    edit_graph_limits(current);
    window.Repaint();
}

void show_cursor_readout(TCustomForm& window, TImage* note, TImage* line, data& d, const chart_pixels& pixels) {
    if (note == nullptr) return;
    const page_frame f{d.org.x, d.org.y, d.size.x, d.size.y};
    const int mx = d.cursor.x, my = d.cursor.y;
    const Color& palette = design_objects().active_palette;
    const bool chart = d.lsmith || d.lpolarchart;
    const bool plane = d.type == data::s_plane || d.type == data::z_plane;

    if (line != nullptr && !chart && !plane) {
        line->SetLeft(mx);
        // The line is drawn only while it is hidden; once it is shown, later calls just move it
        // through SetLeft above. Dropping the old picture first lets the canvas start a new bitmap
        // at the bounds set here.
        if (d.readout_state && !line->Visible() && f.usable()) {
            line->Picture()->Assign(static_cast<const TPicture*>(nullptr));
            line->SetBounds(mx, f.top, 1, f.height);
            // ColorToRGB turns system colours into plain values, so a background that resolves to
            // white matches clWhite here.
            line->SetTransparent(ColorToRGB(palette.backgrcolor) != ColorToRGB(clWhite));
            TCanvas* c = line->Canvas();
            c->Brush()->SetColor(palette.backgrcolor);
            c->FillRect(TRect{0, 0, 1, f.height});
            c->Pen()->SetColor(palette.txtgrcolor);
            c->Pen()->SetStyle(psDot);
            c->MoveTo(0, 0);
            c->LineTo(0, f.height);
        }
    }

    // The box's text height: Arial 8 as the box writes it.
    TCanvas* measure = window.Canvas();
    measure->Font()->SetName("Arial");
    measure->Font()->SetSize(8);
    const int th = measure->TextHeight("0");
    const readout_result r = compute_readout(d, f, mx, my, th, pixels);
    if (!r.shown) return;
    int widest = 0;
    for (const std::string& text : r.lines) widest = std::max(widest, measure->TextWidth(text));
    const readout_box box = place_readout_box(r, f, mx, my, th, widest, row_height);
    // Stored whether or not the box is to be shown, but only after the early return above, so a
    // position without a readout leaves no marker.
    if (d.readout_button[1]) store_readout_marker(d, r, box, f, mx);

    note->Picture()->Assign(static_cast<const TPicture*>(nullptr));
    note->SetBounds(box.left, box.top, box.width, box.height);
    TCanvas* c = note->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(8);
    c->Font()->SetColor(clWindowText);
    c->Brush()->SetColor(palette.foregrcolor);
    c->FillRect(TRect{0, 0, box.width, box.height});
    // The lines stand a text height less two pixels apart: written without a cell of their own,
    // none erases the descenders of the one above.
    c->Brush()->SetStyle(bsClear);
    for (std::size_t i = 0; i < r.lines.size(); ++i) c->TextOut(2, r.line_y[i], r.lines[i]);
    c->Brush()->SetStyle(bsSolid);
    note->Repaint();

    if (d.readout_button[0]) {
        note->Show();
        note->BringToFront();
        if (line != nullptr && !chart && !plane) {
            line->Show();
            line->BringToFront();
        }
    }
    if (r.arrow) {
        // Two 12-pixel strokes pointing at the nearest trace point, drawn after the repaint.
        window.Repaint();
        TCanvas* w = window.Canvas();
        w->Pen()->SetColor(palette.txtgrcolor);
        w->Pen()->SetWidth(2);
        w->Pen()->SetStyle(psSolid);
        // The factor turns degrees into radians, and the strokes stand 30 degrees either side of
        // r.angle. With angle 0 and target (100, 100), 12 * cos 30 = 10.39 and 12 * sin 30 = 6
        // give p1 (110, 94) and p2 (110, 106).
        const double a = r.angle * 0.017453292519943295, o = 30 * 0.017453292519943295;
        auto at = [&](double angle) {
            return TPoint{static_cast<int>(std::lround(r.target.x + 12 * std::cos(angle))),
                          static_cast<int>(std::lround(r.target.y + 12 * std::sin(angle)))};
        };
        const TPoint p1 = at(a - o), p2 = at(a + o);
        w->MoveTo(p1.X, p1.Y);
        w->LineTo(r.target.x, r.target.y);
        w->LineTo(p2.X, p2.Y);
        w->Pen()->SetWidth(1);
    }
}

void hide_cursor_readout(TImage* note, TImage* line, data& record) {
    if (note != nullptr) note->Hide();
    if (line != nullptr) line->Hide();
    record.readout_button[0] = 0;
}

/*
 * Builds the form that owns the shared drawing canvas and supplies the state and small helpers
 * that go with it. The constructor creates the child controls and binds FormCreate, which fills in
 * the settings that depend on the main window. drawing_canvas dereferences the global pointer
 * without a test, so `graphics` must be assigned before the first drawing. The clipboard path is
 * separate: a writer is installed first and pictures are then handed to it.
 */
#include "paint/graphics_form.h"

#include <cmath>
#include <utility>

#include "numeric/guarded.h"

Tgraphics* graphics = nullptr;

Tgraphics::Tgraphics(TComponent* owner) : TForm(owner) {
    SetName("graphics");
    SetVisible(false);
    SetCaption("Monitor Graph");
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    SetClientWidth(688);
    SetClientHeight(453);

    MonClip = new TImage(this);
    MonClip->SetName("MonClip");
    MonClip->SetParent(this);
    MonClip->SetStretch(true);
    Line = new TImage(this);
    Line->SetName("Line");
    Line->SetParent(this);
    Line->SetBounds(0, 0, 5, 105);
    Line->SetTransparent(true);
    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");

    OnCreate = bind_event(this, &Tgraphics::FormCreate);
}

void Tgraphics::FormCreate(TObject*) {
    // The main window's print button is wider on large system fonts; the lumped painter then
    // shrinks its value font.
    TCustomForm* main = Application()->MainForm();
    const TControl* print = main != nullptr ? main->FindChildControl("print") : nullptr;
    text_size_class = print != nullptr && print->Width() > 40 ? 6 : 7;
    if (main != nullptr && main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
    printer = nullptr;
    chart_allowance = 20;
    draw_pi = std::atan2(0.0L, -1.0L);
    draw_two_pi = 2 * draw_pi;
    draw_rad_to_deg = 180 / draw_pi;
    draw_deg_to_rad = draw_pi * (1.0L / 180);
}

TCanvas* drawing_canvas() { return graphics->Canvas(); }

int to_pixel(long double v) {
    // A NaN fails both comparisons below and would reach iroundl, so it has to be caught first.
    // The limits then cut 1e30 to 65000 before the integer conversion.
    if (std::isnan(v)) return 0;
    if (v >= pixel_limit) return pixel_limit;
    if (v <= -pixel_limit) return -pixel_limit;
    return iroundl(v);
}

void prepare_result_scroll_bar(TScrollBar& bar) {
    bar.SetMax(500);
    bar.SetLargeChange(100);
    bar.SetSmallChange(2);
    if (bar.Position() > 500) bar.SetPosition(500);
    bar.SetTabStop(false);
}

// A page 4800 pixels wide gives 4; one 612 wide divides to 0 and is raised to 1.
int printer_pen_width(int page_width) { return std::max(1, page_width / 1024); }

namespace {
ClipboardPictureWriter& clipboard_writer() {
    static ClipboardPictureWriter writer;
    return writer;
}
}  // namespace

ClipboardPictureWriter set_clipboard_picture_writer(ClipboardPictureWriter writer) {
    // Handing back the old writer lets a caller restore it later; installing an empty one turns
    // clipboard output off.
    return std::exchange(clipboard_writer(), std::move(writer));
}

void assign_clipboard_picture(TPicture* picture) {
    if (clipboard_writer()) clipboard_writer()(picture);
}

// The graph windows' shared frame: print, copy and limits of the page shown, and for the
// frequency and time windows the text table, the strip's layout, the page size, the Cartesian
// cursor readout and frozen copies.
#include "ui/graphs/graph_frame.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/permanent_forms.h"

// The failure points are copied, so the caller's table need not outlive the window.
TGraphFrame::TGraphFrame(TComponent* owner, const handler_points& points) : TForm(owner), points_(points) {}

TGraphFrame::~TGraphFrame() = default;

void TGraphFrame::printClick(TObject*) {
    guarded_handler(points_.print, [&] { print_graph_window(*this, shown(), shown_base()); });
}

void TGraphFrame::copyClick(TObject*) {
    guarded_handler(points_.copy, [&] { copy_graph_window(*this, shown(), shown_base()); });
}

void TGraphFrame::limitsClick(TObject*) {
    guarded_handler(points_.limits, [&] { limits_graph_window(*this, shown(), shown_base()); });
}

// ---- the frequency and time windows ------------------------------------------------------------

TTraceGraf::TTraceGraf(TComponent* owner, const handler_points& points)
    : TGraphFrame(owner, points), current_(std::make_unique<data>()), base_(std::make_unique<data>()) {}

TTraceGraf::~TTraceGraf() = default;

void TTraceGraf::build_strip(const strip_hints& hints) {
    Note = make_image(this, "Note");
    Line = make_image(this, "Line");
    Monte = make_image(this, "Monte");
    print = make_button(this, nullptr, "print", "Print", hints.print);
    copy = make_button(this, nullptr, "copy", "Copy", hints.copy);
    limits = make_button(this, nullptr, "limits", "Limits", "Set the Display Limits");
    Text = make_button(this, nullptr, "Text", "Text", hints.text);
    Save = make_button(this, nullptr, "Save", "Freeze", hints.freeze);
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Base = make_check(this, "Base", "Base", hints.base, 48);
}

void TTraceGraf::build_text_table(const char* memo_hint) {
    const text_box_controls box = make_text_box(this, memo_hint);
    DataBox = box.box;
    DataText = box.memo;
    PrintDat = box.print;
    CopyDat = box.copy;
    SaveDat = box.save;
    Close1 = box.close;
    PrintDat->OnClick = bind_event(this, &TTraceGraf::PrintDatClick);
    CopyDat->OnClick = bind_event(this, &TTraceGraf::CopyDatClick);
    SaveDat->OnClick = bind_event(this, &TTraceGraf::SaveDatClick);
    Close1->OnClick = bind_event(this, &TTraceGraf::Close1Click);
}

void TTraceGraf::wire_trace_events() {
    // printClick, copyClick and limitsClick are members of TGraphFrame, so they are bound through
    // a pointer of that type. limitsClick is virtual, and a window's override is still the one
    // called.
    TGraphFrame* frame = this;
    print->OnClick = bind_event(frame, &TGraphFrame::printClick);
    copy->OnClick = bind_event(frame, &TGraphFrame::copyClick);
    limits->OnClick = bind_event(frame, &TGraphFrame::limitsClick);
    Text->OnClick = bind_event(this, &TTraceGraf::TextClick);
    Save->OnClick = bind_event(this, &TTraceGraf::SaveClick);
    Exit->OnClick = bind_event(this, &TTraceGraf::ExitClick);
    Base->OnClick = bind_event(this, &TTraceGraf::BaseClick);
    OnCreate = bind_event(this, &TTraceGraf::FormCreate);
    OnShow = bind_event(this, &TTraceGraf::FormShow);
    OnPaint = bind_event(this, &TTraceGraf::FormPaint);
    OnResize = bind_event(this, &TTraceGraf::FormResize);
    OnClose = bind_event(this, &TTraceGraf::FormClose);
    OnMouseDown = bind_event(this, &TTraceGraf::FormMouseDown);
    OnMouseMove = bind_event(this, &TTraceGraf::FormMouseMove);
    OnMouseUp = bind_event(this, &TTraceGraf::FormMouseUp);
    bind_copy_key(this, [this] { copyClick(nullptr); });
    // The readout images lie on the page under the mouse; without this a drag would lose its mouse
    // events while over one of them.
    pass_mouse_to_form(Note, this);
    pass_mouse_to_form(Line, this);
}

// ---- create, show, paint, resize --------------------------------------------------------------

void TTraceGraf::FormCreate(TObject*) {
    guarded_handler(points().create, [&] {
        creating = true;
        // Clears the flag on every way out, an exception included; left set, it would keep
        // FormShow and FormResize from doing anything.
        on_scope_exit done([&] { creating = false; });
        byte_guard busy(drawbusy, std::uint8_t{1});
        // The option record is handed over through the global pending_graph_init, which
        // take_frozen_slot sets for a frozen window. It must be taken before load_options, which
        // reads settings.
        if (!Visible() && pending_graph_init != nullptr) settings = pending_graph_init;
        load_options();
        current().val = 0;
        base().val = 0;
        base().lasbase = 1;
        // Both records point at this window's one Monte image; SaveClick has to set the pointers
        // again after copying records.
        current().image = Monte;
        base().image = Monte;
        last_window_state = 0;
    });
}

void TTraceGraf::FormShow(TObject*) {
    if (creating || boxes_held()) return;
    guarded_handler(points().show, [&] {
        if (print->CanFocus()) print->SetFocus();
        ApplyHints(hints_enabled != 0);
        show_options();
    });
}

// FormPaint drops a held paint and does not queue it, so whoever holds painting has to bring about
// a new one afterwards.
bool TTraceGraf::paint_held() const { return drawbusy || design_loading || painting_suspended; }

void TTraceGraf::FormPaint(TObject*) {
    if (paint_held()) return;
    guarded_handler(points().paint, [&] { paint_page(); });
}

void TTraceGraf::FormResize(TObject*) {
    if (creating) return;
    guarded_handler(points().resize, [&] {
        lay_out_tool_strip();
        lay_out_boxes();
        size_page();
        follow_child_window_state(this, last_window_state);
        Repaint();
    });
}

void TTraceGraf::BaseClick(TObject*) {
    if (boxes_held()) return;
    guarded_handler(points().base, [&] {
        current().dispbase = Base->Checked();
        set_flag(settings, data_init::flag_index::Base, Base->Checked());
        Repaint();
    });
}

void TTraceGraf::ExitClick(TObject*) {
    guarded_handler(points().exit, [&] { Close(); });
}

// ---- the text table ----------------------------------------------------------------------------

void TTraceGraf::TextClick(TObject*) {
    guarded_handler(points().text, [&] {
        if (DataBox->Visible() && !text_refill_request) {
            DataBox->Hide();
            text_refill_request = 0;
            return;
        }
        // Cleared before the table is built: if text_lines throws, the request does not linger and
        // turn the next click on an open table into a refill.
        text_refill_request = 0;
        fill_text_box(DataText, text_lines());
        DataBox->Show();
        DataBox->BringToFront();
        text_shown();
    });
}

void TTraceGraf::refill_text() {
    // A closed table is left as it is, since the next Text click builds it anew. For an open one
    // the request must be set first, or TextClick would hide it.
    if (!DataBox->Visible()) return;
    text_refill_request = 1;
    TextClick(nullptr);
}

void TTraceGraf::PrintDatClick(TObject*) {
    guarded_handler(points().print_text, [&] { print_text_data(DataText, text_title()); });
}

void TTraceGraf::CopyDatClick(TObject*) {
    guarded_handler(points().copy_text, [&] { copy_edit_to_clipboard(DataText); });
}

void TTraceGraf::SaveDatClick(TObject*) {
    guarded_handler(points().save_text, [&] { save_memo_to_file(DataText, Main != nullptr ? Main->SaveData : nullptr); });
}

void TTraceGraf::Close1Click(TObject*) {
    guarded_handler(points().close_text, [&] { DataBox->Hide(); });
}

void TTraceGraf::FormClose(TObject*, TCloseAction& action) {
    guarded_handler(points().close, [&] {
        // Hides the window and doesn't destroy it, so its records stay and a frozen slot can use
        // it again.
        action = caHide;
        close_child_window(this);
    });
}

// ---- layout ------------------------------------------------------------------------------------

void TTraceGraf::lay_out_tool_strip() {
    layout_text_box(DataBox, DataText, PrintDat, CopyDat, SaveDat, Close1, ClientHeight());
    const tool_row_metrics m = main_tool_row();
    int left = m.g;
    for (TButton* b : {print, copy, limits, Text, Save}) {
        b->SetBounds(left, 0, m.w, std::max(1, m.h - 1));
        left += m.g + m.w;
    }
    // Exit's place is worked out apart from the loop, which steps past Save even when Save is
    // hidden. With m.w 60 and m.g 4, Save is at 260; Exit goes to 5 * 60 + 6 * 4 = 324 beside a
    // visible Save and to 4 * 60 + 5 * 4 = 260 otherwise.
    const int v = Save->Visible() ? 1 : 0;
    Exit->SetBounds((4 + v) * m.w + (5 + v) * m.g, 0, m.w, std::max(1, m.h - 1));
}

void TTraceGraf::size_page() {
    data& c = current();
    // The left margin org.x is repeated on the right, and 60 pixels stay free below the current
    // page. A client area of 800 by 500 with org at 50, 40 gives it 700 by 400.
    for (data* r : {&current(), &base()}) r->size.x = ClientWidth() - 2 * c.org.x;
    c.size.y = ClientHeight() - c.org.y - 60;
    // Markers count from 1 and entry 0 is skipped, so the highest index is data::markers - 1. The
    // clamp keeps the loop in range for a negative or oversized cmarkn.
    const int n = std::clamp<int>(c.cmarkn, 0, data::markers - 1);
    for (int i = 1; i <= n; ++i) {
        // The fractions cmarkx and cmarky hold the lasting position, and the pixels are derived
        // from them at each resize: 0.25 on a page 700 wide with org.x 50 gives 50 + 175 = 225.
        c.cmarkpt[i].x = c.org.x + static_cast<int>(c.size.x * c.cmarkx[i]);
        c.cmarkpt[i].y = c.org.y + static_cast<int>(c.size.y * c.cmarky[i]);
    }
}

// ---- the cursor readout ------------------------------------------------------------------------

void TTraceGraf::RedrawMarkerReadouts() { redraw_marker_readouts(*this, Note, Line, current()); }

void TTraceGraf::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    guarded_handler(points().press, [&] {
        data& d = current();
        const bool chart = chart_page();
        if (button == mbLeft) {
            d.cursor.x = x;
            d.cursor.y = y;
            d.readout_state = 1;
            d.readout_button[0] = 1;
            d.readout_button[1] = 0;
            show_cursor_readout(*this, readout_note(), readout_line(), d, readout_pixels());
            return;
        }
        if (button != mbRight) return;
        // Stays 1 for the whole marker action and is put back on each return below.
        byte_guard marker(d.readout_button[1], std::uint8_t{1});
        if (!chart) {
            // The lookup gives 0 for no marker, which fits numbering from 1. A Cartesian marker is
            // looked for by x alone, a chart marker by x and y.
            if (const int i = cartesian_marker_at(d, x)) {
                delete_marker(d, false, i);
                Repaint();
                return;
            }
            add_cartesian_marker(d, x, y);
        } else {
            if (const int i = chart_marker_at(d, x, y)) {
                delete_marker(d, true, i);
                Repaint();
                return;
            }
            add_chart_marker(d, x, y);
        }
        d.cursor.x = x;
        d.cursor.y = y;
        {
            // The readout runs once for the marker with the left-button flag down; the guard then
            // puts the flag back, so a left drag already under way goes on.
            byte_guard shown(d.readout_button[0], std::uint8_t{0});
            show_cursor_readout(*this, readout_note(), readout_line(), d, readout_pixels());
        }
        readout_note()->Hide();
        readout_line()->Hide();
        Repaint();
    });
}

void TTraceGraf::FormMouseMove(TObject*, TShiftState, int x, int y) {
    data& d = current();
    // Tested before the guarded handler, as moves without the left button arrive constantly and
    // need no work.
    if (!d.readout_button[0]) return;
    guarded_handler(points().move, [&] {
        d.cursor.x = x;
        d.cursor.y = y;
        d.readout_button[1] = 0;
        if (chart_page()) readout_line()->Hide();
        show_cursor_readout(*this, readout_note(), readout_line(), d, readout_pixels());
    });
}

void TTraceGraf::FormMouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    guarded_handler(points().release, [&] {
        data& d = current();
        d.readout_state = 0;
        hide_cursor_readout(readout_note(), readout_line(), d);
        // The page is drawn again on every page kind: the box and the cursor line must not stay
        // behind on the window where they were last shown.
        Repaint();
    });
}

// ---- Freeze ------------------------------------------------------------------------------------

void TTraceGraf::show_frozen(TTraceGraf& copy) { show_result_window(&copy, false); }

void TTraceGraf::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(points().freeze, [&] {
        // Held in an optional so it can be released before the scope ends. While it is set
        // paint_held is true, so it is reset before the notice and before the copy is shown;
        // otherwise their paints would be dropped.
        std::optional<byte_guard<std::uint8_t>> busy(std::in_place, drawbusy, std::uint8_t{1});
        int slot = -1;
        TTraceGraf* f = frozen_slot(slot);
        if (f == nullptr) {
            busy.reset();
            show_notice("ERROR!", frozen_limit_notice());
            return;
        }
        copy_into_frozen(*f);
        f->current() = current();
        f->base() = base();
        // The record assignments above copied the image pointers too. Without these two lines the
        // frozen window's records would refer to the source window's Monte.
        f->current().image = f->Monte;
        f->base().image = f->Monte;
        // This is the same option record, not a copy: a box clicked in the frozen window changes
        // the flags the source window reads at its next show.
        f->settings = settings;
        f->SetName(frozen_name() + std::to_string(slot));
        f->SetCaption(Caption() + " --FROZEN");
        f->Save->SetVisible(false);
        Main->PositionChildWindow(f, false);
        f->SetWidth(Width());
        f->SetHeight(Height());
        busy.reset();
        show_frozen(*f);
    });
}

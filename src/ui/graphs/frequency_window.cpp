#include "ui/graphs/frequency_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "design/design_state.h"
#include "design/specification.h"
#include "graph/text_table.h"
#include "graph/window_rules.h"
#include "numeric/notice.h"
#include "paint/graphics_form.h"
#include "paint/chart_page.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/frequency_pane.h"

using F = data_init::flag_index;

TFreqGraf::TFreqGraf(TComponent* owner)
    : TForm(owner), current_(std::make_unique<data>()), base_(std::make_unique<data>()) {
    SetCaption("FreqGraf");
    SetBounds(60, 60, 820, 560);
    SetColor(clWhite);
    Note = make_image(this, "Note");
    Line = make_image(this, "Line");
    Monte = make_image(this, "Monte");
    print = make_button(this, nullptr, "print", "Print", "Print Frequency Display");
    copy = make_button(this, nullptr, "copy", "Copy", "Copy Frequency Display to Windows Clipboard");
    limits = make_button(this, nullptr, "limits", "Limits", "Set the Display Limits");
    Text = make_button(this, nullptr, "Text", "Text", "Display Frequency Text Data");
    Save = make_button(this, nullptr, "Save", "Freeze", "Freeze the Frequency Display into a New Window");
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Base = make_check(this, "Base", "Base", "Display Base Background Frequency", 48);
    mag = make_check(this, "mag", "Mag", "Display Magnitude", 48);
    phase = make_check(this, "phase", "Phase", "Display Phase", 56);
    delay = make_check(this, "delay", "Grp Delay", "Display Group Delay", 76);
    dB = make_check(this, "dB", "dB", "Display Magnitude in dB", 40);
    Deg = make_check(this, "Deg", "Deg", "Display Phase in Degrees", 44);
    smith = make_check(this, "smith", "Smith", "Display a Smith Chart", 52);
    polar = make_check(this, "polar", "Polar", "Display a Polar Chart", 52);
    cart = make_check(this, "cart", "Cart", "Display a Cartesian Graph", 48);
    Zgrid = make_check(this, "Zgrid", "Zgrid", "Impedance Smith Chart Grid", 52);
    Ygrid = make_check(this, "Ygrid", "Ygrid", "Admittance Smith Chart Grid", 52);
    Zgrid->SetVisible(false);
    Ygrid->SetVisible(false);
    const text_box_controls box = make_text_box(this, "Frequency Text Data");
    DataBox = box.box;
    DataText = box.memo;
    PrintDat = box.print;
    CopyDat = box.copy;
    SaveDat = box.save;
    Close1 = box.close;

    print->OnClick = bind_event(this, &TFreqGraf::printClick);
    copy->OnClick = bind_event(this, &TFreqGraf::copyClick);
    limits->OnClick = bind_event(this, &TFreqGraf::limitsClick);
    Text->OnClick = bind_event(this, &TFreqGraf::TextClick);
    Save->OnClick = bind_event(this, &TFreqGraf::SaveClick);
    Exit->OnClick = bind_event(this, &TFreqGraf::ExitClick);
    Base->OnClick = bind_event(this, &TFreqGraf::BaseClick);
    mag->OnClick = bind_event(this, &TFreqGraf::magClick);
    phase->OnClick = bind_event(this, &TFreqGraf::phaseClick);
    delay->OnClick = bind_event(this, &TFreqGraf::delayClick);
    dB->OnClick = bind_event(this, &TFreqGraf::dBClick);
    Deg->OnClick = bind_event(this, &TFreqGraf::DegClick);
    smith->OnClick = bind_event(this, &TFreqGraf::smithClick);
    polar->OnClick = bind_event(this, &TFreqGraf::polarClick);
    cart->OnClick = bind_event(this, &TFreqGraf::cartClick);
    Zgrid->OnClick = bind_event(this, &TFreqGraf::ZgridClick);
    Ygrid->OnClick = bind_event(this, &TFreqGraf::YgridClick);
    PrintDat->OnClick = bind_event(this, &TFreqGraf::PrintDatClick);
    CopyDat->OnClick = bind_event(this, &TFreqGraf::CopyDatClick);
    SaveDat->OnClick = bind_event(this, &TFreqGraf::SaveDatClick);
    Close1->OnClick = bind_event(this, &TFreqGraf::Close1Click);
    bind_graph_form_events(this);
}

void TFreqGraf::FormCreate(TObject*) {
    guarded_handler(11009, [&] {
        creating = true;
        on_scope_exit done([&] { creating = false; });
        byte_guard busy(drawbusy, std::uint8_t{1});
        reentry = 0;
        if (!Visible() && pending_graph_init != nullptr) settings = pending_graph_init;
        data& d = current();
        byte_guard hold(reentry, std::uint8_t{1});
        Base->SetChecked(flag_on(settings, F::Base));
        d.dispbase = Base->Checked();
        smith->SetChecked(flag_on(settings, F::smith));
        d.lsmith = smith->Checked();
        const bool t3 = d.ltrace3 != 0;
        mag->SetChecked(flag_on(settings, t3 ? F::mag3 : F::mag));
        phase->SetChecked(flag_on(settings, t3 ? F::phase3 : F::phase));
        delay->SetChecked(flag_on(settings, t3 ? F::delay3 : F::delay));
        dB->SetChecked(flag_on(settings, F::dB));
        Deg->SetChecked(flag_on(settings, F::Deg));
        d.lmag = mag->Checked();
        d.lphase = phase->Checked();
        d.ldelay = delay->Checked();
        d.ldb = dB->Checked();
        d.ldeg = Deg->Checked();
        base().lasbase = 1;
        d.lasbase = 0;
        d.val = 0;
        base().val = 0;
        d.image = Monte;
        base().image = Monte;
        last_window_state = 0;
    });
}

void TFreqGraf::FormShow(TObject*) {
    if (creating || reentry) return;
    guarded_handler(11014, [&] {
        if (print->CanFocus()) print->SetFocus();
        ApplyHints(hints_enabled != 0);
        byte_guard hold(reentry, std::uint8_t{1});
        data& d = current();
        Base->SetChecked(flag_on(settings, F::Base));
        smith->SetChecked(flag_on(settings, F::smith));
        polar->SetChecked(flag_on(settings, F::polar));
        Ygrid->SetChecked(flag_on(settings, F::Ygrid));
        Zgrid->SetChecked(flag_on(settings, F::Zgrid));
        const bool t3 = d.ltrace3 != 0;
        mag->SetChecked(flag_on(settings, t3 ? F::mag3 : F::mag));
        phase->SetChecked(flag_on(settings, t3 ? F::phase3 : F::phase));
        delay->SetChecked(flag_on(settings, t3 ? F::delay3 : F::delay));
        dB->SetChecked(flag_on(settings, F::dB));
        Deg->SetChecked(flag_on(settings, F::Deg));
        for (data* r : {&current(), &base()}) {
            r->dispbase = Base->Checked();
            r->lsmith = smith->Checked();
            r->lpolarchart = polar->Checked() && !smith->Checked();
            r->lcart = !r->lsmith && !r->lpolarchart;
            r->lygrid = Ygrid->Checked();
            r->lzgrid = Zgrid->Checked();
        }
        d.lmag = mag->Checked();
        d.lphase = phase->Checked();
        d.ldelay = delay->Checked();
        d.ldb = dB->Checked();
        d.ldeg = Deg->Checked();
        cart->SetChecked(d.lcart);
        Zgrid->SetVisible(smith->Checked());
        Ygrid->SetVisible(smith->Checked());
    });
}

void TFreqGraf::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Text, Save, Exit, Base, mag, phase, delay, dB,
                                                      Deg, smith, DataText, PrintDat, CopyDat, SaveDat, Close1})
        c->SetShowHint(on);
}

void TFreqGraf::FormPaint(TObject*) {
    if (drawbusy || design_loading || creating || painting_suspended) return;
    guarded_handler(11000, [&] {
        data& d = current();
        const bool t3 = d.ltrace3 != 0;
        const bool chart = d.lsmith || d.lpolarchart;
        Base->SetVisible(d.baseen != 0);
        mag->SetVisible(t3 || !chart);
        phase->SetVisible(t3 || !chart);
        // Reflection and impedance records of one trace carry no group delay.
        const bool has_delay = t3 || d.type == data::frequency;
        delay->SetVisible(has_delay && !((chart && !t3) || (t3 && d.lnodelay3)));
        dB->SetVisible(!chart);
        Deg->SetVisible(!chart && !t3);
        DataBox->SetColor(design_objects().active_palette.foregrcolor);
        if (t3 && hints_enabled) {
            mag->SetHint("Display S12 and S21");
            if (d.lnodelay3) {
                phase->SetHint("Display S11 and S22");
            } else {
                phase->SetHint("Display S11");
                delay->SetHint("Display S22");
            }
        } else {
            mag->SetHint("Display Magnitude");
            phase->SetHint("Display Phase");
            delay->SetHint("Display Group Delay");
        }
        // The design panel's response graph draws into its frequency view.
        if (TImage* view = calvera::ui::panel_graph_image(this, "GrafPaint"))
            paint_graph_window(*this, d, base(), view);
        else
            paint_graph_window(*this, d, base());
        // The chart-kind boxes sit on the page: they take the strip's colour to stay readable.
        for (TCheckBox* b : {smith, polar, cart}) b->SetColor(design_objects().active_palette.forecolor);
    });
}

void TFreqGraf::printClick(TObject*) {
    guarded_handler(11001, [&] { print_graph_window(*this, current(), base()); });
}

void TFreqGraf::copyClick(TObject*) {
    guarded_handler(11002, [&] { copy_graph_window(*this, current(), base()); });
}

void TFreqGraf::limitsClick(TObject*) {
    guarded_handler(11008, [&] { limits_graph_window(*this, current(), base()); });
}

void TFreqGraf::refill_text() {
    if (!DataBox->Visible()) return;
    text_refill_request = 1;
    TextClick(nullptr);
}

void TFreqGraf::store_trace_box(TCheckBox* box, std::uint8_t& field, int flag, int flag3) {
    field = box->Checked();
    set_flag(settings, current().ltrace3 ? flag3 : flag, box->Checked());
    Repaint();
    refill_text();
}

void TFreqGraf::magClick(TObject*) {
    if (reentry) return;
    guarded_handler(11003, [&] { store_trace_box(mag, current().lmag, F::mag, F::mag3); });
}
void TFreqGraf::phaseClick(TObject*) {
    if (reentry) return;
    guarded_handler(11004, [&] { store_trace_box(phase, current().lphase, F::phase, F::phase3); });
}
void TFreqGraf::delayClick(TObject*) {
    if (reentry) return;
    guarded_handler(11005, [&] { store_trace_box(delay, current().ldelay, F::delay, F::delay3); });
}
void TFreqGraf::dBClick(TObject*) {
    if (reentry) return;
    guarded_handler(11006, [&] { store_trace_box(dB, current().ldb, F::dB, F::dB); });
}
void TFreqGraf::DegClick(TObject*) {
    if (reentry) return;
    guarded_handler(11007, [&] { store_trace_box(Deg, current().ldeg, F::Deg, F::Deg); });
}
void TFreqGraf::BaseClick(TObject*) {
    if (reentry) return;
    guarded_handler(11013, [&] {
        current().dispbase = Base->Checked();
        set_flag(settings, F::Base, Base->Checked());
        Repaint();
    });
}

void TFreqGraf::redraw_chart_markers() {
    if (current().smarkn > 0) redraw_marker_readouts(*this, Note, Line, current());
}

void TFreqGraf::RedrawMarkerReadouts() { redraw_marker_readouts(*this, Note, Line, current()); }

void TFreqGraf::chart_kind_click(TCheckBox* chosen, int which) {
    if (reentry) return;
    const int point = which == F::smith ? 11023 : which == F::polar ? 11024 : 11025;
    guarded_handler(point, [&] {
        {
            byte_guard hold(reentry, std::uint8_t{1});
            for (TCheckBox* other : {smith, polar, cart})
                if (other != chosen) other->SetChecked(false);
            if (which == F::smith) {
                Zgrid->SetVisible(smith->Checked());
                Ygrid->SetVisible(Zgrid->Visible());
            } else {
                Zgrid->SetVisible(false);
                Ygrid->SetVisible(false);
            }
        }
        const bool on = chosen->Checked();
        for (data* r : {&current(), &base()}) {
            r->lsmith = which == F::smith && on;
            r->lpolarchart = which == F::polar && on;
            r->lcart = which == F::cart && on;
            if (which == F::smith) {
                r->lygrid = Ygrid->Checked();
                r->lzgrid = Zgrid->Checked();
            }
        }
        set_flag(settings, F::smith, which == F::smith && on);
        set_flag(settings, F::polar, which == F::polar && on);
        set_flag(settings, F::cart, which == F::cart && on);
        if (which == F::smith) {
            set_flag(settings, F::Ygrid, Ygrid->Checked());
            set_flag(settings, F::Zgrid, Zgrid->Checked());
        }
        redraw_chart_markers();
        Repaint();
        refill_text();
    });
}

void TFreqGraf::smithClick(TObject*) { chart_kind_click(smith, F::smith); }
void TFreqGraf::polarClick(TObject*) { chart_kind_click(polar, F::polar); }
void TFreqGraf::cartClick(TObject*) { chart_kind_click(cart, F::cart); }

void TFreqGraf::grid_click(TCheckBox* chosen, TCheckBox* other) {
    if (reentry) return;
    guarded_handler(chosen == Zgrid ? 11026 : 11027, [&] {
        {
            byte_guard hold(reentry, std::uint8_t{1});
            other->SetChecked(!chosen->Checked());
        }
        for (data* r : {&current(), &base()}) {
            r->lygrid = Ygrid->Checked();
            r->lzgrid = Zgrid->Checked();
        }
        set_flag(settings, F::Ygrid, Ygrid->Checked());
        set_flag(settings, F::Zgrid, Zgrid->Checked());
        redraw_chart_markers();
        Repaint();
        refill_text();
    });
}

void TFreqGraf::ZgridClick(TObject*) { grid_click(Zgrid, Ygrid); }
void TFreqGraf::YgridClick(TObject*) { grid_click(Ygrid, Zgrid); }

void TFreqGraf::TextClick(TObject*) {
    guarded_handler(11015, [&] {
        if (DataBox->Visible() && !text_refill_request) {
            DataBox->Hide();
            text_refill_request = 0;
            return;
        }
        text_refill_request = 0;
        const data& d = current();
        const text_columns c = frequency_text_columns(d, mag->Checked(), phase->Checked(), delay->Checked());
        const bool chart = d.lsmith || d.lpolarchart;
        const int columns = (c.a >= 0) + (c.b >= 0) + (c.c >= 0);
        DataText->SetScrollBars(d.ltrace3 && chart && columns >= 2 ? ssBoth : ssVertical);
        fill_text_box(DataText, write_graph_text_data(d, c.a, c.b, c.c));
        DataBox->Show();
        DataBox->BringToFront();
    });
}

void TFreqGraf::PrintDatClick(TObject*) {
    guarded_handler(11016, [&] { print_text_data(DataText, "Frequency Data"); });
}
void TFreqGraf::CopyDatClick(TObject*) {
    guarded_handler(11017, [&] { copy_edit_to_clipboard(DataText); });
}
void TFreqGraf::SaveDatClick(TObject*) {
    guarded_handler(11018, [&] { save_memo_to_file(DataText, Main != nullptr ? Main->SaveData : nullptr); });
}
void TFreqGraf::Close1Click(TObject*) {
    guarded_handler(11019, [&] { DataBox->Hide(); });
}

void TFreqGraf::ExitClick(TObject*) { Close(); }

void TFreqGraf::FormClose(TObject*, TCloseAction& action) {
    guarded_handler(11022, [&] {
        action = caHide;
        close_child_window(this);
    });
}

void TFreqGraf::FormResize(TObject*) {
    if (creating) return;
    guarded_handler(11020, [&] {
        layout_text_box(DataBox, DataText, PrintDat, CopyDat, SaveDat, Close1, ClientHeight());
        const tool_row_metrics m = main_tool_row();
        const int H = m.h, W = m.w, G = m.g;
        int left = G;
        for (TButton* b : {print, copy, limits, Text, Save}) {
            b->SetBounds(left, 0, W, std::max(1, H - 1));
            left += G + W;
        }
        const int v = Save->Visible() ? 1 : 0;
        Exit->SetBounds((4 + v) * W + (5 + v) * G, 0, W, std::max(1, H - 1));
        const data& d = current();
        const int B = Main != nullptr && Main->FreqControlBaseWid != nullptr ? Main->FreqControlBaseWid->Width() : 48;
        Base->SetLeft(Exit->Left() + Exit->Width() + 8);
        mag->SetLeft(std::max(Base->Left() + Base->Width() + 3,
                              ClientWidth() - 2 * B - delay->Width() - dB->Width() - Deg->Width()));
        mag->SetWidth(d.ltrace3 ? 4 * B / 3 : B);
        phase->SetLeft(mag->Left() + mag->Width());
        phase->SetWidth(d.ltrace3 && d.lnodelay3 ? mag->Width() : B);
        delay->SetLeft(phase->Left() + phase->Width());
        dB->SetLeft(mag->Left() + 2 * B + delay->Width());
        Deg->SetLeft(dB->Left() + dB->Width());
        const int row2 = Deg->Top() + Deg->Height() + 1;
        // Below "Deg", which ends at the window's edge; the wider box stays inside it.
        cart->SetBounds(std::min(Deg->Left(), ClientWidth() - cart->Width()), row2, cart->Width(), cart->Height());
        polar->SetBounds(cart->Visible() ? cart->Left() - polar->Width() : cart->Left(), row2, polar->Width(),
                         polar->Height());
        smith->SetBounds(polar->Left() - smith->Width(), row2, smith->Width(), smith->Height());
        Ygrid->SetLeft(cart->Visible() ? cart->Left() : polar->Left());
        Zgrid->SetLeft(Ygrid->Left() - Zgrid->Width());
        Ygrid->SetTop(Deg->Top());
        Zgrid->SetTop(Deg->Top());
        for (data* r : {&current(), &base()}) r->size.x = ClientWidth() - 2 * current().org.x;
        data& c = current();
        c.size.y = ClientHeight() - c.org.y - 60;
        const int n = std::clamp<int>(c.cmarkn, 0, data::markers - 1);
        for (int i = 1; i <= n; ++i) {
            c.cmarkpt[i].x = c.org.x + static_cast<int>(c.size.x * c.cmarkx[i]);
            c.cmarkpt[i].y = c.org.y + static_cast<int>(c.size.y * c.cmarky[i]);
        }
        follow_child_window_state(this, last_window_state);
        Repaint();
    });
}

// The readout's value box and cursor line: the frequency view's while the window is the design
// panel's response graph.
TImage* TFreqGraf::readout_note() {
    TImage* view = calvera::ui::panel_graph_image(this, "Note");
    return view != nullptr ? view : Note;
}

TImage* TFreqGraf::readout_line() {
    TImage* view = calvera::ui::panel_graph_image(this, "Line");
    return view != nullptr ? view : Line;
}

void TFreqGraf::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    guarded_handler(11010, [&] {
        data& d = current();
        const bool chart = d.lsmith || d.lpolarchart;
        if (button == mbLeft) {
            d.cursor.x = x;
            d.cursor.y = y;
            d.readout_state = 1;
            d.readout_button[0] = 1;
            d.readout_button[1] = 0;
            show_cursor_readout(*this, readout_note(), readout_line(), d, chart_traces_of(d).view());
            return;
        }
        if (button != mbRight) return;
        byte_guard marker(d.readout_button[1], std::uint8_t{1});
        if (!chart) {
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
            byte_guard shown(d.readout_button[0], std::uint8_t{0});
            show_cursor_readout(*this, readout_note(), readout_line(), d, chart_traces_of(d).view());
        }
        readout_note()->Hide();
        readout_line()->Hide();
        Repaint();
    });
}

void TFreqGraf::FormMouseMove(TObject*, TShiftState, int x, int y) {
    data& d = current();
    if (!d.readout_button[0]) return;
    guarded_handler(11012, [&] {
        d.cursor.x = x;
        d.cursor.y = y;
        d.readout_button[1] = 0;
        if (d.lsmith || d.lpolarchart) readout_line()->Hide();
        show_cursor_readout(*this, readout_note(), readout_line(), d, chart_traces_of(d).view());
    });
}

void TFreqGraf::FormMouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    guarded_handler(11011, [&] {
        data& d = current();
        d.readout_state = 0;
        hide_cursor_readout(readout_note(), readout_line(), d);
        // The page is drawn again on every page kind: the box and the cursor line must not stay
        // behind on the window where they were last shown.
        Repaint();
    });
}

void TFreqGraf::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(11021, [&] {
        std::optional<byte_guard<std::uint8_t>> busy(std::in_place, drawbusy, std::uint8_t{1});
        auto& slots = Main->FrozenFreqGraf;
        const int slot = free_frozen_slot(slots);
        if (slot < 0) {
            busy.reset();
            show_notice("ERROR!", "Number of Frequency Graphs Exceeded");
            return;
        }
        if (slots[slot].get() == nullptr) {
            TFreqGraf* made = nullptr;
            {
                byte_guard keep(creating_result_window, std::uint8_t{0});
                data_init* keep_pending = pending_graph_init;
                pending_graph_init = settings;
                made = CreateForm<TFreqGraf>(Main);
                pending_graph_init = keep_pending;
            }
            slots[slot] = made;
        }
        TFreqGraf* f = slots[slot].get();
        f->SetName("FrozenFreqGraf" + std::to_string(slot));
        f->SetCaption(Caption() + " --FROZEN");
        f->Save->SetVisible(false);
        Main->PositionChildWindow(f, false);
        f->SetWidth(Width());
        f->SetHeight(Height());
        {
            byte_guard hold(f->reentry, std::uint8_t{1});
            f->mag->SetChecked(mag->Checked());
            f->phase->SetChecked(phase->Checked());
            f->delay->SetChecked(delay->Checked());
            f->delay->SetVisible(delay->Visible());
            f->dB->SetChecked(dB->Checked());
            f->Deg->SetChecked(Deg->Checked());
            f->smith->SetChecked(smith->Checked());
            f->polar->SetChecked(polar->Checked());
            f->Ygrid->SetChecked(Ygrid->Checked());
            f->Zgrid->SetChecked(Zgrid->Checked());
            f->Base->SetChecked(Base->Checked());
        }
        f->current() = current();
        f->base() = base();
        f->current().image = f->Monte;
        f->base().image = f->Monte;
        f->settings = settings;
        busy.reset();
        byte_guard hold(f->reentry, std::uint8_t{1});
        show_result_window(f, false);
    });
}

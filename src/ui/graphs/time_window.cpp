#include "ui/graphs/time_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "design/design_state.h"
#include "design/specification.h"
#include "graph/text_table.h"
#include "graph/window_rules.h"
#include "numeric/notice.h"
#include "paint/graphics_form.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

using F = data_init::flag_index;

TTimeGraf::TTimeGraf(TComponent* owner)
    : TForm(owner), current_(std::make_unique<data>()), base_(std::make_unique<data>()) {
    SetCaption("TimeGraf");
    SetBounds(80, 80, 820, 560);
    SetColor(clWhite);
    Note = make_image(this, "Note");
    Line = make_image(this, "Line");
    Monte = make_image(this, "Monte");
    print = make_button(this, nullptr, "print", "Print", "PrintTime Display");
    copy = make_button(this, nullptr, "copy", "Copy", "Copy Time Display to Windows Clipboard");
    limits = make_button(this, nullptr, "limits", "Limits", "Set the Display Limits");
    Text = make_button(this, nullptr, "Text", "Text", "Display Time Text Data");
    Save = make_button(this, nullptr, "Save", "Freeze", "Freeze the Time Display into a New Window");
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Base = make_check(this, "Base", "Base", "Display Base Background Time", 48);
    Step = make_check(this, "Step", "Step", "Display Step Response", 56);
    Ramp = make_check(this, "Ramp", "Ramp", "Display Ramp Response", 56);
    Impulse = make_check(this, "Impulse", "Impulse", "Display Impulse Response", 64);
    const text_box_controls box = make_text_box(this, "Time Text Data");
    DataBox = box.box;
    DataText = box.memo;
    PrintDat = box.print;
    CopyDat = box.copy;
    SaveDat = box.save;
    Close1 = box.close;
    print->OnClick = bind_event(this, &TTimeGraf::printClick);
    copy->OnClick = bind_event(this, &TTimeGraf::copyClick);
    limits->OnClick = bind_event(this, &TTimeGraf::limitsClick);
    Text->OnClick = bind_event(this, &TTimeGraf::TextClick);
    Save->OnClick = bind_event(this, &TTimeGraf::SaveClick);
    Exit->OnClick = bind_event(this, &TTimeGraf::ExitClick);
    Base->OnClick = bind_event(this, &TTimeGraf::BaseClick);
    Step->OnClick = bind_event(this, &TTimeGraf::StepClick);
    Ramp->OnClick = bind_event(this, &TTimeGraf::RampClick);
    Impulse->OnClick = bind_event(this, &TTimeGraf::ImpulseClick);
    PrintDat->OnClick = bind_event(this, &TTimeGraf::PrintDatClick);
    CopyDat->OnClick = bind_event(this, &TTimeGraf::CopyDatClick);
    SaveDat->OnClick = bind_event(this, &TTimeGraf::SaveDatClick);
    Close1->OnClick = bind_event(this, &TTimeGraf::Close1Click);
    bind_graph_form_events(this);
}

void TTimeGraf::SetDataModeCaptions(bool data_mode) {
    Step->SetCaption(data_mode ? "Output" : "Step");
    Ramp->SetCaption(data_mode ? "Input" : "Ramp");
    Impulse->SetVisible(!data_mode);
}

// The boxes are set under the creating flag, so their handlers do not write back.
void TTimeGraf::load_boxes() {
    data& d = current();
    Base->SetChecked(flag_on(settings, F::Base));
    Step->SetChecked(flag_on(settings, F::Step));
    Ramp->SetChecked(flag_on(settings, F::Ramp));
    Impulse->SetChecked(flag_on(settings, F::Impulse));
    d.dispbase = Base->Checked();
    d.lstep = Step->Checked();
    d.lramp = Ramp->Checked();
    d.limpulse = Impulse->Checked();
}

void TTimeGraf::FormCreate(TObject*) {
    guarded_handler(12007, [&] {
        creating = true;
        on_scope_exit done([&] { creating = false; });
        byte_guard busy(drawbusy, std::uint8_t{1});
        if (!Visible() && pending_graph_init != nullptr) settings = pending_graph_init;
        load_boxes();
        current().val = 0;
        base().val = 0;
        base().lasbase = 1;
        current().image = Monte;
        base().image = Monte;
        last_window_state = 0;
    });
}

void TTimeGraf::FormShow(TObject*) {
    if (creating) return;
    guarded_handler(12013, [&] {
        if (print->CanFocus()) print->SetFocus();
        ApplyHints(hints_enabled != 0);
        creating = true;
        on_scope_exit done([&] { creating = false; });
        load_boxes();
    });
}

void TTimeGraf::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Text, Save, Exit, Base, Step, Ramp,
                                                      Impulse, DataText, PrintDat, CopyDat, SaveDat, Close1})
        c->SetShowHint(on);
}

void TTimeGraf::FormPaint(TObject*) {
    if (drawbusy || design_loading || painting_suspended) return;
    guarded_handler(12000, [&] {
        data& d = current();
        DataBox->SetColor(design_objects().active_palette.foregrcolor);
        Base->SetVisible(d.baseen != 0);
        set_flag(settings, F::Impulse, Impulse->Checked());
        d.limpulse = Impulse->Checked() && Impulse->Visible();
        paint_graph_window(*this, d, base());
    });
}

void TTimeGraf::printClick(TObject*) {
    guarded_handler(12001, [&] { print_graph_window(*this, current(), base()); });
}
void TTimeGraf::copyClick(TObject*) {
    guarded_handler(12002, [&] { copy_graph_window(*this, current(), base()); });
}
void TTimeGraf::limitsClick(TObject*) {
    guarded_handler(12006, [&] { limits_graph_window(*this, current(), base()); });
}

void TTimeGraf::box_click(int point, TCheckBox* box, std::uint8_t& field, int flag) {
    if (creating) return;
    guarded_handler(point, [&] {
        field = box->Checked();
        set_flag(settings, flag, box->Checked());
        Repaint();
        if (DataBox->Visible()) {
            text_refill_request = 1;
            TextClick(nullptr);
        }
    });
}

void TTimeGraf::StepClick(TObject*) { box_click(12003, Step, current().lstep, F::Step); }
void TTimeGraf::RampClick(TObject*) { box_click(12004, Ramp, current().lramp, F::Ramp); }
void TTimeGraf::ImpulseClick(TObject*) { box_click(12005, Impulse, current().limpulse, F::Impulse); }
void TTimeGraf::BaseClick(TObject*) {
    if (creating) return;
    guarded_handler(12012, [&] {
        current().dispbase = Base->Checked();
        set_flag(settings, F::Base, Base->Checked());
        Repaint();
    });
}

void TTimeGraf::TextClick(TObject*) {
    guarded_handler(12014, [&] {
        if (DataBox->Visible() && !text_refill_request) {
            DataBox->Hide();
            text_refill_request = 0;
            return;
        }
        text_refill_request = 0;
        const text_columns c = time_text_columns(Step->Checked() && Step->Visible(), Ramp->Checked() && Ramp->Visible(),
                                                 Impulse->Checked() && Impulse->Visible());
        fill_text_box(DataText, write_graph_text_data(current(), c.a, c.b, c.c));
        DataBox->Show();
        DataBox->BringToFront();
        Repaint();
    });
}

void TTimeGraf::PrintDatClick(TObject*) {
    guarded_handler(12015, [&] { print_text_data(DataText, "Time DataText"); });
}
void TTimeGraf::CopyDatClick(TObject*) {
    guarded_handler(12016, [&] { copy_edit_to_clipboard(DataText); });
}
void TTimeGraf::SaveDatClick(TObject*) {
    guarded_handler(12017, [&] { save_memo_to_file(DataText, Main != nullptr ? Main->SaveData : nullptr); });
}
void TTimeGraf::Close1Click(TObject*) {
    guarded_handler(12018, [&] { DataBox->Hide(); });
}
void TTimeGraf::ExitClick(TObject*) {
    guarded_handler(12008, [&] { Close(); });
}
void TTimeGraf::FormClose(TObject*, TCloseAction& action) {
    guarded_handler(12021, [&] {
        action = caHide;
        close_child_window(this);
    });
}

void TTimeGraf::FormResize(TObject*) {
    if (creating) return;
    guarded_handler(12019, [&] {
        layout_text_box(DataBox, DataText, PrintDat, CopyDat, SaveDat, Close1, ClientHeight());
        const tool_row_metrics m = main_tool_row();
        const int h = m.h, w = m.w, g = m.g;
        int left = g;
        for (TButton* b : {print, copy, limits, Text, Save}) {
            b->SetBounds(left, 0, w, std::max(1, h - 1));
            left += g + w;
        }
        Exit->SetBounds(Save->Visible() ? 6 * g + 5 * w : 5 * g + 4 * w, 0, w, std::max(1, h - 1));
        Base->SetLeft(Exit->Left() + Exit->Width() + 8);
        Step->SetLeft(std::max(Base->Left() + Base->Width() + 5,
                               ClientWidth() - Step->Width() - Ramp->Width() - Impulse->Width() - 15));
        Ramp->SetLeft(Step->Left() + Step->Width());
        Impulse->SetLeft(Ramp->Left() + Ramp->Width());
        data& c = current();
        for (data* r : {&current(), &base()}) r->size.x = ClientWidth() - 2 * c.org.x;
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

void TTimeGraf::RedrawMarkerReadouts() { redraw_marker_readouts(*this, Note, Line, current()); }

void TTimeGraf::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    guarded_handler(12009, [&] {
        data& d = current();
        if (button == mbLeft) {
            d.cursor.x = x;
            d.cursor.y = y;
            d.readout_state = 1;
            d.readout_button[0] = 1;
            d.readout_button[1] = 0;
            show_cursor_readout(*this, Note, Line, d);
            return;
        }
        if (button != mbRight) return;
        if (const int i = cartesian_marker_at(d, x)) {
            delete_marker(d, false, i);
            Repaint();
            return;
        }
        add_cartesian_marker(d, x, y);
        d.cursor.x = x;
        d.cursor.y = y;
        {
            byte_guard marker(d.readout_button[1], std::uint8_t{1});
            byte_guard shown(d.readout_button[0], std::uint8_t{0});
            show_cursor_readout(*this, Note, Line, d);
        }
        Note->Hide();
        Line->Hide();
        Repaint();
    });
}

void TTimeGraf::FormMouseMove(TObject*, TShiftState, int x, int y) {
    data& d = current();
    if (!d.readout_button[0]) return;
    guarded_handler(12011, [&] {
        d.cursor.x = x;
        d.cursor.y = y;
        d.readout_button[1] = 0;
        show_cursor_readout(*this, Note, Line, d);
    });
}

void TTimeGraf::FormMouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    guarded_handler(12010, [&] {
        current().readout_state = 0;
        hide_cursor_readout(Note, Line, current());
        // The page is drawn again: the box and the cursor line must not stay behind.
        Repaint();
    });
}

void TTimeGraf::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(12020, [&] {
        std::optional<byte_guard<std::uint8_t>> busy(std::in_place, drawbusy, std::uint8_t{1});
        auto& slots = Main->FrozenTimeGraf;
        const int slot = free_frozen_slot(slots);
        if (slot < 0) {
            busy.reset();
            show_notice("ERROR!", "Number of Time Graphs Exceeded");
            return;
        }
        if (slots[slot].get() == nullptr) {
            data_init* keep_pending = pending_graph_init;
            pending_graph_init = settings;
            on_scope_exit restore([&] { pending_graph_init = keep_pending; });
            slots[slot] = CreateForm<TTimeGraf>(Main);
        }
        TTimeGraf* f = slots[slot].get();
        f->current() = current();
        f->base() = base();
        f->current().image = f->Monte;
        f->base().image = f->Monte;
        f->settings = settings;
        f->Step->SetCaption(Step->Caption());
        f->Ramp->SetCaption(Ramp->Caption());
        f->Impulse->SetVisible(Impulse->Visible());
        f->SetName("FrozenTimeGraf" + std::to_string(slot));
        f->SetCaption(Caption() + " --FROZEN");
        f->Save->SetVisible(false);
        Main->PositionChildWindow(f, false);
        f->SetWidth(Width());
        f->SetHeight(Height());
        busy.reset();
        show_result_window(f, false);
    });
}

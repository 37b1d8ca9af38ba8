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

namespace {

constexpr TGraphFrame::handler_points time_graph_points{
    .print = 12001, .copy = 12002, .limits = 12006, .text = 12014, .print_text = 12015, .copy_text = 12016,
    .save_text = 12017, .close_text = 12018, .press = 12009, .move = 12011, .release = 12010, .freeze = 12020,
    .close = 12021, .create = 12007, .show = 12013, .paint = 12000, .resize = 12019, .base = 12012, .exit = 12008};

}  // namespace

TTimeGraf::TTimeGraf(TComponent* owner) : TTraceGraf(owner, time_graph_points) {
    SetCaption("TimeGraf");
    SetBounds(80, 80, 820, 560);
    SetMinClientSize(least_time_client_width, least_response_client_height);
    SetColor(clWhite);
    build_strip({.print = "PrintTime Display",
                 .copy = "Copy Time Display to Windows Clipboard",
                 .text = "Display Time Text Data",
                 .freeze = "Freeze the Time Display into a New Window",
                 .base = "Display Base Background Time"});
    Step = make_check(this, "Step", "Step", "Display Step Response", 56);
    Ramp = make_check(this, "Ramp", "Ramp", "Display Ramp Response", 56);
    Impulse = make_check(this, "Impulse", "Impulse", "Display Impulse Response", 64);
    build_text_table("Time Text Data");
    Step->OnClick = bind_event(this, &TTimeGraf::StepClick);
    Ramp->OnClick = bind_event(this, &TTimeGraf::RampClick);
    Impulse->OnClick = bind_event(this, &TTimeGraf::ImpulseClick);
    wire_trace_events();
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

void TTimeGraf::load_options() { load_boxes(); }

void TTimeGraf::show_options() {
    creating = true;
    on_scope_exit done([&] { creating = false; });
    load_boxes();
}

void TTimeGraf::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Text, Save, Exit, Base, Step, Ramp,
                                                      Impulse, DataText, PrintDat, CopyDat, SaveDat, Close1})
        c->SetShowHint(on);
}

void TTimeGraf::paint_page() {
    data& d = current();
    DataBox->SetColor(design_objects().active_palette.foregrcolor);
    Base->SetVisible(d.baseen != 0);
    set_flag(settings, F::Impulse, Impulse->Checked());
    d.limpulse = Impulse->Checked() && Impulse->Visible();
    paint_graph_window(*this, d, base());
}

void TTimeGraf::box_click(int point, TCheckBox* box, std::uint8_t& field, int flag) {
    if (creating) return;
    guarded_handler(point, [&] {
        field = box->Checked();
        set_flag(settings, flag, box->Checked());
        Repaint();
        refill_text();
    });
}

void TTimeGraf::StepClick(TObject*) { box_click(12003, Step, current().lstep, F::Step); }
void TTimeGraf::RampClick(TObject*) { box_click(12004, Ramp, current().lramp, F::Ramp); }
void TTimeGraf::ImpulseClick(TObject*) { box_click(12005, Impulse, current().limpulse, F::Impulse); }

std::vector<std::string> TTimeGraf::text_lines() {
    const text_columns c = time_text_columns(Step->Checked() && Step->Visible(), Ramp->Checked() && Ramp->Visible(),
                                             Impulse->Checked() && Impulse->Visible());
    return write_graph_text_data(current(), c.a, c.b, c.c);
}

void TTimeGraf::lay_out_boxes() {
    Base->SetLeft(Exit->Left() + Exit->Width() + 8);
    Step->SetLeft(std::max(Base->Left() + Base->Width() + 5,
                           ClientWidth() - Step->Width() - Ramp->Width() - Impulse->Width() - 15));
    Ramp->SetLeft(Step->Left() + Step->Width());
    Impulse->SetLeft(Ramp->Left() + Ramp->Width());
}

// ---- Freeze ------------------------------------------------------------------------------------

TTraceGraf* TTimeGraf::frozen_slot(int& slot) { return take_frozen_slot(Main->FrozenTimeGraf, settings, Main, slot); }

void TTimeGraf::copy_into_frozen(TTraceGraf& copy) {
    auto& f = static_cast<TTimeGraf&>(copy);
    f.Step->SetCaption(Step->Caption());
    f.Ramp->SetCaption(Ramp->Caption());
    f.Impulse->SetVisible(Impulse->Visible());
}

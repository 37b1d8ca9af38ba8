// The distributed page's handlers: the source and load resistances (and the line impedance that
// follows the load), the lumped-element Q of line designs, the first-stub pair, the stub shapes,
// the topology spinner, the stub terminations, "VSG Analysis", the options that only mark the
// line results stale and re-synthesise the open line windows, and those that only open up other
// boxes. The options themselves are read from their controls when the distributed synthesis runs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "circuit/lines/line_state.h"
#include "circuit/lines/width_table.h"
#include "circuit/open_load.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

using namespace calvera::ui::refresh;
namespace rules = calvera::design;

namespace {

constexpr int load_failure_point = 42;
constexpr int source_failure_point = 43;

// The impedance-to-width table of the line model depends on the substrate: every substrate
// change throws it away, and the next width lookup builds it afresh.
void invalidate_line_model() { invalidate_width_table(); }

void clear_line_twice(TMain& m) {
    m.ClearLineResults();
    m.ClearLineResults();
}

// After a termination of the line page is stored: a load the design takes as open (0, or 1e12
// times the source and up) becomes the open load, with the line impedance following the source; then, unless a design is being read, the design is stale.
// False when the handler ends there.
bool line_termination_stored(TMain& m) {
    if (calvera::loads::taken_as_open_load(TRg, TRl)) {
        TRl = calvera::loads::open_load(TRg, TRl);
        TZo = TRg;
    }
    if (design_loading) return false;
    m.ResetDesign();
    m.ResetDesign();
    return true;
}

}  // namespace

void TMain::ETRgChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(source_failure_point, [&] {
        // In matching mode "Line Zo" supplies the source.
        TEdit* source = Zmode ? ETZo : ETRg;
        const std::string text = source->Text();
        if (text.empty()) return;
        TRg = parse_value(text);
        if (!line_termination_stored(*this)) return;
        if (TRg == 0 && !rules::states_zero(text)) return;
        RefreshDistributedTopologies();
        RefreshControls();
        if (auto_update && TRg != 0) AutoResynthLineFromEdit(source);
    });
}

void TMain::ETRlChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(load_failure_point, [&] {
        const std::string text = ETRl->Text();
        if (text.empty()) return;
        TZo = TRl = parse_value(text);
        if (!line_termination_stored(*this)) return;
        if ((TRl != 0 && !calvera::loads::taken_as_open_load(TRg, TRl)) || text[0] != '.') {
            RefreshDistributedTopologies();
            RefreshControls();
            if (auto_update && TRl != 0) AutoResynthLineFromEdit(ETRl);
        }
    });
}

// The default Q of the lumped elements in line designs.
void TMain::line_q_change(TEdit* edit, double& q) {
    if (controls_updating) return;
    q = static_cast<double>(parse_value(edit->Text()));
    clear_line_twice(*this);
    RefreshControls();
    if (auto_update) AutoResynthLineFromEdit(edit);
}

void TMain::ETlqChange(TObject* /*Sender*/) { line_q_change(ETlq, line_losses[0]); }
void TMain::ETcqChange(TObject* /*Sender*/) { line_q_change(ETcq, line_losses[1]); }

// No guard: checking the other box runs its handler in full inside this one.
void TMain::first_stub_click(TCheckBox* clicked, TCheckBox* other) {
    if (rules::keep_one_checked(clicked->Checked(), other->Checked()) && !other->Checked()) other->SetChecked(true);
    RefreshControls();
    AutoResynthLine();
}

void TMain::TseriesClick(TObject* /*Sender*/) { first_stub_click(Tseries, Tshunt); }
void TMain::TshuntClick(TObject* /*Sender*/) { first_stub_click(Tshunt, Tseries); }

// "Radial Stubs" and "Delta Stubs": at most one stub shape.
void TMain::stub_shape_click(TCheckBox* clicked, TCheckBox* other) {
    if (controls_updating || design_loading) return;
    if (other->Checked() && !rules::keep_at_most_one(clicked->Checked(), true)) {
        byte_guard updating(controls_updating, std::uint8_t{1});
        other->SetChecked(false);
    }
    RefreshControls();
    clear_line_twice(*this);
    AutoResynthLine();
}

void TMain::ETradClick(TObject* /*Sender*/) { stub_shape_click(ETrad, ETdel); }
void TMain::ETdelClick(TObject* /*Sender*/) { stub_shape_click(ETdel, ETrad); }

void TMain::ETDistribTopTabChange(TObject* /*Sender*/) {
    spin_combo_box(ETDistribTop, ETDistribTopTab, distrib_top_bar_);
    ETDistribTopChange(ETDistribTop);
}

void TMain::ZstubendClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    RefreshControls();
    ResetDesign();
    AutoResynthLine();
}

void TMain::Trn_Gen_BiasClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    // Setting the twin runs its handler, which stores the option and marks the results stale.
    GenBias->SetChecked(Trn_Gen_Bias->Checked());
    if (auto_update) regraph_continuous_displays(false);
}

// The stub and layout options: controls, line results stale, re-synthesis.
void TMain::LineOptionChange(TObject* /*Sender*/) {
    if (controls_updating || design_loading) return;
    RefreshControls();
    clear_line_twice(*this);
    AutoResynthLine();
}

// The same with only the updating guard, the results marked stale before the refresh.
void TMain::LineOptionClearFirstChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    clear_line_twice(*this);
    RefreshControls();
    AutoResynthLine();
}

// An option that only decides which of the page's boxes are shown (the synthesis does not read
// it): the page follows, the line results stay current.
void TMain::LineBoxesChange(TObject* /*Sender*/) {
    if (controls_updating || design_loading) return;
    RefreshControls();
}

// ---- the substrate

// The conductor thickness and the dielectric height: the line results are stale; a geometry
// that cannot be a substrate is kept in the edit but not re-synthesised.
void TMain::substrate_change(TEdit* edit, int failure_point) {
    if (layout_updating) return;
    guarded_handler(failure_point, [&] {
        invalidate_line_model();
        clear_line_twice(*this);
        bool accepted = false;
        if (edit == Strip_Thick || edit == Diel_Height) {
            const double t = static_cast<double>(parse_value(Strip_Thick->Text()));
            const double h = static_cast<double>(parse_value(Diel_Height->Text()));
            accepted = rules::substrate_geometry_accepted(t, h, edit == Strip_Thick);
        } else {
            accepted = parse_value(edit->Text()) != 0;
        }
        if (!accepted) return;
        const int caret = edit->SelStart();
        const bool runs = implementation.transline && auto_update && !vanter_mode;
        AutoResynthLine();
        if (runs) {
            if (edit->Visible() && edit->Enabled() && edit->CanFocus()) edit->SetFocus();
            edit->SetSelStart(caret);
        }
    });
}

void TMain::Strip_ThickChange(TObject* /*Sender*/) { substrate_change(Strip_Thick, 67); }
void TMain::Diel_HeightChange(TObject* /*Sender*/) { substrate_change(Diel_Height, 68); }
void TMain::Cover_HeightChange(TObject* /*Sender*/) { substrate_change(Cover_Height, 68001); }
void TMain::Suspend_HeightChange(TObject* /*Sender*/) { substrate_change(Suspend_Height, 68002); }

// "With Cover" and "Unbalanced".
void TMain::ETCoverClick(TObject* /*Sender*/) {
    if (controls_updating || design_loading) return;
    invalidate_line_model();
    ResetDesign();
    ResetDesign();
    RefreshControls();
    AutoResynthLine();
}

// The physical line type: the page lays out the substrate fields of the type, and the width
// and gap limits apply to every type but "RGLC", so they are applied afresh (without a re-run of
// their own: the type's re-run follows).
void TMain::PhysTypeClick(TObject* /*Sender*/) {
    if (layout_updating) return;
    invalidate_line_model();
    {
        byte_guard rebuilding(layout_updating, std::uint8_t{1});
        const int last = PhysType->Items()->Count() - 1;
        PhysType->SetItemIndex(std::clamp(PhysType->ItemIndex(), 0, last));
    }
    ResetDesign();
    ResetDesign();
    RefreshControls();
    {
        byte_guard automatic(auto_update, std::uint8_t{0});
        ETlimitsClick(ETlimits);
    }
    AutoResynthLine();
}

// ---- the geometry limits

namespace {

// The limit edits in the order of `entered_limits`, with their failure points.
std::array<TEdit*, 4> limit_edits(const TMain& m) { return {m.WidMax, m.WidMin, m.GapMax, m.GapMin}; }
constexpr int limit_failure_points[4] = {97, 98, 99, 100};
constexpr int apply_limits_failure_point = 101;

}  // namespace

void TMain::store_geometry_limit(int which) {
    TEdit* edit = limit_edits(*this)[static_cast<std::size_t>(which)];
    const long double metres = rules::limit_in_metres(parse_value(edit->Text()), ETunits);
    entered_limits[which] = metres;
    applied_limits[which] = rules::applied_limit(metres, ETlimits->Checked(), PhysType->ItemIndex());
    if (which == 0) set_width_upper_limit(applied_limits[0]);
    if (which == 1) set_width_lower_limit(applied_limits[1]);
    if (which == 2) set_gap_upper_limit(applied_limits[2]);
    if (which == 3) set_gap_lower_limit(applied_limits[3]);
}

void TMain::geometry_limit_change(int which, int failure_point) {
    if (design_loading) return;
    guarded_handler(failure_point, [&] {
        store_geometry_limit(which);
        if (limits_applying) return;
        clear_line_twice(*this);
        RefreshControls();
        if (auto_update) AutoResynthLineFromEdit(limit_edits(*this)[static_cast<std::size_t>(which)]);
    });
}

void TMain::WidMaxChange(TObject* /*Sender*/) { geometry_limit_change(0, limit_failure_points[0]); }
void TMain::WidMinChange(TObject* /*Sender*/) { geometry_limit_change(1, limit_failure_points[1]); }
void TMain::GapMaxChange(TObject* /*Sender*/) { geometry_limit_change(2, limit_failure_points[2]); }
void TMain::GapMinChange(TObject* /*Sender*/) { geometry_limit_change(3, limit_failure_points[3]); }

// "Apply Limits": the four limits stored afresh, then one re-run for all of them.
void TMain::ETlimitsClick(TObject* /*Sender*/) {
    if (design_loading) return;
    guarded_handler(apply_limits_failure_point, [&] {
        {
            byte_guard applying(limits_applying, std::uint8_t{1});
            WidMaxChange(WidMax);
            WidMinChange(WidMin);
            GapMaxChange(GapMax);
            GapMinChange(GapMin);
        }
        clear_line_twice(*this);
        RefreshControls();
        if (auto_update) AutoResynthLineFromEdit(GapMin);
    });
}

// The radial "Apply Limits": the angle limits are read from their edits when the synthesis runs,
// so only the results go stale and the open windows are re-run.
void TMain::ETradlimitsClick(TObject* /*Sender*/) {
    if (design_loading) return;
    guarded_handler(apply_limits_failure_point, [&] {
        clear_line_twice(*this);
        RefreshControls();
        if (auto_update) AutoResynthLineFromEdit(AngMin);
    });
}

// ---- the dielectric constant

// The two dielectric lists show the same material; with "Er Selection Losses" ticked the loss
// list takes the same item. The chosen material's Er (or the typed value) goes into the Er edit,
// and the velocity on the line follows once.
void TMain::ETVo_SelectChange(TObject* /*Sender*/) {
    if (controls_updating || layout_updating) return;
    guarded_handler(102, [&] {
        const int index = ETVo_Select->ItemIndex();
        {
            byte_guard updating(controls_updating, std::uint8_t{1});
            ETVo_Select2->SetItemIndex(index);
            if (index < 0) ETVo_Select2->SetText(ETVo_Select->Text());
            if (ER_Loss->Checked() && ER_Loss->Visible() && index < Diel_Loss_Select->Items()->Count())
                Diel_Loss_Select->SetItemIndex(index);
            // The Er edit's own change event is held off here: the velocity is taken once, below.
            if (index >= 0 && index < ETVo_Select->Items()->Count()) {
                ETVo->SetText(material_value(ETVo_Select->Items()->Strings(index)));
            } else if (index == -1 && !ETVo_Select->Text().empty()) {
                ETVo->SetText(ETVo_Select->Text());
            }
        }
        invalidate_line_model();
        ETVoChange(ETVo);
    });
}

void TMain::ETVo_Select2Change(TObject* /*Sender*/) {
    ETVo_Select->SetItemIndex(ETVo_Select2->ItemIndex());
    if (ETVo_Select2->ItemIndex() < 0) ETVo_Select->SetText(ETVo_Select2->Text());
    ETVo_SelectChange(ETVo_Select);
}

// The velocity on the line from the Er edit; an Er of 0 or no number stores nothing. While the
// control refresh runs it, it only stores.
void TMain::ETVoChange(TObject* /*Sender*/) {
    rules::line_velocity v;
    if (refresh_hold) {
        if (rules::velocity_from_er(read_value(ETVo), v)) {
            TVo = v.metres_per_second;
            PVo = v.percent_of_light;
        }
        return;
    }
    if (controls_updating || layout_updating || design_loading) return;
    guarded_handler(39, [&] {
        if (!rules::velocity_from_er(read_value(ETVo), v)) return;
        TVo = v.metres_per_second;
        PVo = v.percent_of_light;
        clear_line_twice(*this);
        RefreshControls();
        invalidate_line_model();
        if (TVo == 0 || !auto_update) return;
        // A typed Er keeps its list focused, with the caret where the user left it.
        TComboBox* list = ETVo_Select2->Showing() ? ETVo_Select2 : ETVo_Select;
        const int caret = list->SelStart();
        AutoResynthLineFromEdit(ETVo);
        if (ETVo_Select->ItemIndex() < 0) {
            if (list->CanFocus()) list->SetFocus();
            list->SetSelStart(caret);
        }
    });
}

// ---- the dielectric lists: open wide, closed at their own width (the Er edit beside them is
// narrower than the material names)

void TMain::ETVo_SelectDropDown(TObject* /*Sender*/) { open_material_list(ETVo_Select, ETVo_Select->Width()); }
void TMain::ETVo_Select2DropDown(TObject* /*Sender*/) { open_material_list(ETVo_Select2, ETVo_Select2->Width()); }
void TMain::ETVo_SelectCloseUp(TObject* /*Sender*/) { close_material_list(ETVo_Select, ETVo_Select->Width()); }
void TMain::ETVo_Select2CloseUp(TObject* /*Sender*/) { close_material_list(ETVo_Select2, ETVo_Select2->Width()); }

// "Adjust Length on Max Limit" and "Adjust Width on Max Limit" exclude each other: unchecking
// the other box runs its handler, which does the rest.
void TMain::radial_adjust_click(TCheckBox* clicked, TCheckBox* other) {
    if (controls_updating || design_loading) return;
    if (clicked->Checked() && other->Checked()) {
        other->SetChecked(rules::keep_at_most_one(true, true));
        return;
    }
    LineOptionChange(clicked);
}

void TMain::ETadjradlenClick(TObject* /*Sender*/) { radial_adjust_click(ETadjradlen, ETadjradwid); }
void TMain::ETadjradwidClick(TObject* /*Sender*/) { radial_adjust_click(ETadjradwid, ETadjradlen); }

void TMain::bind_line_page() {
    Strip_Thick->OnChange = bind_event(this, &TMain::Strip_ThickChange);
    Diel_Height->OnChange = bind_event(this, &TMain::Diel_HeightChange);
    Cover_Height->OnChange = bind_event(this, &TMain::Cover_HeightChange);
    Suspend_Height->OnChange = bind_event(this, &TMain::Suspend_HeightChange);
    for (TCheckBox* box : {ETCover, ETUnbal}) box->OnClick = bind_event(this, &TMain::ETCoverClick);
    PhysType->OnClick = bind_event(this, &TMain::PhysTypeClick);
    WidMax->OnChange = bind_event(this, &TMain::WidMaxChange);
    WidMin->OnChange = bind_event(this, &TMain::WidMinChange);
    GapMax->OnChange = bind_event(this, &TMain::GapMaxChange);
    GapMin->OnChange = bind_event(this, &TMain::GapMinChange);
    ETlimits->OnClick = bind_event(this, &TMain::ETlimitsClick);
    ETradlimits->OnClick = bind_event(this, &TMain::ETradlimitsClick);
    ETVo_Select->OnDropDown = bind_event(this, &TMain::ETVo_SelectDropDown);
    ETVo_Select2->OnDropDown = bind_event(this, &TMain::ETVo_Select2DropDown);
    ETVo_Select->OnCloseUp = bind_event(this, &TMain::ETVo_SelectCloseUp);
    ETVo_Select2->OnCloseUp = bind_event(this, &TMain::ETVo_Select2CloseUp);
    ETadjradlen->OnClick = bind_event(this, &TMain::ETadjradlenClick);
    ETadjradwid->OnClick = bind_event(this, &TMain::ETadjradwidClick);
    ETadjlen->OnClick = bind_event(this, &TMain::LineOptionChange);
    ETRg->OnChange = bind_event(this, &TMain::ETRgChange);
    ETZo->OnChange = bind_event(this, &TMain::ETRgChange);
    ETRl->OnChange = bind_event(this, &TMain::ETRlChange);
    ZTerm->OnChange = bind_event(this, &TMain::ETRlChange);
    ETlq->OnChange = bind_event(this, &TMain::ETlqChange);
    ETcq->OnChange = bind_event(this, &TMain::ETcqChange);
    Tseries->OnClick = bind_event(this, &TMain::TseriesClick);
    Tshunt->OnClick = bind_event(this, &TMain::TshuntClick);
    ETrad->OnClick = bind_event(this, &TMain::ETradClick);
    ETdel->OnClick = bind_event(this, &TMain::ETdelClick);
    ETDistribTopTab->OnChange = bind_event(this, &TMain::ETDistribTopTabChange);
    Zstubend->OnClick = bind_event(this, &TMain::ZstubendClick);
    Trn_Gen_Bias->OnClick = bind_event(this, &TMain::Trn_Gen_BiasClick);
    for (TCheckBox* box : {ETequal, ETostub, ETequalFin, ETAlternate, ETsplit, ETfixwid, ETfixres, ETfixrad,
                           ETradsplit, ETRadAlternate})
        box->OnClick = bind_event(this, &TMain::LineOptionChange);
    ETGroundSide->OnClick = bind_event(this, &TMain::LineOptionChange);
    for (TEdit* edit : {ETsplitrat, ETwidval, ETresval, ETradval, ETsplitang})
        edit->OnChange = bind_event(this, &TMain::LineOptionChange);
    for (TCheckBox* box : {ETStubEqu, ETOpenShuntStubs, ETSetAlias})
        box->OnClick = bind_event(this, &TMain::LineOptionClearFirstChange);
    // The resonator options the synthesis reads (some also decide which boxes the page shows):
    // "Wide Band", "Via Ends", "Pinned", "Tapped", the hairpin's "Tuning Type 1", the offset of
    // shaped stubs from the feed line and "Optimize" (no width trim of the stubs).
    for (TCheckBox* box : {ETWideBand, ETViaEnds, ETPinned, ETTapped, HairTune1, ETOffset, ETOptimize})
        box->OnClick = bind_event(this, &TMain::LineOptionChange);
    ETOffsetVal->OnChange = bind_event(this, &TMain::LineOptionChange);
    // "Set Center Zo" (or "Set Line Width:") and the two "Set Gap Width" boxes open their value
    // edits; the synthesis reads neither the boxes nor the edits.
    for (TCheckBox* box : {ETSetZ, ETSetHgap, ETSetRHgap}) box->OnClick = bind_event(this, &TMain::LineBoxesChange);
}

// The distributed page's handlers: the source and load resistances (and the line impedance that
// follows the load), the lumped-element Q of line designs, the first-stub pair, the stub shapes,
// the topology spinner, the stub terminations, "VSG Analysis" and the options that only mark the
// line results stale and re-synthesise the open line windows. The options themselves are read
// from their controls when the distributed synthesis runs.
#include <cstdint>
#include <string>

#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/display_links.h"
#include "ui/main_refresh_rules.h"
#include "ui/main_state.h"
#include "ui/main_window.h"

using namespace calvera::ui::refresh;
namespace rules = calvera::design;

namespace {

constexpr int load_failure_point = 42;
constexpr int source_failure_point = 43;

void clear_line_twice(TMain& m) {
    m.ClearLineResults();
    m.ClearLineResults();
}

// After a termination of the line page is stored: a load of 0 becomes an open load, with the
// line impedance following the source; then, unless a design is being read, the design is stale.
// False when the handler ends there.
bool line_termination_stored(TMain& m) {
    if (TRl == 0 && TRg != 0) {
        TRl = rules::open_load(TRg, TRl);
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
        if ((TRl != 0 && TRl != TRg * 1e15L) || text[0] != '.') {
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
    if (auto_update) regraph_continuous_displays(false, false);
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

// ---- the substrate

// The conductor thickness and the dielectric height: the line results are stale; a geometry
// that cannot be a substrate is kept in the edit but not re-synthesised.
void TMain::substrate_change(TEdit* edit, int failure_point) {
    guarded_handler(failure_point, [&] {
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

void TMain::ETCoverClick(TObject* /*Sender*/) {
    if (controls_updating || design_loading) return;
    ResetDesign();
    ResetDesign();
    RefreshControls();
    AutoResynthLine();
}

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
}

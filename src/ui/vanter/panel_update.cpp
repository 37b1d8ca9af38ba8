// The panel update and the controls that end in it: the order controls and the graph options,
// and the main window's refresh steps for the panel.
#include "ui/vanter/panel_links.h"

#include <string>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/range_checks.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/settings/settings_dialog.h"
#include "ui/vanter/panel_rules.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/panel_update.h"

namespace v = calvera::vanter;
using calvera::ui::class_editor;
using calvera::ui::vanter_links;

namespace {

void follow(TVanterBasic& panel, const char* name, bool visible) {
    if (auto* c = dynamic_cast<TControl*>(panel.FindComponent(name))) c->SetVisible(visible);
}

}  // namespace

// ---- the update -----------------------------------------------------------------------------

void TVanterBasic::VanterUpdate(int mode) {
    if (layout_updating || controls_updating) return;
    if (!InSettingsDialog) {
        if (!vanter_mode || !Main) return;
        if (vanter_links.view_painting && vanter_links.view_painting(*this)) return;
    }
    // Automatic re-synthesis stays off while the update writes the main window's controls and
    // comes back on every way out, a failure included: otherwise no later edit would design.
    byte_guard automatic(auto_update);
    guarded_handler(8858072, [&] { update_steps(mode); });
}

void TVanterBasic::update_steps(int mode) {
    if (!InSettingsDialog) {
        Main->ResetDesign();
        if (skip_vanter_update) {
            skip_vanter_update = 0;
            return;
        }
        // Mode 2 is the view update that leaves a shown message strip alone.
        if (mode != 2 && Main->ErrorMemo->Visible() && !real_time_updates) Main->ClearErrorClick(Main);
        AdvLabel->SetVisible(hints_enabled != 0);
    }
    auto_update = 0;
    ldb = 1;
    norderhi = 0;
    // The order is always forced on the panel: its edit and spinner stand in for the stop band.
    Zeros->SetVisible(false);
    Zeros->SetBounds(ForceOrder->Left(), ForceOrder->Top() + ForceOrder->Height() + 10, Zeros->Width(),
                     Zeros->Height());
    attach_spin_bar(BasOrd, BasOrdTab);
    ForceOrder->SetChecked(true);
    ForceOrder->SetEnabled(false);
    if (InSettingsDialog) return;

    mark_stop_band_rows();
    // The current implementation's list, its options and hints.
    ShowCurrentChoices();
    const std::string line = selected_text(TopoTrnSelect);
    ETOptimize->SetVisible(SetSub->Visible() && line != "Miniature Hairpin Resonators" && line != "Ring Resonators");
    if (FIRtaps->Visible()) FIRtaps->SetHeight((row_height > 0 ? row_height : 18) - 1);
    Main->FIRtapsTab->SetVisible(Main->FIRtaps->Visible());
    if (auto* c = dynamic_cast<TControl*>(Main->FindComponent("FIRtapstxt"))) c->SetVisible(Main->FIRtaps->Visible());
    LowButMinInd->BringToFront();
    LayoutCurrentPictures();

    // A diplexer or several bands have no class editor: the panel designs none of them.
    if (current_choice().cls == v::filter_class::none) {
        show_notice("Error!", "The Panel Designs Low Pass, High Pass, Band Pass and Band Stop Filters Only",
                    "Choose a Band Class on the Panel");
        return;
    }
    if (!calvera::ui::apply_panel_rules(*this)) return;
    apply_graph_range();

    if (vanter_links.prepare_views) vanter_links.prepare_views(*this);
    if (mode == 0 && vanter_links.run_design) vanter_links.run_design(*this);
    if (vanter_links.show_views) vanter_links.show_views(*this);
}

void TVanterBasic::mark_stop_band_rows() {
    const v::filter_class cls = current_choice().cls;
    if (TValueListEditor* editor = class_editor(*this, cls)) editor->SetCells(0, v::stop_band_row(cls), v::stop_band_placeholder);
    Requirements->SetCells(0, 2, v::forced_attenuation_key(itype));
}

void TVanterBasic::apply_graph_range() {
    const v::filter_class cls = current_choice().cls;
    TValueListEditor* editor = class_editor(*this, cls);
    if (!editor) return;
    if (auto_freq_scale) {
        Main->ApplyAutoGraphLimits(Main);
    } else if (is_checked_and_visible(AutoFreq)) {
        const double ws = static_cast<double>(parse_value(editor->Cells(1, v::stop_band_row(cls))) * two_pi);
        if (const auto r = v::automatic_graph_range(cls, cutfr, bw, ws)) {
            minf = r->wmin;
            maxf = r->wmax;
        }
    } else {
        // The typed range: checked like the main window's own limits; a refused pair leaves the
        // previous one in place.
        const double old_min = minf, old_max = maxf;
        minf = static_cast<double>(Main->read_value(Minf) * two_pi);
        maxf = static_cast<double>(Main->read_value(Maxf) * two_pi);
        bool refused = false;
        {
            byte_guard checking(auto_update, std::uint8_t{1});
            refused = check_frequency_range();
        }
        if (refused) {
            minf = old_min;
            maxf = old_max;
        }
    }
    RefreshFrequencyRange();
}

// ---- main window's refresh steps --------------------------------------------------------------

void TVanterBasic::RefreshButtons() {
    for (TSpeedButton* b : {BaseLumped, BaseDistrib, BaseActive, BaseSwCap, BaseDigital}) b->SetEnabled(true);
}

void TVanterBasic::RefreshPassBandRow() {
    const bool return_loss = ripple_as_return_loss && (itype == 3 || itype == 6);
    const std::string want = return_loss ? v::return_loss_key : v::attenuation_key;
    const std::string other = return_loss ? v::attenuation_key : v::return_loss_key;
    if (Requirements->RowCount() < 2 || Requirements->Cells(0, 1) != other) return;
    const std::string text = Requirements->Cells(1, 1);
    const long double value = text == pass_band_text ? pass_band_value : parse_value(text);
    // A value whose counterpart is 0 or infinite has none: the row keeps its key and value.
    const auto converted = v::convert_pass_band_row(static_cast<double>(value));
    if (!converted) return;
    pass_band_value = *converted;
    pass_band_text = format_value(*converted, 4, false, "dB");
    Requirements->SetCells(1, 1, pass_band_text);
    Requirements->SetCells(0, 1, want);
}

void TVanterBasic::RefreshFrequencyRange() {
    AutoFreq->SetVisible(!auto_freq_scale);
    OptionsFreq->SetVisible(!AutoFreq->Visible());
    Minf->SetVisible(true);
    Maxf->SetVisible(true);
    follow(*this, "Minftxt", true);
    follow(*this, "Maxftxt", true);
    const bool automatic = auto_freq_scale || is_checked_and_visible(AutoFreq);
    if (automatic && Main) {
        Main->write_value(Minf, minf / two_pi, 4, "Hz");
        Main->write_value(Maxf, maxf / two_pi, 4, "Hz");
    }
    Minf->SetEnabled(!automatic);
    Maxf->SetEnabled(!automatic);
    ApplyFreq->SetVisible(!automatic);
}

// ---- order ------------------------------------------------------------------------------------

bool TVanterBasic::SyncOrder() {
    if (InSettingsDialog || !Main) return true;
    Main->Order->SetText(BasOrd->Text());
    return true;
}

void TVanterBasic::ForceOrderClick(TObject*) {
    if (layout_updating || controls_updating || !vanter_mode) return;
    BasOrd->SetVisible(is_checked_and_visible(ForceOrder));
    BasOrd->SetHeight((row_height > 0 ? row_height : 18) - 1);
    follow(*this, "BasOrdtxt", BasOrd->Visible());
    BasOrdTab->SetVisible(BasOrd->Visible());
    const v::filter_class cls = current_choice().cls;
    TValueListEditor* editor = class_editor(*this, cls);
    if (ForceOrder->Checked()) {
        if (editor) editor->SetCells(0, v::stop_band_row(cls), v::stop_band_placeholder);
        if (itype < 4 || itype > 6) Requirements->SetCells(0, 2, v::stop_band_placeholder);
        return;
    }
    if (editor) editor->SetCells(0, v::stop_band_row(cls), v::stop_band_key(cls));
    if (Requirements->Cells(0, 2) == v::stop_band_placeholder) Requirements->SetCells(0, 2, "Stop Band Attenuation");
    ReapplyShape();
}

void TVanterBasic::BasOrdTabChange(TObject*) {
    if (!BasOrd->Enabled() || layout_updating || controls_updating || !vanter_mode) return;
    spin_edit_int(BasOrd, BasOrdTab, order_spin_position, 1, 20);
    ReapplyShape();
}

void TVanterBasic::BasOrdKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == 13) ReapplyShape();
}

// ---- graph options ------------------------------------------------------------------------------

void TVanterBasic::LinFreqClick(TObject*) {
    // The settings dialog's copy only keeps its own box.
    if (layout_updating || controls_updating || InSettingsDialog) return;
    logdef = LinFreq->Checked() ? 0 : 1;
    VanterUpdate(1);
}

void TVanterBasic::AutoFreqClick(TObject*) {
    if (layout_updating || controls_updating) return;
    if (InSettingsDialog) {
        if (auto* dialog = dynamic_cast<TInitialize*>(Owner())) dialog->RefreshControls();
        return;
    }
    // A box restored while the panel is hidden (the start-up settings) keeps the texts read
    // with it: the range is written from the design only on the shown panel.
    if (!Main || !vanter_mode) return;
    if (is_checked_and_visible(AutoFreq)) {
        Minf->SetEnabled(false);
        Maxf->SetEnabled(false);
        ApplyFreq->SetVisible(false);
        VanterUpdate(1);
        return;
    }
    // The full range stays behind the four-digit texts, so Apply does not move it.
    Main->write_value(Maxf, maxf / two_pi, 4, "Hz");
    Main->write_value(Minf, minf / two_pi, 4, "Hz");
    Minf->SetEnabled(true);
    Maxf->SetEnabled(true);
    ApplyFreq->SetVisible(true);
}

void TVanterBasic::ApplyFreqClick(TObject*) {
    if (layout_updating || controls_updating) return;
    VanterUpdate(1);
}

void TVanterBasic::MinfKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (!InSettingsDialog && Key == 13) ApplyFreqClick(this);
}

void TVanterBasic::MaxfKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (!InSettingsDialog && Key == 13) ApplyFreqClick(this);
}

// The handlers of the active and switched-capacitor pages and the remaining ones of the digital
// page: gains, constants, stage options, the digital transformation of the switched-capacitor
// design, the tap counts with their spinners, the sample rate and the sin x/x correction. They
// mark the results of their implementation stale and re-synthesise its open windows, or regraph
// the open displays; the synthesis reads the options from the controls when it runs.
#include <cstdint>
#include <cstdio>

#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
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

long double value_of(const TEdit* edit) { return parse_value(edit->Text()); }

void clear_active_twice(TMain& m) {
    m.ClearActiveResults();
    m.ClearActiveResults();
}

void clear_switched_cap_twice(TMain& m) {
    m.ClearSwitchedCapResults();
    m.ClearSwitchedCapResults();
}

void clear_digital_twice(TMain& m) {
    m.ClearDigitalResults();
    m.ClearDigitalResults();
}

// Focus back to a tap edit after its re-run.
void refocus(TEdit* edit) {
    if (edit->Visible() && edit->Enabled() && edit->CanFocus()) edit->SetFocus();
}

}  // namespace

// ---- active page

void TMain::AgainChange(TObject* /*Sender*/) {
    // A delay-equalised design scales its equaliser with the gain.
    if (on(Equal)) {
        ResetDesign();
    } else {
        clear_active_twice(*this);
    }
    RefreshControls();
    if (value_of(Again) != 0) AutoResynthActiveFromEdit(Again);
}

void TMain::active_constant_change(TEdit* edit) {
    clear_active_twice(*this);
    // A notice of this field that its text no longer gives goes now.
    WithdrawCorrectedEntryNotice();
    if (value_of(edit) != 0) AutoResynthActiveFromEdit(edit);
}

void TMain::ArconChange(TObject* /*Sender*/) { active_constant_change(Arcon); }
void TMain::AcompChange(TObject* /*Sender*/) { active_constant_change(Acomp); }

void TMain::TcapsClick(TObject* /*Sender*/) {
    PosPart->SetCaption(Tcaps->Checked() ? "Equal Caps Gain" : "Equal Resis Gain");
    clear_active_twice(*this);
    AutoResynthActive();
}

void TMain::ActiveOptionClick(TObject* /*Sender*/) {
    clear_active_twice(*this);
    RefreshControls();
    AutoResynthActive();
}

void TMain::ActiveOptionRefreshFirstClick(TObject* /*Sender*/) {
    RefreshControls();
    clear_active_twice(*this);
    AutoResynthActive();
}

// ---- switched-capacitor page

void TMain::SwDigitalClick(TObject* /*Sender*/) {
    {
        byte_guard automatic(auto_update, std::uint8_t{0});
        clear_switched_cap_twice(*this);
        clear_digital_twice(*this);
        RefreshControls();
        rewrite_stop_band_edits();
    }
    AutoResynthSwitchedCap();
}

void TMain::switched_cap_value_change(TEdit* edit) {
    clear_switched_cap_twice(*this);
    RefreshControls();
    if (value_of(edit) != 0) AutoResynthSwitchedCapFromEdit(edit);
}

void TMain::SgainChange(TObject* /*Sender*/) { switched_cap_value_change(Sgain); }
void TMain::ScconChange(TObject* /*Sender*/) { switched_cap_value_change(Sccon); }

void TMain::SrateChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    clear_switched_cap_twice(*this);
    clear_digital_twice(*this);
    RefreshControls();
    if (value_of(Srate) != 0) AutoResynthSwitchedCapFromEdit(Srate);
}

void TMain::SwitchedCapOptionClick(TObject* /*Sender*/) {
    clear_switched_cap_twice(*this);
    RefreshControls();
    AutoResynthSwitchedCap();
}

void TMain::SwitchedCapDigitalOptionClick(TObject* /*Sender*/) {
    clear_switched_cap_twice(*this);
    clear_digital_twice(*this);
    RefreshControls();
    AutoResynthSwitchedCap();
}

void TMain::SwitchedCapGuardedOptionClick(TObject* Sender) {
    if (controls_updating) return;
    SwitchedCapDigitalOptionClick(Sender);
}

void TMain::SwFirClick(TObject* Sender) {
    if (SwFir->Checked() && SwFIRType->Visible()) SwFIRType->BringToFront();
    SwitchedCapDigitalOptionClick(Sender);
}

// The op-amp box covers the design box while it shows; the response box below both stays in
// front.
void TMain::op_amp_parameters(bool show) {
    SwOpAmpDef->SetVisible(show);
    if (show) SwOpAmpDef->BringToFront();
    SwControls->BringToFront();
    RefreshControls();
    if (auto_update) regraph_continuous_displays(false);
}

void TMain::SwOpAmpSetClick(TObject* /*Sender*/) { op_amp_parameters(true); }
void TMain::SwActSetClick(TObject* /*Sender*/) { op_amp_parameters(false); }

// The rebuild shows the parameter box of an unticked box (and hides a ticked one's), and takes
// back the notice of a field that is no longer read.
void TMain::IdealPartsClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    RefreshControls();
}

void TMain::ParasiticEntryChange(TObject* /*Sender*/) { WithdrawCorrectedEntryNotice(); }

// ---- digital page (and the switched-capacitor taps)

void TMain::rewrite_stop_band_edits() {
    const long double scale = lhz ? 1.0L / two_pi : 1.0L;
    if (ldb) {
        write_value(F3, stopdb, 4, "");
        write_value(F3a, stopdbhi, 4, "");
    } else if (lfreq) {
        write_value(F3, stopfreq * scale, 4, "");
        write_value(F3a, stopfreqhi * scale, 4, "");
    } else if (lpass) {
        // Ratios are printed plainly.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(passf));
        write_text(F3, buffer, passf);
        std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(passfhi));
        write_text(F3a, buffer, passfhi);
    }
}

void TMain::NtapsChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    ResetDesign();
    RefreshControls();
    TEdit* taps = switched_cap() ? Nataps : Ntaps;
    if (ftype > 12 && fir()) {
        byte_guard automatic(auto_update, std::uint8_t{0});
        const long double before = sample_interval;
        sample_interval = static_cast<double>(rules::data_sample_interval(cutfr, norder, sample_interval));
        if (sample_interval != 0 && sample_interval != before)
            write_value(switched_cap() ? Srate : Frequency, 1.0L / sample_interval, 4, "");
    }
    if (!auto_update) return;
    if (norder <= 0) {
        if (fir()) refocus(taps);
        return;
    }
    if (!fir()) {
        RegraphContinuousFromEdit(Ntaps);
    } else if (switched_cap()) {
        AutoResynthSwitchedCap();
        refocus(Nataps);
    } else if (digital()) {
        regraph_all_displays(true);
        refocus(Ntaps);
    }
}

void TMain::FIRtapsChange(TObject* /*Sender*/) {
    clear_digital_twice(*this);
    RefreshControls();
    if (auto_update && value_of(FIRtaps) != 0) RegraphAllFromEdit(FIRtaps);
}

void TMain::FrequencyChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    clear_digital_twice(*this);
    RefreshControls();
    if (auto_update && sample_interval != 0 && value_of(Frequency) != 0) RegraphAllFromEdit(Frequency);
}

// The sin x/x correction and its order go straight into the parameter blocks of G(z) and of its
// window copies. The recursive forms read the correction from G(z)'s block before anything fills
// that block again, and the switched-capacitor page, which hides the box, builds its circuits from
// the same block: left to the next fill, a box just ticked gave a G(z) without the correction under
// a window that states it, and a box just cleared a switched-capacitor circuit that still carried
// the correction stage under a window that no longer states it.
void TMain::SyncDroopClick(TObject* /*Sender*/) {
    const std::uint8_t state = SyncDroop->Checked() ? 1 : 0;
    for (param* p : {&gz.param, &gzlcl.param, &gzmlcl.meml[1].param}) p->lsync = state;
    clear_digital_twice(*this);
    RefreshControls();
    if (auto_update) regraph_all_displays(true);
}

void TMain::SyncorClick(TObject* /*Sender*/) {
    const std::int32_t order = Syncor->ItemIndex() + 1;
    for (param* p : {&gz.param, &gzlcl.param, &gzmlcl.meml[1].param}) p->isync = order;
    clear_digital_twice(*this);
    if (auto_update) regraph_all_displays(true);
}

void TMain::DigitalOptionClick(TObject* /*Sender*/) {
    clear_digital_twice(*this);
    RefreshControls();
    if (auto_update) regraph_all_displays(true);
}

void TMain::InvarmodClick(TObject* Sender) {
    if (controls_updating) return;
    DigitalOptionClick(Sender);
}

void TMain::FIRtapsTabChange(TObject* /*Sender*/) { spin_edit_int(FIRtaps, FIRtapsTab, firtaps_bar_, 1, 10001); }
void TMain::NtapsTabChange(TObject* /*Sender*/) { spin_edit_int(Ntaps, NtapsTab, ntaps_bar_, 1, 10001); }
void TMain::NatapsTabChange(TObject* /*Sender*/) { spin_edit_int(Nataps, NatapsTab, nataps_bar_, 1, 201); }

void TMain::bind_active_pages() {
    Again->OnChange = bind_event(this, &TMain::AgainChange);
    Arcon->OnChange = bind_event(this, &TMain::ArconChange);
    Acomp->OnChange = bind_event(this, &TMain::AcompChange);
    Tcaps->OnClick = bind_event(this, &TMain::TcapsClick);
    for (TCheckBox* box : {Afingain, Anofirst, Anosecond, Acompyes, HiLoStages, BTalt, TopCaps, LeapMinOp, LeapAlt,
                           LeapOpt})
        box->OnClick = bind_event(this, &TMain::ActiveOptionClick);
    FDNRhilo->OnClick = bind_event(this, &TMain::ActiveOptionClick);
    for (TCheckBox* box : {NTeven, PosPart}) box->OnClick = bind_event(this, &TMain::ActiveOptionRefreshFirstClick);
    // Nothing reads an imported op-amp file.
    ImportOpAmp->SetEnabled(false);
    for (TCheckBox* box : {Oideal, Rideal, Cideal, SWideal}) box->OnClick = bind_event(this, &TMain::IdealPartsClick);
    for (TEdit* e : {Orout, Orin, Ocin, Ogain, Obw, Crshunt, Cqadef, Crsadef, Crpadef, SWrout, SWrin, SWcin, SWgain,
                     SWslew, SWclip})
        e->OnChange = bind_event(this, &TMain::ParasiticEntryChange);

    SwDigital->OnClick = bind_event(this, &TMain::SwDigitalClick);
    Sgain->OnChange = bind_event(this, &TMain::SgainChange);
    Sccon->OnChange = bind_event(this, &TMain::ScconChange);
    Srate->OnChange = bind_event(this, &TMain::SrateChange);
    SwFir->OnClick = bind_event(this, &TMain::SwFirClick);
    SwOpAmpSet->OnClick = bind_event(this, &TMain::SwOpAmpSetClick);
    SwActSet->OnClick = bind_event(this, &TMain::SwActSetClick);
    for (TCheckBox* box : {Snofirst, Sfingain, Lanalog}) box->OnClick = bind_event(this, &TMain::SwitchedCapOptionClick);
    SHiLoStages->OnClick = bind_event(this, &TMain::SwitchedCapDigitalOptionClick);
    SwFIRopt->OnClick = bind_event(this, &TMain::SwitchedCapDigitalOptionClick);
    for (TCheckBox* box : {SwAlias, MinCap}) box->OnClick = bind_event(this, &TMain::SwitchedCapGuardedOptionClick);

    Ntaps->OnChange = bind_event(this, &TMain::NtapsChange);
    Nataps->OnChange = bind_event(this, &TMain::NtapsChange);
    FIRtaps->OnChange = bind_event(this, &TMain::FIRtapsChange);
    Frequency->OnChange = bind_event(this, &TMain::FrequencyChange);
    SyncDroop->OnClick = bind_event(this, &TMain::SyncDroopClick);
    Syncor->OnClick = bind_event(this, &TMain::SyncorClick);
    Alias->OnClick = bind_event(this, &TMain::DigitalOptionClick);
    FIRopt->OnClick = bind_event(this, &TMain::DigitalOptionClick);
    Invarmod->OnClick = bind_event(this, &TMain::InvarmodClick);
    FIRtapsTab->OnChange = bind_event(this, &TMain::FIRtapsTabChange);
    NtapsTab->OnChange = bind_event(this, &TMain::NtapsTabChange);
    NatapsTab->OnChange = bind_event(this, &TMain::NatapsTabChange);
}

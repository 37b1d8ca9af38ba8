// The lumped page's handlers: the source and load resistances, the exclusive option pairs
// ("1st Ele Shunt"/"1st Ele Series", "High / Low Pass"/"Hi/Lo 2", "Type I"/"Type II"), the
// options that only mark the lumped results stale and re-synthesise the open lumped windows,
// and "VSG Analysis" with its twin on the distributed page. Most options are read from their
// boxes when the synthesis runs, so their handlers store nothing.
#include <cstdint>
#include <string>

#include "approx/zero_table.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/dialogs/zeros_dialog.h"

using namespace calvera::ui::refresh;
namespace rules = calvera::design;

namespace {

constexpr int source_failure_point = 20;
constexpr int load_failure_point = 22;

// The pass-band attenuation the terminations were last entered with.
void remember_pass_attenuation() { remember_cutoff_attenuation(); }

}  // namespace

// The terminations do not change the prototype: its cached results keep their valid marks
// across the two resets; the transfer functions built from it do not.
void TMain::ResetDesignKeepingPrototype() {
    const std::uint8_t kept[] = {gsproto.val, gprzero.val, roproto.val, gsprotom.val};
    ResetDesign();
    ResetDesign();
    gsproto.val = kept[0];
    gprzero.val = kept[1];
    roproto.val = kept[2];
    gsprotom.val = kept[3];
    gs.val = 0;
    gslcl.val = 0;
}

void TMain::GenResistorChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(source_failure_point, [&] {
        const std::string text = GenResistor->Text();
        if (text.empty()) return;
        ResetDesignKeepingPrototype();
        rgvalue = static_cast<double>(parse_value(text));
        rlvalue = static_cast<double>(calvera::loads::open_load(rgvalue, rlvalue));
        if (rgvalue == 0 && !rules::states_zero(text)) return;
        remember_pass_attenuation();
        RefreshControls();
        if (auto_update) AutoResynthLumpedFromEdit(GenResistor);
    });
}

void TMain::LoadResistorChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(load_failure_point, [&] {
        const std::string text = LoadResistor->Text();
        if (text.empty()) return;
        ResetDesignKeepingPrototype();
        rlvalue = static_cast<double>(calvera::loads::open_load(rgvalue, parse_value(text)));
        if (rlvalue != 0) remember_pass_attenuation();
        const bool open = calvera::loads::taken_as_open_load(rgvalue, rlvalue);
        if ((rlvalue != 0 && !open) || text[0] != '.') {
            RefreshControls();
            if (auto_update && rlvalue != 0) AutoResynthLumpedFromEdit(LoadResistor);
        }
    });
}

// ---- exclusive pairs

// No guard: checking the other box runs its handler in full inside this one.
void TMain::first_element_click(TCheckBox* clicked, TCheckBox* other) {
    if (rules::keep_one_checked(clicked->Checked(), other->Checked()) && !other->Checked()) other->SetChecked(true);
    RefreshControls();
    AutoResynthLumped();
}

void TMain::FshuntClick(TObject* /*Sender*/) { first_element_click(Fshunt, Fseries); }
void TMain::FseriesClick(TObject* /*Sender*/) { first_element_click(Fseries, Fshunt); }

void TMain::high_low_click(TCheckBox* clicked, TCheckBox* other) {
    if (controls_updating) return;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        if (clicked->Checked()) {
            other->SetChecked(rules::keep_at_most_one(true, other->Checked()));
            for (TCheckBox* box : {EqualInd, ZigZag, CapGround})
                if (box->Checked()) box->SetChecked(false);
        }
    }
    if (zerosor() > 0 && (itype == 2 || itype == 3) && AddZeros != nullptr) AddZeros->AutoSequenceClick(this);
    ResetDesign();
    ResetDesign();
    RefreshControls();
    AutoResynthLumped();
}

void TMain::PasHiLoClick(TObject* /*Sender*/) { high_low_click(PasHiLo, PasHiLo2); }
void TMain::PasHiLo2Click(TObject* /*Sender*/) { high_low_click(PasHiLo2, PasHiLo); }

void TMain::alternative_form_click(TCheckBox* clicked, TCheckBox* other) {
    if (controls_updating) return;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        if (rules::keep_one_checked(clicked->Checked(), other->Checked()) && !other->Checked()) other->SetChecked(true);
        RefreshControls();
        ResetDesign();
    }
    // After the guard: the synthesis command does nothing while the controls are being set, so
    // a re-synthesis inside it would leave the open windows on the forms chosen before.
    AutoResynthLumped();
}

void TMain::Type1Click(TObject* /*Sender*/) { alternative_form_click(Type1, Type2); }
void TMain::Type2Click(TObject* /*Sender*/) { alternative_form_click(Type2, Type1); }

// ---- options

void TMain::MinIndClick(TObject* /*Sender*/) {
    const bool finite_zeros = (itype >= 4 && itype <= 8) || zerosor() > 0;
    if (norder > 3 && norder % 2 == 0 && bpass && rgvalue != 0 && finite_zeros) {
        ClearLumpedResults();
        ClearLumpedResults();
    }
    AutoResynthLumped();
}

void TMain::QcompClick(TObject* /*Sender*/) {
    qcomp_on = static_cast<std::uint8_t>(on(Qcomp));
    ResetDesign();
    ResetDesign();
    AutoResynthLumped();
}

void TMain::GenBiasClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    vsg_analysis = static_cast<std::uint8_t>(GenBias->Checked());
    ClearTimeResults();
    ClearFrequencyResults();
    gslcl.val = 0;
    for (poly2_init& record : design_objects().cir_tf_init) record.val = 0;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        Trn_Gen_Bias->SetChecked(GenBias->Checked());
    }
    if (auto_update) regraph_continuous_displays(false);
}

// Options read by the variant search: results stale, controls, re-synthesis.
void TMain::LumpedVariantOptionClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    ResetDesign();
    RefreshControls();
    AutoResynthLumped();
}

void TMain::ZigResClick(TObject* Sender) { LumpedVariantOptionClick(Sender); }
void TMain::BridgeTClick(TObject* Sender) { LumpedVariantOptionClick(Sender); }
void TMain::CirAltOriClick(TObject* Sender) { LumpedVariantOptionClick(Sender); }

void TMain::SourceCmpClick(TObject* /*Sender*/) {
    ResetDesign();
    ResetDesign();
    RefreshControls();
    option_followup();
}

void TMain::MagTrZClick(TObject* /*Sender*/) {
    ResetDesign();
    ResetDesign();
    option_followup();
}

void TMain::bind_lumped_page() {
    GenResistor->OnChange = bind_event(this, &TMain::GenResistorChange);
    LoadResistor->OnChange = bind_event(this, &TMain::LoadResistorChange);
    Fshunt->OnClick = bind_event(this, &TMain::FshuntClick);
    Fseries->OnClick = bind_event(this, &TMain::FseriesClick);
    PasHiLo->OnClick = bind_event(this, &TMain::PasHiLoClick);
    PasHiLo2->OnClick = bind_event(this, &TMain::PasHiLo2Click);
    Type1->OnClick = bind_event(this, &TMain::Type1Click);
    Type2->OnClick = bind_event(this, &TMain::Type2Click);
    MinInd->OnClick = bind_event(this, &TMain::MinIndClick);
    Qcomp->OnClick = bind_event(this, &TMain::QcompClick);
    GenBias->OnClick = bind_event(this, &TMain::GenBiasClick);
    ZigRes->OnClick = bind_event(this, &TMain::ZigResClick);
    BridgeT->OnClick = bind_event(this, &TMain::BridgeTClick);
    CirAltOri->OnClick = bind_event(this, &TMain::CirAltOriClick);
    SourceCmp->OnClick = bind_event(this, &TMain::SourceCmpClick);
    MagTrZ->OnClick = bind_event(this, &TMain::MagTrZClick);
}

// The settings dialog's refresh, last stages: the complex-termination box, inverse Legendre and
// the active topology items, the custom boxes, raised-cosine alpha, the line resonator options,
// the matching group, spin bars, the distributed topology list and the control heights.
#include <algorithm>
#include <string>

#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_refresh.h"

using namespace calvera::ui::refresh;

namespace calvera::ui::settings_refresh {

namespace {

// One termination form of the complex-termination box.
struct termination_form {
    TStringGrid* grid;
    TRadioGroup* zdef;
    TRadioGroup* xdef;
    TCheckBox* compensate;
    TEdit* resistance;
    TEdit* order;
    bool source;
};

// Stage 1: the complex-termination box fitted to the form chosen in it.
void termination_box(TInitialize& dl) {
    if (!on(dl.ComplexCir)) dl.Zbox->Hide();
    if (!shown(dl.Zbox)) return;
    const termination_form forms[] = {
        {dl.ZgridCirRS, dl.ZdefCirRS, dl.XdefCirRS, dl.ZCirRScomp, dl.GenResistorz, dl.ZorCirRS, true},
        {dl.ZgridCirRL, dl.ZdefCirRL, dl.XdefCirRL, dl.ZCirRLcomp, dl.LoadResistorz, dl.ZorCirRL, false},
        {dl.ZgridTrnRS, dl.ZdefTrnRS, dl.XdefTrnRS, dl.ZTrnRScomp, dl.ETRgz, dl.ZorTrnRS, true},
        {dl.ZgridTrnRL, dl.ZdefTrnRL, dl.XdefTrnRL, dl.ZTrnRLcomp, dl.ETRlz, dl.ZorTrnRL, false}};
    const termination_form* chosen = nullptr;
    for (const termination_form& form : forms) {
        if (shown(form.zdef)) chosen = &form;
    }
    // The commands that open the box always show one form; without one there is nothing to fit.
    if (chosen == nullptr) return;
    const std::string d = selected_text(chosen->zdef);
    for (const termination_form& form : forms)
        form.xdef->SetVisible(shown(form.zdef) && (d == "Cartesian" || d == "Parallel"));
    if (d != "Real") {
        chosen->grid->Show();
        chosen->compensate->Show();
        chosen->order->SetVisible(ticked(chosen->compensate));
        chosen->resistance->Hide();
        dl.ZtuneCir->SetVisible(shown(dl.ZgridCirRS) || shown(dl.ZgridCirRL));
        dl.ZtuneTrn->SetVisible(shown(dl.ZgridTrnRS) || shown(dl.ZgridTrnRL));
        dl.Zprint->Show();
        chosen->grid->SetCells(0, 0, frequency_header(dl.RadHz->ItemIndex()));
        const bool source = shown(dl.ZgridCirRS) || shown(dl.ZgridTrnRS);
        std::string first, second;
        if (termination_headers(d, selected_text(chosen->xdef), source, first, second)) {
            chosen->grid->SetCells(1, 0, first);
            chosen->grid->SetCells(2, 0, second);
        }
    } else {
        chosen->grid->Hide();
        chosen->compensate->Hide();
        chosen->order->Hide();
        chosen->resistance->Show();
        dl.Zprint->Hide();
        dl.ZtuneCir->Hide();
        dl.ZtuneTrn->Hide();
    }
    dl.Zorder->SetVisible(shown(dl.ZorCirRS) || shown(dl.ZorCirRL) || shown(dl.ZorTrnRS) || shown(dl.ZorTrnRL));
}

// Stage 2: inverse Legendre and the active topologies the design cannot use.
void legendre_and_active_items(TInitialize& dl, const working_values& v) {
    dl.InvLegendre->SetVisible(!v.fir && v.t == 12 && (v.ACT || v.SWC || v.DIG));
    dl.InvLegendre2->SetVisible(shown(dl.InvLegendre));
    if (!v.ACT) return;
    bool off_axis_zeros = false;
    if (v.t == 2 || v.t == 3) {
        for (int k = 1; k <= zerosor(); ++k) {
            if (zerosco(k) <= 0 || zeroscoim(k) != 0) off_axis_zeros = true;
        }
    }
    const bool inverse = on(dl.InvLegendre) || (on(dl.InvLegendre2) && v.t == 12);
    TStrings* items = dl.ActType->Items();
    if (items->Count() < 9) return;
    if (v.t != 7 && (inverse || (off_axis_zeros && !v.off_axis))) items->SetStrings(8, blanked_topology);
    if (v.t != 7 && (inverse || off_axis_zeros)) {
        items->SetStrings(7, blanked_topology);
        items->SetStrings(5, blanked_topology);
    } else {
        items->SetStrings(7, "GIC Biquad");
    }
}

// Stage 3: the custom and magnitude boxes.
void custom_boxes(TInitialize& dl, const working_values& v) {
    dl.CustomBox->SetVisible(v.t == 7);
    dl.FilAttBox->SetVisible(!shown(dl.CustomBox));
    dl.MagBox->SetVisible(v.t == 11);
    if (shown(dl.MagBox)) dl.MagBox->BringToFront();
    if (shown(dl.CustomBox)) dl.MultiBox->Hide();
    if (dl.CusDef->Items()->Count() > 2) dl.CusDef->Items()->SetStrings(2, v.DIG || v.SWC ? "ActZ" : "Gvals");
    const bool denominator = selected_text(dl.CusDef) != "Gvals";
    for (TControl* c : std::initializer_list<TControl*>{dl.CusDen, dl.CusType, dl.PasteDen, dl.CusDentxt, dl.ClearDen})
        c->SetVisible(denominator);
}

// Stage 4: the raised-cosine alpha of the two raised-cosine FIR windows.
void raised_cosine_alpha(TInitialize& dl, const working_values& v) {
    if (shown(dl.DigBox)) {
        const bool alpha = v.f == 9 || v.f == 10;
        dl.AlpCos->SetVisible(alpha);
        dl.AlpCostxt->SetVisible(alpha);
        if (alpha) {
            dl.AlpCos->BringToFront();
            dl.AlpCostxt->BringToFront();
        }
    }
    if (!v.DIG && !v.SWC) {
        dl.AlpCos->Hide();
        dl.AlpCostxt->Hide();
    }
}

// Stage 5: the line resonator options.
void line_resonators(TInitialize& dl, const working_values& v) {
    const bool half = v.BP || v.BS || (v.D1 && dl.DipType->ItemIndex() != 0);
    dl.ETSetAlias->SetCaption(half ? "Set 1/2 Len Freq" : "Set 1/4 Len Freq");
    dl.ETnulltxt->SetCaption(half ? "1/2 Len Freq" : "1/4 Len Freq");
    TStrings* types = dl.FilType->Items();
    if (v.DIST) {
        dl.ETsegs->Hide();
        dl.Equal->Hide();
    }
    if (types->Count() >= 12) {
        types->SetStrings(9, v.DIST ? "*********" : "Raised Cos");
        types->SetStrings(11, v.DIST ? "*********" : "Delay");
    }
    const std::string topology = selected_text(dl.ETDistribTop);
    const bool ring = topology == "Miniature Hairpin" || topology == "Ring Resonator";
    if ((topology == "Hairpin" || ring) && !on(dl.ETViaEnds)) {
        dl.ETSetZ->SetCaption("Set Line Width:");
        dl.ETHWidval->BringToFront();
    } else {
        dl.ETSetZ->SetCaption("Set Center Zo");
        dl.ETZval->BringToFront();
    }
    const bool physical = dl.PhysType->ItemIndex() != 0;
    const bool fixed_second = v.radial ? on(dl.ETfixrad) : on(dl.ETfixwid);
    if (on(dl.ETfixres) && physical && fixed_second) {
        dl.ETSetAlias->Hide();
    } else if (on(dl.ETcomb) && (v.BP || v.BS)) {
        dl.ETSetAlias->Hide();
    } else {
        dl.ETSetAlias->SetVisible(topology == "Lumped Translation" || topology == "Inductor Translation" ||
                                  topology == "Stepped Impedance" || v.diplexer());
    }
    dl.ETnull->SetVisible(on(dl.ETSetAlias));
    dl.ETnulltxt->SetVisible(shown(dl.ETnull));
    if (v.t == 11 || v.diplexer()) {
        dl.ETOptimize->Hide();
    } else {
        dl.ETOptimize->SetVisible(!(v.e == 6 && ring));
    }
    dl.TxDielBox->SetVisible(shown(dl.PhysType) && dl.PhysType->ItemIndex() != 0);
}

// Stage 6: the matching-only controls and, in matching mode, the matching group.
void matching_controls(TInitialize& dl) {
    const bool matching = Zmode != 0;
    for (TControl* c : std::initializer_list<TControl*>{dl.Type1, dl.Type2, dl.Zstubend, dl.ETZo, dl.ETZotxt})
        c->SetVisible(matching);
    dl.ZTerm->SetVisible(matching && on(dl.PsZautofil));
    dl.ZTermtxt->SetVisible(shown(dl.ZTerm));
    if (matching) {
        dl.Tessaly->BringToFront();
        dl.Tessaly->Show();
        dl.RefreshMatchingPanel();
    } else {
        dl.Tessaly->Hide();
    }
    dl.HiLoPass->Show();
}

}  // namespace

void matching_group(TInitialize& dl) {
    dl.Tele->SetVisible(dl.Nele->ItemIndex() == 3);
    dl.Teletxt->SetVisible(shown(dl.Tele));
    dl.FilImpZ->Show();
    dl.Nele->SetCaption(dl.FilImpZ->ItemIndex() != 0 ? "No. of Matching Stubs" : "No. of Matching Elements");
    dl.Zgrid->SetVisible(dl.FilImpZ->ItemIndex() == 0);
    dl.ZTgrid->SetVisible(!shown(dl.Zgrid));
    set_matching_headers(dl);
    dl.Xdef->SetVisible(dl.Zdef->ItemIndex() > 0);
    for (TControl* c : std::initializer_list<TControl*>{dl.Type1, dl.Type2, dl.Zstubend, dl.ETZo, dl.ETZotxt})
        c->Show();
    const bool matching = Zmode != 0;
    for (TControl* c : std::initializer_list<TControl*>{dl.PsZautofil, dl.LoadPsRlTouchData, dl.ClearPsZdata,
                                                        dl.LoadPsRgTouchData, dl.LoadTxTouchData, dl.ClearTxZdata})
        c->SetVisible(matching);
    dl.ZTerm->SetVisible(on(dl.PsZautofil));
    dl.ZTermtxt->SetVisible(shown(dl.ZTerm));
    hide_filter_only_controls(dl);
    dl.Zbox->Hide();
}

void fill_topology_list(TInitialize& dl, const working_values& v) {
    const int t = v.t;
    const int N = v.N;
    const bool all_pole = t <= 3 || t == 12 || t == 7;
    TStrings* items = dl.ETDistribTop->Items();
    items->BeginUpdate();
    items->Clear();
    items->Add("Lumped Translation");
    items->Add("Inductor Translation");
    if (v.LP) {
        if (all_pole || (is_even(N) && t != 9)) items->Add("Stepped Impedance");
        if (zerosor() == 0) items->Add("Spaced Stubs");
    } else if (v.HP) {
        if (zerosor() == 0) items->Add("Spaced Stubs");
    } else if (v.BP) {
        const bool resonators =
            all_pole && (v.M == 0 || v.M == N) && zerosor() == 0 && v.TRS > 0 && !calvera::loads::taken_as_open_load(v.TRS, v.TRL);
        if (resonators) {
            if (N > 1) items->Add("Shunt Stub Resonators");
            for (const char* name : {"Parallel Edge Coupled", "Hairpin", "Miniature Hairpin", "Ring Resonator",
                                     "Interdigital", "Combline"})
                items->Add(name);
        } else if (t == 6 && v.M == 0 && nearly_equal(v.TRS, v.TRL, 0.0001)) {
            items->Add("Miniature Hairpin");
            items->Add("Ring Resonator");
        }
    } else if (v.BS) {
        if (all_pole) items->Add("Notch Resonators");
        if (zerosor() == 0) items->Add("Spaced Stubs");
    }
    items->EndUpdate();

    const std::string cls = selected_text(dl.HiLoPass);
    int index = 0;
    if (cls == "Low Pass" && !dl.LPtopology.empty()) {
        index = index_of_text(dl.ETDistribTop, dl.LPtopology);
    } else if (cls == "High Pass" && !dl.HPtopology.empty()) {
        index = index_of_text(dl.ETDistribTop, dl.HPtopology);
    } else if (cls == "Band Pass" && !dl.BPtopology.empty()) {
        index = index_of_text(dl.ETDistribTop, dl.BPtopology);
    } else if (cls == "Band Stop" && !dl.BStopology.empty()) {
        index = index_of_text(dl.ETDistribTop, dl.BStopology);
    }
    dl.ETDistribTop->SetItemIndex(std::max(index, 0));
    dl.ETDistribTop->SetText(items->Strings(dl.ETDistribTop->ItemIndex()));
}

void last_stage(TInitialize& dl, working_values& v) {
    termination_box(dl);
    legendre_and_active_items(dl, v);
    custom_boxes(dl, v);
    raised_cosine_alpha(dl, v);
    line_resonators(dl, v);
    matching_controls(dl);
    attach_spin_bars(dl);
    if (shown(dl.ETDistribTop)) fill_topology_list(dl, v);
    set_standard_heights(dl, row_height);
    // The guard is released by the refresh's own guard object as it returns.
}

}  // namespace calvera::ui::settings_refresh

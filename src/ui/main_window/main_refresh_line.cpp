// The control refresh's steps for the line (distributed) page, the complex-termination box and
// the matching panel: the response buttons, the substrate and geometry controls of the physical
// line types, the options of the chosen topology, the aliasing values, the termination grids'
// headings and the matching panel's grids.
#include <cmath>
#include <string>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

using namespace calvera::ui::refresh;

namespace {

bool physical(const TRadioGroup* phys) { return phys->ItemIndex() != 0; }

void show_all(std::initializer_list<TControl*> controls, bool visible) {
    for (TControl* c : controls) c->SetVisible(visible);
}

}  // namespace

// Step 5: the line page's dielectric caption and its source-offset analysis box.
void TMain::refresh_line_frame() {
    TxDielBox->SetCaption(!shown(PhysType) || PhysType->ItemIndex() == 0 ? "Line Parameters" : "Substrate Parameters");
    Trn_Gen_Bias->SetVisible(ReflT->Visible());
}

// Step 14: line page, first block.
void TMain::refresh_line_page_first() {
    const std::string topology = ETDistribTop->Text();
    const int topology_index = ETDistribTop->ItemIndex();
    const bool other_class = !low_pass() && !high_pass() && !band_pass();
    const bool element_choice =
        !diplexer() && itypes != 9 &&
        (other_class || (shown(ETsegs) && !ticked(ETsegs)) || norder < 3 || (!between(itypes, 4, 6) && itypes != 8));
    const bool topology_allows =
        topology == "Inductor Translation" ||
        (!((band_pass() || band_stop()) && topology_index != 0) && topology != "Spaced Stubs");
    Tshunt->SetVisible(element_choice && topology_allows);
    Tseries->SetVisible(element_choice && topology_allows);
    const bool stepped = topology == "Stepped Impedance";
    Tseries->SetCaption(stepped ? "First Seg Thin" : "First Ele Series");
    Tshunt->SetCaption(stepped ? "First Seg Fat" : "First Ele Shunt");
    show_all({Tdomain, TimeT, FreqT}, !diplexer());

    // ReflT.
    bool reflection = true;
    const bool equal_terminations = TRg == TRl;
    if (TRg == 0 || calvera::loads::taken_as_open_load(TRg, TRl)) {
        reflection = false;
    } else if (!on(EvenOrder) && !on(SourceCmp) && !on(ConstrictPassband) && between(itypes, 4, 6) &&
               is_even(norder) && equal_terminations) {
        reflection = false;
    } else if (diplexer() || (itypes == 9 && equal_terminations) ||
               (norderhi != 0 && ((itypes >= 4 && (is_even(norderhi) || is_even(norder))) ||
                                  (itypes == 3 && is_odd(norder + norderhi))))) {
        reflection = false;
    }
    ReflT->SetVisible(reflection);
    // The analysis box follows ReflT here too, so that the page settles in one refresh (step 5
    // copies ReflT before this step has set it).
    Trn_Gen_Bias->SetVisible(reflection);

    Tquen->SetVisible(between(shown_type, 4, 8) && norder + norderhi >= 5);
    show_all({PhysType, Strip_Resis_Select, Diel_Loss_Select, ER_Loss, Strip_Resistxt, Strip_Resistxt2, Diel_Losstxt,
              Diel_Losstxt2, GapMin, GapMax, GapMintxt, GapMaxtxt},
             true);
    const bool loss_from_er = ticked(ER_Loss) && ETVo_Select->ItemIndex() >= 0;
    Diel_Loss_Select->SetEnabled(!loss_from_er);
    if (loss_from_er) {
        const int i = Diel_Loss_Select->ItemIndex();
        Diel_Loss_Select->SetText(i >= 0 && i < Diel_Loss_Select->Items()->Count() ? Diel_Loss_Select->Items()->Strings(i)
                                                                                    : std::string());
    }
    show_all({ETVo_Select, ETVo, TVotxt}, false);
}

// Step 22: line page, second block, and the complex-termination box.
void TMain::refresh_line_page_second() {
    const std::string topology = ETDistribTop->Text();
    const int topology_index = ETDistribTop->ItemIndex();
    const bool phys = physical(PhysType);
    const bool radial = phys && (ticked(ETrad) || ticked(ETdel));
    (void)radial;

    show_all({FastMulti, ComplexTrn, ETsegs}, false);
    ComplexTrn->SetChecked(false);
    show_all({TrnCompSrc, TrnCompLoad}, ticked(ComplexTrn) && shown(ComplexTrn));
    show_all({ETRg, ETRl, Trgtxt, Trltxt}, !shown(TrnCompSrc));
    ETostub->SetVisible(band_stop() && topology == "Notch Resonators" && phys);
    ETGroundSide->SetVisible(band_stop() && topology == "Notch Resonators");
    ETequal->SetVisible(shown(ETostub) && norder > 1);
    ETequalFin->SetVisible(band_pass() && (topology == "Interdigital" || topology == "Combline") && phys);
    show_all({ETrad, ETdel}, true);
    const bool basic_class = low_pass() || high_pass() || band_pass() || band_stop();
    show_all({ETDistribTop, ETDistribToptxt}, basic_class);
    if (low_pass()) ETDistribToptxt->SetCaption("Select Low Pass Topology");
    if (high_pass()) ETDistribToptxt->SetCaption("Select High Pass Topology");
    if (band_pass()) ETDistribToptxt->SetCaption("Select Band Pass Topology");
    if (band_stop()) ETDistribToptxt->SetCaption("Select Band Stop Topology");
    ETViaEnds->SetVisible(band_pass() && (topology == "Hairpin" || topology == "Parallel Edge Coupled"));
    ETStubEqu->SetVisible(band_pass() && (shown_type == 2 || shown_type == 3) && topology == "Shunt Stub Resonators");
    ETOpenShuntStubs->SetVisible(band_pass() && topology == "Shunt Stub Resonators");
    ETWideBand->SetVisible(band_pass() &&
                           ((topology == "Hairpin" && on(ETViaEnds)) || topology == "Interdigital"));
    const bool edge_coupled_single = topology == "Parallel Edge Coupled" && norder == 1;
    ETPinned->SetVisible(band_pass() && !edge_coupled_single &&
                         (topology == "Parallel Edge Coupled" || (on(ETWideBand) && topology == "Interdigital")));
    ETTapped->SetVisible(band_pass() && topology_index != 0 && topology != "Miniature Hairpin" &&
                         topology != "Ring Resonator" && topology != "Inductor Translation" &&
                         topology != "Shunt Stub Resonators" && !edge_coupled_single &&
                         !(topology == "Hairpin" && !on(ETViaEnds)) && !on(ETWideBand));
    ETSetZ->SetVisible(band_pass() && topology_index >= 2 && !on(ETStubEqu));
    ETSetHgap->SetVisible(shown(ETSetZ) && topology == "Hairpin");
    ETSetRHgap->SetVisible(shown(ETSetZ) && (topology == "Miniature Hairpin" || topology == "Ring Resonator"));
    ETHgap->SetVisible(on(ETSetHgap));
    ETRHgap->SetVisible(on(ETSetRHgap));
    ETHWidval->SetVisible(on(ETSetZ) &&
                          (shown(ETSetHgap) || topology == "Miniature Hairpin" || topology == "Ring Resonator") &&
                          !on(ETViaEnds));
    ETZval->SetVisible(on(ETSetZ) && !shown(ETHWidval));
    if ((topology_index > 1 && topology != "Stepped Impedance") ||
        (zerosor() == 0 && !between(shown_type, 4, 7) && shown_type != 9 && low_pass())) {
        ETcomb->SetVisible(diplexer() && topology != "Spaced Stubs");
    } else {
        ETcomb->SetVisible(topology != "Spaced Stubs");
    }
    Diel_Height2->SetVisible(shown(Diel_Height) && PhysType->ItemIndex() == 1 && (on(ETCover) || on(ETUnbal)));
    ETCover->SetVisible(shown(PhysType) && PhysType->ItemIndex() >= 2);
    ETUnbal->SetVisible(shown(PhysType) && PhysType->ItemIndex() == 1);
    Suspend_Height->SetVisible(PhysType->ItemIndex() == 3);
    show_all({Suspend_Heighttxt, Suspend_Heighttxt2}, shown(Suspend_Height) || shown(Diel_Height2));
    show_all({Cover_Height, Cover_Heighttxt}, on(ETCover) && PhysType->ItemIndex() > 1);
    show_all({ETfixwid, ETfixres, ETadjlen, ETsplit}, true);
    ETAlternate->SetVisible(shown(ETsplit));
    show_all({ETradval, ETradvaltxt}, on(ETfixrad));
    ETwidval->SetVisible(on(ETfixwid));
    ETresval->SetVisible(on(ETfixres));
    show_all({ETOffsetVal, ETOffsetValtxt}, on(ETOffset));
    show_all({ETsplitrat, ETsplitrattxt}, on(ETsplit));
    if (shown(ETsplitrat)) {
        ETsplitrat->BringToFront();
        ETsplitrattxt->BringToFront();
    }
    show_all({ETsplitang, ETsplitangtxt}, on(ETradsplit));
    if (shown(ETsplitang)) {
        ETsplitang->BringToFront();
        ETsplitangtxt->BringToFront();
    }
    show_all({HairTune1, HairTune2},
             band_pass() && shown(ETDistribTop) && topology == "Hairpin" && !on(ETViaEnds));
    show_all({HairExt, HairExttxt},
             shown(HairTune1) || topology == "Miniature Hairpin" || topology == "Ring Resonator");

    const bool unbalanced = PhysType->ItemIndex() == 1 && on(ETUnbal);
    Diel_Heighttxt2->SetCaption(unbalanced ? "Height 2" : "Height");
    Suspend_Heighttxt->SetCaption(unbalanced ? "Dielectric" : "Suspend");
    Suspend_Heighttxt2->SetCaption(unbalanced ? "Height 1" : "Height");
    ETsplitrattxt->SetCaption(shown(ETsplitrat) ? "Split Height Ratio" : "Split Angle");
    if (topology == "Hairpin") HairExttxt->SetCaption("Extension Length");
    if (topology == "Miniature Hairpin") HairExttxt->SetCaption("End Curl Extension");
    if (topology == "Ring Resonator") HairExttxt->SetCaption("End Gap Extension");
    if (row_height > 0) {
        for (TControl* c : {static_cast<TControl*>(ETsplitrat), static_cast<TControl*>(ETsplitang),
                            static_cast<TControl*>(ETradval), static_cast<TControl*>(ETwidval),
                            static_cast<TControl*>(ETresval), static_cast<TControl*>(ETOffsetVal)})
            c->SetHeight(row_height - 1);
    }

    // Complex terminations.
    if (!ticked(ComplexCir)) Zbox->Hide();
    if (!shown(Zbox)) return;
    struct termination_group {
        TRadioGroup* zdef;
        TStringGrid* grid;
        TRadioGroup* xdef;
        TCheckBox* compensate;
        TEdit* plain;
        TEdit* order;
        bool source;
    };
    const termination_group groups[] = {
        {ZdefCirRS, ZgridCirRS, XdefCirRS, ZCirRScomp, GenResistorz, ZorCirRS, true},
        {ZdefCirRL, ZgridCirRL, XdefCirRL, ZCirRLcomp, LoadResistorz, ZorCirRL, false},
        {ZdefTrnRS, ZgridTrnRS, XdefTrnRS, ZTrnRScomp, ETRgz, ZorTrnRS, true},
        {ZdefTrnRL, ZgridTrnRL, XdefTrnRL, ZTrnRLcomp, ETRlz, ZorTrnRL, false}};
    for (const termination_group& g : groups) {
        const std::string zdef = selected_text(g.zdef);
        g.xdef->SetVisible(shown(g.zdef) && (zdef == "Cartesian" || zdef == "Parallel"));
    }
    const termination_group* last = nullptr;
    for (const termination_group& g : groups) {
        if (shown(g.zdef)) last = &g;
    }
    if (last != nullptr) {
        const termination_group& g = *last;
        const std::string zdef = selected_text(g.zdef);
        if (zdef != "Real") {
            g.grid->Show();
            g.compensate->Show();
            g.order->SetVisible(ticked(g.compensate));
            g.plain->Hide();
            ZtuneCir->SetVisible(shown(ZgridCirRS) || shown(ZgridCirRL));
            ZtuneTrn->SetVisible(shown(ZgridTrnRS) || shown(ZgridTrnRL));
            Zprint->Show();
            g.grid->SetCells(0, 0, frequency_header(RadHz->ItemIndex()));
            std::string first, second;
            if (termination_headers(zdef, selected_text(g.xdef), g.source, first, second)) {
                g.grid->SetCells(1, 0, first);
                g.grid->SetCells(2, 0, second);
            }
        } else {
            g.grid->Hide();
            g.compensate->Hide();
            g.order->Hide();
            g.plain->Show();
            Zprint->Hide();
            ZtuneCir->Hide();
            ZtuneTrn->Hide();
        }
    }
    Zorder->SetVisible(shown(ZorCirRS) || shown(ZorCirRL) || shown(ZorTrnRS) || shown(ZorTrnRL));
}

// Step 24: the line page's aliasing values and the runs of its handlers, which store the values
// again (with the refresh held they neither invalidate nor refresh).
void TMain::refresh_line_aliasing() {
    ETnull->Show();
    ETSo->Show();
    if (PVo != 0) Dsego = TSo * cutfr / (PVo * two_pi);
    if (cutfr != 0) Dnull = Tnull / cutfr;
    {
        byte_guard updating(controls_updating, std::uint8_t{0});
        byte_guard hold(refresh_hold, std::uint8_t{1});
        ETnullChange(ETnull);
        ETSoChange(ETSo);
        ETRoChange(ETRo);
        ETGoChange(ETGo);
        ETVoChange(ETVo);
        ETcombClick(ETcomb);
        ETsegsClick(ETsegs);
    }
    const bool half = band_pass() || band_stop() || (diplexer_1() && DipType->ItemIndex() != 0);
    ETSetAlias->SetCaption(half ? "Set 1/2 Len Freq" : "Set 1/4 Len Freq");
    ETnulltxt->SetCaption(half ? "1/2 Len Freq" : "1/4 Len Freq");
}

// Step 24: the options of the chosen topology.
void TMain::refresh_line_page_third() {
    const std::string topology = ETDistribTop->Text();
    const bool phys = physical(PhysType);
    const bool radial = phys && (ticked(ETrad) || ticked(ETdel));
    const bool set_width = (topology == "Hairpin" || topology == "Miniature Hairpin" || topology == "Ring Resonator") &&
                           !on(ETViaEnds);
    ETSetZ->SetCaption(set_width ? "Set Line Width:" : "Set Center Zo");
    if (set_width) {
        ETHWidval->BringToFront();
    } else {
        ETZval->BringToFront();
    }
    const bool fixed_element = (ticked(ETfixres) && phys) ||
                               (radial ? (ticked(ETfixrad) && phys) : (ticked(ETfixwid) && phys));
    if (fixed_element || (on(ETcomb) && (band_pass() || band_stop()))) {
        ETSetAlias->Hide();
    } else {
        ETSetAlias->SetVisible(topology == "Lumped Translation" || topology == "Inductor Translation" ||
                               topology == "Stepped Impedance" || diplexer());
    }
    show_all({ETnull, ETnulltxt}, on(ETSetAlias) || topology == "Combline");
    ETOptimize->SetVisible(!(shown_type == 11 || diplexer() ||
                             (itypes == 6 && (topology == "Miniature Hairpin" || topology == "Ring Resonator"))));
    TxDielBox->SetVisible(shown(PhysType) && PhysType->ItemIndex() != 0);
}

// Step 28: the line page's aliasing frequency.
void TMain::refresh_line_null_frequency() {
    if (on(ETSetAlias) || shown(ETnull)) {
        Tnull = read_value(ETnull) * (lhz ? two_pi : 1.0L);
    } else {
        Tnull = 2.0L * cutfr;
    }
}

// Step 26: the matching panel.
void TMain::RefreshMatchingPanel() {
    if (refresh_hold) return;
    controls_updating = 1;
    Tele->SetVisible(Nele->ItemIndex() == 3);
    Teletxt->SetVisible(shown(Tele));
    FilImpZ->Show();
    Nele->SetCaption(FilImpZ->ItemIndex() != 0 ? "No. of Matching Stubs" : "No. of Matching Elements");
    Zgrid->SetVisible(FilImpZ->ItemIndex() == 0);
    ZTgrid->SetVisible(!shown(Zgrid));
    set_matching_headers(*this);
    Xdef->SetVisible(Zdef->ItemIndex() > 0);
    show_all({Zmisc, Type1, Type2, Zstubend, ETZo, ETZotxt}, true);
    ZTerm->SetVisible(ticked(PsZautofil));
    ZTermtxt->SetVisible(shown(ZTerm));
    hide_filter_only_controls(*this);
}

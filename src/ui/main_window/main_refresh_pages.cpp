// Control refresh: the implementation pages. Which synthesis options of the lumped page apply to
// the design, which topologies the "Active Implementation" list offers and which of their options
// show, the switched-capacitor and digital option boxes, and which page and tab is in front.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "ui/main_window/main_refresh_rules.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/graphs/pole_zero_windows.h"

using namespace calvera::ui::refresh;

namespace {

constexpr const char* no_topology = "--------------";  // 14

void set_item(TRadioGroup* group, int index, const char* text) {
    if (index >= 0 && index < group->Items()->Count()) group->Items()->SetStrings(index, text);
}

bool hidden_or_ticked(const TCheckBox* box) { return !shown(box) || ticked(box); }

// A diplexer of two band-pass legs (or a band-pass/band-stop one) of even order.
bool even_diplexer(int diptype_index) {
    return ((diplexer_1() && diptype_index != 0) || diplexer_2()) && is_even(norder);
}

}  // namespace

// Step 12: lumped high/low-pass topologies, zig-zag, impedance matching and source options.
void TMain::refresh_pass_hilo_options() {
    const int T = shown_type;
    const int dip = DipType->ItemIndex();
    ZigZag->SetVisible(lumped() && band_pass() && norder > 2 && between(itypes, 4, 6) &&
                       (is_even(norder) || finite_source()) &&
                       (!on(Asymmetric) || (norder == norderhi && is_even(norder))) &&
                       (is_even(norder) || !shown(BandSelect) || BandSelect->ItemIndex() == 1));
    PasHiLo->SetVisible(lumped() &&
                        (band_pass() ||
                         (between(T, 4, 6) && ((is_even(norder) && diplexer_1() && dip != 0) || diplexer_2()))) &&
                        (T < 4 || T == 12 || between(T, 4, 6) || (on(Asymmetric) && std::min(norder, norderhi) > 2)));
    const bool odd = is_odd(norder);
    PasHiLo2->SetVisible(shown(PasHiLo) && itype == itypes && band_pass() && between(T, 4, 6) &&
                         !((splane_drag || itype != itypes) && odd) && (norderhi == 0 || norderhi == norder) &&
                         between(norder, 3, 10) && !(odd && shown(F3) && shown(F3a)) &&
                         !(odd && !finite_source()) &&
                         !(odd && shown(BandSelect) && BandSelect->ItemIndex() != 1));
    PasHiLo->SetCaption(shown(PasHiLo2) ? "Hi/Lo 1" : "High/Low Pass");
    MinCapInd->SetVisible((on(PasHiLo2) || on(ZigZag)) && finite_source());
}

// Step 12, after the high/low-pass options: the high-side order settles for the rest of the
// refresh.
void TMain::settle_high_order() {
    const int T = shown_type;
    if (on(PasHiLo2) && between(T, 4, 6) && norderhi == 0) norderhi = norder;
    if (norder == norderhi) {
        if ((T == 2 || T == 3) && zerosor() == 0) {
            norderhi = 0;
        } else if (between(T, 4, 6) && itype == itypes &&
                   (norder < 3 || (!on(PasHiLo2) && F3a->Text() == F3->Text()))) {
            norderhi = 0;
        }
    }

    const long double source = parse_value(GenResistor->Text());
    const long double load = parse_value(LoadResistor->Text());
    MatchZ->SetVisible(!on(ComplexCir) &&
                       (band_pass() || (band_band() && (is_even(norder) || (!between(T, 4, 6) &&
                                                                            !(splane_drag && (T == 2 || T == 3)))))) &&
                       T != 9 && source != 0 && load != 0 && !nearly_equal(source, load, 1e-4));
    SetSource->SetVisible(asymmetric_ && rgvalue != 0 && !diplexer() &&
                          !(lumped() && (on(ZigRes) || on(CapGround))) && (lumped() || distributed()) && T != 2 &&
                          T != 3 && (is_odd(norder) || is_odd(norderhi)));
    const bool any_condition = diplexer() || (!lumped() && !distributed()) || is_odd(norder) || asymmetric_ ||
                               T != 3 || evenor != 0;
    if (!any_condition) {
        source_comp_allowed = 1;
    } else {
        const long double source_resistance = lumped() ? static_cast<long double>(rgvalue) : TRg;
        source_comp_allowed =
            static_cast<std::uint8_t>(T == 6 && shown(EvenPass) && !ticked(EvenPass) && source_resistance != 0);
    }
    SourceCmp->SetVisible(source_comp_allowed && !on(MatchZ) && !shown(MultiBox));
}

// Step 13: the active page.
void TMain::refresh_active_page() {
    const int T = shown_type;
    const bool has_zeros = zerosor() > 0;
    const bool bad = bad_zero_state();
    const int item = ActType->ItemIndex();

    // Leap frog.
    const bool leap = (low_pass() || high_pass() || (band_pass() && norderhi == 0)) &&
                      (T == 0 || T == 1 || between(T, 4, 8) || T == 10 || T == 12 ||
                       ((T == 2 || T == 3) && (!has_zeros || (zeros_negative_ == 0 && zeros_complex_ == 0))));
    set_item(ActType, 5, leap ? "Leap Frog" : no_topology);
    LeapOpt->SetVisible(leap && (between(T, 4, 8) || ((T == 2 || T == 3) && has_zeros)) && item == 5 &&
                        (norder > 2 || T == 7) && (low_pass() || high_pass()));
    LeapMinOp->SetVisible(leap && shown(LeapOpt) && !ticked(LeapOpt));
    LeapAlt->SetVisible(leap && item == 5 &&
                        (low_pass() || high_pass() ||
                         (band_pass() && (T < 2 || T == 12 || ((T == 2 || T == 3) && !has_zeros)))) &&
                        (norder > (band_pass() ? 1 : 2) || T == 7) && !on(LeapOpt));

    // GIC ladder.
    if ((low_pass() && T != 9) || high_pass()) {
        set_item(ActType, 8, "GIC Ladder");
    } else if (!band_pass() || (T > 4 && T != 12) || on(Asymmetric) || (has_zeros && !bad && (T == 2 || T == 3))) {
        set_item(ActType, 8, no_topology);
    } else {
        set_item(ActType, 8, "GIC Ladder");
    }

    Cideal->Show();
    DrawActive->BringToFront();
    const std::string topology = selected_text(ActType);
    NTeven->SetVisible(active_impl_code == 2 && (((T == 2 || T == 3) && has_zeros) || between(T, 4, 8) ||
                                                 (band_stop() && !on(InvLegendre) && !on(InvLegendre2))));
    FDNRhilo->SetVisible(topology == "GIC Ladder" && band_pass() && !bad);
    Aquen->SetVisible(between(T, 4, 8) && norder + norderhi >= 5 && (topology == "GIC Ladder" || topology == "Leap Frog"));
    OpAmpPar->SetVisible(shown(Oideal) && !ticked(Oideal));
    ActResPar->SetVisible(shown(Rideal) && !ticked(Rideal));
    ActCapPar->SetVisible(shown(Cideal) && !ticked(Cideal));

    BTalt->SetVisible(active_impl_code == 3 && (between(T, 4, 8) || ((T == 2 || T == 3) && has_zeros)) &&
                      !(shown(Acompyes) && ticked(Acompyes)));
    Acompyes->SetVisible((active_impl_code == 3 || active_impl_code == 4) && !(shown(BTalt) && ticked(BTalt)));
    Acomp->SetVisible(on(Acompyes));
    Acomptxt->SetVisible(on(Acompyes));

    const int class_item = HiLoPass->ItemIndex();
    const int type_item = FilType->ItemIndex();
    HiLoStages->SetVisible(active_impl_code != 8 && active_impl_code != 4 && active_impl_code != 7 &&
                           class_item == 2 && (type_item < 4 || (shown(EvenOrder) && ticked(EvenOrder))) &&
                           !(type_item == 7 && CusDef->ItemIndex() == 1));
    SHiLoStages->SetVisible(!fir() && shown(HiLoStages) && SwDigital->ItemIndex() != 2 && SwDigital->ItemIndex() != 3);

    // All-pole designs.
    const bool all_pole = T < 4 || T == 10 || T == 12 || on(EvenOrder) || (T == 7 && CusDef->ItemIndex() == 1);
    // The design's s-plane window ("Continuous Complex Plane") on screen offers the box too.
    const bool splane_window_shown = GSplane && GSplane->Visible();
    Tcaps->SetVisible(active_impl_code == 3 && (T == 9 || band_pass() || (band_stop() && is_odd(norder)) || on(Equal) ||
                                                splane_window_shown));
    TopCaps->SetVisible(topology == "GIC Ladder" && (low_pass() || high_pass()) &&
                        (is_odd(norder) || norder / 2 != zerosor() || (T != 2 && T != 3)));

    if (on(InvLegendre) || on(InvLegendre2)) {
        PosPart->Hide();
    } else {
        const bool class_box = shown(HiLoBox);
        PosPart->SetVisible(
            (active_impl_code == 2 && (class_item == 0 || class_item == 1) && class_box && all_pole) ||
            (active_impl_code == 3 && class_item == 2 && class_box && !(!all_pole && is_even(norder)) &&
             !on(HiLoStages)) ||
            (active_impl_code == 2 && class_item == 2 && on(HiLoStages)) ||
            (active_impl_code == 3 && class_item == 2 && is_odd(norder) && on(HiLoStages)) || shown(Tcaps));
    }
    if (shown(Tcaps)) {
        PosPart->SetCaption(ticked(Tcaps) ? "Equal Caps Gain" : "Equal Resis Gain");
    } else if (class_item == 2 && active_impl_code == 2) {
        PosPart->SetCaption("Equal Parts Gain");
    } else if (class_item == 1) {
        PosPart->SetCaption("Equal Resis Gain");
    } else {
        PosPart->SetCaption("Equal Caps Gain");
    }
}

// Step 13: the switched-capacitor page and the lumped page's zero sequencing.
void TMain::refresh_switched_cap_page() {
    const int T = shown_type;
    // In FIR mode the implementation choice and the spread box make no difference (an FIR
    // design is built as the cascade, and the spread search is one over the transformations):
    // they give their room to the FIR list. The spread box is decided first, as the
    // transformation choice reads it.
    SwitchType->SetVisible(!fir());
    MinCap->SetVisible(!act_z_ && !fir());
    SwDigital->SetVisible(!on(MinCap) && !fir() && !act_z_);
    SwAlias->SetVisible(!fir() && !act_z_ && !(shown(SwDigital) && SwDigital->ItemIndex() != 0));
    SwFIRType->SetVisible(fir() && !act_z_ && switched_cap());
    SwFIRopt->SetVisible(switched_cap() && fir() && (band_pass() || high_pass() || band_stop()) && ftype < 9);
    SwFir->SetVisible(!act_z_);
    Sgain->SetVisible(!act_z_);
    Sgaintxt->SetVisible(!act_z_);
    SwFIRopt->SendToBack();
    Sgain->BringToFront();
    if (shown(SwFIRopt)) SwFIRopt->BringToFront();
    const bool op_amp = !ticked(SWideal);
    SWcin->SetVisible(op_amp);
    SWcintxt->SetVisible(op_amp);
    SWgain->SetVisible(op_amp);
    SWgaintxt->SetVisible(op_amp);
    Zquen->SetVisible(between(T, 4, 8) && norder + norderhi >= 5);
}

// Step 17: the page of the implementation and the group of its selected tab in front.
void TMain::refresh_pages_in_front() {
    pages_in_front(*this, digital(), lumped(), active(), switched_cap(), distributed());
}

// Step 21: the lumped page's synthesis options.
void TMain::refresh_lumped_options() {
    const int dip = DipType->ItemIndex();
    const bool even_dip = even_diplexer(dip);
    const bool page = lumped() || displays_regraphing;
    const bool has_zeros = zerosor() > 0;
    const bool low_or_high = low_pass() || high_pass();
    const bool sharp = between(itypes, 4, 6);

    // Finite part Q (the parasitics edits as typed).
    read_part_losses_from_window(*this);
    Qcomp->SetVisible(rlvalue != 0 && (rgvalue == 0 || finite_source()) &&
                      (rgvalue / rlvalue < 0.5 || rgvalue / rlvalue > 2) && (qind != 0 || qcap != 0));
    qcomp_on = static_cast<std::uint8_t>(on(Qcomp));

    BridgeT->SetVisible(low_or_high && (sharp || itypes == 8 || zeros_positive_ > 0) &&
                        !(rgvalue == 0 && is_odd(norder)) &&
                        !(calvera::loads::taken_as_open_load(rgvalue, rlvalue) && is_even(norder)) && page);

    // Node capacitors to ground.
    const bool k = ((band_pass() || even_dip) && sharp && !(calvera::loads::taken_as_open_load(rgvalue, rlvalue) && is_even(norder)) &&
                    !on(Asymmetric)) ||
                   (sharp && (norderhi == 0 || norderhi == norder) && on(Asymmetric)) ||
                   (norderhi > 0 && is_odd(norderhi) && sharp && std::min(norder, norderhi) > 2);
    CapGround->SetVisible(k && page);

    // Equal inductors.
    const bool three_classes = band_pass() || (diplexer_1() && dip != 0) || diplexer_2();
    bool e = false;
    if (itypes < 5 || itypes == 12 || (on(ZigZag) && finite_source())) {
        e = three_classes && !(on(Asymmetric) && norderhi != 0 && norderhi != norder) &&
            !(has_zeros && ((itype != 2 && itype != 3) || itype != itypes));
    }
    if (cutfr != 0 && bw != 0 && three_classes) {
        const int total = norder + norderhi;
        const double limit = total < 14 ? 0.1999 : total < 18 ? 0.2499 : 0.3999;
        if ((is_odd(norder) && bw / cutfr >= 0.999 * limit && norderhi == 1 && (itypes == 2 || itypes == 3) &&
             nearly_equal(rgvalue, rlvalue, 1e-5)) ||
            (sharp && (norderhi == 0 || norderhi == norder) && on(Asymmetric)) ||
            ((band_pass() || even_dip) && sharp && !(on(Asymmetric) && (norderhi < 2 || norder <= 1))))
            e = true;
    }
    EqualInd->SetVisible(e && page);
    if (k && shown(MatchZ)) {
        EqualInd->SetTop(MatchZ->Top() + (MatchZ->Top() - CapGround->Top()));
    } else if (!k) {
        EqualInd->SetTop(CapGround->Top());
    } else {
        EqualInd->SetTop(MatchZ->Top());
    }

    // Source resistance of unequal terminations.
    bool u = false;
    if (rgvalue != 0 && rlvalue != 0) {
        u = (on(ZigZag) && finite_source()) ||
            (on(CapGround) && !even_dip && rgvalue > 0 && page && is_even(norder)) ||
            (on(EqualInd) && norder > 2 && norderhi == 0) ||
            (itypes == 3 && (band_pass() || band_band()) && is_even(norder) && norderhi == 0) ||
            (on(PasHiLo) && ((norderhi == 0 && is_even(norder)) || itypes < 2 || itypes == 12) && finite_source()) ||
            (norderhi != 0 && (itype == 2 || itype == 3) && (has_zeros || norderhi != norder)) ||
            (rgvalue != rlvalue && on(PasHiLo) && (itypes < 4 || itypes == 12) && finite_source()) ||
            (on(Asymmetric) && norderhi != 0 && norderhi != norder) ||
            (norder == norderhi &&
             ((lpass && !nearly_equal(passf, passfhi, 1e-5)) || (ldb && !nearly_equal(stopdb, stopdbhi, 1e-5)))) ||
            (on(PasHiLo2) && sharp && finite_source());
    }
    ZigRes->SetVisible(u && !diplexer() && page && parse_value(GenResistor->Text()) != 0 && !on(MatchZ));

    CirAltOri->SetVisible(on(CapGround) && !on(ZigZag) && norderhi == 0 && !diplexer() && is_even(norder) &&
                          norder > 3 && !finite_source() &&
                          (sharp || itypes == 8) && page && hidden_or_ticked(EvenOrder) && hidden_or_ticked(EvenStop) &&
                          (rgvalue != rlvalue ||
                           (hidden_or_ticked(EvenOrder) && hidden_or_ticked(EvenPass) && hidden_or_ticked(EvenStop))));

    const bool first_element = !diplexer() && itypes != 9 && !on(CapGround) && lumped() && rlvalue != 0 &&
                               (rgvalue == 0 || finite_source());
    Fshunt->SetVisible(first_element);
    Fseries->SetVisible(first_element);

    // Complex terminations.
    ComplexCir->SetVisible(!on(ClassesN));
    CirCompSrc->SetVisible(on(ComplexCir));
    CirCompLoad->SetVisible(on(ComplexCir));
    const bool resistors = !shown(CirCompSrc);
    for (TControl* c : {static_cast<TControl*>(GenResistor), static_cast<TControl*>(LoadResistor),
                        static_cast<TControl*>(GenResistortxt), static_cast<TControl*>(LoadResistortxt)})
        c->SetVisible(resistors);
    MinInd->SetVisible(!diplexer() && itypes != 9 && low_or_high && on(Fshunt) && on(Fseries));
}

// Step 24: with the zero list to be re-sequenced, the sequencing handler of the shown page runs.
void TMain::rerun_zero_sequencing() {
    if (!resequencing_zeros) return;
    {
        byte_guard updating(controls_updating, std::uint8_t{0});
        if (shown(Zquen) && lumped()) ZquenClick(Zquen);
        if (shown(Tquen) && distributed()) TquenClick(Tquen);
        if (shown(Aquen) && active()) AquenClick(Aquen);
    }
    resequencing_zeros = 0;
}

// Step 23: the GIC items of the active list.
void TMain::refresh_active_gic_items() {
    const int T = shown_type;
    if (!active() || T == 7) return;
    bool c = false;
    if (T == 2 || T == 3) {
        for (int k = 1; k <= zerosor(); ++k) {
            if (zerosco(k) <= 0 || zeroscoim(k) != 0) c = true;
        }
    }
    const bool inverse = on(InvLegendre) || (on(InvLegendre2) && T == 12);
    if (inverse || (c && !bad_zero_state())) set_item(ActType, 8, no_topology);
    if (inverse || c) {
        set_item(ActType, 7, no_topology);
        set_item(ActType, 5, no_topology);
    } else {
        set_item(ActType, 7, "GIC Biquad");
    }
}

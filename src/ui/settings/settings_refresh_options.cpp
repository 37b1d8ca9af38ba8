// The settings dialog's refresh, second stage: ripple constriction and the lumped high/low-pass
// options, the upper order, matching, source and order options, even-order, delay and type
// options, the leap-frog and GIC-ladder topologies, active, switched-capacitor and line options,
// the pages, the type and class groups, band edges, ripple, stop band, digital options and the
// active gain controls.
#include <algorithm>
#include <string>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/result_windows.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_refresh.h"

using namespace calvera::ui::refresh;

namespace calvera::ui::settings_refresh {

namespace {

bool drag() { return splane_drag != 0; }
bool sharp(int t) { return between(t, 4, 6); }

// Step 1 with the settling of the upper order.
void constriction_and_hilo(TInitialize& dl, working_values& v) {
    const int t = v.t;
    const int N = v.N;
    dl.ConstrictPassband->SetCaption(on(dl.ConstrictPassband) ? "Constrict Ripple to:" : "Constrict Ripple");
    dl.F2lohitxt->SetVisible(shown(dl.FCon) && !shown(dl.BandSelect));
    dl.PasHiLo->SetVisible(v.LUMP &&
                           (v.BP || (sharp(t) && (v.D2 || (v.D1 && is_even(N) && dl.DipType->ItemIndex() != 0)))) &&
                           (t < 4 || t == 12 || sharp(t) || (on(dl.Asymmetric) && std::min(N, v.M) >= 3)));
    const bool odd_ok = !drag() && !(shown(dl.F3) && shown(dl.F3a)) && v.RS > 0 && !calvera::loads::taken_as_open_load(v.RS, v.RL);
    dl.PasHiLo2->SetVisible(t == v.e && shown(dl.PasHiLo) && v.BP && sharp(t) && between(N, 3, 10) &&
                            (v.M == 0 || v.M == N) && (is_even(N) || odd_ok));
    dl.PasHiLo->SetCaption(shown(dl.PasHiLo2) ? "Hi/Lo 1" : "High/Low Pass");
    dl.MinCapInd->SetVisible((on(dl.PasHiLo2) || on(dl.ZigZag)) && v.RS > 0 && !calvera::loads::taken_as_open_load(v.RS, v.RL));

    if (on(dl.PasHiLo2) && sharp(t) && v.M == 0) v.M = N;
    if (v.M == N) {
        if ((t == 2 || t == 3) && zerosor() == 0) v.M = 0;
        if (sharp(t) && (N <= 2 || (!on(dl.PasHiLo2) && dl.F3->Text() == dl.F3a->Text()))) v.M = 0;
    }
}

// Step 2.
void matching_and_order(TInitialize& dl, const working_values& v) {
    const int t = v.t;
    const int N = v.N;
    const double rs = static_cast<double>(parse_value(dl.GenResistor->Text()));
    const double rl = static_cast<double>(parse_value(dl.LoadResistor->Text()));
    dl.MatchZ->SetVisible(!on(dl.ComplexCir) &&
                          (v.BP || (v.BB && is_even(N)) || (v.BB && !sharp(t) && !(drag() && (t == 2 || t == 3)))) &&
                          t != 9 && rs != 0 && rl != 0 && !nearly_equal_double(rs, rl, 0.0001));
    dl.SetSource->SetVisible(!(v.LUMP && on(dl.ZigRes)) && v.RS != 0 && v.asymmetric && !v.diplexer() &&
                             !(v.LUMP && on(dl.CapGround)) && (v.LUMP || v.DIST) && t != 2 && t != 3 &&
                             !(is_even(N) && is_even(v.M)));
    const bool compensate = (!v.diplexer() && (v.LUMP || v.DIST) && is_even(N) && !v.asymmetric && t == 3) ||
                            (t == 6 && shown(dl.EvenPass) && !ticked(dl.EvenPass) && (v.LUMP ? v.RS : v.TRS) != 0);
    dl.SourceCmp->SetVisible(compensate && !on(dl.MatchZ));
    dl.OrderHi->SetVisible(v.asymmetric);
    dl.FindOrder->SetVisible(!on(dl.ClassesN) && !shown(dl.OrderHi) && !v.fir && !v.diplexer() &&
                             (t == 0 || sharp(t) || t == 9 || t == 12 || (t == 1 && !ticked(dl.LinStop)) ||
                              ((t == 2 || t == 3) && zerosor() == 0)));
    dl.OrderHitxt->SetVisible(shown(dl.OrderHi));
    dl.Order->SetHint(shown(dl.OrderHitxt) ? "Enter Low Pass Order for Asymmetrical Filters" : "Enter Filter Order");
}

// Step 3.
void even_order_and_delay(TInitialize& dl, const working_values& v) {
    const int t = v.t;
    const int N = v.N;
    const int M = v.M;
    dl.Zplane->SetVisible(
        !((v.fir && N >= 200) || (v.DIG && selected_text(dl.Digital) == "FIR Approx" && int_of(dl.FIRtaps) >= 201)));
    dl.EvenOrder->SetVisible(between(t, 3, 6) && !((t == 3 || is_odd(M)) && on(dl.Asymmetric)) && !v.fir &&
                             is_even(N) && !v.diplexer() && !on(dl.ZigZag) && !on(dl.ConstrictPassband));
    dl.EvenPass->SetVisible(on(dl.EvenOrder) && (t == 5 || t == 6) && M == 0);
    dl.EvenStop->SetVisible(shown(dl.EvenPass) && M == 0);
    dl.Equal->SetVisible((between(t, 2, 7) || t == 12) && (v.LP || v.BP) && !v.fir);
    dl.Nequ->SetVisible(on(dl.Equal));
    dl.Nequtxt->SetVisible(shown(dl.Nequ));
    dl.Equw->SetVisible(shown(dl.Nequ));
    dl.Equdb->SetVisible(shown(dl.Equw) && !ticked(dl.Equw));
    dl.Equdbtxt->SetVisible(shown(dl.Equdb));
    dl.Equdbtxt2->SetVisible(shown(dl.Equdb));
    dl.LinStop->SetVisible(t == 1);
    dl.GausTrans->SetVisible(t == 0 && N >= 3 && !v.fir);
    dl.BesEqui->SetVisible(t == 1 && !v.fir);
    dl.DelTime->Hide();
    dl.DelEqui->SetVisible(t == 9 && !v.fir);
    dl.Deltxt1->Hide();
    dl.Deltxt1->SetLeft(dl.DelTime->Left());
    dl.Ndel->SetVisible(on(dl.BesEqui) && dl.Equirip->ItemIndex() == 0);
    dl.Ndel2->SetVisible(t == 9 && !v.fir && dl.Equirip2->ItemIndex() == 0 && shown(dl.DelEqui) && ticked(dl.DelEqui));
    dl.Equirip2->SetVisible(t == 9 && on(dl.DelEqui) && !v.fir);
    dl.Equirip->SetVisible(t == 1 && on(dl.BesEqui) && !v.fir);
    dl.Ndeltxt->SetVisible(shown(dl.Ndel) || shown(dl.Ndel2));
}

// Step 4: the leap-frog and GIC-ladder items and options; the off-axis flag.
void leap_frog_and_gic(TInitialize& dl, working_values& v) {
    const int t = v.t;
    const int N = v.N;
    TStrings* items = dl.ActType->Items();
    const bool all_pole_zeros = zerosor() == 0 || (v.negative_zeros == 0 && v.complex_zeros == 0);
    const bool leap = (v.LP || v.HP || (v.BP && v.M == 0)) && (t == 0 || t == 1 || between(t, 4, 8) || t == 10 ||
                                                               t == 12 || ((t == 2 || t == 3) && all_pole_zeros));
    if (items->Count() > 5) items->SetStrings(5, leap ? "Leap Frog" : blanked_topology);
    const int act = dl.ActType->ItemIndex();
    dl.LeapOpt->SetVisible(leap && (between(t, 4, 8) || ((t == 2 || t == 3) && zerosor() > 0)) && act == 5 &&
                           (N > 2 || t == 7) && (v.LP || v.HP));
    dl.LeapMinOp->SetVisible(leap && shown(dl.LeapOpt) && !ticked(dl.LeapOpt));
    dl.LeapAlt->SetVisible(
        leap && act == 5 &&
        (v.LP || v.HP || (v.BP && (t == 0 || t == 1 || t == 12 || ((t == 2 || t == 3) && zerosor() == 0)))) &&
        ((v.BP ? N > 1 : N > 2) || t == 7) && !on(dl.LeapOpt));

    v.off_axis = false;
    if (v.BP && t == 3 && v.M == 0 && zerosor() > 0) {
        for (int k = 1; k <= zerosor(); ++k) {
            if ((zerosco(k) > 0 && zeroscoim(k) != 0) || zerosco(k) < 0) v.off_axis = true;
        }
    }
    const char* ladder = "GIC Ladder";
    if (!((v.LP && t != 9) || v.HP)) {
        if (!v.BP || (t > 4 && t != 12) || on(dl.Asymmetric) || (zerosor() > 0 && (t == 2 || t == 3) && !v.off_axis))
            ladder = blanked_topology;
    }
    if (items->Count() > 8) items->SetStrings(8, ladder);
}

// Step 5: active, switched-capacitor and zero-sequencing options.
void active_and_switched(TInitialize& dl, const working_values& v) {
    const int t = v.t;
    const int N = v.N;
    const int a = v.a;
    const std::string topology = selected_text(dl.ActType);
    dl.Cideal->Show();
    dl.DrawActive->BringToFront();
    dl.NTeven->SetVisible(a == 2 && (((t == 2 || t == 3) && zerosor() > 0) || between(t, 4, 8) ||
                                     (v.BS && !on(dl.InvLegendre) && !on(dl.InvLegendre2))));
    dl.FDNRhilo->SetVisible(topology == "GIC Ladder" && v.BP && !v.off_axis);
    dl.Aquen->SetVisible(between(t, 4, 8) && N + v.M >= 5 && (topology == "GIC Ladder" || topology == "Leap Frog"));
    dl.OpAmpPar->SetVisible(shown(dl.Oideal) && !ticked(dl.Oideal));
    dl.ActResPar->SetVisible(shown(dl.Rideal) && !ticked(dl.Rideal));
    dl.ActCapPar->SetVisible(shown(dl.Cideal) && !ticked(dl.Cideal));
    dl.BTalt->SetVisible(a == 3 && (between(t, 4, 8) || ((t == 2 || t == 3) && zerosor() >= 1)) &&
                         !(shown(dl.Acompyes) && ticked(dl.Acompyes)));
    dl.Acompyes->SetVisible((a == 3 || a == 4) && !(shown(dl.BTalt) && ticked(dl.BTalt)));
    dl.Acomp->SetVisible(on(dl.Acompyes));
    dl.Acomptxt->SetVisible(on(dl.Acompyes));
    const int cls = dl.HiLoPass->ItemIndex();
    dl.HiLoStages->SetVisible(a != 4 && a != 7 && a != 8 && cls == 2 &&
                              (dl.FilType->ItemIndex() < 4 || (shown(dl.EvenOrder) && ticked(dl.EvenOrder))) &&
                              !(dl.FilType->ItemIndex() == 7 && dl.CusDef->ItemIndex() == 1));
    dl.SHiLoStages->SetVisible(!v.fir && shown(dl.HiLoStages) && dl.SwDigital->ItemIndex() != 2 &&
                               dl.SwDigital->ItemIndex() != 3);
    const bool plane_shown = GSplane && GSplane->Visible();
    dl.Tcaps->SetVisible(a == 3 && (t == 9 || v.BP || (v.BS && is_odd(N)) || on(dl.Equal) || plane_shown));
    dl.TopCaps->SetVisible(topology == "GIC Ladder" && (v.LP || v.HP) &&
                           (is_odd(N) || N / 2 != zerosor() || (t != 2 && t != 3)));

    const bool all_pole = t < 4 || t == 10 || t == 12 || on(dl.EvenOrder) || (t == 7 && dl.CusDef->ItemIndex() == 1);
    const bool stages_on = shown(dl.HiLoStages) && ticked(dl.HiLoStages);
    const bool pos = !on(dl.InvLegendre) && !on(dl.InvLegendre2) &&
                     ((a == 2 && (cls == 0 || cls == 1) && shown(dl.HiLoBox) && all_pole) ||
                      (a == 3 && cls == 2 && shown(dl.HiLoBox) && (all_pole || is_odd(N)) && !stages_on) ||
                      (a == 2 && cls == 2 && on(dl.HiLoStages)) ||
                      (a == 3 && cls == 2 && is_odd(N) && on(dl.HiLoStages)) || shown(dl.Tcaps));
    dl.PosPart->SetVisible(pos);
    if (pos) {
        if (shown(dl.Tcaps)) {
            dl.PosPart->SetCaption(ticked(dl.Tcaps) ? "Equal Caps Gain" : "Equal Resis Gain");
        } else if (cls == 2 && a == 2) {
            dl.PosPart->SetCaption("Equal Parts Gain");
        } else if (cls == 1) {
            dl.PosPart->SetCaption("Equal Resis Gain");
        } else {
            dl.PosPart->SetCaption("Equal Caps Gain");
        }
    }

    // The main window's FIR-mode rule for the implementation choice and the spread box.
    dl.SwitchType->SetVisible(!v.fir);
    dl.MinCap->SetVisible(!v.actz && !v.fir);
    dl.SwDigital->SetVisible(!on(dl.MinCap) && !v.fir && !v.actz);
    dl.SwAlias->SetVisible(!v.fir && !v.actz && !(dl.SwDigital->ItemIndex() != 0 && shown(dl.SwDigital)));
    dl.SwFIRType->SetVisible(v.fir && v.SWC && !v.actz);
    dl.SwFIRopt->SetVisible(v.SWC && v.fir && (v.BP || v.HP || v.BS) && v.f < 9);
    dl.SwFIRopt->SendToBack();
    dl.Sgain->BringToFront();
    for (TControl* c : std::initializer_list<TControl*>{dl.SwFir, dl.Sgain}) c->SetVisible(!v.actz);
    dl.Sgaintxt->SetVisible(shown(dl.Sgain));
    if (shown(dl.SwFIRopt)) dl.SwFIRopt->BringToFront();
    for (TControl* c : std::initializer_list<TControl*>{dl.SWcin, dl.SWcintxt, dl.SWgain, dl.SWgaintxt})
        c->SetVisible(!ticked(dl.SWideal));
    dl.Zquen->SetVisible(between(t, 4, 8) && N + v.M >= 5);
}

// Step 6: the line page's first options.
void line_options(TInitialize& dl, const working_values& v) {
    const int e = v.e;
    const int N = v.N;
    const int M = v.M;
    const std::string topology = selected_text(dl.ETDistribTop);
    const bool topology_passes = topology == "Inductor Translation" ||
                                 !(((v.BP || v.BS) && dl.ETDistribTop->ItemIndex() != 0) || topology == "Spaced Stubs");
    dl.Tshunt->SetVisible(
        !v.diplexer() && e != 9 && v.TRL != 0 && (v.TRS == 0 || (v.TRS > 0 && !calvera::loads::taken_as_open_load(v.TRS, v.TRL))) &&
        (!(v.LP || v.HP || v.BP) || (shown(dl.ETsegs) && !ticked(dl.ETsegs)) || N < 3 || !(sharp(e) || e == 8)) &&
        topology_passes);
    dl.Tseries->SetVisible(shown(dl.Tshunt));
    for (TControl* c : std::initializer_list<TControl*>{dl.Tdomain, dl.TimeT, dl.FreqT}) c->SetVisible(!v.diplexer());

    // The line S-parameter button.
    bool refl = false;
    if (v.TRS == 0 || calvera::loads::taken_as_open_load(v.TRS, v.TRL)) {
        refl = false;
    } else if (!on(dl.EvenOrder) && !on(dl.SourceCmp) && !on(dl.ConstrictPassband) && sharp(e) && is_even(N) &&
               v.TRL == v.TRS) {
        refl = false;
    } else {
        refl = !v.diplexer() && !(e == 9 && v.RL == v.TRS) &&
               !(M != 0 && ((e > 3 && (is_even(M) || is_even(N))) || (e == 3 && is_odd(N + M))));
    }
    dl.ReflT->SetVisible(refl);
    // "VSG Analysis" shows exactly when the S-parameter button does, in this refresh: copied
    // before the button's rule, it kept the button's state of the refresh before (shown into an
    // open load just entered).
    dl.Trn_Gen_Bias->SetVisible(refl);

    dl.Tquen->SetVisible(between(v.t, 4, 8) && N + M >= 5);
    for (TControl* c :
         std::initializer_list<TControl*>{dl.PhysType, dl.Strip_Resis_Select, dl.Diel_Loss_Select, dl.ER_Loss,
                                          dl.Strip_Resistxt, dl.Strip_Resistxt2, dl.Diel_Losstxt, dl.Diel_Losstxt2})
        c->Show();
    const bool stepped = topology == "Stepped Impedance";
    dl.Tseries->SetCaption(stepped ? "First Seg Thin" : "First Ele Series");
    dl.Tshunt->SetCaption(stepped ? "First Seg Fat" : "First Ele Shunt");
    const bool fixed_loss = on(dl.ER_Loss) && dl.ETVo_Select->ItemIndex() >= 0;
    dl.Diel_Loss_Select->SetEnabled(!fixed_loss);
    if (fixed_loss) {
        const int k = dl.Diel_Loss_Select->ItemIndex();
        if (k >= 0 && k < dl.Diel_Loss_Select->Items()->Count())
            dl.Diel_Loss_Select->SetText(dl.Diel_Loss_Select->Items()->Strings(k));
    }
    dl.ETVo_Select->Hide();
    dl.ETVo->SetVisible(shown(dl.ETVo_Select));
    dl.TVotxt->SetVisible(shown(dl.ETVo_Select));
    dl.GapMin->Show();
    for (TControl* c : std::initializer_list<TControl*>{dl.GapMax, dl.GapMintxt, dl.GapMaxtxt})
        c->SetVisible(shown(dl.GapMin));
}

// Step 7: the stop-band group's width, the pages, the FIR options and the first entry's hint.
void pages_and_hints(TInitialize& dl, const working_values& v) {
    dl.StopBand->SetWidth(dl.Parts1But->Left() + dl.Parts1But->Width() - dl.StopBand->Left());
    if (vanter_mode) {
        for (TControl* c :
             std::initializer_list<TControl*>{dl.DigBox, dl.Passive_Tabs, dl.Active_Tabs, dl.Switch, dl.Trans_Tabs})
            c->SendToBack();
    } else {
        pages_in_front(dl, v.DIG, v.LUMP, v.ACT, v.SWC, v.DIST);
    }
    dl.FIRopt->SetVisible(v.DIG && v.fir && (v.BP || v.HP || v.BS) && v.f < 9);
    dl.F1->SetHint(first_entry_is_time(v.t, v.fir, v.f) ? "Enter Desired Time" : "Enter Desired Frequency");
}

// Step 8: the type and class groups, the class lock, the re-read of the class and its captions.
void type_and_class(TInitialize& dl, working_values& v) {
    const int t = v.t;
    dl.FilType->SetVisible(!shown(dl.FIRType));
    const bool was_shown = shown(dl.HiLoBox);
    const bool custom_response = (t == 7 && dl.CusDef->ItemIndex() == 1) || t == 11;
    dl.HiLoBox->SetVisible(!custom_response && !Zmode);
    dl.Custom->SetVisible(custom_response);
    if ((v.fir && v.f > 10) || (!v.fir && (t == 8 || t == 9 || t == 10))) {
        // The click this raises returns at once under the refresh's guard; the class flags stay
        // those read before.
        dl.HiLoPass->SetItemIndex(0);
        dl.HiLoPass->SetEnabled(false);
        dl.ClassesN->Hide();
    } else {
        dl.HiLoPass->SetEnabled(true);
        dl.ClassesN->SetVisible(shown(dl.HiLoBox) && dl.HiLoPass->Enabled() && !v.DIST && !v.fir);
    }
    if (!was_shown && shown(dl.HiLoBox)) set_class_flags(v, selected_text(dl.HiLoPass));
    fold_class_flags(dl, v);
    switch_class_texts(dl.HiLoPass->Items(), v.multi);
}

// Step 9: raised cosine, absorb stages, band edges, ripple, stop band, analysis buttons and the
// digital options.
void bands_and_digital(TInitialize& dl, const working_values& v) {
    const int t = v.t;
    const int N = v.N;
    const int M = v.M;
    const int a = v.a;
    dl.CosAlpha->SetVisible(t == 10 && !v.fir);
    for (TControl* c : std::initializer_list<TControl*>{dl.DataTrans, dl.DataTrans2, dl.RootRaise})
        c->SetVisible(shown(dl.CosAlpha));
    dl.DataTrans3->Hide();
    const int stages = v.BP && M == 0 ? 2 * N : N;
    dl.Anosecond->SetVisible((v.LP || v.HP || v.BP) && (a == 2 || a == 3) && (t <= 3 || t == 7 || t == 10 || t == 12) &&
                             stages + M >= 4);
    dl.Anofirst->SetVisible(!on(dl.Anosecond) && a != 4 && a != 7 && a != 8 && t != 9 &&
                            (((v.LP || v.HP || v.LB || v.HB) && is_odd(N)) || (v.BP && is_odd(N) && M == 0) ||
                             (v.BP && is_odd(N + M)) || t == 7));
    dl.MainBasic->Anofirst->SetVisible(shown(dl.Anofirst));

    if (shown(dl.HiLoBox)) {
        dl.F2->SetVisible(v.BP || v.BS || v.D1 || v.D2);
        dl.F2txt->SetVisible(shown(dl.F2));
        dl.F3->SetVisible(((drag() || sharp(t)) && shown(dl.FilType) && (!on(dl.Asymmetric) || N > 1)) ||
                          (v.fir && (v.f == 7 || v.f == 8)));
        dl.F4->SetVisible(shown(dl.FIRType) && v.f == 6);
        dl.F3txt->SetVisible(shown(dl.F3) || shown(dl.F4));
        dl.BWcorners->SetVisible(v.BP || v.BS || (v.D1 && dl.DipType->ItemIndex() == 0));
    } else {
        for (TControl* c : std::initializer_list<TControl*>{dl.F2, dl.F2txt, dl.F3, dl.F4, dl.F3txt, dl.BWcorners})
            c->Hide();
    }

    dl.F1->SetVisible(!on(dl.ClassesN));
    dl.F1txt->SetVisible(shown(dl.F1));
    dl.Ripple->SetVisible((t == 3 || t == 6) && shown(dl.FilType));
    dl.RipRat->SetVisible(v.fir && v.f == 8 && shown(dl.FIRType));
    dl.Rippletxt->SetVisible(shown(dl.Ripple) || shown(dl.RipRat));
    const std::string type_text = selected_text(dl.FilType);
    dl.Zeros->SetVisible((N > 1 || M > 1) && (type_text == "Butterworth" || type_text == "Chebyshev I") &&
                         shown(dl.FilType));
    if (on(dl.Asymmetric) && is_even(N) && !v.D1) {
        dl.StopBand->Hide();
    } else {
        dl.StopBand->SetVisible(((drag() || sharp(t)) && shown(dl.FilType)) ||
                                (v.fir && v.f == 8 && shown(dl.FIRType)));
    }
    dl.StandardCut->SetVisible(!((v.asymmetric && !v.D1) || v.fir || between(t, 8, 10) ||
                                 (t == 0 && shown(dl.GausTrans) && dl.GausTrans->ItemIndex() > 0)));
    dl.CutOffAtten->SetVisible(shown(dl.StandardCut) && !ticked(dl.StandardCut));
    dl.CutOffAttentxt->SetVisible(shown(dl.CutOffAtten));

    // The lumped S-parameter button.
    bool refl = false;
    if (v.RS == 0 || calvera::loads::taken_as_open_load(v.RS, v.RL)) {
        refl = false;
    } else if (!on(dl.EvenOrder) && !on(dl.SourceCmp) && !on(dl.ZigZag) && !on(dl.ConstrictPassband) &&
               (sharp(t) || ((t == 2 || t == 3) && drag())) && is_even(N) && v.RL == v.RS) {
        refl = false;
    } else {
        refl = !v.diplexer() && !(t == 9 && v.RL == v.RS);
    }
    dl.ReflS->SetVisible(refl);
    if (v.LUMP) dl.GenBias->SetVisible(refl);

    dl.F2lohitxt->SetCaption(t == 4 ? "% of Stopband" : "% of Passband");
    for (TControl* c : std::initializer_list<TControl*>{dl.Sdomain, dl.FreqS, dl.TimeS}) c->SetVisible(!v.diplexer());
    dl.Alias->SetVisible(v.DIG && v.d == 0 && shown(dl.Digital) && !v.fir);
    dl.FIRtaps->SetVisible(v.d == 4 && shown(dl.Digital) && !v.fir);
    dl.FIRtapstxt->SetVisible(shown(dl.FIRtaps));
}

// Step 10: the active gain controls; hidden while the chosen topology is a blanked item.
void active_gain(TInitialize& dl, const working_values& v) {
    if (v.ACT && selected_text(dl.ActType) == blanked_topology) {
        for (TControl* c : std::initializer_list<TControl*>{dl.Anofirst, dl.Anosecond, dl.Afingain, dl.Again, dl.Arcon})
            c->Hide();
    } else {
        for (TControl* c : std::initializer_list<TControl*>{dl.Afingain, dl.Again, dl.Arcon}) c->Show();
    }
}

}  // namespace

void option_stage(TInitialize& dl, working_values& v) {
    constriction_and_hilo(dl, v);
    matching_and_order(dl, v);
    even_order_and_delay(dl, v);
    leap_frog_and_gic(dl, v);
    active_and_switched(dl, v);
    line_options(dl, v);
    pages_and_hints(dl, v);
    type_and_class(dl, v);
    bands_and_digital(dl, v);
    active_gain(dl, v);
}

}  // namespace calvera::ui::settings_refresh

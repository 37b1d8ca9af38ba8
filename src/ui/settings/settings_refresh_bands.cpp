// The settings dialog's refresh, third stage: active gain labels, the diplexer entries and
// types, ripple and stop-band captions, band-edge captions, the stop-band definition list and
// hints, the order caption, the lumped synthesis options and the line options.
#include <algorithm>
#include <string>

#include "circuit/open_load.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_refresh.h"
#include "ui/main_window/zero_kind_labels.h"

using namespace calvera::ui::refresh;

namespace calvera::ui::settings_refresh {

namespace {

bool drag() { return splane_drag != 0; }
bool sharp(int t) { return between(t, 4, 6); }

// The stop-band definition in force (step 4).
struct stop_band_definition {
    bool atten = false, freq = false, ratio = false;
};

// Step 1.
void diplexer_entries(TInitialize& dl, const working_values& v) {
    dl.Againtxt->SetVisible(shown(dl.Again));
    dl.Arcontxt->SetVisible(shown(dl.Arcon));
    const int dip = dl.DipType->ItemIndex();
    dl.BWd->SetVisible((v.diplexer() && dip == 1) || (v.D2 && dip == 0));
    if (v.diplexer()) dl.BWdtxt->SetCaption(dip == 1 ? "Outer Band Width" : "Band Stop Width");
    dl.Dbw1->SetVisible(v.diplexer() && dip == 2);
    dl.BWdtxt->SetVisible(shown(dl.BWd));
    for (TControl* c : std::initializer_list<TControl*>{dl.Dbw2, dl.Dcen1, dl.Dcen2, dl.Dbw1txt})
        c->SetVisible(shown(dl.Dbw1));
    dl.Dbw2txt->SetVisible(shown(dl.Dbw2));
    if (shown(dl.Dcen1)) {
        dl.Dcen1->BringToFront();
        dl.Dcen2->BringToFront();
    }
    // Beside the band definition it would reach past the box's edge.
    const TRect band_home = calvera::ui::spec_place("StopBand");
    place_band_choices(dl.StopBand, dl.BWcorners, band_home);
    place_transition_choice(dl.GausTrans, band_home, shown(dl.BWcorners) || shown(dl.BWd) || shown(dl.Dbw2));
    dl.DipType->SetVisible(v.diplexer());
    TStrings* items = dl.DipType->Items();
    if (shown(dl.DipType) && items->Count() >= 3) {
        const char* const d1[] = {"Hi/Lo", "BP 1", "BP 2"};
        const char* const d2[] = {"BP/BS", "Triplexer 1", "Triplexer 2"};
        for (int k = 0; k < 3; ++k) items->SetStrings(k, v.D1 ? d1[k] : d2[k]);
        fit_diplexer_type(dl.DipType);
    }
}

// Step 2: even-order flag, ripple caption, last stop-band item, high stop entry and captions.
void ripple_and_stop_captions(TInitialize& dl, const working_values& v) {
    bool even = on(dl.EvenOrder) || (is_even(v.N) && (on(dl.ZigZag) || on(dl.ConstrictPassband)));
    if (even && shown(dl.EvenPass) && shown(dl.EvenStop)) even = ticked(dl.EvenPass) || ticked(dl.EvenStop);

    if (v.fir && v.f == 8) {
        dl.Rippletxt->SetCaption("Ripple Ratio");
    } else {
        dl.Rippletxt->SetCaption(ripple_as_return_loss ? "Pass Band Loss (dB)" : "Pass Band Ripple (dB)");
    }
    TStrings* items = dl.StopBand->Items();
    if (!(v.fir && selected_text(dl.FIRType) == "Remez") && items->Count() > 0)
        items->SetStrings(items->Count() - 1, "Atten (dB)");

    dl.F3a->SetVisible(on(dl.Asymmetric) && (drag() || sharp(v.t)) &&
                       ((v.M == 0 && shown(dl.F3)) || (v.M > 1 && !even) || v.M > 2));
    dl.F3atxt->SetVisible(shown(dl.F3a));

    const bool legs = shown(dl.F3atxt);
    const std::string stop = selected_text(dl.StopBand);
    const int stop_index = dl.StopBand->ItemIndex();
    const bool widths = dl.HiLoPass->ItemIndex() > 1;
    auto pick = [legs](const char* leg, const char* alone) { return legs ? leg : alone; };
    if ((shown(dl.FIRType) && v.f == 7) || (shown(dl.FilType) && stop == "Atten (dB)")) {
        dl.F3txt->SetCaption(pick("Low Stop Atten", "Stop Band Atten"));
    } else if (shown(dl.FIRType) && v.f == 6) {
        dl.F3txt->SetCaption("Kaiser Constant");
    } else if (shown(dl.StopBand) && stop_index == 1 && widths) {
        dl.F3txt->SetCaption(pick("Low Stop Width", "Stop Band Width"));
    } else if (shown(dl.StopBand) && stop_index == 1) {
        dl.F3txt->SetCaption(pick("Low Stop Freq", "Stop Band Freq"));
    } else {
        dl.F3txt->SetCaption(pick("Low Stop Ratio", "Stop Band Ratio"));
    }
    if (legs) {
        if (shown(dl.FilType) && stop == "Atten (dB)") {
            dl.F3atxt->SetCaption("High Stop Atten");
        } else if (stop_index == 1 && widths) {
            dl.F3atxt->SetCaption("High Stop Width");
        } else if (stop_index == 1) {
            dl.F3atxt->SetCaption("High Stop Freq");
        } else {
            dl.F3atxt->SetCaption("High Stop Ratio");
        }
    }
}

// Step 3: the band-edge captions.
void band_edge_captions(TInitialize& dl, const working_values& v) {
    if (v.LP || v.HP) {
        if ((v.fir && v.f == 13) || (!v.fir && v.t == 8)) {
            dl.F1txt->SetCaption("Rise Time");
        } else if ((v.fir && v.f == 14) || (!v.fir && v.t == 9)) {
            dl.F1txt->SetCaption("Delay Time");
        } else if (v.t != 7) {
            dl.F1txt->SetCaption("Pass Band Freq");
        }
        if (on(dl.Asymmetric)) {
            if (v.t == 3 || v.t == 6) {
                dl.F2txt->SetCaption(v.LP ? "Lower Equiripple Frequency" : "Upper Equiripple Frequency");
            } else {
                dl.F2txt->SetCaption(v.LP ? "Lower Corner Frequency" : "Upper Corner Frequency");
            }
        }
    } else if (v.diplexer() && shown(dl.DipType) && dl.DipType->ItemIndex() == 2) {
        dl.F1txt->SetCaption("Center Freq 1");
        dl.F2txt->SetCaption("Center Freq 2");
        dl.Dbw1txt->SetCaption(v.D1 ? "Band Width 1" : "Stop Width 1");
        dl.Dbw2txt->SetCaption(v.D1 ? "Band Width 2" : "Stop Width 2");
    } else if (dl.BWcorners->ItemIndex() != 0) {
        dl.F1txt->SetCaption(v.D2 ? "Band Pass Lower" : "Lower Corner Freq");
        dl.F2txt->SetCaption(v.D2 ? "Band Pass Upper" : "Upper Corner Freq");
    } else {
        dl.F1txt->SetCaption("Center Freq");
        if (v.D2) {
            dl.F2txt->SetCaption("Band Pass Width");
        } else if (v.D1 && dl.DipType->ItemIndex() == 1) {
            dl.F2txt->SetCaption("Inner Band Width");
        } else {
            dl.F2txt->SetCaption("Pass Band Width");
        }
    }
}

// Step 4: the zero button's caption, the stop-band definition list, the definition in force and
// the stop-band hints.
stop_band_definition stop_band_list(TInitialize& dl, const working_values& v) {
    update_zero_kind_labels();
    TStrings* items = dl.StopBand->Items();
    const bool multi_band = v.LB || v.HB || v.BB || v.SS;
    const bool remez = v.fir && v.f == 8;
    if (items->Count() == 3) {
        if (v.diplexer()) {
            // "Freq" becomes "Ratio"; the stop-band entry keeps its text (the dialog computes no
            // ratio from a frequency).
            if (dl.StopBand->ItemIndex() == 1) dl.StopBand->SetItemIndex(0);
            if (dl.StopBand->ItemIndex() == 2) dl.StopBand->SetItemIndex(1);
            items->Delete(1);
        } else if (v.asymmetric || multi_band) {
            items->Delete(2);
        } else if (remez) {
            if (dl.StopBand->ItemIndex() == 2) dl.StopBand->SetItemIndex(0);
            items->BeginUpdate();
            items->Delete(2);
            items->EndUpdate();
        }
    } else if (items->Count() == 2 && !v.diplexer() && !remez && !v.asymmetric && !multi_band) {
        // A multiple-band class keeps the two-item list, as an asymmetric design does: restoring
        // it would make the list, and the index Save writes, alternate from refresh to refresh.
        if (items->Strings(1) == "Atten (dB)") {
            const int selected = dl.StopBand->ItemIndex();
            items->BeginUpdate();
            items->Add("Freq");
            items->Move(2, 1);
            items->EndUpdate();
            if (selected == 1) dl.StopBand->SetItemIndex(2);
        } else {
            items->BeginUpdate();
            items->Add("Atten (dB)");
            items->EndUpdate();
        }
    }

    stop_band_definition def;
    if (shown(dl.StopBand)) {
        const std::string text = selected_text(dl.StopBand);
        def.atten = v.fir ? v.f == 7 : text == "Atten (dB)";
        def.freq = !def.atten && text == "Freq";
        def.ratio = !def.atten;
    } else {
        def.ratio = shown(dl.F3);
        def.freq = false;
        def.atten = v.fir && v.f == 7;
    }
    if (const stop_band_hints* hints = stop_band_hints_for(def.atten, def.freq, def.ratio)) {
        if (shown(dl.F3a)) {
            dl.F3->SetHint(hints->low_leg);
            dl.F3a->SetHint(hints->high_leg);
        } else {
            dl.F3->SetHint(hints->alone);
        }
    }
    return def;
}

// Step 5.
void order_caption(TInitialize& dl, const working_values& v) {
    dl.Ordertxt->SetCaption(v.fir ? "Taps" : v.asymmetric ? "Order Lo" : "Order");
    dl.Syncor->SetVisible(ticked(dl.SyncDroop));
    const long double rs = v.RS;
    const long double rl = v.RL;
    const bool part_q = parse_value(dl.Lqdef->Text()) != 0 || parse_value(dl.Cqdef->Text()) != 0;
    dl.Qcomp->SetVisible(rl != 0 && (rs == 0 || (rs > 0 && !calvera::loads::taken_as_open_load(rs, rl))) && (rs / rl < 0.5L || rs / rl > 2) && part_q);
}

// Step 6: the lumped synthesis options.
void lumped_options(TInitialize& dl, const working_values& v, const stop_band_definition& def) {
    const int e = v.e;
    const int N = v.N;
    const int M = v.M;
    const long double RS = v.RS;
    const long double RL = v.RL;
    const bool open_load = calvera::loads::taken_as_open_load(RS, RL);
    const bool finite = RS > 0 && !open_load;
    const int dip = dl.DipType->ItemIndex();
    const bool asym_on = on(dl.Asymmetric);

    const bool bridge = (v.LP || v.HP) && (sharp(e) || e == 8 || v.axis_zeros != 0) && !(RS == 0 && is_odd(N)) &&
                        !(open_load && RS != 0 && is_even(N));
    const bool pair = ((v.D1 && dip != 0) || v.D2) && is_even(N);
    bool ground = (v.BP || pair) && sharp(e) && !(open_load && RS != 0 && is_even(N)) && !asym_on;
    ground = ground || (sharp(e) && (M == 0 || M == N) && asym_on);
    ground = ground || (M > 0 && is_odd(M) && sharp(e) && std::min(N, M) >= 3);
    const bool equal_band = (v.BP || pair) && sharp(e) && (!asym_on || (M > 1 && N > 1));
    const bool zig = (on(dl.ZigZag) && RS != 0 && RL <= RS * 1e12L) ||
                     (on(dl.CapGround) && !pair && RS > 0 && v.LUMP && is_even(N)) ||
                     (on(dl.EqualInd) && N > 2 && M == 0 && RS != 0 && RL != 0) ||
                     (e == 3 && (v.BP || v.BB) && is_even(N) && M == 0) ||
                     (on(dl.PasHiLo) && ((M == 0 && is_even(N)) || e < 2 || e == 12) && finite) ||
                     (M != 0 && (e == 2 || e == 3)) || (RS != RL && on(dl.PasHiLo) && (e < 4 || e == 12) && finite) ||
                     (asym_on && M != 0 && M != N) || (M == N && (def.ratio || def.atten)) ||
                     (on(dl.PasHiLo2) && sharp(e) && finite);
    const bool band_class = v.BP || (v.D1 && dip != 0) || v.D2;
    bool equal = false;
    if (e <= 4 || e == 12 || (on(dl.ZigZag) && RS != 0 && RL <= RS * 1e12L)) {
        const bool excluded =
            (asym_on && M != 0 && M != N) || (zerosor() != 0 && !((v.t == 2 || v.t == 3) && e == v.t));
        equal = !excluded && band_class;
    }
    if (band_class) {
        equal = equal || (is_odd(N) && M == 1 && (e == 2 || e == 3) && nearly_equal(RS, RL, 0.00001)) ||
                (sharp(e) && (M == 0 || M == N) && asym_on) || equal_band;
    }

    int top = dl.CapGround->Top();
    if (ground) top = shown(dl.MatchZ) ? 2 * dl.MatchZ->Top() - dl.CapGround->Top() : dl.MatchZ->Top();
    dl.EqualInd->SetTop(top);

    dl.BridgeT->SetVisible(bridge && v.LUMP);
    dl.EqualInd->SetVisible(equal && v.LUMP);
    dl.CapGround->SetVisible(ground && v.LUMP);
    dl.ZigRes->SetVisible(zig && !v.diplexer() && v.LUMP && parse_value(dl.GenResistor->Text()) != 0 && !on(dl.MatchZ));
    auto hidden_or_ticked = [](const TCheckBox* box) { return !shown(box) || ticked(box); };
    dl.CirAltOri->SetVisible(!on(dl.CapGround) && M == 0 && !v.diplexer() && !on(dl.ZigZag) && is_even(N) && N > 3 &&
                             (RL == 0 || RS == 0 || open_load) && (sharp(e) || e == 8) && v.LUMP &&
                             hidden_or_ticked(dl.EvenOrder) && hidden_or_ticked(dl.EvenStop) &&
                             (RS != RL || hidden_or_ticked(dl.EvenPass)));
    dl.Fshunt->SetVisible(!v.diplexer() && v.t != 9 && !on(dl.CapGround) && v.LUMP && RL != 0 &&
                          (RS == 0 || finite));
    dl.Fseries->SetVisible(shown(dl.Fshunt));
    dl.ComplexCir->SetVisible(!on(dl.ClassesN));
    dl.CirCompSrc->SetVisible(on(dl.ComplexCir));
    dl.CirCompLoad->SetVisible(shown(dl.CirCompSrc));
    for (TControl* c :
         std::initializer_list<TControl*>{dl.GenResistor, dl.LoadResistor, dl.GenResistortxt, dl.LoadResistortxt})
        c->SetVisible(!shown(dl.CirCompSrc));
    dl.MinInd->SetVisible(!v.diplexer() && v.t != 9 && (v.LP || v.HP) && on(dl.Fshunt) && on(dl.Fseries));
}

// Step 7: the line page's terminations, topology options, substrate entries, stubs and hairpin
// tuning.
void line_page(TInitialize& dl, working_values& v) {
    const int N = v.N;
    const int phys = dl.PhysType->ItemIndex();
    v.radial = phys != 0 && (on(dl.ETrad) || on(dl.ETdel));

    dl.FastMulti->Hide();
    dl.ComplexTrn->Hide();
    dl.ComplexTrn->SetChecked(false);
    dl.TrnCompSrc->SetVisible(on(dl.ComplexTrn));
    dl.TrnCompLoad->SetVisible(shown(dl.TrnCompSrc));
    for (TControl* c : std::initializer_list<TControl*>{dl.ETRg, dl.ETRl, dl.Trgtxt, dl.Trltxt})
        c->SetVisible(!shown(dl.TrnCompSrc));
    dl.ETsegs->Hide();

    const std::string T = selected_text(dl.ETDistribTop);
    const int top_index = dl.ETDistribTop->ItemIndex();
    const bool ring = T == "Miniature Hairpin" || T == "Ring Resonator";
    dl.ETostub->SetVisible(v.BS && T == "Notch Resonators" && phys != 0);
    dl.ETequal->SetVisible(shown(dl.ETostub) && N > 1);
    dl.ETequalFin->SetVisible(v.BP && (T == "Interdigital" || T == "Combline") && phys != 0);
    dl.ETGroundSide->SetVisible(v.BS && T == "Notch Resonators");
    dl.ETrad->Show();
    dl.ETdel->SetVisible(shown(dl.ETrad));
    dl.ETDistribTop->SetVisible(v.LP || v.HP || v.BP || v.BS);
    dl.ETDistribToptxt->SetVisible(shown(dl.ETDistribTop));
    if (shown(dl.ETDistribToptxt)) {
        dl.ETDistribToptxt->SetCaption(v.LP   ? "Select Low Pass Topology"
                                       : v.HP ? "Select High Pass Topology"
                                       : v.BP ? "Select Band Pass Topology"
                                              : "Select Band Stop Topology");
    }
    dl.ETViaEnds->SetVisible(v.BP && (T == "Hairpin" || T == "Parallel Edge Coupled"));
    dl.ETStubEqu->SetVisible(v.BP && (v.t == 2 || v.t == 3) && T == "Shunt Stub Resonators");
    dl.ETOpenShuntStubs->SetVisible(v.BP && T == "Shunt Stub Resonators");
    dl.ETWideBand->SetVisible(v.BP && ((T == "Hairpin" && on(dl.ETViaEnds)) || T == "Interdigital"));
    const bool single_coupled = T == "Parallel Edge Coupled" && N == 1;
    dl.ETPinned->SetVisible(v.BP && !single_coupled &&
                            (T == "Parallel Edge Coupled" || (on(dl.ETWideBand) && T == "Interdigital")));
    dl.ETTapped->SetVisible(v.BP && top_index != 0 && !ring && T != "Inductor Translation" &&
                            T != "Shunt Stub Resonators" && !single_coupled && !(T == "Hairpin" && !on(dl.ETViaEnds)) &&
                            !on(dl.ETWideBand));
    dl.ETSetZ->SetVisible(v.BP && top_index >= 2 && !on(dl.ETStubEqu));
    dl.ETSetHgap->SetVisible(shown(dl.ETSetZ) && T == "Hairpin");
    dl.ETSetRHgap->SetVisible(shown(dl.ETSetZ) && ring);
    dl.ETHgap->SetVisible(on(dl.ETSetHgap));
    dl.ETRHgap->SetVisible(on(dl.ETSetRHgap));
    dl.ETHWidval->SetVisible(on(dl.ETSetZ) && !on(dl.ETViaEnds) && (shown(dl.ETSetHgap) || ring));
    dl.ETZval->SetVisible(on(dl.ETSetZ) && !shown(dl.ETHWidval));
    const bool comb_hidden = (top_index >= 2 || (zerosor() == 0 && v.LP && !between(v.t, 4, 7) && v.t != 9)) &&
                             !(v.BS && T == "Spaced Stubs") && !v.diplexer();
    dl.ETcomb->SetVisible(!comb_hidden);

    substrate_rows(dl);

    // Stub options.
    for (TControl* c : std::initializer_list<TControl*>{dl.ETfixwid, dl.ETfixres, dl.ETadjlen}) c->Show();
    dl.ETradval->SetVisible(on(dl.ETfixwid));
    dl.ETradvaltxt->SetVisible(shown(dl.ETradval));
    dl.ETwidval->SetVisible(on(dl.ETfixwid));
    dl.ETresval->SetVisible(on(dl.ETfixres));
    dl.ETOffsetVal->SetVisible(v.radial && on(dl.ETOffset));
    dl.ETOffsetValtxt->SetVisible(shown(dl.ETOffsetVal));
    dl.ETsplit->Show();
    dl.ETsplitrat->SetVisible(on(dl.ETsplit));
    dl.ETsplitang->SetVisible(on(dl.ETradsplit));
    if (shown(dl.ETsplitang)) dl.ETsplitang->BringToFront();
    if (shown(dl.ETsplitrat)) dl.ETsplitrat->BringToFront();
    dl.ETsplitrattxt->SetVisible(shown(dl.ETsplitrat));
    dl.ETsplitangtxt->SetVisible(shown(dl.ETsplitang));
    dl.ETsplitrattxt->SetCaption(shown(dl.ETsplitrat) ? "Split Height Ratio" : "Split Angle");
    for (TControl* c :
         std::initializer_list<TControl*>{dl.ETsplitrat, dl.ETsplitang, dl.ETradval, dl.ETwidval, dl.ETOffsetVal})
        c->SetHeight(row_height - 1);

    // Hairpin tuning.
    dl.HairTune1->SetVisible(v.BP && shown(dl.ETDistribTop) && T == "Hairpin" && !on(dl.ETViaEnds));
    dl.HairTune2->SetVisible(shown(dl.HairTune1));
    dl.HairExt->SetVisible(shown(dl.HairTune1) || ring);
    dl.HairExttxt->SetVisible(shown(dl.HairExt));
    if (shown(dl.HairExttxt)) {
        if (T == "Hairpin") dl.HairExttxt->SetCaption("Extension Length");
        if (T == "Miniature Hairpin") dl.HairExttxt->SetCaption("End Curl Extension");
        if (T == "Ring Resonator") dl.HairExttxt->SetCaption("End Gap Extension");
    }
}

}  // namespace

// The substrate entries; the first rows read the cover and unbalanced boxes as the last refresh
// left them.
void substrate_rows(TInitialize& dl) {
    const int phys = dl.PhysType->ItemIndex();
    dl.TxDielBox->SetCaption(!shown(dl.PhysType) || phys == 0 ? "Line Parameters" : "Substrate Parameters");
    dl.TxDielBox->SetVisible(shown(dl.PhysType) && phys != 0);
    const bool unbalanced = phys == 1 && on(dl.ETUnbal);
    dl.Diel_Height2->SetVisible(shown(dl.Diel_Height) && phys == 1 && (on(dl.ETCover) || on(dl.ETUnbal)));
    dl.Diel_Heighttxt2->SetCaption(unbalanced ? "Height 2" : "Height");
    dl.Suspend_Heighttxt->SetCaption(unbalanced ? "Dielectric" : "Suspend");
    dl.Suspend_Heighttxt2->SetCaption(unbalanced ? "Height 1" : "Height");
    dl.ETCover->SetVisible(shown(dl.PhysType) && phys >= 2);
    dl.ETUnbal->SetVisible(shown(dl.PhysType) && phys == 1);
    dl.Suspend_Height->SetVisible(phys == 3);
    dl.Suspend_Heighttxt->SetVisible(shown(dl.Suspend_Height) || shown(dl.Diel_Height2));
    dl.Suspend_Heighttxt2->SetVisible(shown(dl.Suspend_Heighttxt));
    dl.Cover_Height->SetVisible(on(dl.ETCover) && phys >= 2);
    dl.Cover_Heighttxt->SetVisible(shown(dl.Cover_Height));
}

void band_stage(TInitialize& dl, working_values& v) {
    diplexer_entries(dl, v);
    ripple_and_stop_captions(dl, v);
    band_edge_captions(dl, v);
    const stop_band_definition def = stop_band_list(dl, v);
    order_caption(dl, v);
    lumped_options(dl, v, def);
    line_page(dl, v);
}

}  // namespace calvera::ui::settings_refresh

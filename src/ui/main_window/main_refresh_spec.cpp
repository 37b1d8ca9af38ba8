// Control refresh: what the "Filter Attributes" box shows (option controls, captions and hints of
// the frequency, order, ripple and stop-band edits), the item set of the stop-band choice and the
// stop-band values that follow from the edits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "numeric/constants.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/zero_kind_labels.h"

using namespace calvera::ui::refresh;

namespace {

std::string format_g(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

long double at_least_tiny(long double x) { return std::max(1e-100L, x); }

// The stop-band frequency of one leg from its ratio to the pass band, and back, by class; false
// for a class without the conversion.
bool frequency_from_ratio(long double ratio, long double& frequency) {
    if (low_pass()) {
        frequency = cutfr * ratio;
    } else if (high_pass()) {
        frequency = cutfr / at_least_tiny(ratio);
    } else if (band_pass()) {
        frequency = bw * ratio;
    } else if (band_stop()) {
        frequency = bw / at_least_tiny(ratio);
    } else {
        return false;
    }
    return true;
}

bool ratio_from_frequency(long double frequency, long double& ratio) {
    if (low_pass()) {
        ratio = frequency / at_least_tiny(cutfr);
    } else if (high_pass()) {
        ratio = cutfr / at_least_tiny(frequency);
    } else if (band_pass()) {
        ratio = frequency / at_least_tiny(bw);
    } else if (band_stop()) {
        ratio = bw / at_least_tiny(frequency);
    } else {
        return false;
    }
    return true;
}

// The values one stop-band edit (one leg) sets.
struct stop_band_leg {
    long double& entered;
    double& attenuation;
    double& frequency;
    long double& ratio;
    long double& ratio_copy;
};

// Reads a stop-band edit in the current mode: an attenuation, a frequency (typed in hertz while
// hertz entry is on) whose ratio follows, or a ratio whose frequency follows. Zero is no entry.
void read_stop_band_leg(const TEdit* edit, const stop_band_leg& leg) {
    long double v = parse_value(edit->Text());
    if (v == 0) return;
    leg.entered = v;
    long double w = 0;
    if (ldb) {
        leg.attenuation = static_cast<double>(std::fabs(v));
    } else if (lfreq) {
        if (lhz) v *= two_pi;
        leg.frequency = static_cast<double>(v);
        if (ratio_from_frequency(v, w)) leg.ratio = w;
    } else {
        leg.ratio = v;
        if (frequency_from_ratio(v, w)) leg.frequency = static_cast<double>(w);
    }
    leg.ratio_copy = leg.ratio;
}

}  // namespace

// Step 12: the option boxes of the first block up to the constriction.
void TMain::refresh_options_first() {
    const int T = shown_type;
    MultiSelect->Hide();
    MultiBox->Hide();
    NPlexBox->Hide();
    Asymmetric->SetVisible(((band_pass() && between(T, 2, 6)) || diplexer_1()) && !fir());
    ConstrictPassband->SetVisible((T == 3 || T == 4 || T == 6 || splane_drag) && !fir() && norder >= 3 &&
                                  !on(Asymmetric));
    BandSelect->SetVisible(on(ConstrictPassband) && T == 6);
    FCon->SetVisible(constrictvar != 0);
    F2lohitxt->SetVisible(shown(FCon) && !shown(BandSelect));
    constrictvar = constrictorg = static_cast<std::uint8_t>(on(ConstrictPassband));
    ConstrictPassband->SetCaption(constrictvar ? "Constrict Ripple to:" : "Constrict Ripple");
}

// Step 12: the high-side order, the minimum-order button and the order hint.
void TMain::refresh_order_options() {
    const int T = shown_type;
    OrderHi->SetVisible(asymmetric_);
    FindOrder->SetVisible(!on(ClassesN) && !shown(OrderHi) && !fir() && !diplexer() &&
                          (T == 0 || T == 4 || T == 5 || T == 6 || T == 9 || T == 12 || (T == 1 && !ticked(LinStop)) ||
                           ((T == 2 || T == 3) && zerosor() == 0)));
    OrderHitxt->SetVisible(asymmetric_);
    Order->SetHint(shown(OrderHitxt) ? "Enter Low Pass Order for Asymmetrical Filters" : "Enter Filter Order");
}

// Step 12: the pole-zero button, the even-order modification, delay equalisation and the
// Gaussian, Bessel and Delay options.
void TMain::refresh_prototype_options() {
    const int T = shown_type;
    Zplane->SetVisible(!((fir() && norder > 199) ||
                         (digital() && selected_text(Digital) == "FIR Approx" && int_of(FIRtaps) > 200)));

    EvenOrder->SetVisible(between(T, 3, 6) && !((T == 3 || is_odd(norderhi)) && on(Asymmetric)) && !fir() &&
                          is_even(norder) && !diplexer() && !on(ZigZag) && !on(ConstrictPassband));
    EvenPass->SetVisible(on(EvenOrder) && (T == 5 || T == 6) && norderhi == 0);
    EvenStop->SetVisible(shown(EvenPass) && norderhi == 0);
    Equal->SetVisible((between(T, 2, 7) || T == 12) && (low_pass() || band_pass()) && !fir());
    const bool equaliser = on(Equal);
    Nequ->SetVisible(equaliser);
    Nequtxt->SetVisible(equaliser);
    Equw->SetVisible(equaliser);
    const bool level = shown(Equw) && !ticked(Equw);
    Equdb->SetVisible(level);
    Equdbtxt->SetVisible(level);
    Equdbtxt2->SetVisible(level);
    LinStop->SetVisible(T == 1);
    GausTrans->SetVisible(T == 0 && norder >= 3 && !fir());
    BesEqui->SetVisible(T == 1 && !fir());
    DelTime->Hide();
    DelEqui->SetVisible(T == 9 && !fir() && !on(DelTime));
    Deltxt1->SetVisible(on(DelTime) && (lumped() || distributed()));
    Deltxt1->SetLeft(DelTime->Left());
    Deltxt1->SetCaption(lumped() ? "Lumped Implementation NOT Availble With This Option"
                                 : "Distributed Implementation NOT Availble With This Option");
    Ndel->SetVisible(on(BesEqui) && Equirip->ItemIndex() == 0);
    Ndel2->SetVisible(!on(DelTime) && T == 9 && !fir() && Equirip2->ItemIndex() == 0 && shown(DelEqui) &&
                      ticked(DelEqui));
    Equirip2->SetVisible(!on(DelTime) && T == 9 && on(DelEqui) && !fir());
    Equirip->SetVisible(T == 1 && on(BesEqui) && !fir());
    Ndeltxt->SetVisible(shown(Ndel) || shown(Ndel2));
}

// Step 19: the second block. The rules read visibilities set earlier in the block; the band
// edges follow the class box as it was at the start of the block.
void TMain::refresh_options_second() {
    const int T = shown_type;
    const bool class_box = shown(HiLoBox);
    const bool stop_band_was_shown = shown(StopBand);
    const bool evenor_before = evenor != 0;

    const bool raised_cosine = T == 10 && !fir();
    for (TControl* c : {static_cast<TControl*>(CosAlpha), static_cast<TControl*>(DataTrans),
                        static_cast<TControl*>(DataTrans2), static_cast<TControl*>(RootRaise)})
        c->SetVisible(raised_cosine);
    DataTrans3->Hide();

    // Absorbed stages of the active designs.
    {
        const int stages = band_pass() && norderhi == 0 ? 2 * norder : norder;
        Anosecond->SetVisible((low_pass() || high_pass() || band_pass()) && stages + norderhi >= 4 &&
                              (active_impl_code == 2 || active_impl_code == 3) &&
                              (between(T, 0, 3) || T == 7 || T == 10 || T == 12));
        const bool low_or_high = low_pass() || high_pass() || lopasN || hipasN;
        Anofirst->SetVisible(!on(Anosecond) && active_impl_code != 4 && active_impl_code != 7 &&
                             active_impl_code != 8 && T != 9 &&
                             ((low_or_high && is_odd(norder)) || (band_pass() && is_odd(norder) && norderhi == 0) ||
                              (band_pass() && is_odd(norder + norderhi)) || T == 7));
    }

    // Band edges.
    F2->SetVisible(class_box && (band_pass() || band_stop() || diplexer()));
    F2txt->SetVisible(shown(F2));
    F3->SetVisible(class_box && (((splane_drag || between(T, 4, 6)) && shown(FilType) &&
                                  (!on(Asymmetric) || (norder > 1 && !evenor_before) || norder > 2)) ||
                                 (fir() && (ftype == 7 || ftype == 8))));
    F4->SetVisible(class_box && shown(FIRType) && ftype == 6);
    F3txt->SetVisible(shown(F3) || shown(F4));
    BWcorners->SetVisible(class_box &&
                          (band_pass() || band_stop() || (diplexer_1() && DipType->ItemIndex() == 0)));
    F1->SetVisible(!on(ClassesN));
    F1txt->SetVisible(shown(F1));
    Ripple->SetVisible((T == 3 || T == 6) && shown(FilType));
    RipRat->SetVisible(fir() && ftype == 8 && shown(FIRType));
    Zeros->SetVisible((norder >= 2 || norderhi >= 2) && (T == 2 || T == 3) && shown(FilType));
    StopBand->SetVisible(!(on(Asymmetric) && !diplexer_1() && (is_even(norder) || T != 6)) &&
                         (((splane_drag || between(T, 4, 6)) && shown(FilType)) ||
                          (fir() && ftype == 8 && shown(FIRType))));
    StandardCut->SetVisible((!asymmetric_ || diplexer_1()) && !fir() && T != 8 && T != 9 && T != 10 &&
                            !(T == 0 && shown(GausTrans) && GausTrans->ItemIndex() > 0));
    CutOffAtten->SetVisible(shown(StandardCut) && !ticked(StandardCut));
    CutOffAttentxt->SetVisible(shown(CutOffAtten));

    // The lumped page's S-parameter and ideal-response buttons.
    {
        bool refl = true;
        if (rgvalue == 0 || calvera::loads::taken_as_open_load(rgvalue, rlvalue)) {
            refl = false;
        } else if (!on(EvenOrder) && !on(SourceCmp) && !on(ZigZag) && !on(ConstrictPassband) &&
                   (between(T, 4, 6) || (splane_drag && (T == 2 || T == 3))) && is_even(norder) &&
                   rgvalue == rlvalue) {
            refl = false;
        } else if (diplexer() || (T == 9 && rgvalue == rlvalue) ||
                   (norderhi != 0 && ((T >= 4 && (is_even(norderhi) || is_even(norder))) ||
                                      (T == 3 && is_odd(norder + norderhi))))) {
            refl = false;
        }
        ReflS->SetVisible(refl);
        Sdomain->SetVisible(!diplexer());
        FreqS->SetVisible(!diplexer());
        TimeS->SetVisible(!diplexer());
    }
    F2lohitxt->SetCaption(T == 4 ? "% of Stopband" : "% of Passband");

    // Digital options.
    Alias->SetVisible(digital_transform == 0 && digital() && shown(Digital) && !fir());
    const bool taps = digital_transform == 4 && shown(Digital) && !fir();
    FIRtaps->SetVisible(taps);
    FIRtapstxt->SetVisible(taps);

    // Active gain and resistive constant.
    if (active() && selected_text(ActType) == "--------------") {
        for (TControl* c : {static_cast<TControl*>(Anofirst), static_cast<TControl*>(Anosecond),
                            static_cast<TControl*>(Afingain), static_cast<TControl*>(Again),
                            static_cast<TControl*>(Arcon)})
            c->Hide();
    } else {
        Afingain->Show();
        Again->Show();
        Arcon->Show();
    }
    Againtxt->SetVisible(shown(Again));
    Arcontxt->SetVisible(shown(Arcon));

    // Diplexer edits.
    const int dip = DipType->ItemIndex();
    const bool outer = (diplexer() && dip == 1) || (diplexer_2() && dip == 0);
    BWd->SetVisible(outer);
    BWdtxt->SetVisible(outer);
    const bool two_bands = diplexer() && dip == 2;
    for (TControl* c : {static_cast<TControl*>(Dbw1), static_cast<TControl*>(Dbw2), static_cast<TControl*>(Dcen1),
                        static_cast<TControl*>(Dcen2), static_cast<TControl*>(Dbw1txt),
                        static_cast<TControl*>(Dbw2txt)})
        c->SetVisible(two_bands);
    if (two_bands) {
        Dcen1->BringToFront();
        Dcen2->BringToFront();
    }
    DipType->SetVisible(diplexer());
    if (diplexer()) {
        BWdtxt->SetCaption(dip == 1 ? "Outer Band Width" : "Band Stop Width");
        static constexpr const char* first[] = {"Hi/Lo", "BP 1", "BP 2"};
        static constexpr const char* second[] = {"BP/BS", "Triplexer 1", "Triplexer 2"};
        const char* const* texts = diplexer_1() ? first : second;
        for (int i = 0; i < 3 && i < DipType->Items()->Count(); ++i) DipType->Items()->SetStrings(i, texts[i]);
        // Three columns (the implementation step gives them) cut "Triplexer 1": two rows then; the
        // group is as high as its rows.
        fit_diplexer_type(DipType);
    }
    const TRect band_home = calvera::ui::spec_place("StopBand");
    place_band_choices(StopBand, BWcorners, band_home);
    place_transition_choice(GausTrans, band_home, shown(BWcorners) || shown(BWd) || shown(Dbw2));

    // The lumped page's source-offset box follows the S-parameter button again.
    if (lumped()) GenBias->SetVisible(shown(ReflS));

    // Even-order modification and the source-offset analysis.
    evenor = static_cast<std::uint8_t>(on(EvenOrder) || (is_even(norder) && (on(ZigZag) || on(ConstrictPassband))));
    if (evenor && shown(EvenPass) && shown(EvenStop)) evenor = static_cast<std::uint8_t>(ticked(EvenPass) || ticked(EvenStop));
    vsg_analysis = static_cast<std::uint8_t>(ticked(GenBias));

    // Ripple.
    Rippletxt->SetVisible(shown(Ripple) || shown(RipRat));
    Rippletxt->SetCaption(fir() && ftype == 8       ? "Ripple Ratio"
                          : ripple_as_return_loss ? "Pass Band Loss (dB)"
                                                  : "Pass Band Ripple (dB)");
    if (!(fir() && selected_text(FIRType) == "Remez") && StopBand->Items()->Count() > 0)
        StopBand->Items()->SetStrings(StopBand->Items()->Count() - 1, "Atten (dB)");

    // High-side stop band.
    const bool high_leg = on(Asymmetric) && (splane_drag || between(T, 4, 6)) &&
                          ((norderhi == 0 && shown(F3)) || (norderhi > 1 && !evenor) || norderhi > 2);
    F3a->SetVisible(high_leg);
    F3atxt->SetVisible(high_leg);

    // Stop-band captions.
    const bool attenuation = shown(FilType) && selected_text(StopBand) == "Atten (dB)";
    const bool by_frequency = shown(StopBand) && StopBand->ItemIndex() == 1;
    const bool widths = HiLoPass->ItemIndex() > 1;
    const bool two_legs = shown(F3atxt);
    if ((shown(FIRType) && ftype == 7) || attenuation) {
        F3txt->SetCaption(two_legs ? "Low Stop Atten" : "Stop Band Atten");
    } else if (shown(FIRType) && ftype == 6) {
        F3txt->SetCaption("Kaiser Constant");
    } else if (by_frequency) {
        F3txt->SetCaption(widths ? (two_legs ? "Low Stop Width" : "Stop Band Width")
                                 : (two_legs ? "Low Stop Freq" : "Stop Band Freq"));
    } else {
        F3txt->SetCaption(two_legs ? "Low Stop Ratio" : "Stop Band Ratio");
    }
    if (two_legs) {
        F3atxt->SetCaption(attenuation    ? "High Stop Atten"
                           : by_frequency ? (widths ? "High Stop Width" : "High Stop Freq")
                                          : "High Stop Ratio");
    }
    // The page may hide the stop band before this block (an FIR design): the entries are kept
    // whichever refresh first finds it gone.
    // The item chosen, read whether the group shows or not.
    const auto stop_band_mode = [this] {
        const int i = StopBand->ItemIndex();
        return i >= 0 && i < StopBand->Items()->Count() ? StopBand->Items()->Strings(i) : std::string();
    };
    if (kept_stop_band_.seen && !shown(StopBand)) {
        kept_stop_band_ = {false, true, stop_band_mode(), F3->Text(), F3a->Text()};
    }
    if (stop_band_was_shown && !shown(StopBand)) {
        F3a->SetText(format_g(passfhi));
        F3->SetText(format_g(passf));
        if (shown(F3)) {
            lpass = 1;
            lfreq = 0;
            ldb = 0;
        }
    } else if (shown(StopBand) && kept_stop_band_.kept) {
        // Back in its mode, a dB or frequency entry is the user's again: left as the ratio, it
        // would be read as an attenuation or a frequency. A text someone wrote meanwhile (a
        // file, the user) stays.
        kept_stop_band_.kept = false;
        long double shown_ratio = 0;
        const bool ratio_left = read_number_entry(F3->Text(), shown_ratio) && passf != 0 &&
                                std::fabs(shown_ratio - passf) <= 1e-3L * std::fabs(passf);
        if (ratio_left && stop_band_mode() == kept_stop_band_.mode && kept_stop_band_.mode != "Ratio") {
            F3->SetText(kept_stop_band_.f3);
            F3a->SetText(kept_stop_band_.f3a);
        }
    }
    kept_stop_band_.seen = shown(StopBand);
}

// Step 19: the captions of the frequency edits.
void TMain::refresh_band_captions() {
    const int T = shown_type;
    if (low_pass() || high_pass()) {
        if ((fir() && ftype == 13) || (!fir() && T == 8)) {
            F1txt->SetCaption("Rise Time");
        } else if ((fir() && ftype == 14) || (!fir() && T == 9)) {
            F1txt->SetCaption("Delay Time");
        } else if (T != 7) {
            F1txt->SetCaption("Pass Band Freq");
        }
        return;
    }
    const int dip = DipType->ItemIndex();
    if (diplexer() && dip == 2 && shown(DipType)) {
        F1txt->SetCaption("Center Freq 1");
        F2txt->SetCaption("Center Freq 2");
        Dbw1txt->SetCaption(diplexer_1() ? "Band Width 1" : "Stop Width 1");
        Dbw2txt->SetCaption(diplexer_1() ? "Band Width 2" : "Stop Width 2");
    } else if (BWcorners->ItemIndex() != 0) {
        F1txt->SetCaption(diplexer_2() ? "Band Pass Lower" : "Lower Corner Freq");
        F2txt->SetCaption(diplexer_2() ? "Band Pass Upper" : "Upper Corner Freq");
    } else {
        F1txt->SetCaption("Center Freq");
        F2txt->SetCaption(diplexer_2()                  ? "Band Pass Width"
                          : (diplexer_1() && dip == 1) ? "Inner Band Width"
                                                       : "Pass Band Width");
    }
}

// Step 20: zero-kind captions, the stop-band item set, mode, hints and values, the order caption.
void TMain::refresh_stop_band() {
    update_zero_kind_labels();

    // Item set.
    TStrings* items = StopBand->Items();
    const bool fir_ripple = fir() && ftype == 8;
    if (items->Count() == 3 && diplexer()) {
        if (selected_text(StopBand) == "Freq" && lfreq) {
            StopBand->SetItemIndex(0);
            F3->SetText(format_g(passf));
        }
        if (StopBand->ItemIndex() == 2) StopBand->SetItemIndex(1);
        items->Delete(1);
    }
    if (items->Count() == 3 && (asymmetric_ || multi_band_class())) items->Delete(2);
    if (items->Count() == 3 && fir_ripple) {
        if (StopBand->ItemIndex() == 2) {
            StopBand->SetItemIndex(0);
            F3->SetText(format_g(passf));
        }
        items->Delete(2);
    }
    // A multiple-band design keeps the two-item list: restoring it would make the list (and the
    // index a save writes) alternate from one refresh to the next.
    if (items->Count() == 2 && !diplexer() && ntpass == 0 && !fir_ripple && !asymmetric_ && !multi_band_class()) {
        if (items->Strings(1) == "Atten (dB)") {
            const int selected = StopBand->ItemIndex();
            items->BeginUpdate();
            items->Add("Freq");
            items->Move(2, 1);
            items->EndUpdate();
            if (selected == 1) StopBand->SetItemIndex(2);
        } else {
            items->Add("Atten (dB)");
        }
    }

    // Mode.
    if (shown(StopBand)) {
        ldb = static_cast<std::uint8_t>(fir() ? ftype == 7 : selected_text(StopBand) == "Atten (dB)");
        lfreq = static_cast<std::uint8_t>(!ldb && selected_text(StopBand) == "Freq");
        lpass = static_cast<std::uint8_t>(!ldb);
    } else {
        lfreq = 0;
        lpass = static_cast<std::uint8_t>(shown(F3));
        ldb = static_cast<std::uint8_t>(fir() && ftype == 7);
    }

    // Hints.
    const stop_band_hints* hints = stop_band_hints_for(ldb != 0, lfreq != 0, lpass != 0);
    if (hints) {
        F3->SetHint(shown(F3a) ? hints->low_leg : hints->alone);
        F3a->SetHint(hints->high_leg);
    }

    // Values: the ratio and frequency of the stop band follow each other.
    if (cutfr != 0 && bw != 0 && stopfreq != 0 && norderhi == 0) {
        long double v = 0;
        if (lfreq) {
            if (ratio_from_frequency(stopfreq, v)) passf = v;
            passf_copy = passf;
        } else if (frequency_from_ratio(passf, v)) {
            stopfreq = static_cast<double>(v);
        }
    }
    if (!layout_updating && !fir() && !stop_band_rewrite) {
        const bool converted = low_pass() || high_pass() || band_pass() || band_stop();
        if (shown(F3)) read_stop_band_leg(F3, stop_band_leg{f3_value, stopdb, stopfreq, passf, passf_copy});
        if (converted && shown(F3a))
            read_stop_band_leg(F3a, stop_band_leg{f3a_value, stopdbhi, stopfreqhi, passfhi, passfhi_copy});
    }

    Ordertxt->SetCaption(fir() ? "Taps" : asymmetric_ ? "Order Lo" : "Order");
    Syncor->SetVisible(ticked(SyncDroop));
}

// Step 23: F1 holds a time for the time-domain types; the inverse Legendre options.
void TMain::refresh_time_entry() {
    const int T = shown_type;
    if (T != 7) lfrinv = first_entry_is_time(T, fir(), ftype);
    if (layout_updating) lfrinvp = lfrinv;
    // The edit switches between a frequency and the period of that frequency; without a
    // frequency yet (0) there is no period to show and the text stays.
    if (T != 7 && lfrinv != lfrinvp && !(lfrinv && cutfr == 0)) {
        const long double shown_value = lfrinv ? two_pi / cutfr : cutfr / (lhz ? two_pi : 1.0L);
        F1->SetText(format_value(shown_value, 4, false, ""));
    }
    lfrinvp = lfrinv;
    const bool legendre = T == 12 && !fir() && (active() || switched_cap() || digital());
    InvLegendre->SetVisible(legendre);
    InvLegendre2->SetVisible(legendre);
}

// The choices that reshape the main window: filter type, filter class, implementation, diplexer
// type and "Asymmetric". Each sets its flags, keeps the band and stop-band globals consistent
// with the new choice, re-sequences the stop-band zeros and starts the display update.
#include <cmath>
#include <cstdio>
#include <string>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"

using namespace calvera::ui::refresh;

// The zero ordering of every chosen implementation whose "Zeros Sequencing" group shows.
void TMain::reapply_zero_ordering() {
    if (lumped() && shown(Zquen)) ZquenClick(Zquen);
    if (distributed() && shown(Tquen)) TquenClick(Tquen);
    if (active() && shown(Aquen)) AquenClick(Aquen);
}

// ---- "Filter Type"

void TMain::FilTypeClick(TObject* Sender) {
    if (controls_updating) return;
    guarded_handler(1, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        const std::string type = selected_text(FilType);
        if ((type == "Delay" || type == "Matched") && !lopas) {
            HiLoPass->SetItemIndex(0);  // runs the class handler
        }
        ResetDesign();
        RefreshControls();
        frol = 0;
        if (ticked(Asymmetric) && !ticked(StandardCut)) StandardCutClick(Sender);
        FollowOrderBox(Sender);
        if (itype == 2 || itype == 3) {
            if (zeros_resize_only) ZerosClick(Sender);
            if (AddZeros != nullptr) AddZeros->ApplyZeros();
            if (FilAttBox->Visible() && Visible() && Top() >= -999 && OrderHi->Visible() && OrderHi->Enabled() &&
                OrderHi->CanFocus())
                OrderHi->SetFocus();
        }
        RefreshDistributedTopologies();
        auto_update = automatic.saved();
        if (auto_update) {
            regraph_continuous_displays(false);
            resynthesise_open_circuits(nullptr);
        }
    });
}

// ---- "Filter Class"

// A low or high pass keeps the hidden band width of an earlier design (the start-up's 200 MHz
// whatever the cut-off typed since): a band class made from it would take a width that may be
// hundreds of times its centre without the user having typed it. A kept width not below the
// centre becomes a fifth of it, the start-up proportion, and the message strip says so.
void TMain::fit_kept_width_to_centre() {
    if (!(bpass || bstop) || !cenfreq || !F1->Visible() || !F2->Visible()) return;
    const long double centre = read_value(F1);
    const long double width = read_value(F2);
    if (!(std::isfinite(centre) && centre > 0) || (std::isfinite(width) && width > 0 && width < centre)) return;
    const char* unit = lhz ? "Hz" : "rad/s";
    const long double fifth = centre / 5;
    const std::string kept = format_value(width, 4, false, unit);
    {
        byte_guard quiet(controls_updating, std::uint8_t{1});
        write_value(F2, fifth, 4, "");
    }
    if (!ErrorMemo->Visible()) ShowErrorStrip(true);
    ErrorMemo->Lines()->Add("Pass Band Width Set to " + format_value(fifth, 4, false, unit) +
                            ", a Fifth of the Center Frequency: the Width Kept From Before, " + kept +
                            ", Is Not Below the Center");
    FitErrorStrip();
}

void TMain::HiLoPassClick(TObject* Sender) {
    if (controls_updating || design_loading) return;
    guarded_handler(2, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        // 2. A class change keeps the prototype side unless poles were dragged or the design has
        // a high side.
        const bool full_reset = gsplane.uplane[0] != 0 || gsplane.uplane[1] != 0 || norderhi > 0;
        // The normalised prototype does not depend on the class: its marks are kept through the
        // whole handler (the diplexer-type step and the band re-derivation below reset the design
        // again), so that the prototype data stay valid after a plain class change.
        const std::uint8_t proto_marks[] = {gsproto.val, gsproto_cir.val, ks.val, gprzero.val,
                                            gsprotoplane.val, gsprotoplane.uplane[0], gsprotoplane.uplane[1]};
        if (full_reset) {
            ResetDesign();
        } else {
            data* planes[] = {&gsplane, &gsprotoplane, &gzplane};
            std::uint8_t kept_planes[3][3];
            for (int i = 0; i < 3; ++i) {
                kept_planes[i][0] = planes[i]->val;
                kept_planes[i][1] = planes[i]->uplane[0];
                kept_planes[i][2] = planes[i]->uplane[1];
            }
            const std::uint8_t kept[] = {gsproto.val, gsproto_cir.val, ks.val, gprzero.val};
            if (!refresh_running) {
                ClearLumpedResults();
                ClearDigitalResults();
                ClearTimeResults();
                ClearFrequencyResults();
                ClearActiveResults();
                ClearSwitchedCapResults();
                gslcl.val = 0;
                gs.val = 0;
                byte_guard busy(design_busy);
                byte_guard hold(refresh_hold);
                design_busy = 1;
                refresh_hold = 1;
                F1Change(Sender);
                if (F2->Visible()) F2Change(Sender);
            }
            for (int i = 0; i < 3; ++i) {
                planes[i]->val = kept_planes[i][0];
                planes[i]->uplane[0] = kept_planes[i][1];
                planes[i]->uplane[1] = kept_planes[i][2];
            }
            gsproto.val = kept[0];
            gsproto_cir.val = kept[1];
            ks.val = kept[2];
            gprzero.val = kept[3];
        }

        const bool from_low_or_high = (lopas || hipas) && !on(ClassesN);
        // 3. The class flags from the selected item's text.
        const std::string name = selected_text(HiLoPass);
        lopas = name == "Low Pass";
        hipas = name == "High Pass";
        bpass = name == "Band Pass";
        bstop = name == "Band Stop";
        diplex = name == "Diplexer 1";
        diplex2 = name == "Diplexer 2";
        lopasN = name == "Low/Band";
        hipasN = name == "High/Band";
        bpassN = name == "Band/Band";
        bstopN = name == "Stop/Stop";
        diplexN = name == "N-Plexer";
        const bool multi = on(ClassesN);
        if (multi) {
            lopas = hipas = bpass = bstop = 0;
        } else {
            lopasN = hipasN = bpassN = bstopN = 0;
        }

        // 4. The band follows the class.
        if (!refresh_running) {
            RefreshControls();
            if (!multi && from_low_or_high) fit_kept_width_to_centre();
            if (!multi) {
                byte_guard hold(refresh_hold);
                refresh_hold = 1;
                F1Change(Sender);
                if (!lopas && !hipas) F2Change(Sender);
                if (FilType->ItemIndex() > 3) F3Change(Sender);
            }
        }
        // 5.
        RefreshDistributedTopologies();
        if (ticked(Asymmetric) && !ticked(StandardCut)) StandardCutClick(Sender);
        if (!multi) DipTypeClick(Sender);
        // 6.
        if (!layout_updating && zerosor() > 0 && AddZeros != nullptr) AddZeros->ApplyZeros();
        // 7.
        if (diplex || diplex2 || selected_text(BWcorners) == "Corner Freqs" || multi) ResetDesign();
        // 8. The "Set Order" box follows the class with the class's proposals.
        {
            byte_guard from_class(order_search_from_class, true);
            FollowOrderBox(Sender);
        }
        // 9.
        if (AddZeros != nullptr && AddZeros->Visible()) AddZeros->FormActivate(Sender);
        reapply_zero_ordering();
        if (!full_reset) {
            gsproto.val = proto_marks[0];
            gsproto_cir.val = proto_marks[1];
            ks.val = proto_marks[2];
            gprzero.val = proto_marks[3];
            gsprotoplane.val = proto_marks[4];
            gsprotoplane.uplane[0] = proto_marks[5];
            gsprotoplane.uplane[1] = proto_marks[6];
        }
        // 10.
        auto_update = automatic.saved();
        if (auto_update) {
            if (fir()) {
                if (switched_cap()) AutoResynthSwitchedCap();
                if (digital()) regraph_all_displays(true);
            } else {
                regraph_continuous_displays(false);
            }
            resynthesise_open_circuits(nullptr);
        }
    });
}

// ---- "Implementation"

void TMain::FilImpClick(TObject* /*Sender*/) {
    if (controls_updating || settings_loading) return;
    guarded_handler(24, [&] {
        byte_guard automatic(auto_update);
        const bool inverse_before = active() && (on(InvLegendre) || on(InvLegendre2));
        const int index = FilImp->ItemIndex();
        const std::string name =
            index >= 0 && index < FilImp->Items()->Count() ? FilImp->Items()->Strings(index) : std::string();
        implementation.digital = name == "Digital";
        implementation.passive = name == "Lumped";
        implementation.active = name == "Active";
        implementation.switchcap = name == "SwCap";
        implementation.transline = name == "Distrib";
        for (TComboBox* c : {ETVo_Select, Strip_Resis_Select, Diel_Loss_Select}) c->SetSelLength(0);
        gs.val = gslcl.val;
        const bool reshaping = diplexer() || ticked(ZigZag);
        if (reshaping) ResetDesign();
        gz.val = 0;
        if (!lumped() && !distributed()) ladder_synthesis_mode = 0;
        RefreshControls();
        if (digital() || switched_cap()) {
            remember_cutoff_attenuation();
            ClearDigitalResults();
        } else if (!stcut) {
            dbcut = -std::fabs(static_cast<double>(parse_value(CutOffAtten->Text())));
            remember_cutoff_attenuation();
        }
        if (reshaping) ResetDesign();
        const bool inverse_after = active() && (on(InvLegendre) || on(InvLegendre2));
        if (inverse_after != inverse_before) ResetDesign();
        // 10. The stop-band edits in the current mode.
        {
            byte_guard updating(controls_updating);
            controls_updating = 1;
            rewrite_stop_band_edits();
        }
        reapply_zero_ordering();
        if (lumped() || distributed()) {
            ro.val = 0;
            ClearFrequencyResults();
            ClearTimeResults();
        }
    });
}

// ---- "Diplxer Type"

void TMain::DipTypeClick(TObject* Sender) {
    if (controls_updating) return;
    ResetDesign();
    RefreshControls();
    if (Dcen1->Visible()) {
        Dcen1Change(Sender);
        Dcen2Change(Sender);
    } else {
        F1Change(Sender);
        F2Change(Sender);
        BWdChange(Sender);
    }
    reapply_zero_ordering();
    if (auto_update) {
        regraph_continuous_displays(false);
        resynthesise_open_circuits(nullptr);
    }
}

// ---- "Asymmetric"

void TMain::AsymmetricClick(TObject* Sender) {
    if (controls_updating) return;
    guarded_handler(55, [&] {
        byte_guard automatic(auto_update);
        {
            byte_guard hold(refresh_hold);
            refresh_hold = 1;
            auto_update = 0;
            if (ticked(Asymmetric)) {
                stcut = 1;
                dbcut = static_cast<double>(half_power_db);
                if (!lorderhiset) OrderHi->SetText(Order->Text());
            } else {
                StandardCutClick(Sender);
            }
            reapply_zero_ordering();
        }
        ResetDesign();
        RefreshControls();
        if (zerosor() > 0) {
            if (zeros_resize_only) ZerosClick(Sender);
            if (AddZeros != nullptr) AddZeros->ApplyZeros();
        }
        RefreshDistributedTopologies();
        auto_update = automatic.saved();
        if (auto_update) {
            regraph_continuous_displays(false);
            resynthesise_open_circuits(nullptr);
        }
    });
}

// "Multiple Bands" changes the classes the class box offers and the design they give: the
// controls are rebuilt and the design reset at the click, not at the next one.
void TMain::ClassesNClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    RefreshControls();
    if (auto_update) {
        regraph_continuous_displays(false);
        resynthesise_open_circuits(nullptr);
    }
}

// ---- digital page

void TMain::DigitalClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(23, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        ClearDigitalResults();
        ClearDigitalResults();
        RefreshControls();
        // The stop-band edits show the stored values of the definition in force.
        rewrite_stop_band_edits();
        auto_update = automatic.saved();
        if (auto_update) regraph_all_displays(true);
    });
}

void TMain::FIRTypeClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(29, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        if (digital()) {
            ClearDigitalResults();
            ClearDigitalResults();
        } else if (switched_cap()) {
            ClearSwitchedCapResults();
            ClearSwitchedCapResults();
        }
        const int before = ftype;
        ftype = digital() ? FIRType->ItemIndex() : SwFIRType->ItemIndex();
        RefreshControls();
        const long double scale = lhz ? 1.0L / two_pi : 1.0L;
        if (ftype == 6) {
            write_value(F4, kaiscon, 4, "");
        } else if (ftype == 7) {
            write_value(F3, stopdb, 4, "");
        } else if (ftype == 8) {
            if (lfreq) {
                write_value(F3, stopfreq * scale, 4, "");
            } else {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(passf));
                write_text(F3, buffer, passf);
            }
        }
        // The data-transmission types (13 and up) take their sample interval from the cut-off
        // and the order; leaving them puts the earlier interval back.
        TEdit* rate = digital() ? Frequency : Srate;
        if (ftype > 12 && before < 13) {
            tnsav = sample_interval;
            sample_interval = static_cast<double>(calvera::design::data_sample_interval(cutfr, norder, sample_interval));
            if (sample_interval != 0) write_value(rate, 1.0L / sample_interval, 4, "");
        } else if (ftype < 13 && before > 12) {
            sample_interval = tnsav;
            if (sample_interval != 0) write_value(rate, 1.0L / sample_interval, 4, "");
        }
        auto_update = automatic.saved();
        if (switched_cap()) {
            AutoResynthSwitchedCap();
        } else if (digital() && auto_update) {
            regraph_all_displays(true);
        }
    });
}

void TMain::IIRFIRClick(TObject* Sender) {
    guarded_handler(36, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        if (selected_text(IIRFIR) == "FIR") {
            FIRTypeClick(Sender);
        } else {
            DigitalClick(Sender);
        }
        RefreshControls();
        auto_update = automatic.saved();
        if (auto_update) regraph_all_displays(true);
    });
}
void TMain::Passive_TabsChange(TObject* /*Sender*/) { RefreshControls(); }
void TMain::Trans_TabsChange(TObject* /*Sender*/) { RefreshControls(); }
void TMain::Active_TabsChange(TObject* /*Sender*/) { RefreshControls(); }
void TMain::MultiSelectClick(TObject* /*Sender*/) {}
void TMain::MultiGridClick(TObject* /*Sender*/) {}
void TMain::F1mChange(TObject* /*Sender*/) {}

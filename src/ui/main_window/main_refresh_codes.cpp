// Control refresh: implementation and class flags, the class and type lists and the design codes
// the computation reads (itype, itypes, norder, norderhi, the digital, FIR and active codes).
#include <array>
#include <cstdint>
#include <string>

#include "numeric/number_text.h"
#include "approx/custom_rational.h"
#include "approx/gvalue_prototype.h"
#include "approx/main_window_controls.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/switched_cap_rows.h"
#include "ui/main_window/refresh_state.h"

using namespace calvera::ui::refresh;

// Step 4.
void TMain::refresh_implementation_flags() {
    implementation = {};
    FilImp->Show();
    const int index = FilImp->ItemIndex();
    if (index >= 0 && index < FilImp->Items()->Count()) {
        const std::string& text = FilImp->Items()->Strings(index);
        implementation.digital = text == "Digital";
        implementation.passive = text == "Lumped";
        implementation.active = text == "Active";
        implementation.switchcap = text == "SwCap";
        implementation.transline = text == "Distrib";
    }
    DipType->SetColumns(3);
}

// Step 8.
void TMain::refresh_fir_and_active_codes() {
    fir_mode = static_cast<std::uint8_t>((digital() && IIRFIR->ItemIndex() == 1 && shown(IIRFIR)) ||
                                         (switched_cap() && on(SwFir)) ||
                                         ((digital() || switched_cap()) && itype == 7 && CusDef->ItemIndex() == 2 &&
                                          CusDen->Lines()->Count() == 0));
    if (active()) {
        static constexpr std::array<int, 10> codes{0, 1, 6, 2, 3, 7, 4, 5, 8, 9};
        const int index = ActType->ItemIndex();
        if (index >= 0 && index < static_cast<int>(codes.size())) active_impl_code = codes[static_cast<std::size_t>(index)];
    } else if (switched_cap()) {
        if (fir()) {
            active_impl_code = 10;
        } else {
            const int index = SwitchType->ItemIndex();
            if (index >= 0 && index <= 2) active_impl_code = 10 + index;
        }
    }
}

// Steps 9 and 18: the "Multiple Bands" box by the type code and FIR window given.
void TMain::refresh_multiple_bands(int type_code, int window) {
    if ((fir() && window > 10) || (!fir() && (type_code == 8 || type_code == 9 || type_code == 10))) {
        ClassesN->Hide();
    } else {
        ClassesN->SetVisible(shown(HiLoBox) && HiLoPass->Enabled() && !distributed() && !fir());
    }
}

// Step 9.
void TMain::refresh_class_list() {
    const bool multi = on(ClassesN);
    TStrings* items = HiLoPass->Items();
    const bool six_wanted = lumped() && finite_source();
    if (six_wanted && items->Count() == 4) {
        replace_items(items, multi ? six_classes_multi : six_classes);
        if (lopas || lopasN) {
            HiLoPass->SetItemIndex(0);
        } else if (hipas || hipasN) {
            HiLoPass->SetItemIndex(1);
        } else if (bpass || bpassN) {
            HiLoPass->SetItemIndex(3);
        } else if (bstop || bstopN) {
            HiLoPass->SetItemIndex(4);
        }
    } else if (!six_wanted && items->Count() == 6) {
        replace_items(items, multi ? four_classes_multi : four_classes);
        if (lopas || lopasN || diplex || diplex2) {
            HiLoPass->SetItemIndex(0);
        } else if (hipas || hipasN) {
            HiLoPass->SetItemIndex(1);
        } else if (bpass || bpassN) {
            HiLoPass->SetItemIndex(2);
        } else if (bstop || bstopN) {
            HiLoPass->SetItemIndex(3);
        }
        // The class flags follow the new selection.
        byte_guard controls(controls_updating, std::uint8_t{0});
        byte_guard busy(design_busy, std::uint8_t{1});
        HiLoPassClick(HiLoPass);
    }
    switch_class_texts();
}

// Steps 9 and 18: the class texts follow the "Multiple Bands" state.
void TMain::switch_class_texts() { calvera::ui::refresh::switch_class_texts(HiLoPass->Items(), on(ClassesN)); }

// Step 11.
void TMain::refresh_type_codes() {
    refresh_filter_type_items();

    // High-side order.
    asymmetric_ = on(Asymmetric) && (band_pass() || diplexer());
    norderhi = asymmetric_ ? int_of(OrderHi) : 0;

    // Filter type: the shown type always follows the list; the design's type not while a pole
    // is being slid in the s-plane window.
    if (const int code = type_code_of(selected_text(FilType), CusDef->ItemIndex(), Custom->ItemIndex()); code >= 0) {
        shown_type = code;
        if (!splane_drag && !lgsplaneup) itype = code;
    }
    const int T = shown_type;

    // Effective type.
    itypes = itype;
    if ((itype == 2 || itype == 3) && zeros_complete_design(on(Asymmetric), norder, norderhi) && lumped() &&
        (band_pass() || (diplexer_1() && DipType->ItemIndex() != 0) || diplexer_2()))
        itypes = itype == 2 ? 4 : 6;

    // A custom Z-domain design and the IIR/FIR choice.
    act_z_ = (digital() || switched_cap()) && T == 7 && custom_z_definition(CusDef);
    IIRFIR->SetVisible(!((digital() && T == 7) || act_z_));

    // Digital transformation.
    if (digital()) {
        int code = Digital->ItemIndex();
        if (code == 2) {
            code = 4;
        } else if (code == 3) {
            code = 2;
        } else if (code == 4) {
            code = 3;
        }
        Invarmod->SetVisible(!fir() && (code == 2 || code == 3));
        if (on(Invarmod)) code += 3;
        digital_transform = code;
    } else if (switched_cap()) {
        int code = SwDigital->ItemIndex();
        if (code == 4) {
            code = 5;
        } else if (code == 5) {
            code = 6;
        }
        digital_transform = code;
    }

    // Zero kinds.
    zeros_negative_ = zeros_positive_ = zeros_complex_ = 0;
    for (int k = 1; k <= zerosor(); ++k) {
        if (zeroscoim(k) != 0) {
            ++zeros_complex_;
        } else if (zerosco(k) < 0) {
            ++zeros_negative_;
        } else if (zerosco(k) > 0) {
            ++zeros_positive_;
        }
    }

    // FIR window and option.
    ftype = fir() ? (digital() ? FIRType->ItemIndex() : SwFIRType->ItemIndex()) : -1;
    fir_option = fir() ? (digital() ? FIRopt->ItemIndex() : SwFIRopt->ItemIndex()) : -1;
    Frequency->SetEnabled(!(digital() && fir() && ftype > 12));
    Srate->SetEnabled(!(switched_cap() && fir() && ftype > 12));
    Digital->SetVisible(!fir() && !act_z_);
    FIRType->SetVisible(fir() && !act_z_);

    // Order.
    if (!sgain_place_taken_) {
        sgain_top_ = Sgain->Top();
        sgain_left_ = Sgain->Left();
        sgain_place_taken_ = true;
    }
    if (fir() && digital()) {
        Order->Hide();
        Ntaps->Show();
        Nataps->Hide();
        FIRType->BringToFront();
        SwFIRType->SendToBack();
        norder = int_of(Ntaps);
    } else if (fir() && switched_cap()) {
        Order->Hide();
        Ntaps->Hide();
        Nataps->Show();
        SwFIRType->BringToFront();
        FIRType->SendToBack();
        calvera::ui::place_switched_cap_rows(*this, true, {sgain_left_, sgain_top_});
        SwFIRopt->SendToBack();
        Sgain->BringToFront();
        norder = int_of(Nataps);
    }
    if (fir() && T == 7) norder = CusNum->Lines()->Count();
    if (!fir()) {
        // Also with the Matched type: a gain edit left in its FIR place would lie on the
        // implementation choice.
        calvera::ui::place_switched_cap_rows(*this, false, {sgain_left_, sgain_top_});
        if (T == 11) {
            norder = int_of(MagOrder);
            const bool zeros_shown = ticked(MagTrZ);
            for (TControl* c : {static_cast<TControl*>(MagZ), static_cast<TControl*>(MagZtxt),
                                static_cast<TControl*>(Zeromin), static_cast<TControl*>(Zeromintxt),
                                static_cast<TControl*>(Zeromintxt2), static_cast<TControl*>(Zeromax),
                                static_cast<TControl*>(Zeromaxtxt), static_cast<TControl*>(Zeromaxtxt2)})
                c->SetVisible(zeros_shown);
        } else {
            Order->Show();
            Ntaps->Hide();
            Nataps->Hide();
            FIRType->SendToBack();
            SwFIRType->SendToBack();
            norder = int_of(Order);
            // "Gvals": the number of element values typed, as the custom entry's handler has it.
            if (T == 7 && gvalue_definition(CusDef)) norder = gvalue_order(CusNum);
            // "Proto S" and "Act S": the order of the denominator typed.
            if (T == 7 && CusDef->ItemIndex() >= 0 && CusDef->ItemIndex() <= 1 && custom_rational_order(CusDen, CusType->ItemIndex()) > 0)
                norder = custom_rational_order(CusDen, CusType->ItemIndex());
        }
    }
    if (fir()) norder -= 1;
}

// Step 16.
void TMain::refresh_sampling_period() {
    // The full value behind a rate the program wrote at display precision.
    const long double rate = read_value(switched_cap() ? Srate : Frequency);
    sample_interval = static_cast<double>(1.0L / std::max(1e-50L, rate));
}

// Step 18: the type and class boxes, the class forced for time-domain types, the second pass of
// "Multiple Bands", the class flags re-read when the class box reappears and the band merge.
void TMain::refresh_type_and_class_boxes() {
    const int T = shown_type;
    FIRopt->SetVisible(digital() && fir() && (band_pass() || high_pass() || band_stop()) && ftype < 9);
    F1->SetHint(first_entry_is_time(T, fir(), ftype) ? "Enter Desired Time" : "Enter Desired Frequency");

    FilType->SetVisible(!shown(FIRType));
    const bool class_box_was_shown = shown(HiLoBox);
    const bool custom_response = (T == 7 && CusDef->ItemIndex() == 1) || T == 11;
    HiLoBox->SetVisible(!custom_response && !Zmode);
    Custom->SetVisible(custom_response);

    // Time-domain types are low-pass designs.
    if ((fir() && ftype > 10) || (!fir() && (T == 8 || T == 9 || T == 10))) {
        {
            byte_guard controls(controls_updating, std::uint8_t{0});
            HiLoPass->SetItemIndex(0);
        }
        HiLoPass->SetEnabled(false);
    } else {
        HiLoPass->SetEnabled(true);
    }
    refresh_multiple_bands(T, ftype);

    if (!class_box_was_shown && shown(HiLoBox)) {
        const std::string text = selected_text(HiLoPass);
        lopas = text == "Low Pass";
        hipas = text == "High Pass";
        bpass = text == "Band Pass";
        bstop = text == "Band Stop";
        diplex = text == "Diplexer 1";
        diplex2 = text == "Diplexer 2";
        lopasN = text == "Low/Band";
        hipasN = text == "High/Band";
        bpassN = text == "Band/Band";
        bstopN = text == "Stop/Stop";
        diplexN = text == "N-Plexer";
    }
    if (on(ClassesN)) {
        lopasN |= lopas;
        hipasN |= hipas;
        bpassN |= bpass;
        bstopN |= bstop;
        lopas = hipas = bpass = bstop = 0;
    } else {
        lopas |= lopasN;
        hipas |= hipasN;
        bpass |= bpassN;
        bstop |= bstopN;
        lopasN = hipasN = bpassN = bstopN = 0;
    }
    switch_class_texts();
}

// Steps 11 and 24: the items a distributed design cannot take.
void TMain::refresh_filter_type_items() {
    TStrings* items = FilType->Items();
    if (items->Count() < 12) return;
    items->SetStrings(9, distributed() ? "*********" : "Raised Cos");
    items->SetStrings(11, distributed() ? "*********" : "Delay");
}

// Step 23: the boxes that replace the attribute box by type, the custom entry's third
// definition and its denominator controls, the raised-cosine ratio.
void TMain::refresh_custom_boxes() {
    const int T = shown_type;
    CustomBox->SetVisible(T == 7);
    FilAttBox->SetVisible(!shown(CustomBox));
    MagBox->SetVisible(T == 11);
    if (T == 11) MagBox->BringToFront();
    if (shown(CustomBox)) MultiBox->Hide();
    if (CusDef->Columns() == 3 && CusDef->Items()->Count() >= 3) {
        if (lumped() || distributed() || active()) {
            CusDef->Items()->SetStrings(2, "Gvals");
        } else if (digital() || switched_cap()) {
            CusDef->Items()->SetStrings(2, "ActZ");
        }
    }
    const bool denominator = selected_text(CusDef) != "Gvals";
    for (TControl* c : {static_cast<TControl*>(CusDen), static_cast<TControl*>(CusType),
                        static_cast<TControl*>(PasteDen), static_cast<TControl*>(CusDentxt),
                        static_cast<TControl*>(ClearDen)})
        c->SetVisible(denominator);
    if (shown(DigBox)) {
        const bool raised_cosine = ftype == 9 || ftype == 10;
        AlpCos->SetVisible(raised_cosine);
        AlpCostxt->SetVisible(raised_cosine);
        if (raised_cosine) {
            AlpCos->BringToFront();
            AlpCostxt->BringToFront();
        }
    }
    if (!digital() && !switched_cap()) {
        AlpCos->Hide();
        AlpCostxt->Hide();
    }
}

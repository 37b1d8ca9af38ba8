// The custom transfer-function entry: the numerator and denominator memos, the definition and
// form groups and their paste and clear buttons. The coefficients are read by the prototype and
// transfer-function code; these handlers mark results stale and keep the FIR state, the order and
// the order and tap edits in step with the memos.
#include "approx/custom_rational.h"
#include "approx/gvalue_prototype.h"
#include "approx/main_window_controls.h"
#include "design/main_values.h"
#include "platform/clipboard.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/switched_cap_rows.h"

using namespace calvera::ui::refresh;

void TMain::custom_memo_changed(bool& place_taken, int& top, int& left) {
    {
        byte_guard refresh_hold_guard(refresh_hold, std::uint8_t{1});
        ResetDesign();
        // The FIR rule of the refresh.
        fir_mode = static_cast<std::uint8_t>((digital() && IIRFIR->ItemIndex() == 1 && shown(IIRFIR)) ||
                                             (switched_cap() && on(SwFir)) ||
                                             ((digital() || switched_cap()) && itype == 7 &&
                                              custom_z_definition(CusDef) && CusDen->Lines()->Count() == 0));
        if (!place_taken) {
            top = Sgain->Top();
            left = Sgain->Left();
            place_taken = true;
        }
        if (fir()) {
            if (digital()) {
                Order->Hide();
                Ntaps->Show();
                Ntaps->SetHint("Enter Number of Taps for FIR Digital Filter");
                Nataps->Hide();
                FIRType->BringToFront();
                SwFIRType->SendToBack();
                norder = int_of(Ntaps);
            } else {
                Order->Hide();
                Ntaps->Hide();
                Nataps->Show();
                Nataps->SetHint("Enter Number of Taps for FIR Sw Cap Filter");
                SwFIRType->BringToFront();
                FIRType->SendToBack();
                calvera::ui::place_switched_cap_rows(*this, true, {left, top});
                SwFIRopt->SendToBack();
                Sgain->BringToFront();
                norder = int_of(Nataps);
            }
            if (itype == 7) norder = CusNum->Lines()->Count();
        } else if (itype == 11) {
            norder = int_of(MagOrder);
            const bool zeros_shown = ticked(MagTrZ);
            for (TControl* c : {static_cast<TControl*>(MagZ), static_cast<TControl*>(MagZtxt),
                                static_cast<TControl*>(MagZTab), static_cast<TControl*>(Zeromin),
                                static_cast<TControl*>(Zeromintxt), static_cast<TControl*>(Zeromintxt2),
                                static_cast<TControl*>(Zeromax), static_cast<TControl*>(Zeromaxtxt),
                                static_cast<TControl*>(Zeromaxtxt2)})
                c->SetVisible(zeros_shown);
        } else {
            calvera::ui::place_switched_cap_rows(*this, false, {left, top});
            Order->Show();
            Ntaps->Hide();
            Nataps->Hide();
            FIRType->SendToBack();
            SwFIRType->SendToBack();
            norder = int_of(Order);
            // "Gvals": the order is the number of element values typed (the order edit is
            // hidden with the custom box).
            if (itype == 7 && gvalue_definition(CusDef)) norder = gvalue_order(CusNum);
            // "Proto S" and "Act S": the order of the denominator typed.
            if (itype == 7 && CusDef->ItemIndex() >= 0 && CusDef->ItemIndex() <= 1 && custom_rational_order(CusDen, CusType->ItemIndex()) > 0)
                norder = custom_rational_order(CusDen, CusType->ItemIndex());
        }
        if (fir()) norder -= 1;
    }
}

// What the boxes hold is the design: a change typed, pasted or cleared by the user is followed
// up as any design entry's (the program fills them with automatic updates off).
void TMain::CusNumChange(TObject* /*Sender*/) {
    custom_memo_changed(num_place_taken_, num_sgain_top_, num_sgain_left_);
    option_followup();
}
void TMain::CusDenChange(TObject* /*Sender*/) {
    custom_memo_changed(den_place_taken_, den_sgain_top_, den_sgain_left_);
    option_followup();
}

void TMain::CusDefClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    RefreshControls();
    option_followup();
}

void TMain::CusTypeClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    option_followup();
}

void TMain::ClearNumClick(TObject* /*Sender*/) { CusNum->Lines()->Clear(); }
void TMain::ClearDenClick(TObject* /*Sender*/) { CusDen->Lines()->Clear(); }

// Pasting replaces the memo's text with the clipboard's (the memo's change handler runs).
void TMain::PasteNumClick(TObject* /*Sender*/) { CusNum->SetText(Clipboard()->AsText()); }
void TMain::PasteDenClick(TObject* /*Sender*/) { CusDen->SetText(Clipboard()->AsText()); }

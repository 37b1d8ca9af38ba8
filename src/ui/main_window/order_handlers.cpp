// The order edits, the pass-band attenuation and ripple edits and the small options of the
// filter types. Most only mark the results stale and start the follow-up of a design change
// (the displays, then the open circuit windows); the refresh and the design-entry block read
// the values later.
#include <cmath>
#include <cstdlib>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "ui/control_helpers.h"
#include "platform/handler_guard.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"

using namespace calvera::ui::refresh;

// Step 6 of the order edits: the zero dialog is sized for the new order and the edit keeps the
// focus.
void TMain::refresh_zero_dialog_for_order(TEdit* order_edit) {
    if (itype != 2 && itype != 3) return;
    if (zeros_resize_only) ZerosClick(order_edit);
    if (AddZeros != nullptr) AddZeros->ApplyZeros();
    if (FilAttBox->Visible() && Visible() && Top() >= -999 && order_edit->Visible() && order_edit->Enabled() &&
        order_edit->CanFocus())
        order_edit->SetFocus();
}

void TMain::OrderChange(TObject* Sender) {
    if (controls_updating) return;
    guarded_handler(3, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        const int old_order = norder;
        if (parse_value(Order->Text()) != 0) RippleChange(Sender);
        ResetDesign();
        RefreshControls();
        if (fir() && ftype >= 13 && cutfr != 0 && norder > 0) {
            sample_interval = static_cast<double>(two_pi / (static_cast<long double>(cutfr) * norder));
            byte_guard updating(controls_updating);
            controls_updating = 1;
            write_value(switched_cap() ? Srate : Frequency, 1.0L / sample_interval, 4, "");
        }
        order_edit_last = 1;
        refresh_zero_dialog_for_order(Order);
        if ((old_order % 2 == 0) != (norder % 2 == 0)) RefreshDistributedTopologies();
        auto_update = automatic.saved();
        if (auto_update && norder > 0 && !layout_updating) {
            if (fir()) {
                if (switched_cap()) AutoResynthSwitchedCap();
                if (digital()) regraph_all_displays(true);
            } else {
                RegraphContinuousFromEdit(Order);
            }
            resynthesise_open_circuits(Order);
        }
    });
}

void TMain::OrderHiChange(TObject* /*Sender*/) {
    guarded_handler(54, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        ResetDesign();
        RefreshControls();
        order_edit_last = 0;
        auto_update = automatic.saved();
        if (OrderHi->Visible()) lorderhiset = 1;
        refresh_zero_dialog_for_order(OrderHi);
        RefreshDistributedTopologies();
        if (auto_update && norderhi != 0 && !layout_updating) {
            RegraphContinuousFromEdit(OrderHi);
            resynthesise_open_circuits(OrderHi);
        }
    });
}

void TMain::RippleChange(TObject* Sender) {
    if (controls_updating || layout_updating) return;
    guarded_handler(8, [&] {
        ResetDesign();
        const long double value = std::fabs(read_value(Ripple));
        if (refuse_zero(Ripple, value)) return;
        dbrip = lpasslossin ? 10 * std::log10(1 - std::pow(10.0L, -value / 10)) : -value;
        value_edit_followup(Ripple, auto_update, true);
        // The focus goes back to the ripple when the ripple's own edit changed; re-applied for
        // the order, the finder or the options, the keyboard stays where the user has it.
        if (!notice_shown && Sender == Ripple && Ripple->CanFocus()) Ripple->SetFocus();
    });
}

void TMain::CutOffAttenChange(TObject* /*Sender*/) {
    if (layout_updating || controls_updating) return;
    guarded_handler(7, [&] {
        ResetDesign();
        // A cut-off attenuation of 0 dB (or a text that is no number) is refused: the last
        // accepted one stays.
        const long double value = std::fabs(read_value(CutOffAtten));
        if (refuse_zero(CutOffAtten, value)) return;
        dbcut = -static_cast<double>(value);
        remember_cutoff_attenuation();
        value_edit_followup(CutOffAtten, auto_update, true);
    });
}

void TMain::StandardCutClick(TObject* /*Sender*/) {
    if (layout_updating || controls_updating) return;
    guarded_handler(9, [&] {
        byte_guard automatic(auto_update);
        auto_update = 0;
        stcut = static_cast<std::uint8_t>(StandardCut->Checked() || !StandardCut->Visible());
        if (stcut) {
            dbcut = static_cast<double>(half_power_db);
        } else {
            dbcut = -std::fabs(static_cast<double>(read_value(CutOffAtten)));
            remember_cutoff_attenuation();
        }
        if (row_height > 0) CutOffAtten->SetHeight(row_height);
        ResetDesign();
        RefreshControls();
        auto_update = automatic.saved();
        click_followup(auto_update);
    });
}

void TMain::RipRatChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(31, [&] {
        ClearDigitalResults();
        ClearSwitchedCapResults();
        const long double value = std::fabs(read_value(RipRat));
        if (refuse_zero(RipRat, value)) return;
        riprat = static_cast<double>(value);
        value_edit_followup(RipRat, auto_update, true);
    });
}

void TMain::FConChange(TObject* /*Sender*/) {
    guarded_handler(94, [&] {
        const long double value = read_value(FCon);
        if (refuse_not_finite(FCon, value)) return;
        ResetDesign();
        RefreshControls();
        constrictval = static_cast<double>(value);
        value_edit_followup(FCon, auto_update, constrictval != 0);
    });
}

// The values these edits hold are read later (the refresh, the specification block); the edits
// only start the follow-up. The equaliser's order and level shape the design while "Delay
// Equalize" is ticked: its results are stale then, whether or not a follow-up runs.
void TMain::NequChange(TObject* /*Sender*/) {
    if (!layout_updating && on(Equal)) ResetDesign();
    if (auto_update && !layout_updating) edit_followup(Nequ);
}
void TMain::NdelChange(TObject* /*Sender*/) {
    if (auto_update && !layout_updating) edit_followup(Ndel);
}
void TMain::Ndel2Change(TObject* /*Sender*/) {
    if (auto_update && !layout_updating) edit_followup(Ndel2);
}
void TMain::EqudbChange(TObject* /*Sender*/) {
    const long double v = parse_value(Equdb->Text());
    if (layout_updating) return;
    if (refuse_zero(Equdb, std::fabs(v))) return;
    clear_refused_entry(Equdb);
    if (on(Equal)) ResetDesign();
    if (auto_update) edit_followup(Equdb);
}
// The magnitude-fit edits: a value of 0 starts no follow-up.
void TMain::followup_nonzero(TEdit* edit, long double v) {
    if (v != 0 && auto_update && !layout_updating) edit_followup(edit);
}
// Every entry of the magnitude fit (its order, the zero count and range, the Q limits, the
// grid's points) shapes the fitted prototype, which stays valid until the design is reset: a
// fit is never delivered for values the page no longer shows.
void TMain::magnitude_fit_edited(TEdit* edit, long double value) {
    if (!controls_updating && !layout_updating) ResetDesign();
    followup_nonzero(edit, value);
}
// The Q limits of the magnitude fit: 0 or a text that is no number is named in the strip.
void TMain::MaxQChange(TObject* /*Sender*/) { q_limit_changed(MaxQ); }
void TMain::MinQChange(TObject* /*Sender*/) { q_limit_changed(MinQ); }
void TMain::q_limit_changed(TEdit* edit) {
    const long double v = parse_value(edit->Text());
    if (layout_updating) return;
    if (!controls_updating) ResetDesign();
    if (refuse_zero(edit, std::fabs(v))) return;
    clear_refused_entry(edit);
    followup_nonzero(edit, v);
}
void TMain::MagZChange(TObject* /*Sender*/) { magnitude_fit_edited(MagZ, int_of(MagZ)); }
void TMain::MagOrderChange(TObject* /*Sender*/) {
    RefreshControls();
    magnitude_fit_edited(MagOrder, int_of(MagOrder));
}
// The zero range of the magnitude fit: a text that is no finite number is named in the strip.
void TMain::ZerominChange(TObject* /*Sender*/) { zero_limit_changed(Zeromin); }
void TMain::ZeromaxChange(TObject* /*Sender*/) { zero_limit_changed(Zeromax); }
void TMain::zero_limit_changed(TEdit* edit) {
    const long double v = text_to_long_double(edit->Text());
    if (layout_updating) return;
    if (!controls_updating) ResetDesign();
    if (refuse_not_finite(edit, v)) return;
    clear_refused_entry(edit);
    followup_nonzero(edit, static_cast<double>(v));
}

// ---- option clicks: reset, rebuild, redraw

void TMain::OptionClick(TObject* /*Sender*/) {
    if (controls_updating) return;  // the program writes the option itself
    ResetDesign();
    RefreshControls();
    option_followup();
}

void TMain::EqualClick(TObject* Sender) { OptionClick(Sender); }
void TMain::BesEquiClick(TObject* Sender) { OptionClick(Sender); }
void TMain::DelTimeClick(TObject* Sender) { OptionClick(Sender); }
void TMain::GausTransClick(TObject* Sender) { OptionClick(Sender); }
void TMain::EvenOrderClick(TObject* Sender) { OptionClick(Sender); }
void TMain::EvenPassClick(TObject* Sender) { OptionClick(Sender); }
void TMain::EvenStopClick(TObject* Sender) { OptionClick(Sender); }
void TMain::EquwClick(TObject* Sender) { OptionClick(Sender); }
void TMain::ConstrictPassbandClick(TObject* Sender) { OptionClick(Sender); }
void TMain::BandSelectClick(TObject* Sender) { OptionClick(Sender); }
void TMain::CustomClick(TObject* Sender) { OptionClick(Sender); }
void TMain::LinStopClick(TObject* Sender) { OptionClick(Sender); }

// "Set Src Res" has no guard of its own: a change the program makes (the passive command's retry
// without the source search) marks the results stale as a user's click does.
void TMain::SetSourceClick(TObject* /*Sender*/) {
    ResetDesign();
    RefreshControls();
    option_followup();
}

void TMain::EquiripClick(TObject* /*Sender*/) {
    if (controls_updating) return;  // the program writes the option itself
    RefreshControls();
    ResetDesign();
    option_followup();
}

void TMain::DelEquiClick(TObject* Sender) {
    if (controls_updating) return;  // the program writes the option itself
    ResetDesign();
    RefreshControls();
    FollowOrderBox(Sender);  // the "Set Order" box follows while open
    option_followup();
}

void TMain::Equirip2Click(TObject* Sender) { DelEquiClick(Sender); }

void TMain::CosAlphaClick(TObject* /*Sender*/) {
    if (controls_updating) return;  // the program writes the option itself
    ResetDesign();
    option_followup();
}

void TMain::MagGridClick(TObject* /*Sender*/) {
    if (controls_updating) return;  // the program writes the option itself
    ResetDesign();
    option_followup();
}

// A point typed into the grid is a new fit, as a click on the grid is.
void TMain::MagGridSetEditText(TObject* Sender, int /*ACol*/, int /*ARow*/, const std::string& /*Value*/) {
    MagGridClick(Sender);
}

void TMain::RootRaiseClick(TObject* /*Sender*/) {
    if (data_trans_guard || controls_updating) return;
    {
        byte_guard busy(data_trans_guard, std::uint8_t{1});
        DataTrans->SetChecked(false);
        DataTrans2->SetChecked(false);
        DataTrans3->SetChecked(false);
    }
    ResetDesign();
    option_followup();
}

void TMain::InvLegendreClick(TObject* Sender) {
    if (controls_updating) return;
    if (InvLegendre->Checked() && InvLegendre2->Checked()) {
        byte_guard updating(controls_updating);
        controls_updating = 1;
        InvLegendre2->SetChecked(false);
    }
    OptionClick(Sender);
}

void TMain::InvLegendre2Click(TObject* Sender) {
    if (controls_updating) return;
    if (InvLegendre->Checked() && InvLegendre2->Checked()) {
        byte_guard updating(controls_updating);
        controls_updating = 1;
        InvLegendre->SetChecked(false);
    }
    OptionClick(Sender);
}

// ---- spin bars: each moves its edit by one step; the new text runs the edit's own handler

void TMain::OrderTabChange(TObject* /*Sender*/) {
    if (Order->Enabled()) spin_edit_int(Order, OrderTab, order_bar_, 1, 20);
}
void TMain::OrderHiTabChange(TObject* /*Sender*/) { spin_edit_int(OrderHi, OrderHiTab, order_hi_bar_, 1, 20); }
void TMain::NequTabChange(TObject* /*Sender*/) { spin_edit_int(Nequ, NequTab, nequ_bar_, 0, 20); }
void TMain::MagOrderTabChange(TObject* /*Sender*/) { spin_edit_int(MagOrder, MagOrderTab, mag_order_bar_, 0, 20); }
void TMain::MagZTabChange(TObject* /*Sender*/) { spin_edit_int(MagZ, MagZTab, mag_z_bar_, 0, 20); }
void TMain::FConTabChange(TObject* /*Sender*/) { spin_edit_real(FCon, FConTab, fcon_bar_, 1, 99, 1, 2, "%"); }

void TMain::MagGridMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int Y) {
    if (Button != mbRight) return;
    GridMenuGrid = MagGrid;
    GridMenuY = Y;
}

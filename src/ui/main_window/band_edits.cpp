// The frequency fields of the "Filter Attributes" box: the first and second frequency edits, the
// stop-band edits, the diplexer's outer band width, the FIR edits and the three groups that
// change how those fields are read. Each handler stores into the band globals (rad/s), marks the
// affected results stale and rebuilds the controls.
#include <cmath>
#include <optional>
#include <cstdio>
#include <string>
#include <utility>

#include "approx/entry_checks.h"
#include "approx/spec_checks.h"
#include "approx/zero_table.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "synth/ladder_synthesis.h"
#include "platform/handler_guard.h"
#include "ui/commands/auto_resynthesis.h"
#include "ui/dialogs/error_box.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/entry_fields.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"

using namespace calvera::ui::refresh;

namespace {

long double hz_factor() { return lhz ? two_pi : 1.0L; }

constexpr const char* refused_entry_title = "Entry Refused";

// A frequency (or time) typed into a band edit must be a positive finite number that the band
// values (doubles) can hold; zero, negative, non-numeric, overflowing ("1e999") and underflowing
// ("1e-999") values are refused like an empty edit.
bool usable(long double v) {
    const double stored = static_cast<double>(v);  // what the band values can hold
    return std::isfinite(stored) && stored > 0;
}

long double at_least_tiny(long double x) { return x > 1e-100L ? x : 1e-100L; }

// Completing the band from the values that were entered: the centre from the edges, the width
// from the edges, and the edges geometric-symmetric about the centre with the given width. A
// value that would not be a finite number (edges of opposite signs from a damaged design) is
// not stored.
void complete_centre() {
    if (pass_frequency_entered) return;
    const double c = std::sqrt(bw1 * bw2);
    if (!std::isfinite(c)) return;
    cutfr = c;
    entered_centre = c;
}
void complete_width() {
    if (!band_width_entered) bw = std::fabs(bw2 - bw1);
}
void complete_edges() {
    const double c = std::sqrt(bw * bw + 4 * cutfr * cutfr);
    const double upper = (c + bw) / 2;
    if (!std::isfinite(upper) || upper == 0) return;
    bw2 = upper;
    bw1 = cutfr * cutfr / upper;
}
void complete_band() {
    complete_centre();
    complete_width();
    if (!lower_band_edge_entered) complete_edges();
}

// The stop-band ratio from the stop-band frequency, and the frequency from the ratio, by class.
void ratio_from_frequency(long double& ratio, double freq) {
    if (lopas) {
        ratio = freq / at_least_tiny(cutfr);
    } else if (hipas) {
        ratio = cutfr / at_least_tiny(freq);
    } else if (bpass) {
        ratio = freq / at_least_tiny(bw);
    } else if (bstop) {
        ratio = bw / at_least_tiny(freq);
    }
}
void frequency_from_ratio(double& freq, long double ratio) {
    if (lopas) {
        freq = static_cast<double>(ratio * cutfr);
    } else if (hipas) {
        freq = static_cast<double>(cutfr / at_least_tiny(ratio));
    } else if (bpass) {
        freq = static_cast<double>(ratio * bw);
    } else if (bstop) {
        freq = static_cast<double>(bw / at_least_tiny(ratio));
    }
}

bool is_custom_time_label(const TLabel* label) {
    const std::string c = label->Caption();
    return itype == 7 && (c == "Rise Time" || c == "Delay Time");
}

std::string four_g(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(v));
    return buffer;
}

}  // namespace

// ---- values behind the displayed text

void TMain::write_text(TEdit* edit, const std::string& text, long double value) {
    kept_values_[edit] = kept_value{text, value};
    edit->SetText(text);
}

void TMain::write_value(TEdit* edit, long double value, int digits, const char* unit) {
    write_text(edit, format_value(value, digits, false, unit), value);
}

long double TMain::read_value(const TEdit* edit) const {
    const std::string text = edit->Text();
    const auto it = kept_values_.find(edit);
    if (it != kept_values_.end() && it->second.text == text) return it->second.value;
    return parse_value(text);
}

// ---- shared steps

bool TMain::refuse_zero(TEdit* edit, long double value, TEdit* named) {
    if (usable(value)) return false;
    if (edit->CanFocus()) edit->SetFocus();
    show_refused_entry(named != nullptr ? named : edit);
    return true;
}

bool TMain::refuse_not_finite(TEdit* edit, long double value) {
    if (std::isfinite(static_cast<double>(value))) return false;
    if (edit->CanFocus()) edit->SetFocus();
    show_refused_entry(edit);
    return true;
}

void TMain::show_refused_entry(TEdit* edit) {
    // The field by the caption the user sees beside it.
    const std::string field = calvera::ui::field_caption(*this, edit);
    if (!ErrorMemo->Visible()) ShowErrorStrip(true);
    TStrings* lines = ErrorMemo->Lines();
    lines->Clear();
    lines->Add(std::string(refused_entry_title) + "  " + field + ": \"" + edit->Text() + "\"");
    lines->Add("The last accepted value stays in force.");
    refused_entry_ = edit;
}

void TMain::clear_refused_entry(const TEdit* edit) {
    WithdrawCorrectedEntryNotice();
    if (refused_entry_ == nullptr || refused_entry_ != edit) return;
    refused_entry_ = nullptr;
    // Only while the strip still shows the refusal: a later notice stays.
    const TStrings* lines = ErrorMemo->Lines();
    if (ErrorMemo->Visible() && lines->Count() > 0 && lines->Strings(0).rfind(refused_entry_title, 0) == 0)
        ShowErrorStrip(false);
}

void TMain::WithdrawStripNotice(const std::string& first_line) {
    const TStrings* lines = ErrorMemo->Lines();
    if (ErrorMemo->Visible() && lines->Count() > 0 && lines->Strings(0) == first_line) ShowErrorStrip(false);
}

void TMain::WithdrawCorrectedEntryNotice() {
    // Only while the strip still shows the notice as the notice box wrote it: a later notice
    // stays.
    const auto withdraw = [this](const notice& shown) { WithdrawStripNotice(strip_first_line(shown.title, shown.line1)); };
    // A typed field's refusal: it stands while the entries give that very refusal first.
    if (const std::optional<notice> shown = shown_entry_refusal()) {
        const std::optional<notice> now = first_entry_refusal();
        const bool stands = now && now->title == shown->title && now->line1 == shown->line1 && now->line2 == shown->line2;
        if (!stands) {
            forget_shown_entry_refusal();
            withdraw(*shown);
        }
    }
    // A rule of the design-entry checks: it stands while its rule still fails with that notice.
    if (const std::optional<notice> shown = shown_rule_refusal(); shown && !shown_rule_refusal_holds()) {
        forget_shown_rule_refusal();
        withdraw(*shown);
    }
}

void TMain::value_edit_followup(TEdit* edit, bool saved_auto, bool nonzero) {
    clear_refused_entry(edit);
    if (!saved_auto || layout_updating || !nonzero) return;
    notice_shown = 0;
    if (fir()) {
        if (switched_cap()) AutoResynthSwitchedCap();
        if (digital()) regraph_all_displays(true);
    } else {
        RegraphContinuousFromEdit(edit);
    }
    resynthesise_open_circuits(edit);
}

void TMain::resynthesise_open_circuits(TEdit* edit) {
    if (lumped()) {
        if (edit != nullptr)
            AutoResynthLumpedFromEdit(edit);
        else
            AutoResynthLumped();
    }
    if (distributed()) AutoResynthLine();
    // The windows another page made no longer show the design (the rule in result_windows.h).
    // Last, so that the re-run above, which takes the message strip away as it starts, leaves
    // the notice standing.
    const int caret = edit != nullptr ? edit->SelStart() : 0;
    if (close_circuit_windows_of_other_pages(*this) && edit != nullptr) give_focus_back(*this, edit, caret);
}

void TMain::click_followup(bool saved_auto) {
    if (!saved_auto || layout_updating) return;
    if (fir()) {
        if (switched_cap()) AutoResynthSwitchedCap();
        if (digital()) regraph_all_displays(true);
    } else {
        regraph_continuous_displays(false);
    }
    resynthesise_open_circuits(nullptr);
}

void TMain::option_followup() {
    if (!auto_update) return;
    regraph_continuous_displays(false);
    resynthesise_open_circuits(nullptr);
}

void TMain::edit_followup(TEdit* edit) {
    RegraphContinuousFromEdit(edit);
    resynthesise_open_circuits(edit);
}

void TMain::clear_band_results(bool with_active) {
    ClearLumpedResults();
    ClearLineResults();
    ClearDigitalResults();
    ClearTimeResults();
    ClearFrequencyResults();
    ClearPlaneResults();
    ClearActiveResults();
    ClearSwitchedCapResults();
    if (with_active) {
        ClearActiveResults();
        ClearSwitchedCapResults();
    }
}

void TMain::apply_stop_zeros() {
    if (!layout_updating && zerosor() > 0 && AddZeros != nullptr) AddZeros->ApplyZeros();
}

namespace {

// With "Complex Terminate" ticked each side whose "Z Definition" is not "Real" takes the
// magnitude of its impedance table at the cut-off; otherwise its resistor edit stands.
long double termination_side_value(bool complex, TStringGrid* grid, TRadioGroup* zdef, TRadioGroup* xdef,
                                   TEdit* resistor) {
    constexpr int real_definition = 3;
    if (complex && zdef->ItemIndex() != real_definition) return default_termination_from_grid(grid, zdef, xdef, cutfr);
    return parse_value(resistor->Text());
}

}  // namespace

void TMain::store_lumped_terminations() {
    const bool lumped = on(ComplexCir);
    rgvalue = static_cast<double>(termination_side_value(lumped, ZgridCirRS, ZdefCirRS, XdefCirRS, GenResistor));
    rlvalue = static_cast<double>(termination_side_value(lumped, ZgridCirRL, ZdefCirRL, XdefCirRL, LoadResistor));
    rlvalue = static_cast<double>(calvera::loads::open_load(rgvalue, rlvalue));
}

bool TMain::TakeComplexLumpedTerminations() {
    if (!on(ComplexCir)) return false;
    const double rg = rgvalue, rl = rlvalue;
    store_lumped_terminations();
    if (rg == rgvalue && rl == rlvalue) return false;
    // The reflection coefficient and Z(s) of the design hang on the terminations as G(s) does:
    // a ladder extracted from those of the old resistances is none of the new design.
    const double taken[2] = {rgvalue, rlvalue};
    ResetDesignKeepingPrototype();
    rgvalue = taken[0];
    rlvalue = taken[1];
    return true;
}

void TMain::store_terminations() {
    store_lumped_terminations();
    const auto side = termination_side_value;
    const bool line = on(ComplexTrn);
    // In matching mode "Line Zo" supplies the distributed source.
    TRg = side(line, ZgridTrnRS, ZdefTrnRS, XdefTrnRS, Zmode ? ETZo : ETRg);
    TRl = side(line, ZgridTrnRL, ZdefTrnRL, XdefTrnRL, ETRl);
    TRl = calvera::loads::open_load(TRg, TRl);
}

// Step 7 of the two band edits: the stop band follows the new band, then the results.
static void band_results_step(TMain& m, bool with_active) {
    if (norderhi != 0) {
        m.ResetDesign();
    } else if (lfreq && itype >= 4) {
        ratio_from_frequency(passf, stopfreq);
        m.ResetDesign();
    } else if (lpass && itype >= 4) {
        complete_centre();
        complete_width();
        pass_frequency_entered = 1;
        band_width_entered = 1;
        frequency_from_ratio(stopfreq, passf);
        m.ClearLumpedResults();
        m.ClearLineResults();
        m.ClearDigitalResults();
        m.ClearTimeResults();
        m.ClearFrequencyResults();
        m.ClearPlaneResults();
        m.ClearActiveResults();
        m.ClearSwitchedCapResults();
    } else {
        m.ClearLumpedResults();
        m.ClearLineResults();
        m.ClearDigitalResults();
        m.ClearTimeResults();
        m.ClearFrequencyResults();
        m.ClearPlaneResults();
        m.ClearActiveResults();
        m.ClearSwitchedCapResults();
        if (with_active) {
            m.ClearActiveResults();
            m.ClearSwitchedCapResults();
        }
    }
}

// ---- shared steps of the band edits

// Both band edges as typed: the lower and the upper edit take over from the centre and width.
void TMain::enter_band_edges(long double lower, long double upper) {
    bw1 = static_cast<double>(lower);
    bw2 = static_cast<double>(upper);
    lower_band_edge_entered = upper_band_edge_entered = 1;
    band_width_entered = pass_frequency_entered = 0;
}

// The common end of a band edit: the band completed from what was entered, the unwarped centre
// taken from it, and the designs that depend on the band edges brought along.
void TMain::complete_band_edit(TObject* Sender) {
    complete_band();
    // The unwarped copy follows the completed band: taken before the completion only, it
    // would hold the previous centre after an edge edit.
    cutfr_unwarped = cutfr;
    if (norderhi != 0) ResetDesign();
    if (diplex2 || (diplex && DipType->ItemIndex() > 0)) BWdChange(Sender);
}

// ---- F1

void TMain::F1Change(TObject* Sender) {
    if (controls_updating || layout_updating || band_text_rewrite || Dcen1->Visible()) return;
    guarded_handler(4, [&] {
        byte_guard auto_restore(auto_update);
        gs.val = 0;
        gslcl.val = 0;
        f1_value = read_value(F1);
        const bool f2_zero = !diplex && F2->Visible() && !usable(read_value(F2));
        if (refuse_zero(F1, f2_zero ? 0.0L : f1_value, f2_zero && usable(f1_value) ? F2 : nullptr)) return;
        auto_update = 0;

        // A time entry, or hertz.
        long double f1 = f1_value;
        if (((itype == 8 || itype == 9) && !fir()) || (fir() && ftype >= 13)) {
            f1 = two_pi / f1;
        } else if (lhz && !is_custom_time_label(F1txt)) {
            f1 *= two_pi;
        }
        f1_value = f1;

        if (!is_custom_time_label(F1txt) && !lopasN && !hipasN) {
            if (cenfreq || lopas || hipas) {
                cutfr = static_cast<double>(f1);
                entered_centre = f1;
                pass_frequency_entered = 1;
                lower_band_edge_entered = upper_band_edge_entered = 0;
            } else {
                enter_band_edges(f1, read_value(F2) * hz_factor());
            }
        }
        if (bw2 < bw1) std::swap(bw1, bw2);
        cutfr_unwarped = cutfr;

        band_results_step(*this, false);
        if (on(Equal)) ResetDesign();
        complete_band_edit(Sender);

        if (fir() && ftype >= 13 && cutfr != 0 && norder >= 0) {
            sample_interval = static_cast<double>(two_pi / (std::max(1, norder) * static_cast<long double>(cutfr)));
            TEdit* rate = switched_cap() ? Srate : Frequency;
            byte_guard updating(controls_updating, std::uint8_t{1});
            write_value(rate, 1.0L / sample_interval, 4, "");
        }
        store_terminations();
        apply_stop_zeros();
        if (F1->Visible()) RefreshControls();
        ApplyAutoGraphLimits(Sender);

        auto_update = auto_restore.saved();
        value_edit_followup(F1, auto_restore.saved(), true);
    });
}

// ---- F2

void TMain::F2Change(TObject* Sender) {
    if (controls_updating || layout_updating || band_text_rewrite || Dcen1->Visible()) return;
    guarded_handler(5, [&] {
        byte_guard auto_restore(auto_update);
        gs.val = 0;
        gslcl.val = 0;
        f2_value = read_value(F2);
        if (!diplex && refuse_zero(F2, f2_value)) return;
        if (F1->Visible() && refuse_zero(F2, usable(read_value(F1)) ? 1.0L : 0.0L, F1)) return;
        if (diplex && !(std::isfinite(f2_value) && f2_value >= 0)) {
            refuse_zero(F2, 0);
            return;
        }
        auto_update = 0;
        const long double f2 = f2_value * hz_factor();
        f2_value = f2;

        if (!lopasN && !hipasN) {
            if (lopas || hipas) {
                // A low or high pass has no second band frequency: F2 (hidden) keeps its width
                // as a centre-defined band does, and the cut-off stays the one F1 gave. Taken
                // as the band's upper edge it moved the cut-off to the geometric mean of F1 and
                // F2 whenever a class change ran this handler with "Corner Freqs" chosen.
                bw = static_cast<double>(f2);
                band_width_entered = 1;
                pass_frequency_entered = 1;
                lower_band_edge_entered = upper_band_edge_entered = 0;
            } else if (cenfreq) {
                bw = static_cast<double>(f2);
                band_width_entered = 1;
                lower_band_edge_entered = upper_band_edge_entered = 0;
            } else {
                enter_band_edges(read_value(F1) * hz_factor(), f2);
                if (bw2 < bw1) std::swap(bw1, bw2);
            }
        }
        cutfr_unwarped = cutfr;

        band_results_step(*this, true);
        if (on(Equal) || on(ZigZag) || on(Asymmetric) || constrictvar) ResetDesign();
        complete_band_edit(Sender);
        apply_stop_zeros();
        if (F2->Visible()) RefreshControls();
        if (selected_text(BWcorners) == "Corner Freqs") ApplyAutoGraphLimits(Sender);

        auto_update = auto_restore.saved();
        value_edit_followup(F2, auto_restore.saved(), diplex || f2_value != 0);
    });
}

// ---- stop band

namespace {

struct stop_side {
    double& db;
    double& freq;
    long double& ratio;
    long double& ratio_copy;
};

}  // namespace

static void store_stop_value(TMain& m, TEdit* edit, stop_side side, long double value) {
    m.RefreshControls();  // sets ldb, lfreq, lpass from the "Stop Band" group
    if (ldb) {
        side.db = static_cast<double>(std::fabs(value));
    } else if (lfreq) {
        side.freq = static_cast<double>(value * hz_factor());
        ratio_from_frequency(side.ratio, side.freq);
    } else {
        side.ratio = value;
        frequency_from_ratio(side.freq, side.ratio);
    }
    side.ratio_copy = side.ratio;
    (void)edit;
}

void TMain::stop_edit_change(TEdit* edit, long double& value, double& db, double& freq,
                             long double& ratio, long double& ratio_copy, int fail_point) {
    if (controls_updating || layout_updating || band_text_rewrite) return;
    guarded_handler(fail_point, [&] {
        byte_guard auto_restore(auto_update);
        value = read_value(edit);
        if (refuse_zero(edit, std::fabs(value))) return;
        auto_update = 0;
        store_stop_value(*this, edit, {db, freq, ratio, ratio_copy}, value);
        ResetDesign();
        auto_update = auto_restore.saved();
        value_edit_followup(edit, auto_restore.saved(), true);
    });
}

void TMain::F3Change(TObject* /*Sender*/) {
    stop_edit_change(F3, f3_value, stopdb, stopfreq, passf, passf_copy, 6);
}

void TMain::F3aChange(TObject* /*Sender*/) {
    stop_edit_change(F3a, f3a_value, stopdbhi, stopfreqhi, passfhi, passfhi_copy, 69877464);
}

// ---- diplexer outer band

void TMain::BWdChange(TObject* /*Sender*/) {
    if (Dcen1->Visible()) return;
    guarded_handler(38, [&] {
        const long double value = read_value(BWd) * hz_factor();
        if (refuse_not_finite(BWd, value)) return;
        clear_refused_entry(BWd);
        ClearLumpedResults();
        ClearLineResults();
        outer_band_width = static_cast<double>(value);
        const double width = outer_band_width;
        double upper = (std::sqrt(width * width + 4 * cutfr * cutfr) + width) / 2;
        if (upper == 0 || !std::isfinite(upper)) upper = 1;
        outer_upper_edge = upper;
        outer_lower_edge = cutfr * cutfr / upper;
        if (auto_update && outer_band_width != 0) {
            RegraphContinuousFromEdit(BWd);
            resynthesise_open_circuits(BWd);
        }
    });
}

// ---- "Pass Band  Def"

void TMain::BWcornersClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(25, [&] {
        cenfreq = static_cast<std::uint8_t>(BWcorners->ItemIndex() == 0);
        {
            on_scope_exit rewritten([] { band_text_rewrite = 0; });
            band_text_rewrite = 1;
            const long double scale = 1.0L / hz_factor();
            if (!cenfreq) {
                if (!lower_band_edge_entered || !upper_band_edge_entered) complete_edges();
                lower_band_edge_entered = upper_band_edge_entered = 1;
                write_value(F1, bw1 * scale, 4, "");
                write_value(F2, bw2 * scale, 4, "");
            } else {
                F1txt->SetCaption(lopas || hipas ? "Pass Band Freq" : "Center Freq");
                if (!pass_frequency_entered) {
                    const double c = std::sqrt(bw1 * bw2);
                    if (std::isfinite(c)) {
                        cutfr = c;
                        entered_centre = c;
                    }
                }
                if (!band_width_entered) bw = std::fabs(bw2 - bw1);
                pass_frequency_entered = band_width_entered = 1;
                write_value(F1, cutfr * scale, 4, "");
                write_value(F2, bw * scale, 4, "");
            }
        }
        if (fir() && (ftype == 9 || ftype == 10)) ClearDigitalResults();
        if (BWcorners->Visible()) RefreshControls();
        band_def_changed = 1;
    });
}

// ---- "Freq Scale"

void TMain::RadHzClick(TObject* Sender) {
    if (controls_updating) return;
    guarded_handler(15, [&] {
        byte_guard auto_restore(auto_update);
        auto_update = 0;
        lhz = static_cast<std::uint8_t>(RadHz->ItemIndex() == 1);
        {
            byte_guard hold(refresh_hold);
            refresh_hold = 1;
            F1Change(Sender);
            F2Change(Sender);
            F3Change(Sender);
            BWdChange(Sender);
            MinfChange(Sender);
            MaxfChange(Sender);
            ETnullChange(Sender);
            if (Dcen1->Visible()) {
                Dcen1Change(Sender);
                Dcen2Change(Sender);
            }
        }
        apply_stop_zeros();
        if (refresh_hold) return;  // an outer caller finishes the work
        ResetDesign();
        RefreshControls();
        ApplyAutoGraphLimits(Sender);
        auto_update = auto_restore.saved();
        click_followup(auto_restore.saved());
    });
}

// ---- "Stop Band"

void TMain::StopBandClick(TObject* /*Sender*/) {
    if (layout_updating || controls_updating || refresh_running) return;
    guarded_handler(10, [&] {
        byte_guard auto_restore(auto_update);
        byte_guard rewrite(stop_band_rewrite);
        auto_update = 0;
        stop_band_rewrite = 1;
        ResetDesign();
        RefreshControls();
        const long double scale = 1.0L / hz_factor();
        {
            byte_guard updating(controls_updating, std::uint8_t{1});  // the edits are rewritten, not typed
            if (ldb) {
                write_value(F3, stopdb, 4, "");
                if (F3a->Visible()) write_value(F3a, stopdbhi, 4, "");
            } else if (lfreq) {
                write_value(F3, stopfreq * scale, 4, "");
                if (F3a->Visible()) write_value(F3a, stopfreqhi * scale, 4, "");
            } else if (lpass) {
                write_text(F3, four_g(passf), passf);
                if (F3a->Visible()) {
                    const bool own_high = norderhi != 0 &&
                                          (norderhi != norder || !nearly_equal_double(stopdb, stopdbhi, 1e-5));
                    if (own_high) {
                        write_text(F3a, four_g(passfhi), passfhi);
                    } else {
                        write_text(F3a, F3->Text(), passf);
                    }
                }
            }
        }
        auto_update = auto_restore.saved();
        click_followup(auto_restore.saved());
    });
}

// ---- FIR parameters

void TMain::F4Change(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_handler(30, [&] {
        ClearDigitalResults();
        ClearSwitchedCapResults();
        const long double value = read_value(F4);
        if (refuse_not_finite(F4, value)) return;
        kaiscon = static_cast<double>(value);
        clear_refused_entry(F4);
        if (auto_update && kaiscon != 0) value_edit_followup(F4, true, true);
    });
}

void TMain::AlpCosChange(TObject* /*Sender*/) {
    guarded_handler(37, [&] {
        ClearDigitalResults();
        ClearSwitchedCapResults();
        const long double value = text_to_long_double(AlpCos->Text());
        if (refuse_not_finite(AlpCos, value)) return;
        alpcos = static_cast<double>(value);
        clear_refused_entry(AlpCos);
        if (alpcos == 0 && auto_update && !layout_updating) {
            if (AlpCos->CanFocus()) AlpCos->SetFocus();
            return;
        }
        if (switched_cap() && !layout_updating) AutoResynthSwitchedCap();
        if (digital() && auto_update && !layout_updating) regraph_all_displays(true);
    });
}

// ---- the two band pairs of a three-band diplexer

// "Center Freq 1" with "Band Width 1" and "Center Freq 2" with "Band Width 2" ("Diplexer 1",
// "BP 2": the two pass channels), or with "Stop Width 1" and "Stop Width 2" ("Diplexer 2",
// "Triplexer 2": the two guard bands between the three channels), in place of F1, F2 and BWd,
// which do not read while these show. Each pair of edges lies geometric about its centre: the
// first pair is the outer lower edge and the lower inner edge, the second the upper inner edge
// and the outer upper edge, so the design keeps the inner band (its centre and width) and the
// outer band it has when F1, F2 and BWd give them. An entry that is not a number, or bands that
// overlap, are refused and the last accepted bands stay; while an entry is still empty or zero
// nothing is stored.
void TMain::store_band_pairs(TEdit* edited) {
    if (controls_updating || layout_updating || !Dcen1->Visible()) return;
    guarded_handler(38, [&] {
        const long double scale = hz_factor();
        const long double c1 = read_value(Dcen1) * scale, w1 = read_value(Dbw1) * scale;
        const long double c2 = read_value(Dcen2) * scale, w2 = read_value(Dbw2) * scale;
        for (const long double v : {c1, w1, c2, w2})
            if (refuse_not_finite(edited, v)) return;
        if (!(c1 > 0 && w1 > 0 && c2 > 0 && w2 > 0)) return;
        const auto [outer_lower, lower_inner] = calvera::ui::band_pair_edges(c1, w1);
        const auto [upper_inner, outer_upper] = calvera::ui::band_pair_edges(c2, w2);
        if (!(lower_inner < upper_inner)) {
            if (edited->CanFocus()) edited->SetFocus();
            show_refused_entry(edited);
            return;
        }
        clear_refused_entry(Dcen1);
        clear_refused_entry(Dcen2);
        clear_refused_entry(Dbw1);
        clear_refused_entry(Dbw2);
        gs.val = 0;
        gslcl.val = 0;
        ClearLumpedResults();
        ClearLineResults();
        bw1 = static_cast<double>(lower_inner);
        bw2 = static_cast<double>(upper_inner);
        bw = bw2 - bw1;
        cutfr = std::sqrt(bw1 * bw2);
        cutfr_unwarped = cutfr;
        entered_centre = cutfr;
        outer_lower_edge = static_cast<double>(outer_lower);
        outer_upper_edge = static_cast<double>(outer_upper);
        outer_band_width = outer_upper_edge - outer_lower_edge;
        if (auto_update) {
            RegraphContinuousFromEdit(edited);
            resynthesise_open_circuits(edited);
        }
    });
}

void TMain::Dcen1Change(TObject* Sender) { store_band_pairs(Sender == Dbw1 ? Dbw1 : Dcen1); }
void TMain::Dcen2Change(TObject* Sender) { store_band_pairs(Sender == Dbw2 ? Dbw2 : Dcen2); }

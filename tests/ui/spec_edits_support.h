// Shared by the tests of the design-value edits: the main window as the refresh tests build
// it, with the band bookkeeping, graph ranges and result marks of those edits at known values,
// and an open frequency-response window that shows whether an edit re-displayed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "design/main_values.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "main_window/refresh_test_support.h"
#include "ui/graphs/frequency_window.h"

inline void reset_spec_edit_globals() {
    cutfr_unwarped = 0;
    outer_band_width = outer_upper_edge = outer_lower_edge = 0;
    f1_value = f2_value = 0;
    cenfreq = band_text_rewrite = band_def_changed = 0;
    pass_frequency_entered = band_width_entered = lower_band_edge_entered = upper_band_edge_entered = 0;
    entered_centre = 0;
    bw1 = bw2 = 0;
    ntpass = 0;
    for (auto& v : ntcpassN) v = 0;
    for (auto& v : ntcstopN) v = 0;
    minf = maxf = mint = maxt = 0;
    logdef = range_regraph = minf_editing = 0;
    auto_freq_scale = 0;
    freq_decades = 2;
    lhavecir = lhavetrn = lumped_synth_ok = zero_sets_current = discrete_cache_current = 0;
    line_edges_prewarped = 0;
    real_time_updates = 0;
    notice_shown = 0;
    layout_updating = design_busy = 0;
}

inline constexpr long double eps = std::numeric_limits<long double>::epsilon();
// Values pass through doubles (the band globals are doubles): a relative tolerance of a few
// double epsilons.
inline constexpr double double_tol = 8 * std::numeric_limits<double>::epsilon();

inline ::testing::AssertionResult near_rel(double actual, double expected, double tol = double_tol) {
    if (std::fabs(actual - expected) <= tol * std::fabs(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tol
                                         << " relative";
}

class SpecEditTest : public RefreshTest {
protected:
    void SetUp() override {
        reset_spec_edit_globals();
        RefreshTest::SetUp();
        select(m->RadHz, "Rad/Sec");
        reset_spec_edit_globals();
    }
    void TearDown() override {
        reset_spec_edit_globals();
        RefreshTest::TearDown();
    }
    // Opens the frequency-response window as "Frequency Resp." does (the discrete one for a
    // digital or switched-capacitor design) and marks its record stale. The re-display an edit
    // starts recomputes the record through that same command, so redrawn() tells whether one ran.
    // Without a graph range the window opens over two decades each side of the cut-off, on a
    // logarithmic axis; a sampled design without a rate is sampled at ten times the cut-off.
    TFreqGraf* open_frequency_display() {
        if (!pass_frequency_entered) {
            // The pass band as the user's entry in "Pass Band" leaves it, without a redraw.
            const std::uint8_t automatic = auto_update;
            auto_update = 0;
            type_text(m->F1, m->F1->Text());
            auto_update = automatic;
        }
        if (!(minf > 0 && maxf > minf)) {
            logdef = 1;
            minf = cutfr / 100;
            maxf = cutfr * 100;
        }
        const bool sampled = implementation.digital || implementation.switchcap;
        if (sampled && sample_interval == 0) sample_interval = static_cast<double>(two_pi) / (10 * cutfr);
        m->FreqI->Click();
        TFreqGraf* w = (sampled ? m->DiscFreqWindow : m->ContFreqWindow).get();
        EXPECT_TRUE(w != nullptr && w->Visible() && w->current().val) << "the frequency window did not open";
        if (w != nullptr) w->current().val = 0;
        return w;
    }
    // Whether the window's record was computed afresh since it was opened or last asked; marks it
    // stale again for the next question.
    static bool redrawn(TFreqGraf* w) {
        if (w == nullptr) return false;
        const bool fresh = w->current().val != 0;
        w->current().val = 0;
        return fresh;
    }
    // Types a text into an edit: its change handler runs (also when the edit already shows it).
    static void type_text(TEdit* edit, const std::string& t) {
        if (edit->Text() == t) text(edit, t + " ");
        edit->SetText(t);
    }
    // Clicks a radio item: the group's handler runs.
    static void click(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    }
};

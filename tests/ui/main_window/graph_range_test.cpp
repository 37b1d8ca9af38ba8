// The graph ranges: storing, the range checks and their notices, the redraw only while automatic
// updates are on, and the automatic graph limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/constants.h"
#include "../spec_edits_support.h"
#include "ui/main_window/range_checks.h"

namespace {

class GraphRangeTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        m->Show();  // the range edits do nothing more than store while the window is hidden
    }
    // The frequency window open, then the range unset again (0 .. 0, linear axis), as these
    // tests begin.
    TFreqGraf* open_display() {
        TFreqGraf* w = open_frequency_display();
        minf = maxf = 0;
        logdef = 0;
        return w;
    }
};

TEST(RangeChecks, FrequencyAndTimeNotices) {
    struct row {
        double lo, hi;
        bool log;
        const char* line1;  // nullptr: accepted
        const char* line2;
    };
    layout_updating = 0;
    for (const row& r : std::vector<row>{
             {1, 10, true, nullptr, nullptr},
             {0, 10, false, nullptr, nullptr},
             {-1, 10, false, nullptr, nullptr},
             {0, 10, true, "Initial Frequency Is 0.", "Initial Frequency Must be >0 for Log Plots."},
             {-1, 10, true, "Initial Frequency Is Less Than 0.", "Initial Frequency Must be >0 for Log Plots."},
             {10, 1, false, "Initial Frequency Is Greater Than Final Frequency", nullptr},
             {5, 5, true, "Initial Frequency Is The Same As Final Frequency", nullptr}}) {
        RecordingNoticeSink sink;
        minf = r.lo;
        maxf = r.hi;
        logdef = r.log;
        EXPECT_EQ(check_frequency_range(), r.line1 != nullptr) << r.lo << ' ' << r.hi;
        if (r.line1 == nullptr) {
            EXPECT_TRUE(sink.notices.empty());
            continue;
        }
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "ERROR!");
        EXPECT_EQ(sink.notices[0].line1, r.line1);
        EXPECT_EQ(sink.notices[0].line2, r.line2 ? r.line2 : "");
    }
    for (const auto& [lo, hi, line] : std::vector<std::tuple<double, double, const char*>>{
             {0, 1, nullptr},
             {-1, 1, "Initial Time Is Less Than 0."},
             {2, 1, "Initial Time Is Greater Than Final Time"},
             {1, 1, "Initial Time Is The Same As Final Time"}}) {
        RecordingNoticeSink sink;
        mint = lo;
        maxt = hi;
        EXPECT_EQ(check_time_range(), line != nullptr);
        if (line) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, line);
        }
    }
    // While the layout is updated the checks refuse at once, silently.
    RecordingNoticeSink sink;
    layout_updating = 1;
    EXPECT_TRUE(check_time_range());
    EXPECT_TRUE(sink.notices.empty());
    layout_updating = 0;
    minf = maxf = mint = maxt = 0;
    logdef = 0;
}

TEST_F(GraphRangeTest, RangesAreStoredInRadiansAndSeconds) {
    lhz = 1;
    type_text(m->Minf, "2");
    type_text(m->Maxf, "1k");
    type_text(m->Mint, "1m");
    type_text(m->Maxt, "3");
    EXPECT_TRUE(near_rel(minf, 2 * static_cast<double>(two_pi)));
    EXPECT_TRUE(near_rel(maxf, 1e3 * static_cast<double>(two_pi)));
    EXPECT_DOUBLE_EQ(mint, 1e-3);
    EXPECT_EQ(maxt, 3);
    EXPECT_EQ(minf_editing, 0);
}

// The open frequency window is recomputed over the range typed; a rejected range is stored
// but leaves the window as it was.
TEST_F(GraphRangeTest, RejectedRangeIsStoredButNotRedrawn) {
    TFreqGraf* w = open_display();
    auto_update = 1;
    type_text(m->Maxf, "10");
    ASSERT_TRUE(redrawn(w));
    EXPECT_EQ(w->current().xmax, 10);
    logdef = 1;
    RecordingNoticeSink sink;
    type_text(m->Minf, "0");
    EXPECT_EQ(minf, 0);
    EXPECT_FALSE(redrawn(w));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Initial Frequency Is 0.");
    type_text(m->Minf, "10");
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[1].line1, "Initial Frequency Is The Same As Final Frequency");
    EXPECT_FALSE(redrawn(w));
    type_text(m->Minf, "1");
    EXPECT_TRUE(redrawn(w));
    EXPECT_EQ(w->current().xmin, 1);
    EXPECT_EQ(w->current().xmax, 10);
    EXPECT_EQ(range_regraph, 0);
}

TEST_F(GraphRangeTest, WithoutAutomaticUpdatesRangesAreOnlyStored) {
    TFreqGraf* w = open_display();
    auto_update = 0;
    RecordingNoticeSink sink;
    type_text(m->Maxt, "1");
    type_text(m->Mint, "5");  // would be rejected
    EXPECT_EQ(mint, 5);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_FALSE(redrawn(w));
}

TEST_F(GraphRangeTest, HiddenWindowStoresOnly) {
    TFreqGraf* w = open_display();
    m->Hide();
    auto_update = 1;
    RecordingNoticeSink sink;
    type_text(m->Minf, "7");
    EXPECT_EQ(minf, 7);
    EXPECT_FALSE(redrawn(w));
    EXPECT_EQ(minf_editing, 0);
}

// An FIR design's range edit re-displays the discrete side: the open discrete window is
// recomputed, and the continuous routine, which releases the stored lumped circuits from a
// real-time pole-zero update, does not run.
TEST_F(GraphRangeTest, FirDesignsRedrawEveryDisplay) {
    // Chosen on the page: the result-window arrangement the edit runs rebuilds the controls,
    // which derives the FIR code from them.
    impl("Digital");
    refresh();
    select(m->IIRFIR, "FIR");
    refresh();
    ASSERT_EQ(fir_mode, 1);
    impl("Digital");  // (the refresh derives the flags from the lumped page)
    TFreqGraf* discrete = open_display();
    ASSERT_EQ(discrete, m->DiscFreqWindow.get());
    cir[1].rtu = 1;
    auto_update = 1;
    // A range that shows the design (0 to twice its cut-off), as the graph plots a typed range
    // only then.
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.6g", static_cast<double>(cutfr * 2 / (lhz ? two_pi : 1.0L)));
    type_text(m->Maxf, typed);
    EXPECT_TRUE(redrawn(discrete));
    EXPECT_NEAR(discrete->current().xmax, std::strtod(typed, nullptr), std::strtod(typed, nullptr) * 1e-12);
    EXPECT_EQ(cir[1].rtu, 1);
    cir[1].rtu = 0;
}

TEST_F(GraphRangeTest, AutomaticLimitsCentredOnTheCutOff) {
    auto_freq_scale = 1;
    lhz = 1;
    cutfr = static_cast<double>(two_pi);  // 1 Hz
    for (const bool log : {true, false}) {
        logdef = log;
        m->ApplyAutoGraphLimits(m);
        EXPECT_EQ(m->Minf->Text(), format_value(log ? 0.1L : 0.0L, 4, false, ""));
        EXPECT_EQ(m->Maxf->Text(), format_value(10.0L, 4, false, ""));
        EXPECT_TRUE(near_rel(minf, log ? 0.1 * static_cast<double>(two_pi) : 0.0));
        EXPECT_TRUE(near_rel(maxf, 10 * static_cast<double>(two_pi)));
        EXPECT_EQ(mint, 0);
        EXPECT_TRUE(near_rel(maxt, 10));
        EXPECT_FALSE(m->Minf->Enabled());
        EXPECT_FALSE(m->Maxt->Enabled());
    }
}

TEST_F(GraphRangeTest, AutomaticLimitsDecadeEdges) {
    auto_freq_scale = 1;
    cutfr = 100;
    logdef = 1;
    // No decades: the edits are disabled and keep their texts.
    text(m->Maxf, "123");
    freq_decades = 0;
    m->ApplyAutoGraphLimits(m);
    EXPECT_EQ(m->Maxf->Text(), "123");
    EXPECT_FALSE(m->Maxf->Enabled());
    // Beyond 300: the notice, then the limits for 300 decades.
    RecordingNoticeSink sink;
    freq_decades = 301;
    m->ApplyAutoGraphLimits(m);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error");
    EXPECT_EQ(sink.notices[0].line1, "Decades Range");
    EXPECT_EQ(sink.notices[0].line2, "Must be 0 to 300");
    EXPECT_EQ(freq_decades, 300);
    EXPECT_TRUE(near_rel(maxf, 100 * 1e150, 1e-12));
    // Off: the edits are editable again.
    auto_freq_scale = 0;
    m->ApplyAutoGraphLimits(m);
    EXPECT_TRUE(m->Minf->Enabled());
    EXPECT_TRUE(m->Maxt->Enabled());
}

}  // namespace

// The graph-range checks and the fills' range tests.

#include <gtest/gtest.h>

#include "graph/range_checks.h"
#include "graph_test_support.h"

namespace {

using namespace graph_test;

struct frequency_case {
    double minf, maxf;
    bool log;
    const char* line1;  // nullptr: accepted
    const char* line2;
};

TEST(FrequencyRange, EachFailingTestShowsItsNotice)
{
    const frequency_case cases[] = {
        {-1, 10, true, "Initial Frequency Is Less Than 0.", "Initial Frequency Must be >0 for Log Plots."},
        {0, 10, true, "Initial Frequency Is 0.", "Initial Frequency Must be >0 for Log Plots."},
        {0, 10, false, nullptr, nullptr},
        {10, 1, false, "Initial Frequency Is Greater Than Final Frequency", ""},
        {10, 10, true, "Initial Frequency Is The Same As Final Frequency", ""},
        {0.1, 10, true, nullptr, nullptr},
    };
    for (const frequency_case& c : cases) {
        graph_guard guard;
        minf = c.minf;
        maxf = c.maxf;
        logdef = c.log;
        EXPECT_EQ(check_frequency_range(), c.line1 != nullptr) << c.minf;
        if (c.line1 == nullptr) {
            EXPECT_TRUE(guard.notices.notices.empty());
            continue;
        }
        ASSERT_EQ(guard.notices.notices.size(), 1u);
        EXPECT_EQ(guard.notices.notices[0].title, "ERROR!");
        EXPECT_EQ(guard.notices.notices[0].line1, c.line1);
        EXPECT_EQ(guard.notices.notices[0].line2, c.line2);
    }
}

TEST(FrequencyRange, LoadingRejectsSilentlyAndAMomentaryRealTimePauseAccepts)
{
    graph_guard guard;
    minf = 10;
    maxf = 1;  // a transient order while the automatic limits write Minf before Maxf
    layout_updating = 1;
    EXPECT_TRUE(check_frequency_range());
    layout_updating = 0;
    real_time_updates = 1;
    auto_update = 0;
    EXPECT_FALSE(check_frequency_range());
    auto_update = 1;
    EXPECT_TRUE(check_frequency_range());
    ASSERT_EQ(guard.notices.notices.size(), 1u);
    auto r = fresh_record();
    r->val = 1;
    EXPECT_TRUE(check_frequency_response_range(*r));
    EXPECT_FALSE(r->val);
}

TEST(TimeRange, NoticesAndTheFillsCheckThatSkipsWhileLoading)
{
    graph_guard guard;
    mint = -1;
    maxt = 10;
    EXPECT_TRUE(check_time_range());
    mint = 10;
    EXPECT_TRUE(check_time_range());
    mint = 11;
    EXPECT_TRUE(check_time_range());
    mint = 0;
    EXPECT_FALSE(check_time_range());
    ASSERT_EQ(guard.notices.notices.size(), 3u);
    EXPECT_EQ(guard.notices.notices[0].line1, "Initial Time Is Less Than 0.");
    EXPECT_EQ(guard.notices.notices[1].line1, "Initial Time Is The Same As Final Time");
    EXPECT_EQ(guard.notices.notices[2].line1, "Initial Time Is Greater Than Final Time");

    auto r = fresh_record();
    r->val = 1;
    mint = -1;
    layout_updating = 1;
    EXPECT_TRUE(check_time_range());
    EXPECT_FALSE(check_time_response_range(*r));
    EXPECT_TRUE(r->val);
    layout_updating = 0;
    EXPECT_TRUE(check_time_response_range(*r));
    EXPECT_FALSE(r->val);
}

}  // namespace

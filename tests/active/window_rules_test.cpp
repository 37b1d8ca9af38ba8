// The active window's rules: change marks, the transfer-function button, the Export list and
// the captions of the topology windows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "active/window_rules.h"

namespace {

namespace rules = active_window_rules;

TEST(ActiveWindowRules, ValueChangedThresholdAndSign)
{
    struct change_case {
        long double current, original;
        bool marked;
    };
    const change_case cases[] = {
        {1000.0L, 1000.0L, false},
        {-1000.0L, 1000.0L, false},      // a sign flip alone is not a change
        {1.0000001L, 1.0L, false},       // within 1e-6
        {1.00001L, 1.0L, true},
        {0.99999L, 1.0L, true},
        {5.0L, 0.0L, false},             // an original of 0 is never compared
        {0.0L, 0.0L, false},
        {0.0L, 2.0L, true},
    };
    for (const change_case& c : cases)
        EXPECT_EQ(rules::value_changed(c.current, c.original), c.marked) << static_cast<double>(c.current) << " / "
                                                                        << static_cast<double>(c.original);
}

TEST(ActiveWindowRules, MarksCoverSectionsAndTheDrawnGainStage)
{
    auto cur = std::make_unique<Actcir>();
    auto org = std::make_unique<Actcir>();
    cur->nbiq = org->nbiq = 2;
    cur->addsum = org->addsum = 1;
    cur->casc = org->casc = 0;
    for (int i = 0; i <= 4; ++i) {
        cur->stages[i].Wo = org->stages[i].Wo = 100.0L;
        cur->stages[i].Q = org->stages[i].Q = 0.7L;
    }
    cur->stages[0].Wo = 200.0L;  // stage 0 is not compared
    cur->stages[1].Q = 0.8L;
    cur->stages[3].Wo = 150.0L;  // the final gain stage, drawn since addsum and not casc
    cur->stages[4].Wo = 150.0L;  // beyond the drawn stages
    cur->stages[4].changed[astage::changed_Wo] = 7;
    rules::mark_changes(*cur, *org);
    EXPECT_EQ(cur->stages[0].changed[astage::changed_Wo], 0);
    EXPECT_EQ(cur->stages[1].changed[astage::changed_Q], 1);
    EXPECT_EQ(cur->stages[1].changed[astage::changed_Wo], 0);
    EXPECT_EQ(cur->stages[3].changed[astage::changed_Wo], 1);
    EXPECT_EQ(cur->stages[4].changed[astage::changed_Wo], 7);

    // A stage count from a file beyond the table is clipped, never read past the end.
    cur->nbiq = 100000;
    rules::mark_changes(*cur, *org);
    cur->nbiq = -5;
    rules::mark_changes(*cur, *org);
}

TEST(ActiveWindowRules, TransferButtonRule)
{
    auto a = std::make_unique<Actcir>();
    a->nbiq = 4;
    a->nall = 0;
    a->param.bpass = 1;
    a->param.cutfr = 1000.0;
    struct fs_case {
        int window;
        double bw;
        int nbiq;
        bool shown;
    };
    const fs_case cases[] = {
        {7, 200.0, 4, false},  // leap frog: never
        {0, 50.0, 4, true},    // other windows: always
        {8, 50.0, 4, false},   // GIC ladder, bw / cutfr 0.05
        {8, 200.0, 4, true},   // 0.2
        {8, 200.0, 6, false},  // more than five stages before the output chain
        {8, 200.0, 5, true},
    };
    for (const fs_case& c : cases) {
        a->param.bw = c.bw;
        a->nbiq = c.nbiq;
        EXPECT_EQ(rules::transfer_button_shown(c.window, *a), c.shown) << c.window << " " << c.bw << " " << c.nbiq;
    }
    a->param.bpass = 0;
    a->param.bw = 1.0;
    a->nbiq = 3;
    EXPECT_TRUE(rules::transfer_button_shown(8, *a));
}

TEST(ActiveWindowRules, ExportItems)
{
    const std::vector<std::string> op_amp{"Export",      "----------", "Tavik Setup", "Tavik Direct",
                                          "----------",  "Touchstone Z", "Touchstone Y"};
    const std::vector<std::string> switched{"Export", "----------", "Touchstone Z", "Touchstone Y"};
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(rules::export_items(n), op_amp) << n;
    for (int n = 10; n <= 12; ++n) EXPECT_EQ(rules::export_items(n), switched) << n;
}

TEST(ActiveWindowRules, CaptionsOfTheTopologyWindows)
{
    EXPECT_STREQ(rules::window_caption(0), "Thomas 1 Active Filter");
    EXPECT_STREQ(rules::window_caption(2), "Sallen & Key Active Filter");
    EXPECT_STREQ(rules::window_caption(7), "Leap Frog Active Filter");
    EXPECT_STREQ(rules::window_caption(12), "Ladder Switched Capacitor Filter");
    for (int code : {-1, 9, 13, 14, 1000}) EXPECT_EQ(rules::window_caption(code), nullptr) << code;
}

}  // namespace

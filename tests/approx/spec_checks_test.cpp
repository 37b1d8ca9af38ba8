// The once-per-pass protocol of the specification checks: the first call of a computation pass
// tests the rules, every later call answers from the notice flag; a busy design tests nothing;
// an informing notice stops nothing; the first failing rule alone is shown.
#include <gtest/gtest.h>

#include "approx/spec_checks_test_support.h"

namespace {

using namespace spec_test;

class CheckOnce : public spec_fixture {
protected:
    // A specification that fails the minimum-order rule.
    static void break_design() { norder = 0; }

    // An order-1 elliptic design with its stop band in dB: the informing notice is shown.
    static void first_order_elliptic_in_db()
    {
        itype = itypes = 6;
        norder = 1;
        ldb = 1;
    }
};

TEST_F(CheckOnce, PassingDesignAnswersFalseAndLaterCallsDoNotTestAgain)
{
    EXPECT_FALSE(check_specification());
    EXPECT_TRUE(spec_checked);
    break_design();
    EXPECT_FALSE(check_specification());
    EXPECT_FALSE(check_specification());
    EXPECT_TRUE(sink.notices.empty());
}

TEST_F(CheckOnce, FailedRuleShowsOneNoticeForTheWholePass)
{
    break_design();
    EXPECT_TRUE(check_specification());
    EXPECT_TRUE(check_specification());
    EXPECT_TRUE(check_specification());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Minimum Order is 1");
}

TEST_F(CheckOnce, NewPassTestsAgain)
{
    break_design();
    EXPECT_TRUE(check_specification());
    new_pass();
    EXPECT_TRUE(check_specification());
    EXPECT_EQ(sink.notices.size(), 2u);

    // The user corrects the order: the next pass passes.
    norder = 3;
    new_pass();
    EXPECT_FALSE(check_specification());
    EXPECT_EQ(sink.notices.size(), 2u);
}

TEST_F(CheckOnce, BusyDesignTestsNothingAndKeepsThePassOpen)
{
    break_design();
    design_busy = 1;
    EXPECT_FALSE(check_specification());
    EXPECT_FALSE(spec_checked);
    EXPECT_TRUE(sink.notices.empty());

    // A notice shown earlier in the pass is the answer while busy.
    notice_shown = 1;
    EXPECT_TRUE(check_specification());
    notice_shown = 0;

    design_busy = 0;
    EXPECT_TRUE(check_specification());
    EXPECT_TRUE(spec_checked);
    EXPECT_EQ(sink.notices.size(), 1u);
}

TEST_F(CheckOnce, NoticeFromElsewhereStopsTheLaterCallsOfThePass)
{
    EXPECT_FALSE(check_specification());
    show_notice("ERROR!", "Some later computation failed");
    EXPECT_TRUE(check_specification());
}

// An order-1 elliptic design with its stop band in dB: the informing notice is shown once and
// every call of the pass lets the design go on.
TEST_F(CheckOnce, InformingNoticeDoesNotStopThePass)
{
    first_order_elliptic_in_db();
    EXPECT_FALSE(check_specification());
    EXPECT_FALSE(check_specification());
    EXPECT_FALSE(check_specification());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "NOTICE!");
    EXPECT_EQ(notice_shown, 0);

    // A real failure later in the same pass still stops what follows.
    show_notice("ERROR!", "Some later computation failed");
    EXPECT_TRUE(check_specification());
}

TEST_F(CheckOnce, InformingNoticeKeepsAnEarlierNoticeOfThePass)
{
    first_order_elliptic_in_db();
    notice_shown = 1;  // a notice shown before the first check of the pass
    EXPECT_FALSE(check_specification());
    EXPECT_EQ(notice_shown, 1);
    EXPECT_TRUE(check_specification());
}

TEST_F(CheckOnce, InformingNoticeThenFailingRule)
{
    itype = itypes = 4;
    norder = 2;
    ldb = 1;
    evenor = 1;
    stopdb = 600;
    EXPECT_TRUE(check_specification());
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[0].title, "NOTICE!");
    EXPECT_EQ(sink.notices[1], (notice{"ERROR!", "Stop Band Attenuation Cannot be < -500 dB", "", false}));
    EXPECT_TRUE(check_specification());
}

// The first failing rule alone is shown, however many fail.
TEST_F(CheckOnce, OnlyTheFirstFailingRuleIsShown)
{
    norder = 0;                                      // group 8
    main_controls.Ripple->SetVisible(true);
    dbrip = 200;                                     // group 12
    rlvalue = -1;                                    // group 21
    stcut = 0;
    dbcut = 0;                                       // group 28
    EXPECT_TRUE(check_specification());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Minimum Order is 1");
}

TEST_F(CheckOnce, PlaceholderClassDecidesAlone)
{
    TRadioGroup* classes = main_controls.HiLoPass;
    classes->Items()->SetStrings(2, "----------------");
    classes->SetItemIndex(2);
    lopas = 0;
    bpassN = 1;  // with no band defined
    EXPECT_TRUE(check_specification());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Select a Valid Filter Class");
}

// The rules read; they write no design value and no control.
TEST_F(CheckOnce, RulesChangeNothing)
{
    norder = 0;
    const std::string order_hi = main_controls.OrderHi->Text();
    const double cut = cutfr;
    EXPECT_TRUE(check_specification());
    EXPECT_EQ(norder, 0);
    EXPECT_EQ(cutfr, cut);
    EXPECT_EQ(main_controls.OrderHi->Text(), order_hi);
}

// Without a main window every control reads as a hidden, empty one: an active design passes,
// while the empty termination edits of a lumped design read as two zero resistances.
TEST_F(CheckOnce, MissingControlsReadAsHiddenAndEmpty)
{
    main_controls = main_window_controls{};
    implementation = implementation_flags{};
    implementation.active = 1;
    EXPECT_FALSE(check_specification());

    implementation = implementation_flags{};
    implementation.passive = 1;
    new_pass();
    EXPECT_TRUE(check_specification());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Load and Source Resistance Cannot Both be 0 or Infinite");
}

// A band count larger than the multi-band table is read only as far as the table goes.
TEST_F(CheckOnce, OversizedBandCountStaysInsideTheTable)
{
    lopas = 0;
    bpassN = 1;
    ntpass = 1000;
    for (int i = 1; i < 16; ++i) ntcpassN[i] = 0.1L * i;
    implementation = implementation_flags{};
    implementation.digital = 1;
    prewarp = 1;
    sample_interval = 1.0 / 1e6;  // 1.5 F is the top band read: 3 kHz is below half the rate
    EXPECT_FALSE(check_specification());
}

}  // namespace

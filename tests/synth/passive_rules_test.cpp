// The rule stage of "Synthesize Filter": the rule table on the pure rules and on the stage as the
// command runs it (snapshot read from the design state and the boxes), the preparation of the
// synthesis (saved real-time marks, cleared marks, ordered band edges) and the stage's own steps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "synth/passive_rule_cases.h"
#include "synth/passive_rules.h"
#include "synth/passive_run.h"

namespace {

using passive_rule_cases::rule_case;

void expect_notice(const rule_case& c, const notice& got)
{
    EXPECT_EQ(got.title, c.title);
    EXPECT_EQ(got.line1, c.line1);
    EXPECT_EQ(got.has_line2, c.line2 != nullptr);
    EXPECT_EQ(got.line2, c.line2 != nullptr ? c.line2 : "");
}

void clear_design()
{
    itype = norder = norderhi = 0;
    lopas = hipas = bpass = bstop = diplex = diplex2 = 0;
    implementation = implementation_flags{};
    dist_terminations = vanter_mode = lgsplaneup = 0;
    rgvalue = rlvalue = 0;
    bw = cutfr = bw1 = bw2 = 0;
    entered_centre = 0;
    prototype_failed = 0;
    spec_checked = false;
    notice_shown = 0;
    zeros = polyl();
    for (int& p : iseq) p = 0;
    for (circuit_table* t : {&cir, &cir_def, &cir_bas})
        for (circuit& c : *t) c.clear();
}

class PassiveRuleTable : public ::testing::TestWithParam<rule_case> {
protected:
    void TearDown() override { clear_design(); }
};

TEST_P(PassiveRuleTable, PureRulesGiveTheRowsNotice)
{
    const rule_case& c = GetParam();
    notice got;
    const bool refused = passive_rules_refused(passive_rule_cases::input_of(c), got);
    ASSERT_EQ(refused, c.title != nullptr);
    if (refused) expect_notice(c, got);
}

// The same design written into the design state and the boxes: the stage reads it back, shows
// the row's notice once (or none) and stops (or goes on).
TEST_P(PassiveRuleTable, StageShowsTheRowsNotice)
{
    const rule_case& c = GetParam();
    passive_rule_cases::rule_controls controls;
    controls.load(passive_rule_cases::input_of(c));
    // The specification check of diplexers has run in this pass without a notice.
    spec_checked = true;
    notice_shown = 0;
    const std::optional<notice> shown = passive_rule_cases::stage_notice(passive_rule_stage);
    ASSERT_EQ(shown.has_value(), c.title != nullptr);
    if (shown) expect_notice(c, *shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, PassiveRuleTable, ::testing::ValuesIn(passive_rule_cases::cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the classification ---------------------------------------------------------------------------

TEST(PassiveRuleTally, CountsKindsAndPlacedComplexPositions)
{
    passive_rule_input in = passive_rule_cases::base();
    passive_rule_cases::add(in, 0.3L, 0, 4);      // imaginary axis
    passive_rule_cases::add(in, -0.3L, 0.2L, 7);  // complex, whatever the signs
    passive_rule_cases::add(in, -0.3L, 0, 2);     // real pair
    passive_rule_cases::add(in, 0, 0.5L, 9);      // imaginary in the tally
    passive_rule_cases::add(in, 1, 1, 0);         // complex, not placed
    passive_rule_cases::add(in, 2, -1, 5);        // complex
    const zero_tally t = classify_zeros(in);
    EXPECT_EQ(t.ncomplex, 3);
    EXPECT_EQ(t.nreal, 1);
    EXPECT_EQ(t.nimag, 2);
    EXPECT_EQ(t.iseqmin, 5);
    EXPECT_EQ(t.iseqmax, 7);
    const zero_tally none = classify_zeros(passive_rule_cases::base());
    EXPECT_EQ(none.iseqmin, 1000000);
    EXPECT_EQ(none.iseqmax, 0);
}

// ---- the preparation and the stage's own steps -------------------------------------------------------

class PassiveRuleStage : public ::testing::Test {
protected:
    void SetUp() override { controls_.load(passive_rule_cases::base()); }
    void TearDown() override { clear_design(); }
    passive_rule_cases::rule_controls controls_;
    RecordingNoticeSink sink_;
};

TEST_F(PassiveRuleStage, SavesRealTimeMarksOfSlotsOneToEightAndClearsTheMarks)
{
    cir[0].rtu = 1;
    cir[3].rtu = 1;
    cir[8].rtu = 1;
    for (int s = 0; s < passive_slots; ++s) {
        cir[s].altcir = cir_def[s].altcir = cir_bas[s].altcir = 1;
        cir[s].mod = 1;
        cirb[s].altcir = 1;
    }
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::go_on);
    for (int s = 0; s < passive_slots; ++s) {
        // Slot 0 is not saved: the run record's zero stays.
        EXPECT_EQ(run.rtusav[s], s == 3 || s == 8 ? 1 : 0) << s;
        EXPECT_EQ(cir[s].altcir, 0);
        EXPECT_EQ(cir_def[s].altcir, 0);
        EXPECT_EQ(cir_bas[s].altcir, 0);
        EXPECT_EQ(cir[s].mod, 0);
        EXPECT_EQ(cirb[s].altcir, 1);  // other tables are not touched
        cirb[s].altcir = 0;
    }
    EXPECT_TRUE(run.anyrtu);
}

TEST_F(PassiveRuleStage, NoMarkSetLeavesAnyRtuClear)
{
    cir[0].rtu = 1;  // slot 0 is not looked at
    passive_run run;
    run.anyrtu = true;  // a stale value of an earlier stage is cleared at the start
    EXPECT_EQ(passive_rule_stage(run), stage_answer::go_on);
    EXPECT_FALSE(run.anyrtu);
}

TEST_F(PassiveRuleStage, BandEdgesAreOrderedAlsoWhenTheFirstElementRuleRefuses)
{
    passive_rule_input in = passive_rule_cases::base();
    in.first_shunt = {};
    in.first_series = {};
    controls_.load(in);
    bw1 = 2e9;
    bw2 = 1e9;
    cir[2].altcir = 1;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::stop);
    EXPECT_EQ(bw1, 1e9);
    EXPECT_EQ(bw2, 2e9);
    EXPECT_EQ(cir[2].altcir, 0);
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "You Must Select a Shunt or Series First Element");
}

TEST_F(PassiveRuleStage, AZeroRuleRefusalComesBeforeThePreparation)
{
    passive_rule_input in = passive_rule_cases::base();
    passive_rule_cases::add(in, 2, 0, 1);
    controls_.load(in);
    bw1 = 2;
    bw2 = 1;
    cir[2].altcir = 1;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::stop);
    EXPECT_EQ(bw1, 2);
    EXPECT_EQ(cir[2].altcir, 1);
}

TEST_F(PassiveRuleStage, ADiplexerWhoseSpecificationCheckFailedStopsWithoutANoticeOfItsOwn)
{
    passive_rule_input in = passive_rule_cases::base();
    in.lopas = false;
    in.diplex2 = true;
    passive_rule_cases::add(in, 1, 1, 1);  // would be refused by the position rules
    controls_.load(in);
    spec_checked = true;
    notice_shown = 1;  // the check showed its notice earlier in this pass
    prototype_failed = 1;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::stop);
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_EQ(prototype_failed, 1);
    // Other classes never ask the check here.
    diplex2 = 0;
    lopas = 1;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::stop);
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "One or more of your zeros is sequenced too low");
}

TEST_F(PassiveRuleStage, EqualEdgesStay)
{
    bw1 = bw2 = 3;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::go_on);
    EXPECT_EQ(bw1, 3);
    EXPECT_EQ(bw2, 3);
}

TEST_F(PassiveRuleStage, TakesTheWorkingBandCopiesAndClearsThePrototypeFailure)
{
    bw = 0.125;
    cutfr = 1234.5;
    prototype_failed = 1;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::go_on);
    EXPECT_EQ(run.band_width_work, 0.125L);
    EXPECT_EQ(run.centre_work, 1234.5L);
    EXPECT_EQ(entered_centre, 1234.5L);
    EXPECT_EQ(prototype_failed, 0);
}

// A list longer than the positions is refused before any rule reads an entry; the snapshot
// reads no entry beyond the twentieth.
TEST_F(PassiveRuleStage, ALongZeroListIsNotReadPastItsPositions)
{
    zeros.or = 200;
    for (int i = 1; i <= 150; ++i) zeros.co[i] = -1;
    const passive_rule_input in = read_passive_rule_input();
    EXPECT_EQ(in.zero_count, 200);
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::stop);
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Too Many Transmission Zeros");
    EXPECT_EQ(sink_.notices[0].line2, "At Most 20 Can be Synthesized");
}

TEST_F(PassiveRuleStage, ANegativeCountIsNoZero)
{
    zeros.or = -5;
    iseq[1] = -100;
    passive_run run;
    EXPECT_EQ(passive_rule_stage(run), stage_answer::go_on);
    EXPECT_TRUE(sink_.notices.empty());
}

}  // namespace

// The rule stages of "Synthesize Filter" through the real button:
// the first-element refusal on the main window's own boxes, and every refusing row of the rule
// table ending the command at the rule exit without a synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "../spec_edits_support.h"
#include "synth/passive_rule_cases.h"
#include "synth/passive_rules.h"
#include "synth/passive_run.h"
#include "ui/main_window/main_window.h"

namespace {

class PassiveRulesCommandTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        zeros = polyl();
        for (int& p : iseq) p = 0;
        lhavecir = 0;
        services_.system.cursor_changes.clear();
    }
    void TearDown() override {
        zeros = polyl();
        for (int& p : iseq) p = 0;
        dist_terminations = vanter_mode = lgsplaneup = 0;
        evenor = 0;
        Tnull = 0;
        TRg = TRl = 0;
        spec_checked = false;
        gs.val = 0;
        SpecEditTest::TearDown();
    }
    // The synthesis runs of the rows that pass: each puts up its hourglass.
    int synthesis_runs() const {
        const auto& c = services_.system.cursor_changes;
        return static_cast<int>(std::count(c.begin(), c.end(), calvera::platform::RecordingSystemActions::cursor::busy));
    }
    // Whether a notice with this first line was shown.
    bool refused_by(const std::string& line1) const {
        return std::any_of(sink_.notices.begin(), sink_.notices.end(),
                           [&line1](const notice& n) { return n.line1 == line1; });
    }
    RecordingNoticeSink sink_;
};

// The even-order termination rule on the main window's own boxes: a 4th-order Chebyshev I low
// pass between 50 and 50 ohms needs "Comp Source" or "Even Order Mod".
TEST_F(PassiveRulesCommandTest, AnEvenOrderChebyshevILowPassNeedsItsEvenOrderOption) {
    select(m->HiLoPass, "Low Pass");
    click(m->FilType, "Chebyshev I");
    type_text(m->Order, "4");
    type_text(m->GenResistor, "50");
    type_text(m->LoadResistor, "50");
    m->SourceCmp->SetChecked(false);
    m->EvenOrder->SetChecked(false);
    m->RefreshControls();
    ASSERT_EQ(norder, 4);
    ASSERT_EQ(itype, 3);
    ASSERT_EQ(evenor, 0);
    m->DrawCircuit->Click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "ERROR!");
    EXPECT_EQ(sink_.notices[0].line1,
              "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits");
    EXPECT_EQ(sink_.notices[0].line2,
              "for passive filters with equal or nearly equal load and source resistances or for matched impedances");
    EXPECT_EQ(synthesis_runs(), 0);
    EXPECT_EQ(dist_terminations, 0);

    // "Comp Source" ticked: the synthesis runs.
    sink_.notices.clear();
    ASSERT_TRUE(m->SourceCmp->Visible());
    m->SourceCmp->SetChecked(true);
    m->DrawCircuit->Click();
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_EQ(synthesis_runs(), 1);
}

// A distributed run whose quarter-length frequency lies at the pass band frequency: the side
// rules refuse it and the command leaves the distributed byte cleared.
TEST_F(PassiveRulesCommandTest, ADistributedRunBelowTheQuarterLengthEndsAtTheRuleExit) {
    passive_rule_cases::rule_controls controls;
    passive_rule_input in = passive_rule_cases::base();
    in.line_synthesis = true;
    in.stub_shunt = {true, true};
    in.line_rg = in.line_rl = 50;
    in.centre = 1000;
    in.line_frequency_shown = true;
    in.line_frequency = 1000;
    controls.load(in);
    gs.val = 1;
    real_time_updates = 1;
    m->DrawCircuit->Click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "1/4 Length Frequency Must Be Greater Than");
    EXPECT_EQ(sink_.notices[0].line2, "The Pass Band Frequency of 1 KR/S");
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(synthesis_runs(), 0);

    // Just above it the rules pass and the synthesis runs (on the rule table's values, which
    // need not make a prototype).
    sink_.notices.clear();
    dist_terminations = 1;
    Tnull = std::nextafter(1000.0L, 2000.0L);
    m->DrawCircuit->Click();
    EXPECT_FALSE(refused_by("1/4 Length Frequency Must Be Greater Than"));
    EXPECT_EQ(synthesis_runs(), 1);
}

TEST_F(PassiveRulesCommandTest, UntickingBothFirstElementBoxesRefusesTheSynthesis) {
    select(m->HiLoPass, "Low Pass");
    // The page keeps one of them checked; a design read from a file may still have neither.
    m->Fshunt->OnClick = nullptr;
    m->Fseries->OnClick = nullptr;
    m->Fshunt->SetChecked(false);
    m->Fseries->SetChecked(false);
    m->DrawCircuit->Click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "Error");
    EXPECT_EQ(sink_.notices[0].line1, "You Must Select a Shunt or Series First Element");
    EXPECT_FALSE(sink_.notices[0].has_line2);
    EXPECT_EQ(synthesis_runs(), 0);
    EXPECT_EQ(lhavecir, 0);

    // One box is a choice: the rules pass and the synthesis runs.
    sink_.notices.clear();
    m->Fseries->SetChecked(true);
    m->DrawCircuit->Click();
    EXPECT_FALSE(refused_by("You Must Select a Shunt or Series First Element"));
    EXPECT_EQ(synthesis_runs(), 1);
}

// Every refusing row of the rule table: its notice, the distributed byte cleared, no synthesis.
TEST_F(PassiveRulesCommandTest, EveryRefusingRowEndsAtTheRuleExit) {
    int refusing = 0;
    for (const passive_rule_cases::rule_case& c : passive_rule_cases::cases) {
        if (c.title == nullptr) continue;
        SCOPED_TRACE(c.name);
        ++refusing;
        passive_rule_cases::rule_controls controls;
        controls.load(passive_rule_cases::input_of(c));
        // The stored terminations are the row's (the edits are read only while G(s) is stale),
        // and the diplexer rows have passed the specification check of this pass: the command
        // runs inside it, as an automatic run does (a click on the button would begin a pass of
        // its own and check the specification first).
        gs.val = 1;
        real_time_updates = 1;
        spec_checked = true;
        notice_shown = 0;
        sink_.notices.clear();
        m->DrawCircuitClick(m);
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].line1, c.line1);
        EXPECT_EQ(sink_.notices[0].has_line2, c.line2 != nullptr);
        EXPECT_EQ(dist_terminations, 0);
        EXPECT_EQ(synthesis_runs(), 0);
    }
    EXPECT_GT(refusing, 60);
}

}  // namespace

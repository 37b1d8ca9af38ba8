// The "Synthesize Filter" command of the lumped page: its guards, the refresh of the open lumped
// windows, the message strip, the branch, the multi-band size rule, the terminations, the exits
// of the synthesis stage, the retry without "Set Src Res", the closing steps and the catch-all
// with what every way out puts back. The later stages and the result windows are doubles that
// record what the frame hands them.
#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "../spec_edits_support.h"
#include "synth/passive_run.h"
#include "ui/dialogs/error_box.h"
#include "ui/commands/passive_command.h"
#include "ui/dialogs/zeros_dialog.h"

namespace {

// What the frame hands the result windows.
struct window_record {
    std::set<int> visible;           // lumped windows on screen
    std::vector<int> refresh_asked;  // slots the frame asked to refresh
    int shows = 0;
    std::vector<int> found;  // the found list of the last show, entries 1..n
    bool distributed = false;
    std::array<std::uint8_t, passive_slots> no_repaint{};
    std::function<void()> on_show;
};
window_record windows;

struct stage_record {
    int matching = 0, rules = 0, side_rules = 0, runs = 0, completions = 0, screens = 0, finishes = 0, notices = 0;
    std::vector<std::uint8_t> lhavecir_at_rules;
    std::vector<bool> source_box_at_runs;  // "Set Src Res" checked when the synthesis ran
    std::function<void(passive_run&)> at_runs;
};
stage_record stages;

void install_doubles() {
    windows = window_record{};
    stages = stage_record{};
    passive_windows = passive_window_links{};
    passive_windows.refresh_lumped_window = [](int slot) {
        windows.refresh_asked.push_back(slot);
        return windows.visible.count(slot) > 0;
    };
    passive_windows.show_results = [](const passive_run& run) {
        ++windows.shows;
        windows.found.assign(run.found_variants.begin() + 1, run.found_variants.begin() + 1 + run.found_count());
        windows.distributed = run.distributed;
        windows.no_repaint = run.lumped_slot_valid;
        if (windows.on_show) windows.on_show();
    };
    passive_stages = passive_stage_links{};
    passive_stages.matching_branch = [](passive_run&) { ++stages.matching; };
    passive_stages.rules = [](passive_run&) {
        ++stages.rules;
        stages.lhavecir_at_rules.push_back(lhavecir);
        return stage_answer::go_on;
    };
    passive_stages.synthesis_runs = [](passive_run& run) {
        ++stages.runs;
        stages.source_box_at_runs.push_back(Main->SetSource->Checked());
        if (stages.at_runs) stages.at_runs(run);
        return stage_answer::go_on;
    };
}

class PassiveCommandTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        install_doubles();
        reset_command_state();
    }
    void TearDown() override {
        passive_stages = passive_stage_links{};
        passive_windows = passive_window_links{};
        windows = window_record{};
        stages = stage_record{};
        reset_command_state();
        SpecEditTest::TearDown();
    }
    static void reset_command_state() {
        ifailpont = 0;
        dist_terminations = 0;
        synthesis_ok = 1;
        prototype_failed = 0;
        gprzero.or = 0;
        painting_suspended = creating_result_window = 0;
        filling_result_windows = false;
        startup_pending = 0;
        for (circuit_table* t : {&cir, &cirb, &cir2b})
            for (circuit& c : *t) c.clear();
        for (int k = 0; k < iseq_count; ++k) iseq[k] = 0;
    }
    // A result in slots 2, 4 and 7, as a synthesis leaves it.
    static void slots_with_circuits() {
        for (int s : {2, 4, 7}) {
            cir[s].nele = 5;
            cir[s].val = 1;
        }
    }
    void click() { m->DrawCircuit->Click(); }
    RecordingNoticeSink sink;
};

// ---- guards ---------------------------------------------------------------------------------------

TEST_F(PassiveCommandTest, GuardBytesStopTheCommandBeforeAnything) {
    // Without the guards the multi-band rule would refuse with a notice.
    ntpass = 2;
    norder = 13;
    for (std::uint8_t* guard : {&layout_updating, &controls_updating, &startup_pending}) {
        for (const std::uint8_t have : {0, 1}) {
            lhavecir = have;
            windows.visible = {1};
            *guard = 1;
            click();
            *guard = 0;
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_TRUE(windows.refresh_asked.empty());
            EXPECT_EQ(windows.shows, 0);
            EXPECT_EQ(stages.rules + stages.runs + stages.matching, 0);
            EXPECT_EQ(lhavecir, have);
        }
    }
}

// ---- refresh of the open lumped windows ------------------------------------------------------------

TEST_F(PassiveCommandTest, AVisibleWindowOfSlotTwoIsRefreshedInsteadOfASynthesis) {
    lhavecir = 1;
    windows.visible = {2};
    click();
    EXPECT_EQ(windows.refresh_asked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(stages.rules + stages.runs, 0);
    EXPECT_EQ(windows.shows, 0);
    EXPECT_EQ(lhavecir, 1);
}

TEST_F(PassiveCommandTest, OnlyWindowsOneToFourCount) {
    lhavecir = 1;
    windows.visible = {5, 8};
    click();
    EXPECT_EQ(windows.refresh_asked, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(stages.lhavecir_at_rules.size(), 1u);
    EXPECT_EQ(stages.lhavecir_at_rules[0], 0);  // cleared before the run went on
    EXPECT_EQ(stages.runs, 1);
    EXPECT_EQ(lhavecir, 1);  // set again by the normal end
}

TEST_F(PassiveCommandTest, ADistributedRunNeverRefreshes) {
    lhavecir = 1;
    windows.visible = {1};
    dist_terminations = 1;
    click();
    EXPECT_TRUE(windows.refresh_asked.empty());
    EXPECT_EQ(stages.runs, 1);
    EXPECT_EQ(lhavecir, 1);  // a distributed run leaves it as it was
}

// ---- message strip and branch ----------------------------------------------------------------------

TEST_F(PassiveCommandTest, TheStripGoesOnlyWithRealTimeUpdatesOff) {
    for (const std::uint8_t real_time : {0, 1}) {
        m->ShowErrorStrip(true);
        ASSERT_TRUE(m->ErrorMemo->Visible());
        real_time_updates = real_time;
        auto_update = real_time;
        click();
        EXPECT_EQ(m->ErrorMemo->Visible(), real_time == 1);
        if (real_time == 0 && m->WindowState() == wsNormal && !embedded_windows)
            EXPECT_EQ(m->ClientHeight(), m->design_client_height);
        lhavecir = 0;
    }
    m->ShowErrorStrip(false);
}

// A run outside real-time updates, or one the user starts from the button, begins a new check
// pass; an automatic run with real-time updates on (no button as the sender) keeps the pass of
// the change that started it.
TEST_F(PassiveCommandTest, RealTimeUpdatesOffStartANewCheckPass) {
    for (const std::uint8_t real_time : {0, 1})
        for (const bool from_button : {true, false}) {
            SCOPED_TRACE(std::to_string(real_time) + (from_button ? " button" : " automatic"));
            real_time_updates = real_time;
            spec_checked = true;
            notice_shown = 1;
            passive_stages.rules = [](passive_run&) {
                stages.lhavecir_at_rules.push_back(static_cast<std::uint8_t>(spec_checked) + 2 * notice_shown);
                return stage_answer::stop;
            };
            stages.lhavecir_at_rules.clear();
            if (from_button) {
                click();
            } else {
                m->DrawCircuitClick(m);
            }
            ASSERT_EQ(stages.lhavecir_at_rules.size(), 1u);
            EXPECT_EQ(stages.lhavecir_at_rules[0], real_time && !from_button ? 3 : 0);
        }
    spec_checked = false;
}

TEST_F(PassiveCommandTest, MatchingModeTakesTheBranchUnlessTheRunIsDistributed) {
    Zmode = 1;
    click();
    EXPECT_EQ(stages.matching, 1);
    EXPECT_EQ(stages.rules + stages.runs, 0);
    dist_terminations = 1;
    click();
    EXPECT_EQ(stages.matching, 1);
    EXPECT_EQ(stages.rules, 1);
    EXPECT_EQ(stages.runs, 1);
    Zmode = 0;
}

// ---- the multi-band size rule and the rule exit ------------------------------------------------------

TEST_F(PassiveCommandTest, AMultiBandDesignTooLargeEndsWithItsNotice) {
    struct row {
        std::int32_t bands, order;
        bool low_band, refused;
    };
    for (const row r :
         {row{2, 13, false, true}, row{2, 12, false, false}, row{2, 10, true, true}, row{1, 2147483647, false, true}}) {
        SCOPED_TRACE(r.order);
        sink.notices.clear();
        stages = stage_record{};
        ntpass = r.bands;
        norder = r.order;
        lopasN = r.low_band;
        dist_terminations = 1;
        lhavecir = 0;
        click();
        if (r.refused) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, "Multi Band Filter Exceeds Lumped Filter Size Limits");
            EXPECT_EQ(stages.rules + stages.runs, 0);
            EXPECT_EQ(dist_terminations, 0);
        } else {
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_EQ(stages.runs, 1);
        }
    }
    lopasN = 0;
}

TEST_F(PassiveCommandTest, ARuleThatStopsEndsTheRunWithAutoUpdateUntouched) {
    real_time_updates = auto_update = 1;
    dist_terminations = 1;
    passive_stages.side_rules = [](passive_run&) {
        EXPECT_EQ(auto_update, 1);  // not cleared before the synthesis stage
        return stage_answer::stop;
    };
    click();
    EXPECT_EQ(stages.rules, 1);
    EXPECT_EQ(stages.runs, 0);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(windows.shows, 0);
}

// ---- terminations ------------------------------------------------------------------------------------

TEST_F(PassiveCommandTest, ALoadOfZeroIsAnOpenLoad) {
    text(m->GenResistor, "50");
    text(m->LoadResistor, "0");
    ASSERT_TRUE(m->GenResistor->Visible());
    ASSERT_TRUE(m->LoadResistor->Visible());
    gs.val = 0;
    click();
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 5e16);
}

TEST_F(PassiveCommandTest, TerminationsStayWhileGsIsCurrentOrTheRunIsDistributed) {
    text(m->GenResistor, "10");
    text(m->LoadResistor, "20");
    for (const bool current : {true, false}) {
        gs.val = current ? 1 : 0;
        dist_terminations = current ? 0 : 1;
        rgvalue = rlvalue = 50;
        click();
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(rlvalue, 50.0);
    }
}

// ---- the synthesis stage and its quiet exits -----------------------------------------------------------

TEST_F(PassiveCommandTest, TheNormalEndHandsTheFoundSlotsToTheWindows) {
    real_time_updates = auto_update = 1;
    slots_with_circuits();
    cir[3].val = cirb[3].val = cir2b[3].val = 1;  // a previous result in slot 3
    stages.at_runs = [](passive_run&) {
        EXPECT_EQ(auto_update, 0);
        slots_with_circuits();
    };
    windows.on_show = [] { EXPECT_EQ(auto_update, 1); };
    click();
    EXPECT_EQ(windows.shows, 1);
    EXPECT_EQ(windows.found, (std::vector<int>{7, 4, 2}));
    EXPECT_FALSE(windows.distributed);
    EXPECT_EQ(windows.no_repaint[3], 1);
    EXPECT_EQ(windows.no_repaint[2], 0);
    EXPECT_EQ(lhavecir, 1);
    EXPECT_EQ(auto_update, 1);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(services_.system.current_cursor, calvera::platform::RecordingSystemActions::cursor::normal);
    EXPECT_FALSE(services_.system.cursor_changes.empty());
}

TEST_F(PassiveCommandTest, StagesPlugInInTheirOrder) {
    static std::vector<std::string> order;
    order.clear();
    passive_stages.rules = [](passive_run&) {
        order.push_back("rules");
        return stage_answer::go_on;
    };
    passive_stages.side_rules = [](passive_run&) {
        order.push_back("side");
        return stage_answer::go_on;
    };
    passive_stages.synthesis_runs = [](passive_run& run) {
        order.push_back("runs");
        run.search_ran = true;
        return stage_answer::go_on;
    };
    passive_stages.complete_variants = [](passive_run&) { order.push_back("complete"); };
    passive_stages.screen_variants = [](passive_run& run) {
        order.push_back("screen");
        run.usable[6] = 1;
        run.usable_count = 1;
        return stage_answer::go_on;
    };
    passive_stages.finish_variants = [](passive_run& run) {
        order.push_back("finish");
        run.add_found(6);
    };
    passive_stages.no_circuit_notice = [](passive_run&) {
        order.push_back("notice");
        return stage_answer::go_on;
    };
    windows.on_show = [] { order.push_back("windows"); };
    click();
    EXPECT_EQ(order,
              (std::vector<std::string>{"rules", "side", "runs", "complete", "screen", "finish", "windows", "notice"}));
    EXPECT_EQ(windows.found, (std::vector<int>{6}));
    EXPECT_EQ(lhavecir, 1);
}

TEST_F(PassiveCommandTest, QuietExitsOfTheSynthesisStage) {
    enum class exit_kind { synthesis_stopped, prototype_failed, stage_stopped, screening_stopped, notice_stopped };
    for (const exit_kind kind : {exit_kind::synthesis_stopped, exit_kind::prototype_failed, exit_kind::stage_stopped,
                                 exit_kind::screening_stopped, exit_kind::notice_stopped}) {
        SCOPED_TRACE(static_cast<int>(kind));
        install_doubles();
        real_time_updates = auto_update = 1;
        dist_terminations = 1;
        lhavecir = 0;
        for (poly2l* f : {&ks, &ro, &gsproto_cir, &gsproto, &gs}) f->val = 1;
        static exit_kind current;
        current = kind;
        passive_stages.synthesis_runs = [](passive_run&) {
            ++stages.runs;
            if (current == exit_kind::synthesis_stopped) synthesis_ok = 0;
            if (current == exit_kind::prototype_failed) prototype_failed = 1;
            return current == exit_kind::stage_stopped ? stage_answer::stop : stage_answer::go_on;
        };
        passive_stages.screen_variants = [](passive_run&) {
            return current == exit_kind::screening_stopped ? stage_answer::stop : stage_answer::go_on;
        };
        passive_stages.no_circuit_notice = [](passive_run&) {
            return current == exit_kind::notice_stopped ? stage_answer::stop : stage_answer::go_on;
        };
        click();
        EXPECT_TRUE(sink.notices.empty());
        EXPECT_EQ(synthesis_ok, 1);
        EXPECT_EQ(prototype_failed, 0);
        EXPECT_EQ(dist_terminations, 0);
        EXPECT_EQ(auto_update, 1);
        EXPECT_EQ(windows.shows, kind == exit_kind::notice_stopped ? 1 : 0);
        const int valid = ks.val + ro.val + gsproto_cir.val + gsproto.val + gs.val;
        EXPECT_EQ(valid, kind == exit_kind::prototype_failed ? 0 : 5);
    }
}

// A diplexer is synthesised like every other class, once its prototype exists. (The command
// used to skip the synthesis of both diplexer classes and report "No Circuits Found".)
TEST_F(PassiveCommandTest, DiplexersAreSynthesisedUnlessTheirPrototypeFailed) {
    static bool fail = true;
    // The specification check of a diplexer (a rule stage) computes the prototype.
    passive_stages.rules = [](passive_run&) {
        prototype_failed = fail ? 1 : 0;
        return stage_answer::go_on;
    };
    for (std::uint8_t* cls : {&diplex, &diplex2}) {
        *cls = 1;
        fail = true;
        stages.runs = 0;
        windows.shows = 0;
        gs.val = 1;
        click();
        EXPECT_EQ(stages.runs, 0);
        EXPECT_EQ(windows.shows, 0);
        EXPECT_EQ(prototype_failed, 0);
        EXPECT_EQ(gs.val, 0);
        fail = false;
        click();
        EXPECT_EQ(stages.runs, 1);
        *cls = 0;
    }
}

// After the per-variant stage every run hands its found list to the windows, a diplexer's found
// channel included (its window must show, or the user is told nothing was found). The set-up
// flag is clear when the notice stage runs.
TEST_F(PassiveCommandTest, EveryRunHandsItsFoundListToTheWindows) {
    struct row {
        const char* name;
        std::uint8_t d1, d2;
        bool found;
        int shows;
    };
    const row rows[] = {
        {"Diplexer 1 with a found channel", 1, 0, true, 1},
        {"Diplexer 2 with a found channel", 0, 1, true, 1},
        {"Diplexer 1 without", 1, 0, false, 1},
        {"Low Pass with a found variant", 0, 0, true, 1},
    };
    static bool found_one = false;
    static bool setup_flag_at_notice = true;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        diplex = r.d1;
        diplex2 = r.d2;
        found_one = r.found;
        windows.shows = 0;
        windows.on_show = [] { filling_result_windows = true; };
        passive_stages.finish_variants = [](passive_run& run) {
            if (found_one) run.add_found(1);
        };
        passive_stages.no_circuit_notice = [](passive_run&) {
            setup_flag_at_notice = filling_result_windows;
            return stage_answer::go_on;
        };
        gs.val = 1;
        click();
        EXPECT_EQ(windows.shows, r.shows);
        EXPECT_FALSE(setup_flag_at_notice);
    }
    diplex = diplex2 = 0;
}

TEST_F(PassiveCommandTest, TheStopBandZeroLimitOfADistributedRunReadsTheLineTerminations) {
    itypes = 2;
    norder = 5;
    gprzero.or = 3;
    rgvalue = 0;  // the lumped terminations would pass
    rlvalue = 50;
    TRg = 50;
    TRl = 75;
    real_time_updates = auto_update = 1;
    dist_terminations = 1;
    gsproto.val = 1;
    gs.val = 1;  // the lumped terminations are not read from the edits
    stages.at_runs = [](passive_run&) { slots_with_circuits(); };
    click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(windows.shows, 0);
    // The same design in a lumped run passes.
    sink.notices.clear();
    click();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(windows.shows, 1);
}

// ---- the catch-all -----------------------------------------------------------------------------------

struct failure_case {
    const char* name;
    std::uint8_t real_time;
    int earlier;        // ifailpont before the run
    bool in_synthesis;  // the failure comes while the variants are synthesised, else in the rules
    int expected;
};

class FailurePoint : public PassiveCommandTest, public ::testing::WithParamInterface<failure_case> {};

TEST_P(FailurePoint, IsNineteenUnlessAnAutomaticRunKeepsAnEarlierOne) {
    const failure_case& c = GetParam();
    real_time_updates = auto_update = c.real_time;
    ifailpont = c.earlier;
    auto fail = [](passive_run&) -> stage_answer { throw std::runtime_error("stage"); };
    if (c.in_synthesis) {
        passive_stages.synthesis_runs = fail;
    } else {
        passive_stages.rules = fail;
    }
    click();
    EXPECT_EQ(ifailpont, c.expected);
    EXPECT_EQ(sink.reports, (std::vector<int>{c.expected}));
    EXPECT_EQ(auto_update, c.real_time);  // automatic updates work again after the failure
}

// clang-format off
const failure_case failure_cases[] = {
    {"RealTimeOffInTheRules",                   0, 0,  false, 19},
    {"RealTimeOffAfterAnEarlierFailure",        0, 26, false, 19},
    {"RealTimeOnFirstFailure",                  1, 0,  false, 19},
    {"RealTimeOnKeepsAnEarlierPointInTheRules", 1, 26, false, 26},
    {"RealTimeOnInTheSynthesis",                1, 26, true,  19},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FailurePoint, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure at any stage: one report, and everything the run had changed is back.
class FailureAtEveryStage : public PassiveCommandTest, public ::testing::WithParamInterface<int> {
protected:
    // Changes what the run holds at this point as the stages do, then fails.
    [[noreturn]] static void change_and_fail(passive_run& run) {
        painting_suspended = creating_result_window = 1;
        filling_result_windows = true;
        layout_updating = 1;
        if (run.synthesis_stage_begun()) {
            lopas = 0;
            hipas = 1;
            norder = 9;
            norderhi = 2;
            rgvalue = 3;
            rlvalue = 4;
            TRg = 5;
            run.keep_box(Main->Equal, is_checked_and_visible(Main->Equal));
            Main->Equal->SetChecked(false);
        }
        throw std::runtime_error("stage");
    }
    // The stage numbered `at` fails when it is the one under test; every stage notes the run.
    static void go(passive_run& run, int at) {
        if (failing == at) change_and_fail(run);
        current_run = &run;
    }
    static inline int failing = -1;
    static inline passive_run* current_run = nullptr;
};

TEST_P(FailureAtEveryStage, PutsEveryRecordItemBackAndReportsOnce) {
    const int stage = GetParam();
    real_time_updates = auto_update = 1;
    lopas = 1;
    hipas = 0;
    norder = 5;
    norderhi = 0;
    rgvalue = rlvalue = 50;
    TRg = 60;
    check(m->Equal, true);
    ASSERT_TRUE(is_checked_and_visible(m->Equal));
    for (poly2l* f : {&ks, &ro, &gsproto_cir, &gsproto, &gs}) f->val = 1;
    failing = stage;
    passive_stages.rules = [](passive_run& run) { return go(run, 0), stage_answer::go_on; };
    passive_stages.side_rules = [](passive_run& run) { return go(run, 1), stage_answer::go_on; };
    passive_stages.synthesis_runs = [](passive_run& run) {
        run.search_ran = true;
        return go(run, 2), stage_answer::go_on;
    };
    passive_stages.complete_variants = [](passive_run& run) { go(run, 3); };
    passive_stages.screen_variants = [](passive_run& run) { return go(run, 4), stage_answer::go_on; };
    passive_stages.finish_variants = [](passive_run& run) { go(run, 5); };
    windows.on_show = [] {
        if (failing == 6) change_and_fail(*current_run);
    };
    passive_stages.no_circuit_notice = [](passive_run& run) { return go(run, 7), stage_answer::go_on; };
    gs.val = 1;  // the terminations are not read: rgvalue stays as the test set it
    click();
    EXPECT_EQ(sink.reports, (std::vector<int>{19}));
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_FALSE(filling_result_windows);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(hipas, 0);
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(norderhi, 0);
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 50.0);
    EXPECT_EQ(TRg, 60.0L);
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(ks.val + ro.val + gsproto_cir.val + gsproto.val + gs.val, 0);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(services_.system.current_cursor, calvera::platform::RecordingSystemActions::cursor::normal);
}

INSTANTIATE_TEST_SUITE_P(Stages, FailureAtEveryStage, ::testing::Range(0, 8));

// ---- the retry without "Set Src Res" --------------------------------------------------------------------

class RetryTest : public PassiveCommandTest {
protected:
    void SetUp() override {
        PassiveCommandTest::SetUp();
        real_time_updates = auto_update = 1;
        dist_terminations = 1;
        check(m->SetSource, true);
        check(m->Equal, true);
        m->SetSource->SetVisible(true);
        m->Equal->SetVisible(true);
    }
    // The state a search leaves when its first pass gives up, and the retry it calls.
    void retry() {
        passive_run run;
        run.begin_synthesis_stage();
        run.keep_box(m->Equal, is_checked_and_visible(m->Equal));
        check(m->Equal, false);
        lopas = 0;
        hipas = 1;
        continuous_regraphs = 0;
        m->RetryWithoutSourceSearch(run, true, false, true);
    }
};

TEST_F(RetryTest, OneNestedPlainRunAndTheBoxesBack) {
    retry();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], (notice{"WARNING", "Unable to Compute Desired Termination Resistance", "", false}));
    ASSERT_EQ(stages.runs, 1);
    EXPECT_EQ(stages.source_box_at_runs, (std::vector<bool>{false}));
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(hipas, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(dist_terminations, 0);
}

// Checking "Set Src Res" again after the second run marks that run's results stale.
TEST_F(RetryTest, TheResultsAreStaleWhenTheRetryReturns) {
    stages.at_runs = [](passive_run&) {
        EXPECT_EQ(auto_update, 0);  // the box's handler redraws nothing meanwhile
        gs.val = 1;
        ro.val = 1;
    };
    retry();
    EXPECT_EQ(stages.runs, 1);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(continuous_regraphs, 0);
}

TEST_F(RetryTest, AFailingNestedRunIsReportedThereAndTheRetryGoesOn) {
    passive_stages.synthesis_runs = [](passive_run&) -> stage_answer {
        ++stages.runs;
        throw std::runtime_error("nested");
    };
    retry();
    EXPECT_EQ(stages.runs, 1);
    EXPECT_EQ(sink.reports, (std::vector<int>{19}));
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(dist_terminations, 0);
}

TEST_F(RetryTest, ASearchStageThatGivesUpRetriesThroughTheRunRecord) {
    static int depth = 0;
    depth = 0;
    passive_stages.synthesis_runs = [](passive_run& run) {
        ++stages.runs;
        stages.source_box_at_runs.push_back(Main->SetSource->Checked());
        if (!Main->SetSource->Checked()) return stage_answer::go_on;  // the nested plain run
        run.keep_box(Main->Equal, is_checked_and_visible(Main->Equal));
        Main->Equal->SetChecked(false);
        ++depth;
        run.retry_without_source_search(lopas != 0, hipas != 0, true);
        return stage_answer::stop;
    };
    click();
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(stages.source_box_at_runs, (std::vector<bool>{true, false}));
    // One hourglass for the whole run, the nested one included.
    using cursor = calvera::platform::RecordingSystemActions::cursor;
    EXPECT_EQ(services_.system.cursor_changes, (std::vector<cursor>{cursor::busy, cursor::normal}));
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(sink.notices.size(), 1u);
}

// The notice box's own catch-all: a failure while the warning is closed does not stop the retry.
TEST_F(RetryTest, AFailureWhileTheNoticeIsDisposedOfStillLetsTheNestedRunHappen) {
    set_notice_sink(nullptr);
    install_notice_box();
    popup_notices = 1;
    TRef<TCustomForm> box;
    ModalScript script;
    script.then([&box](TCustomForm& f) {
        box = &f;
        // Still on screen when the sequence disposes of it, and closing it fails.
        f.OnHide = [&f](TObject*) {
            f.OnHide = nullptr;
            f.OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("close"); };
            f.Show();
        };
        f.SetModalResult(mrOk);
    });
    retry();
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(stages.runs, 1);
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_EQ(dist_terminations, 0);
    if (box) {
        box->OnClose = nullptr;
        delete box.get();
    }
    popup_notices = 0;
}

// ---- the closing steps -------------------------------------------------------------------------------

class ZeroPositions : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 10; ++k) {
            zero[k] = new TEdit(form.get());
            position[k] = new TEdit(form.get());
            position[k]->SetText("x");
            position[k]->OnChange = [this, k](TObject*) { changed.push_back(k); };
            iseq[k] = 10 * k;
        }
        automatic->SetChecked(true);
    }
    void TearDown() override {
        for (int k = 0; k < iseq_count; ++k) iseq[k] = 0;
    }
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TCheckBox* automatic = new TCheckBox(form.get());
    TEdit* zero[11] = {};
    TEdit* position[11] = {};
    std::vector<int> changed;
};

TEST_F(ZeroPositions, FilledRowsTakeTheirPositionsInOrder) {
    zero[1]->SetText("1.5");
    zero[2]->SetText("   ");  // blanks count as entered
    zero[5]->SetText("2, 0.1");
    iseq[2] = 0;
    iseq[5] = -3;
    iseq[3] = 7;  // an empty row keeps its text whatever iseq holds
    write_zero_positions(automatic, zero, position);
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(position[1]->Text(), "10");
    EXPECT_EQ(position[2]->Text(), "0");
    EXPECT_EQ(position[5]->Text(), "-3");
    EXPECT_EQ(position[3]->Text(), "x");
}

TEST_F(ZeroPositions, AnUnchangedTextRunsNoHandler) {
    zero[4]->SetText("3");
    position[4]->SetText("40");
    changed.clear();
    write_zero_positions(automatic, zero, position);
    EXPECT_TRUE(changed.empty());
}

TEST_F(ZeroPositions, AHiddenOrClearAutoSequenceWritesNothing) {
    for (int k = 1; k <= 10; ++k) zero[k]->SetText("2");
    automatic->SetVisible(false);
    write_zero_positions(automatic, zero, position);
    automatic->SetVisible(true);
    automatic->SetChecked(false);
    write_zero_positions(automatic, zero, position);
    write_zero_positions(nullptr, zero, position);
    EXPECT_TRUE(changed.empty());
}

TEST_F(ZeroPositions, EachRowReadsIseqWhenItIsWritten) {
    zero[1]->SetText("2");
    zero[2]->SetText("3");
    position[1]->OnChange = [](TObject*) { iseq[2] = 99; };
    write_zero_positions(automatic, zero, position);
    EXPECT_EQ(position[2]->Text(), "99");
}

TEST_F(PassiveCommandTest, TheClosingStepsRepaintUnlessThePanelIsShown) {
    int paints = 0;
    m->OnPaint = [&paints](TObject*) { ++paints; };
    for (const std::uint8_t panel : {0, 1}) {
        paints = 0;
        vanter_mode = panel;
        m->FinishDrawCircuit(true);
        EXPECT_EQ(paints, panel ? 0 : 1);
        EXPECT_EQ(auto_update, 1);
        EXPECT_EQ(lhavecir, 1);
        lhavecir = 0;
    }
    vanter_mode = 0;
    dist_terminations = 1;
    m->FinishDrawCircuit(false);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(auto_update, 0);
}

TEST_F(PassiveCommandTest, TheClosingStepsWriteTheDialogsPositions) {
    ASSERT_NE(AddZeros, nullptr);
    AddZeros->AutoSequence->SetVisible(true);
    check(AddZeros->AutoSequence, true);
    set_zero(1, 1.5L, 0);
    iseq[1] = 4;
    m->FinishDrawCircuit(false);
    EXPECT_EQ(AddZeros->Seq[1]->Text(), "4");
}

// The buttons on screen: a user's click on "Synthesize Filter" runs the command.
class ShownPassiveCommandTest : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        install_doubles();
    }
    void TearDown() override {
        passive_stages = passive_stage_links{};
        passive_windows = passive_window_links{};
        ShownMainWindowTest::TearDown();
    }
};

// The program as started, on its own design: a fifth-order Butterworth low pass between 50 and
// 50 ohms, synthesised for real.
TEST_F(ShownPassiveCommandTest, AFifthOrderButterworthIsFoundAndShown) {
    RecordingNoticeSink sink;
    passive_stages.synthesis_runs = nullptr;
    passive_stages.rules = nullptr;
    ASSERT_EQ(itype, 2);
    ASSERT_EQ(norder, 5);
    ASSERT_EQ(Main->GenResistor->Text(), "50");
    ASSERT_EQ(Main->LoadResistor->Text(), "50");
    lhavecir = 0;
    Main->DrawCircuit->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    EXPECT_TRUE(sink.reports.empty());
    ASSERT_EQ(windows.shows, 1);
    ASSERT_FALSE(windows.found.empty());
    for (int slot : windows.found) {
        EXPECT_EQ(cir[slot].val, 1) << slot;
        EXPECT_GE(cir[slot].nele, 5) << slot;
    }
    EXPECT_EQ(lhavecir, 1);
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 50.0);
    // The other button runs the same command: no lumped window is visible, so it synthesises
    // again instead of refreshing.
    windows.found.clear();
    Main->DrawCircuitBack->Click();
    EXPECT_EQ(windows.refresh_asked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(windows.shows, 2);
    EXPECT_FALSE(windows.found.empty());
}

TEST_F(ShownPassiveCommandTest, AClickOnTheButtonRunsTheCommand) {
    ASSERT_TRUE(Main->DrawCircuit->Visible());
    lhavecir = 0;
    QWidget* button = qt_widget(Main->DrawCircuit);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(stages.runs, 1);
    EXPECT_EQ(windows.shows, 1);
    EXPECT_EQ(lhavecir, 1);
}

}  // namespace

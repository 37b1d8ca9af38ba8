// The "Synthesize Filter" command of the lumped page on the program's own stages and windows:
// its guards, the refresh of the open lumped windows, the message strip, the branch, the
// multi-band size rule, the terminations, the exits of the synthesis stage, the retry without
// "Set Src Res", the closing steps and the catch-all with what every way out puts back. Every
// run is a real design through the real button; a failure comes from the platform (a notice box
// or the cursor that cannot be shown), as it would in the program.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "approx/transfer_drivers.h"
#include "circuit/circuit.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "platform/qt_mirror.h"
#include "platform/services.h"
#include "../canvas_audit_support.h"
#include "../layout_audit_support.h"
#include "../spec_edits_support.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/zeros_dialog.h"

namespace {

using cursor = calvera::platform::RecordingSystemActions::cursor;

// The real variant synthesis, with every ladder it builds dropped: the no-circuit path.
const synthesis_calls no_ladder_kept{[](std::uint8_t copy) {
                                         synthesize_circuits(copy);
                                         for (int s = 1; s < passive_slots; ++s) cir[s].clear();
                                     },
                                     &compute_continuous_transfer};

// The system actions with a look at the moment the hourglass goes up: what the run holds then,
// or a cursor that cannot be shown.
class WatchedSystem final : public calvera::platform::SystemActions {
public:
    std::vector<cursor> changes;
    std::function<void()> on_busy;
    void pause(unsigned long) override {}
    void beep() override {}
    void show_busy_cursor() override {
        if (on_busy) on_busy();
        changes.push_back(cursor::busy);
    }
    void show_default_cursor() override { changes.push_back(cursor::normal); }
};

// A notice box that fails to come up when its notice's first line is `failing` (any notice when
// empty); every other notice and every report is recorded.
class FailingNoticeSink final : public NoticeSink {
public:
    explicit FailingNoticeSink(std::string failing) : failing_(std::move(failing)) {}
    std::vector<notice> notices;
    std::vector<int> reports;
    int failures = 0;
    std::function<void()> before_failing;
    void show(const notice& n) override {
        if (failing_.empty() || n.line1 == failing_) {
            ++failures;
            if (before_failing) before_failing();
            throw std::runtime_error("notice box");
        }
        notices.push_back(n);
    }
    void significant_error() override { reports.push_back(ifailpont); }

private:
    std::string failing_;
    ScopedNoticeSink scope_{this};
};

constexpr const char* first_element_refusal = "You Must Select a Shunt or Series First Element";
constexpr const char* first_stub_refusal = "You Must Select a Shunt or Series First Stub";
constexpr const char* multi_band_refusal = "Multi Band Filter Exceeds Lumped Filter Size Limits";

class PassiveCommandTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        reset_command_state();
        design("Low Pass", 5);
        services_.system.cursor_changes.clear();
    }
    // A Butterworth design of the class at 1 rad/s (band classes: width 0.4 rad/s) between 50
    // and 50 ohms, as the user types it.
    void design(const std::string& cls, int order) {
        SpecEditTest::click(m->FilImp, "Lumped");
        SpecEditTest::click(m->FilType, "Butterworth");
        SpecEditTest::click(m->HiLoPass, cls);
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (m->F2->Visible()) type_text(m->F2, "0.4");
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        gs.val = 0;
    }
    void TearDown() override {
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
        Zmode = 0;
        ntpass = 0;
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
        for (int k = 0; k < iseq_count; ++k) iseq[k] = 0;
        lhavecir = 0;
        gs.val = 0;
    }
    void click() { m->DrawCircuit->Click(); }
    // Whether this test's runs reached the synthesis stage (its hourglass).
    bool synthesised() const {
        const auto& c = services_.system.cursor_changes;
        return std::find(c.begin(), c.end(), cursor::busy) != c.end();
    }
    TCirDraw* window(int slot) const { return m->CirDrawWindows[static_cast<std::size_t>(slot)].get(); }
    int windows_on_screen() const {
        int n = 0;
        for (int s = 1; s <= 8; ++s) n += window(s) != nullptr && window(s)->Visible() ? 1 : 0;
        return n;
    }
    // The variants the lumped windows on screen show, highest first (window s shows the found
    // variant with the s-th smallest number and carries s in its `icount`).
    std::vector<int> shown_variants() const {
        std::vector<int> v;
        for (int variant = 8; variant >= 1; --variant) {
            const int s = cir[variant].icount;
            if (s >= 1 && s <= 8 && window(s) != nullptr && window(s)->Visible()) v.push_back(variant);
        }
        return v;
    }
    // Neither first-element box ticked, as a design read from a file may leave them: the rule
    // stage refuses.
    void untick_first_elements() {
        for (TCheckBox* box : {m->Fshunt, m->Fseries, m->Tshunt, m->Tseries}) {
            box->OnClick = nullptr;
            box->SetChecked(false);
        }
    }
    std::string all_notices() const {
        std::string t;
        for (const notice& n : sink.notices) t += n.title + " / " + n.line1 + " / " + n.line2 + "\n";
        return t;
    }
    // The program's own design (a fifth-order Butterworth low pass between 50 and 50 ohms),
    // synthesised: its windows are on screen.
    void synthesise_the_design() {
        ASSERT_EQ(itype, 2);
        ASSERT_EQ(norder, 5);
        lhavecir = 0;
        click();
        ASSERT_TRUE(sink.notices.empty()) << sink.notices.front().line1;
        ASSERT_EQ(lhavecir, 1);
        ASSERT_GE(windows_on_screen(), 1);
        services_.system.cursor_changes.clear();
    }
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
            *guard = 1;
            click();
            *guard = 0;
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_FALSE(synthesised());
            EXPECT_EQ(windows_on_screen(), 0);
            EXPECT_EQ(lhavecir, have);
        }
    }
    // The same click without a guard is refused.
    click();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].line1, multi_band_refusal);
}

// ---- refresh of the open lumped windows ------------------------------------------------------------

TEST_F(PassiveCommandTest, AVisibleWindowInAnyOfSlotsOneToFourIsRefreshedInsteadOfASynthesis) {
    ASSERT_NO_FATAL_FAILURE(synthesise_the_design());
    ASSERT_GE(windows_on_screen(), 2);
    // A design that the rules would refuse: a synthesis would show the notice.
    untick_first_elements();
    // The window of slot 2 is moved into each slot in turn (slots 3 and 4 are empty for this
    // design) and is the only one on screen.
    for (const int slot : {1, 2, 3, 4}) {
        SCOPED_TRACE(slot);
        std::swap(m->CirDrawWindows[2], m->CirDrawWindows[static_cast<std::size_t>(slot)]);
        ASSERT_NE(window(slot), nullptr);
        window(slot)->Show();
        std::array<TCirDraw*, 9> before{};
        for (int s = 1; s <= 8; ++s) {
            before[static_cast<std::size_t>(s)] = window(s);
            if (s != slot && window(s) != nullptr) window(s)->Hide();
        }
        ASSERT_EQ(windows_on_screen(), 1);
        const unsigned passes = passive_result_passes;
        click();
        EXPECT_TRUE(sink.notices.empty()) << all_notices();
        EXPECT_FALSE(synthesised());
        EXPECT_EQ(passive_result_passes, passes);
        EXPECT_EQ(lhavecir, 1);
        for (int s = 1; s <= 8; ++s) EXPECT_EQ(window(s), before[static_cast<std::size_t>(s)]) << s;
        EXPECT_TRUE(window(slot)->Visible());
        std::swap(m->CirDrawWindows[2], m->CirDrawWindows[static_cast<std::size_t>(slot)]);
        sink.notices.clear();
    }
}

TEST_F(PassiveCommandTest, OnlyWindowsOneToFourCount) {
    ASSERT_NO_FATAL_FAILURE(synthesise_the_design());
    // The windows on screen are in slots 5 and 8 only, as an earlier run with more variants
    // leaves them.
    ASSERT_EQ(windows_on_screen(), 2);
    std::swap(m->CirDrawWindows[1], m->CirDrawWindows[5]);
    std::swap(m->CirDrawWindows[2], m->CirDrawWindows[8]);
    ASSERT_TRUE(window(5)->Visible());
    ASSERT_TRUE(window(8)->Visible());
    // The run goes on to the rules, with the results marked stale first.
    untick_first_elements();
    click();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].line1, first_element_refusal);
    EXPECT_EQ(lhavecir, 0);
    // With a first element the synthesis runs and its end marks the windows current again.
    sink.notices.clear();
    m->Fshunt->SetChecked(true);
    click();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_TRUE(synthesised());
    EXPECT_EQ(lhavecir, 1);
}

TEST_F(PassiveCommandTest, ADistributedRunNeverRefreshes) {
    ASSERT_NO_FATAL_FAILURE(synthesise_the_design());
    ASSERT_TRUE(window(1)->Visible());
    // A distributed run goes on to the size rule whatever lumped window is open.
    ntpass = 2;
    norder = 13;
    dist_terminations = 1;
    click();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].line1, multi_band_refusal);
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
        if (real_time == 0 && m->WindowState() == wsNormal && !embedded_windows) {
            EXPECT_EQ(m->ClientHeight(), m->design_client_height);
        }
        lhavecir = 0;
    }
    m->ShowErrorStrip(false);
}

// A run outside real-time updates, or one the user starts from the button, begins a new check
// pass; an automatic run with real-time updates on (no button as the sender) keeps the pass of
// the change that started it. The rule stage ends with the pass's state as it found it when it
// refuses at the first-element rule.
TEST_F(PassiveCommandTest, RealTimeUpdatesOffStartANewCheckPass) {
    untick_first_elements();
    for (const std::uint8_t real_time : {0, 1})
        for (const bool from_button : {true, false}) {
            SCOPED_TRACE(std::to_string(real_time) + (from_button ? " button" : " automatic"));
            real_time_updates = real_time;
            spec_checked = true;
            notice_shown = 1;
            sink.notices.clear();
            if (from_button) {
                click();
            } else {
                m->DrawCircuitClick(m);
            }
            const bool kept = real_time && !from_button;
            // A kept pass has checked the specification and shown its notice already.
            EXPECT_EQ(spec_checked, kept || spec_checked);
            if (kept) {
                EXPECT_EQ(notice_shown, 1);
            }
            ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
            EXPECT_EQ(sink.notices[0].line1, first_element_refusal);
        }
    spec_checked = false;
}

TEST_F(PassiveCommandTest, MatchingModeTakesTheBranchUnlessTheRunIsDistributed) {
    Zmode = 1;
    untick_first_elements();
    click();
    // The branch reads the matching panel, not the filter rules, and synthesises no filter.
    for (const notice& n : sink.notices) EXPECT_NE(n.line1, first_element_refusal);
    EXPECT_EQ(lhavecir, 0);
    sink.notices.clear();
    dist_terminations = 1;
    click();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].line1, first_stub_refusal);
}

// ---- the multi-band size rule and the rule exit ------------------------------------------------------

TEST_F(PassiveCommandTest, AMultiBandDesignTooLargeEndsWithItsNotice) {
    struct row {
        std::int32_t bands, order;
        bool low_band, refused;
    };
    // Past the size rule the first-element rule refuses: the run reached the rules.
    untick_first_elements();
    for (const row r :
         {row{2, 13, false, true}, row{2, 12, false, false}, row{2, 10, true, true}, row{1, 2147483647, false, true}}) {
        SCOPED_TRACE(r.order);
        sink.notices.clear();
        ntpass = r.bands;
        norder = r.order;
        lopasN = r.low_band;
        dist_terminations = 1;
        lhavecir = 0;
        click();
        ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
        EXPECT_EQ(sink.notices[0].line1, r.refused ? multi_band_refusal : first_stub_refusal);
        EXPECT_EQ(dist_terminations, 0);
        EXPECT_FALSE(synthesised());
    }
    lopasN = 0;
}

TEST_F(PassiveCommandTest, ARuleThatStopsEndsTheRunWithAutoUpdateUntouched) {
    real_time_updates = auto_update = 1;
    dist_terminations = 1;
    untick_first_elements();
    click();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].line1, first_stub_refusal);
    EXPECT_FALSE(synthesised());
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(windows_on_screen(), 0);
}

// ---- terminations ------------------------------------------------------------------------------------

TEST_F(PassiveCommandTest, ALoadOfZeroIsAnOpenLoad) {
    text(m->GenResistor, "50");
    text(m->LoadResistor, "0");
    ASSERT_TRUE(m->GenResistor->Visible());
    ASSERT_TRUE(m->LoadResistor->Visible());
    gs.val = 0;
    untick_first_elements();  // the values are read before the rules
    click();
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 5e16);
}

TEST_F(PassiveCommandTest, TerminationsStayWhileGsIsCurrentOrTheRunIsDistributed) {
    text(m->GenResistor, "10");
    text(m->LoadResistor, "20");
    untick_first_elements();
    for (const bool current : {true, false}) {
        gs.val = current ? 1 : 0;
        dist_terminations = current ? 0 : 1;
        rgvalue = rlvalue = 50;
        click();
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(rlvalue, 50.0);
    }
}

// ---- the synthesis stage and its exits ---------------------------------------------------------------

// The real run: the synthesis stage with automatic updates off, the windows built with them on,
// the found variants in windows 1..n (a window of an earlier result in slot 3 is repainted only
// through its set-up), the hourglass off again.
TEST_F(PassiveCommandTest, TheNormalEndHandsTheFoundSlotsToTheWindows) {
    real_time_updates = auto_update = 1;
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    int auto_update_at_synthesis = -1;
    system.on_busy = [&auto_update_at_synthesis] { auto_update_at_synthesis = auto_update; };
    click();
    EXPECT_EQ(auto_update_at_synthesis, 0);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(system.changes, (std::vector<cursor>{cursor::busy, cursor::normal}));
    const std::vector<int> shown = shown_variants();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(static_cast<int>(shown.size()), windows_on_screen());
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    for (int variant : shown) {
        EXPECT_EQ(cir[variant].val, 1) << variant;
        EXPECT_GE(cir[variant].nele, 5) << variant;
    }
    EXPECT_EQ(lhavecir, 1);
    EXPECT_EQ(auto_update, 1);
    EXPECT_FALSE(filling_result_windows);
}

// A synthesis that leaves no variant: the windows of the earlier result go, the program's notice
// says why (RS above RL with "1st Ele Shunt" unticked suggests a shunt first element), the set-up
// flag is clear when it shows, and the closing steps follow.
TEST_F(PassiveCommandTest, NoVariantLeftShowsTheNoticeAfterTheWindowStage) {
    ASSERT_NO_FATAL_FAILURE(synthesise_the_design());
    // Every ladder the variant synthesis builds is dropped.
    type_text(m->GenResistor, "100");
    m->Fshunt->OnClick = nullptr;
    m->Fshunt->SetChecked(false);
    m->Fseries->SetChecked(true);
    gs.val = 0;
    lhavecir = 0;
    synthesize_passive_filter(*m, m->DrawCircuit, no_ladder_kept);
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0].title, "No Circuits Found");
    EXPECT_EQ(sink.notices[0].line1, "that meet your design requirements");
    EXPECT_EQ(sink.notices[0].line2, "Try a shunt first element");
    EXPECT_EQ(windows_on_screen(), 0);
    EXPECT_FALSE(filling_result_windows);
    EXPECT_EQ(lhavecir, 1);
}

// The ladder synthesis gives up quietly in an automatic run of a pass that has shown a notice
// already: the run ends without another notice.
TEST_F(PassiveCommandTest, TheSynthesisStageEndsQuietlyWhenTheLadderGivesUp) {
    real_time_updates = auto_update = 1;
    spec_checked = true;
    notice_shown = 1;
    sink.notices.clear();
    m->DrawCircuitClick(m);
    spec_checked = false;
    EXPECT_TRUE(sink.notices.empty()) << all_notices();
    EXPECT_TRUE(synthesised());
    EXPECT_EQ(synthesis_ok, 1);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(windows_on_screen(), 0);
    EXPECT_EQ(lhavecir, 0);
}

// The prototype search gave up (after its own "Algorithm Failed" notice, which only a search
// running out of trials reaches): the run ends quietly and the computed transfer functions are
// stale. The search's failure byte is set here as the hourglass goes up, where the search would
// have set it; a diplexer is then not synthesised at all, any other class after its runs.
TEST_F(PassiveCommandTest, AFailedPrototypeEndsTheRunWithTheTransferFunctionsStale) {
    for (const char* cls : {"Low Pass", "Diplexer 1", "Diplexer 2"}) {
        SCOPED_TRACE(cls);
        reset_command_state();
        sink.notices.clear();
        design(cls, 5);
        real_time_updates = auto_update = 1;
        WatchedSystem system;
        calvera::platform::ScopedServices scope(calvera::platform::service_set{
            &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
        system.on_busy = [] { prototype_failed = 1; };
        const unsigned passes = passive_result_passes;
        click();
        EXPECT_TRUE(sink.notices.empty());
        EXPECT_EQ(prototype_failed, 0);
        EXPECT_EQ(dist_terminations, 0);
        EXPECT_EQ(auto_update, 1);
        EXPECT_EQ(passive_result_passes, passes);
        EXPECT_EQ(lhavecir, 0);
        EXPECT_EQ(ks.val + ro.val + gsproto_cir.val + gsproto.val + gs.val, 0);
    }
}

// A diplexer is synthesised like every other class, once its prototype exists. (The command
// used to skip the synthesis of both diplexer classes and report "No Circuits Found".) A
// diplexer's found channel gets its window like any other variant (both classes' windows and
// ladders against their closed-form channel response: DiplexerChannelTest).
TEST_F(PassiveCommandTest, DiplexersAreSynthesisedAndTheirChannelShown) {
    for (const char* cls : {"Diplexer 1"}) {
        SCOPED_TRACE(cls);
        reset_command_state();
        services_.system.cursor_changes.clear();
        sink.notices.clear();
        design(cls, 5);
        ASSERT_EQ(diplex + diplex2, 1);
        click();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        EXPECT_TRUE(synthesised());
        EXPECT_GE(windows_on_screen(), 1);
        EXPECT_FALSE(shown_variants().empty());
        EXPECT_EQ(lhavecir, 1);
    }
}

// Two stop-band zeros on a fourth-order Butterworth are more than its ladder can take between
// nonzero terminations. A lumped run from a zero source builds it; a distributed run between
// unequal line terminations is refused (the ladder synthesis refuses it before the command's own
// stop-band zero limit, whose choice of terminations tests/synth covers) and abandoned.
TEST_F(PassiveCommandTest, TooManyStopBandZerosBetweenLineTerminationsAreRefused) {
    design("Low Pass", 4);
    for (int k = 1; k <= 2; ++k) set_zero(k, 1.5L + k, 0);
    real_time_updates = auto_update = 1;
    for (const bool distributed : {true, false}) {
        SCOPED_TRACE(distributed ? "distributed" : "lumped");
        sink.notices.clear();
        type_text(m->GenResistor, "0");
        TRg = 50;
        TRl = 75;
        dist_terminations = distributed ? 1 : 0;
        gsproto.val = 0;
        gs.val = 0;
        m->DrawCircuitClick(m);
        EXPECT_EQ(gprzero.or, 2);
        EXPECT_EQ(sink.notices.empty(), !distributed) << all_notices();
        EXPECT_EQ(dist_terminations, 0);
        EXPECT_EQ(auto_update, 1);
        if (distributed) {
            EXPECT_EQ(windows_on_screen(), 0);
        } else {
            EXPECT_GE(windows_on_screen(), 1);
        }
    }
}

// ---- the catch-all -----------------------------------------------------------------------------------

struct failure_case {
    const char* name;
    std::uint8_t real_time;
    int earlier;        // ifailpont before the run
    bool in_synthesis;  // the failure comes as the synthesis stage begins, else in the rules
    int expected;
};

class FailurePoint : public PassiveCommandTest, public ::testing::WithParamInterface<failure_case> {};

TEST_P(FailurePoint, IsNineteenUnlessAnAutomaticRunKeepsAnEarlierOne) {
    const failure_case& c = GetParam();
    real_time_updates = auto_update = c.real_time;
    ifailpont = c.earlier;
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    // The rules' notice box, or the hourglass, cannot be shown.
    FailingNoticeSink failing(first_element_refusal);
    if (c.in_synthesis) {
        system.on_busy = [] { throw std::runtime_error("cursor"); };
    } else {
        untick_first_elements();
    }
    click();
    EXPECT_EQ(ifailpont, c.expected);
    EXPECT_EQ(failing.reports, (std::vector<int>{c.expected}));
    EXPECT_EQ(failing.failures, c.in_synthesis ? 0 : 1);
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

// A cursor that could not be shown does not keep the next run from showing its hourglass.
TEST_F(PassiveCommandTest, AnHourglassThatFailedComesUpOnTheNextRun) {
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    system.on_busy = [] { throw std::runtime_error("cursor"); };
    click();
    EXPECT_EQ(sink.reports, (std::vector<int>{19}));
    EXPECT_TRUE(system.changes.empty());
    system.on_busy = nullptr;
    click();
    EXPECT_EQ(system.changes, (std::vector<cursor>{cursor::busy, cursor::normal}));
    EXPECT_EQ(lhavecir, 1);
}

// A failure at each point of the run a failure can come from: one report, and everything the
// run had changed is back. The rules and the side rules fail at their refusal's notice (a rule
// exit puts back the bytes held from the entry), the synthesis stage as its hourglass goes up,
// the no-circuit stage at its notice. From the
// synthesis stage on the class bytes, orders and terminations are back too. (A failure inside
// the retry without "Set Src Res", with the boxes it changed: PassiveScreeningCommandTest.)
struct stage_failure {
    const char* name;
    bool synthesis_begun;
};

class FailureAtEveryStage : public PassiveCommandTest, public ::testing::WithParamInterface<stage_failure> {
protected:
    // What the run may change once its synthesis stage has begun, changed here as the stages
    // do: the run must put all of it back.
    static void change_what_the_run_holds() {
        painting_suspended = creating_result_window = 1;
        filling_result_windows = true;
        layout_updating = 1;
        lopas = 0;
        hipas = 1;
        norder = 9;
        norderhi = 2;
        rgvalue = 3;
        rlvalue = 4;
        TRg = 5;
    }
};

TEST_P(FailureAtEveryStage, PutsEveryRecordItemBackAndReportsOnce) {
    const std::string stage = GetParam().name;
    real_time_updates = auto_update = 1;
    lopas = 1;
    hipas = 0;
    norder = 5;
    norderhi = 0;
    rgvalue = rlvalue = 50;
    TRg = 60;
    check(m->Equal, true);
    ASSERT_TRUE(is_checked_and_visible(m->Equal));
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    std::string failing_line;
    if (stage == "rules") {
        untick_first_elements();
        failing_line = first_element_refusal;
    } else if (stage == "side rules") {
        // An even-order Chebyshev I between equal terminations without its even-order option.
        SpecEditTest::click(m->FilType, "Chebyshev I");
        type_text(m->Order, "4");
        m->SourceCmp->SetChecked(false);
        m->EvenOrder->SetChecked(false);
        m->RefreshControls();
        ASSERT_EQ(itype, 3);
        ASSERT_EQ(evenor, 0);
        failing_line = "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits";
    } else if (stage == "synthesis") {
        system.on_busy = [] {
            change_what_the_run_holds();
            throw std::runtime_error("cursor");
        };
    } else if (stage == "no circuit") {
        // The design computed and shown once; then every ladder the variant synthesis builds is
        // dropped: the no-circuit notice follows.
        ASSERT_NO_FATAL_FAILURE(synthesise_the_design());
        ASSERT_EQ(gs.val, 1);
        failing_line = "that meet your design requirements";
    }
    FailingNoticeSink failing(failing_line.empty() ? "no notice fails" : failing_line);
    // The last stage changes what the run holds just before its notice fails.
    if (stage == "no circuit") failing.before_failing = change_what_the_run_holds;
    // The computed transfer functions are current: the terminations are not read, and the
    // failure must mark the functions stale.
    if (stage != "no circuit")
        for (poly2l* f : {&ks, &ro, &gsproto_cir, &gsproto, &gs}) f->val = 1;
    lhavecir = 0;
    rgvalue = rlvalue = 50;
    const int norder_before = norder;
    const long double TRg_before = TRg;
    if (stage == "no circuit") {
        synthesize_passive_filter(*m, m->DrawCircuit, no_ladder_kept);
    } else {
        click();
    }
    for (const notice& n : failing.notices) ADD_FAILURE() << n.title << " / " << n.line1;
    EXPECT_EQ(failing.failures, failing_line.empty() ? 0 : 1);
    EXPECT_EQ(failing.reports, (std::vector<int>{19}));
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_FALSE(filling_result_windows);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_EQ(auto_update, 1);
    if (GetParam().synthesis_begun) {
        EXPECT_EQ(lopas, 1);
        EXPECT_EQ(hipas, 0);
        EXPECT_EQ(norder, norder_before);
        EXPECT_EQ(norderhi, 0);
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(rlvalue, 50.0);
        EXPECT_EQ(TRg, TRg_before);
    }
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(ks.val + ro.val + gsproto_cir.val + gsproto.val + gs.val, 0);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_TRUE(system.changes.empty() || system.changes.back() == cursor::normal);
    EXPECT_EQ(GetParam().synthesis_begun, !system.changes.empty() || stage == "synthesis");
}

// clang-format off
const stage_failure stage_failures[] = {
    {"rules",         false},
    {"side rules",    false},
    {"synthesis",     true},
    {"no circuit",    true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Stages, FailureAtEveryStage, ::testing::ValuesIn(stage_failures),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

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
    // The state a search leaves when its first pass gives up, and the retry it calls. The nested
    // run is the program's: the design between 50 and 50 ohms.
    void retry() {
        passive_run run;
        run.begin_synthesis_stage();
        run.keep_box(m->Equal, is_checked_and_visible(m->Equal));
        check(m->Equal, false);
        lopas = 0;
        hipas = 1;
        dist_terminations = 0;
        m->RetryWithoutSourceSearch(run, ladder_synthesis_calls, true, false, true);
    }
};

TEST_F(RetryTest, OneNestedPlainRunAndTheBoxesBack) {
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    std::vector<bool> source_box_at_runs;
    system.on_busy = [&source_box_at_runs] { source_box_at_runs.push_back(Main->SetSource->Checked()); };
    const unsigned passes = passive_result_passes;
    retry();
    ASSERT_EQ(sink.notices.size(), 1u) << all_notices();
    EXPECT_EQ(sink.notices[0], (notice{"WARNING", "Unable to Compute Desired Termination Resistance", "", false}));
    EXPECT_EQ(source_box_at_runs, (std::vector<bool>{false}));
    EXPECT_EQ(passive_result_passes, passes + 1);
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(hipas, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(dist_terminations, 0);
}

// Checking "Set Src Res" again after the second run marks that run's results stale; the box's
// handler redraws nothing meanwhile.
TEST_F(RetryTest, TheResultsAreStaleWhenTheRetryReturns) {
    TFreqGraf* display = open_frequency_display();
    const unsigned passes = passive_result_passes;
    retry();
    EXPECT_EQ(passive_result_passes, passes + 1);  // the nested run computed its results
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_FALSE(redrawn(display));
}

TEST_F(RetryTest, AFailingNestedRunIsReportedThereAndTheRetryGoesOn) {
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    int runs = 0;
    system.on_busy = [&runs] {
        ++runs;
        throw std::runtime_error("nested");
    };
    retry();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sink.reports, (std::vector<int>{19}));
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(dist_terminations, 0);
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
    WatchedSystem system;
    calvera::platform::ScopedServices scope(calvera::platform::service_set{
        &services_.folders, &services_.registry, &services_.launcher, &services_.clipboard, &system});
    retry();
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(system.changes, (std::vector<cursor>{cursor::busy, cursor::normal}));  // the nested run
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
class ShownPassiveCommandTest : public ShownMainWindowTest {};

// The program as started, on its own design: a fifth-order Butterworth low pass between 50 and
// 50 ohms, synthesised and shown.
TEST_F(ShownPassiveCommandTest, AFifthOrderButterworthIsFoundAndShown) {
    RecordingNoticeSink sink;
    ASSERT_EQ(itype, 2);
    ASSERT_EQ(norder, 5);
    ASSERT_EQ(Main->GenResistor->Text(), "50");
    ASSERT_EQ(Main->LoadResistor->Text(), "50");
    lhavecir = 0;
    const unsigned passes = passive_result_passes;
    Main->DrawCircuit->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    EXPECT_TRUE(sink.reports.empty());
    ASSERT_EQ(passive_result_passes, passes + 1);
    int shown = 0;
    for (int s = 1; s <= 8; ++s) {
        const TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
        if (w == nullptr || !w->Visible()) continue;
        ++shown;
        EXPECT_EQ(w->Caption(), "Lumped Filter " + std::to_string(s));
    }
    ASSERT_GT(shown, 0);
    for (int variant = 1; variant <= 8; ++variant) {
        if (cir[variant].icount < 1) continue;
        EXPECT_EQ(cir[variant].val, 1) << variant;
        EXPECT_GE(cir[variant].nele, 5) << variant;
    }
    EXPECT_EQ(lhavecir, 1);
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 50.0);
    // The other button runs the same command: with every lumped window hidden it synthesises
    // again instead of refreshing.
    for (int s = 1; s <= 8; ++s)
        if (TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get()) w->Hide();
    Main->DrawCircuitBack->Click();
    EXPECT_EQ(passive_result_passes, passes + 2);
    EXPECT_TRUE(Main->CirDrawWindows[1] && Main->CirDrawWindows[1]->Visible());
}

// The texts a lumped window paints now.
std::vector<std::string> painted_texts(TCirDraw& w) {
    std::vector<std::string> out;
    for (const CanvasCall& c : canvas_audit::painted(w))
        if (c.op == CanvasOp::TextOut) out.push_back(c.text);
    return out;
}

bool painted_text(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A new design synthesised into the open lumped windows: each shows the new ladder only, its
// values those of the textbook Butterworth prototype (g = 2 sin((2k - 1) pi / 2n), L = g R / w,
// C = g / (R w)), and nothing of the design before. The two annotation lines the user typed
// belong to the window and stay with it.
TEST_F(ShownPassiveCommandTest, ANewDesignInTheOpenWindowsShowsNothingOfTheOneBefore) {
    RecordingNoticeSink sink;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    Main->DrawCircuit->Click();
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_TRUE(w != nullptr && w->Visible());
    w->Annote->Click();
    w->Annote1->SetText("bench board 7");
    w->OKannote->Click();
    Application()->ProcessMessages();
    // Fifth order at 1 GHz: 12.88 nH, 1.967 pF and 6.366 pF.
    const std::vector<std::string> before = painted_texts(*w);
    for (const char* text : {"5th Order Low Pass Butterworth", "12.88 nH", "1.967 pF", "6.366 pF", "bench board 7"})
        EXPECT_TRUE(painted_text(before, text)) << text;
    Main->Order->SetText("3");
    Main->F1->SetText("2G");
    Application()->ProcessMessages();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_EQ(Main->CirDrawWindows[1].get(), w);
    ASSERT_TRUE(w->Visible());
    // Third order at 2 GHz between 50 ohms: g = 1, 2, 1 gives 1.592 pF and 7.958 nH.
    const std::vector<std::string> after = painted_texts(*w);
    for (const char* text : {"3rd Order Low Pass Butterworth", "Pass Band Frequency = 2.000 GHz", "bench board 7"})
        EXPECT_TRUE(painted_text(after, text)) << text;
    EXPECT_TRUE(painted_text(after, "1.592 pF") || painted_text(after, "7.958 nH"));
    for (const char* text : {"5th Order Low Pass Butterworth", "Pass Band Frequency = 1.000 GHz", "12.88 nH", "1.967 pF",
                             "6.366 pF", "L4", "C5", "R6"})
        EXPECT_FALSE(painted_text(after, text)) << text;
    // The same design in a window opened afresh paints the same texts but for the typed line
    // and the time stamp.
    const auto without_own = [](std::vector<std::string> texts) {
        std::erase_if(texts, [](const std::string& t) { return t == "bench board 7" || t.find(':') != std::string::npos; });
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    for (int s = 1; s <= 8; ++s)
        if (TCirDraw* other = Main->CirDrawWindows[static_cast<std::size_t>(s)].get()) other->Hide();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    // The same variant in whichever window shows it now.
    TCirDraw* again = nullptr;
    for (auto& slot : Main->CirDrawWindows)
        if (slot && slot->Visible() && !again) again = slot.get();
    ASSERT_NE(again, nullptr);
    const std::vector<std::string> fresh = painted_texts(*again);
    EXPECT_FALSE(painted_text(fresh, "bench board 7"));
    EXPECT_EQ(without_own(after), without_own(fresh));
}

// The quality factors of the inductors or capacitors of the circuit a lumped window analyses.
std::vector<double> part_qs(const TCirDraw& w, std::uint8_t kind) {
    std::vector<double> out;
    if (w.Working == nullptr) return out;
    const circuit& c = *w.Working;
    for (int j = 1; j <= c.nele; ++j)
        if (c.typ[j] == kind) out.push_back(static_cast<double>(c.sizq[j]));
    return out;
}

// Part Q typed while the lumped windows are open is read by the next "Synthesize Filter": the
// parts edits have no handler of their own, so the windows are built again with the new losses
// instead of being refreshed with the old ones. An unchanged Q keeps the refresh.
TEST_F(ShownPassiveCommandTest, PartQTypedWithTheWindowsOpenReachesTheCircuit) {
    RecordingNoticeSink sink;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    Main->Lqdef->SetText("50");
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_TRUE(w != nullptr && w->Visible());
    ASSERT_FALSE(part_qs(*w, circuit::inductor).empty());
    for (double q : part_qs(*w, circuit::inductor)) EXPECT_EQ(q, 50.0);
    const unsigned passes = passive_result_passes;
    Main->DrawCircuit->Click();
    EXPECT_EQ(passive_result_passes, passes) << "an unchanged design is refreshed";
    for (const char* typed : {"20", "Inf"}) {
        SCOPED_TRACE(typed);
        Main->Lqdef->SetText(typed);
        Main->Cqdef->SetText("200");
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        w = Main->CirDrawWindows[1].get();
        ASSERT_TRUE(w != nullptr && w->Visible());
        const double q = std::string(typed) == "Inf" ? 0.0 : 20.0;
        for (double v : part_qs(*w, circuit::inductor)) EXPECT_EQ(v, q);
        for (double v : part_qs(*w, circuit::capacitor)) EXPECT_EQ(v, 200.0);
    }
    EXPECT_EQ(passive_result_passes, passes + 2);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
}

TEST_F(ShownPassiveCommandTest, AClickOnTheButtonRunsTheCommand) {
    ASSERT_TRUE(Main->DrawCircuit->Visible());
    lhavecir = 0;
    QWidget* button = qt_widget(Main->DrawCircuit);
    ASSERT_NE(button, nullptr);
    const unsigned passes = passive_result_passes;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(passive_result_passes, passes + 1);
    EXPECT_EQ(lhavecir, 1);
}

}  // namespace

// The automatic re-synthesis of the open result windows: which command runs for which windows,
// its guards, what it marks stale, the choice it puts back, and the focus repair of the edit
// variants. The commands are counting doubles.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "../spec_edits_support.h"
#include "ui/commands/auto_resynthesis.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"

namespace {

int circuit_runs = 0;
int line_runs = 0;
std::vector<int> active_runs;  // the "Active Implementation" / "Switched Capacitor" item at each run
bool throw_in_command = false;
bool notice_in_command = false;
bool painted_in_command = false;
TRadioGroup* recorded_group = nullptr;

void count_circuit(TMain&) {
    ++circuit_runs;
    if (notice_in_command) notice_shown = 1;
    if (painted_in_command) notice_painted = 1;
    if (throw_in_command) throw std::runtime_error("synthesis failed");
}
void count_line(TMain&) { ++line_runs; }
void record_active(TMain&) { active_runs.push_back(recorded_group->ItemIndex()); }

class AutoResynthesisTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        circuit_runs = line_runs = 0;
        active_runs.clear();
        throw_in_command = notice_in_command = false;
        recorded_group = m->ActType;
        resynthesis_doubles = {count_circuit, count_line, record_active};
        implementation = {};
        vanter_mode = 0;
        auto_update = 1;
    }
    void TearDown() override {
        for (TForm* w : opened) delete w;
        opened.clear();
        resynthesis_doubles = {};
        auto_update = 0;
        implementation = {};
        SpecEditTest::TearDown();
    }
    template <class W, class Table>
    W* open_in(Table& table, std::size_t slot) {
        auto* w = new W(m);
        w->Show();
        table[slot] = w;
        opened.push_back(w);
        return w;
    }
    std::vector<TForm*> opened;
};

TEST_F(AutoResynthesisTest, GuardsOfTheLumpedAndLineRuns) {
    open_in<TCirDraw>(m->CirDrawWindows, 1);
    open_in<TCirTline>(m->CirTlineWindows, 1);
    struct guard_case {
        bool implementation_on, automatic, panel;
        int runs;
    };
    const guard_case cases[] = {
        {true, true, false, 1},
        {false, true, false, 0},
        {true, false, false, 0},  // real-time updates off
        {true, true, true, 0},    // the one-page panel
    };
    for (const guard_case& c : cases) {
        implementation.passive = implementation.transline = c.implementation_on;
        auto_update = c.automatic;
        vanter_mode = c.panel;
        circuit_runs = line_runs = 0;
        lhavecir = lhavetrn = 1;
        m->AutoResynthLumped();
        m->AutoResynthLine();
        EXPECT_EQ(circuit_runs, c.runs);
        EXPECT_EQ(line_runs, c.runs);
        // The results are marked stale whatever the guards say.
        EXPECT_EQ(lhavecir, 0);
        EXPECT_EQ(lhavetrn, 0);
        EXPECT_EQ(auto_update, c.automatic || c.runs > 0 ? 1 : 0);
    }
    vanter_mode = 0;
}

TEST_F(AutoResynthesisTest, WindowsOfSlotsOneToEightCount) {
    implementation.passive = implementation.transline = 1;
    // The one-page panel's window (slot 0) alone: nothing to re-synthesise.
    open_in<TCirDraw>(m->CirDrawWindows, 0);
    m->AutoResynthLumped();
    EXPECT_EQ(circuit_runs, 0);
    // Slot 8, the last window of a run, is re-synthesised.
    open_in<TCirDraw>(m->CirDrawWindows, 8);
    open_in<TCirTline>(m->CirTlineWindows, 8);
    m->AutoResynthLumped();
    m->AutoResynthLine();
    EXPECT_EQ(circuit_runs, 1);
    EXPECT_EQ(line_runs, 1);
    // A hidden window does not count.
    m->CirDrawWindows[8]->Hide();
    m->AutoResynthLumped();
    EXPECT_EQ(circuit_runs, 1);
}

TEST_F(AutoResynthesisTest, AFailingCommandLeavesRealTimeUpdatesOn) {
    RecordingNoticeSink sink;
    implementation.passive = 1;
    open_in<TCirDraw>(m->CirDrawWindows, 3);
    throw_in_command = true;
    m->AutoResynthLumped();
    EXPECT_EQ(circuit_runs, 1);
    ASSERT_EQ(sink.reports, std::vector<int>{63});
    EXPECT_EQ(auto_update, 1);
}

TEST_F(AutoResynthesisTest, ActiveWindowsAreRebuiltInTheirOrderAndTheChoiceComesBack) {
    open_in<TCirAct>(m->CirActWindows, 7);  // leap frog
    open_in<TCirAct>(m->CirActWindows, 0);  // Thomas 1
    m->ActType->SetItemIndex(m->ActType->Items()->IndexOf("MFB"));
    implementation.active = 1;  // (the choice's refresh derives the flags from the lumped page)
    m->AutoResynthActive();
    // Thomas 1 (item 0) first, then the leap frog (item 5).
    EXPECT_EQ(active_runs, (std::vector<int>{0, 5}));
    EXPECT_EQ(selected_text(m->ActType), "MFB");
    EXPECT_EQ(auto_update, 1);
    // No window open: no run, the choice untouched.
    for (TForm* w : opened) w->Hide();
    active_runs.clear();
    implementation.active = 1;
    m->AutoResynthActive();
    EXPECT_TRUE(active_runs.empty());
    EXPECT_EQ(selected_text(m->ActType), "MFB");
}

// The open discrete frequency window is recomputed before the switched-capacitor windows are
// rebuilt.
TEST_F(AutoResynthesisTest, SwitchedCapacitorRunRegraphsFirst) {
    recorded_group = m->SwitchType;
    impl("SwCap");
    refresh();
    impl("SwCap");  // (the refresh derives the flags from the lumped page)
    TFreqGraf* display = open_frequency_display();
    m->AutoResynthSwitchedCap();
    EXPECT_TRUE(redrawn(display));  // also with no switched-capacitor window open
    EXPECT_TRUE(active_runs.empty());
    EXPECT_EQ(auto_update, 1);
    open_in<TCirAct>(m->CirActWindows, 11);  // parallel
    open_in<TCirAct>(m->CirActWindows, 10);  // cascade
    m->SwitchType->SetItemIndex(0);
    m->AutoResynthSwitchedCap();
    EXPECT_TRUE(redrawn(display));
    EXPECT_EQ(active_runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(m->SwitchType->ItemIndex(), 0);
    // Real-time updates off: nothing at all.
    auto_update = 0;
    m->AutoResynthSwitchedCap();
    EXPECT_FALSE(redrawn(display));
    EXPECT_EQ(active_runs.size(), 2u);
}

TEST_F(AutoResynthesisTest, EditVariantGivesTheCaretBackAfterANotice) {
    implementation.passive = 1;
    open_in<TCirDraw>(m->CirDrawWindows, 1);
    m->Show();
    TEdit* edit = m->Lqdef;  // an edit whose change stores nothing
    edit->SetText("12345");
    edit->SetSelStart(2);
    notice_in_command = true;
    m->AutoResynthLumpedFromEdit(edit);
    EXPECT_EQ(circuit_runs, 1);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(m->ActiveControl(), edit);
    EXPECT_EQ(notice_shown, 0);
    // Without a notice the focus stays where the run left it.
    notice_in_command = false;
    m->F1->SetFocus();
    m->AutoResynthLumpedFromEdit(edit);
    EXPECT_EQ(circuit_runs, 2);
    EXPECT_NE(m->ActiveControl(), edit);
    // A notice box that only painted (the command's own notice mark already cleared again, as a
    // failed synthesis does) gives the focus back too; the mark is clear afterwards.
    painted_in_command = true;
    edit->SetSelStart(4);
    m->F1->SetFocus();
    m->AutoResynthLumpedFromEdit(edit);
    painted_in_command = false;
    EXPECT_EQ(m->ActiveControl(), edit);
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(notice_painted, 0);
}

}  // namespace

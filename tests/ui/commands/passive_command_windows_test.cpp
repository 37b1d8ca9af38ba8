// The result windows of "Synthesize Filter" in the running main window: which window shows
// which found variant, the cascade, the release of the windows a run no longer fills, the
// real-time marks, the view boxes and tube types a circuit offers, the bytes a failed set-up
// leaves, and the whole command from the button (pictures lumped_results_*.png in the build
// folder show the windows as the user sees them), a lumped diplexer's channels included, each
// sent to the host by its window's "Tavik >".
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/filter_title.h"
#include "graph/spec_summary.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/passive_run.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/param_from_main.h"
#include "ui/commands/passive_command.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/result_windows.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../host_export/recorded_host_session.h"
#include "../ui_test_support.h"

namespace {

using namespace ladder_test;
using view = lumped_window_rules::view;

class ResultWindowStageTest : public LumpedWindowFixture {
protected:
    void TearDown() override {
        // A window given a permanent form's name is only closed by the release.
        for (TRef<TCirDraw>& w : Main->CirDrawWindows)
            if (w && w->Name() == "graphics") w->SetName("LeftOver");
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        filling_result_windows = false;
        lhavecir = 0;
        LumpedWindowFixture::TearDown();
    }
    // A 5th-order 50/50 ohm Butterworth low pass in slot 1, copied into the other slots with
    // the first element's value scaled by the slot number, so each slot is told apart.
    void variants() {
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, 2.5e5));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(cir[1].nele, 5);
        for (int s = 2; s <= 8; ++s) {
            for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b}) {
                (*t)[s] = (*t)[1];
                (*t)[s].siz[1] *= s;
            }
        }
    }
    // The same design entered in the main window, as "Synthesize Filter" reads it, with the
    // program's own synthesis controls.
    void design_in_main_window() {
        guard_.reset();
        const auto pick = [](TRadioGroup* group, const std::string& item) {
            const int index = group->Items()->IndexOf(item);
            ASSERT_GE(index, 0) << item;
            group->SetItemIndex(index);
        };
        const auto type = [](TEdit* edit, const std::string& text) {
            if (edit->Text() == text) edit->SetText(text + " ");
            edit->SetText(text);
        };
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Lumped"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, "Butterworth"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->HiLoPass, "Low Pass"));
        Main->RefreshControls();
        type(Main->Order, "5");
        type(Main->F1, "1");
        type(Main->GenResistor, "50");
        type(Main->LoadResistor, "50");
        Main->Fseries->SetChecked(true);
        Main->Fshunt->SetChecked(true);
        gs.val = 0;
        lhavecir = 0;
    }
    static TCirDraw* window(int s) { return Main->CirDrawWindows[static_cast<std::size_t>(s)].get(); }
    // The window of slot `s` with variant `variant`, on screen, as an earlier run left it.
    static TCirDraw* earlier_window(int s, int variant) {
        TCirDraw* w = open_lumped_window(s, variant);
        Application()->ProcessMessages();
        return w;
    }
    static void find(passive_run& run, std::initializer_list<int> highest_first) {
        for (int v : highest_first) run.add_found(v);
    }
    static long double first_value(const TCirDraw* w) {
        return const_cast<TCirDraw*>(w)->record(view::view_plain, 0).siz[1];
    }
    RecordingNoticeSink sink_;
};

TEST_F(ResultWindowStageTest, EachFoundVariantGetsTheWindowOfItsRank) {
    ASSERT_NO_FATAL_FAILURE(variants());
    for (int s = 4; s <= 6; ++s) ASSERT_NE(earlier_window(s, 1), nullptr);
    const TRef<TCirDraw> old4(window(4));
    passive_run run;
    find(run, {7, 4, 2});
    show_passive_results(run);
    const int expected_variant[] = {0, 2, 4, 7};
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE("window " + std::to_string(s));
        const TCirDraw* w = window(s);
        ASSERT_NE(w, nullptr);
        const int v = expected_variant[s];
        EXPECT_EQ(first_value(w), cir[v].siz[1]);
        EXPECT_EQ(w->Caption(), "Lumped Filter " + std::to_string(s));
        EXPECT_EQ(w->WindowNumber, s);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(cir[v].icount, s);
        EXPECT_EQ(cir_def[v].icount, s);
    }
    for (int s = 4; s <= 8; ++s) EXPECT_EQ(window(s), nullptr) << s;
    EXPECT_FALSE(old4);  // destroyed, not only hidden
    // The digit handlers stay quiet until the notice stage; the other bytes are back.
    EXPECT_TRUE(filling_result_windows);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_EQ(raise_result_windows, 1);
}

TEST_F(ResultWindowStageTest, ALaterRunRefillsTheSameWindowsInPlace) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* w1 = earlier_window(1, 1);
    TCirDraw* w2 = earlier_window(2, 1);
    ASSERT_NE(w2, nullptr);
    w1->SetBounds(300, 250, 520, 410);
    passive_run run;
    find(run, {5, 3});
    show_passive_results(run);
    EXPECT_EQ(window(1), w1);
    EXPECT_EQ(window(2), w2);
    EXPECT_EQ(first_value(w1), cir[3].siz[1]);
    EXPECT_EQ(first_value(w2), cir[5].siz[1]);
    EXPECT_EQ(w1->Left(), 300);
    EXPECT_EQ(w1->Top(), 250);
    EXPECT_EQ(w1->Width(), 520);
    EXPECT_EQ(w1->Height(), 410);
}

TEST_F(ResultWindowStageTest, WithNothingOnScreenTheHighestWindowStartsTheCascade) {
    ASSERT_NO_FATAL_FAILURE(variants());
    cascade_index = 3;
    passive_run run;
    find(run, {3, 2, 1});
    show_passive_results(run);
    ASSERT_NE(window(1), nullptr);
    // Window 3 was placed first (cascade position 0), window 1 last.
    EXPECT_EQ(cascade_index, 2);
    EXPECT_EQ(window(2)->Left() - window(3)->Left(), cascade_step);
    EXPECT_EQ(window(1)->Left() - window(2)->Left(), cascade_step);
    EXPECT_EQ(window(2)->Top() - window(3)->Top(), cascade_step);
    EXPECT_EQ(window(3)->Left(), cascade_x);
    EXPECT_EQ(window(3)->Top(), cascade_y);
}

TEST_F(ResultWindowStageTest, WithAWindowOnScreenNewWindowsContinueTheCascade) {
    ASSERT_NO_FATAL_FAILURE(variants());
    ASSERT_NE(earlier_window(1, 1), nullptr);
    cascade_index = 1;
    passive_run run;
    find(run, {3, 2, 1});
    show_passive_results(run);
    EXPECT_EQ(cascade_index, 3);
}

// Results of a diplexer after those of another design, or the reverse: the cascade starts
// again (the new window takes position 1 after the reset instead of following on).
TEST_F(ResultWindowStageTest, AChangeOfDiplexerStateRestartsTheCascade) {
    struct row {
        const char* name;
        bool before;
        std::uint8_t d1, d2;
        int index_after;
    };
    const row rows[] = {
        {"plain after plain", false, 0, 0, 3},
        {"Diplexer 1 after plain", false, 1, 0, 1},
        {"Diplexer 2 after plain", false, 0, 1, 1},
        {"plain after a diplexer", true, 0, 0, 1},
        {"diplexer after a diplexer", true, 1, 0, 3},
    };
    ASSERT_NO_FATAL_FAILURE(variants());
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(earlier_window(1, 1), nullptr);
        release_window(Main->CirDrawWindows[2]);
        cir[1].param.diplex = r.d1;
        cir[1].param.diplex2 = r.d2;
        cascade_index = 2;
        passive_run run;
        run.previous_two_channel = r.before;
        find(run, {2, 1});
        show_passive_results(run);
        ASSERT_NE(window(2), nullptr);
        EXPECT_EQ(cascade_index, r.index_after);
    }
}

TEST_F(ResultWindowStageTest, WhileAGraphRangeChangeRunsNothingIsReleased) {
    ASSERT_NO_FATAL_FAILURE(variants());
    for (int s = 1; s <= 5; ++s) ASSERT_NE(earlier_window(s, 1), nullptr);
    const long double shown = first_value(window(1));
    range_regraph = 1;
    passive_run run;
    find(run, {2});
    show_passive_results(run);
    for (int s = 1; s <= 5; ++s) EXPECT_NE(window(s), nullptr) << s;
    // The create handler keeps what the window showed; the window number is still written.
    EXPECT_EQ(first_value(window(1)), shown);
    EXPECT_EQ(cir[2].icount, 1);
}

TEST_F(ResultWindowStageTest, APermanentFormNameIsClosedButKept) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* odd = earlier_window(5, 1);
    ASSERT_NE(odd, nullptr);
    odd->SetName("graphics");
    passive_run run;
    find(run, {1});
    show_passive_results(run);
    EXPECT_EQ(window(5), odd);
    EXPECT_FALSE(odd->Visible());
}

TEST_F(ResultWindowStageTest, AFailingCloseHandlerEmptiesItsSlotAndTheNextSlotIsHandled) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* bad = earlier_window(5, 1);
    ASSERT_NE(earlier_window(6, 1), nullptr);
    bad->OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("close"); };
    passive_run run;
    find(run, {1});
    EXPECT_NO_THROW(show_passive_results(run));
    EXPECT_EQ(window(5), nullptr);
    EXPECT_EQ(window(6), nullptr);
    EXPECT_TRUE(sink_.reports.empty());
}

TEST_F(ResultWindowStageTest, ALumpedRunLeavesSlotZeroAndTheDistributedWindowsAlone) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* panel_window = nullptr;
    {
        byte_guard building(creating_result_window, std::uint8_t{1});
        Main->CirDrawWindows[0] = CreateForm<TCirDraw>(Main);
        panel_window = window(0);
    }
    panel_window->Show();
    Main->CirTlineWindows[6] = CreateForm<TCirTline>(Main);
    TCirTline* line = Main->CirTlineWindows[6].get();
    line->Show();
    passive_run run;
    find(run, {1});
    show_passive_results(run);
    EXPECT_EQ(window(0), panel_window);
    EXPECT_EQ(panel_window->WindowNumber, 0);
    EXPECT_EQ(Main->CirTlineWindows[6].get(), line);
    EXPECT_TRUE(line->Visible());
}

// A distributed run fills the distributed windows of its found variants and releases the
// others; the lumped windows stay as they were.
TEST_F(ResultWindowStageTest, ADistributedRunFillsOnlyTheDistributedWindows) {
    ASSERT_NO_FATAL_FAILURE(variants());
    // Ideal lines: the low pass at 40 kHz is no microstrip filter (its lines on the default
    // alumina cannot meet the band edge, and such a variant is dropped).
    Main->PhysType->SetItemIndex(0);
    TCirDraw* lumped = earlier_window(3, 1);
    Main->CirTlineWindows[4] = CreateForm<TCirTline>(Main);
    Main->CirTlineWindows[4]->Show();
    passive_run run;
    run.distributed = true;
    find(run, {2, 1});
    show_passive_results(run);
    EXPECT_EQ(window(3), lumped);
    EXPECT_EQ(window(1), nullptr);
    ASSERT_NE(Main->CirTlineWindows[1].get(), nullptr);
    ASSERT_NE(Main->CirTlineWindows[2].get(), nullptr);
    EXPECT_EQ(Main->CirTlineWindows[1]->Caption(), "Distributed Filter 1");
    EXPECT_EQ(Main->CirTlineWindows[4].get(), nullptr);
    EXPECT_TRUE(filling_result_windows);
    // The in-loop release of each kind takes its own window.
    ASSERT_NE(passive_windows.release_slot_window, nullptr);
    passive_windows.release_slot_window(2, true);
    EXPECT_EQ(Main->CirTlineWindows[2].get(), nullptr);
    passive_windows.release_slot_window(3, false);
    EXPECT_EQ(window(3), nullptr);
}

TEST_F(ResultWindowStageTest, ARealTimeMarkKeepsItsWindowFromBeingShown) {
    ASSERT_NO_FATAL_FAILURE(variants());
    ASSERT_NE(earlier_window(1, 1), nullptr);
    cir[2].rtu = 1;
    passive_run run;
    find(run, {2, 1});
    show_passive_results(run);
    ASSERT_NE(window(2), nullptr);
    EXPECT_FALSE(window(2)->Visible());
    EXPECT_EQ(window(2)->Caption(), "Lumped Filter 2");
    EXPECT_TRUE(window(1)->Visible());
    EXPECT_EQ(cir[2].rtu, 1);
}

TEST_F(ResultWindowStageTest, WithNoLumpedWindowOnScreenTheRealTimeMarksGo) {
    ASSERT_NO_FATAL_FAILURE(variants());
    for (circuit& c : cir) c.rtu = 1;
    passive_run run;
    find(run, {2});
    show_passive_results(run);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(cir[s].rtu, 0) << s;
    EXPECT_EQ(cir[0].rtu, 1);
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->Visible());
}

// A set-up that fails half way: the paint, build and raise bytes are back, and the command
// reports the failure with everything it held put back.
TEST_F(ResultWindowStageTest, AFailedSetUpLeavesNoGuardByteSet) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* w = earlier_window(1, 1);
    ASSERT_NE(w, nullptr);
    // Without a coupled-resonator circuit the checked box is cleared, and its handler fails.
    w->Reso->SetChecked(true);
    w->Reso->OnClick = [](TObject*) { throw std::runtime_error("view"); };
    passive_run run;
    find(run, {1});
    EXPECT_THROW(show_passive_results(run), std::runtime_error);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_EQ(raise_result_windows, 1);
}

// The same failure in the command: its catch-all reports it once, and the bytes it held while
// it built the windows are back, the filling byte too.
TEST_F(ResultWindowStageTest, TheCommandReportsAFailedSetUpWithItsBytesBack) {
    ASSERT_NO_FATAL_FAILURE(design_in_main_window());
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    TCirDraw* w = window(1);
    ASSERT_NE(w, nullptr);
    w->Reso->SetChecked(true);
    w->Reso->OnClick = [](TObject*) { throw std::runtime_error("view"); };
    lhavecir = 0;  // the design changed: the command synthesises again
    ifailpont = 0;
    Main->DrawCircuit->Click();
    EXPECT_EQ(sink_.reports, std::vector<int>{passive_command_failure_point});
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_FALSE(filling_result_windows);
    EXPECT_EQ(raise_result_windows, 1);
    w->Reso->OnClick = nullptr;
}

// The view boxes and the tube types follow the circuit of the window (one row per case).
TEST_F(ResultWindowStageTest, ViewBoxesAndTubeTypesFollowTheCircuit) {
    struct row {
        const char* name;
        std::uint8_t crossonly, crosstub;
        bool resonators;           // a coupled-resonator circuit ("C", no balance) exists
        bool reso_checked, tubular_checked, cross_shown;
        int tube_items;            // the tube-type list before
        int inductor_lead, low_pass_approx;  // element counts of the two tubular circuits
        // afterwards
        bool reso_after, tubular_after, cross_checked, cross_enabled, reso_shown, tubular_shown;
        std::vector<std::string> tubes;
    };
    const std::vector<std::string> four = {"Inductor Lead", "Capacitor Lead", "Minimum Parts", "Shunt Outer L"};
    std::vector<std::string> five = four;
    five.push_back("Low Pass Approx");
    const std::vector<std::string> two = {"Inductor Lead", "Shunt Outer L"};
    const row rows[] = {
        {"plain ladder, no resonators: both marks go", 0, 0, false, true, true, false, 4, 0, 0,
         false, false, false, true, false, false, four},
        {"resonators exist: the marks stay, the resonator box is offered", 0, 0, true, true, true, false, 4, 0, 0,
         true, true, false, true, true, false, four},
        {"cross-coupled tubular keeps its marks and shows the boxes", 0, 1, false, true, true, false, 4, 3, 0, true,
         true, false, true, true, true, two},
        {"cross only, box shown: checked and fixed", 1, 0, false, false, false, true, 4, 0, 0, false, false, true,
         false, false, false, four},
        {"cross only, box hidden: checked, enabled", 1, 0, false, false, false, false, 4, 0, 0, false, false, true,
         true, false, false, four},
        {"two tubes back to four", 0, 0, false, false, false, false, 2, 3, 1, false, false, false, true, false, false,
         four},
        {"two tubes back to five", 0, 0, false, false, false, false, 2, 3, 2, false, false, false, true, false, false,
         five},
        {"five tubes, empty low pass approx: four", 0, 0, false, false, false, false, 5, 3, 0, false, false, false,
         true, false, false, four},
        {"five tubes, one-element low pass approx: unchanged", 0, 0, false, false, false, false, 5, 3, 1, false, false,
         false, true, false, false, five},
        {"one-element inductor lead: list unchanged", 0, 1, false, false, false, false, 4, 1, 0, false, false, false,
         true, true, true, four},
    };
    ASSERT_NO_FATAL_FAILURE(variants());
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        TCirDraw* w = earlier_window(1, 1);
        ASSERT_NE(w, nullptr);
        cir[2].lcrossonly = r.crossonly;
        cir[2].lcrosstub = r.crosstub;
        circuit& res = design_objects().variant_tables[variant_res][1][2];
        res.clear();
        if (r.resonators) {
            res = cir_def[2];
            res.val = 1;
        }
        w->Cross->SetVisible(r.cross_shown);
        w->Reso->SetVisible(false);
        w->Tubular->SetVisible(false);
        w->Reso->SetChecked(r.reso_checked);
        w->Tubular->SetChecked(r.tubular_checked);
        w->Cross->SetChecked(false);
        TStrings* tubes = w->TubeType->Items();
        tubes->Clear();
        const std::vector<std::string>& before = r.tube_items == 2 ? two : r.tube_items == 5 ? five : four;
        for (const std::string& t : before) tubes->Add(t);
        w->record(view::view_tubaltL, 1).nele = r.inductor_lead;
        w->record(view::view_tubaltT, 1).nele = r.low_pass_approx;
        bool placed = true;
        ShowLumpedResult(w, false, 1, 2, 1, &placed);
        EXPECT_EQ(w->Reso->Checked(), r.reso_after);
        EXPECT_EQ(w->Tubular->Checked(), r.tubular_after);
        EXPECT_EQ(w->Cross->Checked(), r.cross_checked);
        EXPECT_EQ(w->Cross->Enabled(), r.cross_enabled);
        EXPECT_EQ(w->Reso->Visible(), r.reso_shown);
        EXPECT_EQ(w->Tubular->Visible(), r.tubular_shown);
        std::vector<std::string> after;
        for (int i = 0; i < tubes->Count(); ++i) after.push_back(tubes->Strings(i));
        EXPECT_EQ(after, r.tubes);
        release_window(Main->CirDrawWindows[1]);
        w = nullptr;
    }
}

// A window already on screen: its transfer-function window closes while "F(S)" is hidden, and
// its open response windows are computed again, base curves included, for the new circuit; a
// new window gets none of this.
TEST_F(ResultWindowStageTest, AWindowOnScreenHasItsResponseWindowsMarkedStale) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* w = earlier_window(1, 1);
    ASSERT_NE(w, nullptr);
    take_unread_graph_limits(*Main);
    w->FreqGraph = CreateForm<TFreqGraf>(Main);
    w->FreqGraph->Show();
    // Records of an earlier circuit: valid, with a point count no fill of the graph range gives.
    for (data* d : {&w->FreqGraph->current(), &w->FreqGraph->base()}) {
        d->val = 1;
        d->npts = 7;
    }
    w->TFWindow = CreateForm<TForm>(Main);
    w->TFWindow->Show();
    w->Sfil->SetVisible(false);
    bool placed = true;
    ShowLumpedResult(w, true, 1, 1, 1, &placed);
    EXPECT_EQ(w->FreqGraph->current().val, 1);
    EXPECT_NE(w->FreqGraph->current().npts, 7);
    EXPECT_NE(w->FreqGraph->base().npts, 7);
    EXPECT_FALSE(w->TFWindow && w->TFWindow->Visible());
    EXPECT_EQ(raise_result_windows, 1);
    // "Parts List 1" chosen: the part-list handler runs instead, and nothing is marked.
    w->PartsSel->Items()->Clear();
    for (const char* item : {"Caps Select", "Ideal Parts", "Parts List 1"}) w->PartsSel->Items()->Add(item);
    w->PartsSel->SetItemIndex(2);
    w->FreqGraph->current().npts = 7;
    ShowLumpedResult(w, true, 1, 1, 1, &placed);
    EXPECT_EQ(w->FreqGraph->current().npts, 7);
    release_window(w->FreqGraph);
    release_window(w->TFWindow);
}

TEST_F(ResultWindowStageTest, AnOpenNetlistPanelIsRefilledWithTheNewCircuit) {
    ASSERT_NO_FATAL_FAILURE(variants());
    TCirDraw* w = earlier_window(1, 1);
    ASSERT_NE(w, nullptr);
    w->NetListClick(w);
    ASSERT_TRUE(w->NetBox->Visible());
    cir[3].siz[1] = 7.5e-6L;
    cir_def[3].siz[1] = 7.5e-6L;
    bool placed = true;
    ShowLumpedResult(w, true, 1, 3, 1, &placed);
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_EQ(refill_netlists, 0);
    EXPECT_NE(w->DataNet->Lines()->Text().find("7.5E-06"), std::string::npos) << w->DataNet->Lines()->Text();
}

// The second click on an unchanged design refreshes the open windows instead of synthesising
// again: the same windows, nothing new, no hourglass.
TEST_F(ResultWindowStageTest, ASecondClickOnAnUnchangedDesignRefreshesTheOpenWindows) {
    ASSERT_NO_FATAL_FAILURE(design_in_main_window());
    using cursor = calvera::platform::RecordingSystemActions::cursor;
    services_.system.cursor_changes.clear();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    EXPECT_EQ(services_.system.cursor_changes, (std::vector<cursor>{cursor::busy, cursor::normal}));
    EXPECT_EQ(lhavecir, 1);
    std::vector<TCirDraw*> first;
    for (int s = 1; s <= 8; ++s) first.push_back(window(s));
    ASSERT_NE(first[0], nullptr);
    const unsigned passes = passive_result_passes;
    services_.system.cursor_changes.clear();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(services_.system.cursor_changes.empty());
    EXPECT_EQ(passive_result_passes, passes);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(window(s), first[static_cast<std::size_t>(s - 1)]) << s;
    EXPECT_TRUE(sink_.notices.empty());
}

// A design the user asks for and the program refuses leaves no window of the earlier design
// open: the earlier circuit under the new entries would read as the result of what was typed.
// The frozen copy the user made stays (captioned as a copy), and the next accepted design opens
// its windows again. Each refusal says why in one notice.
struct refused_entry {
    const char* name;
    void (*enter)(TMain&);
    const char* line1;
};

void PrintTo(const refused_entry& r, std::ostream* os) { *os << r.name; }

class RefusedDesignWindows : public ResultWindowStageTest, public ::testing::WithParamInterface<refused_entry> {};

TEST_P(RefusedDesignWindows, CloseTheEarlierDesignsWindowsAndKeepItsFrozenCopy) {
    const refused_entry& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(design_in_main_window());
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(sink_.notices.empty());
    TCirDraw* earlier = window(1);
    ASSERT_NE(earlier, nullptr);
    ASSERT_TRUE(earlier->Visible());
    earlier->Frequency->Click();
    const TRef<TFreqGraf> earlier_graph(earlier->FreqGraph.get());
    ASSERT_TRUE(earlier_graph);
    earlier->Freeze->Click();
    TRef<TCirDraw> frozen;
    for (const TRef<TCirDraw>& f : Main->FrozenCirDraw)
        if (f) frozen = f;
    ASSERT_TRUE(frozen);
    ASSERT_EQ(frozen->Caption(), "Lumped Filter 1 --FROZEN");
    std::vector<TRef<TCirDraw>> live;
    for (int s = 1; s <= 8; ++s)
        if (window(s) != nullptr) live.emplace_back(window(s));

    r.enter(*Main);
    Main->RefreshControls();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, r.line1);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(window(s), nullptr) << "window " << s;
    for (const TRef<TCirDraw>& w : live) EXPECT_FALSE(w) << "destroyed, not only hidden";
    EXPECT_FALSE(earlier_graph) << "its response window goes with it";
    ASSERT_TRUE(frozen);
    EXPECT_TRUE(frozen->Visible());

    // The entries of the earlier design again: its window opens anew.
    sink_.notices.clear();
    ASSERT_NO_FATAL_FAILURE(design_in_main_window());
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(sink_.notices.empty());
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->Visible());
    EXPECT_EQ(window(1)->Working->param.norder, 5);
}

void type_entry(TEdit* edit, const char* text) {
    if (edit->Text() == text) edit->SetText(std::string(text) + " ");
    edit->SetText(text);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedDesignWindows,
    ::testing::Values(
        refused_entry{"order_above_the_limit", [](TMain& m) { type_entry(m.Order, "21"); },
                      "Maximum Allowable Order for Analog and IIR Filters is 20"},
        refused_entry{"even_chebyshev_without_its_option",
                      [](TMain& m) {
                          m.FilType->SetItemIndex(m.FilType->Items()->IndexOf("Chebyshev I"));
                          type_entry(m.Order, "4");
                          m.SourceCmp->SetChecked(false);
                          m.EvenOrder->SetChecked(false);
                      },
                      "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parasitics page's default part Qs reach the run the button starts: a typed "Def Ind Q" or
// "Def Cap Q" makes the ladder a lossy one (its window offers "Q"/"Res" and analyses with losses),
// "Inf" in both a lossless one again.
TEST_F(ResultWindowStageTest, TypedPartQsReachTheRun) {
    struct qs {
        const char* inductor;
        const char* capacitor;
        double want_l, want_c;
    };
    for (const qs& c : {qs{"100", "250", 100, 250}, qs{"1k", "Inf", 1000, 0}, qs{"Inf", "Inf", 0, 0},
                        qs{"-5", "50", 0, 50}}) {
        SCOPED_TRACE(std::string(c.inductor) + " / " + c.capacitor);
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(design_in_main_window());
        Main->Lqdef->SetText(c.inductor);
        Main->Cqdef->SetText(c.capacitor);
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        EXPECT_EQ(qind, c.want_l);
        EXPECT_EQ(qcap, c.want_c);
        ASSERT_NE(window(1), nullptr);
        const circuit& drawn = window(1)->record(view::view_plain, 0);
        ASSERT_EQ(drawn.nele, 5);
        EXPECT_EQ(drawn.lares != 0, c.want_l != 0 || c.want_c != 0);
    }
    Main->Lqdef->SetText("Inf");
    Main->Cqdef->SetText("Inf");
    read_part_losses_from_window(*Main);
    EXPECT_EQ(qind, 0.0);
    EXPECT_EQ(qcap, 0.0);
}

// "Synthesize Filter" on a 5th-order 50/50 ohm Butterworth low pass, floating and embedded: one
// "Lumped Filter n" window per found variant at its cascade place, each drawing the ladder of
// its variant. The pictures are kept in the build folder for review.
TEST_F(ResultWindowStageTest, TheButtonShowsTheLumpedFilterWindows) {
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "floating");
        if (embedded)
            Main->EmbeddedWindows1Click(nullptr);
        else
            Main->FloatingWindows1Click(nullptr);
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(design_in_main_window());
        sink_.notices.clear();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        EXPECT_TRUE(sink_.notices.empty());
        EXPECT_TRUE(sink_.reports.empty());
        int shown = 0;
        while (shown < 8 && window(shown + 1) != nullptr) ++shown;
        ASSERT_GE(shown, 1);
        for (int s = shown + 1; s <= 8; ++s) EXPECT_EQ(window(s), nullptr) << s;
        for (int s = 1; s <= shown; ++s) {
            SCOPED_TRACE("window " + std::to_string(s));
            TCirDraw* w = window(s);
            EXPECT_TRUE(w->Visible());
            EXPECT_EQ(w->Caption(), "Lumped Filter " + std::to_string(s));
            EXPECT_EQ(w->FormStyle() == fsMDIChild, embedded);
            // The variant the window shows: the one whose records carry its number.
            int variant = 0;
            for (int v = 1; v <= 8; ++v)
                if (cir[v].icount == s && cir[v].val) variant = v;
            ASSERT_GT(variant, 0);
            const circuit& drawn = w->record(view::view_plain, 0);
            EXPECT_EQ(drawn.nele, cir[variant].nele);
            for (int i = 1; i <= drawn.nele; ++i) {
                EXPECT_EQ(drawn.typ[i], cir[variant].typ[i]) << i;
                EXPECT_EQ(drawn.ori[i], cir[variant].ori[i]) << i;
                // The closed-form Butterworth ladder at 1 Hz between 50 ohm: g_k = 2 sin((2k-1)pi/10),
                // a capacitor g_k / (R w), an inductor g_k R / w.
                const long double pi = 3.14159265358979323846264338327950288L;
                const long double g = 2 * std::sin((2 * i - 1) * pi / 10), w0 = 2 * pi, R = 50;
                const long double value = drawn.typ[i] == circuit::capacitor ? g / (R * w0) : g * R / w0;
                EXPECT_NEAR(drawn.siz[i] / value, 1.0L, 1e-9L) << i;
            }
            // Window s was placed after window s + 1, one cascade step further on.
            if (s < shown) {
                EXPECT_EQ(w->Left() - window(s + 1)->Left(), cascade_step);
                EXPECT_EQ(w->Top() - window(s + 1)->Top(), cascade_step);
            }
        }
        Application()->ProcessMessages();
        QWidget* top = embedded ? qt_widget(Main)->window() : qt_widget(window(1));
        const QImage image = top->grab().toImage();
        std::string path = CALVERA_BINARY_DIR;
        path.append("/lumped_results_").append(embedded ? "embedded" : "floating").append(".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
        // The schematic is drawn: the window's picture is not one flat colour.
        const QImage win = qt_widget(window(1))->grab().toImage();
        int dark = 0;
        for (int y = 0; y < win.height(); y += 2)
            for (int x = 0; x < win.width(); x += 2)
                if (qGray(win.pixel(x, y)) < 96) ++dark;
        EXPECT_GT(dark, 200);
    }
    Main->FloatingWindows1Click(nullptr);
}

}  // namespace

namespace diplexer_channel_file {

using namespace ladder_test;
using view = lumped_window_rules::view;

constexpr double two_pi = 6.283185307179586;

// The closed-form magnitude of the channel's low pass at f (Hz): Butterworth with its 3 dB point
// at the cut-off, Chebyshev I with its ripple band ending there.
double channel_db(const char* type, double ripple_db, int n, double f, double fc) {
    const double x = f / fc;
    if (std::string(type) == "Butterworth") return -10 * std::log10(1 + std::pow(x, 2 * n));
    const double e2 = std::pow(10.0, ripple_db / 10) - 1;
    const double t = x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
    return -10 * std::log10(1 + e2 * t * t);
}

struct channel_case {
    const char* filter_class;
    const char* filter_type;
    double ripple;  // dB, Chebyshev only
};

class DiplexerChannelTest : public ResultWindowStageTest {
protected:
    void SetUp() override {
        ResultWindowStageTest::SetUp();
        saved_range_ = {minf, maxf};
    }
    void TearDown() override {
        minf = saved_range_[0];
        maxf = saved_range_[1];
        ResultWindowStageTest::TearDown();
    }
    // A fifth-order channel about 1 Hz (channel edges 0.4 Hz apart, the outer width 0.8 Hz where
    // the class asks for it), 50 ohm at the channel's far end, analysed from 0.1 to 10 Hz.
    void diplexer_in_main_window(const channel_case& k) {
        ASSERT_NO_FATAL_FAILURE(design_in_main_window());
        for (auto [group, item] : {std::pair<TRadioGroup*, const char*>{Main->HiLoPass, k.filter_class},
                                   std::pair<TRadioGroup*, const char*>{Main->FilType, k.filter_type}}) {
            const int index = group->Items()->IndexOf(item);
            ASSERT_GE(index, 0) << item;
            group->SetItemIndex(index);
            Main->RefreshControls();
        }
        ASSERT_TRUE(Main->DipType->Visible());
        Main->DipType->SetItemIndex(0);
        Main->RefreshControls();
        if (k.ripple > 0) Main->Ripple->SetText(ripple_text(k.ripple));
        Main->Order->SetText("5");
        Main->F1->SetText("1");
        Main->F2->SetText("0.4");
        if (Main->BWd->Visible()) Main->BWd->SetText("0.8");
        minf = 0.1 * two_pi;
        maxf = 10 * two_pi;
        gs.val = 0;
        lhavecir = 0;
    }
    // The bands of a band diplexer or a triplexer as the user types them (Hz): with `pairs` the
    // two centres and widths into the band-pair edits, else the width (spec[1]) into F2 and the
    // outer width (spec[2]) into BWd; then the button.
    void enter_bands_and_synthesize(const std::vector<double>& spec, bool pairs) {
        auto put = [](TEdit* e, double v) {
            char b[40];
            std::snprintf(b, sizeof b, "%.17g", v);
            e->SetText(b);
        };
        if (pairs) {
            ASSERT_TRUE(Main->Dcen1->Visible());
            ASSERT_EQ(spec.size(), 4u);
            TEdit* edits[] = {Main->Dcen1, Main->Dbw1, Main->Dcen2, Main->Dbw2};
            for (std::size_t i = 0; i < 4; ++i) put(edits[i], spec[i]);
        } else {
            ASSERT_TRUE(Main->BWd->Visible());
            put(Main->F2, spec[1]);
            put(Main->BWd, spec[2]);
        }
        gs.val = 0;
        sink_.notices.clear();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
    }
    // "Tavik >" of a channel's window into a host, as the user presses it. The host schematic
    // holds the window's ladder and nothing else: its branches from the source, (L, C) of each
    // element read through its parameter texts from the schematic's value equations, are `lc`
    // (L, C of each branch, 0 for none: scipy's values of tools/gen_diplexer_reference.py) within
    // 1e-9, every element present and none with a fixed value. The window's parts bear the
    // numbers they have in the host, each with its value equation holding the window's value
    // (12 significant digits).
    void expect_channel_in_host(TCirDraw* w, const std::vector<double>& lc) {
        recorded_host_session session;
        minf = 0.1 * two_pi;  // the window's own analysis range
        sink_.notices.clear();
        w->Tavikdirect->Click();
        for (const auto& n : sink_.notices) ADD_FAILURE() << "Tavik >: " << n.line1 << " | " << n.line2;
        const calvera::host::recorded_document d = session.host.document();
        ASSERT_EQ(d.schematics.size(), 1u);
        const calvera::host::recorded_schematic& s = d.schematics[0];
        std::map<std::string, double> equations;
        for (const auto& e : s.equations) {
            const std::size_t at = e.text.find('=');
            double v = 0;
            const char* end = e.text.data() + e.text.size();
            const auto r = at == std::string::npos ? std::from_chars_result{end, std::errc::invalid_argument}
                                                   : std::from_chars(e.text.data() + at + 1, end, v);
            EXPECT_TRUE(r.ec == std::errc() && r.ptr == end) << e.text;
            equations[e.text.substr(0, at)] = v;
        }
        std::vector<std::array<double, 2>> host;
        for (const auto& e : s.elements) {
            if (e.model == "PORT" || e.model == "GND") continue;
            std::array<double, 2> b{0, 0};
            for (const auto& write : e.writes) {
                if (write.parameter != "L" && write.parameter != "C") continue;
                double& slot = b[write.parameter == "L" ? 0 : 1];
                if (write.operation != "text") {
                    ADD_FAILURE() << e.name << " " << write.parameter << " fixed at " << write.value;
                    continue;
                }
                std::string name = write.value;  // a quoted text
                if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                    name = name.substr(1, name.size() - 2);
                const auto q = equations.find(name);
                if (q == equations.end())
                    ADD_FAILURE() << e.name << " names no equation " << write.value;
                else
                    slot = q->second;
            }
            host.push_back(b);
        }
        ASSERT_EQ(2 * host.size(), lc.size()) << "branches in the host";
        for (std::size_t i = 0; i < host.size(); ++i)
            for (std::size_t j = 0; j < 2; ++j) {
                const double want = lc[2 * i + j];
                if (want == 0)
                    EXPECT_EQ(host[i][j], 0.0) << "branch " << i;
                else
                    EXPECT_NEAR(host[i][j] / want, 1.0, 1e-9) << "branch " << i << (j == 0 ? " L" : " C");
            }
        const circuit& c = *w->Working;
        for (int i = 1; i <= c.nele; ++i) {
            const int n = c.orvex_part_numbers[i];
            EXPECT_GT(n, 0) << "part " << i;
            auto value_of = [&](const char* letter) {
                const auto q = equations.find(letter + std::to_string(n));
                return q == equations.end() ? -1.0 : q->second;
            };
            const bool compound = c.typ[i] == circuit::compound;
            const std::pair<const char*, long double> parts[] = {
                {compound || c.typ[i] == circuit::inductor ? "L" : "C", compound ? c.tl[i] : c.siz[i]},
                {"C", compound ? c.tc[i] : 0.0L}};
            for (const auto& [letter, value] : parts) {
                if (value != 0) {
                    EXPECT_NEAR(value_of(letter) / static_cast<double>(value), 1.0, 1e-11)
                        << "part " << i << " " << letter << n;
                }
            }
        }
        EXPECT_EQ(equations.size(),
                  static_cast<std::size_t>(std::count_if(lc.begin(), lc.end(), [](double v) { return v != 0; })))
            << "value equations";
    }
    static std::string ripple_text(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    std::array<double, 2> saved_range_{};
};

// Closed-form levels below this are not compared: the exact notch of a band stop (-inf) and its
// floating-point neighbours, deeper than either analysis resolves.
constexpr double deepest_db = -200;

// The "Freq" curve of a result window on its logarithmic grid (minf..maxf, 0.1 to 10 Hz here)
// against a closed form; the largest departure in dB once both are referred to their value at
// the grid point `at` (-1 the last; a singly terminated ladder's level is set by its drive, not
// by |G|), or with `near_hz` > 0 at the grid point nearest that frequency.
template <class F>
double freq_window_misfit(TCirDraw* w, F closed_db, int at, double near_hz = 0) {
    w->Frequency->Click();
    Application()->ProcessMessages();
    if (!w->FreqGraph) {
        ADD_FAILURE() << "no Freq window";
        return 1e9;
    }
    const data& d = w->FreqGraph->current();
    if (d.val != 1 || d.npts <= 100) {
        ADD_FAILURE() << "Freq curve val " << int(d.val) << ", " << d.npts << " points";
        return 1e9;
    }
    auto f_of = [&d](int j) { return 0.1 * std::pow(100.0, static_cast<double>(j) / d.npts); };
    const int a = near_hz > 0 ? static_cast<int>(std::lround(d.npts * std::log(near_hz / 0.1) / std::log(100.0)))
                              : at < 0 ? d.npts : at;
    double worst = 0;
    for (int j = 0; j <= d.npts; ++j)
        if (closed_db(f_of(j)) >= deepest_db)
            worst = std::max(worst, std::abs((d.y[0][j] - d.y[0][a]) - (closed_db(f_of(j)) - closed_db(f_of(a)))));
    return worst;
}

// ngspice's AC run of the window's netlist panel text as written (an ideal source of 1 V, so the
// load voltage is the channel's transfer) against the closed form, referred to the first or
// (at_last) the last point, or with `near_hz` > 0 to the point nearest that frequency. A
// negative value: the run failed (a failure is added).
template <class F>
double ngspice_misfit(TCirDraw* w, F closed_db, bool at_last, double near_hz = 0) {
    w->NetList->Click();
    Application()->ProcessMessages();
    if (!w->NetBox->Visible()) return -1;
    std::string text;
    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
    const std::size_t at = text.find(".SAVE V(");
    if (at == std::string::npos) {
        ADD_FAILURE() << text;
        return -1;
    }
    const int node = std::stoi(text.substr(at + 8));
    const calvera::testing::batch_run run = calvera::testing::run_as_written(text);
    const calvera::testing::raw_plot* ac = run.plot("AC");
    const auto* f = ac != nullptr ? ac->vector("frequency") : nullptr;
    const auto* v = ac != nullptr ? ac->vector("v(" + std::to_string(node) + ")") : nullptr;
    if (run.status != 0 || f == nullptr || v == nullptr || f->size() != 401u) {
        ADD_FAILURE() << run.log << text;
        return -1;
    }
    auto db = [&](std::size_t j) { return 20 * std::log10(std::abs((*v)[j])); };
    std::size_t r = at_last ? f->size() - 1 : 0;
    if (near_hz > 0)
        for (std::size_t j = 0; j < f->size(); ++j)
            if (std::abs(std::log((*f)[j].real() / near_hz)) < std::abs(std::log((*f)[r].real() / near_hz))) r = j;
    double worst = 0;
    for (std::size_t j = 0; j < f->size(); ++j)
        if (closed_db((*f)[j].real()) >= deepest_db)
            worst = std::max(worst, std::abs((db(j) - db(r)) - (closed_db((*f)[j].real()) - closed_db((*f)[r].real()))));
    return worst;
}

struct diplexer_reference_row {
    const char* family;
    double ripple;
    int order;
    double crossover;  // Hz
    double r;          // ohm
    std::vector<double> low, high, grid, low_db, high_db;
};

const std::vector<diplexer_reference_row>& diplexer_reference() {
    static const std::vector<diplexer_reference_row> rows = {
#include "diplexer_reference_table.inc"
    };
    return rows;
}

// The transfer of one channel of the joined pair (the program's analysis of the common port),
// from a source of r ohm, relative to the matched divider 1/2, in dB.
double joined_channel_db(const circuit& channel, const circuit& partner, double f, double r) {
    circuit a = channel, p = partner;
    a.param.diplex = p.param.diplex = 1;
    a.param.diplex2 = p.param.diplex2 = 0;
    a.nores = p.nores = 1;
    a.rg = r;
    a.src = 'V';
    return 20 * std::log10(2 * abs(a.transfer_with_partners_at(&p, nullptr, two_pi * f)));
}

// A lumped "Diplexer 1" of the "LO/HI/MID" kind gives both channels: "Lumped Filter 1" the low
// and "Lumped Filter 2" the high channel, each a series-first ladder from an ideal source at the
// common port into 50 ohm. Against scipy (tools/gen_diplexer_reference.py): every element of
// both ladders, and both channels joined at the common port and driven from the design's 50 ohm
// source (the Butterworth pair is constant-resistance, each joined channel is its closed form
// less 6.02 dB; the Chebyshev I pair crosses near -3.4 dB). Each window's "Freq" curve and
// ngspice on each window's netlist give the channel's closed form; the joined check refuses a
// pair that does not cross at the design's crossover (a detuned or shifted high channel, the low
// channel's dual as partner). Each window's "Tavik >" puts its own ladder into the host, every
// element with scipy's value and the window's part numbers.
TEST_F(DiplexerChannelTest, TheButtonShowsBothChannelsOfALowHighDiplexer) {
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const diplexer_reference_row& row : diplexer_reference()) {
        const channel_case k{"Diplexer 1", row.family, row.ripple};
        SCOPED_TRACE(std::string(row.family) + " order " + std::to_string(row.order));
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(diplexer_in_main_window(k));
        Main->Order->SetText(std::to_string(row.order));
        sink_.notices.clear();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.line1 << " | " << n.line2;
        TCirDraw* lo = window(1);
        TCirDraw* hi = window(2);
        ASSERT_NE(lo, nullptr);
        ASSERT_NE(hi, nullptr);
        EXPECT_TRUE(lo->Visible() && hi->Visible());
        EXPECT_EQ(lo->Caption(), "Lumped Filter 1");
        EXPECT_EQ(hi->Caption(), "Lumped Filter 2");
        EXPECT_EQ(window(3), nullptr);

        // Both ladders, position by position from the source: series first, alternating; the
        // low channel's series inductors and shunt capacitors, the high channel's series
        // capacitors and shunt inductors.
        const int n = row.order;
        for (const auto& [w, values, high] : {std::tuple<TCirDraw*, const std::vector<double>*, bool>{lo, &row.low, false},
                                              {hi, &row.high, true}}) {
            const circuit& c = w->record(view::view_plain, 0);
            ASSERT_EQ(c.nele, n);
            EXPECT_EQ(c.rg, 0.0L);
            EXPECT_EQ(c.rl, 50.0L);
            for (int i = 1; i <= n; ++i) {
                const bool series = i % 2 == 1;
                EXPECT_EQ(c.ori[i], series ? circuit::series : circuit::shunt) << i;
                EXPECT_EQ(c.typ[i], series != high ? circuit::inductor : circuit::capacitor) << i;
                EXPECT_NEAR(static_cast<double>(c.siz[i]) / (*values)[static_cast<std::size_t>(i - 1)], 1.0, 1e-9)
                    << (high ? "high " : "low ") << i;
            }
        }

        // Each window's "Tavik >" puts its own channel into the host.
        for (const auto& [w, values, high] :
             {std::tuple<TCirDraw*, const std::vector<double>*, bool>{lo, &row.low, false}, {hi, &row.high, true}}) {
            SCOPED_TRACE(high ? "high channel in the host" : "low channel in the host");
            std::vector<double> lc;
            for (std::size_t i = 0; i < values->size(); ++i) {
                const bool inductor = (i % 2 == 0) != high;
                lc.push_back(inductor ? (*values)[i] : 0);
                lc.push_back(inductor ? 0 : (*values)[i]);
            }
            expect_channel_in_host(w, lc);
        }

        // Each window names its own channel: a low or a high pass at the crossover (a centre
        // and a pass-band width would describe neither channel).
        for (const auto& [w, word] : {std::pair<TCirDraw*, const char*>{lo, " Low Pass "}, {hi, " High Pass "}}) {
            const param& p = w->record(view::view_plain, 0).param;
            EXPECT_NE(filter_title_text(p).find(word), std::string::npos) << filter_title_text(p);
            const spec_summary s = build_spec_summary(p, false);
            ASSERT_FALSE(s.rows.empty());
            EXPECT_EQ(s.rows[0].text, "Pass Band Frequency = 1.000 Hz");
            for (const summary_row& r : s.rows) EXPECT_EQ(r.text.find("Width"), std::string::npos) << r.text;
        }

        // The joined pair, by the program's analysis of the common port, against scipy.
        const circuit low = cir[1], high = cir[2];
        double worst = 0;
        for (std::size_t j = 0; j < row.grid.size(); ++j) {
            const double f = row.grid[j] * row.crossover;
            worst = std::max({worst, std::abs(joined_channel_db(low, high, f, row.r) - row.low_db[j]),
                              std::abs(joined_channel_db(high, low, f, row.r) - row.high_db[j])});
        }
        EXPECT_LE(worst, 1e-6) << "dB, joined channels";

        // The joined check: the pair as built passes; a high channel shifted off the crossover, or
        // a low pass as partner, fails (a detuned element is the closing check's, below).
        const long double wc = two_pi * row.crossover;
        EXPECT_TRUE(diplexer_joint_meets(diplexer_joint_fit(low, high, wc, row.r)));
        circuit shifted = high;
        for (int i = 1; i <= n; ++i) shifted.siz[i] *= 1.1L;
        EXPECT_FALSE(diplexer_joint_meets(diplexer_joint_fit(low, shifted, wc, row.r)));
        EXPECT_FALSE(diplexer_joint_meets(diplexer_joint_fit(low, low, wc, row.r))) << "a low pass as partner";

        // The synthesis's own check of the high channel (its last reference) and of a detuned copy.
        const ladder_reference* ref = last_ladder_reference();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->band, ladder_band::high_pass);
        circuit alone = high;
        drive_from_ideal_source(alone);
        analyse_alone(alone);
        EXPECT_LE(ladder_response_misfit(alone, *ref), ladder_check_bound(ref->order));
        alone.siz[3] *= 1.02L;
        EXPECT_GT(ladder_response_misfit(alone, *ref), ladder_check_bound(ref->order));

        // Each window analyses and writes its own channel: the closed forms of the low and the
        // high pass, in the "Freq" window and in ngspice.
        auto low_db = [&](double f) { return channel_db(row.family, row.ripple, n, f, row.crossover); };
        auto high_db = [&](double f) { return channel_db(row.family, row.ripple, n, row.crossover * row.crossover / f, row.crossover); };
        EXPECT_LE(freq_window_misfit(lo, low_db, 0), 1e-6) << "dB, low channel's Freq window";
        EXPECT_LE(freq_window_misfit(hi, high_db, -1), 1e-6) << "dB, high channel's Freq window";
        for (const auto& m : sink_.notices) ADD_FAILURE() << "after the responses: " << m.line1 << " | " << m.line2;
        if (spice && n % 2 == 1) {
            EXPECT_LE(ngspice_misfit(lo, low_db, false), 1e-3) << "dB, ngspice, low channel";
            EXPECT_LE(ngspice_misfit(hi, high_db, true), 1e-3) << "dB, ngspice, high channel";
        }
    }
}


struct band_reference_row {
    const char* kind;  // "BP 1", "BP 2", "BP/BS"
    const char* family;
    double ripple;
    int order;
    std::vector<double> spec;  // f0, W, Wo; for "BP 2" c1, w1, c2, w2 (Hz)
    double r;
    std::vector<double> first, second;  // (L, C) of each branch from the source
    std::vector<double> grid, first_db, second_db;
};

const std::vector<band_reference_row>& band_reference() {
    static const std::vector<band_reference_row> rows = {
#include "diplexer_band_reference_table.inc"
    };
    return rows;
}

// The branches of a channel ladder from the source: (L, C) of each series or shunt resonator
// or tank, whether the program holds it as a compound element or as a marked pair of plain ones.
std::vector<std::array<double, 2>> branches(const circuit& c) {
    std::vector<std::array<double, 2>> out;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] == circuit::compound) {
            out.push_back({static_cast<double>(c.tl[i]), static_cast<double>(c.tc[i])});
            continue;
        }
        std::array<double, 2> b{0, 0};
        auto take = [&](int k) { b[c.typ[k] == circuit::inductor ? 0 : 1] = static_cast<double>(c.siz[k]); };
        take(i);
        if (i < c.nele && c.ori[i + 1] == c.ori[i] && c.typ[i + 1] != c.typ[i] && c.typ[i + 1] != circuit::compound) take(++i);
        out.push_back(b);
    }
    return out;
}

// The closed form of a band channel at f (Hz): the channel prototype at the prototype frequency
// its band transformation gives, (f^2 - f0^2) / (f B) for a band pass, f B / (f0^2 - f^2) for a
// band stop.
double band_channel_db(const band_reference_row& row, bool stop, double f0, double B, double f) {
    const double x = stop ? f * B / (f0 * f0 - f * f) : (f * f - f0 * f0) / (f * B);
    return channel_db(row.family, row.ripple, row.order, std::abs(x), 1.0);
}

// The band diplexers give both channels: "Diplexer 1" with "BP 1" (two band passes flanking the
// inner band, from the outer to the inner edges) or "BP 2" (the two bands of the band-pair
// edits), "Diplexer 2" with "BP/BS" (a band pass and a band stop about the centre). "Lumped
// Filter 1" and "Lumped Filter 2" hold the channels, each a series-first ladder from an ideal
// source at the common port into 50 ohm. Against scipy (tools/gen_diplexer_reference.py --band:
// the prototype's ladder under each band's transformation, checked there against lp2bp/lp2bs):
// every resonator and tank of both ladders, and the channels joined at the common port from the
// design's 50 ohm source. Each window's "Freq" curve and ngspice on each window's netlist give
// its channel's closed form, and its "Tavik >" puts its own ladder into the host. The joined
// check refuses a band-pass partner moved onto the first channel's band.
TEST_F(DiplexerChannelTest, TheButtonShowsBothChannelsOfABandDiplexer) {
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const band_reference_row& row : band_reference()) {
        const std::string kind = row.kind;
        SCOPED_TRACE(kind + " " + row.family + " order " + std::to_string(row.order));
        const bool bs = kind == "BP/BS";
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(diplexer_in_main_window(channel_case{bs ? "Diplexer 2" : "Diplexer 1", row.family, row.ripple}));
        Main->DipType->SetItemIndex(kind == "BP 1" ? 1 : kind == "BP 2" ? 2 : 0);
        Main->RefreshControls();
        Main->Order->SetText(std::to_string(row.order));
        ASSERT_NO_FATAL_FAILURE(enter_bands_and_synthesize(row.spec, kind == "BP 2"));
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.line1 << " | " << n.line2;
        TCirDraw* one = window(1);
        TCirDraw* two = window(2);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_TRUE(one->Visible() && two->Visible());
        EXPECT_EQ(window(3), nullptr);

        const circuit first = cir[1], second = cir[2];
        for (const auto& [w, values, name] : {std::tuple<TCirDraw*, const std::vector<double>*, const char*>{one, &row.first, "first"},
                                              {two, &row.second, "second"}}) {
            const circuit& c = w->record(view::view_plain, 0);
            EXPECT_EQ(c.rg, 0.0L);
            EXPECT_EQ(c.rl, 50.0L);
            EXPECT_EQ(c.ori[1], circuit::series);
            const auto b = branches(c);
            ASSERT_EQ(2 * b.size(), values->size()) << name;
            for (std::size_t i = 0; i < b.size(); ++i) {
                EXPECT_NEAR(b[i][0] / (*values)[2 * i], 1.0, 1e-9) << name << " L " << i;
                EXPECT_NEAR(b[i][1] / (*values)[2 * i + 1], 1.0, 1e-9) << name << " C " << i;
            }
        }

        for (const auto& [w, values, name] :
             {std::tuple<TCirDraw*, const std::vector<double>*, const char*>{one, &row.first, "first"},
              {two, &row.second, "second"}}) {
            SCOPED_TRACE(std::string(name) + " channel in the host");
            expect_channel_in_host(w, *values);
        }

        double worst = 0;
        for (std::size_t j = 0; j < row.grid.size(); ++j) {
            const double f = row.grid[j];
            worst = std::max({worst, std::abs(joined_channel_db(first, second, f, row.r) - row.first_db[j]),
                              std::abs(joined_channel_db(second, first, f, row.r) - row.second_db[j])});
        }
        EXPECT_LE(worst, 1e-6) << "dB, joined channels";

        // Each channel's band as the design gives it, Hz.
        auto band_of = [&](bool second_channel) -> std::array<double, 2> {  // centre, width
            const double lo = row.spec[0], w = row.spec[1];
            auto edges = [](double f0, double b) {
                const double u = (b + std::sqrt(b * b + 4 * f0 * f0)) / 2;
                return std::array<double, 2>{f0 * f0 / u, u};
            };
            if (bs) return {row.spec[0], second_channel ? row.spec[2] : row.spec[1]};
            std::array<double, 2> a, b;
            if (kind == "BP 1") {
                const auto inner = edges(lo, w), outer = edges(lo, row.spec[2]);
                a = {outer[0], inner[0]};
                b = {inner[1], outer[1]};
            } else {
                const auto one = edges(row.spec[0], row.spec[1]), two = edges(row.spec[2], row.spec[3]);
                a = one;
                b = two;
            }
            const auto& e = second_channel ? b : a;
            return {std::sqrt(e[0] * e[1]), e[1] - e[0]};
        };
        const auto b1 = band_of(false), b2 = band_of(true);

        // Each window names its own channel's band: its class, centre and width.
        for (const auto& [w, b, stop] : {std::tuple<TCirDraw*, std::array<double, 2>, bool>{one, b1, false}, {two, b2, bs}}) {
            const param& p = w->record(view::view_plain, 0).param;
            EXPECT_NE(filter_title_text(p).find(stop ? " Band Stop " : " Band Pass "), std::string::npos)
                << filter_title_text(p);
            EXPECT_NEAR(p.cutfr / (two_pi * b[0]), 1.0, 1e-12);
            EXPECT_NEAR(p.bw / (two_pi * b[1]), 1.0, 1e-12);
            EXPECT_NEAR(p.bw1 * p.bw2 / (p.cutfr * p.cutfr), 1.0, 1e-12);
            EXPECT_NEAR((p.bw2 - p.bw1) / p.bw, 1.0, 1e-12);
        }

        // The joined check: the pair as built passes; the first channel as its own partner (a
        // second channel on the first one's band) fails, and so does a band-stop partner
        // detuned off the shared edges.
        auto reference = [](ladder_band band, const std::array<double, 2>& b) {
            ladder_reference r;
            r.band = band;
            r.w0 = two_pi * b[0];
            r.bw = two_pi * b[1];
            return r;
        };
        const ladder_reference r1 = reference(ladder_band::band_pass, b1);
        const ladder_reference r2 = reference(bs ? ladder_band::band_stop : ladder_band::band_pass, b2);
        std::vector<long double> shared;
        if (bs && row.spec[1] == row.spec[2]) {
            const auto lo_hi = [&] {
                const double u = (b1[1] + std::sqrt(b1[1] * b1[1] + 4 * b1[0] * b1[0])) / 2;
                return std::array<double, 2>{b1[0] * b1[0] / u, u};
            }();
            shared = {two_pi * lo_hi[0], two_pi * lo_hi[1]};
        }
        EXPECT_TRUE(diplexer_band_joint_meets(diplexer_band_joint_fit(first, r1, second, r2, shared, row.r)));
        EXPECT_FALSE(diplexer_band_joint_meets(diplexer_band_joint_fit(first, r1, first, r1, shared, row.r)))
            << "the first channel as partner";
        if (!shared.empty()) {
            circuit shifted = second;
            for (int i = 1; i <= shifted.nele; ++i) {
                shifted.siz[i] *= 1.1L;
                shifted.tl[i] *= 1.1L;
                shifted.tc[i] *= 1.1L;
            }
            EXPECT_FALSE(diplexer_band_joint_meets(diplexer_band_joint_fit(first, r1, shifted, r2, shared, row.r)))
                << "a band stop off the shared edges";
        }

        // The synthesis's own check of the second channel (its last reference): its band, and a
        // detuned copy refused.
        const ladder_reference* ref = last_ladder_reference();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->band, r2.band);
        EXPECT_NEAR(static_cast<double>(ref->w0 / r2.w0), 1.0, 1e-12);
        EXPECT_NEAR(static_cast<double>(ref->bw / r2.bw), 1.0, 1e-12);
        circuit alone = second;
        drive_from_ideal_source(alone);
        analyse_alone(alone);
        EXPECT_LE(ladder_response_misfit(alone, *ref), ladder_check_bound(ref->order));
        if (alone.typ[3] == circuit::compound) alone.tl[3] *= 1.02L; else alone.siz[3] *= 1.02L;
        EXPECT_GT(ladder_response_misfit(alone, *ref), ladder_check_bound(ref->order));

        // Each window analyses and writes its own channel: the closed forms of its band, in the
        // "Freq" window and in ngspice, referred to a frequency in the channel's pass band.
        auto one_db = [&](double f) { return band_channel_db(row, false, b1[0], b1[1], f); };
        auto two_db = [&](double f) { return band_channel_db(row, bs, b2[0], b2[1], f); };
        const double one_at = b1[0], two_at = bs ? 0.3 : b2[0];
        EXPECT_LE(freq_window_misfit(one, one_db, 0, one_at), 1e-6) << "dB, first channel's Freq window";
        EXPECT_LE(freq_window_misfit(two, two_db, 0, two_at), 1e-6) << "dB, second channel's Freq window";
        for (const auto& m : sink_.notices) ADD_FAILURE() << "after the responses: " << m.line1 << " | " << m.line2;
        if (spice && row.order % 2 == 1) {
            EXPECT_LE(ngspice_misfit(one, one_db, false, one_at), 1e-3) << "dB, ngspice, first channel";
            EXPECT_LE(ngspice_misfit(two, two_db, false, two_at), 1e-3) << "dB, ngspice, second channel";
        }
    }
}


struct triplexer_reference_row {
    const char* kind;  // "Triplexer 1", "Triplexer 2"
    const char* family;
    double ripple;
    int order;
    std::vector<double> spec;  // f0, W, Wo; for "Triplexer 2" the guard bands c1, w1, c2, w2 (Hz)
    double r;
    std::vector<double> low, high, middle;  // (L, C) of each branch from the source (0: none)
    std::vector<double> grid, low_db, high_db, middle_db;
};

const std::vector<triplexer_reference_row>& triplexer_reference() {
    static const std::vector<triplexer_reference_row> rows = {
#include "triplexer_reference_table.inc"
    };
    return rows;
}

// A channel of the three joined at the common port (the middle one marked so), by the program's
// analysis, from a source of r ohm, relative to the matched divider, in dB.
double joined_three_db(const circuit& channel, const circuit& p1, const circuit& p2, const circuit& middle, double f,
                       double r) {
    circuit c[3] = {channel, p1, p2};
    for (circuit& x : c) {
        x.param.diplex = 0;
        x.param.diplex2 = 1;
        x.param.dipmid = 0;
        x.nores = 1;
    }
    for (int i = 0; i < 3; ++i)
        if (&middle == (i == 0 ? &channel : i == 1 ? &p1 : &p2)) c[i].param.dipmid = 1;
    c[0].rg = r;
    c[0].src = 'V';
    return 20 * std::log10(2 * abs(c[0].transfer_with_partners_at(&c[1], &c[2], two_pi * f)));
}

// "Diplexer 2" with "Triplexer 1" (the inner band F2 and the outer band BWd about the centre) or
// "Triplexer 2" (the two guard bands of the band-pair edits) gives three channels: "Lumped Filter
// 1" the low pass up to the outer lower edge, "Lumped Filter 2" the high pass from the outer upper
// edge, "Lumped Filter 3" the band pass over the inner band, each a series-first ladder from an
// ideal source at the common port into 50 ohm and titled with its own band. Against scipy
// (tools/gen_diplexer_reference.py --three): every branch of the three ladders, and the three
// joined at the common port from the design's 50 ohm source; each window's "Freq" curve and
// ngspice on its netlist give its channel's closed form, and its "Tavik >" puts its own ladder
// into the host; the joined check refuses the middle channel moved onto the low one's band.
TEST_F(DiplexerChannelTest, TheButtonShowsTheThreeChannelsOfATriplexer) {
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const triplexer_reference_row& row : triplexer_reference()) {
        const std::string kind = row.kind;
        SCOPED_TRACE(kind + " " + row.family + " " + std::to_string(row.spec[1]) + " " + std::to_string(row.spec[2]));
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(diplexer_in_main_window(channel_case{"Diplexer 2", row.family, row.ripple}));
        Main->DipType->SetItemIndex(kind == "Triplexer 1" ? 1 : 2);
        Main->RefreshControls();
        Main->Order->SetText(std::to_string(row.order));
        ASSERT_NO_FATAL_FAILURE(enter_bands_and_synthesize(row.spec, kind == "Triplexer 2"));
        // Without guard bands the three channels of one prototype do not keep their responses
        // joined (the middle one departs 1.5 dB at 0.7 of its band, tools/gen_diplexer_reference.py's
        // nodal analysis): the run is refused with the joined check's notice and shows nothing.
        if (row.spec.size() == 3 && row.spec[1] == row.spec[2]) {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, "The Joined Diplexer Channels");
            EXPECT_EQ(sink_.notices[0].line2, "Do Not Keep Their Responses in Band");
            for (int s = 1; s < 9; ++s) {
                TCirDraw* x = window(s);
                EXPECT_TRUE(x == nullptr || !x->Visible()) << s;
            }
            continue;
        }
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.line1 << " | " << n.line2;
        TCirDraw* w[3] = {window(1), window(2), window(3)};
        for (TCirDraw* x : w) {
            ASSERT_NE(x, nullptr);
            EXPECT_TRUE(x->Visible());
        }

        // The bands, Hz: the low pass's cut-off, the high pass's, the middle band's edges.
        auto edges = [](double f0, double bw) {
            const double u = (bw + std::sqrt(bw * bw + 4 * f0 * f0)) / 2;
            return std::array<double, 2>{f0 * f0 / u, u};
        };
        std::array<double, 2> inner, outer;
        if (kind == "Triplexer 1") {
            inner = edges(row.spec[0], row.spec[1]);
            outer = edges(row.spec[0], row.spec[2]);
        } else {
            const auto g1 = edges(row.spec[0], row.spec[1]), g2 = edges(row.spec[2], row.spec[3]);
            outer = {g1[0], g2[1]};
            inner = {g1[1], g2[0]};
        }
        const double f_low = outer[0], f_high = outer[1];
        const double f_mid = std::sqrt(inner[0] * inner[1]), b_mid = inner[1] - inner[0];

        const circuit low = cir[1], high = cir[2], middle = cir[3];
        const std::vector<double>* values[3] = {&row.low, &row.high, &row.middle};
        const char* words[3] = {" Low Pass ", " High Pass ", " Band Pass "};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(words[k]);
            const circuit& c = w[k]->record(view::view_plain, 0);
            EXPECT_EQ(c.rg, 0.0L);
            EXPECT_EQ(c.rl, 50.0L);
            EXPECT_EQ(c.ori[1], circuit::series);
            const auto br = branches(c);
            ASSERT_EQ(2 * br.size(), values[k]->size());
            for (std::size_t i = 0; i < br.size(); ++i)
                for (int j = 0; j < 2; ++j) {
                    const double want = (*values[k])[2 * i + static_cast<std::size_t>(j)];
                    if (want == 0)
                        EXPECT_EQ(br[i][static_cast<std::size_t>(j)], 0.0) << i;
                    else
                        EXPECT_NEAR(br[i][static_cast<std::size_t>(j)] / want, 1.0, 1e-9) << i << " " << j;
                }
            EXPECT_NE(filter_title_text(c.param).find(words[k]), std::string::npos) << filter_title_text(c.param);
            expect_channel_in_host(w[k], *values[k]);
        }

        double worst = 0;
        for (std::size_t j = 0; j < row.grid.size(); ++j) {
            const double f = row.grid[j];
            worst = std::max({worst, std::abs(joined_three_db(low, high, middle, middle, f, row.r) - row.low_db[j]),
                              std::abs(joined_three_db(high, low, middle, middle, f, row.r) - row.high_db[j]),
                              std::abs(joined_three_db(middle, low, high, middle, f, row.r) - row.middle_db[j])});
        }
        EXPECT_LE(worst, 1e-6) << "dB, joined channels";

        // The joined check: the three as built pass; a middle channel on the low one's band fails.
        auto reference = [](ladder_band band, double f0, double bw) {
            ladder_reference r;
            r.band = band;
            r.w0 = two_pi * f0;
            r.bw = two_pi * bw;
            return r;
        };
        const ladder_reference rl = reference(ladder_band::low_pass, f_low, 0);
        const ladder_reference rh = reference(ladder_band::high_pass, f_high, 0);
        const ladder_reference rm = reference(ladder_band::band_pass, f_mid, b_mid);
        std::vector<long double> shared;
        if (row.spec.size() == 3 && row.spec[1] == row.spec[2]) shared = {two_pi * f_low, two_pi * f_high};
        EXPECT_TRUE(diplexer_band_joint_meets(diplexer_channels_joint_fit({{&low, rl}, {&high, rh}, {&middle, rm}}, shared, row.r)));
        EXPECT_FALSE(diplexer_band_joint_meets(diplexer_channels_joint_fit({{&low, rl}, {&high, rh}, {&low, rl}}, shared, row.r)))
            << "a low pass as the middle channel";

        // Each window analyses and writes its own channel.
        auto low_db = [&](double f) { return channel_db(row.family, row.ripple, row.order, f, f_low); };
        auto high_db = [&](double f) { return channel_db(row.family, row.ripple, row.order, f_high * f_high / f, f_high); };
        auto mid_db = [&](double f) {
            return channel_db(row.family, row.ripple, row.order, std::abs((f * f - f_mid * f_mid) / (f * b_mid)), 1.0);
        };
        EXPECT_LE(freq_window_misfit(w[0], low_db, 0, 0.2), 1e-6) << "dB, low channel's Freq window";
        EXPECT_LE(freq_window_misfit(w[1], high_db, 0, 5.0), 1e-6) << "dB, high channel's Freq window";
        EXPECT_LE(freq_window_misfit(w[2], mid_db, 0, f_mid), 1e-6) << "dB, middle channel's Freq window";
        for (const auto& m : sink_.notices) ADD_FAILURE() << "after the responses: " << m.line1 << " | " << m.line2;
        if (spice && &row == &triplexer_reference().front()) {
            EXPECT_LE(ngspice_misfit(w[0], low_db, false, 0.2), 1e-3) << "dB, ngspice, low channel";
            EXPECT_LE(ngspice_misfit(w[1], high_db, false, 5.0), 1e-3) << "dB, ngspice, high channel";
            EXPECT_LE(ngspice_misfit(w[2], mid_db, false, f_mid), 1e-3) << "dB, ngspice, middle channel";
        }
    }
}

}  // namespace diplexer_channel_file

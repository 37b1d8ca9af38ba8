// The lumped page's handlers in the main window: the terminations reach the design, the
// exclusive pairs stay consistent, the results are marked stale and the open lumped windows are
// re-synthesised: the lumped windows are opened by "Synthesize Filter" and each re-synthesis is
// a pass of the real command that fills them again.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "../resynthesis_support.h"

namespace {

class LumpedPageTest : public ResynthesisTest {
protected:
    void SetUp() override {
        ResynthesisTest::SetUp();
        synthesise(m->DrawCircuit);
        window = m->CirDrawWindows[1].get();
        ASSERT_TRUE(window != nullptr && window->Visible());
        implementation.passive = 1;
        auto_update = 1;
        count_from_here();
    }
    // Typing with real-time updates on; the refresh re-derives the implementation flags from the
    // page, which the tests set by hand.
    void type_in(TEdit* edit, const std::string& t) {
        implementation.passive = 1;
        type_text(edit, t);
    }
    static void set_box(TCheckBox* box, bool checked) {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        box->SetChecked(checked);
        controls_updating = saved;
    }
    // The re-syntheses since the mark: the passes of the command that filled the open windows.
    unsigned lumped_runs() const { return runs(); }
    TCirDraw* window = nullptr;
};

TEST_F(LumpedPageTest, TerminationsReachTheDesign) {
    struct termination_case {
        const char* source;
        const char* load;
        double rg, rl;
        unsigned runs;  // re-syntheses of both typings
    };
    const termination_case cases[] = {
        {"50", "75", 50, 75, 2},
        {"50", "0", 50, 5e16, 2},  // an open load
        {"0", "50", 0, 50, 2},     // an ideal source is still a design
        {"1k", "2k", 1000, 2000, 2},
    };
    for (const termination_case& c : cases) {
        count_from_here();
        type_in(m->LoadResistor, "1");
        type_in(m->GenResistor, c.source);
        type_in(m->LoadResistor, c.load);
        EXPECT_EQ(rgvalue, c.rg) << c.source;
        EXPECT_EQ(rlvalue, c.rl) << c.load;
        EXPECT_EQ(lumped_runs(), c.runs + 1) << c.source << " " << c.load;  // + the "1" typed first
    }
}

TEST_F(LumpedPageTest, ResistanceEditsKeepThePrototypeCurrent) {
    // With no window on screen nothing is re-synthesised: the marks the edit leaves are seen.
    for (TRef<TCirDraw>& w : m->CirDrawWindows)
        if (w) w->Hide();
    gsproto.val = gprzero.val = roproto.val = gsprotom.val = 1;
    gs.val = gslcl.val = 1;
    lhavecir = 1;
    type_in(m->GenResistor, "75");
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(gprzero.val, 1);
    EXPECT_EQ(roproto.val, 1);
    EXPECT_EQ(gsprotom.val, 1);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(gslcl.val, 0);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(lumped_runs(), 0u);
    // With the window on screen the same edit re-synthesises it for the new source.
    window->Show();
    lhavecir = 1;
    type_in(m->GenResistor, "100");
    EXPECT_EQ(lumped_runs(), 1u);
    EXPECT_EQ(window->base_record().rg, 100);
    EXPECT_EQ(lhavecir, 1);
}

TEST_F(LumpedPageTest, UnfinishedEntriesDoNotReRun) {
    type_in(m->GenResistor, "50");
    count_from_here();
    // "." alone with a zero load: an open load, no refresh and no re-synthesis.
    type_in(m->LoadResistor, ".");
    EXPECT_EQ(rlvalue, 5e16);
    EXPECT_EQ(lumped_runs(), 0u);
    // While the program writes the edits nothing is stored.
    controls_updating = 1;
    m->GenResistor->SetText("20");
    controls_updating = 0;
    EXPECT_EQ(rgvalue, 50);
}

TEST_F(LumpedPageTest, FirstElementPairKeepsOneChecked) {
    set_box(m->Fshunt, true);
    set_box(m->Fseries, false);  // (the pair's handlers have no guard: they run here too)
    count_from_here();
    m->Fshunt->SetChecked(false);  // the click
    EXPECT_TRUE(m->Fseries->Checked());
    // The series box's handler ran in full inside: one re-synthesis in each handler.
    EXPECT_EQ(lumped_runs(), 2u);
    set_box(m->Fshunt, true);
    count_from_here();
    m->Fseries->SetChecked(false);
    EXPECT_TRUE(m->Fshunt->Checked());
    EXPECT_FALSE(m->Fseries->Checked());
    EXPECT_EQ(lumped_runs(), 1u);
}

TEST_F(LumpedPageTest, HighLowPairsExcludeEachOtherAndTheEqualisingOptions) {
    for (TCheckBox* b : {m->EqualInd, m->ZigZag, m->CapGround, m->PasHiLo}) set_box(b, true);
    m->PasHiLo2->SetChecked(true);
    EXPECT_TRUE(m->PasHiLo2->Checked());
    EXPECT_FALSE(m->PasHiLo->Checked());
    for (TCheckBox* b : {m->EqualInd, m->ZigZag, m->CapGround}) EXPECT_FALSE(b->Checked()) << b->Name();
    EXPECT_EQ(lumped_runs(), 1u);  // the other box's handler returned at once
    EXPECT_EQ(controls_updating, 0);
    // Unchecking changes nothing else.
    set_box(m->EqualInd, true);
    m->PasHiLo2->SetChecked(false);
    EXPECT_TRUE(m->EqualInd->Checked());
}

TEST_F(LumpedPageTest, AlternativeFormsKeepOneSelected) {
    set_box(m->Type1, false);
    set_box(m->Type2, true);
    m->Type2->SetChecked(false);
    EXPECT_TRUE(m->Type1->Checked());
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(lumped_runs(), 1u);
}

TEST_F(LumpedPageTest, AThrowingInnerHandlerLeavesTheGuardAsItWas) {
    set_box(m->Type1, false);
    set_box(m->Type2, false);
    m->Type1->OnClick = [](TObject*) { throw std::runtime_error("inner"); };
    EXPECT_THROW(m->Type2Click(m->Type2), std::runtime_error);
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(auto_update, 1);
}

TEST_F(LumpedPageTest, VsgAnalysisHasATwinOnTheLinePage) {
    TFreqGraf* display = open_frequency_display();
    design_objects().cir_tf_init[4].val = 1;
    m->GenBias->SetChecked(true);
    EXPECT_EQ(vsg_analysis, 1);
    EXPECT_TRUE(m->Trn_Gen_Bias->Checked());
    EXPECT_EQ(design_objects().cir_tf_init[4].val, 0);
    EXPECT_TRUE(redrawn(display));
    m->GenBias->SetChecked(false);
    EXPECT_EQ(vsg_analysis, 0);
    EXPECT_FALSE(m->Trn_Gen_Bias->Checked());
}

TEST_F(LumpedPageTest, OptionsMarkStaleAndReRun) {
    struct option_case {
        TCheckBox* box;
        unsigned runs;
        bool redrawn;  // the open frequency window is recomputed
    };
    const option_case cases[] = {
        {m->ZigRes, 1, false}, {m->BridgeT, 1, false}, {m->CirAltOri, 1, false}, {m->Qcomp, 1, false},
        // The two design options redraw the displays and then re-synthesise the open windows.
        {m->SourceCmp, 1, true}, {m->MagTrZ, 1, true}, {m->MinInd, 1, false},
    };
    TFreqGraf* display = open_frequency_display();
    for (const option_case& c : cases) {
        count_from_here();
        lhavecir = 1;
        implementation.passive = 1;
        c.box->SetChecked(!c.box->Checked());
        EXPECT_EQ(lumped_runs(), c.runs) << c.box->Name();
        EXPECT_EQ(redrawn(display), c.redrawn) << c.box->Name();
        // Marked stale: a re-run synthesises afresh (with the results current the command would
        // only have redrawn the windows) and leaves the new results current.
        EXPECT_EQ(lhavecir, c.runs ? 1 : 0) << c.box->Name();
    }
}

}  // namespace

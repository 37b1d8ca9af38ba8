// After start-up the passive synthesis and the variant run read the main window's own lumped
// page controls, and nothing once the permanent forms are gone.
#include <gtest/gtest.h>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/matching_controls.h"
#include "design/design_state.h"
#include "synth/matching_branch.h"
#include "synth/passive_run.h"
#include "synth/synthesis_controls.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"
#include "ui/commands/synthesis_controls_link.h"
#include "../ui_test_support.h"

namespace {

// Checks the wiring between the global hook structs the synthesis code reads and the controls of
// the main window. Tests call create_permanent_forms and then compare addresses, or change a box
// on the window and read it back through the hook. Two of them go on to destroy_forms and expect
// null pointers. The hooks are process-wide state, so the fixture copies three of the groups
// before a test and writes them back afterwards.
class SynthesisControlsLink : public PermanentFormsTest {
protected:
    void SetUp() override
    {
        PermanentFormsTest::SetUp();
        // The copies are taken before the test body creates any forms, so they hold the hooks as
        // the test found them.
        synthesis_ = synthesis_controls;
        variant_ = variant_controls;
        matching_ = matching_controls();
    }
    void TearDown() override
    {
        // The base teardown runs first and the saved hooks go back last. In the other order,
        // anything the base teardown did to the hooks would overwrite the restored values.
        PermanentFormsTest::TearDown();
        synthesis_controls = synthesis_;
        variant_controls = variant_;
        // matching_controls() returns a reference, so this assignment writes into the shared
        // struct itself.
        matching_controls() = matching_;
    }
    synthesis_control_links synthesis_{};
    variant_control_links variant_{};
    matching_window_controls matching_{};
};

TEST_F(SynthesisControlsLink, StartUpPointsTheHooksAtTheWindowsControls)
{
    create_permanent_forms();
    ASSERT_NE(Main, nullptr);
    // A reference, not a copy: the checks read the live global as start-up left it.
    const synthesis_control_links& s = synthesis_controls;
    // These compare addresses, not states. Two controls that both happen to be unchecked would
    // still fail if the hook pointed at the wrong one.
    EXPECT_EQ(s.ZigRes, Main->ZigRes);
    EXPECT_EQ(s.EqualInd, Main->EqualInd);
    EXPECT_EQ(s.MinCapInd, Main->MinCapInd);
    EXPECT_EQ(s.ComplexCir, Main->ComplexCir);
    EXPECT_EQ(s.ComplexTrn, Main->ComplexTrn);
    EXPECT_EQ(s.ZgridCirRS, Main->ZgridCirRS);
    EXPECT_EQ(s.ZgridCirRL, Main->ZgridCirRL);
    EXPECT_EQ(s.ZgridTrnRS, Main->ZgridTrnRS);
    EXPECT_EQ(s.ZgridTrnRL, Main->ZgridTrnRL);
    EXPECT_EQ(s.ZdefCirRS, Main->ZdefCirRS);
    EXPECT_EQ(s.ZdefCirRL, Main->ZdefCirRL);
    EXPECT_EQ(s.ZdefTrnRS, Main->ZdefTrnRS);
    EXPECT_EQ(s.ZdefTrnRL, Main->ZdefTrnRL);
    EXPECT_EQ(s.XdefCirRS, Main->XdefCirRS);
    EXPECT_EQ(s.XdefCirRL, Main->XdefCirRL);
    EXPECT_EQ(s.XdefTrnRS, Main->XdefTrnRS);
    EXPECT_EQ(s.XdefTrnRL, Main->XdefTrnRL);
    EXPECT_EQ(s.RadHz, Main->RadHz);
    EXPECT_EQ(s.SourceCmp, Main->SourceCmp);
    EXPECT_EQ(s.MatchZ, Main->MatchZ);
    // This hook has no control on the window to be compared with, so the test only asks that it is
    // filled.
    EXPECT_NE(s.reset_design, nullptr);
    EXPECT_EQ(variant_controls.CapGround, Main->CapGround);
    EXPECT_EQ(variant_controls.BridgeT, Main->BridgeT);
    EXPECT_EQ(variant_controls.CirAltOri, Main->CirAltOri);
    EXPECT_EQ(matching_controls().Distrib, Main->Distrib);
    EXPECT_EQ(matching_controls().Type1, Main->Type1);
    EXPECT_EQ(matching_controls().Type2, Main->Type2);
    // None of them is missing: a missing control would read as hidden and unchecked.
    for (const void* p : {static_cast<const void*>(s.ZigRes), static_cast<const void*>(s.MatchZ),
                          static_cast<const void*>(s.SourceCmp), static_cast<const void*>(variant_controls.BridgeT),
                          static_cast<const void*>(matching_controls().Distrib),
                          static_cast<const void*>(matching_controls().Type1),
                          static_cast<const void*>(matching_controls().Type2)})
        EXPECT_NE(p, nullptr);
}

// The synthesis reads what the window shows: ticking "Match Impedance" on the window is what
// the hook sees.
TEST_F(SynthesisControlsLink, HookReadsTheWindowsBox)
{
    create_permanent_forms();
    // The box is both ticked and cleared, so a hook stuck at either value fails one of the two
    // expectations.
    Main->MatchZ->SetChecked(true);
    EXPECT_TRUE(synthesis_controls.MatchZ->Checked());
    Main->MatchZ->SetChecked(false);
    EXPECT_FALSE(synthesis_controls.MatchZ->Checked());
}

// The wide-stub split reads the line page's "Optimize" box as the window shows it, and a new
// main window lets the shaped-stub failure notice appear once again.
TEST_F(SynthesisControlsLink, OptimizeBoxAndStubNotice)
{
    // Set to 1 beforehand so that the 0 read after start-up can only come from the creation of the
    // forms.
    lines_state().stub_notice_shown = 1;
    create_permanent_forms();
    EXPECT_EQ(lines_state().stub_notice_shown, 0);
    EXPECT_EQ(line_controls().ETOptimize, Main->ETOptimize);
    Main->ETOptimize->SetChecked(true);
    // Visibility is set explicitly because optimize_checked() depends on it as well as on the
    // tick. The result then doesn't rest on which page the window opens with.
    Main->ETOptimize->SetVisible(true);
    EXPECT_TRUE(optimize_checked());
    Main->ETOptimize->SetVisible(false);   // a hidden box counts as off
    EXPECT_FALSE(optimize_checked());
    destroy_forms();
    // With the window gone the pointer must be null, and optimize_checked() must cope with that by
    // answering false.
    EXPECT_EQ(line_controls().ETOptimize, nullptr);
    EXPECT_FALSE(optimize_checked());
}

// The synthesis core calls up into the windows through these hooks; start-up fills every one,
// so that no call of the program finds one empty and quietly does nothing.
TEST_F(SynthesisControlsLink, StartUpFillsEveryHookTheSynthesisCallsUpThrough)
{
    // The four groups are emptied first, so a hook found filled below was filled by this start-up
    // and not left over from an earlier test.
    passive_windows = passive_window_links{};
    matching_panel = matching_panel_links{};
    passive_command_controls = passive_command_control_links{};
    line_controls() = line_window_hooks{};
    create_permanent_forms();
    ASSERT_NE(Main, nullptr);
    const matching_panel_links& m = matching_panel;
    const passive_command_control_links& p = passive_command_controls;
    const line_window_hooks& l = line_controls();
    // The controls the core reads: each the main window's own.
    struct control_row {
        // The controls are of different classes, so both pointers are held as const void* to fit
        // one table. The name identifies the row when a check fails.
        const char* name;
        const void* hook;
        const void* control;
    };
    // The rows copy the pointers when the array is built, so it has to come after
    // create_permanent_forms. The defaults array is addressed by position: even indices hold the L
    // fields and odd ones the C fields, for example 2 is Lrsdef and 3 is Crsdef. Swapping two
    // entries fails both rows.
    const control_row controls[] = {
        {"Zgrid", m.Zgrid, Main->Zgrid},
        {"Zdef", m.Zdef, Main->Zdef},
        {"Xdef", m.Xdef, Main->Xdef},
        {"Nele", m.Nele, Main->Nele},
        {"Tele", m.Tele, Main->Tele},
        {"Lqdef", m.defaults[0], Main->Lqdef},
        {"Cqdef", m.defaults[1], Main->Cqdef},
        {"Lrsdef", m.defaults[2], Main->Lrsdef},
        {"Crsdef", m.defaults[3], Main->Crsdef},
        {"Lrpdef", m.defaults[4], Main->Lrpdef},
        {"Crpdef", m.defaults[5], Main->Crpdef},
        {"LXdef", m.defaults[6], Main->LXdef},
        {"CXdef", m.defaults[7], Main->CXdef},
        {"SetSource", p.SetSource, Main->SetSource},
        {"Equal", p.Equal, Main->Equal},
        {"EvenOrder", p.EvenOrder, Main->EvenOrder},
        {"MinInd", p.MinInd, Main->MinInd},
        {"ETGroundSide", p.ETGroundSide, Main->ETGroundSide},
        {"Strip_Resis_Select", l.Strip_Resis_Select, Main->Strip_Resis_Select},
        {"ETVo_Select", l.ETVo_Select, Main->ETVo_Select},
        {"ETOptimize", l.ETOptimize, Main->ETOptimize},
    };
    for (const control_row& r : controls) {
        // Equality alone would pass if hook and control were both null, hence the separate null
        // check. EXPECT lets the loop go on, so one run reports every bad row.
        EXPECT_NE(r.hook, nullptr) << r.name;
        EXPECT_EQ(r.hook, r.control) << r.name;
    }
    // The calls up into the windows.
    const std::pair<const char*, bool> calls[] = {
        {"passive_windows.line_window", passive_windows.line_window != nullptr},
        {"passive_windows.release_slot_window", passive_windows.release_slot_window != nullptr},
        {"passive_windows.any_window_visible", passive_windows.any_window_visible != nullptr},
        {"passive_windows.distributed_refusal", passive_windows.distributed_refusal != nullptr},
        {"matching_panel.busy_cursor", m.busy_cursor != nullptr},
        {"matching_panel.show_networks", m.show_networks != nullptr},
        {"passive_command_controls.set_box_quietly", p.set_box_quietly != nullptr},
        {"passive_command_controls.clear_lumped_results", p.clear_lumped_results != nullptr},
        {"line_controls.fill_param_from_main", l.fill_param_from_main != nullptr},
        {"line_controls.show_busy_cursor", l.show_busy_cursor != nullptr},
        {"line_controls.show_default_cursor", l.show_default_cursor != nullptr},
        {"line_controls.design_busy", l.design_busy != nullptr},
    };
    // Only presence is checked here, since each entry was already reduced to a bool; which
    // function a hook calls is not compared.
    for (const auto& [name, filled] : calls) EXPECT_TRUE(filled) << name << " is empty after start-up";
}

// Forms are created before they are destroyed, so the hooks have been pointed at real controls
// first. A pointer left behind would refer to a control of a destroyed window.
TEST_F(SynthesisControlsLink, DestroyedFormsTakeTheHooksAway)
{
    create_permanent_forms();
    destroy_forms();
    EXPECT_EQ(synthesis_controls.ZigRes, nullptr);
    EXPECT_EQ(synthesis_controls.MatchZ, nullptr);
    // The callback has to be cleared along with the control pointers, so code that tests it for
    // null sees that no window is there.
    EXPECT_EQ(synthesis_controls.reset_design, nullptr);
    EXPECT_EQ(variant_controls.CapGround, nullptr);
    EXPECT_EQ(matching_controls().Distrib, nullptr);
    EXPECT_EQ(matching_controls().Type1, nullptr);
}

}  // namespace

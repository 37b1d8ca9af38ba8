// The refresh's line page, complex-termination box and matching panel.
#include <gtest/gtest.h>

#include <string>

#include "../spec_edits_support.h"

namespace {

// Fixture for tests that start on the "Distrib" implementation. TRg and TRl are assigned after the
// refresh, so each test begins with 50 in both whatever that refresh stored.
class LineRefreshTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        impl("Distrib");
        refresh();
        TRg = TRl = 50;
    }
    // Picks a topology by its text after rebuilding the list, since the entries on offer depend on
    // the design. The ASSERT leaves this helper only, not the calling test, and it runs before
    // controls_updating is raised, so a missing name cannot leave the flag set.
    void topology(const std::string& name) {
        m->RefreshDistributedTopologies();
        const int i = m->ETDistribTop->Items()->IndexOf(name);
        ASSERT_GE(i, 0) << name;
        text(m->ETDistribTop, name);
        // The earlier value is put back rather than 0, so the helper also works when the flag was
        // already raised.
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        m->ETDistribTop->SetItemIndex(i);
        controls_updating = saved;
    }
};

TEST_F(LineRefreshTest, HairpinOptions) {
    cls("Band Pass");
    refresh();
    ASSERT_TRUE(m->ETDistribTop->Visible());
    topology("Hairpin");
    refresh();
    EXPECT_TRUE(m->ETViaEnds->Visible());
    EXPECT_TRUE(m->HairTune1->Visible());
    EXPECT_TRUE(m->HairTune2->Visible());
    EXPECT_TRUE(m->HairExt->Visible());
    EXPECT_EQ(m->HairExttxt->Caption(), "Extension Length");
    EXPECT_EQ(m->ETSetZ->Caption(), "Set Line Width:");
    // Ticking this box takes both tune boxes away again and changes the ETSetZ caption.
    check(m->ETViaEnds, true);
    refresh();
    EXPECT_FALSE(m->HairTune1->Visible());
    EXPECT_FALSE(m->HairTune2->Visible());
    EXPECT_EQ(m->ETSetZ->Caption(), "Set Center Zo");
}

TEST_F(LineRefreshTest, TerminationGridHeadings) {
    impl("Lumped");
    check(m->ComplexCir, true);
    refresh();
    m->Zbox->Show();
    // Leaves ZdefCirRL as the one definition list of the four on show, so the grid headings below
    // come from its choice.
    for (TControl* c : {static_cast<TControl*>(m->ZdefCirRS), static_cast<TControl*>(m->ZdefTrnRS),
                        static_cast<TControl*>(m->ZdefTrnRL)})
        c->Hide();
    m->ZdefCirRL->Show();
    select(m->ZdefCirRL, "Cartesian");
    select(m->XdefCirRL, "Cap");
    select(m->RadHz, "Rad/Sec");
    refresh();
    ASSERT_TRUE(m->Zbox->Visible());
    EXPECT_TRUE(m->XdefCirRL->Visible());
    EXPECT_TRUE(m->ZgridCirRL->Visible());
    EXPECT_FALSE(m->LoadResistorz->Visible());
    EXPECT_TRUE(m->ZtuneCir->Visible());
    EXPECT_EQ(m->ZgridCirRL->Cells(0, 0), "Frq (R/S)");
    EXPECT_EQ(m->ZgridCirRL->Cells(1, 0), "Zld (R)");
    EXPECT_EQ(m->ZgridCirRL->Cells(2, 0), "Zld (C)");
    // Column 0 takes its unit from RadHz; columns 1 and 2 follow the definition lists.
    select(m->RadHz, "Hertz");
    refresh();
    EXPECT_EQ(m->ZgridCirRL->Cells(0, 0), "Freq (Hz)");
    // A "Real" definition shows the plain resistance instead of the grid.
    select(m->ZdefCirRL, "Real");
    refresh();
    EXPECT_TRUE(m->LoadResistorz->Visible());
    EXPECT_FALSE(m->ZgridCirRL->Visible());
    EXPECT_FALSE(m->ZtuneCir->Visible());
    EXPECT_FALSE(m->ZtuneTrn->Visible());
    // Without complex terminations the box is hidden.
    check(m->ComplexCir, false);
    refresh();
    EXPECT_FALSE(m->Zbox->Visible());
}

TEST_F(LineRefreshTest, AliasingFrequencyAndValues) {
    cls("Low Pass");
    cutfr = 7;
    // With the box unticked ETnull is hidden and Tnull is derived from the cut-off: 2 * 7 = 14.
    check(m->ETSetAlias, false);
    topology("Lumped Translation");
    refresh();
    ASSERT_FALSE(m->ETnull->Visible());
    EXPECT_EQ(Tnull, 14);  // twice the cut-off
    // The velocity goes with 1 / sqrt(Er): an entry of 4 gives 0.5, so PVo is 50 percent and TVo
    // is half the speed of light, 149896229 m/s.
    text(m->ETVo, "4");
    refresh();
    EXPECT_EQ(PVo, 50);
    EXPECT_DOUBLE_EQ(static_cast<double>(TVo), 0.5 * 299792458.0);
    text(m->ETVo, "0");
    refresh();
    EXPECT_EQ(PVo, 50);  // an Er of 0 is no dielectric: the velocity stays as it was
    EXPECT_EQ(m->ETSetAlias->Caption(), "Set 1/4 Len Freq");
    cls("Band Pass");
    refresh();
    EXPECT_EQ(m->ETSetAlias->Caption(), "Set 1/2 Len Freq");
    EXPECT_EQ(m->ETnulltxt->Caption(), "1/2 Len Freq");
}

TEST_F(LineRefreshTest, LineValuesStoredUnderTheRefreshDoNotInvalidate) {
    // Both flags are raised by hand so that a refresh which cleared either would show.
    gs.val = 1;
    lhavecir = 1;
    refresh();
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(lhavecir, 1);
    type_text(m->ETSo, "0.25");  // typed: stored and the results marked stale
    // 0.25 is exact in binary, so the long double comparison needs no tolerance.
    EXPECT_EQ(TSo, 0.25L);
    EXPECT_EQ(gs.val, 0);
}

TEST_F(LineRefreshTest, MatchingPanelHeadings) {
    Zmode = 1;
    select(m->FilImpZ, "Lumped");
    select(m->Zdef, "Polar");
    select(m->RadHz, "Rad/Sec");
    refresh();
    EXPECT_TRUE(m->Zgrid->Visible());
    EXPECT_FALSE(m->ZTgrid->Visible());
    EXPECT_FALSE(m->Xdef->Visible());
    EXPECT_EQ(m->Zgrid->Cells(0, 0), "Frq (R/S)");
    EXPECT_EQ(m->Zgrid->Cells(1, 0), "Zsrc (Mag)");
    EXPECT_EQ(m->Zgrid->Cells(2, 0), "Zsrc (Deg)");
    EXPECT_EQ(m->Zgrid->Cells(3, 0), "Zld (Mag)");
    EXPECT_EQ(m->Zgrid->Cells(4, 0), "Zld (Deg)");
    EXPECT_EQ(m->Nele->Caption(), "No. of Matching Elements");
    EXPECT_FALSE(m->ZigZag->Visible());
    select(m->Zdef, "Cartesian");
    select(m->Xdef, "Capacitance");
    refresh();
    EXPECT_TRUE(m->Xdef->Visible());
    EXPECT_EQ(m->Zgrid->Cells(1, 0), "Zsrc (R)");
    EXPECT_EQ(m->Zgrid->Cells(2, 0), "Zsrc (F)");
    EXPECT_EQ(m->Zgrid->Cells(3, 0), "Zld (R)");
    EXPECT_EQ(m->Zgrid->Cells(4, 0), "Zld (F)");
    select(m->FilImpZ, "Distrib");
    refresh();
    EXPECT_TRUE(m->ZTgrid->Visible());
    EXPECT_EQ(m->ZTgrid->Cells(1, 0), "Zld (R)");
    EXPECT_EQ(m->ZTgrid->Cells(2, 0), "Zld (F)");
    EXPECT_EQ(m->Nele->Caption(), "No. of Matching Stubs");
    // Zmode is a global, so it is put back for later tests. The checks above are all EXPECTs,
    // which lets a failing run still get here.
    Zmode = 0;
}

}  // namespace

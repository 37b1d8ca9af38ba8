// Result invalidation: what ResetDesign and the single clear operations mark stale, what they
// leave while a design is being read, after a drag edit and with the s-plane window open.
#include <gtest/gtest.h>

#include "approx/transfer_links.h"
#include "../spec_edits_support.h"

namespace {

// Fills the design's results and cached marks with non-empty values, runs one of the main window's
// clear operations and counts what is still marked. mark_all and valid_count go through the same
// set of globals, so a count of 0 means that the whole set was cleared and an unchanged count that
// nothing was. The frequency scales are set but not counted, and the tests that need them check
// them on their own. A mark added to one of the two helpers belongs in the other as well.
class InvalidationTest : public SpecEditTest {
protected:
    void TearDown() override {
        // The hook is a program-wide value, so a callback left in it would reach the tests that
        // run later.
        transfer_hooks.splane_window = nullptr;
        SpecEditTest::TearDown();
    }
    static void mark_all() {
        for (poly2l* f : {&gs, &gslcl, &gz, &gzlcl, &gzdef, &ks, &gsproto, &gsproto_cir, &ro, &zs, &roproto})
            f->val = 1;
        for (polyml* f : {&gzmp, &gzms, &gzmplcl, &gzmslcl, &gzmlcl, &gzmpdef, &gzmsdef, &gsprotom}) f->val = 1;
        // The mark the continuous driver builds the window's prototype forms by.
        gsprotom.meml[1].val = 1;
        gsmp.repr = gsms.repr = gzmp.repr = gzms.repr = 2;
        robiq.val = gprzero.val = 1;
        for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def}) {
            d->val = 1;
            d->uplane[0] = d->uplane[1] = d->modplane = 1;
        }
        cir[2].val = cir_def[5].val = cirMres_defb[8].val = 1;
        allzero.or = 3;
        scratch_matrix.valid = 1;
        lhavecir = lhavetrn = 1;
        zero_sets_current = discrete_cache_current = 1;
        // Any value other than 1 would do, since the clears are expected to put the scales back to
        // 1.
        gslcl.param.freqscale = gzlcl.param.freqscale = 5;
    }
    // Right after mark_all the sum is 63: 24 from the six planes, 8 from the four repr values of
    // 2, 1 for the zero list and 30 from the single marks.
    static int valid_count() {
        int n = 0;
        for (poly2l* f : {&gs, &gslcl, &gz, &gzlcl, &gzdef, &ks, &gsproto, &gsproto_cir, &ro, &zs, &roproto})
            n += f->val;
        for (polyml* f : {&gzmp, &gzms, &gzmplcl, &gzmslcl, &gzmlcl, &gzmpdef, &gzmsdef, &gsprotom}) n += f->val;
        n += gsprotom.meml[1].val;
        n += robiq.val + gprzero.val + cir[2].val + cir_def[5].val + cirMres_defb[8].val;
        for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def})
            n += d->val + d->uplane[0] + d->uplane[1] + d->modplane;
        n += lhavecir + lhavetrn + scratch_matrix.valid + zero_sets_current + discrete_cache_current;
        // The zero list counts as 1 whatever its length, so the 3 entries from mark_all add 1.
        n += gsmp.repr + gsms.repr + gzmp.repr + gzms.repr + (allzero.or != 0);
        return n;
    }
};

TEST_F(InvalidationTest, ResetClearsEveryMarkAndKeepsAutomaticUpdates) {
    // Both settings are tried because a reset that forced automatic updates on or off would pass
    // with one of them.
    for (const std::uint8_t automatic : {0, 1}) {
        mark_all();
        auto_update = automatic;
        m->ResetDesign();
        EXPECT_EQ(valid_count(), 0);
        EXPECT_EQ(gslcl.param.freqscale, 1);
        EXPECT_EQ(gzlcl.param.freqscale, 1);
        EXPECT_EQ(lumped_synth_ok, 1);
        EXPECT_EQ(auto_update, automatic);
        // A reset that left design_busy set would turn the next reset into a no-op, as the next
        // test shows.
        EXPECT_EQ(design_busy, 0);
        EXPECT_EQ(refresh_hold, 0);
    }
}

TEST_F(InvalidationTest, NothingChangesWhileADesignIsRead) {
    mark_all();
    const int before = valid_count();
    design_busy = 1;
    m->ResetDesign();
    // The lumped and line clears are missing from this list because they drop some marks even
    // while busy.
    for (auto op : {&TMain::ClearFrequencyResults, &TMain::ClearPlaneResults, &TMain::ClearDigitalResults,
                    &TMain::ClearTimeResults, &TMain::ClearActiveResults, &TMain::ClearSwitchedCapResults})
        (m->*op)();
    EXPECT_EQ(valid_count(), before);
    // These two clear their own marks even while busy.
    m->ClearLumpedResults();
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(scratch_matrix.valid, 0);
    // Only the two marks above go while busy; the circuit itself stays valid, unlike in the idle
    // case of SingleClearsTouchOnlyTheirClass.
    EXPECT_EQ(cir[2].val, 1);
    m->ClearLineResults();
    EXPECT_EQ(lhavetrn, 0);
    // reset_refresh_globals does not touch design_busy, so it is lowered here.
    design_busy = 0;
}

TEST_F(InvalidationTest, ResetRederivesTheBandFromTheEdits) {
    cls("Band Pass");
    select(m->BWcorners, "Corner Freqs");
    cenfreq = 0;
    refresh();
    text(m->F1, "2");
    text(m->F2, "8");
    // Zeroed so that the values below can only come from the edits: corners 2 and 8 give the
    // centre sqrt(2 * 8) = 4 and the width 8 - 2 = 6.
    bw1 = bw2 = cutfr = bw = 0;
    m->ResetDesign();
    EXPECT_EQ(bw1, 2);
    EXPECT_EQ(bw2, 8);
    EXPECT_EQ(cutfr, 4);
    EXPECT_EQ(bw, 6);
}

TEST_F(InvalidationTest, DragEditKeepsItsFrequency) {
    type_text(m->F1, "3");
    // Differs from both the typed 3 and the later 5, so the check tells which source the reset
    // used.
    cutfr = 9;  // moved by the drag
    splane_drag = 1;
    text(m->F1, "5");
    mark_all();
    m->ResetDesign();
    EXPECT_EQ(cutfr, 9);
    // The drag protects the frequency only; the results computed from it are still dropped.
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(entered_centre, 3);  // F1 not re-read
    splane_drag = 0;
    m->ResetDesign();
    EXPECT_EQ(cutfr, 5);
}

TEST_F(InvalidationTest, PrototypePlaneEditsSurviveWhileTheSPlaneWindowShows) {
    transfer_hooks.splane_window = [] { return splane_window_state{true, true, true}; };
    mark_all();
    m->ClearPlaneResults();
    EXPECT_EQ(gsprotoplane.val, 0);
    // The prototype's val goes, but its edit marks stay as long as the hook reports all three
    // states true. The final planes get no such protection.
    EXPECT_EQ(gsprotoplane.uplane[0], 1);
    EXPECT_EQ(gsprotoplane_def.modplane, 1);
    EXPECT_EQ(gsplane.uplane[0], 0);
    EXPECT_EQ(gs.val, 0);
    transfer_hooks.splane_window = [] { return splane_window_state{true, false, false}; };
    // No new mark_all is needed: the marks that outlived the first call are the ones this call
    // must clear.
    m->ClearPlaneResults();
    EXPECT_EQ(gsprotoplane.uplane[0], 0);
    EXPECT_EQ(gsprotoplane_def.modplane, 0);
}

TEST_F(InvalidationTest, SingleClearsTouchOnlyTheirClass) {
    mark_all();
    m->ClearDigitalResults();
    EXPECT_EQ(gz.val, 0);
    EXPECT_EQ(gzmpdef.val, 0);
    EXPECT_EQ(gzplane.modplane, 0);
    EXPECT_EQ(gzlcl.param.freqscale, 1);
    EXPECT_EQ(discrete_cache_current, 0);
    EXPECT_EQ(cir[2].val, 1);
    EXPECT_EQ(ks.val, 1);
    // The digital clear has already emptied part of the set, so it is filled again before the
    // lumped clear is judged.
    mark_all();
    m->ClearLumpedResults();
    EXPECT_EQ(cir[2].val, 0);
    EXPECT_EQ(cir_def[5].val, 0);
    EXPECT_EQ(cirMres_defb[8].val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(gz.val, 1);
    EXPECT_EQ(lhavetrn, 1);
}

TEST_F(InvalidationTest, DesignResetEndsInTheWindowsInvalidation) {
    mark_all();
    type_text(m->F1, "3");
    ASSERT_EQ(reset_design_followup != nullptr, true);
    reset_design_followup();
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(cir[2].val, 0);
}

}  // namespace

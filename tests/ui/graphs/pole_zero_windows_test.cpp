// The pole-zero windows in the running main window: "Pole Zero Plots" opens the continuous or
// discrete plane and keeps its display settings across a recompute; Freeze fills its 51 slots
// and then refuses; a frozen copy zooms but never latches; the re-display after an edit re-runs
// every open window's own command in its mode and puts the mode flags back, also after a
// failure; and offscreen pictures of the planes (written as pole_zero_*.png in the build folder
// for review) carry the marks where the plane records put them.
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "ui/graphs/display_regraph.h"
#include "ui/graphs/display_regraph.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_window.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/circuit_frame.h"
#include "platform/handler_guard.h"
#include "approx/transfer_drivers.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

template <class T>
bool visible(const TRef<T>& w) {
    return w.get() != nullptr && w->Visible();
}

class PoleZeroWindows : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
    }
    void TearDown() override {
        implementation = {};
        implementation.passive = 1;
        diplex = 0;
        ShownMainWindowTest::TearDown();
    }
    static void click(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    }
    void open_plane() {
        Main->IplaneClick(Main->Iplane);
        Application()->ProcessMessages();
    }
    // A plain visible window in one of the main window's slots.
    template <class T>
    T* plain(TRef<T>& slot, const char* name) {
        T* f = new T(Main);
        f->SetName(name);
        f->SetBounds(300, 300, 300, 200);
        f->Show();
        slot = f;
        return f;
    }
};

TEST_F(PoleZeroWindows, TheButtonOpensTheContinuousPlaneAndKeepsItsSettings) {
    Main->Splane->Click();
    Application()->ProcessMessages();
    TGSplane* w = GSplane.get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Continuous Complex Plane");
    EXPECT_EQ(gsplane.val, 1);
    EXPECT_EQ(gsplane.type, data::s_plane);
    EXPECT_GT(gsplane.np[0], 0);
    EXPECT_EQ(gsplane_def.np[0], gsplane.np[0]);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(Main->splane_guard, 0);
    // Base, Square and Polar survive a recompute.
    w->Square->SetChecked(true);
    w->Polar->SetChecked(true);
    gsplane.dispbase = 1;
    gsplane.val = 0;
    open_plane();
    EXPECT_EQ(gsplane.val, 1);
    EXPECT_EQ(gsplane.lsquare, 1);
    EXPECT_EQ(gsplane.lpolar, 1);
    EXPECT_EQ(gsplane.dispbase, 1);
    EXPECT_EQ(gsprotoplane.lpolar, 1);
    EXPECT_TRUE(w->Square->Checked());
    // The disabled controls: moving roots is not built.
    EXPECT_FALSE(w->Restore->Enabled());
    EXPECT_FALSE(w->RTU2->Enabled());
    EXPECT_FALSE(w->UpdateZeros->Enabled());
}

TEST_F(PoleZeroWindows, ADiplexerShowsThePrototypeWithProtoLocked) {
    click(Main->HiLoPass, "Diplexer 1");
    open_plane();
    ASSERT_NE(GSplane.get(), nullptr);
    EXPECT_TRUE(GSplane->Proto->Checked());
    EXPECT_FALSE(GSplane->Proto->Enabled());
    EXPECT_EQ(gsplane.protoproto, 1);
    click(Main->HiLoPass, "Low Pass");
    open_plane();
    EXPECT_TRUE(GSplane->Proto->Enabled());
}

TEST_F(PoleZeroWindows, TheDigitalDesignOpensTheZPlane) {
    click(Main->FilImp, "Digital");
    Main->Zplane->Click();
    Application()->ProcessMessages();
    TGZplane* w = GZplane.get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Discrete Complex Plane");
    EXPECT_EQ(gzplane.val, 1);
    EXPECT_EQ(gzplane.type, data::z_plane);
    EXPECT_TRUE(w->RTU->Visible());
    EXPECT_EQ(w->Polar, nullptr);
    EXPECT_EQ(w->Proto, nullptr);
}

// A failure inside "Pole Zero Plots" reports its own failure point, except inside an automatic
// re-run, where a point an earlier step stored is kept (the report names the first failure).
TEST_F(PoleZeroWindows, AFailureKeepsAnEarlierPointOnlyDuringAnAutomaticUpdate) {
    struct failure_case {
        std::uint8_t automatic;
        int stored, reported;
    };
    // A diplexer's plane locks "Proto" on: the box's click handler, made to fail, fails the run.
    click(Main->HiLoPass, "Diplexer 1");
    open_plane();
    TGSplane* w = GSplane.get();
    ASSERT_NE(w, nullptr);
    const TNotifyEvent clicked = w->Proto->OnClick;
    for (const failure_case& c : {failure_case{0, 17, 28}, failure_case{1, 17, 17}, failure_case{1, 0, 28}}) {
        w->Proto->OnClick = nullptr;
        w->Proto->SetChecked(false);
        w->Proto->OnClick = [](TObject*) { throw std::runtime_error("Proto"); };
        RecordingNoticeSink sink;
        auto_update = c.automatic;
        ifailpont = c.stored;
        Main->IplaneClick(Main->Iplane);
        auto_update = 0;
        w->Proto->OnClick = clicked;
        EXPECT_EQ(sink.reports, std::vector<int>{c.reported}) << int(c.automatic) << " " << c.stored;
        EXPECT_EQ(painting_suspended, 0);
        EXPECT_EQ(Main->splane_guard, 0);
        ASSERT_EQ(GSplane.get(), w);
    }
    ifailpont = 0;
    click(Main->HiLoPass, "Low Pass");
}

class PoleZeroFreeze : public PoleZeroWindows, public ::testing::WithParamInterface<bool> {};

TEST_P(PoleZeroFreeze, TheFiftySecondFreezeIsRefused) {
    struct Case {
        bool discrete;
        const char* message;
    };
    const bool discrete = GetParam();
    for (const Case c : {Case{discrete, discrete ? "Number of Digital Pole Zero Graphs Exceeded"
                                                 : "Number of Continuous Pole Zero Graphs Exceeded"}}) {
        click(Main->FilImp, c.discrete ? "Digital" : "Lumped");
        open_plane();
        TPlaneWindow* w = c.discrete ? static_cast<TPlaneWindow*>(GZplane.get()) : GSplane.get();
        ASSERT_NE(w, nullptr);
        RecordingNoticeSink sink;
        // Fifty slots taken by one visible window; the fifty-first is the freeze's own.
        if (c.discrete) {
            TGZplane* filler = new TGZplane(Main, "Filler");
            filler->SetVisible(true);
            for (int i = 0; i < frozen_slots - 1; ++i) Main->FrozenGZplane[i] = filler;
        } else {
            TGSplane* filler = new TGSplane(Main, "Filler");
            filler->SetVisible(true);
            for (int i = 0; i < frozen_slots - 1; ++i) Main->FrozenGSplane[i] = filler;
        }
        w->SaveClick(w->Save);
        EXPECT_TRUE(sink.notices.empty());
        EXPECT_TRUE(sink.reports.empty());
        TPlaneWindow* first = c.discrete ? static_cast<TPlaneWindow*>(Main->FrozenGZplane[frozen_slots - 1].get())
                                         : Main->FrozenGSplane[frozen_slots - 1].get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->frozen, 1);
        EXPECT_EQ(first->Caption(), w->Caption() + " --FROZEN");
        EXPECT_FALSE(first->Save->Visible());
        EXPECT_FALSE(first->RTU->Visible());
        w->SaveClick(w->Save);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "ERROR!");
        EXPECT_EQ(sink.notices[0].line1, c.message);
        // A hidden copy's slot is reused.
        first->Hide();
        w->SaveClick(w->Save);
        EXPECT_EQ(sink.notices.size(), 1u);
        EXPECT_TRUE(first->Visible());
        for (int i = 0; i < frozen_slots; ++i) {
            if (c.discrete) release_window(Main->FrozenGZplane[i]);
            else release_window(Main->FrozenGSplane[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPlanes, PoleZeroFreeze, ::testing::Bool());

TEST_F(PoleZeroWindows, AFrozenCopyZoomsButNeverLatches) {
    open_plane();
    TGSplane* w = GSplane.get();
    ASSERT_NE(w, nullptr);
    w->Repaint();
    w->SaveClick(w->Save);
    TGSplane* copy = Main->FrozenGSplane[0].get();
    ASSERT_NE(copy, nullptr);
    copy->Repaint();
    data& d = copy->current();
    ASSERT_NE(&d, &gsplane);
    const ::plot p = d.pzpt[0][1];
    copy->FormMouseDown(copy, mbLeft, TShiftState{}, p.x, p.y);
    EXPECT_EQ(d.prilat[0], 0);
    copy->FormMouseUp(copy, mbLeft, TShiftState{}, p.x, p.y);
    // The live window latches the same root.
    const ::plot q = gsplane.pzpt[0][1];
    w->FormMouseDown(w, mbLeft, TShiftState{}, q.x, q.y);
    EXPECT_NE(gsplane.prilat[0], 0);
    EXPECT_EQ(gsplane.uplane[0], 0);  // latching marks nothing as moved
    const std::uint8_t basedef = gsplane.basedef;
    w->FormMouseMove(w, TShiftState{}, q.x + 20, q.y);
    w->FormMouseMove(w, TShiftState{}, q.x + 30, q.y);
    EXPECT_EQ(gsplane.uplane[0], 0);
    EXPECT_EQ(gsplane.basedef, basedef);
    w->FormMouseUp(w, mbLeft, TShiftState{}, q.x, q.y);
    EXPECT_EQ(gsplane.prilat[0], 0);
    // Zoom: the copy's own view narrows, the live one stays.
    const double span = d.ymaxgraf[data::x_axis] - d.ymingraf[data::x_axis];
    const double live_user = gsplane.yminuser[data::x_axis];
    copy->ZoomClick(copy->Zoom);
    copy->FormMouseDown(copy, mbLeft, TShiftState{}, d.org.x + d.size.x / 2, d.org.y + d.size.y / 2);
    EXPECT_NEAR(d.ymaxuser[data::x_axis] - d.yminuser[data::x_axis], span * 2 / 3, span * 1e-9);
    EXPECT_EQ(gsplane.yminuser[data::x_axis], live_user);
    copy->ZoomClick(copy->Zoom);
    Screen()->SetCursor(crDefault);
}

// The re-display runs each open window's own command in the mode of its step: every window is
// refilled from the design, the frequency graph keeps its earlier curve as the "Base" copy (its
// step marked the record stale first), no discrete window appears, and the mode flags come back.
TEST_F(PoleZeroWindows, AnEditReRunsEveryOpenWindowInItsMode) {
    open_plane();
    Main->FreqI->Click();
    Main->TimeI->Click();
    Main->idomain->Click();
    Application()->ProcessMessages();
    TFreqGraf* f = Main->ContFreqWindow.get();
    TTimeGraf* t = Main->ContTimeWindow.get();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(visible(GSfunc));
    ASSERT_TRUE(f->current().val);
    // What only a run of each command writes again.
    f->base() = data();
    t->current().npts = 0;
    GSfunc->shown_function().val = 0;
    gsplane.val = 0;
    const implementation_flags before = implementation;
    regraph_continuous_displays(false);
    EXPECT_GT(f->current().npts, 0);
    EXPECT_GT(f->base().npts, 0);
    EXPECT_TRUE(f->base().lasbase);
    EXPECT_TRUE(f->current().baseen);
    EXPECT_GT(t->current().npts, 0);
    EXPECT_EQ(GSfunc->shown_function().val, 1);
    EXPECT_EQ(gsplane.val, 1);
    EXPECT_EQ(Main->DiscFreqWindow.get(), nullptr);
    EXPECT_EQ(Main->DiscTimeWindow.get(), nullptr);
    EXPECT_EQ(implementation.passive, before.passive);
    EXPECT_EQ(implementation.digital, before.digital);
    EXPECT_EQ(displays_regraphing, 0);
}

// An export to the host holds the re-display: nothing is re-run while it reads the design, and
// the windows follow again once it has ended.
TEST_F(PoleZeroWindows, TheReDisplayWaitsWhileAnExportToTheHostRuns) {
    Main->FreqI->Click();
    Application()->ProcessMessages();
    TFreqGraf* f = Main->ContFreqWindow.get();
    ASSERT_NE(f, nullptr);
    f->current().npts = 0;
    host_export_running = 1;
    regraph_continuous_displays(false);
    host_export_running = 0;
    EXPECT_EQ(f->current().npts, 0);
    EXPECT_EQ(displays_regraphing, 0);
    regraph_continuous_displays(false);
    EXPECT_GT(f->current().npts, 0);
}

// The commands a re-display runs see the netlist refresh byte of a circuit window's own refresh
// clear (both routines), and the byte is back afterwards.
TEST_F(PoleZeroWindows, TheCommandsOfAReDisplayRunOutsideACircuitWindowsRefresh) {
    Main->CirActWindows[2] = new TCirAct(Main);
    Main->CirActWindows[2]->SetName("SallenKey");
    Main->CirActWindows[2]->Show();
    static std::vector<int> seen;
    seen.clear();
    const TNotifyEvent handler = Main->ActType->OnClick;
    Main->ActType->OnClick = [](TObject*) { seen.push_back(refill_netlists); };
    refill_netlists = 1;
    regraph_continuous_displays(false);
    Main->ActType->OnClick = handler;
    EXPECT_EQ(refill_netlists, 1);
    ASSERT_FALSE(seen.empty());
    for (int v : seen) EXPECT_EQ(v, 0);
    refill_netlists = 0;
}

// A moved root without a mirror partner in a symmetric band pass stops the re-display that
// follows the z-plane; a checked "Restore Passband" box alone does not lift the check, the drag
// that restores the pass band does.
TEST_F(PoleZeroWindows, OnlyARestoringDragLiftsTheBandPassCheck) {
    click(Main->HiLoPass, "Band Pass");
    ASSERT_EQ(bpass, 1);
    open_plane();
    TGSplane* w = GSplane.get();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->Proto->Checked());
    {
        byte_guard<std::uint8_t> quiet(w->creating, 1);
        w->RTU2->SetChecked(true);
    }
    const char* first = "Use Prototypes or Asymmetrical to RestoreBand Pass Passbands";
    for (std::uint8_t restoring : {0, 1}) {
        gsplane_def = gsplane;
        ASSERT_GE(gsplane.np[0], 1);
        gsplane.x[0][1] -= 1.0 + std::fabs(gsplane.x[0][1]);
        gsplane.xalt[0][1] = 0;
        gsplane.param.plasym = 0;
        RecordingNoticeSink sink;
        restoring_passband = restoring;
        regraph_continuous_displays(true);
        restoring_passband = 0;
        const bool refused = !sink.notices.empty() && sink.notices[0].line1 == first;
        EXPECT_EQ(refused, restoring == 0) << int(restoring);
    }
}

TEST_F(PoleZeroWindows, NoWindowRefreshesOnlyAndMarksNoPlaneCurrent) {
    gsplane.val = 0;
    gzplane.val = 0;
    regraph_continuous_displays(false);
    EXPECT_EQ(gsplane.val, 0);  // no window recomputed it
    regraph_all_displays(true);
    EXPECT_EQ(gzplane.val, 0);
    // No window was opened on the way.
    EXPECT_EQ(Main->ContFreqWindow.get(), nullptr);
    EXPECT_EQ(Main->ContTimeWindow.get(), nullptr);
    EXPECT_EQ(Main->DiscFreqWindow.get(), nullptr);
    EXPECT_EQ(GSplane.get(), nullptr);
    EXPECT_EQ(GZplane.get(), nullptr);
    EXPECT_EQ(GSfunc.get(), nullptr);
    EXPECT_EQ(GZfunc.get(), nullptr);
}

// A failure inside a step (here the handler of "Active Implementation" when the active step picks
// the slot's implementation) ends the re-display with one report; the steps before it ran, and
// the mode flags and the choice are back.
TEST_F(PoleZeroWindows, AFailingStepLeavesTheModeFlagsAndChoicesAsTheyWere) {
    Main->FreqI->Click();
    Application()->ProcessMessages();
    TFreqGraf* f = Main->ContFreqWindow.get();
    ASSERT_NE(f, nullptr);
    Main->CirActWindows[2] = new TCirAct(Main);
    Main->CirActWindows[2]->SetName("SallenKey");
    Main->CirActWindows[2]->Show();
    click(Main->ActType, Main->ActType->Items()->Strings(0));
    const int act_before = Main->ActType->ItemIndex();
    static int handler_runs = 0;
    handler_runs = 0;
    const TNotifyEvent handler = Main->ActType->OnClick;
    Main->ActType->OnClick = [](TObject*) {
        if (handler_runs++ == 0) throw std::runtime_error("handler");
    };
    RecordingNoticeSink sink;
    const implementation_flags before = implementation;
    regraph_continuous_displays(false);
    Main->ActType->OnClick = handler;
    EXPECT_GE(handler_runs, 1);
    EXPECT_TRUE(f->current().val);
    EXPECT_TRUE(f->current().baseen);  // the frequency step ran before the failing one
    EXPECT_EQ(sink.reports, std::vector<int>{1008});
    EXPECT_EQ(Main->ActType->ItemIndex(), act_before);
    EXPECT_EQ(implementation.passive, before.passive);
    EXPECT_EQ(implementation.active, before.active);
    EXPECT_EQ(displays_regraphing, 0);
}

// The z-plane's real-time update ("RTU") runs the discrete re-display from inside its own
// command, which the re-display runs: the nested run returns at once, so the re-display ends.
TEST_F(PoleZeroWindows, ANestedDiscreteRegraphReturnsWhileTheZPlaneIsVisible) {
    click(Main->FilImp, "Digital");
    open_plane();
    ASSERT_NE(GZplane.get(), nullptr);
    {
        byte_guard<std::uint8_t> quiet(GZplane->creating, 1);
        GZplane->RTU->SetChecked(true);
    }
    Main->idomain->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(visible(GZfunc));
    gzplane.val = 0;
    regraph_all_displays(true);
    EXPECT_EQ(gzplane.val, 1);  // the z-plane's step recomputed it
    EXPECT_EQ(GZplane->regraph_reentry, 0);
    EXPECT_TRUE(GZplane->RTU->Checked());
}

// Pixels near a mark that differ from the page background.
int marked_pixels(const QImage& image, const ::plot& p) {
    const QRgb background = image.pixel(p.x - 30 > 0 ? p.x - 30 : p.x + 30, 5 + image.height() / 2);
    (void)background;
    int n = 0;
    const QRgb white = image.pixel(image.width() - 3, image.height() - 3);
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            const int x = p.x + dx, y = p.y + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != white) ++n;
        }
    return n;
}

TEST_F(PoleZeroWindows, PicturesOfThePlanesShowTheRootsWhereTheRecordsPutThem) {
    struct Case {
        const char* file;
        bool discrete, polar, base;
    };
    for (const Case c : {Case{"pole_zero_elliptic_base.png", false, false, true},
                         Case{"pole_zero_polar.png", false, true, false},
                         Case{"pole_zero_zplane.png", true, false, false}}) {
        click(Main->FilImp, c.discrete ? "Digital" : "Lumped");
        click(Main->FilType, "Elliptic");
        open_plane();
        TPlaneWindow* w = c.discrete ? static_cast<TPlaneWindow*>(GZplane.get()) : GSplane.get();
        ASSERT_NE(w, nullptr) << c.file;
        w->SetBounds(20, 20, 820, 600);
        if (c.polar) w->Polar->SetChecked(true);
        if (c.base) {
            w->Base->SetVisible(true);
            w->Base->SetChecked(true);
        }
        w->Repaint();
        Application()->ProcessMessages();
        const QImage image = qt_widget(w)->grab().toImage();
        EXPECT_TRUE(image.save(c.file)) << c.file;
        const data& d = w->current();
        ASSERT_GT(d.np[0], 0) << c.file;
        for (int i = 1; i <= d.np[0]; ++i) EXPECT_GE(marked_pixels(image, d.pzpt[0][i]), 4) << c.file << " pole " << i;
        if (c.discrete) { EXPECT_GT(d.np[1], 0); }
        for (int i = 1; i <= d.np[1]; ++i) EXPECT_GE(marked_pixels(image, d.pzpt[1][i]), 4) << c.file << " zero " << i;
        if (c.polar) w->Polar->SetChecked(false);
    }
}

}  // namespace

// The result-window tables of the main window with plain forms of every kind in them: whether
// any result window is on screen, the release and close passes, the show and close routines,
// the arrangement between embedded and floating modes, the cascade and the Window menu.
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/window_placement.h"
#include "ui/settings/options_page.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

// Puts plain forms into the main window's result slots and dialog globals, runs a window command
// or pass, and checks which slots empty and where the remaining forms stand. A slot becomes empty
// when its form is destroyed, which is how the tests see a release. AnyResultWindowVisible also
// frees hidden forms while it looks, so a test creates a hidden window after that call if it still
// needs it. The first fixture works on the forms' own properties, and the second compares them
// with the geometry of the real Qt widgets.
int form_number = 0;

// A plain form of the given kind, owned by the main window as the commands create them.
template <class T>
T* make(bool shown = true, TComponent* owner = nullptr) {
    // The owner destroys the form if no pass does so first, so tests pass the raw pointer on
    // without deleting it.
    T* f = new T(owner != nullptr ? owner : Main);
    // The counter keeps names unique and apart from those of the permanent forms, which the
    // release pass treats differently.
    f->SetName("Result" + std::to_string(++form_number));
    f->SetBounds(300, 650, 400, 250);
    if (shown) f->Show();
    return f;
}

class ResultWindows : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        // A known position away from the origin, so that mixing up screen and window coordinates
        // shows in the results.
        Main->SetBounds(100, 50, Main->Width(), Main->Height());
        Main->Show();
        // The cascade state is shared by the program and changed by many of these tests; TearDown
        // puts this copy back.
        saved_cascade_ = calvera::ui::current_cascade();
    }
    void TearDown() override {
        // Goes back through the window's own command, so that the children float again before the
        // base class takes the forms down. The flag alone would not convert them.
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        embedded_windows = 0;
        vanter_mode = 0;
        vanter_design_current = 0;
        regraph_running = false;
        raise_result_windows = 1;
        calvera::ui::store_cascade(saved_cascade_);
        PermanentFormsTest::TearDown();
    }
    calvera::ui::CascadeState saved_cascade_;
};

TEST_F(ResultWindows, SlotZeroDoesNotCountSlotOneDoesAndAPageAloneDoesNot) {
    vanter_design_current = 1;  // keeps the hidden slot-0 window and so its page
    TCirDraw* panel_window = make<TCirDraw>();
    Main->CirDrawWindows[0] = panel_window;
    // The window is visible, yet slot 0 is left out of the answer.
    EXPECT_FALSE(Main->AnyResultWindowVisible());
    panel_window->Hide();
    // The page is visible while its window is hidden, and a page alone must not count either.
    panel_window->OrvexPage = make<TOrvexpage>(true, panel_window);
    EXPECT_FALSE(Main->AnyResultWindowVisible());
    EXPECT_FALSE(Main->AnyResultWindowVisible());  // a second call finds nothing more
    EXPECT_TRUE(Main->CirDrawWindows[0]);
    Main->CirDrawWindows[1] = make<TCirDraw>();
    EXPECT_TRUE(Main->AnyResultWindowVisible());
    EXPECT_TRUE(Main->AnyResultWindowVisible());
}

TEST_F(ResultWindows, EveryKindOfVisibleWindowCounts) {
    // The slots have different types and some come from accessors, so the slot is taken by
    // reference and the form by its own type.
    const auto check = [](auto& ref, auto* form) {
        ref = form;
        EXPECT_TRUE(Main->AnyResultWindowVisible()) << form->Name();
        form->Hide();
        // This call also frees the form just hidden, so form must not be used after it.
        EXPECT_FALSE(Main->AnyResultWindowVisible()) << form->Name();
        EXPECT_FALSE(ref) << "a hidden window is released";
    };
    check(Main->ContFreqWindow, make<TFreqGraf>());
    check(Main->DiscTimeWindow, make<TTimeGraf>());
    check(Main->SParamWindow, make<TFreqGraf>());
    check(GZfunc, make<TGZfunc>());
    check(GSplane, make<TGSplane>());
    check(Main->CirTlineWindows[8], make<TCirTline>());
    check(Main->ScLadderWindow(), make<TCirAct>());
    check(Main->FrozenGZfunc[50], make<TGZfunc>());
    check(Main->FrozenCirAct[0], make<TCirAct>());
}

TEST_F(ResultWindows, ReleasePassFreesHiddenWindowsAndKeepsVisibleOnesAndPermanentNames) {
    TFreqGraf* shown = make<TFreqGraf>();
    Main->ContFreqWindow = shown;
    Main->DiscFreqWindow = make<TFreqGraf>(false);
    Main->FrozenFreqGraf[7] = make<TFreqGraf>();
    Main->FrozenTimeGraf[7] = make<TTimeGraf>(false);
    Main->ParallelBiquadWindow() = make<TCirAct>(false);
    ColorPage = make<TColorPage>(false);
    // A form named as a permanent one is only ever closed.
    auto* permanent = new TTimeGraf(nullptr);
    permanent->SetName("Initialize");
    Main->ContTimeWindow = permanent;
    Main->ReleaseHiddenWindows();
    // Compares the pointer, not just whether the slot is filled, so a replaced window would be
    // noticed.
    EXPECT_EQ(Main->ContFreqWindow.get(), shown);
    EXPECT_FALSE(Main->DiscFreqWindow);
    EXPECT_TRUE(Main->FrozenFreqGraf[7]);
    EXPECT_FALSE(Main->FrozenTimeGraf[7]);
    EXPECT_FALSE(Main->ParallelBiquadWindow());
    EXPECT_FALSE(Main->CirActWindows[4]);
    EXPECT_FALSE(ColorPage);
    // The form is hidden and would be freed under any other name; here the slot still points to
    // it.
    EXPECT_EQ(Main->ContTimeWindow.get(), permanent);
    delete permanent;
}

TEST_F(ResultWindows, AHiddenSPlaneSurvivesWhileTheRegraphHoldsIt) {
    GSplane = make<TGSplane>(false);
    // While this is set, the regraph may still use the hidden window, so the pass must leave it
    // alone.
    regraph_running = true;
    Main->ReleaseHiddenWindows();
    EXPECT_TRUE(GSplane);
    regraph_running = false;
    Main->ReleaseHiddenWindows();
    EXPECT_FALSE(GSplane);
}

TEST_F(ResultWindows, WithThePanelOpenItsHiddenViewWindowsSurviveAndTheOthersGo) {
    vanter_mode = 1;
    Main->CirDrawWindows[0] = make<TCirDraw>(false);
    Main->CirTlineWindows[0] = make<TCirTline>(false);
    Main->CirDrawWindows[1] = make<TCirDraw>(false);
    Main->CirTlineWindows[1] = make<TCirTline>(false);
    GZfunc = make<TGZfunc>(false);
    // In panel mode the pass spares slot 0 of both circuit tables and GZfunc, even hidden. The
    // slot 1 windows are freed as usual.
    Main->ReleaseHiddenWindows();
    EXPECT_TRUE(Main->CirDrawWindows[0]);
    EXPECT_TRUE(Main->CirTlineWindows[0]);
    EXPECT_TRUE(GZfunc);
    EXPECT_FALSE(Main->CirDrawWindows[1]);
    EXPECT_FALSE(Main->CirTlineWindows[1]);
    // The exemption ends with the mode: the same windows go in the next pass.
    vanter_mode = 0;
    Main->ReleaseHiddenWindows();
    EXPECT_FALSE(Main->CirDrawWindows[0]);
    EXPECT_FALSE(Main->CirTlineWindows[0]);
    EXPECT_FALSE(GZfunc);
}

TEST_F(ResultWindows, HiddenPagesOfAVisibleDistributedWindowGoAndTheWindowStays) {
    TCirTline* w = make<TCirTline>();
    Main->CirTlineWindows[3] = w;
    // One page hidden and one shown on the same visible window, so the pass has to judge each page
    // separately from its owner.
    w->SonnetPage = make<TSonnetOptions>(false, w);
    w->OrvexPage = make<TOrvexpage>(true, w);
    Main->ReleaseHiddenWindows();
    EXPECT_FALSE(w->SonnetPage);
    EXPECT_TRUE(w->OrvexPage);
    EXPECT_EQ(Main->CirTlineWindows[3].get(), w);
}

TEST_F(ResultWindows, CloseResultWindowsEmptiesEveryTableAndClearsTheOptionBlocks) {
    RecordingNoticeSink sink;
    auto& objects = design_objects();
    // These blocks get values of their own so that the comparison with freshly constructed blocks
    // below proves that the close pass resets them.
    objects.lcirinit[3].sigdig = 5;
    objects.lcirinit[3].spare_flag8 = 1;
    objects.trninit[8].cupcheck = 0;
    objects.trninit[8].ifinger = 3;
    objects.active_blocks[11].ldispres = 1;
    objects.act_tf_init[2].val = 1;

    for (int i = 0; i < circuit_slots; ++i) {
        // Even slots are shown and odd ones hidden, because the close pass must empty both kinds.
        Main->CirDrawWindows[i] = make<TCirDraw>(i % 2 == 0);
        Main->CirDrawWindows[i]->OrvexPage = make<TOrvexpage>(true, Main->CirDrawWindows[i].get());
        Main->CirTlineWindows[i] = make<TCirTline>();
        Main->CirTlineWindows[i]->SonnetPage = make<TSonnetOptions>(true, Main->CirTlineWindows[i].get());
    }
    TOrvexpage* page = Main->CirDrawWindows[4]->OrvexPage.get();
    // Empties itself when the page is destroyed. The raw pointer could not be checked for that, as
    // it would dangle.
    const TRef<TOrvexpage> page_ref(page);
    Main->ContFreqWindow = make<TFreqGraf>();
    Main->DiscTimeWindow = make<TTimeGraf>();
    GSfunc = make<TGSfunc>();
    GZplane = make<TGZplane>(false);
    Main->Thomas1Window() = make<TCirAct>();
    Main->ScCascadeWindow() = make<TCirAct>(false);
    Main->FrozenGZfunc[50] = make<TGZfunc>();
    Main->FrozenCirDraw[0] = make<TCirDraw>();
    OptionsPage = make<TOptionsPage>();
    AboutPage = make<TAboutPage>();
    Limits = make<TLimits>();  // not closed by this pass; freed once hidden
    // A permanent form: the pass must hide it and must not free it, unlike the other dialogs here.
    Initialize->Show();

    Main->CloseResultWindows();

    for (int i = 0; i < circuit_slots; ++i) {
        EXPECT_FALSE(Main->CirDrawWindows[i]) << i;
        EXPECT_FALSE(Main->CirTlineWindows[i]) << i;
    }
    for (const auto& w : Main->CirActWindows) EXPECT_FALSE(w);
    EXPECT_FALSE(Main->Thomas1Window());
    EXPECT_FALSE(page_ref);
    EXPECT_FALSE(Main->ContFreqWindow);
    EXPECT_FALSE(Main->DiscTimeWindow);
    EXPECT_FALSE(GSfunc);
    EXPECT_FALSE(GZplane);
    EXPECT_FALSE(Main->FrozenGZfunc[50]);
    EXPECT_FALSE(Main->FrozenCirDraw[0]);
    EXPECT_FALSE(OptionsPage);
    EXPECT_FALSE(AboutPage);
    EXPECT_TRUE(Limits);
    ASSERT_NE(Initialize, nullptr);
    EXPECT_FALSE(Initialize->Visible());
    EXPECT_EQ(objects.lcirinit[3], cir_init{});
    EXPECT_EQ(objects.trninit[8], trn_init{});
    EXPECT_EQ(objects.active_blocks[11], act_init{});
    EXPECT_EQ(objects.act_tf_init[2].val, 0);
    EXPECT_TRUE(sink.reports.empty());
    // Limits outlived the close pass only because it was visible; once hidden, it falls to the
    // release pass.
    Limits->Hide();
    Main->ReleaseHiddenWindows();
    EXPECT_FALSE(Limits);
}

TEST_F(ResultWindows, AWindowThatThrowsWhileClosingEndsEmptyAndThePassGoesOn) {
    RecordingNoticeSink sink;
    TFreqGraf* failing = make<TFreqGraf>();
    // The exception comes out of the form's own close handler, in the middle of the pass.
    failing->OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("close failed"); };
    Main->ContFreqWindow = failing;
    // Two more windows in other slots show that the pass goes on after the failure.
    Main->ContTimeWindow = make<TTimeGraf>();
    Main->FrozenGSplane[3] = make<TGSplane>();
    Main->CloseResultWindows();
    EXPECT_FALSE(Main->ContFreqWindow);
    EXPECT_FALSE(Main->ContTimeWindow);
    EXPECT_FALSE(Main->FrozenGSplane[3]);
    // The exception is swallowed without a notice to the user.
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(ResultWindows, ShowingAMinimisedWindowWithTheRaiseFlagClearLeavesItMinimised) {
    TFreqGraf* f = make<TFreqGraf>();
    f->SetWindowState(wsMinimized);
    // With the flag clear, showing a window must not restore it; with it set, the same call
    // returns the window to normal.
    raise_result_windows = 0;
    show_result_window(f, true);
    EXPECT_EQ(f->WindowState(), wsMinimized);
    raise_result_windows = 1;
    show_result_window(f, true);
    EXPECT_EQ(f->WindowState(), wsNormal);
}

TEST_F(ResultWindows, ARepaintUnlessTheWindowKeepsItsPicture) {
    TFreqGraf* f = make<TFreqGraf>();
    int paints = 0;
    f->OnPaint = [&](TObject*) { ++paints; };
    // The second argument says that the window keeps its picture, so true causes no paint and
    // false causes one.
    show_result_window(f, true);
    EXPECT_EQ(paints, 0);
    show_result_window(f, false);
    EXPECT_EQ(paints, 1);
    show_result_window(nullptr, false);  // nothing
}

TEST_F(ResultWindows, WithThePanelOpenANewWindowStaysHiddenWhereItWas) {
    vanter_mode = 1;
    TFreqGraf* f = make<TFreqGraf>(false);
    // Recorded before the call, since in panel mode the window must neither appear nor move.
    const int top = f->Top();
    show_result_window(f, false);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->Top(), top);
    EXPECT_FALSE(Main->AnyResultWindowVisible());
}

TEST_F(ResultWindows, AMaximisedFloatingMainWindowKeepsNewWindowsOnTop) {
    Main->SetWindowState(wsMaximized);
    TFreqGraf* f = make<TFreqGraf>(false);
    show_result_window(f, false);
    // An ordinary window could disappear behind a main window that fills the screen.
    EXPECT_EQ(f->FormStyle(), fsStayOnTop);
    Main->SetWindowState(wsNormal);
}

TEST_F(ResultWindows, EmbeddedANewWindowBecomesAChildAtItsPlaceBelowTheMask) {
    Main->EmbeddedWindows1Click(nullptr);
    // Asked before the new window exists, as the call would free a hidden one. The answer decides
    // the place: false starts at position 0 of the cascade.
    const bool any = Main->AnyResultWindowVisible();
    EXPECT_FALSE(any);
    Main->ArrangeChildWindows(-1);
    // The command creates its window after the release pass.
    TFreqGraf* f = make<TFreqGraf>(false);
    Main->ContFreqWindow = f;
    Main->PositionChildWindow(f, any);
    show_result_window(f, false);
    EXPECT_EQ(f->FormStyle(), fsMDIChild);
    EXPECT_EQ(f->WindowState(), wsNormal);
    // position 0 of the embedded cascade: 10 below the monitor's top, relative to the area
    EXPECT_EQ(f->Top(), cascade_y - 2 * Main->Monitor()->Top());
    EXPECT_EQ(f->Left(), cascade_x - 2 * Main->Monitor()->Left());
    EXPECT_EQ(f->Top(), 10);
    EXPECT_EQ(f->Width(), cascade_width);
}

TEST_F(ResultWindows, ClosingAChildTwiceIsHarmless) {
    Main->EmbeddedWindows1Click(nullptr);
    TFreqGraf* f = make<TFreqGraf>();
    int closes = 0;
    f->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    f->SetFormStyle(fsMDIChild);
    // The first call hides the form and makes it a normal one, so the second finds no child left
    // to close and the handler runs once. Null is accepted too.
    close_child_window(f);
    close_child_window(f);
    close_child_window(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->FormStyle(), fsNormal);
}

TEST_F(ResultWindows, NewWindowsCascadeAndAVisibleOneKeepsItsPlace) {
    cascade_count = 4;
    const bool any = Main->AnyResultWindowVisible();
    ASSERT_FALSE(any);
    Main->ArrangeChildWindows(-1);
    Main->ContFreqWindow = make<TFreqGraf>(false);
    Main->ContTimeWindow = make<TTimeGraf>(false);
    // below the main window, which sits in the upper half
    EXPECT_EQ(cascade_y, Main->Top() + Main->Height() + 10);
    // With no other window visible, this one gets the first place of the cascade.
    Main->PositionChildWindow(Main->ContFreqWindow.get(), any);
    show_result_window(Main->ContFreqWindow.get(), false);
    // Passing true says that a window is already on screen, so the place moves on by 20 pixels in
    // both directions.
    Main->PositionChildWindow(Main->ContTimeWindow.get(), true);
    show_result_window(Main->ContTimeWindow.get(), false);
    EXPECT_EQ(Main->ContFreqWindow->Left(), cascade_x);
    EXPECT_EQ(Main->ContFreqWindow->Top(), cascade_y);
    EXPECT_EQ(Main->ContTimeWindow->Left(), cascade_x + 20);
    EXPECT_EQ(Main->ContTimeWindow->Top(), cascade_y + 20);
    EXPECT_EQ(Main->ContTimeWindow->Width(), cascade_width);
    EXPECT_EQ(Main->ContTimeWindow->Height(), cascade_height);
    // Cascade again: minimised windows keep their places
    Main->ContFreqWindow->SetBounds(5, 5, 300, 200);
    Main->ContTimeWindow->SetWindowState(wsMinimized);
    Main->ContTimeWindow->SetBounds(700, 700, 300, 200);
    Main->Cascade1Click(nullptr);
    EXPECT_EQ(Main->ContFreqWindow->Left(), cascade_x);
    EXPECT_EQ(Main->ContTimeWindow->Left(), 700);
}

TEST_F(ResultWindows, InPanelModeTheMenuAndTheArrangementDoNothing) {
    Main->ContFreqWindow = make<TFreqGraf>();
    Main->ContFreqWindow->SetBounds(5, 6, 300, 200);
    // Hidden on purpose: a release pass started by one of the commands below would free it and
    // empty the slot.
    Main->DiscFreqWindow = make<TFreqGraf>(false);
    vanter_mode = 1;
    Main->Cascade1Click(nullptr);
    Main->TileVerticle1Click(nullptr);
    Main->MinimizeAll1Click(nullptr);
    Main->CloseAll1Click(nullptr);
    Main->ArrangeChildWindows(-1);
    // The rectangle holds edges, not sizes: 5 + 300 = 305 and 6 + 200 = 206.
    EXPECT_EQ(Main->ContFreqWindow->BoundsRect(), (TRect{5, 6, 305, 206}));
    EXPECT_TRUE(Main->ContFreqWindow->Visible());
    EXPECT_TRUE(Main->DiscFreqWindow);  // no release pass ran either
}

TEST_F(ResultWindows, FloatingMinimiseNormaliseAndCloseAll) {
    Main->ContFreqWindow = make<TFreqGraf>();
    Main->FrozenTimeGraf[2] = make<TTimeGraf>();
    Main->MinimizeAll1Click(nullptr);
    EXPECT_EQ(Main->ContFreqWindow->WindowState(), wsMinimized);
    EXPECT_EQ(Main->FrozenTimeGraf[2]->WindowState(), wsMinimized);
    Main->NormalizeAll1Click(nullptr);
    EXPECT_EQ(Main->ContFreqWindow->WindowState(), wsNormal);
    // Closing only hides the windows. Both slots stay filled until a release pass runs, so the
    // checks on the next two lines may still use them.
    Main->CloseAll1Click(nullptr);
    EXPECT_FALSE(Main->ContFreqWindow->Visible());
    EXPECT_FALSE(Main->FrozenTimeGraf[2]->Visible());
    EXPECT_FALSE(Main->AnyResultWindowVisible());  // the next release pass frees them
    EXPECT_FALSE(Main->ContFreqWindow);
}

TEST_F(ResultWindows, EmbeddedAndBackKeepsScreenPlacesAndGivesTheDesignClientSize) {
    TFreqGraf* a = make<TFreqGraf>();
    TCirDraw* b = make<TCirDraw>();
    TCirAct* c = make<TCirAct>();
    Main->ContFreqWindow = a;
    Main->CirDrawWindows[2] = b;
    Main->LeapFrogWindow() = c;
    a->SetBounds(200, 700, 400, 250);
    b->SetBounds(640, 720, 400, 250);
    c->SetBounds(1100, 640, 400, 250);
    // Screen places while floating, to be compared after the trip through the embedded mode.
    const TRect before[] = {a->BoundsRect(), b->BoundsRect(), c->BoundsRect()};
    Main->EmbeddedWindows1Click(nullptr);
    EXPECT_EQ(Main->MDIChildCount(), 3);
    for (TCustomForm* f : {static_cast<TCustomForm*>(a), static_cast<TCustomForm*>(b), static_cast<TCustomForm*>(c)})
        EXPECT_EQ(f->FormStyle(), fsMDIChild);
    Main->FloatingWindows1Click(nullptr);
    // The embedded mode may resize the main window; floating goes back to the client size of its
    // design.
    EXPECT_EQ(Main->ClientWidth(), Main->design_client_width);
    EXPECT_EQ(Main->ClientHeight(), Main->design_client_height);
    const TRect after[] = {a->BoundsRect(), b->BoundsRect(), c->BoundsRect()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(after[i].Left, before[i].Left) << i;
        // the offset uses the frame of the moment: sizeable when embedding, single when
        // floating, 2 pixels less high
        EXPECT_NEAR(after[i].Top, before[i].Top, 2) << i;
        EXPECT_EQ(after[i].Width(), before[i].Width()) << i;
    }
}

TEST_F(ResultWindows, TheErrorStripHeightComesBackWithFloating) {
    Main->EmbeddedWindows1Click(nullptr);
    Main->ErrorMemo->Show();
    Main->FloatingWindows1Click(nullptr);
    // While the error strip shows, floating uses the taller layout's own height in place of the
    // design height.
    EXPECT_EQ(Main->ClientHeight(), Main->error_client_height);
    Main->ErrorMemo->Hide();
}

TEST_F(ResultWindows, EmbeddingTakesTheLastRightEdgeWhenItIsWider) {
    // The right edge lies 900 pixels from the monitor's left edge, more than the remembered width
    // of 700, so the embedded client area becomes 900 wide.
    Main->LastBounds = {Main->Monitor()->Left() + 100, 0, Main->Monitor()->Left() + 900, 300};
    Main->embedded_client_width = 700;
    Main->embedded_client_height = 200;
    // The arrangement records the bounds again: keep them as they are at the switch.
    Main->SetBounds(100, 0, 800, 300);
    Main->EmbeddedWindows1Click(nullptr);
    EXPECT_EQ(Main->ClientWidth(), 900);
}

TEST_F(ResultWindows, TheEmbeddedFrameIsHeldToTheWorkArea) {
    // Both sizes are meant to exceed the work area, so the frame has to be cut down to it.
    Main->embedded_client_width = 5000;
    Main->embedded_client_height = 3000;
    Main->EmbeddedWindows1Click(nullptr);
    const TRect work = Main->Monitor()->WorkareaRect();
    EXPECT_EQ(Main->Width(), work.Width());
    EXPECT_EQ(Main->Height(), work.Height());
}

TEST_F(ResultWindows, AMinimisedChildThatFloatsMovesDownByTwiceDPlusTen) {
    Main->EmbeddedWindows1Click(nullptr);
    TFreqGraf* f = make<TFreqGraf>();
    Main->ContFreqWindow = f;
    f->SetFormStyle(fsMDIChild);
    f->SetBounds(40, 30, 400, 250);
    f->SetWindowState(wsMinimized);
    // The distance from the screen's top to the area below the mask: window top, frame height and
    // mask height. With example values of 50, 30 and 120, d is 200 and the child moves from 30 to
    // 30 + 400 + 10 = 440.
    const int d = Main->Top() + Main->Height() - Main->ClientHeight() + Main->PanelMask->Height();
    Main->ArrangeResultWindow(f, 0);
    EXPECT_EQ(f->FormStyle(), fsNormal);
    EXPECT_EQ(f->Top(), 30 + 2 * d + 10);
    // Sideways only the main window's left edge is added, so with that edge at 100 the child would
    // go from 40 to 140.
    EXPECT_EQ(f->Left(), 40 + Main->Left());
}

TEST_F(ResultWindows, DialogsFollowTheModeAndHiddenOnesAreReleased) {
    OptionsPage = make<TOptionsPage>();
    ColorPage = make<TColorPage>(false);
    // The argument 0 arranges for floating mode, where a visible dialog is a normal form; hidden
    // ones are freed on the way.
    Main->ArrangeChildWindows(0);
    EXPECT_EQ(OptionsPage->FormStyle(), fsNormal);
    EXPECT_FALSE(ColorPage);
    Main->EmbeddedWindows1Click(nullptr);
    // In embedded mode a dialog stays on top and does not become a child window.
    EXPECT_EQ(OptionsPage->FormStyle(), fsStayOnTop);
    EXPECT_NE(AddZeros, nullptr);  // permanent dialogs stay
    EXPECT_NE(Initialize, nullptr);
}

TEST_F(ResultWindows, FloatingTileFillsTheRoomBesideTheMainWindowAndLeavesIt) {
    TFreqGraf* a = make<TFreqGraf>();
    TTimeGraf* b = make<TTimeGraf>();
    Main->ContFreqWindow = a;
    Main->ContTimeWindow = b;
    const TRect main_before = Main->BoundsRect();
    // Starts away from 0 so that the check below shows that tiling restarts the cascade.
    cascade_index = 5;
    Main->TileVerticle1Click(nullptr);
    EXPECT_EQ(Main->BoundsRect(), main_before);
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_EQ(embedded_windows, 0);
    EXPECT_EQ(cascade_index, 0);
    const TRect work = Main->Monitor()->WorkareaRect();
    // side by side in the strip of the work area beside the main window, which covers neither
    const TRect room = calvera::ui::tile_room_beside(work, main_before);
    // Without room beside the main window the width checks below would mean nothing, so the test
    // stops here.
    ASSERT_GT(room.Width(), 0);
    EXPECT_EQ(a->Top(), b->Top());
    EXPECT_EQ(a->Top(), room.Top);
    EXPECT_EQ(a->Width() + b->Width(), room.Width());
    // Which of the two windows comes first is left open; only the outer edge of the pair is fixed.
    EXPECT_EQ(std::min(a->Left(), b->Left()), room.Left);
    for (const TCustomForm* f : {static_cast<TCustomForm*>(a), static_cast<TCustomForm*>(b)}) {
        const TRect r = f->BoundsRect();
        // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
        // window whose left edge equals the main window's right edge touches it without
        // overlapping.
        EXPECT_FALSE(r.Left < main_before.Right && main_before.Left < r.Right && r.Top < main_before.Bottom &&
                     main_before.Top < r.Bottom);
    }
    EXPECT_EQ(a->FormStyle(), fsNormal);
}

TEST_F(ResultWindows, ResizeArrangesFloatingWindowsAndCloseFreesThem) {
    Main->ContFreqWindow = make<TFreqGraf>();
    Main->DiscFreqWindow = make<TFreqGraf>(false);
    Main->SetWindowState(wsMaximized);
    // Called directly because the arrangement hangs on the resize handler: maximised puts the
    // windows on top, and the normal state below takes them back.
    Main->FormResize(nullptr);
    EXPECT_EQ(Main->ContFreqWindow->FormStyle(), fsStayOnTop);
    EXPECT_FALSE(Main->DiscFreqWindow);
    Main->SetWindowState(wsNormal);
    Main->FormResize(nullptr);
    EXPECT_EQ(Main->ContFreqWindow->FormStyle(), fsNormal);
    EXPECT_EQ(Main->LastBounds, Main->BoundsRect());
    // FormClose takes the action by reference, so it needs a variable even though the result is
    // not read.
    TCloseAction action = caHide;
    Main->FormClose(nullptr, action);
    EXPECT_FALSE(Main->ContFreqWindow);
    // The fixture's TearDown does not reset this program-wide flag, so it is cleared here for the
    // tests that follow.
    painting_suspended = 0;
}

}  // namespace

namespace {

// On the (offscreen) screen: embedding puts each window's sub-window at its model place in the
// main window's area, and floating again gives the top-level windows their screen places back.
class ResultWindowsOnScreen : public ShownMainWindowTest {
protected:
    void TearDown() override {
        // Floats the children before the base class takes the window down, as in the fixture
        // above.
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        embedded_windows = 0;
        ShownMainWindowTest::TearDown();
    }
};

TEST_F(ResultWindowsOnScreen, EmbeddedAndBackKeepsTheWindowsWhereTheyWere) {
    TFreqGraf* a = make<TFreqGraf>();
    TTimeGraf* b = make<TTimeGraf>();
    TCirDraw* c = make<TCirDraw>();
    Main->ContFreqWindow = a;
    Main->ContTimeWindow = b;
    Main->CirDrawWindows[1] = c;
    const std::vector<TCustomForm*> forms{a, b, c};
    // Staggered so that swapped windows would be noticed: (150, 600), (210, 630) and (270, 660).
    for (std::size_t i = 0; i < forms.size(); ++i)
        forms[i]->SetBounds(150 + 60 * static_cast<int>(i), 600 + 30 * static_cast<int>(i), 400, 250);
    std::vector<QPoint> before;
    for (TCustomForm* f : forms) before.push_back(qt_widget(f)->window()->geometry().topLeft());

    Main->EmbeddedWindows1Click(nullptr);
    for (TCustomForm* f : forms) {
        // The cast gives null when the parent is not a sub-window, and the assertion stops the
        // test before the pointer is used.
        auto* sub = qobject_cast<QMdiSubWindow*>(qt_widget(f)->parentWidget());
        ASSERT_NE(sub, nullptr) << f->Name();
        // Form bounds and sub-window geometry are both relative to the main window's area, so they
        // must match exactly.
        EXPECT_EQ(sub->geometry(), QRect(f->Left(), f->Top(), f->Width(), f->Height())) << f->Name();
    }

    Main->FloatingWindows1Click(nullptr);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        QWidget* w = qt_widget(forms[i])->window();
        // Once floating, the widget is a top-level window again, so its geometry is in screen
        // coordinates like the recorded positions.
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->geometry().left(), before[i].x()) << i;
        EXPECT_NEAR(w->geometry().top(), before[i].y(), 2) << i;
    }
}

}  // namespace

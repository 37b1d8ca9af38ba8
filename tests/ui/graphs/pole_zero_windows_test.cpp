// The pole-zero windows in the running main window: "Pole Zero Plots" opens the continuous or
// discrete plane and keeps its display settings across a recompute; Freeze fills its 51 slots
// and then refuses; a frozen copy zooms but never latches; the re-display after an edit re-runs
// every open window's command once, in order, and puts the mode flags back, also after a
// failure; and offscreen pictures of the planes (written as pole_zero_*.png in the build folder
// for review) carry the marks where the plane records put them.
#include <QImage>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "ui/display_links.h"
#include "ui/graphs/display_regraph.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

std::vector<std::string> calls;

class PoleZeroWindows : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        calls.clear();
        saved_commands_ = regraph_commands;
    }
    void TearDown() override {
        regraph_commands = saved_commands_;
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
    regraph_command_links saved_commands_;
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

// Counting doubles for every display command, recording the order and the mode in force.
void install_counting_commands() {
    auto mode = [] { return implementation.digital ? std::string(" digital") : std::string(" lumped"); };
    (void)mode;
    regraph_commands.frequency = [](bool discrete) {
        calls.push_back(std::string(discrete ? "disc" : "cont") + " freq" +
                        (implementation.digital ? " digital" : implementation.passive ? " lumped" : " ?"));
    };
    regraph_commands.time = [](bool discrete) { calls.push_back(std::string(discrete ? "disc" : "cont") + " time"); };
    regraph_commands.transfer_function = [](bool discrete) {
        calls.push_back(std::string(discrete ? "disc" : "cont") + " function");
    };
    regraph_commands.s_parameters = [] { calls.push_back("s parameters"); };
    regraph_commands.draw_active = [](int slot) { calls.push_back("active " + std::to_string(slot)); };
    regraph_commands.pole_zero = [] {
        calls.push_back(implementation.digital ? "z plane" : "s plane");
    };
}

TEST_F(PoleZeroWindows, AnEditReRunsEveryOpenWindowOnceInOrder) {
    open_plane();
    plain(Main->ContFreqWindow, "GSfreq");
    plain(Main->ContTimeWindow, "GStime");
    plain(GSfunc, "GSfunc");
    install_counting_commands();
    ASSERT_NE(display_hooks.regraph_continuous_displays, nullptr);
    const implementation_flags before = implementation;
    regraph_continuous_displays(false, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"cont freq lumped", "cont time", "cont function", "s plane"}));
    EXPECT_EQ(implementation.passive, before.passive);
    EXPECT_EQ(implementation.digital, before.digital);
    EXPECT_EQ(displays_regraphing, 0);
}

TEST_F(PoleZeroWindows, NoWindowRefreshesOnlyAndMarksNoPlaneCurrent) {
    install_counting_commands();
    gsplane.val = 0;
    regraph_continuous_displays(false, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gsplane.val, 0);  // no window recomputed it
    regraph_all_displays(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gzplane.val, 0);
}

TEST_F(PoleZeroWindows, AFailingCommandLeavesTheModeFlagsAndChoicesAsTheyWere) {
    plain(Main->ContFreqWindow, "GSfreq");
    Main->CirActWindows[2] = new TCirAct(Main);
    Main->CirActWindows[2]->SetName("SallenKey");
    Main->CirActWindows[2]->Show();
    install_counting_commands();
    regraph_commands.draw_active = [](int) { throw std::runtime_error("synthesis failed"); };
    RecordingNoticeSink sink;
    const int act_before = Main->ActType->ItemIndex();
    const implementation_flags before = implementation;
    regraph_continuous_displays(false, false);
    EXPECT_EQ(calls, std::vector<std::string>{"cont freq lumped"});
    EXPECT_EQ(sink.reports, std::vector<int>{1008});
    EXPECT_EQ(Main->ActType->ItemIndex(), act_before);
    EXPECT_EQ(implementation.passive, before.passive);
    EXPECT_EQ(implementation.active, before.active);
    EXPECT_EQ(displays_regraphing, 0);
}

TEST_F(PoleZeroWindows, ANestedDiscreteRegraphReturnsWhileTheZPlaneIsVisible) {
    click(Main->FilImp, "Digital");
    open_plane();
    ASSERT_NE(GZplane.get(), nullptr);
    plain(GZfunc, "GZfunc");
    install_counting_commands();
    static int nested = 0;
    nested = 0;
    regraph_commands.transfer_function = [](bool) {
        ++nested;
        regraph_all_displays(true);  // returns at once
    };
    regraph_all_displays(true);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"z plane"});
    EXPECT_EQ(GZplane->regraph_reentry, 0);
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
        if (c.discrete) EXPECT_GT(d.np[1], 0);
        for (int i = 1; i <= d.np[1]; ++i) EXPECT_GE(marked_pixels(image, d.pzpt[1][i]), 4) << c.file << " zero " << i;
        if (c.polar) w->Polar->SetChecked(false);
    }
}

}  // namespace

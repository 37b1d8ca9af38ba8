// The Window menu and the embedded and floating modes of the main window, with three plain
// result forms in the main window's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "ui/main_window/result_windows.h"
#include "ui/main_window/main_state.h"
#include "../ui_test_support.h"

namespace {

class WindowModes : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        Main->SetBounds(100, 50, Main->Width(), Main->Height());
        // Three result windows of different kinds, each logging its form events.
        TFreqGraf* freq = new TFreqGraf(Main);
        TTimeGraf* time = new TTimeGraf(Main);
        TGSplane* plane = new TGSplane(Main);
        Main->ContFreqWindow = freq;
        Main->ContTimeWindow = time;
        GSplane = plane;
        forms_ = {freq, time, plane};
        for (int i = 0; i < 3; ++i) {
            TCustomForm* f = forms_[static_cast<std::size_t>(i)];
            std::string& log = logs_[static_cast<std::size_t>(i)];
            f->SetName("Result" + std::to_string(i));
            f->OnShow = [&log](TObject*) { log += "show;"; };
            f->OnClose = [&log](TObject*, TCloseAction&) { log += "close;"; };
            f->SetBounds(200 + 40 * i, 600 + 30 * i, 400, 300);
            f->Show();
            log.clear();
        }
    }
    void TearDown() override {
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        embedded_windows = 0;
        PermanentFormsTest::TearDown();
    }
    const std::string& log(int i) const { return logs_[static_cast<std::size_t>(i)]; }
    std::vector<TCustomForm*> forms_;
    std::array<std::string, 3> logs_;
};

TEST_F(WindowModes, EmbeddedAndBackKeepsEveryWindowWhereItWasWithoutFormEvents) {
    Main->EmbeddedWindows1Click(nullptr);
    EXPECT_EQ(embedded_windows, 1);
    EXPECT_EQ(Main->FormStyle(), fsMDIForm);
    EXPECT_EQ(Main->BorderStyle(), bsSizeable);
    EXPECT_TRUE(Main->PanelMask->Visible());
    EXPECT_EQ(Main->MDIClientRect().Top, Main->PanelMask->Height());
    ASSERT_EQ(Main->MDIChildCount(), 3);
    Main->FloatingWindows1Click(nullptr);
    EXPECT_EQ(embedded_windows, 0);
    EXPECT_EQ(Main->FormStyle(), fsNormal);
    EXPECT_EQ(Main->BorderStyle(), bsSingle);
    EXPECT_FALSE(Main->PanelMask->Visible());
    EXPECT_EQ(Main->ClientWidth(), Main->design_client_width);
    EXPECT_EQ(Main->ClientHeight(), Main->design_client_height);
    for (int i = 0; i < 3; ++i) {
        TCustomForm* f = forms_[static_cast<std::size_t>(i)];
        EXPECT_EQ(f->FormStyle(), fsNormal);
        EXPECT_EQ(f->Left(), 200 + 40 * i);
        // The arrangement's offset uses the frame of the moment: a sizeable frame when
        // embedding, a single one when floating, 2 pixels less high.
        EXPECT_NEAR(f->Top(), 600 + 30 * i, 2);
        EXPECT_EQ(log(i), "");
    }
}

TEST_F(WindowModes, EmbeddedCommandsTileMinimiseNormaliseAndClose) {
    Main->EmbeddedWindows1Click(nullptr);
    const TRect area = Main->MDIClientRect();
    Main->TileVerticle1Click(nullptr);
    EXPECT_EQ(Main->TileMode(), tbVertical);
    int width = 0;
    for (auto& f : forms_) {
        EXPECT_EQ(f->Top(), 0);
        EXPECT_EQ(f->Height(), area.Height());
        width += f->Width();
    }
    EXPECT_EQ(width, area.Width());
    Main->TileHorrizontal1Click(nullptr);
    EXPECT_EQ(forms_[0]->Width(), area.Width());
    Main->MinimizeAll1Click(nullptr);
    for (auto& f : forms_) EXPECT_EQ(f->WindowState(), wsMinimized);
    Main->NormalizeAll1Click(nullptr);
    for (auto& f : forms_) {
        EXPECT_EQ(f->WindowState(), wsNormal);
        EXPECT_GE(f->Top(), 10);
    }
    Main->CloseAll1Click(nullptr);
    EXPECT_EQ(Main->MDIChildCount(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log(i), "close;");
        EXPECT_FALSE(forms_[static_cast<std::size_t>(i)]->Visible());
        EXPECT_EQ(forms_[static_cast<std::size_t>(i)]->FormStyle(), fsNormal);
    }
}

TEST_F(WindowModes, FloatingTileLeavesTheWindowsFloatingWhereTheTilingPutThem) {
    cascade_index = 5;
    cascade_count = 7;
    const int width = Main->Width();
    const int height = Main->Height();
    RecordingNoticeSink sink;
    Main->TileHorrizontal1Click(nullptr);
    EXPECT_TRUE(sink.reports.empty()) << ifailpont;
    EXPECT_EQ(embedded_windows, 0);
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_EQ(Main->Width(), width);
    EXPECT_EQ(Main->Height(), height);
    EXPECT_EQ(cascade_index, 0);
    EXPECT_EQ(cascade_count, 7);
    // one column of three, the front window (the last shown) at the top: each as wide as the
    // maximised frame's area and a third of its height
    for (auto& f : forms_) EXPECT_EQ(f->FormStyle(), fsNormal);
    EXPECT_EQ(forms_[0]->Width(), forms_[1]->Width());
    EXPECT_EQ(forms_[1]->Top() - forms_[2]->Top(), forms_[2]->Height());
    EXPECT_EQ(forms_[0]->Top() - forms_[1]->Top(), forms_[1]->Height());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log(i), "");
    // The main window covers none of them: they tile the screen below it.
    const TRect main = Main->BoundsRect();
    for (auto& f : forms_) EXPECT_GE(f->Top(), main.Bottom);
}

// A cascade starts below the main window and puts each window in front of the one before, so
// that every title bar can be seen: the top strip of each window lies under no window in front.
TEST_F(WindowModes, CascadeLeavesEveryTitleBarInSightBelowTheMainWindow) {
    cascade_count = 6;
    // The first window of the cascade's order was used last: it is in front before the cascade.
    forms_[0]->BringToFront();
    Main->Cascade1Click(nullptr);
    const TRect main = Main->BoundsRect();
    std::vector<TCustomForm*> front_first;
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (std::find(forms_.begin(), forms_.end(), f) != forms_.end()) front_first.push_back(f);
    }
    ASSERT_EQ(front_first.size(), 3u);
    for (std::size_t i = 0; i < front_first.size(); ++i) {
        const TRect r = front_first[i]->BoundsRect();
        EXPECT_GE(r.Top, main.Bottom) << front_first[i]->Name();
        // a point of the title bar a few pixels in: the first window placed is at the back
        const int x = r.Left + 5, y = r.Top + 5;
        for (std::size_t j = 0; j < i; ++j) {
            const TRect g = front_first[j]->BoundsRect();
            EXPECT_FALSE(x >= g.Left && x < g.Right && y >= g.Top && y < g.Bottom)
                << front_first[i]->Name() << " under " << front_first[j]->Name();
        }
    }
    // the cascade order: the frequency window first (at the back), the plane last (in front)
    EXPECT_EQ(front_first.front(), forms_[2]);
    EXPECT_EQ(front_first.back(), forms_[0]);
}

TEST_F(WindowModes, AFailingSwitchIsReportedAndLeavesNoSwitchingByteSet) {
    RecordingNoticeSink sink;
    Main->EmbeddedWindows1Click(nullptr);
    const auto resize = Main->OnResize;
    Main->OnResize = [](TObject*) { throw std::runtime_error("resize failed"); };
    Main->FloatingWindows1Click(nullptr);
    Main->OnResize = resize;
    EXPECT_EQ(sink.reports, (std::vector<int>{91}));
    EXPECT_FALSE(Main->window_mode_switching);
    EXPECT_EQ(embedded_windows, 0);  // the byte keeps the value set before the failure
    Main->SetFormStyle(fsNormal);
    ifailpont = 0;
}

}  // namespace

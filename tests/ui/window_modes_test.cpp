// The Window menu and the embedded and floating modes of the main window, with three plain
// forms standing in for result windows (their per-window conversion is a test double of the
// result-window arrangement).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "ui/display_links.h"
#include "ui/main_state.h"
#include "ui_test_support.h"

namespace {

// A form that records its own show and close events in order, so a test can compare the exact
// sequence: an empty log means a mode switch neither showed nor closed the form.
class TStandIn : public TForm {
public:
    explicit TStandIn(TComponent* owner) : TForm(owner) {
        OnShow = [this](TObject*) { log += "show;"; };
        OnClose = [this](TObject*, TCloseAction&) { log += "close;"; };
    }
    std::string log;
};

// Raw pointers only: the fixture's forms_ owns the forms. The list is at namespace scope because
// arrange receives nothing but a mode.
std::vector<TStandIn*> stand_ins;

// Embedding and floating as the result-window arrangement does it: the window keeps its place
// on screen.
void arrange(int mode) {
    // Distance from the main window's top edge to the area below PanelMask: the frame's share of
    // the height plus the panel. With a top of 50, a 30 pixel frame share and a 40 pixel panel, d
    // is 120, so a form at screen top 600 becomes a child at 480 and returns to 600.
    const int d = Main->Top() + Main->Height() - Main->ClientHeight() + Main->PanelMask->Height();
    for (TStandIn* f : stand_ins) {
        if (!f->Visible()) continue;
        // Read before the style changes below, since afterwards it could no longer tell whether
        // the coordinates are relative to the main window or to the screen.
        const bool was_child = f->FormStyle() == fsMDIChild;
        // A form that is already a child is left alone; subtracting the offset again would move it
        // up and left on every repeated call.
        if (mode == 1 && !was_child) {
            f->SetFormStyle(fsMDIChild);
            f->SetBounds(f->Left() - Main->Left(), f->Top() - d, f->Width(), f->Height());
        } else if (mode == 0 || mode == 3) {
            // Modes 0 and 3 both float the form and differ only in whether it stays on top. The
            // offset is added back only for a former child, so switching between these two modes
            // moves nothing.
            f->SetFormStyle(mode == 3 ? fsStayOnTop : fsNormal);
            if (was_child) f->SetBounds(f->Left() + Main->Left(), f->Top() + d, f->Width(), f->Height());
        }
    }
}

class WindowModes : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        // Away from the screen's origin, so a conversion that drops the main window's position
        // shows up as a shifted form.
        Main->SetBounds(100, 50, Main->Width(), Main->Height());
        saved_hooks_ = display_hooks;
        display_hooks.arrange_child_windows = &arrange;
        for (int i = 0; i < 3; ++i) {
            forms_.emplace_back(std::make_unique<TStandIn>(nullptr));
            TStandIn* f = forms_.back().get();
            f->SetName("Result" + std::to_string(i));
            f->SetBounds(200 + 40 * i, 600 + 30 * i, 400, 300);
            f->Show();
            // Show has just logged "show;"; clearing it leaves only what the test itself causes.
            f->log.clear();
            stand_ins.push_back(f);
        }
    }
    void TearDown() override {
        // Must run first: the switch back calls the arrange hook, which walks stand_ins, so both
        // the hook and the forms still have to be in place. The list is then emptied before forms_
        // destroys what it points to.
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        stand_ins.clear();
        forms_.clear();
        display_hooks = saved_hooks_;
        embedded_windows = 0;
        PermanentFormsTest::TearDown();
    }
    std::vector<std::unique_ptr<TStandIn>> forms_;
    display_links saved_hooks_;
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
        TStandIn* f = forms_[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(f->FormStyle(), fsNormal);
        EXPECT_EQ(f->Left(), 200 + 40 * i);
        // The arrangement's offset uses the frame of the moment: a sizeable frame when
        // embedding, a single one when floating, 2 pixels less high.
        EXPECT_NEAR(f->Top(), 600 + 30 * i, 2);
        EXPECT_EQ(f->log, "");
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
    // The three widths must fill the area exactly, so a remainder of the division by three may not
    // be lost.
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
    for (auto& f : forms_) {
        // One close event and no show event over the whole sequence: embedding, tiling, minimising
        // and normalising added nothing to the log.
        EXPECT_EQ(f->log, "close;");
        EXPECT_FALSE(f->Visible());
        EXPECT_EQ(f->FormStyle(), fsNormal);
    }
}

TEST_F(WindowModes, FloatingTileLeavesTheWindowsFloatingWhereTheTilingPutThem) {
    // Two different nonzero values, so the checks below can tell that tiling resets the index and
    // leaves the count alone.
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
    // one column of three, the front window at the top: each as wide as the maximised frame's
    // area and a third of its height
    for (auto& f : forms_) EXPECT_EQ(f->FormStyle(), fsNormal);
    EXPECT_EQ(forms_[0]->Width(), forms_[1]->Width());
    // The form shown last, forms_[2], is on top, and each form starts exactly where the one above
    // it ends.
    EXPECT_EQ(forms_[1]->Top() - forms_[2]->Top(), forms_[2]->Height());
    EXPECT_EQ(forms_[0]->Top() - forms_[1]->Top(), forms_[1]->Height());
    for (auto& f : forms_) EXPECT_EQ(f->log, "");
}

TEST_F(WindowModes, AFailingSwitchIsReportedAndLeavesNoSwitchingByteSet) {
    RecordingNoticeSink sink;
    Main->EmbeddedWindows1Click(nullptr);
    // Replaced only after embedding has succeeded, so the failure falls on the way back to
    // floating.
    display_hooks.arrange_child_windows = [](int) { throw std::runtime_error("arrangement failed"); };
    Main->FloatingWindows1Click(nullptr);
    EXPECT_EQ(sink.reports, (std::vector<int>{91}));
    EXPECT_FALSE(Main->window_mode_switching);
    EXPECT_EQ(embedded_windows, 0);  // the byte keeps the value set before the failure
    display_hooks.arrange_child_windows = &arrange;
    // TearDown skips its switch back because embedded_windows is already 0, so the main form's
    // style is put back here.
    Main->SetFormStyle(fsNormal);
    ifailpont = 0;
}

}  // namespace

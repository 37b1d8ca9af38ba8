// The frequency pane on the real main window: MirrorFreqPane copies the panel's hidden response
// graph onto the pane's same-named controls, binds the graph's options and hides "Freeze"; the
// pane's clicks reach the graph except while a copy runs.
#include <gtest/gtest.h>

#include <string>

#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

class FrequencyPaneTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        open();
        pane = dynamic_cast<TVanterFreq*>(panel().FreqFrame);
        graph = panel().FreqWindow.get();
    }
    TVanterFreq* pane = nullptr;
    TFreqGraf* graph = nullptr;
};

TEST_F(FrequencyPaneTest, WithoutAGraphOrWhileACopyRunsNothingChanges) {
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(graph, nullptr);
    graph->smith->SetLeft(321);
    const TRef<TFreqGraf> kept = panel().FreqWindow;
    panel().FreqWindow = TRef<TFreqGraf>();
    panel().MirrorFreqPane();
    EXPECT_NE(pane->smith->Left(), 321);
    EXPECT_EQ(panel().MirroringFreq, 0);
    panel().FreqWindow = kept;
    panel().MirroringFreq = 1;
    panel().MirrorFreqPane();
    EXPECT_NE(pane->smith->Left(), 321);
    EXPECT_EQ(panel().MirroringFreq, 1);
    panel().MirroringFreq = 0;
    panel().MirrorFreqPane();
    EXPECT_EQ(pane->smith->Left(), 321);
    EXPECT_EQ(panel().MirroringFreq, 0);
}

// In the panel's mode the response graph's records take the view's "Monte" as their buffer
// image, which a paint onto the view's picture keeps hidden.
TEST_F(FrequencyPaneTest, TheGraphsBufferImageIsTheViewsAndStaysHidden) {
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->current().image, static_cast<void*>(pane->Monte));
    EXPECT_EQ(graph->base().image, static_cast<void*>(pane->Monte));
    EXPECT_NE(graph->current().image, static_cast<void*>(graph->Monte));
    pane->Monte->Show();
    graph->FormPaint(graph);
    EXPECT_FALSE(pane->Monte->Visible());
}

TEST_F(FrequencyPaneTest, TheWindowsDecisionsReachThePane) {
    ASSERT_NE(graph, nullptr);
    // A hidden, unchecked "Base" on the window (no base record) is checked first; the pane's
    // ends hidden and checked.
    graph->current().baseen = 0;
    graph->Base->SetVisible(false);
    {
        byte_guard quiet(graph->reentry, std::uint8_t{1});
        graph->Base->SetChecked(false);
    }
    graph->mag->SetCaption("S21");
    graph->mag->SetBounds(11, 12, 13, 99);
    graph->mag->SetColor(clRed);
    graph->limits->SetBounds(21, 22, 23, 24);
    pane->Save->SetVisible(true);
    data_init options{};
    pending_graph_init = &options;
    panel().MirrorFreqPane();
    EXPECT_TRUE(graph->Base->Checked());
    EXPECT_FALSE(pane->Base->Visible());
    EXPECT_TRUE(pane->Base->Checked());
    EXPECT_EQ(pane->mag->Caption(), "S21");
    EXPECT_EQ(pane->mag->Left(), 11);
    EXPECT_EQ(pane->mag->Width(), 13);
    EXPECT_NE(pane->mag->Height(), 99);  // the height is the pane's own
    const TColor fore = static_cast<TColor>(design_objects().active_palette.forecolor);
    for (TCheckBox* b : {pane->smith, pane->polar, pane->cart, pane->Ygrid, pane->Zgrid, pane->mag, pane->Deg,
                         pane->phase, pane->delay, pane->Base, pane->dB})
        EXPECT_EQ(b->Color(), fore) << b->Name();
    EXPECT_EQ(pane->limits->Height(), 24);
    EXPECT_FALSE(pane->Save->Visible());
    EXPECT_EQ(graph->settings, &options);
    // Without a pending record the binding stays.
    pending_graph_init = nullptr;
    panel().MirrorFreqPane();
    EXPECT_EQ(graph->settings, &options);
    graph->settings = nullptr;
}

TEST_F(FrequencyPaneTest, TheTextBoxAndItsLinesFollowOnlyWhileShown) {
    ASSERT_NE(graph, nullptr);
    pane->DataText->Lines()->SetText("kept");
    graph->DataBox->SetVisible(false);
    graph->DataText->Lines()->SetText("window lines");
    panel().MirrorFreqPane();
    EXPECT_FALSE(pane->DataBox->Visible());
    EXPECT_EQ(pane->DataText->Lines()->Strings(0), "kept");
    graph->DataBox->SetVisible(true);
    graph->DataBox->SetColor(clYellow);
    panel().MirrorFreqPane();
    EXPECT_TRUE(pane->DataBox->Visible());
    EXPECT_EQ(pane->DataBox->Color(), clYellow);
    EXPECT_EQ(pane->DataText->Lines()->Strings(0), "window lines");
    // The pane holds its own copy.
    graph->DataText->Lines()->SetText("later");
    EXPECT_EQ(pane->DataText->Lines()->Strings(0), "window lines");
}

TEST_F(FrequencyPaneTest, PaneClicksReachTheGraphButNotDuringACopy) {
    ASSERT_NE(graph, nullptr);
    {
        byte_guard quiet(graph->reentry, std::uint8_t{1});
        graph->dB->SetChecked(true);
    }
    pane->dB->SetChecked(false);  // forwarded: the window's box follows
    EXPECT_FALSE(graph->dB->Checked());
    // The copy sets the pane's box back; its handler forwards nothing while the copy runs.
    {
        byte_guard quiet(graph->reentry, std::uint8_t{1});
        graph->dB->SetChecked(true);
    }
    panel().MirrorFreqPane();
    EXPECT_TRUE(pane->dB->Checked());
    EXPECT_TRUE(graph->dB->Checked());
}

}  // namespace

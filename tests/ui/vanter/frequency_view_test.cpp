// The design panel's frequency view on the real main window: its layout against the places
// worked out by hand (and an offscreen picture of it, frequency_view_layout.png in the build
// folder), the chart boxes, "Text", and the mouse on the graph.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>
#include <stdexcept>
#include <string>

#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/images.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

class FrequencyViewTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        open();
        panel().BaseActive->Click();
        pane = dynamic_cast<TVanterFreq*>(panel().FreqFrame);
        graph = panel().FreqWindow.get();
        window = calvera::ui::active_slot_window(panel().ActiveWindowSlot);
    }
    void count_drawings() {
        auto inner = window->OnPaint;
        TCirAct* w = window;
        window->OnPaint = [this, inner, w](TObject* s) {
            if (w->PanelMirroring == 0) ++drawings;
            inner(s);
        };
    }
    TVanterFreq* pane = nullptr;
    TFreqGraf* graph = nullptr;
    TCirAct* window = nullptr;
    int drawings = 0;
};

// The layout at a 600 x 420 result view, 18-pixel rows, 36-pixel buttons, a 52-pixel unit.
class FrequencyViewLayoutTest : public FrequencyViewTest {
protected:
    void SetUp() override {
        FrequencyViewTest::SetUp();
        saved_ = {default_window_width, default_window_height, row_height, Main->print->Width(),
                  Main->FreqControlBaseWid->Width()};
        default_window_width = 600;
        default_window_height = 420;
        row_height = 18;
        Main->print->SetWidth(36);
        Main->FreqControlBaseWid->SetWidth(52);
    }
    void TearDown() override {
        default_window_width = saved_[0];
        default_window_height = saved_[1];
        row_height = saved_[2];
        Main->print->SetWidth(saved_[3]);
        Main->FreqControlBaseWid->SetWidth(saved_[4]);
        FrequencyViewTest::TearDown();
    }
    std::array<int, 5> saved_{};
};

struct golden {
    const char* name;
    int left, top, width, height;
};

// Worked out by hand from the layout's rules (Freeze hidden, Cart hidden).
constexpr golden layout_golden[] = {
    {"DataBox", 0, 20, 417, 385},  {"DataText", 8, 16, 401, 344}, {"PrintDat", 8, 364, 48, 17},
    {"CopyDat", 58, 364, 48, 17},  {"SaveDat", 108, 364, 48, 17}, {"Close1", 158, 364, 48, 17},
    {"print", 2, 0, 36, 17},       {"copy", 40, 0, 36, 17},       {"limits", 78, 0, 36, 17},
    {"Text", 116, 0, 36, 17},      {"Exit", 154, 0, 36, 17},      {"Base", 198, 0, 44, 17},
    {"mag", 252, 0, 52, 17},       {"phase", 304, 0, 52, 17},     {"delay", 356, 0, 74, 17},
    {"dB", 430, 0, 38, 17},        {"Deg", 468, 0, 48, 17},       {"smith", 420, 18, 48, 17},
    {"polar", 468, 18, 48, 17},    {"cart", 468, 18, 48, 17},     {"Zgrid", 420, 0, 48, 17},
    {"Ygrid", 468, 0, 48, 17},
};

// The view as a picture: the graph the response window drew on GrafPaint, each control's box
// and name over it.
QImage render(TVanterFreq& pane, TImage* graf) {
    QImage image(pane.Width(), pane.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (graf->Picture()->Graphic() != nullptr) {
        TCanvas* c = graf->Canvas();
        for (int y = 0; y < std::min(graf->Height(), image.height()); ++y)
            for (int x = 0; x < std::min(graf->Width(), image.width()); ++x) {
                const TColor p = c->Pixels(x, y);
                if (p != clNone) image.setPixel(x, y, qRgb(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF));
            }
    }
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (const golden& g : layout_golden) {
        const auto* c = dynamic_cast<const TControl*>(pane.FindComponent(g.name));
        if (c == nullptr) continue;
        int left = c->Left(), top = c->Top();
        if (c->Parent() == pane.DataBox) left += pane.DataBox->Left(), top += pane.DataBox->Top();
        // Shown controls in yellow, hidden ones in grey, each name on a dark strip.
        const QColor pen = c->Visible() ? QColor(255, 210, 0) : QColor(150, 150, 150);
        painter.setPen(pen);
        painter.drawRect(left, top, c->Width() - 1, c->Height() - 1);
        painter.fillRect(left + 1, top + 1, std::max(0, c->Width() - 2), std::min(12, c->Height() - 2), QColor(30, 30, 60));
        painter.setPen(pen);
        painter.drawText(left + 2, top + 11, QString::fromStdString(c->Caption().empty() ? g.name : c->Caption()));
    }
    return image;
}

TEST_F(FrequencyViewLayoutTest, TheViewStandsAtTheGoldenPlaces) {
    // A view as built, at its designed places and sizes, drawing on its own image.
    TVanterFreq* built = new TVanterFreq(Main);
    TImage* own = new TImage(built);
    own->SetParent(built);
    built->AttachPicture(own);
    TVanterFreq* const kept = pane;
    pane = built;
    // Freeze shown first: Exit after it, Base after Exit, the option block past the right edge.
    pane->Save->SetVisible(true);
    pane->cart->SetVisible(false);
    pane->FrameResize(panel().FreqFrame);
    EXPECT_EQ(pane->Width(), 516);
    EXPECT_EQ(pane->Height(), 420);
    EXPECT_EQ(pane->Save->Left(), 154);
    EXPECT_EQ(pane->Exit->Left(), 192);
    EXPECT_EQ(pane->Base->Left(), 236);
    EXPECT_EQ(pane->mag->Left(), 283);
    // Freeze hidden, as every copy from the window leaves it.
    pane->Save->SetVisible(false);
    pane->FrameResize(panel().FreqFrame);
    for (const golden& g : layout_golden) {
        const auto* c = dynamic_cast<const TControl*>(pane->FindComponent(g.name));
        ASSERT_NE(c, nullptr) << g.name;
        EXPECT_EQ(c->Left(), g.left) << g.name;
        EXPECT_EQ(c->Top(), g.top) << g.name;
        EXPECT_EQ(c->Width(), g.width) << g.name;
        EXPECT_EQ(c->Height(), g.height) << g.name;
    }
    EXPECT_EQ(own->Width(), 516);
    EXPECT_EQ(own->Height(), 420);
    // Cart shown: Smith, Polar, Cart end at Deg's left.
    pane->cart->SetVisible(true);
    pane->FrameResize(panel().FreqFrame);
    EXPECT_EQ(pane->smith->Left(), 372);
    EXPECT_EQ(pane->polar->Left(), 420);
    EXPECT_EQ(pane->cart->Left(), 468);
    pane->cart->SetVisible(false);
    pane->FrameResize(panel().FreqFrame);
    // The panel's own view lays out the same way.
    pane = kept;
    pane->FrameResize(panel().FreqFrame);
    EXPECT_EQ(pane->Width(), 516);
    EXPECT_EQ(panel().GrafPaint->Width(), 516);
    // The graph drawn at the view's size, then the picture for review (the built view's places
    // over the panel's graph).
    ASSERT_NE(graph, nullptr);
    graph->SetClientWidth(panel().GrafPaint->Width());
    graph->SetClientHeight(panel().GrafPaint->Height());
    graph->FormPaint(graph);
    const QImage image = render(*built, panel().GrafPaint);
    delete built;
    std::string path = CALVERA_BINARY_DIR;
    path += "/frequency_view_layout.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    // The graph is on the view's image: ink below the tool rows.
    int ink = 0;
    for (int y = 40; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 50);
}

TEST_F(FrequencyViewLayoutTest, AFailureInTheLayoutIsReportedOnceAndEndsIt) {
    pane->DataText->SetHeight(123);
    pane->DataBox->OnResize = [](TObject*) { throw std::runtime_error("layout"); };
    RecordingNoticeSink sink;
    pane->FrameResize(panel().FreqFrame);
    EXPECT_EQ(sink.reports, std::vector<int>{110201});
    // The graph image was placed before the failure; the memo after it was not.
    EXPECT_EQ(panel().GrafPaint->Width(), 516);
    EXPECT_EQ(pane->DataText->Height(), 123);
    pane->DataBox->OnResize = nullptr;
}

TEST_F(FrequencyViewTest, SmithClearsPolarAndCartShowsTheGridsAndRefreshesTwice) {
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(window, nullptr);
    count_drawings();
    bool delay_shown_at_click = true;
    auto inner = graph->smith->OnClick;
    graph->smith->OnClick = [&, inner](TObject* s) {
        delay_shown_at_click = graph->delay->Visible();
        inner(s);
    };
    // The active design hides "View Group Delay": checking Smith hides Grp Delay first.
    ASSERT_FALSE(panel().ViewGroup->Visible());
    pane->smith->SetChecked(true);
    EXPECT_FALSE(delay_shown_at_click);
    EXPECT_TRUE(graph->smith->Checked());
    EXPECT_FALSE(graph->polar->Checked());
    EXPECT_FALSE(graph->cart->Checked());
    EXPECT_TRUE(graph->Zgrid->Visible());
    EXPECT_TRUE(graph->Ygrid->Visible());
    EXPECT_TRUE(pane->smith->Checked());
    EXPECT_FALSE(pane->polar->Checked());
    EXPECT_TRUE(pane->Zgrid->Visible());
    EXPECT_TRUE(pane->Ygrid->Visible());
    EXPECT_EQ(drawings, 2);
    // A grid click leaves exactly one grid checked, in the window and in the view.
    pane->Ygrid->SetChecked(true);
    EXPECT_NE(graph->Ygrid->Checked(), graph->Zgrid->Checked());
    EXPECT_EQ(pane->Ygrid->Checked(), graph->Ygrid->Checked());
    EXPECT_EQ(pane->Zgrid->Checked(), graph->Zgrid->Checked());
    // Unchecking Smith: none of the three is checked, and Grp Delay shows again.
    pane->smith->SetChecked(false);
    EXPECT_TRUE(delay_shown_at_click);
    EXPECT_FALSE(graph->smith->Checked() || graph->polar->Checked() || graph->cart->Checked());
    EXPECT_FALSE(pane->smith->Checked() || pane->polar->Checked() || pane->cart->Checked());
    // With "View Group Delay" shown and clear the box stays shown for a chart.
    panel().ViewGroup->SetVisible(true);
    {
        byte_guard quiet(controls_updating, std::uint8_t{1});
        panel().ViewGroup->SetChecked(false);
    }
    pane->smith->SetChecked(true);
    EXPECT_TRUE(delay_shown_at_click);
}

TEST_F(FrequencyViewTest, TextShowsAndHidesTheWindowsTableWithoutDrawing) {
    ASSERT_NE(graph, nullptr);
    count_drawings();
    pane->Text->Click();
    EXPECT_TRUE(graph->DataBox->Visible());
    EXPECT_TRUE(pane->DataBox->Visible());
    EXPECT_EQ(pane->DataText->Lines()->Text(), graph->DataText->Lines()->Text());
    EXPECT_FALSE(pane->DataText->Lines()->Text().empty());
    pane->Text->Click();
    EXPECT_FALSE(graph->DataBox->Visible());
    EXPECT_FALSE(pane->DataBox->Visible());
    EXPECT_EQ(drawings, 0);
    // "Close" after "Text": the box goes and the view is refreshed once.
    pane->Text->Click();
    pane->Close1->Click();
    EXPECT_FALSE(graph->DataBox->Visible());
    EXPECT_FALSE(pane->DataBox->Visible());
    EXPECT_EQ(drawings, 1);
}

TEST_F(FrequencyViewTest, TheMouseOnTheGraphReachesTheWindow) {
    ASSERT_NE(graph, nullptr);
    TImage* graf = panel().GrafPaint;
    graph->FormPaint(graph);
    data& d = graph->current();
    const int markers = d.cmarkn;
    // A move without a readout on show is not passed on.
    d.cursor.x = -1;
    pane->GrafPaintMouseMove(graf, {}, 200, 150);
    EXPECT_EQ(d.cursor.x, -1);
    // A left press starts the readout, a move with the cursor line on show follows, the release
    // ends it and hides the view's readout images.
    pane->GrafPaintMouseDown(graf, mbLeft, {}, 200, 150);
    EXPECT_EQ(d.cursor.x, 200);
    EXPECT_EQ(d.readout_state, 1);
    pane->Note->SetVisible(false);
    pane->Line->SetVisible(true);
    pane->GrafPaintMouseMove(graf, {}, 220, 150);
    EXPECT_EQ(d.cursor.x, 220);
    pane->GrafPaintMouseUp(graf, mbLeft, {}, 220, 150);
    EXPECT_EQ(d.readout_state, 0);
    EXPECT_FALSE(pane->Note->Visible());
    EXPECT_FALSE(pane->Line->Visible());
    // A right press adds a marker, drawn into the view.
    pane->GrafPaintMouseDown(graf, mbRight, {}, 250, 150);
    EXPECT_EQ(d.cmarkn, markers + 1);
    // A middle press is passed on and changes nothing.
    pane->GrafPaintMouseDown(graf, mbMiddle, {}, 260, 150);
    EXPECT_EQ(d.cmarkn, markers + 1);
    // Without a graph nothing is passed on.
    const TRef<TFreqGraf> kept = panel().FreqWindow;
    panel().FreqWindow = TRef<TFreqGraf>();
    pane->GrafPaintMouseDown(graf, mbRight, {}, 300, 150);
    panel().FreqWindow = kept;
    EXPECT_EQ(d.cmarkn, markers + 1);
}

}  // namespace

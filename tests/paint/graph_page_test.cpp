// The graph plotter on a recording surface and a recording printer: the frame, grid and curves of
// a Bode page, the paint guard, the diplexer page, printing scaled to the landscape page and the
// copy without the button strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fnmatch.h>
#include <memory>

#include "graph/plot_layout.h"
#include "paint/graph_page.h"
#include "paint/graphics_form.h"
#include "paint_fixture.h"
#include "paint/bode_fixture.h"
#include "platform/printer.h"

namespace {

graph_surface screen(std::shared_ptr<RecordingSurface> s)
{
    graph_surface t;
    t.handle = s;
    t.width = 1000;
    t.height = 700;
    t.strip_height = 25;
    return t;
}

bool same_color(TColor a, std::int32_t b) { return ColorToRGB(a) == ColorToRGB(b); }

class GraphPage : public PaintFixture {
protected:
    void SetUp() override
    {
        PaintFixture::SetUp();
        d = bode_record();
        base = std::make_unique<data>(*d);
    }
    std::unique_ptr<data> d, base;
};

}  // namespace

TEST_F(GraphPage, BodePageHasFrameGridCurvesAndTexts)
{
    draw_frequency_graph(*d, *base, screen(surface));
    const page_frame f{d->org.x, d->org.y, d->size.x, d->size.y};
    EXPECT_EQ(f.top, 25 + 32);
    EXPECT_EQ(f.height, 700 - 57 - 60);

    // The frame: width 3 in the grid colour.
    bool frame = false;
    for (const CanvasCall& c : surface->of(CanvasOp::Rectangle))
        frame |= c.args == std::vector<int>{f.left, f.top, f.right(), f.bottom()} && c.pen.width == 3;
    EXPECT_TRUE(frame);

    // Dotted grid rows across the plot, one per division plus one.
    int rows = 0;
    for (const CanvasCall& c : surface->of(CanvasOp::LineTo))
        if (c.pen.style == psDot && c.from.X == f.left && c.to.X == f.right() && c.from.Y == c.to.Y) ++rows;
    EXPECT_EQ(rows, d->ndiv[0] + 1);

    // Magnitude, phase and delay drawn 2 pixels wide in their own colours, inside the plot.
    const graph_colors colors = pick_graph_colors(Color{}, false);
    int curves[3] = {0, 0, 0};
    for (const CanvasCall& c : surface->of(CanvasOp::Polyline)) {
        for (int k = 0; k < 3; ++k)
            if (same_color(c.pen.color, colors.cur[k]) && c.pen.width == 2) ++curves[k];
        for (const TPoint& p : c.points) {
            EXPECT_GE(p.Y, f.top);
            EXPECT_LE(p.Y, f.bottom());
            EXPECT_LE(p.X, f.right());
        }
    }
    EXPECT_GE(curves[0], 1);
    EXPECT_GE(curves[1], 1);
    EXPECT_GE(curves[2], 1);

    std::vector<std::string> texts;
    for (const CanvasCall& c : surface->of(CanvasOp::TextOut)) texts.push_back(c.text);
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("Bode Caption"));
    EXPECT_TRUE(has("Frequency (r/s)"));
    EXPECT_TRUE(has("Magnitude (dB)"));
    EXPECT_FALSE(has("Hint: Use Mouse Keys to See Cursor Data"));
    EXPECT_EQ(drawbusy, 0);
}

TEST_F(GraphPage, HintLineOnlyOnTheScreenWithHints)
{
    graph_surface t = screen(surface);
    t.hints = true;
    draw_frequency_graph(*d, *base, t);
    int hint = 0;
    for (const CanvasCall& c : surface->of(CanvasOp::TextOut))
        if (c.text == "Hint: Use Mouse Keys to See Cursor Data") ++hint;
    EXPECT_EQ(hint, 1);
}

TEST_F(GraphPage, PaintGuardHeldDrawsNothing)
{
    drawbusy = 1;
    draw_frequency_graph(*d, *base, screen(surface));
    drawbusy = 0;
    EXPECT_TRUE(surface->calls.empty());
}

TEST_F(GraphPage, DiplexerDesignShowsOnlyTheNotice)
{
    d->param.diplex = 1;
    draw_frequency_graph(*d, *base, screen(surface));
    const auto texts = surface->of(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Use Diplexer Controls to Display Data");
    EXPECT_TRUE(surface->of(CanvasOp::Polyline).empty());
}

TEST_F(GraphPage, FrequencyWindowStatesNoDelaySpreadOfAnEqualiserNeverDesigned)
{
    // A frequency window marked equalised (as an older file may mark it): no delay equaliser
    // exists, so neither the pass-band delay heading nor a spread of zero is printed.
    d->equal = 1;
    graph_surface t = screen(surface);
    t.window_name = "GSfreq";
    draw_frequency_graph(*d, *base, t);
    std::vector<std::string> texts;
    for (const CanvasCall& c : surface->of(CanvasOp::TextOut)) texts.push_back(c.text);
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("Group Delay Pass Band"), std::string::npos);
        EXPECT_EQ(text.find("St Dev="), std::string::npos) << text;
    }
}

TEST_F(GraphPage, WindowTooSmallForAPlotDrawsItsBackgroundOnly)
{
    graph_surface t = screen(surface);
    t.width = 100;
    t.height = 90;
    draw_frequency_graph(*d, *base, t);
    EXPECT_TRUE(surface->of(CanvasOp::Polyline).empty());
    EXPECT_TRUE(surface->of(CanvasOp::LineTo).empty());
    EXPECT_EQ(drawbusy, 0);
}

TEST_F(GraphPage, PlanePageMarksPolesAndCountsCoincidentOnes)
{
    auto p = plane_record_of_poles();
    auto b = std::make_unique<data>(*p);
    draw_time_graph(*p, *b, screen(surface));
    // Two crossed diagonals per pole: six LineTo of pen width 2 in the pole colour, and "2".
    const graph_colors colors = pick_graph_colors(Color{}, false);
    int strokes = 0;
    for (const CanvasCall& c : surface->of(CanvasOp::LineTo))
        if (same_color(c.pen.color, colors.cur[0]) && c.pen.width == 2) ++strokes;
    EXPECT_GE(strokes, 6);
    bool two = false, scale = false;
    for (const CanvasCall& c : surface->of(CanvasOp::TextOut)) {
        two |= c.text == "2" && c.box.Left == p->pzpt[0][3].x + 5;
        scale |= c.text == "Scale=r/s";
    }
    EXPECT_TRUE(two);
    EXPECT_TRUE(scale);
}

namespace {

class GraphPrint : public GraphPage {
protected:
    void SetUp() override
    {
        GraphPage::SetUp();
        saved_device_ = Printer()->Device();
        saved_orientation_ = Printer()->Orientation();
        saved_responder_ = set_print_dialog_responder([this](TPrintDialog&) { return answer; });
        recorder = std::make_shared<RecordingPrintDevice>();
        Printer()->SetDevice(recorder);
        Printer()->SetOrientation(poPortrait);
    }
    void TearDown() override
    {
        Printer()->SetDevice(saved_device_);
        Printer()->SetOrientation(saved_orientation_);
        set_print_dialog_responder(saved_responder_);
        GraphPage::TearDown();
    }
    std::shared_ptr<RecordingPrintDevice> recorder;
    bool answer = true;

private:
    std::shared_ptr<PrintDevice> saved_device_;
    TPrinterOrientation saved_orientation_ = poPortrait;
    PrintDialogResponder saved_responder_;
};

}  // namespace

TEST_F(GraphPrint, PrintsOneLandscapePageScaledToIt)
{
    ASSERT_TRUE(print_graph("Filter Graph", nullptr, *d, *base, screen(surface)));
    ASSERT_EQ(recorder->documents.size(), 1u);
    const auto& doc = recorder->documents[0];
    EXPECT_EQ(doc.job.title, "Filter Graph");
    EXPECT_EQ(doc.job.orientation, poLandscape);
    ASSERT_EQ(doc.pages.size(), 1u);
    const int W = 7016, H = 4961;
    EXPECT_EQ(d->org.y, 80 * H / 721);
    EXPECT_EQ(d->size.y, H - 80 * H / 721 - 60 * H / 721);
    // The caption at 15 x W / 1024 points; nothing of the screen's strip or hint.
    bool caption = false;
    for (const CanvasCall& c : doc.pages[0]) {
        if (c.op == CanvasOp::TextOut && c.text == "Bode Caption") caption = c.font.size == 15 * W / 1024;
        if (c.op == CanvasOp::TextOut) { EXPECT_NE(c.text, "Hint: Use Mouse Keys to See Cursor Data"); }
    }
    EXPECT_TRUE(caption);
    // Grid rows dashed by hand on paper: many short strokes along each row, no dotted pen.
    int dashes = 0;
    for (const CanvasCall& c : doc.pages[0])
        if (c.op == CanvasOp::LineTo && c.from.Y == d->org.y && c.to.Y == d->org.y && c.to.X - c.from.X < 100) ++dashes;
    EXPECT_GT(dashes, 20);
    EXPECT_EQ(graphics->printer, nullptr);
}

TEST_F(GraphPrint, CancelledDialogStartsNoJob)
{
    answer = false;
    EXPECT_FALSE(print_graph("Filter Graph", nullptr, *d, *base, screen(surface)));
    EXPECT_TRUE(recorder->documents.empty());
    EXPECT_EQ(Printer()->Orientation(), poPortrait);
}

TEST_F(GraphPage, CopyLacksTheButtonStrip)
{
    TPicture* copied = nullptr;
    int width = 0, height = 0;
    const auto saved = set_clipboard_picture_writer([&](TPicture* p) {
        copied = p;
        width = p->Width();
        height = p->Height();
    });
    copy_graph(*d, *base, screen(surface));
    set_clipboard_picture_writer(saved);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 700 - 25);
    EXPECT_EQ(d->org.y, 32);
}

TEST_F(GraphPage, TwoRightAxisCurvesWriteTheirNumbersAboveAndBelowEachRow)
{
    draw_frequency_graph(*d, *base, screen(surface));
    const int right = d->org.x + d->size.x + 8;
    const int bottom = d->org.y + d->size.y;
    // The bottom row's numbers: the phase's (first right curve) ends on the row, the delay's
    // starts on it.
    const graph_colors colors = pick_graph_colors(Color{}, false);
    bool above = false, below = false;
    for (const CanvasCall& c : surface->of(CanvasOp::TextOut)) {
        if (c.box.Left != right) continue;
        if (same_color(c.font.color, colors.cur[1]) && c.box.Bottom == bottom) above = true;
        if (same_color(c.font.color, colors.cur[2]) && c.box.Top == bottom) below = true;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
}

TEST_F(GraphPage, BackgroundCopyIsDrawnFirstThinInTheBaseColour)
{
    d->dispbase = 1;
    d->baseen = 1;
    base->lasbase = 1;
    for (int j = 0; j <= base->npts; ++j) base->y[0][j] -= 3;
    draw_frequency_graph(*d, *base, screen(surface));
    const auto lines = surface->of(CanvasOp::Polyline);
    ASSERT_FALSE(lines.empty());
    const graph_colors colors = pick_graph_colors(Color{}, false);
    EXPECT_TRUE(same_color(lines.front().pen.color, colors.base));
    EXPECT_EQ(lines.front().pen.width, 1);
    EXPECT_TRUE(same_color(lines.back().pen.color, colors.cur[2]));
    EXPECT_EQ(lines.back().pen.width, 2);
    // The base took the current record's axes.
    EXPECT_EQ(base->ymaxscale[0], d->ymaxscale[0]);
    EXPECT_EQ(base->cstyle[1], d->cstyle[1]);
}

// On the window the caption keeps 4 pixels clear of the controls standing on its row: centred
// where it fits, else moved left (not into the notes), else cut with "..." or left out; without
// such controls, on paper and in the copied picture it stays centred over the plot.
TEST_F(GraphPage, CaptionKeepsClearOfTheControlsOnItsRow)
{
    struct row {
        int title_right;
        const char* note;
        bool printing;
        const char* shown;  // the caption written, "" for none
        bool centred;
    };
    const row rows[] = {
        {0, "", false, "Bode Caption", true},
        {900, "", false, "Bode Caption", true},
        {330, "", false, "Bode Caption", false},
        {330, "A note of the design that runs a long way", false, "*...", false},
        {12, "", false, "", false},
        {330, "", true, "Bode Caption", true},
    };
    for (const row& r : rows) {
        const std::string state = std::to_string(r.title_right) + (r.printing ? " printing" : "") + " " + r.note;
        auto rec = std::make_shared<RecordingSurface>(1000, 700);
        graph_surface t = screen(rec);
        t.title_right = r.title_right;
        t.printing = r.printing;
        std::snprintf(d->note1, sizeof d->note1, "%s", r.note);
        draw_frequency_graph(*d, *base, t);
        const page_frame f{d->org.x, d->org.y, d->size.x, d->size.y};
        int notes_right = 0;
        const CanvasCall* caption = nullptr;
        const std::vector<CanvasCall> texts = rec->of(CanvasOp::TextOut);  // `caption` points into it
        for (const CanvasCall& c : texts) {
            if (c.text == r.note && *r.note != '\0') notes_right = c.box.Right;
            if (c.box.Top < f.top && c.font.size > 12) caption = &c;  // the only large text above the plot
        }
        if (*r.shown == '\0') {
            EXPECT_EQ(caption, nullptr) << state;
            continue;
        }
        ASSERT_NE(caption, nullptr) << state;
        EXPECT_EQ(fnmatch(r.shown, caption->text.c_str(), 0), 0) << state << ": " << caption->text;
        if (r.centred) {
            EXPECT_NEAR((caption->box.Left + caption->box.Right) / 2.0, f.left + f.width / 2.0, 1) << state;
        } else {
            EXPECT_LE(caption->box.Right, r.title_right - 4) << state;
        }
        EXPECT_GE(caption->box.Left, notes_right) << state;
    }
}

// The polar chart's "Mag Max:" and "Per Div" numbers are written as the axis numbers are: plain
// where "%.3g" needs no exponent, with an engineering prefix where it would ("1e-05" is "10 u"; kilo is the program's " K").
TEST_F(GraphPage, PolarChartScaleNumbersTakeAnEngineeringPrefixForAnExponent)
{
    const struct {
        double gain;
        const char* max;
        const char* per_div;
    } rows[] = {{1, "1", "0.1"}, {1e-5, "10 u", "1 u"}, {2e6, "2 M", "200 K"}};
    for (const auto& r : rows) {
        auto rec = std::make_shared<RecordingSurface>(1000, 700);
        std::unique_ptr<data> polar = bode_record();
        polar->lpolarchart = 1;
        for (int j = 0; j <= polar->npts; ++j) polar->y[3][j] *= r.gain;
        polar->ymin[3] *= r.gain;
        polar->ymax[3] *= r.gain;
        draw_frequency_graph(*polar, *base, screen(rec));
        const std::vector<CanvasCall> texts = rec->of(CanvasOp::TextOut);
        std::string max, per_div;
        // Each number is written right after its caption.
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            if (texts[i].text == "Mag Max:") max = texts[i + 1].text;
            if (texts[i].text == "Per Div") per_div = texts[i + 1].text;
        }
        EXPECT_EQ(max, r.max) << r.gain;
        EXPECT_EQ(per_div, r.per_div) << r.gain;
    }
}

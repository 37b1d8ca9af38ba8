// The drawing rules checked on real pixels: a canvas pointed at a Qt image surface must put
// exactly the pixels the resolved calls describe (end pixels left out, right and bottom
// edges left out, arcs counter-clockwise, wide styled pens solid, text cells anchored at
// their top-left corner), and fonts must map to metric-compatible faces.
#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

class QtCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        surface = make_image_surface(64, 48);
        ASSERT_NE(qt_surface_image(surface.get()), nullptr) << "the Qt canvas makes real image surfaces";
        canvas.SetHandle(surface);
    }
    void TearDown() override { uninstall_qt_canvas(); }

    TColor at(int x, int y) { return canvas.Pixels(x, y); }
    // The bounding box of every pixel that is not white, right/bottom exclusive.
    TRect ink_bounds() {
        const RasterImage px = surface->read({0, 0, 64, 48});
        TRect r{64, 48, 0, 0};
        for (int y = 0; y < px.height; ++y) {
            for (int x = 0; x < px.width; ++x) {
                if (px.pixel(x, y) == clWhite) continue;
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
        }
        return r;
    }
    int ink_count(const TRect& area) {
        const RasterImage px = surface->read(area);
        int n = 0;
        for (int y = 0; y < px.height; ++y) {
            for (int x = 0; x < px.width; ++x) n += px.pixel(x, y) != clWhite;
        }
        return n;
    }

    std::shared_ptr<ImageSurface> surface;
    TCanvas canvas;
};

// ---- lines: the pixel the recording names as last is drawn, the end point is not -----------

struct PixelLine {
    const char* name;
    TPoint from, to;
};
void PrintTo(const PixelLine& c, std::ostream* os) { *os << c.name; }

class QtCanvasLine : public QtCanvas, public ::testing::WithParamInterface<PixelLine> {};

TEST_P(QtCanvasLine, DrawsUpToButNotIncludingTheEndPixel) {
    const PixelLine& c = GetParam();
    auto record = std::make_shared<RecordingSurface>();
    TCanvas recorder;
    recorder.SetHandle(record);
    recorder.MoveTo(c.from.X, c.from.Y);
    recorder.LineTo(c.to.X, c.to.Y);
    const TPoint last = *record->calls.back().last;

    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(at(c.from.X, c.from.Y), clBlack) << "the start pixel is drawn";
    EXPECT_EQ(at(last.X, last.Y), clBlack) << "the last pixel is drawn";
    EXPECT_EQ(at(c.to.X, c.to.Y), clWhite) << "the end pixel is left out";
}

INSTANTIATE_TEST_SUITE_P(Pixels, QtCanvasLine,
                         ::testing::Values(PixelLine{"right", {2, 5}, {12, 5}}, PixelLine{"left", {40, 7}, {30, 7}},
                                           PixelLine{"down", {5, 2}, {5, 20}}, PixelLine{"up", {9, 30}, {9, 10}},
                                           PixelLine{"diagonal", {10, 10}, {30, 30}},
                                           PixelLine{"anti_diagonal", {40, 10}, {20, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtCanvas, ConnectedLinesDrawEveryJoinOnce) {
    canvas.MoveTo(2, 2);
    canvas.LineTo(20, 2);
    canvas.LineTo(20, 20);
    EXPECT_EQ(at(20, 2), clBlack) << "the corner comes from the second line";
    EXPECT_EQ(at(19, 2), clBlack);
    EXPECT_EQ(at(20, 19), clBlack);
    EXPECT_EQ(at(20, 20), clWhite);
}

// ---- boxes -----------------------------------------------------------------------------------

TEST_F(QtCanvas, RectangleLeavesOutTheRightAndBottomEdge) {
    canvas.Brush()->SetColor(clRed);
    canvas.Rectangle(12, 8, 2, 2);  // inverted: normalised
    EXPECT_EQ(ink_bounds(), (TRect{2, 2, 12, 8}));
    EXPECT_EQ(at(2, 2), clBlack);
    EXPECT_EQ(at(11, 7), clBlack);
    EXPECT_EQ(at(6, 5), clRed);
}

TEST_F(QtCanvas, FillRectFillsLeftToRightMinusOneWithTheBrushOnly) {
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect({2, 3, 12, 8});
    EXPECT_EQ(ink_bounds(), (TRect{2, 3, 12, 8}));
    EXPECT_EQ(at(11, 7), clBlue) << "no outline in the pen colour";
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({30, 30, 20, 20});
    EXPECT_EQ(ink_count({0, 0, 64, 48}), 10 * 5) << "an inverted rectangle fills nothing";
}

TEST_F(QtCanvas, EllipseStaysInsideItsBox) {
    canvas.Ellipse(4, 6, 44, 26);
    EXPECT_EQ(ink_bounds(), (TRect{4, 6, 44, 26}));
}

TEST_F(QtCanvas, ArcWithEqualPointsIsTheFullEllipse) {
    canvas.Arc(4, 6, 44, 26, 44, 26, 44, 26);
    EXPECT_EQ(ink_bounds(), (TRect{4, 6, 44, 26}));
    EXPECT_EQ(at(24, 16), clWhite) << "an arc does not fill";
}

TEST_F(QtCanvas, ArcRunsCounterClockwiseOnTheScreen) {
    // From 3 o'clock to 12 o'clock counter-clockwise: the upper-right quarter only.
    canvas.Arc(0, 0, 41, 41, 41, 20, 20, 0);
    EXPECT_GT(ink_count({20, 0, 41, 21}), 20);
    EXPECT_EQ(ink_count({0, 0, 19, 41}), 0) << "nothing in the left half";
    EXPECT_EQ(ink_count({0, 22, 41, 41}), 0) << "nothing in the lower half";
}

TEST_F(QtCanvas, ArcTheOtherWayRoundCoversThreeQuarters) {
    canvas.Arc(0, 0, 41, 41, 20, 0, 41, 20);
    EXPECT_GT(ink_count({0, 0, 19, 41}), 20) << "the left half";
    EXPECT_GT(ink_count({0, 22, 41, 41}), 20) << "the lower half";
    EXPECT_EQ(ink_count({24, 3, 38, 17}), 0) << "not the upper-right quarter's arc";
}

TEST_F(QtCanvas, PieOnAWideEllipseFollowsTheRaysThroughItsPoints) {
    // A sliver between the rays from the centre (30.5, 10.5) through (60, 1) and (60, 0), at
    // 17.9° and 19.6°. At x = 45 the rays are at y = 5.8 and 5.3; had the angles been taken
    // as the ellipse's parameter, the radii would cross x = 45 near y = 8.8.
    canvas.Pie(0, 0, 61, 21, 60, 1, 60, 0);
    EXPECT_GT(ink_count({44, 4, 47, 7}), 0);
    EXPECT_EQ(ink_count({44, 8, 47, 10}), 0);
}

TEST_F(QtCanvas, PieFillsItsSectorWithTheBrush) {
    canvas.Brush()->SetColor(clRed);
    canvas.Pie(0, 0, 41, 41, 41, 20, 20, 0);
    EXPECT_EQ(at(28, 12), clRed) << "inside the upper-right sector";
    EXPECT_EQ(at(12, 28), clWhite) << "outside it";
}

TEST_F(QtCanvas, FilledDotFromTwoFullPiesIsSolid) {
    // The junction-dot recipe: two full pies over the same box with corners exchanged.
    canvas.Brush()->SetColor(canvas.Pen()->Color());
    canvas.Pie(20, 30, 30, 20, 30, 30, 30, 30);
    canvas.Pie(30, 20, 20, 30, 20, 20, 20, 20);
    EXPECT_EQ(ink_bounds(), (TRect{20, 20, 30, 30}));
    EXPECT_EQ(at(25, 25), clBlack);
}

// ---- pens --------------------------------------------------------------------------------------

TEST_F(QtCanvas, DottedPenOfOnePixelHasGapsAndAWideOneDrawsSolid) {
    canvas.Pen()->SetStyle(psDot);
    canvas.MoveTo(0, 5);
    canvas.LineTo(60, 5);
    EXPECT_LT(ink_count({0, 5, 60, 6}), 45) << "gaps in a dotted one-pixel line";
    EXPECT_GT(ink_count({0, 5, 60, 6}), 15);
    canvas.Pen()->SetWidth(3);
    canvas.MoveTo(4, 20);
    canvas.LineTo(56, 20);
    // Away from the round ends the stroke is three full rows: no gaps.
    EXPECT_EQ(ink_count({8, 19, 52, 22}), 44 * 3) << "a dotted pen three pixels wide draws solid";
}

// ---- text ----------------------------------------------------------------------------------------

TEST_F(QtCanvas, TextOutAnchorsTheCellAtItsTopLeftCornerOverTheBrush) {
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-13);
    canvas.Brush()->SetColor(clYellow);
    const int w = canvas.TextWidth("Hg");
    const int h = canvas.TextHeight("Hg");
    canvas.TextOut(10, 12, "Hg");
    EXPECT_EQ(ink_bounds(), (TRect{10, 12, 10 + w, 12 + h}));
    EXPECT_EQ(at(10, 12), clYellow);
    // The capital's top lies in the upper part of the cell.
    const RasterImage px = surface->read({10, 12, 10 + w, 12 + h / 3});
    int dark = 0;
    for (std::uint32_t p : px.argb) dark += (p & 0xFF) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(canvas.PenPos(), (TPoint{10 + w, 12}));
}

TEST_F(QtCanvas, TextOnAClearBrushLeavesTheBackground) {
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetHeight(-20);
    canvas.TextOut(4, 4, "I");
    EXPECT_EQ(at(4, 4), clWhite);
    EXPECT_GT(ink_count({0, 0, 64, 48}), 0);
}

// Advance widths of the metric-compatible faces, in font units of a 2048-unit em: digits of
// Arial 1139, every glyph of Courier New 1229. At a pixel size of 2048 they are the widths.
struct FaceCase {
    const char* name;
    const char* family;
    const char* text;
    int advance;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class QtFontFaces : public QtCanvas, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(QtFontFaces, NamesMapToMetricCompatibleFaces) {
    const FaceCase& c = GetParam();
    canvas.Font()->SetName(c.name);
    canvas.Font()->SetHeight(-2048);
    EXPECT_NEAR(canvas.TextWidth(c.text), c.advance, 2);
    QFont f(QString::fromUtf8(c.name));
    EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family);
}

INSTANTIATE_TEST_SUITE_P(Pixels, QtFontFaces,
                         ::testing::Values(FaceCase{"Arial", "Liberation Sans", "0", 1139},
                                           FaceCase{"MS Sans Serif", "DejaVu Sans Condensed", "5", 1172},
                                           FaceCase{"MS Sans Sarif", "DejaVu Sans Condensed", "9", 1172},
                                           FaceCase{"Tahoma", "DejaVu Sans Condensed", "1", 1172},
                                           FaceCase{"Courier", "Liberation Mono", "W", 1229}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 if (ch == ' ') ch = '_';
                             }
                             return n;
                         });

// ---- handles, bitmaps and images ----------------------------------------------------------------

TEST_F(QtCanvas, SharedCanvasDrawsIntoWhateverItPointsAt) {
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    TCanvas shared;
    shared.Pen()->SetColor(clRed);
    shared.SetHandle(bitmap.Canvas()->Handle());
    shared.MoveTo(0, 0);
    shared.LineTo(10, 0);
    shared.SetHandle(surface);
    shared.MoveTo(0, 1);
    shared.LineTo(10, 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(9, 0), clRed);
    EXPECT_EQ(at(9, 1), clRed);
    EXPECT_EQ(at(9, 0), clWhite);
}

TEST_F(QtCanvas, CopyRectCopiesAndStretchesPixels) {
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({0, 0, 4, 4});
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect({4, 0, 8, 4});
    TBitmap target;
    target.SetSize(16, 4);
    target.Canvas()->CopyRect({0, 0, 16, 4}, &canvas, {0, 0, 8, 4});
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(7, 3), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(8, 0), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(15, 3), clBlue);
}

// A bitmap that takes another's surface has its size and every pixel; afterwards drawing on
// either leaves the other as it was (the pixels are shared only until one is drawn on). A
// recording surface takes only the size, as a read and assign would give it.
TEST_F(QtCanvas, ABitmapTakingAnothersSurfaceHasItsPixelsAndDrawsOnItsOwn) {
    TBitmap source;
    source.SetSize(20, 10);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect({0, 0, 20, 10});
    source.Canvas()->Brush()->SetColor(clBlue);
    source.Canvas()->FillRect({5, 2, 9, 6});
    const RasterImage drawn = source.ToRaster();

    TBitmap target;
    int changes = 0;
    target.OnChange = [&changes] { ++changes; };
    target.LoadFromSurface(*source.Surface());
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(target.Width(), 20);
    ASSERT_EQ(target.Height(), 10);
    EXPECT_EQ(target.ToRaster().argb, drawn.argb);

    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect({0, 0, 3, 3});
    EXPECT_EQ(source.ToRaster().argb, drawn.argb) << "drawing on the copy reached the source";
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);
    source.Canvas()->Brush()->SetColor(clYellow);
    source.Canvas()->FillRect({10, 0, 20, 10});
    EXPECT_EQ(target.Canvas()->Pixels(15, 5), clRed) << "drawing on the source reached the copy";
    EXPECT_EQ(target.Canvas()->Pixels(6, 3), clBlue);

    RecordingSurface recording;
    recording.assign(*source.Surface());
    EXPECT_EQ(recording.size().cx, 20);
    EXPECT_EQ(recording.size().cy, 10);
    EXPECT_TRUE(recording.calls.empty());
    const std::shared_ptr<ImageSurface> from_recording = make_image_surface(4, 4);
    from_recording->assign(recording);
    EXPECT_EQ(from_recording->size().cx, 20);
    EXPECT_EQ(from_recording->read({0, 0, 20, 10}).pixel(7, 7), clWhite);
}

}  // namespace

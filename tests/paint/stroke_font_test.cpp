// The stroke font of the charts: turned offsets, character placement, glyph strokes and arcs.
#include "paint/stroke_font.h"

#include <vector>

#include "graph/chart_geometry.h"
#include "paint/figure.h"
#include "paint_fixture.h"

namespace {

using StrokeFont = PaintFixture;

TEST(StrokeFontGeometry, OffsetsTurnCounterClockwiseAsSeen) {
    struct Case {
        int dx, dy, angle;
        TPoint want;
    };
    const Case cases[] = {
        {16, 0, 0, {16, 0}},   {16, 0, 90, {0, -16}},  // up the screen
        {16, 0, -90, {0, 16}}, {10, 0, 180, {-10, 0}}, {3, 4, 0, {3, 4}},
        {10, 0, 45, {7, -7}},  {0, 10, 90, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " by " << c.angle);
        EXPECT_EQ(rotate_offset(c.dx, c.dy, c.angle), c.want);
    }
}

TEST(StrokeFontGeometry, CharactersFollowAtFourFifthsAndThePointTakesTwoFifths) {
    EXPECT_EQ(stroke_text_origins("0.5", 100, 50, 20, 0),
              (std::vector<TPoint>{{100, 50}, {116, 50}, {124, 50}}));
    // "-1.0" turned by 90 runs up the screen from its first cell.
    EXPECT_EQ(stroke_text_origins("-1.0", 100, 50, 20, 90),
              (std::vector<TPoint>{{100, 50}, {100, 34}, {100, 18}, {100, 10}}));
}

TEST(StrokeFontGeometry, ArcsStepTenDegreesAndStopBeforeTheEnd) {
    // A quarter from the 3 o'clock direction to 12 o'clock, counter-clockwise on the screen.
    const std::vector<TPoint> quarter = stroke_arc_points(0, 0, 20, 20, 20, 10, 10, 0, 0);
    ASSERT_EQ(quarter.size(), 9u);
    EXPECT_EQ(quarter.front(), (TPoint{20, 10}));
    EXPECT_EQ(quarter.back(), (TPoint{12, 0}));  // at -80 degrees
    // Equal start and end points: the closed ellipse.
    const std::vector<TPoint> closed = stroke_arc_points(0, 0, 10, 20, 0, 0, 0, 0, 0);
    ASSERT_EQ(closed.size(), 37u);
    EXPECT_EQ(closed.front(), closed.back());
    EXPECT_TRUE(stroke_arc_points(5, 0, 5, 20, 0, 0, 0, 0, 0).empty()) << "a box of no width";
    EXPECT_TRUE(stroke_arc_points(0, 5, 20, 5, 0, 0, 0, 0, 0).empty()) << "a box of no height";
}

TEST(StrokeFontGeometry, TurnedGlyphsTurnRigidlyAboutTheirOrigin) {
    const figure upright = stroke_glyph_figure(0, 0, 40, 1, 0);
    const figure turned = stroke_glyph_figure(0, 0, 40, 1, 90);
    const auto a = upright.pen_points();
    const auto b = turned.pen_points();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], rotate_offset(a[i].X, a[i].Y, 90));
    EXPECT_TRUE(stroke_glyph_figure(0, 0, 40, 42, 0).ops.empty()) << "unknown codes draw nothing";
}

TEST_F(StrokeFont, GlyphPenIsATwentiethOfTheSizeAtLeastOnePixel) {
    struct Case {
        int size, width;
    };
    for (const Case c : {Case{12, 1}, Case{19, 1}, Case{40, 2}, Case{80, 4}}) {
        surface->calls.clear();
        canvas().Pen()->SetWidth(3);
        draw_stroke_glyph(canvas(), 0, 0, c.size, 7, 0, false);
        const auto lines = calls(CanvasOp::LineTo);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].pen.width, c.width) << c.size;
        EXPECT_EQ(canvas().Pen()->Width(), 3) << "the pen width is put back";
    }
}

TEST_F(StrokeFont, PointIsATwoPixelDotAtTheBottomLeftInThePenColour) {
    canvas().Pen()->SetColor(clBlue);
    canvas().Brush()->SetColor(clWhite);
    draw_stroke_number(canvas(), "0.5", 100, 50, 20, 0, false);
    const auto dots = calls(CanvasOp::Ellipse);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].args, (std::vector<int>{116, 67, 118, 70}));
    EXPECT_EQ(dots[0].brush.color, clBlue);
    EXPECT_EQ(canvas().Brush()->Color(), clWhite);
    // The "0" is one closed 37-point stroke from the first cell's corner.
    const auto moves = calls(CanvasOp::MoveTo);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].args[0], 100 + 1);  // the top-left direction of an ellipse 10 wide
}

TEST_F(StrokeFont, PrintedGlyphTakesThePrinterAfresh) {
    graphics->printer = nullptr;
    draw_stroke_glyph(canvas(), 0, 0, 20, 4, 0, false);
    EXPECT_EQ(graphics->printer, nullptr);
    draw_stroke_glyph(canvas(), 0, 0, 20, 4, 0, true);
    EXPECT_EQ(graphics->printer, Printer());
    graphics->printer = nullptr;
}

TEST_F(StrokeFont, CircleIsOneArcWithBothRadialPointsAtTheOrigin) {
    draw_circle(canvas(), 30, 40, 5);
    const auto arcs = calls(CanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].args, (std::vector<int>{25, 35, 35, 45, 0, 0, 0, 0}));
}

}  // namespace

namespace {

// The box the chart arithmetic gives a grid label holds every stroke the stroke font draws for
// it (points, lines and the boxes of its ellipses), for every polar and Smith label at a small,
// the least window's and a large chart; a frequency tag kept out of that box stays off the digits.
TEST(StrokeFontGeometry, AChartLabelsBoxHoldsEveryStrokeOfItsDigits) {
    for (const int side : {150, 260, 700}) {
        page_frame f;
        f.left = 20;
        f.top = 30;
        f.width = side + 40;
        f.height = side - 20;
        const chart_layout L = compute_chart_layout(f);
        std::vector<chart_label> labels = compute_polar_grid(L).labels;
        for (const bool admittance : {false, true})
            for (const chart_label& l : compute_smith_grid(L, admittance).labels) labels.push_back(l);
        ASSERT_GT(labels.size(), 30u);
        for (const chart_label& l : labels) {
            SCOPED_TRACE(testing::Message() << "\"" << l.text << "\" at " << l.x << "," << l.y << " turned " << l.angle
                                            << ", unit " << L.u);
            const chart_tag_boxes::box b = chart_label_box(l, L.u);
            const std::vector<TPoint> origins = stroke_text_origins(l.text, l.x, l.y, L.u, l.angle);
            for (std::size_t i = 0; i < l.text.size(); ++i) {
                const char ch = l.text[i];
                const int code = ch == '.' ? glyph_point : ch == '-' ? glyph_minus : ch - '0';
                const figure g = stroke_glyph_figure(origins[i].X, origins[i].Y, L.u, code, l.angle);
                std::vector<TPoint> points = g.pen_points();
                for (const figure_op& op : g.ops)
                    if (op.op == CanvasOp::Ellipse) points.insert(points.end(), {{op.a[0], op.a[1]}, {op.a[2], op.a[3]}});
                for (const TPoint& p : points) {
                    EXPECT_GE(p.X, b.left);
                    EXPECT_LT(p.X, b.right);
                    EXPECT_GE(p.Y, b.top);
                    EXPECT_LT(p.Y, b.bottom);
                }
            }
        }
    }
}

}  // namespace

// The drawing form, the paint guard, the pixel conversion and the canvas primitives.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "paint/primitives.h"
#include "paint_fixture.h"

namespace {

using Primitives = PaintFixture;

// One line with its dash length e and the expected plan. The count is the line's length in whole
// dash lengths, not the number of dashes: 20 pixels at e = 5 give a count of 4 but only two
// dashes, at 0 and 20.
struct DashCase {
    const char* name;
    int x1, y1, x2, y2, e;
    std::int64_t count;
    std::vector<std::array<TPoint, 2>> dashes;
};

TEST(DashedLine, DashesFollowTheLineEveryFourDashLengths) {
    const DashCase cases[] = {
        {"a point to itself: one dash to the right", 10, 20, 10, 20, 5, 0, {{TPoint{10, 20}, TPoint{15, 20}}}},
        {"shorter than e: one dash along the line", 10, 20, 10, 17, 5, 0, {{TPoint{10, 20}, TPoint{10, 15}}}},
        {"exactly 4e: dashes at 0 and 4e, the second past the end", 0, 0, 20, 0, 5, 4,
         {{TPoint{0, 0}, TPoint{5, 0}}, {TPoint{20, 0}, TPoint{25, 0}}}},
        {"leftwards", 100, 0, 80, 0, 5, 4, {{TPoint{100, 0}, TPoint{95, 0}}, {TPoint{80, 0}, TPoint{75, 0}}}},
        {"a dash length of 0 counts as 1", 0, 0, 4, 0, 0, 4, {{TPoint{0, 0}, TPoint{1, 0}}, {TPoint{4, 0}, TPoint{5, 0}}}},
    };
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A line shorter than e still gets one dash of full length: from 10, 20 to 10, 17 is 3
        // pixels, the count is 0, and the dash runs 5 pixels to 10, 15.
        const dashed_line_plan plan = dashed_line_dashes(c.x1, c.y1, c.x2, c.y2, c.e);
        EXPECT_EQ(plan.count, c.count);
        EXPECT_EQ(plan.dashes, c.dashes);
    }
}

TEST(DashedLine, CoordinatesAtTheClampLimitDoNotOverflow) {
    // The int sum of squares of this diagonal would be 3.4e10.
    const dashed_line_plan plan = dashed_line_dashes(-65000, -65000, 65000, 65000, 1);
    // The length is about 183847.8 and the count drops the fraction. The squares have to be summed
    // in a type wider than 32 bits to get there.
    EXPECT_EQ(plan.count, static_cast<std::int64_t>(std::sqrt(2.0) * 130000));
    EXPECT_EQ(plan.dashes.front()[0], (TPoint{-65000, -65000}));
    const TPoint last = plan.dashes.back()[0];
    // Dashes start every 4 pixels along the line, so the last starts at 183844, which is about
    // 64997 on each axis, just short of the end.
    EXPECT_GT(last.X, 64990);
    EXPECT_EQ(last.X, last.Y);
}

TEST_F(Primitives, DashedLineDrawsItsDashesAndReturnsTheCount) {
    // The return value is the count, 40 / 4 = 10, while only three strokes are drawn; a fourth
    // would start at 48, past the end.
    EXPECT_EQ(draw_dashed_line(0, 0, 0, 40, 4), 10);
    const auto lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 3u);  // at 0, 16 and 32 pixels
    EXPECT_EQ(lines[2].args, (std::vector<int>{0, 36}));
    // The pen is left at the end of the last dash, not at the end of the line, so a caller that
    // goes on drawing from there must move it first.
    EXPECT_EQ(canvas().PenPos(), (TPoint{0, 36}));
}

TEST_F(Primitives, EllipseIsOneFullArcAndTheCrossTwoStrokes) {
    draw_ellipse(50, 60, 7, 4);
    const auto arcs = calls(CanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    // The first four numbers are the box, 50 ± 7 and 60 ± 4, with the larger y first. The start
    // and end points are the same, which for an arc means the whole ellipse.
    EXPECT_EQ(arcs[0].args, (std::vector<int>{43, 64, 57, 56, 57, 64, 57, 64}));
    EXPECT_EQ(arcs[0].sweep_deg, 360);
    surface->calls.clear();
    draw_ellipse(50, 60, 0, 0);
    const auto dot = calls(CanvasOp::Arc);
    ASSERT_EQ(dot.size(), 1u);
    // Radii of zero must still be accepted and must not spread beyond the one point.
    EXPECT_LE(dot[0].box.Width() * dot[0].box.Height(), 1) << "at most one pixel";
    surface->calls.clear();
    draw_cross_mark(10, 10, 3, 2);
    const auto lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (TPoint{7, 8}));
    EXPECT_EQ(lines[0].to, (TPoint{13, 12}));
    EXPECT_EQ(lines[1].from, (TPoint{7, 12}));
    EXPECT_EQ(lines[1].to, (TPoint{13, 8}));
}

TEST_F(Primitives, FilledDotTakesThePenColourAndPutsTheBrushBack) {
    struct Case {
        TColor pen, brush;
    };
    // The second case has the pen and brush alike from the start, so the dot must come out right
    // even when there is no colour to change.
    for (const Case c : {Case{clRed, clWhite}, Case{clBlue, clBlue}}) {
        surface->calls.clear();
        canvas().Pen()->SetColor(c.pen);
        canvas().Brush()->SetColor(c.brush);
        draw_filled_dot(20, 30, 3, 2);
        const auto pies = calls(CanvasOp::Pie);
        ASSERT_EQ(pies.size(), 2u);
        for (const CanvasCall& p : pies) {
            // The brush is read from the recorded call, as it was while drawing; the canvas itself
            // is read after the loop, when the old colour must be back.
            EXPECT_EQ(p.brush.color, c.pen);
            EXPECT_EQ(p.box, (TRect{17, 28, 23, 32}));
        }
        EXPECT_EQ(canvas().Brush()->Color(), c.brush);
    }
}

TEST(Arrowhead, CornersPointTheTipWhereTheAngleSays) {
    struct Case {
        int angle;
        TPoint a, b;
    };
    // Sides of 10 pixels with a half-opening of 15 degrees.
    const Case cases[] = {
        {90, {-10, -3}, {-10, 3}},  // pointing right
        {180, {3, -10}, {-3, -10}},  // down
        {0, {-3, 10}, {3, 10}},     // up
        {270, {10, 3}, {10, -3}},   // left
    };
    // Angles run clockwise from up. The two rear corners lie 10 cos 15° = 9.66 behind the tip and
    // 10 sin 15° = 2.59 to each side, rounded to 10 and 3. As y grows downwards, an arrow pointing
    // up has its corners at y + 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const auto p = arrowhead_corners(100, 50, 10, c.angle);
        EXPECT_EQ(p[0], (TPoint{100, 50}));
        EXPECT_EQ(p[1], (TPoint{100 + c.a.X, 50 + c.a.Y}));
        EXPECT_EQ(p[2], (TPoint{100 + c.b.X, 50 + c.b.Y}));
    }
}

TEST_F(Primitives, ArrowheadFillsInItsColourAndKeepsThePenPosition) {
    // A position away from the arrow, so that the last check can tell a restored pen from one left
    // at a corner.
    canvas().MoveTo(5, 5);
    canvas().Brush()->SetColor(clYellow);
    draw_arrowhead(40, 40, 10, 90, clRed);
    const auto polygons = calls(CanvasOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].brush.color, clRed);
    EXPECT_EQ(canvas().Brush()->Color(), clYellow);
    EXPECT_EQ(canvas().PenPos(), (TPoint{5, 5}));
}

TEST(PaintGuard, HeldWhileADrawingRunsAndPutBackWhenItThrows) {
    // The counter is shared by the whole program; if it were not 0 here, the first drawing would
    // be refused and the rest would prove nothing.
    ASSERT_EQ(drawbusy, 0);
    bool inner_ran = true;
    EXPECT_TRUE(run_guarded_drawing([&] {
        EXPECT_EQ(drawbusy, 1);
        // The inner flag starts as true, so it can become false only through the refused call.
        inner_ran = run_guarded_drawing([] {});
    }));
    EXPECT_FALSE(inner_ran) << "a second drawing may not start while one runs";
    EXPECT_EQ(drawbusy, 0);
    // The exception has to reach the caller as well as release the guard; otherwise the counter
    // would stay at 1 and block all later drawing.
    EXPECT_THROW(run_guarded_drawing([] { throw std::runtime_error("drawing failed"); }), std::runtime_error);
    EXPECT_EQ(drawbusy, 0) << "after a failed drawing every later one must still draw";
    EXPECT_TRUE(run_guarded_drawing([] {}));
}

TEST(Pixels, DesignValuesBecomeClampedNearestPixels) {
    struct Case {
        long double v;
        int px;
    };
    // Exact halves go to the lower pixel, 2.5 to 2 and -2.5 to -3. Large and infinite values stop
    // at ±65000, and a value that is not a number becomes 0.
    const Case cases[] = {{12.4L, 12},  {12.6L, 13},     {2.5L, 2},      {-2.5L, -3},      {1e30L, 65000},
                          {-1e30L, -65000}, {65000.4L, 65000}, {std::numeric_limits<long double>::infinity(), 65000},
                          {std::numeric_limits<long double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(to_pixel(c.v), c.px) << static_cast<double>(c.v);
}

TEST(Pixels, PrinterPenWidthIsAtLeastOne) {
    EXPECT_EQ(printer_pen_width(842), 1);  // A4 landscape at 72 dpi
    EXPECT_EQ(printer_pen_width(2047), 1);
    EXPECT_EQ(printer_pen_width(4961), 4);
}

TEST(DrawingForm, FormCreateSetsItsValuesFromTheMainWindow) {
    Tgraphics form(nullptr);
    // The constants are globals that an earlier test may have filled in already; clearing this one
    // shows that FormCreate sets it.
    draw_pi = 0;
    form.FormCreate(nullptr);
    EXPECT_EQ(form.Caption(), "Monitor Graph");
    EXPECT_EQ(form.ClientWidth(), 688);
    EXPECT_EQ(form.ClientHeight(), 453);
    EXPECT_TRUE(form.MonClip->Stretch());
    EXPECT_TRUE(form.Line->Transparent());
    EXPECT_EQ(form.Line->Width(), 5);
    EXPECT_EQ(form.chart_allowance, 20);
    EXPECT_EQ(form.printer, nullptr);
    EXPECT_EQ(form.text_size_class, 7) << "no main window: the standard fonts";
    // Compared exactly, so the constant must have full long double precision and not that of a
    // double.
    EXPECT_EQ(draw_pi, std::atan2(0.0L, -1.0L));
    EXPECT_EQ(draw_two_pi, 2 * draw_pi);
    EXPECT_EQ(draw_rad_to_deg, 180 / draw_pi);
    EXPECT_EQ(draw_deg_to_rad, draw_pi * (1.0L / 180));

    TForm main(nullptr);
    auto* print = new TButton(&main);
    print->SetName("print");
    print->SetParent(&main);
    print->SetWidth(41);
    main.SetWindowState(wsMaximized);
    // The main form belongs to the application as a whole. It is put back right after FormCreate
    // has read it, before the local window goes out of scope and would leave a dangling pointer.
    TCustomForm* saved = Application()->MainForm();
    Application()->SetMainForm(&main);
    Tgraphics large(nullptr);
    large.FormCreate(nullptr);
    Application()->SetMainForm(saved);
    EXPECT_EQ(large.text_size_class, 6) << "a print button wider than 40 pixels: large fonts";
    EXPECT_EQ(large.FormStyle(), fsStayOnTop) << "over a maximised main window";
}

}  // namespace

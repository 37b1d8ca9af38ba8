// The form library's drawing rules, pinned on the recording surface: which pixels a line
// and a box cover, arc direction and full ellipses, normalised boxes, what moves the pen,
// styled wide pens, text anchoring, and handles re-pointed between surfaces.
#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the test body with the recording fallback for image surfaces, whatever factory the
// test binary installed, and puts the factory back afterwards.
class RecordingOnly {
public:
    // The setter returns the factory it replaces, so one call both installs null and saves what
    // the destructor has to restore.
    RecordingOnly() : previous_(set_surface_factory(nullptr)) {}
    ~RecordingOnly() { set_surface_factory(previous_); }
    // A copy would restore the factory when it died, while the original guard was still meant to
    // be in force.
    RecordingOnly(const RecordingOnly&) = delete;
    RecordingOnly& operator=(const RecordingOnly&) = delete;

private:
    SurfaceFactory* previous_;
};

// A canvas already pointed at a recording surface. The surface is held here as well, so a test can
// read the calls while the canvas draws.
struct Recorded {
    std::shared_ptr<RecordingSurface> surface = std::make_shared<RecordingSurface>();
    TCanvas canvas;
    Recorded() { canvas.SetHandle(surface); }
    // Needs at least one recorded call, since back() on an empty vector is undefined.
    const CanvasCall& last() const { return surface->calls.back(); }
};

// Angles: exact in theory, computed through atan2 in doubles.
constexpr double angle_tolerance = 512 * std::numeric_limits<double>::epsilon() * 360.0;

// ---- LineTo leaves out its end pixel ---------------------------------------------------------

struct LineCase {
    const char* name;
    TPoint from, to;
    // The last pixel covered, or nullopt when the line covers none; the test also derives the
    // expected draws() from it.
    std::optional<TPoint> last;
};
// googletest finds PrintTo by argument-dependent lookup and prints the case's name instead of its
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRule : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRule, EndPixelIsLeftOutAndPenMovesToTheEnd) {
    const LineCase& c = GetParam();
    Recorded r;
    r.canvas.MoveTo(c.from.X, c.from.Y);
    r.canvas.LineTo(c.to.X, c.to.Y);
    const CanvasCall& call = r.last();
    EXPECT_EQ(call.op, CanvasOp::LineTo);
    EXPECT_EQ(call.from, c.from);
    EXPECT_EQ(call.to, c.to);
    EXPECT_EQ(call.last, c.last);
    EXPECT_EQ(call.draws(), c.last.has_value());
    // The pen goes to the full end point although that pixel is not drawn, so a following LineTo
    // starts on it and no gap appears in a chain of lines.
    EXPECT_EQ(r.canvas.PenPos(), c.to);
}

// The last pixel lies one step short of the end along the longer axis, with the other coordinate
// rounded. For "shallow" that is x = 9 and y = 4.7, rounded to 5; a line with no length has no
// step to take and covers nothing.
INSTANTIATE_TEST_SUITE_P(
    Canvas, LineRule,
    ::testing::Values(LineCase{"right", {0, 0}, {10, 0}, TPoint{9, 0}},
                      LineCase{"left", {10, 0}, {0, 0}, TPoint{1, 0}},
                      LineCase{"up", {0, 0}, {0, -10}, TPoint{0, -9}},
                      LineCase{"down", {4, 1}, {4, 7}, TPoint{4, 6}},
                      LineCase{"diagonal", {0, 0}, {10, 10}, TPoint{9, 9}},
                      LineCase{"shallow", {0, 2}, {10, 5}, TPoint{9, 5}},       // 2 + 0.3*9 = 4.7
                      LineCase{"steep_back", {0, 0}, {-1, -4}, TPoint{-1, -3}},  // -0.75 rounds to -1
                      LineCase{"one_pixel", {0, 0}, {1, 0}, TPoint{0, 0}},
                      LineCase{"no_length", {3, 3}, {3, 3}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- boxes: right and bottom edges left out, inverted boxes normalised ----------------------

struct BoxCase {
    const char* name;
    CanvasOp op;
    // The corners as passed to the canvas; the box below is what the surface must record for them.
    TRect args;
    TRect box;
    bool draws;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxRule : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxRule, CoversLeftToRightMinusOne) {
    const BoxCase& c = GetParam();
    Recorded r;
    const TRect& a = c.args;
    switch (c.op) {
        case CanvasOp::Rectangle: r.canvas.Rectangle(a.Left, a.Top, a.Right, a.Bottom); break;
        case CanvasOp::FillRect: r.canvas.FillRect(a); break;
        case CanvasOp::Ellipse: r.canvas.Ellipse(a.Left, a.Top, a.Right, a.Bottom); break;
        // Both radial points are equal, which means a full ellipse, so only the box decides what
        // is covered. The Pie case does the same.
        case CanvasOp::Arc: r.canvas.Arc(a.Left, a.Top, a.Right, a.Bottom, 0, 0, 0, 0); break;
        case CanvasOp::Pie: r.canvas.Pie(a.Left, a.Top, a.Right, a.Bottom, 0, 0, 0, 0); break;
        // FAIL returns from the test body, so last() is not reached with an empty call list when a
        // table entry names another operation.
        default: FAIL() << "not a box call";
    }
    EXPECT_EQ(r.last().op, c.op);
    EXPECT_EQ(r.last().box, c.box);
    EXPECT_EQ(r.last().draws(), c.draws);
}

// Rectangle, Ellipse, Arc and Pie swap inverted edges: (10, 10, 0, 0) becomes (0, 0, 10, 10).
// FillRect keeps (7, 9, 2, 3) as given and fills nothing. A box with Top equal to Bottom, such as
// (3, 4, 9, 4), covers no rows because the bottom edge is left out.
INSTANTIATE_TEST_SUITE_P(
    Canvas, BoxRule,
    ::testing::Values(BoxCase{"rectangle", CanvasOp::Rectangle, {0, 0, 10, 10}, {0, 0, 10, 10}, true},
                      BoxCase{"rectangle_inverted", CanvasOp::Rectangle, {10, 10, 0, 0}, {0, 0, 10, 10}, true},
                      BoxCase{"rectangle_half_inverted", CanvasOp::Rectangle, {10, 0, 0, 10}, {0, 0, 10, 10}, true},
                      BoxCase{"rectangle_flat", CanvasOp::Rectangle, {3, 4, 9, 4}, {3, 4, 9, 4}, false},
                      BoxCase{"fillrect", CanvasOp::FillRect, {2, 3, 7, 9}, {2, 3, 7, 9}, true},
                      BoxCase{"fillrect_inverted_fills_nothing", CanvasOp::FillRect, {7, 9, 2, 3}, {7, 9, 2, 3}, false},
                      BoxCase{"ellipse_inverted", CanvasOp::Ellipse, {30, 20, 10, 0}, {10, 0, 30, 20}, true},
                      BoxCase{"ellipse_point", CanvasOp::Ellipse, {5, 5, 5, 5}, {5, 5, 5, 5}, false},
                      BoxCase{"arc_inverted", CanvasOp::Arc, {40, 40, 0, 0}, {0, 0, 40, 40}, true},
                      BoxCase{"pie_inverted", CanvasOp::Pie, {0, 40, 40, 0}, {0, 0, 40, 40}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasRules, ClearToolsDrawNothing) {
    Recorded r;
    // The pen goes first and stays clear to the end. Lines and arcs depend on it alone, while a
    // rectangle still has its brush.
    r.canvas.Pen()->SetStyle(psClear);
    r.canvas.LineTo(10, 0);
    EXPECT_FALSE(r.last().draws());
    r.canvas.Arc(0, 0, 10, 10, 0, 0, 0, 0);
    EXPECT_FALSE(r.last().draws());
    r.canvas.Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(r.last().draws());  // the brush still fills
    // Now both tools are clear, so the rectangle has neither outline nor fill, and FillRect, which
    // uses the brush, draws nothing either.
    r.canvas.Brush()->SetStyle(bsClear);
    r.canvas.Rectangle(0, 0, 10, 10);
    EXPECT_FALSE(r.last().draws());
    r.canvas.FillRect({0, 0, 10, 10});
    EXPECT_FALSE(r.last().draws());
}

// ---- Arc and Pie: counter-clockwise on screen, equal points give the full ellipse -----------

struct ArcCase {
    const char* name;
    // The first two points span the box. The third and fourth only give directions from its
    // centre, for the start and the end ray, and need not lie on the ellipse.
    int x1, y1, x2, y2, x3, y3, x4, y4;
    // Degrees counter-clockwise from 3 o'clock as seen on screen. Since y grows downwards, 90 is
    // the top of the box: (50, 0) in a 100 by 100 box.
    double start_deg, sweep_deg;
    TPoint start_point, end_point;
};
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcRule : public ::testing::TestWithParam<ArcCase> {};

// Equal directions mean 360 degrees, not zero: from the centre (50, 50), the points (60, 50) and
// (100, 50) lie on one ray. With box (10, 10, 30, 30) and both points at the origin, the ray from
// (20, 20) runs up and left at 135 degrees, and the radius of 10 puts the point at 20 - 7.07 =
// 12.93, rounded to (13, 13).
TEST_P(ArcRule, RunsCounterClockwiseFromStartRayToEndRay) {
    const ArcCase& c = GetParam();
    for (CanvasOp op : {CanvasOp::Arc, CanvasOp::Pie}) {
        Recorded r;
        // No expected start or end point has negative coordinates, so a pen moved by the arc could
        // not be mistaken for one left alone.
        r.canvas.MoveTo(-7, -7);
        if (op == CanvasOp::Arc) {
            r.canvas.Arc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
        } else {
            r.canvas.Pie(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
        }
        const CanvasCall& call = r.last();
        // Angles need a tolerance because they come out of floating-point arithmetic; the points
        // are rounded to whole pixels and are compared exactly.
        EXPECT_NEAR(call.start_deg, c.start_deg, angle_tolerance);
        EXPECT_NEAR(call.sweep_deg, c.sweep_deg, angle_tolerance);
        EXPECT_EQ(call.start_point, c.start_point);
        EXPECT_EQ(call.end_point, c.end_point);
        EXPECT_EQ(r.canvas.PenPos(), (TPoint{-7, -7})) << "arcs and pies leave the pen where it was";
    }
}

// Points on the wide ellipse: the ray through (200, 0) from the centre (100, 50) has the
// direction (2, -1); on x²/100² + y²/50² = 1 that is t = 1/sqrt(8e-4) = 35.355…, so the point
// is (100 + 70.71, 50 - 35.36), which rounds to (171, 15).
INSTANTIATE_TEST_SUITE_P(
    Canvas, ArcRule,
    ::testing::Values(ArcCase{"quarter_from_3_to_12", 0, 0, 100, 100, 100, 50, 50, 0, 0.0, 90.0, {100, 50}, {50, 0}},
                      ArcCase{"three_quarters_from_12_to_3", 0, 0, 100, 100, 50, 0, 100, 50, 90.0, 270.0, {50, 0}, {100, 50}},
                      ArcCase{"lower_half", 0, 0, 100, 100, 0, 50, 100, 50, 180.0, 180.0, {0, 50}, {100, 50}},
                      ArcCase{"equal_points_full", 0, 0, 100, 100, 100, 50, 100, 50, 0.0, 360.0, {100, 50}, {100, 50}},
                      ArcCase{"same_ray_full", 0, 0, 100, 100, 60, 50, 100, 50, 0.0, 360.0, {100, 50}, {100, 50}},
                      ArcCase{"inverted_box_same_arc", 100, 100, 0, 0, 100, 50, 50, 0, 0.0, 90.0, {100, 50}, {50, 0}},
                      // draw_circle passes both radial points as (0, 0): a full circle from 135°.
                      ArcCase{"circle_radials_at_origin", 10, 10, 30, 30, 0, 0, 0, 0, 135.0, 360.0, {13, 13}, {13, 13}},
                      // the outline ellipse helper: box (x-r, y+r)-(x+r, y-r), both points (x+r, y+r).
                      ArcCase{"ellipse_helper_box", 40, 60, 60, 40, 60, 60, 60, 60, 315.0, 360.0, {57, 57}, {57, 57}},
                      ArcCase{"wide_ellipse_ray_not_parameter", 0, 0, 200, 100, 200, 0, 0, 50, 26.565051177077990, 153.43494882292201, {171, 15}, {0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- only MoveTo, LineTo and TextOut move the pen --------------------------------------------

TEST(CanvasRules, OnlyMoveToLineToAndTextOutMoveThePen) {
    Recorded r;
    const TPoint tri[3] = {{50, 50}, {60, 70}, {40, 70}};
    r.canvas.MoveTo(5, 6);
    r.canvas.Rectangle(0, 0, 20, 20);
    r.canvas.FillRect({0, 0, 20, 20});
    r.canvas.Ellipse(0, 0, 20, 20);
    r.canvas.Arc(0, 0, 20, 20, 20, 10, 10, 0);
    r.canvas.Pie(0, 0, 20, 20, 20, 10, 10, 0);
    // The 2 is the index of the last point, not a count, so all three corners are used.
    r.canvas.Polygon(tri, 2);
    r.canvas.Polyline(tri, 2);
    r.canvas.CopyRect({0, 0, 5, 5}, &r.canvas, {10, 10, 15, 15});
    for (const CanvasCall& c : r.surface->calls) {
        // MoveTo is skipped because its pen_before is the position held before (5, 6) was set.
        if (c.op == CanvasOp::MoveTo) continue;
        EXPECT_EQ(c.pen_before, (TPoint{5, 6}));
        EXPECT_EQ(c.pen_after, (TPoint{5, 6}));
    }
    EXPECT_EQ(r.canvas.PenPos(), (TPoint{5, 6}));

    // From here the calls are the ones that do move the pen, checked after the loop so that they
    // do not disturb its fixed (5, 6).
    r.canvas.LineTo(30, 40);
    EXPECT_EQ(r.canvas.PenPos(), (TPoint{30, 40}));
    const int width = r.canvas.TextWidth("Gain (dB)");
    // With a width of zero, the check below could not tell a pen that advanced past the text from
    // one left at the text's origin.
    ASSERT_GT(width, 0);
    r.canvas.TextOut(100, 200, "Gain (dB)");
    // The pen advances by the text's width only; y stays at the top of the cell, not at its
    // baseline or bottom.
    EXPECT_EQ(r.canvas.PenPos(), (TPoint{100 + width, 200}));
}

// ---- a styled pen wider than one pixel draws solid -------------------------------------------

struct PenCase {
    const char* name;
    int width;
    TPenStyle style;
    // What the surface should draw with, as against the width and style that were set, which must
    // be recorded unchanged.
    int effective_width;
    TPenStyle effective_style;
};
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PenRule : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenRule, EffectivePen) {
    const PenCase& c = GetParam();
    Recorded r;
    r.canvas.Pen()->SetWidth(c.width);
    r.canvas.Pen()->SetStyle(c.style);
    r.canvas.LineTo(10, 10);
    EXPECT_EQ(r.last().pen.width, c.width);
    EXPECT_EQ(r.last().pen.style, c.style);
    EXPECT_EQ(r.last().effective_pen.width, c.effective_width);
    EXPECT_EQ(r.last().effective_pen.style, c.effective_style);
}

// The change to solid begins above one pixel: a dotted pen keeps its style at width 1 and loses it
// at 2. Width 0 counts as one pixel, so its dashes survive. A clear pen stays clear at any width
// tested, or it would suddenly draw, and psInsideFrame becomes solid even at width 1.
INSTANTIATE_TEST_SUITE_P(Canvas, PenRule,
                         ::testing::Values(PenCase{"dot_1", 1, psDot, 1, psDot},
                                           PenCase{"dash_1", 1, psDash, 1, psDash},
                                           PenCase{"dot_2_solid", 2, psDot, 2, psSolid},
                                           PenCase{"dash_3_solid", 3, psDash, 3, psSolid},
                                           PenCase{"dashdot_4_solid", 4, psDashDot, 4, psSolid},
                                           PenCase{"clear_5_stays_clear", 5, psClear, 5, psClear},
                                           PenCase{"zero_width_one_pixel", 0, psDash, 1, psDash},
                                           PenCase{"inside_frame_solid", 1, psInsideFrame, 1, psSolid}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- text --------------------------------------------------------------------------------------

TEST(CanvasRules, TextOutAnchorsTheCellTopLeftAndRecordsTheTools) {
    Recorded r;
    r.canvas.Font()->SetName("Arial");
    r.canvas.Font()->SetSize(10);
    r.canvas.Font()->SetColor(clRed);
    r.canvas.Font()->SetStyle(fsBold);
    r.canvas.Brush()->SetColor(clYellow);
    r.canvas.TextOut(12, 34, "-5.55E-05");
    const CanvasCall& c = r.last();
    // The expected size comes from the same fallback measurement and the same font, so this pins
    // where the cell is anchored and not particular glyph sizes.
    const TSize extent = fallback_text_size(*r.canvas.Font(), "-5.55E-05");
    EXPECT_EQ(c.box, (TRect{12, 34, 12 + extent.cx, 34 + extent.cy}));
    EXPECT_EQ(c.text, "-5.55E-05");
    // The height is 10 * 96 / 72 = 13.33, rounded to 13 and stored negative; the closing 96 is the
    // resolution used for it.
    EXPECT_EQ(c.font, (FontState{"Arial", -13, 10, clRed, fsBold, 96}));
    EXPECT_EQ(c.brush, (BrushState{clYellow, bsSolid}));
    EXPECT_EQ(r.canvas.TextHeight("x"), extent.cy);
}

TEST(CanvasRules, CanvasFontsConvertPointsAtNinetySixPixelsPerInch) {
    TCanvas canvas;
    EXPECT_EQ(canvas.PixelsPerInch(), 96);
    canvas.Font()->SetSize(11);
    EXPECT_EQ(canvas.Font()->Height(), -15);  // 11 * 96 / 72 = 14.67
    // 8 * 96 / 72 = 10.67, which rounds to 11 pixels.
    canvas.Font()->SetSize(8);
    EXPECT_EQ(canvas.Font()->Height(), -11);
    // Pointing the canvas at a printer-like surface does not change the conversion.
    canvas.SetHandle(std::make_shared<RecordingSurface>());
    canvas.Font()->SetSize(11);
    EXPECT_EQ(canvas.Font()->Height(), -15);
}

TEST(CanvasRules, FontAssignedAcrossResolutionsKeepsThePointSize) {
    TFont screen;
    screen.SetSize(8);  // -11 px at 96
    TFont printer;
    // The resolution is set before Assign, and the target keeps it: the sizes below still convert
    // at 600 pixels per inch.
    printer.SetPixelsPerInch(600);
    // Assign has to carry the points over and work out the pixels anew. Copying the -11 pixels as
    // they are would give about 1.3 points at 600 per inch.
    printer.Assign(screen);
    EXPECT_EQ(printer.Size(), 8);
    EXPECT_EQ(printer.Height(), -67);  // 8 * 600 / 72 = 66.67
    printer.SetSize(11);
    EXPECT_EQ(printer.Height(), -92);  // 11 * 600 / 72 = 91.67
    TFont back;
    // The way back: 11 points, held as -92 on the printer font, become 14.67 pixels at 96 per
    // inch, rounded to 15.
    back.Assign(printer);
    EXPECT_EQ(back.Height(), -15);
}

// ---- polygons and polylines -------------------------------------------------------------------

TEST(CanvasRules, PolygonAndPolylineTakePointsUpToTheLastIndex) {
    Recorded r;
    // The fourth point lies beyond the last index passed below and must not show up in the
    // recorded points.
    const TPoint pts[4] = {{0, 0}, {10, 0}, {10, 10}, {99, 99}};
    r.canvas.Polygon(pts, 2);
    EXPECT_EQ(r.last().points, (std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_TRUE(r.last().draws());
    r.canvas.Polyline(pts, 2);
    EXPECT_EQ(r.last().points.size(), 3u);
    // The final segment runs down from (10, 0) to (10, 10), so its last covered pixel is one step
    // above the end.
    EXPECT_EQ(r.last().last, (TPoint{10, 9})) << "the polyline's end pixel is left out";
    // Last index 0 means a single point, which makes no segment.
    r.canvas.Polyline(pts, 0);
    EXPECT_FALSE(r.last().draws());
    // An index of -1 stands for an empty list: the call is still recorded, but with no points.
    r.canvas.Polygon(pts, -1);
    EXPECT_TRUE(r.last().points.empty());
    EXPECT_FALSE(r.last().draws());
}

// ---- handles ---------------------------------------------------------------------------------

TEST(CanvasHandle, RePointingKeepsPenBrushAndFont) {
    // Two surfaces receive the same move and line through one canvas, with the tools set only
    // while it points at the first. Equal tool records on both show that pen, brush and font stay
    // with the canvas and not with the surface.
    auto a = std::make_shared<RecordingSurface>();
    auto b = std::make_shared<RecordingSurface>();
    TCanvas canvas;
    canvas.SetHandle(a);
    canvas.Pen()->SetColor(clRed);
    canvas.Pen()->SetWidth(3);
    canvas.Brush()->SetColor(clAqua);
    canvas.Font()->SetName("Tahoma");
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 2);
    canvas.SetHandle(b);
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 2);
    // The sizes are asserted before calls[1] is read. Two calls each, the MoveTo and the LineTo,
    // also show that changing a tool is not recorded as a call.
    ASSERT_EQ(a->calls.size(), 2u);
    ASSERT_EQ(b->calls.size(), 2u);
    EXPECT_EQ(a->calls[1].pen, b->calls[1].pen);
    EXPECT_EQ(b->calls[1].pen, (PenState{clRed, 3, psSolid}));
    EXPECT_EQ(a->calls[1].brush, b->calls[1].brush);
    EXPECT_EQ(a->calls[1].font, b->calls[1].font);
    EXPECT_EQ(b->calls[1].font.name, "Tahoma");
}

TEST(CanvasHandle, PenPositionBelongsToTheSurface) {
    auto window = std::make_shared<RecordingSurface>();
    TCanvas own;
    own.SetHandle(window);
    own.MoveTo(40, 50);
    TCanvas shared;  // a drawing form's canvas pointed at the window
    // Both canvases now hold the same surface, so a move made through one is seen through the
    // other.
    shared.SetHandle(own.Handle());
    EXPECT_EQ(shared.PenPos(), (TPoint{40, 50}));
    shared.LineTo(60, 50);
    EXPECT_EQ(own.PenPos(), (TPoint{60, 50}));
    // One MoveTo from the first canvas and one LineTo from the second, in a single list of calls.
    EXPECT_EQ(window->calls.size(), 2u);
}

TEST(CanvasHandle, DetachedCanvasDrawsNothingAndStillMeasures) {
    // Without a surface the canvas has to keep the pen position by itself: the line takes it to
    // (10, 10), then the text puts it at its own origin plus the text's width.
    TCanvas canvas;
    EXPECT_EQ(canvas.Handle(), nullptr);
    canvas.LineTo(10, 10);
    canvas.TextOut(0, 0, "abc");
    EXPECT_EQ(canvas.Pixels(0, 0), clNone);
    EXPECT_GT(canvas.TextWidth("abc"), 0);
    EXPECT_EQ(canvas.PenPos(), (TPoint{0 + canvas.TextWidth("abc"), 0}));
}

TEST(CanvasHandle, SurfaceOutlivesItsOwnerWhileACanvasPointsAtIt) {
    // Declared before the form, so the null factory is in force when the form's image is made. An
    // image from another factory need not be a RecordingSurface, and the cast below would then
    // give null.
    RecordingOnly recording;
    TCanvas shared;
    {
        TForm form(nullptr);
        form.SetClientWidth(40);
        form.SetClientHeight(30);
        // The handle shares ownership of the form's image, which keeps the surface alive after the
        // block has destroyed the form.
        shared.SetHandle(form.Canvas()->Handle());
    }
    shared.LineTo(10, 10);  // draws into the orphaned image, harmlessly
    auto* rec = dynamic_cast<RecordingSurface*>(shared.Handle().get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->of(CanvasOp::LineTo).size(), 1u);
}

// ---- the form's retained image ----------------------------------------------------------------

class PaintingForm : public TForm {
public:
    // Colour, size and handler are set in the constructor, so the first Repaint already finds a
    // 120 by 80 client area, the aqua background and a painter.
    explicit PaintingForm(TComponent* owner) : TForm(owner) {
        SetColor(clAqua);
        SetClientWidth(120);
        SetClientHeight(80);
        OnPaint = bind_event(this, &PaintingForm::FormPaint);
    }
    void FormPaint(TObject*) {
        ++paints;
        // Draws through Canvas(), and so onto whichever surface the canvas points at when it is
        // called. The print test relies on this to run the same painter on a page.
        Canvas()->MoveTo(0, 0);
        Canvas()->LineTo(50, 20);
    }
    int paints = 0;
};

TEST(FormCanvas, RepaintOfAHiddenFormPaintsIntoItsRetainedImageAtOnce) {
    RecordingOnly recording;
    PaintingForm form(nullptr);
    // The form is never shown. Repaint must therefore call the handler before it returns, without
    // waiting for a paint from a window.
    ASSERT_FALSE(form.Visible());
    form.Repaint();
    EXPECT_EQ(form.paints, 1);
    auto* image = dynamic_cast<RecordingSurface*>(form.Canvas()->Handle().get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (TSize{120, 80}));
    // The image starts in the form's colour, and Repaint clears it to that colour again.
    EXPECT_EQ(image->clears, (std::vector<TColor>{clAqua, clAqua}));
    EXPECT_EQ(image->of(CanvasOp::LineTo).size(), 1u);
}

TEST(FormCanvas, RepaintReturnsACanvasPointedElsewhereToTheRetainedImage) {
    RecordingOnly recording;
    PaintingForm form(nullptr);
    // Taken before the canvas is re-pointed; it keeps the retained image within reach and gives
    // the later comparison its expected value.
    const TCanvasHandle own = form.Canvas()->Handle();
    auto printer_page = std::make_shared<RecordingSurface>();
    form.Canvas()->SetHandle(printer_page);
    // Called directly and not through Repaint, which would first point the canvas back at the
    // retained image.
    form.FormPaint(nullptr);  // a print: the painter runs with the canvas on the page
    EXPECT_EQ(printer_page->of(CanvasOp::LineTo).size(), 1u);
    form.Repaint();  // the window shows the picture on the screen again
    EXPECT_EQ(form.Canvas()->Handle(), own);
    // Still the one line from the print, so the repaint did not reach the page.
    EXPECT_EQ(printer_page->of(CanvasOp::LineTo).size(), 1u);
    // Exactly one line here as well: the one from Repaint, with none from the print.
    EXPECT_EQ(dynamic_cast<RecordingSurface*>(own.get())->of(CanvasOp::LineTo).size(), 1u);
}

TEST(FormCanvas, RetainedImageFollowsTheClientSize) {
    RecordingOnly recording;
    PaintingForm form(nullptr);
    form.Repaint();
    // Only the width changes between the two repaints, so the new image must be 300 wide and keep
    // the height of 80.
    form.SetClientWidth(300);
    form.Repaint();
    EXPECT_EQ(form.Canvas()->Handle()->size(), (TSize{300, 80}));
}

TEST(FormCanvas, FormThatDestroysItselfInItsPaintIsNotTouchedAfterwards) {
    RecordingOnly recording;
    // A raw pointer, because the handler is what deletes the form; a smart pointer would delete it
    // a second time.
    auto* form = new TForm(nullptr);
    // Deleting the form also destroys this handler while it is running, so the lambda touches
    // nothing after the delete.
    form->OnPaint = [form](TObject*) { delete form; };
    form->Repaint();  // must not use the destroyed form
    // The pointer dangles by now and nothing can be asked of the form, so the test passes by
    // getting here.
    SUCCEED();
}

}  // namespace

// The element symbols: colour rule, geometry of every symbol and the adapters.
#include "design/design_state.h"
#include "paint/labels.h"
#include "paint/primitives.h"
#include "paint/symbols.h"
#include "paint_fixture.h"

namespace {

using Symbols = PaintFixture;
using Segments = std::vector<std::array<TPoint, 2>>;

TEST_F(Symbols, ColourRuleByChangedFlagPenAndBrush) {
    ::Color& palette = design_objects().active_palette;
    const TColor change = palette.changecolor;
    const TColor capture = palette.capturecolor;
    ASSERT_NE(change, capture);
    struct Case {
        const char* name;
        bool changed;
        TColor pen, brush;
        TColor want_pen, want_font;
    };
    const TColor text = clNavy;
    const Case cases[] = {
        {"ordinary: pen takes the text colour", false, clGreen, clWhite, text, text},
        {"changed: both in the change colour", true, clGreen, clWhite, change, change},
        {"erasing (pen = brush) keeps the pen", true, clWhite, clWhite, clWhite, text},
        {"capture colour keeps the pen", true, capture, clWhite, capture, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface->calls.clear();
        canvas().Font()->SetColor(text);
        canvas().Pen()->SetColor(c.pen);
        canvas().Brush()->SetColor(c.brush);
        draw_capacitor(100, 100, 70, 1, 1e-9L, c.changed, 0, false, 0, 0, 0, 4, 1, 0, 1, 0);
        const auto lines = calls(CanvasOp::LineTo);
        ASSERT_FALSE(lines.empty());
        for (const CanvasCall& l : lines) EXPECT_EQ(l.pen.color, c.want_pen);
        const auto outs = calls(CanvasOp::TextOut);
        ASSERT_FALSE(outs.empty());
        EXPECT_EQ(outs.back().font.color, c.want_font);
        EXPECT_EQ(canvas().Pen()->Color(), c.pen) << "put back";
        EXPECT_EQ(canvas().Font()->Color(), text) << "put back";
    }
}

TEST(SymbolGeometry, CapacitorPlatesAtNearestFractionsOfTheUnit) {
    struct Case {
        int u, p1, p2, half;
    };
    // 0.45 x 70 = 31.5 and 0.55 x 70 = 38.5: ties go to the lower pixel.
    for (const Case c : {Case{20, 9, 11, 2}, Case{70, 31, 38, 9}, Case{50, 22, 27, 6}}) {
        SCOPED_TRACE(c.u);
        const Segments h = capacitor_figure(0, 100, c.u, 1, 1).segments();
        EXPECT_EQ(h, (Segments{{TPoint{0, 100}, TPoint{c.p1, 100}},
                               {TPoint{c.p2, 100}, TPoint{c.u, 100}},
                               {TPoint{c.p1, 100 - c.half}, TPoint{c.p1, 100 + c.half}},
                               {TPoint{c.p2, 100 - c.half}, TPoint{c.p2, 100 + c.half}}}));
    }
    // Vertical over two units: the plates sit in the middle unit, the lead runs to 2u.
    const Segments v = capacitor_figure(50, 0, 20, 0, 2).segments();
    EXPECT_EQ(v, (Segments{{TPoint{50, 0}, TPoint{50, 19}},
                           {TPoint{50, 21}, TPoint{50, 30}},
                           {TPoint{50, 30}, TPoint{50, 40}},
                           {TPoint{47, 19}, TPoint{52, 19}},
                           {TPoint{47, 21}, TPoint{52, 21}}}));
}

TEST_F(Symbols, ZeroResistorIsAWireWithoutTexts) {
    draw_resistor(10, 20, 70, 1, 0, false, 0, 4, 1, 0, 3, false, 0, 5);
    auto lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, (TPoint{10, 20}));
    EXPECT_EQ(lines[0].to, (TPoint{80, 20}));
    EXPECT_TRUE(calls(CanvasOp::TextOut).empty());
    surface->calls.clear();
    draw_resistor(10, 20, 70, 0, 0, false, 0, 4, 3, 0, 3, false, 0, 0);
    lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].to, (TPoint{10, 20 + 70 + 70})) << "down to the end of the middle unit";
}

TEST(SymbolGeometry, ResistorHasThreeZigZagPeriodsBetweenItsLeads) {
    const Segments s = resistor_figure(0, 0, 50, 1, false, 1).segments();
    ASSERT_EQ(s.size(), 2u + 9u);
    EXPECT_EQ(s[0], (std::array<TPoint, 2>{TPoint{0, 0}, TPoint{10, 0}}));
    EXPECT_EQ(s[1], (std::array<TPoint, 2>{TPoint{40, 0}, TPoint{50, 0}}));
    EXPECT_EQ(s[2], (std::array<TPoint, 2>{TPoint{10, 0}, TPoint{12, -5}}));
    EXPECT_EQ(s.back()[1], (TPoint{40, 0}));
}

TEST(SymbolGeometry, CouplingDotNearTheTopOrBottomOfAVerticalCoil) {
    auto pie_centre = [](const figure& f) {
        for (const figure_op& o : f.ops) {
            if (o.op == CanvasOp::Pie) return TPoint{(o.a[0] + o.a[2]) / 2, (o.a[1] + o.a[3]) / 2};
        }
        return TPoint{-1, -1};
    };
    EXPECT_EQ(pie_centre(inductor_figure(100, 0, 1, 60, 0, 1)), (TPoint{88, 12}));
    EXPECT_EQ(pie_centre(inductor_figure(100, 0, -1, 60, 0, 1)), (TPoint{88, 48}));
    // Horizontal: the dot at the left end for both signs; only the core lines move.
    EXPECT_EQ(pie_centre(inductor_figure(0, 100, 1, 60, 1, 1)), (TPoint{12, 112}));
    EXPECT_EQ(pie_centre(inductor_figure(0, 100, -1, 60, 1, 1)), (TPoint{12, 112}));
    const Segments plus = inductor_figure(0, 100, 1, 60, 1, 1).segments();
    const Segments minus = inductor_figure(0, 100, -1, 60, 1, 1).segments();
    EXPECT_EQ(plus[2], (std::array<TPoint, 2>{TPoint{6, 104}, TPoint{60, 104}}));
    EXPECT_EQ(minus[2], (std::array<TPoint, 2>{TPoint{0, 104}, TPoint{54, 104}}));
    EXPECT_TRUE(pie_centre(inductor_figure(0, 100, 0, 60, 1, 1)).X < 0) << "uncoupled: no dot";
}

TEST(SymbolGeometry, CoilTurnsAreHalfCircles) {
    const figure down = coil_turn_figure(10, 20, 8, 0);
    ASSERT_EQ(down.ops.size(), 1u);
    EXPECT_EQ(down.ops[0].a, (std::array<int, 8>{6, 20, 14, 28, 10, 28, 10, 20}));
    const figure right = coil_turn_figure(10, 20, 8, 1);
    EXPECT_EQ(right.ops[0].a, (std::array<int, 8>{10, 16, 18, 24, 18, 20, 10, 20}));
    EXPECT_TRUE(coil_turn_figure(10, 20, 8, 2).ops.empty());
}

TEST(SymbolGeometry, OpAmpCornersByOrientationAndNothingBeyondFour) {
    struct Case {
        int orientation;
        std::vector<TPoint> triangle;
        TPoint label;
    };
    const int s = 20;
    const Case cases[] = {
        {0, {{0, 0}, {0, 80}, {80, 40}, {0, 0}}, {45, 60}},
        {3, {{0, 0}, {0, 80}, {80, 40}, {0, 0}}, {45, 60}},
        {1, {{0, 80}, {80, 80}, {40, 0}, {0, 80}}, {60, 18}},
        {2, {{0, 0}, {80, 0}, {40, 80}, {0, 0}}, {-4, 50}},
        {4, {{80, 0}, {80, 80}, {0, 40}, {80, 0}}, {12, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        TPoint label;
        const auto points = opamp_figure(0, 0, s, c.orientation, &label).pen_points();
        ASSERT_GE(points.size(), 4u);
        EXPECT_EQ(std::vector<TPoint>(points.begin(), points.begin() + 4), c.triangle);
        EXPECT_EQ(label, c.label);
    }
    // Orientation 0: the minus at the upper input, the plus (with its stroke) at the lower.
    const Segments marks = opamp_figure(0, 0, s, 0).segments();
    EXPECT_EQ(marks[3], (std::array<TPoint, 2>{TPoint{10, 20}, TPoint{20, 20}}));
    EXPECT_EQ(marks[4], (std::array<TPoint, 2>{TPoint{10, 60}, TPoint{20, 60}}));
    EXPECT_EQ(marks[5], (std::array<TPoint, 2>{TPoint{15, 55}, TPoint{15, 65}}));
    EXPECT_TRUE(opamp_figure(0, 0, s, 5).ops.empty());
    EXPECT_TRUE(opamp_figure(0, 0, s, -1).ops.empty());
}

TEST_F(Symbols, OpAmpDesignatorAndFontSize) {
    EXPECT_EQ(opamp_designator(0, 2), "");
    EXPECT_EQ(opamp_designator(3, 0), "A3");
    EXPECT_EQ(opamp_designator(3, 2), "A3.2");
    draw_opamp(0, 0, 20, 0, 3, 1);
    const auto outs = calls(CanvasOp::TextOut);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].text, "A3.1");
    EXPECT_EQ(outs[0].font.size, 10);
    EXPECT_EQ(canvas().Font()->Size(), 10);
    surface->calls.clear();
    canvas().Font()->SetSize(12);
    draw_opamp(0, 0, 20, 5, 3, 1);
    EXPECT_TRUE(surface->calls.empty());
    EXPECT_EQ(canvas().Font()->Size(), 12);
}

TEST(SymbolGeometry, GroundPointsDownOrUp) {
    const Segments down = ground_figure(50, 0, 10, false).segments();
    EXPECT_EQ(down, (Segments{{TPoint{50, 0}, TPoint{50, 10}},
                              {TPoint{45, 10}, TPoint{55, 10}},
                              {TPoint{55, 10}, TPoint{50, 17}},
                              {TPoint{50, 17}, TPoint{45, 10}}}));
    const Segments up = ground_figure(50, 100, 10, true).segments();
    EXPECT_EQ(up[0], (std::array<TPoint, 2>{TPoint{50, 100}, TPoint{50, 90}}));
    EXPECT_EQ(up[2][1], (TPoint{50, 83}));
    EXPECT_EQ(ground_side_figure(50, 0, 8, false, -1).segments()[0],
              (std::array<TPoint, 2>{TPoint{50, 0}, TPoint{44, 0}}));
}

TEST(SymbolGeometry, ViaPadsOfEvenSizeAreTwoPixelsNarrower) {
    EXPECT_EQ(via_pad_left_rect(100, 100, 9), (TRect{95, 95, 100, 105}));
    EXPECT_EQ(via_pad_right_rect(100, 100, 9), (TRect{100, 95, 105, 105}));
    const TRect odd = via_pad_vertical_rect(100, 100, 8, false);  // D = 9
    const TRect even = via_pad_vertical_rect(100, 100, 9, false);  // D = 10
    EXPECT_EQ(odd, (TRect{96, 99, 104, 103}));
    EXPECT_EQ(even, (TRect{96, 99, 104, 104}));
    EXPECT_EQ(odd.Right - odd.Left, 8);
    EXPECT_EQ(even.Right - even.Left, 10 - 2);
    EXPECT_EQ(via_pad_vertical_rect(100, 100, 8, true), (TRect{96, 101, 104, 97}));
    EXPECT_EQ(via_circle_radius(9), 3);
}

TEST_F(Symbols, ViaCircleInDarkRedAtThreeTimesThePen) {
    canvas().Pen()->SetWidth(2);
    draw_via_end(100, 100, 19);
    const auto arcs = calls(CanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].pen.color, RGB(63, 0, 0));
    EXPECT_EQ(arcs[0].pen.width, 6);
    EXPECT_EQ(canvas().Pen()->Width(), 2);
    EXPECT_EQ(canvas().Pen()->Color(), clBlack);
}

TEST(SymbolGeometry, SourcesHaveASineAndTheirMarks) {
    const figure v = source_figure(100, 0, 50, 1, false);
    const figure i = source_figure(100, 0, 50, 1, true);
    const auto vs = v.pen_points();
    // Leads, 101 sine points, marks.
    EXPECT_EQ(vs[4], (TPoint{90, 25}));
    EXPECT_EQ(vs[4 + 100], (TPoint{110, 25}));
    EXPECT_EQ(vs[4 + 25], (TPoint{95, 20})) << "the first half rises on the screen";
    EXPECT_EQ(i.segments().back(), (std::array<TPoint, 2>{TPoint{100, 15}, TPoint{102, 17}}));
}

TEST_F(Symbols, SwitchedCapacitorBladesGroundsAndContacts) {
    canvas().Pen()->SetColor(clBlack);
    draw_resistor(100, 100, 70, 1, 1e-12L, false, 1, 4, 1, 1, 2, false, 0, 0);
    // Labelled as a capacitor.
    const auto outs = calls(CanvasOp::TextOut);
    ASSERT_FALSE(outs.empty());
    EXPECT_EQ(outs.front().text, "C1.2");
    // The lead is opened in white near both ends.
    const auto lines = calls(CanvasOp::LineTo);
    int white = 0;
    for (const CanvasCall& l : lines) white += l.pen.color == clWhite;
    EXPECT_EQ(white, 2);
    // The far blade from 7F on the element to its tip at (9F, -2F), its arrowhead at the tip.
    const auto polygons = calls(CanvasOp::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points[0], (TPoint{163, 86}));
    EXPECT_EQ(polygons[1].points[0], (TPoint{107, 86})) << "code 1: the near tip at (C, -2F)";
    bool far_blade = false;
    for (const CanvasCall& l : lines) far_blade |= l.from == TPoint{149, 100} && l.to == TPoint{163, 86};
    EXPECT_TRUE(far_blade);
    // Contact dots at both ends.
    const auto pies = calls(CanvasOp::Pie);
    ASSERT_EQ(pies.size(), 4u);
    EXPECT_EQ(pies[0].box, (TRect{98, 98, 102, 102}));
    EXPECT_EQ(pies[2].box, (TRect{168, 98, 172, 102}));
    EXPECT_EQ(canvas().Pen()->Color(), clBlack);
}

TEST_F(Symbols, AdaptersFixTheirNumbers) {
    draw_capacitor_plain(0, 0, 70, 1, 1e-9L, false, 0, false, 0, 0, 0, 4, 1);
    EXPECT_EQ(calls(CanvasOp::TextOut).size(), 1u) << "only the value";
    surface->calls.clear();
    draw_resistor_numbered(0, 100, 70, 1, 50, false, 0, 4, 1, 2, 5);
    const auto outs = calls(CanvasOp::TextOut);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[1].text, "R2.5");
    surface->calls.clear();
    draw_resistor_plain(0, 100, 70, 1, 50, false, 0, 4, 1);
    EXPECT_EQ(calls(CanvasOp::TextOut).size(), 1u);
    surface->calls.clear();
    draw_inductor_plain(0, 100, 0, 70, 1, 1e-6L, false, 0, false, 0, 0, 0, 4, 1);
    EXPECT_EQ(calls(CanvasOp::TextOut).size(), 1u);
}

TEST_F(Symbols, UnknownOrientationDrawsNoSymbolButTheLabel) {
    draw_inductor(0, 0, 0, 70, 7, 1e-6L, false, 0, false, 0, 0, 0, 4, 1, 0, 3, 0);
    EXPECT_TRUE(calls(CanvasOp::LineTo).empty());
    EXPECT_TRUE(calls(CanvasOp::Arc).empty());
    EXPECT_EQ(calls(CanvasOp::TextOut).size(), 2u);
}

}  // namespace

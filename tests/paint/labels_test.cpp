// The texts beside inductors, capacitors and resistors, and the ohm and mho figures.
#include "paint/labels.h"
#include "paint_fixture.h"

namespace {

// Six pixels a character, 13 a line: enough to place the texts without a font.
TSize fixed_measure(const std::string& s) { return {6 * static_cast<int>(s.size()), 13}; }

// A horizontal 1 nF capacitor at (100, 200) with a unit of 70. Stage, part, tolerance and losses
// keep their defaults, and each test sets the ones it is about.
element_label capacitor_label() {
    element_label l;
    l.orientation = 1;
    l.su = 70;
    l.x = 100;
    l.y = 200;
    l.kind = kind_capacitor;
    l.value = 1e-9L;
    return l;
}

TEST(ElementLabel, DesignatorsByStagePartAndTolerance) {
    struct Case {
        int stage, part;
        long double tolerance;
        const char* designator;  // nullptr: none drawn
    };
    // A stage or part of 0 or -1 is left out, while part -3 is written as 3. A tolerance without a
    // designator keeps its two leading spaces. 0.125 lies exactly between 0.12 and 0.13 and comes
    // out as 0.12.
    const Case cases[] = {
        {2, 3, 0, "C2.3"},  {0, 3, 0, "C3"},           {2, -3, 0, "C2.3"},
        {0, 0, 5, "  5%"},  {2, 3, 2.5L, "C2.3  2.5%"}, {0, 0, 0, nullptr},
        {-1, -1, 0, nullptr}, {1, 4, 0.125L, "C1.4  0.12%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.part << "/" << static_cast<double>(c.tolerance));
        element_label l = capacitor_label();
        l.stage = c.stage;
        l.part = c.part;
        l.tolerance = c.tolerance;
        const auto texts = element_label_texts(l, fixed_measure);
        // The value's text is there even without a designator, so an empty list is not the sign to
        // look for. The designator comes first and is reduced in size, which the value is not.
        const bool drawn = !texts.empty() && texts.front().reduced;
        ASSERT_EQ(drawn, c.designator != nullptr);
        if (drawn) {
            EXPECT_EQ(texts.front().text, c.designator);
        }
    }
}

TEST(ElementLabel, LineStepFollowsTheUnitAndTheLosses) {
    // Every division truncates, so the order of the operations matters: 50 + 50/6 is 58, and 18 *
    // 58 / 100 gives 10.
    EXPECT_EQ(label_line_step(50, 0), 18 * 58 / 100);  // below 62: u + u/6
    EXPECT_EQ(label_line_step(62, 1), 18 * 62 / 100);
    EXPECT_EQ(label_line_step(70, 2), 18 * 63 / 100);  // two losses: 9/10
    // Both rules apply in turn: 40 + 40/6 = 46, nine tenths of it is 41, and 18 * 41 / 100 gives
    // 7.
    EXPECT_EQ(label_line_step(40, 3), 18 * (9 * 46 / 10) / 100);
}

TEST(ElementLabel, LossLinesGoUpwardsWithOhmSignsWhereTheyAreResistances) {
    element_label l = capacitor_label();
    l.part = 1;
    l.stage = 0;
    l.q = 100;
    l.rs = 2;
    l.rp = 3e3L;
    l.parasitic = 1e-9L;
    l.q_as_resistance = true;
    const auto texts = element_label_texts(l, fixed_measure);
    // The designator comes first, then the four loss lines from the bottom up, and the value last.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[1].text.substr(0, 3), "Ls=");
    EXPECT_EQ(texts[2].text.substr(0, 3), "Rs=");
    EXPECT_EQ(texts[3].text.substr(0, 3), "Rp=");
    EXPECT_EQ(texts[4].text.substr(0, 3), "Rq=");
    const int step = label_line_step(70, 3);
    // Starts at the second loss line, since each is compared with the one before it. The step is
    // 18 * 63 / 100 = 11 pixels, and y grows downwards, so going up subtracts it.
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(texts[i].y, texts[i - 1].y - step);
        EXPECT_TRUE(texts[i].ohm);
        EXPECT_EQ(texts[i].ohm_x, texts[i].x + 6 * static_cast<int>(texts[i].text.size()));
    }
    // The capacitor's parasitic is an inductance, so its line takes no ohm sign.
    EXPECT_FALSE(texts[1].ohm);
    // The same loss is now given as a plain quality factor, which has no unit.
    l.q_as_resistance = false;
    const auto q_texts = element_label_texts(l, fixed_measure);
    EXPECT_EQ(q_texts[4].text.substr(0, 2), "Q=");
    EXPECT_FALSE(q_texts[4].ohm);
}

TEST(ElementLabel, HorizontalElementWithoutPartNumberSitsLower) {
    element_label numbered = capacitor_label();
    numbered.part = 1;
    numbered.rs = 5;
    element_label bare = numbered;
    bare.part = 0;
    const auto a = element_label_texts(numbered, fixed_measure);
    const auto b = element_label_texts(bare, fixed_measure);
    ASSERT_EQ(a.size(), 3u);  // designator, Rs, value
    ASSERT_EQ(b.size(), 2u);  // Rs, value
    // Without the designator the bare list is one entry shorter, so b[0] pairs with a[1] and b[1]
    // with a[2]. The loss line sits 70/15 = 4 pixels lower, the value only 4 - 2 = 2.
    EXPECT_EQ(b[0].y - a[1].y, 70 / 15);
    EXPECT_EQ(b[1].y - a[2].y, 70 / 15 - (70 / 15) / 2);
    EXPECT_EQ(a[2].x, 100 + 35 - 6 * static_cast<int>(a[2].text.size()) / 2) << "the value is centred";
}

TEST(ElementLabel, VerticalPlacementBySignsOfUnitAndSpan) {
    element_label l = capacitor_label();
    l.orientation = 0;
    l.stage = 1;
    l.part = 2;
    // The width is needed for a negative unit, where the value stands left of the element and must
    // end 14 pixels, a fifth of the unit, before x = 100.
    const int w = 6 * static_cast<int>(element_label_texts(l, fixed_measure).back().text.size());
    struct Case {
        int su, sn, part, value_x, value_y, designator_dx;
    };
    // Going from span 1 to 2 lowers the value by 35, half the unit. A negative span moves it from
    // 107 to 114. A negative part shifts only the designator, 21 pixels to the left of the value.
    const Case cases[] = {
        {70, 1, 2, 107, 256, 0},
        {-70, 1, 2, 100 - (w + 14), 256, 0},
        {70, 2, 2, 107, 291, 0},
        {70, -2, 2, 114, 268, 0},
        {70, -1, 2, 114, 234, 0},
        {70, 1, -2, 107, 256, -21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.su << "/" << c.sn << "/" << c.part);
        l.su = c.su;
        l.sn = c.sn;
        l.part = c.part;
        const auto texts = element_label_texts(l, fixed_measure);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].x, c.value_x);
        EXPECT_EQ(texts[1].y, c.value_y);
        EXPECT_EQ(texts[0].x - texts[1].x, c.designator_dx);
    }
}

resistor_label resistor(int orientation) {
    resistor_label r;
    r.x = 100;
    r.y = 200;
    r.su = 70;
    r.orientation = orientation;
    r.value = 1000;
    r.stage = 0;
    r.part = 4;
    return r;
}

// The part number and the tolerance are set, yet a zero value suppresses them too.
TEST(ResistorTexts, ZeroValueHasNone) {
    resistor_label r = resistor(1);
    r.value = 0;
    r.tolerance = 5;
    EXPECT_TRUE(resistor_texts(r, fixed_measure).empty());
}

TEST(ResistorTexts, HorizontalDesignatorToleranceAndNodeCapacitance) {
    // One label is changed step by step, so each expectation below includes the settings made
    // before it.
    resistor_label r = resistor(1);
    auto texts = resistor_texts(r, fixed_measure);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].ohm);
    EXPECT_TRUE(texts[0].ohm_base_pen);
    // The value stands 27 pixels above the element: 13 for the text height and 14 for a fifth of
    // the unit.
    EXPECT_EQ(texts[0].y, 200 - (13 + 14));
    EXPECT_EQ(texts[1].text, "R4");
    r.stage = 3;
    r.tolerance = 1;
    EXPECT_EQ(resistor_texts(r, fixed_measure)[1].text, "R3.4  1%");
    r.node_flag = true;
    r.node_capacitance = 2e-12L;
    texts = resistor_texts(r, fixed_measure);
    // With a node capacitance the tolerance follows after one space instead of two, and the text
    // starts a tenth of the unit further left.
    EXPECT_EQ(texts[1].text, "R3.4 1% Cn = 2 pF");
    EXPECT_EQ(texts[1].x, texts[0].x - 7);
    r.tolerance = 0;
    EXPECT_EQ(resistor_texts(r, fixed_measure)[1].text, "R3.4  Cn = 2 pF");
    // A stage of -1 drops the designator although the part is still 4, so the node text stands
    // alone, half a unit right of the value's start.
    r.stage = -1;
    texts = resistor_texts(r, fixed_measure);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Cn = 2 pF");
    EXPECT_EQ(texts[1].x, texts[0].x + 35);
    // The flag without a node capacitance shows no node text.
    r.node_capacitance = 0;
    EXPECT_EQ(resistor_texts(r, fixed_measure).size(), 1u);
}

TEST(ResistorTexts, VerticalToleranceFollowsTheDesignatorAtFullSize) {
    resistor_label r = resistor(0);
    r.stage = 2;
    r.tolerance = 5;
    r.node_flag = true;
    r.node_capacitance = 3e-12L;
    const auto texts = resistor_texts(r, fixed_measure);
    ASSERT_EQ(texts.size(), 4u);
    // Adds up to 254; the node line below it is 14 * 70 / 40 = 24 pixels lower, at 278.
    const int yt = 200 + 35 - 35 + 56 - 1 - 1;
    EXPECT_EQ(texts[0].y, yt);
    EXPECT_EQ(texts[1].text, "R2.4");
    EXPECT_TRUE(texts[1].reduced);
    EXPECT_EQ(texts[2].text, "5%");
    EXPECT_FALSE(texts[2].reduced);
    // The designator is drawn reduced, but the offset counts its six characters, trailing spaces
    // included, at the full 6 pixels each.
    EXPECT_EQ(texts[2].x, texts[1].x + 6 * 6) << "where \"R2.4  \" ends at full size";
    EXPECT_EQ(texts[3].text, "Cnode = 3 pF");
    EXPECT_EQ(texts[3].y, yt + 14 * 70 / 40);
    r.node_capacitance = 0;
    EXPECT_EQ(resistor_texts(r, fixed_measure).size(), 3u);
}

TEST(UnitSigns, OhmIsOpenAtTheBottomAndMhoAtTheTop) {
    const figure ohm = ohm_sign_figure(10, 20, 8);
    // One arc and two feet, each foot a move and a line, make the five operations.
    ASSERT_EQ(ohm.ops.size(), 5u);
    EXPECT_EQ(ohm.ops[0].op, CanvasOp::Arc);
    // The first four numbers are the arc's box, the rest its start and end. Running
    // counterclockwise from (15, 30) over the top to (13, 30), it leaves a gap at the bottom, and
    // the feet meet its two ends.
    EXPECT_EQ(ohm.ops[0].a, (std::array<int, 8>{10, 22, 18, 30, 15, 30, 13, 30}));
    EXPECT_EQ(ohm.segments(), (std::vector<std::array<TPoint, 2>>{{TPoint{10, 30}, TPoint{13, 30}},
                                                                  {TPoint{15, 30}, TPoint{18, 30}}}));
    const figure mho = mho_sign_figure(10, 20, 10);
    ASSERT_EQ(mho.ops.size(), 5u);
    // Here the arc starts left of the gap and runs round the bottom, so the opening from 14 to 16
    // is at the top.
    EXPECT_EQ(mho.ops[0].a, (std::array<int, 8>{10, 24, 20, 34, 14, 24, 16, 24}));
    EXPECT_EQ(mho.segments().front()[0], (TPoint{10, 23}));
}

using LabelDrawing = PaintFixture;

TEST_F(LabelDrawing, ReducedTextsAndSignsAtTheRightSizes) {
    element_label l = capacitor_label();
    l.part = 1;
    l.rs = 10;
    draw_element_label(l.orientation, l.su, l.x, l.y, 1, 1, 0, l.value, 0, l.rs, 0, 0, kind_capacitor, 4, false, 1);
    const auto outs = calls(CanvasOp::TextOut);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].text, "C1.1");
    // Only the designator is reduced, to 8; the loss line keeps the canvas size of 10, which must
    // also be in force again after the call.
    EXPECT_EQ(outs[0].font.size, 8);
    EXPECT_EQ(outs[1].font.size, 10);
    EXPECT_EQ(calls(CanvasOp::Arc).size(), 1u) << "the ohm sign after Rs";
    EXPECT_EQ(canvas().Font()->Size(), 10);
}

}  // namespace

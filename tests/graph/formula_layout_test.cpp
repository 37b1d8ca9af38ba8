// The layout of the formula page, with a measure of 7 pixels per character and a text height of
// the font size plus 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/formula_layout.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/polyml.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace formula_layout_test_file {

namespace {

// The width ignores the font size, so sums stay at 7 times the character count even in a scaled
// formula. The height does follow it: a 12-pixel line is 14 high.
const sized_text_measure measure = [](const std::string& s, int size) {
    return text_extent{7 * static_cast<int>(s.size()), size + 2};
};

// The index of a coefficient is its power and the order is the count less one, so a zero in the
// middle has to be written out: {4, 0, 1} is S^2 + 4.
polysl spoly(std::initializer_list<long double> co)  // constant term first
{
    polysl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

// Form 1 is tested as one ratio taken from meml[1], 2 as a cascade and 3 as a sum of sections,
// both taken from section[1] on with section[0] as the gain or constant term. Four digits keep
// 1.414 whole, and the four-character caption makes a title 28 pixels wide.
std::unique_ptr<polyml> record(int form, int sections)
{
    auto m = std::make_unique<polyml>();
    m->clear(sections);
    m->meml[1].param.Sform = form;
    m->meml[1].param.sigdig = 4;
    std::strcpy(m->meml[1].caption, "G(s)");
    return m;
}

// 1 / (s^2 + 1.414 s + 1) in standard form.
std::unique_ptr<polyml> standard_record()
{
    auto m = record(1, 1);
    m->meml[1].num = polyl(spoly({1}));
    m->meml[1].den = polyl(spoly({1, 1.414, 1}));
    return m;
}

formula_target screen(int w = 800, int h = 600)
{
    formula_target t;
    t.width = w;
    t.height = h;
    t.strip = 30;
    t.stored_width = w;
    t.scroll_height = 16;
    t.scroll_page_size = 100;
    return t;
}

// The texts of a placed line joined.
std::string joined(const placed_line& l)
{
    std::string s;
    // An exponent is a raised run whose text has no caret. The "^" added here makes expectations
    // readable but takes no width on the page.
    for (const placed_run& r : l.runs) s += (r.run.exponent ? "^" : "") + r.run.text;
    return s;
}

std::vector<std::string> line_texts(const formula_layout& f)
{
    std::vector<std::string> out;
    for (const placed_line& l : f.lines) out.push_back(joined(l));
    return out;
}

// The result points into f.texts, so the layout must outlive it. Calling this on a temporary
// layout works just within the one expression that compares the pointer.
const placed_text* text_of(const formula_layout& f, const std::string& text)
{
    for (const placed_text& t : f.texts)
        if (t.text == text) return &t;
    return nullptr;
}

TEST(FormulaLayout, StandardFormCentresTheRatioOverItsBar)
{
    const formula_layout f = layout_transfer_function(*standard_record(), screen(), measure);
    EXPECT_EQ(line_texts(f), (std::vector<std::string>{"1", "S^2 + 1.414*S + 1"}));
    // The denominator has 16 drawn characters, not counting the caret: 16 * 7 = 112. Centred in
    // 800 pixels it starts at (800 - 112) / 2 = 344.
    EXPECT_EQ(f.formula_width, 112);
    EXPECT_EQ(f.x0, 344);
    EXPECT_EQ(f.yc, 265);
    EXPECT_EQ(f.lines[0].runs[0].x, 397);  // centred over the section: 344 + 56 - 3
    EXPECT_EQ(f.lines[0].runs[0].y, 265 - 21);
    EXPECT_EQ(f.lines[1].runs[0].x, 344);
    EXPECT_EQ(f.lines[1].runs[0].y, 265 + 7);
    EXPECT_EQ(f.bars, (std::vector<formula_bar>{{344, 456, 265}}));
    // The formula's 112 plus 100 for the margins, which is less than the window's 800, so no
    // scroll bar is shown.
    EXPECT_EQ(f.stored_width, 212);
    EXPECT_FALSE(f.scroll_visible);
    const placed_text* title = text_of(f, "G(s)");
    ASSERT_NE(title, nullptr);
    // The window's centre less half the title: 400 - 28 / 2.
    EXPECT_EQ(title->x, 386);
    EXPECT_EQ(title->y, 42);
}

TEST(FormulaLayout, CascadeGainAndParenthesisRules)
{
    auto m = record(2, 2);
    m->section[1].num = spoly({4, 0, 1});
    m->section[1].den = spoly({1, 1, 1});
    m->section[2].num = spoly({1});
    m->section[2].den = spoly({2, 1});
    // Section 1 gets its Wo and Q from here. Section 2 is first order and has neither; its "Wn =
    // 2" matches the root of S + 2.
    m->wo[1] = 1;
    m->Q[1] = 1;
    // Gain 1 with a section numerator that is not a constant: no gain; one such numerator
    // without a gain needs no parentheses; two denominators get them.
    formula_layout f = layout_transfer_function(*m, screen(), measure);
    EXPECT_EQ(line_texts(f), (std::vector<std::string>{"S^2 + 4.", "(S^2 + S + 1)", "(S + 2.)"}));
    EXPECT_EQ(f.bars.size(), 1u);
    EXPECT_EQ(f.bars[0].x2 - f.bars[0].x1, f.formula_width);
    ASSERT_NE(text_of(f, "Wn = 2"), nullptr);
    // At a line height of 14 this is yc + 7 - 56, or 49 pixels above the bar.
    EXPECT_EQ(text_of(f, "Wn = 2")->y, f.yc + f.line_height / 2 - 4 * f.line_height);
    EXPECT_NE(text_of(f, "Wo = 1"), nullptr);
    EXPECT_NE(text_of(f, "Q = 1"), nullptr);
    // A gain of 2 is shown and the single numerator is parenthesised.
    m->section[0].num = spoly({2});
    f = layout_transfer_function(*m, screen(), measure);
    EXPECT_EQ(line_texts(f), (std::vector<std::string>{"2.", "(S^2 + 4.)", "(S^2 + S + 1)", "(S + 2.)"}));
    // All-pole sections with gain 1 show the gain "1"; one section has no parentheses.
    auto p = record(2, 1);
    p->section[1].den = spoly({1, 1, 1});
    f = layout_transfer_function(*p, screen(), measure);
    EXPECT_EQ(line_texts(f), (std::vector<std::string>{"1", "S^2 + S + 1"}));
}

TEST(FormulaLayout, ParallelSectionsLabelsAndPlusSigns)
{
    auto m = record(3, 2);
    // In the parallel form section[0] is the constant term, and zero drops it from the page
    // together with its plus sign.
    m->section[0].num = spoly({0});
    m->section[1].num = spoly({1, 0.5});
    m->section[1].den = spoly({1, 2, 3, 2, 1});
    m->section[2].num = spoly({3});
    m->section[2].den = spoly({3, 1});
    m->wo[1] = 1.5;
    m->Q[1] = 0.7;
    m->wolo[1] = 0.5;
    m->Qlo[1] = 2;
    const formula_layout f = layout_transfer_function(*m, screen(), measure);
    // No constant term: the formula starts with the first section.
    EXPECT_EQ(line_texts(f).front(), ".5*S + 1");
    EXPECT_EQ(f.bars.size(), 2u);
    // Signs between sections are texts of their own, while those inside a polynomial are runs
    // reading " + " with spaces, so this count sees just the joins: one for two sections.
    EXPECT_EQ(std::count_if(f.texts.begin(), f.texts.end(), [](const placed_text& t) { return t.text == "+"; }), 1);
    // A fourth-order section carries two Wo/Q pairs, at 1/4 and 3/4 of its denominator.
    const placed_line& den = f.lines[1];
    const int dx = den.runs.front().x;
    const int dw = den.width;
    const placed_text* hi = text_of(f, "Wo = 1.5");
    const placed_text* lo = text_of(f, "Wo = 0.5");
    ASSERT_NE(hi, nullptr);
    ASSERT_NE(lo, nullptr);
    // The label has 8 characters, 56 pixels wide, so adding 28 to its left edge gives its centre.
    EXPECT_EQ(hi->x + 7 * 8 / 2, dx + dw * 3 / 4);
    EXPECT_EQ(lo->x + 7 * 8 / 2, dx + dw / 4);
    EXPECT_NE(text_of(f, "Q = 0.7"), nullptr);  // the zero before the point is written
    EXPECT_NE(text_of(f, "Q = 2"), nullptr);  // and no point after a whole number
    // A non-zero constant term opens the formula, followed by a "+".
    m->section[0].num = spoly({0.25});
    const formula_layout c = layout_transfer_function(*m, screen(), measure);
    EXPECT_EQ(line_texts(c).front(), ".25");
    // Three parts now stand in a row, the constant and two sections, which takes two joins.
    EXPECT_EQ(std::count_if(c.texts.begin(), c.texts.end(), [](const placed_text& t) { return t.text == "+"; }), 2);
}

TEST(FormulaLayout, FitScalesTheLinesToTheWindow)
{
    auto m = standard_record();
    // This flag turns the fit on. Of the two limits below, 400 / 160 = 2.5 for the height and 700
    // / 112 = 6.25 for the width, the smaller wins.
    m->meml[1].param.zoom = 1;
    const formula_layout f = layout_transfer_function(*m, screen(), measure);
    // min((800 / 2) / (10 * 16), (800 - 100) / 112) = 2.5
    EXPECT_DOUBLE_EQ(f.scale, 2.5);
    EXPECT_EQ(f.stored_width, 800);
    // The unscaled fonts are 12 for the line and 8 for the exponent, each times 2.5.
    EXPECT_EQ(f.lines[1].runs[0].size, 30);
    EXPECT_EQ(f.lines[1].runs[1].size, 20);
}

TEST(FormulaLayout, WideFormulaScrolls)
{
    // The 112-pixel formula would fit in 200, but with its margins it needs 212, and that is what
    // brings up the scroll bar.
    formula_target t = screen(200, 600);
    t.scroll_position = 100;
    const formula_layout f = layout_transfer_function(*standard_record(), t, measure);
    EXPECT_TRUE(f.scroll_visible);
    EXPECT_EQ(f.scroll_page_size, 200 * 500 / 212);
    // Integer division at both steps: the page size is 100000 / 212 = 471, and the offset is 20000
    // / 471 = 42.
    const int X = 200 * 100 / f.scroll_page_size;
    EXPECT_EQ(f.scroll_offset, X);
    // Centring would give (200 - 112) / 2 = 44, so the limit of 50 applies. x0 leaves out the
    // scroll offset, whereas the placed bar and title include it.
    EXPECT_EQ(f.x0, 50);  // never left of 50 without fit
    EXPECT_EQ(f.bars[0].x1, 50 - X);
    EXPECT_EQ(text_of(f, "G(s)")->x, 100 - 14 - X);  // the title scrolls with the formula
}

TEST(FormulaLayout, LongFirShowsTheMessage)
{
    // The record still has a valid ratio, so the empty line list shows that the message replaces
    // the formula.
    auto m = standard_record();
    m->meml[1].param.fir = 1;
    m->meml[1].param.zor = 200;
    std::strcpy(m->meml[1].name1, "note");
    const formula_layout f = layout_transfer_function(*m, screen(), measure);
    EXPECT_TRUE(f.message);
    EXPECT_TRUE(f.lines.empty());
    const placed_text* message = text_of(f, long_fir_message);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->y, 300);
    EXPECT_EQ(message->size, 16);
    EXPECT_EQ(text_of(f, "G(s)")->y, 30);
    EXPECT_EQ(text_of(f, "note"), nullptr);  // no annotation lines
    // The limit lies between 199 and 200: with fir still set, one less brings the formula back.
    m->meml[1].param.zor = 199;
    EXPECT_FALSE(layout_transfer_function(*m, screen(), measure).message);
}

TEST(FormulaLayout, SourceDividerScalesTheNumerator)
{
    auto m = standard_record();
    m->meml[1].param.Stype = 2;
    // Two equal values halve the numerator: 1 * 50 / (50 + 50) is written as ".5".
    m->meml[1].param.prg = 50;
    m->meml[1].param.prl = 50;
    formula_target t = screen();
    t.vsg_analysis = true;
    EXPECT_EQ(line_texts(layout_transfer_function(*m, t, measure)).front(), ".5");
    // A prototype is shown undivided, although the analysis flag and both values are still set.
    m->meml[1].param.proto = 1;
    EXPECT_EQ(line_texts(layout_transfer_function(*m, t, measure)).front(), "1");
}

TEST(FormulaLayout, DiscreteFunctionHasTransformLinesAndHints)
{
    auto m = standard_record();
    m->meml[1].param.z = 1;
    m->meml[1].param.Zform = 1;
    m->meml[1].param.bilin = 1;
    m->meml[1].param.tn = 1e-3;
    formula_target t = screen();
    t.hints = true;
    const formula_layout f = layout_transfer_function(*m, t, measure);
    EXPECT_EQ(line_texts(f).back(), "Z^2 + 1.414*Z + 1");
    // Twenty pixels lower than the 265 of the same ratio in S.
    EXPECT_EQ(f.yc, 285);
    const placed_text* method = text_of(f, "Bilinear Transformation with no Prewarping");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->y, 60);
    EXPECT_NE(text_of(f, "Hint: Filter Accuracy and Stability are Affected by"), nullptr);
    // The hints flag stays true, so copy alone has to keep this text off the page.
    t.copy = true;
    EXPECT_EQ(text_of(layout_transfer_function(*m, t, measure), "Significant Digits and Form Selection"), nullptr);
}

TEST(FormulaLayout, SaturatedCoefficientRaisesTheNotice)
{
    auto m = standard_record();
    m->meml[1].param.z = 1;
    // Signed fixed point in 8 bits: at a full scale of 1 the largest value is 127/128, about
    // 0.9922, so the numerator 0.995 below cannot be held.
    m->meml[1].param.qtype = 3;
    m->meml[1].param.sigdig = 8;
    m->meml[1].num = polyl(spoly({0.995}));
    const formula_layout f = layout_transfer_function(*m, screen(), measure);
    // The test has to stop here if there is no notice, since the next lines dereference the
    // optional.
    ASSERT_TRUE(f.saturated.has_value());
    EXPECT_EQ(f.saturated->text, "Saturated");
    EXPECT_EQ(f.saturated->y, 600 - 140);
    // Nine characters make 63 pixels, and half of that rounds down to 31, so x is 369.
    EXPECT_EQ(f.saturated->x, 400 - 7 * 9 / 2);
}

}  // namespace

}  // namespace formula_layout_test_file

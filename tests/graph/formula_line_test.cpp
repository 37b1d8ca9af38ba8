// The texts of one formula line and their places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/formula_line.h"
#include "numeric/number_text.h"
#include "numeric/param.h"
#include "numeric/poly.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace formula_line_test_file {

namespace {

polyl poly(std::initializer_list<long double> co)  // constant term first
{
    polyl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

param format(int qtype, int digits, double range = 1, double ranged = 1)
{
    param p;
    p.qtype = qtype;
    p.sigdig = digits;
    p.range = range;
    p.ranged = ranged;
    return p;
}

// The texts, exponents marked "^", saturated ones "!".
std::vector<std::string> texts(const std::vector<line_run>& runs)
{
    std::vector<std::string> out;
    for (const line_run& r : runs) out.push_back((r.exponent ? "^" : "") + r.text + (r.saturated ? "!" : ""));
    return out;
}

using strings = std::vector<std::string>;

struct line_case {
    const char* name;
    polyl p;
    bool lead;
    strings expected;
};

TEST(FormulaLine, DecimalTermsSignsAndExponents)
{
    const param decimal = format(0, 4);
    const std::vector<line_case> cases{
        {"monic quadratic", poly({2, 1.5, 1}), false, {"S", "^2", " + ", "1.5", "*", "S", " + ", "2."}},
        {"zero middle coefficient", poly({2, 0, 1}), false, {"S", "^2", " + ", "2."}},
        {"minus one in the middle", poly({2, -1, 1}), false, {"S", "^2", " - ", "1", "*", "S", " + ", "2."}},
        {"plus one in the middle", poly({2, 1, 1}), false, {"S", "^2", " + ", "S", " + ", "2."}},
        {"constant term one", poly({1, 1}), false, {"S", " + ", "1"}},
        {"leading 3 not written without lead", poly({1, 3}), false, {"S", " + ", "1"}},
        {"leading 3 written with lead", poly({1, 3}), true, {"3.", "*", "S", " + ", "1"}},
        {"negative leading coefficient", poly({0.5, -2}), true, {"-", "2.", "*", "S", " + ", ".5"}},
        // An FIR design whose first tap is exactly zero (a 33-tap Kaiser low pass at 9 kHz of 48 kHz):
        // the line starts at the first tap that is not, with its sign.
        {"zero leading coefficient, negative next", poly({0.5, -2, 0}), true, {"-", "2.", "*", "S", " + ", ".5"}},
        {"zero leading coefficient, positive next", poly({-0.5, 2, 0, 0}), true, {"2.", "*", "S", " - ", ".5"}},
        {"constant without lead", poly({5}), false, {}},
        {"constant with lead", poly({5}), true, {"5."}},
        {"order ten", poly({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), true, {"S", "^10", " + ", "1"}},
        {"order one has no exponent", poly({0.25, 1}), true, {"S", " + ", ".25"}},
    };
    for (const line_case& c : cases)
        EXPECT_EQ(texts(polynomial_line_runs(c.p, decimal, c.lead, false, 'S')), c.expected) << c.name;
    EXPECT_EQ(texts(polynomial_line_runs(poly({2, 1}), decimal, true, true, 'Z')), (strings{"(", "Z", " + ", "2.", ")"}));
}

TEST(FormulaLine, SignedFormatsCarryTheirOwnSigns)
{
    // Sign Flt Bin and Sign Fix Bin: no leading "-", every separator " + ".
    for (int qtype : {1, 3}) {
        const param f = format(qtype, 8);
        const polyl p = poly({-0.25, -0.5, 0.5});
        const std::vector<line_run> runs = polynomial_line_runs(p, f, true, false, 'Z');
        ASSERT_EQ(runs.size(), 10u) << qtype;
        EXPECT_EQ(runs[0].text, format_coefficient(0.5L, f));
        EXPECT_EQ(runs[4].text, " + ");
        EXPECT_EQ(runs[5].text, format_coefficient(-0.5L, f));
        EXPECT_EQ(runs[8].text, " + ");
        EXPECT_EQ(runs[9].text, format_coefficient(-0.25L, f));
    }
}

TEST(FormulaLine, FixedPointSaturation)
{
    // Sign Fix Bin, 8 bits, full scale 1: step 1/128, range -1 .. 1 - 1/128.
    const param sign = format(3, 8);
    EXPECT_EQ(texts(polynomial_line_runs(poly({0.995}), sign, true, false, 'Z')), (strings{"7F!"}));
    EXPECT_EQ(texts(polynomial_line_runs(poly({-1}), sign, true, false, 'Z')), (strings{"80"}));
    EXPECT_EQ(texts(polynomial_line_runs(poly({0.99}), sign, true, false, 'Z')), (strings{"7F"}));
    // Unsign Fix Bin, 8 bits: step 1/256; -0.997 lies below step - 1.
    const param unsign = format(4, 8);
    const std::vector<line_run> runs = polynomial_line_runs(poly({-0.997}), unsign, true, false, 'Z');
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "-");
    EXPECT_TRUE(runs[1].saturated);
    EXPECT_FALSE(polynomial_line_runs(poly({-0.99}), unsign, true, false, 'Z')[1].saturated);
    // A line without its leading coefficient is scaled by `ranged`: 1.5 fits a full scale of 2.
    const param scaled = format(3, 8, 1, 2);
    EXPECT_FALSE(polynomial_line_runs(poly({1.5, 1}), scaled, false, false, 'Z')[2].saturated);
    EXPECT_TRUE(polynomial_line_runs(poly({1.5, 1}), scaled, true, false, 'Z')[0].saturated);
}

TEST(FormulaLine, FontSizes)
{
    const page_scale screen;
    EXPECT_EQ(polynomial_line_fonts(false, 3.0, screen).line, 12);
    const line_fonts fit = polynomial_line_fonts(true, 0.55, screen);
    EXPECT_EQ(fit.line, 6);
    EXPECT_EQ(fit.exponent, 4);
    EXPECT_EQ(polynomial_line_fonts(true, 0.01, screen).exponent, 1);
    // On a page twice the screen width a fit scale of 3 is used as 2.
    const page_scale paper{true, 2048, 1442};
    const line_fonts printed = polynomial_line_fonts(true, 3.0, paper);
    EXPECT_EQ(printed.line, 48);
    EXPECT_EQ(printed.exponent, 32);
}

TEST(FormulaLine, PlacesRunsSideBySideAndRaisesExponents)
{
    // Every character 7 pixels wide; text height the font size.
    const sized_text_measure measure = [](const std::string& s, int size) {
        return text_extent{7 * static_cast<int>(s.size()), size};
    };
    const std::vector<line_run> runs = polynomial_line_runs(poly({2, 1.5, 1}), format(0, 4), false, false, 'S');
    const placed_line line = place_polynomial_line(runs, 100, 50, line_fonts{12, 8}, measure);
    ASSERT_EQ(line.runs.size(), 8u);
    EXPECT_EQ(line.runs[0].x, 100);
    EXPECT_EQ(line.runs[1].x, 107);
    EXPECT_EQ(line.runs[1].y, 46);  // the exponent's top half its height higher
    EXPECT_EQ(line.runs[1].size, 8);
    EXPECT_EQ(line.runs[2].x, 114);
    EXPECT_EQ(line.width, 7 * (1 + 1 + 3 + 3 + 1 + 1 + 3 + 2));
    EXPECT_EQ(line.height, 12);
    EXPECT_EQ(place_polynomial_line({}, 10, 0, line_fonts{}, measure).width, 0);
}

}  // namespace

}  // namespace formula_line_test_file

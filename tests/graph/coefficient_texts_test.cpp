// The coefficient listings, Copy Num / Den texts and Send to Custom lines of the transfer-function
// windows, against hand-written strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graph/coefficient_texts.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

using lines = std::vector<std::string>;

polyl poly(std::initializer_list<long double> co)  // constant term first
{
    polyl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

polysl spoly(std::initializer_list<long double> co) { return polysl(poly(co)); }

std::unique_ptr<poly2l> function(const polyl& n, const polyl& d)
{
    auto f = std::make_unique<poly2l>();
    f->num = n;
    f->den = d;
    return f;
}

// Two sections: (s + 2)/(s^2 + s + 4) and 1/(s + 3), gain 8.
std::unique_ptr<polyml> two_sections(bool parallel)
{
    auto m = std::make_unique<polyml>();
    m->clear(2);
    m->sumvsprod = parallel ? 1 : 0;
    m->section[1].num = spoly({2, 1});
    m->section[1].den = spoly({4, 1, 1});
    m->section[2].num = spoly({1});
    m->section[2].den = spoly({3, 1});
    m->k = 8;
    m->section[0].num = spoly({8});
    return m;
}

const std::string pad14(14, ' ');

// The text padded with blanks to a width.
std::string col(std::string s, std::size_t width)
{
    s.resize(width, ' ');
    return s;
}

TEST(ContinuousVectors, StandardListingLeavesBlankNumeratorFieldsAboveItsOrder)
{
    // (s^2 + 0.5 s + 2) / (s^4 + 2.613 s^3 + 3.414 s^2 + 2.613 s + 1) at 4 digits: the
    // numerator column starts at 5, the denominator column at 16.
    const auto r = function(poly({2, 0.5, 1}), poly({1, 2.613, 3.414, 2.613, 1}));
    const polyml none;
    EXPECT_EQ(continuous_vector_listing(*r, none, 1, 4, 1.0L),
              (lines{" 4" + pad14 + "1", " 3" + pad14 + "2.613", " 2   1          3.414", " 1   .5         2.613",
                     " 0   2.         1"}));
    // An FIR block lists no denominator column.
    r->param.fir = 1;
    EXPECT_EQ(continuous_vector_listing(*r, none, 1, 4, 1.0L),
              (lines{" 4" + pad14, " 3" + pad14, " 2   1          ", " 1   .5         ", " 0   2.         "}));
}

TEST(ContinuousVectors, NumeratorAboveTheDenominatorOrderKeepsEveryCoefficient)
{
    // (2 s^3 + 1) / (s + 1): the listing runs from power 3.
    const auto r = function(poly({1, 0, 0, 2}), poly({1, 1}));
    const polyml none;
    EXPECT_EQ(continuous_vector_listing(*r, none, 1, 4, 1.0L),
              (lines{" 3   2.         ", " 2   0          ", " 1   0          1", " 0   1          1"}));
}

TEST(ContinuousVectors, SectionedListingAndTheSourceDivider)
{
    const auto r = function(poly({1}), poly({1}));
    const auto cascade = two_sections(false);
    // Cascade with the divider 0.5: only K halves.
    EXPECT_EQ(continuous_vector_listing(*r, *cascade, 2, 4, 0.5L),
              (lines{"K = 4.", "", "Term 1:", "1, 2.", "1, 1, 4.", "", "Term 2:", "1", "1, 3."}));
    // Parallel: K and every section numerator halve; denominators never change.
    const auto parallel = two_sections(true);
    EXPECT_EQ(continuous_vector_listing(*r, *parallel, 3, 4, 0.5L),
              (lines{"K = 4.", "", "Term 1:", ".5, 1", "1, 1, 4.", "", "Term 2:", ".5", "1, 3."}));
}

TEST(ContinuousVectors, CopyNumDenText)
{
    const auto r = function(poly({2, 0.5, 1}), poly({4, 1, 1}));
    r->param.Sform = 1;
    const polyml none;
    const vector_names names;
    EXPECT_EQ(continuous_num_den_text(*r, none, 1, 4, 0.5L, names),
              "NUM = [.5, .25, 1]\r\nDEN = [1, 1, 4.]\r\n\r\n%Hit Enter Key: ");
    // A form code of 0 numbers the names with 1.
    EXPECT_EQ(continuous_num_den_text(*r, none, 0, 4, 1.0L, names),
              "NUM1 = [1, .5, 2.]\r\nDEN1 = [1, 1, 4.]\r\n\r\n%Hit Enter Key: ");
    const auto cascade = two_sections(false);
    EXPECT_EQ(continuous_num_den_text(*r, *cascade, 2, 4, 1.0L, names),
              "NUM1 = [1, 2.]\r\nDEN1 = [1, 1, 4.]\r\nNUM2 = [1]\r\nDEN2 = [1, 3.]\r\nCON = 8.\r\n%Hit Enter Key: ");
    // Empty names stay empty; typed names are copied literally.
    EXPECT_EQ(continuous_num_den_text(*r, *cascade, 3, 4, 1.0L, vector_names{"", "d%", ""}),
              "1 = [1, 2.]\r\nd%1 = [1, 1, 4.]\r\n2 = [1]\r\nd%2 = [1, 3.]\r\n = 8.\r\n%Hit Enter Key: ");
}

TEST(ContinuousVectors, SourceDividerRules)
{
    param lumped;
    lumped.Stype = 2;
    lumped.prg = 50;
    lumped.prl = 50;
    param line;
    line.Stype = 3;
    line.TRg = 25;
    line.TRl = 75;
    const source_divider_inputs on_lumped{true, true, false}, on_line{true, false, true}, off{false, true, false};
    EXPECT_EQ(listing_source_factor(lumped, on_lumped), 0.5L);
    EXPECT_EQ(listing_source_factor(line, on_line), 0.75L);
    EXPECT_EQ(listing_source_factor(lumped, off), 1.0L);
    param proto = lumped;
    proto.proto = 1;
    EXPECT_EQ(listing_source_factor(proto, on_lumped), 1.0L);
    param digital = lumped;
    digital.z = 1;
    EXPECT_EQ(listing_source_factor(digital, on_lumped), 1.0L);

    EXPECT_EQ(copy_source_factor(lumped, false, on_lumped), 0.5L);
    EXPECT_EQ(copy_source_factor(lumped, true, on_lumped), 1.0L);  // Prototype shown: none
    EXPECT_EQ(copy_source_factor(line, false, on_line), 0.75L);
    param no_source = line;
    no_source.TRg = 0;
    EXPECT_EQ(copy_source_factor(no_source, false, on_line), 1.0L);  // a distributed design with TRg 0
    EXPECT_EQ(copy_source_factor(lumped, false, source_divider_inputs{true, false, false}), 1.0L);
}

TEST(SendToCustom, PolyBiquadAndRootLines)
{
    const auto r = function(poly({2, 0.5, 1}), poly({4, 1, 1}));
    auto c = two_sections(false);
    // Poly: highest power first, the numerator times the divider.
    custom_lines poly_lines = send_to_custom_lines(0, *r, *c, 4, 0.5L);
    EXPECT_EQ(poly_lines.numerator, (lines{".5", ".25", "1"}));
    EXPECT_EQ(poly_lines.denominator, (lines{"1", "1", "4."}));
    // Biquad: the gain times the divider, then the non-unit section numerators.
    custom_lines biquad = send_to_custom_lines(1, *r, *c, 4, 0.5L);
    EXPECT_EQ(biquad.numerator, (lines{"4.", "1,2."}));
    EXPECT_EQ(biquad.denominator, (lines{"1,1,4.", "1,3."}));
    // Root: s^2 + 2 s + 5 has the pair -1 +- 2j; (s + 1)(s + 3) two real roots; a constant
    // numerator nothing.
    c->section[1].num = spoly({3, 4, 1});
    c->section[1].den = spoly({5, 2, 1});
    custom_lines roots = send_to_custom_lines(2, *r, *c, 4, 0.5L);
    ASSERT_EQ(roots.numerator.size(), 2u);
    std::sort(roots.numerator.begin(), roots.numerator.end());
    EXPECT_EQ(roots.numerator, (lines{"-1", "-3."}));
    EXPECT_EQ(roots.denominator, (lines{"-1,2.", "-3."}));
    EXPECT_TRUE(send_to_custom_lines(3, *r, *c, 4, 1.0L).numerator.empty());
    // A double root gives two lines; sections of numerator 1 leave the Biquad gain line alone.
    c->section[1].num = spoly({4, 4, 1});
    EXPECT_EQ(send_to_custom_lines(2, *r, *c, 4, 1.0L).numerator, (lines{"-2.", "-2."}));
    c->section[1].num = spoly({1});
    custom_lines all_pole = send_to_custom_lines(1, *r, *c, 4, 1.0L);
    EXPECT_EQ(all_pole.numerator, (lines{"8."}));
    EXPECT_EQ(all_pole.denominator.size(), 2u);
}

// ---- discrete ----

param decimal_block(int digits)
{
    param p;
    p.qtype = 0;
    p.sigdig = digits;
    p.z = 1;
    return p;
}

TEST(DiscreteVectors, CopyNumDenDropsVanishingConstantTerms)
{
    // z / (z^2 + 0.5 z): the numerator is padded to order 2, then both lose their zero constant
    // term.
    auto g = function(poly({0, 1}), poly({0, 0.5, 1}));
    g->param = decimal_block(4);
    const polyml none;
    const polyL taps;
    EXPECT_EQ(discrete_num_den_text(g->param, g->param, *g, taps, none, 1, vector_names{}),
              "NUM = [0, 1]\r\nDEN = [1, .5]\r\n\r\n%Hit Enter Key: ");
}

TEST(DiscreteVectors, NumeratorAboveTheDenominatorOrderPadsTheDenominator)
{
    // (z^2 + 1) / (z + 0.5): keeping every numerator coefficient, the denominator is padded.
    auto g = function(poly({1, 0, 1}), poly({0.5, 1}));
    g->param = decimal_block(4);
    const polyml none;
    const polyL taps;
    EXPECT_EQ(discrete_num_den_text(g->param, g->param, *g, taps, none, 1, vector_names{}),
              "NUM = [1, 0, 1]\r\nDEN = [0, 1, .5]\r\n\r\n%Hit Enter Key: ");
    // The listing runs from the larger order too (w = 4: 17-character numerator field).
    EXPECT_EQ(discrete_vector_listing(g->param, *g, taps, none, 1),
              (lines{col(" 2   1", 17), col(" 1   0", 17) + "1", col(" 0   1", 17) + ".5"}));
}

TEST(DiscreteVectors, StandardListingOfNumeratorOrderOneOverTwo)
{
    auto g = function(poly({0.25, 1}), poly({0.5, 0.75, 1}));
    g->param = decimal_block(4);
    const polyml none;
    const polyL taps;
    EXPECT_EQ(discrete_vector_listing(g->param, *g, taps, none, 1),
              (lines{col(" 2", 17) + "1", col(" 1   1", 17) + ".75", col(" 0   .25", 17) + ".5"}));
}

TEST(DiscreteVectors, FirTapsListAndCopyWithoutClosingLine)
{
    auto g = function(poly({1}), poly({1}));
    g->param = decimal_block(4);
    g->param.fir = 1;
    polyL taps;
    taps.or = 2;
    taps.co[0] = 0.25;
    taps.co[1] = 0.5;
    taps.co[2] = 0.125;
    const polyml none;
    EXPECT_EQ(discrete_num_den_text(g->param, g->param, *g, taps, none, 1, vector_names{"b", "a", "k"}),
              "b = [.125, .5, .25]\r\n");
    EXPECT_EQ(discrete_vector_listing(g->param, *g, taps, none, 1),
              (lines{col(" 2    .125", 17), col(" 1    .5", 17), col(" 0    .25", 17)}));
}

TEST(DiscreteVectors, FixedPointScalesOfNumeratorsAndDenominators)
{
    // Sign Fix Bin, 8 bits: 0.5 is 40 hex at full scale 1 and 20 hex at full scale 2.
    param block;
    block.qtype = 3;
    block.sigdig = 8;
    block.range = 1;
    block.ranged = 2;
    block.z = 1;
    auto g = function(poly({0.5, 0.5}), poly({0.5, 0.5}));
    g->param = block;
    const polyL taps;
    const polyml none;
    EXPECT_EQ(discrete_num_den_text(block, block, *g, taps, none, 1, vector_names{}),
              "NUM = [40, 40]\r\nDEN = [20, 20]\r\n\r\n%Hit Enter Key: ");
    // Sections: a cascade's section numerators take `ranged`, a parallel form's `range`; the gain
    // `range`.
    auto m = std::make_unique<polyml>();
    m->clear(1);
    m->section[1].num = spoly({0.5, 0.5});
    m->section[1].den = spoly({0.5, 0.5});
    m->k = 0.5;
    EXPECT_EQ(discrete_num_den_text(block, block, *g, taps, *m, 2, vector_names{}),
              "NUM1 = [20, 20]\r\nDEN1 = [20, 20]\r\nCON = 40\r\n%Hit Enter Key: ");
    EXPECT_EQ(discrete_num_den_text(block, block, *g, taps, *m, 3, vector_names{}),
              "NUM1 = [40, 40]\r\nDEN1 = [20, 20]\r\nCON = 40\r\n%Hit Enter Key: ");
    EXPECT_EQ(discrete_vector_listing(block, *g, taps, *m, 2),
              (lines{"K = 40", "", "Term 1:", "20, 20", "20, 20"}));
}

TEST(DiscreteVectors, CascadeOfThreeSectionsWithTypedNames)
{
    auto g = function(poly({1}), poly({1}));
    g->param = decimal_block(3);
    auto m = std::make_unique<polyml>();
    m->clear(3);
    for (int j = 1; j <= 3; ++j) {
        m->section[j].num = spoly({1, 1});
        m->section[j].den = spoly({0.5 * j, 1});
    }
    m->k = 2;
    EXPECT_EQ(discrete_num_den_text(g->param, g->param, *g, polyL(), *m, 2, vector_names{"b", "a", "g"}),
              "b1 = [1, 1]\r\na1 = [1, .5]\r\nb2 = [1, 1]\r\na2 = [1, 1]\r\nb3 = [1, 1]\r\na3 = [1, 1.5]\r\n"
              "g = 2.\r\n%Hit Enter Key: ");
}

TEST(DiscreteVectors, AllZeroPolynomialBecomesOneZero)
{
    polyl n = poly({0, 0, 0});
    polyl d = poly({0, 1});
    align_discrete_pair(n, d);
    EXPECT_EQ(n.or, 0);
    EXPECT_EQ(n.co[0], 0.0L);
    EXPECT_EQ(d.or, 1);
    EXPECT_EQ(d.co[0], 1.0L);
}

}  // namespace

// The coefficient listings, Copy Num / Den texts and Send to Custom lines of the transfer-function
// windows, against hand-written strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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

    // Into the open load the block keeps a load of 0: no load current, no divider.
    param open = lumped;
    open.prl = 0;
    EXPECT_EQ(listing_source_factor(open, on_lumped), 1.0L);
    EXPECT_EQ(copy_source_factor(open, false, on_lumped), 1.0L);
    param open_line = line;
    open_line.TRl = 25e15;
    EXPECT_EQ(listing_source_factor(open_line, on_line), 1.0L);
    EXPECT_EQ(copy_source_factor(open_line, false, on_line), 1.0L);
}

TEST(ContinuousVectors, SourceDividerOfEveryTermination)
{
    struct row {
        long double rs, rl, factor;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    const row rows[] = {
        {50, 50, 0.5L}, {25, 75, 0.75L}, {50, 100, 100.0L / 150}, {50, 49.9e12L, 49.9e12L / (49.9e12L + 50)},
        {0, 50, 1}, {0, 0, 1},  // an ideal source: no divider
        {50, 0, 1}, {50, 50e12L, 1}, {50, 5e16L, 1}, {50, inf, 1},  // the open load
    };
    for (const row& r : rows) EXPECT_EQ(source_divider(r.rs, r.rl), r.factor) << r.rs << " " << r.rl;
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

namespace {

// Every blank-separated word of a line.
lines words_of(const std::string& line)
{
    lines out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Every number of a bracketed list "[a, b, c]" after `name = `.
std::vector<long double> listed_after(const std::string& text, const std::string& name)
{
    std::vector<long double> out;
    std::size_t at = text.find(name + " = [");
    if (at == std::string::npos) return out;
    at += name.size() + 4;
    const std::size_t end = text.find(']', at);
    while (at < end) {
        char* stop = nullptr;
        out.push_back(std::strtold(text.c_str() + at, &stop));
        at = static_cast<std::size_t>(stop - text.c_str());
        while (at < end && (text[at] == ',' || text[at] == ' ')) ++at;
    }
    return out;
}

// Taps whose texts are long at 20 digits: thirds, sevenths, three-digit exponents, negatives.
polyL awkward_taps(int order)
{
    polyL taps;
    taps.or = order;
    const long double values[] = {1.0L / 3, -3.14159265358979323846L / 7, -4.4106359750123456789e-06L,
                                  1e-30L / 3, -2e-120L / 3, 200000.0L / 3, 0.1L};
    for (int i = 0; i <= order; ++i) taps.co[i] = values[i % 7] * (1 + i * 1e-4L);
    return taps;
}

}  // namespace

// The listing keeps a blank between its columns whatever the widths: five-digit indexes of a
// 10,001-tap design and coefficients longer than the field (20 digits and a three-digit
// exponent). The box shows the display's digits; the vector file and Copy Num / Den carry the
// digits that read back (strtold) to the extended taps exactly.
TEST(DiscreteVectors, EveryRowKeepsItsColumnsAndTheExportsReadBackExactly)
{
    struct listing_case {
        int order;
        int digits;
    };
    const polyml none;
    for (const listing_case c : {listing_case{30, 4}, listing_case{10000, 4}, listing_case{10000, 10},
                                 listing_case{30, 20}, listing_case{10000, 20}}) {
        SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.digits));
        auto g = function(poly({1}), poly({1}));
        g->param = decimal_block(c.digits);
        g->param.fir = 1;
        const auto taps = std::make_unique<polyL>(awkward_taps(c.order));
        const lines shown = discrete_vector_listing(g->param, *g, *taps, none, 1);
        const lines file = discrete_vector_file(g->param, *g, *taps, none, 1);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.order + 1));
        ASSERT_EQ(file.size(), shown.size());
        const std::size_t value_column = shown[0].find_first_not_of(' ', shown[0].find(' ', 1));
        for (std::size_t r = 0; r < shown.size(); ++r) {
            const int index = c.order - static_cast<int>(r);
            const lines row = words_of(shown[r]);
            ASSERT_EQ(row.size(), 2u) << shown[r];
            EXPECT_EQ(row[0], std::to_string(index));
            // The values start in one column.
            EXPECT_EQ(shown[r].find(row[1], row[0].size() + 1), value_column) << shown[r];
            // The display's digits, correctly rounded.
            const long double shown_value = std::strtold(row[1].c_str(), nullptr);
            EXPECT_LE(std::fabs(shown_value - taps->co[index]), std::fabs(taps->co[index]) * 0.5L *
                                                                      std::pow(10.0L, 1 - c.digits))
                << shown[r];
            const lines exported = words_of(file[r]);
            ASSERT_EQ(exported.size(), 2u) << file[r];
            EXPECT_EQ(exported[0], std::to_string(index));
            EXPECT_EQ(std::strtold(exported[1].c_str(), nullptr), taps->co[index]) << file[r];
        }
        const std::string copied = discrete_num_den_text(g->param, g->param, *g, *taps, none, 1, vector_names{});
        const std::vector<long double> num = listed_after(copied, "NUM");
        ASSERT_EQ(num.size(), static_cast<std::size_t>(c.order + 1));
        for (int n = 0; n <= c.order; ++n) EXPECT_EQ(num[static_cast<std::size_t>(n)], taps->co[c.order - n]) << n;
    }
}

// A recursive function at 4 digits: the rows keep the numerator and denominator apart even when
// a numerator needs more than its field, and Copy Num / Den and the vector file give the
// extended coefficients back exactly; a binary format exports the words it shows.
TEST(DiscreteVectors, RecursiveExportsReadBackExactlyAndBinaryWordsStayAsShown)
{
    auto g = function(poly({-2e-120L / 3, 1.0L / 3, 0.1L}), poly({0.5L / 7, -3.14159265358979323846L / 7, 1}));
    g->param = decimal_block(4);
    const polyL taps;
    const polyml none;
    for (const lines& listing : {discrete_vector_listing(decimal_block(20), *g, taps, none, 1),
                                 discrete_vector_file(g->param, *g, taps, none, 1)})
        for (const std::string& line : listing) EXPECT_EQ(words_of(line).size(), 3u) << line;
    const lines file = discrete_vector_file(g->param, *g, taps, none, 1);
    for (int i = 0; i <= 2; ++i) {
        const lines row = words_of(file[static_cast<std::size_t>(2 - i)]);
        EXPECT_EQ(std::strtold(row[1].c_str(), nullptr), g->num.co[i]);
        EXPECT_EQ(std::strtold(row[2].c_str(), nullptr), g->den.co[i]);
    }
    // (Not marked as a function of z, so that the tiny constant term is not dropped as vanishing.)
    g->param.z = 0;
    const std::string copied = discrete_num_den_text(g->param, g->param, *g, taps, none, 1, vector_names{});
    const std::vector<long double> num = listed_after(copied, "NUM");
    const std::vector<long double> den = listed_after(copied, "DEN");
    ASSERT_EQ(num.size(), 3u);
    ASSERT_EQ(den.size(), 3u);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(num[static_cast<std::size_t>(i)], g->num.co[2 - i]);
        EXPECT_EQ(den[static_cast<std::size_t>(i)], g->den.co[2 - i]);
    }
    // "Sign Flt Bin" at 16 bits: the export is the listing shown.
    param binary = g->param;
    binary.qtype = 1;
    binary.sigdig = 16;
    binary.range = binary.ranged = 1;
    EXPECT_EQ(discrete_vector_file(binary, *g, taps, none, 1), discrete_vector_listing(binary, *g, taps, none, 1));
}

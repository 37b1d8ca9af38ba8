// Pairing of zeros with poles and the order of cascade sections: the section movers, each pass
// on its own, the whole pass on random cascades and on scipy's elliptic low passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "numeric/guarded.h"
#include "numeric/polyml.h"
#include "numeric/section_order.h"
#include "numeric/sections.h"
#include "numeric/tolerance.h"

#include "numeric/section_order_reference.inc"

namespace {

using numeric_test::eps;
using coefficients = std::vector<long double>;  // constant term first

polysl spoly(const coefficients& c)
{
    // The order is one less than the number of coefficients, so {4, 0, 1} gives order 2. The list
    // must hold at least one coefficient.
    polysl p(static_cast<int>(c.size()) - 1);
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i];
    return p;
}

// Natural frequency and Q of a section polynomial, as the cascade builder gives them: order 2
// sqrt|c0/c2| and c2 w / c1 (0 when c1 or w is 0); order 1 c0 and 0.
std::pair<long double, long double> frequency_and_q(const polysl& p)
{
    // For order 1 the constant term is the pole's magnitude only when the leading coefficient is
    // 1: {3, 1} gives 3, and a constant gives 0 and 0.
    if (p.or != 2) return {p.or == 1 ? p.co[0] : 0.0L, 0.0L};
    const long double w = sqrtl(fabsl(p.co[0] / p.co[2]));
    // The guards avoid a division by zero for zeros on the axis, such as {9, 0, 1}, which gives w
    // = 3 and Q = 0. For {4, 0.4, 1}, w is 2 and Q is 2 / 0.4 = 5; the sign of c1 carries over, so
    // {4, -0.4, 1} gives -5.
    const long double q = w == 0 || p.co[1] == 0 ? 0.0L : p.co[2] * w / p.co[1];
    return {w, q};
}

// One section as a test writes it, with both lists constant term first. An override of 0 also
// counts as given; just a negative value keeps the computed Q.
struct section_spec {
    coefficients num, den;
    long double q_override = -1;  // >= 0: the pole Q to store instead of the computed one
};

// A cascade of the given sections with its per-section figures filled; Qlo, wolo and womid get
// markers of their section so that their moves can be followed.
std::unique_ptr<polyml> cascade(const std::vector<section_spec>& specs)
{
    auto m = std::make_unique<polyml>();
    m->clear(static_cast<int>(specs.size()));
    m->sumvsprod = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Specs count from 0 but sections from 1, since section 0 is set apart from the cascade's
        // own sections. Origins, markers and expected values all use this 1-based index.
        const int k = static_cast<int>(i) + 1;
        m->section[k].num = spoly(specs[i].num);
        m->section[k].den = spoly(specs[i].den);
        std::tie(m->wo[k], m->Q[k]) = frequency_and_q(m->section[k].den);
        std::tie(m->wn[k], m->Qn[k]) = frequency_and_q(m->section[k].num);
        // A mirrored numerator has a negative linear term and so a negative Q. The magnitude is
        // stored, which makes the Qn of pair(2, 5, true) equal to the Q of pair(2, 5), namely 5.
        m->Qn[k] = fabsl(m->Qn[k]);
        // Just Q is replaced; wo keeps the value computed from the denominator, so a test can set
        // the two sort keys independently.
        if (specs[i].q_override >= 0) m->Q[k] = specs[i].q_override;
        m->Qlo[k] = 100 + k;
        m->wolo[k] = 200 + k;
        m->womid[k] = 300 + k;
    }
    return m;
}

// Equality is exact on purpose: reordering should move polynomials whole, so a recomputed
// coefficient that differs in its last bit counts as a different part.
bool same_poly(const polysl& a, const polysl& b)
{
    if (a.or != b.or) return false;
    for (int i = 0; i <= a.or; ++i)
        if (a.co[i] != b.co[i]) return false;
    return true;
}

// Where each part of the original cascade went: for section k, the original index of its
// numerator and of its denominator (0 when not found).
std::vector<std::pair<int, int>> origins(const polyml& before, const polyml& after)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 1; k <= after.npol; ++k) {
        int num = 0, den = 0;
        for (int i = 1; i <= before.npol; ++i) {
            // The lowest matching index wins, so equal polynomials in two sections cannot be told
            // apart. That is why cases checked through this function use distinct numerators such
            // as {1}, {2} and {3}, although the constants play no part in the shape.
            if (num == 0 && same_poly(after.section[k].num, before.section[i].num)) num = i;
            if (den == 0 && same_poly(after.section[k].den, before.section[i].den)) den = i;
        }
        out.emplace_back(num, den);
    }
    return out;
}

std::complex<long double> value(const polyml& m, std::complex<long double> s)
{
    const complexl v = m.evaluate(complexl(s.real(), s.imag()));
    return {v.re, v.im};
}

// The comparisons at these points are relative to the value itself, so a point should stay away
// from the zeros of the cascades in the table. Their axis zeros at 0.707, 1.2, 2 and 3 miss 0.3,
// 0.9 and 1.7.
const std::complex<long double> test_points[] = {{0, 0.3L}, {0, 0.9L}, {0, 1.7L}, {0.2L, 3.1L}, {-0.1L, 0.7L}, {0.5L, 0}};

// s^2 + (w/q) s + w^2, constant term first; with mirror the zeros' all-pass partner.
coefficients pair(long double w, long double q, bool mirror = false)
{
    // pair(2, 5) is {4, 0.4, 1} and pair(2, 5, true) is {4, -0.4, 1}: the same frequency with the
    // roots reflected in the imaginary axis. q must not be 0.
    return {w * w, (mirror ? -1 : 1) * w / q, 1};
}

// One run of a single pass. An expected entry {2, 1} in first place means that section 1 ends with
// the numerator of original section 2 over its own denominator; {2, 2} means the whole section
// moved. There must be one entry per section, or the vectors differ in length.
struct pass_case {
    const char* name;
    int pass;
    std::vector<section_spec> sections;
    std::vector<std::pair<int, int>> expected;  // origins (numerator, denominator) by section
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in
// failures; without it the struct would be dumped as raw bytes.
void PrintTo(const pass_case& c, std::ostream* os) { *os << c.name; }

class SectionOrderPass : public ::testing::TestWithParam<pass_case> {};

TEST_P(SectionOrderPass, MovesThePartsItShould)
{
    const pass_case& c = GetParam();
    auto m = cascade(c.sections);
    // The pass works in place, so the copy has to be taken first; it serves both for tracing
    // origins and as the reference value.
    auto before = std::make_unique<polyml>(*m);
    section_order::run_pass(*m, c.pass, false);
    EXPECT_EQ(origins(*before, *m), c.expected);
    // The per-section figures travel with their parts.
    for (int k = 1; k <= m->npol; ++k) {
        const auto [num, den] = origins(*before, *m)[static_cast<std::size_t>(k - 1)];
        // These two are fatal because num and den index the arrays below: a part that was not
        // found has origin 0 and would be compared with entry 0.
        ASSERT_GT(num, 0);
        ASSERT_GT(den, 0);
        // Qn and wn belong to the numerator, the other five figures to the denominator. With
        // origins {2, 1}, section 1 must show the Qn of section 2 but keep its own Qlo of 101.
        EXPECT_EQ(m->Qn[k], before->Qn[num]);
        EXPECT_EQ(m->wn[k], before->wn[num]);
        EXPECT_EQ(m->Q[k], before->Q[den]);
        EXPECT_EQ(m->wo[k], before->wo[den]);
        EXPECT_EQ(m->Qlo[k], before->Qlo[den]);
        EXPECT_EQ(m->wolo[k], before->wolo[den]);
        EXPECT_EQ(m->womid[k], before->womid[den]);
    }
    // A cascade is a product, so its value may change by rounding alone when factors change
    // places; hence a relative bound of 100 eps instead of equality.
    for (const auto s : test_points)
        EXPECT_LE(std::abs(value(*m, s) - value(*before, s)), 1e2L * eps * std::abs(value(*before, s)));
}

const coefficients first_pole_1 = {1, 1}, first_pole_3 = {3, 1};

// Each case starts out of order for its own pass and expects a change, so a pass that does nothing
// fails. In p5_zeros_to_the_nearest_poles, zeros at 3 and 1.2 sit over poles at 1 and 2;
// exchanging the numerators puts 1.2 with 1 and 3 with 2. The p13 and p14 denominators have a zero
// constant term, which makes the computed Q 0, so their third entry supplies the Q to sort by.
INSTANTIATE_TEST_SUITE_P(
    Passes, SectionOrderPass,
    ::testing::Values(
        pass_case{"p1_zero_pair_onto_its_identical_pole_pair", 1,
                  {{pair(2, 5, true), pair(1, 0.7L)}, {pair(1, 0.6L, true), pair(2, 5)}},
                  {{2, 1}, {1, 2}}},
        pass_case{"p2_first_order_allpass_numerator_moves_on", 2,
                  {{{-1, 1}, {1, 1}}, {{-3, 1}, {3, 1}}}, {{2, 1}, {1, 2}}},
        pass_case{"p3_quadratic_numerator_to_the_quadratic_denominator", 3,
                  {{{4, 0, 1}, first_pole_1}, {{0, 1}, pair(1.5L, 2)}}, {{2, 1}, {1, 2}}},
        pass_case{"p4_equal_shapes_by_ascending_q", 4,
                  {{{1}, pair(1, 3)}, {{2}, pair(1.2L, 1)}, {{3}, pair(0.8L, 2)}},
                  {{2, 2}, {3, 3}, {1, 1}}},
        pass_case{"p4_equal_q_by_pole_frequency", 4,
                  {{{1}, pair(2, 1)}, {{2}, pair(1, 1)}}, {{2, 2}, {1, 1}}},
        pass_case{"p4_forced_first_order_low_pass_first", 4,
                  {{{1}, pair(1, 1)}, {{2}, first_pole_1}}, {{2, 2}, {1, 1}}},
        pass_case{"p5_zeros_to_the_nearest_poles", 5,
                  {{{9, 0, 1}, pair(1, 0.8L)}, {{1.44L, 0, 1}, pair(2, 3)}}, {{2, 1}, {1, 2}}},
        pass_case{"p5_equal_pole_frequencies_higher_zero_with_higher_q", 5,
                  {{{9, 0, 1}, pair(1, 0.8L)}, {{4, 0, 1}, pair(1, 3)}}, {{2, 1}, {1, 2}}},
        pass_case{"p6_first_order_allpass_pairs_rejoin", 6,
                  {{{-3, 1}, {1, 1}}, {{-1, 1}, {3, 1}}}, {{2, 1}, {1, 2}}},
        pass_case{"p7_proper_sections_first", 7,
                  {{{2, 1}, first_pole_1}, {{1}, pair(1, 1)}}, {{2, 2}, {1, 1}}},
        pass_case{"p8_first_order_sections_by_pole", 8,
                  {{{1}, first_pole_3}, {{2}, first_pole_1}}, {{2, 2}, {1, 1}}},
        pass_case{"p9_allpass_like_sections_to_the_end_in_order", 9,
                  {{pair(1, 2, true), pair(1, 2)}, {{1}, pair(2, 1)}, {{-3, 1}, {3, 1}}},
                  {{2, 2}, {1, 1}, {3, 3}}},
        pass_case{"p10_smaller_constant_before_the_allpass_ones", 10,
                  {{{0.5L, 0, 1}, pair(1, 2)}, {{1}, pair(2, 1)}, {pair(3, 2, true), pair(3, 2)}},
                  {{2, 2}, {1, 1}, {3, 3}}},
        pass_case{"p11_matched_sections_by_q", 11,
                  {{pair(1, 4, true), pair(1, 4)}, {pair(2, 2, true), pair(2, 2)}}, {{2, 2}, {1, 1}}},
        pass_case{"p12_low_pass_sections_by_q", 12,
                  {{{1}, pair(1, 4)}, {{2}, pair(2, 2)}}, {{2, 2}, {1, 1}}},
        pass_case{"p13_double_zero_at_origin_by_q", 13,
                  {{{0, 0, 1}, {0, 1, 1}, 4}, {{0, 0, 2}, {0, 2, 1}, 2}}, {{2, 2}, {1, 1}}},
        pass_case{"p14_zero_at_origin_by_q", 14,
                  {{{0, 1}, {0, 1, 1}, 4}, {{0, 2}, {0, 2, 1}, 2}}, {{2, 2}, {1, 1}}},
        pass_case{"p15_first_order_zero_on_its_pole_by_pole", 15,
                  {{{3, 1}, first_pole_3}, {{1, 1}, first_pole_1}}, {{2, 2}, {1, 1}}},
        pass_case{"p16_first_order_low_pass_by_pole", 16,
                  {{{1}, first_pole_3}, {{2}, first_pole_1}}, {{2, 2}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The numerator deliberately does not match its denominator, so a pass that altered a section for
// want of a partner would show up here.
TEST(SectionOrder, OneSectionIsLeftAsItIsByEveryPass)
{
    for (int pass = 1; pass <= section_order::pass_count; ++pass) {
        auto m = cascade({{pair(2, 5, true), pair(1, 0.7L)}});
        auto before = std::make_unique<polyml>(*m);
        section_order::run_pass(*m, pass, false);
        EXPECT_TRUE(same_poly(m->section[1].num, before->section[1].num)) << pass;
        EXPECT_TRUE(same_poly(m->section[1].den, before->section[1].den)) << pass;
        EXPECT_EQ(m->Q[1], before->Q[1]) << pass;
    }
}

TEST(SectionOrder, SortThatNeverSettlesStopsAfterNpolToTheFourthComparisons)
{
    // Q values within 1e-5 of their neighbours but not of each other: the first must precede
    // the third by Q, the third the second and the second the first by pole frequency.
    auto m = cascade({{{1}, pair(3, 1), 1.0L}, {{1}, pair(2, 1), 1.000008L}, {{1}, pair(1, 1), 1.000016L}});
    // The return value counts comparisons, and three sections give the limit 3^4 = 81. The
    // frequencies 3, 2 and 1 close the cycle: Q differs by 8e-6 between neighbours, a tie, but by
    // 1.6e-5 between the outer two, which is decisive.
    EXPECT_EQ(section_order::run_pass(*m, 4, false), 81);
    // A cascade that settles takes fewer.
    auto settled = cascade({{{1}, pair(1, 3)}, {{1}, pair(1.2L, 1)}, {{1}, pair(0.8L, 2)}});
    EXPECT_LT(section_order::run_pass(*settled, 4, false), 81);
}

TEST(SectionOrder, ZPlaneRulePutsFirstOrderSectionsFirst)
{
    auto m = cascade({{{1, 1}, pair(1, 1)}, {{2, 1}, first_pole_3}});
    section_order::run_pass(*m, 4, true);
    EXPECT_EQ(m->section[1].den.or, 1);
    // Built afresh, because the first cascade has already been reordered and would not test the
    // other rule from the same start.
    auto s = cascade({{{1, 1}, pair(1, 1)}, {{2, 1}, first_pole_3}});
    section_order::run_pass(*s, 4, false);
    EXPECT_EQ(s->section[1].den.or, 2) << "the s-plane rule moves only the listed shapes";
}

TEST(SectionOrder, MoveSectionRotatesEitherWay)
{
    auto m = cascade({{{1}, pair(1, 1)}, {{2}, pair(2, 1)}, {{3}, pair(3, 1)}, {{4}, pair(4, 1)}});
    auto before = std::make_unique<polyml>(*m);
    // Set after the copy was taken, so that the tag marks this one record and shows whether fields
    // besides the polynomials move too.
    m->section[1].sigdig = 11;
    // Moving 1 to 3 shifts the sections between down by one, giving 2, 3, 1, 4; section 4 lies
    // outside the range and stays. The reverse call below restores the order.
    m->move_section(1, 3);
    EXPECT_EQ(origins(*before, *m), (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {1, 1}, {4, 4}}));
    EXPECT_EQ(m->section[3].sigdig, 11) << "the whole section record moves";
    EXPECT_EQ(m->womid[3], 301);
    m->move_section(3, 1);
    EXPECT_EQ(origins(*before, *m), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    m->move_section(2, 9);  // beyond npol: refused
    m->swap_sections(0, 1);  // section 0 never moves
    EXPECT_EQ(origins(*before, *m), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
}

TEST(SectionOrder, BandPassPairSplitByTheNumeratorExchangeKeepsItsValue)
{
    // Numerator s over pole pairs at 0.5 and 2 times the cut-off: the section with the lower
    // index becomes a low pass and the other a high pass, whichever has the lower frequency.
    auto m = cascade({{{0, 1}, pair(2, 3)}, {{0, 1}, pair(0.5L, 3)}});
    m->meml[1].param.cutfr = 1;
    auto before = std::make_unique<polyml>(*m);
    // Two numerators s become 1 and s^2. Their product is s^2 either way, so the cascade's value
    // must not change while the orders go from 1 and 1 to 0 and 2.
    m->exchange_section_numerators();
    // Section 1 holds the pole pair at 2, the higher frequency, which shows that the index decides
    // and not the frequency.
    EXPECT_EQ(m->section[1].num.or, 0);
    EXPECT_EQ(m->section[2].num.or, 2);
    m->pair_zeros_with_poles(false);
    EXPECT_EQ(m->section[1].num.or, 0) << "the low pass stays first";
    for (const auto s : test_points)
        EXPECT_LE(std::abs(value(*m, s) - value(*before, s)), 1e2L * eps * std::abs(value(*before, s)));
}

// ---- invariants on random cascades -----------------------------------------------------------

bool allpass_like(const polyml& m, int k)
{
    const polysl& n = m.section[k].num;
    const polysl& d = m.section[k].den;
    // Nonzero constants are required before the division by b0 below, and equal orders rule out
    // low-pass sections.
    if (n.or != d.or || n.co[0] == 0 || d.co[0] == 0) return false;
    const long double a0 = fabsl(n.co[0]), b0 = fabsl(d.co[0]);
    // The order is tested before co[1] is used. For {9, -1.5, 1} over {9, 1.5, 1} the constants
    // agree and the linear term is clearly nonzero, so it qualifies; {9, 0, 1} over the same
    // denominator does not. The sign of the linear term is not looked at, so (s + 3)/(s + 3)
    // qualifies as well.
    return n.or >= 1 && fabsl(n.co[1]) > 1e-6L * a0 / b0 && fabsl(a0 - b0) < 1e-6L * (a0 + b0);
}

std::vector<std::vector<long double>> multiset(const polyml& m, bool numerators)
{
    // Sorting the coefficient lists removes the section order but keeps duplicates, so comparing
    // two results detects a part that was lost, doubled or altered. Section 0 is left out.
    std::vector<std::vector<long double>> out;
    for (int k = 1; k <= m.npol; ++k) {
        const polysl& p = numerators ? m.section[k].num : m.section[k].den;
        out.emplace_back(p.co, p.co + p.or + 1);
    }
    std::sort(out.begin(), out.end());
    return out;
}

enum class family { elliptic, chebyshev2, allpass };

std::unique_ptr<polyml> random_cascade(family f, std::mt19937& rng)
{
    // Two draws from zd multiply w^2, so the zero frequency is w times their geometric mean, 1.05
    // to 4 times the pole frequency. With w = 1 and draws of 2 and 2 the numerator is {4, 0, 1}, a
    // zero at 2.
    std::uniform_real_distribution<double> wd(0.3, 3), qd(0.5, 12), zd(1.05, 4);
    const int pairs = std::uniform_int_distribution<int>(2, 6)(rng);
    const bool odd = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    std::vector<section_spec> specs;
    for (int i = 0; i < pairs; ++i) {
        const long double w = wd(rng), q = qd(rng);
        if (f == family::allpass)
            specs.push_back({pair(w, q, true), pair(w, q)});
        else if (f == family::elliptic || i > 0)
            specs.push_back({{w * w * zd(rng) * zd(rng), 0, 1}, pair(w, q)});
        else
            specs.push_back({{1}, pair(w, q)});  // a Chebyshev II of odd degree keeps one low pass
    }
    if (odd) {
        const long double p = wd(rng);
        if (f == family::allpass)
            specs.push_back({{-p, 1}, {p, 1}});
        else
            specs.push_back({{1}, {p, 1}});
    }
    // Shuffled before the cascade is built, so that the per-section figures and markers are
    // computed for the final positions.
    std::shuffle(specs.begin(), specs.end(), rng);
    auto m = cascade(specs);
    // Scramble the numerators among the second-order sections.
    for (int k = 1; k <= m->npol; ++k)
        for (int l = k + 1; l <= m->npol; ++l)
            if (m->section[k].num.or == 2 && m->section[l].num.or == 2 && std::uniform_int_distribution<int>(0, 1)(rng))
                m->swap_numerators(k, l);
    m->section[0].num = spoly({1.7L});
    return m;
}

TEST(SectionOrder, RandomCascadesKeepTheirValueAndPartsAndEndOrdered)
{
    // A fixed seed makes a failure repeatable; the trace below names the family and trial that
    // failed.
    std::mt19937 rng(93);
    for (const family f : {family::elliptic, family::chebyshev2, family::allpass}) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(::testing::Message() << "family " << static_cast<int>(f) << " trial " << trial);
            auto m = random_cascade(f, rng);
            auto before = std::make_unique<polyml>(*m);
            // Passes 1 to 4 run apart from the rest because the order by Q is checked as pass 4
            // leaves it; later passes regroup the sections by other criteria.
            for (int pass = 1; pass <= 4; ++pass) section_order::run_pass(*m, pass, false);
            for (int d = 1; d < m->npol; ++d)
                for (int e = d + 1; e <= m->npol; ++e) {
                    const polys2l& sd = m->section[d];
                    const polys2l& se = m->section[e];
                    if (sd.den.or == 2 && se.den.or == 2 && sd.num.or == se.num.or && m->Q[d] > 0 && m->Q[e] > 0) {
                        // Q values within 1e-5 of each other are a tie settled by frequency, so a
                        // slight descent is allowed: 1.000008 may stand before 1.0.
                        EXPECT_GE(m->Q[e], m->Q[d] * (1 - 1e-5L)) << d << " before " << e;
                    }
                }
            for (int pass = 5; pass <= section_order::pass_count; ++pass) section_order::run_pass(*m, pass, false);
            for (const auto s : test_points)
                EXPECT_LE(std::abs(value(*m, s) - value(*before, s)), 1e2L * eps * std::abs(value(*before, s)));
            EXPECT_EQ(multiset(*m, true), multiset(*before, true));
            EXPECT_EQ(multiset(*m, false), multiset(*before, false));
            bool seen_allpass = false;
            for (int k = 1; k <= m->npol; ++k) {
                if (allpass_like(*m, k))
                    seen_allpass = true;
                else
                    EXPECT_FALSE(seen_allpass) << "section " << k << " follows an all-pass-like section";
            }
            if (f == family::allpass) {
                // The scrambling may have put a zero pair over foreign poles, where the constants
                // w^2 differ. Passing here means that each numerator is again over a denominator
                // with the same constant term.
                for (int k = 1; k <= m->npol; ++k) EXPECT_TRUE(allpass_like(*m, k)) << "pairs kept, section " << k;
            }
        }
    }
}

// ---- outside truth: scipy's elliptic low passes ----------------------------------------------

polyl to_polyl(const std::vector<double>& c)
{
    polyl p(static_cast<int>(c.size()) - 1);
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i];
    return p;
}

TEST(SectionOrder, EllipticZerosJoinThePolesAnIndependentAssignmentGivesThem)
{
    for (const elliptic_pairing_case& c : elliptic_pairing_cases) {
        SCOPED_TRACE(c.order);
        const poly2l g(to_polyl(c.num), to_polyl(c.den));
        auto m = std::make_unique<polyml>();
        m->from_rational(g);
        // Start from the worst pairing: the zero pairs in reverse order.
        std::vector<int> quadratic;
        // Just sections with a quadratic on both sides take part; the section of a real pole has
        // no zero pair to exchange.
        for (int k = 1; k <= m->npol; ++k)
            if (m->section[k].num.or == 2 && m->section[k].den.or == 2) quadratic.push_back(k);
        ASSERT_EQ(quadratic.size(), c.pairs.size());
        // Stopping at half the length matters, since a full run would swap each pair back. Four
        // sections exchange 1 with 4 and 2 with 3; with an odd count the middle one stays.
        for (std::size_t i = 0; i < quadratic.size() / 2; ++i)
            m->swap_numerators(quadratic[i], quadratic[quadratic.size() - 1 - i]);
        auto before = std::make_unique<polyml>(*m);
        m->pair_zeros_with_poles(false);
        std::size_t matched = 0;
        for (int k = 1; k <= m->npol; ++k) {
            const polys2l& s = m->section[k];
            if (s.num.or != 2 || s.den.or != 2) continue;
            // For a conjugate pair the constant over the leading coefficient is the squared
            // magnitude, which is the form in which c.pairs lists poles and zeros.
            const long double pole = s.den.co[0] / s.den.co[2];
            const long double zero = s.num.co[0] / s.num.co[2];
            for (const auto& [p, z] : c.pairs)
                if (fabsl(pole - p) < 1e-9L * p) {
                    EXPECT_LT(fabsl(zero - z), 1e-9L * z) << "pole |p|^2 " << p;
                    // Counting the hits keeps the test from passing emptily: a pole that matches
                    // no listed entry would skip the zero check, and the total below would then
                    // fall short.
                    ++matched;
                }
        }
        EXPECT_EQ(matched, c.pairs.size());
        // Low-Q sections first, the low pass of the real pole among them.
        for (int k = 1; k < m->npol; ++k)
            if (m->section[k].den.or == 2 && m->section[k + 1].den.or == 2) { EXPECT_LE(m->Q[k], m->Q[k + 1] * (1 + 1e-5L)); }
        for (const auto s : test_points)
            EXPECT_LE(std::abs(value(*m, s) - value(*before, s)), 1e2L * eps * std::abs(value(*before, s)));
    }
}

}  // namespace

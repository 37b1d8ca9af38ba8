#include "numeric/poly2.h"
#include "numeric/polyml.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using poly_test::make;
using poly_test::close;
using poly_test::ratio;
using poly_test::section;

TEST(PolynomialValue, ShortcutsAtZeroAndOne)
{
    const polyl p = make<polyl>({0.1L, 0.2L, 0.3L});
    EXPECT_EQ(p.evaluate(0.0L), 0.1L);
    EXPECT_EQ(p.evaluate(1.0L), (0.1L + 0.2L) + 0.3L);
    EXPECT_EQ(make<polysl>({4, 5}).evaluate(0.0L), 4.0L);
    polyl empty_poly = make<polyl>({7, 1});
    empty_poly.or = -1;
    EXPECT_EQ(empty_poly.evaluate(3.0L), 7.0L);
}

TEST(PolynomialValue, AscendingPowersNotHorner)
{
    const polyl p = make<polyl>({0.1L, 0.2L, 0.3L, 0.7L});
    const long double x = 1.1L;
    long double power = 1;
    long double sum = p.co[0];
    for (int i = 1; i <= 3; ++i) {
        power = power * x;
        sum = sum + p.co[i] * power;
    }
    EXPECT_EQ(p.evaluate(x), sum);
    EXPECT_TRUE(relatively_near(p.evaluate(x), ((0.7L * x + 0.3L) * x + 0.2L) * x + 0.1L, 8));
}

TEST(PolynomialValue, ComplexPointsAndTheRealPath)
{
    const polyl p = make<polyl>({1, 0, 1});  // s^2 + 1
    const complexl at_j = p.evaluate(complexl(0, 1));
    EXPECT_EQ(at_j.re, 0.0L);
    EXPECT_EQ(at_j.im, 0.0L);
    const complexl at_two = p.evaluate(complexl(2, 0));
    EXPECT_EQ(at_two.re, 5.0L);
    EXPECT_EQ(at_two.im, 0.0L);
    const complexl at_1j = make<polyl>({1, 1}).evaluate(complexl(1, 1));
    EXPECT_TRUE(at_1j == complexl(2, 1));
    EXPECT_TRUE(make<polysl>({1, 1}).evaluate(complexl(0, 2)) == complexl(1, 2));
    // A tiny imaginary part takes the complex path: the result keeps an imaginary part.
    EXPECT_NE(make<polyl>({0, 1}).evaluate(complexl(0, 1e-20L)).im, 0.0L);
}

TEST(PolynomialValue, DescendingPowerForm)
{
    const polyl p = make<polyl>({2, 3, 4});  // (4 z^2 + 3 z + 2) / z^2
    EXPECT_EQ(p.evaluate_over_power(0.0L), 2.0L);
    EXPECT_EQ(p.evaluate_over_power(1.0L), 9.0L);
    EXPECT_TRUE(relatively_near(p.evaluate_over_power(2.0L), 4 + 1.5L + 0.5L, 4));
    EXPECT_TRUE(p.evaluate_over_power(cl_zero) == cl_zero);
    EXPECT_TRUE(make<polyl>({5}).evaluate_over_power(complexl(0, 3)) == complexl(5, 0));
    EXPECT_TRUE(make<polyl>({5}).evaluate_over_power(cl_zero) == cl_zero);
    EXPECT_TRUE(p.evaluate_over_power(complexl(2, 0)) == complexl(p.evaluate_over_power(2.0L), 0));
    // At z = j: (4 j^2 + 3 j + 2) / j^2 = (-2 + 3j) / -1 = 2 - 3j.
    const complexl at_j = p.evaluate_over_power(complexl(0, 1));
    EXPECT_EQ(at_j.re, 2.0L);
    EXPECT_EQ(at_j.im, -3.0L);
}

TEST(RationalValue, ClearedFunctionIsZeroEverywhere)
{
    const poly2l f;
    EXPECT_EQ(f.evaluate(0.0L), 0.0L);
    EXPECT_EQ(f.evaluate(2.0L), 0.0L);
    EXPECT_TRUE(f.evaluate(complexl(1, 1)) == cl_zero);
}

TEST(RationalValue, PoleAtTheOrigin)
{
    const poly2l f = ratio({3, 1}, {0, 1});  // (s + 3)/s
    EXPECT_EQ(f.evaluate(0.0L), 3.0L);
    const complexl s(0, 2);
    const complexl expected = complexl(3, 2) / s;
    EXPECT_TRUE(f.evaluate(s) == expected);
}

TEST(RationalValue, VanishingDenominatorGuards)
{
    EXPECT_EQ(ratio({1}, {1e-301L}).evaluate(2.0L), 0.0L);
    EXPECT_EQ(ratio({1}, {1e-300}).evaluate(2.0L), 1.0L / static_cast<long double>(1e-300));
    // At x = 0 no guard applies: a tiny constant divides.
    EXPECT_EQ(ratio({1}, {1e-301L}).evaluate(0.0L), 1.0L / 1e-301L);
    // The complex guard needs both parts inside the bound.
    poly2l f = ratio({1}, {1e-301L, 0, 0});
    f.den.or = 0;
    EXPECT_TRUE(f.evaluate(complexl(0, 1)) == cl_zero);
    const poly2l g = ratio({0, 1}, {1e-301L, 1});  // s / (s + 1e-301) at s = j: D = (1e-301, 1)
    const complexl v = g.evaluate(complexl(0, 1));
    EXPECT_TRUE(relatively_near(v.re, 1, 4));
}

TEST(RationalValue, RealAndComplexPointsAndMagnitude)
{
    const poly2l f = ratio({3}, {4, 1});  // 3/(s + 4)
    EXPECT_EQ(f.evaluate(1.0L), 3.0L / 5);
    EXPECT_EQ(f.evaluate(2.0L), 0.5L);
    const complexl at_two = f.evaluate(complexl(2, 0));
    EXPECT_EQ(at_two.re, 0.5L);
    EXPECT_EQ(at_two.im, 0.0L);
    EXPECT_TRUE(relatively_near(f.magnitude(complexl(0, 3)), 0.6L, 4));
    polys2l s;
    s.num = make<polysl>({3});
    s.den = make<polysl>({4, 1});
    EXPECT_EQ(s.evaluate(2.0L), 0.5L);
    EXPECT_TRUE(s.evaluate(complexl(0, 3)) == f.evaluate(complexl(0, 3)));
}

// The value of f at s by the general sequence: powers of s by repeated complex multiplication,
// terms added in ascending order, one complex division.
complexl general_sequence(const poly2l& f, complexl s)
{
    complexl n(f.num.co[0], 0);
    complexl d(f.den.co[0], 0);
    complexl power = cl_one;
    const int top = f.num.or > f.den.or ? f.num.or : f.den.or;
    for (int i = 1; i <= top; ++i) {
        power *= s;
        if (i <= f.num.or) n += f.num.co[i] * power;
        if (i <= f.den.or) d += f.den.co[i] * power;
    }
    return n / d;
}

bool same_bits(long double a, long double b)
{
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

// Frequency responses take a shorter path on the imaginary axis (each power of jw lies on one
// axis); its values are those of the general sequence bit for bit, signs of zero parts
// included: even and odd numerators, coefficients of +-1 and 0, w of 1 and -1, tiny and huge w,
// an overflowing power, a coefficient that is not a number and a negative-zero constant.
TEST(RationalValue, ImaginaryAxisMatchesTheGeneralSequence)
{
    // The elliptic low pass of order 8 (0.5 dB, 60 dB): only even powers in the numerator.
    const poly2l elliptic = ratio({0.08548204770423375L, 0, 0.16093373454987214L, 0, 0.10049331161463006L, 0,
                                   0.02231307148203851L, 0, 0.0009999999999999944L},
                                  {0.09054717746649231L, 0.3784062757401598L, 1.116459002026327L,
                                   1.804148960115043L, 3.0482435632045957L, 2.564721484056337L,
                                   3.025094171608472L, 1.136156143545604L, 1.0L});
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const poly2l cases[] = {elliptic,
                            ratio({0, 0, 0, 1}, {1, 2, 2, 1}),           // s^3 over a Butterworth
                            ratio({1, -1, 1, -1, 0, 1}, {-1, 1, 0, -1}),  // +-1 and 0 coefficients
                            ratio({-0.0L, 3}, {2, 1}),                   // negative-zero constant
                            ratio({1, nan}, {1, 1}),
                            ratio({1, 1e4000L, 1}, {1, 0, 1, 1})};
    const long double ws[] = {1, -1, 0.37L, -2.5L, 1e-3L, 1e3L, 1e-2000L, 1e2000L};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        for (long double w : ws) {
            const complexl s(0, w);
            const complexl expected = general_sequence(cases[c], s);
            const complexl got = cases[c].evaluate(s);
            EXPECT_TRUE(same_bits(got.re, expected.re) && same_bits(got.im, expected.im))
                << "case " << c << " w " << static_cast<double>(w) << ": " << static_cast<double>(got.re) << ", "
                << static_cast<double>(got.im) << " against " << static_cast<double>(expected.re) << ", "
                << static_cast<double>(expected.im);
        }
    }
    // A point off the axis still takes the general sequence.
    const complexl off(-0.25L, 0.8L);
    const complexl expected = general_sequence(elliptic, off);
    EXPECT_TRUE(elliptic.evaluate(off) == expected);
}

// A sectioned form with the given sections (numerator and denominator constants or first order).
std::unique_ptr<polyml> sectioned(bool parallel)
{
    auto m = std::make_unique<polyml>();
    m->sumvsprod = parallel ? 1 : 0;
    return m;
}

// The value of one section by the general sequence, with the rule of the rational functions
// that a denominator whose parts both lie below 1e-300 gives 0.
complexl general_section(const polys2l& f, complexl s)
{
    complexl d(f.den.co[0], 0);
    complexl power = cl_one;
    for (int i = 1; i <= f.den.or; ++i) {
        power *= s;
        d += f.den.co[i] * power;
    }
    if (std::fabs(d.re) < 1e-300L && std::fabs(d.im) < 1e-300L) return cl_zero;
    return general_sequence(poly2l(f.num, f.den), s);
}

// The response of a cascade on the jw axis forms the powers of jw once for all sections and
// tests the shortcuts of the division and the product only where one can apply; its values are
// those of the section-by-section general sequence bit for bit. Every second-order section with
// coefficients from {0, -0, 1, -1, 0.37, -2.5, 1e2500} (numerator equal to denominator, real and
// complex numerators, zero parts of the denominator at w = 1, a denominator beyond the range of
// the squared modulus, negative zeros) behind a gain of 3, and cascades of many sections.
TEST(SectionedValue, CascadeOnTheImaginaryAxisMatchesTheGeneralSequence)
{
    const long double values[] = {0, -0.0L, 1, -1, 0.37L, -2.5L, 1e2500L};
    const long double ws[] = {1, -1, 0.37L, 2.5L, 1e-3L, 1e3L};
    auto m = sectioned(false);
    m->section[0].num = make<polysl>({3});
    m->npol = 1;
    int mismatches = 0;
    for (long double a0 : values)
        for (long double a1 : values)
            for (long double a2 : values)
                for (long double b0 : values)
                    for (long double b1 : values) {
                        m->section[1].num = make<polysl>({a0, a1, a2});
                        m->section[1].den = make<polysl>({b0, b1, 1});
                        for (long double w : ws) {
                            const complexl s(0, w);
                            complexl expected(3, 0);
                            expected *= general_section(m->section[1], s);
                            const complexl got = m->evaluate(s);
                            if (!(same_bits(got.re, expected.re) && same_bits(got.im, expected.im)) && ++mismatches <= 5)
                                ADD_FAILURE() << "num " << static_cast<double>(a0) << " " << static_cast<double>(a1) << " "
                                              << static_cast<double>(a2) << " den " << static_cast<double>(b0) << " "
                                              << static_cast<double>(b1) << " w " << static_cast<double>(w);
                        }
                    }
    EXPECT_EQ(mismatches, 0);

    // Many sections, cascade and parallel: products and sums of the sections' general values.
    auto p = sectioned(true);
    m->npol = p->npol = 40;
    p->section[0].num = make<polysl>({0.5L});
    for (int i = 1; i <= 40; ++i) {
        const long double r = 0.05L * i;
        const polys2l sec = i % 3 == 0 ? section({r}, {r, 1})
                                       : section({r * r, i % 2 == 0 ? 0.0L : r, 1}, {1 + r, 0.3L + r, 1});
        m->section[i] = sec;
        p->section[i] = sec;
    }
    for (long double w : ws) {
        const complexl s(0, w);
        complexl product(3, 0);
        complexl sum(0.5L, 0);
        for (int i = 1; i <= 40; ++i) {
            product *= general_section(m->section[i], s);
            sum += general_section(p->section[i], s);
        }
        const complexl cascade = m->evaluate(s);
        const complexl parallel = p->evaluate(s);
        EXPECT_TRUE(same_bits(cascade.re, product.re) && same_bits(cascade.im, product.im)) << static_cast<double>(w);
        EXPECT_TRUE(same_bits(parallel.re, sum.re) && same_bits(parallel.im, sum.im)) << static_cast<double>(w);
    }
}

TEST(SectionedValue, ParallelCascadeAndEmptyForms)
{
    auto parallel = sectioned(true);
    parallel->section[0].num = make<polysl>({3});
    EXPECT_EQ(parallel->evaluate(2.0L), 3.0L);

    auto cascade = sectioned(false);
    cascade->section[0].num = make<polysl>({3});
    cascade->npol = 1;
    cascade->section[1].num = make<polysl>({1});
    cascade->section[1].den = make<polysl>({0, 1});
    EXPECT_EQ(cascade->evaluate(2.0L), 1.5L);
    const complexl s(0, 2);
    EXPECT_TRUE(cascade->evaluate(s) == complexl(3, 0) * (cl_one / s));
    EXPECT_TRUE(relatively_near(cascade->magnitude(s), 1.5L, 4));

    parallel->npol = -1;
    cascade->npol = -1;
    EXPECT_EQ(parallel->evaluate(2.0L), 0.0L);
    EXPECT_EQ(cascade->evaluate(2.0L), 1.0L);
    EXPECT_TRUE(parallel->evaluate(complexl(0, 1)) == cl_zero);
    EXPECT_TRUE(cascade->evaluate(complexl(0, 1)) == cl_one);
}

TEST(SectionedValue, ParallelFormAddsItsSections)
{
    auto m = sectioned(true);
    m->section[0].num = make<polysl>({0.5L});
    m->npol = 2;
    m->section[1].num = make<polysl>({1});
    m->section[1].den = make<polysl>({1, 1});
    m->section[2].num = make<polysl>({2});
    m->section[2].den = make<polysl>({3, 1});
    const complexl s(0.5L, 2);
    const complexl expected =
        (complexl(0.5L, 0) + m->section[1].evaluate(s)) + m->section[2].evaluate(s);
    EXPECT_TRUE(m->evaluate(s) == expected);
    EXPECT_EQ(m->evaluate(1.0L), 0.5L + 0.5L + 0.5L);
}

}  // namespace

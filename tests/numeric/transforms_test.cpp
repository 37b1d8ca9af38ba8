#include "numeric/poly2.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

// This file's own names, apart from those of the other tests compiled with it.
namespace transforms_test_file {

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using poly_test::is_poly;
using poly_test::make;
using poly_test::close;
using poly_test::ratio;
using poly_test::section;
using poly_test::refusal_counter;

complexl power(complexl z, int n)
{
    complexl r = cl_one;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) r = r * z;
    return n < 0 ? cl_one / r : r;
}

const complexl points[] = {complexl(0, 0.7L), complexl(0.25L, 1.3L), complexl(-0.5L, 2.5L)};

// ---------------------------------------------------------------------------------------------
// Trimming and normalisation

TEST(Trim, DropsVanishingLeadsAndMakesMonic)
{
    polyl empty_poly(-1);
    empty_poly.trim();
    EXPECT_TRUE(is_poly(empty_poly, {0}));
    EXPECT_TRUE(is_poly(trimmed(make<polyl>({4, 2, 0, 0})), {2, 1}));
    EXPECT_TRUE(is_poly(trimmed(make<polyl>({5})), {1}));
    EXPECT_TRUE(is_poly(trimmed(make<polyl>({0})), {0}));
    EXPECT_TRUE(is_poly(trimmed(make<polysl>({4, 2, 0, 0})), {2, 1}));
    EXPECT_TRUE(is_poly(trimmed(make<polysl>({0})), {0}));
    // 1e-309 vanishes for trimming (below the double range) ...
    EXPECT_TRUE(is_poly(trimmed(make<polyl>({2, 1, 1e-309L})), {2, 1}));
}

TEST(Normalize, DenominatorMadeMonic)
{
    poly2l f = ratio({4, 2}, {2, 0, 4});
    f.normalize();
    EXPECT_TRUE(is_poly(f.num, {1, 0.5}));
    EXPECT_TRUE(is_poly(f.den, {0.5, 0, 1}));

    poly2l unset = ratio({4, 2}, {2, 4});
    unset.num.or = -1;
    unset.normalize();
    EXPECT_TRUE(is_poly(unset.num, {0}) && is_poly(unset.den, {1}));

    poly2l zero_den = ratio({4, 2, 0}, {0, 0});
    zero_den.normalize();
    EXPECT_TRUE(is_poly(zero_den.num, {4, 2}));
    EXPECT_TRUE(is_poly(zero_den.den, {0}));

    // ... but normalisation drops only exact zeros.
    poly2l tiny_lead = ratio({1}, {2, 1e-309L});
    tiny_lead.normalize();
    EXPECT_EQ(tiny_lead.den.or, 1);
    EXPECT_EQ(tiny_lead.den.co[1], 1.0L);

    polys2l s = section({4, 2}, {2, 0, 4});
    s.normalize();
    EXPECT_TRUE(is_poly(s.num, {1, 0.5}));
    EXPECT_TRUE(is_poly(normalized(section({4, 2}, {2, 0, 4})).den, {0.5, 0, 1}));
    EXPECT_TRUE(is_poly(normalized(ratio({4, 2}, {2, 0, 4})).den, {0.5, 0, 1}));
}

struct ScaleCase {
    const char* name;
    std::vector<long double> input;
    std::vector<long double> output;
    long double r;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class NormalizeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(NormalizeScale, LowestCoefficientToMagnitudeOne)
{
    const ScaleCase& c = GetParam();
    polyl p;
    p.or = static_cast<int>(c.input.size()) - 1;
    for (int i = 0; i <= p.or; ++i) p.co[i] = c.input[i];
    long double r = -1;
    const polyl q = normalized_scale(p, r);
    EXPECT_TRUE(relatively_near(r, c.r, 4));
    ASSERT_EQ(q.or, static_cast<int>(c.output.size()) - 1);
    for (int i = 0; i <= q.or; ++i) {
        if (c.output[i] == 0)
            EXPECT_EQ(q.co[i], 0.0L);
        else
            EXPECT_TRUE(relatively_near(q.co[i], c.output[i], 8)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeScale,
    ::testing::Values(ScaleCase{"s2_plus_4", {4, 0, 1}, {1, 0, 1}, 2},
                      ScaleCase{"s2_plus_quarter", {0.25L, 0, 1}, {1, 0, 1}, 0.5L},
                      ScaleCase{"s3_plus_8s", {0, 8, 0, 1}, {0, 1, 0, 1}, 2 * sqrtl(2.0L)},
                      ScaleCase{"s2_minus_1", {-1, 0, 1}, {-1, 0, 1}, 1},
                      ScaleCase{"constant_kept", {5}, {5}, 1},
                      ScaleCase{"not_monic_first", {8, 0, 2}, {1, 0, 1}, 2},
                      ScaleCase{"all_zero", {0, 0, 0}, {0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NormalizeScaleShort, SameRuleForSections)
{
    polysl p = make<polysl>({4, 0, 1});
    long double r = 0;
    p.normalize_scale(r);
    EXPECT_TRUE(relatively_near(r, 2, 4));
    EXPECT_TRUE(relatively_near(p.co[0], 1, 4));
}

// Outside truth: the scaled polynomial's roots are the originals divided by r.
TEST(NormalizeScaleShort, RootsAreDividedByTheScale)
{
    polyl p = make<polyl>({6, 11, 6, 1});  // roots -1, -2, -3
    long double r = 0;
    p.normalize_scale(r);
    EXPECT_TRUE(relatively_near(r, cbrtl(6.0L), 8));
    for (long double root : {-1.0L, -2.0L, -3.0L})
        EXPECT_LE(fabsl(p.evaluate(root / r)), 64 * eps * 6);
}

// ---------------------------------------------------------------------------------------------
// Frequency scaling s -> x*s

TEST(ScaleVariable, Polynomials)
{
    EXPECT_TRUE(is_poly(scale_variable(make<polyl>({1, 1, 1}), 2), {1, 2, 4}));
    EXPECT_TRUE(is_poly(scale_variable(make<polyl>({1, 1, 1}), 1), {1, 1, 1}));
    EXPECT_TRUE(is_poly(scale_variable(make<polyl>({3}), 2), {3}));
    polyl p = make<polyl>({1, 1, 1});
    p.scale_variable_alt(3);
    EXPECT_TRUE(is_poly(p, {1, 3, 9}));
}

TEST(ScaleVariable, SectionsAreNormalisedEvenForXOne)
{
    polys2l s = section({2}, {2, 2});
    s.scale_variable(1);
    EXPECT_TRUE(is_poly(s.num, {1}) && is_poly(s.den, {1, 1}));
    const polys2l t = scale_variable(section({1}, {1, 1}), 2);
    EXPECT_TRUE(is_poly(t.num, {0.5}) && is_poly(t.den, {0.5, 1}));
}

TEST(ScaleVariable, RationalFunctionsAndTheirMidResistance)
{
    poly2l f = ratio({1}, {1, 1});
    f.scale_variable(2);
    EXPECT_EQ(f.param.rmid, 0.5);
    EXPECT_TRUE(is_poly(f.den, {0.5, 1}));
    const poly2l g = scale_variable(ratio({1}, {1, 1}), 2);
    EXPECT_EQ(g.param.rmid, 0.25);
    poly2l big = ratio({1}, {1, 1});
    big.param.rmid = 1e100;
    big.scale_variable(2);
    EXPECT_EQ(big.param.rmid, 1e100);

    const poly2l h = ratio({1, 2}, {3, 1, 1});
    const poly2l scaled = scale_variable(h, 1.5L);
    for (const complexl& s : points) EXPECT_TRUE(close(scaled.evaluate(s), h.evaluate(1.5L * s)));
}

// ---------------------------------------------------------------------------------------------
// Low pass to high pass s -> x/s

TEST(LowpassToHighpass, Polynomials)
{
    EXPECT_TRUE(is_poly(lowpass_to_highpass(make<polyl>({0, 1, 1}), 1), {1, 1}));
    EXPECT_TRUE(is_poly(lowpass_to_highpass(make<polyl>({1, 3, 2}), 2), {8, 6, 1}));
    EXPECT_TRUE(is_poly(lowpass_to_highpass(make<polyl>({7}), 2), {7}));
    // |p(1)| = 0 for s^2 - 1: the reference is 1, nothing is dropped.
    EXPECT_TRUE(is_poly(lowpass_to_highpass(make<polyl>({-1, 0, 1}), 1), {1, 0, -1}));
    polyl p = make<polyl>({1, 3, 2});
    p.lowpass_to_highpass(2, p);  // into itself
    EXPECT_TRUE(is_poly(p, {8, 6, 1}));
}

TEST(LowpassToHighpass, RationalFunctionIsNotBalanced)
{
    // F = (s + 3)/(s^2 + s): n = 1, m = 2, one root at the origin in the denominator.
    const poly2l f = ratio({3, 1}, {0, 1, 1});
    const long double x = 2;
    const poly2l g = lowpass_to_highpass(f, x);
    EXPECT_EQ(g.num.or, 1);
    EXPECT_EQ(g.den.or, 1);
    // F(x/s) * s^(n - m) * x^(dD - dN) with dD = 1, dN = 0.
    for (const complexl& s : points) {
        const complexl expected = f.evaluate(x / s) * power(s, 1 - 2) * x;
        EXPECT_TRUE(close(g.evaluate(s), expected));
    }
    const poly2l constants = ratio({3}, {2});
    EXPECT_TRUE(lowpass_to_highpass(constants, 5) == constants);
}

// ---------------------------------------------------------------------------------------------
// Inversion s -> 1/s

TEST(InvertVariable, ReversesAgainstTheLargerOrder)
{
    const poly2l f = ratio({2, 1}, {1, 3, 1});
    const poly2l g = invert_variable(f);
    EXPECT_TRUE(is_poly(g.num, {0, 1, 2}));
    EXPECT_TRUE(is_poly(g.den, {1, 3, 1}));
    for (const complexl& s : points) EXPECT_TRUE(close(g.evaluate(s), f.evaluate(cl_one / s)));

    const poly2l h = invert_variable(ratio({0, 1}, {1, 1}));
    EXPECT_TRUE(is_poly(h.num, {1}) && is_poly(h.den, {1, 1}));
    const poly2l zero_num = invert_variable(ratio({0}, {1, 2, 3}));
    EXPECT_EQ(zero_num.num.or, 2);
    EXPECT_TRUE(is_poly(zero_num.den, {3, 2, 1}));
    const polys2l s = invert_variable(section({1, 2}, {3}));
    EXPECT_TRUE(is_poly(s.num, {2, 1}) && is_poly(s.den, {0, 3}));
    EXPECT_TRUE(invert_variable(ratio({2}, {3})) == ratio({2}, {3}));
}

// ---------------------------------------------------------------------------------------------
// Low pass to band pass and band stop

TEST(BandTransforms, PolynomialImages)
{
    EXPECT_TRUE(is_poly(make<polyl>({1, 1}).lowpass_to_bandpass(1), {1, 1, 1}));
    EXPECT_TRUE(is_poly(make<polyl>({1, 1}).lowpass_to_bandstop(1), {1, 1, 1}));
    EXPECT_TRUE(is_poly(make<polyl>({1, 2}).lowpass_to_bandpass(1), {2, 1, 2}));
    EXPECT_TRUE(is_poly(make<polyl>({1, 2}).lowpass_to_bandstop(1), {1, 2, 1}));
    EXPECT_TRUE(is_poly(make<polysl>({1, 2}).lowpass_to_bandpass(1), {2, 1, 2}));
    EXPECT_TRUE(is_poly(make<polysl>({1, 2}).lowpass_to_bandstop(1), {1, 2, 1}));
    EXPECT_TRUE(is_poly(make<polyl>({3}).lowpass_to_bandpass(2), {3}));
}

// Images of several orders in turn, longer before shorter and the two kinds interleaved (the
// powers of (s^2 + 1) and w s behind the images are formed once per call): each equals
// (w s)^n p((s^2 + 1)/(w s)), or (s^2 + 1)^n p(w s/(s^2 + 1)), at every point, to 1e-9 of its
// size (the coefficient form of an order-40 image loses up to 1e-10 evaluated there; a power
// of the wrong order misses by its whole size).
TEST(BandTransforms, ImagesOfSeveralOrdersInTurnMatchTheSubstitution)
{
    const long double w = 0.3L;
    for (const int n : {12, 3, 20, 7, 1, 16}) {
        polyl p(n);
        for (int i = 0; i <= n; ++i) p.co[i] = (i % 3 == 1 ? -1 : 1) * (1 + 0.125L * i);
        for (const bool band_pass : {true, false}) {
            const polyl image = band_pass ? p.lowpass_to_bandpass(w) : p.lowpass_to_bandstop(w);
            EXPECT_EQ(image.or, 2 * n) << n;
            for (const complexl& s : points) {
                const complexl u = s * s + cl_one;
                const complexl ws = complexl(w, 0) * s;
                const complexl want = band_pass ? p.evaluate(u / ws) * power(ws, n) : p.evaluate(ws / u) * power(u, n);
                const complexl got = image.evaluate(s);
                EXPECT_LE(abs(got - want), 1e-9L * abs(want)) << n << (band_pass ? " band pass" : " band stop");
            }
        }
    }
}

// The image as its definition forms it, term by term: (w s)^(n-j) times p_j times
// (s^2 + 1)^j (band stop: the powers exchanged), the powers by pow, summed in the order of j.
polyl image_by_definition(const polyl& p, long double w, bool band_pass)
{
    const int n = p.or;
    if (n <= 0) return p;
    const polyl a = make<polyl>({1, 0, 1});
    const polyl b = make<polyl>({0, w});
    polyl result;
    for (int j = 0; j <= n; ++j) {
        polyl term = pow(b, band_pass ? n - j : j);
        term.scale_poly(p.co[j]);
        term *= pow(a, band_pass ? j : n - j);
        result += term;
    }
    return result;
}

// The same value in every bit: equal, and of the same sign where zero.
bool same_bits(long double x, long double y)
{
    return (x == y && std::signbit(x) == std::signbit(y)) || (std::isnan(x) && std::isnan(y));
}

// Every coefficient of every image in every bit as the definition forms it (the terms of the
// image are formed without their convolutions): zero and negative-zero coefficients, signs
// mixed, tiny and large values, an even polynomial of negative coefficients, orders 1 to 36,
// widths below and above 1, and a width of 0 and an infinite coefficient, which go the general
// way.
TEST(BandTransforms, ImagesEqualTheTermByTermDefinitionInEveryBit)
{
    const long double values[] = {1.5L, -0.0L, 0.0L, -2.25L, 1e-30L, -7e25L, 0.3L, 1.0L, -1.0L, 3.0L};
    int cases = 0;
    for (const long double w : {0.05L, 0.3L, 1.0L, 2.5L, 0.0L}) {
        for (int n = 1; n <= 40; n += (n < 8 ? 1 : 7)) {
            for (int shift = 0; shift < 4; ++shift) {
                polyl p(n);
                for (int i = 0; i <= n; ++i) p.co[i] = values[(3 * i + 7 * shift + n) % 10];
                if (shift == 2 && w == 1.0L) p.co[n / 2] = INFINITY;
                // An even polynomial of negative coefficients with negative zeros between them:
                // its image's zero slots gather zeros of one sign only.
                if (shift == 3)
                    for (int i = 0; i <= n; ++i) p.co[i] = i % 2 == 0 ? -(1 + 0.5L * i) : -0.0L;
                for (const bool band_pass : {true, false}) {
                    const polyl got = band_pass ? p.lowpass_to_bandpass(w) : p.lowpass_to_bandstop(w);
                    const polyl want = image_by_definition(p, w, band_pass);
                    ASSERT_EQ(got.or, want.or) << n << " " << static_cast<double>(w);
                    for (int i = 0; i <= got.or; ++i)
                        EXPECT_TRUE(same_bits(got.co[i], want.co[i]))
                            << "order " << n << ", w " << static_cast<double>(w) << (band_pass ? " pass" : " stop")
                            << ", s^" << i << ": " << static_cast<double>(got.co[i]) << " vs "
                            << static_cast<double>(want.co[i]);
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 5 * 12 * 4 * 2);
}

TEST(BandTransforms, ImagesThatWouldNotFitAreRefused)
{
    refusal_counter counter;
    const polysl cubic = make<polysl>({1, 1, 1, 1});
    EXPECT_TRUE(is_poly(cubic.lowpass_to_bandpass(1), {1, 1, 1, 1}));
    EXPECT_TRUE(is_poly(cubic.lowpass_to_bandstop(1), {1, 1, 1, 1}));
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(polyl(101, 1.0L).lowpass_to_bandpass(1).or, 202);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(polyl(102, 1.0L).lowpass_to_bandpass(1).or, 102);
    EXPECT_EQ(counter.count(), 3);
}

// Outside truth: the textbook band-pass image of the first-order section 1/(s + 1) is
// w s/(s^2 + w s + 1); the in-place form balances it to s/(s^2 + w s + 1) (a factor w^(n - m)),
// the by-value form leaves 1/(s^2 + w s + 1) (a factor (w s)^(n - m)).
TEST(BandTransforms, FirstOrderSectionGivesTheTextbookBandPass)
{
    const long double w = 0.25L;
    poly2l in_place = ratio({1}, {1, 1});
    in_place.lowpass_to_bandpass(w);
    EXPECT_TRUE(is_poly(in_place.num, {0, 1}));
    EXPECT_TRUE(is_poly(in_place.den, {1, w, 1}));
    const poly2l by_value = lowpass_to_bandpass(ratio({1}, {1, 1}), w);
    EXPECT_TRUE(is_poly(by_value.num, {1}));
    EXPECT_TRUE(is_poly(by_value.den, {1, w, 1}));
    polys2l s = section({1}, {1, 1});
    s.lowpass_to_bandpass(w);
    EXPECT_TRUE(is_poly(s.num, {0, 1}) && is_poly(s.den, {1, w, 1}));
}

// A second-order Butterworth section: both forms agree with F((s^2 + 1)/(w s)) times their
// stated factors at every point.
TEST(BandTransforms, SecondOrderSectionByValueAndInPlace)
{
    const long double w = 0.4L;
    const poly2l f = ratio({1}, {1, sqrtl(2.0L), 1});
    poly2l in_place = f;
    in_place.lowpass_to_bandpass(w);
    const poly2l by_value = lowpass_to_bandpass(f, w);
    EXPECT_EQ(in_place.num.or, 2);
    EXPECT_EQ(in_place.den.or, 4);
    EXPECT_EQ(by_value.num.or, 0);
    for (const complexl& s : points) {
        const complexl mapped = f.evaluate((s * s + cl_one) / (w * s));
        EXPECT_TRUE(close(in_place.evaluate(s), mapped * power(complexl(w, 0), -2)));
        EXPECT_TRUE(close(by_value.evaluate(s), mapped * power(w * s, -2)));
    }
}

TEST(BandTransforms, BandStopAgreesWithTheSubstitution)
{
    const long double w = 0.6L;
    const polyl p = make<polyl>({1, 2, 2, 1});
    const polyl q = p.lowpass_to_bandstop(w);
    ASSERT_EQ(q.or, 6);
    for (const complexl& s : points) {
        const complexl a = s * s + cl_one;
        EXPECT_TRUE(close(q.evaluate(s), p.evaluate(w * s / a) * power(a, 3)));
    }
}

TEST(BandTransforms, ConstantFunctionsAreLeftAlone)
{
    poly2l f = ratio({2}, {3});
    f.lowpass_to_bandpass(0.5L);
    EXPECT_TRUE(is_poly(f.num, {2}) && is_poly(f.den, {3}));
}

}  // namespace

}  // namespace transforms_test_file

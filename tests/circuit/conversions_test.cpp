// Three-element conversions: Norton steps, the Norton pair ratios, star-delta and wrappers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "circuit/conversions.h"
#include "numeric/complexl.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace conversions_test_file {

namespace {

constexpr long double eps = std::numeric_limits<long double>::epsilon();

void expect_close(long double actual, long double expected, long double tol = 64 * eps)
{
    EXPECT_NEAR(actual, expected, tol * std::fmax(1.0L, std::fabs(expected)));
}

TEST(GuardedReciprocal, Limits)
{
    EXPECT_EQ(guarded_reciprocal(ten_100), 0.0L);
    EXPECT_EQ(guarded_reciprocal(-2e100L), 0.0L);
    EXPECT_EQ(guarded_reciprocal(0.0L), ten_100);
    EXPECT_NEAR(guarded_reciprocal(0.0L), 1e100L, 64 * eps * 1e100L);
    EXPECT_EQ(guarded_reciprocal(4.0L), 0.25L);
    EXPECT_EQ(guarded_reciprocal(-0.5L), -2.0L);
}

TEST(NortonStep, RatioOneAndZero)
{
    long double a = 1, b = 2, c = 3;
    EXPECT_TRUE(norton_step(1.0L, a, b, c, true, true, false));
    EXPECT_EQ(a, 1.0L);
    EXPECT_EQ(b, 2.0L);
    EXPECT_EQ(c, 3.0L);
    EXPECT_FALSE(norton_step(0.0L, a, b, c, false, false, true));
    EXPECT_EQ(a, 1.0L);
    EXPECT_EQ(b, 2.0L);
    EXPECT_EQ(c, 3.0L);
}

struct norton_case {
    const char* name;
    bool series, capacitor, reverse;
    long double A, B, C;
    long double eA, eB, eC;
};

void PrintTo(const norton_case& k, std::ostream* os) { *os << k.name; }

class NortonRow : public testing::TestWithParam<norton_case> {};

// x = 2 on each row of the step, values worked by hand.
TEST_P(NortonRow, RatioTwo)
{
    const norton_case& k = GetParam();
    long double A = k.A, B = k.B, C = k.C;
    ASSERT_TRUE(norton_step(2.0L, A, B, C, k.series, k.capacitor, k.reverse));
    expect_close(A, k.eA);
    expect_close(B, k.eB);
    expect_close(C, k.eC);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, NortonRow,
    testing::Values(
        // B = 0.5, P = A/4 = 0.25, d = 0.5, Q = 1.5, P = 0.25 - 0.25 = 0.
        norton_case{"SeriesCapacitor", true, true, false, 1, 1, 1, 0, 0.5L, 1.5L},
        norton_case{"SeriesCapacitorReversed", true, true, true, 1, 1, 1, 1.5L, 0.5L, 0},
        // P = 0.25, t = 1/(1-2) = -1, Q = 1 par -1 -> 1e100 ... use C = 3: 3*-1/2 = -1.5;
        // P = 0.25 par 0.5 = 1/6; B = 0.5.
        norton_case{"ShuntCapacitor", false, true, false, 1, 1, 3, 1.0L / 6, 0.5L, -1.5L},
        // P = 4, d = -1, Q = 0, P = 4 + 2 = 6, B = 2.
        norton_case{"ShuntInductor", false, false, false, 1, 1, 1, 6, 2, 0},
        // B = 2, P = 4, t = 2, Q = 1 par 2 = 2/3, P = 4 par -4 ... use A = 2: P = 8 par -4 = -8.
        norton_case{"SeriesInductor", true, false, false, 2, 1, 1, -8, 2, 2.0L / 3}),
    [](const testing::TestParamInfo<norton_case>& info) { return std::string(info.param.name); });

TEST(NortonPairRatios, LinearCaseAndSwap)
{
    long double o1 = 0, o2 = 0;
    // X = 0: r = Z/Y = 1, s = A/(P - rC) = 1/2; without capacitor the outputs are reciprocals.
    ASSERT_TRUE(norton_pair_ratios(1, 1, 1, 1, 2, 1, 0, 0, false, false, o1, o2));
    expect_close(o1, 2.0L);
    expect_close(o2, 1.0L);
    // Swapped outer pairs: r = 2, s = 1, outputs exchanged, then reciprocals.
    ASSERT_TRUE(norton_pair_ratios(1, 1, 1, 1, 2, 1, 0, 0, true, false, o1, o2));
    expect_close(o1, 0.5L);
    expect_close(o2, 1.0L);
}

TEST(NortonPairRatios, QuadraticCaseTakesTheQualifyingRoot)
{
    long double s = 0, r = 0;
    ASSERT_TRUE(norton_pair_ratios(1, 2, 3, 4, 5, 6, 7, 8, false, true, s, r));
    // With the capacitor inputs: A = 2, C = 6, g3 = 1, g4 = 1/5, gm = 1/3, g8 = 1/7, e = 8.
    const long double A = 2, C = 6, g3 = 1, g4 = 0.2L, gm = 1.0L / 3, g8 = 1.0L / 7, e = 8;
    const long double P = A + 4 + C, S = g3 + gm + g4;
    const long double X = 2 * (g8 * A - g3 * e), Y = g3 * C - g4 * A, Z = g3 * P - S * A;
    EXPECT_GT(r, 0.0L);
    EXPECT_GT(s, 0.0L);
    expect_close(X / 2 * r * r - Y * r + Z, 0.0L, 1e3L * eps);
    expect_close(s, A / (P - r * C - r * r * e), 1e3L * eps);
}

TEST(NortonPairRatios, FailureLeavesOutputsAtOne)
{
    long double o1 = 7, o2 = 7;
    // X = 0 and Y = 0: g8 = e = 0 and g3 C = g4 A.
    EXPECT_FALSE(norton_pair_ratios(1, 1, 1, 1, 1, 1, 0, 0, false, false, o1, o2));
    EXPECT_EQ(o1, 1.0L);
    EXPECT_EQ(o2, 1.0L);
}

struct star_case {
    const char* name;
    long double a, b, c;
    long double ea, eb, ec;
};

void PrintTo(const star_case& k, std::ostream* os) { *os << k.name; }

class StarDelta : public testing::TestWithParam<star_case> {};

TEST_P(StarDelta, Values)
{
    const star_case& k = GetParam();
    long double a = k.a, b = k.b, c = k.c;
    ASSERT_TRUE(star_delta(a, b, c));
    expect_close(a, k.ea);
    expect_close(b, k.eb);
    expect_close(c, k.ec);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, StarDelta,
    testing::Values(star_case{"Ones", 1, 1, 1, 1.0L / 3, 1.0L / 3, 1.0L / 3},
                    star_case{"OneTwoThree", 1, 2, 3, 3.0L / 11, 2.0L / 11, 1.0L / 11}),
    [](const testing::TestParamInfo<star_case>& info) { return std::string(info.param.name); });

TEST(StarDelta, ZeroValueOrZeroSumFails)
{
    long double a = 0, b = 2, c = 3;
    EXPECT_FALSE(star_delta(a, b, c));
    EXPECT_EQ(b, 2.0L);
    a = 1, b = 1, c = -0.5L;  // 1 - 0.5 - 0.5 = 0
    EXPECT_FALSE(star_delta(a, b, c));
    EXPECT_EQ(c, -0.5L);
    EXPECT_FALSE(star_delta_reciprocal_out(a, b, c));
    EXPECT_EQ(a, 1.0L);
    EXPECT_EQ(c, -0.5L);
    a = 1, b = 1, c = -2;  // reciprocals 1, 1, -0.5 sum to zero products
    EXPECT_FALSE(star_delta_reciprocal_in(a, b, c));
    EXPECT_EQ(a, 1.0L);
    EXPECT_EQ(c, -2.0L);
    a = 0, b = 1, c = 1;
    EXPECT_FALSE(star_delta_reciprocal_in(a, b, c));
    EXPECT_FALSE(star_delta_reciprocal_out(a, b, c));
    EXPECT_EQ(b, 1.0L);
}

TEST(StarDelta, OrShiftMovesAnLSection)
{
    long double a = 0, b = 2, c = 3;
    EXPECT_TRUE(star_delta_reciprocal_out_or_shift(a, b, c));
    EXPECT_EQ(a, 2.0L);
    EXPECT_EQ(b, 3.0L);
    EXPECT_EQ(c, 0.0L);
    a = 4, b = 5, c = 0;
    EXPECT_TRUE(star_delta_reciprocal_in_or_shift(a, b, c));
    EXPECT_EQ(a, 0.0L);
    EXPECT_EQ(b, 4.0L);
    EXPECT_EQ(c, 5.0L);
}

TEST(StarDelta, AddMiddle)
{
    long double a = 1, b = 2, c = 3;
    EXPECT_TRUE(add_middle_to_ends(a, b, c));
    EXPECT_EQ(a, 3.0L);
    EXPECT_EQ(c, 5.0L);
    a = 0, b = 2, c = 3;  // shifted to (2, 3, 0), then the middle added
    EXPECT_TRUE(star_delta_reciprocal_in_add_middle(a, b, c));
    EXPECT_EQ(a, 5.0L);
    EXPECT_EQ(b, 3.0L);
    EXPECT_EQ(c, 3.0L);
}

// Two-port admittance matrix (y11, y12, y22) of a T of impedances z1 (series), z2 (shunt),
// z3 (series), from the inverse of its impedance matrix.
struct y_matrix {
    complexl y11, y12, y22;
};

y_matrix t_admittances(complexl z1, complexl z2, complexl z3)
{
    const complexl z11 = z1 + z2, z22 = z3 + z2, z12 = z2;
    const complexl det = z11 * z22 - z12 * z12;
    return {z22 / det, -z12 / det, z11 / det};
}

// A Pi of admittances ya (shunt), yb (series), yc (shunt).
y_matrix pi_admittances(complexl ya, complexl yb, complexl yc)
{
    return {ya + yb, -yb, yc + yb};
}

void expect_same(const y_matrix& p, const y_matrix& q)
{
    for (auto [u, v] : {std::pair{p.y11, q.y11}, {p.y12, q.y12}, {p.y22, q.y22}}) {
        EXPECT_NEAR(u.re, v.re, 1e4L * eps * abs(v));
        EXPECT_NEAR(u.im, v.im, 1e4L * eps * abs(v));
    }
}

TEST(StarDelta, CapacitorTBecomesAnEquivalentPi)
{
    const long double c1 = 2e-9L, c2 = 5e-9L, c3 = 3e-9L;
    long double a = c1, b = c2, c = c3;
    ASSERT_TRUE(star_delta_reciprocal_in(a, b, c));
    for (long double w : {1e5L, 1e6L, 3e7L}) {
        const complexl s(0.0L, w);
        const y_matrix t = t_admittances(1.0L / (s * c1), 1.0L / (s * c2), 1.0L / (s * c3));
        expect_same(pi_admittances(s * a, s * b, s * c), t);
    }
}

TEST(StarDelta, InductorTBecomesAnEquivalentPi)
{
    const long double l1 = 1e-6L, l2 = 4e-6L, l3 = 2.5e-6L;
    long double a = l1, b = l2, c = l3;
    ASSERT_TRUE(star_delta_reciprocal_out(a, b, c));
    for (long double w : {1e5L, 1e6L, 3e7L}) {
        const complexl s(0.0L, w);
        const y_matrix t = t_admittances(s * l1, s * l2, s * l3);
        expect_same(pi_admittances(1.0L / (s * a), 1.0L / (s * b), 1.0L / (s * c)), t);
    }
}

TEST(StarDelta, CapacitorPiBecomesAnEquivalentT)
{
    const long double ca = 2e-9L, cb = 1e-9L, cc = 7e-9L;
    long double a = ca, b = cb, c = cc;
    ASSERT_TRUE(star_delta_reciprocal_out(a, b, c));
    for (long double w : {1e5L, 1e6L}) {
        const complexl s(0.0L, w);
        const y_matrix pi = pi_admittances(s * ca, s * cb, s * cc);
        expect_same(t_admittances(1.0L / (s * a), 1.0L / (s * b), 1.0L / (s * c)), pi);
    }
}

}  // namespace

}  // namespace conversions_test_file

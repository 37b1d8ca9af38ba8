// The relative comparison against its defining rule: exact equality first, an absolute bound
// against an exact zero, otherwise a tolerance relative to the mean of the two values.
#include "numeric/nearly_equal.h"

#include <gtest/gtest.h>

#include "numeric/complexl.h"

#include <limits>
#include <string>

// This file's own names, apart from those of the other tests compiled with it.
namespace nearly_equal_test_file {

namespace {

struct comparison {
    const char* name;
    long double a;
    long double b;
    double tol;
    bool same;
};

void PrintTo(const comparison& c, std::ostream* os) { *os << c.name; }

class NearlyEqual : public ::testing::TestWithParam<comparison> {};

TEST_P(NearlyEqual, FollowsTheRule)
{
    const comparison& c = GetParam();
    EXPECT_EQ(nearly_equal(c.a, c.b, c.tol), c.same);
    // The rule is symmetric in its two values.
    EXPECT_EQ(nearly_equal(c.b, c.a, c.tol), c.same);
}

constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
constexpr long double inf = std::numeric_limits<long double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, NearlyEqual,
    ::testing::Values(comparison{"WithinRelativeTolerance", 1.0L, 1.0L + 1e-11L, 1e-10, true},
                      comparison{"OutsideRelativeTolerance", 1.0L, 1.001L, 1e-5, false},
                      comparison{"AbsoluteBoundAgainstZero", 0.0L, 1e-12L, 1e-10, true},
                      comparison{"BeyondAbsoluteBound", 0.0L, 1e-9L, 1e-10, false},
                      comparison{"OppositeSignsNeverMatch", 3.0L, -3.0L, 10.0, false},
                      comparison{"ZeroToleranceExact", 5.0L, 5.0L, 0.0, true},
                      comparison{"ZeroToleranceInexact", 5.0L, 5.000001L, 0.0, false},
                      comparison{"NegativeToleranceExact", 2.0L, 2.0L, -1.0, true},
                      comparison{"NanNeverMatches", nan, nan, 1.0, false},
                      comparison{"NanAgainstNumber", nan, 1.0L, 1.0, false},
                      comparison{"EqualInfinities", inf, inf, 1e-5, true},
                      // |1 - 3| = 2 against tol * (1 + 3) / 2: relative to the mean, not to
                      // either value, and strict (every number here is exact).
                      comparison{"RelativeToTheMean", 1.0L, 3.0L, 1.01, true},
                      comparison{"StrictAtTheBound", 1.0L, 3.0L, 1.0, false},
                      comparison{"SignedZerosAreEqual", 0.0L, -0.0L, 0.0, true}),
    [](const ::testing::TestParamInfo<comparison>& info) { return std::string(info.param.name); });


// The double and mixed widths widen exactly: each gives the core's answer on the same numbers.
struct double_comparison {
    const char* name;
    double a;
    double b;
    double tol;
    bool same;
};

void PrintTo(const double_comparison& c, std::ostream* os) { *os << c.name; }

class NearlyEqualWidths : public ::testing::TestWithParam<double_comparison> {};

TEST_P(NearlyEqualWidths, AgreeWithTheCore)
{
    const double_comparison& c = GetParam();
    EXPECT_EQ(nearly_equal_double(c.a, c.b, c.tol), c.same);
    EXPECT_EQ(nearly_equal_double(c.b, c.a, c.tol), c.same);
    EXPECT_EQ(nearly_equal_mixed(c.a, c.b, c.tol), c.same);
    EXPECT_EQ(nearly_equal_mixed(c.b, c.a, c.tol), c.same);
    EXPECT_EQ(nearly_equal_core(c.a, c.b, c.tol), c.same);
}

constexpr double dnan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, NearlyEqualWidths,
    ::testing::Values(double_comparison{"WithinRelativeTolerance", 1.0, 1.0 + 1e-11, 1e-10, true},
                      double_comparison{"OutsideRelativeTolerance", 1.0, 1.001, 1e-5, false},
                      double_comparison{"AbsoluteBoundAgainstZero", 0.0, 1e-12, 1e-10, true},
                      double_comparison{"BeyondAbsoluteBound", 1e-9, 0.0, 1e-10, false},
                      double_comparison{"OppositeSigns", -2.5, 2.5, 100.0, false},
                      double_comparison{"ZeroToleranceExact", 5.0, 5.0, 0.0, true},
                      double_comparison{"ZeroToleranceInexact", 5.0, 5.000001, 0.0, false},
                      double_comparison{"NanNeverMatches", dnan, dnan, 1.0, false},
                      double_comparison{"RelativeToTheMean", 1.0, 3.0, 1.01, true},
                      double_comparison{"StrictAtTheBound", 1.0, 3.0, 1.0, false}),
    [](const ::testing::TestParamInfo<double_comparison>& info) {
        return std::string(info.param.name);
    });

// The mixed form keeps the extended operand: a difference below double resolution still counts.
TEST(NearlyEqualMixed, KeepsTheExtendedOperand)
{
    const long double a = 1.0L + 4 * std::numeric_limits<long double>::epsilon();
    EXPECT_FALSE(nearly_equal_mixed(a, 1.0, 0.0));
    EXPECT_TRUE(nearly_equal_mixed(a, 1.0, 1e-18));
    EXPECT_FALSE(nearly_equal_mixed(a, 1.0, 1e-19));
}

struct complex_comparison {
    const char* name;
    complexl a;
    complexl b;
    double tol;
    bool same;
};

void PrintTo(const complex_comparison& c, std::ostream* os) { *os << c.name; }

class ComplexNearlyEqual : public ::testing::TestWithParam<complex_comparison> {};

TEST_P(ComplexNearlyEqual, FollowsTheRule)
{
    const complex_comparison& c = GetParam();
    EXPECT_EQ(complex_nearly_equal(c.a, c.b, c.tol), c.same);
    EXPECT_EQ(complex_nearly_equal(c.b, c.a, c.tol), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComplexNearlyEqual,
    ::testing::Values(
        // Angles near +pi and -pi name the same direction.
        complex_comparison{"EitherSideOfTheNegativeAxis", {-1.0L, 1e-9L}, {-1.0L, -1e-9L}, 0.001, true},
        complex_comparison{"OppositeDirections", {1.0L, 0.0L}, {-1.0L, 0.0L}, 0.001, false},
        complex_comparison{"ZerosNeverMatchWithPositiveTolerance", {0.0L, 0.0L}, {0.0L, 0.0L}, 0.001, false},
        complex_comparison{"AbsoluteBoundNearTheOrigin", {0.0L, 0.0L}, {1e-9L, 0.0L}, -1e-6, true},
        complex_comparison{"BeyondTheAbsoluteBound", {0.0L, 0.0L}, {1e-5L, 0.0L}, -1e-6, false},
        complex_comparison{"ZeroToleranceNeverMatches", {1.0L, 1.0L}, {1.0L, 1.0L}, 0.0, false},
        complex_comparison{"EqualValues", {1.0L, 2.0L}, {1.0L, 2.0L}, 1e-12, true},
        // tol 1e-6: the angle tolerance is the floor 0.001 rad, the modulus test stays 1e-6.
        complex_comparison{"AngleWithinTheFloor", {1.0L, 0.0L}, {0.9999998L, 0.0009L}, 1e-6, true},
        complex_comparison{"AngleBeyondTheFloor", {1.0L, 0.0L}, {0.9999994L, 0.0011L}, 1e-6, false},
        complex_comparison{"ModulusBeyondTheRelativeTolerance", {1.0L, 0.0L}, {1.00001L, 0.0L}, 1e-6, false},
        // tol 0.5: the angle tolerance is 0.5 rad itself.
        complex_comparison{"WideAngle", {1.0L, 0.0L}, {0.9L, 0.4L}, 0.5, true},
        complex_comparison{"TooWideAngle", {1.0L, 0.0L}, {0.8L, 0.6L}, 0.5, false}),
    [](const ::testing::TestParamInfo<complex_comparison>& info) {
        return std::string(info.param.name);
    });

}  // namespace

}  // namespace nearly_equal_test_file

// The relative comparison against its defining rule: exact equality first, an absolute bound
// against an exact zero, otherwise a tolerance relative to the mean of the two values.
#include "numeric/nearly_equal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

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

}  // namespace

#include "numeric/special.h"

#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using numeric_test::eps;
using numeric_test::near_abs;
using numeric_test::relatively_near;

constexpr int linear = 1;
constexpr int spline = 2;

// One caller's table with its own flag, cursor and coefficients.
struct Table {
    std::vector<long double> xs, ys, b, c, d;
    unsigned char recompute = 1;
    int cursor = 0;

    Table(std::vector<long double> x, std::vector<long double> y)
        : xs(std::move(x)), ys(std::move(y)), b(xs.size()), c(xs.size()), d(xs.size())
    {
    }
    int n() const { return static_cast<int>(xs.size()); }
    long double at(long double x, int method, bool slope = false)
    {
        return spline_interpolate_ex(x, n(), xs.data(), ys.data(), recompute, method, cursor,
                                     b.data(), c.data(), d.data(), slope);
    }
};

class SplineMethod : public ::testing::TestWithParam<int> {};

TEST_P(SplineMethod, OnePointGivesItsOrdinate)
{
    Table t({2}, {7});
    EXPECT_EQ(t.at(-5, GetParam()), 7.0L);
    EXPECT_EQ(t.at(9, GetParam()), 7.0L);
}

TEST_P(SplineMethod, OutsideTheTableGivesTheEndOrdinates)
{
    Table up({0, 1, 2, 3}, {5, 6, 8, 4});
    EXPECT_EQ(up.at(-1, GetParam()), 5.0L);
    EXPECT_EQ(up.cursor, 0);
    EXPECT_EQ(up.at(3.5L, GetParam()), 4.0L);
    EXPECT_EQ(up.cursor, 3);
    EXPECT_EQ(up.at(3.5L, GetParam(), true), 4.0L);  // slope mode too: no extrapolation
    Table down({3, 2, 1, 0}, {4, 8, 6, 5});
    EXPECT_EQ(down.at(4, GetParam()), 4.0L);
    EXPECT_EQ(down.at(-1, GetParam()), 5.0L);
}

TEST_P(SplineMethod, AbscissaeGiveTheirOrdinates)
{
    Table up({0, 1, 2.5L, 3, 4.25L}, {1, -2, 0.5L, 3, 7});
    Table down({4.25L, 3, 2.5L, 1, 0}, {7, 3, 0.5L, -2, 1});
    // Reached as the right end of an interval, the cubic meets its ordinate up to rounding.
    const long double tol = 16 * eps * 7;
    for (int i = 0; i < up.n(); ++i) {
        EXPECT_TRUE(near_abs(up.at(up.xs[i], GetParam()), up.ys[i], tol)) << i;
        EXPECT_TRUE(near_abs(down.at(down.xs[i], GetParam()), down.ys[i], tol)) << i;
    }
    // The first abscissa is the left end of the first interval: exact.
    up.cursor = 0;
    EXPECT_EQ(up.at(up.xs[0], GetParam()), up.ys[0]);
}

TEST_P(SplineMethod, TwoPointsGiveAStraightLine)
{
    Table t({1, 3}, {2, 6});
    for (long double x : {1.0L, 1.5L, 2.25L, 3.0L}) {
        EXPECT_TRUE(near_abs(t.at(x, GetParam()), 2 * x, 4 * eps * 6)) << (double)x;
    }
}

TEST_P(SplineMethod, StraightLineThroughManyPoints)
{
    std::vector<long double> xs, ys;
    for (int i = 0; i < 40; ++i) {
        xs.push_back(i * 0.37L + (i % 3) * 0.05L);
        ys.push_back(3 * xs.back() - 1);
    }
    Table t(xs, ys);
    for (long double x = 0; x < 14; x += 0.173L) {
        EXPECT_TRUE(near_abs(t.at(x, GetParam()), 3 * x - 1, 64 * eps * 40)) << (double)x;
    }
}

INSTANTIATE_TEST_SUITE_P(Special, SplineMethod, ::testing::Values(linear, spline),
                         [](const auto& info) {
                             return info.param == linear ? "Linear" : "CubicSpline";
                         });

TEST(Spline, LinearInterpolatesAndRepeatedAbscissaGivesZero)
{
    Table t({0, 2, 4}, {1, 5, -3});
    EXPECT_EQ(t.at(1, linear), 3.0L);
    EXPECT_EQ(t.at(3, linear), 1.0L);
    EXPECT_EQ(t.recompute, 0);
    Table flat({0, 1, 1, 2}, {0, 4, 6, 2});
    flat.cursor = 1;
    flat.recompute = 0;
    EXPECT_EQ(flat.at(1, linear), 0.0L);
}

// Natural spline through (0, 0), (1, 1), (2, 0): on [0, 1] it is 1.5 x - 0.5 x^3, on [1, 2]
// its mirror image.
TEST(Spline, NaturalSplineClosedForm)
{
    Table t({0, 1, 2}, {0, 1, 0});
    for (long double x : {0.25L, 0.5L, 0.9L}) {
        const long double value = 1.5L * x - 0.5L * x * x * x;
        const long double slope = 1.5L - 1.5L * x * x;
        EXPECT_TRUE(near_abs(t.at(x, spline), value, 8 * eps)) << (double)x;
        EXPECT_TRUE(near_abs(t.at(x, spline, true), slope, 8 * eps)) << (double)x;
        EXPECT_TRUE(near_abs(t.at(2 - x, spline), value, 8 * eps)) << (double)x;
        EXPECT_TRUE(near_abs(t.at(2 - x, spline, true), -slope, 8 * eps)) << (double)x;
    }
}

// Away from its natural ends a cubic spline of a smooth function errs by O(h^4): halving the
// step divides the error in the middle of the table by about 16.
TEST(Spline, FourthOrderConvergenceInTheInterior)
{
    auto error_at_middle = [](int n) {
        std::vector<long double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(i * 3.0L / (n - 1));
            ys.push_back(sinl(xs.back()));
        }
        Table t(xs, ys);
        const long double x = 1.5L + 0.5L * 3.0L / (n - 1);  // the middle of an interval
        return fabsl(t.at(x, spline) - sinl(x));
    };
    const long double coarse = error_at_middle(31);
    const long double fine = error_at_middle(61);
    EXPECT_GT(coarse / fine, 12.0L);
    EXPECT_LT(coarse / fine, 20.0L);
}

TEST(Spline, CursorFollowsASweepAndRetreats)
{
    std::vector<long double> xs, ys;
    for (int i = 0; i < 200; ++i) {
        xs.push_back(i);
        ys.push_back(i * i);
    }
    Table t(xs, ys);
    for (int i = 0; i < 199; ++i) {
        t.at(i + 0.5L, spline);
        EXPECT_EQ(t.cursor, i);
    }
    t.at(10.25L, spline);
    EXPECT_EQ(t.cursor, 10);
    EXPECT_EQ(t.recompute, 0);
    // Any cursor is valid on entry.
    t.cursor = -40;
    EXPECT_TRUE(near_abs(t.at(3.5L, linear), 12.5L, 4 * eps * 16));
    t.cursor = 100000;
    EXPECT_TRUE(near_abs(t.at(3.5L, linear), 12.5L, 4 * eps * 16));
    // A set flag restarts the search from the first interval.
    t.recompute = 1;
    t.cursor = 150;
    t.at(150.5L, linear);
    EXPECT_EQ(t.cursor, 150);
}

TEST(Spline, CoefficientsAreCachedUntilTheFlagIsSet)
{
    Table t({0, 1, 2, 3}, {0, 1, 8, 27});
    const long double before = t.at(1.5L, spline);
    t.ys = {0, 2, 16, 54};  // changed table, flag still clear: the old coefficients stay
    EXPECT_NE(t.at(1.5L, spline), 2 * before);
    t.recompute = 1;
    EXPECT_TRUE(relatively_near(t.at(1.5L, spline), 2 * before, 4));
}

TEST(Spline, SharedStoreAndItsCapacity)
{
    std::vector<long double> xs(spline_capacity + 1), ys(spline_capacity + 1);
    for (int i = 0; i <= spline_capacity; ++i) {
        xs[i] = i;
        ys[i] = 2.0L * i;
    }
    unsigned char recompute = 1;
    int cursor = 0;
    EXPECT_TRUE(near_abs(spline_interpolate(100.5L, spline_capacity, xs.data(), ys.data(),
                                            recompute, spline, cursor),
                         201, 64 * eps * 201));
    // A table longer than the store is refused by the spline (the linear method needs no store).
    recompute = 1;
    EXPECT_EQ(spline_interpolate(100.5L, spline_capacity + 1, xs.data(), ys.data(), recompute,
                                 spline, cursor),
              0.0L);
    EXPECT_EQ(recompute, 1);
    EXPECT_EQ(spline_interpolate(100.5L, spline_capacity + 1, xs.data(), ys.data(), recompute,
                                 linear, cursor),
              201.0L);
    // An empty table reads 0 without touching the arrays.
    EXPECT_EQ(spline_interpolate(1, 0, nullptr, nullptr, recompute, spline, cursor), 0.0L);
}

TEST(Spline, WorkVariantEqualsTheSlopeFreeForm)
{
    Table t({0, 0.5L, 1.7L, 2, 3.3L}, {1, 0, 2, 2.5L, -1});
    Table u = t;
    for (long double x : {0.1L, 0.9L, 1.9L, 3.0L}) {
        const long double a = t.at(x, spline);
        const long double b = spline_interpolate_work(x, u.n(), u.xs.data(), u.ys.data(),
                                                      u.recompute, spline, u.cursor, u.b.data(),
                                                      u.c.data(), u.d.data());
        EXPECT_EQ(a, b) << (double)x;
    }
}

// A lookup started at the cursor spline_start_cursor gives answers as one started at the first
// point: the same value and the same interval, at the points themselves (where the interval
// below is the one taken), between them, outside the table and for a NaN, on ascending,
// descending and tied abscissae.
TEST(Spline, StartCursorAnswersAsAWalkFromTheFirstPoint)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const std::vector<std::vector<long double>> abscissae = {
        {0, 0.5L, 1.7L, 2, 3.3L, 4, 7.5L},
        {9, 7.5L, 4, 3.3L, 2, 1.7L, 0.5L},
        {0, 1, 1, 2, 3, 3, 3, 5},
        {4, 4.5L},
    };
    for (const auto& xs : abscissae) {
        ASSERT_TRUE(spline_abscissae_monotone(static_cast<int>(xs.size()), xs.data()));
        std::vector<long double> ys;
        for (std::size_t i = 0; i < xs.size(); ++i) ys.push_back(std::sin(static_cast<long double>(i)) + i);
        std::vector<long double> probes = {-inf, inf, std::numeric_limits<long double>::quiet_NaN()};
        for (std::size_t i = 0; i < xs.size(); ++i)
            for (long double d : {-0.25L, 0.0L, 0.25L}) probes.push_back(xs[i] + d);
        for (int method : {linear, spline}) {
            for (long double x : probes) {
                Table walked(xs, ys), started(xs, ys);
                walked.at(xs[0], method);  // both with their coefficients made and flags clear
                started.at(xs[0], method);
                walked.cursor = 0;
                started.cursor = spline_start_cursor(x, started.n(), started.xs.data());
                const long double a = walked.at(x, method), b = started.at(x, method);
                EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << (double)x << " " << method;
                EXPECT_EQ(walked.cursor, started.cursor) << (double)x << " " << method;
            }
        }
    }
    const std::vector<long double> turning = {0, 2, 1, 3};
    EXPECT_FALSE(spline_abscissae_monotone(4, turning.data()));
    const std::vector<long double> with_nan = {0, std::numeric_limits<long double>::quiet_NaN(), 3};
    EXPECT_FALSE(spline_abscissae_monotone(3, with_nan.data()));
}

}  // namespace

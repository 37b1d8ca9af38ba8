// Axis scaling of graph records: the nice limits, division counts, user and frozen limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "design/axis_scaling.h"

namespace {

// Results are doubles computed from a few roundings of the data; a few units of the double's
// last place, expressed in the extended type's epsilon (2^11 of them make one double unit).
const double tol = 8.0 * 2048.0 * static_cast<double>(std::numeric_limits<long double>::epsilon());

bool close(double a, double b)
{
    return std::fabs(a - b) <= tol * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

struct axes {
    double top[data::axes] = {};
    double bottom[data::axes] = {};
    int div[data::axes] = {};
};

std::unique_ptr<data> record_with(double lo, double hi, int kind = 6)
{
    auto d = std::make_unique<data>();
    d->type = static_cast<std::int8_t>(kind);
    d->cstyle[0] = 1;
    d->ymin[0] = lo;
    d->ymax[0] = hi;
    return d;
}

struct scale_case {
    const char* name;
    double lo, hi;
    double bottom, top;
    int n;
};

class ScaleAxisCases : public ::testing::TestWithParam<scale_case> {};

TEST_P(ScaleAxisCases, GivesNiceLimitsAndDivisions)
{
    const scale_case& c = GetParam();
    auto d = record_with(c.lo, c.hi);
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    EXPECT_PRED2(close, a.bottom[0], c.bottom);
    EXPECT_PRED2(close, a.top[0], c.top);
    EXPECT_EQ(a.div[0], c.n);
    // The limits are stored back as the graph's, the automatic and the user's defaults.
    EXPECT_EQ(d->ymingraf[0], a.bottom[0]);
    EXPECT_EQ(d->ymaxgraf[0], a.top[0]);
    EXPECT_EQ(d->yminuser[0], a.bottom[0]);
    EXPECT_EQ(d->ymaxuser[0], a.top[0]);
    EXPECT_EQ(d->ndivuser, c.n);
    EXPECT_EQ(d->ndivauto, c.n);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, ScaleAxisCases,
    ::testing::Values(
        // 0.1 and 1 guesses become 0.1 and 0.4; three divisions double to six, tightening
        // leaves 0.2 .. 0.35.
        scale_case{"narrow_positive", 0.2, 0.35, 0.2, 0.35, 6},
        // Equal values: a narrow range far from zero is stretched to zero.
        scale_case{"all_five", 5.0, 5.0, 0.0, 5.0, 5},
        scale_case{"all_zero", 0.0, 0.0, -1.0, 1.0, 10},
        // The bottom guess is far smaller than the top: it becomes zero, and -0.01 lies
        // within 2 % of a division below it.
        scale_case{"far_apart", -0.01, 10.0, 0.0, 10.0, 10},
        scale_case{"spanning_zero", -3.0, 7.0, -3.0, 7.0, 10},
        scale_case{"negative_to_zero", -120.0, -3.0, -120.0, 0.0, 6},
        scale_case{"phase_like", -45.0, 180.0, -50.0, 200.0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the data, the axis holds it (within 2 % of a step), has 5 to 10 divisions of equal
// steps, and keeps zero on a grid line when it spans zero.
class ScaleAxisProperties : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(ScaleAxisProperties, HoldsTheDataOnAGridThroughZero)
{
    const auto [lo, hi] = GetParam();
    auto d = record_with(lo, hi);
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    const int n = a.div[0];
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 10);
    const double step = (a.top[0] - a.bottom[0]) / n;
    EXPECT_GT(step, 0.0);
    EXPECT_LE(a.bottom[0], lo + 0.02 * step);
    EXPECT_GE(a.top[0], hi - 0.02 * step);
    if (a.bottom[0] < 0.0 && a.top[0] > 0.0) {
        const double q = -a.bottom[0] / step;
        EXPECT_NEAR(q, std::nearbyint(q), 64.0 * tol * std::max(1.0, q));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScaleAxisProperties,
                         ::testing::Values(std::pair{-0.7, 1.3}, std::pair{-13.0, 17.0},
                                           std::pair{-0.31, 0.93}, std::pair{-7.3, 1.1},
                                           std::pair{2.1, 19.7}, std::pair{-19.7, -2.1},
                                           std::pair{-123.0, 456.0}, std::pair{1e-9, 3e-8},
                                           std::pair{-87.5, -0.004}, std::pair{0.001, 0.0035},
                                           std::pair{-1e6, 3.3e7}));

TEST(ScaleAxis, UserTopAloneKeepsTheAutomaticBottom)
{
    auto d = record_with(-0.01, 10.0);
    d->ymaxset[0] = 1;
    d->ymaxuser[0] = 12.5;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    EXPECT_EQ(a.top[0], 12.5);
    EXPECT_PRED2(close, a.bottom[0], 0.0);
    EXPECT_EQ(d->yminuser[0], a.bottom[0]);
    EXPECT_PRED2(close, d->ymaxauto[0], 10.0);
}

TEST(ScaleAxis, UserDivisionCountIsApplied)
{
    auto d = record_with(-3.0, 7.0);
    d->divset = 1;
    d->ndivuser = 4;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    EXPECT_EQ(a.div[0], 4);
    EXPECT_EQ(d->ndivauto, 10);
}

TEST(ScaleAxis, WithoutApplyTheUserLimitsStayUntouched)
{
    auto d = record_with(-3.0, 7.0);
    d->ymaxset[0] = 1;
    d->ymaxuser[0] = 100.0;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, false);
    EXPECT_PRED2(close, a.top[0], 7.0);
    EXPECT_EQ(d->ymaxuser[0], 100.0);
    EXPECT_EQ(d->yminuser[0], 0.0);
}

TEST(ScaleAxis, ZeroCurveOfAPlaneIsAsWideAsTheXExtent)
{
    auto d = record_with(0.0, 0.0, data::s_plane);
    d->ymin[data::x_axis] = -3.0;
    d->ymax[data::x_axis] = 0.5;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    EXPECT_PRED2(close, a.bottom[0], -3.0);
    EXPECT_PRED2(close, a.top[0], 3.0);
}

struct frozen_guard {
    frozen_guard() { clear_frozen_graph_limits(); }
    ~frozen_guard() { clear_frozen_graph_limits(); }
};

TEST(ScaleAxis, FrozenKindForcesItsLimitsOnEveryCurveUpToTheAxis)
{
    frozen_guard guard;
    freqfrez = 1;
    freqdiv = 4;
    for (int i = 0; i < data::axes; ++i) {
        freqmin[i] = -100.0 - i;
        freqmax[i] = 10.0 + i;
    }
    auto d = record_with(-3.0, 7.0, data::frequency);
    d->ymin[1] = -90.0;
    d->ymax[1] = 90.0;
    axes a;
    scale_graph_axis(*d, 1, a.top, a.bottom, a.div, true);
    EXPECT_EQ(a.bottom[1], -101.0);
    EXPECT_EQ(a.top[1], 11.0);
    for (int i = 0; i <= 1; ++i) {
        EXPECT_EQ(d->yminset[i], 1) << i;
        EXPECT_EQ(d->ymaxset[i], 1) << i;
    }
    EXPECT_EQ(d->yminset[2], 0);
    EXPECT_EQ(d->divset, 1);
    EXPECT_EQ(d->ndivuser, 4);

    // Another kind is not frozen.
    auto t = record_with(-3.0, 7.0, data::time);
    scale_graph_axis(*t, 0, a.top, a.bottom, a.div, true);
    EXPECT_PRED2(close, a.top[0], 7.0);
    EXPECT_EQ(t->ymaxset[0], 0);
}

TEST(ScaleAxis, AxisOutsideTheRecordChangesNothing)
{
    auto d = record_with(-3.0, 7.0);
    axes a;
    a.top[0] = 42.0;
    scale_graph_axis(*d, 13, a.top, a.bottom, a.div, true);
    scale_graph_axis(*d, -1, a.top, a.bottom, a.div, true);
    EXPECT_EQ(a.top[0], 42.0);
    EXPECT_EQ(d->ymaxgraf[0], 0.0);
}

TEST(ScaleAxis, HugeValuesAreClampedAndEndInFiniteLimits)
{
    auto d = record_with(-std::numeric_limits<double>::infinity(), 1e308);
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    EXPECT_TRUE(std::isfinite(a.top[0]));
    EXPECT_TRUE(std::isfinite(a.bottom[0]));
    EXPECT_EQ(d->ymin[0], -1e300);
    EXPECT_EQ(d->ymax[0], 1e300);
}

// A curve scaled onto a reference grid: the reference's division count, a step of one leading
// digit (or doublings of it), the data inside, zero kept on an end it touches.
struct onto_case {
    const char* name;
    double lo, hi;
};

class ScaleAxesCases : public ::testing::TestWithParam<onto_case> {};

TEST_P(ScaleAxesCases, FitsTheCurveOnTheReferenceGrid)
{
    const onto_case& c = GetParam();
    auto d = record_with(-0.7, 1.3);
    d->ymin[1] = c.lo;
    d->ymax[1] = c.hi;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    const int n = a.div[0];
    scale_graph_axes(*d, 0, 1, a.top, a.bottom, a.div);
    EXPECT_LE(a.bottom[1], c.lo);
    EXPECT_GE(a.top[1], c.hi);
    EXPECT_GT((a.top[1] - a.bottom[1]) / n, 0.0);
    EXPECT_EQ(a.div[0], n);
    if (c.lo == 0.0) {
        EXPECT_EQ(a.bottom[1], 0.0);
    }
    if (c.hi == 0.0) {
        EXPECT_EQ(a.top[1], 0.0);
    }
    EXPECT_EQ(d->ymingraf[1], a.bottom[1]);
    EXPECT_EQ(d->ymaxgraf[1], a.top[1]);
}

INSTANTIATE_TEST_SUITE_P(Curves, ScaleAxesCases,
                         ::testing::Values(onto_case{"spanning", -3.0, 47.0},
                                           onto_case{"from_zero", 0.0, 0.73},
                                           onto_case{"to_zero", -0.2, 0.0},
                                           onto_case{"positive", 2.1, 19.7},
                                           onto_case{"negative", -19.7, -2.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleAxes, ZeroEndedCurveOnFiveDivisions)
{
    // Reference -1 .. 1.5 in five divisions; a curve from 0 to 0.73 takes steps of 0.2.
    auto d = record_with(-0.7, 1.3);
    d->ymin[2] = 0.0;
    d->ymax[2] = 0.73;
    axes a;
    scale_graph_axis(*d, 0, a.top, a.bottom, a.div, true);
    ASSERT_EQ(a.div[0], 5);
    scale_graph_axes(*d, 0, 2, a.top, a.bottom, a.div);
    EXPECT_EQ(a.bottom[2], 0.0);
    EXPECT_PRED2(close, a.top[2], 1.0);
}

}  // namespace

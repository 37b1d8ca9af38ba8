// The Smith and polar chart geometry: radii, truncations, crossings that lie on both circles,
// the admittance mirror, a degenerate crossing that skips one arc only, the polar spokes, the
// trace mapping, the frequency tags and the dash pieces of later traces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graph/chart_geometry.h"

namespace {

// R = 200 (D = 400): a(v) = round(400 / (1 + value)) / 2, b(v) = round(400 / value) / 2.
struct radius_case {
    int v;
    int a;
    int b;
};
const radius_case radius_table[] = {
    {0, 200, 200}, {1, 182, 2000}, {2, 166, 1000}, {5, 133, 400}, {10, 100, 200}, {11, 91, 166},
    {15, 66, 100}, {16, 50, 66},   {18, 33, 40},   {19, 18, 20},  {20, 9, 10},    {21, 0, 0},
};

}  // namespace

TEST(ChartGeometry, RadiiTableForRadius200) {
    for (const radius_case& c : radius_table) {
        EXPECT_EQ(smith_resistance_radius(200, c.v), c.a) << c.v;
        EXPECT_EQ(smith_reactance_radius(400, 200, c.v), c.b) << c.v;
    }
}

TEST(ChartGeometry, TruncationAndLabels) {
    EXPECT_EQ(smith_truncation(1), 10);
    EXPECT_EQ(smith_truncation(2), 15);
    EXPECT_EQ(smith_truncation(10), 18);
    EXPECT_EQ(smith_truncation(12), 15);
    EXPECT_EQ(smith_truncation(16), 18);
    EXPECT_EQ(smith_truncation(18), 19);
    EXPECT_EQ(smith_truncation(19), 21);
    EXPECT_EQ(smith_truncation(20), 21);
    int labelled = 0;
    for (int v = 1; v <= 20; ++v) labelled += smith_labelled(v);
    EXPECT_EQ(labelled, 10);  // 0.2 0.4 0.6 0.8 1.0 2.0 3.0 4.0 5.0 10.0
    EXPECT_EQ(smith_label(19), "10.0");
    EXPECT_EQ(smith_label(4), "0.4");
}

TEST(ChartGeometry, EveryCrossingLiesOnBothCirclesWithinOnePixel) {
    const int R = 200, D = 400;
    for (int v = 0; v <= 20; ++v) {
        for (int w = 0; w <= 20; ++w) {
            const int a = smith_resistance_radius(R, v), b = smith_reactance_radius(D, R, w);
            const auto k = smith_crossing(a, b);
            ASSERT_TRUE(k.has_value());
            // Relative to the chart's right end: resistance centre (-a, 0), reactance centre (0, -b).
            const double x = -k->dx, y = -k->dy;
            EXPECT_NEAR(std::hypot(x + a, y), a, 1.5) << v << " " << w;
            EXPECT_NEAR(std::hypot(x, y + b), b, 1.5) << v << " " << w;
        }
    }
}

TEST(ChartGeometry, EqualRadiiCrossAndOnlyZeroRadiiAreUndefined) {
    const auto k = smith_crossing(50, 50);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(*k, (chart_offset{50, 50}));
    EXPECT_FALSE(smith_crossing(0, 0).has_value());
    EXPECT_EQ(*smith_crossing(40, 0), (chart_offset{0, 0}));
}

TEST(ChartGeometry, TinyChartSkipsOnlyTheDegenerateArcs) {
    // A chart 4 pixels across: many radii round to 0; the grid still has its outer circle,
    // axis and "0" label, and counts what it left out.
    const chart_layout c = compute_chart_layout(page_frame{0, 0, 4, 0});
    const smith_grid g = compute_smith_grid(c, false);
    EXPECT_FALSE(g.lines.empty());
    EXPECT_GT(g.skipped, 0);
    const chart_layout big = compute_chart_layout(page_frame{0, 0, 400, 380});
    EXPECT_EQ(compute_smith_grid(big, false).skipped, 0);
}

TEST(ChartGeometry, AdmittanceMirrorsAboutTheCentre) {
    const chart_layout c = compute_chart_layout(page_frame{10, 30, 500, 400});
    const smith_grid z = compute_smith_grid(c, false), y = compute_smith_grid(c, true);
    ASSERT_EQ(z.lines.size(), y.lines.size());
    for (std::size_t i = 0; i < z.lines.size(); ++i)
        for (std::size_t j = 0; j < z.lines[i].size(); ++j) {
            EXPECT_EQ(y.lines[i][j].x, 2 * c.cx - z.lines[i][j].x);
            EXPECT_EQ(y.lines[i][j].y, z.lines[i][j].y);
        }
    EXPECT_EQ(y.axis_from.x, 2 * c.cx - z.axis_from.x);
}

TEST(ChartGeometry, PolarSpokes) {
    const int R = 200;
    for (int n = 0; n < 72; ++n) {
        const int inner = polar_spoke_inner(R, n);
        if ((n + 1) % 6 == 0 || (n - 1) % 6 == 0) EXPECT_EQ(inner, 120) << n;
        else if (n % 3 != 0) EXPECT_EQ(inner, 40) << n;
        else EXPECT_EQ(inner, 0) << n;  // every 15 degrees from the centre
    }
    const polar_grid g = compute_polar_grid(compute_chart_layout(page_frame{0, 0, 400, 380}));
    EXPECT_EQ(g.spokes.size(), 72u);
    EXPECT_EQ(g.labels.size(), 24u);
    EXPECT_EQ(g.labels[0].text, "0");
    EXPECT_EQ(g.labels[1].text, "-15");
    EXPECT_EQ(g.labels[12].text, "-180");
    EXPECT_EQ(g.labels[13].text, "165");
    EXPECT_EQ(g.circle_radii.front(), 180);
}

TEST(ChartGeometry, ReflectionZeroAtTheCentreAndOneAtTheRightEdge) {
    const page_frame f{20, 40, 600, 400};
    const chart_layout c = compute_chart_layout(f);
    EXPECT_EQ(chart_point(c, f, c.r, 0, 0), (gpoint{c.cx, c.cy}));
    EXPECT_EQ(chart_point(c, f, c.r, 1, 0), (gpoint{c.cx + c.r, c.cy}));
    // y is clamped to the plot area.
    EXPECT_EQ(chart_point(c, f, c.r, 0, 100).y, f.top);
}

TEST(ChartGeometry, TagIndices) {
    EXPECT_EQ(chart_tag_indices(300), (std::vector<int>{0, 50, 100, 150, 200, 250, 300}));
    EXPECT_EQ(chart_tag_indices(4), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(chart_tag_indices(20), (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 20}));
}

TEST(ChartGeometry, NearestPointAndArrowAngle) {
    const std::vector<gpoint> pts{{0, 0}, {10, 0}, {10, 0}, {20, 5}};
    EXPECT_EQ(nearest_chart_point(pts, {11, 1}), 1);  // the first of equal ones
    EXPECT_EQ(nearest_chart_point({}, {0, 0}), -1);
    EXPECT_DOUBLE_EQ(chart_arrow_angle({5, 5}, {5, 5}), 0);
    EXPECT_DOUBLE_EQ(chart_arrow_angle({0, 0}, {0, 10}), 90);
    EXPECT_DOUBLE_EQ(chart_arrow_angle({0, 0}, {-10, 0}), 180);
}

TEST(ChartGeometry, FirstTraceSolidLaterOnesDashedSteepJumpsSolid) {
    const std::vector<gpoint> line{{0, 0}, {100, 0}};
    EXPECT_EQ(chart_dash_pieces(line, 0).size(), 1u);
    const auto dash_dot = chart_dash_pieces(line, 1);
    EXPECT_GT(dash_dot.size(), 4u);
    EXPECT_EQ(dash_dot[0].from, (gpoint{0, 0}));
    EXPECT_EQ(dash_dot[0].to, (gpoint{10, 0}));
    const auto dash = chart_dash_pieces(line, 2);
    EXPECT_EQ(dash[0].to, (gpoint{16, 0}));
    // The second segment jumps 80 pixels: solid.
    const std::vector<gpoint> jump{{0, 0}, {5, 0}, {5, 80}};
    const auto pieces = chart_dash_pieces(jump, 2);
    EXPECT_EQ(pieces.back().from, (gpoint{5, 0}));
    EXPECT_EQ(pieces.back().to, (gpoint{5, 80}));
}

TEST(ChartGeometry, FullScaleIsOneOnTheSmithChart) {
    auto d = std::make_unique<data>();
    d->lsmith = 1;
    EXPECT_EQ(chart_full_scale(*d), 1);
}

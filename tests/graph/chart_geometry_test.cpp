// The Smith and polar chart geometry: radii, truncations, crossings that lie on both circles,
// the admittance mirror, a degenerate crossing that skips one arc only, the polar spokes, the
// trace mapping, the frequency tags and the dash pieces of later traces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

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
        if ((n + 1) % 6 == 0 || (n - 1) % 6 == 0) { EXPECT_EQ(inner, 120) << n; }
        else if (n % 3 != 0) { EXPECT_EQ(inner, 40) << n; }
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
    // y is held at the edge only beyond the plot area and the rim; the chart reaches 20 pixels
    // below the plot area and a point on the rim's bottom keeps its place there.
    EXPECT_EQ(chart_point(c, f, c.r, 0, 100).y, f.top);
    ASSERT_GT(c.cy + c.r, f.bottom());
    EXPECT_EQ(chart_point(c, f, c.r, 0, -1), (gpoint{c.cx, c.cy + c.r}));
    EXPECT_EQ(chart_point(c, f, c.r, 0.28, -0.96), (gpoint{c.cx + 59, c.cy + 202}));  // below the plot area
    EXPECT_EQ(chart_point(c, f, c.r, 0, -100).y, c.cy + c.r);
}

TEST(ChartGeometry, TransmissionTraceStaysOffTheSmithChartOnly) {
    auto d = std::make_unique<data>();
    d->type = data::reflection;
    d->ltrace3 = 1;
    for (int k = 0; k < 6; ++k) d->cstyle[k] = 1;
    const struct {
        bool smith, polar, three;
        std::int8_t type;
        bool transmission;
    } cases[] = {
        {true, false, true, data::reflection, false},  // S parameters on the Smith chart
        {false, true, true, data::reflection, true},   // on the polar chart
        {false, false, true, data::reflection, true},  // Cartesian
        {true, false, false, data::reflection, true},  // a single reflection trace
        {true, false, true, data::frequency, true},
    };
    for (const auto& k : cases) {
        d->lsmith = k.smith;
        d->lpolarchart = k.polar;
        d->ltrace3 = k.three;
        d->type = k.type;
        EXPECT_EQ(chart_shows_transmission(*d), k.transmission) << k.smith << k.polar << k.three;
        EXPECT_EQ(chart_trace_shown(*d, 0), k.transmission);
        EXPECT_TRUE(chart_trace_shown(*d, 1));
        EXPECT_TRUE(chart_trace_shown(*d, 2));
    }
}

TEST(ChartGeometry, TagsThatWouldCoverAnEarlierOneAreLeftOut) {
    chart_tag_boxes tags;
    EXPECT_TRUE(tags.claim(100, 100, 60, 12));
    EXPECT_FALSE(tags.claim(101, 101, 60, 12));  // the matched points heaped at the centre
    EXPECT_FALSE(tags.claim(40, 90, 61, 11));     // one pixel into it
    EXPECT_TRUE(tags.claim(40, 90, 60, 10));      // touching edges do not cover
    EXPECT_TRUE(tags.claim(100, 112, 60, 12));    // the row below
    EXPECT_EQ(tags.taken.size(), 3u);
    // A text written in any case is taken over the others, and keeps later tags off it.
    tags.take(150, 100, 40, 30);
    EXPECT_EQ(tags.taken.size(), 4u);
    EXPECT_FALSE(tags.claim(185, 125, 20, 10));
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

namespace {

// A grid point in the reflection plane: x right, y up, the unit circle the chart's rim.
struct gamma_point {
    double re, im;
};
gamma_point to_gamma(const chart_layout& c, gpoint p, bool admittance) {
    const double x = (p.x - c.cx) / static_cast<double>(c.r);
    return {admittance ? -x : x, (c.cy - p.y) / static_cast<double>(c.r)};
}
double distance_to_circle(gamma_point g, double cx, double cy, double radius) {
    return std::abs(std::hypot(g.re - cx, g.im - cy) - radius);
}

}  // namespace

// Every line of the grid against the closed forms of the bilinear map z = (1 + G) / (1 - G):
// the rim |G| = 1; resistance r the circle about (r / (1 + r), 0) of radius 1 / (1 + r), through
// its leftmost point (r - 1) / (r + 1) and ending where |x| reaches its truncation value;
// reactance x the arc about (1, 1/x) of radius 1/x (mirrored below the axis), inside the rim,
// from the rim to the resistance circle of its truncation value. Within two pixels, for charts
// of several sizes and both forms.
TEST(ChartGeometry, GridLinesFollowTheClosedFormsOfTheReflectionPlane) {
    const struct {
        page_frame frame;
        bool admittance;
    } cases[] = {{{0, 0, 400, 380}, false}, {{37, 52, 731, 415}, false}, {{10, 30, 500, 400}, true}, {{5, 5, 180, 300}, false}};
    for (const auto& k : cases) {
        const chart_layout c = compute_chart_layout(k.frame);
        const smith_grid g = compute_smith_grid(c, k.admittance);
        ASSERT_EQ(g.skipped, 0);
        ASSERT_EQ(g.lines.size(), 1u + 20u * 3u);
        // Radii are whole pixels halved and points whole pixels: up to two pixels off the exact line.
        const double tol = 2.0 / c.r + 1e-12;
        const std::string where = std::to_string(c.r) + (k.admittance ? " Y" : " Z");
        for (gpoint p : g.lines[0]) EXPECT_NEAR(std::hypot(to_gamma(c, p, k.admittance).re, to_gamma(c, p, k.admittance).im), 1, tol) << where;
        // The rim closes on itself.
        EXPECT_EQ(g.lines[0].front(), g.lines[0].back());
        for (int v = 1; v <= 20; ++v) {
            const double value = smith_value(v);
            const int e = smith_truncation(v);
            const double limit = e == 21 ? 0 : smith_value(e);
            const std::string at = where + " v=" + std::to_string(v);
            // Reactance arcs: +x above the axis, -x below it.
            for (int side = 0; side < 2; ++side) {
                const std::vector<gpoint>& arc = g.lines[static_cast<std::size_t>(1 + 3 * (v - 1) + side)];
                ASSERT_GE(arc.size(), 2u) << at;
                const double sign = arc[arc.size() / 2].y < c.cy ? 1 : -1;
                EXPECT_EQ(sign, side == 0 ? 1 : -1) << at;
                for (gpoint p : arc) {
                    const gamma_point q = to_gamma(c, p, k.admittance);
                    EXPECT_LT(distance_to_circle(q, 1, sign / value, 1 / value), tol) << at;
                    EXPECT_LT(std::hypot(q.re, q.im), 1 + tol) << at;
                }
                const gamma_point rim = to_gamma(c, arc.front(), k.admittance);
                const gamma_point end = to_gamma(c, arc.back(), k.admittance);
                EXPECT_NEAR(std::hypot(rim.re, rim.im), 1, tol) << at;
                if (e == 21)
                    EXPECT_LT(std::hypot(end.re - 1, end.im), tol) << at;
                else
                    EXPECT_LT(distance_to_circle(end, limit / (1 + limit), 0, 1 / (1 + limit)), tol) << at;
            }
            // The resistance circle.
            const std::vector<gpoint>& circle = g.lines[static_cast<std::size_t>(1 + 3 * (v - 1) + 2)];
            double leftmost = 2;
            for (gpoint p : circle) {
                const gamma_point q = to_gamma(c, p, k.admittance);
                EXPECT_LT(distance_to_circle(q, value / (1 + value), 0, 1 / (1 + value)), tol) << at;
                leftmost = std::min(leftmost, q.re);
            }
            EXPECT_NEAR(leftmost, (value - 1) / (value + 1), tol) << at;
            if (e != 21) {
                for (gpoint p : {circle.front(), circle.back()}) {
                    const gamma_point q = to_gamma(c, p, k.admittance);
                    const double s = q.im > 0 ? 1 : -1;
                    EXPECT_LT(distance_to_circle(q, 1, s / limit, 1 / limit), tol) << at;
                }
            } else {
                EXPECT_EQ(circle.front(), circle.back()) << at;  // whole
            }
        }
    }
}

TEST(ChartGeometry, ATagGoesToTheFirstFreeSideOfItsDot) {
    struct Case {
        std::vector<chart_tag_boxes::box> taken;
        std::optional<gpoint> at;
    };
    // The dot at (100, 100), its tag 40 x 10.
    const Case cases[] = {
        {{}, gpoint{102, 102}},                                                      // below right
        {{{110, 105, 120, 115}}, gpoint{102, 88}},                                    // above right
        {{{110, 105, 120, 115}, {110, 85, 120, 95}}, gpoint{58, 102}},                 // below left
        {{{110, 85, 150, 115}, {60, 105, 70, 115}}, gpoint{58, 88}},                   // above left
        {{{50, 80, 150, 120}}, std::nullopt},                                          // none: left out
        {{{142, 102, 160, 112}, {102, 112, 142, 130}}, gpoint{102, 102}},              // touching only
    };
    for (const Case& c : cases) {
        chart_tag_boxes tags;
        tags.taken = c.taken;
        const std::optional<gpoint> at = tags.claim_beside({100, 100}, 40, 10);
        ASSERT_EQ(at.has_value(), c.at.has_value());
        if (!at) {
            EXPECT_EQ(tags.taken.size(), c.taken.size());
            continue;
        }
        EXPECT_EQ(at->x, c.at->x);
        EXPECT_EQ(at->y, c.at->y);
        ASSERT_EQ(tags.taken.size(), c.taken.size() + 1);
        EXPECT_EQ(tags.taken.back().left, at->x);
        EXPECT_EQ(tags.taken.back().bottom, at->y + 10);
    }
}

// A polar chart of the least frequency window (R = 105, unit 4): a "582.9 MHz" tag (58 x 13) of
// a trace point just inside the rim, anywhere round it, is placed off every angle label; written
// below and right of its dot, as before, it covered the labels near the rim's bottom.
TEST(ChartGeometry, PolarTagsAtTheLeastSizeKeepOffTheAngleLabels) {
    page_frame f;
    f.left = 60;
    f.top = 40;
    f.width = 400;
    f.height = 190;
    const chart_layout L = compute_chart_layout(f);
    ASSERT_EQ(L.r, 105);
    ASSERT_EQ(L.u, 4);
    const polar_grid g = compute_polar_grid(L);
    ASSERT_EQ(g.labels.size(), 24u);
    const auto meets = [](const chart_tag_boxes::box& a, int x, int y, int w, int h) {
        return x < a.right && a.left < x + w && y < a.bottom && a.top < y + h;
    };
    int covered_before = 0, placed = 0;
    for (int degrees = 0; degrees < 360; degrees += 3) {
        const double a = degrees * M_PI / 180;
        const gpoint p{L.cx + static_cast<int>(std::lround((L.r - 3) * std::cos(a))),
                       L.cy + static_cast<int>(std::lround((L.r - 3) * std::sin(a)))};
        chart_tag_boxes tags;
        for (const chart_label& l : g.labels) tags.taken.push_back(chart_label_box(l, L.u));
        bool before = false;
        for (const auto& b : tags.taken) before = before || meets(b, p.x + 2, p.y + 2, 58, 13);
        covered_before += before ? 1 : 0;
        const std::optional<gpoint> at = tags.claim_beside(p, 58, 13);
        if (!at) continue;
        ++placed;
        for (std::size_t k = 0; k + 1 < tags.taken.size(); ++k)
            EXPECT_FALSE(meets(tags.taken[k], at->x, at->y, 58, 13)) << degrees << " deg, label " << g.labels[k].text;
    }
    EXPECT_GT(covered_before, 10);
    EXPECT_GT(placed, 60);
}

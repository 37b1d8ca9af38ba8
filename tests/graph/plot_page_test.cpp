// The Cartesian page's arithmetic: page frame, axes of the curves, grid rows, curve paths with
// their clipping and dash patterns, curve titles and the row order of marker tags.
#include <gtest/gtest.h>

#include <memory>

#include "graph/curve_path.h"
#include "graph/plot_layout.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace plot_page_test_file {

namespace {

const page_frame frame{100, 100, 400, 200};  // right 500, bottom 300

// A record of four segments on a 0..10 axis, values given.
std::unique_ptr<data> curve_record(std::initializer_list<double> values, int k = 0)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->npts = static_cast<int>(values.size()) - 1;
    d->xmin = 0;
    d->xmax = 1;
    d->yminscale[k] = 0;
    d->ymaxscale[k] = 10;
    int j = 0;
    for (double v : values) d->y[k][j++] = v;
    return d;
}

using run = std::vector<gpoint>;

}  // namespace

TEST(PageFrame, ScreenPaperAndCopy)
{
    // Screen: strip 25 + 32 on top, 60 below.
    const page_frame s = compute_page_frame(1000, 700, 55, 25, false, page_scale{});
    EXPECT_EQ(s.left, 60);
    EXPECT_EQ(s.top, 57);
    EXPECT_EQ(s.width, 880);
    EXPECT_EQ(s.height, 700 - 57 - 60);
    // Paper: 80/721 of the page height on top, 60/721 below (room for the texts under the plot).
    const page_scale paper{true, 7016, 4961};
    const page_frame p = compute_page_frame(7016, 4961, 380, 25, false, paper);
    EXPECT_EQ(p.top, 4961 * 80 / 721);
    EXPECT_EQ(p.left, 380 + 7016 * 5 / 1024);
    EXPECT_EQ(p.height, 4961 - 4961 * 80 / 721 - 4961 * 60 / 721);
    // A copy lacks the strip.
    const page_frame c = compute_page_frame(1000, 675, 55, 25, true, page_scale{});
    EXPECT_EQ(c.top, 32);
    EXPECT_EQ(c.height, 675 - 57 - 60);
}

TEST(GraphAxes, FrequencyRolesTakeTheirCurvesAndSides)
{
    auto d = std::make_unique<data>();
    d->ny = 5;
    const graph_colors colors{{11, 22, 33}, 44, 55, 66, 77};
    assign_frequency_axes(*d, colors);
    EXPECT_EQ(d->cstyle[0], 1);  // dB magnitude on the left
    EXPECT_EQ(d->cstyle[1], 2);  // phase in degrees
    EXPECT_EQ(d->cstyle[2], 2);  // delay
    EXPECT_EQ(d->cstyle[3], 0);
    EXPECT_EQ(d->ccolor[3], 11);
    EXPECT_EQ(d->ccolor[4], 22);

    // Magnitude hidden: the phase takes the left axis; arithmetic magnitude and radians.
    d->lmag = 0;
    d->ldb = 0;
    d->ldeg = 0;
    assign_frequency_axes(*d, colors);
    EXPECT_EQ(d->cstyle[4], 1);
    EXPECT_EQ(d->cstyle[2], 2);
    EXPECT_EQ(d->cstyle[0] + d->cstyle[1] + d->cstyle[3], 0);

    // Three traces without dB: the delay role moves to curve 5, and no delay with lnodelay3.
    d->ltrace3 = 1;
    d->lmag = 1;
    d->ny = 6;
    assign_frequency_axes(*d, colors);
    EXPECT_EQ(d->cstyle[5], 2);
    EXPECT_EQ(d->ccolor[5], 33);
    d->lnodelay3 = 1;
    assign_frequency_axes(*d, colors);
    EXPECT_EQ(d->ldelay, 0);
    EXPECT_EQ(d->cstyle[5], 0);
}

TEST(CartesianGrid, RowsCarryLeftAndBothRightNumbers)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->ny = 3;
    d->cstyle[0] = 1;
    d->cstyle[1] = 2;
    d->cstyle[2] = 2;
    d->ymin[0] = -60, d->ymax[0] = 0;
    d->ymin[1] = -180, d->ymax[1] = 180;
    d->ymin[2] = 0, d->ymax[2] = 2e-3;
    const cartesian_grid g = plan_cartesian_grid(*d, frame);
    ASSERT_TRUE(g.drawn);
    EXPECT_EQ(g.right_count, 2);
    const int n = d->ndiv[0];
    ASSERT_EQ(static_cast<int>(g.rows.size()), n + 1);
    EXPECT_EQ(g.rows.front().y, 100);
    EXPECT_EQ(g.rows.back().y, 300);
    // Row F is written at the height of value F from the bottom.
    EXPECT_EQ(g.rows.front().label_y, 300);
    EXPECT_EQ(g.rows.front().left, "-60");
    EXPECT_EQ(g.rows.back().left, "0");
    for (const grid_row& r : g.rows) {
        EXPECT_FALSE(r.right.empty());
        EXPECT_FALSE(r.right2.empty());
    }
    // No curve or two on the left: no grid.
    d->cstyle[1] = 1;
    EXPECT_FALSE(plan_cartesian_grid(*d, frame).drawn);
}

TEST(CurvePath, ClippingTable)
{
    struct case_t {
        const char* name;
        std::initializer_list<double> values;
        std::vector<run> runs;
    };
    // Four segments 100 pixels apart; value v lies at y = 300 - 20 v.
    const case_t cases[] = {
        {"inside", {5, 5, 5, 5, 5}, {{{100, 200}, {200, 200}, {300, 200}, {400, 200}, {500, 200}}}},
        {"enters from below at the crossing", {-5, 5, 5, 5, 5}, {{{150, 300}, {200, 200}, {300, 200}, {400, 200}, {500, 200}}}},
        {"enters from above at the crossing", {15, 5, 5, 5, 5}, {{{150, 100}, {200, 200}, {300, 200}, {400, 200}, {500, 200}}}},
        {"leaves through the top", {5, 15, 15, 5, 5}, {{{100, 200}, {200, 100}}, {{350, 100}, {400, 200}, {500, 200}}}},
        {"wholly above", {20, 20, 20, 20, 20}, {}},
        {"wholly below", {-1, -2, -3, -4, -5}, {}},
    };
    for (const case_t& c : cases) {
        auto d = curve_record(c.values);
        const curve_drawing got = plan_curve(*d, 0, frame, false);
        EXPECT_EQ(got.runs, c.runs) << c.name;
    }
}

// A curve is drawn against the numbers of its own axis, whatever the axis's size: the ramp
// response of a gigahertz band pass spans -18 ps to 24 ps, and its settled 0 belongs at 18/42 of
// the height, where the grid writes "0" (before, the range was raised to 1e-10 and 0 came out
// at 18 % of the height, next to the axis's "-11 p").
TEST(CurvePath, EveryAxisSizeKeepsItsCurveOnItsNumbers)
{
    struct case_t {
        double lo, hi, v;
        int want;  // pixel row on the 200-pixel frame (bottom 300)
    };
    const case_t cases[] = {
        {-18e-12, 24e-12, 0, 300 - 85},          // picoseconds: 200 * 18 / 42 = 85.7
        {-18e-12, 24e-12, 24e-12, 100},           // top of the axis
        {0, 2e-15, 1e-15, 200},                  // femtoseconds
        {-60, 0, -30, 200},                      // an ordinary decibel axis
        {0, 1e-9, 0.25e-9, 250},                 // nanoseconds, above the floor
    };
    for (const case_t& c : cases) {
        auto d = curve_record({c.v, c.v}, 1);
        d->yminscale[1] = c.lo;
        d->ymaxscale[1] = c.hi;
        const curve_drawing got = plan_curve(*d, 1, frame, false);
        ASSERT_FALSE(got.runs.empty()) << c.lo << ".." << c.hi;
        EXPECT_EQ(got.runs.front().front().y, c.want) << c.lo << ".." << c.hi;
    }
    // An empty axis still divides by its floor instead of by zero.
    EXPECT_EQ(map_offset(5, 5, 5, 200), 0);
    EXPECT_EQ(map_offset(5 + 1e-11, 5, 5, 200), 20);
}

TEST(CurvePath, SampledRecordLeadsInAndStopsAtTheRightEdge)
{
    auto d = curve_record({2, 4, 6, 8, 9});
    d->lsampled = 1;
    d->decim = 1;
    d->xmin = 0;
    d->xmax = 4;
    d->xstart = 1;
    d->param.tn = 1.4;
    // First sample 100 pixels in, samples 140 apart: 200, 200, 340, 480, then past the edge.
    const curve_drawing got = plan_curve(*d, 0, frame, false);
    const std::vector<run> want = {
        {{100, 260}, {200, 260}, {200, 220}, {340, 220}, {340, 180}, {480, 180}, {480, 140}, {500, 140}}};
    EXPECT_EQ(got.runs, want);
}

TEST(CurvePath, DashPatternsByCurve)
{
    // Magnitude solid, phase dash-dot, delay dashed, arithmetic twins alike; off without the option.
    EXPECT_EQ(curve_dash_kind(0, true), 0);
    EXPECT_EQ(curve_dash_kind(3, true), 0);
    EXPECT_EQ(curve_dash_kind(1, true), 1);
    EXPECT_EQ(curve_dash_kind(4, true), 1);
    EXPECT_EQ(curve_dash_kind(2, true), 2);
    EXPECT_EQ(curve_dash_kind(5, true), 2);
    EXPECT_EQ(curve_dash_kind(2, false), 0);
    const std::pair<long long, bool> dash_dot[] = {{0, true}, {9, true}, {10, false}, {15, false},
                                                   {16, true}, {19, true}, {20, false}, {23, false}, {24, true}};
    for (auto [at, drawn] : dash_dot) EXPECT_EQ(dash_drawn(1, at), drawn) << at;
    const std::pair<long long, bool> dash[] = {{0, true}, {15, true}, {16, false}, {19, false}, {20, true}};
    for (auto [at, drawn] : dash) EXPECT_EQ(dash_drawn(2, at), drawn) << at;
}

TEST(CurvePath, DashedDelayCurveBreaksEveryTwentyPixels)
{
    auto d = std::make_unique<data>();
    d->npts = 400;
    d->xmax = 1;
    d->yminscale[2] = 0;
    d->ymaxscale[2] = 10;
    for (int j = 0; j <= 400; ++j) d->y[2][j] = 5;
    const curve_drawing got = plan_curve(*d, 2, frame, true);
    ASSERT_EQ(got.runs.size(), 20u);
    EXPECT_EQ(got.runs[0].front(), (gpoint{100, 200}));
    EXPECT_EQ(got.runs[0].back(), (gpoint{116, 200}));
    EXPECT_EQ(got.runs[1].front(), (gpoint{120, 200}));
}

TEST(CurvePath, SteepJumpInAGapIsDrawnSolid)
{
    // 16 flat one-pixel steps, then a 60-pixel jump that falls in the dash's gap.
    auto d = std::make_unique<data>();
    d->npts = 400;
    d->xmax = 1;
    d->yminscale[2] = 0;
    d->ymaxscale[2] = 10;
    for (int j = 0; j <= 400; ++j) d->y[2][j] = j <= 16 ? 5 : 8;
    const curve_drawing got = plan_curve(*d, 2, frame, true);
    ASSERT_GE(got.runs.size(), 2u);
    EXPECT_EQ(got.runs[0].back(), (gpoint{117, 140}));
    // 16 + 60 pixels along: the gap of that period runs to 80.
    EXPECT_EQ(got.runs[1].front(), (gpoint{121, 140}));
}

TEST(Legends, LeftTitleAtTheStartRightTitlesAtTheEnd)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->ny = 3;
    d->npts = 4;
    for (int k = 0; k < 3; ++k) {
        d->yminscale[k] = 0;
        d->ymaxscale[k] = 10;
    }
    d->cstyle[0] = 1;
    d->cstyle[1] = 2;
    d->cstyle[2] = 2;
    std::snprintf(d->ytitle[0], 200, "Magnitude");
    std::snprintf(d->ytitle[1], 200, "Phase");
    std::snprintf(d->ytitle[2], 200, "Delay");
    d->y[0][0] = 2;   // below the middle: title 20 above its point (y 260)
    d->y[1][4] = 8;   // above the middle: 5 below (y 140)
    d->y[2][4] = 8.25; // 5 pixels from the phase title: moved down one text height
    const std::vector<legend_text> t = plan_legends(*d, frame, 13, page_scale{});
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "Magnitude");
    EXPECT_EQ(t[0].x, 110);
    EXPECT_EQ(t[0].y, 240);
    EXPECT_FALSE(t[0].right_aligned);
    EXPECT_EQ(t[1].x, 490);
    EXPECT_EQ(t[1].y, 145);
    EXPECT_TRUE(t[1].right_aligned);
    EXPECT_EQ(t[2].y, 140 + 13);
    // A curve wholly above the axis has its title at the top edge.
    d->y[0][0] = 50;
    EXPECT_EQ(plan_legends(*d, frame, 13, page_scale{})[0].y, 105);
}

TEST(MarkerTags, FrequencyRowsRunFromDelayToMagnitudeInDecibels)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->ny = 5;
    for (int k = 0; k < 5; ++k) d->cstyle[k] = 1;
    // Rows r for curves ny - r: delay, phase rad, phase deg, magnitude arithmetic, magnitude dB.
    EXPECT_EQ(marker_tag_rows(*d), (std::vector<int>{3, 1, 4, 2, 5}));
    d->cstyle[3] = d->cstyle[4] = 0;  // the usual dB / degrees page skips the hidden twins
    EXPECT_EQ(marker_tag_rows(*d), (std::vector<int>{3, 4, 5}));
    d->type = data::time;
    d->ny = 3;
    for (int k = 0; k < 3; ++k) d->cstyle[k] = 1;
    EXPECT_EQ(marker_tag_rows(*d), (std::vector<int>{1, 2, 3}));
}

}  // namespace plot_page_test_file

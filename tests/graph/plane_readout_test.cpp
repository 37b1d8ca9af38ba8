// Plane pages (marks, coincident counts, circles, Q lines, legends) and the cursor readout of
// every page kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graph/cursor_readout.h"
#include "graph/plane_page.h"
#include "numeric/number_text.h"

namespace {

const page_frame frame{100, 100, 400, 200};

// An s-plane record scaled -4..0 (x) by -2..2 (y) without running the scaler.
std::unique_ptr<data> plane_record(std::int8_t kind = data::s_plane)
{
    auto d = std::make_unique<data>();
    d->type = kind;
    d->points = 1;
    d->yminscale[12] = -4;
    d->ymaxscale[12] = 0;
    d->yminscale[0] = -2;
    d->ymaxscale[0] = 2;
    d->ndiv[0] = 4;
    return d;
}

}  // namespace

TEST(PlaneMarks, CoincidentMarksAreCountedAndNumbered)
{
    auto d = plane_record();
    // Poles 1 and 3 share a pixel (two), poles 2, 4, 5 share another (three), pole 6 alone.
    const double re[] = {0, -1, -2, -1, -2, -2, -3};
    const double im[] = {0, 1, 0.5, 1, 0.5, 0.5, -1};
    d->np[0] = 6;
    for (int i = 1; i <= 6; ++i) {
        d->x[0][i] = re[i];
        d->y[0][i] = im[i];
    }
    const std::vector<page_text> counts = place_plane_marks(*d, 0, frame);
    // Pole -1 + 1j: x = 100 + 400 * 3/4 = 400, y = 300 - 200 * 3/4 = 150.
    EXPECT_EQ(d->pzpt[0][1].x, 400);
    EXPECT_EQ(d->pzpt[0][1].y, 150);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], (page_text{"2", 405, 148}));
    EXPECT_EQ(counts[1].text, "3");
    EXPECT_EQ(d->pzgroup[5], 2);
    EXPECT_EQ(d->pzcount[5], 2);
    EXPECT_EQ(d->pzgroup[6], 0);
    EXPECT_EQ(d->repr, 1);
    // Hidden zeros get no numbers, and a set of zeros leaves `repr` alone.
    d->np[1] = 2;
    d->x[1][1] = d->x[1][2] = -1;
    d->lzeros = 0;
    EXPECT_TRUE(place_plane_marks(*d, 1, frame).empty());
    EXPECT_EQ(d->pzcount[1], 1);
}

TEST(PlanePage, OriginAndRealAxis)
{
    auto d = plane_record();
    EXPECT_EQ(plane_origin(*d, frame), (gpoint{400, 100}));
    EXPECT_EQ(plane_real_axis_row(*d, frame), 200);
    store_plane_origin(*d, frame);
    EXPECT_EQ(d->iyzero, 200);
    EXPECT_EQ(d->ixzero, 500);
    const std::vector<plane_row> rows = plan_plane_rows(*d, frame);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].label, "-2");
    EXPECT_EQ(rows[2].label, "0");
}

TEST(PlanePage, ZPlaneUnitCircleAndPolarCirclesEnd)
{
    auto z = plane_record(data::z_plane);
    z->yminscale[12] = -2, z->ymaxscale[12] = 2;
    const circles_plan unit = plan_plane_circles(*z, frame);
    ASSERT_EQ(unit.circles.size(), 1u);
    // Radius one unit: 100 pixels across, 50 up, about the centre (300, 200).
    EXPECT_EQ(unit.circles[0].quarter[0].front(), (gpoint{400, 200}));
    EXPECT_EQ(unit.circles[0].quarter[0].back(), (gpoint{300, 150}));

    auto s = plane_record();
    s->lpolar = 1;
    const circles_plan polar = plan_plane_circles(*s, frame);
    // dy = 1: circles of radius 1 .. 4 (the largest limit).
    ASSERT_EQ(polar.circles.size(), 4u);
    EXPECT_EQ(polar.labels.front().text, format_value(1.0, 4, false, ""));
    // A plane whose top equals its bottom used to draw circles for ever.
    s->ymaxscale[0] = s->yminscale[0] = 0;
    EXPECT_TRUE(plan_plane_circles(*s, frame).circles.empty());
    s->ymaxscale[0] = 1e-300, s->yminscale[0] = 0, s->ymaxscale[12] = 1e300;
    EXPECT_LE(plan_plane_circles(*s, frame).circles.size(), static_cast<std::size_t>(max_plane_circles));
}

TEST(PlanePage, QLinesAreSixDegreesApartAndLabelled)
{
    auto d = plane_record();
    d->lpolar = 1;
    const q_lines_plan q = plan_q_lines(*d, frame);
    ASSERT_GE(q.lines.size(), 3u);
    EXPECT_EQ(q.labels[0].text, "0.5");
    EXPECT_EQ(q.labels[0].x, 72);
    EXPECT_EQ(q.labels[1].x, 508);
    // Each line's on-screen angle at least 6 degrees above the previous one.
    double last = 0;
    for (const q_line& l : q.lines) {
        const gpoint a = l.piece[0][0], o{500, 200};
        const double angle = std::atan2(std::abs(a.y - o.y), std::abs(a.x - o.x)) * 57.29577951308232;
        EXPECT_GE(angle - last, 5.5) << l.q;
        last = angle;
    }
    EXPECT_EQ(q_label(0.707), "0.707");
    EXPECT_EQ(q_label(1234), "1234");
}

TEST(PlanePage, LegendsFollowTheUnitAndThePrototype)
{
    auto d = plane_record();
    EXPECT_EQ(plane_unit_legend(*d), "Wo (r/s)");
    d->param.lhz = 1;
    EXPECT_EQ(plane_unit_legend(*d), "Fo (Hz)");
    EXPECT_EQ(plane_scale_legend(*d), "Scale=Hz");
    d->protoproto = 1;
    EXPECT_EQ(plane_unit_legend(*d), "Wo (r/s)");
    EXPECT_EQ(plane_scale_legend(*d), "Scale=r/s");
}

namespace {

// A frequency record of npts + 1 points on a linear 0..npts axis: curve 0 = j, curve 1 = 10 j.
std::unique_ptr<data> readout_record(int npts)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->ny = 5;
    d->npts = npts;
    d->xmin = 0;
    d->xmax = npts;
    d->cstyle[0] = 1;
    d->cstyle[1] = 2;
    for (int j = 0; j < data::curve_points; ++j) {
        d->y[0][j] = j <= npts ? j : -999;  // beyond npts: an older, longer fill
        d->y[1][j] = j <= npts ? 10.0 * j : -999;
    }
    return d;
}

const chart_pixels no_pixels{};

}  // namespace

TEST(CursorReadout, CartesianValuesAtTheEdgesAndBeyondTheLastPoint)
{
    auto d = readout_record(4);
    struct case_t {
        int mx;
        const char* magnitude;
        const char* phase;
    };
    // x = (mx - 100) * 4 / 400; beyond the right edge the last pair is extrapolated no further.
    const case_t cases[] = {{100, "0 dB", "0 Deg"}, {150, "0.5 dB", "5 Deg"}, {500, "4 dB", "40 Deg"},
                            {700, "4 dB", "40 Deg"}, {20, "0 dB", "0 Deg"}};
    for (const case_t& c : cases) {
        const readout_result r = compute_readout(*d, frame, c.mx, 150, 13, no_pixels);
        ASSERT_TRUE(r.shown) << c.mx;
        // Top first: the magnitude heads the box, the x line ends it.
        ASSERT_EQ(r.lines.size(), 3u);
        EXPECT_EQ(r.lines[0], c.magnitude) << c.mx;
        EXPECT_EQ(r.lines[1], c.phase) << c.mx;
        EXPECT_EQ(r.h, 4);
        EXPECT_EQ(r.line_y, (std::vector<int>{-1, 10, 26}));
    }
    // The x line of the linear axis in rad/s.
    EXPECT_EQ(compute_readout(*d, frame, 150, 150, 13, no_pixels).lines[2], format_value(0.5, 4, true, "r/s"));
}

TEST(CursorReadout, NoBoxOnAZeroSizePlotOrAnEmptyRange)
{
    auto d = readout_record(4);
    EXPECT_FALSE(compute_readout(*d, page_frame{100, 100, 0, 200}, 100, 150, 13, no_pixels).shown);
    EXPECT_FALSE(compute_readout(*d, page_frame{100, 100, 400, 0}, 100, 150, 13, no_pixels).shown);
    d->xmax = d->xmin;
    EXPECT_FALSE(compute_readout(*d, frame, 150, 150, 13, no_pixels).shown);
}

TEST(CursorReadout, PlanesShowQOrAngle)
{
    auto s = plane_record();
    for (int k : {0, 12}) {
        s->ymingraf[k] = s->yminscale[k];
        s->ymaxgraf[k] = s->ymaxscale[k];
    }
    // The imaginary axis at x = 500: "Q=Inf".
    readout_result r = compute_readout(*s, frame, 500, 150, 13, no_pixels);
    ASSERT_TRUE(r.shown);
    EXPECT_EQ(r.lines[1], "Q=Inf");
    EXPECT_EQ(r.lines[3], "Im=1");
    r = compute_readout(*s, frame, 400, 150, 13, no_pixels);
    EXPECT_EQ(r.lines[1], "Q=0.7071");
    EXPECT_EQ(r.lines[0], "Wo=" + format_value(std::sqrt(2.0), 4, true, "r/s"));

    auto z = plane_record(data::z_plane);
    z->param.z = 1;
    for (int k : {0, 12}) {
        z->ymingraf[k] = z->yminscale[k];
        z->ymaxgraf[k] = z->ymaxscale[k];
    }
    // On the real axis the angle is 0.
    r = compute_readout(*z, frame, 300, 200, 13, no_pixels);
    EXPECT_EQ(r.lines[1], "Ang=0 deg");
    EXPECT_EQ(r.lines[0].substr(0, 4), "Mag=");
}

TEST(CursorReadout, ThreeTraceSmithChartReadsTheNearestTracesReflection)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->lsmith = 1;
    d->ltrace3 = 1;
    d->npts = 3;
    d->xmin = 1, d->xmax = 4;
    d->cstyle[0] = 1;  // trace 1 in dB
    d->cstyle[4] = 2;  // trace 2 arithmetic
    // Trace 1's reflection 0 (z = 1); trace 2's 0.5 (z = 3); the dB curves hold other numbers.
    for (int j = 0; j <= 3; ++j) {
        d->y[0][j] = -20, d->y[1][j] = -6;
        d->y[6][j] = 0, d->y[7][j] = 0;
        d->y[8][j] = 0.5, d->y[9][j] = 0;
    }
    std::vector<int> x0{10, 20, 30, 40}, y0{10, 10, 10, 10}, x1{10, 20, 30, 40}, y1{90, 90, 90, 90};
    chart_pixels px;
    px.x[0] = x0.data(), px.y[0] = y0.data(), px.x[1] = x1.data(), px.y[1] = y1.data();
    px.count = 4;
    int c = -1, j = -1;
    ASSERT_TRUE(find_nearest_plot_point(*d, px, 21, 85, c, j));
    EXPECT_EQ(c, 4);
    EXPECT_EQ(j, 1);
    readout_result r = compute_readout(*d, frame, 21, 85, 13, px);
    ASSERT_TRUE(r.shown);
    EXPECT_EQ(r.lines[0], "r=3");
    EXPECT_EQ(r.lines[1], "x=0");
    EXPECT_TRUE(r.arrow);
    EXPECT_EQ(r.target, (gpoint{20, 90}));
    // Near trace 1 (curve 0, a dB curve): its own reflection, not the dB values.
    r = compute_readout(*d, frame, 31, 12, 13, px);
    EXPECT_EQ(r.lines[0], "r=1");
}

TEST(CursorReadout, BoxFlipsNearTheRightAndTopEdges)
{
    readout_result r;
    r.shown = true;
    r.h = 4;
    // 40 wide, 24 high; right of and above the mouse.
    readout_box b = place_readout_box(r, frame, 200, 200, 18, 36, 30);
    EXPECT_EQ(b.left, 209);
    EXPECT_EQ(b.top, 200 - 56 - 9);
    EXPECT_EQ(b.height, 56);
    // Past 1.9 L + W = 590: mirrored about the cursor line.
    b = place_readout_box(r, frame, 560, 200, 18, 36, 30);
    EXPECT_EQ(b.left, 560 - 40 - 9);
    // Above T / 10 + margin: below the mouse.
    b = place_readout_box(r, frame, 200, 60, 18, 36, 30);
    EXPECT_EQ(b.top, 60 + 9);
}

TEST(CursorReadout, MarkerModeStoresTextsAndPosition)
{
    auto d = readout_record(4);
    d->cmarkn = 2;
    const readout_result r = compute_readout(*d, frame, 150, 150, 13, no_pixels);
    const readout_box b = place_readout_box(r, frame, 150, 150, 13, 50, 30);
    store_readout_marker(*d, r, b, frame, 150);
    EXPECT_STREQ(d->cmarktext[0][2], format_value(0.5, 4, true, "r/s").c_str());
    EXPECT_STREQ(d->cmarktext[5][2], "0.5 dB");   // curve 0 in row ny - 0
    EXPECT_STREQ(d->cmarktext[4][2], "5 Deg");    // curve 1 in row ny - 1
    EXPECT_DOUBLE_EQ(d->cmarkx[2], 0.125);
    EXPECT_EQ(d->cmarkdx[2], b.left - 150);
    d->cmarkn = 21;  // past the last marker: nothing stored
    store_readout_marker(*d, r, b, frame, 150);
}

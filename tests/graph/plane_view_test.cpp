// The view arithmetic of the pole-zero windows: zoom clicks, view drags, the square re-anchor,
// the latch of roots with their partners and the comparison of a plane with its base.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "design/axis_scaling.h"
#include "graph/plane_view.h"

namespace {

constexpr int X = data::x_axis;

// A 400 x 300 plot at (50, 40) showing re -4..2 and im -3..3.
std::unique_ptr<data> view() {
    auto d = std::make_unique<data>();
    d->org.x = 50;
    d->org.y = 40;
    d->size.x = 400;
    d->size.y = 300;
    d->ymingraf[0] = -3;
    d->ymaxgraf[0] = 3;
    d->ymingraf[X] = -4;
    d->ymaxgraf[X] = 2;
    return d;
}

// What the plotter does with user limits in force: draws them.
void draw_user_limits(data& d) {
    d.ymingraf[0] = d.yminuser[0];
    d.ymaxgraf[0] = d.ymaxuser[0];
    d.ymingraf[X] = d.yminuser[X];
    d.ymaxgraf[X] = d.ymaxuser[X];
}

TEST(PlaneView, PixelToDataUsesTheDrawnEdges) {
    auto d = view();
    const plane_value corner = plane_point_at(*d, 50, 40);
    EXPECT_DOUBLE_EQ(corner.re, -4);
    EXPECT_DOUBLE_EQ(corner.im, 3);
    const plane_value far = plane_point_at(*d, 450, 340);
    EXPECT_DOUBLE_EQ(far.re, 2);
    EXPECT_DOUBLE_EQ(far.im, -3);
    d->yminuser[X] = -1;  // square mode after the first click: the user's left edge
    EXPECT_DOUBLE_EQ(plane_point_at(*d, 50, 40, true).re, -1);
}

TEST(PlaneView, TwoLeftClicksLeaveFourNinthsAboutThePoint) {
    auto d = view();
    const plane_value p{-1, 0.5};
    for (int i = 0; i < 2; ++i) {
        zoom_plane_view(*d, p, true, {});
        draw_user_limits(*d);
    }
    EXPECT_NEAR(d->ymaxgraf[X] - d->ymingraf[X], 6.0 * 4 / 9, 1e-12);
    EXPECT_NEAR(d->ymaxgraf[0] - d->ymingraf[0], 6.0 * 4 / 9, 1e-12);
    // The clicked point keeps its relative place.
    EXPECT_NEAR((p.re - d->ymingraf[X]) / (d->ymaxgraf[X] - d->ymingraf[X]), 0.5, 1e-12);
    EXPECT_NEAR((d->ymaxgraf[0] - p.im) / (d->ymaxgraf[0] - d->ymingraf[0]), 2.5 / 6, 1e-12);
    for (int c : {0, 1, X}) {
        EXPECT_EQ(d->yminset[c], 1);
        EXPECT_EQ(d->ymaxset[c], 1);
    }
    EXPECT_EQ(d->yminuser[1], d->yminuser[0]);
}

TEST(PlaneView, RightClickWidensByThreeHalves) {
    auto d = view();
    zoom_plane_view(*d, {0, 0}, false, {});
    EXPECT_DOUBLE_EQ(d->yminuser[X], -6);
    EXPECT_DOUBLE_EQ(d->ymaxuser[X], 3);
    EXPECT_DOUBLE_EQ(d->yminuser[0], -4.5);
    EXPECT_DOUBLE_EQ(d->ymaxuser[0], 4.5);
}

TEST(PlaneView, FrozenLimitsFollowAZoom) {
    auto d = view();
    d->ndivuser = 7;
    d->ndivuserx = 5;
    std::uint8_t frozen = 1;
    double lo[data::axes] = {}, hi[data::axes] = {};
    int div = 0, divx = 0;
    zoom_plane_view(*d, {0, 0}, true, {&frozen, lo, hi, &div, &divx});
    EXPECT_DOUBLE_EQ(lo[X], d->yminuser[X]);
    EXPECT_DOUBLE_EQ(hi[0], d->ymaxuser[0]);
    EXPECT_EQ(div, 7);
    EXPECT_EQ(divx, 5);
    frozen = 0;
    lo[X] = 99;
    zoom_plane_view(*d, {0, 0}, true, {&frozen, lo, hi, &div, &divx});
    EXPECT_EQ(lo[X], 99);
}

TEST(PlaneView, DragShiftsTheFourLimitsByStartMinusCurrent) {
    for (bool square : {false, true}) {
        auto d = view();
        const plane_drag g = start_plane_drag(*d, 150, 100, square);
        // At the press the square variant reads the same point as the plain one.
        const plane_value at_press = plane_drag_point(*d, g, 150, 100, square);
        EXPECT_NEAR(at_press.re, g.start.re, 1e-12) << square;
        const plane_value now = plane_drag_point(*d, g, 250, 160, square);
        drag_plane_view(*d, g, now, {});
        const double dx = g.start.re - now.re, dy = g.start.im - now.im;
        EXPECT_DOUBLE_EQ(d->yminuser[X], -4 + dx);
        EXPECT_DOUBLE_EQ(d->ymaxuser[X], 2 + dx);
        EXPECT_DOUBLE_EQ(d->yminuser[0], -3 + dy);
        EXPECT_DOUBLE_EQ(d->ymaxuser[0], 3 + dy);
        EXPECT_LT(dx, 0);  // the pointer moved right: the view moves left
        EXPECT_GT(dy, 0);  // and down
    }
}

TEST(PlaneView, SquareReanchorSettlesWithinThirtyPasses) {
    auto d = view();
    d->yminuser[X] = d->ymingraf[X];
    d->ymaxuser[X] = d->ymaxgraf[X];
    // A scaler that squares the axes by drawing a horizontal range 1.3 times the user's about
    // its left edge, so the clicked value drifts from under the pointer.
    auto repaint = [](data& r) {
        r.ymingraf[X] = r.yminuser[X];
        r.ymaxgraf[X] = r.yminuser[X] + 1.3 * (r.ymaxuser[X] - r.yminuser[X]);
    };
    repaint(*d);
    const int passes = reanchor_square_view(*d, 250, -1.0, 1e-4, repaint);
    EXPECT_GT(passes, 0);
    EXPECT_LE(passes, square_reanchor_passes);
    EXPECT_NEAR(plane_point_at(*d, 250, 40).re, -1.0, 1e-4);
    // A scaler that never lets it settle stops at the pass limit.
    auto stubborn = [](data& r) { r.ymingraf[X] += 1; r.ymaxgraf[X] += 1; };
    EXPECT_EQ(reanchor_square_view(*d, 250, -100.0, 1e-4, stubborn), square_reanchor_passes);
}

// Poles 1, 2 (a conjugate pair) and 3; zeros 1, 2 (a pair), 3, 4 (the pair's mirrors).
std::unique_ptr<data> roots() {
    auto d = view();
    d->np[0] = 3;
    d->np[1] = 4;
    auto put = [&](int set, int i, int x, int y) {
        d->pzpt[set][i].x = x;
        d->pzpt[set][i].y = y;
    };
    put(0, 1, 100, 100);
    put(0, 2, 100, 200);
    put(0, 3, 104, 103);  // within 6 pixels of pole 1: the later one wins
    d->yalt[0][1] = 2;
    d->yalt[0][2] = 1;
    d->xalt[0][1] = 3;
    d->xalt[0][2] = 4;
    d->yalt[0][3] = 0;
    d->xalt[0][3] = 2;
    put(1, 1, 300, 100);
    put(1, 2, 300, 200);
    put(1, 3, 400, 100);
    put(1, 4, 400, 200);
    d->yalt[1][1] = 2;
    d->yalt[1][2] = 1;
    d->xalt[1][1] = 1;
    d->xalt[1][2] = 2;
    d->qalt[1] = 3;
    d->qalt[2] = 4;
    return d;
}

TEST(PlaneView, TheLastRootWithinSixPixelsIsLatched) {
    auto d = roots();
    EXPECT_TRUE(latch_plane_roots(*d, 102, 101, true));
    EXPECT_EQ(d->prilat[0], 3);
    EXPECT_EQ(d->altlat[0], 0);
    EXPECT_EQ(d->pralat[0], 2);
    EXPECT_EQ(d->mcap, 1);
    EXPECT_EQ(d->prilat[1], 0);
    // Seven pixels away: nothing.
    auto e = roots();
    e->mcap = 0;
    EXPECT_FALSE(latch_plane_roots(*e, 93, 100, true));
    EXPECT_EQ(e->mcap, 0);
    EXPECT_EQ(touched_plane_set(*e, 93, 100), -1);
    EXPECT_EQ(touched_plane_set(*e, 94, 100), 0);
    EXPECT_EQ(touched_plane_set(*e, 305, 195), 1);
}

TEST(PlaneView, AZeroLatchesItsPartners) {
    struct Case {
        bool quad;
        int prq, alq;
    };
    for (const Case c : {Case{true, 3, 4}, Case{false, 0, 0}}) {
        auto d = roots();
        d->prqlat = d->alqlat = 9;
        latch_plane_roots(*d, 301, 99, c.quad);
        EXPECT_EQ(d->prilat[1], 1);
        EXPECT_EQ(d->altlat[1], 2);
        EXPECT_EQ(d->pralat[1], 1);
        EXPECT_EQ(d->alalat[1], 2);  // the conjugate's mirror partner
        EXPECT_EQ(d->prqlat, c.prq);
        EXPECT_EQ(d->alqlat, c.alq);
        clear_plane_latch(*d);
        EXPECT_EQ(d->prilat[1], 0);
        EXPECT_EQ(d->altlat[1], 0);
        EXPECT_EQ(d->mcap, 0);
    }
}

TEST(PlaneView, CompareFindsMovedRootsWithoutMirrorPartner) {
    auto base = roots();
    base->x[0][1] = -1;
    base->y[0][1] = 1;
    base->x[0][3] = -2;
    auto d = std::make_unique<data>(*base);
    compare_pole_zero_sets(*d, *base);
    EXPECT_EQ(d->modplane, 0);
    EXPECT_EQ(d->lmoved, 0);
    d->x[0][1] = -1.5;  // pole 1 has a mirror partner: not counted
    compare_pole_zero_sets(*d, *base);
    EXPECT_EQ(d->lmoved, 0);
    d->xalt[0][1] = 0;
    compare_pole_zero_sets(*d, *base);
    EXPECT_EQ(d->lmoved, 1);
    EXPECT_EQ(d->modplane, 1);
    // Fewer roots than the base: modified, not compared.
    auto e = std::make_unique<data>(*base);
    e->np[1] = 2;
    compare_pole_zero_sets(*e, *base);
    EXPECT_EQ(e->modplane, 1);
    EXPECT_EQ(e->lmoved, 0);
}

}  // namespace

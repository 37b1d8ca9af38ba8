// The pole-zero records: roots against numpy.roots, the pairings, hertz, the counts and the
// second call that does no work.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "graph/pole_zero.h"
#include "graph_reference.inc"
#include "graph_test_support.h"
#include "platform/forms.h"

namespace {

using namespace graph_test;
using cd = std::complex<double>;

std::vector<cd> curve_roots(const data& r, int k)
{
    std::vector<cd> out;
    for (int i = 1; i <= r.np[k]; ++i) out.emplace_back(r.x[k][i], r.y[k][i]);
    return out;
}

// Each expected root has a distinct stored root within the relative tolerance.
void expect_same_roots(std::vector<cd> got, const std::vector<double>& re, const std::vector<double>& im, double tol)
{
    ASSERT_EQ(got.size(), re.size());
    for (std::size_t i = 0; i < re.size(); ++i) {
        const cd want(re[i], im[i]);
        auto best = std::min_element(got.begin(), got.end(),
                                     [&](cd a, cd b) { return std::abs(a - want) < std::abs(b - want); });
        EXPECT_LE(std::abs(*best - want), tol * std::max(1.0, std::abs(want))) << want;
        got.erase(best);
    }
}

struct plane_guard {
    graph_guard guard;
    std::unique_ptr<data> saved[6];
    data* records[6] = {&gsplane, &gsplane_def, &gsprotoplane, &gsprotoplane_def, &gzplane, &gzplane_def};
    plane_guard()
    {
        for (int i = 0; i < 6; ++i) {
            saved[i] = std::make_unique<data>(*records[i]);
            records[i]->init(false);
        }
    }
    ~plane_guard()
    {
        for (int i = 0; i < 6; ++i) *records[i] = *saved[i];
    }
};

TEST(ContinuousPoleZero, RootsMatchNumpyAndTheBaseCopyEqualsTheRecord)
{
    plane_guard g;
    const auto& e = graph_reference::elliptic_roots;
    load_continuous(e.num, e.den, 1);
    gsproto = gs;
    gsproto.val = 1;
    compute_continuous_pole_zero_plot();
    ASSERT_TRUE(gsplane.val);
    EXPECT_EQ(gsplane.np[0], 5);
    EXPECT_EQ(gsplane.np[1], 4);
    expect_same_roots(curve_roots(gsplane, 0), e.pole_re, e.pole_im, 1e-9);
    expect_same_roots(curve_roots(gsplane, 1), e.zero_re, e.zero_im, 1e-9);
    EXPECT_EQ(gsplane.type, data::s_plane);
    EXPECT_STREQ(gsplane.caption, "Continuous Pole Zero Plot");
    EXPECT_EQ(gsplane_def.np[0], 5);
    EXPECT_EQ(gsplane_def.x[0][3], gsplane.x[0][3]);
    // Zeros on the imaginary axis, in conjugate pairs; the real pole has no partner.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(gsplane.ony[1][i]) << i;
        const int p = gsplane.yalt[1][i];
        ASSERT_NE(p, 0);
        EXPECT_EQ(gsplane.yalt[1][p], i);
        EXPECT_NEAR(gsplane.y[1][p], -gsplane.y[1][i], 1e-12);
    }
    int real_poles = 0;
    for (int i = 1; i <= 5; ++i)
        if (gsplane.onx[0][i]) {
            ++real_poles;
            EXPECT_EQ(gsplane.yalt[0][i], 0);
        }
    EXPECT_EQ(real_poles, 1);
    // The imaginary axis is in view with a margin.
    EXPECT_GT(gsplane.xmax, 0.0);
    EXPECT_EQ(gsplane.ymax[data::x_axis], gsplane.xmax);
    // The prototype record is filled once and its base copy marked as background.
    EXPECT_TRUE(gsprotoplane.val);
    EXPECT_TRUE(gsprotoplane.basedef);
    EXPECT_TRUE(gsprotoplane_def.lasbase);
    EXPECT_STREQ(gsprotoplane.caption, "Prototype Pole Zero Plot");
}

TEST(ContinuousPoleZero, RepeatedPairsAllPassMirrorsAndZeroQuadruplesPair)
{
    plane_guard g;
    // Poles a, conj a, a, conj a (a = -1 + 2j, denominators (s^2 + 2s + 5)^2); zeros 1 +- 2j
    // (s^2 - 2s + 5, the all-pass mirrors of two poles), 3 +- j and -3 +- j (s^2 - 6s + 10 and
    // s^2 + 6s + 10, mirror images of each other without poles).
    load_continuous({1}, {1}, 1);
    gsmp.clear(2);
    for (int i = 1; i <= 2; ++i) {
        gsmp.section[i].num.or = 0;
        gsmp.section[i].num.co[0] = 1;
        gsmp.section[i].den.or = 2;
        gsmp.section[i].den.co[0] = 5;
        gsmp.section[i].den.co[1] = 2;
        gsmp.section[i].den.co[2] = 1;
    }
    gsmp.section[1].num.or = 2;
    gsmp.section[1].num.co[0] = 5;
    gsmp.section[1].num.co[1] = -2;
    gsmp.section[1].num.co[2] = 1;
    gsmp.section[2].num.or = 2;
    gsmp.section[2].num.co[0] = 10;
    gsmp.section[2].num.co[1] = -6;
    gsmp.section[2].num.co[2] = 1;
    gsmp.npol = 3;
    gsmp.section[3] = gsmp.section[2];
    gsmp.section[3].den.or = 0;
    gsmp.section[3].den.co[0] = 1;
    gsmp.section[3].num.co[1] = 6;
    compute_continuous_pole_zero_plot();
    ASSERT_TRUE(gsplane.val);
    ASSERT_EQ(gsplane.np[0], 4);
    ASSERT_EQ(gsplane.np[1], 6);
    // Conjugate pairs (1,2) and (3,4) of the repeated pair.
    EXPECT_EQ(gsplane.yalt[0][1], 2);
    EXPECT_EQ(gsplane.yalt[0][3], 4);
    // The zero 1 +- 2j mirrors a pole -1 +- 2j: linked through xalt both ways.
    int mirrored = 0;
    for (int m = 1; m <= 6; ++m) {
        const int p = gsplane.xalt[1][m];
        if (p == 0) continue;
        ++mirrored;
        EXPECT_EQ(gsplane.xalt[0][p], m);
        EXPECT_NEAR(gsplane.x[1][m], -gsplane.x[0][p], 1e-9);
        EXPECT_NEAR(gsplane.y[1][m], gsplane.y[0][p], 1e-9);
    }
    EXPECT_EQ(mirrored, 2);
    // 3 +- j and -3 +- j pair through qalt.
    int quads = 0;
    for (int m = 1; m <= 6; ++m) {
        const int o = gsplane.qalt[m];
        if (o == 0) continue;
        ++quads;
        EXPECT_EQ(gsplane.qalt[o], m);
        EXPECT_NEAR(gsplane.x[1][m], -gsplane.x[1][o], 1e-9);
    }
    EXPECT_EQ(quads, 4);
}

TEST(ContinuousPoleZero, HertzScalesOnlyTheDesignRecordAndASecondCallDoesNoWork)
{
    plane_guard g;
    load_continuous({4}, {4, 2, 1}, 2);
    gsproto = poly2l(poly_of({1}), poly_of({1, 1, 1}));
    gsproto.val = 1;
    lhz = 1;
    compute_continuous_pole_zero_plot();
    ASSERT_TRUE(gsplane.val);
    // Poles -1 +- j sqrt 3, in hertz.
    EXPECT_NEAR(std::fabs(gsplane.y[0][1]), std::sqrt(3.0) / (2 * M_PI), 1e-12);
    EXPECT_NEAR(std::fabs(gsprotoplane.y[0][1]), std::sqrt(3.0) / 2, 1e-12);
    gsplane.x[0][1] = 99;
    gsmp.clear();
    compute_continuous_pole_zero_plot();
    EXPECT_EQ(gsplane.x[0][1], 99);
}

TEST(ContinuousPoleZero, CountsAreTheRootsCollected)
{
    plane_guard g;
    // A cancelled section (numerator and denominator both of order 0) leaves fewer roots than
    // the polynomial orders; an empty Custom "Biquad" prototype leaves none.
    load_continuous({1}, {2, 3, 1}, 1);
    gs.num.or = 2;  // orders that the sections no longer carry
    gs.den.or = 4;
    TForm owner(nullptr);
    auto* cus = new TRadioGroup(&owner);
    for (const char* item : {"Poly", "Biquad", "Root"}) cus->Items()->Add(item);
    cus->SetItemIndex(1);
    main_controls.CusType = cus;
    itype = 7;
    gsplane.np[0] = gsplane.np[1] = 7;
    gsprotoplane.np[0] = 9;
    compute_continuous_pole_zero_plot();
    ASSERT_TRUE(gsplane.val);
    EXPECT_EQ(gsplane.np[0], 2);
    EXPECT_EQ(gsplane.np[1], 0);
    EXPECT_EQ(gsprotoplane.np[0], 0);
    EXPECT_EQ(gsprotoplane.np[1], 0);
    EXPECT_TRUE(std::isfinite(gsprotoplane.xmin));
    EXPECT_LT(gsprotoplane.xmin, gsprotoplane.xmax);
    main_controls.CusType = nullptr;
}

TEST(DiscretePoleZero, UnitCircleMirrorsAndFirPolesAtTheOrigin)
{
    {
        plane_guard g;
        // An all-pass section: pole 0.5, zero 2 = 1/conj(0.5); and a zero pair on the unit circle.
        load_discrete({-0.5, 1}, {-0.5, 1}, 1e-3, 100);
        gzmp.clear(2);
        gzmp.section[1].num.or = 1;
        gzmp.section[1].num.co[0] = -2;
        gzmp.section[1].num.co[1] = 1;
        gzmp.section[1].den.or = 1;
        gzmp.section[1].den.co[0] = -0.5;
        gzmp.section[1].den.co[1] = 1;
        gzmp.section[2].num.or = 2;  // z^2 + 1: zeros at +-j
        gzmp.section[2].num.co[0] = 1;
        gzmp.section[2].num.co[2] = 1;
        gzmp.section[2].den.or = 0;
        gzmp.section[2].den.co[0] = 1;
        compute_discrete_pole_zero_plot();
        ASSERT_TRUE(gzplane.val);
        EXPECT_EQ(gzplane.type, data::z_plane);
        ASSERT_EQ(gzplane.np[0], 1);
        ASSERT_EQ(gzplane.np[1], 3);
        int linked = 0, on_circle = 0;
        for (int m = 1; m <= 3; ++m) {
            if (gzplane.xalt[1][m] == 1) {
                ++linked;
                EXPECT_NEAR(gzplane.x[1][m], 2.0, 1e-12);
            }
            on_circle += gzplane.ony[1][m];
        }
        EXPECT_EQ(linked, 1);
        EXPECT_EQ(gzplane.xalt[0][1] != 0, true);
        EXPECT_EQ(on_circle, 2);
        EXPECT_LE(gzplane.xmin, 0.0);  // the origin is inside the ranges
        EXPECT_EQ(gzplane_def.np[1], 3);
        // A current record only renews its time stamp.
        gzplane.x[1][1] = 42;
        compute_discrete_pole_zero_plot();
        EXPECT_EQ(gzplane.x[1][1], 42);
    }
    {
        plane_guard g;
        load_discrete({1, 2, 1}, {0, 0, 1}, 1e-3, 100);
        gz.param.fir = 1;
        gzmplcl.val = 0;
        static int busy, idle;
        busy = idle = 0;
        main_controls.show_busy_cursor = [] { ++busy; };
        main_controls.show_default_cursor = [] { ++idle; };
        compute_discrete_pole_zero_plot();
        // The hourglass around the factoring, put back.
        EXPECT_EQ(busy, 1);
        EXPECT_EQ(idle, 1);
        ASSERT_TRUE(gzplane.val);
        ASSERT_EQ(gzplane.np[0], 2);
        EXPECT_EQ(gzplane.x[0][1], 0.0);
        EXPECT_EQ(gzplane.y[0][2], 0.0);
        // The double zero at -1 from the factored taps, factored once.
        ASSERT_EQ(gzplane.np[1], 2);
        EXPECT_NEAR(gzplane.x[1][1], -1.0, 1e-6);
        EXPECT_TRUE(gzmplcl.val);
    }
}

}  // namespace

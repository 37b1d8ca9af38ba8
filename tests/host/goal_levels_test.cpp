// The goal levels and band ratios against closed forms (values generated once with scipy and
// mpmath), and the optimisation goals a lumped export adds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "approx/approximation_tables.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "host/export_lumped.h"
#include "host/goal_levels.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "support/ladder_fixtures.h"

namespace calvera::host {
namespace {

TEST(GoalLevels, BandRatiosAgainstClosedForms) {
    const struct {
        double a, b;
        int n;
        double expected;
    } chebyshev[] = {{3.01, 0.1, 3, 0.7199567}, {3.01, 0.1, 5, 0.8812820}, {0.05, 0.1, 3, 1.03554},
                     {-3.01, -0.1, 3, 0.7199567}, {0.5, 0.5, 7, 1.0}};
    for (const auto& c : chebyshev)
        EXPECT_NEAR(static_cast<double>(chebyshev_band_ratio(c.a, c.b, c.n)), c.expected, 1e-5)
            << c.a << " " << c.b << " " << c.n;
    const struct {
        double a;
        int n;
        double expected;
    } butterworth[] = {{20, 2, 0.3170233}, {1, 3, 1.2525764}, {40, 5, 0.39811}, {-20, 2, 0.3170233},
                       {10 * std::log10(2.0), 4, 1.0}, {0, 3, 0.0}};
    for (const auto& c : butterworth)
        EXPECT_NEAR(static_cast<double>(butterworth_band_ratio(c.a, c.n)), c.expected, 1e-5) << c.a << " " << c.n;
    EXPECT_EQ(butterworth_band_ratio(0.0, 3), 0.0L);
    EXPECT_EQ(chebyshev_band_ratio(0.5L, 0.5L, 5), 1.0L);
}

TEST(GoalLevels, ReturnLossAndPrototypeLevels) {
    EXPECT_NEAR(*reflection_level(-0.5), -9.635745, 1e-6);
    EXPECT_NEAR(*reflection_level(-0.1), -16.427747, 1e-6);
    // No return loss for a level of 0 dB or above.
    EXPECT_FALSE(reflection_level(0.0).has_value());
    EXPECT_FALSE(reflection_level(0.1).has_value());

    EXPECT_NEAR(gaussian_edge_level(0), 0.0, 1e-12);
    EXPECT_NEAR(gaussian_edge_level(1), -3.0103, 1e-4);
    EXPECT_NEAR(gaussian_edge_level(2), -6.989700, 1e-6);

    param p;
    p.stcut = 1;
    p.dbcut = -3.01;
    p.dbrip = -0.5;
    const struct {
        const char* name;
        int itype, norder;
        bool computed_edge;
        double expected;
    } cases[] = {
        {"Gaussian order 2", 0, 2, false, -6.989700},
        {"Bessel order 2", 1, 2, false, -4.771213},
        {"Chebyshev I: the ripple", 3, 5, false, -0.5},
        {"elliptic: the ripple", 6, 5, false, -0.5},
        {"Butterworth: the attenuation", 2, 5, false, -3.01},
        {"Butterworth, computed edge: 3 dB", 2, 5, true, -3.0103},
        {"Chebyshev I, computed edge: the ripple", 3, 5, true, -0.5},
    };
    for (const auto& c : cases) {
        p.itype = c.itype;
        p.norder = c.norder;
        EXPECT_NEAR(prototype_passband_level(p, c.computed_edge), c.expected, 1e-4) << c.name;
    }
}

// The level of the equiripple-delay prototype of the leg's own order, computed without the
// program-wide prototype, agrees with the level the program-wide path gives for that order, and
// leaves the program's design values as they were.
TEST(GoalLevels, EquirippleDelayLevelOfTheLegsOwnOrder) {
    const int kept_order = norder;
    const double kept_frol = frol;
    const poly2l kept_proto = gsproto;
    norder = 3;
    for (const double ripple : {0.0, 0.5, 1.0, 2.0, 5.0, 10.0}) {
        for (const int n : {2, 5, 8}) {
            param p;
            p.itype = 1;
            p.stcut = 1;
            p.besequi = 1;
            p.norder = n;
            p.Ndel = 0.3;
            p.Equirip = ripple;
            frol = 0.125;
            const double mine = prototype_passband_level(p, false);
            EXPECT_EQ(norder, 3);
            EXPECT_EQ(frol, 0.125);
            // The program-wide path for the same order, as the outside reference.
            const int choice = ripple == 0 ? 0 : ripple == 0.5 ? 1 : ripple == 1 ? 2 : ripple == 2 ? 3 : ripple == 5 ? 4 : 5;
            norder = n;
            equiripple_delay_poles(0, static_cast<long double>(p.Ndel), choice);
            gsproto.num = constant_poly(1);
            long double scale = 0;
            gsproto.den.normalize_scale(scale);
            const double reference = static_cast<double>(db20(abs(gsproto.evaluate(complexl(0, 1)))));
            norder = 3;
            EXPECT_NEAR(mine, reference, 1e-9) << "ripple " << ripple << " order " << n;
            EXPECT_LT(mine, 0) << "ripple " << ripple << " order " << n;
        }
    }
    norder = kept_order;
    frol = kept_frol;
    gsproto = kept_proto;
}

struct goal_run {
    std::vector<recorded_goal> goals;
};

// The goals add_lumped_goals gives for a design block on schematic "F".
goal_run goals_for(const param& p, bool db = true, bool log = false, bool standard_cut = false, bool third = false) {
    recording_host host;
    circuit c;
    c.param = p;
    c.orvex_discretes.Tavikoptgoals = 1;
    c.orvex_discretes.Tavikdb = db;
    sweep_settings settings;
    settings.log = log;
    settings.standard_cut = standard_cut;
    {
        const ref<project> proj = host.application()->open_project();
        const ref<schematic> s = proj->schematics()->add("F");
        add_lumped_goals(*proj, *s, c, third, settings);
    }
    EXPECT_TRUE(testing::all_released(host));
    return {host.document().goals};
}

param low_pass(int itype, int order) {
    param p;
    p.itype = itype;
    p.norder = order;
    p.lopas = 1;
    p.cutfr = 2 * M_PI * 1e9;
    p.dbcut = -3.01;
    p.dbrip = -0.5;
    p.stcut = 1;
    return p;
}

TEST(LumpedGoals, TypesWithoutGoals) {
    for (const int itype : {7, 8, 9, 10}) EXPECT_TRUE(goals_for(low_pass(itype, 5)).goals.empty()) << itype;
    param bessel = low_pass(1, 4);
    bessel.linstop = 1;
    EXPECT_TRUE(goals_for(bessel).goals.empty());
    // Without "Include Optimization Goals" nothing is added.
    recording_host host;
    circuit c;
    c.param = low_pass(2, 5);
    {
        const ref<project> proj = host.application()->open_project();
        const ref<schematic> s = proj->schematics()->add("F");
        add_lumped_goals(*proj, *s, c, false, {});
    }
    EXPECT_TRUE(host.document().goals.empty());
}

TEST(LumpedGoals, ChebyshevRollOffAndReturnLoss) {
    // Fifth-order Chebyshev I low pass, 3.01 dB at cutfr, 0.5 dB ripple, computed edge.
    const param p = low_pass(3, 5);
    const goal_run run = goals_for(p);
    ASSERT_EQ(run.goals.size(), 2u);
    const double r = static_cast<double>(chebyshev_band_ratio(-3.01, -0.5, 5));
    const goal_values& roll = run.goals[0].values;
    EXPECT_EQ(roll.measurement, "DB(|S(2,1)|)");
    EXPECT_EQ(roll.kind, 1);
    EXPECT_EQ(roll.weight, 0.5);
    EXPECT_NEAR(roll.x1, r * 1e9, 1e-3);
    EXPECT_NEAR(roll.x2, r * 1e9 * std::pow(10.0, 0.2), 1e-3);
    EXPECT_DOUBLE_EQ(roll.y1, -0.5);
    EXPECT_DOUBLE_EQ(roll.y2, -20.5);
    EXPECT_EQ(roll.level_code, 15);
    const goal_values& rl = run.goals[1].values;
    EXPECT_EQ(rl.measurement, "DB(|S(1,1)|)");
    EXPECT_EQ(rl.x1, 0.0);
    EXPECT_NEAR(rl.x2, r * 1e9, 1e-3);
    EXPECT_NEAR(rl.y1, -9.635745, 1e-6);
    EXPECT_EQ(run.goals[1].document, "F");
}

TEST(LumpedGoals, MagnitudesLogScaleAndStandardAttenuation) {
    // Butterworth with "DB" cleared: |S(2,1)| at 3.0103 dB as a magnitude, level code 17.
    const goal_run mag = goals_for(low_pass(2, 5), false);
    ASSERT_FALSE(mag.goals.empty());
    EXPECT_EQ(mag.goals[0].values.measurement, "|S(2,1)|");
    EXPECT_NEAR(mag.goals[0].values.y1, 0.70710678, 1e-8);
    EXPECT_EQ(mag.goals[0].values.level_code, 17);
    EXPECT_EQ(mag.goals.back().values.measurement, "|S(1,1)|");
    // "Standard Pass Band Atten" set at export time: the level is dbcut at the edge cutfr.
    const goal_run standard = goals_for(low_pass(2, 5), true, false, true);
    EXPECT_DOUBLE_EQ(standard.goals[0].values.y1, -3.01);
    EXPECT_NEAR(standard.goals[0].values.x1, 1e9, 1e-3);
    // A logarithmic scale starts the pass band at a tenth of its upper end.
    const goal_run log = goals_for(low_pass(2, 5), true, true);
    EXPECT_NEAR(log.goals.back().values.x1, 0.1 * log.goals.back().values.x2, 1e-6);
}

TEST(LumpedGoals, DiplexerChannels) {
    param p = low_pass(2, 5);
    p.lopas = 0;
    p.diplex2 = 1;
    p.bw1 = 2 * M_PI * 1e9;
    p.bw2 = 2 * M_PI * 2e9;
    p.bwd1 = 2 * M_PI * 0.8e9;
    p.bwd2 = 2 * M_PI * 2.5e9;
    for (const bool third : {false, true}) {
        const goal_run run = goals_for(p, true, false, false, third);
        ASSERT_EQ(run.goals.size(), 6u) << third;
        EXPECT_EQ(run.goals[4].values.measurement, third ? "DB(|S(4,1)|)" : "DB(|S(3,1)|)");
        EXPECT_NEAR(run.goals[4].values.x1, 1e9, 1e-3);
        EXPECT_NEAR(run.goals[4].values.x2, 2e9, 1e-3);
    }
}

}  // namespace
}  // namespace calvera::host

// The goal levels and band ratios against closed forms (values generated once with scipy and
// mpmath), and the optimisation goals a lumped export adds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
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
#include "support/ngspice_run.h"
#include "support/reference_server.h"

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
    // Order 2 and 5 from tools/delay_type_edge_reference.py --gaussian (numpy roots of the
    // series, G(0) = 1): -10 log10(1 + 1 + 1/2) and -10 log10(2.71667).
    EXPECT_NEAR(gaussian_edge_level(2), -3.979400, 1e-6);
    EXPECT_NEAR(gaussian_edge_level(5), -4.340364, 1e-6);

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
        {"Gaussian order 2", 0, 2, false, -3.979400},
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

// The goals add_lumped_goals gives for a design block on schematic "F", between equal 50-ohm
// terminations (no flat loss; S-parameters apply).
goal_run goals_for(const param& p, bool db = true, bool log = false, bool standard_cut = false, bool third = false) {
    recording_host host;
    circuit c;
    c.param = p;
    c.rg = 50;
    c.rl = 50;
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
    c.rg = 50;
    c.rl = 50;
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
    p.diptype = 1;  // a triplexer: its middle leg, when present, at port 4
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


// The channels' goals of a multiplexer (the distributed export's legs keep their design block)
// against channels designed by scipy (Butterworth of order 5, edges at 3.0103 dB) on the bands the
// channel plan gives each kind, leg k at port k + 1: every pass goal is met and touches its
// channel's response. Before, a "Diplexer 2" "BP/BS" had its band pass (leg 1, port 2) asked to
// pass below and above the band stop's stop band and its band stop (port 3) to pass its own stop
// band: each of its three goals missed by 50 dB or more.
TEST(LumpedGoals, MultiplexerChannelGoalsOnTheirLegsPorts) {
    constexpr double w0 = 2 * M_PI;  // 1 Hz
    const double bw1 = 0.8 * w0, bw2 = 1.25 * w0, bwd1 = 0.5 * w0, bwd2 = 2.0 * w0;
    auto edge = [](double w) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", w);
        return std::string(b);
    };
    const struct {
        const char* name;
        bool diplex, diplex2;
        int diptype;
        bool third;
        std::vector<std::string> channels;  // port,kind,order,edges (rad/s)
    } rows[] = {
        {"Diplexer 1 LO/HI/MID", true, false, 0, false,
         {"2,lowpass,5," + edge(bw1), "3,highpass,5," + edge(bw2)}},
        {"Diplexer 1 BP 1", true, false, 1, false,
         {"2,bandpass,5," + edge(bwd1) + "," + edge(bw1), "3,bandpass,5," + edge(bw2) + "," + edge(bwd2)}},
        {"Diplexer 2 BP/BS", false, true, 0, false,
         {"2,bandpass,5," + edge(bw1) + "," + edge(bw2), "3,bandstop,5," + edge(bwd1) + "," + edge(bwd2)}},
        {"Diplexer 2 Triplexer 1", false, true, 1, true,
         {"2,lowpass,5," + edge(bwd1), "3,highpass,5," + edge(bwd2), "4,bandpass,5," + edge(bw1) + "," + edge(bw2)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        param p = low_pass(2, 5);
        p.lopas = 0;
        p.stcut = 0;
        p.dbcut = -10 * std::log10(2.0);
        p.diplex = row.diplex;
        p.diplex2 = row.diplex2;
        p.diptype = row.diptype;
        p.cutfr = w0;
        p.bw1 = bw1;
        p.bw2 = bw2;
        p.bwd1 = bwd1;
        p.bwd2 = bwd2;
        const goal_run run = goals_for(p, true, false, false, row.third);
        std::vector<std::string> args;
        for (const std::string& c : row.channels) args.push_back("--channel=" + c);
        std::vector<goal_values> checked;
        for (const recorded_goal& g : run.goals) {
            if (g.values.measurement == "DB(|S(1,1)|)") continue;
            checked.push_back(g.values);
            char b[200];
            std::snprintf(b, sizeof b, "--goal=%c,%d,%.17g,%.17g,%.17g,%.17g", g.values.measurement[6], g.values.kind,
                          g.values.x1, g.values.x2, g.values.y1, g.values.y2);
            args.emplace_back(b);
        }
        ASSERT_EQ(checked.size(), row.diplex2 ? 3u : 2u);
        // The check, loaded once for the shard in one interpreter (CALVERA_SERVE_REFERENCE).
        static calvera::testing::reference_server check(CALVERA_GOAL_RESPONSE_CHECK);
        const calvera::testing::reference_answer answer = check.ask(args);
        ASSERT_EQ(answer.status, 0);
        std::istringstream in(answer.out);
        std::string word;
        std::size_t i = 0;
        double margin = 0;
        for (std::string line; std::getline(in, line); ++i) {
            std::istringstream l(line);
            ASSERT_TRUE(l >> word >> word >> word >> margin) << line;
            ASSERT_LT(i, checked.size());
            std::printf("[ multiplexer goals ] %s: %s %.6g..%.6g Hz at %.6g dB: margin %.3g dB\n", row.name,
                        checked[i].measurement.c_str(), checked[i].x1, checked[i].x2, checked[i].y1, margin);
            EXPECT_LT(margin, 1e-4) << checked[i].measurement << " misses its channel";
            EXPECT_GT(margin, -1e-4) << checked[i].measurement << " does not touch its channel";
        }
        EXPECT_EQ(i, checked.size());
    }
}

// S-parameter goals need a port resistance at both ends: a positive finite source, and a positive
// load that the design does not take as the open load (the design's one rule, 1e12 times the
// source and up, infinite or no number included).
TEST(GoalLevels, SParameterGoalsNeedTwoPortResistances)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct row {
        long double rg, rl;
        bool apply;
    };
    for (const row& r : {row{50, 50, true}, row{50, 0.999e12L * 50, true}, row{50, 1e-3L, true}, row{50, 0, false},
                         row{50, -50, false}, row{50, 1e12L * 50, false}, row{50, 5e16L, false}, row{50, 1e400L, false},
                         row{50, inf, false}, row{50, nan, false}, row{0, 50, false}, row{-50, 50, false},
                         row{inf, 50, false}, row{nan, 50, false}})
        EXPECT_EQ(s_parameters_apply(r.rg, r.rl), r.apply) << static_cast<double>(r.rg) << " " << static_cast<double>(r.rl);
}

}  // namespace
}  // namespace calvera::host

// The pass-band goals a lumped export writes are drawn at the level the ladder reaches between its
// own terminations: the shape's level lowered by the flat loss of unequal terminations. Expected
// figures from tools/terminated_passband_levels.py (textbook closed forms, not this program).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/export_lumped.h"
#include "host/goal_levels.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

std::vector<recorded_goal> goals_between(const param& p, long double rg, long double rl) {
    recording_host host;
    circuit c;
    c.param = p;
    c.rg = rg;
    c.rl = rl;
    c.orvex_discretes.Tavikoptgoals = 1;
    c.orvex_discretes.Tavikdb = 1;
    {
        const ref<project> proj = host.application()->open_project();
        const ref<schematic> s = proj->schematics()->add("F");
        add_lumped_goals(*proj, *s, c, false, sweep_settings{});
    }
    EXPECT_TRUE(testing::all_released(host));
    return host.document().goals;
}

struct level_case {
    const char* name;
    int itype, order;
    char kind;  // 'l' low, 'h' high, 'p' band pass, 's' band stop
    bool evenor;
    double ripple;  // dB at the pass-band edge
    long double rg, rl;
    double s21, s11;  // worst pass transmission, return-loss goal (dB)
};

param design(const level_case& c) {
    param p;
    p.itype = c.itype;
    p.norder = c.order;
    p.evenor = c.evenor;
    p.stcut = 1;
    p.dbrip = -c.ripple;
    p.dbcut = c.itype == 2 ? -c.ripple : -3.01;
    p.cutfr = 2 * M_PI * 1e9;
    p.bw1 = 2 * M_PI * 0.8e9;
    p.bw2 = 2 * M_PI * 1.25e9;
    p.bw = p.bw2 - p.bw1;
    p.passf = 2;
    p.stopfreq = c.kind == 'h' ? 0.5 * p.cutfr : 2 * p.cutfr;
    p.stoprip = -40;
    p.lopas = c.kind == 'l';
    p.hipas = c.kind == 'h';
    p.bpass = c.kind == 'p';
    p.bstop = c.kind == 's';
    return p;
}

TEST(TerminatedGoalLevels, PassGoalsIncludeTheFlatLossOfUnequalTerminations) {
    const double design_ratio = 1.984055712398;  // Rl / Rs of an even 0.5 dB Chebyshev I
    const level_case cases[] = {
        {"elliptic 5 high pass 50/25", 6, 5, 'h', false, 0.1, 50, 25, -0.611525224, -8.815874720},
        {"chebyshev 4 low pass 50/200", 3, 4, 'l', false, 0.5, 50, 200, -1.938200260, -4.436974992},
        {"chebyshev 4 band pass modified 50/100", 3, 4, 'p', true, 0.5, 50, 100, -1.011525224, -6.824026459},
        {"butterworth 5 low pass 50/75 (half-power edge)", 2, 5, 'l', false, 3.01, 50, 75, -3.187587626, -2.839966564},
        {"elliptic 6 band stop 50/10", 6, 6, 's', false, 0.2, 50, 10, -2.552725051, -3.521825181},
        // No flat loss: equal terminations, the even order at its own ratio.
        {"elliptic 5 low pass 50/50", 6, 5, 'l', false, 0.1, 50, 50, -0.1, -16.427747172},
        {"chebyshev 4 at its ratio", 3, 4, 'l', false, 0.5, 50, 50 * design_ratio, -0.5, -9.635745},
        // A source of a milliohm: its ladder passes K = 4 rg rl / (rg + rl)^2 = 1.6e-4 of the
        // available power, and so would the host's S21 between such ports.
        {"elliptic 5 high pass 1 milliohm source", 6, 5, 'h', false, 0.1, 1e-3, 25, -38.059147602, -0.000679053},
    };
    for (const level_case& c : cases) {
        const std::vector<recorded_goal> goals = goals_between(design(c), c.rg, c.rl);
        double top21 = -1e300, top11 = -1e300;
        int n11 = 0;
        for (const recorded_goal& g : goals) {
            const double y = std::max(g.values.y1, g.values.y2);
            if (g.values.measurement == "DB(|S(2,1)|)") top21 = std::max(top21, y);
            // The pass band's return-loss goal is the one with the highest level.
            if (g.values.measurement == "DB(|S(1,1)|)") {
                top11 = std::max(top11, y);
                ++n11;
            }
        }
        ASSERT_GT(n11, 0) << c.name;
        EXPECT_NEAR(top21, c.s21, 1e-6) << c.name;
        EXPECT_NEAR(top11, c.s11, 1e-6) << c.name;
    }
}

// The stop band is lowered by the same flat loss as the pass band: a 40 dB stop band of the shape
// lies at -40 dB plus the loss between the terminations, its S(2,1) goal there and its S(1,1)
// twin at 10 log10(1 - |S21|^2) (multi-band and two-sided designs, which write the twin, keep
// the plain figure). Before, every stop goal stayed at -40 dB: slack by the loss.
TEST(TerminatedGoalLevels, StopGoalsIncludeTheFlatLoss) {
    const struct {
        level_case c;
        double stop;
    } cases[] = {
        {{"elliptic 5 high pass 50/25", 6, 5, 'h', false, 0.1, 50, 25, 0, 0}, -40.511525224},
        {{"elliptic 5 low pass 50/200", 6, 5, 'l', false, 0.1, 50, 200, 0, 0}, -41.938200260},
        {{"elliptic 4 band pass modified 50/100", 6, 4, 'p', true, 0.5, 50, 100, 0, 0}, -40.511525224},
        {{"elliptic 6 band stop 50/10", 6, 6, 's', false, 0.2, 50, 10, 0, 0}, -42.352725051},
        {{"chebyshev II 5 low pass 50/75", 4, 5, 'l', false, 3.01, 50, 75, 0, 0}, -40.177287670},
        {{"elliptic 5 low pass 50/50", 6, 5, 'l', false, 0.1, 50, 50, 0, 0}, -40},
    };
    for (const auto& row : cases) {
        const std::vector<recorded_goal> goals = goals_between(design(row.c), row.c.rg, row.c.rl);
        int flat = 0;
        for (const recorded_goal& g : goals) {
            // The stop band's own goal: S(2,1) held below one level over its whole range.
            if (g.values.measurement != "DB(|S(2,1)|)" || g.values.kind != 1 || g.values.y1 != g.values.y2) continue;
            EXPECT_NEAR(g.values.y1, row.stop, 1e-6) << row.c.name;
            ++flat;
        }
        EXPECT_EQ(flat, row.c.kind == 'p' ? 2 : 1) << row.c.name;
    }
}

// A two-sided band pass ("Order Hi") has no through point; its ladder passes K at the shape's
// peak (ngspice on the host's netlists of the window's elliptic 5/3 at 50/25 and Chebyshev II 5/3
// at 50/100 Ohm: pass band worst -1.01153 and -3.52183 dB, S(1,1) worst -6.82403 and -2.55273
// dB). Before, their goals kept the shape's level: the pass goal missed by 0.51 dB, the S(1,1)
// goal by 2.81 dB (elliptic) and 0.46 dB (Chebyshev II), the stop goals slack by 0.51 dB.
TEST(TerminatedGoalLevels, TwoSidedBandPassesCarryTheFlatLoss) {
    const struct {
        const char* name;
        int itype;
        long double rl;
        double s21, s11, stop;
    } cases[] = {
        {"elliptic 5/3 50/25", 6, 25, -1.011525224, -6.824026459, -30.511525224},
        {"chebyshev II 5/3 50/100", 4, 100, -3.521825224, -2.552725016, -30.511525224},
        {"elliptic 5/3 50/50", 6, 50, -0.5, -9.635744808, -30},
    };
    for (const auto& c : cases) {
        param p = design({"", c.itype, 5, 'p', false, c.itype == 4 ? 3.0103 : 0.5, 50, c.rl, 0, 0});
        p.norderhi = 3;
        p.dbcut = -3.0103;  // the cut-off the window's Chebyshev II design carried
        p.passf = 1.5;
        p.passfhi = 1.8;
        p.stopfreq = p.stopfreqhi = 1;  // both legs have a stop band
        p.stopdb = p.stopdbhi = 30;
        const std::vector<recorded_goal> goals = goals_between(p, 50, c.rl);
        int pass21 = 0, pass11 = 0, stops = 0;
        for (const recorded_goal& g : goals) {
            const goal_values& v = g.values;
            if (v.measurement == "DB(|S(2,1)|)" && v.kind == 2) {
                EXPECT_NEAR(v.y1, c.s21, 1e-6) << c.name;
                ++pass21;
            } else if (v.measurement == "DB(|S(1,1)|)" && v.kind == 1) {
                EXPECT_NEAR(v.y1, c.s11, 1e-6) << c.name;
                ++pass11;
            } else if (v.measurement == "DB(|S(2,1)|)" && v.kind == 1) {
                EXPECT_NEAR(v.y1, c.stop, 1e-6) << c.name;
                ++stops;
            }
        }
        EXPECT_EQ(pass21, 1) << c.name;
        EXPECT_EQ(pass11, 1) << c.name;
        EXPECT_EQ(stops, 2) << c.name;
    }
}

// From an ideal source or into an open load (a load of 10^12 times the source or more) the
// S-parameters of the ladder's ports are not defined or cannot be met (|S11| = 1 everywhere into
// an open load): the export page offers no S-parameter measurement for them, and no goal is
// written. Before, these got the shape's goals, e.g. S(1,1) below -16.4 dB of a ladder that
// reflects everything.
TEST(TerminatedGoalLevels, NoGoalsWhereSParametersDoNotApply) {
    const struct {
        long double rg, rl;
        bool goals;
    } cases[] = {
        {0, 25, false},    {50, 5e16L, false}, {50, 1e14L, false}, {1, 1e12L, false},
        {50, 0, false},    {50, static_cast<long double>(INFINITY), false},
        {1, 0.999e12L, true}, {50, 25, true}, {1e-3L, 50, true},
    };
    const param p = design({"", 6, 5, 'h', false, 0.1, 0, 0, 0, 0});
    for (const auto& c : cases)
        EXPECT_EQ(!goals_between(p, c.rg, c.rl).empty(), c.goals) << static_cast<double>(c.rg) << " / " << static_cast<double>(c.rl);
}

TEST(TerminatedGoalLevels, FlatLossOnlyWhereItsLevelIsKnown) {
    param p = design({"", 3, 5, 'l', false, 0.5, 50, 25, 0, 0});
    EXPECT_NEAR(*termination_flat_loss(p, 50, 25), 10 * std::log10(8.0 / 9.0), 1e-12);
    for (const long double rl : {0.0L, static_cast<long double>(INFINITY), static_cast<long double>(NAN)}) EXPECT_FALSE(termination_flat_loss(p, 50, rl));
    EXPECT_FALSE(termination_flat_loss(p, 0, 25));
    p.zeroi = 1;  // added zeros keep their shape's level
    EXPECT_FALSE(termination_flat_loss(p, 50, 25));
    EXPECT_DOUBLE_EQ(terminated_passband_level(p, -0.5, 50, 25), -0.5);
}

}  // namespace
}  // namespace calvera::host

// The re-display plans: which windows are re-run, in which order, in which mode and with what
// marked stale, for each set of visible windows and each reason to re-display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/regraph_plan.h"

namespace {

using W = regraph_window;
using M = regraph_mode;
using C = regraph_command;

std::vector<W> windows(const std::vector<regraph_step>& plan) {
    std::vector<W> w;
    for (const regraph_step& s : plan) w.push_back(s.window);
    return w;
}

regraph_view all_open() {
    regraph_view v;
    v.splane = v.cont_freq = v.cont_time = v.disc_freq = v.disc_time = true;
    v.sparam = v.gsfunc = v.gzfunc = v.zplane = true;
    return v;
}

TEST(RegraphPlan, NoWindowNoStep) {
    EXPECT_TRUE(plan_continuous_regraph({}, false, false).empty());
    EXPECT_TRUE(plan_continuous_regraph({}, true, false).empty());
    EXPECT_TRUE(plan_discrete_regraph({}, true).empty());
}

TEST(RegraphPlan, ContinuousOrderForEverySetOfWindows) {
    struct Case {
        const char* name;
        bool from_discrete, pole_zero_running;
        std::vector<W> expected;
    };
    const std::vector<Case> cases = {
        {"edit", false, false,
         {W::cont_freq, W::cont_time, W::disc_freq, W::disc_time, W::sparam, W::gsfunc, W::splane, W::gzfunc,
          W::zplane}},
        {"from the pole-zero command", false, true,
         {W::cont_freq, W::cont_time, W::disc_freq, W::disc_time, W::sparam, W::gsfunc, W::gzfunc, W::zplane}},
        {"from the discrete side", true, false, {W::splane, W::cont_freq, W::cont_time, W::sparam, W::gsfunc}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windows(plan_continuous_regraph(all_open(), c.from_discrete, c.pole_zero_running)), c.expected)
            << c.name;
    regraph_view only_time;
    only_time.cont_time = true;
    EXPECT_EQ(windows(plan_continuous_regraph(only_time, false, false)), std::vector<W>{W::cont_time});
}

TEST(RegraphPlan, ModesAndStaleMarks) {
    regraph_view v = all_open();
    v.proto = true;
    v.splane_rtu = true;
    const auto plan = plan_continuous_regraph(v, false, false);
    for (const regraph_step& s : plan) {
        const bool digital = s.window == W::disc_freq || s.window == W::disc_time || s.window == W::gzfunc ||
                             s.window == W::zplane;
        EXPECT_EQ(s.mode, digital ? M::digital : M::lumped);
        EXPECT_TRUE(s.stale & stale_gsval);
        EXPECT_TRUE(s.stale & stale_gsprotoval);  // "Proto" checked
        EXPECT_EQ(s.rtu_round_trip, s.window == W::splane);
    }
    EXPECT_EQ(plan[4].command, C::s_parameters);
    EXPECT_TRUE(plan[4].stale & stale_roprotoval);
    EXPECT_TRUE(plan[5].stale & stale_gsproto_cirval);
    EXPECT_TRUE(plan[7].stale & stale_digital_results);
    EXPECT_EQ(plan[8].command, C::pole_zero);
    // From the discrete side the s-plane is recomputed first.
    const auto from_z = plan_continuous_regraph(all_open(), true, false);
    EXPECT_TRUE(from_z[0].stale & stale_gsplane);
    EXPECT_FALSE(from_z[0].rtu_round_trip);
}

TEST(RegraphPlan, ActiveWindowsWithTheirImplementation) {
    regraph_view v;
    v.active[0] = v.active[2] = v.active[6] = v.active[8] = v.active[9] = v.active[10] = v.active[12] = true;
    const auto plan = plan_continuous_regraph(v, false, false);
    ASSERT_EQ(plan.size(), 6u);  // slot 9 is no window
    const int slots[] = {0, 2, 6, 8, 10, 12};
    const int items[] = {0, 3, 2, 8, 0, 2};
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].slot, slots[i]);
        EXPECT_EQ(plan[i].implementation_item, items[i]);
        EXPECT_EQ(plan[i].command, C::draw_active);
        const bool sc = slots[i] >= 10;
        EXPECT_EQ(plan[i].window, sc ? W::switched_cap : W::active);
        EXPECT_EQ(plan[i].mode, sc ? M::switched_cap : M::active);
        EXPECT_EQ((plan[i].stale & stale_gzval) != 0, sc);
    }
    // The discrete side re-runs the switched-capacitor windows itself.
    const auto from_z = plan_continuous_regraph(v, true, false);
    EXPECT_EQ(from_z.size(), 4u);
}

TEST(RegraphPlan, DiscreteOrder) {
    regraph_view v = all_open();
    v.active[10] = v.active[11] = v.active[12] = true;
    const auto change = plan_discrete_regraph(v, true);
    EXPECT_EQ(windows(change), (std::vector<W>{W::gzfunc, W::disc_freq, W::disc_time, W::zplane, W::switched_cap,
                                               W::switched_cap, W::switched_cap}));
    EXPECT_TRUE(change[1].keep_hidden_splane);
    EXPECT_TRUE(change[3].stale & stale_gzplane);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(change[i].mode, M::switched_cap_digital);
        EXPECT_EQ(change[i].implementation_item, i - 4);
    }
    // The z-plane's real-time update: the continuous side instead of the z-plane itself.
    const auto rtu = plan_discrete_regraph(v, false);
    EXPECT_EQ(rtu[3].window, W::splane);
    EXPECT_TRUE(rtu[3].continuous_from_discrete);
    for (const regraph_step& s : rtu) EXPECT_NE(s.window, W::zplane);
}

}  // namespace

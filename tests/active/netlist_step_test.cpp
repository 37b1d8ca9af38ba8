// The transient of the active netlists as written, run in ngspice over the window's default
// span (20 periods of the slowest band frequency), against scipy's step of the same design
// (scipy.signal.step of scipy's own butter / cheby1, tools/analog_time_responses.py), times the
// circuit's level read against scipy's response at one frequency. The simulator's own step
// control took about ten points a period and left the step 2 to 6 % of its final value off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analog_time_reference.h"
#include "export/active_netlist.h"
#include "ladder_design_fixture.h"
#include "support/ngspice_run.h"

namespace netlist_step_test_file {

namespace {

using namespace ladder_forms;

using analog_time_reference::scipy_run;

// scipy's step at t by linear interpolation on its even grid.
double step_at(const scipy_run& s, double t)
{
    if (t <= s.t.front()) return s.step.front();
    if (t >= s.t.back()) return s.step.back();
    const double dt = s.t[1] - s.t[0];
    const std::size_t k = std::min(static_cast<std::size_t>(t / dt), s.t.size() - 2);
    const double u = (t - s.t[k]) / dt;
    return s.step[k] + u * (s.step[k + 1] - s.step[k]);
}

}  // namespace

TEST(ActiveNetlistStep, TransientFollowsScipysStepOfTheDesign)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct row {
        const char* name;
        int type;  // 2 Butterworth, 3 Chebyshev I 0.5 dB
        cls c;
        int n, code;
        const char* scipy;  // the same design in rad/s
        double periods;     // a span chosen in the main window, in periods of 1 kHz; 0: the default
    };
    const char* const lp5 = "signal.butter(5, 2*np.pi*1e3, analog=True, output='zpk')";
    const char* const cheby5 = "signal.cheby1(5, 0.5, 2*np.pi*1e3, analog=True, output='zpk')";
    const char* const bp4 =
        "signal.lp2bp_zpk(*signal.butter(4, 1.0, analog=True, output='zpk'), 2*np.pi*1e3, 0.4*2*np.pi*1e3)";
    const char* const hp5 = "signal.butter(5, 2*np.pi*1e3, 'highpass', analog=True, output='zpk')";
    // Codes: 0 Thomas 1, 2 Sallen and Key, 3 MFB, 4 parallel, 7 leap frog, 8 GIC ladder.
    // The GIC ladder's transient once stopped ("Timestep too small") at some spans and not
    // others: it runs over a few chosen ones as well.
    const row rows[] = {
        {"leap_frog_butter5_lp", 2, cls::low, 5, 7, lp5, 0},     {"gic_ladder_butter5_lp", 2, cls::low, 5, 8, lp5, 0},
        {"gic_ladder_cheby5_lp", 3, cls::low, 5, 8, cheby5, 0},  {"leap_frog_cheby5_lp", 3, cls::low, 5, 7, cheby5, 0},
        {"mfb_cheby5_lp", 3, cls::low, 5, 3, cheby5, 0},         {"sallen_key_butter5_hp", 2, cls::high, 5, 2, hp5, 0},
        {"thomas1_butter4_bp", 2, cls::band, 4, 0, bp4, 0},      {"leap_frog_butter4_bp", 2, cls::band, 4, 7, bp4, 0},
        {"parallel_butter4_bp", 2, cls::band, 4, 4, bp4, 0},     {"gic_ladder_butter5_lp_3", 2, cls::low, 5, 8, lp5, 3},
        {"gic_ladder_butter5_lp_7", 2, cls::low, 5, 8, lp5, 7},  {"gic_ladder_cheby5_lp_11", 3, cls::low, 5, 8, cheby5, 11},
        {"gic_ladder_cheby5_lp_40", 3, cls::low, 5, 8, cheby5, 40},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        design_fixture f(r.type, r.c, r.n, 0.4);
        auto a = f.build(r.code);
        ASSERT_EQ(f.result, 1);
        netlist_graph_range range;
        range.Minf = w0 / 20.0;
        range.Maxf = w0 * 20.0;
        range.Mint = 0.0;
        range.Maxt = r.periods > 0 ? r.periods * 1e-3 : 1e-2;
        // Not chosen: the window's default, 20 periods of the slowest band frequency.
        range.time_range_chosen = r.periods > 0;
        const std::vector<std::string> lines = write_active_netlist(*a, range);
        int node = -1;
        for (const std::string& l : lines)
            if (l.rfind(".PLOT TRAN V(", 0) == 0) node = std::atoi(l.c_str() + 13);
        ASSERT_GT(node, 0);
        // The netlist as written, run once: its status, log and raw file from that run.
        const calvera::testing::batch_run run =
            calvera::testing::run_netlist(calvera::testing::netlist_text_of(lines), false);
        ASSERT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(run.log.find("too small"), std::string::npos) << run.log;
        const calvera::testing::raw_plot* tran = run.plot("Transient");
        ASSERT_NE(tran, nullptr) << run.log;
        const auto* time = tran->vector("time");
        const auto* v = tran->vector("v(" + std::to_string(node) + ")");
        ASSERT_NE(time, nullptr);
        ASSERT_NE(v, nullptr);
        ASSERT_GT(time->size(), 100u);
        const double tmax = time->back().real();
        const scipy_run s = analog_time_reference::run_scipy(CALVERA_ANALOG_TIME, r.scipy, tmax, 40000, w0);
        ASSERT_EQ(s.t.size(), 40001u);
        // The circuit is the design times one real constant (the final gain stage's level).
        const complexl k = a->response_at(w0) / s.h;
        ASSERT_LE(std::fabs(static_cast<double>(k.im)), 1e-6 * std::fabs(static_cast<double>(k.re)));
        const double c = static_cast<double>(k.re);
        // The step's scale: its final value, or its peak for a band or high pass (final value 0).
        double scale = std::fabs(c * s.step.back());
        for (double y : s.step) scale = std::max(scale, r.c == cls::low ? 0.0 : std::fabs(c * y));
        double worst = 0;
        // The source rises over a short linear edge (V1's PULSE): after it, the response to that
        // ramp is scipy's step delayed by half the edge, to the second order in the edge.
        double rise = 0.0;
        for (const std::string& l : lines)
            if (l.rfind("V1 1 0 AC 1 PULSE 0 1 0 ", 0) == 0) rise = std::atof(l.c_str() + 24);
        ASSERT_GT(rise, 0.0);
        for (std::size_t j = 0; j < time->size(); ++j) {
            const double t = (*time)[j].real();
            if (t < rise) continue;
            worst = std::max(worst, std::fabs((*v)[j].real() - c * step_at(s, t - rise / 2)));
        }
        EXPECT_LE(worst, 1e-3 * scale) << worst / scale << " of the scale over " << time->size() << " points";
    }
}

}  // namespace netlist_step_test_file

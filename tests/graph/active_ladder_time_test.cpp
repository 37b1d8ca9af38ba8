// "Time" of the Leap Frog and GIC ladder windows against scipy: the step and impulse responses
// of the analog design itself (scipy.signal.step and impulse of scipy's own butter / cheby1,
// tools/analog_time_responses.py), times the circuit's level read against scipy's response at
// one frequency. These circuits have no stage formulas of their own; their record must be as
// X, not the band-limited inverse
// transform of the sampled response (7e-4 of the step, 1.3 % of the impulse's peak). scipy runs
// in the shard's one interpreter (CALVERA_SERVE_REFERENCE).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../active/analog_time_reference.h"
#include "../active/ladder_design_fixture.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ngspice_run.h"

namespace active_ladder_time_test_file {

using analog_time_reference::scipy_run;

TEST(ActiveLadderTime, StepAndImpulseAreScipysOfTheDesign)
{
    struct row {
        const char* name;
        int type;  // 2 Butterworth, 3 Chebyshev I 0.5 dB
        ladder_forms::cls c;
        int n, code;
        const char* scipy;  // the same design in rad/s
    };
    const char* const lp5 = "signal.butter(5, 2*np.pi*1e3, analog=True, output='zpk')";
    const char* const cheby5 = "signal.cheby1(5, 0.5, 2*np.pi*1e3, analog=True, output='zpk')";
    const char* const bp4 =
        "signal.lp2bp_zpk(*signal.butter(4, 1.0, analog=True, output='zpk'), 2*np.pi*1e3, 0.4*2*np.pi*1e3)";
    const row rows[] = {{"leap_frog_butter5_lp", 2, ladder_forms::cls::low, 5, 7, lp5},
                        {"leap_frog_cheby5_lp", 3, ladder_forms::cls::low, 5, 7, cheby5},
                        {"gic_ladder_butter5_lp", 2, ladder_forms::cls::low, 5, 8, lp5},
                        {"leap_frog_butter4_bp", 2, ladder_forms::cls::band, 4, 7, bp4}};
    constexpr int points = 1000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ladder_forms::design_fixture f(r.type, r.c, r.n, 0.4);
        auto a = f.build(r.code);
        ASSERT_EQ(f.result, 1);
        ASSERT_NE(a->transfer_function_refusal(), nullptr);
        graph_test::graph_guard guard;
        const double w0 = ladder_forms::w0;
        const double tmax = 30 / w0;
        mint = 0;
        maxt = tmax;
        time_points = points;
        data rec;
        ASSERT_TRUE(fill_active_time_response(rec, *a));
        ASSERT_EQ(rec.npts, points);
        const scipy_run s = analog_time_reference::run_scipy(CALVERA_ANALOG_TIME, r.scipy, tmax, points, w0);
        ASSERT_EQ(s.t.size(), static_cast<std::size_t>(points + 1));
        // The circuit is the design times one real constant.
        const complexl k = a->response_at(w0) / s.h;
        ASSERT_LE(std::fabs(static_cast<double>(k.im)), 1e-6 * std::fabs(static_cast<double>(k.re)));
        const double c = static_cast<double>(k.re);
        double step_peak = 0, impulse_peak = 0, step_worst = 0, impulse_worst = 0;
        for (int j = 0; j <= points; ++j) {
            step_peak = std::max(step_peak, std::fabs(c * s.step[j]));
            impulse_peak = std::max(impulse_peak, std::fabs(c * s.impulse[j]));
            step_worst = std::max(step_worst, std::fabs(rec.y[0][j] - c * s.step[j]));
            impulse_worst = std::max(impulse_worst, std::fabs(rec.y[2][j] - c * s.impulse[j]));
        }
        EXPECT_LE(step_worst, 1e-8 * step_peak);
        EXPECT_LE(impulse_worst, 1e-8 * impulse_peak);
    }
}

}  // namespace active_ladder_time_test_file

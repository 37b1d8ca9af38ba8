// The time fill on a design that the continuous transfer-function driver computes from the main
// window's values: specification -> G(s) -> step response, against scipy's.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "approx/transfer_driver_support.h"
#include "graph/time_response.h"
#include "graph_reference.inc"
#include "graph_test_support.h"

namespace {

TEST(DriverRoundTrip, ButterworthStepFromTheDriverMatchesScipy)
{
    const graph_reference::continuous_case* ref = nullptr;
    for (const auto& c : graph_reference::continuous_cases)
        if (std::string(c.name) == "butterworth 4" && c.w0 > 1) ref = &c;
    ASSERT_NE(ref, nullptr);

    graph_test::graph_guard graph_state;
    driver_tests::driver_state_guard driver_state;
    driver_tests::driver_design(2, driver_tests::filter_class::low, 4, ref->w0, 300, 1e-4);
    implementation = implementation_flags{};  // an analogue design of no implementation yet
    auto r = graph_test::time_fill(compute_continuous_time_response, 0, ref->maxt, 5 * graph_reference::continuous_points);
    ASSERT_TRUE(r->val) << (graph_state.notices.notices.empty() ? "" : graph_state.notices.notices[0].line1);
    ASSERT_TRUE(gs.val);
    const double tol = 1e-9 * graph_test::peak_of(ref->step);
    for (int j = 0; j <= graph_reference::continuous_points; ++j)
        EXPECT_NEAR(r->y[0][5 * j], ref->step[j], tol) << j;
}

}  // namespace

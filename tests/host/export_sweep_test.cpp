// The frequency sweep a design's export gives the host: the main window's limits while they show
// the design, else the design's own range, as its circuit windows plot it. The start-up limits
// of 200 MHz to 5 GHz kept for a 1 MHz low pass swept nothing of it.
#include <gtest/gtest.h>

#include <cmath>

#include "design/main_values.h"
#include "design/specification.h"
#include "host/export_shared.h"
#include "numeric/param.h"

namespace {

constexpr double two_pi = 6.283185307179586;

struct kept_limits {
    double minf_ = ::minf, maxf_ = ::maxf;
    int points_ = ::freq_points;
    std::uint8_t log_ = ::logdef;
    ~kept_limits() {
        ::minf = minf_;
        ::maxf = maxf_;
        ::freq_points = points_;
        ::logdef = log_;
    }
};

param low_pass_at(double hertz) {
    param p{};
    p.lopas = 1;
    p.cutfr = two_pi * hertz;
    p.lhz = 1;
    return p;
}

TEST(ExportSweep, TheDesignsOwnRangeWhenTheMainLimitsMissIt) {
    kept_limits kept;
    ::minf = two_pi * 200e6;
    ::maxf = two_pi * 5e9;
    ::freq_points = 200;
    ::logdef = 1;
    const calvera::host::sweep_settings s = calvera::host::sweep_settings_for(low_pass_at(1e6));
    EXPECT_LT(s.minf / two_pi, 1e6);
    EXPECT_GT(s.maxf / two_pi, 1e6);
    EXPECT_LT(s.maxf / two_pi, 200e6);
    EXPECT_EQ(s.points, 200);
    EXPECT_TRUE(s.log);
}

TEST(ExportSweep, TheMainLimitsWhileTheyShowTheDesign) {
    kept_limits kept;
    ::minf = two_pi * 200e6;
    ::maxf = two_pi * 5e9;
    ::freq_points = 200;
    const calvera::host::sweep_settings s = calvera::host::sweep_settings_for(low_pass_at(1e9));
    EXPECT_DOUBLE_EQ(s.minf, two_pi * 200e6);
    EXPECT_DOUBLE_EQ(s.maxf, two_pi * 5e9);
}

}  // namespace

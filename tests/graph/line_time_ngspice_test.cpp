// "Time" of a distributed circuit window against ngspice's transient run of the program's own
// netlist of the filter (ideal lossless lines), run as written: a stub low pass (the Richards
// Butterworth ladder), a stepped-impedance low pass and an edge-coupled band pass. The window's
// step is the filter's step smoothed by the Gaussian band limit of its transform; the check
// smooths the simulated step by the same Gaussian (a convolution of the simulator's points,
// computed here) and compares the two at every record point: the levels between the edges
// that the lines' delays make, the edges themselves and the final value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "export/distributed_fixtures.h"
#include "export/distributed_netlist.h"
#include "graph/circuit_response.h"
#include "graph/sampled_time.h"
#include "graph_test_support.h"
#include "support/ngspice_run.h"

namespace line_time_ngspice_test_file {

namespace {

constexpr double c0 = 299792458.0;
constexpr double two_pi = 2 * M_PI;

struct time_case {
    const char* name;
    std::function<std::unique_ptr<transline>()> build;
    double maxt;
};

void PrintTo(const time_case& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<transline> stub_low_pass()
{
    auto t = distributed_fixtures::richards_butterworth3(1e9, 4e9, 15);
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stubVo = c0;
        t->stub[1][k].stubSo = c0 / (4 * 4e9);
        t->stub[1][k].stubsqere = 1;
    }
    t->param.TRg = t->param.TRl = 50;
    t->param.cutfr = two_pi * 1e9;
    t->param.lopas = 1;
    return t;
}

// Five sections alternating 20 and 120 ohm (the g values of a 0.1 dB Chebyshev low pass at 2
// GHz taken as short lines: beta l = g Zlow/50 or g 50/Zhigh).
std::unique_ptr<transline> stepped_low_pass()
{
    auto t = distributed_fixtures::bare_line(5, 15);
    const double g[5] = {1.1468, 1.3712, 1.9750, 1.3712, 1.1468};
    const double wc = two_pi * 2e9;
    for (int k = 0; k < 5; ++k) {
        tseg& s = t->seg[k];
        const bool inductive = k % 2 == 1;
        s.Zo = inductive ? 120 : 20;
        const double beta_l = inductive ? g[k] * 50 / 120 : g[k] * 20 / 50;
        s.So = beta_l * c0 / wc;
        s.Vo = c0;
        s.sqere = 1;
    }
    t->param.TRg = t->param.TRl = 50;
    t->param.cutfr = wc;
    t->param.lopas = 1;
    return t;
}

std::unique_ptr<transline> coupled_band_pass()
{
    auto t = distributed_fixtures::coupled_band_pass_1ghz(15);
    t->param.cutfr = two_pi * 1e9;
    t->param.bw = two_pi * 3e8;
    t->param.bpass = 1;
    return t;
}

std::vector<time_case> cases()
{
    return {{"stub_low_pass", stub_low_pass, 10e-9},
            {"stepped_low_pass", stepped_low_pass, 10e-9},
            {"coupled_band_pass", coupled_band_pass, 20e-9}};
}

class LineTimeNgspice : public ::testing::TestWithParam<time_case> {};

TEST_P(LineTimeNgspice, StepEqualsTheSmoothedSimulatedStep)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    graph_test::graph_guard guard;
    const time_case& k = GetParam();
    auto t = k.build();
    mint = 0;
    maxt = k.maxt;
    time_points = 1000;
    const port_options o = transline_port_options(*t, false);
    auto r = std::make_unique<data>();
    ASSERT_TRUE(fill_transline_time_response(*r, *t, o));
    ASSERT_EQ(r->npts, 1000);
    sampled_time_plan plan;
    ASSERT_TRUE(plan_sampled_time(k.maxt, 1000, response_band_top(t->param), plan));
    const double sigma = static_cast<double>(plan.sigma);

    distributed_netlist_range range;
    range.Minf = two_pi * 1e8;
    range.Maxf = two_pi * 1e10;
    range.Mint = 0;
    range.Maxt = k.maxt;
    const std::vector<std::string> lines = write_distributed_netlist(*t, range);
    int node = 0;
    for (const std::string& l : lines)
        if (l.rfind(".SAVE V(", 0) == 0) node = std::stoi(l.substr(8));
    ASSERT_GT(node, 0) << calvera::testing::netlist_text_of(lines);
    // The transient card as written, with a largest time step of sigma / 4 added: the
    // simulator's default (the print step, 1/200 of the span) would smear the steps that the
    // lines' delays make over many times the band limit's width.
    std::vector<std::string> probed = lines;
    bool carded = false;
    for (std::string& l : probed)
        if (l.rfind(".TRAN", 0) == 0) {
            char tmax[40];
            std::snprintf(tmax, sizeof tmax, " %.6G", sigma / 4);
            l += tmax;
            carded = true;
        }
    ASSERT_TRUE(carded) << calvera::testing::netlist_text_of(lines);
    const calvera::testing::batch_run run = calvera::testing::run_as_written(calvera::testing::netlist_text_of(probed));
    ASSERT_EQ(run.status, 0) << run.log;
    const calvera::testing::raw_plot* tr = run.plot("Transient");
    ASSERT_NE(tr, nullptr) << run.log;
    const auto* time = tr->vector("time");
    const auto* v = tr->vector("v(" + std::to_string(node) + ")");
    ASSERT_TRUE(time && v);
    const double k21 = 2.0 * std::sqrt(t->rg * t->rl) / t->rl;
    const double rise = 1.0 / (1000.0 * t->param.cutfr);
    // The simulated step in S21's scale, its source's rise (a ramp from 0) taken as a step at
    // the ramp's centre.
    std::vector<double> ts, vs;
    for (std::size_t j = 0; j < time->size(); ++j) {
        ts.push_back((*time)[j].real());
        vs.push_back(k21 * (*v)[j].real());
    }
    auto smoothed = [&](double x) { return graph_test::smoothed_trace(ts, vs, sigma, x, rise / 2); };
    double peak = 0;
    for (int j = 0; j <= r->npts; ++j) peak = std::max(peak, std::abs(r->y[0][j]));
    const double final_value = r->y[0][r->npts];
    // 1e-3 of the step's final value, or of its peak where it settles to 0 (band passes).
    const double scale = std::abs(final_value) > 0.1 * peak ? std::abs(final_value) : peak;
    // Between the edges that the delays make (where the simulated step moves less than 1 % of
    // its peak over 10 sigma) the levels agree within 1e-3; on the edges, which the simulator
    // places within its time step, within 2e-2.
    const double dt = k.maxt / 1000;
    double worst_level = 0, worst_edge = 0;
    int levels = 0;
    for (int j = 0; j <= r->npts; ++j) {
        const double x = j * dt, d = std::abs(r->y[0][j] - smoothed(x));
        if (std::abs(smoothed(x + 5 * sigma) - smoothed(x - 5 * sigma)) > 0.01 * peak) {
            worst_edge = std::max(worst_edge, d);
            continue;
        }
        ++levels;
        worst_level = std::max(worst_level, d);
    }
    EXPECT_GE(levels, 500) << k.name;
    EXPECT_LE(worst_level, 1e-3 * scale) << k.name << " final " << final_value << " peak " << peak;
    EXPECT_LE(worst_edge, 2e-2 * scale) << k.name;
    EXPECT_NEAR(final_value, k21 * v->back().real(), 1e-3 * scale) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Forms, LineTimeNgspice, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace line_time_ngspice_test_file

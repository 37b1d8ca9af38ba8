// Distributed netlists run through ngspice's AC analysis: the forms ngspice reads (ideal lines
// "Tseg", ideal stubs "T1S", lumped parts without frequency-following losses, the Tcoup
// subcircuit) against closed forms and against the program's own line-chain analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "export/distributed_netlist.h"
#include "distributed_fixtures.h"
#include "support/ngspice_run.h"

namespace {

using namespace calvera::testing;
constexpr double pi_d = 3.14159265358979323846;

using namespace distributed_fixtures;

std::unique_ptr<transline> richards_butterworth3() { return distributed_fixtures::richards_butterworth3(1e9, 4e9, 15); }

distributed_netlist_range range_of(double f_lo, double f_hi)
{
    distributed_netlist_range r;
    r.Minf = 2 * pi_d * f_lo;
    r.Maxf = 2 * pi_d * f_hi;
    r.Maxt = 1e-6;
    r.freq_points = 10;
    return r;
}

// The netlist with its ".AC" card replaced by a linear sweep of `points` points, and the lines
// written after ".END" (the coupled-line subcircuit) moved before it: a SPICE stops at ".END".
std::vector<std::string> with_sweep(const std::vector<std::string>& lines, int points, double f0, double f1)
{
    std::vector<std::string> body, tail;
    bool ended = false;
    for (const std::string& l : lines) {
        if (l == ".END") {
            ended = true;
            continue;
        }
        if (l.rfind(".AC ", 0) == 0)
            body.push_back(".AC LIN " + std::to_string(points) + " " + std::to_string(f0) + " " +
                           std::to_string(f1));
        else
            (ended ? tail : body).push_back(l);
    }
    body.insert(body.end(), tail.begin(), tail.end());
    body.emplace_back(".END");
    return body;
}

// The load node: the first node of the "Rl" line.
int load_node(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind("Rl ", 0) == 0) return std::stoi(l.substr(3));
    return -1;
}

double db(std::complex<double> v) { return 20 * std::log10(std::abs(v)); }

TEST(DistributedNgspice, RichardsButterworthMeetsItsClosedForm)
{
    auto t = richards_butterworth3();
    const auto lines = with_sweep(write_distributed_netlist(*t, range_of(1e8, 3e9)), 4, 0.5e9, 2e9);
    const simulation run = simulate(lines, load_node(lines), 0);
    ASSERT_EQ(run.points.size(), 4u) << run.log;
    const double expected[4] = {-6.07354, -9.03090, -18.7204, -29.0090};
    for (int i = 0; i < 4; ++i) {
        const double f = run.points[i].f;
        const double omega = std::tan(pi_d * f / 8e9) / std::tan(pi_d * 1e9 / 8e9);
        const double closed = 20 * std::log10(0.5 / std::sqrt(1 + std::pow(omega, 6)));
        EXPECT_NEAR(db(run.points[i].v), expected[i], 5e-5) << f;
        EXPECT_NEAR(db(run.points[i].v), closed, 1e-6) << f;
    }
}

TEST(DistributedNgspice, NetlistAgreesWithTheLineChainAnalysis)
{
    // The ladder with a line segment between the stubs and a series line at the input.
    // The analysis takes the phase from sqrt(eeff) and the speed of light: the records carry
    // the matching velocity.
    auto t = richards_butterworth3();
    const double c0 = 299792458.0;
    for (int k : {0, 1, 2}) {
        t->seg[k].So = 0.02 + 0.005 * k;
        t->seg[k].Zo = 40 + 10 * k;
        t->seg[k].Vo = c0;
        t->seg[k].sqere = 1;
    }
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stubVo = c0;
        t->stub[1][k].stubsqere = 1;
    }
    const auto lines = with_sweep(write_distributed_netlist(*t, range_of(1e8, 3e9)), 401, 0.1e9, 3e9);
    const simulation run = simulate(lines, load_node(lines), 0);
    ASSERT_EQ(run.points.size(), 401u) << run.log;
    double worst = 0;
    for (const sample& p : run.points) {
        const complexl h = t->transfer_at(2 * pi_d * p.f);
        const std::complex<double> own(static_cast<double>(h.re), static_cast<double>(h.im));
        worst = std::max(worst, std::abs(p.v - own) / std::max(std::abs(own), 1e-3));
    }
    // Measured worst case 6.3e-8 (ngspice prints 15 digits; the analysis runs one segment
    // phase in double precision).
    EXPECT_LT(worst, 2e-7) << run.log;
}

// One lossless ideal coupled section (even 70, odd 36 ohm, quarter wave at 1 GHz) in each of
// the port arrangements the analysis knows, through the Tcoup subcircuit.
class CoupledSection : public ::testing::TestWithParam<int> {};

TEST_P(CoupledSection, NgspiceAgreesWithTheAnalysis)
{
    auto t = bare_line(0, 15);
    tseg& s = t->seg[0];
    const double c0 = 299792458.0;
    s.So = c0 / (4 * 1e9);
    s.Vo = c0;
    s.sqere = s.sqero = 1;
    s.Zo = 36;
    s.Ze = 70;
    s.iport = GetParam();
    const auto lines = with_sweep(write_distributed_netlist(*t, range_of(1e8, 3e9)), 21, 0.1e9, 2.1e9);
    bool subcircuit = false;
    for (const std::string& l : lines) subcircuit = subcircuit || l == ".SUBCKT Tcoup 1 2 3 4";
    ASSERT_TRUE(subcircuit);
    const simulation run = simulate(lines, load_node(lines), 0);
    ASSERT_EQ(run.points.size(), 21u) << run.log;
    for (const sample& p : run.points) {
        const complexl h = t->transfer_at(2 * pi_d * p.f);
        const std::complex<double> own(static_cast<double>(h.re), static_cast<double>(h.im));
        EXPECT_LT(std::abs(p.v - own), 1e-9) << p.f;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, CoupledSection, ::testing::Values(1, 2, 3));

}  // namespace

// The response windows of a distributed circuit window against ngspice on the program's own
// netlist of the filter (ideal lines), run as written: the stub form (the Richards Butterworth
// ladder of open shunt and shorted series stubs), the same ladder with line segments between
// the stubs and a series line at the input, and the stub form between unequal terminations.
// "Freq" (S21), "Z in" (the netlist with the input node saved besides) and "Z out" (the source
// off and a probe current at the load node) over one decade at the netlist's 200 points a
// decade.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/distributed_fixtures.h"
#include "export/distributed_netlist.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ngspice_run.h"

namespace line_response_ngspice_test_file {

namespace {

using cd = std::complex<double>;
constexpr double c0 = 299792458.0;

struct line_case {
    const char* name;
    std::function<std::unique_ptr<transline>()> build;
};

void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<transline> richards()
{
    auto t = distributed_fixtures::richards_butterworth3(1e9, 4e9, 15);
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stubVo = c0;
        t->stub[1][k].stubsqere = 1;
    }
    t->param.TRg = t->param.TRl = 50;
    return t;
}

std::vector<line_case> cases()
{
    return {
        {"stubs", richards},
        {"stubs_and_segments",
         [] {
             auto t = richards();
             for (int k : {0, 1, 2}) {
                 t->seg[k].So = 0.02 + 0.005 * k;
                 t->seg[k].Zo = 40 + 10 * k;
                 t->seg[k].Vo = c0;
                 t->seg[k].sqere = 1;
             }
             return t;
         }},
        // Coupled sections in cascade, one in each port arrangement (even/odd impedances of
        // an edge-coupled band pass, quarter waves at 1 GHz), through the Tcoup subcircuit.
        {"coupled_sections", [] { return distributed_fixtures::coupled_band_pass_1ghz(15); }},
        {"unequal_terminations",
         [] {
             auto t = richards();
             t->rg = 20;
             t->param.TRg = 20;
             return t;
         }},
    };
}

double held_db(cd v) { return std::clamp(20 * std::log10(std::abs(v)), -200.0, 200.0); }

// Impedance levels held at 160 dB (1e8 ohm): at a pole on the grid (an open output where the
// output is cut off from the input) both sides give some very large value.
double held_z_db(double db) { return std::min(db, 160.0); }
double held_z_db(cd z) { return held_z_db(held_db(z)); }

class LineResponseNgspice : public ::testing::TestWithParam<line_case> {};

TEST_P(LineResponseNgspice, CurvesEqualTheSimulationOfTheNetlist)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    graph_test::graph_guard guard;
    auto t = GetParam().build();
    response_grid g;
    g.minf = 2 * M_PI * 2e8;
    g.maxf = 2 * M_PI * 2e9;
    g.points = 200;
    g.logarithmic = true;
    g.hertz = true;
    const port_analysis a = transline_port_analysis(*t);
    const port_options o = transline_port_options(*t, false);
    auto f = std::make_unique<data>(), zin = std::make_unique<data>(), zout = std::make_unique<data>();
    ASSERT_TRUE(fill_circuit_graph(*f, circuit_graph::frequency, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*zin, circuit_graph::impedance_in, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*zout, circuit_graph::impedance_out, a, o, g));

    distributed_netlist_range range;
    range.Minf = static_cast<double>(g.minf);
    range.Maxf = static_cast<double>(g.maxf);
    // A short transient: the ideal lines make ngspice step at their delays.
    range.Maxt = 2e-8;
    const std::vector<std::string> lines = write_distributed_netlist(*t, range);
    int node = 0;
    for (const std::string& l : lines)
        if (l.rfind(".SAVE V(", 0) == 0) node = std::stoi(l.substr(8));
    ASSERT_GT(node, 0) << calvera::testing::netlist_text_of(lines);
    const double rs = t->rg, rl = t->rl;

    const calvera::testing::batch_run run = calvera::testing::run_as_written(calvera::testing::netlist_text_of(calvera::testing::with_line_before_end(lines, ".SAVE V(1) V(2)")));
    ASSERT_EQ(run.status, 0) << run.log << calvera::testing::netlist_text_of(lines);
    const calvera::testing::raw_plot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr) << run.log;
    const auto *fr = ac->vector("frequency"), *vl = ac->vector("v(" + std::to_string(node) + ")");
    const auto* v2 = ac->vector("v(2)");
    ASSERT_TRUE(fr && vl && v2);
    ASSERT_EQ(fr->size(), 201u);
    double worst_db = 0, worst_deg = 0, worst_zin = 0;
    for (std::size_t j = 0; j < fr->size(); ++j) {
        const cd s21 = 2.0 * std::sqrt(rs * rl) / rl * (*vl)[j];
        worst_db = std::max(worst_db, std::abs(held_db(s21) - std::clamp(f->y[0][j], -200.0, 200.0)));
        if (std::abs(s21) > 1e-6)
            worst_deg = std::max(worst_deg, std::abs(std::remainder(std::arg(s21) * 180 / M_PI - f->y[1][j], 360.0)));
        const cd z = (*v2)[j] * rs / (1.0 - (*v2)[j]);
        worst_zin = std::max(worst_zin, std::abs(held_db(z) - std::clamp(zin->y[0][j], -200.0, 200.0)));
    }
    EXPECT_LE(worst_db, 0.01);
    EXPECT_LE(worst_deg, 0.1);
    EXPECT_LE(worst_zin, 0.01);

    std::vector<std::string> probe = lines;
    for (std::string& l : probe)
        if (l.rfind("V1 1 0 AC 1", 0) == 0) l = "V1 1 0 AC 0";
    probe = calvera::testing::with_line_before_end(probe, "IPROBE 0 " + std::to_string(node) + " AC 1");
    // A measurement: its AC sweep alone, once.
    const calvera::testing::batch_run out = calvera::testing::run_ac_sweep(calvera::testing::netlist_text_of(probe));
    ASSERT_EQ(out.status, 0) << out.log;
    const calvera::testing::raw_plot* ac2 = out.plot("AC");
    ASSERT_NE(ac2, nullptr);
    const auto* vp = ac2->vector("v(" + std::to_string(node) + ")");
    ASSERT_TRUE(vp);
    double worst_zout = 0, worst_smith = 0;
    for (std::size_t j = 0; j < vp->size(); ++j) {
        const cd z = (*vp)[j] * rl / (rl - (*vp)[j]);
        worst_zout = std::max(worst_zout, std::abs(held_z_db(z) - held_z_db(zout->y[0][j])));
        // The Smith pair: the reflection on the load resistance.
        const cd g = (z - rl) / (z + rl);
        worst_smith = std::max(worst_smith, std::abs(g - cd(zout->y[5][j], zout->y[6][j])));
    }
    EXPECT_LE(worst_zout, 0.01);
    EXPECT_LE(worst_smith, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Forms, LineResponseNgspice, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace line_response_ngspice_test_file

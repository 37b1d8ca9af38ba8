// The active and switched-capacitor SPICE netlist: the frame, the element, loss and op-amp
// lines and the stage blocks line by line on small hand-built circuits, and the netlists of
// synthesised designs run through ngspice against the circuit's own analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "export/active_netlist.h"
#include "../support/ngspice_run.h"

#include "../active/active_design_fixture.h"

namespace {

using namespace active_test;

netlist_graph_range audio_range()
{
    netlist_graph_range r;
    r.Minf = 2.0 * M_PI * 10.0;
    r.Maxf = 2.0 * M_PI * 1e5;
    r.Mint = 0.0;
    r.Maxt = 1e-2;
    return r;
}

// The netlist as ngspice takes it in one batch run: the runner appends its control block in
// front of ".END", so the definitions written behind ".END" move in front of it. `gain`, when
// given, replaces the simple op-amp model's gain of 1e10.
std::string runnable(const std::vector<std::string>& lines, const std::string& gain = {})
{
    std::string body, tail;
    bool after_end = false;
    for (const std::string& line : lines) {
        if (line == ".END") {
            after_end = true;
            continue;
        }
        const std::string l = line == "E0 3 0 1 2 1.E+10" && !gain.empty() ? "E0 3 0 1 2 " + gain : line;
        (after_end ? tail : body) += l + "\n";
    }
    return body + tail + ".END\n";
}

// The plotted node of a netlist: the node of its ".PLOT TRAN V(n)" card.
int plotted_node(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind(".PLOT TRAN V(", 0) == 0) return std::atoi(l.c_str() + 13);
    return -1;
}

// Runs the netlist of `a` and compares every 16th point of its AC sweep with the circuit's
// own response, relative to the largest response of the sweep. Empty when they agree.
//
// ngspice's solver loses digits on the simple model's gain of 1e10 around a non-inverting stage
// (measured: 1e-3 off an exact solution of the same netlist for a Sallen-Key elliptic band
// pass). So the netlist runs twice, with the gains 1e6 and 1e7, where ngspice is exact to
// about 1e-7, and the ideal op-amp's response is extrapolated from the two: the finite-gain
// error falls as 1/A, H = (A2 H2 - A1 H1) / (A2 - A1).
std::string compare_with_ngspice(Actcir& a, double tol)
{
    a.param.sigdig = 17;
    const std::vector<std::string> lines = write_active_netlist(a, audio_range());
    const int node = plotted_node(lines);
    const calvera::testing::node_simulation low = calvera::testing::simulate_nodes(runnable(lines, "1.E+6"), {node});
    const calvera::testing::node_simulation high = calvera::testing::simulate_nodes(runnable(lines, "1.E+7"), {node});
    if (low.points.size() < 700 || high.points.size() != low.points.size())
        return "ngspice: " + std::to_string(low.points.size()) + " points\n" + low.log;
    double peak = 0.0;
    std::vector<std::complex<double>> want;
    for (std::size_t k = 0; k < low.points.size(); k += 16) {
        bool valid = true;
        const complexl h = a.response_at(2.0L * M_PIl * low.points[k].f, &valid);
        if (!valid) return "response refused";
        want.emplace_back(static_cast<double>(h.re), static_cast<double>(h.im));
        peak = std::max(peak, std::abs(want.back()));
    }
    for (std::size_t k = 0, n = 0; k < low.points.size(); k += 16, ++n) {
        const std::complex<double> got = (1e7 * high.points[k].v[0] - 1e6 * low.points[k].v[0]) / 9e6;
        if (std::abs(got - want[n]) > tol * peak)
            return "at " + std::to_string(low.points[k].f) + " Hz ngspice " + std::to_string(got.real()) + "," +
                   std::to_string(got.imag()) + " analysis " + std::to_string(want[n].real()) + "," +
                   std::to_string(want[n].imag());
    }
    return {};
}

struct spice_case {
    int code;
    const char* name;
    bool switched = false;  // a switched-capacitor code built as its analog equivalent
};

bool in_spice_set(const std::string& name)
{
    for (const char* family : {"butter3_", "cheby14_", "ellip5_"})
        if (name.rfind(family, 0) == 0) return true;
    return false;
}

class IdealOpAmpNetlist : public ::testing::TestWithParam<spice_case> {};

TEST_P(IdealOpAmpNetlist, RunsInNgspiceAndAgreesWithTheAnalysis)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const spice_case sc = GetParam();
    int checked = 0;
    std::string failures;
    for (const active_design& d : active_designs) {
        const std::string name = d.name;
        if (!in_spice_set(name)) continue;
        const active_design* sampled = nullptr;
        for (const active_design& z : sampled_designs)
            if (std::string(z.name) == name + "_z") sampled = &z;
        if (sc.switched && !sampled) continue;
        design_fixture fx(d);
        if (sc.switched) {
            fx.sample(*sampled);
            fx.controls.links.Lanalog->SetChecked(true);
            fx.controls.links.SwitchType->SetItemIndex(sc.code == 11 ? 1 : 0);
        }
        auto a = std::make_unique<Actcir>();
        const int r = synthesize_active_filter(*a, sc.switched ? 1e-12L : 10000.0L, 1.0L, sc.code);
        // The analog equivalent of a switched-capacitor design is not always built (the
        // synthesis' own limits, tested with it); what is built must run and agree.
        if (r != 1 && sc.switched) continue;
        if (r != 1) {
            failures += name + "(r=" + std::to_string(r) + ") ";
            continue;
        }
        const std::string why = compare_with_ngspice(*a, 1e-6);
        if (!why.empty()) failures += name + "[" + why + "] ";
        ++checked;
    }
    EXPECT_TRUE(failures.empty()) << sc.name << ": " << failures;
    EXPECT_GT(checked, 0);
}

// Every built topology: the cascade codes, the parallel biquad, and the switched-capacitor
// cascade and ladder as their analog equivalents (the synthesis builds no analog equivalent of
// the switched-capacitor parallel form; the leap-frog and GIC-ladder codes are not built yet).
INSTANTIATE_TEST_SUITE_P(Codes, IdealOpAmpNetlist,
                         ::testing::Values(spice_case{0, "Thomas1"}, spice_case{1, "Thomas2"}, spice_case{2, "SallenKey"},
                                           spice_case{3, "MFB"}, spice_case{4, "Parallel"}, spice_case{5, "GIC"},
                                           spice_case{6, "AkerbergMossberg"}, spice_case{10, "SwitchedCascade", true},
                                           spice_case{12, "SwitchedLadder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The response windows of an active circuit window against ngspice on the program's own netlist
// of the circuit: one design of every topology the response formulas cover (Thomas 1 and 2,
// Sallen-Key, MFB, parallel biquad, GIC biquad, Akerberg-Mossberg), "Freq" (the voltage transfer
// in dB and degrees) and "Z in" (the input node's voltage over the source current) over two
// decades at the netlist's 200 points a decade.
//
// The netlist's simple op-amp has a gain of 1e10, on which ngspice's solver loses digits; it
// runs with the gains 1e6 and 1e7 and the ideal op-amp's values are extrapolated from the two
// (the finite-gain error falls as 1/A). The analysis cards are the test's: the netlist's own are
// left out.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "../active/active_design_fixture.h"
#include "active/delivered_check.h"
#include "export/active_netlist.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ngspice_run.h"

namespace active_response_ngspice_test_file {

namespace {

using namespace active_test;
using cd = std::complex<double>;

// The netlist with the op-amp gain `gain`, its cards replaced by an AC sweep of two decades
// about w0 and a save line, and the definitions behind ".END" moved in front.
std::string deck(const std::vector<std::string>& lines, const std::string& gain, double w0)
{
    std::string body, tail;
    bool after = false;
    for (const std::string& line : lines) {
        if (line == ".END") {
            after = true;
            continue;
        }
        std::string l = line == "E0 3 0 1 2 1.E+10" ? "E0 3 0 1 2 " + gain : line;
        if (l.rfind(".PLOT", 0) == 0 || l.rfind(".TRAN", 0) == 0 || l.rfind(".AC", 0) == 0 ||
            l.rfind(".SAVE", 0) == 0 || l.rfind("*V1 ", 0) == 0)
            continue;
        (after ? tail : body) += l + "\n";
    }
    const double f0 = w0 / (2 * M_PI);
    return body + tail + ".AC DEC 200 " + std::to_string(f0 / 10) + " " + std::to_string(f0 * 10) +
           "\n.SAVE ALL\n.END\n";
}

int plotted_node(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind(".PLOT TRAN V(", 0) == 0) return std::atoi(l.c_str() + 13);
    return -1;
}

TEST(ActiveResponseNgspice, FreqAndZinEqualTheSimulationOfTheNetlist)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const int codes[] = {0, 1, 2, 3, 4, 5, 6};
    std::string failures;
    int checked = 0;
    for (const int code : codes) {
        for (const active_design& d : active_designs) {
            const std::string name = d.name;
            if (name != "butter4_lp" && name != "cheby13_bp") continue;
            graph_test::graph_guard guard;
            design_fixture fx(d);
            auto a = std::make_unique<Actcir>();
            int r = synthesize_active_filter(*a, 10000.0L, 1.0L, code);
            if (r == active_inverts_needs_final_stage) {
                // A cascade that inverts: built with "Final Gain Stage", as the notice asks.
                fx.controls.links.Afingain->SetChecked(true);
                r = synthesize_active_filter(*a, 10000.0L, 1.0L, code);
            }
            if (r != 1) {
                failures += name + " code " + std::to_string(code) + " not built; ";
                continue;
            }
            const long double w0 = a->param.cutfr;
            response_grid g;
            g.minf = w0 / 10;
            g.maxf = w0 * 10;
            g.points = 400;
            g.logarithmic = true;
            g.hertz = true;
            auto f = std::make_unique<data>(), z = std::make_unique<data>();
            const port_analysis at = active_port_analysis(*a);
            const port_options o = active_port_options(*a);
            if (!fill_circuit_graph(*f, circuit_graph::frequency, at, o, g) ||
                !fill_circuit_graph(*z, circuit_graph::impedance_in, at, o, g)) {
                failures += name + " code " + std::to_string(code) + " no curves; ";
                continue;
            }
            a->param.sigdig = 17;
            netlist_graph_range range;
            range.Minf = static_cast<double>(g.minf);
            range.Maxf = static_cast<double>(g.maxf);
            range.Maxt = 1e-3;
            const std::vector<std::string> lines = write_active_netlist(*a, range);
            const int node = plotted_node(lines);
            // Measuring decks: each run once, for its raw file.
            const calvera::testing::batch_run low = calvera::testing::run_ac_sweep(deck(lines, "1.E+6", static_cast<double>(w0)));
            const calvera::testing::batch_run high = calvera::testing::run_ac_sweep(deck(lines, "1.E+7", static_cast<double>(w0)));
            const calvera::testing::raw_plot* pl = low.plot("AC");
            const calvera::testing::raw_plot* ph = high.plot("AC");
            if (pl == nullptr || ph == nullptr) {
                failures += name + " code " + std::to_string(code) + " ngspice: " + low.log + "; ";
                continue;
            }
            const std::string out = "v(" + std::to_string(node) + ")";
            const auto *vl = pl->vector(out), *vh = ph->vector(out);
            const auto *il = pl->vector("i(v1)"), *ih = ph->vector("i(v1)");
            if (!vl || !vh || !il || !ih || vl->size() != 401u) {
                failures += name + " code " + std::to_string(code) + " vectors; ";
                continue;
            }
            ++checked;
            double worst_db = 0, worst_deg = 0, worst_z = 0;
            for (std::size_t j = 0; j < vl->size(); ++j) {
                const cd h = (1e7 * (*vh)[j] - 1e6 * (*vl)[j]) / 9e6;
                // SPICE's source current flows into its + node: the circuit draws -i(v1).
                const cd i = -(1e7 * (*ih)[j] - 1e6 * (*il)[j]) / 9e6;
                const cd zin = 1.0 / i;
                if (std::abs(h) > 1e-5) {
                    worst_db = std::max(worst_db, std::abs(20 * std::log10(std::abs(h)) - f->y[0][j]));
                    worst_deg = std::max(worst_deg, std::abs(std::remainder(std::arg(h) * 180 / M_PI - f->y[1][j], 360.0)));
                }
                worst_z = std::max(worst_z, std::abs(20 * std::log10(std::abs(zin)) - z->y[0][j]));
            }
            if (worst_db > 0.01 || worst_deg > 0.1 || worst_z > 0.01)
                failures += name + " code " + std::to_string(code) + " dB " + std::to_string(worst_db) + " deg " +
                            std::to_string(worst_deg) + " Zin dB " + std::to_string(worst_z) + "; ";
        }
    }
    EXPECT_TRUE(failures.empty()) << failures;
    EXPECT_GE(checked, 12);
}

}  // namespace

}  // namespace active_response_ngspice_test_file

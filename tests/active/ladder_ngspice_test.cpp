// The SPICE netlists of synthesised Leap Frog and GIC Ladder circuits run through ngspice's AC
// analysis: the plotted node's voltage agrees with the circuit's own analysis over the sweep.
//
// The netlist's simple op-amp has a gain of 1e8; to compare with the ideal op-amp to more
// digits than that gain leaves, the netlist runs with the gains 1e6 and 1e7 instead and the
// ideal response is extrapolated from the two (the finite-gain error falls as 1 / A).

#include <gtest/gtest.h>

#include <cstdlib>

#include "active/delivered_check.h"
#include "export/active_netlist.h"
#include "ladder_design_fixture.h"
#include "support/ngspice_run.h"

namespace {

using namespace ladder_forms;

// One ngspice run of the netlist with the op-amp gain `gain`: the definitions behind ".END"
// moved in front (the runner closes the deck itself).
std::string deck_with_gain(const std::vector<std::string>& lines, const char* gain) {
    std::string deck, behind;
    bool after = false;
    for (const std::string& line : lines) {
        if (line == ".END") {
            after = true;
        } else {
            const std::string l = line == "E0 3 0 1 2 1.E+8" ? std::string("E0 3 0 1 2 ") + gain : line;
            (after ? behind : deck) += l + "\n";
        }
    }
    return deck + behind;
}

TEST(LadderNetlist, LeapFrogAndGicLadderAgreeWithNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    std::string failures;
    struct row {
        int type;
        cls c;
        int n, code;
    };
    // Elliptic low pass (resonator roles), Butterworth high and band passes, and an elliptic band
    // pass as a leap frog (zero stages).
    const row rows[] = {{6, cls::low, 5, 7},  {6, cls::low, 5, 8},  {2, cls::high, 5, 7}, {2, cls::high, 5, 8},
                        {2, cls::band, 4, 7}, {2, cls::band, 4, 8}, {6, cls::band, 3, 7}};
    for (const row& t : rows) {
        const cls c = t.c;
        const int code = t.code;
        design_fixture f(t.type, c, t.n, 0.2);
        auto a = f.build(code);
        const std::string id =
            std::string(name_of(c)) + " type " + std::to_string(t.type) + " code " + std::to_string(code) + ": ";
        // The GIC ladder band pass is refused (its resonator form only approximates G(s)); its
        // stages stay in the circuit, and their netlist must still be what the analysis computes.
        const int expected = code == 8 && c == cls::band ? active_narrow_band_off : 1;
        if (f.result != expected) {
            failures += id + "result " + std::to_string(f.result) + "\n";
            continue;
        }
        a->param.sigdig = 17;
        netlist_graph_range range;
        range.Minf = w0 / 20.0;
        range.Maxf = w0 * 20.0;
        range.Mint = 0.0;
        range.Maxt = 1e-2;
        const std::vector<std::string> lines = write_active_netlist(*a, range);
        int node = -1;
        for (const std::string& l : lines)
            if (l.rfind(".PLOT TRAN V(", 0) == 0) node = std::atoi(l.c_str() + 13);
        const auto low = calvera::testing::simulate_nodes(deck_with_gain(lines, "1.E+6"), {node});
        const auto high = calvera::testing::simulate_nodes(deck_with_gain(lines, "1.E+7"), {node});
        if (low.points.size() < 100 || high.points.size() != low.points.size()) {
            failures += id + "ngspice gave " + std::to_string(low.points.size()) + " points\n";
            continue;
        }
        double peak = 0.0, worst = 0.0;
        std::vector<std::complex<double>> own;
        for (std::size_t k = 0; k < low.points.size(); k += 8) {
            bool valid = true;
            const complexl h = a->response_at(2.0L * M_PIl * low.points[k].f, &valid);
            if (!valid) failures += id + "response refused\n";
            own.emplace_back(static_cast<double>(h.re), static_cast<double>(h.im));
            peak = std::max(peak, std::abs(own.back()));
        }
        for (std::size_t k = 0, n = 0; k < low.points.size(); k += 8, ++n) {
            const std::complex<double> spice = (1e7 * high.points[k].v[0] - 1e6 * low.points[k].v[0]) / 9e6;
            worst = std::max(worst, std::abs(spice - own[n]) / peak);
        }
        if (worst > 1e-6) failures += id + "off by " + std::to_string(worst) + "\n";
    }
    EXPECT_EQ(failures, "");
}

}  // namespace

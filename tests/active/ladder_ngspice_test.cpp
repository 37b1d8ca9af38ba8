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

// The netlist of `a` with 17 digits, its AC sweep over lo..hi (rad/s), and its plotted node.
std::vector<std::string> netlist_over(Actcir& a, double lo, double hi, int& node) {
    a.param.sigdig = 17;
    netlist_graph_range range;
    range.Minf = lo;
    range.Maxf = hi;
    range.Mint = 0.0;
    range.Maxt = 1e-2;
    std::vector<std::string> lines = write_active_netlist(a, range);
    node = -1;
    for (const std::string& l : lines)
        if (l.rfind(".PLOT TRAN V(", 0) == 0) node = std::atoi(l.c_str() + 13);
    return lines;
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
        int node = -1;
        const std::vector<std::string> lines = netlist_over(*a, w0 / 20.0, w0 * 20.0, node);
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

namespace {

using namespace ladder_forms;

// The group delay of scipy's G(s) at w: its poles' and zeros' sum, -d arg G / dw.
double zpk_delay(const active_design& d, double w)
{
    double t = 0.0;
    for (int i = 0; i < d.np; ++i) {
        const double re = static_cast<double>(d.p[i].re), im = static_cast<double>(d.p[i].im);
        t += -re / (re * re + (w - im) * (w - im));
    }
    for (int i = 0; i < d.nz; ++i) {
        const double re = static_cast<double>(d.z[i].re), im = static_cast<double>(d.z[i].im);
        if (re != 0.0 || im != w) t -= -re / (re * re + (w - im) * (w - im));
    }
    return t;
}

// A low-pass Leap Frog or GIC Ladder netlist as written, run in ngspice from 1e-4 of the cut-off
// to three times it, holds scipy's G(s) of the design in magnitude (one constant) and in group
// delay (the phase step between neighbouring points of the run, against G(s)'s own phase step
// there), from far below the band, where the delay is the filter's DC delay. With the top
// capacitors the FDNR ladder's source and load are capacitors, and the dummy resistor that gives
// their node a DC path must not put a zero at DC into the low pass: a dummy to ground put the
// delay 1.2e-2 to 2.3e-2 of the DC delay off at 1e-4 of the cut-off (half of it at 1e-6); the
// netlist's op-amp gain of 1e8 leaves 2e-6.
TEST(LadderNetlist, LowPassNetlistsHoldTheDesignsMagnitudeAndDelay) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct row {
        int type, n;
        bool top_caps;
        int code;
    };
    const row rows[] = {{2, 5, true, 8},  {3, 3, true, 8},  {3, 4, true, 8}, {3, 5, true, 8}, {2, 5, false, 8},
                        {2, 5, true, 7},  {3, 3, true, 7},  {3, 4, true, 7}};
    std::string failures;
    for (const row& t : rows) {
        const active_design* d = scipy_design(t.type, cls::low, t.n);
        ASSERT_NE(d, nullptr);
        design_fixture f(t.type, cls::low, t.n);
        f.top_caps(t.top_caps);
        auto a = f.build(t.code);
        const std::string id = std::string(d->name) + (t.top_caps ? " top caps" : "") + " code " +
                               std::to_string(t.code) + ": ";
        if (f.result != 1) {
            failures += id + "result " + std::to_string(f.result) + "\n";
            continue;
        }
        int node = -1;
        const std::vector<std::string> lines = netlist_over(*a, 1e-4 * w0, 3.0 * w0, node);
        // The op-amp model as written (its definition moved in front of ".END").
        const auto run = calvera::testing::simulate_nodes(deck_with_gain(lines, "1.E+8"), {node});
        if (run.points.size() < 500) {
            failures += id + "ngspice gave " + std::to_string(run.points.size()) + " points\n" + run.log;
            continue;
        }
        const active_test::zpk_function g{d};
        auto ratio = [&](std::size_t k) {
            const double w = 2.0 * M_PI * run.points[k].f;
            const complexl e = g.evaluate(complexl(0.0L, w));
            return run.points[k].v[0] / std::complex<double>(static_cast<double>(e.re), static_cast<double>(e.im));
        };
        const std::complex<double> k_mid = ratio(run.points.size() / 2);
        const double dc_delay = zpk_delay(*d, 0.0);
        double magnitude = 0.0, delay = 0.0, at = 0.0;
        for (std::size_t k = 1; k + 1 < run.points.size(); ++k) {
            magnitude = std::max(magnitude, std::abs(std::abs(ratio(k) / k_mid) - 1.0));
            // The phase step of V / G over the two neighbours: the netlist's delay less G(s)'s.
            const double dw = 2.0 * M_PI * (run.points[k + 1].f - run.points[k - 1].f);
            const double miss = std::abs(std::arg(ratio(k + 1) / ratio(k - 1)) / dw) / dc_delay;
            if (miss > delay) {
                delay = miss;
                at = 2.0 * M_PI * run.points[k].f / w0;
            }
        }
        if (magnitude > 1e-5) failures += id + "magnitude off by " + std::to_string(magnitude) + "\n";
        if (delay > 1e-4)
            failures += id + "delay off by " + std::to_string(delay) + " of the DC delay at " + std::to_string(at) +
                        " of the cut-off\n";
    }
    EXPECT_EQ(failures, "");
}

}  // namespace

// "Time" of an active circuit window for the circuits whose stage formulas give no transfer
// function (Leap Frog and GIC ladders, op-amp models), where the record comes from the function
// fitted to the circuit's nodal response, against ngspice's transient run of the program's own
// netlist of each circuit (all in one ngspice process). The window's step, driven by the
// simulator's source (its rise), and the simulated step agree at every record point within
// 1e-4 of the final value (of the peak where the step settles to 0). "F(S)" of the same
// circuits, their function fitted to their nodal response, against ngspice's AC run of the same
// netlists over two decades: within 0.01 dB and 0.1 degree where the response is above 1e-4 of
// its peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../active/active_design_fixture.h"
#include "../active/ladder_design_fixture.h"
#include "export/active_netlist.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ngspice_run.h"

namespace active_time_ngspice_test_file {

namespace {

// One vector of a transient run: its time points and values.
struct transient_trace {
    std::vector<double> t, v;
};

struct built {
    std::string name;
    std::unique_ptr<data> record;
    double maxt = 0;
    std::string netlist;
    std::string vector;
    double rise = 0;  // the source's rise as the simulator takes it
    std::string ac_netlist;
    std::unique_ptr<poly2l> function;
};

constexpr int points = 1000;

// The simulated trace at x, linear between its time points (0 before the first).
double simulated_at(const transient_trace& tr, double x)
{
    if (tr.t.empty() || x <= tr.t.front()) return 0.0;
    const auto it = std::lower_bound(tr.t.begin(), tr.t.end(), x);
    if (it == tr.t.end()) return tr.v.back();
    const std::size_t i = static_cast<std::size_t>(it - tr.t.begin());
    const double u = (x - tr.t[i - 1]) / (tr.t[i] - tr.t[i - 1]);
    return (1 - u) * tr.v[i - 1] + u * tr.v[i];
}

// The netlist as written with the definitions behind ".END" moved in front of it (ngspice reads
// nothing after ".END"), its AC and plot cards left out (the run is a transient) and a largest
// time step of span / 20000 on its ".TRAN" card (in place of the card's own).
// With `ac` the same deck for an AC run instead: its ".AC" card kept, ".TRAN" left out.
std::string transient_deck(const std::vector<std::string>& lines, double maxt, std::string& vector, double& rise,
                           bool ac = false)
{
    std::string body, tail;
    bool after = false;
    double tstep = 0;
    rise = -1;
    for (const std::string& line : lines) {
        // "V1 1 0 AC 1 PULSE 0 1 0 <rise> 0"; the transient card's print step first.
        if (line.rfind("V1 1 0 AC 1 PULSE 0 1 0 ", 0) == 0) rise = std::atof(line.c_str() + 24);
        if (line.rfind(".TRAN", 0) == 0) tstep = std::atof(line.c_str() + 5);
        if (line == ".END") {
            after = true;
            continue;
        }
        if (line.rfind(".PLOT TRAN V(", 0) == 0) vector = "v(" + std::to_string(std::atoi(line.c_str() + 13)) + ")";
        if (line.rfind(".PLOT", 0) == 0 || line.rfind(".SAVE", 0) == 0) continue;
        if (line.rfind(ac ? ".TRAN" : ".AC", 0) == 0) continue;
        std::string l = line;
        if (l.rfind(".TRAN", 0) == 0) {
            // The print step, stop and start as written; the card's own largest step gives way.
            std::istringstream card(l.substr(5));
            std::string step, stop, start;
            card >> step >> stop >> start;
            char tmax[40];
            std::snprintf(tmax, sizeof tmax, " %.6G", maxt / 20000);
            l = ".TRAN  " + step + " " + stop + " " + start + tmax;
        }
        (after ? tail : body) += l + "\n";
    }
    // A pulse edge of 0 is the print step in SPICE.
    if (rise == 0) rise = tstep;
    return body + tail + ".END\n";
}

// The record and the netlist of one circuit, built while its design is loaded.
void take(built& b, Actcir& a)
{
    graph_test::graph_guard guard;
    const long double w0 = a.param.cutfr;
    b.maxt = static_cast<double>(40 / w0);
    mint = 0;
    maxt = b.maxt;
    time_points = points;
    ASSERT_EQ(a.transfer_function_refusal() != nullptr, true) << b.name;
    b.record = std::make_unique<data>();
    ASSERT_TRUE(fill_active_time_response(*b.record, a)) << b.name;
    ASSERT_EQ(b.record->npts, points) << b.name;
    a.param.sigdig = 17;
    netlist_graph_range range;
    range.Minf = static_cast<double>(w0 / 10);
    range.Maxf = static_cast<double>(w0 * 10);
    range.Mint = 0;
    range.Maxt = b.maxt;
    b.netlist = transient_deck(write_active_netlist(a, range), b.maxt, b.vector, b.rise);
    ASSERT_FALSE(b.vector.empty()) << b.netlist;
    ASSERT_GE(b.rise, 0) << b.netlist;
    std::string ac_vector;
    double ac_rise = 0;
    b.ac_netlist = transient_deck(write_active_netlist(a, range), b.maxt, ac_vector, ac_rise, true);
    const char* why = nullptr;
    b.function = std::make_unique<poly2l>(a.fitted_transfer_function(&why));
    ASSERT_TRUE(b.function->val) << b.name << " " << (why ? why : "");
}

TEST(ActiveTimeNgspice, StepsAndFunctionsOfTheNodalCircuitsEqualTheSimulation)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    std::vector<built> circuits;
    // Leap Frog and GIC ladders of a Butterworth low pass of order 5 and a band pass of order 4.
    struct ladder {
        const char* name;
        ladder_forms::cls c;
        int n, code;
    };
    for (const ladder& l : {ladder{"leap_frog_lp", ladder_forms::cls::low, 5, 7},
                            ladder{"gic_ladder_lp", ladder_forms::cls::low, 5, 8},
                            ladder{"leap_frog_bp", ladder_forms::cls::band, 4, 7}}) {
        ladder_forms::design_fixture f(2, l.c, l.n, 0.4);
        auto a = f.build(l.code);
        ASSERT_EQ(f.result, 1) << l.name;
        circuits.emplace_back();
        circuits.back().name = l.name;
        take(circuits.back(), *a);
    }
    // A Sallen-Key low pass whose op-amps are modelled: gain-bandwidth product 100 kHz (100
    // times the cut-off), open-loop bandwidth 10 Hz.
    for (const active_design& d : active_designs) {
        if (std::string(d.name) != "butter4_lp") continue;
        active_test::design_fixture fx(d);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
        a->LAmp = 1;
        for (int i = 1; i <= a->nbiq + 1; ++i) {
            astage& s = a->stages[i];
            s.lAop = s.lBwp = 1;
            s.Aop = 1e5L;
            s.Bwp = 10.0L;
        }
        circuits.emplace_back();
        circuits.back().name = "opamp_model_lp";
        take(circuits.back(), *a);
    }
    std::vector<std::string> decks, vectors;
    for (const built& b : circuits) {
        decks.push_back(b.netlist);
        vectors.push_back(b.vector);
    }
    for (const built& b : circuits) {
        decks.push_back(b.ac_netlist);
        vectors.push_back(b.vector);
    }
    const calvera::testing::run_batch_result run = calvera::testing::run_batch(decks, vectors);
    for (std::size_t i = 0; i < circuits.size(); ++i) {
        const built& b = circuits[i];
        // "F(S)": the fitted function on the AC run's frequencies.
        const auto& ac = run.runs[circuits.size() + i].rows;
        ASSERT_EQ(ac.size(), 401u) << b.name << "\n" << run.log << b.ac_netlist;
        double peak_ac = 0;
        for (const auto& row : ac) peak_ac = std::max(peak_ac, std::hypot(row[1], row[2]));
        double worst_db = 0, worst_deg = 0;
        for (const auto& row : ac) {
            const std::complex<double> spice(row[1], row[2]);
            if (std::abs(spice) < 1e-4 * peak_ac) continue;
            const complexl s(0.0L, 2 * M_PIl * row[0]);
            const complexl g = b.function->num.evaluate(s) / b.function->den.evaluate(s);
            const std::complex<double> mine(static_cast<double>(g.re), static_cast<double>(g.im));
            worst_db = std::max(worst_db, std::abs(20 * std::log10(std::abs(mine) / std::abs(spice))));
            worst_deg = std::max(worst_deg, std::abs(std::arg(mine / spice)) * 180 / M_PI);
        }
        EXPECT_LE(worst_db, 0.01) << b.name;
        EXPECT_LE(worst_deg, 0.1) << b.name;

        transient_trace tr;
        for (const auto& row : run.runs[i].rows) {
            tr.t.push_back(row[0]);
            tr.v.push_back(row[1]);
        }
        ASSERT_GT(tr.t.size(), 100u) << b.name << "\n" << run.log << b.netlist;
        const data& r = *b.record;
        double peak = 0;
        for (int j = 0; j <= r.npts; ++j) peak = std::max(peak, std::abs(r.y[0][j]));
        const double final_value = r.y[0][r.npts];
        const double scale = std::abs(final_value) > 0.1 * peak ? std::abs(final_value) : peak;
        const double dt = b.maxt / points;
        // The record's response to the simulator's source, a ramp from 0 to 1 over `rise`: the
        // step's mean over the rise before each point (linear between the points, 0 before 0),
        // by the trapezoid rule in 64 panels.
        auto step_at = [&](double x) {
            if (x <= 0) return 0.0;
            const int j = std::min(static_cast<int>(x / dt), r.npts - 1);
            const double u = x / dt - j;
            return (1 - u) * r.y[0][j] + u * r.y[0][j + 1];
        };
        auto driven = [&](double x) {
            if (b.rise == 0) return step_at(x);
            double sum = 0;
            for (int i = 0; i <= 64; ++i) sum += step_at(x - b.rise * i / 64) * (i == 0 || i == 64 ? 0.5 : 1.0);
            return sum / 64;
        };
        double worst = 0, at = 0;
        int compared = 0;
        for (int j = 0; j <= r.npts; ++j) {
            if (j * dt > tr.t.back()) break;
            ++compared;
            const double d = std::abs(driven(j * dt) - simulated_at(tr, j * dt));
            if (d > worst) {
                worst = d;
                at = j * dt;
            }
        }
        EXPECT_GE(compared, points - 10) << b.name;
        EXPECT_LE(worst, 1e-4 * scale) << b.name << " at " << at << " final " << final_value << " peak " << peak
                                       << " simulated final " << tr.v.back();
    }
}

}  // namespace

}  // namespace active_time_ngspice_test_file

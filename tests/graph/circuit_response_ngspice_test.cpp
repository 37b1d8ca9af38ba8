// The curves of a lumped circuit window's response windows against ngspice on the program's own
// netlist of the same circuit, run as written: low, high, band-pass and band-stop ladders, their
// current-driven duals, an elliptic ladder with traps and a matching network between complex
// termination tables, with ideal parts and with part Q (50 on the inductors, 200 on the
// capacitors). "Freq" (S21 in dB and degrees over the graph range, the netlist's own ".AC"
// sweep), "Z in" and "Z out" (from the same netlist with probe lines: the input node's voltages,
// and a probe current at the load with the source off) and "Time" (the netlist's ".TRAN" step
// against the step curve).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "export/lumped_netlist.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace circuit_response_ngspice_test_file {

namespace {

using namespace calvera::testing;
using calvera::testing::pi;
using cd = std::complex<double>;

constexpr long double R0 = 50.0L;

struct lumped_case {
    const char* name;
    std::function<std::unique_ptr<circuit>()> build;
    double f0;  // Hz: the graph runs from f0 / 10 to 10 f0
};

void PrintTo(const lumped_case& c, std::ostream* os) { *os << c.name; }

// High pass of a prototype: series capacitors 1/(g R wc), shunt inductors R/(g wc).
std::vector<part> high_pass(const std::vector<long double>& g, long double R, long double wc, bool series_first)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        const bool series = (k % 2 == 0) == series_first;
        if (series) parts.push_back({C, S, 1.0L / (g[k] * R * wc)});
        else parts.push_back({L, P, R / (g[k] * wc)});
    }
    return parts;
}

// Band stop of a prototype (centre w0, width bw): a series element becomes a parallel tank in
// series, a shunt element a series resonator to ground.
std::vector<part> band_stop(const std::vector<long double>& g, long double R, long double w0, long double bw)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (k % 2 == 0) {
            const long double Lt = g[k] * R * bw / (w0 * w0);
            parts.push_back({T, S, Lt, 1.0L / (w0 * w0 * Lt)});
        } else {
            const long double Cs = g[k] * bw / (R * w0 * w0);
            parts.push_back({T, P, 1.0L / (w0 * w0 * Cs), Cs});
        }
    }
    return parts;
}

std::vector<lumped_case> cases()
{
    const long double w1 = 2 * pi * 1e6L;
    const long double c1 = 0.8534L, l2 = 0.9318L, c2 = 0.1256L;
    return {
        {"butterworth5_low_pass", [=] { return ladder(low_pass(butterworth_g(5), R0, w1, true), 'V', R0, R0, w1); }, 1e6},
        {"chebyshev5_low_pass_dual_current",
         [=] { return ladder(low_pass(chebyshev_g(5, 0.5L), R0, w1, false), 'I', R0, R0, w1); }, 1e6},
        {"chebyshev3_high_pass", [=] { return ladder(high_pass(chebyshev_g(3, 0.1L), R0, w1, true), 'V', R0, R0, w1); }, 1e6},
        {"butterworth3_band_pass",
         [=] { return ladder(band_pass(butterworth_g(3), R0, 10 * w1, 2 * w1), 'V', R0, R0, 10 * w1); }, 1e7},
        {"chebyshev3_band_stop",
         [=] { return ladder(band_stop(chebyshev_g(3, 0.5L), R0, 10 * w1, 3 * w1), 'V', R0, R0, 10 * w1); }, 1e7},
        {"elliptic3_traps",
         [=] {
             return ladder({{C, P, c1 / (R0 * w1)}, {T, S, l2 * R0 / w1, c2 / (R0 * w1)}, {C, P, c1 / (R0 * w1)}}, 'V', R0,
                           R0, w1);
         },
         1e6},
    };
}

struct losses {
    const char* name;
    double qind, qcap;
};

const losses loss_sets[] = {{"ideal", 0, 0}, {"q50_200", 50, 200}, {"q20_200", 20, 200}};

// The node of the netlist's ".SAVE V(n)" line: the load node.
int saved_node(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind(".SAVE V(", 0) == 0) return std::stoi(l.substr(8));
    return 0;
}

// The parts' losses of the set, analysed (`nores` 0), at the window's digits.
void give_losses(circuit& c, const losses& q)
{
    c.param.sigdig = 4;  // the window's digits: the netlist writes 12 whatever they are
    c.nores = 0;
    param p;
    p.qind = q.qind;
    p.qcap = q.qcap;
    c.regroup_elements();
    c.assign_part_losses(p);
    c.number_parts();
}

std::unique_ptr<circuit> prepared(const lumped_case& k, const losses& q)
{
    auto c = k.build();
    c->param.prg = static_cast<double>(c->rg);
    c->param.prl = static_cast<double>(c->rl);
    give_losses(*c, q);
    return c;
}

response_grid grid_of(double f0)
{
    response_grid g;
    g.minf = 2 * pi * f0 / 10;
    g.maxf = 2 * pi * f0 * 10;
    g.points = 400;  // two decades at the netlist's 200 points a decade
    g.logarithmic = true;
    g.hertz = true;
    return g;
}

double wrapped_degrees(double d) { return std::remainder(d, 360.0); }

// Levels held within +-200 dB: at an exact transmission zero on the grid (the band stop's
// centre) both sides have no finite level.
double held(double db) { return std::clamp(db, -200.0, 200.0); }
double held_db(std::complex<double> v) { return held(20 * std::log10(std::abs(v))); }

class LumpedResponseNgspice : public ::testing::TestWithParam<lumped_case> {};

TEST_P(LumpedResponseNgspice, CurvesEqualTheSimulationOfTheNetlist)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    graph_test::graph_guard guard;
    const lumped_case& k = GetParam();
    for (const losses& q : loss_sets) {
        SCOPED_TRACE(q.name);
        auto c = prepared(k, q);
        const response_grid g = grid_of(k.f0);
        const port_options o = lumped_port_options(*c, false);
        ASSERT_TRUE(o.both_terminated);
        auto freq = std::make_unique<data>(), zin = std::make_unique<data>(), zout = std::make_unique<data>();
        const port_analysis a = lumped_port_analysis(*c);
        ASSERT_TRUE(fill_circuit_graph(*freq, circuit_graph::frequency, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*zin, circuit_graph::impedance_in, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*zout, circuit_graph::impedance_out, a, o, g));

        netlist_graph_range range;
        range.Minf = static_cast<double>(g.minf);
        range.Maxf = static_cast<double>(g.maxf);
        range.Mint = 0;
        range.Maxt = 20.0 / k.f0;
        range.time_range_chosen = true;
        std::vector<std::string> lines;
        write_netlist_analysis(*c, range, lines);
        const int node = saved_node(lines);
        ASSERT_GT(node, 0) << netlist_text_of(lines);
        const bool current = c->src == 'I';
        const int input = current || c->rg == 0 ? 1 : 2;

        // "Freq" and "Z in": the netlist as written, with the input node saved besides.
        std::vector<std::string> probed = with_line_before_end(lines, ".SAVE V(1) V(2)");
        // The transient runs at the tolerances the netlist gives it.
        const batch_run run = run_as_written(netlist_text_of(probed));
        ASSERT_EQ(run.status, 0) << run.log << netlist_text_of(lines);
        EXPECT_EQ(complaint_lines(run.log), std::vector<std::string>{});
        const raw_plot* ac = run.plot("AC");
        ASSERT_NE(ac, nullptr) << run.log;
        const auto* f = ac->vector("frequency");
        const auto* vl = ac->vector("v(" + std::to_string(node) + ")");
        const auto* v1 = ac->vector("v(1)");
        const auto* vin = ac->vector("v(" + std::to_string(input) + ")");
        ASSERT_TRUE(f && vl && v1 && vin) << netlist_text_of(lines);
        ASSERT_EQ(f->size(), static_cast<std::size_t>(g.points + 1));
        const double rs = static_cast<double>(c->rg), rl = static_cast<double>(c->rl);
        const double drive = current ? (rs + rl) / (rs * rl) : 1.0;
        double worst_db = 0, worst_deg = 0, worst_zin = 0;
        for (std::size_t j = 0; j < f->size(); ++j) {
            EXPECT_NEAR((*f)[j].real(), static_cast<double>(grid_frequency(g, static_cast<int>(j)) / (2 * pi)),
                        1e-9 * (*f)[j].real());
            // S21 = 2 sqrt(Rs Rl) Vl / (Rl Es), Es = drive Rs for the current source.
            const cd es = current ? cd(drive * rs) : cd(1.0);
            const cd s21 = 2.0 * std::sqrt(rs * rl) / rl * (*vl)[j] / es;
            worst_db = std::max(worst_db, std::abs(held_db(s21) - held(freq->y[0][j])));
            if (std::abs(s21) > 1e-6)
                worst_deg = std::max(worst_deg, std::abs(wrapped_degrees(std::arg(s21) * 180 / M_PI - freq->y[1][j])));
            // Zin: the input node's voltage over the current into the ladder.
            const cd current_in = current ? drive - (*vin)[j] / rs : ((*v1)[j] - (*vin)[j]) / rs;
            const cd z = (*vin)[j] / current_in;
            worst_zin = std::max(worst_zin, std::abs(held_db(z) - held(zin->y[0][j])));
        }
        EXPECT_LE(worst_db, 0.01) << k.name;
        EXPECT_LE(worst_deg, 0.1) << k.name;
        EXPECT_LE(worst_zin, 0.01) << k.name;

        // "Z out": the source off and a unit probe current into the load node.
        std::vector<std::string> probe = lines;
        for (std::string& l : probe) {
            if (l.rfind("V1 1 0 AC 1", 0) == 0) l = "V1 1 0 AC 0";
            if (l.rfind("I1 0 1 AC ", 0) == 0) l = "I1 0 1 AC 0";
        }
        probe = with_line_before_end(probe, "IPROBE 0 " + std::to_string(node) + " AC 1");
        // A measurement: its AC sweep alone, once.
        const batch_run out = run_ac_sweep(netlist_text_of(probe));
        ASSERT_EQ(out.status, 0) << out.log;
        const raw_plot* ac2 = out.plot("AC");
        ASSERT_NE(ac2, nullptr) << out.log;
        const auto* vp = ac2->vector("v(" + std::to_string(node) + ")");
        ASSERT_TRUE(vp);
        double worst_zout = 0;
        for (std::size_t j = 0; j < vp->size(); ++j) {
            // The probe sees Zout in parallel with the load resistor.
            const cd z = (*vp)[j] * rl / (rl - (*vp)[j]);
            worst_zout = std::max(worst_zout, std::abs(held_db(z) - held(zout->y[0][j])));
        }
        EXPECT_LE(worst_zout, 0.01) << k.name;

        // "Time": the netlist's transient step (ngspice takes each Q resistor at its loss
        // frequency there, as the time response does) against the step curve, interpolated
        // from 5000 samples.
        graph_test::graph_guard times;
        mint = 0;
        maxt = range.Maxt;
        time_points = 5000;
        auto step = std::make_unique<data>();
        ASSERT_TRUE(fill_lumped_time_response(*step, *c, o));
        const raw_plot* tr = run.plot("Transient");
        ASSERT_NE(tr, nullptr) << run.log;
        const auto* t = tr->vector("time");
        const auto* vt = tr->vector("v(" + std::to_string(node) + ")");
        ASSERT_TRUE(t && vt);
        const double k21 = 2.0 * std::sqrt(rs * rl) / rl / (current ? drive * rs : 1.0);
        const double dt = range.Maxt / 5000;
        double peak = 0, worst_step = 0;
        for (int j = 0; j <= step->npts; ++j) peak = std::max(peak, std::abs(step->y[0][j]));
        const double final_value = step->y[0][step->npts];
        // The simulator's step rises over tr = 1/(1000 wc) from 0: its first instants are left
        // out, and its response is that of a step at tr / 2 (the ramp's centre) to first order.
        const double rise = 1.0 / (1000.0 * static_cast<double>(c->param.cutfr));
        for (std::size_t j = 0; j < t->size(); ++j) {
            if ((*t)[j].real() < 10 * rise) continue;
            // Cubic (Catmull-Rom) interpolation of the 5000 samples.
            const double x = ((*t)[j].real() - rise / 2) / dt;
            const int i = std::clamp(static_cast<int>(x), 1, step->npts - 2);
            const double u = x - i;
            const double* y = &step->y[0][i - 1];
            const double mine = y[1] + 0.5 * u * (y[2] - y[0] + u * (2 * y[0] - 5 * y[1] + 4 * y[2] - y[3] +
                                                                     u * (3 * (y[1] - y[2]) + y[3] - y[0])));
            worst_step = std::max(worst_step, std::abs(mine - k21 * (*vt)[j].real()));
        }
        // 1e-3 of the step's final value, or of its peak where it settles to 0 (band passes).
        const double scale = std::abs(final_value) > 0.1 * peak ? std::abs(final_value) : peak;
        EXPECT_LE(worst_step, 1e-3 * scale) << k.name << " final " << final_value << " peak " << peak;
    }
}

INSTANTIATE_TEST_SUITE_P(Ladders, LumpedResponseNgspice, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- one loss model in every analysis --------------------------------------------------------

// A Butterworth 3 and a Chebyshev I 0.5 dB order 5 low pass at 1 MHz, 50 ohm, parts of Q 20
// (inductors) and 200 (capacitors): "Freq" towards DC, the "Time" step's final value, and
// ngspice's operating point, lowest AC point and last transient point of the window's netlist
// as written are one figure, and the Butterworth's is the hand analysis of its fixed resistors
// (50 ohm, 10 kohm across C1, 5 ohm in series with L2, 10 kohm across C3 beside the load).
TEST(OneLossModel, FreqAtDcTheStepsEndAndTheSimulationAgree)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    graph_test::graph_guard guard;
    const long double w1 = 2 * pi * 1e6L;
    struct one {
        const char* name;
        std::vector<long double> g;
    };
    for (const one& k : {one{"butterworth3", butterworth_g(3)}, one{"chebyshev5_05", chebyshev_g(5, 0.5L)}}) {
        SCOPED_TRACE(k.name);
        auto c = ladder(low_pass(k.g, R0, w1, false), 'V', R0, R0, static_cast<double>(w1));
        c->param.prg = c->param.prl = 50;
        give_losses(*c, {"q20_200", 20, 200});
        const port_options o = lumped_port_options(*c, false);
        const double freq_dc = static_cast<double>(abs(shown_transfer(lumped_port_analysis(*c)(1e-7L * w1), o)));

        mint = 0;
        maxt = 200e-6;
        time_points = 4000;
        auto step = std::make_unique<data>();
        ASSERT_TRUE(fill_lumped_time_response(*step, *c, o));
        const double step_end = step->y[0][step->npts];
        EXPECT_NEAR(step_end, freq_dc, 1e-6);

        netlist_graph_range range;
        range.Minf = 1e-6 * static_cast<double>(w1);
        range.Maxf = 10 * static_cast<double>(w1);
        range.Mint = 0;
        range.Maxt = 200e-6;
        range.time_range_chosen = true;
        std::vector<std::string> lines;
        write_netlist_analysis(*c, range, lines);
        const int node = saved_node(lines);
        ASSERT_GT(node, 0);
        const std::string text = netlist_text_of(lines);
        EXPECT_NE(text.find("\n* Losses: Fixed Resistances at 1 MHz\n"), std::string::npos) << text;
        const batch_run run = run_as_written(text);
        ASSERT_EQ(run.status, 0) << run.log << text;
        const std::string v = "v(" + std::to_string(node) + ")";
        const raw_plot* ac = run.plot("AC");
        const raw_plot* tr = run.plot("Transient");
        ASSERT_TRUE(ac && tr) << run.log;
        ASSERT_TRUE(ac->vector(v) && tr->vector(v));
        // S21 = 2 Vl / Es for equal terminations.
        EXPECT_NEAR(2 * std::abs(ac->vector(v)->front()), freq_dc, 1e-6);
        EXPECT_NEAR(2 * tr->vector(v)->back().real(), step_end, 1e-4);

        // The operating point: the same netlist with a 1 V DC source and no other analysis.
        std::vector<std::string> op;
        for (const std::string& l : lines) {
            if (l.rfind(".AC", 0) == 0 || l.rfind(".TRAN", 0) == 0 || l.rfind(".OPTIONS", 0) == 0) continue;
            op.push_back(l.rfind("V1 1 0 ", 0) == 0 ? std::string("V1 1 0 DC 1") : l);
        }
        op = with_line_before_end(op, ".OP");
        const batch_run dc = run_as_written(netlist_text_of(op));
        ASSERT_EQ(dc.status, 0) << dc.log;
        const raw_plot* point = dc.plot("Operating Point");
        ASSERT_TRUE(point && point->vector(v)) << dc.log;
        EXPECT_NEAR(2 * point->vector(v)->front().real(), freq_dc, 1e-9);

        if (std::string(k.name) == "butterworth3") {
            const double C = 1 / (50 * 2e6 * M_PI), L = 2 * 50 / (2e6 * M_PI);
            const double rc = 200 / (2e6 * M_PI * C), rl = 2e6 * M_PI * L / 20;
            const double far = 1 / (1 / rc + 1 / 50.0), in = 1 / (1 / rc + 1 / (rl + far));
            EXPECT_NEAR(freq_dc, 2 * in / (50 + in) * far / (rl + far), 1e-9);
        }
        std::printf("[ one model ] %s: Freq at DC %.7f, step end %.7f, ngspice .op %.7f, .AC %.7f, .TRAN %.7f\n",
                    k.name, freq_dc, step_end, 2 * point->vector(v)->front().real(),
                    2 * std::abs(ac->vector(v)->front()), 2 * tr->vector(v)->back().real());
    }
}

// ---- a matching network ---------------------------------------------------------------------

// Linear in w between two rows, held outside them: the common-grid termination tables.
cd table_value(long double w, long double w0, long double w1, cd v0, cd v1)
{
    if (w <= w0) return v0;
    if (w >= w1) return v1;
    return v0 + (v1 - v0) * static_cast<double>((w - w0) / (w1 - w0));
}

// A Pi network between source and load impedances tabulated at two frequencies (complex on
// both sides): ngspice gives the network's open-circuit impedance parameters from its netlist
// as written (a unit current into each port in turn, the other open), and the terminations
// close them in the check: "S parm" (S21, S11, S22), "Ref in", "Ref out", "Z in" and "Z out"
// over the graph range, with ideal parts and with part Q.
TEST(MatchingResponseNgspice, CurvesEqualTheSimulatedNetworkBetweenItsTables)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    graph_test::graph_guard guard;
    const long double w1 = 2 * pi * 1e9L, w2 = 2 * pi * 1.5e9L;
    const cd zs0(50, 0), zs1(45, 5), zl0(10, 10), zl1(20, 5);
    for (const losses& q : loss_sets) {
        SCOPED_TRACE(q.name);
        auto c = ladder({{C, P, 1.0L / (25 * w1)}, {L, S, 15 / w1}, {C, P, 1.0L / (40 * w1)}}, 'V', 50, 10, w1);
        c->lzmode = 1;
        c->ntab = 1;
        c->ntabzs = c->ntabzl = 1;
        c->zomega[0] = w1;
        c->zomega[1] = w2;
        c->zs[0] = complexl(zs0.real(), zs0.imag());
        c->zs[1] = complexl(zs1.real(), zs1.imag());
        c->zl[0] = complexl(zl0.real(), zl0.imag());
        c->zl[1] = complexl(zl1.real(), zl1.imag());
        c->param.prg = 50;
        c->param.prl = 10;
        give_losses(*c, q);

        // One decade at 200 points, the grid of the probe's ".AC DEC 200" sweep.
        response_grid g = grid_of(1e9);
        g.minf = 2 * pi * 0.5e9L;
        g.maxf = 2 * pi * 5e9L;
        g.points = 200;
        const port_options o = lumped_port_options(*c, false);
        ASSERT_TRUE(o.both_terminated);
        const port_analysis a = lumped_port_analysis(*c);
        auto sp = std::make_unique<data>(), zin = std::make_unique<data>(), zout = std::make_unique<data>();
        auto ref_in = std::make_unique<data>(), ref_out = std::make_unique<data>();
        ASSERT_TRUE(fill_circuit_graph(*sp, circuit_graph::s_parameters, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*ref_in, circuit_graph::reflection_in, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*ref_out, circuit_graph::reflection_out, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*zin, circuit_graph::impedance_in, a, o, g));
        ASSERT_TRUE(fill_circuit_graph(*zout, circuit_graph::impedance_out, a, o, g));

        netlist_graph_range range;
        range.Minf = static_cast<double>(g.minf);
        range.Maxf = static_cast<double>(g.maxf);
        std::vector<std::string> lines;
        write_netlist_analysis(*c, range, lines);
        // The network's ports: node 1, and the free node of its last part (loss resistors
        // follow their parts).
        int out = 0;
        for (const std::string& l : lines) {
            if (l.empty() || (l[0] != 'C' && l[0] != 'L')) continue;
            std::istringstream words(l);
            std::string name;
            int a = 0, b = 0;
            words >> name >> a >> b;
            out = b != 0 ? b : a;
        }
        ASSERT_GT(out, 1) << netlist_text_of(lines);
        const std::string port2 = std::to_string(out);
        // Column k of the impedance matrix: a unit current into port k, the other port open.
        auto column = [&](const std::string& node, const raw_plot*& plot, batch_run& run) {
            std::vector<std::string> probed = lines;
            probed.push_back("IPROBE 0 " + node + " AC 1");
            // A network of reactances has no operating point (no path to ground): the linear
            // sweep needs none.
            probed.push_back(".OPTIONS NOOPAC");
            probed.push_back(".AC DEC 200 0.5G 5G");
            probed.push_back(".SAVE V(1) V(" + port2 + ")");
            probed.push_back(".PRINT AC V(1) V(" + port2 + ")");
            probed.push_back(".END");
            run = run_as_written(netlist_text_of(probed));
            ASSERT_EQ(run.status, 0) << run.log << netlist_text_of(probed);
            EXPECT_EQ(complaint_lines(run.log), std::vector<std::string>{});
            plot = run.plot("AC");
            ASSERT_NE(plot, nullptr) << run.log;
        };
        batch_run run1, run2;
        const raw_plot *p1 = nullptr, *p2 = nullptr;
        column("1", p1, run1);
        column(port2, p2, run2);
        ASSERT_TRUE(p1 && p2);
        const auto* f = p1->vector("frequency");
        const auto *z11 = p1->vector("v(1)"), *z21 = p1->vector("v(" + port2 + ")");
        const auto *z12 = p2->vector("v(1)"), *z22 = p2->vector("v(" + port2 + ")");
        ASSERT_TRUE(f && z11 && z21 && z12 && z22);
        ASSERT_EQ(f->size(), static_cast<std::size_t>(g.points + 1));
        double worst_db = 0, worst_deg = 0, worst_z = 0;
        auto compare = [&](cd want, const data& r, int db_curve, int re_curve, std::size_t j) {
            worst_db = std::max(worst_db, std::abs(held_db(want) - held(r.y[db_curve][j])));
            const cd got(r.y[re_curve][j], r.y[re_curve + 1][j]);
            if (std::abs(want) > 1e-6)
                worst_deg = std::max(worst_deg, std::abs(wrapped_degrees((std::arg(want) - std::arg(got)) * 180 / M_PI)));
        };
        for (std::size_t j = 0; j < f->size(); ++j) {
            const long double w = grid_frequency(g, static_cast<int>(j));
            EXPECT_NEAR((*f)[j].real(), static_cast<double>(w / (2 * pi)), 1e-9 * (*f)[j].real());
            const cd zs = table_value(w, w1, w2, zs0, zs1), zl = table_value(w, w1, w2, zl0, zl1);
            const cd a11 = (*z11)[j], a21 = (*z21)[j], a12 = (*z12)[j], a22 = (*z22)[j];
            const cd in = a11 - a12 * a21 / (a22 + zl);
            const cd outz = a22 - a12 * a21 / (a11 + zs);
            // A source Es behind Zs: I1 = Es / (Zs + Zin), V2 = Z21 I1 Zl / (Zl + Z22).
            const cd v2 = a21 / (zs + in) * zl / (zl + a22);
            const cd s21 = 2.0 * std::sqrt(zs.real() * zl.real()) * v2 / zl;
            const cd s11 = (in - std::conj(zs)) / (in + zs);
            const cd s22 = (outz - std::conj(zl)) / (outz + zl);
            compare(s21, *sp, 0, 6, j);
            compare(s11, *sp, 1, 8, j);
            compare(s22, *sp, 2, 10, j);
            compare(s11, *ref_in, 0, 5, j);
            compare(s22, *ref_out, 0, 5, j);
            worst_z = std::max(worst_z, std::abs(held_db(in) - held(zin->y[0][j])));
            worst_z = std::max(worst_z, std::abs(held_db(outz) - held(zout->y[0][j])));
            worst_deg = std::max(worst_deg, std::abs(wrapped_degrees(std::arg(in) * 180 / M_PI - zin->y[1][j])));
            worst_deg = std::max(worst_deg, std::abs(wrapped_degrees(std::arg(outz) * 180 / M_PI - zout->y[1][j])));
        }
        EXPECT_LE(worst_db, 0.01);
        EXPECT_LE(worst_deg, 0.1);
        EXPECT_LE(worst_z, 0.01);
    }
}

}  // namespace

}  // namespace circuit_response_ngspice_test_file

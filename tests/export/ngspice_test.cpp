// The lumped netlists run through ngspice's AC analysis in batch mode: the load voltage that
// the simulator finds for each netlist agrees with the program's own analysis of the circuit
// at every frequency of the sweep.
//
// The ladders are built from known prototype element values (g values) scaled to 50 ohm:
// Butterworth and Chebyshev low passes, elliptic ladders with parallel and series tanks, band
// passes made by the low-pass to band-pass transformation, lossy elements, balanced ladders,
// voltage and current sources. Netlists use 20 significant digits, so the simulator reads the
// same double values that the analysis rounds from.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "export/lumped_netlist.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace {

using namespace calvera::testing;
using calvera::testing::pi;

struct design {
    const char* name;
    std::function<std::unique_ptr<circuit>()> build;
    double f_lo, f_hi;  // sweep, Hz
};

constexpr long double R0 = 50.0L;
constexpr long double wc = 2.0L * pi * 1e6L;

std::vector<design> designs()
{
    // A third-order elliptic prototype: shunt capacitors around a series parallel tank, and its
    // dual with series inductors around a shunt series resonator.
    const long double c1 = 0.8534L, l2 = 0.9318L, c2 = 0.1256L, c3 = 0.8534L;
    return {
        {"butterworth5_voltage",
         [] { return ladder(low_pass(butterworth_g(5), R0, wc, true), 'V', R0, R0, wc); }, 1e5, 1e7},
        {"butterworth4_current",
         [] { return ladder(low_pass(butterworth_g(4), R0, wc, false), 'I', R0, R0, wc); }, 1e5, 1e7},
        {"chebyshev5_voltage",
         [] { return ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, false), 'V', R0, R0, wc); }, 1e5, 1e7},
        {"chebyshev5_current",
         [] { return ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'I', R0, R0, wc); }, 1e5, 1e7},
        {"elliptic3_series_tank",
         [=] {
             return ladder({{C, P, c1 / (R0 * wc)},
                            {T, S, l2 * R0 / wc, c2 / (R0 * wc)},
                            {C, P, c3 / (R0 * wc)}},
                           'V', R0, R0, wc);
         },
         1e5, 1e7},
        {"elliptic3_shunt_tank_current",
         [=] {
             return ladder({{L, S, c1 * R0 / wc},
                            {T, P, c2 * R0 / wc, l2 / (R0 * wc)},
                            {L, S, c3 * R0 / wc}},
                           'I', R0, R0, wc);
         },
         1e5, 1e7},
        {"butterworth3_band_pass",
         [] {
             return ladder(band_pass(butterworth_g(3), R0, 2.0L * pi * 10e6L, 2.0L * pi * 2e6L),
                           'V', R0, R0, 2.0 * M_PI * 10e6);
         },
         1e6, 1e8},
        {"chebyshev3_band_pass_current",
         [] {
             return ladder(band_pass(chebyshev_g(3, 0.1L), R0, 2.0L * pi * 10e6L, 2.0L * pi * 3e6L),
                           'I', R0, R0, 2.0 * M_PI * 10e6);
         },
         1e6, 1e8},
        {"lossy_elements",
         [] {
             std::vector<part> parts = low_pass(butterworth_g(3), R0, wc, true);
             parts[0].rs = 0.5L;
             parts[0].rp = 2e4L;
             parts[1].rs = 0.25L;
             parts[1].rp = 1e5L;
             parts[2].rs = 1.5L;
             return ladder(parts, 'V', R0, R0, wc);
         },
         1e5, 1e7},
        {"balanced_butterworth5",
         [] {
             // Both rails carry half of each series inductor; the source resistance is split.
             auto c = ladder(low_pass(butterworth_g(5), R0, wc, true), 'V', R0 / 2, R0, wc);
             c->cbal = 1;
             c->brg = R0 / 2;
             for (int i = 1; i <= c->nele; ++i) {
                 if (c->ori[i] != S) continue;
                 c->siz[i] /= 2;
                 c->lbal[i] = 1;
                 c->bsiz[i] = c->siz[i];
             }
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"balanced_tanks",
         [=] {
             auto c = ladder({{C, P, c1 / (R0 * wc)},
                              {T, S, l2 * R0 / wc / 2, 2 * c2 / (R0 * wc)},
                              {C, P, c3 / (R0 * wc)}},
                             'V', R0 / 2, R0, wc);
             c->cbal = 1;
             c->brg = R0 / 2;
             c->lbal[2] = 1;
             c->btl[2] = c->tl[2];
             c->btc[2] = c->tc[2];
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"coupled_series_inductors",
         [] {
             auto c = ladder(low_pass(butterworth_g(3), R0, wc, true), 'V', R0, R0, wc);
             c->icoup[1] = 1;
             c->icoup[3] = -1;
             c->indk[1] = c->indk[3] = 0.3;
             return c;
         },
         1e5, 1e7},
        {"bridging_capacitor",
         [] {
             auto c = ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'V', R0, R0, wc);
             c->lpas[1] = 1;
             c->pastyp[1] = C;
             c->passiz[1] = 0.05L / (R0 * wc);
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"cross_coupling",
         [] {
             auto c = ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'V', R0, R0, wc);
             c->lcross = 1;
             c->ipas[1] = 2;
             c->icr[1] = 1;
             c->xpastyp[1] = C;
             c->xpassiz[1] = 0.05L / (R0 * wc);
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"no_source_resistor",
         [] { return ladder(low_pass(butterworth_g(3), R0, wc, true), 'V', 0.0L, R0, wc); }, 1e5, 1e7},
        // The balanced form of a ladder with second tanks on a series tank and on a shunt
        // series resonator (the series one stays whole on the main line).
        {"balanced_second_tanks",
         [] {
             auto c = ladder({{L, S, 8e-6L}, {T, S, 3e-6L, 2e-9L}, {T, P, 2e-6L, 5e-9L}, {L, S, 8e-6L}}, 'V', R0, R0, wc);
             c->ltank2[2] = c->ltank2[3] = 1;
             c->tl2[2] = 1.5e-6L;
             c->tc2[2] = 1e-9L;
             c->tl2[3] = 1e-6L;
             c->tc2[3] = 2e-9L;
             auto b = std::make_unique<circuit>(circuit::prepare_display_copy(*c));
             b->number_parts();
             return b;
         },
         1e5, 1e7},
        // The balanced form of two shunt resonators joined by a series coil (an L-coupled pair):
        // the coils across the rails and the coupling coil on both rails form an inductor loop off
        // ground, which the netlist closes with a zero-volt source.
        {"balanced_inductor_loop",
         [] {
             const long double l = 5e-6L, c = 1.0L / (wc * wc * l);
             auto u = ladder({{L, P, l}, {C, P, c}, {L, S, 20e-6L}, {L, P, l}, {C, P, c}}, 'V', R0, R0, wc);
             auto b = std::make_unique<circuit>(circuit::prepare_display_copy(*u));
             b->number_parts();
             return b;
         },
         1e5, 1e7},
        // A shunt tank of one part and its resistor, linked to the shunt capacitor after it, with
        // a second tank: the capacitor lies across the tank's inductor, the resistor and the
        // second tank follow it to the return ((L || C) + R + (L2 || C2), as analysed).
        {"linked_second_tank",
         [] {
             auto c = ladder({{L, S, 8e-6L}, {T, P, 2e-6L, 0}, {C, P, 3e-9L}, {L, S, 8e-6L}}, 'V', R0, R0, wc);
             c->ires[2] = 1;
             c->ires[3] = -1;
             c->tr[2] = 5;
             c->ltank2[2] = 1;
             c->tl2[2] = 1e-6L;
             c->tc2[2] = 2e-9L;
             c->number_parts();
             return c;
         },
         1e5, 1e7},
    };
}

// The output nodes: the two ends of the load resistor.
std::pair<int, int> load_nodes(const circuit& c, const std::vector<std::string>& netlist)
{
    const std::string name = "R" + std::to_string(c.desig[c.nele + 1]) + " ";
    for (const std::string& line : netlist) {
        if (line.rfind(name, 0) == 0) {
            int a = 0, b = 0;
            if (std::sscanf(line.c_str() + name.size(), "%d %d", &a, &b) == 2) return {a, b};
        }
    }
    return {-1, -1};
}

class NgspiceComparison : public ::testing::TestWithParam<design> {};

TEST_P(NgspiceComparison, LoadVoltageAgreesWithTheAnalysis)
{
    const design& d = GetParam();
    const std::unique_ptr<circuit> c = d.build();
    netlist_graph_range range;
    range.Minf = 2.0 * M_PI * d.f_lo;
    range.Maxf = 2.0 * M_PI * d.f_hi;
    range.Mint = 0.0;
    range.Maxt = 1e-5;
    std::vector<std::string> netlist;
    write_netlist_analysis(*c, range, netlist);
    const auto [a, b] = load_nodes(*c, netlist);
    ASSERT_GT(a, 0);

    const simulation sim = simulate(netlist, a, b);
    ASSERT_GE(sim.points.size(), 200u) << sim.log;

    // The source: 1 V, or the netlist's current into node 1.
    const long double drive =
        c->src == 'I' ? (c->rg == 0.0L ? 1.0L / c->rl : (c->rg + c->rl) / (c->rg * c->rl)) : 1.0L;
    double worst = 0.0;
    for (const sample& p : sim.points) {
        const long double w = 2.0L * pi * p.f;
        const complexl h = c->transfer_at(w);
        // The analysis gives the load voltage per source voltage, or the load current per
        // source current, which the load resistor turns into a voltage.
        const long double scale = c->src == 'I' ? drive * c->rl : 1.0L;
        const std::complex<double> mine(static_cast<double>(h.re * scale),
                                        static_cast<double>(h.im * scale));
        // Relative to the node voltages the simulator solved for: a voltage between two
        // nodes of a balanced ladder is a difference of them.
        const double err = std::abs(mine - p.v) / std::max(std::abs(mine), p.size);
        worst = std::max(worst, err);
    }
    std::printf("%s: %zu points, worst relative difference %.3g\n", d.name, sim.points.size(), worst);
    const double tol = static_cast<double>((1ull << 24) * std::numeric_limits<long double>::epsilon());
    EXPECT_LE(worst, tol);
}

INSTANTIATE_TEST_SUITE_P(Designs, NgspiceComparison, ::testing::ValuesIn(designs()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same netlists as the window writes them (the window's 4 digits, the program's start time
// range so the transient covers the filter's own time scale), saved and run by `ngspice -b`
// without a line changed: the run ends with status 0 and no complaint, both analyses run, the
// AC load voltage is the analysis' to the 12 digits the values carry, and the transient is the
// step response, which settles where the response at low frequency lies.
class AsWritten : public ::testing::TestWithParam<design> {};

TEST_P(AsWritten, RunsInBatchModeWithBothAnalyses)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const design& d = GetParam();
    const std::unique_ptr<circuit> c = d.build();
    c->param.sigdig = 4;
    netlist_graph_range range;
    range.Minf = 2.0 * M_PI * d.f_lo;
    range.Maxf = 2.0 * M_PI * d.f_hi;
    range.Mint = 0.0;
    range.Maxt = 1e-8;
    range.time_range_chosen = false;
    std::vector<std::string> netlist;
    write_netlist_analysis(*c, range, netlist);
    std::string text;
    for (const std::string& l : netlist) text += l + "\n";
    const auto [a, b] = load_nodes(*c, netlist);
    ASSERT_GT(a, 0);

    const batch_run run = run_as_written(text);
    EXPECT_EQ(run.status, 0) << run.log << text;
    EXPECT_EQ(complaint_lines(run.log), std::vector<std::string>{}) << text;
    const raw_plot* ac = run.plot("AC");
    const raw_plot* tran = run.plot("Transient");
    ASSERT_NE(ac, nullptr) << run.log;
    ASSERT_NE(tran, nullptr) << run.log;
    const auto* f = ac->vector("frequency");
    const auto* va = ac->vector("v(" + std::to_string(a) + ")");
    const auto* vb = b != 0 ? ac->vector("v(" + std::to_string(b) + ")") : nullptr;
    ASSERT_TRUE(f && va && (b == 0 || vb)) << text;
    const long double drive =
        c->src == 'I' ? (c->rg == 0.0L ? 1.0L / c->rl : (c->rg + c->rl) / (c->rg * c->rl)) : 1.0L;
    const long double scale = c->src == 'I' ? drive * c->rl : 1.0L;
    double worst = 0.0;
    for (std::size_t k = 0; k < f->size(); ++k) {
        const complexl h = c->transfer_at(2.0L * pi * (*f)[k].real());
        const std::complex<double> mine(static_cast<double>(h.re * scale), static_cast<double>(h.im * scale));
        const std::complex<double> got = (*va)[k] - (vb ? (*vb)[k] : 0.0);
        const double size = std::max(std::abs((*va)[k]), vb ? std::abs((*vb)[k]) : 0.0);
        worst = std::max(worst, std::abs(mine - got) / std::max(std::abs(mine), size));
    }
    EXPECT_LE(worst, 1e-9) << d.name;

    // The step response: 20 periods of the lowest band edge, settled to the low-frequency
    // response (0 for a band pass) within 2 % of its largest swing.
    const auto* t = tran->vector("time");
    const auto* ta = tran->vector("v(" + std::to_string(a) + ")");
    const auto* tb = b != 0 ? tran->vector("v(" + std::to_string(b) + ")") : nullptr;
    ASSERT_TRUE(t && ta && (b == 0 || tb)) << text;
    EXPECT_NEAR(t->back().real(), 20.0 / (c->param.cutfr / (2.0 * M_PI)), 1e-9 * t->back().real());
    double swing = 0.0, last = 0.0;
    for (std::size_t k = 0; k < t->size(); ++k) {
        last = (*ta)[k].real() - (tb ? (*tb)[k].real() : 0.0);
        swing = std::max(swing, std::abs(last));
    }
    const complexl dc = c->transfer_at(1e-6L * static_cast<long double>(c->param.cutfr));
    EXPECT_NEAR(last, static_cast<double>(dc.re * scale), 0.02 * swing) << d.name;
}

INSTANTIATE_TEST_SUITE_P(Designs, AsWritten, ::testing::ValuesIn(designs()),
                         [](const auto& info) { return std::string(info.param.name); });

// The check of a netlist as written: an analysis counts when its run printed a plot of it, or
// else when the raw file of a second run holds it; a .PRINT the printed run cannot make is a
// complaint although the raw run is clean.
TEST(AsWrittenFaults, EachAnalysisIsFoundPrintedOrInTheRawFile)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const std::string rc = "rc\nV1 1 0 AC 1 PULSE 0 1 0 1E-9 1E-9 1E-6 2E-6\nR1 1 2 1000\nC1 2 0 1E-9\n"
                           ".SAVE V(2)\n.AC DEC 5 1000 1000000\n.PLOT AC VDB(2)\n";
    struct row {
        const char* name;
        std::string cards;  // after the AC cards
        const char* fault;  // a part of the faults text; "" none
    } rows[] = {
        {"both_printed", ".TRAN 1E-7 5E-6 0\n.PLOT TRAN V(2)\n", ""},
        {"transient_in_the_raw_file", ".TRAN 1E-7 5E-6 0\n", ""},
        {"no_transient", "", "no Transient analysis"},
        {"unprintable_vector", ".TRAN 1E-7 5E-6 0\n.PRINT TRAN V(3)\n", "no such vector"},
    };
    for (const row& r : rows) {
        const std::string faults = as_written_faults(rc + r.cards + ".END\n", {"AC", "Transient"});
        if (*r.fault == '\0')
            EXPECT_EQ(faults, "") << r.name;
        else
            EXPECT_NE(faults.find(r.fault), std::string::npos) << r.name << ": " << faults;
    }
}

// Ladders between tabulated terminations, their netlists as written run by `ngspice -b`: the
// load voltage equals the one tools/gen_table_termination_reference.py computes afresh (the
// chain matrix of a Butterworth 5 from its closed-form elements, the table read by its rows:
// held at its end rows, linear between neighbours, the first of two rows at one frequency)
// over 100 kHz .. 10 MHz, below, inside and above the table: a load table in rad/s and in
// hertz with two rows at one frequency, a source table, the same split over the two legs of a
// balanced ladder, a table of one row. The transient runs too and sees the design resistance.
struct table_reference {
    const char* name;
    bool series_first;
    std::vector<std::array<double, 3>> rows;  // Hz, real, imaginary
    std::vector<std::array<double, 2>> volts;  // every fifth point of the sweep
};

const std::vector<table_reference>& table_references()
{
    static const std::vector<table_reference> rows = {
#include "table_termination_reference.inc"
    };
    return rows;
}

// The nodes across the load: a plain resistor's, or those of the table's sense source and
// reactance.
std::pair<std::string, std::string> termination_nodes(const std::string& name, const std::vector<std::string>& netlist)
{
    std::string a, b;
    for (const std::string& line : netlist) {
        std::istringstream words(line);
        std::string element, n1, n2;
        words >> element >> n1 >> n2;
        if (element == name) return {n1, n2};
        if (element == "V" + name) a = n1;
        if (element == "L" + name) b = n2;
    }
    return {a, b};
}

TEST(TabulatedTerminations, NgspiceOnTheNetlistAsWrittenMeetsTheReference)
{
    if (find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    for (const table_reference& r : table_references()) {
        SCOPED_TRACE(r.name);
        const std::string name = r.name;
        const bool balanced = name == "balanced_source_table";
        const bool source = name.find("source") != std::string::npos;
        auto c = ladder(low_pass(butterworth_g(5), R0, wc, r.series_first), 'V', balanced ? R0 / 2 : R0, R0, wc);
        if (balanced) {
            c->cbal = 1;
            c->brg = R0 / 2;
            for (int i = 1; i <= c->nele; ++i) {
                if (c->ori[i] != S) continue;
                c->siz[i] /= 2;
                c->lbal[i] = 1;
                c->bsiz[i] = c->siz[i];
            }
        }
        c->param.lhz = name.find("radians") == std::string::npos;
        const int last = static_cast<int>(r.rows.size()) - 1;
        (source ? c->ntabzs : c->ntabzl) = last;
        for (int i = 0; i <= last; ++i) {
            (source ? c->zsomega : c->zlomega)[i] = 2.0L * pi * r.rows[i][0];
            (source ? c->zs : c->zl)[i] = complexl(r.rows[i][1], r.rows[i][2]);
        }
        c->number_parts();
        netlist_graph_range range;
        range.Minf = 2.0 * M_PI * 1e5;
        range.Maxf = 2.0 * M_PI * 1e7;
        range.Maxt = 1e-5;
        range.time_range_chosen = true;
        std::vector<std::string> netlist;
        write_netlist_analysis(*c, range, netlist);
        std::string text;
        for (const std::string& l : netlist) text += l + "\n";
        const auto [a, b] = termination_nodes("R" + std::to_string(c->desig[c->nele + 1]), netlist);
        ASSERT_FALSE(a.empty()) << text;

        const batch_run run = run_as_written(text);
        EXPECT_EQ(run.status, 0) << run.log << text;
        EXPECT_EQ(complaint_lines(run.log), std::vector<std::string>{}) << text;
        const raw_plot* ac = run.plot("AC");
        ASSERT_NE(ac, nullptr) << run.log << text;
        EXPECT_NE(run.plot("Transient"), nullptr) << run.log;
        const auto* f = ac->vector("frequency");
        const auto* va = ac->vector("v(" + a + ")");
        const auto* vb = b != "0" ? ac->vector("v(" + b + ")") : nullptr;
        ASSERT_TRUE(f && va && (b == "0" || vb)) << text;
        ASSERT_EQ(f->size(), 401u);
        double worst = 0;
        for (std::size_t k = 0; k < r.volts.size(); ++k) {
            const std::size_t j = 5 * k;
            EXPECT_NEAR((*f)[j].real() / (1e5 * std::pow(10.0, j / 200.0)), 1.0, 1e-12);
            const std::complex<double> want(r.volts[k][0], r.volts[k][1]);
            const std::complex<double> got = (*va)[j] - (vb ? (*vb)[j] : 0.0);
            worst = std::max(worst, std::abs(got - want) / std::abs(want));
        }
        std::printf("%s: worst relative difference from the reference %.3g\n", r.name, worst);
        EXPECT_LE(worst, 1e-9);
    }
}

}  // namespace

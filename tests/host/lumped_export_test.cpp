// The lumped export into the recording host: the frame (schematic, sweep, terminations, result
// kinds) and the ladder the leg writer draws, checked by the document checks and, end to end,
// by running the schematic's netlist through ngspice against the program's own analysis of the
// values the schematic's equations evaluate to.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/connection.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_lumped.h"
#include "host/export_state.h"
#include "host/host_services.h"
#include "host/lumped_leg_writer.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace calvera::host {
namespace {

namespace fixtures = ::calvera::testing;
using testing::all_released;

const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550112}");

// A recording host reached through connect_orvex, with recorded pauses and a private temporary
// folder, for one export.
struct export_bench {
    testing::scratch_folder temp;
    recording_host host;
    scoped_host_registration registration = host.register_as(host_id);
    recording_host_services services{temp.path() + "/"};
    export_bench() { set_host_instance_id(host_id); }
    ~export_bench() { set_host_instance_id(guid{}); }
};

sweep_settings sweep(double f1, double f2, int n, bool log = false) {
    return {2 * M_PI * f1, 2 * M_PI * f2, n, log};
}

std::unique_ptr<circuit> legless() { return std::make_unique<circuit>(); }

// The copy of a circuit with the values its exported equations evaluate to: each position's
// part number names its "C", "L" (and for a compound both) equations.
std::unique_ptr<circuit> evaluated_copy(const circuit& c, const recorded_schematic& s) {
    auto copy = std::make_unique<circuit>(c);
    const std::map<std::string, std::string> eq = schematic_equations(s);
    const auto value = [&](const std::string& name, long double fallback) -> long double {
        double v = 0;
        std::vector<std::string> undefined;
        return eq.count(name) && evaluate_expression(name, eq, v, undefined) ? v : fallback;
    };
    for (int i = 1; i <= c.nele; ++i) {
        const int n = c.orvex_part_numbers[i];
        if (n <= 0) continue;
        const std::string k = std::to_string(n);
        if (c.typ[i] == circuit::capacitor) copy->siz[i] = value("C" + k, c.siz[i]);
        if (c.typ[i] == circuit::inductor) copy->siz[i] = value("L" + k, c.siz[i]);
        if (c.typ[i] == circuit::compound) {
            copy->tl[i] = value("L" + k, c.tl[i]);
            copy->tc[i] = value("C" + k, c.tc[i]);
        }
    }
    return copy;
}

struct ladder_case {
    const char* name;
    std::unique_ptr<circuit> (*build)();
    double f1, f2;
};

using namespace fixtures;

std::unique_ptr<circuit> butterworth5_series() {
    return ladder(low_pass(butterworth_g(5), 50, 2 * pi * 1e6L, true), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> butterworth5_shunt() {
    return ladder(low_pass(butterworth_g(5), 50, 2 * pi * 1e6L, false), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> chebyshev5_current() {
    return ladder(low_pass(chebyshev_g(5, 0.5L), 50, 2 * pi * 1e6L, true), 'I', 50, 50, 2 * M_PI * 1e6);
}
// Band pass as separate series and shunt parts around 10 MHz.
std::unique_ptr<circuit> band_pass3() {
    return ladder(band_pass(butterworth_g(3), 50, 2 * pi * 1e7L, 2 * pi * 2e6L), 'V', 50, 50, 2 * M_PI * 1e7);
}
// An elliptic-like ladder: shunt capacitors and series parallel resonators (compound positions).
std::unique_ptr<circuit> elliptic5() {
    std::vector<part> parts = {{C, P, 2.8e-9L},
                               {T, S, 8.0e-6L, 0.6e-9L},
                               {C, P, 4.0e-9L},
                               {T, S, 7.0e-6L, 1.4e-9L},
                               {C, P, 2.5e-9L}};
    return ladder(parts, 'V', 50, 50, 2 * M_PI * 1e6);
}
// A lossy ladder: series and parallel losses widen the parts.
std::unique_ptr<circuit> lossy3() { return fixtures::lossy_butterworth3(); }

class ExportedLadder : public ::testing::TestWithParam<ladder_case> {};

TEST_P(ExportedLadder, RespondsInNgspiceAsTheAnalysisOfItsEquations) {
    const ladder_case& lc = GetParam();
    std::unique_ptr<circuit> c = lc.build();
    auto leg2 = legless(), leg3 = legless();
    export_bench bench;
    const export_result r = export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(lc.f1, lc.f2, 40));
    ASSERT_EQ(r, export_result::built());
    EXPECT_TRUE(all_released(bench.host));
    const recorded_document doc = bench.host.document();
    ASSERT_EQ(doc.schematics.size(), 1u);
    const recorded_schematic& s = doc.schematics[0];
    EXPECT_EQ(s.name, "Pellarin Filter");
    EXPECT_EQ(host_export.orvex_exported_schematic_name, "Pellarin Filter");
    const document_findings findings = check_schematic(doc, s);
    EXPECT_TRUE(findings.clean()) << doc.text();
    for (const std::string& u : findings.undefined) ADD_FAILURE() << "undefined " << u;
    for (const std::string& u : findings.dangling) ADD_FAILURE() << "dangling " << u;
    // Every numbered position bears the number of its equations.
    const std::map<std::string, std::string> eq = schematic_equations(s);
    for (int i = 1; i <= c->nele; ++i) {
        const int n = c->orvex_part_numbers[i];
        ASSERT_GT(n, 0) << "position " << i;
        const char letter = c->typ[i] == circuit::capacitor ? 'C' : 'L';
        EXPECT_EQ(eq.count(letter + std::to_string(n)), 1u) << "position " << i << "\n" << doc.text();
    }

    const document_netlist n = write_document_netlist(s);
    ASSERT_TRUE(n.commented.empty()) << n.text;
    ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
    std::vector<int> nodes;
    for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
    const fixtures::node_simulation sim = fixtures::simulate_nodes(n.text, nodes);
    ASSERT_EQ(sim.points.size(), 41u) << sim.log << n.text;
    const std::unique_ptr<circuit> evaluated = evaluated_copy(*c, s);
    evaluated->src = 'V';  // the host drives port 1 with a voltage behind its resistance
    double worst = 0;
    for (const auto& p : sim.points) {
        const complexl h = evaluated->transfer_at(2 * fixtures::pi * p.f);
        const std::complex<double> mine(static_cast<double>(h.re), static_cast<double>(h.im));
        worst = std::max(worst, std::abs(mine - p.v[1]) / std::max(std::abs(mine), std::abs(p.v[0])));
    }
    std::printf("%s: worst relative difference %.3g\n", lc.name, worst);
    EXPECT_LE(worst, 1e-9) << n.text;
}

INSTANTIATE_TEST_SUITE_P(Ladders, ExportedLadder,
                         ::testing::Values(ladder_case{"butterworth5_series", butterworth5_series, 1e5, 1e7},
                                           ladder_case{"butterworth5_shunt", butterworth5_shunt, 1e5, 1e7},
                                           ladder_case{"chebyshev5_current", chebyshev5_current, 1e5, 1e7},
                                           ladder_case{"band_pass3", band_pass3, 2e6, 2e7},
                                           ladder_case{"elliptic5", elliptic5, 1e5, 1e7},
                                           ladder_case{"lossy3", lossy3, 1e5, 1e7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calvera::host

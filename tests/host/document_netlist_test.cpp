// The netlist of a recorded schematic: the expression evaluator, the pins of turned and flipped
// elements, nodes from pins and wires, and ngspice's AC analysis of the netlist against closed
// forms and the program's own ladder analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "element_test_support.h"
#include "host/document_netlist.h"
#include "host/document_text.h"
#include "host/element_frame.h"
#include "host/layout_measures.h"
#include "circuit/element_models.h"
#include "host/recording_host.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace calvera::host {
namespace {

namespace fixtures = ::calvera::testing;
using testing::make_request;
using testing::unrounded_design;

// A node only capacitors reach has no operating point in ngspice: the netlist then carries
// ngspice's shunt option, and only then (it would move circuits that need none).
TEST(DocumentNetlistDcPaths, NodesWithoutADirectCurrentPathAreFound) {
    // One netlist and whether it should be reported as holding a node without a path to ground for
    // direct current. The text itself is the failure message, so a broken case can be read without
    // counting rows.
    struct dc_case {
        const char* text;
        bool floating;
    };
    // In the first case node 3 touches C1 and C2 alone, so it floats; in the second, L1 conducts
    // at zero frequency and gives node 3 a path. The last two differ in one part: E1 senses node 3
    // without carrying current there, so with C2 the node still floats, while R3 ties it to node
    // 4, which E1 drives against ground.
    const dc_case cases[] = {
        {"V1 1 0 AC 1\nR1 1 2 50\nC1 2 3 1e-9\nC2 3 0 1e-9\nR2 2 0 50\n", true},
        {"V1 1 0 AC 1\nR1 1 2 50\nC1 2 3 1e-9\nL1 3 0 1e-6\n", false},
        {"* a comment\nV1 1 0 AC 1\nR1 1 2 50\nO1 2 0 3 0 LTRA1\n.model LTRA1 LTRA R=0 L=1e-7 G=0 C=1e-11 LEN=1\n"
         "R2 3 0 50\n",
         false},
        {"V1 1 0 AC 1\nR1 1 2 1e4\nC1 2 3 1e-9\nE1 4 0 0 3 1e9\nC2 3 4 1e-9\n", true},
        {"V1 1 0 AC 1\nR1 1 2 1e4\nC1 2 3 1e-9\nE1 4 0 0 3 1e9\nR3 3 4 1e4\n", false},
    };
    for (const dc_case& c : cases) EXPECT_EQ(has_node_without_dc_path(c.text), c.floating) << c.text;
}

TEST(DocumentExpressions, EvaluateOverEquations) {
    // Equations may refer to one another in any order: b is 2*3 = 6 and c is -(6 - 1)/2 = -2.5.
    // loop1 and loop2 name each other and have no value, and W@2 shows that a name may hold an @.
    const std::map<std::string, std::string> eq = {
        {"a", "2"}, {"b", "a*3"}, {"c", "-(b - 1)/2"}, {"loop1", "loop2"}, {"loop2", "loop1+1"}, {"W@2", "0.5"}};
    // The value of a row with ok false is a filler and is not compared. The rows also fix the
    // edges of the grammar: the minus in 1e-12 belongs to the number, signs may follow one
    // another, pi needs no equation, and a function with too few arguments, leftover text or an
    // empty expression is refused.
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"2*(3+4)", true, 14},     {"-a", true, -2},           {"b", true, 6},
        {"c", true, -2.5},         {"max(a, b)", true, 6},     {"min(a,b)", true, 2},
        {"abs(c)", true, 2.5},     {"tan(0)", true, 0},        {"1e-12*a", true, 2e-12},
        {"W@2*4", true, 2},        {"2*pi", true, 2 * 3.14159265358979323846},
        {"- -3", true, 3},         {"2+", false, 0},           {"(1", false, 0},
        {"foo(1)", false, 0},      {"max(1)", false, 0},       {"1 2", false, 0},
        {"", false, 0},            {"undefined_q*2", false, 0}, {"loop1", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        std::vector<std::string> undefined;
        // For loop1 the evaluator has to notice the circle and return false; following the names
        // without a check would never end.
        EXPECT_EQ(evaluate_expression(c.text, eq, v, undefined), c.ok) << c.text;
        if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    }
    // Evaluation goes on past the first unknown name, so a single call reports them all. cap_q
    // occurs twice in the expression but is listed once, in the order of first appearance.
    std::vector<std::string> undefined;
    double v = 0;
    EXPECT_FALSE(evaluate_expression("cap_q + ind_q*cap_q", eq, v, undefined));
    EXPECT_EQ(undefined, (std::vector<std::string>{"cap_q", "ind_q"}));

    // Collecting names needs no equations. Function names, numbers and pi are left out, so max,
    // tan and 2 do not appear, and the rest keep their order in the text.
    std::vector<std::string> names;
    EXPECT_TRUE(expression_names("L3/2 + max(C1, pi)*tan(W@2)", names));
    EXPECT_EQ(names, (std::vector<std::string>{"L3", "C1", "W@2"}));
}

TEST(DocumentExpressions, DeepNestingIsRefused) {
    double v = 0;
    std::vector<std::string> undefined;
    // The expression is well formed and would be 1, but a parser that recurses once per
    // parenthesis would exhaust the stack at this depth. It must give up with false instead of
    // crashing.
    EXPECT_FALSE(evaluate_expression(std::string(100000, '(') + "1" + std::string(100000, ')'), {}, v, undefined));
    // Signs nest as parentheses do, so a chain of them needs the same limit.
    EXPECT_FALSE(evaluate_expression(std::string(100000, '-') + "1", {}, v, undefined));
}

TEST(DocumentPins, TurnedAndFlipped) {
    // The expected pins are in sheet coordinates with the element's origin at (100, 200). A turn
    // of 90 moves the far pin of CAP towards smaller y, 200 - 1000 = -800, and 270 towards larger
    // y, 200 + 1000 = 1200; -90 must equal 270. The flip leaves a pin on the element's own axis
    // where it was. PRC is shorter, 200 + 700 = 900, GND and PORT have their origin as sole pin,
    // and MLIN yields none.
    struct {
        const char* model;
        int rotation, mirror;
        std::vector<pin_point> pins;
    } cases[] = {
        {"CAP", 0, 0, {{100, 200}, {1100, 200}}},   {"CAP", 90, 0, {{100, 200}, {100, -800}}},
        {"CAP", 180, 0, {{100, 200}, {-900, 200}}}, {"CAP", 270, 0, {{100, 200}, {100, 1200}}},
        {"CAP", -90, 0, {{100, 200}, {100, 1200}}}, {"CAP", 360, 1, {{100, 200}, {1100, 200}}},
        {"PRC", 270, 0, {{100, 200}, {100, 900}}},  {"GND", 90, 0, {{100, 200}}},
        {"PORT", 0, 0, {{100, 200}}},               {"MLIN", 0, 0, {}},
    };
    for (const auto& c : cases) {
        recorded_element e;
        e.model = c.model;
        e.x = 100;
        e.y = 200;
        e.rotation = c.rotation;
        e.mirror = c.mirror;
        EXPECT_EQ(element_pins(e), c.pins) << c.model << " " << c.rotation;
    }
}

// ---- schematics built by element creation --------------------------------------------------

// Places requests and extra wires on a fresh schematic of a recording host.
recorded_schematic placed(const std::vector<element_request>& requests, const std::vector<recorded_wire>& wires = {},
                          const std::vector<double>& frequencies = {}) {
    // The host lives as long as this call, so the schematic is copied out of its document before
    // returning.
    recording_host host;
    {
        // The references are confined to this block and released before the recorded document is
        // read.
        const ref<schematic> s = host.application()->open_project()->schematics()->add("F");
        const ref<elements> e = s->elements();
        const ref<host::wires> w = s->wires();
        // Requests are placed in the order given, which lets tests find an element by its index;
        // the extra wires follow those that element creation draws itself.
        for (const element_request& r : requests) add_orvex_element(*e, *w, r);
        for (const recorded_wire& x : wires) w->add(x.x1, x.y1, x.x2, x.y2);
    }
    recorded_schematic s = host.document().schematics.at(0);
    s.frequencies = frequencies;
    // Without frequencies of its own the schematic falls back to those of the project, so the flag
    // must agree with the list being empty.
    s.use_project_frequencies = frequencies.empty();
    return s;
}

// Common ground of the placed-schematic tests: short forms for ports and grounds and one design
// shared by the requests.
class DocumentNetlist : public testing::element_test {
protected:
    // gtest builds a new fixture for each test, so each one starts an export of its own before it
    // places anything.
    DocumentNetlist() { host_export.begin_export(); }
    // Kind 7 is a port, and its parameter 2 is the resistance in ohms.
    element_request port(std::int32_t x, std::int32_t y, double z) const {
        return make_request(7, x, y, 1, {{2, z}}, design_);
    }
    element_request ground(std::int32_t x, std::int32_t y) const { return make_request(8, x, y, 1, {}, design_); }
    // Results are compared as closely as 1e-9 relative, so part values must not be rounded on
    // their way into the schematic.
    param design_ = unrounded_design();
};

TEST_F(DocumentNetlist, NodesFromPinsWiresAndPointsInsideWires) {
    // Port 1 at 0; a series resistor 0-1000; a wire 1000-3000 on the row; a shunt resistor hangs
    // from the middle of that wire at 2000; port 2 at the wire's end.
    const recorded_schematic s =
        placed({port(0, 0, 50), make_request(4, 0, 0, 1, {{2, 10}}, design_),
                make_request(4, 2000, 0, 0, {{2, 20}}, design_), ground(2000, 1000), port(3000, 0, 50)},
               {{1000, 0, 3000, 0}});
    const document_netlist n = write_document_netlist(s);
    // An assertion, since the lookups with at() below would throw if a port were missing.
    ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
    EXPECT_EQ(n.port_nodes.at(1), 1) << n.text;
    EXPECT_EQ(n.port_nodes.at(2), 2) << n.text;
    // The wire joins x = 1000, 2000 and 3000 into node 2, although 2000 is not one of its ends; R2
    // could not start at node 2 otherwise. The line break in the search text keeps a value such as
    // 100 from passing as 10.
    EXPECT_NE(n.text.find("R1 1 2 10\n"), std::string::npos) << n.text;
    EXPECT_NE(n.text.find("R2 2 0 20\n"), std::string::npos) << n.text;
    EXPECT_TRUE(n.commented.empty());
}

TEST_F(DocumentNetlist, ZeroResistorIsAShortAndUnknownModelsAreComments) {
    // The resistor is given no value and so counts as zero ohms. The kind 20 element stands at
    // (3000, 3000), away from the ports, so leaving it out cannot change their nodes.
    const recorded_schematic s = placed({port(0, 0, 50), make_request(4, 0, 0, 1, {}, design_),
                                         make_request(20, 3000, 3000, 1, {{1, 1e9}, {2, 0.01}, {3, 1e-3}}, design_),
                                         port(1000, 0, 50)});
    const document_netlist n = write_document_netlist(s);
    // A zero-ohm part joins its two ends into one node instead of becoming a resistor line.
    EXPECT_EQ(n.port_nodes.at(1), n.port_nodes.at(2)) << n.text;
    ASSERT_EQ(n.commented.size(), 1u) << n.text;
    // The element left out is still named in the text, on a comment line that ngspice skips.
    EXPECT_NE(n.text.find("* " + n.commented[0] + " ("), std::string::npos) << n.text;
}

TEST_F(DocumentNetlist, TextsUseEquationsAndUnitFactors) {
    recorded_schematic s = placed({port(0, 0, 50), make_request(2, 0, 0, 0, {{2, 1e-9}}, design_), ground(0, 1000)});
    // The capacitance as a text in nanofarads over an equation.
    auto& writes = s.elements.at(1).writes;
    // The text is added after the number that element creation wrote. It has to come out as 0.5 *
    // 2 = 1 times the factor 1e-9, the same capacitance as the number.
    writes.push_back({"C", "text", quoted("Cx*2")});
    s.equations.push_back({"Cx=0.5", 0, 0});
    netlist_units units;
    units.factor[2] = 1e-9;
    const document_netlist n = write_document_netlist(s, units);
    EXPECT_NE(n.text.find("C1 1 0 1e-09\n"), std::string::npos) << n.text;

    // With the equation gone the text has no value. The writer must not fall back to the number
    // recorded earlier: it reports Cx, counts the element as unevaluable and writes no C1 line.
    // This also proves that the first half really read the text.
    s.equations.clear();
    const document_netlist missing = write_document_netlist(s, units);
    EXPECT_EQ(missing.undefined, (std::vector<std::string>{"Cx"}));
    EXPECT_EQ(missing.unevaluable.size(), 1u);
    EXPECT_EQ(missing.text.find("C1 "), std::string::npos) << missing.text;
}

// The voltage of each port node at each frequency of an ngspice run of the netlist.
fixtures::node_simulation run(const document_netlist& n) {
    // Voltages come back in the order of this list. The tests read v[0] as port 1 and v[1] as port
    // 2, which relies on port_nodes being walked by port number.
    std::vector<int> nodes;
    for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
    return fixtures::simulate_nodes(n.text, nodes);
}

TEST_F(DocumentNetlist, CapacitorQMatchesTheClosedForm) {
    // The simulated frequency is also the one Q is given for, so how the loss varies with
    // frequency plays no part in this test.
    const double c = 1e-9, q = 50, f = 1e6;
    const recorded_schematic s =
        placed({port(0, 0, 50), make_request(2, 0, 0, 0, {{1, 2 * M_PI * f}, {2, c}, {3, q}}, design_),
                ground(0, 1000)},
               {}, {f});
    ASSERT_EQ(s.elements.at(1).model, "CAPQ");
    const document_netlist n = write_document_netlist(s);
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), 1u) << sim.log << n.text;
    const double w = 2 * M_PI * f;
    // The loss is a conductance wC/Q beside the capacitor: wC is 6.283 mS, so the conductance is
    // 0.1257 mS.
    const std::complex<double> y(1 / (q / (w * c)), w * c);
    // Port 1 acts as a 1 V source behind 50 ohms, loaded by the capacitor. 50y is 0.00628 +
    // 0.31416j, so the magnitude is 1/|1.00628 + 0.31416j| = 0.9486.
    const std::complex<double> v = 1.0 / (1.0 + 50.0 * y);
    EXPECT_NEAR(std::abs(sim.points[0].v[0]), std::abs(v), 1e-6 * std::abs(v));
    // A fixed number beside the formula catches a mistake made alike in the formula and the
    // netlist.
    EXPECT_NEAR(std::abs(sim.points[0].v[0]), 0.9486019, 1e-7);
}

TEST_F(DocumentNetlist, InductorQMatchesTheClosedForm) {
    const double l = 1e-6, q = 40, f = 3e6;
    const recorded_schematic s =
        placed({port(0, 0, 50), make_request(3, 0, 0, 1, {{1, 2 * M_PI * f}, {2, l}, {3, q}}, design_),
                port(1000, 0, 50)},
               {}, {f});
    ASSERT_EQ(s.elements.at(1).model, "INDQ");
    const document_netlist n = write_document_netlist(s);
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), 1u) << sim.log << n.text;
    const double w = 2 * M_PI * f;
    // Here the loss is a series resistance wL/Q: 18.85 ohms of reactance over 40 gives 0.471 ohm.
    const std::complex<double> z(w * l / q, w * l);
    // Source resistance, inductor and load form one loop, so the 50-ohm load takes 50/(50 + z +
    // 50) of the 1 V. The complex difference is tested, which checks the phase as well as the
    // magnitude.
    const std::complex<double> v2 = 50.0 / (100.0 + z);
    EXPECT_LE(std::abs(sim.points[0].v[1] - v2), 1e-6 * std::abs(v2)) << n.text;
}

// A ladder of the fixtures placed part by part: series parts along the row, shunt parts hung
// 500 below the row on a wire with a ground under them, the ports at both ends.
recorded_schematic placed_ladder(const circuit& c, const param& design, const std::vector<double>& f) {
    // Parts are collected first and placed together at the end. x is the point on the row where
    // the next part begins. For lossless shunt, series and shunt parts of span 1000, the shunts
    // hang at 0 and 2000, the series part covers 1000 to 2000 and the load port lands at 3000.
    std::vector<element_request> r;
    std::vector<recorded_wire> wires;
    r.push_back(make_request(7, 0, 0, 1, {{2, static_cast<double>(c.rg)}}, design));
    std::int32_t x = 0;
    // The part arrays of the circuit are used from index 1 to nele.
    for (int i = 1; i <= c.nele; ++i) {
        const int kind = c.typ[i] == circuit::capacitor ? 2 : 3;
        const double value = static_cast<double>(c.siz[i]);
        const double rs = static_cast<double>(c.sizrs[i]), rp = static_cast<double>(c.sizrp[i]);
        // Losses come with their companions; the part then spans its symbol group.
        const auto part = [&](std::int32_t px, std::int32_t py, int code) {
            return make_request(kind, px, py, code, {{2, value}, {7, rs}, {8, rp}, {11, 1}}, design);
        };
        // The losses can lengthen the symbol group, so its real span is asked for; a fixed 1000
        // would leave the next part or the ground unconnected.
        int extent = 0, span = 1000;
        element_pin_offsets(static_cast<std::uint8_t>(kind), c.ori[i] == circuit::series ? 1 : 0, c.sizq[i], rs, rp,
                            0, extent, span);
        if (c.ori[i] == circuit::series) {
            r.push_back(part(x, 0, 1));
            x += span;
        } else {
            // The wire's upper end lies on the row at x, which joins the shunt part to whatever
            // ends there. The ground goes at 500 + span, exactly at the part's lower end.
            wires.push_back({x, 0, x, 500});
            r.push_back(part(x, 500, 0));
            r.push_back(make_request(8, x, 500 + span, 1, {}, design));
            // The next series part starts 1000 on, joined by a wire along the row.
            wires.push_back({x, 0, x + 1000, 0});
            x += 1000;
        }
    }
    // The load port closes the row at the end of the last series part or joining wire.
    r.push_back(make_request(7, x, 0, 1, {{2, static_cast<double>(c.rl)}}, design));
    return placed(r, wires, f);
}

// The case holds a function instead of a circuit: a unique_ptr cannot be copied, while gtest
// copies its parameters. The circuit is then built inside the test that uses it.
struct ladder_case {
    const char* name;
    std::unique_ptr<circuit> (*build)();
};

std::unique_ptr<circuit> butterworth3() {
    using namespace fixtures;
    return ladder(low_pass(butterworth_g(3), 50, 2 * pi * 1e6L, true), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> butterworth5() {
    using namespace fixtures;
    return ladder(low_pass(butterworth_g(5), 50, 2 * pi * 1e6L, false), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> lossy3() { return fixtures::lossy_butterworth3(); }
std::unique_ptr<circuit> chebyshev5() {
    using namespace fixtures;
    return ladder(low_pass(chebyshev_g(5, 0.5L), 50, 2 * pi * 1e6L, true), 'V', 50, 50, 2 * M_PI * 1e6);
}

class PlacedLadder : public DocumentNetlist, public ::testing::WithParamInterface<ladder_case> {};

TEST_P(PlacedLadder, RespondsInNgspiceAsTheAnalysis) {
    const std::unique_ptr<circuit> c = GetParam().build();
    std::vector<double> f;
    // 41 equally spaced points from 0.1 to 10 MHz, 247.5 kHz apart, run from the passband to a
    // decade above the 1 MHz cutoff.
    for (int k = 0; k <= 40; ++k) f.push_back(1e5 + k * (1e7 - 1e5) / 40);
    const recorded_schematic s = placed_ladder(*c, design_, f);
    const document_netlist n = write_document_netlist(s);
    // A part left out as a comment could still give a netlist that runs, so this is ruled out
    // before any voltages are compared.
    ASSERT_TRUE(n.commented.empty()) << n.text;
    ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), f.size()) << sim.log << n.text;
    double worst = 0;
    for (const auto& p : sim.points) {
        // The analysis is evaluated at the frequency ngspice reports, so rounding in its sweep
        // does not count as a difference.
        const complexl h = c->transfer_at(2 * fixtures::pi * p.f);
        const std::complex<double> mine(static_cast<double>(h.re), static_cast<double>(h.im));
        // Far above cutoff the output is tiny and its rounding error relatively large. Dividing by
        // the larger of the output and the port 1 voltage keeps the measure meaningful there.
        worst = std::max(worst, std::abs(mine - p.v[1]) / std::max(std::abs(mine), std::abs(p.v[0])));
    }
    // Printed on success too, so the remaining margin below the limit can be seen.
    std::printf("%s: worst relative difference %.3g\n", GetParam().name, worst);
    EXPECT_LE(worst, 1e-9) << n.text;
}

INSTANTIATE_TEST_SUITE_P(Ladders, PlacedLadder,
                         ::testing::Values(ladder_case{"butterworth3", butterworth3},
                                           ladder_case{"butterworth5", butterworth5},
                                           ladder_case{"chebyshev5", chebyshev5},
                                           ladder_case{"lossy3", lossy3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentNetlist, RlgcLineAsLtra) {
    // R 0.1 ohm/m, L 250 nH/m, C 100 pF/m (50 ohm), 0.1 m, between matched 50-ohm ports.
    const std::vector<double> f = {1e6, 500.5e6, 1e9};
    std::vector<element_request> r = {port(0, 0, 50),
                                      make_request(17, 0, 0, 1, {{1, 1e9}, {2, 0.1}, {3, 250e-9}, {4, 0.1}, {5, 100e-12}},
                                                   design_),
                                      port(1000, 0, 50)};
    const recorded_schematic s = placed(r, {}, f);
    ASSERT_EQ(s.elements.at(1).model, "RLGC_Tx");
    const document_netlist n = write_document_netlist(s);
    // ngspice's linear sweep over three points puts the middle one at 500.5 MHz.
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), 3u) << sim.log << n.text;
    tseg line;
    line.So = 0.1;
    line.Lo = 250e-9;
    line.Ro = 0.1;
    line.Co = 100e-12;
    line.Go = 0;
    // sqrt(250e-9 / 100e-12) = sqrt(2500) = 50 ohms, equal to the ports.
    line.Zo = std::sqrt(line.Lo / line.Co);
    const param p;
    const tsub sub;
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_DOUBLE_EQ(sim.points[i].f, f[i]);
        const std::complex<double> v = sim.points[i].v[1];
        // A matched line without loss would pass half of the 1 V. The total series resistance is
        // 0.1 * 0.1 = 0.01 ohm, which attenuates by exp(-0.01/(2 * 50)) = 0.9999, giving 0.49995
        // at all three frequencies.
        EXPECT_NEAR(std::abs(v), 0.49995, 1e-5) << f[i];
        const long double w = 2 * fixtures::pi * f[i];
        const complexl z = line.input_impedance_at(p, complexl(50), w, sub);
        // Two steps from source to load: the 50-ohm source divides with the line's input
        // impedance, then the chain transfer carries the voltage along the line to the load. The
        // first factor is close to one half here.
        const complexl mine = z / (z + complexl(50)) * line.chain_transfer_at(p, complexl(50), w, sub);
        EXPECT_LE(std::abs(std::complex<double>(double(mine.re), double(mine.im)) - v), 1e-6) << f[i];
    }
}

}  // namespace
}  // namespace calvera::host

namespace calvera::host {
namespace {

// A lossy capacitor or inductor as element creation places it (the model, its companions and
// their wires) between two 50-ohm ports, the second at the end of the part's symbol group.
struct lossy_part {
    // Zero stands for a loss or parasitic that is absent, not for a value of zero ohms.
    int kind;
    double q, rs, rp, par;
};

std::string describe(const lossy_part& p) {
    return std::string(p.kind == 2 ? "capacitor" : "inductor") + (p.q != 0 ? " Q" : "") + (p.rs != 0 ? " Rs" : "") +
           (p.rp != 0 ? " Rp" : "") + (p.par != 0 ? " parasitic" : "");
}

class LossyPart : public DocumentNetlist, public ::testing::WithParamInterface<int> {};

TEST_P(LossyPart, ImpedanceAgreesWithTheCircuitModel) {
    // The parameter packs kind and losses: below 16 a capacitor, from 16 an inductor, and the low
    // four bits switch Q, Rs, Rp and the parasitic. 21, for instance, is 16 + 5: an inductor with
    // Q 30 and Rp 5000.
    const int kind = GetParam() < 16 ? 2 : 3, mask = GetParam() % 16;
    const double value = kind == 2 ? 1e-9 : 10e-6;
    // The parasitic is of the opposite sort: 5 nH for the capacitor, 20 pF for the inductor.
    const lossy_part part{kind, mask & 1 ? 30.0 : 0.0, mask & 2 ? 2.0 : 0.0, mask & 4 ? 5000.0 : 0.0,
                          mask & 8 ? (kind == 2 ? 5e-9 : 20e-12) : 0.0};
    const double w0 = 2 * M_PI * 1e6;
    int extent = 0, span = 1000;
    // The second port must sit on the far end of the group, and that end moves with the companions
    // drawn, so the span is computed from the same losses as the request below.
    element_pin_offsets(static_cast<std::uint8_t>(kind), 1, part.q, part.rs, part.rp, part.par, extent, span);
    // Points below, at and above the 1 MHz of w0 show whether the netlist follows the model's
    // losses away from the frequency Q is given for.
    const std::vector<double> f = {0.5e6, 1e6, 1.5e6};
    const recorded_schematic s = placed({port(0, 0, 50),
                                         make_request(kind, 0, 0, 1,
                                                      {{1, w0}, {2, value}, {3, part.q}, {7, part.rs}, {8, part.rp},
                                                       {11, 1}, {14, part.par}},
                                                      design_),
                                         port(span, 0, 50)},
                                        {}, f);
    const document_netlist n = write_document_netlist(s);
    ASSERT_TRUE(n.commented.empty()) << describe(part) << "\n" << n.text << s.elements.size();
    ASSERT_EQ(n.port_nodes.size(), 2u);
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), f.size()) << sim.log << n.text;
    for (const auto& p : sim.points) {
        const long double w = 2 * fixtures::pi * p.f;
        const complexl z = kind == 2 ? capacitor_impedance_at(value, part.q, part.rs, part.rp, part.par, w, false)
                                     : inductor_impedance_at(value, part.q, part.rs, part.rp, part.par, w, false);
        const std::complex<double> want(static_cast<double>(z.re), static_cast<double>(z.im));
        // Inverts v2 = 50/(100 + z), the division between two 50-ohm ports. A voltage of 0.25, for
        // example, means z = 50/0.25 - 100 = 100 ohms.
        const std::complex<double> got = 50.0 / p.v[1] - 100.0;
        EXPECT_LE(std::abs(got - want), 1e-6 * std::abs(want))
            << describe(part) << " at " << p.f << ": " << got << " instead of " << want << "\n"
            << n.text << recorded_document{{s}}.text();
    }
}

// The end of the range is excluded: 0 to 31 covers both kinds with all sixteen combinations of
// losses.
INSTANTIATE_TEST_SUITE_P(Parts, LossyPart, ::testing::Range(0, 32));

}  // namespace
}  // namespace calvera::host

namespace calvera::host {
namespace {

// The compound L-C branch (kind 5) in each orientation, with Q of either part and a branch
// resistance, between two 50-ohm ports at the two ends of what element creation drew.
class CompoundBranch : public DocumentNetlist, public ::testing::WithParamInterface<int> {};

TEST_P(CompoundBranch, ImpedanceAgreesWithTheClosedForm) {
    // Four orientations times eight loss combinations: 21 is code 2 with mask 5, so QC 30 and R
    // 500 without QL.
    const int code = GetParam() / 8, mask = GetParam() % 8;
    const double c = 1e-9, l = 10e-6, qc = mask & 1 ? 30 : 0, ql = mask & 2 ? 40 : 0, r = mask & 4 ? 500 : 0;
    // A swapped vertical branch with R is drawn as the one "PRLC" model, which carries C, L and
    // R but no Q: its response is the branch's without the Q.
    const bool q_dropped = code == 2 && r != 0;
    // Code 0 is series and vertical, 1 parallel and horizontal, 2 parallel and vertical, 3 series
    // and horizontal.
    const bool series = code == 0 || code == 3, vertical = code == 0 || code == 2;
    const double w0 = 2 * M_PI * 1e6;
    // This first placement has no ports and serves to measure the drawing; its ends depend on the
    // orientation and the parts present. The same request is placed again below, with ports at the
    // ends found.
    const recorded_schematic drawn = placed(
        {make_request(5, 0, 0, code, {{1, w0}, {2, c}, {3, qc}, {4, l}, {5, ql}, {6, r}}, design_)});
    // The two ends: the extreme points along the branch of every pin and wire end.
    std::int64_t low = 0, high = 0;
    const auto take = [&](std::int64_t x, std::int64_t y) {
        const std::int64_t along = vertical ? y : x;
        low = std::min(low, along);
        high = std::max(high, along);
    };
    // Pins alone are not enough, because connecting wires may reach beyond the outermost pin.
    for (const auto& e : drawn.elements)
        for (const pin_point& p : element_pins(e)) take(p.x, p.y);
    for (const auto& w : drawn.wires) {
        take(w.x1, w.y1);
        take(w.x2, w.y2);
    }
    // Turns a distance along the branch back into a sheet point; the other coordinate is zero, in
    // line with the branch's origin.
    const auto at = [&](std::int64_t along) {
        return vertical ? std::pair<std::int32_t, std::int32_t>{0, std::int32_t(along)}
                        : std::pair<std::int32_t, std::int32_t>{std::int32_t(along), 0};
    };
    // L and C resonate at 1/(2 pi sqrt(1e-14)) = 1.59 MHz. All three points avoid it, since a
    // lossless series branch would have zero impedance there and a parallel one an infinite one,
    // and a relative comparison would fail.
    const std::vector<double> f = {0.5e6, 1e6, 1.5e6};
    // The port at the low end comes first and is the driven one, so v[1] below is the voltage at
    // the high end.
    std::vector<element_request> requests = {port(at(low).first, at(low).second, 50),
                                             make_request(5, 0, 0, code,
                                                          {{1, w0}, {2, c}, {3, qc}, {4, l}, {5, ql}, {6, r}}, design_),
                                             port(at(high).first, at(high).second, 50)};
    const recorded_schematic s = placed(requests, {}, f);
    const document_netlist n = write_document_netlist(s);
    const std::string name = "code " + std::to_string(code) + " QC " + std::to_string(qc) + " QL " +
                             std::to_string(ql) + " R " + std::to_string(r);
    ASSERT_TRUE(n.commented.empty()) << name << "\n" << n.text;
    const fixtures::node_simulation sim = run(n);
    ASSERT_EQ(sim.points.size(), f.size()) << sim.log << n.text;
    for (const auto& p : sim.points) {
        const double w = 2 * M_PI * p.f;
        std::complex<double> yc(0, w * c), zl(0, w * l);
        // The losses use w of the point simulated, not w0, so Q stays constant over frequency: a
        // conductance wC/QC beside C and a resistance wL/QL in series with L.
        if (qc != 0 && !q_dropped) yc += w * c / qc;
        if (ql != 0 && !q_dropped) zl += w * l / ql;
        // R adds to the impedance of a series branch and to the admittance of a parallel one. In
        // the parallel case zero means no resistor, so it must be kept out of the division instead
        // of acting as a short.
        const std::complex<double> want =
            series ? 1.0 / yc + zl + r : 1.0 / (yc + 1.0 / zl + (r != 0 ? 1.0 / r : 0.0));
        const std::complex<double> got = 50.0 / p.v[1] - 100.0;
        EXPECT_LE(std::abs(got - want), 1e-6 * std::abs(want))
            << name << " at " << p.f << ": " << got << " instead of " << want << "\n"
            << n.text << recorded_document{{s}}.text();
    }
}

// 0 to 31 gives codes 0 to 3, each with all eight masks.
INSTANTIATE_TEST_SUITE_P(Layouts, CompoundBranch, ::testing::Range(0, 32));


// A hand-edited port number of "nan" numbers no port: the port is left out of the netlist as a
// comment, and the other port still drives it (a NaN once went through an integer cast).
TEST(DocumentNetlistPorts, PortNumberThatIsNotANumberIsLeftOut) {
    std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/host/nan_port_number.project", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const project_read read = read_project_text(text);
    // Reading must succeed: the bad number is dealt with when the netlist is written and does not
    // make the project unreadable.
    ASSERT_TRUE(read.ok) << read.reason;
    ASSERT_EQ(read.project.document.schematics.size(), 1u);
    const document_netlist n = write_document_netlist(read.project.document.schematics[0]);
    EXPECT_EQ(n.commented, std::vector<std::string>{"PORT.PO1"});
    EXPECT_NE(n.text.find("* PORT.PO1 (PORT) without a port number: not in the netlist\n"), std::string::npos)
        << n.text;
    ASSERT_EQ(n.port_nodes.size(), 1u) << n.text;
    // The remaining port keeps its own number 2 and does not move up to 1.
    EXPECT_EQ(n.port_nodes.begin()->first, 2);
    // Guards against a port resistor named after a negative number, which a NaN cast to an integer
    // can produce.
    EXPECT_EQ(n.text.find("RPORT-"), std::string::npos) << n.text;
}

}  // namespace
}  // namespace calvera::host

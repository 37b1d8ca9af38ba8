// The lumped leg writer on a schematic of the recording host: the source end, the equation rows
// and shared values, the numbering of symmetric ladders, the coupling equations and the
// coupled-coil block, the Q variables and the three load ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_state.h"
#include "host/lumped_leg_writer.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "support/ladder_fixtures.h"

namespace calvera::host {
// This file's own names, apart from those of the other tests compiled with it.
namespace lumped_leg_writer_test_file {
namespace {

using namespace ::calvera::testing;
using testing::all_released;
using testing::has_wire;

struct leg_run {
    bool result = false;
    recorded_document document;
    const recorded_schematic& schematic() const { return document.schematics.at(0); }
};

// Writes the circuit at (0, 0) with its source end into schematic "F" of a fresh host.
leg_run write_leg(circuit& c, const std::function<void(recording_policies&)>& setup = {}, bool with_source = true) {
    recording_host host;
    if (setup) setup(host.policies());
    host_export.begin_export();
    host_export.orvex_ind_q_written = host_export.orvex_cap_q_written = false;
    leg_run run;
    {
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        run.result = write_orvex_lumped_circuit(*s, c, 0, 0, with_source);
    }
    EXPECT_TRUE(all_released(host));
    run.document = host.document();
    return run;
}

using testing::of_model;

std::optional<std::string> written(const recorded_element& e, const std::string& parameter) {
    std::optional<std::string> last;
    for (const recorded_parameter_write& w : e.writes)
        if (w.parameter == parameter && (w.operation == "value" || w.operation == "text")) last = w.value;
    return last;
}

const recorded_equation* equation_named(const recorded_schematic& s, const std::string& name) {
    for (const recorded_equation& e : s.equations)
        if (e.text.rfind(name + "=", 0) == 0) return &e;
    return nullptr;
}

std::unique_ptr<circuit> butterworth(int n, bool series_first = true) {
    return ladder(low_pass(butterworth_g(n), 50, 2 * pi * 1e6L, series_first), 'V', 50, 50, 2 * M_PI * 1e6);
}

TEST(LumpedLegWriter, MissingCollectionsWriteNothing) {
    for (const char* refused : {"elements", "wires"}) {
        auto c = butterworth(3);
        const leg_run run = write_leg(*c, [&](recording_policies& p) { p.refused_collections.insert(refused); });
        EXPECT_FALSE(run.result) << refused;
        EXPECT_TRUE(run.schematic().elements.empty()) << refused;
        EXPECT_TRUE(run.schematic().wires.empty()) << refused;
        EXPECT_TRUE(run.schematic().equations.empty()) << refused;
    }
}

TEST(LumpedLegWriter, SourceEnds) {
    struct source_case {
        const char* name;
        long double rg, brg;
        bool balanced, single_ended, table;
        std::vector<std::pair<std::int32_t, std::string>> ports;  // y and Z (or NET) of each port
        int grounds_at_bottom;
    } cases[] = {
        {"rg 0: 1e-9 ohm", 0, 0, false, false, false, {{0, "1e-09"}}, 0},
        {"balanced, single-ended", 30, 20, true, true, false, {{0, "50"}}, 1},
        {"balanced, two ports", 30, 20, true, false, false, {{0, "30"}, {2000, "20"}}, 0},
        {"balanced, data-defined", 30, 20, true, false, true, {{0, "\"\\\"src\\\"\""}, {2000, "\"\\\"src\\\"\""}}, 0},
    };
    for (const source_case& sc : cases) {
        auto c = butterworth(3);
        c->rg = sc.rg;
        c->brg = sc.brg;
        c->cbal = sc.balanced;
        c->orvex_discretes.leg_graphs = sc.single_ended;
        if (sc.table) c->ntabzs = 0;
        host_export.orvex_port1_data_name = sc.table ? "\"src\"" : "";
        const leg_run run = write_leg(*c);
        host_export.orvex_port1_data_name.clear();
        std::vector<std::pair<std::int32_t, std::string>> ports;
        int grounds = 0;
        for (const recorded_element& e : run.schematic().elements) {
            if (e.x != 0) continue;
            if (e.model.rfind("PORT", 0) == 0)
                ports.push_back({e.y, *written(e, sc.table ? "NET" : "Z")});
            if (e.model == "GND" && e.y == 2000) ++grounds;
        }
        EXPECT_EQ(ports, sc.ports) << sc.name;
        EXPECT_EQ(grounds, sc.grounds_at_bottom) << sc.name;
    }
}

TEST(LumpedLegWriter, SharedInductanceRowsFollowTheLossSettings) {
    struct shared_case {
        const char* name;
        double qind, rsind, rpind, Xind;
        int norder;
        bool two_shared;
        std::vector<std::pair<std::string, std::int32_t>> rows;  // equation name and y, at x 1400
    } cases[] = {
        {"no loss settings", 0, 0, 0, 0, 5, false, {{"L0", -1000}}},
        {"a default Q", 100, 0, 0, 0, 5, false, {{"L0", -1500}}},
        {"every loss setting", 100, 1, 1e4, 1e-13, 5, false, {{"L0", -3000}}},
        {"odd order: L0 alone", 0, 0, 0, 0, 5, true, {{"L0", -1000}}},
        {"even order: L1 above L2", 0, 0, 0, 0, 4, true, {{"L1", -1100}, {"L2", -1000}}},
        {"even order with a default Q", 100, 0, 0, 0, 4, true, {{"L1", -1600}, {"L2", -1500}}},
    };
    for (const shared_case& sc : cases) {
        auto c = butterworth(sc.norder);
        c->lequalind = 1;
        c->param.itype = 2;
        c->param.norder = sc.norder;
        c->param.qind = sc.qind;
        c->param.rsind = sc.rsind;
        c->param.rpind = sc.rpind;
        c->param.Xind = sc.Xind;
        c->rzig = sc.two_shared;
        const leg_run run = write_leg(*c);
        for (const auto& [name, y] : sc.rows) {
            const recorded_equation* e = equation_named(run.schematic(), name);
            ASSERT_NE(e, nullptr) << sc.name << " " << name << "\n" << run.document.text();
            EXPECT_EQ(e->x, 1400) << sc.name << " " << name;
            EXPECT_EQ(e->y, y) << sc.name << " " << name;
            EXPECT_TRUE(e->tune && e->optimize && e->constrained) << sc.name;
        }
        for (const char* other : {"L0", "L1", "L2"}) {
            bool listed = false;
            for (const auto& row : sc.rows) listed = listed || row.first == other;
            if (!listed) { EXPECT_EQ(equation_named(run.schematic(), other), nullptr) << sc.name << " " << other; }
        }
        // Every inductor of the shared value refers to it: nothing is left undefined.
        EXPECT_TRUE(check_schematic(run.document, run.schematic()).undefined.empty()) << sc.name << "\n"
                                                                                     << run.document.text();
    }
}

TEST(LumpedLegWriter, AnInductorWritesItsEquationUnlessItTakesTheSharedValue) {
    // Equal-inductor ladder: the last coil equals the first (takes "L0"), or lies 5e-5 off it
    // (close enough to have been left without an equation before, too far to take "L0").
    for (const double offset : {0.0, 5e-5}) {
        auto c = butterworth(5);
        c->lequalind = 1;
        c->param.itype = 2;
        c->param.norder = 5;
        c->siz[5] = c->siz[1] * (1 + offset);
        const leg_run run = write_leg(*c);
        const auto inductors = of_model(run.schematic(), "IND");
        ASSERT_EQ(inductors.size(), 3u);
        EXPECT_EQ(*written(*inductors[0], "L"), "\"L0\"") << offset;
        EXPECT_EQ(*written(*inductors[2], "L"), offset == 0 ? "\"L0\"" : "\"L5\"") << offset;
        EXPECT_EQ(equation_named(run.schematic(), "L5") != nullptr, offset != 0) << offset;
        EXPECT_EQ(equation_named(run.schematic(), "L1"), nullptr) << offset;
        EXPECT_TRUE(check_schematic(run.document, run.schematic()).undefined.empty()) << run.document.text();
    }
}

TEST(LumpedLegWriter, SymmetricLaddersMirrorTheirNumbers) {
    auto c = butterworth(7);
    c->lsym = 1;
    const leg_run run = write_leg(*c);
    const std::vector<int> expected = {1, 2, 3, 4, 3, 2, 1};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(c->orvex_part_numbers[i], expected[i - 1]) << "position " << i;
    // Equations for numbers 1 to 4 only, on the rows eq_y - 600 to eq_y - 300.
    ASSERT_EQ(run.schematic().equations.size(), 4u) << run.document.text();
    const char* names[] = {"L1", "C2", "L3", "C4"};
    for (int k = 0; k < 4; ++k) {
        const recorded_equation* e = equation_named(run.schematic(), names[k]);
        ASSERT_NE(e, nullptr) << names[k];
        EXPECT_EQ(e->y, -1600 + 100 * k) << names[k];
    }
    // The second half refers to the first half's variables.
    const auto inductors = of_model(run.schematic(), "IND");
    ASSERT_EQ(inductors.size(), 4u);
    EXPECT_EQ(*written(*inductors[3], "L"), "\"L1\"");
    EXPECT_TRUE(check_schematic(run.document, run.schematic()).clean()) << run.document.text();
}

TEST(LumpedLegWriter, CouplingEquationAndCoupledCoilBlock) {
    // Series coils of 10 and 40 H with a mutual inductance of 1 H between them.
    auto c = ladder({{L, S, 10}, {circuit::merged, S, 1}, {L, S, 40}}, 'V', 50, 50, 1e9);
    const leg_run run = write_leg(*c);
    const recorded_equation* k = equation_named(run.schematic(), "K2");
    ASSERT_NE(k, nullptr) << run.document.text();
    EXPECT_EQ(k->text, "K2=0.05");
    EXPECT_DOUBLE_EQ(*k->upper, 1.1 * 0.05);
    EXPECT_DOUBLE_EQ(*k->lower, 0.9 * 0.05);
    const auto blocks = of_model(run.schematic(), "MUC2");
    ASSERT_EQ(blocks.size(), 1u) << run.document.text();
    EXPECT_EQ(*written(*blocks[0], "L1"), "\"L1\"");
    EXPECT_EQ(*written(*blocks[0], "L2"), "\"L3\"");
    EXPECT_EQ(*written(*blocks[0], "K1_2"), "\"K2\"");
    EXPECT_EQ(blocks[0]->rotation, -90);
    EXPECT_EQ(blocks[0]->mirror, -1);
    // The block's names are all defined.
    EXPECT_TRUE(check_schematic(run.document, run.schematic()).undefined.empty()) << run.document.text();

    // Inductances that multiply to zero: no coefficient.
    auto zero = ladder({{L, S, 10}, {circuit::merged, S, 1}, {L, S, 0}}, 'V', 50, 50, 1e9);
    const leg_run none = write_leg(*zero);
    EXPECT_EQ(equation_named(none.schematic(), "K2"), nullptr);

    // A coupling at the last but one position starts no block: the coil is an ordinary one.
    auto late = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {circuit::merged, S, 1e-7L}}, 'V', 50, 50, 1e9);
    const leg_run plain = write_leg(*late);
    EXPECT_TRUE(of_model(plain.schematic(), "MUC2").empty());
    EXPECT_EQ(of_model(plain.schematic(), "IND").size(), 1u);
}

TEST(LumpedLegWriter, SymmetricLadderWithACoupledPairAtItsCentreNamesDefinedVariables) {
    // C, coupled coil, coupling, coupled coil, C: the coils' positions carry no number of their own.
    auto c = ladder({{C, P, 1e-9L}, {L, S, 2e-6L}, {circuit::merged, S, 2e-7L}, {L, S, 2e-6L}, {C, P, 1e-9L}}, 'V', 50,
                    50, 1e9);
    c->lsym = 1;
    c->icoup[2] = 1;
    c->icoup[4] = -1;
    const leg_run run = write_leg(*c);
    const auto blocks = of_model(run.schematic(), "MUC2");
    ASSERT_EQ(blocks.size(), 1u) << run.document.text();
    // The values of the block's own positions, tunable: L1 and L2 2 uH, K1_2 = 0.2 / 2 = 0.1.
    EXPECT_EQ(*written(*blocks[0], "L1"), "2e-06");
    EXPECT_EQ(*written(*blocks[0], "L2"), "2e-06");
    EXPECT_EQ(*written(*blocks[0], "K1_2"), "0.1");
    const document_findings f = check_schematic(run.document, run.schematic());
    EXPECT_TRUE(f.undefined.empty()) << run.document.text();
}

TEST(LumpedLegWriter, QVariablesOncePerExport) {
    struct q_case {
        const char* name;
        double qind, qcap;
        std::vector<std::pair<std::string, std::int32_t>> at;  // name and x
    } cases[] = {
        {"both", 80, 200, {{"ind_q", 4400}, {"cap_q", 5400}}},
        {"capacitor Q alone", 0, 200, {{"cap_q", 4400}}},
        {"none", 0, 0, {}},
    };
    for (const q_case& qc : cases) {
        auto c = butterworth(3);
        c->param.qind = qc.qind;
        c->param.qcap = qc.qcap;
        const leg_run run = write_leg(*c);
        int q_equations = 0;
        for (const recorded_equation& e : run.schematic().equations)
            if (e.text.find("_q=") != std::string::npos) ++q_equations;
        EXPECT_EQ(q_equations, static_cast<int>(qc.at.size())) << qc.name;
        for (const auto& [name, x] : qc.at) {
            const recorded_equation* e = equation_named(run.schematic(), name);
            ASSERT_NE(e, nullptr) << qc.name;
            EXPECT_EQ(e->x, x) << qc.name;
            EXPECT_TRUE(e->tune) << qc.name;
            EXPECT_FALSE(e->optimize || e->constrained) << qc.name;
        }
        // A second leg of the same export does not write them again.
        if (!qc.at.empty()) {
            EXPECT_TRUE(qc.qind == 0 || host_export.orvex_ind_q_written) << qc.name;
            EXPECT_TRUE(host_export.orvex_cap_q_written) << qc.name;
        }
    }
}

TEST(LumpedLegWriter, LoadEnds) {
    struct load_case {
        const char* name;
        std::vector<part> parts;
        bool balanced, single_ended;
        std::vector<std::string> models;  // the models after the last ladder element, in order
    } cases[] = {
        {"one rail, series link", low_pass(butterworth_g(3), 50, 1e6L, true), false, false, {"PORT"}},
        {"shunt positions only: a 0-ohm link", {{C, P, 1e-9L}}, false, false, {"PORT", "RES"}},
        {"two rails: two half ports", low_pass(butterworth_g(3), 50, 1e6L, true), true, false, {"PORT", "PORT"}},
        {"two rails, single-ended: a transformer", low_pass(butterworth_g(3), 50, 1e6L, true), true, true,
         {"XFMR", "PORT", "GND"}},
    };
    for (const load_case& lc : cases) {
        auto c = ladder(lc.parts, 'V', 50, 50, 1e6);
        c->cbal = lc.balanced;
        for (int i = 1; i <= c->nele; ++i)
            if (lc.balanced && c->ori[i] == circuit::series) {
                c->lbal[i] = 1;
                c->bsiz[i] = c->siz[i];
            }
        c->orvex_discretes.leg_graphs = lc.single_ended;
        const leg_run run = write_leg(*c);
        const auto& elements = run.schematic().elements;
        const std::size_t tail = lc.models.size();
        ASSERT_GE(elements.size(), tail);
        std::vector<std::string> models;
        for (std::size_t k = elements.size() - tail; k < elements.size(); ++k) models.push_back(elements[k].model);
        EXPECT_EQ(models, lc.models) << lc.name << "\n" << run.document.text();
        const recorded_element& port = *of_model(run.schematic(), "PORT").back();
        EXPECT_EQ(*written(port, "Z"), lc.balanced && !lc.single_ended ? "25" : "50") << lc.name;
        EXPECT_EQ(port.rotation, 180) << lc.name;
        const document_findings f = check_schematic(run.document, run.schematic());
        EXPECT_TRUE(f.undefined.empty() && f.port_faults.empty()) << lc.name << "\n" << run.document.text();
    }
}

TEST(LumpedLegWriter, TableHeldPassElements) {
    struct table_case {
        const char* name;
        int open, span;
        std::uint8_t kind;
        bool balanced;
        long double bottom_value;  // of the bottom copy, on a balanced leg
        int row_y;                 // of the top element
        const char* top_text;      // its value: a variable or (empty) a number
        const char* bottom_text;
        std::vector<recorded_wire> wires;
    } cases[] = {
        // Opened at 2 (x 0), closed at 5: the row runs to the node in front of position 5 (x 2000).
        {"capacitor over 2..4",
         2,
         2,
         C,
         false,
         0,
         -800,
         "Cp2",
         nullptr,
         {{0, -800, 0, 0}, {1000, -800, 2000, -800}, {2000, -800, 2000, 0}}},
        {"inductor over 2..3", 2, 1, L, false, 0, -800, "Lp2", nullptr, {{1000, -800, 1000, 0}}},
        {"a resistor's value is a number", 4, 1, circuit::resistor, false, 0, -800, "", nullptr, {}},
        {"balanced, equal bottom copy", 2, 1, C, true, 0.3e-9L, -800, "Cp2", "Cp2", {}},
        {"balanced, differing bottom copy: a number", 2, 1, C, true, 0.2e-9L, -800, "Cp2", "", {}},
    };
    for (const table_case& tc : cases) {
        auto c = shunt_first_seven();
        add_table_pass(*c, tc.open, tc.span, 0, tc.kind,
                       tc.kind == circuit::resistor ? 300
                       : tc.kind == C               ? 0.3e-9L
                                                    : 40e-6L);
        if (tc.balanced) {
            c->cbal = 1;
            for (int i = 1; i <= c->nele; ++i)
                if (c->ori[i] == circuit::series) {
                    c->lbal[i] = 1;
                    c->bsiz[i] = c->siz[i];
                }
            c->bxpassiz[0] = tc.bottom_value;
        }
        const leg_run run = write_leg(*c);
        const recorded_schematic& s = run.schematic();
        const std::string model = tc.kind == C ? "CAP" : tc.kind == L ? "IND" : "RES";
        const std::string parameter = tc.kind == C ? "C" : tc.kind == L ? "L" : "R";
        const recorded_element* top = nullptr;
        const recorded_element* bottom = nullptr;
        for (const recorded_element* e : of_model(s, model)) {
            if (e->y == tc.row_y) top = e;
            if (e->y > 2000) bottom = e;
        }
        ASSERT_NE(top, nullptr) << tc.name << "\n" << run.document.text();
        const auto text_of = [&](const recorded_element& e) {
            for (const recorded_parameter_write& w : e.writes)
                if (w.parameter == parameter && w.operation == "text") return w.value.substr(1, w.value.size() - 2);
            return std::string();
        };
        EXPECT_EQ(text_of(*top), tc.top_text) << tc.name << "\n" << run.document.text();
        if (tc.bottom_text) {
            ASSERT_NE(bottom, nullptr) << tc.name << "\n" << run.document.text();
            EXPECT_EQ(text_of(*bottom), tc.bottom_text) << tc.name;
            EXPECT_EQ(bottom->y, 2000 + 500 + 300) << tc.name;
        } else {
            EXPECT_EQ(bottom, nullptr) << tc.name;
        }
        for (const recorded_wire& w : tc.wires)
            EXPECT_TRUE(has_wire(s, w)) << tc.name << ": " << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
        const document_findings f = check_schematic(run.document, s);
        EXPECT_TRUE(f.clean()) << tc.name << "\n" << run.document.text();
    }
}

// Two table-held elements, one inside the other: the inner one stands 300 nearer the rail, and
// each closing row runs at its own element's height.
TEST(LumpedLegWriter, NestedTableHeldElementsStackTheirRows) {
    auto c = nested_table_held();
    const leg_run run = write_leg(*c);
    const recorded_schematic& s = run.schematic();
    ASSERT_EQ(of_model(s, "IND").size(), 4u);
    EXPECT_EQ(of_model(s, "IND")[1]->y, -1100) << run.document.text();  // 500 + 300 x 2
    const auto caps = of_model(s, "CAP");
    bool inner = false;
    for (const recorded_element* e : caps) inner = inner || e->y == -800;
    EXPECT_TRUE(inner) << run.document.text();
    EXPECT_TRUE(has_wire(s, {1000, -1100, 2000, -1100})) << run.document.text();
    EXPECT_TRUE(has_wire(s, {2000, -1100, 2000, 0})) << run.document.text();
    EXPECT_TRUE(has_wire(s, {2000, -800, 2000, 0})) << run.document.text();
    EXPECT_TRUE(check_schematic(run.document, s).clean()) << run.document.text();
}

// A resistor across a series pair on a balanced leg: both copies carry their values as numbers
// (no equation defines a pass resistor); a pair with series loss only spans 1800.
TEST(LumpedLegWriter, PassResistorCopiesAreNumbers) {
    auto c = ladder({{C, S, 1e-9L}, {L, S, 2e-6L}, {C, P, 1e-9L}}, 'V', 50, 50, 1e7);
    c->ires[1] = 1;
    c->ires[2] = -1;
    c->lpas[1] = 1;
    c->pastyp[1] = circuit::resistor;
    c->passiz[1] = 2000;
    c->bpassiz[1] = 1000;
    c->sizrs[1] = 0.5L;
    c->cbal = 1;
    for (int i = 1; i <= 2; ++i) {
        c->lbal[i] = 1;
        c->bsiz[i] = c->siz[i];
    }
    const leg_run run = write_leg(*c);
    const recorded_schematic& s = run.schematic();
    std::vector<const recorded_element*> resistors;
    for (const recorded_element* e : of_model(s, "RES"))
        if (written(*e, "R") == "2000" || written(*e, "R") == "1000") resistors.push_back(e);
    ASSERT_EQ(resistors.size(), 2u) << run.document.text();
    EXPECT_LT(resistors[0]->y, 0);
    EXPECT_GT(resistors[1]->y, 1000);
    // w = 1800: the resistor at 1800 / 2 - 500 = 400, wired to 0 and 1800.
    EXPECT_EQ(resistors[0]->x, 400) << run.document.text();
    EXPECT_TRUE(has_wire(s, {1800, -1000, 1800, 0})) << run.document.text();
    const document_findings f = check_schematic(run.document, s);
    EXPECT_TRUE(f.undefined.empty()) << run.document.text();
}

// A compound resonator whose inductance is the shared one refers to "L0" (half of it, "L0/2",
// on each rail of a balanced ladder) in a design that is not zigzag, and no "L%d" equation is
// written for it: the schematic names no undefined variable.
TEST(LumpedLegWriter, CompoundsOfTheSharedInductanceReferToIt) {
    for (const bool balanced : {false, true}) {
        auto c = ladder(
            {{C, P, 2.8e-9L}, {T, S, 8.0e-6L, 0.6e-9L}, {C, P, 4.0e-9L}, {T, S, 8.0e-6L, 1.4e-9L}, {C, P, 2.5e-9L}},
            'V', 50, 50, 1e6);
        c->lequalind = 1;
        if (balanced) {
            c->cbal = 1;
            for (int i : {2, 4}) {
                c->lbal[i] = 1;
                c->btl[i] = c->tl[i] /= 2;
                c->btc[i] = c->tc[i] *= 2;
            }
        }
        const leg_run run = write_leg(*c);
        const recorded_schematic& s = run.schematic();
        const auto compounds = of_model(s, "PLC");
        ASSERT_EQ(compounds.size(), balanced ? 4u : 2u) << run.document.text();
        for (const recorded_element* e : compounds)
            EXPECT_EQ(written(*e, "L"), balanced ? "\"L0/2\"" : "\"L0\"") << run.document.text();
        EXPECT_EQ(equation_named(s, "L2"), nullptr);
        EXPECT_EQ(equation_named(s, "L4"), nullptr);
        ASSERT_NE(equation_named(s, "L0"), nullptr);
        EXPECT_EQ(equation_named(s, "L0")->text, "L0=8e-06");
        ASSERT_NE(equation_named(s, "C2"), nullptr);
        EXPECT_TRUE(check_schematic(run.document, s).undefined.empty()) << run.document.text();
    }
}

// Which series L-C pairs are drawn as one resonator: losses that one model cannot carry (Q
// with a series loss, a companion reactance, a parallel loss on the bottom copy alone) split
// the pair into its two parts.
TEST(LumpedLegWriter, SeriesPairQualification) {
    struct pair_case {
        const char* name;
        void (*set)(circuit&);
        bool one_resonator;
    } cases[] = {
        {"lossless pair", [](circuit&) {}, true},
        {"series loss only", [](circuit& c) { c.sizrs[1] = 0.5L; }, true},
        {"Q and series loss",
         [](circuit& c) {
             c.sizq[1] = 100;
             c.sizrs[2] = 0.5L;
         },
         false},
        {"companion reactance", [](circuit& c) { c.sizXr[2] = 1e-12L; }, false},
        {"balanced, parallel loss on the bottom copy alone",
         [](circuit& c) {
             c.cbal = 1;
             for (int i : {1, 2, 5, 6}) {
                 c.lbal[i] = 1;
                 c.bsiz[i] = c.siz[i];
             }
             c.bsizrp[1] = 1e4L;
         },
         false},
    };
    for (const pair_case& pc : cases) {
        auto c = ladder(band_pass(butterworth_g(3), 50, 2 * pi * 1e7L, 2 * pi * 2e6L), 'V', 50, 50, 1e7);
        c->ires[1] = 1;
        c->ires[2] = -1;
        pc.set(*c);
        const leg_run run = write_leg(*c);
        const recorded_schematic& s = run.schematic();
        // The pair's top element: one series resonator model at x 0, or the inductor alone.
        const recorded_element* first = nullptr;
        for (const recorded_element& e : s.elements)
            if (e.model != "PORT" && e.model != "GND" && e.y == 0) {
                first = &e;
                break;
            }
        ASSERT_NE(first, nullptr) << pc.name;
        const bool resonator = first->model.rfind("SLC", 0) == 0 || first->model == "SRLC";
        EXPECT_EQ(resonator, pc.one_resonator) << pc.name << "\n" << run.document.text();
        EXPECT_TRUE(check_schematic(run.document, s).undefined.empty()) << pc.name << "\n" << run.document.text();
    }
}

// The bridging arm of a bridged-T section, above the rail from the left end of position 2's
// inductor (x 0) to the right pin of position 4's (x 2000), centred: a capacitor at x 500 on the
// row 1000 above the rail, its value the variable of position 2 ("Cp2", number 10002 written at
// position 4); the balanced copy under the bottom rail refers to it when equal.
TEST(LumpedLegWriter, BridgingArmAndItsBottomCopy) {
    for (const bool balanced : {false, true}) {
        auto c = shunt_first_seven();
        c->lpas[2] = 1;
        c->pastyp[2] = C;
        c->passiz[2] = 0.4e-9L;
        if (balanced) {
            c->cbal = 1;
            for (int i = 1; i <= c->nele; ++i)
                if (c->ori[i] == circuit::series) {
                    c->lbal[i] = 1;
                    c->bsiz[i] = c->siz[i];
                }
            c->bpassiz[2] = c->passiz[2];
        }
        const leg_run run = write_leg(*c);
        const recorded_schematic& s = run.schematic();
        std::vector<const recorded_element*> arms;
        for (const recorded_element* e : of_model(s, "CAP"))
            if (written(*e, "C") == "\"Cp2\"") arms.push_back(e);
        ASSERT_EQ(arms.size(), balanced ? 2u : 1u) << run.document.text();
        EXPECT_EQ(arms[0]->x, 500);
        EXPECT_EQ(arms[0]->y, -1000);
        for (const recorded_wire& w : std::vector<recorded_wire>{
                 {500, -1000, 0, -1000}, {0, -1000, 0, 0}, {1500, -1000, 2000, -1000}, {2000, -1000, 2000, 0}})
            EXPECT_TRUE(has_wire(s, w)) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2 << "\n"
                                        << run.document.text();
        if (balanced) { EXPECT_GT(arms[1]->y, 2000) << run.document.text(); }
        EXPECT_TRUE(check_schematic(run.document, s).clean()) << run.document.text();
    }
}

}  // namespace
}  // namespace lumped_leg_writer_test_file
}  // namespace calvera::host

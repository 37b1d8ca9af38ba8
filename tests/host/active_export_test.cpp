// The active export into the recording host: the frame (result kinds, schematic, sweep), the
// stage layout and the first-order, gain and Sallen-Key writers, and, end to end, the
// schematic's netlist run through ngspice against the circuit's own response by formula.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "active/records.h"
#include "host/active_stage_writers.h"
#include "host/connection.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_active.h"
#include "host/export_state.h"
#include "host/host_services.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "support/ngspice_run.h"

namespace calvera::host {
namespace {

using testing::all_released;

const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550115}");

struct export_bench : testing::export_bench {
    export_bench() : testing::export_bench(host_id) {}
};

sweep_settings sweep(double f1, double f2, int n, bool log = false) { return {2 * M_PI * f1, 2 * M_PI * f2, n, log}; }

// A cascade of no stages; stages are added with the helpers below.
std::unique_ptr<Actcir> circuit_of(int stages) {
    auto c = std::make_unique<Actcir>();
    c->nbiq = stages;
    c->nVout = stages;
    c->casc = 1;
    c->param.cutfr = 2 * M_PI * 1000;
    c->param.sigdig = 20;  // values written as they are
    for (int k = 1; k <= stages; ++k) c->stages[k].rcon1 = 1e4L;
    return c;
}
void r(astage& s, int i, long double v) {
    s.Rpres[i] = 1;
    s.R[i] = v;
}
void cap(astage& s, int i, long double v) {
    s.Cpres[i] = 1;
    s.C[i] = v;
}

// Kind 3: an RC low pass (R1, C2) and a gain 1 + R4/R3.
void rc_low_pass(astage& s, long double gain) {
    s.type = stage_first_order;
    r(s, 1, 10e3L);
    cap(s, 2, 10e-9L);
    if (gain != 1) {
        r(s, 3, 10e3L);
        r(s, 4, 10e3L * (gain - 1));
    } else {
        r(s, 4, 0);  // a follower: the feedback shorted
    }
}
// Kind 8 low pass: R1, R2, C3 to ground, C4 feedback; gain 1 + R7/R6 (R7 alone: a follower).
void sk_low_pass(astage& s, bool gain) {
    s.type = stage_sallen_key;
    r(s, 1, 10e3L);
    r(s, 2, 22e3L);
    cap(s, 3, 4.7e-9L);
    cap(s, 4, 22e-9L);
    r(s, 7, 10e3L);
    if (gain) r(s, 6, 15e3L);
}
// Kind 8 high pass: C1, C2, R3 to ground, R4 feedback, a follower.
void sk_high_pass(astage& s) {
    s.type = stage_sallen_key;
    cap(s, 1, 10e-9L);
    cap(s, 2, 10e-9L);
    r(s, 3, 12e3L);
    r(s, 4, 24e3L);
    r(s, 7, 10e3L);
}
// Kind 4: R1 in, R2 parallel to C2 in the feedback.
void inverting_low_pass(astage& s) {
    s.type = stage_first_order_inverting;
    r(s, 1, 10e3L);
    r(s, 2, 20e3L);
    cap(s, 2, 6.8e-9L);
}
// Kind 6: a divider.
void divider(astage& s) {
    s.type = stage_final_gain;
    r(s, 1, 1);
    r(s, 2, 3);
}

struct export_run {
    recorded_document document;
    export_result result;
    int live = 0;
    const recorded_schematic& schematic() const { return document.schematics.at(0); }
};

export_run run_export(Actcir& c, const sweep_settings& s = sweep(100, 100e3, 50, true), bool simulate = false) {
    export_bench bench;
    export_run run;
    run.result = export_active_to_orvex(c, simulate, s);
    run.document = bench.host.document();
    run.live = bench.host.live_handles();
    return run;
}

using testing::of_model;

// The x of the output port: where the running position ended.
std::int32_t output_x(const recorded_schematic& s) { return of_model(s, "PORT").back()->x; }

// A stage drawn alone from x = 0: its elements and wires and its width.
struct stage_run {
    recorded_document document;
    std::int32_t width = 0;
    const recorded_schematic& schematic() const { return document.schematics.at(0); }
    bool has_wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
        return testing::has_wire(schematic(), {x1, y1, x2, y2});
    }
    const recorded_element* at(const std::string& model, std::int32_t x, std::int32_t y) const {
        for (const recorded_element& e : schematic().elements)
            if (e.model == model && e.x == x && e.y == y) return &e;
        return nullptr;
    }
};

// The document after `draw` has drawn into a new schematic "S" of a recording host.
template <class Draw>
recorded_document drawn(Draw draw) {
    recording_host host;
    {
        const ref<application> app = host.application();
        const ref<project> p = app->open_project();
        const ref<schematics> list = p->schematics();
        const ref<schematic> sch = list->add("S");
        draw(*sch);
    }
    EXPECT_TRUE(all_released(host));
    return host.document();
}

// The circuit drawn by the stage layout alone.
recorded_document laid_out(const Actcir& c) {
    return drawn([&](schematic& sch) { EXPECT_TRUE(export_active_stages(sch, c)); });
}

template <class Writer>
stage_run draw_stage(const astage& s, const Actcir& c, Writer writer) {
    stage_run run;
    run.document = drawn([&](schematic& sch) {
        const ref<elements> es = sch.elements();
        const ref<wires> ws = sch.wires();
        std::int32_t x = 0, y = 0;
        writer(*es, *ws, s, x, y, c, c.param);
        run.width = x;
        EXPECT_EQ(y, 0);
    });
    return run;
}

// ---- the frame -------------------------------------------------------------------------------

TEST(ActiveExport, ResultKinds) {
    {
        auto c = circuit_of(1);
        c->nbiq = -1;
        export_bench bench;
        EXPECT_EQ(export_active_to_orvex(*c, false, sweep(1, 10, 5)).kind, export_result_kind::leg_in_error);
        EXPECT_TRUE(bench.host.calls().empty());
    }
    {
        auto c = circuit_of(1);
        rc_low_pass(c->stages[1], 1);
        set_host_instance_id(guid{});
        EXPECT_EQ(export_active_to_orvex(*c, false, sweep(1, 10, 5)).kind, export_result_kind::no_host);
    }
}

TEST(ActiveExport, FrequencyListsAndSimulation) {
    auto c = circuit_of(1);
    rc_low_pass(c->stages[1], 1);
    {
        const export_run run = run_export(*c, sweep(1000, 2000, 500));
        const std::vector<double>& f = run.schematic().frequencies;
        ASSERT_EQ(f.size(), 501u);
        EXPECT_FALSE(run.schematic().use_project_frequencies);
        for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(f[i], 1000 + 2.0 * i, 1e-9) << i;
        EXPECT_EQ(run.document.simulations, 0);
        EXPECT_EQ(run.schematic().window_activations, 1);
    }
    {
        const export_run run = run_export(*c, sweep(10, 1e5, 40, true), true);
        const std::vector<double>& f = run.schematic().frequencies;
        ASSERT_EQ(f.size(), 41u);
        for (std::size_t i = 1; i < f.size(); ++i) EXPECT_NEAR(std::log(f[i] / f[i - 1]), std::log(1e4) / 40, 1e-12);
        EXPECT_EQ(run.document.simulations, 1);
    }
    {
        const export_run run = run_export(*c, sweep(50, 2000, 0));
        EXPECT_EQ(run.schematic().frequencies, std::vector<double>{50});
    }
    {
        c->discretes.Taviknofreq = 1;
        const export_run run = run_export(*c);
        EXPECT_TRUE(run.schematic().frequencies.empty());
        EXPECT_TRUE(run.schematic().use_project_frequencies);
        c->discretes.Taviknofreq = 0;
    }
    {
        set_schematic_name(c->discretes, "Active Test");
        const export_run run = run_export(*c);
        EXPECT_EQ(run.schematic().name, "Active Test");
    }
}

TEST(ActiveExport, GraphsOfTheTickedKindsAndTheNote) {
    auto c = circuit_of(1);
    rc_low_pass(c->stages[1], 1);
    orvex_discretes& o = c->discretes;
    o.leg_graphs = 1;
    o.Tavikrect = 0;
    o.Taviksmith = 1;
    o.Tavikpolar = 0;
    o.Taviktabular = 1;
    o.TavikS21 = o.TavikSMS21 = o.TavikTBS21 = 1;
    const export_run run = run_export(*c);
    std::vector<std::string> names;
    for (const recorded_graph& g : run.document.graphs) names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Pellarin Filter   Smith Chart", "Pellarin Filter   Tabular"}));
    EXPECT_EQ(o.graph_kind, 4);
    ASSERT_FALSE(run.schematic().notes.empty());
    EXPECT_EQ(run.schematic().notes[0].x, 0);
    EXPECT_EQ(run.schematic().notes[0].y, -4000);
    EXPECT_EQ(run.schematic().notes[0].size, 200);
    // Without graphs asked for, none.
    o.leg_graphs = 0;
    EXPECT_TRUE(run_export(*c).document.graphs.empty());
}

TEST(ActiveExport, NoStagesGivesTwoPorts) {
    auto c = circuit_of(0);
    const export_run run = run_export(*c);
    ASSERT_EQ(run.result.kind, export_result_kind::built);
    const auto ports = of_model(run.schematic(), "PORT");
    ASSERT_EQ(ports.size(), 2u) << run.document.text();
    EXPECT_EQ(ports[0]->x, 0);
    EXPECT_EQ(ports[0]->y, 0);
    EXPECT_EQ(ports[1]->x, 0);
    EXPECT_EQ(ports[1]->y, 0);
    EXPECT_EQ(ports[1]->rotation, 180);
    EXPECT_EQ(run.live, 0);
}

TEST(ActiveExport, PortImpedancesAndInputOffsets) {
    struct offset_case {
        bool no_part9, alt;
        std::int32_t y;
    } cases[] = {{false, false, 0}, {true, false, 200}, {false, true, 900}, {true, true, 1100}};
    for (const offset_case& oc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        s.type = stage_akerberg_mossberg;
        if (!oc.no_part9) r(s, 9, 1e3L);
        c->leapalt = oc.alt;
        c->leapb = oc.alt;
        c->stages[1].rcon1 = 0;  // the input port keeps a tiny impedance
        const recorded_document doc = laid_out(*c);
        const recorded_schematic& sch = doc.schematics.at(0);
        const recorded_element& in = *of_model(sch, "PORT").front();
        EXPECT_EQ(in.y, oc.y);
        bool found = false;
        for (const recorded_parameter_write& w : in.writes)
            if (w.parameter == "Z" && w.operation == "value") found = std::stod(w.value) >= 1e-300;
        EXPECT_TRUE(found) << doc.text();
    }
}

TEST(ActiveExport, ParallelFormRailBusAndSingleStageChain) {
    // One low-pass stage: a plain chain.
    {
        auto c = circuit_of(1);
        c->Atype = 4;
        c->casc = 0;
        rc_low_pass(c->stages[1], 1);
        r(c->stages[1], 0, 1e3L);
        r(c->stages[0], 0, 1e3L);
        const export_run run = run_export(*c);
        EXPECT_EQ(output_x(run.schematic()), 2100) << run.document.text();
        EXPECT_EQ(of_model(run.schematic(), "RES").size(), 1u);
    }
    // The same in a high-pass design, and two stages: rail at +1800, bus at -1500.
    for (const int stages : {1, 2}) {
        auto c = circuit_of(stages);
        c->Atype = 4;
        c->casc = 0;
        c->param.hipas = stages == 1;
        for (int k = 1; k <= stages; ++k) {
            rc_low_pass(c->stages[k], 1);
            r(c->stages[k], 0, 1e3L);
        }
        r(c->stages[0], 0, 1e3L);
        const export_run run = run_export(*c);
        const recorded_schematic& s = run.schematic();
        // Stage, summing part; the second stage 200 further on.
        const std::int32_t end = stages == 1 ? 3100 : 3100 + 200 + 3100;
        EXPECT_EQ(output_x(s), end) << run.document.text();
        bool rail = false, bus = false;
        for (const recorded_wire& w : s.wires) {
            if (w.y1 == 1800 && w.y2 == 1800 && std::min(w.x1, w.x2) == 0) rail = true;
            if (w.y1 == -1500 && w.y2 == -1500) bus = true;
        }
        EXPECT_TRUE(rail) << run.document.text();
        EXPECT_EQ(bus, stages == 2);
        // The direct path under the last summing node.
        bool direct = false;
        for (const recorded_element* e : of_model(s, "RES"))
            if (e->y == 1800) direct = true;
        EXPECT_TRUE(direct) << run.document.text();
        EXPECT_TRUE(check_schematic(run.document, s).clean()) << run.document.text();
    }
}

TEST(ActiveExport, TypesElevenAndTwelveAddNothing) {
    auto c = circuit_of(3);
    rc_low_pass(c->stages[1], 1);
    c->stages[2].type = stage_leapfrog;
    c->stages[3].type = stage_switched_cap;
    r(c->stages[2], 1, 1e3L);
    const export_run run = run_export(*c);
    ASSERT_EQ(run.result.kind, export_result_kind::built);
    EXPECT_EQ(output_x(run.schematic()), 2100);
    EXPECT_EQ(of_model(run.schematic(), "RES").size(), 1u);
}

TEST(ActiveExport, GicLadderLinksAndOutOfRangeOffsets) {
    auto c = circuit_of(3);
    c->lfdnr = 1;
    for (int k = 1; k <= 3; ++k) c->stages[k].type = stage_gic;
    c->stages[1].ipas = 2;
    c->stages[2].ipas = 1;
    r(c->stages[1], 11, 100);
    r(c->stages[2], 11, 200);
    const recorded_document doc = laid_out(*c);
    const recorded_schematic& s = doc.schematics.at(0);
    std::vector<std::int32_t> rows;
    for (const recorded_element* e : of_model(s, "RES")) rows.push_back(e->y);
    EXPECT_EQ(rows, (std::vector<std::int32_t>{-1000, -2000})) << doc.text();
    EXPECT_EQ(skipped_ladder_links(), 0);

    // An offset beyond the stage count is skipped, never read or written out of bounds.
    c->stages[1].ipas = 500;
    c->stages[2].ipas = -7;
    EXPECT_TRUE(of_model(laid_out(*c).schematics.at(0), "RES").empty());
    EXPECT_EQ(skipped_ladder_links(), 2);
}

TEST(ActiveExport, SummingStageOnlyWhereTheTableHasRoom) {
    auto c = circuit_of(0);
    c->nbiq = Actcir::max_stage;  // the summing stage would be record 104
    c->nVout = 0;
    c->Atype = 4;
    c->casc = 0;
    c->addsum = 1;
    for (int k = 1; k <= c->nbiq; ++k) {
        c->stages[k].type = stage_final_gain;
        r(c->stages[k], 1, 1e3L);
        r(c->stages[k], 0, 1e3L);
    }
    const export_run run = run_export(*c);
    EXPECT_EQ(run.result.kind, export_result_kind::built);
    EXPECT_TRUE(of_model(run.schematic(), "OPAMP").empty());
}

TEST(ActiveExport, CapacitorQVariableIsDefined) {
    auto c = circuit_of(1);
    rc_low_pass(c->stages[1], 1);
    c->lCloss = 1;
    c->param.qcap = 150;
    c->stages[1].Qc[2] = 150;
    c->stages[1].Wo = 2 * M_PI * 1000;
    const export_run run = run_export(*c);
    int written = 0;
    for (const recorded_equation& e : run.schematic().equations)
        if (e.text == "cap_q=150") ++written;
    EXPECT_EQ(written, 1) << run.document.text();
    const document_findings f = check_schematic(run.document, run.schematic());
    EXPECT_TRUE(f.undefined.empty()) << run.document.text();
    EXPECT_FALSE(host_export.orvex_cap_q_written);
}

// ---- the stage writers -------------------------------------------------------------------------

TEST(ActiveStageWriters, PartPresentTable) {
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    struct present_case {
        bool pres;
        long double value, qc, rs, rp;
        bool losses, expected;
    } cases[] = {
        {true, 1e-9L, 0, 0, 0, false, true},  {false, 1e-9L, 0, 0, 0, false, false},
        {true, 0, 0, 0, 0, false, false},     {true, 1e-9L, 100, 0, 0, false, true},
        {true, 1e-9L, 100, 0, 0, true, false}, {true, 1e-9L, 0, 5, 0, true, false},
        {true, 1e-9L, 0, 0, 1e9L, true, false}, {true, 1e-9L, 0, 0, 0, true, true},
    };
    for (const present_case& pc : cases) {
        s.Cpres[2] = pc.pres;
        s.C[2] = pc.value;
        s.Qc[2] = pc.qc;
        s.Rs[2] = pc.rs;
        s.Rp[2] = pc.rp;
        c->lCloss = pc.losses;
        EXPECT_EQ(stage_part_present(*c, s, 2), pc.expected);
    }
}

TEST(ActiveStageWriters, FirstOrderWidthsAndParts) {
    struct width_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        std::int32_t width;
    } cases[] = {
        {"follower", [](astage& s, Actcir&) { rc_low_pass(s, 1); }, 2100},
        {"part 9", [](astage& s, Actcir&) { rc_low_pass(s, 1); cap(s, 9, 1e-9L); }, 3100},
        {"part 10 with both", [](astage& s, Actcir&) { rc_low_pass(s, 1); r(s, 10, 1); cap(s, 10, 1e-9L); }, 3100},
        {"part 10 resistor only", [](astage& s, Actcir&) { rc_low_pass(s, 1); r(s, 10, 1); }, 2100},
        {"resistor at 3", [](astage& s, Actcir&) { rc_low_pass(s, 5); }, 2200},
        {"split part 2", [](astage& s, Actcir& c) { rc_low_pass(s, 1); r(s, 2, 1e3L); c.lCloss = 1; s.Qc[2] = 50; }, 3100},
    };
    for (const width_case& wc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        wc.setup(s, *c);
        const stage_run run = draw_stage(s, *c, write_orvex_first_order_stage);
        EXPECT_EQ(run.width, wc.width) << wc.name << "\n" << run.document.text();
    }
}

TEST(ActiveStageWriters, FirstOrderCombinedAndSplitParts) {
    // A plain capacitor beside a resistor: one "PRC" at part 2.
    {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        rc_low_pass(s, 1);
        r(s, 2, 1e3L);
        const stage_run run = draw_stage(s, *c, write_orvex_first_order_stage);
        EXPECT_EQ(of_model(run.schematic(), "PRC").size(), 1u) << run.document.text();
        EXPECT_TRUE(of_model(run.schematic(), "CAP").empty());
        // Only the stage's own ends are open.
        const std::vector<pin_point> ends = {{0, 0}, {run.width, 0}};
        EXPECT_TRUE(check_schematic(run.document, run.schematic(), ends).dangling.empty()) << run.document.text();
    }
    // Resistors as lines, a plain capacitor and no distributed capacitance: split, and the moved
    // resistor is grounded at (2000, 1000).
    {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        rc_low_pass(s, 1);
        r(s, 2, 1e3L);
        c->lRdist = 1;
        s.lCrstage = 1;
        const stage_run run = draw_stage(s, *c, write_orvex_first_order_stage);
        EXPECT_TRUE(of_model(run.schematic(), "PRC").empty());
        EXPECT_NE(run.at("CAP", 1000, 0), nullptr) << run.document.text();
        EXPECT_NE(run.at("RES", 2000, 0), nullptr) << run.document.text();
        EXPECT_NE(run.at("GND", 2000, 1000), nullptr) << run.document.text();
        EXPECT_EQ(run.width, 3100);
    }
}

TEST(ActiveStageWriters, FirstOrderFollowerLoopAndAllPass) {
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    rc_low_pass(s, 1);
    const stage_run follower = draw_stage(s, *c, write_orvex_first_order_stage);
    EXPECT_TRUE(follower.has_wire(2000, -700, 1000, -700));
    EXPECT_NE(follower.at("OPAMP", 1000, -400), nullptr);

    astage& a = c->stages[1];
    a = astage();
    a.type = stage_allpass;
    r(a, 1, 1e3L);
    cap(a, 2, 1e-9L);
    r(a, 3, 1e3L);
    r(a, 4, 1e3L);
    const stage_run allpass = draw_stage(a, *c, write_orvex_first_order_stage);
    EXPECT_TRUE(allpass.has_wire(100, -1000, 100, 0)) << allpass.document.text();
    EXPECT_EQ(allpass.at("GND", 100, -1000), nullptr);
}

TEST(ActiveStageWriters, FirstOrderLineResistorAtPart3IsMirrored) {
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    rc_low_pass(s, 5);
    c->lRdist = 1;
    s.lCrstage = 1;
    s.Crnew[3] = 1e-12L;
    const stage_run run = draw_stage(s, *c, write_orvex_first_order_stage);
    const recorded_element* line = nullptr;
    for (const recorded_element& e : run.schematic().elements)
        if (e.y == -1000 && e.x == 1100 && e.model.rfind("RLGC", 0) == 0) line = &e;
    ASSERT_NE(line, nullptr) << run.document.text();
    EXPECT_EQ(line->mirror, 1);
    EXPECT_EQ(run.at("GND", 100, -1000), nullptr);
}

TEST(ActiveStageWriters, GainStageIsExactly1000Wide) {
    struct gain_case {
        bool r1, c1, r2, c2;
        std::size_t grounds;
    } cases[] = {{true, false, true, false, 1}, {true, false, false, true, 1}, {true, true, false, false, 0},
                 {false, false, false, false, 0}};
    for (const gain_case& gc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        s.type = stage_final_gain;
        if (gc.r1) r(s, 1, 0);
        if (gc.c1) cap(s, 1, 1e-9L);
        if (gc.r2) r(s, 2, 100);
        if (gc.c2) cap(s, 2, 0);
        const stage_run run = draw_stage(s, *c, write_orvex_gain_stage);
        EXPECT_EQ(run.width, 1000);
        EXPECT_EQ(of_model(run.schematic(), "GND").size(), gc.grounds) << run.document.text();
        EXPECT_TRUE(of_model(run.schematic(), "OPAMP").empty());
        // Zero values are drawn as elements.
        EXPECT_EQ(of_model(run.schematic(), "RES").size(), std::size_t(gc.r1) + gc.r2);
    }
}

TEST(ActiveStageWriters, SallenKeyWidthsAndGainRows) {
    struct sk_case {
        const char* name;
        void (*setup)(astage&);
        std::int32_t width, gain_row;
    } cases[] = {
        {"follower", [](astage& s) { sk_low_pass(s, false); }, 3200, -500},
        {"no resistor 7", [](astage& s) { sk_low_pass(s, false); s.Rpres[7] = 0; }, 3100, -500},
        {"zero resistor 7", [](astage& s) { sk_low_pass(s, false); s.R[7] = 0; }, 3100, -500},
        {"resistor 6", [](astage& s) { sk_low_pass(s, true); }, 3200, -1000},
        {"resistors 5 and 6", [](astage& s) { sk_low_pass(s, true); r(s, 5, 1e3L); }, 3200, -1500},
        {"part 19", [](astage& s) { sk_low_pass(s, false); cap(s, 19, 1e-9L); }, 3200, -1500},
        {"part 21", [](astage& s) { sk_low_pass(s, false); cap(s, 21, 1e-9L); }, 3200, -1500},
    };
    for (const sk_case& sc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        sc.setup(s);
        const stage_run run = draw_stage(s, *c, write_orvex_sallen_key_stage);
        EXPECT_EQ(run.width, sc.width) << sc.name;
        const std::int32_t col = sc.width - 1100;
        EXPECT_TRUE(run.has_wire(col, -400, col, sc.gain_row)) << sc.name << "\n" << run.document.text();
        EXPECT_TRUE(run.has_wire(col + 1000, 0, col + 1000, sc.gain_row)) << sc.name;
    }
}

TEST(ActiveStageWriters, SallenKeySeriesMergeRule) {
    struct merge_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        bool merged;
    } cases[] = {
        {"merged", [](astage&, Actcir&) {}, true},
        {"part 10 present", [](astage& s, Actcir&) { cap(s, 10, 1e-9L); }, false},
        {"lossy capacitor 1", [](astage& s, Actcir& c) { c.lCloss = 1; s.Qc[1] = 100; }, false},
        {"distributed capacitance at 9", [](astage& s, Actcir&) { s.Crnew[9] = 1e-12L; }, false},
        {"lines modelled", [](astage&, Actcir& c) { c.lRdist = 1; }, false},
        {"stage lines", [](astage& s, Actcir&) { s.lCrstage = 1; }, false},
    };
    for (const merge_case& mc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        sk_high_pass(s);
        r(s, 9, 4.7e3L);
        mc.setup(s, *c);
        const stage_run run = draw_stage(s, *c, write_orvex_sallen_key_stage);
        EXPECT_EQ(of_model(run.schematic(), "SRC").size(), mc.merged ? 1u : 0u) << mc.name << "\n" << run.document.text();
        if (mc.merged) {
            EXPECT_NE(run.at("SRC", 500, 0), nullptr) << run.document.text();
            EXPECT_TRUE(run.has_wire(0, 0, 500, 0));
            EXPECT_TRUE(run.has_wire(1500, 0, 2000, 0));
        }
        EXPECT_EQ(run.width, 4200) << mc.name;
    }
}

TEST(ActiveStageWriters, SallenKeyPartsWithoutPlaceTakeThePreviousOne) {
    for (const int part : {11, 12, 15, 16, 17, 20, 21}) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        sk_low_pass(s, false);
        s.Rpres[7] = 0;
        cap(s, part, 3.3e-9L);
        const stage_run run = draw_stage(s, *c, write_orvex_sallen_key_stage);
        // Part 4's capacitor sits at (1000, -500); the part after it takes that place.
        std::size_t there = 0;
        for (const recorded_element& e : run.schematic().elements)
            if (e.model == "CAP" && e.x == 1000 && e.y == -500) ++there;
        EXPECT_EQ(there, 2u) << part << "\n" << run.document.text();
    }
}

// ---- end to end through ngspice ------------------------------------------------------------------

struct end_to_end_case {
    const char* name;
    void (*build)(Actcir&);
};

// The circuit's response by formula at f hertz.
std::complex<double> formula_response(Actcir& c, double f) {
    bool valid = false;
    const complexl e = c.response_at(2 * M_PI * f, &valid);
    EXPECT_TRUE(valid);
    return {static_cast<double>(e.re), static_cast<double>(e.im)};
}

double worst_against_formula(Actcir& c, std::string& log) {
    const std::unique_ptr<Actcir> before = std::make_unique<Actcir>(c);
    const export_run run = run_export(c, sweep(20, 200e3, 49, true));
    EXPECT_EQ(run.result.kind, export_result_kind::built);
    EXPECT_EQ(run.live, 0);
    EXPECT_TRUE(c == *before) << "the export changed the circuit";
    const document_findings f = check_schematic(run.document, run.schematic());
    EXPECT_TRUE(f.clean()) << run.document.text();
    const document_netlist net = write_document_netlist(run.schematic());
    EXPECT_TRUE(net.commented.empty()) << net.text;
    const int in = net.port_nodes.at(1), out = net.port_nodes.at(2);
    const calvera::testing::node_simulation sim = calvera::testing::simulate_nodes(net.text, {in, out});
    log = net.text + sim.log;
    EXPECT_EQ(sim.points.size(), 50u) << log;
    return calvera::testing::worst_ratio_difference(sim, [&](double f) { return formula_response(c, f); });
}

TEST(ActiveExportNgspice, StagesAgreeWithTheFormulaResponse) {
    const end_to_end_case cases[] = {
        {"RC low pass, follower", [](Actcir& c) { rc_low_pass(c.stages[1], 1); }},
        {"RC low pass, gain 5", [](Actcir& c) { rc_low_pass(c.stages[1], 5); }},
        {"Sallen-Key low pass, follower", [](Actcir& c) { sk_low_pass(c.stages[1], false); }},
        {"Sallen-Key low pass with gain", [](Actcir& c) { sk_low_pass(c.stages[1], true); }},
        {"Sallen-Key high pass", [](Actcir& c) { sk_high_pass(c.stages[1]); }},
        {"inverting first order", [](Actcir& c) { inverting_low_pass(c.stages[1]); }},
        {"divider", [](Actcir& c) { divider(c.stages[1]); }},
        // Resistors as lines and a plain capacitor 2 beside resistor 2: the part is split and
        // the moved resistor grounded, so it still shunts the non-inverting input.
        {"split part 2", [](Actcir& c) {
             rc_low_pass(c.stages[1], 5);
             r(c.stages[1], 2, 47e3L);
             c.lRdist = 1;
             c.stages[1].lCrstage = 1;
         }},
        // Line resistors with a vanishing distributed capacitance behave as resistors.
        {"line resistors", [](Actcir& c) {
             rc_low_pass(c.stages[1], 5);
             c.lRdist = 1;
             c.stages[1].lCrstage = 1;
             for (const int i : {1, 3, 4}) c.stages[1].Crnew[i] = 1e-20L;
         }},
    };
    for (const end_to_end_case& ec : cases) {
        auto c = circuit_of(1);
        ec.build(*c);
        std::string log;
        const double worst = worst_against_formula(*c, log);
        EXPECT_LT(worst, 1.3e-7) << ec.name << "\n" << log;
    }
}

TEST(ActiveExportNgspice, CascadeAgreesWithTheFormulaResponse) {
    auto c = circuit_of(5);
    rc_low_pass(c->stages[1], 2);
    sk_low_pass(c->stages[2], true);
    sk_high_pass(c->stages[3]);
    inverting_low_pass(c->stages[4]);
    divider(c->stages[5]);
    std::string log;
    const double worst = worst_against_formula(*c, log);
    EXPECT_LT(worst, 1e-6) << log;
}

}  // namespace
}  // namespace calvera::host

// The active export into the recording host: the frame (result kinds, schematic, sweep), the
// stage layout and the first-order, gain and Sallen-Key writers, and, end to end, the
// schematic's netlist run through ngspice against the circuit's own response by formula.
#include <gtest/gtest.h>

#include <climits>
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
#include "host/element_frame.h"
#include "host/wiring.h"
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

// ---- GIC, multiple-feedback and loop-biquad writers ----------------------------------------------

using testing::call_log;

// A stage writer with the stage index, drawn alone from (0, 0) as stage 1.
stage_run draw_indexed(const astage& s, const Actcir& c,
                       void (*writer)(elements&, wires&, const astage&, std::int32_t&, std::int32_t&, const Actcir&,
                                      const param&, int),
                       int k = 1) {
    return draw_stage(s, c, [&](elements& es, wires& ws, const astage& st, std::int32_t& x, std::int32_t& y,
                                const Actcir& cc, const param& p) { writer(es, ws, st, x, y, cc, p, k); });
}

// The "Thomas 1" stage of the worked example: resistors 1, 6, 7, 8, 9, resistor and plain
// capacitor 4, capacitor 5.
void thomas1_example(astage& s) {
    s.type = stage_thomas1;
    s.pos = 0;
    s.Wo = 2 * M_PI * 1000;
    s.rcon1 = 1e4L;
    r(s, 1, 10e3L);
    r(s, 4, 12e3L);
    cap(s, 4, 15e-9L);
    cap(s, 5, 22e-9L);
    r(s, 6, 10e3L);
    r(s, 7, 11e3L);
    r(s, 8, 10e3L);
    r(s, 9, 9e3L);
}

TEST(LoopBiquadWriter, WorkedThomasOneExampleCallByCall) {
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    thomas1_example(s);
    const param& p = c->param;
    std::int32_t end_x = 0, end_y = 0;
    const std::vector<host_call> drawn = call_log([&](elements& es, wires& ws) {
        std::int32_t x = 1000, y = 0;
        write_orvex_loop_biquad_stage(es, ws, s, x, y, *c, p, 1);
        end_x = x;
        end_y = y;
    });
    EXPECT_EQ(end_x, 7000);
    EXPECT_EQ(end_y, 0);

    // The same drawing as the worked example lists it, element by element.
    const auto d = [](long double v) { return static_cast<double>(v); };
    const std::vector<host_call> expected = call_log([&](elements& es, wires& ws) {
        const auto wire = [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
            add_orvex_wire(x1, y1, x2, y2, ws);
        };
        const auto res = [&](int i, std::int32_t x, std::int32_t y, int o) {
            add_orvex_element(es, ws, element_request::of(54, x, y, o, {{2, d(s.R[i])}}, p));
        };
        const auto amp = [&](std::int32_t x, std::int32_t y) {
            add_orvex_element(es, ws,
                              element_request::of(49, x, y, 1, {{1, p.cutfr}, {2, d(s.rcon1)}}, p));
        };
        const auto gnd = [&](std::int32_t x, std::int32_t y) {
            add_orvex_element(es, ws, element_request::of(8, x, y, 1, {}, p));
        };
        wire(1000, -1000, 1000, -1400);
        res(1, 1000, -1000, 0);
        wire(2000, -2200, 2200, -2200);
        wire(2200, -2200, 2200, -1200);
        add_orvex_element(es, ws, element_request::of(52, 1000, -2200, 1, {{2, d(s.R[4])}, {3, d(s.C[4])}}, p));
        wire(4400, -1500, 4400, -1000);
        wire(4200, -1500, 4400, -1500);
        wire(3200, -1500, 3200, -1200);
        add_orvex_element(es, ws,
                          element_request::of(2, 3200, -1500, 1, {{1, d(s.Wo)}, {2, d(s.C[5])}, {12, 200}, {13, 200}},
                                              p));
        wire(6400, -1300, 6600, -1300);
        wire(5400, -1300, 5400, -1000);
        res(6, 5400, -1300, 1);
        res(7, 2200, -1200, 1);
        res(8, 4400, -1000, 1);
        wire(3300, -2700, 1000, -2700);
        wire(1000, -2700, 1000, -1400);
        wire(4300, -2700, 6600, -2700);
        wire(6600, -2700, 6600, -800);
        res(9, 3300, -2700, 1);
        amp(1300, -1400);
        wire(1000, -1400, 1300, -1400);
        gnd(1300, -1000);
        amp(3500, -1200);
        wire(3200, -1200, 3500, -1200);
        gnd(3500, -800);
        amp(5700, -1000);
        wire(5400, -1000, 5700, -1000);
        gnd(5700, -600);
        wire(1000, 0, 1000, 0);  // the input line of zero length: no wire
        wire(4400, -2200, 4400, -1500);
        wire(4400, -2200, 6800, -2200);
        wire(6800, -2200, 6800, 0);
        wire(6800, 0, 7000, 0);
    });
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], expected[i]) << i << ": " << drawn[i].operation << " " << drawn[i].arguments
                                         << "\n   expected " << expected[i].operation << " "
                                         << expected[i].arguments;
}

TEST(LoopBiquadWriter, AdvancesByFrontOpAmpAndPart22) {
    struct width_case {
        const char* name;
        bool front, part22;
        std::int32_t width;
    } cases[] = {{"plain", true, false, 6000},
                 {"no front op-amp", false, false, 4800},
                 {"part 22", true, true, 7000},
                 {"part 22, no front op-amp", false, true, 5800}};
    for (const int type : {stage_thomas1, stage_thomas2, stage_akerberg_mossberg}) {
        for (const width_case& wc : cases) {
            auto c = circuit_of(1);
            astage& s = c->stages[1];
            thomas1_example(s);
            s.type = type;
            if (!wc.front) s.Rpres[1] = s.Rpres[9] = 0;
            if (wc.part22) r(s, 22, 1e3L);
            r(s, 3, 5e3L);  // an input part where a stage without the front op-amp takes its input
            const stage_run run = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
            EXPECT_EQ(run.width, wc.width) << type << " " << wc.name;
            EXPECT_EQ(of_model(run.schematic(), "OPAMP").size(), wc.front ? 3u : 2u) << type << " " << wc.name;
        }
    }
}

TEST(LoopBiquadWriter, AkerbergMossbergOutputTaps) {
    struct tap_case {
        int pos;
        std::int32_t tx, ty;
    } cases[] = {{0, 5600, -1000}, {1, 1200, -2200}, {2, 3400, -2200}, {3, 1200, -2200}};
    for (const tap_case& tc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        thomas1_example(s);
        s.type = stage_akerberg_mossberg;
        s.pos = tc.pos;
        const stage_run run = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
        // The output line leaves the tap for the column 200 before the stage's end.
        EXPECT_TRUE(run.has_wire(tc.tx, tc.ty, 5800, tc.ty)) << tc.pos << "\n" << run.document.text();
    }
    // The flipped op-amp turned by 180 degrees: non-inverting input on its ground, output on the
    // wire to x0 + 3400.
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    thomas1_example(s);
    s.type = stage_akerberg_mossberg;
    const stage_run run = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
    const recorded_element* amp = run.at("OPAMP", 4500, -1700);
    ASSERT_NE(amp, nullptr) << run.document.text();
    EXPECT_EQ(amp->mirror, 1);
    const std::vector<pin_point> pins = element_pins(*amp);
    EXPECT_EQ(pins[1], (pin_point{4500, -1300}));
    EXPECT_EQ(pins[2], (pin_point{3600, -1500}));
    EXPECT_NE(run.at("GND", 4500, -1300), nullptr);
    EXPECT_TRUE(run.has_wire(3600, -1500, 3400, -1500));
    EXPECT_TRUE(check_schematic(run.document, run.schematic(), {{0, 0}, {run.width, 0}}).dangling.empty())
        << run.document.text();
}

TEST(LoopBiquadWriter, Position23GroundComesBeforeThePart) {
    auto c = circuit_of(1);
    astage& s = c->stages[1];
    thomas1_example(s);
    r(s, 23, 47e3L);
    const stage_run run = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
    const auto& els = run.schematic().elements;
    std::size_t ground = els.size(), part = els.size();
    for (std::size_t i = 0; i < els.size(); ++i) {
        if (els[i].model == "GND" && els[i].x == 0 && els[i].y == 1000 && ground == els.size()) ground = i;
        if (els[i].model == "RES" && els[i].x == 0 && els[i].y == 0) part = i;
    }
    ASSERT_LT(part, els.size()) << run.document.text();
    EXPECT_LT(ground, part) << run.document.text();

    // A resistor drawn as an R-C line, with no capacitor there, stands on no ground.
    c->lRdist = 1;
    s.lCrstage = 1;
    s.Crnew[23] = 1e-12L;
    const stage_run line = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
    EXPECT_EQ(line.at("GND", 0, 1000), nullptr) << line.document.text();
}

TEST(LoopBiquadWriter, LeapStageReturnsY) {
    auto c = circuit_of(2);
    c->leap = 1;
    c->nall = 0;
    for (int k = 1; k <= 2; ++k) {
        astage& s = c->stages[k];
        thomas1_example(s);
        s.type = stage_thomas2;
        s.ileap = k;
    }
    const stage_run run = draw_indexed(c->stages[1], *c, write_orvex_loop_biquad_stage);
    // 5600 and the 1000 that part 1's rule moves the stage by; draw_stage checks that y came back.
    EXPECT_EQ(run.width, 6600);
    // Drawn 1400 below the row: the front op-amp at y0 + 1400 - 1400.
    EXPECT_NE(run.at("OPAMP", 1300, 0), nullptr) << run.document.text();
    // Neither input line nor output line.
    EXPECT_FALSE(run.has_wire(6400, 0, 6600, 0)) << run.document.text();
}

TEST(LoopBiquadWriter, ResistorAndCapacitorMergeOrSplit) {
    struct split_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        bool merged;
    } cases[] = {
        {"plain capacitor", [](astage&, Actcir&) {}, true},
        {"lossy capacitor", [](astage& s, Actcir& c) { c.lCloss = 1; s.Qc[4] = 200; }, false},
        {"lines", [](astage& s, Actcir& c) { c.lRdist = 1; s.lCrstage = 1; }, false},
        {"zero capacitance", [](astage& s, Actcir&) { s.C[4] = 0; }, false},
    };
    for (const split_case& sc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        thomas1_example(s);
        sc.setup(s, *c);
        const stage_run run = draw_indexed(s, *c, write_orvex_loop_biquad_stage);
        // Position 4's anchor is (x0, y0 - 2200).
        EXPECT_EQ(of_model(run.schematic(), "PRC").size(), sc.merged ? 1u : 0u) << sc.name << "\n"
                                                                                 << run.document.text();
        if (!sc.merged) {
            EXPECT_NE(run.at("RES", 0, -2200), nullptr) << sc.name << "\n" << run.document.text();
            EXPECT_TRUE(run.has_wire(0, -1700, 0, -2200)) << sc.name;
            EXPECT_TRUE(run.has_wire(1000, -1700, 1000, -2200)) << sc.name;
        }
        EXPECT_TRUE(check_schematic(run.document, run.schematic(), {{0, 0}, {run.width, 0}}).dangling.empty())
            << sc.name << "\n" << run.document.text();
    }
}

// A multiple-feedback low pass in the basic layout: R1 in, C2 to ground, R3 from the inverting
// input, R4 and C5 feedback.
void mfb_low_pass(astage& s) {
    s.type = stage_mfb;
    r(s, 1, 10e3L);
    cap(s, 2, 10e-9L);
    r(s, 3, 10e3L);
    r(s, 4, 10e3L);
    cap(s, 5, 1e-9L);
}

TEST(MfbWriter, BasicWidths) {
    struct width_case {
        const char* name;
        bool r6, p9, p13;
        std::int32_t width;
    } cases[] = {{"none", false, false, false, 2400}, {"resistor 6", true, false, false, 2700},
                 {"part 13", false, false, true, 2900}, {"part 9", false, true, false, 3600},
                 {"parts 9 and 13", false, true, true, 4100}};
    for (const width_case& wc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        mfb_low_pass(s);
        if (wc.r6) {
            r(s, 6, 10e3L);
            r(s, 7, 10e3L);
        }
        if (wc.p9) r(s, 9, 1e3L);
        if (wc.p13) r(s, 13, 1e5L);
        const stage_run run = draw_stage(s, *c, write_orvex_mfb_stage);
        EXPECT_EQ(run.width, wc.width) << wc.name;
        const std::int32_t x = wc.width - 2200;  // the op-amp's reference x
        EXPECT_NE(run.at("OPAMP", x + 500, 500), nullptr) << wc.name << "\n" << run.document.text();
        // Part 2's code-55 resistor keeps orientation 1; its ground is at its right end.
        EXPECT_NE(run.at("GND", x + 2000, 0), nullptr) << wc.name;
        EXPECT_TRUE(check_schematic(run.document, run.schematic(), {{0, 0}, {run.width, 0}}).dangling.empty())
            << wc.name << "\n" << run.document.text();
    }
}

TEST(MfbWriter, OpAmpGroundFollowsPart7) {
    struct ground_case {
        const char* name;
        bool r6, r8, line7;
        std::int32_t gx, gy;  // relative to the op-amp's reference x; gx = INT32_MIN: none
    } cases[] = {
        {"no part 7", false, false, false, 500, 900},
        {"part 7 under the input", true, false, false, 500, 1900},
        {"parts 7 and 8", false, true, false, -500, 1400},
        {"part 7 only a line resistor", true, false, true, INT32_MIN, 0},
    };
    for (const ground_case& gc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        mfb_low_pass(s);
        if (gc.r6 || gc.r8 || gc.line7) r(s, 7, 10e3L);
        if (gc.r6) r(s, 6, 10e3L);
        if (gc.r8) r(s, 8, 20e3L);
        if (gc.line7) {
            c->lRdist = 1;
            s.lCrstage = 1;
            s.Crnew[7] = 1e-12L;
        }
        const stage_run run = draw_stage(s, *c, write_orvex_mfb_stage);
        const std::int32_t x = run.width - 2200;
        std::size_t grounds = 0;
        for (const recorded_element* g : of_model(run.schematic(), "GND"))
            if (g->x == x + gc.gx && g->y == gc.gy) ++grounds;
        EXPECT_EQ(grounds, gc.gx == INT32_MIN ? 0u : 1u) << gc.name << "\n" << run.document.text();
        if (gc.gx == INT32_MIN) {
            for (const int dy : {900, 1400, 1900}) EXPECT_EQ(run.at("GND", x + 500, dy), nullptr) << gc.name;
        }
    }
}

TEST(MfbWriter, ExtendedLayoutBusAndSeriesMerge) {
    struct ext_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        bool merged;
        std::int32_t bus_end;  // INT32_MIN: no bus
    } cases[] = {
        {"merged", [](astage&, Actcir&) {}, true, 3000},
        {"part 10", [](astage& s, Actcir&) { cap(s, 10, 1e-9L); }, false, 3000},
        {"lossy capacitor 1", [](astage& s, Actcir& c) { c.lCloss = 1; s.Rs[1] = 2; }, false, 3000},
        {"distributed capacitance at 9", [](astage& s, Actcir&) { s.Crnew[9] = 1e-12L; }, false, 3000},
        {"lines", [](astage&, Actcir& c) { c.lRdist = 1; }, false, 3000},
        {"part 19 leftmost", [](astage& s, Actcir&) { r(s, 19, 1e3L); }, true, 1000},
        {"no feedback part", [](astage& s, Actcir&) { s.Rpres[4] = 0; }, true, INT32_MIN},
    };
    for (const ext_case& ec : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        s.type = stage_mfb;
        r(s, 18, 1e3L);
        r(s, 9, 2e3L);
        cap(s, 1, 10e-9L);
        r(s, 3, 10e3L);
        r(s, 4, 10e3L);
        r(s, 7, 10e3L);
        r(s, 8, 10e3L);
        ec.setup(s, *c);
        const stage_run run = draw_stage(s, *c, write_orvex_mfb_stage);
        EXPECT_EQ(run.width, 5000) << ec.name;
        // The merged part stands between x + 1500 and x + 2500 (a lossy capacitor may be an "SRC"
        // model of its own, at part 1's place).
        EXPECT_EQ(run.at("SRC", 1500, 0) != nullptr, ec.merged) << ec.name << "\n" << run.document.text();
        EXPECT_EQ(run.at("RES", 1000, 0) == nullptr, ec.merged) << ec.name;
        bool bus = false;
        for (const recorded_wire& w : run.schematic().wires)
            if (w.y1 == -1000 && w.y2 == -1000 && w.x1 == 4900) {
                bus = true;
                EXPECT_EQ(w.x2, ec.bus_end) << ec.name;
            }
        EXPECT_EQ(bus, ec.bus_end != INT32_MIN) << ec.name << "\n" << run.document.text();
        // The op-amp's eighth value stays 0.
        for (const recorded_element* e : of_model(run.schematic(), "OPAMP"))
            for (const recorded_parameter_write& w : e->writes)
                if (w.parameter == "M") { EXPECT_EQ(std::stod(w.value), 1e6) << ec.name; }
    }
}

// A GIC low-pass section: R1 in, R2 to ground, R3, C4, R5, R6 along the row and R7 up to
// ground.
void gic_stage(astage& s) {
    s.type = stage_gic;
    s.Wo = 2 * M_PI * 1000;
    r(s, 1, 10e3L);
    r(s, 2, 15e3L);
    r(s, 3, 16e3L);
    cap(s, 4, 15e-9L);
    r(s, 5, 6e3L);
    r(s, 6, 10e3L);
    r(s, 7, 10e3L);
}

TEST(GicWriter, WidthsAndPinConvention) {
    struct width_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        std::int32_t width;
    } cases[] = {
        {"plain", [](astage&, Actcir&) {}, 5500},
        {"part 8", [](astage& s, Actcir&) { r(s, 8, 1e3L); }, 6500},
        {"part 9", [](astage& s, Actcir&) { cap(s, 9, 1e-9L); }, 6500},
        {"split part 2", [](astage& s, Actcir& c) { cap(s, 2, 1e-9L); c.lCloss = 1; s.Qc[2] = 80; }, 6500},
        {"combined part 2", [](astage& s, Actcir&) { cap(s, 2, 1e-9L); }, 5500},
        {"parts 8 and 9", [](astage& s, Actcir&) { r(s, 8, 1e3L); r(s, 9, 1e3L); }, 7500},
    };
    for (const width_case& wc : cases) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        gic_stage(s);
        wc.setup(s, *c);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        EXPECT_EQ(run.width, wc.width) << wc.name;
        const std::int32_t x = run.width - 5500 - (s.Rpres[8] || s.Cpres[8] ? 1000 : 0);
        const recorded_element* up = run.at("OPAMP", x + 2200, -1000);
        const recorded_element* down = run.at("OPAMP", x + 3800, 1000);
        ASSERT_NE(up, nullptr) << wc.name << "\n" << run.document.text();
        ASSERT_NE(down, nullptr) << wc.name;
        const std::vector<pin_point> a = element_pins(*up), b = element_pins(*down);
        EXPECT_EQ(a[1], (pin_point{x + 1800, -1000})) << wc.name;
        EXPECT_EQ(a[2], (pin_point{x + 2000, -1900})) << wc.name;
        EXPECT_EQ(b[1], (pin_point{x + 4200, 1000})) << wc.name;
        EXPECT_EQ(b[2], (pin_point{x + 4000, 1900})) << wc.name;
        EXPECT_TRUE(check_schematic(run.document, run.schematic(), {{0, 0}, {run.width, 0}}).dangling.empty())
            << wc.name << "\n" << run.document.text();
    }
}

TEST(GicWriter, EveryExtraAddsItsThousand) {
    struct width_case {
        const char* name;
        void (*setup)(astage&, Actcir&);
        std::int32_t width;
    } cases[] = {
        {"split part 0", [](astage& s, Actcir& c) { r(s, 0, 1e3L); cap(s, 0, 1e-9L); c.lCloss = 1; s.Qc[0] = 90; }, 6500},
        {"combined part 0", [](astage& s, Actcir&) { r(s, 0, 1e3L); cap(s, 0, 1e-9L); }, 5500},
        {"split part 7", [](astage& s, Actcir& c) { cap(s, 7, 1e-9L); c.lCloss = 1; s.Qc[7] = 90; }, 6500},
        {"split part 10", [](astage& s, Actcir& c) { r(s, 10, 1e3L); cap(s, 10, 1e-9L); c.lCloss = 1; s.Qc[10] = 90; }, 6500},
        {"split parts 2, 7 and 10, parts 8 and 9",
         [](astage& s, Actcir& c) {
             c.lCloss = 1;
             for (const int i : {2, 7, 10}) {
                 cap(s, i, 1e-9L);
                 s.Qc[i] = 90;
             }
             r(s, 10, 1e3L);
             r(s, 8, 1e3L);
             r(s, 9, 1e3L);
         },
         10500},
        {"ladder stage with part 1", [](astage&, Actcir& c) { c.lfdnr = 1; }, 6500},
        {"ladder stage with parts 1 and 9", [](astage& s, Actcir& c) { c.lfdnr = 1; r(s, 9, 1e3L); }, 7500},
    };
    for (const width_case& wc : cases) {
        auto c = circuit_of(2);
        astage& s = c->stages[1];
        gic_stage(s);
        wc.setup(s, *c);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        EXPECT_EQ(run.width, wc.width) << wc.name << "\n" << run.document.text();
    }
}

TEST(GicWriter, CombinedSplitAndGroundedParts) {
    // Part 0 with a plain capacitor is one "SRC"; part 2 one "PRC".
    {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        gic_stage(s);
        r(s, 0, 1e3L);
        cap(s, 0, 1e-9L);
        cap(s, 2, 1e-9L);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        EXPECT_EQ(of_model(run.schematic(), "SRC").size(), 1u) << run.document.text();
        EXPECT_EQ(of_model(run.schematic(), "PRC").size(), 1u) << run.document.text();
    }
    // A line resistor at part 2 stands on no ground of its own.
    {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        gic_stage(s);
        c->lRdist = 1;
        s.lCrstage = 1;
        s.Crnew[2] = 1e-12L;
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        EXPECT_EQ(run.at("GND", 1000, 1000), nullptr) << run.document.text();
    }
    // With part 8, part 10 hangs from a ground above the row, its resistor turned up.
    {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        gic_stage(s);
        r(s, 8, 1e3L);
        r(s, 10, 1e4L);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        const recorded_element* g = run.at("GND", 0, -1000);
        ASSERT_NE(g, nullptr) << run.document.text();
        EXPECT_EQ(g->rotation, 180);
        bool turned = false;
        for (const recorded_element* e : of_model(run.schematic(), "RES"))
            turned = turned || (e->x == 0 && e->y == 0 && e->rotation == 90);
        EXPECT_TRUE(turned) << run.document.text();
    }
    // The op-amps' eighth value: the larger gain with a capacitor at 9 and no resistor at 8.
    for (const bool r8 : {false, true}) {
        auto c = circuit_of(1);
        astage& s = c->stages[1];
        gic_stage(s);
        cap(s, 9, 1e-9L);
        if (r8) r(s, 8, 1e3L);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        for (const recorded_element* e : of_model(run.schematic(), "OPAMP"))
            for (const recorded_parameter_write& w : e->writes)
                if (w.parameter == "M") { EXPECT_EQ(std::stod(w.value), r8 ? 1e6 : 1e12); }
    }
}

TEST(GicWriter, LadderStageWithoutConverterIsAPassiveSection) {
    for (const bool part9 : {false, true}) {
        auto c = circuit_of(2);
        c->lfdnr = 1;
        astage& s = c->stages[1];
        s.type = stage_gic;
        r(s, 0, 1e3L);
        if (part9) cap(s, 9, 1e-9L);
        const stage_run run = draw_indexed(s, *c, write_orvex_gic_stage);
        EXPECT_EQ(run.width, part9 ? 1000 : 0);
        EXPECT_TRUE(of_model(run.schematic(), "OPAMP").empty());
        // Part 0 lies on the signal row.
        EXPECT_NE(run.at("RES", part9 ? 0 : -1000, 0), nullptr) << run.document.text();
    }
}

TEST(ActiveExport, PartsWithoutAPlaceAreLeftOutAndCounted) {
    auto c = circuit_of(2);
    astage& m = c->stages[1];
    mfb_low_pass(m);
    cap(m, 11, 3.3e-9L);  // no place in the basic layout
    r(m, 25, 1e3L);      // none either
    thomas1_example(c->stages[2]);
    r(c->stages[2], 26, 1.5e3L);  // never a place in a loop biquad
    const export_run run = run_export(*c);
    EXPECT_EQ(host_export.active_parts_left_out, 3);
    for (const recorded_element& e : run.schematic().elements)
        for (const recorded_parameter_write& w : e.writes)
            EXPECT_NE(w.value, "3.3e-09") << "a part without a place was drawn: " << e.name;
    EXPECT_TRUE(check_schematic(run.document, run.schematic()).clean()) << run.document.text();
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

// The new writers' stages by hand, each against the circuit's own response: split parts with
// their moved resistors grounded, merged parts, the extended multiple-feedback layout.
TEST(ActiveExportNgspice, GicMfbAndLoopStagesAgreeWithTheFormulaResponse) {
    const end_to_end_case cases[] = {
        {"GIC", [](Actcir& c) { gic_stage(c.stages[1]); }},
        {"GIC, combined part 2", [](Actcir& c) {
             gic_stage(c.stages[1]);
             cap(c.stages[1], 2, 2.2e-9L);
         }},
        {"GIC, split part 2", [](Actcir& c) {
             gic_stage(c.stages[1]);
             cap(c.stages[1], 2, 2.2e-9L);
             c.lCloss = 1;
             c.stages[1].Qc[2] = 1e13L;  // a loss too small to see, which still splits the part
         }},
        {"GIC, split part 7", [](Actcir& c) {
             gic_stage(c.stages[1]);
             cap(c.stages[1], 7, 2.2e-9L);
             c.lCloss = 1;
             c.stages[1].Qc[7] = 1e13L;  // a loss too small to see, which still splits the part
         }},
        {"GIC, split part 10", [](Actcir& c) {
             gic_stage(c.stages[1]);
             r(c.stages[1], 9, 2e3L);
             r(c.stages[1], 10, 50e3L);
             cap(c.stages[1], 10, 1e-9L);
             c.lCloss = 1;
             c.stages[1].Qc[10] = 1e13L;
         }},
        {"GIC, split parts 7 and 10 with part 8", [](Actcir& c) {
             gic_stage(c.stages[1]);
             r(c.stages[1], 8, 20e3L);
             cap(c.stages[1], 7, 2.2e-9L);
             r(c.stages[1], 9, 2e3L);
             r(c.stages[1], 10, 50e3L);
             cap(c.stages[1], 10, 1e-9L);
             c.lCloss = 1;
             c.stages[1].Qc[7] = 1e13L;
             c.stages[1].Qc[10] = 1e13L;
         }},
        {"GIC, line resistor beside capacitor 7", [](Actcir& c) {
             gic_stage(c.stages[1]);
             cap(c.stages[1], 7, 2.2e-9L);
             c.lRdist = 1;
             c.stages[1].lCrstage = 1;
             c.stages[1].Crnew[7] = 1e-20L;
         }},
        {"GIC, part 9 and feedback part 8", [](Actcir& c) {
             gic_stage(c.stages[1]);
             r(c.stages[1], 9, 2e3L);
             r(c.stages[1], 8, 20e3L);
         }},
        {"MFB", [](Actcir& c) {
             astage& s = c.stages[1];
             mfb_low_pass(s);
         }},
        {"MFB, part 9 alone", [](Actcir& c) {
             astage& s = c.stages[1];
             mfb_low_pass(s);
             r(s, 9, 3e3L);
         }},
        {"MFB extended", [](Actcir& c) {
             astage& s = c.stages[1];
             s.type = stage_mfb;
             r(s, 18, 1e3L);
             r(s, 9, 2e3L);
             cap(s, 1, 10e-9L);
             r(s, 3, 10e3L);
             r(s, 4, 10e3L);
             cap(s, 5, 1e-9L);
             r(s, 7, 10e3L);
             r(s, 8, 10e3L);
         }},
        // The fourth-order high-pass form: no divider, the non-inverting input to ground.
        {"MFB extended, no divider", [](Actcir& c) {
             astage& s = c.stages[1];
             s.type = stage_mfb;
             s.Wo = 2 * M_PI * 1000;
             cap(s, 18, 10e-9L);
             r(s, 20, 20e3L);
             cap(s, 9, 10e-9L);
             r(s, 10, 15e3L);
             cap(s, 1, 10e-9L);
             r(s, 2, 12e3L);
             cap(s, 3, 10e-9L);
             r(s, 5, 30e3L);
             r(s, 19, 40e3L);
         }},
        {"Thomas 1", [](Actcir& c) { thomas1_example(c.stages[1]); }},
        {"Thomas 1, tap 0", [](Actcir& c) {
             thomas1_example(c.stages[1]);
             c.stages[1].pos = 1;
         }},
    };
    for (const end_to_end_case& ec : cases) {
        auto c = circuit_of(1);
        ec.build(*c);
        std::string log;
        const double worst = worst_against_formula(*c, log);
        EXPECT_LT(worst, 1e-6) << ec.name << "\n" << log;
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

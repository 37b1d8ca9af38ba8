// The distributed leg writer through the distributed export into the recording host: the medium
// tables, the substrate and the input end, the output end with its ports, the geometry
// equations and their grid, the layout flags and counting pass, and the input section; and the
// outside check: the parameters the host would evaluate equal the leg's design values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_distributed.h"
#include "host/export_shared.h"
#include "host/export_state.h"
#include "host/guid.h"
#include "host/leg_writer.h"
#include "host/layout_measures.h"
#include "host/leg_writer_stages.h"
#include "host/recording_host.h"
#include "host/stub_chain.h"
#include "host_test_support.h"
#include "numeric/complexl.h"
#include "support/ngspice_run.h"

namespace calvera::host {
namespace {

using testing::all_released;
using testing::has_wire;
using testing::of_model;

const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550118}");
constexpr double two_pi = 2 * M_PI;
constexpr double mm = 1e-3;

struct export_bench : testing::export_bench {
    export_bench() : testing::export_bench(host_id) {}
};

distributed_export_settings settings() {
    distributed_export_settings s;
    s.sweep = {two_pi * 0.5e9, two_pi * 1.5e9, 10, false, false};
    s.multi_points = 100;
    return s;
}

// A leg of one line section between source and load on `medium` (FR-4 like substrate).
std::unique_ptr<transline> line_leg(int medium) {
    auto t = std::make_unique<transline>();
    t->Ns = 0;
    t->rg = 50;
    t->rl = 50;
    t->tsub.tsubtype = medium;
    t->tsub.set_permittivity(4.4L);
    t->tsub.tsubh = 1.6e-3L;
    t->tsub.tsubt = 35e-6L;
    t->Widrg = t->Widrl = 3e-3L;
    tseg& g = t->seg[0];
    g.So = 20 * mm;
    g.segWid = 1.5 * mm;
    g.Zo = 70;
    g.seglseg = 1;
    g.segtximp = medium;
    t->param.lopas = 1;
    t->param.itype = 1;
    t->param.norder = 1;
    t->param.cutfr = two_pi * 1e9;
    t->param.sigdig = 20;  // values written as they are
    t->orvex_discretes.new_schematic = 1;
    return t;
}

const distributed_leg_writer leg_writer = write_orvex_stub_geometry;

recorded_document export_leg(transline& t, int medium, const std::function<void(recording_policies&)>& setup = {}) {
    export_bench bench;
    if (setup) setup(bench.host.policies());
    EXPECT_EQ(export_distributed_to_orvex(t, t, t, medium, false, settings(), leg_writer), export_result::built());
    EXPECT_TRUE(all_released(bench.host));
    return bench.host.document();
}

// The leg written straight into schematic "F" of a fresh host at (x, y).
recorded_document write_leg(transline& t, int x, int y, bool input_end, int medium, bool multiconductor = false,
                            const std::function<void(recording_policies&)>& setup = {}, bool* result = nullptr) {
    recording_host host;
    if (setup) setup(host.policies());
    host_export.begin_export();
    host_export.reset_unit_factors();  // an export presets them; a leg written alone starts from 1.0 too
    host_export.orvex_port1_data_name.clear();
    host_export.orvex_port2_data_name.clear();
    {
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        const bool r = write_orvex_stub_geometry(*s, t, x, y, input_end, medium, multiconductor, false);
        if (result) *result = r;
    }
    EXPECT_TRUE(all_released(host));
    return host.document();
}

// The last value or text written to a parameter of an element, or "-" when none.
std::string written(const recorded_element& e, const std::string& parameter) {
    std::string last = "-";
    for (const recorded_parameter_write& w : e.writes)
        if (w.parameter == parameter && (w.operation == "value" || w.operation == "text")) last = w.value;
    return last;
}

const recorded_element* first_of(const recorded_schematic& s, const std::string& model) {
    const auto list = of_model(s, model);
    return list.empty() ? nullptr : list.front();
}

const recorded_equation* equation_named(const recorded_schematic& s, const std::string& name) {
    for (const recorded_equation& e : s.equations)
        if (e.text.rfind(name + "=", 0) == 0) return &e;
    return nullptr;
}

// The parameter writes of an element, "name=value" or "name:text", in order.
std::vector<std::string> writes_of(const recorded_element& e) {
    std::vector<std::string> out;
    for (const recorded_parameter_write& w : e.writes) out.push_back(w.parameter + (w.operation == "text" ? ":" : "=") + w.value);
    return out;
}

// The elements of the schematic other than the EM blocks, as "MODEL x y rotation".
std::vector<std::string> placed(const recorded_schematic& s) {
    std::vector<std::string> out;
    for (const recorded_element& e : s.elements)
        if (e.model != "EXTRACT" && e.model != "STACKUP")
            out.push_back(e.model + " " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.rotation));
    return out;
}

// The document checks, every finding in the message.
::testing::AssertionResult checks_clean(const recorded_document& doc, const recorded_schematic& s,
                                        const std::vector<pin_point>& open_ends = {}) {
    const document_findings f = check_schematic(doc, s, open_ends);
    if (f.clean()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    for (const auto* list : {&f.undefined, &f.dangling, &f.port_faults, &f.bad_numbers})
        for (const std::string& x : *list) r << x << "; ";
    return r;
}

TEST(LegWriter, MicrostripLineSectionBetweenSourceAndLoad) {
    auto t = line_leg(2);
    const auto before = std::make_unique<transline>(*t);
    const poly2l gsproto = design_objects().gsproto;
    const recorded_document doc = export_leg(*t, 2);
    EXPECT_TRUE(design_objects().gsproto == gsproto);
    ASSERT_EQ(doc.schematics.size(), 1u);
    const recorded_schematic& s = doc.schematics[0];
    const std::vector<std::string> expected{"MSUB -500 2500 0",  "PORT 0 0 0",   "MLIN 0 0 0",    "MSTEP$ 1000 0 0",
                                            "MLIN 1500 0 0",     "MSTEP$ 2500 0 0", "MLIN 3000 0 0", "PORT 4000 0 180"};
    EXPECT_EQ(placed(s), expected);
    ASSERT_EQ(s.equations.size(), 2u);
    EXPECT_EQ(s.equations[0].text, "W1=0.0015");
    EXPECT_EQ(s.equations[1].text, "S1=0.02");
    EXPECT_EQ(s.equations[0].x, 1400);
    EXPECT_EQ(s.equations[1].x, 2400);
    EXPECT_EQ(s.equations[0].y, -2000);
    EXPECT_TRUE(s.equations[1].tune && s.equations[1].optimize && s.equations[1].constrained);
    ASSERT_FALSE(s.notes.empty());
    EXPECT_EQ(s.notes[0].x, 0);
    EXPECT_EQ(s.notes[0].y, -5000);
    EXPECT_TRUE(checks_clean(doc, s));
    // Only the element number of the input section changed.
    transline expected_leg = *before;
    expected_leg.seg[0].host_element_number = 1;
    EXPECT_TRUE(expected_leg == *t);
}


std::string q(const std::string& text) { return "\"" + text + "\""; }
// A data set's name in double quotes as a parameter text records it.
std::string data_ref(const std::string& name) { return q("\\\"" + name + "\\\""); }

// ---- the medium tables ---------------------------------------------------------------------------

TEST(LegWriterModels, TableRowByRow) {
    struct row {
        int medium;
        const char *line, *line_em, *step, *step_em, *step_coupled, *substrate;
        int step_kind, tee_kind, cross_kind, substrate_kind;
    } rows[] = {
        {0, "", "", "", "", "", "", 70, 70, 70, 0},
        {1, "SLIN", "SLIN", "SSTEP$", "SSTEP$", "SSTEPO$", "SSUB", 13, 11, 15, 9},
        {2, "MLIN", "MLIN", "MSTEP$", "MSTEPX$", "MSTEPX$", "MSUB", 14, 12, 16, 10},
        {3, "SS1LIN", "SS1LINX", "SSSTEPX$", "SSSTEPX$", "SSSTEPX$", "SPSUB", 39, 41, 43, 9},
        {4, "MS1LIN", "MS1LINX", "MSSTEPX$", "MSSTEPX$", "MSSTEPX$", "MPSUB", 40, 42, 44, 10},
        {5, "SS1LIN", "SS1LINX", "SSSTEPX$", "SSSTEPX$", "SSSTEPX$", "SPSUB", 39, 41, 43, 9},
        {6, "SS1LIN", "SS1LINX", "SSSTEPX$", "SSSTEPX$", "SSSTEPX$", "SSUBL", 39, 41, 43, 9},
        {7, "", "", "", "", "", "", 70, 70, 70, 0},  // outside the table: medium 0's row
    };
    for (const row& r : rows) {
        const medium_models& m = models_of_medium(r.medium);
        EXPECT_EQ(feed_line_model(r.medium, false), r.line) << r.medium;
        EXPECT_EQ(feed_line_model(r.medium, true), r.line_em) << r.medium;
        EXPECT_EQ(end_step_model(r.medium, false, false), r.step) << r.medium;
        EXPECT_EQ(end_step_model(r.medium, true, false), r.step_em) << r.medium;
        EXPECT_EQ(end_step_model(r.medium, false, true), r.step_coupled) << r.medium;
        EXPECT_EQ(end_step_model(r.medium, true, true), r.step_coupled) << r.medium;
        EXPECT_EQ(std::string(m.substrate), r.substrate) << r.medium;
        EXPECT_EQ(m.step_kind, r.step_kind) << r.medium;
        EXPECT_EQ(m.tee_kind, r.tee_kind) << r.medium;
        EXPECT_EQ(m.cross_kind, r.cross_kind) << r.medium;
        EXPECT_EQ(m.substrate_kind, r.substrate_kind) << r.medium;
    }
}

// The input step's model and expressions by medium, EM-based models and the coupled line the
// main line continues on.
TEST(LegWriterModels, InputStepOfEachMedium) {
    struct step_case {
        int medium;
        bool em;
        int iport;
        std::string line, step, substrate, w2, offset;
    } cases[] = {
        {2, false, 0, "MLIN", "MSTEP$", "MSUB", "-", "-"},
        {2, true, 0, "MLIN", "MSTEPX$", "MSUB", "-", "-"},
        {2, false, 1, "MLIN", "MSTEPX$", "MSUB", q("W2@2"), q("abs(W2@2-W@1)/2.")},
        {2, true, 1, "MLIN", "MSTEPX$", "MSUB", q("W2@2"), q("abs(W2@2-W@1)/2.")},
        {2, false, 2, "MLIN", "MSTEPX$", "MSUB", q("W1@2"), q("-abs(W1@2-W@1)/2.")},
        {1, false, 1, "SLIN", "SSTEPO$", "SSUB", q("W@2"), q("abs(W@2-W@1)/2.000001")},
        {1, true, 3, "SLIN", "SSTEPO$", "SSUB", q("W@2"), q("-abs(W@2-W@1)/2.000001")},
        {1, true, 0, "SLIN", "SSTEP$", "SSUB", "-", "-"},
        {3, false, 1, "SS1LIN", "SSSTEPX$", "SPSUB", q("W2@2"), q("abs(W2@2-W@1)/2.")},
        {3, true, 1, "SS1LINX", "SSSTEPX$", "SPSUB", q("W@2"), q("abs(W@2-W@1)/2.")},
        {4, true, 2, "MS1LINX", "MSSTEPX$", "MPSUB", q("W@2"), q("-abs(W@2-W@1)/2.")},
        {5, false, 0, "SS1LIN", "SSSTEPX$", "SPSUB", "-", "-"},
        {6, false, 0, "SS1LIN", "SSSTEPX$", "SSUBL", "-", "-"},
    };
    for (const step_case& c : cases) {
        auto t = line_leg(c.medium);
        t->orvex_discretes.TavikXcomp = c.em;
        t->seg[0].iport = c.iport;
        if (c.iport != 0) t->seg[0].segGap = 0.3 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, true, c.medium);
        const recorded_schematic& s = doc.schematics.at(0);
        const std::string label = std::to_string(c.medium) + "/" + std::to_string(c.em) + "/" + std::to_string(c.iport);
        const auto lines = of_model(s, c.line);
        ASSERT_FALSE(lines.empty()) << label;
        EXPECT_EQ(lines.front()->x, 0) << label;
        EXPECT_EQ(written(*lines.front(), "W"), "0.003") << label;
        EXPECT_EQ(written(*lines.front(), "L"), "0.0015") << label;
        EXPECT_EQ(written(*lines.front(), c.substrate), q("SUB1")) << label;
        const recorded_element* step = first_of(s, c.step);
        ASSERT_NE(step, nullptr) << label;
        EXPECT_EQ(step->x, 1000) << label;
        EXPECT_EQ(written(*step, "W2"), c.w2) << label;
        EXPECT_EQ(written(*step, "Offset"), c.offset) << label;
        EXPECT_EQ(written(*step, c.substrate), q("SUB1")) << label;
        // The substrate element of the medium under its own name.
        EXPECT_EQ(of_model(s, c.substrate).size(), 1u) << label;
    }
}

// ---- the frame -----------------------------------------------------------------------------------

TEST(LegWriterFrame, MultiplexerLegHasNoInputEndAndNoNote) {
    auto t = line_leg(2);
    t->param.diplex = 1;
    const recorded_document doc = write_leg(*t, 800, 3000, false, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    EXPECT_TRUE(of_model(s, "MSTEP$").size() == 1u);  // the output step only
    const auto ports = of_model(s, "PORT");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0]->rotation, 180);
    // The input section starts at the leg's x; the substrate 500 left of it and 2500 below.
    const auto lines = of_model(s, "MLIN");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->x, 800);
    EXPECT_EQ(lines[0]->y, 3000);
    const recorded_element* sub = first_of(s, "MSUB");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->x, 300);
    EXPECT_EQ(sub->y, 5500);
    // A channel of a multiplexer writes no equations (no single-channel design) and no note;
    // its low channel writes the note.
    EXPECT_TRUE(s.equations.empty());
    EXPECT_TRUE(s.notes.empty());
    t->param.diplo = 1;
    EXPECT_FALSE(write_leg(*t, 800, 3000, false, 2).schematics.at(0).notes.empty());
}

TEST(LegWriterFrame, SkipFlagWritesSubstrateAndNoteOnly) {
    auto t = line_leg(2);
    t->orvex_discretes.cocal_ports_b = 1;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const std::vector<std::string> expected{"MSUB -500 2500 0"};
    EXPECT_EQ(placed(s), expected);
    EXPECT_TRUE(s.wires.empty());
    EXPECT_TRUE(s.equations.empty());
    ASSERT_FALSE(s.notes.empty());
    EXPECT_EQ(s.notes[0].y, -3000);
}

TEST(LegWriterFrame, NoPhysicalMediumWritesNoFeedStepSubstrateOrEquations) {
    auto t = line_leg(0);
    const recorded_document doc = write_leg(*t, 0, 0, true, 0);
    const recorded_schematic& s = doc.schematics.at(0);
    // Port, the RLGC line of the section, the end wire and the load port 400 right of it.
    const std::vector<std::string> expected{"PORT 0 0 0", "RLGC_Tx 0 0 0", "PORT 1400 0 180"};
    EXPECT_EQ(placed(s), expected);
    EXPECT_TRUE(has_wire(s, {1000, 0, 1400, 0}));
    EXPECT_TRUE(s.equations.empty());
}

TEST(LegWriterFrame, NotePlacement) {
    for (const bool multiconductor : {false, true}) {
        auto t = line_leg(2);
        const recorded_document doc = write_leg(*t, 0, 0, true, 2, multiconductor);
        const recorded_schematic& s = doc.schematics.at(0);
        ASSERT_FALSE(s.notes.empty());
        EXPECT_EQ(s.notes[0].x, multiconductor ? -2000 : 0);
        // 3000 above the topmost equation row (-2000).
        EXPECT_EQ(s.notes[0].y, -5000);
    }
}

TEST(LegWriterFrame, NoElementOrWireCollectionWritesNothing) {
    for (const char* refused : {"elements", "wires"}) {
        auto t = line_leg(2);
        const auto before = std::make_unique<transline>(*t);
        bool result = true;
        const recorded_document doc =
            write_leg(*t, 0, 0, true, 2, false, [&](recording_policies& p) { p.refused_collections.insert(refused); },
                      &result);
        EXPECT_FALSE(result) << refused;
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(s.elements.empty() && s.wires.empty() && s.equations.empty() && s.notes.empty()) << refused;
        EXPECT_TRUE(*before == *t) << refused;
    }
}

// ---- the ends ------------------------------------------------------------------------------------

// A source or load table of two points (50 + 10j ohm) over the analysis range.
void set_table(transline& t, bool source, int last) {
    for (int i = 0; i <= last; ++i) {
        const long double w = two_pi * (0.5e9 + 1e9 * i);
        if (source) {
            t.zsomega[i] = w;
            t.zs[i] = complexl(50, 10);
        } else {
            t.zlomega[i] = w;
            t.zl[i] = complexl(50, 10);
        }
    }
    (source ? t.ntabzs : t.ntabzl) = last;
}

struct port_seen {
    std::string model;
    int x, y, rotation;
    std::string value;  // "Z" of a plain port, "NET" of a data port
    bool operator==(const port_seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const port_seen& p) {
    return o << p.model << " " << p.x << " " << p.y << " " << p.rotation << " " << p.value;
}
std::vector<port_seen> ports_of(const recorded_schematic& s) {
    std::vector<port_seen> out;
    for (const recorded_element& e : s.elements)
        if (e.model == "PORT" || e.model == "PORT_TN")
            out.push_back({e.model, e.x, e.y, e.rotation, written(e, e.model == "PORT" ? "Z" : "NET")});
    return out;
}

TEST(LegWriterInputEnd, SourcePortBySourceTable) {
    struct source_case {
        const char* name;
        int ntabzs;
        bool refuse_import;
        port_seen port;
    } cases[] = {
        {"no table", -1, false, {"PORT", 0, 0, 0, "50"}},
        {"a one-entry table keeps the port", 0, false, {"PORT", 0, 0, 0, "50"}},
        {"a table of two entries: the data port", 1, false, {"PORT_TN", 0, 0, 0, data_ref("Pellarin Filter Port 1 Data")}},
        {"a table whose import failed: the plain port", 1, true, {"PORT", 0, 0, 0, "50"}},
    };
    for (const source_case& c : cases) {
        auto t = line_leg(2);
        if (c.ntabzs >= 0) set_table(*t, true, c.ntabzs);
        const recorded_document doc =
            export_leg(*t, 2, [&](recording_policies& p) { p.refuse_imports = c.refuse_import; });
        const recorded_schematic& s = doc.schematics.at(0);
        const std::vector<port_seen> ports = ports_of(s);
        ASSERT_EQ(ports.size(), 2u) << c.name;
        EXPECT_EQ(ports[0], c.port) << c.name;
        // The feed line and the step are written whatever the source.
        EXPECT_EQ(of_model(s, "MLIN").size(), 3u) << c.name;
        EXPECT_EQ(of_model(s, "MSTEP$").size(), 2u) << c.name;
        EXPECT_TRUE(checks_clean(doc, s)) << c.name;
    }
}

TEST(LegWriterInputEnd, BalancedSourcePortsAndTheSmallestSource) {
    struct balanced_case {
        const char* name;
        double rg;
        bool graphs;
        std::vector<port_seen> input_ports;
        bool ground;
    } cases[] = {
        {"graphs: one port of rg + xbrg over a ground", 50, true, {{"PORT", 0, 0, 0, "75"}}, true},
        {"no graphs: a port on each rail", 50, false, {{"PORT", 0, 0, 0, "50"}, {"PORT", 0, 1800, 0, "25"}}, false},
        {"rg 0 becomes 1e-9", 0, false, {{"PORT", 0, 0, 0, "1e-09"}, {"PORT", 0, 1800, 0, "25"}}, false},
    };
    for (const balanced_case& c : cases) {
        auto t = line_leg(2);
        t->cbal = 1;
        t->rg = c.rg;
        t->xbrg = 25;
        t->orvex_discretes.leg_graphs = c.graphs;
        ASSERT_EQ(distributed_leg_height(*t), 1800);
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        std::vector<port_seen> ports = ports_of(s);
        std::vector<port_seen> input;
        for (const port_seen& p : ports)
            if (p.rotation == 0) input.push_back(p);
        EXPECT_EQ(input, c.input_ports) << c.name;
        bool ground_under = false;
        for (const recorded_element* g : of_model(s, "GND")) ground_under = ground_under || (g->x == 0 && g->y == 1800);
        EXPECT_EQ(ground_under, c.ground) << c.name;
    }
}

TEST(LegWriterInputEnd, SubstrateShiftedForTwoStubsAtTheFirstPosition) {
    struct shift_case {
        bool second_stub;
        int ori;
        int x;
    } cases[] = {{true, 0, -1100}, {true, 1, -500}, {false, 0, -500}};
    for (const shift_case& c : cases) {
        auto t = line_leg(2);
        t->Ns = 1;
        t->seg[1] = t->seg[0];
        t->stub[1][1].stubval = 1;
        t->stub[1][1].stubori = static_cast<std::int8_t>(c.ori);
        t->stub[2][1].stubval = c.second_stub;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_element* sub = first_of(doc.schematics.at(0), "MSUB");
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->x, c.x) << c.second_stub << c.ori;
        EXPECT_EQ(sub->y, 2500);
        // The substrate's values in their order.
        EXPECT_EQ(written(*sub, "Er"), "4.4");
        EXPECT_EQ(written(*sub, "H"), "0.0016");
        EXPECT_EQ(written(*sub, "T"), "3.5e-05");
        EXPECT_EQ(written(*sub, "Name"), q("SUB1"));
    }
}

TEST(LegWriterOutputEnd, BalancedEndWithAndWithoutGraphs) {
    for (const bool graphs : {true, false}) {
        auto t = line_leg(2);
        t->cbal = 1;
        t->xbrg = 0;
        t->orvex_discretes.leg_graphs = graphs;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        std::vector<port_seen> load;
        for (const port_seen& p : ports_of(s))
            if (p.rotation == 180) load.push_back(p);
        if (graphs) {
            // The balun: transformer 200 right of the section's end, the load port of the whole
            // resistance 1300 right of it, the ground under the transformer's output.
            const recorded_element* x = first_of(s, "XFMR");
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->x, 3200);
            EXPECT_EQ(written(*x, "N"), "1");
            const std::vector<port_seen> expected{{"PORT", 4500, 0, 180, "50"}};
            EXPECT_EQ(load, expected);
            EXPECT_TRUE(has_wire(s, {3000, 0, 3200, 0}));
            EXPECT_TRUE(has_wire(s, {4200, 0, 4500, 0}));
            bool ground = false;
            for (const recorded_element* g : of_model(s, "GND")) ground = ground || (g->x == 4200 && g->y == 200);
            EXPECT_TRUE(ground);
            EXPECT_TRUE(of_model(s, "MSTEP$").size() == 1u);  // the input step only
        } else {
            EXPECT_TRUE(of_model(s, "XFMR").empty());
            const std::vector<port_seen> expected{{"PORT", 4500, 0, 180, "25"}, {"PORT", 4500, 1800, 180, "25"}};
            EXPECT_EQ(load, expected);
            // No series path to the end: the lower rail is closed by a zero resistor.
            const auto res = of_model(s, "RES");
            ASSERT_EQ(res.size(), 1u);
            EXPECT_EQ(res[0]->x, 3000);
            EXPECT_EQ(res[0]->y, 1800);
            EXPECT_TRUE(has_wire(s, {4000, 1800, 4500, 1800}));
        }
    }
}

TEST(LegWriterOutputEnd, LoadTableGivesTheDataPortWithoutStepOrFeed) {
    struct load_case {
        const char* name;
        bool lzmode;
        int choice;
        bool refuse_import;
        port_seen port;
    } cases[] = {
        {"complex load simulated whole", true, 1, false, {"PORT_TN", 2500, 0, 180, data_ref("Pellarin Filter Port 2 Data")}},
        {"complex load, import refused: the plain port", true, 1, true, {"PORT", 2500, 0, 180, "50"}},
        {"complex load on the line-impedance port: rg", true, 0, false, {"PORT", 2500, 0, 180, "40"}},
    };
    for (const load_case& c : cases) {
        auto t = line_leg(2);
        t->rg = 40;
        set_table(*t, false, 1);
        t->lzmode = c.lzmode;
        t->son_export_mode = c.choice;
        const recorded_document doc =
            export_leg(*t, 2, [&](recording_policies& p) { p.refuse_imports = c.refuse_import; });
        const recorded_schematic& s = doc.schematics.at(0);
        const std::vector<port_seen> ports = ports_of(s);
        ASSERT_EQ(ports.size(), 2u) << c.name;
        EXPECT_EQ(ports[1], c.port) << c.name;
        EXPECT_EQ(of_model(s, "MSTEP$").size(), 1u) << c.name;
        EXPECT_EQ(of_model(s, "MLIN").size(), 2u) << c.name;
        if (c.port.model == "PORT_TN") {
            EXPECT_EQ(written(*first_of(s, "PORT_TN"), "NP"), "1") << c.name;
        }
    }
}

TEST(LegWriterOutputEnd, CoupledLastSegmentStep) {
    struct coupled_case {
        int medium;
        bool em;
        int ns, iport;
        std::string step, w1, offset;
    } cases[] = {
        {2, false, 0, 1, "MSTEPX$", q("W2@1"), q("-abs(W@2-W2@1)/2.")},
        {2, false, 1, 1, "MSTEPX$", q("W1@1"), q("abs(W@2-W1@1)/2.")},
        {2, false, 1, 2, "MSTEPX$", q("W2@1"), q("-abs(W@2-W2@1)/2.")},
        {1, false, 1, 1, "SSTEPO$", q("W@1"), q("abs(W@2-W@1)/2.000001")},
        {1, false, 0, 1, "SSTEPO$", q("W@1"), q("-abs(W@2-W@1)/2.000001")},
        {3, true, 1, 1, "SSSTEPX$", q("W@1"), q("abs(W@2-W@1)/2.")},
        {4, false, 1, 1, "MSSTEPX$", q("W1@1"), q("abs(W@2-W1@1)/2.")},
    };
    for (const coupled_case& c : cases) {
        auto t = line_leg(c.medium);
        t->orvex_discretes.TavikXcomp = c.em;
        t->Ns = c.ns;
        tseg& last = t->seg[c.ns];
        last = t->seg[0];
        last.iport = c.iport;
        last.segGap = 0.3 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, true, c.medium);
        const auto steps = of_model(doc.schematics.at(0), c.step);
        ASSERT_FALSE(steps.empty());
        const recorded_element& step = *steps.back();
        const std::string label = std::to_string(c.medium) + "/" + std::to_string(c.ns) + "/" + std::to_string(c.iport);
        EXPECT_EQ(written(step, "W1"), c.w1) << label;
        EXPECT_EQ(written(step, "Offset"), c.offset) << label;
    }
}

// A port section (a coupled pair the main line leaves on its far line) lowers the main rail by
// 500 for the rest of the leg: the output step, feed line and load port continue from the
// pair's far lower corner, not from the rail the leg started on.
TEST(LegWriterOutputEnd, PortSectionLowersTheOutputEnd) {
    struct end_case {
        int medium, iport;
        int end_y;
    } cases[] = {
        {2, 0, 0}, {2, 1, 0}, {2, 2, 500}, {2, 3, 500}, {0, 2, 500}, {0, 3, 500},
    };
    for (const end_case& c : cases) {
        auto t = line_leg(c.medium);
        t->Ns = 1;
        t->seg[0].seglseg = 0;
        tseg& last = t->seg[1];
        last = t->seg[0];
        last.seglseg = 1;
        last.iport = c.iport;
        last.segGap = 0.3 * mm;
        if (c.medium == 0) {
            last.Zo = 50;
            last.Lo = 250e-9L;
            last.Co = 100e-12L;
        }
        const recorded_document doc = write_leg(*t, 0, 0, true, c.medium);
        const recorded_schematic& s = doc.schematics.at(0);
        const std::string label = std::to_string(c.medium) + "/" + std::to_string(c.iport);
        const std::vector<port_seen> ports = ports_of(s);
        ASSERT_EQ(ports.size(), 2u) << label;
        EXPECT_EQ(ports[0].y, 0) << label;
        EXPECT_EQ(ports[1].y, c.end_y) << label << "\n" << doc.text();
        if (c.medium == 0) {
            // The rail's closing wire runs on the lowered rail into the port.
            EXPECT_TRUE(has_wire(s, {ports[1].x - 400, c.end_y, ports[1].x, c.end_y})) << label << "\n" << doc.text();
            continue;
        }
        const auto steps = of_model(s, c.iport != 0 ? "MSTEPX$" : "MSTEP$");
        const auto feeds = of_model(s, "MLIN");
        ASSERT_FALSE(feeds.empty()) << label;
        EXPECT_EQ(feeds.back()->y, c.end_y) << label;  // the output feed line is written last but the port
        ASSERT_FALSE(steps.empty()) << label;
        const recorded_element& step = *steps.back();
        EXPECT_EQ(step.y, c.end_y) << label;
        if (c.iport >= 2) {
            // The pair's far line ends at its lower right corner, where the step begins.
            const recorded_element* pair = nullptr;
            for (const recorded_element& e : s.elements)
                if (e.model.find("CLIN") != std::string::npos) pair = &e;
            ASSERT_NE(pair, nullptr) << label << "\n" << doc.text();
            EXPECT_EQ(std::make_pair(step.x, step.y), std::make_pair(pair->x + 1000, pair->y + 500)) << label;
        }
    }
}

TEST(LegWriterOutputEnd, NoMediumEndsByWireOrZeroResistor) {
    struct medium0_case {
        const char* name;
        long double length;
        int ori;  // of the last position's row-1 stub
        int port_x;
        bool resistor;
    } cases[] = {
        {"a line: wire to the port 400 right", 20 * mm, 1, 1400, false},
        {"no line after a shunt position: zero resistor, port 1000 right", 0, 0, 1000, true},
        {"no line after a series position: zero resistor, port 400 right", 0, 1, 400, true},
    };
    for (const medium0_case& c : cases) {
        auto t = line_leg(0);
        t->seg[0].So = c.length;
        t->stub[1][0].stubori = static_cast<std::int8_t>(c.ori);
        const recorded_document doc = write_leg(*t, 0, 0, true, 0);
        const recorded_schematic& s = doc.schematics.at(0);
        const std::vector<port_seen> ports = ports_of(s);
        ASSERT_EQ(ports.size(), 2u) << c.name;
        EXPECT_EQ(ports[1].x, c.port_x) << c.name;
        EXPECT_EQ(of_model(s, "RES").size(), c.resistor ? 1u : 0u) << c.name;
    }
}

// The balanced end under each combination of source and load tables: the load port follows
// the load, not the source.
TEST(LegWriterOutputEnd, BalunEndUnderSourceAndLoadTables) {
    for (const bool source_table : {false, true})
        for (const bool load_table : {false, true}) {
            auto t = line_leg(2);
            t->cbal = 1;
            t->orvex_discretes.leg_graphs = 1;
            t->orvex_discretes.TavikS21 = 1;
            if (source_table) set_table(*t, true, 1);
            if (load_table) {
                set_table(*t, false, 1);
                t->lzmode = 1;
                t->son_export_mode = 1;
            }
            const recorded_document doc = export_leg(*t, 2);
            const recorded_schematic& s = doc.schematics.at(0);
            const std::vector<port_seen> ports = ports_of(s);
            ASSERT_EQ(ports.size(), 2u) << source_table << load_table;
            EXPECT_EQ(ports[0].model, source_table ? "PORT_TN" : "PORT") << source_table << load_table;
            const port_seen load = load_table ? port_seen{"PORT_TN", 4500, 0, 180, data_ref("Pellarin Filter Port 2 Data")}
                                              : port_seen{"PORT", 4500, 0, 180, "50"};
            EXPECT_EQ(ports[1], load) << source_table << load_table;
            EXPECT_TRUE(checks_clean(doc, s)) << source_table << load_table;
        }
}

// ---- the geometry equations ----------------------------------------------------------------------

TEST(LegWriterEquations, NoEquationCollectionStoresNoNumber) {
    for (const bool refused : {false, true}) {
        auto t = line_leg(2);
        t->param.Tstub = 1;  // stub-first: the first block numbers segment 1
        t->Ns = 1;
        t->seg[1] = t->seg[0];
        const recorded_document doc = write_leg(*t, 0, 0, true, 2, false, [&](recording_policies& p) {
            if (refused) p.refused_collections.insert("equations");
        });
        EXPECT_EQ(doc.schematics.at(0).equations.empty(), refused);
        // Segment 1 is then placed as the last position's section, whose stub-first placeholder
        // number it keeps either way.
        EXPECT_EQ(t->seg[1].host_element_number, -200);
    }
}

TEST(LegWriterEquations, ZeroValueAndNegativeNumbers) {
    auto t = line_leg(2);
    t->seg[0].segWid = 0;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_equation* w = equation_named(doc.schematics.at(0), "W1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text, "W1=0");
    EXPECT_EQ(w->upper, 0.0);
    EXPECT_EQ(w->lower, 0.0);

    // A negative variable number prints without its sign; its row counts with the sign.
    recording_host host;
    {
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        auto leg = line_leg(2);
        detail::stub_geometry_writer writer(*s, *leg, 0, 0, true, 2, false, false);
        writer.variable_count = 2;
        const ref<equations> eqs = s->equations();
        writer.equation(*eqs, "W", -3, 1.5, 1400, {true, true});
        EXPECT_EQ(writer.top_y, -2500);
    }
    const recorded_document written_doc = host.document();
    const recorded_equation& e = written_doc.schematics.at(0).equations.at(0);
    EXPECT_EQ(e.text, "W3=1.5");
    EXPECT_EQ(e.y, 100 * (-3 - 2) - 800 - 1200);
    EXPECT_TRUE(e.tune && e.optimize && e.constrained);
    EXPECT_EQ(e.upper, 1.15 * 1.5);
    EXPECT_EQ(e.lower, 0.85 * 1.5);
}

TEST(LegWriterEquations, GridMovesWithSplitStubsAndShapes) {
    struct grid_case {
        const char* name;
        void (*setup)(param&);
        int w_x, w_y;
    } cases[] = {
        {"plain", [](param&) {}, 1400, -2000},
        {"split stubs: 1000 up, 2000 left", [](param& p) { p.Tsplit = 1; }, -600, -3000},
        {"split stubs and a shape: 1200 more left", [](param& p) { p.Tsplit = 1; p.Tshape = 2; }, -1800, -3000},
        {"alternate stubs", [](param& p) { p.Taltstub = 1; }, -600, -3000},
        {"band stop without comb", [](param& p) { p.bstop = 1; }, -600, -3000},
        {"band stop with comb", [](param& p) { p.bstop = 1; p.Tcomb = 1; }, 1400, -2000},
    };
    for (const grid_case& c : cases) {
        auto t = line_leg(2);
        c.setup(t->param);
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_equation* w = equation_named(doc.schematics.at(0), "W1");
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->x, c.w_x) << c.name;
        EXPECT_EQ(w->y, c.w_y) << c.name;
    }
}

// ---- layout flags, counting pass and first equations ---------------------------------------------

TEST(LegWriterFirstEquations, StubFirstNumbersTheFirstSectionZero) {
    for (const bool second : {false, true}) {
        auto t = line_leg(2);
        t->param.Tstub = 1;
        t->Ns = 2;
        t->seg[1] = t->seg[2] = t->seg[0];
        t->seg[2].segWid = 2.5 * mm;
        t->seg[2].So = 12 * mm;
        if (second) t->seg[1].segWid = 0;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        // Rows: segments 0, 1 and 2 each count one: W0 sits two rows above the grid base.
        const recorded_equation* w = equation_named(s, "W0");
        const recorded_equation* l = equation_named(s, "S0");
        ASSERT_NE(w, nullptr);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(w->text, second ? "W0=0.0025" : "W0=0.0015");
        EXPECT_EQ(l->text, second ? "S0=0.012" : "S0=0.02");
        EXPECT_EQ(w->x, 1400);
        EXPECT_EQ(l->x, 2400);
        EXPECT_EQ(w->y, 100 * (0 - 3) - 800 - 1200);
        // The width has its limits only; the length is constrained, not tuned (no tuned stub).
        EXPECT_FALSE(w->tune || w->optimize || w->constrained);
        EXPECT_EQ(w->upper, 1.15 * (second ? 0.0025 : 0.0015));
        EXPECT_TRUE(l->constrained && !l->tune);
        // The sections are then placed with the stub-first placeholders: -100, and -200 at the
        // last position.
        EXPECT_EQ(t->seg[1].host_element_number, -100);
        EXPECT_EQ(t->seg[2].host_element_number, -200);
        // The input section has no equations of its own in the stub-first layout, and its
        // element takes the placeholder number.
        EXPECT_EQ(equation_named(s, "W1"), nullptr);
        EXPECT_EQ(t->seg[0].host_element_number, -200);
    }
}

TEST(LegWriterFirstEquations, PairFirstLayoutColumnsAndCount) {
    auto t = line_leg(2);
    t->Ns = 3;
    t->seg[1] = t->seg[3] = t->seg[0];
    t->seg[2].So = 0;
    for (int row : {1, 2}) {
        tstub& st = t->stub[row][1];
        st.stubval = 1;
        st.stubori = 0;
        st.stublshort = 1;
        st.stubWid = 0.8 * mm;
        st.stubSo = 9 * mm;
        st.stublseg = 1;
    }
    t->stub[1][3].stubval = 1;  // a row-1 stub elsewhere does not count in this layout
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* w = equation_named(s, "W1");
    ASSERT_NE(w, nullptr);
    // Rows: segments 0, 1, 3 and the stub at position 1.
    EXPECT_EQ(w->y, 100 * (1 - 4) - 800 - 1200);
    ASSERT_GE(s.equations.size(), 2u);
    EXPECT_EQ(s.equations[0].text, "W1=0.0008");
    EXPECT_EQ(s.equations[0].x, 200);
    EXPECT_EQ(s.equations[1].text, "S1=0.009");
    EXPECT_EQ(s.equations[1].x, 1200);
    EXPECT_TRUE(s.equations[1].tune);
    EXPECT_EQ(t->stub[1][1].host_element_number, 1);
}

TEST(LegWriterFirstEquations, MergedStubsCountOneRow) {
    for (const bool merging : {true, false}) {
        auto t = line_leg(2);
        t->Ns = 3;
        t->seg[2] = t->seg[3] = t->seg[0];
        t->seg[1].So = 0;
        for (int i = 1; i <= 3; ++i) t->stub[1][i].stubval = 1;
        host_export.orvex_equal_stub_ok = merging;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        host_export.orvex_equal_stub_ok = true;
        const recorded_equation* w = equation_named(doc.schematics.at(0), "W1");
        ASSERT_NE(w, nullptr);
        // Segments 0, 2 and 3, stubs 1 and 3, and stub 2 unless it shares stub 1's variable.
        const int count = merging ? 5 : 6;
        EXPECT_EQ(w->y, 100 * (1 - count) - 800 - 1200) << merging;
    }
}

TEST(LegWriterFirstEquations, SymmetricLumpedInputWithLineOutput) {
    auto t = line_leg(2);
    t->Ns = 1;
    t->lsym = 1;
    t->seg[1] = t->seg[0];
    t->seg[1].segWid = 1.1 * mm;
    t->seg[1].So = 7 * mm;
    tseg& g = t->seg[0];
    g.lump = g.lcap = g.lind = 1;
    g.capval = 2.2e-12L;
    g.indval = 4.7e-9L;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    std::vector<std::string> texts;
    std::vector<int> columns;
    for (const recorded_equation& e : s.equations) {
        texts.push_back(e.text);
        columns.push_back(e.x);
    }
    const std::vector<std::string> expected{"W1=0.0011", "S1=0.007", "C1=2.2e-12", "L1=4.7e-09"};
    EXPECT_EQ(texts, expected);
    const std::vector<int> expected_columns{1400, 2400, 3600, 4800};
    EXPECT_EQ(columns, expected_columns);
    EXPECT_EQ(t->seg[1].host_element_number, 1);
    EXPECT_EQ(t->seg[0].host_element_number, 1);
}

TEST(LegWriterFirstEquations, SeriesCapacitorColumnAndRow) {
    for (const bool pair_first : {false, true}) {
        auto t = line_leg(2);
        t->seg[0].segtc = 1e-12L;
        if (pair_first) {
            t->Ns = 2;
            t->seg[1] = t->seg[0];
            t->seg[1].segtc = 0;
            t->seg[2].So = 0;
            for (int row : {1, 2}) {
                t->stub[row][1].stubval = 1;
                t->stub[row][1].stubori = 0;
                t->stub[row][1].stublshort = 1;
                t->stub[row][1].stubWid = 1 * mm;
                t->stub[row][1].stubSo = 5 * mm;
            }
        }
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        const recorded_equation* c = equation_named(s, "C1");
        const recorded_equation* w = nullptr;
        for (const recorded_equation& e : s.equations)
            if (e.text.rfind("S1=0.02", 0) == 0) w = &e;
        ASSERT_NE(c, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(c->text, "C1=1e-12");
        // 200 left of the lumped C column outside the pair-first layout, on it inside; one row
        // offset lower than the section's other equations.
        EXPECT_EQ(c->x, pair_first ? 2400 : 3400) << pair_first;
        EXPECT_EQ(c->y, w->y + 1200) << pair_first;
        EXPECT_TRUE(c->tune && c->optimize && c->constrained);
    }
}

TEST(LegWriterFirstEquations, CoupledTopologyLeavesTheInputSectionOut) {
    for (const bool multiconductor : {false, true}) {
        auto t = line_leg(2);
        t->topology_kind = 1;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2, multiconductor);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_EQ(s.equations.empty(), !multiconductor);
        bool section = false;
        for (const recorded_element* e : of_model(s, "MLIN")) section = section || e->x == 1500;
        EXPECT_EQ(section, multiconductor);
    }
}

// ---- the input section ---------------------------------------------------------------------------

TEST(LegWriterInputSection, EmptyBalancedSectionBeforeALineStub) {
    auto t = line_leg(2);
    t->Ns = 1;
    t->cbal = 1;
    t->seg[0].So = 0;
    t->seg[1] = line_leg(2)->seg[0];
    t->stub[1][1].stubval = 1;
    t->stub[2][1].stubval = 1;
    t->stub[2][1].stublseg = 1;
    const int bottom = distributed_leg_height(*t);
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    EXPECT_TRUE(has_wire(s, {1000, 0, 1500, 0}));
    EXPECT_TRUE(has_wire(s, {1000, bottom, 1500, bottom}));
    // No input step and no input section element: the running x 500 on where the first
    // position begins; its two series stubs (a column at x 1500) take 1000, its line section
    // (between the rails at 2500) 1000 more before the output end.
    const auto lines = of_model(s, "MLIN");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]->x, 2500);
    EXPECT_GT(lines[1]->y, 0);
    EXPECT_LT(lines[1]->y, bottom);
    const auto steps = of_model(s, "MSTEP$");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->x, 3500);
    EXPECT_TRUE(has_wire(s, {1500, 0, 1500, -1400}));
}

TEST(LegWriterInputSection, MarkedSectionLeadsToBothRails) {
    auto t = line_leg(2);
    t->Ns = 1;
    t->lbal[1] = 1;
    t->seg[1] = t->seg[0];
    const int bottom = distributed_leg_height(*t);
    const int mid = ((bottom / 2 + 99) / 100) * 100 - 100;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    // The ground at the start of the bottom rail.
    bool ground = false;
    for (const recorded_element* g : of_model(s, "GND")) ground = ground || (g->x == 1500 && g->y == bottom);
    EXPECT_TRUE(ground);
    // The section on the mid row, four leads, the rail pieces 1000 to 1500 right of it.
    bool section = false;
    for (const recorded_element* e : of_model(s, "MLIN")) section = section || (e->x == 1500 && e->y == mid);
    EXPECT_TRUE(section);
    for (const recorded_wire w : {recorded_wire{1500, 0, 1500, mid}, recorded_wire{2500, 0, 2500, mid},
                                  recorded_wire{1500, bottom, 1500, mid + 300},
                                  recorded_wire{2500, bottom, 2500, mid + 300}, recorded_wire{2500, 0, 3000, 0},
                                  recorded_wire{2500, bottom, 3000, bottom}})
        EXPECT_TRUE(has_wire(s, w)) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
    EXPECT_EQ(t->seg[0].host_element_number, 0);
}

// A coupled input section that continues on line 2 or 3 lowers the main rail of every later
// element by 500; a lumped one does not.
TEST(LegWriterInputSection, CoupledLineLowersTheMainRail) {
    struct rail_case {
        int iport;
        bool lumped;
        int main_y;
    } cases[] = {{3, false, 500}, {2, false, 500}, {1, false, 0}, {3, true, 0}};
    for (const rail_case& c : cases) {
        recording_host host;
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        auto t = line_leg(2);
        t->Ns = 1;
        t->seg[1] = t->seg[0];
        t->seg[0].iport = c.iport;
        t->seg[0].segGap = 0.3 * mm;
        t->seg[0].lump = t->seg[0].lcap = c.lumped;
        detail::stub_geometry_writer writer(*s, *t, 0, 0, true, 2, false, false);
        EXPECT_TRUE(writer.run());
        EXPECT_EQ(writer.main_y, c.main_y) << c.iport << c.lumped;
    }
}

// Where the output step lands tells how far the input section moved the running x.
int output_step_x(const recorded_schematic& s, const std::string& model = "MSTEP$") {
    const auto steps = of_model(s, model);
    return steps.empty() ? -1 : steps.back()->x;
}

TEST(LegWriterInputSection, SeriesCapacitorSpans) {
    struct span_case {
        const char* name;
        long double q, rs, rp, xr;
        int step_x;
    } cases[] = {
        {"span 1000, no fourth value: nothing", 50, 0, 0, 0, 2500},
        {"span 2000 (Q and series loss): 400 and the tail's 1000", 50, 0.1, 0, 0, 3900},
        {"span 1300 with a fourth value: nothing", 50, 0, 0, 1e-9, 2500},
        {"span 1800 with a fourth value: 400", 0, 0.1, 0, 1e-9, 2900},
        {"span 2000 with a fourth value: 600", 0, 0, 1e4, 1e-9, 3100},
    };
    for (const span_case& c : cases) {
        auto t = line_leg(2);
        t->Ns = 1;
        t->seg[1] = t->seg[0];
        tseg& g = t->seg[0];
        g.segtc = 1e-12L;
        g.segtcq = c.q;
        g.segtcrs = c.rs;
        g.segtcrp = c.rp;
        g.segtcXr = c.xr;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        // The position-1 line section takes 1000 before the output step.
        EXPECT_EQ(output_step_x(doc.schematics.at(0)), c.step_x + 1000) << c.name;
    }
}

TEST(LegWriterInputSection, LumpedSectionAdvances) {
    struct lumped_case {
        const char* name;
        bool cap, ind, parallel;
        long double capq, caprs, caprp, indq, indrs, indrp;
        int step_x;
    } cases[] = {
        {"parallel capacitor: no tail", true, false, true, 0, 0, 0, 0, 0, 0, 1500},
        {"parallel capacitor with losses", true, false, true, 50, 0, 1e4, 0, 0, 0, 2500},
        {"series capacitor", true, false, false, 0, 0, 0, 0, 0, 0, 2500},
        {"series capacitor with Q and series loss", true, false, false, 50, 0.1, 0, 0, 0, 0, 3500},
        {"inductor", false, true, false, 0, 0, 0, 0, 0, 0, 2500},
        {"inductor with series loss", false, true, false, 0, 0, 0, 0, 0.1, 0, 3000},
        {"inductor with series loss and Q", false, true, false, 0, 0, 0, 50, 0.1, 0, 3500},
        {"parallel LC: 500 before, 500 and the tail", true, true, true, 0, 0, 0, 0, 0, 0, 3500},
        {"parallel LC with inductor losses", true, true, true, 0, 0, 0, 50, 0.1, 0, 4000},
        {"series LC", true, true, false, 0, 0, 0, 0, 0, 0, 2800},
        {"series LC with series loss", true, true, false, 0, 0.1, 0, 0, 0, 0, 3300},
        {"series LC with series loss and Q", true, true, false, 50, 0.1, 0, 0, 0, 0, 3800},
        {"series LC with parallel loss", true, true, false, 0, 0, 1e4, 0, 0, 0, 3500},
    };
    for (const lumped_case& c : cases) {
        auto t = line_leg(2);
        t->Ns = 1;
        t->seg[1] = t->seg[0];
        tseg& g = t->seg[0];
        g.lump = 1;
        g.lcap = c.cap;
        g.lind = c.ind;
        g.lumppar = c.parallel;
        g.capval = 1e-12L;
        g.indval = 1e-9L;
        g.capq = c.capq;
        g.caprs = c.caprs;
        g.caprp = c.caprp;
        g.indq = c.indq;
        g.indrs = c.indrs;
        g.indrp = c.indrp;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        // The position-1 line section takes 1000 before the output step.
        EXPECT_EQ(output_step_x(doc.schematics.at(0)), c.step_x + 1000) << c.name;
    }
}

// ---- outside checks ------------------------------------------------------------------------------

// The value a parameter text of an element evaluates to over the schematic's equations, in the
// project's units; none when the text names another element's parameter or is no expression.
std::optional<double> evaluated(const recorded_schematic& s, const recorded_element& e, const std::string& parameter) {
    const std::string w = written(e, parameter);
    if (w.size() < 2 || w.front() != '"') return std::nullopt;
    const std::string text = w.substr(1, w.size() - 2);
    double v = 0;
    std::vector<std::string> undefined;
    if (text.find('@') != std::string::npos || !evaluate_expression(text, schematic_equations(s), v, undefined))
        return std::nullopt;
    return v;
}

void expect_design_digits(std::optional<double> got, long double design, double factor, const std::string& what) {
    ASSERT_TRUE(got.has_value()) << what;
    const double expected = static_cast<double>(design) / factor;
    EXPECT_LE(std::fabs(*got - expected), 1e-11 * std::fabs(expected)) << what << ": " << *got << " for " << expected;
}

// The geometry the host would build from the equations is the geometry the program designed,
// within the 12 digits the equations carry (the host builds it, so the equations carry the
// design, not the window's display), under millimetre, picofarad and nanohenry units.
TEST(LegWriterOutside, EvaluatedGeometryEqualsTheDesign) {
    const auto units = [](recording_policies& p) {
        p.unit_multipliers[2] = 1e-12;
        p.unit_multipliers[3] = 1e-9;
        p.unit_multipliers[6] = 1e-3;
    };
    // A coupled microstrip section: width, gap and length.
    {
        auto t = line_leg(2);
        tseg& g = t->seg[0];
        g.segWid = 1.234567 * mm;
        g.So = 17.89123 * mm;
        g.segGap = 0.3456789 * mm;
        g.iport = 2;
        const recorded_document doc = export_leg(*t, 2, units);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(checks_clean(doc, s));
        ASSERT_NE(equation_named(s, "W1"), nullptr);
        EXPECT_EQ(equation_named(s, "W1")->text, "W1=1.234567");
        EXPECT_EQ(equation_named(s, "G1")->text, "G1=0.3456789");
        EXPECT_EQ(equation_named(s, "S1")->text, "S1=17.89123");
        int checked = 0;
        for (const recorded_element& e : s.elements) {
            if (e.model != "M2CLIN") continue;
            expect_design_digits(evaluated(s, e, "W1"), g.segWid, 1e-3, "W1");
            expect_design_digits(evaluated(s, e, "W2"), g.segWid, 1e-3, "W2");
            expect_design_digits(evaluated(s, e, "S"), g.segGap, 1e-3, "S");
            expect_design_digits(evaluated(s, e, "L"), g.So, 1e-3, "L");
            ++checked;
        }
        EXPECT_EQ(checked, 1) << doc.text();
    }
    // A lumped series LC section: its capacitance and inductance.
    {
        auto t = line_leg(2);
        tseg& g = t->seg[0];
        g.lump = g.lcap = g.lind = 1;
        g.capval = 2.345678e-12L;
        g.indval = 8.765432e-9L;
        const recorded_document doc = export_leg(*t, 2, units);
        const recorded_schematic& s = doc.schematics.at(0);
        // The section's pins meet the two steps, whose pins the checks do not know.
        EXPECT_TRUE(checks_clean(doc, s, {{1500, 0}, {2800, 0}}));
        EXPECT_EQ(of_model(s, "MSTEP$").at(1)->x, 2800);
        EXPECT_EQ(equation_named(s, "C1")->text, "C1=2.345678");
        EXPECT_EQ(equation_named(s, "L1")->text, "L1=8.765432");
        int checked = 0;
        for (const recorded_element& e : s.elements) {
            if (const std::optional<double> c = evaluated(s, e, "C")) {
                expect_design_digits(c, g.capval, 1e-12, "C");
                ++checked;
            }
            if (const std::optional<double> l = evaluated(s, e, "L")) {
                expect_design_digits(l, g.indval, 1e-9, "L");
                ++checked;
            }
        }
        EXPECT_EQ(checked, 2) << doc.text();
    }
}

// A leg without a physical medium: the document's netlist (a line section as an LTRA line, a
// lumped section as its parts) through ngspice agrees with the program's own line analysis of a
// copy of the leg that carries the values the host was given.
TEST(LegWriterOutside, NoMediumLegThroughNgspiceMatchesTheLineAnalysis) {
    for (const bool lumped : {false, true}) {
        auto t = line_leg(0);
        t->rl = 75;
        tseg& g = t->seg[0];
        if (lumped) {
            g.So = 0.01;
            g.lump = g.lcap = g.lind = 1;
            g.capval = 2e-12L;
            g.indval = 10e-9L;
        } else {
            g.So = 0.1;
            g.Lo = 250e-9L;
            g.Ro = 0.5;
            g.Co = 100e-12L;
            g.Go = 0;  // ngspice's LTRA takes no conductance together with a resistance
            g.Zo = 50;
        }
        const recorded_document doc = export_leg(*t, 0);
        const recorded_schematic& s = doc.schematics.at(0);
        const auto parts = of_model(s, lumped ? "SLC" : "RLGC_Tx");
        ASSERT_EQ(parts.size(), 1u) << doc.text();
        const auto number = [&](const char* name) { return std::stold(written(*parts[0], name)); };
        auto copy = std::make_unique<transline>(*t);
        tseg& c = copy->seg[0];
        if (lumped) {
            c.capval = number("C");
            c.indval = number("L");
        } else {
            c.So = number("Len");
            c.Lo = number("L");
            c.Ro = number("R");
            c.Co = number("C");
            c.Go = number("G");
        }
        const document_netlist n = write_document_netlist(s);
        std::vector<int> nodes;
        for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
        ASSERT_EQ(nodes.size(), 2u) << n.text;
        const calvera::testing::node_simulation sim = calvera::testing::simulate_nodes(n.text, nodes);
        ASSERT_EQ(sim.points.size(), s.frequencies.size()) << sim.log << n.text;
        for (const calvera::testing::node_sample& pt : sim.points) {
            const complexl h = copy->transfer_at(two_pi * pt.f);
            const std::complex<double> mine(static_cast<double>(h.re), static_cast<double>(h.im));
            EXPECT_LE(std::abs(mine - pt.v[1]), 1e-6) << lumped << " " << pt.f << " " << mine << " " << pt.v[1];
        }
    }
}
}  // namespace
}  // namespace calvera::host

// ---- positions: stub copies, stub variables and the stubs of orientations 0 and 1

namespace calvera::host {
namespace {

// A single-channel microstrip leg: a fixed input line, then `n` positions each with a shunt
// open stub in row 1 and a tunable line after it (the last position without a line). The
// counting pass gives it 2n - 1 equation rows.
std::unique_ptr<transline> stub_leg(int n) {
    auto t = line_leg(2);
    t->seg[0].seglseg = 0;
    t->Ns = n;
    for (int i = 1; i <= n; ++i) {
        tstub& s = t->stub[1][i];
        s.stubval = 1;
        s.stubori = 0;
        s.stubWid = (1 + 0.1 * i) * mm;
        s.stubSo = (10 + i) * mm;
        s.stubtximp = 2;
        t->seg[i] = t->seg[0];
        t->seg[i].seglseg = 1;
    }
    t->seg[n].So = 0;
    return t;
}

const recorded_element* element_at(const recorded_schematic& s, int x, int y) {
    for (const recorded_element& e : s.elements)
        if (e.x == x && e.y == y) return &e;
    return nullptr;
}

std::vector<std::string> equation_texts(const recorded_schematic& s) {
    std::vector<std::string> out;
    for (const recorded_equation& e : s.equations) out.push_back(e.text);
    return out;
}

TEST(LegWriterPositions, SkipFlagWritesNoPosition) {
    auto t = stub_leg(3);
    t->orvex_discretes.cocal_ports_b = 1;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    EXPECT_EQ(placed(s), std::vector<std::string>{"MSUB -500 2500 0"});
    EXPECT_TRUE(s.equations.empty());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t->stub[1][i].host_element_number, 0);
}

TEST(LegWriterStubEquations, GridOfTheFirstStubs) {
    auto t = stub_leg(2);  // variable count 3
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* w1 = equation_named(s, "W1");
    const recorded_equation* s1 = equation_named(s, "S1");
    const recorded_equation* w2 = equation_named(s, "W2");
    ASSERT_TRUE(w1 && s1 && w2);
    EXPECT_EQ(w1->text, "W1=0.0011");
    EXPECT_EQ(s1->text, "S1=0.011");
    EXPECT_EQ(std::make_pair(w1->x, w1->y), std::make_pair(1400, -2200));
    EXPECT_EQ(std::make_pair(s1->x, s1->y), std::make_pair(2400, -2200));
    // Row 2 is the tunable line after the first stub; the second stub takes row 3.
    EXPECT_EQ(std::make_pair(w2->x, w2->y), std::make_pair(1400, -2100));
    EXPECT_EQ(w2->text, "W2=0.0015");
    ASSERT_NE(equation_named(s, "W3"), nullptr);
    EXPECT_EQ(equation_named(s, "W3")->text, "W3=0.0012");
    EXPECT_EQ(equation_named(s, "W3")->y, -2000);
    EXPECT_EQ(t->seg[1].host_element_number, 2);
    EXPECT_EQ(equation_named(s, "A1"), nullptr);
    // Straight open stubs: width and length tuned; every equation within 15 %.
    for (const recorded_equation& e : s.equations) {
        EXPECT_TRUE(e.constrained) << e.text;
        ASSERT_TRUE(e.upper && e.lower) << e.text;
        const double v = std::stod(e.text.substr(e.text.find('=') + 1));
        EXPECT_NEAR(*e.upper, 1.15 * v, 1e-3 * v) << e.text;
        EXPECT_NEAR(*e.lower, 0.85 * v, 1e-3 * v) << e.text;
    }
    EXPECT_TRUE(w1->tune && s1->tune);
    EXPECT_EQ(t->stub[1][1].host_element_number, 1);
    EXPECT_EQ(t->stub[1][2].host_element_number, 3);
}

TEST(LegWriterStubEquations, ShapedStubAngleAndWhichOneIsTuned) {
    struct row {
        const char* what;
        int shape;
        double degrees;
        bool fixed_angle;
        bool width_tuned, angle_tuned;
    };
    const row rows[] = {
        {"delta below 120", 1, 100, false, false, true},
        {"delta at 120", 1, 120, false, true, false},
        {"delta below 120, angle fixed", 1, 100, true, true, false},
        {"radial just under 120", 2, 120 * 0.99999999995, false, true, false},
        {"radial below 120", 2, 119, false, false, true},
    };
    for (const row& r : rows) {
        auto t = stub_leg(2);
        tstub& s = t->stub[1][1];
        s.stubishape = r.shape;
        s.stubradang = r.degrees * M_PI / 180;
        s.stublfixangwid = r.fixed_angle;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& sch = doc.schematics.at(0);
        const recorded_equation* w = equation_named(sch, "W1");
        const recorded_equation* a = equation_named(sch, "A1");
        ASSERT_TRUE(w && a) << r.what;
        EXPECT_EQ(w->tune, r.width_tuned) << r.what;
        EXPECT_EQ(a->tune, r.angle_tuned) << r.what;
        EXPECT_EQ(std::make_pair(a->x, a->y), std::make_pair(3600, -2200)) << r.what;
        EXPECT_NEAR(std::stod(a->text.substr(3)), r.degrees * M_PI / 180, 1e-3) << r.what;
    }
}

TEST(LegWriterStubEquations, CoupledSegmentUntunesWidthsAndMovesLengths) {
    auto t = stub_leg(2);
    t->seg[1].iport = 2;
    t->seg[1].segGap = 0.2 * mm;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* w1 = equation_named(s, "W1");
    const recorded_equation* s1 = equation_named(s, "S1");
    ASSERT_TRUE(w1 && s1);
    EXPECT_FALSE(w1->tune);
    EXPECT_EQ(s1->x, 3400);
}

TEST(LegWriterStubEquations, SymmetricLegNumbersMirroredStubsOnce) {
    auto t = stub_leg(5);
    t->lsym = 1;
    for (int i = 1; i <= 5; ++i) t->seg[i].seglseg = 0;  // stubs only: variable count 5
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const int numbers[] = {1, 2, 3, 2, 1};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(t->stub[1][i].host_element_number, numbers[i - 1]) << i;
    const std::vector<std::string> expected{"W1=0.0011", "S1=0.011", "W2=0.0012", "S2=0.012", "W3=0.0013", "S3=0.013"};
    EXPECT_EQ(equation_texts(s), expected);
}

TEST(LegWriterStubEquations, LineStubPairOfEqualWidthsAndOffsetPair) {
    {
        auto t = stub_leg(2);
        tstub& r2 = t->stub[2][1];
        r2 = t->stub[1][1];
        r2.stublseg = 1;
        r2.stubSo = 5 * mm;
        r2.stubWid = t->stub[1][1].stubWid * (1 + 1e-7);
        t->stub[1][1].stublserequ = 1;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_NE(equation_named(s, "W1"), nullptr);
        EXPECT_NE(equation_named(s, "S1"), nullptr);
        ASSERT_NE(equation_named(s, "S2"), nullptr);
        EXPECT_EQ(equation_named(s, "S2")->text, "S2=0.011");
        EXPECT_EQ(equation_named(s, "S1")->text, "S1=0.005");
    }
    {
        auto t = stub_leg(2);
        tstub& r1 = t->stub[1][1];
        r1.stubishape = 1;
        r1.stubradang = M_PI / 2;
        tstub& r2 = t->stub[2][1];
        r2 = r1;
        r2.stubishape = 0;
        r2.stubloffstub = 1;
        t->param.TOffsetval = 2;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        const recorded_equation* w1 = equation_named(s, "W1");
        const recorded_equation* off = equation_named(s, "SOffset");
        ASSERT_TRUE(w1 && off);
        EXPECT_EQ(off->y, w1->y + 100 - 400);
        EXPECT_EQ(off->x, 2400);
        EXPECT_FALSE(off->tune);
        EXPECT_NEAR(std::stod(off->text.substr(8)), 2 * static_cast<double>(t->tsub.total_height()), 1e-6);
    }
}

TEST(LegWriterStubs, OrientationZeroPlacement) {
    // Not a single-channel design: every stub's number is 0.
    {
        auto t = stub_leg(2);
        t->param.diplex = 1;
        write_leg(*t, 0, 0, false, 2);
        EXPECT_EQ(t->stub[1][1].host_element_number, 0);
        EXPECT_EQ(t->stub[1][2].host_element_number, 0);
    }
    // Orientation 2 writes nothing at its position.
    {
        auto t = stub_leg(1);
        const size_t with_stub = write_leg(*t, 0, 0, true, 0).schematics.at(0).elements.size();
        auto u = stub_leg(1);
        u->stub[1][1].stubori = 2;
        const size_t without = write_leg(*u, 0, 0, true, 0).schematics.at(0).elements.size();
        EXPECT_LT(without, with_stub);
    }
    // A shaped, non-lumped shunt stub is placed with rotation 3, a straight one with 0: the
    // writer's stub elements are those of the stub placed alone so turned at (3000, 500), past
    // the tee at 2500 that joins it to the line.
    for (int shape : {0, 1}) {
        auto t = stub_leg(1);
        t->stub[1][1].stubishape = shape;
        t->stub[1][1].stubradang = M_PI / 2;
        tstub alone = t->stub[1][1];
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        std::vector<std::string> got;
        for (const std::string& p : placed(doc.schematics.at(0)))
            if (p.find(" 3000 ") != std::string::npos) got.push_back(p);
        recording_host host;
        {
            const ref<schematic> sch = host.application()->open_project()->schematics()->add("S");
            add_orvex_stub_flags(0, *sch->elements(), *sch->wires(), *t, alone, 3000, 500, shape == 0 ? 0 : 3, 0, 0,
                                 t->param, 1);
        }
        EXPECT_EQ(got, placed(host.document().schematics.at(0))) << shape;
    }
    // Rows 1 and 2 at a plain position: the row-2 stub hangs at the line as A.
    {
        auto t = stub_leg(1);
        tstub& r2 = t->stub[2][1];
        r2 = t->stub[1][1];
        r2.stubSo = 3 * mm;
        write_leg(*t, 0, 0, true, 0);
        EXPECT_EQ(t->stub[2][1].host_element_number, 1);
    }
}

TEST(LegWriterStubs, OrientationOneColumns) {
    // One plain series stub: 1000 along, so the load port of a medium-0 leg sits at 1400.
    {
        auto t = line_leg(0);
        t->Ns = 1;
        t->seg[0].So = 0;
        t->stub[1][1].stubval = 1;
        t->stub[1][1].stubSo = 10 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, false, 0);
        const recorded_element* port = first_of(doc.schematics.at(0), "PORT");
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->x, 1400);
    }
    // A lumped A whose first pin offset is not 0 pushes B to 2400 above the line.
    {
        auto t = line_leg(0);
        t->Ns = 1;
        t->seg[0].So = 0;
        tstub& a = t->stub[1][1];
        a.stubval = 1;
        a.stublump = 1;
        a.stubcap = 1e-12L;
        a.stubsizq = 50;
        a.stubRpar = 1e6;
        int p1 = 0, p2 = 0;
        element_pin_offsets(2, 1, a.stubsizq, a.stubRser, a.stubRpar, a.stubsizXr, p1, p2);
        ASSERT_NE(p1, 0);
        tstub& b = t->stub[2][1];
        b.stubval = 1;
        b.stubSo = 10 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, false, 0);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(has_wire(s, {0, -p1, 0, -2400}));
    }
    // Marked positions without balanced stubs: the lower rail gets a 1000 wire.
    {
        auto t = line_leg(0);
        t->Ns = 1;
        t->cbal = 1;
        t->seg[0].So = 0;
        t->stub[1][1].stubval = 1;
        t->stub[1][1].stubSo = 10 * mm;
        const int bottom = distributed_leg_height(*t);
        const recorded_document doc = write_leg(*t, 0, 0, false, 0);
        EXPECT_TRUE(has_wire(doc.schematics.at(0), {0, bottom, 1000, bottom}));
    }
}

TEST(LegWriterPositions, ThreeColumnCopiesWithoutRowThree) {
    auto t = line_leg(0);
    t->Ns = 1;
    t->seg[0].So = 0;
    t->lallp[1] = 1;
    for (int row : {1, 2, 5, 6}) {
        tstub& s = t->stub[row][1];
        s.stubval = 1;
        s.stubori = 1;
        s.stubSo = row * mm;
    }
    t->lbal[1] = 1;
    const recorded_document doc = write_leg(*t, 0, 0, false, 0);
    const recorded_schematic& s = doc.schematics.at(0);
    // Columns at x 0, 1000, 2000 (each series stub drawn 400 on from its column): row 2 first,
    // then row 1 with row 5 below it, then row 6.
    const int bottom = distributed_leg_height(*t);
    EXPECT_NE(element_at(s, 400, 0), nullptr);
    EXPECT_EQ(element_at(s, 400, bottom), nullptr);
    EXPECT_NE(element_at(s, 1400, 0), nullptr);
    EXPECT_NE(element_at(s, 1400, bottom), nullptr);
    EXPECT_NE(element_at(s, 2400, 0), nullptr);
    EXPECT_EQ(element_at(s, 2400, bottom), nullptr);
}

TEST(LegWriterPositions, ThreeColumnClosingWires) {
    for (const bool row3 : {false, true}) {
        auto t = line_leg(0);
        t->Ns = 1;
        t->seg[0].So = 0;
        t->lallp[1] = 1;
        for (int row : {1, 2, 3, 4, 6, 8}) {
            if (!row3 && (row == 3 || row == 4 || row == 8)) continue;
            tstub& s = t->stub[row][1];
            s.stubval = 1;
            s.stubori = 0;
            s.stubSo = row * 0.01;
        }
        const recorded_document doc = write_leg(*t, 0, 0, false, 0);
        const recorded_schematic& s = doc.schematics.at(0);
        // Without a row-3 stub the stubs hang 600 below the rail and the two paths are 300
        // apart, each column with a riser of 300 up to the rail.
        int risers = 0;
        for (const recorded_wire& w : s.wires)
            if (w.x1 == w.x2 && std::min(w.y1, w.y2) == 0 && std::max(w.y1, w.y2) == 300) ++risers;
        EXPECT_EQ(risers, row3 ? 0 : 2) << row3;
        EXPECT_TRUE(checks_clean(doc, s)) << row3;
    }
}

// Three shunt stubs on microstrip; stubs 1 and 2 meet with no line between them.
std::unique_ptr<transline> junction_leg() {
    auto t = stub_leg(3);
    t->seg[1].So = 0;
    return t;
}

TEST(LegWriterJunctions, TeeCrossAndRadialPair) {
    struct row {
        const char* what;
        int shape;
        bool equal_widths;
        std::vector<std::string> expected;  // junctions and stubs, as "MODEL x y rotation"
    };
    const row rows[] = {
        {"a cross where two stubs meet, the second stub mirrored above the line; a tee at the last",
         0,
         false,
         {"MCROSS$ 2900 0 0", "MLEF 3400 500 270", "MLEF 3400 -500 90", "MTEE$ 4900 0 0", "MLEF 5400 500 270"}},
        {"equal stub widths between unequal lines turn the cross and move it by (500, -500)",
         0,
         true,
         {"MCROSS$ 3400 -500 270", "MLEF 3400 500 270", "MLEF 3400 -500 90", "MTEE$ 4900 0 0", "MLEF 5400 500 270"}},
        {"a radial pair is one double radial stub",
         2,
         false,
         {"MDRSTUB2 2900 0 0", "MTEE$ 4900 0 0", "MLEF 5400 500 270"}},
    };
    for (const row& r : rows) {
        auto t = junction_leg();
        for (int i : {1, 2}) {
            t->stub[1][i].stubishape = r.shape;
            t->stub[1][i].stubradang = M_PI / 3;
            if (r.equal_widths) t->stub[1][i].stubWid = 1 * mm;
        }
        // The lines on either side of the meeting differ in width.
        if (r.equal_widths) t->seg[2].segWid = 2 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        std::vector<std::string> got;
        for (const std::string& p : placed(doc.schematics.at(0)))
            if (p.rfind("MCROSS", 0) == 0 || p.rfind("MTEE", 0) == 0 || p.rfind("MDRSTUB", 0) == 0 ||
                p.rfind("MLEF", 0) == 0)
                got.push_back(p);
        EXPECT_EQ(got, r.expected) << r.what;
        if (r.shape == 2) { EXPECT_EQ(t->stub[1][1].host_element_number, 1); }
    }
    // Without a physical medium no junction element is written.
    auto t = junction_leg();
    t->tsub.tsubtype = 0;
    const recorded_document doc = write_leg(*t, 0, 0, true, 0);
    for (const std::string& p : placed(doc.schematics.at(0)))
        EXPECT_TRUE(p.find("TEE") == std::string::npos && p.find("CROSS") == std::string::npos) << p;
}

// A stripline stub of 20 ohms between 50-ohm lines: 50 / 20 = 2.5 is at least 1.99, so the
// tee's third arm takes the width of a 50 / 1.99-ohm line at the cut-off; under the advanced
// topology's threshold 3.5 the stub is not wide and the arm is left to the element.
TEST(LegWriterJunctions, WideStriplineStubCapsTheTeeArm) {
    for (const bool advanced : {false, true}) {
        auto t = stub_leg(2);
        t->tsub.tsubtype = 1;
        for (int i = 0; i <= 2; ++i) {
            t->seg[i].Zo = 50;
            t->seg[i].segtximp = 1;
        }
        t->stub[1][1].stubZo = 20;
        t->stub[1][1].stubtximp = 1;
        tseg capped = t->seg[2];
        capped.Zo = 50 / 1.99L;
        capped.So = capped.Sbas = t->stub[1][1].stubSo;
        const double width = static_cast<double>(capped.compute_physical(t->param.cutfr, t->tsub, false, t->param));
        ASSERT_GT(width, 0);
        const recorded_document doc = write_leg(*t, 0, 0, true, 1, advanced);
        const auto tees = of_model(doc.schematics.at(0), "STEE$");
        ASSERT_EQ(tees.size(), 2u);
        if (advanced) { EXPECT_EQ(written(*tees[0], "W3"), "-"); }
        else EXPECT_NEAR(std::stod(written(*tees[0], "W3")), width, 1e-12);
    }
}

// The gap limits in effect, handed to the writer in metres, bound the gap equation of a coupled
// section in project units (here millimetres). A maximum below the gap itself is written as the
// page gives it, the pair left as it is, and the document text marks the equation.
TEST(LegWriterSections, CoupledSectionGapAndItsLimits) {
    struct row {
        const char* what;
        leg_gap_limits limits;  // metres
        double upper, lower;    // millimetres
        bool marked;
    };
    const double g = 0.25;
    const row rows[] = {
        {"no limits", {0, 0}, 1.15 * g, 0.85 * g, false},
        {"maximum below the gap stays the upper limit", {0.2e-3, 0}, 0.2, 0.85 * g, true},
        {"maximum above 1.15 g leaves 1.15 g", {0.5e-3, 0}, 1.15 * g, 0.85 * g, false},
        {"minimum above 0.85 g", {0, 0.24e-3}, 1.15 * g, 0.24, false},
        {"minimum below 0.85 g leaves 0.85 g", {0, 0.1e-3}, 1.15 * g, 0.85 * g, false},
        {"minimum above the gap", {0, 0.3e-3}, 1.15 * g, 0.3, true},
    };
    for (const row& r : rows) {
        auto t = stub_leg(2);
        t->seg[1].iport = 2;
        t->seg[1].segGap = g * mm;
        recording_host host;
        host.policies().unit_multipliers[6] = 1e-3;
        host_export.begin_export();
        host_export.reset_unit_factors();
        {
            const ref<project> proj = host.application()->open_project();
            read_unit_factors(*proj);
            const ref<schematic> s = proj->schematics()->add("F");
            ASSERT_TRUE(write_orvex_stub_geometry(*s, *t, 0, 0, true, 2, false, false, r.limits));
        }
        const recorded_document doc = host.document();
        const recorded_schematic& s = doc.schematics.at(0);
        const recorded_equation* w2 = equation_named(s, "W2");
        const recorded_equation* g2 = equation_named(s, "G2");
        const recorded_equation* s2 = equation_named(s, "S2");
        ASSERT_TRUE(w2 && g2 && s2) << r.what;
        EXPECT_EQ(g2->text, "G2=0.25");
        EXPECT_EQ(std::make_pair(g2->x, g2->y), std::make_pair(2400, -2100));
        EXPECT_EQ(s2->x, 3400);
        EXPECT_TRUE(g2->tune && g2->constrained);
        EXPECT_FALSE(w2->tune);
        ASSERT_TRUE(g2->upper && g2->lower);
        EXPECT_NEAR(*g2->upper, r.upper, 1e-12) << r.what;
        EXPECT_NEAR(*g2->lower, r.lower, 1e-12) << r.what;
        const std::string text = doc.text();
        const std::size_t line = text.find("equation \"G2=0.25\"");
        ASSERT_NE(line, std::string::npos);
        const std::string g_line = text.substr(line, text.find('\n', line) - line);
        EXPECT_EQ(g_line.ends_with(" value_outside_limits"), r.marked) << r.what << ": " << g_line;
        EXPECT_EQ(text.find("value_outside_limits") != std::string::npos, r.marked) << r.what;
    }
}

TEST(LegWriterSections, LumpedSectionValuesAndSpacing) {
    auto t = stub_leg(2);
    tseg& g = t->seg[1];
    g.lump = 1;
    g.lcap = g.lind = 1;
    g.capval = 2.2e-12L;
    g.indval = 4.7e-9L;
    const recorded_document doc = write_leg(*t, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* c = equation_named(s, "C2");
    const recorded_equation* l = equation_named(s, "L2");
    ASSERT_TRUE(c && l);
    EXPECT_EQ(c->text, "C2=2.2e-12");
    EXPECT_EQ(l->text, "L2=4.7e-09");
    EXPECT_EQ(c->x, 3600);
    EXPECT_EQ(l->x, 4800);
    EXPECT_EQ(equation_named(s, "W2"), nullptr);
    // A parallel capacitor alone is the one section without the standard 1000 after it.
    auto with = [](bool parallel_capacitor_only) {
        auto u = stub_leg(2);
        tseg& h = u->seg[1];
        h.lump = 1;
        h.lcap = 1;
        h.capval = 1e-12L;
        h.lumppar = parallel_capacitor_only;
        const recorded_document doc = write_leg(*u, 0, 0, true, 2);
        return of_model(doc.schematics.at(0), "PORT").back()->x;
    };
    EXPECT_EQ(with(false) - with(true), 1000);
}

// The width of a coupled equal band stop's section past the first column names the first
// width ("W1" in a single-channel design, "W0" in a channel of a multiplexer) and is not tuned,
// its limits still from its own width; an asymmetric leg's lumped inductor section gets its L
// equation although the mirrored section has none.
TEST(LegWriterSections, NamedWidthOfEqualBandStopsAndAsymmetricInductor) {
    for (const bool channel : {false, true}) {
        auto t = stub_leg(3);
        param& p = t->param;
        p.lopas = 0;
        p.bstop = p.Tcoup = p.Tequal = 1;
        p.diplex = channel;
        p.diplo = channel;
        t->seg[1].iport = 1;
        t->seg[1].segGap = 0.2 * mm;
        t->seg[1].segWid = 0.8 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, !channel, 2);
        const recorded_schematic& s = doc.schematics.at(0);
        const recorded_equation* named = nullptr;
        for (const recorded_equation& q : s.equations)
            if (q.text.ends_with(channel ? "=W0" : "=W1") && q.text.starts_with("W")) named = &q;
        ASSERT_NE(named, nullptr) << channel << "\n" << doc.text();
        EXPECT_FALSE(named->tune || named->optimize) << named->text;
        ASSERT_TRUE(named->upper && named->lower);
        EXPECT_NEAR(*named->upper, 1.15 * 0.8 * mm, 1e-15) << named->text;
        EXPECT_NEAR(*named->lower, 0.85 * 0.8 * mm, 1e-15) << named->text;
    }
    auto u = stub_leg(3);
    tseg& g = u->seg[1];
    g.lump = g.lind = 1;
    g.indval = 3.3e-9L;
    ASSERT_EQ(u->seg[2].lind, 0);
    const recorded_document doc = write_leg(*u, 0, 0, true, 2);
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* l = nullptr;
    for (const recorded_equation& q : s.equations)
        if (q.text.starts_with("L")) l = &q;
    ASSERT_NE(l, nullptr) << doc.text();
    EXPECT_TRUE(l->text.ends_with("=3.3e-09")) << l->text;
    EXPECT_EQ(l->x, 3600) << "no capacitor equation before it";
    EXPECT_TRUE(l->tune && l->constrained);
    // The coil's pins meet the tees beside it, whose pins the checks do not know.
    EXPECT_TRUE(checks_clean(doc, s, {{3900, 0}, {4900, 0}}));
}

TEST(LegWriterSections, PortSectionLowersTheRailAndStepsBetweenWidths) {
    // A section on line 3 lowers the rail for the rest of the leg: the next stub hangs 500 lower
    // (below its tee, 500 under the rail).
    for (const int line : {0, 3}) {
        auto t = stub_leg(2);
        t->seg[1].iport = line;
        t->seg[1].segGap = 0.2 * mm;
        const recorded_document doc = write_leg(*t, 0, 0, true, 2);
        int lowest = 0;
        for (const recorded_element& e : doc.schematics.at(0).elements)
            if (e.model == "MLEF") lowest = std::max(lowest, e.y);
        EXPECT_EQ(lowest, line == 3 ? 1000 : 500) << line;
    }
    // Widths 1.0 mm and 1.000001 mm count as equal: no step between two sections without a
    // stub; clearly different widths give one.
    for (const bool differ : {false, true}) {
        auto u = line_leg(2);
        u->Ns = 2;
        u->seg[0].segWid = 1 * mm;
        u->seg[1] = u->seg[0];
        u->seg[1].segWid = differ ? 1.2 * mm : 1.000001 * mm;
        u->seg[2] = u->seg[1];
        const recorded_schematic s = write_leg(*u, 0, 0, true, 2).schematics.at(0);
        // Besides the input and output steps, one step between the sections (kind 14).
        EXPECT_EQ(of_model(s, "MSTEP$").size(), 2u) << differ;
        EXPECT_EQ(of_model(s, "MSTEPX$").size(), differ ? 1u : 0u) << differ;
    }
}

// A medium-0 leg with stubs: its document netlist through ngspice answers as the program's own
// line analysis of the leg (the values are written with all their digits).
TEST(LegWriterOutside, NoMediumLegWithStubsThroughNgspice) {
    struct shape {
        const char* what;
        int first_ori, second_ori;
        bool shorted;
    };
    const shape shapes[] = {
        {"two open shunt stubs", 0, 0, false},
        {"shorted shunt stubs", 0, 0, true},
        {"shunt then series", 0, 1, false},
        {"series then shunt", 1, 0, false},
        {"shorted series stubs", 1, 1, true},
    };
    for (const shape& sh : shapes) {
        auto t = line_leg(0);
        t->Ns = 2;
        for (int i = 0; i <= 2; ++i) {
            tseg& g = t->seg[i];
            g.So = i == 2 ? 0 : 0.05;
            g.Lo = 250e-9L;
            g.Ro = 0.5;
            g.Co = 100e-12L;
            g.Go = 0;
            g.Zo = 50;
        }
        for (int i = 1; i <= 2; ++i) {
            tstub& s = t->stub[1][i];
            s.stubval = 1;
            s.stubori = i == 1 ? sh.first_ori : sh.second_ori;
            s.stublshort = sh.shorted;
            s.stubSo = 0.03 + 0.01 * i;
            s.stubLo = 300e-9L;
            s.stubCo = 80e-12L;
            s.stubRo = 0.3;
            s.stubGo = 0;
            s.stubZo = std::sqrt(300.0 / 80.0) * 10;
        }
        const recorded_document doc = export_leg(*t, 0);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(checks_clean(doc, s)) << sh.what;
        const document_netlist n = write_document_netlist(s);
        std::vector<int> nodes;
        for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
        ASSERT_EQ(nodes.size(), 2u) << sh.what << "\n" << n.text << doc.text();
        const calvera::testing::node_simulation sim = calvera::testing::simulate_nodes(n.text, nodes);
        ASSERT_EQ(sim.points.size(), s.frequencies.size()) << sim.log << n.text;
        double worst = 0;
        for (const calvera::testing::node_sample& pt : sim.points) {
            const complexl h = t->transfer_at(two_pi * pt.f);
            const std::complex<double> mine(static_cast<double>(h.re), static_cast<double>(h.im));
            worst = std::max(worst, std::abs(mine - pt.v[1]));
        }
        EXPECT_LE(worst, 1e-6) << sh.what << "\n" << n.text;
    }
}

// ---- the aligned stubs of the advanced topology ----------------------------------------------------

// A band pass of `n` shunt stubs on `medium` with "Advanced Topology" ticked: open stubs (the
// middle one shorted) with lines between them, every section and stub tunable.
std::unique_ptr<transline> advanced_leg(int medium, int n = 3) {
    auto t = line_leg(medium);
    t->Ns = n;
    t->Widrg = t->Widrl = 1.1 * mm;
    for (int i = 0; i <= n; ++i) {
        tseg& g = t->seg[i];
        g.So = (8 + 0.5 * i) * mm;
        g.segWid = (1.0 + 0.1 * i) * mm;
        g.Zo = 50;
        g.seglseg = 1;
        g.segtximp = medium;
    }
    for (int i = 1; i <= n; ++i) {
        tstub& st = t->stub[1][i];
        st.stubval = 1;
        st.stubori = 0;
        st.stubSo = (10 + 0.25 * i) * mm;
        st.stubWid = (2.0 - 0.1 * i) * mm;
        st.stubZo = 35;
        st.stublshort = i == (n + 1) / 2;
        st.stubtximp = medium;
    }
    t->param.lopas = 0;
    t->param.bpass = 1;
    t->param.norder = n;
    t->orvex_discretes.TavikAdvanced = 1;
    return t;
}

const auto millimetres = [](recording_policies& p) { p.unit_multipliers[6] = 1e-3; };

// The elements whose "L" text holds `part`, in order.
std::vector<const recorded_element*> with_length_text(const recorded_schematic& s, const std::string& part) {
    std::vector<const recorded_element*> out;
    for (const recorded_element& e : s.elements)
        if (written(e, "L").find(part) != std::string::npos) out.push_back(&e);
    return out;
}

double value_of(const recorded_schematic& s, const std::string& text) {
    double v = 0;
    std::vector<std::string> undefined;
    EXPECT_TRUE(evaluate_expression(text, schematic_equations(s), v, undefined)) << text;
    EXPECT_TRUE(undefined.empty()) << text;
    return v;
}

TEST(LegWriterAligned, BusDropsAndPlaces) {
    struct row {
        int n1;
        std::vector<int> drops, xs;
    };
    for (const row& r : {row{5, {400, 200, 0, 200, 400}, {200, 600, 1000, 1400, 1800}},
                         row{4, {200, 0, 0, 200}, {200, 600, 1000, 1400}}, row{2, {0, 0}, {200, 700}}}) {
        std::vector<int> drops, xs;
        for (int j = 1; j <= r.n1; ++j) {
            const detail::aligned_bus b = detail::aligned_bus_of(r.n1, j);
            drops.push_back(b.drop);
            xs.push_back(b.x);
        }
        EXPECT_EQ(drops, r.drops) << r.n1;
        EXPECT_EQ(xs, r.xs) << r.n1;
    }
}

// Physical stubs of the ordinary topology name only defined variables: a stub's line carries the
// feed widths where a coupled pair carries its gap, and gets no gap of its own.
TEST(LegWriterAligned, OrdinaryPhysicalStubsNameNoGap) {
    for (const int medium : {2, 1}) {
        auto t = advanced_leg(medium);
        t->orvex_discretes.TavikAdvanced = 0;
        const recorded_document doc = export_leg(*t, medium, millimetres);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(checks_clean(doc, s)) << medium;
        for (const recorded_element& e : s.elements) EXPECT_EQ(written(e, "S"), "-") << e.name;
    }
}

// Every advanced export defines Wmx and Slen; the host evaluates each stub's junction line,
// Slen and stub line to the stub's designed length, and the window's records stay as they were.
TEST(LegWriterAligned, EvaluatedStubsEqualTheDesign) {
    for (const int medium : {2, 1}) {
        auto t = advanced_leg(medium);
        const auto before = std::make_unique<transline>(*t);
        const poly2l gsproto = design_objects().gsproto;
        const recorded_document doc = export_leg(*t, medium, millimetres);
        const recorded_schematic& s = doc.schematics.at(0);
        EXPECT_TRUE(checks_clean(doc, s)) << doc.text();
        ASSERT_NE(equation_named(s, "Wmx"), nullptr) << doc.text();
        ASSERT_NE(equation_named(s, "Slen"), nullptr) << doc.text();
        EXPECT_FALSE(equation_named(s, "Wmx")->tune);
        EXPECT_FALSE(equation_named(s, "Slen")->tune);
        const double wmx = value_of(s, "Wmx"), slen = value_of(s, "Slen");
        // Wmx is the widest main-line width (the sections are 1.0 to 1.3 mm, the feeds 1.1 mm).
        EXPECT_NEAR(wmx, 1.3, 1e-9);
        const auto junctions = with_length_text(s, "\"(Wmx-");
        const auto stubs = with_length_text(s, "-Slen-(");
        ASSERT_EQ(junctions.size(), 3u) << doc.text();
        ASSERT_EQ(stubs.size(), 3u) << doc.text();
        double shortest = 1e9;
        for (int i = 0; i < 3; ++i) {
            const std::string j = written(*junctions[i], "L"), st = written(*stubs[i], "L");
            const double total = *evaluated(s, *junctions[i], "L") + slen + *evaluated(s, *stubs[i], "L");
            expect_design_digits(total, t->stub[1][i + 1].stubSo, 1e-3, st);
            EXPECT_GE(*evaluated(s, *junctions[i], "L"), 0.0) << j;
            shortest = std::min(shortest, *evaluated(s, *stubs[i], "L"));
            // The stub's text is its length less Slen less its junction line.
            EXPECT_EQ(st, "\"S" + std::to_string(2 * i + 2) + "-Slen-(" + j.substr(1, j.size() - 2) + ")\"");
        }
        EXPECT_NEAR(shortest, 0.0, 1e-9);
        // Only element numbers go back into the leg.
        for (int i = 0; i <= 3; ++i) {
            t->seg[i].host_element_number = before->seg[i].host_element_number;
            t->stub[1][i].host_element_number = before->stub[1][i].host_element_number;
        }
        EXPECT_TRUE(*before == *t);
        EXPECT_TRUE(design_objects().gsproto == gsproto);
    }
}

// The junction line's length at the ends of the leg and in the stub-first layout, and its stub's
// length built on it; a medium outside 0 to 6 gets the length texts but no junction line.
TEST(LegWriterAligned, JunctionLengthTexts) {
    struct row {
        const char* what;
        std::function<void(transline&)> change;
        std::vector<std::string> junctions;
        std::vector<std::string> stubs;
    };
    const std::vector<row> rows{
        {"lines on both sides", [](transline&) {},
         {"(Wmx-max(W1,W3))/2", "(Wmx-max(W3,W5))/2", "(Wmx-max(W5,W7))/2"},
         {"S2-Slen-((Wmx-max(W1,W3))/2)", "S4-Slen-((Wmx-max(W3,W5))/2)", "S6-Slen-((Wmx-max(W5,W7))/2)"}},
        {"no first line",
         [](transline& t) {
             t.seg[0].So = 0;
             t.Widrg = 0.5 * mm;
         },
         {"(Wmx-max(0.5,W2))/2", "(Wmx-max(W2,W4))/2", "(Wmx-max(W4,W6))/2"},
         {"S1-Slen-((Wmx-max(0.5,W2))/2)", "S3-Slen-((Wmx-max(W2,W4))/2)", "S5-Slen-((Wmx-max(W4,W6))/2)"}},
        {"no last line",
         [](transline& t) {
             t.seg[3].So = 0;
             t.Widrl = 0.3 * mm;
         },
         {"(Wmx-max(W1,W3))/2", "(Wmx-max(W3,W5))/2", "(Wmx-max(W5,0.3))/2"},
         {"S2-Slen-((Wmx-max(W1,W3))/2)", "S4-Slen-((Wmx-max(W3,W5))/2)", "S6-Slen-((Wmx-max(W5,0.3))/2)"}},
    };
    for (const row& r : rows) {
        auto t = advanced_leg(2);
        r.change(*t);
        const recorded_document doc = export_leg(*t, 2, millimetres);
        const recorded_schematic& s = doc.schematics.at(0);
        std::vector<std::string> junctions, stubs;
        for (const recorded_element* e : with_length_text(s, "\"(Wmx-")) junctions.push_back(written(*e, "L"));
        for (const recorded_element* e : with_length_text(s, "-Slen-(")) stubs.push_back(written(*e, "L"));
        const auto quoted_all = [](std::vector<std::string> texts) {
            for (std::string& x : texts) x = "\"" + x + "\"";
            return texts;
        };
        EXPECT_EQ(junctions, quoted_all(r.junctions)) << r.what;
        EXPECT_EQ(stubs, quoted_all(r.stubs)) << r.what;
        EXPECT_TRUE(checks_clean(doc, s)) << r.what;
    }
}

// One aligned stub written by a writer set up by hand: the leg, the position's numbers and
// flags, the export's split-stub state; what it leaves in schematic "F".
struct aligned_case {
    int position = 2, n = 3, previous = 2, running = 3, count = 6;
    bool lsym = false, pair_first = false, stub_first = false, flipped = false, junction_written = false;
    bool paired = false, indexed = false;
    int bus = 2;
    distributed_split_state split{};
    int yj = 500;
};

struct aligned_result {
    recorded_document doc;
    detail::aligned_numbers numbers;
    std::string expression;
    int previous_after = 0;
};

aligned_result write_aligned(transline& leg, const aligned_case& c, bool numbers_only = false) {
    recording_host host;
    aligned_result r;
    host_export.orvex_split_stubs = c.split;
    host_export.orvex_equal_stub_ok = true;
    host_export.reset_unit_factors();
    host_export.orvex_unit_factors[6 - first_unit_kind] = 1e-3;  // millimetres
    {
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        detail::stub_geometry_writer w(*s, leg, 0, 0, true, leg.tsub.tsubtype, !c.paired, c.paired);
        w.elements_ = s->elements();
        w.wires_ = s->wires();
        w.entry_values();
        w.position = w.column = c.position;
        w.section = leg.seg[c.position];
        w.copies[0].s = leg.stub[1][c.position];
        w.copies[0].row = 1;
        w.copies[0].position = c.position;
        w.orient = 0;
        w.variable_number = c.n;
        w.previous_variable = c.previous;
        w.running_count = c.running;
        w.variable_count = c.count;
        w.single_channel = true;
        w.pair_first = c.pair_first;
        w.stub_first = c.stub_first;
        w.flipped = c.flipped;
        w.junction_written = c.junction_written;
        w.position_indexed = c.indexed;
        w.bus_index = c.bus;
        w.x = 3000;
        leg.lsym = c.lsym;
        if (numbers_only) {
            r.numbers = w.aligned_right_number();
        } else {
            w.aligned_stub(c.yj);
            r.expression = host_export.orvex_length_expression;
        }
        r.previous_after = w.previous_variable;
        w.elements_.reset();
        w.wires_.reset();
    }
    EXPECT_TRUE(all_released(host));
    r.doc = host.document();
    return r;
}

TEST(LegWriterAligned, RightNumbersAndTheirMirror) {
    struct row {
        const char* what;
        aligned_case c;
        int right, left;
    };
    aligned_case symmetric;
    symmetric.lsym = true;
    symmetric.running = 4;  // t = 5 with the line after the stub
    symmetric.count = 6;
    aligned_case symmetric_pair = symmetric;
    symmetric_pair.pair_first = true;
    aligned_case first;
    first.previous = 0;
    first.running = 3;
    const std::vector<row> rows{
        {"plain", aligned_case{}, 4, 2},  // the line after the stub is counted: t = 3 + 1
        {"symmetric right half", symmetric, 2, 2},
        {"symmetric, pair first", symmetric_pair, 3, 2},
        {"no previous width: W1", first, 4, 1},
    };
    for (const row& r : rows) {
        auto t = advanced_leg(2, 5);
        const aligned_result a = write_aligned(*t, r.c, true);
        EXPECT_EQ(a.numbers.right, r.right) << r.what;
        EXPECT_EQ(a.numbers.left, r.left) << r.what;
    }
}

TEST(LegWriterAligned, StubPlacementBusesAndNumbers) {
    const auto base = [] { return advanced_leg(2, 5); };
    // An ordinary position opening its bus: the junction line at the junction, the bus groups 1
    // and 4 (N1 = 5, j = 2: drop 200, bus at 600), the stub 2000 above the junction's mirror.
    {
        auto t = base();
        aligned_case c;
        c.split.section_count = 5;
        const aligned_result a = write_aligned(*t, c);
        const recorded_schematic& s = a.doc.schematics.at(0);
        ASSERT_EQ(s.elements.size(), 2u) << a.doc.text();
        EXPECT_EQ(s.elements[0].model, "MLIN");
        EXPECT_EQ(written(s.elements[0], "L"), "\"(Wmx-max(W2,W4))/2\"");
        EXPECT_EQ(written(s.elements[1], "L"), "\"S3-Slen-((Wmx-max(W2,W4))/2)\"");
        EXPECT_EQ(s.elements[1].y, -2500);
        EXPECT_EQ(t->stub[1][2].host_element_number, 3);
        for (const recorded_wire w : {recorded_wire{3000, 1500, 3000, 1700}, recorded_wire{3000, 1700, 600, 1700},
                                      recorded_wire{600, 1700, 600, -1000}, recorded_wire{3000, -2500, 3000, -2700},
                                      recorded_wire{3000, -2700, 600, -2700}, recorded_wire{600, -2700, 600, 0}})
            EXPECT_TRUE(has_wire(s, w)) << w.x1 << " " << w.y1 << " " << w.x2 << " " << w.y2 << "\n" << a.doc.text();
        EXPECT_EQ(s.wires.size(), 6u);
    }
    // A second stub at the same junction, outside split-pair mode: the junction text alone, no bus.
    {
        auto t = base();
        t->seg[1].So = 0;
        aligned_case c;
        c.split.section_count = 5;
        const aligned_result a = write_aligned(*t, c);
        const recorded_schematic& s = a.doc.schematics.at(0);
        EXPECT_TRUE(s.wires.empty());
        EXPECT_EQ(written(s.elements.at(1), "L"), written(s.elements.at(0), "L"));
    }
    // Pair first: the stub is number 1 while its junction line keeps n.
    {
        auto t = base();
        aligned_case c;
        c.pair_first = true;
        c.split.section_count = 5;
        const aligned_result a = write_aligned(*t, c);
        const recorded_schematic& s = a.doc.schematics.at(0);
        EXPECT_EQ(written(s.elements.at(0), "W"), "\"W3\"");
        EXPECT_EQ(written(s.elements.at(1), "W"), "\"W1\"");
        EXPECT_EQ(t->stub[1][2].host_element_number, 1);
    }
    // A flipped position of a differing pair: the stub mirrored at 2000 - y_j turned to 2, and
    // group 3 ends on the bus at level 0 (N1 = 2, j = 2: the bus 100 to the right, at 700).
    {
        auto t = base();
        aligned_case c;
        c.flipped = c.junction_written = c.paired = true;
        c.split.section_count = 2;
        c.split.pair_ends_differ = true;
        const aligned_result a = write_aligned(*t, c);
        const recorded_schematic& s = a.doc.schematics.at(0);
        EXPECT_EQ(s.elements.at(1).y, 1500);
        EXPECT_EQ(s.elements.at(0).rotation, s.elements.at(1).rotation);
        EXPECT_TRUE(has_wire(s, {700, -1500, 700, 0})) << a.doc.text();
        EXPECT_TRUE(has_wire(s, {700, 2500, 700, 0})) << a.doc.text();
    }
}

TEST(LegWriterAligned, JunctionTextFamilies) {
    struct row {
        const char* what;
        aligned_case c;
        std::function<void(transline&)> change;
        const char* junction;
    };
    const auto at = [](int position, bool stub_first) {
        aligned_case c;
        c.position = position;
        c.stub_first = stub_first;
        c.split.section_count = 5;
        return c;
    };
    const auto no_first_line = [](transline& t) {
        t.seg[0].So = 0;
        t.Widrg = 0.5 * mm;
    };
    aligned_case split_second = at(2, false);
    split_second.split.split_pairs = true;
    split_second.split.stubs_before_split = 2;
    aligned_case split_second_w0 = split_second;
    split_second_w0.stub_first = true;
    aligned_case same = at(2, false);
    same.previous = 4;
    aligned_case none_before = at(2, false);
    none_before.previous = none_before.n = 0;
    none_before.indexed = true;
    const std::vector<row> rows{
        {"stub first, input end", at(1, true), no_first_line, "(Wmx-max(0.5,W0))/2"},
        {"stub first, output end", at(5, true),
         [](transline& t) {
             t.seg[5].So = 0;
             t.Widrl = 0.3 * mm;
         },
         "(Wmx-max(W0,0.3))/2"},
        {"stub first, middle", at(3, true), [](transline&) {}, "(Wmx-W0)/2"},
        {"split pairs after two plain stubs: no input end", split_second, no_first_line, "(Wmx-max(W2,W4))/2"},
        {"the same in the stub-first layout: input end", split_second_w0, no_first_line, "(Wmx-max(0.5,W0))/2"},
        {"previous number equals the right one", same, [](transline&) {}, "(Wmx-W4)/2"},
        {"no previous number: W1", none_before, [](transline&) {}, "(Wmx-W1)/2"},
    };
    for (const row& r : rows) {
        auto t = advanced_leg(2, 5);
        r.change(*t);
        const aligned_result a = write_aligned(*t, r.c);
        const recorded_schematic& s = a.doc.schematics.at(0);
        ASSERT_FALSE(s.elements.empty()) << r.what;
        EXPECT_EQ(written(s.elements[0], "L"), "\"" + std::string(r.junction) + "\"") << r.what;
    }
    // A medium outside 0 to 6: the stub's length text, and no junction line.
    auto t = advanced_leg(2, 5);
    t->tsub.tsubtype = 7;
    const aligned_result a = write_aligned(*t, at(2, false));
    EXPECT_EQ(a.expression, "S3-Slen-((Wmx-max(W2,W4))/2)");
    EXPECT_TRUE(with_length_text(a.doc.schematics.at(0), "\"(Wmx-").empty());
}

// A co-calibrated (port-tuning) export leaves the substrate, the graphs and the step-2 note.
TEST(LegWriterAligned, CoCalibratedExportLeavesTheSubstrate) {
    for (const bool advanced : {false, true}) {
        auto t = advanced_leg(2);
        t->orvex_discretes.TavikAdvanced = advanced;
        t->orvex_discretes.cocal_ports = 1;
        const recorded_document doc = export_leg(*t, 2, millimetres);
        const recorded_schematic& s = doc.schematics.at(0);
        std::vector<std::string> models;
        for (const recorded_element& e : s.elements) models.push_back(e.model);
        EXPECT_EQ(models, std::vector<std::string>{"MSUB"}) << advanced;
        EXPECT_TRUE(s.wires.empty());
        EXPECT_TRUE(s.equations.empty());
        const auto note = std::find_if(s.notes.begin(), s.notes.end(),
                                       [](const text_values& n) { return n.x == -2000 && n.y == 0; });
        ASSERT_NE(note, s.notes.end());
        EXPECT_EQ(note->text, "Populate Schematic in Step 2");
        EXPECT_TRUE(checks_clean(doc, s));
    }
}

}  // namespace
}  // namespace calvera::host

// The layout, process and extraction side of a distributed export, and the schematic clearing:
// the layout options and multiconductor cell flags, the process stack-up (added once, or
// replaced at every export), the extraction marks on the elements, the EM simulators' settings,
// the port-tuning marker and the reduction of a co-calibrated schematic to its substrate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "host/export_distributed.h"
#include "host/export_state.h"
#include "host/recording_host.h"
#include "host/schematic_clearing.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

using testing::all_released;

// A schematic "F" holding the elements given by model, at x = 1000 i, rotation 0 or, for the
// models ending in "<", 180 (drawn right to left).
struct bench {
    recording_host host;
    ref<project> proj = host.application()->open_project();
    ref<schematic> s;
    // A trailing "<" is stripped before the model is added, so "GMCLIN<" reaches the host as
    // "GMCLIN" with rotation 180. Positions still count such models: the third one stands at x =
    // 2000 whichever way it is drawn. An empty list leaves a schematic without elements.
    explicit bench(const std::vector<std::string>& models = {}) {
        s = proj->schematics()->add("F");
        const ref<elements> es = s->elements();
        int x = 0;
        for (std::string m : models) {
            const bool back = !m.empty() && m.back() == '<';
            if (back) m.pop_back();
            es->add(m, x, 0, back ? 180 : 0, 0, 0);
            x += 1000;
        }
    }
    // Ends a test's work with the host. The bench gives up its own references first, because they
    // would otherwise count as unreleased in the check. A test must therefore have let go of its
    // own references before this call, and cannot use s or proj after it. The document comes back
    // by value and can be read freely.
    recorded_document finish() {
        s.reset();
        proj.reset();
        EXPECT_TRUE(all_released(host));
        return host.document();
    }
};

// The smallest leg the export accepts in these tests: a medium and the band-pass class. Tests
// change single fields on top of it, so a field not set in a test has its initial value.
std::unique_ptr<transline> leg_on(int medium) {
    auto t = std::make_unique<transline>();
    t->tsub.tsubtype = medium;
    t->param.bpass = 1;
    return t;
}

void run_layout_and_extraction(bench& b, const transline& leg) {
    // The extraction step takes the state the layout step returns, so the two run in this order
    // and on the same project, schematic and leg.
    const distributed_layout_state st = set_up_distributed_layout(*b.proj, *b.s, leg);
    set_up_distributed_extraction(*b.proj, *b.s, leg, st);
}

std::vector<std::string> names_of(const std::vector<recorded_layered_item>& items) {
    std::vector<std::string> out;
    for (const recorded_layered_item& i : items) out.push_back(i.name);
    return out;
}

std::vector<std::string> material_names(const recorded_process& p) {
    std::vector<std::string> out;
    for (const recorded_material& m : p.materials) out.push_back(m.values.name);
    return out;
}

std::vector<std::string> layer_names(const recorded_layered_item& i) {
    std::vector<std::string> out;
    for (const layer_values& l : i.layers) out.push_back(l.name);
    return out;
}

// The property and layout writes of an element, "ExtractModelType int 1" and the like.
std::vector<std::string> marks_of(const recorded_element& e) {
    std::vector<std::string> out;
    // The order of the writes is kept, and other kinds of write are left out. Parameter names are
    // recorded with their quotes, which is why the expected marks read "\"LineType\" int 2" and
    // not "LineType int 2".
    for (const recorded_parameter_write& w : e.writes)
        if (w.operation == "property" || w.operation == "layout") out.push_back(w.parameter + " " + w.value);
    return out;
}

// ---- the layout ------------------------------------------------------------------------------

TEST(DistributedLayout, OptionsFollowTheClassAndTheCoupledTopology) {
    // Both options carry the same value. It is "bool 0" for a low-pass leg, even with topology
    // code 0, and for band-pass legs with code 1, 4 or 7; codes 0, 2 and 5 give "bool 1".
    struct row {
        bool low_pass;
        int code;
        const char* value;
    };
    for (const row& r : {row{false, 0, "bool 1"}, row{true, 0, "bool 0"}, row{false, 1, "bool 0"},
                         row{false, 4, "bool 0"}, row{false, 7, "bool 0"}, row{false, 2, "bool 1"},
                         row{false, 5, "bool 1"}}) {
        // Each row gets its own host, so the settings recorded for one row cannot show up in the
        // next.
        bench b;
        auto t = leg_on(2);
        t->param.lopas = r.low_pass;
        t->param.bpass = !r.low_pass;
        t->topology_kind = r.code;
        run_layout_and_extraction(b, *t);
        const recorded_document d = b.finish();
        // The whole list is compared, so an additional option or a changed order fails as well as
        // a wrong value.
        EXPECT_EQ(d.schematics[0].layout.options, (std::vector<recorded_setting>{{"5", r.value}, {"9", r.value}}))
            << r.low_pass << " " << r.code;
    }
}

TEST(DistributedLayout, MulticonductorCellFlagsFollowTheirDirection) {
    // Cells 1 and 2 run left to right, 3 and 4 right to left; 2 and 4 start with the flag set.
    // A name only beginning with the model's letters does not count.
    bench b({"GMCLIN", "GM2CLIN", "GMCLIN<", "GM2CLIN<", "GMCLINX<", "gmclin<", "MLIN<"});
    {
        // The collection reference lives in its own block, so it is released before finish()
        // checks the host. Cells are counted from 1: item 2 is the first "GM2CLIN", which is at
        // index 1 in the flags compared below.
        const ref<cells> cs = b.s->layout()->cells();
        cs->item(std::int32_t{2})->set_cell_flag(true);
        cs->item(std::int32_t{4})->set_cell_flag(true);
    }
    // Medium 0 is enough here: the flags belong to the common part of the layout and do not wait
    // for a physical medium.
    run_layout_and_extraction(b, *leg_on(0));
    const recorded_document d = b.finish();
    std::vector<int> flags;
    for (const recorded_element& e : d.schematics[0].elements) flags.push_back(e.cell_flag);
    // A set flag reads -1. Cell 3 goes from 0 to -1 because it is drawn right to left, and cell 4
    // stays set. Cell 2 runs left to right and also keeps its flag, so the pass sets flags but
    // does not clear them. The last three show that the model must match whole and in case:
    // rotation alone does not set the flag of "GMCLINX", "gmclin" or "MLIN".
    EXPECT_EQ(flags, (std::vector<int>{0, -1, -1, -1, 0, 0, 0}));
}

TEST(DistributedLayout, NoPhysicalMediumGetsOnlyTheCommonPart) {
    for (const bool show : {false, true}) {
        bench b({"MLIN", "PORT"});
        auto t = leg_on(0);
        t->orvex_discretes.Taviklayout = show;
        // An EM choice and a matching structure are present on purpose. With medium 2 this same
        // code writes an EM setting, so its absence below comes from the medium and not from a
        // missing structure.
        t->orvex_discretes.TavikEManalysis = 10;
        b.host.add_em_structure("F Sonnet_Extract_Doc");
        // The export state is shared by the whole program and outlives a bench, so a test sets the
        // fields it depends on before it runs the export. The name is held in quotes here, while
        // the structure itself is added without them.
        host_export.em_document_name = "\"F Sonnet_Extract_Doc\"";
        run_layout_and_extraction(b, *t);
        const recorded_document d = b.finish();
        const recorded_schematic& s = d.schematics[0];
        // Showing the layout decides only whether a view is opened; the finish and the window
        // activation are expected once either way.
        EXPECT_EQ(s.layout.views_opened, show ? 1 : 0);
        EXPECT_EQ(s.layout.finishes, std::vector<std::int32_t>{0});
        EXPECT_EQ(s.layout.window_activations, 1);
        EXPECT_EQ(names_of(d.process.layer_stacks), std::vector<std::string>{"ML_LINE_1"});
        EXPECT_EQ(layer_names(d.process.layer_stacks[0]), std::vector<std::string>{"Thick Metal"});
        EXPECT_EQ(d.process.layer_stacks[0].layers[0], (layer_values{"Thick Metal", 0.0, 5e-6, 1}));
        EXPECT_EQ(material_names(d.process), std::vector<std::string>{"Thick Metal"});
        EXPECT_EQ(d.process.materials[0].values,
                  (material_values{"Thick Metal", 6301766, 0, -1, 11565206, 1, 5e-6, 0, 0, -1, 0, 0}));
        EXPECT_EQ(d.process.materials[0].flag1, -1);
        EXPECT_EQ(d.process.materials[0].flag2, 0);
        EXPECT_EQ(d.process.materials[0].flag3, 0);
        EXPECT_TRUE(d.process.line_types.empty());
        EXPECT_TRUE(d.process.em_mappings.empty());
        // No element is marked and no EM structure touched.
        for (const recorded_element& e : s.elements) EXPECT_TRUE(marks_of(e).empty()) << e.name;
        EXPECT_FALSE(d.em_structures[0].em_setting.has_value());
        // The query flags stay 0 without a medium; the simulator test below expects 1 with medium
        // 2.
        EXPECT_EQ(s.query_flags, 0);
    }
}

TEST(DistributedLayout, ViaRowsByMedium) {
    struct row {
        int medium;
        std::vector<std::string> stack, materials, mapping;
    };
    // Mediums 2 and 3 share this stack. Mediums 1, 4 and 6 add one further layer after "Via".
    const std::vector<std::string> common_stack{"Source Drain", "Cap Bottom", "Thick Metal", "Via"};
    // The three lists are decided separately and need not agree on the extra via item. Medium 2
    // creates the material "#Via top" but has no such layer or mapping entry; medium 6 has the
    // layer and the mapping entry but not the material. Medium 4 uses "#Via bottom" in all three,
    // and medium 3 has no extra item at all. In the mapping the extra entry comes third, before
    // "Nitride Etch".
    const std::vector<row> rows{
        {1, {"Source Drain", "Cap Bottom", "Thick Metal", "Via", "#Via top"}, {"Thick Metal", "Via", "#Via top"},
         {"Thick Metal", "Via", "#Via top", "Nitride Etch", "Tantalum", "Cap Bottom"}},
        {2, common_stack, {"Thick Metal", "Via", "#Via top"},
         {"Thick Metal", "Via", "Nitride Etch", "Tantalum", "Cap Bottom"}},
        {3, common_stack, {"Thick Metal", "Via"}, {"Thick Metal", "Via", "Nitride Etch", "Tantalum", "Cap Bottom"}},
        {4, {"Source Drain", "Cap Bottom", "Thick Metal", "Via", "#Via bottom"}, {"Thick Metal", "Via", "#Via bottom"},
         {"Thick Metal", "Via", "#Via bottom", "Nitride Etch", "Tantalum", "Cap Bottom"}},
        {6, {"Source Drain", "Cap Bottom", "Thick Metal", "Via", "#Via top"}, {"Thick Metal", "Via"},
         {"Thick Metal", "Via", "#Via top", "Nitride Etch", "Tantalum", "Cap Bottom"}},
    };
    for (const row& r : rows) {
        bench b({"MLIN"});
        // This name becomes the name of the second layer stack, after the "ML_LINE_1" that is made
        // even without a medium.
        host_export.em_via_name = "PellarinVia";
        run_layout_and_extraction(b, *leg_on(r.medium));
        const recorded_document d = b.finish();
        const recorded_process& p = d.process;
        // A fatal check, because the lines after it index the second stack and would read past the
        // end if it were missing.
        ASSERT_EQ(names_of(p.layer_stacks), (std::vector<std::string>{"ML_LINE_1", "PellarinVia"})) << r.medium;
        EXPECT_EQ(layer_names(p.layer_stacks[1]), r.stack) << r.medium;
        EXPECT_EQ(p.layer_stacks[1].layers[1], (layer_values{"Cap Bottom", -2e-6, 5e-6, 1}));
        EXPECT_EQ(material_names(p), r.materials) << r.medium;
        // "Via" is the second material for all five mediums, so the index is fixed even though the
        // lists differ in length.
        EXPECT_EQ(p.materials[1].values, (material_values{"Via", 0xFF, 0, -1, 0x8080, 2, 5e-6, 0, 0, -1, 0, 0}));
        ASSERT_EQ(p.em_mappings.size(), 1u);
        std::vector<std::string> mapped;
        for (const recorded_mapping_entry& e : p.em_mappings[0].entries) mapped.push_back(e.layer);
        EXPECT_EQ(mapped, r.mapping) << r.medium;
        EXPECT_EQ(p.em_mappings[0].entries[1], (recorded_mapping_entry{"Via", 2, true, std::string("Trace1")}));
        ASSERT_EQ(names_of(p.line_types), std::vector<std::string>{"Pellarin Line Type"});
        EXPECT_EQ(p.line_types[0].layers, (std::vector<layer_values>{{"Thick Metal", 0.0, 5e-6, 0}}));
    }
}

TEST(DistributedLayout, SecondExportKeepsTheSharedItemsAndReplacesItsOwn) {
    bench b({"MLIN"});
    host_export.em_via_name = "";  // no EM extraction chosen: the stack goes by the empty name
    const auto leg = leg_on(2);
    run_layout_and_extraction(b, *leg);
    // The second run works on the same project and schematic and so meets what the first one left
    // in the process definition.
    run_layout_and_extraction(b, *leg);
    const recorded_document d = b.finish();
    const recorded_process& p = d.process;
    // The result must equal that of a single export. Appending again would give four stacks, or
    // ten mapping entries where medium 2 has five.
    EXPECT_EQ(names_of(p.layer_stacks), (std::vector<std::string>{"ML_LINE_1", ""}));
    EXPECT_EQ(layer_names(p.layer_stacks[1]), (std::vector<std::string>{"Source Drain", "Cap Bottom", "Thick Metal", "Via"}));
    EXPECT_EQ(material_names(p), (std::vector<std::string>{"Thick Metal", "Via", "#Via top"}));
    EXPECT_EQ(names_of(p.line_types), std::vector<std::string>{"Pellarin Line Type"});
    EXPECT_EQ(p.line_types[0].layers.size(), 1u);
    ASSERT_EQ(p.em_mappings.size(), 1u);
    EXPECT_EQ(p.em_mappings[0].entries.size(), 5u);
}

// ---- the extraction marks ----------------------------------------------------------------------

TEST(DistributedExtraction, MarksAndLineTypeOnEveryDrawnElement) {
    // The order matters: cells 1 to 9 are the exempt models and cells 10 to 12 the ones that can
    // be marked. The expected paths and the element indexes below rely on these positions.
    const std::vector<std::string> models{"PORT",  "EXTRACT", "STACKUP", "MSUB",   "SSUB", "SSUBL",
                                          "SPSUB", "MPSUB",   "GMSUB",   "MGAP2$", "MLIN", "PORTX"};
    struct row {
        bool port_tuning;
        int line_types_before;  // line types already in the process definition
        bool refuse_line_types;
    };
    for (const row& r : {row{false, 0, false}, row{false, 2, false}, row{true, 0, false}, row{false, 0, true}}) {
        bench b(models);
        // The refusal is set before anything asks for the collection. The set-up loop below then
        // gets a null reference too, hence its test of types before adding.
        if (r.refuse_line_types) b.host.policies().refused_collections.insert("line_types");
        {
            const ref<layered_items> types = b.proj->process_definitions()->item(std::int32_t{1})->line_types();
            for (int i = 0; types && i < r.line_types_before; ++i) types->add("Other " + std::to_string(i));
        }
        auto t = leg_on(2);
        t->orvex_discretes.cocal_ports = r.port_tuning;
        int line_type_count = 0;
        {
            // The two steps are called one by one here, not through the helper, because the line
            // type count in the state is itself checked.
            const distributed_layout_state st = set_up_distributed_layout(*b.proj, *b.s, *t);
            line_type_count = st.line_type_count;
            // A port-tuning schematic is reduced afterwards: the marks are looked at in the log.
            set_up_distributed_extraction(*b.proj, *b.s, *t, st);
        }
        // The export's own line type comes after those already there, so two earlier ones give a
        // count of 3. A refused collection is reported as -1, which is distinct from an empty one.
        EXPECT_EQ(line_type_count, r.refuse_line_types ? -1 : r.line_types_before + 1);
        // The log is copied before finish(), so the calls that release the bench's references
        // cannot add to it.
        const std::vector<host_call> calls = b.host.calls();
        const recorded_document d = b.finish();
        std::vector<std::string> marked;
        // Only values set through an element's properties are picked out. The line type does not
        // appear in this list; it is checked through marks_of further down.
        for (const host_call& c : calls)
            if (c.operation == "set_value" && c.object.find("properties") != std::string::npos) marked.push_back(c.object);
        // Every element but the exempt ones: cells 10 ("MGAP2$", only outside port tuning), 11
        // ("MLIN") and 12 ("PORTX" is no port).
        std::vector<std::string> expected;
        // The comparison is exact, so it also requires the marks to be written in cell order and
        // once for each cell.
        for (const int cell : {10, 11, 12})
            if (!(r.port_tuning && cell == 10))
                expected.push_back("project.schematics[\"F\"].layout.cells[" + std::to_string(cell) +
                                   "].element.properties[\"ExtractModelType\"]");
        EXPECT_EQ(marked, expected);
        // Under port tuning the reduction has already removed the "MLIN", so there is no element
        // left to look at. Index 10 is cell 11, as the document counts from 0.
        if (!r.port_tuning) {
            const recorded_element& line = d.schematics[0].elements[10];
            // The line type is given by an index from 0, one less than the count: with two earlier
            // types the count is 3 and the mark is "LineType" 2. With a count of -1 there is no
            // type to point at, and only the model type is written.
            const std::vector<std::string> marks =
                line_type_count <= 0
                    ? std::vector<std::string>{"\"ExtractModelType\" int 1"}
                    : std::vector<std::string>{"\"ExtractModelType\" int 1",
                                               "\"LineType\" int " + std::to_string(line_type_count - 1)};
            EXPECT_EQ(marks_of(line), marks);
            EXPECT_TRUE(marks_of(d.schematics[0].elements[0]).empty());
        }
    }
}

TEST(DistributedExtraction, SimulatorSettings) {
    struct row {
        int code;
        bool port_tuning;
        std::vector<recorded_setting> options;
        std::optional<std::int32_t> em_setting;
        bool switched_off;
        bool documents_moved;
    };
    // Code 5 writes one option and leaves the EM setting empty; code 10 writes the setting 6 and
    // no option; codes 1 and 100 write neither. Port tuning does not hold back the setting of code
    // 10.
    const std::vector<row> rows{
        {5, false, {{"\"MTX_CALC_SOLVE_TYPE\"", "int 1"}}, std::nullopt, false, false},
        {10, false, {}, 6, true, true},
        {10, true, {}, 6, true, false},
        {1, false, {}, std::nullopt, false, false},
        {100, false, {}, std::nullopt, false, false},
    };
    for (const row& r : rows) {
        bench b({"EXTRACT", "MLIN"});
        b.host.add_em_structure("F Doc");
        host_export.em_document_name = "\"F Doc\"";
        {
            // The graph reference ends with this block, so that finish() finds nothing still held.
            // The measurement reads from "F", the schematic being exported, which makes it a
            // candidate for moving.
            const ref<graph> g = b.proj->graphs()->add("F   S parameters", 3);
            g->measurements()->add("F", "DB(|S(2,1)|)");
        }
        auto t = leg_on(2);
        t->orvex_discretes.TavikEManalysis = r.code;
        t->orvex_discretes.cocal_ports = r.port_tuning;
        run_layout_and_extraction(b, *t);
        const recorded_document d = b.finish();
        EXPECT_EQ(d.em_structures[0].options, r.options) << r.code;
        EXPECT_EQ(d.em_structures[0].em_setting, r.em_setting) << r.code;
        // The "EXTRACT" element is gone after a port-tuning reduction, so index 0 would not exist.
        if (!r.port_tuning) {
            EXPECT_EQ(d.schematics[0].elements[0].enabled, !r.switched_off) << r.code;
            // The new source is the schematic's name with a fixed suffix. It does not follow the
            // EM document name, which is "F Doc" here.
            EXPECT_EQ(d.graphs[0].measurements[0].document, r.documents_moved ? "F Sonnet_Extract_Doc" : "F")
                << r.code;
        }
        EXPECT_EQ(d.schematics[0].query_flags, 1);
    }
}

TEST(DistributedExtraction, PortTuningMarkerAndSubstrate) {
    struct row {
        bool skip;
        std::vector<std::string> left;
    };
    // The skip flag changes the steps on the way but not the end: both rows finish with the
    // substrate alone.
    for (const row& r : {row{true, {"MSUB"}}, row{false, {"MSUB"}}}) {
        bench b({"MSUB", "PORT", "MLIN", "EXTRACT", "MGAP2$"});
        auto t = leg_on(2);
        t->orvex_discretes.cocal_ports = 1;
        t->orvex_discretes.cocal_ports_b = r.skip;
        t->orvex_discretes.TavikEManalysis = 10;
        b.host.add_em_structure("F Doc");
        host_export.em_document_name = "\"F Doc\"";
        run_layout_and_extraction(b, *t);
        // The log is needed because the marker no longer stands in the final document.
        const std::vector<host_call> calls = b.host.calls();
        const recorded_document d = b.finish();
        // The marker is added (and marked) only with the skip flag; the reduction removes it again.
        const bool marker = std::any_of(calls.begin(), calls.end(), [](const host_call& c) {
            // Searching with rfind from position 0 tests for a prefix. The bench's own "MLIN" is
            // the third model and is added at x = 2000, so its arguments do not match; only a line
            // placed at the origin counts as the marker.
            return c.operation == "add" && c.arguments.rfind("\"MLIN\", 0, 0", 0) == 0;
        });
        EXPECT_EQ(marker, r.skip);
        std::vector<std::string> left;
        for (const recorded_element& e : d.schematics[0].elements) left.push_back(e.model);
        EXPECT_EQ(left, r.left);
        // The structure's setting is outside the schematic, so the reduction leaves it in place.
        EXPECT_EQ(d.em_structures[0].em_setting, 6);
    }
}

// ---- the clearing and the substrate-only schematic ---------------------------------------------

TEST(SchematicClearing, EquationsFromTheLastDownToZero) {
    for (const int count : {0, 5}) {
        bench b;
        for (int i = 1; i <= count; ++i) b.s->equations()->add("X" + std::to_string(i) + "=1", 0, 100 * i);
        // Remembers where the log stands, so that the calls which set up the equations are not
        // taken for calls of the clearing.
        const std::size_t before = b.host.calls().size();
        clear_schematic_equations(*b.s);
        const std::vector<host_call> calls = b.host.calls();
        std::vector<std::string> asked, removed;
        for (std::size_t i = before; i < calls.size(); ++i) {
            if (calls[i].operation == "item") asked.push_back(calls[i].arguments);
            if (calls[i].operation == "remove") removed.push_back(calls[i].arguments);
        }
        // Five equations are asked for as 5, 4, 3, 2, 1, 0 and removed as 5 to 1. Going downwards
        // keeps the numbers of the remaining ones valid after each removal. Item 0 is asked for
        // but yields nothing to remove, so an empty schematic gives one request and no removal.
        std::vector<std::string> expected_asked, expected_removed;
        for (int i = count; i >= 0; --i) expected_asked.push_back(std::to_string(i));
        for (int i = count; i >= 1; --i) expected_removed.push_back(std::to_string(i));
        EXPECT_EQ(asked, expected_asked) << count;
        EXPECT_EQ(removed, expected_removed) << count;
        EXPECT_TRUE(b.finish().schematics[0].equations.empty());
    }
}

TEST(SchematicClearing, SubstrateOnlySchematic) {
    struct row {
        int medium;
        std::vector<std::string> models, left;
    };
    // Which substrates stay depends on the medium: "SSUBL" survives with medium 6 but not with
    // medium 1. Names must match whole, as "GMSUB" and "MSUBX" go with medium 2 while both "MSUB"
    // stay. The neighbouring removable elements and the substrates at either end check that no
    // element is passed over during removal.
    const std::vector<row> rows{
        {2, {"MSUB", "MLIN", "EXTRACT", "MTEE$", "PORT", "EXTRACT", "GMSUB", "MSUBX", "MSUB"}, {"MSUB", "MSUB"}},
        {6, {"SSUBL", "SLIN", "SSUB", "SPSUB", "MPSUB"}, {"SSUBL", "SSUB", "SPSUB", "MPSUB"}},
        {1, {"SSUBL", "SLIN", "SSUB"}, {"SSUB"}},
        {2, {}, {}},
    };
    for (const row& r : rows) {
        bench b(r.models);
        b.s->wires()->add(0, 0, 1000, 0);
        b.s->equations()->add("W1=1", 0, 0);
        const auto leg = leg_on(r.medium);
        // Twice: one note stands at the spot, and another object anchored there goes too.
        text_values other;
        other.x = -2000;
        other.text = "old";
        b.s->text_objects()->add(other);
        strip_orvex_schematic_to_substrate(*leg, *b.s);
        // The second call meets a schematic that is already reduced and has the note of the first,
        // and must leave the same result.
        strip_orvex_schematic_to_substrate(*leg, *b.s);
        const recorded_document d = b.finish();
        const recorded_schematic& s = d.schematics[0];
        std::vector<std::string> left;
        for (const recorded_element& e : s.elements) left.push_back(e.model);
        EXPECT_EQ(left, r.left) << r.medium;
        EXPECT_TRUE(s.wires.empty());
        EXPECT_TRUE(s.equations.empty());
        // One note is left out of three placed: "old" and the first call's note were both removed
        // before the last one was added.
        EXPECT_EQ(s.notes, (std::vector<text_values>{{-2000, 0, 250, "Populate Schematic in Step 2", "Arial", 1, 0}}));
    }
}

TEST(SchematicClearing, NoElementCollectionStillPlacesTheNote) {
    bench b({"MLIN"});
    // Refused after the bench has added its element, so the schematic does hold an "MLIN" that the
    // reduction cannot reach.
    b.host.policies().refused_collections.insert("elements");
    strip_orvex_schematic_to_substrate(*leg_on(2), *b.s);
    // The refusal covers the reduction alone and is lifted before the document is read.
    b.host.policies().refused_collections.clear();
    const recorded_document d = b.finish();
    // The element stays because there is no collection to remove it through; the missing
    // collection does not end the reduction early, and the note is still placed.
    EXPECT_EQ(d.schematics[0].elements.size(), 1u);
    EXPECT_EQ(d.schematics[0].notes.size(), 1u);
}

}  // namespace
}  // namespace calvera::host

// The recording host's layout, process-definition, element-property and EM-structure surface:
// what each call leaves in the document, its canonical text, and the document host's file of
// it read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/document_text.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

using testing::all_released;

// A schematic "F" with a coupled line drawn left to right and one drawn right to left.
struct model_bench {
    // The host is declared before the handles because members are built in this order and
    // destroyed in reverse: `proj` is opened from a finished host, and `s` and `proj` let go of
    // their objects before the host ends.
    recording_host host;
    ref<project> proj = host.application()->open_project();
    ref<schematic> s;
    model_bench() {
        s = proj->schematics()->add("F");
        // The first numbers after the model are x, y and the rotation in degrees. The tests rely
        // on this order of adding: elements are found by index, from 1 through the handles and
        // from 0 in the recorded document.
        const ref<elements> es = s->elements();
        es->add("GMCLIN", 0, 0, 0, 0, 0);
        es->add("GMCLIN", 3000, 0, 180, 0, 0);
        es->add("MLIN", 5000, 0, 90, 0, 0);
    }
};

TEST(DistributedModel, LayoutCellsOptionsViewAndWindows) {
    model_bench b;
    {
        // The inner block holds every handle taken below the schematic, so all of them are gone
        // before the release check at the end of the test.
        const ref<layout> l = b.s->layout();
        ASSERT_TRUE(l);
        const ref<named_values> options = l->options();
        ASSERT_TRUE(options);
        options->item(std::int32_t{5})->set_value(true);
        options->item(std::int32_t{9})->set_value(false);
        // Items count from 1, so index 0 gives an empty handle. The lookup leaves no trace either:
        // the recorded options further down are only 5 and 9.
        EXPECT_FALSE(options->item(std::int32_t{0}));
        const ref<cells> cs = l->cells();
        ASSERT_EQ(cs->count(), 3);
        // Three elements give three cells, and the index after the last gives an empty handle
        // instead of failing.
        EXPECT_FALSE(cs->item(std::int32_t{4}));
        // The shape of each cell runs along its element's rotation.
        const double ends[3][2] = {{0, 1000}, {3000, 2000}, {5000, 5000}};
        // Each shape is 1000 long from its element's x. At rotation 0 it ends at 0 + 1000 = 1000,
        // at 180 at 3000 - 1000 = 2000, and at 90 it runs along y, so x stays 5000.
        for (int i = 1; i <= 3; ++i) {
            const ref<cell> c = cs->item(i);
            ASSERT_TRUE(c);
            // Names are numbered per model, not per schematic: the two GMCLIN are GM1 and GM2, and
            // the third element starts again at ML1.
            EXPECT_EQ(c->element()->name(), i < 3 ? "GMCLIN.GM" + std::to_string(i) : "MLIN.ML1");
            const ref<shape> sh = c->shapes()->item(std::int32_t{1});
            ASSERT_TRUE(sh);
            EXPECT_EQ(sh->start_point()->x(), ends[i - 1][0]) << i;
            EXPECT_EQ(sh->end_point()->x(), ends[i - 1][1]) << i;
            EXPECT_FALSE(c->shapes()->item(std::int32_t{2}));
            EXPECT_EQ(c->cell_flag(), 0);
        }
        // The flag is set as a bool but reads back as a COM boolean, where true is -1. A
        // comparison with 1 would fail.
        cs->item(std::int32_t{2})->set_cell_flag(true);
        EXPECT_EQ(cs->item(std::int32_t{2})->cell_flag(), -1);
        l->open_view(0);
        l->finish(0);
        l->windows()->item(std::int32_t{1})->activate();
        std::int16_t flag = 1;
        EXPECT_EQ(b.s->query_flag(flag), S_OK);
    }
    const recorded_schematic r = b.host.document().schematics.at(0);
    // A setting is recorded under the text of its key. An integer index stays bare, as in 5, while
    // a name is kept in quotes, as the next test shows. The value carries its type in front.
    EXPECT_EQ(r.layout.options, (std::vector<recorded_setting>{{"5", "bool 1"}, {"9", "bool 0"}}));
    EXPECT_EQ(r.layout.views_opened, 1);
    EXPECT_EQ(r.layout.finishes, std::vector<std::int32_t>{0});
    // Activating a window of the layout counts for the layout alone; the schematic has its own
    // counter, which stays at 0.
    EXPECT_EQ(r.layout.window_activations, 1);
    EXPECT_EQ(r.window_activations, 0);
    EXPECT_EQ(r.query_flags, 1);
    // The flag set through cell 2 is kept with the element the cell stands for, which is index 1
    // in the recorded list.
    EXPECT_EQ(r.elements[1].cell_flag, -1);
    // The bench still holds these two handles after the block, so they must be dropped by hand
    // before the host can report everything released.
    b.s.reset();
    b.proj.reset();
    EXPECT_TRUE(all_released(b.host));

    // A refused layout gives none.
    model_bench refused;
    // The refusal is set after the bench is built and takes effect at the next call of `layout()`,
    // so the schematic itself exists and only its layout comes back empty.
    refused.host.policies().refused_collections.insert("layout");
    EXPECT_FALSE(refused.s->layout());
}

TEST(DistributedModel, ProcessDefinitionPropertiesAndEmStructures) {
    model_bench b;
    // The structure is put straight into the host, since the test has to find one by name later
    // and creates none through the project.
    b.host.add_em_structure("F Sonnet_Extract_Doc");
    {
        const ref<process_definition> def = b.proj->process_definitions()->item(std::int32_t{1});
        ASSERT_TRUE(def);
        EXPECT_FALSE(b.proj->process_definitions()->item(std::int32_t{2}));
        const ref<layered_items> stacks = def->layer_stacks();
        EXPECT_FALSE(stacks->exists("ML_LINE_1"));
        stacks->add("ML_LINE_1")->layers()->add({"Thick Metal", 0.0, 5e-6, 1});
        EXPECT_TRUE(stacks->exists("ML_LINE_1"));
        // Adding a name that is already there gives an empty handle and leaves the first stack as
        // it was: the document below still holds one stack with its single layer.
        EXPECT_FALSE(stacks->add("ML_LINE_1"));
        const ref<layered_items> types = def->line_types();
        // Removing a name that is not there answers false and does no harm, so a caller may remove
        // and then add without asking first.
        EXPECT_FALSE(types->remove("Pellarin Line Type"));
        const ref<layered_item> type = types->add("Pellarin Line Type");
        ASSERT_TRUE(type);
        EXPECT_EQ(types->count(), 1);
        type->layers()->add({"Thick Metal", 0.0, 5e-6, 0});
        const ref<material_set> set = def->material_set();
        const ref<materials> ms = set->materials();
        EXPECT_FALSE(ms->exists("Thick Metal"));
        // The two hexadecimal values come out in decimal in the canonical text: 0x602846 as
        // 6301766 and 0xB07896 as 11565206.
        const ref<material> m = ms->add({"Thick Metal", 0x602846, 0, -1, 0xB07896, 1, 5e-6, 0, 0, -1, 0, 0});
        ASSERT_TRUE(m);
        m->set_flag1(-1);
        m->set_flag2(0);
        m->set_flag3(0);
        EXPECT_TRUE(ms->exists("Thick Metal"));
        const ref<em_layer_mappings> maps = set->em_layer_mappings();
        const ref<em_layer_mapping> map = maps->add("PellarinExtract");
        ASSERT_TRUE(map);
        // The entry is reached by its name on a mapping that was only just added; no separate call
        // adds it first.
        const ref<mapping_entry> via = map->entries()->item(std::string("Via"));
        via->set_em_layer(2);
        via->set_via_flag(true);
        via->set_line_type_name("Trace1");
        const ref<element> e = b.s->elements()->item(std::int32_t{1});
        // Properties and layout parameters of an element go into one list of writes in the order
        // of the calls, told apart by the kind "property" or "layout".
        e->properties()->item(std::string("ExtractModelType"))->set_value(std::int32_t{1});
        e->layout_parameters()->item(std::string("LineType"))->set_value(std::int32_t{0});
        const ref<em_structure> em = b.proj->em_structures()->item(std::string("F Sonnet_Extract_Doc"));
        em->options()->item(std::string("MTX_CALC_SOLVE_TYPE"))->set_value(std::int32_t{1});
        em->set_em_setting(6);
    }
    const recorded_document d = b.host.document();
    ASSERT_EQ(d.process.layer_stacks.size(), 1u);
    EXPECT_EQ(d.process.layer_stacks[0].layers, (std::vector<layer_values>{{"Thick Metal", 0.0, 5e-6, 1}}));
    ASSERT_EQ(d.process.materials.size(), 1u);
    EXPECT_EQ(d.process.materials[0].flag1, -1);
    ASSERT_EQ(d.process.em_mappings.size(), 1u);
    EXPECT_EQ(d.process.em_mappings[0].entries,
              (std::vector<recorded_mapping_entry>{{"Via", 2, true, std::string("Trace1")}}));
    const std::vector<recorded_parameter_write> writes{{"\"ExtractModelType\"", "property", "int 1"},
                                                       {"\"LineType\"", "layout", "int 0"}};
    EXPECT_EQ(d.schematics[0].elements[0].writes, writes);
    EXPECT_EQ(d.em_structures[0].options, (std::vector<recorded_setting>{{"\"MTX_CALC_SOLVE_TYPE\"", "int 1"}}));
    EXPECT_EQ(d.em_structures[0].em_setting, 6);
    // The canonical text names every piece.
    const std::string text = d.text();
    // Each piece spans whole lines with their line ends and two-space indents, so a match also
    // proves that a child line directly follows its parent. Numbers appear in their short form:
    // 5e-6 as 5e-06 and 0.0 as 0.
    for (const char* line : {"layer_stack \"ML_LINE_1\"\n  layer \"Thick Metal\" 0 5e-06 1\n",
                             "line_type \"Pellarin Line Type\"\n",
                             "material \"Thick Metal\" values 6301766 0 -1 11565206 1 5e-06 0 0 -1 0 0 flag1 -1 flag2 0 flag3 0\n",
                             "em_mapping \"PellarinExtract\"\n  entry \"Via\" em_layer 2 via 1 line_type \"Trace1\"\n",
                             "em_structure \"F Sonnet_Extract_Doc\"\n  option \"MTX_CALC_SOLVE_TYPE\" int 1\n  em_setting 6\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    b.s.reset();
    b.proj.reset();
    EXPECT_TRUE(all_released(b.host));
}

TEST(DistributedModel, DocumentFileReadsTheNewItemsBack) {
    model_bench b;
    b.host.add_em_structure("F Zentrix_Extract_Doc");
    {
        const ref<layout> l = b.s->layout();
        l->options()->item(std::int32_t{5})->set_value(false);
        l->cells()->item(std::int32_t{1})->set_cell_flag(true);
        l->finish(0);
        l->open_view(0);
        l->windows()->item(std::int32_t{1})->activate();
        std::int16_t flag = 1;
        b.s->query_flag(flag);
        const ref<element> e = b.s->elements()->item(std::int32_t{2});
        // The quotes inside this value have to survive the quoting of the file format, or the text
        // would end early when read back.
        e->properties()->item(std::string("Note"))->set_value(std::string("a \"b\""));
        e->layout_parameters()->item(std::int32_t{3})->set_value(0.25);
        const ref<process_definition> def = b.proj->process_definitions()->item(std::int32_t{1});
        def->line_types()->add("T")->layers()->add({"Thick Metal", -2e-6, 5e-6, 0});
        // A stack with an empty name and no layers must still come back as one stack.
        def->layer_stacks()->add("");
        // Only the second flag is set here, unlike in the test above, so the file also has to
        // carry a material whose other flags were never written.
        def->material_set()->materials()->add({"Via", 0xFF, 0, -1, 0x8080, 2, 5e-6, 0, 0, -1, 0, 0})->set_flag2(0);
        const ref<em_layer_mapping> map = def->material_set()->em_layer_mappings()->add("M");
        map->entries()->item(std::string("Tantalum"))->set_via_flag(false);
        const ref<em_structure> em = b.proj->em_structures()->item(std::int32_t{1});
        em->options()->item(std::int32_t{2})->set_value(true);
    }
    host_project p;
    p.document = b.host.document();
    p.units = {{6, 1e-3}};
    const std::string file = write_project_text(p);
    const project_read r = read_project_text(file);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.reason << "\n" << file;
    // The first check compares the documents only. The second writes the project again and expects
    // the same bytes, which also covers the units, as they lie outside the document.
    EXPECT_TRUE(testing::same_document(p.document, r.project.document));
    EXPECT_EQ(write_project_text(r.project), file);

    // A malformed setting stops the reader.
    std::string bad = file;
    // The text replaced is exactly 22 characters long, so only the value changes, from 0 to 2,
    // which is no bool. Were the line missing from the file, `find` would give npos and `replace`
    // would throw, so the test cannot pass by accident.
    bad.replace(bad.find("layout_option 5 bool 0"), 22, "layout_option 5 bool 2");
    EXPECT_FALSE(read_project_text(bad).ok);
}

}  // namespace
}  // namespace calvera::host

// The recording host: what it keeps of a build, its policies, the call log, the handle count
// and the canonical text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "host/canonical_text.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

using testing::all_released;
using testing::same_document;

// The project and collection handles are released when this returns, so the caller holds just the
// schematic handle. The tests that count live handles depend on that.
ref<schematic> new_schematic(recording_host& host, const std::string& name) {
    const ref<project> p = host.application()->open_project();
    return p->schematics()->add(name);
}

// Writes an element the way element creation does: add it, then each parameter by name as a
// number, skipping the names the model lacks; a refused element gets nothing more.
void write_element(elements& into, const std::string& model, const std::vector<std::pair<std::string, double>>& values) {
    // The numbers after the model are x, y, rotation, mirror and a reserved value, in the order
    // the canonical text prints them.
    const ref<element> e = into.add(model, 0, 0, 0, 0, 0);
    // A refused add gives a null reference, so going on to ask it for parameters would dereference
    // null.
    if (!e) return;
    const ref<parameters> ps = e->parameters();
    if (!ps) return;
    // Writes follow the order of the list, and the document keeps that order, so reordering a
    // caller's pairs changes the recorded text.
    for (const auto& [name, value] : values)
        if (const ref<parameter> p = ps->item(name)) p->set_value(value);
}

// A tunable parameter gets its five writes in this order.
void make_tunable(parameter& p, double value) {
    // For a value of 2e-12 the bounds become about 2.2e-12 and 1.8e-12. The upper one goes first,
    // and the call log test compares the exact sequence.
    p.set_tune(true);
    p.set_optimize(true);
    p.set_constrained(true);
    p.set_upper_bound(value * 1.1);
    p.set_lower_bound(value * 0.9);
}

// A small build touching every kind of item the document keeps.
void build_sample(recording_host& host) {
    // Every handle taken here is a local or a temporary, so none is left when the function
    // returns. Callers check that with all_released right afterwards.
    const ref<project> p = host.application()->open_project();
    const ref<schematic> s = p->schematics()->add("Pellarin Filter");
    // This is what puts own_frequencies on the schematic line of the text.
    s->set_use_project_frequencies(false);
    s->frequencies()->add(1e9);
    s->frequencies()->add(1.5e9);
    const ref<elements> els = s->elements();
    write_element(*els, "CAP", {{"C", 1.2e-12}, {"Q", 100}});
    const ref<element> port = els->add("PORT", 1000, -200, -90, -1, 0);
    // A text write is recorded as "text" rather than "value". The inner quotes make the canonical
    // text escape them.
    port->parameters()->item("Z")->set_value_text("50 \"ohm\"");
    s->wires()->add(0, 0, 1000, 0);
    // The part before the equals sign becomes the equation's name, so a later lookup by "C1" finds
    // it.
    const ref<equation> q = s->equations()->add("C1=1.2", 0, -1000);
    q->set_tune(true);
    // No lower bound is set, and the expected text accordingly shows just "tune upper 1.32".
    q->set_upper_bound(1.32);
    // The tab inside the note checks that control characters come out escaped, here as \t, so that
    // the note stays on one line of text.
    s->text_objects()->add({-2000, 0, 250, "Populate\tSchematic", "Arial", 1, 0});
    const ref<graph> g = p->graphs()->add("Pellarin Filter   S parameters", 3);
    g->measurements()->add("Pellarin Filter", "DB(|S(2,1)|)");
    // Marker entries follow the measurements: entry 1 belongs to the first measurement, whose line
    // then shows entry_flag 1. The measurement therefore has to be added before this call.
    g->marker_entries()->item(1)->set_flag(1);
    const ref<axis> x = g->axes()->item("X");
    x->set_minimum(0.1);
    x->set_maximum(3e9);
    // Weight, range, line and level are left unset here, yet the expected text shows 1, 2, 1 and
    // 15 for them. A change to those defaults breaks the comparison.
    goal_values v;
    v.document = "Pellarin Filter";
    v.measurement = "DB(|S(2,1)|)";
    v.kind = 2;
    v.x1 = 0;
    // This is 1e9 divided by two pi, which prints as 159154943.09189534. The long fraction shows
    // that no digits are lost in the text.
    v.x2 = 1e9 / 6.283185307179586;
    v.y1 = v.y2 = -3.0103;
    p->goals()->add(v);
    // Counted by the document, which ends with "simulations 1" after this single call.
    p->simulate();
}

TEST(RecordingHost, KeepsTheBuildAsOneDocument) {
    recording_host host;
    build_sample(host);
    // Checked before the document is read, to show that the recorded build does not depend on any
    // handle still being open.
    EXPECT_TRUE(all_released(host));
    // The whole text is compared, so section order, indentation and number format are all fixed by
    // it. Element names are the model, a dot, its first two letters and a number: CAP gives
    // CAP.CA1, and PORT starts again at PO1.
    const std::string expected =
        "schematic \"Pellarin Filter\" own_frequencies\n"
        "  frequency 1e+09\n"
        "  frequency 1.5e+09\n"
        "  element \"CAP.CA1\" model \"CAP\" at 0 0 rotation 0 mirror 0 reserved 0\n"
        "    parameter \"C\" value 1.2e-12\n"
        "    parameter \"Q\" value 100\n"
        "  element \"PORT.PO1\" model \"PORT\" at 1000 -200 rotation -90 mirror -1 reserved 0\n"
        "    parameter \"Z\" text \"50 \\\"ohm\\\"\"\n"
        "  wire 0 0 1000 0\n"
        "  equation \"C1=1.2\" at 0 -1000 tune upper 1.32\n"
        "  note \"Populate\\tSchematic\" at -2000 0 size 250 font \"Arial\" flags 1 0\n"
        "graph \"Pellarin Filter   S parameters\" type 3\n"
        "  measurement \"DB(|S(2,1)|)\" document \"Pellarin Filter\" entry_flag 1\n"
        "  axis \"X\" minimum 0.1 maximum 3e+09\n"
        "goal \"Pellarin Filter\" \"DB(|S(2,1)|)\" kind 2 weight 1 range 2 0 159154943.09189534 line 1 "
        "-3.0103 -3.0103 level 15\n"
        "simulations 1\n";
    EXPECT_EQ(host.document().text(), expected) << line_diff(expected, host.document().text());
}

TEST(RecordingHost, RefusedElementGetsNoParameterCalls) {
    recording_host host;
    host.policies().refused_models = {"IND"};
    // Adds are numbered from 1 and those refused by model count too: IND is 1, CAP is 2, the first
    // RES is 3 and the second RES is 4.
    host.policies().refused_element_adds = {3};
    {
        // The inner block ends the life of this handle before all_released is checked at the end
        // of the test.
        const ref<elements> els = new_schematic(host, "F")->elements();
        write_element(*els, "IND", {{"L", 1e-9}});  // refused by model
        write_element(*els, "CAP", {{"C", 1e-12}});
        write_element(*els, "RES", {{"R", 50}});  // the third add: refused by number
        write_element(*els, "RES", {{"R", 75}});
    }
    // write_element asks an accepted element for its parameters once, so the count equals the
    // number of accepted elements: CAP and the second RES.
    int parameter_calls = 0;
    for (const host_call& c : host.calls())
        if (c.operation == "parameters") ++parameter_calls;
    EXPECT_EQ(parameter_calls, 2);
    const recorded_schematic r = host.document().schematics.at(0);
    ASSERT_EQ(r.elements.size(), 2u);
    EXPECT_EQ(r.elements[0].name, "CAP.CA1");
    // The value 75 proves that the surviving RES is the fourth add and not the refused third one
    // with 50.
    EXPECT_EQ(r.elements[1].writes, (std::vector<recorded_parameter_write>{{"R", "value", "75"}}));
    EXPECT_TRUE(all_released(host));
}

TEST(RecordingHost, NameTheModelLacksIsSkippedAndTheNextWritten) {
    recording_host host;
    // With the catalogue on, an element answers just for the names listed under its model. The
    // other tests leave it off and write names such as C without listing them.
    host.policies().use_catalogue = true;
    host.policies().catalogue["CAPQ"] = {"C", "Q", "FQ"};
    const ref<schematic> s = new_schematic(host, "F");
    // ALPH is not listed for CAPQ, so its lookup gives null and the loop moves on to Q. The
    // recorded writes are C and then Q.
    write_element(*s->elements(), "CAPQ", {{"C", 1e-12}, {"ALPH", 1}, {"Q", 50}});
    write_element(*s->elements(), "MUC2", {{"L1", 1e-9}});  // not in the catalogue: no parameters
    const recorded_schematic r = host.document().schematics.at(0);
    EXPECT_EQ(r.elements.at(0).writes,
              (std::vector<recorded_parameter_write>{{"C", "value", "1e-12"}, {"Q", "value", "50"}}));
    // The element itself is still kept although its model is unknown; it just has no writes.
    EXPECT_TRUE(r.elements.at(1).writes.empty());
    // The catalogue also answers by position.
    const ref<parameters> ps = s->elements()->item(1)->parameters();
    // CAPQ lists three names, so position 3 is the last that exists and position 4 gives none.
    EXPECT_EQ(ps->item(3) != nullptr, true);
    EXPECT_EQ(ps->item(4), nullptr);
}

TEST(RecordingHost, CallLogKeepsTheTunableOrder) {
    recording_host host;
    const ref<schematic> s = new_schematic(host, "F");
    const ref<element> e = s->elements()->add("CAP", 0, 0, 270, 0, 0);
    // Drops the calls made while setting up, so that the log holds what make_tunable causes.
    host.clear_calls();
    // The temporary handles live until the end of this full statement, so the reference stays
    // valid for all five writes.
    make_tunable(*e->parameters()->item("C"), 2e-12);
    std::vector<std::string> ops;
    // The log also holds the lookups of the collection and of the item. Matching the full object
    // path leaves the calls made on parameter C itself.
    for (const host_call& c : host.calls())
        if (c.object == "project.schematics[\"F\"].elements[\"CAP.CA1\"].parameters[\"C\"]") ops.push_back(c.operation);
    EXPECT_EQ(ops, (std::vector<std::string>{"set_tune", "set_optimize", "set_constrained", "set_upper_bound",
                                             "set_lower_bound"}));
    // The expected text is computed with the same multiplication as in make_tunable, so
    // floating-point rounding cannot make the two differ.
    EXPECT_EQ(host.calls().back().arguments, number_text(2e-12 * 0.9));
}

// Every collection answers index 0, a negative index, count + 1 and an unknown name with none.
struct out_of_range_case {
    // Used as the trace label, so a failure in the shared loop names the collection it came from.
    const char* collection;
    std::function<bool(project&, schematic&, std::int32_t)> ask;  // true: the host gave an object
    // The collections have different types, so each case wraps its own calls in functions. This
    // one gives the highest index that must still answer.
    std::function<std::int32_t(project&, schematic&)> count;
};

TEST(RecordingHost, IndexZeroAndCountPlusOneGiveNone) {
    // Marker entries borrow the measurement count, since there is one entry per measurement.
    // Windows and units use fixed counts: one window per schematic and nine units while no
    // multiplier table is set.
    const std::vector<out_of_range_case> cases = {
        {"schematics", [](project& p, schematic&, std::int32_t i) { return p.schematics()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.schematics()->count(); }},
        {"elements", [](project&, schematic& s, std::int32_t i) { return s.elements()->item(i) != nullptr; },
         [](project&, schematic& s) { return s.elements()->count(); }},
        {"equations", [](project&, schematic& s, std::int32_t i) { return s.equations()->item(i) != nullptr; },
         [](project&, schematic& s) { return s.equations()->count(); }},
        {"text_objects", [](project&, schematic& s, std::int32_t i) { return s.text_objects()->item(i) != nullptr; },
         [](project&, schematic& s) { return s.text_objects()->count(); }},
        {"graphs", [](project& p, schematic&, std::int32_t i) { return p.graphs()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.graphs()->count(); }},
        {"measurements",
         [](project& p, schematic&, std::int32_t i) { return p.graphs()->item(1)->measurements()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.graphs()->item(1)->measurements()->count(); }},
        {"marker_entries",
         [](project& p, schematic&, std::int32_t i) { return p.graphs()->item(1)->marker_entries()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.graphs()->item(1)->measurements()->count(); }},
        {"goals", [](project& p, schematic&, std::int32_t i) { return p.goals()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.goals()->count(); }},
        {"data_files", [](project& p, schematic&, std::int32_t i) { return p.data_files()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.data_files()->count(); }},
        {"em_structures", [](project& p, schematic&, std::int32_t i) { return p.em_structures()->item(i) != nullptr; },
         [](project& p, schematic&) { return p.em_structures()->count(); }},
        {"windows", [](project&, schematic& s, std::int32_t i) { return s.windows()->item(i) != nullptr; },
         [](project&, schematic&) { return 1; }},
        {"units", [](project& p, schematic&, std::int32_t i) { return p.units()->item(i) != nullptr; },
         [](project&, schematic&) { return 9; }},
    };
    testing::scratch_folder folder;
    const std::string data = folder.path() + "/data.snp";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it.
    std::ofstream(data) << "# HZ Z RI R 1.0\n";
    recording_host host;
    build_sample(host);
    // The sample has no EM structure, and one is needed for the count of at least 1 that the loop
    // demands. It is added on the host itself.
    host.add_em_structure("Pellarin Filter Sonnet_Extract_Doc");
    {
        // Opening the project again gives the same document, so the schematic made by build_sample
        // is found at index 1.
        const ref<project> p = host.application()->open_project();
        ASSERT_NE(p->data_files()->import("Pellarin Filter Port 1 Data", data, -1, 0), nullptr);
        const ref<schematic> s = p->schematics()->item(1);
        for (const out_of_range_case& c : cases) {
            SCOPED_TRACE(c.collection);
            const std::int32_t n = c.count(*p, *s);
            // The checks below ask for index 1, so an empty collection has to stop the test here.
            // When n is 1, the next two checks ask for the same item.
            ASSERT_GE(n, 1);
            EXPECT_TRUE(c.ask(*p, *s, 1));
            EXPECT_TRUE(c.ask(*p, *s, n));
            EXPECT_FALSE(c.ask(*p, *s, 0));
            EXPECT_FALSE(c.ask(*p, *s, -1));
            EXPECT_FALSE(c.ask(*p, *s, n + 1));
        }
        EXPECT_EQ(p->schematics()->item("no such schematic"), nullptr);
        EXPECT_EQ(s->elements()->item("CAP.CA9"), nullptr);
        EXPECT_NE(s->elements()->item("CAP.CA1"), nullptr);
        EXPECT_NE(s->equations()->item("C1"), nullptr);
    }
    EXPECT_TRUE(all_released(host));
}

TEST(RecordingHost, NameCollisionRenamesTheNewSchematic) {
    recording_host host;
    const ref<schematics> all = host.application()->open_project()->schematics();
    EXPECT_EQ(all->add("Pellarin Filter")->name(), "Pellarin Filter");
    EXPECT_EQ(all->add("Pellarin Filter")->name(), "Pellarin Filter1");
    EXPECT_EQ(all->add("Pellarin Filter")->name(), "Pellarin Filter2");
    // Frees the suffix 1 while 2 stays in use. The next add takes 1 again, so the lowest free
    // number is chosen rather than one past the highest.
    EXPECT_TRUE(all->remove(std::string("Pellarin Filter1")));
    EXPECT_EQ(all->add("Pellarin Filter")->name(), "Pellarin Filter1");
    // Without renaming, two schematics may share a name; the new one is added all the same and not
    // merged or refused.
    host.policies().rename_on_collision = false;
    EXPECT_EQ(all->add("Pellarin Filter")->name(), "Pellarin Filter");
    // Three adds, one removal and two more adds leave four.
    EXPECT_EQ(all->count(), 4);
}

TEST(RecordingHost, DataFileBytesSurviveTheDeletionOfTheSource) {
    testing::scratch_folder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/Taviktouchstone.snp";
    const std::string content = "# HZ Z RI R 1.0\n1000 50 0\n";
    // Binary mode keeps the line ends as written on every platform, which matters because the
    // bytes are compared exactly below.
    std::ofstream(path, std::ios::binary) << content;
    recording_host host;
    {
        const ref<data_files> files = host.application()->open_project()->data_files();
        const ref<data_file> f = files->import("Pellarin Filter Port 2 Data", path, -1, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name(), "Pellarin Filter Port 2 Data");
        // The source is deleted before the document is read, so the bytes must have been taken
        // during the import.
        std::filesystem::remove(path);
        // A file that is not there is not imported.
        EXPECT_EQ(files->import("again", path, -1, 0), nullptr);
    }
    const recorded_document d = host.document();
    ASSERT_EQ(d.data_files.size(), 1u);
    EXPECT_EQ(d.data_files[0].bytes, content);
    // The last two import arguments are kept as given, in the order a and b.
    EXPECT_EQ(d.data_files[0].a, -1);
    EXPECT_EQ(d.data_files[0].b, 0);
    EXPECT_TRUE(all_released(host));
}

TEST(RecordingHost, LeakedHandleIsReported) {
    recording_host host;
    // Declared outside the block so that the element handle outlives the schematic and collection
    // handles used to make it.
    ref<element> kept;
    {
        const ref<schematic> s = new_schematic(host, "F");
        kept = s->elements()->add("CAP", 0, 0, 0, 0, 0);
    }
    // Holding an element does not hold its parents in the count: the schematic and the collections
    // are already released, which leaves exactly one.
    EXPECT_EQ(host.live_handles(), 1);
    EXPECT_EQ(host.live_handle_paths(), (std::vector<std::string>{"project.schematics[\"F\"].elements[\"CAP.CA1\"]"}));
    EXPECT_FALSE(all_released(host));
    kept.reset();
    EXPECT_TRUE(all_released(host));
}

TEST(RecordingHost, HandlesOutliveTheHostSafely) {
    // Declared before the host's block, so this handle still exists after the host is destroyed.
    // The add that follows must work on state which the handle keeps alive.
    ref<project> p;
    {
        recording_host host;
        p = host.application()->open_project();
    }
    EXPECT_NE(p->schematics()->add("F"), nullptr);
}

TEST(RecordingHost, DocumentEqualityNoticesTheParameterWriteOrder) {
    // Both variants write the same two values to the same element; the order is the sole
    // difference between the documents.
    const auto build = [](recording_host& host, bool value_first) {
        const ref<schematic> s = new_schematic(host, "F");
        const ref<parameters> ps = s->elements()->add("CAP", 0, 0, 0, 0, 0)->parameters();
        if (value_first) ps->item("C")->set_value(1e-12);
        ps->item("Q")->set_value(50);
        if (!value_first) ps->item("C")->set_value(1e-12);
    };
    recording_host a, b, c;
    build(a, true);
    build(b, true);
    build(c, false);
    EXPECT_TRUE(same_document(a.document(), b.document()));
    EXPECT_NE(a.document(), c.document());
    const ::testing::AssertionResult differ = same_document(a.document(), c.document());
    EXPECT_FALSE(differ);
    const std::string message = differ.message();
    // A diff line is its mark, a space and the original line. A parameter line is indented by four
    // spaces, so five follow the mark, and the leading newline ties the match to a line start.
    EXPECT_NE(message.find("\n-     parameter"), std::string::npos) << message;
    EXPECT_NE(message.find("\n+     parameter"), std::string::npos) << message;
}

// Formats numbers with a decimal comma and dots between groups of three digits. A stream using it
// prints 1.5 as "1,5" and -2000 as "-2.000", so both fractions and plain integers in the text are
// put to the test.
struct comma_decimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(RecordingHost, CanonicalTextIsTheSameAcrossRunsAndLocales) {
    recording_host first;
    build_sample(first);
    const std::string text = first.document().text();
    recording_host second;
    build_sample(second);
    EXPECT_EQ(second.document().text(), text);

    // Under a decimal comma: the C++ global locale always, the C locale when one is installed.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Stops at the first name that is installed. If none is, the C locale stays as it was and the
    // test still covers the C++ global locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    // The new locale owns the facet and deletes it, so it needs no delete here. The call returns
    // the former global locale for restoring later.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new comma_decimal));
    // Host, build and text are all made while the comma locale is active, so formatting at any of
    // these stages is covered.
    recording_host third;
    build_sample(third);
    const std::string under_comma = third.document().text();
    // Both locales are restored before the comparison. The C++ one goes first because setting a
    // named global locale also sets the C locale, which the next line then puts back to its saved
    // value.
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(under_comma, text);
}

TEST(RecordingHost, ProjectIsRefusedForTheFirstAsks) {
    recording_host host;
    // The first two asks give null and the third succeeds, without a new application handle.
    host.policies().refused_project_asks = 2;
    const ref<application> app = host.application();
    EXPECT_EQ(app->open_project(), nullptr);
    EXPECT_EQ(app->open_project(), nullptr);
    EXPECT_NE(app->open_project(), nullptr);
    // This flag wins even though the two counted refusals are used up and a project has already
    // been given.
    host.policies().project_always_refused = true;
    EXPECT_EQ(app->open_project(), nullptr);
}

TEST(RecordingHost, RefusedCollectionGivesNone) {
    recording_host host;
    // Collections are named by their accessor. The policy reaches those of the project (units) as
    // well as those of a schematic (wires), and the others still answer.
    host.policies().refused_collections = {"wires", "units"};
    const ref<project> p = host.application()->open_project();
    const ref<schematic> s = p->schematics()->add("F");
    EXPECT_EQ(s->wires(), nullptr);
    EXPECT_EQ(p->units(), nullptr);
    EXPECT_NE(s->elements(), nullptr);
}

TEST(RecordingHost, WireStatusFollowsThePolicyPerCall) {
    recording_host host;
    // The keys are call numbers counted from 1, so calls 2 and 3 fail while 1 and 4 succeed.
    host.policies().wire_statuses = {{2, E_FAIL}, {3, E_POINTER}};
    const ref<wires> w = new_schematic(host, "F")->wires();
    const std::vector<std::pair<hresult, bool>> expected = {{S_OK, true}, {E_FAIL, false}, {E_POINTER, false}, {S_OK, true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each wire ends at a different x, from 100 to 400, so the kept wires show which calls
        // were recorded: 100 and 400. A failed call gives its status, no object and no entry.
        const wire_result r = w->add(0, 0, 100 * static_cast<std::int32_t>(i + 1), 0);
        EXPECT_EQ(r.status, expected[i].first) << i;
        EXPECT_EQ(r.added != nullptr, expected[i].second) << i;
    }
    EXPECT_EQ(host.document().schematics[0].wires,
              (std::vector<recorded_wire>{{0, 0, 100, 0}, {0, 0, 400, 0}}));
    w->remove_all();
    EXPECT_TRUE(host.document().schematics[0].wires.empty());
}

TEST(RecordingHost, EquationReadsRaiseOnAFailureCode) {
    recording_host host;
    // The failure is tied to one equation name and one operation. L2 therefore still answers
    // read_tune, and C1 answers read_optimize.
    host.policies().equation_read_failures = {{"L2", "get_optimize", E_OUTOFMEMORY}};
    const ref<equations> eqs = new_schematic(host, "F")->equations();
    const ref<equation> c1 = eqs->add("C1=1.5", 0, 0);
    c1->set_tune(true);
    // The blanks around the name are dropped, so the policy entry for "L2" applies to this
    // equation.
    const ref<equation> l2 = eqs->add(" L2 =3", 0, 100);
    EXPECT_TRUE(c1->read_tune());
    EXPECT_FALSE(c1->read_optimize());
    EXPECT_EQ(c1->read_expression(), "C1=1.5");
    EXPECT_FALSE(l2->read_tune());
    try {
        l2->read_optimize();
        // Reached when the read returns normally; without it the test would pass even if nothing
        // was thrown.
        ADD_FAILURE() << "no exception";
    } catch (const host_call_error& e) {
        EXPECT_EQ(e.code(), E_OUTOFMEMORY);
    }
    EXPECT_NE(eqs->item(std::string("L2")), nullptr);  // found by its name without the blanks
}

TEST(RecordingHost, UnitTableGivesTheMultipliers) {
    recording_host host;
    // Once a table is set, just the listed indexes answer: 3 gives none here, although without a
    // table it has a unit.
    host.policies().unit_multipliers = {{1, 1e9}, {2, 1e-12}, {6, 1e-3}};
    const ref<units> u = host.application()->open_project()->units();
    EXPECT_EQ(u->item(1)->multiplier(), 1e9);
    EXPECT_EQ(u->item(2)->multiplier(), 1e-12);
    EXPECT_EQ(u->item(6)->multiplier(), 1e-3);
    EXPECT_EQ(u->item(3), nullptr);
}

TEST(RecordingHost, GoalReportsItsDocumentUntilSetDocumentChangesIt) {
    recording_host host;
    const ref<goals> gs = host.application()->open_project()->goals();
    goal_values v;
    v.document = "Filter";
    v.measurement = "DB(|S(1,1)|)";
    const ref<goal> g = gs->add(v);
    EXPECT_EQ(g->name(), "Filter");
    EXPECT_EQ(g->document(), "Filter");
    // The name keeps the document given at creation, while document() follows the change. The text
    // then gains a separate document part, which the sample's goal line lacks.
    g->set_document("Filter Sonnet_Extract_Doc");
    EXPECT_EQ(g->name(), "Filter");
    EXPECT_EQ(g->document(), "Filter Sonnet_Extract_Doc");
    EXPECT_NE(host.document().text().find("document \"Filter Sonnet_Extract_Doc\""), std::string::npos);
}

TEST(RecordingHost, NotesAreFoundByTheirAnchorAndDeleteThemselves) {
    recording_host host;
    const ref<text_objects> notes = new_schematic(host, "F")->text_objects();
    notes->add({-2000, 0, 250, "Populate Schematic in Step 2", "Arial", 1, 0});
    notes->add({0, 0, 100, "Title", "Arial", 1, 0});
    // Counts down because removing a note shifts the later ones to lower indexes. Counting up
    // would skip the note that follows a removed one.
    for (std::int32_t i = notes->count(); i >= 1; --i) {
        const ref<text_object> t = notes->item(i);
        const ref<anchor> a = t->anchor();
        // The anchor gives the first two numbers passed to add, so the note at -2000, 0 matches
        // and the title at 0, 0 stays.
        if (a->x() == -2000 && a->y() == 0) {
            EXPECT_EQ(t->remove(), S_OK);
        }
    }
    ASSERT_EQ(notes->count(), 1);
    EXPECT_EQ(host.document().schematics[0].notes.at(0).text, "Title");
}

TEST(RecordingHost, ElementsAreDisabledAndRemoved) {
    recording_host host;
    const ref<elements> els = new_schematic(host, "F")->elements();
    els->add("MSUB", 0, 0, 0, 0, 0);
    els->add("EXTRACT", 0, 0, 0, 0, 0)->set_enabled(false);
    els->add("MLIN", 0, 0, 360, 1, 0);
    // Disabling keeps the element in the document and in the numbering; it just changes its flag.
    EXPECT_FALSE(host.document().schematics[0].elements[1].enabled);
    EXPECT_TRUE(els->remove(std::string("EXTRACT.EX1")));
    // Removing EXTRACT moved MLIN from index 3 to 2, so this removes MLIN. The same call again
    // finds one element left and returns false.
    EXPECT_TRUE(els->remove(2));
    EXPECT_FALSE(els->remove(2));
    ASSERT_EQ(els->count(), 1);
    EXPECT_EQ(els->item(1)->name(), "MSUB.MS1");
}

TEST(CanonicalText, NumbersReadBackExactlyAndTextsAreEscaped) {
    // The list includes the smallest subnormal and the largest finite double, plus values such as
    // 1/3 that need many digits to read back exactly.
    for (const double v : {0.0, -0.0, 0.1, 1.0 / 3.0, 1e-12, 1.2e-12, 6.02214076e23, -3.0103, 5e-324, 1.7976931348623157e308}) {
        const std::string t = number_text(v);
        EXPECT_EQ(t.find(','), std::string::npos) << t;
        EXPECT_EQ(std::strtod(t.c_str(), nullptr), v) << t;
    }
    // The text is the shortest that reads back the same: 0.1 gives "0.1" and not a run of 17
    // digits.
    EXPECT_EQ(number_text(0.1), "0.1");
    EXPECT_EQ(number_text(1e9), "1e+09");
    // Quotes, backslashes and newlines get short escapes, other control characters a hex one, and
    // the bytes of é pass through unchanged.
    EXPECT_EQ(quoted("a\"b\\c\n\x01é"), "\"a\\\"b\\\\c\\n\\x01é\"");
}

TEST(LineDiff, MarksRemovedAndAddedLines) {
    // Equal texts give an empty string and not a list of unchanged lines.
    EXPECT_EQ(line_diff("a\nb\n", "a\nb\n"), "");
    // Lines a and c are in both texts and get two spaces, b is just in the first and gets a minus,
    // and d is just in the second and gets a plus.
    EXPECT_EQ(line_diff("a\nb\nc\n", "a\nc\nd\n"), "  a\n- b\n  c\n+ d\n");
}

}  // namespace
}  // namespace calvera::host

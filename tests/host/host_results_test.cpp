// The host results of an export and the ways back, against the recording host: measurement
// texts and graphs, the clean-up before an overwrite (whose names belong to an export) and the
// import of tuned values into a lumped circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/cleanup.h"
#include "host/connection.h"
#include "host/export_result.h"
#include "host/export_lumped.h"
#include "host/export_state.h"
#include "host/graphs.h"
#include "host/host_services.h"
#include "host/import_tuned.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "support/ladder_fixtures.h"

namespace calvera::host {
namespace {

using testing::all_released;

// One id serves both the registration of the recording host and set_host_instance_id in
// results_bench. With two different ids the connection would look for a host that is not
// registered.
const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550110}");

// A recording host reached through connect_orvex, with recorded pauses.
struct results_bench {
    // The order of the members matters: registration is initialised from host, so host must be
    // declared first and is destroyed after it. The destructor body runs before either goes, so
    // the instance id is back to zero while the registration still stands.
    recording_host host;
    scoped_host_registration registration = host.register_as(host_id);
    recording_host_services services;
    results_bench() { set_host_instance_id(host_id); }
    ~results_bench() { set_host_instance_id(guid{}); }
};

// ---- measurement texts ----------------------------------------------------------------------

struct text_case {
    // Inputs and wanted text of one call of format_measurement_name. A j of 0 stands for a
    // one-port measurement and drops the second index, as in "ZIN(1)". In the table cmplx picks
    // the modifier of the S, VSG and VTG rows and yz that of the ZIN and YIN rows: 0 real part, 1
    // imaginary part, 2 magnitude, 3 angle.
    const char* base;
    int i, j;
    int kind, cmplx, yz;
    bool db;
    const char* expected;
};

// The leading :: is needed for googletest: inside calvera::host a plain testing means
// calvera::host::testing, the helpers of the support header.
class MeasurementText : public ::testing::TestWithParam<text_case> {};

TEST_P(MeasurementText, IsWrappedByModifierAndDb) {
    const text_case& c = GetParam();
    orvex_discretes o;
    o.graph_kind = static_cast<std::int8_t>(c.kind);
    o.Tavikcmplx = c.cmplx;
    o.TavikYZcmplx = c.yz;
    o.Tavikdb = c.db ? 1 : 0;
    EXPECT_EQ(format_measurement_name(c.base, c.i, c.j, o), c.expected);
}

// Rows to read together: "S" with modifier 3 and db on gives "Ang(S(2,1))", because an angle takes
// no DB, while modifier 0 with db on gives "DB(Re(S(2,1)))". ZIN and YIN stay without DB even with
// db on. GD is bare whatever the modifier. Graph kinds 1 and 2 drop both wrappers, so VSG with
// modifier 3 is plain "VSG(2,1)" there; kind 3 wraps like kind 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MeasurementText,
    ::testing::Values(text_case{"S", 2, 1, 0, 2, 2, true, "DB(|S(2,1)|)"},
                      text_case{"S", 2, 1, 0, 0, 2, true, "DB(Re(S(2,1)))"},
                      text_case{"S", 1, 1, 0, 1, 2, false, "Im(S(1,1))"},
                      text_case{"S", 2, 1, 0, 3, 2, true, "Ang(S(2,1))"},
                      text_case{"ZIN", 1, 0, 0, 0, 2, true, "|ZIN(1)|"},
                      text_case{"YIN", 3, 0, 0, 2, 1, true, "Im(YIN(3))"},
                      text_case{"GD", 2, 1, 0, 2, 2, true, "GD(2,1)"},
                      text_case{"GD", 2, 1, 3, 0, 2, true, "GD(2,1)"},
                      text_case{"S", 1, 1, 1, 0, 2, true, "S(1,1)"},
                      text_case{"VSG", 2, 1, 2, 3, 2, true, "VSG(2,1)"},
                      text_case{"VSG", 3, 1, 3, 2, 2, true, "DB(|VSG(3,1)|)"},
                      text_case{"S", 2, 1, 3, 0, 2, false, "Re(S(2,1))"},
                      text_case{"VTG", 1, 2, 0, 2, 0, true, "DB(|VTG(1,2)|)"}));

// ---- graphs ---------------------------------------------------------------------------------

struct graph_bench {
    // Unlike results_bench this one registers nothing, because create_orvex_graphs gets its
    // project and schematic as arguments. Each member is built from the one above it, so host,
    // proj and sch must keep this order.
    recording_host host;
    ref<project> proj = host.application()->open_project();
    ref<schematic> sch = proj->schematics()->add("Pellarin Filter");
    param prm{};
    // Tests tick their boxes on legs[0]; of the other two only leg_graphs and graph_kind are set.
    // Boxes a test leaves alone keep their defaults, and the expected texts rely on these: a
    // ticked S box comes out as magnitude in DB.
    orvex_discretes legs[3];
    // The limits are angular frequencies, 2 pi times 1e6 and 3e9, so that a missing division by 2
    // pi on the way to the axis would show.
    sweep_settings sweep{2 * M_PI * 1e6, 2 * M_PI * 3e9, 100, false, false};
    graph_bench() {
        prm.diplex = prm.diplex2 = 0;
        for (orvex_discretes& l : legs) {
            // All three legs ask for graphs from the start. How many are really measured is then
            // decided by diplex and diplex2, both 0 here for a single filter.
            l.leg_graphs = 1;
            l.graph_kind = 0;
        }
    }
    void run() { create_orvex_graphs(*proj, *sch, legs[0], legs[1], legs[2], prm, sweep); }
    std::vector<recorded_graph> graphs() { return host.document().graphs; }
};

// Keeps the order in which the measurements were added, so a comparison with a list checks the
// order as well as the texts.
std::vector<std::string> texts(const recorded_graph& g) {
    std::vector<std::string> out;
    for (const recorded_measurement& m : g.measurements) out.push_back(m.text);
    return out;
}

// Like texts, but only for measurements whose entry_flag is set; an empty result means that none
// was marked.
std::vector<std::string> marked(const recorded_graph& g) {
    std::vector<std::string> out;
    for (const recorded_measurement& m : g.measurements)
        if (m.entry_flag) out.push_back(m.text);
    return out;
}

// All three legs have leg_graphs set, yet only ports 1 and 2 appear, since neither diplex value is
// set. One graph is made per group of boxes, in the order S, impedance, voltage, delay.
TEST(HostGraphs, RectangularSingleFilterMeasuresLegOneOnlyWithLimits) {
    graph_bench b;
    auto& o = b.legs[0];
    o.TavikS11 = o.TavikS21 = o.TavikS12 = o.TavikS22 = 1;
    o.TavikZin = o.TavikZout = 1;
    o.Tavikvsg = o.Tavikgroup = 1;
    b.run();
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].name, "Pellarin Filter   S parameters");
    EXPECT_EQ(g[0].type, 3);
    // The order is that of the graph code and not of the indices: the S12 box comes first, then
    // S11, S21 and S22.
    EXPECT_EQ(texts(g[0]), (std::vector<std::string>{"DB(|S(1,2)|)", "DB(|S(1,1)|)", "DB(|S(2,1)|)", "DB(|S(2,2)|)"}));
    EXPECT_TRUE(marked(g[0]).empty());
    for (const recorded_measurement& m : g[0].measurements) EXPECT_EQ(m.document, "Pellarin Filter");
    EXPECT_EQ(g[1].name, "Pellarin Filter   Z parameters");
    EXPECT_EQ(texts(g[1]), (std::vector<std::string>{"|ZIN(1)|", "|ZIN(2)|"}));
    EXPECT_EQ(g[2].name, "Pellarin Filter   Vout/Vsource");
    EXPECT_EQ(texts(g[2]), (std::vector<std::string>{"DB(|VSG(2,1)|)"}));
    EXPECT_EQ(g[3].name, "Pellarin Filter   Group Delay");
    EXPECT_EQ(texts(g[3]), (std::vector<std::string>{"GD(2,1)"}));
    for (const recorded_graph& graph : g) {
        // The limits are expected on the first axis, named "X". The upper one is 2 pi x 3e9 / 2 pi
        // = 3e9, times the unit of 1.
        const recorded_axis& x = graph.axes[0];
        ASSERT_EQ(x.name, "X");
        // The recording host's frequency unit is 1 (hertz).
        EXPECT_NEAR(*x.maximum, 3e9, 1e-3);
        EXPECT_NEAR(*x.minimum, 1e6, 1e-6);
        // A linear sweep leaves the scale kind unset instead of writing a value for linear; a
        // logarithmic one sets it to 2.
        EXPECT_FALSE(x.scale_kind.has_value());
    }
}

// Port 1 is the common input and ports 2, 3 and 4 are the outputs of the three legs. One ticked
// S21 box therefore yields a transfer per leg, and one S22 box an output reflection per leg.
TEST(HostGraphs, TriplexerMarksOnlyTheOtherLegsOutputReflections) {
    graph_bench b;
    b.prm.diplex2 = 1;
    auto& o = b.legs[0];
    o.Tavikrect = 1;
    o.TavikS21 = o.TavikS22 = 1;
    b.run();
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(texts(g[0]), (std::vector<std::string>{"DB(|S(2,1)|)", "DB(|S(3,1)|)", "DB(|S(4,1)|)", "DB(|S(2,2)|)",
                                                      "DB(|S(3,3)|)", "DB(|S(4,4)|)"}));
    // S(2,2) belongs to the first leg and is not marked, nor are the transfers; only the
    // reflections at the outputs of legs two and three carry the flag.
    EXPECT_EQ(marked(g[0]), (std::vector<std::string>{"DB(|S(3,3)|)", "DB(|S(4,4)|)"}));
}

// With diplex at 1 the legs end at ports 2 and 3, so nothing is measured at port 4 although
// legs[2] still has its flag set. The boxes are read from legs[0] even though that leg itself is
// switched off.
TEST(HostGraphs, DiplexerOneMeasuresTwoLegsAndHonoursEachLegsFlag) {
    graph_bench b;
    b.prm.diplex = 1;
    b.legs[0].TavikS21 = 1;
    // Turns the S12 box into an ITG measurement: "ITG(1,3)" appears where S(1,3) would stand,
    // while the S21 box still gives S(3,1).
    b.legs[0].itg_transfer = 1;
    b.legs[0].TavikS12 = 1;
    b.legs[0].leg_graphs = 0;  // leg 1 not measured: no S(2,1)
    b.run();
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(texts(g[0]), (std::vector<std::string>{"DB(|ITG(1,3)|)", "DB(|S(3,1)|)"}));
}

TEST(HostGraphs, OnlyAdmittanceBoxesMarkNothing) {
    graph_bench b;
    b.legs[0].TavikYin = b.legs[0].TavikYout = 1;
    b.run();
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 1u);
    // The output admittance is written as YIN at port 2, and both are magnitudes without DB.
    EXPECT_EQ(texts(g[0]), (std::vector<std::string>{"|YIN(1)|", "|YIN(2)|"}));
    EXPECT_TRUE(marked(g[0]).empty());
}

// Each chart kind reads its own boxes. The rectangular impedance, voltage and delay boxes are all
// ticked and must yield nothing here, and of the three S21 boxes only the one of the current kind
// may add a measurement, hence a single text per graph.
TEST(HostGraphs, OtherKindsMakeNoImpedanceVoltageOrDelayGraph) {
    for (int kind : {1, 2, 3}) {
        graph_bench b;
        auto& o = b.legs[0];
        o.graph_kind = static_cast<std::int8_t>(kind);
        o.TavikZin = o.TavikYin = o.Tavikvsg = o.Tavikgroup = 1;
        o.TavikSMS21 = o.TavikPLS21 = o.TavikTBS21 = 1;
        b.run();
        const auto g = b.graphs();
        ASSERT_EQ(g.size(), 1u) << kind;
        // Both tables are indexed by the kind; entry 0 is a filler because the loop starts at 1.
        // The host's type numbers do not follow the kinds: kind 1 is type 2 and kind 2 is type 1.
        const char* names[] = {"", "Pellarin Filter   Smith Chart", "Pellarin Filter   Polar", "Pellarin Filter   Tabular"};
        const int types[] = {0, 2, 1, 4};
        EXPECT_EQ(g[0].name, names[kind]);
        EXPECT_EQ(g[0].type, types[kind]);
        // The tabular graph takes modifier and DB like a rectangular one, whereas the Smith and
        // polar charts get the bare measurement.
        EXPECT_EQ(texts(g[0]), std::vector<std::string>{kind == 3 ? "DB(|S(2,1)|)" : "S(2,1)"});
    }
}

// The tabular kind has voltage and delay boxes of its own, which go into the one tabular graph
// instead of a graph each. The rectangular S21 box only switches the marking on; it adds no text
// of its own.
TEST(HostGraphs, TabularVoltageGainAndDelayAreMarkedForTheMeasuredLegs) {
    graph_bench b;
    auto& o = b.legs[0];
    o.graph_kind = 3;
    o.TavikTBvsg = o.TavikTBgroup = 1;
    o.TavikS21 = 1;  // marking needs a rectangular transfer box
    b.run();
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(texts(g[0]), (std::vector<std::string>{"DB(|VSG(2,1)|)", "GD(2,1)"}));
    EXPECT_EQ(marked(g[0]), texts(g[0]));
}

TEST(HostGraphs, NoFrequencyOptionTouchesNoAxisAndZeroMultiplierScalesByNano) {
    {
        graph_bench b;
        b.legs[0].TavikS21 = 1;
        b.legs[0].Taviknofreq = 1;
        b.run();
        const auto g = b.graphs();
        ASSERT_EQ(g.size(), 1u);
        // Goes through whatever axes were recorded, so it holds both when no axis was touched and
        // when one was recorded without limits.
        for (const recorded_axis& a : g[0].axes) {
            EXPECT_FALSE(a.maximum.has_value());
            EXPECT_FALSE(a.minimum.has_value());
        }
    }
    {
        graph_bench b;
        // Entry 1 is the frequency unit. A multiplier of 0 cannot be divided by, and the limit is
        // then scaled by 1e-9: 3e9 becomes 3.0.
        b.host.policies().unit_multipliers[1] = 0.0;
        b.legs[0].TavikS21 = 1;
        b.sweep.log = true;
        b.run();
        const auto g = b.graphs();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_NEAR(*g[0].axes[0].maximum, 3.0, 1e-12);
        EXPECT_EQ(g[0].axes[0].scale_kind, 2);
    }
}

// Two separate reasons for an empty result, each with a ticked S21 box: a graph kind past the last
// chart, and no leg that wants graphs.
TEST(HostGraphs, KindFourOrNoLegCreatesNothing) {
    graph_bench four;
    four.legs[0].TavikS21 = 1;
    four.legs[0].graph_kind = 4;
    four.run();
    EXPECT_TRUE(four.graphs().empty());
    graph_bench none;
    none.legs[0].TavikS21 = 1;
    for (auto& l : none.legs) l.leg_graphs = 0;
    none.run();
    EXPECT_TRUE(none.graphs().empty());
}

// create_all_orvex_graphs goes through the kinds itself and makes a graph for each ticked chart,
// here kinds 1 and 3.
TEST(HostGraphs, AllTickedKindsInOrderAndGraphKindEndsAtFour) {
    graph_bench b;
    auto& o = b.legs[0];
    o.Tavikrect = 0;
    o.Taviksmith = 1;
    o.Tavikpolar = 0;
    o.Taviktabular = 1;
    o.TavikSMS11 = o.TavikTBS11 = 1;
    // The same object is passed for all three legs, so the kind written while stepping through the
    // charts is seen by each of them.
    create_all_orvex_graphs(*b.proj, *b.sch, o, o, o, b.prm, b.sweep);
    const auto g = b.graphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].name, "Pellarin Filter   Smith Chart");
    EXPECT_EQ(g[1].name, "Pellarin Filter   Tabular");
    // The final kind stays in the caller's object. A direct create_orvex_graphs with it would make
    // nothing until graph_kind is set again.
    EXPECT_EQ(o.graph_kind, 4);
}

// ---- clean-up before an overwrite -------------------------------------------------------------

recorded_document seeded_project() {
    // A project in which names of the export "Pellarin Filter" stand beside names that merely
    // begin alike. Digits straight after the name, or after an underscore, make a copy; a space
    // before the digit, a letter or "_x" makes another export.
    recorded_document d;
    for (const char* s : {"Pellarin Filter", "Pellarin Filter1", "Pellarin Filter_2", "Pellarin Filter 1",
                          "Pellarin Filter_x", "Pellarin FilterX", "Pellarin Filter 2", "Other"})
        d.schematics.push_back(recorded_schematic{s, true, {}, {}, {}, {}, {}, 0});
    for (const char* g : {"Pellarin Filter   S parameters", "Pellarin Filter1   Group Delay",
                          "Pellarin Filter 2   S parameters", "Pellarin Filter 2   Z parameters", "Pellarin FilterX   Polar"})
        d.graphs.push_back(recorded_graph{g, 3, {}, {}});
    for (const char* e : {"Pellarin Filter Sonnet_Extract_Doc", "Pellarin FilterB", "Pellarin Filter 2 Sonnet_Extract_Doc"})
        d.em_structures.push_back(recorded_em_structure{e});
    // Port 3 is listed on purpose of the contrast: the clean-up takes the data files of ports 1
    // and 2 only.
    for (const char* f : {"Pellarin Filter Port 1 Data", "Pellarin Filter Port 2 Data", "Pellarin Filter Port 3 Data",
                          "Pellarin Filter 2 Port 1 Data"})
        d.data_files.push_back(recorded_data_file{f, "", -1, 0, ""});
    // "Pellarin Filter_3" has no schematic of that name in this project, so its goal can be
    // recognised by the name alone.
    for (const char* doc : {"Pellarin Filter", "Pellarin Filter Sonnet_Extract_Doc", "Pellarin Filter_3",
                            "Pellarin Filter 2", "Pellarin Filter X", "Pellarin Filter 2 Sonnet_Extract_Doc"}) {
        goal_values v;
        v.document = doc;
        d.goals.push_back(recorded_goal{v, doc});
    }
    return d;
}

// Applies name to each item and keeps the order, so lists of different record types can be
// compared as plain strings.
template <class T, class F>
std::vector<std::string> names_of(const std::vector<T>& items, F name) {
    std::vector<std::string> out;
    for (const T& i : items) out.push_back(name(i));
    return out;
}

TEST(OverwriteCleanup, RemovesTheExportAndItsCopiesAndLeavesOtherExportsWhole) {
    // remove_previous_export gets only a name and reaches the project through the connection, so
    // the host has to be registered, which graph_bench would not do.
    results_bench b;
    b.host.load(seeded_project());
    EXPECT_TRUE(remove_previous_export("Pellarin Filter"));
    const recorded_document d = b.host.document();
    EXPECT_EQ(names_of(d.schematics, [](const auto& s) { return s.name; }),
              (std::vector<std::string>{"Pellarin Filter 1", "Pellarin Filter_x", "Pellarin FilterX", "Pellarin Filter 2",
                                        "Other"}));
    // The graph of the copy "Pellarin Filter1" goes with the export; those of "Pellarin Filter 2"
    // stay because of the space.
    EXPECT_EQ(names_of(d.graphs, [](const auto& g) { return g.name; }),
              (std::vector<std::string>{"Pellarin Filter 2   S parameters", "Pellarin Filter 2   Z parameters",
                                        "Pellarin FilterX   Polar"}));
    // A letter straight after the name is no copy mark, so "Pellarin FilterB" survives.
    EXPECT_EQ(names_of(d.em_structures, [](const auto& e) { return e.name; }),
              (std::vector<std::string>{"Pellarin FilterB", "Pellarin Filter 2 Sonnet_Extract_Doc"}));
    EXPECT_EQ(names_of(d.data_files, [](const auto& f) { return f.name; }),
              (std::vector<std::string>{"Pellarin Filter Port 3 Data", "Pellarin Filter 2 Port 1 Data"}));
    EXPECT_EQ(names_of(d.goals, [](const auto& g) { return g.document; }),
              (std::vector<std::string>{"Pellarin Filter 2", "Pellarin Filter X", "Pellarin Filter 2 Sonnet_Extract_Doc"}));
    EXPECT_TRUE(all_released(b.host));
}

// An empty name counts as done with nothing to do and gives true; false is kept for the case where
// no host can be reached.
TEST(OverwriteCleanup, EmptyNameRemovesNothingAndNoHostGivesFalse) {
    {
        results_bench b;
        b.host.load(seeded_project());
        const recorded_document before = b.host.document();
        EXPECT_TRUE(remove_previous_export(""));
        EXPECT_TRUE(testing::same_document(before, b.host.document()));
    }
    // The inner block has ended, so its bench has withdrawn the registration and zeroed the id: no
    // host is left to connect to. Only the services are set up anew, which keeps the pauses
    // recorded.
    recording_host_services services;
    EXPECT_FALSE(remove_previous_export("Pellarin Filter"));
}

// A stem is the name itself, or the name with digits behind it, optionally after one underscore,
// and nothing further. So "_" without digits and "1x" fail, and an empty name matches nothing, not
// even an empty text.
TEST(OverwriteCleanup, NameRules) {
    EXPECT_TRUE(is_export_stem("Pellarin Filter", "Pellarin Filter"));
    EXPECT_TRUE(is_export_stem("Pellarin Filter12", "Pellarin Filter"));
    EXPECT_TRUE(is_export_stem("Pellarin Filter_2", "Pellarin Filter"));
    EXPECT_FALSE(is_export_stem("Pellarin Filter_", "Pellarin Filter"));
    EXPECT_FALSE(is_export_stem("Pellarin Filter1x", "Pellarin Filter"));
    EXPECT_FALSE(is_export_stem("", ""));
    // A graph name is a stem, three spaces and one of the known titles; "Other" is not among them,
    // so a user's own graph of that form is kept.
    EXPECT_TRUE(is_export_graph("Pellarin Filter_2   Vout/Vsource", "Pellarin Filter"));
    EXPECT_FALSE(is_export_graph("Pellarin Filter   Other", "Pellarin Filter"));
    // The stem may carry a copy number in front of the extraction suffix as well, here the 3.
    EXPECT_TRUE(is_export_em_document("Pellarin Filter3 Extract_Doc", "Pellarin Filter"));
    EXPECT_TRUE(is_export_goal("Pellarin Filter1 Sonnet_Extract_Doc", "Pellarin Filter"));
    EXPECT_FALSE(is_export_goal("Pellarin Filter Corvane_Extract_Doc", "Pellarin Filter"));
    // A "%" in the name is plain text.
    EXPECT_TRUE(is_export_stem("100% Filter2", "100% Filter"));
}

TEST(ExtractDocument, PointsOnlyThisExportsMeasurementsAndGoals) {
    recording_host host;
    recorded_document d;
    d.graphs.push_back(recorded_graph{"Filter   S parameters", 3, {{"Filter", "DB(|S(2,1)|)", {}}}, {}});
    d.graphs.push_back(recorded_graph{"Filter2   S parameters", 3, {{"Filter2", "DB(|S(2,1)|)", {}}}, {}});
    // "Filter 2" is the contrast to "Filter2" above: with the space it is an export of its own and
    // must keep its document.
    d.graphs.push_back(recorded_graph{"Filter 2   S parameters", 3, {{"Filter 2", "DB(|S(2,1)|)", {}}}, {}});
    for (const char* doc : {"Filter", "Filter 2"}) {
        goal_values v;
        v.document = doc;
        d.goals.push_back(recorded_goal{v, doc});
    }
    host.load(d);
    const ref<project> p = host.application()->open_project();
    // The checks look at the project after both calls, so they fix the joint result and do not
    // tell which call moved an entry.
    set_extract_document_on_elements(*p, "Filter", "Filter Sonnet_Extract_Doc");
    set_schematic_extract_document(*p, "Filter");
    const recorded_document after = host.document();
    EXPECT_EQ(after.graphs[0].measurements[0].document, "Filter Sonnet_Extract_Doc");
    EXPECT_EQ(after.graphs[1].measurements[0].document, "Filter Sonnet_Extract_Doc");  // a renamed copy
    EXPECT_EQ(after.graphs[2].measurements[0].document, "Filter 2");
    EXPECT_EQ(after.goals[0].document, "Filter Sonnet_Extract_Doc");
    EXPECT_EQ(after.goals[1].document, "Filter 2");
}

// ---- import of tuned values -------------------------------------------------------------------

// A schematic "F" whose equations are given as texts, each tuned unless it starts with "!".
recorded_document equations_project(const std::vector<std::string>& eqs) {
    // The project holds one schematic, so any name other than "F" is a miss for the import. The
    // "!" is stripped from the text and survives only as tune being false.
    recorded_document d;
    recorded_schematic s;
    s.name = "F";
    for (const std::string& e : eqs) {
        recorded_equation r;
        r.text = e[0] == '!' ? e.substr(1) : e;
        r.tune = e[0] != '!';
        s.equations.push_back(r);
    }
    d.schematics.push_back(s);
    return d;
}

// Five positions: series L (balanced), shunt C, K between two shunt inductors, compound at 5.
std::unique_ptr<circuit> tuned_fixture() {
    // The position arrays count from 1: slot 0 of each table is a filler, and the loop runs to
    // nele, which is 6.
    auto c = std::make_unique<circuit>();
    c->nele = 6;
    const std::uint8_t typ[] = {0, circuit::inductor, circuit::capacitor, circuit::inductor, circuit::merged,
                                circuit::inductor, circuit::compound};
    const std::uint8_t ori[] = {0, circuit::series, circuit::shunt, circuit::shunt, circuit::shunt, circuit::shunt,
                                circuit::series};
    // Positions 1 and 3 both bear number 3, so an equation for L3 has to reach two parts.
    const int numbers[] = {0, 3, 2, 3, 4, 5, 6};
    for (int j = 1; j <= 6; ++j) {
        c->typ[j] = typ[j];
        c->ori[j] = ori[j];
        c->orvex_part_numbers[j] = numbers[j];
        // Each position gets a size of its own, 2e-6 at position 2 for example, so a value written
        // to the wrong place is noticed.
        c->siz[j] = 1e-6L * j;
        // alt and balt start at 1 because the import clears them where it writes; a 1 afterwards
        // proves that the position was left alone.
        c->alt[j] = 1;
        c->balt[j] = 1;
        c->lbal[j] = 0;
        c->lpas[j] = 0;
        c->ipas[j] = 0;
    }
    c->lbal[1] = 1;
    c->siz[3] = 1e-6L;
    c->siz[5] = 4e-6L;
    // Position 2 carries a companion capacitor of 5e-12 beside its own part; the names with "p"
    // address this one.
    c->lpas[2] = 1;
    c->pastyp[2] = circuit::capacitor;
    c->passiz[2] = 5e-12L;
    c->tl[6] = 1e-9L;
    c->tc[6] = 1e-12L;
    return c;
}

struct import_bench : results_bench {
    explicit import_bench(const std::vector<std::string>& eqs) {
        host.load(equations_project(eqs));
        // Entry 3 is the inductance unit and entry 2 the capacitance unit. An equation value is
        // multiplied by its unit, so L3=12.5 means 12.5 x 1e-9 = 1.25e-8.
        host.policies().unit_multipliers[3] = 1e-9;
        host.policies().unit_multipliers[2] = 1e-12;
    }
};

TEST(ImportTuned, InductorsOfTheNumberTakeTheValueInSiUnits) {
    import_bench b({"L3=12.5"});
    auto c = tuned_fixture();
    ASSERT_TRUE(import_tuned_lumped(*c, "F"));
    EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[1]), 1.25e-8);
    // Position 1 is a balanced series part (lbal is 1), so the value goes to both rails and both
    // flags are cleared. Position 3 has the same number but is a shunt part, so its balt stays 1.
    EXPECT_DOUBLE_EQ(static_cast<double>(c->bsiz[1]), 1.25e-8);  // the return-rail copy
    EXPECT_EQ(c->alt[1], 0);
    EXPECT_EQ(c->balt[1], 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[3]), 1.25e-8);  // every position numbered 3
    EXPECT_EQ(c->balt[3], 1);                                    // shunt: no copy written
    EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[2]), 2e-6);
    EXPECT_TRUE(all_released(b.host));
}

// K4 is a pure number and takes no unit. Position 4 stores the product with the geometric mean of
// its neighbours 3 and 5, here 0.2 x 2e-6 = 4e-7, so both neighbours must have their final values
// before it is computed.
TEST(ImportTuned, CouplingUsesTheTunedInductorsBesideIt) {
    import_bench b({"K4=0.2", "L3=1000", "L5=4000"});
    auto c = tuned_fixture();
    ASSERT_TRUE(import_tuned_lumped(*c, "F"));
    // 0.2 x sqrt(1e-6 x 4e-6) with the tuned L3 = 1e-6 and L5 = 4e-6, whatever the order.
    EXPECT_NEAR(static_cast<double>(c->siz[4]), 4e-7, 1e-20);
    EXPECT_EQ(c->alt[4], 0);
}

TEST(ImportTuned, CompanionCompoundAndIgnoredNames) {
    // Position 2 has a capacitor as companion, so of Lp2 and Cp2 only the second fits. L6 and C6
    // meet a compound and go to its tl and tc. The last four entries are names the import does not
    // use, or, with "!", an equation that is not tuned.
    import_bench b({"Lp2=7", "Cp2=9", "L6=2", "C6=3", "R5=10", "ind_q=50", "cap_q=80", "!C2=1"});
    auto c = tuned_fixture();
    const auto before = std::make_unique<circuit>(*c);
    ASSERT_TRUE(import_tuned_lumped(*c, "F"));
    EXPECT_DOUBLE_EQ(static_cast<double>(c->passiz[2]), 9e-12);  // Cp on a capacitor companion
    EXPECT_EQ(c->siz[2], before->siz[2]);                         // Lp/Cp never touch the own part
    EXPECT_DOUBLE_EQ(static_cast<double>(c->tl[6]), 2e-9);
    EXPECT_DOUBLE_EQ(static_cast<double>(c->tc[6]), 3e-12);
    EXPECT_EQ(c->siz[5], before->siz[5]);  // R5 changes nothing
}

// A compound's second tank answers to "Lt%d"/"Ct%d" under the position's number; the first
// tank's "L%d"/"C%d" and a position without a second tank stay as they were.
TEST(ImportTuned, SecondTankNamesReachOnlyTheSecondTank) {
    import_bench b({"Lt6=4", "Ct6=0.5", "Lt2=8"});
    auto c = tuned_fixture();
    // Marks position 6 as having a second tank. Its start values differ from those of the first
    // tank and from the tuned ones, so a mix-up of the two tanks would show.
    c->ltank2[6] = 1;
    c->tl2[6] = 3e-9L;
    c->tc2[6] = 2e-12L;
    const auto before = std::make_unique<circuit>(*c);
    ASSERT_TRUE(import_tuned_lumped(*c, "F"));
    EXPECT_DOUBLE_EQ(static_cast<double>(c->tl2[6]), 4e-9);
    EXPECT_DOUBLE_EQ(static_cast<double>(c->tc2[6]), 0.5e-12);
    EXPECT_EQ(c->tl[6], before->tl[6]);
    EXPECT_EQ(c->tc[6], before->tc[6]);
    EXPECT_EQ(c->siz[2], before->siz[2]);        // position 2 carries no second tank
    EXPECT_EQ(c->passiz[2], before->passiz[2]);
    EXPECT_EQ(c->tl2[2], before->tl2[2]);
    EXPECT_TRUE(all_released(b.host));
}

// The import returns true although no value is written: a readable tuned name counts even if no
// part takes it.
TEST(ImportTuned, InductorCompanionNameLeavesACapacitorCompanionAndTheOwnPartAlone) {
    import_bench b({"Lp2=7", "K6=0.5"});
    auto c = tuned_fixture();
    // nele is 6, so this coupling has a neighbour on one side only and no geometric mean can be
    // formed.
    c->typ[6] = circuit::merged;  // a coupling at the last position
    const auto before = std::make_unique<circuit>(*c);
    ASSERT_TRUE(import_tuned_lumped(*c, "F"));
    EXPECT_EQ(c->passiz[2], before->passiz[2]);
    EXPECT_EQ(c->siz[2], before->siz[2]);
    EXPECT_EQ(c->altpas[2], before->altpas[2]);
    EXPECT_EQ(c->siz[6], before->siz[6]);
}

TEST(ImportTuned, KAtTheEndsAndUnreadableEquationsWriteNothing) {
    // Apart from K3 each text fails for its own reason: no "=", an expression instead of a number,
    // or a name without a plain number directly after its letter.
    import_bench b({"K3=0.5", "L2*2", "L3=L2*2", "Cx=4", "L=5", "L3 = 2 = 3", "LX3=1"});
    auto c = tuned_fixture();
    // Moves a coupling to position 1, which has no left neighbour, the mirror case of a coupling
    // at the last position.
    c->typ[1] = circuit::merged;
    c->orvex_part_numbers[1] = 3;
    const auto before = std::make_unique<circuit>(*c);
    // "L3 = 2 = 3" splits at the first "=": its value text "2 = 3" is not a number. K3 is read
    // (so the import counts) but position 1 is the first one: nothing is written.
    EXPECT_TRUE(import_tuned_lumped(*c, "F"));
    for (int j = 1; j <= c->nele; ++j) {
        EXPECT_EQ(c->siz[j], before->siz[j]) << j;
        EXPECT_EQ(c->alt[j], before->alt[j]) << j;
    }
    EXPECT_EQ(c->passiz[2], before->passiz[2]);
}

// A multiplier of 0 or below drops the equations of that unit only: L3 keeps its old 1e-6, while
// C2=4 is still imported as 4e-12 and makes the result true.
TEST(ImportTuned, UnusableUnitMultiplierSkipsTheEquation) {
    for (double m : {0.0, -1.0}) {
        import_bench b({"L3=12.5", "C2=4"});
        b.host.policies().unit_multipliers[3] = m;
        auto c = tuned_fixture();
        ASSERT_TRUE(import_tuned_lumped(*c, "F")) << m;
        EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[1]), 1e-6) << m;
        EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[2]), 4e-12) << m;
    }
    import_bench missing({"L3=12.5"});
    // Here the entry is absent altogether and L3 is the only equation; the import then gives false
    // and does not raise.
    missing.host.policies().unit_multipliers.erase(3);
    auto c = tuned_fixture();
    EXPECT_FALSE(import_tuned_lumped(*c, "F"));
}

TEST(ImportTuned, NothingTunedOrNoSchematicGivesFalseAndReadsNoUnit) {
    import_bench b({"!L3=12.5"});
    auto c = tuned_fixture();
    // Empties the log, so that the loop below sees the calls of the import alone and none from
    // setting up the bench.
    b.host.clear_calls();
    EXPECT_FALSE(import_tuned_lumped(*c, "F"));
    for (const host_call& call : b.host.calls()) EXPECT_EQ(call.object.find("units"), std::string::npos) << call.object;
    EXPECT_FALSE(import_tuned_lumped(*c, "G"));
}

// L3 is readable and only C2 fails, yet L3 must not arrive either: all reads have to be finished
// before the first write to the circuit. Comparing the bytes covers every field, not just those
// the equations name.
TEST(ImportTuned, FailedReadLeavesTheCircuitAsItWasAndRaises) {
    import_bench b({"L3=12.5", "C2=4"});
    b.host.policies().equation_read_failures.push_back({"C2", "get_tune", E_FAIL});
    auto c = tuned_fixture();
    const auto before = std::make_unique<circuit>(*c);
    EXPECT_THROW(import_tuned_lumped(*c, "F"), host_call_error);
    EXPECT_EQ(std::memcmp(c.get(), before.get(), sizeof(circuit)), 0);
}

TEST(ImportTuned, TheWindowsReadBackUsesTheLastExportsName) {
    import_bench b({"C2=4"});
    // host_export is shared by the whole program, so the name is saved here and put back in the
    // last line. The checks are EXPECT because a failing ASSERT would return before that.
    const std::string saved_name = host_export.orvex_exported_schematic_name;
    host_export.orvex_exported_schematic_name = "F";
    auto c = tuned_fixture();
    EXPECT_TRUE(import_tuned_of_last_lumped_export(*c));
    EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[2]), 4e-12);
    // Another name: that schematic is not in the project, and the circuit stays as it is.
    host_export.orvex_exported_schematic_name = "G";
    auto d = tuned_fixture();
    const auto before = std::make_unique<circuit>(*d);
    EXPECT_FALSE(import_tuned_of_last_lumped_export(*d));
    EXPECT_EQ(std::memcmp(d.get(), before.get(), sizeof(circuit)), 0);
    host_export.orvex_exported_schematic_name = saved_name;
}

// ---- through the lumped export ---------------------------------------------------------------

std::unique_ptr<circuit> exported_butterworth() {
    namespace f = ::calvera::testing;
    // f is written with its full path since a plain testing would be the one inside host. The
    // ladder is of fifth order between 50 and 50, with its cutoff given as an angular frequency, 2
    // pi x 1e6.
    auto c = f::ladder(f::low_pass(f::butterworth_g(5), 50, 2 * 3.14159265358979323846L * 1e6L, true), 'V', 50, 50,
                       2 * M_PI * 1e6);
    // The boxes sit in the circuit's own orvex_discretes, from which the export takes the graphs
    // to draw. Only the rectangular chart is ticked, so one graph is expected.
    auto& o = c->orvex_discretes;
    o.leg_graphs = 1;
    o.Tavikrect = 1;
    o.Taviksmith = o.Tavikpolar = o.Taviktabular = 0;
    o.TavikS21 = o.TavikS11 = 1;
    return c;
}

TEST(LumpedExportResults, GraphsComeWithTheExportAndTunedValuesComeBack) {
    results_bench b;
    auto c = exported_butterworth();
    const sweep_settings sweep{2 * M_PI * 1e5, 2 * M_PI * 1e7, 50, true, false};
    // The one circuit stands in for all three legs, as a single filter reads the first.
    ASSERT_EQ(export_lumped_to_orvex(*c, *c, *c, false, sweep), export_result::built());
    EXPECT_EQ(c->orvex_discretes.graph_kind, 4);
    // This is a copy of the host's document: the edit below has no effect on the host until load
    // puts it back.
    recorded_document d = b.host.document();
    ASSERT_EQ(d.graphs.size(), 1u);
    EXPECT_EQ(d.graphs[0].name, "Pellarin Filter   S parameters");
    EXPECT_EQ(texts(d.graphs[0]), (std::vector<std::string>{"DB(|S(1,1)|)", "DB(|S(2,1)|)"}));
    EXPECT_NEAR(*d.graphs[0].axes[0].maximum, 1e7, 1e-6);
    EXPECT_EQ(d.graphs[0].axes[0].scale_kind, 2);

    // The user tunes L1 in the host; the import brings it into every inductor numbered 1.
    bool edited = false;
    for (recorded_equation& e : d.schematics[0].equations)
        if (e.text.rfind("L1=", 0) == 0) {
            // The bench leaves the unit multipliers at their defaults, and the value comes back as
            // 2.5e-6, so the inductance unit is 1 here.
            e.text = "L1=2.5e-6";
            edited = true;
        }
    ASSERT_TRUE(edited);
    b.host.load(d);
    ASSERT_TRUE(import_tuned_lumped(*c, host_export.orvex_exported_schematic_name));
    int written = 0;
    for (int j = 1; j <= c->nele; ++j)
        if (c->typ[j] == circuit::inductor && c->orvex_part_numbers[j] == 1) {
            EXPECT_DOUBLE_EQ(static_cast<double>(c->siz[j]), 2.5e-6);
            ++written;
        }
    // Without this count the loop would also pass when no inductor bears number 1.
    EXPECT_GE(written, 1);
    EXPECT_TRUE(all_released(b.host));
}

// A second export without clean-up does not replace the first but takes the next free name, with a
// 1 behind it. The clean-up under the plain name removes both, after which the plain name is free
// again.
TEST(LumpedExportResults, OverwriteTakesTheNameAgain) {
    results_bench b;
    auto c = exported_butterworth();
    const sweep_settings sweep{2 * M_PI * 1e5, 2 * M_PI * 1e7, 10, false, false};
    ASSERT_EQ(export_lumped_to_orvex(*c, *c, *c, false, sweep), export_result::built());
    ASSERT_EQ(export_lumped_to_orvex(*c, *c, *c, false, sweep), export_result::built());
    EXPECT_EQ(host_export.orvex_exported_schematic_name, "Pellarin Filter1");
    EXPECT_TRUE(remove_previous_export("Pellarin Filter"));
    EXPECT_TRUE(b.host.document().schematics.empty());
    EXPECT_TRUE(b.host.document().graphs.empty());
    // graph_kind still stands at 4 from the earlier exports, and a graph must appear nevertheless:
    // each export starts the kinds anew from the ticked boxes.
    ASSERT_EQ(export_lumped_to_orvex(*c, *c, *c, false, sweep), export_result::built());
    EXPECT_EQ(host_export.orvex_exported_schematic_name, "Pellarin Filter");
    EXPECT_EQ(b.host.document().graphs.size(), 1u);
}

}  // namespace
}  // namespace calvera::host

namespace calvera::host {
namespace {

// Positions 0..3: segments numbered 1, 2, 3, 4 (segment 0 a lumped segment), stubs at row 1 of
// positions 1 and 2 numbered 2 (straight) and 5 (radial), a lumped capacitor stub numbered 6
// and a lumped short inductor stub numbered 6 at row 2.
std::unique_ptr<transline> tuned_line() {
    auto t = std::make_unique<transline>();
    // Ns is the last index and not the count, so the loop includes it and fills segments 0 to 3.
    t->Ns = 3;
    for (int i = 0; i <= 3; ++i) {
        tseg& s = t->seg[i];
        s.host_element_number = i + 1;
        s.seglseg = i == 0 ? 1 : 0;
        s.So = s.Sbas = 0.01L * (i + 1);
        s.segWid = 1e-3L;
        s.segGap = 2e-4L;
    }
    // Takes the length away from segment 2 but leaves its Sbas, which makes it the segment that a
    // length equation must pass over.
    t->seg[2].So = 0;
    // The first index of stub is the row, the second the position. This stub shares number 2 with
    // segment 1, so W2 has to reach both.
    tstub& a = t->stub[1][1];
    a.stubval = 1;
    a.host_element_number = 2;
    a.stubSo = 0.02L;
    tstub& b = t->stub[1][2];
    b.stubval = 1;
    b.host_element_number = 5;
    b.stubishape = 2;
    b.stubradang = 60;
    tstub& c = t->stub[2][1];
    c.stubval = 1;
    // Both lumped stubs bear number 6; stublshort tells them apart, so C6 goes to this one and L6
    // to the other.
    c.host_element_number = 6;
    c.stublump = 1;
    tstub& l = t->stub[2][2];
    l.stubval = 1;
    l.host_element_number = 6;
    l.stublump = 1;
    l.stublshort = 1;
    return t;
}

TEST(ImportTunedDistributed, LengthsWidthsGapsAnglesAndLumpedStubs) {
    results_bench b;
    // Entry 6 is the length unit, 1e-3 here: W2=0.6 becomes 6e-4. Angles take no unit, so A5=45 is
    // stored as 45.
    b.host.load(equations_project({"W2=0.6", "G1=0.1", "G3=0.3", "A5=45", "C6=3", "L6=4", "A2=10"}));
    b.host.policies().unit_multipliers[6] = 1e-3;
    b.host.policies().unit_multipliers[2] = 1e-12;
    b.host.policies().unit_multipliers[3] = 1e-9;
    auto t = tuned_line();
    ASSERT_TRUE(import_tuned_distributed(*t, "F"));
    EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[1].segWid), 6e-4);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[1][1].stubWid), 6e-4);
    // Segment 0 is a lumped segment and segment 2 has no length, yet both take their gap; these
    // two conditions hold back other quantities, not G.
    EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[0].segGap), 1e-4);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[2].segGap), 3e-4);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[1][2].stubradang), 45);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[2][1].stubsiz), 3e-12);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[2][2].stubsiz), 4e-9);
    // A2 is a readable equation and the number exists, but only a radial stub takes an angle, so
    // the 0 from the construction remains.
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[1][1].stubradang), 0);  // A on a straight stub
    EXPECT_TRUE(all_released(b.host));
}

TEST(ImportTunedDistributed, ZeroLengthSegmentLeavesItAloneAndPartZeroReachesPlainSegments) {
    results_bench b;
    b.host.load(equations_project({"S3=20", "W0=0.5", "W=9", "SOffset=3", "Wmx=2"}));
    b.host.policies().unit_multipliers[6] = 1e-3;
    auto t = tuned_line();
    // Gives the radial stub the number of the segment without length, so that S3 finds one part
    // that takes it and one that does not. The stub gets 20 x 1e-3 = 0.02 in both stubSo and
    // stubSbas.
    t->stub[1][2].host_element_number = 3;
    ASSERT_TRUE(import_tuned_distributed(*t, "F"));
    // Segment 2 bears number 3 but has no length: only the stub numbered 3 takes it.
    EXPECT_EQ(t->seg[2].So, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[1][2].stubSo), 0.02);
    EXPECT_DOUBLE_EQ(static_cast<double>(t->stub[1][2].stubSbas), 0.02);
    // "W0": every segment that is not a lumped segment; "W", "SOffset" and "Wmx" are skipped.
    EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[0].segWid), 1e-3);
    // No segment bears number 0, so W0 addresses them as a group: 0.5 x 1e-3 = 5e-4. Segment 2 is
    // included, since a width does not depend on the length.
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[i].segWid), 5e-4) << i;
    // Segment 1 still has its length from the fixture, 0.01 x 2.
    EXPECT_DOUBLE_EQ(static_cast<double>(t->seg[1].So), 0.02);
}

TEST(ImportTunedDistributed, FailedReadLeavesTheLineAsItWas) {
    results_bench b;
    b.host.load(equations_project({"W2=0.6", "W3=0.7"}));
    // W2 is read without trouble before W3 fails. Its segment and its stub must still show the
    // fixture values, so nothing may be written until the last equation has been read.
    b.host.policies().equation_read_failures.push_back({"W3", "get_expression", E_FAIL});
    auto t = tuned_line();
    EXPECT_THROW(import_tuned_distributed(*t, "F"), host_call_error);
    EXPECT_EQ(t->seg[1].segWid, 1e-3L);
    EXPECT_EQ(t->stub[1][1].stubWid, 0);
}

}  // namespace
}  // namespace calvera::host

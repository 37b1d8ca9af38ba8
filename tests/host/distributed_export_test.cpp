// The frame of the distributed export into the recording host, the legs drawn by a recording
// double: the advanced-topology screening and its notices, the result kinds, the schematic's
// frequency list, the data files, the EM document name, the EM blocks and via name, the
// multiplexer layout, and the goal bands and goals against closed forms (band ratios and
// geometric pairs worked out with Python's math module; the band ratios also checked against
// scipy's analog Chebyshev I and Butterworth responses).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "export/layout_export.h"
#include "export/layout_fixtures.h"
#include "host/connection.h"
#include "host/document_checks.h"
#include "host/element_frame.h"
#include "host/export_distributed.h"
#include "host/export_rules.h"
#include "host/export_state.h"
#include "host/guid.h"
#include "host/layout_measures.h"
#include "host/recording_host.h"
#include "host/wiring.h"
#include "host_test_support.h"
#include "numeric/notice.h"

namespace calvera::host {
// This file's own names, apart from those of the other tests compiled with it.
namespace distributed_export_test_file {
namespace {

using testing::all_released;
using testing::has_wire;
using testing::of_model;

const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550117}");
constexpr double two_pi = 2 * M_PI;
constexpr double mm = 1e-3;

struct export_bench : testing::export_bench {
    export_bench() : testing::export_bench(host_id) {}
};

std::vector<std::string> temp_files(const export_bench& bench) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(bench.temp.path())) names.push_back(e.path().string());
    return names;
}

distributed_export_settings settings(double f1, double f2, int n, bool log = false) {
    distributed_export_settings s;
    s.sweep = {two_pi * f1, two_pi * f2, n, log, false};
    s.multi_points = 100;
    return s;
}

// The leg writer double: records each call and, when asked, ends each leg in a load port so
// that the schematic's ports are numbered as a drawn filter's would be.
struct leg_writer_double {
    struct call {
        const transline* leg;
        int x, y;
        bool input_end;
        int medium;
        bool multiconductor, paired;
        leg_gap_limits gaps;
        bool operator==(const call&) const = default;
    };
    std::vector<call> calls;
    bool load_ports = false;

    distributed_leg_writer writer() {
        return [this](schematic& s, transline& leg, int x, int y, bool input_end, int medium, bool a, bool b,
                      const leg_gap_limits& gaps) {
            calls.push_back({&leg, x, y, input_end, medium, a, b, gaps});
            if (load_ports) {
                const ref<elements> es = s.elements();
                const ref<wires> ws = s.wires();
                if (es && ws) add_orvex_element(*es, *ws, element_request::of(7, x + 2000, y, 1, {{2, 50.0}}, leg.param));
            }
            return true;
        };
    }
};

// A microstrip stub band pass of three shunt stubs with lines between (1 GHz, 200 MHz wide).
std::unique_ptr<transline> band_pass_line() {
    auto t = layout_fixtures::stub_band_pass();
    for (int i = 1; i <= 3; ++i) t->stub[1][i].stubori = 0;
    t->param.bpass = 1;
    t->param.itype = 2;
    t->param.norder = 3;
    t->param.cutfr = two_pi * 1e9;
    t->param.bw = two_pi * 0.2e9;
    t->param.bw1 = two_pi * 0.9e9;
    t->param.bw2 = two_pi * 1.1e9;
    t->param.dbcut = -3.0103;
    t->orvex_discretes.new_schematic = 1;
    t->orvex_discretes.leg_graphs = 0;
    return t;
}

// A leg of one shunt stub (stub rows 2100 below the main line, height 1800).
std::unique_ptr<transline> one_stub_leg() {
    auto t = std::make_unique<transline>();
    t->Ns = 1;
    t->rg = 50;
    t->rl = 50;
    t->stub[1][1].stubval = 1;
    t->stub[1][1].stubori = 0;
    t->orvex_discretes.new_schematic = 1;
    t->orvex_discretes.leg_graphs = 0;
    return t;
}

const notice lumped_notice{"NOTICE!", "Advanced Topology Not Supported for Lumped Stubs or Segments",
                           "Unlump all stubs and segments and try again.", true};
const notice equal_stub_notice{
    "NOTICE!", "Advanced Topology Not Supported for Modified Equal Stub Band Pass Filters",
    "Apply the Unmodified Filter, or Uncheck the \"Equal Stub\" Check box to Obtain the Advanced Topology", true};

// ---- the screening -----------------------------------------------------------------------------

TEST(DistributedScreening, AdvancedTopologyFormsNoticesAndSplitState) {
    struct screening_case {
        const char* name;
        void (*setup)(transline&);
        bool multiconductor, paired;
        std::vector<notice> notices;
        bool equal_stub_ok;
        distributed_split_state split;
    } cases[] = {
        {"three stubs with lines between: multiconductor stubs",
         [](transline&) {}, true, false, {}, true, {3, 0, 3, 3, false, false}},
        {"a lumped row-1 stub: first notice, plain topology",
         [](transline& t) { t.stub[1][2].stublump = 1; }, false, false, {lumped_notice}, true, {3, 0, 0, 0, false, false}},
        {"a second stub row: first notice",
         [](transline& t) { t.stub[2][3].stubval = 1; }, false, false, {lumped_notice}, true, {3, 0, 0, 0, false, false}},
        {"a lumped line: first notice",
         [](transline& t) { t.seg[1].lump = 1; }, false, false, {lumped_notice}, true, {3, 0, 0, 0, false, false}},
        {"stubs meeting without a line: paired, ends differ",
         [](transline& t) { t.seg[2].So = 0; }, false, true, {}, true, {3, 0, 0, 0, false, true}},
        {"three split stubs: paired split stubs",
         [](transline& t) { t.stub[1][1].stubisplit = t.stub[1][2].stubisplit = t.stub[1][3].stubisplit = -1; },
         false, true, {}, true, {3, 3, 0, 0, true, false}},
        {"two split stubs and a single plain one: no form",
         [](transline& t) { t.stub[1][2].stubisplit = t.stub[1][3].stubisplit = -1; }, false, false, {}, true,
         {3, 2, 1, 1, false, false}},
        {"one split stub counts as none",
         [](transline& t) { t.stub[1][3].stubisplit = -1; }, true, false, {}, true, {3, 0, 2, 2, false, false}},
        {"one stub only: no form, no notice",
         [](transline& t) {
             t.Ns = 1;
             t.stub[1][2] = t.stub[1][3] = tstub();
         },
         false, false, {}, true, {1, 0, 1, 1, false, false}},
        {"one stub meeting the load without a line: too few stubs for pairs",
         [](transline& t) {
             t.Ns = 1;
             t.stub[1][2] = t.stub[1][3] = tstub();
             t.seg[1].So = 0;
         },
         false, false, {}, true, {1, 0, 0, 0, false, false}},
        {"not asked for",
         [](transline& t) { t.orvex_discretes.TavikAdvanced = 0; }, false, false, {}, true, {3, 0, 0, 0, false, false}},
        {"coupled lines chosen in the main window",
         [](transline& t) { t.param.Tcoup = 1; }, false, false, {}, true, {3, 0, 0, 0, false, false}},
        {"modified equal-stub band pass, not asked for: merging off, no notice",
         [](transline& t) {
             t.orvex_discretes.TavikAdvanced = 0;
             t.equcheck = t.lmod = 1;
         },
         false, false, {}, false, {3, 0, 0, 0, false, false}},
        {"modified equal-stub band pass with paired stubs: second notice",
         [](transline& t) {
             t.equcheck = t.lmod = 1;
             t.seg[2].So = 0;
         },
         false, false, {equal_stub_notice}, false, {3, 0, 0, 0, false, true}},
        {"modified equal-stub band pass with multiconductor stubs: no notice",
         [](transline& t) { t.equcheck = t.lmod = 1; }, true, false, {}, false, {3, 0, 3, 3, false, false}},
    };
    for (const screening_case& c : cases) {
        auto t = band_pass_line();
        t->orvex_discretes.TavikAdvanced = 1;
        c.setup(*t);
        const auto before = std::make_unique<transline>(*t);
        host_export.orvex_length_expression = "SOffset";
        RecordingNoticeSink sink;
        const advanced_topology_flags f = screen_advanced_topology(*t);
        EXPECT_EQ(f.multiconductor, c.multiconductor) << c.name;
        EXPECT_EQ(f.paired, c.paired) << c.name;
        EXPECT_EQ(sink.notices, c.notices) << c.name;
        EXPECT_EQ(host_export.orvex_equal_stub_ok, c.equal_stub_ok) << c.name;
        EXPECT_EQ(host_export.orvex_split_stubs, c.split) << c.name;
        EXPECT_TRUE(host_export.orvex_length_expression.empty()) << c.name;
        EXPECT_TRUE(*before == *t) << c.name;
    }
}

// ---- the frame ---------------------------------------------------------------------------------

TEST(DistributedExportFrame, ResultKindsBeforeAndAfterTheHost) {
    {
        auto t = band_pass_line();
        t->disperr = 1;
        export_bench bench;
        leg_writer_double legs;
        EXPECT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::leg_in_error());
        EXPECT_TRUE(bench.host.calls().empty());
    }
    {
        // A coupled-line or resonator design would be an empty schematic: refused, no contact.
        auto t = band_pass_line();
        t->topology_kind = 1;
        export_bench bench;
        leg_writer_double legs;
        const export_notice n = coupled_topology_notice();
        const export_result r = export_distributed_to_orvex(*t, *t, *t, 2, false, settings(1e9, 3e9, 4), legs.writer());
        EXPECT_EQ(r, export_result::not_exportable(n.title, n.line1, n.line2));
        EXPECT_EQ(r.line1, "Coupled-Line and Resonator Topologies do Not Export to Tavik");
        EXPECT_TRUE(bench.host.calls().empty());
        EXPECT_TRUE(legs.calls.empty());
    }
    {
        auto t = band_pass_line();
        export_bench bench;
        bench.host.policies().project_always_refused = true;
        leg_writer_double legs;
        EXPECT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::no_host());
        EXPECT_TRUE(bench.host.document().schematics.empty());
        EXPECT_TRUE(legs.calls.empty());
    }
}

// A layout the host could not make or draw as analysed is refused before the host is reached,
// with the DXF export's own notice: lines and stubs narrower than the page's Min Width (50 um
// without one), stubs too wide for the line between them, negative lengths; on a multiplexer
// every channel drawn. A layout within the limits (a coupled section of 0.25 mm gap included),
// the page's own lower limit and an RLGC leg (no widths) still go through.
TEST(DistributedExportFrame, LayoutsThatCannotBeMadeAreRefusedWithTheLayoutExportsReason) {
    struct limits {
        double min_width = 0;
    };
    struct row {
        const char* name;
        std::function<void(transline&)> change;  // on leg 1, or on leg 2 of a two-channel multiplexer
        bool multiplexer;
        limits page;
        const char* line1;  // "" builds
        const char* in_line2;
    };
    const auto coupled_section = [](transline& t, double gap, double width) {
        t.seg[1].iport = 2;
        t.seg[1].seglseg = 1;
        t.seg[1].segtximp = 2;
        t.seg[1].segGap = gap;
        t.seg[1].segWid = width;
    };
    const std::vector<row> rows = {
        {"as designed", [](transline&) {}, false, {}, "", ""},
        {"a 30 um stub", [](transline& t) { t.stub[1][2].stubWid = 30e-6; }, false, {},
         "A 30 um Stub Is Too Narrow to Make", "narrowest strip this layout is written with is 50 um"},
        {"a 40 um line", [](transline& t) { t.seg[2].segWid = 40e-6; }, false, {},
         "A 40 um Line Is Too Narrow to Make", "set Min Width and Apply Limits"},
        {"a 30 um stub within Min Width 20 um", [](transline& t) { t.stub[1][2].stubWid = 30e-6; }, false,
         {20e-6}, "", ""},
        {"a 30 um stub under Min Width 40 um", [](transline& t) { t.stub[1][2].stubWid = 30e-6; }, false,
         {40e-6}, "A 30 um Stub Is Too Narrow to Make", "written with is 40 um"},
        {"a coupled section's 0.25 mm gap", [&](transline& t) { coupled_section(t, 0.25e-3, 0.6e-3); }, false, {}, "",
         ""},
        {"stubs too wide for a 0.3 mm line", [](transline& t) { t.seg[1].So = 0.3e-3; }, false, {},
         "Stubs Too Wide for the Line Between Them", "narrow the stubs or lengthen the line"},
        {"a negative line length", [](transline& t) { t.seg[2].So = -1e-3; }, false, {},
         "One or More Segments or Stubs are Invalid", "minimumn and maximum geometries"},
        {"a multiplexer as designed", [](transline&) {}, true, {}, "", ""},
        {"a multiplexer's second channel with a 30 um stub", [](transline& t) { t.stub[1][1].stubWid = 30e-6; }, true,
         {}, "A 30 um Stub Is Too Narrow to Make", "50 um"},
    };
    const line_state kept = lines_state();
    for (const row& c : rows) {
        set_width_lower_limit(c.page.min_width);
        auto leg1 = band_pass_line(), leg2 = band_pass_line(), leg3 = std::make_unique<transline>();
        if (c.multiplexer) {
            leg1->param.diplex = leg2->param.diplex = 1;
            c.change(*leg2);
        } else {
            c.change(*leg1);
        }
        export_bench bench;
        leg_writer_double legs;
        RecordingNoticeSink sink;
        const export_result r = export_distributed_to_orvex(*leg1, *leg2, *leg3, 2, false, settings(1e9, 3e9, 4),
                                                            legs.writer());
        if (std::string(c.line1).empty()) {
            EXPECT_EQ(r, export_result::built()) << c.name << ": " << r.line1 << " / " << r.line2;
            EXPECT_EQ(legs.calls.size(), c.multiplexer ? 2u : 1u) << c.name;
            continue;
        }
        EXPECT_EQ(r.kind, export_result_kind::not_exportable) << c.name;
        EXPECT_EQ(r.title, "NOTICE!") << c.name;
        EXPECT_EQ(r.line1, c.line1) << c.name;
        EXPECT_NE(r.line2.find(c.in_line2), std::string::npos) << c.name << ": " << r.line2;
        EXPECT_TRUE(bench.host.calls().empty()) << c.name;
        EXPECT_TRUE(legs.calls.empty()) << c.name;
        // The export itself shows nothing (the host page shows the result's notice); the DXF
        // export of the faulty leg refuses with the same notice.
        EXPECT_TRUE(sink.notices.empty()) << c.name;
        EXPECT_TRUE(calvera::layout::check_dxf_export(c.multiplexer ? *leg2 : *leg1)) << c.name;
        ASSERT_EQ(sink.notices.size(), 1u) << c.name;
        EXPECT_EQ(sink.notices[0].line1, r.line1) << c.name;
        EXPECT_EQ(sink.notices[0].line2, r.line2) << c.name;
    }
    lines_state() = kept;
    {
        // An RLGC leg is drawn as ideal lines: it has no widths to hold.
        auto t = band_pass_line();
        t->tsub.tsubtype = 0;
        for (int i = 0; i <= t->Ns; ++i) t->seg[i].segWid = 0;
        for (int i = 1; i <= t->Ns; ++i) t->stub[1][i].stubWid = 0;
        export_bench bench;
        leg_writer_double legs;
        EXPECT_EQ(export_distributed_to_orvex(*t, *t, *t, 0, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built());
        EXPECT_EQ(legs.calls.size(), 1u);
    }
}

// The program's export, as "Append to Tavik" runs it, draws the legs with the leg writer (the
// stubs and lines of the band pass are in the schematic, not only the frame).
TEST(DistributedExportFrame, TheProgramsExportDrawsTheLeg) {
    auto t = band_pass_line();
    export_bench bench;
    const export_result r = run_distributed_export(*t, *t, *t, 2, false);
    ASSERT_EQ(r, export_result::built());
    const recorded_document doc = bench.host.document();  // a snapshot: keep it while `s` is read
    const recorded_schematic& s = doc.schematics.at(0);
    EXPECT_EQ(of_model(s, "MSUB").size(), 1u);
    EXPECT_EQ(of_model(s, "PORT").size(), 2u);
    EXPECT_EQ(of_model(s, "MTEE$").size(), 3u);
    EXPECT_FALSE(s.equations.empty());
    EXPECT_TRUE(check_schematic(doc, s).undefined.empty());
    EXPECT_TRUE(all_released(bench.host));
}

// The gap limits in effect are the line page's stored limits, read when the export starts and
// handed to the leg writer: a coupled section's gap equation is bounded by them (a maximum
// below the gap stays, and the document marks the equation), and the window's leg is unchanged.
TEST(DistributedExportFrame, TheProgramsExportBoundsGapsByTheLinePageLimits) {
    long double limits_kept[4];
    std::copy(std::begin(::applied_limits), std::end(::applied_limits), limits_kept);
    ::applied_limits[2] = 0.2e-3L;  // "Max Gap" 0.2 mm
    ::applied_limits[3] = 0.05e-3L;  // "Min Gap" 50 um
    EXPECT_EQ(current_distributed_export_settings().gaps, (leg_gap_limits{0.2e-3, 0.05e-3}));
    auto t = band_pass_line();
    t->seg[1].iport = 2;
    t->seg[1].segGap = 0.25e-3L;
    t->seg[1].seglseg = 1;
    t->seg[1].segtximp = 2;  // a microstrip pair
    const auto before = std::make_unique<transline>(*t);
    const poly2l gsproto = design_objects().gsproto;
    export_bench bench;
    const export_result r = run_distributed_export(*t, *t, *t, 2, false);
    std::copy(std::begin(limits_kept), std::end(limits_kept), ::applied_limits);
    ASSERT_EQ(r, export_result::built());
    const recorded_document doc = bench.host.document();
    const recorded_schematic& s = doc.schematics.at(0);
    const recorded_equation* gap = nullptr;
    for (const recorded_equation& q : s.equations)
        if (q.text.starts_with("G")) gap = &q;
    ASSERT_NE(gap, nullptr) << doc.text();
    EXPECT_EQ(gap->text.substr(gap->text.find('=')), "=0.00025");
    ASSERT_TRUE(gap->upper && gap->lower);
    EXPECT_DOUBLE_EQ(*gap->upper, 0.2e-3);
    EXPECT_DOUBLE_EQ(*gap->lower, 0.85 * 0.25e-3);
    EXPECT_NE(doc.text().find("value_outside_limits"), std::string::npos);
    const document_findings f = check_schematic(doc, s);
    for (const std::string& u : f.undefined) ADD_FAILURE() << "undefined " << u << "\n" << doc.text();
    for (int i = 0; i <= t->Ns; ++i) t->seg[i].host_element_number = before->seg[i].host_element_number;
    for (int r = 0; r < transline::stub_rows; ++r)
        for (int i = 0; i <= t->Ns; ++i) t->stub[r][i].host_element_number = before->stub[r][i].host_element_number;
    EXPECT_TRUE(*before == *t);
    EXPECT_TRUE(design_objects().gsproto == gsproto);
    EXPECT_TRUE(all_released(bench.host));
}

TEST(DistributedExportFrame, SingleFilterLegSimulationAndRecordsUnchanged) {
    for (const bool simulate : {false, true}) {
        auto t = band_pass_line();
        t->orvex_discretes.TavikEManalysis = 10;
        t->orvex_discretes.leg_graphs = 1;
        t->orvex_discretes.Taviksmith = t->orvex_discretes.Tavikpolar = t->orvex_discretes.Taviktabular = 0;
        t->orvex_discretes.TavikS21 = 1;
        const auto before = std::make_unique<transline>(*t);
        export_bench bench;
        leg_writer_double legs;
        ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, simulate, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built());
        const std::vector<leg_writer_double::call> expected{{t.get(), 0, 0, true, 2, false, false}};
        EXPECT_EQ(legs.calls, expected);
        const recorded_document doc = bench.host.document();
        ASSERT_EQ(doc.schematics.size(), 1u);
        EXPECT_EQ(doc.schematics[0].window_activations, 1);
        EXPECT_EQ(doc.simulations, simulate ? 1 : 0);
        const std::vector<unsigned long> pauses =
            simulate ? std::vector<unsigned long>{100, 100, 100} : std::vector<unsigned long>{100};
        EXPECT_EQ(bench.services.pauses, pauses);
        ASSERT_EQ(doc.graphs.size(), 1u);
        EXPECT_EQ(doc.graphs[0].name, "Pellarin Filter   S parameters");
        // The window's record is as it was: the EM box is computed on a copy, the graph kind
        // ends where it started.
        EXPECT_TRUE(*before == *t);
        EXPECT_TRUE(all_released(bench.host));
    }
}

TEST(DistributedExportFrame, AdvancedTopologyLegAndItsSkipFlag) {
    for (const bool skip : {false, true}) {
        auto t = band_pass_line();
        t->orvex_discretes.TavikAdvanced = 1;
        t->orvex_discretes.cocal_ports_b = skip;
        export_bench bench;
        leg_writer_double legs;
        RecordingNoticeSink sink;
        ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built());
        if (skip) {
            EXPECT_TRUE(legs.calls.empty());
        } else {
            const std::vector<leg_writer_double::call> expected{{t.get(), 0, 0, true, 2, true, false}};
            EXPECT_EQ(legs.calls, expected);
        }
        // The advanced topology's list runs over the multi-conductor count.
        EXPECT_EQ(bench.host.document().schematics.at(0).frequencies.size(), 101u);
        EXPECT_TRUE(sink.notices.empty());
    }
}

TEST(DistributedExportFrame, FrequencyListAndItsPointCount) {
    struct sweep_case {
        const char* name;
        int em_code;
        int em_points;
        bool nofreq;
        distributed_export_settings range;
        std::vector<double> expected;  // hertz; empty with "Do Not Export Frequency Limits"
        std::size_t count;
    } cases[] = {
        {"1 to 3 GHz in 4 steps", 0, 25, false, settings(1e9, 3e9, 4), {1e9, 1.5e9, 2e9, 2.5e9, 3e9}, 5},
        {"log 1, 10, 100 MHz", 0, 25, false, settings(1e6, 1e8, 2, true), {1e6, 1e7, 1e8}, 3},
        {"Sonnet keeps the analysis count", 10, 25, false, settings(1e9, 3e9, 4), {1e9, 1.5e9, 2e9, 2.5e9, 3e9}, 5},
        {"Corvane: the EM points", 1, 25, false, settings(1e9, 3e9, 4), {}, 26},
        {"Zentrix: the EM points", 5, 25, false, settings(1e9, 3e9, 4), {}, 26},
        {"chosen in the host: the EM points", 100, 25, false, settings(1e9, 3e9, 4), {}, 26},
        {"no points: one frequency at the lower end", 1, 0, false, settings(1e9, 3e9, 4), {1e9}, 1},
        {"Do Not Export Frequency Limits", 0, 25, true, settings(1e9, 3e9, 4), {}, 0},
    };
    for (const sweep_case& c : cases) {
        auto t = band_pass_line();
        t->orvex_discretes.TavikEManalysis = c.em_code;
        t->orvex_discretes.TavikEMpoints = c.em_points;
        t->orvex_discretes.Taviknofreq = c.nofreq;
        export_bench bench;
        leg_writer_double legs;
        ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, c.range, legs.writer()), export_result::built())
            << c.name;
        const recorded_schematic s = bench.host.document().schematics.at(0);
        EXPECT_EQ(s.use_project_frequencies, c.nofreq) << c.name;
        ASSERT_EQ(s.frequencies.size(), c.count) << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(s.frequencies[k], c.expected[k], 1e-9 * c.expected[k]) << c.name << " " << k;
        if (c.count == 26) {
            EXPECT_NEAR(s.frequencies.front(), 1e9, 1);
            EXPECT_NEAR(s.frequencies.back(), 3e9, 1);
        }
    }
    auto t = band_pass_line();
    EXPECT_EQ(distributed_point_count(*t, true, settings(1e9, 3e9, 4)), 100);
    EXPECT_EQ(distributed_point_count(*t, false, settings(1e9, 3e9, 4)), 4);
}

TEST(DistributedExportFrame, RenamedSchematicKeepsTheHostsNameForTheDocument) {
    auto t = band_pass_line();
    t->lzmode = 1;
    t->son_export_mode = 1;
    const long double w[] = {two_pi * 1.5e9L, two_pi * 2e9L, two_pi * 2.5e9L};
    for (int k = 0; k < 3; ++k) {
        t->zomega[k] = t->zlomega[k] = w[k];
        t->zl[k] = complexl(60 - k, 2.0L * k);
    }
    t->ntab = t->ntabzl = 2;
    t->orvex_discretes.TavikEManalysis = 5;
    export_bench bench;
    leg_writer_double legs;
    const distributed_export_settings range = settings(1e9, 3e9, 4);
    ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, range, legs.writer()), export_result::built());
    ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 2, false, range, legs.writer()), export_result::built());
    const recorded_document doc = bench.host.document();
    ASSERT_EQ(doc.schematics.size(), 2u);
    EXPECT_EQ(doc.schematics[1].name, "Pellarin Filter1");
    EXPECT_EQ(host_export.last_distributed_schematic_name, "Pellarin Filter1");
    EXPECT_EQ(host_export.em_document_name, "\"Pellarin Filter1 Zentrix_Extract_Doc\"");
    // The data file keeps the name asked for; its bytes are the load table's file.
    ASSERT_EQ(doc.data_files.size(), 2u);
    EXPECT_EQ(doc.data_files[1].name, "Pellarin Filter Port 2 Data");
    const std::string bytes = text_written_by([&](std::FILE* f) {
        return write_transline_z_file(f, *t, false, z_file_range{range.sweep.minf, range.sweep.maxf});
    });
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(doc.data_files[1].bytes, bytes);
    EXPECT_EQ(host_export.orvex_port2_data_name, "\"Pellarin Filter Port 2 Data\"");
    EXPECT_TRUE(temp_files(bench).empty());
    EXPECT_EQ(host_export.em_via_name, "PellarinVia");
}

TEST(DistributedExportFrame, FailedImportLeavesNoFileAndNoStaleName) {
    // Imported; no data-file collection; the host refuses the file it was given.
    for (const int refuse : {0, 1, 2}) {
        auto t = band_pass_line();
        t->lzmode = 1;
        t->son_export_mode = 1;
        t->zomega[0] = two_pi * 2e9;
        t->zl[0] = complexl(50, 0);
        t->ntab = t->ntabzl = 0;
        export_bench bench;
        if (refuse == 1) bench.host.policies().refused_collections.insert("data_files");
        if (refuse == 2) bench.host.policies().refuse_imports = true;
        host_export.orvex_port1_data_name = host_export.orvex_port2_data_name = "\"stale\"";
        leg_writer_double legs;
        ASSERT_EQ(export_distributed_to_orvex(*t, *t, *t, 0, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built());
        EXPECT_EQ(host_export.orvex_port2_data_name, refuse ? "" : "\"Pellarin Filter Port 2 Data\"");
        EXPECT_EQ(host_export.orvex_port1_data_name, "");
        // The file was made (and taken away again) whenever the collection was there.
        EXPECT_EQ(bench.services.created_files.size(), refuse == 1 ? 0u : 1u);
        EXPECT_TRUE(temp_files(bench).empty());
        EXPECT_EQ(host_export.em_via_name, "");
        EXPECT_TRUE(all_released(bench.host));
    }
}

TEST(DistributedExportFrame, EmDocumentNames) {
    const struct {
        int code;
        bool tuning;
        const char* expected;
    } cases[] = {
        {-1, false, "\"F Extract_Doc\""},          {0, false, "\"F Extract_Doc\""},
        {1, false, "\"F Corvane_Extract_Doc\""},   {5, false, "\"F Zentrix_Extract_Doc\""},
        {10, false, "\"F Sonnet_Extract_Doc\""},   {100, false, "\"F Choose_Extract_Doc\""},
        {10, true, "\"F Sonnet EM Port Tune\""},   {0, true, "\"F Sonnet EM Port Tune\""},
    };
    for (const auto& c : cases) {
        orvex_discretes o;
        o.TavikEManalysis = c.code;
        o.cocal_ports = c.tuning;
        EXPECT_EQ(distributed_em_document_ref("F", o), c.expected) << c.code << " " << c.tuning;
    }
}

// ---- the EM blocks -----------------------------------------------------------------------------

TEST(DistributedEmBlocks, CellGridSettings) {
    em_grid computed;
    computed.cells_x = computed.cells_y = 7;
    computed.cell_x = computed.cell_y = 10.0 / 7;
    computed.box_x = computed.box_y = 10;
    const auto with = [](void (*set)(orvex_discretes&)) {
        orvex_discretes o;
        o.SonCellNum = o.SonCellSiz = o.SonBoxSiz = 0;
        set(o);
        return o;
    };
    struct grid_case {
        const char* name;
        orvex_discretes o;
        long long cells;
        double cell, box;
    } cases[] = {
        {"computed grid kept", with([](orvex_discretes&) {}), 7, 10.0 / 7, 10},
        {"0.5 cells: 20 cells in the box of 10", with([](orvex_discretes& o) {
             o.SonCellSiz = 1;
             o.SonXcellSiz = o.SonYcellSiz = 0.5;
         }),
         20, 0.5, 10},
        {"0.3 cells: 33 cells, the box grows to 9.9", with([](orvex_discretes& o) {
             o.SonCellSiz = 1;
             o.SonXcellSiz = o.SonYcellSiz = 0.3;
         }),
         33, 0.3, 9.9},
        {"0.3 cells in a fixed box: 33 cells of 10/33", with([](orvex_discretes& o) {
             o.SonCellSiz = o.SonBoxSiz = 1;
             o.SonXcellSiz = o.SonYcellSiz = 0.3;
         }),
         33, 10.0 / 33, 10},
        {"40 cells typed", with([](orvex_discretes& o) {
             o.SonCellNum = 1;
             o.SonXcellNum = o.SonYcellNum = 40;
         }),
         40, 0.25, 10},
        {"a count of 0 is not given", with([](orvex_discretes& o) {
             o.SonCellNum = 1;
             o.SonXcellNum = o.SonYcellNum = 0;
         }),
         7, 10.0 / 7, 10},
    };
    for (const grid_case& c : cases) {
        const em_grid g = apply_em_grid_settings(computed, 2e-3, 3e-3, c.o);
        EXPECT_EQ(g.cells_x, c.cells) << c.name;
        EXPECT_EQ(g.cells_y, c.cells) << c.name;
        EXPECT_NEAR(g.cell_x, c.cell, 1e-12) << c.name;
        EXPECT_NEAR(g.box_y, c.box, 1e-12) << c.name;
        EXPECT_EQ(g.buffer, 3e-3) << c.name;
    }
    EXPECT_NEAR(10.0 / 33, 0.30303, 1e-5);
}

TEST(DistributedEmBlocks, ExtractAndStackupBlocks) {
    struct block_case {
        const char* name;
        int medium;
        int topology;
        int code;
        int x;  // 0: no blocks
    } cases[] = {
        {"microstrip, Sonnet", 2, 0, 10, -3800},
        {"coupled topology further left", 2, 1, 1, -5600},
        {"no physical medium: no blocks", 0, 0, 10, 0},
    };
    for (const block_case& c : cases) {
        // A coupled topology reaches the blocks as a multiplexer; the legs are recorded only.
        auto t = band_pass_line();
        auto t2 = band_pass_line();
        t->topology_kind = c.topology;
        if (c.topology != 0) t->param.diplex = t2->param.diplex = 1;
        t->orvex_discretes.TavikEManalysis = c.code;
        t->orvex_discretes.shape_options = 1 | 8;
        export_bench bench;
        leg_writer_double legs;
        element_request_capture capture;
        ASSERT_EQ(export_distributed_to_orvex(*t, *t2, *t2, c.medium, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built())
            << c.name;
        const recorded_schematic s = bench.host.document().schematics.at(0);
        const auto extract = of_model(s, "EXTRACT"), stackup = of_model(s, "STACKUP");
        if (c.x == 0) {
            EXPECT_TRUE(extract.empty() && stackup.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(extract.size(), 1u) << c.name;
        ASSERT_EQ(stackup.size(), 1u) << c.name;
        EXPECT_EQ(extract[0]->x, c.x) << c.name;
        EXPECT_EQ(extract[0]->y, 1500) << c.name;
        EXPECT_EQ(stackup[0]->x, c.x) << c.name;
        EXPECT_EQ(stackup[0]->y, 2500) << c.name;
        const element_request* ex = nullptr;
        const element_request* st = nullptr;
        for (const element_request& r : capture.requests()) {
            if (r.kind == 50) ex = &r;
            if (r.kind == 51) st = &r;
        }
        ASSERT_TRUE(ex && st) << c.name;
        // Sonnet goes as 1 in the fifth value and as 10 in the ninth.
        EXPECT_EQ(ex->value(5), c.code == 10 ? 1.0 : c.code) << c.name;
        EXPECT_EQ(ex->value(9), c.code) << c.name;
        EXPECT_EQ(ex->value(8), 9.0) << c.name;
        EXPECT_GT(ex->value(2), 0) << c.name;
        EXPECT_EQ(st->value(2), 2.0) << c.name;
        EXPECT_NEAR(st->value(3), 0.508e-3, 1e-15) << c.name;
        EXPECT_NEAR(st->value(6), 3.38, 1e-12) << c.name;
    }
}

// ---- the multiplexer ---------------------------------------------------------------------------

TEST(DistributedMultiplexer, WorkedExampleTwoLegs) {
    auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = std::make_unique<transline>();
    leg1->param.diplex = leg2->param.diplex = 1;
    ASSERT_EQ(assign_stub_rows(*leg1), 2100);
    ASSERT_EQ(distributed_leg_height(*leg1), 1800);
    const multiplexer_plan m = plan_multiplexer(*leg1, *leg2, *leg3);
    EXPECT_EQ(m.y2, 3800);
    EXPECT_EQ(m.port_y, 1900);
    EXPECT_EQ(m.junction_x, 400);
    EXPECT_EQ(m.leg_x, 800);
    EXPECT_FALSE(m.third);

    export_bench bench;
    leg_writer_double legs;
    legs.load_ports = true;
    // The line page's gap limits reach every channel's leg.
    distributed_export_settings limited = settings(1e9, 3e9, 4);
    limited.gaps = {0.2e-3, 0.05e-3};
    ASSERT_EQ(export_distributed_to_orvex(*leg1, *leg2, *leg3, 0, false, limited, legs.writer()),
              export_result::built());
    const recorded_schematic s = bench.host.document().schematics.at(0);
    ASSERT_FALSE(s.elements.empty());
    EXPECT_EQ(s.elements[0].model, "PORT");
    EXPECT_EQ(s.elements[0].x, 0);
    EXPECT_EQ(s.elements[0].y, 1900);
    for (const recorded_wire w : std::vector<recorded_wire>{
             {0, 1900, 400, 1900}, {400, 1900, 400, 0}, {400, 0, 800, 0}, {400, 1900, 400, 3800}, {400, 3800, 800, 3800}})
        EXPECT_TRUE(has_wire(s, w)) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
    const std::vector<leg_writer_double::call> expected{
        {leg1.get(), 800, 0, false, 0, false, false, {0.2e-3, 0.05e-3}},
        {leg2.get(), 800, 3800, false, 0, false, false, {0.2e-3, 0.05e-3}}};
    EXPECT_EQ(legs.calls, expected);
    EXPECT_TRUE(all_released(bench.host));
}

TEST(DistributedMultiplexer, LegSpacingThirdLegSplitStubsAndLowerRail) {
    // A deeper second leg: a lumped shunt stub with a series loss needs 4100 below its line.
    auto deep = one_stub_leg();
    deep->Ns = 2;
    deep->stub[1][2].stubval = deep->stub[1][2].stublump = 1;
    deep->stub[1][2].stubori = 0;
    deep->stub[1][2].stubRser = 0.5;
    ASSERT_EQ(assign_stub_rows(*deep), 4100);
    struct plan_case {
        const char* name;
        bool deep_leg2, third, tsplit, balanced, line;
        multiplexer_plan expected;
    } cases[] = {
        // a = round(2100 + 4100 / 3) = round(3466) = 3500.
        {"deeper second leg", true, false, false, false, false,
         {0, 4500, 0, false, 2300, 1000, 400, 800, 0, false, 1800, 4500 + distributed_leg_height(*deep), 0}},
        {"split stubs in leg 2", false, false, true, false, false,
         {0, 5300, 0, false, 2700, 1000, 400, 800, 0, false, 1800, 7100, 0}},
        {"three legs: the port at the middle leg", false, true, false, false, false,
         {0, 5900, 2800, true, 2800, 1000, 400, 800, 0, false, 1800, 7700, 4600}},
        {"balanced: port and lower rail", false, false, false, true, false,
         {0, 3800, 0, false, 2300, 3300, 400, 800, 0, false, 1800, 5600, 0}},
        {"common-port line", false, false, false, false, true,
         {0, 3800, 0, false, 1900, 1000, 1400, 1800, 1000, true, 1800, 5600, 0}},
    };
    for (const plan_case& c : cases) {
        auto leg1 = one_stub_leg();
        auto leg2 = c.deep_leg2 ? std::make_unique<transline>(*deep) : one_stub_leg();
        auto leg3 = c.third ? one_stub_leg() : std::make_unique<transline>();
        for (transline* leg : {leg1.get(), leg2.get(), leg3.get()}) leg->param.diplex2 = c.third;
        leg1->param.diplex = leg2->param.diplex = !c.third;
        leg3->param.dipmid = c.third;
        leg2->param.Tsplit = c.tsplit;
        leg1->cbal = c.balanced;
        if (c.line) leg1->dseg[0].So = 0.01;
        EXPECT_EQ(plan_multiplexer(*leg1, *leg2, *leg3), c.expected) << c.name;
    }

    // Junction parts on a balanced "Diplexer 1": the lower rail lies below the port rail by the
    // common-port parts' symbol heights; a junction without its first line gets the long feed.
    {
        auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = std::make_unique<transline>();
        leg1->param.diplex = leg2->param.diplex = 1;
        leg1->param.bw = two_pi * 1e8;
        leg1->parcomp = 1;
        leg1->cbal = 1;
        tstub& lumped = leg1->dstub[1][1];
        lumped.stubval = lumped.stublump = 1;
        lumped.stubRser = 0.5;
        lumped.stubsizq = 50;
        leg1->dstub[2][1].stubval = 1;
        // Row and column 0 hold no part, whatever they carry.
        leg1->dstub[0][1].stubval = leg1->dstub[1][0].stubval = 1;
        int offset = 0, span = 0;
        element_pin_offsets(2, 0, 50, 0.5, 0, 0, offset, span);
        const int h = span + 1000;
        ASSERT_GT(h, 2000);
        const multiplexer_plan m = plan_multiplexer(*leg1, *leg2, *leg3);
        EXPECT_EQ(m.port_y, snap_to_grid((1800 + 3800) / 2 - h / 2));
        EXPECT_EQ(m.common_y, snap_to_grid((1800 + 3800) / 2 - h / 2 + h));
        EXPECT_EQ(m.feed_from_x, 400 - 1400);
        // Without band width a "Diplexer 1" has no junction parts.
        leg1->param.bw = 0;
        const multiplexer_plan plain = plan_multiplexer(*leg1, *leg2, *leg3);
        EXPECT_EQ(plain.common_y - plain.port_y, 1000);
        EXPECT_EQ(plain.feed_from_x, 0);
    }

    // The balanced design written: ports per rail without graphs; ground and one port with them.
    for (const bool measured : {false, true}) {
        auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = std::make_unique<transline>();
        leg1->param.diplex = leg2->param.diplex = 1;
        leg1->cbal = 1;
        leg1->rg = 40;
        leg1->xbrg = 10;
        leg1->orvex_discretes.leg_graphs = measured;
        leg1->orvex_discretes.Taviksmith = leg1->orvex_discretes.Tavikpolar = leg1->orvex_discretes.Taviktabular = 0;
        export_bench bench;
        leg_writer_double legs;
        element_request_capture capture;
        ASSERT_EQ(export_distributed_to_orvex(*leg1, *leg2, *leg3, 0, false, settings(1e9, 3e9, 4), legs.writer()),
                  export_result::built());
        std::vector<std::pair<int, double>> ports, grounds;
        for (const element_request& r : capture.requests()) {
            if (r.kind == 7) ports.push_back({r.y, r.value(2)});
            if (r.kind == 8) grounds.push_back({r.y, 0});
        }
        using points = std::vector<std::pair<int, double>>;
        EXPECT_EQ(ports, (measured ? points{{2300, 50.0}} : points{{2300, 40.0}, {3300, 10.0}}));
        EXPECT_EQ(grounds, (measured ? points{{3300, 0}} : points{}));
        const recorded_schematic s = bench.host.document().schematics.at(0);
        EXPECT_TRUE(has_wire(s, {0, 3300, 100, 3300}));
        EXPECT_TRUE(has_wire(s, {100, 3300, 100, 1800}));
        EXPECT_TRUE(has_wire(s, {100, 1800, 800, 1800}));
        EXPECT_TRUE(has_wire(s, {100, 3300, 100, 5600}));
        EXPECT_TRUE(has_wire(s, {100, 5600, 800, 5600}));
        // Every leg is measured when any is.
        for (const transline* leg : {leg1.get(), leg2.get(), leg3.get()})
            EXPECT_EQ(leg->orvex_discretes.leg_graphs, measured ? 1 : 0);
    }
}

TEST(DistributedMultiplexer, BalancedCommonPortLine) {
    auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = std::make_unique<transline>();
    leg1->param.diplex = leg2->param.diplex = 1;
    leg1->param.cutfr = two_pi * 1e9;
    leg1->cbal = 1;
    leg1->xbrg = 10;
    leg1->dseg[0].So = 0.01;
    leg1->dseg[0].Lo = 2e-7;
    export_bench bench;
    leg_writer_double legs;
    element_request_capture capture;
    ASSERT_EQ(export_distributed_to_orvex(*leg1, *leg2, *leg3, 0, false, settings(1e9, 3e9, 4), legs.writer()),
              export_result::built());
    const element_request* line = nullptr;
    for (const element_request& r : capture.requests())
        if (r.kind == 17) line = &r;
    ASSERT_TRUE(line);
    // Between the port rail (2300) and the lower rail (3300), as a balanced line.
    EXPECT_EQ(line->x, 0);
    EXPECT_EQ(line->y, 2600);
    EXPECT_EQ(line->value(1), two_pi * 1e9);
    EXPECT_EQ(line->value(2), 0.01);
    EXPECT_NEAR(line->value(3), 2e-7, 1e-20);
    EXPECT_EQ(line->value(7), 4.0);
    const recorded_schematic s = bench.host.document().schematics.at(0);
    for (const recorded_wire w : std::vector<recorded_wire>{{0, 2600, 0, 2300},
                                                            {1000, 2600, 1000, 2300},
                                                            {0, 2900, 0, 3300},
                                                            {1000, 2900, 1000, 3300},
                                                            {1000, 2300, 1400, 2300},
                                                            {1000, 3300, 1400, 3300},
                                                            {1400, 2300, 1800, 2300},
                                                            {1400, 3300, 1500, 3300}})
        EXPECT_TRUE(has_wire(s, w)) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2 << "\n"
                                    << bench.host.document().text();
    EXPECT_EQ(legs.calls.at(0).x, 2200);
}

TEST(DistributedMultiplexer, SourceTableBecomesTheDataPortOfPortOne) {
    auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = std::make_unique<transline>();
    leg1->param.diplex = leg2->param.diplex = 1;
    leg1->param.bw1 = two_pi * 1e9;
    leg1->param.bw2 = two_pi * 2e9;
    leg1->param.dbcut = -3.01;
    leg1->param.itype = 2;
    const long double w[] = {two_pi * 1.5e9L, two_pi * 2e9L};
    for (int k = 0; k < 2; ++k) {
        leg1->zsomega[k] = w[k];
        leg1->zs[k] = complexl(45 + k, 1.0L);
    }
    leg1->ntabzs = 1;
    leg1->orvex_discretes.leg_graphs = 1;
    leg1->orvex_discretes.TavikS21 = leg1->orvex_discretes.TavikS11 = 1;
    leg1->orvex_discretes.Tavikoptgoals = 1;
    export_bench bench;
    leg_writer_double legs;
    legs.load_ports = true;
    ASSERT_EQ(export_distributed_to_orvex(*leg1, *leg2, *leg3, 0, false, settings(1e9, 3e9, 4), legs.writer()),
              export_result::built());
    const recorded_document doc = bench.host.document();
    ASSERT_EQ(doc.data_files.size(), 1u);
    EXPECT_EQ(doc.data_files[0].name, "Pellarin Filter Port 1 Data");
    const recorded_schematic& s = doc.schematics.at(0);
    ASSERT_FALSE(s.elements.empty());
    EXPECT_EQ(s.elements[0].model, "PORT_TN");
    EXPECT_EQ(s.elements[0].y, 1900);
    EXPECT_EQ(doc.goals.size(), 4u);
    const document_findings f = check_schematic(doc, s);
    EXPECT_TRUE(f.port_faults.empty()) << ::testing::PrintToString(f.port_faults) << "\n" << doc.text();
    EXPECT_TRUE(temp_files(bench).empty());
    EXPECT_TRUE(all_released(bench.host));
}

// ---- the goals ---------------------------------------------------------------------------------

param band_param(int itype, bool bpass, bool bstop) {
    param p;
    p.itype = itype;
    p.bpass = bpass;
    p.bstop = bstop;
    p.cutfr = two_pi * 1e9;
    p.bw = two_pi * 0.2e9;
    p.passf = 2;
    return p;
}

void expect_bands(const std::vector<double>& lo, const std::vector<double>& hi,
                  const std::vector<std::pair<double, double>>& expected_mhz, const char* name) {
    ASSERT_EQ(lo.size(), expected_mhz.size()) << name;
    ASSERT_EQ(hi.size(), expected_mhz.size()) << name;
    for (std::size_t i = 0; i < lo.size(); ++i) {
        EXPECT_NEAR(lo[i] / 1e6, expected_mhz[i].first, 1e-4) << name << " " << i;
        EXPECT_NEAR(hi[i] / 1e6, expected_mhz[i].second, 1e-3) << name << " " << i;
    }
}

TEST(DistributedGoals, BandsAgainstClosedForms) {
    {
        // Chebyshev I order 5, 3.0103 dB at the cut-off, 0.5 dB ripple: the ripple band.
        param p = band_param(3, true, false);
        p.norder = 5;
        p.dbcut = -3.0103;
        p.dbrip = -0.5;
        const goal_bands b = distributed_goal_bands(p, false, false);
        EXPECT_TRUE(b.ratio_edge && b.roll_off && !b.shaped && !b.stop_band);
        expect_bands(b.pass_lo, b.pass_hi, {{910.0407198, 1098.8519285}}, "Chebyshev band pass");
        EXPECT_NEAR(b.pass_lo[0] * b.pass_hi[0], 1e18, 1e6);
    }
    {
        param p = band_param(2, false, true);
        p.norder = 3;
        p.dbcut = -1;
        const goal_bands b = distributed_goal_bands(p, false, false);
        expect_bands(b.pass_lo, b.pass_hi, {{0, 923.3463374}, {1083.0172380, 10830.172380}}, "Butterworth band stop");
        // With "Standard Pass Band Atten" the design's own edges.
        p.bw1 = two_pi * 0.9e9;
        p.bw2 = two_pi * 1.1e9;
        const goal_bands s = distributed_goal_bands(p, true, false);
        expect_bands(s.pass_lo, s.pass_hi, {{0, 900}, {1100, 11000}}, "standard attenuation");
    }
    {
        const param p = band_param(6, true, false);
        const goal_bands b = distributed_goal_bands(p, false, false);
        EXPECT_TRUE(b.shaped && b.stop_band && !b.roll_off);
        expect_bands(b.stop_lo, b.stop_hi, {{0, 819.8039027}, {1219.8039027, 12198.039027}}, "elliptic band pass");
        const goal_bands l = distributed_goal_bands(p, false, true);
        EXPECT_NEAR(l.stop_lo[0] / 1e6, 409.9019514, 1e-4);
    }
    {
        const goal_bands b = distributed_goal_bands(band_param(6, false, true), false, false);
        expect_bands(b.stop_lo, b.stop_hi, {{951.2492197, 1051.2492197}}, "elliptic band stop");
    }
    {
        // A low pass whose stop frequency lies above twice the cut-off keeps [stopfreq, 2 cutfr].
        param p = band_param(6, false, false);
        p.lopas = 1;
        p.stopfreq = two_pi * 3e9;
        const goal_bands b = distributed_goal_bands(p, true, true);
        expect_bands(b.pass_lo, b.pass_hi, {{100, 1000}}, "elliptic low pass");
        expect_bands(b.stop_lo, b.stop_hi, {{3000, 2000}}, "elliptic low pass stop");
    }
    {
        // "Order Hi" with no upper stop frequency: only the band above the pass band, from the
        // edge of the stop band 2 times as wide as the 0.9-1.1 GHz band about its geometric centre
        // (sqrt(0.4^2 + 4 0.99) + 0.4) / 2 = 1.214889 GHz, whatever the stop field holds.
        param p = band_param(6, true, false);
        p.norderhi = 3;
        p.passfhi = 1.5;
        p.bw1 = two_pi * 0.9e9;
        p.bw2 = two_pi * 1.1e9;
        p.stopfreq = two_pi * 1.5e9;
        const goal_bands b = distributed_goal_bands(p, true, false);
        EXPECT_FALSE(b.shaped);
        expect_bands(b.stop_lo, b.stop_hi, {{1214.889157, 2429.778313}}, "order hi");
        // Both legs: below the band from (sqrt(0.3^2 + 4 0.99) - 0.3) / 2 = 0.856231 GHz down.
        p.stopfreqhi = two_pi * 0.6e9;
        const goal_bands both = distributed_goal_bands(p, true, true);
        expect_bands(both.stop_lo, both.stop_hi, {{428.115295, 856.230590}, {1214.889157, 2429.778313}},
                     "order hi, both stop bands");
        // Without a ratio for a leg there is no edge to hold a goal to: no stop bands.
        p.passfhi = 0;
        EXPECT_TRUE(distributed_goal_bands(p, true, false).stop_lo.empty());
    }
    {
        // Without "Log" the low-pass and high-pass style lower edges are exactly 0 Hz.
        param p = band_param(4, false, false);
        p.hipas = 1;
        p.stopfreq = two_pi * 0.5e9;
        const goal_bands b = distributed_goal_bands(p, true, false);
        expect_bands(b.pass_lo, b.pass_hi, {{1000, 10000}}, "high pass");
        EXPECT_EQ(b.stop_lo.at(0), 0.0);
        p.hipas = 0;
        p.lopas = 1;
        EXPECT_EQ(distributed_goal_bands(p, true, false).pass_lo.at(0), 0.0);
    }
    {
        // Seven defined bands of a multi-band low pass: eight pass and eight stop ranges.
        param p = band_param(6, false, false);
        p.lopasN = 1;
        p.npass = 7;
        for (int i = 1; i <= 15; ++i) {
            p.ncpassN[i] = 1 + 0.5L * i;
            p.ncstopN[i] = 1.2L + 0.5L * i;
        }
        const goal_bands b = distributed_goal_bands(p, true, false);
        EXPECT_TRUE(b.stop_band && !b.shaped);
        ASSERT_EQ(b.pass_lo.size(), 8u);
        ASSERT_EQ(b.stop_lo.size(), 8u);
        EXPECT_NEAR(b.pass_hi[0], 1e9, 1e-3);
        EXPECT_NEAR(b.pass_lo[7], static_cast<double>(p.ncpassN[13]) * 1e9, 1e-3);
        EXPECT_NEAR(b.pass_hi[7], static_cast<double>(p.ncpassN[14]) * 1e9, 1e-3);
        EXPECT_NEAR(b.stop_lo[7], static_cast<double>(p.ncstopN[15]) * 1e9, 1e-3);
        EXPECT_NEAR(b.stop_hi[7], 10 * static_cast<double>(p.ncstopN[15]) * 1e9, 1e-2);
        p.lopasN = 0;
        p.bpassN = 1;
        const goal_bands bp = distributed_goal_bands(p, true, false);
        ASSERT_EQ(bp.pass_lo.size(), 7u);
        ASSERT_EQ(bp.stop_lo.size(), 8u);
        EXPECT_NEAR(bp.stop_hi[7], 10 * bp.pass_hi[6], 1e-3);
        p.bpassN = 0;
        p.bstopN = 1;
        const goal_bands bs = distributed_goal_bands(p, true, false);
        EXPECT_EQ(bs.pass_lo.size(), 8u);
        EXPECT_EQ(bs.stop_lo.size(), 7u);
        p.bstopN = 0;
        p.hipasN = 1;
        const goal_bands hp = distributed_goal_bands(p, true, false);
        EXPECT_EQ(hp.pass_lo.size(), 8u);
        EXPECT_EQ(hp.stop_lo.size(), 8u);
        EXPECT_NEAR(hp.stop_hi[7], static_cast<double>(p.ncstopN[15]) * 1e9, 1e-3);
    }
}

// The goals of one export of leg 1 (a single filter or a multiplexer with its legs).
std::vector<recorded_goal> goals_of(transline& leg1, transline& leg2, transline& leg3, bool log = false) {
    export_bench bench;
    leg_writer_double legs;
    distributed_export_settings s = settings(1e8, 1e10, 4, log);
    EXPECT_EQ(export_distributed_to_orvex(leg1, leg2, leg3, 0, false, s, legs.writer()), export_result::built());
    EXPECT_TRUE(all_released(bench.host));
    return bench.host.document().goals;
}

// The layout of the goals a design block asks for; without a filter to follow, each sloped goal
// is the straight line from its first level to its second (see SlopedGoalsFollowTheFilter).
TEST(DistributedGoals, SingleFilterGoals) {
    {
        // Butterworth low pass of order 5: one sloped goal falling 20 dB over 10^(1/5), one S(1,1).
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its sloped goals are straight lines
        t->param.bpass = 0;
        t->param.lopas = 1;
        t->param.norder = 5;
        t->orvex_discretes.Tavikoptgoals = 1;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[0].values.measurement, "DB(|S(2,1)|)");
        EXPECT_EQ(g[0].values.kind, 1);
        EXPECT_EQ(g[0].values.weight, 0.5);
        EXPECT_NEAR(g[0].values.x2 / g[0].values.x1, 1.5848931924611136, 1e-12);
        EXPECT_NEAR(g[0].values.y1, -3.0102999566, 1e-9);
        EXPECT_NEAR(g[0].values.y2 - g[0].values.y1, -20, 1e-12);
        EXPECT_EQ(g[1].values.measurement, "DB(|S(1,1)|)");
        EXPECT_EQ(g[1].values.kind, 1);
    }
    {
        // Elliptic band pass: per stop band a transition and a stop goal, then the pass band's S(1,1).
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its sloped goals are straight lines
        t->param.itype = 6;
        t->param.passf = 2;
        t->param.dbrip = -0.5;
        t->param.stoprip = -40;
        t->orvex_discretes.Tavikoptgoals = 1;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_EQ(g.size(), 5u);
        const int kinds[] = {1, 1, 1, 1, 1};
        const double weights[] = {0.5, 1.0, 0.5, 1.0, 1.0};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(g[i].values.kind, kinds[i]) << i;
            EXPECT_EQ(g[i].values.weight, weights[i]) << i;
        }
        // The first stop band lies below the pass band: its transition rises from it.
        EXPECT_NEAR(g[0].values.x1 / 1e6, 819.8039027, 1e-4);
        EXPECT_NEAR(g[0].values.x2 / 1e6, 900, 1e-4);
        EXPECT_EQ(g[0].values.y1, -40);
        EXPECT_EQ(g[0].values.y2, -0.5);
        EXPECT_EQ(g[1].values.x1, 0);
        // The second lies above it: its transition starts at the pass band's upper edge.
        EXPECT_NEAR(g[2].values.x1 / 1e6, 1100, 1e-4);
        EXPECT_NEAR(g[2].values.x2 / 1e6, 1219.8039027, 1e-4);
        EXPECT_NEAR(g[3].values.x2 / 1e6, 12198.039027, 1e-3);
        EXPECT_EQ(g[4].values.measurement, "DB(|S(1,1)|)");
    }
    {
        // Chebyshev II with zeros: flat pass goal, stop goal and the stop band's S(1,1) goal;
        // magnitudes with "DB" clear.
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its flat goals lie on the design's own bands
        t->param.bpass = 0;
        t->param.lopas = 1;
        t->param.itype = 4;
        t->param.zeroi = 1;
        t->param.stopfreq = two_pi * 1.5e9;
        t->param.stoprip = -40;
        t->param.dbcut = -1;
        t->orvex_discretes.Tavikoptgoals = 1;
        t->orvex_discretes.Tavikdb = 0;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[0].values.measurement, "|S(2,1)|");
        EXPECT_EQ(g[0].values.kind, 2);
        EXPECT_NEAR(g[1].values.y1, 0.01, 1e-15);
        EXPECT_EQ(g[2].values.measurement, "|S(1,1)|");
        EXPECT_EQ(g[2].values.kind, 2);
        EXPECT_NEAR(g[2].values.y1, std::sqrt(1 - 1e-4), 1e-12);
        EXPECT_EQ(g[2].values.level_code, 17);
    }
    {
        // A Bessel single band keeps its pass-band S(2,1) goal.
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its flat goals lie on the design's own bands
        t->param.itype = 1;
        t->param.dbcut = -3;
        t->orvex_discretes.Tavikoptgoals = 1;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[0].values.measurement, "DB(|S(2,1)|)");
        EXPECT_EQ(g[0].values.kind, 2);
        EXPECT_EQ(g[0].values.y1, -3);
    }
    {
        // No goals: the box clear, the Custom type, a Bessel with standard attenuation and stop band.
        auto t = band_pass_line();
        EXPECT_TRUE(goals_of(*t, *t, *t).empty());
        t->orvex_discretes.Tavikoptgoals = 1;
        t->param.itype = 7;
        EXPECT_TRUE(goals_of(*t, *t, *t).empty());
        t->param.itype = 1;
        t->param.stcut = t->param.linstop = 1;
        EXPECT_TRUE(goals_of(*t, *t, *t).empty());
    }
}

TEST(DistributedGoals, PassGoalsBetweenUnequalTerminations) {
    // The pass band's S(1,1) goal follows the worst transmission the filter reaches between its
    // own terminations, flat loss included (figures from tools/terminated_passband_levels.py).
    struct row {
        int itype, order;
        double rl, s11;
    } rows[] = {
        {6, 3, 25, -6.824026459},   // elliptic, 0.5 dB, 50 to 25 ohm: 0.51 dB flat loss
        {3, 4, 200, -4.436974992},  // even Chebyshev I, 50 to 200 ohm: K over its ripple bottom
        {6, 3, 50, -9.635744808},   // equal terminations: the ripple alone
    };
    for (const row& r : rows) {
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its flat goals lie on the design's own bands
        t->param.itype = r.itype;
        t->param.norder = r.order;
        t->param.passf = 2;
        t->param.dbrip = -0.5;
        t->param.stoprip = -40;
        t->rl = r.rl;
        t->orvex_discretes.Tavikoptgoals = 1;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(g.back().values.measurement, "DB(|S(1,1)|)");
        EXPECT_NEAR(g.back().values.y1, r.s11, 1e-6) << r.itype << " " << r.order << " " << r.rl;
    }
}

// An ideal source or an open load leaves the filter's ports without S-parameters it could meet:
// no goal (the export page offers none either).
TEST(DistributedGoals, NoGoalsWhereSParametersDoNotApply) {
    const struct {
        double rg, rl;
        bool goals;
    } rows[] = {{0, 50, false}, {50, 5e16, false}, {50, 0, false}, {50, 50, true}, {50, 25, true}};
    for (const auto& r : rows) {
        auto t = band_pass_line();
        t->param.itype = 6;
        t->param.passf = 2;
        t->param.dbrip = -0.5;
        t->param.stoprip = -40;
        t->rg = r.rg;
        t->rl = r.rl;
        t->orvex_discretes.Tavikoptgoals = 1;
        EXPECT_EQ(!goals_of(*t, *t, *t).empty(), r.goals) << r.rg << " / " << r.rl;
    }
}

TEST(DistributedGoals, LevelsLeaveTheDesignStateAlone) {
    // An equiripple-delay Bessel and a Gaussian design: their levels are prototype levels, computed
    // without the program's prototype or characteristic function.
    for (const int itype : {1, 0}) {
        auto t = band_pass_line();
        t->Ns = -1;  // a design block without a filter: its flat goals lie on the design's own bands
        t->param.itype = itype;
        t->param.stcut = 1;
        t->param.besequi = 1;
        t->param.Equirip = 1;
        t->param.Ndel = 1;
        t->param.norder = 4;
        t->orvex_discretes.Tavikoptgoals = 1;
        const poly2l gsproto = design_objects().gsproto, ks = design_objects().ks;
        const std::vector<recorded_goal> g = goals_of(*t, *t, *t);
        ASSERT_EQ(g.size(), 2u) << itype;
        EXPECT_LT(g[0].values.y1, 0) << itype;
        EXPECT_TRUE(design_objects().gsproto == gsproto) << itype;
        EXPECT_TRUE(design_objects().ks == ks) << itype;
        // The Gaussian level of order 4 at its band edge, G(0) = 1: -10 log10(1 + 1 + 1/2 + 1/6 + 1/24)
        // = -4.32702 dB (tools/delay_type_edge_reference.py --gaussian 4 from the series' roots).
        if (itype == 0) { EXPECT_NEAR(g[0].values.y1, -10 * std::log10(1 + 1 + 0.5 + 1.0 / 6 + 1.0 / 24), 1e-9); }
    }
}

TEST(DistributedGoals, MultiplexerGoals) {
    // "Diplexer 1"; "Diplexer 2" with its middle leg placed; "Diplexer 2" whose third record
    // has no middle band (no third leg: goal 5 measures port 3).
    for (const int kind : {0, 1, 2}) {
        const bool three = kind == 1;
        auto leg1 = one_stub_leg(), leg2 = one_stub_leg(), leg3 = one_stub_leg();
        for (transline* leg : {leg1.get(), leg2.get(), leg3.get()}) {
            leg->param.diplex = kind == 0;
            leg->param.diplex2 = kind != 0;
        }
        leg3->param.dipmid = three;
        param& p = leg1->param;
        p.itype = 2;
        p.dbcut = -3.01;
        p.diptype = kind == 0 ? 0 : 1;  // "Diplexer 2" as a triplexer: its middle leg at port 4
        p.bw1 = two_pi * 1e9;
        p.bw2 = two_pi * 2e9;
        p.bwd1 = two_pi * 0.8e9;
        p.bwd2 = two_pi * 2.5e9;
        leg1->orvex_discretes.Tavikoptgoals = 1;
        leg1->orvex_discretes.Tavikdb = 0;
        const std::vector<recorded_goal> g = goals_of(*leg1, *leg2, *leg3);
        ASSERT_EQ(g.size(), kind == 0 ? 4u : 6u) << kind;
        EXPECT_NEAR(g[0].values.y1, 0.7071312, 1e-7) << kind;
        EXPECT_NEAR(g[1].values.y1, 0.7070824, 1e-7) << kind;
        EXPECT_EQ(g[1].values.measurement, "|S(1,1)|") << kind;
        if (kind == 0) { EXPECT_EQ(g[2].values.measurement, "|S(3,1)|"); }
        else EXPECT_EQ(g[4].values.measurement, three ? "|S(4,1)|" : "|S(3,1)|") << kind;
    }
}

}  // namespace
}  // namespace distributed_export_test_file
}  // namespace calvera::host

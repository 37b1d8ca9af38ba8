// The distributed leg writer through the distributed export into the recording host: the medium
// tables, the substrate and the input end, the output end with its ports, the geometry
// equations and their grid, the layout flags and counting pass, and the input section; and the
// outside check: the parameters the host would evaluate equal the leg's design values.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_distributed.h"
#include "host/export_state.h"
#include "host/guid.h"
#include "host/leg_writer.h"
#include "host/recording_host.h"
#include "host_test_support.h"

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

recorded_document export_leg(transline& t, int medium) {
    export_bench bench;
    EXPECT_EQ(export_distributed_to_orvex(t, t, t, medium, false, settings(), leg_writer), export_result::built());
    EXPECT_TRUE(all_released(bench.host));
    return bench.host.document();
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
::testing::AssertionResult checks_clean(const recorded_document& doc, const recorded_schematic& s) {
    const document_findings f = check_schematic(doc, s);
    if (f.clean()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    for (const auto* list : {&f.undefined, &f.dangling, &f.port_faults, &f.bad_numbers})
        for (const std::string& x : *list) r << x << "; ";
    return r;
}

TEST(LegWriter, MicrostripLineSectionBetweenSourceAndLoad) {
    auto t = line_leg(2);
    const auto before = std::make_unique<transline>(*t);
    const recorded_document doc = export_leg(*t, 2);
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

}  // namespace
}  // namespace calvera::host

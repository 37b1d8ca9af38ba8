// The amplitude equalisers of a lumped leg on a schematic of the recording host: the order and
// places of the element requests and the wires, for the shunt arm, the series network and the
// bridged-T, one and two rails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "host/element_frame.h"
#include "host/lumped_leg_writer_equalisers.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
// This file's own names, apart from those of the other tests compiled with it.
namespace lumped_leg_writer_equalisers_test_file {
namespace {

using testing::all_released;

// A request as the table compares it: kind, place, orientation code.
struct placed {
    int kind, x, y, code;
    bool operator==(const placed&) const = default;
};
// Found by gtest through argument-dependent lookup, so a failed comparison prints rows such as {5,
// 6000, 0, 2} instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const placed& p) {
    return o << "{" << p.kind << ", " << p.x << ", " << p.y << ", " << p.code << "}";
}

// What a run leaves behind: requests is the reduced form of full, index for index, so a test can
// check places in one and element values in the other. x and y_bot are read back from the frame
// after the stage, so they show where it left the leg's end and the bottom rail.
struct result {
    std::vector<placed> requests;
    std::vector<element_request> full;
    std::vector<recorded_wire> wires;
    int x = 0, y_bot = 0;
};

// Runs the stage at x_end 5000 on rails at y 0 and 2000 (two rails) or 1000.
result run_stage(circuit& c, bool two_rail) {
    // Overrides whatever the caller put in lres: with losses off the equaliser is left out, and a
    // drawing test would then see an empty schematic.
    c.lres = 1;
    recording_host host;
    result r;
    {
        // The references live in this inner block so that they are gone before the release check
        // below; moved out of it, they would still be held when all_released looks.
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("F");
        const ref<elements> els = s->elements();
        const ref<wires> ws = s->wires();
        // Has to exist before the stage runs, and is read before the block ends.
        element_request_capture capture;
        detail::equaliser_frame f{*els, *ws, c, 5000, 0, two_rail ? 2000 : 1000, two_rail};
        detail::write_lumped_equalisers(f);
        r.x = f.x;
        r.y_bot = f.y_bot;
        r.full = capture.requests();
    }
    EXPECT_TRUE(all_released(host));
    const recorded_document doc = host.document();
    r.wires = doc.schematics.at(0).wires;
    // Keeps the order of the requests, which the tests rely on when they compare leading, first
    // and last entries.
    for (const element_request& q : r.full) r.requests.push_back({q.kind, q.x, q.y, q.code});
    return r;
}

// Fills section k of a network array: k = 1 writes indices 1, 3 and 25. Valid for k 0 and 1; k = 2
// would put its inductance in g[2], the capacitance of section 0.
void set_section(long double* g, int k, long double L, long double C) {
    g[k] = L;
    g[2 + k] = C;
    g[24 + k] = 6.283e6L;
}

bool has_wire(const result& r, recorded_wire w) { return testing::has_wire(r.wires, w); }

// The networks drawn are those the analysis includes.
TEST(LumpedEqualisers, PartsFollowTheAnalysis) {
    struct parts_case {
        const char* name;
        void (*set)(circuit&);
        bool shunt, series, undrawable;
    } cases[] = {
        {"no flag", [](circuit& c) { set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L); }, false, false, false},
        {"losses off: the analysis leaves the equaliser out",
         [](circuit& c) {
             // Takes effect because the loop sets lres to 1 before it calls set.
             c.lres = 0;
             c.ampcomp.lacomp = 1;
             set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L);
         },
         false, false, false},
        {"shunt arm",
         [](circuit& c) {
             c.ampcomp.lacomp = 1;
             set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L);
         },
         true, false, false},
        {"shunt arm not designed: none", [](circuit& c) { c.ampcomp.lacomp = 1; }, false, false, false},
        {"series network not designed: none", [](circuit& c) { c.ampcomp.lacomps = 1; }, false, false, false},
        {"series network of a resistance only: not drawable",
         [](circuit& c) {
             c.ampcomp.lacomps = 1;
             // No section is filled, yet the outcome differs from the undesigned network above: a
             // value here makes the network present but undrawable, not absent.
             c.ampcomp.serieseq[26] = 10;
         },
         false, false, true},
        {"bridged-T",
         [](circuit& c) {
             // With both flags set the values come from the creq arrays; shunteq and serieseq stay
             // unset here.
             c.ampcomp.lacomp = c.ampcomp.lacomps = 1;
             set_section(c.ampcomp.creqshunt, 0, 1e-6L, 1e-9L);
             set_section(c.ampcomp.creqbridge, 0, 1e-6L, 1e-9L);
         },
         true, true, false},
        {"bridged-T without its bridge: not drawable",
         [](circuit& c) {
             // The filled shunt half is not drawn alone: without the bridge, shunt and series are
             // both false and undrawable is set.
             c.ampcomp.lacomp = c.ampcomp.lacomps = 1;
             set_section(c.ampcomp.creqshunt, 0, 1e-6L, 1e-9L);
         },
         false, false, true},
    };
    for (const parts_case& pc : cases) {
        circuit c;
        c.lres = 1;
        pc.set(c);
        const detail::equaliser_parts p = detail::lumped_equaliser_parts(c);
        EXPECT_EQ(p.shunt, pc.shunt) << pc.name;
        EXPECT_EQ(p.series, pc.series) << pc.name;
        EXPECT_EQ(p.undrawable, pc.undrawable) << pc.name;
    }
}

// The section is filled and run_stage turns losses on, so the missing flags alone keep the stage
// from drawing. The end must stay at 5000, since nothing was added to the leg.
TEST(LumpedEqualisers, NothingWithoutTheShuntOrSeriesFlag) {
    circuit c;
    set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L);
    const result r = run_stage(c, false);
    EXPECT_TRUE(r.requests.empty());
    EXPECT_TRUE(r.wires.empty());
    EXPECT_EQ(r.x, 5000);
}

TEST(LumpedEqualisers, ShuntArmForms) {
    struct shunt_case {
        const char* name;
        void (*set)(circuit&);
        bool two_rail;
        std::vector<placed> first;  // the leading requests, in order
        std::vector<recorded_wire> wires;
        int x, y_bot;
    } cases[] = {
        {"one composite section, one rail",
         [](circuit& c) { set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L); },
         false,
         {{5, 6000, 0, 2}, {4, 6000, 1000, 0}, {8, 6000, 2000, 1}},
         {{6000, 0, 5000, 0}, {6000, 0, 7000, 0}},
         6000,
         1000},
        {"full form from series losses: the capacitor extended to the inductor's span",
         [](circuit& c) {
             // The two losses replace the single composite of the first case (kind 5) with two
             // elements side by side at x 6000 and 7000, which is why the leg ends at 7000 instead
             // of 6000.
             set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L);
             c.ampcomp.shunteq[12] = 1;  // Lrs
             c.ampcomp.shunteq[14] = 1;  // Crs
         },
         false,
         {{3, 6000, 0, 0}, {2, 7000, 0, 0}},
         {{7000, 0, 6000, 0}, {7000, 1500, 6000, 1500}, {7000, 1000, 7000, 1500}},
         7000,
         1000},
        {"two rails: the arm's foot joins the lowered bottom rail",
         [](circuit& c) {
             // Two sections stack downwards at y 0 and 1000, and the kind 4 element follows at
             // 2000. Elements here are 1000 tall, so the foot lies at 3000, below the rail at
             // 2000; the rail is brought down to it at x 5000 and y_bot becomes 3000.
             set_section(c.ampcomp.shunteq, 0, 1e-6L, 1e-9L);
             set_section(c.ampcomp.shunteq, 1, 2e-6L, 1e-9L);
         },
         true,
         {{5, 6000, 0, 2}, {5, 6000, 1000, 2}, {4, 6000, 2000, 0}},
         {{5000, 3000, 6000, 3000}, {5000, 2000, 5000, 3000}},
         6000,
         3000},
    };
    for (const shunt_case& sc : cases) {
        circuit c;
        c.ampcomp.lacomp = 1;
        sc.set(c);
        const result r = run_stage(c, sc.two_rail);
        // Guards the iterator arithmetic below, which would run past the end if fewer requests
        // came back. The comparison covers the leading requests, so later ones are left open.
        ASSERT_GE(r.requests.size(), sc.first.size()) << sc.name;
        EXPECT_EQ(std::vector<placed>(r.requests.begin(), r.requests.begin() + static_cast<long>(sc.first.size())),
                  sc.first)
            << sc.name;
        for (const recorded_wire& w : sc.wires)
            EXPECT_TRUE(has_wire(r, w)) << sc.name << ": " << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
        EXPECT_EQ(r.x, sc.x) << sc.name;
        EXPECT_EQ(r.y_bot, sc.y_bot) << sc.name;
    }
}

TEST(LumpedEqualisers, SeriesNetworkForms) {
    struct series_case {
        const char* name;
        void (*set)(circuit&);
        placed resonator, resistor;
        std::vector<recorded_wire> wires;
        int x;
    } cases[] = {
        {"lossless composite: length 1300 in a row of 2000",
         [](circuit& c) { set_section(c.ampcomp.serieseq, 0, 1e-6L, 1e-9L); },
         {5, 5200, 0, 3},
         {4, 5500, -1400, 1},
         {{5000, 0, 5200, 0},
          {6500, 0, 7000, 0},
          {5500, -1400, 5000, -1400},
          {5000, -1400, 5000, 0},
          {6500, -1400, 7000, -1400},
          {7000, -1400, 7000, 0}},
         7000},
        {"series losses without Q: length 1800, no second wire",
         [](circuit& c) {
             // 5200 + 1800 = 7000: the longer composite reaches the end of the row by itself.
             set_section(c.ampcomp.serieseq, 0, 1e-6L, 1e-9L);
             c.ampcomp.serieseq[12] = 1;
         },
         {5, 5200, 0, 3},
         {4, 5500, -1400, 1},
         {{5000, 0, 5200, 0}},
         7000},
    };
    for (const series_case& sc : cases) {
        circuit c;
        c.ampcomp.lacomps = 1;
        sc.set(c);
        const result r = run_stage(c, false);
        // front() and back() on an empty vector are undefined, so the test stops here if nothing
        // was drawn.
        ASSERT_FALSE(r.requests.empty()) << sc.name;
        EXPECT_EQ(r.requests.front(), sc.resonator) << sc.name;
        EXPECT_EQ(r.requests.back(), sc.resistor) << sc.name;
        for (const recorded_wire& w : sc.wires)
            EXPECT_TRUE(has_wire(r, w)) << sc.name << ": " << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
        EXPECT_EQ(r.x, sc.x) << sc.name;
    }
    // Series losses with Q (the composite's sixth value is the two series resistances added).
    circuit c;
    c.ampcomp.lacomps = 1;
    set_section(c.ampcomp.serieseq, 0, 1e-6L, 1e-9L);
    c.ampcomp.serieseq[12] = 1;
    c.ampcomp.serieseq[14] = 0.5L;
    const result r = run_stage(c, false);
    // 1 + 0.5 = 1.5, both exact in binary. The value is read from full because placed carries no
    // element values.
    EXPECT_DOUBLE_EQ(r.full.front().value(6), 1.5);
}

TEST(LumpedEqualisers, BridgedTJoinsItsBridgeAboveTheRail) {
    circuit c;
    c.ampcomp.lacomp = c.ampcomp.lacomps = 1;
    set_section(c.ampcomp.creqshunt, 0, 1e-6L, 1e-9L);
    set_section(c.ampcomp.creqbridge, 0, 1e-6L, 1e-9L);
    // Equal values are enough, as the checks below concern places and wires.
    for (int k = 0; k < 4; ++k) c.ampcomp.creqseries[k] = 50;
    const result r = run_stage(c, false);
    // btres[0] at x_end, the arm at xa = 6000, btres[1] at 6000 (right end 7000), the bridge
    // one row above the rail from x_end.
    std::vector<placed> resistors;
    // Code 1 selects the resistors lying along the leg; the kind 4 element of a shunt arm has code
    // 0 and is skipped.
    for (const placed& p : r.requests)
        if (p.kind == 4 && p.code == 1) resistors.push_back(p);
    ASSERT_GE(resistors.size(), 3u);
    EXPECT_EQ(resistors[0], (placed{4, 5000, 0, 1}));
    EXPECT_EQ(resistors[1], (placed{4, 6000, 0, 1}));
    // These two wires drop from the bridge's row to the rail at the outer ends of the resistor
    // pair, 5000 and 7000, so the bridge spans both resistors.
    EXPECT_TRUE(has_wire(r, {5000, -1000, 5000, 0}));
    EXPECT_TRUE(has_wire(r, {7000, -1000, 7000, 0}));
    EXPECT_EQ(r.x, 7000);
}

}  // namespace
}  // namespace lumped_leg_writer_equalisers_test_file
}  // namespace calvera::host

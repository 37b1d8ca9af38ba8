// Stub-chain placement: the pieces of line segments and stubs, their positions, orientations,
// values and wires, the alternating side of coupled segments and its reset at each export.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/recording_host.h"
#include "host/stub_chain.h"

namespace calvera::host {
namespace {

using testing::unrounded_design;

// One request as "kind x y code #number [i=v ...]" with " mode m adj a1 a2" when not default.
std::string describe(const element_request& r) {
    // The stream keeps its default six significant digits, so expected strings must be written at
    // that precision: 0.2 * 0.5 * 8.685889638065037 reads 0.868589.
    std::ostringstream o;
    o << int(r.kind) << " " << r.x << " " << r.y << " " << int(r.code) << " #" << r.number;
    // Zero values are left out, so a missing "7=" in an expected string means that value 7 is
    // zero, not that it went unchecked.
    for (int i = 1; i <= 15; ++i)
        if (r.value(i) != 0) o << " " << i << "=" << r.value(i);
    if (r.mode != 0 || r.adjacent1 != -100 || r.adjacent2 != -100)
        o << " mode " << r.mode << " adj " << r.adjacent1 << " " << r.adjacent2;
    return o.str();
}

// What one run of placements leaves behind: the requests as they were asked for, and the document
// that came out of them. A request that makes no element shows up in pieces but not among the
// document's elements.
struct placement {
    // The return value of the last step only; those of earlier steps are overwritten.
    int result = 0;
    std::vector<std::string> pieces;  // every request that reached element creation
    std::vector<std::string> wires;   // "x1 y1 x2 y2"
    recorded_document document;
};

using place_fn = std::function<int(elements&, wires&)>;

// Runs the steps in order on one fresh schematic. Each call makes its own recording host, so
// pieces and wires never carry over from one run to the next, while host_export does: a side
// toggle left set by one run decides where the next one starts.
placement run_placement(const std::vector<place_fn>& steps) {
    recording_host host;
    placement out;
    {
        // The references and the capture live in this inner block, so they are released before the
        // document is read, and the host outlives them. The capture must be made before the first
        // step, or that step's requests would be missing from pieces.
        const ref<schematic> s = host.application()->open_project()->schematics()->add("F");
        const ref<elements> e = s->elements();
        const ref<wires> w = s->wires();
        element_request_capture capture;
        for (const auto& step : steps) out.result = step(*e, *w);
        for (const auto& r : capture.requests()) out.pieces.push_back(describe(r));
    }
    out.document = host.document();
    for (const auto& w : out.document.schematics.at(0).wires)
        out.wires.push_back(std::to_string(w.x1) + " " + std::to_string(w.y1) + " " + std::to_string(w.x2) + " " +
                            std::to_string(w.y2));
    return out;
}

using strings = std::vector<std::string>;

// Fixture for the placement tests. The helpers wrap a call as a step that runs later, and line_ is
// read when the step runs, so a test may change it up to its run_placement call.
class StubChain : public testing::element_test {
protected:
    StubChain() {
        // A value that is easy to spot: it comes back as "1=7" in the expected line pieces.
        line_.param.cutfr = 7;
        line_.tsub.tsubtype = 0;
        // Clears the side toggle and the port counter, so that the first coupled segment of each
        // test is drawn on the same side whatever ran before.
        host_export.begin_export();
    }
    // The segment is captured by reference: it must outlive the step, and the placement writes
    // host_element_number back into it. The fixed arguments can be seen in the requests: 0.25 as
    // value 7 of an electrical line, and 9 as the second adjacent number when the mode is carried.
    place_fn segment(tseg& s, std::int32_t x, std::int32_t y, int mode = -100, int number = 4,
                     std::uint8_t option = 0) {
        return [this, &s, x, y, mode, number, option](elements& e, wires& w) {
            return add_orvex_line_segment(0, e, w, line_, s, x, y, option, 1, 0.25, design_, mode, 9, number);
        };
    }
    // Like segment(), this holds the stub by reference. The fixed 0, 5 and 6 come back as "mode 0
    // adj 5 6" on a physical stub's line.
    place_fn stub(tstub& s, std::int32_t x, std::int32_t y, int code, std::uint8_t lead = 0, int number = 4) {
        return [this, &s, x, y, code, lead, number](elements& e, wires& w) {
            return add_orvex_stub(0, e, w, line_, s, x, y, static_cast<std::uint8_t>(code), 0, lead, design_, 0, 5,
                                  6, number);
        };
    }
    transline line_;
    param design_ = unrounded_design();
};

// A coupled segment given by its physical values on a medium.
tseg coupled(int arrangement, int physical) {
    // These sizes are told apart in the requests: length 2 becomes "2=2", width 0.5 "3=0.5" and
    // gap 0.25 "4=0.25". Line values not set here keep their defaults, so tests of electrical
    // lines add Zo, Ze and the losses themselves.
    tseg s;
    s.So = 2;
    s.segWid = 0.5;
    s.segGap = 0.25;
    s.iport = arrangement;
    s.segtximp = physical;
    return s;
}

TEST_F(StubChain, SegmentWithoutLengthPlacesOnlyItsBridgingCapacitor) {
    tseg s;
    s.So = 0;
    const placement none = run_placement({segment(s, 1000, 2000)});
    EXPECT_EQ(none.result, 1);
    EXPECT_TRUE(none.pieces.empty());
    // The element number is stored in the segment even though nothing was placed.
    EXPECT_EQ(s.host_element_number, 4);

    // With no line to bridge, the capacitor sits on the segment's own position, (1000, 2000), and
    // needs no wires. With a length it is lifted above the line, as the next test shows.
    s.segtc = 3;
    s.segtcq = 40;
    s.segtcXr = 8;  // the parasitic is not part of the 11-value form
    s.segwo = 2;
    const placement cap = run_placement({segment(s, 1000, 2000)});
    EXPECT_EQ(cap.result, 1);
    ASSERT_FALSE(cap.pieces.empty());
    EXPECT_EQ(cap.pieces.front(), "2 1000 2000 1 #4 1=2 2=3 3=40 11=1");
    EXPECT_TRUE(cap.wires.empty());
}

// The capacitor is drawn above the line and joined to it by wires. In the "capacitor longer" case
// the line ends at x = 2000 and the capacitor at 3000, so a wire first runs along the line's level
// to 3000 and then goes up to 700.
TEST_F(StubChain, BridgingCapacitorWiresFollowTheLongerPart) {
    // N is the lumped inductor's length (1000 without lump; 2000 with Q and series loss), O the
    // capacitor's length (1000 plain, 2000 with Q and series loss).
    struct {
        const char* name;
        bool lump;
        double indrs, capq, caprs;
        strings wires;
    } cases[] = {
        {"equal", false, 0, 0, 0, {"1000 2000 1000 700", "2000 2000 2000 700"}},
        {"capacitor longer", false, 0, 10, 5, {"1000 2000 1000 700", "2000 2000 3000 2000", "3000 2000 3000 700"}},
        {"inductor longer", true, 5, 0, 0, {"1000 2000 1000 0", "2000 2000 2000 0", "2000 0 3000 0"}},
    };
    for (const auto& c : cases) {
        tseg s;
        s.So = 1;
        s.segtc = 3;
        s.segtcq = c.capq;
        s.segtcrs = c.caprs;
        s.lump = c.lump;
        s.indrs = c.indrs;
        s.indq = c.lump ? 20 : 0;
        const placement p = run_placement({segment(s, 1000, 2000)});
        ASSERT_FALSE(p.pieces.empty()) << c.name;
        // The lift of the capacitor above the line: 2000 - 1300 = 700 over a plain line, 2000 -
        // 2000 = 0 over a lumped part.
        const std::int32_t m = c.lump ? 2000 : 1300;
        EXPECT_EQ(p.pieces.front().substr(0, p.pieces.front().find('#')),
                  "2 1000 " + std::to_string(2000 - m) + " 1 ")
            << c.name;
        // Only the leading wires are compared, as a lossy part can add its own after them. The min
        // keeps the range inside the list when fewer wires were drawn; the comparison then fails
        // instead of reading past the end.
        const strings first(p.wires.begin(), p.wires.begin() + std::min(p.wires.size(), c.wires.size()));
        EXPECT_EQ(first, c.wires) << c.name;
    }
}

// The capacitor lies 1500 below the segment and wires drop to it from y = 300. Without losses it
// is 1000 long and two straight wires reach it. With Q and series loss it is 2000 long, so the
// right-hand wire first runs out from x = 1000 to 2000.
TEST_F(StubChain, LowerCapacitorWiresByItsLosses) {
    tseg s;
    s.So = 1;
    s.iport = 7;  // no line: only the capacitor below
    s.segbtc = 2;
    s.segbtc_parasitic = 0;
    const placement plain = run_placement({segment(s, 0, 0)});
    EXPECT_EQ(plain.pieces, (strings{"2 0 1500 3 #4 2=2 11=1"}));
    EXPECT_EQ(plain.wires, (strings{"0 300 0 1500", "1000 300 1000 1500"}));

    s.segbtcq = 30;
    s.segbtcrs = 4;
    const placement lossy = run_placement({segment(s, 0, 0)});
    ASSERT_GE(lossy.wires.size(), 3u);
    // The capacitor's own companions come first; the placement's three wires end the list.
    const strings last(lossy.wires.end() - 3, lossy.wires.end());
    EXPECT_EQ(last, (strings{"0 300 0 1500", "1000 300 2000 300", "2000 300 2000 1500"}));
}

// The flags lind, lcap and lumppar choose the parts: a lone part is one request, a series pair is
// a single request of kind 5, and a shunt capacitor turns to orientation 0 with a ground at its
// far end, y = 1000. The number is 0 for these lumped parts, but the inductor on a medium keeps
// the segment's number 4.
TEST_F(StubChain, LumpedSegmentsByTheirParts) {
    struct {
        const char* name;
        bool ind, cap, par;
        int physical;
        strings pieces;
    } cases[] = {
        {"inductor", true, false, false, 0, {"3 0 0 1 #0 1=2 2=5 11=1"}},
        {"inductor on a medium", true, false, false, 2, {"3 0 0 1 #4 1=2 2=5 11=1"}},
        {"series capacitor", false, true, false, 0, {"2 0 0 1 #0 1=2 2=3 11=1"}},
        {"shunt capacitor", false, true, true, 0, {"2 0 0 0 #0 1=2 2=3 11=1", "8 0 1000 1 #4"}},
        {"series pair", true, true, false, 0, {"5 0 0 3 #0 1=2 2=3 4=5"}},
        {"neither", false, false, false, 0, {}},
    };
    for (const auto& c : cases) {
        tseg s;
        s.So = 1;
        s.lump = 1;
        s.lind = c.ind;
        s.lcap = c.cap;
        s.lumppar = c.par;
        s.segtximp = c.physical;
        s.segwo = 2;
        s.indval = 5;
        s.capval = 3;
        const placement p = run_placement({segment(s, 0, 0)});
        ASSERT_GE(p.pieces.size(), c.pieces.size()) << c.name;
        // Compares just the leading pieces, those listed for the case.
        EXPECT_EQ(strings(p.pieces.begin(), p.pieces.begin() + c.pieces.size()), c.pieces) << c.name;
        EXPECT_EQ(p.result, 1) << c.name;
    }
}

// The same pair was one request of kind 5 in the test above. With caprp set it is split into a
// capacitor and an inductor in a row, so that the capacitor can carry its Q (3=10) and parallel
// loss (8=100).
TEST_F(StubChain, SeriesPairWithParallelLossBecomesTwoParts) {
    tseg s;
    s.So = 1;
    s.lump = s.lind = s.lcap = 1;
    s.segwo = 2;
    s.indval = 5;
    s.capval = 3;
    s.caprp = 100;
    s.capq = 10;
    const placement p = run_placement({segment(s, 0, 0)});
    ASSERT_FALSE(p.pieces.empty());
    EXPECT_EQ(p.pieces.front(), "2 0 0 1 #0 1=2 2=3 3=10 8=100 11=1");
    // The capacitor with Q and parallel loss is 1000 long; the inductor follows at its end.
    EXPECT_EQ(p.pieces.back(), "3 1000 0 1 #0 1=2 2=5 11=1");
}

// Both lines get kind 21, from tsubtype 2, but their values differ in meaning: the physical one
// sends length and width, the electrical one length, Lo, Ro, Co and Go as values 2 to 6. Only the
// first, whose mode -350 lies within -399 to -300, carries its mode.
TEST_F(StubChain, SingleLinesPhysicalAndElectrical) {
    line_.tsub.tsubtype = 2;
    tseg phys = coupled(0, 2);
    const placement a = run_placement({segment(phys, 100, 200, -350)});
    EXPECT_EQ(a.pieces, (strings{"21 100 200 1 #4 1=7 2=2 3=0.5 mode -350 adj -100 9"}));

    tseg el;
    el.So = 2;
    el.Lo = 3;
    el.Ro = 0.5;
    el.Co = 4;
    el.Go = 0.125;
    const placement b = run_placement({segment(el, 100, 200, -100)});
    EXPECT_EQ(b.pieces, (strings{"21 100 200 1 #4 1=7 2=2 3=3 4=0.5 5=4 6=0.125 7=0.25"}));
}

// Each alternating segment flips host_export.segment_side_toggle. The first is drawn at y = 0 with
// its ground at 500, the second at y = -500 with its ground at -500, and after two the toggle is
// clear again, so the reversed segment below starts on the first side.
TEST_F(StubChain, AlternatingSegmentsSwapRowsAndSides) {
    tseg s = coupled(1, 0);
    s.Zo = 40;
    s.Ze = 60;
    s.Zo = 40;
    line_.tsub.tsuber = 4;
    const placement p = run_placement({segment(s, 0, 0), segment(s, 2000, 0)});
    ASSERT_EQ(p.pieces.size(), 4u);
    EXPECT_EQ(p.pieces[0].substr(0, 11), "17 0 0 1 #4");
    EXPECT_EQ(p.pieces[1], "8 1000 500 2 #4");
    EXPECT_EQ(p.pieces[2].substr(0, 17), "17 2000 -500 1 #4");
    EXPECT_EQ(p.pieces[3], "8 3000 -500 2 #4");
    EXPECT_FALSE(host_export.segment_side_toggle);

    // Reversed: the ground moves to the segment's start and turns the other way.
    s.seglrev = 1;
    const placement r = run_placement({segment(s, 0, 0)});
    EXPECT_EQ(r.pieces.back(), "8 0 500 0 #4");
}

TEST_F(StubChain, AlternatingSegmentLossesAndValues) {
    tseg s = coupled(1, 0);
    s.Zo = 50;
    s.Ze = 100;
    s.Ro = 5;    // 0.1 Np per unit from R / Z
    s.Go = 0.002;  // and 0.1 from G Z
    s.Re = 10;
    s.Ge = 0;
    line_.tsub.tsuber = 2.5;
    const placement p = run_placement({segment(s, 0, 0)});
    // Built with a stream of the same default precision as describe(), so both sides round the
    // losses alike.
    std::ostringstream want;
    want << "17 0 0 1 #4 1=7 2=2 3=50 4=100 5=2.5 6=" << 0.2 * 0.5 * 8.685889638065037 << " 7="
         << 0.1 * 0.5 * 8.685889638065037 << " 10=1 11=0.25";
    EXPECT_EQ(p.pieces.front(), want.str());
}

TEST_F(StubChain, NoBendOnMediaWithoutOne) {
    for (const int medium : {0, 6, 2}) {
        // One alternating segment is placed per medium and leaves the toggle set; without this
        // reset the second medium would be drawn on the other side.
        host_export.begin_export();
        line_.tsub.tsubtype = medium;
        line_.param.Tostub = 1;
        tseg s = coupled(1, medium);
        const placement p = run_placement({segment(s, 0, 0)});
        // Looks at the elements really made, by model name, while the check on pieces below looks
        // at the requests.
        bool bend_model = false;
        for (const auto& e : p.document.schematics.at(0).elements)
            bend_model = bend_model || e.model.find("BEND") != std::string::npos || e.model.find("CURVE") != std::string::npos;
        EXPECT_EQ(bend_model, medium == 2) << medium;
        ASSERT_GE(p.pieces.size(), 2u);
        // The bend request still goes out as kind 70 (no element) or the medium's bend.
        EXPECT_EQ(p.pieces[1].substr(0, 3), medium == 2 ? "29 " : "70 ") << medium;
    }
}

TEST_F(StubChain, BendFormPlacesBendAndPieces) {
    line_.tsub.tsubtype = 3;
    line_.tsub.tsubh = 0.5;
    line_.param.Tostub = 1;
    tseg s = coupled(1, 3);
    // The mode is spelled out only to reach the number after it. The -7 must turn up in every
    // piece, the bend included.
    const placement p = run_placement({segment(s, 0, 0, -100, -7)});
    EXPECT_EQ(p.pieces, (strings{"37 0 0 1 #-7 1=7 2=2 3=0.5 4=0.25", "47 1000 500 1 #-7 1=7 2=-1 3=0.5 4=0.5 9=7",
                                 "37 1500 1000 0 #-7 1=7 2=1 3=-1 7=-1 8=-1", "37 1500 2000 0 #-7 1=7 7=-1 8=-1",
                                 "37 0 500 3 #-7 1=7 3=-1 7=-1 8=5000"}));
}

// With physical_layout set, the ideal ground at the segment's end, (1000, 500), gives way to two
// vias joined by a wire, the second at x = 700. Their value 2 equals (tsubh - tsubt) / 2 = (1 -
// 0.25) / 2 = 0.375; values 3 and 5 are tsubt and tsubrho.
TEST_F(StubChain, PhysicalLayoutPutsViasForGrounds) {
    line_.tsub.tsubtype = 1;
    line_.tsub.tsubh = 1;
    line_.tsub.tsubt = 0.25;
    line_.tsub.tsubrho = 2;
    line_.orvex_discretes.physical_layout = 1;
    tseg s = coupled(1, 1);
    const placement p = run_placement({segment(s, 0, 0)});
    EXPECT_EQ(p.pieces, (strings{"20 0 0 1 #4 1=7 2=2 3=0.5 4=0.25", "20 700 500 1 #4 1=7 2=0.25 3=0.5 7=-1",
                                 "32 1000 500 1 #4 1=7 2=0.375 3=0.25 4=0.35 5=2",
                                 "32 700 500 1 #4 1=7 2=0.375 3=0.25 4=0.35 5=2", "20 0 500 3 #4 1=7 3=-1 7=-1 8=0.5"}));
    EXPECT_EQ(p.wires, (strings{"1000 500 700 500"}));
}

// Inside the mode range the request carries the mode and adjacent number and nothing is added
// around the line. Outside it, the grounded ends are drawn too: as vias and pieces on a physical
// layout, as two ideal grounds at opposite corners without one.
TEST_F(StubChain, GroundedPairInModePlacesOnlyItsLine) {
    line_.tsub.tsubtype = 4;
    line_.orvex_discretes.physical_layout = 1;
    tseg s = coupled(2, 4);
    const placement in_mode = run_placement({segment(s, 0, 0, -320)});
    EXPECT_EQ(in_mode.pieces, (strings{"38 0 0 1 #4 1=7 2=2 3=0.5 4=0.25 mode -320 adj -100 9"}));
    EXPECT_EQ(in_mode.result, 1);

    const placement outside = run_placement({segment(s, 0, 0, -100)});
    // line, two vias, two pieces, two open ends of the suspended medium
    ASSERT_EQ(outside.pieces.size(), 7u);
    EXPECT_EQ(outside.pieces[5], "45 -1000 500 3 #4 1=7 2=-100000");
    EXPECT_EQ(outside.pieces[6], "45 2000 0 1 #4 1=7 2=-100000");

    // The mode range is -399 to -300, both ends included.
    for (const int mode : {-399, -300, -400, -299}) {
        const bool inside = mode >= -399 && mode <= -300;
        EXPECT_EQ(run_placement({segment(s, 0, 0, mode)}).pieces.size(), inside ? 1u : 7u) << mode;
    }

    line_.orvex_discretes.physical_layout = 0;
    const placement ideal = run_placement({segment(s, 0, 0, -100)});
    // Skips the line itself, which is piece 0, to compare the grounds alone.
    EXPECT_EQ(strings(ideal.pieces.begin() + 1, ideal.pieces.end()), (strings{"8 0 500 0 #4", "8 1000 0 2 #4"}));
}

// End pieces depend on the segment's medium: 1 and 3 get them without the option, 2 and 4 only
// with option 1, and 0 has none. When present there are two, at opposite corners of the pair:
// (1000, 0) and (0, 500).
TEST_F(StubChain, ClosedPairEndPiecesByMediumAndOption) {
    struct {
        int physical;
        std::uint8_t option;
        const char* end;  // the kind and length code of the end pieces, "" for none
    } cases[] = {{1, 0, "20 8=0.5"}, {2, 0, ""}, {2, 1, "21 8=5000"}, {4, 0, ""},
                 {4, 1, "21 8=5000"}, {3, 0, "21 8=5000"}, {0, 0, ""}};
    line_.tsub.tsubtype = 2;  // line kind 21
    for (const auto& c : cases) {
        tseg s = coupled(10, c.physical);
        const placement p = run_placement({segment(s, 0, 0, -100, 4, c.option)});
        const std::string end = c.end;
        if (end.empty()) {
            EXPECT_EQ(p.pieces.size(), 1u) << c.physical << " " << int(c.option);
            continue;
        }
        ASSERT_EQ(p.pieces.size(), 3u) << c.physical;
        // Splits the case text at its space: "20 8=0.5" gives kind "20" and code "8=0.5", so the
        // first end piece should read "20 1000 0 1 #4 1=7 3=-1 7=-1 8=0.5".
        const std::string kind = end.substr(0, end.find(' ')), code = end.substr(end.find(' ') + 1);
        EXPECT_EQ(p.pieces[1], kind + " 1000 0 1 #4 1=7 3=-1 7=-1 " + code) << c.physical;
        EXPECT_EQ(p.pieces[2], kind + " 0 500 3 #4 1=7 3=-1 7=-1 " + code) << c.physical;
    }
}

TEST_F(StubChain, SameLegExportedTwiceGivesEqualDocuments) {
    // A whole export, reset included, with new segments each time because placement writes into
    // them. Three flips leave the toggle set, so without begin_export() the second run would start
    // on the other side and the documents would differ.
    auto export_leg = [this] {
        host_export.begin_export();
        tseg a = coupled(1, 0), b = coupled(1, 0), c = coupled(1, 0);
        return run_placement({segment(a, 0, 0), segment(b, 2000, 0), segment(c, 4000, 0)}).document;
    };
    const recorded_document first = export_leg();
    EXPECT_TRUE(host_export.segment_side_toggle);  // three segments leave it set
    const recorded_document second = export_leg();
    EXPECT_EQ(first, second) << line_diff(first.text(), second.text());
    // Set by hand, so that the reset of the counter has something to clear; the toggle is still
    // set from the second export.
    host_export.orvex_port_counter = 5;
    host_export.begin_export();
    EXPECT_EQ(host_export.orvex_port_counter, 0);
    EXPECT_FALSE(host_export.segment_side_toggle);
}

// The element goes out as #0, yet the stub itself remembers the number it was given, 17. Open, it
// is a part of kind 2; shorted, of kind 3.
TEST_F(StubChain, LumpedStubIsNumberedZero) {
    tstub st;
    st.stublump = 1;
    st.stubweq = 3;
    st.stubsiz = 2;
    const placement open = run_placement({stub(st, 0, 0, 0, 0, 17)});
    EXPECT_EQ(open.pieces, (strings{"2 0 0 0 #0 1=3 2=2 11=1 mode 0 adj -100 0"}));
    EXPECT_EQ(st.host_element_number, 17);
    st.stublshort = 1;
    const placement shorted = run_placement({stub(st, 0, 0, 0, 0, 17)});
    EXPECT_EQ(shorted.pieces.front().substr(0, 2), "3 ");
}

// Value 7 tells how the stub ends: -1 open, 1 shorted, and 0, hence not printed, for a shorted
// stub with stublseg. With stublseg and a lead, an open stub gets 7=4 and 8=1, and three wires
// lead around from y = 0 to y = 1000 at x = -500.
TEST_F(StubChain, ElectricalStubEndCodes) {
    struct {
        bool seg, lead, shorted;
        int code;
        const char* end;
        const char* eighth;
        strings wires;
    } cases[] = {
        {false, false, false, 0, " 7=-1", "", {}},
        {false, false, true, 0, " 7=1", "", {}},
        {true, false, true, 0, "", "", {}},
        {true, true, false, 1, " 7=4", " 8=1", {"-300 0 -500 0", "-500 0 -500 1000", "-500 1000 -300 1000"}},
    };
    for (const auto& c : cases) {
        tstub st;
        st.stublseg = c.seg;
        st.stublshort = c.shorted;
        st.stubSo = 2;
        st.stubLo = st.stubCo = 1;
        const placement p = run_placement({stub(st, 0, 0, c.code, c.lead)});
        EXPECT_EQ(p.pieces, (strings{"17 0 0 " + std::to_string(c.code) + " #4 1=7 2=2 3=1 5=1" + c.end + c.eighth}))
            << c.seg << c.lead << c.shorted;
        EXPECT_EQ(p.wires, c.wires);
    }
}

// Value 2 of the last via equals half the height less tsubt: (1 - 0.5) / 2 = 0.25 on medium 1, and
// with tsubh2, (2 - 0.5) / 2 = 0.75 on medium 6. Medium 2 returns 2 and places one piece fewer; on
// medium 4 an open end comes last, after the line.
TEST_F(StubChain, ShortedPhysicalStubEndsInVias) {
    line_.orvex_discretes.physical_layout = 1;
    line_.tsub.tsubh = 1;
    line_.tsub.tsubh2 = 2;
    line_.tsub.tsubt = 0.5;
    line_.tsub.tsubs = 3;
    line_.tsub.tsubrho = 1;
    line_.Widrg = 0.7;
    line_.Widrl = 0.9;
    struct {
        int physical;
        int result;
        std::size_t count;
        const char* last;
    } cases[] = {
        {1, 1, 4, "32 0 1000 2 #4 1=7 2=0.25 3=0.5 4=0.35 5=1"},
        {6, 1, 4, "32 0 1000 2 #4 1=7 2=0.75 3=0.5 4=0.35 5=1"},
        {2, 2, 3, "32 0 1000 0 #4 1=7 2=1 3=0.5 5=1"},
        {4, 1, 4, "45 0 2000 0 #4 1=7 2=-50000"},
    };
    for (const auto& c : cases) {
        tstub st;
        st.stubori = 0;
        st.stublshort = 1;
        st.stubtximp = c.physical;
        st.stubSo = 2;
        st.stubWid = 0.5;
        const placement p = run_placement({stub(st, 0, 0, 0)});
        ASSERT_EQ(p.pieces.size(), c.count) << c.physical;
        EXPECT_EQ(p.pieces.back(), c.last) << c.physical;
        EXPECT_EQ(p.result, c.result) << c.physical;
        // The line carries the end code 0 of a shorted stub on a physical layout.
        EXPECT_NE(p.pieces[0].find(" 4=0.7 5=0.9 "), std::string::npos) << p.pieces[0];
        EXPECT_EQ(p.pieces[0].find(" 7="), std::string::npos) << p.pieces[0];
    }
}

// Orientation 2 runs towards smaller y, so the open end lies 1000 further on, at 100 - 1000 =
// -900. It is numbered 0, unlike the line.
TEST_F(StubChain, OpenPhysicalStubGetsAnOpenEnd) {
    tstub st;
    st.stubtximp = 3;
    st.stubSo = 2;
    st.stubWid = 0.5;
    st.stubradang = 30;
    st.stublserequ = 1;
    st.stubloffstub = 1;
    const placement p = run_placement({stub(st, 100, 100, 2)});
    EXPECT_EQ(p.pieces, (strings{"37 100 100 2 #4 1=7 2=2 3=0.5 6=30 7=-1 11=-30 12=1 mode 0 adj 5 6",
                                 "46 100 -900 2 #0 1=7 2=-100000"}));
    // With alttrn set, value 12 falls back to zero and drops out of the text; the rest of the line
    // stays as it was.
    line_.alttrn = 1;
    EXPECT_EQ(run_placement({stub(st, 100, 100, 2)}).pieces.front(),
              "37 100 100 2 #4 1=7 2=2 3=0.5 6=30 7=-1 11=-30 mode 0 adj 5 6");
}

// The shorter calls leave out trailing choices such as the mode and the adjacent numbers, and must
// make the same requests as the full call with the defaults written out. The calls are made
// directly, because the fixture's helpers pass other adjacent numbers. A change to a default has
// to be made on both sides.
TEST_F(StubChain, ShorterFormsFillTheirDefaults) {
    tstub st;
    st.stubSo = 2;
    const placement full = run_placement({[&](elements& e, wires& w) {
        return add_orvex_stub(3, e, w, line_, st, 0, 0, 1, 0, 0, design_, 0, -100, -100, 8);
    }});
    const placement short_form = run_placement(
        {[&](elements& e, wires& w) { return add_orvex_stub_v0(3, e, w, line_, st, 0, 0, 1, design_, 8); }});
    EXPECT_EQ(full.pieces, short_form.pieces);
    tseg s = coupled(0, 0);
    const placement seg_full = run_placement({[&](elements& e, wires& w) {
        return add_orvex_line_segment(3, e, w, line_, s, 0, 0, 0, 1, 0.5, design_, -100, -100, 8);
    }});
    const placement seg_plain = run_placement({[&](elements& e, wires& w) {
        return add_orvex_line_segment_plain(3, e, w, line_, s, 0, 0, 0, 1, 0.5, design_, 8);
    }});
    EXPECT_EQ(seg_full.pieces, seg_plain.pieces);
}

}  // namespace
}  // namespace calvera::host

// The DXF layout writer: the file's frame and layer table, the unit scale, the shapes of
// stubs, junction pieces, pairs, gaps, coupled sections and vias, worked out by hand from
// small sized layouts; the text in a comma-decimal locale; and every fixture read back by
// ezdxf (tests/export/dxf_check.py) as an R12 drawing without audit errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/lines/layout_columns.h"
#include "export/dxf_layout.h"
#include "export/layout_fixtures.h"
#include "export/dxf_test_reader.h"
#include "support/comma_locale.h"
#include "support/ngspice_run.h"

namespace {

using namespace layout_fixtures;
using calvera::layout::write_dxf_layout;
using calvera::layout::drawn_stub_length;
using calvera::layout::drawn_segment_length;
using calvera::layout::junction_arm_piece;

constexpr double tol = 1e-12;

struct box {
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    void add(double x, double y)
    {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

box bounds(const dxf_test::polyline& p)
{
    box b;
    for (const auto& v : p.points) b.add(v.x, v.y);
    return b;
}

// The polylines of a drawing, in metres of the frame (y downwards), for Tunits 0.
std::vector<std::vector<dxf_test::point>> frame_polylines(const dxf_test::drawing& d)
{
    std::vector<std::vector<dxf_test::point>> out;
    for (const auto& p : d.polylines) {
        out.emplace_back();
        for (const auto& v : p.points) out.back().push_back({v.x, -v.y});
    }
    return out;
}

void expect_points(const std::vector<dxf_test::point>& got, const std::vector<dxf_test::point>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, tol) << "vertex " << k;
        EXPECT_NEAR(got[k].y, want[k].y, tol) << "vertex " << k;
    }
}

TEST(DxfLayout, EmptyFilterStillOpensItsLayerEntry)
{
    auto t = microstrip(-1);
    const std::string text = write_dxf_layout(*t);
    EXPECT_NE(text.find("2\nLAYER\n70\n   2\n0\nLAYER\n2\nLossless_0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    EXPECT_EQ(text.rfind("0\nSECTION\n2\nHEADER\n0\nENDSEC\n", 0), 0u);
}

TEST(DxfLayout, LayerTable)
{
    struct row {
        const char* name;
        int medium;
        int topology;
        bool shorted_stub;
        const char* layers;
    } rows[] = {
        {"microstrip, no via", 2, 0, false, "70\n   2\n0\nLAYER\n2\nLossless_0\n"},
        {"suspended counts three", 4, 0, false, "70\n   3\n0\nLAYER\n2\nLossless_0\n"},
        {"via layer first",
         2, 0, true,
         "70\n   2\n0\nLAYER\n2\nVIA_Lossless_GND_0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n2\nLossless_0\n"},
        {"special topology: metal only", 5, 1, true, "70\n   3\n0\nLAYER\n2\nLossless_0\n"},
    };
    for (const row& r : rows) {
        auto t = single_junction();
        t->tsub.tsubtype = r.medium;
        t->topology_kind = r.topology;
        t->stub[1][0].stublshort = r.shorted_stub ? 1 : 0;
        const std::string text = write_dxf_layout(*t);
        EXPECT_NE(text.find(r.layers), std::string::npos) << r.name << "\n" << text;
        if (r.topology != 0) {
            EXPECT_EQ(text.find("VIA_"), std::string::npos) << r.name;
            EXPECT_TRUE(text.ends_with("ENTITIES\n0\nENDSEC\n0\nEOF\n")) << r.name;
        }
    }
}

TEST(DxfLayout, ViaLayerFollowsTheDesignNotTheDrawing)
{
    // A shunt lumped stub in row 5 is never drawn, yet it asks for the via layer; so does a
    // coupled pair of configuration 2 realised as a line section.
    auto t = stepped_low_pass();
    t->stub[5][2].stubval = 1;
    t->stub[5][2].stublump = 1;
    t->stub[5][2].stubori = 0;
    EXPECT_NE(write_dxf_layout(*t).find("VIA_Lossless_GND_0\n70"), std::string::npos);
    auto c = coupled_corners();
    EXPECT_NE(write_dxf_layout(*c).find("VIA_Lossless_GND_0\n70"), std::string::npos);
    c->seg[3].seglseg = 0;
    EXPECT_EQ(write_dxf_layout(*c).find("VIA_Lossless_GND_0\n70"), std::string::npos);
}

TEST(DxfLayout, LengthUnitScale)
{
    struct row {
        int units;
        double length;  // DXF units of a 1 mm line
    } rows[] = {{0, 0.001}, {1, 0.003280839895013123}, {2, 0.03937007874015748},
                {3, 39.37007874015748}, {9, 0.001}};
    for (const row& r : rows) {
        auto t = microstrip(0);
        line(t->seg[0], 1 * mm, 0.5 * mm);
        t->param.Tunits = r.units;
        const auto d = dxf_test::read(write_dxf_layout(*t));
        ASSERT_EQ(d.polylines.size(), 1u) << r.units;
        const box b = bounds(d.polylines[0]);
        EXPECT_NEAR(b.xmax - b.xmin, r.length, r.length * 1e-11) << r.units;
        // The walk starts at (L, L), L the mean length (1 mm); y is negated.
        EXPECT_NEAR(b.xmin, r.length, r.length * 1e-11) << r.units;
        EXPECT_NEAR(b.ymax, -r.length * 0.75, r.length * 1e-11) << r.units;
        EXPECT_NEAR(b.ymin, -r.length * 1.25, r.length * 1e-11) << r.units;
    }
}

TEST(DxfLayout, RadialStubPointCount)
{
    struct row {
        double degrees;
        std::size_t points;
    } rows[] = {{90, 21}, {2, 4}, {0.4, 4}, {62.5, 15}, {197, 42}, {300, 63}};
    for (const row& r : rows) {
        auto t = microstrip(0);
        line(t->seg[0], 5 * mm, 1 * mm);
        shaped(t->stub[1][0], 2, 4 * mm, 1 * mm, r.degrees, 0.2 * mm);
        const auto d = dxf_test::read(write_dxf_layout(*t));
        ASSERT_EQ(d.polylines.size(), 3u) << r.degrees;  // stub, junction piece, line
        EXPECT_EQ(d.polylines[0].points.size(), r.points) << r.degrees;
    }
}

TEST(DxfLayout, RadialStubGeometry)
{
    auto t = microstrip(0);
    t->Widrg = t->Widrl = 1 * mm;
    line(t->seg[0], 5 * mm, 1 * mm);
    shaped(t->stub[1][0], 2, 4 * mm, 1 * mm, 90, 0.2 * mm);
    const double L = (5 * mm + 4 * mm) / 2;  // mean of the line and the stub
    const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)))[0];
    // The arc's centre lies cos(45 deg) * inner radius above the line's edge, at the stub's
    // middle; the arc runs from +45 to -45 degrees about the downward axis.
    const double cx = L + 0.5 * mm;
    const double cy = L + 0.5 * mm - std::cos(layout_fixtures::pi / 4) * 0.2 * mm;
    EXPECT_NEAR(p.front().x, L, tol);
    EXPECT_NEAR(p.front().y, L + 0.5 * mm, tol);
    EXPECT_NEAR(p[1].x, cx - std::sin(layout_fixtures::pi / 4) * 4 * mm, tol);
    EXPECT_NEAR(p[1].y, cy + std::cos(layout_fixtures::pi / 4) * 4 * mm, tol);
    EXPECT_NEAR(p[10].x, cx, tol);  // step 9 of 18: straight down
    EXPECT_NEAR(p[10].y, cy + 4 * mm, tol);
    EXPECT_NEAR(p[19].x, cx + std::sin(layout_fixtures::pi / 4) * 4 * mm, tol);
    EXPECT_NEAR(p.back().x, L + 1 * mm, tol);
    for (std::size_t k = 1; k + 1 < p.size(); ++k)
        EXPECT_NEAR(std::hypot(p[k].x - cx, p[k].y - cy), 4 * mm, tol) << k;
}

TEST(DxfLayout, DeltaStub)
{
    auto t = microstrip(0);
    t->Widrg = t->Widrl = 1 * mm;
    line(t->seg[0], 5 * mm, 1 * mm);
    shaped(t->stub[1][0], 1, 3 * mm, 0.5 * mm, 60, 0);
    t->stub[1][0].stublpointup = 1;
    const double L = 4 * mm;
    const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)))[0];
    const double T = 3 * mm * std::tan(layout_fixtures::pi / 6);
    // Pointing up: it starts on the line's upper edge and widens towards -y.
    expect_points(p, {{L, L - 0.5 * mm}, {L - T, L - 3.5 * mm}, {L + 0.5 * mm + T, L - 3.5 * mm},
                      {L + 0.5 * mm, L - 0.5 * mm}});
}

TEST(DxfLayout, ShortedStubPointingDownEndsInAPadAndAVia)
{
    auto t = microstrip(0);
    t->Widrg = t->Widrl = 1 * mm;
    line(t->seg[0], 6 * mm, 1 * mm);
    straight(t->stub[1][0], 4 * mm, 2 * mm, true);
    const double L = 5 * mm;
    const auto d = dxf_test::read(write_dxf_layout(*t));
    const auto p = frame_polylines(d);
    ASSERT_EQ(p.size(), 4u);  // stub, via pad, junction piece, line
    // The stub is drawn from the line's edge less the piece of it the line keeps inside the
    // stub's reference plane; the line from the piece's edge less the piece of it the junction
    // keeps (Hammerstad's planes, checked against the published formulas elsewhere).
    const double stub = drawn_stub_length(*t, 0, t->stub[1][0]), kept = junction_arm_piece(*t, 0, true);
    ASSERT_GT(stub, 3.5 * mm);
    ASSERT_LE(stub, 4 * mm);
    ASSERT_GE(kept, 0.0);
    ASSERT_LE(kept, 1 * mm);
    const double end = L + 0.5 * mm + stub;
    expect_points(p[0], {{L, end}, {L, L + 0.5 * mm}, {L + 2 * mm, L + 0.5 * mm}, {L + 2 * mm, end}});
    expect_points(p[1], {{L, end + 1 * mm}, {L, end}, {L + 2 * mm, end}, {L + 2 * mm, end + 1 * mm}});
    // The junction piece between two equal lines is a rectangle as wide as the stub.
    expect_points(p[2], {{L, L + 0.5 * mm}, {L, L - 0.5 * mm}, {L + 2 * mm, L - 0.5 * mm},
                         {L + 2 * mm, L + 0.5 * mm}});
    // The 6 mm line runs from the junction's reference plane: the piece holds its first part.
    expect_points(p[3], {{L + 2 * mm, L + 0.5 * mm}, {L + 2 * mm, L - 0.5 * mm},
                         {L + 8 * mm - kept, L - 0.5 * mm}, {L + 8 * mm - kept, L + 0.5 * mm}});
    ASSERT_EQ(d.circles.size(), 1u);
    EXPECT_EQ(d.circles[0].layer, "VIA_Lossless_GND_0");
    EXPECT_NEAR(d.circles[0].x, L + 1 * mm, tol);
    EXPECT_NEAR(d.circles[0].y, -end, tol);
    EXPECT_NEAR(d.circles[0].r, 0.7 * mm, tol);
    for (const auto& pl : d.polylines) EXPECT_EQ(pl.layer, "Lossless_0");
}

TEST(DxfLayout, SteppedJunctionPiece)
{
    // A stub between a 1 mm and a 2 mm line: the edge on the stub's side is flat, the other
    // steps at the piece's middle.
    struct row {
        bool up;
        std::vector<dxf_test::point> piece;  // offsets from (X, Y), mm
    } rows[] = {
        {false, {{0, 1}, {1, 1}, {1, -1}, {0.5, -1}, {0.5, -0.5}, {0, -0.5}}},
        {true, {{0, -1}, {1, -1}, {1, 1}, {0.5, 1}, {0.5, 0.5}, {0, 0.5}}},
    };
    for (const row& r : rows) {
        auto t = microstrip(1);
        line(t->seg[0], 3 * mm, 1 * mm);
        line(t->seg[1], 3 * mm, 2 * mm);
        straight(t->stub[1][1], 3 * mm, 1 * mm);
        t->stub[1][1].stublpointup = r.up ? 1 : 0;
        const double L = 3 * mm;
        const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)));
        ASSERT_EQ(p.size(), 4u);  // line 0, stub, piece, line 1
        std::vector<dxf_test::point> want;
        // The 3 mm line ends on the junction's reference plane, so the piece starts early by the
        // part of the line it keeps.
        const double kept = junction_arm_piece(*t, 1, false);
        for (const auto& v : r.piece) want.push_back({L + 3 * mm - kept + v.x * mm, L + v.y * mm});
        expect_points(p[2], want);
        // The stub starts on the wider line's edge.
        const double edge = r.up ? L - 1 * mm : L + 1 * mm;
        EXPECT_NEAR(p[1][1].y, edge, tol);
    }
}

TEST(DxfLayout, PairedStubsShareOnePiece)
{
    auto t = paired_and_stacked();
    const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)));
    // Mean length: four lines (14 mm) and three row-1 stubs (17 mm) over seven.
    const double L = 31 * mm / 7;
    // Lines run between the junctions' reference planes: line 0 (3 mm) gives the junction-1
    // piece the part of it that lies inside, line 1 (4 mm) its parts inside that piece and the
    // pair's 2 mm piece.
    const double X2 = L + drawn_segment_length(*t, 0) + 1 * mm + drawn_segment_length(*t, 1);
    ASSERT_GT(drawn_segment_length(*t, 1), 2.5 * mm);
    const double first_length = drawn_stub_length(*t, 2, t->stub[1][2]);
    const double second_length = drawn_stub_length(*t, 3, t->stub[1][3]);
    // Polylines: line 0; junction 1: row-2 stub, its outer stub, via pad, piece; line 1;
    // junction 2 stub; junction 3 stub, the shared piece; line 3; line 4.
    ASSERT_EQ(p.size(), 11u);
    const box first = bounds({"", p[6]});
    const box second = bounds({"", p[7]});
    // The narrower first stub hangs down centred under the wider second one, which points up.
    EXPECT_NEAR(first.xmin, X2 + 0.5 * mm, tol);
    EXPECT_NEAR(first.xmax, X2 + 1.5 * mm, tol);
    EXPECT_NEAR(first.ymin, L + 0.55 * mm, tol);
    EXPECT_NEAR(first.ymax, L + 0.55 * mm + first_length, tol);
    EXPECT_NEAR(second.xmin, X2, tol);
    EXPECT_NEAR(second.xmax, X2 + 2 * mm, tol);
    EXPECT_NEAR(second.ymin, L - 0.55 * mm - second_length, tol);
    EXPECT_NEAR(second.ymax, L - 0.55 * mm, tol);
    const box piece = bounds({"", p[8]});
    EXPECT_NEAR(piece.xmin, X2, tol);
    EXPECT_NEAR(piece.xmax, X2 + 2 * mm, tol);
    EXPECT_NEAR(piece.ymax - piece.ymin, 1.1 * mm, tol);
    EXPECT_NEAR(bounds({"", p[9]}).xmin, X2 + 2 * mm, tol);
}

// Each line runs between the reference planes of the junctions at its ends: the junction pieces
// hold the part of it between their edges and those planes. Stub centres lie the line's length
// apart, less that share, plus the two half widths, and a line exactly as long as its share
// leaves the pieces touching, with no line drawn.
TEST(DxfLayout, StubCentresLieTheLinesLengthApart)
{
    const struct {
        const char* what;
        double inner;   // the lines at 1 and 2, mm
        int polylines;  // 4 lines, 3 stubs, the shorted stub's via pad, 3 pieces
    } rows[] = {{"8 mm lines", 8, 11}, {"lines exactly their share", 0, 9}};
    for (const auto& r : rows) {
        auto t = stub_band_pass();
        // The share depends on the widths only: 1.5 mm and 2 mm stubs on 1.1 mm lines.
        const double share = calvera::layout::junction_share(*t, 1);
        ASSERT_GT(share, 0.0);
        ASSERT_LT(share, 1.75 * mm);
        EXPECT_NEAR(calvera::layout::junction_share(*t, 2), share, 1e-12);
        const double inner = r.inner > 0 ? r.inner * mm : share;
        t->seg[1].So = inner;
        t->seg[2].So = inner;
        const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)));
        ASSERT_EQ(p.size(), static_cast<std::size_t>(r.polylines)) << r.what;
        std::vector<double> centres;
        std::vector<box> pieces;
        double far = 0;
        const double L = t->mean_length();
        for (const auto& pl : p) {
            const box b = bounds({"", pl});
            if (b.ymin > L + 1e-9 || b.ymax < L - 1e-9) {
                // A stub, or the via pad centred on its end.
                const double c = (b.xmin + b.xmax) / 2;
                if (centres.empty() || std::fabs(c - centres.back()) > 1e-9) centres.push_back(c);
                continue;
            }
            far = std::max(far, b.xmax);
            if (b.xmax - b.xmin < 2.1 * mm) pieces.push_back(b);
        }
        ASSERT_EQ(centres.size(), 3u) << r.what;
        // Half the 2 mm and 1.5 mm stubs' widths beyond the drawn line.
        EXPECT_NEAR(centres[1] - centres[0], inner - share + 1.75 * mm, tol) << r.what;
        EXPECT_NEAR(centres[2] - centres[1], inner - share + 1.75 * mm, tol) << r.what;
        EXPECT_NEAR(centres[0] - L, drawn_segment_length(*t, 0) + 1 * mm, tol) << r.what;
        EXPECT_NEAR(far - centres[2], drawn_segment_length(*t, 3) + 1 * mm, tol) << r.what;
        if (r.polylines == 9) {
            // No gap: each piece's right edge is the next piece's left edge.
            ASSERT_EQ(pieces.size(), 3u) << r.what;
            EXPECT_NEAR(pieces[0].xmax, pieces[1].xmin, tol);
            EXPECT_NEAR(pieces[1].xmax, pieces[2].xmin, tol);
        }
    }
}

TEST(DxfLayout, StackedStubSitsBeyondTheInnerOne)
{
    auto t = paired_and_stacked();
    const auto d = dxf_test::read(write_dxf_layout(*t));
    const auto p = frame_polylines(d);
    const double L = 31 * mm / 7;
    const double X1 = L + drawn_segment_length(*t, 0);  // the 3 mm line ends on the junction's plane
    const double top = L + 0.55 * mm + drawn_stub_length(*t, 1, t->stub[2][1]);
    const box inner = bounds({"", p[1]});
    const box outer = bounds({"", p[2]});
    EXPECT_NEAR(inner.xmin, X1, tol);
    EXPECT_NEAR(inner.xmax, X1 + 1 * mm, tol);
    EXPECT_NEAR(inner.ymin, L + 0.55 * mm, tol);
    EXPECT_NEAR(inner.ymax, top, tol);
    EXPECT_NEAR(outer.xmin, X1 - 0.5 * mm, tol);  // centred on the inner stub
    EXPECT_NEAR(outer.xmax, X1 + 1.5 * mm, tol);
    EXPECT_NEAR(outer.ymin, top, tol);
    EXPECT_NEAR(outer.ymax, top + 5 * mm, tol);
    // Only the outer stub is short-circuited: one via, at its end.
    ASSERT_EQ(d.circles.size(), 1u);
    EXPECT_NEAR(-d.circles[0].y, top + 5 * mm, tol);
    EXPECT_NEAR(d.circles[0].r, 0.7 * mm, tol);
}

TEST(DxfLayout, LumpedPartsLeaveGapsAndVias)
{
    auto t = lumped_parts();
    const auto d = dxf_test::read(write_dxf_layout(*t));
    const auto p = frame_polylines(d);
    const double L = 5 * mm;  // two 5 mm lines; lumped stubs do not count
    // Line 0, the shunt part's via pad, the junction piece, line 2.
    ASSERT_EQ(p.size(), 4u);
    const double X2 = L + 5 * mm + L;  // the series part leaves a gap of L
    EXPECT_NEAR(bounds({"", p[1]}).xmin, X2, tol);
    EXPECT_NEAR(bounds({"", p[1]}).ymin, L + 0.55 * mm + 2 * mm - 0.5 * mm, tol);
    EXPECT_NEAR(bounds({"", p[3]}).xmin, X2 + 1 * mm, tol);
    ASSERT_EQ(d.circles.size(), 1u);
    EXPECT_NEAR(d.circles[0].x, X2 + 0.5 * mm, tol);
    EXPECT_NEAR(-d.circles[0].y, L + 0.55 * mm + 2 * mm, tol);
}

TEST(DxfLayout, CoupledSections)
{
    auto t = coupled_corners();
    const auto d = dxf_test::read(write_dxf_layout(*t));
    const auto p = frame_polylines(d);
    const double L = (3 + 7 + 7 + 6) * mm / 4;
    // Line 0; section 1: line, coupled line, corner, arm; section 2 the same; section 3: line,
    // coupled line, two via pads.
    ASSERT_EQ(p.size(), 13u);
    // Section 1 (odd) steps its centre up by half the width change... downwards in the frame:
    const double Y1 = L + (1.1 - 0.8) / 2 * mm;
    const double X1 = L + 3 * mm;
    const double g1 = 1.0 * mm;  // gap + width, on the +y side at odd positions
    EXPECT_NEAR(bounds({"", p[2]}).ymin, Y1 + g1 - 0.4 * mm, tol);
    // The corner at the far end leaves out corner 2 (upper right in y-down terms).
    expect_points(p[3], {{X1 + 7 * mm + 0.8 * mm, Y1 + g1 + 0.4 * mm},
                         {X1 + 7 * mm, Y1 + g1 - 0.4 * mm},
                         {X1 + 7 * mm, Y1 + g1 + 0.4 * mm}});
    const box arm1 = bounds({"", p[4]});
    EXPECT_NEAR(arm1.xmin, X1 + 7 * mm, tol);
    EXPECT_NEAR(arm1.ymin, Y1 + g1 + 0.4 * mm, tol);
    EXPECT_NEAR(arm1.ymax, Y1 + g1 + 7.4 * mm, tol);
    // Section 2 (even, reversed): same widths, so no step; its coupled line on the -y side and
    // its arm at the start, turning up.
    const double X2 = X1 + 7 * mm;
    const box arm2 = bounds({"", p[8]});
    EXPECT_NEAR(arm2.xmin, X2 - 0.8 * mm, tol);
    EXPECT_NEAR(arm2.xmax, X2, tol);
    EXPECT_NEAR(arm2.ymax, Y1 - g1 - 0.4 * mm, tol);
    // Section 3 (configuration 2) steps by half the width change, then puts a via before the
    // coupled line's start and one after the main line's end.
    const double Y3 = Y1 + 0.1 * mm;
    const double X3 = X2 + 7 * mm;
    ASSERT_EQ(d.circles.size(), 2u);
    EXPECT_NEAR(d.circles[0].x, X3, tol);
    EXPECT_NEAR(-d.circles[0].y, Y3 + 0.9 * mm, tol);
    EXPECT_NEAR(d.circles[1].x, X3 + 6 * mm, tol);
    EXPECT_NEAR(-d.circles[1].y, Y3, tol);
    EXPECT_NEAR(d.circles[1].r, 0.35 * 0.6 * mm, tol);
}

TEST(DxfLayout, CoupledChainStepsDiagonally)
{
    auto t = microstrip(2);
    for (int i = 0; i <= 2; ++i) {
        line(t->seg[i], 4 * mm, 0.5 * mm);
        t->seg[i].iport = 3;
        t->seg[i].segGap = 0.25 * mm;
    }
    const auto p = frame_polylines(dxf_test::read(write_dxf_layout(*t)));
    ASSERT_EQ(p.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const box b = bounds({"", p[2 * i]});
        EXPECT_NEAR(b.xmin, 4 * mm + i * 4 * mm, tol);
        EXPECT_NEAR((b.ymin + b.ymax) / 2, 4 * mm + i * 0.75 * mm, tol);
    }
}

TEST(DxfLayout, RealisedLowPass)
{
    // Three open stubs on two lines and the end lines: every stub and line is drawn, nothing
    // is grounded.
    auto t = realised_low_pass();
    ASSERT_EQ(t->val, 1);
    ASSERT_GT(t->Widrg, 0);
    const auto d = dxf_test::read(write_dxf_layout(*t));
    EXPECT_TRUE(d.well_formed);
    EXPECT_TRUE(d.circles.empty());
    int stubs = 0, lines = 0;
    for (int i = 0; i <= t->Ns; ++i) {
        stubs += t->stub[1][i].stubval && t->stub[1][i].stubSo > 0 ? 1 : 0;
        lines += t->seg[i].So > 0 ? 1 : 0;
    }
    EXPECT_EQ(stubs, 3);
    EXPECT_EQ(d.polylines.size(), static_cast<std::size_t>(2 * stubs + lines));  // stub + piece each
}

TEST(DxfLayout, SameTextInACommaDecimalLocale)
{
    auto t = shaped_stubs();
    t->param.Tunits = 3;
    const std::string plain = write_dxf_layout(*t);
    const calvera_test::comma_locale german(LC_ALL);
    if (!german.active()) GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(write_dxf_layout(*t), plain);
}

#ifdef CALVERA_DXF_CHECK
// Every fixture read back by ezdxf: it opens, reads as R12, audits clean, holds only closed
// polylines and circles on the right layers; the counts and boxes below come from the layouts.
TEST(DxfLayout, EzdxfReadsEveryFixture)
{
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    struct fixture {
        const char* name;
        std::unique_ptr<transline> line;
        int units;
        std::string expect;  // checker options
    };
    std::vector<fixture> fixtures;
    fixtures.push_back({"stepped_low_pass", stepped_low_pass(), 3,
                        // 25 mm of lines from L = 5 mm, 3 mm wide at most, in mils.
                        "--bbox 196.850393701 -255.905511811 1181.1023622 -137.795275591"});
    fixtures.push_back({"stub_band_pass", stub_band_pass(), 0, "--vias 1"});
    fixtures.push_back({"shaped_stubs", shaped_stubs(), 2, "--radial 21"});
    fixtures.push_back({"single_junction", single_junction(), 0, ""});
    fixtures.push_back({"empty", microstrip(-1), 0, "--entities 0"});
    fixtures.push_back({"coupled_corners", coupled_corners(), 1, "--vias 2"});
    fixtures.push_back({"paired_and_stacked", paired_and_stacked(), 0, "--vias 1"});
    fixtures.push_back({"lumped_parts", lumped_parts(), 0, "--vias 1"});
    fixtures.push_back({"realised_low_pass", realised_low_pass(), 3, ""});
    auto lossy = stub_band_pass();
    lossy->tsub.tsubrho = 1;
    fixtures.push_back({"lossy", std::move(lossy), 0, "--layer Lossy"});
    std::vector<std::string> args = {"/usr/bin/python3", CALVERA_DXF_CHECK};
    for (fixture& f : fixtures) {
        f.line->param.Tunits = f.units;
        const std::string path = folder.file(std::string(f.name) + ".dxf");
        std::ofstream(path, std::ios::binary) << write_dxf_layout(*f.line);
        args.push_back(path);
        std::istringstream words(f.expect);
        for (std::string w; words >> w;) args.push_back(w);
    }
    const std::string out = folder.file("check.out"), err = folder.file("check.err");
    const int status = run_program(args, out, err);
    EXPECT_EQ(status, 0) << calvera::testing::read_all(out) << calvera::testing::read_all(err);
}
#endif

}  // namespace

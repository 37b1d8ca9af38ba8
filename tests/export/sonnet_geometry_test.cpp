// The Sonnet geometry writers: grid snapping, the port and unit records and box buffers, vias
// and lumped parts, stub and segment shapes, and the layout walk, read back by a small parser
// of the geometry block (records, vertex counts, closed outlines, debug ids, via pairs, the
// cell grid, extents and ports).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "export/layout_fixtures.h"
#include "export/layout_points.h"
#include "export/sonnet_geometry.h"
#include "support/comma_locale.h"

namespace {

using namespace calvera::layout;
using layout_fixtures::mm;

// Writers under test append Sonnet text to a string; read_geometry turns it back into polygons and
// part blocks, and the tests compare vertices, ids and ports with worked numbers in microns.
// draw_stub and draw_segments drive one writer through a sonnet_pass, while walk runs the whole
// layout. A run's mode selects the pass: 0 measures and writes nothing, 1 writes polygons, 2
// writes lumped parts. The passes must agree on ids, pins and extents, so several tests run more
// than one of them on the same layout. Ids and the y position go in and come back changed, so the
// helpers set them before the call and return them beside the text.
constexpr double tol = 1e-9;

// ---- a reader of the geometry block -------------------------------------------------------

struct vertex {
    double x, y;
};

// One parsed outline. The points include the closing vertex that repeats the first, so a plain
// rectangle has five. In a rectangle from a line or straight stub, edge k joins points k and k +
// 1: edge 0 is the left side, 1 the far y side and 2 the right.
struct polygon {
    bool via = false;
    // count is the number the record declares, kept apart from points.size() so that
    // expect_well_formed can compare the two.
    int level = 0, count = 0, metal = 0, id = 0;
    char fill = 'N';
    std::string to_level;
    std::vector<vertex> points;
};

// A part block is kept as raw text, header line included and END left out, because the tests
// compare it line by line rather than by field.
struct smd {
    std::vector<std::string> lines;
};

struct geometry {
    std::vector<polygon> polygons;
    std::vector<smd> parts;
    bool ended = false;  // "END GEO"
    // The parser collects complaints here instead of asserting, so it can be called inside an
    // expression; expect_well_formed then reports the first one with the layout's name.
    std::vector<std::string> problems;
};

// Walks the lines with one index k. A line that is neither "END GEO" nor the head of an SMD block
// is taken as a polygon, so stray text shows up as a bad record tail or a wrong vertex count
// rather than being passed over.
geometry read_geometry(const std::string& text)
{
    geometry g;
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t k = 0;
    while (k < lines.size()) {
        const std::string& l = lines[k];
        if (l == "END GEO") {
            g.ended = true;
            ++k;
            continue;
        }
        // k is not advanced here, so the header itself becomes lines[0], where the tests look for
        // the part's name. A block without END stops at the end of the text.
        if (l.rfind("SMD 0 ", 0) == 0) {
            smd part;
            while (k < lines.size() && lines[k] != "END") part.lines.push_back(lines[k++]);
            ++k;
            g.parts.push_back(part);
            continue;
        }
        polygon p;
        // A via has this extra line in front of a record of the same form as a pad's, so after
        // stepping over it both kinds share the code below.
        if (l == "VIA POLYGON") {
            p.via = true;
            ++k;
        }
        std::istringstream record(lines[k++]);
        std::string tail;
        // The extraction stops right after the id, so the rest read by getline keeps its leading
        // blank, and the expected tail starts with one. If a field fails to parse, the stream
        // reads no further, the tail stays empty and the record is reported as a problem.
        record >> p.level >> p.count >> p.metal >> p.fill >> p.id;
        std::getline(record, tail);
        if (tail != " 1 1 100 100 0 0 0 Y") g.problems.push_back("record tail '" + tail + "'");
        // The TOLEVEL line stands between the record and the vertices. It has to be consumed here,
        // or the loop below would count it as a vertex.
        if (p.via) p.to_level = lines[k++];
        while (k < lines.size() && lines[k] != "END") {
            std::istringstream v(lines[k++]);
            vertex pt{};
            v >> pt.x >> pt.y;
            p.points.push_back(pt);
        }
        // Steps over END, which closes the outline.
        ++k;
        g.polygons.push_back(p);
    }
    return g;
}

// The checks every geometry block passes: vertex counts, closed outlines, vias after pads.
void expect_well_formed(const geometry& g, const std::string& name)
{
    EXPECT_TRUE(g.problems.empty()) << name << ": " << (g.problems.empty() ? "" : g.problems[0]);
    for (std::size_t k = 0; k < g.polygons.size(); ++k) {
        const polygon& p = g.polygons[k];
        EXPECT_EQ(p.count, static_cast<int>(p.points.size())) << name << " polygon " << p.id;
        // front() and back() on an empty vector are undefined, so this has to stop the function.
        // It returns from this helper only; the calling test goes on.
        ASSERT_FALSE(p.points.empty()) << name;
        // Exact equality is right here: the closing vertex is the first one written again, so both
        // texts parse to the same double.
        EXPECT_EQ(p.points.front().x, p.points.back().x) << name << " polygon " << p.id;
        EXPECT_EQ(p.points.front().y, p.points.back().y) << name << " polygon " << p.id;
        if (p.via) {
            // Guards the k - 1 below, which would wrap round for a via in first place.
            ASSERT_GT(k, 0u);
            EXPECT_EQ(p.id, g.polygons[k - 1].id + 1) << name << ": a via follows its pad";
            // A via circle has 20 steps of 18 degrees, and the closing vertex makes 21.
            EXPECT_EQ(p.count, 21);
        }
    }
}

// Factors from SI units to the units of the file. With them a 5 mm line is 5000 long, a 1e-12
// capacitor is written as "CAP 1" and a 2e-9 inductor as "IND 2".
SonnetUnits microns()
{
    SonnetUnits u;
    u.lng = 1e6;
    u.cap = 1e12;
    u.ind = 1e9;
    u.res = 0.001;
    u.freq = 1e-9;
    return u;
}

// Holds what one walk takes and returns. A fresh object starts the counter, the ports and the port
// array from their initial state, so one pass can't lean on the results of another.
struct walk_run {
    std::string text;
    sonnet_walk_result result;
    SonnetPort input, output;
    // Ports are stored from index 1, so a loop over them runs from 1 to ncocalport inclusive.
    cocal_port_array cocal{};
    int counter = 0;
    // Goes in as the y of the main line and comes back as minus the lowest metal y, the shift that
    // would bring that metal to zero.
    double y = 0;
};

// Runs one pass over the layout with default ports. A test that needs a port set beforehand has to
// call write_sonnet_polygons itself, as AutoGroundedInputTakesTheFirstPadOrLine does.
walk_run walk(const transline& t, int mode, double y = 5000, double cell = 10, int y_cells = 256)
{
    walk_run r;
    // Must come before the call, which both reads and overwrites r.y.
    r.y = y;
    r.result = write_sonnet_polygons(t, r.counter, r.input, r.output, r.cocal, mode, microns(), r.y,
                                     500, r.text, cell, cell, y_cells, {});
    return r;
}

// ---- snapping, records, buffers -----------------------------------------------------------

TEST(SonnetGrid, Snapping)
{
    // sx and sy are the expected corner. With a cell of 0.25, 0.625 is 2.5 cells and goes to 2,
    // giving 0.5, while -0.625 is -2.5 cells and goes to -3, giving -0.75: a half moves towards
    // minus infinity, not towards zero. Other values take the nearest line, so 14.9 goes to 10 and
    // 15.1 to 20 with a cell of 10.
    struct row {
        bool on;
        double cell, x, y, sx, sy;
    } rows[] = {
        {true, 0.25, 0.625, 0.3, 0.5, 0.25},     // halves go to the lower corner
        {true, 0.25, -0.625, 0.9, -0.75, 1.0},
        {true, 0.25, 1.5, -2.25, 1.5, -2.25},    // already on the grid
        {false, 0.25, 0.625, 0.3, 0.625, 0.3},
        {false, 0.0, 0.61, 0.37, 0.61, 0.37},
        {true, 0.0, 0.61, 0.37, 0.61, 0.37},     // no grid to snap to
        {true, -1.0, 0.61, 0.37, 0.61, 0.37},
        {true, 10, 14.9, 15.1, 10, 20},
    };
    for (const row& r : rows) {
        const dpt p = snap_to_sonnet_grid({r.on, r.cell, r.cell}, r.x, r.y);
        EXPECT_DOUBLE_EQ(p.x, r.sx) << r.x << " cell " << r.cell;
        EXPECT_DOUBLE_EQ(p.y, r.sy) << r.y << " cell " << r.cell;
    }
}

// The walk reads porttype before it draws: 0 gives an input feed, and 1 leaves it out. A port that
// did not start at zero would therefore change the layout of callers that never touch it.
TEST(SonnetRecords, PortStartsEmptyWithLetterA)
{
    const SonnetPort p;
    EXPECT_EQ(p.label, 'A');
    EXPECT_EQ(p.porttype, 0);
    EXPECT_EQ(p.poly, 0);
    EXPECT_EQ(p.edge, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

// The default buffer is 7 times the dielectric height, the user's buffer is xb and yb times that
// height. The height is 508 um for the plain substrate, 508 + 300 = 808 with the air gap and 508 +
// 200 = 708 with the upper layer.
TEST(SonnetRecords, BoxBuffers)
{
    struct row {
        int medium;
        bool user;
        double xb, yb;
        double x, y;  // microns
    } rows[] = {
        {2, false, 3, 4, 7 * 508, 7 * 508},        // 7 substrate heights
        {2, true, 3, 4, 3 * 508, 4 * 508},         // the user's heights
        {4, false, 0, 0, 7 * 808, 7 * 808},        // suspended: the air gap counts
        {6, true, 2, 1, 2 * 708, 1 * 708},         // two-layer: the upper dielectric counts
    };
    for (const row& r : rows) {
        auto t = layout_fixtures::microstrip(0);
        t->tsub.tsubtype = r.medium;
        // The gap and the upper layer are set in every row, so the rows for medium 2 also show
        // that neither is added where it does not apply.
        t->tsub.tsubs = 0.3e-3L;
        t->tsub.tsubh2 = 0.2e-3L;
        t->orvex_discretes.SonBufSiz = r.user;
        t->orvex_discretes.SonXbufSiz = r.xb;
        t->orvex_discretes.SonYbufSiz = r.yb;
        // Starting at -1, an output the function failed to set could not match an expected value.
        double x = -1, y = -1;
        sonnet_box_buffers(*t, t->tsub, microns(), x, y);
        EXPECT_NEAR(x, r.x, 1e-6) << r.medium;
        EXPECT_NEAR(y, r.y, 1e-6) << r.medium;
    }
}

// ---- vias and lumped parts ----------------------------------------------------------------

TEST(SonnetParts, ViaPadSidesAndRoundOutline)
{
    // side picks the part of the 10 um square pad that is drawn, relative to the via's centre: 0
    // the whole square, 1 the +y half, 2 the -y half, 3 the left half and 4 the right half.
    struct row {
        int side;
        double xl, xh, yl, yh;
    } rows[] = {{0, -5, 5, -5, 5}, {1, -5, 5, 0, 5}, {2, -5, 5, -5, 0}, {3, -5, 0, -5, 5}, {4, 0, 5, -5, 5}};
    for (const row& r : rows) {
        auto t = layout_fixtures::microstrip(0);
        std::string text;
        cocal_port_array cocal{};
        sonnet_pass pass(*t, microns(), text, 1, cocal);
        // 20 is the pad's id, and the via takes the next one, 21.
        write_sonnet_via(pass, 100, 200, 10, r.side, 20, t->tsub);
        const geometry g = read_geometry(text);
        expect_well_formed(g, "via");
        ASSERT_EQ(g.polygons.size(), 2u);
        const polygon& pad = g.polygons[0];
        EXPECT_EQ(pad.id, 20);
        EXPECT_EQ(pad.metal, -1);  // lossless conductor
        // Points 0 and 2 are opposite corners, the low and the high one, so the two together fix
        // the rectangle.
        EXPECT_EQ(pad.points[0].x, 100 + r.xl);
        EXPECT_EQ(pad.points[0].y, 200 + r.yl);
        EXPECT_EQ(pad.points[2].x, 100 + r.xh);
        EXPECT_EQ(pad.points[2].y, 200 + r.yh);
        const polygon& via = g.polygons[1];
        EXPECT_TRUE(via.via);
        EXPECT_EQ(via.id, 21);
        EXPECT_EQ(via.level, 0);
        EXPECT_EQ(via.to_level, "TOLEVEL GND");
        // The via stays a full circle whichever half of the pad is drawn. Its radius is 0.35 of
        // the pad width, here 3.5 for a width of 10.
        for (const vertex& v : via.points) EXPECT_NEAR(std::hypot(v.x - 100, v.y - 200), 3.5, 1e-9);
        EXPECT_NEAR(via.points[5].x, 100, 1e-9);  // a quarter turn after 5 steps of 18 degrees
        EXPECT_NEAR(via.points[5].y, 203.5, 1e-9);
    }
}

TEST(SonnetParts, ViaRunsToTheCoverOnStripline)
{
    // For these two media the via starts at level 1 and ends at the cover, in contrast to the
    // microstrip via above, which runs from level 0 to GND.
    for (int medium : {1, 6}) {
        auto t = layout_fixtures::microstrip(0);
        t->tsub.tsubtype = medium;
        // The non-zero tsubrho goes with metal 0 in the expected record, where the lossless pad of
        // the previous test has -1. SonDiag, set next, goes with the fill letter T.
        t->tsub.tsubrho = 1;
        t->orvex_discretes.SonDiag = 1;
        std::string text;
        cocal_port_array cocal{};
        sonnet_pass pass(*t, microns(), text, 1, cocal);
        write_sonnet_via(pass, 0, 0, 10, 0, 8, t->tsub);
        // Compared as text so that the whole record is pinned down, including the fill letter. The
        // pad has id 8, so the via is 9.
        EXPECT_NE(text.find("VIA POLYGON\n1 21 0 T 9 1 1 100 100 0 0 0 Y\nTOLEVEL TOP\n"), std::string::npos)
            << text;
    }
}

TEST(SonnetParts, LumpedPartModes)
{
    // The same part is sent through the measuring, polygon and parts passes. The metal, a pad with
    // its via, appears in mode 1 and the SMD block in mode 2.
    struct row {
        int mode;
        std::size_t polygons, parts;
    } rows[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}};
    for (const row& r : rows) {
        auto t = layout_fixtures::microstrip(0);
        std::string text;
        cocal_port_array cocal{};
        sonnet_pass pass(*t, microns(), text, r.mode, cocal);
        // A grounded capacitor 800 wide and 500 long, from (100, 200) towards +y with id 30, so
        // its far end lies at y = 700.
        write_sonnet_lumped_part(pass, 1e-12, sonnet_part_kind::capacitor, true, 1, 30, 800, 500, 100,
                                 200, 0);
        const geometry g = read_geometry(text);
        EXPECT_EQ(g.polygons.size(), r.polygons) << r.mode;
        EXPECT_EQ(g.parts.size(), r.parts) << r.mode;
        // Pins are numbered from 3 and parts from 1, so one part with two pins leaves 5 and 2. The
        // counters must advance in the passes that write no part too, or numbering would depend on
        // the mode.
        EXPECT_EQ(pass.pin, 5) << r.mode;
        EXPECT_EQ(pass.part, 2) << r.mode;
        if (r.mode == 1) {
            // The via stands beyond pin 2, its pad as wide as the body (never below the load
            // feed line's 1100 um).
            EXPECT_EQ(g.polygons[0].points[0].y, 200 + 500);
            EXPECT_EQ(g.polygons[0].points[1].y, 200 + 500 + 1100);
            // The 1100 um pad is centred on the part's x, hence 550 to the left of 100.
            EXPECT_EQ(g.polygons[0].points[0].x, 100 - 550);
        }
        if (r.mode == 2) {
            // SBOX is the body: 1100 wide about x = 100, so -450 to 650, and the full length from
            // 200 to 700. TWVALUE keeps the real width of 800. The label sits 800 to the right of
            // x and halfway along, at y = 450.
            const std::vector<std::string> want = {
                "SMD 0 \"C1\"", "ID 30", "GNDREF F", "TWTYPE CUST", "TWVALUE 800",
                "SBOX -450 650 200 700", "PBSHW N", "LPOS 900 450", "TYPE IDEAL CAP 1",
                "SMDP 0 100 200 T 3 1", "SMDP 0 100 700 B 4 2"};
            EXPECT_EQ(g.parts[0].lines, want);
        }
    }
}

TEST(SonnetParts, SeriesPartsAndTheComplexLoad)
{
    auto t = layout_fixtures::microstrip(0);
    std::string text;
    cocal_port_array cocal{};
    sonnet_pass pass(*t, microns(), text, 2, cocal);
    // The three parts share one pass, so their order fixes their numbers. The complex load writes
    // a single pin, number 2, yet uses up part 1 and pins 3 and 4, so the inductor becomes L2 with
    // pins 5 and 6 and the capacitor C3 with 7 and 8.
    write_sonnet_lumped_part(pass, 0, sonnet_part_kind::complex_load, false, 4, 9, 1100, 2200, 0, 0, 0);
    write_sonnet_lumped_part(pass, 2e-9, sonnet_part_kind::inductor, false, 4, 10, 800, 1600, 100, 50, -1);
    // Orientation 2 runs towards -y and takes a negative length: the part starts at y = 0 with its
    // B pin and ends at -400 with its T pin.
    write_sonnet_lumped_part(pass, 3e-12, sonnet_part_kind::capacitor, false, 2, 11, 800, -400, 0, 0, +1);
    const geometry g = read_geometry(text);
    ASSERT_EQ(g.parts.size(), 3u);
    const std::vector<std::string> comp = {"SMD 0 \"COMP1\"", "ID 9", "GNDREF B", "TWTYPE CUST",
                                           "TWVALUE 1100", "SBOX 550 1650 -550 550", "PBSHW N",
                                           "LPOS 1100 -275", "TYPE SPARAM 1", "SMDP 0 0 0 L 2 1"};
    EXPECT_EQ(g.parts[0].lines, comp);
    // Orientation 4 with label shift -1: label 7/16 of the length on the +y side.
    const std::vector<std::string> ind = {"SMD 0 \"L2\"", "ID 10", "GNDREF F", "TWTYPE CUST",
                                          "TWVALUE 800", "SBOX 500 1300 -350 450", "PBSHW N",
                                          "LPOS 900 750", "TYPE IDEAL IND 2",
                                          "SMDP 0 100 50 L 5 1", "SMDP 0 1700 50 R 6 2"};
    EXPECT_EQ(g.parts[1].lines, ind);
    const std::vector<std::string> cap = {"SMD 0 \"C3\"", "ID 11", "GNDREF F", "TWTYPE CUST",
                                          "TWVALUE 800", "SBOX -550 550 -400 0", "PBSHW N",
                                          "LPOS 800 -200", "TYPE IDEAL CAP 3",
                                          "SMDP 0 0 0 B 7 1", "SMDP 0 0 -400 T 8 2"};
    EXPECT_EQ(g.parts[2].lines, cap);
}

// ---- stubs --------------------------------------------------------------------------------

struct stub_run {
    // The pass lives only inside draw_stub, so the extents and the port count are copied out here.
    std::string text;
    cocal_port_array cocal{};
    // The -1 start tells an untouched width from the 0 that a stacked stub reports.
    double wl = -1, wr = -1, ymin = 0, ymax = 0;
    // id is passed by reference: it goes in as the first id to use and comes back as the last one,
    // to which the caller adds 1.
    int id = 8, ports = 0;
};

// A stub at junction 0 of a 5 mm line 1 mm wide (feed lines 1.1 mm), its left edge at x = 1000.
stub_run draw_stub(const tstub& s, bool flip, bool stacked, bool cocal, double cell_y = 300,
                   int position = 0)
{
    auto t = layout_fixtures::microstrip(0);
    layout_fixtures::line(t->seg[0], 5 * mm, 1 * mm);
    stub_run r;
    sonnet_pass pass(*t, microns(), r.text, 1, r.cocal);
    // Has to be set before the stub is written, because the cut for a co-calibrated port is placed
    // from this cell height.
    pass.grid.soncelly = cell_y;
    write_sonnet_stub(pass, s, position, 1, 1000, 0, r.wl, r.wr, flip, stacked, r.id, cocal);
    r.ymin = pass.ymin;
    r.ymax = pass.ymax;
    r.ports = pass.ncocalport;
    return r;
}

// The counts fit an arc in steps of 5 degrees, with at least one step. 90 degrees gives 18 steps,
// so 19 arc points, 2 at the base and the closing one: 22. 62.5 degrees is 12.5 steps and gets 12,
// so 16 points; 2 degrees gets one step and 5 points.
TEST(SonnetStubs, RadialVertexCount)
{
    struct row {
        double degrees;
        int vertices;
    } rows[] = {{90, 22}, {2, 5}, {62.5, 16}, {197, 43}};
    for (const row& r : rows) {
        tstub s;
        layout_fixtures::shaped(s, 2, 4 * mm, 1 * mm, r.degrees, 0.2 * mm);
        const geometry g = read_geometry(draw_stub(s, false, false, false).text);
        expect_well_formed(g, "radial");
        ASSERT_EQ(g.polygons.size(), 1u);
        EXPECT_EQ(g.polygons[0].count, r.vertices) << r.degrees;
    }
}

TEST(SonnetStubs, StraightStubAndItsMirror)
{
    tstub s;
    layout_fixtures::straight(s, 4 * mm, 1 * mm);
    for (bool flip : {false, true}) {
        const stub_run r = draw_stub(s, flip, false, false);
        EXPECT_EQ(r.wl, 1100);  // the feed line before junction 0
        EXPECT_EQ(r.wr, 1000);
        const double k = flip ? -1 : 1;
        const geometry g = read_geometry(r.text);
        ASSERT_EQ(g.polygons.size(), 1u);
        const auto& p = g.polygons[0].points;
        EXPECT_EQ(p[0].y, k * 550);  // the wider line's edge
        // The stub's 4000 um length counts from the line's edge at 550, not from the centre line.
        EXPECT_EQ(p[1].y, k * 4550);
        EXPECT_EQ(p[2].x, 2000);
        // The extents take in the main line's edge on the side opposite the stub as well, 550 from
        // the centre.
        EXPECT_EQ(r.ymin, flip ? -4550 : -550);
        EXPECT_EQ(r.ymax, flip ? 550 : 4550);
        // A single polygon leaves the id where it was, since moving on to the next is the caller's
        // step.
        EXPECT_EQ(r.id, 8);
    }
}

// The stub runs from 550 to 4550, so its middle is 2550, or 8.5 cells of 300. The first half ends
// at 8 cells, 2400, and the second starts one cell on at 2700. The flipped stub mirrors these
// distances: its cut is at -2400, nearer the line, and not at the lower grid line, -2700.
TEST(SonnetStubs, CoCalibratedCut)
{
    tstub s;
    // The last argument grounds the stub, which adds the pad and the via to its two halves.
    layout_fixtures::straight(s, 4 * mm, 1 * mm, true);
    struct row {
        bool flip;
        double cut, far_side;
    } rows[] = {{false, 2400, 2700}, {true, -2400, -2700}};  // the middle at +-2550, cells of 300
    for (const row& w : rows) {
        const stub_run r = draw_stub(s, w.flip, false, true);
        const geometry g = read_geometry(r.text);
        expect_well_formed(g, "cut stub");
        ASSERT_EQ(g.polygons.size(), 4u);  // two halves, via pad, via
        EXPECT_EQ(g.polygons[0].id, 8);
        EXPECT_EQ(g.polygons[0].points[1].y, w.cut);
        EXPECT_EQ(g.polygons[1].id, 9);
        EXPECT_EQ(g.polygons[1].points[0].y, w.far_side);
        EXPECT_EQ(g.polygons[2].id, 9);  // the pad shares the second half's id
        EXPECT_EQ(r.id, 9);
        ASSERT_EQ(r.ports, 1);
        // The port sits on the first half, on edge 1, which is the cut edge, at the middle of the
        // stub's width: 1000 + 500 = 1500.
        EXPECT_EQ(r.cocal[1].poly, 8);
        EXPECT_EQ(r.cocal[1].edge, 1);
        EXPECT_EQ(r.cocal[1].x, 1500);
        EXPECT_EQ(r.cocal[1].y, w.cut);
        EXPECT_EQ(r.cocal[1].label, 'A');
        // The pad half a stub width beyond the end counts in the extents.
        EXPECT_EQ(w.flip ? r.ymin : r.ymax, (w.flip ? -1 : 1) * 5050);
    }
}

// A stacked stub continues from another stub, so it begins at the y it is given instead of at a
// line's edge and reports no line widths.
TEST(SonnetStubs, StackedStubStartsAtItsBase)
{
    tstub s;
    layout_fixtures::shaped(s, 1, 3 * mm, 1 * mm, 60, 0);
    const stub_run r = draw_stub(s, false, true, false);
    EXPECT_EQ(r.wl, 0);
    EXPECT_EQ(r.wr, 0);
    const geometry g = read_geometry(r.text);
    ASSERT_EQ(g.polygons.size(), 1u);
    const auto& p = g.polygons[0].points;
    EXPECT_EQ(p[0].y, 0);
    // The 60 degree flare opens by 30 degrees on either side, so the left corner moves out by 3000
    // * tan(30), about 1732, to x = -732.
    EXPECT_NEAR(p[1].x, 1000 - 3000 * std::tan(layout_fixtures::pi / 6), tol);
    EXPECT_EQ(p[1].y, 3000);
}

TEST(SonnetStubs, OutsideThePositionsNothingHappens)
{
    tstub s;
    layout_fixtures::straight(s, 4 * mm, 1 * mm);
    // The layout has junction 0 alone, so these are the positions just before and just after the
    // valid range.
    for (int position : {-1, 1}) {
        const stub_run r = draw_stub(s, false, false, true, 300, position);
        EXPECT_TRUE(r.text.empty());
        // The extents still hold their start values, chosen so that the first real y replaces
        // both.
        EXPECT_EQ(r.ymin, 1e300);
        EXPECT_EQ(r.ymax, -1e300);
        EXPECT_EQ(r.id, 8);
    }
}

// The part itself belongs to the parts pass. In the polygon pass used here, what remains is the
// grounding pad and its via beyond the part's 2000 um length.
TEST(SonnetStubs, LumpedStubBecomesAPartWithItsVia)
{
    tstub s;
    layout_fixtures::lumped(s, false, 1e-12);
    s.stubWid = 0.2 * mm;  // narrower than half the load feed line
    const stub_run r = draw_stub(s, false, false, false);
    const geometry g = read_geometry(r.text);
    ASSERT_EQ(g.polygons.size(), 2u);
    // Pad and via take the walk's id and the next one; the pad is as wide as the load feed.
    EXPECT_EQ(g.polygons[0].id, 8);
    EXPECT_EQ(g.polygons[1].id, 9);
    EXPECT_EQ(g.polygons[0].points[0].y, 550 + 2000);
    EXPECT_EQ(g.polygons[0].points[1].y, 550 + 2000 + 1100);
    EXPECT_EQ(r.ymax, 550 + 2000 + 550);  // the terminal width, half the load feed
}

// ---- segments -----------------------------------------------------------------------------

struct segment_run {
    std::string text;
    cocal_port_array cocal{};
    int id = 10, ports = 0;
    double ymin = 0, ymax = 0;
};

// Places the segments end to end from x = 1000, doing the caller's share of the work: moving x on
// by the length and the id by one after each segment. Positions count from 1, and their parity
// decides the side of a coupled line.
segment_run draw_segments(const std::vector<tseg>& segments, bool cocal, int mode = 1)
{
    // The fixture takes the highest segment index, not the number of segments.
    auto t = layout_fixtures::microstrip(static_cast<int>(segments.size()) - 1);
    segment_run r;
    sonnet_pass pass(*t, microns(), r.text, mode, r.cocal);
    double x = 1000;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        write_sonnet_segment(pass, segments[i], static_cast<int>(i) + 1, x, 0, r.id, 300, 300, cocal);
        // So is in metres, while x is in microns.
        x += static_cast<double>(segments[i].So) * 1e6;
        r.id += 1;
    }
    r.ports = pass.ncocalport;
    r.ymin = pass.ymin;
    r.ymax = pass.ymax;
    return r;
}

// Takes lengths in metres, as the fixtures do. iport selects the coupled-line configuration, with
// 0 for a plain line, and gap is the edge-to-edge distance to the coupled line.
tseg segment(double length, double width, int iport = 0, double gap = 0.2 * mm)
{
    tseg g;
    layout_fixtures::line(g, length, width);
    g.iport = iport;
    g.segGap = gap;
    return g;
}

// A segment without metal must not use up an id, or the gap-free numbering that
// EveryFixtureGivesAWellFormedBlock checks would be lost.
TEST(SonnetSegments, GapOnlyWritesNothingAndKeepsTheCount)
{
    tseg g = segment(5 * mm, 1 * mm);
    g.lgaponly = 1;
    const segment_run r = draw_segments({g}, false);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.id, 10);  // one lower, and the caller's usual +1
}

TEST(SonnetSegments, CutLineAndCoupledLinePorts)
{
    const segment_run r = draw_segments({segment(5 * mm, 1 * mm, 3), segment(4 * mm, 1 * mm, 3)}, true);
    const geometry g = read_geometry(r.text);
    expect_well_formed(g, "cut segments");
    // The first line runs from 1000 to 6000: the cut at the grid line left of its middle (3300),
    // the second half one cell later.
    EXPECT_EQ(g.polygons[0].points[2].x, 3300);
    EXPECT_EQ(g.polygons[1].points[0].x, 3600);
    EXPECT_EQ(g.polygons[1].points[2].x, 6000);
    // Both segments are cut in the main line and in the coupled line, two ports for each segment.
    // The two ports of a segment share a letter, and the next segment takes the next letter.
    ASSERT_EQ(r.ports, 4);
    const char letters[] = {'A', 'A', 'B', 'B'};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r.cocal[k].label, letters[k - 1]) << k;
        EXPECT_EQ(r.cocal[k].edge, 2);
    }
    EXPECT_EQ(r.cocal[1].poly, 10);
    EXPECT_EQ(r.cocal[1].x, 3300);
    EXPECT_EQ(r.cocal[1].y, 0);
    EXPECT_EQ(r.cocal[2].poly, 12);  // the coupled line (id + 1 after the line's port)
    // The centre of the coupled line: half the main line, the gap and half the coupled line, 500 +
    // 200 + 500.
    EXPECT_EQ(r.cocal[2].y, 1200);
}

// Expects the main line, the coupled line and two pad and via pairs with running ids. A via's
// first vertex lies at angle 0, so its x is the centre plus the radius, 0.35 * 600 = 210; its y is
// the centre itself, here 300 + 300 + 300 = 900 for the coupled line and 0 for the main line.
TEST(SonnetSegments, ConfigurationTwoViaSitsOnTheMainLine)
{
    const segment_run r = draw_segments({segment(6 * mm, 0.6 * mm, 2, 0.3 * mm)}, false);
    const geometry g = read_geometry(r.text);
    expect_well_formed(g, "configuration 2");
    ASSERT_EQ(g.polygons.size(), 6u);
    const std::vector<int> ids = {10, 11, 12, 13, 14, 15};
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(g.polygons[k].id, ids[k]);
    // The first via before the coupled line's start, the second at the main line's end.
    EXPECT_NEAR(g.polygons[3].points[0].x, 1000 + 210, tol);
    EXPECT_NEAR(g.polygons[3].points[0].y, 900, tol);
    EXPECT_NEAR(g.polygons[5].points[0].x, 7000 + 210, tol);
    EXPECT_NEAR(g.polygons[5].points[0].y, 0, tol);
}

TEST(SonnetSegments, BentArmIsMitred)
{
    struct row {
        int position;  // odd: coupled line on +y; even: on -y
        bool reversed;
        std::vector<vertex> outline;
    };
    tseg g = segment(5 * mm, 1 * mm, 1, 0.5 * mm);
    // Gives the coupled line its arm at right angles. seglrev, set per row below, moves the arm
    // from the end of the line to its start.
    g.lostub = 1;
    // D is the distance between the centre lines, 500 + 500 + 500 for half a width, the gap and
    // half a width; m is half the coupled line's width. The arm is 5000 long, measured from the
    // outer edge at D + m, and the corner is cut from (6000, D - m) to (7000, D + m).
    const double D = 1500, m = 500;
    const std::vector<row> rows = {
        {1, false, {{1000, D + m}, {1000, D - m}, {6000, D - m}, {7000, D + m}, {7000, D + m + 5000},
                    {6000, D + m + 5000}, {6000, D + m}, {1000, D + m}}},
        {2, true, {{1000, -D + m}, {0, -D - m}, {0, -D - m - 5000}, {1000, -D - m - 5000},
                   {1000, -D - m}, {6000, -D - m}, {6000, -D + m}, {1000, -D + m}}},
    };
    for (const row& w : rows) {
        g.seglrev = w.reversed ? 1 : 0;
        auto t = layout_fixtures::microstrip(3);
        std::string text;
        cocal_port_array cocal{};
        sonnet_pass pass(*t, microns(), text, 1, cocal);
        int id = 10;
        write_sonnet_segment(pass, g, w.position, 1000, 0, id, 300, 300, false);
        const geometry geo = read_geometry(text);
        expect_well_formed(geo, "arm");
        ASSERT_EQ(geo.polygons.size(), 2u);
        const auto& p = geo.polygons[1].points;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(p.size(), w.outline.size());
        for (std::size_t k = 0; k < p.size(); ++k) {
            EXPECT_EQ(p[k].x, w.outline[k].x) << w.position << " vertex " << k;
            EXPECT_EQ(p[k].y, w.outline[k].y) << w.position << " vertex " << k;
        }
        // Only the arm's far end widens the extents on its side.
        if (w.position == 1)
            EXPECT_EQ(pass.ymax, D + m + 5000);
        else
            EXPECT_EQ(pass.ymin, -D - m - 5000);
    }
}

// The cut splits the coupled line into a plain rectangle of 5 points and a half of 8 points that
// carries the arm. The arm belongs to the second half when it is at the end and to the first when
// reversed.
TEST(SonnetSegments, CutCoupledLineKeepsItsArmAtItsEnd)
{
    for (bool reversed : {false, true}) {
        tseg g = segment(5 * mm, 1 * mm, 1, 0.5 * mm);
        g.lostub = 1;
        g.seglrev = reversed ? 1 : 0;
        auto t = layout_fixtures::microstrip(3);
        std::string text;
        cocal_port_array cocal{};
        sonnet_pass pass(*t, microns(), text, 1, cocal);
        int id = 10;
        write_sonnet_segment(pass, g, 1, 1000, 0, id, 300, 300, true);
        const geometry geo = read_geometry(text);
        expect_well_formed(geo, "cut arm");
        ASSERT_EQ(geo.polygons.size(), 4u);  // line halves, coupled halves
        const polygon& first = geo.polygons[2];
        const polygon& second = geo.polygons[3];
        EXPECT_EQ(first.count, reversed ? 8 : 5) << reversed;
        EXPECT_EQ(second.count, reversed ? 5 : 8) << reversed;
        // The arm reaches 5 mm beyond the coupled line's outer edge at the line's start or end.
        const polygon& armed = reversed ? first : second;
        double far = 0;
        for (const vertex& v : armed.points) far = std::max(far, v.y);
        EXPECT_EQ(far, 1500 + 500 + 5000);
        // Collects the x range of the vertices at the arm's far end. Comparing with == is exact,
        // since far was taken from these same values.
        double arm_left = 1e300, arm_right = -1e300;
        for (const vertex& v : armed.points)
            if (v.y == far) arm_left = std::min(arm_left, v.x), arm_right = std::max(arm_right, v.x);
        EXPECT_EQ(arm_left, reversed ? 0 : 6000) << reversed;
        EXPECT_EQ(arm_right, reversed ? 1000 : 7000) << reversed;
        // The coupled line's port lies on the first half's cut edge.
        ASSERT_EQ(pass.ncocalport, 2);
        // Port 1 belongs to the main line, port 2 to the coupled line.
        const SonnetPort& port = cocal[2];
        EXPECT_EQ(port.poly, first.id);
        // Keeps the edge + 1 below inside the outline. The edge number can't be a constant here:
        // when the first half carries the arm, it has more vertices ahead of the cut.
        ASSERT_LT(port.edge + 1, first.count);
        EXPECT_EQ(first.points[port.edge].x, 3300) << reversed;
        EXPECT_EQ(first.points[port.edge + 1].x, 3300) << reversed;
        EXPECT_EQ(port.x, 3300);
    }
}

// Covers the combinations of inductor and capacitor. Both in parallel give two parts and no metal;
// both in series need one polygon between them. A lone capacitor with lumppar gives nothing here,
// because the walk places it on a junction pad, as ShuntCapacitorOnAPadKeepsX shows.
TEST(SonnetSegments, LumpedSegmentParts)
{
    struct row {
        int lind, lcap, lumppar;
        std::vector<std::string> names;
        std::size_t polygons;
    } rows[] = {
        {0, 1, 0, {"C1"}, 0}, {1, 0, 0, {"L1"}, 0}, {1, 1, 1, {"C1", "L2"}, 0},
        {1, 1, 0, {"C1", "L2"}, 1}, {0, 1, 1, {}, 0}, {0, 0, 0, {}, 0},
    };
    for (const row& r : rows) {
        tseg g = segment(2 * mm, 1 * mm);
        g.lump = 1;
        g.lind = r.lind;
        g.lcap = r.lcap;
        g.lumppar = r.lumppar;
        g.capval = 1e-12;
        g.indval = 1e-9;
        std::vector<std::string> names;
        std::size_t polygons = 0;
        for (int mode : {1, 2}) {
            const geometry geo = read_geometry(draw_segments({g}, false, mode).text);
            polygons += geo.polygons.size();
            // Cuts the name out of the header: 7 characters stand before it and one quote after
            // it, so SMD 0 "C1" with 10 characters leaves 2.
            for (const smd& p : geo.parts) names.push_back(p.lines[0].substr(7, p.lines[0].size() - 8));
        }
        EXPECT_EQ(names, r.names) << r.lind << r.lcap << r.lumppar;
        EXPECT_EQ(polygons, r.polygons) << r.lind << r.lcap << r.lumppar;
    }
}

// ---- the walk -----------------------------------------------------------------------------

struct named_fixture {
    const char* name;
    std::unique_ptr<transline> line;
};

// Builds new layouts on each call, so a test can change a setting such as SonSnap without
// affecting the others.
std::vector<named_fixture> walk_fixtures()
{
    using namespace layout_fixtures;
    std::vector<named_fixture> f;
    f.push_back({"stepped_low_pass", stepped_low_pass()});
    f.push_back({"stub_band_pass", stub_band_pass()});
    f.push_back({"shaped_stubs", shaped_stubs()});
    f.push_back({"single_junction", single_junction()});
    f.push_back({"coupled_corners", coupled_corners()});
    f.push_back({"paired_and_stacked", paired_and_stacked()});
    f.push_back({"lumped_parts", lumped_parts()});
    // Ns is -1, a layout without segments; tests that need metal from a segment skip it.
    f.push_back({"empty", microstrip(-1)});
    f.push_back({"realised_low_pass", realised_low_pass()});
    return f;
}

TEST(SonnetWalk, EveryFixtureGivesAWellFormedBlock)
{
    for (const named_fixture& f : walk_fixtures()) {
        const walk_run polygons = walk(*f.line, 1);
        const geometry g = read_geometry(polygons.text);
        expect_well_formed(g, f.name);
        EXPECT_TRUE(g.ended) << f.name;
        EXPECT_TRUE(g.parts.empty()) << f.name;
        // Debug ids run from 8 without a gap or a repeat, and the counter counts them.
        for (std::size_t k = 0; k < g.polygons.size(); ++k)
            EXPECT_EQ(g.polygons[k].id, 8 + static_cast<int>(k)) << f.name << " polygon " << k;
        EXPECT_EQ(polygons.counter, static_cast<int>(g.polygons.size())) << f.name;
        EXPECT_TRUE(polygons.result.ok);

        // The measuring and the parts passes reach the same counter and measurements, the
        // first writing nothing and the second only the parts.
        const walk_run measure = walk(*f.line, 0);
        EXPECT_TRUE(measure.text.empty()) << f.name;
        const walk_run parts = walk(*f.line, 2);
        const geometry pg = read_geometry(parts.text);
        EXPECT_TRUE(pg.polygons.empty()) << f.name;
        // The closing line of the block comes from the polygon pass alone, so the parts pass must
        // not write it a second time.
        EXPECT_FALSE(pg.ended) << f.name;
        // Parts refer to polygons by id, so a pass that counted differently would give them wrong
        // ids. The comparison is exact because the passes do the same arithmetic.
        for (const walk_run* r : {&measure, &parts}) {
            EXPECT_EQ(r->counter, polygons.counter) << f.name;
            EXPECT_EQ(r->result.x, polygons.result.x) << f.name;
            EXPECT_EQ(r->result.height, polygons.result.height) << f.name;
            EXPECT_EQ(r->y, polygons.y) << f.name;
            EXPECT_EQ(r->output.poly, polygons.output.poly) << f.name;
            EXPECT_EQ(r->output.x, polygons.output.x) << f.name;
        }
    }
}

TEST(SonnetWalk, HeightIsTheMetalExtent)
{
    for (const named_fixture& f : walk_fixtures()) {
        // lumped_parts is left out because a lumped stub's extents can stop short of its pad: 3100
        // against 3650 in LumpedStubBecomesAPartWithItsVia.
        if (f.line->Ns < 0 || std::string(f.name) == "lumped_parts") continue;
        const walk_run r = walk(*f.line, 1);
        double lo = 1e300, hi = -1e300, left = 1e300, right = -1e300;
        // The range is a member of the temporary geometry, which keeps the whole object alive for
        // the loop. Vias are left out, since the height is that of lines and pads.
        for (const polygon& p : read_geometry(r.text).polygons)
            if (!p.via)
                for (const vertex& v : p.points) {
                    lo = std::min(lo, v.y);
                    hi = std::max(hi, v.y);
                    left = std::min(left, v.x);
                    right = std::max(right, v.x);
                }
        EXPECT_NEAR(r.result.height, hi - lo, 1e-6) << f.name;
        EXPECT_NEAR(r.y, -lo, 1e-6) << f.name;
        // The feed lines reach both box walls.
        EXPECT_EQ(left, 0) << f.name;
        EXPECT_NEAR(right, r.result.x, 1e-6) << f.name;
        EXPECT_EQ(r.input.x, 0) << f.name;
        EXPECT_NEAR(r.output.x, r.result.x, 1e-6) << f.name;
    }
}

TEST(SonnetWalk, SnappedVerticesLieOnTheGrid)
{
    for (const named_fixture& f : walk_fixtures()) {
        f.line->orvex_discretes.SonSnap = 1;
        // The start y of 5003 is off the 25 um grid on purpose, so vertices that were not snapped
        // would be caught.
        const walk_run r = walk(*f.line, 1, 5003, 25);
        for (const polygon& p : read_geometry(r.text).polygons) {
            if (p.via) continue;  // the round via is not snapped
            for (const vertex& v : p.points) {
                EXPECT_NEAR(v.x / 25, std::round(v.x / 25), 1e-9) << f.name << " " << p.id;
                EXPECT_NEAR(v.y / 25, std::round(v.y / 25), 1e-9) << f.name << " " << p.id;
            }
        }
    }
}

TEST(SonnetWalk, StraightLineLayout)
{
    // Input feed from the wall to the buffer, lead-in, the line, lead-out, output feed.
    auto t = layout_fixtures::microstrip(0);
    layout_fixtures::line(t->seg[0], 5 * mm, 1 * mm);
    const walk_run r = walk(*t, 1, 0);
    const geometry g = read_geometry(r.text);
    ASSERT_EQ(g.polygons.size(), 5u);
    // 3556 um. From there the edges follow at 4106, 9106 and 9656, and the right wall is at 13212.
    // The lead-in and lead-out are 550 long, half the width of the 1100 um feed.
    const double b = 7 * 508;  // default buffer
    EXPECT_EQ(g.polygons[0].points[2].x, b);
    EXPECT_EQ(g.polygons[1].points[0].x, b);
    EXPECT_EQ(g.polygons[1].points[2].x, b + 550);
    EXPECT_EQ(g.polygons[2].points[2].x, b + 550 + 5000);
    EXPECT_EQ(g.polygons[4].points[2].x, b + 550 + 5000 + 550 + b);
    EXPECT_EQ(r.result.x, 2 * b + 6100);
    // The feed lines are wider than the 1000 um line, so they set the height.
    EXPECT_EQ(r.result.height, 1100);
    EXPECT_EQ(r.input.poly, 8);
    EXPECT_EQ(r.input.edge, 0);
    EXPECT_EQ(r.output.poly, 12);
    EXPECT_EQ(r.output.edge, 2);
    EXPECT_EQ(r.output.y, 0);
}

// A line's outline starts with its left side, edge 0. A pad's outline starts along a horizontal
// side, so its left side comes last, as edge 3. The port lands on the left side in both cases.
TEST(SonnetWalk, AutoGroundedInputTakesTheFirstPadOrLine)
{
    struct row {
        const char* name;
        std::unique_ptr<transline> line;
        int edge;
    };
    std::vector<row> rows;
    rows.push_back({"pad", layout_fixtures::single_junction(), 3});
    rows.push_back({"line", layout_fixtures::stepped_low_pass(), 0});
    for (row& w : rows) {
        walk_run r;
        // The port type has to be set before the walk, which decides from it whether to draw the
        // input feed.
        r.input.porttype = 1;
        r.result = write_sonnet_polygons(*w.line, r.counter, r.input, r.output, r.cocal, 1, microns(), r.y,
                                         500, r.text, 10, 10, 256, {});
        const geometry g = read_geometry(r.text);
        // No input feed: the lead-in comes first (id 8) and the port sits on the next polygon.
        EXPECT_EQ(g.polygons[0].points[0].x, 7 * 508) << w.name;
        EXPECT_EQ(r.input.edge, w.edge) << w.name;
        EXPECT_EQ(r.input.x, 7 * 508 + 550) << w.name;
        EXPECT_EQ(r.input.porttype, 1) << w.name;
        EXPECT_GT(r.input.poly, 8) << w.name;
    }
}

// With equal lines the pad is a rectangle. At a step it gets two more corners: the 1 mm line ends
// at 500 from the centre and the 2 mm line at 1000, and the side without the stub changes between
// the two at the middle of the pad.
TEST(SonnetWalk, JunctionPads)
{
    struct row {
        const char* name;
        double left, right;
        bool up;
        int vertices;
    } rows[] = {{"equal lines", 1 * mm, 1 * mm, false, 5},
                {"step, stub down", 1 * mm, 2 * mm, false, 7},
                {"step, stub up", 1 * mm, 2 * mm, true, 7}};
    for (const row& w : rows) {
        auto t = layout_fixtures::microstrip(1);
        layout_fixtures::line(t->seg[0], 3 * mm, w.left);
        layout_fixtures::line(t->seg[1], 3 * mm, w.right);
        layout_fixtures::straight(t->stub[1][1], 3 * mm, 1 * mm);
        t->stub[1][1].stublpointup = w.up;
        const walk_run r = walk(*t, 1, 0);
        const geometry g = read_geometry(r.text);
        // Feed, lead-in, line 0, stub, pad, line 1, lead-out, feed.
        ASSERT_EQ(g.polygons.size(), 8u) << w.name;
        const polygon& pad = g.polygons[4];
        EXPECT_EQ(pad.count, w.vertices) << w.name;
        if (w.vertices == 7) {
            // The stub's side is flat at the wider line's edge; the other side steps at the middle.
            const double flat = w.up ? -1000 : 1000;
            EXPECT_EQ(pad.points[0].y, flat) << w.name;
            EXPECT_EQ(pad.points[1].y, flat) << w.name;
            EXPECT_EQ(pad.points[2].y, -flat) << w.name;
            EXPECT_EQ(pad.points[4].y, -flat / 2) << w.name;
            EXPECT_EQ(pad.points[3].x, pad.points[0].x + 500) << w.name;
        }
    }
}

// Junctions joined by a zero-length line share one place on the layout. They draw both stubs but a
// single pad, as wide as the wider stub.
TEST(SonnetWalk, PairedJunctionsDrawOnePad)
{
    auto t = layout_fixtures::paired_and_stacked();
    const walk_run r = walk(*t, 1, 0);
    const geometry g = read_geometry(r.text);
    // Feed, lead-in, line 0; junction 1: row-2 stub, stacked stub, pad, via, junction pad;
    // line 1; junction 2 stub (no pad); junction 3 stub, one pad; line 3, line 4, lead-out, feed.
    ASSERT_EQ(g.polygons.size(), 16u);
    const polygon& first = g.polygons[9];
    const polygon& second = g.polygons[10];
    // The first hangs down centred under the wider second, which points up.
    EXPECT_GT(first.points[1].y, 0);
    EXPECT_LT(second.points[1].y, 0);
    // Half the difference of the widths, (2000 - 1000) / 2, which centres the narrow stub on the
    // wide one.
    EXPECT_EQ(first.points[0].x - second.points[0].x, 500);
    const polygon& pad = g.polygons[11];
    EXPECT_EQ(pad.count, 5);
    EXPECT_EQ(pad.points[1].x - pad.points[0].x, 2000);
    EXPECT_EQ(pad.points[0].x, second.points[0].x);
}

TEST(SonnetWalk, ShuntCapacitorOnAPadKeepsX)
{
    auto t = layout_fixtures::microstrip(2);
    for (int i = 0; i <= 2; ++i) layout_fixtures::line(t->seg[i], 4 * mm, 1 * mm);
    tseg& c = t->seg[1];
    // A capacitor in parallel without an inductor: the segment writer leaves it alone, and the
    // walk hangs it on the pad without moving x on.
    c.lump = c.lcap = c.lumppar = 1;
    c.capval = 1e-12;
    const walk_run r = walk(*t, 1, 0);
    const geometry g = read_geometry(r.text);
    // Feed, lead-in, line 0, pad, via pad, via, line 2, lead-out, feed.
    ASSERT_EQ(g.polygons.size(), 9u);
    const double pad_left = g.polygons[3].points[0].x;
    EXPECT_EQ(g.polygons[2].points[2].x, pad_left);
    EXPECT_EQ(g.polygons[6].points[0].x, pad_left);  // the next line starts at the pad's left edge
    const walk_run parts = walk(*t, 2, 0);
    const geometry pg = read_geometry(parts.text);
    ASSERT_EQ(pg.parts.size(), 1u);
    EXPECT_EQ(pg.parts[0].lines[0], "SMD 0 \"C1\"");
    // The feed, lead-in, line and pad take 8 to 11, so 12 is the via's pad, and the part carries
    // that pad's id.
    EXPECT_EQ(pg.parts[0].lines[1], "ID 12");
}

// The load takes the place of the lead-out and the output feed, which makes two polygons fewer.
// Its pin 2 stands where the output port would be, at the main line's y of 5000.
TEST(SonnetWalk, FullComplexLoadHasNoOutputFeed)
{
    auto t = layout_fixtures::stepped_low_pass();
    const walk_run plain = walk(*t, 1);
    t->lzmode = 1;
    t->son_export_mode = 1;
    const walk_run loaded = walk(*t, 1);
    // Adding on the smaller side avoids a subtraction of unsigned sizes, which could wrap round.
    EXPECT_EQ(read_geometry(loaded.text).polygons.size() + 2, read_geometry(plain.text).polygons.size());
    const walk_run parts = walk(*t, 2);
    const geometry g = read_geometry(parts.text);
    ASSERT_EQ(g.parts.size(), 1u);
    EXPECT_EQ(g.parts[0].lines[0], "SMD 0 \"COMP1\"");
    // The cast drops a fraction, so this text matches as long as the port lies on a whole micron.
    EXPECT_EQ(g.parts[0].lines.back(), "SMDP 0 " + std::to_string(static_cast<int>(loaded.output.x)) + " 5000 L 2 1");
}

// With nothing drawn the extents keep their start values of 1e300 and -1e300. Their distance is
// 2e300 and minus the lowest y is -1e300, so callers see these numbers and not zero. x stops after
// the input buffer.
TEST(SonnetWalk, SpecialTopologyWritesNothing)
{
    auto t = layout_fixtures::stub_band_pass();
    t->topology_kind = 2;
    const walk_run r = walk(*t, 1);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.result.height, 2e300);
    EXPECT_EQ(r.y, -1e300);
    EXPECT_EQ(r.result.x, 7 * 508);
}

// The measuring pass keeps the y it is given; the polygon pass replaces it with the middle of the
// box, 512 cells * 10 / 2 = 2560.
TEST(SonnetWalk, SymmetricLayoutIsCentredInTheBox)
{
    auto t = layout_fixtures::stub_band_pass();
    t->orvex_discretes.SonSym = 1;
    t->stubs_equal = 1;
    const walk_run measure = walk(*t, 0, 1234, 10, 512);
    const walk_run polygons = walk(*t, 1, 1234, 10, 512);
    EXPECT_EQ(measure.output.y, 1234);
    EXPECT_EQ(polygons.output.y, 2560);
}

TEST(SonnetWalk, LastJunctionWithoutAPredecessor)
{
    // One junction (Ns = 0) with a zero-length segment: nothing before it is read.
    auto t = layout_fixtures::single_junction();
    t->seg[0].So = 0;
    const walk_run r = walk(*t, 1, 0);
    expect_well_formed(read_geometry(r.text), "Ns = 0");
    EXPECT_TRUE(r.result.ok);
}

TEST(SonnetWalk, SymmetricPairRecordsOnePortForBothStubs)
{
    // Equal stubs at 1 and 2 joined by a zero-length line: with symmetry the first stub of the
    // pair records no port of its own; its id is used all the same.
    auto t = layout_fixtures::microstrip(3);
    for (int i = 0; i <= 3; ++i) layout_fixtures::line(t->seg[i], i == 1 ? 0 : 4 * mm, 1 * mm);
    layout_fixtures::straight(t->stub[1][1], 6 * mm, 1 * mm);
    layout_fixtures::straight(t->stub[1][2], 6 * mm, 1 * mm);
    // Both flags are set to get co-calibrated ports, here and in the port limit test below.
    t->orvex_discretes.cocal_ports = t->orvex_discretes.cocal_ports_b = 1;
    t->stubs_equal = 1;
    const auto stub_ports = [](const walk_run& r) {
        int n = 0;
        // Stub ports lie on edge 1 and segment ports on edge 2, so the edge number picks out the
        // stubs.
        for (int k = 1; k <= r.result.ncocalport; ++k) n += r.cocal[k].edge == 1 ? 1 : 0;
        return n;
    };
    t->orvex_discretes.SonSym = 0;  // on by default
    const walk_run plain = walk(*t, 1);
    t->orvex_discretes.SonSym = 1;
    const walk_run mirrored = walk(*t, 1);
    EXPECT_EQ(stub_ports(plain), 2);
    EXPECT_EQ(stub_ports(mirrored), 1);
    EXPECT_EQ(mirrored.counter, plain.counter);
}

// 51 segments with two ports each ask for 102. Index 0 of the array is not used, so it holds
// max_cocal_ports - 1; the walk stops recording there and reports the failure through ok.
TEST(SonnetWalk, TooManyCoCalibratedPortsRefuse)
{
    auto t = layout_fixtures::microstrip(50);
    for (int i = 0; i <= 50; ++i) {
        layout_fixtures::line(t->seg[i], 2 * mm, 1 * mm);
        t->seg[i].iport = 3;
        t->seg[i].segGap = 0.2 * mm;
    }
    t->orvex_discretes.cocal_ports = t->orvex_discretes.cocal_ports_b = 1;
    const walk_run r = walk(*t, 1);
    EXPECT_FALSE(r.result.ok);
    EXPECT_EQ(r.result.ncocalport, max_cocal_ports - 1);
    // Half as many sections fit.
    t->Ns = 40;
    const walk_run fits = walk(*t, 1);
    EXPECT_TRUE(fits.result.ok);
    EXPECT_EQ(fits.result.ncocalport, 82);
}

// The writers must print a decimal point whatever the C locale says. The reference texts have to
// be made before the locale is switched, or both sides would be formatted the same way and prove
// nothing.
TEST(SonnetWalk, SameTextInACommaDecimalLocale)
{
    auto t = layout_fixtures::shaped_stubs();
    t->orvex_discretes.SonSnap = 1;
    // A cell of 2.5 lets vertices fall on half microns, so a decimal separator can appear in the
    // text.
    const std::string polygons = walk(*t, 1, 5000.5, 2.5).text;
    const std::string parts = walk(*layout_fixtures::lumped_parts(), 2).text;
    const calvera_test::comma_locale german(LC_ALL);
    if (!german.active()) GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(walk(*t, 1, 5000.5, 2.5).text, polygons);
    EXPECT_EQ(walk(*layout_fixtures::lumped_parts(), 2).text, parts);
}

}  // namespace

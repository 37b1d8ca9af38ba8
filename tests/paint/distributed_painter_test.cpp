// The distributed painter: the layout walk (scale, widths, extents, sector stubs), the texts of
// line sections and stubs (unit conversions, "Invalid", the 30 degree lean, drawn lengths),
// the frame (recommendations, termination tables, RMS lines, empty designs, the diplexer
// carry, the layout fit) as placed shapes, and the drawing on a window, a printer page and the
// clipboard image, on a recording.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/line_state.h"
#include "distributed_fixture.h"
#include "numeric/number_text.h"
#include "paint/distributed_painter.h"
#include "paint/formula_painter.h"
#include "paint_fixture.h"
#include "platform/printer.h"

namespace {

// Six pixels per character, twelve high: a fixed measure for the pure tests.
TSize fixed_measure(const std::string& s) { return {static_cast<int>(s.size()) * 6, 12}; }
text_extent sized_fixed_measure(const std::string& s, int) { return {static_cast<int>(s.size()) * 6, 12}; }

layout_walk walk(const transline& t, int u = 70, int x0 = 100, int y0 = 300) {
    transline& w = const_cast<transline&>(t);
    w.draw_unit = u;
    return distributed_layout_walk(t, x0, y0, 1);
}

std::vector<dist_item> of_part(const std::vector<dist_item>& items, dist_part part) {
    std::vector<dist_item> out;
    for (const dist_item& it : items)
        if (it.part == part) out.push_back(it);
    return out;
}

const dist_item* text_item(const std::vector<dist_item>& items, const std::string& text) {
    for (const dist_item& it : items)
        if (it.part == dist_part::text && it.text == text) return &it;
    return nullptr;
}

bool has_text_starting(const std::vector<dist_item>& items, const std::string& head) {
    for (const dist_item& it : items)
        if (it.part == dist_part::text && it.text.rfind(head, 0) == 0) return true;
    return false;
}

// ---- the layout walk ----

TEST(DistributedLayoutWalk, ScaleComesFromTheMeanLengthWithItsFallback) {
    auto t = stepped_lowpass();
    t->draw_unit = 70;
    EXPECT_NEAR(static_cast<double>(layout_mean_length(*t)), 0.02 / 5, 1e-15);
    EXPECT_NEAR(walk(*t).scale, 70 / 0.004, 1e-6);

    // Nothing of any length: the 1e-5 fallback keeps the scale finite.
    transline empty;
    empty.Ns = 2;
    empty.draw_unit = 70;
    EXPECT_EQ(layout_mean_length(empty), 1e-5L);
    EXPECT_NEAR(walk(empty).scale, 7e6, 1e-6);

    // Only stub widths: their mean.
    transline stubs;
    stubs.Ns = 2;
    stubs.draw_unit = 70;
    fixture_shunt_stub(stubs.stub[1][1], 0.0L, 0.002L);
    fixture_shunt_stub(stubs.stub[1][2], 0.0L, 0.004L);
    EXPECT_NEAR(static_cast<double>(layout_mean_length(stubs)), 0.003, 1e-15);

    // A lumped series row-1 stub counts the filter's mean length.
    auto l = stepped_lowpass();
    l->stub[1][2].stubval = 1;
    l->stub[1][2].stublump = 1;
    l->stub[1][2].stubori = 1;
    l->draw_unit = 70;
    const long double expected = (0.02L + l->mean_length()) / 6;
    EXPECT_NEAR(static_cast<double>(layout_mean_length(*l)), static_cast<double>(expected), 1e-12);
}

TEST(DistributedLayoutWalk, MeasuredExtentsAreTheDrawnOnes) {
    for (int k = 0; k < 3; ++k) {
        auto t = k == 0 ? stepped_lowpass() : stub_bandpass(k == 1);
        const layout_walk w = walk(*t);
        ASSERT_TRUE(w.walked);
        int right = 100, top = 300, bottom = 300;
        // The conductor pattern: every shape but the two port markers (first and last).
        ASSERT_GE(w.items.size(), 2u);
        ASSERT_EQ(w.items.front().path.size(), 3u);
        ASSERT_EQ(w.items.back().path.size(), 3u);
        for (std::size_t n = 1; n + 1 < w.items.size(); ++n) {
            const dist_item& it = w.items[n];
            if (it.part == dist_part::rect) {
                right = std::max(right, it.x2);
                top = std::min(top, it.y);
                bottom = std::max(bottom, it.y2);
            }
            for (const TPoint& p : it.path) {
                right = std::max(right, p.X);
                top = std::min(top, p.Y);
                bottom = std::max(bottom, p.Y);
            }
        }
        EXPECT_EQ(w.width, right - 100);
        EXPECT_LE(w.y_min, top);
        EXPECT_GE(w.y_max, bottom);
        // The drawing entry reports what the walk measured.
        int width = -1, y_max = 0, y_min = 0;
        double scale = 0;
        draw_distributed_layout(*t, false, 100, 300, width, y_max, y_min, scale, false);
        EXPECT_EQ(width, w.width);
        EXPECT_EQ(y_max, w.y_max);
        EXPECT_EQ(y_min, w.y_min);
        EXPECT_EQ(scale, w.scale);
    }
}

TEST(DistributedLayoutWalk, SectionsAreRectanglesToScale) {
    auto t = stepped_lowpass();
    const layout_walk w = walk(*t);
    const auto rects = of_part(w.items, dist_part::rect);
    ASSERT_EQ(rects.size(), 5u);
    const long double s = w.scale;
    // Each edge is the nearest pixel of its distance from the input port (ties either way), so
    // the rounding of one piece does not carry into the next: the five pieces end at 20 mm to
    // the pixel.
    const double near = 0.5 + 1e-6;
    long double start = 0;
    for (int i = 0; i <= 4; ++i) {
        const long double end = start + t->seg[i].So;
        const long double half = t->seg[i].segWid / 2;
        EXPECT_NEAR(rects[i].x, static_cast<double>(100 + s * start), near) << i;
        EXPECT_NEAR(rects[i].x2, static_cast<double>(100 + s * end), near) << i;
        EXPECT_NEAR(rects[i].y, static_cast<double>(300 - s * half), near) << i;
        EXPECT_NEAR(rects[i].y2, static_cast<double>(300 + s * half), near) << i;
        if (i > 0) {
            EXPECT_EQ(rects[i].x, rects[i - 1].x2) << "pieces meet";
        }
        EXPECT_EQ(rects[i].fill, layout_grey);
        start = end;
    }
    EXPECT_NEAR(w.width, static_cast<double>(s * 0.020L), near);
    // Port triangles at both ends, their tips on the centre line.
    const auto tri = of_part(w.items, dist_part::polygon);
    ASSERT_EQ(tri.size(), 2u);
    EXPECT_EQ(tri.front().path[0], (TPoint{100, 300}));
    EXPECT_EQ(tri.back().path[0], (TPoint{100 + w.width, 300}));
}

TEST(DistributedLayoutWalk, APieceWithoutWidthIsAWhitePlaceholder) {
    // A section: a tenth of its length high; a stub: a fifth of the unit wide.
    auto t = stepped_lowpass();
    t->seg[2].segWid = 0;
    const layout_walk w = walk(*t);
    const auto rects = of_part(w.items, dist_part::rect);
    ASSERT_EQ(rects.size(), 5u);
    const int L = rects[2].x2 - rects[2].x;
    EXPECT_NEAR(L, w.scale * 0.006, 1.0);
    EXPECT_EQ(rects[2].fill, clWhite);
    EXPECT_EQ(rects[2].y2 - rects[2].y, 2 * (L / 20));
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(rects[i].fill, layout_grey) << i;

    auto b = stub_bandpass();
    b->stub[1][2].stubWid = -1;
    const layout_walk v = walk(*b);
    int white = 0;
    for (const dist_item& r : of_part(v.items, dist_part::rect))
        if (r.fill == clWhite) {
            ++white;
            EXPECT_EQ(r.x2 - r.x, 2 * (70 / 10));
            EXPECT_NEAR(r.y2 - r.y, v.scale * 0.004, 1.0);
        }
    EXPECT_EQ(white, 1);
    EXPECT_EQ(of_part(v.items, dist_part::hole).size(), 2u) << "no via for the stub without metal";
}

TEST(DistributedLayoutWalk, ShortedStubsEndInTheirViaPads) {
    // With or without a via inductance in the analysis, the layout (and its DXF file) holds
    // a pad and a via at each shorted end; a stub far below a pixel stays a hairline.
    for (bool vias : {true, false}) {
        auto t = stub_bandpass(vias);
        t->stub[1][1].stubWid = 1e-9L;
        const layout_walk w = walk(*t);
        const auto holes = of_part(w.items, dist_part::hole);
        ASSERT_EQ(holes.size(), 3u) << vias;
        EXPECT_TRUE(of_part(w.items, dist_part::ground).empty()) << vias;
        int pads = 0, hairlines = 0;
        for (const dist_item& r : of_part(w.items, dist_part::rect)) {
            // A pad: its middle under the via's circle.
            for (const dist_item& h : holes)
                if (std::abs((r.x + r.x2) / 2 - h.x) <= h.r && std::abs((r.y + r.y2) / 2 - h.y) <= h.r) ++pads;
            if (r.x2 == r.x && r.y2 - r.y > 10) ++hairlines;
        }
        EXPECT_EQ(pads, 3) << vias;
        EXPECT_EQ(hairlines, 1) << vias;
    }
}

TEST(DistributedLayoutWalk, AnUpwardShortedStubEndsInItsViaAboveTheLine) {
    for (bool up : {false, true}) {
        auto t = stub_bandpass(true);
        for (int i = 1; i <= 3; ++i) t->stub[1][i].stublpointup = up;
        const layout_walk w = walk(*t);
        const auto holes = of_part(w.items, dist_part::hole);
        ASSERT_EQ(holes.size(), 3u);
        // The via lies the stub's length beyond the line's edge (0.3 mm from its centre).
        const double far = w.scale * (0.0003 + 0.004);
        for (const dist_item& v : holes) EXPECT_NEAR(v.y, up ? 300 - far : 300 + far, 0.5 + 1e-6);
        if (up)
            EXPECT_LT(w.y_min, 300 - far);
        else
            EXPECT_GT(w.y_max, 300 + far);
    }
}

TEST(DistributedLayoutWalk, ASpecialTopologyIsNotWalked) {
    auto t = stepped_lowpass();
    t->topology_kind = 3;
    const layout_walk w = walk(*t);
    EXPECT_FALSE(w.walked);
    EXPECT_TRUE(w.items.empty());
    EXPECT_EQ(w.y_min, 300);
    EXPECT_EQ(w.y_max, 370);
    int width = 123;
    double scale = 4.5;
    int y_max = 0, y_min = 0;
    draw_distributed_layout(*t, true, 100, 300, width, y_max, y_min, scale, false);
    EXPECT_EQ(width, 123);
    EXPECT_EQ(scale, 4.5);
}

TEST(DistributedLayoutWalk, DeltaAndRadialSectorCorners) {
    tstub s;
    s.stubSo = 0.004L;
    s.stubWid = 0.0004L;
    s.stubradang = 60 * 3.14159265358979323846L / 180;
    s.stubradin = 0.001L;
    const long double u = 70, N = 0.002L, sc = u / N;
    const long double a = s.stubradang / 2;
    struct row {
        int shape;
        int length;
        int S, H;
    } rows[] = {
        {1, 100, to_pixel(sc * (s.stubSo * std::tan(a) + s.stubWid / 2)), to_pixel(sc * s.stubSo)},
        {1, -100, to_pixel(sc * (s.stubSo * std::tan(a) + s.stubWid / 2)), -to_pixel(sc * s.stubSo)},
        {2, 100, to_pixel(sc * ((s.stubSo - s.stubradin) * std::sin(a) + s.stubWid / 2)),
         to_pixel(sc * (s.stubSo - s.stubradin) * std::cos(a))},
    };
    for (const row& r : rows) {
        s.stubishape = r.shape;
        const auto items = sector_stub_items(s, u, N, 500, 200, r.length, 3);
        ASSERT_FALSE(items.empty());
        const int B = to_pixel(sc * s.stubWid / 2);
        const std::vector<TPoint> body{{500 - B, 203}, {500 + B, 203}, {500 + r.S, 203 + r.H}, {500 - r.S, 203 + r.H}};
        EXPECT_EQ(items[0].path, body) << r.shape << " " << r.length;
        if (r.shape == 2) {
            // The curved end lies beyond the chord, out to the outer radius about the apex.
            ASSERT_GE(items.size(), 2u);
            const int yc = 203 - to_pixel(sc * s.stubradin * std::cos(a));
            int far = 0;
            for (const TPoint& p : items[1].path) far = std::max(far, p.Y);
            EXPECT_EQ(far, yc + to_pixel(sc * s.stubSo));
        }
    }
}

TEST(DistributedLayoutWalk, HugeDesignValuesStayInsideThePixelRange) {
    auto t = stub_bandpass();
    t->seg[1].segWid = 1e30L;
    t->stub[1][2].stubWid = 1e30L;
    t->stub[1][3].stubishape = 2;
    t->stub[1][3].stubradang = 1;
    t->stub[1][3].stubSo = 1e30L;
    const layout_walk w = walk(*t);
    for (const dist_item& it : w.items) {
        // Each piece is clamped; the cursor adds at most one clamped length per position.
        for (const TPoint& p : it.path) {
            EXPECT_LE(std::abs(p.X), 12 * pixel_limit);
            EXPECT_LE(std::abs(p.Y), 12 * pixel_limit);
        }
        EXPECT_LE(it.path.size(), 64u) << "a huge radial stub is no loop of one arc per pixel";
    }
}

// ---- texts ----

TEST(DistributedTexts, UnitConversions) {
    EXPECT_NEAR(static_cast<double>(length_in_units(0.001L, 3)), 39.370078740, 1e-9);
    EXPECT_NEAR(static_cast<double>(per_length_in_units(1e-7L, 3)), 2.54e-12, 1e-24);
    EXPECT_NEAR(static_cast<double>(per_length_in_units(1, 0) * 8.685889638065037L), 8.685889638065037, 1e-15);
    EXPECT_EQ(frequency_label(2 * 3.14159265358979323846L * 1e9, true, 4), format_value(1e9L, 4, true, "Hz"));
    EXPECT_EQ(frequency_label(2 * 3.14159265358979323846L * 1e9, false, 4),
              format_value(2 * 3.14159265358979323846L * 1e9, 4, true, "R/S"));
    EXPECT_EQ(frequency_label(2 * 3.14159265358979323846L * 1e9, false, 4), "6.283 GR/S");
}

TEST(DistributedTexts, WidthsAtHalfTheThicknessAreInvalidForStubsOnly) {
    tsub s;
    s.tsubtype = 2;
    s.tsubh = 0.000635L;
    s.tsubt = 1e-5L;
    EXPECT_TRUE(width_invalid(5e-6L, s, true));
    EXPECT_FALSE(width_invalid(5e-6L, s, false));
    EXPECT_TRUE(width_invalid(4e-6L, s, false));
    EXPECT_FALSE(width_invalid(0.001L, s, true));
    EXPECT_TRUE(width_invalid(1.0L, s, true));  // above 1000 heights
    s.tsubt = 0;
    EXPECT_TRUE(width_invalid(1e-7L * s.total_height(), s, false));
}

TEST(DistributedTexts, LineAnnotationShowsLengthImpedanceAndElectricalLength) {
    auto t = stepped_lowpass();
    t->draw_unit = 70;
    t->param.Tunits = 3;
    const auto items = line_annotation_items(*t, 200, 300, 1, false, false, false, 0, fixed_measure);
    EXPECT_NE(text_item(items, format_value(length_in_units(0.004L, 3), 4, true, "mil")), nullptr);
    EXPECT_NE(text_item(items, "Wid = " + format_value(length_in_units(0.002L, 3), 4, true, "mil")), nullptr);
    EXPECT_NE(text_item(items, "Zo = " + format_value(20.0L, 4, true, "")), nullptr);
    EXPECT_TRUE(has_text_starting(items, "    = "));
    EXPECT_EQ(of_part(items, dist_part::ohm).size(), 1u);
    EXPECT_EQ(of_part(items, dist_part::theta).size(), 1u);
    // A lumped section has no text at all.
    t->seg[1].lump = 1;
    EXPECT_TRUE(line_annotation_items(*t, 200, 300, 1, false, false, false, 0, fixed_measure).empty());
}

TEST(DistributedTexts, RlgcRowsInLineConstantUnits) {
    auto t = stepped_lowpass();
    t->draw_unit = 70;
    t->lmore = 1;
    t->param.Tunits = 3;
    t->seg[1].Lo = 1e-7L;
    t->seg[1].segtximp = 0;
    t->seg[1].Ro = 2;
    const auto items = line_annotation_items(*t, 200, 300, 1, false, false, false, 0, fixed_measure);
    EXPECT_NE(text_item(items, "Lo = " + format_value(2.54e-12L, 4, true, "H/mil")), nullptr);
    const dist_item* ro = text_item(items, "Ro = " + format_value(per_length_in_units(2, 3), 4, true, ""));
    ASSERT_NE(ro, nullptr);
    const auto signs = of_part(items, dist_part::ohm);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].x, 200 + static_cast<int>(ro->text.size()) * 6);
    const dist_item* word = text_item(items, "/mil");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->x, signs[0].x + 3 * 70 / 20);
    // Attenuation rows in dB.
    t->seg[1].segtximp = 2;
    t->seg[1].Ao = 1;
    t->param.Tunits = 0;
    const auto db = line_annotation_items(*t, 200, 300, 1, false, false, false, 0, fixed_measure);
    EXPECT_NE(text_item(db, "Ao = " + format_value(8.685889638065037L, 4, true, "dB/m")), nullptr);
}

class StubTexts : public PaintFixture {};

TEST_F(StubTexts, DrawnLengthsLeanThirtyDegrees) {
    auto t = stub_bandpass();
    t->draw_unit = 100;
    t->top_rail_y = 300;
    t->bottom_rail_y = 310;
    struct row {
        const char* name;
        long double So;
        bool lbal, diplex, lump;
        int c;
    } rows[] = {
        {"twice the mean", 0.008L, false, false, false, 180},
        {"diplexer", 0.008L, false, true, false, 130},
        {"balanced position", 0.008L, true, false, false, 90},
        {"very short", 0.0001L, false, false, false, 25},
        {"lumped", 0.004L, false, false, true, 20},
    };
    for (const row& r : rows) {
        auto s = stub_bandpass();
        s->draw_unit = 100;
        s->top_rail_y = 300;
        s->bottom_rail_y = 310;
        s->mean_stub_len = 0.004;
        s->lbal[2] = r.lbal;
        s->param.diplex = r.diplex;
        tstub& st = s->stub[1][2];
        st.stubSo = r.So;
        st.stublump = r.lump;
        st.stublshort = 0;
        st.draw_x = 500;
        st.draw_y = 300;
        const auto lines = of_part(schematic_stub_items(st, 1, 2, *s, false, 0, 0, fixed_measure), dist_part::line);
        ASSERT_FALSE(lines.empty()) << r.name;
        // The first conductor runs from the anchor on the lower rail to the far end.
        const std::vector<TPoint> first{{500, 310}, {500 + r.c / 2, 310 + r.c * 866 / 1000}};
        EXPECT_EQ(lines.front().path, first) << r.name;
    }
    (void)t;
}

TEST_F(StubTexts, TextColumnOfALineStub) {
    auto t = stub_bandpass();
    t->draw_unit = 100;
    t->top_rail_y = 300;
    t->bottom_rail_y = 310;
    t->mean_stub_len = 0.004;
    tstub& st = t->stub[1][1];
    st.draw_x = 500;
    st.draw_y = 300;
    st.stubWid = t->tsub.tsubt / 2;
    auto items = schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
    EXPECT_NE(text_item(items, "Wid = Invalid"), nullptr);
    EXPECT_NE(text_item(items, "Zo = " + format_value(40.0L, 4, true, "")), nullptr);
    EXPECT_NE(text_item(items, "Len = " + format_value(0.004L, 4, true, "m")), nullptr);
    EXPECT_TRUE(has_text_starting(items, "    = "));
    // A radial stub: radii instead of the length, the angle and its shape word.
    st.stublshort = 0;
    st.stubishape = 2;
    st.stubradang = 1;
    st.stubradin = 0.001L;
    items = schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
    EXPECT_NE(text_item(items, "Rin = " + format_value(0.001L, 4, true, "m")), nullptr);
    EXPECT_NE(text_item(items, "Rout = " + format_value(0.004L, 4, true, "m")), nullptr);
    EXPECT_EQ(text_item(items, "Len = " + format_value(0.004L, 4, true, "m")), nullptr);
    EXPECT_NE(text_item(items, "Radial"), nullptr);
    st.stubishape = 1;
    items = schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
    EXPECT_NE(text_item(items, "Delta"), nullptr);
}

TEST_F(StubTexts, WithoutAReferenceLengthNothingIsDrawnOrTouched) {
    auto t = stub_bandpass();
    t->draw_unit = 100;
    t->mean_stub_len = 0;
    tstub st;
    st.stublshort = 1;
    st.stubori = 0;
    const tstub before = st;
    EXPECT_TRUE(schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure).empty());
    EXPECT_EQ(st, before);
    // With a reference, an absent shorted stub becomes series.
    t->mean_stub_len = 0.004;
    schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
    EXPECT_EQ(st.stubori, 1);
    st.stublshort = 0;
    schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
    EXPECT_EQ(st.stubori, 0);
}

// ---- the frame ----

// The recommendation under the geometry warning names a change only where the synthesis command
// tried it for the window's design (or says none it tried works); a design it tried nothing for
// names none, whatever its class, form or coupling: once each of these was told to select
// coupled resonators, use or drop coupled lines, an all-pole type, another 1/4 length frequency
// or another Er, none of which anything had tried.
TEST(DistributedFrame, RecommendationRows) {
    struct row {
        int order;
        bool bpass, bstop, hipas, tcoup, rescheck;
        int itype;
        double bw, tnull;
    } rows[] = {
        {1, true, false, false, false, false, 2, 0.5, 0},  {2, true, false, false, true, false, 2, 1.5, 0},
        {3, true, false, false, false, false, 5, 0.5, 0},  {4, false, true, false, false, false, 12, 0.3, 0},
        {5, false, true, false, true, false, 2, 0.3, 0},   {5, false, true, false, true, false, 2, 0.2, 0},
        {7, false, false, true, true, false, 2, 0.3, 0},   {8, false, false, false, false, false, 2, 0.3, 4},
        {9, false, false, false, false, true, 2, 0.3, 4},
    };
    const std::string tried = "Recommend: Set the Order to 7, Which Meets These Entries and Can Be Made";
    for (const row& r : rows) {
        transline t;
        t.param.bpass = r.bpass;
        t.param.bstop = r.bstop;
        t.param.hipas = r.hipas;
        t.param.Tcoup = r.tcoup;
        t.rescheck = r.rescheck;
        t.param.itype = r.itype;
        t.param.cutfr = 1;
        t.param.bw = r.bw;
        t.param.Tnull = r.tnull;
        EXPECT_EQ(geometry_advice(t), untried_geometry_advice) << r.order;
        byte_guard<std::string> held(formula_env().narrow_advice, tried);
        EXPECT_EQ(geometry_advice(t), tried) << r.order;
    }
    transline d;
    d.param.diplex = 1;
    EXPECT_EQ(geometry_advice(d), "");
}

dist_target window_target(int w = 800, int h = 600) {
    dist_target t;
    t.width = w;
    t.height = h;
    t.button_row_height = 30;
    return t;
}

class DistributedFrameTexts : public PaintFixture {};

TEST_F(DistributedFrameTexts, TerminationTablesAndRmsLines) {
    auto t = stub_bandpass();
    t->lzmode = 1;
    t->roerr = 0.0001L;
    t->ptroerr = 0.5L;
    t->param.zcart = 1;
    t->param.zxdef = 1;
    t->ntab = 2;
    for (int i = 0; i <= 2; ++i) {
        t->zomega[i] = i;  // 0 rad/s first: its inductance reads "Inf"
        t->zin[i] = complexl{50, 10};
        t->zl[i] = complexl{50, 10};
    }
    const dist_target target = window_target();
    dist_frame f = distributed_frame_of(*t, target, nullptr);
    auto items = distributed_schematic_items(*t, *t, f, target, fixed_measure);
    EXPECT_NE(text_item(items, "Discrete Ro RMS Error = 0"), nullptr);
    EXPECT_NE(text_item(items, "Distributed Ro RMS Error = 0"), nullptr);
    EXPECT_EQ(text_item(items, "Z Source"), nullptr);
    EXPECT_NE(text_item(items, "Freq"), nullptr);
    EXPECT_NE(text_item(items, "Zin"), nullptr);
    EXPECT_NE(text_item(items, "L: Inf"), nullptr);
    EXPECT_NE(text_item(items, "Z Load"), nullptr);
    t->roerr = 0.25L;
    items = distributed_schematic_items(*t, *t, f, target, fixed_measure);
    EXPECT_NE(text_item(items, "Distributed Ro RMS Error = 0.25"), nullptr);
    // More than 15 points: the titles only.
    t->ntab = 16;
    items = distributed_schematic_items(*t, *t, f, target, fixed_measure);
    EXPECT_NE(text_item(items, "Z Source"), nullptr);
    EXPECT_NE(text_item(items, "Z Load"), nullptr);
    EXPECT_EQ(text_item(items, "Freq"), nullptr);
    EXPECT_FALSE(has_text_starting(items, "R: "));
}

TEST_F(DistributedFrameTexts, AnEmptyDesignDrawsTheFrameOnly) {
    for (int Ns : {0, -1}) {
        auto t = stub_bandpass();
        t->Ns = Ns;
        const dist_target target = window_target();
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const auto items = distributed_schematic_items(*t, *t, f, target, fixed_measure);
        EXPECT_EQ(of_part(items, dist_part::voltage_source).size(), 1u) << Ns;
        EXPECT_EQ(of_part(items, dist_part::resistor).size(), 2u) << Ns;  // source and load
        EXPECT_FALSE(has_text_starting(items, "Zo = ")) << Ns;
        EXPECT_TRUE(of_part(items, dist_part::dot).empty()) << Ns;
    }
}

TEST_F(DistributedFrameTexts, TheDiplexerCarryGoesFromTheLowChannelToTheHighOne) {
    auto low = stub_bandpass();
    low->param.diplex = 1;
    low->param.diplo = 1;
    low->lmore = 1;
    low->cbal = 1;
    for (int i = 1; i <= 2; ++i) {
        low->stub[1][i].stubRo = 1;
        low->stub[1][i].stubGo = 1;
    }
    auto high = stub_bandpass();
    high->param.diplex = 1;
    high->param.diphi = 1;
    high->lmore = 1;
    high->cbal = 1;
    const dist_target target = window_target();
    dist_diplexer_carry carry;
    distributed_frame_of(*low, target, &carry);
    const int h = 70;
    EXPECT_EQ(carry.rlgc_shift, 2 * h / 5 - h / 5 + (low->stub[1][1].stubVo != low->param.TVo ? h / 5 : 0));
    const int shift = carry.rlgc_shift;
    const dist_frame with = distributed_frame_of(*high, target, &carry);
    EXPECT_EQ(carry.rlgc_shift, 0) << "the high channel consumes the carry";
    const dist_frame without = distributed_frame_of(*high, target, &carry);
    EXPECT_EQ(with.t - without.t, shift);
}

TEST_F(DistributedFrameTexts, BottomTextsWarningAndAnnotations) {
    auto t = stub_bandpass();
    t->param.bpass = 1;
    t->param.itype = 2;
    t->param.cutfr = 1;
    t->param.bw = 0.5;
    transline::set_text(t->Annote1, transline::annote_size, "first note");
    t->disperr = 1;
    t->layout = 1;
    const dist_target target = window_target();
    const dist_frame f = distributed_frame_of(*t, target, nullptr);
    const dist_texts texts = distributed_frame_texts(*t, f, target, true, "Alumina:   9.8", sized_fixed_measure);
    EXPECT_NE(text_item(texts.items, "ERROR"), nullptr);
    EXPECT_NE(text_item(texts.items, "Microstrip Filter"), nullptr);
    EXPECT_NE(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
    const dist_item* advice = text_item(texts.items, untried_geometry_advice);
    ASSERT_NE(advice, nullptr);
    EXPECT_TRUE(advice->bold);
    EXPECT_EQ(advice->y, 600 - 20);
    EXPECT_EQ(text_item(texts.items, "WARNING: Contains Invalid Geometries")->y, 600 - 20 - 13);
    // The layout box after the warning line.
    bool box = false;
    for (const dist_item& it : texts.items)
        if (it.part == dist_part::rect && it.x == 15 + 36 * 6 && it.x2 == 85 + 36 * 6) box = true;
    EXPECT_TRUE(box);
    EXPECT_NE(text_item(texts.items, "first note"), nullptr);
    EXPECT_EQ(t->text_bottom_y, 600 - 20 - 15 - 15);
    // No material chosen: the permittivity alone.
    t->param.Ersel = 0;
    EXPECT_TRUE(
        has_text_starting(distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure).items, "Er = "));
    t->param.Ersel = 2;
    EXPECT_NE(text_item(distributed_frame_texts(*t, f, target, false, "Alumina:   9.8", sized_fixed_measure).items,
                        "Er = " + format_value(9.8L, 4, true, "") + " (Alumina)"),
              nullptr);
}

// The stub band pass of the fixture as a band pass of half its centre's width, four digits.
std::unique_ptr<transline> half_band_stub_bandpass() {
    auto t = stub_bandpass();
    t->param.bpass = 1;
    t->param.itype = 2;
    t->param.cutfr = 1;
    t->param.bw = 0.5;
    t->param.sigdig = 4;
    return t;
}

// A filter that cannot be laid out as analysed is marked like one with a negative width: the
// warning and its recommendation, with the reason on a row of its own between them; the row it
// adds lifts the warning and the free rows above it. Each row changes one dimension of the 0.8 mm stub band pass (5 mm lines).
TEST_F(DistributedFrameTexts, GeometryFaultsAreMarkedWithTheirReason) {
    struct row {
        const char* what;
        void (*change)(transline&);
        bool layout;
        const char* warning;  // nullptr: no warning
        const char* reason;   // the reason's first words
    };
    const row rows[] = {
        {"as sized", [](transline&) {}, false, nullptr, ""},
        // Half of what its junctions keep of it (Hammerstad's reference planes).
        {"line shorter than its junctions' share",
         [](transline& t) { t.seg[1].So = calvera::layout::junction_share(t, 1) / 2; }, false,
         "WARNING: Contains Invalid Geometries", "Stubs Too Wide for the Line Between Them ("},
        {"the same in the layout view", [](transline& t) { t.seg[1].So = calvera::layout::junction_share(t, 1) / 2; }, true,
         "WARNING: Contains Invalid Geometries", "Stubs Too Wide for the Line Between Them ("},
        {"stub of no length", [](transline& t) { t.stub[1][2].stubSo = 0; }, false,
         "WARNING: Contains Invalid Geometries", "A Stub Has No Length"},
        {"line of negative length", [](transline& t) { t.seg[2].So = -0.001L; }, false,
         "WARNING: Contains Invalid Geometries", "A Line Has a Negative Length (-1.000 mm)"},
        {"RLGC line of negative length",
         [](transline& t) {
             t.tsub.tsubtype = 0;
             t.seg[2].So = -0.001L;
         },
         false, "WARNING: Contains Invalid Geometries", "A Line Has a Negative Length"},
        {"RLGC negative impedance keeps its own warning",
         [](transline& t) {
             t.tsub.tsubtype = 0;
             t.seg[2].seglseg = 1;
             t.seg[2].Zo = -5;
         },
         false, "WARNING: Contains Negative Impedances", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = half_band_stub_bandpass();
        // On FR4's permittivity, where its drawn junctions are checked: on the fixture's alumina
        // the window marks them as the junction model's extrapolation.
        t->tsub.set_permittivity(4.4L);
        t->layout = r.layout ? 1 : 0;
        r.change(*t);
        const dist_target target = window_target();
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const dist_texts texts =
            distributed_frame_texts(*t, f, target, t->has_negative_values(), "", sized_fixed_measure);
        const dist_item* warning = nullptr;
        for (const dist_item& it : texts.items)
            if (it.text.rfind("WARNING: ", 0) == 0) warning = &it;
        if (r.warning == nullptr) {
            EXPECT_EQ(warning, nullptr);
            EXPECT_EQ(t->text_bottom_y, 600 - 20);
            continue;
        }
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->text, r.warning);
        const bool medium = t->tsub.tsubtype != 0;
        const dist_item* advice =
            text_item(texts.items, untried_geometry_advice);
        EXPECT_EQ(advice != nullptr, medium);
        if (advice != nullptr) {
            EXPECT_EQ(advice->y, 600 - 20);
        }
        const dist_item* reason = nullptr;
        for (const dist_item& it : texts.items)
            if (it.part == dist_part::text && it.y == warning->y + 13 && it.x == 10 && !it.bold) reason = &it;
        if (*r.reason == 0) {
            EXPECT_EQ(reason, nullptr);
            // Without a reason the rows are the plain warning's.
            EXPECT_EQ(warning->y, medium ? 600 - 20 - 13 : 600 - 20);
            EXPECT_EQ(t->text_bottom_y, 600 - 20 - 15);
            continue;
        }
        // The reason has a row of its own under the warning (one row in this wide window); the
        // warning and the free rows above it move up by that row.
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->text.rfind(r.reason, 0), 0u) << reason->text;
        EXPECT_EQ(warning->y, medium ? 600 - 20 - 26 : 600 - 20 - 13);
        EXPECT_EQ(t->text_bottom_y, 600 - 20 - 15 - 13);
    }
}

// The window's notes take the rows above the bottom one; a warning block (the warning, its
// reason and the recommendation) stands above the first note, none of its rows on a note's.
TEST_F(DistributedFrameTexts, WarningBlockStandsAboveTheNotes) {
    for (const bool fault : {false, true}) {
        SCOPED_TRACE(fault ? "geometry fault" : "negative element alone");
        auto t = half_band_stub_bandpass();
        if (fault) t->stub[1][2].stubSo = 0;
        byte_guard<std::vector<std::string>> notes(formula_env().foot_notes,
                                                   std::vector<std::string>{"first note", "second note"});
        const dist_target target = window_target();
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const dist_texts texts = distributed_frame_texts(*t, f, target, !fault, "", sized_fixed_measure);
        const dist_item* first = text_item(texts.items, "first note");
        const dist_item* second = text_item(texts.items, "second note");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->y - first->y, 13);
        const dist_item* warning = nullptr;
        for (const dist_item& it : texts.items)
            if (it.text.rfind("WARNING: ", 0) == 0) warning = &it;
        ASSERT_NE(warning, nullptr);
        int rows = 0, lowest = warning->y;
        for (const dist_item& it : texts.items) {
            if (it.part != dist_part::text || it.x != 10 || it.text.empty() || it.y < warning->y || &it == first
                || &it == second)
                continue;
            if (it.y >= first->y) ADD_FAILURE() << "\"" << it.text << "\" at " << it.y << " on the notes from " << first->y;
            lowest = std::max(lowest, it.y);
            ++rows;
        }
        EXPECT_EQ(lowest, first->y - 13);
        EXPECT_EQ(rows, fault ? 3 : 2);  // the warning, the reason and the recommendation
    }
}

// A strip narrower than the layouts are written with, the page setting no Min Width: one row
// with the figure, naming no change, on the bottom row left of the time stamp (under the notes
// where the window has them), the schematic's floor where it was; where the synthesis command
// tried the page's changes, the row stands over the recommendation, which takes the bottom row
// (or the row over the notes) and lifts the floor with the rows it adds; a window too narrow for that row
// takes it as a warning with its reason and recommendation: the change of the page the synthesis
// command tried and found to work, or that none it tried does (none where it tried none). A coupled band pass (an edge coupled
// staircase of three 0.5 mm sections, 0.2 mm gaps) is held to the same figure for its strips and
// its gaps: a narrower band loosens its couplings. The same sections as a line filter's notch
// resonators keep the gap rule, with their own recommendation (their gaps are not held to the
// limits).
std::unique_ptr<transline> edge_coupled_bandpass() {
    auto t = fixture_microstrip(2);
    t->topology_kind = static_cast<std::int32_t>(coupled_topology::edge_coupled);
    for (int i = 0; i <= 2; ++i) {
        fixture_line(t->seg[i], 0.0145L, 0.0005L, 50);
        t->seg[i].iport = 1;
        t->seg[i].segGap = 0.0002L;
    }
    return t;
}

TEST_F(DistributedFrameTexts, NarrowStripsAreMarkedOnTheBottomRow) {
    struct row {
        const char* what;
        bool coupled;
        void (*narrow)(transline&);
        int width;
        bool notes;
        const char* mark;    // the bottom row's mark
        const char* reason;  // the narrow window's reason
        const char* advice;  // the narrow window's recommendation: the change the command found
    };
    const auto line_40 = [](transline& t) { t.seg[2].segWid = 40e-6L; };
    const auto gap_30 = [](transline& t) { t.seg[1].segGap = 30e-6L; };
    // The same sections as notch resonators of a line filter: their gaps are held alike.
    const auto notch_gap_30 = [](transline& t) {
        t.topology_kind = 0;
        t.seg[1].segGap = 30e-6L;
    };
    const char* stub_mark = "WARNING: A 40.00 um Line Is Narrower Than 50.00 um";
    const char* coupled_mark = stub_mark;
    const char* gap_mark = "WARNING: A 30.00 um Gap Is Narrower Than 50.00 um";
    const char* none_tried = "None of the Page's Topologies on This Substrate Meets These Entries and Can Be Made, Nor Min "
                             "Width 50.00 um and Apply Limits, Nor Order 7 or a 1/2 Len Freq of 1.5, 3 or 4 Times the Centre, "
                             "With or Without the Limits";
    const row rows[] = {
        {"wide window", false, line_40, 800, false, stub_mark, "", ""},
        {"wide window with notes", false, line_40, 800, true, stub_mark, "", ""},
        {"wide window, a change tried", false, line_40, 800, false, stub_mark, "",
         "Recommend: Set 1/4 Len Freq to 1.5 GHz, Which Meets These Entries and Can Be Made"},
        {"wide window with notes, a change tried", false, line_40, 800, true, stub_mark, "",
         "Recommend: Set 1/4 Len Freq to 1.5 GHz, Which Meets These Entries and Can Be Made"},
        {"coupled strip, none of the changes tried works", true, line_40, 800, false, coupled_mark, "", none_tried},
        {"coupled gap with notes, none of the changes tried works", true, gap_30, 800, true, gap_mark, "", none_tried},
        {"narrow window", false, line_40, 400, false, stub_mark, "A 40.00 um Line Is Too Narrow to Make (50.00 um)",
         "Recommend: Set 1/4 Len Freq to 1.5 GHz, Which Meets These Entries and Can Be Made"},
        {"coupled strip", true, line_40, 800, false, coupled_mark, "", ""},
        {"coupled strip with notes", true, line_40, 800, true, coupled_mark, "", ""},
        {"coupled gap", true, gap_30, 800, false, gap_mark, "", ""},
        {"coupled strip, narrow window", true, line_40, 380, false, coupled_mark,
         "A 40.00 um Line Is Too Narrow to Make (50.00 um)", "Recommend: Choose the Interdigital Topology, Which Meets These Entries and Can Be Made"},
        {"coupled gap, narrow window", true, gap_30, 380, false, gap_mark,
         "A 30.00 um Gap Is Too Narrow to Make (50.00 um)", "Recommend: Set Min Gap to 50.00 um and Apply Limits, Which Meets These Entries and Can Be Made"},
        {"notch gap", true, notch_gap_30, 800, false, gap_mark, "", ""},
        {"notch gap, narrow window", true, notch_gap_30, 380, false, gap_mark,
         "A 30.00 um Gap Is Too Narrow to Make (50.00 um)", "None of the Page's Topologies on This Substrate Meets These Entries and Can Be Made, Nor Order 7"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = r.coupled ? edge_coupled_bandpass() : half_band_stub_bandpass();
        r.narrow(*t);
        transline::set_text(t->timestamp, transline::timestamp_size, "Jan 01 2027 01:53");
        byte_guard<std::vector<std::string>> notes(
            formula_env().foot_notes, r.notes ? std::vector<std::string>{"first note"} : std::vector<std::string>{});
        // What the synthesis command found trying the page's changes.
        byte_guard<std::string> tried(formula_env().narrow_advice, r.advice);
        const dist_target target = window_target(r.width);
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
        const dist_item* stamp = text_item(texts.items, "Jan 01 2027 01:53");
        ASSERT_NE(stamp, nullptr);
        const dist_item* row = text_item(texts.items, r.mark);
        if (*r.reason != 0) {
            EXPECT_EQ(row, nullptr);
            EXPECT_NE(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
            EXPECT_NE(text_item(texts.items, r.reason), nullptr);
            // The recommendation, wrapped to the window, in bold.
            std::string advice;
            for (const dist_item& it : texts.items)
                if (it.bold) advice += (advice.empty() ? "" : " ") + it.text;
            EXPECT_EQ(advice, r.advice);
            // Where the command tried no change the window recommends none of its own.
            formula_env().narrow_advice.clear();
            auto untried = r.coupled ? edge_coupled_bandpass() : half_band_stub_bandpass();
            r.narrow(*untried);
            const dist_frame g = distributed_frame_of(*untried, target, nullptr);
            const dist_texts plain = distributed_frame_texts(*untried, g, target, false, "", sized_fixed_measure);
            EXPECT_NE(text_item(plain.items, "WARNING: Contains Invalid Geometries"), nullptr);
            for (const dist_item& it : plain.items) EXPECT_FALSE(it.bold) << it.text;
            continue;
        }
        ASSERT_NE(row, nullptr);
        if (*r.advice != 0) {
            // The change tried, in bold on rows of its own under the mark, the last on the bottom
            // row short of the time stamp or on the row over the notes; the mark and the rows
            // above the bottom row lift the schematic's floor with them.
            std::vector<const dist_item*> advice_rows;
            std::string advice;
            for (const dist_item& it : texts.items)
                if (it.bold) {
                    advice_rows.push_back(&it);
                    advice += (advice.empty() ? "" : " ") + it.text;
                }
            EXPECT_EQ(advice, r.advice);
            ASSERT_FALSE(advice_rows.empty());
            const int last = r.notes ? 600 - 20 - 2 * 13 : 600 - 20;
            const int n = static_cast<int>(advice_rows.size());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(advice_rows[static_cast<std::size_t>(i)]->y, last - (n - 1 - i) * 13) << i;
                EXPECT_EQ(advice_rows[static_cast<std::size_t>(i)]->x, 10) << i;
            }
            if (!r.notes)
                EXPECT_LT(10 + static_cast<int>(advice_rows.back()->text.size()) * 6,
                          stamp->x - static_cast<int>(std::strlen("Jan 01 2027 01:53")) * 6);
            EXPECT_EQ(row->y, last - n * 13);
            EXPECT_EQ(t->text_bottom_y, row->y);
            EXPECT_EQ(texts.lift, 0);
            EXPECT_EQ(texts.advice_rows, (r.notes ? 600 - 20 - 13 : 600 - 20) - row->y);
            if (r.notes) EXPECT_EQ(text_item(texts.items, "first note")->y, 600 - 20 - 13);
            EXPECT_EQ(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
            continue;
        }
        for (const dist_item& it : texts.items) EXPECT_FALSE(it.bold) << it.text;
        EXPECT_EQ(row->y, 600 - 20);
        EXPECT_EQ(row->y, stamp->y);
        EXPECT_LT(10 + static_cast<int>(std::strlen(r.mark)) * 6, stamp->x - static_cast<int>(std::strlen("Jan 01 2027 01:53")) * 6);
        // The schematic keeps the floor it has without the mark: above the bottom row, or above
        // the notes.
        EXPECT_EQ(t->text_bottom_y, r.notes ? 600 - 20 - 13 : 600 - 20);
        if (r.notes) EXPECT_EQ(text_item(texts.items, "first note")->y, 600 - 20 - 13);
        // Nothing else says so: the row is the mark.
        EXPECT_EQ(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
    }
    // Within the page's Min Width and Min Gap the coupled filter is not marked.
    for (const auto narrow : {+line_40, +gap_30}) {
        auto t = edge_coupled_bandpass();
        narrow(*t);
        byte_guard<long double> width(lines_state().width_lower_limit, 20e-6L);
        byte_guard<long double> gap(lines_state().gap_lower_limit, 20e-6L);
        const dist_target target = window_target();
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        for (const dist_item& it : distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure).items)
            EXPECT_NE(it.text.rfind("WARNING: ", 0), 0u) << it.text;
    }
}

// The window's notes are wrapped to its width: a note wider than the drawing breaks after a
// clause ("; " before ", ", where the row stays at least half full) or else at a space, its
// further rows indented under the first, and every row counts in the rows the foot takes (the
// schematic's floor stands over the first). Where a note wraps, the time stamp stands at the end
// of the lowest row that leaves it room, unless a narrow strip's mark takes the bottom row with
// it; a window whose schematic cannot rise clear of the added rows draws each note on one row.
// The notes are an interdigital band pass's (start-up Butterworth 5 at 1 GHz, 200 MHz), drawn
// under an edge coupled staircase.
TEST_F(DistributedFrameTexts, LongNotesWrapToTheWindowsWidth) {
    const std::string in_band =
        "In Band Down to -3.01 dB Where -3.01 dB Is Designed, -1.54 dB at 921.0 MHz Where -0.59 dB Is Designed";
    const std::string edges = "Lower / Upper Edge -3.01 / -3.01 dB Where -3.01 dB Is Designed";
    const std::string stop = "Stop Bands Hold 5.25 dB From 50.00 MHz to 887.2 MHz Where 8.57 dB Is Designed, "
                             "4.46 dB From 1.127 GHz to 2.862 GHz Where 8.57 dB Is Designed";
    const std::string arms = "Lower / Upper Edge -3.01 / -3.01 dB Where -3.01 dB Is Designed; Arms Coupled: 867.7 MHz / "
                             "1.161 GHz, Down to -3.01 dB";
    const std::string short_note = "In Band Down to -0.50 dB Where -0.50 dB Is Designed";
    const std::string clauseless = "Stop Bands Hold 12.76 dB From 50.00 MHz to 941.8 MHz Where 12.16 dB Is Designed "
                                   "and 11.28 dB From 1.062 GHz to 1.926 GHz";
    struct row {
        const char* what;
        int width;
        std::vector<std::string> notes;
        bool narrow_mark, unwrapped;
        std::vector<std::string> rows;  // the notes' rows, top to bottom
        int stamp_row;                  // the notes' row the stamp stands on, -1: the bottom row alone
    };
    const row rows[] = {
        {"the window's first width", 652, {in_band, edges, stop}, false, false,
         {in_band, edges, "Stop Bands Hold 5.25 dB From 50.00 MHz to 887.2 MHz Where 8.57 dB Is Designed,",
          "4.46 dB From 1.127 GHz to 2.862 GHz Where 8.57 dB Is Designed"},
         3},
        {"a short note", 652, {short_note}, false, false, {short_note}, -1},
        {"the least width", 560, {in_band, edges, stop}, false, false,
         {"In Band Down to -3.01 dB Where -3.01 dB Is Designed,", "-1.54 dB at 921.0 MHz Where -0.59 dB Is Designed", edges,
          "Stop Bands Hold 5.25 dB From 50.00 MHz to 887.2 MHz Where 8.57 dB Is Designed,",
          "4.46 dB From 1.127 GHz to 2.862 GHz Where 8.57 dB Is Designed"},
         4},
        {"after the clause's semicolon", 652, {arms}, false, false,
         {"Lower / Upper Edge -3.01 / -3.01 dB Where -3.01 dB Is Designed;",
          "Arms Coupled: 867.7 MHz / 1.161 GHz, Down to -3.01 dB"},
         1},
        {"no clause: at the last space that fits", 560, {clauseless}, false, false,
         {"Stop Bands Hold 12.76 dB From 50.00 MHz to 941.8 MHz Where 12.16 dB Is Designed and 11.28",
          "dB From 1.062 GHz to 1.926 GHz"},
         1},
        {"a narrow strip's mark on the bottom row", 652, {in_band, edges, stop}, true, false,
         {in_band, edges, "Stop Bands Hold 5.25 dB From 50.00 MHz to 887.2 MHz Where 8.57 dB Is Designed,",
          "4.46 dB From 1.127 GHz to 2.862 GHz Where 8.57 dB Is Designed"},
         -1},
        {"no room to rise: one row each", 560, {in_band, edges, stop}, false, true, {in_band, edges, stop}, -1},
    };
    const std::string when = "Jan 01 2027 01:53";
    constexpr int bottom = 600 - 20, step = 13;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = edge_coupled_bandpass();
        if (r.narrow_mark) t->seg[2].segWid = 40e-6L;
        transline::set_text(t->timestamp, transline::timestamp_size, when);
        byte_guard<std::vector<std::string>> notes(formula_env().foot_notes, r.notes);
        const dist_target target = window_target(r.width);
        dist_frame f = distributed_frame_of(*t, target, nullptr);
        f.notes_unwrapped = r.unwrapped;
        const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
        // The notes' rows in the order drawn: every text at the foot's left but the stamp and
        // the mark.
        std::vector<const dist_item*> drawn;
        const dist_item* stamp = text_item(texts.items, when);
        const dist_item* mark = nullptr;
        ASSERT_NE(stamp, nullptr);
        for (const dist_item& it : texts.items) {
            if (it.part != dist_part::text || it.text.empty() || &it == stamp || it.y < bottom - 10 * step) continue;
            if (it.text.rfind("WARNING: ", 0) == 0)
                mark = &it;
            else
                drawn.push_back(&it);
        }
        ASSERT_EQ(drawn.size(), r.rows.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const dist_item& it = *drawn[i];
            EXPECT_EQ(it.text, r.rows[i]) << i;
            if (!r.unwrapped) EXPECT_LE(it.x + sized_fixed_measure(it.text, it.font_size).cx, r.width - 10) << it.text;
            if (i > 0) EXPECT_EQ(it.y - drawn[i - 1]->y, step) << it.text;
        }
        // Each note's rows, read in turn, say it whole: its first row at the margin, the rest
        // indented under it.
        std::size_t next = 0;
        for (const std::string& n : r.notes) {
            std::string said;
            for (bool first = true; next < drawn.size() && said.size() < n.size(); ++next, first = false) {
                said += (said.empty() ? "" : " ") + drawn[next]->text;
                EXPECT_EQ(drawn[next]->x, first ? 10 : 22) << drawn[next]->text;
            }
            EXPECT_EQ(said, n);
        }
        EXPECT_EQ(next, drawn.size());
        // The foot ends on the bottom row: the notes' last row or the stamp's (with the mark).
        const int last = drawn.back()->y;
        if (r.stamp_row >= 0) {
            EXPECT_EQ(last, bottom);
            EXPECT_EQ(stamp->y, drawn[static_cast<std::size_t>(r.stamp_row)]->y);
            EXPECT_LE(drawn[static_cast<std::size_t>(r.stamp_row)]->x
                          + sized_fixed_measure(drawn[static_cast<std::size_t>(r.stamp_row)]->text, 8).cx + 10,
                      stamp->x - sized_fixed_measure(when, 8).cx);
        } else {
            EXPECT_EQ(last, bottom - step);
            EXPECT_EQ(stamp->y, bottom);
        }
        EXPECT_EQ(mark != nullptr, r.narrow_mark);
        if (mark != nullptr) EXPECT_EQ(mark->y, bottom);
        // Every row counts in the foot: the schematic's floor stands over the first.
        EXPECT_EQ(texts.note_rows, bottom - drawn.front()->y);
        EXPECT_EQ(t->text_bottom_y, drawn.front()->y);
        EXPECT_EQ(texts.wrapped_rows, texts.note_rows - static_cast<int>(r.notes.size()) * step);
    }
}

// A microstrip strip outside the W/h range of the line models is said on the same row: its
// figures are the models' extrapolation.
TEST_F(DistributedFrameTexts, StripsOutsideTheLineModelsAreMarked) {
    auto t = half_band_stub_bandpass();
    ASSERT_EQ(t->tsub.tsubtype, 2);
    // Wider than 100 heights (a Min Width of 1 um on the page, so no narrow-strip mark).
    t->stub[1][2].stubWid = 101 * t->tsub.tsubh;
    byte_guard<long double> least(lines_state().width_lower_limit, 1e-6L);
    const dist_target target = window_target();
    const dist_frame f = distributed_frame_of(*t, target, nullptr);
    const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
    const dist_item* row = nullptr;
    for (const dist_item& it : texts.items)
        if (it.text.rfind("WARNING: ", 0) == 0) row = &it;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, "WARNING: A Stub of W/h " + format_value(101.0L, 3, true, "") +
                             " Is Outside the Line Model (W/h 0.01 to 100)");
    EXPECT_EQ(row->y, 600 - 20);
    EXPECT_EQ(t->text_bottom_y, 600 - 20);
}

// A stripline step between strips the step model does not hold for (a strip under 0.35 of the
// ground-plane spacing) is said the same way, with the strip's W/b as a plain decimal; a window
// too narrow for the row takes the reason and a recommendation that says what the figures are.
TEST_F(DistributedFrameTexts, StriplineStepsOutsideTheStepModelAreMarked) {
    auto t = stepped_lowpass();
    t->tsub.tsubtype = 1;
    t->tsub.set_permittivity(2.2L);
    t->tsub.tsubh = 3.2e-3L;
    t->tsub.tsubt = 17e-6L;
    t->tsub.update_line_constants();
    t->param.cutfr = 2 * 3.14159265358979L * 1e9;
    const long double widths[] = {2.886e-3L, 0.118e-3L, 13.389e-3L, 0.118e-3L, 2.886e-3L};
    for (int i = 0; i <= 4; ++i) {
        fixture_line(t->seg[i], 0.0138L, widths[i], 50);
        t->seg[i].segtximp = 1;
        t->seg[i].sqere = std::sqrt(2.2L);
    }
    t->Widrg = t->Widrl = widths[0];  // no step onto the port lines: the first step is the inner one
    for (int i = 1; i <= 4; ++i) t->update_junction_capacitance(i);
    ASSERT_GT(t->seg[1].indj1, 0.0L);
    byte_guard<long double> least(lines_state().width_lower_limit, 1e-6L);
    for (const int width : {800, 420}) {
        SCOPED_TRACE(width);
        const dist_target target = window_target(width);
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
        const dist_item* row = text_item(texts.items, "WARNING: A Step at a Line of W/b 0.0369 Is Outside the Step Model (W/b 0.35 Up)");
        if (width == 800) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->y, 600 - 20);
            continue;
        }
        EXPECT_EQ(row, nullptr);
        EXPECT_NE(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
        std::string said;
        for (const dist_item& it : texts.items)
            if (!it.bold) said += it.text + " ";
        std::string advice;
        for (const dist_item& it : texts.items)
            if (it.bold) advice += it.text + " ";
        EXPECT_NE(said.find("Outside the Stripline Step Model"), std::string::npos) << said;
        EXPECT_NE(advice.find("Extrapolation"), std::string::npos) << advice;
    }
}

// A microstrip step wider than 100 : 1 is said on the bottom row with the largest such step's
// width ratio: a step of exactly 100 : 1 is inside, one of 100.5 : 1 is not, of three steps
// past it the widest is named, and a step onto a port line counts (a step inside the ratio whose
// strip lies outside W/h 0.2 to 6 is said as that). A window too narrow for the
// row takes the reason with both widths and a recommendation of the limits that hold the steps.
TEST_F(DistributedFrameTexts, MicrostripStepsOutsideTheStepModelAreMarked) {
    struct row {
        const char* what;
        long double widths[5];  // metres
        long double port;       // the source's port line
        const char* ratio;      // "" for none
    };
    const row rows[] = {
        {"100 : 1", {0.6e-3L, 0.1e-3L, 10e-3L, 0.1e-3L, 0.6e-3L}, 0.6e-3L, ""},
        {"100.5 : 1", {0.6e-3L, 0.1e-3L, 10.05e-3L, 0.1e-3L, 0.6e-3L}, 0.6e-3L, "100.5"},
        {"the widest of three", {0.6e-3L, 0.1e-3L, 15e-3L, 0.12e-3L, 12.6e-3L}, 0.6e-3L, "150.0"},
        {"onto the port line", {0.1e-3L, 2e-3L, 0.2e-3L, 2e-3L, 0.6e-3L}, 12e-3L, "120.0"},
    };
    byte_guard<long double> least(lines_state().width_lower_limit, 1e-6L);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = stepped_lowpass();
        for (int i = 0; i <= 4; ++i) {
            t->seg[i].segWid = r.widths[i];
            t->seg[i].sqere = std::sqrt(6.5L);
        }
        t->Widrg = r.port;
        t->Widrl = r.widths[4];
        for (int i = 1; i <= 4; ++i) t->update_junction_capacitance(i);
        const dist_target target = window_target();
        const dist_frame f = distributed_frame_of(*t, target, nullptr);
        const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
        const dist_item* mark = nullptr;
        for (const dist_item& it : texts.items)
            if (it.text.rfind("WARNING: ", 0) == 0) mark = &it;
        if (*r.ratio == 0) {
            // Inside the ratio, its 10 mm strip over 0.635 mm (W/h 15.7) is outside the range
            // the step analysis is held to, and said so instead.
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->text, "WARNING: A Step's Line of W/h 15.7 Is Outside the Step Model (W/h 0.2 to 6)");
            continue;
        }
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->text, std::string("WARNING: A Step of W1/W2 ") + r.ratio + " Is Outside the Step Model (W1/W2 up to 100)");
        EXPECT_EQ(mark->y, 600 - 20);
    }
    // The 100.5 : 1 step in a narrow window: 10.05 mm onto 100 um; a Min Width of 100.5 um and
    // a Max Width of 10.05 mm hold it, each rounded up to three digits.
    auto t = stepped_lowpass();
    const long double widths[] = {0.6e-3L, 0.1e-3L, 10.05e-3L, 0.1e-3L, 0.6e-3L};
    for (int i = 0; i <= 4; ++i) {
        t->seg[i].segWid = widths[i];
        t->seg[i].sqere = std::sqrt(6.5L);
    }
    for (int i = 1; i <= 4; ++i) t->update_junction_capacitance(i);
    const dist_target target = window_target(380);
    const dist_frame f = distributed_frame_of(*t, target, nullptr);
    const dist_texts texts = distributed_frame_texts(*t, f, target, false, "", sized_fixed_measure);
    EXPECT_NE(text_item(texts.items, "WARNING: Contains Invalid Geometries"), nullptr);
    std::string said, advice;
    for (const dist_item& it : texts.items)
        if (it.text.rfind("WARNING: ", 0) != 0 && it.align == 'L' && it.x == 10) (it.bold ? advice : said) += it.text + " ";
    EXPECT_NE(said.find("A Step of 10.05 mm onto 100.0 um (W1/W2 100.5) Lies Outside the Microstrip Step Model's W1/W2 up "
                        "to 100: Its Figures Are Extrapolated "),
              std::string::npos)
        << said;
    EXPECT_EQ(advice, "Recommend: Set Min Width to 101.0 um and Max Width to 10.10 mm or More, and Apply Limits; or Take "
                      "the Step Figures as the Model's Extrapolation ");
}

TEST_F(DistributedFrameTexts, LayoutFitUsesTheClientWidth) {
    // A long flat layout in a tall window: the fitted unit comes from the width, so the layout
    // stays inside the window.
    auto t = stepped_lowpass();
    t->layout = 1;
    t->param.zoom = 1;
    const dist_target target = window_target(400, 800);
    const dist_frame f = distributed_frame_of(*t, target, nullptr);
    const layout_view v = distributed_layout_view(*t, f, target, sized_fixed_measure);
    EXPECT_LE(v.x0 + v.walk.width, 400) << "the layout's right end stays inside the window";
    EXPECT_GE(v.walk.width, (400 - v.x0) * 80 / 100);
    // A wide window: the fitted layout fills the width right of the left edge, not past it.
    for (const int w : {700, 1600}) {
        const dist_target wide = window_target(w, 500);
        const layout_view lv =
            distributed_layout_view(*t, distributed_frame_of(*t, wide, nullptr), wide, sized_fixed_measure);
        EXPECT_GT(lv.x0, 0);
        int right = 0;  // the right-most pixel drawn, port marks included
        for (const dist_item& it : lv.walk.items) {
            right = std::max({right, it.x, it.x2});
            for (const TPoint& q : it.path) right = std::max(right, q.X);
        }
        EXPECT_LE(right, w) << w;
        EXPECT_GE(right, (w - lv.x0) * 80 / 100) << w;
    }
    EXPECT_EQ(t->draw_unit, 0) << "the unit is put back";
    EXPECT_TRUE(text_item(v.totals, "Total Width:") != nullptr);
    const long double total = v.walk.width / v.walk.scale;
    EXPECT_NE(text_item(v.totals, format_value(static_cast<double>(total), 4, true, "m")), nullptr);
    // A zero-height design still fits (the extent counts as at least one pixel).
    transline empty;
    empty.layout = 1;
    empty.param.zoom = 1;
    const layout_view e =
        distributed_layout_view(empty, distributed_frame_of(empty, target, nullptr), target, sized_fixed_measure);
    EXPECT_GE(e.unit, 1);
}

// ---- drawing ----

class DistributedPainter : public WindowPaintFixture {
protected:
    void SetUp() override {
        WindowPaintFixture::SetUp();
        t = stub_bandpass();
    }
    std::unique_ptr<transline> t;
};

// The geometry warning as drawn in the window, both views, from a wide window down to a narrow
// one: every word of the warning, its reason and its recommendation is drawn inside the window,
// and none of its texts meets another, the layout view's box or the time stamp.
TEST_F(DistributedPainter, GeometryWarningStaysInsideTheWindowAndClearOfItsNeighbours) {
    t->param.bpass = 1;
    t->param.itype = 2;
    t->param.cutfr = 1;
    t->param.bw = 0.5;
    t->seg[1].So = 0.0005L;  // a 0.5 mm line between 0.8 mm stubs
    const std::string reason = geometry_fault_text(*t);
    const std::string advice = untried_geometry_advice;
    ASSERT_EQ(reason.rfind("Stubs Too Wide for the Line Between Them (", 0), 0u) << reason;
    const auto meets = [](const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };
    for (const int layout : {0, 1}) {
        // Widths from wide to narrow (the window opens about 650 wide); 500 px is about the
        // least height under which this band pass's downward stubs clear a plain warning.
        for (const auto& [width, height] : {std::pair{800, 600}, {650, 500}, {520, 500}, {420, 500}}) {
            SCOPED_TRACE(std::string(layout ? "layout " : "schematic ") + std::to_string(width) + " x " +
                         std::to_string(height));
            t->layout = layout;
            window->SetClientWidth(width);
            window->SetClientHeight(height);
            window->Canvas()->SetHandle(std::make_shared<RecordingSurface>());
            draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
            auto s = window_surface();
            ASSERT_NE(s, nullptr);
            const CanvasCall* warning = text_call(s->calls, "WARNING: Contains Invalid Geometries");
            const CanvasCall* stamp = text_call(s->calls, "18-Dec-2026 05:00");
            ASSERT_NE(warning, nullptr);
            ASSERT_NE(stamp, nullptr);
            // The warning block: the warning and every text drawn from its row down, but the stamp.
            std::vector<const CanvasCall*> block;
            std::string reason_drawn, advice_drawn;
            for (const CanvasCall& c : s->calls) {
                if (c.op != CanvasOp::TextOut || c.text.empty() || &c == stamp) continue;
                if (c.box.Top < warning->box.Top) continue;
                block.push_back(&c);
                if (&c == warning) continue;
                std::string& into = c.font.style & fsBold ? advice_drawn : reason_drawn;
                into += (into.empty() ? "" : " ") + c.text;
            }
            EXPECT_EQ(reason_drawn, reason);
            EXPECT_EQ(advice_drawn, advice);
            std::vector<TRect> others{stamp->box};
            if (layout) {
                const CanvasCall* box = nullptr;
                for (const CanvasCall& c : s->calls)
                    if (c.op == CanvasOp::Rectangle && c.box.Top > warning->box.Top - 13 &&
                        c.box.Bottom <= warning->box.Bottom + 1)
                        box = &c;
                ASSERT_NE(box, nullptr) << "the layout view's box beside the warning";
                EXPECT_GT(box->box.Left, warning->box.Right);
                others.push_back(box->box);
            }
            for (std::size_t i = 0; i < block.size(); ++i) {
                const TRect& a = block[i]->box;
                EXPECT_GE(a.Left, 0) << block[i]->text;
                EXPECT_LE(a.Right, width) << block[i]->text;
                EXPECT_LE(a.Bottom, height) << block[i]->text;
                for (const TRect& o : others) EXPECT_FALSE(meets(a, o)) << block[i]->text;
                for (std::size_t j = i + 1; j < block.size(); ++j)
                    EXPECT_FALSE(meets(a, block[j]->box)) << block[i]->text << " / " << block[j]->text;
            }
            // The free rows for the drawing above end over the warning, and so does everything
            // else drawn (the schematic rises with the rows the warning adds).
            EXPECT_LT(t->text_bottom_y, warning->box.Top);
            for (const CanvasCall& c : s->calls) {
                int lowest = INT_MIN;
                switch (c.op) {
                    case CanvasOp::TextOut:
                        if (c.text.empty() || &c == stamp || std::find(block.begin(), block.end(), &c) != block.end())
                            continue;
                        lowest = c.box.Bottom - 1;
                        break;
                    case CanvasOp::LineTo: lowest = std::max(c.from.Y, c.to.Y); break;
                    case CanvasOp::Polyline:
                    case CanvasOp::Polygon:
                        for (const TPoint& q : c.points) lowest = std::max(lowest, q.Y);
                        break;
                    case CanvasOp::Rectangle:
                    case CanvasOp::Ellipse:
                        if (layout && c.box == others.back()) continue;
                        lowest = c.box.Bottom - 1;
                        break;
                    default: continue;
                }
                EXPECT_LT(lowest, warning->box.Top) << static_cast<int>(c.op) << " " << c.text;
            }
        }
    }
}

TEST_F(DistributedPainter, PaintsTheSchematicWithItsTextsAndAnchors) {
    draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
    auto s = window_surface();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(text_call(s->calls, "Zo = " + format_value(40.0L, 4, true, "")), nullptr);
    EXPECT_NE(text_call(s->calls, "Microstrip Filter"), nullptr);
    const CanvasCall* stamp = text_call(s->calls, "18-Dec-2026 05:00");
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->args.at(1), 600 - 20);
    EXPECT_EQ(t->draw_unit, 70);
    EXPECT_EQ(t->bottom_rail_y - t->top_rail_y, 7);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(t->pos_x[i], t->pos_x[i - 1]) << i;
        EXPECT_EQ(t->stub[1][i].draw_x, t->pos_x[i]) << i;
    }
    EXPECT_GT(t->load_x, t->pos_x[3]);
    EXPECT_EQ(t->pos_x[4], t->load_x - 35);
    EXPECT_EQ(drawbusy, 0);
    // The design's positions past the last are untouched (no sentinels are written).
    EXPECT_EQ(t->stub[1][4].stubori, transline().stub[1][4].stubori);
}

TEST_F(DistributedPainter, MatchingNetworkHeaderKeepsTheRowFont) {
    // A matching network's summary is its title alone (font 18); the substrate lines under it
    // are written in the row font, one line step apart without overlapping.
    for (const bool filter : {false, true}) {
        t->lzmode = filter ? 0 : 1;
        t->param.zlzmode = t->lzmode;
        draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
        auto s = window_surface();
        ASSERT_NE(s, nullptr);
        const CanvasCall* title = text_call(s->calls, "Microstrip Filter");
        ASSERT_NE(title, nullptr) << filter;
        EXPECT_EQ(title->font.size, 8) << filter;
        const CanvasCall* er = nullptr;
        for (const CanvasCall& k : s->calls)
            if (k.op == CanvasOp::TextOut && k.text.rfind("Er = ", 0) == 0) er = &k;
        ASSERT_NE(er, nullptr);
        EXPECT_EQ(er->font.size, 8) << filter;
        const int step = er->args.at(1) - title->args.at(1);
        EXPECT_EQ(step, t->draw_unit / 5) << filter;
        window->Canvas()->Font()->SetSize(8);
        EXPECT_GE(step, window->Canvas()->TextHeight("Er")) << filter;
        s->calls.clear();
    }
}

TEST_F(DistributedPainter, ASecondDrawingWhileTheGuardIsHeldDrawsNothing) {
    {
        byte_guard<std::uint8_t> busy(drawbusy, std::uint8_t{1});
        draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
    }
    auto s = window_surface();
    EXPECT_TRUE(s == nullptr || s->calls.empty());
    EXPECT_EQ(drawbusy, 0);
}

TEST_F(DistributedPainter, PaintsTheLayoutWithItsTotals) {
    t->layout = 1;
    draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
    auto s = window_surface();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(text_call(s->calls, "Total Width:"), nullptr);
    EXPECT_NE(text_call(s->calls, "Total Height:"), nullptr);
    int grey = 0;
    for (const CanvasCall& k : s->calls)
        if (k.op == CanvasOp::Rectangle && k.brush.color == layout_grey) ++grey;
    EXPECT_GE(grey, 7);  // four sections and three stubs
    EXPECT_EQ(t->draw_unit, 70) << "the schematic unit stays";
}

TEST_F(DistributedPainter, CopyFillsTheClipboardBitmap) {
    int pictures = 0;
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    draw_distributed_circuit(*t, *t, window.get(), bar, false, true, nullptr);
    set_clipboard_picture_writer(saved);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(graphics->MonClip->Height(), 600 - 2 * 30);
    auto image = std::dynamic_pointer_cast<RecordingSurface>(graphics->MonClip->Canvas()->Handle());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(text_call(image->calls, "Microstrip Filter"), nullptr);
}

TEST_F(DistributedPainter, PrintsOnAScaledPageWithTheLayoutCentred) {
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    TPrinter printer;
    printer.SetDevice(device);
    t->layout = 1;
    print_distributed_circuit(*t, *t, window.get(), bar, printer);
    EXPECT_EQ(graphics->printer, nullptr);
    ASSERT_EQ(device->documents.size(), 1u);
    const auto& doc = device->documents[0];
    EXPECT_EQ(doc.job.orientation, poLandscape);
    EXPECT_TRUE(doc.ended);
    const auto& page = doc.pages.at(0);
    const int PW = 2048, PH = 1442;
    const CanvasCall* width = text_call(page, "Total Width:");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->args.at(1), 140 * PH / 721);
    bool fills = false;
    int left = PW, right = 0;
    for (const CanvasCall& k : page) {
        fills = fills || k.op == CanvasOp::FillRect;
        if (k.op == CanvasOp::Rectangle && k.brush.color == layout_grey) {
            left = std::min(left, k.args.at(0));
            right = std::max(right, k.args.at(2));
        }
    }
    EXPECT_FALSE(fills) << "no background on paper";
    for (const CanvasCall& k : page)
        if (k.op == CanvasOp::Rectangle && k.brush.color == layout_grey) {
            EXPECT_EQ(k.pen.width, PW / 1024);
        }
    ASSERT_LT(left, right);
    // Centred on the page within the width of the port markers.
    EXPECT_NEAR((left + right) / 2, PW / 2, PW / 50);
}

}  // namespace

namespace {

// ---- schematic positions ----

struct schematic_of {
    dist_frame frame;
    std::vector<dist_item> items;
};

schematic_of schematic_items(transline& t, const transline* saved = nullptr, bool print = false) {
    dist_target target;
    target.width = print ? 2048 : 800;
    target.height = print ? 1442 : 600;
    target.print = print;
    target.button_row_height = 30;
    schematic_of s;
    s.frame = distributed_frame_of(t, target, nullptr);
    t.draw_unit = s.frame.h;
    t.mean_stub_len = mean_stub_length(t);
    s.items = distributed_schematic_items(t, saved != nullptr ? *saved : t, s.frame, target, fixed_measure);
    return s;
}

TEST(DistributedSchematic, ColumnsWidenWithTheDigits) {
    for (int digits : {4, 6}) {
        auto t = stub_bandpass();
        t->param.sigdig = digits;
        schematic_items(*t);
        const int h = 70;
        const int G0 = digits > 4 ? (digits - 4) * h / 8 + 14 * h / 10 : 14 * h / 10;
        EXPECT_EQ(t->pos_x[2] - t->pos_x[1], G0) << digits;
        EXPECT_EQ(t->pos_x[3] - t->pos_x[2], G0) << digits;
    }
    // Six digits: every column h/4 wider than four.
    EXPECT_EQ((6 - 4) * 70 / 8, 70 / 4);
}

TEST(DistributedSchematic, HeldSegmentsAreDrawnInTheChangeColour) {
    auto t = stub_bandpass();
    t->seg[1].seglseg = 1;
    t->seg[1].lhSo = 1;
    const schematic_of s = schematic_items(*t);
    // Segment 1 runs from position 1 to position 2: its rails are changed, segment 2's are not.
    int held = 0, plain = 0;
    for (const dist_item& it : s.items) {
        if (it.part != dist_part::line || it.path.size() != 2 || it.path[0].Y != it.path[1].Y) continue;
        if (it.path[1].X == t->pos_x[2] && it.path[0].X >= t->pos_x[1]) held += it.changed;
        if (it.path[1].X == t->pos_x[3] && it.path[0].X >= t->pos_x[2]) plain += !it.changed;
    }
    EXPECT_EQ(held, 2);
    EXPECT_EQ(plain, 2);
}

TEST(DistributedSchematic, SeriesResonanceLabelComparesWithTheSavedDesign) {
    auto t = stub_bandpass();
    tseg& g = t->seg[1];
    g.lump = 1;
    g.lind = g.lcap = 1;
    g.indval = 1e-8L;
    g.capval = 1e-12L;
    const long double w0 = 1 / std::sqrt(1e-20L);
    auto saved = std::make_unique<transline>(*t);
    for (bool differ : {false, true}) {
        saved->seg[1].capval = differ ? 1.00005e-12L : 1e-12L;  // the resonance 2.5e-5 apart
        const schematic_of s = schematic_items(*t, saved.get());
        const dist_item* label = text_item(s.items, "Wo = " + frequency_label(w0, false, 4));
        ASSERT_NE(label, nullptr) << differ;
        EXPECT_EQ(label->changed, differ);
    }
    t->param.lhz = 1;
    const schematic_of hz = schematic_items(*t, saved.get());
    EXPECT_NE(text_item(hz.items, "Fo = " + frequency_label(w0, true, 4)), nullptr);
    // The series pair widens its column to at least 2h + 2h/5.
    EXPECT_GE(t->pos_x[2] - t->pos_x[1], 2 * 70 + 2 * 70 / 5);
}

TEST(DistributedSchematic, ConnectedResonatorsAreJoinedDottedOnScreenAndDashedOnPaper) {
    for (bool print : {false, true}) {
        auto t = stub_bandpass();
        for (int row = 1; row <= 8; ++row) {
            fixture_shunt_stub(t->stub[row][2], 0.004L, 0.0008L);
            t->stub[row][2].stubindex = 2;
        }
        const schematic_of s = schematic_items(*t, nullptr, print);
        EXPECT_NE(text_item(s.items, "Connected"), nullptr);
        const auto joins = of_part(s.items, dist_part::dotted);
        ASSERT_EQ(joins.size(), 2u);
        EXPECT_EQ(joins[0].path.front().X, t->stub[2][2].draw_x);
        EXPECT_EQ(joins[0].path.back().X, t->stub[1][2].draw_x + s.frame.h / 10);
        // Two columns wide: rows 2, 4, 6, 8 one doubled spacing in, rows 1, 3, 5, 7 two.
        const int h = s.frame.h;
        const int G = 2 * (print ? 14 * h / 10 * 6 / 5 : 14 * h / 10);
        EXPECT_EQ(t->stub[2][2].draw_x, t->pos_x[1] + G);
        EXPECT_EQ(t->stub[1][2].draw_x, t->pos_x[1] + 2 * G);
        EXPECT_EQ(t->stub[7][2].draw_x, t->stub[1][2].draw_x);
    }
}

TEST(DistributedSchematic, ALastSegmentOfNoLengthIsThreeHalfUnitsLong) {
    auto t = stub_bandpass();
    t->seg[3].So = 0;
    schematic_items(*t);
    EXPECT_EQ(t->load_x - t->pos_x[3], 3 * 70 / 2 + 70 / 2);
    t->seg[3].So = 0.005L;
    schematic_items(*t);
    EXPECT_EQ(t->load_x - t->pos_x[3], 14 * 70 / 10 + 70 / 2);
}

TEST(DistributedSchematic, CoupledPairArrowsAlternateFromPositionToPosition) {
    auto t = stub_bandpass();
    for (int i = 1; i <= 2; ++i) t->seg[i].iport = 1;
    const schematic_of s = schematic_items(*t);
    // The inner line of an iport-1 pair (from x_prev + h/5 to x - h/10) sits h/15 above or
    // below u - c by the parity of its position.
    std::vector<int> inner;
    const int c = 2 * (t->bottom_rail_y - t->top_rail_y) / 3;
    for (int H = 2; H <= 3; ++H)
        for (const dist_item& it : s.items)
            if (it.part == dist_part::line && it.path.size() == 2 && it.path[0].X == t->pos_x[H - 1] + 70 / 5 &&
                it.path[1].X == t->pos_x[H] - 70 / 10)
                inner.push_back(it.path[0].Y - (t->top_rail_y - c));
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(std::abs(inner[0]), 70 / 15);
    EXPECT_EQ(inner[0], -inner[1]);
}

// ---- a realised filter ----

TEST(DistributedRealised, AMicrostripLowPassIsDrawnInBothViews) {
    auto t = realised_lowpass();
    ASSERT_EQ(t->val, 1);
    ASSERT_GE(t->Ns, 1);
    const schematic_of s = schematic_items(*t);
    int stubs = 0;
    for (int i = 1; i <= t->Ns; ++i) {
        EXPECT_GT(t->pos_x[i], t->pos_x[i - 1]) << i;
        if (t->stub[1][i].stubval) {
            ++stubs;
            EXPECT_GT(t->stub[1][i].draw_x, t->src_x);
            EXPECT_LT(t->stub[1][i].draw_x, t->load_x);
        }
    }
    EXPECT_GE(stubs, 2);
    EXPECT_TRUE(has_text_starting(s.items, "Zo = "));
    const layout_walk w2 = walk(*t);
    EXPECT_GT(w2.width, 0);
    EXPECT_LT(w2.y_min, w2.y_max);
    EXPECT_GE(of_part(w2.items, dist_part::rect).size(), static_cast<std::size_t>(stubs));
}

}  // namespace

namespace {

TEST_F(DistributedFrameTexts, ATallLayoutShrinksToTheFreeHeightAndAShortOneKeepsItsUnit) {
    const dist_target target = window_target(800, 600);
    // Stubs ten times the mean section length: far taller than the free height.
    auto tall = stub_bandpass();
    for (int i = 1; i <= 3; ++i) tall->stub[1][i].stubSo = 0.05L;
    tall->layout = 1;
    const dist_frame f = distributed_frame_of(*tall, target, nullptr);
    const layout_view v = distributed_layout_view(*tall, f, target, sized_fixed_measure);
    const int T = 3 * 70, A = (600 - 35) - T;
    EXPECT_LT(v.unit, 70);
    EXPECT_LE(v.walk.y_max - v.walk.y_min, A);
    EXPECT_GE(v.walk.y_min, T) << "the layout starts below the top margin";
    auto flat = stepped_lowpass();
    flat->layout = 1;
    EXPECT_EQ(
        distributed_layout_view(*flat, distributed_frame_of(*flat, target, nullptr), target, sized_fixed_measure).unit,
        70);
}

// In the window the layout keeps between the rows over it and the foot: below the summary and a
// control standing over its span, above the first of the foot's rows (`floor_y`), scaled down
// where the free height is smaller than it; its dimension block keeps left of the control. The
// totals are those of the layout on the page's margins, whatever the window's rows.
TEST_F(DistributedFrameTexts, TheLayoutKeepsWithinTheWindowsFreeArea) {
    auto tall = stub_bandpass();
    for (int i = 1; i <= 3; ++i) tall->stub[1][i].stubSo = 0.05L;
    auto flat = stepped_lowpass();
    auto coupled = edge_coupled_bandpass();  // its totals are measured on the walk
    for (transline* t : {tall.get(), flat.get(), coupled.get()}) {
        t->layout = 1;
        const dist_target plain = window_target(800, 600);
        const dist_frame f = distributed_frame_of(*t, plain, nullptr);
        const layout_view page = distributed_layout_view(*t, f, plain, sized_fixed_measure);
        dist_target window = plain;
        window.summary_bottom = 220;
        const TRect box{380, 0, 800, 260};  // a control over the top right
        window.covered = {box};
        dist_frame held = f;
        held.floor_y = t == coupled.get() ? 285 : 480;  // the coupled one shrinks into a low window
        const layout_view v = distributed_layout_view(*t, held, window, sized_fixed_measure);
        const std::string name = t == tall.get() ? "tall" : t == flat.get() ? "flat" : "coupled";
        EXPECT_GE(v.walk.y_min, box.Bottom) << name;
        EXPECT_LE(v.walk.y_max, held.floor_y) << name;
        // The tall one is scaled down to the free height; the flat one fits it at its unit.
        if (t == flat.get())
            EXPECT_EQ(v.unit, page.unit) << name;
        else
            EXPECT_LT(v.unit, page.unit) << name;
        for (const dist_item& it : v.totals) {
            if (it.part == dist_part::text) {
                EXPECT_LE(it.x + (it.align == 'L' ? sized_fixed_measure(it.text, it.font_size).cx : 0), box.Left)
                    << name << " " << it.text;
                continue;
            }
            for (const TPoint& q : it.path) EXPECT_LT(q.X, box.Left) << name;
        }
        // The figures are the page's.
        ASSERT_EQ(v.totals.size(), page.totals.size()) << name;
        for (const std::size_t i : {2u, 3u}) EXPECT_EQ(v.totals[i].text, page.totals[i].text) << name;
    }
}

// In the window the dimension block keeps clear of the texts written about the drawing (the
// substrate header, the summary, the foot): where its place left of the control over the top
// right meets one, it moves down to the first place (in its column or at the window's left) two
// pixels clear of them, of the controls and of the layout; where no place above the layout is
// clear, it takes the top of the layout's area and the layout is fitted below it. Its figures
// stay the page's.
TEST_F(DistributedFrameTexts, TheDimensionBlockKeepsClearOfTheWrittenTexts) {
    auto t = stub_bandpass();
    for (int i = 1; i <= 3; ++i) t->stub[1][i].stubSo = 0.05L;
    t->layout = 1;
    dist_target window = window_target(800, 600);
    window.summary_bottom = 220;
    const TRect box{380, 0, 800, 260};
    window.covered = {box};
    dist_frame f = distributed_frame_of(*t, window, nullptr);
    f.floor_y = 480;
    // The cells the block marks: its texts and its strokes.
    const auto block_of = [](const layout_view& v) {
        TRect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        const auto take = [&r](int l, int tp, int rt, int b) {
            r = {std::min<int>(r.Left, l), std::min<int>(r.Top, tp), std::max<int>(r.Right, rt),
                 std::max<int>(r.Bottom, b)};
        };
        for (const dist_item& it : v.totals) {
            if (it.part == dist_part::text) {
                const int w = sized_fixed_measure(it.text, it.font_size).cx;
                const int left = it.align == 'R' ? it.x - w : it.align == 'C' ? it.x - w / 2 : it.x;
                take(left, it.y, left + w, it.y + 12);
            }
            for (const TPoint& q : it.path) take(q.X, q.Y, q.X + 1, q.Y + 1);
        }
        return r;
    };
    const auto meet = [](const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };
    const layout_view free = distributed_layout_view(*t, f, window, sized_fixed_measure);
    const TRect spot = block_of(free);
    ASSERT_LE(spot.Right, box.Left);
    ASSERT_LT(spot.Bottom, free.walk.y_min);
    struct block_case {
        const char* name;
        std::vector<TRect> written;
        bool moves, refits;
    };
    const std::vector<block_case> cases = {
        {"nothing written", {}, false, false},
        {"a row clear of the block", {{spot.Left, spot.Bottom + 1, spot.Right, spot.Bottom + 13}}, false, false},
        {"a header over its place", {{0, spot.Top - 20, spot.Left + 10, spot.Top + 30}}, true, false},
        {"a column down its place and rows at the left",
         {{spot.Left + 20, 0, spot.Right, 258}, {0, 0, 200, spot.Top + 40}},
         true,
         false},
        {"texts down to the layout's area and beside the layout",
         {{0, 0, box.Left, box.Bottom + 2},
          {0, box.Bottom + 2, 9, f.floor_y},
          {free.x0 + free.walk.width + 10, box.Bottom + 2, 800, f.floor_y}},
         true,
         true},
    };
    for (const block_case& c : cases) {
        dist_target target = window;
        target.written = c.written;
        const layout_view v = distributed_layout_view(*t, f, target, sized_fixed_measure);
        const TRect b = block_of(v);
        EXPECT_EQ(!(b == spot), c.moves) << c.name;
        for (const TRect& w : c.written) EXPECT_FALSE(meet(b, w)) << c.name << ": meets" << w.Left << "," << w.Top;
        EXPECT_FALSE(meet(b, box)) << c.name;
        if (c.moves)
            for (const TRect& w : c.written)
                EXPECT_FALSE(meet({b.Left - 2, b.Top - 2, b.Right + 2, b.Bottom + 2}, w) && !c.refits) << c.name;
        EXPECT_GE(b.Left, 0) << c.name;
        EXPECT_FALSE(meet(b, {v.x0, v.walk.y_min, v.x0 + v.walk.width, v.walk.y_max})) << c.name;
        if (c.refits) EXPECT_LT(b.Bottom, v.walk.y_min) << c.name;
        EXPECT_LE(v.walk.y_max, f.floor_y) << c.name;
        EXPECT_GE(v.walk.y_min, box.Bottom) << c.name;
        if (c.refits)
            EXPECT_LT(v.unit, free.unit) << c.name;
        else
            EXPECT_EQ(v.unit, free.unit) << c.name;
        ASSERT_EQ(v.totals.size(), free.totals.size()) << c.name;
        for (const std::size_t i : {2u, 3u}) EXPECT_EQ(v.totals[i].text, free.totals[i].text) << c.name;
    }
}

TEST_F(DistributedFrameTexts, ACoupledResonatorStructureWithoutExtentShowsZeroTotals) {
    const dist_target target = window_target(800, 600);
    auto t = stub_bandpass();
    t->layout = 1;
    t->topology_kind = 3;
    const layout_view v =
        distributed_layout_view(*t, distributed_frame_of(*t, target, nullptr), target, sized_fixed_measure);
    EXPECT_FALSE(v.walk.walked);
    EXPECT_EQ(v.unit, 3 * 70);
    const dist_item* width = text_item(v.totals, "Total Width:");
    ASSERT_NE(width, nullptr);
    int zeros = 0;
    for (const dist_item& it : v.totals) zeros += it.text == format_value(0.0, 4, true, "m");
    EXPECT_GE(zeros, 2);
}

TEST_F(DistributedPainter, ANarrowWindowShowsTheScrollBar) {
    window->SetClientWidth(300);
    draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Max(), 500);
    const int columns = 3 + 2;
    const int total = columns * 70 * 7 / 5 + 35 + 140;
    EXPECT_EQ(bar->PageSize(), std::clamp(300 * 500 / total, 1, 499));
    window->SetClientWidth(1600);
    draw_distributed_circuit(*t, *t, window.get(), bar, false, false, nullptr);
    EXPECT_FALSE(bar->Visible());
}

}  // namespace

namespace {

TEST_F(StubTexts, LumpedStubsHangOnDottedLeadsWithTheirSymbol) {
    struct row {
        const char* name;
        long double So;
        bool shorted, dispres;
        dist_part part;
        long double q;
    } rows[] = {
        {"capacitor", 0.001L, false, false, dist_part::capacitor, 50},
        {"inductor", 0.001L, true, false, dist_part::inductor, 50},
        {"resistor", -1, false, false, dist_part::resistor, 50},
        {"inductor loss as resistance", 0.001L, true, true, dist_part::inductor, 1e-9L * 1e9L / 50},
        {"capacitor loss as resistance", 0.001L, false, true, dist_part::capacitor, 50 / (1e-9L * 1e9L)},
    };
    for (const row& r : rows) {
        auto t = stub_bandpass();
        t->draw_unit = 100;
        t->top_rail_y = 300;
        t->bottom_rail_y = 310;
        t->mean_stub_len = 0.004;
        t->dispres = r.dispres;
        tstub& st = t->stub[1][1];
        st.stublump = 1;
        st.stubSo = r.So;
        st.stublshort = r.shorted;
        st.stubsiz = 1e-9L;
        st.stubsizq = 50;
        st.stubweq = 1e9L;
        st.draw_x = 500;
        st.draw_y = 300;
        const auto items = schematic_stub_items(st, 1, 1, *t, false, 0, 0, fixed_measure);
        const auto leads = of_part(items, dist_part::dotted);
        ASSERT_EQ(leads.size(), 2u) << r.name;
        const auto symbols = of_part(items, r.part);
        ASSERT_EQ(symbols.size(), 1u) << r.name;
        const dist_item& s = symbols[0];
        EXPECT_EQ(s.orientation, 1) << r.name;
        EXPECT_EQ(s.value, 1e-9L) << r.name;
        if (r.part != dist_part::resistor) {
            EXPECT_NEAR(static_cast<double>(s.q), static_cast<double>(r.q), 1e-9) << r.name;
            EXPECT_EQ(s.q_as_resistance, r.dispres) << r.name;
        }
        // The leads end at the symbol's two terminals; no text rows follow a lumped stub.
        EXPECT_EQ(leads[0].path.back(), (TPoint{s.x, s.y})) << r.name;
        EXPECT_EQ(leads[1].path.back(), (TPoint{s.x + 100, s.y})) << r.name;
        EXPECT_TRUE(of_part(items, dist_part::text).empty()) << r.name;
    }
}

TEST_F(StubTexts, TheNamedEntriesDrawOnTheDrawingCanvas) {
    auto t = stub_bandpass();
    t->draw_unit = 70;
    t->top_rail_y = 300;
    t->bottom_rail_y = 307;
    t->mean_stub_len = 0.004;
    draw_line_annotation(100, 300, 1, false, false, *t, false);
    t->stub[1][1].draw_x = 200;
    t->stub[1][1].draw_y = 300;
    draw_schematic_stub(t->stub[1][1], *t, false);
    std::vector<std::string> texts;
    for (const CanvasCall& k : calls(CanvasOp::TextOut)) texts.push_back(k.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), format_value(0.005L, 4, true, "m")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Len = " + format_value(0.004L, 4, true, "m")), texts.end());
    EXPECT_FALSE(calls(CanvasOp::LineTo).empty());
}

TEST(DistributedSchematic, RlgcRowsBesideLowerStubsMoveTheNextAnnotation) {
    auto t = stub_bandpass();
    t->lmore = 1;
    for (int i = 1; i <= 3; ++i) fixture_shunt_stub(t->stub[5][i], 0.004L, 0.0008L);
    // Segment 1 differs from the input line in all four line constants, segment 2 in none.
    t->seg[1].Lo = 2;
    t->seg[1].Co = 2;
    t->seg[1].Ro = 2;
    t->seg[1].Go = 2;
    schematic_items(*t);
    EXPECT_EQ(t->stub[5][1].label_lines, 3);
    EXPECT_EQ(t->stub[7][1].label_lines, 3);
    EXPECT_EQ(t->stub[1][1].label_lines, 0);
    EXPECT_EQ(t->stub[5][2].label_lines, 0);
    // The stubs of the next position move right by that position's shift of (4 - 2) h/5.
    const int G0 = 14 * 70 / 10;
    EXPECT_EQ(t->pos_x[2] - t->pos_x[1], G0 + 2 * 70 / 5);
    EXPECT_EQ(t->pos_x[3] - t->pos_x[2], G0);
}

}  // namespace

namespace {

TEST_F(DistributedPainter, TheTwoChannelsOfADiplexerDrawOnOneCanvas) {
    auto low = stub_bandpass();
    low->param.diplex = 1;
    low->param.diplo = 1;
    auto high = stub_bandpass();
    high->param.diplex = 1;
    high->param.diphi = 1;
    transline::set_text(high->timestamp, transline::timestamp_size, "high stamp");
    transline::set_text(low->timestamp, transline::timestamp_size, "low stamp");
    dist_diplexer_carry carry;
    draw_distributed_circuit(*low, *low, window.get(), bar, false, false, nullptr, &carry);
    auto s = window_surface();
    ASSERT_NE(s, nullptr);
    const std::size_t after_low = s->calls.size();
    int low_fills = 0;
    for (const CanvasCall& k : s->calls) low_fills += k.op == CanvasOp::FillRect;
    draw_distributed_circuit(*high, *high, window.get(), bar, false, false, nullptr, &carry);
    int high_fills = 0;
    for (std::size_t n = after_low; n < s->calls.size(); ++n) high_fills += s->calls[n].op == CanvasOp::FillRect;
    EXPECT_GT(low_fills, 0);
    EXPECT_EQ(high_fills, 0) << "the high channel draws over the low one";
    // The low channel leaves the stamp to the high channel; neither shows a source symbol.
    EXPECT_EQ(text_call(s->calls, "low stamp"), nullptr);
    EXPECT_NE(text_call(s->calls, "high stamp"), nullptr);
    EXPECT_LT(low->top_rail_y, high->top_rail_y) << "the low channel above the high one";
}

}  // namespace

namespace {

TEST_F(DistributedFrameTexts, OnTheClipboardTheHighChannelStampsTheLowChannelsBitmap) {
    auto low = stub_bandpass();
    low->param.diplex = 1;
    low->param.diplo = 1;
    auto high = stub_bandpass();
    high->param.diplex = 1;
    high->param.diphi = 1;
    dist_target target = window_target(800, 600);
    target.copy = true;
    dist_diplexer_carry carry;
    const dist_frame lf = distributed_frame_of(*low, target, &carry);
    EXPECT_EQ(carry.clip_height, lf.clip_height);
    const dist_frame hf = distributed_frame_of(*high, target, &carry);
    EXPECT_EQ(hf.stamp_y, lf.clip_height - 20);
    const dist_texts texts = distributed_frame_texts(*high, hf, target, false, "", sized_fixed_measure);
    const dist_item* stamp = text_item(texts.items, "18-Dec-2026 05:00");
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->y, lf.clip_height - 20);
}

}  // namespace

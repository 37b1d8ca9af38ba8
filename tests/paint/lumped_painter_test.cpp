// The lumped schematic painter: the frame (column count, unit, scroll bar, font), the anchors
// of the walk over fixture ladders, compound elements, compensation networks, termination
// tables and bottom texts as placed items, and the drawing on a window, a printer page and
// the clipboard image, on a recording.
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "numeric/number_text.h"
#include "paint/formula_painter.h"
#include "paint/lumped_painter.h"
#include "paint_fixture.h"
#include "platform/printer.h"
#include "synth/ladder_fixtures.h"

namespace {

using namespace synth_test;

// Four significant digits match the format_value calls with 4 that the tests build their expected
// texts from. With any other sigdig the exact string lookups in text_item would find nothing.
circuit ladder(const fixture& f) {
    circuit c = build(f);
    c.sigdig = 4;
    c.number_parts();
    return c;
}

circuit butterworth5() { return ladder({"Butterworth5", butterworth_g(5)}); }

// Describes a plain window. The print and copy flags keep their defaults, and a test that needs a
// printer page or the clipboard sets one of them afterwards. The button row of 30 matters for
// copies, whose height is the target height less two such rows.
lumped_target screen(int w, int h) {
    lumped_target t;
    t.width = w;
    t.height = h;
    t.button_row_height = 30;
    return t;
}

// Keeps the frame next to the layout computed from it, since the expected coordinates below are
// written in terms of the frame's x0, y0 and u.
struct walked {
    lumped_frame frame;
    lumped_layout layout;
};

// The frame has to come first because the layout is computed from it. The circuit is taken by
// non-const reference: the walk writes its anchors (ix, iy, load_x, load_y, bridge_x, draw_unit)
// back into it, and the tests read them from there afterwards. The null pointer means no diplexer
// values are carried in, so each walk stands alone.
walked walk_of(circuit& c, const lumped_target& t = screen(800, 600)) {
    walked w;
    w.frame = lumped_frame_of(c, t, nullptr);
    w.layout = layout_lumped_ladder(c, c, w.frame, t, nullptr);
    return w;
}

// Keeps the order in which the walk placed the items. Tests depend on that when they index the
// result: resistors[0] is the source resistor, and resistors[1] is its twin on a balanced ladder
// or the load on a plain one.
std::vector<lumped_item> of_part(const std::vector<lumped_item>& items, lumped_part part) {
    std::vector<lumped_item> out;
    for (const lumped_item& it : items)
        if (it.part == part) out.push_back(it);
    return out;
}

// Compares the whole string and returns the first match, or null. The pointer refers into the
// vector passed in, so that vector must outlive it and must not be a temporary.
const lumped_item* text_item(const std::vector<lumped_item>& items, const std::string& text) {
    for (const lumped_item& it : items)
        if (it.part == lumped_part::text && it.text == text) return &it;
    return nullptr;
}

bool has_dot(const std::vector<lumped_item>& items, int x, int y) {
    for (const lumped_item& it : items)
        if (it.part == lumped_part::dot && it.x == x && it.y == y) return true;
    return false;
}

// ---- frame ----

TEST(LumpedFrame, ColumnCountsUnitsScrollBarAndFont) {
    // One row per window set-up. The last five fields are expected results, and the three before
    // them (zoom, width, size_class) are the inputs.
    struct row {
        const char* name;
        bool zoom;
        int width;
        int size_class;
        // Without zoom the unit stays 70 whatever the width. With zoom it is the width over six
        // units (four columns and two margins), cut to a multiple of ten and at least 10: 800 / 6
        // = 133 gives 130, 200 / 6 = 33 gives 30, and 50 / 6 = 8 would give 0 and is raised to 10.
        int u;
        bool bar;
        // Share of the ladder that is visible, on a scale of 500. It is 499 when everything fits;
        // otherwise width * 500 / 420 in integer arithmetic, so 419 gives 498 and 300 gives 357.
        int page;
        // In size class 7 these values equal u / 8 rounded down: 70 gives 8, 130 gives 16, 30
        // gives 3 and 10 gives 1. Class 6 gives 7 at the same unit of 70.
        int fsiz;
    };
    // Butterworth 5 from a voltage source with its resistor: four columns; 70 (4 + 2) = 420.
    const row rows[] = {
        {"wide window", false, 800, 7, 70, false, 499, 8},
        {"exactly wide enough", false, 420, 7, 70, false, 499, 8},
        {"one pixel short", false, 419, 7, 70, true, 419 * 500 / 420, 8},
        {"narrow window", false, 300, 7, 70, true, 300 * 500 / 420, 8},
        {"large fonts", false, 800, 6, 70, false, 499, 7},
        {"zoom", true, 800, 7, 130, false, 499, 16},
        {"zoom, narrow", true, 200, 7, 30, false, 499, 3},
        {"zoom, no room at all", true, 50, 7, 10, false, 499, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        circuit c = butterworth5();
        c.param.zoom = r.zoom;
        lumped_target t = screen(r.width, 600);
        t.text_size_class = r.size_class;
        const lumped_frame f = lumped_frame_of(c, t, nullptr);
        EXPECT_EQ(f.columns, 4);
        EXPECT_EQ(f.u, r.u);
        // A unit divisible by ten lets tenths of a unit, which many placements use, come out as
        // whole pixels.
        EXPECT_EQ(f.u % 10, 0);
        EXPECT_EQ(f.bar_visible, r.bar);
        EXPECT_EQ(f.page_size, r.page);
        EXPECT_EQ(f.fsiz, r.fsiz);
        // L is the ladder from its first column to the load, without the margin of one unit on
        // either side. The scroll bar decision adds those two units.
        EXPECT_EQ(f.L, 4 * f.u);
        EXPECT_EQ(f.rows, 1);
    }
}

TEST(LumpedFrame, PrinterPageScalesTheUnitFontAndPen) {
    circuit c = butterworth5();
    // The same page at two resolutions. Unit, pen and font limit must grow with the factor k, or a
    // finer page would show the same drawing with hairlines and tiny text.
    for (int k : {1, 4}) {
        SCOPED_TRACE(k);
        lumped_target t = screen(1024 * k, 721 * k);
        t.print = true;
        const lumped_frame f = lumped_frame_of(c, t, nullptr);
        EXPECT_EQ(f.u0, 70 * k);
        EXPECT_EQ(f.pen, k);
        const int w = 1024 * k;
        // Six units fill the page width, rounded down to a multiple of ten: 1024 / 6 = 170 stays
        // 170, and 4096 / 6 = 682 becomes 680.
        EXPECT_EQ(f.u, std::min(w / 6, w / 6 / 10 * 10));
        // The font follows the unit but is capped at 10 per scale step. For k = 1, 170 / 9 = 18 is
        // cut to 10; for k = 4, 680 / 9 = 75 is cut to 40.
        EXPECT_EQ(f.fsiz, std::min(f.u / 9, 10 * k));
        EXPECT_EQ(f.x0, w / 2 - 2 * f.u);
        // The middle of the page, moved down by 55 in units of a page 721 high, and up by half a
        // unit so that the one row is centred between its rails. For k = 1 this is 360 + 55 - 85 =
        // 330.
        EXPECT_EQ(f.y0, 721 * k / 2 + 721 * k * 55 / 721 - f.u / 2);
    }
}

TEST(LumpedFrame, ClipboardBitmapAndCopyOrigin) {
    circuit c = butterworth5();
    // Narrower than the 420 the ladder needs, so that the minimum left margin and the widening of
    // the bitmap both take effect.
    lumped_target t = screen(300, 500);
    t.copy = true;
    const lumped_frame f = lumped_frame_of(c, t, nullptr);
    EXPECT_EQ(f.clip_height, 500 - 2 * 30);
    EXPECT_EQ(f.x0, 70);  // never left of one unit
    // Centring alone would put x0 at 150 - 140 = 10; the lower limit of one unit makes it 70. The
    // bitmap then has to hold 2 * 70 + 280 = 420, more than the 300 of the window, or the load
    // would be cut off.
    EXPECT_EQ(f.clip_width, std::max(300, 2 * f.x0 + f.L));
    EXPECT_FALSE(f.bar_visible) << "a copy has no scroll bar";
    // Like the window's y0, but higher by the two button rows that the bitmap leaves out: 250 + 55
    // - 35 - 60 = 210.
    EXPECT_EQ(f.y0, 250 + 55 - 35 - 60);
}

TEST(LumpedFrame, ScrollOffsetMovesTheLadderWithinItsWidth) {
    circuit c = ladder({"Butterworth9", butterworth_g(9)});
    lumped_target t = screen(400, 600);
    // Position 500 is the end of the bar's range, so the offset asked for lies beyond the last
    // useful one and the limit has to act.
    t.scroll_position = 500;
    t.scroll_page_size = 100;
    const lumped_frame f = lumped_frame_of(c, t, nullptr);
    ASSERT_TRUE(f.bar_visible);
    EXPECT_EQ(f.scroll_offset, 2 * f.u + f.L - 400);  // clamped to the far end
    // The ladder's unscrolled start is at least one unit from the left, and the offset is then
    // taken off. At the far end x0 + L comes to 400 - u, which leaves the load one unit inside the
    // right edge.
    EXPECT_EQ(f.x0, std::max(f.u, 200 - f.L / 2) - f.scroll_offset);
}

// ---- walk ----

TEST(LumpedWalk, ShuntFirstButterworthAnchors) {
    circuit c = butterworth5();
    const walked w = walk_of(c);
    // For this window x0 = 400 - 140 = 260 and y0 = 300 + 55 - 35 = 320, the top rail. The bottom
    // rail of a ladder with one row lies at y0 + u = 390.
    const int u = 70, x0 = 400 - 2 * u, y0 = 300 + 55 - u / 2;
    ASSERT_EQ(w.frame.x0, x0);
    ASSERT_EQ(w.frame.y0, y0);
    // Column of each position, counted from x0; entry 0 is padding because positions start at 1. A
    // shunt element shares its column with the series element after it: the shunt hangs down at
    // that point and the series one runs from there to the next column. Column 0 to 1 holds the
    // source resistor.
    const int cols[] = {0, 1, 1, 2, 2, 3};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(c.ix[i], x0 + cols[i] * u) << i;
        EXPECT_EQ(c.iy[i], y0) << i;
    }
    EXPECT_EQ(c.load_x, x0 + 4 * u);
    EXPECT_EQ(c.load_y, y0);
    EXPECT_EQ(c.draw_unit, u);
    // Source, its resistor in the top rail, the load resistor over one row.
    const auto sources = of_part(w.layout.items, lumped_part::voltage_source);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].x, x0);
    const auto resistors = of_part(w.layout.items, lumped_part::resistor);
    ASSERT_EQ(resistors.size(), 2u);
    // Orientation 1 lies along a rail and 0 stands between the rails, so this tells the source
    // resistor from the load resistor.
    EXPECT_EQ(resistors[0].orientation, 1);
    EXPECT_EQ(resistors[1].x, c.load_x);
    EXPECT_EQ(resistors[1].orientation, 0);
    EXPECT_EQ(resistors[1].value, c.rl);
    // Shunt capacitors: a dot at each rail; series inductors none.
    for (int i : {1, 3, 5}) {
        EXPECT_TRUE(has_dot(w.layout.items, c.ix[i], y0)) << i;
        EXPECT_TRUE(has_dot(w.layout.items, c.ix[i], y0 + u)) << i;
    }
    // One item for each of the five elements. A balanced ladder would add a twin item for each
    // series element in the bottom rail.
    EXPECT_EQ(of_part(w.layout.items, lumped_part::position).size(), 5u);
}

TEST(LumpedWalk, SeriesFirstButterworthAnchors) {
    circuit c = ladder({"Butterworth4SeriesFirst", butterworth_g(4), form::lowpass, 0, true});
    const walked w = walk_of(c);
    EXPECT_EQ(w.frame.columns, 4);
    const int u = 70, x0 = w.frame.x0;
    // The first series element runs from column 1 to 2, where the shunt and the next series
    // element share an anchor. The closing shunt stands in column 3 and the load follows one
    // column later, so four columns do for four elements.
    const int cols[] = {0, 1, 2, 2, 3};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c.ix[i], x0 + cols[i] * u) << i;
    EXPECT_EQ(c.load_x, x0 + 4 * u);
}

TEST(LumpedWalk, CompoundTanksTakeTwoColumnsAndTwoRows) {
    circuit c = ladder({"Butterworth4BandStop", butterworth_g(4), form::bandstop_tanks});
    const walked w = walk_of(c);
    EXPECT_EQ(w.frame.rows, 2);
    EXPECT_EQ(w.frame.columns, 5);
    const int u = 70, x0 = w.frame.x0;
    // Each series tank advances the walk by two columns, so the pair at positions 3 and 4 stands
    // two columns after the pair at 1 and 2, and the load two columns after that.
    const int cols[] = {0, 1, 1, 3, 3};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c.ix[i], x0 + cols[i] * u) << i;
    EXPECT_EQ(c.load_x, x0 + 5 * u) << "a series compound end adds two units";
    EXPECT_EQ(of_part(w.layout.items, lumped_part::compound).size(), 4u);
    // Each tank names its resonance, here the centre frequency.
    const std::string centre = format_value(wc, 4, true, "R/S");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(lumped_compound_frequency_text(c, false, i), centre) << i;
}

TEST(LumpedWalk, BalancedLadderDrawsSeriesElementsTwice) {
    circuit c = butterworth5();
    // A balanced ladder needs three things here: the balance flag, the twin of the source resistor
    // in brg, and for each series position its own flag in lbal with the twin's value in bsiz.
    // Twins copy the upper values.
    c.cbal = 1;
    c.brg = c.rg;
    for (int i : {2, 4}) {
        c.lbal[i] = 1;
        c.bsiz[i] = c.siz[i];
    }
    const walked w = walk_of(c);
    EXPECT_EQ(w.frame.rows, 2);
    // The twins are counted because the checks inside the loop would pass unnoticed if the walk
    // placed none.
    int twins = 0;
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::position)) {
        if (!it.twin) continue;
        ++twins;
        EXPECT_EQ(it.y, w.frame.y0 + 2 * 70);
        EXPECT_EQ(it.x, c.ix[it.position]);
    }
    EXPECT_EQ(twins, 2);
    // The source resistor's twin lies in the bottom rail.
    const auto resistors = of_part(w.layout.items, lumped_part::resistor);
    ASSERT_GE(resistors.size(), 2u);
    // The second row puts the bottom rail two units below the top one, at y0 + 140. The source
    // twin is placed straight after the source resistor, before the load, hence index 1.
    EXPECT_EQ(resistors[1].y, w.frame.y0 + 2 * 70);
    EXPECT_EQ(resistors[1].value, c.brg);
}

// A shunt compound with a second tank takes a third row; on a balanced ladder (the balance flag
// or a balanced twin) the bottom rail with the series twins runs a row below it (clear of the
// tank's texts), and the branch reaches it with a lead: from rail to rail.
TEST(LumpedWalk, BalancedShuntSecondTankStandsAboveTheBottomRail) {
    // The shunt-first Butterworth 5 with its middle shunt capacitor a series resonator that
    // carries a second tank.
    const auto with_tank = [] {
        circuit c = butterworth5();
        // Guards the set-up: the extra row depends on position 3 being a shunt. The last part of
        // this test shows that a second tank on a series element adds none.
        EXPECT_EQ(c.ori[3], circuit::shunt);
        c.typ[3] = circuit::compound;
        c.tl[3] = 1e-9L;
        // Keeps the capacitance the plain shunt had and adds a small inductor, turning the
        // capacitor into a resonator at the same position.
        c.tc[3] = c.siz[3];
        c.ltank2[3] = 1;
        c.tl2[3] = 2e-9L;
        c.tc2[3] = 1e-12L;
        return c;
    };
    const struct {
        const char* name;
        bool balanced;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // a fresh circuit from with_tank, so the cases cannot affect one another.
        void (*mark)(circuit&);
    } cases[] = {
        {"single-ended", false, [](circuit&) {}},
        {"balanced", true,
         [](circuit& c) {
             c.cbal = 1;
             c.brg = c.rg;
             for (int i : {2, 4}) {
                 c.lbal[i] = 1;
                 c.bsiz[i] = c.siz[i];
             }
         }},
        {"balanced twin only", true,
         [](circuit& c) {
             c.lbal[2] = 1;
             c.bsiz[2] = c.siz[2];
         }},
    };
    const int u = 70;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = with_tank();
        k.mark(c);
        // Three rows hold the top rail down to the lower end of the second tank. Balance adds a
        // fourth, and the twin flag of one series element does so even with cbal at 0.
        const int rows = k.balanced ? 4 : 3;
        EXPECT_EQ(lumped_rows(c), rows);
        // The drop is not simply rows times unit: the single-ended ladder has three rows but still
        // reports two units, while the balanced ones report the full four, which is where their
        // twins must lie.
        EXPECT_EQ(lumped_twin_drop(c, u), (k.balanced ? 4 : 2) * u);
        const walked w = walk_of(c);
        const int y0 = w.frame.y0, yb = y0 + rows * u;
        EXPECT_EQ(w.frame.rows, rows);
        EXPECT_EQ(w.layout.yb, yb);
        EXPECT_EQ(of_part(w.layout.items, lumped_part::compound).size(), 1u);
        // Every series twin stands in the bottom rail under the third row.
        int twins = 0;
        for (const lumped_item& it : of_part(w.layout.items, lumped_part::position)) {
            if (!it.twin) continue;
            ++twins;
            EXPECT_EQ(it.y, yb) << it.position;
            EXPECT_EQ(it.x, c.ix[it.position]) << it.position;
        }
        // With the flag set both series inductors have twins, with the single twin flag just one,
        // and single-ended none.
        EXPECT_EQ(twins, k.balanced ? (c.cbal ? 2 : 1) : 0);
        // The compound's branch: from the top rail to its second tank in the third row (its
        // nodes at rows 2 and 3), whose lower end meets the bottom rail, with a lead and a dot
        // where the rail is lower; the shunt capacitors span all the rows.
        const std::vector<lumped_item> parts = lumped_compound_items(c.ix[3], c.iy[3], u, c, false, 3);
        bool tank_top = false, tank_bottom = false;
        for (const lumped_item& it : parts)
            if (it.part == lumped_part::dot && it.x == c.ix[3]) {
                tank_top = tank_top || it.y == y0 + 2 * u;
                tank_bottom = tank_bottom || it.y == y0 + 3 * u;
            }
        EXPECT_TRUE(tank_top && tank_bottom);
        bool lead = false, rail_dot = false;
        for (const lumped_item& it : w.layout.items) {
            // Looks for a straight vertical wire of two points from the tank's lower node to the
            // bottom rail. Single-ended, y0 + 3u already is the bottom rail, so there is no gap to
            // bridge and neither lead nor rail dot is expected.
            if (it.part == lumped_part::wire && it.path.size() == 2 && it.path[0].X == c.ix[3] &&
                it.path[1].X == c.ix[3] && it.path[0].Y == y0 + 3 * u && it.path[1].Y == yb)
                lead = true;
            if (it.part == lumped_part::dot && it.x == c.ix[3] && it.y == yb) rail_dot = true;
        }
        EXPECT_EQ(lead, k.balanced);
        EXPECT_EQ(rail_dot, k.balanced);
        // A plain shunt element stretches over sn rows. If sn stayed at 1 the capacitors would end
        // in mid-air above the lowered bottom rail.
        for (const lumped_item& it : of_part(w.layout.items, lumped_part::position))
            if (!it.twin && c.ori[it.position] == circuit::shunt) { EXPECT_EQ(it.sn, rows) << it.position; }
        EXPECT_TRUE(text_item(w.layout.items, "A Shunt Second Tank Has No Balanced Drawing Yet") == nullptr);
        // The source resistor's twin (with the balance flag) lies in the bottom rail.
        if (c.cbal != 0) {
            const auto resistors = of_part(w.layout.items, lumped_part::resistor);
            ASSERT_GE(resistors.size(), 2u);
            EXPECT_EQ(resistors[1].y, yb);
        }
    }
    // A balanced ladder whose second tank is on a series tank keeps two rows.
    circuit s = with_tank();
    // Clearing the flag is enough to remove the second tank, even though tl2[3] and tc2[3] keep
    // their values: the row count goes by ltank2. The second tank then moves to the series element
    // at position 2.
    s.ltank2[3] = 0;
    s.cbal = 1;
    s.typ[2] = circuit::compound;
    s.tl[2] = 1e-9L;
    s.tc[2] = 1e-12L;
    s.ltank2[2] = 1;
    s.tl2[2] = 2e-9L;
    s.tc2[2] = 1e-12L;
    EXPECT_EQ(lumped_rows(s), 2);
    EXPECT_EQ(lumped_twin_drop(s, u), 2 * u);
}

TEST(LumpedWalk, BridgingEndsAtOnePositionStackATenthOfAUnitApart) {
    circuit c = butterworth5();
    for (int i : {1, 2, 3}) {
        // ipas is the span, so the ends are 1 + 3, 2 + 2 and 3 + 1, all position 4. icr gives each
        // of them its own entry for the part's type and value.
        c.ipas[i] = 4 - i;  // all three end at position 4
        c.icr[i] = i;
        c.xpastyp[i] = circuit::capacitor;
        c.xpassiz[i] = 1e-9L * i;
    }
    const walked w = walk_of(c);
    const int u = 70, h = 6 * u / 10, y0 = w.frame.y0;
    std::vector<int> tops;
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::wire)) {
        // A stacked bridge is recognised by its path of five points, whose third point lies on its
        // top run. The first bridge has no such path, so two tops are expected from three bridges.
        if (it.path.size() == 5) tops.push_back(it.path[2].Y);
    }
    ASSERT_EQ(tops.size(), 2u) << "the first end runs straight, the later ones are stacked";
    // With u = 70 the first stacked run lies 21 + 42 + 14 = 77 above the rail. The next is 7
    // higher, and since y grows downwards its value is the smaller one, which makes the difference
    // below positive.
    EXPECT_EQ(tops[0], y0 - (3 * u / 10 + h + 2 * u / 10));
    EXPECT_EQ(tops[0] - tops[1], u / 10);
    for (int i : {1, 2, 3}) EXPECT_EQ(c.bridge_x[i], c.ix[i]);
    EXPECT_EQ(of_part(w.layout.items, lumped_part::capacitor).size(), 3u);
}

TEST(LumpedWalk, OpenLoadShowsTwoTerminalDots) {
    circuit c = butterworth5();
    // A load of zero stands for an open output: no resistor may be placed in the load's column,
    // though the ladder still ends there.
    c.param.prl = 0;
    const walked w = walk_of(c);
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::resistor)) EXPECT_NE(it.x, c.load_x);
    EXPECT_TRUE(has_dot(w.layout.items, c.load_x, c.load_y));
    EXPECT_TRUE(has_dot(w.layout.items, c.load_x, c.load_y + 70));
}

TEST(LumpedWalk, CompleteShuntResonatorAfterASeriesElementShiftsAndHasNoDots) {
    circuit c;
    c.rg = 50;
    c.rl = 50;
    c.param.prl = 50;
    c.sigdig = 4;
    c.nele = 3;
    c.typ[1] = c.typ[3] = circuit::inductor;
    c.ori[1] = c.ori[3] = circuit::series;
    c.siz[1] = c.siz[3] = 1e-6L;
    c.typ[2] = circuit::compound;
    c.ori[2] = circuit::shunt;
    c.tl[2] = 1e-6L;
    c.tc[2] = 1e-9L;
    // The resistor makes the shunt resonator complete, with inductor, capacitor and resistor all
    // present. This is the case that gets extra room on both sides.
    c.tr[2] = 10;
    const walked w = walk_of(c);
    const int u = 70, x0 = w.frame.x0;
    EXPECT_EQ(c.ix[1], x0 + u);
    // Series element 1 would end in column 2, the plain place. The wide resonator moves to column
    // 3 and the next element starts in column 4, which is how three elements come to need five
    // columns.
    EXPECT_EQ(c.ix[2], x0 + 3 * u) << "one column right of the plain place";
    EXPECT_EQ(c.ix[3], x0 + 4 * u);
    EXPECT_EQ(w.frame.columns, 5);
    EXPECT_EQ(c.load_x, x0 + 5 * u);
    // A dot on the rail at y0 would be wrong because the connection lies on the resonator's own
    // raised rail, half a unit (35) higher, as checked below on its parts.
    EXPECT_FALSE(has_dot(w.layout.items, c.ix[2], w.frame.y0));
    // The element itself raises its rails half a unit around its three parts.
    const auto parts = lumped_compound_items(c.ix[2], w.frame.y0, u, c, false, 2);
    EXPECT_TRUE(has_dot(parts, c.ix[2], w.frame.y0 - u / 2));
    EXPECT_EQ(of_part(parts, lumped_part::resistor).size(), 1u);
    EXPECT_EQ(of_part(parts, lumped_part::resistor)[0].y, w.frame.y0 - u / 2);
}

TEST(LumpedWalk, CrossedLeadNeedsAShuntTwoPositionsBack) {
    circuit c = butterworth5();
    // The element before the coupled one is marked balanced, as in the second circuit. The two
    // set-ups then differ in whether a shunt exists two positions back: 2 - 2 = 0 is no position,
    // while 5 - 2 = 3 is a shunt capacitor.
    c.lbal[1] = 1;
    c.icoup[2] = -1;
    c.typ[2] = circuit::capacitor;
    c.ori[2] = circuit::shunt;  // a coupled shunt capacitor at position 2: nothing two back
    const walked w = walk_of(c);
    EXPECT_TRUE(of_part(w.layout.items, lumped_part::erase).empty());
    circuit d = butterworth5();
    d.lbal[4] = 1;
    d.bsiz[4] = d.siz[4];
    d.icoup[5] = -1;
    const walked v = walk_of(d);
    EXPECT_EQ(of_part(v.layout.items, lumped_part::erase).size(), 2u);
}

// ---- compound elements ----

TEST(LumpedCompound, FrequencyTexts) {
    // Inputs L, C and R with the expected angular frequency or hertz value and its unit. Zero
    // stands for a part that is not there. The tank gives 1 / sqrt(1e-3 * 1e-9) = 1e6, the RC case
    // 1 / (100 * 1e-6) = 1e4, and the RL case 10 / 1e-3 = 1e4.
    struct row {
        const char* name;
        // A negative product of L and C has no real resonance. The text then shows the root of its
        // absolute value, so the number is again 1e6, and marks it with "Re" after the unit.
        long double L, C, R;
        bool hz;
        long double w;
        const char* unit;
    };
    const row rows[] = {
        {"tank", 1e-3L, 1e-9L, 0, false, 1e6L, "R/S"},
        {"no inductor: 1/(RC)", 0, 1e-6L, 100, false, 1e4L, "R/S"},
        {"no capacitor: R/L", 1e-3L, 0, 10, false, 1e4L, "R/S"},
        {"inductor alone: p = 1", 1e-3L, 0, 0, false, 1, "R/S"},
        {"inductor alone in hertz", 1e-3L, 0, 0, true, 0.15915494309189535L, "Hz"},
        {"negative product", -1e-3L, 1e-9L, 0, false, 1e6L, "R/S Re"},
        {"negative product in hertz", -1e-3L, 1e-9L, 0, true, 1e6L * 0.15915494309189535L, "Hz Re"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        circuit c;
        c.sigdig = 4;
        c.nele = 1;
        c.typ[1] = circuit::compound;
        c.ori[1] = circuit::series;
        c.tl[1] = r.L;
        c.tc[1] = r.C;
        c.tr[1] = r.R;
        // In hertz the value is divided by two pi, so the inductor alone, with its value of 1,
        // reads 0.159.
        c.param.lhz = r.hz;
        EXPECT_EQ(lumped_compound_frequency_text(c, false, 1), format_value(r.w, 4, true, r.unit));
    }
}

TEST(LumpedCompound, SeriesTankWithoutInductorShowsAResistorInTheUpperBranch) {
    circuit c;
    c.sigdig = 4;
    c.nele = 1;
    c.typ[1] = circuit::compound;
    c.ori[1] = circuit::series;
    c.tc[1] = 1e-6L;
    c.tr[1] = 100;
    // t is a tenth of the unit, the grid on which the inner parts of a compound are placed.
    const int u = 70, t = 7;
    const auto items = lumped_compound_items(100, 200, u, c, false, 1);
    const auto resistors = of_part(items, lumped_part::resistor);
    ASSERT_EQ(resistors.size(), 1u);
    EXPECT_EQ(resistors[0].x, 100 + 5 * t);
    // The upper branch lies three tenths above the rail, at 179. The resistor takes the place the
    // inductor would have had, centred half a unit along the element.
    EXPECT_EQ(resistors[0].y, 200 - 3 * t);
    EXPECT_EQ(resistors[0].orientation, 1);
    EXPECT_EQ(of_part(items, lumped_part::capacitor).size(), 1u);
    EXPECT_TRUE(of_part(items, lumped_part::inductor).empty());
    const lumped_item* text = text_item(items, format_value(1e4L, 4, true, "R/S"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x, 100 + 10 * t);
    // The frequency text is centred one unit to the right and just below the lower branch: 43 * 7
    // / 10 = 30, so y is 230.
    EXPECT_EQ(text->y, 200 + 43 * t / 10);
    EXPECT_EQ(text->align, 'C');
}

TEST(LumpedCompound, EndResonatorsDrawNothingWithoutValues) {
    circuit c;
    c.sigdig = 4;
    // Negative positions select the resonators at the ends of the ladder in place of an element.
    // On a default circuit they have no values, and an empty list keeps the painter from drawing
    // stray leads.
    EXPECT_TRUE(lumped_compound_items(10, 10, 70, c, false, -1).empty());
    EXPECT_TRUE(lumped_compound_items(10, 10, 70, c, false, -2).empty());
    // Lo and Co belong to the resonator selected by -1, which resonates at 1 / sqrt(1e-12) = 1e6.
    c.Lo = 1e-3L;
    c.Co = 1e-9L;
    const auto items = lumped_compound_items(10, 10, 70, c, false, -1);
    EXPECT_EQ(of_part(items, lumped_part::inductor).size(), 1u);
    EXPECT_EQ(of_part(items, lumped_part::capacitor).size(), 1u);
    EXPECT_NE(text_item(items, format_value(1e6L, 4, true, "R/S")), nullptr);
}

// ---- compensation networks ----

circuit with_networks(bool a, bool b, bool second) {
    circuit c = butterworth5();
    c.lres = 1;
    c.ampcomp.lacomp = a;
    c.ampcomp.lacomps = b;
    // All four groups get the same numbers, so either network finds usable values whichever group
    // it reads. Entries 0 and 2 are the first pair, and entry 24 is its frequency: 1 / sqrt(1e-3 *
    // 1e-9) = 1e6.
    for (long double* g : {c.ampcomp.shunteq, c.ampcomp.serieseq, c.ampcomp.creqshunt, c.ampcomp.creqbridge}) {
        g[0] = 1e-3L;
        g[2] = 1e-9L;
        g[24] = 1e6L;
        g[26] = 50;
        // The second pair uses entries 1, 3 and 25, with 1 / sqrt(2e-3 * 2e-9) = 5e5. Without it
        // entry 25 keeps its default, and a frequency of zero is what suppresses the pair.
        if (second) {
            g[1] = 2e-3L;
            g[3] = 2e-9L;
            g[25] = 5e5L;
        }
    }
    return c;
}

TEST(LumpedNetworks, NetworkAAloneAdvancesTwoColumns) {
    circuit c = with_networks(true, false, false);
    const walked w = walk_of(c);
    const int u = w.frame.u;
    EXPECT_EQ(w.frame.rows, 2);
    // The ladder's own elements are position items, so the inductor and capacitor counts cover the
    // network's parts alone. The resistor count below also includes the source resistor.
    EXPECT_EQ(of_part(w.layout.items, lumped_part::inductor).size(), 1u);
    EXPECT_EQ(of_part(w.layout.items, lumped_part::capacitor).size(), 1u);
    // The shunt resistor and the load.
    EXPECT_EQ(of_part(w.layout.items, lumped_part::resistor).size(), 3u);
    EXPECT_NE(text_item(w.layout.items, format_value(1e6L, 4, true, "R/S")), nullptr);
    // The ladder ends in column 4; the network takes columns 4 and 5.
    EXPECT_EQ(w.layout.d, 6);
    EXPECT_EQ(c.ampcomp.anchor_x[anchor_a_l1], w.layout.px + 4 * u);
    EXPECT_EQ(c.ampcomp.anchor_x[anchor_a_c1], w.layout.px + 5 * u);
    // The load comes one column after d = 6. Without the network it would stand in column 4.
    EXPECT_EQ(c.load_x, w.layout.px + 7 * u);
}

TEST(LumpedNetworks, BothNetworksRaiseNetworkBAboveTheRail) {
    circuit c = with_networks(true, true, false);
    const walked w = walk_of(c);
    const int u = w.frame.u;
    // Network B's parts move up by 26 fiftieths of a unit, a little over half, which keeps them
    // clear of network A when both are drawn.
    EXPECT_EQ(c.ampcomp.anchor_y[anchor_b_c1], w.frame.y0 - 26 * u / 50);
    EXPECT_EQ(c.ampcomp.anchor_y[anchor_b_l1], w.frame.y0 - 26 * u / 50);
    // Two bridge resistors of A (no balanced twins), A's shunt resistor, B's and the load.
    EXPECT_EQ(of_part(w.layout.items, lumped_part::resistor).size(), 6u);
    EXPECT_NE(c.ampcomp.anchor_x[anchor_a_bridge2], 0);
    // An anchor of zero marks a part that was not placed. This one stays zero because the ladder
    // has no balanced twins, so the third bridge resistor does not exist.
    EXPECT_EQ(c.ampcomp.anchor_x[anchor_a_bridge3], 0);
}

TEST(LumpedNetworks, ASecondPairFrequencyOfZeroSuppressesItsParts) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        circuit c = with_networks(true, false, second);
        const walked w = walk_of(c);
        EXPECT_EQ(of_part(w.layout.items, lumped_part::inductor).size(), second ? 2u : 1u);
        EXPECT_EQ(text_item(w.layout.items, format_value(5e5L, 4, true, "R/S")) != nullptr, second);
        // Network B is checked through its capacitors and network A above through its inductors.
        // The circuit is built anew, so nothing from the first walk carries over.
        c = with_networks(false, true, second);
        const walked v = walk_of(c);
        EXPECT_EQ(of_part(v.layout.items, lumped_part::capacitor).size(), second ? 2u : 1u);
    }
}

// ---- termination tables ----

circuit with_tables(int ntab, int zcart, int zxdef) {
    circuit c = butterworth5();
    c.lzmode = 1;
    // ntab is the index of the last row, not the number of rows: 0 means one row and 15 means
    // sixteen.
    c.ntab = ntab;
    c.ntabzs = c.ntabzl = ntab;
    c.param.zcart = zcart;
    c.param.zxdef = zxdef;
    // The rows filled stop at the end of the arrays, so a test may ask for an ntab beyond the
    // table without writing past it.
    for (int j = 0; j <= std::min(ntab, circuit::table_size - 1); ++j) {
        c.zomega[j] = 1e5L * (j + 1);
        c.zs[j] = complexl(50, 10);
        c.zin[j] = complexl(48, 2);
        c.zl[j] = complexl(50, -5);
    }
    return c;
}

// Counts table rows by their frequency cell. Matching on x as well as on the unit keeps out other
// frequency texts, such as resonances elsewhere in the drawing.
int frequency_cells(const std::vector<lumped_item>& items, int x) {
    int n = 0;
    for (const lumped_item& it : items)
        if (it.part == lumped_part::text && it.x == x && it.text.find("R/S") != std::string::npos) ++n;
    return n;
}

TEST(LumpedTables, FifteenRowsAtMostThenTitlesOnly) {
    for (int ntab : {0, 15, 16}) {
        SCOPED_TRACE(ntab);
        circuit c = with_tables(ntab, 1, 0);
        const walked w = walk_of(c);
        const int x0 = w.frame.x0, u = w.frame.u;
        // The frequency column starts a fifth of a unit inside the table. At ntab = 16 the rows
        // vanish altogether instead of being cut off at sixteen.
        EXPECT_EQ(frequency_cells(w.layout.items, x0 + u / 5), ntab <= 15 ? ntab + 1 : 0);
        // The two spellings tell the forms apart: "Zsource" heads a table with rows, while "Z
        // Source" is the title that replaces it when there are too many.
        EXPECT_EQ(text_item(w.layout.items, "Z Source") != nullptr, ntab > 15);
        EXPECT_EQ(text_item(w.layout.items, "Zsource") != nullptr, ntab <= 15);
        EXPECT_NE(text_item(w.layout.items, "Z Load"), nullptr);
        // The source table pushes the ladder three columns to the right, and the tables together
        // add four columns to the frame's count, which also enters the width and scroll bar
        // calculation.
        EXPECT_EQ(w.layout.px, x0 + 3 * u);
        EXPECT_EQ(w.frame.columns, 4 + 4);
    }
}

TEST(LumpedTables, ErrorLinesAboveTheTableThenBesideIt) {
    for (int ntab : {0, 1, 3, 4}) {
        SCOPED_TRACE(ntab);
        circuit c = with_tables(ntab, 1, 0);
        c.roerr = 0.25L;
        c.ptroerr = 0.5e-4L;  // at or below 1e-4: printed as 0
        const walked w = walk_of(c);
        const int x0 = w.frame.x0, u = w.frame.u, y0 = w.frame.y0;
        // Top of the table: each row after the first raises it by a quarter of a unit, but not
        // above y = 90. With y0 = 320, three extra rows give 320 - 52 = 268.
        const int T = std::max(90, y0 - ntab * u / 4);
        // One row has a single error line with its own wording, so the discrete and distributed
        // lines below do not apply.
        if (ntab == 0) {
            const lumped_item* e = text_item(w.layout.items, "Ro RMS Error = 0.25");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->y, T - 2 * u / 5);
            continue;
        }
        const lumped_item* discrete = text_item(w.layout.items, "Discrete Ro RMS Error = 0");
        const lumped_item* distributed = text_item(w.layout.items, "Distributed Ro RMS Error = 0.25");
        ASSERT_NE(discrete, nullptr);
        ASSERT_NE(distributed, nullptr);
        // Up to ntab = 3 both lines stand above the table. From 4 on they move to its right, 217
        // pixels from x0, at fixed heights over the rail, where a growing table cannot reach them.
        if (ntab < 4) {
            EXPECT_EQ(discrete->x, x0 + u / 10);
            EXPECT_EQ(discrete->y, T - 3 * u / 5);
            EXPECT_LT(distributed->y, T);
        } else {
            EXPECT_EQ(discrete->x, x0 + 31 * u / 10);
            EXPECT_EQ(discrete->y, y0 - 2 * u);
            EXPECT_EQ(distributed->y, y0 - u);
        }
    }
}

TEST(LumpedTables, InductanceFormAtZeroFrequencyReadsInf) {
    // The last argument selects the form that shows the reactance as an inductance, X / w. At zero
    // frequency that would divide by zero, so row 0 has to be handled apart.
    circuit c = with_tables(1, 1, 1);
    c.zomega[0] = 0;
    const walked w = walk_of(c);
    int infs = 0, nans = 0;
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::text)) {
        if (it.text == "L: Inf") ++infs;
        // The search is case-sensitive: the intended "Inf" does not count, while the lower-case
        // forms the C library prints for non-finite numbers do.
        if (it.text.find("nan") != std::string::npos || it.text.find("inf") != std::string::npos) ++nans;
    }
    EXPECT_EQ(infs, 2) << "source and load cells of row 0";
    EXPECT_EQ(nans, 0);
    // Row 1 keeps its inductance: 10 ohm at 2e5 rad/s.
    EXPECT_NE(text_item(w.layout.items, "L: " + format_value(10.0L / 2e5L, 4, true, "H")), nullptr);
}

// ---- stage labels ----

TEST(LumpedStages, StageQOnTheImaginaryAxisIsInf) {
    // Q is the pole's magnitude over twice its real part. On the imaginary axis that would divide
    // by zero, hence the word. For -0.5 + 2j it is sqrt(4.25) / 1 = 2.0616, and a real pole gives
    // 0.5.
    EXPECT_EQ(stage_q_text(complexl(0, 5)), "INF");
    EXPECT_EQ(stage_q_text(complexl(-1, 0)), "0.5000");
    EXPECT_EQ(stage_q_text(complexl(-0.5L, 2)), "2.0616");
}

TEST(LumpedStages, ParallelElementStageLabels) {
    circuit c = butterworth5();
    c.lpas[2] = 1;
    c.pastyp[2] = circuit::capacitor;
    c.passiz[2] = 1e-9L;
    const complexl p = c.stage_pole(2);
    const long double wo = std::hypot(p.re, p.im);
    // Precondition for the rest: the expected Wo text is built from this magnitude, so a pole at
    // the origin would leave nothing meaningful to look for.
    ASSERT_NE(wo, 0);
    const walked w = walk_of(c);
    const int u = w.frame.u, xd = c.ix[2], y0 = w.frame.y0;
    // An inductor followed by a capacitor: h = 1; one row, so Wo goes in the next column.
    const lumped_item* q = text_item(w.layout.items, "Stage Q =");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->x, xd + u / 8);
    EXPECT_EQ(q->y, y0 + u / 20);
    const lumped_item* qv = text_item(w.layout.items, stage_q_text(p));
    ASSERT_NE(qv, nullptr);
    // The value stands a fifth of a unit below its label: 17 below the rail against 3.
    EXPECT_EQ(qv->y, y0 + 5 * u / 20);
    const lumped_item* wl = text_item(w.layout.items, "Stage Wo =");
    ASSERT_NE(wl, nullptr);
    // With one row there is no space for both labels under the inductor, so Wo starts one full
    // unit further right, at the same inset of an eighth.
    EXPECT_EQ(wl->x, xd + u + u / 8);
    EXPECT_NE(text_item(w.layout.items, format_value(wo, 4, false, "R/S")), nullptr);
}

// ---- bottom texts ----

TEST(LumpedBottom, NegativeElementWarningWithAndWithoutAdvice) {
    for (bool rule : {false, true}) {
        SCOPED_TRACE(rule);
        circuit c = butterworth5();
        c.siz[3] = -c.siz[3];
        c.lzig = rule;
        // Both flags together with a band width twice the cutoff meet the first advice rule. With
        // the flags off the warning stands alone.
        c.lequalind = rule;
        c.param.bw = 2 * c.param.cutfr;
        const lumped_target t = screen(800, 600);
        const lumped_frame f = lumped_frame_of(c, t, nullptr);
        const lumped_bottom b = layout_lumped_bottom(c, c.has_negative_elements(), f, t, nullptr);
        const lumped_item* warning = text_item(b.items, "WARNING: Contains Negative Elements");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->x, 10);
        // The lowest line is 20 above the window's edge and lines are 15 apart. Advice takes the
        // lowest line at 580 and pushes the warning up to 565.
        EXPECT_EQ(warning->y, rule ? 600 - 20 - 15 : 600 - 20);
        const lumped_item* advice = text_item(b.items, "Recommend: Decrease Band Width Ratio.");
        EXPECT_EQ(advice != nullptr, rule);
        if (advice != nullptr) {
            EXPECT_EQ(advice->y, 600 - 20);
        }
        // The height left for whatever is drawn above these texts: one line over the topmost of
        // them, so 565 with the warning alone and 550 with the advice as well.
        EXPECT_EQ(c.text_bottom_y, 600 - 20 - 15 - (rule ? 15 : 0));
    }
}

// The specification summary's title is centred on what is drawn: the window (less its scroll
// offset), the printed page, the clipboard bitmap. Centred on x = 0 a printed title lost its
// first half ("Pass Chebyshev I").
TEST(LumpedBottom, SummaryIsCentredOnTheWindowThePageAndTheBitmap) {
    circuit c = butterworth5();
    lumped_target shown = screen(800, 600);
    lumped_target page = screen(4096, 2884);
    page.print = true;
    lumped_target copy = screen(300, 500);
    copy.copy = true;
    for (const lumped_target& t : {shown, page, copy}) {
        const lumped_frame f = lumped_frame_of(c, t, nullptr);
        const lumped_bottom b = layout_lumped_bottom(c, false, f, t, nullptr);
        ASSERT_TRUE(b.summary);
        // Each target has its own centre: 4096 / 2 = 2048 on the page, half the bitmap's width
        // (which can exceed the window's) on a copy, and half the window less the scrolling on
        // screen.
        const int expected = t.print ? 2048 : t.copy ? f.clip_width / 2 : 400 - f.scroll_offset;
        EXPECT_EQ(b.summary_x, expected) << t.print << t.copy;
        EXPECT_GT(b.summary_x, 0);
    }
}

TEST(LumpedBottom, AdviceRulesInOrder) {
    // Flags and ratios with the advice expected from them. An empty text means that no rule
    // applies.
    struct row {
        bool zig, equal, rzig;
        double bw, passf;
        const char* text;
    };
    // The order matters: a wide band wins over everything when the inductors are equal, then a low
    // passf, then the combined advice, then the single ones. The fifth row has the same wide band
    // but unequal inductors, so the band rule is passed over and the source resistance is named.
    const row rows[] = {
        {true, true, false, 2.0, 9, "Recommend: Decrease Band Width Ratio."},
        {true, true, false, 1.0, 3, "Recommend: Increase Stop Band Attenuation or Ratio."},
        {true, true, true, 1.0, 9, "Recommend: Remove Equal Inductors or Unset Source Resistance."},
        {true, true, false, 1.0, 9, "Recommend: Remove Equal Inductors."},
        {true, false, true, 2.0, 9, "Recommend: Unset Source Resistance."},
        {false, true, false, 2.0, 9, "Recommend: Decrease Band Width Ratio."},
        {false, false, true, 2.0, 9, ""},
    };
    for (const row& r : rows) {
        circuit c;
        c.lzig = r.zig;
        c.lequalind = r.equal;
        c.rzig = r.rzig;
        // A cutoff of 1 makes bw itself the band width ratio.
        c.param.cutfr = 1;
        c.param.bw = r.bw;
        c.param.passf = r.passf;
        EXPECT_EQ(negative_element_advice(c), r.text);
    }
}

// ---- drawing ----

class LumpedPainter : public WindowPaintFixture {
protected:
    void SetUp() override {
        // The base class sets up the window, scroll bar and recording that the tests use, so it
        // runs before this class adds its circuit.
        WindowPaintFixture::SetUp();
        c = butterworth5();
        // A fixed stamp gives the drawing tests a known text to look for.
        std::strcpy(c.timestamp, "17-Dec-2026 12:00");
    }

    circuit c;
};

TEST_F(LumpedPainter, PaintsTheWindowWithDesignatorsValuesAndStamp) {
    draw_lumped_circuit(c, c, window.get(), bar, false, false, nullptr);
    auto s = window_surface();
    ASSERT_NE(s, nullptr);
    for (const char* d : {"R0", "C1", "L2", "C3", "L4", "C5"}) EXPECT_NE(text_call(s->calls, d), nullptr) << d;
    EXPECT_NE(text_call(s->calls, format_value(c.siz[2], 4, true, "H")), nullptr);
    const CanvasCall* stamp = text_call(s->calls, "17-Dec-2026 12:00");
    ASSERT_NE(stamp, nullptr);
    // The second argument of the recorded text call is y: the stamp sits on the lowest text line,
    // 20 above the edge of a window 600 high.
    EXPECT_EQ(stamp->args.at(1), 600 - 20);
    EXPECT_EQ(c.fsiz, 8);
    // The painter must release its guard when done; left set, it would make later paints draw
    // nothing.
    EXPECT_EQ(drawbusy, 0);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(LumpedPainter, ASecondDrawingWhileTheGuardIsHeldDrawsNothing) {
    {
        // Simulates a paint arriving while another is under way. The inner braces matter: the
        // guard has to be released before drawbusy is checked for 0 below.
        byte_guard<std::uint8_t> busy(drawbusy, std::uint8_t{1});
        draw_lumped_circuit(c, c, window.get(), bar, false, false, nullptr);
    }
    auto s = window_surface();
    // Either outcome shows that nothing was drawn: no surface was ever created for the window, or
    // one exists without calls.
    EXPECT_TRUE(s == nullptr || s->calls.empty());
    EXPECT_EQ(drawbusy, 0);
}

TEST_F(LumpedPainter, CopyFillsTheClipboardBitmap) {
    int pictures = 0;
    // The writer is a global hook, so the previous one is kept and put back. The replacement
    // refers to the local counter and must not outlive this test.
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    window->SetClientWidth(300);
    draw_lumped_circuit(c, c, window.get(), bar, false, true, nullptr);
    set_clipboard_picture_writer(saved);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(graphics->MonClip->Height(), 600 - 2 * 30);
    // The window is narrower than the ladder with its margins, so the bitmap is 420 wide and shows
    // the whole ladder, not the visible part.
    EXPECT_EQ(graphics->MonClip->Width(), std::max(300, 2 * 70 + 4 * 70));
    auto image = std::dynamic_pointer_cast<RecordingSurface>(graphics->MonClip->Canvas()->Handle());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(text_call(image->calls, "L2"), nullptr);
}

TEST_F(LumpedPainter, PrintsLandscapeWithTheTitle) {
    // The size is given in portrait. Turned to landscape the page is 2048 by 1442, twice the 1024
    // by 721 reference page, which is where the pen width of 2 checked below comes from.
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    TPrinter printer;
    printer.SetDevice(device);
    print_lumped_circuit(c, c, window.get(), bar, nullptr, printer);
    // The painter points the shared graphics object at the printer while printing. It must be
    // cleared afterwards, or later drawing would still refer to this local printer.
    EXPECT_EQ(graphics->printer, nullptr);
    ASSERT_EQ(device->documents.size(), 1u);
    const auto& doc = device->documents[0];
    EXPECT_EQ(doc.job.title, "Filter Lumped Circuit");
    EXPECT_EQ(doc.job.orientation, poLandscape);
    EXPECT_TRUE(doc.ended);
    const auto& page = doc.pages.at(0);
    for (const char* d : {"C1", "L2", "C5"}) EXPECT_NE(text_call(page, d), nullptr) << d;
    bool fills = false;
    for (const CanvasCall& k : page) fills = fills || k.op == CanvasOp::FillRect;
    EXPECT_FALSE(fills) << "no background on paper";
    // Lines at the pen unit of a page 2048 wide.
    for (const CanvasCall& k : page)
        if (k.op == CanvasOp::LineTo) {
            EXPECT_GE(k.pen.width, 2);
        }
}

}  // namespace

namespace {

// Marks positions first to last as the cross-coupled section. The limits are parameters so that a
// test can also pass ones that make no sense for five elements.
circuit cross_coupled(int first, int last) {
    circuit c = butterworth5();
    c.lcross = 1;
    c.icross = 3;
    c.ifirstcross = first;
    c.ilastcross = last;
    for (int i = 2; i <= 4; ++i) c.xcoup[i] = 1;
    return c;
}

TEST(LumpedWalk, CrossCoupledSectionFoldsAndGoesToTwoRows) {
    circuit c = cross_coupled(2, 4);
    const walked w = walk_of(c);
    const int u = w.frame.u, px = w.layout.px;
    EXPECT_EQ(w.frame.columns, 4);  // k = 2 adds (6 / 5) - (3 / 2) = 0
    // Two rows raise the top rail by another half unit to keep the drawing centred: 300 + 55 - 35
    // - 35 = 285.
    EXPECT_EQ(w.frame.y0, 300 + 55 - u / 2 - u / 2);
    // The fold column is the column of position 2; at position 4 the column becomes it + 2.
    EXPECT_EQ(c.ix[2], px + u);
    EXPECT_EQ(c.ix[5], px + 4 * u);
    // After the section the ladder has two rows: the last capacitor spans both.
    int spans = 0;
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::position)) {
        if (it.position != 5) continue;
        EXPECT_EQ(it.sn, 2);
        // Counted so that the test fails if position 5 is never placed, instead of skipping the
        // span check.
        ++spans;
    }
    EXPECT_EQ(spans, 1);
}

TEST(LumpedWalk, ACrossSectionOutsideTheLadderCountsAsAbsent) {
    // The limits may come from a file and be anything: an end beyond the ladder, a start far below
    // it, or an end before the start. Each must give the same anchors as a ladder without a
    // section.
    for (auto [first, last] : {std::pair{2, 2147483647}, std::pair{-2147483647, 4}, std::pair{4, 2}}) {
        circuit c = cross_coupled(first, last);
        circuit plain = butterworth5();
        const walked w = walk_of(c);
        const walked v = walk_of(plain);
        EXPECT_EQ(w.frame.columns, v.frame.columns);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.ix[i], plain.ix[i]) << i;
    }
}

TEST(LumpedWalk, BridgingSpanFromAFileNeverOverflows) {
    circuit c = butterworth5();
    // Adding the position to this span would overflow a signed int, which is undefined behaviour
    // in C++. The bridge still starts at its own position, and the ladder's columns stay as they
    // were.
    c.ipas[3] = 2147483647;
    c.icr[3] = 1000;  // past the table: the entry is clamped
    const walked w = walk_of(c);
    EXPECT_EQ(c.bridge_x[3], c.ix[3]);
    EXPECT_EQ(c.load_x, w.frame.x0 + 4 * 70);
}

}  // namespace

namespace {

TEST_F(LumpedPainter, AnExceptionLeavesTheGuardAsItFoundIt) {
    // The exception is thrown from inside the drawing, while the guard is held, which is the case
    // where a guard reset by hand at the end would be skipped.
    const ClipboardPictureWriter saved =
        set_clipboard_picture_writer([](TPicture*) { throw std::runtime_error("clipboard busy"); });
    EXPECT_THROW(draw_lumped_circuit(c, c, window.get(), bar, false, true, nullptr), std::runtime_error);
    // Has to come before the second drawing so that the global hook is restored whatever that one
    // does.
    set_clipboard_picture_writer(saved);
    EXPECT_EQ(drawbusy, 0);
    draw_lumped_circuit(c, c, window.get(), bar, false, false, nullptr);
    EXPECT_NE(text_call(window_surface()->calls, "L2"), nullptr) << "the next paint draws";
}

TEST_F(LumpedPainter, APrinterThatRefusesLeavesNoPrinterBehind) {
    TPrinter printer;  // no device: BeginDoc fails
    // The failure comes before any page exists. The shared printer pointer and the guard must
    // still be restored on the way out.
    EXPECT_THROW(print_lumped_circuit(c, c, window.get(), bar, nullptr, printer), EPrinter);
    EXPECT_EQ(graphics->printer, nullptr);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(drawbusy, 0);
}

}  // namespace

namespace {

TEST(LumpedFrame, DiplexerLowChannelResetsTheCarriedValues) {
    circuit low = butterworth5();
    low.param.diplex = 1;
    low.param.diplo = 1;
    low.compensate = 1;
    circuit high = ladder({"Butterworth3", butterworth_g(3)});
    high.param.diplex = 1;
    high.param.diphi = 1;
    // The 99 columns and x0 of 999 are deliberately absurd. Since the high channel takes the
    // larger count, a low channel that did not reset them would force 99 columns on both.
    lumped_diplexer_carry carry{99, 999, 0, 0};  // left from another design
    const lumped_frame fl = lumped_frame_of(low, screen(800, 600), &carry);
    EXPECT_EQ(fl.columns, 2);
    EXPECT_EQ(carry.columns, 2);
    EXPECT_EQ(carry.x0, fl.x0);
    // The low channel's frame must be computed first: it fills carry, and this call reads it so
    // that both halves of the diplexer share columns and left edge.
    const lumped_frame fh = lumped_frame_of(high, screen(800, 600), &carry);
    EXPECT_EQ(fh.columns, 2) << "the high channel takes the larger count";
    EXPECT_EQ(fh.x0, fl.x0);
}

TEST_F(LumpedPainter, DiplexerDrawingWritesTheUnitIntoBothRows) {
    lumped_channel_table table;
    // Rows 0 and 7 belong to the unbalanced low channel. Rows 1 and 8 are there to show that other
    // entries are left alone, keeping a draw_unit of 0.
    circuit plain0, plain7, balanced1, balanced8;
    table.rows[0] = &plain0;
    table.rows[7] = &plain7;
    table.rows[1] = &balanced1;
    table.rows[8] = &balanced8;
    c.param.diplex = 1;
    c.param.diplo = 1;
    draw_lumped_circuit(c, c, window.get(), bar, false, false, &table);
    EXPECT_EQ(plain0.draw_unit, 70);
    EXPECT_EQ(plain7.draw_unit, 70);
    EXPECT_EQ(balanced1.draw_unit, 0);
    EXPECT_EQ(c.source_offset_y, c.iy[1]);
    const lumped_channel_rows rows = lumped_channel_rows_of(c);
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.second, 7);
    // Balance and LoHiMid both change which rows are chosen: with balance, 2 selects rows 1 and
    // 15, and 3 makes 15 the first.
    c.cbal = 1;
    c.param.LoHiMid = 2;
    EXPECT_EQ(lumped_channel_rows_of(c).first, 1);
    EXPECT_EQ(lumped_channel_rows_of(c).second, 15);
    c.param.LoHiMid = 3;
    EXPECT_EQ(lumped_channel_rows_of(c).first, 15);
}

}  // namespace

namespace {

TEST(LumpedWalk, CoupledShuntTanksOfABalancedLadderCrossTheirLeads) {
    circuit c = ladder({"Butterworth4BandStop", butterworth_g(4), form::bandstop_tanks});
    c.cbal = 1;
    // Couples the shunt tank at position 3 to the one two positions back, at 1. The flag set on
    // position 1 below is what marks the first of the two crossing leads as changed.
    c.icoup[3] = -1;
    c.tlalt[1] = 1;
    const walked w = walk_of(c);
    const int u = w.frame.u, y0 = w.frame.y0;
    std::vector<lumped_item> crossing;
    for (const lumped_item& it : of_part(w.layout.items, lumped_part::wire))
        if (it.path.size() == 2 && it.path[0].Y != it.path[1].Y && it.path[0].X != it.path[1].X) crossing.push_back(it);
    ASSERT_EQ(crossing.size(), 2u);
    // The leads run between the lower ends of the two tanks: from 84 below the rail at position 1
    // to 70 below it at position 3, for u = 70.
    EXPECT_EQ(crossing[0].path[0], (TPoint{c.ix[1], y0 + 6 * u / 5}));
    EXPECT_EQ(crossing[0].path[1], (TPoint{c.ix[3], y0 + u}));
    EXPECT_TRUE(crossing[0].changed);
    EXPECT_FALSE(crossing[1].changed);
    // Position 1 has nothing two positions back: no crossing there.
    c.icoup[3] = 0;
    c.icoup[1] = -1;
    const walked v = walk_of(c);
    for (const lumped_item& it : of_part(v.layout.items, lumped_part::wire))
        EXPECT_FALSE(it.path.size() == 2 && it.path[0].Y != it.path[1].Y && it.path[0].X != it.path[1].X);
}

}  // namespace

namespace {

TEST(LumpedNetworks, DiplexerHighChannelLinesUpOnTheLowChannelsNetworkColumn) {
    lumped_diplexer_carry carry;
    circuit low = with_networks(true, true, false);
    low.param.diplex2 = 1;
    low.param.diplo = 1;
    const lumped_target t = screen(1600, 700);
    lumped_frame f = lumped_frame_of(low, t, &carry);
    // Called for its effect on carry: laying out the low channel records the column where its
    // networks begin. The high channel has to be laid out after it with the same carry.
    layout_lumped_ladder(low, low, f, t, &carry);
    const int column = carry.comp_column;
    EXPECT_GT(column, 0);
    circuit high = with_networks(true, true, false);
    high.nele = 1;  // a much shorter ladder
    high.param.diplex2 = 1;
    high.param.diphi = 1;
    f = lumped_frame_of(high, t, &carry);
    const lumped_layout l = layout_lumped_ladder(high, high, f, t, &carry);
    // Network A's inductor stands where k = 2 columns past the low channel's column lead.
    EXPECT_EQ(high.ampcomp.anchor_x[anchor_a_l1], l.px + (column + 3) * f.u);
}

}  // namespace

namespace {

TEST_F(LumpedPainter, TheScrollBarShowsTheVisibleShareOfTheLadder) {
    window->SetClientWidth(300);
    draw_lumped_circuit(c, c, window.get(), bar, false, false, nullptr);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->PageSize(), 300 * 500 / 420);
    EXPECT_EQ(bar->Max(), 500);
    // The width includes both margins: 280 + 2 * 70 = 420, which is more than the 300 of the
    // window and so brings up the bar.
    EXPECT_EQ(lumped_draw_width(), 420);
    window->SetClientWidth(800);
    draw_lumped_circuit(c, c, window.get(), bar, false, false, nullptr);
    // The bar must also go away again when the window grows; the earlier paint left it visible.
    EXPECT_FALSE(bar->Visible());
}

}  // namespace

// The geometry a line-and-stub filter can be laid out with: hand-sized filters, each changed in
// one dimension, against the fault the check names first (kind, line or stub, position, the
// value and what it falls short of).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "circuit/lines/geometry_check.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation_band_edge.h"
#include "../../export/layout_fixtures.h"

namespace {

using calvera::layout::first_geometry_fault;
using calvera::layout::geometry_fault;
using calvera::layout::geometry_fault_kind;
constexpr double mm = layout_fixtures::mm;

// Open stubs 2 mm and 2 mm wide at 1 and 3, a shorted 1.5 mm stub at 2, 8 mm lines 1.1 mm
// wide, 35 um copper (half of it 17.5 um).
std::unique_ptr<transline> sized_band_pass()
{
    auto t = layout_fixtures::stub_band_pass();
    t->tsub.tsubt = 35e-6L;
    return t;
}

// The pair at 2 and 3 (1 mm and 2 mm, a line of no length between) and the stacked stub at 1
// (1 mm on the line, 2 mm beyond it).
std::unique_ptr<transline> sized_pair()
{
    auto t = layout_fixtures::paired_and_stacked();
    t->tsub.tsubt = 35e-6L;
    return t;
}

struct geometry_row {
    const char* what;
    std::function<std::unique_ptr<transline>()> make;
    long double minimum;
    geometry_fault_kind kind;
    bool stub;
    int position;
    double value, limit;  // metres
};

TEST(GeometryCheck, NamesTheFirstFaultOfTheFilter)
{
    using K = geometry_fault_kind;
    auto with = [](std::function<std::unique_ptr<transline>()> base, std::function<void(transline&)> change) {
        return [base, change] {
            auto t = base();
            change(*t);
            return t;
        };
    };
    // What the junctions keep of lines 1 (Hammerstad's reference planes; the widths' alone).
    const double share = calvera::layout::junction_share(*sized_band_pass(), 1);
    const double pair_share = calvera::layout::junction_share(*sized_pair(), 1);
    ASSERT_GT(share, 0.0);
    ASSERT_LT(share, 1.75 * mm);  // no more than the stubs' half widths
    ASSERT_GT(pair_share, 0.0);
    ASSERT_LT(pair_share, 1.5 * mm);
    const geometry_row rows[] = {
        {"as sized", sized_band_pass, 0, K::none, false, -1, 0, 0},
        {"as sized, 1 mm minimum", sized_band_pass, 1e-3L, K::none, false, -1, 0, 0},
        {"lines below a 1.2 mm minimum", sized_band_pass, 1.2e-3L, K::below_minimum_width, false, 0, 1.1 * mm, 1.2 * mm},
        {"stub below a 1 mm minimum", with(sized_band_pass, [](transline& t) { t.stub[1][2].stubWid = 0.9 * mm; }), 1e-3L,
         K::below_minimum_width, true, 2, 0.9 * mm, 1 * mm},
        {"stub below half the copper", with(sized_band_pass, [](transline& t) { t.stub[1][3].stubWid = 10e-6; }), 0,
         K::below_half_thickness, true, 3, 10e-6, 17.5e-6},
        {"line below half the copper", with(sized_band_pass, [](transline& t) { t.seg[3].segWid = 17e-6; }), 0,
         K::below_half_thickness, false, 3, 17e-6, 17.5e-6},
        {"stub of no width", with(sized_band_pass, [](transline& t) { t.stub[1][1].stubWid = 0; }), 0, K::no_width, true, 1,
         0, 0},
        {"line of negative length", with(sized_band_pass, [](transline& t) { t.seg[2].So = -1 * mm; }), 0,
         K::negative_line_length, false, 2, -1 * mm, 0},
        {"stub of no length", with(sized_band_pass, [](transline& t) { t.stub[1][2].stubSo = 0; }), 0,
         K::stub_without_length, true, 2, 0, 0},
        {"stub of negative length", with(sized_band_pass, [](transline& t) { t.stub[1][3].stubSo = -2 * mm; }), 0,
         K::stub_without_length, true, 3, -2 * mm, 0},
        // Line 1 joins the 2 mm and the 1.5 mm stub: `share` of it lies inside their pieces.
        {"line shorter than its junctions' share",
         with(sized_band_pass, [share](transline& t) { t.seg[1].So = share - 0.05 * mm; }), 0, K::stubs_too_wide, false, 1,
         share - 0.05 * mm, share},
        {"line exactly its junctions' share", with(sized_band_pass, [share](transline& t) { t.seg[1].So = share; }), 0,
         K::none, false, -1, 0, 0},
        {"paired and stacked stubs as sized", sized_pair, 0, K::none, false, -1, 0, 0},
        // Line 1 runs from the stacked stub's 1 mm piece to the pair's 2 mm piece.
        {"line short of the pair's wider stub",
         with(sized_pair, [pair_share](transline& t) { t.seg[1].So = pair_share - 0.1 * mm; }), 0, K::stubs_too_wide,
         false, 1, pair_share - 0.1 * mm, pair_share},
        // The stacked stub beyond the inner one takes nothing of the line.
        {"wide stacked stub", with(sized_pair, [](transline& t) { t.stub[1][1].stubWid = 6 * mm; }), 0, K::none, false,
         -1, 0, 0},
        {"lumped stub of no width", with(layout_fixtures::lumped_parts, [](transline& t) { t.stub[1][2].stubWid = 0; }), 0, K::none,
         false, -1, 0, 0},
        {"RLGC lines have no widths",
         with(sized_band_pass,
              [](transline& t) {
                  t.tsub.tsubtype = 0;
                  t.stub[1][1].stubWid = 0;
                  t.seg[1].So = 0.1 * mm;
              }),
         0, K::none, false, -1, 0, 0},
        {"RLGC line of negative length",
         with(sized_band_pass,
              [](transline& t) {
                  t.tsub.tsubtype = 0;
                  t.seg[1].So = -0.1 * mm;
              }),
         0, K::negative_line_length, false, 1, -0.1 * mm, 0},
        {"coupled topology",
         with(sized_band_pass,
              [](transline& t) {
                  t.topology_kind = 11;
                  t.seg[1].So = -1 * mm;
              }),
         0, K::none, false, -1, 0, 0},
    };
    for (const geometry_row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto t = r.make();
        const geometry_fault g = first_geometry_fault(*t, r.minimum);
        EXPECT_EQ(static_cast<int>(g.kind), static_cast<int>(r.kind));
        EXPECT_EQ(static_cast<bool>(g), r.kind != K::none);
        if (r.kind == K::none) continue;
        EXPECT_EQ(g.stub, r.stub);
        EXPECT_EQ(g.position, r.position);
        EXPECT_NEAR(static_cast<double>(g.value), r.value, 1e-12);
        EXPECT_NEAR(static_cast<double>(g.limit), r.limit, 1e-12);
    }
}

// The page's minimum width is the smaller of the two limits when they are entered the wrong way
// round, and none when only a maximum is set.
TEST(GeometryCheck, TakesThePagesMinimumWidth)
{
    const struct {
        long double lower, upper;
        geometry_fault_kind kind;
        double limit;
    } rows[] = {
        {0, 0, geometry_fault_kind::none, 0},
        {0, 1e-3L, geometry_fault_kind::none, 0},
        {1.2e-3L, 0, geometry_fault_kind::below_minimum_width, 1.2 * mm},
        {1.2e-3L, 5e-3L, geometry_fault_kind::below_minimum_width, 1.2 * mm},
        {5e-3L, 1.15e-3L, geometry_fault_kind::below_minimum_width, 1.15 * mm},
        {5e-3L, 1e-3L, geometry_fault_kind::none, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<double>(r.lower)) + " / " + std::to_string(static_cast<double>(r.upper)));
        set_width_lower_limit(r.lower);
        set_width_upper_limit(r.upper);
        const geometry_fault g = first_geometry_fault(*sized_band_pass());
        set_width_lower_limit(0);
        set_width_upper_limit(0);
        EXPECT_EQ(static_cast<int>(g.kind), static_cast<int>(r.kind));
        if (g) EXPECT_NEAR(static_cast<double>(g.limit), r.limit, 1e-12);
    }
}

// A change to the sized band pass and the strip a model-range check then names (none where
// `found` is clear): line or stub, its position, its width and the width at the range's end.
struct outside_row {
    const char* what;
    std::function<void(transline&)> change;
    bool found, stub;
    int position;
    long double value, limit;
};

template <std::size_t N>
void expect_outside_rows(const outside_row (&rows)[N], geometry_fault (*check)(const transline&))
{
    for (const outside_row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = sized_band_pass();
        r.change(*t);
        const geometry_fault f = check(*t);
        EXPECT_EQ(static_cast<bool>(f), r.found);
        if (!r.found) continue;
        EXPECT_EQ(f.stub, r.stub);
        EXPECT_EQ(f.position, r.position);
        EXPECT_NEAR(static_cast<double>(f.value), static_cast<double>(r.value), 1e-15);
        EXPECT_NEAR(static_cast<double>(f.limit), static_cast<double>(r.limit), 1e-15);
    }
}

// The realisation does not deliver a filter with a line of negative length or a stub of none.
// The microstrip line and end models are fitted for W/h 0.01 to 100: the first strip outside
// (on 0.508 mm, narrower than 5.08 um or wider than 50.8 mm) is named with the width at the
// nearer end of the range; strips inside it and other media give none.
TEST(GeometryCheck, NamesTheFirstStripOutsideTheMicrostripModels)
{
    using calvera::layout::first_strip_outside_models;
    const long double h = 0.508e-3L;
    const outside_row rows[] = {
        {"as sized", [](transline&) {}, false, false, -1, 0, 0},
        {"a line at W/h 0.005", [&](transline& t) { t.seg[2].segWid = 0.005L * h; }, true, false, 2, 0.005L * h, 0.01L * h},
        {"a stub at W/h 150", [&](transline& t) { t.stub[1][3].stubWid = 150 * h; }, true, true, 3, 150 * h, 100 * h},
        {"a line just inside", [&](transline& t) { t.seg[1].segWid = 0.0101L * h; }, false, false, -1, 0, 0},
        {"stripline", [&](transline& t) {
             t.tsub.tsubtype = 1;
             t.seg[2].segWid = 0.005L * h;
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_strip_outside_models);
}

// A stub's junction with its line is placed by models fitted for strips of W/h 0.2 to 6: the
// strip furthest outside among a junction's main arms (port lines included) and its stub is named
// with the width at the nearer end of the range. Just inside and just outside the range's ends,
// the FR4 and alumina stub low passes' junctions (92.5 um lines on a 13.7 mm stub over 1.6 mm,
// the line the further out; 93 um lines on a 2.57 mm stub over 1.27 mm), a port line outside,
// and other media.
TEST(GeometryCheck, NamesTheJunctionStripFurthestOutsideTheJunctionModel)
{
    using calvera::layout::first_junction_outside_model;
    const long double h = 0.508e-3L;
    auto on = [](transline& t, long double height, long double er) {
        t.tsub.tsubh = height;
        t.tsub.tsuber = er;
    };
    const outside_row rows[] = {
        {"as sized", [](transline&) {}, false, false, -1, 0, 0},
        {"a line just inside", [&](transline& t) { t.seg[1].segWid = 0.201L * h; }, false, false, -1, 0, 0},
        {"a line just outside", [&](transline& t) { t.seg[1].segWid = 0.199L * h; }, true, false, 1, 0.199L * h, 0.2L * h},
        {"a stub just inside", [&](transline& t) { t.stub[1][3].stubWid = 5.99L * h; }, false, false, -1, 0, 0},
        {"a stub just outside", [&](transline& t) { t.stub[1][3].stubWid = 6.01L * h; }, true, true, 3, 6.01L * h, 6 * h},
        {"FR4, far outside", [&](transline& t) {
             on(t, 1.6e-3L, 4.4L);
             for (int i = 1; i <= 2; ++i) t.seg[i].segWid = 92.5e-6L;
             t.stub[1][2].stubWid = 13.7e-3L;
         }, true, false, 1, 92.5e-6L, 0.32e-3L},
        {"alumina, far outside", [&](transline& t) {
             on(t, 1.27e-3L, 9.8L);
             for (int i = 1; i <= 2; ++i) t.seg[i].segWid = 93e-6L;
             t.stub[1][2].stubWid = 2.57e-3L;
         }, true, false, 1, 93e-6L, 0.254e-3L},
        {"the source's port line on the first stub", [&](transline& t) {
             t.seg[0].So = 0;
             t.Widrg = 7 * h;
         }, true, false, 1, 7 * h, 6 * h},
        {"covered microstrip", [&](transline& t) {
             t.tsub.tsubtype = 3;
             t.seg[1].segWid = 0.05L * h;
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_junction_outside_model);
}

// A microstrip stub filter's junctions are drawn at planes known to meet a full wave on
// substrates up to er 4.4 (FR4), not on alumina: the first junction of one on a higher
// permittivity is named with it. The sized band pass (er 3.38), at 4.4 and just past it, on
// alumina, and neither stripline, covered microstrip nor a filter without a stub junction on
// alumina.
TEST(GeometryCheck, NamesTheJunctionPastTheCheckedPermittivity)
{
    using calvera::layout::first_junction_past_checked_permittivity;
    auto on = [](long double er) { return [er](transline& t) { t.tsub.set_permittivity(er); }; };
    const outside_row rows[] = {
        {"as sized", [](transline&) {}, false, false, -1, 0, 0},
        {"FR4", on(4.4L), false, false, -1, 0, 0},
        {"just past FR4", on(4.41L), true, true, 1, 4.41L, 4.4L},
        {"alumina", on(9.8L), true, true, 1, 9.8L, 4.4L},
        {"alumina stripline", [](transline& t) {
             t.tsub.set_permittivity(9.8L);
             t.tsub.tsubtype = 1;
         }, false, false, -1, 0, 0},
        {"alumina covered microstrip", [](transline& t) {
             t.tsub.set_permittivity(9.8L);
             t.tsub.tsubtype = 3;
         }, false, false, -1, 0, 0},
        {"alumina, no stubs", [](transline& t) {
             t.tsub.set_permittivity(9.8L);
             for (int i = 1; i <= 3; ++i) t.stub[1][i].stubval = 0;
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_junction_past_checked_permittivity);
}

// The junctions drawn at the held planes are checked full wave where both arms are of one width,
// or where the stub is no wider than the wider arm: a junction whose arms differ by more than 1 %
// under a wider stub is named with the stub's width and the wider arm's. The sized band pass
// (1.1 mm lines, 2 mm stubs) and its first line narrowed to 320 um; just inside and just outside
// the stub's and the arms' limits; the FR4 stub low pass held to W/h 0.2 to 6 as its two windows
// draw it (series first: 9.6 mm stubs between 2.06 mm and 320 um; shunt first: a 2.08 mm stub on
// a 3.02 mm line and 320 um, a 9.6 mm stub between 320 um arms); other media.
TEST(GeometryCheck, NamesTheJunctionOfUnequalArmsUnderAWiderStub)
{
    using calvera::layout::first_unequal_arm_junction;
    // Each row keeps its own copy of the widths: a braced list lives only as long as the row's
    // initialiser.
    auto widths = [](std::initializer_list<double> list) {
        return [lines = std::vector<double>(list)](transline& t) {
            int i = 0;
            for (const double w : lines) t.seg[i++].segWid = w;
        };
    };
    auto fr4 = [](transline& t, std::initializer_list<double> lines, std::initializer_list<double> stubs) {
        t.tsub.tsubh = 1.6e-3L;
        t.tsub.set_permittivity(4.4L);
        int i = 0;
        for (const double w : lines) t.seg[i++].segWid = w;
        i = 1;
        for (const double w : stubs) t.stub[1][i++].stubWid = w;
    };
    const outside_row rows[] = {
        {"as sized", [](transline&) {}, false, false, -1, 0, 0},
        {"a 320 um arm on the 2 mm stub", widths({1.1 * mm, 0.32 * mm}), true, true, 1, 2 * mm, 1.1 * mm},
        {"the stub no wider than the wider arm", widths({2.0 * mm, 0.32 * mm, 0.32 * mm, 0.32 * mm}), false, false, -1, 0, 0},
        {"the stub just wider than the wider arm", widths({1.99 * mm, 0.32 * mm, 0.32 * mm, 0.32 * mm}), true, true, 1,
         2 * mm, 1.99 * mm},
        {"arms just within 1 %", widths({1.1 * mm, 1.1 * 1.0099 * mm, 1.1 * mm}), false, false, -1, 0, 0},
        {"arms just past 1 %", widths({1.1 * mm, 1.1 * 1.0101 * mm}), true, true, 1, 2 * mm, 1.1 * 1.0101 * mm},
        {"FR4, series first", [&](transline& t) {
             fr4(t, {2.06 * mm, 0.32 * mm, 0.32 * mm, 0.32 * mm}, {9.6 * mm, 0.32 * mm, 0.32 * mm});
         }, true, true, 1, 9.6 * mm, 2.06 * mm},
        {"FR4, shunt first", [&](transline& t) {
             fr4(t, {3.02 * mm, 0.32 * mm, 0.32 * mm, 0.32 * mm}, {2.08 * mm, 9.6 * mm, 0.32 * mm});
         }, false, false, -1, 0, 0},
        {"stripline", [&](transline& t) {
             t.tsub.tsubtype = 1;
             t.seg[1].segWid = 0.32 * mm;
         }, false, false, -1, 0, 0},
        {"covered microstrip", [&](transline& t) {
             t.tsub.tsubtype = 3;
             t.seg[1].segWid = 0.32 * mm;
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_unequal_arm_junction);
}

// A microstrip step's two strips are held to the W/h 0.2 to 6 the step analysis meets a full
// wave over: the strip furthest outside, at any step the layout analyses (a change of width
// carrying a step capacitance), is named with the width at the nearer end. A step onto a line
// just inside and just outside each end (over 0.508 mm: 101.6 um and 3.048 mm), the further out
// of two, a change of width with no step analysed, and other media.
TEST(GeometryCheck, NamesTheStepStripFurthestOutsideTheStepRange)
{
    using calvera::layout::first_step_strip_outside_model;
    const long double h = 0.508e-3L;
    auto step_at = [](transline& t, int d, long double width) {
        t.seg[d].segWid = width;
        t.seg[d].capj = 1e-15L;
    };
    const outside_row rows[] = {
        {"as sized", [](transline&) {}, false, false, -1, 0, 0},
        {"a step onto a line just inside", [&](transline& t) { step_at(t, 2, 0.201L * h); }, false, false, -1, 0, 0},
        {"a step onto a line just outside", [&](transline& t) { step_at(t, 2, 0.199L * h); }, true, false, 2, 0.199L * h, 0.2L * h},
        {"a step onto a wide line just inside", [&](transline& t) { step_at(t, 2, 5.99L * h); }, false, false, -1, 0, 0},
        {"a step onto a wide line just outside", [&](transline& t) { step_at(t, 2, 6.01L * h); }, true, false, 2, 6.01L * h, 6 * h},
        {"the further out of two", [&](transline& t) {
             step_at(t, 2, 0.15L * h);
             step_at(t, 3, 0.05L * h);
         }, true, false, 3, 0.05L * h, 0.2L * h},
        {"a change of width with no step analysed", [&](transline& t) { t.seg[2].segWid = 0.05L * h; }, false, false, -1, 0, 0},
        {"stripline", [&](transline& t) {
             t.tsub.tsubtype = 1;
             step_at(t, 2, 0.05L * h);
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_step_strip_outside_model);
}

// On stripline the junction's planes are read in the strips' parallel-plate guide, which holds
// from 0.35 of the ground planes' spacing b (Altschuler and Oliner's thin-strip equivalent
// width, Cohn's wide-strip range) to the width whose guide, W + (2 b / pi) ln 2, reaches half a
// wavelength at the design's frequency. The sized band pass (1.1 mm lines over b = 0.508 mm, W/b
// 2.17) lies inside; just inside and just outside 0.35 b; the stub low pass on 3.2 mm RT/duroid
// 5880 (118 um lines, W/b 0.037, on a 10.97 mm stub between 2.17 mm stubs and 2.60 mm ports);
// a 10 mm stub over b = 0.508 mm at 10 GHz, er 2.2 (its guide past half of 20.2 mm).
TEST(GeometryCheck, NamesTheStriplineJunctionStripOutsideTheParallelPlateModel)
{
    using calvera::layout::first_junction_outside_model;
    const long double b = 0.508e-3L, two_pi = 6.283185307179586476925L, c = 299792458.0L;
    auto stripline = [](transline& t, long double spacing, long double er) {
        t.tsub.tsubtype = 1;
        t.tsub.tsubh = spacing;
        t.tsub.set_permittivity(er);
    };
    const long double widest = 0.5L * c / (10e9L * std::sqrt(2.2L)) - 2.0L * b / 3.14159265358979323846L * std::log(2.0L);
    const outside_row rows[] = {
        {"as sized", [&](transline& t) { stripline(t, b, 3.38L); }, false, false, -1, 0, 0},
        {"a line just inside", [&](transline& t) {
             stripline(t, b, 3.38L);
             t.seg[2].segWid = 0.351L * b;
         }, false, false, -1, 0, 0},
        {"a line just outside", [&](transline& t) {
             stripline(t, b, 3.38L);
             t.seg[2].segWid = 0.349L * b;
         }, true, false, 2, 0.349L * b, 0.35L * b},
        {"the stub low pass on 3.2 mm", [&](transline& t) {
             stripline(t, 3.2e-3L, 2.2L);
             t.Widrg = t.Widrl = 2.602e-3L;
             t.seg[0].segWid = t.seg[3].segWid = 2.602e-3L;
             t.seg[1].segWid = t.seg[2].segWid = 118e-6L;
             t.stub[1][1].stubWid = t.stub[1][3].stubWid = 2.172e-3L;
             t.stub[1][2].stubWid = 10.97e-3L;
         }, true, false, 1, 118e-6L, 0.35L * 3.2e-3L},
        {"a stub wider than the guide's half wavelength", [&](transline& t) {
             stripline(t, b, 2.2L);
             t.param.cutfr = two_pi * 10e9L;
             t.stub[1][3].stubWid = 10e-3L;
         }, true, true, 3, 10e-3L, widest},
        {"the same stub at 5 GHz", [&](transline& t) {
             stripline(t, b, 2.2L);
             t.param.cutfr = two_pi * 5e9L;
             t.stub[1][3].stubWid = 10e-3L;
         }, false, false, -1, 0, 0},
    };
    expect_outside_rows(rows, first_junction_outside_model);
}

TEST(GeometryCheck, RealisationRefusesLengthsOfZeroOrLess)
{
    auto t = sized_band_pass();
    EXPECT_EQ(realisation_refusal(*t, band_edges{}), "");
    t->seg[2].So = -1 * mm;
    EXPECT_EQ(realisation_refusal(*t, band_edges{}), "A line has a negative length");
    t = sized_band_pass();
    t->stub[1][2].stubSo = 0;
    EXPECT_EQ(realisation_refusal(*t, band_edges{}), "A stub has no length");
}

}  // namespace

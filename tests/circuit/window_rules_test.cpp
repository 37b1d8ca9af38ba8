// The lumped window's rules on ladders: the view table, the "F(S)" availability test with its
// remembered transfer-function order, the tune marks, the second balanced form, the button
// grid, the short resonator caption and the digits.
#include <gtest/gtest.h>

#include <cstring>

#include "circuit/window_rules.h"
#include "synth/ladder_fixtures.h"

namespace {

using namespace lumped_window_rules;
using synth_test::build;
using synth_test::butterworth_g;

// Checks the decisions behind the lumped window: which view and form the controls select, whether
// F(S) is offered, what the tune caption says, whether a second balanced form exists, and the
// layout, digit and export-code helpers. Most tests start from a ladder made by butterworth5 or
// band_pass and change a few fields on a copy. For F(S), fs_expected_order predicts an order from
// the design and the ladder, or nothing when a condition rules it out, while transfer_order_cache
// finds the order by analysis and remembers it. A test must keep using the same cache object for
// the remembered order to matter.
struct view_case {
    const char* what;
    view_controls controls;
    view_choice expected;
};

// Turns positional flags into named fields so that a table row fits on a line or two. The order of
// the arguments therefore matters; cross comes last with a default because a single row sets it.
view_controls controls(bool res, bool swap, bool end, int coupling, bool tub, int tube, bool cross_tube, bool bal,
                       bool bal1, bool cross = false) {
    view_controls c;
    c.cross = cross;
    c.resonators = res;
    c.end_swap = swap;
    c.end_coupled = end;
    c.coupling = coupling;
    c.tubular = tub;
    c.tube_item = tube;
    c.cross_tube = cross_tube;
    c.balance = bal;
    c.balance1 = bal1;
    return c;
}

TEST(LumpedViewTable, ControlsChooseTheRecords) {
    // The rows fix an order of precedence: X Coupled overrides resonators, resonators override
    // tubular, swap end overrides end coupled, and Balance overrides Balance 1. The balance form
    // is chosen independently of the view, so it survives even when X Coupled forces the plain
    // ladder. An item number depends on its list: Shunt Outer L is item 3 in the full tubular list
    // but item 1 in the cross tube list.
    const view_case cases[] = {
        {"nothing set", controls(false, false, false, 0, false, 0, false, false, false), {view_plain, form_plain}},
        {"both balance boxes: Balance wins", controls(false, false, false, 0, false, 0, false, true, true),
         {view_plain, form_balanced}},
        {"Balance 1 alone", controls(false, false, false, 0, false, 0, false, false, true),
         {view_plain, form_balanced1}},
        {"resonators, C", controls(true, false, false, 0, false, 0, false, false, false), {view_res, form_plain}},
        {"resonators, L", controls(true, false, false, 1, false, 0, false, false, false), {view_Lres, form_plain}},
        {"resonators, M, balanced", controls(true, false, false, 2, false, 0, false, true, false),
         {view_Mres, form_balanced}},
        {"end coupled, L", controls(true, false, true, 1, false, 0, false, false, false), {view_ELres, form_plain}},
        {"swap end and end coupled: swapped group", controls(true, true, true, 2, false, 0, false, false, false),
         {view_ESMres, form_plain}},
        {"swap end, C", controls(true, true, false, 0, false, 0, false, false, true), {view_ESres, form_balanced1}},
        {"resonators and tubular: resonators", controls(true, false, false, 0, true, 3, false, false, false),
         {view_res, form_plain}},
        {"tubular Inductor Lead", controls(false, false, false, 0, true, 0, false, false, false),
         {view_tubaltL, form_plain}},
        {"tubular Capacitor Lead", controls(false, false, false, 0, true, 1, false, false, false),
         {view_tubaltC, form_plain}},
        {"tubular Minimum Parts", controls(false, false, false, 0, true, 2, false, false, false),
         {view_tubmin, form_plain}},
        {"tubular Shunt Outer L", controls(false, false, false, 0, true, 3, false, false, false),
         {view_tubaltP, form_plain}},
        {"tubular Low Pass Approx", controls(false, false, false, 0, true, 4, false, true, false),
         {view_tubaltT, form_balanced}},
        {"cross tube list: item 1 is Shunt Outer L", controls(false, false, false, 0, true, 1, true, false, false),
         {view_tubaltP, form_plain}},
        {"cross tube list: item 0", controls(false, false, false, 0, true, 0, true, false, false),
         {view_tubaltL, form_plain}},
        {"coupling item out of range: C", controls(true, false, false, 7, false, 0, false, false, false),
         {view_res, form_plain}},
        {"no coupling item chosen: C", controls(true, false, true, -1, false, 0, false, false, false),
         {view_Eres, form_plain}},
        {"tube item out of range: Inductor Lead", controls(false, false, false, 0, true, 9, false, false, false),
         {view_tubaltL, form_plain}},
        {"X Coupled set: the plain ladder", controls(true, false, false, 1, false, 0, false, false, true, true),
         {view_plain, form_balanced1}},
    };
    for (const view_case& c : cases) {
        const view_choice got = choose_view(c.controls);
        EXPECT_EQ(got.v, c.expected.v) << c.what;
        EXPECT_EQ(got.f, c.expected.f) << c.what;
    }
}

// ---- F(S) ----

circuit butterworth5() {
    circuit c = build({"Butterworth5", butterworth_g(5)});
    c.param.lopas = 1;
    c.param.norder = 5;
    // -1 marks a table as absent. The complex load table row further down shows that a load table
    // is enough to leave the expected order unknown.
    c.ntabzs = c.ntabzl = c.ntab = -1;
    return c;
}

circuit band_pass(int order, double ratio) {
    circuit c = build({"BandPass", butterworth_g(order), synth_test::form::bandpass_pairs});
    c.param.lopas = 0;
    c.param.bpass = 1;
    c.param.norder = order;
    c.param.cutfr = 1e6;
    // ratio is the bandwidth as a fraction of cutfr. The width needed grows with the order: order
    // 3 is accepted at 0.1 but not at 0.05, order 10 at 0.5 but not at 0.3, and order 12 not even
    // at 0.5.
    c.param.bw = ratio * 1e6;
    c.ntabzs = c.ntabzl = c.ntab = -1;
    return c;
}

TEST(LumpedTransferTest, ButterworthLadderShowsWithTheDesignOrder) {
    circuit c = butterworth5();
    ASSERT_EQ(fs_expected_order(c), 5);
    transfer_order_cache cache;
    EXPECT_EQ(cache.denominator_order(c), 5);  // outside truth: a 5-element LC ladder is of order 5
    EXPECT_TRUE(fs_available(c, cache));
}

TEST(LumpedTransferTest, TheTestsBeforeTheTransferFunction) {
    struct row {
        const char* what;
        circuit c;
        bool expected_order_known;
    };
    circuit tables = butterworth5();
    tables.ntabzl = 3;
    circuit bridged = butterworth5();
    bridged.lbridge = 1;
    circuit parasitic = butterworth5();
    parasitic.sizXr[3] = 1e-3L;
    circuit mirrored_parasitic = butterworth5();
    mirrored_parasitic.lbal[2] = 1;
    // The reactance sits on the mirror alone, so a test that looked at sizXr and not at bsizXr
    // would miss it.
    mirrored_parasitic.bsizXr[2] = 2;
    circuit design_parasitic = butterworth5();
    design_parasitic.param.Xind = 0.5;
    circuit diplexer = butterworth5();
    diplexer.param.diplex2 = 1;
    circuit partners = butterworth5();
    partners.npas = 8;
    circuit cross = butterworth5();
    cross.ipas[4] = 2;
    circuit thirty = butterworth5();
    // Together with the 29-element ladder below this brackets the size limit: 29 elements still
    // give an expected order, 30 do not.
    thirty.nele = 30;
    circuit twenty_nine = build({"Butterworth29", butterworth_g(29)});
    twenty_nine.param.lopas = 1;
    twenty_nine.param.norder = 29;
    twenty_nine.ntabzs = twenty_nine.ntabzl = twenty_nine.ntab = -1;
    const row rows[] = {
        {"complex load table", tables, false},
        {"bridged ladder", bridged, false},
        {"parasitic reactance of an element", parasitic, false},
        {"parasitic reactance of a mirrored series element", mirrored_parasitic, false},
        {"parasitic setting of the design", design_parasitic, false},
        {"diplexer channel", diplexer, false},
        {"eight partner elements", partners, false},
        {"cross coupling found by the walk", cross, false},
        {"thirty elements", thirty, false},
        {"narrow band pass 0.05", band_pass(3, 0.05), false},
        {"band pass of order 10 at 0.3", band_pass(10, 0.3), false},
        {"band pass of order 10 at 0.5", band_pass(10, 0.5), true},
        {"band pass of order 12 at 0.5", band_pass(12, 0.5), false},
        {"band pass of order 3 at 0.1", band_pass(3, 0.1), true},
        {"29 elements", twenty_nine, true},
    };
    // Compares only whether an order is known, not its value, and runs no analysis.
    for (const row& r : rows) EXPECT_EQ(fs_expected_order(r.c).has_value(), r.expected_order_known) << r.what;
}

TEST(LumpedTransferTest, BandPassOrderAndEqualizers) {
    circuit c = band_pass(3, 0.5);
    // Three series/parallel resonators: the walk counts two per pair of like elements.
    EXPECT_EQ(fs_expected_order(c), 6);
    // The larger of the design order and the walk's count is used: 3 + 4 = 7 beats 6.
    c.param.norderhi = 4;  // an asymmetric band pass expects norder + norderhi
    EXPECT_EQ(fs_expected_order(c), 7);
    // On the band pass lacomp and lacomps add four each: 7 + 4 = 11, then 11 + 4 = 15.
    c.ampcomp.lacomp = 1;
    EXPECT_EQ(fs_expected_order(c), 11);
    c.ampcomp.lacomps = 1;
    EXPECT_EQ(fs_expected_order(c), 15);
    // On the low pass the two flags together add four once, 5 + 4 = 9. The equaliser with Nequ = 4
    // then brings it to 13.
    circuit l = butterworth5();
    l.ampcomp.lacomp = 1;
    l.ampcomp.lacomps = 1;
    EXPECT_EQ(fs_expected_order(l), 9);
    l.param.equal = 1;
    l.param.Nequ = 4;
    EXPECT_EQ(fs_expected_order(l), 13);
}

TEST(LumpedTransferTest, TheAnalysisRunsOnACopyAndOnlyWhenTheLadderChanges) {
    circuit c = butterworth5();
    const circuit before = c;
    transfer_order_cache cache;
    EXPECT_TRUE(fs_available(c, cache));
    // Compares the raw bytes of the whole record, so a write to any field would show, not just to
    // those that decide the order.
    EXPECT_EQ(std::memcmp(&before, &c, sizeof(circuit)), 0);  // the working record is untouched
    // Display settings and the painter's anchors do not run the analysis again.
    c.sigdig = 7;
    c.param.sigdig = 7;
    c.param.zoom = 1;
    c.fsiz = 11;
    c.ix[2] = 300;
    std::strcpy(c.Annote1, "a note");
    EXPECT_TRUE(fs_available(c, cache));
    // The result of fs_available cannot tell a remembered order from a fresh one, but the counter
    // can: one run for the first call and none for the second.
    EXPECT_EQ(cache.analyses(), 1);
    // A new value does.
    c.siz[3] *= 2;
    // Doubling a value leaves F(S) available, yet it changes the ladder, so the remembered order
    // may not be reused and the count goes to 2.
    EXPECT_TRUE(fs_available(c, cache));
    EXPECT_EQ(cache.analyses(), 2);
}

TEST(LumpedTransferTest, ARunOfLikeElementsCountsOnce) {
    // Three series inductors in a row act as one: the walk counts them once and the analysis
    // finds order 3 (outside truth: L-C-L-C ladder reduced to C, L, C).
    circuit d = butterworth5();
    // Has to come down from 5 as well. The design order would otherwise exceed the walk's count of
    // 3 (shunt C, the run of inductors, shunt C) and hide it.
    d.param.norder = 3;
    d.typ[3] = circuit::inductor;
    d.ori[3] = circuit::series;
    d.siz[3] = 1e-5L;
    EXPECT_EQ(fs_expected_order(d), 3);
    transfer_order_cache cache;
    EXPECT_EQ(cache.denominator_order(d), 3);
    EXPECT_TRUE(fs_available(d, cache));
    // The design order counts when it is above the walk's.
    d.param.norder = 6;
    EXPECT_EQ(fs_expected_order(d), 6);
}

// ---- tune marks ----

TEST(LumpedTuneMarks, CaptionAndVisibility) {
    circuit c = butterworth5();
    EXPECT_FALSE(find_tune_marks(c).capacitor);
    EXPECT_FALSE(find_tune_marks(c).inductor);
    c.alt[1] = 1;  // a shunt capacitor at a standard value
    tune_marks m = find_tune_marks(c);
    EXPECT_TRUE(m.capacitor);
    EXPECT_FALSE(m.inductor);
    // The caption names the opposite kind: with a capacitor at a standard value, the inductors are
    // left to tune. Both marks, or neither, give the plain word.
    EXPECT_EQ(tune_caption(m), "L tune");
    c.lbal[2] = 1;
    c.balt[2] = 1;  // the mirror of a series inductor
    m = find_tune_marks(c);
    EXPECT_TRUE(m.inductor);
    EXPECT_EQ(tune_caption(m), "Tune");
    circuit only_l = butterworth5();
    only_l.balt[2] = 1;  // without lbal the mirror mark does not count
    EXPECT_FALSE(find_tune_marks(only_l).inductor);
    // The partner counts by its own kind, not by that of the element it sits on: position 3 is a
    // capacitor, but its inductor partner sets the inductor mark.
    only_l.lpas[3] = 1;
    only_l.pastyp[3] = circuit::inductor;
    only_l.baltpas[3] = 1;
    m = find_tune_marks(only_l);
    EXPECT_TRUE(m.inductor);
    EXPECT_EQ(tune_caption(m), "C tune");
    // The unary plus converts each lambda to a plain function pointer. Without it the three would
    // have different types and could not share one braced list. Each setting must hide both marks
    // on its own, and c carries both by now.
    for (auto off : {+[](circuit& x) { x.param.npass = 2; }, +[](circuit& x) { x.param.itype = 9; },
                     +[](circuit& x) { x.lzmode = 1; }}) {
        circuit d = c;
        off(d);
        EXPECT_FALSE(find_tune_marks(d).capacitor);
        EXPECT_FALSE(find_tune_marks(d).inductor);
    }
    EXPECT_EQ(tune_caption({}), "Tune");
}

// ---- second balanced form ----

TEST(LumpedSecondBalance, GroupsThatHaveASecondForm) {
    const circuit plain = butterworth5();
    EXPECT_FALSE(has_second_balanced_form(plain, plain));
    // A capacitor bridging the equal series inductors at 2 and 4 over the shunt capacitor at 3
    // (the Butterworth ladder is symmetric).
    circuit bridge = plain;
    bridge.lpas[2] = 1;
    bridge.pastyp[2] = circuit::capacitor;
    EXPECT_TRUE(has_second_balanced_form(bridge, plain));
    circuit within = plain;  // equal within 1e-7
    // A relative difference of 1e-9 is inside the tolerance, while the factor 1.001 below is 1e-3
    // off and outside it. The bridged circuit keeps equal inductors in both cases, so the
    // comparison must read the second argument, the original.
    within.siz[4] = plain.siz[2] * (1 + 1e-9L);
    EXPECT_TRUE(has_second_balanced_form(bridge, within));
    circuit unequal = plain;  // the original's ends differ
    unequal.siz[4] = plain.siz[2] * 1.001L;
    EXPECT_FALSE(has_second_balanced_form(bridge, unequal));
    circuit other_kind = bridge;  // an inductor bridging over a capacitor
    other_kind.pastyp[2] = circuit::inductor;
    EXPECT_FALSE(has_second_balanced_form(other_kind, plain));
    circuit resistive = bridge;
    resistive.pastyp[2] = 4;
    EXPECT_FALSE(has_second_balanced_form(resistive, plain));
    circuit new_element = bridge;
    // The bridge itself still qualifies; the mark on position 2 is what rules it out.
    new_element.newele[2] = 1;
    EXPECT_FALSE(has_second_balanced_form(new_element, plain));
    circuit pair = plain;  // inductors at 2 and 4 coupled around the capacitor at 3
    pair.icoup[2] = 1;
    pair.icoup[4] = -1;
    EXPECT_TRUE(has_second_balanced_form(pair, plain));
    circuit shunt = plain;
    // A coupling mark on a shunt element qualifies by itself, with no closing -1 further on,
    // unlike the pair of series inductors above.
    shunt.icoup[1] = 1;
    EXPECT_TRUE(has_second_balanced_form(shunt, plain));
    // Found in the original alone.
    EXPECT_TRUE(has_second_balanced_form(plain, shunt));
    // Only positions 1 .. count - 2 are searched.
    circuit last = plain;
    // These are the marks that qualified at position 1. With five elements the search ends at 3,
    // so position 4 is refused for its place alone.
    last.icoup[4] = 1;
    last.ori[4] = circuit::shunt;
    EXPECT_FALSE(has_second_balanced_form(last, plain));
}

// ---- layout ----

TEST(LumpedLayout, ButtonGridAndResonatorCaption) {
    const int w = 52, h = 17;
    // Columns step by w + 2, with 8 more pixels before the fourth, which sets the last two apart:
    // for w = 52 they start at 2, 56, 110, 172 and 226. Rows step by h - 1, so neighbouring
    // buttons overlap by one pixel.
    const int xs[5] = {2, w + 4, 2 * w + 6, 3 * w + 16, 4 * w + 18};
    const int ys[3] = {0, h - 1, 2 * h - 2};
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 3; ++row) {
            const grid_point p = button_grid_point(col, row, w, h);
            EXPECT_EQ(p.x, xs[col]);
            EXPECT_EQ(p.y, ys[row]);
        }
    // Room: R = 300, limit 500, caption 150: 300 > 348 is false.
    EXPECT_FALSE(short_resonator_caption(300, 500, 150, false));
    // The threshold is 500 - 150 - 2 = 348 and the comparison is strict, so 349 passes and 348
    // does not. The last argument gives the short caption whatever the room, even for R = 0.
    EXPECT_TRUE(short_resonator_caption(349, 500, 150, false));
    EXPECT_FALSE(short_resonator_caption(348, 500, 150, false));
    EXPECT_TRUE(short_resonator_caption(0, 500, 150, true));
}

TEST(LumpedLayout, Digits) {
    EXPECT_EQ(clamp_digits(0), 1);
    EXPECT_EQ(clamp_digits(-5), 1);
    EXPECT_EQ(clamp_digits(4), 4);
    EXPECT_EQ(clamp_digits(20), 20);
    EXPECT_EQ(clamp_digits(25), 20);
    // The low 32 bits of this value are all zero. Narrowing it to a 32-bit int before clamping
    // would give 0 and so 1 digit instead of 20.
    EXPECT_EQ(clamp_digits(1LL << 40), 20);
}

TEST(LumpedExportCodes, EveryTextOfTheListsGivesItsAction) {
    const std::vector<std::string> lumped = {"Export",       "----------",   "Tavik Setup",  "Tavik Direct", "Import Tuned",
                                             "----------",   "Touchstone Z", "Touchstone Y", "Touchstone S"};
    // Codes follow the text and not the position: the heading and both separators give 0, and the
    // other entries keep their own codes wherever they stand.
    const int expected[] = {0, 0, 2, 10, 12, 0, 6, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(export_target_code(lumped, i), expected[i]) << lumped[i];
    struct named {
        const char* text;
        int code;
    };
    // The match is exact. A different case or a trailing blank gives 0, the same as an unknown or
    // empty text.
    for (const named& n : {named{"DXF AutoCAD", 1}, {"Sonnet Save", 3}, {"Sonnet Launch", 4}, {"Sonnet Direct", 5},
                           {"Sonnet EM Tune", 9}, {"Sonnet Setup", 11}, {"CST Setup", 13}, {"CST Direct", 14},
                           {"tavik setup", 0}, {"Tavik Setup ", 0}, {"", 0}})
        EXPECT_EQ(export_target_code({n.text}, 0), n.code) << n.text;
    // "Import Tuned" belongs to the host named above it; first in the list it belongs to none.
    EXPECT_EQ(export_target_code({"CST Direct", "Import Tuned"}, 1), 15);
    // A Setup entry above is not enough. In these lists "Import Tuned" gets a code only directly
    // below a Direct entry: 12 in the full list and 15 in the line above.
    EXPECT_EQ(export_target_code({"Tavik Setup", "Import Tuned"}, 1), 0);
    EXPECT_EQ(export_target_code({"Import Tuned"}, 0), 0);
    // Nothing chosen, or an index past the list.
    EXPECT_EQ(export_target_code(lumped, -1), 0);
    // The list has nine entries, so 8 is the last valid index and 9 the first one past it.
    EXPECT_EQ(export_target_code(lumped, 9), 0);
    EXPECT_EQ(export_target_code({}, 0), 0);
}

}  // namespace

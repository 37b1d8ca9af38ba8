// Schematic layout measures of lumped and distributed legs, on hand-built records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/layout_measures.h"

namespace calvera::host {
namespace {

// These sit at namespace scope so that the captureless setup lambdas below can name them.
constexpr std::uint8_t C = circuit::capacitor, L = circuit::inductor, LC = circuit::compound, M = circuit::merged;
constexpr std::uint8_t series = circuit::series, shunt = circuit::shunt;

using circuit_setup = std::function<void(circuit&)>;
using line_setup = std::function<void(transline&)>;

// Builds a fresh record for each table row and hands ownership to the caller, so nothing a row's
// setup writes can leak into the next row.
std::unique_ptr<circuit> make_circuit(const circuit_setup& setup) {
    auto c = std::make_unique<circuit>();
    // This has to come before setup runs, because place() raises nele and never lowers it.
    c->nele = 0;
    setup(*c);
    return c;
}

// Position i holds a part of the kind in the given arm; n grows to cover it.
void place(circuit& c, int i, std::uint8_t kind, std::uint8_t arm) {
    c.typ[i] = kind;
    c.ori[i] = arm;
    // The count keeps the highest position placed, so parts can be added in any order: placing 3
    // and then 1 leaves nele at 3. Placing part 2 alone also gives nele 2, with position 1 left
    // blank.
    if (c.nele < i) c.nele = i;
}

// A resonator with both parts at position i.
void resonator(circuit& c, int i, std::uint8_t arm) {
    place(c, i, LC, arm);
    // Giving both tl and tc a value is what separates this from the "part alone" rows further
    // down, which place the same compound kind with one of the two and expect a different width.
    c.tl[i] = 1e-9L;
    c.tc[i] = 1e-12L;
}

// A full truth table: two kinds times the 16 combinations of four optional values. For a capacitor
// the fourth value changes the span and never the offset, such as 1000 to 1300 with nothing else
// set. For an inductor it never changes the span, but moves the offset by 1000 whenever the series
// loss rs is present, such as 0 to 1000 for rs alone.
TEST(PinOffsets, CapacitorAndInductorTables) {
    const struct {
        std::uint8_t kind;
        // Presence flags rather than values; the call in the loop turns each one into a non-zero
        // number or zero.
        bool q, rs, rp, par;
        int offset, span;
    } cases[] = {
        {C, 0, 0, 0, 0, 0, 1000},    {C, 0, 0, 0, 1, 0, 1300},    {C, 1, 0, 0, 0, 0, 1000},
        {C, 1, 0, 0, 1, 0, 1300},    {C, 0, 1, 0, 0, 0, 1000},    {C, 0, 1, 0, 1, 0, 1800},
        {C, 1, 1, 0, 0, 0, 2000},    {C, 1, 1, 0, 1, 0, 2300},    {C, 0, 0, 1, 0, 0, 1000},
        {C, 0, 0, 1, 1, 0, 2000},    {C, 1, 0, 1, 0, 1000, 1000}, {C, 1, 0, 1, 1, 1000, 2000},
        {C, 0, 1, 1, 0, 1000, 1000}, {C, 0, 1, 1, 1, 1000, 2000}, {C, 1, 1, 1, 0, 1000, 2000},
        {C, 1, 1, 1, 1, 1000, 3000},
        {L, 0, 0, 0, 0, 0, 1000},    {L, 0, 0, 0, 1, 0, 1000},    {L, 1, 0, 0, 0, 0, 1000},
        {L, 1, 0, 0, 1, 0, 1000},    {L, 0, 1, 0, 0, 0, 1500},    {L, 0, 1, 0, 1, 1000, 1500},
        {L, 1, 1, 0, 0, 0, 2000},    {L, 1, 1, 0, 1, 1000, 2000}, {L, 0, 0, 1, 0, 0, 1000},
        {L, 0, 0, 1, 1, 0, 1000},    {L, 1, 0, 1, 0, 1000, 1000}, {L, 1, 0, 1, 1, 1000, 1000},
        {L, 0, 1, 1, 0, 0, 2000},    {L, 0, 1, 1, 1, 1000, 2000}, {L, 1, 1, 1, 0, 1000, 2000},
        {L, 1, 1, 1, 1, 2000, 2000},
    };
    for (const auto& c : cases) {
        // Both results come back through references. No row expects -1, so a call that leaves
        // either one unwritten fails the comparison.
        int offset = -1, span = -1;
        // Any non-zero value counts, negative ones too.
        element_pin_offsets(c.kind, 0, c.q ? 50.0L : 0.0L, c.rs ? 0.1L : 0.0L, c.rp ? 1e5L : 0.0L,
                            c.par ? -1e-10L : 0.0L, offset, span);
        // The kind is an 8-bit integer, which a stream would print as a character, hence the cast.
        EXPECT_EQ(offset, c.offset) << int(c.kind) << " q" << c.q << " rs" << c.rs << " rp" << c.rp << " par" << c.par;
        EXPECT_EQ(span, c.span) << int(c.kind) << " q" << c.q << " rs" << c.rs << " rp" << c.rp << " par" << c.par;
    }
}

// Codes 1 and 3 scale the offset to 70 percent and leave the span alone: the fully loaded inductor
// goes from 2000 to 1400, and the capacitor with Q and parallel loss from 1000 to 700. Codes 0 and
// 2 keep the inductor's full 2000. Kinds other than capacitor and inductor get offset 0 and span
// 1000 even with four values set, whatever the code.
TEST(PinOffsets, ArrangementCodeScalesTheOffsetAndOtherKindsGetThePlainPart) {
    const struct {
        std::uint8_t kind, code;
        // Unlike the flags of the previous table, these numbers go to the function as they stand.
        long double q, rs, rp, par;
        int offset, span;
    } cases[] = {
        {L, 0, 1, 1, 1, 1, 2000, 2000}, {L, 1, 1, 1, 1, 1, 1400, 2000}, {L, 3, 1, 1, 1, 1, 1400, 2000},
        {L, 2, 1, 1, 1, 1, 2000, 2000}, {C, 1, 1, 0, 1, 0, 700, 1000},  {C, 3, 1, 1, 0, 1, 0, 2300},
        {0, 0, 1, 1, 1, 1, 0, 1000},    {4, 1, 1, 1, 1, 1, 0, 1000},    {LC, 0, 1, 1, 1, 1, 0, 1000},
        {M, 0, 1, 1, 1, 1, 0, 1000},    {70, 3, 1, 1, 1, 1, 0, 1000},
    };
    for (const auto& c : cases) {
        int offset = -1, span = -1;
        element_pin_offsets(c.kind, c.code, c.q, c.rs, c.rp, c.par, offset, span);
        EXPECT_EQ(offset, c.offset) << int(c.kind) << " code " << int(c.code);
        EXPECT_EQ(span, c.span) << int(c.kind) << " code " << int(c.code);
    }
}

TEST(LumpedMeasures, ElementWidths) {
    const struct {
        const char* name;
        circuit_setup setup;
        // Positions from 1 upward index the part tables, while -1 and -2 select the first and
        // second junction resonators. The rows for 0, -3 and circuit::positions pin down the
        // fallback of 1000 for an index that names neither.
        int position, width;
    } cases[] = {
        {"series position, whatever its values", [](circuit& c) {
             // The same values in the shunt arm measure 3000 a few rows below, so the 1000
             // expected here comes from the arm and not from the parts.
             resonator(c, 1, series);
             c.tcq[1] = 50;
             c.tr[1] = 2;
             c.tcrp[1] = 1e5;
         }, 1, 1000},
        {"position 0", [](circuit& c) { place(c, 1, C, shunt); }, 0, 1000},
        {"position -3", [](circuit& c) { place(c, 1, C, shunt); }, -3, 1000},
        {"position past the tables", [](circuit& c) { place(c, 1, C, shunt); }, circuit::positions, 1000},
        {"shunt resonator, Q alone", [](circuit& c) {
             resonator(c, 1, shunt);
             // 1300 is the capacitor table's span for Q with the fourth value set, although no
             // parasitic is given here. The later rows agree with that reading: 1800 for a series
             // loss and 2000 for a parallel loss.
             c.tcq[1] = 50;
         }, 1, 1300},
        {"shunt resonator, Q and resistor", [](circuit& c) {
             resonator(c, 1, shunt);
             c.tcq[1] = 50;
             // The resistor is a symbol of its own and adds 1000: 1300 + 1000 = 2300.
             c.tr[1] = 2;
         }, 1, 2300},
        {"shunt resonator, Q, resistor and parallel loss", [](circuit& c) {
             resonator(c, 1, shunt);
             c.tcq[1] = 50;
             c.tr[1] = 2;
             c.tcrp[1] = 1e5;
         }, 1, 3000},
        {"shunt resonator, series loss without Q", [](circuit& c) {
             resonator(c, 2, shunt);
             c.tlrs[2] = 0.5;
         }, 2, 1800},
        {"shunt resonator, inductor parasitic", [](circuit& c) {
             resonator(c, 1, shunt);
             // With an inductor parasitic the two parts add up instead: 1500 for the inductor with
             // its series loss, plus 1000 for the plain capacitor.
             c.tlXr[1] = 1e-13;
             c.tlrs[1] = 0.5;
         }, 1, 2500},
        {"capacitor part alone", [](circuit& c) {
             place(c, 1, LC, shunt);
             c.tc[1] = 1e-12;
             c.tcq[1] = 50;
             // A lone part of a compound position gets 1000 on top of its own span: 2000 for Q
             // with series loss, plus 1000. A plain capacitor position further down gets its span
             // with no such addition.
             c.tcrs[1] = 0.1;
         }, 1, 3000},
        {"inductor part alone", [](circuit& c) {
             place(c, 1, LC, shunt);
             c.tl[1] = 1e-9;
             c.tlrs[1] = 0.1;
         }, 1, 2500},
        {"part alone in a group, next capacitor longer", [](circuit& c) {
             place(c, 1, LC, shunt);
             c.tc[1] = 1e-12;
             // A positive ires brings the following position into the measure, and the longer of
             // the two spans counts. Here the own part spans 1000 and the next capacitor 2000, so
             // the width is 2000 + 1000.
             c.ires[1] = 2;
             place(c, 2, C, shunt);
             c.sizq[2] = 50;
             c.sizrs[2] = 0.1;
             c.sizrp[2] = 1e5;
         }, 1, 3000},
        {"part alone in a group, own part longer", [](circuit& c) {
             place(c, 1, LC, shunt);
             c.tl[1] = 1e-9;
             c.tlq[1] = 50;
             c.tlrs[1] = 0.1;
             // The mirror case: the own inductor spans 2000 and the next capacitor 1000, giving
             // 3000 again. Together the two rows show that neither side is preferred.
             c.ires[1] = 3;
             place(c, 2, C, shunt);
         }, 1, 3000},
        {"part alone, second of a pair", [](circuit& c) {
             place(c, 1, LC, shunt);
             c.tc[1] = 1e-12;
             c.tcq[1] = 50;
             c.tcrs[1] = 0.1;
             // A negative ires marks a later member of the group, which falls back to 1000. The
             // same part without it measures 3000 above.
             c.ires[1] = -1;
         }, 1, 1000},
        {"capacitor", [](circuit& c) {
             place(c, 1, C, shunt);
             c.sizq[1] = 50;
             c.sizrs[1] = 0.1;
             c.sizXr[1] = 1e-10;
         }, 1, 2300},
        {"capacitor paired with the resonator before it", [](circuit& c) {
             resonator(c, 1, series);
             place(c, 2, C, shunt);
             c.sizq[2] = 50;
             c.sizrs[2] = 0.1;
             // This mark alone makes the difference: the next row has the same parts without it
             // and expects the full 2000.
             c.ires[2] = -1;
         }, 2, 1000},
        {"capacitor after a resonator, not paired", [](circuit& c) {
             resonator(c, 1, series);
             place(c, 2, C, shunt);
             c.sizq[2] = 50;
             c.sizrs[2] = 0.1;
         }, 2, 2000},
        {"inductor, last position", [](circuit& c) {
             place(c, 1, C, series);
             place(c, 2, L, shunt);
             c.sizrs[2] = 0.1;
         }, 2, 1500},
        {"inductor before a companion", [](circuit& c) {
             place(c, 1, L, shunt);
             c.sizrs[1] = 0.1;
             // The merged part next to the inductor brings it down to 1000, although its series
             // loss alone would give 1500. The next row checks the same from the other side.
             place(c, 2, M, shunt);
             place(c, 3, L, shunt);
         }, 1, 1000},
        {"inductor after a companion", [](circuit& c) {
             place(c, 1, L, shunt);
             place(c, 2, M, shunt);
             place(c, 3, L, shunt);
             c.sizrs[3] = 0.1;
         }, 3, 1000},
        {"first inductor before a plain part", [](circuit& c) {
             place(c, 1, L, shunt);
             c.sizq[1] = 50;
             c.sizrs[1] = 0.1;
             // An ordinary neighbour does not shorten the inductor, so the full 2000 for Q with
             // series loss remains.
             place(c, 2, C, series);
         }, 1, 2000},
        {"inductor paired with the resonator before it", [](circuit& c) {
             resonator(c, 1, series);
             place(c, 2, L, shunt);
             c.sizrs[2] = 0.1;
             c.ires[2] = -2;
         }, 2, 1000},
        {"other kind", [](circuit& c) { place(c, 1, circuit::resistor, shunt); }, 1, 1000},
        {"first junction resonator, Q and resistor", [](circuit& c) {
             // The junction resonators live in single fields instead of the position tables, so
             // these rows place no part and nele stays 0.
             c.Coq = 50;
             c.Ro = 1;
         }, -1, 2300},
        {"first junction resonator, parallel loss", [](circuit& c) { c.Corp = 1e5; }, -1, 2000},
        {"first junction resonator, plain", [](circuit&) {}, -1, 1300},
        {"second junction resonator, series loss", [](circuit& c) { c.L2rs = 0.1; }, -2, 1800},
        {"second junction resonator, parasitics and resistor", [](circuit& c) {
             // The sum in the expected width follows the parts: 1500 for the inductor with series
             // loss, 1300 for the capacitor with its parasitic, 1000 for the resistor.
             c.L2Xr = 1e-13;
             c.L2rs = 0.1;
             c.C2Xr = 1e-10;
             c.R2 = 1;
         }, -2, 1500 + 1300 + 1000},
    };
    // The temporary record lives until the end of the full expression, so the reference passed to
    // the measure stays valid during the call.
    for (const auto& c : cases) EXPECT_EQ(lumped_element_width(*make_circuit(c.setup), c.position), c.width) << c.name;
}

// Each row checks three measures on one record, because a change that moves one of them often
// leaves another alone. The twin rows show it: lbal on a shunt part raises the scale, lbal2 raises
// the height and reports a pair.
TEST(LumpedMeasures, ShuntPairsHeightAndScale) {
    const int two = ampcomp::second_resonator_present;
    const struct {
        const char* name;
        circuit_setup setup;
        bool pairs;
        int height, scale;
    } cases[] = {
        {"no positions", [](circuit&) {}, false, 1000, 1000},
        {"no positions, balanced", [](circuit& c) { c.cbal = 1; }, true, 2000, 2000},
        {"no positions, shunt equaliser", [](circuit& c) { c.ampcomp.lacomp = 1; }, false, 1000, 2000},
        {"no positions, shunt equaliser with two sections", [=](circuit& c) {
             c.ampcomp.lacomp = 1;
             c.ampcomp.shunteq[two] = 1e9;
         }, false, 3000, 3000},
        {"no positions, series equaliser", [](circuit& c) { c.ampcomp.lacomps = 1; }, false, 1000, 3000},
        {"no positions, balanced, series equaliser", [](circuit& c) {
             c.cbal = 1;
             c.ampcomp.lacomps = 1;
         }, true, 2000, 7000},
        {"no positions, series equaliser with two sections", [=](circuit& c) {
             c.ampcomp.lacomps = 1;
             c.ampcomp.serieseq[two] = 1e9;
         }, false, 1000, 4000},
        {"no positions, balanced, series equaliser with two sections", [=](circuit& c) {
             c.cbal = 1;
             c.ampcomp.lacomps = 1;
             c.ampcomp.serieseq[two] = 1e9;
         }, true, 3000, 9000},
        {"no positions, both equalisers with two sections", [=](circuit& c) {
             c.ampcomp.lacomp = c.ampcomp.lacomps = 1;
             // This single entry counts as a second section for both equalisers. From the rows
             // above, two shunt sections add 2000 to the base scale of 1000 and two series
             // sections add 3000, which makes 6000.
             c.ampcomp.creqshunt[two] = 1e9;
         }, false, 3000, 6000},
        {"balanced twin of a shunt part alone", [](circuit& c) {
             place(c, 1, C, shunt);
             c.lbal[1] = 1;
         }, false, 1000, 2000},
        {"balanced twin of a series part", [](circuit& c) {
             place(c, 1, L, series);
             c.lbal[1] = 1;
         }, true, 2000, 2000},
        {"second twin of a shunt part", [](circuit& c) {
             place(c, 1, C, shunt);
             c.lbal2[1] = 1;
         }, true, 2000, 1000},
        {"long shunt capacitor", [](circuit& c) {
             place(c, 1, L, series);
             place(c, 2, C, shunt);
             c.sizq[2] = 50;
             c.sizrs[2] = 0.1;
             c.sizXr[2] = 1e-10;
         }, false, 2300, 1000},
        {"long shunt inductor does not count", [](circuit& c) {
             place(c, 1, L, shunt);
             c.sizq[1] = 50;
             c.sizrs[1] = 0.1;
         }, false, 1000, 1000},
        {"coupled plain capacitor", [](circuit& c) {
             place(c, 1, C, shunt);
             c.icoup[1] = 1;
         }, false, 1500, 1000},
        {"coupled capacitor with a long symbol", [](circuit& c) {
             place(c, 1, C, shunt);
             c.icoup[1] = 1;
             // The coupled plain capacitor stands at 1500. With the parasitic the symbol spans
             // 1300, and the expected height is that span plus 1000.
             c.sizXr[1] = 1e-10;
         }, false, 2300, 1000},
        {"coupled shunt resonator", [](circuit& c) {
             resonator(c, 1, shunt);
             c.icoup[1] = 1;
         }, false, 2200, 1000},
        {"shunt resonator", [](circuit& c) {
             resonator(c, 1, shunt);
             c.tcq[1] = 50;
             c.tr[1] = 2;
         }, false, 2300, 2000},
        {"shunt resonator after a companion", [](circuit& c) {
             place(c, 1, C, series);
             // The companion before the resonator raises the scale from 2000 to 2500, and
             // balancing it in the next row raises it to 3000. The height stays at the resonator's
             // own 2300.
             c.lpas[1] = 1;
             resonator(c, 2, shunt);
             c.tcq[2] = 50;
             c.tr[2] = 2;
         }, false, 2300, 2500},
        {"shunt resonator after a balanced companion", [](circuit& c) {
             place(c, 1, C, series);
             c.lpas[1] = 1;
             c.lbal[1] = 1;
             resonator(c, 2, shunt);
             c.tcq[2] = 50;
             c.tr[2] = 2;
         }, true, 2300, 3000},
        {"series resonator", [](circuit& c) { resonator(c, 1, series); }, false, 1000, 3000},
        {"series resonator with its resistor", [](circuit& c) {
             resonator(c, 1, series);
             c.tr[1] = 2;
         }, false, 1000, 4000},
        {"series resonator with a capacitor Q only keeps two rows", [](circuit& c) {
             resonator(c, 1, series);
             c.tcq[1] = 50;
         }, false, 1000, 3000},
        {"balanced series resonator with lossy inductors", [](circuit& c) {
             resonator(c, 1, series);
             c.lbal[1] = 1;
             c.tlq[1] = 50;
             c.tlrp[1] = 1e5;
             c.btlq[1] = 50;
             c.btlrp[1] = 1e5;
         }, true, 3000, 5000},
        {"balanced series resonator, lossy inductor on one rail only", [](circuit& c) {
             resonator(c, 1, series);
             c.lbal2[1] = 1;
             c.tlq[1] = 50;
             c.tlrs[1] = 0.1;
             // The b-prefixed losses are left unset here, and the height stays at 2000. The row
             // above, with losses on both rails, needs 3000.
             c.tlrp[1] = 1e5;
         }, true, 2000, 3000},
        {"balanced series resonators with three kinds of twin losses", [](circuit& c) {
             resonator(c, 1, series);
             c.lbal[1] = 1;
             c.tlq[1] = 50;
             c.tlrp[1] = 1e5;
             resonator(c, 2, series);
             c.lbal[2] = 1;
             c.btlrs[2] = 0.1;
             c.btcrs[2] = 0.1;
             c.btcrp[2] = 1e5;
         }, true, 4000, 5000},
    };
    for (const auto& c : cases) {
        const auto cir = make_circuit(c.setup);
        EXPECT_EQ(lumped_has_shunt_pairs(*cir), c.pairs) << c.name;
        EXPECT_EQ(lumped_schematic_height(*cir), c.height) << c.name;
        EXPECT_EQ(lumped_schematic_scale(*cir), c.scale) << c.name;
    }
}

std::unique_ptr<transline> make_line(int sections, const line_setup& setup) {
    auto t = std::make_unique<transline>();
    t->Ns = sections;
    // Every stub of a cleared record is an absent series stub; the sections built here start
    // as shunt-stub sections.
    for (int i = 1; i <= sections; ++i) t->stub[1][i].stubori = 0;
    // Setup runs after the loop so that a row can still turn a section into a series one, or give
    // it another orientation code.
    setup(*t);
    return t;
}

// Leaves the orientation untouched. Which loss is given matters to the expectations: a series loss
// in a shunt stub lifts the height from 1800 to 2800, a parallel loss does not.
void lumped_stub(tstub& s, long double rser, long double rpar) {
    s.stubval = 1;
    s.stublump = 1;
    s.stubRser = rser;
    s.stubRpar = rpar;
}

TEST(DistributedMeasures, LegHeightAndStubRows) {
    const struct {
        const char* name;
        int sections;
        line_setup setup;
        int height, rows;
    } cases[] = {
        {"no sections", 0, [](transline&) {}, 1800, 1500},
        {"empty record", -1, [](transline&) {}, 1800, 1500},
        {"shunt stubs without lumped parts", 3, [](transline& t) {
             // Three sections give the same 2100 as a single one, so the rows are not summed along
             // the leg.
             for (int i = 1; i <= 3; ++i) t.stub[1][i].stubval = 1;
         }, 1800, 2100},
        {"shunt stub with a series loss", 2, [](transline& t) { lumped_stub(t.stub[1][2], 0.5, 0); }, 2800, 4100},
        {"shunt stub with a parallel loss only", 1, [](transline& t) { lumped_stub(t.stub[1][1], 0, 1e4); }, 1800,
         2100},
        {"second shunt stub", 1, [](transline& t) { t.stub[2][1].stubval = 1; }, 2800, 4100},
        {"second shunt stub with a series loss", 1, [](transline& t) { lumped_stub(t.stub[2][1], 0.5, 0); }, 3800,
         6100},
        {"all-pass section with row 3, a series loss in row 2", 1, [](transline& t) {
             t.lallp[1] = 1;
             t.stub[3][1].stubval = 1;
             lumped_stub(t.stub[2][1], 0.5, 0);
         }, 3800, 6100},
        {"all-pass section with row 3, losses in rows 2 and 8", 1, [](transline& t) {
             t.lallp[1] = 1;
             t.stub[3][1].stubval = 1;
             lumped_stub(t.stub[2][1], 0.5, 0);
             // The loss in row 8 adds 1000 to both measures compared with the case before.
             lumped_stub(t.stub[8][1], 0.5, 0);
         }, 4800, 7100},
        {"all-pass section with row 3, losses in rows 4 and 6", 1, [](transline& t) {
             t.lallp[1] = 1;
             t.stub[3][1].stubval = 1;
             lumped_stub(t.stub[4][1], 0.5, 0);
             // Rows 4 and 6 reach the same height as rows 2 and 8 but need 2000 less in stub rows,
             // so the two measures weigh the rows differently.
             lumped_stub(t.stub[6][1], 0.5, 0);
         }, 4800, 5100},
        {"all-pass section without row 3", 1, [](transline& t) {
             t.lallp[1] = 1;
             lumped_stub(t.stub[6][1], 0.5, 0);
         }, 2800, 3100},
        {"series section after a lossy shunt stub, balanced", 2, [](transline& t) {
             lumped_stub(t.stub[1][1], 0, 1e4);
             t.stub[1][2].stubori = 1;
             t.stub[5][2].stubRpar = 1e4;
             // Balancing makes the row-5 loss count: both measures rise by 1000 over the
             // unbalanced case that follows.
             t.lbal[2] = 1;
         }, 2800, 3100},
        {"series section after a lossy shunt stub, not balanced", 2, [](transline& t) {
             lumped_stub(t.stub[1][1], 0, 1e4);
             t.stub[1][2].stubori = 1;
             t.stub[5][2].stubRpar = 1e4;
         }, 1800, 2100},
        {"series section with lumped stubs", 1, [](transline& t) {
             lumped_stub(t.stub[1][1], 0, 1e4);
             t.stub[1][1].stubori = 1;
             lumped_stub(t.stub[2][1], 0, 1e4);
             t.stub[5][1].stubval = 1;
             // The stub rows add up to 7100 while the height keeps its base of 1800, so one
             // measure cannot be derived from the other.
             t.stub[6][1].stubval = 1;
         }, 1800, 2100 + 1000 + 2000 + 1000 + 1000},
        {"other orientation codes add no rows", 1, [](transline& t) {
             t.stub[1][1].stubori = -1;
             t.stub[2][1].stubval = 1;
         }, 1800, 2100},
    };
    for (const auto& c : cases) {
        const auto line = make_line(c.sections, c.setup);
        // Copied before either call, so the comparison at the end catches a write by either
        // function. That matters for assign_stub_rows, whose name suggests that it stores
        // something in the record.
        const auto before = std::make_unique<transline>(*line);
        EXPECT_EQ(distributed_leg_height(*line), c.height) << c.name;
        EXPECT_EQ(assign_stub_rows(*line), c.rows) << c.name;
        EXPECT_TRUE(*line == *before) << c.name;
    }
}

}  // namespace
}  // namespace calvera::host

// The records that the design state holds by value: their start values, clears and copies.
#include "circuit/circuit.h"
#include "design/graph_records.h"
#include "design/option_blocks.h"
#include "circuit/orvex_discretes.h"
#include "design/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Circuits are large; tests keep them on the heap.
std::unique_ptr<circuit> new_circuit()
{
    return std::make_unique<circuit>();
}

// Shared by the tests of a new circuit and of clear(), so both are held to one list of start
// values. A member that clear() begins to reset belongs here and in scribble().
void expect_cleared_members(const circuit& c)
{
    EXPECT_EQ(c.nele, 0);
    EXPECT_EQ(c.val, 0);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.icount, 0);
    EXPECT_EQ(c.rl, 0);
    EXPECT_EQ(c.rg, 0);
    // These three start at -1, unlike the counters above, which start at 0.
    EXPECT_EQ(c.ntabzs, -1);
    EXPECT_EQ(c.ntabzl, -1);
    EXPECT_EQ(c.ntab, -1);
    // Only the first byte of each text is checked: the text must read as empty, but bytes behind
    // the terminator may keep old content.
    EXPECT_EQ(c.timestamp[0], 0);
    EXPECT_EQ(c.Annote1[0], 0);
    EXPECT_EQ(c.Annote2[0], 0);
    EXPECT_TRUE(c.param == param());
    EXPECT_TRUE(c.ampcomp == ampcomp{});
    for (int i = 0; i < circuit::positions; ++i) {
        // typ rests at 70 and ori at 4, so clearing a circuit by filling it with zero bytes would
        // fail here.
        EXPECT_EQ(c.typ[i], 70) << i;
        EXPECT_EQ(c.ori[i], 4) << i;
        EXPECT_EQ(c.siz[i], 0) << i;
    }
    for (int i = 0; i < circuit::table_size; ++i) {
        EXPECT_EQ(c.zl[i], complexl()) << i;
        EXPECT_EQ(c.zs[i], complexl()) << i;
        EXPECT_EQ(c.zin[i], complexl()) << i;
    }
}

TEST(Circuit, NewCircuitIsCleared)
{
    auto c = new_circuit();
    expect_cleared_members(*c);
    // plot, copy and orvex_discretes are checked apart from the shared list because clear() leaves
    // them alone; only a new circuit must hold their default values.
    EXPECT_TRUE(c->plot == plot());
    EXPECT_TRUE(c->copy == copy{});
    EXPECT_TRUE(c->orvex_discretes == orvex_discretes{});
}

// Fills every member clear() rewrites with something else.
void scribble(circuit& c)
{
    // Each value differs from the one expect_cleared_members() asks for, for example ntab 12
    // against -1 and typ[49] 2 against 70. A member that clear() skipped would therefore show. In
    // the arrays one entry stands for the rest, taken at differing places such as zs[0], zin[75]
    // and zl[151].
    c.nele = 7;
    c.val = 1;
    c.index = 3;
    c.icount = 5;
    c.rl = 50;
    c.rg = 75;
    c.ntabzs = 10;
    c.ntabzl = 11;
    c.ntab = 12;
    std::strcpy(c.timestamp, "now");
    std::strcpy(c.Annote1, "one");
    std::strcpy(c.Annote2, "two");
    c.param.norder = 9;
    c.ampcomp.lacomp = 1;
    c.ampcomp.creqbridgeb[26] = 3;
    c.typ[49] = 2;
    c.ori[1] = 1;
    c.siz[1] = 1e-9L;
    c.zl[151] = complexl(1, 2);
    c.zs[0] = complexl(3, 4);
    c.zin[75] = complexl(5, 6);
}

// Sets marks in the three records that must survive, next to the scribbled members that must not,
// so a clear() that reset the whole circuit would fail as surely as one that did nothing.
TEST(Circuit, ClearKeepsSelectionPlotAndExportSettings)
{
    auto c = new_circuit();
    scribble(*c);
    c->plot.x = 17;
    c->plot.w[3] = -4;
    c->copy.selected = 1;
    c->copy.down_y = 99;
    c->orvex_discretes.TavikEMpoints = 123;
    c->orvex_discretes.schematic_name[0] = 'X';

    c->clear();

    expect_cleared_members(*c);
    EXPECT_EQ(c->plot.x, 17);
    EXPECT_EQ(c->plot.w[3], -4);
    EXPECT_EQ(c->copy.selected, 1);
    EXPECT_EQ(c->copy.down_y, 99);
    EXPECT_EQ(c->orvex_discretes.TavikEMpoints, 123);
    EXPECT_EQ(c->orvex_discretes.schematic_name[0], 'X');
}

TEST(Circuit, AssignmentCopiesTheWholeValueAndSharesNothing)
{
    auto a = new_circuit();
    auto b = new_circuit();
    scribble(*a);
    a->orvex_discretes.SonXcellNum = 3;
    for (int i = 0; i < 40; ++i) {
        // Each entry gets its own value, (1, -1), (2, -2) and so on, so an entry copied to the
        // wrong index would be noticed.
        a->zs[i] = complexl(i, -i);
    }
    *b = *a;
    EXPECT_TRUE(*b == *a);
    // Writing to the copy must not reach the source. zs[39] of the source stays (39, -39), and its
    // shunteq[0] stays 0 because scribble() never sets it. The last check also shows that
    // operator== sees at least one of the two changes.
    b->zs[39] = complexl(0, 0);
    b->ampcomp.shunteq[0] = 8;
    EXPECT_EQ(a->zs[39], complexl(39, -39));
    EXPECT_EQ(a->ampcomp.shunteq[0], 0);
    EXPECT_FALSE(*b == *a);
}

// Flags as well as array entries away from index 0 are set first, so a clear() that reset just the
// start of each array would fail.
TEST(Ampcomp, ClearZeroesEveryMember)
{
    ampcomp a;
    a.lacomp = 1;
    a.lacomps = 1;
    a.serieseq[13] = 2;
    a.creqseries[3] = 4;
    a.clear();
    EXPECT_EQ(a.lacomp, 0);
    EXPECT_EQ(a.lacomps, 0);
    EXPECT_EQ(a.serieseq[13], 0);
    EXPECT_EQ(a.creqseries[3], 0);
}

TEST(OrvexDiscretes, NewRecordHoldsTheBuiltInExportDefaults)
{
    const orvex_discretes o;
    EXPECT_EQ(o.Tavikrect, 1);
    EXPECT_EQ(o.Taviksmith, 1);
    EXPECT_EQ(o.Tavikpolar, 1);
    EXPECT_EQ(o.Taviktabular, 1);
    EXPECT_EQ(o.Tavikdb, 1);
    EXPECT_EQ(o.SonSym, 1);
    EXPECT_EQ(o.Tavikcmplx, 2);
    EXPECT_EQ(o.TavikYZcmplx, 2);
    EXPECT_EQ(o.TavikEManalysis, 0);
    EXPECT_EQ(o.TavikEMpoints, 50);
    EXPECT_EQ(o.SonXcellNum, 256);
    EXPECT_EQ(o.SonYcellNum, 256);
    // These comparisons are exact. They hold for a double set from the same literal, but a float
    // member would fail, since 0.1 rounded to float is not equal to 0.1 as a double.
    EXPECT_EQ(o.SonXboxSiz, 0.1);
    EXPECT_EQ(o.SonYboxSiz, 0.1);
    EXPECT_EQ(o.SonXbufSiz, 7.0);
    EXPECT_EQ(o.SonYbufSiz, 7.0);
    EXPECT_EQ(o.SonXcellSiz, 0.0001);
    EXPECT_EQ(o.SonYcellSiz, 0.0001);
    EXPECT_EQ(o.graph_kind, 4);
    EXPECT_EQ(o.medium_kind, 0);
    EXPECT_EQ(o.TavikS21, 0);
    EXPECT_EQ(o.TavikXcomp, 0);
    EXPECT_EQ(o.SonTun, 0);
    // The whole buffer must be zero here, not just its first character as in the circuit text
    // checks.
    for (char ch : o.schematic_name) {
        EXPECT_EQ(ch, 0);
    }
}

TEST(OptionBlocks, ClearedValues)
{
    cir_init lumped;
    lumped.sigdig = 4;
    lumped.crossview = 2;
    lumped.dispres = 1;
    lumped.spare_flag8 = 1;
    lumped.clear();
    // Equality with a new block covers members not named here, but would hold for any start value.
    // The explicit zero checks after it pin the value itself.
    EXPECT_TRUE(lumped == cir_init{});
    EXPECT_EQ(lumped.sigdig, 0);
    EXPECT_EQ(lumped.crossview, 0);
    EXPECT_EQ(lumped.parcheck, 0);

    trn_init line;
    line.sigdig = 4;
    // cupcheck and parcomp clear to 1, not 0. They are set to 0 beforehand so that clear() has to
    // write them; left at 1, they would pass even if it did not.
    line.cupcheck = 0;
    line.parcomp = 0;
    line.layout = 1;
    line.clear();
    EXPECT_EQ(line.sigdig, 0);
    EXPECT_EQ(line.layout, 0);
    EXPECT_EQ(line.cupcheck, 1);
    EXPECT_EQ(line.parcomp, 1);
    EXPECT_EQ(line.parcheck, 0);
    EXPECT_EQ(line.zoom, 0);

    act_init active;
    active.sigdig = 5;
    active.ldispres = 1;
    active.clear();
    EXPECT_TRUE(active == act_init{});
    EXPECT_EQ(active.sigdig, 0);
}

TEST(DataInit, DefaultsAreOffOnlyForSpareChartsAndAdmittanceGrid)
{
    // No set_defaults() call comes first, so the constructor alone must supply these flags.
    const data_init block;
    for (int i = 0; i < data_init::count; ++i) {
        const bool off = i == 0 || i == 2 || i == 3 || i == 4 || i == 13;
        EXPECT_EQ(block.flag[i], off ? 0 : 1) << "flag " << i;
    }
    data_init changed = block;
    changed.flag[data_init::Zgrid] = 0;
    changed.flag[data_init::smith] = 1;
    // Must bring back the same flags as the constructor, whatever the block held before.
    changed.set_defaults();
    EXPECT_TRUE(changed == block);
}

// init() resets val, dispbase, protoproto and param, while the points, cursor, marks and copy box
// keep what they held. Each kept member gets a nonzero value of its own, so a reset or a mix-up
// between them would show.
TEST(GraphRecord, InitResetsFlagsAndParamButKeepsPointsAndSelection)
{
    auto rec = std::make_unique<data>();
    EXPECT_EQ(rec->val, 0);
    EXPECT_EQ(rec->dispbase, 1);
    EXPECT_EQ(rec->protoproto, 0);
    EXPECT_TRUE(rec->param == param());
    EXPECT_TRUE(rec->pzpt[1][203] == plot());

    rec->val = 1;
    rec->dispbase = 0;
    rec->protoproto = 1;
    rec->param.prl = 3;
    rec->org.x = 1;
    rec->size.y = 2;
    rec->cursor.x = 3;
    rec->pzpt[0][7].y = 4;
    rec->cmarkpt[20].x = 5;
    rec->smarkpt[1].y = 6;
    rec->copybox.box_drawn = 1;

    rec->init();

    EXPECT_EQ(rec->val, 0);
    EXPECT_EQ(rec->dispbase, 1);
    EXPECT_EQ(rec->protoproto, 0);
    EXPECT_TRUE(rec->param == param());
    EXPECT_EQ(rec->org.x, 1);
    EXPECT_EQ(rec->size.y, 2);
    EXPECT_EQ(rec->cursor.x, 3);
    EXPECT_EQ(rec->pzpt[0][7].y, 4);
    EXPECT_EQ(rec->cmarkpt[20].x, 5);
    EXPECT_EQ(rec->smarkpt[1].y, 6);
    EXPECT_EQ(rec->copybox.box_drawn, 1);
}

TEST(GraphRecord, InitWithKeepLimitsKeepsOnlyTheGraphLimits)
{
    auto rec = std::make_unique<data>();
    // Both passes use the same record, so everything is dirtied again inside the loop; otherwise
    // the second pass would start from what the first init() left behind.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        for (int i = 0; i < data::axes; ++i) {
            // The extra 1.0 keeps axis 0 away from zero. Axis 0 gets -1 and 1, axis 2 gets -3 and
            // 3; with a plain i, axis 0 would hold 0 and could not tell a kept limit from a
            // cleared one.
            rec->ymingraf[i] = -i - 1.0;
            rec->ymaxgraf[i] = i + 1.0;
            rec->yminuser[i] = rec->ymaxscale[i] = rec->yminauto[i] = 3.0;
            rec->ymaxset[i] = 1;
            rec->ndiv[i] = 7;
        }
        rec->y[12][5000] = 9.0;
        rec->npts = 5000;
        rec->type = data::s_plane;
        rec->llogx = 1;
        rec->lsmith = 1;
        rec->senskind = 3;
        rec->squarezoom = 2.5;
        rec->init(keep);
        for (int i = 0; i < data::axes; ++i) {
            EXPECT_EQ(rec->ymingraf[i], keep ? -i - 1.0 : 0.0) << i;
            EXPECT_EQ(rec->ymaxgraf[i], keep ? i + 1.0 : 0.0) << i;
            EXPECT_EQ(rec->yminuser[i], 0.0) << i;
            EXPECT_EQ(rec->ymaxscale[i], 0.0) << i;
            EXPECT_EQ(rec->yminauto[i], 0.0) << i;
            EXPECT_EQ(rec->ymaxset[i], 0) << i;
            EXPECT_EQ(rec->ndiv[i], 0) << i;
        }
        // The sample data is wiped on both passes: keeping the limits does not keep the curves.
        EXPECT_EQ(rec->y[12][5000], 0.0);
        EXPECT_EQ(rec->npts, 0);
        EXPECT_EQ(rec->lsmith, 0);
        // senskind goes back to 70, not to zero, and squarezoom to 1.0, so init() is more than a
        // zero fill.
        EXPECT_EQ(rec->senskind, 70);
        EXPECT_EQ(rec->squarezoom, 1.0);
        EXPECT_EQ(rec->lmag, 1);
        EXPECT_EQ(rec->lzgrid, 1);
        // The kind and the x scale are the window's and stay.
        EXPECT_EQ(rec->type, data::s_plane);
        EXPECT_EQ(rec->llogx, 1);
    }
}

TEST(GraphRecord, FreshRecordStartsEmptyAndCopiesWhole)
{
    auto rec = std::make_unique<data>();
    EXPECT_EQ(rec->npts, 0);
    EXPECT_EQ(rec->ny, 0);
    EXPECT_EQ(rec->type, 0);
    for (int i = 0; i < data::axes; ++i) EXPECT_EQ(rec->cstyle[i], 0) << i;
    // With each flag 0 or 1, the sum reaches 5 only when all five are on. The next line does the
    // same for four flags, and the one after it needs every flag off.
    EXPECT_EQ(rec->lmag + rec->lphase + rec->ldelay + rec->ldb + rec->ldeg, 5);
    EXPECT_EQ(rec->baseen + rec->dispbase + rec->basedef + rec->lasbase, 4);
    EXPECT_EQ(rec->ldatamode + rec->ltrace3 + rec->lsquare + rec->lpolar, 0);

    rec->y[3][4321] = 1.5;
    rec->x[1][203] = -2.0;
    // sizeof is taken of a single row of the array, so the text cannot run into the next title,
    // and snprintf ends it with a zero.
    std::snprintf(rec->ytitle[12], sizeof rec->ytitle[12], "%s", "Delay");
    std::snprintf(rec->smarktext[5][20], sizeof rec->smarktext[5][20], "%s", "tag");
    rec->param.prl = 75.0;
    auto copy = std::make_unique<data>(*rec);
    // The source is changed after the copy is made. If the two shared storage, the copy would now
    // read 0.0 and an empty title instead of 1.5 and "Delay".
    rec->y[3][4321] = 0.0;
    rec->ytitle[12][0] = 0;
    EXPECT_EQ(copy->y[3][4321], 1.5);
    EXPECT_EQ(copy->x[1][203], -2.0);
    EXPECT_STREQ(copy->ytitle[12], "Delay");
    EXPECT_STREQ(copy->smarktext[5][20], "tag");
    EXPECT_EQ(copy->param.prl, 75.0);
}

struct PaletteEntry {
    const char* key;
    // A pointer to member lets one test body read any colour of the palette. The key is just a
    // label, so key and member must name the same field, or a failure is reported under the wrong
    // name.
    std::int32_t Color::*member;
    int r, g, b;  // a negative r marks the button-face system colour
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PaletteEntry. Without it, failures would show the entry as raw bytes.
void PrintTo(const PaletteEntry& e, std::ostream* os)
{
    *os << e.key;
}

// Supplies the test name suffix. GoogleTest requires names that are unique within the
// instantiation and made of letters, digits and underscores, so new keys must keep to that.
std::string entry_name(const testing::TestParamInfo<PaletteEntry>& info)
{
    return info.param.key;
}

// The standard profile, as (R, G, B).
class StandardPalette : public testing::TestWithParam<PaletteEntry> {};

TEST_P(StandardPalette, Entry)
{
    const PaletteEntry& e = GetParam();
    const Color palette;
    // Red is the lowest byte, then green, then blue. For forecolor, 185 + 256 * 177 + 65536 * 142
    // = 9351609.
    EXPECT_EQ(palette.*e.member, e.r + 256 * e.g + 65536 * e.b);
}

INSTANTIATE_TEST_SUITE_P(
    Color, StandardPalette,
    testing::Values(PaletteEntry{"forecolor", &Color::forecolor, 185, 177, 142},
                    PaletteEntry{"backcolor", &Color::backcolor, 166, 109, 26},
                    PaletteEntry{"cur1grcolor", &Color::cur1grcolor, 255, 255, 0},
                    PaletteEntry{"cur2grcolor", &Color::cur2grcolor, 0, 255, 0},
                    PaletteEntry{"cur3grcolor", &Color::cur3grcolor, 255, 0, 255},
                    PaletteEntry{"basegrcolor", &Color::basegrcolor, 0, 0, 255},
                    PaletteEntry{"gridgrcolor", &Color::gridgrcolor, 0, 0, 255},
                    PaletteEntry{"txtgrcolor", &Color::txtgrcolor, 0, 255, 255},
                    PaletteEntry{"foregrcolor", &Color::foregrcolor, 185, 177, 142},
                    PaletteEntry{"backgrcolor", &Color::backgrcolor, 0, 0, 0},
                    PaletteEntry{"cur1prcolor", &Color::cur1prcolor, 255, 0, 0},
                    PaletteEntry{"cur2prcolor", &Color::cur2prcolor, 0, 255, 0},
                    PaletteEntry{"cur3prcolor", &Color::cur3prcolor, 0, 0, 255},
                    PaletteEntry{"baseprcolor", &Color::baseprcolor, 150, 255, 255},
                    PaletteEntry{"gridprcolor", &Color::gridprcolor, 0, 0, 0},
                    PaletteEntry{"txtprcolor", &Color::txtprcolor, 0, 0, 0},
                    PaletteEntry{"changecolor", &Color::changecolor, 0, 0, 255},
                    PaletteEntry{"capturecolor", &Color::capturecolor, 255, 0, 0}),
    entry_name);

// A fixture of its own, because GoogleTest runs each parameterized suite with the values
// instantiated for that fixture; sharing one would check both tables against both profiles.
class FifthProfilePalette : public testing::TestWithParam<PaletteEntry> {};

TEST_P(FifthProfilePalette, Entry)
{
    const PaletteEntry& e = GetParam();
    Color palette;
    palette.set_defaults(1);
    // A packed colour lies between 0 and 16777215, so this negative word cannot be mistaken for
    // one. The green and blue of a marked entry are ignored.
    const std::int32_t expected = e.r < 0 ? -16777201 : e.r + 256 * e.g + 65536 * e.b;
    EXPECT_EQ(palette.*e.member, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Color, FifthProfilePalette,
    testing::Values(PaletteEntry{"forecolor", &Color::forecolor, -1, 0, 0},
                    PaletteEntry{"backcolor", &Color::backcolor, -1, 0, 0},
                    PaletteEntry{"cur1grcolor", &Color::cur1grcolor, 0, 0, 255},
                    PaletteEntry{"cur2grcolor", &Color::cur2grcolor, 255, 0, 255},
                    PaletteEntry{"cur3grcolor", &Color::cur3grcolor, 128, 0, 0},
                    PaletteEntry{"basegrcolor", &Color::basegrcolor, 0, 255, 255},
                    PaletteEntry{"gridgrcolor", &Color::gridgrcolor, 192, 192, 192},
                    PaletteEntry{"txtgrcolor", &Color::txtgrcolor, 0, 0, 0},
                    PaletteEntry{"foregrcolor", &Color::foregrcolor, 192, 192, 192},
                    PaletteEntry{"backgrcolor", &Color::backgrcolor, 255, 255, 255},
                    PaletteEntry{"cur1prcolor", &Color::cur1prcolor, 0, 0, 255},
                    PaletteEntry{"cur2prcolor", &Color::cur2prcolor, 255, 0, 255},
                    PaletteEntry{"cur3prcolor", &Color::cur3prcolor, 128, 0, 0},
                    PaletteEntry{"baseprcolor", &Color::baseprcolor, 0, 255, 255},
                    PaletteEntry{"gridprcolor", &Color::gridprcolor, 192, 192, 192},
                    PaletteEntry{"txtprcolor", &Color::txtprcolor, 0, 0, 0},
                    PaletteEntry{"changecolor", &Color::changecolor, 0, 0, 255},
                    PaletteEntry{"capturecolor", &Color::capturecolor, 255, 0, 0}),
    entry_name);

// Spells out three packed words as plain numbers, so an error in the packing formula of the table
// tests cannot hide. baseprcolor, for example, is 150 + 256 * 255 + 65536 * 255 = 16777110.
TEST(Color, DocumentedWordsAndProfileSwitching)
{
    Color palette;
    EXPECT_EQ(palette.forecolor, 9351609);
    EXPECT_EQ(palette.backcolor, 1732006);
    EXPECT_EQ(palette.baseprcolor, 16777110);
    // Kind 1 is loaded first so that the next call has to overwrite its colours; on a new palette,
    // a call that did nothing would pass.
    palette.set_defaults(1);
    palette.set_defaults(2);  // any kind but 1 is the standard profile
    EXPECT_TRUE(palette == Color());
    palette.set_defaults(-5);
    EXPECT_TRUE(palette == Color());
}

}  // namespace

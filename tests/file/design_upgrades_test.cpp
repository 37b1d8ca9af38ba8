// The upgrades of designs from older file versions: which file ages each applies to, as one table
// of (version, minor, header) rows, and what each record upgrade changes, with the edges that
// matter (kinds above 4, a one-element circuit's pair count, a G(s) with no load).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <set>
#include <vector>

#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/specification.h"
#include "file/design_upgrades.h"

using namespace calvera::file;

namespace {

// The record upgrades change global design tables such as cir, cir_def and gslcl in place, so this
// fixture clears them before and after each test. Tests of plain conversions use TEST with the
// suite name DesignUpgradeTests; GoogleTest does not allow TEST and TEST_F to share one suite, so
// the two similar names have to stay apart.
class DesignUpgradesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_design_data(); }
    void TearDown() override { reset_design_data(); }
};

// The age for which the table below expects no upgrade. Later tests pass it as the control case,
// where the records must stay as they were.
constexpr file_age current{14.0, 40, true};

struct age_row {
    file_age age;
    std::set<int> upgrades;  // those that apply
};

// Each row is held against all thirteen upgrades, so a surplus upgrade fails as well as a missing
// one. Neighbouring rows sit on both sides of an edge: 8.0 with minor 21 still gets upgrade 6,
// with minor 22 it does not. Version order alone does not decide: upgrade 1 is absent at 7.0 minor
// 46, back at 7.1 minor 10, absent at 9.0 minor 40 and back at 10.0 minor 29, so the minor counts
// too.
TEST(DesignUpgradeTests, EachUpgradeAppliesExactlyToItsFileAges) {
    const std::vector<age_row> rows = {
        // No header: only the discrete range (its version is 0) and, with a small minor, the
        // panel's requirement row.
        {{0.0, 0, false}, {6, 13}},
        {{0.0, 6, false}, {6}},
        {{5.1, 0, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{6.9, 45, true}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{7.0, 45, true}, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12}},
        {{7.0, 46, true}, {2, 4, 5, 6, 8, 9, 10, 11, 12}},
        {{7.1, 10, true}, {1, 2, 4, 6, 8, 9, 10, 11, 12}},
        {{7.2, 10, true}, {1, 2, 4, 6, 8, 9, 10, 12}},
        {{8.0, 21, true}, {1, 2, 6, 8, 9, 10, 12}},
        {{8.0, 22, true}, {1, 2, 8, 9, 10, 12}},
        {{8.1, 6, true}, {1, 2, 8, 9, 10, 12}},
        {{8.1, 18, true}, {1, 2, 9, 10, 12}},
        {{8.1, 22, true}, {1, 2, 9, 12}},
        {{9.0, 40, true}, {2, 9}},
        {{10.0, 29, true}, {1, 2, 9}},
        {{10.0, 30, true}, {1, 9}},
        {{10.0, 32, true}, {1, 9}},
        {{10.0, 33, true}, {9}},
        {{11.0, 0, true}, {13}},
        {{12.2, 7, true}, {}},
        {{13.2, 5, true}, {13}},
        {{13.3, 5, true}, {}},
        {current, {}},
    };
    // The bound 13 is written out here and the numbers are cast to design_upgrade, so an upgrade
    // added to the enumeration goes untested until this loop is extended.
    for (const age_row& row : rows)
        for (int u = 1; u <= 13; ++u)
            EXPECT_EQ(upgrade_applies(static_cast<design_upgrade>(u), row.age), row.upgrades.count(u) == 1)
                << "version " << row.age.version << " minor " << row.age.minor << " header " << row.age.header
                << " upgrade " << u;
}

// Each pair is the stored number and the upgraded one. The first moved numbers are 3 for filter
// items, 5 for FIR types and 2 for digital items, each going up by one. The filter shift also has
// an upper end: 10 becomes 11, while 11 stays 11. The value -1 passes through unchanged.
TEST(DesignUpgradeTests, ItemShiftsMoveOnlyTheirRanges) {
    const std::vector<std::pair<int, int>> filter_items = {{0, 0}, {2, 2}, {3, 4}, {10, 11}, {11, 11}, {-1, -1}};
    for (auto [in, out] : filter_items) EXPECT_EQ(upgraded_filter_type_item(in), out) << in;
    const std::vector<std::pair<int, int>> fir = {{0, 0}, {4, 4}, {5, 6}, {12, 13}};
    for (auto [in, out] : fir) EXPECT_EQ(upgraded_fir_type(in), out) << in;
    const std::vector<std::pair<int, int>> digital = {{0, 0}, {1, 1}, {2, 3}, {-1, -1}};
    for (auto [in, out] : digital) EXPECT_EQ(upgraded_digital_item(in), out) << in;
}

// A class is loaded from its code when a header gives a version before 7.2, otherwise from its
// list index, and the count tells whether that index came from a four-item or a six-item list.
// Index 3 of four becomes item 4, which four_item_class turns back into 3; index 3 of six stays 3
// and becomes 2 there. Items 2 and 5 have no place in the four-item list and give -1.
TEST(DesignUpgradeTests, ClassFieldsGiveTheSixItemClass) {
    struct row {
        int code, index, count;
        file_age age;
        int six, four;
    };
    const std::vector<row> rows = {
        {3, 3, 4, {7.2, 0, true}, 4, 3},    // a four-item list: index 3 is "Band Stop"
        {3, 3, 6, {7.2, 0, true}, 3, 2},    // six items: "Band Pass"
        {2, 2, 4, {7.1, 0, true}, 3, 2},    // before 7.2 by the code: 2 band pass
        {4, 4, 6, {7.1, 0, true}, 2, -1},   // code 4: the diplexer
        {3, 3, 6, {7.1, 0, false}, 3, 2},   // no header: by the index
        {5, 5, 6, {14.0, 40, true}, 5, -1}, // "Diplexer 2"
        {9, 9, 6, {14.0, 40, true}, -1, -1},
        {-1, -1, 4, {5.0, 0, true}, -1, -1},
        {0, 0, 6, {14.0, 40, true}, 0, 0},
    };
    // four_item_class gets the expected six-item class, not the computed one, so a wrong result of
    // the first function does not show up as a failure of the second.
    for (const row& r : rows) {
        EXPECT_EQ(loaded_class_item(r.code, r.index, r.count, r.age), r.six) << r.code << " " << r.count;
        EXPECT_EQ(four_item_class(r.six), r.four) << r.six;
    }
}

// The arguments are the real and the imaginary part. Signs are not printed: (-1, -3) reads "1, 3".
// With no imaginary part the sign of the real part still shows, since -2 gets the suffix "RE" and
// 2.5 stands alone.
TEST(DesignUpgradeTests, LoadedZerosAreWrittenAsTheZeroDialogShowsThem) {
    EXPECT_EQ(loaded_zero_text(-2, 0), "2 RE");
    EXPECT_EQ(loaded_zero_text(-1, -3), "1, 3");
    EXPECT_EQ(loaded_zero_text(0, 1.75L), "0, 1.75");
    EXPECT_EQ(loaded_zero_text(2.5L, 0), "2.5");
}

// Reflected and transmitted power add up to 1, so with x = 10^(r/10) the other definition is 10
// log10(1 - x). For r = -20 this is 10 log10(0.99), about -0.0436 dB. Since 1 - (1 - x) = x, the
// same function also converts back.
TEST(DesignUpgradeTests, RippleDefinitionsConvertIntoEachOther) {
    // 20 dB return loss: |rho|^2 = 0.01, the attenuation 10 log10(0.99).
    EXPECT_NEAR(static_cast<double>(ripple_in_other_definition(-20)), 10 * std::log10(0.99), 1e-15);
    // Put into the formula, 0 dB would give the logarithm of 0, so this value is a case of its own
    // and must come back as exactly 0.
    EXPECT_EQ(ripple_in_other_definition(0), 0);
    // The tolerance is relative to r because the values span more than three decades; an absolute
    // one fit for -20 would say little about -0.01.
    for (long double r : {-0.01L, -0.1L, -1.0L, -3.0L, -20.0L})
        EXPECT_NEAR(static_cast<double>(ripple_in_other_definition(ripple_in_other_definition(r))),
                    static_cast<double>(r), 1e-12 * std::fabs(static_cast<double>(r)))
            << static_cast<double>(r);
}

// A wave at p percent of the speed of light implies a dielectric constant of (100 / p)^2, so 50%
// gives 10000 / 2500 = 4.00. An empty optional means that the text is not a usable factor, which
// differs from returning an empty string.
TEST(DesignUpgradeTests, AVelocityFactorBecomesItsDielectricConstant) {
    struct row {
        const char* text;
        std::optional<std::string> shown;
    };
    const row rows[] = {
        {"66%", "2.30"},             // 10000 / 66^2 = 2.2957: three digits, zeros kept
        {"100 %", "1.00"},           // the "%" after a blank
        {"50%", "4.00"},
        {"2.2", std::nullopt},       // a dielectric constant stays
        {"", std::nullopt},          // no factor: the empty text stays empty
        {"0%", std::nullopt},        // a factor of 0 has no constant
        {"abc%", std::nullopt},      // nor a text without a number
        {"66        %", "2.30"},     // "%" as the eleventh character
        {"66         %", std::nullopt},  // "%" as the twelfth: not a factor
    };
    for (const row& r : rows) EXPECT_EQ(dielectric_from_velocity_factor(r.text), r.shown) << '"' << r.text << '"';
}

// tnsav is set to 0 before the calls that must not copy, so a value left by an earlier call cannot
// pass for a result. Both the version below 7.2 and the header are needed for the copy.
TEST_F(DesignUpgradesTest, FilesBeforeSevenTwoKeepTheCurrentIntervalAsTheirOwn) {
    sample_interval = 2.5e-6;
    tnsav = 0;
    upgrade_late_records(current);
    EXPECT_EQ(tnsav, 0);
    upgrade_late_records({7.1, 0, true});
    EXPECT_EQ(tnsav, 2.5e-6);
    tnsav = 0;
    upgrade_late_records({7.1, 0, false});  // no header: no upgrade
    EXPECT_EQ(tnsav, 0);
    // Sets the global interval to zero, so the 2.5e-6 of this test does not carry over into later
    // ones.
    sample_interval = 0;
}

// Kinds 0 to 4 move up by two, in typ and pastyp alike, while 5 and 70 stay. With nele = 6 the
// upgrade covers positions 0 to 6, position 0 included.
TEST_F(DesignUpgradesTest, KindCodesBelowFiveAreRenumberedOutsideSlotZero) {
    for (int s : {0, 3}) {
        cir[s].nele = 6;
        const std::uint8_t kinds[] = {0, 1, 2, 3, 4, 5, 70};
        for (int j = 0; j < 7; ++j) cir[s].typ[j] = cir[s].pastyp[j] = kinds[j];
    }
    // Kind 1 would become 3 if the loop ran past nele, so finding 1 here afterwards shows that it
    // stops at the element count.
    cir[3].typ[8] = 1;  // beyond the element count
    upgrade_early_records({10.0, 29, true});
    const std::uint8_t expected[] = {2, 3, 4, 5, 6, 5, 70};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(cir[3].typ[j], expected[j]) << j;
        EXPECT_EQ(cir[3].pastyp[j], expected[j]) << j;
        EXPECT_EQ(cir[0].typ[j], j < 5 ? j : expected[j]) << j;
    }
    EXPECT_EQ(cir[3].typ[8], 1);
    // A later minor leaves the kinds as they are.
    cir[3].typ[0] = 0;
    // Kind 0 would turn into 2 if the renumbering ran again. In the table above, upgrade 2 is the
    // one that separates minor 29 of version 10.0 from minor 30.
    upgrade_early_records({10.0, 30, true});
    EXPECT_EQ(cir[3].typ[0], 0);
}

// No value is compared: the test passes if all three stages get through without running off the
// element tables, which a memory checker shows most clearly.
TEST_F(DesignUpgradesTest, AnElementCountBeyondTheTablesIsHeldToThem) {
    cir[2].nele = 1000000;
    upgrade_early_records({5.0, 0, true});
    upgrade_middle_records({5.0, 0, true});
    upgrade_late_records({5.0, 0, true});
    SUCCEED();
}

// The factor is (prg + prl) / prl, the inverse of the divider formed by source and load: 50 and
// 150 give 200 / 150, so a coefficient of 3 becomes 4. Loads of 0 and -2 leave the coefficients
// alone, as does a file without a header.
TEST_F(DesignUpgradesTest, CircuitFunctionIsScaledByItsDividerUnlessTheLoadIsZero) {
    struct row {
        double prg, prl;
        bool header;
        double factor;
    };
    const std::vector<row> rows = {{50, 50, true, 2.0}, {50, 150, true, 200.0 / 150.0}, {0, 0, true, 1.0},
                                   {50, 0, true, 1.0},  {50, -2, true, 1.0},           {50, 50, false, 1.0}};
    for (const row& r : rows) {
        // The scaling multiplies the global coefficients in place, so each row has to start from
        // cleared records.
        reset_design_data();
        gslcl.val = 1;
        gslcl.num.or = 1;
        gslcl.num.co[0] = 3;
        gslcl.num.co[1] = 5;
        gslcl.param.prg = r.prg;
        gslcl.param.prl = r.prl;
        upgrade_early_records({6.0, 0, r.header});
        EXPECT_DOUBLE_EQ(static_cast<double>(gslcl.num.co[0]), 3 * r.factor) << r.prg << " " << r.prl;
        EXPECT_DOUBLE_EQ(static_cast<double>(gslcl.num.co[1]), 5 * r.factor) << r.prg << " " << r.prl;
        // The derived gain must stay finite in the rows with a load of 0 as well, where the plain
        // formula would divide by zero.
        EXPECT_TRUE(std::isfinite(static_cast<double>(gsmplcl.k)));
    }
}

// Version 7.05 lies below the 7.1 edge of the FIR shift, so 5 becomes 6 and 7 becomes 8, while 4
// is below the shifted range. The graph kind 1 becomes 4, the value of data::s_plane. range and
// ranged start out different so that the copy of 3.5 can be seen.
TEST_F(DesignUpgradesTest, GraphKindFirTypesAndDiscreteRange) {
    gsplane.type = gzplane_def.type = 1;
    gz.param.ftype = 5;
    gzlcl.param.ftype = 4;
    gzmp.meml[1].param.ftype = 7;
    gzlcl.param.range = 3.5;
    gzlcl.param.ranged = 1;
    upgrade_early_records({7.05, 0, true});
    EXPECT_EQ(gsplane.type, 4);
    EXPECT_EQ(gzplane_def.type, 4);
    EXPECT_EQ(gz.param.ftype, 6);
    EXPECT_EQ(gzlcl.param.ftype, 4);
    EXPECT_EQ(gzmp.meml[1].param.ftype, 8);
    EXPECT_EQ(gzlcl.param.ranged, 3.5);
    // A file of 8.0 with minor 22 keeps its range, and 7.1 its FIR types.
    gzlcl.param.ranged = 1;
    upgrade_early_records({8.0, 22, true});
    EXPECT_EQ(gzlcl.param.ranged, 1);
    // The type is already 6 from the first call; a second shift would make it 7.
    upgrade_early_records({7.1, 0, true});
    EXPECT_EQ(gz.param.ftype, 6);
}

// The inputs are spread over several tables on purpose of telling sources apart: kinds and the
// cutoff are in cir, the tank values in cir_def, and rg differs between them (50 and 10). The
// result cir_bas[2].rg = 10 therefore shows a copy from cir_def.
TEST_F(DesignUpgradesTest, VersionSixCircuitsAndPrototypeAreConverted) {
    circuit& c = cir[2];
    circuit& d = cir_def[2];
    c.val = 1;
    c.nele = 3;
    c.param.cutfr = 1000;
    c.typ[2] = circuit::compound;
    d.tl[2] = 1e-3;
    d.tc[2] = 1e-6;
    c.rg = 50;
    c.rl = 75;
    c.npas = 4;
    c.lpas[1] = d.lpas[1] = 1;
    c.icoup[1] = d.icoup[1] = cir_bas[2].icoup[1] = 2;
    d.rg = 10;
    gsproto.val = 1;
    gsproto.num.or = 0;
    gsproto.num.co[0] = 2;
    gsproto.den.or = 1;
    gsproto.den.co[0] = 4;
    gsproto.den.co[1] = 1;
    gsmp.repr = 1;
    upgrade_early_records({6.0, 0, true});
    EXPECT_EQ(c.npas, 0);
    EXPECT_EQ(c.lpas[1], 0);
    EXPECT_EQ(d.lpas[1], 0);
    EXPECT_EQ(c.icoup[1], 0);
    EXPECT_EQ(cir_bas[2].icoup[1], 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(c.wo[1]), 1000);
    // A compound element gets its own resonance 1 / sqrt(L C): 1e-3 times 1e-6 is 1e-9, which
    // gives about 31623. Element 1 is not compound and takes the cutoff 1000 instead.
    EXPECT_NEAR(static_cast<double>(c.wo[2]), 1 / std::sqrt(1e-9), 1e-6);
    EXPECT_NEAR(static_cast<double>(d.wo[2]), 1 / std::sqrt(1e-9), 1e-6);
    EXPECT_EQ(c.param.prg, 50);
    EXPECT_EQ(c.param.prl, 75);
    EXPECT_EQ(d.param.prg, 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Wo), 1000);
    EXPECT_EQ(cir_bas[2].rg, 10);
    EXPECT_EQ(gsproto_cir.num.co[0], 2);
    EXPECT_EQ(gsmp.repr, 0);
    EXPECT_EQ(gsprotom.npol, 1);
    EXPECT_TRUE(gsprotom.meml[1].val);
    EXPECT_EQ(gsprotomp.meml[1].param.proto, 1);
    EXPECT_STREQ(gsprotoms.meml[1].caption, "Continuous Transfer Function");
    // The normalised prototype has the same response: G(0) = 2 / 4.
    const poly2l& g = gsprotom.meml[1];
    // Normalising may scale numerator and denominator together, so the test compares their ratio
    // and not the single coefficients.
    EXPECT_NEAR(static_cast<double>(g.num.co[0] / g.den.co[0]), 0.5, 1e-15);
}

// The stored count of 9 is wrong for these flags, and the recount brings it to 2. With a single
// element nothing is recounted: cirb[4] keeps 7 although its lpas[0] is set. Minors 6 and 7 of
// version 8.1 mark the edge exactly.
TEST_F(DesignUpgradesTest, PairCountIsRecountedAndAOneElementCircuitKeepsIt) {
    circuit& c = cir_def[4];
    c.nele = 5;
    c.icoup[1] = 1;
    c.lbal[2] = 1;
    c.lpas[3] = 1;
    c.ires[3] = 0;
    c.lpas[4] = 1;
    c.ires[4] = 1;  // paired: not counted
    c.lpas[5] = 1;  // the last position is not counted
    c.npas = 9;
    cirb[4].nele = 1;
    cirb[4].npas = 7;
    cirb[4].lpas[0] = 1;
    upgrade_middle_records({8.1, 6, true});
    EXPECT_EQ(c.npas, 2);
    EXPECT_EQ(cirb[4].npas, 7);
    c.npas = 9;
    upgrade_middle_records({8.1, 7, true});
    EXPECT_EQ(c.npas, 9);
}

// The flag is derived from ori[1] in cir_def and written to the other tables too. cir[6] starts
// with the flag set, which shows that a shunt start clears it. Slot 0 is left out: its first
// element is series, yet its flag stays 0.
TEST_F(DesignUpgradesTest, SeriesFirstFlagFollowsTheFirstOrientationInEveryTable) {
    cir_def[5].ori[1] = circuit::series;
    cir_def[6].ori[1] = circuit::shunt;
    cir[6].lserfirst = 1;
    cir_def[0].ori[1] = circuit::series;
    upgrade_middle_records({10.0, 40, true});
    EXPECT_EQ(cir[5].lserfirst, 1);
    EXPECT_EQ(cir_def2b[5].lserfirst, 1);
    EXPECT_EQ(design_objects().variant_table(variant_ESMres, role_def2b)[5].lserfirst, 1);
    EXPECT_EQ(cir[6].lserfirst, 0);
    EXPECT_EQ(cir[0].lserfirst, 0);
}

// The display table is rebuilt from cir, so the 7 planted in cirb disappears. lres is copied to
// lares in cir and in the variant's defb table, but not in its 2b table.
TEST_F(DesignUpgradesTest, DisplayCopiesAreRebuiltAndSavedLossFlagsCopied) {
    cirb[3].nele = 7;  // what the file held is replaced
    cir[3].lres = 1;
    design_objects().variant_table(variant_Mres, role_defb)[3].lres = 1;
    design_objects().variant_table(variant_Mres, role_2b)[3].lres = 1;
    upgrade_late_records({7.1, 0, true});
    EXPECT_EQ(cirb[3].nele, circuit::prepare_display_copy(cir[3]).nele);
    EXPECT_EQ(cir[3].lares, 1);
    EXPECT_EQ(design_objects().variant_table(variant_Mres, role_defb)[3].lares, 1);
    EXPECT_EQ(design_objects().variant_table(variant_Mres, role_2b)[3].lares, 0);
    // A current file keeps both.
    cirb[3].nele = 7;
    // Clearing lres makes a further copy visible: lares would drop to 0 if the upgrade ran for a
    // current file.
    cir[3].lres = 0;
    upgrade_late_records(current);
    EXPECT_EQ(cirb[3].nele, 7);
    EXPECT_EQ(cir[3].lares, 1);
}

}  // namespace

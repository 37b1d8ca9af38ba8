// The distributed window's rules: the medium kind and substrate read from the line page, the
// substrate refusals, which blocks the set-up realises, the symmetric mark and the button rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/window_rules.h"

namespace {

using namespace line_window_rules;

// The item chooses the family and one box the variant: the cover turns 2 into 3 and 4 into 5,
// while unbalanced turns 1 into 6. A box that does not belong to the family changes nothing, so
// item 1 with a cover stays 1 and item 2 with unbalanced stays 2.
TEST(LineWindowRules, MediumKindFollowsTypeCoverAndUnbalanced) {
    struct row {
        bool shown;
        int item;
        bool cover, unbalanced;
        int kind;
    };
    const row rows[] = {
        {false, 2, true, true, 0},  // no substrate group: no medium whatever the page says
        {true, 0, true, false, 0},  // RGLC stays 0 with a cover
        {true, 1, false, false, 1}, {true, 1, true, false, 1}, {true, 1, false, true, 6},
        {true, 2, false, false, 2}, {true, 2, true, false, 3}, {true, 2, false, true, 2},
        {true, 3, false, false, 4}, {true, 3, true, false, 5},
    };
    for (const row& r : rows) {
        substrate_inputs in;
        in.substrate_shown = r.shown;
        in.physical_item = r.item;
        in.cover = r.cover;
        in.unbalanced = r.unbalanced;
        EXPECT_EQ(medium_kind(in), r.kind) << r.item << r.cover << r.unbalanced;
    }
}

// The unit codes are 0 for metres, 1 for feet, 2 for inches and 3 for mils. The last two are
// compared with a tolerance because their expected values are double literals, which differ from
// the long double ones where that type is wider.
TEST(LineWindowRules, LengthsAreReadInTheUnitOfThePage) {
    EXPECT_EQ(length_in_metres(2.0L, 0), 2.0L);
    EXPECT_EQ(length_in_metres(1.0L, 1), 0.3048L);
    EXPECT_NEAR(static_cast<double>(length_in_metres(1.0L, 2)), 0.0254, 1e-15);
    // 50 mils of dielectric: 1.27 mm.
    EXPECT_NEAR(static_cast<double>(length_in_metres(50.0L, 3)), 1.27e-3, 1e-15);
}

TEST(LineWindowRules, SubstrateTakesTheHeightsItsKindUses) {
    substrate_inputs in;
    // Unit 3 makes each length below a number of mils. The heights differ from one another, so a
    // height read from the wrong field shows up in the rows.
    in.units = 3;
    in.thickness = 0.1L;
    in.height = 50;
    in.lower_height = 20;
    in.suspension = 10;
    in.cover_height = 250;
    in.er = 9.8L;
    in.resistivity = 1;
    in.loss_tangent = 0.0005L;
    const long double mil = 0.0254e-3L;
    // One record serves all the rows, so read_substrate must also write the fields a kind does not
    // use: the last row expects a suspension of 0 right after a row that set 10.
    auto s = std::make_unique<tsub>();
    struct row {
        int item;
        bool cover, unbalanced;
        long double h, h2, sus;
    };
    // Without a cover the upper height is 100 times the rest: 5000 = 100 * 50, and 6000 = 100 *
    // (50 + 10) with the suspension. The unbalanced row ignores the cover height and uses height
    // as the upper dielectric, with lower_height below it.
    const row rows[] = {
        {2, false, false, 50, 5000, 0},  // microstrip: the upper height far away
        {2, true, false, 50, 250, 0},    // covered microstrip
        {3, false, false, 50, 6000, 10}, // suspended
        {3, true, false, 50, 250, 10},   // covered suspended
        {1, false, true, 20, 50, 0},     // unbalanced stripline: lower and upper dielectric
    };
    for (const row& r : rows) {
        in.physical_item = r.item;
        in.cover = r.cover;
        in.unbalanced = r.unbalanced;
        read_substrate(in, *s);
        SCOPED_TRACE(s->tsubtype);
        EXPECT_NEAR(static_cast<double>(s->tsubh / mil), static_cast<double>(r.h), 1e-9);
        EXPECT_NEAR(static_cast<double>(s->tsubh2 / mil), static_cast<double>(r.h2), 1e-9);
        EXPECT_NEAR(static_cast<double>(s->tsubs / mil), static_cast<double>(r.sus), 1e-9);
        EXPECT_NEAR(static_cast<double>(s->tsubt / mil), 0.1, 1e-12);
        EXPECT_EQ(s->tsuber, 9.8L);
        EXPECT_NEAR(static_cast<double>(s->sqrt_er), std::sqrt(9.8), 1e-15);
    }
}

// One record is changed step by step, so each check depends on the values set before it. A zero
// thickness is refused only with the type group shown, an item other than 0 and a resistivity
// other than 0; the last three checks each take one of these conditions away.
TEST(LineWindowRules, SubstrateRefusals) {
    auto s = std::make_unique<tsub>();
    s->set_permittivity(0);
    EXPECT_EQ(check_substrate(*s, true, 2), substrate_check::zero_permittivity);
    s->set_permittivity(-1);
    EXPECT_EQ(check_substrate(*s, true, 2), substrate_check::zero_permittivity);
    s->set_permittivity(9.8L);
    s->tsubt = 0;
    s->tsubrho = 1;
    EXPECT_EQ(check_substrate(*s, true, 1), substrate_check::zero_thickness);
    EXPECT_EQ(check_substrate(*s, true, 0), substrate_check::ok);   // RGLC has no conductor
    EXPECT_EQ(check_substrate(*s, false, 1), substrate_check::ok);  // the type group is hidden
    s->tsubrho = 0;
    EXPECT_EQ(check_substrate(*s, true, 1), substrate_check::ok);
}

// A medium kind other than 0 rules the balanced blocks out even with the flag set. Without a
// medium, either the flag or one of the types 7, 9 and 10 is enough.
TEST(LineWindowRules, BalancedBlocksOnlyWithoutAMedium) {
    EXPECT_TRUE(realises_balanced_blocks(0, true, 2));
    EXPECT_FALSE(realises_balanced_blocks(2, true, 2));
    EXPECT_FALSE(realises_balanced_blocks(0, false, 2));
    for (int itype : {7, 9, 10}) EXPECT_TRUE(realises_balanced_blocks(0, false, itype));
}

TEST(LineWindowRules, SymmetricMarkOfACoupledBandStop) {
    EXPECT_TRUE(symmetric_design(true, true, 2, 50, 50, 0));
    EXPECT_TRUE(symmetric_design(true, true, 3, 50, 50.004, 0));
    EXPECT_FALSE(symmetric_design(true, true, 3, 50, 50.01, 0));
    EXPECT_FALSE(symmetric_design(true, true, 4, 50, 50, 0));
    EXPECT_FALSE(symmetric_design(true, true, 2, 50, 50, 1));
    EXPECT_FALSE(symmetric_design(false, true, 2, 50, 50, 0));
    EXPECT_FALSE(symmetric_design(true, false, 2, 50, 50, 0));
}

TEST(LineWindowRules, ResponseButtons) {
    auto t = std::make_unique<transline>();
    t->param.TRg = 50;
    t->param.TRl = 50;
    EXPECT_TRUE(sparam_shows(*t));
    t->lhavext = 1;
    EXPECT_FALSE(sparam_shows(*t));
    t->lhavext = 0;
    t->param.TRg = 0;
    EXPECT_FALSE(sparam_shows(*t));
    // TRg is still 0 here, so this shows that lzmode lifts the need for a source termination.
    t->lzmode = 1;
    EXPECT_TRUE(sparam_shows(*t));
    t->lzmode = 0;
    // With TRg at 0 and TRl at 50, only the output reflection can be shown, and setting the flag
    // hides that too.
    EXPECT_TRUE(ref_out_shows(*t, false));
    EXPECT_FALSE(ref_in_shows(*t, false));
    EXPECT_FALSE(ref_out_shows(*t, true));
}

// Text that is not a number reads as 0 and is then raised to the lower bound, so it gives 1 and
// not an error.
TEST(LineWindowRules, DigitsAreHeldBetweenOneAndTwenty) {
    EXPECT_EQ(line_digits("25"), 20);
    EXPECT_EQ(line_digits("0"), 1);
    EXPECT_EQ(line_digits("abc"), 1);
    EXPECT_EQ(line_digits("7"), 7);
}

// A segment counts only when it has both a length and a resistance. The record is carried along:
// when the stub is tried, segment 1 still has its Ro of 0.5 but no length, so the stub alone
// decides the result.
TEST(LineWindowRules, LossDataShowsQAndRes) {
    auto t = std::make_unique<transline>();
    t->Ns = 2;
    t->seg[1].So = 0.01L;
    EXPECT_FALSE(loss_data_shown(*t));
    t->seg[1].Ro = 0.5L;
    EXPECT_TRUE(loss_data_shown(*t));
    t->seg[1].So = 0;
    EXPECT_FALSE(loss_data_shown(*t));
    // A lossy stub after the first position.
    t->stub[1][2].stubval = 1;
    t->stub[1][2].stubRo = 1;
    EXPECT_TRUE(loss_data_shown(*t));
    // The stub keeps its value and its resistance; this mark alone takes it out of the count.
    t->stub[1][2].stublnores = 1;
    EXPECT_FALSE(loss_data_shown(*t));
}

}  // namespace

namespace {

// The whole list is compared, separators included, because they take up positions as well. A
// medium shifts the last three entries from positions 5 to 7 to positions 12 to 14, so a fixed
// index does not name the same entry in both lists.
TEST(LineWindowRules, ExportListOffersLayoutEntriesOnlyWithAMedium) {
    using items = std::vector<std::string>;
    EXPECT_EQ(line_window_rules::export_items(false),
              (items{"Export", "----------", "Tavik Setup", "Tavik Direct", "----------", "Touchstone Z",
                     "Touchstone Y", "Touchstone S"}));
    EXPECT_EQ(line_window_rules::export_items(true),
              (items{"Export", "----------", "Tavik Setup", "Tavik Direct", "Import Tuned", "----------",
                     "Sonnet Setup", "Sonnet Direct", "Sonnet Save", "----------", "DXF AutoCAD", "----------",
                     "Touchstone Z", "Touchstone Y", "Touchstone S"}));
}

// The codes are not list positions: code 10 stands for the entry at position 3 and code 1 for the
// one at position 10 of the longer list.
TEST(LineWindowRules, SonnetLoadFlagFollowsTheMatchingOptionOrTheBox) {
    struct row {
        int code;
        bool complex_terminations;
        int option, box, current, expect;
    };
    // In every row but the one for code 10, current is the opposite of the expected flag, so
    // returning it unchanged would fail. Only code 10 expects it back.
    const row rows[] = {
        {3, true, 1, 1, 0, 1},   // "Full Complex Load"
        {5, true, 2, 0, 1, 0},   // "Line Impedance Load Port"
        {4, true, 0, 0, 0, 1},   // user selectable: box item 0
        {3, true, 0, 1, 1, 0},   // user selectable: box item 1
        {3, false, 1, 0, 1, 0},  // plain terminations
        {10, true, 1, 0, 1, 1},  // "Tavik Direct" keeps it
        {1, true, 1, 0, 1, 0},   // DXF clears it
        {11, true, 2, 0, 1, 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(line_window_rules::sonnet_load_flag(r.code, r.complex_terminations, r.option, r.box, r.current),
                  r.expect)
            << r.code << " " << r.option << " " << r.box;
}

}  // namespace

namespace {

// The resonator translations and the coupled-resonator items need a finite load behind a real
// source: a load of 0, 1e12 times the source and up, infinite or no number is the open load.
struct termination_row {
    long double rg, rl;
    bool finite;
};
// The limit is a ratio to the source: 49.9e12 / 50 = 0.998e12 is still finite, while 50e12 / 50 is
// exactly 1e12 and already open. NAN needs its own row because each ordered comparison with it is
// false, so a plain test for too large a load would let it through.
const termination_row termination_rows[] = {
    {50, 50, true},     {50, 75, true},  {50, 49.9e12L, true}, {1, 0.999e12L, true},
    {50, 0, false},     {50, 50e12L, false}, {1, 1e12L, false}, {50, 5e16L, false},
    {50, HUGE_VALL, false}, {50, NAN, false}, {0, 50, false},  {0, 0, false}, {-50, 50, false},
};

TEST(LineWindowRules, ResonatorTranslationsOnlyIntoAFiniteLoad) {
    auto w = std::make_unique<transline>();
    w->param.itype = 2;
    w->param.bpass = 1;
    w->param.TDistTop = 0;
    w->param.norderhi = 0;
    for (const termination_row& r : termination_rows) {
        auto ref = std::make_unique<transline>();
        // Narrowing to double keeps the boundary rows exact: 50e12 is a whole number below 2^53,
        // so its ratio to 50 stays at 1e12. Infinity and NAN survive the conversion too.
        ref->rg = static_cast<double>(r.rg);
        ref->rl = static_cast<double>(r.rl);
        EXPECT_EQ(resonator_translations_offered(*w, *ref), r.finite) << r.rg << " " << r.rl;
    }
}

TEST(LineWindowRules, CoupledResonatorItemsOnlyIntoAFiniteLoad) {
    for (const termination_row& r : termination_rows) {
        // The first four arguments stay fixed, so only the terminations can make the item come or
        // go. They are passed as long double here, without the narrowing of the test above.
        const auto items = distributed_band_pass_items(2, 3, 0, true, r.rg, r.rl);
        const bool hairpin = std::find(items.begin(), items.end(), "Hairpin") != items.end();
        EXPECT_EQ(hairpin, r.finite) << r.rg << " " << r.rl;
    }
}

}  // namespace

// The limits dialog's content and how its entries reach the record and the frozen tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "design/axis_scaling.h"
#include "graph/limits_model.h"
#include "numeric/number_text.h"

namespace {

// Puts the freeze flags and tables back after each test.
class LimitsModel : public ::testing::Test {
protected:
    // The freeze state lives in globals outside the record, so a flag left at 1 would carry over
    // into whichever test runs next in the same process.
    void SetUp() override
    {
        saved_flag_ = timefrez;
        saved_plane_ = planefrez;
        // The whole table is kept, not one entry, because a freeze also writes axes that the test
        // never edited.
        std::copy(timemin, timemin + data::axes, saved_min_);
        saved_div_ = timediv;
    }
    void TearDown() override
    {
        timefrez = saved_flag_;
        planefrez = saved_plane_;
        std::copy(saved_min_, saved_min_ + data::axes, timemin);
        timediv = saved_div_;
    }

    // A frequency record as the scaler leaves it: magnitude left, phase and delay right.
    static std::unique_ptr<data> frequency_record()
    {
        auto d = std::make_unique<data>();
        d->type = data::frequency;
        d->ny = 5;
        d->cstyle[0] = 1;
        d->cstyle[1] = 2;
        d->cstyle[2] = 2;
        std::snprintf(d->ytitle[0], 200, "Magnitude (dB)");
        std::snprintf(d->ytitle[1], 200, "Phase (Deg)");
        std::snprintf(d->ytitle[2], 200, "Group Delay");
        // The delay's top, 13.0536, has more digits than the dialog shows: its text is 13.05, so
        // text and value differ. The tests for unedited entries and for restored defaults depend
        // on that gap.
        const double lo[3] = {-80, -180, 0}, hi[3] = {0, 180, 13.0536};
        for (int k = 0; k < 3; ++k) {
            // Automatic and user limits start equal, so a set flag that turns up later comes from
            // the test's own entries.
            d->yminauto[k] = d->yminuser[k] = lo[k];
            d->ymaxauto[k] = d->ymaxuser[k] = hi[k];
        }
        d->ndivauto = d->ndivuser = 8;
        return d;
    }

private:
    std::uint8_t saved_flag_ = 0, saved_plane_ = 0;
    double saved_min_[data::axes] = {};
    int saved_div_ = 0;
};

}  // namespace

TEST_F(LimitsModel, FrequencyGraphFillsThreeTitledRows)
{
    auto d = frequency_record();
    const limits_form f = fill_limits_form(*d);
    EXPECT_FALSE(f.plane);
    EXPECT_EQ(f.rows[0].label, "Magnitude (dB)");
    EXPECT_EQ(f.rows[1].label, "Phase (Deg)");
    EXPECT_EQ(f.rows[2].label, "Group Delay");
    // A row carries the index of the axis it edits. Here the two agree, but on a plane row 0
    // stands for axis 12.
    EXPECT_EQ(f.rows[2].axis, 2);
    EXPECT_EQ(f.rows[0].min_text, "-80");
    EXPECT_EQ(f.rows[2].max_text, "13.05");
    EXPECT_EQ(f.rows[2].max_default, "Default = 13.05");
    EXPECT_EQ(f.divs_text, "8");
    EXPECT_EQ(f.divs_default, "Default = 8");
    EXPECT_FALSE(f.divs_x_shown);
    EXPECT_EQ(f.divs_label, "No. of Divisions");
}

TEST_F(LimitsModel, OkWithoutEditsChangesNothing)
{
    // The delay's automatic top needs more digits than "%.4g" shows: it must not be pinned.
    auto d = frequency_record();
    // The dialog shows this limit with fewer digits, so reading the shown text back would replace
    // -90.123456 with a rounded number. An entry equal to the form's text must therefore leave the
    // record alone.
    d->yminset[1] = 1;
    d->yminuser[1] = -90.123456;  // a limit set earlier stays as it was
    const limits_form f = fill_limits_form(*d);
    auto before = std::make_unique<data>(*d);
    apply_limits_form(*d, f, unedited_entries(f));
    // Comparing the bytes of the whole record catches a write to any field, including those that
    // no other test looks at.
    EXPECT_EQ(std::memcmp(before.get(), d.get(), sizeof(data)), 0);
}

TEST_F(LimitsModel, MinimumAndMaximumAreSortedAndSetWhenTheyDiffer)
{
    auto d = frequency_record();
    const limits_form f = fill_limits_form(*d);
    limits_entries e = unedited_entries(f);
    // Both numbers also differ from the automatic -80 and 0, so after the swap to -10 and 10 both
    // flags must be set.
    e.min[0] = "10";
    e.max[0] = "-10";
    apply_limits_form(*d, f, e);
    EXPECT_EQ(d->yminuser[0], -10);
    EXPECT_EQ(d->ymaxuser[0], 10);
    EXPECT_EQ(d->yminset[0], 1);
    EXPECT_EQ(d->ymaxset[0], 1);
    EXPECT_EQ(d->yminset[1] + d->ymaxset[1], 0);

    // Engineering suffixes are read; a typed default releases the limit.
    e = unedited_entries(f);
    e.min[1] = "-180";
    e.max[1] = "1k";
    apply_limits_form(*d, f, e);
    // The k suffix multiplies by 1000, and 1000 differs from the automatic 180, so only the
    // maximum counts as set.
    EXPECT_EQ(d->ymaxuser[1], 1000);
    EXPECT_EQ(d->yminset[1], 0);
    EXPECT_EQ(d->ymaxset[1], 1);
}

TEST_F(LimitsModel, RestoreDefaultsClearsTheSetFlags)
{
    auto d = frequency_record();
    d->ymaxset[2] = 1;
    d->ymaxuser[2] = 5;
    d->divset = 1;
    d->ndivuser = 3;
    const limits_form f = fill_limits_form(*d);
    EXPECT_EQ(f.rows[2].max_text, "5");
    limits_entries e = unedited_entries(f);
    // default_value_text takes the bare number out of the caption: "Default = 13.05" gives
    // "13.05".
    e.min[2] = default_value_text(f.rows[2].min_default);
    e.max[2] = default_value_text(f.rows[2].max_default);
    e.divs = default_value_text(f.divs_default);
    EXPECT_EQ(e.max[2], "13.05");
    apply_limits_form(*d, f, e);
    // The entry 13.05 is not numerically equal to the automatic 13.0536, yet the flag must clear,
    // so a default has to be recognised at the precision shown.
    EXPECT_EQ(d->ymaxset[2], 0);
    EXPECT_EQ(d->yminset[2], 0);
    EXPECT_EQ(d->divset, 0);
    EXPECT_EQ(d->ndivuser, 8);
}

TEST_F(LimitsModel, DivisionCountsAreHeldWithinRange)
{
    auto d = frequency_record();
    const limits_form f = fill_limits_form(*d);
    // Counts are held to 1..100: 1000000000 becomes 100, while 0, -5 and text without a number
    // become 1. 12 passes unchanged.
    const std::pair<const char*, int> cases[] = {{"1000000000", 100}, {"0", 1}, {"-5", 1}, {"abc", 1}, {"12", 12}};
    for (auto [text, want] : cases) {
        limits_entries e = unedited_entries(f);
        e.divs = text;
        apply_limits_form(*d, f, e);
        EXPECT_EQ(d->ndivuser, want) << text;
        // The flag follows from comparing the held count with the automatic 8, so a case that ends
        // at 8 would expect 0 here.
        EXPECT_EQ(d->divset, want != 8) << text;
    }
}

TEST_F(LimitsModel, FreezeWritesTheKindsTables)
{
    auto d = frequency_record();
    // Only the type changes; limits and divisions stay those of the frequency record, which is
    // where the expected -180 and 8 come from.
    d->type = data::time;
    timefrez = 0;
    const limits_form f = fill_limits_form(*d);
    EXPECT_FALSE(f.freeze);
    limits_entries e = unedited_entries(f);
    e.freeze = true;
    e.max[0] = "3";
    apply_limits_form(*d, f, e);
    EXPECT_EQ(timefrez, 1);
    EXPECT_EQ(timemax[0], 3);
    // Nobody edited this axis: freezing copies the record's other limits along with the edited
    // one.
    EXPECT_EQ(timemin[1], -180);
    EXPECT_EQ(timediv, 8);
    EXPECT_TRUE(fill_limits_form(*d).freeze);
    // Unticked in some time graph's dialog: thawed, tables kept.
    e.freeze = false;
    // The form is filled again, so its maximum already reads 3 and the tick is the only difference
    // left in the entries.
    apply_limits_form(*d, fill_limits_form(*d), e);
    EXPECT_EQ(timefrez, 0);
    EXPECT_EQ(timemax[0], 3);
}

TEST_F(LimitsModel, PlanesShowTheirRowsAndDivisionCounts)
{
    auto d = std::make_unique<data>();
    d->type = data::s_plane;
    std::snprintf(d->ytitle[0], 200, "Imag");
    d->ndivuserx = d->ndivautox = 6;
    limits_form f = fill_limits_form(*d);
    EXPECT_TRUE(f.rows[0].shown);
    EXPECT_EQ(f.rows[0].label, "Real");
    EXPECT_EQ(f.rows[0].axis, 12);
    EXPECT_EQ(f.rows[1].label, "Imag");
    EXPECT_TRUE(f.divs_x_shown);
    EXPECT_EQ(f.divs_x_label, "No. of Real Divs");
    EXPECT_EQ(f.divs_label, "No. of Imag Divs");
    EXPECT_EQ(f.divs_x_default, "Default = 6");

    // Square: only the vertical row and "No. of Divisions"; its flags go to the x axis too.
    d->lsquare = 1;
    // A form is a snapshot of the record, so it has to be filled again after each change of the
    // plane's flags.
    f = fill_limits_form(*d);
    EXPECT_FALSE(f.rows[0].shown);
    EXPECT_FALSE(f.divs_x_shown);
    EXPECT_EQ(f.divs_label, "No. of Divisions");
    limits_entries e = unedited_entries(f);
    e.max[1] = "5";
    apply_limits_form(*d, f, e);
    EXPECT_EQ(d->ymaxuser[1], 5);
    EXPECT_EQ(d->ymaxset[12], 1);
    EXPECT_EQ(d->yminset[12], 0);

    // Polar: "Vertical" and "Horizontal" with the unit.
    d->lsquare = 0;
    d->lpolar = 1;
    d->param.lhz = 1;
    d->ymaxuser[0] = 1500;
    f = fill_limits_form(*d);
    EXPECT_EQ(f.rows[1].label, "Vertical");
    EXPECT_EQ(f.rows[0].label, "Horizontal");
    // The expected text comes from the formatter itself, so this checks the value, digit count and
    // unit passed to it, not the formatting.
    EXPECT_EQ(f.rows[1].max_text, format_value(1500.0, 4, true, "Hz"));
    EXPECT_FALSE(f.divs_x_shown);
}

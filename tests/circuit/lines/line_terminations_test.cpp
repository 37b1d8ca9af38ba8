// The terminations of a distributed filter at a frequency and its one-port impedance files,
// written by the same routine as the lumped filter's and read back by the Touchstone reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "circuit/lines/records.h"
#include "export/touchstone_reader.h"
#include "../written_text.h"

namespace {

// Each test starts from a default-constructed transline and sets only the fields it needs, so the
// expected values also rest on the defaults, such as ntabzs being -1 for an empty source table.
std::unique_ptr<transline> filter() { return std::make_unique<transline>(); }

TEST(LineTerminations, InterpolatedAndHeldSourceTable)
{
    auto t = filter();
    // The table size is held as the index of the last row, so 1 means two rows and 0 would mean
    // one.
    t->ntabzs = 1;
    t->zsomega[0] = 1e3L;
    t->zsomega[1] = 2e3L;
    t->zs[0] = complexl(50);
    t->zs[1] = complexl(100, 100);
    struct point {
        long double w;
        complexl z;
    };
    // Halfway between the rows, both parts are interpolated linearly: (50 + 100) / 2 = 75 and (0 +
    // 100) / 2 = 50. Below the first row and above the last, the end row is held, not
    // extrapolated.
    for (const point& p : {point{1.5e3L, complexl(75, 50)}, point{500, complexl(50)},
                           point{5e3L, complexl(100, 100)}, point{2e3L, complexl(100, 100)}})
        EXPECT_EQ(t->source_impedance_at(p.w), p.z) << static_cast<double>(p.w);
}

TEST(LineTerminations, ResistancesWithoutTables)
{
    auto t = filter();
    t->rl = 75;
    t->rg = 50;
    EXPECT_EQ(t->load_impedance_at(1e9L), complexl(75));
    EXPECT_EQ(t->source_impedance_at(1e9L), complexl(50));
    // With cbal and xbrg set, the source resistance is no longer rg alone: it rises from 50 to
    // 100.
    t->cbal = 1;
    t->xbrg = 50;
    EXPECT_EQ(t->source_impedance_at(1e9L), complexl(100));
}

TEST(LineTerminations, CommonGridTakesTheCommonFrequencies)
{
    auto t = filter();
    t->lzmode = 1;
    t->ntab = 1;
    t->zomega[0] = 1e3L;
    t->zomega[1] = 3e3L;
    t->zl[0] = complexl(10, -10);
    t->zl[1] = complexl(30, 10);
    t->zs[0] = complexl(1);
    t->zs[1] = complexl(3);
    // The source's own table stays empty, so the 2 expected below can only come from reading zs on
    // the shared zomega grid, midway between 1 and 3.
    EXPECT_EQ(t->ntabzs, -1);
    EXPECT_EQ(t->load_impedance_at(2e3L), complexl(20, 0));
    EXPECT_EQ(t->source_impedance_at(2e3L), complexl(2));
}

std::string z_file_text(const transline& t, bool source, z_file_range range)
{
    return written_text([&](std::FILE* f) { return write_transline_z_file(f, t, source, range); });
}

// Load table in RI format: 1e6 rad/s 50 + j10, 2e6 rad/s 60 - j5; graph 1e5 to 1e7 rad/s.
std::unique_ptr<transline> two_row_load()
{
    auto t = filter();
    t->lpolzl = 1;
    t->ntabzl = 1;
    t->zlomega[0] = 1e6L;
    t->zlomega[1] = 2e6L;
    t->zl[0] = complexl(50, 10);
    t->zl[1] = complexl(60, -5);
    return t;
}

TEST(LineZFile, EdgeRowsHoldTheEndValues)
{
    auto t = two_row_load();
    // The graph range lies outside the table, so a row is added at each edge. Frequencies are
    // converted from rad/s to hertz: 1e5 / (2 pi) gives 1.592E+04.
    EXPECT_EQ(z_file_text(*t, false, {1e5L, 1e7L}),
              "# HZ Z RI R 1.0\n"
              "1.592E+04 50 10\n"
              "1.592E+05 50 10\n"
              "3.183E+05 60 -5\n"
              "1.592E+06 60 -5\n");
    // Balanced and not exported as two legs: every impedance halved, frequencies kept.
    t->cbal = 1;
    EXPECT_EQ(z_file_text(*t, false, {1e5L, 1e7L}),
              "# HZ Z RI R 1.0\n"
              "1.592E+04 25 5\n"
              "1.592E+05 25 5\n"
              "3.183E+05 30 -2.5\n"
              "1.592E+06 30 -2.5\n");
    EXPECT_FALSE(write_transline_z_file(nullptr, *t, false, {1e5L, 1e7L}));
}

TEST(LineZFile, CommonGridSourceInPolarForm)
{
    auto t = filter();
    t->lzmode = 1;
    t->param.zcart = 0;
    t->lpolzl = 1;  // ignored in common-grid mode
    t->ntab = 0;
    t->zomega[0] = 2e3L;
    t->zs[0] = complexl(3, 4);
    // The range is the single table point, so no edge rows appear. With zcart at 0 the value is
    // written as magnitude and degrees: 3 + j4 becomes 5 at 53.13.
    EXPECT_EQ(z_file_text(*t, true, {2e3L, 2e3L}),
              "# HZ Z MA R 1.0\n"
              "318.3 5 53.13\n");
}

// The file read back in hertz gives the table to four significant digits.
TEST(LineZFile, ReadsBackThroughTheTouchstoneReader)
{
    auto t = filter();
    t->lpolzl = 1;
    t->ntabzl = 3;
    const long double w[] = {1.2345e7L, 2.5e7L, 6.789e7L, 1.1e8L};
    const complexl z[] = {{12.345, -3.21}, {49.99, 0.5}, {101.7, 33.3}, {7.777, -88.88}};
    for (int i = 0; i < 4; ++i) {
        t->zlomega[i] = w[i];
        t->zl[i] = z[i];
    }
    // The range ends on the table's own first and last frequencies, which keeps the file at four
    // rows.
    const std::string text = z_file_text(*t, false, {w[0], w[3]});
    touchstone_view view;
    view.hertz = true;
    const std::vector<touchstone_row> rows = read_touchstone(text, view, 152);
    // This must stop the test on a mismatch, because the loop below indexes rows by table
    // position.
    ASSERT_EQ(rows.size(), 4U);
    for (int i = 0; i < 4; ++i) {
        const double hz = static_cast<double>(w[i]) / (2 * 3.141592653589793);
        // Rounding to four digits shifts a value by at most 5e-4 of itself: 12.345 moves by 0.005,
        // within the allowed 0.0062.
        EXPECT_NEAR(rows[i].frequency, hz, 5e-4 * hz) << i;
        EXPECT_NEAR(rows[i].first, static_cast<double>(z[i].re), 5e-4 * std::abs(static_cast<double>(z[i].re)));
        // The tolerance needs the absolute value, since a negative reactance such as -88.88 would
        // otherwise give a negative bound.
        EXPECT_NEAR(rows[i].second, static_cast<double>(z[i].im), 5e-4 * std::abs(static_cast<double>(z[i].im)));
    }
}

}  // namespace

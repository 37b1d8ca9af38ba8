/*
 * Checks the read-only queries of a distributed filter: the text of its termination tables, the
 * scan for negative values, the comparison with another filter and the test for marked positions.
 * The tests start from default-constructed objects or a small table fixture, then change fields
 * one at a time and ask again. Later expectations in a test therefore depend on the fields set
 * before them, so the statement order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"

namespace {

std::unique_ptr<transline> filter_with_tables()
{
    auto t = std::make_unique<transline>();
    t->param.sigdig = 6;
    // The table counts hold the last used index, not the number of rows: 1 means two source rows,
    // 0 means one load row, and -1 an empty table.
    t->ntabzs = 1;
    t->ntabzl = 0;
    t->zsomega[0] = 1e6L;
    t->zsomega[1] = 2e6L;
    t->zlomega[0] = 3e6L;
    t->zs[0] = complexl(50.0L, -10.0L);
    t->zs[1] = complexl(60.0L, 20.0L);
    t->zl[0] = complexl(75.0L, 5.0L);
    return t;
}

TEST(TerminationText, MatchesTheLumpedWriterForTheSameTables)
{
    auto t = filter_with_tables();
    auto c = std::make_unique<circuit>();
    c->param.sigdig = 6;
    c->ntabzs = t->ntabzs;
    c->ntabzl = t->ntabzl;
    // Two passes cover every row in use, since the larger last index is 1.
    for (int i = 0; i < 2; ++i) {
        c->zsomega[i] = t->zsomega[i];
        c->zlomega[i] = t->zlomega[i];
        c->zs[i] = t->zs[i];
        c->zl[i] = t->zl[i];
    }
    for (int lhz : {0, 1})
        for (int bal : {0, 1}) {
            // Both objects must get the same flags before the texts are compared; two values each
            // of lhz, cbal and which give eight comparisons.
            t->param.lhz = c->param.lhz = static_cast<std::uint8_t>(lhz);
            t->cbal = c->cbal = static_cast<std::uint8_t>(bal);
            for (int which : {0, 1})
                EXPECT_EQ(t->termination_table_text(which), c->termination_table_text(which));
        }
}

TEST(TerminationText, ShapeOfTheTables)
{
    auto t = filter_with_tables();
    EXPECT_EQ(t->termination_table_text(1), "{TABLE(W, 3E+06, 75) + J*TABLE(W, 3E+06, 5)}");
    t->cbal = 1;
    // A balanced filter writes half of each source impedance: 50 - j10 becomes 25 and -5, 60 + j20
    // becomes 30 and 10. The load table stays unhalved.
    EXPECT_EQ(t->termination_table_text(0),
              "{TABLE(W, 1E+06, 25, 2E+06, 30) + J*TABLE(W, 1E+06, -5, 2E+06, 10)}");
    EXPECT_EQ(t->termination_table_text(1), "{TABLE(W, 3E+06, 75) + J*TABLE(W, 3E+06, 5)}");
    t->param.lhz = 1;
    // With lhz set the column is in hertz, so 2 pi times 1000 rad/s must print as 1000.
    t->zlomega[0] = 6.283185307179586L * 1000.0L;
    EXPECT_EQ(t->termination_table_text(1), "{TABLE(F, 1000, 75) + J*TABLE(F, 1000, 5)}");
    t->ntabzl = -1;
    EXPECT_EQ(t->termination_table_text(1), "");
}

TEST(TerminationText, SharedListFollowsItsOwnCountAndStaysInside)
{
    auto t = filter_with_tables();
    t->lzmode = 1;
    t->ntab = 1000;  // from a damaged file: clamped to the list
    const std::string text = t->termination_table_text(1);
    // Each row adds two commas to the real table and two to the imaginary one. The single row that
    // ntabzl allows would give only 4.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 2 * (2 * transline::table_size));
}

TEST(NegativeValues, EdgeRows)
{
    auto t = std::make_unique<transline>();
    EXPECT_FALSE(t->has_negative_values());  // empty
    t->Ns = 3;
    EXPECT_FALSE(t->has_negative_values());
    t->stub[0][1].stubval = 1;
    t->stub[0][1].stubZo = -5.0L;  // row 0 is never scanned
    EXPECT_FALSE(t->has_negative_values());
    t->stub[8][3].stubval = 1;
    t->stub[8][3].stubZo = 0.0L;   // zero is not negative
    EXPECT_FALSE(t->has_negative_values());
    t->stub[8][3].stubZo = -1.0L;
    EXPECT_TRUE(t->has_negative_values());
    t->stub[8][3].stublump = 1;    // a lumped element is not scanned
    EXPECT_FALSE(t->has_negative_values());
    t->stub[8][3].stublump = 0;
    t->topology_kind = 2;
    EXPECT_FALSE(t->has_negative_values());
    t->topology_kind = 0;
    // With a medium, widths count, not impedances.
    t->tsub.tsubtype = 2;
    EXPECT_FALSE(t->has_negative_values());
    t->seg[2].seglseg = 1;
    t->seg[2].segGap = -1e-4L;     // a gap counts only on a coupled pair
    EXPECT_FALSE(t->has_negative_values());
    t->seg[2].iport = 1;
    EXPECT_TRUE(t->has_negative_values());
    // Uncoupling the pair makes its negative gap irrelevant again, so the next check depends on
    // segment 4 alone.
    t->seg[2].iport = 0;
    t->seg[4].seglseg = 1;
    t->seg[4].segWid = -1.0L;      // beyond Ns
    EXPECT_FALSE(t->has_negative_values());
    t->Ns = 49;                    // the last position a full ladder reaches
    t->seg[49].seglseg = 1;
    t->seg[49].segWid = -1.0L;
    EXPECT_TRUE(t->has_negative_values());
}

TEST(Comparison, OnlyUserValuesCount)
{
    auto a = std::make_unique<transline>();
    auto b = std::make_unique<transline>();
    a->Ns = b->Ns = 5;
    a->stub[1][2].stubZo = 33.0L;  // not compared
    a->zl[3] = complexl(1.0L, 1.0L);
    EXPECT_FALSE(a->differs_from(*b));
    // Neither the presence flag nor the 33 ohm impedance counts as a difference, even though the
    // other filter has no stub here.
    a->stub[1][2].stubval = 1;
    a->stub[1][2].stubRser = 0.5L;  // not lumped: not seen
    EXPECT_FALSE(a->differs_from(*b));
    a->stub[1][2].stublump = 1;
    EXPECT_TRUE(a->differs_from(*b));
    a->stub[1][2].stublump = 0;
    // Segment 5 equals Ns, so the compared range includes its upper end.
    a->seg[5].Vo = 1e8L;
    EXPECT_TRUE(a->differs_from(*b));
    a->Ns = -1;                     // empty: only segment 0
    EXPECT_FALSE(a->differs_from(*b));
    a->seg[0].Ze = 3.0L;
    EXPECT_TRUE(a->differs_from(*b));
}

TEST(Comparison, DiplexerTables)
{
    auto a = std::make_unique<transline>();
    auto b = std::make_unique<transline>();
    a->dseg[2].Zo = 7.0L;
    EXPECT_FALSE(a->differs_from(*b));
    a->param.diplex2 = 1;
    EXPECT_FALSE(a->differs_from(*b));  // third entry only with its stub present
    // Index 2 is the third entry; its stub flag brings the 7 ohm set above into the comparison.
    a->dstub[1][2].stubval = 1;
    EXPECT_TRUE(a->differs_from(*b));
}

TEST(Marks, OnlyPositionsOneToNs)
{
    auto t = std::make_unique<transline>();
    t->Ns = 4;
    // One mark lies below position 1 and the next above Ns, so neither may count.
    t->lbal[0] = 1;
    t->lallp[5] = 1;
    EXPECT_FALSE(t->has_marked_positions());
    t->lallp[4] = 1;
    EXPECT_TRUE(t->has_marked_positions());
    t->lallp[4] = 0;
    // The balanced flag is enough by itself, with no position in range marked.
    t->cbal = 1;
    EXPECT_TRUE(t->has_marked_positions());
}

}  // namespace

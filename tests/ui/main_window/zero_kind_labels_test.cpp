// The caption of the "Add Stop Band Zeros" button names the kinds of zeros entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refresh_test_support.h"
#include "ui/main_window/zero_kind_labels.h"

namespace {

// One parameter set: the zeros as (re, im) pairs and the exact caption they must give. An empty
// list expects the "Add" caption. A dual real zero with a quadruplet has a caption of its own,
// while either of them beside a stop band zero gives the mixed one.
struct kind_case {
    const char* name;
    std::vector<std::pair<long double, long double>> zeros;
    const char* caption;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const kind_case& c, std::ostream* os) { *os << c.name; }

class ZeroKindCaption : public ::testing::TestWithParam<kind_case> {
protected:
    // The zero list is global, so its count is cleared to keep entries from reaching later tests.
    void TearDown() override { zeros.or = 0; }
};

TEST_P(ZeroKindCaption, NamesTheKindsEntered) {
    zeros.or = 0;
    int k = 0;
    // Slots count from 1, hence the increment before the call.
    for (const auto& [re, im] : GetParam().zeros) set_zero(++k, re, im);
    EXPECT_STREQ(zero_kind_caption(), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ZeroKindCaption,
    ::testing::Values(kind_case{"None", {}, "Add Tx Zeros"},
                      kind_case{"StopBand", {{1.5L, 0}, {2.5L, 0}}, "Have Stop Band Zeros"},
                      kind_case{"DualReal", {{-0.5L, 0}}, "Have Dual Real Zeros"},
                      kind_case{"Quadruplet", {{0.5L, 0.8L}}, "Have Quadruplet Zeros"},
                      kind_case{"StopBandAndDualReal", {{1.5L, 0}, {2.5L, 0}, {-0.5L, 0}}, "Have Mixed Tx Zeros"},
                      kind_case{"StopBandAndQuadruplet", {{1.5L, 0}, {0.5L, 0.8L}}, "Have Mixed Tx Zeros"},
                      kind_case{"DualRealAndQuadruplet", {{-0.5L, 0}, {0.5L, 0.8L}}, "Have Off-Axis Zeros"},
                      // Entries of no counted kind (a zero at the origin, a negative quadruplet).
                      kind_case{"NothingCounted", {{0, 0}, {-0.5L, 0.8L}}, "Have Mixed Tx Zeros"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every slot holds the same kind, so a count of 1000 must still give the pure stop band caption; a
// negative count reads as an empty list.
TEST(ZeroKindCaptionBounds, ACountBeyondTheListReadsOnlyTheList) {
    for (int k = 1; k <= zero_table_capacity; ++k) set_zero(k, 1.5L, 0);
    zeros.or = 1000;  // a damaged count
    EXPECT_STREQ(zero_kind_caption(), "Have Stop Band Zeros");
    zeros.or = -3;
    EXPECT_STREQ(zero_kind_caption(), "Add Tx Zeros");
    zeros.or = 0;
}

using ZeroKindButtonTest = RefreshTest;

TEST_F(ZeroKindButtonTest, TheRefreshSetsTheButtonCaption) {
    set_zero(1, -0.5L, 0);
    refresh();
    EXPECT_EQ(m->Zeros->Caption(), "Have Dual Real Zeros");
    // Only the count is reset, so the caption must follow it and not what slot 1 held.
    zeros.or = 0;
    refresh();
    EXPECT_EQ(m->Zeros->Caption(), "Add Tx Zeros");
}

}  // namespace

// The automatic ladder positions of the stop-band zeros, and the dialog that hands them to the
// prototype's zero sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "approx/transfer_drivers.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "ui/permanent_forms.h"
#include "ui/dialogs/default_zero_sequence.h"
#include "../ui_test_support.h"

namespace {

std::vector<zero_list_entry> list(std::vector<zero_list_entry> e)
{
    e.insert(e.begin(), zero_list_entry{});
    return e;
}

zero_sequence_inputs low_pass(int n)
{
    zero_sequence_inputs in;
    in.N = n;
    in.rs = in.rl = in.rg_lumped = in.rl_lumped = 50;
    return in;
}

struct b_case {
    const char* name;
    zero_sequence_inputs in;
    std::vector<zero_list_entry> zeros;
    std::vector<int> want;
};

TEST(ZeroSequencing, SymmetricRules)
{
    zero_sequence_inputs zero_source = low_pass(2);
    zero_source.rs = 0;
    const b_case cases[] = {
        {"one zero, 7th order", low_pass(7), {{2, 0}}, {4}},
        {"three zeros, 7th order", low_pass(7), {{2, 0}, {3, 0}, {5, 0}}, {4, 2, 6}},
        {"two zeros, 6th order", low_pass(6), {{2, 0}, {3, 0}}, {3, 5}},
        {"quadruplet first", low_pass(9), {{2, 0}, {0.5L, 1.2L}, {3, 0}}, {2, 5, 8}},
        {"two zeros, one a quadruplet", low_pass(8), {{0.5L, 1.2L}, {3, 0}}, {4, 7}},
        {"zero source, top end", zero_source, {{2, 0}}, {1}},
        {"same design with a source", low_pass(2), {{2, 0}}, {2}},
        {"four zeros on a 9th order, centred", low_pass(9), {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, {6, 4, 8, 2}},
        {"real pair counts as a zero on the axis", low_pass(5), {{-2, 0}}, {3}},
    };
    for (const b_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> p = automatic_zero_sequence(c.in, list(c.zeros));
        ASSERT_EQ(p.size(), c.want.size() + 1);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(p[i + 1], c.want[i]) << "entry " << i + 1;
    }
}

TEST(ZeroSequencing, OrderFigures)
{
    zero_sequence_inputs in = low_pass(5);
    in.H = 3;
    EXPECT_EQ(zero_sequence_order_figures(in).total, 5);
    in.asym = true;
    EXPECT_EQ(zero_sequence_order_figures(in).total, 8);
    EXPECT_EQ(zero_sequence_order_figures(in).spread, 2);
    in.diplexer = true;
    EXPECT_EQ(zero_sequence_order_figures(in).total, 3);
    EXPECT_EQ(zero_sequence_order_figures(in).spread, 3);
    in.diplexer = false;
    in.H = 0;
    EXPECT_EQ(zero_sequence_order_figures(in).total, 10);
    EXPECT_EQ(zero_sequence_order_figures(in).spread, 0);
}

// High and low pass topologies: upper zeros alternate around (N + 1) / 2, lower ones around
// (H + 3) / 2 + N; a quadruplet and a zero at ratio exactly 1 get no position.
TEST(ZeroSequencing, HighLowRules)
{
    zero_sequence_inputs in = low_pass(5);
    in.H = 3;
    in.asym = in.pashilo = true;
    const std::vector<int> p =
        automatic_zero_sequence(in, list({{2, 0}, {0.5L, 0}, {3, 0}, {1, 0}, {0.4L, 0.9L}, {0.6L, 0}}));
    // cL = 3 (0.5, 1, 0.6): odd, b = 3 + 5 - 1 = 7; cH = 2: even, a = 3 + 1 = 4.
    EXPECT_EQ(p[1], 4);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[3], 2);
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[5], 0);
    EXPECT_EQ(p[6], 5);
}

// Equal orders: the lower zeros are sorted so that their positions follow their ratios.
TEST(ZeroSequencing, HighLowEqualOrdersSortBothSides)
{
    zero_sequence_inputs in = low_pass(5);
    in.H = 5;
    in.asym = in.pashilo = true;
    const std::vector<int> p = automatic_zero_sequence(in, list({{0.3L, 0}, {0.6L, 0}, {2, 0}, {4, 0}}));
    std::vector<int> lower{p[1], p[2]};
    std::vector<int> upper{p[3], p[4]};
    EXPECT_NE(lower[0], lower[1]);
    EXPECT_NE(upper[0], upper[1]);
    for (int v : {p[1], p[2], p[3], p[4]}) EXPECT_GT(v, 0);
}

// One ladder for an asymmetric band pass: every imaginary-axis zero gets a position inside the
// ladder, and no two share one.
TEST(ZeroSequencing, OneLadderRulesGiveDistinctPositions)
{
    struct c_case {
        int N, H;
        std::vector<zero_list_entry> zeros;
    };
    const c_case cases[] = {
        {4, 4, {{0.5L, 0}, {2, 0}}},
        {5, 5, {{0.5L, 0}, {2, 0}, {0.7L, 0}, {1.5L, 0}}},
        {6, 4, {{0.5L, 0}, {2, 0}, {3, 0}}},
        {3, 5, {{0.4L, 0}, {0.6L, 0}, {2.5L, 0}}},
    };
    for (const c_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.N << "/" << c.H);
        zero_sequence_inputs in = low_pass(c.N);
        in.H = c.H;
        in.asym = true;
        const std::vector<int> p = automatic_zero_sequence(in, list(c.zeros));
        std::vector<int> got(p.begin() + 1, p.end());
        for (int v : got) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, c.N + c.H);
        }
        std::vector<int> placed;
        for (int v : got)
            if (v != 0) placed.push_back(v);
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(std::adjacent_find(placed.begin(), placed.end()), placed.end());
    }
}

// Equal even orders, one zero on each side: the lower zero alternates in at the centre (made
// even), the upper one follows just above it, and both move down by one at the ends.
TEST(ZeroSequencing, OneLadderPairOnEqualEvenOrders)
{
    zero_sequence_inputs in = low_pass(4);
    in.H = 4;
    in.asym = true;
    const std::vector<int> p = automatic_zero_sequence(in, list({{0.5L, 0}, {2, 0}}));
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 4);
}

TEST(ZeroSequencing, EmptyListGivesNothing)
{
    const std::vector<int> p = automatic_zero_sequence(low_pass(5), list({}));
    EXPECT_EQ(p.size(), 1u);
}

// The dialog fills the prototype's zero sets through the hook and leaves its own positions.
class ZeroSequenceDialog : public PermanentFormsTest {
protected:
    void SetUp() override
    {
        PermanentFormsTest::SetUp();
        saved_zeros_ = zeros;
        std::copy(std::begin(iseq), std::end(iseq), saved_iseq_);
        saved_order_ = norder;
        saved_hi_ = norderhi;
        saved_dialog_ = zero_dialog;
    }
    void TearDown() override
    {
        zeros = saved_zeros_;
        std::copy(std::begin(saved_iseq_), std::end(saved_iseq_), iseq);
        norder = saved_order_;
        norderhi = saved_hi_;
        zero_dialog = saved_dialog_;
        PermanentFormsTest::TearDown();
    }
    polyl saved_zeros_;
    int saved_iseq_[iseq_count] = {};
    int saved_order_ = 0, saved_hi_ = 0;
    zero_dialog_links saved_dialog_{};
};

TEST_F(ZeroSequenceDialog, PrototypeZerosTakeTheAutomaticPositions)
{
    create_permanent_forms();
    ASSERT_NE(zero_dialog.default_sequence, nullptr);
    norder = 7;
    norderhi = 0;
    rgvalue = rlvalue = 50;
    zeros = polyl();
    zeros.or = 1;
    zeros.co[1] = 9;  // the user's own list: one zero
    iseq[1] = 3;
    auto set = std::make_unique<rootl>();
    set->clear();
    set->or = 3;
    set->root[1] = complexl(0, 2);
    set->root[2] = complexl(0, 3);
    set->root[3] = complexl(0, 5);
    default_zero_sequence(*set);
    EXPECT_EQ(set->iseq[1], 4);
    EXPECT_EQ(set->iseq[2], 2);
    EXPECT_EQ(set->iseq[3], 6);
    // The user's list and positions are back.
    EXPECT_EQ(zeros.or, 1);
    EXPECT_EQ(zeros.co[1], 9);
    EXPECT_EQ(iseq[1], 3);
    // The dialog's own call fills `iseq` for the list.
    AddZeros->DefaultSequence(true);
    EXPECT_EQ(iseq[1], 4);
    EXPECT_EQ(AddZeros->TotalOrder, 7);
}

}  // namespace

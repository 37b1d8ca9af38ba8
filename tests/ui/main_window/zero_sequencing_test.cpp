// Stop-band zero sequencing: the orderings (exchange sort, symmetric placement) with their
// sequence numbers, the mode of a page, and the page handlers' invalidation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/roots.h"
#include "../spec_edits_support.h"
#include "ui/main_window/zero_sequencing.h"

namespace {

// A set of zeros j*m for the magnitudes given, sequence number of root k = 10 + magnitude.
rootl zeros_of(const std::vector<int>& magnitudes) {
    rootl z;
    z.clear(static_cast<int>(magnitudes.size()));
    for (std::size_t k = 0; k < magnitudes.size(); ++k) {
        z.root[k + 1] = complexl(0, magnitudes[k]);
        z.iseq[k + 1] = 10 + magnitudes[k];
    }
    return z;
}

std::vector<int> magnitudes_of(const rootl& z) {
    std::vector<int> m;
    for (int k = 1; k <= z.or; ++k) {
        m.push_back(static_cast<int>(abs(z.root[k]) + 0.5L));
        EXPECT_EQ(z.iseq[k], 10 + m.back()) << "sequence number moves with its root";
    }
    return m;
}

TEST(ZeroSequencing, OrdersByModeAndClass) {
    struct row {
        int mode;
        bool low_or_band_pass;
        std::vector<int> in, out;
    };
    for (const row& r : std::vector<row>{
             {0, true, {1, 2, 3, 4, 5}, {4, 2, 1, 3, 5}},
             {0, true, {5, 1, 4, 2, 3}, {4, 2, 1, 3, 5}},
             {0, true, {6, 5, 4, 3, 2, 1}, {5, 3, 1, 2, 4, 6}},
             {0, false, {3, 1, 2}, {2, 1, 3}},
             {0, true, {2, 1}, {1, 2}},
             {0, true, {7}, {7}},
             {1, true, {3, 1, 5, 2, 4}, {1, 2, 3, 4, 5}},
             {1, false, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
             {2, true, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
             {2, false, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
         }) {
        rootl z = zeros_of(r.in);
        order_zeros(z, r.mode, 0, r.low_or_band_pass);
        EXPECT_EQ(magnitudes_of(z), r.out) << "mode " << r.mode;
    }
}

TEST(ZeroSequencing, SymmetricSetReplacesTheOldOneWhole) {
    rootl z = zeros_of({1, 2, 3, 4, 5});
    z.root[6] = complexl(9, 9);  // a stale slot above the count
    z.iseq[6] = 77;
    z.val = 0;
    order_zeros_symmetric(z);
    EXPECT_EQ(z.or, 5);
    EXPECT_EQ(z.val, 1);
    EXPECT_EQ(abs(z.root[6]), 0);
    EXPECT_EQ(z.iseq[6], 0);
    EXPECT_EQ(abs(z.root[0]), 0);
}

TEST(ZeroSequencing, EqualMagnitudesAreNeverExchanged) {
    rootl z;
    z.clear(3);
    z.root[1] = complexl(0, 2);
    z.root[2] = complexl(2, 0);  // same magnitude, another root
    z.root[3] = complexl(0, 1);
    z.iseq[1] = 1;
    z.iseq[2] = 2;
    z.iseq[3] = 3;
    order_zeros_by_magnitude(z, true);
    EXPECT_EQ(z.iseq[1], 3);
    // The two roots of magnitude 2 meet again after the third moved to the front and stay.
    EXPECT_EQ(z.iseq[2], 2);
    EXPECT_EQ(z.iseq[3], 1);
}

TEST(ZeroSequencing, ModeOfAPage) {
    EXPECT_EQ(zero_sequence_mode(2, true, 2, false, 0), 2);
    EXPECT_EQ(zero_sequence_mode(2, false, 2, false, 0), 0);  // hidden group: "<->"
    EXPECT_EQ(zero_sequence_mode(0, true, 8, false, 0), 1);   // Matched
    EXPECT_EQ(zero_sequence_mode(0, true, 2, true, 0), 1);    // "Stop Band" checked
    EXPECT_EQ(zero_sequence_mode(0, true, 2, false, 3), 1);   // a high side order
    EXPECT_EQ(zero_sequence_mode(7, true, 2, false, 0), 0);
}

TEST(ZeroSequencing, SetsBeyondTheSequenceTableKeepTheirRoots) {
    std::vector<int> in;
    for (int k = 30; k >= 1; --k) in.push_back(k);
    rootl z;
    z.clear(30);
    for (int k = 1; k <= 30; ++k) z.root[k] = complexl(0, in[static_cast<std::size_t>(k - 1)]);
    order_zeros_by_magnitude(z, true);
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(abs(z.root[k]), k);
}

class ZeroSequencingPageTest : public SpecEditTest {};

TEST_F(ZeroSequencingPageTest, ClickOrdersAndInvalidates) {
    type("Elliptic");  // the lumped page offers sequencing for Chebyshev II .. Matched, order 5 up
    refresh();
    ASSERT_TRUE(m->Zquen->Visible());
    gprzero = zeros_of({1, 2, 3, 4, 5});
    lhavecir = 1;
    gs.val = 1;
    click(m->Zquen, "-->");
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(gs.val, 0);
    cls("High Pass");
    click(m->Zquen, "<--");
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{1, 2, 3, 4, 5}));
    click(m->Zquen, "-->");
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(ZeroSequencingPageTest, ResequencingOnlyKeepsResults) {
    gprzero = zeros_of({1, 2, 3, 4, 5});
    lhavecir = 1;
    gs.val = 1;
    resequencing_zeros = 1;
    m->ZquenClick(m->Zquen);
    resequencing_zeros = 0;
    EXPECT_EQ(lhavecir, 1);
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{4, 2, 1, 3, 5}));
}

TEST_F(ZeroSequencingPageTest, LineAndActivePagesReadTheirOwnGroup) {
    type("Elliptic");  // the line page offers sequencing for Chebyshev II .. Matched, order 5 up
    refresh();
    ASSERT_TRUE(m->Tquen->Visible());
    select(m->Tquen, "<--");  // selecting runs the handler too (it has no guard of its own)
    gprzero = zeros_of({1, 2, 3});
    lhavetrn = 1;
    m->TquenClick(m->Tquen);
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(zquen_line, 0);
    EXPECT_EQ(lhavetrn, 0);  // the line re-synthesis ran (it marks the line results stale first)
    m->Aquen->Hide();   // hidden: "<->"
    ASSERT_FALSE(m->Aquen->Visible());
    m->AquenClick(m->Aquen);
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(zquen_active, 0);
}

TEST_F(ZeroSequencingPageTest, NothingWhileADesignIsRead) {
    gprzero = zeros_of({1, 2, 3, 4, 5});
    design_loading = 1;
    m->ZquenClick(m->Zquen);
    design_loading = 0;
    EXPECT_EQ(magnitudes_of(gprzero), (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace

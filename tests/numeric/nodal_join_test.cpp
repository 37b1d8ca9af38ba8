// Joins of nodal matrices: grow_by, merge_nodes and connect_block.

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <utility>
#include <vector>

#include "numeric/capacity.h"
#include "numeric/linear.h"

#include "numeric/nodal_join_reference.inc"

namespace {

// A matrix of order n whose entry (i, j) is the distinct value (10 i + j) + j (i - j), so that
// every moved or summed entry can be told apart.
std::unique_ptr<matrixscl> labelled(int n, int offset = 0)
{
    // The matrix is cleared before the order is set: clearing leaves an order of 0, and the loop
    // fills rows and columns 1 to n alone. Row 0, column 0 and the entries past n therefore stay
    // zero, which expect_zero_border relies on.
    auto m = std::make_unique<matrixscl>();
    m->clear();
    m->n = n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) (*m)(i, j) = complexl(10.0L * i + j + offset, static_cast<long double>(i - j));
    return m;
}

// Repeats the formula of labelled so that expected sums come from the original labels and not from
// a matrix the join has already changed in place. With offset 100, entry(1, 2, 100) is 112 - 1i,
// against 12 - 1i in the first matrix.
complexl entry(int i, int j, int offset = 0) { return complexl(10.0L * i + j + offset, static_cast<long double>(i - j)); }

// Nodes are numbered from 1, so row 0 and column 0 belong to no node. The whole width of the store
// is checked, since a wrongly shifted copy could write there beyond the current order.
void expect_zero_border(const matrixscl& m)
{
    for (int i = 0; i < matrixscl::capacity; ++i) {
        EXPECT_EQ(m(0, i), complexl()) << "row 0, column " << i;
        EXPECT_EQ(m(i, 0), complexl()) << "column 0, row " << i;
    }
}

TEST(NodalJoin, GrowByAppendsAnUncoupledBlockAndAndsBothFlags)
{
    struct flags_case {
        int sym_a, sym_b, valid_a, valid_b;
    };
    // The last case clears both symmetric flags but sets both valid flags, which shows that the
    // two flags are combined independently.
    for (const flags_case f : {flags_case{1, 1, 1, 1}, flags_case{1, 0, 1, 0}, flags_case{0, 1, 0, 1},
                               flags_case{0, 0, 1, 1}}) {
        auto a = labelled(3);
        auto b = labelled(2, 100);
        // Stale values beyond the order must not leak into the new rows and columns.
        (*a)(1, 4) = (*a)(5, 2) = complexl(7, 7);
        a->symmetric = static_cast<std::uint8_t>(f.sym_a);
        b->symmetric = static_cast<std::uint8_t>(f.sym_b);
        a->valid = static_cast<std::uint8_t>(f.valid_a);
        b->valid = static_cast<std::uint8_t>(f.valid_b);
        // A fatal check, because the entries read below make sense only for the joined order of 5.
        ASSERT_TRUE(a->grow_by(*b));
        EXPECT_EQ(a->n, 5);
        EXPECT_EQ(a->symmetric, f.sym_a && f.sym_b);
        EXPECT_EQ(a->valid, f.valid_a && f.valid_b);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                // Starts as zero and stays so for the two off-diagonal blocks, where (1,4) and
                // (5,2) held 7 + 7i before the join. Entry (4,5) lies in the appended block and
                // must be entry(1, 2, 100).
                complexl want;
                if (i <= 3 && j <= 3) want = entry(i, j);
                if (i > 3 && j > 3) want = entry(i - 3, j - 3, 100);
                EXPECT_EQ((*a)(i, j), want) << i << "," << j;
            }
        expect_zero_border(*a);
    }
}

TEST(NodalJoin, MergeNodesEdgeCases)
{
    {
        auto a = labelled(3);
        const matrixscl before = *a;
        // Merging a node with itself returns that node and must not add its row and column a
        // second time.
        EXPECT_EQ(a->merge_nodes(2, 2), 2);
        EXPECT_EQ(a->n, 3);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ((*a)(i, j), before(i, j));
    }
    {
        // Node 3 into node 1.
        auto a = labelled(3);
        EXPECT_EQ(a->merge_nodes(1, 3), 1);
        EXPECT_EQ(a->n, 2);
        // Adding row 3 to row 1 and then column 3 to column 1 brings in all four entries between
        // the two nodes: 11 + 13 + 31 + 33 = 88, with the imaginary parts cancelling.
        EXPECT_EQ((*a)(1, 1), entry(1, 1) + entry(1, 3) + entry(3, 1) + entry(3, 3));
        EXPECT_EQ((*a)(1, 2), entry(1, 2) + entry(3, 2));
        EXPECT_EQ((*a)(2, 1), entry(2, 1) + entry(2, 3));
        EXPECT_EQ((*a)(2, 2), entry(2, 2));
    }
    {
        // Node 1 into node 3: the merged node is now node 2, the result still names 3.
        auto a = labelled(3);
        // The return value is the first argument, not the node's new number. Removing node 1 moves
        // old node 2 to 1 and old node 3 to 2, so a caller must itself subtract one when the
        // removed node had the lower number.
        EXPECT_EQ(a->merge_nodes(3, 1), 3);
        EXPECT_EQ(a->n, 2);
        EXPECT_EQ((*a)(2, 2), entry(3, 3) + entry(3, 1) + entry(1, 3) + entry(1, 1));
        EXPECT_EQ((*a)(1, 1), entry(2, 2));
        EXPECT_EQ((*a)(1, 2), entry(2, 3) + entry(2, 1));
        EXPECT_EQ((*a)(2, 1), entry(3, 2) + entry(1, 2));
    }
    // With order 3 the permitted nodes are 1 to 3. Node 4 still lies inside the store, so these
    // pairs show that the order sets the limit. The result 0 can't be mistaken for a node.
    for (const std::pair<int, int> bad : {std::pair{0, 1}, std::pair{1, 0}, std::pair{4, 1}, std::pair{1, 4},
                                          std::pair{-1, 2}}) {
        auto a = labelled(3);
        const matrixscl before = *a;
        EXPECT_EQ(a->merge_nodes(bad.first, bad.second), 0);
        EXPECT_EQ(a->n, 3);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ((*a)(i, j), before(i, j));
    }
}

TEST(NodalJoin, ConnectBlockSharedEndAddsNodeOneOntoTheLastNode)
{
    auto a = labelled(2);
    auto b = labelled(2, 100);
    // The flags differ on purpose: combining them would give 0, so the check below can tell a kept
    // flag from a combined one.
    a->valid = 1;
    b->valid = 0;
    a->symmetric = b->symmetric = 1;
    ASSERT_TRUE(a->connect_block(*b, 2, 1));
    EXPECT_EQ(a->n, 3);
    EXPECT_EQ((*a)(1, 1), entry(1, 1));
    EXPECT_EQ((*a)(1, 2), entry(1, 2));
    // The shared node is where the blocks overlap, so its entry is the sum 22 + 111 = 133. Node 1
    // and the new node 3 have no direct coupling and stay zero to each other.
    EXPECT_EQ((*a)(2, 2), entry(2, 2) + entry(1, 1, 100));
    EXPECT_EQ((*a)(2, 3), entry(1, 2, 100));
    EXPECT_EQ((*a)(3, 2), entry(2, 1, 100));
    EXPECT_EQ((*a)(3, 3), entry(2, 2, 100));
    EXPECT_EQ((*a)(1, 3), complexl());
    EXPECT_EQ((*a)(3, 1), complexl());
    EXPECT_EQ(a->valid, 1) << "the shared-end join keeps the success flag";
    EXPECT_EQ(a->symmetric, 1);
    // A block not known to be symmetric makes the joined matrix not known to be symmetric.
    auto c = labelled(2, 200);
    c->symmetric = 0;
    // After the first join the matrix has 3 nodes, so node 3 is its last and this is a shared-end
    // join again.
    ASSERT_TRUE(a->connect_block(*c, 3, 1));
    EXPECT_EQ(a->symmetric, 0);
}

TEST(NodalJoin, ConnectBlockElsewhereAppendsAndMerges)
{
    auto a = labelled(2);
    auto b = labelled(3, 100);
    a->valid = 1;
    b->valid = 0;
    // Node 1 is not the last node, so the whole block is appended as nodes 3 to 5 and block node
    // 2, now node 4, is merged into node 1. The old node 5 then moves to 4. Unlike the shared-end
    // join, this path combines the valid flags.
    ASSERT_TRUE(a->connect_block(*b, 1, 2));
    EXPECT_EQ(a->n, 2 + 3 - 1);
    EXPECT_EQ(a->valid, 0);
    // Block node 2 lies on node 1; block nodes 1 and 3 are nodes 3 and 4.
    EXPECT_EQ((*a)(1, 1), entry(1, 1) + entry(2, 2, 100));
    EXPECT_EQ((*a)(1, 3), entry(2, 1, 100));
    EXPECT_EQ((*a)(4, 1), entry(3, 2, 100));
    EXPECT_EQ((*a)(3, 4), entry(1, 3, 100));
    EXPECT_EQ((*a)(2, 3), complexl());
    // A node outside the block: the block stays appended, unmerged, and the join reports it.
    auto c = labelled(2);
    auto d = labelled(2, 100);
    // Block node 3 would be node 2 + 3 = 5 of a matrix that has 4 after the append, so the merge
    // refuses it. A false result here does not mean that the matrix is unchanged.
    EXPECT_FALSE(c->connect_block(*d, 1, 3));
    EXPECT_EQ(c->n, 4);
}

TEST(NodalJoin, EmptyBlockAtTheSharedEndDropsTheLastNode)
{
    auto a = labelled(3);
    matrixscl empty;
    empty.clear();
    // The order follows the same sum as for a filled block: 3 + 0 - 1 = 2.
    ASSERT_TRUE(a->connect_block(empty, 3, 1));
    EXPECT_EQ(a->n, 2);
}

TEST(NodalJoin, JoinsPastTwelveNodesAreRefused)
{
    auto a = labelled(8);
    auto b = labelled(5, 100);
    const matrixscl before = *a;
    // The counter runs on across tests, so its starting value is read first. The increment in each
    // check below demands exactly one more refusal per failed join.
    long count = capacity_refusal_count();
    EXPECT_FALSE(a->grow_by(*b));
    EXPECT_EQ(capacity_refusal_count(), ++count);
    // The merged result would have 8 + 5 - 1 = 12 nodes, but this path appends before it merges
    // and would need 13 on the way. The same sizes fit at the shared end, as the join onto node 8
    // below shows.
    EXPECT_FALSE(a->connect_block(*b, 1, 1));
    EXPECT_EQ(capacity_refusal_count(), ++count);
    auto c = labelled(6, 100);
    EXPECT_FALSE(a->connect_block(*c, 8, 1)) << "8 + 6 - 1 = 13 nodes";
    EXPECT_EQ(capacity_refusal_count(), ++count);
    EXPECT_EQ(a->n, 8);
    // The whole store is compared, border and unused entries included, so a refusal must come
    // before the first write.
    for (int i = 0; i < matrixscl::capacity; ++i)
        for (int j = 0; j < matrixscl::capacity; ++j) EXPECT_EQ((*a)(i, j), before(i, j));
    // Exactly twelve fit.
    auto d = labelled(5, 100);
    EXPECT_TRUE(a->connect_block(*d, 8, 1));
    EXPECT_EQ(a->n, 12);
    auto e = labelled(4, 100);
    auto f = labelled(8);
    EXPECT_TRUE(f->grow_by(*e));
    EXPECT_EQ(f->n, 12);
    expect_zero_border(*f);
}

TEST(NodalJoin, JoinedNetworksReducedToTheirPortsMatchTheSchurComplement)
{
    int index = 0;
    for (const nodal_join_case& c : nodal_join_cases) {
        SCOPED_TRACE(index++);
        std::vector<std::unique_ptr<matrixscl>> blocks;
        for (const auto& rows : c.blocks) {
            auto m = std::make_unique<matrixscl>();
            m->clear();
            m->n = static_cast<int>(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t j = 0; j < rows.size(); ++j)
                    (*m)(static_cast<int>(i + 1), static_cast<int>(j + 1)) = complexl(rows[i][j].real(), rows[i][j].imag());
            blocks.push_back(std::move(m));
        }
        // A reference to the first block itself, which each join enlarges in place. The node
        // numbers in the joins therefore refer to the network as it stands after the earlier
        // joins.
        matrixscl& net = *blocks[0];
        for (std::size_t j = 0; j < c.joins.size(); ++j)
            ASSERT_TRUE(net.connect_block(*blocks[j + 1], c.joins[j].first, c.joins[j].second));
        ASSERT_EQ(net.n, c.size);
        ASSERT_TRUE(net.reduce_to_ports(c.port));
        ASSERT_EQ(net.n, 2);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const std::complex<long double> want(c.reduced[i][j].real(), c.reduced[i][j].imag());
                const std::complex<long double> got(net(i + 1, j + 1).re, net(i + 1, j + 1).im);
                // The absolute term keeps the strict comparison usable when the wanted entry is
                // zero, where the relative term alone would reject even an exact result.
                EXPECT_LT(std::abs(got - want), 1e-12L * std::abs(want) + 1e-14L) << i << "," << j;
            }
    }
}

}  // namespace

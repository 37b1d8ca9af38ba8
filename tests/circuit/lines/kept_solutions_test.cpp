// The stores of line solutions: what they forget when full, and the hold of one command.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "circuit/lines/kept_solutions.h"

namespace {

using key = std::array<long double, 2>;
using store = line_solutions::recent_store<key, long double>;

key k(int i) { return {static_cast<long double>(i), 0.5L}; }

// How many of the keys from..to-1 the store still holds.
int held_of(store& s, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i) n += s.find(k(i)) != nullptr;
    return n;
}

TEST(KeptSolutions, FullStoreForgetsItsLeastRecentlyUsedHalfNotEverything)
{
    // A store emptied whole at its bound forgot the widths a refusal's later trials ask again.
    store s(8);
    for (int i = 0; i < 8; ++i) s.put(k(i), i * 10.0L);
    // 0 and 1 asked again: they are the most recent now.
    ASSERT_NE(s.find(k(0)), nullptr);
    ASSERT_NE(s.find(k(1)), nullptr);
    s.put(k(8), 80.0L);
    EXPECT_EQ(s.size(), 5u);
    // Kept: the two asked again, the two put last before the new one, and the new one.
    for (int i : {0, 1, 6, 7, 8}) {
        const long double* v = s.find(k(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(*v, i * 10.0L) << i;
    }
    EXPECT_EQ(held_of(s, 2, 6), 0);
}

TEST(KeptSolutions, PutAgainReplacesTheValueAndCountsAsUse)
{
    store s(4);
    for (int i = 0; i < 4; ++i) s.put(k(i), 1.0L);
    s.put(k(0), 2.0L);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(*s.find(k(0)), 2.0L);
    s.put(k(4), 1.0L);  // full: the two least recently used (1 and 2) go
    EXPECT_EQ(held_of(s, 1, 3), 0);
    EXPECT_EQ(held_of(s, 3, 5), 2);
    EXPECT_NE(s.find(k(0)), nullptr);
}

TEST(KeptSolutions, HeldStoreKeepsPastItsBoundAndTrimsToItWhenTheHoldEnds)
{
    static store s(16);
    static const bool registered = (line_solutions::on_release([] { s.trim(); }), true);
    (void)registered;
    constexpr int count = 5000;
    {
        const line_solutions_held click;
        {
            // Holds nest: the inner one's end trims nothing.
            const line_solutions_held inner;
            EXPECT_TRUE(line_solutions::held());
        }
        EXPECT_TRUE(line_solutions::held());
        for (int i = 0; i < count; ++i) s.put(k(i), static_cast<long double>(i));
        EXPECT_EQ(s.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(held_of(s, 0, count), count);
        // The first ones used last: they outlive the trim.
        for (int i = 0; i < 4; ++i) ASSERT_NE(s.find(k(i)), nullptr);
    }
    EXPECT_FALSE(line_solutions::held());
    EXPECT_EQ(s.size(), 16u);
    EXPECT_EQ(held_of(s, 0, 4), 4);
    EXPECT_EQ(held_of(s, count - 12, count), 12);
    EXPECT_EQ(held_of(s, 4, count - 12), 0);
    // Unheld again, the store keeps to its own bound.
    for (int i = count; i < count + 100; ++i) s.put(k(i), 0.0L);
    EXPECT_LE(s.size(), 16u);
}

}  // namespace

// Tests of the algorithms that every polynomial kind shares (product, sum, shifts, capacity),
// written once and instantiated for each kind.
#pragma once

#include "numeric/poly.h"

#include "poly_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace poly_test {

// ---------------------------------------------------------------------------------------------
// Algorithms shared by the extended, short, complex and multi-precision kinds

template <class P>
class PolyKinds : public ::testing::Test {
};
// The tests below are patterns that run only where a source file instantiates them with a list of
// types, and each of those types needs a kind specialisation.
TYPED_TEST_SUITE_P(PolyKinds);

// Independent definition of the product: c_j = sum a_(j-k) b_k.
inline std::vector<long double> convolve(const std::vector<long double>& a,
                                         const std::vector<long double>& b)
{
    // Lengths 3 and 4 give 6 coefficients, one more than the sum of the orders 2 and 3. Both
    // inputs must hold at least one coefficient.
    std::vector<long double> c(a.size() + b.size() - 1, 0.0L);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < b.size(); ++k) c[i + k] += a[i] * b[k];
    return c;
}

TYPED_TEST_P(PolyKinds, ProductIsTheConvolutionOfTheCoefficients)
{
    using P = TypeParam;
    // Small integers: every product and sum is exact in every kind.
    const std::vector<long double> a{3, -1, 2};
    const std::vector<long double> b{-2, 5, 1, 4};
    P p = make<P>({3, -1, 2});
    p *= make<P>({-2, 5, 1, 4});
    const std::vector<long double> c = convolve(a, b);
    // Stops the test on a wrong order before the coefficients are read. Order 5 is also the
    // highest the short kind can hold.
    ASSERT_EQ(p.or, 5);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(kind<P>::real(p.co[i]), c[i]) << "coefficient " << i;
}

TYPED_TEST_P(PolyKinds, ProductOfFactorsGivesTheDifferenceOfSquares)
{
    using P = TypeParam;
    P p = make<P>({1, 1});
    p *= make<P>({-1, 1});
    // The middle terms s and -s cancel to an inner zero, which has to stay; only a leading zero
    // may be dropped.
    EXPECT_TRUE(is_poly(p, {-1, 0, 1}));
}

TYPED_TEST_P(PolyKinds, ConstantFactorsTakeTheirShortcuts)
{
    using P = TypeParam;
    // Constants 0, 1 and one other value are tried on each side. Multiplying by 0 must give the
    // order-0 zero and not five stored zeros.
    const P right = make<P>({1, 2, 3, 4, 5});

    P zero_left = make<P>({0});
    zero_left *= right;
    EXPECT_TRUE(is_poly(zero_left, {0}));

    P one_left = make<P>({1});
    one_left *= right;
    EXPECT_TRUE(is_poly(one_left, {1, 2, 3, 4, 5}));

    P two_left = make<P>({2});
    two_left *= right;
    EXPECT_TRUE(is_poly(two_left, {2, 4, 6, 8, 10}));

    P zero_right = right;
    zero_right *= make<P>({0});
    EXPECT_TRUE(is_poly(zero_right, {0}));

    P one_right = right;
    one_right *= make<P>({1});
    EXPECT_TRUE(is_poly(one_right, {1, 2, 3, 4, 5}));

    P three_right = right;
    three_right *= make<P>({3});
    EXPECT_TRUE(is_poly(three_right, {3, 6, 9, 12, 15}));
}

TYPED_TEST_P(PolyKinds, ProductDropsAStoredLeadingZero)
{
    using P = TypeParam;
    // 2 + 0s has order 1 with a zero lead. Without trimming, the product with 1 + s would be {2,
    // 2, 0} of order 2.
    P p = make<P>({2, 0});
    p *= make<P>({1, 1});
    EXPECT_TRUE(is_poly(p, {2, 2}));
}

TYPED_TEST_P(PolyKinds, EmptyOperandCountsAsItsStoredConstant)
{
    using P = TypeParam;
    P p = make<P>({3});
    // Order -1 leaves the 3 in slot 0, and the product still uses it as a constant: 3(1 + s) = 3 +
    // 3s.
    p.or = -1;
    p *= make<P>({1, 1});
    EXPECT_TRUE(is_poly(p, {3, 3}));
}

TYPED_TEST_P(PolyKinds, ProductWithItselfIsTheSquare)
{
    using P = TypeParam;
    P p = make<P>({1, 1});
    // The operand is also the target, so no coefficient may be overwritten while it is still
    // needed.
    p *= p;
    EXPECT_TRUE(is_poly(p, {1, 2, 1}));
}

TYPED_TEST_P(PolyKinds, SumCancelsToExactZeroAndDropsTheLead)
{
    using P = TypeParam;
    P p = make<P>({1, 1});
    p += make<P>({1, -1});
    EXPECT_TRUE(is_poly(p, {2}));
    P q = make<P>({1, 2});
    q += q;
    EXPECT_TRUE(is_poly(q, {2, 4}));
    // The left operand is shorter, so its missing coefficients count as zero and its order grows
    // to 2.
    P r = make<P>({5});
    r += make<P>({1, 0, 3});
    EXPECT_TRUE(is_poly(r, {6, 0, 3}));
}

TYPED_TEST_P(PolyKinds, ShiftUpMultipliesByAPowerOfS)
{
    using P = TypeParam;
    P p = make<P>({4, 3});
    p.shift_up(2);
    EXPECT_TRUE(is_poly(p, {0, 0, 4, 3}));
}

TYPED_TEST_P(PolyKinds, ProductAtTheCapacityBoundary)
{
    using P = TypeParam;
    // The two orders add up to exactly max_order. For the short kind, with a maximum of 5, they
    // are 2 and 3; for polyl, with 203, they are 101 and 102.
    const int half = P::max_order / 2;
    P high;
    high.or = half;
    for (int i = 0; i <= half; ++i) high.co[i] = kind<P>::value(i == half ? 1 : 0);
    P rest;
    rest.or = P::max_order - half;
    for (int i = 0; i <= rest.or; ++i) rest.co[i] = kind<P>::value(i == rest.or ? 2 : 0);

    // s^half * 2 s^(max - half) fits exactly: the last slot is written.
    P fits = high;
    refusal_counter counter;
    fits *= rest;
    EXPECT_EQ(counter.count(), 0);
    ASSERT_EQ(fits.or, P::max_order);
    EXPECT_EQ(kind<P>::real(fits.co[P::max_order]), 2);

    // One order more is refused and leaves the left operand as it was.
    P too_high = high;
    // Raises the left order by one, so the product would need slot max_order + 1.
    too_high.shift_up(1);
    const P before = too_high;
    too_high *= rest;
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(too_high.or, before.or);
    for (int i = 0; i <= before.or; ++i)
        EXPECT_EQ(kind<P>::real(too_high.co[i]), kind<P>::real(before.co[i]));
}

TYPED_TEST_P(PolyKinds, ShiftPastTheCapacityIsRefused)
{
    using P = TypeParam;
    P p = make<P>({1, 1});
    refusal_counter counter;
    // Order 1 moved up by max_order - 1 lands on the last slot and is still accepted. The next
    // shift is refused: the order stays and the count rises by one.
    p.shift_up(P::max_order - 1);
    EXPECT_EQ(p.or, P::max_order);
    EXPECT_EQ(counter.count(), 0);
    p.shift_up(1);
    EXPECT_EQ(p.or, P::max_order);
    EXPECT_EQ(counter.count(), 1);
}

// GoogleTest checks this list against the tests defined above, so a new test must be added here as
// well.
REGISTER_TYPED_TEST_SUITE_P(PolyKinds, ProductIsTheConvolutionOfTheCoefficients,
                            ProductOfFactorsGivesTheDifferenceOfSquares,
                            ConstantFactorsTakeTheirShortcuts, ProductDropsAStoredLeadingZero,
                            EmptyOperandCountsAsItsStoredConstant, ProductWithItselfIsTheSquare,
                            SumCancelsToExactZeroAndDropsTheLead, ShiftUpMultipliesByAPowerOfS,
                            ProductAtTheCapacityBoundary, ShiftPastTheCapacityIsRefused);

// Readable names of the kinds in the test list.
struct KindNames {
    // GoogleTest calls this for each type in the list. The index is not needed because the kinds
    // have distinct names.
    template <class P>
    static std::string GetName(int)
    {
        return kind<P>::name();
    }
};

}  // namespace poly_test

// Mirror products F(s) F(-s).

#include "approx/spectral.h"

#include <gtest/gtest.h>

#include "approx_test_support.h"
#include "numeric/capacity.h"
#include "numeric/poly2.h"

using namespace approx_test;

namespace {

// The odd powers cancel: (s^2 + 3s + 2)(s^2 - 3s + 2) = s^4 + (4 - 9)s^2 + 4. Small integers are
// exact in long double, so the tolerance can be 0.
TEST(MirrorProduct, QuadraticGivesTheEvenProduct)
{
    polyl p = poly({2, 3, 1});  // (s + 1)(s + 2)
    p.mirror_product();
    EXPECT_TRUE(same_poly(p, poly({4, 0, -5, 0, 1}), 0));
}

TEST(MirrorProduct, ConstantIsSquared)
{
    polyl p = poly({-3});
    p.mirror_product();
    EXPECT_TRUE(same_poly(p, poly({9}), 0));
}

// On the imaginary axis the product is |F(jw)|^2, with exact zeros at every odd power.
TEST(MirrorProduct, ValuesOnTheAxisAreTheSquaredMagnitude)
{
    const polyl f = poly({1.7L, -0.3L, 2.9L, 0.55L, -1.25L, 0.8L, 0.125L});
    polyl p = f;
    p.mirror_product();
    ASSERT_EQ(p.or, 12);
    for (int i = 1; i <= p.or; i += 2) EXPECT_EQ(p.co[i], c_0) << i;
    for (long double w : {0.0L, 0.3L, 1.0L, 2.5L}) {
        const long double m = std::abs(value_at(f, cld(0, w)));
        // The terms of p grow up to w^12, about 6e4 at w = 2.5, and their rounding grows with
        // them, so the tolerance is scaled by that power.
        EXPECT_TRUE(close(value_at(p, cld(0, w)), cld(m * m), 64 * (1 + std::pow(w, 12)))) << w;
    }
}

TEST(MirrorProduct, RationalFunctionTakesBothParts)
{
    poly2l f(poly({1, 1}), poly({2, 3, 1}));
    f.mirror_product();
    EXPECT_TRUE(same_poly(f.num, poly({1, 0, -1}), 0));
    EXPECT_TRUE(same_poly(f.den, poly({4, 0, -5, 0, 1}), 0));
}

TEST(MirrorProduct, OrderPastHalfTheCapacityIsRefused)
{
    // Mirroring doubles the order: 102 would need 204 and is refused, which adds one to the count
    // and leaves the polynomial as it was, while 101 gives 202 and still fits.
    polyl p(102, c_1);
    const long before = capacity_refusal_count();
    p.mirror_product();
    EXPECT_EQ(capacity_refusal_count(), before + 1);
    EXPECT_EQ(p.or, 102);
    EXPECT_EQ(p.co[1], c_1);

    polyl q(101, c_1);
    q.mirror_product();
    EXPECT_EQ(q.or, 202);
}

}  // namespace

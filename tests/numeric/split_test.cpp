/*
 * Checks split_off_poles, which moves chosen poles of a rational function into a returned partial
 * fraction and leaves the remainder in the object it was called on. Simple cases compare both
 * coefficient lists, lowest power first, with fractions worked by hand; the harder ones add the
 * two parts at sample points and compare the sum with a copy taken before the call. The last cases
 * cover requests that cannot be met, where the function must stay as it was and the returned part
 * is 0/1.
 */
#include "numeric/poly2.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using poly_test::close;
using poly_test::is_poly;
using poly_test::make;
using poly_test::ratio;
using poly_test::refusal_counter;
using poly_test::roots_of;
using poly_test::section;

// None of these points coincides with a pole of the functions evaluated below, so no denominator
// vanishes there.
const complexl points[] = {complexl(0, 0.8L), complexl(0.3L, 1.9L), complexl(-0.4L, 2.6L)};

TEST(SplitOffPoles, SimplePolesOfAProperFunction)
{
    // (2s + 3)/((s + 1)(s + 2)) = 1/(s + 1) + 1/(s + 2), so taking the pole at -1 leaves 1/(s +
    // 2).
    poly2l f = ratio({3, 2}, {2, 3, 1});
    // A value other than the 4 expected in the returned part shows that the setting is not carried
    // over.
    f.sigdig = 6;
    const poly2l part = f.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_TRUE(is_poly(part.num, {1}));
    EXPECT_TRUE(is_poly(part.den, {1, 1}));
    EXPECT_EQ(part.sigdig, 4);  // a new record
    EXPECT_TRUE(is_poly(f.num, {1}));
    EXPECT_TRUE(is_poly(f.den, {2, 1}));
    EXPECT_EQ(f.sigdig, 6);
}

TEST(SplitOffPoles, PolynomialPartStaysWithTheRest)
{
    // The function is 1 + 1/(s + 1) - 1/(s + 2); without the pole at -1, 1 - 1/(s + 2) = (s +
    // 1)/(s + 2) remains.
    poly2l f = ratio({3, 3, 1}, {2, 3, 1});
    const poly2l part = f.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_TRUE(is_poly(part.num, {1}) && is_poly(part.den, {1, 1}));
    EXPECT_TRUE(is_poly(f.num, {1, 1}) && is_poly(f.den, {2, 1}));
}

TEST(SplitOffPoles, EveryPoleTaken)
{
    poly2l f = ratio({1}, {1, 1});
    const poly2l part = f.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_TRUE(is_poly(part.num, {1}) && is_poly(part.den, {1, 1}));
    EXPECT_TRUE(is_poly(f.num, {0}) && is_poly(f.den, {1}));

    // Division gives (s^2 + 1)/(s + 1) = s - 1 + 2/(s + 1): the rest is a pure polynomial over 1.
    poly2l g = ratio({1, 0, 1}, {1, 1});
    const poly2l rest = g.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_TRUE(is_poly(rest.num, {2}) && is_poly(rest.den, {1, 1}));
    EXPECT_TRUE(is_poly(g.num, {-1, 1}) && is_poly(g.den, {1}));
}

// Outside truth: the two parts add up to the original function, and the returned part carries
// exactly the chosen poles.
TEST(SplitOffPoles, PartsRecombineToTheOriginal)
{
    // (s^3 + 2 s + 5) / ((s + 1)(s + 2)(s^2 + s + 1)), the complex pair split off.
    polyl d = make<polyl>({2, 3, 1});
    d *= make<polyl>({1, 1, 1});
    poly2l f;
    f.num = make<polyl>({5, 2, 0, 1});
    f.den = d;
    const poly2l original = f;
    // The roots of s^2 + s + 1 are -1/2 ± ih. As h is rounded, the rebuilt coefficients are
    // compared with a tolerance.
    const long double h = sqrtl(3.0L) / 2;
    const poly2l part = f.split_off_poles(roots_of({complexl(-0.5L, h), complexl(-0.5L, -h)}));
    EXPECT_EQ(part.den.or, 2);
    EXPECT_TRUE(numeric_test::relatively_near(part.den.co[1], 1, 8));
    EXPECT_TRUE(numeric_test::relatively_near(part.den.co[0], 1, 8));
    EXPECT_EQ(f.den.or, 2);
    // Both parts must stay proper, since the original has numerator degree 3 under denominator
    // degree 4.
    EXPECT_LE(part.num.or, 1);
    EXPECT_LE(f.num.or, 1);
    for (const complexl& s : points)
        EXPECT_TRUE(close(part.evaluate(s) + f.evaluate(s), original.evaluate(s), 1024));
}

TEST(SplitOffPoles, SectionsSplitTheSameWay)
{
    polys2l s = section({3, 2}, {2, 3, 1});
    const polys2l part = s.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_TRUE(is_poly(part.num, {1}) && is_poly(part.den, {1, 1}));
    EXPECT_TRUE(is_poly(s.num, {1}) && is_poly(s.den, {2, 1}));

    // (s^2 + 3 s + 3)/(s^2 + 3 s + 2) = 1 + 1/(s + 1) - 1/(s + 2): the pole at -2 split off.
    const polys2l original = section({3, 3, 1}, {2, 3, 1});
    polys2l t = original;
    const polys2l minus = t.split_off_poles(roots_of({complexl(-2, 0)}));
    EXPECT_TRUE(is_poly(minus.num, {-1}) && is_poly(minus.den, {2, 1}));
    EXPECT_TRUE(is_poly(t.num, {2, 1}) && is_poly(t.den, {1, 1}));
    for (const complexl& z : points)
        EXPECT_TRUE(close(t.evaluate(z) + minus.evaluate(z), original.evaluate(z), 1024));
}

TEST(SplitOffPoles, MorePolesThanTheDenominatorHasLeavesTheFunction)
{
    // Three poles are asked of a first-degree denominator.
    poly2l f = ratio({1}, {1, 1});
    const poly2l part =
        f.split_off_poles(roots_of({complexl(-1, 0), complexl(-2, 0), complexl(-3, 0)}));
    EXPECT_TRUE(is_poly(part.num, {0}) && is_poly(part.den, {1}));
    EXPECT_TRUE(is_poly(f.num, {1}) && is_poly(f.den, {1, 1}));
}

TEST(SplitOffPoles, SystemsBeyondTheSolverAreRefused)
{
    poly2l f;
    f.num = constant_poly(1);
    f.den = polyl(170);
    f.den.co[170] = 1;
    f.den.co[0] = 1;
    // The split modifies its object, so only a copy can prove that a refusal left it unchanged.
    const poly2l before = f;
    refusal_counter counter;
    const poly2l part = f.split_off_poles(roots_of({complexl(-1, 0)}));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(f == before);
    EXPECT_TRUE(is_poly(part.num, {0}) && is_poly(part.den, {1}));
}

}  // namespace

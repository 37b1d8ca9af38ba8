/*
 * Exercises ratios of two polynomials in s, from construction and conversion through sums,
 * products and parallel combination to the section and complex variants. Most tests build operands
 * from coefficient lists, constant term first, apply one operation and compare orders and
 * coefficients exactly; the agreement tests evaluate operands and result at fixed complex points
 * instead. One builder sets the non-coefficient fields to recognisable values, and two predicates
 * then tell whether an operation carried or reset them. Capacity refusals are read as the growth
 * of a shared count, so a counter has to be constructed before the operation it observes.
 */
#include "numeric/poly2.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// This file's own names, apart from those of the other tests compiled with it.
namespace poly2_test_file {

namespace {

using numeric_test::eps;
using poly_test::is_poly;
using poly_test::make;
using poly_test::close;
using poly_test::ratio;
using poly_test::section;
using poly_test::refusal_counter;

// A function with every display field set, to see which operations carry them.
poly2l decorated(std::initializer_list<long double> n, std::initializer_list<long double> d)
{
    poly2l f = ratio(n, d);
    f.val = 1;
    std::strcpy(f.caption, "G(s)");
    std::strcpy(f.timestamp, "12:00");
    std::strcpy(f.name1, "first");
    // A cleared function has 4 here, not 0, so the sample needs a value different from both.
    f.sigdig = 7;
    f.spare = 3;
    f.zoom = 1;
    f.flag = 1;
    f.mark.x = 5;
    f.param.norder = 4;
    return f;
}

// The reset state is not all zeros: sigdig rests at 4, and mark and param are compared with their
// default-constructed values. A text field counts as empty when its first character is zero, so
// bytes further on do not matter.
bool has_cleared_display_fields(const poly2l& f)
{
    return f.val == 0 && f.caption[0] == 0 && f.timestamp[0] == 0 && f.name1[0] == 0 &&
           f.name2[0] == 0 && f.sigdig == 4 && f.spare == 0 && f.zoom == 0 && f.flag == 0 &&
           f.mark == plot() && f.param == param();
}

// Looks at part of what decorated sets: name1, spare and flag are not examined, so a true result
// says nothing about them.
bool has_decorated_display_fields(const poly2l& f)
{
    return f.val == 1 && std::strcmp(f.caption, "G(s)") == 0 &&
           std::strcmp(f.timestamp, "12:00") == 0 && f.sigdig == 7 && f.zoom == 1 &&
           f.param.norder == 4 && f.mark.x == 5;
}

// |a - b| within k eps of the larger magnitude.
const complexl sample_points[] = {complexl(0, 0.5L), complexl(0.3L, 1.7L), complexl(-0.2L, 3)};

// ---------------------------------------------------------------------------------------------
// Construction and conversion

TEST(RationalConstruction, DefaultIsTheClearedZeroOverZero)
{
    const poly2l f;
    EXPECT_TRUE(is_poly(f.num, {0}));
    EXPECT_TRUE(is_poly(f.den, {0}));
    EXPECT_TRUE(has_cleared_display_fields(f));
    // Starts from a first-order denominator so that the check shows clear() resetting the
    // coefficients as well as the fields.
    poly2l g = decorated({1}, {1, 1});
    g.clear();
    EXPECT_TRUE(has_cleared_display_fields(g));
    EXPECT_TRUE(is_poly(g.den, {0}));
}

TEST(RationalConstruction, FromPolynomialsAndValues)
{
    const poly2l p(make<polyl>({1, 2}));
    EXPECT_TRUE(is_poly(p.num, {1, 2}));
    EXPECT_TRUE(is_poly(p.den, {1}));
    EXPECT_TRUE(has_cleared_display_fields(p));

    // Equal numerator and denominator collapse to 1 over 1, and a relative difference of 1e-11 in
    // one coefficient still counts as equal.
    const poly2l same(make<polyl>({1, 1}), make<polyl>({1, 1}));
    EXPECT_TRUE(is_poly(same.num, {1}) && is_poly(same.den, {1}));
    const poly2l nearly(make<polyl>({1, 1 + 1e-11L}), make<polyl>({1, 1}));
    EXPECT_TRUE(is_poly(nearly.num, {1}) && is_poly(nearly.den, {1}));
    // Two zero polynomials are equal too, yet they must stay 0 over 0 instead of turning into 1.
    const poly2l zeros(make<polyl>({0}), make<polyl>({0}));
    EXPECT_TRUE(is_poly(zeros.num, {0}) && is_poly(zeros.den, {0}));
    // A common factor is not divided out: 2 + 2s over 1 + s keeps its form although its value is 2
    // wherever it is defined.
    const poly2l kept(make<polyl>({2, 2}), make<polyl>({1, 1}));
    EXPECT_TRUE(is_poly(kept.num, {2, 2}) && is_poly(kept.den, {1, 1}));

    EXPECT_TRUE(is_poly(poly2l(1.0L).num, {1}) && is_poly(poly2l(1.0L).den, {1}));
    EXPECT_TRUE(is_poly(poly2l(0.0L).num, {0}) && is_poly(poly2l(0.0L).den, {1}));
    // The comparison is exact, so this holds only if a value this near to 1 is stored as exactly
    // 1.
    EXPECT_TRUE(is_poly(poly2l(1 + 1e-11L).num, {1}));
    EXPECT_TRUE(is_poly(poly2l(3.0L).num, {3}));
}

TEST(RationalConstruction, SectionConversionsCutAtOrderFive)
{
    // The numerator has order 7. Narrowing drops the coefficients 6 and 7 of s^6 and s^7 and sets
    // the order to 5, while the first-order denominator passes whole.
    const poly2l f = decorated({0, 1, 2, 3, 4, 5, 6, 7}, {1, 1});
    const polys2l s(f);
    EXPECT_TRUE(is_poly(s.num, {0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(is_poly(s.den, {1, 1}));
    EXPECT_EQ(s.caption[0], 0);
    EXPECT_EQ(s.val, 0);
    EXPECT_EQ(s.sigdig, 4);
    EXPECT_TRUE(s.param == param());

    // Assignment differs from construction: val, zoom, flag, mark and param come from the source,
    // while caption, sigdig and extra keep what the target had. The target gets its own values
    // first so that the two groups can be told apart.
    polys2l target;
    std::strcpy(target.caption, "section");
    target.sigdig = 9;
    target.extra = 2.5L;
    // Copying from the assignment expression checks that it yields the updated target, whose
    // sigdig is 9, and not the source, whose sigdig is 7.
    const polys2l copy = (target = f);
    EXPECT_EQ(target.param.norder, 4);
    EXPECT_EQ(target.val, 1);
    EXPECT_EQ(target.zoom, 1);
    EXPECT_EQ(target.flag, 1);
    EXPECT_EQ(target.mark.x, 5);
    EXPECT_STREQ(target.caption, "section");
    EXPECT_EQ(target.sigdig, 9);
    EXPECT_EQ(target.extra, 2.5L);
    EXPECT_TRUE(is_poly(target.num, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(copy.sigdig, 9);

    polys2l section;
    section.num = make<polysl>({1, 2});
    section.den = make<polysl>({3, 4});
    section.param.norder = 6;
    section.sigdig = 8;
    // Widening by construction does take param, unlike the narrowing constructor above, but leaves
    // sigdig at its cleared value.
    const poly2l widened(section);
    EXPECT_TRUE(is_poly(widened.num, {1, 2}) && is_poly(widened.den, {3, 4}));
    EXPECT_EQ(widened.param.norder, 6);
    EXPECT_EQ(widened.sigdig, 4);
}

TEST(RationalConstruction, ComplexTwinTakesOnlyTheCoefficients)
{
    // For the complex kind is_poly also demands imaginary parts of exactly zero, so these checks
    // cover both parts of each coefficient.
    const poly2cl c(decorated({1, 2}, {3, 4, 5}));
    EXPECT_TRUE(is_poly(c.num, {1, 2}));
    EXPECT_TRUE(is_poly(c.den, {3, 4, 5}));
    EXPECT_EQ(c.val, 0);
    EXPECT_EQ(c.sigdig, 4);
    EXPECT_EQ(c.caption[0], 0);
    EXPECT_TRUE(c.param == param());
}

TEST(RationalConstruction, RebuildResetsTheDisplayFields)
{
    const poly2l f = decorated({2, 4}, {2, 4});
    // Numerator and denominator are equal here, so the rebuild also applies the collapse to 1 over
    // 1.
    const poly2l rebuilt = make_poly2l(f);
    EXPECT_TRUE(has_cleared_display_fields(rebuilt));
    EXPECT_TRUE(is_poly(rebuilt.num, {1}) && is_poly(rebuilt.den, {1}));
}

TEST(RationalConstruction, ReciprocalInvertNegateAndComparison)
{
    poly2l f = decorated({1, 2}, {3, 4, 5});
    // reciprocal() swaps the function itself and returns the swapped value as well. A caller that
    // still needs the old function must copy it first; here the second call swaps it back.
    const poly2l r = f.reciprocal();
    EXPECT_TRUE(is_poly(f.num, {3, 4, 5}));
    EXPECT_TRUE(is_poly(r.den, {1, 2}));
    EXPECT_TRUE(has_decorated_display_fields(r));
    f.reciprocal();
    EXPECT_TRUE(is_poly(f.num, {1, 2}));
    f.invert();
    EXPECT_TRUE(is_poly(f.den, {1, 2}));
    // Restores 1 + 2s over 3 + 4s + 5s^2, which the checks below start from.
    f.invert();

    const poly2l minus = -f;
    EXPECT_TRUE(is_poly(minus.num, {-1, -2}));
    EXPECT_TRUE(is_poly(f.num, {1, 2}));
    EXPECT_TRUE(has_decorated_display_fields(minus));
    poly2l empty_num = f;
    // With order -1 there is no coefficient to negate, so slot 0 must still hold its 1 afterwards.
    empty_num.num.or = -1;
    empty_num.negate();
    EXPECT_EQ(empty_num.num.co[0], 1.0L);

    EXPECT_TRUE(f == ratio({1, 2 + 1e-12L}, {3, 4, 5}));
    EXPECT_FALSE(f == ratio({1, 2}, {3, 4, 6}));
}

// ---------------------------------------------------------------------------------------------
// Sums and differences

TEST(RationalSum, EqualDenominatorsAreRecognised)
{
    // Over a shared denominator just the numerators are added: 1/(1 + s) twice gives 2/(1 + s).
    // Cross-multiplying would have left a second-order denominator.
    poly2l f = ratio({1}, {1, 1});
    f += ratio({1}, {1, 1});
    EXPECT_TRUE(is_poly(f.num, {2}));
    EXPECT_TRUE(is_poly(f.den, {1, 1}));
}

TEST(RationalSum, FactorsOfSAreRemovedFirst)
{
    // s/(s + s^2) becomes 1/(1 + s) before the denominators are compared. Without that step they
    // would not match and the result would have a higher order.
    poly2l f = ratio({0, 1}, {0, 1, 1});
    f += ratio({1}, {1, 1});
    EXPECT_TRUE(is_poly(f.num, {2}));
    EXPECT_TRUE(is_poly(f.den, {1, 1}));
}

TEST(RationalSum, NearlyEqualDenominatorsWithinTheSumTolerance)
{
    poly2l close_enough = ratio({1}, {1, 1});
    close_enough += ratio({1}, {1, 1 + 1e-14L});
    EXPECT_TRUE(is_poly(close_enough.den, {1, 1}));
    EXPECT_TRUE(is_poly(close_enough.num, {2}));

    // Function equality accepts a coefficient difference of 1e-12, but the sum is stricter: it
    // merges denominators 1e-14 apart, keeping the left one, and cross-multiplies those 1e-12
    // apart to order 2.
    poly2l apart = ratio({1}, {1, 1});
    apart += ratio({1}, {1, 1 + 1e-12L});
    EXPECT_EQ(apart.den.or, 2);
}

TEST(RationalSum, ZeroReferenceCoefficientMatchesOnlyATinyOne)
{
    // A relative comparison has no scale when the other coefficient is zero, so an absolute limit
    // decides: 1e-301 matches zero and the left denominator is kept, while 1e-299 does not and the
    // denominators are multiplied.
    poly2l f = ratio({1}, {1e-301L, 1});
    f += ratio({1}, {0, 1});
    EXPECT_TRUE(is_poly(f.den, {1e-301L, 1}));
    poly2l g = ratio({1}, {1e-299L, 1});
    g += ratio({1}, {0, 1});
    EXPECT_EQ(g.den.or, 2);
}

TEST(RationalSum, CancellationLeavesALowerOrderNumerator)
{
    // (1 + s) - s leaves 1. The cancelled s term must lower the order to 0 and not remain as a
    // stored leading zero.
    poly2l f = ratio({1, 1}, {2, 1});
    f += ratio({0, -1}, {2, 1});
    EXPECT_TRUE(is_poly(f.num, {1}));
    EXPECT_TRUE(is_poly(f.den, {2, 1}));
}

TEST(RationalSum, NegligibleNumeratorLeadIsDropped)
{
    // Cross-multiplying gives s(2 + s) - (1 - delta)s(1 + s) = (1 + delta)s + delta s^2. The lead
    // of 1e-11 is negligible beside 1 + delta, so the numerator ends at order 1 while the
    // denominator keeps order 2.
    const long double delta = 1e-11L;
    poly2l f = ratio({0, 1}, {1, 1});
    f += ratio({0, -(1 - delta)}, {2, 1});
    EXPECT_EQ(f.num.or, 1);
    EXPECT_TRUE(numeric_test::relatively_near(f.num.co[1], 1 + delta, 64));
    EXPECT_EQ(f.den.or, 2);
}

TEST(RationalSum, ConstantsAndPolynomials)
{
    poly2l f = decorated({1}, {1, 1});
    // A constant adds its multiple of the denominator to the numerator: 1 + 2(1 + s) = 3 + 2s.
    const poly2l plus = f + 2.0L;
    EXPECT_TRUE(is_poly(plus.num, {3, 2}));
    EXPECT_TRUE(is_poly(plus.den, {1, 1}));
    EXPECT_TRUE(has_decorated_display_fields(plus));
    EXPECT_TRUE(is_poly((2.0L + f).num, {3, 2}));

    // With the constant on the left the numerator is 2(1 + s) - 1 = 1 + 2s, and the fields still
    // come from the function.
    const poly2l minus = 2.0L - f;
    EXPECT_TRUE(is_poly(minus.num, {1, 2}));
    EXPECT_TRUE(has_decorated_display_fields(minus));

    poly2l g = ratio({1}, {0, 1});  // 1/s + s does not remove a factor s first
    g += make<polyl>({0, 1});
    EXPECT_TRUE(is_poly(g.num, {1, 0, 1}));
    EXPECT_TRUE(is_poly(g.den, {0, 1}));
    // The numerator becomes 1 + s^2 - s * s, so it falls from order 2 straight to order 0.
    g -= make<polyl>({0, 1});
    EXPECT_TRUE(is_poly(g.num, {1}));

    // Complete cancellation is stored as the constant 0 of order 0, not as an empty polynomial of
    // order -1.
    poly2l h = ratio({1}, {1, 1});
    h -= ratio({1}, {1, 1});
    EXPECT_TRUE(is_poly(h.num, {0}));
}

TEST(RationalSum, SumAgreesWithTheSumOfValues)
{
    const poly2l a = ratio({1, 2}, {3, 1, 1});
    const poly2l b = ratio({-2, 0, 1}, {1, 4});
    const poly2l sum = a + b;
    const poly2l difference = a - b;
    // Comparing values keeps the test independent of how the result is scaled or reduced. None of
    // the points is a root of either denominator.
    for (const complexl& s : sample_points) {
        EXPECT_TRUE(close(sum.evaluate(s), a.evaluate(s) + b.evaluate(s)));
        EXPECT_TRUE(close(difference.evaluate(s), a.evaluate(s) - b.evaluate(s)));
    }
    // Target and operand are the same object, so a sum that overwrote the numerator before it had
    // finished reading it would miss the doubled value.
    poly2l self = a;
    self += self;
    EXPECT_TRUE(close(self.evaluate(sample_points[1]), 2.0L * a.evaluate(sample_points[1])));
}

// ---------------------------------------------------------------------------------------------
// Products, quotients and parallel combination

TEST(RationalProduct, MatchingFactorsCancel)
{
    const poly2l f = ratio({1, 1}, {2, 1});
    // Each numerator is matched against the other function's denominator. Here both pairs cancel;
    // in the next product one pair does, which leaves (3 + s)/(2 + s).
    const poly2l one = f * ratio({2, 1}, {1, 1});
    EXPECT_TRUE(is_poly(one.num, {1}) && is_poly(one.den, {1}));
    const poly2l partial = f * ratio({3, 1}, {1, 1});
    EXPECT_TRUE(is_poly(partial.num, {3, 1}) && is_poly(partial.den, {2, 1}));
    // Nothing matches, so everything is multiplied out: (1 + s)(3 + s) = 3 + 4s + s^2 over (2 +
    // s)(4 + s) = 8 + 6s + s^2.
    const poly2l full = f * ratio({3, 1}, {4, 1});
    EXPECT_TRUE(is_poly(full.num, {3, 4, 1}) && is_poly(full.den, {8, 6, 1}));
    // 1 and 1 + 2e-10 are too far apart to count as the same factor, so the numerator reaches
    // order 2.
    const poly2l apart = f * ratio({3, 1}, {1, 1 + 2e-10L});
    EXPECT_EQ(apart.num.or, 2);
}

TEST(RationalProduct, QuotientsAndPolynomialFactors)
{
    const poly2l f = decorated({1, 1}, {2, 1});
    const poly2l self = f / f;
    EXPECT_TRUE(is_poly(self.num, {1}) && is_poly(self.den, {1}));
    EXPECT_TRUE(has_decorated_display_fields(self));

    // A polynomial divisor cancels against the numerator and a polynomial factor against the
    // denominator. When nothing matches, as with 3 + s, it is multiplied in.
    poly2l g = f;
    g /= make<polyl>({1, 1});
    EXPECT_TRUE(is_poly(g.num, {1}) && is_poly(g.den, {2, 1}));
    poly2l h = f;
    h *= make<polyl>({2, 1});
    EXPECT_TRUE(is_poly(h.num, {1, 1}) && is_poly(h.den, {1}));
    poly2l k = f;
    k *= make<polyl>({3, 1});
    EXPECT_TRUE(is_poly(k.num, {3, 4, 1}) && is_poly(k.den, {2, 1}));

    // Unlike the quotient of two functions above, dividing by a polynomial with the binary
    // operator returns cleared fields.
    const poly2l by_poly = f / make<polyl>({3, 1});
    EXPECT_TRUE(is_poly(by_poly.den, {6, 5, 1}));
    EXPECT_TRUE(has_cleared_display_fields(by_poly));
}

TEST(RationalProduct, ScalingByConstants)
{
    const poly2l f = decorated({1, 1}, {2, 1});
    const poly2l times = f * 3.0L;
    EXPECT_TRUE(is_poly(times.num, {3, 3}));
    EXPECT_TRUE(has_decorated_display_fields(times));
    // Scaling by zero clears the coefficients but keeps the order, so the result is {0, 0} and not
    // the order-0 zero that a cancelled sum leaves.
    EXPECT_TRUE(is_poly((f * 0.0L).num, {0, 0}));

    // A zero divisor is ignored as far as the coefficients go, but the returned function has its
    // display fields reset.
    const poly2l by_zero = f / 0.0L;
    EXPECT_TRUE(is_poly(by_zero.num, {1, 1}) && is_poly(by_zero.den, {2, 1}));
    EXPECT_TRUE(has_cleared_display_fields(by_zero));
    // After the division both parts are equal, so the result collapses to 1 over 1.
    const poly2l collapses = ratio({2, 2}, {1, 1}) / 2.0L;
    EXPECT_TRUE(is_poly(collapses.num, {1}) && is_poly(collapses.den, {1}));

    polys2l s;
    s.num = make<polysl>({1, 2});
    s.sigdig = 6;
    EXPECT_TRUE(is_poly((2.0L * s).num, {2, 4}));
    EXPECT_TRUE(is_poly((s * 2.0L).num, {2, 4}));
    EXPECT_EQ((s * 2.0L).sigdig, 6);
}

TEST(RationalProduct, ProductAndQuotientAgreeWithValues)
{
    const poly2l a = ratio({1, 2}, {3, 1, 1});
    const poly2l b = ratio({-2, 0, 1}, {1, 4});
    const poly2l product = a * b;
    // The numerator of b, s^2 - 2, has only real roots, so b is not zero at the complex sample
    // points and the expected quotient is defined.
    const poly2l quotient = a / b;
    for (const complexl& s : sample_points) {
        EXPECT_TRUE(close(product.evaluate(s), a.evaluate(s) * b.evaluate(s)));
        EXPECT_TRUE(close(quotient.evaluate(s), a.evaluate(s) / b.evaluate(s)));
    }
}

TEST(RationalProduct, ProductThatWouldNotFitLeavesTheFunction)
{
    // The numerator product has order 152 and would fit polyl's limit of 203, but the denominator
    // product would not. Neither part may change, since a half-applied product would be a
    // different function.
    poly2l f;
    f.num = polyl(150, 1.0L);
    f.den = polyl(150, 2.0L);
    const poly2l before = f;
    refusal_counter counter;
    f *= ratio({1, 0, 3},
               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_GE(counter.count(), 1);
    EXPECT_EQ(f.num.or, 150);
    EXPECT_EQ(f.den.or, 150);
    EXPECT_TRUE(f == before);

    // The denominators differ, so the sum needs their product, which again exceeds the capacity;
    // the left operand must survive here too.
    poly2l g = f;
    g += ratio(
        {1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1});
    EXPECT_TRUE(g == before);
}

TEST(RationalParallel, ZeroOperandsAreSkipped)
{
    // A zero given as 0 over 1, as a polynomial or as a constant leaves the function alone,
    // although ab/(a + b) would give zero.
    const poly2l f = ratio({1, 1}, {2, 1});
    poly2l a = f;
    a.parallel_with(ratio({0}, {1}));
    EXPECT_TRUE(a == f);
    a.parallel_with(make<polyl>({0}));
    EXPECT_TRUE(a == f);
    a.parallel_with(0.0L);
    EXPECT_TRUE(a == f);

    // A zero numerator over 1 + s is not skipped. The denominator becomes n1 d2 + n2 d1 = (1 +
    // s)(1 + s) + 0, which is the 1 + 2s + s^2 expected here.
    poly2l b = f;
    b.parallel_with(ratio({0}, {1, 1}));
    EXPECT_TRUE(is_poly(b.num, {0}));
    EXPECT_TRUE(is_poly(b.den, {1, 2, 1}));
}

TEST(RationalParallel, CombinationIsNotNormalised)
{
    // n1 n2 over n1 d2 + n2 d1 gives 2 * 2 over 2 + 2. The equal parts stay 4 over 4, where the
    // constructor and the product would reduce them to 1 over 1.
    const poly2l two = parallel(ratio({2}, {1}), ratio({2}, {1}));
    EXPECT_TRUE(is_poly(two.num, {4}));
    EXPECT_TRUE(is_poly(two.den, {4}));

    poly2l f = ratio({2}, {1});
    f.parallel_with(make<polyl>({2}));
    EXPECT_TRUE(is_poly(f.num, {4}) && is_poly(f.den, {4}));
    poly2l g = ratio({2}, {1});
    g.parallel_with(2.0L);
    EXPECT_TRUE(is_poly(g.num, {4}) && is_poly(g.den, {4}));
}

TEST(RationalParallel, AgreesWithTheParallelFormula)
{
    const poly2l a = ratio({1, 2}, {3, 1, 1});
    const poly2l b = ratio({-2, 0, 1}, {1, 4});
    const poly2l both = parallel(a, b);
    // A function in parallel with itself has half its value, and the call must cope with its
    // operand being the target.
    poly2l self = a;
    self.parallel_with(self);
    for (const complexl& s : sample_points) {
        const complexl x = a.evaluate(s);
        const complexl y = b.evaluate(s);
        EXPECT_TRUE(close(both.evaluate(s), x * y / (x + y)));
        EXPECT_TRUE(close(self.evaluate(s), x * 0.5L));
    }
}

// ---------------------------------------------------------------------------------------------
// Sections and complex rational functions

TEST(SectionProduct, CancelsLikeTheRationalProduct)
{
    polys2l s;
    s.num = make<polysl>({1, 1});
    s.den = make<polysl>({2, 1});
    s.sigdig = 7;
    polys2l t;
    t.num = make<polysl>({2, 1});
    t.den = make<polysl>({1, 1});
    polys2l one = s;
    one.multiply_by(t);
    EXPECT_TRUE(is_poly(one.num, {1}) && is_poly(one.den, {1}));
    EXPECT_EQ(one.sigdig, 7);

    // The factor is cut to order 5; its product with s + 1 would not fit: refused, unchanged.
    polys2l refused = s;
    refusal_counter counter;
    refused *= ratio({1, 1, 1, 1, 1, 1, 1}, {1});
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(is_poly(refused.num, {1, 1}));
    EXPECT_TRUE(is_poly(refused.den, {2, 1}));
    // No factor matches, and (1 + s)(1 + 2s) = 1 + 3s + 2s^2 over 3(2 + s) = 6 + 3s stays within
    // order 5.
    polys2l fits = s;
    fits *= ratio({1, 2}, {3});
    EXPECT_TRUE(is_poly(fits.num, {1, 3, 2}));
    EXPECT_TRUE(is_poly(fits.den, {6, 3}));
}

TEST(SectionProduct, OperandAboveOrderFiveLosesItsHighCoefficients)
{
    polys2l s;
    s.num = make<polysl>({1});
    s.den = make<polysl>({1});
    // Multiplying a section equal to 1 exposes the cut factor itself: the 7 at s^6 is gone and the
    // 2 at s^5 is now the lead.
    s *= ratio({1, 0, 0, 0, 0, 2, 7}, {1});
    EXPECT_TRUE(is_poly(s.num, {1, 0, 0, 0, 0, 2}));
}

TEST(ComplexRationalSum, FollowsTheRealRules)
{
    // The two-argument polycl constructor takes the coefficient of s first and the constant
    // second, the reverse of the lists given to make.
    poly2cl f(polycl(cl_one), polycl(cl_one, cl_one));
    f += poly2cl(polycl(cl_one), polycl(cl_one, cl_one));
    EXPECT_TRUE(is_poly(f.num, {2}));
    EXPECT_TRUE(is_poly(f.den, {1, 1}));

    const poly2cl a(polycl(complexl(0, 1), complexl(1, 0)), polycl(cl_one, complexl(2, 1)));
    const poly2cl b(polycl(complexl(3, 0)), polycl(cl_one, complexl(0, -1)));
    poly2cl sum = a;
    sum += b;
    ASSERT_EQ(sum.den.or, 2);
    // Value at a point by direct evaluation of the complex coefficients.
    auto value = [](const polycl& p, complexl s) {
        complexl v = cl_zero;
        // Horner's scheme from the highest coefficient down; an empty polynomial would give zero.
        for (int i = p.or; i >= 0; --i) v = v * s + p.co[i];
        return v;
    };
    const complexl s(0.4L, 1.1L);
    const complexl expected = value(a.num, s) / value(a.den, s) + value(b.num, s) / value(b.den, s);
    EXPECT_TRUE(close(value(sum.num, s) / value(sum.den, s), expected));

    // Builds s(s + 1), so that s/(s^2 + s) must lose its factor s before it matches the
    // denominator s + 1 and the numerators add to 2.
    polycl s_squared_plus_s(cl_one, cl_zero);
    s_squared_plus_s *= polycl(cl_one, cl_one);
    poly2cl with_s(polycl(cl_one, cl_zero), s_squared_plus_s);
    with_s += poly2cl(polycl(cl_one), polycl(cl_one, cl_one));
    EXPECT_TRUE(is_poly(with_s.num, {2}));
}

}  // namespace

}  // namespace poly2_test_file

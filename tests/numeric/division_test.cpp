/*
 * Checks polynomial long division and the operations near it: division by a constant, adding a
 * polynomial to a section, and the derivative of a rational function. Coefficients are listed from
 * the constant term up, so {2, 3, 1} is s^2 + 3 s + 2. A division returns its quotient in num and
 * its remainder in den. The table runs each case through the extended and the short polynomial
 * kinds with the same expected result, and the separate rule tests cover order -1, negligible
 * remainders and a case where the two kinds differ.
 */
#include "numeric/poly2.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"

#include <gtest/gtest.h>

namespace {

using numeric_test::eps;
using poly_test::is_poly;
using poly_test::make;

// One division with both results. For example, s^2 + 1 by s + 1 is {1, 0, 1} by {1, 1}, with
// quotient {-1, 1} and remainder {2}, because (s - 1)(s + 1) + 2 = s^2 + 1.
struct DivisionCase {
    const char* name;
    std::vector<long double> dividend;
    std::vector<long double> divisor;
    std::vector<long double> quotient;
    std::vector<long double> remainder;
};

void PrintTo(const DivisionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The order is the list's length less one, with zeros at the end kept, so {1, 1, 0} becomes a
// polynomial of order 2 with a zero lead. The list must fit into co.
template <class P>
P from(const std::vector<long double>& c)
{
    P p;
    p.or = static_cast<int>(c.size()) - 1;
    for (int i = 0; i <= p.or; ++i) p.co[i] = c[i];
    return p;
}

template <class P>
::testing::AssertionResult equal_to(const P& p, const std::vector<long double>& c)
{
    const P expected = from<P>(c);
    // The order is compared before the coefficients, so a result with a stored zero lead fails
    // even when its value is right.
    if (p.or == expected.or) {
        bool same = true;
        for (int i = 0; i <= p.or; ++i) same = same && p.co[i] == expected.co[i];
        if (same) return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "order " << p.or << ":";
    // Coefficients are printed as doubles, so a mismatch in the last extended bits may not show in
    // the message.
    for (int i = 0; i <= p.or; ++i) failure << " " << static_cast<double>(p.co[i]);
    return failure;
}

class LongDivision : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(LongDivision, QuotientAndRemainderInBothKinds)
{
    const DivisionCase& c = GetParam();
    const poly2l wide = divide(from<polyl>(c.dividend), from<polyl>(c.divisor));
    EXPECT_TRUE(equal_to(wide.num, c.quotient));
    EXPECT_TRUE(equal_to(wide.den, c.remainder));
    const polys2l narrow = divide(from<polysl>(c.dividend), from<polysl>(c.divisor));
    EXPECT_TRUE(equal_to(narrow.num, c.quotient));
    EXPECT_TRUE(equal_to(narrow.den, c.remainder));
}

// In cubic_by_quadratic, (4 s + 3)(s^2 + 1) = 4 s^3 + 3 s^2 + 4 s + 3, which leaves -2 s - 2 of
// the dividend. A zero divisor acts like 1: the dividend comes back as the quotient with remainder
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongDivision,
    ::testing::Values(
        DivisionCase{"exact", {2, 3, 1}, {1, 1}, {2, 1}, {0}},
        DivisionCase{"with_remainder", {1, 0, 1}, {1, 1}, {-1, 1}, {2}},
        DivisionCase{"by_two", {2, 4, 6}, {2}, {1, 2, 3}, {0}},
        DivisionCase{"by_one", {2, 4, 6}, {1}, {2, 4, 6}, {0}},
        DivisionCase{"by_zero", {2, 4, 6}, {0}, {2, 4, 6}, {0}},
        DivisionCase{"lower_order_gives_the_divisor", {0, 1}, {1, 0, 1}, {0}, {1, 0, 1}},
        DivisionCase{"zero_dividend", {0}, {1, 1}, {0}, {0}},
        DivisionCase{"stored_leading_zeros", {2, 3, 1, 0}, {1, 1, 0}, {2, 1}, {0}},
        DivisionCase{"cubic_by_quadratic", {1, 2, 3, 4}, {1, 0, 1}, {3, 4}, {-2, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongDivisionRules, NegativeOrdersCountAsTheZeroConstant)
{
    // The coefficients 5 stay stored while the order says there are none, so a division that read
    // them would give a visibly wrong result.
    polyl empty_poly = make<polyl>({5, 5});
    empty_poly.or = -1;
    const poly2l a = divide(empty_poly, make<polyl>({1, 1}));
    EXPECT_TRUE(is_poly(a.num, {0}) && is_poly(a.den, {0}));
    const poly2l b = divide(make<polyl>({2, 4}), empty_poly);
    EXPECT_TRUE(is_poly(b.num, {2, 4}) && is_poly(b.den, {0}));
    EXPECT_EQ(b.sigdig, 4);
    EXPECT_EQ(b.val, 0);
}

// A top remainder residue larger than 1 but below 1e-15 of the remainder's magnitude sum: the
// extended division keeps the position, the short one drops it.
TEST(LongDivisionRules, RemainderTopResidueRuleDiffersBetweenTheKinds)
{
    // (s^3 + 3 s + 1e18) / s^2 = s, remainder 3 s + 1e18.
    const long double big = 1e18L;
    const polyl dividend = make<polyl>({big, 3, 0, 1});  // s^3 + 3 s + 1e18
    const polyl divisor = make<polyl>({0, 0, 1});        // s^2
    const poly2l wide = divide(dividend, divisor);
    EXPECT_TRUE(is_poly(wide.num, {0, 1}));
    EXPECT_TRUE(is_poly(wide.den, {big, 3}));  // 3 > 1 and 3/1e18 < 1e-15: kept
    const polys2l narrow = divide(make<polysl>({big, 3, 0, 1}), make<polysl>({0, 0, 1}));
    EXPECT_TRUE(is_poly(narrow.den, {big}));  // dropped
}

TEST(LongDivisionRules, TinyRemainderBecomesExactlyZero)
{
    // (s^2 + 1e-21) / s is s with a remainder of 1e-21, and that residue must come back as a plain
    // 0.
    const poly2l r = divide(make<polyl>({1e-21L, 0, 1}), make<polyl>({0, 1}));
    EXPECT_TRUE(is_poly(r.num, {0, 1}));
    EXPECT_TRUE(is_poly(r.den, {0}));
}

// Outside truth: A = Q*B + R for a division with a remainder.
TEST(LongDivisionRules, QuotientTimesDivisorPlusRemainderRestoresTheDividend)
{
    const polyl a = make<polyl>({0.5L, -1.25L, 3, 0.75L, 2, -1});
    const polyl b = make<polyl>({1.5L, 0.25L, 2});
    const poly2l qr = divide(a, b);
    const polyl back = qr.num * b + qr.den;
    // A fatal check, because the loop below compares coefficients by index and means nothing if
    // the orders differ.
    ASSERT_EQ(back.or, a.or);
    for (int i = 0; i <= a.or; ++i)
        EXPECT_TRUE(numeric_test::near_abs(back.co[i], a.co[i], 64 * eps * 4)) << i;
}

TEST(ShortDivisionByConstant, MultipliesByTheReciprocal)
{
    // The reciprocal 0.5 is exact, so the products 1 and 2 are too. A zero divisor leaves the
    // polynomial unchanged.
    EXPECT_TRUE(is_poly(make<polysl>({2, 4}) / 2.0L, {1, 2}));
    EXPECT_TRUE(is_poly(make<polysl>({2, 4}) / 0.0L, {2, 4}));
}

TEST(SectionPlusPolynomial, RemovesCommonFactorsS)
{
    polys2l s;
    s.num = make<polysl>({0, 1});
    s.den = make<polysl>({0, 1, 1});
    // s/(s + s^2) + 1 = (2 s + s^2)/(s + s^2), and the common factor s then cancels to give (2 +
    // s)/(1 + s). The copy shows that the operator also returns the reduced section.
    const polys2l copy = s += make<polysl>({1});
    EXPECT_TRUE(is_poly(s.num, {2, 1}));
    EXPECT_TRUE(is_poly(s.den, {1, 1}));
    EXPECT_TRUE(is_poly(copy.num, {2, 1}));
}

TEST(SectionPlusPolynomial, DropsALeadNegligibleAgainstTheLargerLead)
{
    // (5 - s)/(1 + (0.001 + 1e-11) s) + 1000: the s coefficient 1e-8 survives the sum's own
    // tolerance but is below 1e-10 of the larger lead, 1000.
    polys2l s;
    s.num = make<polysl>({5, -1});
    s.den = make<polysl>({1, 0.001L + 1e-11L});
    // The new numerator is 5 - s + 1000 + (1 + 1e-8) s = 1005 + 1e-8 s, so the s terms cancel
    // almost completely. Dropping what remains leaves the constant 1005, while the denominator
    // keeps its order of 1.
    s += make<polysl>({1000});
    EXPECT_EQ(s.num.or, 0);
    EXPECT_EQ(s.num.co[0], 1005.0L);
    EXPECT_EQ(s.den.or, 1);
}

TEST(Derivative, OfARationalFunction)
{
    poly2l f;
    f.num = make<polyl>({1});
    f.den = make<polyl>({1, 1});
    f.sigdig = 9;
    // The derivative of 1/(s + 1) is -1/(s + 1)^2, and the denominator is expected multiplied out.
    // The sigdig of f must carry over to the result.
    const poly2l d = derivative(f);
    EXPECT_TRUE(is_poly(d.num, {-1}));
    EXPECT_TRUE(is_poly(d.den, {1, 2, 1}));
    EXPECT_EQ(d.sigdig, 9);
    // (0.5 s^2 + 2 s + 1)/(s^2 + s + 3): by the quotient rule worked by hand,
    // D N' - D' N = -1.5 s^2 + s + 5 and D^2 = s^4 + 2 s^3 + 7 s^2 + 6 s + 9.
    poly2l g;
    g.num = make<polyl>({1, 2, 0.5L});
    g.den = make<polyl>({3, 1, 1});
    const poly2l dg = derivative(g);
    // D N' = s^3 + 3 s^2 + 5 s + 6 and D' N = s^3 + 4.5 s^2 + 4 s + 1, so the cubic terms cancel
    // and the numerator ends at s^2.
    EXPECT_TRUE(is_poly(dg.num, {5, 1, -1.5L}));
    EXPECT_TRUE(is_poly(dg.den, {9, 6, 7, 2, 1}));
}

}  // namespace

/*
 * Checks a signed number type whose ten base-2^30 digits sit in slots 1 to 10, digit k weighing
 * radix^(exponent - k), with the sign in slot 0. Shortcuts, conversions and special cases are
 * compared digit for digit with values written out by hand or converted separately. General
 * arithmetic is checked by lifting operands and results into big-integer Exact values and bounding
 * the error on one side, as the digits are truncated, not rounded. Exact mantissas compare only
 * after common_scale has brought them to one scale. Random operands come from fixed seeds, so a
 * failing index can be reproduced.
 */
#include "numeric/precise.h"
#include "numeric/exact_reference.h"
#include "numeric/guarded.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

using numeric_test::Big;
using numeric_test::eps;
using numeric_test::Exact;
using numeric_test::relatively_near;
using numeric_test::runtime;

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below. Digits are printed raw, which also makes values that are not in normal form
// readable.
void PrintTo(const precise& p, std::ostream* os)
{
    *os << "{sign " << p.digits[0] << ", digits";
    for (int k = 1; k <= 10; ++k) *os << " " << p.digits[k];
    *os << ", E " << p.exponent << ", n " << p.ndigits << "}";
}

namespace {

::testing::AssertionResult identical(const precise& a, const precise& b)
{
    // This is stricter than ==, under which zeros with different exponents are equal. Several
    // tests rely on that difference to see which operand was returned.
    if (a.is_identical(b)) return ::testing::AssertionSuccess();
    std::ostringstream os;
    PrintTo(a, &os);
    os << " is not identical to ";
    PrintTo(b, &os);
    return ::testing::AssertionFailure() << os.str();
}

// Writes the digits as given, without normalising them, and leaves the rest at the zeros of a
// default value. For example, make({1, 536870912}, 1) is 1 + 2^29/2^30 = 1.5. Callers pass at most
// ten digits, since slot 10 is the last.
precise make(std::initializer_list<std::uint64_t> leading, int e, bool negative = false)
{
    precise p;
    int k = 1;
    for (const std::uint64_t d : leading) p.digits[k++] = d;
    p.exponent = e;
    p.digits[0] = negative ? 1 : 0;
    return p;
}

// Normal-form values with all ten digits random.
class RandomPrecise {
public:
    precise next(int min_exponent = -4, int max_exponent = 4)
    {
        precise p;
        // The leading digit is drawn from 1 to radix - 1, because a zero there would break normal
        // form. It also means that no generated value is zero, so each can serve as a divisor.
        p.digits[1] = 1 + engine_() % (precise::radix - 1);
        for (int k = 2; k <= 10; ++k) p.digits[k] = engine_() % precise::radix;
        // Both ends are included: the defaults give a span of 9, remainders 0 to 8 and exponents
        // -4 to 4.
        p.exponent = min_exponent + static_cast<int>(engine_() % (max_exponent - min_exponent + 1));
        p.digits[0] = engine_() % 2;
        return p;
    }

private:
    // The fixed seed makes each new generator object start the same sequence again.
    std::mt19937_64 engine_{20240611};
};

// q = a / b is the exact quotient truncated to ten digits: q b <= a < (q + u) b, with u one unit
// of q's last digit, checked exactly.
::testing::AssertionResult quotient_is_truncated(const precise& a, const precise& b, const precise& q)
{
    Exact qb = numeric_test::product(numeric_test::exact(q), numeric_test::exact(b));
    // The last digit of q weighs radix^(q.exponent - 10), so this is u times b. Signs play no part
    // in the comparison, hence callers pass magnitudes.
    Exact ub = numeric_test::product(Exact{Big::of(1), q.exponent - 10}, numeric_test::exact(b));
    Exact dividend = numeric_test::exact(a);
    numeric_test::common_scale(qb, dividend, ub);
    // For 1/3 every digit of q is 357913941, so q b = 1 - radix^-10 and u b = 3 radix^-10; the
    // dividend 1 lies between q b and q b + u b. The strict upper bound rejects a quotient that is
    // one unit too small.
    if (qb.m <= dividend.m && dividend.m < qb.m + ub.m) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " / " << ::testing::PrintToString(b) << " = "
           << ::testing::PrintToString(q);
}

TEST(Precise, ConversionOfExactValues)
{
    EXPECT_TRUE(identical(precise(0.0L), precise()));
    EXPECT_TRUE(identical(precise(1.0L), make({1}, 1)));
    EXPECT_TRUE(identical(precise(-1.0L), make({1}, 1, true)));
    EXPECT_TRUE(identical(precise(0.5L), make({536870912}, 0)));
    EXPECT_TRUE(identical(precise(1073741824.0L), make({1}, 2)));
    // Conversion drops the sign of a floating-point zero, whereas unary minus on a precise zero
    // sets it.
    EXPECT_TRUE(identical(precise(-0.0L), precise()));
    EXPECT_TRUE(identical(precise(3), make({3}, 1)));
    EXPECT_TRUE(identical(precise(1.5), make({1, 536870912}, 1)));
    // The magnitude 2^31 does not fit in an int, so it cannot be formed by negating the argument
    // in that type. In base 2^30 it is 2 * 2^30, which gives the leading digit 2 and exponent 2.
    EXPECT_TRUE(identical(precise(std::numeric_limits<int>::min()), make({2, 0}, 2, true)));
    EXPECT_EQ(precise().ndigits, 10);
    EXPECT_EQ(precise(12345.678L).ndigits, 10);
}

TEST(Precise, RoundTripThroughExtendedIsExactInItsRange)
{
    // A 64-bit significand touches at most four 30-bit digits wherever it falls, so ten digits
    // hold it without loss. Exactness therefore depends on the scaling alone.
    const long double values[] = {
        1e-120L,  -1e-120L, 3e-150L,  0x1.0p-599L, 0x1.fffffffffffffffep-600L, 0x1.0p629L,
        1e100L,   -1e100L,  pi,       1.0L / 3.0L, 123456789.0L,              0x1p90L,
        0x1p60L,  0x1p-30L, 0x1p-60L, -0x1p-330L,  0x1.8p-331L,               7e-101L};
    for (const long double x : values) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(to_long_double(precise(x)), x);
    }
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<long double> mantissa(0.5L, 1.0L);
    // With the mantissa in [0.5, 1), x lies in [2^(e-1), 2^e), so the loop runs from 2^-599 up to
    // 2^629, one binade at a time and through every alignment to the digit boundaries.
    for (int e = -598; e <= 629; e += 1) {
        const long double x = ldexpl(mantissa(engine), e);
        const precise p(x);
        ASSERT_EQ(to_long_double(p), x) << "2^" << e;
        ASSERT_GE(p.digits[1], 1u);
        for (int k = 1; k <= 10; ++k) ASSERT_LT(p.digits[k], precise::radix);
        // The double sum rounds each term, so it can miss the correctly rounded value by a unit.
        const double dx = static_cast<double>(x);
        // The tolerance is proportional to dx and needs dx to be positive, which the mantissa
        // range ensures.
        ASSERT_NEAR(to_double(p), dx, 2 * std::numeric_limits<double>::epsilon() * dx) << e;
    }
}

TEST(Precise, PowersOfTheRadixHaveANormalLeadingDigit)
{
    // Just above a power of 2^30 the base-2^30 logarithm can round down; the digits must
    // still be below 2^30 and the value exact.
    for (int m = -20; m <= 20; ++m) {
        // The factors are 1 and its two neighbours. The lower step is eps / 2 because the spacing
        // of floating-point numbers halves below a power of two.
        for (const long double f : {1.0L, 1.0L + eps, 1.0L - eps / 2}) {
            const long double x = ldexpl(f, 30 * m);
            // This matters only for m = -20, where 2^-600 and its lower neighbour are skipped
            // while the upper neighbour is still checked.
            if (x <= 0x1p-600L) continue;  // outside the exact range
            const precise p(x);
            EXPECT_EQ(to_long_double(p), x) << m;
            for (int k = 1; k <= 10; ++k) EXPECT_LT(p.digits[k], precise::radix) << m;
        }
    }
}

TEST(Precise, ConversionFarOutsideTheExactRange)
{
    // The scale carries the relative error of an exponential there, so only nearness holds.
    for (const long double x : {1e300L, 1e-300L, 1e4000L, -1e-4000L, 1e4900L, huge_4932, 1e-4920L}) {
        const precise p(x);
        for (int k = 1; k <= 10; ++k) EXPECT_LT(p.digits[k], precise::radix);
        EXPECT_TRUE(relatively_near(to_long_double(p), x, 1e5L)) << static_cast<double>(x);
    }
}

TEST(Precise, ConversionBackBeyondTheDoubleRangeIsInfiniteNotNan)
{
    // The double scale overflows to infinity; zero digits must not turn the sum into NaN.
    EXPECT_EQ(to_double(precise(1e400L)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(to_double(precise(-1e400L)), -std::numeric_limits<double>::infinity());
    // The opposite end underflows to zero, as 1e-400 is below the smallest subnormal double.
    EXPECT_EQ(to_double(precise(1e-400L)), 0.0);
    EXPECT_TRUE(relatively_near(to_long_double(precise(1e400L)), 1e400L, 4));
}

TEST(Precise, InfinityNanAndZeroDivisorsAreGuarded)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    // Infinities become the finite limits of plus and minus p_ten_100, so later digit arithmetic
    // never meets an infinity.
    EXPECT_TRUE(identical(precise(inf), p_ten_100));
    EXPECT_TRUE(identical(precise(-inf), p_minus_ten_100));
    EXPECT_TRUE(precise(std::numeric_limits<long double>::quiet_NaN()).is_zero());
    EXPECT_TRUE(identical(sqrt(precise(-4)), p_ten_100));  // sqrtl_safe gives +infinity
    EXPECT_TRUE(identical(precise(5) / precise(), p_ten_100));
    // The sign of the dividend is not carried over: a nonzero value over zero gives the positive
    // limit either way.
    EXPECT_TRUE(identical(precise(-5) / precise(), p_ten_100));
    EXPECT_TRUE(identical(precise(5) / 0.0L, p_ten_100));
    // This fixes the order of the guards: the zero dividend has to be recognised before the zero
    // divisor, or the result would be p_ten_100.
    EXPECT_TRUE(identical(precise() / precise(), precise()));  // a zero dividend is unchanged
    const precise minus_zero = -precise();
    EXPECT_TRUE(identical(minus_zero / precise(3), minus_zero));
}

TEST(Precise, ConstantsMatchTheRunTimeConversion)
{
    const precise* constants[] = {&p_0,  &p_1,  &p_2,  &p_3,  &p_4,  &p_5,  &p_6,  &p_7,
                                  &p_8,  &p_9,  &p_10, &p_11, &p_12, &p_13, &p_14, &p_15,
                                  &p_16, &p_17, &p_18, &p_19, &p_20, &p_21, &p_22, &p_23,
                                  &p_24, &p_25, &p_26, &p_27, &p_28, &p_29, &p_30};
    // The position in the array is the integer the constant must equal, so the entries have to
    // stay in order.
    for (int n = 0; n <= 30; ++n) EXPECT_TRUE(identical(*constants[n], precise(runtime(n)))) << n;
    EXPECT_TRUE(identical(p_40, precise(runtime(40))));
    EXPECT_TRUE(identical(p_100, precise(runtime(100))));
    EXPECT_TRUE(identical(p_m1, precise(runtime(-1))));
    EXPECT_TRUE(identical(p_m2, precise(runtime(-2))));
    EXPECT_TRUE(identical(p_ten_100, precise(runtime(ten_100))));
    EXPECT_TRUE(identical(p_minus_ten_100, precise(runtime(minus_ten_100))));
    EXPECT_EQ(to_long_double(p_ten_100), ten_100);
    EXPECT_TRUE(p_1.is_one());
    EXPECT_TRUE(p_m1.is_minus_one());
}

TEST(Precise, AdditionAndSubtractionShortcuts)
{
    const precise a(pi), zero;
    EXPECT_TRUE(identical(a + (-a), zero));
    EXPECT_TRUE(identical(a - a, zero));
    EXPECT_TRUE(identical(a + zero, a));
    EXPECT_TRUE(identical(zero + a, a));
    EXPECT_TRUE(identical(zero - a, -a));
    EXPECT_TRUE(identical(a - zero, a));
    // A value 10 or more digits below the other leaves the larger unchanged.
    const precise big = make({5, 7}, 12), small = make({3}, 2);
    // The last digit of big weighs radix^(12 - 10) = radix^2 and the first of small radix^(2 - 1)
    // = radix^1, so they do not overlap. The difference is big itself, not the next value below
    // it.
    EXPECT_TRUE(identical(big + small, big));
    EXPECT_TRUE(identical(big - small, big));
    // Carries and borrows across digit boundaries.
    EXPECT_TRUE(identical(make({precise::radix - 1}, 1) + precise(1), make({1, 0}, 2)));
    // The borrow empties the leading digit, so the result has to move up one place and its
    // exponent drop from 2 to 1 to stay in normal form.
    EXPECT_TRUE(identical(make({1, 0}, 2) - precise(1), make({precise::radix - 1}, 1)));
    EXPECT_TRUE(identical(precise(2) - precise(5), precise(-3)));
    EXPECT_TRUE(identical(precise(-2) + precise(5), precise(3)));
    EXPECT_TRUE(identical(precise(-2) - precise(5), precise(-7)));
    EXPECT_TRUE(identical(precise(0.75L) - precise(0.25L), precise(0.5L)));
}

TEST(Precise, MultiplicationAndDivisionShortcuts)
{
    // The zero carries the unusual exponent 7, so a freshly built zero would not pass as identical
    // to it.
    const precise x(-2.75L), zero = make({}, 7);
    EXPECT_TRUE(identical(x * p_1, x));
    EXPECT_TRUE(identical(x / p_1, x));
    EXPECT_TRUE(identical(x * p_m1, -x));
    EXPECT_TRUE(identical(x / p_m1, -x));
    EXPECT_TRUE(identical(p_1 * x, x));
    EXPECT_TRUE(identical(p_m1 * x, -x));
    EXPECT_TRUE(identical(x / x, p_1));
    EXPECT_TRUE(identical(x / -x, p_m1));
    EXPECT_TRUE(identical(x * zero, zero));  // the zero operand itself, exponent included
    EXPECT_TRUE(identical(zero * x, zero));
    EXPECT_TRUE(identical(zero / x, zero));
    EXPECT_TRUE(identical(precise(6) * precise(7), precise(42)));
    EXPECT_TRUE(identical(precise(42) / precise(-6), precise(-7)));
    // A quotient by a power of two ends within the digits, here at 2^28 in the first one, so
    // truncation loses nothing and exact identity can be demanded.
    EXPECT_TRUE(identical(precise(1) / precise(4), precise(0.25L)));
    EXPECT_TRUE(identical(precise(3.0L) * 0.5L, precise(1.5L)));
    EXPECT_TRUE(identical(0.5L * precise(3.0L), precise(1.5L)));
    EXPECT_TRUE(identical(precise(3.0L) * 0.5, precise(1.5L)));
    EXPECT_TRUE(identical(precise(3.0L) / 2.0, precise(1.5L)));
    EXPECT_TRUE(identical(precise(3.0L) / 2.0L, precise(1.5L)));
}

// The products, quotients, sums and differences of random ten-digit values against the
// exact big-integer values.
TEST(Precise, ArithmeticAgreesWithExactIntegers)
{
    RandomPrecise random;
    for (int i = 0; i < 2000; ++i) {
        const precise a = random.next(), b = random.next();
        SCOPED_TRACE(i);

        // Product: never above the exact value, and low by less than the discarded columns,
        // 10 * 2^30 units of the last digit of the unnormalised product.
        {
            const precise r = abs(a) * abs(b);
            Exact exact_value = numeric_test::product(numeric_test::exact(a), numeric_test::exact(b));
            Exact got = numeric_test::exact(r);
            // Leading digits weighing radix^(a.exponent - 1) and radix^(b.exponent - 1) put the
            // tenth column of the product at this power. The column below holds nine digit
            // products under radix^2, each worth less than radix units of this column, and the
            // lower ones add little, so 10 * radix covers them.
            const int frame = a.exponent + b.exponent - 1 - 10;
            Exact tolerance{Big::of(10 * precise::radix), frame};
            numeric_test::common_scale(exact_value, got, tolerance);
            ASSERT_TRUE(got.m <= exact_value.m);
            ASSERT_TRUE(exact_value.m - got.m < tolerance.m);
            // Neither operand can be zero here, so the sign is simply the exclusive or of the two
            // signs.
            ASSERT_EQ((a * b).digits[0], a.digits[0] != b.digits[0] ? 1u : 0u);
        }
        // Quotient.
        ASSERT_TRUE(quotient_is_truncated(abs(a), abs(b), abs(a) / abs(b)));
        // Sum of magnitudes: the smaller operand's digits pushed out are dropped.
        {
            const precise s = abs(a) + abs(b);
            Exact exact_sum = numeric_test::exact(a);
            Exact other = numeric_test::exact(b);
            numeric_test::common_scale(exact_sum, other);
            // Mantissas may be added only now that both have the same scale.
            exact_sum.m = exact_sum.m + other.m;
            Exact got = numeric_test::exact(s);
            // Two units of the sum's last digit (a carry into a new leading digit drops one).
            Exact tolerance{Big::of(2), s.exponent - 10};
            numeric_test::common_scale(exact_sum, got, tolerance);
            ASSERT_TRUE(got.m <= exact_sum.m);
            ASSERT_TRUE(exact_sum.m - got.m < tolerance.m);
        }
        // Difference of magnitudes, larger minus smaller: dropping digits of the smaller
        // operand can only make it larger.
        {
            const precise big = max(abs(a), abs(b)), small = min(abs(a), abs(b));
            const precise d = big - small;
            ASSERT_EQ(d.digits[0], 0u);
            Exact exact_difference = numeric_test::exact(big);
            Exact other = numeric_test::exact(small);
            numeric_test::common_scale(exact_difference, other);
            exact_difference.m = exact_difference.m - other.m;
            Exact got = numeric_test::exact(d);
            // The unit comes from big, not from d: cancellation can give d a much smaller
            // exponent, while the digits dropped from small were lost at the scale of big.
            Exact tolerance{Big::of(2), big.exponent - 10};
            numeric_test::common_scale(exact_difference, got, tolerance);
            ASSERT_TRUE(exact_difference.m <= got.m);
            ASSERT_TRUE(got.m - exact_difference.m < tolerance.m);
        }
        // Against the 80-bit arithmetic, an independent but coarser reference.
        const long double la = to_long_double(a), lb = to_long_double(b);
        // Four units leave room for the rounding of la, lb, their product and the converted
        // result. Differences could not be held to such a bound, since cancellation magnifies the
        // rounding of la and lb.
        ASSERT_TRUE(relatively_near(to_long_double(a * b), la * lb, 4));
        ASSERT_TRUE(relatively_near(to_long_double(a / b), la / lb, 4));
        // Results stay in normal form.
        for (const precise& r : {a * b, a / b, a + b, a - b}) {
            ASSERT_LE(r.digits[0], 1u);
            // Zero is exempt, as it has no nonzero digit to lead with.
            if (!r.is_zero()) {
                ASSERT_NE(r.digits[1], 0u);
            }
            for (int k = 1; k <= 10; ++k) ASSERT_LT(r.digits[k], precise::radix);
        }
    }
}

TEST(Precise, DivisionByValuesWithSmallLeadingDigits)
{
    // A leading divisor digit of 1 makes the trial digits far too large at first.
    const precise divisors[] = {make({1, precise::radix - 1, precise::radix - 1}, 1),
                                make({1, 5}, 3), make({2}, 1), precise(3), precise(1.0L / 3.0L),
                                make({precise::radix - 1, precise::radix - 1}, -2)};
    RandomPrecise random;
    // The first divisor is just under 2 but its leading digit is 1, so a trial digit judged by
    // that digit alone comes out almost twice too large and has to be corrected down.
    for (const precise& b : divisors) {
        for (int i = 0; i < 50; ++i) {
            const precise a = abs(random.next());
            ASSERT_TRUE(quotient_is_truncated(a, b, a / b)) << i;
        }
    }
    // Quotients of small-integer fractions over a divisor whose leading digit is 1.
    const precise a = precise(57) / precise(56), b = precise(61) / precise(31);
    // Here a and b are themselves truncated fractions, so the quotient is checked against their
    // stored digits and not against 1767/3416.
    EXPECT_TRUE(quotient_is_truncated(a, b, a / b));
    // One third times three comes back just below one.
    const precise third = p_1 / p_3;
    const precise one = third * p_3;
    // Each digit of third is 357913941, and three times that is radix - 1 with no carry, so the
    // product is 1 - radix^-10.
    EXPECT_TRUE(one < p_1);
    EXPECT_TRUE(relatively_near(to_long_double(one), 1, 1));
}

TEST(Precise, Comparisons)
{
    const precise zero_a = make({}, 0), zero_b = make({}, 5), minus_zero = -precise();
    EXPECT_TRUE(zero_a == zero_b);
    // The sign counts even for zeros, unlike in floating point: negative zero is unequal to zero
    // and orders below it.
    EXPECT_FALSE(minus_zero == zero_a);
    EXPECT_TRUE(minus_zero < zero_a);
    EXPECT_TRUE(identical(minus_zero, make({}, 0, true)));
    EXPECT_TRUE(precise(2) < precise(3));
    EXPECT_TRUE(precise(-3) < precise(2));
    EXPECT_TRUE(precise(-3) < precise(-2));
    EXPECT_FALSE(precise(3) < precise(3));
    EXPECT_TRUE(precise(3) <= precise(3));
    EXPECT_TRUE(precise(4) > precise(3));
    EXPECT_TRUE(precise(3) != precise(4));
    // Against extended reals and doubles through the 80-bit conversion.
    const precise third = p_1 / p_3;
    EXPECT_TRUE(to_long_double(third) == third);
    // The digits of third go on far beyond the 64 bits of 1.0L / 3.0L, so the two are equal only
    // because the comparison is made in extended precision.
    EXPECT_TRUE(third == 1.0L / 3.0L);  // x goes to precise and back first
    EXPECT_TRUE(third < 0.34L);
    EXPECT_TRUE(third <= 0.34L);
    EXPECT_TRUE(third > 0.33L);
    EXPECT_TRUE(third != 0.5L);
    EXPECT_TRUE(precise(0.5) == 0.5);
    EXPECT_TRUE(third < 0.34);
    EXPECT_TRUE(third <= 0.34);
    EXPECT_TRUE(third > 0.33);
    EXPECT_TRUE(third >= 0.33);
    EXPECT_TRUE(precise(2) >= 2.0);
    // max and min give the second argument for equal values.
    const precise zero_c = make({}, 9);
    // The exponents 0 and 9 show which of the two equal arguments came back.
    EXPECT_TRUE(identical(max(zero_a, zero_c), zero_c));
    EXPECT_TRUE(identical(min(zero_a, zero_c), zero_c));
    EXPECT_TRUE(identical(max(precise(2), precise(5)), precise(5)));
    EXPECT_TRUE(identical(min(precise(2), precise(5)), precise(2)));
}

TEST(Precise, SignFunctionsRootsAndPowers)
{
    EXPECT_TRUE(identical(abs(precise(-7)), precise(7)));
    EXPECT_TRUE(identical(-precise(7), precise(-7)));
    EXPECT_TRUE(identical(sqrt(precise(16)), precise(4)));
    // The root is taken in extended precision, so an irrational result has about 64 correct bits,
    // not the full ten digits.
    EXPECT_TRUE(identical(sqrt(precise(2)), precise(sqrtl(runtime(2)))));
    const precise p = make({12345, 678, 91011, 1213}, 1, true);
    EXPECT_TRUE(identical(pow(p, 0.0L), p_1));
    EXPECT_TRUE(identical(pow(p_1, 7.5L), p_1));
    EXPECT_TRUE(identical(pow(p, 1.0L), p));
    // Exponents of 1, 2, -1 and -2 have to use the ten-digit operations; a detour through powl
    // would lose the lower digits of p.
    EXPECT_TRUE(identical(pow(p, 2.0L), p * p));
    EXPECT_TRUE(identical(pow(p, -1.0L), p_1 / p));
    // The order of operations matters for identity: squaring p_1 / p would truncate at other
    // points and could end in different digits.
    EXPECT_TRUE(identical(pow(p, -2.0L), p_1 / (p * p)));
    EXPECT_TRUE(identical(pow(precise(4), 0.5L), precise(2)));
    // Plain powl gives NaN for a negative base with a fractional exponent, so the expected value
    // comes from powl_signed.
    EXPECT_TRUE(identical(pow(precise(-8), 1.0L / 3), precise(powl_signed(-8, 1.0L / 3))));
}

TEST(Precise, InternalOperations)
{
    precise p = make({1, 2, 3}, 4);
    // Each shift changes p in place, so these four lines depend on their order. Moving the digits
    // down by one while raising the exponent by one keeps the value, and a shift of 12 pushes all
    // digits out, leaving zeros with exponent 4 + 12 = 16.
    EXPECT_TRUE(identical(p.shift_digits(1), make({0, 1, 2, 3}, 5)));
    EXPECT_TRUE(identical(p.shift_digits(-1), make({1, 2, 3}, 4)));
    EXPECT_TRUE(identical(p.shift_digits(0), make({1, 2, 3}, 4)));
    EXPECT_TRUE(identical(p.shift_digits(12), make({}, 16)));
    precise q = make({precise::radix - 1, 2}, 1);
    q.multiply_by_digit(2);  // the carry out of the leading digit lands in the sign slot
    // Doubling radix - 1 gives 2 radix - 2, that is a carry of 1 and a digit of radix - 2. Until
    // the caller moves that carry, slot 0 does not hold a sign.
    EXPECT_EQ(q.digits[0], 1u);
    EXPECT_EQ(q.digits[1], precise::radix - 2);
    EXPECT_EQ(q.digits[2], 4u);
    precise c;
    // Slots are wider than a digit, so a column may exceed the radix until carries are propagated:
    // 3 radix + 5 leaves 5 here and passes 3 to the slot above.
    c.digits[10] = 3 * precise::radix + 5;
    c.propagate_carries();
    EXPECT_EQ(c.digits[10], 5u);
    EXPECT_EQ(c.digits[9], 3u);
    EXPECT_TRUE(make({1}, 1).is_one());
    // This value is 1 + 2^-30, so is_one must look beyond the leading digit and the exponent.
    EXPECT_FALSE(make({1, 1}, 1).is_one());
    EXPECT_TRUE(make({1}, 1, true).is_minus_one());
    EXPECT_TRUE(precise(2).is_negative_of(precise(-2)));
    EXPECT_FALSE(precise(2).is_negative_of(precise(2)));
    EXPECT_TRUE(make({}, 3).is_zero());
    precise cleared = make({4, 5}, 3, true);
    // Clearing resets the sign and exponent as well as the digits, otherwise the result would not
    // be identical to a default value.
    cleared.clear();
    EXPECT_TRUE(identical(cleared, precise()));
}

}  // namespace

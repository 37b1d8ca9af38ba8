/*
 * Pins down what the guarded math helpers return at the edges of their domains and compares them
 * with the C runtime or closed forms elsewhere. One-argument extended helpers with a fixed result
 * share a table that drives a single parameterized test; helpers with more arguments, other types
 * or rounded results have tests of their own. Recurring conventions are positive infinity for a
 * logarithm, root or inverse function outside its domain, ten_100 at a pole, and exponents clamped
 * to 11300 in magnitude. Exact equality marks results that must not drift, and tolerances in
 * multiples of eps cover the rest.
 */
#include "numeric/guarded.h"

#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using numeric_test::runtime;
const long double inf = std::numeric_limits<long double>::infinity();
constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// Exact results of one-argument extended helpers at their special and guarded arguments.
struct ExactCase {
    const char* name;
    // The pointer type selects the long double version where a name is overloaded.
    long double (*f)(long double);
    long double x;
    long double expected;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class GuardedExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(GuardedExact, GivesTheFixedResult)
{
    const ExactCase& c = GetParam();
    const long double got = c.f(c.x);
    // Infinity is split off just for its message: a negative infinity or a NaN fails here as well.
    // Zeros compare equal whatever their sign, so the table cannot tell 0 from -0.
    if (std::isinf(c.expected)) {
        EXPECT_EQ(got, c.expected) << "positive infinity expected";
    } else {
        EXPECT_EQ(got, c.expected);
    }
}

// Rounding rows behave like ceil(x - 0.5): 2.5 gives 2 and -2.5 gives -3. factoriall rounds its
// argument the same way, so 12.5 still gives 12!, and a negative argument gives -1. Near a pole
// the reciprocal functions return 1/x for tiny arguments and ten_100 at zero itself, while far out
// they settle on their limits, such as 1 for cothl_safe at 51.
const ExactCase exact_cases[] = {
    {"logl_safe_of_1", logl_safe, 1, 0},
    {"logl_safe_of_0", logl_safe, 0, inf},
    {"logl_safe_of_minus_3", logl_safe, -3, inf},
    {"log10l_safe_of_1", log10l_safe, 1, 0},
    {"log10l_safe_of_0", log10l_safe, 0, inf},
    {"log10l_safe_of_minus_1", log10l_safe, -1, inf},
    {"log2l_safe_of_1", log2l_safe, 1, 0},
    {"log2l_safe_of_minus_1", log2l_safe, -1, inf},
    {"sqrtl_safe_of_minus_zero", sqrtl_safe, -0.0L, 0},
    {"sqrtl_safe_of_minus_4", sqrtl_safe, -4, inf},
    {"sqrtl_safe_of_9", sqrtl_safe, 9, 3},
    {"sqrtl_signed_of_minus_9", sqrtl_signed, -9, -3},
    {"sqrt_abs_of_minus_16", sqrt_abs, -16, 4},
    {"acosl_safe_of_0", acosl_safe, 0, pi_2},
    {"acosl_safe_above_1", acosl_safe, 1.0000001L, inf},
    {"asinl_safe_of_minus_2", asinl_safe, -2, inf},
    {"asinl_safe_of_0", asinl_safe, 0, 0},
    {"secl_where_cos_is_1", secl, 0, 1},
    {"cscl_of_0", cscl, 0, ten_100},
    {"cotl_of_0", cotl, 0, ten_100},
    {"roundl_nearest_2_5", roundl_nearest, 2.5L, 2},
    {"roundl_nearest_minus_2_5", roundl_nearest, -2.5L, -3},
    {"roundl_nearest_3_5", roundl_nearest, 3.5L, 3},
    {"roundl_nearest_2_6", roundl_nearest, 2.6L, 3},
    {"expl_clamped_of_0", expl_clamped, 0, 1},
    {"sinhl_c_of_0", sinhl_c, 0, 0},
    {"coshl_c_of_0", coshl_c, 0, 1},
    {"tanhl_c_of_0", tanhl_c, 0, 0},
    {"sechl_safe_of_6000", sechl_safe, 6000, 0},
    {"sechl_safe_of_1e_11", sechl_safe, 1e-11L, 1},
    {"sechl_safe_of_0", sechl_safe, 0, 1},
    {"cschl_safe_of_minus_6000", cschl_safe, -6000, 0},
    {"cschl_safe_of_0", cschl_safe, 0, ten_100},
    {"cschl_safe_of_1e_12", cschl_safe, 1e-12L, c_1 / 1e-12L},
    {"cothl_safe_of_0", cothl_safe, 0, ten_100},
    {"cothl_safe_of_51", cothl_safe, 51, 1},
    {"cothl_safe_of_minus_51", cothl_safe, -51, -1},
    {"cothl_safe_of_1e_11", cothl_safe, 1e-11L, c_1 / 1e-11L},
    {"sinhcl_of_0", sinhcl, 0, 1},
    {"sincl_of_0", sincl, 0, 1},
    {"asinhl_safe_of_0", asinhl_safe, 0, 0},
    {"acoshl_safe_of_1", acoshl_safe, 1, 0},
    {"acoshl_safe_of_0_5", acoshl_safe, 0.5L, inf},
    {"atanhl_safe_of_0", atanhl_safe, 0, 0},
    {"atanhl_safe_of_minus_1", atanhl_safe, -1, inf},
    {"pow10l_of_0", pow10l, 0, 1},
    {"factoriall_of_12_4", factoriall, 12.4L, 479001600},
    {"factoriall_of_12_5_ties_down", factoriall, 12.5L, 479001600},
    {"factoriall_of_13", factoriall, 13, 6227020800.0L},
    {"factoriall_of_minus_2", factoriall, -2, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, GuardedExact, ::testing::ValuesIn(exact_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Guarded, NoDomainErrorGivesNegativeInfinityOrNan)
{
    for (const long double x : {0.0L, -0.0L, -1.0L, -1e300L}) {
        EXPECT_EQ(logl_safe(x), inf);
        EXPECT_EQ(log10l_safe(x), inf);  // positive, not the negative limit
        EXPECT_EQ(log2l_safe(x), inf);
        EXPECT_EQ(logl_base(x, 10), inf);
        // The cast picks the double overload; the long double one returns a finite floor for these
        // arguments instead of infinity.
        EXPECT_EQ(db20(static_cast<double>(x)), inf);
    }
}

TEST(Guarded, LogarithmsAgreeWithTheRuntime)
{
    EXPECT_LD_NEAR(logl_base(8, 2), 3, 4 * eps * 3);
    // Base 1 has logarithm 0 and cannot be divided by, so the argument itself comes back; a base
    // of zero or less gives infinity.
    EXPECT_EQ(logl_base(8, 1), 8);
    EXPECT_EQ(logl_base(8, 0), inf);
    EXPECT_EQ(logl_base(1, 5), 0);
    EXPECT_EQ(log_base(8.0, 1.0), 8);
    EXPECT_EQ(log_base(8.0, -2.0), inf);
    EXPECT_EQ(log_base(1.0, 7.0), 0);
    EXPECT_NEAR(log_base(1000.0, 10.0), 3, 4 * std::numeric_limits<double>::epsilon() * 3);
    EXPECT_LD_NEAR(log2l_safe(1024), 10, 4 * eps * 10);
    EXPECT_EQ(log10l_safe(1000), log10l(runtime(1000)));
}

TEST(Guarded, RoundingTiesGoDown)
{
    EXPECT_EQ(round_nearest(2.5), 2);
    EXPECT_EQ(round_nearest(-2.5), -3);
    EXPECT_EQ(round_nearest(2.6), 3);
    EXPECT_EQ(round_nearest(7.0), 7);
    // The tie between -1 and 0 goes to the lower value, not to the even one or away from zero in
    // general: 3.5 below goes to 3.
    EXPECT_EQ(iround(-0.5), -1);
    EXPECT_EQ(iround(3.5), 3);
    EXPECT_EQ(iroundl(-7.4L), -7);
}

TEST(Guarded, IntegerConversionsSaturateAndNeverLeaveTheIntRange)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(iroundl(inf), int_max);
    EXPECT_EQ(iroundl(-inf), int_min);
    EXPECT_EQ(iroundl(nan), 0);
    EXPECT_EQ(iroundl(1e30L), int_max);
    EXPECT_EQ(iroundl(-1e30L), int_min);
    // The two ends of the int range are themselves representable and must come through unchanged,
    // not just as the result of saturation.
    EXPECT_EQ(iroundl(2147483647.0L), int_max);
    EXPECT_EQ(iroundl(-2147483648.0L), int_min);
    EXPECT_EQ(iround(std::numeric_limits<double>::infinity()), int_max);
    EXPECT_EQ(iround(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(isqrt_round(-4), 0);  // outside its domain: the NaN root becomes 0
    EXPECT_EQ(isqrt_round(10), 3);
    EXPECT_EQ(isqrt_round(12), 3);
    // The product of a huge factorial overflows to infinity and stays there.
    EXPECT_EQ(factoriall(1e30L), inf);
    EXPECT_EQ(factoriall(nan), 1);  // NaN rounds to 0, and 0! is 1
}

TEST(Guarded, AbsoluteValueAndSignedZeros)
{
    // The helpers differ on negative zero: absl clears the sign bit and fabsd keeps it. Since -0.0
    // == 0.0, signbit is needed to see this.
    EXPECT_FALSE(std::signbit(absl(-0.0L)));
    EXPECT_TRUE(std::signbit(fabsd(-0.0)));
    EXPECT_EQ(absl(-3.5L), 3.5L);
    EXPECT_EQ(fabsd(-3.5), 3.5L);
}

TEST(Guarded, TiesReturnTheSecondOperand)
{
    // Zeros of opposite sign compare equal, so the sign bit of the result reveals which operand
    // was returned. Callers that swap the arguments can therefore change the sign of a zero.
    EXPECT_TRUE(std::signbit(minl(0.0L, -0.0L)));
    EXPECT_FALSE(std::signbit(minl(-0.0L, 0.0L)));
    EXPECT_TRUE(std::signbit(maxl(0.0L, -0.0L)));
    EXPECT_TRUE(std::signbit(mind(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(maxdl(0.0, -0.0L)));
    EXPECT_TRUE(std::signbit(minld(0.0L, -0.0)));
    EXPECT_EQ(minl(1, 2), 1);
    EXPECT_EQ(maxl(1, 2), 2);
    EXPECT_EQ(maxld(5, 2.0), 5);
    EXPECT_EQ(mindl(5.0, 2), 2);
    EXPECT_EQ(imin(3, -3), -3);
    EXPECT_EQ(imax(3, -3), 3);
    EXPECT_EQ(imax4(1, 9, -4, 7), 9);
    EXPECT_EQ(max3d(1, 9, 4), 9);
    EXPECT_EQ(min3d(1, 9, -4), -4);
}

TEST(Guarded, IminRange)
{
    const int p[] = {5, 3, 8, -2, 7};
    // Both bounds are inclusive: 0 to 2 covers 5, 3 and 8. An empty range gives int_max, which
    // leaves a further minimum unaffected.
    EXPECT_EQ(imin_range(p, 0, 4), -2);
    EXPECT_EQ(imin_range(p, 0, 2), 3);
    EXPECT_EQ(imin_range(p, 4, 4), 7);
    EXPECT_EQ(imin_range(p, 3, 2), int_max);
}

TEST(Guarded, IntegerPowersOfExtendedValues)
{
    // A zero base gives 0 even for a negative exponent, where the mathematical power has a pole.
    EXPECT_EQ(powl_int(0, -3), 0);
    EXPECT_EQ(powl_int(1, -50), 1);
    EXPECT_EQ(powl_int(2, -10), 1.0L / 1024);
    EXPECT_EQ(powl_int(3, 0), 1);
    EXPECT_EQ(powl_int(3, 4), 81);
    EXPECT_EQ(powl_int(3, -4), 1.0L / 81);
    EXPECT_EQ(powl_int(2, 8), 256);
    EXPECT_EQ(powl_int(2, -8), 1.0L / 256);
    EXPECT_EQ(powl_int(-2, 7), -128);
    EXPECT_EQ(powl_int(2, 20), 1048576);
    // A negative exponent builds the positive power first and then inverts it: 1e-60 to the fifth
    // is 1e-300, whose reciprocal is 1e300. The next two lines show the limits of that order of
    // steps.
    EXPECT_TRUE(relatively_near(powl_int(1e-60L, -5), 1e300L, 16));
    EXPECT_EQ(powl_int(1e30L, -5), 0);           // the product 1e150 reaches the guard
    EXPECT_EQ(powl_int(1e-1000L, -5), ten_100);  // the product underflows to zero
    // Beyond |n| = 20 the power goes through the clamped exponential.
    EXPECT_LD_NEAR(powl_int(-2, 21), -2097152.0L, 2097152.0L * 64 * eps);
    // The exponential sees the magnitude of the base, so the sign must be put back by the parity
    // of n: negative for 21, positive for 22.
    EXPECT_GT(powl_int(-2, 22), 0);
    EXPECT_LD_NEAR(powl_int(1.5L, 40), powl(1.5L, 40), powl(1.5L, 40) * 256 * eps);
    // -int_min does not fit an int, so |n| needs care; the resulting exponent is far below -11300
    // and ends at the clamp.
    EXPECT_EQ(powl_int(10, int_min), expl(runtime(-11300)));  // no overflow in |n|
}

TEST(Guarded, IntegerPowersOfDoublesAndInts)
{
    EXPECT_EQ(pow_int(0, -1), 0);
    EXPECT_EQ(pow_int(-3, 3), -27);
    EXPECT_EQ(pow_int(2, -2), 0.25);
    EXPECT_EQ(pow_int(2, 1), 2);
    EXPECT_EQ(pow_int(-2, 21), -2097152.0);  // exp(21 ln 2) happens to round exactly in double
    EXPECT_EQ(ipow(0, 5), 0);
    EXPECT_EQ(ipow(3, 4), 81);
    EXPECT_EQ(ipow(3, 0), 1);
    // In integers a negative exponent gives 1, the same as exponent 0, and not the truncated
    // reciprocal.
    EXPECT_EQ(ipow(3, -2), 1);
    EXPECT_EQ(ipow(-2, 3), -8);
    EXPECT_EQ(ipow(2, 32), 0);  // wraps modulo 2^32, without undefined behaviour
}

TEST(Guarded, SignedAndDecimalPowers)
{
    // The magnitude is raised to the power and the sign of the base is restored, so a negative
    // base works with a fractional exponent: -8 to the power 1/3 is -2.
    EXPECT_LD_NEAR(powl_signed(-8, c_1_3), -2, 8 * eps);
    EXPECT_EQ(powl_signed(0, -1), 0);
    EXPECT_EQ(powl_signed(4, 0.5L), 2);
    // The exponent 1.0 / 3.0 is rounded to double, so the result can be trusted to double
    // precision only.
    EXPECT_LD_NEAR(powl_signed_d(-27, 1.0 / 3.0), -3, 3 * 4 * std::numeric_limits<double>::epsilon());
    EXPECT_EQ(pow10_int(9), 1000000000.0L);
    EXPECT_EQ(pow10_int(10), powl_int(10, 10));
    EXPECT_EQ(pow10_int(-2), 1.0L / 100);
    EXPECT_EQ(pow10_int(0), 1);
    // The magnitude of int_min is one more than int_max, so it has to be limited to int_max before
    // the reciprocal is taken.
    EXPECT_EQ(pow10_int(int_min), c_1 / pow10_int(int_max));
    EXPECT_EQ(pow10l(2), 100);
    EXPECT_EQ(pow10l(-1), powl(runtime(10), runtime(-1)));
    EXPECT_EQ(pow10d(0.0), 1);
    EXPECT_EQ(pow10d(3.0), 1000);
}

TEST(Guarded, ClampedExponentialAndHyperbolicFunctions)
{
    // exp(11300) is about 1e4907, just inside the extended range, so the clamp keeps the
    // exponential and the hyperbolic functions built on it finite.
    EXPECT_EQ(expl_clamped(20000), expl(runtime(11300)));
    EXPECT_EQ(expl_clamped(-20000), expl(runtime(-11300)));
    EXPECT_TRUE(std::isfinite(coshl_c(20000)));
    EXPECT_TRUE(std::isfinite(sinhl_c(-20000)));
    for (const long double x : {-3.0L, -0.25L, 0.5L, 1.0L, 7.0L}) {
        SCOPED_TRACE(static_cast<double>(x));
        // Near zero sinh is a small difference of two exponentials close to 1, so its absolute
        // error follows cosh(x) rather than sinh(x). The tolerances of the functions derived from
        // it carry the same factor.
        EXPECT_LD_NEAR(sinhl_c(x), sinhl(x), 8 * eps * coshl(x));
        EXPECT_LD_NEAR(coshl_c(x), coshl(x), 8 * eps * coshl(x));
        EXPECT_LD_NEAR(tanhl_c(x), tanhl(x), 8 * eps);
        EXPECT_LD_NEAR(sechl_safe(x), c_1 / coshl(x), 8 * eps);
        EXPECT_LD_NEAR(cschl_safe(x), c_1 / sinhl(x), 16 * eps * absl(c_1 / sinhl(x)) * coshl(x));
        EXPECT_LD_NEAR(cothl_safe(x), c_1 / tanhl(x), 16 * eps * absl(c_1 / tanhl(x)) * coshl(x));
        EXPECT_LD_NEAR(sinhcl(x), sinhl(x) / x, 8 * eps * coshl(x));
        // Inverse functions are checked by the round trip through the forward function.
        EXPECT_LD_NEAR(asinhl_safe(sinhl(x)), x, 32 * eps * (1 + absl(x)));
        // Dividing by 4 keeps tanh away from 1, where the inverse would magnify rounding: the
        // largest argument is 1.75 instead of 7.
        EXPECT_LD_NEAR(atanhl_safe(tanhl(x / 4)), x / 4, 32 * eps);
    }
    EXPECT_LD_NEAR(acoshl_safe(coshl(2.0L)), 2, 32 * eps * 2);
    // For large x, asinh(x) is ln(2x) plus about 1/(4x^2), here near 6e-26 and lost in rounding,
    // so ln(4e12) is the expected value. The function is odd, hence the negated result below.
    EXPECT_LD_NEAR(asinhl_safe(2e12L), logl(4e12L), 4 * eps * logl(4e12L));
    EXPECT_LD_NEAR(asinhl_safe(-2e12L), -logl(4e12L), 4 * eps * logl(4e12L));
    EXPECT_LD_NEAR(acoshl_safe(2e12L), logl(4e12L), 4 * eps * logl(4e12L));
    EXPECT_LD_NEAR(sincl(0.5L), std::sin(0.5) / 0.5L, 2 * eps);
}

TEST(Guarded, InverseAndDegreeTrigonometry)
{
    EXPECT_EQ(asinl_safe(1), asinl(runtime(1)));
    // The arccotangent at 0 is pi/2, a point where going through the arctangent of 1/x would
    // divide by zero.
    EXPECT_LD_NEAR(acotl(0), pi_2, 2 * eps);
    EXPECT_LD_NEAR(acotl(1), pi_4, 2 * eps);
    // The arguments are y then x, so (0, -1) points along the negative axis and gives pi.
    EXPECT_EQ(atan2_rad(0, -1), pi);
    EXPECT_LD_NEAR(atan2_deg(1.0L, 1.0L), 45, 45 * 4 * eps);
    EXPECT_NEAR(atan2_deg(1.0, 1.0), 45, 45 * 4 * std::numeric_limits<double>::epsilon());
    EXPECT_NEAR(atan2_int(1, 0), pi_2, 4 * std::numeric_limits<double>::epsilon());
    EXPECT_NEAR(sin_deg(30), 0.5, 4 * std::numeric_limits<double>::epsilon());
    EXPECT_NEAR(cos_deg(60.0), 0.5, 4 * std::numeric_limits<double>::epsilon());
    EXPECT_EQ(cos_deg(0), 1);
    EXPECT_LD_NEAR(secl(pi_3), 2, 16 * eps);
    EXPECT_LD_NEAR(cscl(pi_6), 2, 16 * eps);
    EXPECT_LD_NEAR(cotl(pi_4), 1, 16 * eps);
    EXPECT_EQ(secl(pi_2 * 0), 1);
}

TEST(Guarded, Decibels)
{
    EXPECT_EQ(db20(0.0), inf);
    EXPECT_EQ(db20(1.0), 0);
    // Unclamped this would be -6200 dB; the double version stops at -6000, while exactly zero
    // gives positive infinity.
    EXPECT_EQ(db20(1e-310), -6000);
    // The long double version has a finite floor instead, -98000 dB or a magnitude of 1e-4900, and
    // uses it for zero and for negative arguments.
    EXPECT_LD_NEAR(db20(0.0L), -98000, 98000 * 4 * eps);
    EXPECT_EQ(db20(-1.0L), db20(0.0L));
    EXPECT_EQ(db20(1.0L), 0);
    EXPECT_EQ(db20(10.0L), 20);
    EXPECT_NEAR(db20(100.0), 40, 40 * 4 * std::numeric_limits<double>::epsilon());
    EXPECT_LD_NEAR(db20(sqrt2_2), half_power_db, 4 * eps * 3);
}

TEST(Guarded, ParallelCombination)
{
    // The formula ab / (a + b) has a zero denominator for opposite values, and the pole value
    // ten_100 replaces the division.
    EXPECT_EQ(parl(2.0, -2.0), ten_100);
    EXPECT_EQ(parl(2.0L, -2.0L), ten_100);
    EXPECT_EQ(parl(3.0, 6.0L), 2);
    // Here zero stands for an absent branch, so the other value is returned unchanged; the plain
    // formula would give 0.
    EXPECT_EQ(par_combine(0.0, 5.0), 5);
    EXPECT_EQ(par_combine(5.0L, 0.0L), 5);
    EXPECT_EQ(par_combine(3.0, 6.0), 2);
    EXPECT_EQ(par_combine(3.0L, 6.0L), 2);
    EXPECT_EQ(par_combine3(0, 0, 0), 0);
    // The zero in the middle is skipped and 2 with 2 gives 1. With three branches present, 1 / (1
    // + 1/2 + 1/3) = 6/11.
    EXPECT_EQ(par_combine3(2, 0, 2), 1);
    EXPECT_LD_NEAR(par_combine3(1, 2, 3), 6.0L / 11, 4 * eps);
}

TEST(Guarded, Factorials)
{
    // 13! = 6227020800 exceeds a 32-bit int, so the table ends at 12 and an index outside 0 to 12
    // gives -1.
    EXPECT_EQ(factorial_table(13), -1);
    EXPECT_EQ(factorial_table(-1), -1);
    EXPECT_EQ(factorial_table(0), 1);
    EXPECT_EQ(factorial_table(12), 479001600);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(factorial_table(n), n * factorial_table(n - 1));
    // 20! = 2432902008176640000 fits the 64-bit significand, so the product is exact.
    EXPECT_EQ(factoriall(20), 2432902008176640000.0L);
    // The gamma function at n + 1 equals n!; 30! needs more than 64 significant bits for its
    // product to be assured exact, hence a tolerance.
    EXPECT_LD_NEAR(factoriall(30), tgammal(31.0L), tgammal(31.0L) * 64 * eps);
}

TEST(Guarded, ClampToDoubleRange)
{
    // 1e-320 is still a subnormal double but counts as too small and becomes 0. Large values are
    // held at 1e308 with their sign, and values in between pass through unchanged.
    EXPECT_EQ(clamp_to_double_range(1e-320L), 0);
    EXPECT_EQ(clamp_to_double_range(-1e-320L), 0);
    EXPECT_EQ(clamp_to_double_range(1e400L), 1e308);
    EXPECT_EQ(clamp_to_double_range(-1e400L), -1e308);
    EXPECT_EQ(clamp_to_double_range(-1.0L), -1);
    EXPECT_EQ(clamp_to_double_range(0.25L), 0.25L);
}

}  // namespace

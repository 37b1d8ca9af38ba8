/*
 * Pins the shared numeric constants from two sides. Some must equal, to the last bit, what the C
 * runtime computes from volatile arguments or what a given expression yields; others are held
 * within a few roundings of decimal expansions or of identities such as golden * inv_golden = 1.
 * Further tests cover the range limits, the powers of ten and the double versions.
 */
#include "numeric/constants.h"
#include "numeric/guarded.h"

#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;

// Runtime arguments, so that the C runtime computes the reference values (not the compiler).
volatile long double v_zero = 0.0L, v_minus_one = -1.0L, v_two = 2.0L, v_four = 4.0L,
                     v_five = 5.0L, v_ten = 10.0L, v_1e308 = 1e308;

TEST(Constants, TranscendentalEntriesAreTheRuntimeValues)
{
    // The sign of the zero matters: atan2l gives pi for +0 and -pi for -0.
    EXPECT_EQ(pi, atan2l(v_zero, v_minus_one));
    EXPECT_EQ(sqrt2, sqrtl(v_two));
    EXPECT_EQ(half_power_db, log10l(c_1 / sqrtl(v_two)) * c_20);
    EXPECT_EQ(golden, (sqrtl(v_five) + c_1) / c_2);
    EXPECT_EQ(inv_golden_b, c_2 / (sqrtl(v_five) + c_1));
    EXPECT_EQ(ln2, logl(v_two));
    EXPECT_EQ(ln2_b, logl(v_two));
    EXPECT_EQ(ln4, logl(v_four));
    EXPECT_EQ(ln10, logl(v_ten));
    // (1e308)^16 * 1e4 = 1e4932, just under the long double limit of about 1.19e4932. v_1e308
    // starts from a double literal, and the power multiplies that literal's relative error by 16,
    // which is where the digits 1.00000000000000017567 expected further down come from.
    EXPECT_EQ(huge_4932, powl(v_1e308, 16) * c_ten_thousand);
    EXPECT_EQ(huge_2468, powl(v_1e308, 8) * c_ten_thousand);
    EXPECT_EQ(half_power_db_d, static_cast<double>(db20(sqrt2_2)));
    EXPECT_EQ(ln2_d, std::log(static_cast<double>(v_two)));
}

TEST(Constants, AgreeWithClosedForms)
{
    // Decimal expansions of the mathematical values, rounded to extended by the compiler.
    EXPECT_LD_NEAR(pi, 3.14159265358979323846264338327950288L, eps * pi);
    // Scaling by 2 or 4 is exact in binary, so equality holds here, while multiples of 3 below
    // need a tolerance.
    EXPECT_EQ(two_pi, c_2 * pi);
    EXPECT_EQ(four_pi, c_4 * pi);
    EXPECT_LD_NEAR(pi_2 * c_2, pi, eps * pi);
    EXPECT_LD_NEAR(deg_per_rad * rad_per_deg, c_1, 2 * eps);
    EXPECT_LD_NEAR(inv_pi, 0.318309886183790671537767526745028724L, eps);
    EXPECT_EQ(inv_pi, inv_pi_b);
    EXPECT_LD_NEAR(sqrt2 * sqrt2, c_2, 4 * eps);
    EXPECT_LD_NEAR(inv_sqrt2, 0.707106781186547524400844362104849039L, eps);
    EXPECT_LD_NEAR(half_power_db, -3.01029995663981195213738894724493027L, 4 * eps);
    EXPECT_LD_NEAR(golden * inv_golden, c_1, 2 * eps);
    EXPECT_LD_NEAR(golden_b, golden, 2 * eps);
    EXPECT_LD_NEAR(golden * golden, golden + c_1, 8 * eps);  // x^2 = x + 1
    EXPECT_LD_NEAR(ln4, c_2 * ln2, 2 * eps);
    EXPECT_LD_NEAR(ln10, 2.30258509299404568401799145468436421L, 4 * eps);
    EXPECT_LD_NEAR(three_pi_2, c_3 * pi_2, 4 * eps);
    EXPECT_LD_NEAR(three_pi_4, c_3 * pi_4, 4 * eps);
    EXPECT_EQ(minus_pi_2, -pi_2);
}

TEST(Constants, IntegersAndFractions)
{
    EXPECT_EQ(c_0, 0.0L);
    EXPECT_EQ(c_50, 50.0L);
    EXPECT_EQ(c_8192, 8192.0L);
    EXPECT_EQ(c_ten_thousand, 10000.0L);
    EXPECT_EQ(c_m100, -100.0L);
    // The L suffixes matter: 1.0 / 3.0 in double would carry 53 bits and miss the extended value.
    EXPECT_EQ(c_1_3, 1.0L / 3.0L);
    EXPECT_EQ(c_m3_10, -3.0L / 10.0L);
    EXPECT_EQ(c_m1_2, -0.5L);
    EXPECT_EQ(c_15_2, 7.5L);
    EXPECT_EQ(c_5_100, 5.0L / 100.0L);
}

TEST(Constants, DecimalPowersAndSentinels)
{
    EXPECT_TRUE(std::isfinite(huge_4932));
    EXPECT_GT(huge_4932, ten_4900);
    EXPECT_TRUE(std::isfinite(minus_huge_4932));
    EXPECT_TRUE(relatively_near(huge_4932, 1.00000000000000017567e4932L, 2));
    EXPECT_TRUE(relatively_near(huge_2468, 1.00000000000000008783e2468L, 2));
    // isnormal rejects subnormal values as well as zero, so tiny must keep its full significand.
    EXPECT_TRUE(std::isnormal(tiny));
    EXPECT_LD_NEAR(huge * tiny, c_1, 2 * eps);
    EXPECT_TRUE(relatively_near(ten_4900, 1e4900L, 64));
    EXPECT_TRUE(relatively_near(ten_100, 1e100L, 4));
    EXPECT_TRUE(relatively_near(ten_m100, 1e-100L, 8));
    EXPECT_TRUE(relatively_near(ten_m15, 1e-15L, 2));
    EXPECT_EQ(ten_20, 1e20L);  // exact: 10^20 fits in the 64-bit significand
    EXPECT_EQ(minus_ten_100, -ten_100);
    EXPECT_EQ(kilo, ten_3);
    EXPECT_EQ(pico, ten_m12);
    EXPECT_EQ(mega, ten_6);
    EXPECT_EQ(femto, ten_m15);
}

TEST(Constants, LightSpeedSquareIsTheDoubleLiteral)
{
    // The exact square of 299792458 is 89875517873681764. Doubles of this size lie 16 apart, so
    // the nearest one ends in 760, and the constant keeps that rounded value even as a long
    // double.
    EXPECT_EQ(light_speed_sq, 89875517873681760.0L);
    EXPECT_NE(light_speed_sq, 89875517873681764.0L);
    EXPECT_EQ(light_speed_sq_b, light_speed_sq);
    // The inverse is a separately rounded double literal, so replacing it by the computed quotient
    // would change its bits.
    EXPECT_NE(inv_light_speed_sq, c_1 / light_speed_sq);
    EXPECT_EQ(inv_light_speed_sq, static_cast<long double>(1.112650055943856e-17));
}

TEST(Constants, DoubleTwins)
{
    EXPECT_EQ(dbl_huge, 1e308);
    EXPECT_EQ(minus_dbl_tiny, -1e-308);
    EXPECT_EQ(rad_per_deg_d, static_cast<double>(rad_per_deg));
    EXPECT_EQ(deg_per_rad_d, static_cast<double>(deg_per_rad));
    // The bound is 12 double epsilons, about 2.7e-15, which allows for the value's magnitude of 3.
    EXPECT_NEAR(half_power_db_d, -3.0102999566398120, 4 * std::numeric_limits<double>::epsilon() * 3);
}

}  // namespace

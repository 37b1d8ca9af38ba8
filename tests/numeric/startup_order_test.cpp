// The shared constants must hold their values before any static object of any translation
// unit is built. They are constant-initialised: constinit proves it at compile time, and the
// dynamically initialised object below reads them during start-up of this test program.
#include "numeric/complexl.h"
#include "numeric/complexp.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/precise.h"

#include <gtest/gtest.h>

namespace {

constinit long double pi_copy = pi;
constinit long double tiny_copy = tiny;
constinit long double ten_100_copy = ten_100;
constinit complexl i_copy = cl_i;
constinit complexl minus_one_copy = cl_minus_one;
constinit precise ten_100_precise_copy = p_ten_100;
constinit complexp minus_i_precise_copy = cp_minus_i;

struct StartupReader {
    long double half_power;
    long double two_pi_value;
    complexl i_squared;
    precise two;
    StartupReader()
        : half_power(db20(sqrt2_2)), two_pi_value(two_pi), i_squared(cl_i * cl_i), two(p_1 + p_1)
    {
    }
};

// Built during dynamic initialisation of this unit, in no particular order with the others.
const StartupReader reader;

TEST(StartupOrder, ScalarConstantsAreReadyBeforeDynamicInitialisation)
{
    EXPECT_EQ(pi_copy, pi);
    EXPECT_EQ(tiny_copy, tiny);
    EXPECT_EQ(ten_100_copy, ten_100);
    EXPECT_EQ(reader.two_pi_value, two_pi);
    EXPECT_EQ(reader.half_power, db20(sqrt2_2));
    EXPECT_NE(reader.half_power, 0);
    EXPECT_EQ(i_copy, complexl(0, 1));
    EXPECT_EQ(minus_one_copy, complexl(-1, 0));
    EXPECT_EQ(reader.i_squared, cl_minus_one);
    EXPECT_TRUE(ten_100_precise_copy.is_identical(p_ten_100));
    EXPECT_EQ(to_long_double(ten_100_precise_copy), ten_100);
    EXPECT_TRUE(reader.two.is_identical(p_2));
    EXPECT_TRUE(minus_i_precise_copy.re.is_identical(p_0));
    EXPECT_TRUE(minus_i_precise_copy.im.is_identical(precise(-1)));
}

}  // namespace

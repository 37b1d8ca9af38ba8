/*
 * Checks that copy_taps writes the coefficients in order, returns how many it wrote, and stops at
 * the smaller of the tap count and the number of coefficients held.
 */
#include "numeric/fir_filter_design.h"

#include <gtest/gtest.h>

namespace {

TEST(FirFilterDesign, CopiesTheTapsInOrder)
{
    FirFilterDesign design;
    design.taps = 3;
    design.coefficients = {0.25L, -0.5L, 0.125L};
    // The 9s are markers that show up a write past the third tap.
    long double out[4] = {9, 9, 9, 9};
    EXPECT_EQ(design.copy_taps(out), 3);
    EXPECT_EQ(out[0], 0.25L);
    EXPECT_EQ(out[1], -0.5L);
    EXPECT_EQ(out[2], 0.125L);
    EXPECT_EQ(out[3], 9);  // nothing beyond the tap count is written
}

TEST(FirFilterDesign, NeverReadsPastTheCoefficients)
{
    FirFilterDesign design;
    EXPECT_EQ(design.taps, 0);
    long double out[2] = {7, 7};
    EXPECT_EQ(design.copy_taps(out), 0);
    design.taps = 5;  // more taps claimed than coefficients held
    design.coefficients = {1.0L, 2.0L};
    EXPECT_EQ(design.copy_taps(out), 2);
    EXPECT_EQ(out[1], 2.0L);
}

}  // namespace

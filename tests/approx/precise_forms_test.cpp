// The multi-precision twins: the spectral factor with its own pairing thresholds, and the
// transformed-variable product and substitution against their extended forms.

#include <gtest/gtest.h>

#include "approx/spectral.h"
#include "approx/transformed_variable.h"
#include "approx/narrow_band.h"
#include "approx_test_support.h"
#include "numeric/polyp_ops.h"

using namespace approx_test;

namespace {

polyl to_extended(const polyp& p)
{
    polyl q(p.or);
    for (int i = 0; i <= p.or; ++i) q.co[i] = to_long_double(p.co[i]);
    return q;
}

polyp to_precise(const polyl& p) { return polyp(p); }

class PreciseSpectralFactor : public ::testing::Test {
protected:
    design_values_guard guard;
    void SetUp() override { design_values_guard::spectral_defaults(); }
};

TEST_F(PreciseSpectralFactor, ZeroPolynomialComesBackAsOrderZero)
{
    rootp r;
    const polyp zero = to_precise(polyl(4));
    const polyp result = spectral_factor_precise_core(zero, false, false, 0, r);
    EXPECT_EQ(result.or, 0);
    EXPECT_EQ(r.or, 0);
}

TEST_F(PreciseSpectralFactor, AxisZerosOfTheStandardTypesGoToTheOrigin)
{
    rlvalue = rgvalue;
    const polyp P = to_precise(mirrored(poly({1, 2.6131259L, 3.4142136L, 2.6131259L, 1})));
    EXPECT_TRUE(same_poly(to_extended(spectral_factor_precise(P, true, false, 0)),
                          poly({0, 0, 0, 0, 1}), 0));
}

TEST_F(PreciseSpectralFactor, AgreesWithTheExtendedFactor)
{
    const polyl F = poly({0.5L, 1}) * poly({1.3L, 0.6L, 1}) * poly({2.7L, 1.1L, 1});
    const polyl P = mirrored(F);
    const polyl extended = spectral_factor(P, false, false, 0);
    rootp r;
    const polyp precise_result = spectral_factor_precise_core(to_precise(P), false, false, 0, r);
    EXPECT_TRUE(same_poly(to_extended(precise_result), extended, 4096));
    EXPECT_TRUE(same_poly(to_extended(precise_result), F, 4096));
    // The result is the polynomial of the very set the caller receives.
    EXPECT_TRUE(same_poly(to_extended(polyp(r)), to_extended(precise_result), 0));
}

// Imaginary parts 1 and 1.004 pair under 0.005 (0.004 < 0.005 * 2.004); 1 and 1.02 pair only
// under the extended factor's 0.025. Two roots multiply out as s^2 - (re1 + re2) s + Re(r1 r2):
// the paired j, -j w give s^2 + w, the unpaired j, j w give s^2 - w.
TEST_F(PreciseSpectralFactor, PairingThresholdsAreTighter)
{
    auto P_for = [](long double w) { return poly({1, 0, 1}) * poly({w * w, 0, 1}); };
    const polyl paired = to_extended(spectral_factor_precise(to_precise(P_for(1.004L)), false, true, 0));
    EXPECT_TRUE(same_poly(paired, poly({1.004L, 0, 1}), 64));
    const polyl unpaired = to_extended(spectral_factor_precise(to_precise(P_for(1.02L)), false, true, 0));
    EXPECT_TRUE(same_poly(unpaired, poly({-1.02L, 0, 1}), 64));
    EXPECT_TRUE(same_poly(spectral_factor(P_for(1.02L), false, true, 0), poly({1.02L, 0, 1}), 64));
}

TEST_F(PreciseSpectralFactor, NoNarrowBandAdjustment)
{
    norder = 4;
    norderhi = 2;
    narrow_band = 1;
    cutfr = 3;
    bw = 0.2;
    const polyl F = poly({1.2L, 0.3L, 1});
    rootp r;
    const polyp G = spectral_factor_precise_core(to_precise(mirrored(F)), false, false, 0, r);
    EXPECT_TRUE(same_poly(to_extended(G), F, 256));
}

// ---------------------------------------------------------------------------------------------

TEST(PreciseTransformedVariable, ProductAgreesWithTheExtendedForm)
{
    poly2l K;
    K.num = poly({1});
    K.den = poly({4, 0, 1});
    K.param.norder = 3;
    K.param.norderhi = 0;
    const poly2l extended = z_product_parts(K, value_list({-1}), 0, 1);
    vectorp list(precise(-1.0L));
    const poly2p precise_parts = z_product_parts(poly2p(K), list, p_0, p_1);
    EXPECT_TRUE(same_poly(to_extended(precise_parts.num), extended.num, 64));
    EXPECT_TRUE(same_poly(to_extended(precise_parts.den), extended.den, 64));
    EXPECT_EQ(precise_parts.param, K.param);
}

TEST(PreciseTransformedVariable, ZeroAtTheOriginMapsToZ0InBothForms)
{
    poly2l K;
    K.num = poly({1});
    K.den = poly({0, 0, 1});  // a double transmission zero at the origin
    K.param.norder = 2;
    const poly2l extended = z_product_parts(K, value_list({}), 0, 1);
    vectorp empty;
    const poly2p precise_parts = z_product_parts(poly2p(K), empty, p_0, p_1);
    // Q = Z^2: even part Z^2 (no constant to scale by), odd part 0.
    EXPECT_TRUE(same_poly(extended.num, poly({0, 0, 1}), 0));
    EXPECT_TRUE(same_poly(to_extended(precise_parts.num), poly({0, 0, 1}), 0));
}

TEST(PreciseTransformedVariable, SubstitutionAgreesWithTheExtendedForm)
{
    const polyl E = poly({0.9L, 5, -1.3L, 7, 0.45L, -2, 2.2L});
    const polyl extended = z_to_s_polynomial(E, 0, 1.15L);
    const polyp precise_result = z_to_s_polynomial(polyp(E), p_0, precise(1.15L));
    EXPECT_TRUE(same_poly(to_extended(precise_result), extended, 64));
    const polyl worked = to_extended(z_to_s_polynomial(polyp(poly({-1, 0, -4.0L / 3})), p_0, p_1));
    EXPECT_TRUE(same_poly(worked, poly({-4.0L / 3, 0, -7.0L / 3}), 8));
}

}  // namespace

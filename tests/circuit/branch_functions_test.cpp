/*
 * Builds the impedance of a capacitor, an inductor or a resonator as a ratio of polynomials in s
 * and checks it in two ways. Where the form matters, the stored orders and coefficients are
 * compared directly, index n belonging to s^n. Elsewhere the ratio is evaluated at s = jw and held
 * against a closed formula in std::complex or against the frequency-domain element models, within
 * a number of rounding units.
 */
#include "circuit/branch_functions.h"

#include "circuit/element_models.h"
#include "complex_check.h"

#include <gtest/gtest.h>

using namespace analysis_test;

namespace {

const cx j{0.0L, 1.0L};

// Angular frequencies in rad/s. The last lies just below the resonance of the 1 uH / 2 nF tanks,
// about 2.236e7: there 1 - w^2 LC is 1 - 0.968 = 0.032, and the cancellation magnifies rounding.
const long double test_frequencies[] = {1e3L, 3.7e5L, 1e6L, 2.2e7L};

TEST(CapacitorBranch, QualityLossAloneIsAFirstOrderLowPass)
{
    // 1/(Cs) || r = r / (1 + rCs) = 5e6 / (1 + 5e-3 s).
    const poly2l z = capacitor_branch_function(1e-9L, 5e6L, 0, 0, true);
    for (long double w : test_frequencies)
        EXPECT_TRUE(rel_near(z.evaluate(complexl(0, w)), 5e6L / (1.0L + 5e-3L * j * w), 16));
}

TEST(CapacitorBranch, LosslessIsOneOverCs)
{
    // The losses are non-zero so that the false flag is put to the test: none of them may reach
    // the coefficients.
    const poly2l z = capacitor_branch_function(1e-9L, 5e6L, 3, 7, false);
    ASSERT_EQ(z.num.or, 0);
    ASSERT_EQ(z.den.or, 1);
    EXPECT_EQ(z.num.co[0], 1.0L);
    EXPECT_EQ(z.den.co[0], 0.0L);
    EXPECT_EQ(z.den.co[1], 1e-9L);
}

TEST(InductorBranch, LosslessIsLsWhateverTheLosses)
{
    const poly2l z = inductor_branch_function(2e-6L, 4, 5, 6, false);
    ASSERT_EQ(z.num.or, 1);
    EXPECT_EQ(z.num.co[0], 0.0L);
    EXPECT_EQ(z.num.co[1], 2e-6L);
    ASSERT_EQ(z.den.or, 0);
    EXPECT_EQ(z.den.co[0], 1.0L);
}

TEST(InductorBranch, SeriesLossesAddToLs)
{
    // The quality resistance 4 and the series loss 5 add to 9. The parallel loss 0 means no
    // resistor; taken as a 0 ohm branch it would short the inductor.
    const poly2l z = inductor_branch_function(2e-6L, 4, 5, 0, true);
    for (long double w : test_frequencies)
        EXPECT_TRUE(rel_near(z.evaluate(complexl(0, w)), 9.0L + j * (2e-6L * w), 8));
}

// At the frequency where the quality-factor resistance was derived, the rational branch
// agrees with the frequency-domain element model of the same element.
TEST(BranchFunctions, AgreeWithTheElementModelsAtTheLossFrequency)
{
    const long double C = 4.7e-9L, L = 3.3e-6L, Q = 60, rs = 0.4L, rp = 2e4L;
    for (long double w : test_frequencies) {
        // The quality resistance depends on w, so the function is rebuilt for each frequency. At w
        // = 1e6 it is 60 / 4.7e-3, about 12.8 kohm, across the capacitor, and 3.3 / 60 = 0.055 ohm
        // in series with the inductor.
        const poly2l zc = capacitor_branch_function(C, Q / (w * C), rs, rp, true);
        EXPECT_TRUE(rel_near(zc.evaluate(complexl(0, w)),
                             capacitor_impedance_at(C, Q, rs, rp, 0, w, false), 256));
        const poly2l zl = inductor_branch_function(L, w * L / Q, rs, rp, true);
        EXPECT_TRUE(rel_near(zl.evaluate(complexl(0, w)),
                             inductor_impedance_at(L, Q, rs, rp, 0, w, false), 256));
    }
}

TEST(ResonatorBranch, ParallelLosslessTank)
{
    const long double L = 1e-6L, C = 2e-9L;
    const poly2l z = resonator_branch_function(L, 0, 0, 0, C, 0, 0, 0, 0, true, 1);
    EXPECT_EQ(z.num.or, 1);
    EXPECT_EQ(z.den.or, 2);
    for (long double w : test_frequencies) {
        const cx s = j * w;
        EXPECT_TRUE(rel_near(z.evaluate(to_cl(s)), L * s / (L * C * s * s + 1.0L), 64));
    }
}

TEST(ResonatorBranch, ParallelTankWithResistance)
{
    const long double L = 1e-6L, C = 2e-9L, R = 300;
    const poly2l z = resonator_branch_function(L, 0, 0, 0, C, 0, 0, 0, R, false, 1);
    for (long double w : test_frequencies) {
        const cx s = j * w;
        EXPECT_TRUE(rel_near(z.evaluate(to_cl(s)), par(par(L * s, 1.0L / (C * s)), cx(R)), 64));
    }
    // The ideal form leaves R out.
    const poly2l ideal = resonator_branch_function(L, 0, 0, 0, C, 0, 0, 0, R, true, 1);
    EXPECT_TRUE(
        rel_near(ideal.evaluate(complexl(0, 1e6L)), par(L * j * 1e6L, 1.0L / (C * j * 1e6L)), 64));
}

TEST(ResonatorBranch, EmptyParallelTankIsOpen)
{
    // An open circuit has no finite ratio, so 1e300 ohm represents it; a resistance across the
    // empty tank takes its place.
    const poly2l open = resonator_branch_function(0, 0, 0, 0, 0, 0, 0, 0, 0, false, 1);
    EXPECT_TRUE(rel_near(open.evaluate(complexl(0, 1e6L)), cx(1e300L), 4));
    const poly2l with_r = resonator_branch_function(0, 0, 0, 0, 0, 0, 0, 0, 75, false, 1);
    EXPECT_TRUE(rel_near(with_r.evaluate(complexl(0, 1e6L)), cx(75), 4));
}

TEST(ResonatorBranch, SeriesTankIsNormalisedAndOrdered)
{
    const long double L = 1e-6L, C = 2e-9L, R = 3;
    const poly2l z = resonator_branch_function(L, 0, 0, 0, C, 0, 0, 0, R, false, 0);
    ASSERT_EQ(z.num.or, 2);
    ASSERT_EQ(z.den.or, 1);
    // Dividing through by C gives (L s^2 + R s + 1/C) / s, here (1e-6 s^2 + 3 s + 5e8) / s.
    EXPECT_EQ(z.den.co[1], 1.0L);  // monic denominator
    for (long double w : test_frequencies) {
        const cx s = j * w;
        EXPECT_TRUE(
            rel_near(z.evaluate(to_cl(s)), (L * C * s * s + R * C * s + 1.0L) / (C * s), 64));
    }
}

TEST(ResonatorBranch, EmptySeriesTankIsItsResistance)
{
    const poly2l z = resonator_branch_function(0, 0, 0, 0, 0, 0, 0, 0, 12, false, 0);
    ASSERT_EQ(z.num.or, 0);
    ASSERT_EQ(z.den.or, 0);
    EXPECT_EQ(z.num.co[0] / z.den.co[0], 12.0L);
}

TEST(ResonatorBranch, LossesThatRaiseTheOrderAreCutBack)
{
    // An inductor's parallel loss in the series form would raise the orders.
    const poly2l z = resonator_branch_function(1e-6L, 0, 0, 1e5L, 2e-9L, 0, 0, 0, 0, false, 0);
    // The exact denominator would be Cs(Ls + 1e5), of order two.
    EXPECT_EQ(z.num.or, 2);
    EXPECT_EQ(z.den.or, 1);
    // A capacitor's series loss in the parallel form likewise.
    const poly2l p = resonator_branch_function(1e-6L, 0, 0, 0, 2e-9L, 0, 0.5L, 0, 0, false, 1);
    // The exact numerator would be Ls(1 + 0.5 Cs), of order two.
    EXPECT_EQ(p.num.or, 1);
    EXPECT_EQ(p.den.or, 2);
}

}  // namespace

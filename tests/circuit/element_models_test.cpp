/*
 * Checks the capacitor and inductor impedance and admittance functions against networks computed
 * separately in the cx type. A table of loss sets drives the parameterised tests, which evaluate
 * each row once as a capacitor and once as an inductor. The two reference functions yield
 * impedances, so admittances are compared with their reciprocals. The remaining tests use closed
 * forms and pin down the large finite values returned at zero value or zero frequency.
 */
#include "circuit/element_models.h"

#include "complex_check.h"
#include "numeric/constants.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

using namespace analysis_test;

namespace {

const cx j{0.0L, 1.0L};

// The loss set of one element and the frequency it is evaluated at.
struct LossCase {
    // Becomes the suffix of the GoogleTest case name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // A zero in Q, Rs, Rp or X means that loss is absent, so Rp = 0 is no resistor rather than a
    // short. X is a series inductance for the capacitor but a parallel capacitance for the
    // inductor.
    long double value, Q, Rs, Rp, X, w;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LossCase.
void PrintTo(const LossCase& k, std::ostream* os)
{
    *os << k.name;
}

const LossCase loss_cases[] = {
    {"Q_only", 1e-9L, 50.0L, 0.0L, 0.0L, 0.0L, 2e6L},
    {"Rs_only", 2.2e-9L, 0.0L, 0.5L, 0.0L, 0.0L, 7e6L},
    {"Rp_only", 4.7e-6L, 0.0L, 0.0L, 1e4L, 0.0L, 3e5L},
    {"parasitic_only", 1e-6L, 0.0L, 0.0L, 0.0L, 3e-9L, 1e6L},
    {"Q_Rs", 1.5e-9L, 80.0L, 0.2L, 0.0L, 0.0L, 1e7L},
    {"Rs_Rp", 3.3e-6L, 0.0L, 1.5L, 2e3L, 0.0L, 4e5L},
    {"all_losses", 1e-7L, 120.0L, 0.3L, 5e3L, 2e-10L, 9e5L},
    {"all_losses_low_w", 6.8e-9L, 30.0L, 2.0L, 1e6L, 1e-12L, 1e3L},
};

class LossyElement : public ::testing::TestWithParam<LossCase> {};

// Reference networks built from the topology, in the independent complex type.
cx capacitor_reference(const LossCase& k)
{
    const long double p = k.w * k.value;
    cx z = 1.0L / (j * p);
    // Q acts as a resistance across the bare capacitor. In Q_only p = 2e6 * 1e-9 = 0.002, so 50 /
    // 0.002 = 25 kohm lies across 500 ohm of reactance.
    if (k.Q != 0) z = par(z, cx(k.Q / p));
    z += k.Rs;
    // Rp spans the capacitor and Rs together, so it must come after Rs; the inductor takes these
    // two in the opposite order.
    if (k.Rp != 0) z = par(z, cx(k.Rp));
    if (k.X != 0) z += j * k.w * k.X;
    return z;
}

cx inductor_reference(const LossCase& k)
{
    const long double p = k.w * k.value;
    cx z = j * p;
    // For the inductor Q is a series resistance instead: Q_only gives 0.002 / 50 = 4e-5 ohm.
    if (k.Q != 0) z += p / k.Q;
    if (k.Rp != 0) z = par(z, cx(k.Rp));
    z += k.Rs;
    if (k.X != 0) z = par(z, 1.0L / (j * k.w * k.X));
    return z;
}

// Impedance and admittance of each element against its network, built independently.
TEST_P(LossyElement, ModelsMatchTheirNetworks)
{
    const LossCase& k = GetParam();
    const cx zc = capacitor_reference(k);
    const cx zl = inductor_reference(k);
    EXPECT_TRUE(
        rel_near(capacitor_impedance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, false), zc, 64));
    EXPECT_TRUE(rel_near(capacitor_admittance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, false),
                         1.0L / zc, 64));
    EXPECT_TRUE(rel_near(inductor_impedance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, false), zl, 64));
    EXPECT_TRUE(
        rel_near(inductor_admittance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, false), 1.0L / zl, 64));
}

TEST_P(LossyElement, IdealFlagIgnoresEveryLoss)
{
    const LossCase& k = GetParam();
    const long double p = k.w * k.value;
    EXPECT_TRUE(
        same(capacitor_admittance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, true), complexl(0, p)));
    EXPECT_TRUE(
        same(inductor_impedance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, true), complexl(0, p)));
    // Compared with the ideal function rather than a formula; the IdealElement tests check that
    // function's own values.
    EXPECT_TRUE(same(capacitor_impedance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, true),
                     ideal_capacitor_impedance_at(k.value, k.w)));
    EXPECT_TRUE(same(inductor_admittance_at(k.value, k.Q, k.Rs, k.Rp, k.X, k.w, true),
                     ideal_inductor_admittance_at(k.value, k.w)));
}

INSTANTIATE_TEST_SUITE_P(Losses, LossyElement, ::testing::ValuesIn(loss_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdealElement, CapacitorImpedanceIsMinusJOverWC)
{
    EXPECT_TRUE(
        same(ideal_capacitor_impedance_at(1e-6L, 1e3L), complexl(0, -(1.0L / (1e-6L * 1e3L)))));
    EXPECT_TRUE(same(ideal_inductor_admittance_at(2.0L, 4.0L), complexl(0, -(1.0L / 8.0L))));
}

TEST(IdealElement, ZeroValueOrFrequencyIsOpen)
{
    EXPECT_TRUE(same(ideal_capacitor_impedance_at(0, 1e3L), complexl(ten_100, 0)));
    EXPECT_TRUE(same(ideal_capacitor_impedance_at(1e-6L, 0), complexl(ten_100, 0)));
    EXPECT_TRUE(same(capacitor_impedance_at(1e-6L, 0, 0, 0, 0, 0, false), complexl(ten_100, 0)));
    EXPECT_TRUE(same(inductor_admittance_at(0, 0, 0, 0, 0, 1e3L, false), complexl(ten_100, 0)));
}

TEST(LossyCapacitor, ZeroFrequencyStartsFromTheOpenValue)
{
    // Rs is added to the 1e300 start value; Rp across it leaves Rp.
    EXPECT_TRUE(
        same(capacitor_impedance_at(1e-6L, 0, 5, 0, 0, 0, false), complexl(ten_300 + 5, 0)));
    EXPECT_TRUE(rel_near(capacitor_impedance_at(1e-6L, 0, 5, 50, 0, 0, false), complexl(50, 0), 4));
}

TEST(LossyCapacitor, QOnlyClosedForms)
{
    const long double C = 1e-9L, w = 1e6L, Q = 40;
    const long double r = Q / (w * C);
    // This is r in parallel with 1 / (jwC), that is r / (1 + jQ), with the denominator made real.
    // Here wC = 0.001 and r = 40 kohm, giving about 24.98 - 999.4j ohm.
    const cx want = r * (1.0L - j * Q) / (1.0L + Q * Q);
    EXPECT_TRUE(rel_near(capacitor_impedance_at(C, Q, 0, 0, 0, w, false), want, 16));
    EXPECT_TRUE(
        rel_near(capacitor_admittance_at(C, Q, 0, 0, 0, w, false), cx(w * C / Q, w * C), 4));
}

TEST(LossyInductor, QOnlyAndParasiticCapacitance)
{
    const long double L = 1e-6L, w = 1e6L, Q = 25, Cp = 1e-10L;
    EXPECT_TRUE(same(inductor_impedance_at(L, Q, 0, 0, 0, w, false), complexl(w * L / Q, w * L)));
    const cx zq(w * L / Q, w * L);
    EXPECT_TRUE(rel_near(inductor_impedance_at(L, Q, 0, 0, Cp, w, false),
                         par(zq, 1.0L / (j * w * Cp)), 16));
}

TEST(GuardedReciprocal, ZeroAndHugeRealAreGuarded)
{
    EXPECT_TRUE(same(guarded_reciprocal(complexl(0, 0)), complexl(ten_100, 0)));
    EXPECT_TRUE(same(guarded_reciprocal(complexl(ten_100, 0)), complexl(0, 0)));
    EXPECT_TRUE(same(guarded_reciprocal(complexl(-2e120L, 0)), complexl(0, 0)));
    // A nonzero imaginary part bypasses the guard for huge reals, so the expected result is about
    // 1e-100 and not 0.
    EXPECT_TRUE(rel_near(guarded_reciprocal(complexl(1e100L, 1)), 1.0L / cx(1e100L, 1), 2));
    EXPECT_TRUE(rel_near(guarded_reciprocal(complexl(3, 4)), cx(0.12L, -0.16L), 2));
}

}  // namespace

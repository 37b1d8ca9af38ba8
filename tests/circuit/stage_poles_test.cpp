// Stage natural frequencies of the schematic annotations, against the closed-form roots of the
// stages' characteristic polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "circuit/circuit.h"
#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace stage_poles_test_file {

namespace {

using namespace circuit_test;
using circuit_test::ladder;  // not the analysis blocks' namespace of that name
constexpr long double eps = std::numeric_limits<long double>::epsilon();

struct stage_case {
    const char* name;
    circuit c;
    int p;
    long double re;  // expected root: the real part, and the magnitude of the imaginary part
    long double im;
    long double im_other = -1;  // the other root pair of a fourth-order stage, if any
};

// Series 1 uH, a coupling element, series 1 uH.
circuit tee(part middle)
{
    return ladder({{L, S, 1e-6L}, middle, {L, S, 1e-6L}});
}

circuit with_partner(circuit c, std::uint8_t kind, long double value, bool balanced)
{
    c.lpas[1] = 1;
    c.pastyp[1] = kind;
    c.passiz[1] = value;
    c.lbal[1] = balanced ? 1 : 0;
    return c;
}

void PrintTo(const stage_case& c, std::ostream* os) { *os << c.name; }

// P3 = Lc Cc s^2 + 1 with the capacitor partner Cp and outer inductors La = Lb = L:
// P6 = P3 + Cp s (2 L s P3 + L^2 s^2 Cc s)   (balanced: L -> 2L, Cp -> Cp/2).
long double capacitor_partner_root_magnitude(long double L, long double Lc, long double Cc,
                                             long double Cp, bool upper = false)
{
    // P6 = Cp L^2 Cc s^4 + 2 Cp L Lc Cc s^4 ... collected: a4 s^4 + a2 s^2 + 1 with
    // a4 = 2 Cp L Lc Cc + Cp L^2 Cc, a2 = Lc Cc + 2 Cp L; the roots are +-j w with
    // a4 w^4 - a2 w^2 + 1 = 0.
    const long double a4 = 2 * Cp * L * Lc * Cc + Cp * L * L * Cc;
    const long double a2 = Lc * Cc + 2 * Cp * L;
    const long double disc = std::sqrt(a2 * a2 - 4 * a4);
    return std::sqrt((a2 + (upper ? disc : -disc)) / (2 * a4));
}

class StagePole : public ::testing::TestWithParam<stage_case> {};

TEST_P(StagePole, RootOfTheStagePolynomial)
{
    const stage_case& k = GetParam();
    const complexl r = k.c.stage_pole(k.p);
    const long double scale = std::fmax(std::fabs(k.re) + std::fabs(k.im), 1.0L);
    EXPECT_NEAR(r.re, k.re, 64 * eps * scale);
    // A fourth-order stage has two root pairs; which one comes first is the root solver's.
    const long double im = std::fabs(r.im);
    const bool other = k.im_other >= 0 && std::fabs(im - k.im_other) < std::fabs(im - k.im);
    EXPECT_NEAR(im, other ? k.im_other : k.im, 1024 * eps * scale);
}

const long double w_tank = 1e6L;

INSTANTIATE_TEST_SUITE_P(
    Stages, StagePole,
    ::testing::Values(
        stage_case{"shunt_tank_coupling", tee({T, P, 1e-6L, 1e-6L}), 1, 0, w_tank},
        // A plain shunt capacitor has no inductor part: P6 = 1 has no root.
        stage_case{"shunt_capacitor_coupling", tee({C, P, 1e-6L}), 1, 0, 0},
        // A plain shunt inductor: P6 = Lc s, the root 0.
        stage_case{"shunt_inductor_coupling", tee({L, P, 1e-6L}), 1, 0, 0},
        stage_case{"shunt_first_position", ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}}),
                   1, 0, 0},
        stage_case{"capacitor_partner",
                   with_partner(tee({T, P, 1e-6L, 1e-6L}), C, 1e-9L, false), 1, 0,
                   capacitor_partner_root_magnitude(1e-6L, 1e-6L, 1e-6L, 1e-9L),
                   capacitor_partner_root_magnitude(1e-6L, 1e-6L, 1e-6L, 1e-9L, true)},
        // Balanced: the outer inductors count twice and the partner half.
        stage_case{"balanced_capacitor_partner",
                   with_partner(tee({T, P, 1e-6L, 1e-6L}), C, 1e-9L, true), 1, 0,
                   capacitor_partner_root_magnitude(2e-6L, 1e-6L, 1e-6L, 0.5e-9L),
                   capacitor_partner_root_magnitude(2e-6L, 1e-6L, 1e-6L, 0.5e-9L, true)},
        stage_case{"resistor_partner", with_partner(tee({T, P, 1e-6L, 1e-6L}), R, 50, false),
                   1, 0, 0},
        stage_case{"too_near_the_end", tee({T, P, 1e-6L, 1e-6L}), 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StagePole, CoupledInductorsMoveTheMutualInductance)
{
    // Coupled 1 uH inductors: M = 1 uH comes off the tank inductor (2 uH -> 1 uH), so the
    // stage resonates at 1/sqrt(1 uH * 1 uF).
    circuit c = tee({T, P, 2e-6L, 1e-6L});
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    complexl r = c.stage_pole(1);
    EXPECT_NEAR(std::fabs(r.im), 1e6L, 64 * eps * 1e6L);
    // Balanced: M comes off twice, leaving nothing of the tank inductor; P3 = 1, no root.
    c.lbal[1] = 1;
    r = c.stage_pole(1);
    EXPECT_EQ(r.re, 0.0L);
    EXPECT_EQ(r.im, 0.0L);
}

TEST(CompoundStagePole, ShuntCapacitorThenSeriesInductor)
{
    // E = 1 - 1e-9 s^2: real roots +-31622.78 rad/s.
    circuit c = ladder({{C, P, 1e-6L}, {L, S, 1e-3L}});
    c.icoup[1] = 1;
    const complexl r = c.compound_stage_pole(1);
    EXPECT_NEAR(std::fabs(r.re), std::sqrt(1e9L), 64 * eps * 4e4L);
    EXPECT_EQ(r.im, 0.0L);
}

TEST(CompoundStagePole, NeedsACoupledShuntPosition)
{
    circuit c = ladder({{C, P, 1e-6L}, {L, S, 1e-3L}});
    EXPECT_EQ(c.compound_stage_pole(1).re, 0.0L);  // icoup 0
    c.icoup[1] = 1;
    c.ori[1] = S;
    const complexl r = c.compound_stage_pole(1);
    EXPECT_EQ(r.re, 0.0L);
    EXPECT_EQ(r.im, 0.0L);
}

TEST(CompoundStagePole, TanksAtBothPositions)
{
    // Series tank (1 uH, 1 nF) at p, parallel tank (1 uH, 1 nF) at p+1:
    // E = (LC s^2 + 1)^2 - L s * C s = L^2 C^2 s^4 + L C s^2 + 1, roots |s| = 1/sqrt(LC).
    circuit c = ladder({{T, P, 1e-6L, 1e-9L}, {T, S, 1e-6L, 1e-9L}});
    c.icoup[1] = 1;
    const complexl r = c.compound_stage_pole(1);
    const long double w0 = 1.0L / std::sqrt(1e-15L);
    EXPECT_NEAR(std::hypot(r.re, r.im), w0, 1024 * eps * w0);
}

}  // namespace

}  // namespace stage_poles_test_file

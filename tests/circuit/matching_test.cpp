// Matching networks between complex terminations: the closed-form two- and three-element
// networks checked by their input impedance, the fit of a network's values, the alternative
// topologies, the reflection scores, and the chain walks they are built on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/matching.h"
#include "circuit/matching_controls.h"
#include "complex_check.h"
#include "ladder_fixture.h"
#include "platform/controls_std.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace matching_test_file {

namespace {

using namespace circuit_test;
using analysis_test::cx;
using analysis_test::to_cx;
constexpr long double eps = std::numeric_limits<long double>::epsilon();

// Nine circuit records on the heap, the base with one termination point at w = 1.
struct circuit_set {
    std::unique_ptr<circuit[]> c{new circuit[9]};
    circuit_set(complexl zs, complexl zl, int n)
    {
        for (int k = 0; k < 9; ++k) {
            c[k].nele = n;
            c[k].ntab = 0;
            c[k].zomega[0] = 1;
            c[k].zs[0] = zs;
            c[k].zl[0] = zl;
            c[k].lzmode = 1;
        }
    }
};

// Reactance at w = 1 of an element built by the matching routines.
cx element_z(const circuit& c, int i)
{
    const long double X = c.typ[i] == circuit::inductor ? c.siz[i] : -1 / c.siz[i];
    return cx(0, X);
}

// Input impedance of the network at w = 1, closed by the load termination, from the source end.
cx network_input(const circuit& c)
{
    cx z = to_cx(c.zl[0]);
    for (int i = c.nele; i >= 1; --i) {
        const cx e = element_z(c, i);
        z = c.ori[i] == circuit::series ? z + e : z * e / (z + e);
    }
    return z;
}

struct termination_case {
    const char* name;
    complexl zs, zl;
};

void PrintTo(const termination_case& t, std::ostream* os) { *os << t.name; }

const termination_case termination_cases[] = {
    {"real_50_to_100", {50, 0}, {100, 0}},
    {"real_100_to_20", {100, 0}, {20, 0}},
    {"complex_load", {50, 0}, {25, 40}},
    {"complex_both", {30, -20}, {75, 15}},
    {"capacitive_source", {10, -35}, {50, 5}},
};

class TwoElementMatch : public ::testing::TestWithParam<termination_case> {};

TEST_P(TwoElementMatch, EverySolutionPresentsTheConjugateSource)
{
    const termination_case& t = GetParam();
    circuit_set s(t.zs, t.zl, 2);
    const bool any = build_two_element_match(s.c.get());
    int solved = 0;
    for (int k = 1; k <= 4; ++k) {
        if (s.c[k].nele == 0) continue;
        ASSERT_EQ(s.c[k].nele, 2);
        ++solved;
        const cx want = std::conj(to_cx(t.zs));
        EXPECT_LE(std::abs(network_input(s.c[k]) - want), 1e5 * eps * std::abs(want)) << k;
    }
    EXPECT_EQ(any, solved > 0);
}

INSTANTIATE_TEST_SUITE_P(Terminations, TwoElementMatch, ::testing::ValuesIn(termination_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwoElementMatch, RealTerminationsOneFormOnly)
{
    circuit_set s({50, 0}, {100, 0}, 2);
    ASSERT_TRUE(build_two_element_match(s.c.get()));
    // Form 1: x = +-50 with y = -+100.
    EXPECT_EQ(s.c[1].typ[1], circuit::inductor);
    EXPECT_NEAR(s.c[1].siz[1], 50.0L, 64 * eps * 50);
    EXPECT_EQ(s.c[1].typ[2], circuit::capacitor);
    EXPECT_NEAR(s.c[1].siz[2], 0.01L, 64 * eps);
    EXPECT_EQ(s.c[2].typ[1], circuit::capacitor);
    EXPECT_NEAR(s.c[2].siz[1], 0.02L, 64 * eps);
    // Form 2 has complex roots: its circuits stay empty.
    EXPECT_EQ(s.c[3].nele, 0);
    EXPECT_EQ(s.c[4].nele, 0);
    EXPECT_EQ(s.c[3].ori[1], circuit::shunt);
}

class ThreeElementMatch : public ::testing::TestWithParam<termination_case> {};

TEST_P(ThreeElementMatch, TeeAndPiMatch)
{
    const termination_case& t = GetParam();
    circuit_set s(t.zs, t.zl, 3);
    EXPECT_TRUE(build_three_element_match(s.c.get()));
    for (int k = 1; k <= 4; ++k) {
        ASSERT_EQ(s.c[k].nele, 3) << k;
        const cx want = std::conj(to_cx(t.zs));
        EXPECT_LE(std::abs(network_input(s.c[k]) - want), 1e5 * eps * std::abs(want)) << k;
    }
    EXPECT_EQ(s.c[1].ori[1], circuit::series);
    EXPECT_EQ(s.c[3].ori[1], circuit::shunt);
}

INSTANTIATE_TEST_SUITE_P(Terminations, ThreeElementMatch, ::testing::ValuesIn(termination_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChainWalk, SeriesAndShuntElementsOnTheLoad)
{
    auto c = std::make_unique<circuit>();
    c->rl = 50;
    c->nele = 1;
    c->siz[1] = 2e-3L;  // an inductance
    c->ori[1] = circuit::series;
    const complexl z = c->chain_impedance_from_load_at(1e4L);
    EXPECT_NEAR(z.re, 50.0L, 64 * eps * 50);
    EXPECT_NEAR(z.im, 20.0L, 64 * eps * 20);
    c->ori[1] = circuit::shunt;
    const cx want = cx(50) * cx(0, 20) / cx(50, 20);
    EXPECT_LE(std::abs(to_cx(c->chain_impedance_from_load_at(1e4L)) - want), 64 * eps * 50);
    // Frequency 0 gives exactly 1.
    const complexl one = c->chain_impedance_from_load_at(0);
    EXPECT_EQ(one.re, 1.0L);
    EXPECT_EQ(one.im, 0.0L);
    c->nele = 0;
    EXPECT_EQ(c->chain_impedance_from_load_at(3).re, 50.0L);
}

TEST(ChainWalk, TerminationLookedUpInRadiansPerSecond)
{
    // A load table that changes over its band: the termination must be read at w, and only
    // the element at w / cut-off.
    auto c = std::make_unique<circuit>();
    c->param.cutfr = 1e6;
    c->rl = 50;
    c->ntabzl = 1;
    c->zlomega[0] = 1e6L;
    c->zlomega[1] = 2e6L;
    c->zl[0] = complexl(50, 0);
    c->zl[1] = complexl(100, 0);
    c->nele = 1;
    c->siz[1] = 30;  // reactance 30 ohm at the cut-off
    c->ori[1] = circuit::series;
    const complexl z = c->chain_impedance_from_termination(1, 2e6L);
    EXPECT_NEAR(z.re, 100.0L, 64 * eps * 100);  // the table's value at 2e6 rad/s
    EXPECT_NEAR(z.im, 60.0L, 64 * eps * 60);    // 30 ohm at twice the cut-off
}

TEST(ChainWalk, CapacitorLossesAddLikeTheOtherWalks)
{
    auto c = std::make_unique<circuit>();
    c->param.cutfr = 1;
    c->rl = 50;
    c->nele = 1;
    c->siz[1] = -20;  // capacitive: reactance -20 at the cut-off
    c->sizrs[1] = 3;
    c->ori[1] = circuit::series;
    const complexl z = c->chain_impedance_from_termination(1, 1);
    EXPECT_NEAR(z.re, 53.0L, 64 * eps * 53);  // the series loss adds
    EXPECT_NEAR(z.im, -20.0L, 64 * eps * 20);
}

// A part's Q in the chain is the fixed resistance it gets when placed: at the cut-off (x = 1)
// for the termination network, at the centre of the table for a matching network, at every x.
// An inductance of reactance 30 at x = 1 with Q 15 (2 ohm), a capacitance of reactance -20 at
// x = 1 with Q 10 (200 ohm across it), in series on a 50 ohm load, looked at x = 2 and 0.5.
TEST(ChainWalk, QualityFactorsAreTheFixedResistancesOfTheLossFrequency)
{
    auto c = std::make_unique<circuit>();
    c->param.cutfr = 1;
    c->rl = 50;
    c->nele = 2;
    c->siz[1] = 30;
    c->sizq[1] = 15;
    c->siz[2] = -20;
    c->sizq[2] = 10;
    c->ori[1] = c->ori[2] = circuit::series;
    for (long double x : {2.0L, 0.5L}) {
        const cx cap = 1.0L / (1.0L / cx(200) + 1.0L / cx(0, -20 / x));
        const cx want = cx(50) + cx(2, 30 * x) + cap;
        const cx got = to_cx(c->chain_impedance_from_termination(1, x));
        EXPECT_LE(std::abs(got - want), 64 * eps * std::abs(want)) << x;
    }
    // A matching network's table from 1 to 4 (normalised to its lowest frequency): its centre
    // x0 = 2 gives the inductance 2 * 30 / 15 = 4 ohm and the capacitance 10 * 20 / 2 = 100 ohm.
    c->lzmode = 1;
    c->ntab = 1;
    c->zomega[0] = 1;
    c->zomega[1] = 4;
    c->zl[1] = complexl(50, 0);
    const cx want = cx(50) + cx(4, 30 * 4.0L) + 1.0L / (1.0L / cx(100) + 1.0L / cx(0, -20 / 4.0L));
    EXPECT_LE(std::abs(to_cx(c->chain_impedance_from_load_point(1)) - want), 64 * eps * std::abs(want));
}

TEST(TerminationMismatch, OnePointListSamplesOneFrequency)
{
    auto c = std::make_unique<circuit>();
    c->param.cutfr = 1;
    c->rg = 50;
    c->ntabzs = 0;
    c->zsomega[0] = 2;
    c->zs[0] = complexl(40, 30);
    c->nele = 0;
    // |Z - R|^2 = 10^2 + 30^2 at every one of the 101 points.
    EXPECT_NEAR(c->termination_mismatch(0, 0), 1000.0L, 1e4 * eps * 1000);
}

// A ladder of n elements with a load table that is a resistor in series with an inductor.
std::unique_ptr<circuit> ladder_with_rl_load(int n)
{
    auto c = std::make_unique<circuit>(ladder({{C, P, 1e-9L}, {L, S, 2e-6L}, {C, P, 1e-9L},
                                               {L, S, 2e-6L}, {C, P, 1e-9L}}));
    c->nele = n;
    c->param.cutfr = 1e7;
    c->ntabzl = 3;
    for (int k = 0; k <= 3; ++k) {
        const long double w = 0.8e7L + 0.2e7L * k;
        c->zlomega[k] = w;
        c->zl[k] = complexl(50, w * 10e-9L);  // 50 ohm with 10 nH in series
    }
    return c;
}

TEST(ComplexTermination, LoadInductanceIsCompensated)
{
    auto c = ladder_with_rl_load(5);
    const auto before = std::make_unique<circuit>(*c);
    c->optimize_complex_termination(1, 1);
    ASSERT_EQ(c->nele, 6);
    // The ladder keeps its elements.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(c->siz[i], before->siz[i]) << i;
    // The 10 nH in series with the load is best cancelled by a series capacitor whose
    // reactance averages -w 10 nH over the band.
    EXPECT_EQ(c->typ[6], circuit::capacitor);
    EXPECT_EQ(c->ori[6], circuit::series);
    EXPECT_EQ(c->wo[6], 1e7L);
    auto check = std::make_unique<circuit>(*c);
    const long double wc = 1e7L;
    const cx zc = cx(0, -1) / (wc * c->siz[6]);
    const cx zl = to_cx(c->zl[1]);
    EXPECT_LT(std::abs(zl + zc - cx(50)), std::abs(zl - cx(50)) / 4);
}

TEST(ComplexTermination, SourceSideOpensPositionsForEveryMember)
{
    auto c = ladder_with_rl_load(5);
    c->ntabzs = 1;
    c->zsomega[0] = 0.9e7L;
    c->zsomega[1] = 1.1e7L;
    c->zs[0] = c->zs[1] = complexl(50, 20);
    c->siztol[1] = 0.05L;  // a per-position member that moves with its element
    c->optimize_complex_termination(0, 2);
    ASSERT_EQ(c->nele, 7);
    EXPECT_EQ(c->siz[3], 1e-9L);
    EXPECT_EQ(c->siz[4], 2e-6L);
    // The network's element next to the ladder has the other orientation than element 1 had.
    EXPECT_EQ(c->ori[2], circuit::series);
    EXPECT_EQ(c->ori[1], circuit::shunt);
}

TEST(ComplexTermination, NothingToDoOrNoRoom)
{
    auto c = ladder_with_rl_load(5);
    const auto before = std::make_unique<circuit>(*c);
    c->optimize_complex_termination(1, 0);
    EXPECT_TRUE(*c == *before);
    c->nele = 48;
    c->optimize_complex_termination(1, 2);
    EXPECT_EQ(c->nele, 48);
}

// A network is placed only when it brings the termination closer to the resistance than it is
// on its own: a load table that already is the resistance keeps the ladder as it is (every trial
// network only moves it away).
TEST(ComplexTermination, AMatchedLoadGetsNoNetwork)
{
    auto c = ladder_with_rl_load(5);
    for (int k = 0; k <= c->ntabzl; ++k) c->zl[k] = complexl(c->rl, 0);
    const auto before = std::make_unique<circuit>(*c);
    for (int n : {1, 2, 3}) {
        c->optimize_complex_termination(1, n);
        EXPECT_TRUE(*c == *before) << n;
    }
}

TEST(ComplexTermination, UnscorableTrialsPlaceNothing)
{
    auto c = ladder_with_rl_load(3);
    c->zl[0] = complexl(std::numeric_limits<long double>::quiet_NaN(), 0);
    c->optimize_complex_termination(1, 2);
    EXPECT_EQ(c->nele, 3);
}

TEST(Reflection, MatchedPointsScoreZero)
{
    auto c = std::make_unique<circuit>();
    c->nele = 0;
    c->rl = 50;
    c->rg = 50;  // the source without a table, as the band sweep reads it
    c->ntab = 2;
    for (int k = 0; k <= 2; ++k) {
        c->zomega[k] = 1e6L * (k + 1);
        c->zs[k] = complexl(50, 0);
    }
    EXPECT_EQ(abs(c->reflection_at_index(1)), 0.0L);
    c->reflection_rms_error();
    EXPECT_EQ(c->roerr, 0.0L);
    EXPECT_EQ(c->ptroerr, 0.0L);
}

TEST(Reflection, EqualPowersGiveThatPowerAndOnePointOnlyTheBandValue)
{
    auto c = std::make_unique<circuit>();
    c->nele = 0;
    c->rl = 150;  // rho = (150 - 50) / 200 = 0.5 everywhere
    c->ntab = 3;
    for (int k = 0; k <= 3; ++k) {
        c->zomega[k] = 1e6L * (k + 1);
        c->zs[k] = complexl(50, 0);
    }
    c->rg = 50;
    c->reflection_rms_error();
    EXPECT_NEAR(c->roerr, 0.5L, 64 * eps);
    EXPECT_NEAR(c->ptroerr, 0.5L, 64 * eps);
    c->ntab = 0;
    c->ptroerr = 7;
    c->reflection_rms_error();
    EXPECT_NEAR(c->roerr, 0.5L, 64 * eps);
    EXPECT_EQ(c->ptroerr, 7.0L);
}

// A normalised two-element network between 1 ohm and a complex load over a small band.
std::unique_ptr<circuit> fit_fixture()
{
    auto c = std::make_unique<circuit>();
    c->nele = 2;
    c->ori[1] = circuit::series;
    c->ori[2] = circuit::shunt;
    c->ntab = 2;
    c->lzmode = 1;
    c->zbas = 1;
    for (int k = 0; k <= 2; ++k) {
        c->zomega[k] = 1 + 0.01L * k;
        c->zs[k] = complexl(1, 0);
        c->zl[k] = complexl(2, 0.3L * c->zomega[k]);
    }
    c->param.ztype1 = 1;
    return c;
}

TEST(FitComplexTerminations, FindsAMatchAndConvertsTheValues)
{
    auto c = fit_fixture();
    EXPECT_TRUE(c->fit_complex_terminations(true));
    EXPECT_EQ(c->val, 1);
    // The converted network matches at the band's points.
    for (int k = 0; k <= 2; ++k) {
        cx z = to_cx(c->zl[k]);
        const long double w = c->zomega[k];
        for (int i = c->nele; i >= 1; --i) {
            const cx e = c->typ[i] == circuit::inductor ? cx(0, w * c->siz[i])
                                                        : cx(0, -1 / (w * c->siz[i]));
            z = c->ori[i] == circuit::series ? z + e : z * e / (z + e);
        }
        const cx rho = (z - cx(1)) / (z + cx(1));
        EXPECT_LT(std::abs(rho), 0.05L) << k;
    }
}

TEST(FitComplexTerminations, HeldPositionsAndNoTable)
{
    auto c = fit_fixture();
    c->zlfix[1] = c->zlfix[2] = 1;
    c->siz[1] = 0.5L;
    c->siz[2] = -2;
    c->fit_complex_terminations(false);
    // Nothing was free: the entry values come back, converted.
    EXPECT_EQ(c->typ[1], circuit::inductor);
    EXPECT_EQ(c->siz[1], 0.5L);
    EXPECT_EQ(c->typ[2], circuit::capacitor);
    EXPECT_EQ(c->siz[2], 0.5L);
    auto none = fit_fixture();
    none->ntab = -1;
    EXPECT_FALSE(none->fit_complex_terminations(true));
}

TEST(FitComplexTerminations, TypeTwoMergesLikeElements)
{
    auto c = fit_fixture();
    c->nele = 4;
    c->ori[1] = c->ori[2] = circuit::series;
    c->ori[3] = c->ori[4] = circuit::shunt;
    c->zlfix[1] = c->zlfix[2] = c->zlfix[3] = c->zlfix[4] = 1;
    c->siz[1] = 1;  // series inductors 1 and 2 -> 3
    c->siz[2] = 2;
    c->siz[3] = -1;  // shunt capacitors 1 and 2 -> 3
    c->siz[4] = -0.5L;
    c->param.ztype2 = 1;
    c->fit_complex_terminations(false);
    ASSERT_EQ(c->nele, 2);
    EXPECT_EQ(c->siz[1], 3.0L);
    EXPECT_EQ(c->siz[2], 3.0L);
}

struct controls_fixture : ::testing::Test {
    TCheckBox type1{nullptr};
    TCheckBox type2{nullptr};
    TRadioGroup distrib{nullptr};
    void SetUp() override
    {
        matching_controls().Type1 = &type1;
        matching_controls().Type2 = &type2;
        matching_controls().Distrib = &distrib;
    }
    void TearDown() override { matching_controls() = matching_window_controls{}; }
};

using AlternativeCircuits = controls_fixture;

TEST_F(AlternativeCircuits, VariantsArePackedInOrder)
{
    auto base = fit_fixture();
    base->nele = 4;
    base->param.zfseries = 1;
    base->param.zfshunt = 0;
    std::unique_ptr<circuit[]> slots(new circuit[9]);
    for (int k = 0; k < 9; ++k) slots[k] = *base;
    type1.SetChecked(true);
    type2.SetChecked(true);
    build_alternative_circuits(slots.get());
    // Only series-first variants: slot 1 Type I, slot 2 Type II.
    EXPECT_EQ(slots[1].ori[1], circuit::series);
    EXPECT_EQ(slots[1].ori[2], circuit::shunt);
    EXPECT_EQ(slots[1].val, 1);
    EXPECT_EQ(slots[2].param.ztype2, 1);
    EXPECT_EQ(slots[2].val, 1);
    for (int k = 3; k <= 8; ++k) EXPECT_EQ(slots[k].nele, -1) << k;
}

TEST_F(AlternativeCircuits, NothingCheckedBuildsNothing)
{
    auto base = fit_fixture();
    base->param.zfseries = base->param.zfshunt = 1;
    std::unique_ptr<circuit[]> slots(new circuit[9]);
    for (int k = 0; k < 9; ++k) slots[k] = *base;
    build_alternative_circuits(slots.get());
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(slots[k].nele, -1) << k;
}

}  // namespace

}  // namespace matching_test_file

// The symbolic transfer function of a ladder against closed forms and against the numeric
// analysis of the same circuit on the jw axis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "circuit/equaliser_arms.h"
#include "complex_check.h"
#include "ladder_fixture.h"
#include "numeric/poly2.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace symbolic_transfer_test_file {

namespace {

using namespace circuit_test;
using circuit_test::ladder;  // not the analysis blocks' namespace of that name
using analysis_test::cx;
using analysis_test::to_cx;
constexpr long double eps = std::numeric_limits<long double>::epsilon();

std::unique_ptr<circuit> make(const circuit& c) { return std::make_unique<circuit>(c); }

TEST(SymbolicTransfer, ButterworthThirdOrder)
{
    auto c = make(normalised({{C, P, 1}, {L, S, 2}, {C, P, 1}}));
    const poly2l H = c->transfer_function();
    ASSERT_EQ(H.val, 1);
    // 0.5 / (s^3 + 2 s^2 + 2 s + 1)
    ASSERT_EQ(H.num.or, 0);
    ASSERT_EQ(H.den.or, 3);
    EXPECT_NEAR(H.num.co[0], 0.5L, 16 * eps);
    const long double want[] = {1, 2, 2, 1};
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(H.den.co[k], want[k], 16 * eps) << k;
}

TEST(SymbolicTransfer, ButterworthThirdOrderSeriesFirstAt50Ohm)
{
    // The same filter at 50 ohm and 1 MHz: the normalisation gives back the same H. The
    // cut-off is stored as a double; the element values come from that stored value.
    const long double w = static_cast<double>(2 * 3.14159265358979323846264338327950288L * 1e6L);
    auto c = make(ladder({{L, S, 50 / w}, {C, P, 2 / (50 * w)}, {L, S, 50 / w}}));
    c->param.cutfr = static_cast<double>(w);
    c->src = 'V';
    c->nores = 1;
    const poly2l H = c->transfer_function();
    ASSERT_EQ(H.den.or, 3);
    const long double want[] = {1, 2, 2, 1};
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(H.den.co[k], want[k], 1024 * eps) << k;
    EXPECT_NEAR(H.num.co[0], 0.5L, 1024 * eps);
}

struct ladder_case {
    const char* name;
    circuit c;
    bool only_at_cutoff = false;  // lossy: the loss resistances hold at the cut-off only
};

void PrintTo(const ladder_case& c, std::ostream* os) { *os << c.name; }

// Losses from quality factors, with the loss resistances the symbolic form uses taken at the
// cut-off (1 rad/s here): the two models agree at the cut-off only.
circuit lossy(circuit c)
{
    c.nores = 0;
    for (int i = 1; i <= c.nele; ++i) {
        c.sizq[i] = 50;
        c.sizr[i] = c.typ[i] == L ? c.siz[i] / 50 : 50 / c.siz[i];
        c.tlq[i] = 60;
        c.tlr[i] = c.tl[i] / 60;
        c.tcq[i] = 300;
        c.tcr[i] = c.tc[i] != 0 ? 300 / c.tc[i] : 0;
    }
    return c;
}

circuit elliptic_like()
{
    // Shunt C, series parallel tank, shunt C, series parallel tank, shunt C.
    return normalised({{C, P, 1.0L}, {T, S, 1.1L, 0.2L}, {C, P, 1.6L}, {T, S, 0.9L, 0.4L},
                       {C, P, 0.8L}});
}

circuit with_shunt_traps()
{
    // Series L, shunt series-LC, series L, shunt series-LC, series L.
    return normalised({{L, S, 0.8L}, {T, P, 0.3L, 1.2L}, {L, S, 1.5L}, {T, P, 0.5L, 0.9L},
                       {L, S, 0.7L}});
}

circuit bridged_tee()
{
    circuit c = normalised({{C, P, 0.6L}, {L, S, 1.0L}, {C, P, 1.4L}, {L, S, 1.0L}, {C, P, 0.7L}});
    c.lpas[2] = 1;
    c.pastyp[2] = C;
    c.passiz[2] = 0.15L;
    return c;
}

circuit coupled_pair()
{
    circuit c = normalised({{C, P, 0.6L}, {L, S, 1.0L}, {C, P, 1.4L}, {L, S, 1.2L}, {C, P, 0.7L}});
    c.icoup[2] = 1;
    c.icoup[4] = -1;
    c.indk[2] = c.indk[4] = 0.2;  // one coefficient, stored at both inductors
    return c;
}

circuit current_source(circuit c)
{
    c.src = 'I';
    return c;
}

circuit scaled(circuit c, long double R, long double w)
{
    c.rg *= R;
    c.rl *= R;
    c.param.cutfr = static_cast<double>(w);
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] == L) c.siz[i] *= R / w;
        if (c.typ[i] == C) c.siz[i] /= R * w;
        c.tl[i] *= R / w;
        c.tc[i] /= R * w;
        c.sizr[i] *= R;
        c.tlr[i] *= R;
        c.tcr[i] *= R;
    }
    return c;
}

// The product of the section ratios keeps factors common to numerator and denominator that
// are removed at the end by matching their roots (within 1e-4) and rebuilding both
// polynomials from the roots left. The roots of these orders come out to about 1e-9
// relative, so the function agrees with the analysis to that accuracy, not to rounding; the
// lossless ladders without a leftover common factor agree to a few thousand eps.
constexpr long double common_root_accuracy = 1e-7L;

class SymbolicAgainstAnalysis : public ::testing::TestWithParam<ladder_case> {};

TEST_P(SymbolicAgainstAnalysis, SameResponseOnTheAxis)
{
    auto c = make(GetParam().c);
    const auto before = make(*c);
    const poly2l H = c->transfer_function();
    ASSERT_EQ(H.val, 1);
    const long double g = c->param.cutfr;
    long double worst = 0;
    for (long double x : {0.05L, 0.3L, 0.7L, 0.95L, 1.0L, 1.2L, 1.7L, 2.5L, 6.0L}) {
        if (GetParam().only_at_cutoff && x != 1.0L) continue;
        const cx want = to_cx(before->transfer_at(x * g));
        const cx got = to_cx(H.evaluate(complexl(0, x)));
        const long double err = std::abs(got - want) / std::abs(want);
        worst = std::fmax(worst, err);
        EXPECT_LE(err, common_root_accuracy) << "x = " << static_cast<double>(x);
    }
    RecordProperty("worst_relative_error", std::to_string(static_cast<double>(worst)));
}

const std::initializer_list<ladder_case> ladder_cases = {
    {"butterworth5", normalised({{C, P, 0.618L}, {L, S, 1.618L}, {C, P, 2.0L}, {L, S, 1.618L},
                                 {C, P, 0.618L}})},
    {"series_first_50ohm", scaled(normalised({{L, S, 0.618L}, {C, P, 1.618L}, {L, S, 2.0L},
                                              {C, P, 1.618L}, {L, S, 0.618L}}),
                                  50, 2e7L)},
    {"lossy", lossy(normalised({{C, P, 1}, {L, S, 2}, {C, P, 1}})), true},
    {"lossy_scaled", scaled(lossy(normalised({{L, S, 1}, {C, P, 2}, {L, S, 1}})), 75, 1e6L), true},
    {"lossy_tanks", lossy(elliptic_like()), true},
    {"elliptic_parallel_tanks", elliptic_like()},
    {"elliptic_shunt_traps", with_shunt_traps()},
    {"bridged_tee", bridged_tee()},
    {"coupled_pair", coupled_pair()},
    {"current_source", current_source(normalised({{C, P, 1}, {L, S, 2}, {C, P, 1}}))},
    {"series_resistor", normalised({{C, P, 1}, {R, S, 0.5L}, {L, S, 2}, {C, P, 1}})},
};

INSTANTIATE_TEST_SUITE_P(Ladders, SymbolicAgainstAnalysis, ::testing::ValuesIn(ladder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolicTransfer, EveryOpenLoadGivesTheSinglyTerminatedFunction)
{
    // Butterworth 3 from a 1 ohm source into an open load: shunt 0.5, series 4/3, shunt 1.5
    // give Vout / Vs = 1 / (s^3 + 2 s^2 + 2 s + 1) (worked by hand from the node equations). A
    // load of 0, 1e12 times the source (that much included) and up, and an infinite one are
    // each that open load.
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double load : {0.0L, 1e12L, 1e15L, 1e300L, inf}) {
        auto c = make(normalised({{C, P, 0.5L}, {L, S, 4.0L / 3}, {C, P, 1.5L}}));
        c->rl = load;
        const poly2l H = c->transfer_function();
        ASSERT_EQ(H.val, 1) << static_cast<double>(load);
        for (long double x : {0.0L, 0.5L, 1.0L, 2.0L}) {
            const cx s(0, x);
            const cx want = 1.0L / (s * s * s + 2.0L * s * s + 2.0L * s + 1.0L);
            const cx got = to_cx(H.evaluate(complexl(0, x)));
            EXPECT_LE(std::abs(got - want), 1e-12L * std::abs(want)) << static_cast<double>(load) << " at " << static_cast<double>(x);
        }
    }
}

TEST(SymbolicTransfer, AShortBehindAnIdealSourcePassesNothing)
{
    auto c = make(normalised({{C, P, 0.5L}, {L, S, 4.0L / 3}, {C, P, 1.5L}}));
    c->rg = 0;
    c->rl = 0;
    const poly2l H = c->transfer_function();
    for (long double x : {0.0L, 1.0L, 2.0L})
        EXPECT_EQ(std::abs(to_cx(H.evaluate(complexl(0, x)))), 0.0L) << static_cast<double>(x);
}

TEST(SymbolicTransfer, BalancedFormHasTheSameFunction)
{
    auto single = make(scaled(normalised({{C, P, 0.618L}, {L, S, 1.618L}, {C, P, 2.0L},
                                          {L, S, 1.618L}, {C, P, 0.618L}}),
                              50, 1e6L));
    auto balanced = make(circuit::prepare_display_copy(*single));
    const poly2l H1 = single->transfer_function();
    const poly2l H2 = balanced->transfer_function();
    for (long double x : {0.2L, 1.0L, 3.0L}) {
        const cx a = to_cx(H1.evaluate(complexl(0, x)));
        const cx b = to_cx(H2.evaluate(complexl(0, x)));
        EXPECT_LE(std::abs(a - b), 1024 * eps * std::abs(a)) << static_cast<double>(x);
    }
}

TEST(SymbolicTransfer, OnlyShuntElementsMakeOneSourceSection)
{
    // H = Z / (Z + Rs/R) with Z the shunt capacitor in parallel with the load.
    auto c = make(normalised({{C, P, 2}}));
    const poly2l H = c->transfer_function();
    // Z = 1/(2s + 1); H = 1/(2s + 2) -> monic 0.5/(s + 1).
    ASSERT_EQ(H.den.or, 1);
    EXPECT_NEAR(H.num.co[0], 0.5L, 8 * eps);
    EXPECT_NEAR(H.den.co[0], 1.0L, 8 * eps);
}

TEST(SymbolicTransfer, EmptyCircuitGivesUp)
{
    circuit c;
    EXPECT_EQ(c.transfer_function().val, 0);
}

TEST(SectionFunction, PlainTeeIsItsInputImpedance)
{
    // L1 C L2 loaded by 1: (L1 C L2 s^3 + L1 C s^2 + (L1 + L2) s + 1) / (C L2 s^2 + C s + 1).
    const long double L1 = 0.7L, Cm = 1.3L, L2 = 0.4L;
    auto c = make(normalised({{L, S, L1}, {C, P, Cm}, {L, S, L2}}));
    poly2l z(constant_poly(1.0L));
    poly2l h;
    const poly2l R = c->section_impedance_function(1, z, h);
    ASSERT_EQ(R.val, 1);
    for (long double x : {0.3L, 1.0L, 2.2L}) {
        const cx s(0, x);
        const cx want = (L1 * Cm * L2 * s * s * s + L1 * Cm * s * s + (L1 + L2) * s + 1.0L) /
                        (Cm * L2 * s * s + Cm * s + 1.0L);
        EXPECT_LE(std::abs(to_cx(R.evaluate(complexl(0, x))) - want), 64 * eps * std::abs(want));
        // The voltage ratio of the T: 1 / (1 + L1 s (C s + 1/(L2 s + 1)) ...) by nodal check.
        const cx ym = Cm * s;
        const cx vmid_per_vin = (1.0L / (L1 * s)) /
                                (1.0L / (L1 * s) + ym + 1.0L / (L2 * s + 1.0L));
        const cx ratio = vmid_per_vin / (L2 * s + 1.0L);
        EXPECT_LE(std::abs(to_cx(h.evaluate(complexl(0, x))) - ratio), 64 * eps * std::abs(ratio));
    }
}

// Shunt C, balanced series element, shunt C crossed into a lattice.
circuit lattice(std::uint8_t half_kind)
{
    circuit c = normalised({{C, P, 0.8L}, {half_kind, S, 1.3L}, {C, P, 0.8L}});
    c.lbal[2] = 1;
    c.bsiz[2] = 1.3L;
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    return c;
}

TEST(SectionFunction, SymmetricLattice)
{
    auto c = make(lattice(L));
    poly2l z(constant_poly(1.0L));
    poly2l h;
    const poly2l R = c->section_impedance_function(1, z, h);
    ASSERT_EQ(R.val, 1);
    for (long double x : {0.4L, 1.0L, 2.5L}) {
        const cx s(0, x);
        const cx y = 1.0L / (1.3L * s);
        const cx Y = 0.8L * s;
        const cx want_h = (y - Y) / (Y + y + 2.0L);
        const cx want_R = (Y + y + 2.0L) / (2.0L * Y * y + (Y + y));
        EXPECT_LE(std::abs(to_cx(h.evaluate(complexl(0, x))) - want_h),
                  256 * eps * std::abs(want_h));
        EXPECT_LE(std::abs(to_cx(R.evaluate(complexl(0, x))) - want_R),
                  256 * eps * std::abs(want_R));
    }
}

TEST(SectionFunction, LatticeCapacitorHalfWithoutLossResistanceStaysFinite)
{
    auto c = make(lattice(C));
    c->nores = 0;
    c->sizq[2] = c->bsizq[2] = 100;  // a quality factor but no loss resistance
    poly2l z(constant_poly(1.0L));
    poly2l h;
    const poly2l R = c->section_impedance_function(1, z, h);
    ASSERT_EQ(R.val, 1);
    for (int k = 0; k <= R.num.or; ++k) EXPECT_TRUE(std::isfinite(R.num.co[k]));
    for (int k = 0; k <= R.den.or; ++k) EXPECT_TRUE(std::isfinite(R.den.co[k]));
    EXPECT_TRUE(std::isfinite(abs(R.evaluate(complexl(0, 1)))));
}

TEST(SymbolicTransfer, MergedCoupledPairIsMarkedInvalid)
{
    auto c = make(normalised({{C, P, 1}, {L, S, 2}, {C, P, 1}}));
    c->typ[2] = circuit::merged;
    EXPECT_EQ(c->transfer_function().val, 0);
}

TEST(SectionFunction, ZeroReferenceGivesAnInvalidFunctionAndLeavesTheRatio)
{
    auto c = make(normalised({{L, S, 1}, {C, P, 1}, {L, S, 1}}));
    c->rl = 0;
    c->param.prl = 1;
    poly2l z(constant_poly(1.0L));
    poly2l h(constant_poly(7.0L));
    const poly2l R = c->section_impedance_function(1, z, h);
    EXPECT_EQ(R.val, 0);
    EXPECT_EQ(h.num.co[0], 7.0L);
}

TEST(EqualiserArms, AbsentArmsAreZeroFunctions)
{
    circuit c = normalised({{C, P, 1}});
    const poly2l shunt = shunt_equaliser_arm(c, 50);
    EXPECT_EQ(shunt.num.co[0], 0.0L);
    c.ampcomp.serieseq[24] = 1;
    c.ampcomp.serieseq[0] = 1e-6L;
    c.ampcomp.serieseq[2] = 1e-9L;
    const poly2l series = series_equaliser_arm(c, 50);
    for (int k = 0; k <= series.num.or; ++k) EXPECT_EQ(series.num.co[k], 0.0L);
    // Its correction leaves H unchanged.
    poly2l H(constant_poly(1.0L), quadratic_poly(1, 1.4L, 1));
    const poly2l before = H;
    series_equaliser_correction(H, series, 50);
    EXPECT_TRUE(H == before);
}

TEST(EqualiserArms, IdenticalTwinDoublesTheSeriesArm)
{
    circuit c = normalised({{C, P, 1}});
    long double* v = c.ampcomp.serieseq;
    long double* w = c.ampcomp.serieseqb;
    v[26] = 20;
    v[24] = 1;
    v[0] = 1e-6L;
    v[2] = 1e-9L;
    for (int k = 0; k < 27; ++k) w[k] = v[k];
    w[4] = 3;  // loss values are not compared
    const poly2l top = series_equaliser_arm(c, 50);
    c.cbal = 1;
    const poly2l both = series_equaliser_arm(c, 50);
    for (long double x : {0.5L, 2.0L}) {
        const cx a = to_cx(top.evaluate(complexl(0, x)));
        const cx b = to_cx(both.evaluate(complexl(0, x)));
        EXPECT_LE(std::abs(b - 2.0L * a), 16 * eps * std::abs(a));
    }
}

}  // namespace

}  // namespace symbolic_transfer_test_file

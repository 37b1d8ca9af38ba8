// The two balanced views of a ladder: the values each rule writes, the walk over the
// positions, and the differential response of split ladders against the single-ended one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "circuit/circuit.h"
#include "complex_check.h"
#include "ladder_fixture.h"

namespace {

using namespace circuit_test;
using analysis_test::rel_near;
using analysis_test::to_cx;
constexpr long double eps = std::numeric_limits<long double>::epsilon();

// circuit values are large: the tests keep them on the heap.
std::unique_ptr<circuit> make(const circuit& c) { return std::make_unique<circuit>(c); }

// Butterworth-like fifth-order ladder with a series tank, 50 ohm, voltage source.
circuit plain_ladder()
{
    circuit c = ladder({{C, P, 1.0e-9L}, {L, S, 2.0e-6L}, {T, S, 1.0e-6L, 0.5e-9L},
                        {C, P, 1.5e-9L}, {L, S, 3.0e-6L}});
    c.src = 'V';
    for (int i = 1; i <= c.nele; ++i) {
        c.sizr[i] = 0.1L * i;
        c.sizq[i] = 100.0L + i;
        c.wo[i] = 1e6L;
    }
    c.tlr[3] = 0.3L;
    c.tcr[3] = 1e5L;
    return c;
}

TEST(BalancedForm, DegenerateSourcesComeBackUnchanged)
{
    auto empty = make(circuit());
    auto r = make(circuit::prepare_display_copy(*empty));
    EXPECT_TRUE(*r == *empty);

    // A zero reference resistance: rl 0, and rg 0 (prl 0 would pick the source).
    auto c = make(plain_ladder());
    c->rl = 0;
    c->rg = 0;
    r = make(circuit::prepare_display_copy(*c));
    EXPECT_TRUE(*r == *c);
    EXPECT_EQ(r->cbal, 0);
}

TEST(BalancedForm, PlainLadderSplitsTheSeriesElements)
{
    const auto s = make(plain_ladder());
    const auto before = make(*s);
    const auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_TRUE(*s == *before);  // the source is only read
    EXPECT_EQ(r->cbal, 1);
    EXPECT_EQ(r->rg, 25.0L);
    EXPECT_EQ(r->brg, 25.0L);
    // Shunt elements keep their values and marks.
    for (int i : {1, 4}) {
        EXPECT_EQ(r->siz[i], s->siz[i]);
        EXPECT_EQ(r->lbal[i], 0);
    }
    // Series inductors halved on both lines, their loss resistances halved.
    for (int i : {2, 5}) {
        EXPECT_EQ(r->lbal[i], 1);
        EXPECT_EQ(r->siz[i], s->siz[i] / 2);
        EXPECT_EQ(r->bsiz[i], s->siz[i] / 2);
        EXPECT_EQ(r->sizr[i], s->sizr[i] / 2);
        EXPECT_EQ(r->bsizr[i], s->sizr[i] / 2);
        EXPECT_EQ(r->bsizq[i], s->sizq[i]);
        EXPECT_EQ(r->bwo[i], s->wo[i]);
    }
    // The series tank: inductor halved, capacitor doubled.
    EXPECT_EQ(r->tl[3], s->tl[3] / 2);
    EXPECT_EQ(r->btc[3], 2 * s->tc[3]);
    EXPECT_EQ(r->tlr[3], s->tlr[3] / 2);
    EXPECT_EQ(r->btcr[3], s->tcr[3] / 2);
}

TEST(BalancedForm, SeriesCapacitorIsDoubledAndResistorKept)
{
    circuit c = ladder({{C, S, 1e-9L}, {R, S, 10.0L}, {C, P, 1e-9L}});
    c.src = 'I';
    c.rg = 100;
    const auto r = make(circuit::prepare_display_copy(c));
    EXPECT_EQ(r->siz[1], 2e-9L);
    EXPECT_EQ(r->bsiz[1], 2e-9L);
    EXPECT_EQ(r->siz[2], 10.0L);
    EXPECT_EQ(r->lbal[2], 1);
    // A current source keeps its resistance on one line.
    EXPECT_EQ(r->rg, 100.0L);
    EXPECT_EQ(r->brg, c.brg);
}

// The differential response of a split ladder equals the single-ended response.
TEST(BalancedForm, SplitLadderHasTheSingleEndedResponse)
{
    auto s = make(plain_ladder());
    s->nores = 1;
    const auto r = make(circuit::prepare_display_copy(*s));
    for (long double w : {2e5L, 1e6L, 3e6L, 1e7L}) {
        const complexl h = s->transfer_at(w);
        EXPECT_TRUE(rel_near(r->transfer_at(w), to_cx(h), 256)) << w;
        const complexl z = s->input_impedance_at(w);
        EXPECT_TRUE(rel_near(r->input_impedance_at(w), to_cx(z), 256)) << w;
    }
}

// Second tanks on the series tank (a series resonator across it) and on a shunt compound (a
// parallel resonator under it): the balanced form keeps the single-ended response, and the
// input impedance too.
TEST(BalancedForm, SecondTanksKeepTheSingleEndedResponse)
{
    auto s = make(plain_ladder());
    s->nores = 1;
    s->ltank2[3] = 1;
    s->tl2[3] = 3e-6L;
    s->tc2[3] = 2e-9L;
    s->typ[4] = T;
    s->tl[4] = 0.8e-6L;
    s->tc[4] = 1.5e-9L;
    s->ltank2[4] = 1;
    s->tl2[4] = 1e-6L;
    s->tc2[4] = -0.7e-9L;
    const auto r = make(circuit::prepare_display_copy(*s));
    // The series compound stays whole on the main line; the other series elements are halved.
    EXPECT_EQ(r->lbal[3], 0);
    EXPECT_EQ(r->tl[3], s->tl[3]);
    EXPECT_EQ(r->tc[3], s->tc[3]);
    EXPECT_EQ(r->lbal[2], 1);
    EXPECT_EQ(r->siz[2], s->siz[2] / 2);
    for (long double w : {2e5L, 1e6L, 3e6L, 1e7L}) {
        const complexl h = s->transfer_at(w);
        EXPECT_TRUE(rel_near(r->transfer_at(w), to_cx(h), 256)) << w;
        const complexl z = s->input_impedance_at(w);
        EXPECT_TRUE(rel_near(r->input_impedance_at(w), to_cx(z), 256)) << w;
    }
}

// Series 10 nH coupled inductor, shunt 4 pF, series 12 nH.
circuit coupled_tee()
{
    circuit c = ladder({{L, S, 10e-9L}, {C, P, 4e-12L}, {L, S, 12e-9L}, {L, S, 5e-9L}});
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    c.wo[1] = 2e9L;
    c.sizq[1] = 50;
    c.sizq[2] = 200;
    c.param.rpind = 1e6;
    c.param.Xind = 7;
    return c;
}

TEST(BalancedForm, CoupledTeeBecomesAPi)
{
    const auto s = make(coupled_tee());
    const auto r = make(circuit::prepare_display_copy(*s));
    const std::uint8_t typ[] = {C, L, C};
    const std::uint8_t ori[] = {P, S, P};
    const long double siz[] = {2e-12L, 22e-9L, 2e-12L};
    const std::uint8_t lbal[] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r->typ[1 + k], typ[k]);
        EXPECT_EQ(r->ori[1 + k], ori[k]);
        EXPECT_NEAR(r->siz[1 + k], siz[k], 4 * eps * siz[k]);
        EXPECT_EQ(r->lbal[1 + k], lbal[k]);
        EXPECT_EQ(r->wo[1 + k], 2e9L);
    }
    EXPECT_NEAR(r->bsiz[2], 22e-9L, 4 * eps * 22e-9L);
    EXPECT_EQ(r->sizrp[2], 1e6L);
    EXPECT_EQ(r->bsizXr[2], 7.0L);
    // The inductor's loss from its Q at its frequency; the capacitors' from theirs.
    EXPECT_NEAR(r->sizr[2], r->siz[2] * 2e9L / 50, 8 * eps * r->sizr[2]);
    EXPECT_NEAR(r->sizr[1], 200 / (2e-12L * 2e9L), 8 * eps * r->sizr[1]);
    EXPECT_EQ(r->sizr[3], r->sizr[1]);
    // The group is not visited again: the series 5 nH after it is split, the middle of the
    // group is not.
    EXPECT_EQ(r->siz[4], 2.5e-9L);
    EXPECT_EQ(r->lbal[4], 1);
}

TEST(BalancedForm, CoupledTeeWithZeroCapacitorHasNoInfiniteLoss)
{
    auto s = make(coupled_tee());
    s->siz[2] = 0;
    const auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_EQ(r->sizr[1], 0.0L);
    EXPECT_EQ(r->sizr[3], 0.0L);
}

// Coupled symmetric section with a capacitor partner at position 1.
circuit coupled_symmetric(long double second, std::uint8_t middle_kind)
{
    circuit c = ladder({{L, S, 10e-9L}, {middle_kind, P, 4e-9L, 1e-12L}, {L, S, second}});
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    c.lpas[1] = 1;
    c.pastyp[1] = C;
    c.passiz[1] = 0.5e-12L;
    c.paswo[1] = 3e9L;
    c.sizq[1] = 80;
    c.passizq[1] = 400;
    return c;
}

TEST(BalancedForm, SymmetricTestIsRelative1e7)
{
    struct row {
        long double second;
        bool tanks;
    };
    for (const row& k : {row{10e-9L, true}, row{10.0000001e-9L, true}, row{10.001e-9L, false}}) {
        SCOPED_TRACE(static_cast<double>(k.second));
        const auto r = make(circuit::prepare_display_copy(coupled_symmetric(k.second, T)));
        if (k.tanks) {
            EXPECT_EQ(r->typ[1], T);
            EXPECT_EQ(r->typ[2], T);
            EXPECT_EQ(r->ori[2], S);
            EXPECT_EQ(r->lpas[1], 0);
        } else {
            // Falls to the plain split: the partnered inductor is halved, its partner doubled.
            EXPECT_EQ(r->typ[1], L);
            EXPECT_EQ(r->siz[1], 5e-9L);
            EXPECT_EQ(r->passiz[1], 1e-12L);
            EXPECT_EQ(r->lbal2[1], 1);
        }
    }
}

TEST(BalancedForm, CoupledSymmetricSectionValues)
{
    const auto s = make(coupled_symmetric(10e-9L, T));
    const auto r = make(circuit::prepare_display_copy(*s));
    // Middle: the two inductors in series with twice the partner.
    EXPECT_EQ(r->tl[2], 20e-9L);
    EXPECT_EQ(r->btc[2], 1e-12L);
    EXPECT_NEAR(r->wo[2], 1 / std::sqrt(20e-21L), 8 * eps * r->wo[2]);
    EXPECT_EQ(r->tlq[2], 80.0L);
    EXPECT_EQ(r->btcq[2], 400.0L);
    // Outer: the middle tank with its inductor doubled and capacitor halved.
    for (int k : {1, 3}) {
        EXPECT_EQ(r->tl[k], 8e-9L);
        EXPECT_EQ(r->tc[k], 0.5e-12L);
        EXPECT_NEAR(r->wo[k], 1 / std::sqrt(4e-21L), 8 * eps * r->wo[k]);
        EXPECT_EQ(r->ori[k], P);
    }
    EXPECT_EQ(r->lbal[2], 1);
    EXPECT_EQ(r->lbal[1], 0);

    // A plain middle element makes inductors of the outer positions.
    const auto s2 = make(coupled_symmetric(10e-9L, L));
    const auto r2 = make(circuit::prepare_display_copy(*s2));
    EXPECT_EQ(r2->typ[1], L);
    EXPECT_EQ(r2->siz[1], 8e-9L);
    EXPECT_EQ(r2->wo[1], 3e9L);
}

TEST(BalancedForm, CoupledSymmetricSectionWithoutPartnerValueStaysFinite)
{
    auto s = make(coupled_symmetric(10e-9L, T));
    s->passiz[1] = 0;
    s->passizq[1] = 400;
    const auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_EQ(r->wo[2], 1.0L);
    EXPECT_TRUE(std::isfinite(r->tlr[2]));
    EXPECT_TRUE(std::isfinite(r->tcr[2]));
}

// Symmetric capacitor group: shunt 2 pF, middle, shunt 2 pF, with a partner at 1.
circuit symmetric_group(std::uint8_t partner, std::uint8_t middle_kind)
{
    circuit c = ladder({{C, P, 2e-12L}, {middle_kind, S, 6e-9L, 3e-12L}, {C, P, 2e-12L}});
    c.lpas[1] = 1;
    c.pastyp[1] = partner;
    c.passiz[1] = partner == L ? 40e-9L : 1e-12L;
    c.tlq[2] = 60;
    c.tcq[2] = 900;
    return c;
}

TEST(BalancedForm, SymmetricGroupWithInductivePartner)
{
    const auto r = make(circuit::prepare_display_copy(symmetric_group(L, T)));
    EXPECT_EQ(r->tl[2], 20e-9L);
    EXPECT_EQ(r->tc[2], 2e-12L);
    EXPECT_EQ(r->btl[2], 20e-9L);
    for (int k : {1, 3}) {
        EXPECT_EQ(r->tl[k], 12e-9L);
        // parl(Cp/2, avg) = 1.5 pF || 2 pF in series sense: 1.5 * 2 / 3.5 pF.
        EXPECT_NEAR(r->tc[k], 1.5e-12L * 2e-12L / 3.5e-12L, 8 * eps * 1e-12L);
        // The frequency of the source element's parts.
        EXPECT_NEAR(r->wo[k], 1 / std::sqrt(18e-21L), 8 * eps * r->wo[k]);
        EXPECT_EQ(r->tlq[k], 60.0L);
        EXPECT_EQ(r->tcq[k], 900.0L);
    }
    EXPECT_EQ(r->icoup[1], 1);
    EXPECT_EQ(r->icoup[3], -1);
}

TEST(BalancedForm, SymmetricGroupWithCapacitivePartner)
{
    auto s = make(symmetric_group(C, C));
    s->siz[2] = 3e-12L;
    s->sizq[2] = 700;
    const auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_EQ(r->tl[2], 2e-12L);  // avg of the outer values
    EXPECT_EQ(r->tc[2], 2e-12L);
    // Plain capacitor in the middle: Lp = 0, Cp = 3 pF; its losses come from siz.
    for (int k : {1, 3}) {
        EXPECT_EQ(r->tl[k], 2e-12L);
        EXPECT_EQ(r->tc[k], 1.5e-12L);
        EXPECT_EQ(r->tcq[k], 700.0L);
    }
    EXPECT_EQ(r->btcq[2], 700.0L);
}

TEST(BalancedForm, PartnerCountAddsToTheSourceCount)
{
    auto s = make(symmetric_group(C, T));
    s->siz[3] = 2.5e-12L;  // not symmetric: the plain split keeps the partner
    s->npas = 3;
    const auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_EQ(r->lpas[1], 1);
    EXPECT_EQ(r->npas, 4);
}

TEST(BalancedForm, EqualiserGroupsAreSplitOnlyWhenPresent)
{
    auto s = make(plain_ladder());
    for (int k = 0; k < 27; ++k) s->ampcomp.serieseq[k] = 1 + k;
    s->ampcomp.shunteq[25] = 1;  // entry 24 is 0: nothing runs
    auto r = make(circuit::prepare_display_copy(*s));
    EXPECT_TRUE(r->ampcomp == s->ampcomp);

    s->ampcomp.shunteq[24] = 1;
    s->ampcomp.creqseries[0] = 8;
    s->ampcomp.creqseries[1] = 6;
    r = make(circuit::prepare_display_copy(*s));
    const ampcomp& a = r->ampcomp;
    EXPECT_EQ(a.serieseq[0], 0.5L);
    EXPECT_EQ(a.serieseqb[0], 0.5L);
    EXPECT_EQ(a.serieseq[1], 1.0L);  // odd entries: second pass
    EXPECT_EQ(a.serieseqb[1], 1.0L);
    EXPECT_EQ(a.serieseq[2], 6.0L);
    EXPECT_EQ(a.serieseq[3], 8.0L);
    EXPECT_EQ(a.serieseq[8], 9.0L);  // copied, not changed
    EXPECT_EQ(a.serieseqb[8], 9.0L);
    EXPECT_EQ(a.serieseqb[9], 10.0L);
    EXPECT_EQ(a.serieseq[26], 13.5L);
    EXPECT_EQ(a.serieseqb[26], 13.5L);
    EXPECT_EQ(a.creqseries[0], 4.0L);
    EXPECT_EQ(a.creqseries[2], 4.0L);
    EXPECT_EQ(a.creqseries[3], 3.0L);
}

TEST(SecondBalancedForm, DegenerateSourceGivesTheSingleEndedCopy)
{
    auto a = make(plain_ladder());
    a->rg = 0;
    a->param.prl = 0;
    const auto b = make(circuit::prepare_display_copy(*a));
    const auto r = make(circuit::prepare_split_copy(*a, *b));
    EXPECT_TRUE(*r == *a);
}

TEST(SecondBalancedForm, WithoutGroupsItIsTheBalancedForm)
{
    const auto a = make(plain_ladder());
    const auto b = make(circuit::prepare_display_copy(*a));
    auto r = make(circuit::prepare_split_copy(*a, *b));
    EXPECT_EQ(r->cbal2, 1);
    r->cbal2 = b->cbal2;
    EXPECT_TRUE(*r == *b);
}

TEST(SecondBalancedForm, PartneredGroupIsSplitAtTheCutOff)
{
    circuit c = ladder({{L, S, 10e-9L}, {T, P, 2e-9L, 1e-12L}, {L, S, 10e-9L}});
    c.lpas[1] = 1;
    c.pastyp[1] = C;
    c.passiz[1] = 1e-12L;
    c.param.cutfr = 2.5e9;
    const auto a = make(c);
    const auto b = make(circuit::prepare_display_copy(*a));
    const auto r = make(circuit::prepare_split_copy(*a, *b));
    EXPECT_EQ(r->siz[1], 5e-9L);
    EXPECT_EQ(r->bsiz[1], 5e-9L);
    EXPECT_EQ(r->passiz[1], 2e-12L);
    EXPECT_EQ(r->bpassiz[1], 2e-12L);
    const std::uint8_t marks[] = {1, 0, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r->lbal[1 + k], marks[k]);
        EXPECT_EQ(r->lbal2[1 + k], marks[k]);
        EXPECT_EQ(r->typ[1 + k], a->typ[1 + k]);
    }
    for (int k : {1, 3}) {
        EXPECT_EQ(r->wo[k], 2.5e9L);
        EXPECT_EQ(r->bwo[k], 2.5e9L);
    }
    EXPECT_EQ(r->paswo[1], 2.5e9L);
    EXPECT_EQ(r->bpaswo[1], 2.5e9L);
}

TEST(SecondBalancedForm, CoupledTeeIsRestored)
{
    const auto a = make(coupled_tee());
    const auto b = make(circuit::prepare_display_copy(*a));
    ASSERT_EQ(b->typ[1], C);
    const auto r = make(circuit::prepare_split_copy(*a, *b));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(r->typ[k], a->typ[k]);
        EXPECT_EQ(r->ori[k], a->ori[k]);
    }
    EXPECT_EQ(r->siz[1], 5e-9L);
    EXPECT_EQ(r->siz[3], 6e-9L);
    EXPECT_EQ(r->siz[2], 4e-12L);
    // Position 4 does not qualify and keeps the balanced form's split.
    EXPECT_EQ(r->siz[4], b->siz[4]);
}

}  // namespace

// The design's part losses on a synthesised ladder: every inductor and capacitor (plain, both
// parts of a tank, partner, bridging element, balanced twin) takes the losses of its kind, the
// derived loss resistances follow from the quality factors at each element's loss frequency,
// and the analysis then sees those fixed resistances at every frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "ladder_fixture.h"

namespace part_losses_test_file {

namespace {

using namespace circuit_test;

param losses(double qind, double qcap, double rsind = 0, double rscap = 0, double rpind = 0, double rpcap = 0,
             double xind = 0, double xcap = 0)
{
    param p;
    p.qind = qind;
    p.qcap = qcap;
    p.rsind = rsind;
    p.rscap = rscap;
    p.rpind = rpind;
    p.rpcap = rpcap;
    p.Xind = xind;
    p.Xcap = xcap;
    return p;
}

long double ld(double v) { return static_cast<long double>(v); }

// wL/Q for an inductor, Q/(wC) for a capacitor: the loss resistance that goes with Q at w.
long double resistance_at(std::uint8_t kind, long double value, long double q, long double w)
{
    return kind == L ? w * value / q : q / (w * value);
}

struct ladder_case {
    const char* name;
    circuit c;
};

void PrintTo(const ladder_case& c, std::ostream* os) { *os << c.name; }

class PartLosses : public ::testing::TestWithParam<ladder_case> {};

// A low pass, a band pass of series and shunt resonator pairs (their loss frequency is the
// pair's resonance), an elliptic section with a parallel tank, and a ladder with a partner
// element across a T.
circuit with_partner()
{
    circuit c = ladder({{L, S, 1e-5L}, {C, P, 2e-9L}, {L, S, 1e-5L}});
    c.lpas[1] = 1;
    c.pastyp[1] = C;
    c.passiz[1] = 3e-10L;
    return c;
}

const ladder_case cases[] = {
    {"low_pass", ladder({{C, P, 3e-8L}, {L, S, 8e-5L}, {C, P, 3e-8L}})},
    {"band_pass", ladder({{L, S, 4e-4L}, {C, S, 1e-9L}, {L, P, 1e-6L}, {C, P, 4e-7L}})},
    {"elliptic_tank", ladder({{C, P, 2e-8L}, {T, S, 6e-5L, 4e-9L}, {C, P, 2e-8L}})},
    {"partner", with_partner()},
};

TEST_P(PartLosses, EveryElementTakesTheLossesOfItsKind)
{
    auto c = std::make_unique<circuit>(GetParam().c);
    c->regroup_elements();
    const param p = losses(50, 200, 0.5, 0.01, 1e5, 1e7, 1e-12, 2e-10);
    c->assign_part_losses(p);
    for (int i = 1; i <= c->nele; ++i) {
        const long double w = c->wo[i];
        ASSERT_GT(w, 0.0L) << i;
        if (c->typ[i] == T) {
            EXPECT_EQ(c->tlq[i], ld(p.qind)) << i;
            EXPECT_EQ(c->tcq[i], ld(p.qcap)) << i;
            EXPECT_EQ(c->tlrs[i], ld(p.rsind)) << i;
            EXPECT_EQ(c->tcrp[i], ld(p.rpcap)) << i;
            // A tank's loss frequency is its own resonance.
            EXPECT_NEAR(w, 1.0L / std::sqrt(c->tl[i] * c->tc[i]), 1e-12L * w) << i;
            EXPECT_NEAR(c->tlr[i], resistance_at(L, c->tl[i], 50, w), 1e-12L * c->tlr[i]) << i;
            EXPECT_NEAR(c->tcr[i], resistance_at(C, c->tc[i], 200, w), 1e-12L * c->tcr[i]) << i;
            continue;
        }
        const bool ind = c->typ[i] == L;
        EXPECT_EQ(c->sizq[i], ld(ind ? p.qind : p.qcap)) << i;
        EXPECT_EQ(c->sizrs[i], ld(ind ? p.rsind : p.rscap)) << i;
        EXPECT_EQ(c->sizrp[i], ld(ind ? p.rpind : p.rpcap)) << i;
        EXPECT_EQ(c->sizXr[i], ld(ind ? p.Xind : p.Xcap)) << i;
        const long double want = resistance_at(c->typ[i], c->siz[i], ind ? 50 : 200, w);
        EXPECT_NEAR(c->sizr[i], want, 1e-12L * want) << i;
        if (c->ires[i] != 0) {
            // Members of a resonator pair lose at the pair's resonance.
            const int j = c->ires[i] > 0 ? i + 1 : i - 1;
            EXPECT_NEAR(w, 1.0L / std::sqrt(c->siz[i] * c->siz[j]), 1e-12L * w) << i;
        } else {
            EXPECT_EQ(w, static_cast<long double>(c->param.cutfr)) << i;
        }
        if (c->lpas[i]) {
            EXPECT_EQ(c->passizq[i], ld(p.qcap)) << i;
            EXPECT_EQ(c->passizrs[i], ld(p.rscap)) << i;
            const long double pw = c->paswo[i] != 0 ? c->paswo[i] : c->param.cutfr;
            EXPECT_NEAR(c->passizr[i], resistance_at(C, c->passiz[i], 200, pw), 1e-12L * c->passizr[i]) << i;
        }
    }
}

// Q "Inf" (and no other loss) is the ideal ladder: nothing of the record changes.
TEST_P(PartLosses, InfiniteQKeepsTheIdealLadder)
{
    auto c = std::make_unique<circuit>(GetParam().c);
    c->regroup_elements();
    auto before = std::make_unique<circuit>(*c);
    c->assign_part_losses(losses(0, 0));
    EXPECT_TRUE(*c == *before);
}

INSTANTIATE_TEST_SUITE_P(Ladders, PartLosses, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The analysis takes each part's Q as the fixed resistance of its loss frequency, at every
// frequency (DC included), as the time response and the netlist do. A series inductor with
// Q 25 between 1 ohm ends, loss frequency the cut-off 1 rad/s: Zin = 1 + 2/25 + j2w, not the
// constant-Q 1 + 2w/25. A shunt capacitor with Q 40 across the 1 ohm load: Y = 1 + 3/40 + j3w.
// A series pair L 2, C 0.125 resonates at 2 rad/s: the inductor's resistance is 2 * 2 / 25 and
// the capacitor's Q 40 / (2 * 0.125) = 160 ohm sits across it.
TEST(PartLossesAnalysis, FixedResistanceOfTheLossFrequencyAtEveryFrequency)
{
    auto c = std::make_unique<circuit>(normalised({{L, S, 2}}));
    c->nores = 0;
    c->regroup_elements();
    c->assign_part_losses(losses(25, 0));
    for (long double w : {0.0L, 0.1L, 1.0L, 7.0L}) {
        const complexl z = c->input_impedance_at(w);
        EXPECT_NEAR(z.re, 1.0L + 2.0L / 25.0L, 1e-15L) << w;
        EXPECT_NEAR(z.im, 2.0L * w, 1e-15L) << w;
    }
    auto d = std::make_unique<circuit>(normalised({{C, P, 3}}));
    d->nores = 0;
    d->regroup_elements();
    d->assign_part_losses(losses(0, 40));
    for (long double w : {0.0L, 0.2L, 1.0L, 5.0L}) {
        const complexl y = 1.0L / d->input_impedance_at(w);
        EXPECT_NEAR(y.re, 1.0L + 3.0L / 40.0L, 1e-14L) << w;
        EXPECT_NEAR(y.im, 3.0L * w, 1e-14L) << w;
    }
    auto e = std::make_unique<circuit>(normalised({{L, S, 2}, {C, S, 0.125L}}));
    e->nores = 0;
    e->regroup_elements();
    e->assign_part_losses(losses(25, 40));
    ASSERT_EQ(e->ires[1], 1);
    for (long double w : {0.5L, 2.0L, 9.0L}) {
        const std::complex<long double> jw(0.0L, w);
        const std::complex<long double> zc = 1.0L / (1.0L / 160.0L + jw * 0.125L);
        const std::complex<long double> want = 1.0L + 4.0L / 25.0L + jw * 2.0L + zc;
        const complexl z = e->input_impedance_at(w);
        EXPECT_NEAR(z.re, want.real(), 1e-13L) << w;
        EXPECT_NEAR(z.im, want.imag(), 1e-13L) << w;
    }
}

}  // namespace

}  // namespace part_losses_test_file

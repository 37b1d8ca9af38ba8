// The leap-frog stage designs on hand-made ladder tables: the element values and presence flags
// of the chain's ends, the role of each kind-10 stage, the de-normalisation of high-pass stages
// and the band-pass stages with and without "Alternate Topology".

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "active/stage_support.h"
#include "active/stage_synthesis.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace leapfrog_stage_test_file {

namespace {

constexpr long double Rc = 1e4L;
constexpr long double cutfr = 1000.0L;

// Stage k as the frame and the loop-biquad design leave it before the leap-frog design runs:
// every slot reset (R = Rc, C = 1, absent), then the loop's unit resistors and integrating
// capacitors present (and the low-pass input R[1] of an Akerberg-Mossberg stage).
void loop_stage(Actcir& a, int k, int type)
{
    astage& s = a.stages[k];
    s.type = type;
    s.rcon1 = Rc;
    s.gain = 1.0L;
    for (int i = 0; i < astage::elements; ++i) {
        s.R[i] = Rc;
        s.C[i] = 1.0L;
        s.Rpres[i] = s.Cpres[i] = 0;
    }
    for (const int i : {9, 8, 7, 6, 4}) s.Rpres[i] = 1;
    s.Cpres[4] = s.Cpres[5] = 1;
    if (type == stage_akerberg_mossberg) s.Rpres[1] = 1;
}

struct chain {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();
    long double carry = 1.0L;
    stage_inputs in;

    // A ladder table of branches 1..n: Gx as given, no resonators.
    chain(std::initializer_list<double> gx, bool high_pass)
    {
        a->leap = 1;
        a->param.cutfr = static_cast<double>(cutfr);
        a->param.lopas = !high_pass;
        a->param.hipas = high_pass;
        a->rg = 1.0;
        int i = 0;
        for (const double g : gx) {
            a->Gx[i] = g;
            a->Gxc[i] = a->Gxl[i] = i == 0 ? 0.0 : -1.0;
            ++i;
        }
        a->Gn = i - 1;
        a->cirn = i - 1;
        a->stages[0].rcon1 = Rc;
        in.leap_carry = &carry;
    }
    int run(int k, stage_designer design = synthesize_leapfrog_stage)
    {
        in.k = k;
        return design(*a, *m, in);
    }
};

TEST(LeapFrogStages, OneStageLowPassThomasChain)
{
    // L = 1, kind 2, a resonator in branch 2: R4 and R5 terminate the two integrators, no R2;
    // the capacitors end at 1 / (Rc cutfr), or at the preferred capacitor.
    for (const double preferred : {-1.0, 2e-8}) {
        chain c({1.0, 1.5, 2.0}, false);
        c.a->nbiq = 1;
        c.a->Gxc[2] = 0.5;
        c.a->Gxl[2] = 0.8;
        loop_stage(*c.a, 1, stage_thomas2);
        astage& s = c.a->stages[1];
        s.ucap[1] = preferred;
        s.gain = 2.0L;
        ASSERT_EQ(c.run(1), stage_continue);
        const long double cap = preferred > 0 ? preferred * cutfr : 1.0L / Rc;
        EXPECT_EQ(s.ileap, 2);
        EXPECT_NEAR(static_cast<double>(s.R[4]), 1.5 / static_cast<double>(cap), 1e-9 * static_cast<double>(s.R[4]));
        EXPECT_NEAR(static_cast<double>(s.R[1]), static_cast<double>(s.R[4] / 4.0L), 1e-12 * static_cast<double>(s.R[1]));
        EXPECT_NEAR(static_cast<double>(s.R[5]), 2.0 / static_cast<double>(cap), 1e-9 * static_cast<double>(s.R[5]));
        EXPECT_TRUE(s.Rpres[5]);
        EXPECT_FALSE(s.Rpres[2]);
        for (const int i : {4, 5, 15})
            EXPECT_NEAR(static_cast<double>(s.C[i]), static_cast<double>(cap / cutfr), 1e-20) << i;
    }
}

TEST(LeapFrogStages, ThomasLowPassBalancesTheCouplingOfAResonatorStage)
{
    // Stage 2 after a kind-2 stage (role 2): the coupling resistors are balanced geometrically,
    // keeping the ratios R7 / R2, R13 / R16 and R9 / R1.
    chain c({1.0, 1.2, 1.7, 0.9, 1.1, 1.3}, false);
    c.a->nbiq = 2;
    for (const int j : {2, 4}) {
        c.a->Gxc[j] = 0.6;
        c.a->Gxl[j] = 0.7;
    }
    loop_stage(*c.a, 1, stage_thomas2);
    ASSERT_EQ(c.run(1), stage_continue);
    const astage before = c.a->stages[1];
    loop_stage(*c.a, 2, stage_thomas2);
    ASSERT_EQ(c.run(2), stage_continue);
    const astage& P = c.a->stages[1];
    const astage& s = c.a->stages[2];
    const auto ratio = [](long double x, long double y) { return static_cast<double>(x / y); };
    EXPECT_NEAR(ratio(P.R[7], P.R[2]), ratio(before.R[7], before.R[2]), 1e-15);
    EXPECT_NEAR(ratio(P.R[13], P.R[16]), ratio(before.R[13], before.R[16]), 1e-15);
    // R1 is the geometric mean of the two coupling resistors of the previous stage.
    EXPECT_NEAR(static_cast<double>(s.R[1]), std::sqrt(static_cast<double>(P.R[2] * P.R[16])), 1e-9 * static_cast<double>(s.R[1]));
    // The two coupling resistors keep their ratio, and R9 keeps its ratio to R1.
    EXPECT_NEAR(ratio(P.R[16], P.R[2]), ratio(before.R[16], before.R[2]), 1e-15);
    EXPECT_NEAR(ratio(P.R[9], s.R[1]), ratio(before.R[9], before.R[2]), 1e-12);
}

TEST(LeapFrogStages, AkerbergLowPassWithoutResonators)
{
    // Role 0: R7 = R9 = sqrt(Gx1 Gx2) / C4 with C4 = 1 / Rc, which then becomes 1 / (Rc cutfr).
    chain c({1.0, 1.5, 2.0, 1.0}, false);
    c.a->nbiq = 2;
    loop_stage(*c.a, 1, stage_akerberg_mossberg);
    ASSERT_EQ(c.run(1), stage_continue);
    const astage& s = c.a->stages[1];
    EXPECT_EQ(s.ileap, 0);
    EXPECT_NEAR(static_cast<double>(s.R[7]), std::sqrt(3.0) * 1e4, 1e-8);
    EXPECT_EQ(s.R[9], s.R[7]);
    EXPECT_NEAR(static_cast<double>(s.C[4]), 1e-7, 1e-22);
    EXPECT_NEAR(static_cast<double>(s.R[4]), 1.5e4, 1e-8);
    EXPECT_NEAR(static_cast<double>(s.R[1]), 0.75e4, 1e-8);
    EXPECT_NEAR(static_cast<double>(s.R[2]), std::sqrt(2.0 * 1.0) * 1e4, 1e-8);  // Gx2 Gx3
}

TEST(LeapFrogStages, AlternateTopologyMovesTheFirstInputResistor)
{
    chain c({1.0, 1.5, 2.0, 1.0}, false);
    c.a->nbiq = 2;
    c.a->leapalt = 1;
    loop_stage(*c.a, 1, stage_akerberg_mossberg);
    ASSERT_EQ(c.run(1), stage_continue);
    const astage& s = c.a->stages[1];
    EXPECT_NEAR(static_cast<double>(s.R[5]), 1.5e4, 1e-8);
    EXPECT_TRUE(s.Rpres[5]);
    for (const int i : {1, 4, 9}) EXPECT_FALSE(s.Rpres[i]) << i;
    EXPECT_FALSE(s.Cpres[4]);
}

TEST(LeapFrogStages, HighPassChainLeavesEveryStageInOhmsAndFarads)
{
    // Two kind-10 stages without resonators: stage 1 is de-normalised when stage 2 is built, the
    // last stage de-normalises itself, gets C11 = 1 / (Rc cutfr) and keeps the load end's branch
    // value in C5.
    chain c({1.0, 0.765367, 1.847759, 1.847759, 0.765367}, true);
    c.a->nbiq = 2;
    loop_stage(*c.a, 1, stage_akerberg_mossberg);
    ASSERT_EQ(c.run(1), stage_continue);
    // Normalised until its successor is built.
    EXPECT_EQ(c.a->stages[1].R[8], 1.0L);
    loop_stage(*c.a, 2, stage_akerberg_mossberg);
    ASSERT_EQ(c.run(2), stage_continue);
    const long double v = Rc * cutfr;
    for (int k = 1; k <= 2; ++k) {
        const astage& s = c.a->stages[k];
        for (int i = 1; i <= 17; ++i) {
            if (s.Rpres[i]) { EXPECT_GT(s.R[i], 100.0L) << "stage " << k << " R" << i; }
            if (s.Cpres[i]) { EXPECT_LT(s.C[i], 1e-3L) << "stage " << k << " C" << i; }
        }
    }
    const astage& last = c.a->stages[2];
    EXPECT_NEAR(static_cast<double>(last.C[11]), static_cast<double>(1.0L / v), 1e-22);
    EXPECT_NEAR(static_cast<double>(last.C[5]), static_cast<double>(1.0L / (0.765367L * v)), 1e-20);
}

TEST(LeapFrogStages, BandPassTwoStageChain)
{
    // Without zero branches: stage 1 takes role A (tap 1), stage 2 = L role B (tap 0); with
    // "Alternate Topology" the roles swap.
    const long double bwr = 0.2L;
    for (const bool alt : {false, true}) {
        chain c({1.0, 1.41421356, 1.41421356}, false);
        c.a->leap = 0;
        c.a->leapb = 1;
        c.a->leapalt = alt;
        c.a->nbiq = 2;
        c.a->param.lopas = 0;
        c.a->param.bpass = 1;
        c.a->param.bw = static_cast<double>(bwr * cutfr);
        for (int k = 1; k <= 2; ++k) {
            loop_stage(*c.a, k, stage_akerberg_mossberg);
            c.a->stages[k].gain = 2.0L;
            ASSERT_EQ(c.run(k, synthesize_bandpass_leapfrog_stage), stage_continue);
        }
        const astage& s1 = c.a->stages[1];
        const astage& s2 = c.a->stages[2];
        const double g12 = std::sqrt(1.41421356 * 1.41421356);
        const auto near = [](long double got, double want) {
            EXPECT_NEAR(static_cast<double>(got), want, 1e-9 * std::fabs(want));
        };
        if (!alt) {
            near(s1.R[1], 1.41421356 * 1e4 / (2 * 2 * 0.2));
            near(s1.R[11], g12 * 1e4 / 0.2);
            EXPECT_EQ(s1.pos, 1);
            near(s2.R[5], 1.41421356 * 1e4 / 0.2);
            near(s2.R[2], g12 * 1e4 / 0.2);
            EXPECT_EQ(s2.pos, 0);
        } else {
            near(s1.R[5], 1.41421356 * 1e4 / 0.2);
            near(s1.R[2], 1e4 / (2 * 2 * 0.2));
            EXPECT_EQ(s1.pos, 0);
            for (const int i : {1, 3, 4}) EXPECT_FALSE(s1.Rpres[i]) << i;
            EXPECT_EQ(s2.pos, 1);
        }
    }
}

TEST(LeapFrogStages, BandPassZeroStageAndTheStageAfterIt)
{
    // Branch 2 carries a zero: stage 2 becomes a zero stage (role 3), stage 1 gains C13 = 1 /
    // (Rc cutfr); stage 3 (role B after it) shares the coupling value with it.
    chain c({1.0, 1.2, -0.8, 1.5, 1.1}, false);
    c.a->leap = 0;
    c.a->leapb = 1;
    c.a->nbiq = 4;
    c.a->param.lopas = 0;
    c.a->param.bpass = 1;
    c.a->param.bw = 0.25 * static_cast<double>(cutfr);
    c.a->Gxc[2] = 0.4;
    c.a->Gxl[2] = 2.5;
    for (int k = 1; k <= 3; ++k) {
        loop_stage(*c.a, k, stage_akerberg_mossberg);
        ASSERT_EQ(c.run(k, synthesize_bandpass_leapfrog_stage), stage_continue);
    }
    const astage& s1 = c.a->stages[1];
    const astage& s2 = c.a->stages[2];
    const astage& s3 = c.a->stages[3];
    EXPECT_EQ(s1.ileap, 0);
    EXPECT_EQ(s2.ileap, 3);
    EXPECT_EQ(s3.ileap, 0);
    EXPECT_TRUE(s1.Cpres[13]);
    EXPECT_NEAR(static_cast<double>(s1.C[13]), 1e-7, 1e-22);
    EXPECT_EQ(s3.R[2], s3.R[3]);
    EXPECT_EQ(s2.R[10], s3.R[2]);
    EXPECT_EQ(s2.R[19], s3.R[2]);
    EXPECT_EQ(s2.R[24], 1.0L);
    // The zero stage's own coupling with stage 1.
    EXPECT_EQ(s2.R[1], s1.R[12]);
    EXPECT_EQ(s2.R[7], s2.R[1]);
}

}  // namespace

}  // namespace leapfrog_stage_test_file

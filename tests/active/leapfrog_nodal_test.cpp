// The nodal block of Leap Frog chain stages: which variant each stage records, how many ports
// it leaves, and the variants that hand over to the Akerberg-Mossberg model or leave no block.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "active/nodal.h"

namespace {

// Every position of the stage holds a resistor of 1 kilohm and a capacitor of 10 nF.
void fill_stage(astage& s, int type, int ileap)
{
    s.type = type;
    s.ileap = ileap;
    s.rcon1 = 1000.0L;
    for (int i = 1; i < astage::elements; ++i) {
        s.R[i] = 1000.0L + i;
        s.C[i] = 1e-8L * (1.0L + 0.01L * i);
        s.Rpres[i] = s.Cpres[i] = 1;
    }
}

std::unique_ptr<Actcir> chain()
{
    auto a = std::make_unique<Actcir>();
    a->leap = 1;
    a->nbiq = 3;
    a->nall = 0;
    fill_stage(a->stages[1], stage_thomas2, 2);
    return a;
}

TEST(LeapfrogNodal, VariantsAndTheirPorts)
{
    struct row {
        int type, ileap;
        bool first_input;  // R1/C1, R9/C9 present
        bool leapb;
        int variant, ports;
    };
    const row rows[] = {
        {stage_first_order_inverting, 0, true, false, 1, 3}, {stage_thomas2, 2, true, false, 2, 4},
        {stage_akerberg_mossberg, 0, false, false, 3, 3},    {stage_akerberg_mossberg, 0, true, false, 4, 5},
        {stage_akerberg_mossberg, 1, true, false, 5, 4},     {stage_akerberg_mossberg, 2, true, false, 6, 6},
        {stage_akerberg_mossberg, 3, true, true, 7, 5},
    };
    const long double x = 5000.0L;
    for (const row& r : rows) {
        auto a = chain();
        astage& s = a->stages[2];
        fill_stage(s, r.type, r.ileap);
        if (!r.first_input)
            for (const int i : {1, 9}) s.Rpres[i] = s.Cpres[i] = 0;
        matrixscl Y;
        ASSERT_TRUE(leapfrog_stage_model(*a, 2, Y, x, !r.leapb, r.leapb, false)) << r.variant;
        EXPECT_EQ(s.ljoin, r.variant);
        EXPECT_EQ(Y.n, r.ports) << "variant " << r.variant;
        // The reduced block is finite.
        for (int i = 1; i <= Y.n; ++i)
            for (int j = 1; j <= Y.n; ++j) EXPECT_TRUE(std::isfinite(static_cast<double>(Y(i, j).re))) << r.variant;
    }
}

TEST(LeapfrogNodal, BandPassRoleZeroIsTheAkerbergMossbergForm)
{
    const long double x = 7000.0L;
    auto a = chain();
    a->leap = 0;
    a->leapb = 1;
    astage& s = a->stages[2];
    fill_stage(s, stage_akerberg_mossberg, 0);
    matrixscl Y, M;
    ASSERT_TRUE(leapfrog_stage_model(*a, 2, Y, x, false, true, false));
    EXPECT_EQ(s.ljoin, 8);
    astage copy = s;
    ASSERT_TRUE(akerberg_mossberg_stage_model(copy, M, x, true, false));
    ASSERT_EQ(Y.n, M.n);
    for (int i = 1; i <= Y.n; ++i)
        for (int j = 1; j <= Y.n; ++j) EXPECT_TRUE(Y(i, j) == M(i, j));
}

TEST(LeapfrogNodal, NoVariantLeavesTheBlockEmptyAndTheJoinAsItWas)
{
    const long double x = 7000.0L;
    struct row {
        int type, ileap;
        bool leap, leapb;
    };
    for (const row r : {row{stage_akerberg_mossberg, 4, true, false}, row{stage_akerberg_mossberg, -1, true, false},
                        row{stage_thomas2, 2, false, false}, row{stage_thomas1, 0, true, false}}) {
        auto a = chain();
        astage& s = a->stages[2];
        fill_stage(s, r.type, r.ileap);
        s.ljoin = 5;
        matrixscl Y;
        EXPECT_TRUE(leapfrog_stage_model(*a, 2, Y, x, r.leap, r.leapb, false));
        EXPECT_EQ(Y.n, 0);
        EXPECT_EQ(s.ljoin, 5);
    }
}

TEST(LeapfrogNodal, FloatingNodesAreTiedInEveryVariant)
{
    // A stage with no elements at all: every node floats. The ties keep each elimination's
    // pivot off zero, so even the two-phase variant 7 keeps its five ports.
    const long double x = 7000.0L;
    for (const int ileap : {0, 1, 2, 3}) {
        auto a = chain();
        astage& s = a->stages[2];
        fill_stage(s, stage_akerberg_mossberg, ileap);
        for (int i = 0; i < astage::elements; ++i) s.Rpres[i] = s.Cpres[i] = 0;
        matrixscl Y;
        EXPECT_TRUE(leapfrog_stage_model(*a, 2, Y, x, true, false, false)) << ileap;
        EXPECT_GT(Y.n, 0) << ileap;
    }
}

}  // namespace

// GIC stages (kind 7): every biquad form realises +N/D, checked on the formula path and on the
// nodal path (an independent stamp of the same circuit with near-ideal op-amps); the run's exits.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "active/records.h"
#include "active/stage_synthesis.h"
#include "stage_test_support.h"

namespace {

// Builds one-section biquads, runs the stage synthesis on them and judges the result by response,
// element values or return code. The bench prepares a circuit and its transfer function as a
// matching pair, both describing stage 1 of a single-stage cascade, so a test need only pass a
// numerator and denominator. Synthesis must succeed before a response or element value is read,
// hence the ASSERT on its code in those tests. The parameterised test sweeps the forms over
// frequency, while the later ones pin exit codes and exact element values.
struct gic_bench {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();

    explicit gic_bench(const polysl& num, const polysl& den, double cutfr = 1.0)
    {
        a->casc = 1;
        a->nbiq = 1;
        a->nVout = 1;
        a->Atype = 5;
        a->param.cutfr = cutfr;
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = cutfr;
        a->stages[1].type = stage_gic;
        a->stages[1].rcon1 = 1000.0L;
        m->section[1].num = num;
        m->section[1].den = den;
        // Only a second-order denominator has a single pole pair to derive these from; the
        // third-order exit cases leave both entries unset by the bench. For the shared denominator
        // 1, 1/0.9, 1 this gives wo = 1 and Q = 0.9.
        if (den.or == 2) {
            m->wo[1] = sqrtl(den.co[0] / den.co[2]);
            m->Q[1] = sqrtl(den.co[0] * den.co[2]) / den.co[1];
        }
    }
};

// Coefficients run in ascending powers of s, so this is 1 + s/0.9 + s^2.
const polysl den = poly({1.0L, 1.0L / 0.9L, 1.0L});

struct gic_case {
    // Becomes part of the gtest test name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    polysl num;
};

class GicForm : public ::testing::TestWithParam<gic_case> {};

TEST_P(GicForm, RealisesPlusNOverD)
{
    const gic_case& c = GetParam();
    gic_bench b(c.num, den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    // The points lie on both sides of the pole frequency 1 and on it. At x = 1 the notch numerator
    // 1 - x^2 is exactly zero.
    for (const long double x : {0.01L, 0.3L, 0.9L, 1.0L, 1.7L, 10.0L, 300.0L}) {
        const complexl s(0.0L, x);
        const complexl want = eval(c.num, s) / eval(den, s);
        const complexl got = b.a->response_at(x);
        // The max makes the bound relative above magnitude 1 and absolute below it; a purely
        // relative bound would be zero at the notch.
        EXPECT_LT(abs(got - want), 6e-15L * std::max(1.0L, abs(want))) << c.name << " at " << static_cast<double>(x);
        // The nodal path stamps the same positions with op-amps of gain 1e10.
        b.a->LAmp = 1;
        const complexl nodal = b.a->response_at(x);
        // Cleared again so that the next frequency starts on the formula path.
        b.a->LAmp = 0;
        EXPECT_LT(abs(nodal - want), 1e-7L * std::max(1.0L, abs(want))) << c.name << " nodal at " << static_cast<double>(x);
    }
    // Every present value is a real part: positive and finite.
    const astage& st = b.a->stages[1];
    for (int i = 0; i < astage::elements; ++i) {
        if (st.Rpres[i]) {
            EXPECT_TRUE(st.R[i] > 0.0L && std::isfinite(static_cast<double>(st.R[i]))) << c.name << " R" << i;
        }
        if (st.Cpres[i]) {
            EXPECT_TRUE(st.C[i] > 0.0L && std::isfinite(static_cast<double>(st.C[i]))) << c.name << " C" << i;
        }
    }
}

// The s coefficient of den. At s = j the denominator reduces to j b1, so a band-pass numerator h
// b1 s has the gain h there: 1.8 b1 gives 1.8.
const long double b1 = 1.0L / 0.9L;

INSTANTIATE_TEST_SUITE_P(
    Forms, GicForm,
    ::testing::Values(gic_case{"lowpass_g1", poly({1.0L})}, gic_case{"lowpass_g2", poly({2.0L})},
                      gic_case{"lowpass_g3", poly({3.0L})}, gic_case{"highpass_h2", poly({0.0L, 0.0L, 2.0L})},
                      gic_case{"highpass_h07", poly({0.0L, 0.0L, 0.7L})},
                      gic_case{"bandpass_h18", poly({0.0L, 1.8L * b1})},
                      gic_case{"bandpass_h09", poly({0.0L, 0.9L * b1})},
                      gic_case{"bandpass_h072", poly({0.0L, 0.72L * b1})},
                      gic_case{"bandpass_h036", poly({0.0L, 0.36L * b1})},
                      // The notch form realises the zero pair at unity gain (a GIC notch stage
                      // is given gain 1).
                      gic_case{"notch", poly({1.0L, 0.0L, 1.0L})},
                      gic_case{"allpass", poly({1.0L, -b1, 1.0L})},
                      gic_case{"highpass_notch", poly({0.5L, 0.0L, 1.0L})},
                      gic_case{"lowpass_notch", poly({2.5L, 0.0L, 1.0L})}),
    [](const ::testing::TestParamInfo<gic_case>& i) { return i.param.name; });

TEST(GicStage, ExitsEndTheRunWithTheirCodes)
{
    struct exit_case {
        const char* name;
        polysl num;
        polysl den;
        // The code the synthesis must return, compared exactly, so ending with a different exit
        // also fails.
        int code;
    };
    const exit_case cases[] = {
        {"off-axis zeros", poly({1.0L, 0.3L, 1.0L}), den, stage_gic_off_axis},
        {"second-order numerator with an s term only", poly({0.0L, 0.3L, 1.0L}), den, stage_gic_numerator},
        {"third order with a0 = b0", poly({1.0L, 0.0L, 1.0L}), poly({1.0L, 2.0L, 2.0L, 1.0L}), stage_gic_third_order},
        {"third order with a2 = 0", poly({0.5L}), poly({1.0L, 2.0L, 2.0L, 1.0L}), stage_gic_third_order},
    };
    for (const exit_case& c : cases) {
        gic_bench b(c.num, c.den);
        EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), c.code) << c.name;
    }
}

TEST(GicStage, AllPassPassesTheOffAxisCheckWithinItsTolerance)
{
    // Zeros mirroring the poles within 1e-4 are an all-pass, not off-axis zeros.
    gic_bench b(poly({1.00001L, -b1, 1.0L}), den);
    // 1.00001 against 1 is a mismatch of 1e-5, a tenth of the tolerance.
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
}

TEST(GicStage, LadderBandPassOfChebyshevTypePassesTheOffAxisCheck)
{
    // The same numerator that ends the plain cascade with the off-axis code.
    gic_bench b(poly({1.0L, 0.3L, 1.0L}), den);
    b.a->lfdnr = 1;
    b.a->nall = 1;  // the stage lies behind the (empty) ladder: an ordinary GIC section
    b.a->param.itype = 3;
    b.a->param.lopas = b.a->param.hipas = b.a->param.bstop = 0;
    b.a->Atype = 8;
    stage_inputs in;
    in.k = 1;
    in.num_order = 2;
    in.den_order = 2;
    in.Rc = 1.0L;
    for (int i = 0; i < 3; ++i) {
        // Index i is the power of s in both arrays.
        in.a[i] = b.m->section[1].num.co[i];
        in.b[i] = den.co[i];
    }
    // Asserts only that this exit is not taken, not that the synthesis succeeds.
    EXPECT_NE(synthesize_gic(*b.a, *b.m, in), stage_gic_off_axis);
    // The single setting changed between the two calls, so the differing result hangs on it alone.
    b.a->lfdnr = 0;
    EXPECT_EQ(synthesize_gic(*b.a, *b.m, in), stage_gic_off_axis);
}

TEST(GicStage, LowPassClosedForms)
{
    // g = 2 exactly: neither branch writes, the reset values stay and are marked present.
    gic_bench two(poly({2.0L}), den);
    ASSERT_EQ(synthesize_stages(*two.a, *two.m, -1), stage_ok);
    const astage& t = two.a->stages[1];
    for (int i : {1, 4, 6, 7}) {
        // Exact equality is intended: an untouched value carries no rounding.
        EXPECT_EQ(t.R[i], 1000.0L) << i;
        EXPECT_TRUE(t.Rpres[i]) << i;
    }
    // g = 1: R2 = Rc and R4 = 2 / (Rc b0 C3 C5).
    gic_bench one(poly({1.0L}), den);
    ASSERT_EQ(synthesize_stages(*one.a, *one.m, -1), stage_ok);
    const astage& o = one.a->stages[1];
    EXPECT_NEAR(static_cast<double>(o.R[2]), 1000.0, 1e-9);
    // b0 is 1 here, so multiplying the closed form out leaves 2.
    EXPECT_NEAR(static_cast<double>(o.R[4] * 1000.0L * o.C[3] * o.C[5]), 2.0, 1e-12);
}

TEST(GicStage, BandPassOfUnityGainUsesEqualResistors)
{
    gic_bench b(poly({0.0L, b1}), den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    const astage& s = b.a->stages[1];
    const long double Rc = 1000.0L;
    // 2 Q Rc = 2 * 0.9 * 1000 = 1800; dividing by it turns the bound into a relative one.
    EXPECT_NEAR(static_cast<double>(s.R[1] / (2.0L * 0.9L * Rc)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.R[2] / (2.0L * 0.9L * Rc)), 1.0, 1e-15);
    for (int i : {3, 5, 6, 7}) EXPECT_NEAR(static_cast<double>(s.R[i] / Rc), 1.0, 1e-15) << i;
    // With wo = 1 the capacitor is 1 / Rc, here 1e-3.
    EXPECT_NEAR(static_cast<double>(s.C[2] * Rc), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.C[4] * Rc), 1.0, 1e-15);
}

}  // namespace

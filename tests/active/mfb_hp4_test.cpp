// The fourth-order multiple-feedback high pass: its symbolic network function against the
// closed form of the stage's response.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "active/records.h"
#include "active/stage_synthesis.h"
#include "active/symbolic.h"
#include "stage_test_support.h"

namespace {

// Evaluates the symbolic network function at random element values and compares it with a
// hand-eliminated node solution, then runs the whole synthesis on a Butterworth design. The first
// test works on bare admittances indexed by network slot, so symbols are first mapped to slots.
// The design tests share one bench that fills circuit and polynomials for a single stage, and they
// judge the result by its frequency response rather than by element values.
int symbol_of_slot(int slot)
{
    for (int k = 1; k <= 17; ++k)
        if (mfb_symbol_slot(k) == slot) return k;
    // Symbols count from 1, so 0 means the slot has none; the caller then reads v.e[0], which its
    // loop never fills.
    return 0;
}

TEST(MfbFourthOrderHighPass, NetworkFunctionIsTheThreeNodeClosedForm)
{
    auto eq = std::make_unique<istring[]>(7);
    auto num = std::make_unique<istring>();
    mfb_network_function(iterm{}, 4, eq.get(), *num);
    ASSERT_FALSE(eq[0].overflow);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0.2, 3.0);
    for (int trial = 0; trial < 20; ++trial) {
        vectorl v;
        v.n = 17;
        long double Y[24] = {};
        for (int k = 1; k <= 17; ++k) {
            v.e[k] = u(gen);
            Y[mfb_symbol_slot(k)] = v.e[k];
        }
        // The positions the network does not hold.
        for (int slot : {14, 15, 22, 6}) Y[slot] = v.e[symbol_of_slot(slot)];
        // Nodal elimination from the output back to the input. With the output scaled to Y[3] *
        // g1, the node behind sa sits at g2, the one behind sc at g3 / Y[1] and the one behind sd
        // at g4 / (Y[1] * Y[9]). The input is then d / (Y[18] * Y[9] * Y[1]), which makes output
        // over input n / d.
        const long double sa = Y[1] + Y[2] + Y[3] + Y[4];
        const long double sc = Y[1] + Y[9] + Y[10] + Y[21];
        const long double sd = Y[9] + Y[18] + Y[19] + Y[20];
        const long double g1 = Y[7] + Y[8];
        const long double g2 = (Y[3] + Y[5]) * Y[8] - g1 * Y[5];
        const long double g3 = sa * g2 - Y[3] * (Y[4] * g1 + Y[3] * Y[8]);
        const long double g4 = sc * g3 - Y[21] * Y[1] * Y[3] * g1 - Y[1] * Y[1] * g2;
        const long double d = sd * g4 - Y[19] * Y[9] * Y[1] * Y[3] * g1 - Y[9] * Y[9] * g3;
        const long double n = Y[18] * Y[9] * Y[1] * Y[3] * g1;
        term_values tv;
        // The differences in d can cancel to nearly zero, hence the absolute floor; n is built
        // without subtraction and needs none.
        EXPECT_NEAR(static_cast<double>(eq[0].evaluate(v, tv)), static_cast<double>(d), 1e-12 * std::fabs(static_cast<double>(d)) + 1e-12);
        EXPECT_NEAR(static_cast<double>(num->evaluate(v, tv)), static_cast<double>(n), 1e-12 * std::fabs(static_cast<double>(n)));
    }
}

// One kind-9 stage over the fourth-order Butterworth high pass s^4 / D(s) at w rad/s.
struct hp4_bench {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();
    polysl num = poly({0.0L, 0.0L, 0.0L, 0.0L, 1.0L});
    polysl den;

    hp4_bench(long double w, long double K, long double rc)
    {
        // Coefficients run from the constant term upwards: w = 2 gives 16, 20.905, 13.657, 5.226,
        // 1.
        den = poly({w * w * w * w, w * w * w * 2.613125929752753L, w * w * 3.414213562373095L, w * 2.613125929752753L, 1.0L});
        a->casc = 1;
        a->nbiq = a->nVout = 1;
        a->param.cutfr = static_cast<double>(w);
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = static_cast<double>(w);
        astage& s = a->stages[1];
        s.type = stage_mfb;
        s.rcon1 = rc;
        s.K8rat = K;
        m->section[1].num = num;
        m->section[1].den = den;
        m->wo[1] = w;
        m->Q[1] = 0.5L;
    }
    // The stage realises -N/D within the search's step tolerance.
    void expect_inverted(long double w) const
    {
        for (const long double x : {0.1L * w, 0.5L * w, w, 2.0L * w, 10.0L * w}) {
            const complexl sx(0.0L, x);
            const complexl want = eval(num, sx) / eval(den, sx);
            // The sum vanishes only for an inverted response: at x = w the target is -0.7071, so
            // the stage must give +0.7071. At 0.1 w the target is about 1e-4 and the bound stays
            // an absolute 1e-6, about 1 %.
            EXPECT_LT(abs(a->response_at(x) + want), 1e-6L * std::max(1.0L, abs(want))) << static_cast<double>(x);
        }
    }
};

TEST(MfbFourthOrderHighPassDesign, ButterworthHighPassIsRealisedInverted)
{
    for (const long double K : {0.0L, 2.0L}) {
        for (const long double w : {2.0L, 6283.185307179586L}) {
            hp4_bench b(w, K, 1000.0L);
            ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok) << static_cast<double>(K) << " " << static_cast<double>(w);
            const astage& s = b.a->stages[1];
            for (int i = 0; i < astage::elements; ++i) {
                // A negative element could still meet the response, so the sign is checked
                // separately.
                if (s.Rpres[i]) {
                    EXPECT_GT(s.R[i], 0.0L) << i;
                }
                if (s.Cpres[i]) {
                    EXPECT_GT(s.C[i], 0.0L) << i;
                }
            }
            b.expect_inverted(w);
        }
    }
}

TEST(MfbFourthOrderHighPassDesign, PreferredCapacitorsAreKept)
{
    const long double w = 6283.185307179586L;
    hp4_bench b(w, 0.0L, 10000.0L);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    astage& s = b.a->stages[1];
    // The input capacitor preferred 1.5 times larger: the others are solved again.
    const long double c18 = s.C[18] * 1.5L;
    s.ucap[1] = static_cast<double>(c18);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_NEAR(static_cast<double>(s.C[18] / c18), 1.0, 1e-12);
    // The numerator is proportional to element 18, so keeping the old values elsewhere would fail
    // here.
    b.expect_inverted(w);
}

}  // namespace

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

int symbol_of_slot(int slot)
{
    for (int k = 1; k <= 17; ++k)
        if (mfb_symbol_slot(k) == slot) return k;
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
        EXPECT_NEAR(static_cast<double>(eq[0].evaluate(v, tv)), static_cast<double>(d), 1e-12 * std::fabs(static_cast<double>(d)) + 1e-12);
        EXPECT_NEAR(static_cast<double>(num->evaluate(v, tv)), static_cast<double>(n), 1e-12 * std::fabs(static_cast<double>(n)));
    }
}

}  // namespace

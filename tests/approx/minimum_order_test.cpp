// The minimum-order arithmetic: the closed-form degree estimates against scipy's analog order
// functions and the exact elliptic degree equation (table from tools/gen_minimum_order_table.py),
// the rounding of a degree, the parity check, the stop ratio and the delay threshold.
#include "approx/minimum_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/constants.h"

namespace {

struct reference_row {
    double atten_db, r, pass_db;
    double j_butterworth, j_chebyshev, j_elliptic;
    int n_butterworth, n_chebyshev1, n_chebyshev2, n_elliptic;
};

const reference_row reference[] = {
#include "minimum_order_table.inc"
};

TEST(MinimumOrder, ClosedFormsMatchScipyOrdersAndExactDegrees) {
    ASSERT_GT(std::size(reference), 100u);
    double worst_elliptic = 0;
    for (const reference_row& row : reference) {
        SCOPED_TRACE(testing::Message() << "A " << row.atten_db << " r " << row.r << " P " << row.pass_db);
        const long double jb = butterworth_degree(row.atten_db, row.pass_db, row.r);
        const long double jc = chebyshev_degree(row.atten_db, row.pass_db, row.r);
        const long double je = elliptic_degree(row.atten_db, row.pass_db, row.r);
        EXPECT_NEAR(static_cast<double>(jb), row.j_butterworth, 1e-9);
        EXPECT_NEAR(static_cast<double>(jc), row.j_chebyshev, 1e-9);
        worst_elliptic = std::max(worst_elliptic, std::fabs(static_cast<double>(je) - row.j_elliptic));
        EXPECT_EQ(order_from_degree(jb), row.n_butterworth);
        EXPECT_EQ(order_from_degree(jc), row.n_chebyshev1);
        EXPECT_EQ(order_from_degree(jc), row.n_chebyshev2);
        EXPECT_EQ(order_from_degree(je), row.n_elliptic);
    }
    // The nome series keeps four terms: its degree stays close to the exact one.
    EXPECT_LT(worst_elliptic, 0.0026);
}

TEST(MinimumOrder, ButterworthExampleGivesSeven) {
    // 3.010 dB cut-off, 40 dB at twice the cut-off.
    const long double j = butterworth_degree(40, 3.010, 2);
    EXPECT_NEAR(static_cast<double>(j), 6.6439, 1e-4);
    EXPECT_EQ(order_from_degree(j), 7);
}

TEST(MinimumOrder, DegreeRounding) {
    struct { long double j; int n; } cases[] = {
        {6.9995L, 7}, {7.0009L, 7}, {7.0011L, 8}, {6.998L, 7}, {1.2L, 2},
        {0.3L, 1}, {-4, 1}, {NAN, 1}, {INFINITY, 1}, {20.0005L, 20}, {20.5L, 21},
    };
    for (const auto& c : cases) EXPECT_EQ(order_from_degree(c.j), c.n) << static_cast<double>(c.j);
}

TEST(MinimumOrder, ParityCheck) {
    std::vector<int> asked;
    auto atten = [&](long double even_gives) {
        return [&asked, even_gives](int n) {
            asked.push_back(n);
            return even_gives;
        };
    };
    // Odd estimate, the even order below already exceeds A: one lower.
    EXPECT_DOUBLE_EQ(static_cast<double>(parity_checked_degree(4.6L, 40, atten(41))), 3.6);
    EXPECT_EQ(asked, std::vector<int>{4});
    // Odd estimate, the even order falls short: kept.
    asked.clear();
    EXPECT_DOUBLE_EQ(static_cast<double>(parity_checked_degree(4.6L, 40, atten(39))), 4.6);
    // Even estimate that falls short: one higher.
    asked.clear();
    EXPECT_DOUBLE_EQ(static_cast<double>(parity_checked_degree(3.4L, 40, atten(39.5L))), 4.4);
    EXPECT_EQ(asked, std::vector<int>{4});
    // Order 1 has no even order below it; nothing is rebuilt.
    asked.clear();
    EXPECT_DOUBLE_EQ(static_cast<double>(parity_checked_degree(0.5L, 40, atten(99))), 0.5);
    EXPECT_TRUE(asked.empty());
    // Beyond the offered orders nothing is rebuilt either.
    EXPECT_DOUBLE_EQ(static_cast<double>(parity_checked_degree(24.5L, 40, atten(0))), 24.5);
    EXPECT_TRUE(asked.empty());
}

TEST(MinimumOrder, AttenuationOfAPrototype) {
    // H(s) = 1 / (s + 1): |H(j 1)| = 1/sqrt 2, 3.0103 dB; at r = 10 about 20.04 dB.
    poly2l h;
    h.num.or = 0;
    h.num.co[0] = 1;
    h.den.or = 1;
    h.den.co[0] = 1;
    h.den.co[1] = 1;
    EXPECT_NEAR(static_cast<double>(prototype_attenuation_db(h, 1)), 3.0103, 1e-4);
    EXPECT_NEAR(static_cast<double>(prototype_attenuation_db(h, 10)), 10 * std::log10(101.0), 1e-9);
}

TEST(MinimumOrder, StopRatioByClass) {
    EXPECT_DOUBLE_EQ(static_cast<double>(stop_ratio_of_entry(order_class::low_pass, 20, 10, 0)), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(stop_ratio_of_entry(order_class::high_pass, 5, 10, 0)), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(stop_ratio_of_entry(order_class::band_pass, 30, 0, 10)), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(stop_ratio_of_entry(order_class::band_stop, 5, 0, 10)), 2);
    EXPECT_EQ(stop_ratio_of_entry(order_class::high_pass, 0, 10, 0), 0);
    EXPECT_EQ(stop_ratio_of_entry(order_class::low_pass, 10, 0, 0), 0);
}

TEST(MinimumOrder, DelayThreshold) {
    EXPECT_DOUBLE_EQ(static_cast<double>(delay_threshold(false, 3, 5)), static_cast<double>(two_pi * 0.95L));
    EXPECT_DOUBLE_EQ(static_cast<double>(delay_threshold(true, 0, 2)), static_cast<double>(two_pi * 0.98L));
    const double g[] = {0.9975, 0.995, 0.99, 0.98, 0.95};
    for (int item = 1; item <= 5; ++item)
        EXPECT_NEAR(static_cast<double>(delay_threshold(true, item, 50)), 2 * M_PI * g[item - 1], 1e-15);
}

}  // namespace

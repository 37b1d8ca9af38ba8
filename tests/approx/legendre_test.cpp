// Legendre prototype: |K(jw)|^2 = L_n(w^2) with the optimum monotonic polynomials, and the
// inverse form.
#include "approx/legendre.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

// L_n(y) = |K(jw)|^2 at y = w^2, coefficients of y^0..y^n, from the definition of the optimum
// monotonic approximation (the integral of the squared weighted sum of Legendre polynomials,
// normalised to L_n(1) = 1), worked out in exact rational arithmetic.
struct legendre_case {
    int n;
    std::vector<long double> l;
};

void PrintTo(const legendre_case& c, std::ostream* os) { *os << "L" << c.n; }

const legendre_case legendre_cases[] = {
    {3, {0, 1, -3, 3}},
    {4, {0, 0, 3, -8, 6}},
    {5, {0, 1, -8, 28, -40, 20}},
    {7, {0, 1, -15, 105, -355, 615, -525, 175}},
};

class LegendreOrder : public ::testing::TestWithParam<legendre_case> {
protected:
    design_guard guard;
    model_controls controls;
};

// The numerator is L_n(-s^2): coefficient 2k is (-1)^k times the coefficient of y^k.
TEST_P(LegendreOrder, NumeratorIsTheOptimumPolynomialInMinusSSquared)
{
    const legendre_case& c = GetParam();
    low_pass_design(c.n);
    itype = 12;
    legendre_prototype();
    ASSERT_EQ(ks.val, 1);
    polyl expected(2 * c.n);
    for (int k = 0; k <= c.n; ++k) expected.co[2 * k] = (k % 2 == 0 ? 1 : -1) * c.l[k];
    EXPECT_TRUE(same_poly(ks.num, expected, 16));
    EXPECT_TRUE(same_poly(ks.den, polyl_one, 0));
    // |K(j)|^2 = L_n(1) = 1 and |K(jw)|^2 rises monotonically from 0.
    EXPECT_NEAR(static_cast<double>(std::abs(value_at(ks.num, cld(0, 1)))), 1.0, 1e-15);
    long double last = -1;
    for (int i = 0; i <= 100; ++i) {
        const long double v = std::real(value_at(ks.num, cld(0, i / 100.0L)));
        EXPECT_GE(v, last - 64 * eps) << "w = " << i / 100.0;
        last = v;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, LegendreOrder, ::testing::ValuesIn(legendre_cases),
                         [](const auto& info) { return "L" + std::to_string(info.param.n); });

class LegendreInverse : public ::testing::TestWithParam<int> {
protected:
    design_guard guard;
    model_controls controls;
};

// Either inverse box gives s^6 / (-s^4 - 3 s^2 - 3) for order 3, with |K(j)| = 1.
TEST_P(LegendreInverse, EitherBoxGivesTheInverseForm)
{
    low_pass_design(3);
    itype = 12;
    (GetParam() == 1 ? controls->InvLegendre : controls->InvLegendre2)->SetChecked(true);
    legendre_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, shift_up(polyl_one, 6), 4));
    EXPECT_TRUE(same_poly(ks.den, poly({-3, 0, -3, 0, -1}), 4));
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1)), 1.0, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LegendreInverse, ::testing::Values(1, 2),
                         [](const auto& info) { return "Inverse" + std::to_string(info.param); });

// The inverse of order 4: denominator s^8 N(1/s) with its odd coefficients cleared, numerator
// s^8 scaled to |K(j)| = 1.
TEST(LegendreInverseOrder4, DenominatorIsTheReversedPolynomial)
{
    design_guard guard;
    model_controls controls;
    low_pass_design(4);
    itype = 12;
    controls->InvLegendre->SetChecked(true);
    legendre_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.den, poly({6, 0, 8, 0, 3}), 16));
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1)), 1.0, 1e-15);
    EXPECT_EQ(ks.num.or, 8);
}

// Without a main window (no controls) the boxes read as unchecked.
TEST(LegendreWithoutWindow, GivesThePlainForm)
{
    design_guard guard;
    main_controls = main_window_controls{};
    low_pass_design(3);
    itype = 12;
    legendre_prototype();
    EXPECT_TRUE(same_poly(ks.num, poly({0, 0, -1, 0, -3, 0, -3}), 16));
}

}  // namespace

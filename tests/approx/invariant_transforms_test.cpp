// Impulse-invariant inverse and step-invariant transformation: the digital impulse response is
// T times the sampled analog one, the digital step response equals the sampled analog step
// response (the zero-order-hold discretisation), and the inverses return the analog sections.
#include "approx/invariant_transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "digital_test_support.h"

namespace {

using namespace digital_test;

// The interval is stored in tn as a double. Powers of two such as 0.25 survive the conversion
// exactly, while 0.1L is rounded to the nearest double.
param interval_param(long double T)
{
    param p;
    p.lopas = 1;
    p.tn = static_cast<double>(T);
    return p;
}

// Sum of the responses of the sections of a parallel form plus k times the input.
std::vector<long double> parallel_response(const polyml& m, const std::vector<long double>& x)
{
    // Sections are numbered from 1 to npol, and all of them see the same input x; only their
    // outputs are added. With k = 0 the direct term contributes nothing.
    std::vector<long double> y(x.size(), 0);
    for (std::size_t n = 0; n < x.size(); ++n) y[n] = m.k * x[n];
    for (int i = 1; i <= m.npol; ++i) {
        const std::vector<long double> yi = response(m.section[i], x);
        for (std::size_t n = 0; n < x.size(); ++n) y[n] += yi[n];
    }
    return y;
}

// x is taken by value because it is the working signal: it is scaled by k once, then each
// section's output replaces it as the input of the next.
std::vector<long double> cascade_response(const polyml& m, std::vector<long double> x)
{
    for (long double& v : x) v *= m.k;
    for (int i = 1; i <= m.npol; ++i) x = response(m.section[i], x);
    return x;
}

// A parallel form of first-order terms r/(s - p): h[n] = T sum r e^(p n T).
TEST(ImpulseInvariantTransform, ResponseIsTheSampledAnalogResponseTimesT)
{
    // 1/64 is exact in a double, so the cast in the transform call loses nothing and the expected
    // samples use the very same interval.
    const long double T = 0.015625L;
    const long double r[] = {2, -0.5L, 3};
    const long double p[] = {-1, -4, -10};
    // Coefficients are in ascending order, so {-p, 1} is s - p; for p = -4 the denominator is s +
    // 4.
    auto src = form({section({r[0]}, {-p[0], 1}), section({r[1]}, {-p[1], 1}),
                     section({r[2]}, {-p[2], 1})},
                    0, true, interval_param(T));
    auto dst = std::make_unique<polyml>();
    impulse_invariant_transform(*src, *dst, static_cast<double>(T));
    const auto h = parallel_response(*dst, impulse(64));
    // Sample 0 is checked too: it must hold the full sum T (2 - 0.5 + 3) = 4.5/64 = 0.0703125. The
    // scale T * 5.5 handed to the comparison is T times the sum of the residue magnitudes, so
    // cancellation between terms does not tighten the bound.
    for (std::size_t n = 0; n < h.size(); ++n) {
        long double expected = 0;
        for (int k = 0; k < 3; ++k) expected += T * r[k] * std::exp(p[k] * n * T);
        EXPECT_TRUE(within(h[n], expected, 1024, T * 5.5L)) << n;
    }
}

// A resonant section w^2/(s^2 + 2 zeta w s + w^2): h(t) = w/sqrt(1 - zeta^2) e^(-zeta w t)
// sin(wd t).
TEST(ImpulseInvariantTransform, ResonantSection)
{
    const long double T = 0.03125L;
    const long double w = 6;
    const long double zeta = 0.2L;
    const long double wd = w * std::sqrt(1 - zeta * zeta);
    auto src = form({section({w * w}, {w * w, 2 * zeta * w, 1})}, 0, true, interval_param(T));
    auto dst = std::make_unique<polyml>();
    impulse_invariant_transform(*src, *dst, static_cast<double>(T));
    const auto h = parallel_response(*dst, impulse(100));
    for (std::size_t n = 0; n < h.size(); ++n) {
        const long double t = n * T;
        const long double expected = T * w / std::sqrt(1 - zeta * zeta) * std::exp(-zeta * w * t) * std::sin(wd * t);
        EXPECT_TRUE(within(h[n], expected, 8192, T * w)) << n;
    }
}

// One analog section with coefficients in ascending powers of s. The name becomes part of the
// generated test name, so it must be unique within a suite and hold only letters, digits and
// underscores.
struct section_case {
    const char* name;
    polys2l s;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const section_case& c, std::ostream* os)
{
    *os << c.name;
}

class ImpulseInvariantRoundTrip : public ::testing::TestWithParam<section_case> {};

TEST_P(ImpulseInvariantRoundTrip, InverseReturnsTheSection)
{
    const double T = 0.125;
    // The section is first rescaled to a unit interval and then transformed with T = 1. The pole
    // -3 of the first case becomes -3 * 0.125 = -0.375, so the digital pole is e^(-0.375), the
    // same as for a direct transform with T = 0.125.
    polys2l z = impulse_invariant_section(scale_variable(GetParam().s, 1 / static_cast<long double>(T)), 1.0);
    // The inverse has no interval argument and takes it from the section's param, so tn must be
    // the real T here, not the unit interval used above.
    z.param.tn = T;
    const polys2l back = inverse_impulse_invariant_section(z);
    // Numerator and denominator can share any common factor without changing the function, so the
    // comparison by coefficients needs the expected section in its normalized scaling.
    const polys2l expected = normalized(GetParam().s);
    EXPECT_TRUE(same_poly(back.num, expected.num, 1 << 14));
    EXPECT_TRUE(same_poly(back.den, expected.den, 1 << 14));
}

// The case proper_with_constant is (s + 3)/(s + 1) = 1 + 2/(s + 1), so the constant must survive
// both directions along with the pole term. The resonant and with_zero cases have complex pole
// pairs, the latter at -1 +- 2j.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpulseInvariantRoundTrip,
    ::testing::Values(section_case{"first_order", section({3}, {3, 1})},
                      section_case{"resonant", section({4}, {4, 0.8L, 1})},
                      section_case{"with_zero", section({1, 2}, {5, 2, 1})},
                      section_case{"proper_with_constant", section({3, 1}, {1, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

// A term whose numerator has a constant part v gives an analog numerator of order 1.
TEST(ImpulseInvariantInverse, NumeratorConstantGivesFirstOrderNumerator)
{
    polys2l z = section({0.3L}, {-0.5L, 1});  // 0.3/(z - 0.5)
    // With a unit interval the analog pole is simply the logarithm of the digital one.
    z.param.tn = 1;
    const polys2l s = inverse_impulse_invariant_section(z);
    // 0.3/(z - 0.5) = 0.6 z/(z - 0.5) - 0.6: d = -0.6, r = 0.6, p = ln 0.5.
    const long double p = std::log(0.5L);
    // Over the common denominator s - p, -0.6 + 0.6/(s - p) has the numerator -0.6 s + 0.6 + 0.6
    // p, whose constant is about 0.184.
    EXPECT_TRUE(same_poly(s.num, spoly({0.6L + 0.6L * p, -0.6L}), 64));
    EXPECT_TRUE(same_poly(s.den, spoly({-p, 1}), 64));
    // The analog result carries default parameters: the sampling interval of the digital section
    // is not passed on.
    EXPECT_EQ(s.param, param());
}

// a/(s + a) maps to (1 - e^(-aT))/(z - e^(-aT)); its step response is 1 - e^(-a n T).
TEST(StepInvariantTransform, FirstOrderLowPass)
{
    const long double a = 3;
    const long double T = 0.0625L;
    auto src = form({section({a}, {a, 1})}, 0, true, interval_param(T));
    auto dst = std::make_unique<polyml>();
    step_invariant_transform(*src, *dst, static_cast<double>(T));
    ASSERT_EQ(dst->npol, 1);
    // Here e = e^(-0.1875), about 0.829, so the section is 0.171/(z - 0.829). Its gain at z = 1 is
    // (1 - e)/(1 - e) = 1, equal to the analog gain at s = 0.
    const long double e = std::exp(-a * T);
    EXPECT_TRUE(same_poly(dst->section[1].num, spoly({1 - e}), 64));
    EXPECT_TRUE(same_poly(dst->section[1].den, spoly({-e, 1}), 64));
    const auto y = parallel_response(*dst, step(80));
    for (std::size_t n = 0; n < y.size(); ++n)
        EXPECT_TRUE(within(y[n], 1 - std::exp(-a * n * T), 256, 1)) << n;
}

// Zero-order hold of w^2/(s^2 + 2 zeta w s + w^2), as a cascade and as a parallel form: the
// digital step response at sample n equals the analog step response
// 1 - e^(-zeta w t) (cos wd t + zeta/sqrt(1 - zeta^2) sin wd t) at t = n T.
class StepInvariantResonant : public ::testing::TestWithParam<bool> {};

TEST_P(StepInvariantResonant, StepResponseIsTheSampledAnalogStepResponse)
{
    const bool parallel = GetParam();
    const long double T = 0.03125L;
    const long double w = 5;
    const long double zeta = 0.35L;
    const long double root = std::sqrt(1 - zeta * zeta);
    const long double wd = w * root;
    // k is added in a parallel form but multiplied in a cascade, so its neutral value is 0 for the
    // first and 1 for the second.
    auto src = form({section({w * w}, {w * w, 2 * zeta * w, 1})}, parallel ? 0 : 1, parallel, interval_param(T));
    auto dst = std::make_unique<polyml>();
    step_invariant_transform(*src, *dst, static_cast<double>(T));
    ASSERT_EQ(dst->npol, 1);
    // A numerator of higher order than the denominator would make the output depend on future
    // input samples.
    EXPECT_LE(dst->section[1].num.or, dst->section[1].den.or);
    const auto y = parallel ? parallel_response(*dst, step(120)) : cascade_response(*dst, step(120));
    for (std::size_t n = 0; n < y.size(); ++n) {
        const long double t = n * T;
        const long double expected = 1 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
        EXPECT_TRUE(within(y[n], expected, 8192, 1)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StepInvariantResonant, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "parallel" : "cascade"; });

// The step response of b/s is the ramp b t, so each sample must add b T = 2.5 * 0.25 = 0.625,
// which is what 0.625/(z - 1) does. The pole at s = 0 lands on z = 1.
TEST(StepInvariantTransform, IntegratorBecomesBTOverZMinusOne)
{
    const long double b = 2.5L;
    const long double T = 0.25L;
    auto src = form({section({b}, {0, 1})}, 0, true, interval_param(T));
    auto dst = std::make_unique<polyml>();
    step_invariant_transform(*src, *dst, static_cast<double>(T));
    ASSERT_EQ(dst->npol, 1);
    EXPECT_TRUE(same_poly(dst->section[1].num, spoly({b * T}), 16));
    EXPECT_TRUE(same_poly(dst->section[1].den, spoly({-1, 1}), 16));
}

// Refusal is reported through npol = 0 for the whole form: the ordinary section 3/(s + 3) in front
// of 1/s^2 must not remain as a partial result.
TEST(StepInvariantTransform, DoublePoleAtTheOriginIsRefused)
{
    auto src = form({section({3}, {3, 1}), section({1}, {0, 0, 1})}, 0, true, interval_param(0.1L));
    auto dst = std::make_unique<polyml>();
    step_invariant_transform(*src, *dst, 0.1);
    EXPECT_EQ(dst->npol, 0);
}

// Both entry points must give identical coefficients, hence the tolerance of 0. The section counts
// are asserted first because the loop indexes both forms with the count of one.
TEST(StepInvariantTransform, CopyEqualsTheDirectResult)
{
    auto src = form({section({3}, {3, 1}), section({4}, {4, 1, 1})}, 0, true, interval_param(0.1L));
    auto direct = std::make_unique<polyml>();
    step_invariant_transform(*src, *direct, 0.1);
    auto copy = std::make_unique<polyml>(step_invariant_transform_copy(*src, 0.1));
    ASSERT_EQ(copy->npol, direct->npol);
    for (int i = 1; i <= copy->npol; ++i) {
        EXPECT_TRUE(same_poly(copy->section[i].num, direct->section[i].num, 0));
        EXPECT_TRUE(same_poly(copy->section[i].den, direct->section[i].den, 0));
    }
}

class StepInvariantRoundTrip : public ::testing::TestWithParam<section_case> {};

TEST_P(StepInvariantRoundTrip, InverseReturnsTheSection)
{
    const long double T = 0.125L;
    auto src = form({GetParam().s}, 0, true, interval_param(T));
    auto dst = std::make_unique<polyml>();
    step_invariant_transform(*src, *dst, static_cast<double>(T));
    ASSERT_EQ(dst->npol, 1);
    // The section is copied out so that its interval can be set for the inverse, which reads tn
    // from the section itself.
    polys2l z = dst->section[1];
    z.param.tn = static_cast<double>(T);
    const polys2l back = inverse_step_invariant_section(z);
    const polys2l expected = normalized(GetParam().s);
    EXPECT_TRUE(same_poly(back.num, expected.num, 1 << 14));
    EXPECT_TRUE(same_poly(back.den, expected.den, 1 << 14));
}

// The integrator becomes 0.3125/(z - 1). Its digital pole 1 has the logarithm 0, so the inverse
// has to return a pole exactly at the origin with the gain 2.5 intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepInvariantRoundTrip,
    ::testing::Values(section_case{"first_order", section({3}, {3, 1})},
                      section_case{"resonant", section({4}, {4, 0.8L, 1})},
                      section_case{"integrator", section({2.5L}, {0, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

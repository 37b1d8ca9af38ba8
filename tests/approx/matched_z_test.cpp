// Matched Z transformation: poles and zeros mapped by z = e^(sT), gain matched at the class's
// reference point, zeros at infinity to the origin, and the inverse by the logarithm.
#include "approx/matched_z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/specification.h"
#include "digital_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace matched_z_test_file {

namespace {

using namespace digital_test;

param class_param(int cls, long double wc, long double T)
{
    param p;
    p.lopas = cls == 0;
    p.hipas = cls == 1;
    p.bpass = cls == 2;
    p.bstop = cls == 3;
    p.cutfr = static_cast<double>(wc);
    p.tn = static_cast<double>(T);
    return p;
}

// a/(s + a) becomes (1 - e^(-aT)) z/(z - e^(-aT)): the missing zero at the origin, the DC gain
// kept.
TEST(MatchedZSection, FirstOrderLowPass)
{
    const long double a = 5;
    const long double T = 0.03125L;
    polys2l s = section({a}, {a, 1});
    s.param = class_param(0, a, T);
    const polys2l z = matched_z_section(s, static_cast<double>(T));
    const long double e = std::exp(-a * T);
    EXPECT_TRUE(same_poly(z.num, spoly({0, 1 - e}), 16));
    EXPECT_TRUE(same_poly(z.den, spoly({-e, 1}), 16));
    EXPECT_EQ(z.param, s.param);
}

// Every pole p of the section lands at e^(pT), the zeros of a second-order low pass at the
// origin; the gain at z = 1 equals the analog gain at DC.
TEST(MatchedZSection, PolesMapByTheExponential)
{
    const long double T = 0.0625L;
    const long double w = 7;
    const long double zeta = 0.3L;
    polys2l s = section({2 * w * w}, {w * w, 2 * zeta * w, 1});
    s.param = class_param(0, w, T);
    const polys2l z = matched_z_section(s, static_cast<double>(T));
    const cld p(-zeta * w, w * std::sqrt(1 - zeta * zeta));
    const cld q = std::exp(p * T);
    // Denominator (z - q)(z - conj q) = z^2 - 2 Re q z + |q|^2; numerator c z^2.
    EXPECT_TRUE(same_poly(z.den, spoly({std::norm(q), -2 * q.real(), 1}), 256));
    ASSERT_EQ(z.num.or, 2);
    EXPECT_EQ(z.num.co[0], 0);
    EXPECT_EQ(z.num.co[1], 0);
    EXPECT_TRUE(within(std::abs(value_at(z, cld(1))), 2, 256, 2));
}

TEST(MatchedZSection, NegativeLeadingNumeratorKeepsItsSign)
{
    polys2l s = section({-3}, {3, 1});
    s.param = class_param(0, 3, 0.1L);
    const polys2l z = matched_z_section(s, 0.1);
    EXPECT_LT(z.num.co[z.num.or], 0);
    EXPECT_TRUE(within(value_at(z, cld(1)).real(), -1, 64, 1));
}

struct reference_case {
    const char* name;
    int cls;
    long double z_angle;  // the reference point e^(j angle)
};

void PrintTo(const reference_case& c, std::ostream* os)
{
    *os << c.name;
}

class MatchedZReference : public ::testing::TestWithParam<reference_case> {};

// After the whole transformation the cascade has magnitude 1 at the reference point.
TEST_P(MatchedZReference, CascadeHasUnitMagnitudeThere)
{
    const reference_case& c = GetParam();
    const long double T = 0.125L;
    const long double w0 = 2;
    const double saved = cutfr;
    cutfr = static_cast<double>(w0);
    polys2l a;
    polys2l b;
    if (c.cls == 1) {  // high pass: s^2/(s^2 + 1.4 s + 4), s/(s + 2)
        a = section({0, 0, 1}, {4, 1.4L, 1});
        b = section({0, 1}, {2, 1});
    } else if (c.cls == 2) {  // band pass about 2
        a = section({0, 0.5L}, {4, 0.5L, 1});
        b = section({0, 0.4L}, {4.4L, 0.4L, 1});
    } else if (c.cls == 3) {  // band stop about 2
        a = section({4, 0, 1}, {4, 0.5L, 1});
        b = section({1}, {1, 1});
    } else {
        a = section({4}, {4, 1.4L, 1});
        b = section({2}, {2, 1});
    }
    auto src = form({a, b}, 3, false, class_param(c.cls, w0, T));
    auto dst = std::make_unique<polyml>();
    matched_z_transform(*src, *dst, static_cast<double>(T));
    cutfr = saved;
    const cld at = std::exp(cld(0, c.z_angle == 0 && c.cls == 2 ? w0 * T : c.z_angle));
    long double magnitude = 1;
    cld product = cld(dst->k);
    for (int i = 1; i <= dst->npol; ++i) product *= value_at(dst->section[i], at);
    magnitude = std::abs(product);
    EXPECT_TRUE(within(magnitude, 1, 1024, 1));
    // The whole-function member is the expanded product: its value there carries the rounding
    // of its coefficients magnified by the cancellation in the sums of its terms.
    const poly2l& whole = dst->meml[1];
    auto spread = [&](const polyl& p) {
        long double terms = 0;
        for (int i = 0; i <= p.or; ++i) terms += std::fabs(p.co[i]);
        return terms / abs(value_at(polysl(p), at));
    };
    const long double condition = spread(whole.num) + spread(whole.den);
    EXPECT_TRUE(within(abs(whole.evaluate(complexl(at.real(), at.imag()))), 1, 64 * condition, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchedZReference,
    ::testing::Values(reference_case{"low_pass_at_dc", 0, 0},
                      reference_case{"high_pass_at_nyquist", 1, std::numbers::pi_v<long double>},
                      reference_case{"band_pass_at_centre", 2, 0},
                      reference_case{"band_stop_at_dc", 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A cascade without sections becomes k/|k| when a reference rule applies.
TEST(MatchedZTransform, EmptyCascadeBecomesItsSign)
{
    auto src = form({}, -2.5L, false, class_param(0, 1, 0.1L));
    auto dst = std::make_unique<polyml>();
    matched_z_transform(*src, *dst, 0.1);
    EXPECT_EQ(dst->npol, 0);
    EXPECT_EQ(dst->k, -1);
    EXPECT_EQ(dst->meml[1].num.co[0], -1);
    EXPECT_EQ(dst->meml[1].den.co[0], 1);
}

TEST(MatchedZTransform, CopyEqualsTheDirectResult)
{
    auto src = form({section({4}, {4, 1.4L, 1})}, 1, false, class_param(0, 2, 0.1L));
    auto direct = std::make_unique<polyml>();
    matched_z_transform(*src, *direct, 0.1);
    auto copy = std::make_unique<polyml>(matched_z_transform_copy(*src, 0.1));
    EXPECT_EQ(copy->k, direct->k);
    EXPECT_TRUE(same_poly(copy->section[1].num, direct->section[1].num, 0));
    EXPECT_TRUE(same_poly(copy->section[1].den, direct->section[1].den, 0));
}

struct inverse_case {
    const char* name;
    polys2l s;
};

void PrintTo(const inverse_case& c, std::ostream* os)
{
    *os << c.name;
}

class MatchedZRoundTrip : public ::testing::TestWithParam<inverse_case> {};

// The inverse returns the poles and finite zeros, monic, without the gain.
TEST_P(MatchedZRoundTrip, InverseReturnsRootsOfTheSection)
{
    const long double T = 0.0625L;
    polys2l s = GetParam().s;
    s.param = class_param(0, 1, T);
    const polys2l z = matched_z_section(s, static_cast<double>(T));
    const polys2l back = inverse_matched_z_section(z);
    // The denominator comes back monic; the numerator keeps only the roots, so both numerators
    // are compared made monic.
    polys2l expected = normalized(s);
    polysl num = back.num;
    const long double lead = expected.num.co[expected.num.or];
    const long double back_lead = num.co[num.or];
    for (int i = 0; i <= expected.num.or; ++i) expected.num.co[i] /= lead;
    for (int i = 0; i <= num.or; ++i) num.co[i] /= back_lead;
    EXPECT_TRUE(same_poly(num, expected.num, 1 << 16));
    EXPECT_TRUE(same_poly(back.den, expected.den, 1 << 16));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchedZRoundTrip,
    ::testing::Values(inverse_case{"first_order", section({3}, {3, 1})},
                      inverse_case{"resonant_pair", section({5}, {25, 2, 1})},
                      inverse_case{"notch", section({9, 0, 1}, {9, 0.6L, 1})},
                      inverse_case{"real_zero", section({2, 1}, {6, 5, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

// A real negative z-domain root -a becomes the pair ln a +- j pi (divided by tn), one order up;
// roots at the origin are dropped.
TEST(MatchedZInverse, NegativeRootBecomesAPairAndOriginRootsDrop)
{
    polys2l z = section({0, 0.5L, 1}, {0, 0, 1});  // z (z + 0.5) / z^2
    z.param.tn = 0.5;
    const polys2l s = inverse_matched_z_section(z);
    const long double re = std::log(0.5L) / 0.5L;
    const long double im = std::numbers::pi_v<long double> / 0.5L;
    // s -> tn s leaves the numerator scaled by tn^2 over the constant denominator.
    const long double tn2 = 0.25L;
    EXPECT_TRUE(same_poly(s.num, spoly({tn2 * (re * re + im * im), -2 * re * tn2, tn2}), 256));
    EXPECT_EQ(s.den.or, 0);
}

}  // namespace

}  // namespace matched_z_test_file

// The gate before a computed transfer function is marked valid: each fault on a small fixture,
// the boundary cases that are sound (a pole at the origin, a pole on the imaginary axis), and the
// notice each fault shows.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

#include "approx/transfer_soundness.h"
#include "numeric/notice.h"

namespace {

// Coefficients in ascending powers.
polyl poly_of(std::initializer_list<long double> c)
{
    polyl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (const long double v : c) p.co[i++] = v;
    return p;
}

// The monic polynomial of the Butterworth poles of order n (left half of the unit circle), times
// the factors given (ascending coefficients each).
polyl butterworth_times(int n, std::initializer_list<polyl> factors)
{
    const long double pi = std::acos(-1.0L);
    polyl p = poly_of({1});
    if (n % 2 == 1) p *= poly_of({1, 1});
    for (int k = 1; k <= n / 2; ++k) p *= poly_of({1, 2 * std::sin(pi * (2 * k - 1) / (2.0L * n)), 1});
    for (const polyl& f : factors) p *= f;
    return p;
}

const long double inf = std::numeric_limits<long double>::infinity();
const long double nan_ = std::numeric_limits<long double>::quiet_NaN();

TEST(TransferSoundness, EachFaultOfAFunction)
{
    struct row {
        const char* name;
        polyl num;
        polyl den;
        int order;
        bool s_plane;
        transfer_fault want;
    };
    const row rows[] = {
        {"second-order low pass", poly_of({1}), poly_of({1, 1.4142135623730951L, 1}), 2, true, transfer_fault::none},
        {"pole at the origin", poly_of({0, 1}), poly_of({0, 1, 1}), 2, true, transfer_fault::none},
        {"poles on the imaginary axis", poly_of({1}), poly_of({4, 0, 1}), 2, true, transfer_fault::none},
        {"NaN numerator", poly_of({nan_}), poly_of({1, 1}), 1, true, transfer_fault::not_finite},
        {"infinite denominator", poly_of({1}), poly_of({inf, 1}), 1, true, transfer_fault::not_finite},
        {"zero numerator", poly_of({0, 0}), poly_of({1, 2, 1}), 2, true, transfer_fault::no_gain},
        {"zero denominator", poly_of({1}), poly_of({0, 0}), -1, false, transfer_fault::no_gain},
        // Chebyshev II at 0 dB: one order too many, with a leading coefficient that is not zero.
        {"order 6 for 5", poly_of({1}), poly_of({1, 1, 1, 1, 1, 1, 1e-10L}), 5, false, transfer_fault::wrong_order},
        {"leading zeros do not count", poly_of({1}), poly_of({1, 2, 1, 0}), 2, true, transfer_fault::none},
        {"right-half-plane pole", poly_of({1}), poly_of({-1.6e-10L, 1}), 1, true, transfer_fault::unstable},
        {"z-plane: poles are not tested", poly_of({1}), poly_of({-2, 1}), -1, false, transfer_fault::none},
        // High orders: stable denominators, and one pole or pair just across the axis among them.
        {"Butterworth order 20", poly_of({1}), butterworth_times(20, {}), 20, true, transfer_fault::none},
        {"Butterworth order 40", poly_of({1}), butterworth_times(40, {}), 40, true, transfer_fault::none},
        {"order 21 with a real pole at +1e-3", poly_of({1}), butterworth_times(20, {poly_of({-1e-3L, 1})}), 21,
         true, transfer_fault::unstable},
        {"order 22 with a pair at +1e-4 +- j", poly_of({1}), butterworth_times(20, {poly_of({1, -2e-4L, 1})}), 22,
         true, transfer_fault::unstable},
        {"order 23 with a pair on the axis", poly_of({1}), butterworth_times(21, {poly_of({2, 0, 1})}), 23, true,
         transfer_fault::none},
        {"order 3 with a pair on the axis", poly_of({1}), poly_of({2, 2, 1, 1}), 3, true, transfer_fault::none},
        {"negative leading coefficient", poly_of({1}), poly_of({-2, -3, -1}), 2, true, transfer_fault::none},
    };
    for (const row& r : rows)
        EXPECT_EQ(transfer_function_fault(poly2l(r.num, r.den), r.order, r.s_plane), r.want) << r.name;
}

TEST(TransferSoundness, TapsAndCascades)
{
    const long double taps[] = {0.25L, 0.5L, 0.25L};
    const long double zeros[] = {0, 0, 0, 0};
    const long double spoiled[] = {0.25L, nan_, 0.25L};
    EXPECT_EQ(coefficients_fault(taps, 2), transfer_fault::none);
    EXPECT_EQ(coefficients_fault(zeros, 3), transfer_fault::no_gain);
    EXPECT_EQ(coefficients_fault(spoiled, 2), transfer_fault::not_finite);
    EXPECT_EQ(coefficients_fault(taps, -1), transfer_fault::none);

    // Sections s^2 + 0.5 s + 2 and s + 3 are stable; s^2 - 0.5 s + 2 and s - 1e-12 are not.
    auto cascade = std::make_unique<polyml>();
    cascade->npol = 2;
    auto section = [](std::initializer_list<long double> c) {
        polysl d(static_cast<int>(c.size()) - 1);
        int i = 0;
        for (const long double v : c) d.co[i++] = v;
        return d;
    };
    cascade->section[1].den = section({2, 0.5L, 1});
    cascade->section[2].den = section({3, 1});
    EXPECT_EQ(cascade_pole_fault(*cascade), transfer_fault::none);
    cascade->section[1].den = section({2, -0.5L, 1});
    EXPECT_EQ(cascade_pole_fault(*cascade), transfer_fault::unstable);
    cascade->section[1].den = section({2, 0.5L, 1});
    cascade->section[2].den = section({-1e-12L, 1});
    EXPECT_EQ(cascade_pole_fault(*cascade), transfer_fault::unstable);
}

TEST(TransferSoundness, EachFaultShowsItsNotice)
{
    EXPECT_FALSE(refuse_faulty_transfer_function(transfer_fault::none));
    const struct {
        transfer_fault fault;
        const char* why;
    } rows[] = {
        {transfer_fault::not_finite, "The Result Is Not a Finite Number"},
        {transfer_fault::no_gain, "The Result Has No Gain"},
        {transfer_fault::unstable, "The Result Has a Right Half Plane Pole"},
        {transfer_fault::wrong_order, "The Result Has the Wrong Order"},
    };
    for (const auto& r : rows) {
        RecordingNoticeSink sink;
        EXPECT_TRUE(refuse_faulty_transfer_function(r.fault));
        ASSERT_EQ(sink.notices.size(), 1u) << r.why;
        EXPECT_EQ(sink.notices[0], (notice{"Error!", "Algorithm Failed", r.why, true}));
    }
}

}  // namespace

// Elliptic prototypes against their specification: orders 3 to 20, pass-band ripples 0.01 to
// 1 dB, stop-band attenuations 40 to 100 dB (the edge ratio from the degree equation) and stop-band
// edge ratios 1.05 to 2 (the attenuation following from them). The loss 20 log10(peak / |G(jw)|),
// with the peak the largest |G| of the pass band, has its pass-band maxima at the ripple and its
// stop-band minima at the attenuation: to 1e-9 dB wherever G(s) in 80-bit coefficients can hold
// the design that closely, and otherwise as closely as that form allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "approx/prototype_from_k.h"
#include "driver_test_support.h"
#include "numeric/notice.h"

namespace {

using namespace driver_test;

// The extreme of f on [a, b] (a maximum when sign = 1, a minimum when -1), bracketed by sampling
// and refined by golden-section search.
long double extreme(const std::function<long double(long double)>& f, long double a, long double b,
                    int samples, int sign)
{
    long double best_w = a;
    long double best = sign * f(a);
    std::vector<long double> value(static_cast<std::size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        const long double w = a + (b - a) * i / samples;
        value[static_cast<std::size_t>(i)] = sign * f(w);
    }
    long double result = -INFINITY;
    // Every local extreme of the samples (and the ends) is refined: the ripples are narrow near
    // the band edge.
    for (int i = 0; i <= samples; ++i) {
        const long double v = value[static_cast<std::size_t>(i)];
        const bool left = i == 0 || value[static_cast<std::size_t>(i - 1)] <= v;
        const bool right = i == samples || value[static_cast<std::size_t>(i + 1)] <= v;
        if (!left || !right) continue;
        long double lo = a + (b - a) * std::max(i - 1, 0) / samples;
        long double hi = a + (b - a) * std::min(i + 1, samples) / samples;
        const long double g = (std::sqrt(5.0L) - 1) / 2;
        for (int k = 0; k < 80 && hi - lo > 1e-15L * hi; ++k) {
            const long double x1 = hi - g * (hi - lo);
            const long double x2 = lo + g * (hi - lo);
            if (sign * f(x1) >= sign * f(x2))
                hi = x2;
            else
                lo = x1;
        }
        const long double w = (lo + hi) / 2;
        result = std::max({result, sign * f(w), v});
        (void)best_w;
        (void)best;
    }
    return sign * result;
}

struct table_result {
    long double ripple_error = 0;  // largest pass-band loss less the ripple, dB
    long double stop_error = 0;    // smallest stop-band loss less the attenuation, dB
};

// The design for order n and ripple ap with the stop band in dB (as > 0) or as the edge ratio r,
// as the driver leaves it: true when G(s) was built, false when it was refused.
bool design(int n, long double ap, long double as, long double r)
{
    driver_design(6, n);
    dbrip = -ap;
    edge_attenuation(static_cast<double>(ap));
    if (as > 0) {
        ldb = 1;
        stopdb = static_cast<double>(as);
    } else {
        passf = passf_base = passfhi = r;
    }
    run_stopband_generator();
    EXPECT_EQ(ks.val, 1);
    return prototype_from_characteristic();
}

// The deviations of the built design from the asked ripple and attenuation; the attenuation of
// the ratio form is taken as the loss at the stop-band edge.
table_result measure(long double ap, long double as, int n)
{
    const long double edge = passf;  // the edge ratio, from the degree equation in the dB form
    const auto gain = [](long double w) { return magnitude_jw(gsproto, w); };
    const long double peak = extreme(gain, 0, 1, 4000, 1);
    const auto loss = [&](long double w) { return 20 * std::log10(peak / gain(w)); };
    table_result t;
    t.ripple_error = extreme(loss, 0, 1, 4000, 1) - ap;
    // The stop band up to 50 times its edge in w and beyond that in 1/w (the loss rises to the
    // last zero and beyond).
    const long double asked = as > 0 ? as + (n % 2 == 0 ? ap : 0) : loss(edge);
    const long double low = extreme(loss, edge, 50 * edge, 40000, -1);
    const auto loss_far = [&](long double u) { return loss(1 / u); };
    const long double high = extreme(loss_far, 1e-6L, 1 / (50 * edge), 2000, -1);
    t.stop_error = std::min(low, high) - asked;
    return t;
}

table_result design_and_measure(int n, long double ap, long double as, long double r)
{
    EXPECT_TRUE(design(n, ap, as, r));
    return measure(ap, as, n);
}

class EllipticTable : public ::testing::Test {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
};

// What the 80-bit coefficient form of G(s) can hold: how far the exact design, its coefficients
// rounded to that form, misses its ripple and attenuation (tools/gen_elliptic_coefficient_limit.py).
// {order, ripple dB, attenuation dB (0: the ratio form), edge ratio (0: the dB form), ripple miss
// dB, attenuation miss dB}.
struct coefficient_limit {
    int n;
    long double ap;
    int as;
    long double r;
    long double ripple;
    long double stop;
};

const coefficient_limit coefficient_limits[] = {
#include "elliptic_coefficient_limit.inc"
};

// The stop band in dB, orders 3 to 11 (at higher orders these attenuations put the stop-band
// edge within 1e-3 of the pass-band edge, where G's own coefficient form cannot hold 1e-9 dB;
// see the whole table below).
TEST_F(EllipticTable, StopBandInDecibelsMeetsTheSpecification)
{
    for (int n = 3; n <= 11; ++n) {
        for (long double ap : {0.01L, 0.1L, 0.5L, 1.0L}) {
            for (long double as : {40.0L, 60.0L, 80.0L, 100.0L}) {
                const table_result t = design_and_measure(n, ap, as, 0);
                const std::string what = "n " + std::to_string(n) + " Ap " + std::to_string(static_cast<double>(ap)) +
                                         " As " + std::to_string(static_cast<double>(as));
                EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
                EXPECT_GE(t.stop_error, -1e-9L) << what;
                EXPECT_LE(t.stop_error, 1e-9L) << what;
            }
        }
    }
}

// The stop band as a ratio, orders 3 to 20 (ratios down to 1.05 up to order 17, 1.2 beyond).
TEST_F(EllipticTable, StopBandAsARatioMeetsTheSpecification)
{
    for (int n = 3; n <= 20; ++n) {
        for (long double ap : {0.01L, 1.0L}) {
            for (long double r : {1.05L, 1.2L, 2.0L}) {
                if (n >= 18 && r < 1.2L) continue;
                const table_result t = design_and_measure(n, ap, 0, r);
                const std::string what = "n " + std::to_string(n) + " Ap " + std::to_string(static_cast<double>(ap)) +
                                         " r " + std::to_string(static_cast<double>(r));
                EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
                EXPECT_GE(t.stop_error, -1e-9L) << what;
            }
        }
    }
}

// The rest of the table, the stop band in dB from order 12 and as the ratio 1.05 from order 18
// (the tests above hold the other rows to 1e-9 dB). Where the coefficient form
// holds the design within 1e-11 dB, the design meets its ripple and attenuation to 1e-9 dB. Beyond
// that no G(s) in this form can: 89 of the 288 designs in dB miss 1e-9 dB once their exact
// coefficients are rounded, 29 of them miss 1e-3 dB (order 20, 1 dB, 40 dB by 37 dB: the stop
// edge lies 4e-6 above the pass edge). A design built there stays within 200 times the miss of the
// rounded exact design (K is held in the same form, so its own rounding adds to that of G) and
// within 1e-3 dB; one that would miss by more is refused with a notice.
TEST_F(EllipticTable, MeetsRippleAndAttenuationAsCloselyAsTheCoefficientFormHoldsIt)
{
#if defined(__SANITIZE_ADDRESS__)
    // Over a hundred multi-precision designs: minutes in the plain build, far beyond a shard's
    // time under the sanitizers. The tests above run the same code on the sanitizers' watch.
    GTEST_SKIP() << "too slow under the sanitizers";
#endif
    for (const coefficient_limit& l : coefficient_limits) {
        const bool checked_above = l.r == 0 ? l.n <= 11 : l.n < 18 || l.r > 1.05L;
        if (checked_above) continue;
        const long double held = std::max(std::fabs(l.ripple), std::fabs(l.stop));
        const std::string what = "n " + std::to_string(l.n) + " Ap " + std::to_string(static_cast<double>(l.ap)) +
                                 " As " + std::to_string(l.as) + " r " + std::to_string(static_cast<double>(l.r));
        RecordingNoticeSink notices;
        if (!design(l.n, l.ap, l.as, l.r)) {
            // Refused, with the notice, only where the coefficient form cannot hold the design
            // closely; a design whose exact coefficients hold it within 1e-5 dB is always built.
            EXPECT_GT(held, 1e-5L) << what;
            ASSERT_EQ(notices.notices.size(), 1u) << what;
            EXPECT_EQ(notices.notices[0].line2, "Try Increasing Stop Band Attenuation") << what;
            continue;
        }
        EXPECT_TRUE(notices.notices.empty()) << what;
        EXPECT_LE(held, 1e-3L) << what << ": built although its coefficients cannot hold it";
        const table_result t = measure(l.ap, l.as, l.n);
        // A design that is built is consistent with its K(s) to 1e-3 dB: it meets its ripple
        // within 1e-3 dB; its attenuation, which also carries the rounding of K's coefficients,
        // within 1e-2 dB. Both as closely as the coefficient form holds the design.
        const long double bound = held <= 1e-11L ? 1e-9L : 1e-9L + 200 * held;
        EXPECT_LE(std::fabs(t.ripple_error), std::min(1e-3L, bound)) << what;
        if (l.r == 0) {
            EXPECT_LE(std::fabs(t.stop_error), std::min(1e-2L, bound)) << what;
        } else {
            EXPECT_GE(t.stop_error, -std::min(1e-2L, bound)) << what;
        }
    }
}

// Order 20, 1 dB, 40 dB puts the stop edge 4e-6 above the pass edge: its 80-bit coefficients miss
// the attenuation by 37 dB. The design is refused with the notice instead of shown as valid.
TEST_F(EllipticTable, RefusesADesignItsCoefficientsCannotHold)
{
    RecordingNoticeSink notices;
    EXPECT_FALSE(design(20, 1, 40, 0));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Error!");
    EXPECT_EQ(notices.notices[0].line1, "Algorithm Failed");
    EXPECT_EQ(notices.notices[0].line2, "Try Increasing Stop Band Attenuation");
}

// The outside checks' fixtures: order 12, 1 dB, 40 dB (|G| peaked at +35 dB at w = 0.9991) and
// order 20, 1 dB, ratio 1.05 (-14.4 dB at the band edge instead of -1 dB): now within 1e-8 dB.
TEST_F(EllipticTable, SharpHighOrderFixtures)
{
    table_result t = design_and_measure(12, 1, 40, 0);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-8L);
    EXPECT_GE(t.stop_error, -1e-8L);
    t = design_and_measure(20, 1, 0, 1.05L);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-8L);
    EXPECT_GE(t.stop_error, -1e-8L);
}

}  // namespace

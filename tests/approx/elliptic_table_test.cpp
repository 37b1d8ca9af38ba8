// Elliptic prototypes against their specification: orders 3 to 20, pass-band ripples 0.01 to
// 1 dB, stop-band attenuations 40 to 100 dB (the edge ratio from the degree equation) and stop-band
// edge ratios 1.05 to 2 (the attenuation following from them). The loss 20 log10(peak / |G(jw)|),
// with the peak the largest |G| of the pass band, has its pass-band maxima at the ripple and its
// stop-band minima at the attenuation, to 1e-9 dB, in the cascade the response windows evaluate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "approx/prototype_from_k.h"
#include "approx/prototype_roots.h"
#include "approx/transfer_gs.h"
#include "driver_test_support.h"
#include "numeric/notice.h"

namespace {

using namespace driver_test;

// f at the samples a + (b - a) i / samples, i = 0 .. samples.
std::vector<long double> samples_of(const std::function<long double(long double)>& f, long double a,
                                    long double b, int samples)
{
    std::vector<long double> at(static_cast<std::size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        const long double w = a + (b - a) * i / samples;
        at[static_cast<std::size_t>(i)] = f(w);
    }
    return at;
}

// The extreme of f on [a, b] (a maximum when sign = 1, a minimum when -1), bracketed by sampling
// (`at`: f at the samples_of points) and refined by golden-section search.
long double extreme(const std::function<long double(long double)>& f, long double a, long double b,
                    int samples, int sign, const std::vector<long double>& at)
{
    long double best_w = a;
    long double best = sign * f(a);
    std::vector<long double> value(static_cast<std::size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) value[static_cast<std::size_t>(i)] = sign * at[static_cast<std::size_t>(i)];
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

long double extreme(const std::function<long double(long double)>& f, long double a, long double b,
                    int samples, int sign)
{
    return extreme(f, a, b, samples, sign, samples_of(f, a, b, samples));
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

// The deviations of a built design's gain from the asked ripple and attenuation; the
// attenuation of the ratio form is taken as the loss at the stop-band edge.
table_result measure_gain(const std::function<long double(long double)>& gain, long double ap,
                          long double as, int n, bool ripple_added = true)
{
    const long double edge = passf;  // the edge ratio, from the degree equation in the dB form
    const std::vector<long double> gains = samples_of(gain, 0, 1, 4000);
    const long double peak = extreme(gain, 0, 1, 4000, 1, gains);
    const auto loss = [&](long double w) { return 20 * std::log10(peak / gain(w)); };
    // The pass band's loss at the same samples, from the gains found there.
    std::vector<long double> losses;
    for (const long double g : gains) losses.push_back(20 * std::log10(peak / g));
    table_result t;
    t.ripple_error = extreme(loss, 0, 1, 4000, 1, losses) - ap;
    // The stop band up to 50 times its edge in w and beyond that in 1/w (the loss rises to the
    // last zero and beyond).
    // An even order without the even-order modification reaches its attenuation below the
    // pass-band peak, one ripple above its value at w = 0.
    const long double asked = as > 0 ? as + (n % 2 == 0 && ripple_added ? ap : 0) : loss(edge);
    const long double low = extreme(loss, edge, 50 * edge, 40000, -1);
    const auto loss_far = [&](long double u) { return loss(1 / u); };
    const long double high = extreme(loss_far, 1e-6L, 1 / (50 * edge), 2000, -1);
    t.stop_error = std::min(low, high) - asked;
    return t;
}

// The prototype's deviations, in the cascade of G(s) the design keeps.
table_result measure(long double ap, long double as, int n, bool ripple_added = true)
{
    static polyml cascade;
    prototype_cascade(cascade, gsproto);
    return measure_gain([](long double w) { return cascade.magnitude(complexl(0.0L, w)); }, ap,
                        as, n, ripple_added);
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

// {order, ripple dB, attenuation dB (0: the ratio form), edge ratio (0: the dB form), ripple miss
// dB, attenuation miss dB}: how far the exact design misses its ripple and attenuation once its
// coefficients are rounded to the 80-bit format (tools/gen_elliptic_coefficient_limit.py).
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

std::string name(int n, long double ap, long double as, long double r)
{
    return "n " + std::to_string(n) + " Ap " + std::to_string(static_cast<double>(ap)) + " As " +
           std::to_string(static_cast<double>(as)) + " r " + std::to_string(static_cast<double>(r));
}

// The stop band in dB over the orders given: built, without a notice, meeting the ripple and the
// attenuation to 1e-9 dB.
void expect_decibel_rows(int from, int to)
{
    for (int n = from; n <= to; ++n) {
        for (long double ap : {0.01L, 0.1L, 0.5L, 1.0L}) {
            for (long double as : {40.0L, 60.0L, 80.0L, 100.0L}) {
                RecordingNoticeSink notices;
                const table_result t = design_and_measure(n, ap, as, 0);
                const std::string what = name(n, ap, as, 0);
                EXPECT_TRUE(notices.notices.empty()) << what;
                EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
                EXPECT_LE(std::fabs(t.stop_error), 1e-9L) << what;
            }
        }
    }
}

TEST_F(EllipticTable, StopBandInDecibelsMeetsTheSpecificationToOrder11)
{
    expect_decibel_rows(3, 11);
}

// From order 12 these attenuations put the stop-band edge within 1e-3 of the pass-band edge (4e-6
// at order 20, 1 dB, 40 dB): no set of 80-bit coefficients of G(s) holds the design there, its
// zeros and poles do.
TEST_F(EllipticTable, StopBandInDecibelsMeetsTheSpecificationFromOrder12)
{
#if defined(__SANITIZE_ADDRESS__)
    // A hundred and forty-four designs, each measured at over 40000 frequencies: a quarter of a
    // minute in the plain build, far longer under the sanitizers. The other tests run the same
    // code on their watch.
    GTEST_SKIP() << "too slow under the sanitizers";
#endif
    expect_decibel_rows(12, 20);
}

// The stop band as a ratio, orders 3 to 20: the ripple to 1e-9 dB and no stop-band loss below
// the loss at the edge.
TEST_F(EllipticTable, StopBandAsARatioMeetsTheSpecification)
{
    for (int n = 3; n <= 20; ++n) {
        for (long double ap : {0.01L, 0.1L, 0.5L, 1.0L}) {
            for (long double r : {1.05L, 1.2L, 2.0L}) {
                const table_result t = design_and_measure(n, ap, 0, r);
                const std::string what = name(n, ap, 0, r);
                EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
                EXPECT_GE(t.stop_error, -1e-9L) << what;
            }
        }
    }
}

// Every row whose rounded exact coefficients miss by more than 1e-3 dB (29 of them, up to 37 dB)
// is built and meets 1e-9 dB all the same: the cascade comes from the kept zeros and poles, not
// from G's coefficients.
TEST_F(EllipticTable, DesignsTheCoefficientFormCannotHoldAreMetByTheCascade)
{
    int rows = 0;
    for (const coefficient_limit& l : coefficient_limits) {
        if (std::max(std::fabs(l.ripple), std::fabs(l.stop)) <= 1e-3L) continue;
        if (l.n < 19) continue;  // the orders 12 to 18 among them run in the table above
        ++rows;
        RecordingNoticeSink notices;
        const table_result t = design_and_measure(l.n, l.ap, l.as, l.r);
        const std::string what = name(l.n, l.ap, l.as, l.r);
        EXPECT_TRUE(notices.notices.empty()) << what;
        EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
        if (l.r == 0)
            EXPECT_LE(std::fabs(t.stop_error), 1e-9L) << what;
        else
            EXPECT_GE(t.stop_error, -1e-9L) << what;
    }
    EXPECT_GE(rows, 10);
}

// The outside checks' fixtures: order 12, 1 dB, 40 dB (|G| peaked at +35 dB at w = 0.9991) and
// order 20, 1 dB, ratio 1.05 (-14.4 dB at the band edge instead of -1 dB); order 20, 1 dB, 40 dB
// (its coefficients miss the attenuation by 37 dB, and it was refused).
TEST_F(EllipticTable, SharpHighOrderFixtures)
{
    table_result t = design_and_measure(12, 1, 40, 0);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_LE(std::fabs(t.stop_error), 1e-9L);
    t = design_and_measure(20, 1, 0, 1.05L);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_GE(t.stop_error, -1e-9L);
    RecordingNoticeSink notices;
    t = design_and_measure(20, 1, 40, 0);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_LE(std::fabs(t.stop_error), 1e-9L);
}

// The even-order modification ("Mod Pass": the lowest reflection zero to the origin; with "Mod
// Stop" also the highest transmission zero to infinity and the second pass to the asked edge):
// orders 4 to 20, 0.1 and 1 dB, 40 to 80 dB, built without a notice and meeting the ripple and
// the attenuation (no ripple added to it, "Mod Pass" being in force) to 1e-9 dB. Both
// translations carry the kept zeros and the closed-form poles; before, order 16, 1 dB, 40 dB and
// ten more from order 16 were refused, and order 14, 1 dB, 40 dB missed by 6e-6 dB.
TEST_F(EllipticTable, EvenOrderModificationsMeetTheSpecification)
{
    for (const bool mod_stop : {false, true}) {
        for (int n = 4; n <= 20; n += 2) {
            for (long double ap : {0.1L, 1.0L}) {
                for (long double as : {40.0L, 60.0L, 80.0L}) {
                    RecordingNoticeSink notices;
                    driver_design(6, n);
                    evenor = 1;
                    controls->EvenPass->SetChecked(true);
                    controls->EvenStop->SetChecked(mod_stop);
                    dbrip = -ap;
                    edge_attenuation(static_cast<double>(ap));
                    ldb = 1;
                    stopdb = static_cast<double>(as);
                    run_stopband_generator();
                    const std::string what = name(n, ap, as, 0) + (mod_stop ? " Mod Stop" : "");
                    ASSERT_TRUE(prototype_from_characteristic()) << what;
                    EXPECT_TRUE(notices.notices.empty()) << what;
                    const table_result t = measure(ap, as, n, false);
                    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L) << what;
                    EXPECT_LE(std::fabs(t.stop_error), 1e-9L) << what;
                }
            }
        }
    }
}

// Order n, 1 dB, 40 dB through the driver, as the main window runs it ("Standard Pass Band
// Atten" checked, as the window starts).
void driver_run_1_db_40_db(int n)
{
    driver_design(6, n);
    dbrip = -1;
    ldb = 1;
    stopdb = 40.0;
    trial_update();
}

// Through the driver, as the main window runs it: order 19, 1 dB, 40 dB is valid without a
// notice. The roots of its rounded denominator coefficients put a pole across the axis, which
// refused it as "The Result Has a Right Half Plane Pole"; its own poles are all in the left
// half-plane.
TEST_F(EllipticTable, DriverAcceptsASharpDesign)
{
    RecordingNoticeSink notices;
    driver_run_1_db_40_db(19);
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    for (const auto& n : notices.notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
    const table_result t = measure(1, 40, 19);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_LE(std::fabs(t.stop_error), 1e-9L);
}

// What the response windows show: G(s) of the low pass at its cut-off frequency, its cascade
// (in rad/s) built from the prototype's kept zeros and poles.
TEST_F(EllipticTable, ResponseOfTheDesignMeetsTheSpecification)
{
    ASSERT_TRUE(design(20, 1, 40, 0));
    const long double fo = 2.5L;
    cutfr = bw = static_cast<double>(fo);
    rgvalue = rlvalue = 1.0;
    gsproto.val = gsproto_cir.val = 1;  // as the driver leaves a built prototype
    RecordingNoticeSink notices;
    compute_transfer_gs();
    EXPECT_TRUE(notices.notices.empty());
    ASSERT_EQ(gs.val, 1);
    const auto gain = [&](long double w) { return gsmp.magnitude(complexl(0.0L, w * fo)); };
    const table_result t = measure_gain(gain, 1, 40, 20);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_LE(std::fabs(t.stop_error), 1e-9L);
    // The rational form cannot: its 80-bit coefficients miss the attenuation by tens of dB.
    const auto rational = [&](long double w) { return magnitude_jw(gs, w * fo); };
    EXPECT_GT(std::fabs(measure_gain(rational, 1, 40, 20).stop_error), 1.0L);
}

// The coefficient form of G(s), low passes at 1 rad/s and band passes from 0.8 to 1.25 rad/s,
// against the exact coefficients (tools/gs_coefficient_reference.py, mpmath at 50 digits), the
// denominator monic: each coefficient right to 1e-14 of its value, an exact zero to 1e-14 of the
// largest (now 3.2e-15 at the sharpest low pass, order 18, whose zeros and poles crowd the band
// edge; 1.6e-16 for the band passes). G's coefficients are multiplied out of the cascade;
// carried through the band-pass substitution they kept 4.2e-15 at order 8, 2.8e-13 at order 10
// and 4.2e-9 at order 16. Whether the form holds the design is its own limit (the window offers
// the cascade where it does not).
struct coefficient_row {
    int n;
    long double ap;
    int as;
    int band;
    int num_order, den_order;
    long double num[41];
    long double den[41];
};

const coefficient_row coefficient_rows[] = {
#include "gs_coefficient_reference.inc"
};

long double worst_coefficient_error(const polyl& got, long double scale, const long double* exact, int order)
{
    long double largest = 0, worst = 0;
    for (int i = 0; i <= order; ++i) largest = std::max(largest, std::fabs(exact[i]));
    if (got.or != order) return HUGE_VALL;
    for (int i = 0; i <= order; ++i) {
        const long double v = got.co[i] / scale;
        const long double e = exact[i] != 0 ? std::fabs(v / exact[i] - 1) : std::fabs(v) / largest;
        worst = std::max(worst, e);
    }
    return worst;
}

TEST_F(EllipticTable, TheCoefficientFormIsRightToItsDigits)
{
    for (const coefficient_row& r : coefficient_rows) {
        const std::string what = name(r.n, r.ap, r.as, 0) + (r.band ? " band pass" : " low pass");
        ASSERT_TRUE(design(r.n, r.ap, r.as, 0)) << what;
        cutfr = 1.0;
        bw = r.band ? 0.45 : 1.0;
        bw1 = 0.8;
        bw2 = 1.25;
        lopas = r.band ? 0 : 1;
        bpass = r.band;
        rgvalue = rlvalue = 1.0;
        gsproto.val = gsproto_cir.val = 1;
        RecordingNoticeSink notices;
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1) << what;
        const long double lead = gs.den.co[gs.den.or];
        const long double n_error = worst_coefficient_error(gs.num, lead, r.num, r.num_order);
        const long double d_error = worst_coefficient_error(gs.den, lead, r.den, r.den_order);
        EXPECT_LE(n_error, 1e-14L) << what;
        EXPECT_LE(d_error, 1e-14L) << what;
    }
}

// The high pass carries the cascade's sections over by s -> fo/s: the prototype's loss at w is
// the high pass's at fo / w.
TEST_F(EllipticTable, HighPassResponseMeetsTheSpecification)
{
    ASSERT_TRUE(design(19, 1, 40, 0));
    const long double fo = 2.5L;
    lopas = 0;
    hipas = 1;
    cutfr = bw = static_cast<double>(fo);
    rgvalue = rlvalue = 1.0;
    gsproto.val = gsproto_cir.val = 1;
    RecordingNoticeSink notices;
    compute_transfer_gs();
    EXPECT_TRUE(notices.notices.empty());
    ASSERT_EQ(gs.val, 1);
    const auto gain = [&](long double w) {
        return gsmp.magnitude(complexl(0.0L, fo / std::max(w, 1e-12L)));
    };
    const table_result t = measure_gain(gain, 1, 40, 19);
    EXPECT_LE(std::fabs(t.ripple_error), 1e-9L);
    EXPECT_LE(std::fabs(t.stop_error), 1e-9L);
}

}  // namespace

namespace {

// What the S Parameters window shows between equal terminations: the reflection coefficient's
// cascade beside the transmission's, |rho(jw)|^2 + |G(jw) / peak|^2 = 1 across the pass band,
// the edge and the stop band, to 1e-9 (now 2e-16 at order 12, 5e-14 at order 20). 1 dB, 40 dB:
// the reflection zeros crowd the band edge. Before, the cascade came from the roots of K's 80-bit
// numerator coefficients and took its level from them: |rho| = 1.00004 in the stop band at both
// orders, and at order 20 the balance missed by 0.92 near the edge.
TEST_F(EllipticTable, ReflectionOfASharpDesignBalancesTheTransmission)
{
    for (int n : {12, 20}) {
        SCOPED_TRACE(n);
        RecordingNoticeSink notices;
        driver_run_1_db_40_db(n);
        ASSERT_EQ(gsproto.val, 1);
        cutfr = bw = 1.0;
        rgvalue = rlvalue = 50.0;
        ro.val = 0;
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1);
        compute_input_impedance();
        ASSERT_EQ(ro.val, 1);
        EXPECT_TRUE(notices.notices.empty());
        const auto gain = [](long double w) { return gsmp.magnitude(complexl(0.0L, w)); };
        const long double peak = extreme(gain, 0, 1, 4000, 1);
        long double worst = 0;
        for (int i = 0; i <= 2000; ++i) {
            // Denser towards the edge, where the zeros crowd, and on into the stop band.
            const long double w = i <= 1000 ? 1 - std::pow(1 - i / 1000.0L, 3) : 1 + (i - 1000) * 1e-3L;
            const long double g = gain(w) / peak;
            const long double r = abs(robiq.evaluate(complexl(0.0L, w)));
            worst = std::max(worst, std::fabs(r * r + g * g - 1));
        }
        EXPECT_LE(worst, 1e-9L);
    }
}

}  // namespace

namespace {

// The parallel form (the Time Response window's) of a sharp design equals the cascade it comes
// from, to 1e-12 relative across the pass band, the edge and the stop band (1 dB, 40 dB). Its
// terms were fitted to G's coefficients by a linear system and took the poles from a root finder
// that put the poles nearest the edge on the axis: 1.6e-9 off at order 12, 2.4e-2 at order 16,
// 3.7e4 times the response at order 19. They come from the residues of the cascade now.
TEST_F(EllipticTable, ParallelFormOfASharpDesignEqualsTheCascade)
{
    for (int n : {9, 12, 16, 19, 20}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(design(n, 1, 40, 0));
        cutfr = bw = 1.0;
        rgvalue = rlvalue = 1.0;
        gsproto.val = gsproto_cir.val = 1;
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1);
        ASSERT_EQ(gsms.val, 1);
        EXPECT_EQ(gsms.sumvsprod, 1);
        long double worst = 0;
        for (int i = 0; i <= 4000; ++i) {
            const long double w = i * 1.5L / 4000;
            const complexl a = gsmp.evaluate(complexl(0, w));
            const complexl b = gsms.evaluate(complexl(0, w));
            worst = std::max(worst, abs(a - b) / std::max(abs(a), 1e-3L));
        }
        EXPECT_LE(worst, 1e-12L);
    }
}

}  // namespace

// Elliptic prototype with "Constrict Ripple": the plain design decides how far the ripple may be
// constricted (its first ripple turn, from Jacobi's sn), too large a constriction is refused with
// the largest allowed percentage, an order search keeps the plain design, and every flow gives
// the band edges, the type, the high-side order, the zero table and the option boxes back.
#include "approx/elliptic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "elliptic_reference.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;
namespace ref = elliptic_reference;

enum class band { pass = 0, stop = 1, both = 2 };

struct constriction_case {
    int n;
    long double r;
    double percent;
    band choice;
    bool band_stop;
};

void PrintTo(const constriction_case& c, std::ostream* os)
{
    const char* b = c.choice == band::pass ? "Pass" : (c.choice == band::stop ? "Stop" : "Both");
    *os << b << (c.band_stop ? "_BandStop" : "") << "_n" << c.n << "_r" << static_cast<double>(c.r)
        << "_pct" << c.percent;
}

// The first frequency at which the plain design's ripple turns: the lowest peak sn(K/n) for an
// odd order; for an even order (translated, since "Constrict Ripple" is checked) the image of
// the second peak sn(2K/n) under w^2 -> (w^2 - a^2)/(1 - a^2), a = sn(K/n).
long double first_turn(int n, long double r)
{
    const long double k = 1.0L / r;
    const long double K = ref::complete_k(k);
    if (n % 2 != 0) return ref::sn(K / n, k);
    const long double a = ref::sn(K / n, k);
    const long double w = ref::sn(2 * K / n, k);
    return std::sqrt((w * w - a * a) / (1 - a * a));
}

// The user's band of the tests: a band stop 0.8 .. 1.25 or a low pass at 1.
void set_up(const constriction_case& c, const model_controls& controls)
{
    low_pass_design(c.n);
    itype = 6;
    passf = c.r;
    if (c.band_stop) {
        lopas = 0;
        bstop = 1;
        cutfr = 1.0;
        bw1 = 0.8;
        bw2 = 1.25;
        bw = bw2 - bw1;
    }
    constrictvar = constrictorg = 1;
    constrictval = c.percent;
    controls->ConstrictPassband->SetChecked(true);
    ks.param.bandconstrict = static_cast<int>(c.choice);
    ks.param.constrictval = c.percent;
    add_zero(3.0L);
    add_zero(-2.0L, 0.5L);
}

// What every flow must give back.
struct state_snapshot {
    double cutfr = ::cutfr, bw = ::bw, bw1 = ::bw1, bw2 = ::bw2;
    int itype = ::itype, norderhi = ::norderhi;
    polyl zeros = ::zeros;
    bool zigzag, hilo2;
    explicit state_snapshot(const model_controls& c)
        : zigzag(c->ZigZag->Checked()), hilo2(c->PasHiLo2->Checked())
    {
    }
    void expect_same(const model_controls& c, bool with_zeros) const
    {
        EXPECT_EQ(::cutfr, cutfr);
        EXPECT_EQ(::bw, bw);
        EXPECT_EQ(::bw1, bw1);
        EXPECT_EQ(::bw2, bw2);
        EXPECT_EQ(::itype, itype);
        EXPECT_EQ(::norderhi, norderhi);
        EXPECT_EQ(c->ZigZag->Checked(), zigzag);
        EXPECT_EQ(c->PasHiLo2->Checked(), hilo2);
        if (!with_zeros) return;
        EXPECT_EQ(::zeros.or, zeros.or);
        for (int i = 0; i <= 100; ++i) EXPECT_EQ(::zeros.co[i], zeros.co[i]) << i;
    }
};

class EllipticTooMuchConstriction : public ::testing::TestWithParam<constriction_case> {
protected:
    design_guard guard;
    model_controls controls;
};

// Beyond the first ripple turn the constriction is refused with the largest possible one:
// (1 - w) * 100 %, or for a band stop the image of w in the user's band.
TEST_P(EllipticTooMuchConstriction, NoticeGivesTheLargestConstriction)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    controls->ZigZag->SetChecked(true);
    const state_snapshot before(controls);
    RecordingNoticeSink notices;
    ks.val = 1;
    elliptic_prototype();
    EXPECT_EQ(ks.val, 0);
    const long double w = first_turn(c.n, c.r);
    long double p = (1 - w) * 100;
    if (c.band_stop) {
        const long double d = w * before.cutfr / before.bw;
        const long double x = std::fabs(1 / d - std::sqrt(1 / (d * d) + 4)) / 2;
        p = (1 - before.cutfr * x / before.bw1) * 100;
    }
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Notice!");
    EXPECT_EQ(notices.notices[0].line1,
              "Maximum Passband ConstrictionFor Your Filter Setup Conditions is " +
                  format_value(static_cast<double>(p), 4, false, "%"));
    EXPECT_EQ(notices.notices[0].line2,
              "Decrease Constriction Percentage or Uncheck \"Constrict Ripple\"");
    before.expect_same(controls, true);
}

// During an order search the same constriction is silent and the plain elliptic design stays
// valid: its reflection zeros at sn(2iK/n) for an odd order.
TEST_P(EllipticTooMuchConstriction, OrderSearchKeepsThePlainDesign)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    order_search_active = 1;
    const state_snapshot before(controls);
    RecordingNoticeSink notices;
    elliptic_prototype();
    EXPECT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    before.expect_same(controls, true);
    if (c.n % 2 == 0) return;
    const long double k = 1.0L / c.r;
    const long double K = ref::complete_k(k);
    const long double tol = 64 * eps * std::pow(4.0L, static_cast<long double>(c.n));
    for (int i = 1; i <= c.n / 2; ++i) {
        const long double w = ref::sn(2 * i * K / c.n, k);
        EXPECT_NEAR(magnitude_jw(ks, w), 0.0L, tol) << w;
        EXPECT_NEAR(1 / magnitude_jw(ks, 1 / (k * w)), 0.0L, tol) << w;
    }
}

const constriction_case too_much[] = {
    {5, 1.5L, 90.0, band::pass, false},  {3, 1.2L, 60.0, band::pass, false},
    {7, 2.0L, 95.0, band::stop, false},  {4, 1.5L, 50.0, band::stop, false},
    {6, 1.3L, 70.0, band::pass, false},  {5, 1.5L, 90.0, band::pass, true},
    {5, 1.5L, 150.0, band::pass, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticTooMuchConstriction, ::testing::ValuesIn(too_much),
                         printed_name());

class EllipticConstrictedFlows : public ::testing::TestWithParam<constriction_case> {
protected:
    design_guard guard;
    model_controls controls;
};

bool error_notice_shown(const std::vector<notice>& notices)
{
    return std::any_of(notices.begin(), notices.end(), [](const notice& n) {
        return n.title == "Error!" && n.line1 == "Constricted Passband Cannot be Calculated" &&
               n.line2 == "Increase Constriction Percentage or Decrease Order";
    });
}

// A possible but small constriction hands the pass band to the constricted Chebyshev I design
// with the elliptic transmission zeros, whose magnitude below the constricted edge rises above
// the ripple, so the result is refused: invalid, and everything the flow borrowed is given back.
// With "Hi/Lo 2" an odd "Pass" design takes the zig-zag flow, which has no constricted form and
// ends with the notice.
TEST_P(EllipticConstrictedFlows, PassOrStopEndsInvalidAndGivesEverythingBack)
{
    const constriction_case& c = GetParam();
    for (bool hilo2 : {false, true}) {
        set_up(c, controls);
        controls->PasHiLo2->SetChecked(hilo2);
        const state_snapshot before(controls);
        RecordingNoticeSink notices;
        ks.val = 1;
        elliptic_prototype();
        EXPECT_EQ(ks.val, 0);
        for (const auto& n : notices.notices)
            EXPECT_EQ(n.line1.find("ConstrictionFor"), std::string::npos);
        if (hilo2 && c.n % 2 != 0 && c.choice == band::pass) {
            EXPECT_TRUE(error_notice_shown(notices.notices));
        }
        before.expect_same(controls, true);
    }
}

const constriction_case possible[] = {
    {5, 1.5L, 5.0, band::pass, false},
    {4, 1.5L, 20.0, band::pass, false},
    {3, 2.0L, 5.0, band::pass, true},
    {7, 1.3L, 10.0, band::stop, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedFlows, ::testing::ValuesIn(possible),
                         printed_name());

class EllipticConstrictedBoth : public EllipticConstrictedFlows {};

// "Both" runs its "Stop" design and then alternates with the constricted Chebyshev I design; it
// ends invalid with the "Error!" notice (none while quiet_constriction is set) and leaves the
// transmission zeros of its last pass in the table: (order of D)/2 entries, each a zero at the
// edge ratio over a reflection zero inside the pass band, so above the ratio, and each on the
// axis (imaginary part 0); the entries past them stay as they were.
TEST_P(EllipticConstrictedBoth, EndsInvalidWithTheZerosOfItsLastPass)
{
    const constriction_case& c = GetParam();
    for (bool quiet : {false, true}) {
        set_up(c, controls);
        quiet_constriction = quiet;
        const state_snapshot before(controls);
        RecordingNoticeSink notices;
        ks.val = 1;
        elliptic_prototype();
        EXPECT_EQ(ks.val, 0);
        before.expect_same(controls, false);
        EXPECT_EQ(error_notice_shown(notices.notices), !quiet);
        EXPECT_EQ(zeros.or, (c.n - 1) / 2);
        for (int i = 1; i <= zeros.or; ++i) {
            EXPECT_GT(zeros.co[i], passf) << i;
            EXPECT_EQ(zeros.co[50 + i], 0.0L) << i;
        }
        if (zeros.or < 2) {
            EXPECT_EQ(zeros.co[50 + 2], 0.5L);
        }
        EXPECT_EQ(passf, c.r);
    }
}

const constriction_case both[] = {
    {5, 1.5L, 20.0, band::both, false},
    {7, 1.3L, 10.0, band::both, false},
    {4, 1.5L, 10.0, band::both, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedBoth, ::testing::ValuesIn(both), printed_name());

// The largest of f near x (a grid maximum between x - h and x + h), by golden sections.
template <class F>
long double refined_maximum(F f, long double x, long double h)
{
    long double lo = x - h, hi = x + h;
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    for (int it = 0; it < 90; ++it) {
        const long double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        if (f(x1) < f(x2))
            lo = x1;
        else
            hi = x2;
    }
    return f((lo + hi) / 2);
}

// The interior maxima of f over (a, b): every maximum of a grid of 4000 steps, refined.
template <class F>
std::vector<long double> interior_maxima(F f, long double a, long double b)
{
    const int steps = 4000;
    const long double h = (b - a) / steps;
    std::vector<long double> peaks;
    for (int i = 1; i < steps; ++i) {
        const long double x = a + h * i;
        if (f(x) > f(x - h) && f(x) >= f(x + h)) peaks.push_back(refined_maximum(f, x, h));
    }
    return peaks;
}

// The largest of f over [a, b]: the ends and the interior maxima.
template <class F>
long double largest_over(F f, long double a, long double b)
{
    long double best = std::max(f(a), f(b));
    for (long double p : interior_maxima(f, a, b)) best = std::max(best, p);
    return best;
}

// The positive imaginary parts of the roots of p, ascending; false when a root is off the axis.
bool axis_frequencies(const polyl& p, std::vector<long double>& w)
{
    const rootl roots = p.roots();
    for (int i = 1; i <= roots.or; ++i) {
        if (std::fabs(roots.root[i].re) > 1e-12L * (1 + std::fabs(roots.root[i].im))) return false;
        if (roots.root[i].im > 0) w.push_back(roots.root[i].im);
    }
    std::sort(w.begin(), w.end());
    return true;
}

class EllipticConstrictedAccepted : public ::testing::TestWithParam<constriction_case> {
protected:
    design_guard guard;
    model_controls controls;
};

// A constriction between the smallest the acceptance test takes and the first ripple turn gives
// a valid design: K(s) = s K1(s), K1 equiripple on the constricted band [w1, 1] (its edges and
// its (n - 3)/2 inner peaks all at the level 1 of the edge w = 1), |K| within the ripple over the
// whole pass band [0, 1], the elliptic transmission zeros r / sn(2iK/n) of Jacobi's form in the
// denominator, and n reflection zeros on the axis (one at the origin, the others inside the
// constricted band).
TEST_P(EllipticConstrictedAccepted, OddOrderIsEquirippleOnTheConstrictedBand)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    const state_snapshot before(controls);
    RecordingNoticeSink notices;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    before.expect_same(controls, true);

    const long double w1 = 1 - c.percent / 100;
    const long double tol = 64 * eps * std::pow(4.0L, static_cast<long double>(c.n));
    const auto k = [](long double w) { return magnitude_jw(ks, w); };
    const auto k1 = [](long double w) { return magnitude_jw(ks, w) / w; };
    EXPECT_NEAR(k(1), 1.0L, tol);
    EXPECT_NEAR(k1(w1), 1.0L, tol);
    EXPECT_LE(largest_over(k, 0, 1), 1 + 1e-9L);
    const std::vector<long double> peaks = interior_maxima(k1, w1, 1);
    EXPECT_EQ(static_cast<int>(peaks.size()), (c.n - 3) / 2);
    for (long double p : peaks) EXPECT_NEAR(p, 1.0L, tol);

    std::vector<long double> reflection;
    ASSERT_TRUE(axis_frequencies(ks.num, reflection));
    ASSERT_EQ(ks.num.or, c.n);
    ASSERT_EQ(static_cast<int>(reflection.size()), (c.n - 1) / 2);
    for (long double w : reflection) {
        EXPECT_GT(w, w1);
        EXPECT_LT(w, 1.0L);
    }
    EXPECT_EQ(ks.num.evaluate(0.0L), 0.0L);

    std::vector<long double> transmission;
    ASSERT_TRUE(axis_frequencies(ks.den, transmission));
    ASSERT_EQ(static_cast<int>(transmission.size()), (c.n - 1) / 2);
    const long double kk = 1 / c.r;
    const long double K = ref::complete_k(kk);
    std::vector<long double> expected;
    for (long double u : ref::zero_arguments(c.n, K)) expected.push_back(1 / (kk * ref::sn(u, kk)));
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(transmission[i], expected[i], tol * expected[i]) << i;
}

const constriction_case accepted_odd[] = {
    {3, 1.5L, 30.0, band::pass, false}, {3, 2.0L, 40.0, band::pass, false},
    {5, 1.5L, 50.0, band::pass, false}, {5, 2.0L, 60.0, band::pass, false},
    {5, 1.5L, 60.0, band::stop, false}, {7, 1.5L, 60.0, band::pass, false},
    {7, 1.2L, 70.0, band::pass, false}, {9, 1.2L, 60.0, band::pass, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedAccepted, ::testing::ValuesIn(accepted_odd),
                         printed_name());

class EllipticConstrictedEven : public EllipticConstrictedAccepted {};

// An even order (translated, since "Constrict Ripple" is checked) has one pair of orders fewer
// in its constricted form than transmission zeros: the highest zero goes to infinity and the
// others stay where the translated elliptic design has them, w'^2 = (w^2 - a^2)/(1 - a^2) with
// w = r / sn((2i - 1)K/n) and a = sn(K/n). Numerator and denominator belong to one function:
// the pass band stays within the ripple and |K(j)| = 1.
TEST_P(EllipticConstrictedEven, HighestZeroGoesToInfinity)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    RecordingNoticeSink notices;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());

    const long double tol = 64 * eps * std::pow(4.0L, static_cast<long double>(c.n));
    const auto k = [](long double w) { return magnitude_jw(ks, w); };
    EXPECT_NEAR(k(1), 1.0L, tol);
    EXPECT_LE(largest_over(k, 0, 1), 1 + 1e-9L);
    EXPECT_EQ(ks.num.or, c.n);
    EXPECT_EQ(ks.num.evaluate(0.0L), 0.0L);

    std::vector<long double> transmission;
    ASSERT_TRUE(axis_frequencies(ks.den, transmission));
    ASSERT_EQ(static_cast<int>(transmission.size()), c.n / 2 - 1);
    const long double kk = 1 / c.r;
    const long double K = ref::complete_k(kk);
    const long double a = ref::sn(K / c.n, kk);
    std::vector<long double> expected;
    for (int i = 2; i <= c.n / 2; ++i) {
        const long double w = 1 / (kk * ref::sn((2 * i - 1) * K / c.n, kk));
        expected.push_back(std::sqrt((w * w - a * a) / (1 - a * a)));
    }
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(transmission[i], expected[i], tol * expected[i]) << i;
}

const constriction_case accepted_even[] = {
    {4, 1.2L, 20.0, band::pass, false},
    {8, 1.2L, 50.0, band::pass, false},
    {10, 1.5L, 60.0, band::pass, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedEven, ::testing::ValuesIn(accepted_even),
                         printed_name());

// With the stop band in dB and "Mod Stop", an accepted constricted design meets the asked
// attenuation over the whole stop band (the transmission zeros moved by "Mod Stop" included),
// not only at its edge, and keeps its pass band within the ripple.
TEST(EllipticConstriction, StopBandInDecibelsIsMet)
{
    for (const constriction_case c : {constriction_case{3, 1.5L, 30.0, band::pass, false},
                                      constriction_case{5, 1.5L, 50.0, band::pass, false}}) {
        design_guard guard;
        model_controls controls;
        set_up(c, controls);
        controls->EvenStop->SetChecked(true);
        evenor = 1;
        ldb = 1;
        stopdb = 20.0 + 5.0 * c.n;
        RecordingNoticeSink notices;
        elliptic_prototype();
        ASSERT_EQ(ks.val, 1) << c.n;
        const auto k = [](long double w) { return magnitude_jw(ks, w); };
        EXPECT_LE(largest_over(k, 0, 1), 1 + 1e-9L);
        const auto loss = [](long double w) {
            const long double e = atten * magnitude_jw(ks, w);
            return -10 * std::log10(1 + e * e);
        };
        // Over [passf, 100 passf] in the variable 1/w, so that the far stop band counts too.
        const long double worst = -largest_over([&](long double t) { return loss(passf / t); },
                                                0.01L, 1.0L);
        EXPECT_GE(worst, stopdb) << c.n;
    }
}

class EllipticConstrictedRefused : public EllipticConstrictedAccepted {};

// Below the smallest constriction the acceptance test takes, the constricted form rises above
// the ripple below the constricted edge: the design is refused with the "Error!" notice (once),
// and every value the flow borrowed is given back.
TEST_P(EllipticConstrictedRefused, TooSmallAConstrictionIsRefusedWithTheNotice)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    const state_snapshot before(controls);
    RecordingNoticeSink notices;
    ks.val = 1;
    elliptic_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_TRUE(error_notice_shown(notices.notices));
    before.expect_same(controls, true);
}

const constriction_case refused[] = {
    {5, 1.5L, 20.0, band::pass, false},
    {7, 1.5L, 10.0, band::pass, false},
    {6, 1.5L, 20.0, band::pass, false},
    {9, 2.0L, 30.0, band::stop, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedRefused, ::testing::ValuesIn(refused),
                         printed_name());

class EllipticConstrictedBothAccepted : public EllipticConstrictedAccepted {};

// "Both" with a constriction the acceptance test takes ends valid: |K(j)| = 1, the pass band
// within the ripple, (n - 1)/2 transmission-zero pairs in the table and in K, and for an odd
// order the stop band mirrors the pass band, |K(jw)| |K(j r/w)| = |K(j)| |K(j r)|, since the
// zeros sit at r over the reflection zeros. The iteration stops when |N(j)| changes by less
// than 1e-6 from one pass to the next; the mirror is held to ten times that.
TEST_P(EllipticConstrictedBothAccepted, StopBandMirrorsThePassBand)
{
    const constriction_case& c = GetParam();
    set_up(c, controls);
    const state_snapshot before(controls);
    RecordingNoticeSink notices;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    before.expect_same(controls, false);
    EXPECT_EQ(passf, c.r);

    const auto k = [](long double w) { return magnitude_jw(ks, w); };
    EXPECT_NEAR(k(1), 1.0L, 64 * eps);
    EXPECT_LE(largest_over(k, 0, 1), 1 + 1e-9L);
    EXPECT_EQ(zeros.or, (c.n - 1) / 2);
    std::vector<long double> transmission;
    ASSERT_TRUE(axis_frequencies(ks.den, transmission));
    EXPECT_EQ(static_cast<int>(transmission.size()), (c.n - 1) / 2);
    for (long double w : transmission) EXPECT_GT(w, c.r);
    if (c.n % 2 == 0) return;
    const long double product = k(1) * k(c.r);
    for (int i = 1; i <= 1000; ++i) {
        const long double w = i / 1000.0L;
        EXPECT_NEAR(k(w) * k(c.r / w) / product, 1.0L, 1e-5L) << static_cast<double>(w);
    }
}

const constriction_case both_accepted[] = {
    {3, 2.0L, 30.0, band::both, false}, {5, 1.5L, 50.0, band::both, false},
    {7, 1.5L, 60.0, band::both, false}, {9, 2.0L, 70.0, band::both, false},
    {8, 1.2L, 50.0, band::both, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticConstrictedBothAccepted, ::testing::ValuesIn(both_accepted),
                         printed_name());

// Without a ripple turn (order 1) any constriction is possible: no "Maximum" notice.
TEST(EllipticConstriction, FirstOrderHasNoLimit)
{
    design_guard guard;
    model_controls controls;
    set_up({1, 1.5L, 99.0, band::pass, false}, controls);
    RecordingNoticeSink notices;
    elliptic_prototype();
    for (const auto& n : notices.notices) EXPECT_EQ(n.line1.find("ConstrictionFor"), std::string::npos);
    EXPECT_EQ(itype, 6);
}

// A constriction of 100 % or more leaves no band: refused with the flow's notice, and no band
// value is left behind (the order-1 design has no ripple turn that would refuse it first).
TEST(EllipticConstriction, NoBandLeftIsRefused)
{
    design_guard guard;
    model_controls controls;
    for (double percent : {100.0, 150.0}) {
        set_up({1, 1.5L, percent, band::pass, false}, controls);
        const state_snapshot before(controls);
        RecordingNoticeSink notices;
        ks.val = 1;
        elliptic_prototype();
        EXPECT_EQ(ks.val, 0);
        EXPECT_TRUE(error_notice_shown(notices.notices));
        before.expect_same(controls, true);
    }
}

// With the stop band in dB the constricted design keeps the stop-band edge frequency of the
// user's band (the degree equation's ratio times the cut-off), not of the constricted one.
TEST(EllipticConstriction, StopFrequencyOfTheUsersBand)
{
    design_guard guard;
    model_controls controls;
    set_up({5, 1.5L, 5.0, band::pass, false}, controls);
    cutfr = 2.0;
    ldb = 1;
    stopdb = 40.0;
    elliptic_prototype();
    EXPECT_EQ(cutfr, 2.0);
    EXPECT_EQ(stopfreq, static_cast<double>(passf * 2.0L));
}

}  // namespace

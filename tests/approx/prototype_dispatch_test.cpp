// The prototype driver's tabulated and fitted types, end to end through compute_prototype:
// Gaussian, equiripple-delay Bessel, Matched, the three Delay forms, Raised Cos and the
// magnitude fit. Each is checked against what defines it: G(0) = 1, poles in the open left
// half-plane, and the type's own property (edge attenuation, flat or equiripple group delay,
// all-pass magnitude, matched-filter zeros, raised-cosine magnitude), and the refusals of
// orders and selections that have no prototype.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "approx/approximation_tables.h"
#include "approx/prototype_driver.h"
#include "driver_test_support.h"
#include "numeric/capacity.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"

namespace {

using namespace driver_test;

// p'(s) by the independent evaluation.
cld derivative_at(const polyl& p, cld s)
{
    cld v = 0;
    for (int i = p.or; i >= 1; --i) v = v * s + static_cast<long double>(i) * p.co[i];
    return v;
}

// The group delay -d arg G(jw)/dw = Re(D'/D - N'/N) at s = jw.
long double group_delay(const poly2l& g, long double w)
{
    const cld s(0, w);
    return std::real(derivative_at(g.den, s) / value_at(g.den, s) -
                     derivative_at(g.num, s) / value_at(g.num, s));
}

long double dc_gain(const poly2l& g)
{
    return std::abs(value_at(g, cld(0, 0)));
}

void expect_stable_poles(const poly2l& g)
{
    for (const cld& p : roots_of(g.den)) EXPECT_LT(p.real(), 0) << p;
}

class Dispatch : public ::testing::Test {
protected:
    // A low-pass design of the type and order; the prototype update has run its clearing part.
    void design(int type, int n)
    {
        driver_design(type, n);
        ks.val = 1;
        notices.notices.clear();
    }
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

// ---- Gaussian --------------------------------------------------------------------------------

// The plain Gaussian is fitted to the pass-band edge attenuation at w = 1 (the fit stops within
// 1e-10 in magnitude); the transitional sets are 3 dB designs by construction.
TEST_F(Dispatch, GaussianMeetsTheEdgeAttenuation)
{
    for (int n : {2, 3, 5, 8, 12}) {
        design(0, n);
        edge_attenuation(1.0);
        compute_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        ASSERT_EQ(gsproto_cir.val, 1) << n;
        EXPECT_TRUE(notices.notices.empty()) << n;
        EXPECT_EQ(gsproto.den.or, n);
        EXPECT_EQ(gsproto.num.or, 0);
        EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 64));
        EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 1.0L)), std::pow(10.0, -0.05),
                    2e-10)
            << n;
        expect_stable_poles(gsproto);
        EXPECT_EQ(gprzero.or, 0);
        // The Gaussian magnitude falls monotonically.
        long double last = 1.0L;
        for (long double w = 0.25L; w <= 4.0L; w += 0.25L) {
            const long double m = magnitude_jw(gsproto, w);
            EXPECT_LT(m, last) << n << " w " << static_cast<double>(w);
            last = m;
        }
    }
}

TEST_F(Dispatch, TransitionalGaussianTakesTheTableSet)
{
    design(0, 6);
    controls->GausTrans->SetItemIndex(2);  // "6 dB"
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    const transitional_gaussian_set* set = transitional_gaussian_table_set(2, 6);
    ASSERT_NE(set, nullptr);
    std::vector<cld> want;
    for (int k = 0; k < 3; ++k) {
        want.emplace_back(set->entries[k].re, set->entries[k].im);
        want.emplace_back(set->entries[k].re, -set->entries[k].im);
    }
    EXPECT_LE(pole_distance(roots_of(gsproto.den), want), 1e9 * eps);
    EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 64));
}

// ---- Bessel with equiripple delay --------------------------------------------------------------

// "Equiripple Delay" with a tabulated ripple: the group delay stays within the ripple's band
// about its value at w = 0 up to the delay edge frol (the tables' rule holds the extrema at
// 1 +- r/2 to 1e-5), and does ripple there, unlike the maximally flat design.
TEST_F(Dispatch, EquirippleBesselKeepsItsDelayRipple)
{
    for (int choice : {1, 3, 5}) {
        for (int n : {4, 7, 10}) {
            design(1, n);
            edge_attenuation(1.0);
            controls->BesEqui->SetChecked(true);
            controls->Equirip->SetItemIndex(choice);
            compute_prototype();
            ASSERT_EQ(gsproto.val, 1) << choice << " " << n;
            EXPECT_TRUE(notices.notices.empty());
            EXPECT_EQ(gsproto.den.or, n);
            EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 64));
            EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 1.0L)), std::pow(10.0, -0.05),
                        2e-10);
            expect_stable_poles(gsproto);
            const long double r = equiripple_delay_ripple(choice);
            const long double t0 = group_delay(gsproto, 0.0L);
            ASSERT_GT(frol, 0.0);
            long double worst = 0;
            for (int i = 0; i <= 2000; ++i) {
                const long double w = frol * i / 2000.0L;
                worst = std::fmax(worst, std::fabs(group_delay(gsproto, w) / t0 - 1.0L));
            }
            EXPECT_LE(worst, r / 2 + 2e-5L) << choice << " " << n;
            EXPECT_GE(worst, 0.4L * r) << choice << " " << n;
        }
    }
}

// ---- Matched -----------------------------------------------------------------------------------

// The matched prototype's impulse response approximates a pulse of length 2 pi, so its zeros lie
// near the spectrum's nulls +-j k: the driver enters the first-quadrant ones in gprzero.
TEST_F(Dispatch, MatchedPrototypeKeepsItsAxisZeros)
{
    for (int n : {1, 2, 3, 6, 11, 20}) {
        design(8, n);
        compute_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_EQ(gsproto.den.or, n);
        EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 4096));
        expect_stable_poles(gsproto);
        ASSERT_EQ(gprzero.or, (n - 1) / 2) << n;
        std::vector<long double> w;
        for (int k = 1; k <= gprzero.or; ++k) {
            EXPECT_EQ(gprzero.root[k].re, 0.0L);
            EXPECT_LT(magnitude_jw(gsproto, gprzero.root[k].im), 1e-8L) << n;
            w.push_back(gprzero.root[k].im);
        }
        std::sort(w.begin(), w.end());
        for (std::size_t k = 0; k < w.size(); ++k)
            EXPECT_NEAR(static_cast<double>(w[k]), static_cast<double>(k + 1), 0.25) << n;
    }
}

// ---- Delay -------------------------------------------------------------------------------------

struct delay_case {
    bool equi;    // "Equiripple Delay" ticked
    int choice;   // item of "Ripple Def"
    const char* period;
};

// The equiripple-delay all-pass: |G(jw)| = 1 everywhere, G(0) = 1, a delay of 2 pi at w = 0,
// its zeros the mirror images of its poles.
TEST_F(Dispatch, DelayTypeIsTheEquirippleAllPass)
{
    for (const delay_case& c : {delay_case{false, 4, "3"}, delay_case{true, 0, ""},
                                delay_case{true, 2, ""}, delay_case{true, 0, "0.5"}}) {
        for (int n : {1, 3, 6, 9}) {
            design(9, n);
            extra.DelEqui->SetChecked(c.equi);
            extra.Equirip2->SetItemIndex(c.choice);
            extra.Ndel2->SetText(c.period);
            compute_prototype();
            ASSERT_EQ(gsproto.val, 1) << c.choice << " " << n;
            EXPECT_TRUE(notices.notices.empty());
            EXPECT_EQ(gsproto.den.or, n);
            EXPECT_EQ(gsproto.num.or, n);
            EXPECT_EQ(gprzero.or, 0);
            expect_stable_poles(gsproto);
            for (long double w : {0.0L, 0.3L, 1.0L, 2.5L, 10.0L})
                EXPECT_TRUE(close(magnitude_jw(gsproto, w), 1.0L, 4096 * (1 << n)))
                    << n << " w " << static_cast<double>(w);
            EXPECT_NEAR(static_cast<double>(std::real(value_at(gsproto, cld(0, 0)))), 1.0,
                        1e-15);
            EXPECT_NEAR(static_cast<double>(group_delay(gsproto, 0.0L)), 2 * M_PI, 1e-9);
        }
    }
}

// Without "Equiripple Delay" the ripple period and choice play no part: the maximally flat
// all-pass, as equiripple_delay_poles(1, 0, 0) gives it.
TEST_F(Dispatch, DelayWithoutEquirippleIgnoresPeriodAndChoice)
{
    design(9, 5);
    extra.Equirip2->SetItemIndex(3);
    extra.Ndel2->SetText("2");
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    const poly2l got = gsproto;
    equiripple_delay_poles(1, 0.0L, 0);
    gsproto.normalize();
    EXPECT_TRUE(same_poly(got.den, gsproto.den, 64));
    EXPECT_TRUE(same_poly(got.num, gsproto.num, 64));
}

// "Optimize for Time Response": G = 1 - 2 pi s M(s), M the matched prototype. Its impulse
// response is delta(t - 2 pi) to the matched fit, so G(0) = 1 and G'(0) = -2 pi exactly (a delay
// of 2 pi at w = 0), the magnitude stays near 1 over the low band, and no zeros are entered.
TEST_F(Dispatch, TimeResponseDelayIsOneMinusTheMatchedPulse)
{
    for (int n : {2, 3, 8, 15, 20}) {
        design(9, n);
        extra.DelTime->SetChecked(true);
        extra.DelEqui->SetChecked(true);  // the time-response form wins
        compute_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        EXPECT_EQ(gprzero.or, 0);
        expect_stable_poles(gsproto);
        EXPECT_NEAR(static_cast<double>(std::real(value_at(gsproto, cld(0, 0)))), 1.0, 1e-12);
        const cld slope = derivative_at(gsproto.num, 0) / value_at(gsproto.den, 0) -
                          value_at(gsproto.num, 0) * derivative_at(gsproto.den, 0) /
                              (value_at(gsproto.den, 0) * value_at(gsproto.den, 0));
        EXPECT_NEAR(static_cast<double>(std::real(slope)), -2 * M_PI, 1e-9) << n;
        EXPECT_NEAR(static_cast<double>(group_delay(gsproto, 0.0L)), 2 * M_PI, 1e-9) << n;
        // Built from the matched prototype on the same poles.
        const poly2l delay = gsproto;
        design(8, n);
        compute_prototype();
        EXPECT_TRUE(same_poly(delay.den, gsproto.den, 64)) << n;
    }
}

// ---- Raised cosine -----------------------------------------------------------------------------

// Type 10: G(0) = 1, the table poles in the left half-plane, |G(j)| at the half-amplitude point
// of the raised-cosine spectrum (0.5, within the table's 0.015 at orders 15..20) or at 0.707 for
// the root raised cosine (within 0.018); the companion keeps the all-pole part the generator
// wrote (not the driver's normalised copy), and no zeros enter gprzero.
TEST_F(Dispatch, RaisedCosineKeepsTheGeneratorsCompanion)
{
    for (bool root : {false, true}) {
        for (int alpha : {0, 5, 9}) {
            for (int n : {15, 18, 20}) {
                design(10, n);
                extra.RootRaise->SetChecked(root);
                extra.CosAlpha->SetItemIndex(alpha);
                compute_prototype();
                ASSERT_EQ(gsproto.val, 1);
                ASSERT_EQ(gsproto_cir.val, 1);
                EXPECT_TRUE(notices.notices.empty());
                EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 1e6));
                expect_stable_poles(gsproto_cir);
                const long double target = root ? std::sqrt(0.5L) : 0.5L;
                EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 1.0L)),
                            static_cast<double>(target), root ? 0.018 : 0.015);
                EXPECT_EQ(gsproto_cir.num.or, 0);
                EXPECT_EQ(gsproto_cir.den.or, n);
                EXPECT_EQ(gsproto.den.or, n + 10);
                EXPECT_EQ(gprzero.or, 0);
                // The all-pass factor leaves the magnitude to the table poles.
                for (long double w : {0.3L, 1.0L, 1.7L})
                    EXPECT_TRUE(close(magnitude_jw(gsproto, w), magnitude_jw(gsproto_cir, w), 1e9));
            }
        }
    }
}

// A data-transmission box: the tuned all-pole prototype is a design like the plain one. Each box
// at two roll-offs and orders comes out valid, companion and all, with no notice: G(0) = 1, n
// poles in the left half-plane, no zeros, and the companion equal to the prototype.
TEST_F(Dispatch, RaisedCosineWithADataTransmissionBoxIsDesigned)
{
    for (int box : {1, 2, 3}) {
        for (const auto& [alpha, n] : {std::pair{1, 5}, std::pair{9, 8}}) {
            design(10, n);
            extra.CosAlpha->SetItemIndex(alpha);
            (box == 1 ? extra.DataTrans : box == 2 ? extra.DataTrans2 : extra.DataTrans3)->SetChecked(true);
            compute_prototype();
            ASSERT_EQ(gsproto.val, 1) << "box " << box << " alpha " << alpha << " n " << n;
            ASSERT_EQ(gsproto_cir.val, 1) << box;
            EXPECT_TRUE(notices.notices.empty());
            EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 1e6));
            expect_stable_poles(gsproto);
            EXPECT_EQ(gsproto.num.or, 0);
            EXPECT_EQ(gsproto.den.or, n);
            EXPECT_EQ(gprzero.or, 0);
            ASSERT_EQ(gsproto_cir.den.or, n);
            for (long double w : {0.3L, 1.0L, 1.7L})
                EXPECT_TRUE(close(magnitude_jw(gsproto, w), magnitude_jw(gsproto_cir, w), 1e6));
            extra.DataTrans->SetChecked(false);
            extra.DataTrans2->SetChecked(false);
            extra.DataTrans3->SetChecked(false);
        }
    }
}

// ---- Magnitude fit -----------------------------------------------------------------------------

// "Mag Freq": the fit to the grid's points of a third-order Butterworth magnitude (the start is
// the Gaussian of the same order) ends within a small fraction of a dB at every point.
TEST_F(Dispatch, MagnitudeFitFollowsTheGridPoints)
{
    design(11, 3);
    const poly2l target(polyl_one, poly({1, 2, 2, 1}));
    int row = 1;
    const std::vector<long double> freqs = {0.2L, 0.5L, 0.8L, 1.0L, 1.3L, 2.0L, 3.0L};
    for (long double f : freqs) {
        controls->MagGrid->SetCells(0, row, value_to_text(f, 18));
        const long double db = 20 * std::log10(magnitude_jw(target, f));
        controls->MagGrid->SetCells(1, row, value_to_text(db, 18));
        ++row;
    }
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    ASSERT_EQ(gsproto_cir.val, 1);
    EXPECT_EQ(gsproto.den.or, 3);
    EXPECT_TRUE(close(dc_gain(gsproto), 1.0L, 1e6));
    expect_stable_poles(gsproto);
    for (long double f : freqs)
        EXPECT_NEAR(static_cast<double>(20 * std::log10(magnitude_jw(gsproto, f / cutfr))),
                    static_cast<double>(20 * std::log10(magnitude_jw(target, f))), 0.05)
            << static_cast<double>(f);
}

// ---- Refusals ----------------------------------------------------------------------------------

struct refusal {
    int type;
    int n;
    const char* what;
};

void PrintTo(const refusal& r, std::ostream* os) { *os << r.what; }

class Refusal : public Dispatch, public ::testing::WithParamInterface<refusal> {};

// An order outside a table, or a raised cosine without an alpha item, has no prototype: the
// generator's notice is shown once, and the driver builds nothing on what it left (both validity
// bytes stay clear, no zeros).
TEST_P(Refusal, NothingIsBuiltOnARefusedDesign)
{
    const refusal& r = GetParam();
    design(r.type, r.n);
    if (r.type == 10 && r.n <= 20) extra.CosAlpha->SetItemIndex(-1);
    if (std::string(r.what) == "DelayTime") extra.DelTime->SetChecked(true);
    gprzero.or = 0;
    const long refusals = capacity_refusal_count();
    compute_prototype();
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
    // One report: the notice of the raised-cosine lookup or the capacity refusal of a table.
    const long capacity_reports = capacity_refusal_count() - refusals;
    EXPECT_EQ(static_cast<long>(notices.notices.size()) + capacity_reports, 1);
    EXPECT_EQ(gprzero.or, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Refusal,
                         ::testing::Values(refusal{8, 21, "MatchedOrder21"},
                                           refusal{9, 21, "DelayOrder21"},
                                           refusal{9, 25, "DelayTime"},
                                           refusal{10, 21, "RaisedCosineOrder21"},
                                           refusal{10, 5, "RaisedCosineNoAlpha"},
                                           refusal{0, 150, "GaussianOrder150"}),
                         printed_name{});

}  // namespace

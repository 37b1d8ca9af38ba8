// The prototype chain as the program connects it at start-up: the hooks point at the real
// update, stop-band stage and driver, and a design whose searches need nested trial designs
// runs them through the real prototype update.
#include "approx/prototype_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <complex>

#include "approx/hourglass.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_roots.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "driver_test_support.h"
#include "numeric/notice.h"
#include "numeric/polyml.h"
#include "elliptic_ratio_rows.h"

namespace {

using namespace driver_test;

// The link records the chain installs, and the flags the specification checks of the
// stop-band stage read, saved and put back.
class chain_guard {
public:
    chain_guard()
        : plane_(prototype_plane), hooks_(transfer_hooks), stopband_(stopband_links),
          busy_(design_busy), shown_(notice_shown), loading_(design_loading)
    {
        prototype_plane = {};
        transfer_hooks = {};
        stopband_links = {};
        driver_links = {};
        design_busy = 1;  // the checks answer "no failure" inside a design run
        notice_shown = 0;
        design_loading = 0;
    }
    ~chain_guard()
    {
        prototype_plane = plane_;
        transfer_hooks = hooks_;
        stopband_links = stopband_;
        design_busy = busy_;
        notice_shown = shown_;
        design_loading = loading_;
    }
    chain_guard(const chain_guard&) = delete;
    chain_guard& operator=(const chain_guard&) = delete;

private:
    prototype_plane_links plane_;
    transfer_links hooks_;
    stopband_prototype_links stopband_;
    std::uint8_t busy_, shown_, loading_;
};

class Chain : public ::testing::Test {
protected:
    driver_guard driver;
    chain_guard chain;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

TEST_F(Chain, InstallsTheRealStages)
{
    install_prototype_chain();
    EXPECT_EQ(driver_links.update_prototype, &update_prototype);
    EXPECT_EQ(prototype_plane.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_stopband_prototype, &compute_stopband_prototype);
    EXPECT_EQ(stopband_links.hourglass_prototype, &hourglass_prototype);
    // What belongs to other stages is left to them.
    EXPECT_EQ(transfer_hooks.compute_continuous_transfer, nullptr);
    EXPECT_EQ(driver_links.sequence_lumped_zeros, nullptr);
}

// An Elliptic low pass with a 1 dB pass-band edge and the stop band as a ratio: the driver's
// stop-band-ratio search runs its trials through the installed update (without it the design
// fails with "Prototype Update Not Available"). The result has the asked edge attenuation
// within the search's tolerance, and the search state and the design's ratio are given back.
TEST_F(Chain, SearchRunsThroughTheRealUpdate)
{
    for (int n : {3, 4, 5}) {
        driver_design(6, n);
        driver_links = {};
        install_prototype_chain();
        dbrip = -0.25L;
        edge_attenuation(1.0);
        notices.notices.clear();
        gsproto.val = gsproto_cir.val = ks.val = 0;
        update_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        ASSERT_EQ(gsproto_cir.val, 1) << n;
        EXPECT_TRUE(notices.notices.empty()) << n;
        EXPECT_NEAR(static_cast<double>(db_at(gsproto, 1.0L)), -1.0, 1e-4) << n;
        // The update gives the prototype unit gain at s = 0.
        EXPECT_TRUE(close(gsproto.evaluate(0.0L), 1.0L, 4096)) << n;
        EXPECT_EQ(gprzero.or, n / 2) << n;
        const prototype_search_state& st = search_state();
        EXPECT_EQ(st.ratio_search_started, 0);
        EXPECT_EQ(st.ratio_trials, 0);
        EXPECT_EQ(passf, passf_base);
        EXPECT_EQ(stopband_search_active, 0);
    }
}

// An odd zig-zag Hourglass low pass with a 1 dB pass-band edge and the stop band in dB: the
// attenuation search runs at the standard cut-off and the second edge correction then moves
// the pass-band edge onto -1 dB by a frequency scaling alone. Checked against the same design
// with "Standard Pass Band Atten" checked (no correction): the corrected prototype is that one
// with s scaled by the final `cutdel`, so |G(jw)| = |G_std(j w cutdel)| at every w; |G(j)| is
// the asked edge within the correction's stopping distance 1e-10, the stop-band attenuation
// found by the search sits at the moved edge, and the borrowed cut-off mode and the step count
// are given back.
TEST_F(Chain, HourglassSecondEdgeCorrectionAfterTheAttenuationSearch)
{
    for (int n : {3, 5, 7}) {
        auto design = [&](bool standard_cut) {
            driver_design(5, n);
            driver_links = {};
            install_prototype_chain();
            implementation.passive = 1;
            controls->ZigZag->SetChecked(true);
            controls->ZigZag->SetVisible(true);
            extra.StandardCut->SetChecked(standard_cut);
            ldb = 1;
            stopdb = 45.0;
            edge_attenuation(1.0);
            notices.notices.clear();
            gsproto.val = gsproto_cir.val = ks.val = 0;
            update_prototype();
        };
        design(true);
        ASSERT_EQ(gsproto.val, 1) << n;
        const poly2l standard = gsproto;
        EXPECT_NEAR(static_cast<double>(db_at(standard, 1.0L)), static_cast<double>(half_power_db),
                    1e-4)
            << n;

        design(false);
        ASSERT_EQ(gsproto.val, 1) << n;
        ASSERT_EQ(gsproto_cir.val, 1) << n;
        EXPECT_TRUE(notices.notices.empty()) << n;
        EXPECT_EQ(stcut, 0) << n;
        EXPECT_EQ(stopband_search_active, 0) << n;
        EXPECT_EQ(search_state().edge_steps_second, 0) << n;
        EXPECT_EQ(search_state().attenuation_trials, 0) << n;
        // A -1 dB edge lies inside the half-power one: the prototype was stretched.
        EXPECT_LT(cutdel, 1.0L) << n;
        const long double edge = std::pow(10.0L, -1.0L / 20);
        EXPECT_LE(std::fabs(magnitude_jw(gsproto, 1.0L) - edge), 1e-10L) << n;
        // Rounding of an order-n scaling and renormalisation: 64 eps 4^n.
        const long double scaled_tol = 64 * eps * std::pow(4.0L, static_cast<long double>(n));
        for (long double w : {0.1L, 0.5L, 0.9L, 1.0L, 1.3L, 2.0L, 5.0L}) {
            const long double want = magnitude_jw(standard, w * cutdel);
            EXPECT_LE(std::fabs(magnitude_jw(gsproto, w) / want - 1), scaled_tol)
                << n << " w " << static_cast<double>(w);
        }
        const long double tol = gsproto.den.or < 8 ? 1e-4L : gsproto.den.or < 12 ? 1e-3L : 1e-2L;
        EXPECT_EQ(stoprip, stopdb) << n;
        EXPECT_NEAR(static_cast<double>(-db_at(gsproto, passf_work / cutdel)), stopdb,
                    static_cast<double>(tol))
            << n;
    }
}

// The stop band given in dB: Chebyshev II, Hourglass and Elliptic designs find their stop-band
// edge ratio themselves, and the update hands it back in passf (what the design's heading and its
// stop frequency read; it was left 0). The design reaches the asked attenuation at that ratio;
// the Elliptic's is the degree equation's (passfdb).
TEST_F(Chain, StopBandInDbLeavesTheRatioTheGeneratorUsed)
{
    for (const int type : {4, 5, 6}) {
        driver_design(type, 5);
        driver_links = {};
        install_prototype_chain();
        ldb = 1;
        stopdb = 40.0;
        passf = passf_base = 0;
        passfref = 0;
        notices.notices.clear();
        gsproto.val = gsproto_cir.val = ks.val = 0;
        update_prototype();
        ASSERT_EQ(gsproto.val, 1) << type;
        EXPECT_TRUE(notices.notices.empty()) << type;
        EXPECT_GT(passf, 1.0L) << type;
        // The Hourglass search stops within 0.1 dB of the attenuation.
        EXPECT_NEAR(static_cast<double>(-db_at(gsproto, passf)), stopdb, type == 5 ? 0.1 : 1e-6) << type;
        if (type == 6) { EXPECT_EQ(passf, passfdb); }
    }
}

// The sharpest elliptic designs given in dB (the stop edge within 1e-3 of the pass edge from
// order 13 on): the edge ratio is the degree equation's (tools/gen_elliptic_ratio_table.py, mpmath),
// and the attenuation the design reports reaching, which its heading prints, is the asked one
// and is what G(s) has there (its response from the kept zeros and poles), with the standard
// cut-off.
TEST_F(Chain, SharpEllipticInDbReportsTheAttenuationItReaches)
{
    using row = elliptic_ratio_row;
    const auto& table = elliptic_ratio_table;
    int checked = 0;
    for (const row& r : table) {
        if (r.n % 2 == 0 || r.n < 13 || !((r.Ap == 1 && r.As == 40) || (r.Ap == 0.1L && r.As == 60))) continue;
        driver_design(6, r.n);
        dbrip = -r.Ap;
        driver_links = {};
        install_prototype_chain();
        ldb = 1;
        stopdb = r.As;
        passf = passf_base = 0;
        passfref = 0;
        notices.notices.clear();
        gsproto.val = gsproto_cir.val = ks.val = 0;
        update_prototype();
        const std::string name =
            std::to_string(r.n) + " " + std::to_string(static_cast<double>(r.Ap)) + " dB " + std::to_string(r.As) + " dB";
        ASSERT_EQ(gsproto.val, 1) << name;
        ++checked;
        EXPECT_NEAR(static_cast<double>((passf - r.ratio) / r.ratio), 0.0, 1e-12) << name;
        EXPECT_NEAR(stoprip, r.As, 0.01) << name;
        static polyml cascade;
        prototype_cascade(cascade, gsproto);
        EXPECT_NEAR(static_cast<double>(-db20(cascade.magnitude_jw(passf_work / cutdel))), r.As, 0.01) << name;
    }
    EXPECT_EQ(checked, 8);
}

// The same design without the chain: the search cannot run.
TEST_F(Chain, WithoutTheChainTheSearchFailsOpenly)
{
    driver_design(6, 5);
    driver_links = {};
    prototype_plane.compute_prototype = &compute_prototype;
    dbrip = -0.25L;
    edge_attenuation(1.0);
    gsproto.val = gsproto_cir.val = ks.val = 0;
    update_prototype();
    EXPECT_EQ(gsproto.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line2, "Prototype Update Not Available");
}

// A Chebyshev II low pass of order 18 and 20 with the stop band at twice the edge: G(s)'s
// numerator has a leading coefficient near 3e-11 of its constant term (its zeros lie at
// +-j 2/cos((2k - 1) pi/2n), far out). The cascade sections of G(s), built through the root
// finder's conditioned entry, keep all n zeros on the jw axis and equal G(s) across the pass and
// stop bands (a cut of the small leading coefficient lost two zeros and moved the others: the
// cascade's response was 56 times further off at order 18).
TEST_F(Chain, InverseChebyshevCascadeKeepsEveryZero)
{
    for (int n : {18, 20}) {
        driver_design(4, n);
        driver_links = {};
        install_prototype_chain();
        gsproto.val = gsproto_cir.val = ks.val = 0;
        update_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        ASSERT_EQ(gsproto.num.or, n) << n;
        ASSERT_LT(std::fabs(gsproto.num.co[n] / gsproto.num.co[0]), 1e-9L) << n;

        polyml cascade;
        cascade.from_rational(gsproto);
        int zeros = 0;
        for (int i = 1; i <= cascade.npol; ++i) zeros += cascade.section[i].num.or;
        EXPECT_EQ(zeros, n) << n;
        const long double pi = std::acos(-1.0L);
        for (long double w : {0.3L, 0.9L, 1.0L, 1.5L, 2.0L, 2.5L, 4.0L, 10.0L}) {
            std::complex<long double> c = 1;
            for (int i = 0; i <= cascade.npol; ++i) {
                const polys2l& q = cascade.section[i];
                std::complex<long double> num = 0, den = 0;
                for (int j = q.num.or; j >= 0; --j) num = num * std::complex<long double>(0, w) + q.num.co[j];
                for (int j = q.den.or; j >= 0; --j) den = den * std::complex<long double>(0, w) + q.den.co[j];
                c *= num / den;
            }
            const complexl v = gsproto.evaluate(complexl(0, w));
            const std::complex<long double> g(v.re, v.im);
            EXPECT_LE(std::abs(c - g), 1e-12L * std::max(std::abs(g), 1e-3L)) << "n " << n << " w " << w;
        }
        // Every zero where the closed form puts it: the stop-band magnitude vanishes there.
        for (int k = 1; k <= n / 2; ++k) {
            const long double w = 2 / std::cos((2 * k - 1) * pi / (2 * n));
            EXPECT_LT(magnitude_jw(gsproto, w), 1e-9L) << "n " << n << " zero " << k;
        }
    }
}

}  // namespace

namespace {

void asymmetric_param(param& p)
{
    p.itype = itype;
    p.norder = norder;
    p.norderhi = norderhi;
    p.lopas = lopas;
    p.bpass = bpass;
    p.cutfr = cutfr;
    p.bw = bw;
    p.plasym = p.plasymCheck = 1;
}

}  // namespace

// Asymmetric elliptic band passes (0.5 dB, 60 dB on both sides, equal orders, 0.8 to 1.25) up to
// order 10 keep the asked pass band: between the edges within the 0.5 dB ripple, nowhere above
// 0 dB. Past it the stop band closes within a few per cent of the band and the sectioned G(s)
// loses its pass band (a dip to -50 dB at order 11, a peak of +4.4 dB at 13, 2e-13 at 15): those
// are refused with the reason instead of being shown as the design.
TEST_F(Chain, SharpAsymmetricEllipticBandPassKeepsItsPassBandOrIsRefused)
{
    struct row { int n; bool delivered; };
    const auto saved_fill = main_controls.fill_param_from_main;
    for (const row r : {row{4, true}, row{6, true}, row{10, true}, row{11, false}, row{13, false}, row{15, false}}) {
        driver_design(6, r.n);
        driver_links = {};
        install_prototype_chain();
        norderhi = r.n;
        lopas = 0;
        bpass = 1;
        cutfr = 1.0;
        bw1 = 0.8;
        bw2 = 1.25;
        bw = bw2 - bw1;
        ldb = 1;
        stopdb = stopdbhi = 60.0;
        passf = passf_base = passfhi = passf_work = 1.2L;
        main_controls.fill_param_from_main = &asymmetric_param;
        notices.notices.clear();
        gsproto.clear();
        gsproto_cir.clear();
        gs.clear();
        update_prototype();
        if (gsproto_cir.val) compute_transfer_gs();
        if (!r.delivered) {
            EXPECT_EQ(gs.val, 0) << r.n;
            bool told = false;
            for (const auto& m : notices.notices)
                told = told || m.line2 == "The Result Does Not Keep the Asymmetric Pass Band" ||
                       m.line2 == "The Result Has a Right Half Plane Pole";
            EXPECT_TRUE(told) << r.n;
            continue;
        }
        ASSERT_EQ(gs.val, 1) << r.n;
        EXPECT_TRUE(notices.notices.empty()) << r.n;
        const long double ripple = std::pow(10.0L, -0.5L / 20.0L);
        for (int i = 0; i <= 400; ++i) {
            const long double w = 0.8L + 0.45L * i / 400.0L;
            const long double m = gsmp.magnitude_jw(w);
            EXPECT_GE(m, ripple * (1 - 1e-4L)) << r.n << " at " << static_cast<double>(w);
            EXPECT_LE(m, 1 + 1e-9L) << r.n << " at " << static_cast<double>(w);
        }
    }
    main_controls.fill_param_from_main = saved_fill;
}

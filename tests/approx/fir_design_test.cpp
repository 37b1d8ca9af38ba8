// FIR designs: the closed-form kernels, the windows (closed forms, and the Dolph-Chebyshev side
// lobes at the asked attenuation), the coefficient driver (caching, gains, the Remez order and
// band-edge rules) and the custom numerator entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "approx/custom_numerator.h"
#include "approx/digital_coefficients.h"
#include "approx/fir_kernels.h"
#include "approx/fir_windows.h"
#include "approx/main_window_controls.h"
#include "approx/poly_text.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/tolerance.h"
#include "platform/controls.h"
#include "spec_checks_test_support.h"

namespace {

using numeric_test::eps;
constexpr long double pi_l = std::numbers::pi_v<long double>;
// The kernels and windows take their sines and cosines of double arguments: their taps carry
// the double's rounding of the angle.
constexpr long double angle_eps = std::numeric_limits<double>::epsilon();

// cos(w n) and sin(w n), n = 0 .. count - 1: the terms of a tap sum at w, worked out once for
// the sums of several tap sets at the same frequency.
struct angles {
    std::vector<long double> cos, sin;
};

angles angles_at(long double w, std::size_t count)
{
    angles a;
    a.cos.resize(count);
    a.sin.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
        a.cos[n] = std::cos(w * static_cast<long double>(n));
        a.sin[n] = std::sin(w * static_cast<long double>(n));
    }
    return a;
}

// |H(e^(jw))| of taps h[0..N] (G(z) = P(z)/z^N), with `a` the angles of w (at least N + 1).
long double magnitude(const polyL& h, const angles& a)
{
    long double re = 0, im = 0;
    for (int n = 0; n <= h.or; ++n) {
        re += h.co[n] * a.cos[static_cast<std::size_t>(n)];
        im -= h.co[n] * a.sin[static_cast<std::size_t>(n)];
    }
    return std::hypot(re, im);
}

long double magnitude(const polyL& h, long double w)
{
    return magnitude(h, angles_at(w, static_cast<std::size_t>(h.or + 1)));
}

long double tap_sum(const polyL& h)
{
    long double s = 0;
    for (int n = 0; n <= h.or; ++n) s += h.co[n];
    return s;
}

// The design values and controls the FIR designs read, saved and put back; a design that
// passes the specification checks of its pass.
class FirDesign : public ::testing::Test {
protected:
    void SetUp() override
    {
        keep_.keep(norder);
        keep_.keep(itype);
        keep_.keep(ftype);
        keep_.keep(fir_option);
        keep_.keep(lopas);
        keep_.keep(hipas);
        keep_.keep(bpass);
        keep_.keep(bstop);
        keep_.keep(cutfr);
        keep_.keep(bw);
        keep_.keep(bw1);
        keep_.keep(bw2);
        keep_.keep(sample_interval);
        keep_.keep(kaiscon);
        keep_.keep(alpcos);
        keep_.keep(stopdb);
        keep_.keep(stoprip);
        keep_.keep(implementation);
        keep_.keep(spec_checked);
        keep_.keep(notice_shown);
        keep_.keep(main_controls);
        keep_.keep(design_objects().gz.param);
        spec_checked = true;  // the checks of this pass have run and passed
        notice_shown = 0;
        itype = 2;
        lopas = hipas = bpass = bstop = 0;
        fir_option = 1;
        sample_interval = 1;
        implementation = implementation_flags{};
        implementation.digital = 1;
        taps_ = std::make_unique<polyL>();
    }
    void low_pass(int N, long double wT)
    {
        norder = N;
        lopas = 1;
        cutfr = static_cast<double>(wT);
    }
    void band(int N, long double loT, long double hiT, bool pass)
    {
        norder = N;
        (pass ? bpass : bstop) = 1;
        bw1 = static_cast<double>(loT);
        bw2 = static_cast<double>(hiT);
        bw = bw2 - bw1;
        cutfr = std::sqrt(bw1 * bw2);
    }
    polyL& design(int type)
    {
        ftype = type;
        taps_->val = 0;
        compute_digital_coefficients(*taps_);
        return *taps_;
    }

    spec_test::restorer keep_;
    std::unique_ptr<polyL> taps_;
};

// ---- kernels --------------------------------------------------------------------------------

TEST(FirKernels, SincOfAQuarterRate)
{
    auto h = std::make_unique<polyL>(2);
    sinc_taps(static_cast<double>(pi_l / 2), 1, *h);
    const long double a = 2 / pi_l;
    const long double s = 1 + 2 * a;
    EXPECT_LE(std::fabs(h->co[0] - a / s), 8 * angle_eps);
    EXPECT_LE(std::fabs(h->co[1] - 1 / s), 8 * angle_eps);
    EXPECT_LE(std::fabs(h->co[2] - a / s), 8 * angle_eps);
}

TEST(FirKernels, RaisedCosineSingularPointIsFinite)
{
    auto h = std::make_unique<polyL>(8);
    raised_cosine_taps(static_cast<double>(pi_l / 2), 1, 0.5L, *h);
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(std::isfinite(h->co[i])) << i;
    EXPECT_LE(std::fabs(tap_sum(*h) - 1), 64 * eps);
    // k = 2 reaches x = 1 where 1 - (2 alpha x)^2 vanishes: the limit there is pi/4 sinc(pi) ...
    // = 0 times a finite factor; the nudged tap stays small.
    EXPECT_LT(std::fabs(h->co[6]), 1e-6L);
}

struct pulse_case {
    const char* name;
    int kernel;  // 0 raised cosine, 1 root raised cosine, 2 lower twin, 3 cosine filter
    int N;
    long double wT;
    long double alpha;
    // Symmetry tolerance: eps-sized, except where the kernel steps past a singular point by
    // raising alpha by 1e-8 for the later taps (its own rule), which leaves the two halves
    // apart by about that much.
    long double symmetry = 64 * eps;
};

void PrintTo(const pulse_case& c, std::ostream* os)
{
    *os << c.name;
}

class FirPulses : public ::testing::TestWithParam<pulse_case> {};

// Every pulse is symmetric about the centre and has unit gain at z = 1.
TEST_P(FirPulses, SymmetricWithUnitGain)
{
    const pulse_case& c = GetParam();
    auto h = std::make_unique<polyL>(c.N);
    const double w = static_cast<double>(c.wT);
    if (c.kernel == 0) raised_cosine_taps(w, 1, c.alpha, *h);
    if (c.kernel == 1) root_raised_cosine_taps(w, 1, c.alpha, *h);
    if (c.kernel == 2) root_raised_cosine_lower_taps(w, 1, c.alpha, *h);
    if (c.kernel == 3) cosine_filter_taps(w, 1, *h);
    for (int i = 0; i <= c.N; ++i) {
        EXPECT_TRUE(std::isfinite(h->co[i])) << i;
        EXPECT_LE(std::fabs(h->co[i] - h->co[c.N - i]), c.symmetry * (1 + std::fabs(h->co[i]))) << i;
    }
    EXPECT_LE(std::fabs(tap_sum(*h) - 1), 256 * eps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirPulses,
    ::testing::Values(pulse_case{"raised_cosine_even", 0, 20, 0.7L, 0.35L},
                      pulse_case{"raised_cosine_odd", 0, 21, 0.7L, 0.35L},
                      pulse_case{"root_raised_cosine", 1, 30, 0.8L, 0.5L},
                      pulse_case{"root_raised_cosine_singular", 1, 16, static_cast<long double>(std::numbers::pi) / 2, 0.5L, 1e-7L},
                      pulse_case{"root_raised_cosine_lower", 2, 30, 0.5L, 0.25L},
                      pulse_case{"cosine_filter", 3, 24, 0.6L, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The root-raised-cosine pulse is the square root of the raised cosine in frequency: its
// response is sqrt of the raised-cosine spectrum shape; at DC and far in the stop band the
// taps' magnitude follows 1 and 0.
TEST(FirKernels, SineFilterIsAntisymmetricWithUnitGainAtHalfTheCutOff)
{
    const int N = 24;
    auto h = std::make_unique<polyL>(N);
    const long double w = 0.9L;
    sine_filter_taps(static_cast<double>(w), 1, *h);
    for (int i = 0; i <= N; ++i) EXPECT_LE(std::fabs(h->co[i] + h->co[N - i]), 64 * eps) << i;
    EXPECT_LE(std::fabs(magnitude(*h, static_cast<double>(w) / 2) - 1), 1024 * angle_eps);
}

TEST_F(FirDesign, IdealHighPassOfOrderOneAddsTheImpulseAtTapOne)
{
    norder = 1;
    hipas = 1;
    cutfr = 0.5;
    fir_option = 0;
    ideal_response_taps(*taps_);
    auto sinc = std::make_unique<polyL>(1);
    sinc_taps(0.5, 1, *sinc);
    EXPECT_EQ(taps_->or, 1);
    EXPECT_EQ(taps_->co[0], -sinc->co[0]);
    EXPECT_EQ(taps_->co[1], 1 - sinc->co[1]);
}

TEST_F(FirDesign, IdealBandStopOddOrderCentreTaps)
{
    band(11, 0.6L, 1.4L, false);
    fir_option = 1;
    ideal_response_taps(*taps_);
    const long double delta = static_cast<long double>(bw2) - static_cast<long double>(bw1);
    EXPECT_EQ(taps_->co[5], 0.5L - delta / pi_l);
    EXPECT_EQ(taps_->co[6], 0.5L - delta / pi_l);
    // The exact ideal band stop: h[i] = -(sin(hi k) - sin(lo k))/(pi k), symmetric.
    for (int i = 0; i <= 11; ++i) EXPECT_LE(std::fabs(taps_->co[i] - taps_->co[11 - i]), 8 * eps);
    const long double k = 0 - 5.5L;
    EXPECT_LE(std::fabs(taps_->co[0] + (std::sin(bw2 * k) - std::sin(bw1 * k)) / (pi_l * k)), 8 * angle_eps);
}

// ---- windows --------------------------------------------------------------------------------

struct window_case {
    const char* name;
    int type;
    int N;
};

void PrintTo(const window_case& c, std::ostream* os)
{
    *os << c.name;
}

// The closed forms of the windows, written out here on their own.
long double closed_form(int type, int n, int N, long double beta)
{
    const long double x = 2 * pi_l * n / N;
    switch (type) {
    case 1: return 1 - std::fabs(2.0L * n - N) / (N + 2);
    case 2: return 0.5L - 0.5L * std::cos(x);
    case 3: return 0.54L - 0.46L * std::cos(x);
    case 4: return 0.42L - 0.5L * std::cos(x) + 0.08L * std::cos(2 * x);
    case 5: return 0.35875L - 0.48829L * std::cos(x) + 0.14128L * std::cos(2 * x) - 0.01168L * std::cos(3 * x);
    case 6: {
        const long double a = N / 2.0L;
        return std::cyl_bessel_i(0.0L, beta * std::sqrt(1 - ((n - a) / a) * ((n - a) / a))) / std::cyl_bessel_i(0.0L, beta);
    }
    default: return 1;
    }
}

class FirWindows : public FirDesign, public ::testing::WithParamInterface<window_case> {};

// A windowed low pass is the ideal response times the window's closed form, scaled to unit gain
// at DC, and symmetric.
TEST_P(FirWindows, TapsAreTheIdealResponseTimesTheWindow)
{
    const window_case& c = GetParam();
    low_pass(c.N, 0.9L);
    kaiscon = 5.5;
    auto ideal = std::make_unique<polyL>();
    ideal_response_taps(*ideal);
    const polyL& h = design(c.type);
    ASSERT_EQ(h.val, 1);
    ASSERT_EQ(h.or, c.N);
    long double g = 0;
    for (int n = 0; n <= c.N; ++n) g += ideal->co[n] * closed_form(c.type, n, c.N, 5.5L);
    for (int n = 0; n <= c.N; ++n) {
        const long double expected = ideal->co[n] * closed_form(c.type, n, c.N, 5.5L) / g;
        EXPECT_LE(std::fabs(h.co[n] - expected), 64 * angle_eps) << n;
        EXPECT_LE(std::fabs(h.co[n] - h.co[c.N - n]), 64 * angle_eps) << n;
    }
    EXPECT_LE(std::fabs(tap_sum(h) - 1), 64 * eps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirWindows,
    ::testing::Values(window_case{"rectangular", 0, 20}, window_case{"bartlett", 1, 21},
                      window_case{"hanning", 2, 20}, window_case{"hamming", 3, 31},
                      window_case{"blackman", 4, 40}, window_case{"blackman_harris", 5, 41},
                      window_case{"kaiser", 6, 30}),
    [](const auto& info) { return std::string(info.param.name); });

struct dolph_case {
    const char* name;
    int N;
    long double db;
};

void PrintTo(const dolph_case& c, std::ostream* os)
{
    *os << c.name;
}

class DolphChebyshev : public ::testing::TestWithParam<dolph_case> {};

// The window's spectrum: the main lobe at w = 0 and every side lobe at the asked attenuation
// below it (all side lobes equal).
TEST_P(DolphChebyshev, SideLobesLieAtTheAskedAttenuation)
{
    const dolph_case& c = GetParam();
    const std::vector<long double> w = dolph_chebyshev_window(c.N, c.db);
    auto h = std::make_unique<polyL>(c.N);
    for (int n = 0; n <= c.N; ++n) h->co[n] = w[static_cast<std::size_t>(n)];
    for (int n = 0; n <= c.N; ++n) EXPECT_LE(std::fabs(w[n] - w[c.N - n]), 1e-12L * w[c.N / 2]) << n;
    const long double peak = magnitude(*h, 0);
    // The main lobe ends where the spectrum first reaches the side-lobe level: x0 cos(w/2) = 1.
    const long double x0 = std::cosh(std::acosh(std::pow(10.0L, c.db / 20)) / c.N);
    const long double edge = 2 * std::acos(1 / x0);
    long double side = 0;
    const int points = 20000;
    for (int i = 0; i <= points; ++i) {
        const long double f = edge + (pi_l - edge) * i / points;
        side = std::fmax(side, magnitude(*h, f));
    }
    const long double level = 20 * std::log10(side / peak);
    EXPECT_NEAR(static_cast<double>(level), static_cast<double>(-c.db), 1e-6);
    EXPECT_NEAR(static_cast<double>(peak), static_cast<double>(std::pow(10.0L, c.db / 20)), 1e-9 * static_cast<double>(peak));
}

INSTANTIATE_TEST_SUITE_P(Cases, DolphChebyshev,
                         ::testing::Values(dolph_case{"n20_60db", 20, 60}, dolph_case{"n21_60db", 21, 60},
                                           dolph_case{"n50_40db", 50, 40}, dolph_case{"n101_80db", 101, 80},
                                           dolph_case{"n8_30db", 8, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the driver the Dolph-Chebyshev design copies the attenuation into stoprip and is the
// ideal response times the window.
TEST_F(FirDesign, DolphChebyshevDesignUsesTheWindow)
{
    low_pass(30, 0.8L);
    stopdb = 60;
    stoprip = 0;
    auto ideal = std::make_unique<polyL>();
    ideal_response_taps(*ideal);
    const polyL& h = design(fir_dolph_chebyshev);
    EXPECT_EQ(stoprip, 60);
    const std::vector<long double> w = dolph_chebyshev_window(30, 60);
    long double g = 0;
    for (int n = 0; n <= 30; ++n) g += ideal->co[n] * w[n];
    for (int n = 0; n <= 30; ++n) EXPECT_LE(std::fabs(h.co[n] - ideal->co[n] * w[n] / g), 64 * eps) << n;
}

// ---- the driver -----------------------------------------------------------------------------

TEST_F(FirDesign, SecondCallKeepsTheCachedTaps)
{
    low_pass(10, 0.5L);
    design(fir_hamming);
    taps_->co[3] = 42;
    compute_digital_coefficients(*taps_);
    EXPECT_EQ(taps_->co[3], 42);
}

TEST_F(FirDesign, FailedSpecificationLeavesTheTapsInvalid)
{
    low_pass(10, 0.5L);
    notice_shown = 1;  // a rule of this pass has failed
    EXPECT_EQ(design(fir_hamming).val, 0);
}

TEST_F(FirDesign, RectangularQuarterRateIsTheNormalisedSinc)
{
    low_pass(2, pi_l / 2);
    const polyL& h = design(fir_rectangular);
    const long double a = 2 / pi_l;
    const long double s = 1 + 2 * a;
    EXPECT_LE(std::fabs(h.co[0] - a / s), 8 * angle_eps);
    EXPECT_LE(std::fabs(h.co[1] - 1 / s), 8 * angle_eps);
    EXPECT_LE(std::fabs(tap_sum(h) - 1), 8 * eps);
}

TEST_F(FirDesign, HighPassWithMeanRemovedHasNoDcAndUnitNyquistGain)
{
    norder = 20;
    hipas = 1;
    cutfr = 1.2;
    fir_option = 0;
    const polyL& h = design(fir_hanning);
    EXPECT_LE(std::fabs(tap_sum(h)), 64 * eps);
    EXPECT_LE(std::fabs(magnitude(h, pi_l) - 1), 64 * eps);
}

TEST_F(FirDesign, MatchedAndDelayFilters)
{
    norder = 9;
    lopas = 1;
    const polyL& m = design(fir_matched);
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(m.co[n], 1.0L / 10) << n;
    const polyL& d = design(fir_delay);
    EXPECT_EQ(d.co[0], 1);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(d.co[n], 0) << n;
}

TEST_F(FirDesign, SmallTapsBecomeExactlyZero)
{
    // A band pass centred at a quarter of the sample rate: the exact ideal response
    // (sin(3 pi k/4) - sin(pi k/4))/(pi k) = 2 cos(pi k/2) sin(pi k/4)/(pi k) is 0 at odd k; what rounding leaves there falls below 1e-15 of the sum
    // of magnitudes and is cleared.
    band(20, pi_l / 4, 3 * pi_l / 4, true);
    const polyL& h = design(fir_rectangular);
    for (int n = 1; n <= 20; n += 2) EXPECT_EQ(h.co[n], 0) << n;
}

TEST_F(FirDesign, BandPassRaisedCosineIsNotNormalised)
{
    band(40, 0.8L, 1.6L, true);
    alpcos = 0.5;
    auto ctl = std::make_unique<TRadioGroup>(nullptr);
    ctl->Items()->Add("Center Freq");
    ctl->Items()->Add("Corner Freqs");
    ctl->SetItemIndex(1);
    main_controls.BWcorners = ctl.get();
    const polyL& h = design(fir_raised_cosine);
    // The difference of two unit-gain pulses: zero gain at DC, a centre gain that is not 1.
    EXPECT_LE(std::fabs(tap_sum(h)), 64 * eps);
    EXPECT_GT(std::fabs(magnitude(h, static_cast<long double>(cutfr)) - 1), 1e-3L);
}

// ---- Remez ----------------------------------------------------------------------------------

TEST_F(FirDesign, RemezLowersAnOddOrderAndRewritesTheTapsBox)
{
    // Pass edge 0.2, stop edge 0.21 of the sample rate: a ripple of about 40 dB at 199 taps.
    low_pass(199, 0.2L * 2 * pi_l);
    design_objects().gz.param.passf = 1.05;
    design_objects().gz.param.riprat = 15;
    auto box = std::make_unique<TEdit>(nullptr);
    box->SetText("200");
    std::uint8_t updating = 0;
    int changes_while_updating = 0;
    box->OnChange = [&](TObject*) { changes_while_updating += updating; };
    main_controls.Ntaps = box.get();
    main_controls.controls_updating = &updating;
    const polyL& h = design(fir_remez);
    EXPECT_EQ(h.val, 1);
    EXPECT_EQ(norder, 198);
    EXPECT_EQ(h.or, 198);
    EXPECT_EQ(box->Text(), "199");
    EXPECT_EQ(changes_while_updating, 1);
    EXPECT_EQ(updating, 0);
    for (int n = 0; n <= 198; ++n) EXPECT_LE(std::fabs(h.co[n] - h.co[198 - n]), 1e-15L) << n;
}

// 201 taps, cut-off 0.3 fs and stop-band ratio 2.66 put the stop edge at 0.798 fs: refused with
// the notice, nothing designed, the order untouched.
TEST_F(FirDesign, RemezRefusesEdgesPastNyquist)
{
    RecordingNoticeSink sink;
    low_pass(200, 0.3L * 2 * pi_l);
    design_objects().gz.param.passf = 2.66;
    design_objects().gz.param.riprat = 15;
    EXPECT_EQ(design(fir_remez).val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, remez_edges_title);
    EXPECT_EQ(sink.notices[0].line1, remez_edges_line1);
    EXPECT_EQ(norder, 200);
}

// 1001 taps with a transition band of 0.05 of the sample rate (cut-off 0.2 fs, stop edge 0.25 fs)
// ask for a deviation near 1e-37, below the arithmetic's resolution: the exchange cannot settle.
// It is reported with its own notice and no taps, never delivered as an all-zero filter marked
// valid.
TEST_F(FirDesign, RemezThatDoesNotConvergeIsReported)
{
    RecordingNoticeSink sink;
    low_pass(1000, 0.2L * 2 * pi_l);
    design_objects().gz.param.passf = 1.25;
    design_objects().gz.param.riprat = 1;
    EXPECT_EQ(design(fir_remez).val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, remez_failed_title);
    EXPECT_EQ(sink.notices[0].line1, remez_failed_line1);
    EXPECT_EQ(sink.notices[0].line2, remez_failed_line2);
}

// 1001 taps with a transition band of 0.01 (stop edge 0.21 fs), which once failed: designed, with
// the pass band within the optimum's deviation 1.5e-8 of 1 at zero frequency.
TEST_F(FirDesign, RemezOfAThousandTapsWithANarrowTransition)
{
    RecordingNoticeSink sink;
    low_pass(1000, 0.2L * 2 * pi_l);
    design_objects().gz.param.passf = 1.05;
    design_objects().gz.param.riprat = 1;
    const polyL& p = design(fir_remez);
    ASSERT_EQ(p.val, 1);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_NEAR(static_cast<double>(tap_sum(p)), 1, 2e-8);
}

// The largest |H| over the stop band(s) of the band designs of the test below (edges 0.8 and 1.4
// rad per sample, ratio 2): a band pass stops below 0.6166 and above 1.8165, a band stop
// between 0.9189 and 1.2189 (the geometric edges of the driver).
long double band_stop_peak(const polyL& h, bool pass)
{
    long double peak = 0;
    const auto scan = [&](long double from, long double to) {
        for (int k = 0; k <= 2000; ++k) peak = std::max(peak, magnitude(h, from + (to - from) * k / 2000));
    };
    if (pass) {
        scan(0, 0.6166L);
        scan(1.8166L, pi_l);
    } else {
        scan(0.9189L, 1.2188L);
    }
    return peak;
}

TEST_F(FirDesign, RemezBandPassAndBandStop)
{
    design_objects().gz.param.passf = 2;
    design_objects().gz.param.riprat = 1;
    band(60, 0.8L, 1.4L, true);
    const polyL& p = design(fir_remez);
    ASSERT_EQ(p.val, 1);
    // Ratio 1: the pass band lies within the stop band's peak of 1.
    const long double stop_peak = std::max(magnitude(p, 0.05L), magnitude(p, 3.0L));
    EXPECT_LT(static_cast<double>(stop_peak), 0.1);
    EXPECT_LE(std::fabs(magnitude(p, static_cast<long double>(cutfr)) - 1), 1.01L * band_stop_peak(p, true));
    bpass = 0;
    band(60, 0.8L, 1.4L, false);
    const polyL& s = design(fir_remez);
    ASSERT_EQ(s.val, 1);
    EXPECT_LE(std::fabs(tap_sum(s) - 1), 1.01L * band_stop_peak(s, false));
    EXPECT_LT(static_cast<double>(magnitude(s, static_cast<long double>(cutfr))), 0.15);
}

// Every class against scipy.signal.remez (tools/equiripple_fir_reference.py): the optimum for
// the same bands, the pass bands weighted 1 and the stop bands the ripple ratio, scaled as every
// windowed design is to unit gain at the class's reference frequency (DC for a low pass and a
// band stop, Nyquist for a high pass, the centre for a band pass). Scaling keeps the optimum
// equiripple: the pass band spreads over the reference's deviation times the scale, the stop band
// stays within its deviation times the scale, their ratio is the one asked, and the response is
// the scaled reference's.
enum class fir_class { low, high, pass, stop };
struct remez_reference {
    const char* name;
    fir_class kind;
    int taps;
    double rate, lo, hi, stop_ratio, ripple_ratio;
    std::vector<double> edges;  // cycles per sample, band by band
    double pass_deviation, stop_deviation;
    std::vector<double> taps_of_reference;
};
const remez_reference remez_references[] = {
#include "remez_reference_table.inc"
};

// |H(e^(jw))| of the reference's taps, with `a` the angles of w (at least as many as taps).
long double response_at(const std::vector<double>& h, const angles& a)
{
    long double re = 0, im = 0;
    for (std::size_t n = 0; n < h.size(); ++n) {
        re += h[n] * a.cos[n];
        im -= h[n] * a.sin[n];
    }
    return std::hypot(re, im);
}

long double response_at(const std::vector<double>& h, long double w) { return response_at(h, angles_at(w, h.size())); }

TEST_F(FirDesign, RemezOfEveryClassIsTheEquirippleOptimum)
{
    for (const remez_reference& r : remez_references) {
        SCOPED_TRACE(r.name);
        lopas = hipas = bpass = bstop = 0;
        sample_interval = 1 / r.rate;
        norder = r.taps - 1;
        if (r.kind == fir_class::low || r.kind == fir_class::high) {
            (r.kind == fir_class::low ? lopas : hipas) = 1;
            cutfr = 2 * M_PI * r.lo;
        } else {
            band(r.taps - 1, 2 * pi_l * r.lo, 2 * pi_l * r.hi, r.kind == fir_class::pass);
        }
        design_objects().gz.param.passf = r.stop_ratio;
        design_objects().gz.param.riprat = r.ripple_ratio;
        const polyL& h = design(fir_remez);
        ASSERT_EQ(h.val, 1);
        ASSERT_EQ(h.or, r.taps - 1);
        const std::vector<double> desired = [&r]() -> std::vector<double> {
            switch (r.kind) {
                case fir_class::low: return {1, 0};
                case fir_class::high: return {0, 1};
                case fir_class::pass: return {0, 1, 0};
                default: return {1, 0, 1};
            }
        }();
        const long double w_ref = r.kind == fir_class::high   ? pi_l
                                  : r.kind == fir_class::pass ? static_cast<long double>(cutfr) / r.rate
                                                              : 0.0L;
        const long double scale = 1.0L / response_at(r.taps_of_reference, w_ref);
        EXPECT_NEAR(static_cast<double>(magnitude(h, w_ref)), 1.0, 1e-12) << "unit gain at the reference frequency";
        long double pass_max = 0, pass_min = 1e300L, stop_dev = 0, pass_apart = 0, stop_apart = 0;
        for (std::size_t b = 0; b < desired.size(); ++b)
            for (int k = 0; k <= 4000; ++k) {
                const long double nu = r.edges[2 * b] + (r.edges[2 * b + 1] - r.edges[2 * b]) * k / 4000;
                const long double w = 2 * pi_l * nu;
                // The program's taps and the reference's summed over the same angles.
                const angles a = angles_at(w, std::max(static_cast<std::size_t>(h.or + 1), r.taps_of_reference.size()));
                const long double m = magnitude(h, a);
                const long double apart = std::fabs(m - scale * response_at(r.taps_of_reference, a));
                if (desired[b] == 1) {
                    pass_max = std::max(pass_max, m);
                    pass_min = std::min(pass_min, m);
                    pass_apart = std::max(pass_apart, apart);
                } else {
                    stop_dev = std::max(stop_dev, m);
                    stop_apart = std::max(stop_apart, apart);
                }
            }
        const long double pass_dev = (pass_max - pass_min) / 2;
        const double pass_scaled = static_cast<double>(scale) * r.pass_deviation;
        const double stop_scaled = static_cast<double>(scale) * r.stop_deviation;
        // The program's grid (20 points per extremal) against the reference's (64): the optima
        // agree to a few parts in a thousand of their deviations.
        EXPECT_NEAR(static_cast<double>(pass_dev), pass_scaled, 0.01 * pass_scaled);
        EXPECT_NEAR(static_cast<double>(stop_dev), stop_scaled, 0.01 * stop_scaled);
        EXPECT_NEAR(static_cast<double>(pass_dev / stop_dev), r.ripple_ratio, 0.02 * r.ripple_ratio);
        EXPECT_LT(static_cast<double>(pass_apart), 0.01 * pass_scaled);
        EXPECT_LT(static_cast<double>(stop_apart), 0.05 * stop_scaled);
    }
}

// ---- custom numerator -----------------------------------------------------------------------

class CustomNumerator : public FirDesign {
protected:
    void SetUp() override
    {
        FirDesign::SetUp();
        itype = 7;
        lopas = 1;
        norder = 2;
        def_ = radio({"Proto S", "Act S", "ActZ"}, 2);
        type_ = radio({"Poly", "Biquad", "Root"}, 0);
        memo_ = std::make_unique<TMemo>(nullptr);
        main_controls.CusDef = def_.get();
        main_controls.CusType = type_.get();
        main_controls.CusNum = memo_.get();
        // The numerator's factors become the digital cascade and its two copies: they are put
        // back whole (a form counts only the sections it holds, and clears no others).
        for (polyml* m : {&design_objects().gzmp, &design_objects().gzmplcl, &design_objects().gzmpdef})
            saved_forms_.emplace_back(m, std::make_unique<polyml>(*m));
    }
    void TearDown() override
    {
        for (auto& [form, saved] : saved_forms_) *form = *saved;
        FirDesign::TearDown();
    }
    static std::unique_ptr<TRadioGroup> radio(std::initializer_list<const char*> items, int index)
    {
        auto g = std::make_unique<TRadioGroup>(nullptr);
        for (const char* s : items) g->Items()->Add(s);
        g->SetItemIndex(index);
        return g;
    }
    polyL& enter(int form, std::initializer_list<const char*> lines)
    {
        type_->SetItemIndex(form);
        memo_->Lines()->Clear();
        for (const char* s : lines) memo_->Lines()->Add(s);
        return design(fir_rectangular);
    }
    std::unique_ptr<TRadioGroup> def_;
    std::unique_ptr<TRadioGroup> type_;
    std::unique_ptr<TMemo> memo_;
    std::vector<std::pair<polyml*, std::unique_ptr<polyml>>> saved_forms_;
};

TEST_F(CustomNumerator, PolyLinesAreCoefficientsConstantFirst)
{
    const polyL& P = enter(0, {"1", "2", "1"});
    ASSERT_EQ(P.val, 1);
    ASSERT_EQ(P.or, 2);
    EXPECT_EQ(P.co[0], 1);
    EXPECT_EQ(P.co[1], 2);
    EXPECT_EQ(P.co[2], 1);
}

TEST_F(CustomNumerator, EmptyPolyIsTheZeroPolynomial)
{
    const polyL& P = enter(0, {});
    EXPECT_EQ(P.val, 1);
    EXPECT_EQ(P.or, -1);
}

TEST_F(CustomNumerator, RootLinesBecomeCausalMonicSections)
{
    const polyL& P = enter(2, {"0.5", "0.3, 0.4"});
    ASSERT_EQ(P.val, 1);
    const polyml& m = design_objects().gzmp;
    ASSERT_EQ(m.npol, 2);
    EXPECT_EQ(m.section[0].num.co[0], 1);
    EXPECT_EQ(m.section[1].num.co[0], -0.5L);
    EXPECT_EQ(m.section[1].den.or, 1);
    EXPECT_EQ(m.section[1].den.co[1], 1);
    EXPECT_EQ(m.section[1].den.co[0], 0);
    EXPECT_NEAR(static_cast<double>(m.section[2].num.co[1]), -0.6, 1e-18);
    EXPECT_NEAR(static_cast<double>(m.section[2].num.co[0]), 0.25, 1e-18);
    EXPECT_EQ(m.section[2].den.or, 2);
    // P = (z - 0.5)(z^2 - 0.6 z + 0.25) = z^3 - 1.1 z^2 + 0.55 z - 0.125.
    ASSERT_EQ(P.or, 3);
    const long double expected[] = {-0.125L, 0.55L, -1.1L, 1};
    for (int i = 0; i <= 3; ++i) EXPECT_LE(std::fabs(P.co[i] - expected[i]), 8 * eps) << i;
    EXPECT_EQ(design_objects().gzmplcl.npol, 2);
    EXPECT_EQ(design_objects().gzmpdef.npol, 2);
}

TEST_F(CustomNumerator, BiquadLineGetsAGainSection)
{
    const polyL& P = enter(1, {"2, 4"});
    const polyml& m = design_objects().gzmp;
    ASSERT_EQ(m.npol, 1);
    EXPECT_EQ(m.section[0].num.or, 0);
    EXPECT_EQ(m.section[0].num.co[0], 2);
    EXPECT_EQ(m.section[1].num.co[1], 1);
    EXPECT_EQ(m.section[1].num.co[0], 2);
    ASSERT_EQ(P.or, 1);
    EXPECT_EQ(P.co[1], 2);
    EXPECT_EQ(P.co[0], 4);
}

// More factor lines than the cascade holds are refused with a notice; nothing is overrun and
// the cascade keeps what it had.
TEST_F(CustomNumerator, TooManyFactorLinesAreRefused)
{
    RecordingNoticeSink sink;
    design_objects().gzmp.npol = 3;
    type_->SetItemIndex(1);
    memo_->Lines()->Clear();
    for (int i = 0; i < custom_section_limit + 1; ++i) memo_->Lines()->Add("1, -0.5");
    EXPECT_EQ(design(fir_rectangular).val, 0);
    EXPECT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(design_objects().gzmp.npol, 3);
}

// At the limit: 204 lines whose first is a factor need the inserted gain section, which no
// longer fits: refused too.
TEST_F(CustomNumerator, GainSectionPastTheLimitIsRefused)
{
    RecordingNoticeSink sink;
    type_->SetItemIndex(1);
    memo_->Lines()->Clear();
    for (int i = 0; i < custom_section_limit; ++i) memo_->Lines()->Add("1, -0.5");
    EXPECT_EQ(design(fir_rectangular).val, 0);
    EXPECT_EQ(sink.notices.size(), 1u);
    memo_->Lines()->Delete(0);
    EXPECT_EQ(design(fir_rectangular).val, 1);
    EXPECT_EQ(design_objects().gzmp.npol, custom_section_limit - 1);
}

TEST_F(CustomNumerator, TooManyPolyLinesAreRefused)
{
    RecordingNoticeSink sink;
    type_->SetItemIndex(0);
    memo_->Lines()->Clear();
    memo_->Lines()->BeginUpdate();
    for (int i = 0; i < custom_poly_line_limit + 1; ++i) memo_->Lines()->Add("1");
    memo_->Lines()->EndUpdate();
    EXPECT_EQ(design(fir_rectangular).val, 0);
    EXPECT_EQ(sink.notices.size(), 1u);
}

TEST_F(CustomNumerator, OtherDefinitionsTakeTheFirRoad)
{
    def_->SetItemIndex(0);
    norder = 9;
    const polyL& m = design(fir_matched);
    EXPECT_EQ(m.or, 9);
    EXPECT_EQ(m.co[4], 0.1L);
}

TEST(PolyText, HighestPowerFirst)
{
    const polyl p = parse_poly_text("1, -2 3");
    ASSERT_EQ(p.or, 2);
    EXPECT_EQ(p.co[2], 1);
    EXPECT_EQ(p.co[1], -2);
    EXPECT_EQ(p.co[0], 3);
    const polyl z = parse_poly_text("  ");
    EXPECT_EQ(z.or, 0);
    EXPECT_EQ(z.co[0], 0);
}

}  // namespace

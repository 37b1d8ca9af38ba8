// The frequency and S-parameter fills against scipy's freqs, freqz and group_delay and the
// lossless identity.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "graph/freq_response.h"
#include "platform/controls.h"
#include "graph_reference.inc"
#include "graph_test_support.h"

namespace {

using namespace graph_test;

// Writes the global graph range, so a graph_guard must already exist: its constructor clears
// logdef, and its destructor puts the former values back. The limits are angular frequencies.
void log_range(double lo, double hi, int points)
{
    minf = lo;
    maxf = hi;
    logdef = 1;
    freq_points = points;
}

TEST(ContinuousFrequencyResponse, MatchesFreqsAndTheDifferencedPhase)
{
    for (const auto& c : graph_reference::frequency_cases) {
        graph_guard guard;
        // The order matters in these tests: guard first, then the design, then the range, and the
        // fill last, because the fill takes its input from the globals.
        load_continuous(c.num, c.den, c.w0);
        log_range(c.minf, c.maxf, graph_reference::frequency_points);
        auto r = fresh_record();
        fill_continuous_freq_response(*r);
        ASSERT_TRUE(r->val) << c.name;
        EXPECT_EQ(r->type, data::frequency);
        // Five traces are counted, y[0] to y[4]: dB, degrees, delay, magnitude and radians. The
        // complex response follows them in y[5] and y[6].
        EXPECT_EQ(r->ny, 5);
        EXPECT_TRUE(r->lfreq);
        EXPECT_TRUE(r->llogx);
        EXPECT_EQ(r->npts, graph_reference::frequency_points);
        // On a logarithmic axis the ends are kept as natural logarithms.
        EXPECT_DOUBLE_EQ(r->lxmin, std::log(c.minf));
        EXPECT_DOUBLE_EQ(r->lxmax, std::log(c.maxf));
        // The delay is compared relative to its largest value, as its size varies with the time
        // scale of each case.
        const double delay_tol = 1e-6 * peak_of(c.delay);
        // npts counts intervals, so a record holds npts + 1 points and the last index is npts
        // itself.
        for (int j = 0; j <= r->npts; ++j) {
            EXPECT_NEAR(r->y[0][j], c.db[j], 1e-9) << c.name << " j " << j;
            EXPECT_NEAR(r->y[1][j], c.deg[j], 1e-8) << c.name << " j " << j;
            EXPECT_NEAR(r->y[2][j], c.delay[j], delay_tol) << c.name << " j " << j;
            EXPECT_NEAR(r->y[3][j], std::pow(10.0, c.db[j] / 20), 1e-12) << c.name;
            EXPECT_NEAR(r->y[4][j], c.deg[j] * M_PI / 180, 1e-10) << c.name;
            const std::complex<double> h(r->y[5][j], r->y[6][j]);
            EXPECT_NEAR(std::abs(h), r->y[3][j], 1e-14) << c.name;
            // The phase is wrapped to a half-open range: a negative real response reads 180, not
            // -180.
            EXPECT_GT(r->y[1][j], -180.0);
            EXPECT_LE(r->y[1][j], 180.0);
        }
    }
}

TEST(ContinuousFrequencyResponse, PointCountIsClampedAndALinearAxisInHertzHoldsHertz)
{
    // 0 and 1 are raised to 2, 9000 is cut to 5000, and the others pass unchanged.
    for (int n : {0, 1, 2, 500, 5000, 9000}) {
        graph_guard guard;
        load_continuous({1}, {1, 1}, 1);
        // Zero is a valid start because the axis is linear; on a logarithmic one it is refused.
        minf = 0;
        maxf = 2 * M_PI * 10;
        logdef = 0;
        // Changes the units of the axis but not those of the input: maxf remains in radians per
        // second, and 2 pi 10 shows as 10.
        lhz = 1;
        freq_points = n;
        auto r = fresh_record();
        fill_continuous_freq_response(*r);
        ASSERT_TRUE(r->val) << n;
        const int want = std::clamp(n, 2, 5000);
        EXPECT_EQ(r->npts, want);
        EXPECT_FALSE(r->llogx);
        EXPECT_NEAR(r->xmax, 10.0, 1e-12);
        EXPECT_EQ(r->xmin, 0.0);
        // Point j at w = j (maxf / N): |H| = 1/sqrt(1 + w^2).
        const double w = maxf * want / want;
        // The last point lies at maxf exactly, whatever the clamped count.
        EXPECT_NEAR(r->y[3][want], 1 / std::sqrt(1 + w * w), 1e-14);
        EXPECT_NEAR(r->y[2][0], 1.0, 1e-14);  // the delay of 1/(s + 1) at DC
        EXPECT_STREQ(r->xtitle, "Frequency (Hz)");
    }
}

TEST(ContinuousFrequencyResponse, VsgIncludesTheTerminationDivider)
{
    graph_guard guard;
    load_continuous({1}, {1, 1}, 1);
    log_range(0.1, 10, 10);
    implementation.passive = 1;
    // The two resistances are set both as numbers and as text in the boxes, and the two must
    // agree.
    rgvalue = 50;
    rlvalue = 150;
    // The lumped page's boxes as typed (the checks of the design entries read them).
    TForm page(nullptr);
    TEdit* source = new TEdit(&page);
    TEdit* load = new TEdit(&page);
    source->SetText("50");
    load->SetText("150");
    // These point at controls of this test. The guard was declared before the page, so it is
    // destroyed after it and puts the former pointers back.
    main_controls.GenResistor = source;
    main_controls.LoadResistor = load;
    vsg_analysis = 1;
    auto r = fresh_record();
    fill_continuous_freq_response(*r);
    ASSERT_TRUE(r->val) << (guard.notices.notices.empty() ? "" : guard.notices.notices[0].line1);
    // The divider is 150 / (50 + 150) = 0.75, and the first point is at w = 0.1, where 1 + w^2 is
    // 1.01.
    EXPECT_NEAR(r->y[3][0], 0.75 / std::sqrt(1 + 0.01), 1e-14);
}

TEST(ContinuousFrequencyResponse, ARangeErrorOrAnInvalidDesignLeavesTheRecordStale)
{
    graph_guard guard;
    load_continuous({1}, {1, 1}, 1);
    // A logarithmic axis cannot start at 0, so the fill reports it and leaves val at 0.
    log_range(0, 10, 10);
    auto r = fresh_record();
    fill_continuous_freq_response(*r);
    EXPECT_FALSE(r->val);
    ASSERT_EQ(guard.notices.notices.size(), 1u);
    EXPECT_EQ(guard.notices.notices[0].line1, "Initial Frequency Is 0.");
    // With the range valid again, the design's own flag is the one remaining reason to refuse.
    log_range(0.1, 10, 10);
    gs.val = 0;
    fill_continuous_freq_response(*r);
    EXPECT_FALSE(r->val);
}

TEST(DiscreteFrequencyResponse, MatchesFreqzAndGroupDelay)
{
    const auto& c = graph_reference::discrete_frequency;
    for (int form = 0; form < 2; ++form) {
        graph_guard guard;
        load_discrete(c.num, c.den, c.ts, 100);
        // load_discrete resets the param block and sets bilin, so this has to come after it.
        // Cascade and parallel form describe one function, hence both passes are held to the same
        // reference.
        if (form == 1) gz.param.bilin = 0;  // the parallel form of an invariant transform
        log_range(c.minf, c.maxf, graph_reference::frequency_points);
        auto r = fresh_record();
        fill_discrete_freq_response(*r);
        ASSERT_TRUE(r->val);
        EXPECT_STREQ(r->caption, "Discrete Frequency Response");
        const double delay_tol = 1e-9 * peak_of(c.delay);
        for (int j = 0; j <= r->npts; ++j) {
            EXPECT_NEAR(r->y[0][j], c.db[j], 1e-8) << form << " j " << j;
            EXPECT_NEAR(r->y[1][j], c.deg[j], 1e-7) << form << " j " << j;
            EXPECT_NEAR(r->y[2][j], c.delay[j], delay_tol) << form << " j " << j;
        }
    }
}

TEST(DiscreteFrequencyResponse, FirTapsHaveTheirLinearPhaseDelay)
{
    graph_guard guard;
    // The ratio is just a filler: with fir set, the response comes from the taps in gzfir.
    load_discrete({1}, {1}, 1e-3, 100);
    gz.param.fir = 1;
    gzfir = polyL(4);
    // Symmetric taps of order 4 delay by 2 samples at any frequency, here 2 * 1e-3 s. The range
    // ends at w T = 1, before the gain reaches a zero.
    const double taps[] = {0.1, 0.2, 0.4, 0.2, 0.1};
    for (int i = 0; i <= 4; ++i) gzfir.co[i] = taps[i];
    log_range(1, 1000, 20);
    auto r = fresh_record();
    fill_discrete_freq_response(*r);
    ASSERT_TRUE(r->val);
    for (int j = 0; j <= r->npts; ++j) EXPECT_NEAR(r->y[2][j], 2e-3, 1e-15) << j;  // N/2 samples
    // The taps add up to 1, the gain at DC. The first point, at w T = 0.001, is below that by less
    // than 1e-6.
    EXPECT_NEAR(r->y[3][0], 1.0, 1e-5);
}

TEST(ReflectionResponse, LosslessButterworthKeepsTheIdentityAndTheTraceLayout)
{
    for (int n : {1, 3, 5}) {
        graph_guard guard;
        // Butterworth of order n at w0 = 1: G = 1/B(s), S11 = s^n/B(s).
        std::vector<double> den;
        {
            // B(s) from its poles.
            std::vector<std::complex<double>> b{1.0};
            for (int k = 0; k < n; ++k) {
                // These angles put the poles on the left half of the unit circle: n = 1 gives 180
                // degrees, n = 3 gives 120, 180 and 240.
                const double th = M_PI * (2 * k + n + 1) / (2 * n);
                const std::complex<double> p(std::cos(th), std::sin(th));
                std::vector<std::complex<double>> next(b.size() + 1);
                for (std::size_t i = 0; i < b.size(); ++i) {
                    // Multiplies b by (s - p), constant term first: the s part moves each
                    // coefficient up one power, the -p part stays in place.
                    next[i + 1] += b[i];
                    next[i] -= p * b[i];
                }
                b = next;
            }
            // The poles are real or in conjugate pairs, so the imaginary parts cancel but for
            // rounding. Order 3 gives 1, 2, 2, 1.
            for (const auto& x : b) den.push_back(x.real());
        }
        load_continuous({1}, den, 1);
        std::vector<double> num(den.size(), 0.0);
        num.back() = 1;
        // load_continuous sets up G alone. The reflection function needs its own whole form in ro
        // and its sections in robiq.
        ro = poly2l(poly_of(num), poly_of(den));
        ro.val = 1;
        robiq = to_sections(ro);
        log_range(0.1, 10, 50);
        auto r = fresh_record();
        fill_reflection_response(*r);
        ASSERT_TRUE(r->val) << n;
        EXPECT_EQ(r->type, data::reflection);
        EXPECT_TRUE(r->ltrace3);
        EXPECT_TRUE(r->lnodelay3);
        for (int j = 0; j <= r->npts; ++j) {
            // The complex values start at y[6] here, one place later than in a frequency record,
            // because S11 has a magnitude trace of its own in y[4].
            const std::complex<double> s21(r->y[6][j], r->y[7][j]);
            const std::complex<double> s11(r->y[8][j], r->y[9][j]);
            // A lossless network reflects what it does not pass: 1 / (1 + w^2n) and w^2n / (1 +
            // w^2n) add up to 1.
            EXPECT_NEAR(std::norm(s21) + std::norm(s11), 1.0, 1e-12) << n << " j " << j;
            EXPECT_NEAR(r->y[3][j], std::abs(s21), 1e-15);
            EXPECT_NEAR(r->y[4][j], std::abs(s11), 1e-15);
            EXPECT_NEAR(r->y[0][j], 20 * std::log10(std::abs(s21)), 1e-9);
            // The same logarithmic spacing as the fill's, from 0.1 over a ratio of 100 in 50
            // steps: j = 25 gives w = 1, where |S21|^2 is one half.
            const double w = std::exp(std::log(0.1) + j * std::log(100.0) / 50);
            EXPECT_NEAR(std::norm(s21), 1 / (1 + std::pow(w, 2 * n)), 1e-12) << n << " j " << j;
        }
    }
}

}  // namespace

#include "circuit/circuit.h"

namespace {

using namespace graph_test;

// The S-parameter record of a Butterworth design against the doubly terminated LC ladder that
// realises it, analysed by the circuit model (whose load voltages tests/export/ngspice_test.cpp
// checks against ngspice's AC analysis): S21 = 2 (V_L / V_S) sqrt(R_S / R_L) at ten frequencies.
TEST(ReflectionResponse, S21IsTheTransmissionOfTheTerminatedLadder)
{
    graph_guard guard;
    constexpr int n = 3;
    constexpr long double R = 50, wc = 2 * M_PI * 1e6;
    auto c = std::make_unique<circuit>();
    c->rg = c->rl = R;
    c->src = 'V';
    c->param.cutfr = static_cast<double>(wc);
    for (int k = 1; k <= n; ++k) {
        // The normalised Butterworth element values, 1, 2, 1 for order 3. The odd ones become
        // series inductors g R / wc, about 7.96 uH, and the even one a shunt capacitor g / (R wc),
        // about 6.37 nF.
        const long double g = 2 * std::sin((2 * k - 1) * M_PI / (2 * n));
        const bool series = k % 2 == 1;
        c->typ[k] = series ? circuit::inductor : circuit::capacitor;
        c->ori[k] = series ? circuit::series : circuit::shunt;
        c->siz[k] = series ? g * R / wc : g / (R * wc);
    }
    c->nele = n;
    c->number_parts();
    // G(s) = wc^3 / ((s + wc)(s^2 + wc s + wc^2)), S11 = s^3 over the same denominator.
    const double w = static_cast<double>(wc);
    // The product below multiplied out, constant term first: s^3 + 2 wc s^2 + 2 wc^2 s + wc^3.
    const std::vector<double> den = {w * w * w, 2 * w * w, 2 * w, 1};
    load_continuous({w * w * w}, den, w);
    ro = poly2l(poly_of({0, 0, 0, 1}), poly_of(den));
    ro.val = 1;
    robiq = to_sections(ro);
    // From a decade below the cut-off to a decade above; 9 intervals make the ten frequencies.
    log_range(0.1 * w, 10 * w, 9);
    auto r = fresh_record();
    fill_reflection_response(*r);
    ASSERT_TRUE(r->val);
    for (int j = 0; j <= r->npts; ++j) {
        const double wj = std::exp(std::log(0.1 * w) + j * std::log(100.0) / 9);
        const complexl h = c->transfer_at(wj);
        // With equal terminations the square root is 1, leaving twice the voltage ratio: at DC the
        // load gets half the source voltage and S21 is 1.
        const std::complex<double> ladder(2 * static_cast<double>(h.re), 2 * static_cast<double>(h.im));
        const std::complex<double> s21(r->y[6][j], r->y[7][j]);
        // The difference is taken between complex numbers, so the phase has to agree as well as
        // the magnitude.
        EXPECT_NEAR(std::abs(s21 - ladder), 0.0, 1e-12) << j;
    }
}

}  // namespace

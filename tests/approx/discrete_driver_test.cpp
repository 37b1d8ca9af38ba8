// The discrete transfer-function driver: the transformation stage against closed forms and
// independent computations, the final assembly, the sin(x)/x correction and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "approx/transfer_drivers.h"
#include "numeric/number_text.h"
#include "transfer_driver_support.h"

namespace {

using namespace driver_tests;

const char* method_name(int t)
{
    static const char* names[] = {"bilinear", "matched Z", "impulse invariant", "step invariant",
                                  "FIR approx", "modified impulse", "modified step"};
    return t >= 0 && t <= 6 ? names[t] : "?";
}

std::vector<cld> roots_of(const polyl& p)
{
    std::vector<cld> out;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i) out.emplace_back(r.root[i].re, r.root[i].im);
    return out;
}

cld derivative_value(const polyl& p, cld x)
{
    cld v = 0;
    for (int j = p.or; j >= 1; --j) v = v * x + cld(p.co[j] * j);
    return v;
}

// G(z) as the chosen method maps the G(s) the continuous driver left, computed here from the
// poles and residues of G(s) (or by the substitution, for the bilinear transformation).
cld expected_gz(int method, long double T, cld z)
{
    const long double lead_ratio = gs.num.or == gs.den.or ? gs.num.co[gs.num.or] / gs.den.co[gs.den.or] : 0.0L;
    const std::vector<cld> poles = roots_of(gs.den);
    switch (method) {
    case 0: return rational_value(gs, (2.0L / T) * (z - 1.0L) / (z + 1.0L));
    case 2: {
        cld v = lead_ratio;
        for (const cld p : poles) {
            const cld r = poly_value(gs.num, p) / derivative_value(gs.den, p);
            v += T * r * z / (z - std::exp(p * T));
        }
        return v;
    }
    default: {  // step invariant
        cld v = rational_value(gs, cld(0)) * z / (z - 1.0L);
        for (const cld p : poles) {
            const cld r = poly_value(gs.num, p) / derivative_value(gs.den, p);
            v += (r / p) * z / (z - std::exp(p * T));
        }
        return v * (z - 1.0L) / z;
    }
    }
}

// The class's reference point of the modified invariant forms.
cld reference_point(filter_class c, long double fo, long double T)
{
    switch (c) {
    case filter_class::high: return cld(-1);
    case filter_class::band: return std::exp(cld(0, fo * T));
    default: return cld(1);
    }
}

struct digital_case {
    int type;
    filter_class cls;
    int order;
    int method;
};

void expect_sections_match(const char* what)
{
    for (const cld z : {std::exp(cld(0, 0.05L)), std::exp(cld(0, 1.0L)), cld(0.5L, 0.3L)}) {
        const cld want = rational_value(gz, z);
        const long double scale = std::max(std::abs(want), 1e-3L);
        EXPECT_LT(std::abs(transfer_test::value_of(gzmp, z) - want) / scale, 1e9L * eps) << what << " cascade";
        if (!gzms.repr) {
            EXPECT_LT(std::abs(transfer_test::value_of(gzms, z) - want) / scale, 1e9L * eps) << what << " parallel";
        }
    }
    for (int i = 1; i <= gzmp.npol; ++i) EXPECT_EQ(gzmp.section[i].num.co[gzmp.section[i].num.or], 1.0L) << what;
    EXPECT_EQ(gzmp.section[0].num.co[0], gzmp.k) << what;
}

TEST(DiscreteDriver, EveryTransformationOfEveryClassFromTheMainWindowValues)
{
    std::vector<digital_case> cases;
    for (int type : {2, 3})
        for (filter_class c : {filter_class::low, filter_class::high, filter_class::band, filter_class::stop})
            for (int m : {0, 1, 2, 3, 5, 6}) cases.push_back({type, c, c == filter_class::low ? 3 : 2, m});
    for (const digital_case& c : cases) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        const long double fo = 1000.0L;
        const long double b = 300.0L;
        const long double T = 1e-4L;
        driver_design(c.type, c.cls, c.order, static_cast<double>(fo), static_cast<double>(b), static_cast<double>(T));
        digital_transform = c.method;
        gz.sigdig = 6;
        gz.zoom = 1;
        gz.flag = 1;
        compute_discrete_transfer();
        const std::string what = std::string(class_name(c.cls)) + " type " + std::to_string(c.type) + " " +
                                 method_name(c.method);
        // A sampled impulse or step response of a high pass or band stop folds back over the whole
        // band: those forms are refused with their reason (InvariantFormsRefuseHighPassesAndBandStops).
        if ((c.cls == filter_class::high || c.cls == filter_class::stop) && c.method != 0 && c.method != 1) {
            EXPECT_EQ(gz.val, 0) << what;
            ASSERT_EQ(sink.notices.size(), 1u) << what;
            EXPECT_EQ(sink.notices[0].line1, "Impulse and Step Invariant Transformations") << what;
            continue;
        }
        ASSERT_EQ(gz.val, 1) << what << (sink.notices.empty() ? "" : " notice: " + sink.notices[0].line1);
        EXPECT_STREQ(gz.caption, "Discrete Transfer Function") << what;
        EXPECT_STREQ(gz.timestamp, "Tue Dec 15 14:07 2026");
        EXPECT_EQ(gz.sigdig, 6);
        EXPECT_EQ(gz.param.sigdig, 6);
        EXPECT_EQ(gz.zoom, 1);
        EXPECT_EQ(gz.flag, 1);
        EXPECT_EQ(gz.param.z, 1);
        EXPECT_EQ(gzmp.meml[1].param, gz.param);
        EXPECT_EQ(gzmp.sumvsprod, 0);
        EXPECT_EQ(gzms.sumvsprod, 1);
        expect_sections_match(what.c_str());
        if (c.method == 5 || c.method == 6) {
            const cld z0 = reference_point(c.cls, fo, T);
            EXPECT_NEAR(static_cast<double>(std::abs(rational_value(gz, z0))), 1.0, 1e-12) << what;
            continue;
        }
        if (c.method == 1) {
            // Matched Z: the poles of G(z) are exp(p T) of the poles p of G(s).
            std::vector<cld> images;
            for (const cld p : roots_of(gs.den)) images.push_back(std::exp(p * T));
            const polyl want = transfer_test::poly_of_roots(images);
            ASSERT_EQ(gz.den.or, want.or) << what;
            const long double lead = gz.den.co[gz.den.or];
            for (int j = 0; j <= want.or; ++j)
                EXPECT_NEAR(static_cast<double>(gz.den.co[j] / lead), static_cast<double>(want.co[j]), 1e-14) << what;
            continue;
        }
        for (const cld z : {std::exp(cld(0, 0.02L)), std::exp(cld(0, 0.1L)), std::exp(cld(0, 0.7L)), cld(1.3L, 0.4L)}) {
            const cld want = expected_gz(c.method, T, z);
            // |G| is at most about 1: near a notch the error is measured against that level.
            const long double scale = std::max(std::abs(want), 1.0L);
            EXPECT_LT(std::abs(rational_value(gz, z) - want) / scale, 1e8L * eps) << what << " z " << z;
        }
    }
}

TEST(DiscreteDriver, BilinearButterworthAtAQuarterOfTheSampleRate)
{
    // Second-order Butterworth, prewarped cut-off at fs/4: b = (1, 2, 1)/(2 + sqrt 2),
    // a = (1, 0, (2 - sqrt 2)/(2 + sqrt 2)).
    driver_state_guard guard;
    const long double T = 1e-3L;
    const long double wc = std::numbers::pi_v<long double> / (2.0L * T);
    driver_design(2, filter_class::low, 2, static_cast<double>(wc), 1.0, static_cast<double>(T));
    prewarp = 1;
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    ASSERT_EQ(gz.den.or, 2);
    ASSERT_EQ(gz.num.or, 2);
    const long double r2 = std::sqrt(2.0L);
    const long double lead = gz.den.co[2];
    const long double b0 = 1.0L / (2.0L + r2);
    const long double want_num[] = {b0, 2 * b0, b0};
    const long double want_den[] = {(2.0L - r2) / (2.0L + r2), 0.0L, 1.0L};
    for (int j = 0; j <= 2; ++j) {
        EXPECT_NEAR(static_cast<double>(gz.num.co[j] / lead), static_cast<double>(want_num[j]), 1e-13);
        EXPECT_NEAR(static_cast<double>(gz.den.co[j] / lead), static_cast<double>(want_den[j]), 1e-13);
    }
}

TEST(DiscreteDriver, PrewarpedBandDesignsHaveTheirEdgesWhereTheyWereTyped)
{
    // Edges 800 and 1250 rad/s at T = 1 ms (near a sixth of the sample rate), typed as two
    // corners or as the centre 1000 rad/s and the width 450 rad/s: the digital response is at
    // the half-power level at both edges. (A centre prewarped on its own put the edges of the
    // centre-and-width entry off by up to 0.5 %.)
    for (const bool corners : {true, false}) {
        for (filter_class c : {filter_class::band, filter_class::stop}) {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            driver_design(2, c, 2, 1000.0, 450.0, 1e-3);
            pass_frequency_entered = band_width_entered = corners ? 0 : 1;
            lower_band_edge_entered = upper_band_edge_entered = corners ? 1 : 0;
            bw1 = 800.0;
            bw2 = 1250.0;
            prewarp = 1;
            compute_discrete_transfer();
            const std::string what = std::string(class_name(c)) + (corners ? " corners" : " centre");
            ASSERT_EQ(gz.val, 1) << what << (sink.notices.empty() ? "" : " " + sink.notices[0].line1);
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_NEAR(bw1, 800.0, 1e-9) << what;
            EXPECT_NEAR(bw2, 1250.0, 1e-9) << what;
            EXPECT_EQ(prewarp, 1);
            for (const long double w : {800.0L, 1250.0L}) {
                const long double m = std::abs(rational_value(gz, std::exp(cld(0, w * 1e-3L))));
                EXPECT_NEAR(static_cast<double>(m * m), 0.5, 1e-12) << what << " edge " << static_cast<double>(w);
            }
        }
    }
}

// The band 0.1-0.15 cycles/sample (sample interval 1 s), third-order Butterworth, typed as two
// edges or as the centre (their geometric mean) and the width: G(z) is scipy's
// butter(3, [0.2, 0.3], btype) coefficient for coefficient. (With the centre prewarped on its
// own the centre-and-width entry put the pass band at 0.099456-0.149523 cycles/sample.)
TEST(DiscreteDriver, PrewarpedBandsMatchScipyWhicheverWayTheBandIsTyped)
{
    struct reference {
        filter_class cls;
        long double b[7];  // descending powers of z, over a monic denominator
        long double a[7];
    };
    const reference refs[] = {
        {filter_class::band,
         {0.00289819463372143L, 0, -0.0086945839011643L, 0, 0.0086945839011643L, 0, -0.00289819463372143L},
         {1, -3.8474270474086145L, 7.334250985050089L, -8.30314933045268L, 5.94206986852125L,
          -2.5240378746805767L, 0.5320753683120917L}},
        {filter_class::stop,
         {0.7294407226390824L, -3.1333313976810753L, 6.674757388302634L, -8.407951457179724L,
          6.674757388302636L, -3.133331397681078L, 0.7294407226390831L},
         {1, -3.847427047408614L, 7.334250985050089L, -8.303149330452683L, 5.942069868521251L,
          -2.5240378746805776L, 0.5320753683120919L}},
    };
    const long double low = two_pi * 0.1L;
    const long double high = two_pi * 0.15L;
    for (const reference& r : refs) {
        for (const bool corners : {true, false}) {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            driver_design(2, r.cls, 3, static_cast<double>(std::sqrt(low * high)), static_cast<double>(high - low), 1.0);
            pass_frequency_entered = band_width_entered = corners ? 0 : 1;
            lower_band_edge_entered = upper_band_edge_entered = corners ? 1 : 0;
            bw1 = static_cast<double>(low);
            bw2 = static_cast<double>(high);
            prewarp = 1;
            compute_discrete_transfer();
            const std::string what = std::string(class_name(r.cls)) + (corners ? " corners" : " centre");
            ASSERT_EQ(gz.val, 1) << what << (sink.notices.empty() ? "" : " " + sink.notices[0].line1);
            ASSERT_EQ(gz.den.or, 6) << what;
            ASSERT_LE(gz.num.or, 6) << what;
            const long double lead = gz.den.co[6];
            for (int k = 0; k <= 6; ++k) {
                const long double num = 6 - k <= gz.num.or ? gz.num.co[6 - k] : 0.0L;
                EXPECT_NEAR(static_cast<double>(num / lead), static_cast<double>(r.b[k]), 1e-12) << what << " b" << k;
                EXPECT_NEAR(static_cast<double>(gz.den.co[6 - k] / lead), static_cast<double>(r.a[k]), 1e-12)
                    << what << " a" << k;
            }
        }
    }
}

TEST(DiscreteDriver, AValidGzIsKeptAndCopiesRefreshOnlyWhenAsked)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 3, 1000.0, 1.0, 1e-4);
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    EXPECT_EQ(gzlcl.val, 0);  // the frequency and time commands leave the copies alone
    gzmp.section[1].den.co[0] = 4321.0L;
    gz.timestamp[0] = 'X';
    compute_discrete_transfer();
    EXPECT_EQ(gzmp.section[1].den.co[0], 4321.0L);
    EXPECT_STREQ(gz.timestamp, "Tue Dec 15 14:07 2026");
    update_gz_copies = 1;
    compute_discrete_transfer();
    EXPECT_EQ(gzlcl.val, 1);
    EXPECT_EQ(gzmplcl.section[1].den.co[0], 4321.0L);
    EXPECT_EQ(gzmpdef.npol, gzmp.npol);
    EXPECT_EQ(gzmlcl.npol, 1);
    EXPECT_STREQ(gzmslcl.meml[1].caption, gz.caption);
    EXPECT_EQ(gzdef.val, 1);
}

// A sample rate far above the design's frequencies leaves G(z) a numerator that cancels or
// underflows to zero in 80 bits; such a G(z) was marked valid (a response of zero everywhere).
// Each is refused with one notice, and the same design at a lower rate stands. The invariant
// forms sum their sections in multi-precision now: the eighth-order band pass keeps its gain at
// 1e-4 s (its cascade within 5e-10 of the sections' peak), and at the faster rates, where the
// cascade derived from the sum keeps no digits, it is refused with that figure.
TEST(DiscreteDriver, AGzWithoutGainIsRefused)
{
    struct case_ {
        int type;
        filter_class cls;
        int order;
        int method;
        double refused_T;
        double kept_T;
        const char* why = "The Result Has No Gain";  // the start of the refusal's second line
    };
    const case_ cases[] = {
        // impulse invariant: the cascade derived from the sum keeps no digits
        {2, filter_class::band, 8, 2, 1e-6, 1e-4, "The Cascade Misses the Sections by "},
        {3, filter_class::band, 10, 2, 1e-6, 1e-3, "The Cascade Misses the Sections by "},
        {2, filter_class::low, 20, 6, 1e-10, 1e-4},    // modified step invariant
        {2, filter_class::low, 20, 0, 1e-300, 1e-4},   // bilinear: the section gains underflow
    };
    for (const case_& c : cases) {
        for (const double T : {c.kept_T, c.refused_T}) {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            driver_design(c.type, c.cls, c.order, 1000.0, 333.0, T);
            digital_transform = c.method;
            const std::string what = std::string(class_name(c.cls)) + " " + method_name(c.method) +
                                     " order " + std::to_string(c.order) + " T " + std::to_string(T);
            // A rate more than 10000 times the band is refused by the design rules of the digital page
            // before any G(z) is built; past them (the pass's checks taken as done) the gate
            // below still refuses what such a rate gives.
            if (1 / T > 10000 * 1000.0 / (2 * 3.14159265358979)) {
                compute_discrete_transfer();
                EXPECT_EQ(gz.val, 0) << what;
                ASSERT_EQ(sink.notices.size(), 1u) << what;
                EXPECT_EQ(sink.notices[0].line1, "Sample Rate Must Be Less Than") << what;
                sink.notices.clear();
                spec_checked = true;
                notice_shown = 0;
            }
            compute_discrete_transfer();
            ASSERT_EQ(gs.val, 1) << what;
            if (T == c.kept_T) {
                EXPECT_EQ(gz.val, 1) << what << (sink.notices.empty() ? "" : " " + sink.notices[0].line1 + " / " + sink.notices[0].line2);
                continue;
            }
            EXPECT_EQ(gz.val, 0) << what;
            ASSERT_EQ(sink.notices.size(), 1u) << what;
            EXPECT_EQ(sink.notices[0].title, "Error!") << what;
            EXPECT_EQ(sink.notices[0].line1, "Algorithm Failed") << what;
            EXPECT_EQ(sink.notices[0].line2.rfind(c.why, 0), 0u) << what << ": " << sink.notices[0].line2;
        }
    }
}

// The refusal of an invariant design whose cascade keeps no digits names only changes the
// program tried and that deliver the design: the rate it names (three figures, as typed) gives a
// G(z), and "Use Bilinear" is named exactly where the bilinear design at the entered rate is
// delivered.
// Sets up a design at the sample interval T for the method, short of compute_discrete_transfer.
using design_at = std::function<void(double T, int method)>;

// Whether the design set up at T by the method comes out as a G(z); with `quiet`, also that no
// notice was shown on the way.
bool delivered(const design_at& design, double T, int method, bool quiet)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    design(T, method);
    compute_discrete_transfer();
    return gz.val == 1 && (!quiet || sink.notices.empty());
}

// A refusal's advice of changes tried, "Lower|Raise the Sample Rate to R[ or Use Bilinear]",
// "Use Bilinear" or "No Lower|Higher Sample Rate Nor Bilinear Holds It": designed again at the
// rate named, in the direction named, it is delivered without a notice, and "Use Bilinear" is
// named exactly when the bilinear design at the rate entered is delivered.
void expect_named_changes_work(const std::string& advice, bool raise, const design_at& design, double T, int method)
{
    SCOPED_TRACE(advice);
    const std::string change = std::string(raise ? "Raise" : "Lower") + " the Sample Rate to ";
    const bool bilinear = advice.find("Use Bilinear") != std::string::npos;
    const std::string none = std::string(raise ? "No Higher" : "No Lower") + " Sample Rate Nor Bilinear Holds It";
    const std::size_t at = advice.rfind(change, 0);
    EXPECT_TRUE(at == 0 || advice == "Use Bilinear" || advice == none);
    if (at == 0) {
        const std::size_t end = advice.find(" or ");
        const std::string figure = advice.substr(change.size(), end == std::string::npos ? std::string::npos : end - change.size());
        const long double rate = parse_value(figure);
        ASSERT_GT(rate, 0.0L) << figure;
        if (raise)
            EXPECT_GT(rate, 1.0L / T);
        else
            EXPECT_LT(rate, 1.0L / T);
        EXPECT_TRUE(delivered(design, static_cast<double>(1.0L / rate), method, true)) << "at " << figure;
    }
    EXPECT_EQ(delivered(design, T, 0, false), bilinear);
}

// The bilinear design by `design` at the interval T, prewarped or not: delivered, and without a
// notice.
bool delivered_bilinear(const design_at& design, double T, bool warp)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    design(T, 0);
    prewarp = warp;
    compute_discrete_transfer();
    return gz.val == 1 && sink.notices.empty();
}

// A bilinear refusal's advice of changes tried, "Raise the Sample Rate to R[ or Prewarp]",
// "Prewarp", "No Higher Sample Rate Holds It" (prewarped) or "... Nor Prewarping Holds It":
// designed again at the rate named, with the prewarping entered, it is delivered without a notice
// and at half that rate (above the one entered) it is not; "Prewarp" is named exactly when the
// prewarped design at the rate entered is delivered.
void expect_bilinear_changes_work(const std::string& advice, const design_at& design, double T, bool warped)
{
    SCOPED_TRACE(advice);
    const std::string change = "Raise the Sample Rate to ";
    const std::string none = warped ? "No Higher Sample Rate Holds It" : "No Higher Sample Rate Nor Prewarping Holds It";
    const bool named = advice.rfind(change, 0) == 0;
    EXPECT_TRUE(named || (!warped && advice == "Prewarp") || advice == none);
    if (named) {
        const std::size_t end = advice.find(" or ");
        const std::string figure = advice.substr(change.size(), end == std::string::npos ? std::string::npos : end - change.size());
        const long double rate = parse_value(figure);
        ASSERT_GT(rate, 1.0L / T) << figure;
        EXPECT_TRUE(delivered_bilinear(design, static_cast<double>(1.0L / rate), warped)) << "at " << figure;
        if (rate / 2 > 1.0001L / T)
            EXPECT_FALSE(delivered_bilinear(design, static_cast<double>(2.0L / rate), warped)) << "at half " << figure;
        if (end != std::string::npos) EXPECT_EQ(advice.substr(end), " or Prewarp");
    }
    const bool prewarp_named = advice == "Prewarp" || (named && advice.find(" or Prewarp") != std::string::npos);
    EXPECT_EQ(!warped && delivered_bilinear(design, T, true), prewarp_named);
}

TEST(DiscreteDriver, TheInvariantRefusalNamesChangesThatWork)
{
    struct case_ {
        int type;
        filter_class cls;
        int order;
        int method;
        double T;
        bool warp = false;  // "Prewarp" checked: the bilinear design tried is prewarped
    };
    const case_ cases[] = {
        {2, filter_class::band, 8, 2, 1e-6},
        {3, filter_class::band, 10, 2, 1e-6},
        {3, filter_class::band, 10, 2, 1e-6, true},
        {3, filter_class::band, 10, 3, 1e-6},
        {3, filter_class::low, 16, 3, 1e-5},
    };
    for (const case_& c : cases) {
        const std::string what = std::string(class_name(c.cls)) + " " + method_name(c.method) + " order " +
                                 std::to_string(c.order) + (c.warp ? " prewarp" : "");
        const design_at design = [&c](double T, int method) {
            driver_design(c.type, c.cls, c.order, 1000.0, 333.0, T);
            digital_transform = method;
            prewarp = c.warp;
            spec_checked = true;
        };
        std::string line2;
        {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            design(c.T, c.method);
            compute_discrete_transfer();
            ASSERT_EQ(gz.val, 0) << what;
            ASSERT_EQ(sink.notices.size(), 1u) << what;
            line2 = sink.notices[0].line2;
        }
        SCOPED_TRACE(what);
        ASSERT_EQ(line2.rfind("The Cascade Misses the Sections by ", 0), 0u) << line2;
        const std::size_t colon = line2.find(": ");
        ASSERT_NE(colon, std::string::npos) << line2;
        expect_named_changes_work(line2.substr(colon + 2), false, design, c.T, c.method);
    }
}

// Impulse and step invariance of low passes sampled slowly, at 0.02 of the sample rate, against
// the exact mapping of the exact analog design (tools/invariant_mapping_reference.py, mpmath at
// 50 digits): the parallel form they are built as and the cascade derived from it within 1e-9 of
// the peak over the unit circle, from 1e-4 rad per sample to pi, and the multiplied-out G(z)
// too, or found by the window's rule not to hold them. The cascade took its zeros and its level from the multiplied-out sum, summed in
// extended precision: the tenth-order Chebyshev I was 0.39 dB (impulse) and 1.33 dB (step) low
// at d.c., the tenth-order Butterworth 2e-3.
struct mapping_point {
    long double theta, re, im;
};
struct mapping_row {
    int type, order, method;
    long double peak;
    mapping_point at[48];
};
const mapping_row mapping_rows[] = {
#include "invariant_mapping_reference.inc"
};

TEST(DiscreteDriver, InvariantDesignsMeetTheExactMapping)
{
    for (const mapping_row& r : mapping_rows) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        const double T = 1e-4;
        const double fo = 2 * 3.141592653589793238462643383279502884L * 0.02L / T;
        driver_design(r.type, filter_class::low, r.order, fo, fo, T);
        digital_transform = r.method;
        compute_discrete_transfer();
        const std::string what = std::string(r.type == 2 ? "Butterworth " : "Chebyshev I ") + std::to_string(r.order) +
                                 " " + method_name(r.method);
        ASSERT_EQ(gz.val, 1) << what << (sink.notices.empty() ? "" : " " + sink.notices[0].line1 + " / " + sink.notices[0].line2);
        long double parallel = 0, cascade = 0, whole = 0;
        for (const mapping_point& p : r.at) {
            const complexl z(std::cos(p.theta), std::sin(p.theta));
            const complexl truth(p.re, p.im);
            parallel = std::max(parallel, abs(gzms.evaluate(z) - truth) / r.peak);
            cascade = std::max(cascade, abs(gzmp.evaluate(z) - truth) / r.peak);
            whole = std::max(whole, abs(gz.evaluate(z) - truth) / r.peak);
        }
        EXPECT_LE(parallel, 1e-9L) << what;
        EXPECT_LE(cascade, 1e-9L) << what;
        // The multiplied-out G(z) cannot hold such a design in extended coefficients (6.4e-6 of
        // the peak at order 10, 0.32 at order 16): it must then be one the window does not offer.
        if (whole > 1e-9L) EXPECT_GT(departure_from_sections(gz, gzms).peak_error, invariant_peak_tolerance) << what;
    }
}

// A negative interval is refused as no rate; an interval of 0 is a rate beyond every finite one
// ("1e999" typed), refused as far too high rather than as zero.
TEST(DiscreteDriver, RefusesANonPositiveSampleInterval)
{
    const std::pair<double, notice> cases[] = {
        {-1e-3, notice{"ERROR!", "Sample Rate Cannot be Zero", "", false}},
        {0.0, notice{"ERROR!", "Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency", true}},
    };
    for (const auto& [T, expected] : cases) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(2, filter_class::low, 3, 1000.0, 1.0, T);
        compute_discrete_transfer();
        EXPECT_EQ(gz.val, 0) << T;
        ASSERT_EQ(sink.notices.size(), 1u) << T;
        EXPECT_EQ(sink.notices[0], expected) << T;
    }
}

// "ActZ" with a denominator (none of the FIR form's empty box) defines no G(z): no result, and a
// notice that says why instead of an empty silence.
TEST(DiscreteDriver, CustomActZWithADenominatorGivesNoResultAndSaysWhy)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    driver_design(7, filter_class::low, 3, 1000.0, 1.0, 1e-4);
    TForm form(nullptr);
    auto* cusdef = new TRadioGroup(&form);
    for (const char* s : {"Proto S", "Act S", "ActZ"}) cusdef->Items()->Add(s);
    cusdef->SetItemIndex(2);
    main_controls.CusDef = cusdef;
    gz.param.cutfr = 77.0;
    compute_discrete_transfer();
    main_controls.CusDef = nullptr;
    EXPECT_EQ(gz.val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "ActZ Defines an FIR Filter by Its Numerator Alone");
    EXPECT_EQ(sink.notices[0].line2, "Clear the Denominator Box, or Use Proto S or Act S");
    EXPECT_EQ(gz.param.cutfr, 77.0);
    EXPECT_EQ(gz.num.co[0], 1.0L);
}

// G(s) = 1/(s + 1)^2 (or the den given) published as valid, with repeated poles flagged.
void publish_gs(const polyl& den, bool repeated)
{
    gs.clear();
    gs.num = polyl_one;
    gs.den = den;
    fill_param_from_main(gs.param);
    gsmp.from_rational(gs);
    gsmp.meml[1] = gs;
    if (!repeated) gsms.to_parallel(gsmp, gs);
    gsmp.repr = gsms.repr = repeated;
    gs.val = 1;
}

TEST(DiscreteDriver, InvariantFormsRefuseRepeatedPolesTheModifiedFormsAcceptThem)
{
    polyl den(2);
    den.co[0] = 1;
    den.co[1] = 2;
    den.co[2] = 1;
    for (int method : {2, 3, 5, 6}) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(2, filter_class::low, 2, 1.0, 1.0, 0.1);
        digital_transform = method;
        publish_gs(den, true);
        gzms.npol = 0;
        gzms.k = 5.0L;  // a mark the modified forms leave alone
        compute_discrete_transfer();
        if (method == 2 || method == 3) {
            EXPECT_EQ(gz.val, 0) << method;
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], (notice{"Error", "Impulse and Step Invariant Transformations",
                                               "Do Not Support Repeated Poles", true}));
        } else {
            EXPECT_EQ(gz.val, 1) << method;
            EXPECT_EQ(gzms.k, 5.0L);
            EXPECT_EQ(gzms.repr, 1);
            EXPECT_EQ(gzmp.repr, 1);
            EXPECT_NEAR(static_cast<double>(std::abs(rational_value(gz, cld(1)))), 1.0, 1e-15);
        }
    }
}

// The invariant forms sample a response that must have died out below the Nyquist frequency. A
// high pass or band stop has not: scipy's freqz of the coefficients these forms gave for a
// fifth-order 0.5 dB Chebyshev high pass at 10 kHz, 48 kHz sampling, reads +12.3 dB (impulse),
// -10.2 dB (step), +29.1 dB (impulse, modified) and +4.1 dB (step, modified) at the pass-band edge
// where the design has -0.5 dB. Each is refused with its reason; a low pass and a band pass by
// the impulse-invariant form and a high pass by the bilinear transform are still designed (the
// modified impulse-invariant low pass at this rate is 3.15 dB off its design, and refused by the
// pass-band rule: SampledFormsThatMissTheirDesignAreRefused).
TEST(DiscreteDriver, InvariantFormsRefuseHighPassesAndBandStops)
{
    struct row {
        filter_class c;
        int method;
        bool refused;
    };
    const double wc = 2 * M_PI * 10e3;
    for (const row r : {row{filter_class::high, 2, true}, row{filter_class::high, 3, true}, row{filter_class::high, 5, true},
                        row{filter_class::high, 6, true}, row{filter_class::stop, 2, true}, row{filter_class::stop, 6, true},
                        row{filter_class::low, 2, false}, row{filter_class::band, 2, false}, row{filter_class::high, 0, false}}) {
        SCOPED_TRACE(std::string(class_name(r.c)) + " by method " + std::to_string(r.method));
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(2, r.c, 5, wc, 2 * M_PI * 4e3, 1.0 / 48e3);
        digital_transform = r.method;
        compute_continuous_transfer();
        ASSERT_EQ(gs.val, 1);
        compute_discrete_transfer();
        if (r.refused) {
            EXPECT_EQ(gz.val, 0);
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], (notice{"Error", "Impulse and Step Invariant Transformations",
                                               "Alias a High Pass or Band Stop: Use Bilinear or Matched Z", true}));
        } else {
            EXPECT_EQ(gz.val, 1);
            EXPECT_TRUE(sink.notices.empty());
        }
    }
}

// Matched Z and the invariant forms approximate the design; sampled too slowly they depart from
// it over the pass band, and what departs by more than 0.5 dB is refused with the figure and the
// frequency. The figures are tools/sampled_transform_departure.py's (scipy: residues, zoh and
// exp(sT) mapping worked out afresh for the fifth-order Butterworth low pass at 10 kHz and band
// pass 8.198-12.198 kHz), the worst of 257 points over the band, edges included, as here.
TEST(DiscreteDriver, SampledFormsThatMissTheirDesignAreRefused)
{
    struct row {
        filter_class c;
        int method;
        double rate;
        double scipy_db;  // the worst departure over the pass band
    };
    const row rows[] = {
        {filter_class::low, 2, 200e3, 0.0000},  {filter_class::low, 3, 200e3, 0.0357},
        {filter_class::low, 1, 200e3, 0.1787},  {filter_class::low, 5, 200e3, 0.1787},
        {filter_class::low, 6, 200e3, 0.0356},  {filter_class::low, 2, 48e3, 0.0084},
        {filter_class::low, 3, 48e3, 0.6293},   {filter_class::low, 1, 48e3, 3.1461},
        {filter_class::low, 5, 48e3, 3.1461},   {filter_class::low, 6, 48e3, 0.5277},
        {filter_class::low, 2, 25e3, 1.8020},   {filter_class::low, 3, 25e3, 1.4649},
        {filter_class::low, 1, 25e3, 12.0266},  {filter_class::band, 2, 200e3, 0.0000},
        {filter_class::band, 3, 200e3, 0.0532}, {filter_class::band, 1, 200e3, 0.0882},
        {filter_class::band, 2, 48e3, 0.0002},  {filter_class::band, 3, 48e3, 0.9432},
        {filter_class::band, 1, 48e3, 1.9060},  {filter_class::band, 2, 25e3, 3.4887},
    };
    const double wc = 2 * M_PI * 10e3;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(class_name(r.c)) + " " + method_name(r.method) + " at " + std::to_string(r.rate));
        const design_at design = [&r, wc](double T, int method) {
            driver_design(2, r.c, 5, wc, 2 * M_PI * 4e3, T);
            digital_transform = method;
            compute_continuous_transfer();
        };
        driver_state_guard guard;
        RecordingNoticeSink sink;
        design(1.0 / r.rate, r.method);
        ASSERT_EQ(gs.val, 1);
        compute_discrete_transfer();
        if (r.scipy_db <= 0.5) {
            EXPECT_EQ(gz.val, 1);
            for (const notice& n : sink.notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
            continue;
        }
        EXPECT_EQ(gz.val, 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        const notice& n = sink.notices[0];
        EXPECT_EQ(n.title, "Error");
        expect_named_changes_work(n.line2, true, design, 1.0 / r.rate, r.method);
        const std::size_t by = n.line1.find(" Misses the Design by ");
        ASSERT_NE(by, std::string::npos) << n.line1;
        const double figure = std::stod(n.line1.substr(by + 22));
        EXPECT_NEAR(figure, r.scipy_db, 0.011) << n.line1;
        EXPECT_NE(n.line1.find(" dB at "), std::string::npos) << n.line1;
    }
}

TEST(DiscreteDriver, StepInvariantRefusesAPoleAtTheOriginBesideOthers)
{
    polyl integrator(1);
    integrator.co[1] = 2;  // 2 s: accepted
    polyl mixed(2);
    mixed.co[1] = 1;
    mixed.co[2] = 1;  // s (s + 1): refused
    struct sc {
        const polyl* den;
        int method;
        bool refused;
    };
    for (const sc c : {sc{&integrator, 3, false}, sc{&mixed, 3, true}, sc{&mixed, 6, true}}) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(2, filter_class::low, 2, 1.0, 1.0, 0.1);
        digital_transform = c.method;
        publish_gs(*c.den, false);
        compute_discrete_transfer();
        EXPECT_EQ(gz.val, c.refused ? 0 : 1);
        if (c.refused) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], (notice{"Error", "Step Invarient Transformation",
                                               "Does Not Support This Tranfser Function", true}));
        } else {
            // The integrator b/s becomes b T/(z - 1).
            EXPECT_EQ(gz.den.or, 1);
            EXPECT_NEAR(static_cast<double>(gz.num.co[0] / gz.den.co[1]), 0.5 * 0.1, 1e-15);
            EXPECT_NEAR(static_cast<double>(gz.den.co[0] / gz.den.co[1]), -1.0, 1e-15);
        }
    }
}

TEST(DiscreteDriver, AnUnknownMethodGivesNoStaleResult)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 3, 1000.0, 1.0, 1e-4);
    digital_transform = 9;
    compute_discrete_transfer();
    EXPECT_EQ(gz.val, 0);
}

// ---- sin(x)/x correction ---------------------------------------------------------------------

TEST(SinxCorrection, HasUnitGainAtDcAndTheTabulatedRoots)
{
    for (sinx_form form : {sinx_form::recursive, sinx_form::fir})
        for (int item = 0; item <= 2; ++item) {
            const poly2l c = build_sinx_correction(item, form);
            EXPECT_EQ(c.num.or, item + 1);
            EXPECT_EQ(c.den.or, item + 1);
            EXPECT_NEAR(static_cast<double>(std::abs(rational_value(c, cld(1)))), 1.0, 8 * std::numeric_limits<double>::epsilon());
            if (form == sinx_form::fir) {
                for (int j = 0; j <= item; ++j) EXPECT_EQ(c.den.co[j], 0.0L);  // poles at the origin
            }
        }
    const poly2l r1 = build_sinx_correction(0, sinx_form::recursive);
    EXPECT_EQ(r1.num.co[0], 0.0L);
    EXPECT_NEAR(static_cast<double>(-r1.den.co[0] / r1.den.co[1]), -0.16, 1e-16);
    const poly2l f1 = build_sinx_correction(0, sinx_form::fir);
    EXPECT_NEAR(static_cast<double>(-f1.num.co[0] / f1.num.co[1]), 0.16 / 1.16, 1e-16);
    for (int item : {-1, 3}) {
        const poly2l u = build_sinx_correction(item, sinx_form::recursive);
        EXPECT_EQ(u.num.or, 0);
        EXPECT_EQ(u.num.co[0], 1.0L);
        EXPECT_EQ(u.den.co[0], 1.0L);
    }
}

TEST(SinxCorrection, LeavesTheDcGainOfARecursiveDesign)
{
    for (int method : {0, 1, 2, 5})
        for (int item = 0; item <= 2; ++item) {
            driver_state_guard guard;
            TForm form(nullptr);
            auto* syncor = new TRadioGroup(&form);
            for (const char* s : {"1", "2", "3"}) syncor->Items()->Add(s);
            syncor->SetItemIndex(item);
            main_controls.Syncor = syncor;
            driver_design(2, filter_class::low, 3, 1000.0, 1.0, 1e-4);
            digital_transform = method;
            compute_discrete_transfer();
            ASSERT_EQ(gz.val, 1);
            const cld plain_dc = rational_value(gz, cld(1));
            const int plain_order = gz.den.or;
            gz.val = 0;
            gz.param.lsync = 1;
            begin_pass();
            compute_discrete_transfer();
            main_controls.Syncor = nullptr;
            ASSERT_EQ(gz.val, 1);
            EXPECT_EQ(gz.den.or, plain_order + item + 1) << method_name(method) << " order " << item + 1;
            EXPECT_NEAR(static_cast<double>(std::abs(rational_value(gz, cld(1)) - plain_dc)), 0.0, 1e-12)
                << method_name(method) << " order " << item + 1;
            expect_sections_match(method_name(method));
        }
}

// ---- final assembly ---------------------------------------------------------------------------

TEST(DiscreteAssembly, CanonicalCascadeKeepsTheFunction)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 2, 1.0, 1.0, 0.1);
    gzmp.clear();
    gzmp.npol = 1;
    gzmp.k = 2.0L;
    gzmp.section[0].num.co[0] = 2.0L;
    gzmp.section[1].num = polysl(1);
    gzmp.section[1].num.co[0] = 3.0L;
    gzmp.section[1].num.co[1] = 4.0L;
    gzmp.section[1].den = polysl(1);
    gzmp.section[1].den.co[0] = -0.5L;
    gzmp.section[1].den.co[1] = 1.0L;
    assemble_discrete_transfer(true);
    EXPECT_EQ(gzmp.k, 8.0L);
    EXPECT_EQ(gzmp.section[0].num.co[0], 8.0L);
    EXPECT_EQ(gzmp.section[1].num.co[1], 1.0L);
    EXPECT_EQ(gzmp.section[1].num.co[0], 0.75L);
    EXPECT_EQ(gz.val, 1);
}

TEST(DiscreteAssembly, HandPlacedPolesMakeAnFirDesignRecursive)
{
    for (int placed : {0, 1}) {
        driver_state_guard guard;
        driver_design(2, filter_class::low, 2, 1.0, 1.0, 0.1);
        fir_mode = 1;
        itype = 8;
        gzplane.uplane[placed] = 1;
        assemble_discrete_transfer(false);
        EXPECT_EQ(itype, placed == 0 ? 3 : 8);
        EXPECT_EQ(fir_mode, placed == 0 ? 0 : 1);
        EXPECT_EQ(gz.param.fir, placed == 0 ? 0 : 1);
    }
}

}  // namespace

// A Chebyshev II or elliptic design states its stop-band attenuation; the sampled form must keep
// it, less 0.5 dB, from the typed stop edge to half the sample rate (and down to DC), measured
// from its own pass band. The figures are tools/sampled_stop_band_check.py's: scipy's own
// ellip/cheby2 (the elliptic's level from the degree equation, 50.6071 dB for order 5, 0.5 dB,
// ratio 1.5; Chebyshev II 35.7787 dB) sampled by scipy's bilinear design (fs given, edges
// prewarped) or by the impulse-invariant and matched forms built from their definitions; the
// least attenuation over the typed stop band (15 kHz up for the 10 kHz low pass, 6.667 kHz down
// for the high pass, 7.440 kHz down and 13.440 kHz up for the 8.198-12.198 kHz band pass,
// 8.755-11.422 kHz for the band stop). The prewarped bilinear band designs keep their pass
// edges, not their stop edges: at 48 kHz the lower stop edge is 8 dB short.
TEST(DiscreteDriver, SampledStopBandsThatMissTheirDesignAreRefused)
{
    struct row {
        int type;  // 4 Chebyshev II, 6 elliptic
        filter_class c;
        int method;
        double rate;
        double scipy_db;  // the least stop-band attenuation of the sampled form
        double scipy_hz;  // and where
    };
    const row rows[] = {
        {6, filter_class::low, 0, 48e3, 50.6071, 0},        {6, filter_class::high, 0, 48e3, 50.6071, 0},
        {4, filter_class::low, 0, 48e3, 35.7787, 0},        {6, filter_class::band, 0, 400e3, 50.4864, 0},
        {6, filter_class::low, 2, 48e3, 35.2271, 15000},    {6, filter_class::low, 2, 100e3, 40.7878, 15000},
        {6, filter_class::low, 2, 400e3, 47.3856, 15000},   {4, filter_class::low, 1, 100e3, 34.2728, 50000},
        {6, filter_class::band, 0, 48e3, 42.1880, 7440.3},  {6, filter_class::band, 2, 100e3, 45.5652, 7440.3},
        {6, filter_class::stop, 0, 48e3, 41.0195, 8755.2},
    };
    const double wc = 2 * M_PI * 10e3;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type == 6 ? "elliptic " : "Chebyshev II ") + class_name(r.c) + " " +
                     method_name(r.method) + " at " + std::to_string(r.rate));
        const design_at design = [&r, wc](double T, int method) {
            driver_design(r.type, r.c, 5, wc, 2 * M_PI * 4e3, T);
            passf = passf_base = passfhi = 1.5L;
            digital_transform = method;
            prewarp = method == 0 && r.method == 0;
            compute_continuous_transfer();
        };
        driver_state_guard guard;
        RecordingNoticeSink sink;
        design(1.0 / r.rate, r.method);
        ASSERT_EQ(gs.val, 1);
        EXPECT_NEAR(stoprip, r.type == 6 ? 50.6071 : 35.7787, 1e-4);
        compute_discrete_transfer();
        const double designed = stoprip;
        if (designed - r.scipy_db <= 0.5) {
            EXPECT_EQ(gz.val, 1);
            for (const notice& n : sink.notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
            continue;
        }
        EXPECT_EQ(gz.val, 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        const notice& n = sink.notices[0];
        EXPECT_EQ(n.title, "Error");
        const std::string head = std::string(r.method == 0 ? "The Bilinear Transformation" : r.method == 1 ? "Matched Z"
                                                                                                  : "Impulse Invariance") +
                                 " Holds the Stop Band to ";
        ASSERT_EQ(n.line1.rfind(head, 0), 0u) << n.line1;
        EXPECT_NEAR(std::stod(n.line1.substr(head.size())), r.scipy_db, 0.03) << n.line1;
        const std::size_t at = n.line1.find(" dB at ");
        ASSERT_NE(at, std::string::npos) << n.line1;
        std::size_t used = 0;
        const std::string where = n.line1.substr(at + 7);
        double hz = std::stod(where, &used);
        if (where.compare(used, 4, " KHz") == 0) hz *= 1e3;
        EXPECT_NEAR(hz, r.scipy_hz, 0.002 * r.scipy_hz) << n.line1;
        char level[64];
        std::snprintf(level, sizeof level, "Where %.2f dB Is Designed: ", designed);
        ASSERT_EQ(n.line2.rfind(level, 0), 0u) << n.line2;
        if (r.method == 0)
            expect_bilinear_changes_work(n.line2.substr(std::strlen(level)), design, 1.0 / r.rate, prewarp != 0);
        else
            expect_named_changes_work(n.line2.substr(std::strlen(level)), true, design, 1.0 / r.rate, r.method);
    }
}

// A bilinear design that misses its stop band names only the changes it tried and found
// delivered: the lowest of the doubled sample rates, with the prewarping entered, and prewarping
// at the rate entered. The rows are tools/bilinear_advice_reference.py's (scipy's ellip of order
// 5, 0.5 dB, ratio 1.5 about 10 kHz, its bilinear image by bilinear_zpk, prewarped by ellip's fs
// or not): the least attenuation over the typed stop band at the entered rate, the first doubled
// rate at which it is within 0.5 dB of the designed 50.6071 dB, and whether the prewarped design
// meets it there. The refusal reaches the driver the page runs; each change it names is designed
// again and delivered, and the rate named is scipy's.
struct bilinear_advice_row {
    int type;
    const char* cls;
    int prewarped;
    double rate;
    double scipy_db;     // the least stop-band attenuation at `rate`
    double scipy_rate;   // the first doubled rate that meets the design (0: none)
    int scipy_warping;   // the prewarped design at `rate` meets it
};
const bilinear_advice_row bilinear_advice_rows[] = {
#include "bilinear_advice_reference.inc"
};

TEST(DiscreteDriver, TheBilinearRefusalNamesChangesThatWork)
{
    for (const bilinear_advice_row& r : bilinear_advice_rows) {
        const std::string cls = r.cls;
        const filter_class c = cls == "low" ? filter_class::low : cls == "high" ? filter_class::high
                             : cls == "band" ? filter_class::band : filter_class::stop;
        SCOPED_TRACE(cls + (r.prewarped ? " prewarped" : " not prewarped") + " at " + std::to_string(r.rate));
        const bool entered_warp = r.prewarped != 0;
        const design_at design = [&r, c, entered_warp](double T, int method) {
            driver_design(r.type, c, 5, 2 * M_PI * 10e3, 2 * M_PI * 4e3, T);
            passf = passf_base = passfhi = 1.5L;
            digital_transform = method;
            prewarp = entered_warp;
            compute_continuous_transfer();
        };
        std::string line1, line2;
        // The continuous design the refused run leaves, with the trials of its advice (shown) and
        // without (quiet): the trials put back what they replaced.
        polyml left[2];
        for (const bool quiet : {true, false}) {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            design(1.0 / r.rate, 0);
            ASSERT_EQ(gs.val, 1);
            EXPECT_NEAR(stoprip, 50.6071, 1e-4);
            quiet_checks = quiet;
            compute_discrete_transfer();
            EXPECT_EQ(gz.val, 0);
            left[quiet ? 0 : 1] = gsmp;
            if (quiet) continue;
            ASSERT_EQ(sink.notices.size(), 1u);
            line1 = sink.notices[0].line1;
            line2 = sink.notices[0].line2;
        }
        ASSERT_EQ(left[0].npol, left[1].npol);
        for (int i = 1; i <= left[0].npol; ++i)
            for (const auto& [a, b] : {std::pair{&left[0].section[i].num, &left[1].section[i].num},
                                       std::pair{&left[0].section[i].den, &left[1].section[i].den}}) {
                ASSERT_EQ(a->or, b->or) << "section " << i;
                for (int k = 0; k <= a->or; ++k) EXPECT_EQ(a->co[k], b->co[k]) << "section " << i << " power " << k;
            }
        const std::string head = "The Bilinear Transformation Holds the Stop Band to ";
        ASSERT_EQ(line1.rfind(head, 0), 0u) << line1;
        EXPECT_NEAR(std::stod(line1.substr(head.size())), r.scipy_db, 0.03) << line1;
        const std::string level = "Where 50.61 dB Is Designed: ";
        ASSERT_EQ(line2.rfind(level, 0), 0u) << line2;
        const std::string advice = line2.substr(level.size());
        expect_bilinear_changes_work(advice, design, 1.0 / r.rate, entered_warp);
        const std::string change = "Raise the Sample Rate to ";
        if (r.scipy_rate > 0) {
            ASSERT_EQ(advice.rfind(change, 0), 0u) << advice;
            EXPECT_NEAR(static_cast<double>(parse_value(advice.substr(change.size(), advice.find(" or ") - change.size()))),
                        r.scipy_rate, 1e-6 * r.scipy_rate) << advice;
        } else {
            EXPECT_NE(advice.rfind(change, 0), 0u) << advice;
        }
        EXPECT_EQ(advice == "Prewarp" || advice.find(" or Prewarp") != std::string::npos, r.scipy_warping != 0) << advice;
    }
}

// A bilinear Butterworth low pass at wcT = 0.1: its cascade sections are exact, its multiplied-out
// polynomial is not, from order 20. The levels are tools/gz_polynomial_digits.py --levels (mpmath,
// 60 digits: the poles mapped one by one, the response the product of the factors). There scipy's
// own butter(20, 0.1/pi, output='ba') coefficients, right to 8.4e-16, give a response 88 dB off
// even evaluated exactly: the form itself keeps no digits. The check holds the standard form to
// the sections within 1e-3 of the response (above -100 dB of its peak); the tenth order passes.
TEST(DiscreteForms, TheMultipliedOutFormIsHeldToTheSectionsItCameFrom)
{
    struct level {
        double theta, mpmath_db;
    };
    const level truth[] = {{0.05, -3.85229201080492e-12}, {0.09, -0.0633229669031519}, {0.1, -3.01029995663981},
                           {0.12, -31.7391965079145}, {0.2, -120.847563191162}};
    for (const int n : {10, 20}) {
        SCOPED_TRACE("order " + std::to_string(n));
        driver_state_guard guard;
        RecordingNoticeSink sink;
        const double fs = 48e3, wc = 0.1 * fs;
        driver_design(2, filter_class::low, n, wc, wc, 1.0 / fs);
        prewarp = 1;
        compute_continuous_transfer();
        ASSERT_EQ(gs.val, 1);
        compute_discrete_transfer();
        ASSERT_EQ(gz.val, 1);
        for (const notice& x : sink.notices) ADD_FAILURE() << x.line1 << " / " << x.line2;
        if (n == 20) {
            for (const level& t : truth) {
                const long double got = 20 * log10l(gzmp.magnitude(complexl(cosl(t.theta), sinl(t.theta))));
                EXPECT_NEAR(static_cast<double>(got), t.mpmath_db, 1e-9 * std::max(1.0, std::fabs(t.mpmath_db)))
                    << t.theta;
            }
        }
        const form_departure standard = departure_from_sections(gz, gzmp);
        const form_departure parallel = departure_from_sections(gzms, gzmp);
        EXPECT_FALSE(parallel.misses) << parallel.error;
        if (n == 10) {
            EXPECT_FALSE(standard.misses) << standard.error;
            EXPECT_LT(standard.error, 1e-5L);  // 8.3e-7 as measured: 80-bit coefficients
            continue;
        }
        EXPECT_TRUE(standard.misses);
        EXPECT_GT(standard.error, 1.0L);
        // Where it misses: near the edge, where the poles crowd.
        EXPECT_LT(standard.theta, 0.3L);
    }
}

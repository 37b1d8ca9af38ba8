// The cut-off and stop-band searches: the edge corrections against the asked attenuation, the
// stop-band-ratio and attenuation searches through nested trial designs with their state
// given back, their failure notices, and the deepest nesting on an 8 MiB stack.
#include "approx/prototype_searches.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>

#include "approx/prototype_from_k.h"
#include "driver_test_support.h"
#include "numeric/notice.h"

namespace {

using namespace driver_test;

class Searches : public ::testing::Test {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

// An Elliptic design of order n with the stop-band ratio 1.5, ripple 0.5 dB.
void elliptic_design(int n)
{
    driver_design(6, n);
    dbrip = -0.5L;
    passf = passf_base = 1.5L;
}

void expect_search_state_at_start()
{
    const prototype_search_state& st = search_state();
    EXPECT_EQ(st.first_trial_done, 0);
    EXPECT_EQ(st.second_trial_done, 0);
    EXPECT_EQ(st.ratio_search_started, 0);
    EXPECT_EQ(st.achieved_db, 0.0);
    EXPECT_EQ(st.ratio_trials, 0);
    EXPECT_EQ(st.log_excess, 0.0L);
    EXPECT_EQ(st.log_excess_step, 0.0L);
    EXPECT_EQ(st.edge_db, 0.0L);
    EXPECT_EQ(st.attenuation_trials, 0);
    EXPECT_EQ(st.edge_steps, 0);
    EXPECT_EQ(st.edge_steps_second, 0);
}

// ---- Edge corrections ----------------------------------------------------------------------

class FirstEdgeCorrection : public Searches, public ::testing::WithParamInterface<int> {};

// Elliptic given by its attenuation: |G(j)| lands on the pass-band edge attenuation within the
// correction's own stopping distance, the frequency factor is the one that moves the edge, and
// K moves with the prototype.
TEST_P(FirstEdgeCorrection, ElllipticEdgeOnTheAskedAttenuation)
{
    elliptic_design(GetParam());
    ldb = 1;
    stopdb = 50.0;
    edge_attenuation(2.0);
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_LE(std::fabs(magnitude_jw(gsproto, 1.0L) - std::pow(10.0L, -0.1L)), 1e-10L);
    EXPECT_NE(cutdel, 1.0L);
    // The degree equation gave the ratio: no attenuation search, and the prototype's stop band
    // has the asked attenuation at its edge within the search tolerance.
    EXPECT_EQ(stopband_ratio_found, 1);
    EXPECT_EQ(update_count, 1);
    EXPECT_NEAR(stoprip, stopdb, 1e-3);
    expect_search_state_at_start();
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstEdgeCorrection, ::testing::Values(3, 4, 5, 7),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

// A pass-band edge attenuation above 0 dB cannot be met: the correction fails after its step
// limit with its notice, and the prototype is invalid.
TEST_F(Searches, FirstEdgeCorrectionFailsOnAnUnreachableTarget)
{
    elliptic_design(3);
    ldb = 1;
    stopdb = 50.0;
    stcut = 0;
    cut_atten_db = cutoff_atten_setting = dbcut = 10.0;
    trial_update();
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Error!");
    EXPECT_EQ(notices.notices[0].line1, "Algorithm Failed");
    EXPECT_EQ(notices.notices[0].line2,
              "Try Increasing Stop Band Attenuation or Selecting Standard Cutoff");
    EXPECT_EQ(search_state().edge_steps, 0);
}

// ---- Stop-band-ratio search ----------------------------------------------------------------

struct ratio_case {
    int n;
    double edge_db;  // pass-band edge attenuation, positive
};

void PrintTo(const ratio_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_" << c.edge_db << "dB";
}

class RatioSearch : public Searches, public ::testing::WithParamInterface<ratio_case> {};

TEST_P(RatioSearch, ElllipticMeetsTheEdgeAttenuationAndGivesItsStateBack)
{
    const ratio_case& c = GetParam();
    elliptic_design(c.n);
    edge_attenuation(c.edge_db);
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    const long double tol = gsproto.den.or < 8 ? 1e-4L : gsproto.den.or < 12 ? 1e-3L : 1e-2L;
    EXPECT_NEAR(static_cast<double>(db_at(gsproto, 1.0L)), -c.edge_db, static_cast<double>(tol));
    // Trials nest; the frequency factor is the search's scale and the ratio is the user's.
    EXPECT_GT(deepest_update, 2);
    EXPECT_EQ(ks.val, 1);
    EXPECT_GT(cutdel, 0.0L);
    EXPECT_EQ(passf, passf_base);
    expect_search_state_at_start();
    // A second design right after starts its search afresh and reaches the same prototype.
    const poly2l first = gsproto;
    const int first_count = update_count;
    gsproto.val = gsproto_cir.val = ks.val = 0;
    update_count = 0;
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_EQ(update_count, first_count);
    EXPECT_TRUE(same_poly(gsproto.den, first.den, 0));
}

const ratio_case ratio_cases[] = {{3, 1.0}, {4, 0.7}, {5, 3.0}, {6, 0.5}, {7, 2.0}};

INSTANTIATE_TEST_SUITE_P(Cases, RatioSearch, ::testing::ValuesIn(ratio_cases));

// Chebyshev I with entered zeros: the zeros are scaled with the ratio; at the end they hold the
// base copy scaled by the last trial's factor, the base copy itself untouched.
TEST_F(Searches, ChebyshevZerosScaleWithTheRatio)
{
    driver_design(3, 5);
    dbrip = -0.5L;
    edge_attenuation(3.0);
    add_zero(1.8L);
    add_zero(2.6L);
    zeross = zeros;
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_NEAR(static_cast<double>(db_at(gsproto, 1.0L)), -3.0, 1e-4);
    EXPECT_EQ(zeross.co[1], 1.8L);
    EXPECT_EQ(zeross.co[2], 2.6L);
    const long double f = zeros.co[1] / zeross.co[1];
    EXPECT_NE(f, 1.0L);
    EXPECT_TRUE(close(zeros.co[2], zeross.co[2] * f, 8));
    expect_search_state_at_start();
}

// A K(s) that ignores the trial's ratio, for the searches that cannot succeed.
poly2l fixed_k;
long double fixed_atten = 0;

void fixed_update()
{
    if (gsproto.val != 0 && gsproto_cir.val != 0) return;
    gsproto.clear();
    gsproto_cir.clear();
    cutdel = 1.0L;
    gsproto.param.rmid = 1.0;
    if (ks.val == 0) {
        ks = fixed_k;
        ks.val = 1;
        atten = fixed_atten;
    }
    ++update_count;
    ++update_depth;
    if (update_depth > deepest_update) deepest_update = update_depth;
    compute_prototype();
    --update_depth;
}

// An Elliptic design of order n whose pass-band edge attenuation of 200 dB a ratio search looks
// for with the fixed K of its first design.
void run_unreachable_ratio_search(int n)
{
    elliptic_design(n);
    run_stopband_generator();
    fixed_k = ks;
    fixed_atten = atten;
    edge_attenuation(200.0);
    ks.val = 0;
    driver_links.update_prototype = &fixed_update;
    fixed_update();
}

// An edge attenuation of 200 dB lies far below the stop band of a fixed K: the search runs
// into its trial limit, warns, gives its state back and leaves the prototype invalid.
TEST_F(Searches, RatioSearchWarnsAtItsTrialLimit)
{
    run_unreachable_ratio_search(4);
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Warning!");
    EXPECT_EQ(notices.notices[0].line1, "Algorithm Failed");
    EXPECT_EQ(notices.notices[0].line2, "Try Increasing Stop Band Ratio or Selecting Standard Cutoff");
    EXPECT_EQ(passf, passf_base);
    expect_search_state_at_start();
    // Two nested trials and one step per three trials: about forty runs deep.
    EXPECT_GE(deepest_update, 40);
}

// Without the prototype update a search cannot run: the design fails openly.
TEST_F(Searches, SearchWithoutTheUpdateFails)
{
    elliptic_design(3);
    edge_attenuation(1.0);
    run_stopband_generator();
    driver_links.update_prototype = nullptr;
    compute_prototype();
    EXPECT_EQ(gsproto.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Algorithm Failed");
}

// ---- Stop-band attenuation search ----------------------------------------------------------

class AttenuationSearch : public Searches, public ::testing::WithParamInterface<int> {};

// Odd zig-zag Chebyshev II given by its attenuation: redesigned until the least attenuation over
// its whole stop band is the asked one. The minimum-inductor G(s) has its highest zero pair at
// infinity, and beyond the stop edge a lobe rises: held at the edge only, scipy on the G found
// read 45.00 dB there and 44.44, 42.20 and 40.60 dB beyond it for orders 3, 5 and 7. A dense scan
// of the G found, four decades out from the edge, now reads 45 dB at its lowest and no less at
// the edge. The search's running flag and the cut-off mode are given back.
TEST_P(AttenuationSearch, ZigZagChebyshevIIMeetsTheStopBandAttenuation)
{
    driver_design(4, GetParam());
    implementation.passive = 1;
    controls->ZigZag->SetChecked(true);
    controls->ZigZag->SetVisible(true);
    ldb = 1;
    stopdb = 45.0;
    const std::uint8_t stcut_before = stcut;
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(stoprip, stopdb);
    const long double tol = gsproto.den.or < 8 ? 1e-4L : gsproto.den.or < 12 ? 1e-3L : 1e-2L;
    const long double edge = passf_work / cutdel;
    long double least = -db_at(gsproto, edge);
    EXPECT_GE(static_cast<double>(least), stopdb - static_cast<double>(tol));
    constexpr int scan = 200000;
    for (int i = 1; i <= scan; ++i) least = std::min(least, -db_at(gsproto, edge * pow10l(4.0L * i / scan)));
    EXPECT_NEAR(static_cast<double>(least), stopdb, static_cast<double>(tol) + 1e-3);
    EXPECT_EQ(stopband_search_active, 0);
    EXPECT_EQ(stcut, stcut_before);
    // The trials nested; the outer runs give the user's ratio back (the prototype update then
    // reports the found one).
    EXPECT_GT(deepest_update, 2);
    EXPECT_EQ(passf, passf_base);
    expect_search_state_at_start();
}

INSTANTIATE_TEST_SUITE_P(Orders, AttenuationSearch, ::testing::Values(3, 5, 7),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST_F(Searches, UnreachableAttenuationFailsAndGivesTheSearchStateBack)
{
    driver_design(4, 5);
    implementation.passive = 1;
    controls->ZigZag->SetChecked(true);
    controls->ZigZag->SetVisible(true);
    ldb = 1;
    stopdb = 2000.0;
    trial_update();
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(prototype_failed, 1);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Error!");
    EXPECT_EQ(notices.notices[0].line2,
              "Try Increasing Stop Band Attenuaion or Selecting an even Order ZigZag");
    EXPECT_EQ(stopband_search_active, 0);
    EXPECT_EQ(passf, passf_base);
    expect_search_state_at_start();
}

// ---- The deepest nesting on the main thread's default stack ------------------------------------

void* deepest_search(void* out)
{
    auto* depth = static_cast<int*>(out);
    run_unreachable_ratio_search(8);
    *depth = deepest_update;
    return nullptr;
}

// The search that runs into its trial limit nests deepest; it completes on a thread whose stack
// is the 8 MiB a main thread gets by default (under the sanitizers too).
TEST_F(Searches, DeepestSearchFitsTheDefaultStack)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 8u << 20), 0);
    pthread_t thread;
    int depth = 0;
    ASSERT_EQ(pthread_create(&thread, &attr, &deepest_search, &depth), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
    EXPECT_GE(depth, 40);
    EXPECT_EQ(gsproto.val, 0);
    expect_search_state_at_start();
}

// ---- Hourglass scale search ----------------------------------------------------------------

struct scale_case {
    const char* name;
    long double start_g2;  // g^2 already in K (the search starts at g = 1 on top of it)
};

// An asymmetric Hourglass band pass of orders 3 and 2 from 0.8 to 1.25, half-power edges.
void hourglass_band_design()
{
    driver_design(5, 3);
    norderhi = 2;
    cutfr = 1.0;
    bw1 = 0.8;
    bw2 = 1.25;
    bw = bw2 - bw1;
    cutoff_atten_setting = static_cast<double>(half_power_db);
}

class HourglassScale : public Searches, public ::testing::WithParamInterface<scale_case> {};

// K = c s^3: T = 1 / (1 + g^2 c^2 w^6) on the axis; the scale is the one that puts T at the upper
// band edge on the squared half-power level, from a K too small there or too large (before: the
// first factor of 1.02 past it, up to 0.09 dB off the edge).
TEST_P(HourglassScale, PutsTheEdgeOnTheTarget)
{
    hourglass_band_design();
    atten = 1.0L;
    poly2l T(poly({1}), poly({0, 0, 0, 0, 0, 0, -GetParam().start_g2}));
    ASSERT_TRUE(hourglass_scale_search(T));
    const long double g2 = -T.den.co[6];
    const long double w6 = std::pow(1.25L, 6.0L);
    const long double exact = 1.0L / w6;  // g^2 c^2 at which T(j 1.25) = 1/2
    EXPECT_NEAR(static_cast<double>(g2 / exact), 1.0, static_cast<double>(64 * eps));
    EXPECT_NEAR(static_cast<double>(magnitude_jw(T, 1.25L)), 0.5, static_cast<double>(64 * eps));
}

const scale_case scale_cases[] = {{"FromAbove", 0.01L}, {"FromBelow", 5.0L}};

INSTANTIATE_TEST_SUITE_P(Starts, HourglassScale, ::testing::ValuesIn(scale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop-band attenuations the search reports are the prototype's own at the outermost
// stationary point of |T(jw)| = 1 / (1 + g^2 |K(jw)|^2): Q = 1/T - 1 already carries g^2, so the
// pass-band ripple factor plays no further part (a 1 dB edge, e = 0.5088, as well as the
// half-power edge, e = 1). K = s (s^2 + 2) / (s^2 + 4): |K|^2 has its highest stationary point at
// the stop-band minimum beyond w = 2, found here by bisection on the slope of |T|.
TEST_F(Searches, HourglassScaleSearchReportsThePrototypesStopBandAttenuation)
{
    for (double edge_db : {-3.0102999566398120, -1.0}) {
        hourglass_band_design();
        cutoff_atten_setting = edge_db;
        atten = std::sqrt(std::pow(10.0L, std::fabs(static_cast<long double>(edge_db)) / 10) - 1);
        stopdb = stopdbhi = 0;
        // Kd Kd(-s) = (s^2 + 4)^2, Kn Kn(-s) = -s^2 (s^2 + 2)^2.
        poly2l T(poly({16, 0, 8, 0, 1}), poly({0, 0, -4, 0, -4, 0, -1}));
        ASSERT_TRUE(hourglass_scale_search(T));
        ASSERT_NE(stopdb, 0.0);
        auto t_at = [&](long double w) { return magnitude_jw(T, w); };
        auto slope = [&](long double w) { return t_at(w * (1 + 1e-7L)) - t_at(w * (1 - 1e-7L)); };
        // The slope of |T| changes sign once beyond w = 2 (|K| falls from its pole, then rises).
        long double a = 2.01L, b = 20.0L;
        ASSERT_GT(slope(a), 0);
        ASSERT_LT(slope(b), 0);
        for (int i = 0; i < 200; ++i) {
            const long double m = (a + b) / 2;
            (slope(m) > 0 ? a : b) = m;
        }
        const long double want = -10 * std::log10(t_at((a + b) / 2));
        EXPECT_NEAR(stopdb, static_cast<double>(want), 1e-6) << edge_db;
        EXPECT_EQ(ks.param.stopdb, stopdb);
    }
}

// A K whose denominator vanishes at the band edge keeps T there at 0 whatever the scale: the
// search refuses with a notice (before the closed form, its loops ran to their pass limit).
TEST_F(Searches, HourglassScaleSearchRefusesAKInfiniteAtTheEdge)
{
    hourglass_band_design();
    // Kd = s^2 + 1.25^2: Kd Kd(-s) = (s^2 + 1.5625)^2.
    const polyl kd = poly({1.5625L, 0, 1});
    poly2l T(kd * kd, poly({0, 0, 0, 0, 0, 0, -1}));
    EXPECT_FALSE(hourglass_scale_search(T));
    EXPECT_EQ(notices.notices.size(), 1u);
}

}  // namespace

// The prototype driver: dispatch, the user-defined prototype, the Bessel stop-band variant, the
// prototype zero set with its sequence numbers, and an end-to-end table over types, orders,
// cut-off modes and filter classes checked against the defining magnitude relation.
#include "approx/prototype_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "approx/bessel.h"
#include "driver_test_support.h"
#include "numeric/notice.h"

namespace {

using namespace driver_test;

class Driver : public ::testing::Test {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

TEST_F(Driver, ValidPrototypeOnEntryOnlyMarksTheCompanion)
{
    driver_design(2, 3);
    gsproto = poly2l(poly({7}), poly({1, 2, 3}));
    gsproto.val = 1;
    const poly2l before = gsproto;
    gsproto_cir.val = 0;
    compute_prototype();
    EXPECT_EQ(gsproto_cir.val, 1);
    EXPECT_TRUE(gsproto == before);
    EXPECT_EQ(update_count, 0);
}

TEST_F(Driver, CustomActiveLeavesThePrototypeUntouched)
{
    driver_design(7, 3);
    extra.CusDef->Items()->Clear();
    for (const char* s : {"Proto S", "Act S", "Act Z"}) extra.CusDef->Items()->Add(s);
    const poly2l before = gsproto;
    for (int item : {1, 2}) {
        extra.CusDef->SetItemIndex(item);
        compute_prototype();
        EXPECT_TRUE(gsproto == before);
        EXPECT_EQ(gsproto.val, 0);
    }
}

// "Proto S" without moved roots is the prototype typed in the custom boxes; with nothing typed
// there is none, and the notice says what to type (an earlier prototype is not taken for it).
TEST_F(Driver, CustomPrototypeWithNothingTypedIsRefusedWithWhatToType)
{
    driver_design(7, 3);
    extra.CusDef->SetItemIndex(0);
    gsproto = poly2l(poly({7}), poly({1, 2, 3}));
    compute_prototype();
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Error!");
    EXPECT_EQ(notices.notices[0].line1, "Custom: the Numerator Box Holds No Coefficient Other Than 0");
    EXPECT_EQ(notices.notices[0].line2, "Enter One Coefficient per Line, Highest Power of s First");
}

bool moved_answer = false;

TEST_F(Driver, MovedPrototypeWithTooHighNumeratorIsRefused)
{
    driver_design(2, 3);
    extra.CusDef->SetItemIndex(0);
    moved_answer = true;
    approx_links.prototype_roots_moved = [] { return moved_answer; };
    approx_links.splane_roots_moved = [] { return moved_answer; };
    gs = poly2l(poly({1, 0, 0, 1}), poly({1, 1, 1}));
    compute_prototype();
    EXPECT_EQ(gsproto.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Error!");
    EXPECT_EQ(notices.notices[0].line1, "Prototype Numerator Order Must Be ");
    EXPECT_EQ(notices.notices[0].line2, "Less Than or Equal to Denominator Order");
}

// The band check of a moved custom prototype in the ladder synthesis, by its end gains.
struct band_check_case {
    const char* name;
    std::initializer_list<long double> num, den;
    std::uint8_t all_pass;
    bool valid;
};

class MovedCustomBandCheck : public ::testing::TestWithParam<band_check_case> {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

TEST_P(MovedCustomBandCheck, ValidOnlyWhereTheTypeAllows)
{
    const band_check_case& c = GetParam();
    driver_design(7, 2);
    extra.CusDef->SetItemIndex(1);
    approx_links.prototype_roots_moved = [] { return true; };
    ladder_synthesis_mode = 1;
    gs = poly2l(poly(c.num), poly(c.den));
    gs.param.itype = 7;
    gs.param.alpas = c.all_pass;
    compute_prototype();
    EXPECT_EQ(gsproto.val, c.valid ? 1 : 0);
    EXPECT_EQ(notices.notices.size(), c.valid ? 0u : 1u);
    if (!c.valid) {
        ASSERT_FALSE(notices.notices.empty());
        EXPECT_EQ(notices.notices[0].line1, "Band Pass and Band Stop Circuits");
    }
}

const band_check_case band_check_cases[] = {
    // Equal gain at zero and infinite frequency: a band stop shape.
    {"EqualEndGains", {2, 0, 2}, {1, 1, 1}, 0, false},
    {"EqualEndGainsAllPass", {2, 0, 2}, {1, 1, 1}, 1, true},
    // A zero at the origin below the denominator order: a band pass shape.
    {"ZeroAtOrigin", {0, 1}, {1, 1, 1}, 0, false},
    // A low pass: valid without a check.
    {"LowPass", {1}, {1, 1, 1}, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, MovedCustomBandCheck, ::testing::ValuesIn(band_check_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Bessel stop-band variant: the numerator from the odd part of the denominator, the
// magnitude at w = 1 fitted to the pass-band edge attenuation.
TEST_F(Driver, BesselStopBandZerosFromTheOddPart)
{
    driver_design(1, 3);
    controls->LinStop->SetChecked(true);
    edge_attenuation(3.0);
    ks.param.rmid = 1.25;
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    const long double t = std::pow(10.0L, -3.0L / 20.0L);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 1.0L)), static_cast<double>(t), 1e-10);
    // N(s) s is proportional to D(s) - D(-s): its even coefficients vanish and the odd ones are
    // those of D up to one factor.
    const polyl& n = gsproto.num;
    const polyl& d = gsproto.den;
    ASSERT_EQ(n.or, 2);
    ASSERT_EQ(d.or, 3);
    EXPECT_EQ(n.co[1], 0.0L);
    EXPECT_TRUE(close(n.co[2] / n.co[0], d.co[3] / d.co[1], 256));
    // Transmission zeros on the axis in the first quadrant.
    ASSERT_EQ(gprzero.or, 1);
    EXPECT_EQ(gprzero.root[1].re, 0.0L);
    EXPECT_TRUE(close(gprzero.root[1].im, std::sqrt(d.co[1] / d.co[3]), 256));
    EXPECT_EQ(gsproto.param.rmid, 1.25);
}

// Zero extraction: first-quadrant roots only, with the sequence number of the nearest entry.
TEST_F(Driver, PrototypeZerosKeepTheFirstQuadrant)
{
    driver_design(4, 5);
    run_stopband_generator();
    ASSERT_EQ(ks.val, 1);
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    // Chebyshev II of order 5: two zero pairs on the axis; the one at infinity is not finite.
    ASSERT_EQ(gprzero.or, 2);
    for (int i = 1; i <= gprzero.or; ++i) {
        EXPECT_EQ(gprzero.root[i].re, 0.0L);
        EXPECT_GT(gprzero.root[i].im, 1.0L);
    }
}

TEST_F(Driver, SequenceNumbersComeFromTheNearestEnteredZero)
{
    driver_design(3, 6);
    stcut = 1;
    add_zero(1.5L);
    add_zero(3.0L);
    iseq[0] = 9;
    iseq[1] = 4;
    iseq[2] = 2;
    run_stopband_generator();
    ASSERT_EQ(ks.val, 1);
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    ASSERT_EQ(gprzero.or, 2);
    for (int i = 1; i <= 2; ++i) {
        const long double w = gprzero.root[i].im;
        EXPECT_EQ(gprzero.iseq[i], std::fabs(w - 1.5L) < std::fabs(w - 3.0L) ? 4 : 2) << w;
    }
}

TEST_F(Driver, ZeroSequencingRunsThePagesHandlerWithTheDesignKept)
{
    driver_design(4, 4);
    implementation = implementation_flags{};
    implementation.passive = 1;
    extra.Zquen->SetVisible(true);
    static int calls = 0;
    static std::uint8_t seen_resequencing = 0, seen_armed = 1;
    calls = 0;
    auto_update = 1;
    driver_links.sequence_lumped_zeros = [] {
        ++calls;
        seen_resequencing = resequencing_zeros;
        seen_armed = auto_update;
    };
    run_stopband_generator();
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_resequencing, 1);
    EXPECT_EQ(seen_armed, 0);
    EXPECT_EQ(resequencing_zeros, 0);
    EXPECT_EQ(auto_update, 1);
}

// ---- End to end ------------------------------------------------------------------------------

enum class cut_mode { standard, edge_1db };
enum class filter_class { low, high, band, stop };

struct e2e_case {
    int type;
    int n;
    cut_mode cut;
    filter_class cls;
};

void PrintTo(const e2e_case& c, std::ostream* os)
{
    static const char* types[] = {"", "", "Butterworth", "ChebyshevI", "ChebyshevII", "",
                                  "Elliptic", "", "", "", "", "", "Legendre"};
    static const char* classes[] = {"Low", "High", "Band", "Stop"};
    *os << types[c.type] << "_n" << c.n << (c.cut == cut_mode::standard ? "_std" : "_1dB") << "_"
        << classes[static_cast<int>(c.cls)];
}

class EndToEnd : public ::testing::TestWithParam<e2e_case> {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

TEST_P(EndToEnd, PrototypeMeetsTheSpecification)
{
    const e2e_case& c = GetParam();
    driver_design(c.type, c.n);
    lopas = c.cls == filter_class::low;
    hipas = c.cls == filter_class::high;
    bpass = c.cls == filter_class::band;
    bstop = c.cls == filter_class::stop;
    dbrip = -0.25L;
    if (c.cut == cut_mode::edge_1db) edge_attenuation(1.0);
    trial_update();
    ASSERT_EQ(gsproto.val, 1);
    ASSERT_EQ(gsproto_cir.val, 1);
    EXPECT_TRUE(notices.notices.empty());

    // The asked attenuation at the pass-band edge w = 1, relative to the level at w = 0 (which
    // is 1): the ripple for Chebyshev I and for Elliptic under the standard cut-off (an even
    // order starts at a ripple maximum, so its edge lies at 0 dB and its pass band peaks the
    // ripple above it), the pass-band edge attenuation otherwise (the Elliptic search meets it
    // within its tolerance in dB; Chebyshev I takes it over by its cut-off move).
    const bool even = c.n % 2 == 0;
    const long double edge_atten = c.cut == cut_mode::standard ? half_power_db : -1.0L;
    long double want_db = edge_atten;
    if (c.type == 3)
        want_db = (c.cut == cut_mode::standard ? dbrip : edge_atten) - (even ? dbrip : 0.0L);
    else if (c.type == 6 && c.cut == cut_mode::standard)
        want_db = even ? 0.0L : dbrip;
    const long double edge_db = db_at(gsproto, 1.0L);
    const bool searched = c.type == 6 && c.cut == cut_mode::edge_1db;
    const long double tol_db = searched ? (gsproto.den.or < 8 ? 1e-4L : 1e-3L)
                                        : 4096 * eps * std::pow(4.0L, c.n);
    EXPECT_NEAR(static_cast<double>(edge_db), static_cast<double>(want_db),
                static_cast<double>(tol_db));

    // G(0) = 1 (every type here has no zero at the origin), the companion equal to the
    // prototype, every pole in the open left half-plane.
    EXPECT_TRUE(close(gsproto.evaluate(0.0L), 1.0L, 4096));
    EXPECT_TRUE(same_poly(gsproto_cir.num, gsproto.num, 0));
    EXPECT_TRUE(same_poly(gsproto_cir.den, gsproto.den, 0));
    EXPECT_EQ(gsproto.den.or, c.n);
    for (const cld& p : roots_of(gsproto.den)) EXPECT_LT(p.real(), 0) << p;

    // Zeros where the type puts them: none for the all-pole types; on the axis beyond the pass
    // band for Chebyshev II and Elliptic, floor(n/2) of them in the first quadrant.
    if (c.type == 2 || c.type == 3 || c.type == 12) {
        EXPECT_EQ(gsproto.num.or, 0);
        EXPECT_EQ(gprzero.or, 0);
    } else {
        EXPECT_EQ(gprzero.or, c.n / 2);
        for (int i = 1; i <= gprzero.or; ++i) {
            EXPECT_EQ(gprzero.root[i].re, 0.0L);
            EXPECT_GT(gprzero.root[i].im, 1.0L);
            EXPECT_LT(magnitude_jw(gsproto, gprzero.root[i].im), 1e-6L);
        }
    }

    // The magnitude follows the characteristic function: 1/|G|^2 is an affine function of
    // |K|^2, so (1/|G(jw)|^2 - 1/|G(0)|^2) / (|K(jw)|^2 - |K(0)|^2) is one constant for every w
    // (e^2 c^2, K in `ks` keeping a monic numerator; the even orders that start at a ripple
    // maximum shift 1/|G|^2 by a constant; Legendre's K is the squared form already). Checked
    // in the stop band, where |K| is far from |K(0)|. The Elliptic ratio search keeps K of its
    // last trial, a step of the stop-band ratio away from the prototype's: not checked there.
    if (!searched && !(c.type == 3 && even))
        expect_affine_in_k(gsproto, ks, c.n, c.type == 12 ? 1 : 2, 4096);

    // The search state is back at its start and the design's stop-band ratio untouched.
    const prototype_search_state& st = search_state();
    EXPECT_EQ(st.first_trial_done, 0);
    EXPECT_EQ(st.second_trial_done, 0);
    EXPECT_EQ(st.ratio_search_started, 0);
    EXPECT_EQ(st.ratio_trials, 0);
    EXPECT_EQ(passf, passf_base);
    EXPECT_EQ(stopband_search_active, 0);
}

std::vector<e2e_case> e2e_cases()
{
    std::vector<e2e_case> out;
    for (int type : {2, 3, 4, 6, 12})
        for (int n : {2, 3, 4, 5, 7, 8})
            for (cut_mode cut : {cut_mode::standard, cut_mode::edge_1db})
                for (filter_class cls : {filter_class::low, filter_class::high, filter_class::band,
                                         filter_class::stop})
                    out.push_back({type, n, cut, cls});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, EndToEnd, ::testing::ValuesIn(e2e_cases()),
                         [](const auto& info) {
                             std::ostringstream os;
                             PrintTo(info.param, &os);
                             return os.str();
                         });

}  // namespace

namespace {

using namespace driver_test;

// A symmetric band design: the low-pass prototype is kept as `proto_work`, the prototype becomes
// its band-pass image s -> (s^2 + 1)/(r s), and its zeros are those of the sections' images:
// a low-pass zero at j W goes to j w with w - 1/w = W r, in the first quadrant only.
TEST_F(Driver, SymmetricBandDesignTakesTheBandPassImage)
{
    driver_design(4, 3);
    run_stopband_generator();
    ASSERT_EQ(ks.val, 1);
    norderhi = 3;
    ks.param.lapasshilo2 = 1;
    ks.param.norder = 3;
    ks.param.norderhi = 3;
    ks.param.cutfr = 2.0;
    ks.param.bw = 0.5;
    const long double r = 0.25L;
    bpass = 1;
    lopas = 0;
    cutfr = 1.0;
    bw1 = 0.8;
    bw2 = 1.25;
    bw = bw2 - bw1;
    narrow_band = 0;
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_EQ(gsproto.den.or, 6);
    EXPECT_EQ(proto_work.or, 3);
    // The low-pass zero of the order-3 Chebyshev II prototype.
    polyl low = proto_work;
    const std::vector<cld> low_poles = roots_of(low);
    ASSERT_EQ(low_poles.size(), 3u);
    // The band-pass poles are the images of the low-pass poles: p -> roots of s^2 - p r s + 1.
    std::vector<cld> want;
    for (const cld& p : low_poles) {
        const cld b = p * r;
        const cld d = std::sqrt(b * b - 4.0L);
        want.push_back((b + d) / 2.0L);
        want.push_back((b - d) / 2.0L);
    }
    EXPECT_LE(pole_distance(roots_of(gsproto.den), want), 1e6 * eps);
    // Two first-quadrant zeros on the axis, w - 1/w = +-W r for the low-pass zero W.
    ASSERT_EQ(gprzero.or, 2);
    const long double w1 = gprzero.root[1].im, w2 = gprzero.root[2].im;
    EXPECT_EQ(gprzero.root[1].re, 0.0L);
    EXPECT_TRUE(close(w1 * w2, 1.0L, 1e6));
    const long double W = std::fabs(w1 - 1.0L / w1) / r;
    EXPECT_GT(W, 1.0L);
    EXPECT_LT(magnitude_jw(gsproto, w1), 1e-6L);
    // The kept low-pass denominator belongs to this prototype (its band-pass image is the
    // circuit prototype's denominator) ...
    EXPECT_TRUE(lowpass_denominator_kept_for(gsproto_cir.den));
    EXPECT_FALSE(lowpass_denominator_kept_for(proto_work));
    // ... and to no later design the driver builds without that rebuild, even one whose
    // denominator happens to be the same band pass: proto_work is left as it was, unmarked.
    const polyl low_kept = proto_work;
    const polyl band = gsproto_cir.den;
    ks.param.lapasshilo2 = 0;
    gsproto.val = 0;
    compute_prototype();
    ASSERT_EQ(gsproto.val, 1);
    EXPECT_FALSE(lowpass_denominator_kept_for(gsproto_cir.den));
    EXPECT_FALSE(lowpass_denominator_kept_for(band));
    ASSERT_EQ(proto_work.or, low_kept.or);
    for (int k = 0; k <= low_kept.or; ++k) EXPECT_EQ(proto_work.co[k], low_kept.co[k]);
}

}  // namespace

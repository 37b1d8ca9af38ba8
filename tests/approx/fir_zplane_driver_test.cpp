// The FIR paths of the discrete driver, G(z) from hand-placed z-plane points, the z-plane road
// back to G(s), the default zero sequence and the section alignment.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "approx/poly_text.h"
#include "support/comma_locale.h"
#include "transfer_driver_support.h"

namespace {

using namespace driver_tests;

// A taps edit installed as the main window's "FIR Taps" box while the object lives.
class taps_box {
public:
    // The edit gets form_ as its owner, so no delete appears here; the destructor only has to take
    // the pointer out of main_controls, and its body runs before form_ and the edit go away.
    explicit taps_box(const char* text) : form_(nullptr)
    {
        edit_ = new TEdit(&form_);
        edit_->SetText(text);
        main_controls.FIRtaps = edit_;
    }
    ~taps_box() { main_controls.FIRtaps = nullptr; }

private:
    TForm form_;
    TEdit* edit_;
};

// A first-order low pass fo/(s + fo) approximated by its sampled impulse response.
void first_order_approximation(filter_class c, double fo, double T)
{
    // digital_transform is set last so that nothing driver_design puts there can replace it; the
    // value 4 selects the sampled impulse response these tests check.
    driver_design(2, c, 1, fo, 1.0, T);
    digital_transform = 4;
}

// The same low pass with G(s) already computed (valid) for the pass.
void low_pass_approximation_with_gs()
{
    first_order_approximation(filter_class::low, 1000.0, 1e-4);
    compute_continuous_transfer();
    // A failed ASSERT in a helper only leaves the helper; the calling test records the failure and
    // goes on.
    ASSERT_EQ(gs.val, 1);
}

TEST(FirApproximation, TapsAreTheSampledImpulseResponseScaledToUnitGain)
{
    driver_state_guard guard;
    taps_box box("300");
    const long double fo = 1000.0L;
    const long double T = 1e-4L;
    first_order_approximation(filter_class::low, 1000.0, 1e-4);
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    // The order is one less than the number of taps: the text "300" gives coefficients co[0] to
    // co[299].
    ASSERT_EQ(gzfir.or, 299);
    EXPECT_EQ(gzfir.val, 1);
    // h[n] proportional to exp(-a n), a = fo T, newest sample in co[N].
    // The sample interval reaches the mapping as a double.
    const long double a = static_cast<double>(fo * T);
    // The sum is the divisor that brings the gain at z = 1 to one. With a = 0.1 it is close to
    // 1/(1 - exp(-0.1)) = 10.51, so the largest tap, co[299], is about 0.095.
    long double sum = 0.0L;
    for (int n = 0; n <= 299; ++n) sum += std::exp(-a * n);
    // The ratio makes the error relative. The tap for n = 299 is smaller than the first by
    // exp(-29.9), about 1e-13, and an absolute tolerance would hardly test it.
    for (int n : {0, 1, 7, 50, 299})
        EXPECT_NEAR(static_cast<double>(gzfir.co[299 - n] * sum / std::exp(-a * n)), 1.0, 1e4 * eps) << n;
    long double taps = 0.0L;
    for (int j = 0; j <= 299; ++j) taps += gzfir.co[j];
    // The nearest double below 1 is already 1.1e-16 away, so this bound passes only when the sum
    // rounds to exactly 1 as a double.
    EXPECT_NEAR(static_cast<double>(taps), 1.0, 1e-16);
    // 300 taps do not fit gz: G(z) holds no function of an earlier design.
    EXPECT_EQ(gz.num.or, 0);
    EXPECT_EQ(gz.num.co[0], 0.0L);
}

TEST(FirApproximation, FitsGzBelow204TapsAndTheCorrectionAddsItsOrder)
{
    driver_state_guard guard;
    taps_box box("100");
    TForm form(nullptr);
    auto* syncor = new TRadioGroup(&form);
    for (const char* s : {"1", "2", "3"}) syncor->Items()->Add(s);
    // The items must be in the group before one can be selected. Index 2 is the third item, and it
    // raises the order by three, from 99 to 102 in the second pass.
    syncor->SetItemIndex(2);
    main_controls.Syncor = syncor;
    first_order_approximation(filter_class::low, 1000.0, 1e-4);
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    ASSERT_EQ(gz.num.or, 99);
    EXPECT_EQ(gz.den.or, 99);
    // Without feedback the denominator is z^99 alone, so the numerator over it gives the taps as
    // powers of 1/z.
    EXPECT_EQ(gz.den.co[99], 1.0L);
    // The uncorrected taps are copied out because the second pass writes its longer result into
    // the same gzfir.
    std::vector<long double> plain(gzfir.co, gzfir.co + 100);
    fill_lsync = true;
    gz.val = 0;
    begin_pass();
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    ASSERT_EQ(gzfir.or, 102);
    // The correction is built with the same index the radio group holds, so its four coefficients
    // are the ones the driver had to use.
    const poly2l c = build_sinx_correction(2, sinx_form::fir);
    for (int j = 0; j <= 102; ++j) {
        // Each expected tap is one term of the product of the two polynomials. At j = 0 only
        // plain[0] * co[0] is left, at j = 102 only plain[99] * co[3]; the range test drops the
        // products that fall outside the 100 taps.
        long double want = 0.0L;
        for (int r = 0; r <= 3; ++r)
            if (j - r >= 0 && j - r <= 99) want += plain[static_cast<std::size_t>(j - r)] * c.num.co[r];
        EXPECT_NEAR(static_cast<double>(gzfir.co[j]), static_cast<double>(want), 1e-18) << j;
    }
    // The group belongs to the local form and dies with it, so the global pointer is cleared while
    // the form still exists.
    main_controls.Syncor = nullptr;
}

TEST(FirApproximation, ReferencePointsRefusalsAndMissingTaps)
{
    {
        // Each case has its own block, so its guard, box and sink are destroyed before the next
        // case sets its state.
        driver_state_guard guard;
        taps_box box("64");
        first_order_approximation(filter_class::high, 1000.0, 1e-4);
        compute_discrete_transfer();
        ASSERT_EQ(gz.val, 1);
        // The reference point of a high pass is z = -1. The magnitude is compared because the sign
        // there depends on the order: with 64 taps the divisor (-1)^63 is negative.
        EXPECT_NEAR(static_cast<double>(abs(gzfir.evaluate_over_power(complexl(-1.0L, 0.0L)))), 1.0, 1e-15);
    }
    {
        // A class without a reference point (a diplexer): no result and no notice.
        driver_state_guard guard;
        RecordingNoticeSink sink;
        taps_box box("64");
        low_pass_approximation_with_gs();
        // The class is switched only after the helper has computed a valid G(s), so the empty
        // result comes from the class and not from a failed G(s).
        lopas = 0;
        diplex = 1;
        compute_discrete_transfer();
        EXPECT_EQ(gz.val, 0);
        EXPECT_EQ(gzfir.val, 0);
        EXPECT_TRUE(sink.notices.empty());
    }
    {
        driver_state_guard guard;
        taps_box box("");
        first_order_approximation(filter_class::low, 1000.0, 1e-4);
        compute_discrete_transfer();
        EXPECT_EQ(gz.val, 0);
        EXPECT_EQ(gzfir.val, 0);
    }
    {
        // A pole at the origin.
        driver_state_guard guard;
        RecordingNoticeSink sink;
        taps_box box("64");
        low_pass_approximation_with_gs();
        // With the constant term gone the denominator s + fo becomes s. The impulse response is
        // then a step that never decays, and a finite row of taps can't stand for it. gs.val stays
        // 1, so the altered G(s) is the one used.
        gs.den.co[0] = 0.0L;
        compute_discrete_transfer();
        EXPECT_EQ(gz.val, 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0], (notice{"Error", "FIR Approximation", "Does Not Support This Tranfser Function", true}));
    }
}

TEST(FirDirectDesign, CachedTapsDoNotCollectTheCorrectionTwice)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    TForm form(nullptr);
    auto* syncor = new TRadioGroup(&form);
    for (const char* s : {"1", "2", "3"}) syncor->Items()->Add(s);
    syncor->SetItemIndex(0);
    main_controls.Syncor = syncor;
    driver_design(2, filter_class::low, 20, 1000.0, 1.0, 1e-4);
    fir_mode = 1;
    ftype = 0;
    fill_lsync = true;
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1) << (sink.notices.empty() ? "" : sink.notices[0].line1);
    // Order 20 and one more from the correction at index 0.
    ASSERT_EQ(gzfir.or, 21);
    const std::vector<long double> first(gzfir.co, gzfir.co + 22);
    // If a pass applied the correction to taps that already hold it, the order would grow to 22,
    // 23 and 24 over these runs.
    for (int run = 0; run < 3; ++run) {
        gz.val = 0;  // G(z) recomputed, the taps still valid
        begin_pass();
        compute_discrete_transfer();
        ASSERT_EQ(gz.val, 1);
        ASSERT_EQ(gzfir.or, 21);
        // The comparison is exact on purpose: cached taps have to come back bit for bit, not
        // merely close.
        for (int j = 0; j <= 21; ++j) EXPECT_EQ(gzfir.co[j], first[static_cast<std::size_t>(j)]) << run << " " << j;
    }
    main_controls.Syncor = nullptr;
}

// ---- hand-placed z-plane points ---------------------------------------------------------------

void place(int list, std::initializer_list<cld> points, bool on_axis = false)
{
    // The lists count from 1, so slot 0 is never written and np is also the index of the last
    // point. List 0 holds the poles and list 1 the zeros. Entries past np from a longer earlier
    // list stay in the arrays.
    int i = 0;
    for (const cld p : points) {
        ++i;
        gzplane.x[list][i] = static_cast<double>(p.real());
        gzplane.y[list][i] = static_cast<double>(p.imag());
        gzplane.onx[list][i] = on_axis;
        gzplane.xalt[list][i] = gzplane.yalt[list][i] = 0;
    }
    gzplane.np[list] = i;
    gzplane.uplane[list] = 1;
}

// Prepares an empty z-plane window that agrees with the design. driver_design goes first because
// sample_interval and cutfr are copied from the globals afterwards. Both lists are emptied, so
// place has to be called after this, and a list that isn't placed counts as having no points.
void zplane_design_setup(filter_class c)
{
    driver_design(2, c, 2, 1000.0, 1.0, 1e-4);
    gzplane.param = param();
    gzplane.param.lopas = c == filter_class::low;
    gzplane.param.hipas = c == filter_class::high;
    gzplane.param.bpass = c == filter_class::band;
    gzplane.param.tn = sample_interval;
    gzplane.param.cutfr = cutfr;
    gzplane.np[0] = gzplane.np[1] = 0;
    gzplane.uplane[0] = gzplane.uplane[1] = 0;
}

TEST(ZPlaneDesign, AZeroWithoutPolesComesWithAPoleAtTheOrigin)
{
    driver_state_guard guard;
    zplane_design_setup(filter_class::low);
    place(1, {cld(-1, 0.7)}, true);  // on the axis: the imaginary part is ignored
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    ASSERT_EQ(gz.num.or, 1);
    ASSERT_EQ(gz.den.or, 1);
    // The function is k(z + 1)/z, and unit gain at z = 1 asks for 2k = 1, which puts 0.5 in both
    // coefficients.
    EXPECT_NEAR(static_cast<double>(gz.num.co[0]), 0.5, 1e-18);
    EXPECT_NEAR(static_cast<double>(gz.num.co[1]), 0.5, 1e-18);
    EXPECT_EQ(gz.den.co[0], 0.0L);
    EXPECT_EQ(gz.den.co[1], 1.0L);
    // The cascade is the same function.
    for (const cld z : {cld(0.3, 0.2), cld(1.5, 0), std::exp(cld(0, 2.0L))})
        EXPECT_LT(std::abs(transfer_test::value_of(gzmp, z) - rational_value(gz, z)), 1e2L * eps) << z;
}

TEST(ZPlaneDesign, GainIsUnitAtTheClassReferencePoint)
{
    for (filter_class c : {filter_class::low, filter_class::high, filter_class::band}) {
        driver_state_guard guard;
        zplane_design_setup(c);
        // In the low pass case the denominator z^2 - z + 0.41 is 0.41 at z = 1 and the zeros give
        // 0.8 * 1.6 = 1.28, so the gain factor has to be 0.41/1.28, about 0.32.
        place(0, {cld(0.5, 0.4), cld(0.5, -0.4)});
        place(1, {cld(0.2, 0), cld(-0.6, 0)}, true);
        compute_discrete_transfer();
        ASSERT_EQ(gz.val, 1);
        // The band pass has its reference on the unit circle at the angle fo T = 1000 * 1e-4 =
        // 0.1.
        const cld z0 = c == filter_class::low ? cld(1) : c == filter_class::high ? cld(-1) : std::exp(cld(0, 0.1L));
        EXPECT_NEAR(static_cast<double>(std::abs(rational_value(gz, z0))), 1.0, 1e-15) << class_name(c);
        EXPECT_EQ(gz.den.or, 2);
        // The section forms gzmp and gzms are compared away from the reference point, where a
        // wrong pole, zero or residue can't be hidden by the gain scaling.
        for (const cld z : {cld(0.3, 0.2), cld(1.5, 0)}) {
            EXPECT_LT(std::abs(transfer_test::value_of(gzmp, z) - rational_value(gz, z)), 1e3L * eps);
            EXPECT_LT(std::abs(transfer_test::value_of(gzms, z) - rational_value(gz, z)), 1e3L * eps);
        }
    }
}

TEST(ZPlaneDesign, MoreZerosThanPolesAreRefused)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    zplane_design_setup(filter_class::low);
    place(0, {cld(0.5, 0), cld(0.2, 0)}, true);
    place(1, {cld(0.1, 0), cld(-0.1, 0), cld(-0.5, 0)}, true);
    // Both buttons start pressed, so the 0 expected for the first one below shows that the refusal
    // releases it.
    gzplane.readout_button[0] = gzplane.readout_button[1] = 1;
    compute_discrete_transfer();
    EXPECT_EQ(gz.val, 0);
    EXPECT_EQ(gzplane.readout_button[0], 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], (notice{"Error!", "Number of Z Transform Zeros", "Exceed Number of Z Transform Poles", true}));
}

TEST(ZPlaneDesign, RepeatedPolesKeepTheParallelFormAndFirDesignsGetTheirNumerator)
{
    driver_state_guard guard;
    zplane_design_setup(filter_class::low);
    fir_mode = 1;
    // The one point 0.3 + 0.8j also stands for its conjugate, so with the real zero at -1 the
    // order is 3. No poles are placed, which leaves three poles together at the origin.
    place(1, {cld(-1, 0), cld(0.3, 0.8)});
    // place flags a whole list at once, so the real zero, the first point of list 1, is put on the
    // axis by hand.
    gzplane.onx[1][1] = 1;
    gzplane.repr = 1;
    // The 9 is a marker: finding it after the pass shows that the parallel form was not rebuilt
    // for the repeated pole.
    gzms.k = 9.0L;
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    EXPECT_EQ(gzms.k, 9.0L);
    EXPECT_EQ(gzms.repr, 1);
    EXPECT_EQ(gzmp.repr, 1);
    ASSERT_EQ(gzfir.or, 3);
    for (const cld z : {cld(0.3, 0.2), cld(1.5, 0), std::exp(cld(0, 2.0L))}) {
        const complexl v = gzfir.evaluate_over_power(complexl(z.real(), z.imag()));
        EXPECT_LT(std::abs(cld(v.re, v.im) - rational_value(gz, z)), 1e2L * eps) << z;
    }
}

// ---- the z-plane road back to G(s) -------------------------------------------------------------

std::vector<cld> poles_of_gz()
{
    std::vector<cld> out;
    // The roots are numbered from 1 to r.or, as in the point lists.
    const rootl r = gz.den.roots();
    for (int i = 1; i <= r.or; ++i) out.emplace_back(r.root[i].re, r.root[i].im);
    return out;
}

// The poles as hand-placed points (real ones flagged on the axis).
void place_poles(const std::vector<cld>& poles)
{
    int i = 0;
    for (const cld p : poles) {
        ++i;
        gzplane.x[0][i] = static_cast<double>(p.real());
        gzplane.y[0][i] = static_cast<double>(p.imag());
        // Computed roots of a real pole can carry a tiny imaginary part. Below 1e-12 the point
        // counts as real, and the flag makes the driver ignore that remainder.
        gzplane.onx[0][i] = std::fabs(p.imag()) < 1e-12L;
        gzplane.xalt[0][i] = 0;
    }
    gzplane.np[0] = i;
    gzplane.uplane[0] = 1;
}

// A bilinear Butterworth low pass of order 3 at the cut-off fo, its G(z) placed point by point
// in the z-plane window and the road taken back to G(s); `analog` is the G(s) it came from.
void road_from_bilinear_low_pass(double fo, double T, poly2l& analog)
{
    driver_design(2, filter_class::low, 3, fo, 1.0, T);
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1) << fo;
    // The copy has to be taken now, since the road back writes its own result into gs.
    analog = gs;
    gzplane.param = gz.param;
    place_poles(poles_of_gz());
    // The bilinear mapping sends s at infinity to z = -1, so the three zeros that an all-pole low
    // pass of order 3 has at infinity all land there.
    place(1, {cld(-1, 0), cld(-1, 0), cld(-1, 0)}, true);
    gzplane.uplane[0] = 1;
    // Both results are marked invalid so that the pass has to build G(z) from the placed points
    // and then G(s) from it, instead of keeping the values of the first design.
    gz.val = 0;
    gs.val = 0;
    begin_pass();
    compute_continuous_transfer();
}

TEST(ZPlaneRoad, BilinearPointsGiveBackTheAnalogDesign)
{
    driver_state_guard guard;
    static poly2l analog;
    road_from_bilinear_low_pass(1000.0, 1e-4, analog);
    ASSERT_EQ(gs.val, 1);
    EXPECT_EQ(gsmp.val, 1);
    for (const cld s : {cld(0, 300), cld(0, 1000), cld(0, 2500), cld(200, 800)}) {
        const cld want = rational_value(analog, s);
        // Dividing by the analog value makes the bound relative, so it is equally strict in the
        // pass band and far down the slope.
        EXPECT_LT(std::abs(rational_value(gs, s) - want) / std::abs(want), 1e-9) << s;
        EXPECT_LT(std::abs(transfer_test::value_of(gsmp, s) - want) / std::abs(want), 1e-9) << s;
        EXPECT_LT(std::abs(transfer_test::value_of(gsms, s) - want) / std::abs(want), 1e-9) << s;
    }
    // A digital design has no terminations: the prototype and the reflection stay as they were.
    EXPECT_EQ(allzero.or, 0);
}

// The same road at other frequency scales: a cut-off of 1e-3 rad/s gives G(s) the numerator 1e-9,
// which was taken for round-off (G(s) of zero numerator marked valid), and 1e7 rad/s a numerator
// of 1e21. Each comes back as the analog design.
TEST(ZPlaneRoad, AnyFrequencyScaleGivesBackTheAnalogDesign)
{
    // fo T is 0.1 in all three rows, so the points in the z plane are the same each time and only
    // the sample interval carries the frequency scale back to G(s).
    const struct {
        double fo;
        double T;
    } scales[] = {{1e-3, 100.0}, {1.0, 0.1}, {1e7, 1e-8}};
    for (const auto& sc : scales) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        static poly2l analog;
        road_from_bilinear_low_pass(sc.fo, sc.T, analog);
        ASSERT_EQ(gs.val, 1) << sc.fo;
        EXPECT_TRUE(sink.notices.empty()) << sc.fo;
        for (const long double x : {0.3L, 1.0L, 2.5L}) {
            const cld s(0, x * sc.fo);
            const cld want = rational_value(analog, s);
            EXPECT_LT(std::abs(rational_value(gs, s) - want) / std::abs(want), 1e-9) << sc.fo << " at " << x;
        }
    }
}

TEST(ZPlaneRoad, ALumpedDesignLosesItsAllPassFactorAndGetsItsReflection)
{
    // A bilinear Butterworth low pass of order 3 with the image of (s - a)/(s + a) added by hand.
    driver_state_guard guard;
    const long double T = 1e-4L;
    const long double fo = 1000.0L;
    const long double a = 700.0L;
    driver_design(2, filter_class::low, 3, static_cast<double>(fo), 1.0, static_cast<double>(T));
    compute_discrete_transfer();
    ASSERT_EQ(gz.val, 1);
    std::vector<cld> poles = poles_of_gz();
    // This is the bilinear image of the pole s = -a. Here a T/2 = 0.035, so pz = 0.965/1.035,
    // about 0.932. The zero at s = +a maps to the reciprocal, about 1.073, which is added to the
    // zeros below.
    const long double pz = (1.0L - a * T / 2) / (1.0L + a * T / 2);
    poles.emplace_back(pz, 0.0L);
    gzplane.param = gz.param;
    place_poles(poles);
    place(1, {cld(-1, 0), cld(-1, 0), cld(-1, 0), cld(1.0L / pz, 0)}, true);
    implementation = implementation_flags{};
    implementation.passive = 1;
    rgvalue = rlvalue = 1.0;
    TForm form(nullptr);
    auto* source = new TEdit(&form);
    auto* load = new TEdit(&form);
    source->SetText("1");
    load->SetText("1");
    main_controls.GenResistor = source;
    main_controls.LoadResistor = load;
    gsplane.param = gz.param;
    // The prototypes are emptied first, so the orders checked below can only come from this pass.
    gsproto.clear();
    gsproto_cir.clear();
    gz.val = 0;
    gs.val = 0;
    begin_pass();
    RecordingNoticeSink sink;
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1) << (sink.notices.empty() ? "" : sink.notices[0].line1 + " / " + sink.notices[0].line2);
    ASSERT_EQ(allzero.or, 1);
    // The root is stored relative to the cut-off: 700/1000 = 0.7.
    EXPECT_NEAR(static_cast<double>(allzero.root[1].re), static_cast<double>(a / fo), 1e-9);
    // gsproto keeps all four poles. gsproto_cir has lost the all-pass pole and zero, which leaves
    // the third-order low pass with a constant numerator. The removed factor has magnitude one on
    // the jw axis, so the magnitude response is unchanged.
    EXPECT_EQ(gsproto.den.or, 4);
    EXPECT_EQ(gsproto_cir.den.or, 3);
    EXPECT_EQ(gsproto_cir.num.or, 0);
    // |rho|^2 + |W|^2 = 1 with |W(jw)|^2 = 1/(1 + w^6) and rho scaled by the sample interval.
    for (long double w : {1000.0L, 5000.0L, 10000.0L, 20000.0L}) {
        const long double m = std::abs(rational_value(ro, cld(0, w)));
        // At w = 10000 x is 1, and both squared magnitudes are one half; at w = 20000 x is 2 and
        // |W|^2 falls to 1/65.
        const long double x = w * T;
        EXPECT_NEAR(static_cast<double>(m * m + 1.0L / (1.0L + std::pow(x, 6))), 1.0, 1e-9) << w;
    }
    main_controls.GenResistor = main_controls.LoadResistor = nullptr;
}

TEST(ZPlaneRoad, NotTakenForFirDesignsAndNoResultWithoutAValidGz)
{
    {
        driver_state_guard guard;
        zplane_design_setup(filter_class::low);
        place(0, {cld(0.5, 0), cld(0.2, 0)}, true);
        fir_mode = 1;
        // The same two poles are asked about twice, and only fir_mode differs between the answers.
        EXPECT_FALSE(zplane_road_applies());
        fir_mode = 0;
        EXPECT_TRUE(zplane_road_applies());
    }
    {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        zplane_design_setup(filter_class::low);
        place(0, {cld(0.5, 0)}, true);
        place(1, {cld(0.1, 0), cld(-0.1, 0)}, true);  // refused: no G(z), so no G(s)
        compute_continuous_transfer();
        EXPECT_EQ(gs.val, 0);
        EXPECT_EQ(gsmp.val, 0);
    }
}

// ---- default zero sequence ------------------------------------------------------------------------

std::vector<long double> seen_real, seen_imag;
// The dialog lambdas below capture nothing, so they report what they saw through these variables.
int seen_count = 0;

TEST(DefaultZeroSequence, PresentsTheZerosToTheDialogAndPutsTheListBack)
{
    driver_state_guard guard;
    itype = 4;
    itypes = 4;
    zeros = polyl();
    zeros.or = 1;
    // This single entry stands for a list already in use. The call borrows zeros to show its own
    // values and has to put this one back.
    zeros.co[1] = 3.5L;
    zero_dialog.default_sequence = [](int force, int* table) {
        EXPECT_EQ(force, 1);
        seen_count = zeros.or;
        seen_real.assign(zeros.co + 1, zeros.co + 1 + zeros.or);
        // The imaginary part of zero k is kept 50 places after its real part, at co[50 + k].
        seen_imag.assign(zeros.co + 51, zeros.co + 51 + zeros.or);
        for (int k = 1; k <= zeros.or; ++k) table[k] = 10 + k;
    };
    rootl set;
    set.append_roots({complexl(0.0L, 2.0L), complexl(-3.0L, 0.0L), complexl(-1.0L, 2.0L)});
    default_zero_sequence(set);
    ASSERT_EQ(seen_count, 3);
    // A zero on the jw axis is shown as its positive frequency (2j gives 2), a real zero as a
    // negative number (-3), and a complex one as the size of its real part with the imaginary part
    // beside it (-1 + 2j gives 1 and 2).
    EXPECT_EQ(seen_real, (std::vector<long double>{2.0L, -3.0L, 1.0L}));
    EXPECT_EQ(seen_imag, (std::vector<long double>{0.0L, 0.0L, 2.0L}));
    // What the dialog writes into table[k] has to arrive in iseq[k], here 10 + k.
    EXPECT_EQ(set.iseq[1], 11);
    EXPECT_EQ(set.iseq[3], 13);
    EXPECT_EQ(zeros.or, 1);
    EXPECT_EQ(zeros.co[1], 3.5L);
    // The call used three slots of a list that held one, so the slots past the old count are
    // checked as well.
    EXPECT_EQ(zeros.co[2], 0.0L);
}

TEST(DefaultZeroSequence, EmptySetsAndCompletedTypesAreLeftAlone)
{
    driver_state_guard guard;
    // -1 can't be a count, so it is still there afterwards only if the dialog was never called.
    seen_count = -1;
    zero_dialog.default_sequence = [](int, int*) { seen_count = 1; };
    rootl empty;
    itype = 4;
    default_zero_sequence(empty);
    EXPECT_EQ(seen_count, -1);
    rootl set;
    set.append_roots({complexl(0.0L, 2.0L)});
    // The 7 is a marker that would be lost if the sequence were assigned again.
    set.iseq[1] = 7;
    itype = 2;
    itypes = 4;
    norder = norderhi = 3;
    default_zero_sequence(set);
    EXPECT_EQ(seen_count, -1);
    EXPECT_EQ(set.iseq[1], 7);
}

// ---- section alignment -----------------------------------------------------------------------

polysl quadratic(long double c0, long double c1)
{
    // With the leading coefficient 1, c0 is the squared frequency and c1 is the frequency over Q:
    // 100 and 5 mean frequency 10 and Q = 10/5 = 2.
    polysl p(2);
    p.co[0] = c0;
    p.co[1] = c1;
    p.co[2] = 1.0L;
    return p;
}

TEST(SectionAlignment, ZerosGoToThePolesOfNearestFrequencyAndTheParallelFormFollows)
{
    driver_state_guard guard;
    gsmp.clear();
    gsmp.npol = 2;
    gsmp.section[1].den = quadratic(1.0L, 0.5L);      // poles near 1
    gsmp.section[2].den = quadratic(100.0L, 5.0L);    // poles near 10
    gsmp.section[1].num = quadratic(121.0L, 0.0L);    // zeros at 11
    gsmp.section[2].num = quadratic(1.44L, 0.0L);     // zeros at 1.2
    // The figures the cascade builder gives its sections: pole frequency and Q, zero frequency.
    gsmp.wo[1] = 1.0L;
    // wo, Q and wn are set by hand and must agree with the quadratics above, for example wn = 11
    // with the numerator constant 121.
    gsmp.Q[1] = 2.0L;
    gsmp.wo[2] = 10.0L;
    gsmp.Q[2] = 2.0L;
    gsmp.wn[1] = 11.0L;
    gsmp.wn[2] = 1.2L;
    gsms.clear();
    gsms.sumvsprod = 1;
    gsms.npol = 2;
    // The parallel sections start in the opposite order to the cascade, so the check below can
    // tell whether they were reordered to match its poles.
    gsms.section[1].den = quadratic(100.0L, 5.0L);
    gsms.section[2].den = quadratic(1.0L, 0.5L);
    // The alignment works in place, so the values of the cascade are taken beforehand. Moving
    // numerators between sections leaves the product of all sections the same.
    std::vector<cld> before;
    for (const cld s : {cld(0, 0.5), cld(0, 3), cld(1, 20)}) before.push_back(transfer_test::value_of(gsmp, s));
    align_cascade_sections(false);
    EXPECT_EQ(gsmp.section[1].num.co[0], 1.44L);
    EXPECT_EQ(gsmp.section[2].num.co[0], 121.0L);
    // The zero frequency has to move along with its numerator, or the figures would describe
    // another section.
    EXPECT_EQ(gsmp.wn[1], 1.2L);
    EXPECT_EQ(gsms.section[1].den.co[0], 1.0L);
    EXPECT_EQ(gsms.section[2].den.co[0], 100.0L);
    int k = 0;
    for (const cld s : {cld(0, 0.5), cld(0, 3), cld(1, 20)})
        EXPECT_LT(std::abs(transfer_test::value_of(gsmp, s) - before[static_cast<std::size_t>(k++)]),
                  1e2L * eps * std::abs(before[0]));
}

// ---- polynomial text -------------------------------------------------------------------------

TEST(PolyText, CommasBlanksAndLineSpaceSeparateAndAnyLengthIsRead)
{
    struct tc {
        const char* text;
        int order;
        std::vector<long double> co;  // highest first
    };
    // Text without a leading number still gives a valid polynomial of order 0 with the coefficient
    // 0, and reading stops at a character that is neither number nor separator, so "2;3" gives
    // only 2.
    const tc cases[] = {
        {"1, -0.5, 0.25", 2, {1, -0.5, 0.25}},
        {"1 -0.5 0.25", 2, {1, -0.5, 0.25}},
        {" ,,1,, -0.5 ,0.25 , ", 2, {1, -0.5, 0.25}},
        {"7", 0, {7}},
        {"", 0, {0}},
        {"x", 0, {0}},
        {"1e3", 0, {1000}},
        {"2;3", 0, {2}},
        {"4\t5", 1, {4, 5}},
    };
    for (const tc& c : cases) {
        const polyl p = parse_poly_text(c.text);
        EXPECT_EQ(p.val, 1) << c.text;
        ASSERT_EQ(p.or, c.order) << c.text;
        // The table lists the highest power first while co counts from the constant term, hence
        // the reversed index.
        for (int i = 0; i <= c.order; ++i) EXPECT_EQ(p.co[c.order - i], c.co[static_cast<std::size_t>(i)]) << c.text;
    }
    // A number written with 300 digits is read whole.
    const std::string long_number = "0." + std::string(298, '0') + "1";
    // The value is 1e-299, and its only nonzero digit is the last one, so a reader that cut the
    // text short would return 0. The second number makes the long one the coefficient of the first
    // power.
    EXPECT_EQ(parse_poly_text(long_number + " 2").co[1], std::strtold(long_number.c_str(), nullptr));
}

TEST(PolyText, ReadsADecimalPointWhateverTheLocale)
{
    // p is declared outside the block so that the checks run after the comma locale object is
    // gone.
    polyl p;
    {
        calvera_test::comma_locale german(LC_NUMERIC);
        if (!german.active()) GTEST_SKIP() << "no German locale can be made on this machine";
        // A conversion that follows the locale would stop at the point and read 1 instead of 1.5.
        p = parse_poly_text("1.5 0.25");
    }
    // 1.5 and 0.25 are exact in binary, so equality can be asked for.
    EXPECT_EQ(p.co[1], 1.5L);
    EXPECT_EQ(p.co[0], 0.25L);
}

}  // namespace


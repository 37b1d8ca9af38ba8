// G(s) of the design against the textbook substitutions of a closed-form prototype: low pass
// H(s/fo), high pass H(fo/s), band pass H((s^2 + fo^2)/(B s)), band stop H(B s/(s^2 + fo^2)),
// in the rational form and in both sectioned forms.
#include "approx/transfer_gs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "numeric/notice.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_test;

enum class band_class { low, high, pass, stop };

struct class_case {
    const char* name;
    band_class cls;
    int type;      // 2 Butterworth, 3 Chebyshev I
    int n;
    double fo;     // rad/s
    double width;  // relative band width of the band classes
    // Transmission zeros +-j z of the prototype (a finite-zero type, 6), none for all-pole ones.
    std::vector<long double> zeros = {};
};

// The prototype's value: the all-pole value times prod (p^2 + z^2)/z^2, unit gain at p = 0.
cld prototype_value(const class_case& c, const std::vector<cld>& poles, cld p)
{
    // The band-stop centre maps to p = infinity: the limit, taken far out on the real axis.
    if (!std::isfinite(std::abs(p))) p = 1e200L;
    cld v = all_pole_value(poles, p);
    for (long double z : c.zeros) v *= (p * p + z * z) / (z * z);
    return v;
}

void PrintTo(const class_case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<cld> prototype_poles(const class_case& c)
{
    if (c.type == 2 || c.type == 6) return butterworth_poles(c.n);
    return chebyshev_poles(c.n, std::sqrt(std::pow(10.0L, 0.05L) - 1.0L));
}

// The textbook substitution of the normalised prototype for the class.
cld reference_value(const class_case& c, const std::vector<cld>& poles, cld s)
{
    const cld x = s / static_cast<long double>(c.fo);
    const long double w = c.width;
    switch (c.cls) {
    case band_class::low:
        return prototype_value(c, poles, x);
    case band_class::high:
        return prototype_value(c, poles, 1.0L / x);
    case band_class::pass:
        return prototype_value(c, poles, (x * x + 1.0L) / (w * x));
    case band_class::stop:
        return prototype_value(c, poles, w * x / (x * x + 1.0L));
    }
    return 0;
}

void set_class(const class_case& c)
{
    plain_design(c.type, c.n, c.fo);
    set_band(c.fo, c.width * c.fo);
    lopas = c.cls == band_class::low;
    hipas = c.cls == band_class::high;
    bpass = c.cls == band_class::pass;
    bstop = c.cls == band_class::stop;
    // Chebyshev I of even order would lower the source; these tests keep the terminations out.
    implementation = implementation_flags{};
    implementation.active = 1;
    evenor = c.zeros.empty();
    set_all_pole_prototype(prototype_poles(c));
    for (long double z : c.zeros) gsproto.num *= prototype_test::poly({z * z, 0, 1}) / (z * z);
    gsproto_cir = gsproto;
}

// The test frequencies: across the pass band and into both stop bands.
std::vector<long double> test_frequencies(const class_case& c)
{
    std::vector<long double> f;
    const long double fo = c.fo;
    const long double half = c.cls == band_class::pass || c.cls == band_class::stop ? c.width / 2 : 0.5L;
    for (long double k : {0.1L, 0.5L, 0.9L, 0.99L, 1.0L, 1.01L, 1.1L, 2.0L, 10.0L}) f.push_back(fo * k);
    for (long double k : {-1.5L, -1.0L, -0.7L, -0.2L, 0.2L, 0.7L, 1.0L, 1.5L}) f.push_back(fo * (1 + k * half));
    return f;
}

// Relative difference of two complex values, measured against the larger of |want| and the
// pass-band level 1 (deep stop-band values are compared absolutely at that level: a parallel
// form reaches them only by cancellation between its sections).
long double relative_difference(cld got, cld want)
{
    return std::abs(got - want) / std::max(std::abs(want), 1.0L);
}

// The condition number of evaluating a polynomial at s: sum |c_i| |s|^i over |p(s)|.
long double evaluation_condition(const polyl& p, cld s)
{
    long double sum = 0;
    for (int i = p.or; i >= 0; --i) sum = sum * std::abs(s) + std::fabs(p.co[i]);
    return sum / std::abs(prototype_test::value_at(p, s));
}

// Rounding tolerance of the sectioned forms. The low-pass roots carry a few thousand units (the
// deflation of the root finder loses up to a factor 300 on Chebyshev polynomials); the band
// sections come from the roots of quartics whose root pairs lie w/2 apart, which costs a factor
// 1/w in the poles, and a pole error moves the response by its ratio to the band width, another
// 1/w.
long double section_tolerance(const class_case& c)
{
    const bool band = c.cls == band_class::pass || c.cls == band_class::stop;
    return 4096 * eps * (band ? 1 / (c.width * c.width) : 1);
}

class ClassTransform : public ::testing::TestWithParam<class_case> {
protected:
    transfer_guard guard;
    prototype_test::model_controls controls;
};

// The rational form and the two sectioned forms equal the textbook substitution.
TEST_P(ClassTransform, FormsEqualTheTextbookSubstitution)
{
    const class_case& c = GetParam();
    set_class(c);
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    ASSERT_EQ(gsms.repr, 0);
    EXPECT_EQ(gsmp.sumvsprod, 0);
    EXPECT_EQ(gsms.sumvsprod, 1);
    const std::vector<cld> poles = prototype_poles(c);
    const long double tol = section_tolerance(c);
    for (long double f : test_frequencies(c)) {
        const cld s(0, f);
        const cld want = reference_value(c, poles, s);
        EXPECT_LE(relative_difference(value_of(gsmp, s), want), tol) << "cascade at " << (double)f;
        EXPECT_LE(relative_difference(value_of(gsms, s), want), tol) << "parallel at " << (double)f;
        // The expanded polynomials: their coefficients are sums of terms of one sign, each
        // rounded once or twice per substitution step, so the evaluation condition bounds them.
        const long double cond = evaluation_condition(gs.num, s) + evaluation_condition(gs.den, s);
        EXPECT_LE(relative_difference(value_of(gs, s), want), 16 * c.n * eps * cond + tol)
            << "rational at " << (double)f;
    }
    // Off the axis as well (a point in the right half-plane, away from the poles).
    const cld s(0.3L * c.fo, 0.8L * c.fo);
    EXPECT_LE(relative_difference(value_of(gsmp, s), reference_value(c, poles, s)), tol);
    EXPECT_LE(relative_difference(value_of(gsms, s), reference_value(c, poles, s)), tol);
}

// Every section is of order two at most, the band sections have one conjugate pole pair each
// and the centre frequencies are in rad/s.
TEST_P(ClassTransform, SectionsAreBiquadsInRadiansPerSecond)
{
    const class_case& c = GetParam();
    set_class(c);
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    const bool band = c.cls == band_class::pass || c.cls == band_class::stop;
    EXPECT_EQ(gsmp.npol, band ? c.n : (c.n + 1) / 2);
    for (int i = 1; i <= gsmp.npol; ++i) {
        const polys2l& q = gsmp.section[i];
        EXPECT_LE(q.den.or, 2);
        EXPECT_LE(q.num.or, 2);
        if (band) {
            ASSERT_EQ(q.den.or, 2) << "section " << i;
            // wo = sqrt(c0 / c2) of the scaled section.
            EXPECT_LE(std::fabs(gsmp.wo[i] - std::sqrt(q.den.co[0] / q.den.co[2])), 64 * eps * gsmp.wo[i]);
            EXPECT_LT(q.den.co[1] * q.den.co[1], 4 * q.den.co[0] * q.den.co[2]) << "complex pair " << i;
        }
    }
}

const class_case class_cases[] = {
    {"LowPass_Butterworth3", band_class::low, 2, 3, 2.0, 1.0},
    {"LowPass_Butterworth6", band_class::low, 2, 6, 1000.0, 1.0},
    {"LowPass_Chebyshev5", band_class::low, 3, 5, 10.0, 1.0},
    {"HighPass_Butterworth3", band_class::high, 2, 3, 2.0, 1.0},
    {"HighPass_Chebyshev4", band_class::high, 3, 4, 50.0, 1.0},
    {"BandPass_Butterworth3", band_class::pass, 2, 3, 1.0, 0.5},
    {"BandPass_Butterworth4", band_class::pass, 2, 4, 100.0, 0.2},
    {"BandPass_Chebyshev5", band_class::pass, 3, 5, 6.0, 0.3},
    {"BandPass_Butterworth8_Narrow1Percent", band_class::pass, 2, 8, 2.0e6, 0.01},
    {"BandPass_Chebyshev8_Narrow1Percent", band_class::pass, 3, 8, 1.0, 0.01},
    {"BandStop_Butterworth3", band_class::stop, 2, 3, 1.0, 0.5},
    {"BandStop_Butterworth4", band_class::stop, 2, 4, 30.0, 0.2},
    {"BandStop_Chebyshev5", band_class::stop, 3, 5, 3.0, 0.4},
    {"LowPass_Zeros3", band_class::low, 6, 3, 2.0, 1.0, {2.5L}},
    {"HighPass_Zeros4", band_class::high, 6, 4, 2.0, 1.0, {1.6L, 3.0L}},
    {"BandPass_Zeros3", band_class::pass, 6, 3, 5.0, 0.3, {2.5L}},
    {"BandPass_Zeros4_DirectTerm", band_class::pass, 6, 4, 5.0, 0.3, {1.6L, 3.0L}},
    {"BandPass_Zeros4_Narrow1Percent", band_class::pass, 6, 4, 50.0, 0.01, {1.6L, 3.0L}},
    {"BandStop_Zeros3", band_class::stop, 6, 3, 5.0, 0.3, {2.5L}},
    {"BandStop_Zeros4_DirectTerm", band_class::stop, 6, 4, 5.0, 0.3, {1.6L, 3.0L}},
};

INSTANTIATE_TEST_SUITE_P(Classes, ClassTransform, ::testing::ValuesIn(class_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class GsBuilder : public ::testing::Test {
protected:
    transfer_guard guard;
    prototype_test::model_controls controls;
};

// A band pass has unit magnitude at its centre in all three forms.
TEST_F(GsBuilder, BandPassHasUnitGainAtTheCentre)
{
    set_class({"", band_class::pass, 3, 6, 7.0, 0.25});
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    const cld centre(0, 7.0L);
    const long double cond = evaluation_condition(gs.num, centre) + evaluation_condition(gs.den, centre);
    EXPECT_LE(std::fabs(std::abs(value_of(gs, centre)) - 1), 64 * eps * cond);
    EXPECT_LE(std::fabs(std::abs(value_of(gsmp, centre)) - 1), 64 * eps);
    EXPECT_LE(std::fabs(std::abs(value_of(gsms, centre)) - 1), 64 * eps);
}

// A band stop has unit magnitude at s = 0.
TEST_F(GsBuilder, BandStopHasUnitGainAtZero)
{
    set_class({"", band_class::stop, 2, 5, 7.0, 0.25});
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    EXPECT_LE(std::fabs(std::abs(value_of(gs, cld(0))) - 1), 64 * eps);
    EXPECT_LE(std::fabs(std::abs(value_of(gsmp, cld(0))) - 1), 64 * eps);
    EXPECT_LE(std::fabs(std::abs(value_of(gsms, cld(0))) - 1), 64 * eps);
}

// The narrow band pass of order 8 at 1 % keeps its pass band in the sectioned forms: at the band
// edges of the prototype (|H| = 1/sqrt 2) and far into the stop band.
TEST_F(GsBuilder, NarrowBandPassSectionsKeepTheResponse)
{
    const long double fo = 1.0e3L;
    set_class({"", band_class::pass, 2, 8, static_cast<double>(fo), 0.01});
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    // The -3 dB edges of the band pass: fo (sqrt(1 + (w/2)^2) +- w/2).
    const long double w = 0.01L;
    const long double tol = section_tolerance({"", band_class::pass, 2, 8, 1.0, 0.01});
    for (long double sign : {-1.0L, 1.0L}) {
        const long double edge = fo * (std::sqrt(1 + w * w / 4) + sign * w / 2);
        EXPECT_LE(std::fabs(std::abs(value_of(gsmp, cld(0, edge))) - std::sqrt(0.5L)), tol);
        EXPECT_LE(std::fabs(std::abs(value_of(gsms, cld(0, edge))) - std::sqrt(0.5L)), tol);
    }
    // An octave off centre the Butterworth band pass is down by x^-8, x = (f/fo - fo/f)/w: the
    // cascade keeps it relatively, the parallel form (a sum of sections of order 1) absolutely.
    const long double f = 2 * fo;
    const long double x = (f / fo - fo / f) / w;
    const long double want = 1 / std::sqrt(1 + std::pow(x, 16.0L));
    EXPECT_LE(std::fabs(std::abs(value_of(gsmp, cld(0, f))) / want - 1), tol);
    EXPECT_LE(std::fabs(std::abs(value_of(gsms, cld(0, f))) - want), tol);
}

// Even-order Chebyshev I: the source resistance is lowered to the bound the ripple allows and
// stays lowered; "Even Order Mod" keeps it.
struct termination_case {
    const char* name;
    double rg, rl;
    bool even_order_mod;
    double want;  // expected source resistance, 0: rl / m
};

void PrintTo(const termination_case& c, std::ostream* os)
{
    *os << c.name;
}

class EvenOrderTermination : public ::testing::TestWithParam<termination_case> {
protected:
    transfer_guard guard;
    prototype_test::model_controls controls;
};

TEST_P(EvenOrderTermination, SourceResistanceIsLimited)
{
    const termination_case& c = GetParam();
    plain_design(3, 4, 1.0);
    lopas = 1;
    dbrip = -1.0L;
    evenor = c.even_order_mod;
    rgvalue = c.rg;
    rlvalue = c.rl;
    set_all_pole_prototype(chebyshev_poles(4, std::sqrt(std::pow(10.0L, 0.1L) - 1.0L)));
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    const long double e = std::pow(10.0L, 0.1L) - 1;
    const long double m = (2 * std::sqrt(e + e * e) + 2 * e + 1) * 1.000001L;
    const long double want = c.want != 0 ? c.want : c.rl / m;
    // The lumped source resistance is stored as a double: 2^11 units of the extended epsilon.
    EXPECT_LE(std::fabs(rgvalue - want), 2048 * eps * want) << rgvalue;
    EXPECT_EQ(rlvalue, c.rl);
}

const termination_case termination_cases[] = {
    {"Equal50", 50, 50, false, 0},
    {"Equal50_EvenOrderMod", 50, 50, true, 50},
    {"Source200_Load50_Mirrored", 200, 50, false, 12.5},
    {"Source75_Load50_MirroredThenLimited", 75, 50, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Terminations, EvenOrderTermination, ::testing::ValuesIn(termination_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero load: a lumped design shows the notice and leaves G(s) invalid; an active design is
// computed with a load of 1.
TEST_F(GsBuilder, ZeroLoadIsRefusedForLumpedDesigns)
{
    set_class({"", band_class::low, 2, 3, 1.0, 1.0});
    implementation = implementation_flags{};
    implementation.passive = 1;
    rlvalue = 0;
    gs.val = 1;
    RecordingNoticeSink sink;
    compute_transfer_gs();
    EXPECT_EQ(gs.val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "Load Resistance Is zero");
    EXPECT_EQ(sink.notices[0].line2, "Load Resistance Must be non-zero");
}

TEST_F(GsBuilder, ZeroLoadOfAnActiveDesignCountsAsOne)
{
    set_class({"", band_class::low, 2, 3, 1.0, 1.0});
    rlvalue = 0;
    RecordingNoticeSink sink;
    compute_transfer_gs();
    EXPECT_EQ(gs.val, 1);
    EXPECT_TRUE(sink.notices.empty());
}

// An asymmetric band pass (a high-side order) is already a band prototype: no substitution, and
// the level is set by the largest cascade magnitude over the band edges' 1001 points.
TEST_F(GsBuilder, AsymmetricBandPassIsLevelledOverItsBand)
{
    const class_case c{"", band_class::pass, 2, 2, 1.0, 0.5};
    set_class(c);
    norder = norderhi = 2;
    const long double fo = 3;
    set_band(static_cast<double>(fo), 1.5);
    // The prototype: the band-pass image of a second-order Butterworth low pass at width 0.5,
    // scaled by 0.7 so that the level has something to do.
    const std::vector<cld> lp = butterworth_poles(2);
    std::vector<cld> bp;
    for (const cld& p : lp) {
        const cld t = p * 0.5L;
        const cld r = std::sqrt(t * t - 4.0L);
        bp.push_back((t + r) / 2.0L);
        bp.push_back((t - r) / 2.0L);
    }
    gsproto.clear();
    gsproto.num = prototype_test::poly({0, 0, 0.7L * 0.25L});
    gsproto.den = poly_of_roots(bp);
    gsproto.val = 1;
    gsproto_cir = gsproto;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    long double peak = 0;
    for (int i = 0; i <= 1000; ++i) {
        const long double x = bw1 + i * (bw2 - bw1) * 0.001L;
        peak = std::max(peak, std::abs(value_of(gsmp, cld(0, x))));
    }
    EXPECT_LE(std::fabs(peak - 1), 64 * eps);
    // The shape is the prototype's at s / fo.
    for (long double f : {1.0L, 2.5L, 3.0L, 3.5L, 8.0L}) {
        const cld s(0, f);
        const cld want = value_of(gsproto, s / fo) / 0.7L;
        EXPECT_LE(std::abs(value_of(gsmp, s) - want), 1024 * eps) << (double)f;
        EXPECT_LE(std::abs(value_of(gsms, s) - want), 1024 * eps) << (double)f;
        EXPECT_LE(std::abs(value_of(gs, s) - want), 1024 * eps) << (double)f;
    }
}

// With an FIR design nothing changes, not even the valid byte.
TEST_F(GsBuilder, FirDesignChangesNothing)
{
    set_class({"", band_class::low, 2, 3, 1.0, 1.0});
    fir_mode = 1;
    gs.val = 0;
    gs.num = constant_poly(5);
    compute_transfer_gs();
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(gs.num.co[0], 5);
}

// The exchange of the orders of an asymmetric band pass whose high side is larger lasts only for
// the call, also when the call ends early at the load check.
TEST_F(GsBuilder, OrderExchangeIsUndoneOnEveryExit)
{
    for (bool zero_load : {false, true}) {
        set_class({"", band_class::pass, 2, 5, 1.0, 0.4});
        norder = 3;
        norderhi = 5;
        implementation = implementation_flags{};
        implementation.passive = 1;
        rlvalue = zero_load ? 0.0 : 1.0;
        RecordingNoticeSink sink;
        compute_transfer_gs();
        EXPECT_EQ(gs.val, zero_load ? 0 : 1);
        EXPECT_EQ(norder, 3);
        EXPECT_EQ(norderhi, 5);
        EXPECT_EQ(hipas, 0);
    }
}

// No prototype: the driver is run, and when it leaves none, G(s), the reflection coefficient and
// the circuit prototype are marked invalid.
TEST_F(GsBuilder, MissingPrototypeInvalidatesTheResults)
{
    set_class({"", band_class::low, 2, 3, 1.0, 1.0});
    gsproto.val = 0;
    gs.val = ro.val = gsproto_cir.val = 1;
    static int runs;
    runs = 0;
    transfer_hooks.compute_prototype = [] { ++runs; };
    compute_transfer_gs();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
}

// A high pass from a prototype whose numerator leads with a negative coefficient: the inversion
// makes numerator and denominator monic, and the numerators are then negated, so the result is
// -H(fo/s): the magnitude of the substitution with the sign of the prototype's leading
// numerator coefficient.
TEST_F(GsBuilder, HighPassTakesTheSignOfANegativeLeadingNumerator)
{
    const class_case c{"", band_class::high, 2, 3, 4.0, 1.0};
    set_class(c);
    // H(p) = (1 - p) / (p^3 + 2p^2 + 2p + 1): a zero in the right half-plane.
    gsproto.num = prototype_test::poly({1, -1});
    gsproto_cir = gsproto;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    const std::vector<cld> poles = butterworth_poles(3);
    for (long double f : {0.5L, 2.0L, 4.0L, 9.0L, 40.0L}) {
        const cld s(0, f);
        const cld x = 4.0L / s;
        const cld want = -(1.0L - x) * all_pole_value(poles, x);
        EXPECT_LE(std::abs(value_of(gs, s) - want), 1024 * eps) << (double)f;
        EXPECT_LE(std::abs(value_of(gsmp, s) - want), 1024 * eps) << (double)f;
        EXPECT_LE(std::abs(value_of(gsms, s) - want), 1024 * eps) << (double)f;
    }
}

// While the user's moved poles and zeros of G(s) are shown, G(s) is kept as it is.
TEST_F(GsBuilder, PlaneEditsOfGsAreKept)
{
    set_class({"", band_class::low, 2, 3, 1.0, 1.0});
    gsplane.uplane[0] = 1;
    gs.num = constant_poly(3);
    gs.den = prototype_test::poly({1, 1});
    gs.val = 1;
    compute_transfer_gs();
    EXPECT_EQ(gs.num.co[0], 3);
    EXPECT_EQ(gs.den.or, 1);
    // With the prototype view shown, G(s) is rebuilt from the prototype.
    transfer_hooks.splane_window = [] { return splane_window_state{true, true, true}; };
    compute_transfer_gs();
    EXPECT_EQ(gs.den.or, 3);
}

// A custom band pass of biquads: the split places the sections of a cascade of S sections at
// positions up to 2S, so a cascade of more than 101 sections is refused with a notice.
TEST_F(GsBuilder, CustomBiquadBandPassBeyondTheSplitCapacityIsRefused)
{
    for (int sections : {101, 102}) {
        set_class({"", band_class::pass, 7, 2, 1.0, 0.5});
        static polyml biquads;
        biquads.clear();
        biquads.npol = sections;
        for (int i = 1; i <= sections; ++i) {
            biquads.section[i].num = polysl_one;
            biquads.section[i].den = linear_polysl(1, 1);
        }
        transfer_hooks.custom_biquads = [] { return static_cast<const polyml*>(&biquads); };
        TRadioGroup* custom = new TRadioGroup(nullptr);
        for (const char* t : {"Poly", "Biquad", "Root"}) custom->Items()->Add(t);
        custom->SetItemIndex(1);
        main_controls.CusType = custom;
        gsproto.num = constant_poly(1);
        gsproto.den = prototype_test::poly({1, 1});
        gsproto_cir = gsproto;
        RecordingNoticeSink sink;
        compute_transfer_gs();
        main_controls.CusType = nullptr;
        delete custom;
        if (sections == 101) {
            EXPECT_EQ(gs.val, 1);
            EXPECT_EQ(gsmp.npol, 101);
            EXPECT_TRUE(sink.notices.empty());
        } else {
            EXPECT_EQ(gs.val, 0);
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].title, "ERROR!");
        }
    }
}

}  // namespace

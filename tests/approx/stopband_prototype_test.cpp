// The stop-band prototype around the K(s) generators: the manual-zero check and its notices,
// the ripple factor, the types without a generator, the flip of asymmetric designs, the narrow
// substitute band, and the Hourglass stop-band search with a generator of known response.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "approx/stopband_prototype.h"
#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace {

using prototype_test::cld;
using prototype_test::design_guard;
using prototype_test::eps;
using prototype_test::model_controls;

// The design state this operation reads and writes beyond the generators' guard.
class stopband_guard {
public:
    stopband_guard()
        : zerosraw_(std::make_unique<polyl>(zerosraw)), links_(stopband_links),
          design_busy_(design_busy), notice_shown_(notice_shown), design_loading_(design_loading),
          splane_drag_(splane_drag), lfliphi_(lfliphi), passfhi_(passfhi), stopdb_(stopdb),
          stopdbhi_(stopdbhi), stopfreq_(stopfreq), stopfreqhi_(stopfreqhi), stoprip_(stoprip),
          impl_(implementation)
    {
        // The specification checks answer "no failure" while a design is busy.
        design_busy = 1;
        notice_shown = 0;
        design_loading = 0;
        splane_drag = 0;
        stopband_links = {};
        implementation = {};
        zerosraw = polyl();
    }
    ~stopband_guard()
    {
        zerosraw = *zerosraw_;
        stopband_links = links_;
        design_busy = design_busy_;
        notice_shown = notice_shown_;
        design_loading = design_loading_;
        splane_drag = splane_drag_;
        lfliphi = lfliphi_;
        passfhi = passfhi_;
        stopdb = stopdb_;
        stopdbhi = stopdbhi_;
        stopfreq = stopfreq_;
        stopfreqhi = stopfreqhi_;
        stoprip = stoprip_;
        implementation = impl_;
    }
    stopband_guard(const stopband_guard&) = delete;
    stopband_guard& operator=(const stopband_guard&) = delete;

private:
    std::unique_ptr<polyl> zerosraw_;
    stopband_prototype_links links_;
    std::uint8_t design_busy_, notice_shown_, design_loading_, splane_drag_, lfliphi_;
    long double passfhi_;
    double stopdb_, stopdbhi_, stopfreq_, stopfreqhi_, stoprip_;
    implementation_flags impl_;
};

// The notices shown, one a line, for failure messages.
std::string shown(const RecordingNoticeSink& sink)
{
    std::string out;
    for (const notice& n : sink.notices) out += n.title + " / " + n.line1 + " / " + n.line2 + "\n";
    return out;
}

// Whether the pass-band zero check refused the design.
bool zero_check_refused(const RecordingNoticeSink& sink)
{
    for (const notice& n : sink.notices)
        if (n.line1 == "At least one of your Stop Band Zeros") return true;
    return false;
}

// A raw zero entry as the user typed it.
void add_raw_zero(long double x, long double y = 0)
{
    ++zerosraw.or;
    zerosraw.co[zerosraw.or] = x;
    zerosraw.co[zerosraw.or + 50] = y;
}

class StopbandPrototype : public ::testing::Test {
protected:
    design_guard design_;
    stopband_guard stopband_;
    model_controls controls_;
    std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
    TCheckBox* asymmetric_ = nullptr;
    RecordingNoticeSink notices_;

    void SetUp() override
    {
        asymmetric_ = new TCheckBox(form_.get());
        asymmetric_->SetParent(form_.get());
        asymmetric_->SetCaption("Asymmetric");
        main_controls.Asymmetric = asymmetric_;
        prototype_test::low_pass_design(4);
        itype = 2;
        stcut = 1;
        passf = 2.0L;
        stopdb = 40;
    }
};

int format_frequency() { return 1; }

struct zero_case {
    const char* name;
    long double zero;
    bool refused;
};

void PrintTo(const zero_case& c, std::ostream* os) { *os << c.name; }

class StopbandZeroRatio : public StopbandPrototype, public ::testing::WithParamInterface<zero_case> {};

TEST_P(StopbandZeroRatio, RefusesZerosInsideThePassBand)
{
    const zero_case& c = GetParam();
    prototype_test::add_zero(c.zero);
    compute_stopband_prototype();
    if (c.refused) {
        ASSERT_EQ(notices_.notices.size(), 1u);
        EXPECT_EQ(notices_.notices[0].title, "Error!");
        EXPECT_EQ(notices_.notices[0].line1, "At least one of your Stop Band Zeros");
        EXPECT_EQ(notices_.notices[0].line2, "has a ratio of less than or equal to 1.");
        EXPECT_EQ(ks.val, 0);
    } else {
        EXPECT_TRUE(notices_.notices.empty());
        EXPECT_EQ(ks.val, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Zeros, StopbandZeroRatio,
                         ::testing::Values(zero_case{"Inside", 0.8L, true},
                                           zero_case{"AtTheEdge", 1.0L, true},
                                           zero_case{"JustOutside", 1.0001L, false},
                                           zero_case{"RealPair", -0.5L, false}),
                         [](const ::testing::TestParamInfo<zero_case>& info) {
                             return std::string(info.param.name);
                         });

// (The generator itself may still refuse such a zero with a notice of its own.)
TEST_F(StopbandPrototype, AsymmetricOrTwoSidedDesignsSkipTheZeroCheck)
{
    prototype_test::add_zero(0.8L);
    norderhi = 4;
    compute_stopband_prototype();
    EXPECT_FALSE(zero_check_refused(notices_)) << shown(notices_);

    ks.val = 0;
    norderhi = 0;
    prototype_test::asymmetric_band_pass(4, 0);
    norderhi = 0;
    prototype_test::add_zero(0.8L);
    itype = 2;
    asymmetric_->SetChecked(true);
    compute_stopband_prototype();
    EXPECT_FALSE(zero_check_refused(notices_)) << shown(notices_);
}

TEST_F(StopbandPrototype, FrequencyFormatComparesTheRawEntryInHertz)
{
    stopband_links.zero_format = format_frequency;
    cutfr = 2 * 3.14159265358979323846 * 1000;
    lhz = 1;
    add_raw_zero(999);
    prototype_test::add_zero(1.5L);  // the ratio itself passes
    compute_stopband_prototype();
    ASSERT_EQ(notices_.notices.size(), 1u);
    EXPECT_EQ(notices_.notices[0].line2, "is less than or equal to the pass band frequency");
    EXPECT_EQ(ks.val, 0);

    notices_.notices.clear();
    zerosraw.co[1] = 1001;
    compute_stopband_prototype();
    EXPECT_TRUE(notices_.notices.empty());
}

TEST_F(StopbandPrototype, RippleFactor)
{
    // A standard cut-off gives 1 except for Chebyshev I and Elliptic, which use the ripple.
    itype = 4;
    stcut = 1;
    stopband_links.hourglass_prototype = nullptr;
    compute_stopband_prototype();
    EXPECT_EQ(atten, 1.0L);

    ks.val = 0;
    itype = 3;
    dbrip = -0.5L;
    compute_stopband_prototype();
    EXPECT_NEAR(atten, std::sqrt(std::pow(10.0L, 0.05L) - 1), 16 * eps);

    ks.val = 0;
    itype = 2;
    stcut = 0;
    dbcut = -3.0;
    compute_stopband_prototype();
    EXPECT_NEAR(atten, std::sqrt(std::pow(10.0L, 0.3L) - 1), 16 * eps);
}

TEST_F(StopbandPrototype, TypesWithoutAGeneratorOnlyMarkKValid)
{
    for (int type : {0, 1, 7, 8, 9, 10, 11}) {
        itype = type;
        ks.clear();
        ks.num = approx_test::poly({1, 2, 3});
        ks.param.rmid = 5;
        compute_stopband_prototype();
        EXPECT_EQ(ks.val, 1) << type;
        EXPECT_EQ(ks.param.rmid, 1.0) << type;
        EXPECT_EQ(ks.num.or, 0) << type;  // cleared, no generator ran
    }
}

TEST_F(StopbandPrototype, ValidKAndDesignLoadingReturnAtOnce)
{
    ks.val = 1;
    ks.num = approx_test::poly({7});
    lfliphi = 1;
    compute_stopband_prototype();
    EXPECT_EQ(ks.num.co[0], 7.0L);
    EXPECT_EQ(lfliphi, 0);

    design_loading = 1;
    ks.val = 0;
    lfliphi = 1;
    compute_stopband_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(lfliphi, 1);
}

TEST_F(StopbandPrototype, HigherHighSideIsComputedFlippedAndRestored)
{
    prototype_test::asymmetric_band_pass(3, 5);
    itype = 2;
    hipas = 0;
    passf = 2.0L;
    passfhi = 3.0L;
    stopdb = 30;
    stopdbhi = 50;
    asymmetric_->SetChecked(true);
    compute_stopband_prototype();
    EXPECT_EQ(norder, 3);
    EXPECT_EQ(norderhi, 5);
    EXPECT_EQ(lfliphi, 1);
    EXPECT_EQ(hipas, 1);
    EXPECT_EQ(passf, 2.0L);
    EXPECT_EQ(passfhi, 3.0L);
    EXPECT_EQ(stopdb, 30);
    EXPECT_EQ(stopdbhi, 50);
    EXPECT_EQ(ks.val, 1);
}

// An asymmetric band pass of two equal sides is designed as the ordinary band pass (no high-side
// order left); sides of another order or stop band, "Hi/Lo 2" and a Chebyshev I with the user's
// zeros keep the high side.
TEST_F(StopbandPrototype, EqualSidesAreTheOrdinaryBandPass)
{
    struct sides_case {
        const char* name;
        int type, lo, hi;
        long double passf, passfhi;
        bool hilo2, zero;
        int high_order;  // norderhi afterwards
    };
    const sides_case cases[] = {
        {"Butterworth 4 / 4", 2, 4, 4, 2.0L, 2.0L, false, false, 0},
        {"Chebyshev I 5 / 5", 3, 5, 5, 2.0L, 2.0L, false, false, 0},
        {"Chebyshev I 4 / 4 with a zero", 3, 4, 4, 2.0L, 2.0L, false, true, 4},
        {"Chebyshev I 4 / 3", 3, 4, 3, 2.0L, 2.0L, false, false, 3},
        {"Elliptic 4 / 4", 6, 4, 4, 1.5L, 1.5L, false, false, 0},
        {"Elliptic 4 / 4, other stop bands", 6, 4, 4, 1.5L, 1.8L, false, false, 4},
        {"Elliptic 4 / 4, Hi/Lo 2", 6, 4, 4, 1.5L, 1.5L, true, false, 4},
    };
    const int types = itypes;
    auto* hilo2 = new TCheckBox(form_.get());
    hilo2->SetParent(form_.get());
    main_controls.PasHiLo2 = hilo2;
    asymmetric_->SetChecked(true);
    for (const sides_case& c : cases) {
        SCOPED_TRACE(c.name);
        prototype_test::asymmetric_band_pass(c.lo, c.hi);
        itype = itypes = c.type;
        dbrip = -0.5L;
        ldb = 0;
        passf = c.passf;
        passfhi = c.passfhi;
        zeros.or = 0;
        zerosraw.or = 0;
        if (c.zero) prototype_test::add_zero(3.0L);
        hilo2->SetChecked(c.hilo2);
        ks.val = 0;
        compute_stopband_prototype();
        EXPECT_EQ(norderhi, c.high_order);
        EXPECT_EQ(norder, c.lo);
    }
    itypes = types;
}

// (Sides of unequal orders: a band pass of two equal sides is the ordinary band pass, which has no
// substitute band.)
TEST_F(StopbandPrototype, NarrowBandPassIsComputedOnTheSubstituteBand)
{
    prototype_test::asymmetric_band_pass(4, 2);
    itype = 2;
    cutfr = 1.0;
    bw1 = 0.95;
    bw2 = 1.05;
    bw = 0.1;
    compute_stopband_prototype();
    EXPECT_EQ(narrow_band, 1);
    EXPECT_EQ(narrow_center_freq, 1.0);
    EXPECT_EQ(narrow_band_width, 0.1);
    // The real band is back afterwards.
    EXPECT_EQ(cutfr, 1.0);
    EXPECT_EQ(bw, 0.1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    EXPECT_EQ(ks.val, 1);
}

// A stand-in Hourglass generator of known response: |K(jw)| = (w / 1.5)^4 / 1e-3 whatever the
// pass-band edge, so the search solves 80 log10(passf / 1.5) + 60 = D for passf.
void known_hourglass()
{
    ks.num = approx_test::poly({0, 0, 0, 0, 1.0L / (1e-3L * std::pow(1.5L, 4))});
    ks.den = approx_test::poly({1});
    ks.val = 1;
}

// A stand-in whose K vanishes on the axis: the search cannot measure it.
void vanishing_hourglass()
{
    ks.num = approx_test::poly({0});
    ks.den = approx_test::poly({1});
    ks.val = 1;
}

TEST_F(StopbandPrototype, HourglassSearchFindsThePassBandEdge)
{
    itype = 5;
    ldb = 1;
    stopdb = 70;
    stopband_links.hourglass_prototype = known_hourglass;
    compute_stopband_prototype();
    EXPECT_TRUE(notices_.notices.empty());
    EXPECT_EQ(ks.val, 1);
    EXPECT_EQ(stoprip, 70.0);
    const long double D = 20 * std::log10(std::sqrt(std::pow(10.0L, 7.0L) - 1));
    // The level is measured a step h = 1e-4 above u (passf = 1 + e^u): the edge returned lies
    // that step below the one that meets it.
    const long double meets = 1.5L * std::pow(10.0L, (D - 60) / 80);
    const long double expected = 1 + (meets - 1) * std::exp(-1e-4L);
    EXPECT_NEAR(passf, expected, 1e-6L * expected);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(StopbandPrototype, HourglassSearchFailureRestoresTheDesign)
{
    itype = 5;
    ldb = 1;
    stopdb = 70;
    constrictvar = 1;
    prototype_test::add_zero(2.5L);
    add_raw_zero(2.5L);
    const polyl zeros_before = zeros;
    const double cutfr_before = cutfr;
    stopband_links.hourglass_prototype = vanishing_hourglass;
    compute_stopband_prototype();
    ASSERT_EQ(notices_.notices.size(), 1u);
    EXPECT_EQ(notices_.notices[0].line1, "Algorithm Failed");
    EXPECT_EQ(notices_.notices[0].line2, "Try Increasing Stop Band Attenuation");
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(norder, 4);
    EXPECT_EQ(cutfr, cutfr_before);
    EXPECT_TRUE(approx_test::same_poly(zeros, zeros_before, 0));
    EXPECT_EQ(zerosraw.or, 1);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

int zeros_seen = -1;
void counting_hourglass()
{
    zeros_seen = zeros.or;
    known_hourglass();
}

// Constricted designs of the stop-band types run their generator without the manual zeros and
// get them back afterwards.
TEST_F(StopbandPrototype, ConstrictedDesignsSetTheZerosAside)
{
    itype = 5;
    ldb = 0;
    constrictvar = 1;
    prototype_test::add_zero(2.5L);
    add_raw_zero(2.5L);
    stopband_links.hourglass_prototype = counting_hourglass;
    compute_stopband_prototype();
    EXPECT_EQ(zeros_seen, 0);
    EXPECT_EQ(zeros.or, 1);
    EXPECT_EQ(zeros.co[1], 2.5L);
    EXPECT_EQ(zerosraw.or, 1);
    EXPECT_EQ(ks.val, 1);
}

TEST_F(StopbandPrototype, WithoutAnHourglassGeneratorTheDesignFails)
{
    itype = 5;
    ldb = 0;
    compute_stopband_prototype();
    EXPECT_EQ(ks.val, 0);
}

}  // namespace

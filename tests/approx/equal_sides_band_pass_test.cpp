// A band pass with "Asymmetric" checked and two equal sides (the same order on each side, and for
// the elliptic the same stop band) is the ordinary band pass: it is designed as one, levelled as
// one, and both meet scipy's band pass of the same prototype (tools/equal_sides_band_pass_reference.py;
// Chebyshev I and odd elliptic prototypes).
// The high-side path gave these entries another level (an even Chebyshev I of order 10 over
// 0.8 .. 1.25 rad/s 6e-3 off, an even elliptic 0.5 dB) or refused them ("Algorithm Failed" at
// 0.9 .. 1.1 rad/s for orders 8 and 10).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "approx/main_window_controls.h"
#include "driver_test_support.h"
#include "transfer_driver_support.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_update.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/polyml.h"
#include "platform/controls.h"

namespace equal_sides_band_pass_test_file {

namespace {

struct band_point {
    double w;  // rad/s
    double h;  // |H(jw)| / |H(j w0)|
};

struct band_row {
    int type;
    int n;
    double ripple_db;
    double stop_db;
    double lo, hi;
    int count;
    band_point points[161];
};

const band_row rows[] = {
#include "equal_sides_band_pass_reference.inc"
};

bool asymmetric_entries = false;

// The specification block as the test drivers fill it, with the Asymmetric box's marks.
void fill_from_globals(param& p)
{
    driver_tests::test_fill_param(p);
    if (asymmetric_entries) p.plasym = p.plasymCheck = 1;
}

// The entries of the row as the band-pass page gives them: with `asymmetric` the box checked and
// the high side of the same order and stop band.
void enter(const band_row& r, bool asymmetric)
{
    main_controls.fill_param_from_main = &fill_from_globals;
    design_busy = 1;
    notice_shown = 0;
    itype = itypes = r.type;
    norder = r.n;
    norderhi = asymmetric ? r.n : 0;
    asymmetric_entries = asymmetric;
    lopas = hipas = bstop = diplex = diplex2 = 0;
    bpass = 1;
    hipasN = bpassN = lopasN = bstopN = 0;
    implementation = implementation_flags{};
    implementation.passive = 1;
    bw1 = r.lo;
    bw2 = r.hi;
    bw = r.hi - r.lo;
    cutfr = std::sqrt(r.lo * r.hi);
    dbrip = -static_cast<long double>(r.ripple_db);
    passf = passf_base = passfhi = passf_work = 1.2L;
    ldb = r.type == 6 ? 1 : 0;
    stopdb = stopdbhi = r.stop_db;
    stcut = 1;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    evenor = 0;
    zeros.or = 0;
    zeross.or = 0;
    rgvalue = rlvalue = 50.0;
}

bool design()
{
    ks.clear();
    gprzero.clear();
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    update_prototype();
    if (!gsproto_cir.val) return false;
    compute_transfer_gs();
    return gs.val != 0;
}

// The ordinary band pass and the one of equal sides, designed from the row's entries; false
// (with the notices recorded as failures) where either is not designed.
bool design_both(const band_row& r, polyml& ordinary)
{
    static auto form = std::make_unique<TForm>(nullptr);
    RecordingNoticeSink notices;
    main_controls.Asymmetric = nullptr;
    enter(r, false);
    if (!design()) return false;
    ordinary = gsmp;
    main_controls.Asymmetric = new TCheckBox(form.get());
    main_controls.Asymmetric->SetChecked(true);
    enter(r, true);
    const bool designed = design();
    main_controls.Asymmetric = nullptr;
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    return designed && notices.notices.empty();
}

std::string name(const band_row& r)
{
    return (r.type == 3 ? "Chebyshev I " : "elliptic ") + std::to_string(r.n) + " over " + std::to_string(r.lo) +
           " .. " + std::to_string(r.hi);
}

TEST(EqualSidesBandPass, IsTheOrdinaryBandPassAndScipys)
{
    driver_test::driver_guard driver;
    driver_tests::driver_state_guard state;
    for (const band_row& r : rows) {
        SCOPED_TRACE(name(r));
        auto ordinary = std::make_unique<polyml>();
        ASSERT_TRUE(design_both(r, *ordinary));
        EXPECT_EQ(gs.den.or, 2 * r.n);
        ASSERT_GT(r.count, 50);
        long double from_scipy = 0, from_ordinary = 0;
        for (int i = 0; i < r.count; ++i) {
            const long double w = r.points[i].w;
            const long double got = gsmp.magnitude_jw(w);
            from_scipy = std::max(from_scipy, std::fabs(got / r.points[i].h - 1));
            from_ordinary = std::max(from_ordinary, std::fabs(got / ordinary->magnitude_jw(w) - 1));
        }
        EXPECT_LE(from_scipy, 1e-12L);
        EXPECT_LE(from_ordinary, 1e-13L);
    }
}

// The even elliptic band passes of equal sides (the elliptic's own even-order design): the same
// response and level as the ordinary band pass of the entries, over the band and beside it.
TEST(EqualSidesBandPass, EvenEllipticIsTheOrdinaryBandPass)
{
    const band_row even[] = {{6, 8, 0.5, 60.0, 0.9, 1.1, 0, {}}, {6, 10, 0.5, 60.0, 0.9, 1.1, 0, {}},
                             {6, 10, 0.5, 60.0, 0.8, 1.25, 0, {}}, {6, 8, 1.0, 40.0, 0.8, 1.25, 0, {}}};
    driver_test::driver_guard driver;
    driver_tests::driver_state_guard state;
    for (const band_row& r : even) {
        SCOPED_TRACE(name(r));
        auto ordinary = std::make_unique<polyml>();
        ASSERT_TRUE(design_both(r, *ordinary));
        EXPECT_EQ(gs.den.or, 2 * r.n);
        long double worst = 0;
        for (int i = 0; i <= 600; ++i) {
            const long double w = r.lo - (r.hi - r.lo) + 3 * (r.hi - r.lo) * i / 600;
            worst = std::max(worst, std::fabs(gsmp.magnitude_jw(w) / ordinary->magnitude_jw(w) - 1));
        }
        EXPECT_LE(worst, 1e-13L);
    }
}

}  // namespace

}  // namespace equal_sides_band_pass_test_file

// Design-state guard, a stand-in for the main window's parameter fill and design set-ups for the
// tests of the two transfer-function drivers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ctime>
#include <memory>
#include <numbers>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "approx/window_links.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/tolerance.h"
#include "transfer_test_support.h"

namespace driver_tests {

using numeric_test::eps;
using cld = std::complex<long double>;

// The sin(x)/x settings the stand-in fill records (the main window reads them from its boxes).
inline bool fill_lsync = false;
inline int fill_isync = 1;

// The main window's parameter fill as far as the drivers rely on it: the block reset to its
// defaults keeping sigdig, z and proto, then the class, type, band and sampling values, and for a
// z-domain block the method flags and the correction settings.
inline void test_fill_param(param& p)
{
    const std::int32_t sigdig = p.sigdig;
    const std::uint8_t z = p.z;
    const std::uint8_t proto = p.proto;
    p = param();
    p.sigdig = sigdig;
    p.z = z;
    p.proto = proto;
    p.itype = itype;
    p.itypes = itypes;
    p.norder = norder;
    p.norderhi = norderhi;
    p.lopas = lopas;
    p.hipas = hipas;
    p.bpass = bpass;
    p.bstop = bstop;
    p.diplex = diplex;
    p.diplex2 = diplex2;
    p.lopasN = lopasN;
    p.hipasN = hipasN;
    p.bpassN = bpassN;
    p.bstopN = bstopN;
    p.cutfr = cutfr;
    p.bw = bw;
    p.bw1 = bw1;
    p.bw2 = bw2;
    p.tn = sample_interval;
    p.fir = fir_mode;
    // The pass- and stop-band statement, as the main window's fill copies it.
    p.ldb = ldb;
    p.stcut = stcut;
    p.dbcut = dbcut;
    p.dbrip = static_cast<double>(dbrip);
    p.passf = static_cast<double>(passf);
    p.passfhi = static_cast<double>(passfhi);
    p.stopdb = stopdb;
    p.stopdbhi = stopdbhi;
    p.stoprip = stoprip;
    p.cutdel = static_cast<double>(cutdel);
    p.evenor = evenor;
    if (z) {
        p.bilin = digital_transform == 0;
        p.zmatched = digital_transform == 1;
        p.impinvar = digital_transform == 2;
        p.stepinvar = digital_transform == 3;
        p.impmod = digital_transform == 5;
        p.stepmod = digital_transform == 6;
        p.prewarp = digital_transform == 0 && prewarp;
        p.firapprox = digital_transform == 4 && !fir_mode;
        p.fir = fir_mode || digital_transform == 4;
        p.lsync = fill_lsync;
        p.isync = fill_isync;
    }
}

// A pinned clock: Tuesday 15 December 2026, 14:07:33 local time.
inline std::time_t pinned_time()
{
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 15;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 33;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

#define CALVERA_DRIVER_RECORDS(X)                                                             \
    X(gslcl) X(gsmlcl) X(gsmplcl) X(gsmslcl) X(gsprotom) X(gsprotomp) X(gsprotoms) X(gzlcl)    \
    X(gzdef) X(gzmlcl) X(gzmplcl) X(gzmslcl) X(gzmpdef) X(gzmsdef) X(gzfir) X(gzplane)        \
    X(allzero) X(gsallzero) X(section_work) X(zeross)
#define CALVERA_DRIVER_SCALARS(X)                                                             \
    X(entered_centre) X(pass_frequency_entered) X(band_width_entered)                         \
    X(lower_band_edge_entered) X(upper_band_edge_entered) X(outer_band_width) X(ntpass)       \
    X(digital_transform) X(sample_interval) X(prewarp) X(quiet_checks) X(numerators_exchanged) \
    X(update_gs_copies) X(update_gz_copies) X(spec_checked) X(notice_shown) X(design_busy)    \
    X(stopfreqdb) X(itypes) X(fir_mode) X(rgvalue) X(rlvalue) X(TRg) X(TRl) X(ftype)          \
    X(hipasN) X(bpassN) X(lopasN) X(bstopN) X(implementation) X(passfref) X(stoprip)          \
    X(prototype_failed) X(ldb)

// Everything the drivers read or write beyond the transfer and design guards, saved and put
// back; the drivers installed, the stand-in fill and the pinned clock in force meanwhile.
class driver_state_guard {
public:
    driver_state_guard()
    {
#define X(name) r_->name = ::name;
        CALVERA_DRIVER_RECORDS(X)
#undef X
#define X(name) s_->name = ::name;
        CALVERA_DRIVER_SCALARS(X)
#undef X
        controls_ = main_controls;
        driver_ = driver_links;
        plane_ = prototype_plane;
        stop_ = stopband_links;
        windows_ = plane_windows;
        dialog_ = zero_dialog;
        approx_ = approx_links;
        clock_ = transfer_clock;
        install_prototype_chain();
        install_transfer_drivers();
        main_controls.fill_param_from_main = &test_fill_param;
        transfer_clock = &pinned_time;
        fill_lsync = false;
        fill_isync = 1;
    }
    ~driver_state_guard()
    {
#define X(name) ::name = r_->name;
        CALVERA_DRIVER_RECORDS(X)
#undef X
#define X(name) ::name = s_->name;
        CALVERA_DRIVER_SCALARS(X)
#undef X
        main_controls = controls_;
        driver_links = driver_;
        prototype_plane = plane_;
        stopband_links = stop_;
        plane_windows = windows_;
        zero_dialog = dialog_;
        approx_links = approx_;
        transfer_clock = clock_;
    }
    driver_state_guard(const driver_state_guard&) = delete;
    driver_state_guard& operator=(const driver_state_guard&) = delete;

private:
    struct records {
#define X(name) std::remove_cvref_t<decltype(::name)> name;
        CALVERA_DRIVER_RECORDS(X)
#undef X
    };
    struct scalars {
#define X(name) std::remove_cvref_t<decltype(::name)> name;
        CALVERA_DRIVER_SCALARS(X)
#undef X
    };
    transfer_test::transfer_guard transfer_;
    std::unique_ptr<records> r_ = std::make_unique<records>();
    std::unique_ptr<scalars> s_ = std::make_unique<scalars>();
    main_window_controls controls_{};
    prototype_driver_links driver_{};
    prototype_plane_links plane_{};
    stopband_prototype_links stop_{};
    plane_window_links windows_{};
    zero_dialog_links dialog_{};
    approx_window_links approx_{};
    transfer_clock_fn clock_ = nullptr;
};

#undef CALVERA_DRIVER_RECORDS
#undef CALVERA_DRIVER_SCALARS

enum class filter_class { low, high, band, stop };

inline const char* class_name(filter_class c)
{
    switch (c) {
    case filter_class::low: return "low pass";
    case filter_class::high: return "high pass";
    case filter_class::band: return "band pass";
    default: return "band stop";
    }
}

// A new computation pass: the checks run again and no notice has been shown.
inline void begin_pass()
{
    spec_checked = false;
    notice_shown = 0;
}

// A digital design of the type (2 Butterworth, 3 Chebyshev I with 0.5 dB ripple), class and
// order: cut-off (or centre) fo rad/s, band width b, sample interval T, standard cut-off, the
// stop band as the ratio 2, every result stale and a new pass begun.
inline void driver_design(int type, filter_class c, int n, double fo, double b, double T)
{
    transfer_test::plain_design(type, n, fo);
    implementation = implementation_flags{};
    implementation.digital = 1;
    lopas = c == filter_class::low;
    hipas = c == filter_class::high;
    bpass = c == filter_class::band;
    bstop = c == filter_class::stop;
    pass_frequency_entered = band_width_entered = 1;
    lower_band_edge_entered = upper_band_edge_entered = 0;
    cutfr = fo;
    bw = b;
    bw1 = bw2 = 0.0;
    entered_centre = fo;
    outer_band_width = 0.0;
    sample_interval = T;
    digital_transform = 0;
    prewarp = 0;
    stcut = 1;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    dbrip = -0.5L;
    ldb = 0;
    lfreq = 0;
    passf = passf_base = passfhi = 2.0L;
    passf_work = 1.1L;
    stopdb = 40.0;
    zeros.or = 0;
    zeross.or = 0;
    gsproto.clear();
    gsproto_cir.clear();
    ks.clear();
    gs.clear();
    gz.clear();
    gzfir.val = 0;
    gslcl.val = 0;
    gzlcl.val = 0;
    gsprotom.meml[1].val = 0;
    gzplane.uplane[0] = gzplane.uplane[1] = 0;
    gzplane.repr = 0;
    update_gs_copies = update_gz_copies = 0;
    quiet_checks = numerators_exchanged = 0;
    fir_mode = 0;
    install_prototype_chain();
    install_transfer_drivers();
    begin_pass();
}

// Evaluation of polynomials and rational functions in std::complex.
inline cld poly_value(const polyl& p, cld x)
{
    cld v = 0;
    for (int j = p.or; j >= 0; --j) v = v * x + cld(p.co[j]);
    return v;
}

inline cld rational_value(const poly2l& f, cld x)
{
    return poly_value(f.num, x) / poly_value(f.den, x);
}

// The low-pass prototype poles of the type and order.
inline std::vector<cld> prototype_poles(int type, int n)
{
    if (type == 2) return transfer_test::butterworth_poles(n);
    const long double e = std::sqrt(std::pow(10.0L, 0.05L) - 1.0L);
    return transfer_test::chebyshev_poles(n, e);
}

// The prototype of unit gain at p = 0 (the builder levels even-order Chebyshev I low-pass, high-
// pass and band-stop designs there too).
inline cld prototype_value(int type, int n, cld p)
{
    return transfer_test::all_pole_value(prototype_poles(type, n), p);
}

// The textbook class transform of the prototype at s.
inline cld class_value(int type, int n, filter_class c, long double fo, long double b, cld s)
{
    switch (c) {
    case filter_class::low: return prototype_value(type, n, s / fo);
    case filter_class::high: return prototype_value(type, n, fo / s);
    case filter_class::band: return prototype_value(type, n, (s * s + fo * fo) / (b * s));
    default: return prototype_value(type, n, b * s / (s * s + fo * fo));
    }
}

}  // namespace driver_tests

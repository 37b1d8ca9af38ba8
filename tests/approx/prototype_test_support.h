// Design-state guard, design set-up and main-window controls for the prototype-generator tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx_test_support.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"
#include "numeric/tolerance.h"
#include "platform/controls.h"

namespace prototype_test {

using numeric_test::eps;


// Every design value the generators read or write, saved at construction and put back at
// destruction, so that each test starts from and leaves the same state.
class design_guard {
public:
    design_guard() { save(); }
    ~design_guard() { restore(); }
    design_guard(const design_guard&) = delete;
    design_guard& operator=(const design_guard&) = delete;

private:
    struct scalars {
        std::int32_t itype, norder, norderhi;
        double cutfr, bw, bw1, bw2, narrow_center_freq, narrow_band_width;
        std::uint8_t narrow_band, stcut, constrictvar, constrictorg, evenor, ldb;
        std::uint8_t order_search_active, elliptic_constriction_active;
        std::uint8_t lopas, hipas, bpass, bstop, diplex, diplex2, lhz;
        long double dbrip, atten, cutdel, passf, passf_work, modpass_shift;
        double dbcut, cut_atten_db, constrictval, frol;
        std::int32_t iseq[iseq_count];
        long double passfhi, passfdb, passf_base;
        double stopdb, stopdbhi, stopfreq, stopfreqhi;
        std::uint8_t stopband_ratio_found, stopband_search_active, quiet_constriction;
        std::uint8_t force_even_pass, force_even_stop;
    };
    scalars s_{};
    std::unique_ptr<poly2l> ks_, gsproto_;
    std::unique_ptr<rootl> gprzero_;
    std::unique_ptr<polyl> zeros_;
    main_window_controls controls_{};

#define CALVERA_GUARDED_SCALARS(X)                                                             \
    X(itype) X(norder) X(norderhi) X(cutfr) X(bw) X(bw1) X(bw2) X(narrow_center_freq)         \
    X(narrow_band_width) X(narrow_band) X(stcut) X(constrictvar) X(constrictorg) X(evenor)    \
    X(ldb) X(order_search_active) X(elliptic_constriction_active) X(lopas) X(hipas) X(bpass)  \
    X(bstop) X(diplex) X(diplex2) X(lhz) X(dbrip) X(atten) X(cutdel) X(passf) X(passf_work)   \
    X(modpass_shift) X(dbcut) X(cut_atten_db) X(constrictval) X(frol) X(passfhi) X(passfdb)     \
    X(passf_base) X(stopdb) X(stopdbhi) X(stopfreq) X(stopfreqhi) X(stopband_ratio_found)      \
    X(stopband_search_active) X(quiet_constriction) X(force_even_pass) X(force_even_stop)

    void save()
    {
#define X(name) s_.name = ::name;
        CALVERA_GUARDED_SCALARS(X)
#undef X
        std::memcpy(s_.iseq, ::iseq, sizeof s_.iseq);
        ks_ = std::make_unique<poly2l>(::ks);
        gsproto_ = std::make_unique<poly2l>(::gsproto);
        gprzero_ = std::make_unique<rootl>(::gprzero);
        zeros_ = std::make_unique<polyl>(::zeros);
        controls_ = main_controls;
    }
    void restore()
    {
#define X(name) ::name = s_.name;
        CALVERA_GUARDED_SCALARS(X)
#undef X
        std::memcpy(::iseq, s_.iseq, sizeof s_.iseq);
        ::ks = *ks_;
        ::gsproto = *gsproto_;
        ::gprzero = *gprzero_;
        ::zeros = *zeros_;
        main_controls = controls_;
    }
#undef CALVERA_GUARDED_SCALARS
};

// A low-pass design of order n with a standard cut-off, no zeros, every option off, and cleared
// results.
inline void low_pass_design(int n)
{
    itype = 3;
    norder = n;
    norderhi = 0;
    lopas = 1;
    hipas = bpass = bstop = diplex = diplex2 = 0;
    cutfr = bw = bw1 = bw2 = 1.0;
    narrow_band = 0;
    narrow_center_freq = narrow_band_width = 0.0;
    stcut = 1;
    dbrip = -0.5L;
    atten = std::sqrt(std::pow(10.0L, 0.05L) - 1.0L);
    dbcut = -3.0;
    constrictvar = constrictorg = 0;
    constrictval = 0.0;
    evenor = 0;
    order_search_active = elliptic_constriction_active = 0;
    passf = 2.0L;
    zeros.or = 0;
    for (auto& c : zeros.co) c = 0.0L;
    for (auto& q : iseq) q = 0;
    ks.clear();
    ks.param.rmid = 1.0;
    gprzero.clear();
}

// An asymmetric band pass of orders lo and hi from 0.8 to 1.25 (centre 1), otherwise as
// low_pass_design.
inline void asymmetric_band_pass(int lo, int hi)
{
    low_pass_design(lo);
    norderhi = hi;
    lopas = 0;
    bpass = 1;
    cutfr = 1.0;
    bw1 = 0.8;
    bw2 = 1.25;
    bw = bw2 - bw1;
}

// A symmetric band pass of order n on each side from 9.5 to 10.5 (centre 10) with the edge
// ratio r on both sides, otherwise as low_pass_design.
inline void symmetric_band_pass(int n, long double r)
{
    low_pass_design(n);
    norderhi = n;
    lopas = 0;
    bpass = 1;
    passf = passfhi = r;
    cutfr = 10.0;
    bw = 1.0;
    bw1 = 9.5;
    bw2 = 10.5;
}

// The same band pass narrowed to 0.95 .. 1.05 (width 0.1), with the user's band kept where the
// stop-band driver keeps it.
inline void narrow_band_pass(int lo, int hi)
{
    asymmetric_band_pass(lo, hi);
    bw1 = 0.95;
    bw2 = 1.05;
    bw = 0.1;
    narrow_center_freq = cutfr;
    narrow_band_width = bw;
}

// Adds a stop-band zero (x, y) to the table.
inline void add_zero(long double x, long double y = 0.0L)
{
    ++zeros.or;
    zeros.co[zeros.or] = x;
    zeros.co[zeros.or + 50] = y;
}

// The main window's controls that the generators read, built with the control model on a form
// of their own and installed into main_controls while the object lives.
class model_controls {
public:
    model_controls() : form_(std::make_unique<TForm>(nullptr))
    {
        auto box = [&](const char* caption) {
            auto* b = new TCheckBox(form_.get());
            b->SetParent(form_.get());
            b->SetCaption(caption);
            return b;
        };
        auto edit = [&](const char* text) {
            auto* e = new TEdit(form_.get());
            e->SetParent(form_.get());
            e->SetText(text);
            return e;
        };
        auto group = [&](std::initializer_list<const char*> items) {
            auto* g = new TRadioGroup(form_.get());
            g->SetParent(form_.get());
            for (const char* s : items) g->Items()->Add(s);
            g->SetItemIndex(0);
            return g;
        };
        c_.ZigZag = box("Zig Zag");
        c_.PasHiLo = box("High / Low Pass");
        c_.PasHiLo2 = box("Hi/Lo 2");
        c_.EvenPass = box("Mod Pass");
        c_.EvenStop = box("Mod Stop");
        c_.ConstrictPassband = box("Constrict Ripple");
        c_.FCon = edit("50%");
        c_.BandSelect = group({"Pass", "Stop", "Both"});
        c_.BesEqui = box("Equiripple Delay");
        c_.LinStop = box("Stop Band");
        c_.Equirip = group({"Per.", ".5%", "1%", "2%", "5%", "10%"});
        c_.Ndel = edit("2");
        c_.GausTrans = group({"None", "3 dB", "6 dB", "9 dB", "12 dB", "15 dB"});
        c_.InvLegendre = box("Inverse Legendre 1");
        c_.InvLegendre2 = box("Inverse Legendre 2");
        c_.MagGrid = new TStringGrid(form_.get());
        c_.MagGrid->SetParent(form_.get());
        c_.MagGrid->SetColCount(2);
        c_.MagGrid->SetRowCount(100);
        c_.MagTrZ = box("Transmission Zeros");
        c_.MagZ = edit("0");
        c_.Zeromin = edit("1");
        c_.Zeromax = edit("10");
        c_.MaxQ = edit("2.0");
        c_.MinQ = edit("0.25");
        saved_ = main_controls;
        main_controls = c_;
    }
    ~model_controls() { main_controls = saved_; }
    model_controls(const model_controls&) = delete;
    model_controls& operator=(const model_controls&) = delete;

    const main_window_controls& operator*() const { return c_; }
    const main_window_controls* operator->() const { return &c_; }

private:
    std::unique_ptr<TForm> form_;
    main_window_controls c_{};
    main_window_controls saved_{};
};

using approx_test::cld;
using approx_test::poly;
using approx_test::same_poly;
using approx_test::value_at;

inline cld value_at(const poly2l& f, cld s)
{
    return value_at(f.num, s) / value_at(f.den, s);
}

// A parameterised test's name from the PrintTo of its case, with '.' written as 'p'.
struct printed_name {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        std::ostringstream s;
        PrintTo(info.param, &s);
        std::string t = s.str();
        for (char& c : t)
            if (c == '.') c = 'p';
        return t;
    }
};

// |K(jw)| by the independent evaluation.
inline long double magnitude_jw(const poly2l& f, long double w)
{
    return std::abs(value_at(f, cld(0, w)));
}

// The left-half-plane roots of D(s)D(-s) + e^2 N(s)N(-s): the poles of the prototype whose
// characteristic function is N/D with ripple factor e.
inline std::vector<cld> prototype_poles(const poly2l& k, long double e)
{
    polyl n = k.num;
    n.mirror_product();
    n.scale_poly(e * e);
    polyl d = k.den;
    d.mirror_product();
    n += d;
    const rootl r = n.roots();
    std::vector<cld> poles;
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].re < 0) poles.emplace_back(r.root[i].re, r.root[i].im);
    return poles;
}

// The largest distance from each expected pole to the nearest found pole; the counts must agree
// (a count mismatch gives infinity).
inline long double pole_distance(const std::vector<cld>& found, const std::vector<cld>& expected)
{
    if (found.size() != expected.size()) return INFINITY;
    long double worst = 0;
    for (const cld& e : expected) {
        long double nearest = INFINITY;
        for (const cld& f : found) nearest = std::fmin(nearest, std::abs(f - e));
        worst = std::fmax(worst, nearest);
    }
    return worst;
}

}  // namespace prototype_test

// Design-state guard, a stand-in prototype update and helpers for the prototype-driver tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "approx/butterworth.h"
#include "approx/chebyshev1.h"
#include "approx/chebyshev2.h"
#include "approx/elliptic.h"
#include "approx/legendre.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_searches.h"
#include "approx/window_links.h"
#include "prototype_test_support.h"

namespace driver_test {

using namespace prototype_test;
using approx_test::close;

// The design values the driver and its searches read or write beyond those of design_guard,
// saved and put back; the search state is reset to its start values on both ends.
class driver_guard {
public:
    driver_guard()
        : gsproto_cir_(std::make_unique<poly2l>(::gsproto_cir)),
          gs_(std::make_unique<poly2l>(::gs)), ro_(std::make_unique<poly2l>(::ro)),
          zeross_(std::make_unique<polyl>(::zeross)),
          proto_work_(std::make_unique<polyl>(::proto_work)), links_(driver_links),
          window_links_(approx_links), stopdb_(::stopdb), stopdbhi_(::stopdbhi),
          stoprip_(::stoprip), stopfreq_(::stopfreq), passfhi_(::passfhi),
          passf_base_(::passf_base), passfdb_(::passfdb), setting_(::cutoff_atten_setting),
          search_active_(::stopband_search_active), ratio_found_(::stopband_ratio_found),
          failed_(::prototype_failed), auto_(::auto_update), reseq_(::resequencing_zeros),
          drag_(::splane_drag), ladder_(::ladder_synthesis_mode), impl_(::implementation)
    {
        search_state() = prototype_search_state{};
    }
    ~driver_guard()
    {
        ::gsproto_cir = *gsproto_cir_;
        ::gs = *gs_;
        ::ro = *ro_;
        ::zeross = *zeross_;
        ::proto_work = *proto_work_;
        driver_links = links_;
        approx_links = window_links_;
        ::stopdb = stopdb_;
        ::stopdbhi = stopdbhi_;
        ::stoprip = stoprip_;
        ::stopfreq = stopfreq_;
        ::passfhi = passfhi_;
        ::passf_base = passf_base_;
        ::passfdb = passfdb_;
        ::cutoff_atten_setting = setting_;
        ::stopband_search_active = search_active_;
        ::stopband_ratio_found = ratio_found_;
        ::prototype_failed = failed_;
        ::auto_update = auto_;
        ::resequencing_zeros = reseq_;
        ::splane_drag = drag_;
        ::ladder_synthesis_mode = ladder_;
        ::implementation = impl_;
        search_state() = prototype_search_state{};
    }
    driver_guard(const driver_guard&) = delete;
    driver_guard& operator=(const driver_guard&) = delete;

private:
    design_guard base_;
    std::unique_ptr<poly2l> gsproto_cir_, gs_, ro_;
    std::unique_ptr<polyl> zeross_, proto_work_;
    prototype_driver_links links_;
    approx_window_links window_links_;
    double stopdb_, stopdbhi_, stoprip_, stopfreq_;
    long double passfhi_, passf_base_, passfdb_;
    double setting_;
    std::uint8_t search_active_, ratio_found_, failed_, auto_, reseq_, drag_, ladder_;
    implementation_flags impl_;
};

// The controls the driver reads beyond those of model_controls, on a form of their own and
// installed into main_controls while the object lives (create it after model_controls).
class driver_controls {
public:
    driver_controls() : form_(std::make_unique<TForm>(nullptr))
    {
        auto box = [&](const char* caption) {
            auto* b = new TCheckBox(form_.get());
            b->SetParent(form_.get());
            b->SetCaption(caption);
            return b;
        };
        auto group = [&](std::initializer_list<const char*> items, bool visible) {
            auto* g = new TRadioGroup(form_.get());
            g->SetParent(form_.get());
            for (const char* s : items) g->Items()->Add(s);
            g->SetItemIndex(0);
            g->SetVisible(visible);
            return g;
        };
        DelEqui = box("Equiripple Delay");
        DelTime = box("Optimize for Time Response");
        StandardCut = box("Standard Pass Band Atten");
        Equirip2 = group({"Per.", ".5%", "1%", "2%", "5%", "10%"}, true);
        CusDef = group({"Proto S", "Act S", "Act Z"}, true);
        Zquen = group({"<->", "-->", "<--"}, false);
        Tquen = group({"<->", "-->", "<--"}, false);
        Aquen = group({"<->", "-->", "<--"}, false);
        Ndel2 = new TEdit(form_.get());
        Ndel2->SetParent(form_.get());
        RootRaise = box("Root Raised Cosine");
        CosAlpha = group({"15", "40", "20", "45", "25", "50", "30", "75", "35", "100"}, true);
        DataTrans = box("Data Transmission Filter 1");
        DataTrans2 = box("Data Transmission Filter");
        DataTrans3 = box("Data Transmission Filter 3");
        saved_ = main_controls;
        main_controls.DelEqui = DelEqui;
        main_controls.DelTime = DelTime;
        main_controls.StandardCut = StandardCut;
        main_controls.Equirip2 = Equirip2;
        main_controls.CusDef = CusDef;
        main_controls.Zquen = Zquen;
        main_controls.Tquen = Tquen;
        main_controls.Aquen = Aquen;
        main_controls.Ndel2 = Ndel2;
        main_controls.RootRaise = RootRaise;
        main_controls.CosAlpha = CosAlpha;
        main_controls.DataTrans = DataTrans;
        main_controls.DataTrans2 = DataTrans2;
        main_controls.DataTrans3 = DataTrans3;
    }
    ~driver_controls() { main_controls = saved_; }
    driver_controls(const driver_controls&) = delete;
    driver_controls& operator=(const driver_controls&) = delete;

    TCheckBox *DelEqui, *DelTime, *StandardCut, *RootRaise, *DataTrans, *DataTrans2, *DataTrans3;
    TRadioGroup *Equirip2, *CusDef, *Zquen, *Tquen, *Aquen, *CosAlpha;
    TEdit* Ndel2;

private:
    std::unique_ptr<TForm> form_;
    main_window_controls saved_{};
};

// Nesting depth of the stand-in update, and the deepest it reached.
inline int update_depth = 0;
inline int deepest_update = 0;
inline int update_count = 0;

// The ripple factor and the K(s) generator of the type, as the stop-band prototype stage runs
// them: e from the ripple (Chebyshev I, Elliptic) or the pass-band edge attenuation, 1 under the
// standard cut-off for the other types.
inline void run_stopband_generator()
{
    ks.clear();
    ks.param.rmid = 1.0;
    const long double a_db = (itype == 3 || itype == 6) ? dbrip : static_cast<long double>(dbcut);
    atten = (stcut != 0 && itype != 3 && itype != 6)
                ? 1.0L
                : std::sqrt(std::pow(10.0L, std::fabs(a_db) / 10.0L) - 1.0L);
    switch (itype) {
    case 2: butterworth_prototype(); break;
    case 3: chebyshev1_prototype(); break;
    case 4: chebyshev2_prototype(); break;
    case 6: elliptic_prototype(); break;
    case 12: legendre_prototype(); break;
    default: ks.val = 1; break;
    }
}

// A stand-in for the transfer stage's prototype update (its approximation path): returns when
// the prototype is valid; otherwise clears it, resets the edge correction, runs the K(s)
// generator when K is stale and then the driver, which may nest through this function again.
inline void trial_update()
{
    if (gsproto.val != 0 && gsproto_cir.val != 0) return;
    gsproto.clear();
    gsproto_cir.clear();
    cutdel = 1.0L;
    gsproto.param.rmid = 1.0;
    if (ks.val == 0) run_stopband_generator();
    if (ks.val == 0) {
        gs.val = ro.val = gsproto_cir.val = gsproto.val = 0;
        return;
    }
    ++update_count;
    ++update_depth;
    if (update_depth > deepest_update) deepest_update = update_depth;
    compute_prototype();
    --update_depth;
}

// A low-pass design of the type and order with the stand-in update installed, the stop band
// given as the ratio 2, the pass-band edge attenuation at the standard cut-off.
inline void driver_design(int type, int n)
{
    low_pass_design(n);
    itype = type;
    passf = passf_base = 2.0L;
    passfhi = passf;
    passf_work = 1.1L;
    ldb = 0;
    stopdb = 40.0;
    stopband_ratio_found = 0;
    stopband_search_active = 0;
    prototype_failed = 0;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    zeross.or = 0;
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    driver_links = prototype_driver_links{};
    driver_links.update_prototype = &trial_update;
    approx_links = approx_window_links{};
    update_depth = deepest_update = update_count = 0;
}

// The pass-band edge attenuation -a dB (a > 0) instead of the standard cut-off.
inline void edge_attenuation(double a)
{
    stcut = 0;
    dbcut = cut_atten_db = cutoff_atten_setting = -a;
}

inline long double db_at(const poly2l& f, long double w)
{
    return 20.0L * std::log10(magnitude_jw(f, w));
}

// G follows its characteristic function K when 1/|G|^2 is an affine function of |K|^p (p = 2,
// or 1 for a K that is a squared form already): (1/|G(jw)|^2 - 1/|G(0)|^2) / (|K(jw)|^p -
// |K(0)|^p) is one constant for every w. Checked at stop-band frequencies, where |K| is far from
// |K(0)|, against w = 10, with k eps units of rounding for an order-n design (the tolerance
// grows as 4^n with the order's root conditioning and with the cancellation in the differences).
inline void expect_affine_in_k(const poly2l& g, const poly2l& k, int n, int power, long double units)
{
    auto a = [&](long double w) { return 1.0L / std::pow(magnitude_jw(g, w), 2); };
    auto kk = [&](long double w) { return std::pow(magnitude_jw(k, w), power); };
    auto slope = [&](long double w) { return (a(w) - a(0.0L)) / (kk(w) - kk(0.0L)); };
    const long double ref = slope(10.0L);
    for (long double w : {1.5L, 2.5L, 4.0L, 6.0L}) {
        const long double tol = units * numeric_test::eps * std::pow(4.0L, n) *
                                (std::fabs(a(w)) + std::fabs(a(0.0L))) / std::fabs(a(w) - a(0.0L));
        EXPECT_NEAR(static_cast<double>(slope(w) / ref), 1.0, static_cast<double>(tol))
            << "w = " << static_cast<double>(w);
    }
}

// The roots of a polynomial by the library's root finder, as std::complex values.
inline std::vector<cld> roots_of(const polyl& p)
{
    std::vector<cld> out;
    if (p.or < 1) return out;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i) out.emplace_back(r.root[i].re, r.root[i].im);
    return out;
}

}  // namespace driver_test

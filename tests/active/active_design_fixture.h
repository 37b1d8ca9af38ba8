#pragma once
// A design of the generated table loaded as the design the active synthesis reads: its function
// and sectioned forms in the program-wide design state, the main-window and active-page controls
// installed, and everything put back when the fixture ends; and G(s) (or G(z)) of a design from
// its zeros, poles and gain.

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "active/active_synthesis.h"
#include "active_controls_fixture.h"
#include "active_designs.inc"
#include "approx/main_window_controls.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"

namespace active_test {

inline param test_param;
inline void fill_test_param(param& p) { p = test_param; }

// The function of a design (its polynomials) and its two sectioned forms: the cascade from its
// roots, the parallel form from the polynomials' own cascade, as the transfer-function builder
// makes it.
inline void load_function(const active_design& d, poly2l& f, polyml& cascade, polyml& parallel)
{
    polyl n(d.nn), den(d.nd);
    for (int i = 0; i <= d.nn; ++i) n.co[i] = d.num[i];
    for (int i = 0; i <= d.nd; ++i) den.co[i] = d.den[i];
    f = poly2l(n, den);
    f.param = test_param;
    f.val = 1;
    rootl z, p;
    z.clear(d.nz);
    p.clear(d.np);
    for (int i = 0; i < d.nz; ++i) z.root[i + 1] = complexl(d.z[i].re, d.z[i].im);
    for (int i = 0; i < d.np; ++i) p.root[i + 1] = complexl(d.p[i].re, d.p[i].im);
    cascade.from_roots(z, p, f);
    auto work = std::make_unique<polyml>();
    work->from_rational(f);
    parallel.to_parallel(*work, f);
    cascade.meml[1].param = test_param;
    parallel.meml[1].param = test_param;
}

// The design globals the synthesis reads, set for one design and put back afterwards.
struct design_fixture {
    active_controls_fixture controls;
    std::unique_ptr<polyml> saved_gsmp = std::make_unique<polyml>(gsmp);
    std::unique_ptr<polyml> saved_gsms = std::make_unique<polyml>(gsms);
    std::unique_ptr<poly2l> saved_gs = std::make_unique<poly2l>(gs);
    std::unique_ptr<polyml> saved_gzmp = std::make_unique<polyml>(gzmp);
    std::unique_ptr<polyml> saved_gzms = std::make_unique<polyml>(gzms);
    std::unique_ptr<poly2l> saved_gz = std::make_unique<poly2l>(gz);
    main_window_controls saved_controls = main_controls;
    std::uint8_t saved_flags[4] = {lopas, hipas, bpass, bstop};
    int saved_itype = itype, saved_norder = norder, saved_norderhi = norderhi;
    implementation_flags saved_impl = implementation;

    explicit design_fixture(const active_design& d)
    {
        const std::string cls = d.cls;
        lopas = cls == "lp";
        hipas = cls == "hp";
        bpass = cls == "bp";
        bstop = cls == "bs";
        itype = 1;
        norder = d.order;
        norderhi = 0;
        implementation = implementation_flags{};
        implementation.active = 1;
        test_param = param{};
        test_param.cutfr = 2.0 * M_PI * 1000.0;
        test_param.bw1 = test_param.cutfr * (std::sqrt(1.0 + 0.04) - 0.2);
        test_param.bw2 = test_param.cutfr * (std::sqrt(1.0 + 0.04) + 0.2);
        test_param.lopas = lopas;
        test_param.hipas = hipas;
        test_param.bpass = bpass;
        test_param.bstop = bstop;
        test_param.norder = d.order;
        test_param.itype = 1;
        test_param.rmid = 1.0;
        main_controls.fill_param_from_main = &fill_test_param;
        load_function(d, gs, gsmp, gsms);
    }
    // The sampled design `z` of the same filter: G(z) and its two sectioned forms, the
    // switched-capacitor implementation selected.
    void sample(const active_design& z)
    {
        implementation.switchcap = 1;
        test_param.tn = static_cast<double>(sampled_period);
        test_param.bilin = 1;
        test_param.z = 1;
        load_function(z, gz, gzmp, gzms);
    }
    ~design_fixture()
    {
        gsmp = *saved_gsmp;
        gsms = *saved_gsms;
        gs = *saved_gs;
        gzmp = *saved_gzmp;
        gzms = *saved_gzms;
        gz = *saved_gz;
        main_controls = saved_controls;
        lopas = saved_flags[0];
        hipas = saved_flags[1];
        bpass = saved_flags[2];
        bstop = saved_flags[3];
        itype = saved_itype;
        norder = saved_norder;
        norderhi = saved_norderhi;
        implementation = saved_impl;
    }
};

// G(s) of the design from its zeros, poles and gain (better conditioned than the polynomials).
struct zpk_function {
    const active_design* d;
    long double period = 0.0L;  // above 0: G(z) at z = exp(s T)
    complexl evaluate(complexl s) const
    {
        std::complex<long double> v(d->k, 0.0L);
        std::complex<long double> x(s.re, s.im);
        if (period > 0.0L) x = std::exp(x * period);
        for (int i = 0; i < d->nz; ++i) v *= x - std::complex<long double>(d->z[i].re, d->z[i].im);
        for (int i = 0; i < d->np; ++i) v /= x - std::complex<long double>(d->p[i].re, d->p[i].im);
        return complexl(v.real(), v.imag());
    }
    // |G(jx)| of the analog design (period 0) in real arithmetic: the products of the factors'
    // squared magnitudes, one quotient and one root. It differs from abs(evaluate(jx)) by
    // rounding alone, some 1e-17 of the value, at a fraction of the cost of the complex
    // quotients: for sweeps of thousands of points.
    long double axis_magnitude(long double x) const
    {
        long double num = 1.0L, den = 1.0L;
        for (int i = 0; i < d->nz; ++i) {
            const long double re = d->z[i].re, im = x - d->z[i].im;
            num *= re * re + im * im;
        }
        for (int i = 0; i < d->np; ++i) {
            const long double re = d->p[i].re, im = x - d->p[i].im;
            den *= re * re + im * im;
        }
        return std::fabs(d->k) * std::sqrt(num / den);
    }
    long double scale(complexl s) const { return abs(evaluate(s)); }
    bool sampled() const { return period > 0.0L; }
};

}  // namespace active_test

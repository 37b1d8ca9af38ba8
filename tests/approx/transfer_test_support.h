// Design-state guard and closed-form prototypes for the tests of the transfer function G(s), the
// reflection coefficient and the input impedance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "prototype_test_support.h"

namespace transfer_test {

using numeric_test::eps;
using cld = std::complex<long double>;

// Every design value the builders read or write, saved at construction and put back at
// destruction (the large records on the heap).
class transfer_guard {
public:
    transfer_guard() { save(); }
    ~transfer_guard() { restore(); }
    transfer_guard(const transfer_guard&) = delete;
    transfer_guard& operator=(const transfer_guard&) = delete;

private:
#define CALVERA_TRANSFER_SCALARS(X)                                                           \
    X(itype) X(itypes) X(norder) X(norderhi) X(cutfr) X(bw) X(bw1) X(bw2) X(narrow_band)      \
    X(narrow_center_freq) X(narrow_band_width) X(dbrip) X(atten) X(evenor) X(constrictvar)    \
    X(lopas) X(hipas) X(bpass) X(bstop) X(diplex) X(diplex2) X(hipasN) X(bpassN) X(lopasN)    \
    X(bstopN) X(implementation) X(fir_mode) X(dist_terminations) X(normalize_only) X(gs_hold) \
    X(splane_drag) X(rgvalue) X(rlvalue) X(TRg) X(TRl) X(rgrovalue) X(precise_work)

    struct scalars {
#define X(name) std::remove_cvref_t<decltype(::name)> name;
        CALVERA_TRANSFER_SCALARS(X)
#undef X
    };
    std::unique_ptr<scalars> s_ = std::make_unique<scalars>();
    struct records {
        poly2l gs, gsproto, gsproto_cir, ks, ro, roproto, zs, zsynth, gz;
        polyml gsmp, gsms, robiq, gzmp, gzms;
        data gsplane, gsprotoplane;
        polyl zeros, proto_work;
        rootl gprzero, factor_roots;
        poly2p poly2p_work;
    };
    std::unique_ptr<records> r_ = std::make_unique<records>();
    transfer_links links_{};
    prototype_test::design_guard design_;

#define CALVERA_TRANSFER_RECORDS(X)                                                          \
    X(gs) X(gsproto) X(gsproto_cir) X(ks) X(ro) X(roproto) X(zs) X(zsynth) X(gz) X(gsmp)     \
    X(gsms) X(robiq) X(gzmp) X(gzms) X(gsplane) X(gsprotoplane) X(zeros) X(proto_work)       \
    X(gprzero) X(factor_roots) X(poly2p_work)

    void save()
    {
#define X(name) s_->name = ::name;
        CALVERA_TRANSFER_SCALARS(X)
#undef X
#define X(name) r_->name = ::name;
        CALVERA_TRANSFER_RECORDS(X)
#undef X
        links_ = transfer_hooks;
    }
    void restore()
    {
#define X(name) ::name = s_->name;
        CALVERA_TRANSFER_SCALARS(X)
#undef X
#define X(name) ::name = r_->name;
        CALVERA_TRANSFER_RECORDS(X)
#undef X
        transfer_hooks = links_;
    }
#undef CALVERA_TRANSFER_SCALARS
#undef CALVERA_TRANSFER_RECORDS
};

// The monic polynomial of a list of roots (conjugates listed), expanded in std::complex.
inline polyl poly_of_roots(const std::vector<cld>& roots)
{
    std::vector<cld> c{1};
    for (const cld& r : roots) {
        std::vector<cld> next(c.size() + 1, 0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    polyl p(static_cast<int>(c.size()) - 1);
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i].real();
    return p;
}

// Butterworth poles exp(j pi (2k + n - 1) / 2n), k = 1..n.
inline std::vector<cld> butterworth_poles(int n)
{
    std::vector<cld> p;
    for (int k = 1; k <= n; ++k) {
        const long double t = std::numbers::pi_v<long double> * (2 * k + n - 1) / (2.0L * n);
        p.emplace_back(std::cos(t), std::sin(t));
    }
    return p;
}

// Chebyshev I poles of ripple factor e: -sinh(a) sin(t_k) + j cosh(a) cos(t_k), a = asinh(1/e)/n,
// t_k = (2k - 1) pi / 2n.
inline std::vector<cld> chebyshev_poles(int n, long double e)
{
    const long double a = std::asinh(1.0L / e) / n;
    std::vector<cld> p;
    for (int k = 1; k <= n; ++k) {
        const long double t = std::numbers::pi_v<long double> * (2 * k - 1) / (2.0L * n);
        p.emplace_back(-std::sinh(a) * std::sin(t), std::cosh(a) * std::cos(t));
    }
    return p;
}

// The all-pole prototype of unit gain at s = 0 with these poles: gsproto and gsproto_cir valid.
inline void set_all_pole_prototype(const std::vector<cld>& poles)
{
    const polyl d = poly_of_roots(poles);
    gsproto.clear();
    gsproto.num = constant_poly(d.co[0]);
    gsproto.den = d;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
}

// The prototype's value H(p) = prod(-p_k) / prod(p - p_k), of unit gain at p = 0.
inline cld all_pole_value(const std::vector<cld>& poles, cld p)
{
    cld v = 1;
    for (const cld& q : poles) v *= -q / (p - q);
    return v;
}

// A design of the class bytes given, every option off, lumped, terminations 1/1, centre fo.
inline void plain_design(int type, int n, double fo)
{
    itype = type;
    itypes = type;
    norder = n;
    norderhi = 0;
    lopas = hipas = bpass = bstop = diplex = diplex2 = 0;
    hipasN = bpassN = lopasN = bstopN = 0;
    implementation = implementation_flags{};
    implementation.passive = 1;
    fir_mode = dist_terminations = normalize_only = gs_hold = splane_drag = 0;
    constrictvar = evenor = 0;
    narrow_band = 0;
    cutfr = fo;
    bw = fo;
    bw1 = fo / 2;
    bw2 = 3 * fo / 2;
    rgvalue = rlvalue = 1.0;
    TRg = TRl = 1.0L;
    dbrip = -0.5L;
    zeros.or = 0;
    gs.clear();
    gsmp.clear();
    gsms.clear();
    ro.clear();
    gsplane.uplane[0] = gsplane.uplane[1] = 0;
    gsplane.modplane = gsplane.restore = 0;
    gsprotoplane.uplane[0] = gsprotoplane.uplane[1] = 0;
    gsprotoplane.modplane = gsprotoplane.restore = 0;
    transfer_hooks = transfer_links{};
}

inline void set_band(double fo, double width)
{
    cutfr = fo;
    bw = width;
    bw1 = fo - width / 2;
    bw2 = fo + width / 2;
}

inline cld value_of(const poly2l& f, cld s)
{
    return prototype_test::value_at(f, s);
}

// The sectioned form evaluated independently: the product (cascade) or sum (parallel) of its
// sections 0..npol.
inline cld value_of(const polyml& m, cld s)
{
    cld v = m.sumvsprod ? cld(0) : cld(1);
    for (int i = 0; i <= m.npol; ++i) {
        const polys2l& q = m.section[i];
        cld n = 0;
        for (int j = q.num.or; j >= 0; --j) n = n * s + cld(q.num.co[j]);
        cld d = 0;
        for (int j = q.den.or; j >= 0; --j) d = d * s + cld(q.den.co[j]);
        if (m.sumvsprod)
            v += n / d;
        else
            v *= n / d;
    }
    return v;
}

}  // namespace transfer_test

// Matched Z transformation of sections and cascades, and its inverse.

#include "approx/matched_z.h"

#include "approx/section_forms.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/guarded.h"

namespace {

// prod (z - a_i) over i = 1..n, a_i = exp(r_i) for the n_roots roots and 0 beyond; the real
// parts of the coefficients.
polysl exponential_root_product(const rootl& r, int n_roots, int n)
{
    polycl product(cl_one);
    for (int i = 1; i <= n; ++i) {
        const complexl a = i <= n_roots ? exp(r.root[i]) : cl_zero;
        polycl factor(cl_one, -a);
        product *= factor;
    }
    polysl p(n);
    for (int i = 0; i <= n; ++i) p.co[i] = product.co[i].re;
    return p;
}

int root_count(const polysl& p)
{
    return p.or > 0 ? p.or : 0;
}

// The reference points of a section's class, by the first rule that applies: digital z_r and
// analog s_r. False when no rule applies.
bool reference_points(const param& p, complexl& z_r, complexl& s_r)
{
    const long double w = p.cutfr;
    const long double tn = p.tn;
    if (p.itype == 7 || p.itype == 11) {
        z_r = exp(complexl(c_0, w * tn));
        s_r = complexl(c_0, w);
    } else if (p.lopas || p.bstop || p.lopasN || p.bstopN) {
        z_r = cl_one;
        s_r = cl_zero;
    } else if (p.hipas || p.hipasN) {
        z_r = cl_minus_one;
        s_r = complexl(c_0, 1e6L * w);
    } else if (p.bpass) {
        z_r = exp(complexl(c_0, w * tn));
        s_r = complexl(c_0, w);
    } else if (p.bpassN) {
        const long double wm = w * static_cast<long double>(p.rmid);
        z_r = exp(complexl(c_0, wm * tn));
        s_r = complexl(c_0, wm);
    } else {
        return false;
    }
    return true;
}

}  // namespace

polys2l matched_z_section(const polys2l& s, double T)
{
    const polys2l scaled = scale_variable(s, c_1 / static_cast<long double>(T));
    const int nz = root_count(scaled.num);
    const int np = root_count(scaled.den);
    const rootl zeros = nz > 0 ? scaled.num.roots() : rootl();
    const rootl poles = np > 0 ? scaled.den.roots() : rootl();
    const int n = imax(nz, np);

    polys2l r = blank_section(s.param);
    r.val = s.val;
    r.num = exponential_root_product(zeros, nz, n);
    r.den = exponential_root_product(poles, np, n);
    cancel_common_variable(r.num, r.den);
    r.normalize();
    r.param = s.param;

    complexl z_r;
    complexl s_r;
    const bool match = reference_points(s.param, z_r, s_r);
    if (match) {
        const long double g_new = abs(r.evaluate(z_r));
        const long double g_old = abs(s.evaluate(s_r));
        if (g_new != c_0) r.num *= g_old / g_new;
    }
    if (s.num.or >= 0 && s.num.co[s.num.or] < c_0) r.num.negate();
    return r;
}

void matched_z_transform(const polyml& src, polyml& dst, double T)
{
    const param p = src.meml[1].param;
    if (&dst != &src) dst = src;
    for (int i = 1; i <= dst.npol; ++i) {
        dst.section[i].param = p;
        dst.section[i] = matched_z_section(dst.section[i], T);
    }

    const long double t = T;
    long double g = c_1;
    const long double w = cutfr;
    if (p.itype == 7 || p.itype == 11) {
        g = abs(dst.evaluate(exp(complexl(c_0, w * t))));
    } else if (p.lopas || p.bstop || p.lopasN || p.bstopN) {
        g = abs(dst.evaluate(cl_one));
    } else if (p.hipas || p.hipasN) {
        g = abs(dst.evaluate(cl_minus_one));
    } else if (p.bpass) {
        g = abs(dst.evaluate(exp(complexl(c_0, w * t))));
    } else if (p.bpassN) {
        g = abs(dst.evaluate(exp(complexl(c_0, w * static_cast<long double>(p.rmid) * t))));
    }
    if (g != c_0) dst /= g;
    dst.normalize();
    rebuild_whole_product(dst);
}

polyml matched_z_transform_copy(const polyml& src, double T)
{
    polyml& scratch = design_objects().section_work;
    if (&scratch != &src) scratch = src;
    matched_z_transform(src, scratch, T);
    return scratch;
}

namespace {

// The roots of p other than those exactly at the origin, each replaced by its logarithm.
rootl logarithms_of_roots(const polysl& p)
{
    rootl out;
    if (p.or <= 0) return out;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i) {
        if (r.root[i].re == c_0 && r.root[i].im == c_0) continue;
        out.append_roots({log(r.root[i])});
    }
    return out;
}

// The monic real polynomial of mapped roots: a real root r gives s - r, a root with a positive
// imaginary part s^2 - 2 Re r s + |r|^2 (so a lone image of a negative real z-domain root raises
// the order by one), a root with a negative imaginary part is the conjugate already counted.
// Factors that would pass order 5 are left out.
polysl real_polynomial(const rootl& r)
{
    polysl p = polysl_one;
    for (int i = 1; i <= r.or; ++i) {
        const complexl& x = r.root[i];
        if (x.im == c_0) {
            if (p.or + 1 > polysl::max_order) continue;
            p *= linear_polysl(c_1, -x.re);
        } else if (x.im > c_0) {
            if (p.or + 2 > polysl::max_order) continue;
            p *= quadratic_polysl(c_1, c_m2 * x.re, x.re * x.re + x.im * x.im);
        }
    }
    return p;
}

}  // namespace

polys2l inverse_matched_z_section(const polys2l& z)
{
    const rootl zeros = logarithms_of_roots(z.num);
    const rootl poles = logarithms_of_roots(z.den);
    polys2l r = blank_section(z.param);
    r.val = z.val;
    r.num = real_polynomial(zeros);
    r.den = real_polynomial(poles);
    zero_coefficients_at_most(r.num, 1e-8L);
    cancel_common_variable(r.num, r.den);
    drop_zero_leading(r.num);
    r.scale_variable(z.param.tn);
    r.param = z.param;
    return r;
}

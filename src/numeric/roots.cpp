// Root sets and the polynomials built from roots.

#include "numeric/roots.h"

#include <cstring>
#include <type_traits>

#include "numeric/constants.h"
#include "numeric/guarded.h"

namespace {

// Multiplies p in place by (s - r): every coefficient becomes co[j-1] - r co[j] (old values).
template <class P, class T>
void multiply_by_root(P& p, const T& r)
{
    ++p.or;
    p.co[p.or] = poly_kernel::zero<P>();
    for (int j = p.or; j >= 1; --j) p.co[j] = p.co[j - 1] - r * p.co[j];
    p.co[0] = poly_kernel::zero<P>() - r * p.co[0];
}

// Multiplies p in place by s^2 + b s + c.
template <class P>
void multiply_by_quadratic(P& p, long double b, long double c)
{
    p.or += 2;
    p.co[p.or] = c_0;
    p.co[p.or - 1] = c_0;
    for (int j = p.or; j >= 0; --j) {
        long double v = c * p.co[j];
        if (j >= 1) v = v + b * p.co[j - 1];
        if (j >= 2) v = v + p.co[j - 2];
        p.co[j] = v;
    }
}

// Order of the monic real polynomial of a set (see real_expansion).
int real_expansion_order(const rootl& r)
{
    if (r.or <= 2) return r.or < 0 ? 0 : r.or;
    int order = 0;
    for (int i = 1; i <= r.or; ++i) {
        if (r.root[i].im == c_0)
            order += 1;
        else if (r.root[i].im > c_0)
            order += 2;
    }
    return order;
}

// The monic real polynomial of a root set: closed forms for one and two roots; beyond, real roots
// as linear factors, roots of positive imaginary part as the quadratic of their conjugate pair,
// and roots of negative imaginary part skipped as the partners of those.
template <class P>
void real_expansion(const rootl& r, P& out)
{
    poly_kernel::clear_all(out);
    out.co[0] = c_1;
    const int n = r.or;
    if (n <= 0) return;
    if (n == 1) {
        out.or = 1;
        out.co[1] = c_1;
        out.co[0] = -r.root[1].re;
        return;
    }
    if (n == 2) {
        out.or = 2;
        out.co[2] = c_1;
        out.co[1] = -(r.root[1].re + r.root[2].re);
        out.co[0] = (r.root[1] * r.root[2]).re;
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const complexl& z = r.root[i];
        if (z.im == c_0)
            multiply_by_root(out, z.re);
        else if (z.im > c_0)
            multiply_by_quadratic(out, c_m2 * z.re, z.re * z.re + z.im * z.im);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// rootl

rootl::rootl()
{
    clear();
}

rootl::rootl(complexl a, complexl b)
{
    clear();
    val = 1;
    or = 2;
    root[1] = a;
    root[2] = b;
}

void rootl::clear()
{
    or = 0;
    val = 0;
    // All bytes zero are the zero root (+0 in both parts, the padding of the extended reals
    // included) and the zero sequence number: one fill instead of a store per part.
    static_assert(std::is_trivially_copyable_v<complexl>);
    std::memset(static_cast<void*>(root), 0, sizeof root);
    std::memset(iseq, 0, sizeof iseq);
}

void rootl::clear(int n)
{
    if (n > max_count) {
        report_capacity_exceeded("rootl::clear(int)", n, max_count);
        return;
    }
    or = n;
    val = 0;
    for (int i = 0; i <= n; ++i) root[i] = cl_zero;
    for (auto& s : iseq) s = 0;
}

rootl rootl::operator*=(double x)
{
    if (x == 1.0) return *this;
    for (int i = 1; i <= or; ++i) {
        complexl& r = root[i];
        if (x == 0.0)
            r = cl_zero;
        else if (x == -1.0)
            r = complexl(-r.re, -r.im);
        else if (r == cl_one)
            r = complexl(static_cast<long double>(x), c_0);
        else if (r == cl_minus_one)
            r = complexl(-static_cast<long double>(x), c_0);
        else if (r == cl_i)
            r = complexl(c_0, static_cast<long double>(x));
        else if (r == cl_minus_i)
            r = complexl(c_0, -static_cast<long double>(x));
        else
            r = complexl(r.re * x, r.im * x);
    }
    return *this;
}

namespace {

// Division of one root by x, the rule of rootl::operator/=(long double).
void divide_root(complexl& r, long double x)
{
    if (x == c_0)
        r = cl_zero;
    else if (x == c_m1)
        r = complexl(-r.re, -r.im);
    else if (x != c_1)
        r = complexl(r.re / x, r.im / x);
}

}  // namespace

rootl rootl::operator/=(long double x)
{
    for (int i = 1; i <= or; ++i) divide_root(root[i], x);
    return *this;
}

// The double form has no zero test of its own in the callers' rule set; a zero divisor is given
// the result of the extended form (every root zero) rather than infinite parts.
rootl rootl::operator/=(double x)
{
    return *this /= static_cast<long double>(x);
}

void rootl::divide_roots(long double x)
{
    if (or == 0 || x == c_1) return;
    for (int i = 0; i <= or; ++i) divide_root(root[i], x);
}

rootl rootl::append_roots(int n, const complexl* roots)
{
    if (n <= 0) return *this;
    if (or + n > max_count) {
        report_capacity_exceeded("rootl::append_roots", or + n, max_count);
        return *this;
    }
    for (int k = 1; k <= n; ++k) root[or + k] = roots[k - 1];
    or += n;
    return *this;
}

rootl rootl::append_roots(std::initializer_list<complexl> roots)
{
    return append_roots(static_cast<int>(roots.size()), roots.begin());
}

void rootl::lowpass_to_highpass(long double x)
{
    if (or == 0) return;
    int i = 1;
    while (i <= or) {
        if (root[i] == cl_zero || root[i].im == c_0) {
            for (int j = i; j < or; ++j) root[j] = root[j + 1];
            -- or;
        } else {
            root[i] = x / root[i];
            ++i;
        }
    }
    if (or < 0) or = 0;
}

namespace {

// Roots of positive imaginary part without their partners can ask for more than the capacity;
// such a set is refused and out left unchanged.
template <class P>
void checked_real_expansion(const rootl& r, P& out, const char* operation)
{
    const int order = real_expansion_order(r);
    if (order > P::max_order) {
        report_capacity_exceeded(operation, order, P::max_order);
        return;
    }
    real_expansion(r, out);
}

}  // namespace

void rootl::expand(polyl& out) const
{
    checked_real_expansion(*this, out, "rootl::expand");
}

void rootl::expand_alt(polysl& out) const
{
    checked_real_expansion(*this, out, "rootl::expand_alt");
}

void rootl::expand_complex(polycl& out) const
{
    const int n = or;
    if (n > polycl::max_order) {
        report_capacity_exceeded("rootl::expand_complex", n, polycl::max_order);
        return;
    }
    out.clear();
    out.co[0] = cl_one;
    if (n <= 0) return;
    if (n == 1) {
        out.or = 1;
        out.co[1] = cl_one;
        out.co[0] = -root[1];
        return;
    }
    if (n == 2) {
        out.or = 2;
        out.co[2] = cl_one;
        out.co[1] = -(root[1] + root[2]);
        out.co[0] = root[1] * root[2];
        return;
    }
    for (int i = 1; i <= n; ++i) multiply_by_root(out, root[i]);
}

polyl poly_from_real_roots(const polyl& list)
{
    polyl p = polyl_one;
    for (int i = 1; i <= list.or; ++i) p *= linear_poly(c_1, -list.co[i]);
    return p;
}

void real_roots_to_poly(const polyl& list, polyl& out)
{
    const polyl values = list;  // out may be the list itself
    const int n = values.or < 0 ? 0 : values.or;
    out = polyl_one;
    if (n == 0) return;
    const long double* r = values.co;
    if (n == 1) {
        out = linear_poly(c_1, -r[1]);
        return;
    }
    if (n == 2) {
        out = quadratic_poly(c_1, -(r[1] + r[2]), r[1] * r[2]);
        return;
    }
    if (n > polyl::max_order) {
        report_capacity_exceeded("real_roots_to_poly", n, polyl::max_order);
        return;
    }
    for (int i = 1; i <= n; ++i) multiply_by_root(out, r[i]);
}

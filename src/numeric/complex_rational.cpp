// Members of complex polynomials and complex rational functions used by the partial fractions:
// values, constants, scaling, comparison, long division, addition of a polynomial and
// normalisation.

#include "numeric/partial_fractions.h"

#include "numeric/constants.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"

namespace pk = poly_kernel;

namespace {

bool exactly_zero(const complexl& z)
{
    return z.re == c_0 && z.im == c_0;
}

bool exactly_one(const complexl& z)
{
    return z.re == c_1 && z.im == c_0;
}

void drop_zero_leading(polycl& p)
{
    if (p.or < 0) {
        p = polycl_zero;
        return;
    }
    while (p.or > 0 && exactly_zero(p.co[p.or])) --p.or;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// polycl

polycl polycl::operator=(complexl c)
{
    clear();
    co[0] = c;
    return *this;
}

polycl polycl::operator*=(double x)
{
    for (int i = 0; i <= or; ++i) co[i] = co[i] * x;
    return *this;
}

complexl polycl::evaluate(complexl z) const
{
    if (exactly_zero(z)) return co[0];
    complexl w = cl_one;
    complexl v = co[0];
    for (int i = 1; i <= or; ++i) {
        w *= z;
        v += co[i] * w;
    }
    return v;
}

bool polycl::equals(const polycl& b) const
{
    if (or != b.or) return false;
    const long double floor = 1e-300L;
    for (int i = 0; i <= or; ++i) {
        if (abs(b.co[i]) >= floor) {
            if (abs(cl_one - co[i] / b.co[i]) > ten_m10) return false;
        } else if (abs(co[i]) > floor) {
            return false;
        }
    }
    return true;
}

polycl polycl::from_roots(const rootl& r)
{
    polycl p;
    polycl_from_roots_into(r, p);
    return p;
}

polycl operator/(polycl p, complexl c)
{
    return p /= c;
}

bool operator!=(const polycl& a, const polycl& b)
{
    return !a.equals(b);
}

// ---------------------------------------------------------------------------------------------
// poly2cl

poly2cl::poly2cl(complexl c) : poly2cl(polycl(c), polycl_one) {}

poly2cl poly2cl::operator=(complexl c)
{
    num = c;
    den = cl_one;
    return *this;
}

poly2cl operator*(poly2cl h, double x)
{
    h.num *= x;
    return h;
}

poly2cl poly2cl::operator+=(polycl p)
{
    polycl product = den;
    product *= p;
    num += product;
    while (num.or > 0 && den.or > 0 && exactly_zero(num.co[0]) && exactly_zero(den.co[0])) {
        num.shift_down(1);
        den.shift_down(1);
    }
    return *this;
}

void poly2cl::normalize()
{
    if (num.or < 0) {
        num = polycl_zero;
        den = polycl_one;
    }
    if (den.or < 0) den = polycl_zero;
    drop_zero_leading(num);
    drop_zero_leading(den);
    const complexl lead = den.co[den.or];
    if (exactly_one(lead) || exactly_zero(lead)) return;
    num /= lead;
    den /= lead;
}

poly2cl divide(polycl a, polycl b)
{
    static poly2cl result;
    drop_zero_leading(b);
    drop_zero_leading(a);
    polycl& q = result.num;
    polycl& r = result.den;
    q.clear();
    r.clear();
    q.or = a.or - b.or;
    r.or = b.or - 1;
    if (a.or == 0 && exactly_zero(a.co[0])) {
        q = polycl_zero;
        r = polycl_zero;
        return result;
    }
    if (b.or == 0) {
        const complexl b0 = b.co[0];
        q = exactly_one(b0) || exactly_zero(b0) ? a : a / b0;
        r = polycl_zero;
        return result;
    }
    for (int k = a.or - b.or; k >= 0; --k) {
        q.co[k] = a.co[b.or + k] / b.co[b.or];
        for (int j = b.or + k; j >= k; --j) a.co[j] -= q.co[k] * b.co[j - k];
    }
    r = a;
    long double total = c_0;
    for (int i = 0; i <= r.or; ++i) total += abs(r.co[i]);
    if (total <= ten_m20) {
        r = polycl_zero;
        return result;
    }
    while (r.or > 0 && abs(r.co[r.or] / total) < ten_m15) --r.or;
    return result;
}

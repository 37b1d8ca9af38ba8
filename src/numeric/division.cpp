// Long division, derivatives, and the addition of a polynomial to a section.

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

namespace pk = poly_kernel;

namespace {

template <class P>
P zero_constant()
{
    return P();
}

template <class P>
P one_constant()
{
    P p;
    p.co[0] = c_1;
    return p;
}

// Top positions of a remainder dropped while negligible against the sum s of its magnitudes.
// The extended division keeps a position whose coefficient exceeds 1 in magnitude.
void drop_remainder_top(polyl& r, long double s)
{
    while (r.or >= 0 && absl(r.co[r.or] / s) < ten_m15 && !(absl(r.co[r.or]) > c_1)) --r.or;
    if (r.or < 0) r.or = 0;
}

void drop_remainder_top(polysl& r, long double s)
{
    while (r.or >= 0 && absl(r.co[r.or] / s) < ten_m15) --r.or;
    if (r.or < 0) r.or = 0;
}

// Quotient into result.num, remainder into result.den; result is the caller's static record.
template <class R, class P>
R long_division(P a, P b, R& result)
{
    if (b.or < 0) b = zero_constant<P>();
    if (a.or < 0) a = zero_constant<P>();
    while (b.or >= 1 && b.co[b.or] == c_0) --b.or;
    while (a.or >= 1 && a.co[a.or] == c_0) --a.or;
    P& q = result.num;
    P& r = result.den;
    q.or = a.or - b.or;
    r.or = b.or - 1;
    if (a.or == 0 && a.co[0] == c_0) {
        q = zero_constant<P>();
        r = zero_constant<P>();
        return result;
    }
    if (b.or == 0) {
        const long double c = b.co[0];
        q = (c == c_1 || c == c_0) ? a : a / c;
        r = zero_constant<P>();
        return result;
    }
    if (q.or < 0) {
        q = zero_constant<P>();
        r = b;
        return result;
    }
    const int n = b.or;
    for (int k = q.or; k >= 0; --k) {
        q.co[k] = a.co[n + k] / b.co[n];
        for (int j = n + k; j >= k; --j) a.co[j] = a.co[j] - q.co[k] * b.co[j - k];
    }
    r = a;
    long double s = c_0;
    for (int j = r.or; j >= 0; --j) s = s + absl(r.co[j]);
    if (!(s > ten_m20)) {
        r = zero_constant<P>();
        return result;
    }
    drop_remainder_top(r, s);
    return result;
}

}  // namespace

poly2l divide(polyl a, polyl b)
{
    static poly2l result;  // display members stay as first cleared
    return long_division(a, b, result);
}

polys2l divide(polysl a, polysl b)
{
    static polys2l result;
    return long_division(a, b, result);
}

polys2l polys2l::operator+=(const polysl& p)
{
    const long before = capacity_refusal_count();
    const polysl saved_num = num;
    const polysl saved_den = den;
    polysl q = p;
    pk::raise_order(num);
    pk::raise_order(den);
    pk::raise_order(q);
    const long double ref = maxl(absl(num.co[num.or]), absl(q.co[q.or]));
    q *= den;
    num += q;
    while (num.co[0] == c_0 && den.co[0] == c_0 && num.or > 0 && den.or > 0) {
        num.shift_down(1);
        den.shift_down(1);
    }
    while (num.or > 0 && absl(num.co[num.or]) < ten_m10 * ref) --num.or;
    pk::raise_order(num);
    pk::raise_order(den);
    if (capacity_refusal_count() != before) {
        num = saved_num;
        den = saved_den;
    }
    return *this;
}

poly2l derivative(const poly2l& f)
{
    poly2l g = f;
    const long before = capacity_refusal_count();
    const polyl first = f.den * derivative(f.num);
    const polyl second = derivative(f.den) * f.num;
    const polyl den = f.den * f.den;
    if (capacity_refusal_count() != before) return g;
    g.num = first - second;
    g.den = den;
    return g;
}

// Long division, derivatives, the addition of a polynomial to a section, and the splitting of a
// rational function into the part that belongs to a chosen set of poles and the rest.

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"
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

// ---------------------------------------------------------------------------------------------
// Splitting off poles

namespace {

template <class P>
void trim_split_numerator(P& p)
{
    long double ref = clamp_to_double_range(abs(p.evaluate(cl_one)));
    if (ref == c_0) ref = c_1;
    while (p.or > 0 && !(absl(p.co[p.or]) > ten_m15 * ref)) --p.or;
}

void expand_roots(const rootl& r, polyl& out)
{
    r.expand(out);
}
void expand_roots(const rootl& r, polysl& out)
{
    r.expand_alt(out);
}

// F = N/D split into B/D1 (the poles in roots, returned) and A/D2 plus the polynomial part (left
// in F), by solving N = A*D1 + B*D2 for the coefficients of A and B.
template <class R, class P, class M, class V>
R split(R& f, const rootl& roots, M& matrix, int matrix_limit, const char* operation)
{
    R part;
    part.num = zero_constant<P>();
    part.den = one_constant<P>();
    const int stored_den_order = f.den.or;

    if (stored_den_order == roots.or &&stored_den_order > f.num.or) {
        R g1 = f;
        f.num = zero_constant<P>();
        f.den = one_constant<P>();
        g1.normalize();
        return g1;
    }

    const long before = capacity_refusal_count();
    R g1 = f;
    R g2 = f;
    while (g1.num.or > 0 && clamp_to_double_range(g1.num.co[g1.num.or]) == c_0) --g1.num.or;
    while (g1.den.or > 0 && clamp_to_double_range(g1.den.co[g1.den.or]) == c_0) --g1.den.or;

    bool has_quotient = false;
    P quotient;
    if (g1.num.or >= g1.den.or) {
        const R qr = divide(g1.num, g1.den);
        quotient = qr.num;
        g1.num = qr.den;
        has_quotient = true;
        if (stored_den_order == roots.or) {
            f.num = quotient;
            f.den = one_constant<P>();
            return g1;
        }
    }

    P d1 = one_constant<P>();
    expand_roots(roots, d1);
    part.den = d1;
    const P d2 = divide(g1.den, d1).num;
    g2.den = d2;
    const int n = g1.den.or;
    const int n1 = d1.or;
    const int n2 = d2.or;
    // More poles to split off than the denominator has, or a system beyond the solver's size,
    // or a refused expansion: F is left as it was and the returned part is 0/1.
    if (n1 > n || n > matrix_limit || capacity_refusal_count() != before) {
        if (n > matrix_limit) report_capacity_exceeded(operation, n, matrix_limit);
        R empty;
        empty.num = zero_constant<P>();
        empty.den = one_constant<P>();
        return empty;
    }

    matrix.clear(n);
    for (int c = 1; c <= n2; ++c)
        for (int i = 0; i <= n1; ++i) matrix(n2 - c + 1 + i, c) = d1.co[i];
    for (int c = n2 + 1; c <= n; ++c)
        for (int i = 0; i <= n2; ++i) matrix(n - c + 1 + i, c) = d2.co[i];

    for (int i = g1.num.or + 1; i <= n; ++i) g1.num.co[i] = c_0;
    g1.num.or = n - 1;
    V b(g1.num);
    const V x = solve(matrix, b);

    P bpoly;
    bpoly.or = n1 - 1;
    for (int k = 0; k <= bpoly.or; ++k) bpoly.co[k] = x[n - k];
    part.num = bpoly;
    P apoly;
    apoly.or = n2 - 1;
    for (int k = 0; k <= apoly.or; ++k) apoly.co[k] = x[n2 - k];
    g2.num = apoly;
    if (n1 - 1 < 0) {
        part.num = zero_constant<P>();
        part.den = one_constant<P>();
    }
    if (n2 - 1 < 0) {
        g2.num = zero_constant<P>();
        g2.den = one_constant<P>();
    }
    trim_split_numerator(part.num);
    trim_split_numerator(g2.num);
    if (has_quotient) g2 += quotient;

    f = g2;
    pk::raise_order(f.num);
    pk::raise_order(f.den);
    return part;
}

}  // namespace

void trim_split_numerator(polyl& p)
{
    trim_split_numerator<polyl>(p);
}

poly2l poly2l::split_off_poles(rootl r)
{
    static matrixlT system;  // 160 x 160, built once
    return split<poly2l, polyl, matrixlT, vectorlT>(*this, r, system, 159,
                                                    "poly2l::split_off_poles");
}

polys2l polys2l::split_off_poles(rootl r)
{
    static matrixsl system;
    return split<polys2l, polysl, matrixsl, vectorsl>(*this, r, system, 12,
                                                      "polys2l::split_off_poles");
}

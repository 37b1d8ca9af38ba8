#pragma once
// The transformed-variable operations written once over the number kind. Traits K name the
// rational function, polynomial, root set, value list, real and complex types, the root finder,
// the polynomial builders and the exact-zero test (the multi-precision kind tests a coefficient
// by its value converted to long double).

#include "numeric/capacity.h"

namespace transformed_variable_kernel {

// Appends r to a root set, refusing (with a capacity notice) past its last slot.
template <class R, class C>
void push(R& set, const C& r)
{
    if (set.or >= R::max_count) {
        report_capacity_exceeded("z_product_parts", set.or + 1, R::max_count);
        return;
    }
    set.root[++set.or] = r;
}

// Q(Z) = prod (Z + Z_i) (Z + 1)^(N - d) prod_v (Z + v), split into even over odd part.
template <class K>
typename K::rational z_product_parts(const typename K::rational& Kf, const typename K::list& values,
                                     const typename K::real& a, const typename K::real& b)
{
    using complex = typename K::complex;
    using poly = typename K::poly;
    static typename K::roots work;

    const typename K::real a2 = a * a;
    const typename K::real b2 = b * b;
    work = K::roots_of(Kf.den);
    for (int i = 1; i <= work.or; ++i) {
        const complex w = work.root[i] * work.root[i];
        work.root[i] = -sqrt(K::divide(w + K::complex_real(b2), w + K::complex_real(a2)));
    }
    const int N = Kf.param.norder + Kf.param.norderhi;
    for (int i = 0; i < N - Kf.den.or; ++i) push(work, K::complex_real(K::minus_one()));
    for (int v = 1; v <= K::count(values); ++v) push(work, K::complex_real(-K::value(values, v)));

    const poly Q(work);
    typename K::rational result = Kf;
    result.num = Q;
    result.den = Q;
    for (int i = 0; i <= Q.or; ++i) {
        if (i % 2 != 0)
            result.num.co[i] = K::zero();
        else
            result.den.co[i] = K::zero();
    }
    while (result.num.or > 0 && K::is_zero(result.num.co[result.num.or])) --result.num.or;
    while (result.den.or > 0 && K::is_zero(result.den.co[result.den.or])) --result.den.or;
    const typename K::real e0 = result.num.co[0];
    if (!K::is_zero(e0)) result.num /= e0;
    return result;
}

// N(s) = sum over even k of e_k (s^2 + b^2)^(k/2) (s^2 + a^2)^((n-k)/2) s^((n-k) mod 2).
template <class K>
typename K::poly z_to_s_polynomial(const typename K::poly& E, const typename K::real& a,
                                   const typename K::real& b)
{
    using poly = typename K::poly;
    const int n = E.or < 0 ? 0 : E.or;
    const poly s2b2 = K::quadratic(b * b);
    const poly s2a2 = K::quadratic(a * a);
    poly N = K::constant(K::zero());
    poly D = K::constant(K::one());  // (s^2 + b^2)^(k/2)
    for (int k = 0; k <= n; k += 2) {
        if (k > 0) D *= s2b2;
        poly T = pow(s2a2, (n - k) / 2);
        T.shift_up((n - k) % 2);
        N += E.co[k] * (D * T);
    }
    return N;
}

}  // namespace transformed_variable_kernel

// Numerator of a band characteristic function by band substitution.

#include "approx/band_zeros.h"

#include "numeric/guarded.h"


namespace {

// N = sum_j S_2j (s^2 + x^2)^j (s^2 + 1)^(k - j) with the first term 1, then s -> sqrt(x) s.
void substitute_band(polyl S, long double x, poly2l& target)
{
    const long double s0 = S.co[0];
    S /= s0;
    polyl N = polyl_one;
    polyl A = polyl_one;
    const polyl s2p1 = quadratic_poly(c_1, c_0, c_1);
    const polyl s2px2 = quadratic_poly(c_1, c_0, x * x);
    for (int i = 2; i <= S.or; i += 2) {
        N *= s2p1;
        A *= s2px2;
        N += S.co[i] * A;
    }
    N.scale_variable(sqrtl_safe(x));
    target.num = N;
}

}  // namespace

void mapped_numerator(const polyl& values, long double x, poly2l& target)
{
    static polyl S;
    S = poly_from_real_roots(values);
    substitute_band(S, x, target);
}

void mapped_numerator(const rootl& roots, long double x, poly2l& target)
{
    static polycl product;
    product = polycl(roots);
    polyl S(product.or);
    for (int i = 0; i <= product.or; ++i) S.co[i] = product.co[i].re;
    substitute_band(S, x, target);
}

// Substitution of the transformed variable into an even polynomial, extended precision.

#include "approx/transformed_variable.h"

polyl z_to_s_polynomial(const polyl& E, long double a, long double b)
{
    const int n = E.or < 0 ? 0 : E.or;
    const polyl s2b2 = quadratic_poly(c_1, c_0, b * b);
    const polyl s2a2 = quadratic_poly(c_1, c_0, a * a);
    polyl N = polyl_zero;
    polyl D = polyl_one;  // (s^2 + b^2)^(k/2)
    for (int k = 0; k <= n; k += 2) {
        if (k > 0) D *= s2b2;
        const polyl T = pow(s2a2, (n - k) / 2).shift_up((n - k) % 2);
        N += E.co[k] * D * T;
    }
    return N;
}

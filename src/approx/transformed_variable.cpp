// Transformed-variable numerator of K(s), extended precision.

#include "approx/transformed_variable.h"

#include "approx/root_list.h"
#include "numeric/complexl.h"
#include "numeric/root_finder.h"

poly2l z_product_parts(const poly2l& K, const polyl& values, long double a, long double b)
{
    static const char* const op = "z_product_parts";
    static rootl work;

    const long double a2 = a * a;
    const long double b2 = b * b;
    work = K.den.roots();
    const int m = work.or;
    for (int i = 1; i <= m; ++i) {
        const complexl w = work.root[i] * work.root[i];
        work.root[i] = -sqrt((w + b2) / (w + a2));
    }
    const int N = K.param.norder + K.param.norderhi;
    for (int i = 0; i < N - K.den.or; ++i) push_root(work, complexl(c_m1, c_0), op);
    for (int v = 1; v <= values.or; ++v) push_root(work, complexl(-values.co[v], c_0), op);

    const polyl Q(work);
    poly2l result = K;
    result.num = Q;
    result.den = Q;
    for (int i = 0; i <= Q.or; ++i) {
        if (i % 2 != 0)
            result.num.co[i] = c_0;
        else
            result.den.co[i] = c_0;
    }
    while (result.num.or > 0 && result.num.co[result.num.or] == c_0) --result.num.or;
    while (result.den.or > 0 && result.den.co[result.den.or] == c_0) --result.den.or;
    const long double e0 = result.num.co[0];
    if (e0 != c_0) result.num /= e0;
    return result;
}

// Splitting a complex rational function into partial fractions, pole by pole.

#include "numeric/partial_fractions.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"

namespace {

bool exactly_zero(const complexl& z)
{
    return z.re == c_0 && z.im == c_0;
}

void drop_zero_leading(polycl& p)
{
    if (p.or < 0) p.or = 0;
    while (p.or > 0 && exactly_zero(p.co[p.or])) --p.or;
}

// Leading coefficients below 1e-10 of |P(1)| dropped (|P(1)| = 0 counts as 1).
void trim_against_value_at_one(polycl& p)
{
    long double s = abs(p.evaluate(cl_one));
    if (s == c_0) s = c_1;
    while (p.or > 0 && abs(p.co[p.or]) < ten_m10 * s) --p.or;
}

}  // namespace

poly2cl poly2cl::partial_fractions(rootl s)
{
    static matrixcl system;
    const int count = s.or;
    poly2cl h = *this;
    poly2cl a(cl_zero);
    poly2cl b = *this;

    // The whole set of poles of an already proper function: the function itself.
    if (den.or == count && den.or > num.or) {
        num = polycl_zero;
        den = polycl_one;
        h.normalize();
        return h;
    }
    drop_zero_leading(h.num);
    drop_zero_leading(h.den);
    const int n = h.den.or;

    bool divided = false;
    polycl quotient;
    if (h.num.or >= n) {
        const poly2cl qr = divide(h.num, h.den);
        quotient = qr.num;
        h.num = qr.den;
        divided = true;
        if (count == n) {
            num = quotient;
            den = polycl_one;
            return h;
        }
    }

    // N = A C + B P with P the polynomial of the given poles and C the rest of D.
    const polycl p = polycl::from_roots(s);
    const polycl c = divide(h.den, p).num;
    const int m = p.or;
    const int rest = c.or;
    a.den = p;
    b.den = c;

    system.clear(n);
    for (int j = 1; j <= rest; ++j)
        for (int i = rest - j + 1; i <= n - j + 1; ++i) system(i, j) = p.co[i - 1 - (rest - j)];
    for (int j = rest + 1; j <= n; ++j)
        for (int i = n - j + 1; i <= n + rest - j + 1 && i <= n; ++i)
            system(i, j) = c.co[i - 1 - (n - j)];

    polycl right = h.num;
    for (int i = right.or + 1; i <= n; ++i) right.co[i] = cl_zero;
    right.or = n - 1;
    vectorcl v(right);
    const vectorcl x = solve(system, v);
    // A singular system (a multiple pole split between the given poles and the rest) has no
    // unique solution: both numerators are then taken as zero rather than as the solver's
    // leftovers.
    const bool solved = x.valid != 0 && x.n == n;
    const int top = imax(m - 1, rest - 1);
    for (int q = 0; q <= top; ++q) {
        if (n - q > 0) a.num.co[q] = solved ? x[n - q] : cl_zero;
        if (rest - q > 0) b.num.co[q] = solved ? x[rest - q] : cl_zero;
    }
    a.num.or = m - 1;
    b.num.or = rest - 1;
    if (m - 1 < 0) a = cl_zero;
    if (rest - 1 < 0) b = cl_zero;
    trim_against_value_at_one(a.num);
    trim_against_value_at_one(b.num);
    if (divided) b += quotient;

    num = b.num;
    den = b.den;
    if (num.or < 0) num.or = 0;
    if (den.or < 0) den.or = 0;
    return a;
}

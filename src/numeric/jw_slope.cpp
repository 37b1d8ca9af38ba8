// Slope of the magnitude of a rational function along the jw axis, from the real and imaginary
// parts of numerator and denominator on the axis.

#include "numeric/constants.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

namespace {

// E(x) = Re P(jx) = c0 - c2 x^2 + c4 x^4 - ... and O(x) = Im P(jx) = c1 x - c3 x^3 + ... as real
// polynomials in x. The sweep runs over the largest order of numerator and denominator, so that
// an odd part of order 0 (the copy of a constant) also loses its constant.
void split_on_axis(const polyl& p, int top, polyl& even, polyl& odd)
{
    even = p;
    odd = p;
    if (even.or % 2 != 0 && even.or != 0) --even.or;
    if (odd.or % 2 == 0 && odd.or != 0) --odd.or;
    for (int i = 0; i <= top; ++i) {
        if (i % 2 != 0) {
            even.co[i] = c_0;
            odd.co[i - 1] = c_0;
        } else if (i % 4 == 2) {
            even.co[i] = -even.co[i];
            if (i + 1 < polyl::capacity) odd.co[i + 1] = -odd.co[i + 1];
        }
    }
}

}  // namespace

long double poly2l::magnitude_slope_jw(long double x) const
{
    polyl en, on, ed, od;
    const int top = num.or > den.or ? num.or : den.or;
    split_on_axis(num, top, en, on);
    split_on_axis(den, top, ed, od);
    const long double e_n = en.evaluate(x);
    const long double o_n = on.evaluate(x);
    const long double e_d = ed.evaluate(x);
    const long double o_d = od.evaluate(x);
    const long double de_n = differentiated(en).evaluate(x);
    const long double do_n = differentiated(on).evaluate(x);
    const long double de_d = differentiated(ed).evaluate(x);
    const long double do_d = differentiated(od).evaluate(x);
    const long double a = e_n * e_n + o_n * o_n;
    const long double b = e_d * e_d + o_d * o_d;
    const long double da = c_2 * (e_n * de_n + o_n * do_n);
    const long double db = c_2 * (e_d * de_d + o_d * do_d);
    const long double q = (da * b - db * a) / (b * b);
    return sqrtl_safe(b / a) * q / c_2;
}

long double poly2l::log_magnitude_slope_jw(long double x) const
{
    return magnitude_slope_jw(x) / magnitude(complexl(c_0, x));
}

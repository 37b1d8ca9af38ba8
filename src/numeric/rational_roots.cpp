// Rational-function members built on the root finder and the partial-fraction split: common-root
// cancellation, the reset to 1/1, the product by a ratio of polynomials and the partial-fraction
// term of a group of poles.

#include <cstring>

#include "numeric/constants.h"
#include "numeric/poly2.h"
#include "numeric/root_finder.h"

namespace {

// Removes root i of r; the later roots move down one place.
void remove_root(rootl& r, int i)
{
    for (int j = i; j < r.or; ++j) r.root[j] = r.root[j + 1];
    --r.or;
}

void append_root(rootl& r, complexl z)
{
    r.append_roots(1, &z);
}

}  // namespace

void poly2l::cancel_common_roots(double t)
{
    if (num.or == 0 || den.or == 0 || num.or > 40 || den.or > 40) return;
    rootl zeros = num.roots();
    rootl poles = den.roots();
    rootl cancelled_zeros;
    rootl cancelled_poles;
    cancelled_zeros.val = 1;
    cancelled_poles.val = 1;
    const long double tol = t;
    int i = 1;
    while (i <= zeros.or) {
        bool matched = false;
        for (int j = 1; j <= poles.or; ++j) {
            const complexl z = zeros.root[i];
            const complexl p = poles.root[j];
            if (absl(z.re - p.re) < tol && absl(z.im - p.im) < tol) {
                append_root(cancelled_zeros, z);
                append_root(cancelled_poles, p);
                remove_root(zeros, i);
                remove_root(poles, j);
                matched = true;
                break;
            }
        }
        // After a match the next zero has moved into place i.
        if (!matched) ++i;
    }
    if (cancelled_zeros.or == 0) return;
    normalize();
    num = divide(num, polyl(cancelled_zeros)).num;
    den = divide(den, polyl(cancelled_poles)).num;
}

void cancel_common_roots(poly2l& f, long double t)
{
    f.cancel_common_roots(static_cast<double>(t));
}

poly2l& poly2l::reset_to_unity()
{
    clear();
    num = polyl_one;
    den = polyl_one;
    return *this;
}

poly2l poly2l::multiply(polyl a, polyl b)
{
    // The ratio a/b taken as it is (no equal-parts rule), so that the product's cancellation of a
    // whole numerator or denominator applies.
    poly2l ratio;
    ratio.num = a;
    ratio.den = b;
    return *this *= ratio;
}

poly2l poly2l::fit_by_linear_system(const rootl& r) const
{
    poly2l rest = *this;
    return rest.split_off_poles(r);
}

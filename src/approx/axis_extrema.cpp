// Gain at the outermost extrema on the frequency axis.

#include "approx/axis_extrema.h"

#include <cmath>
#include <limits>

#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/root_finder.h"

namespace {

constexpr long double largest = std::numeric_limits<long double>::max();

// Order of a polynomial without its exactly-zero leading coefficients.
int effective_order(const polyl& p)
{
    int n = p.or;
    while (n > 0 && p.co[n] == c_0) --n;
    return n;
}

// |F(jw)|; where the powers of w leave the extended range, the limit of |F| for large w: the
// ratio of the leading coefficients for equal orders, 0 or the largest value otherwise.
long double magnitude_or_limit(const poly2l& F, long double w)
{
    const int nn = effective_order(F.num);
    const int nd = effective_order(F.den);
    const int top = nn > nd ? nn : nd;
    // The extended range ends near 2^16384; keep a margin for the coefficients.
    const bool overflows = absl(w) > c_1 && static_cast<long double>(top) * log2l(absl(w)) > 16000;
    if (!overflows) {
        const long double m = F.magnitude(complexl(c_0, w));
        if (std::isfinite(m)) return m;
    }
    if (nn > nd) return largest;
    if (nn < nd || F.den.co[nd] == c_0) return c_0;
    const long double ratio = absl(F.num.co[nn] / F.den.co[nd]);
    return std::isfinite(ratio) ? ratio : largest;
}

// -db20(1 + m^2)/2, or -db20(1 + m)/2 for a squared magnitude; a magnitude that is not finite
// is taken as the largest finite value, whose gain is finite.
long double gain_db(long double m, bool squared)
{
    if (!std::isfinite(m)) m = largest;
    const long double arg = squared ? c_1 + m : c_1 + m * m;
    const long double bounded = std::isfinite(arg) ? arg : largest;
    return -db20(bounded) / c_2;
}

}  // namespace

bool axis_zero_range(const poly2l& F, long double scale, long double& upper, long double& lower,
                     bool squared)
{
    static poly2l D;
    static rootl r;
    D = derivative(F);
    r = D.num.roots_direct();

    long double hi = c_0;
    long double lo = 1e300L;
    bool found = false;
    for (int i = 1; i <= r.or; ++i) {
        const complexl z = r.root[i];
        if (z.re == c_0 && z.im > c_0) {
            found = true;
            if (z.im > hi) hi = z.im;
            if (z.im < lo) lo = z.im;
        }
    }
    const long double m_hi = scale * magnitude_or_limit(F, hi);
    const long double m_lo = scale * magnitude_or_limit(F, lo);
    upper = gain_db(m_hi, squared);
    lower = gain_db(m_lo, squared);
    return found;
}

bool axis_zero_range(const poly2l& F, long double scale, long double& upper, long double& lower)
{
    return axis_zero_range(F, scale, upper, lower, false);
}

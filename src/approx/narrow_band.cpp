// Narrow-band root-set adjustment.

#include "approx/narrow_band.h"

#include <cmath>

#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/poly2.h"

double narrow_band_threshold(int total_order)
{
    if (total_order <= 13) return 0.1999;
    if (total_order <= 17) return 0.2499;
    return 0.3999;
}

long double narrow_band_scale()
{
    const long double k = narrow_band_threshold(norder + norderhi);
    return k * static_cast<long double>(cutfr) / static_cast<long double>(bw);
}

namespace {

// A zero width makes c infinite (and 0/0 not a number); then (r - j) c would put infinities or
// NaNs into the roots. Such a design never reaches these maps (band widths are checked before
// any prototype is computed), so the set is left as it is.
bool usable_scale(long double c)
{
    return std::isfinite(c);
}

// r = j + (r - j) op c above the axis, -j + (r + j) op c below it, r op c on it; op is the
// complex-by-real division or product with their exact shortcuts.
template <class Op>
void move_roots(rootl& roots, long double c, Op op)
{
    for (int i = 1; i <= roots.or; ++i) {
        complexl& r = roots.root[i];
        if (r.im > c_0)
            r = cl_i + op(r - cl_i, c);
        else if (r.im < c_0)
            r = cl_minus_i + op(r + cl_i, c);
        else if (r.re == c_0 && r.im == c_0)
            r = cl_zero;
        else
            r = op(r, c);
    }
}

}  // namespace

void adjust_root_set(rootl& roots)
{
    const long double c = narrow_band_scale();
    if (!usable_scale(c)) return;
    move_roots(roots, c, [](complexl z, long double x) { return z / x; });
}

void adjust_root_set_inverse(rootl& roots)
{
    const long double c = narrow_band_scale();
    if (!usable_scale(c)) return;
    move_roots(roots, c, [](complexl z, long double x) { return z * x; });
}

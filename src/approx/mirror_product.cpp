// Mirror products P(s) P(-s).

#include "approx/spectral.h"

#include "numeric/capacity.h"
#include "numeric/poly2.h"

polyl polyl::mirror_product()
{
    static polyl mirrored;
    if (2 * or > max_order) {
        report_capacity_exceeded("polyl::mirror_product", 2 * or, max_order);
        return *this;
    }
    mirrored = *this;
    for (int i = 1; i <= mirrored.or; i += 2) mirrored.co[i] = -mirrored.co[i];
    *this *= mirrored;
    // The odd coefficients vanish in exact arithmetic; rounding leaves small values.
    for (int i = 1; i <= or; i += 2) co[i] = c_0;
    return *this;
}

poly2l poly2l::mirror_product()
{
    num.mirror_product();
    den.mirror_product();
    return *this;
}

// The polynomial forms of the narrow-band root-set adjustment.

#include "approx/narrow_band.h"

#include "numeric/poly2.h"
#include "numeric/root_finder.h"

polyl polyl::adjust_roots()
{
    static rootl r;
    r = roots();
    adjust_root_set(r);
    *this = polyl(r);
    return *this;
}

polyl polyl::adjust_roots_inverse()
{
    static rootl r;
    r = roots();
    adjust_root_set_inverse(r);
    *this = polyl(r);
    return *this;
}

poly2l poly2l::adjust_roots()
{
    // Each part is rebuilt from its own roots and comes back monic, so the ratio of the two
    // leading coefficients is not carried over.
    num.adjust_roots();
    den.adjust_roots();
    return *this;
}

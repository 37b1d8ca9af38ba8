// Temporary widening of a narrow asymmetric band.

#include "approx/band_widening.h"

#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/root_finder.h"
#include "numeric/roots.h"

void widen_narrow_band(double k)
{
    narrow_band = 1;
    cutfr = 1.0;
    bw = k;
    // 1 - k s - s^2: one root on each side of the origin, their magnitudes the new edges.
    const rootl r = quadratic_poly(c_m1, -static_cast<long double>(k), c_1).roots();
    const long double a = absl(r.root[1].re);
    const long double b = absl(r.root[2].re);
    bw1 = static_cast<double>(minl(a, b));
    bw2 = static_cast<double>(maxl(a, b));
}

band_edges current_band_edges()
{
    return band_edges{cutfr, bw, bw1, bw2};
}

void restore_band_edges(const band_edges& e)
{
    cutfr = e.cutfr;
    bw = e.bw;
    bw1 = e.bw1;
    bw2 = e.bw2;
}

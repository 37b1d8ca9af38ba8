// Steps shared by the stop-band prototype generators.

#include "approx/stopband_shared.h"

#include <cmath>

#include "approx/narrow_band.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

leaves_used_edge::~leaves_used_edge() { passfref = passf; }

saved_bands saved_bands::current()
{
    return {::cutfr, ::bw, ::bw1, ::bw2};
}

void saved_bands::restore() const
{
    ::cutfr = cutfr;
    ::bw = bw;
    ::bw1 = bw1;
    ::bw2 = bw2;
}

bool widen_narrow_band()
{
    const double k = narrow_band_threshold(norder + norderhi);
    if (norderhi == 0 || !(cutfr != 0.0) || !(bw / cutfr < k)) return false;
    narrow_band = 1;
    cutfr = 1.0;
    bw = k;
    bw2 = (std::sqrt(k * k + 4.0) + k) / 2.0;
    bw1 = 1.0 / bw2;
    return true;
}

polyl reciprocal_image(const polyl& p, long double x)
{
    polyl out = lowpass_to_highpass(p, x);
    if (p.or <= 0) return out;
    int removed = 0;
    while (removed < p.or && p.co[removed] == c_0) ++removed;
    if (removed > 0 && removed <= p.or) out.scale_poly(powl_int(x, removed));
    return out;
}

polyl to_square_variable(const polyl& d)
{
    polyl u(d.or / 2);
    for (int i = 0; i <= u.or; ++i) u.co[i] = d.co[2 * i];
    return u;
}

polyl from_square_variable(const polyl& d)
{
    polyl s(2 * d.or);
    for (int i = 0; i <= d.or; ++i) s.co[2 * i] = d.co[i];
    return s;
}

void spread_roots(rootl& r, long double c, bool square_variable)
{
    auto measure = [&](const complexl& z) { return square_variable ? absl(z.re) : absl(z.im); };
    long double a = 1e300L;
    for (int i = 1; i <= r.or; ++i) a = minl(a, measure(r.root[i]));
    if (!(c != c_0)) return;
    for (int i = 1; i <= r.or; ++i) {
        const long double f = c_1 + (measure(r.root[i]) - a) / c;
        r.root[i] = r.root[i] * f;
    }
}

long double lowest_axis_extremum(const poly2l& k)
{
    static poly2l slope;
    static rootl roots;
    slope = derivative(k);
    roots = slope.num.roots();
    long double w = 1e300L;
    for (int i = 1; i <= roots.or; ++i) {
        const complexl r = roots.root[i];
        if (r.re == c_0 && r.im != c_0) w = minl(w, absl(r.im));
    }
    return w;
}

#include "approx/axis_departure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "approx/form_departure_kernel.h"
#include "numeric/roots.h"

namespace {

// The frequencies: even in log w from a hundredth of the lowest pole or zero to a hundred times
// the highest, and around every pole p a dense run w = Im p + t Re p, |t| <= 8, where a sharp
// design's response turns within a fraction of its pole's real part.
std::vector<long double> axis_frequencies(const polyml& cascade)
{
    std::vector<long double> w;
    long double lo = HUGE_VALL, hi = 0.0L;
    std::vector<complexl> poles;
    for (int i = 1; i <= cascade.npol; ++i) {
        for (const polysl* p : {&cascade.section[i].den, &cascade.section[i].num}) {
            if (p->or < 1) continue;
            const rootl r = p->roots();
            for (int k = 1; k <= r.or; ++k) {
                const long double m = abs(r.root[k]);
                if (m > 0.0L && std::isfinite(m)) {
                    lo = std::fmin(lo, m);
                    hi = std::fmax(hi, m);
                }
                if (p == &cascade.section[i].den && r.root[k].im >= 0.0L) poles.push_back(r.root[k]);
            }
        }
    }
    if (!(hi > 0.0L)) lo = hi = 1.0L;
    constexpr int even = 4000, run = 64;
    const long double a = lo * 1e-2L, b = hi * 1e2L;
    for (int i = 0; i <= even; ++i) w.push_back(a * std::pow(b / a, static_cast<long double>(i) / even));
    for (const complexl& p : poles)
        for (int i = -run; i <= run; ++i) {
            const long double v = p.im + 8.0L * p.re * i / run;
            if (v > 0.0L) w.push_back(v);
        }
    return w;
}

constexpr auto on_axis = [](long double w) { return complexl(0.0L, w); };

}  // namespace

cascade_on_axis sample_on_axis(const polyml& cascade)
{
    cascade_on_axis c;
    c.w = axis_frequencies(cascade);
    c.values = sample_sections(c.w, on_axis, cascade);
    return c;
}

form_departure departure_on_axis(const poly2l& form, const cascade_on_axis& cascade)
{
    return departure_from(cascade.w, on_axis, cascade.values, form);
}

form_departure departure_on_axis(const polyml& form, const cascade_on_axis& cascade)
{
    return departure_from(cascade.w, on_axis, cascade.values, form);
}

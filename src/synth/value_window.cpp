// Element-value spread of a ladder and the widening of the value window.

#include "synth/value_window.h"

#include <cmath>


double ladder_value_spread(const circuit& c, double floor, double ceiling, bool& out)
{
    double lo = 1.0;
    double hi = 1.0;
    out = false;
    auto take = [&](long double v) {
        const double x = static_cast<double>(v);
        if (x < floor || x > ceiling) out = true;
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    };
    for (int p = 1; p <= c.nele && p < circuit::positions; ++p) {
        if (c.typ[p] == circuit::capacitor || c.typ[p] == circuit::inductor) {
            take(c.siz[p]);
        } else if (c.typ[p] == circuit::compound) {
            take(c.tc[p]);
            take(c.tl[p]);
        }
    }
    if (lo <= 0.0 || hi <= 0.0) return 1e9;
    return std::fabs(std::log(hi) - std::log(lo));
}

bool widen_value_window(value_window& w)
{
    if (w.retry_count >= 3) return false;
    ++w.retry_count;
    if (w.retry_count >= 3) {
        w.floor = 0.0;
        w.ceiling = 1e9;
    } else {
        w.floor *= 0.5;
        w.ceiling *= 2.0;
    }
    return true;
}

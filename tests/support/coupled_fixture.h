#pragma once
// A coupled-resonator band pass realised from a Chebyshev prototype, as the distributed window
// realises it: the prototype in the ladder's group data (load-normalised), the band about f0 and
// the item of the page's band-pass topology list (3 "Parallel Edge Coupled", 4 "Hairpin",
// 7 "Interdigital", 8 "Combline" for an order above 1).

#include <cmath>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/records.h"

namespace coupled_fixture {

inline std::unique_ptr<circuit> chebyshev_ladder(int n, double ripple_db, double f0, double fbw,
                                                 int topology_item)
{
    constexpr double pi = 3.14159265358979323846;
    auto c = std::make_unique<circuit>();
    c->val = 1;
    c->src = 'V';
    c->rg = c->rl = 50.0L;
    c->nele = n;
    c->Gn = n;
    c->ori1 = 0;
    // Matthaei, Young and Jones 4.05-2, with a source of 1; the load g[n + 1] is a resistance
    // after a shunt capacitor (odd n), a conductance after a series inductor (even n).
    const double beta = std::log(1.0 / std::tanh(ripple_db / 17.37));
    const double gamma = std::sinh(beta / (2 * n));
    double g[64] = {1.0};
    double a_prev = 0, b_prev = 0;
    for (int k = 1; k <= n; ++k) {
        const double a = std::sin((2 * k - 1) * pi / (2 * n));
        const double b = gamma * gamma + std::pow(std::sin(k * pi / n), 2);
        g[k] = k == 1 ? 2 * a / gamma : 4 * a_prev * a / (b_prev * g[k - 1]);
        a_prev = a, b_prev = b;
    }
    const double gl = n % 2 ? 1.0 : 1.0 / std::pow(std::tanh(beta / 4), 2);
    const double rl = n % 2 ? gl : 1.0 / gl;
    c->Gx[0] = 1.0 / rl;
    for (int k = 1; k <= n; ++k) c->Gx[k] = k % 2 ? g[k] * rl : g[k] / rl;
    c->Gx[n + 1] = 1.0;
    param& p = c->param;
    p.bpass = p.Tcoup = p.Tseg = 1;
    p.itype = p.itypes = 3;
    p.norder = n;
    p.TDistTop = topology_item;
    p.TRg = p.TRl = 50.0;
    const double half = fbw * f0 / 2, lo = -half + std::sqrt(half * half + f0 * f0);
    p.bw1 = 2 * pi * lo;
    p.bw2 = 2 * pi * (lo + fbw * f0);
    p.bw = p.bw2 - p.bw1;
    p.cutfr = 2 * pi * f0;
    return c;
}

// The filter of `ladder` on `substrate`.
inline std::unique_ptr<transline> realise(const circuit& ladder, const tsub& substrate)
{
    auto t = std::make_unique<transline>();
    t->tsub = substrate;
    realize_distributed_filter_with(*t, ladder, 50.0L, 299792458.0L, 100.0L, 0, 0,
                                    2.0L * ladder.param.cutfr, 0, false);
    return t;
}

}  // namespace coupled_fixture

#pragma once
// The coupled-line designs the benchmarks time (bench_lines, bench_versus_scipy): the
// interdigital band pass as the distributed page asks for it (Chebyshev 0.1 dB prototype of
// order 5 in the ladder's group data, 10 % about 5 GHz) on FR-4 1.6 mm with 35 um copper, the
// hairpin of the same entries on alumina, and a cross-section of seven strips of its size.

#include <cmath>
#include <memory>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/records.h"

namespace coupled_bench {

// The page's Chebyshev 0.1 dB band pass of order 5, 10 % about 5 GHz, for the band-pass
// topology item `item` (7 interdigital, 4 hairpin).
inline std::unique_ptr<circuit> coupled_ladder(int item)
{
    const double g[] = {1.0, 1.1468, 1.3712, 1.9750, 1.3712, 1.1468, 1.0};
    auto c = std::make_unique<circuit>();
    c->val = 1;
    c->src = 'V';
    c->rg = c->rl = 50.0L;
    c->nele = c->Gn = 5;
    c->ori1 = 0;
    for (int k = 0; k <= 6; ++k) c->Gx[k] = g[k];
    param& p = c->param;
    p.bpass = p.Tcoup = p.Tseg = 1;
    p.itype = p.itypes = 3;
    p.norder = 5;
    p.TDistTop = item;
    p.TRg = p.TRl = 50.0;
    const double two_pi = 6.283185307179586, f0 = 5e9, half = 0.05 * f0;
    const double lo = -half + std::sqrt(half * half + f0 * f0);
    p.bw1 = two_pi * lo;
    p.bw2 = two_pi * (lo + 0.1 * f0);
    p.cutfr = two_pi * f0;
    p.bw = p.bw2 - p.bw1;
    return c;
}

inline std::unique_ptr<circuit> interdigital_ladder() { return coupled_ladder(7); }
inline std::unique_ptr<circuit> hairpin_ladder() { return coupled_ladder(4); }

// Microstrip of permittivity er, height h and strip thickness t (m).
inline tsub microstrip(long double er, long double h, long double t)
{
    tsub s;
    s.tsubtype = 2;
    s.set_permittivity(er);
    s.tsubh = h;
    s.tsubt = t;
    s.update_line_constants();
    return s;
}

inline tsub fr4() { return microstrip(4.4L, 1.6e-3L, 35e-6L); }
// The hairpin's: alumina 0.635 mm (er 9.8) with 2.54 um gold strips.
inline tsub alumina() { return microstrip(9.8L, 0.635e-3L, 2.54e-6L); }

// The filter the page's ladder `c` realises on `sub`, designed afresh: the program keeps its
// recent coupled designs, and a design asked again would be timed as the store's copy.
inline std::unique_ptr<transline> coupled_filter(const circuit& c, const tsub& sub)
{
    forget_coupled_designs();
    auto t = std::make_unique<transline>();
    t->tsub = sub;
    realize_distributed_filter_with(*t, c, 50.0L, 299792458.0L, 100.0L, 0, 0, 2.0L * c.param.cutfr, 0, false);
    return t;
}

inline std::unique_ptr<transline> interdigital_filter(const circuit& c) { return coupled_filter(c, fr4()); }
// Its band fitted, each of its coupled sections the field solution of its two strips.
inline std::unique_ptr<transline> hairpin_filter(const circuit& c) { return coupled_filter(c, alumina()); }

// Seven strips 3 mm wide (the design's 50 ohm strips) with gaps of its size (m).
constexpr long double seven_strip_width = 3e-3L;
inline std::vector<long double> seven_strip_gaps() { return {0.5e-3L, 3e-3L, 3.8e-3L, 3.8e-3L, 3e-3L, 0.5e-3L}; }

}  // namespace coupled_bench

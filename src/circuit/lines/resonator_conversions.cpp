// Small conversions of the realisation: the impedance of a quarter-wave stub resonator, the
// impedance of a stub that presents a given element, a series resonator turned into a half-wave
// line segment, the test that marks a filter as having real (lossy or long) parts, and the
// empty hook the realisation calls for a physical medium.

#include <cmath>

#include "circuit/lines/records.h"
#include "circuit/lines/stub_solvers.h"
#include "numeric/guarded.h"

long double resonator_stub_impedance(long double x, long double y, bool shorted)
{
    return shorted ? x * y * pi / 4.0L : x * y * 4.0L / pi;
}

long double stub_impedance_for_element(long double v, long double w, long double w2, bool shorted)
{
    const long double d = std::tan(pi * w / w2);
    return shorted ? v * w / d : d / (v * w);
}

bool realisation_final_hook(transline&) { return false; }

void tseg::set_half_wave_resonator(const tstub& s1, const tstub& s5, bool balanced, double x,
                                   const ::param& p)
{
    segllres = 1;
    seglseg = 1;
    const long double L = s1.stubtl + (balanced ? s5.stubtl : 0.0L);
    segtl = L;
    long double C = s1.stubtc;
    if (balanced && s5.stubtc != 0.0L) C = s1.stubtc * s5.stubtc / (s1.stubtc + s5.stubtc);
    const long double w0 = 1.0L / sqrt_abs(L * C);
    So = pi * Vo / w0;
    indval = L;
    capval = C;
    lind = lcap = 1;
    capq = p.Tcq;
    caprp = p.Tcp;
    caprs = p.Tcs;
    capXr = p.reserved2;   // the line page's capacitor series-reactance ratio
    indq = p.Tlq;
    indrp = p.Tlp;
    indrs = p.Tls;
    indXr = p.reserved1;   // the line page's inductor series-reactance ratio
    const bool narrow = p.cutfr != 0.0 && p.bw / p.cutfr < 0.2;
    const long double g = narrow ? w0 * L : static_cast<long double>(x) + std::sqrt(L / C + x * x);
    Zo = 2.0L * g / pi;
    iport = 0;
}

namespace {

bool stub_has_loss(const tstub& s)
{
    if (!s.stubval) return false;
    if (s.stublump) return s.stubsizq != 0.0L || s.stubRser != 0.0L || s.stubRpar != 0.0L;
    return s.stubRo != 0.0L || s.stubGo != 0.0L;
}

}  // namespace

bool transline::has_real_parts() const
{
    const tseg& g0 = seg[0];
    if (g0.So != 0.0L || g0.Ro != 0.0L || g0.Go != 0.0L || g0.Re != 0.0L || g0.Ge != 0.0L)
        return true;
    for (int i = 1; i <= Ns && i < positions; ++i) {
        if (seg[i].So != 0.0L) return true;
        for (int r = 1; r <= 8; ++r)
            if (stub_has_loss(stub[r][i])) return true;
    }
    if (!param.diplex && !param.diplex2) return false;
    if (dseg[0].So != 0.0L) return true;
    if (!parcomp) return false;
    if (dseg[1].So != 0.0L) return true;
    for (int r = 1; r <= 2; ++r)
        for (int i = 1; i <= 2; ++i)
            if (stub_has_loss(dstub[r][i])) return true;
    return param.diplex2 && dseg[2].So != 0.0L;
}

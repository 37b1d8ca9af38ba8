#pragma once
// Small distributed filters shared by the netlist tests.

#include <cmath>
#include <memory>

#include "circuit/lines/records.h"

namespace distributed_fixtures {

inline constexpr double pi = 3.14159265358979323846;

// An empty line of positions 0..Ns: voltage source, 50 ohm at both ends, plain load.
inline std::unique_ptr<transline> bare_line(int Ns, int digits = 6)
{
    auto t = std::make_unique<transline>();
    t->Ns = Ns;
    t->src = 'V';
    t->rg = 50;
    t->rl = 50;
    t->ntabzl = -1;
    t->param.sigdig = digits;
    t->param.TZo = 50;
    t->param.cutfr = 1e3;
    return t;
}

// A substrate of the given kind, permittivity, height, thickness, resistivity and loss tangent.
inline void set_substrate(tsub& b, int kind, double er, double h, double thick = 0, double rho = 0,
                          double tand = 0)
{
    b.tsubtype = kind;
    b.tsuber = er;
    b.tsubh = h;
    b.tsubt = thick;
    b.tsubrho = rho;
    b.tsubtand = tand;
}

// An ideal lossless stub, a quarter wave at fq with the velocity v.
inline void ideal_stub(tstub& s, bool series, bool shorted, double z, double fq, double v = 3e8)
{
    s.stubval = 1;
    s.stubori = series ? 1 : 0;
    s.stublshort = shorted ? 1 : 0;
    s.stubZo = z;
    s.stubVo = v;
    s.stubSo = v / (4 * fq);
}

// The Richards form of the Butterworth ladder of order 3 (g 1, 2, 1) at 50 ohm: shunt open
// stub, series short stub, shunt open stub, all quarter waves at fq, cut-off fc.
inline std::unique_ptr<transline> richards_butterworth3(double fc, double fq, int digits = 6)
{
    auto t = bare_line(3, digits);
    const double tc = std::tan(pi * fc / (2 * fq));
    ideal_stub(t->stub[1][1], false, false, 50 * tc, fq);
    ideal_stub(t->stub[1][2], true, true, 50 * 2.0 / tc, fq);
    ideal_stub(t->stub[1][3], false, false, 50 * tc, fq);
    return t;
}

// Three coupled sections in cascade, one in each port arrangement (the even and odd impedances
// of an edge-coupled band pass, ideal quarter waves at 1 GHz with the velocity of light), 50 ohm
// at both ends.
inline std::unique_ptr<transline> coupled_band_pass_1ghz(int digits = 6)
{
    constexpr double light = 299792458.0;
    auto t = bare_line(2, digits);
    const double even[3] = {80, 65, 80}, odd[3] = {35, 40, 35};
    for (int k : {0, 1, 2}) {
        tseg& s = t->seg[k];
        s.So = light / (4 * 1e9);
        s.Vo = light;
        s.sqere = s.sqero = 1;
        s.Ze = even[k];
        s.Zo = odd[k];
        s.iport = k + 1;
    }
    t->param.TRg = t->param.TRl = 50;
    return t;
}

}  // namespace distributed_fixtures

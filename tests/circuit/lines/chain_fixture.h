#pragma once
// Hand-built distributed filters on no physical medium (lossless ideal lines and stubs given
// by impedance and electrical length), for the line-chain analysis tests.

#include <memory>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"

// Electrical length theta at w0 rad/s as a physical length on a line of velocity c.
inline long double length_for(long double theta, long double w0)
{
    return theta / (w0 * light_speed_reciprocal);
}

// A filter of `positions` positions, every segment of zero length, source and load `r` ohm.
inline std::unique_ptr<transline> empty_chain(int positions, double r = 50.0)
{
    auto t = std::make_unique<transline>();
    t->Ns = positions;
    for (int i = 0; i <= positions; ++i) t->seg[i].So = 0.0L;
    t->rg = t->rl = r;
    t->ntab = -1;
    return t;
}

inline void set_line(tseg& g, long double Z, long double theta, long double w0)
{
    g.Zo = Z;
    g.sqere = 1.0L;
    g.So = length_for(theta, w0);
}

// A stub of impedance Z and electrical length theta at w0: `shorted` end, `series` group.
inline void set_stub(tstub& s, long double Z, long double theta, long double w0, bool shorted,
                     bool series)
{
    s.stubval = 1;
    s.stubZo = Z;
    s.stubsqere = 1.0L;
    s.stubSo = length_for(theta, w0);
    s.stublshort = shorted ? 1 : 0;
    s.stubori = series ? 1 : 0;
}

// A lumped stub: an inductor L (`inductor`) or a capacitor C.
inline void set_lumped_stub(tstub& s, long double value, bool inductor, bool series = false)
{
    s.stubval = 1;
    s.stublump = 1;
    s.stublshort = inductor ? 1 : 0;
    s.stubsiz = value;
    s.stubori = series ? 1 : 0;
}

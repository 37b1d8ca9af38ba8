#pragma once
// A substrate of one medium kind with its derived line constants computed.

#include "circuit/lines/records.h"

inline tsub substrate(int kind, long double er, long double h, long double t,
                      long double h2 = 0.00127L, long double s = 0.0L)
{
    tsub u;
    u.tsubtype = kind;
    u.set_permittivity(er);
    u.tsubh = h;
    u.tsubt = t;
    u.tsubh2 = h2;
    u.tsubs = s;
    u.update_line_constants();
    return u;
}

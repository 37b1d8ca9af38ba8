#pragma once
// Read-only access to the ladder data of a `circuit` for the analysis code.
//
// The analysis never writes into the circuit it evaluates (a painter or a synthesis may hold
// it): the marks of a position outside 1..n read as "nothing there", which is what the walks
// need one position beyond the load end. Element values are read directly: every
// per-position array has room for the position after the last one.
//
// A value family is one value array with its loss arrays: Q, the loss resistance the Q gives at
// the part's loss frequency (kept current by the regrouping), series resistance, parallel
// resistance and parasitic. The analysis takes a part's Q as that fixed resistance at every
// frequency, as the time response and the netlist do, so every window shows one circuit.

#include <cstdint>
#include <iterator>

#include "circuit/circuit.h"
#include "circuit/element_models.h"

namespace ladder {

// The element count as the walks use it: a negative count (an empty slot) walks nothing, and
// a count beyond the per-position capacity is refused by the callers (`fits`).
inline int count(const circuit& c)
{
    return c.nele < 0 ? 0 : c.nele;
}

// Positions 1..count fit the arrays with room for the position after the last one.
inline bool fits(const circuit& c)
{
    return count(c) <= circuit::max_elements;
}

inline bool inside(const circuit& c, int i)
{
    return i >= 1 && i <= c.nele;
}

inline int ori(const circuit& c, int i)
{
    return inside(c, i) ? c.ori[i] : 0;
}
inline int typ(const circuit& c, int i)
{
    return inside(c, i) ? c.typ[i] : 0;
}
inline int ires(const circuit& c, int i)
{
    return inside(c, i) ? c.ires[i] : 0;
}
inline int lpas(const circuit& c, int i)
{
    return inside(c, i) ? c.lpas[i] : 0;
}
inline int ipas(const circuit& c, int i)
{
    return inside(c, i) ? c.ipas[i] : 0;
}
inline int icoup(const circuit& c, int i)
{
    return inside(c, i) ? c.icoup[i] : 0;
}
inline int lbal(const circuit& c, int i)
{
    return inside(c, i) ? c.lbal[i] : 0;
}
inline int lbal2(const circuit& c, int i)
{
    return inside(c, i) ? c.lbal2[i] : 0;
}

struct family {
    const long double* v;
    const long double* q;
    const long double* r;
    const long double* rs;
    const long double* rp;
    const long double* x;
};

inline family siz(const circuit& c)
{
    return {c.siz, c.sizq, c.sizr, c.sizrs, c.sizrp, c.sizXr};
}
inline family bsiz(const circuit& c)
{
    return {c.bsiz, c.bsizq, c.bsizr, c.bsizrs, c.bsizrp, c.bsizXr};
}
inline family tl(const circuit& c)
{
    return {c.tl, c.tlq, c.tlr, c.tlrs, c.tlrp, c.tlXr};
}
inline family tc(const circuit& c)
{
    return {c.tc, c.tcq, c.tcr, c.tcrs, c.tcrp, c.tcXr};
}
inline family btl(const circuit& c)
{
    return {c.btl, c.btlq, c.btlr, c.btlrs, c.btlrp, c.btlXr};
}
inline family btc(const circuit& c)
{
    return {c.btc, c.btcq, c.btcr, c.btcrs, c.btcrp, c.btcXr};
}
inline family passiz(const circuit& c)
{
    return {c.passiz, c.passizq, c.passizr, c.passizrs, c.passizrp, c.passizXr};
}
inline family bpassiz(const circuit& c)
{
    return {c.bpassiz, c.bpassizq, c.bpassizr, c.bpassizrs, c.bpassizrp, c.bpassizXr};
}

// The part's Q as its fixed loss resistance; none without a Q.
inline long double quality_resistance(family f, int j)
{
    return f.q[j] != c_0 ? f.r[j] : c_0;
}

inline complexl capacitor_z(const circuit& c, family f, int j, long double w)
{
    return capacitor_impedance_fixed(f.v[j], quality_resistance(f, j), f.rs[j], f.rp[j], f.x[j], w,
                                     c.nores != 0);
}
inline complexl inductor_z(const circuit& c, family f, int j, long double w)
{
    return inductor_impedance_fixed(f.v[j], quality_resistance(f, j), f.rs[j], f.rp[j], f.x[j], w,
                                    c.nores != 0);
}
inline complexl capacitor_y(const circuit& c, family f, int j, long double w)
{
    return capacitor_admittance_fixed(f.v[j], quality_resistance(f, j), f.rs[j], f.rp[j], f.x[j], w,
                                      c.nores != 0);
}
inline complexl inductor_y(const circuit& c, family f, int j, long double w)
{
    return inductor_admittance_fixed(f.v[j], quality_resistance(f, j), f.rs[j], f.rp[j], f.x[j], w,
                                     c.nores != 0);
}
// The inductor with its quality-factor loss only (the coupled-inductor mutual terms).
inline complexl inductor_q_z(const circuit& c, family f, int j, long double w)
{
    return inductor_impedance_fixed(f.v[j], quality_resistance(f, j), 0, 0, 0, w, c.nores != 0);
}
// Mutual term k sqrt(Z1 Z2) of a coupled pair from its two element impedances. Coupled
// inductors: jwM = jw k sqrt(L1 L2). Two capacitors are coupled through their elastances, the
// image of a coupled inductor pair under s -> 1/s: k sqrt(S1 S2) / (jw) = -j k / (w sqrt(C1 C2));
// the roots are taken one by one because the product of two capacitive impedances lies on the
// cut of the root. At zero frequency both capacitors are open (1e100), and so are the arms of
// the T equivalent: no mutual term.
inline complexl mutual_term(double k, complexl z1, complexl z2, bool capacitors, long double w)
{
    if (!capacitors) return k * sqrt(z1 * z2);
    if (w == c_0) return cl_zero;
    return k * (sqrt(z1) * sqrt(z2));
}

// The capacitor with its quality-factor loss only (the coupled-capacitor mutual terms).
inline complexl capacitor_q_z(const circuit& c, family f, int j, long double w)
{
    return capacitor_impedance_fixed(f.v[j], quality_resistance(f, j), 0, 0, 0, w, c.nores != 0);
}

}  // namespace ladder

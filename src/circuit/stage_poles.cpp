// The natural frequency of a ladder stage, for the "Stage Wo" and "Stage Q" annotations of the
// schematic: a small characteristic polynomial in s built from the element values, and one of
// its roots. Nothing in the circuit changes.
#include "circuit/circuit.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

namespace {

// Root 1 of p, or the complex zero when p is the zero polynomial or has no root.
complexl first_root(polysl p)
{
    bool all_zero = true;
    for (int k = 0; k <= p.or; ++k)
        if (p.co[k] != c_0) all_zero = false;
    if (p.or < 0 || all_zero) return cl_zero;
    p.trim();
    const rootl r = p.roots_direct();
    if (r.or < 1) return cl_zero;
    return r.root[1];
}

polysl constant_polysl(long double c)
{
    polysl p;
    p.co[0] = c;
    return p;
}

}  // namespace

complexl circuit::stage_pole(int p) const
{
    // Positions p, p+1, p+2 must all be elements of the ladder.
    if (p < 1 || p + 2 > nele || p + 2 >= positions) return cl_zero;
    if (typ[p] != typ[p + 2] || typ[p] == pastyp[p + 2] || ori[p] != ori[p + 2] ||
        ori[p + 1] == ori[p] || ori[p] == shunt)
        return cl_zero;

    // The coupling element at p+1: its capacitor and inductor parts.
    long double Cc = c_0;
    long double Lc = c_0;
    if (typ[p + 1] == compound) {
        Cc = tc[p + 1];
        Lc = tl[p + 1];
    } else if (typ[p + 1] == capacitor) {
        Cc = siz[p + 1];
    } else if (typ[p + 1] == inductor) {
        Lc = siz[p + 1];
    }

    // Coupled series inductors: the mutual inductance moves from the coupling branch to the
    // outer branches (twice for a balanced pair, one per line).
    long double outer1 = siz[p];
    long double outer2 = siz[p + 2];
    if (typ[p] == inductor && icoup[p] > 0) {
        const long double M = sqrt_abs(siz[p] * siz[p + 2]);
        Lc -= M;
        if (lbal[p] != 0) Lc -= M;
        outer1 += M;
        outer2 += M;
    } else if (typ[p] == capacitor && icoup[p] > 0 && siz[p] != c_0 && siz[p + 2] != c_0) {
        // Coupled series capacitors, the dual case: the mutual elastance S moves from the
        // coupling branch (its capacitor, or a short when it has none) to the outer branches.
        const long double S = c_1 / sqrt_abs(siz[p] * siz[p + 2]);
        long double Sc = Cc == c_0 ? c_0 : c_1 / Cc;
        Sc -= S;
        if (lbal[p] != 0) Sc -= S;
        Cc = Sc == c_0 ? c_0 : c_1 / Sc;
        outer1 = c_1 / (c_1 / siz[p] + S);
        outer2 = c_1 / (c_1 / siz[p + 2] + S);
    }

    polysl P1 = linear_polysl(outer1, c_0);
    const polysl P2 = Cc == c_0 ? constant_polysl(c_1) : linear_polysl(Cc, c_0);
    polysl P3;
    if (Cc == c_0)
        P3 = linear_polysl(Lc, c_0);
    else if (Lc == c_0)
        P3 = constant_polysl(c_1);
    else
        P3 = quadratic_polysl(Lc * Cc, c_0, c_1);
    polysl P4 = linear_polysl(outer2, c_0);
    polysl P5 = lpas[p] != 0 ? linear_polysl(passiz[p], c_0) : constant_polysl(c_0);

    const bool balanced = lbal[p] != 0;
    polysl P6;
    if (lpas[p] == 0) {
        P6 = P3;
    } else if (pastyp[p] == capacitor) {
        if (balanced) {
            P1 *= c_2;
            P4 *= c_2;
            P5 *= c_1_2;
        }
        P6 = P3 + P5 * ((P1 + P4) * P3 + P1 * P4 * P2);
    } else if (pastyp[p] == inductor) {
        if (balanced) {
            P1 *= c_1_2;
            P4 *= c_1_2;
            P5 *= c_2;
        }
        P6 = P3 * (P1 + P4 + P1 * P4 * P5) + P2;
        P6.shift_down(1);
    } else {
        return cl_zero;
    }
    return first_root(P6);
}

complexl circuit::compound_stage_pole(int p) const
{
    if (p < 1 || p + 1 > nele || p + 1 >= positions) return cl_zero;
    if (ori[p] == series || icoup[p] < 1) return cl_zero;

    // B/A is the impedance of the element at p+1 (a compound element there is a parallel
    // tank), D/C that of the element at p (a compound element there is a series tank).
    polysl A = constant_polysl(c_1);
    polysl B = constant_polysl(c_1);
    polysl C = constant_polysl(c_1);
    polysl D = constant_polysl(c_1);
    switch (typ[p + 1]) {
        case capacitor: A = linear_polysl(siz[p + 1], c_0); break;
        case inductor: B = linear_polysl(siz[p + 1], c_0); break;
        case compound:
            A = quadratic_polysl(tl[p + 1] * tc[p + 1], c_0, c_1);
            B = linear_polysl(tl[p + 1], c_0);
            break;
        default: break;
    }
    switch (typ[p]) {
        case capacitor: C = linear_polysl(siz[p], c_0); break;
        case inductor: D = linear_polysl(siz[p], c_0); break;
        case compound:
            C = linear_polysl(tc[p], c_0);
            D = quadratic_polysl(tl[p] * tc[p], c_0, c_1);
            break;
        default: break;
    }
    return first_root(A * D - B * C);
}

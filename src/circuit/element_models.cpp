#include "circuit/element_models.h"

#include "numeric/guarded.h"

namespace {

// The gate every lossy model opens with: no loss given, or all losses switched off.
bool lossless(long double Q, long double Rs, long double Rp, long double X, bool ideal)
{
    return ideal || (Rs == c_0 && Rp == c_0 && X == c_0 && Q == c_0);
}

// The lossy networks themselves, with the loss of the capacitor or inductor given as a
// resistance (rq across the capacitor, in series with the inductor) or, for the capacitor's
// admittance, a conductance gq: the Q forms pass the resistance their Q gives at w, the fixed
// forms the part's own.
complexl capacitor_impedance(long double C, long double rq, long double Rs, long double Rp, long double Ls,
                             long double w)
{
    const long double p = w * C;
    complexl z(ten_300, c_0);
    if (p != c_0) {
        z = complexl(c_0, -(c_1 / p));
        if (rq != c_0) z.par_combine_with(rq);
    } else if (rq != c_0) {
        z = complexl(rq, c_0);  // at DC the capacitor is open and its loss resistor conducts
    }
    z.re += Rs;
    if (Rp != c_0) z.par_combine_with(Rp);
    if (Ls != c_0 && w != c_0) z += complexl(c_0, w * Ls);
    return z;
}

complexl capacitor_admittance(long double C, long double gq, long double Rs, long double Rp, long double Ls,
                              long double w)
{
    complexl y(gq, w * C);
    if (Rs != c_0) y.par_combine_with(c_1 / Rs);
    if (Rp != c_0) y.re += c_1 / Rp;
    if (Ls != c_0 && w != c_0) y.par_combine_with(complexl(c_0, -(c_1 / (w * Ls))));
    return y;
}

complexl inductor_impedance(long double L, long double rq, long double Rs, long double Rp, long double Cp,
                            long double w)
{
    complexl z(rq, w * L);
    if (Rp != c_0) z.par_combine_with(Rp);
    z.re += Rs;
    if (Cp != c_0 && w != c_0) z.par_combine_with(complexl(c_0, -(c_1 / (w * Cp))));
    return z;
}

complexl inductor_admittance(long double L, long double rq, long double Rs, long double Rp, long double Cp,
                             long double w)
{
    complexl y = guarded_reciprocal(complexl(rq, w * L));
    if (Rp != c_0) y.re += c_1 / Rp;
    if (Rs != c_0) y.par_combine_with(c_1 / Rs);
    if (Cp != c_0 && w != c_0) y.im += w * Cp;
    return y;
}

// The resistance that Q gives an inductor of reactance p (p/Q) and the conductance it gives a
// capacitor of susceptance p (p/Q); 0 where either is 0. The capacitor's resistance is Q/p.
long double q_share(long double p, long double Q)
{
    return Q != c_0 && p != c_0 ? p / Q : c_0;
}
long double q_resistance(long double p, long double Q)
{
    return Q != c_0 && p != c_0 ? Q / p : c_0;
}

}  // namespace

complexl ideal_capacitor_impedance_at(long double C, long double w)
{
    const long double p = w * C;
    if (p == c_0) return complexl(ten_100, c_0);
    return complexl(c_0, -(c_1 / p));
}

complexl ideal_inductor_admittance_at(long double L, long double w)
{
    return ideal_capacitor_impedance_at(L, w);
}

complexl guarded_reciprocal(complexl z)
{
    if (z.re == c_0 && z.im == c_0) return complexl(ten_100, c_0);
    if (absl(z.re) >= ten_100 && z.im == c_0) return cl_zero;
    return c_1 / z;
}

complexl capacitor_impedance_at(long double C, long double Q, long double Rs, long double Rp,
                                long double Ls, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Ls, ideal)) return ideal_capacitor_impedance_at(C, w);
    return capacitor_impedance(C, q_resistance(w * C, Q), Rs, Rp, Ls, w);
}

complexl capacitor_admittance_at(long double C, long double Q, long double Rs, long double Rp,
                                 long double Ls, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Ls, ideal)) return complexl(c_0, w * C);
    return capacitor_admittance(C, q_share(w * C, Q), Rs, Rp, Ls, w);
}

complexl inductor_impedance_at(long double L, long double Q, long double Rs, long double Rp,
                               long double Cp, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Cp, ideal)) return complexl(c_0, w * L);
    return inductor_impedance(L, q_share(w * L, Q), Rs, Rp, Cp, w);
}

complexl inductor_admittance_at(long double L, long double Q, long double Rs, long double Rp,
                                long double Cp, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Cp, ideal)) return ideal_inductor_admittance_at(L, w);
    return inductor_admittance(L, q_share(w * L, Q), Rs, Rp, Cp, w);
}

complexl capacitor_impedance_fixed(long double C, long double Rq, long double Rs, long double Rp,
                                   long double Ls, long double w, bool ideal)
{
    if (lossless(Rq, Rs, Rp, Ls, ideal)) return ideal_capacitor_impedance_at(C, w);
    return capacitor_impedance(C, Rq, Rs, Rp, Ls, w);
}

complexl capacitor_admittance_fixed(long double C, long double Rq, long double Rs, long double Rp,
                                    long double Ls, long double w, bool ideal)
{
    if (lossless(Rq, Rs, Rp, Ls, ideal)) return complexl(c_0, w * C);
    return capacitor_admittance(C, Rq != c_0 ? c_1 / Rq : c_0, Rs, Rp, Ls, w);
}

complexl inductor_impedance_fixed(long double L, long double Rq, long double Rs, long double Rp,
                                  long double Cp, long double w, bool ideal)
{
    if (lossless(Rq, Rs, Rp, Cp, ideal)) return complexl(c_0, w * L);
    return inductor_impedance(L, Rq, Rs, Rp, Cp, w);
}

complexl inductor_admittance_fixed(long double L, long double Rq, long double Rs, long double Rp,
                                   long double Cp, long double w, bool ideal)
{
    if (lossless(Rq, Rs, Rp, Cp, ideal)) return ideal_inductor_admittance_at(L, w);
    return inductor_admittance(L, Rq, Rs, Rp, Cp, w);
}

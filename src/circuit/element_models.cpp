#include "circuit/element_models.h"

#include "numeric/guarded.h"

namespace {

// The gate every lossy model opens with: no loss given, or all losses switched off.
bool lossless(long double Q, long double Rs, long double Rp, long double X, bool ideal)
{
    return ideal || (Rs == c_0 && Rp == c_0 && X == c_0 && Q == c_0);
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
    const long double p = w * C;
    complexl z(ten_300, c_0);
    if (p != c_0) {
        z = complexl(c_0, -(c_1 / p));
        if (Q != c_0) z.par_combine_with(Q / p);
    }
    z.re += Rs;
    if (Rp != c_0) z.par_combine_with(Rp);
    if (Ls != c_0 && w != c_0) z += complexl(c_0, w * Ls);
    return z;
}

complexl capacitor_admittance_at(long double C, long double Q, long double Rs, long double Rp,
                                 long double Ls, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Ls, ideal)) return complexl(c_0, w * C);
    const long double p = w * C;
    complexl y;
    if (p != c_0) {
        y = complexl(c_0, p);
        if (Q != c_0) y.re = p / Q;
    }
    if (Rs != c_0) y.par_combine_with(c_1 / Rs);
    if (Rp != c_0) y.re += c_1 / Rp;
    if (Ls != c_0 && w != c_0) y.par_combine_with(complexl(c_0, -(c_1 / (w * Ls))));
    return y;
}

complexl inductor_impedance_at(long double L, long double Q, long double Rs, long double Rp,
                               long double Cp, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Cp, ideal)) return complexl(c_0, w * L);
    const long double p = w * L;
    complexl z = Q != c_0 ? complexl(p / Q, p) : complexl(c_0, p);
    if (Rp != c_0) z.par_combine_with(Rp);
    z.re += Rs;
    if (Cp != c_0 && w != c_0) z.par_combine_with(complexl(c_0, -(c_1 / (w * Cp))));
    return z;
}

complexl inductor_admittance_at(long double L, long double Q, long double Rs, long double Rp,
                                long double Cp, long double w, bool ideal)
{
    if (lossless(Q, Rs, Rp, Cp, ideal)) return ideal_inductor_admittance_at(L, w);
    const long double p = w * L;
    complexl z;
    if (p != c_0) {
        z = complexl(c_0, p);
        if (Q != c_0) z.re = p / Q;
    }
    complexl y = guarded_reciprocal(z);
    if (Rp != c_0) y.re += c_1 / Rp;
    if (Rs != c_0) y.par_combine_with(c_1 / Rs);
    if (Cp != c_0 && w != c_0) y.im += w * Cp;
    return y;
}

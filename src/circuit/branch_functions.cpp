/*
 * Builds each impedance from the inside out: the fraction of the ideal element is extended by
 * parallel and series steps, whose order fixes where each loss sits in the network. The resonator
 * gets its two parts from the element functions, joins them, then forces numerator and denominator
 * to set orders.
 */
#include "circuit/branch_functions.h"

namespace {

// c / d(s) with the display fields of a freshly cleared rational function.
poly2l constant_over(long double c, const polyl& d)
{
    poly2l f;
    f.num = polyl(0, c);
    f.den = d;
    return f;
}

bool is_zero_constant(const poly2l& f)
{
    return f.num.or == 0 && f.num.co[0] == c_0;
}

// Sets the order of p to k: coefficients above k are dropped, new ones below k are zero.
void fix_order(polyl& p, int k)
{
    // A negative order counts as no coefficients, so filling starts at index 0.
    const int old = p.or < 0 ? -1 : p.or;
    for (int i = old + 1; i <= k; ++i) p.co[i] = c_0;
    for (int i = k + 1; i <= old; ++i) p.co[i] = c_0;
    p.or = k;
}

}  // namespace

poly2l capacitor_branch_function(long double C, long double r, long double rs, long double rp,
                                 bool lossy)
{
    poly2l z = constant_over(c_1, linear_poly(C, c_0));
    if (lossy) {
        // A zero r or rp means the resistance is absent; joining it in parallel would short the
        // branch.
        if (r != c_0) z.parallel_with(r);
        z += rs;
        if (rp != c_0) z.parallel_with(rp);
    }
    return z;
}

poly2l inductor_branch_function(long double L, long double r, long double rs, long double rp,
                                bool lossy)
{
    poly2l z = constant_over(c_1, polyl(0, c_1));
    z.num = linear_poly(L, lossy ? r : c_0);
    if (lossy) {
        // Here rp spans only the coil and r, and rs stays outside; in the capacitor rp spans rs
        // too.
        if (rp != c_0) z.parallel_with(rp);
        z += rs;
    }
    return z;
}

poly2l resonator_branch_function(long double L, long double Lr, long double Lrs, long double Lrp,
                                 long double C, long double Cr, long double Crs, long double Crp,
                                 long double R, bool ideal, std::uint8_t form)
{
    const bool lossy = !ideal;
    if (form == 1) {
        poly2l z = constant_over(ten_300, polyl(0, c_1));
        if (C != c_0) z = capacitor_branch_function(C, Cr, Crs, Crp, lossy);
        if (L != c_0) z.parallel_with(inductor_branch_function(L, Lr, Lrs, Lrp, lossy));
        if (R != c_0 && lossy) z.parallel_with(R);
        fix_order(z.num, 1);
        // With both parts lossless, Ls || 1/(Cs) = Ls / (LCs^2 + 1), hence orders 1 and 2.
        fix_order(z.den, C != c_0 && L != c_0 ? 2 : 1);
        return z;
    }
    poly2l z = constant_over(lossy ? R : c_0, polyl(0, c_1));
    const auto join = [&z](const poly2l& part) {
        // The zero start value is replaced, not added to, by the first part present.
        if (is_zero_constant(z))
            z = part;
        else
            z += part;
    };
    if (C != c_0) join(capacitor_branch_function(C, Cr, Crs, Crp, lossy));
    if (L != c_0) join(inductor_branch_function(L, Lr, Lrs, Lrp, lossy));
    // Also taken when both elements are zero.
    if (L == c_0) {
        fix_order(z.num, 1);
        fix_order(z.den, 1);
    } else if (C == c_0) {
        fix_order(z.num, 1);
        fix_order(z.den, 0);
    } else {
        fix_order(z.num, 2);
        fix_order(z.den, 1);
    }
    z.normalize();
    return z;
}

// A three-position section of a ladder (a bridged or coupled T, or a lattice formed by a
// balanced element crossed with its neighbours) as one two-port for the symbolic transfer
// function: its input impedance and voltage ratio as rational functions of the normalised s.
#include <cmath>

#include "circuit/branch_functions.h"
#include "circuit/circuit.h"
#include "circuit/symbolic_helpers.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

namespace {

using symbolic::constant;
using symbolic::drop_s;
using symbolic::is_zero_function;

constexpr long double negligible = 1e-12L;

poly2l zero_over_one() { return constant(c_0); }

// True when the constant terms of both parts vanish beside the largest coefficient, so that a
// division by s drops nothing of the function.
bool constants_vanish(const poly2l& f)
{
    long double big = c_0;
    for (int k = 0; k <= f.num.or; ++k) big = std::fmax(big, std::fabs(f.num.co[k]));
    for (int k = 0; k <= f.den.or; ++k) big = std::fmax(big, std::fabs(f.den.co[k]));
    const long double limit = 1e-12L * big;
    return std::fabs(f.num.co[0]) <= limit && std::fabs(f.den.co[0]) <= limit;
}

// Both parts of order `order` with a common factor s: the factor is divided out.
void drop_common_s_at_order(poly2l& f, int order)
{
    if (f.num.or == order && f.den.or == order && constants_vanish(f)) drop_s(f);
}

// Admittance of an impedance given in ohms and rad/s, on the scale R0 and frequency g.
poly2l normalised_admittance(poly2l z, long double R0, long double g)
{
    z.invert();
    z.num.scale_poly(R0);
    z.scale_variable(g);
    return z;
}

// The capacitor of value C, loss resistance r: (C g R0) s, plus R0/r when lossy.
poly2l capacitor_admittance(long double C, long double r, long double q, bool lossy,
                            long double R0, long double g)
{
    poly2l y = poly2l(linear_poly(C * g * R0, c_0));
    // A zero loss resistance would be an infinite conductance: no loss term then.
    if (q != c_0 && lossy && C != c_0 && r != c_0) y += R0 / r;
    return y;
}

// The inductor of value L, loss resistance r: 1/((L g / R0) s + r/R0).
poly2l inductor_admittance(long double L, long double r, long double q, bool lossy,
                           long double R0, long double g)
{
    polyl z = linear_poly(L * g / R0, c_0);
    if (q != c_0 && lossy && r != c_0) z = z + r / R0;
    poly2l y(z);
    y.invert();
    return y;
}

// One value with its loss resistance and quality factor.
struct lossy_value {
    long double v, r, q;
};

// The chosen coefficient of each normalisation rule made exactly 1. Both parts are divided,
// so the function itself is unchanged (a zero coefficient leaves it as it is).
enum class rule { none, den_constant, num_constant, num_linear, den_linear };

void normalise(poly2l& f, rule k)
{
    long double c = c_0;
    switch (k) {
        case rule::none: return;
        case rule::den_constant: c = f.den.co[0]; break;
        case rule::num_constant: c = f.num.co[0]; break;
        case rule::num_linear: c = f.num.or >= 1 ? f.num.co[1] : c_0; break;
        case rule::den_linear: c = f.den.or >= 1 ? f.den.co[1] : c_0; break;
    }
    if (c == c_0) return;
    f.num /= c;
    f.den /= c;
    switch (k) {
        case rule::den_constant: f.den.co[0] = c_1; break;
        case rule::num_constant: f.num.co[0] = c_1; break;
        case rule::num_linear: f.num.co[1] = c_1; break;
        case rule::den_linear: f.den.co[1] = c_1; break;
        default: break;
    }
}

rule rule_of_kind(std::uint8_t kind, bool half, bool coupled)
{
    switch (kind) {
        case circuit::capacitor: return coupled ? rule::num_linear : rule::den_constant;
        case circuit::inductor: return rule::num_constant;
        case circuit::compound: return half ? rule::den_linear : rule::num_linear;
        default: return rule::none;
    }
}

// A polynomial equal to the constant 1.
bool is_one(const polyl& p) { return p.or == 0 && p.co[0] == c_1; }

// Clean-up of a voltage ratio: monic denominator, common powers of s removed, negligible
// coefficients zeroed.
void clean_ratio(poly2l& f)
{
    const long double lead = f.den.co[f.den.or];
    if (lead != c_0) {
        f.num /= lead;
        f.den /= lead;
    }
    while (std::fabs(f.den.co[0]) < negligible && std::fabs(f.num.co[0]) < negligible && f.num.or > 0 &&
           f.den.or > 0)
        drop_s(f);
    for (int k = 0; k <= f.den.or; ++k)
        if (std::fabs(f.den.co[k]) < negligible) f.den.co[k] = c_0;
    for (int k = 0; k <= f.num.or; ++k)
        if (std::fabs(f.num.co[k]) < negligible) f.num.co[k] = c_0;
}

}  // namespace

poly2l circuit::section_impedance_function(int a, poly2l& z, poly2l& h) const
{
    cancel_common_roots(z, 1e-7L);
    const bool zconst = z.num.or == 0 && z.den.or == 0;
    long double R0 = rl;
    if (param.prl == 0.0 && rg != c_0) R0 = rg + (cbal != 0 ? brg : c_0);
    if (R0 == c_0 || nele < 1 || a < 1 || a + 2 >= positions) {
        poly2l bad;
        bad.num = constant_poly(c_0);
        bad.den = constant_poly(c_0);
        bad.val = 0;
        return bad;
    }
    const long double g = param.cutfr != 0.0 ? static_cast<long double>(param.cutfr) : c_1;
    const bool lossy = nores == 0;
    const bool lattice = ori[a] == shunt && ori[a + 1] == series && lbal[a + 1] != 0 &&
                         icoup[a] >= 1;
    poly2l YL = z;
    YL.invert();

    poly2l R;
    if (lattice) {
        poly2l Ya = normalised_admittance(position_branch_function(a), R0, g);
        poly2l Yc = normalised_admittance(position_branch_function(a + 2), R0, g);
        const int m = a + 1;
        auto half = [&](const lossy_value& v, const lossy_value& L, const lossy_value& C) {
            switch (typ[m]) {
                case capacitor: return capacitor_admittance(v.v, v.r, v.q, lossy, R0, g);
                case inductor: return inductor_admittance(v.v, v.r, v.q, lossy, R0, g);
                case compound: {
                    poly2l y = inductor_admittance(L.v, L.r, L.q, lossy, R0, g);
                    y += linear_poly(C.v * g * R0, c_0);
                    if (C.q != c_0 && lossy && C.r != c_0) y += R0 / C.r;
                    return y;
                }
                default: return constant(c_1);
            }
        };
        poly2l y1 = half({siz[m], sizr[m], sizq[m]}, {tl[m], tlr[m], tlq[m]},
                         {tc[m], tcr[m], tcq[m]});
        poly2l y2 = half({bsiz[m], bsizr[m], bsizq[m]}, {btl[m], btlr[m], btlq[m]},
                         {btc[m], btcr[m], btcq[m]});
        const rule cross = rule_of_kind(typ[a], false, false);
        normalise(Ya, cross);
        normalise(Yc, cross);
        const rule halves = rule_of_kind(typ[m], true, false);
        normalise(y1, halves);
        normalise(y2, halves);

        poly2l L1, LD, L2;
        if (y1 == y2 && Ya == Yc) {
            const poly2l& y = y2;
            const poly2l& Y = Yc;
            L1 = Y + y + YL * c_2;
            LD = y - Y;
            L2 = Y * y * c_2 + (Y + y) * YL;
        } else {
            L1 = (y1 + Ya) * (Yc + y2) + YL * (y1 + Ya + Yc + y2);
            LD = y1 * y2 - Ya * Yc;
            L2 = y1 * (Ya * (Yc + y2) + YL * (Ya + y2)) + Yc * (y2 * (y1 + Ya) + YL * (Ya + y2));
        }
        h = LD / L1;
        R = L1 / L2;
    } else {
        poly2l Z0 = position_branch_function(a);
        poly2l Z1 = position_branch_function(a + 1);
        poly2l Z2 = position_branch_function(a + 2);
        const bool coupled = icoup[a] > 0 && icoup[a + 2] < 0;
        if (coupled) {
            // The T equivalent of the coupled pair: +M on the outer branches, -M on the middle.
            const long double k = indk[a];
            poly2l M;
            M.num = polyl(std::min(Z0.num.or, Z2.num.or), empty);
            M.den = polyl(std::min(Z0.den.or, Z2.den.or), empty);
            for (int j = 0; j <= M.num.or; ++j) {
                const long double p = Z0.num.co[j] * Z2.num.co[j];
                M.num.co[j] = (p < c_0 ? -k : k) * sqrt_abs(p);
            }
            for (int j = 0; j <= M.den.or; ++j) {
                const long double p = Z0.den.co[j] * Z2.den.co[j];
                M.den.co[j] = (p < c_0 ? -c_1 : c_1) * sqrt_abs(p);
            }
            M.val = 1;
            Z1 = Z1 - M;
            Z0 = Z0 + M;
            Z2 = Z2 + M;
        }
        poly2l y0 = normalised_admittance(Z0, R0, g);
        poly2l y1 = normalised_admittance(Z1, R0, g);
        poly2l y2 = normalised_admittance(Z2, R0, g);
        poly2l y3 = zero_over_one();
        if (lpas[a] != 0) {
            switch (pastyp[a]) {
                case capacitor:
                    y3 = capacitor_admittance(passiz[a], passizr[a], passizq[a], lossy, R0, g);
                    break;
                case inductor:
                    y3 = inductor_admittance(passiz[a], passizr[a], passizq[a], lossy, R0, g);
                    break;
                case resistor:
                    if (passiz[a] != c_0) y3 = constant(R0 / passiz[a]);
                    break;
                default: break;
            }
        }
        normalise(y0, rule_of_kind(typ[a], false, coupled));
        normalise(y1, rule_of_kind(typ[a + 1], false, coupled));
        normalise(y2, rule_of_kind(typ[a + 2], false, coupled));
        if (lpas[a] != 0) normalise(y3, rule_of_kind(pastyp[a], false, false));

        const polyl& Zn = z.num;
        const polyl& Zd = z.den;
        const polyl &N0 = y0.num, &D0 = y0.den, &N1 = y1.num, &D1 = y1.den;
        const polyl &N2 = y2.num, &D2 = y2.den, &N3 = y3.num, &D3 = y3.den;
        const polyl one = constant_poly(c_1);
        // The closed forms hold for the element shapes they were derived for: series
        // inductors 1/D (A, B) with a capacitor bridge N3 (B), or series capacitors N with an
        // inductor bridge 1/D3 and a middle branch without a constant admittance (C). Anything
        // else goes through the general rational arithmetic (D).
        const bool inductors = typ[a] == inductor && typ[a + 2] == inductor && is_one(N0) &&
                               is_one(N2);
        const bool pattern_a = lpas[a] == 0 && inductors;
        const bool pattern_b = !pattern_a && lpas[a] != 0 && pastyp[a] == capacitor &&
                               inductors && is_one(D3);
        const bool pattern_c = lpas[a] != 0 && pastyp[a] == inductor && typ[a] == capacitor &&
                               typ[a + 2] == capacitor && is_one(D0) && is_one(D2) &&
                               is_one(N3) && N0.co[0] == c_0 && N2.co[0] == c_0 &&
                               N1.co[0] == c_0;
        poly2l S;
        if (pattern_a || pattern_b || pattern_c) {
            polyl HN, HD, RN;
            if (pattern_a) {
                HN = D1 * Zn;
                HD = (D1 + D0 * N1) * (Zn + D2 * Zd) + D0 * D1 * Zd;
                RN = D1 * (Zn + D2 * Zd);
            } else if (pattern_b) {
                HN = Zn * (D1 + N3 * ((D0 + D2) * D1 + D0 * D2 * N1));
                HD = (D1 + D0 * N1) * (Zn + D2 * (N3 * Zn + Zd)) + D0 * D1 * (N3 * Zn + Zd);
                RN = D1 * (Zn * (one + D2 * N3 + D0 * N3) + D2 * Zd);
            } else {
                HN = Zn * (N1 + D1 * (N0 + N2 + N0 * N2 * D3));
                HD = (N1 + N0 * D1) * (Zn * (one + N2 * D3) + D3 * Zd) + D1 * N2 * (Zn + D3 * Zd);
                RN = D1 * (N0 * (Zn * (one + N2 * D3) + D3 * Zd) + N2 * Zn);
                shift_poly_down(HN, 1);
                shift_poly_down(HD, 1);
                shift_poly_down(RN, 1);
            }
            // The input impedance from the uncleaned polynomials, whose determinants agree.
            if (pattern_a) {
                R = poly2l(HD * D0, HD - RN);
            } else if (pattern_b) {
                R = poly2l(HD * D0, (HD - RN) + (HD - HN) * N3 * D0);
            } else {
                R = poly2l(HD * D3, (HD - RN) * N0 * D3 + (HD - HN));
            }
            h = poly2l(HN, HD);
            S = poly2l(RN, HD);
        } else {
            poly2l DET = (y0 + y1) * (y2 + y3 + YL) + y2 * (y3 + YL);
            cancel_common_roots(DET, 1e-5L);
            h = y0 * y2 + y3 * (y0 + y1 + y2);
            cancel_common_roots(h, 1e-5L);
            h = h / DET;
            cancel_common_roots(h, 1e-5L);
            S = y0 * (y2 + y3 + YL) + y2 * y3;
            cancel_common_roots(S, 1e-5L);
            S = S / DET;
            cancel_common_roots(S, 1e-5L);
            poly2l one_minus_S = c_1 - S;
            poly2l one_minus_h = c_1 - h;
            poly2l Y = one_minus_S * y0;
            if (!is_zero_function(y3)) Y += one_minus_h * y3;
            R = Y;
            R.invert();
        }
        clean_ratio(S);
        clean_ratio(h);
        h.normalize();
        S.normalize();
        if (zconst) {
            drop_common_s_at_order(h, 5);
            drop_common_s_at_order(S, 5);
            cancel_common_roots(h, 1e-5L);
            cancel_common_roots(S, 1e-5L);
        }
        drop_common_s_at_order(R, 5);
        if (zconst && R.num.or == 3 && R.den.or == 3) drop_common_s_at_order(R, 3);
        if (R.num.co[0] == c_0 && R.den.co[0] == c_0 && R.num.or > 0 && R.den.or > 0) drop_s(R);
    }

    // Final clean-up of the input impedance.
    if (R.num.co[0] == c_0 && R.den.co[0] == c_0 && R.num.or > 0 && R.den.or > 0) drop_s(R);
    if (R.num.or >= 0 && R.den.or >= 0) {
        const long double lead = R.den.co[R.den.or];
        if (lead != c_0) {
            R.num /= lead;
            R.den /= lead;
        }
    }
    while (std::fabs(R.den.co[0]) < negligible && std::fabs(R.num.co[0]) < negligible && R.num.or > 0 &&
           R.den.or > 0)
        drop_s(R);
    for (int k = 0; k <= R.den.or; ++k)
        if (std::fabs(R.den.co[k]) < negligible) R.den.co[k] = c_0;
    for (int k = 0; k <= R.num.or; ++k)
        if (std::fabs(R.num.co[k]) < negligible) R.num.co[k] = c_0;
    if (zconst) {
        if (h.den.or > 44 || h.num.or > 44) {
            h.val = 0;
            return h;
        }
        cancel_common_roots(h, 0.01L);
        if (R.den.or > 44 || R.num.or > 44) {
            R.val = 0;
            return R;
        }
        cancel_common_roots(R, 0.01L);
    }
    if (z.num.or == 0 && z.den.or == 0 && R.num.or == 0 && R.den.or == 0) R = z;
    h.val = 1;
    R.val = 1;
    return R;
}

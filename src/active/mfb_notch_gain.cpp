// The gain a multiple-feedback notch stage can be given (kind 9 over a zero pair with a non-zero
// constant term, built with the summing and positive-feedback resistors R[6], R[7], R[8]).
//
// The request is capped at 0.9. Depending on the section and the positive-feedback ratio K the
// capped request is the answer, or a closed formula, or the largest real root of a polynomial in
// an auxiliary variable x (gain = 1 / (x + 1)). A polynomial without a real root, or a root whose
// gain lies outside (0, capped request], gives the capped request: a negative or huge gain would
// make the stage's values absurd while the run reported success.

#include "active/active_synthesis.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

namespace {

long double coefficient(const polysl& p, int i) { return i >= 0 && i <= p.or ? p.co[i] : 0.0L; }

// n/d exactly as given: no reduction of an equal numerator and denominator.
poly2l rational_from_parts(const polyl& n, const polyl& d)
{
    poly2l f;
    f.num = n;
    f.den = d;
    return f;
}

// Trim, scale the variable of the denominator to a unit lowest coefficient and give the
// numerator the same scale (step 5.2 and 5.3).
void normalise_scale(polys2l& w)
{
    long double r = 1.0L;
    w.den.normalize_scale(r);
    long double f = 1.0L;
    for (int i = 0; i <= w.num.or; ++i) {
        w.num.co[i] *= f;
        f *= r;
    }
    w.num.trim();
}

}  // namespace

long double mfb_notch_stage_gain(long double G, long double K, const polys2l& section, int& limit_flag, bool exact_notch)
{
    const long double q2 = coefficient(section.den, 2);
    const long double A0 = coefficient(section.num, 0) / q2;
    const long double A1 = coefficient(section.num, 1) / q2;
    const long double B1 = coefficient(section.den, 1) / q2;
    if (G >= 0.9L) limit_flag = 1;
    const long double g = minl(0.9L, G);
    if (A1 == B1) return exact_notch ? 0.0L : g;
    if (exact_notch) {
        const long double e = (1.0L - g) / g;
        const long double t = (K - (e + K) * (e + 1.0L)) / ((A1 - B1) * (e + 1.0L));
        const long double Kp = (A1 - A0 * t) * t + e + K;
        if (!(Kp <= 0.0L)) return g;
    }

    polys2l w = section;
    if (absl(coefficient(w.num, 0) / coefficient(w.den, 0)) < 1.0L) w = invert_variable(w);
    w.normalize();
    w.num = trimmed(w.num);
    normalise_scale(w);
    if (K == 0.0L) {
        const long double p0 = coefficient(w.num, 0), p1 = coefficient(w.num, 1);
        const long double q0 = coefficient(w.den, 0), q1 = coefficient(w.den, 1);
        return (p0 + q0) / (p0 + q0 + q1 * (q1 - p1));
    }
    normalise_scale(w);
    const long double p0 = coefficient(w.num, 0), p1 = coefficient(w.num, 1);
    const long double q0 = coefficient(w.den, 0), q1 = coefficient(w.den, 1);
    const long double Ki = 1.0L / K;
    const polyl Pa = linear_poly(1.0L, 1.0L);
    const polyl Pb = linear_poly(1.0L + Ki, 0.0L);
    const polyl Pc = linear_poly(Ki, 0.0L);
    const poly2l P1 = rational_from_parts(Pc - Pa * Pb, (p1 - q1) * Pa);
    const poly2l P2 = rational_from_parts(q0 * Pa + p0 * Pc, (p0 - q0) * Pa);
    const poly2l P3 = (P2 / 1.0L + 1.0L) / (P1 * p0);
    poly2l PbP1 = P1;
    PbP1 *= Pb;
    const poly2l P5 = (2.0L + P2 / 1.0L) / P3 - PbP1;
    polyl Q = P5.num - P5.den * p1;
    const rootl roots = Q.roots_direct();
    bool found = false;
    long double xmax = -1e100L;
    for (int i = 1; i <= roots.or; ++i) {
        if (roots.root[i].im != 0.0L) continue;
        xmax = found ? maxl(xmax, roots.root[i].re) : roots.root[i].re;
        found = true;
    }
    if (!found) return g;
    const long double result = 1.0L / (xmax + 1.0L);
    if (!(result > 0.0L && result <= g)) return g;
    return result;
}

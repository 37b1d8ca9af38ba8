/*
 * Holds two records of roots for the life of the program, one for the prototype G and one for the
 * characteristic function K, each stored beside the trimmed polynomials it belongs to. A lookup
 * hands the roots out only when the caller's denominator equals the stored one coefficient by
 * coefficient and its numerator is a constant multiple. Carrying a translation of K refiles the
 * moved roots under the new polynomials and logs the step, so that poles can later be moved the
 * same way. When the lookup for G misses, the cascade is built from coefficients instead.
 */
#include "approx/prototype_roots.h"

#include <algorithm>
#include <cmath>

namespace {

// In the record for K, `poles` holds the transmission zeros; `ratio` and `translations` are filled
// only there.
struct kept_roots {
    bool valid = false;
    polyl num;
    polyl den;
    rootl zeros;
    rootl poles;
    long double ratio = 0.0L;
    k_translations translations;
};

kept_roots& kept()
{
    static kept_roots k;
    return k;
}

kept_roots& kept_characteristic()
{
    static kept_roots k;
    return k;
}

bool same_polynomial(const polyl& a, const polyl& b)
{
    const polyl x = trimmed(a);
    const polyl y = trimmed(b);
    if (x.or != y.or) return false;
    for (int i = 0; i <= x.or; ++i)
        if (x.co[i] != y.co[i]) return false;
    return true;
}

// a = c b for one constant c, to a few units of rounding per coefficient.
bool proportional(const polyl& a, const polyl& b)
{
    const polyl x = trimmed(a);
    const polyl y = trimmed(b);
    if (x.or != y.or || x.or < 0) return false;
    const long double xl = x.co[x.or];
    const long double yl = y.co[y.or];
    if (xl == 0.0L || yl == 0.0L) return false;
    for (int i = 0; i <= x.or; ++i) {
        // Cross-multiplying by the leading coefficients avoids a division: 2s + 4 against s + 2
        // gives 4*1 - 2*2 = 0 for the constant term. Two zero coefficients pass as 0 <= 0, and the
        // negated comparison below also rejects NaN.
        const long double d = x.co[i] * yl - y.co[i] * xl;
        const long double size = std::fabs(x.co[i] * yl) + std::fabs(y.co[i] * xl);
        if (!(std::fabs(d) <= 1e-15L * size)) return false;
    }
    return true;
}

void keep(kept_roots& k, const poly2l& f, const rootl& zeros, const rootl& poles)
{
    k.num = trimmed(f.num);
    k.den = trimmed(f.den);
    k.zeros = zeros;
    k.poles = poles;
    // A set whose root count differs from its polynomial's order is stored but never handed out.
    k.valid = k.zeros.or == k.num.or && k.poles.or == k.den.or;
}

bool kept_for(const kept_roots& k, const poly2l& f, rootl& zeros, rootl& poles)
{
    if (!k.valid || !same_polynomial(f.den, k.den) || !proportional(f.num, k.num)) return false;
    zeros = k.zeros;
    poles = k.poles;
    return true;
}

}  // namespace

void keep_prototype_roots(const poly2l& f, const rootl& zeros, const rootl& poles)
{
    keep(kept(), f, zeros, poles);
}

void forget_prototype_roots()
{
    kept().valid = false;
}

bool kept_prototype_roots(const poly2l& f, rootl& zeros, rootl& poles)
{
    return kept_for(kept(), f, zeros, poles);
}

void keep_characteristic_zeros(const poly2l& k, const rootl& reflection, const rootl& transmission,
                               long double r)
{
    keep(kept_characteristic(), k, reflection, transmission);
    kept_characteristic().ratio = r;
    kept_characteristic().translations = k_translations{};
}

namespace {

complexl map_t(k_translation kind, long double W, complexl t)
{
    if (kind == k_translation::reflection_to_origin) return (t + W) / (1.0L - W);
    // t = -W has no finite image, so that pair must be dropped beforehand. With W = 4, t = -1
    // stays at -1 and t = -2 goes to 3 * -2 / 2 = -3.
    return (W - 1.0L) * t / (t + W);
}

// The axis pairs of the set, each +-jw with w > 0 adjacent (the origin as single zeros), mapped;
// the pair at `drop` (w == drop) leaves the set, the pair at `to_origin` goes to the origin.
rootl map_axis_set(const rootl& set, k_translation kind, long double W, long double drop,
                   long double to_origin)
{
    rootl out;
    out.clear();
    for (int i = 1; i <= set.or; ++i) {
        const complexl z = set.root[i];
        if (z.im < 0.0L) continue;
        if (z.im == 0.0L) {
            out.root[++out.or] = z;  // the origin stays: both maps send t = 0 to 0
            continue;
        }
        // Exact equality suffices because the caller copied the value from this same set; its -1
        // for "none" cannot equal a positive z.im.
        if (z.im == drop) continue;
        if (z.im == to_origin) {
            out.root[++out.or] = complexl(0.0L, 0.0L);
            out.root[++out.or] = complexl(0.0L, 0.0L);
            continue;
        }
        const complexl t = map_t(kind, W, complexl(-(z.im * z.im), 0.0L));
        const long double w = std::sqrt(std::fabs(t.re));
        out.root[++out.or] = complexl(0.0L, w);
        out.root[++out.or] = complexl(0.0L, -w);
    }
    return out;
}

}  // namespace

void k_translations::apply_to_poles(rootl& poles) const
{
    // The order matters: each W was measured on zeros already moved by the translations before it.
    for (int m = 0; m < count; ++m)
        for (int i = 1; i <= poles.or; ++i) {
            const complexl p = poles.root[i];
            complexl s = sqrt(map_t(kind[m], W[m], p * p));
            if (s.re > 0.0L) s = -s;
            // Conjugating keeps the real part just made non-positive and returns the root to p's
            // half plane, so conjugate pairs stay paired.
            if ((s.im < 0.0L) != (p.im < 0.0L)) s = conj(s);
            poles.root[i] = s;
        }
}

void carry_characteristic_zeros(const poly2l& before, const poly2l& after, k_translation kind)
{
    static rootl reflection;
    static rootl transmission;
    kept_roots& k = kept_characteristic();
    if (!kept_for(k, before, reflection, transmission) ||
        k.translations.count >= k_translations::capacity) {
        k.valid = false;
        return;
    }
    // Without a pair off the origin this stays infinite, and the isfinite test below then discards
    // the record.
    long double smallest = INFINITY;
    for (int i = 1; i <= reflection.or; ++i)
        if (reflection.root[i].im > 0.0L) smallest = std::min(smallest, reflection.root[i].im);
    long double largest = 0.0L;
    for (int i = 1; i <= transmission.or; ++i)
        largest = std::max(largest, transmission.root[i].im);
    const bool to_origin = kind == k_translation::reflection_to_origin;
    const long double w = to_origin ? smallest : largest;
    if (!(w > 0.0L) || !std::isfinite(w) || w * w == 1.0L) {
        k.valid = false;
        return;
    }
    const long double W = w * w;
    const long double drop = to_origin ? -1.0L : largest;
    const long double origin = to_origin ? smallest : -1.0L;
    const rootl r = map_axis_set(reflection, kind, W, -1.0L, origin);
    const rootl t = map_axis_set(transmission, kind, W, drop, -1.0L);
    const long double ratio = k.ratio;
    k_translations carried = k.translations;
    carried.kind[carried.count] = kind;
    carried.W[carried.count] = W;
    ++carried.count;
    // `keep` checks the counts again: a dropped transmission pair needs a denominator of `after`
    // two orders lower, or the record becomes invalid.
    keep(k, after, r, t);
    k.ratio = ratio;
    k.translations = carried;
}

bool kept_characteristic_zeros(const poly2l& k, rootl& reflection, rootl& transmission,
                               long double& r, k_translations& translations)
{
    if (!kept_for(kept_characteristic(), k, reflection, transmission)) return false;
    r = kept_characteristic().ratio;
    translations = kept_characteristic().translations;
    return true;
}

bool kept_reflection_roots(const poly2l& rho, const poly2l& k, rootl& zeros, rootl& poles,
                           rootl& transmission)
{
    const kept_roots& c = kept_characteristic();
    const kept_roots& g = kept();
    // G's numerator is not compared here, so `valid` must be tested directly. The outputs are
    // written only after both records match.
    if (!g.valid || !same_polynomial(rho.den, g.den) || !proportional(rho.num, k.num)) return false;
    if (!kept_for(c, k, zeros, transmission)) return false;
    poles = g.poles;
    return true;
}

void prototype_cascade(polyml& out, const poly2l& f)
{
    static rootl zeros;
    static rootl poles;
    if (kept_prototype_roots(f, zeros, poles))
        out.from_roots(zeros, poles, f);
    else
        out.from_rational(f);
}

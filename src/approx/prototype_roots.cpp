#include "approx/prototype_roots.h"

#include <cmath>

namespace {

struct kept_roots {
    bool valid = false;
    polyl num;
    polyl den;
    rootl zeros;
    rootl poles;
    long double ratio = 0.0L;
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
}

bool kept_characteristic_zeros(const poly2l& k, rootl& reflection, rootl& transmission,
                               long double& r)
{
    if (!kept_for(kept_characteristic(), k, reflection, transmission)) return false;
    r = kept_characteristic().ratio;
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

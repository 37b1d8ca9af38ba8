// The multi-precision spectral factor.

#include "approx/spectral.h"

#include <cmath>

#include "approx/spectral_kernel.h"
#include "numeric/complexp.h"
#include "numeric/extended_pair.h"
#include "numeric/polyp.h"
#include "numeric/polyp_ops.h"
#include "numeric/precise.h"

namespace {

struct precise_kind {
    using poly_type = polyp;
    using roots_type = rootp;
    using real = precise;

    static real zero() { return p_0; }
    static bool is_zero(const precise& c) { return to_long_double(c) == c_0; }
    static real abs(const precise& x) { return ::abs(x); }
    static rootp roots_of(const polyp& q) { return rootp::roots_of(q); }
    // Formed in extended precision as (x, 0) and converted.
    static complexp real_root(long double x) { return complexp(complexl(x, c_0)); }
    static complexp complex_real(const precise& x) { return complexp(x); }
    static real axis_factor() { return precise(static_cast<long double>(1e-10)); }
    static real near_factor() { return precise(static_cast<long double>(0.005)); }
    static polyp result(const rootp& roots) { return polyp(roots); }
};

}  // namespace

polyp spectral_factor_precise_core(polyp P, bool axis_zeros, bool force_pairing,
                                   long double zero_freq, rootp& roots)
{
    return spectral_kernel::factor<precise_kind>(P, axis_zeros, force_pairing, zero_freq, roots);
}

polyp spectral_factor_precise(polyp P, bool axis_zeros, bool force_pairing, long double zero_freq)
{
    static rootp work;
    work.clear();
    return spectral_factor_precise_core(P, axis_zeros, force_pairing, zero_freq, work);
}

namespace {

// p(z) / p'(z), both by Horner's scheme.
complexp newton_step(const polyp& p, const complexp& z)
{
    complexp value = complexp(p.co[p.or]);
    complexp slope = complexp(p_0);
    for (int i = p.or - 1; i >= 0; --i) {
        slope = slope * z + value;
        value = value * z + complexp(p.co[i]);
    }
    return value / slope;
}

// The roots of W by the extended finder on W rounded to extended, each polished by Newton's
// iteration on W itself in multi-precision: the multi-precision search costs a hundred times
// more at high orders. False when a root does not settle or two settle on one (the crowded roots
// of a sharp design may start nearer to a neighbour than to their own): the caller then searches
// in multi-precision.
bool polished_roots(const polyp& W, rootp& r)
{
    rootl start;
    {
        spectral_kernel::keep_small_coefficients_scope keep;
        start = polyl(W).roots();
    }
    if (start.or != W.or) return false;
    r = rootp{};
    r.or = W.or;
    const precise settled(1e-40L);
    for (int i = 1; i <= start.or; ++i) {
        complexp z(start.root[i]);
        bool done = false;
        for (int k = 0; k < 12 && !done; ++k) {
            const complexp step = newton_step(W, z);
            z -= step;
            done = abs(step) <= abs(z) * settled;
        }
        if (!done) return false;
        r.root[i] = z;
    }
    // Distinct: no two within a millionth of their size of each other.
    const precise apart(1e-6L);
    for (int i = 1; i <= r.or; ++i)
        for (int j = i + 1; j <= r.or; ++j)
            if (abs(r.root[i] - r.root[j]) <= abs(r.root[i]) * apart) return false;
    return true;
}

// The roots of the even polynomial P(s) (odd coefficients zero) as the square roots of those of
// W(u), u = s^2, found by the extended finder and polished in multi-precision (the full
// multi-precision search when that does not settle): one square root per root of W, the one with
// the non-positive real part.
rootp even_polynomial_roots(const polyp& P)
{
    polyp W;
    W.or = P.or / 2;
    for (int i = 0; i <= W.or; ++i) W.co[i] = P.co[2 * i];
    rootp r;
    if (!polished_roots(W, r)) {
        spectral_kernel::keep_small_coefficients_scope keep;
        r = rootp::roots_of(W);
    }
    for (int i = 1; i <= r.or; ++i) {
        complexp& z = r.root[i];
        z = sqrt(z);
        if (p_0 < z.re) z.re = p_0 - z.re;
    }
    return r;
}

polyp mirrored(polyp p)
{
    for (int i = 1; i <= p.or; i += 2) p.co[i] = p_0 - p.co[i];
    return p;
}

// The Hurwitz factor of P = e2 Kn(s) Kn(-s) + Kd(s) Kd(-s), its roots left in poles when asked.
polyl hurwitz_factor_of_sum(const polyp& n, const polyp& d, const precise& e2, rootl* poles)
{
    const polyp P = n * mirrored(n) * e2 + d * mirrored(d);
    const rootp r = even_polynomial_roots(P);
    if (poles != nullptr) {
        poles->clear(r.or);
        for (int i = 1; i <= r.or; ++i) poles->root[i] = to_complexl(r.root[i]);
    }
    polyp D;
    r.expand(D);
    return polyl(D);
}

}  // namespace

polyl hurwitz_factor_precise(const polyl& kn, const polyl& kd, long double e2, rootl* poles)
{
    // P = e2 Kn(s) Kn(-s) + Kd(s) Kd(-s), exact in the multi-precision digits.
    return hurwitz_factor_of_sum(polyp(kn), polyp(kd), precise(e2), poles);
}

namespace {

bool same_roots(const rootl& a, const rootl& b)
{
    if (a.or != b.or) return false;
    for (int i = 1; i <= a.or; ++i)
        if (!(a.root[i].re == b.root[i].re && a.root[i].im == b.root[i].im)) return false;
    return true;
}

}  // namespace


polyl rounded_polynomial_of(const rootl& set)
{
    const int count = set.or;
    bool left = count >= 3 && count <= 43;
    int order = 0;
    // Parts within 2^+-150 (or zero) keep every product of 43 roots, and the splitting of
    // exact_product, well inside the extended range.
    const auto in_range = [](long double x) {
        const long double a = std::fabs(x);
        return a == c_0 || (a >= 0x1p-150L && a <= 0x1p150L);
    };
    for (int k = 1; left && k <= count; ++k) {
        const complexl& z = set.root[k];
        left = in_range(z.re) && in_range(z.im) && !(z.re > c_0);
        order += z.im == c_0 ? 1 : (z.im > c_0 ? 2 : 0);
    }
    if (!left || order > polyp::max_order) return polyl(precise_polynomial_of(set));
    // The factors in the order of rootp::expand: s - x for a real root x, s^2 - 2 Re z s + |z|^2
    // for each root z of positive imaginary part (its conjugate taken with it). With Re <= 0
    // every factor, and so every partial product, has non-negative coefficients.
    extended_pair p[polyp::capacity + 2];
    p[0] = {c_1, c_0};
    int n = 0;
    for (int k = 1; k <= count; ++k) {
        const complexl& z = set.root[k];
        if (z.im == c_0) {
            const extended_pair b{-z.re, c_0};
            p[n + 1] = p[n];
            for (int j = n; j >= 1; --j) p[j] = p[j - 1] + b * p[j];
            p[0] = b * p[0];
            n += 1;
        } else if (z.im > c_0) {
            const extended_pair a{-2 * z.re, c_0};  // exact
            const extended_pair q = exact_product(z.im, z.im) + exact_product(z.re, z.re);
            // From the top down, each new coefficient p[j-2] + a p[j-1] + q p[j] from old ones.
            p[n + 2] = p[n];
            p[n + 1] = n >= 1 ? p[n - 1] + a * p[n] : a * p[n];
            for (int j = n; j >= 0; --j) {
                extended_pair v = q * p[j];
                if (j >= 1) v = a * p[j - 1] + v;
                if (j >= 2) v = p[j - 2] + v;
                p[j] = v;
            }
            n += 2;
        }
    }
    polyl out(n);
    for (int j = 0; j <= n; ++j) out.co[j] = p[j].hi;
    return out;
}

polyp precise_polynomial_of(const rootl& set)
{
    if (set.or > 43) return polyp{};
    // A design expands the same set more than once (the elliptic characteristic function and
    // the prototype share the transmission zeros): the last two expansions are kept.
    struct entry {
        bool used = false;
        rootl set;
        polyp poly;
    };
    static entry cache[2];
    static int next = 0;
    for (const entry& e : cache)
        if (e.used && same_roots(e.set, set)) return e.poly;
    rootp r;
    r.or = set.or;
    for (int i = 1; i <= set.or; ++i) r.root[i] = complexp(set.root[i]);
    entry& e = cache[next];
    next = 1 - next;
    e.poly = polyp(r);
    e.set = set;
    e.used = true;
    return e.poly;
}

bool axis_zeros_precise(const polyl& p, rootl& zeros)
{
    if (p.or < 0 || p.or % 2 != 0) return false;
    for (int i = 1; i <= p.or; i += 2)
        if (p.co[i] != c_0) return false;
    for (int i = 0; i <= p.or; i += 2)
        if (!std::isfinite(p.co[i])) return false;
    if (p.co[p.or] == c_0) return false;
    const rootp r = even_polynomial_roots(polyp(p));
    zeros.clear(2 * r.or);
    for (int i = 1; i <= r.or; ++i) {
        const complexl z = to_complexl(r.root[i]);
        // A root of W on the negative real axis is a conjugate pair on the imaginary axis; the
        // rounding of the polishing may leave it a real part far below its size.
        const bool on_axis = std::fabs(z.re) <= 1e-15L * std::fabs(z.im);
        const complexl a(on_axis ? c_0 : z.re, std::fabs(z.im));
        zeros.root[2 * i - 1] = a;
        zeros.root[2 * i] = complexl(a.re, -a.im);
    }
    return true;
}

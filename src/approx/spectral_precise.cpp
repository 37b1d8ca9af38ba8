// The multi-precision spectral factor.

#include "approx/spectral.h"

#include "approx/spectral_kernel.h"
#include "numeric/complexp.h"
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

}  // namespace

polyl hurwitz_factor_precise(const polyl& kn, const polyl& kd, long double e2)
{
    // P = e2 Kn(s) Kn(-s) + Kd(s) Kd(-s), exact in the multi-precision digits.
    const auto mirrored = [](polyp p) {
        for (int i = 1; i <= p.or; i += 2) p.co[i] = p_0 - p.co[i];
        return p;
    };
    const polyp n(kn);
    const polyp d(kd);
    const polyp P = n * mirrored(n) * precise(e2) + d * mirrored(d);
    // Even in s: its roots as the square roots of those of W(u), u = s^2.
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
    polyp D;
    r.expand(D);
    return polyl(D);
}

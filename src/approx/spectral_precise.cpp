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
    {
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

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

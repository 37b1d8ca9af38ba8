// Multi-precision root finding: the traits of the shared root finder for polyp and rootp, and the
// entries built on it.
//
// The plan is that of the extended finder; the thresholds follow the digit count D of a precise
// (ten base-2^30 digits): the axis snap of the closed-form quadratic of the entry 10^k with
// k = 390 (D - 2)/64 (1e48), the even-reduction threshold 10^-k, the snap of stored roots
// 10^(300 (D - 2)/64) (1e37), and the Newton and search tolerances 1e-76 .. 1e-52.

#include "numeric/polyp_ops.h"
#include "numeric/root_finder.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/root_kernel.h"

namespace {

// 10^(scale (D - 2) / 64) for the digit count D of x, as a double.
double digit_threshold(const precise& x, int scale)
{
    return static_cast<double>(pow10_int(scale * (x.ndigits - 2) / 64));
}

// A part at least `limit` times the other makes the other exactly zero.
void snap_closed_form(complexp& z, double limit)
{
    if (!z.im.is_zero() && abs(z.re / z.im) >= limit) z.im = p_0;
    if (!z.re.is_zero() && abs(z.im / z.re) >= limit) z.re = p_0;
}

struct precise_traits {
    using real = precise;
    using complex = complexp;
    using poly = polyp;
    using rootset = rootp;

    static constexpr int iteration_limit = 40;
    static constexpr bool snap_newton_iterate = false;

    // Snap ratio of stored roots, from the constant coefficient of the polynomial given to the
    // core.
    static inline double store_limit = 1e37;

    static real zero() { return p_0; }
    static real one() { return p_1; }
    static real from_ld(long double x) { return precise(x); }
    static long double to_ld(const real& x) { return to_long_double(x); }
    static bool is_zero(const real& x) { return x.is_zero(); }
    static complex cx(const real& re, const real& im) { return complexp(re, im); }
    static real absr(const real& x) { return abs(x); }
    static real sqrtr(const real& x) { return sqrt(x); }
    static real larger(const real& a, const real& b) { return max(a, b); }
    static real smaller(const real& a, const real& b) { return min(a, b); }
    static bool is_negative(const real& x) { return x < 0.0L; }
    static complex times(const real& c, complex w) { return w *= c; }
    static real times_int(int k, const real& c) { return precise(k) * c; }
    static complex scale(complex z, const real& r) { return z *= r; }
    static complex half(complex z) { return z /= p_2; }

    static double value_stop() { return 1e-76; }
    static double stuck() { return 1e-60; }
    static double accept_value() { return 1e-60; }
    static double derivative_floor() { return 1e-52; }
    static double search_tolerance(int) { return 1e-64; }
    static real sweep_start() { return precise(1e300); }
    static double scale_threshold() { return 0.001; }
    static inline double even_limit = 1e-48;
    static double even_threshold() { return even_limit; }

    static precise first_shrink_factor() { return precise(1.65); }
    static long double factor_as_ld(const precise& f) { return to_long_double(f); }
    static void lower_shrink_factor(precise& f) { f -= 0.15; }

    static bool keep_small() { return keep_small_coefficients != 0; }
    static void trim(poly& p) { p.trim(); }
    static void normalize_scale(poly& p, real& r) { p.normalize_scale(r); }
    static poly normalized_scale(const poly& p, real& r) { return ::normalized_scale(p, r); }
    static complex evaluate(const poly& p, const complex& z) { return p.evaluate(z); }
    static real modulus_at_one(const poly& p) { return abs(p.evaluate(cp_one)); }
    static void shift_down(poly& p, int n) { p.shift_down(n); }
    static void shift_up(poly& p, int n) { p.shift_up(n); }

    static void enter_core(const poly& p) { store_limit = digit_threshold(p.co[0], 300); }

    static bool is_pair(const complex& z)
    {
        return z.re.is_zero() || abs(z.im / z.re) >= 1e-15;
    }
    // A part at most 1e-100 in magnitude, or a part whose ratio to the other reaches the snap
    // ratio, becomes exactly zero.
    static void store_snap(complex& z)
    {
        if (abs(z.im) > 1e-100) {
            if (abs(z.re / z.im) >= store_limit) z.im = p_0;
        } else {
            z.im = p_0;
        }
        if (abs(z.re) > 1e-100) {
            if (abs(z.im / z.re) >= store_limit) z.re = p_0;
        } else {
            z.re = p_0;
        }
    }
    static void closing_snap(complex& z) { snap_closed_form(z, store_limit); }
    static void entry_quadratic(const poly& p, complex& r1, complex& r2)
    {
        root_kernel::closing_quadratic<precise_traits>(p, r1, r2);
    }

    // Order 2 in the front end: never divided by the leading coefficient first, always through
    // the complex square root; snapped at 10^k.
    static inline double front_limit = 1e48;
    static void front_quadratic(const poly& p, complex& r1, complex& r2)
    {
        const precise& c2 = p.co[2];
        const precise& c1 = p.co[1];
        const precise& c0 = p.co[0];
        const complexp w = sqrt(complexp(c1 * c1 - (c2 * p_4) * c0, p_0));
        const complexp minus_c1(-c1, p_0);
        const complexp twice_c2(c2 * p_2, p_0);
        r1 = (minus_c1 + w) / twice_c2;
        r2 = (minus_c1 - w) / twice_c2;
        snap_closed_form(r1, front_limit);
        snap_closed_form(r2, front_limit);
    }
};

}  // namespace

rootp rootp::roots_of(polyp p)
{
    static rootp result;
    result.clear();
    // The front end's thresholds follow the digit count of the constant coefficient received.
    precise_traits::front_limit = digit_threshold(p.co[0], 390);
    precise_traits::even_limit = 1.0 / precise_traits::front_limit;
    root_kernel::roots<precise_traits>(p, result);
    return result;
}

void polyp::clean_small_coefficients()
{
    root_kernel::clean_small_coefficients<precise_traits>(*this);
}

void polyp::find_roots_iterative(rootp& r)
{
    root_kernel::find_roots_iterative<precise_traits>(*this, r);
}

// Extended-precision root finding: the traits of the shared root finder for polyl and rootl,
// and the entries built on it.

#include "numeric/root_finder.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/root_kernel.h"

std::uint8_t keep_small_coefficients = 0;

namespace {

// Unit roundoff of the 64-bit significand of the extended real.
constexpr long double unit_roundoff = 0x1p-64L;

// absl inline (no negative zero): the iteration tests magnitudes several times per step.
inline long double magnitude(long double x)
{
    return x == c_0 ? c_0 : (x < c_0 ? -x : x);
}

// Snap of a stored root (and of the Newton iterate): with both parts non-zero, a part more than
// 1e10 times the other makes the other exactly zero.
void snap_to_axes(complexl& z)
{
    if (z.re == c_0 || z.im == c_0) return;
    const long double ratio = magnitude(z.re / z.im);
    if (ratio > ten_10)
        z.im = c_0;
    else if (ratio < ten_m10)
        z.re = c_0;
}

// Axis snap of closed-form quadratic roots: a part at least `limit` times the other makes the
// other exactly zero.
void snap_quadratic_root(complexl& z, long double limit)
{
    if (z.im != c_0 && absl(z.re / z.im) >= limit) z.im = c_0;
    if (z.re != c_0 && absl(z.im / z.re) >= limit) z.re = c_0;
}

// Roots of c2 s^2 + c1 s + c0 (c2 not zero) by the normalised discriminant; `limit` > 0 snaps
// the roots to the axes.
void normalised_quadratic(const polyl& p, complexl& r1, complexl& r2, long double limit)
{
    const long double b = p.co[1] / p.co[2];
    const long double c = p.co[0] / p.co[2];
    const long double d = b * b - c_4 * c;
    if (d == c_0) {
        r1 = complexl(-b / c_2, c_0);
        r2 = r1;
    } else if (d < c_0) {
        const complexl w = sqrt(complexl(d, c_0));
        r1 = (complexl(-b, c_0) + w) / c_2;
        r2 = (complexl(-b, c_0) - w) / c_2;
    } else {
        const long double w = sqrtl_safe(d);
        r1 = complexl((w - b) / c_2, c_0);
        r2 = complexl((-b - w) / c_2, c_0);
    }
    if (limit > c_0) {
        snap_quadratic_root(r1, limit);
        snap_quadratic_root(r2, limit);
    }
}

struct extended_traits {
    using real = long double;
    using complex = complexl;
    using poly = polyl;
    using rootset = rootl;

    static constexpr int iteration_limit = 40;
    static constexpr bool snap_newton_iterate = true;

    static constexpr real zero() { return c_0; }
    static constexpr real one() { return c_1; }
    static constexpr real from_ld(long double x) { return x; }
    static constexpr long double to_ld(real x) { return x; }
    static constexpr bool is_zero(real x) { return x == c_0; }
    static complex cx(real re, real im) { return complexl(re, im); }
    static real absr(real x) { return magnitude(x); }
    static real sqrtr(real x) { return sqrtl_safe(x); }
    static real larger(real a, real b) { return maxl(a, b); }
    static real smaller(real a, real b) { return minl(a, b); }
    static bool is_negative(real x) { return x < c_0; }
    static complex times(real c, complex w) { return c * w; }
    static real times_int(int k, real c) { return static_cast<long double>(k) * c; }
    static complex scale(complex z, real r) { return z * r; }
    static complex half(complex z) { return z / c_2; }

    static real value_stop() { return ten_m18; }
    static real stuck() { return ten_m15; }
    static real accept_value() { return ten_m15; }
    static real derivative_floor() { return ten_m13; }
    static real search_tolerance(int order) { return order <= 50 ? ten_m16 : ten_m13; }
    static real sweep_start() { return 1e4932L; }
    static real scale_threshold() { return ten_m3; }
    static real even_threshold() { return ten_m6; }

    static long double first_shrink_factor() { return 1.65L; }
    static long double factor_as_ld(long double f) { return f; }
    static void lower_shrink_factor(long double& f) { f = f - 0.15L; }

    static bool keep_small() { return keep_small_coefficients != 0; }
    static void trim(poly& p) { p.trim(); }
    static void normalize_scale(poly& p, real& r) { p.normalize_scale(r); }
    static poly normalized_scale(const poly& p, real& r) { return ::normalized_scale(p, r); }
    static complex evaluate(const poly& p, complex z) { return p.evaluate(z); }
    static real modulus_at_one(const poly& p) { return abs(p.evaluate(cl_one)); }
    static void shift_down(poly& p, int n) { shift_poly_down(p, n); }
    static void shift_up(poly& p, int n) { p.shift_up(n); }
    static void enter_core(const poly&) {}

    // The loops of accumulated powers on the parts: the products and sums of the complexl
    // operators in their order (w = w z as u x - v y, u y + v x; c w as both parts times c), so
    // the values are theirs; only the sign of a zero part can differ, which no test reads.
    static complex accumulate_parts(const poly& p, complex z)
    {
        const long double u = z.re, v = z.im;
        long double wr = c_1, wi = c_0, sr = p.co[0], si = c_0;
        for (int i = 1; i <= p.or; ++i) {
            const long double r = u * wr - v * wi;
            wi = u * wi + v * wr;
            wr = r;
            sr += wr * p.co[i];
            si += wi * p.co[i];
        }
        return complexl(sr, si);
    }
    static void value_and_slope_parts(const poly& p, const poly& d, complex z, complex& value,
                                      complex& slope)
    {
        const long double u = z.re, v = z.im;
        if (v == c_0) {
            // A real z keeps every power real: the imaginary parts are sums of zero products.
            long double w = c_1, vr = p.co[0], sr = d.co[0];
            for (int i = 1; i <= p.or; ++i) {
                w = u * w;
                if (i <= d.or) sr += w * d.co[i];
                vr += w * p.co[i];
            }
            value = complexl(vr, c_0);
            slope = complexl(sr, c_0);
            return;
        }
        long double wr = c_1, wi = c_0, vr = p.co[0], vi = c_0, sr = d.co[0], si = c_0;
        for (int i = 1; i <= p.or; ++i) {
            const long double r = u * wr - v * wi;
            wi = u * wi + v * wr;
            wr = r;
            if (i <= d.or) {
                sr += wr * d.co[i];
                si += wi * d.co[i];
            }
            vr += wr * p.co[i];
            vi += wi * p.co[i];
        }
        value = complexl(vr, vi);
        slope = complexl(sr, si);
    }

    // True when the value at z lies within the rounding error of its evaluation by accumulated
    // powers, (n + 1) u sum |c_i| |z|^i with u = 2^-64 the unit roundoff of the extended real
    // (the i-th power and its product carry a few roundings each), and that level lies above
    // the acceptance value 1e-15 (below it, the value stop and the acceptance by value of the
    // Newton phase can be met and decide as they always did). `coefficient_sum` is sum |c_i|;
    // the exact sum is formed only when the value passes the cheap bound
    // (n + 1) u sum |c_i| max(1, |z|)^n, which is never below it.
    static bool at_rounding_level(const poly& p, long double coefficient_sum, complex z,
                                  const complex& value)
    {
        const long double v = magnitude(value.re) + magnitude(value.im);
        const long double factor = static_cast<long double>(p.or + 1) * unit_roundoff;
        // Inside the unit circle the cheap bound is factor * coefficient_sum: most calls end here.
        if (z.re * z.re + z.im * z.im <= c_1 && !(factor * coefficient_sum > accept_value())) return false;
        const long double r = z.im == c_0 ? magnitude(z.re) : sqrtl_safe(z.re * z.re + z.im * z.im);
        long double top = c_1;
        if (r > c_1) {
            long double square = r;
            for (int k = p.or; k > 0; k >>= 1) {
                if (k & 1) top *= square;
                square *= square;
            }
        }
        const long double cheap = factor * coefficient_sum * top;
        if (v > cheap || !(cheap > accept_value())) return false;
        long double bound = magnitude(p.co[p.or]);
        for (int i = p.or - 1; i >= 0; --i) bound = bound * r + magnitude(p.co[i]);
        const long double level = factor * bound;
        return !(v > level) && level > accept_value();
    }

    // value / slope with the complex division's result, without its chain of tests for the
    // common cases: a real quotient of real parts divides the real parts alone, and a quotient
    // of parts that are all non-zero takes the general formula (x + jy)(u - jv)/(u^2 + v^2) in
    // the division's order of operations. Anything else goes through the division.
    static complex newton_step(const complex& value, const complex& slope)
    {
        const long double x = value.re, y = value.im, u = slope.re, v = slope.im;
        if (!(magnitude(u) <= huge_2468 && magnitude(v) <= huge_2468) || (x == u && y == v))
            return value / slope;
        if (y == c_0 && v == c_0 && x != c_0 && u != c_0 && u != c_1 && u != c_m1)
            return complexl(x / u, c_0);
        if (x != c_0 && y != c_0 && u != c_0 && v != c_0) {
            const long double d = u * u + v * v;
            long double re = u * x + v * y;
            long double im = u * y - v * x;
            if (d == c_0) return cl_zero;
            if (d != c_1) {
                re /= d;
                im /= d;
            }
            return complexl(re, im);
        }
        return value / slope;
    }

    static bool is_pair(const complex& z)
    {
        return z.re == c_0 || magnitude(z.im / z.re) >= ten_m15;
    }
    static void store_snap(complex& z) { snap_to_axes(z); }
    static void closing_snap(complex& z) { snap_to_axes(z); }

    // Monic s^2 + c1 s + c0 on entry to the core.
    static void entry_quadratic(const poly& p, complex& r1, complex& r2)
    {
        const long double c1 = p.co[1];
        const long double c0 = p.co[0];
        if (c0 == c_1 && c1 == c_2) {
            r1 = r2 = cl_minus_one;
            return;
        }
        if (c0 == c_1 && c1 == c_m2) {
            r1 = r2 = cl_one;
            return;
        }
        const long double d = c1 * c1 - c_4 * c0;
        if (absl(d) < ten_m15 * c1 * c1 || d == c_0) {
            r1 = complexl(-c1 / c_2, c_0);
            r2 = r1;
        } else if (d > c_0) {
            const long double w = sqrtl_safe(d);
            r1 = complexl((w - c1) / c_2, c_0);
            r2 = complexl((-c1 - w) / c_2, c_0);
        } else {
            const long double w = sqrtl_safe(-d);
            r1 = complexl(-c1 / c_2, w / c_2);
            r2 = complexl(-c1 / c_2, -w / c_2);
            snap_quadratic_root(r1, ten_10);
            snap_quadratic_root(r2, ten_10);
        }
    }

    // Order 2 in the front end: the normalised closed form with the axis snap at 1e5.
    static void front_quadratic(const poly& p, complex& r1, complex& r2)
    {
        normalised_quadratic(p, r1, r2, ten_5);
    }
};

// Closed forms of orders 1 and 2 without snap, the core above that.
template <class P>
rootl direct_roots(P& p, rootl& s)
{
    s.clear();
    while (p.or > 0 && p.co[p.or] == c_0) --p.or;
    if (p.or < 1) return s;
    if (p.or == 1) {
        s.or = 1;
        s.root[1] = complexl(-p.co[0] / p.co[1], c_0);
    } else if (p.or == 2) {
        s.or = 2;
        normalised_quadratic(polyl(p), s.root[1], s.root[2], c_0);
    } else {
        solve_roots(polyl(p), s);
    }
    return s;
}

}  // namespace

rootl polyl::roots() const
{
    static rootl result;
    // Count, flag and sequence numbers reset; roots 1..count are all written below, and no caller
    // reads past the count, so the other slots are not cleared on every call.
    result.clear(0);
    root_kernel::roots<extended_traits>(*this, result);
    return result;
}

rootl polysl::roots() const
{
    static polyl wide;
    wide = polyl(*this);
    return wide.roots();
}

rootl polyl::roots_direct()
{
    static rootl result;
    return direct_roots(*this, result);
}

rootl polysl::roots_direct()
{
    static rootl result;
    return direct_roots(*this, result);
}

void polyl::clean_small_coefficients()
{
    root_kernel::clean_small_coefficients<extended_traits>(*this);
}

void polyl::find_roots_iterative(rootl& r)
{
    root_kernel::find_roots_iterative<extended_traits>(*this, r);
}

void solve_roots(polyl p, rootl& r)
{
    r.or = 0;
    r.root[1] = cl_zero;
    while (p.or > 0 && p.co[p.or] == c_0) --p.or;
    if (p.or < 1) return;
    if (p.or == 1) {
        r.or = 1;
        r.root[1] = complexl(-p.co[0] / p.co[1], c_0);
        return;
    }
    if (p.or == 2) {
        r.or = 2;
        normalised_quadratic(p, r.root[1], r.root[2], c_0);
        return;
    }
    int z = 0;
    while (p.or > 0 && p.co[0] == c_0) {
        shift_poly_down(p, 1);
        ++z;
    }
    p.trim();
    long double scale = c_1;
    p.normalize_scale(scale);
    p.find_roots_iterative(r);
    for (int i = 1; i <= r.or; ++i) r.root[i] = r.root[i] * scale;
    for (int i = 1; i <= z; ++i) r.root[r.or + i] = cl_zero;
    r.or += z;
}

void step_search_rectangle(int best_corner, complexl* corners, long double f)
{
    root_kernel::search_step(best_corner, corners, f);
}

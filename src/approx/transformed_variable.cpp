// Transformed-variable numerator of K(s), in extended and in multi-precision arithmetic.

#include "approx/transformed_variable.h"

#include "approx/transformed_variable_kernel.h"
#include "numeric/complexl.h"
#include "numeric/complexp.h"
#include "numeric/polyp_ops.h"
#include "numeric/root_finder.h"

namespace {

// Supplies the long double types and operations that the shared kernel templates call, so the
// algorithm is written once and instantiated per number kind. precise_kind must offer the same
// names.
struct extended_kind {
    using rational = poly2l;
    using poly = polyl;
    using roots = rootl;
    using list = polyl;
    using real = long double;
    using complex = complexl;

    static real zero() { return c_0; }
    static real one() { return c_1; }
    static real minus_one() { return c_m1; }
    static bool is_zero(long double x) { return x == c_0; }
    static rootl roots_of(const polyl& p) { return p.roots(); }
    static complexl complex_real(long double x) { return complexl(x, c_0); }
    // A zero divisor gives 0 (the complex type's rule).
    static complexl divide(complexl n, complexl d) { return n / d; }
    // A polyl serves here as a plain list: its order is the number of values, which sit in co[1]
    // to co[or]. The kernel counts from 1, so co[0] is never read.
    static int count(const polyl& list) { return list.or; }
    static long double value(const polyl& list, int i) { return list.co[i]; }
    static polyl quadratic(long double c) { return quadratic_poly(c_1, c_0, c); }
    static polyl constant(long double c) { return constant_poly(c); }
};

struct precise_kind {
    using rational = poly2p;
    using poly = polyp;
    using roots = rootp;
    using list = vectorp;
    using real = precise;
    using complex = complexp;

    static real zero() { return p_0; }
    static real one() { return precise(c_1); }
    static real minus_one() { return p_m1; }
    // A nonzero value too small for long double also counts as zero, which decides where leading
    // coefficients are trimmed and whether the numerator is scaled.
    static bool is_zero(const precise& x) { return to_long_double(x) == c_0; }
    static rootp roots_of(const polyp& p) { return rootp::roots_of(p); }
    static complexp complex_real(const precise& x) { return complexp(x); }
    // A zero divisor gives 0 here too, as in the extended form: a transmission zero at the
    // origin maps to Z = 0 with a = 0 (the multi-precision division would give 1e100).
    static complexp divide(const complexp& n, const complexp& d)
    {
        // Exact test, unlike is_zero: a tiny nonzero divisor still divides. The zero result
        // becomes a root at 0, giving Q a factor Z.
        if (d.re == p_0 && d.im == p_0) return cp_zero;
        return n / d;
    }
    static int count(const vectorp& list) { return list.n; }
    static const precise& value(const vectorp& list, int i) { return list[i]; }
    static polyp quadratic(const precise& c) { return polyp(precise(c_1), p_0, c); }
    static polyp constant(const precise& c) { return polyp(c); }
};

}  // namespace

// With N = 3, a denominator of order 2 and one value, Q has 2 + 1 + 1 = 4 roots. The kernel's root
// set is static, so calls must not overlap.
poly2l z_product_parts(const poly2l& K, const polyl& values, long double a, long double b)
{
    return transformed_variable_kernel::z_product_parts<extended_kind>(K, values, a, b);
}

poly2p z_product_parts(const poly2p& K, const vectorp& values, const precise& a, const precise& b)
{
    return transformed_variable_kernel::z_product_parts<precise_kind>(K, values, a, b);
}

// Odd coefficients of E are skipped. For E = 1 + 2Z^2, a = 0, b = 3: s^2 + 2(s^2 + 9) = 3s^2 + 18.
polyl z_to_s_polynomial(const polyl& E, long double a, long double b)
{
    return transformed_variable_kernel::z_to_s_polynomial<extended_kind>(E, a, b);
}

polyp z_to_s_polynomial(const polyp& E, const precise& a, const precise& b)
{
    return transformed_variable_kernel::z_to_s_polynomial<precise_kind>(E, a, b);
}

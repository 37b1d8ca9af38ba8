/*
 * Evaluates elementary functions with chosen results at their singular points and outside their
 * domains. Domain failures in the logarithms, roots and inverse functions come back as
 * infinite_value(), while a zero divisor in guarded_reciprocal or parl gives ten_100. The
 * reciprocal trigonometric forms go through guarded_reciprocal, and the direct hyperbolic
 * functions take their exponentials from expl_clamped, which bounds the argument. The rounding
 * conversions to int end in saturate_to_int. Nothing here keeps state, so calls may come in any
 * order.
 */
#include "numeric/guarded.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

// The natural logarithm of the largest 80-bit extended value is about 11356, so e^11300 and
// e^-11300 both stay finite and nonzero. The hyperbolic functions rely on this when they form c_1
// / e.
constexpr long double exp_clamp = 11300.0L;
// Past this magnitude sechl_safe and cschl_safe return 0; just inside it they still give about
// 7e-2172.
constexpr long double hyperbolic_limit = 5000.0L;
// Below this the first term of the series is enough: sech x differs from 1 by about x^2/2, under
// 5e-21, which an extended real next to 1 cannot hold.
constexpr long double near_zero = 1e-10L;
// Beyond this x^2 exceeds 1e24, where adding or subtracting 1 is lost in a 64-bit mantissa, so
// asinh and acosh reduce to ln(2x) and x * x need not be formed.
constexpr long double asymptotic_limit = 1e12L;
constexpr int int_max = 2147483647;

// Conversion of an already integral value to int that never leaves the int range.
int saturate_to_int(long double r)
{
    // NaN has to be caught here: it fails both range tests below, and converting it to int is
    // undefined behaviour.
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0L) return int_max;
    if (r <= -2147483648.0L) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// |n| without overflow for n == INT_MIN.
long long magnitude(int n)
{
    return n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n);
}

}  // namespace

long double infinite_value()
{
    return std::numeric_limits<long double>::infinity();
}

long double guarded_reciprocal(long double v)
{
    // A zero of either sign gives positive ten_100. The next test is its mirror, sending
    // infinities and other huge values to exactly 0.
    if (v == c_0) return ten_100;
    if (absl(v) >= ten_100) return c_0;
    return c_1 / v;
}

long double logl_safe(long double x)
{
    if (x <= c_0) return infinite_value();
    if (x == c_1) return c_0;
    return logl(x);
}

long double log10l_safe(long double x)
{
    if (x <= c_0) return infinite_value();
    if (x == c_1) return c_0;
    return log10l(x);
}

long double log2l_safe(long double x)
{
    if (x <= c_0) return infinite_value();
    if (x == c_1) return c_0;
    return logl_safe(x) / ln2;
}

long double logl_base(long double x, int n)
{
    if (x <= c_0) return infinite_value();
    if (n == 1) return x;
    if (n <= 0) return infinite_value();
    if (x == c_1) return c_0;
    return logl(x) / logl(static_cast<long double>(n));
}

long double log_base(double x, double b)
{
    if (x <= 0.0) return infinite_value();
    if (b == 1.0) return x;
    if (b <= 0.0) return infinite_value();
    if (x == 1.0) return c_0;
    return std::log(x) / std::log(b);
}

long double sqrtl_safe(long double x)
{
    if (x == c_0) return c_0;
    if (x < c_0) return infinite_value();
    return sqrtl(x);
}

long double sqrtl_signed(long double x)
{
    if (x == c_0) return c_0;
    // Extends the root as an odd function, so -9 gives -3 instead of the infinity that sqrtl_safe
    // returns for negative input.
    if (x < c_0) return -sqrtl_safe(-x);
    return sqrtl_safe(x);
}

long double sqrt_abs(long double x)
{
    return sqrtl_safe(absl(x));
}

long double sqrt_absd(double x)
{
    return std::sqrt(static_cast<double>(fabsd(x)));
}

// Defined for n >= 0; a negative n gives the NaN square root, which iround turns into 0.
int isqrt_round(int n)
{
    return iround(std::sqrt(static_cast<double>(n)));
}

long double acosl_safe(long double x)
{
    // An argument pushed just past 1 by rounding is not pulled back to the edge; it gives infinity
    // like any other outside value.
    if (x < c_m1 || x > c_1) return infinite_value();
    if (x == c_0) return pi_2;
    return acosl(x);
}

long double asinl_safe(long double x)
{
    if (x < c_m1 || x > c_1) return infinite_value();
    if (x == c_0) return c_0;
    return asinl(x);
}

long double acotl(long double x)
{
    // The angle lies between -pi/2 and pi/2 and takes the sign of x: -1 gives -pi/4, not 3pi/4. At
    // 0 the reciprocal is ten_100, which gives about pi/2.
    return atanl(guarded_reciprocal(x));
}

long double atan2_rad(long double y, long double x)
{
    return atan2l(y, x);
}

long double atan2_int(int y, int x)
{
    return std::atan2(static_cast<double>(y), static_cast<double>(x));
}

long double atan2_deg(long double y, long double x)
{
    return atan2l(y, x) * deg_per_rad;
}

long double atan2_deg(double y, double x)
{
    return std::atan2(y, x) * deg_per_rad_d;
}

// The degree forms of sine and cosine are evaluated in double and then widened, so the extra
// digits of the return type carry no accuracy.
long double sin_deg(int degrees)
{
    return std::sin(degrees * rad_per_deg_d);
}

long double cos_deg(int degrees)
{
    return std::cos(degrees * rad_per_deg_d);
}

long double sin_deg(double degrees)
{
    return std::sin(degrees * rad_per_deg_d);
}

long double cos_deg(double degrees)
{
    return std::cos(degrees * rad_per_deg_d);
}

long double secl(long double x)
{
    return guarded_reciprocal(cosl(x));
}

long double cscl(long double x)
{
    return guarded_reciprocal(sinl(x));
}

long double cotl(long double x)
{
    return guarded_reciprocal(tanl(x));
}

long double round_nearest(double x)
{
    const double up = std::ceil(x);
    const double down = std::floor(x);
    if (up == down) return x;
    // The strict comparison sends ties to the floor: 2.5 gives 2 and -2.5 gives -3. NaN fails it
    // too and comes back as its own floor, still NaN.
    if (up - x < x - down) return up;
    return down;
}

int iround(double x)
{
    return saturate_to_int(round_nearest(x));
}

long double roundl_nearest(long double x)
{
    const long double up = ceill(x);
    const long double down = floorl(x);
    if (up == down) return x;
    if (up - x < x - down) return up;
    return down;
}

int iroundl(long double x)
{
    return saturate_to_int(roundl_nearest(x));
}

long double fabsd(double x)
{
    if (x >= 0.0) return x;
    return -x;
}

// In the floating-point forms a NaN in either place makes the comparison false and returns b, so
// argument order matters: (NaN, 1) gives 1 but (1, NaN) gives NaN.
long double minl(long double a, long double b) { return a < b ? a : b; }
long double mindl(double a, long double b) { return a < b ? a : b; }
long double minld(long double a, double b) { return a < b ? a : b; }
long double mind(double a, double b) { return a < b ? a : b; }
long double maxdl(double a, long double b) { return a > b ? a : b; }
long double maxld(long double a, double b) { return a > b ? a : b; }
long double maxd(double a, double b) { return a > b ? a : b; }
int imin(int a, int b) { return a < b ? a : b; }
int imax(int a, int b) { return a > b ? a : b; }

int imax4(int a, int b, int c, int d)
{
    return imax(imax(a, b), imax(c, d));
}

// The folded values came from doubles, so narrowing them back to double is exact.
long double max3d(double a, double b, double c)
{
    return maxd(static_cast<double>(maxd(a, b)), c);
}

long double min3d(double a, double b, double c)
{
    return mind(static_cast<double>(mind(a, b)), c);
}

int imin_range(const int* p, int first, int last)
{
    // Both ends of the range are included; an empty range, with first above last, returns this
    // starting value.
    int smallest = int_max;
    for (int k = first; k <= last; ++k) smallest = imin(smallest, p[k]);
    return smallest;
}

long double powl_int(long double x, int n)
{
    if (x == c_0) return x;
    if (x == c_1) return c_1;
    switch (n) {
    case 0: return c_1;
    case 1: return x;
    case 2: return x * x;
    case 3: return x * x * x;
    case 4: return (x * x) * (x * x);
    case 8: {
        const long double q = powl_int(x, 4);
        return q * q;
    }
    case -1: return c_1 / x;
    case -2: return c_1 / (x * x);
    case -3:
    case -4:
    case -8: return c_1 / powl_int(x, -n);
    default: break;
    }
    const long long count = magnitude(n);
    // Up to 20 factors are multiplied out, and the sign of x follows by itself. Larger counts use
    // exp(n ln|x|), which loses the sign, so it is put back for odd n: -2 to the 21st is computed
    // from ln 2 and negated to about -2097152.
    if (count <= 20) {
        long double r = c_1;
        for (long long k = 0; k < count; ++k) r = x * r;
        return n > 0 ? r : guarded_reciprocal(r);
    }
    const long double r = expl_clamped(static_cast<long double>(n) * logl(absl(x)));
    return (x < c_0 && n % 2 != 0) ? -r : r;
}

long double pow_int(double x, int n)
{
    if (x == 0.0) return c_0;
    if (n == 0) return c_1;
    if (n == 1) return x;
    if (n == -1) return 1.0 / x;
    const long long count = magnitude(n);
    if (count <= 20) {
        double r = 1.0;
        for (long long k = 0; k < count; ++k) r = x * r;
        return n > 0 ? r : 1.0 / r;
    }
    // Unlike powl_int, this exponential is not clamped, so a large power can reach infinity or 0
    // in double.
    const double r = std::exp(n * std::log(static_cast<double>(fabsd(x))));
    return (x < 0.0 && n % 2 != 0) ? -r : r;
}

// No overflow check: the product wraps modulo 2^32 (computed unsigned, so it is defined).
int ipow(int b, int n)
{
    if (b == 0) return 0;
    std::uint32_t r = 1;
    // For example, 10 to the 10th wraps to 1410065408.
    for (int k = 0; k < n; ++k) r *= static_cast<std::uint32_t>(b);
    return static_cast<int>(r);
}

long double powl_signed(long double x, long double e)
{
    if (x == c_0) return c_0;
    // The sign of x is carried over whatever the exponent is, so -4 to the 0.5 gives -2, and -2 to
    // the 2 gives -4, not 4.
    if (x < c_0) return -powl(-x, e);
    return powl(x, e);
}

long double powl_signed_d(long double x, double e)
{
    return powl_signed(x, static_cast<long double>(e));
}

long double pow10l(long double x)
{
    if (x == c_0) return c_1;
    return powl_signed(c_10, x);
}

long double pow10d(double x)
{
    if (x == 0.0) return c_1;
    return std::pow(10.0, x);
}

long double pow10_int(int n)
{
    if (n == 0) return c_1;
    if (n == 1) return c_10;
    if (n == 2) return c_100;
    // The int product stops at 10^9 because 10^10 would overflow an int; higher powers go to
    // powl_int.
    if (n >= 3 && n <= 9) {
        int r = 100;
        for (int k = 3; k <= n; ++k) r *= 10;
        return r;
    }
    // -INT_MIN does not exist; the most negative power is taken one step short, where the
    // clamped exponential has long since saturated anyway.
    if (n == std::numeric_limits<int>::min()) return c_1 / pow10_int(int_max);
    if (n < 0) return c_1 / pow10_int(-n);
    return powl_int(c_10, n);
}

long double expl_clamped(long double x)
{
    if (x == c_0) return c_1;
    // The clamp caps the result silently instead of letting it reach infinity. NaN fails both
    // tests and passes through.
    if (x > exp_clamp) x = exp_clamp;
    if (x < -exp_clamp) x = -exp_clamp;
    return expl(x);
}

long double sinhl_c(long double x)
{
    if (x == c_0) return c_0;
    const long double e = expl_clamped(x);
    return (e - c_1 / e) / c_2;
}

long double coshl_c(long double x)
{
    if (x == c_0) return c_1;
    const long double e = expl_clamped(x);
    return (c_1 / e + e) / c_2;
}

long double tanhl_c(long double x)
{
    if (x == c_0) return c_0;
    const long double e = expl_clamped(x);
    // With e bounded, a large x gives e / e = 1; an infinite e would make this infinity over
    // infinity, a NaN.
    return (e - c_1 / e) / (e + c_1 / e);
}

long double sechl_safe(long double x)
{
    if (absl(x) > hyperbolic_limit) return c_0;
    if (x == c_0) return c_1;
    if (absl(x) < near_zero) return c_1;
    const long double e = expl_clamped(x);
    return c_2 / (e + c_1 / e);
}

long double cschl_safe(long double x)
{
    if (absl(x) > hyperbolic_limit) return c_0;
    // Close to 0, e and 1/e agree in nearly all their digits and their difference would be mostly
    // rounding error, so 1/x is used instead.
    if (absl(x) < near_zero) return guarded_reciprocal(x);
    const long double e = expl_clamped(x);
    return c_2 / (e - c_1 / e);
}

long double cothl_safe(long double x)
{
    if (x == c_0) return ten_100;
    if (absl(x) < near_zero) return c_1 / x;
    // At 50 coth x exceeds 1 by about 2e^-100, or 7e-44, far below extended resolution.
    if (x > c_50) return c_1;
    if (x < -c_50) return c_m1;
    const long double e2 = expl_clamped(c_2 * x);
    return (e2 + c_1) / (e2 - c_1);
}

long double sinhcl(long double x)
{
    if (x == c_0) return c_1;
    return sinhl_c(x) / x;
}

long double sincl(long double x)
{
    if (x == c_0) return c_1;
    return std::sin(static_cast<double>(x)) / x;
}

long double asinhl_safe(long double x)
{
    if (x == c_0) return c_0;
    if (x > asymptotic_limit) return logl(c_2 * x);
    // Mirrors the positive side, since for such x the sum x + sqrt(x^2 + 1) would cancel to 0 and
    // its logarithm would be lost.
    if (x < -asymptotic_limit) return -logl(-c_2 * x);
    return logl(x + sqrtl(x * x + c_1));
}

long double acoshl_safe(long double x)
{
    if (x == c_1) return c_0;
    if (x < c_1) return infinite_value();
    if (x > asymptotic_limit) return logl(c_2 * x);
    return logl(x + sqrtl(x * x - c_1));
}

long double atanhl_safe(long double x)
{
    if (x == c_0) return c_0;
    if (x == c_m1) return infinite_value();
    return logl((c_1 + x) / (c_1 - x)) / c_2;
}

long double db20(double x)
{
    if (x <= 0.0) return infinite_value();
    if (x == 1.0) return c_0;
    // Positive values below 1e-300 are raised to it, which sets a floor of -6000 dB.
    return c_20 * std::log10(static_cast<double>(maxd(1e-300, x)));
}

long double db20(long double x)
{
    if (x == c_1) return c_0;
    // This overload has no early return for x <= 0; such values are raised to tiny before the
    // logarithm.
    return c_20 * log10l(maxl(tiny, x));
}

long double parl(double a, double b)
{
    const double s = a + b;
    if (s == 0.0) return ten_100;
    // Widening a first forms the product in extended precision, so it cannot overflow the double
    // range before the division.
    return static_cast<long double>(a) * b / s;
}

long double parl(double a, long double b)
{
    return parl(static_cast<long double>(a), b);
}

long double parl(long double a, long double b)
{
    const long double s = a + b;
    if (s == c_0) return ten_100;
    return a * b / s;
}

long double par_combine(double a, double b)
{
    // Zero means an absent branch here, not a short circuit: 0 with 5 gives 5, where parl would
    // give 0. Two zeros give 0.
    if (a == 0.0) return b;
    if (b == 0.0) return a;
    return parl(a, b);
}

long double par_combine(double a, long double b)
{
    return par_combine(static_cast<long double>(a), b);
}

long double par_combine(long double a, long double b)
{
    if (a == c_0) return b;
    if (b == c_0) return a;
    return parl(a, b);
}

long double par_combine3(long double a, long double b, long double c)
{
    long double sum = c_0;
    for (const long double v : {a, b, c})
        if (v != c_0) sum += c_1 / v;
    // Reached when all three are zero, and also when the reciprocals cancel, as for 2, -2 and 0.
    if (sum == c_0) return c_0;
    return c_1 / sum;
}

int factorial_table(int n)
{
    static constexpr int table[13] = {1,      1,       2,        6,         24,
                                      120,    720,     5040,     40320,     362880,
                                      3628800, 39916800, 479001600};
    // 12! is the largest factorial an int can hold; -1 marks an argument outside the table.
    if (n < 0 || n > 12) return -1;
    return table[n];
}

long double factoriall(long double x)
{
    // The argument is rounded first, with ties going down, so 4.5 gives 4! = 24. A negative result
    // falls to the table and returns -1.
    const int n = iroundl(x);
    if (n <= 12) return factorial_table(n);
    long double r = 479001600.0L;
    // Once the product has overflowed to infinity further factors cannot change it.
    for (int k = 13; k <= n && r != infinite_value(); ++k) {
        r *= k;
        // Leaves before ++k could overflow the int counter.
        if (k == int_max) break;
    }
    return r;
}

long double clamp_to_double_range(const long double& x)
{
    if (x == c_0) return c_0;
    if (x == c_1) return c_1;
    if (x == c_m1) return c_m1;
    // The bounds are strict, so values equal to dbl_tiny or dbl_huge are kept. NaN fails every
    // test and is returned unchanged.
    if (x > minus_dbl_tiny && x < dbl_tiny) return c_0;
    if (x > dbl_huge) return dbl_huge;
    if (x < minus_dbl_huge) return minus_dbl_huge;
    return x;
}

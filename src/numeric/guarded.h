// Guarded real helpers: logarithms, roots, powers, rounding, minimum and maximum, hyperbolic
// functions, decibels and parallel combinations that never raise.
//
// Shared rules:
// - Exact special arguments (0, 1, -1) are answered first with fixed results.
// - Domain errors (logarithm of a non-positive value, square root of a negative value, arc
//   sine/cosine outside [-1, 1], ...) give positive infinity, whatever the sign of the limit.
// - A guarded reciprocal 1/v gives 1e100 for v == 0 and 0 for |v| >= 1e100.
// - Hyperbolic functions take their exponentials from expl_clamped (argument in +-11300).
// - Minimum and maximum return the second operand on a tie; nearest-integer rounding rounds
//   a tie down (2.5 -> 2, -2.5 -> -3).
// - In a parallel combination of reals a zero operand counts as absent.
//
// Conversions to int (iround, iroundl and everything built on them) never leave the int range:
// a value beyond it, or an infinity, gives the nearest end of the range (2147483647 or
// -2147483648), and a NaN gives 0.
#pragma once

#include "numeric/constants.h"

// The value every domain error returns: positive infinity (one divided by zero with the
// floating-point exceptions masked).
long double infinite_value();

// Guarded reciprocal: 1e100 for v == 0, 0 for |v| >= 1e100, otherwise 1/v.
long double guarded_reciprocal(long double v);

// Logarithms.
long double logl_safe(long double x);
long double log10l_safe(long double x);
long double log2l_safe(long double x);
long double logl_base(long double x, int n);
long double log_base(double x, double b);

// Roots.
long double sqrtl_safe(long double x);
long double sqrtl_signed(long double x);
long double sqrt_abs(long double x);
long double sqrt_absd(double x);
int isqrt_round(int n);

// Inverse trigonometry.
long double acosl_safe(long double x);
long double asinl_safe(long double x);
long double acotl(long double x);
long double atan2_rad(long double y, long double x);
long double atan2_int(int y, int x);
long double atan2_deg(long double y, long double x);
long double atan2_deg(double y, double x);

// Trigonometry in degrees.
long double sin_deg(int degrees);
long double cos_deg(int degrees);
long double sin_deg(double degrees);
long double cos_deg(double degrees);

// Reciprocal trigonometry through the guarded reciprocal.
long double secl(long double x);
long double cscl(long double x);
long double cotl(long double x);

// Rounding.
long double round_nearest(double x);
int iround(double x);
long double roundl_nearest(long double x);
int iroundl(long double x);

// Absolute value: absl turns a negative zero into +0, fabsd passes it through. absl is defined
// here, where every caller can inline it (it runs in the inner loops of the polynomial kernels).
inline long double absl(long double x)
{
    if (x == c_0) return c_0;
    if (x < c_0) return -x;
    return x;
}
long double fabsd(double x);

// Minimum and maximum (a tie returns the second operand).
long double minl(long double a, long double b);
long double mindl(double a, long double b);
long double minld(long double a, double b);
long double mind(double a, double b);
inline long double maxl(long double a, long double b) { return a > b ? a : b; }
long double maxdl(double a, long double b);
long double maxld(long double a, double b);
long double maxd(double a, double b);
int imin(int a, int b);
int imax(int a, int b);
int imax4(int a, int b, int c, int d);
long double max3d(double a, double b, double c);
long double min3d(double a, double b, double c);
// Smallest of p[first] .. p[last]; an empty range gives 2147483647.
int imin_range(const int* p, int first, int last);

// Powers.
long double powl_int(long double x, int n);
long double pow_int(double x, int n);
int ipow(int b, int n);
long double powl_signed(long double x, long double e);
long double powl_signed_d(long double x, double e);
long double pow10l(long double x);
long double pow10d(double x);
long double pow10_int(int n);

// Exponential and hyperbolic functions.
long double expl_clamped(long double x);
long double sinhl_c(long double x);
long double coshl_c(long double x);
long double tanhl_c(long double x);
long double sechl_safe(long double x);
long double cschl_safe(long double x);
long double cothl_safe(long double x);
long double sinhcl(long double x);
long double sincl(long double x);

// Inverse hyperbolic functions.
long double asinhl_safe(long double x);
long double acoshl_safe(long double x);
long double atanhl_safe(long double x);

// Decibels: 20 log10 x.
long double db20(double x);
long double db20(long double x);

// Parallel combination a*b/(a+b). parl gives 1e100 when a + b == 0; par_combine treats a zero
// operand as absent; par_combine3 sums the reciprocals of the nonzero operands.
long double parl(double a, double b);
long double parl(double a, long double b);
long double parl(long double a, long double b);
long double par_combine(double a, double b);
long double par_combine(double a, long double b);
long double par_combine(long double a, long double b);
long double par_combine3(long double a, long double b, long double c);

// Factorials: the int table covers 0..12 (anything else gives -1).
int factorial_table(int n);
long double factoriall(long double x);

// Clamp of an extended value into the double range (tiny values become 0).
long double clamp_to_double_range(const long double& x);

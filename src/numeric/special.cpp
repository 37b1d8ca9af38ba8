/*
 * Evaluates real special functions (Bessel functions, gamma, Chebyshev functions, complete
 * elliptic integrals with their inverses, the elliptic sine) and interpolates in tables. Most
 * functions test the argument first and then pick a closed form, a truncated series, a recurrence
 * or a table, so the order of the tests is part of the method. Fractional orders of the second
 * kind are built from the first kind, which in turn takes its scale from gamma_fn. The elliptic
 * functions reach K mostly through elliptic_k_core, which reads its table with the same spline
 * routine that callers use. That table's spline coefficients and the shared spline store are
 * mutable function-static data, so concurrent calls need outside locking.
 */
#include "numeric/special.h"

#include <array>
#include <cmath>
#include <limits>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/special_internal.h"

namespace {

using special_internal::series_pass_limit;
using special_internal::steps_of;
using special_internal::to_int_saturated;

constexpr long double euler_gamma = 0.577215664901532865549L;

// J_0 or J_1 by Hankel's asymptotic expansion (x > 35).
long double bessel_hankel(long double x, int n) {
  // Term j has the magnitude ((2j-1)!!)^2 / (j! (8x)^j), built by one multiplication a pass. The
  // first two are 1/(8x) and 9/(128x^2).
  const long double z = c_8 * x;
  long double p = c_1;
  long double q = c_0;
  long double t = c_1;
  for (int j = 1; j < series_pass_limit; ++j) {
    const long double odd = static_cast<long double>(2 * j - 1);
    t = t * (odd * odd) / (static_cast<long double>(j) * z);
    // The signs alternate in pairs of terms: j = 1, 2 take one sign, j = 3, 4 the other.
    const bool second_pair = ((j - 1) / 2) % 2 != 0;
    long double s;
    if (n == 0) {
      s = second_pair ? t : -t;
    } else {
      // Converts the order 0 magnitude to order 1: j = 1 gives 3/(8x), j = 2 gives 15/(128x^2).
      // The result goes into u because t must stay the order 0 product for the next pass.
      const long double u = t * static_cast<long double>(2 * j + 1) / odd;
      s = second_pair ? -u : u;
    }
    // Odd terms belong to the sine amplitude q, even ones to the cosine amplitude p.
    if (j % 2 != 0)
      q += s;
    else
      p += s;
    if (j >= 3 && absl(s) <= 1e-25L * absl(q)) break;
    if (!std::isfinite(p) || !std::isfinite(q)) break;
  }
  const long double chi = x - (n == 0 ? pi_4 : three_pi_4);
  const long double factor = sqrtl_safe(c_2 / (pi * x));
  // The phase is narrowed to double for the trigonometric calls, so the result carries about
  // double accuracy even though p and q are long double.
  return factor * (p * std::cos(static_cast<double>(chi)) -
                   q * std::sin(static_cast<double>(chi)));
}

// The three-term recurrence f_(m+1) = (2m/x) f_m - f_(m-1), run upwards over `steps`
// orders m = first, first + 1, ...; a holds f_first and b f_(first-1) on entry.
long double recur_up(long double x, long double first, long long steps, long double a,
                     long double b) {
  for (long long j = 0; j < steps; ++j) {
    // The order is recomputed from j instead of being incremented, so rounding does not build up
    // over many steps.
    const long double m = first + static_cast<long double>(j);
    const long double next = (c_2 * m / x) * a - b;
    b = a;
    a = next;
  }
  return a;
}

// Downwards: f_(m-1) = (2m/x) f_m - f_(m+1) for m = first, first - 1, ...; v holds f_first
// and u f_(first+1) on entry.
long double recur_down(long double x, long double first, long long steps, long double u,
                       long double v) {
  for (long long j = 0; j < steps; ++j) {
    const long double m = first - static_cast<long double>(j);
    const long double next = (c_2 * m / x) * v - u;
    u = v;
    v = next;
  }
  return v;
}

// A Bessel function of real order nu >= 2 or nu < 0 from the orders f + 1 and f, with
// f = nu - floor(nu) in [0, 1): upwards to nu, or downwards to nu.
long double by_order_recurrence(long double x, long double nu,
                                long double (*f_of)(long double, long double)) {
  // For nu = 3.25, f is 0.25 and two upward steps lead from orders 1.25 and 0.25 through 2.25 to
  // 3.25. For nu = -1.25, floor gives -2 and f = 0.75, and two downward steps pass -0.25 to reach
  // -1.25. The starting orders lie in the range that f_of evaluates without coming back here,
  // which ends the recursion.
  const long double whole = floorl(nu);
  const long double f = nu - whole;
  const long double above = f_of(x, f + c_1);
  const long double at = f_of(x, f);
  if (nu >= c_2) return recur_up(x, f + c_1, steps_of(whole - c_1), above, at);
  return recur_down(x, f, steps_of(-whole), above, at);
}

// The elliptic table and its interpolation state, shared by forward and backward readings.
struct elliptic_row {
  // The table coordinate -log10(1 - modulus), which spreads out the region where the modulus
  // crowds against 1.
  long double u;
  // The value of the integral K at that coordinate, not the modulus.
  long double k;
};
constexpr elliptic_row elliptic_rows[] = {
#include "numeric/elliptic_k_table.inc"
};
// Stops the build when the included rows and the declared count drift apart; the work arrays below
// are sized by that count.
static_assert(sizeof(elliptic_rows) / sizeof(elliptic_rows[0]) == elliptic_table_rows);

// Splits the rows into separate columns at compile time, since the spline routine takes abscissae
// and ordinates as two arrays. Either column can then serve as the abscissa.
constexpr auto elliptic_column(bool want_k) {
  std::array<long double, elliptic_table_rows> out{};
  for (int i = 0; i < elliptic_table_rows; ++i)
    out[i] = want_k ? elliptic_rows[i].k : elliptic_rows[i].u;
  return out;
}
constexpr std::array<long double, elliptic_table_rows> table_u = elliptic_column(false);
constexpr std::array<long double, elliptic_table_rows> table_k = elliptic_column(true);

// One set of coefficients serves both K over u and u over K. A nonzero recompute marks them as
// stale, and it also makes the next search start from the first row.
struct elliptic_state {
  unsigned char recompute = 1;
  int cursor = 0;
  long double b[elliptic_table_rows] = {};
  long double c[elliptic_table_rows] = {};
  long double d[elliptic_table_rows] = {};
};

elliptic_state& elliptic_cache() {
  static elliptic_state state;
  return state;
}

// The complete-integral series K = (pi/2) sum ((2m-1)!!/(2m)!!)^2 m^m in m = k^2, without the
// factor pi/2; also the running state for the joint series of elliptic_k_ratio.
struct k_series {
  // Here m is the squared modulus, p the current power of m and s the running sum, which starts
  // with the two terms 1 + m/4.
  long double m;
  long double p;
  long double s;
  explicit k_series(long double m_) : m(m_), p(m_), s(c_1 + m_ / c_4) {}
  // The caller passes the ratio (2j-1)!!/(2j)!!, so two series can share one coefficient. The
  // first step expects c = 3/8 and adds (9/64) m^2.
  long double step(long double c) {
    p = p * m;
    const long double term = c * c * p;
    s = s + term;
    return term;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Bessel functions of the first kind

long double bessel(long double x, int n, bool modified) {
  if (x == c_0) return n == 0 ? c_1 : c_0;
  if (x > c_35 && (n == 0 || n == 1) && !modified) return bessel_hankel(x, n);
  if (n < 0) {
    const long double r = bessel(x, -n, modified);
    return ((-n) % 2 != 0 && !modified) ? -r : r;
  }
  // The power series would grow very large terms here before they cancel, so the order is climbed
  // from the two asymptotic values instead.
  if (x > c_35 && n >= 2 && !modified) {
    long double j0 = bessel(x, 0, false);
    long double j1 = bessel(x, 1, false);
    for (int k = 2; k <= n; ++k) {
      const long double jk = (c_2 * static_cast<long double>(k - 1) / x) * j1 - j0;
      j0 = j1;
      j1 = jk;
    }
    return j1;
  }
  const long double s4 = modified ? c_4 : c_m4;
  const long double x2 = x * x;
  long double t = c_1;
  long double sum = c_1;
  for (int i = 1; i < series_pass_limit; ++i) {
    const long double li = static_cast<long double>(i);
    t = t * x2 / (s4 * li * (li + static_cast<long double>(n)));
    sum += t;
    if (i >= 3 && absl(t) < 1e-22L * absl(sum)) break;
    if (!std::isfinite(sum)) break;
  }
  if (n == 0) return sum;
  // The loop sums the series scaled to start at 1; the leading factor (x/2)^n / n! is applied once
  // at the end.
  return sum * powl_int(x / c_2, n) / factoriall(static_cast<long double>(n));
}

long double bessel_j(long double x, int n) { return bessel(x, n, false); }
long double bessel_i(long double x, int n) { return bessel(x, n, true); }

long double bessel_jv(long double x, long double nu) {
  if (x == c_0) return nu == c_0 ? c_1 : c_0;
  // A fractional order has no real value at negative x, so 0 is returned.
  if (x < c_0 && roundl_nearest(nu) != nu) return c_0;
  if (x > c_0) {
    // The half-integer orders have closed forms. They must be tested before the recurrence, which
    // would otherwise take -1/2. They also feed it: order 5/2 is stepped up from 3/2 and 1/2.
    if (nu == c_1_2)
      return sqrtl_safe(c_1 / (pi_2 * x)) * std::sin(static_cast<double>(x));
    if (nu == c_m1_2)
      return sqrtl_safe(c_1 / (pi_2 * x)) * std::cos(static_cast<double>(x));
    if (nu == c_3_2)
      return sqrtl_safe(c_1 / (pi_2 * x)) * (sincl(x) - std::cos(static_cast<double>(x)));
  }
  // Integer orders of 2 and above leave here too, so the lines below see only orders from 0 up to
  // but not including 2.
  if (nu >= c_2 || nu < c_0) return by_order_recurrence(x, nu, bessel_jv);
  if (roundl_nearest(nu) == nu && nu <= c_25) return bessel_j(x, to_int_saturated(nu));
  if (x > c_25) return bessel_j(x, iroundl(nu));
  const long double w = -(x * x) / c_4;
  long double t = c_1;
  long double sum = c_1;
  for (int i = 1; i < series_pass_limit; ++i) {
    const long double li = static_cast<long double>(i);
    t = t * w / (li * (nu + li));
    sum += t;
    if (i >= 5 && absl(t) < 1e-20L * absl(sum)) break;
    if (!std::isfinite(sum)) break;
  }
  // Gamma(nu + 1) plays the part of n! for a fractional order.
  return powl_signed(x / c_2, nu) / gamma_fn(nu + c_1) * sum;
}

// ---------------------------------------------------------------------------------------
// Bessel functions of the second kind

long double harmonic_number(int n) {
  // Zero gives the empty sum 0, which the k = 0 term of the Y series relies on; a negative n gives
  // 1.
  if (n < 0) return c_1;
  long double h = c_0;
  for (int i = 1; i <= n; ++i) h += c_1 / static_cast<long double>(i);
  return h;
}

long double bessel_yn(long double x, int n) {
  // Y has a pole at zero; 0 is returned in place of an infinity.
  if (x == c_0) return c_0;
  if (n < 0) {
    const long double r = bessel_yn(x, -n);
    return (-n) % 2 != 0 ? -r : r;
  }
  // Climbs from orders 1 and 2. Upward recurrence suits Y, whose size grows with the order. Both
  // starting calls have n <= 2, so the recursion is one level deep.
  if (n > 2) {
    long double y1 = bessel_yn(x, 1);
    long double y2 = bessel_yn(x, 2);
    for (int k = 3; k <= n; ++k) {
      const long double yk = (c_2 * static_cast<long double>(k - 1) / x) * y2 - y1;
      y1 = y2;
      y2 = yk;
    }
    return y2;
  }
  if (x > c_0 && x <= c_25) return bessel_yn_series(x, bessel_j(x, n), n);
  const long double ln = static_cast<long double>(n);
  return (bessel_yv(x, ln + 0.001L) + bessel_yv(x, ln - 0.001L)) / c_2;
}

// jn must be J_n at the same x and n, since it multiplies the logarithmic term. Orders outside 0
// to 2 go back to bessel_yn, which calls this function only for 0 to 2, so the two cannot loop.
long double bessel_yn_series(long double x, long double jn, int n) {
  if (x == c_0) return c_0;
  if (n < 0 || n > 2) return bessel_yn(x, n);
  if (absl(x) > c_1000 && n == 0) return c_0;
  const long double half = x / c_2;
  long double finite = c_0;
  // Empty for n = 0. For n = 1 it is the single term 2/x, which gives Y_1 its -2/(pi x) behaviour
  // near zero.
  for (int k = 0; k <= n - 1; ++k) {
    finite += factoriall(static_cast<long double>(n - k - 1)) /
              factoriall(static_cast<long double>(k)) *
              powl(half, static_cast<long double>(2 * k - n));
  }
  long double sum = c_0;
  for (int k = 0; k < series_pass_limit; ++k) {
    const long double sign = (k % 2 != 0) ? c_m1 : c_1;
    const long double term = sign * (harmonic_number(k) + harmonic_number(n + k)) *
                             powl(half, static_cast<long double>(2 * k + n)) /
                             (factoriall(static_cast<long double>(k)) *
                              factoriall(static_cast<long double>(n + k)));
    sum += term;
    // The minimum count matters: for n = 0 the first term is 0 and so is the sum, which would
    // satisfy the test at once.
    if (k >= 5 && absl(term) <= 1e-20L * absl(sum)) break;
    if (!std::isfinite(sum)) break;
  }
  return c_2 / pi * (logl_safe(half) + euler_gamma) * jn - (finite + sum) / pi;
}

long double bessel_yv(long double x, long double nu) {
  if (x == c_0) return c_0;
  // Integer orders must leave before the quotient below, whose divisor sin(nu pi) vanishes there.
  if (roundl_nearest(nu) == nu) return bessel_yn(x, to_int_saturated(nu));
  if (x < c_0) return c_0;
  if (nu >= c_2 || nu < c_0) return by_order_recurrence(x, nu, bessel_yv);
  const double angle = static_cast<double>(nu * pi);
  return (bessel_jv(x, nu) * std::cos(angle) - bessel_jv(x, -nu)) / std::sin(angle);
}

// ---------------------------------------------------------------------------------------
// Gamma function

long double gamma_int(int n) {
  // Returns (n-1)!, so 5 gives 24, and any n up to 2 gives the empty product 1. The overflow exit
  // also bounds the work for a huge n.
  long double r = c_1;
  for (int i = 2; i <= n - 1; ++i) {
    r *= static_cast<long double>(i);
    if (!std::isfinite(r)) break;  // stays infinite from here on
  }
  return r;
}

long double gamma_fn(long double x) {
  if (std::isnan(x)) return x;
  const double xd = static_cast<double>(x);
  // Compared after narrowing to double, so a long double within double rounding of 1 or 2 also
  // gives exactly 1.
  if (xd == 1.0 || xd == 2.0) return c_1;
  if (x > c_0 && floorl(x) == x) return gamma_int(to_int_saturated(x));
  if (x == c_1_2) return sqrtl_safe(pi);
  if (x == c_3_2) return sqrtl_safe(pi) / c_2;
  // Sums 50^x e^-50 times the terms 50^k / (x (x+1) ... (x+k)), the incomplete gamma integral up
  // to 50. The tail left out is of order 1e-20 or less. The sum approaches the size of e^50, about
  // 5e21, so stopping at a term of 1 is already a tiny relative error.
  if (x > c_1 && x < c_2) {
    long double t = powl_signed(c_50, x) / x;
    long double sum = t;
    for (int k = 1; k < series_pass_limit; ++k) {
      t = t * c_50 / (x + static_cast<long double>(k));
      sum += t;
      if (k >= 20 && absl(t) <= c_1) break;
    }
    return expl_clamped(-c_50) * sum;
  }
  // Reduces the argument to (1, 2) and multiplies back up. For x = 4.5, y is 1.5 and the three
  // factors are 1.5, 2.5 and 3.5. Integers were answered above, so y is never 1 here.
  if (x > c_2) {
    const long double m = truncl(x);
    const long double y = x - m + c_1;
    long double r = gamma_fn(y);
    const long long factors = steps_of(m - c_1);
    for (long long j = 0; j < factors; ++j) {
      r *= y + static_cast<long double>(j);
      if (!std::isfinite(r)) break;  // stays infinite: every further factor is positive
    }
    return r;
  }
  if (x > c_0 && x < c_1) return gamma_fn(x + c_1) / x;
  // Only minus infinity gets this far; it has to leave before x - trunc(x) is formed.
  if (std::isinf(x)) return std::numeric_limits<long double>::quiet_NaN();
  // Zero and negative values: from Gamma(y), y = x - trunc(x) + 2 in (1, 2], divide 2 - m
  // times by y - 1, lowering y each time. Zero and the negative integers meet a zero divisor.
  const long double m = truncl(x);
  // For x = -1.5, m is -1 and y is 1.5, so count is 3 and the divisors are 0.5, -0.5 and -1.5,
  // giving about 2.363.
  long double y = x - m + c_2;
  long double r = gamma_fn(y);
  const long double count = c_2 - m;
  const long long total = steps_of(count);
  long long done = 0;
  while (done < total) {
    r = r / (y - c_1);
    y = y - c_1;
    ++done;
    if (r == c_0 || !std::isfinite(r)) break;
  }
  // Once r is zero or infinite, every divisor left is negative and only flips its sign.
  const long double left = count - static_cast<long double>(done);
  if (left > c_0 && !std::isnan(r) && fmodl(left, c_2) != c_0) r = -r;
  return r;
}

// ---------------------------------------------------------------------------------------
// Conductor ratio

long double tube_bessel_ratio(long double u, long double v) {
  const long double y0u = bessel_yn(u, 0);
  const long double y1u = bessel_yn(u, 1);
  const long double y1v = bessel_yn(v, 1);
  const long double j0u = bessel_j(u, 0);
  const long double j1u = bessel_j(u, 1);
  const long double j1v = bessel_j(v, 1);
  const long double num = j1v * y0u - j0u * y1v;
  long double den = j1u * y1v - y1u * j1v;
  // When u equals v both products coincide and the difference is zero; the tiny divisor yields a
  // huge finite ratio instead of a division by zero.
  if (den == c_0) den = 1e-100L;
  return num / den;
}

// ---------------------------------------------------------------------------------------
// Chebyshev functions

long double chebyshev_t(long double x, int n) {
  const bool odd = n % 2 != 0;
  // The values at 1, -1 and 0 are returned exactly, free of rounding from the inverse cosine. At 0
  // the even orders alternate: order 2 gives -1, order 4 gives 1.
  if (x == c_1) return c_1;
  if (x == c_m1) return odd ? c_m1 : c_1;
  if (x == c_0) {
    if (odd) return c_0;
    return ((n / 2) % 2 != 0) ? c_m1 : c_1;
  }
  if (absl(x) < c_1)
    return std::cos(static_cast<double>(static_cast<long double>(n) * acosl_safe(x)));
  const long double c = coshl_c(static_cast<long double>(n) * acoshl_safe(absl(x)));
  return (x < c_0 && odd) ? -c : c;
}

// Undoes chebyshev_t by dividing the angle instead of multiplying it: x = 7 with n = 2 gives 2,
// since T_2(2) = 7. n must not be zero, because the angle is divided by it.
long double chebyshev_inverse(long double x, int n) {
  if (x == c_1) return c_1;
  if (absl(x) < c_1)
    return std::cos(static_cast<double>(acosl_safe(x) / static_cast<long double>(n)));
  const long double c = coshl_c(acoshl_safe(absl(x)) / static_cast<long double>(n));
  return (x < c_0 && n % 2 != 0) ? -c : c;
}

// ---------------------------------------------------------------------------------------
// Complete elliptic integrals

const long double* elliptic_table_u() { return table_u.data(); }
const long double* elliptic_table_k() { return table_k.data(); }

// Forward, x is the modulus and K is returned; with inverse set, x is a value of K and the modulus
// is returned.
long double elliptic_k_core(long double x, bool slope, bool inverse) {
  elliptic_state& state = elliptic_cache();
  if (inverse) {
    // The stored coefficients may belong to the forward table, whose columns are swapped here, so
    // a rebuild is forced.
    state.recompute = 1;
    const long double u = spline_interpolate_ex(x, elliptic_table_rows, table_k.data(),
                                                table_u.data(), state.recompute, 2, state.cursor,
                                                state.b, state.c, state.d, false);
    state.recompute = 1;  // the next forward reading rebuilds its own coefficients
    return c_1 - pow10l(-u);
  }
  const long double k = absl(x);
  if (k == c_0) return pi_2;
  if (k >= c_1) return dbl_huge;
  // Within 1e-10 of 1: the logarithmic form, returned unchanged for a slope request too (no
  // derivative is defined this close to 1; the value itself is what the slope callers get).
  if (k > c_1 - 1e-10L) return logl_safe(c_16 / (c_1 - k * k)) / c_2;
  // The power series converges slowly near 1, so the table takes over. Its coordinate is 2 at k =
  // 0.99 and approaches 10 at the logarithmic limit above.
  if (k >= 0.99L) {
    const long double u = -log10l_safe(c_1 - k);
    const long double r = spline_interpolate_ex(u, elliptic_table_rows, table_u.data(),
                                                table_k.data(), state.recompute, 2, state.cursor,
                                                state.b, state.c, state.d, slope);
    if (!slope) return r;
    // The spline slope is dK/du; du/dk = 1 / ((1 - k) ln 10) turns it into dK/dk.
    return r / ((c_1 - k) * ln10);
  }
  k_series series(k * k);
  long double c = c_1_2;
  for (int i = 3; i < series_pass_limit; i += 2) {
    c = c * static_cast<long double>(i) / static_cast<long double>(i + 1);
    const long double term = series.step(c);
    if (i >= 20 && absl(term) <= 1e-20L * absl(series.s)) break;
  }
  return pi_2 * series.s;
}

long double elliptic_k(long double k) { return elliptic_k_core(k, false, false); }

// The slope flag takes effect only in the table range from 0.99 up; below it the series returns K
// itself. elliptic_k_slope therefore calls this only from 0.99 and differentiates the series
// itself below that.
long double elliptic_k_with_slope(long double k, bool slope) {
  return elliptic_k_core(k, slope, false);
}

long double elliptic_k_complement(long double k) {
  return elliptic_k(sqrtl_signed(c_1 - k * k));
}

long double elliptic_k_slope(long double k) {
  // K is even in k, so its slope is odd: the sign is removed here and restored at the end.
  const bool negative = k < c_0;
  k = absl(k);
  if (k == c_0) return c_0;
  if (k >= c_1) return dbl_huge;  // the fixed value, whatever the sign of k
  long double r;
  if (k >= 0.99L) {
    r = elliptic_k_with_slope(k, true);
  } else {
    const long double k2 = k * k;
    long double c = c_1_2;
    long double p = k;
    long double s = k / c_2;
    for (int i = 3; i < series_pass_limit; i += 2) {
      c = c * static_cast<long double>(i) / static_cast<long double>(i + 1);
      p = p * k2;
      // Differentiating c^2 k^(i+1) brings down the factor i + 1. With i = 3, c is 3/8 and the
      // term is (9/16) k^3, following the k/2 that starts the sum.
      const long double term = c * c * p * static_cast<long double>(i + 1);
      s = s + term;
      if (i >= 10 && absl(term) <= 1e-20L * absl(s)) break;
    }
    r = pi_2 * s;
  }
  return negative ? -r : r;
}

long double elliptic_k_complement_slope(long double k) {
  if (k >= c_1) return c_0;
  if (k == c_0) return minus_dbl_huge;
  const long double kp = sqrtl_safe(c_1 - k * k);
  // Chain rule through kp = sqrt(1 - k^2), whose derivative is -k/kp.
  return -elliptic_k_slope(kp) * k / kp;
}

long double elliptic_k_ratio(long double k) {
  if (k >= c_1) return c_0;
  if (k <= c_0) return dbl_huge;
  // Below about 0.1411 the complementary modulus exceeds 0.99, so at either end one of the two
  // integrals belongs to the table. Between them both series converge well enough to be summed
  // together.
  if (k > 0.99L || k < 0.1411L) return elliptic_k_complement(k) / elliptic_k(k);
  const long double m = k * k;
  k_series first(m);
  k_series second(c_1 - m);
  long double c = c_1_2;
  for (int i = 3; i < 10000; i += 2) {
    c = c * static_cast<long double>(i) / static_cast<long double>(i + 1);
    const long double t1 = first.step(c);
    const long double t2 = second.step(c);
    if (!(t1 > 1e-20L * first.s || t2 > 1e-20L * second.s || i < 10)) break;
  }
  // The factor pi/2 left out of both sums cancels.
  return second.s / first.s;
}

long double elliptic_k_ratio_slope(long double k) {
  const long double kk = elliptic_k(k);
  const long double kc = elliptic_k_complement(k);
  return (kk * elliptic_k_complement_slope(k) - kc * elliptic_k_slope(k)) / (kk * kk);
}

long double elliptic_k_inverse(long double v) {
  if (v == pi_2) return c_0;
  // Inverts K = ln(16 / (1 - k^2)) / 2, the same form elliptic_k_core uses closest to 1.
  if (v > c_12) return sqrtl_safe(c_1 - c_16 / expl_clamped(c_2 * v));
  if (v > 2.3L) return elliptic_k_core(v, false, true);
  // Newton's method from the root of the series cut after k^4: (9pi/128) m^2 + (pi/8) m +
  // (pi/2 - v) = 0 in m = k^2.
  const long double a = c_9 * pi / c_128;
  const long double b = pi / c_8;
  const long double c = pi_2 - v;
  const long double disc = b * b - c_4 * a * c;
  long double k = c_10;
  if (disc > c_0) {
    const long double m = (-b + sqrtl_safe(disc)) / (c_2 * a);
    if (m >= c_0) k = sqrtl_safe(m);
  }
  for (int step = 0; step < 499; ++step) {
    const long double delta = (elliptic_k(k) - v) / elliptic_k_slope(k);
    long double next = k - delta;
    // Keeps an iterate inside (0, 1): a step may fall no lower than k/100 and may cover at most
    // one sixth of the distance to 1. From k = 0.6 the next value lies between 0.006 and about
    // 0.667.
    const long double bound1 = k / c_100;
    const long double bound2 = c_1 - (c_1 - k) * c_5 / c_6;
    const long double lo = bound1 < bound2 ? bound1 : bound2;
    const long double hi = bound1 < bound2 ? bound2 : bound1;
    if (next < lo) next = lo;
    if (next > hi) next = hi;
    k = next;
    // Tests the raw step, not the limited one, so a clamped iteration goes on. The negated
    // comparison also ends the loop on a NaN.
    if (!(absl(delta) > 1e-17L)) break;
  }
  return k;
}

long double elliptic_modulus_from_ratio(long double r) {
  // Equal integrals mean k equals its complement, 1/sqrt(2). Leaving here also keeps a, the
  // divisor below, from being zero.
  if (r == c_1) return sqrt2_2;
  const long double q = c_9 / c_64;
  // Starting value: both K series are cut after m^2 and K' = r K is solved as a quadratic in m =
  // k^2, with q = 9/64 the coefficient of m^2.
  const long double a = q * (c_1 - r);
  const long double b = -(r + c_1) / c_4 - c_2 * q;
  const long double c = q + 1.25L - r;
  const long double disc = b * b - c_4 * a * c;
  long double k = sqrt2_2;
  if (disc > c_0) {
    long double m = -(b + sqrtl_safe(disc)) / (c_2 * a);
    if (m >= c_0) {
      k = sqrtl_safe(m);
    } else {
      m = (sqrtl_safe(disc) - b) / (c_2 * a);
      if (m > c_0) k = sqrtl_safe(m);
    }
  }
  if (k < c_1_10) k = c_1_10;
  if (k > c_9_10) k = c_9_10;
  // A large ratio means a small k, where K is close to pi/2. K' is then about r pi/2, and
  // inverting it gives the complementary modulus s.
  if (r > 10.1L) {
    const long double s = elliptic_k_inverse(r * pi_2);
    return sqrtl_safe(c_1 - s * s);
  }
  // The opposite end: k is near 1 and K' is close to pi/2, so K is about (pi/2)/r.
  if (r < 0.099L) return elliptic_k_inverse(pi_2 / r);
  for (int step = 0; step < 499; ++step) {
    long double slope = elliptic_k_ratio_slope(k);
    // Enlarging the slope shortens the steps if the iteration keeps swinging. The factors
    // accumulate to 2, 8 and finally 80.
    if (step >= 50) slope *= c_2;
    if (step >= 100) slope *= c_4;
    if (step >= 200) slope *= c_10;
    long double delta = (elliptic_k_ratio(k) - r) / slope;
    const long double near_end = absl(k) < absl(c_1 - k) ? absl(k) : absl(c_1 - k);
    // A step covers at most three quarters of the distance to the nearer of 0 and 1, so at k = 0.9
    // it is limited to 0.075.
    long double h = c_3_4 * near_end;
    if (h > c_3_4) h = c_3_4;
    if (delta > h) delta = h;
    if (delta < -h) delta = -h;
    k = k - delta;
    if (k < 1e-18L) k = 1e-18L;
    if (k > c_1 - 1e-19L) k = c_1 - 1e-19L;
    if (!(absl(delta) > 1e-17L)) break;
  }
  return k;
}

long double jacobi_sn(long double u, long double k) {
  if (u == c_0) return c_0;
  if (absl(k) < 1e-7L) return std::sin(static_cast<double>(u));
  if (absl(k - c_1) < 1e-12L) return tanhl_c(u);
  // Reciprocal modulus rule; 1/k is below 1, so this recurses once.
  if (k > c_1) return jacobi_sn(k * u, c_1 / k) / k;
  const long double kk = elliptic_k(k);
  const long double kc = elliptic_k_complement(k);
  const long double a = pi * kk / kc;
  const long double w = u / (c_2 * kk);
  long double p = tanhl_c(a * w) / sqrt_abs(k);
  for (int i = 1; i <= 100000; ++i) {
    const long double li = static_cast<long double>(i);
    // Factors with i below |w| are negative, so the stopping test cannot succeed before the
    // product has passed the zeros lying between 0 and u.
    const long double t = tanhl_c(a * (li + w)) * tanhl_c(a * (li - w));
    p = p * t;
    if (!(absl(t - c_1) > 1e-18L)) break;
  }
  // Rounding in the product can push the result just past 1 in size, so it is cut back to the
  // range of sn.
  if (p > c_1) p = c_1;
  if (p < c_m1) p = c_m1;
  return p;
}

// ---------------------------------------------------------------------------------------
// Table interpolation

namespace {

struct spline_store {
  long double b[spline_capacity];
  long double c[spline_capacity];
  long double d[spline_capacity];
};

spline_store& shared_spline_store() {
  static spline_store store{};
  return store;
}

// Natural cubic spline through the n points. The textbook work arrays (mu, z) are kept in
// d and c until the back substitution overwrites them, so no further storage is needed.
void build_spline(int n, const long double* xs, const long double* ys, long double* b,
                  long double* c, long double* d) {
  // The zeros are also the start values of the sweep, and they cover tables of two points, for
  // which the sweep does not run.
  for (int i = 0; i < n; ++i) b[i] = c[i] = d[i] = c_0;
  // Forward sweep: mu_i into d[i], z_i into c[i]; mu_0 = z_0 = 0.
  for (int i = 1; i <= n - 2; ++i) {
    const long double h_prev = xs[i] - xs[i - 1];
    const long double h = xs[i + 1] - xs[i];
    const long double hh = h_prev * h;
    // Three times the difference of the two neighbouring chord slopes, written over a common
    // denominator.
    const long double alpha =
        hh == c_0 ? 1e300L
                  : c_3 * (ys[i + 1] * h_prev - ys[i] * (xs[i + 1] - xs[i - 1]) + ys[i - 1] * h) /
                        hh;
    const long double l = c_2 * (xs[i + 1] - xs[i - 1]) - h_prev * d[i - 1];
    d[i] = h / l;
    c[i] = (alpha - h_prev * c[i - 1]) / l;
  }
  c[n - 1] = c_0;
  for (int j = n - 2; j >= 0; --j) {
    const long double h = xs[j + 1] - xs[j];
    // Going down from the end, c[j + 1] is already final while d[j] still holds mu_j. This line
    // must read it before d[j] is overwritten below.
    c[j] = c[j] - d[j] * c[j + 1];
    b[j] = (ys[j + 1] - ys[j]) / h - h * (c[j + 1] + c_2 * c[j]) / c_3;
    d[j] = (c[j + 1] - c[j]) / (c_3 * h);
  }
}

}  // namespace

// The abscissae must be monotone, rising or falling. Method 1 is linear and leaves b, c and d
// alone; any other method is cubic and needs n entries in each. Outside the table the end ordinate
// is returned, even for a slope request. The caller owns recompute and cursor and must set
// recompute when the table changes.
long double spline_interpolate_ex(long double x, int n, const long double* xs,
                                  const long double* ys, unsigned char& recompute, int method,
                                  int& cursor, long double* b, long double* c, long double* d,
                                  bool slope) {
  if (n < 1) return c_0;  // an empty table has nothing to read
  if (n == 1) return ys[0];
  int at = recompute ? 0 : cursor;
  // A cursor left over from a longer table is pulled back into range.
  if (at < 0) at = 0;
  if (at > n - 1) at = n - 1;
  const bool ascending = xs[n - 1] > xs[0];
  // before(x, a): x lies before abscissa a in the table's direction.
  auto before = [ascending](long double v, long double a) { return ascending ? v < a : v > a; };
  auto after = [ascending](long double v, long double a) { return ascending ? v > a : v < a; };
  if (at < n - 1 && after(x, xs[at + 1])) {
    while (at <= n - 2 && after(x, xs[at + 1 < n - 1 ? at + 1 : n - 1])) ++at;
    if (at >= n - 1) {
      // The returns at the table ends leave recompute set, so the coefficients are built only by
      // the first reading that falls inside.
      cursor = n - 1;
      return ys[n - 1];
    }
  } else if (before(x, xs[at])) {
    while (at >= 0 && before(x, xs[at > 0 ? at : 0])) --at;
    if (at < 0) {
      cursor = 0;
      return ys[0];
    }
  } else if (at == n - 1) {
    cursor = n - 1;
    return ys[n - 1];
  }
  cursor = at;
  if (method == 1) {
    // Cleared without building any coefficients: a caller that then switches to the cubic method
    // on this table must set recompute again.
    recompute = 0;
    if (xs[at + 1] == xs[at]) return c_0;
    return ys[at] + (x - xs[at]) * (ys[at + 1] - ys[at]) / (xs[at + 1] - xs[at]);
  }
  if (recompute) {
    build_spline(n, xs, ys, b, c, d);
    recompute = 0;
  }
  const long double dx = x - xs[at];
  if (slope) return b[at] + dx * (c_2 * c[at] + c_3 * d[at] * dx);
  return ys[at] + dx * (b[at] + dx * (c[at] + dx * d[at]));
}

// Equal neighbours are accepted, and a NaN fails because the comparison is negated.
bool spline_abscissae_monotone(int n, const long double* xs) {
  if (n < 2) return true;
  const bool ascending = xs[n - 1] > xs[0];
  for (int i = 0; i + 1 < n; ++i)
    if (!(ascending ? xs[i + 1] >= xs[i] : xs[i + 1] <= xs[i])) return false;
  return true;
}

int spline_start_cursor(long double x, int n, const long double* xs) {
  if (n < 2 || x != x) return 0;
  const bool ascending = xs[n - 1] > xs[0];
  auto after = [ascending](long double v, long double a) { return ascending ? v > a : v < a; };
  // The lookup walks from 0 to the first point j >= 1 that x is not after (the interval j - 1),
  // or to the last point when there is none; on monotone abscissae "not after" holds from j on.
  int lo = 1, hi = n;
  // With abscissae 0, 1, 2, 3 and x = 1.5, hi drops to 2, then lo rises to 2, and the result is
  // interval 1. Past the end lo reaches n and the last point, 3, is returned.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (!after(x, xs[mid]))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo - 1;
}

long double spline_interpolate_work(long double x, int n, const long double* xs,
                                    const long double* ys, unsigned char& recompute, int method,
                                    int& cursor, long double* b, long double* c, long double* d) {
  return spline_interpolate_ex(x, n, xs, ys, recompute, method, cursor, b, c, d, false);
}

long double spline_interpolate(long double x, int n, const long double* xs, const long double* ys,
                               unsigned char& recompute, int method, int& cursor) {
  // The shared store holds spline_capacity coefficients: a longer table is refused.
  if (n > spline_capacity && method != 1) return c_0;
  // The store holds the coefficients of whichever table was built last. A caller alternating
  // between cubic tables must set recompute at each change or use spline_interpolate_work with its
  // own arrays.
  spline_store& store = shared_spline_store();
  return spline_interpolate_ex(x, n, xs, ys, recompute, method, cursor, store.b, store.c,
                               store.d, false);
}

// Real special functions: Bessel functions of the first and second kind, the gamma
// function, Chebyshev values, complete elliptic integrals with their inverses, Jacobi's sn,
// and the table interpolator (linear or natural cubic spline) behind several of them.
//
// Every function is a free function on 80-bit extended reals; none raises. The only state
// is the coefficient cache of spline_interpolate and the cache of the elliptic table, both
// shared and unlocked: call them from one thread (spline_interpolate_work with caller-owned
// coefficients serves any thread).
#pragma once

// J_n(x), or I_n(x) when `modified` is set.
long double bessel(long double x, int n, bool modified);
long double bessel_j(long double x, int n);
long double bessel_i(long double x, int n);
// J_nu(x) for a real order.
long double bessel_jv(long double x, long double nu);
// Y_n(x) for an integer order; the small-argument series given jn = J_n(x); 1 + 1/2 + ... + 1/n.
long double bessel_yn(long double x, int n);
long double bessel_yn_series(long double x, long double jn, int n);
long double harmonic_number(int n);
// Y_nu(x) for a real order.
long double bessel_yv(long double x, long double nu);

// Gamma function; gamma_int(n) = (n - 1)! as an extended value.
long double gamma_fn(long double x);
long double gamma_int(int n);

// (J1(v) Y0(u) - J0(u) Y1(v)) / (J1(u) Y1(v) - Y1(u) J1(v)); a zero denominator becomes 1e-100.
long double tube_bessel_ratio(long double u, long double v);

// T_n(x), and the y with T_n(y) = x on the principal branch.
long double chebyshev_t(long double x, int n);
long double chebyshev_inverse(long double x, int n);

// Complete elliptic integral of the first kind K(k) and relatives. `inverse` makes
// elliptic_k_core read a value of K (above 2.3) back to its modulus.
long double elliptic_k_core(long double x, bool slope, bool inverse);
long double elliptic_k(long double k);
long double elliptic_k_with_slope(long double k, bool slope);
long double elliptic_k_complement(long double k);        // K'(k) = K(sqrt(1 - k^2))
long double elliptic_k_slope(long double k);             // dK/dk
long double elliptic_k_complement_slope(long double k);  // dK'/dk
long double elliptic_k_ratio(long double k);             // K'(k) / K(k)
long double elliptic_k_ratio_slope(long double k);       // d(K'/K)/dk
long double elliptic_k_inverse(long double v);           // k with K(k) = v
long double elliptic_modulus_from_ratio(long double r);  // k with K'(k)/K(k) = r
// Jacobi elliptic function sn(u, k) with modulus k.
long double jacobi_sn(long double u, long double k);

// The elliptic table read by elliptic_k_core: abscissae u = -log10(1 - k) and ordinates K(k).
inline constexpr int elliptic_table_rows = 104;
const long double* elliptic_table_u();
const long double* elliptic_table_k();

// Interpolation of y(x) in the table (xs[i], ys[i]), i = 0 .. n-1, xs strictly ascending or
// strictly descending. `method` 1 is linear, anything else the natural cubic spline.
// `recompute` must be set whenever the table changed; the call clears it after rebuilding
// the spline coefficients. `cursor` remembers the interval between calls. Outside the table
// the end ordinates are returned.
inline constexpr int spline_capacity = 10004;
// With the function's own coefficient store (shared by every caller; n <= spline_capacity).
long double spline_interpolate(long double x, int n, const long double* xs, const long double* ys,
                               unsigned char& recompute, int method, int& cursor);
// With caller-owned coefficient arrays b, c, d of at least n values each.
long double spline_interpolate_work(long double x, int n, const long double* xs,
                                    const long double* ys, unsigned char& recompute, int method,
                                    int& cursor, long double* b, long double* c, long double* d);
// Whether the abscissae never turn back (non-decreasing from a first point below the last,
// non-increasing otherwise; no NaN): spline_start_cursor holds for the table.
bool spline_abscissae_monotone(int n, const long double* xs);
// The cursor a lookup of x starting at the table's first point settles on, by bisection: a
// lookup given it answers as one given cursor 0, for a table of monotone abscissae.
int spline_start_cursor(long double x, int n, const long double* xs);
// The same; returns the spline's first derivative instead of its value when `slope` is set.
long double spline_interpolate_ex(long double x, int n, const long double* xs,
                                  const long double* ys, unsigned char& recompute, int method,
                                  int& cursor, long double* b, long double* c, long double* d,
                                  bool slope);

#include "numeric/complex_bessel.h"

#include <cmath>
#include <limits>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/special_internal.h"
#include "numeric/special.h"

namespace {

using special_internal::series_pass_limit;
using special_internal::steps_of;
using special_internal::to_int_saturated;

constexpr double euler_gamma_d = 0.5772156649015329;

bool finite(complexl z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// Hankel's asymptotic form of J_0 or J_1 (modulus above 25).
complexl bessel_hankel(complexl z, int n)
{
    const complexl z8 = c_8 * z;
    complexl p = cl_one;
    complexl q = cl_zero;
    complexl t = cl_one;
    long double previous = c_1;
    for (int j = 1; j < series_pass_limit; ++j) {
        const long double odd = static_cast<long double>(2 * j - 1);
        t = t * (odd * odd) / (static_cast<long double>(j) * z8);
        // The expansion diverges once its terms grow. Below a modulus of about 29 they start
        // growing before reaching 1e-25 of the sum; the sum stops at its smallest term there.
        const long double size = abs(t);
        if (size > previous) break;
        previous = size;
        const bool second_pair = ((j - 1) / 2) % 2 != 0;
        complexl s;
        if (n == 0) {
            s = second_pair ? t : -t;
        } else {
            const complexl u = t * static_cast<long double>(2 * j + 1) / odd;
            s = second_pair ? -u : u;
        }
        if (j % 2 != 0)
            q += s;
        else
            p += s;
        if (j >= 3 && abs(t) <= 1e-25L * abs(q)) break;
        if (!finite(p) || !finite(q)) break;
    }
    const complexl chi = z - (n == 0 ? pi_4 : three_pi_4);
    return sqrt(c_2 / (pi * z)) * (p * cos(chi) - q * sin(chi));
}

// Real order nu >= 2 or nu < 0 from the orders f + 1 and f, f = nu - floor(nu): the recurrence
// f_(m+1) = (2m/z) f_m - f_(m-1) upwards, or f_(m-1) = (2m/z) f_m - f_(m+1) downwards.
complexl by_order_recurrence(complexl z, long double nu, complexl (*f_of)(complexl, long double))
{
    const long double whole = floorl(nu);
    const long double f = nu - whole;
    complexl above = f_of(z, f + c_1);
    complexl at = f_of(z, f);
    if (nu >= c_2) {
        const long long steps = steps_of(whole - c_1);
        for (long long j = 0; j < steps; ++j) {
            const long double m = f + c_1 + static_cast<long double>(j);
            const complexl next = (c_2 * m / z) * above - at;
            at = above;
            above = next;
        }
        return above;
    }
    const long long steps = steps_of(-whole);
    for (long long j = 0; j < steps; ++j) {
        const long double m = f - static_cast<long double>(j);
        const complexl next = (c_2 * m / z) * at - above;
        above = at;
        at = next;
    }
    return at;
}

}  // namespace

complexl bessel(complexl z, int n, bool modified)
{
    if (z == cl_zero) return n == 0 ? cl_one : cl_zero;
    if (abs(z) > c_25 && (n == 0 || n == 1) && !modified) return bessel_hankel(z, n);
    if (n < 0) {
        const complexl r = bessel(z, -n, modified);
        return ((-n) % 2 != 0 && !modified) ? -r : r;
    }
    if (abs(z) > c_25 && n >= 2 && !modified) {
        complexl j0 = bessel(z, 0, false);
        complexl j1 = bessel(z, 1, false);
        for (int k = 2; k <= n; ++k) {
            const complexl jk = (c_2 * static_cast<long double>(k - 1) / z) * j1 - j0;
            j0 = j1;
            j1 = jk;
        }
        return j1;
    }
    const long double s4 = modified ? c_4 : c_m4;
    const complexl z2 = z * z;
    complexl t = cl_one;
    complexl sum = cl_one;
    for (int i = 1; i < series_pass_limit; ++i) {
        const long double li = static_cast<long double>(i);
        t = t * z2 / (s4 * li * (li + static_cast<long double>(n)));
        sum += t;
        if (i >= 3 && abs(t) < 1e-22L * abs(sum)) break;
        if (!finite(sum)) break;
    }
    if (n == 0) return sum;
    return sum * pow(z / c_2, n) / factoriall(static_cast<long double>(n));
}

complexl bessel_j(complexl z, int n) { return bessel(z, n, false); }

complexl bessel_jv(complexl z, long double nu)
{
    if (z == cl_zero) return nu == c_0 ? cl_one : cl_zero;
    if (nu == c_1_2) return sqrt(c_1 / (pi_2 * z)) * sin(z);
    if (nu == c_m1_2) return sqrt(c_1 / (pi_2 * z)) * cos(z);
    if (nu == c_3_2) return sqrt(c_1 / (pi_2 * z)) * (sinc(z) - cos(z));
    if (nu >= c_2 || nu < c_0) return by_order_recurrence(z, nu, bessel_jv);
    if (roundl_nearest(nu) == nu && nu <= c_25) return bessel_j(z, to_int_saturated(nu));
    if (abs(z) > c_25) return bessel_j(z, iroundl(nu));
    const complexl w = -(z * z) / c_4;
    complexl t = cl_one;
    complexl sum = cl_one;
    for (int i = 1; i < series_pass_limit; ++i) {
        const long double li = static_cast<long double>(i);
        t = t * w / (li * (nu + li));
        sum += t;
        if (i >= 5 && abs(t) < abs(1e-20L * sum)) break;
        if (!finite(sum)) break;
    }
    return pow(z / c_2, nu) / gamma_fn(nu + c_1) * sum;
}

complexl bessel_yn(complexl z, int n)
{
    if (z == cl_zero) return cl_zero;
    if (n < 0) {
        const complexl r = bessel_yn(z, -n);
        return (-n) % 2 != 0 ? -r : r;
    }
    if (n > 2) {
        complexl y1 = bessel_yn(z, 1);
        complexl y2 = bessel_yn(z, 2);
        for (int k = 3; k <= n; ++k) {
            const complexl yk = (c_2 * static_cast<long double>(k - 1) / z) * y2 - y1;
            y1 = y2;
            y2 = yk;
        }
        return y2;
    }
    if (abs(z) > c_0 && abs(z) <= c_25) return bessel_yn_series(z, bessel_j(z, n), n);
    const long double ln = static_cast<long double>(n);
    return (bessel_yv(z, ln - 0.001L) + bessel_yv(z, ln + 0.001L)) / c_2;
}

complexl bessel_yn_series(complexl z, complexl jn, int n)
{
    if (z == cl_zero) return cl_zero;
    if (n < 0 || n > 2) return bessel_yn(z, n);
    if (abs(z) > c_1000 && n == 0) return cl_zero;
    const complexl half = z / c_2;
    complexl finite_sum = cl_zero;
    for (int k = 0; k <= n - 1; ++k) {
        finite_sum += factoriall(static_cast<long double>(n - k - 1)) /
                      factoriall(static_cast<long double>(k)) * pow(half, 2 * k - n);
    }
    complexl sum = cl_zero;
    for (int k = 0; k < series_pass_limit; ++k) {
        const long double sign = (k % 2 != 0) ? c_m1 : c_1;
        const long double weight = sign * (harmonic_number(k) + harmonic_number(n + k)) /
                                   (factoriall(static_cast<long double>(k)) *
                                    factoriall(static_cast<long double>(n + k)));
        const complexl term = weight * pow(half, 2 * k + n);
        sum += term;
        if (k >= 5 && abs(term) <= 1e-20L * abs(sum)) break;
        if (!finite(sum)) break;
    }
    const complexl lead = (log(half) + euler_gamma_d) * jn;
    return c_2 / pi * lead - (finite_sum + sum) / pi;
}

complexl bessel_yv(complexl z, long double nu)
{
    if (z == cl_zero) return cl_zero;
    if (roundl_nearest(nu) == nu) return bessel_yn(z, to_int_saturated(nu));
    if (nu >= c_2 || nu < c_0) return by_order_recurrence(z, nu, bessel_yv);
    const double angle = static_cast<double>(nu * pi);
    return (bessel_jv(z, nu) * std::cos(angle) - bessel_jv(z, -nu)) / std::sin(angle);
}

complexl tube_bessel_ratio(complexl u, complexl v)
{
    const complexl y0u = bessel_yn(u, 0);
    const complexl y1u = bessel_yn(u, 1);
    const complexl y1v = bessel_yn(v, 1);
    const complexl j0u = bessel_j(u, 0);
    const complexl j1u = bessel_j(u, 1);
    const complexl j1v = bessel_j(v, 1);
    const complexl num = j1v * y0u - j0u * y1v;
    complexl den = j1u * y1v - y1u * j1v;
    if (den == cl_zero) den = complexl(1e-100L, c_0);
    return num / den;
}

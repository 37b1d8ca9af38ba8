#include "approx/elliptic_zeros.h"

#include <cmath>

#include "approx/spectral.h"
#include "numeric/complexp.h"
#include "numeric/constants.h"
#include "numeric/polyp.h"
#include "numeric/polyp_ops.h"
#include "numeric/precise.h"

namespace {

// The arithmetic-geometric mean of 1 and k' with the c_n = (a_{n-1} - b_{n-1}) / 2 of each step
// (formed as c^2 / 4a, without the cancellation), as the Landen recurrences use them.
struct agm_steps {
    static constexpr int max_steps = 40;
    long double a[max_steps + 1];
    long double c[max_steps + 1];
    int n = 0;

    agm_steps(long double k, long double kp)
    {
        a[0] = c_1;
        c[0] = k;
        long double b = kp;
        while (n < max_steps && std::fabs(c[n]) > 1e-22L * a[n]) {
            a[n + 1] = (a[n] + b) / c_2;
            c[n + 1] = c[n] * c[n] / (c_4 * a[n + 1]);
            b = std::sqrt(a[n] * b);
            ++n;
        }
    }

    // K(k) = pi / (2 AGM(1, k')).
    long double complete() const { return pi / (c_2 * a[n]); }
};

struct jacobi_values {
    long double sn;
    long double cn;
    long double dn;
};

// sn, cn and dn of (u, k), k' given, by the descending Landen recurrence of the amplitude.
jacobi_values jacobi(long double u, long double k, long double kp)
{
    const agm_steps m(k, kp);
    long double phi = std::ldexp(m.a[m.n] * u, m.n);
    long double previous = phi;
    for (int i = m.n; i > 0; --i) {
        previous = phi;
        phi = (phi + std::asin(m.c[i] * std::sin(phi) / m.a[i])) / c_2;
    }
    const long double dn = m.n > 0 ? std::cos(phi) / std::cos(previous - phi) : c_1;
    return {std::sin(phi), std::cos(phi), dn};
}

// The amplitudes of the last zeros computed: sn, cn and dn at u = i K / n for i = first, first + 2,
// ... < n, of the order and edge ratio they were computed for. The poles of the same design are
// taken at the same points.
struct zero_amplitudes {
    int n = 0;
    long double r = 0;
    int count = 0;
    jacobi_values at[22];
};

zero_amplitudes& last_zero_amplitudes()
{
    static zero_amplitudes z;
    return z;
}

// F(phi, k) for 0 <= phi < pi/2, k' given, by the arithmetic-geometric mean: tan(phi_{n+1} -
// phi_n) = (b_n / a_n) tan(phi_n), phi_{n+1} the value nearest 2 phi_n, F = phi_N / (2^N a_N).
long double incomplete_first_kind(long double phi, long double kp)
{
    long double a = c_1;
    long double b = kp;
    int n = 0;
    while (n < agm_steps::max_steps && std::fabs(a - b) > 1e-21L * a) {
        phi = phi + std::atan(b / a * std::tan(phi)) + pi * std::nearbyint(phi / pi);
        const long double m = (a + b) / c_2;
        b = std::sqrt(a * b);
        a = m;
        ++n;
    }
    return phi / (std::ldexp(a, n));
}

void push_pair(rootl& set, long double w)
{
    set.root[++set.or] = complexl(c_0, w);
    set.root[++set.or] = complexl(c_0, -w);
}

}  // namespace

bool elliptic_function_zeros(int n, long double r, rootl& reflection, rootl& transmission)
{
    if (n < 1 || n > 43 || !(r > c_1) || !std::isfinite(r)) return false;
    const long double k = c_1 / r;
    const long double kp = std::sqrt((r - c_1) * (r + c_1)) / r;
    const long double big_k = agm_steps(k, kp).complete();
    reflection.clear();
    transmission.clear();
    zero_amplitudes& kept = last_zero_amplitudes();
    kept.n = 0;  // none kept until every point is found
    kept.count = 0;
    if (n % 2 == 1) reflection.root[++reflection.or] = complexl(c_0, c_0);
    const int first = n % 2 == 1 ? 2 : 1;
    for (int i = first; i < n; i += 2) {
        const jacobi_values z = jacobi(static_cast<long double>(i) * big_k / n, k, kp);
        const long double s = z.sn;
        if (!(s > c_0 && s < c_1)) return false;
        push_pair(reflection, s);
        push_pair(transmission, r / s);
        kept.at[kept.count++] = z;
    }
    kept.n = n;
    kept.r = r;
    return true;
}

namespace {

// |p(j)|^2.
precise squared_magnitude_at_j(const polyp& p)
{
    const complexp v = p.evaluate(complexp(p_0, p_1));
    return v.re * v.re + v.im * v.im;
}

}  // namespace

bool elliptic_function(int n, long double r, long double sign, polyl& num, polyl& den,
                       rootl& u_roots)
{
    static rootl reflection;
    static rootl transmission;
    if (!elliptic_function_zeros(n, r, reflection, transmission)) return false;
    elliptic_function_of_zeros(reflection, transmission, sign, num, den, u_roots);
    return true;
}

void elliptic_function_of_zeros(const rootl& reflection, const rootl& transmission, long double sign,
                                polyl& num, polyl& den, rootl& u_roots)
{
    polyp d = precise_polynomial_of(transmission);
    d *= p_1 / d.co[0];
    polyp nm = precise_polynomial_of(reflection);
    // |N(j)| = |D(j)|: the square root of the ratio passes through the extended type, and so
    // does every coefficient in the end.
    const long double c =
        std::sqrt(to_long_double(squared_magnitude_at_j(d) / squared_magnitude_at_j(nm)));
    nm *= precise(sign < c_0 ? -c : c);
    num = polyl(nm);
    den = polyl(d);
    u_roots.clear();
    for (int i = 1; i <= transmission.or; i += 2) {
        const long double t = transmission.root[i].im;
        u_roots.root[++u_roots.or] = complexl(-(t * t), c_0);
    }
}

long double elliptic_log_nome(long double k, long double kp)
{
    // K'/K = AGM(1, k') / AGM(1, k).
    const agm_steps of_kp(k, kp);
    const agm_steps of_k(kp, k);
    return -pi * of_kp.a[of_kp.n] / of_k.a[of_k.n];
}

long double elliptic_modulus_of_nome(long double log_q)
{
    // Jacobi's theta functions summed until the terms no longer change the sums:
    // k = (theta2(q) / theta3(q))^2 with theta2 = 2 q^(1/4) sum_{m>=0} q^(m(m+1)) and
    // theta3 = 1 + 2 sum_{m>=1} q^(m^2).
    long double t2 = c_0;
    long double t3 = c_1;
    for (int m = 0; m < 1000; ++m) {
        const long double md = static_cast<long double>(m);
        const long double a = std::exp(log_q * md * (md + c_1));
        const long double b = m == 0 ? c_0 : c_2 * std::exp(log_q * md * md);
        const long double t2n = t2 + a;
        const long double t3n = t3 + b;
        if (m > 0 && t2n == t2 && t3n == t3) break;
        t2 = t2n;
        t3 = t3n;
    }
    const long double theta2 = c_2 * std::exp(log_q / c_4) * t2;
    const long double r = theta2 / t3;
    return r * r;
}

bool elliptic_function_poles(int n, long double r, long double e, rootl& poles)
{
    if (n < 1 || n > 43 || !(r > c_1) || !std::isfinite(r) || !(e > c_0) || !std::isfinite(e))
        return false;
    const long double k = c_1 / r;
    const long double kp = std::sqrt((r - c_1) * (r + c_1)) / r;
    // The discrimination k1 of the degree equation, q(k1) = q(k)^n, and its complement.
    const long double nd = static_cast<long double>(n);
    const long double k1 = elliptic_modulus_of_nome(nd * elliptic_log_nome(k, kp));
    if (!(k1 > c_0 && k1 < c_1)) return false;
    const long double k1p = std::sqrt((c_1 - k1) * (c_1 + k1));
    // v = K F(atan(1/e), k1') / (n K(k1)): the poles are j sn(u + jv, k) at the zeros' u.
    const long double big_k = agm_steps(k, kp).complete();
    const long double big_k1 = agm_steps(k1, k1p).complete();
    const long double v =
        big_k * incomplete_first_kind(std::atan(c_1 / e), k1) / (nd * big_k1);
    const jacobi_values w = jacobi(v, kp, k);
    poles.clear();
    if (n % 2 == 1) poles.root[++poles.or] = complexl(-w.sn / w.cn, c_0);
    const int first = n % 2 == 1 ? 2 : 1;
    // The zeros of this order and ratio computed last hold the amplitudes at these points.
    const zero_amplitudes& kept = last_zero_amplitudes();
    const bool same_points = kept.n == n && kept.r == r && kept.count == (n - first + 1) / 2;
    for (int i = first, j = 0; i < n; i += 2, ++j) {
        const jacobi_values z = same_points ? kept.at[j] : jacobi(static_cast<long double>(i) * big_k / n, k, kp);
        const long double d = z.dn * w.sn;
        const long double den = (c_1 - d) * (c_1 + d);
        const long double re = -z.cn * z.dn * w.sn * w.cn / den;
        const long double im = z.sn * w.dn / den;
        poles.root[++poles.or] = complexl(re, im);
        poles.root[++poles.or] = complexl(re, -im);
    }
    return true;
}

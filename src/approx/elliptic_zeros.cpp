#include "approx/elliptic_zeros.h"

#include <cmath>

#include "approx/spectral.h"
#include "numeric/complexp.h"
#include "numeric/constants.h"
#include "numeric/polyp.h"
#include "numeric/polyp_ops.h"
#include "numeric/precise.h"

namespace {

// sn(u, k) with k' given, by the arithmetic-geometric mean and the descending Landen
// recurrence of the amplitude; complete_k receives K(k).
long double sn_by_agm(long double u, long double k, long double kp, long double& complete_k)
{
    constexpr int max_steps = 40;
    long double a[max_steps + 1];
    long double c[max_steps + 1];
    a[0] = c_1;
    long double b = kp;
    c[0] = k;
    int n = 0;
    while (n < max_steps && std::fabs(c[n]) > 1e-22L * a[n]) {
        a[n + 1] = (a[n] + b) / c_2;
        c[n + 1] = c[n] * c[n] / (c_4 * a[n + 1]);  // (a - b) / 2 without the cancellation
        b = std::sqrt(a[n] * b);
        ++n;
    }
    complete_k = pi / (c_2 * a[n]);
    if (u == c_0) return c_0;
    long double phi = std::ldexp(a[n] * u, n);
    for (int i = n; i > 0; --i) phi = (phi + std::asin(c[i] * std::sin(phi) / a[i])) / c_2;
    return std::sin(phi);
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
    long double big_k = c_0;
    sn_by_agm(c_0, k, kp, big_k);
    reflection.clear();
    transmission.clear();
    if (n % 2 == 1) reflection.root[++reflection.or] = complexl(c_0, c_0);
    const int first = n % 2 == 1 ? 2 : 1;
    for (int i = first; i < n; i += 2) {
        long double unused = c_0;
        const long double s = sn_by_agm(static_cast<long double>(i) * big_k / n, k, kp, unused);
        if (!(s > c_0 && s < c_1)) return false;
        push_pair(reflection, s);
        push_pair(transmission, r / s);
    }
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
    polyp d = precise_polynomial_of(transmission);
    d *= p_1 / d.co[0];
    polyp nm = precise_polynomial_of(reflection);
    // |N(j)| = |D(j)|: the square root of the ratio passes through the extended type, and so
    // does every coefficient in the end.
    const long double c = std::sqrt(to_long_double(squared_magnitude_at_j(d) / squared_magnitude_at_j(nm)));
    nm *= precise(sign < c_0 ? -c : c);
    num = polyl(nm);
    den = polyl(d);
    u_roots.clear();
    for (int i = 1; i <= transmission.or; i += 2) {
        const long double t = transmission.root[i].im;
        u_roots.root[++u_roots.or] = complexl(-(t * t), c_0);
    }
    return true;
}

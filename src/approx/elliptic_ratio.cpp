// Elliptic stop-band ratio from order, ripple and attenuation.

#include "approx/elliptic_ratio.h"

#include <cmath>

#include "approx/main_window_controls.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "platform/controls_reading.h"

namespace {

// The arithmetic-geometric mean of 1 and x (0 < x <= 1).
long double agm_of_one(long double x)
{
    long double a = c_1;
    long double b = x;
    for (int i = 0; i < 64 && a != b; ++i) {
        const long double m = (a + b) / c_2;
        b = std::sqrt(a * b);
        a = m;
    }
    return a;
}

// ln q of the modulus k (0 < k < 1): q = exp(-pi K'(k)/K(k)), with K(k) = pi / (2 AGM(1, k')).
// k' comes from (1 - k)(1 + k), so a modulus near 0 or 1 keeps its digits.
long double log_nome(long double k)
{
    const long double kp = std::sqrt((c_1 - k) * (c_1 + k));
    return -pi * agm_of_one(kp) / agm_of_one(k);
}

// The modulus of the nome q (0 < q < 1) from Jacobi's theta functions, summed until the terms
// no longer change the sums: k = (theta2(q) / theta3(q))^2 with
// theta2 = 2 q^(1/4) sum_{m>=0} q^(m(m+1)) and theta3 = 1 + 2 sum_{m>=1} q^(m^2).
long double modulus_of_nome(long double log_q)
{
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

}  // namespace

bool elliptic_stopband_ratio(int n, long double& out, bool evenor, long double Ap,
                             long double As)
{
    if (n < 1) return false;
    const long double ripple = absl(Ap);
    long double Ae = absl(As);
    const bool even = n % 2 == 0;
    const bool mod_pass = is_checked_and_visible(main_controls.EvenPass) || force_even_pass != 0;
    if ((even && (!evenor || !mod_pass)) || diplex != 0 || diplex2 != 0) Ae = Ae + ripple;

    // The discrimination k1 = sqrt((10^(Ap/10) - 1)/(10^(Ae/10) - 1)), from expm1 so that a
    // small ripple keeps its digits.
    const long double rp = std::expm1(ripple * std::log(c_10) / c_10);
    const long double rs = std::expm1(Ae * std::log(c_10) / c_10);
    const long double k1 = std::sqrt(rp / rs);
    // A zero ripple or attenuation, or an attenuation below the ripple, leaves no nome in (0, 1).
    if (!(k1 > c_0 && k1 < c_1) || !std::isfinite(k1)) return false;

    // The degree equation: q(k) = q(k1)^(1/n).
    const long double log_q = log_nome(k1) / static_cast<long double>(n);
    const long double k = modulus_of_nome(log_q);
    if (!(k > c_0 && k < c_1)) return false;
    stopband_ratio_found = 1;
    out = c_1 / k;
    return true;
}

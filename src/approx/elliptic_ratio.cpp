// Elliptic stop-band ratio from order, ripple and attenuation.

#include "approx/elliptic_ratio.h"

#include <cmath>

#include "approx/elliptic_zeros.h"
#include "approx/main_window_controls.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "platform/controls_reading.h"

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
    const long double k1p = std::sqrt((c_1 - k1) * (c_1 + k1));
    const long double log_q = elliptic_log_nome(k1, k1p) / static_cast<long double>(n);
    const long double k = elliptic_modulus_of_nome(log_q);
    if (!(k > c_0 && k < c_1)) return false;
    stopband_ratio_found = 1;
    out = c_1 / k;
    return true;
}

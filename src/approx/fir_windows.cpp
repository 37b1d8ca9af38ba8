// FIR windows.

#include "approx/fir_windows.h"

#include <cmath>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/special.h"

long double fir_window_value(int ftype, int n, int N, long double beta)
{
    const long double Nl = N;
    const long double nl = n;
    const double u = N > 0 ? static_cast<double>(c_2 * pi * nl / Nl) : 0.0;
    switch (ftype) {
    case 1:
        return c_1 - std::fabs(c_2 * nl - Nl) / (Nl + c_2);
    case 2:
        return (c_1 - std::cos(u)) / c_2;
    case 3:
        return 0.54L - 0.46L * std::cos(u);
    case 4:
        return 0.42L - 0.5L * std::cos(u) + 0.08L * std::cos(2 * u);
    case 5:
        return 0.35875L - 0.48829L * std::cos(u) + 0.14128L * std::cos(2 * u) - 0.01168L * std::cos(3 * u);
    case 6: {
        const long double a = Nl / c_2;
        const long double r = a * a - (nl - a) * (nl - a);
        const long double arg = a > c_0 ? (beta / a) * sqrtl_safe(r > c_0 ? r : c_0) : c_0;
        return bessel_i(arg, 0) / bessel_i(beta, 0);
    }
    default:
        return c_1;
    }
}

std::vector<long double> dolph_chebyshev_window(int N, long double atten_db)
{
    std::vector<long double> w(static_cast<std::size_t>(N + 1), c_1);
    if (N <= 0) return w;
    // The spectrum about the centre tap is A(w) = T_N(x0 cos(w/2)), a cosine series in
    // phi = w/2 of the orders m = N, N - 2, ...: A = sum c_m cos(m phi), where c_m is twice the
    // tap at distance m/2 from the centre (the centre tap itself for m = 0). Its coefficients
    // come exactly from N + 1 Chebyshev nodes phi_k = pi (k + 1/2)/(N + 1) (the quadrature is
    // exact for cosine series up to order 2N + 1).
    const long double r = pow10l(atten_db / 20);
    const long double x0 = chebyshev_inverse(r, N);
    const int P = N + 1;
    std::vector<long double> values(static_cast<std::size_t>(P));
    std::vector<long double> phi(static_cast<std::size_t>(P));
    for (int k = 0; k < P; ++k) {
        phi[static_cast<std::size_t>(k)] = pi * (k + c_1_2) / P;
        values[static_cast<std::size_t>(k)] = chebyshev_t(x0 * std::cos(phi[static_cast<std::size_t>(k)]), N);
    }
    for (int n = 0; n <= N; ++n) {
        const int m = std::abs(2 * n - N);
        long double c = c_0;
        for (int k = 0; k < P; ++k)
            c += values[static_cast<std::size_t>(k)] * std::cos(m * phi[static_cast<std::size_t>(k)]);
        c /= P;
        // c_m = (2/P) sum A cos(m phi) for m > 0, (1/P) sum A for m = 0; the tap is c_m/2, or
        // c_0 at the centre.
        w[static_cast<std::size_t>(n)] = c;
    }
    return w;
}

// Jacobi's sn and the complete elliptic integral K from the arithmetic-geometric mean, written
// independently of the library, as the outside truth of the Elliptic prototype tests.
#pragma once

#include <cmath>
#include <vector>

namespace elliptic_reference {

// K(k) = pi / (2 AGM(1, k')).
inline long double complete_k(long double k)
{
    long double a = 1.0L, b = std::sqrt((1.0L - k) * (1.0L + k));
    for (int i = 0; i < 64 && std::fabs(a - b) > 0.0L; ++i) {
        const long double an = (a + b) / 2.0L;
        b = std::sqrt(a * b);
        a = an;
    }
    return std::acos(-1.0L) / (2.0L * a);
}

// sn(u, k) by the descending Landen transformation (the AGM scale with the angle recovered
// backwards).
inline long double sn(long double u, long double k)
{
    std::vector<long double> a{1.0L}, c{k};
    long double b = std::sqrt((1.0L - k) * (1.0L + k));
    while (std::fabs(c.back()) > 0.0L && a.size() < 64) {
        const long double an = (a.back() + b) / 2.0L;
        const long double cn = (a.back() - b) / 2.0L;
        b = std::sqrt(a.back() * b);
        a.push_back(an);
        c.push_back(cn);
        if (cn == 0.0L) break;
    }
    const int n = static_cast<int>(a.size()) - 1;
    long double phi = std::ldexp(a[n] * u, n);
    for (int i = n; i >= 1; --i) phi = (phi + std::asin(c[i] / a[i] * std::sin(phi))) / 2.0L;
    return std::sin(phi);
}

// The arguments u_i K of the zeros of the elliptic rational function of order n: (2i - 1)/n
// for even n, 2i/n for odd n, i = 1 .. n/2.
inline std::vector<long double> zero_arguments(int n, long double K)
{
    std::vector<long double> u;
    for (int i = 1; i <= n / 2; ++i)
        u.push_back((n % 2 == 0 ? 2 * i - 1 : 2 * i) * K / static_cast<long double>(n));
    return u;
}

// The discrimination k1 = k^n prod sn^4((2i - 1) K / n, k), i = 1 .. n/2, for either parity:
// the stop-band minimum of |K| is 1/k1.
inline long double discrimination(int n, long double k)
{
    const long double K = complete_k(k);
    long double k1 = std::pow(k, static_cast<long double>(n));
    for (int i = 1; i <= n / 2; ++i)
        k1 *= std::pow(sn((2 * i - 1) * K / static_cast<long double>(n), k), 4.0L);
    return k1;
}

// The pass-band frequencies in [0, 1] where |K| reaches 1: sn(2iK/n), i = 0 .. n/2, for even n,
// sn((2i - 1)K/n), i = 1 .. (n + 1)/2, for odd n. With their mirror images they are n + 1
// points on [-1, 1].
inline std::vector<long double> ripple_peaks(int n, long double k)
{
    const long double K = complete_k(k);
    std::vector<long double> w;
    if (n % 2 == 0) {
        for (int i = 0; i <= n / 2; ++i) w.push_back(sn(2 * i * K / static_cast<long double>(n), k));
    } else {
        for (int i = 1; i <= (n + 1) / 2; ++i)
            w.push_back(sn((2 * i - 1) * K / static_cast<long double>(n), k));
    }
    return w;
}

}  // namespace elliptic_reference

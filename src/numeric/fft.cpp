// Iterative radix-2 transform: the bit-reversal permutation, then log2 N butterfly passes whose
// factors come from one table of exact angles (no accumulated rotation).

#include "numeric/fft.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "numeric/constants.h"

bool fft_in_place(std::vector<std::complex<long double>>& x, int sign)
{
    const std::size_t n = x.size();
    if (n == 0 || (n & (n - 1)) != 0) return false;
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // The factors of the longest pass; a pass of length len takes every (n / len)-th.
    std::vector<std::complex<long double>> factor(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const long double a = (sign < 0 ? -c_2 : c_2) * pi * static_cast<long double>(k) / static_cast<long double>(n);
        factor[k] = std::complex<long double>(std::cos(a), std::sin(a));
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t half = len / 2, step = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t k = 0; k < half; ++k) {
                // The product written out: the library's complex product checks for infinities.
                const std::complex<long double> f = factor[k * step], b = x[i + k + half];
                const std::complex<long double> u = x[i + k];
                const std::complex<long double> v(f.real() * b.real() - f.imag() * b.imag(),
                                                  f.real() * b.imag() + f.imag() * b.real());
                x[i + k] = u + v;
                x[i + k + half] = u - v;
            }
    }
    return true;
}

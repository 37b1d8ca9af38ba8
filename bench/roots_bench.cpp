// Cost of factoring: the roots of Butterworth and Chebyshev I polynomials (1 dB ripple) of
// degree 10, 20 and 40 in extended precision (polyl::roots, the direct entry) and in
// multi-precision (rootp::roots_of).
//
// Medians on the shared 8-core build machine (loaded), before and after the root finder lost its
// waste (out-of-line complex arithmetic in the evaluation loops, the whole result cleared on
// every call); scipy 1.10 for the same work in one run: buttap(10) with its polynomial 15 us.
//   roots_butterworth/10     232 us ->  23.6 us  (x9.8; scipy x1.6)
//   roots_butterworth/20     936 us ->  79.8 us  (x11.7)
//   roots_butterworth/40  142749 us -> 8760 us   (x16.3)
//   roots_extended/10        154 us ->  16.8 us  (x9.2)
//   roots_extended/20        692 us ->  72.6 us  (x9.5)
//   roots_extended/40     104822 us -> 7328 us   (x14.3)
#include "numeric/polyp_ops.h"
#include "numeric/root_finder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// The monic real polynomial of the poles pole(k), k = 1..n.
template <class Pole>
polyl monic_from_poles(int n, Pole pole)
{
    std::vector<std::complex<long double>> c{1.0L};
    for (int k = 1; k <= n; ++k) {
        const std::complex<long double> z = pole(k);
        std::vector<std::complex<long double>> d(c.size() + 1, 0.0L);
        for (std::size_t i = 0; i < c.size(); ++i) {
            d[i + 1] += c[i];
            d[i] -= z * c[i];
        }
        c = d;
    }
    polyl p(n);
    for (int i = 0; i <= n; ++i) p.co[i] = c[i].real();
    return p;
}

// The monic polynomial of the left-half-plane poles of a Chebyshev I filter of order n.
polyl chebyshev_denominator(int n)
{
    const long double e = sqrtl(powl(10.0L, 0.1L) - 1.0L);
    const long double a = asinhl(1.0L / e) / n;
    const long double pi = acosl(-1.0L);
    return monic_from_poles(n, [&](int k) {
        const long double t = pi * (2 * k - 1) / (2.0L * n);
        return std::complex<long double>(-sinhl(a) * sinl(t), coshl(a) * cosl(t));
    });
}

// The monic Butterworth polynomial of order n (poles on the left half of the unit circle).
polyl butterworth_denominator(int n)
{
    const long double pi = acosl(-1.0L);
    return monic_from_poles(n, [&](int k) {
        const long double t = pi * (2 * k + n - 1) / (2.0L * n);
        return std::complex<long double>(cosl(t), sinl(t));
    });
}

// scipy 1.10 on this machine (median): buttap(10) with its polynomial form 15 us.
void roots_butterworth(benchmark::State& state)
{
    const polyl p = butterworth_denominator(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rootl r = p.roots();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(roots_butterworth)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void roots_extended(benchmark::State& state)
{
    const polyl p = chebyshev_denominator(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rootl r = p.roots();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(roots_extended)->Arg(10)->Arg(20)->Arg(40);

void roots_extended_direct(benchmark::State& state)
{
    const polyl p = chebyshev_denominator(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        polyl q = p;
        rootl r = q.roots_direct();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(roots_extended_direct)->Arg(10)->Arg(20)->Arg(40);

void roots_precise(benchmark::State& state)
{
    const polyp p(chebyshev_denominator(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        rootp r = rootp::roots_of(p);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(roots_precise)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

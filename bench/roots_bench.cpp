// Cost of factoring: the roots of Butterworth and Chebyshev I polynomials (1 dB ripple) of
// degree 10, 20 and 40 in extended precision (polyl::roots, the direct entry) and in
// multi-precision (rootp::roots_of).
//
// Medians (us, CPU time) of five runs on the shared 8-core build machine (load 9 to 17), three
// builds side by side in one session: "before" the finder the speed issue measured (out-of-line
// complex arithmetic, the whole result cleared on every call, every root polished for 40 Newton
// steps and then, where the absolute value tests could not be met, the rectangle search),
// "inline" with the arithmetic inlined (same roots), "after" with a Newton run ending at the
// rounding level of its evaluation where that level lies above the acceptance value, the Newton
// division and deflation without copies, and the coefficient conditioning without logarithms far
// from its cuts.
//                          before    inline    after   after/before
//   roots_butterworth/10      241      25.5     21.1     x11.4
//   roots_butterworth/20      940      84.9     63.8     x14.7
//   roots_butterworth/40   152063      9282      188     x809
//   roots_extended/10         184      18.2     15.6     x11.8
//   roots_extended/20         834      76.8     66.4     x12.6
//   roots_extended/40      122852      8198      231     x532
// From order 10 to 40 the time grows by 8.9 (Butterworth) and 15 (Chebyshev): about n^1.6 to
// n^1.95 (cubic growth would be 64; before it was 630 and 670).
// Times only; this program states no ratio to scipy (numpy.roots is not the same work: the
// designs keep their closed-form poles and find no roots at all). bench_versus_scipy compares
// whole designs with scipy's in one run.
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

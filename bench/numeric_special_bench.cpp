// Costs of the linear solvers, the special functions and the number text.
// Each solve works on a fresh copy of its system (the solvers overwrite A and b); the copy is
// part of the measured time, as it is for every caller that needs its system again.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "numeric/linear.h"
#include "numeric/number_text.h"
#include "numeric/special.h"

namespace {

// A diagonally dominant system of order n.
template <class M, class V>
void fill_system(M& a, V& b, int n)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> d(-1, 1);
    a.clear();
    a.n = n;
    b.clear();
    b.n = n;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) a(i, j) = typename M::scalar_type(d(rng));
        a(i, i) = a(i, i) + typename M::scalar_type(n);
        b[i] = typename V::scalar_type(d(rng));
    }
}

template <class M, class V>
void BM_Solve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto original = std::make_unique<M>();
    auto work = std::make_unique<M>();
    V b0;
    fill_system(*original, b0, n);
    for (auto _ : state) {
        *work = *original;
        V b = b0;
        V x = solve(*work, b);
        benchmark::DoNotOptimize(x);
    }
}

BENCHMARK(BM_Solve<matrixl, vectorl>)->Name("solve_real")->Arg(20)->Arg(85);
BENCHMARK(BM_Solve<matrixlT, vectorlT>)->Name("solve_real_large")->Arg(159);
BENCHMARK(BM_Solve<matrixcl, vectorcl>)->Name("solve_complex")->Arg(20)->Arg(85);

void BM_InvertSmallComplex(benchmark::State& state)
{
    matrixscl original;
    vectorscl unused;
    fill_system(original, unused, 12);
    for (auto _ : state) {
        matrixscl m = original;
        benchmark::DoNotOptimize(m.invert());
    }
}
BENCHMARK(BM_InvertSmallComplex);

void BM_BesselJ(benchmark::State& state)
{
    long double x = 0.5L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bessel_j(x, 1));
        x = x < 30 ? x + 0.37L : 0.5L;
    }
}
BENCHMARK(BM_BesselJ);

void BM_EllipticK(benchmark::State& state)
{
    long double k = 0.1L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(elliptic_k(k));
        k = k < 0.999L ? k + 0.0137L : 0.1L;
    }
}
BENCHMARK(BM_EllipticK);

void BM_ParseValue(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(parse_value("4.7 kOhm"));
}
BENCHMARK(BM_ParseValue);

void BM_FormatValue(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(format_value(1234.5678L, 4, false, "Hz"));
}
BENCHMARK(BM_FormatValue);

}  // namespace

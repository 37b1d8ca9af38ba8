// Cost of the polynomial library's hot paths: response points of a rational function, products,
// rational sums and the band-pass transformation.
#include "numeric/poly.h"
#include "numeric/poly2.h"

#include <benchmark/benchmark.h>

namespace {

// A denominator of the given order with coefficients that keep every value finite.
polyl test_polynomial(int order)
{
    polyl p(order);
    for (int i = 0; i <= order; ++i) p.co[i] = 1.0L / static_cast<long double>(i + 1);
    return p;
}

void rational_response_point(benchmark::State& state)
{
    poly2l f;
    f.num = test_polynomial(static_cast<int>(state.range(0)) / 2);
    f.den = test_polynomial(static_cast<int>(state.range(0)));
    long double w = 0.1L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.evaluate(complexl(0, w)));
        w += 1e-6L;
    }
}
BENCHMARK(rational_response_point)->Arg(4)->Arg(12)->Arg(40);

void polynomial_product(benchmark::State& state)
{
    const polyl a = test_polynomial(static_cast<int>(state.range(0)));
    const polyl b = test_polynomial(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        polyl p = a;
        p *= b;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(polynomial_product)->Arg(4)->Arg(20)->Arg(100);

void rational_sum(benchmark::State& state)
{
    poly2l f;
    f.num = test_polynomial(3);
    f.den = test_polynomial(6);
    poly2l g;
    g.num = test_polynomial(2);
    g.den = test_polynomial(5);
    for (auto _ : state) {
        poly2l h = f;
        h += g;
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(rational_sum);

void lowpass_to_bandpass_image(benchmark::State& state)
{
    const polyl p = test_polynomial(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(p.lowpass_to_bandpass(0.3L));
}
BENCHMARK(lowpass_to_bandpass_image)->Arg(5)->Arg(20);

}  // namespace

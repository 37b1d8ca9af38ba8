// Cost of the polynomial library's hot paths: response points of a rational function, products,
// rational sums and the band-pass transformation.
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/sections.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// G(s) of the elliptic low pass of order 8 (0.5 dB, 60 dB), ascending powers.
poly2l elliptic_order_8()
{
    static const long double num[] = {0.08548204770423375L, 0, 0.16093373454987214L, 0, 0.10049331161463006L,
                                      0, 0.02231307148203851L, 0, 0.0009999999999999944L};
    static const long double den[] = {0.09054717746649231L, 0.3784062757401598L, 1.116459002026327L,
                                      1.804148960115043L,  3.0482435632045957L, 2.564721484056337L,
                                      3.025094171608472L,  1.136156143545604L,  1.0L};
    poly2l g;
    g.num = polyl(8);
    g.den = polyl(8);
    for (int i = 0; i <= 8; ++i) {
        g.num.co[i] = num[i];
        g.den.co[i] = den[i];
    }
    return g;
}

// The complex response of that G(s) at 500 points from 0.01 to 3 rad/s (bench_versus_scipy's
// response/500 times it beside scipy in one run; the figures below are from separate runs): the work of
// scipy.signal.freqs(b, a, worN=500 points). Beside it on the loaded machine (bench/
// scipy_reference.py): 106 to 124 us against scipy's 50 to 94 us (x1.3 to x2.4, x1.6 typical).
// With the sums on the imaginary axis adding each term to one part only (the same values bit for
// bit), two runs at load 5: before 124 / 123 us, after 69.9 / 70.0 us, scipy 62.1 / 61.3 us
// (x2.00 / x2.01 -> x1.13 / x1.14). The 500-point fill of bench_graph (magnitude, phase and the
// group delay of every section besides, on second-order sections) stays near 480 us.
void elliptic_response_500(benchmark::State& state)
{
    const poly2l g = elliptic_order_8();
    std::vector<complexl> h(500);
    for (auto _ : state) {
        for (int k = 0; k < 500; ++k) h[static_cast<std::size_t>(k)] = g.evaluate(complexl(0, 0.01L + 2.99L * k / 499));
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(elliptic_response_500)->Unit(benchmark::kMicrosecond);

// The same response through the cascade of the design's four second-order sections, as the
// response window computes it, the 500 points formed before the timing as scipy's worN array is.
// At load 15 to 19: per section a call, an out-of-line complex division and a product, 350 us
// (x5.6 of scipy's freqs); the division inline and the calls flattened, 155 us; the exact
// shortcuts of the division and the product tested only where one can apply and the powers of
// jw formed once per point for all sections (every value the same bit for bit), 124 / 131 / 132
// us beside scipy's 73.8 / 71.6 / 73.0 us in the same runs (x1.7 to x1.8).
void elliptic_cascade_response_500(benchmark::State& state)
{
    const auto m = std::make_unique<polyml>(to_sections(elliptic_order_8()));
    std::vector<complexl> s(500), h(500);
    for (int k = 0; k < 500; ++k) s[static_cast<std::size_t>(k)] = complexl(0, 0.01L + 2.99L * k / 499);
    for (auto _ : state) {
        for (std::size_t k = 0; k < 500; ++k) h[k] = m->evaluate(s[k]);
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(elliptic_cascade_response_500)->Unit(benchmark::kMicrosecond);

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

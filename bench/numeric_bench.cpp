// Cost of the hot number operations: complex and multi-precision arithmetic.
#include "numeric/complexl.h"
#include "numeric/complexp.h"
#include "numeric/precise.h"

#include <benchmark/benchmark.h>

namespace {

void complexl_multiply(benchmark::State& state)
{
    complexl z(0.75L, -1.25L);
    const complexl w(1.0000001L, 0.0000002L);
    for (auto _ : state) {
        z *= w;
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(complexl_multiply);

void complexl_divide(benchmark::State& state)
{
    complexl z(0.75L, -1.25L);
    const complexl w(1.0000001L, 0.0000002L);
    for (auto _ : state) {
        z /= w;
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(complexl_divide);

void complexl_multiply_shortcut(benchmark::State& state)
{
    complexl z(0.75L, -1.25L);
    for (auto _ : state) {
        z *= cl_i;
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(complexl_multiply_shortcut);

// Full ten-digit operands with unrelated digits (an integer mix, not a repeating fraction), so
// that no shortcut and no quick path of the digit loops applies.
precise full_digits(long double x)
{
    precise p;
    std::uint64_t state = static_cast<std::uint64_t>(x * 1000.0L) * 0x9E3779B97F4A7C15ull + 12345;
    for (int k = 1; k <= 10; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        p.digits[k] = (state >> 20) % precise::radix;
    }
    if (p.digits[1] == 0) p.digits[1] = 1;
    p.exponent = 1;
    p.digits[0] = x < 0.0L ? 1 : 0;
    return p;
}

void precise_multiply(benchmark::State& state)
{
    const precise a = full_digits(3.0L), b = full_digits(7.0L);
    for (auto _ : state) {
        precise r = a * b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(precise_multiply);

void precise_divide(benchmark::State& state)
{
    const precise a = full_digits(3.0L), b = full_digits(7.0L);
    for (auto _ : state) {
        precise r = a / b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(precise_divide);

void precise_add(benchmark::State& state)
{
    const precise a = full_digits(3.0L), b = full_digits(7.0L);
    for (auto _ : state) {
        precise r = a + b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(precise_add);

void complexp_multiply(benchmark::State& state)
{
    const complexp a(full_digits(3.0L), full_digits(-7.0L)), b(full_digits(11.0L), full_digits(13.0L));
    for (auto _ : state) {
        complexp r = a * b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(complexp_multiply);

void complexp_divide(benchmark::State& state)
{
    const complexp a(full_digits(3.0L), full_digits(-7.0L)), b(full_digits(11.0L), full_digits(13.0L));
    for (auto _ : state) {
        complexp r = a / b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(complexp_divide);

}  // namespace

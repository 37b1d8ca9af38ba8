// Cost of the hot number operations: complex and multi-precision multiply and divide.
#include "numeric/complexl.h"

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

}  // namespace

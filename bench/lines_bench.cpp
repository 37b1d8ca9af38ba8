// Builds of the impedance-to-width table: 601 closed-form microstrip points, and 61 points of
// the layered-dielectric solver of the suspended substrate (goal: under 50 ms).

#include <benchmark/benchmark.h>

#include "circuit/lines/width_table.h"

namespace {

tsub bench_substrate(int kind)
{
    tsub s;
    s.tsubtype = kind;
    s.set_permittivity(kind == 2 ? 9.8L : 3.0L);
    s.tsubh = kind == 2 ? 0.635e-3L : 0.254e-3L;
    s.tsubt = 17.5e-6L;
    s.tsubh2 = 3e-3L;
    s.tsubs = kind == 2 ? 0.0L : 0.5e-3L;
    s.update_line_constants();
    return s;
}

void build(benchmark::State& state, int kind, int n)
{
    const tsub s = bench_substrate(kind);
    width_table& w = line_width_table_state();
    for (auto _ : state) {
        benchmark::DoNotOptimize(build_width_table(w.ln_width, w.impedance, n, s));
        benchmark::ClobberMemory();
    }
    invalidate_width_table();
}

void BM_WidthTableMicrostrip(benchmark::State& state) { build(state, 2, 600); }
void BM_WidthTableSuspended(benchmark::State& state) { build(state, 5, 60); }

BENCHMARK(BM_WidthTableMicrostrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidthTableSuspended)->Unit(benchmark::kMillisecond);

}  // namespace

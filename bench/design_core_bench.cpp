// Cost of a design as the main window starts it: the prototype (K(s) and G(s) of the low-pass
// prototype) and the transfer function G(s) with its cascade and parallel sections:
//   Butterworth n = 10, Chebyshev I n = 10 (0.5 dB), elliptic n = 8 (0.5 dB, 60 dB) as a low
//   pass at 1 rad/s and as a band pass from 0.8 to 1.25 rad/s (order 16).
// Times only; this program states no ratio to scipy. bench_versus_scipy designs the same cases
// (and more orders) and times scipy's same work in the same run, printing the ratios.
#include <benchmark/benchmark.h>

#include "design_bench_support.h"

namespace {

// A design of design_bench::set_up_design; each iteration designs it afresh from cleared results.
void run(benchmark::State& state, int type, int n, bool band_pass) {
    design_bench::set_up_design(type, n, band_pass);
    if (!design_bench::design_once()) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    for (auto _ : state) {
        const bool ok = design_bench::design_once();
        benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK_CAPTURE(run, butterworth_10, 2, 10, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, chebyshev_10, 3, 10, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, elliptic_8_low_pass, 6, 8, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, elliptic_8_band_pass, 6, 8, true)->Unit(benchmark::kMicrosecond);

}  // namespace

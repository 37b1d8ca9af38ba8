// Cost of a design as the main window starts it: the prototype (K(s) and G(s) of the low-pass
// prototype) and the transfer function G(s) with its cascade sections, for the designs of the
// speed comparison with scipy (bench/scipy_design_reference.py times the same designs with
// scipy.signal.butter, cheby1 and ellip, analog, polynomial output, on the same machine):
//   Butterworth n = 10, Chebyshev I n = 10 (0.5 dB), elliptic n = 8 (0.5 dB, 60 dB) as a low
//   pass at 1 rad/s and as a band pass from 0.8 to 1.25 rad/s (order 16).
//
// Medians (us, CPU time) of five runs on the shared 8-core machine (load 9 to 17), three builds
// side by side in one session ("before": the root finder the speed issue measured; "main": its
// arithmetic inlined, and the elliptic closed forms and design checks of the main line; "after":
// main with the root finder stopping at the rounding level, the conditioning without logarithms
// far from its cuts, cascades cleared once and from one cleared section), scipy 1.10 in the same
// session, and the ratio to scipy the issue measured (before) scaled by the speed-up
// (after/before):
//                          before    main   after   scipy   after/scipy   issue's ratio -> now
//   butterworth_10            374     242     127     102       1.2          x11.7 -> x4.0
//   chebyshev_10              357     241     129     116       1.1          x11.4 -> x4.1
//   elliptic_8_low_pass       974     641     572     467       1.2          x12.5 -> x7.3
//   elliptic_8_band_pass     4381    1800    1743     361       4.8          x18.6 -> x7.4
// (scipy's butter here does more than the 15 us figure, buttap and numpy.poly, which took
// 62 us in the same session.) The designs now spend most of their time outside root finding:
// copying and clearing the 418 KB cascade records (to_parallel copies one whole), the
// transfer-function check's own root finding, the partial-fraction split, and for the elliptic
// designs the generator's iteration.
#include <benchmark/benchmark.h>

#include "design_bench_support.h"

namespace {

// A design of the type (2 Butterworth, 3 Chebyshev I, 6 elliptic) and order: 0.5 dB ripple, for
// the elliptic 60 dB in the stop band; a low pass at 1 rad/s, or a band pass from 0.8 to
// 1.25 rad/s. Each iteration designs it afresh from cleared results.
void run(benchmark::State& state, int type, int n, bool band_pass) {
    design_bench::set_up_low_pass(type, n, 1.2L);
    if (band_pass) {
        norderhi = n;
        lopas = 0;
        bpass = 1;
        bw1 = 0.8;
        bw2 = 1.25;
        bw = bw2 - bw1;
    }
    ldb = type == 6 ? 1 : 0;
    stopdb = stopdbhi = 60.0;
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

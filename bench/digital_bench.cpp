// Digital designs: equiripple FIR designs of 101 and 1001 taps and of 1001 taps with a narrow
// transition band, and the bilinear transformation of a 20-section cascade.
//
// The ratios below were read from separate runs, side by side; bench_versus_scipy (cases remez/101
// and remez/1001) times both in one run and prints the ratio.
// equiripple/101 beside scipy.signal.remez on the same work (bench/scipy_reference.py), medians
// of two runs each on the shared 8-core machine under a load of 20 to 26, so the ratio is the
// figure to read: before, the grid error in extended arithmetic with an extended cosine at every
// grid point of every pass; after, the grid's cosines, weights and desired values formed once, the
// passes in double arithmetic (two grid points per division) until the extremal set settles, then
// extended passes to confirm it (the taps are bit for bit the same).
//   before  6.03 / 4.78 ms against scipy 0.654 / 0.827 ms  (x9.2 / x5.8; the issue: x15.9)
//   after   1.20 / 1.61 ms against scipy 0.928 / 0.901 ms  (x1.3 / x1.8)
// Then, the passes in double at any length (the barycentric weights scaled to their largest)
// while the deviation or the largest error lies far above the double resolution, a set settled in
// double delivered without an extended confirmation, lost exchanges given up at once, the division
// loop without a test per term, and the frequency-sampling sums over a table of roots of unity
// instead of a cosine per term. Two runs each, load 5, beside scipy 1.10:
//   equiripple/101     before 1.13 / 1.16 ms, after 0.713 / 0.715 ms; scipy 0.699 / 0.696 ms
//                      (x1.62 / x1.67 -> x1.02 / x1.03)
//   equiripple/1001    before 360 / 354 ms, after 76.4 / 77.9 ms; scipy 63.0 / 62.6 ms
//                      (x5.7 / x5.7 -> x1.21 / x1.24)
//   equiripple_narrow  before 723 / 729 ms, after 125 / 126 ms (the taps checked on the grid
//                      besides); scipy does not converge (it gives up after 11.7 ms)
// 1001 taps with edges 0.2 and 0.22 (deviation 1.7e-15), whose transition-band samples are
// recomputed in software precision, take about 0.8 s (before: 1.8 s, and taps off by 9e-9).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "approx/bilinear.h"
#include "approx/equiripple_fir.h"
#include "numeric/polyml.h"

namespace {

void equiripple(benchmark::State& state)
{
    const int ntaps = static_cast<int>(state.range(0));
    // A transition band of 5/ntaps of the sample rate: stop-band ripples near 70 dB.
    const long double stop_edge = 0.1L + 5.0L / ntaps;
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> taps(static_cast<std::size_t>(ntaps));
    for (auto _ : state) {
        design_equiripple_fir(*work, ntaps, 20, 15, 0.1L, stop_edge, taps.data());
        benchmark::DoNotOptimize(taps.data());
    }
}
BENCHMARK(equiripple)->Arg(101)->Arg(1001)->Unit(benchmark::kMillisecond);

// 1001 taps with a transition band of 0.01 (edges 0.2 and 0.21, equal weights): the evenly spread
// start loses its way and the design starts again from the scaled optimum of shorter filters.
void equiripple_narrow(benchmark::State& state)
{
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> taps(1001);
    for (auto _ : state) {
        design_equiripple_fir(*work, 1001, 20, 1, 0.2L, 0.21L, taps.data());
        benchmark::DoNotOptimize(taps.data());
    }
}
BENCHMARK(equiripple_narrow)->Unit(benchmark::kMillisecond);

// A cascade of 20 second-order low-pass sections with spread resonances.
std::unique_ptr<polyml> cascade_of_20()
{
    auto m = std::make_unique<polyml>();
    m->npol = 20;
    m->k = 1;
    m->meml[1].param.lopas = 1;
    m->meml[1].param.cutfr = 1000;
    m->meml[1].param.tn = 1e-4;
    for (int i = 1; i <= 20; ++i) {
        const long double w = 1000.0L * (1 + 0.05L * i);
        const long double q = 0.5L + 0.3L * i;
        polysl num(0);
        num.co[0] = w * w;
        polysl den(2);
        den.co[0] = w * w;
        den.co[1] = w / q;
        den.co[2] = 1;
        m->section[i].num = num;
        m->section[i].den = den;
    }
    return m;
}

void bilinear_20_sections(benchmark::State& state)
{
    auto src = cascade_of_20();
    auto dst = std::make_unique<polyml>();
    for (auto _ : state) {
        bilinear_transform_sections(*src, *dst, 1e-4, state.range(0) != 0);
        benchmark::DoNotOptimize(dst.get());
    }
}
BENCHMARK(bilinear_20_sections)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

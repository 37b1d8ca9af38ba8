// Analysis fills: a 5001-point frequency response of a 20th-order design, a 5000-sample
// continuous time response, and the discrete time response at its sample cap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "graph/freq_response.h"
#include "graph/time_response.h"
#include "numeric/notice.h"
#include "numeric/sections.h"

namespace {

// The Butterworth low pass of order n at w0 as G(s) with its cascade and parallel forms, and
// the design entries it stands for (the fills' transfer-function driver checks them and keeps
// the function).
void butterworth(int n, long double w0)
{
    polyl den;
    den.or = 0;
    den.co[0] = 1;
    // Multiply by the sections s^2 + 2 sin(theta_k) w0 s + w0^2 (and s + w0 for odd n).
    for (int k = 0; k < n / 2; ++k) {
        const long double th = std::numbers::pi_v<long double> * (2 * k + 1) / (2 * n);
        const long double q[3] = {w0 * w0, 2 * std::sin(th) * w0, 1};
        polyl next;
        next.or = den.or + 2;
        for (int i = 0; i <= den.or; ++i)
            for (int j = 0; j < 3; ++j) next.co[i + j] += den.co[i] * q[j];
        den = next;
    }
    if (n % 2) {
        polyl next;
        next.or = den.or + 1;
        for (int i = 0; i <= den.or; ++i) {
            next.co[i] += den.co[i] * w0;
            next.co[i + 1] += den.co[i];
        }
        den = next;
    }
    polyl num;
    num.or = 0;
    num.co[0] = den.co[0];
    gs = poly2l(num, den);
    gs.val = 1;
    gs.param.cutfr = static_cast<double>(w0);
    gsmp = to_sections(gs);
    gsms = to_parallel(gsmp, gs);
    cutfr = static_cast<double>(w0);
    pass_frequency_entered = 1;
    norder = n;
    dbcut = -3.0103;
}

// The continuous frequency fill of the Butterworth low pass of the given order over points + 1
// points from low to high (logarithmic or linear).
void frequency_fill(benchmark::State& state, int order, double low, double high, bool logarithmic, int points)
{
    butterworth(order, 1);
    minf = low;
    maxf = high;
    logdef = logarithmic ? 1 : 0;
    freq_points = points;
    auto r = std::make_unique<data>();
    for (auto _ : state) {
        r->val = 0;
        fill_continuous_freq_response(*r);
        benchmark::DoNotOptimize(r->y[0][points]);
    }
}

void frequency_fill_20th_order(benchmark::State& state)
{
    frequency_fill(state, 20, 0.01, 100, true, 5000);
}
BENCHMARK(frequency_fill_20th_order)->Unit(benchmark::kMillisecond);

// The 500-point fill of an order-8 design: scipy.signal.freqs gives the complex response alone,
// the fill adds magnitude, phase and group delay. The group delay of each section taken from
// the section itself instead of a rational function formed from it at every point: 1776 us ->
// 562 us (CPU time, loaded machine).
void frequency_fill_500_order_8(benchmark::State& state)
{
    frequency_fill(state, 8, 0.01, 3, false, 499);
}
BENCHMARK(frequency_fill_500_order_8)->Unit(benchmark::kMicrosecond);

// The complex response alone of the same design's cascade (G(s) as four second-order sections)
// at the same 500 points: the part of the fill that scipy.signal.freqs does. Per section a call,
// the out-of-line complex division with its exact shortcuts and the product: 350 us against
// scipy's 62 to 76 us (x5). With the division inline, the shortcuts tested only where one can
// apply and the powers of jw shared by the sections (the same values bit for bit): 132 to 140
// us at load 18 (the elliptic cascade with the points formed beforehand, bench_polynomial
// elliptic_cascade_response_500, is the side-by-side figure). The whole fill above: 320 us.
void cascade_response_500_order_8(benchmark::State& state)
{
    butterworth(8, 1);
    std::vector<complexl> h(500);
    for (auto _ : state) {
        for (int k = 0; k < 500; ++k)
            h[static_cast<std::size_t>(k)] = gsmp.evaluate(complexl(0, 0.01L + 2.99L * k / 499));
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(cascade_response_500_order_8)->Unit(benchmark::kMicrosecond);

void continuous_time_fill_5000(benchmark::State& state)
{
    butterworth(8, 1);
    mint = 0;
    maxt = 100;
    time_points = 5000;
    auto r = std::make_unique<data>();
    for (auto _ : state) {
        r->val = 0;
        compute_continuous_time_response(*r);
        benchmark::DoNotOptimize(r->y[0][5000]);
    }
}
BENCHMARK(continuous_time_fill_5000)->Unit(benchmark::kMillisecond);

// A fourth-order bilinear low pass sampled far above its cut-off: the span asked for is longer
// than the cap, so the fill runs exactly sample_cap samples through three filters.
void discrete_time_fill_at_cap(benchmark::State& state)
{
    RecordingNoticeSink quiet;
    gz = poly2l(1.0L);
    gz.val = 1;
    gz.param.bilin = 1;
    gz.param.tn = 1e-6;
    gz.param.cutfr = 1e-9;
    polys2l s;
    s.num.or = 2;
    s.num.co[0] = s.num.co[2] = 1e-4L;
    s.num.co[1] = 2e-4L;
    s.den.or = 2;
    s.den.co[0] = 0.98L;
    s.den.co[1] = -1.98L;
    s.den.co[2] = 1;
    gzmp.clear(2);
    gzmp.section[1] = s;
    gzmp.section[2] = s;
    mint = 0;
    maxt = 10;
    auto r = std::make_unique<data>();
    for (auto _ : state) {
        r->val = 0;
        compute_discrete_time_response(*r);
        benchmark::DoNotOptimize(r->y[0][r->npts]);
    }
}
BENCHMARK(discrete_time_fill_at_cap)->Unit(benchmark::kMillisecond);

}  // namespace

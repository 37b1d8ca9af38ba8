// The response of a 20-stage active cascade at 5,000 frequencies: by formula (goal: under 20 ms)
// and by the nodal path with modelled op-amps (goal: under 250 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "active/response.h"

namespace {

void part(astage& s, int i, long double r, long double c)
{
    if (r > 0) {
        s.Rpres[i] = 1;
        s.R[i] = r;
    }
    if (c > 0) {
        s.Cpres[i] = 1;
        s.C[i] = c;
    }
}

// Stage kinds in turn: multiple feedback, Sallen-Key with gain, Thomas, GIC, first order.
void fill_stage(astage& s, int k)
{
    const long double r = 1000.0L + 37.0L * k;
    const long double c = 1e-7L * (1.0L + 0.05L * k);
    switch (k % 5) {
    case 0:
        s.type = stage_mfb;
        part(s, 1, r, 0), part(s, 2, 2 * r, 0), part(s, 3, r, 0), part(s, 4, 0, c), part(s, 5, 0, c / 4);
        break;
    case 1:
        s.type = stage_sallen_key;
        part(s, 1, r, 0), part(s, 2, r, 0), part(s, 3, 0, c), part(s, 4, 0, 2 * c), part(s, 6, r, 0), part(s, 7, r / 2, 0);
        break;
    case 2:
        s.type = stage_thomas1;
        for (int i = 1; i <= 9; ++i) part(s, i, i == 4 || i == 5 ? 0 : r * (1 + 0.1L * i), i == 4 || i == 5 ? c : 0);
        break;
    case 3:
        s.type = stage_gic;
        for (int i = 1; i <= 8; ++i) part(s, i, i == 2 || i == 6 ? 0 : r, i == 2 || i == 6 ? c : 0);
        break;
    default:
        s.type = stage_first_order;
        part(s, 1, r, 0), part(s, 2, 0, c), part(s, 3, r, 0), part(s, 4, 2 * r, 0);
        break;
    }
}

void BM_ActiveCascadeResponse(benchmark::State& state)
{
    auto a = std::make_unique<Actcir>();
    a->nbiq = a->nVout = 20;
    a->casc = 1;
    for (int k = 1; k <= 20; ++k) fill_stage(a->stages[k], k);
    for (auto _ : state) {
        for (int i = 0; i < 5000; ++i) benchmark::DoNotOptimize(a->response_at(10.0L + 2.0L * i));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ActiveCascadeResponse)->Unit(benchmark::kMillisecond);

// The same cascade with every op-amp modelled (gain-bandwidth, pole, Rout, Rin, Cin).
void BM_ActiveCascadeNodalResponse(benchmark::State& state)
{
    auto a = std::make_unique<Actcir>();
    a->nbiq = a->nVout = 20;
    a->casc = 1;
    a->LAmp = 1;
    for (int k = 1; k <= 20; ++k) {
        astage& s = a->stages[k];
        fill_stage(s, k);
        s.lAop = s.lBwp = s.lRop = s.lRip = s.lCip = 1;
        s.Aop = 1e6L;
        s.Bwp = 10.0L;
        s.Rop = 75.0L;
        s.Rip = 1e6L;
        s.Cip = 5e-12L;
    }
    for (auto _ : state) {
        for (int i = 0; i < 5000; ++i) benchmark::DoNotOptimize(a->response_at(10.0L + 2.0L * i));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ActiveCascadeNodalResponse)->Unit(benchmark::kMillisecond);

}  // namespace

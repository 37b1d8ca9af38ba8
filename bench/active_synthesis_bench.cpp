// Active stage synthesis: one Sallen-Key low-pass notch stage with preferred capacitors, which
// runs the Newton notch search over its topology variants (goal: under 5 ms), and the closed-form
// Sallen-Key low pass for scale.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "active/stage_synthesis.h"

namespace {

struct circuit {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();

    circuit(std::initializer_list<long double> num)
    {
        a->casc = 1;
        a->nbiq = a->nVout = 1;
        a->param.cutfr = 1.0;
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = 1.0;
        a->stages[1].type = stage_sallen_key;
        polysl n(static_cast<int>(num.size()) - 1);
        int i = 0;
        for (const long double c : num) n.co[i++] = c;
        polysl d(2);
        d.co[0] = 1.0L;
        d.co[1] = 1.0L / 0.9L;
        d.co[2] = 1.0L;
        m->section[1].num = n;
        m->section[1].den = d;
        m->wo[1] = 1.0L;
        m->Q[1] = 0.9L;
    }
};

void BM_SallenKeyNotchSearchWithCapacitors(benchmark::State& state)
{
    circuit c({1.0L, 0.0L, 0.4L});
    if (synthesize_stages(*c.a, *c.m, -1) != stage_ok) state.SkipWithError("no notch design");
    astage& s = c.a->stages[1];
    s.ucap[2] = static_cast<double>(s.C[4] * 1.25L);
    s.ucap[3] = static_cast<double>(s.C[3]);
    const auto saved = std::make_unique<astage>(s);
    for (auto _ : state) {
        s = *saved;
        if (synthesize_stages(*c.a, *c.m, -1) != stage_ok) state.SkipWithError("search failed");
    }
}
BENCHMARK(BM_SallenKeyNotchSearchWithCapacitors)->Unit(benchmark::kMillisecond);

void BM_SallenKeyLowPass(benchmark::State& state)
{
    circuit c({3.0L});
    for (auto _ : state) benchmark::DoNotOptimize(synthesize_stages(*c.a, *c.m, -1));
}
BENCHMARK(BM_SallenKeyLowPass)->Unit(benchmark::kMicrosecond);

}  // namespace

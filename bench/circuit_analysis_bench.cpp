// Response of a lossy lumped ladder: the transfer at every point of a 500-point sweep, the
// work behind every response curve of a synthesised variant.
#include <benchmark/benchmark.h>

#include <cmath>

#include "circuit/circuit.h"

namespace {

// A 20-position low-pass ladder (alternating shunt capacitors and series inductors) at the
// 50-ohm level, every element with a quality factor and a series loss.
circuit lossy_ladder()
{
    circuit c;
    c.nele = 20;
    c.rg = c.rl = 50;
    c.src = 'V';
    for (int i = 1; i <= c.nele; ++i) {
        const bool shunt = i % 2 == 1;
        c.typ[i] = shunt ? circuit::capacitor : circuit::inductor;
        c.ori[i] = shunt ? circuit::shunt : circuit::series;
        c.siz[i] = shunt ? 3e-9L * (1 + 0.1L * i) : 8e-6L * (1 + 0.05L * i);
        c.sizq[i] = shunt ? 400 : 80;
        c.sizrs[i] = 0.05L;
    }
    return c;
}

// One pass over a 500-point logarithmic sweep from 1e5 to 1e8 rad/s.
template <class Evaluate>
void sweep(benchmark::State& state, Evaluate evaluate)
{
    const circuit c = lossy_ladder();
    constexpr int points = 500;
    for (auto _ : state) {
        long double sum = 0;
        for (int k = 0; k < points; ++k) {
            const long double w = 1e5L * powl(10.0L, 3.0L * k / (points - 1));
            sum += evaluate(c, w).re;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_LossyLadderResponse(benchmark::State& state)
{
    sweep(state, [](const circuit& c, long double w) { return c.transfer_at(w); });
}
BENCHMARK(BM_LossyLadderResponse);

void BM_LossyLadderInputImpedance(benchmark::State& state)
{
    sweep(state, [](const circuit& c, long double w) { return c.input_impedance_at(w); });
}
BENCHMARK(BM_LossyLadderInputImpedance);

}  // namespace

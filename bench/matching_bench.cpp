// The matching-network synthesis of "Synthesize Filter" over a band: 20 termination points, the
// search over the "Type I" and "Type II" patterns with both first-element orientations, for
// 4 and 8 elements. The kind search of the fits is the slow part.
#include <benchmark/benchmark.h>

#include <memory>

#include "circuit/circuit.h"
#include "circuit/matching_controls.h"
#include "numeric/notice.h"
#include "platform/controls.h"
#include "synth/matching_branch.h"

namespace {

// Source 50 ohm; load 10 ohm in series with an inductance of 10 ohm at the lowest frequency,
// over 1 to 1.95 rad/s.
void fill_table(circuit& c)
{
    c.clear();
    c.ntab = 19;
    for (int k = 0; k < 20; ++k) {
        const long double w = 1.0L + 0.05L * k;
        c.zomega[k] = w;
        c.zs[k] = complexl(50, 0);
        c.zl[k] = complexl(10, 10 * w);
    }
    c.wbas = 1;
    c.zbas = 0;
    for (int k = 0; k < 20; ++k) c.zbas += 60 + 10 * c.zomega[k];
    c.zbas /= 4 * 20;
}

void BM_MatchingBand(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    TForm form(nullptr);
    auto* type1 = new TCheckBox(&form);
    auto* type2 = new TCheckBox(&form);
    auto* distrib = new TRadioGroup(&form);
    distrib->Items()->Add("Discrete");
    distrib->Items()->Add("Broadband");
    distrib->SetItemIndex(0);
    type1->SetChecked(true);
    type2->SetChecked(true);
    matching_controls() = matching_window_controls{distrib, type1, type2};
    auto set = std::make_unique<circuit[]>(matching_work_circuits);
    notice refusal;
    for (auto _ : state) {
        fill_table(set[0]);
        check_matching_table(set[0], elements, true, true, refusal);
        const matching_outcome out = run_matching_synthesis(set.get(), true, true);
        benchmark::DoNotOptimize(out.count);
    }
    matching_controls() = matching_window_controls{};
}
BENCHMARK(BM_MatchingBand)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace


// The passive ladder synthesis end to end: a low-pass design (elliptic of odd order, Chebyshev II,
// Chebyshev I)
// taken through the nine-variant run as the "Synthesize Filter" command runs it (Z(s) computed
// afresh, the ladder and its dual extracted, transformed, terminated and checked, the variants
// derived and checked), and the closing check of one ladder alone.
#include <benchmark/benchmark.h>

#include "design_bench_support.h"

#include <cmath>

#include "approx/main_window_controls.h"
#include "approx/precise_impedance.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_update.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "synth/ladder_synthesis.h"
#include "synth/passive_run.h"
#include "synth/response_check.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"

namespace {

// A low pass of the type and order at 1 rad/s between 50 ohm terminations: 0.5 dB ripple, the
// stop band at `ratio` times the edge. False when the design chain gave no G(s).
bool low_pass_design(int type, int n, long double ratio = 1.2L)
{
    design_bench::set_up_low_pass(type, n, ratio);
    ro.clear();
    return design_bench::design_once();
}

// The synthesis runs of "Synthesize Filter" on the design, Z(s) and its multi-precision factors
// included.
void end_to_end(benchmark::State& state, int type, long double ratio = 1.2L)
{
    if (!low_pass_design(type, static_cast<int>(state.range(0)), ratio)) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    transfer_hooks.compute_continuous_transfer = &compute_continuous_transfer;
    for (auto _ : state) {
        // Z(s) and its multi-precision factors afresh, as for a design the run has not seen; the
        // synthesis runs of the command as the window makes them (the plain run: equal
        // terminations, "Set Src Res" not shown).
        ro.val = 0;
        forget_precise_factors();
        passive_run run;
        passive_synthesis_runs(run, {&synthesize_circuits, &compute_continuous_transfer});
        if (!synthesis_ok || !cir[1].val) {
            state.SkipWithError("no ladder");
            break;
        }
        benchmark::DoNotOptimize(cir[1].siz);
    }
}

void elliptic_end_to_end(benchmark::State& state)
{
    end_to_end(state, 6);
}
BENCHMARK(elliptic_end_to_end)->Arg(5)->Arg(11)->Arg(15)->Unit(benchmark::kMillisecond);

// The zero-order search runs longest for the inverse Chebyshev designs of high order (stop band
// at 1.5 times the edge).
void inverse_chebyshev_end_to_end(benchmark::State& state)
{
    end_to_end(state, 4, 1.5L);
}
BENCHMARK(inverse_chebyshev_end_to_end)->Arg(11)->Arg(15)->Unit(benchmark::kMillisecond);

void chebyshev_end_to_end(benchmark::State& state)
{
    end_to_end(state, 3);
}
BENCHMARK(chebyshev_end_to_end)->Arg(11)->Arg(20)->Unit(benchmark::kMillisecond);

// The closing check of the order-11 elliptic ladder alone.
void closing_check(benchmark::State& state)
{
    if (!low_pass_design(6, 11)) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    synthesize_circuits(1);
    const ladder_reference* ref = last_ladder_reference();
    if (!synthesis_ok || ref == nullptr) {
        state.SkipWithError("no ladder");
        return;
    }
    const circuit ladder = cir[1];
    for (auto _ : state) benchmark::DoNotOptimize(check_ladder(ladder, *ref));
}
BENCHMARK(closing_check)->Unit(benchmark::kMicrosecond);

// The termination-resistance search of "Set Src Res" on a two-sided band pass of orders 5 + 5
// between 30 and 50 ohm: two passes of at most 17 variant runs each after two set-up runs.
void termination_search(benchmark::State& state)
{
    if (!low_pass_design(2, 5)) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    lopas = 0;
    bpass = 1;
    norderhi = 5;
    cutfr = 1.0;
    bw = 0.4;
    bw1 = (-0.4 + std::sqrt(0.16 + 4.0)) / 2;
    bw2 = bw1 + 0.4;
    rgvalue = 30.0;
    ks.clear();
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    ro.clear();
    update_prototype();
    compute_transfer_gs();
    // The trials rebuild G(s) for each source as the program does.
    transfer_hooks.compute_continuous_transfer = &compute_continuous_transfer;
    int runs = 0;
    // The trials' own notices (a trial at equal terminations is refused) go to a recorder.
    RecordingNoticeSink quiet;
    for (auto _ : state) {
        rgvalue = 30.0;
        norder = norderhi = 5;
        lopas = 0;
        hipas = 0;
        bpass = 1;
        passive_run run;
        termination_resistance_search(run, {&synthesize_circuits, &compute_continuous_transfer});
        runs = run.search->trial_runs + 2;
        benchmark::DoNotOptimize(cir[1].rg);
    }
    state.counters["runs"] = runs;
    state.counters["rg"] = static_cast<double>(cir[1].rg);
}
BENCHMARK(termination_search)->Unit(benchmark::kMillisecond);

}  // namespace

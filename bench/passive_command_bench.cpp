// "Synthesize Filter" on the main window with "Set Src Res" ticked: an asymmetric elliptic band
// pass of orders 5 + 5 (1 rad/s, width 0.4 rad/s, stop bands at 1.2 below and 1.5 above)
// between 30 and 50 ohm, the whole command as a click runs it: the termination-resistance
// search (two set-up runs and at most 2 x 17 trials), the completion, the screening and the
// result windows. Goal: the search under 2 s.
#include "main_window_bench.h"

#include <chrono>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "numeric/notice.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"
#include "ui/commands/passive_command.h"

namespace {

int runs = 0;
double synthesis_seconds = 0;  // spent in the variant synthesis runs of one command
void counting_synthesis(std::uint8_t copy_results) {
    const auto start = std::chrono::steady_clock::now();
    synthesize_circuits(copy_results);
    synthesis_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
}

void BM_SetSourceSearchFromTheWindow(benchmark::State& state) {
    with_main_window(state, "bench_passive_command", [&](TMain& m) {
        RecordingNoticeSink notices;
        const bool picked = pick(m.RadHz, "Rad/Sec") && pick(m.FilImp, "Lumped") && pick(m.FilType, "Elliptic") &&
                            pick(m.HiLoPass, "Band Pass");
        m.RefreshControls();
        m.Order->SetText("5");
        m.F1->SetText("1");
        m.F2->SetText("0.4");
        m.Ripple->SetText("0.5");
        m.GenResistor->SetText("30");
        m.LoadResistor->SetText("50");
        m.Asymmetric->SetChecked(true);
        m.RefreshControls();
        m.OrderHi->SetText("5");
        m.F3a->SetText("1.5");
        m.ZigRes->SetChecked(false);
        m.RefreshControls();
        m.SetSource->SetChecked(true);
        if (!picked || !m.SetSource->Visible()) {
            state.SkipWithError("the design is not set up");
            return;
        }
        const synthesis_calls counting{&counting_synthesis, &compute_continuous_transfer};
        for (auto _ : state) {
            // A typed source marks the design as changed, as a user edit does.
            state.PauseTiming();
            m.GenResistor->SetText("31");
            m.GenResistor->SetText("30");
            state.ResumeTiming();
            runs = 0;
            synthesis_seconds = 0;
            notices.notices.clear();
            synthesize_passive_filter(m, m.DrawCircuit, counting);
            if (!notices.notices.empty()) {
                state.SkipWithError((notices.notices.front().title + " " + notices.notices.front().line1).c_str());
                break;
            }
        }
        state.counters["runs"] = runs;
        state.counters["synthesis_ms"] = synthesis_seconds * 1000;
        state.counters["rg2"] = static_cast<double>(cir[2].rg);
    });
}
BENCHMARK(BM_SetSourceSearchFromTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace

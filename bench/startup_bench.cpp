// The program's start and close as the window tests pay for them: the permanent forms created,
// started and shown, then destroyed; and the design reset the start runs, on its own.
#include "main_window_bench.h"

#include "design/design_state.h"

namespace {

void BM_StartAndClose(benchmark::State& state) {
    with_main_window(state, "bench_startup", [&](TMain&) {
        for (auto _ : state) {
            destroy_permanent_forms();
            create_permanent_forms();
            finish_startup();
            Main->Show();
            Application()->ProcessMessages();
        }
    });
}

void BM_DesignReset(benchmark::State& state) {
    with_main_window(state, "bench_startup", [&](TMain&) {
        for (auto _ : state) reset_design_data();
    });
}

BENCHMARK(BM_StartAndClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignReset)->Unit(benchmark::kMillisecond);

}  // namespace

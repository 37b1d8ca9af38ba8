// The design panel on the shown main window: a full update (the design run of a 7th-order
// elliptic lumped low pass, its hidden window taken over and drawn into the view) and a view
// refresh without a run (goal: the refresh well within 30 ms, so the view follows every click).
#include "main_window_bench.h"

#include "design/mode_flags.h"
#include "ui/vanter/vanter_panel.h"

namespace {

template <class Step>
void run_panel(benchmark::State& state, Step step) {
    with_main_window(state, "bench_panel_views", [&](TMain& m) {
        m.VanterPanel->Click();
        TVanterBasic& panel = *m.MainBasic;
        panel.BasOrd->SetText("7");
        panel.Elliptic_Basic->Click();
        for (auto _ : state) step(panel);
    });
}

void BM_PanelDesignUpdate(benchmark::State& state) {
    run_panel(state, [](TVanterBasic& p) { p.VanterUpdate(0); });
}
void BM_PanelViewRefresh(benchmark::State& state) {
    run_panel(state, [](TVanterBasic& p) { p.VanterUpdate(1); });
}
BENCHMARK(BM_PanelDesignUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelViewRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

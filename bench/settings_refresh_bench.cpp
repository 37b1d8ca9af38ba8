// One refresh of the settings dialog in its ordinary layout, for a lumped band-pass design and a
// distributed one: most of the dialog's handlers run it once and two run it twice (goal: well
// under 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/qt_mirror.h"
#include "ui/settings/settings_dialog.h"

namespace {

void run_refreshes(benchmark::State& state, const char* implementation, bool on_screen) {
    TInitialize dialog(nullptr);
    if (on_screen) dialog.Show();
    dialog.FilImp->SetItemIndex(dialog.FilImp->Items()->IndexOf(implementation));
    dialog.FilType->SetItemIndex(dialog.FilType->Items()->IndexOf("Elliptic"));
    dialog.ETRg->SetText("50");
    dialog.ETRl->SetText("50");
    dialog.RefreshControls();
    dialog.HiLoPass->SetItemIndex(dialog.HiLoPass->Items()->IndexOf("Band Pass"));
    dialog.RefreshControls();
    for (auto _ : state) {
        dialog.RefreshControls();
        benchmark::DoNotOptimize(dialog.HiLoPass->ItemIndex());
    }
}

void refresh_bench(benchmark::State& state, const char* implementation, bool on_screen) {
    int argc = 1;
    char name[] = "bench_settings_refresh";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (on_screen) install_qt_mirror();
    run_refreshes(state, implementation, on_screen);
    if (on_screen) uninstall_qt_mirror();
}

// The controls' state alone, and the dialog shown with its widgets following every change.
void BM_SettingsRefreshLumped(benchmark::State& state) { refresh_bench(state, "Lumped", false); }
void BM_SettingsRefreshDistributed(benchmark::State& state) { refresh_bench(state, "Distrib", false); }
void BM_SettingsRefreshLumpedShown(benchmark::State& state) { refresh_bench(state, "Lumped", true); }
BENCHMARK(BM_SettingsRefreshLumped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsRefreshDistributed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsRefreshLumpedShown)->Unit(benchmark::kMillisecond);

}  // namespace

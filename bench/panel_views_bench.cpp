// The design panel on the shown main window: a full update (the design run of a 7th-order
// elliptic lumped low pass, its hidden window taken over and drawn into the view) and a view
// refresh without a run (goal: the refresh well within 30 ms, so the view follows every click).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "platform/qt_mirror.h"
#include "platform/services.h"
#include "ui/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "ui/vanter_panel.h"

namespace {

template <class Step>
void run_panel(benchmark::State& state, Step step) {
    int argc = 1;
    char name[] = "bench_panel_views";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "calvera-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "settings");
    {
        calvera::platform::TestServices services;
        services.folders.settings = (dir / "settings").string() + "/";
        services.folders.program = (dir / "program").string() + "/";
        services.folders.documents = (dir / "documents").string();
        services.folders.appdata = (dir / "appdata").string();
        install_qt_mirror();
        create_permanent_forms();
        finish_startup();
        Main->Show();
        Application()->ProcessMessages();
        Main->VanterPanel->Click();
        TVanterBasic& panel = *Main->MainBasic;
        panel.BasOrd->SetText("7");
        panel.Elliptic_Basic->Click();
        for (auto _ : state) step(panel);
        destroy_permanent_forms();
        uninstall_qt_mirror();
    }
    std::filesystem::remove_all(dir);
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

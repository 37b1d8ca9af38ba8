#pragma once
// What a benchmark on the program's own main window needs around its loop: an offscreen
// application, settings and program folders of its own in a fresh temporary folder, the
// permanent forms created and started as the program starts them, and the main window shown.
// `body` runs with the window up; everything is taken down and the folder removed afterwards.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/controls_reading.h"
#include "platform/qt_mirror.h"
#include "platform/services.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"

// Selects `item` of the radio group; false when the group does not offer it.
inline bool pick(TRadioGroup* group, const char* item) {
    const int index = group->Items()->IndexOf(item);
    if (index < 0) return false;
    group->SetItemIndex(index);
    return true;
}

template <class Body>
void with_main_window(benchmark::State& state, const char* program_name, Body body) {
    int argc = 1;
    std::string name = program_name;
    char* argv[] = {name.data(), nullptr};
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
        body(*Main);
        destroy_permanent_forms();
        uninstall_qt_mirror();
    }
    std::filesystem::remove_all(dir);
}

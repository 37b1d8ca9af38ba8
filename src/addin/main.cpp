// calveralink: program entry. Wires the system's registry layers, the detached launcher and the
// process table to the launcher core; the not-found box is shown through the Qt mirror when a
// display is available, and written to the standard error stream otherwise.
#include <QApplication>
#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "addin/design_file_registration.h"
#include "addin/wizard.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/qt_mirror.h"
#include "platform/services.h"

namespace {

std::string current_folder() {
    std::string folder(4096, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

// calveralink's own folder with every link resolved; "" when it cannot be read.
std::string own_folder() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return calvera::platform::text_before_last_separator(buffer);
}

// Registers a calvera found without a registration, as calvera registers itself at its start.
std::string register_found(const std::string& program) {
    namespace platform = calvera::platform;
    return calvera::addin::register_design_files(calvera::addin::registration_places_of_this_process(
        platform::services().folders->settings_folder(), platform::xdg_locations::from_environment().data_home,
        program));
}

}  // namespace

int main(int argc, char** argv) {
    const bool display = calvera::addin::display_available(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                           std::getenv("WAYLAND_DISPLAY"));
    // The desktop associations ask Qt's MIME database and start xdg-mime, which need an
    // application object; the box needs a widget application.
    std::unique_ptr<QCoreApplication> app;
    if (display) {
        app = std::make_unique<QApplication>(argc, argv);
        install_qt_mirror();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("calveralink");

    std::vector<std::string> args;
    const QStringList qargs = QCoreApplication::arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());

    const calvera::platform::service_set& services = calvera::platform::services();
    const calvera::addin::ProcProcessTable processes;
    const char* path = std::getenv("PATH");
    const calvera::addin::wizard_environment env{
        *services.registry,
        *services.launcher,
        processes,
        path != nullptr ? path : "",
        current_folder(),
        display ? std::function<void(const std::string&)>(calvera::addin::show_not_found_box)
                : std::function<void(const std::string&)>(),
        std::cerr,
        own_folder(),
        register_found,
    };
    return calvera::addin::run_wizard(args, env);
}

// calvera: program entry. Starts the Qt application and runs the program's windows.
#include <QApplication>
#include <QSocketNotifier>

#include <clocale>
#include <cstdlib>
#include <csignal>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "addin/design_file_registration.h"
#include "app/command_line.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "ui/program.h"

namespace {

// A termination request (SIGTERM from the session, SIGINT from a terminal) closes the main
// window as "Exit" does, so the window layout is saved. The handler only writes one byte to a
// socket; the event loop does the rest.
int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signal_pipe[0], &byte, 1);
}

// calvera's own program file with every link resolved; "" when it cannot be read.
std::string own_program_file() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? buffer.substr(0, static_cast<std::size_t>(n)) : std::string();
}

// Registers this calvera for its design files where calveralink and the desktop look, unless a
// program that exists is registered already. A failure only means calveralink will not find
// this copy: the program runs on.
void register_this_program() {
    namespace platform = calvera::platform;
    calvera::addin::register_design_files(calvera::addin::registration_places_of_this_process(
        platform::services().folders->settings_folder(), platform::xdg_locations::from_environment().data_home,
        own_program_file()));
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would otherwise end the program at the write that passes
    // it, with the unsaved design. Ignored, that write fails with EFBIG, which the safe writer
    // reports ("File Write Error" for a design) while the old file stays as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    // The handlers come first, before the application object connects to the display: a
    // request that arrives while the program is still starting waits in the socket until the
    // event loop reads it, instead of killing the program half-built.
    const bool signals_caught = ::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) == 0;
    if (signals_caught) {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }

    QApplication app(argc, argv);  // removes Qt's own options such as -platform
    QApplication::setApplicationName("calvera");
    // Qt has applied the user's locale to every category of the C library; every number the
    // program writes or reads as text keeps "." as its decimal point, whatever that locale.
    std::setlocale(LC_NUMERIC, "C");
    register_this_program();

    // The arguments as the bytes the system gave (QApplication has taken its own options out of
    // argv): a file name that is no UTF-8 still names its file, where Qt's argument list would
    // have turned its bytes into U+FFFD.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    if (signals_caught) {
        auto* notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte = 0;
            [[maybe_unused]] const auto n = ::read(signal_pipe[1], &byte, 1);
            close_main_window();
        });
    }
    return run_program(calvera::parse_command_line(args));
}

#include "platform/launcher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

namespace calvera::platform {
namespace {

QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool DetachedLauncher::start(const launch_request& request) {
    if (request.arguments.empty() || request.arguments.front().empty()) return false;
    QStringList arguments;
    for (std::size_t i = 1; i < request.arguments.size(); ++i) arguments << to_qt(request.arguments[i]);
    // The program ignores SIGXFSZ (its writes report a file-size limit instead of dying); the
    // started program gets the default, as from a shell. It is forked within the call.
    struct sigaction ignored {};
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    const bool reset = ::sigaction(SIGXFSZ, &standard, &ignored) == 0;
    // startDetached reports a program that cannot be executed and a working folder that cannot
    // be entered as a failure; the started process is not a child that needs waiting for.
    const bool started = QProcess::startDetached(to_qt(request.arguments.front()), arguments, to_qt(request.working_folder));
    if (reset) ::sigaction(SIGXFSZ, &ignored, nullptr);
    return started;
}

}  // namespace calvera::platform

#include "platform/launcher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace calvera::platform {
namespace {

QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool DetachedLauncher::start(const launch_request& request) {
    if (request.arguments.empty() || request.arguments.front().empty()) return false;
    QStringList arguments;
    for (std::size_t i = 1; i < request.arguments.size(); ++i) arguments << to_qt(request.arguments[i]);
    // startDetached reports a program that cannot be executed and a working folder that cannot
    // be entered as a failure; the started process is not a child that needs waiting for.
    return QProcess::startDetached(to_qt(request.arguments.front()), arguments, to_qt(request.working_folder));
}

}  // namespace calvera::platform

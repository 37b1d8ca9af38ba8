#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace calvera::platform {

void SystemClipboard::set_text(std::string_view text) {
    if (QGuiApplication::instance() == nullptr) return;
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string SystemClipboard::text() const {
    if (QGuiApplication::instance() == nullptr) return {};
    return QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace calvera::platform

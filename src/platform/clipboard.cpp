/*
 * Connects the form library's clipboard object to the current clipboard service, and implements
 * the desktop service on Qt. TClipboard looks the service up on each call, so replacing the
 * service takes effect at once.
 */
#include "platform/clipboard.h"

#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "platform/services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace calvera::platform {

void SystemClipboard::set_text(std::string_view text) {
    // QGuiApplication::clipboard() needs the application object; without one, writes do nothing
    // and reads come back empty.
    if (QGuiApplication::instance() == nullptr) return;
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string SystemClipboard::text() const {
    if (QGuiApplication::instance() == nullptr) return {};
    return QGuiApplication::clipboard()->text().toStdString();
}

void SystemClipboard::set_bitmap(const RasterImage& image) {
    if (QGuiApplication::instance() == nullptr) return;
    QGuiApplication::clipboard()->setImage(to_qimage(image));
}

std::optional<RasterImage> SystemClipboard::bitmap() const {
    if (QGuiApplication::instance() == nullptr) return std::nullopt;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return std::nullopt;
    return to_raster(image);
}

}  // namespace calvera::platform

std::string TClipboard::AsText() const { return calvera::platform::services().clipboard->text(); }

void TClipboard::SetAsText(const std::string& text) { calvera::platform::services().clipboard->set_text(text); }

// A null picture becomes a null bitmap, which the bitmap overload ignores.
void TClipboard::Assign(TPicture* picture) { Assign(picture != nullptr ? picture->Graphic() : nullptr); }

void TClipboard::Assign(TBitmap* bitmap) {
    // Returns before reaching the service, so the clipboard keeps what it held.
    if (bitmap == nullptr || bitmap->Empty()) return;
    calvera::platform::services().clipboard->set_bitmap(bitmap->ToRaster());
}

// Fetches the whole picture just to test for it, which costs a conversion on the desktop
// clipboard.
bool TClipboard::HasBitmap() const { return calvera::platform::services().clipboard->bitmap().has_value(); }

TClipboard* Clipboard() {
    // One shared object that lives until the program ends; callers must not delete it.
    static TClipboard clipboard;
    return &clipboard;
}

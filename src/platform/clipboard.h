#pragma once
// The system clipboard, for text and pictures; and the form library's Clipboard() object
// that the program's copy commands use.
#include "platform/raster_image.h"

#include <optional>
#include <string>
#include <string_view>

namespace calvera::platform {

// Each call that puts something on the clipboard replaces all it held before.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set_text(std::string_view text) = 0;  // UTF-8
    virtual std::string text() const = 0;              // "" when the clipboard holds no text
    virtual void set_bitmap(const RasterImage& image) = 0;
    // The picture on the clipboard; nothing when it holds none.
    virtual std::optional<RasterImage> bitmap() const = 0;
};

// The desktop's clipboard (needs the application object of the user interface).
class SystemClipboard final : public Clipboard {
public:
    void set_text(std::string_view text) override;
    std::string text() const override;
    void set_bitmap(const RasterImage& image) override;
    std::optional<RasterImage> bitmap() const override;
};

// A clipboard of this process only; the test double.
class MemoryClipboard final : public Clipboard {
public:
    void set_text(std::string_view text) override {
        text_ = std::string(text);
        bitmap_.reset();
    }
    std::string text() const override { return text_; }
    void set_bitmap(const RasterImage& image) override {
        bitmap_ = image;
        text_.clear();
    }
    std::optional<RasterImage> bitmap() const override { return bitmap_; }

private:
    std::string text_;
    std::optional<RasterImage> bitmap_;
};

}  // namespace calvera::platform

class TBitmap;
class TPicture;

// The form library's clipboard object; it works on the current clipboard service.
class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
    // Puts the picture's bitmap on the clipboard (an empty picture puts nothing there).
    void Assign(TPicture* picture);
    void Assign(TBitmap* bitmap);
    bool HasBitmap() const;
};

TClipboard* Clipboard();

#pragma once
// The system clipboard, for text.
#include <string>
#include <string_view>

namespace calvera::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set_text(std::string_view text) = 0;  // UTF-8
    virtual std::string text() const = 0;              // "" when the clipboard holds no text
};

// The desktop's clipboard (needs the application object of the user interface).
class SystemClipboard final : public Clipboard {
public:
    void set_text(std::string_view text) override;
    std::string text() const override;
};

// A clipboard of this process only; the test double.
class MemoryClipboard final : public Clipboard {
public:
    void set_text(std::string_view text) override { text_ = std::string(text); }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

}  // namespace calvera::platform

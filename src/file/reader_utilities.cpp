#include "file/reader_utilities.h"

#include <algorithm>
#include <limits>

#include "platform/forms.h"

namespace calvera::file {

namespace {

constexpr std::size_t longest_record_key = 199;
constexpr int kept_on_desktop = 200;

}  // namespace

std::string make_record_key(std::string_view prefix, std::string_view name) {
    std::string key;
    key.reserve(prefix.size() + name.size());
    key.append(prefix);
    key.append(name);
    if (key.size() > longest_record_key) {
        std::size_t end = longest_record_key;
        while (end > 0 && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80) --end;
        key.resize(end);
    }
    return key;
}

int remap_dielectric_index(int stored) {
    switch (stored) {
    case 6: return 7;
    case 7: return 10;
    case 8: return 11;
    case 9: return 12;
    case 10: return 13;
    case 11: return 14;
    case 12: return 15;
    case 13: return 6;
    case 14: return 16;
    default: return stored;
    }
}

namespace {

// Wide arithmetic: a stored place and size may be any int, and so may their sum.
desktop_place place_on_desktop(long long left, long long top, long long width, long long height,
                               const TRect& desktop) {
    top = std::min<long long>(top, static_cast<long long>(desktop.Bottom) - kept_on_desktop);
    top = std::max<long long>(static_cast<long long>(desktop.Top) - height + kept_on_desktop, top);
    left = std::min<long long>(left, static_cast<long long>(desktop.Right) - kept_on_desktop);
    left = std::max<long long>(static_cast<long long>(desktop.Left) - width + kept_on_desktop, left);
    const auto to_int = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {to_int(top), to_int(left)};
}

}  // namespace

desktop_place place_on_desktop(const TRect& window, const TRect& desktop) {
    return place_on_desktop(window.Left, window.Top, static_cast<long long>(window.Right) - window.Left,
                            static_cast<long long>(window.Bottom) - window.Top, desktop);
}

void keep_form_on_desktop(TCustomForm& form, const TScreen& screen) {
    const TRect desktop{screen.DesktopLeft(), screen.DesktopTop(), screen.DesktopLeft() + screen.DesktopWidth(),
                        screen.DesktopTop() + screen.DesktopHeight()};
    // From the place and size, not the bounds rectangle: a saved place near the end of the int
    // range has no right or bottom edge that an int can hold.
    const desktop_place place = place_on_desktop(form.Left(), form.Top(), form.Width(), form.Height(), desktop);
    form.SetTop(place.top);
    form.SetLeft(place.left);
}

}  // namespace calvera::file

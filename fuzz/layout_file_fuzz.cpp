// Fuzzes the window-layout reader and its range check: whatever the file says, the checked
// values lie on the desktop and within their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "file/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const layout_read read = read_layout_text(text);
    // A desktop to the left of the primary screen and one smaller than the design panel.
    for (const layout_limits& limits : {layout_limits{TRect{-1920, -200, 1920, 1080}, 779, 771, 377},
                                        layout_limits{TRect{0, 0, 640, 300}, 779, 771, 377}}) {
        const layout_read checked = checked_layout(read, limits);
        if (!layout_within_limits(checked, limits)) __builtin_trap();
        // Checking is idempotent: checked values pass through unchanged.
        if (checked_layout(checked, limits).lines != checked.lines) __builtin_trap();
    }
    return 0;
}

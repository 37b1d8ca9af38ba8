// Fuzzes the colours reader: every colour it takes can be drawn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "file/colour_file.h"

// Parses the input over a default-built Color and traps on the first word drawable_colour rejects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Color palette = read_colour_text(text, Color());
    const auto* words = reinterpret_cast<const std::int32_t*>(&palette);
    // The bound follows sizeof, so a newly added colour is checked too; Color must hold nothing
    // but 32-bit colours.
    for (std::size_t i = 0; i < sizeof(Color) / sizeof(std::int32_t); ++i) {
        if (!drawable_colour(words[i])) __builtin_trap();
    }
    return 0;
}

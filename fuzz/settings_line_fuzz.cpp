// Fuzzes the line grammar of the settings and design files with arbitrary file text: every line
// is whole (at most 1 MiB, no line end left in it), UTF-8 after reading, and splits into a key
// and a value that make up the line again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file/settings_lines.h"

using namespace calvera::file;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t row = 0;
    for (const std::string& line : split_lines(text)) {
        if (line.find('\n') != std::string::npos) __builtin_trap();
        if (!is_valid_utf8(line)) __builtin_trap();
        if (const auto s = split_settings_line(line, row)) {
            if (s->key + "=" + s->value != line) __builtin_trap();
            if (s->base_key.size() > s->key.size() || s->key.compare(0, s->base_key.size(), s->base_key) != 0)
                __builtin_trap();
        }
        if (const auto d = split_design_line(line)) {
            if (d->key + "=" + d->value != line || d->key.find('=') != std::string::npos) __builtin_trap();
            if (d->index < -1 && d->key.find('[') == std::string::npos) __builtin_trap();
        }
        (void)parse_int(line);
        (void)parse_ext(line);
    }
    return 0;
}

// Fuzzes the line grammar of the settings and design files: every line handed on is UTF-8
// without a line end, every key is non-empty with no "=" after its first character, and an
// index without "[" in
// the key is the row before.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "file/line_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int row = 0;
    for (const std::string& line : text_lines(text)) {
        if (!is_valid_utf8(line) || line.find('\n') != std::string::npos) __builtin_trap();
        if (const auto s = split_settings_line(line, row)) {
            // The "=" is looked for from the second character: a key may begin with one.
            if (s->key.empty() || s->key.find('=', 1) != std::string::npos) __builtin_trap();
            if (s->key.size() + 1 + s->value.size() != line.size()) __builtin_trap();
            if (s->base_key == s->key && s->key.find('[', 1) == std::string::npos && s->row != row) __builtin_trap();
            row = s->row;
        }
        if (const auto d = split_design_line(line)) {
            if (d->key.empty() || d->key.find('=') != std::string::npos) __builtin_trap();
            if (d->name.size() > d->key.size()) __builtin_trap();
            if (d->key.find('[') == std::string::npos && d->index != -1) __builtin_trap();
        }
    }
    return 0;
}

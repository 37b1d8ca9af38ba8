#pragma once
// Lines as the C library's fgets reads them into a buffer of 100 characters, which is how the
// program's small settings files have always been read: at most 99 characters a line,
// stopping after a line end, so that a longer line is read as several.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace calvera::file {

inline constexpr std::size_t line_chunk = 99;

// The next line taken off the front of the text; empty at its end.
inline std::optional<std::string_view> next_line_chunk(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    std::size_t length = std::min(text.size(), line_chunk);
    if (const auto end = text.substr(0, length).find('\n'); end != std::string_view::npos) length = end + 1;
    const std::string_view chunk = text.substr(0, length);
    text.remove_prefix(length);
    return chunk;
}

}  // namespace calvera::file

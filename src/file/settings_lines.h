#pragma once
// The line grammar of the settings and design files, shared by every reader.
//
// Lines: a file is read as whole lines of any length up to 1 MiB; a longer line is skipped
// whole, never split. "\n" ends a line; one "\r" before it (or at the end of the file) is
// dropped; the last line needs no line end. The bytes of a line are kept and nothing is trimmed,
// except that a line that is not valid UTF-8 is taken as Windows-1252 (files from Windows peers:
// "µ", "Ω", "°") and turned into UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvera::file {

inline constexpr std::size_t max_line_bytes = std::size_t{1} << 20;

std::vector<std::string> split_lines(std::string_view text);
bool is_valid_utf8(std::string_view text);
std::string windows1252_to_utf8(std::string_view text);

// A line of a settings file ("calvera.ini", the option files). The key ends at the first "="
// found from the line's second to its 101st character (a line without one is no setting); a
// "[" at the key's second to 100th character ends the base key, and the number after it (up to
// "]" or the key's end, read as `atol` reads it) becomes the row index. A key without "[" leaves
// the row index as it was.
struct settings_line {
    std::string key;
    std::string base_key;
    std::string value;
    bool indexed = false;
};
std::optional<settings_line> split_settings_line(std::string_view line, std::int32_t& row_index);

// A line of a design file: the key ends at the first "=" (keys never hold one; values may:
// captions, notes, coefficient lines). The name is the key before its last "[" and the index the
// number after it up to "]" (saturating into int); −1 without "[", 0 without "]". A line
// without "=", or with an empty key, is no entry.
struct design_line {
    std::string key;
    std::string name;
    std::int32_t index = -1;
    std::string value;
};
std::optional<design_line> split_design_line(std::string_view line);

// Numbers of a value: `parse_int` reads as `atol` does (blanks, a sign, digits; 0 without a
// digit), held at the int range; `parse_real` and `parse_ext` read a decimal number with "." as
// the point whatever the locale, `parse_ext` at full 80-bit precision.
std::int32_t parse_int(std::string_view text);
double parse_real(std::string_view text);
long double parse_ext(std::string_view text);

}  // namespace calvera::file

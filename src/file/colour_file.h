#pragma once
// The colours file "filtercolors.ini": one "name=value" line for each of the palette's eighteen
// colour words, the name being the member name of Color and the value a decimal integer.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/palette.h"

namespace calvera::file {

inline constexpr const char* colour_file_name = "filtercolors.ini";

// Whether a colour word can be drawn: an RGB colour (0 … 0xFFFFFF) or one of the form
// library's system colours (0xFF000000 | index, index 0 … 24).
bool drawable_colour(std::int32_t word);

// The palette `start` with every entry of the text applied. The text is read as fgets reads it
// into a 100-character buffer; a line names an entry when the text before its first '=' (at
// the second character or later) is a member name, and its value is the rest of the line less
// its line end, converted as atol converts. An entry whose value is not a drawable colour is
// ignored and keeps the colour it had.
Color read_colour_text(std::string_view text, const Color& start);

// The file read as read_colour_text reads its text. Empty when it does not open, cannot be
// read to its end, or is far longer than any colours file (then it is not one): a file that
// cannot be read in whole changes nothing.
std::optional<Color> read_colour_file(const std::string& path, const Color& start);

// Everything the colours file holds: the selected profile ("icolor", -1 for none), the palette
// the windows draw with, the five stored profiles (keys with the profile number appended) and
// the colour dialog's custom colours, kept as the dialog's own lines ("ColorA=FFFFFF").
struct colour_settings {
    static constexpr int profile_count = 5;
    static constexpr std::size_t custom_colour_count = 16;
    int profile_index = -1;
    Color active;
    std::array<Color, profile_count> profiles;
    std::vector<std::string> custom_colours;
};

// Which lines a reading takes; every other line is skipped.
enum class colour_lines {
    plain,             // the eighteen plain keys into `active`
    profiles,          // "icolor" and the numbered keys into the profiles
    plain_and_custom,  // the plain keys and the "Color…" lines, at most sixteen of them
};

// Applies the lines of the text that `which` takes, line handling as read_colour_text.
void read_colour_settings(std::string_view text, colour_lines which, colour_settings& into);
// The file read as read_colour_settings reads its text. False, changing nothing, when it cannot
// be read in whole (as read_colour_file).
bool read_colour_settings_file(const std::string& path, colour_lines which, colour_settings& into);

// The file's text: "icolor", the eighteen plain keys, the eighteen numbered keys of each
// profile, the custom-colour lines and one empty line.
std::string colour_file_text(const colour_settings& settings);
// Writes the file through the safe writer; empty when it was written, otherwise the reason.
std::string write_colour_file(const std::string& path, const colour_settings& settings);

}  // namespace calvera::file

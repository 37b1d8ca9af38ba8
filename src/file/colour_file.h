#pragma once
// The colours file "filtercolors.ini": one "name=value" line for each of the palette's eighteen
// colour words, the name being the member name of Color and the value a decimal integer.
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace calvera::file

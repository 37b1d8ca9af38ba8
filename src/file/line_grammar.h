#pragma once
// The line grammar every settings and design-file reader shares.
//
// A file is read as whole lines: a line runs to its "\n" however long it is (up to 1 MiB; a
// longer line is skipped whole, never split into pieces that would read as lines of their
// own), one "\r" before the "\n" is dropped, and every other byte is kept. A line that is not
// valid UTF-8 comes from a Windows peer and is decoded as Windows-1252 ("µ", "Ω" via "Ohm",
// "°"), so every line handed on is UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_read.h"

namespace calvera::file {

inline constexpr std::size_t longest_line = std::size_t{1} << 20;

// The lines of a text by the rules above.
std::vector<std::string> text_lines(std::string_view bytes);

// The lines of a file read by the program's one bounded reader (platform/file_read.h); empty
// when it is no regular file, cannot be opened or read to its end, or is larger than
// `longest_file` bytes.
inline constexpr std::size_t longest_file = calvera::platform::longest_file;
std::optional<std::vector<std::string>> file_lines(const std::string& path);
// The bytes of a file by the same rules: nothing when it cannot be opened or read to its end,
// or is larger than `longest_file` bytes.
std::optional<std::string> file_bytes(const std::string& path);

bool is_valid_utf8(std::string_view text);
// Each byte as the Windows-1252 character it stands for, in UTF-8. The five bytes the code
// page leaves undefined become the control characters of the same number, so no byte is lost.
std::string windows_1252_to_utf8(std::string_view bytes);

// A settings line ("calvera.ini"): `key=value`, the key ending at the first "=" found from
// the line's second through its 101st character. A key with a "[" at its second through
// 100th character is indexed: its base key is the text before that "[", and the row index
// the integer after it, up to "]" or the key's end. A key without "[" keeps the row index of
// the line before. Nothing when the line has no such "=".
struct settings_line {
    std::string key;
    std::string base_key;
    int row = 0;
    std::string value;  // after the "=", as it stands: nothing trimmed
};
std::optional<settings_line> split_settings_line(std::string_view line, int row_before);

// A design-file line: `key=value` split at the first "=" (keys never hold one; values do:
// captions, notes, coefficient lines). The name is the key before its last "[", the index
// the integer after that "[" (-1 when the key has no "[", 0 when no "]" follows it). Nothing
// when the line has no "=" or starts with one.
struct design_line {
    std::string key;
    std::string name;
    int index = -1;
    std::string value;
};
std::optional<design_line> split_design_line(std::string_view line);

// The integer of a text as the C library's atol reads it (leading blanks, a sign, the digits
// up to the first other character, 0 without digits), held within the int range.
int parse_int(std::string_view text);
// The decimal number at the start of the text, "." as its point whatever the locale; 0
// without one. parse_real gives the double nearest the decimal number (rounded once), so the
// 17 or more significant digits of a double's text read back to that very double.
double parse_real(std::string_view text);
long double parse_ext(std::string_view text);
// A termination resistance: as parse_real and parse_ext, and the writer's text of an infinite
// one ("inf", also "+inf" and in any case) read as +infinity without a report to the watcher.
// An infinite load stands for an open end (a load far above the source), which the
// specification takes; "-inf" and "nan" are no resistance and are reported as by parse_real.
double parse_resistance(std::string_view text);
long double parse_resistance_ext(std::string_view text);

// Why a value text is no number of its kind, or nothing when it is one: a whole number is an
// optional sign and decimal digits within int's range; a real an optional sign, digits with an
// optional "." and exponent, whose value is finite. Blanks around the number and an empty text
// (which reads as 0) are numbers. The conversions above read the start of any text; this says
// whether the whole text was that number.
const char* number_text_fault(std::string_view text, bool whole);
// The fault of a whole number of more digits than int holds.
inline constexpr const char* outside_whole_number_range = "is outside the range of a whole number";

// While a watcher is installed, parse_int, parse_real and parse_ext report every text that is
// no number of their kind (number_text_fault) to it: the design-file check installs one to find
// the values a file gives that no writer of the program writes ("nan", "1e4933", "5 pF" in a
// number field). Returns the previous watcher.
class number_text_watcher {
public:
    virtual ~number_text_watcher() = default;
    virtual void bad_number(std::string_view text, const char* fault) = 0;
};
number_text_watcher* watch_number_texts(number_text_watcher* watcher);

}  // namespace calvera::file

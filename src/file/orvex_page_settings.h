#pragma once
// The settings files of the host-export page: "Tavikconfig_cir.ini" (lumped windows),
// "Tavikconfig_trn.ini" (distributed windows) and "Tavikconfig_act.ini" (active windows).
//
// A file holds one "key=value" line per entry, each ended by "\n", in the order of the key
// table below. Check boxes are 0 or 1, the two complex modifiers and the EM choice item
// indexes, edits their text as it stands, and the four EM lengths metres printed with 20
// significant digits ("." whatever the locale). The reader takes whole lines through the shared
// line grammar; the key is the text before the first "=" found from the line's second
// character on, and a line without one is skipped.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvera::file {

// What a key's value is.
enum class orvex_value : unsigned char {
    flag,        // a check box: written 0/1, read as an integer (not 0 ticks)
    index,       // a radio group's item index
    item_index,  // the EM choice's item index: written, never read back
    item_text,   // the EM choice's selected text: read back by the item text
    text,        // an edit's text, unchanged
    length,      // an EM length edit, metres in the file, the user's length unit on the page
};

// When a key is written (and applied when read).
enum class orvex_written : unsigned char {
    always,
    em,           // the page belongs to a visible ordinary distributed window
    em_box,       // the EM block, and "Set Box Size:" ticked
    em_cell,      // the EM block, and "Set Cell Size:" ticked
    leg,          // the leg box itself is visible
};

struct orvex_page_key {
    const char* key;
    const char* control;       // the page's control the value belongs to
    orvex_value value;
    orvex_written written;
    bool visible_counts;       // written as "ticked and visible" rather than ticked
};

// Every key in the order the writer writes it (62 lines at most).
std::span<const orvex_page_key> orvex_page_keys();
// The key of that name (case counts), or nullptr.
const orvex_page_key* find_orvex_page_key(std::string_view key);

// The window kinds whose pages keep a file.
enum class orvex_page_kind : unsigned char { lumped = 1, distributed = 2, active = 3 };
const char* orvex_page_file_name(orvex_page_kind kind);

// The EM lengths: the page shows them in the user's length unit (0 m, 1 Ft, 2 In, 3 mil), the
// file holds metres. Reading multiplies by 3.2808398950131231941 (feet per metre), 12 and 1000
// as the unit asks; writing multiplies by 0.3048, 1/12 and 0.001.
long double orvex_unit_from_metres(long double metres, int unit);
long double orvex_metres_from_unit(long double value, int unit);
// A length value as the file writes it: 20 significant digits, the shorter of plain and
// exponent notation, upper-case exponent, "." as the point.
std::string orvex_length_file_text(long double metres);

// One entry of a file as the reader finds it, in file order.
struct orvex_page_line {
    std::string key;
    std::string value;
};
// The entries of a file's text: whole lines, "\r\n" or "\n" ended (a last line without an end
// counts); a line whose first "=" stands at its first character, or that has none, is skipped.
std::vector<orvex_page_line> read_orvex_page_lines(std::string_view bytes);
// The same from a file; empty when it is missing or cannot be read.
std::vector<orvex_page_line> read_orvex_page_file(const std::string& path);

// An integer as a check-box or index value reads (leading blanks, a sign, the digits; 0 when
// the text does not begin with a number).
int orvex_page_int(std::string_view value);

}  // namespace calvera::file

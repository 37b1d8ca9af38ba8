/*
 * Holds the key table of the host-export page's settings files, splits such files into key and
 * value pairs, and converts their integers and lengths. Both readers end in split_lines and differ
 * only in where the lines come from. The table is not consulted while reading, so unknown and
 * repeated keys reach the caller in file order, and find_orvex_page_key then tells how a value is
 * to be treated. Nothing here changes after start-up; the table is constant.
 */
#include "file/orvex_page_settings.h"

#include <charconv>
#include <cmath>

#include "file/line_grammar.h"

namespace calvera::file {

namespace {

using v = orvex_value;
using w = orvex_written;

// Row order is the order of the written file, so moving a row changes that file. The two
// TavikEManalysis rows share one control: the first carries the selected item's index, the second
// its text, and only the text is read back. From Taviklsonbufsiz on, many keys differ from their
// control's name, so the two columns cannot be interchanged.
constexpr orvex_page_key keys[] = {
    {"TavikName", "TavikName", v::text, w::always, false},
    {"Taviksym", "Taviksym", v::flag, w::always, false},
    {"Taviknofreq", "Taviknofreq", v::flag, w::always, false},
    {"Tavikoptgoals", "Tavikoptgoals", v::flag, w::always, false},
    {"Tavikgmsub", "Tavikgmsub", v::flag, w::always, true},
    {"Taviklayout", "Taviklayout", v::flag, w::always, false},
    {"TavikXcomp", "TavikXcomp", v::flag, w::always, true},
    {"TavikEManalysis", "TavikEManalysis", v::item_index, w::always, false},
    {"TavikEManalysis_txt", "TavikEManalysis", v::item_text, w::always, false},
    {"TavikEMpoints", "TavikEMpoints", v::text, w::always, false},
    {"TavikAdvanced", "TavikAdvanced", v::flag, w::always, true},
    {"TavikS11", "TavikS11", v::flag, w::always, false},
    {"TavikS21", "TavikS21", v::flag, w::always, false},
    {"TavikS12", "TavikS12", v::flag, w::always, false},
    {"TavikS22", "TavikS22", v::flag, w::always, false},
    {"TavikSMS11", "TavikSMS11", v::flag, w::always, false},
    {"TavikSMS21", "TavikSMS21", v::flag, w::always, false},
    {"TavikSMS12", "TavikSMS12", v::flag, w::always, false},
    {"TavikSMS22", "TavikSMS22", v::flag, w::always, false},
    {"TavikPLS11", "TavikPLS11", v::flag, w::always, false},
    {"TavikPLS21", "TavikPLS21", v::flag, w::always, false},
    {"TavikPLS12", "TavikPLS12", v::flag, w::always, false},
    {"TavikPLS22", "TavikPLS22", v::flag, w::always, false},
    {"TavikPLvsg", "TavikPLvsg", v::flag, w::always, false},
    {"TavikTBS11", "TavikTBS11", v::flag, w::always, false},
    {"TavikTBS21", "TavikTBS21", v::flag, w::always, false},
    {"TavikTBS12", "TavikTBS12", v::flag, w::always, false},
    {"TavikTBS22", "TavikTBS22", v::flag, w::always, false},
    {"TavikTBgroup", "TavikTBgroup", v::flag, w::always, false},
    {"TavikTBvsg", "TavikTBvsg", v::flag, w::always, false},
    {"TavikZin", "TavikZin", v::flag, w::always, false},
    {"TavikZout", "TavikZout", v::flag, w::always, false},
    {"TavikYin", "TavikYin", v::flag, w::always, false},
    {"TavikYout", "TavikYout", v::flag, w::always, false},
    {"Tavikgroup", "Tavikgroup", v::flag, w::always, false},
    {"Tavikvsg", "Tavikvsg", v::flag, w::always, false},
    {"Tavikdb", "Tavikdb", v::flag, w::always, false},
    {"Tavikcmplx", "Tavikcmplx", v::index, w::always, false},
    {"TavikYZcmplx", "TavikYZcmplx", v::index, w::always, false},
    {"Tavikrect", "Tavikrect", v::flag, w::always, false},
    {"Taviksmith", "Taviksmith", v::flag, w::always, false},
    {"Taviktabular", "Taviktabular", v::flag, w::always, false},
    {"Tavikpolar", "Tavikpolar", v::flag, w::always, false},
    {"Taviklsonbufsiz", "SonBufSiz", v::flag, w::em, false},
    {"Taviklsonboxsiz", "SonBoxSiz", v::flag, w::em, false},
    {"Taviklsoncellnum", "SonCellNum", v::flag, w::em, false},
    {"Taviklsoncellsiz", "SonCellSiz", v::flag, w::em, false},
    {"TavikSonXbuf", "SonXbufSiz", v::text, w::em, false},
    {"TavikSonYbuf", "SonYbufSiz", v::text, w::em, false},
    {"TavikSonXcellNum", "SonXcellNum", v::text, w::em, false},
    {"TavikSonYcellNum", "SonYcellNum", v::text, w::em, false},
    {"TavikSonXboxsiz", "SonXboxSiz", v::length, w::em_box, false},
    {"TavikSonYboxsiz", "SonYboxSiz", v::length, w::em_box, false},
    {"TavikSonXcellsiz", "SonXcellSiz", v::length, w::em_cell, false},
    {"TavikSonYcellsiz", "SonYcellSiz", v::length, w::em_cell, false},
    {"TavikUnionShapes", "UnionShapes", v::flag, w::em, false},
    {"TavikPreShapes", "PreShapes", v::flag, w::em, false},
    {"TavikXgndLo", "XgndLo", v::flag, w::em, false},
    {"TavikXgndUp", "XgndUp", v::flag, w::em, false},
    {"Taviklo", "Taviklo", v::flag, w::leg, false},
    {"Tavikhi", "Tavikhi", v::flag, w::leg, false},
    {"Tavikmid", "Tavikmid", v::flag, w::leg, false},
};

}  // namespace

// The span views the constant table, so it stays valid for the whole run, as do the pointers
// find_orvex_page_key returns.
std::span<const orvex_page_key> orvex_page_keys() { return keys; }

// Only the key column is compared: "Taviklsonbufsiz" finds its row, while its control's name
// "SonBufSiz" gives nullptr.
const orvex_page_key* find_orvex_page_key(std::string_view key) {
    for (const orvex_page_key& k : keys)
        if (key == k.key) return &k;
    return nullptr;
}

// Gives the bare file name without a folder. The switch has no default label, so a compiler that
// checks switches over enums can point out a new kind that has no name yet.
const char* orvex_page_file_name(orvex_page_kind kind) {
    switch (kind) {
        case orvex_page_kind::lumped: return "Tavikconfig_cir.ini";
        case orvex_page_kind::distributed: return "Tavikconfig_trn.ini";
        case orvex_page_kind::active: return "Tavikconfig_act.ini";
    }
    return "";
}

// The steps build on one another, so a higher unit runs through the lower ones: 0.0254 m in unit 3
// becomes about 0.08333 ft, then 1 in, then 1000 mil. Unit 0 leaves the value alone, and a unit
// above 3 counts as mil.
long double orvex_unit_from_metres(long double metres, int unit) {
    if (unit >= 1) metres *= 3.2808398950131231941L;
    if (unit >= 2) metres *= 12.0L;
    if (unit >= 3) metres *= 1000.0L;
    return metres;
}

// Undoes orvex_unit_from_metres with the inverse factors: 1000 in unit 3 goes through 304.8 and
// 25.4 to 0.0254 m. The factors are rounded, so a value converted there and back may differ in its
// last digits.
long double orvex_metres_from_unit(long double value, int unit) {
    if (unit >= 1) value *= 0.3048L;
    if (unit >= 2) value *= 1.0L / 12.0L;
    if (unit >= 3) value *= 0.001L;
    return value;
}

std::string orvex_length_file_text(long double metres) {
    char buffer[80];
    // The general format drops trailing zeros and writes a lower-case exponent, which the loop
    // below raises: 0.5 gives "0.5", and 2 to the power -20 ends as "9.5367431640625E-07". A sign,
    // 20 digits, a point and an exponent fit easily into 80 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, metres, std::chars_format::general, 20);
    std::string text(buffer, result.ec == std::errc{} ? result.ptr : buffer);
    for (char& c : text) {
        if (c == 'e') c = 'E';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // "inf", "nan" as %G prints them
    }
    return text.empty() ? "0" : text;
}

namespace {

// Splits at one "=" only, so "a=b=c" gives the key "a" and the value "b=c", and a value may be
// empty. Unlike split_settings_line, it sets no limit on the key's length and gives "[" no
// meaning.
std::vector<orvex_page_line> split_lines(const std::vector<std::string>& lines) {
    std::vector<orvex_page_line> out;
    for (const std::string& line : lines) {
        const std::size_t eq = line.size() > 1 ? line.find('=', 1) : std::string::npos;
        if (eq == std::string::npos) continue;
        out.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return out;
}

}  // namespace

std::vector<orvex_page_line> read_orvex_page_lines(std::string_view bytes) { return split_lines(text_lines(bytes)); }

// A failed read and a file without entries give the same empty list, so a caller that must tell
// them apart has to use file_lines itself.
std::vector<orvex_page_line> read_orvex_page_file(const std::string& path) {
    const auto lines = file_lines(path);
    return lines ? split_lines(*lines) : std::vector<orvex_page_line>{};
}

// Going through parse_int means an installed number watcher hears of page values too: "1x" reads
// as 1 and is reported.
int orvex_page_int(std::string_view value) { return parse_int(value); }

}  // namespace calvera::file

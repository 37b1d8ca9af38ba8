/*
 * Reads and writes the Sonnet options as key=value lines, both driven by the one table
 * sonnet_keys. Each entry ties a key to a member of sonnet_options through a variant of member
 * pointers, and std::visit picks the parsing or printing by the member's type. A new option
 * therefore needs an entry in the table and no further code in either direction, as long as its
 * type is among the four.
 */
#include "file/sonnet_options.h"

#include <charconv>
#include <string>
#include <type_traits>
#include <variant>

#include "file/line_grammar.h"

namespace calvera::file {

namespace {

// One line of the file: its key and the option it holds. Entries in the order the dialog
// writes them; `read_back` false for the keys the start-up skips.
struct sonnet_key {
    const char* key;
    std::variant<std::uint8_t sonnet_options::*, int sonnet_options::*, double sonnet_options::*,
                 std::string sonnet_options::*>
        member;
    bool read_back = true;
    double sonnet_options::* parsed = nullptr;  // a text whose number is kept as well
};

// The order is the order of the lines written. "CellSiz" and "isonTunCellSiz" print the same
// member and are both skipped on reading.
const sonnet_key sonnet_keys[] = {
    {"lsoncellnum", &sonnet_options::set_cell_count},
    {"lsonboxsiz", &sonnet_options::set_box_size},
    {"lsonbufsiz", &sonnet_options::set_box_buffer},
    {"lsoncellsiz", &sonnet_options::set_cell_size},
    {"lsonsim", &sonnet_options::simulate},
    {"lsonSnap", &sonnet_options::snap},
    {"lsonDiag", &sonnet_options::diagonal},
    {"lsonSym", &sonnet_options::symmetry},
    {"lsonTun", &sonnet_options::co_calibrated},
    {"imatchopt", &sonnet_options::matching_export},
    {"CellSiz", &sonnet_options::cell_size_choice, false},
    {"isonTunCellSiz", &sonnet_options::cell_size_choice, false},
    {"xsoncellsiz", &sonnet_options::cell_x},
    {"ysoncellsiz", &sonnet_options::cell_y},
    {"ixsoncellnum", &sonnet_options::cells_x},
    {"iysoncellnum", &sonnet_options::cells_y},
    {"SonYbufsiz", &sonnet_options::buffer_y_text, true, &sonnet_options::buffer_y},
    {"SonXbufsiz", &sonnet_options::buffer_x_text, true, &sonnet_options::buffer_x},
    {"SonXcellnum", &sonnet_options::cells_x_text},
    {"SonYcellnum", &sonnet_options::cells_y_text},
    {"SonXboxsiz", &sonnet_options::box_x},
    {"SonYboxsiz", &sonnet_options::box_y},
};

// General form drops trailing zeros, so 7.0 is written as "7". The 64 bytes have room for 20
// digits with sign, point and exponent.
std::string real_text(double x) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 20);
    std::string text(buffer, r.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace

void read_sonnet_options_text(std::string_view text, sonnet_options& o, int& filter_type, int& row) {
    for (const std::string& line : text_lines(text)) {
        const auto split = split_settings_line(line, row);
        if (!split) continue;
        // Handed on to the next line, and out to the caller at the end, even when the key is
        // unknown.
        row = split->row;
        const std::string& key = split->key;
        // Carriage returns ending a value are line-end noise (a line ended "\r\r\n"); kept, the
        // text written back would read as another.
        std::string_view value = split->value;
        while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        if (key == "FilterType") {
            filter_type = parse_int(value);
            continue;
        }
        for (const sonnet_key& k : sonnet_keys) {
            // A key with read_back false matches no entry and is dropped like an unknown one.
            if (key != k.key || !k.read_back) continue;
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(o.*member)>;
                    // Any number but 0 ticks the box and is stored as 1.
                    if constexpr (std::is_same_v<T, std::uint8_t>) o.*member = parse_int(value) != 0 ? 1 : 0;
                    else if constexpr (std::is_same_v<T, int>) o.*member = parse_int(value);
                    else if constexpr (std::is_same_v<T, double>) o.*member = parse_real(value);
                    else {
                        o.*member = std::string(value);
                        // The number follows the text in the same step: "SonXbufsiz=7.5" sets
                        // buffer_x_text to "7.5" and buffer_x to 7.5.
                        if (k.parsed) o.*k.parsed = parse_real(o.*member);
                    }
                },
                k.member);
            break;
        }
    }
}

std::string sonnet_options_text(const sonnet_options& o) {
    std::string out;
    for (const sonnet_key& k : sonnet_keys) {
        // Entries with read_back false are written too.
        out += k.key;
        out += '=';
        std::visit(
            [&](auto member) {
                using T = std::remove_cv_t<std::remove_reference_t<decltype(o.*member)>>;
                if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, int>)
                    out += std::to_string(static_cast<int>(o.*member));
                else if constexpr (std::is_same_v<T, double>) out += real_text(o.*member);
                else
                    for (char c : o.*member) out += (c == '\n' || c == '\r') ? ' ' : c;
            },
            k.member);
        out += '\n';
    }
    return out;
}

}  // namespace calvera::file

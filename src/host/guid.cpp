/*
 * Converts class identifiers between the guid fields and their braced text. parse_guid checks the
 * length, braces and dashes first and then reads the digit groups at fixed offsets, so that
 * format_guid's output always reads back to an equal guid.
 */
#include "host/guid.h"

#include <cstdio>

namespace calvera {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly `count` hexadecimal digits at text[pos]; false when any is not one.
bool read_hex(std::string_view text, std::size_t pos, std::size_t count, std::uint64_t& value) {
    // The caller keeps pos + count inside the text, which parse_guid's length check ensures. After
    // a failure the value holds the digits read so far and must not be used.
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int d = hex_digit(text[pos + i]);
        if (d < 0) return false;
        value = value * 16 + static_cast<std::uint64_t>(d);
    }
    return true;
}

}  // namespace

std::optional<guid> parse_guid(std::string_view text) {
    // {8-4-4-4-12}: 38 characters.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return std::nullopt;
    guid g;
    std::uint64_t v = 0;
    if (!read_hex(text, 1, 8, v)) return std::nullopt;
    g.data1 = static_cast<std::uint32_t>(v);
    if (!read_hex(text, 10, 4, v)) return std::nullopt;
    g.data2 = static_cast<std::uint16_t>(v);
    if (!read_hex(text, 15, 4, v)) return std::nullopt;
    g.data3 = static_cast<std::uint16_t>(v);
    // The last eight bytes are read singly in text order: two from offset 20, then six from offset
    // 25, skipping the dash at 24.
    for (std::size_t i = 0; i < 2; ++i) {
        if (!read_hex(text, 20 + 2 * i, 2, v)) return std::nullopt;
        g.data4[i] = static_cast<std::uint8_t>(v);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!read_hex(text, 25 + 2 * i, 2, v)) return std::nullopt;
        g.data4[2 + i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

std::string format_guid(const guid& g) {
    // The text takes 38 characters and a terminating null, 39 in all.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2),
                  static_cast<unsigned>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                  g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

}  // namespace calvera

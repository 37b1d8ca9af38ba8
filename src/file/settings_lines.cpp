/*
 * Cuts the text of a settings or design file into lines, splits each line into key and value, and
 * reads the numbers. split_lines takes the whole text first and hands out UTF-8 lines; a line then
 * goes to split_settings_line or split_design_line, which differ in where they look for "=" and
 * "[". Both use parse_int for the number in brackets. The one state that passes between lines is
 * the caller's row index.
 */
#include "file/settings_lines.h"

#include <climits>

#include "numeric/number_text.h"

namespace calvera::file {

namespace {

// The code points of 0x80..0x9F in Windows-1252; the five bytes it leaves undefined map to the
// control character of the same number, as the system's conversion does.
constexpr char32_t cp1252_high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Covers code points up to U+FFFF, enough for Windows-1252, whose largest here is 0x2122. The euro
// sign 0x20AC becomes the three bytes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string number_text(std::string_view text) {
    // The number readers look at the first few hundred characters at most.
    return std::string(text.substr(0, 400));
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The lead byte gives the length. 0xC0 and 0xC1 could only start overlong forms, and 0xF5
        // upwards would pass U+10FFFF, so they fail at once, as does a stray continuation byte.
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes from 0xA0 up have the same number as their code point, so just 0x80 to 0x9F go
        // through the table.
        append_utf8(out, b < 0x80 ? b : b < 0xA0 ? cp1252_high[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Moved on before the length test, so that skipping a long line still makes progress.
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Dropped before the length is measured, so the "\r" does not count towards
        // max_line_bytes.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > max_line_bytes) continue;  // skipped whole
        // Decided line by line, so one text may mix both encodings.
        lines.push_back(is_valid_utf8(line) ? std::string(line) : windows1252_to_utf8(line));
    }
    return lines;
}

std::optional<settings_line> split_settings_line(std::string_view line, std::int32_t& row_index) {
    // The "=" from the second to the 101st character.
    const std::size_t equals = line.substr(0, 101).find('=', 1);
    if (equals == std::string_view::npos) return std::nullopt;
    settings_line r;
    r.key = std::string(line.substr(0, equals));
    r.value = std::string(line.substr(equals + 1));
    r.base_key = r.key;
    const std::size_t bracket = std::string_view(r.key).substr(0, 100).find('[', 1);
    if (bracket != std::string_view::npos) {
        r.base_key = r.key.substr(0, bracket);
        const std::string_view rest = std::string_view(r.key).substr(bracket + 1);
        // Without "]" the search gives npos and the whole rest is read. "Grid[12]" sets the
        // caller's row_index to 12, which stays until another bracketed key changes it.
        row_index = parse_int(rest.substr(0, rest.find(']')));
        r.indexed = true;
    }
    return r;
}

std::optional<design_line> split_design_line(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    design_line r;
    r.key = std::string(line.substr(0, equals));
    r.value = std::string(line.substr(equals + 1));
    // The last "[" counts, as a key may hold an earlier one: "gsmsmeml[1]numco[2]" gives the name
    // "gsmsmeml[1]numco" and index 2. For "gsmp.meml[1]denor" the name ends before "[1]" and the
    // index is 1, so a reader of such keys needs the whole key.
    const std::size_t bracket = r.key.rfind('[');
    if (bracket == std::string::npos) {
        r.name = r.key;
        r.index = -1;
        return r;
    }
    r.name = r.key.substr(0, bracket);
    const std::string_view rest = std::string_view(r.key).substr(bracket + 1);
    const std::size_t close = rest.find(']');
    r.index = close == std::string_view::npos ? 0 : parse_int(rest.substr(0, close));
    return r;
}

std::int32_t parse_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held one above INT_MAX so that a long row of digits cannot overflow, while "-2147483648"
        // still comes out as INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

double parse_real(std::string_view text) { return static_cast<double>(parse_ext(text)); }

long double parse_ext(std::string_view text) { return text_to_long_double(number_text(text)); }

}  // namespace calvera::file

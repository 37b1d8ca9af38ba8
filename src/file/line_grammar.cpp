/*
 * Turns the raw bytes of settings and design files into UTF-8 lines, splits lines into keys, row
 * indexes and values, and converts value texts to numbers. Bytes pass from file_bytes to
 * text_lines, which decodes each line on its own; a caller then hands single lines to
 * split_settings_line or split_design_line. Both splitters convert row indexes with parse_int, so
 * an index is reported like any other whole number. The conversions read a number at the start of
 * a text and leave complaints to number_text_fault, whose verdict goes to the one watcher set by
 * watch_number_texts.
 */
#include "file/line_grammar.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "design/options_file.h"
#include "numeric/number_text.h"

namespace calvera::file {

namespace {

// Windows-1252 bytes 0x80 … 0x9F; 0 where the code page defines nothing.
constexpr char16_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// One to three bytes are enough because the only caller passes values below U+10000: a byte's own
// number or a table entry. 0x20AC, for example, becomes E2 82 AC. Larger values would first need a
// four-byte branch.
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

// The encoding is chosen per line, so one file may mix UTF-8 and Windows-1252 lines. The "\r" goes
// first so that it never ends up in a value.
std::string decoded_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return is_valid_utf8(line) ? std::string(line) : windows_1252_to_utf8(line);
}

// The row index of an index text: the integer up to "]" or the end.
int index_of(std::string_view after_bracket) { return parse_int(after_bracket.substr(0, after_bracket.find(']'))); }

}  // namespace

// Lead bytes C0, C1 and F5 upward are refused at once, since they could only begin overlong forms
// or values past U+10FFFF. A continuation byte in lead position fails the same way.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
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
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text fails here, before the loop below could read past it.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string windows_1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        // Outside 0x80 to 0x9F a Windows-1252 byte already equals its Unicode number, so only this
        // range needs the table. A 0 entry keeps the byte's number: 0x81 becomes U+0081.
        if (b >= 0x80 && b <= 0x9F && cp1252_high[b - 0x80] != 0) c = cp1252_high[b - 0x80];
        append_utf8(out, c);
    }
    return out;
}

// Empty lines are kept, but a final "\n" opens no further line: "a\n\nb\n" gives "a", an empty
// line and "b".
std::vector<std::string> text_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        // The line is taken off before its length is tested, so that skipping it moves on to the
        // next line instead of meeting the same one again.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.size() > longest_line) continue;  // skipped whole
        lines.push_back(decoded_line(line));
    }
    return lines;
}

std::optional<std::vector<std::string>> file_lines(const std::string& path) {
    const std::optional<std::string> text = file_bytes(path);
    if (!text) return std::nullopt;
    return text_lines(*text);
}

std::optional<std::string> file_bytes(const std::string& path) {
    return calvera::platform::read_whole_file(path, longest_file);
}

std::optional<settings_line> split_settings_line(std::string_view line, int row_before) {
    constexpr std::size_t last_equals = 100;  // the 101st character
    if (line.size() < 2) return std::nullopt;
    // Starting at the second character keeps the key from being empty: "=a=b" gives the key "=a"
    // and the value "b".
    const auto equals = line.substr(0, last_equals + 1).find('=', 1);
    if (equals == std::string_view::npos) return std::nullopt;
    settings_line out;
    const std::string_view key = line.substr(0, equals);
    out.key = std::string(key);
    out.value = std::string(line.substr(equals + 1));
    // Plain keys inherit this row, so a caller must pass each result's row into the call for the
    // next line. An indexed key replaces it below: "Len[7]=x" gives base key "Len" and row 7
    // whatever row_before was.
    out.row = row_before;
    const auto bracket = key.substr(0, 100).find('[', 1);
    if (bracket == std::string_view::npos) {
        out.base_key = out.key;
    } else {
        out.base_key = std::string(key.substr(0, bracket));
        out.row = index_of(key.substr(bracket + 1));
    }
    return out;
}

std::optional<design_line> split_design_line(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    design_line out;
    const std::string_view key = line.substr(0, equals);
    out.key = std::string(key);
    out.value = std::string(line.substr(equals + 1));
    // The last "[" counts here, where split_settings_line takes the first: "A[1][2]=x" gives the
    // name "A[1]" and index 2, not "A" and 1.
    const auto bracket = key.rfind('[');
    if (bracket == std::string_view::npos) {
        out.name = out.key;
        out.index = -1;
    } else {
        out.name = std::string(key.substr(0, bracket));
        const std::string_view after = key.substr(bracket + 1);
        // An unclosed "A[2" therefore has index 0, although split_settings_line would read its row
        // as 2.
        out.index = after.find(']') == std::string_view::npos ? 0 : index_of(after);
    }
    return out;
}

namespace {

// Not owned: whoever installs a watcher must keep it alive until it is replaced.
number_text_watcher* number_watcher = nullptr;

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

void watch(std::string_view text, bool whole) {
    if (number_watcher == nullptr) return;
    if (const char* fault = number_text_fault(text, whole)) number_watcher->bad_number(text, fault);
}

}  // namespace

// Walks the trimmed text from left to right and succeeds only on reaching its end, so "5 pF" fails
// after the 5. The faults are string constants, so the returned pointer stays valid.
const char* number_text_fault(std::string_view text, bool whole) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    const std::string_view t = text.substr(begin, end - begin);
    if (t.empty()) return nullptr;
    std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
    const std::size_t first_digit = i;
    while (i < t.size() && digit(t[i])) ++i;
    std::size_t digits = i - first_digit;
    if (whole) {
        if (digits == 0 || i != t.size()) return "is not a whole number";
        long long v = 0;
        for (std::size_t k = first_digit; k < t.size(); ++k) {
            v = v * 10 + (t[k] - '0');
            // Stopping once v passes 2147483648 keeps long digit strings from overflowing v. The
            // bound is one above INT_MAX so that "-2147483648" reaches the sign test below, which
            // refuses the same digits without the minus.
            if (v > static_cast<long long>(INT_MAX) + 1) return outside_whole_number_range;
        }
        if (t[0] == '-' ? -v < INT_MIN : v > INT_MAX) return outside_whole_number_range;
        return nullptr;
    }
    if (i < t.size() && t[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < t.size() && digit(t[i])) ++i;
        // Digits on both sides of the point count together, so "5." and ".5" are numbers and "."
        // is not.
        digits += i - fraction;
    }
    if (digits == 0) return "is not a number";
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        const std::size_t exponent = k;
        while (k < t.size() && digit(t[k])) ++k;
        if (k == exponent) return "is not a number";
        i = k;
    }
    if (i != t.size()) return "is not a number";
    if (!std::isfinite(text_to_long_double(std::string(t)))) return "is not a finite number";
    return nullptr;
}

// Returning the replaced watcher lets a caller put it back afterwards, so uses can nest; nullptr
// turns reporting off.
number_text_watcher* watch_number_texts(number_text_watcher* watcher) {
    return std::exchange(number_watcher, watcher);
}

int parse_int(std::string_view text) {
    watch(text, true);
    return options_int_value(text);
}

double parse_real(std::string_view text) {
    watch(text, false);
    // The double nearest the decimal text, rounded once: through the 80-bit value it would be
    // rounded twice, which now and then lands one unit away from the nearest double.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view number = text.substr(i);
    // std::from_chars would itself accept "inf", "nan" and a second minus sign, so only a digit or
    // a point may follow the sign here: "+-5" and "-inf" give 0.
    if (number.empty() || !(number[0] == '.' || (number[0] >= '0' && number[0] <= '9'))) return 0.0;
    double value = 0.0;
    // std::from_chars takes no leading plus, which is why the sign is removed above and a minus
    // applied at the end. Characters after the number are left unread.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument) return 0.0;
    // Beyond the double range: the 80-bit reading holds it, and its rounding gives the infinity
    // or the zero of the right sign.
    if (error == std::errc::result_out_of_range) return static_cast<double>(text_to_long_double(std::string(text)));
    return negative ? -value : value;
}

long double parse_ext(std::string_view text) {
    watch(text, false);
    return text_to_long_double(std::string(text));
}

namespace {

// "inf" or "+inf" in any case, blanks around it.
bool infinite_resistance_text(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    std::string_view t = text.substr(begin, end - begin);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    // Exactly three letters may remain, so "infinity" and "inf ohm" do not match.
    if (t.size() != 3) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(t[0]) == 'i' && lower(t[1]) == 'n' && lower(t[2]) == 'f';
}

}  // namespace

// The test for infinity must come first: parse_real would read "inf" as 0, turning an open end
// into a short circuit, and would report it to the watcher.
double parse_resistance(std::string_view text) {
    if (infinite_resistance_text(text)) return std::numeric_limits<double>::infinity();
    return parse_real(text);
}

long double parse_resistance_ext(std::string_view text) {
    if (infinite_resistance_text(text)) return std::numeric_limits<long double>::infinity();
    return parse_ext(text);
}

}  // namespace calvera::file

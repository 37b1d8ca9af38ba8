/*
 * Moves values between record fields and text through untyped addresses: the value kind chooses
 * how a text is parsed, and the storage chooses how many bytes are read or written. store_value
 * parses and hands numbers to store_number; stored_text goes the other way through stored_number.
 * Nothing here checks that a kind suits a storage, since the row builders in the header do so at
 * compile time.
 */
#include "file/record_keys.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/number_text.h"

namespace calvera::file {

namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of a text cut to at most `limit` bytes without splitting a UTF-8 character.
std::size_t cut_length(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[end] is the first byte to be dropped; if it continues a character, the cut moves back
    // to that character's first byte. "aé" is three bytes, so a limit of 2 lands inside the "é"
    // and gives length 1.
    std::size_t end = limit;
    while (end > 0 && continuation_byte(text[end])) --end;
    return end;
}

int truncated_int(double v) {
    // A NaN is the only value unequal to itself. It and the limits below are handled before the
    // cast, which is undefined for a value that int cannot hold: 3e9 gives 2147483647, and -2.7
    // gives -2.
    if (!(v == v)) return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// A long double carries every storage's values without loss. For i32 the caller must already have
// brought the value within int.
void store_number(void* at, field_storage storage, long double v) {
    switch (storage) {
    case field_storage::i32: {
        const std::int32_t x = static_cast<std::int32_t>(v);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case field_storage::u8:
    case field_storage::i8: {
        // Goes through int because converting a negative real straight to an unsigned byte is
        // undefined. -1 becomes the byte 255, which stored_number reads as -1 from an i8 field and
        // as 255 from a u8 field.
        const auto x = static_cast<unsigned char>(static_cast<int>(v) & 0xFF);
        std::memcpy(at, &x, 1);
        break;
    }
    case field_storage::f64: {
        const double x = static_cast<double>(v);
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case field_storage::f80: {
        const long double x = v;
        std::memcpy(at, &x, sizeof x);
        break;
    }
    case field_storage::chars: break;
    }
}

std::string real_text(double v, real_form form) {
    char buffer[64];
    // to_chars ignores the locale, so the point stays "." everywhere. The 18 counts significant
    // digits, enough to restore any double, while 15 and 20 count the digits after the point. No
    // terminator is written, hence the end pointer below.
    const auto r = form == real_form::general18
                       ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 18)
                       : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific,
                                       form == real_form::exponent20 ? 20 : 15);
    return std::string(buffer, r.ptr);
}

}  // namespace

void copy_text(char* field, std::size_t size, std::string_view text) {
    // Without this, size - 1 would wrap round to a huge limit.
    if (size == 0) return;
    const std::size_t n = cut_length(text, size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

void terminate_text(char* field, std::size_t size) {
    if (size == 0) return;
    const std::size_t length = strnlen(field, size);
    // A terminator was found inside the field. Otherwise all `size` bytes are text and the last
    // must give way: "abcd" in a four-byte field becomes "abc".
    if (length < size) return;
    copy_text(field, size, std::string_view(field, length));
}

void store_value(void* at, value_kind kind, field_storage storage, std::size_t text_size, std::string_view value,
                 double fixed_value) {
    switch (kind) {
    case value_kind::integer: store_number(at, storage, parse_int(value)); break;
    // The integer rule stops at the point, so "0.5" clears a flag here but sets a real_flag.
    case value_kind::flag: store_number(at, storage, parse_int(value) != 0 ? 1 : 0); break;
    case value_kind::byte: store_number(at, storage, parse_int(value) & 0xFF); break;
    case value_kind::real: store_number(at, storage, parse_real(value)); break;
    case value_kind::real_flag: store_number(at, storage, parse_real(value) != 0.0 ? 1 : 0); break;
    case value_kind::extended: store_number(at, storage, parse_ext(value)); break;
    // Rounds to double first, so "0.1" gives the double nearest to 0.1 and not the closer 80-bit
    // value that `extended` stores.
    case value_kind::widened: store_number(at, storage, parse_real(value)); break;
    case value_kind::resistance: store_number(at, storage, parse_resistance(value)); break;
    case value_kind::truncated: store_number(at, storage, truncated_int(parse_real(value))); break;
    case value_kind::character: store_number(at, storage, value.empty() ? 0 : static_cast<unsigned char>(value[0])); break;
    case value_kind::text: copy_text(static_cast<char*>(at), text_size, value); break;
    case value_kind::fixed: store_number(at, storage, fixed_value); break;
    }
}

long double stored_number(const void* at, field_storage storage) {
    switch (storage) {
    case field_storage::i32: {
        std::int32_t x;
        std::memcpy(&x, at, sizeof x);
        return x;
    }
    case field_storage::u8: {
        std::uint8_t x;
        std::memcpy(&x, at, 1);
        return x;
    }
    case field_storage::i8: {
        std::int8_t x;
        std::memcpy(&x, at, 1);
        return x;
    }
    case field_storage::f64: {
        double x;
        std::memcpy(&x, at, sizeof x);
        return x;
    }
    case field_storage::f80: {
        long double x;
        std::memcpy(&x, at, sizeof x);
        return x;
    }
    case field_storage::chars: return 0;
    }
    return 0;
}

std::string stored_text(const void* at, field_storage storage, std::size_t text_size, real_form form) {
    switch (storage) {
    case field_storage::i32:
    case field_storage::u8:
    case field_storage::i8: return std::to_string(static_cast<int>(stored_number(at, storage)));
    case field_storage::f64: return real_text(static_cast<double>(stored_number(at, storage)), form);
    case field_storage::f80: {
        if (form == real_form::exponent20) return real_text(static_cast<double>(stored_number(at, storage)), form);
        // The design file's 20-digit text, unless it would not read back to the very value (it
        // gives "0" for magnitudes below 1e-300): then the shortest text that does.
        const long double v = stored_number(at, storage);
        std::string text = value_to_trimmed_text(v, 20);
        // A NaN never equals what is read back, so only finite values are tested; NaN and the
        // infinities keep the first text.
        if (std::isfinite(v) && parse_ext(text) != v) {
            char buffer[64];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            text.assign(buffer, r.ptr);
        }
        return text;
    }
    case field_storage::chars: {
        const char* text = static_cast<const char*>(at);
        // strnlen stops at the field's size, so a text without a terminator is still read within
        // its bounds.
        std::string out(text, strnlen(text, text_size));
        for (char& c : out)
            if (c == '\n' || c == '\r') c = ' ';
        return out;
    }
    }
    return {};
}

void append_key_line(std::string& out, std::string_view prefix, std::string_view name, int index,
                     std::string_view value) {
    out.append(prefix);
    out.append(name);
    if (index >= 0) {
        out += '[';
        out += std::to_string(index);
        out += ']';
    }
    out += '=';
    out.append(value);
    out += '\n';
}

bool key_is(const design_line& line, std::string_view prefix, std::string_view name, bool indexed) {
    const std::string_view key = indexed ? std::string_view(line.name) : std::string_view(line.key);
    // The length test keeps prefix and name from sharing characters: "gsign" starts with "gs" and
    // ends with "sign", but has five characters where the two need six.
    return key.size() == prefix.size() + name.size() && key.starts_with(prefix) && key.ends_with(name);
}

}  // namespace calvera::file

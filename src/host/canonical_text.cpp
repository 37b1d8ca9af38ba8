#include "host/canonical_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace calvera::host {

std::string number_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    // to_chars without a precision gives the shortest round-trip form and never reads the
    // locale.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\x";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace calvera::host

namespace calvera::host {

bool read_quoted(std::string_view& in, std::string& out) {
    if (in.empty() || in.front() != '"') return false;
    std::string text;
    std::size_t i = 1;
    const auto hex_digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    while (i < in.size()) {
        const char c = in[i++];
        if (c == '"') {
            out = std::move(text);
            in.remove_prefix(i);
            return true;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= in.size()) return false;
        const char e = in[i++];
        switch (e) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            if (i + 2 > in.size()) return false;
            const int hi = hex_digit(in[i]), lo = hex_digit(in[i + 1]);
            if (hi < 0 || lo < 0) return false;
            text += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

bool read_number(std::string_view text, double& out) {
    if (text == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (text == "inf" || text == "-inf") {
        out = text[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace calvera::host

#include "design/user_time_data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// One number with blanks around it, nothing else; finite.
bool parse_number(const std::string& line, long double& value) {
    std::size_t b = 0;
    while (b < line.size() && is_blank(line[b])) ++b;
    std::size_t e = line.size();
    while (e > b && is_blank(line[e - 1])) --e;
    if (b == e) return false;
    const std::string token = line.substr(b, e - b);
    // Decimal numbers only: no hexadecimal, infinity or NaN spellings.
    for (const char c : token) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
        if (!allowed) return false;
    }
    char* end = nullptr;
    errno = 0;
    // In the C locale: "." is the decimal point whatever the user's locale.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const long double v = strtold_l(token.c_str(), &end, c_locale);
    if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

user_data_result read_user_time_data(std::istream& in) {
    user_data_result r;
    std::string line;
    int line_number = 0;
    char c = 0;
    bool more = true;
    while (more) {
        // One line, read character by character so that an over-long line is never split into
        // several samples and never grows without bound.
        line.clear();
        bool too_long = false;
        more = false;
        bool any = false;
        while (in.get(c)) {
            any = true;
            if (c == '\n') {
                more = true;
                break;
            }
            if (line.size() < static_cast<std::size_t>(user_data_max_line) + 1) {
                line.push_back(c);
            } else {
                too_long = true;
            }
        }
        if (!any) break;
        ++line_number;
        std::size_t content = line.size();
        while (content > 0 && line[content - 1] == '\r') --content;
        if (too_long || content > static_cast<std::size_t>(user_data_max_line)) {
            r.status = user_data_status::line_too_long;
            r.line = line_number;
            r.samples.clear();
            return r;
        }
        bool blank = true;
        for (const char ch : line) blank = blank && is_blank(ch);
        if (blank) continue;
        long double v = 0;
        if (!parse_number(line, v)) {
            r.status = user_data_status::not_a_number;
            r.line = line_number;
            r.samples.clear();
            return r;
        }
        if (static_cast<int>(r.samples.size()) == user_data_max_samples) {
            r.status = user_data_status::too_many;
            r.samples.clear();
            return r;
        }
        r.samples.push_back(v);
    }
    if (r.samples.empty()) {
        r.status = user_data_status::empty;
    } else if (static_cast<int>(r.samples.size()) < user_data_min_samples) {
        r.status = user_data_status::one_value;
        r.samples.clear();
    } else {
        r.status = user_data_status::ok;
    }
    return r;
}

user_data_notice user_data_refusal(const user_data_result& r) {
    char buffer[64];
    switch (r.status) {
    case user_data_status::ok:
        return {};
    case user_data_status::empty:
        return {"ERROR!", "No Data Points Were Input", "Minimum Data Points is 2"};
    case user_data_status::one_value:
        return {"ERROR!", "Only 1 Data Point Was Input", "Minimum Data Points is 2"};
    case user_data_status::not_a_number:
        std::snprintf(buffer, sizeof buffer, "Line %d Is Not A Number", r.line);
        return {"ERROR!", buffer, "Enter One Number Per Line"};
    case user_data_status::too_many:
        return {"ERROR!", "More Than 5001 Data Points", "Maximum Data Points is 5001"};
    case user_data_status::line_too_long:
        std::snprintf(buffer, sizeof buffer, "Line %d Is Too Long", r.line);
        return {"ERROR!", buffer, "Enter One Number Per Line"};
    }
    return {};
}

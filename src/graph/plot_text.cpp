/*
 * Formats plot numbers through snprintf into a fixed 96-byte buffer, so longer output is cut
 * short.
 */
#include "graph/plot_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numeric/number_text.h"

namespace {

std::string with_point(const char* buffer)
{
    std::string s(buffer);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

}  // namespace

std::string c_number(const char* format, double v)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, v);
    return with_point(buffer);
}

std::string c_int(const char* format, int v)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

std::string axis_value_text(double v)
{
    const std::string plain = c_number("%.3g", v);
    // 1500 prints as "1.5e+03" and so goes to format_value, while 999 prints as "999" and is
    // returned unchanged.
    if (plain.find_first_of("eE") == std::string::npos || !std::isfinite(v)) return plain;
    return format_value(v, 3, false, "");
}

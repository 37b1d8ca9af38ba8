#include "graph/plot_text.h"

#include <algorithm>
#include <cstdio>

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

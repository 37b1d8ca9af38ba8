#include "numeric/time_stamp.h"

#include <cstdio>

std::time_t transfer_time_now() { return transfer_clock != nullptr ? transfer_clock() : std::time(nullptr); }

std::string transfer_time_stamp(std::time_t t)
{
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return std::string();
    char text[64];
    // The ctime layout ("%.3s %.3s%3d %.2d:%.2d:%.2d %d\n") without ":%.2d" and the newline.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d %d", days[(tm.tm_wday % 7 + 7) % 7],
                  months[(tm.tm_mon % 12 + 12) % 12], tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_year + 1900);
    return text;
}

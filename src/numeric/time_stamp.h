#pragma once
// The time stamps of computed results: the calendar text of a local time without its seconds.

#include <ctime>
#include <string>

// The ctime text of t (local time) without its seconds and newline: "Tue Dec 15 14:07 2026".
// Day and month names are the C locale's whatever the program's locale.
std::string transfer_time_stamp(std::time_t t);

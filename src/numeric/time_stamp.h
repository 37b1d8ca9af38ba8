#pragma once
// The time stamps of computed results: the calendar text of a local time without its seconds.

#include <ctime>
#include <string>

// The clock of the time stamps; null: the C library's time(). Tests pin it: a stamp's width
// moves what a window lays out beside it.
using transfer_clock_fn = std::time_t (*)();
inline constinit transfer_clock_fn transfer_clock = nullptr;

// Now by that clock.
std::time_t transfer_time_now();

// The ctime text of t (local time) without its seconds and newline: "Tue Dec 15 14:07 2026".
// Day and month names are the C locale's whatever the program's locale.
std::string transfer_time_stamp(std::time_t t);

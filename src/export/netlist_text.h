#pragma once
// Formatting of netlist lines with the C conversions, always in the C locale ("." decimal
// point) whatever the program's locale.

#include <string>

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string netlist_text(const char* format, ...);

#pragma once
// printf-style number texts of the plots ("%.3g", "%.4g", "%d"), always with "." as the decimal
// point whatever the process locale.
#include <string>

std::string c_number(const char* format, double v);
std::string c_int(const char* format, int v);

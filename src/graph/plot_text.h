#pragma once
// printf-style number texts of the plots ("%.3g", "%.4g", "%d"), always with "." as the decimal
// point whatever the process locale.
#include <string>

std::string c_number(const char* format, double v);
std::string c_int(const char* format, int v);

// An axis number in three significant digits: "%.3g" where that needs no exponent ("-70",
// "0.25", "1.2e+03" is not one of them), else with an engineering prefix through `format_value`
// ("1.5M", "1.8u", "12n"), so that every axis of the program writes large and small values the
// way the frequency axis does.
std::string axis_value_text(double v);

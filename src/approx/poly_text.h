#pragma once
// Reading a polynomial typed as a line of numbers.

#include <string>

#include "numeric/poly.h"

// Numbers separated by blanks, tabs or commas, highest power first, each read as the decimal
// number at the start of its word with "." as the point whatever the process locale (0 when the
// word starts with no number; "nan", "inf" and hexadecimal words read as 0, a decimal exponent
// beyond the range as an infinite value, as in every number box). The order is the count minus one, the last number the constant term; a text without
// numbers gives the constant 0. The flag byte is set. Numbers past the capacity of a polyl (204) are not read.
polyl parse_poly_text(const std::string& text);

// Number text: reading numbers with engineering suffixes and sign letters, showing them with
// significant digits, an engineering prefix and a unit, the exact decimal text of the design
// file, and the binary and hexadecimal renderings of quantised digital coefficients.
//
// All text is 8-bit (UTF-8) and every text returned belongs to the caller. User text is only
// ever read as data, never used as a format. The wide-string and control forms of these
// functions live at the widget boundary, which converts the text and calls these.
#pragma once

#include <string>
#include <string_view>

struct param;

// Reads a number with an optional engineering suffix (f p n u m k K M G T P), a leading "r"
// or trailing "re" for a negative value, and an optional unit word: "2.2u" is 2.2e-6,
// "10 kOhm" 10000, "3 mil" 3, "r5" -5. Unreadable text reads as 0. Any input is safe: at
// most the first 202 characters are examined.
long double parse_value(const char* text);
long double parse_value(const std::string& text);

// A text typed into a number field, read strictly: true (and the value parse_value reads) only
// when the whole text is one number in that syntax: blanks, a sign or a leading "r", digits
// with an optional point and a complete exponent, then optionally an engineering prefix, a unit
// word (Hz, R/S, Ohm, Ohms, Ω, dB, %, s, sec, F, H, mil, In, Ft, in any case) and a trailing
// "re", and blanks. "abc", "", "1e", "--5", "5 5" and "5,5" are no numbers (parse_value would
// read 0, 1, 0, 5 and 5 from them); "1e99999" is a number whose value is infinite. What range a
// field takes is the field's own question.
bool read_number_entry(std::string_view text, long double& value);

// The decimal number at the start of the text (after blanks), without suffixes; 0 when there
// is none. The decimal point is always "." whatever the process locale.
long double text_to_long_double(const char* text);
long double text_to_long_double(const std::string& text);

// `digits` significant digits, an engineering prefix and the unit: 1234 with 4 digits and
// "Hz" gives "1.234 KHz". `keep_zeros` keeps trailing zeros of the digits. The decimal point is
// "." whatever the process locale.
std::string format_value(long double x, int digits, bool keep_zeros, const char* unit);
std::string format_value(double x, int digits, bool keep_zeros, const char* unit);

// The integer in plain decimal, then a blank and the unit when the unit is not empty.
std::string format_int_value(int v, int digits, const char* unit);

// Decimal text of `digits` significant digits, correctly rounded, without digits a shorter text
// needs: ".5", "1500", "1.5e-05". With 20 digits or more it is the shortest text that reads back
// to x exactly (at most 21 significant digits). Always "." as the decimal point.
std::string value_to_text(long double x, int digits);
// The form a label shows: like value_to_text, with the zero before a leading decimal point and
// no point after a whole number or before an exponent ("0.5412", "-0.25", "2", "1e+05"; ".5412",
// "2." and "1.e+05" read as stray marks on a schematic).
std::string value_to_label_text(long double x, int digits);
// The form the design file stores: like value_to_text, with ".0" added to a bare integer.
std::string value_to_trimmed_text(long double x, int digits);

// A quantised coefficient in the design's digital format (`qtype` 0..4, `sigdig` digits or
// bits, `range` full scale, `rightjust`).
std::string format_coefficient(long double x, const param& p);

// The 64-digit alphabet of the binary formats and the 33-digit alphabet (0-9 and A-Z without
// I, L and O, either case). Characters outside an alphabet read as their low four bits.
char digit_to_char64(int v);
int char_to_digit64(char ch);
int char_to_digit33(char ch);

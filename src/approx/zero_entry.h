#pragma once
// The text of one box of the stop-band zeros dialog and its conversions between frequency
// ratios and frequencies. Qt-free: the dialog reads and rewrites its boxes through these.
//
// Syntax (after leading blanks): the text up to the first comma at or after its second
// character is the first value, the text after it the second; each is read by parse_value, so
// engineering suffixes work and a leading "r"/"R" or a trailing "re"/"RE" makes a value
// negative. "2" is an imaginary-axis zero, "0.4 Re", "r0.4" and "-0.4" a real pair, "0.2, 0.7"
// a quadruplet. A comma in the first character does not separate.
#include <string>

struct zero_entry_value {
    long double a = 0;   // the first value
    long double b = 0;   // the second value; 0 without a comma
    bool empty = true;   // the box holds only blanks
};

zero_entry_value parse_zero_text(const std::string& text);

// The class of the design as the conversions see it. `other` (diplexers, multi-band) has no
// reference frequency: nothing is converted.
enum class zero_class { low_pass, high_pass, band_pass, band_stop, other };

// The reference frequency of the conversions, in the unit the main window shows: the cut-off
// (low and high pass) or the centre frequency (with a separate high-side order), else the
// pass-band width (band pass, band stop); 0 for the other classes.
long double zero_reference_frequency(zero_class c, bool high_side_order, long double cutoff,
                                     long double band_width);

// A typed entry in "Frequency" form to frequency ratios, in place (the rule the zero list is
// built by). `high_side_order`: the design has a separate high-side order, whose zeros are
// always scaled by the reference. Nothing changes when `fref` is 0 or a divisor would be 0, so
// that no infinite ratio enters the zero list.
void frequency_entry_to_ratio(long double& a, long double& b, zero_class c, bool high_side_order,
                              long double fref);

// The text of a box rewritten from ratios into frequencies (`to_frequency`) or back, each number
// with four significant digits, a pair as "first, second", a real single value marked "  RE"
// (to frequencies) or " RE" (to ratios). An empty box, an entry that does not convert (reference
// frequency 0, a value 0 under a division) keeps its text unchanged.
std::string convert_zero_text(const std::string& text, bool to_frequency, zero_class c,
                              bool high_side_order, long double fref);

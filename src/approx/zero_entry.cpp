/*
 * Converts stop-band zero entries between frequencies and ratios, either as numbers in place or as
 * rewritten box text. Both routes choose by design class between scaling by the reference
 * frequency and inverting against it, and both leave the entry alone for a zero or non-finite
 * reference or the class `other`. The text route parses first, converts magnitudes, then formats
 * to four digits, so repeated conversions can accumulate rounding.
 */
#include "approx/zero_entry.h"

#include <cmath>

#include "numeric/complexl.h"
#include "numeric/number_text.h"

namespace {

std::string trim_leading(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Four significant digits, no engineering prefix.
std::string four_digits(long double v) {
    std::string t = format_value(v, 4, false, "NOPRE");
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// True for `other` too when a high-side order exists, so callers must rule that class out first.
bool scaled_by_reference(zero_class c, bool high_side_order) {
    return c == zero_class::low_pass || c == zero_class::band_pass || high_side_order;
}

}  // namespace

zero_entry_value parse_zero_text(const std::string& text) {
    zero_entry_value v;
    const std::string t = trim_leading(text);
    if (t.empty()) return v;
    v.empty = false;
    // Searching from index 1 leaves a leading comma inside the first value; the size test keeps
    // one-character texts out of the search.
    const std::size_t comma = t.size() > 1 ? t.find(',', 1) : std::string::npos;
    if (comma == std::string::npos) {
        v.a = parse_value(t);
    } else {
        v.a = parse_value(t.substr(0, comma));
        v.b = parse_value(t.substr(comma + 1));
    }
    return v;
}

long double zero_reference_frequency(zero_class c, bool high_side_order, long double cutoff,
                                     long double band_width) {
    // Tested before the band classes, so a band pass with a high-side order gets the cutoff, not
    // the width.
    if (c == zero_class::low_pass || c == zero_class::high_pass || high_side_order) return cutoff;
    if (c == zero_class::band_pass || c == zero_class::band_stop) return band_width;
    return 0;
}

void frequency_entry_to_ratio(long double& a, long double& b, zero_class c, bool high_side_order,
                              long double fref) {
    if (fref == 0 || !std::isfinite(fref) || c == zero_class::other) return;
    if (b == 0) {
        if (c == zero_class::low_pass || c == zero_class::band_pass) {
            // Dividing by a positive reference keeps the sign, and with it the mark of a real
            // pair.
            a = a / fref;
        } else if (a != 0) {
            a = fref / a;
        }
    } else if (scaled_by_reference(c, high_side_order)) {
        a = a / fref;
        b = b / fref;
    } else if (c == zero_class::high_pass) {
        // Complex reciprocal: 30, 40 with fref 100 gives 0.012 - 0.016j, hence 1.2, 1.6. The
        // magnitudes drop the sign the reciprocal puts on the imaginary part.
        const complexl z = complexl(1, 0) / complexl(a, b);
        a = std::fabs(z.re) * fref;
        b = std::fabs(z.im) * fref;
    } else {
        a = std::fabs(a) / fref;
        b = std::fabs(b) / fref;
    }
}

std::string convert_zero_text(const std::string& text, bool to_frequency, zero_class c,
                              bool high_side_order, long double fref) {
    const zero_entry_value v = parse_zero_text(text);
    if (v.empty || fref == 0 || !std::isfinite(fref) || c == zero_class::other) return text;
    const bool scaled = scaled_by_reference(c, high_side_order);
    const char* real_mark = to_frequency ? "  RE" : " RE";
    // An entry such as "2, 0" also lands here and comes back as a single value without its comma.
    if (v.b == 0) {
        if (v.a == 0) return text;
        const long double m = std::fabs(v.a);
        long double x;
        if (scaled) {
            x = to_frequency ? m * fref : m / fref;
        } else {
            // This inversion is its own inverse, so the direction does not matter: with fref 100,
            // 50 becomes 2 and 2 becomes 50.
            x = fref / m;
        }
        // The sign was removed for the arithmetic; the mark carries it, so the rewritten text
        // still reads as negative.
        return four_digits(x) + (v.a < 0 ? real_mark : "");
    }
    long double x;
    long double y;
    if (scaled) {
        x = to_frequency ? std::fabs(v.a) * fref : std::fabs(v.a) / fref;
        y = to_frequency ? std::fabs(v.b) * fref : std::fabs(v.b) / fref;
    } else if (c == zero_class::high_pass) {
        if (v.a == 0 && v.b == 0) return text;
        const complexl z = complexl(1, 0) / complexl(v.a, v.b);
        x = std::fabs(z.re) * fref;
        y = std::fabs(z.im) * fref;
    } else if (to_frequency) {
        x = std::fabs(v.a) * fref;
        y = std::fabs(v.b) * fref;
    } else {
        x = std::fabs(v.a) / fref;
        y = std::fabs(v.b) / fref;
    }
    return four_digits(x) + ", " + four_digits(y);
}

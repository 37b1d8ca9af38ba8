#include "approx/entry_checks.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "design/specification.h"
#include "numeric/number_text.h"

namespace {

constexpr const char* error_title = "ERROR!";
constexpr const char* number_example = "Enter a Number Such as 10, 2.2k or 1.5e9";
constexpr const char* number_or_inf_example = "Enter a Number Such as 10, 2.2k or 1.5e9, or Inf";

// The typed text as the notice quotes it; a very long text is cut.
std::string quoted(const std::string& text) {
    constexpr std::size_t shown = 24;
    return "\"" + (text.size() > shown ? text.substr(0, shown) + "..." : text) + "\"";
}

notice one_line(std::string line1) { return notice{error_title, std::move(line1), std::string(), false}; }

notice two_lines(std::string line1, std::string line2) {
    return notice{error_title, std::move(line1), std::move(line2), true};
}

notice not_a_number(const entry_field& f) {
    return two_lines(f.caption + ": " + quoted(f.text) + " Is Not a Number",
                     f.infinite_allowed ? number_or_inf_example : number_example);
}

notice not_finite(const entry_field& f) {
    return two_lines(f.caption + (f.infinite_allowed ? " Must Be a Finite Number or Inf" : " Must Be a Finite Number"),
                     "Not " + quoted(f.text));
}

// A value the design values (doubles) cannot hold.
bool beyond_double(long double v) { return !(std::fabs(v) <= static_cast<long double>(DBL_MAX)); }

notice range_notice(const entry_field& f, const std::string& low, const std::string& high) {
    return two_lines(f.caption + " Must Be Between " + low + " and " + high, "Not " + quoted(f.text));
}

// 0 and negative values with the field's own words where it has them.
std::optional<notice> sign_refusal(const entry_field& f, long double v) {
    if (v == 0 && !f.zero_line.empty()) return one_line(f.zero_line);
    if (v < 0 && !f.negative_line.empty()) return one_line(f.negative_line);
    if (v <= 0) return two_lines(f.caption + " Must Be Greater Than 0", "Not " + quoted(f.text));
    return std::nullopt;
}

// The minimum-order notice of the filter type.
notice minimum_order_notice() {
    if (itype == 0) return one_line("Gaussian Filter Minimum Order Is 1.");
    if (itype == 1) return one_line("Bessel Filter Minimum Order Is 1.");
    return one_line("Minimum Order is 1");
}

bool whole(long double v) { return std::floor(v) == v; }

// The whole number the design reads from an order or count edit: its leading sign and digits
// only, as the integer readers take it ("1e3" reads as 1, "3k" as 3). None when it has no digit.
std::optional<long double> leading_digits(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long double v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    return negative ? -v : v;
}

// A whole number the integer readers would take as another one ("1e3", "3k", "1e999").
std::optional<notice> whole_number_refusal(const entry_field& f, long double v) {
    if (!whole(v) || beyond_double(v)) return two_lines(f.caption + " Must Be a Whole Number", "Not " + quoted(f.text));
    const std::optional<long double> read = leading_digits(f.text);
    if (!read || *read != v)
        return two_lines(f.caption + " Must Be a Whole Number Written in Digits, Such as 5", "Not " + quoted(f.text));
    return std::nullopt;
}

std::optional<notice> frequency_refusal(const entry_field& f, long double v, long double to_rad) {
    if (v == 0 && f.zero_allowed) return std::nullopt;
    if (auto n = sign_refusal(f, v)) return n;
    const long double w = v * to_rad;
    if (w >= lowest_design_frequency && w <= highest_design_frequency) return std::nullopt;
    const bool hertz = to_rad != 1;
    return range_notice(f, frequency_text(lowest_design_frequency, hertz), frequency_text(highest_design_frequency, hertz));
}

}  // namespace

bool infinite_word(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::size_t e = text.find_last_not_of(' ');
    if (e - b + 1 != 3) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(text[b]) == 'i' && lower(text[b + 1]) == 'n' && lower(text[b + 2]) == 'f';
}

namespace {

std::optional<notice> own_refusal(const entry_field& f, bool hertz) {
    if (f.infinite_allowed && infinite_word(f.text)) return std::nullopt;
    long double v = 0;
    if (!read_number_entry(f.text, v)) return not_a_number(f);
    switch (f.kind) {
    case entry_kind::frequency: return frequency_refusal(f, v, hertz ? two_pi : 1.0L);
    case entry_kind::rate: {
        // Rates are in hertz whatever the window's scale; the range is said in hertz.
        if (auto n = sign_refusal(f, v)) return n;
        const long double w = v * two_pi;
        if (w >= lowest_design_frequency && w <= highest_design_frequency) return std::nullopt;
        return range_notice(f, frequency_text(lowest_design_frequency, true),
                            frequency_text(highest_design_frequency, true));
    }
    case entry_kind::time: {
        if (auto n = sign_refusal(f, v)) return n;
        // A time T stands for the frequency 2 pi / T rad/s.
        const long double shortest = two_pi / highest_design_frequency;
        const long double longest = two_pi / lowest_design_frequency;
        if (v >= shortest && v <= longest) return std::nullopt;
        return range_notice(f, format_value(shortest, 4, false, "sec"), format_value(longest, 4, false, "sec"));
    }
    case entry_kind::positive:
        if (v == 0 && f.zero_allowed) return std::nullopt;
        if (auto n = sign_refusal(f, v)) return n;
        if (beyond_double(v)) return not_finite(f);
        return std::nullopt;
    case entry_kind::at_least_zero:
        if (v < 0) return two_lines(f.caption + " Cannot Be Negative", "Not " + quoted(f.text));
        if (beyond_double(v)) return not_finite(f);
        return std::nullopt;
    case entry_kind::permittivity:
        if (v == 0) return std::nullopt;
        if (beyond_double(v)) return not_finite(f);
        if (v < 1) return two_lines(f.caption + " Must Be at Least 1", "Not " + quoted(f.text));
        return std::nullopt;
    case entry_kind::finite:
        if (v == 0 && !f.zero_line.empty()) return one_line(f.zero_line);
        if (beyond_double(v)) return not_finite(f);
        return std::nullopt;
    case entry_kind::decibels:
        if (v == 0) {
            if (!f.zero_line.empty()) return one_line(f.zero_line);
            return two_lines(f.caption + " Cannot Be 0 dB", "Not " + quoted(f.text));
        }
        // A level whose sign the design would drop (a ripple) says so rather than take its size.
        if (v < 0 && !f.negative_line.empty()) return one_line(f.negative_line);
        if (beyond_double(v)) return not_finite(f);
        return std::nullopt;
    case entry_kind::order:
        if (whole(v) && v < 1) return minimum_order_notice();
        return whole_number_refusal(f, v);
    case entry_kind::count:
        if (whole(v) && v < 0) return f.negative_line.empty() ? minimum_order_notice() : one_line(f.negative_line);
        return whole_number_refusal(f, v);
    case entry_kind::taps: return whole_number_refusal(f, v);
    case entry_kind::source_resistance:
    case entry_kind::load_resistance:
        if (v < 0)
            return one_line(f.kind == entry_kind::source_resistance ? "Source Resistance Cannot be Less Than 0."
                                                                    : "Load Resistance Cannot be Less Than 0.");
        // A load beyond any finite resistance is the open load (the handlers take it so); an
        // infinite source drives nothing.
        if (beyond_double(v) && f.kind == entry_kind::source_resistance)
            return not_finite(f);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<notice> entry_refusal(const entry_field& f, bool hertz) {
    if (std::optional<notice> n = own_refusal(f, hertz)) return n;
    return f.joint_refusal;
}

std::optional<notice> first_entry_refusal() {
    if (main_controls.entry_fields == nullptr) return std::nullopt;
    for (const entry_field& f : main_controls.entry_fields())
        if (auto n = entry_refusal(f, lhz != 0)) return n;
    return std::nullopt;
}

namespace {

std::optional<notice>& last_shown_refusal() {
    static std::optional<notice> shown;
    return shown;
}

}  // namespace

bool typed_entries_refused() {
    const std::optional<notice> n = first_entry_refusal();
    if (!n) return false;
    last_shown_refusal() = *n;
    show_notice(*n);
    return true;
}

const std::optional<notice>& shown_entry_refusal() { return last_shown_refusal(); }

void forget_shown_entry_refusal() { last_shown_refusal().reset(); }

#include "export/touchstone_reader.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "numeric/complexl.h"
#include "numeric/number_text.h"

namespace {

constexpr double two_pi = 6.283185307179586;
constexpr double pi = 3.141592653589793;

enum class kind { none, S, Y, Z };

struct reading_state {
    double unit = 1.0;
    kind parameter = kind::none;
    bool db = false;
    bool ri = false;
    double reference = 50.0;
    bool option_seen = false;
    bool not_finite = false;  // a number of the current line read as NaN or infinite
};

// The number (the C library's atof rules, with "." as the decimal point whatever the process
// locale) of a text that runs to the next blank or the end.
double number_at(std::string_view line, std::size_t from, std::size_t* end = nullptr)
{
    std::size_t stop = line.find(' ', from);
    if (stop == std::string_view::npos) stop = line.size();
    if (end) *end = stop;
    if (from >= line.size()) return 0.0;
    const std::string token(line.substr(from, stop - from));
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(token.c_str(), nullptr, c_locale);
}

bool is_upper_lower(char c, char upper)
{
    return c == upper || c == upper + ('a' - 'A');
}

void read_option_line(std::string_view line, reading_state& st)
{
    st.option_seen = true;
    const std::size_t n = line.size();
    // A keyword counts when a blank follows it; the end of the line counts as a blank.
    auto blank_after = [&](std::size_t p) { return p >= n || line[p] == ' '; };
    for (std::size_t p = 0; p < n; ++p) {
        // Frequency unit: HZ, Hz or hz, with G, M or K just before it (after the "#").
        if (p + 1 < n && blank_after(p + 2) &&
            ((line[p] == 'H' && line[p + 1] == 'Z') || (line[p] == 'H' && line[p + 1] == 'z') ||
             (line[p] == 'h' && line[p + 1] == 'z')) &&
            p >= 2) {
            switch (line[p - 1]) {
            case 'G': st.unit = 1e9; break;
            case 'M': st.unit = 1e6; break;
            case 'K': st.unit = 1e3; break;
            default: break;
            }
        }
        if (p == 0 || (line[p - 1] != ' ' && line[p - 1] != '#')) continue;
        const char c = line[p];
        if (blank_after(p + 1)) {
            if (is_upper_lower(c, 'S')) st.parameter = kind::S;
            else if (is_upper_lower(c, 'Z')) st.parameter = kind::Z;
            else if (is_upper_lower(c, 'Y')) st.parameter = kind::Y;
            else if (is_upper_lower(c, 'R') && p + 2 < n) st.reference = number_at(line, p + 2);
        }
        if (p + 1 < n && blank_after(p + 2)) {
            if (is_upper_lower(c, 'D') && is_upper_lower(line[p + 1], 'B')) st.db = true;
            if (is_upper_lower(c, 'R') && is_upper_lower(line[p + 1], 'I')) st.ri = true;
        }
    }
}

std::size_t skip_blanks(std::string_view line, std::size_t p)
{
    while (p < line.size() && line[p] == ' ') ++p;
    return p;
}

touchstone_row read_data_line(std::string_view line, reading_state& st, const touchstone_view& view)
{
    if (st.option_seen && st.parameter == kind::none) st.parameter = kind::S;

    touchstone_row row;
    std::size_t p = 0;
    double f = number_at(line, 0, &p);
    if (!view.hertz) f *= two_pi;
    f *= st.unit;
    row.frequency = f;

    double a = number_at(line, p = skip_blanks(line, p), &p);
    double b = number_at(line, p = skip_blanks(line, p), &p);
    if (!std::isfinite(f) || !std::isfinite(a) || !std::isfinite(b)) st.not_finite = true;
    if (a == 0.0 && b == 0.0) return row;
    row.has_value = true;

    if (st.db) {
        a = std::pow(10.0, a / 20.0);
        if (st.ri) b = std::pow(10.0, b / 20.0);
        if (!std::isfinite(a) || !std::isfinite(b)) st.not_finite = true;
    }
    const complexl v = st.ri ? complexl(a, b) : polar(a, b * pi / 180.0);

    complexl z = v;
    switch (st.parameter) {
    case kind::S:
        // A value of exactly 1 divides by zero, which the complex division answers with 0.
        z = static_cast<long double>(st.reference) * (1.0L + v) / (1.0L - v);
        break;
    case kind::Y: z = 1.0L / v; break;
    default: break;
    }

    double first = 0.0;
    double second = 0.0;
    const double re = static_cast<double>(z.re);
    const double im = static_cast<double>(z.im);
    switch (view.zdef) {
    case 0:
        first = static_cast<double>(abs(z));
        second = static_cast<double>(arg_deg(z));
        break;
    case 2: {
        // Parallel resistance and reactance. A part that is zero stands for an open parallel
        // element: it is written 0, which the grid reader takes as "no parallel element" and
        // turns back into the same impedance.
        const double m2 = re * re + im * im;
        first = re != 0.0 ? m2 / re : 0.0;
        second = im != 0.0 ? m2 / im : 0.0;
        break;
    }
    default:
        first = re;
        second = im;
        break;
    }

    if (view.zdef_visible && view.zdef != 0) {
        // The angular frequency of the row: the grid holds hertz on the "Hertz" scale and
        // rad/s otherwise. A zero reactance (or frequency) stays 0, as the grid reader leaves it.
        const double w = view.hertz ? two_pi * f : f;
        if (view.xdef == 1) second = w != 0.0 ? second / w : 0.0;
        else if (view.xdef == 2) second = (w != 0.0 && second != 0.0) ? -1.0 / (w * second) : 0.0;
    }
    row.first = first;
    row.second = second;
    if (!std::isfinite(first) || !std::isfinite(second)) st.not_finite = true;
    return row;
}

}  // namespace

std::vector<touchstone_row> read_touchstone(std::string_view text, const touchstone_view& view,
                                            int max_rows, std::string* refusal)
{
    std::vector<touchstone_row> rows;
    reading_state st;
    std::size_t at = 0;
    int line_number = 0;
    while (at < text.size() && static_cast<int>(rows.size()) < max_rows) {
        ++line_number;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] == '!') continue;
        if (!line.empty() && line[0] == '#') {
            read_option_line(line, st);
            if (!std::isfinite(st.reference)) st.not_finite = true;
        } else if (line.find_first_not_of(' ') != std::string_view::npos) {
            // A line of nothing but blanks holds no data point and takes no row.
            rows.push_back(read_data_line(line, st, view));
        }
        if (st.not_finite) {
            if (refusal != nullptr)
                *refusal = "Line " + std::to_string(line_number) +
                           " of the Touchstone file holds a value that is not a finite number";
            return {};
        }
    }
    return rows;
}

std::string touchstone_cell_text(double value)
{
    return format_value(value, 4, false, "");
}

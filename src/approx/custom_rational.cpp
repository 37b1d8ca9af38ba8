// The Custom transfer function typed as polynomials in s ("Proto S", "Act S").

#include "approx/custom_rational.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/golden_section.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

const char* const poly_hint = "Enter One Coefficient per Line, Highest Power of s First";
const char* const biquad_hint = "Biquad: the Gain, Then One Section a Line, Highest Power First";
const char* const root_hint = "Root: a Real Root, or Its Real and Imaginary Parts, a Line";
const char* const pole_hint = "Every Pole Must Lie Left of the Imaginary Axis";

// Sections a cascade holds besides its gain section.
constexpr int largest_section_count = polyml::max_section;

// A number of the notice in four digits, written as a reader of a sentence expects it ("3",
// "0.5", "-0.25"), not as the display's ".5" or "3.".
std::string number_text(long double x)
{
    std::string t = value_to_text(x, 4);
    if (t.size() > 1 && t.back() == '.') t.pop_back();
    if (!t.empty() && t[0] == '.') t.insert(0, "0");
    if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

std::string root_text(const complexl& z)
{
    std::string t = number_text(z.re);
    if (z.im != 0.0L) t += (z.im < 0.0L ? " - j" : " + j") + number_text(std::fabs(z.im));
    return t;
}


std::string box_line(const char* box, std::size_t i)
{
    return std::string("Custom: Line ") + std::to_string(i + 1) + " of the " + box + " Box";
}

// How a line of a factor form reads: its numbers, a word that is no number, or a number past the
// range above.
enum class line_reading { numbers, word, out_of_range };

// The numbers of one line of a factor form, blanks or commas between them; reading stops at the
// first word that is no finite number or lies past the range.
line_reading line_numbers(const std::string& line, std::vector<long double>& out)
{
    out.clear();
    std::size_t i = 0;
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (separator(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !separator(line[end])) ++end;
        long double v = 0.0L;
        if (!read_number_entry(line.substr(i, end - i), v) || !std::isfinite(v)) return line_reading::word;
        if (beyond_entry_range(v)) return line_reading::out_of_range;
        out.push_back(v);
        i = end;
    }
    return line_reading::numbers;
}

// The refusal of a line that does not read as numbers; empty when it does.
std::string unread_line(line_reading r, const char* box, std::size_t i)
{
    if (r == line_reading::word) return box_line(box, i) + " Holds a Word That Is Not a Number";
    if (r == line_reading::out_of_range) return box_line(box, i) + " Must Be a Finite Number";
    return {};
}

// A section polynomial from its coefficients, highest power first; leading zeros drop out.
polysl section_poly(const std::vector<long double>& highest_first)
{
    std::size_t first = 0;
    while (first + 1 < highest_first.size() && highest_first[first] == 0.0L) ++first;
    const int n = static_cast<int>(highest_first.size() - first) - 1;
    polysl p(n);
    for (int k = 0; k <= n; ++k) p.co[k] = highest_first[highest_first.size() - 1 - static_cast<std::size_t>(k)];
    return p;
}

bool zero_poly(const polysl& p)
{
    for (int k = 0; k <= p.or; ++k)
        if (p.co[k] != 0.0L) return false;
    return true;
}

// The first pole of a denominator line on or right of the axis; true when there is one.
template <class P>
bool unstable_pole(const P& den, complexl& pole)
{
    if (den.or < 1) return false;
    const rootl r = den.roots();
    for (int i = 1; i <= r.or; ++i) {
        const complexl& z = r.root[i];
        if (!std::isfinite(z.re) || !std::isfinite(z.im) || !(z.re < 0.0L)) {
            pole = z;
            return true;
        }
    }
    return false;
}

custom_rational_check refusal(std::string a, std::string b)
{
    custom_rational_check r;
    r.line1 = std::move(a);
    r.line2 = std::move(b);
    return r;
}

// The order rule of the whole function, as the polynomial form states it.
custom_rational_check whole_order_check(int num_order, int den_order, bool prototype, const char* hint)
{
    if (den_order < 1) return refusal("Custom: the Denominator Must Be of Order 1 or More", hint);
    if (den_order > largest_analog_order)
        return refusal("Custom: the Denominator Is of Order " + std::to_string(den_order), analog_order_limit_line());
    if (num_order > den_order) {
        if (prototype) return refusal("Prototype Numerator Order Must Be ", "Less Than or Equal to Denominator Order");
        return refusal("Numerator Order Must Be ", "Less Than or Equal to Denominator Order");
    }
    return {};
}

// |G(j w)| at its largest on the axis, for a function without a finite non-zero gain at 0 or at
// infinity: a sweep of 60 points a decade over the span of its roots, two decades wider each
// side, then a golden-section search on log w about the best point.
long double axis_peak(const poly2l& f, const std::vector<complexl>& roots)
{
    long double lo = 0.0L, hi = 0.0L;
    for (const complexl& z : roots) {
        const long double m = std::hypot(z.re, z.im);
        if (m == 0.0L) continue;
        lo = lo == 0.0L ? m : std::min(lo, m);
        hi = std::max(hi, m);
    }
    if (hi == 0.0L) return 0.0L;
    const long double a = std::log10(lo) - 2.0L, b = std::log10(hi) + 2.0L;
    const auto size = [&f](long double x) { return f.magnitude(complexl(0.0L, std::pow(10.0L, x))); };
    const int steps = static_cast<int>(std::ceil((b - a) * 60.0L));
    long double best = a, top = -1.0L;
    for (int i = 0; i <= steps; ++i) {
        const long double x = a + (b - a) * i / steps;
        const long double m = size(x);
        if (m > top) {
            top = m;
            best = x;
        }
    }
    const long double step = (b - a) / steps;
    return std::max(top, golden_section_maximum(size, best - step, best + step, 120));
}

}  // namespace

bool beyond_entry_range(long double v) { return !std::isfinite(static_cast<double>(v)); }

bool blank_custom_line(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

std::vector<std::string> custom_box_lines(const TMemo* memo)
{
    std::vector<std::string> lines;
    if (memo == nullptr) return lines;
    const TStrings* strings = memo->Lines();
    for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
    return lines;
}

custom_coefficients read_custom_coefficient_lines(const std::vector<std::string>& lines)
{
    custom_coefficients c;
    std::vector<long double> highest_first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (blank_custom_line(lines[i])) continue;
        long double v = 0.0L;
        if (!read_number_entry(lines[i], v) || !std::isfinite(v)) {
            c.bad_line = static_cast<int>(i) + 1;
            return c;
        }
        if (beyond_entry_range(v)) {
            c.huge_line = static_cast<int>(i) + 1;
            return c;
        }
        // Leading zeros (the highest powers) carry nothing.
        if (highest_first.empty() && v == 0.0L) continue;
        highest_first.push_back(v);
    }
    const int n = static_cast<int>(highest_first.size()) - 1;
    c.order = n;
    if (n < 0) return c;
    // A box longer than a polynomial holds is refused by the order rule below, with its count.
    c.p = polyl(std::min(n, polyl::max_order));
    for (int k = 0; k <= std::min(n, polyl::max_order); ++k)
        c.p.co[k] = highest_first[static_cast<std::size_t>(n - k)];
    return c;
}

custom_rational_check check_custom_rational(const custom_coefficients& num, const custom_coefficients& den,
                                            bool prototype)
{
    custom_rational_check r;
    const auto refuse = [&r](std::string a, std::string b) {
        r.line1 = std::move(a);
        r.line2 = std::move(b);
        return r;
    };
    if (num.bad_line != 0)
        return refuse("Custom: Line " + std::to_string(num.bad_line) + " of the Numerator Box Is Not a Number",
                      poly_hint);
    if (den.bad_line != 0)
        return refuse("Custom: Line " + std::to_string(den.bad_line) + " of the Denominator Box Is Not a Number",
                      poly_hint);
    if (num.huge_line != 0)
        return refuse("Custom: Line " + std::to_string(num.huge_line) + " of the Numerator Box Must Be a Finite Number",
                      poly_hint);
    if (den.huge_line != 0)
        return refuse("Custom: Line " + std::to_string(den.huge_line) + " of the Denominator Box Must Be a Finite Number",
                      poly_hint);
    if (num.order < 0) return refuse("Custom: the Numerator Box Holds No Coefficient Other Than 0", poly_hint);
    if (den.order < 1) return refuse("Custom: the Denominator Must Be of Order 1 or More", poly_hint);
    if (den.order > largest_analog_order)
        return refuse("Custom: the Denominator Is of Order " + std::to_string(den.order), analog_order_limit_line());
    if (num.order > den.order) {
        if (prototype) return refuse("Prototype Numerator Order Must Be ", "Less Than or Equal to Denominator Order");
        return refuse("Numerator Order Must Be ", "Less Than or Equal to Denominator Order");
    }
    polyl d = den.p;
    const rootl poles = d.roots();
    for (int i = 1; i <= poles.or; ++i) {
        const complexl& z = poles.root[i];
        if (!std::isfinite(z.re) || !std::isfinite(z.im) || !(z.re < 0.0L))
            return refuse("Custom: the Denominator Has a Pole at s = " + root_text(z),
                          "Every Pole Must Lie Left of the Imaginary Axis");
    }
    return r;
}

custom_rational_check read_custom_biquad_lines(const std::vector<std::string>& num_lines,
                                               const std::vector<std::string>& den_lines, bool prototype,
                                               custom_factor_entry& out)
{
    out = custom_factor_entry{};
    std::vector<long double> v;
    std::vector<polysl> nums, dens;
    bool have_gain = false;
    for (std::size_t i = 0; i < num_lines.size(); ++i) {
        if (blank_custom_line(num_lines[i])) continue;
        const line_reading r = line_numbers(num_lines[i], v);
        if (r != line_reading::numbers) return refusal(unread_line(r, "Numerator", i), biquad_hint);
        if (!have_gain) {
            if (v.size() != 1 || v[0] == 0.0L)
                return refusal(box_line("Numerator", i) + " Is the Gain: One Number Other Than 0", biquad_hint);
            out.gain = v[0];
            have_gain = true;
            continue;
        }
        if (v.size() > 3) return refusal(box_line("Numerator", i) + " Holds More Than Three Coefficients", biquad_hint);
        const polysl p = section_poly(v);
        if (zero_poly(p)) return refusal(box_line("Numerator", i) + " Is Zero", biquad_hint);
        nums.push_back(p);
    }
    if (!have_gain) return refusal("Custom: Line 1 of the Numerator Box Must Hold the Gain", biquad_hint);
    for (std::size_t i = 0; i < den_lines.size(); ++i) {
        if (blank_custom_line(den_lines[i])) continue;
        const line_reading r = line_numbers(den_lines[i], v);
        if (r != line_reading::numbers) return refusal(unread_line(r, "Denominator", i), biquad_hint);
        if (v.size() > 3) return refusal(box_line("Denominator", i) + " Holds More Than Three Coefficients", biquad_hint);
        const polysl p = section_poly(v);
        if (zero_poly(p)) return refusal(box_line("Denominator", i) + " Is Zero", biquad_hint);
        complexl pole;
        if (unstable_pole(p, pole)) return refusal(box_line("Denominator", i) + " Has a Pole at s = " + root_text(pole), pole_hint);
        dens.push_back(p);
    }
    const std::size_t count = std::max(nums.size(), dens.size());
    if (count > static_cast<std::size_t>(largest_section_count))
        return refusal("Custom: At Most " + std::to_string(largest_section_count) + " Sections Can Be Entered", biquad_hint);
    polyl n = constant_poly(out.gain), d = constant_poly(1.0L);
    for (std::size_t i = 0; i < count; ++i) {
        polys2l sec;
        sec.num = i < nums.size() ? nums[i] : polysl_one;
        sec.den = i < dens.size() ? dens[i] : polysl_one;
        out.num_order += sec.num.or;
        out.den_order += sec.den.or;
        // Past the largest order the order rule below refuses the entry by its count (a product
        // past the polynomials' capacity would be refused with a notice of its own and leave a
        // smaller order to state).
        if (out.num_order <= polyl::max_order) n *= polyl(sec.num);
        if (out.den_order <= polyl::max_order) d *= polyl(sec.den);
        out.sections.push_back(sec);
    }
    const custom_rational_check order = whole_order_check(out.num_order, out.den_order, prototype, biquad_hint);
    if (!order.ok()) return order;
    out.whole.num = n;
    out.whole.den = d;
    return {};
}

custom_rational_check read_custom_root_lines(const std::vector<std::string>& num_lines,
                                             const std::vector<std::string>& den_lines, bool prototype,
                                             custom_factor_entry& out)
{
    out = custom_factor_entry{};
    std::vector<long double> v;
    std::vector<complexl> roots;
    polyl factors[2] = {constant_poly(1.0L), constant_poly(1.0L)};
    int orders[2] = {0, 0};
    const std::vector<std::string>* boxes[2] = {&num_lines, &den_lines};
    for (int b = 0; b < 2; ++b) {
        const char* box = b == 0 ? "Numerator" : "Denominator";
        const std::vector<std::string>& lines = *boxes[b];
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (blank_custom_line(lines[i])) continue;
            const line_reading r = line_numbers(lines[i], v);
            if (r != line_reading::numbers) return refusal(unread_line(r, box, i), root_hint);
            if (v.empty()) return refusal(box_line(box, i) + " Holds a Word That Is Not a Number", root_hint);
            if (v.size() > 2) return refusal(box_line(box, i) + " Holds More Than One Root", root_hint);
            if (v.size() == 2 && !(v[1] > 0.0L))
                return refusal(box_line(box, i) + ": the Imaginary Part Must Be Above 0", root_hint);
            const complexl z(v[0], v.size() == 2 ? v[1] : 0.0L);
            if (b == 1 && !(z.re < 0.0L))
                return refusal(box_line(box, i) + " Has a Pole at s = " + root_text(z), pole_hint);
            // Past the largest order the order rule below refuses the entry by its count.
            orders[b] += static_cast<int>(v.size());
            if (orders[b] <= polyl::max_order)
                factors[b] *= v.size() == 1 ? linear_poly(1.0L, -z.re)
                                            : quadratic_poly(1.0L, -2.0L * z.re, z.re * z.re + z.im * z.im);
            roots.push_back(z);
        }
    }
    out.num_order = orders[0];
    out.den_order = orders[1];
    const custom_rational_check order = whole_order_check(out.num_order, out.den_order, prototype, root_hint);
    if (!order.ok()) return order;
    poly2l f;
    f.num = factors[0];
    f.den = factors[1];
    // The level: 1 at s = 0, else at infinity for equal orders, else at the peak on the axis.
    long double level = 0.0L;
    if (f.num.co[0] != 0.0L) level = f.num.co[0] / f.den.co[0];
    else if (f.num.or == f.den.or) level = 1.0L;
    else level = axis_peak(f, roots);
    if (!(level != 0.0L) || !std::isfinite(level))
        return refusal("Custom: the Roots Typed Give No Level to Set the Gain By", root_hint);
    f.num.scale_poly(1.0L / level);
    out.whole.num = f.num;
    out.whole.den = f.den;
    return {};
}

int custom_rational_order(const TMemo* den, int form)
{
    int n = 0;
    if (form == 1 || form == 2) {
        // Each line's own order: a section's coefficients less one, a root's one or two numbers.
        std::vector<long double> v;
        for (const std::string& line : custom_box_lines(den)) {
            if (blank_custom_line(line) || line_numbers(line, v) != line_reading::numbers || v.empty()) continue;
            n += form == 1 ? section_poly(v).or : static_cast<int>(std::min<std::size_t>(v.size(), 2));
        }
        return n;
    }
    for (const std::string& line : custom_box_lines(den))
        if (!blank_custom_line(line)) ++n;
    return n == 0 ? 0 : std::max(n - 1, 1);
}

namespace {

// The cascade of the biquads last read from the boxes.
polyml& typed_cascade()
{
    static polyml cascade;
    return cascade;
}

// Reads the boxes in the chosen form without a notice: the check, the function and, in the
// "Biquad" form, the cascade of the sections as typed (kept in typed_cascade()).
custom_rational_check read_boxes(bool prototype, poly2l& f, bool& has_sections)
{
    const int form = std::max(0, control_item_index(main_controls.CusType));
    const std::vector<std::string> num_lines = custom_box_lines(main_controls.CusNum);
    const std::vector<std::string> den_lines = custom_box_lines(main_controls.CusDen);
    has_sections = false;
    if (form == 0) {
        const custom_coefficients num = read_custom_coefficient_lines(num_lines);
        const custom_coefficients den = read_custom_coefficient_lines(den_lines);
        custom_rational_check check = check_custom_rational(num, den, prototype);
        if (check.ok()) {
            f.num = num.p;
            f.den = den.p;
        }
        return check;
    }
    custom_factor_entry entry;
    custom_rational_check check = form == 1 ? read_custom_biquad_lines(num_lines, den_lines, prototype, entry)
                                            : read_custom_root_lines(num_lines, den_lines, prototype, entry);
    if (!check.ok()) return check;
    f.num = entry.whole.num;
    f.den = entry.whole.den;
    if (form == 1) {
        polyml& c = typed_cascade();
        c.from_given_sections(entry.gain, entry.sections.data(), static_cast<int>(entry.sections.size()));
        // The cascade is what the stages are built from: it must be the function typed.
        // Compared about the poles' own scale, the n-th root of |d0 / dn|.
        const long double w0 = std::pow(std::fabs(f.den.co[0] / f.den.co[f.den.or]), 1.0L / f.den.or);
        bool same = c.val != 0 && std::isfinite(w0) && w0 > 0.0L;
        for (long double x : {0.37L, 1.0L, 2.9L}) {
            const complexl p(0.0L, x * w0);
            const complexl a = c.evaluate(p), b = f.evaluate(p);
            if (!(std::hypot(a.re - b.re, a.im - b.im) <= 1e-9L * (std::hypot(b.re, b.im) + 1e-300L))) same = false;
        }
        if (!same) return refusal("Custom: the Sections Typed Do Not Form One Cascade", biquad_hint);
        has_sections = true;
    }
    return check;
}

}  // namespace

bool read_custom_rational(poly2l& out, bool prototype)
{
    poly2l f;
    bool sections = false;
    const custom_rational_check check = read_boxes(prototype, f, sections);
    if (!check.ok()) {
        show_notice("Error!", check.line1, check.line2);
        notice_shown = 1;
        return false;
    }
    f.normalize();
    out.num = f.num;
    out.den = f.den;
    norder = f.den.or;
    return true;
}

const polyml* custom_biquad_cascade()
{
    const int definition = control_item_index(main_controls.CusDef);
    if (control_item_index(main_controls.CusType) != 1 || (definition != 0 && definition != 1)) return nullptr;
    poly2l f;
    bool sections = false;
    const bool prototype = definition == 0;
    if (!read_boxes(prototype, f, sections).ok() || !sections) return nullptr;
    return &typed_cascade();
}

void custom_z_denominator_notice()
{
    if (notice_shown) return;
    show_notice("Error!", "ActZ Defines an FIR Filter by Its Numerator Alone",
                "Clear the Denominator Box, or Use Proto S or Act S");
    notice_shown = 1;
}

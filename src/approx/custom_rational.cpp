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
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

const char* const poly_hint = "Enter One Coefficient per Line, Highest Power of s First";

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

}  // namespace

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

int custom_rational_order(const TMemo* den)
{
    int n = 0;
    for (const std::string& line : custom_box_lines(den))
        if (!blank_custom_line(line)) ++n;
    return n == 0 ? 0 : std::max(n - 1, 1);
}

bool read_custom_rational(poly2l& out, bool prototype)
{
    const auto refuse = [](const std::string& line1, const std::string& line2) {
        show_notice("Error!", line1, line2);
        notice_shown = 1;
        return false;
    };
    // The form group's first item (a missing group reads as no other form chosen).
    if (control_item_index(main_controls.CusType) > 0)
        return refuse(std::string(prototype ? "Proto S" : "Act S") + " Is Read in the Poly Form Only",
                      "Choose Poly: One Coefficient per Line, Highest Power of s First");
    const custom_coefficients num = read_custom_coefficient_lines(custom_box_lines(main_controls.CusNum));
    const custom_coefficients den = read_custom_coefficient_lines(custom_box_lines(main_controls.CusDen));
    const custom_rational_check check = check_custom_rational(num, den, prototype);
    if (!check.ok()) return refuse(check.line1, check.line2);
    poly2l f;
    f.num = num.p;
    f.den = den.p;
    f.normalize();
    out.num = f.num;
    out.den = f.den;
    norder = den.p.or;
    return true;
}

void custom_z_denominator_notice()
{
    if (notice_shown) return;
    show_notice("Error!", "ActZ Defines an FIR Filter by Its Numerator Alone",
                "Clear the Denominator Box, or Use Proto S or Act S");
    notice_shown = 1;
}

// The custom digital numerator entry.

#include "approx/custom_numerator.h"

#include <string>
#include <vector>

#include "approx/custom_rational.h"
#include "approx/main_window_controls.h"
#include "approx/poly_text.h"
#include "design/design_state.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"

namespace {

std::vector<std::string> numerator_lines()
{
    std::vector<std::string> lines;
    const TMemo* memo = main_controls.CusNum;
    if (memo == nullptr) return lines;
    const TStrings* strings = memo->Lines();
    for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
    return lines;
}

void refuse(const char* line1, const char* line2)
{
    show_notice("Error", line1, line2);
}

// The first line (from 1) holding a number past the range custom entries take (1e999, or a word
// that reads as an infinite value); 0 when there is none. `words`: every word of the line counts
// (the factor forms, within the line buffer), else the number at its start ("Poly").
int out_of_range_line(const std::vector<std::string>& lines, bool words)
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!words) {
            if (beyond_entry_range(text_to_long_double(lines[k]))) return static_cast<int>(k) + 1;
            continue;
        }
        // The numbers as the factor forms read them.
        const polyl p = parse_poly_text(lines[k].substr(0, custom_factor_line_length));
        for (int i = 0; i <= p.or; ++i)
            if (beyond_entry_range(p.co[i])) return static_cast<int>(k) + 1;
    }
    return 0;
}

bool refuse_out_of_range(const std::vector<std::string>& lines, bool words)
{
    const int line = out_of_range_line(lines, words);
    if (line == 0) return false;
    const std::string text = "Custom: Line " + std::to_string(line) + " of the Numerator Box Must Be a Finite Number";
    show_notice("Error!", text, "ActZ: the Numerator of G(z), One Coefficient or Factor a Line");
    return true;
}

// A factor line as a section numerator: the numbers of the line (cut to the line buffer), as a
// polynomial cut to the section's order; in the root form a root or a root pair as its factor.
polysl factor_of_line(const std::string& line, bool roots)
{
    const std::string text = line.substr(0, custom_factor_line_length);
    polysl s = polysl(parse_poly_text(text));
    if (roots) {
        if (s.or == 0) {
            s = linear_polysl(c_1, -s.co[0]);
        } else if (s.or == 1 && s.co[0] > c_0) {
            const long double re = s.co[1];
            const long double im = s.co[0];
            s = quadratic_polysl(c_1, -c_2 * re, re * re + im * im);
        }
    }
    return s;
}

// Moves the leading coefficient l of section k's numerator into section 0 (section k monic).
void move_lead_to_gain(polyml& m, int k)
{
    const long double lead = m.section[k].num.co[m.section[k].num.or];
    if (lead == c_1) return;
    m.section[0].num *= lead;
    const long double d = lead == c_0 ? c_1 : lead;
    m.section[k].num *= c_1 / d;
}

void factor_forms(polyL& taps, const std::vector<std::string>& lines, bool roots)
{
    const int n = static_cast<int>(lines.size());
    if (n > custom_section_limit) {
        refuse("Too Many Custom Numerator Factors", "At Most 204 Sections Can Be Entered");
        return;
    }
    // Built on the side and committed only when every step fits.
    static polyml m;
    m = design_objects().gzmp;
    // The sections above what the factors leave are cleared before the form is committed.
    const int counted = m.npol > n - 1 ? m.npol : n - 1;
    m.npol = n - 1;
    for (int k = 0; k < n; ++k) {
        polys2l& sec = m.section[k];
        sec.num = factor_of_line(lines[static_cast<std::size_t>(k)], roots);
        polysl den = polysl_one;
        den.shift_up(sec.num.or > 0 ? sec.num.or : 0);
        sec.den = den;
        if (k > 0) move_lead_to_gain(m, k);
    }
    // Constant sections merge into the gain.
    for (int k = 1; k <= m.npol;) {
        if (m.section[k].num.or == 0) {
            m.section[0].num *= m.section[k].num.co[0];
            for (int j = k; j < m.npol; ++j) m.section[j] = m.section[j + 1];
            --m.npol;
        } else {
            ++k;
        }
    }
    if (m.section[0].num.or <= 0) {
        m.k = m.section[0].num.co[0];
    } else {
        if (m.npol + 1 > polyml::max_section) {
            refuse("Too Many Custom Numerator Factors", "At Most 204 Sections Can Be Entered");
            return;
        }
        ++m.npol;
        for (int j = m.npol; j >= 1; --j) m.section[j] = m.section[j - 1];
        m.k = c_1;
        m.section[0].num = polysl_one;
        m.section[0].den = polysl_one;
        move_lead_to_gain(m, 1);
    }
    m.drop_sections(counted);
    design_state& d = design_objects();
    d.gzmp = m;
    d.gzmplcl = d.gzmp;
    d.gzmpdef = d.gzmplcl;

    polyL& P = taps;
    P.or = 0;
    P.co[0] = c_1;
    for (int k = 0; k <= d.gzmplcl.npol; ++k) {
        polysl s = d.gzmplcl.section[k].num;
        if (s.or < 0) s.or = 0;
        if (P.or == 0) {
            const long double p = P.co[0];
            if (p == c_0) continue;
            P.or = s.or;
            for (int i = 0; i <= s.or; ++i) P.co[i] = p == c_1 ? s.co[i] : p * s.co[i];
        } else if (s.or == 0) {
            const long double c = s.co[0];
            if (c == c_0) {
                P.or = 0;
                P.co[0] = c_0;
            } else if (c != c_1) {
                for (int i = 0; i <= P.or; ++i) P.co[i] *= c;
            }
        } else {
            // Product, highest order first so that the coefficients below are still the old ones.
            const int order = P.or + s.or;
            for (int i = order; i >= 0; --i) {
                long double sum = c_0;
                for (int j = 0; j <= s.or; ++j)
                    if (i - j >= 0 && i - j <= P.or) sum += P.co[i - j] * s.co[j];
                P.co[i] = sum;
            }
            P.or = order;
        }
    }
    while (P.or >= 1 && P.co[P.or] == c_0) --P.or;
    taps.val = 1;
}

}  // namespace

void compute_custom_digital_numerator(polyL& taps)
{
    const std::vector<std::string> lines = numerator_lines();
    const std::string form = selected_text(main_controls.CusType);
    if (form == "Poly") {
        const int n = static_cast<int>(lines.size());
        if (n > custom_poly_line_limit) {
            refuse("Too Many Custom Numerator Lines", "At Most 10004 Coefficients Can Be Entered");
            return;
        }
        if (refuse_out_of_range(lines, false)) return;
        taps.or = n - 1;
        for (int i = 0; i < n; ++i) taps.co[i] = text_to_long_double(lines[static_cast<std::size_t>(i)]);
        taps.val = 1;
        return;
    }
    if (form == "Biquad" || form == "Root") {
        if (lines.empty()) {
            // No factor: the zero numerator, the cascades left as they are.
            taps.or = -1;
            taps.val = 1;
            return;
        }
        if (refuse_out_of_range(lines, true)) return;
        factor_forms(taps, lines, form == "Root");
        return;
    }
    taps.val = 1;
}

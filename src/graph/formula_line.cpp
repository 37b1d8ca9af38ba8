#include "graph/formula_line.h"

#include <algorithm>
#include <cmath>

#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "numeric/param.h"
#include "numeric/poly.h"

namespace {

// Whether a coefficient lies outside the fixed-point format of scale r: Sign Fix Bin holds
// -r .. r - step, Unsign Fix Bin step - r .. r - step (its sign is written apart).
bool saturates(long double c, const param& block, long double r)
{
    if (block.qtype != 3 && block.qtype != 4) return false;
    const int bits = block.qtype == 3 ? block.sigdig - 1 : block.sigdig;
    const long double step = r / std::max(1.0L, std::ldexp(1.0L, std::clamp(bits, 0, 200)));
    if (block.qtype == 3) return c < -r || c > r - step;
    return c < step - r || c > r - step;
}

}  // namespace

std::vector<line_run> polynomial_line_runs(const polyl& p, const param& block, bool lead, bool paren, char letter)
{
    std::vector<line_run> runs;
    const bool signed_format = block.qtype == 1 || block.qtype == 3;
    // Lines without their leading coefficient are scaled by `ranged`.
    param fmt = block;
    if (!lead) fmt.range = block.ranged;
    const long double r = fmt.range;
    const std::string var(1, letter);

    if (paren) runs.push_back({"("});
    const int n = std::max(0, static_cast<int>(p.or));
    int k = n;
    while (k > 0 && p.co[k] == 0) --k;
    // The sign of the first term written (an FIR design's outer taps can be exactly zero).
    if (p.co[k] < 0 && !signed_format) runs.push_back({"-"});
    for (; k >= 0;) {
        const long double c = p.co[k];
        if (c == 0) break;  // only a zero constant term is left
        const bool text = (lead || k < n) && (block.qtype > 0 || absl(c - 1.0L) > 1e-5L || k == 0);
        if (text) {
            const long double v = signed_format ? c : absl(c);
            runs.push_back({format_coefficient(v, fmt), false, saturates(c, block, r)});
            if (k != 0) runs.push_back({"*"});
        }
        if (k != 0) runs.push_back({var});
        if (k >= 2) runs.push_back({std::to_string(k), true});
        int m = k - 1;
        while (m >= 0 && p.co[m] == 0) --m;
        if (m < 0) break;
        runs.push_back({p.co[m] > 0 || signed_format ? " + " : " - "});
        k = m;
    }
    if (paren) runs.push_back({")"});
    return runs;
}

line_fonts polynomial_line_fonts(bool fit, double scale, const page_scale& page)
{
    if (page.printing) scale = std::min(scale, 2.0);
    auto size = [&](int base) {
        int s = page.sx(base);
        if (fit || page.printing) s = static_cast<int>(s * scale);
        return std::max(1, s);
    };
    return {size(12), size(8)};
}

placed_line place_polynomial_line(const std::vector<line_run>& runs, int x, int y, const line_fonts& fonts,
                                  const sized_text_measure& measure)
{
    placed_line line;
    int at = x;
    for (const line_run& run : runs) {
        const int size = run.exponent ? fonts.exponent : fonts.line;
        const text_extent e = measure(run.text, size);
        line.runs.push_back({run, at, run.exponent ? y - e.cy / 2 : y, size, e.cx});
        at += e.cx;
        line.saturated = line.saturated || run.saturated;
    }
    line.width = at - x;
    line.height = measure("H", fonts.line).cy;
    return line;
}

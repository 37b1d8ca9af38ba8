/*
 * Builds quotient-of-polynomials sections, multiplies them into one whole quotient and clears
 * small coefficients. Zeroing leaves the order unchanged, so drop_zero_leading and
 * cancel_common_variable can then act on the exact zeros it leaves.
 */
#include "approx/section_forms.h"

#include <cmath>

#include "numeric/guarded.h"

polys2l blank_section(const param& p)
{
    polys2l s;
    s.param = p;
    return s;
}

void set_gain_section(polyml& m)
{
    m.section[0].num = polysl_one;
    m.section[0].num.co[0] = m.k;
    m.section[0].den = polysl_one;
}

void rebuild_whole_product(polyml& m)
{
    poly2l& whole = m.meml[1];
    whole.num = polyl_one;
    whole.den = polyl_one;
    // Section 0 carries the gain, so the bound is inclusive: npol = 2 multiplies three sections.
    for (int i = 0; i <= m.npol; ++i) {
        const poly2l s(m.section[i]);
        whole.multiply(s.num, s.den);
    }
}

void zero_coefficients_at_most(polysl& p, long double limit)
{
    for (int i = 0; i <= p.or; ++i)
        if (absl(p.co[i]) <= limit) p.co[i] = c_0;
}

void zero_coefficients_below(polysl& p, long double limit)
{
    for (int i = 0; i <= p.or; ++i)
        if (absl(p.co[i]) < limit) p.co[i] = c_0;
}

void zero_numerator_round_off(polyl& num, const polyl& den, long double limit)
{
    int low = 0;
    while (low < den.or && den.co[low] == c_0) ++low;
    // Geometric mean magnitude of the denominator's nonzero roots: s^2 + 100 gives 100^(1/2) = 10.
    // Weighting coefficient i by w0^i makes different powers comparable.
    const long double w0 =
        den.or > low ? std::pow(absl(den.co[low] / den.co[den.or]), c_1 / static_cast<long double>(den.or - low)) : c_1;
    // A zero leading denominator coefficient can make w0 infinite; the numerator then stays
    // untouched.
    if (!(w0 > c_0) || !std::isfinite(w0)) return;
    long double largest = c_0;
    long double scale = c_1;
    for (int i = 0; i <= num.or; ++i, scale *= w0) largest = std::fmax(largest, absl(num.co[i]) * scale);
    scale = c_1;
    for (int i = 0; i <= num.or; ++i, scale *= w0)
        if (absl(num.co[i]) * scale <= limit * largest) num.co[i] = c_0;
}

// An all-zero polynomial ends at order 0, keeping one coefficient.
void drop_zero_leading(polysl& p)
{
    while (p.or > 0 && p.co[p.or] == c_0) --p.or;
}

void cancel_common_variable(polysl& num, polysl& den)
{
    while (num.or > 0 && den.or > 0 && num.co[0] == c_0 && den.co[0] == c_0) {
        num.shift_down(1);
        den.shift_down(1);
    }
}

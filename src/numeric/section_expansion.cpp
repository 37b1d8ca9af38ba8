#include "numeric/section_expansion.h"

#include <algorithm>
#include <cmath>

#include "numeric/extended_pair.h"
#include "numeric/polyp.h"
#include "numeric/polyp_ops.h"

namespace {

constexpr int max_order = 43;

int top_order(const polyp& p)
{
    int n = p.or;
    while (n > 0 && p.co[n].is_zero()) --n;
    return n;
}

polyp precise_of(const polysl& s)
{
    polyp p;
    p.or = s.or;
    for (int i = 0; i <= s.or; ++i) p.co[i] = precise(s.co[i]);
    return p;
}

// The orders of the product (cascade) or of the common denominator and the sum (parallel form);
// false when a section is empty or an order passes max_order.
bool orders(const polyml& m, int& num_order, int& den_order)
{
    num_order = den_order = 0;
    if (m.npol < 0) return false;
    for (int i = 0; i <= m.npol; ++i) {
        if (m.section[i].num.or < 0 || m.section[i].den.or < 0) return false;
        den_order += m.section[i].den.or;
        num_order = m.sumvsprod ? std::max(num_order, m.section[i].num.or - m.section[i].den.or)
                                : num_order + m.section[i].num.or;
    }
    if (m.sumvsprod) num_order += den_order;
    return den_order <= max_order && num_order <= max_order;
}

// Whether every section polynomial has coefficients of one sign (zeros aside): the product then
// sums terms of one sign only, and each coefficient carries no more than the rounding of its
// factors, some 2n units of the last place at order n, with no cancellation to magnify it.
bool one_signed(const polyml& m, bool numerator)
{
    for (int i = 0; i <= m.npol; ++i) {
        const polysl& s = numerator ? m.section[i].num : m.section[i].den;
        bool negative = false, positive = false;
        for (int k = 0; k <= s.or; ++k) {
            negative = negative || s.co[k] < 0.0L;
            positive = positive || s.co[k] > 0.0L;
        }
        if (negative && positive) return false;
    }
    return true;
}

// A cascade's product: in extended reals where no sum cancels (one_signed), otherwise in pairs
// of extended reals (about 128 bits; the sections' own coefficients are exact inputs).
void cascade_product(const polyml& m, bool numerator, extended_pair* p, int& n)
{
    p[0] = {1.0L, 0.0L};
    n = 0;
    if (one_signed(m, numerator)) {
        long double q[max_order + 1] = {1.0L};
        for (int i = 0; i <= m.npol; ++i) {
            const polysl& s = numerator ? m.section[i].num : m.section[i].den;
            for (int j = n + s.or; j >= 0; --j) {
                long double v = 0.0L;
                for (int k = 0; k <= s.or; ++k)
                    if (j - k >= 0 && j - k <= n) v += q[j - k] * s.co[k];
                q[j] = v;
            }
            n += s.or;
        }
        for (int j = 0; j <= n; ++j) p[j] = {q[j], 0.0L};
        return;
    }
    for (int i = 0; i <= m.npol; ++i) {
        const polysl& s = numerator ? m.section[i].num : m.section[i].den;
        extended_pair next[max_order + 1];
        for (int j = 0; j <= n + s.or; ++j) next[j] = {};
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= s.or; ++k)
                if (s.co[k] != 0.0L) next[j + k] = next[j + k] + p[j] * extended_pair{s.co[k], 0.0L};
        n += s.or;
        for (int j = 0; j <= n; ++j) p[j] = next[j];
    }
}

void round_pairs(const extended_pair* p, int n, const extended_pair& f, polyl& out)
{
    while (n > 0 && p[n].hi == 0.0L) --n;
    out = polyl(n);
    for (int j = 0; j <= n; ++j) {
        const extended_pair v = p[j] * f;
        out.co[j] = v.hi + v.lo;
    }
}

bool expand_cascade(const polyml& m, const long double* lead, polyl& num, polyl& den)
{
    int a = 0, b = 0;
    if (!orders(m, a, b)) return false;
    extended_pair n[max_order + 1], d[max_order + 1];
    int nn = 0, nd = 0;
    cascade_product(m, true, n, nn);
    cascade_product(m, false, d, nd);
    int top = nd;
    while (top > 0 && d[top].hi == 0.0L) --top;
    extended_pair f{1.0L, 0.0L};
    if (lead != nullptr) {
        const long double t = d[top].hi + d[top].lo;
        if (t == 0.0L || !std::isfinite(*lead) || *lead == 0.0L) return false;
        // lead / t to about 128 bits: one Newton step on the quotient.
        const long double q = *lead / t;
        const extended_pair r = extended_pair{*lead, 0.0L} + extended_pair{-1.0L, 0.0L} * (d[top] * extended_pair{q, 0.0L});
        f = exact_sum(q, (r.hi + r.lo) / t);
    }
    round_pairs(n, nn, f, num);
    round_pairs(d, nd, f, den);
    return true;
}

// A parallel form's sum over the common denominator, in multi-precision (the sum cancels).
bool expand_parallel(const polyml& m, const long double* lead, polyl& num, polyl& den)
{
    int a = 0, b = 0;
    if (!orders(m, a, b)) return false;
    polyp d(p_1);
    for (int i = 0; i <= m.npol; ++i) d *= precise_of(m.section[i].den);
    polyp n(p_0);
    for (int i = 0; i <= m.npol; ++i) {
        polyp term = precise_of(m.section[i].num);
        for (int j = 0; j <= m.npol; ++j)
            if (j != i) term *= precise_of(m.section[j].den);
        n += term;
    }
    if (lead != nullptr) {
        const precise t = d.co[top_order(d)];
        if (t.is_zero() || !std::isfinite(*lead) || *lead == 0.0L) return false;
        const precise f = precise(*lead) / t;
        for (int i = 0; i <= n.or; ++i) n.co[i] *= f;
        for (int i = 0; i <= d.or; ++i) d.co[i] *= f;
    }
    num = polyl(top_order(n));
    for (int i = 0; i <= num.or; ++i) num.co[i] = to_long_double(n.co[i]);
    den = polyl(top_order(d));
    for (int i = 0; i <= den.or; ++i) den.co[i] = to_long_double(d.co[i]);
    return true;
}

}  // namespace

bool expand_sections_precise(const polyml& m, polyl& num, polyl& den)
{
    return m.sumvsprod ? expand_parallel(m, nullptr, num, den) : expand_cascade(m, nullptr, num, den);
}

bool expand_sections_precise(const polyml& m, long double lead, polyl& num, polyl& den)
{
    return m.sumvsprod ? expand_parallel(m, &lead, num, den) : expand_cascade(m, &lead, num, den);
}

// The sum-of-products algebra of symbolic.h.

#include "active/symbolic.h"

#include <algorithm>
#include <memory>

#include "numeric/capacity.h"

// Multiplies out and reduces signed products of symbol codes, then evaluates the resulting sums
// and their derivatives numerically. Products are kept sorted, so two terms can be compared
// position by position; the sum operations rely on this to cancel pairs of opposite sign after
// they add or multiply. Sums change in place and return themselves, so calls chain, and a scratch
// copy is needed wherever an operand must survive. The Sallen-Key builder at the end composes its
// numerator and denominator entirely from these operations.
iterm iterm::symbol(int k)
{
    iterm t;
    t.count = 1;
    t.code[1] = static_cast<std::int8_t>(k);
    return t;
}

iterm iterm::of(std::initializer_list<int> codes)
{
    iterm t;
    for (const int c : codes) {
        // Codes past the eleventh are reported and dropped; the term keeps the first eleven.
        if (t.count >= max_symbols) {
            report_capacity_exceeded("iterm::of", static_cast<int>(codes.size()), max_symbols);
            break;
        }
        t.code[++t.count] = static_cast<std::int8_t>(c);
    }
    t.sort();
    return t;
}

void iterm::sort() { std::sort(code + 1, code + 1 + count); }

int iterm::occurrences(int k) const
{
    int c = 0;
    for (int i = 1; i <= count; ++i) c += code[i] == k;
    return c;
}

bool iterm::same_symbols(const iterm& t) const
{
    if (count != t.count) return false;
    for (int i = 1; i <= count; ++i)
        if (code[i] != t.code[i]) return false;
    return true;
}

bool iterm::multiply(const iterm& t)
{
    // An empty term absorbs the product, unlike the unit term, which leaves the other factor as it
    // is.
    if (is_empty() || t.is_empty()) {
        clear();
        return true;
    }
    if (is_unit()) {
        *this = t;
        return true;
    }
    if (t.is_unit()) return true;
    if (count + t.count > max_symbols) {
        report_capacity_exceeded("iterm::multiply", count + t.count, max_symbols);
        return false;
    }
    for (int i = 1; i <= t.count; ++i) code[count + i] = t.code[i];
    count += t.count;
    sign = static_cast<std::int8_t>(sign * t.sign);
    sort();
    return true;
}

long double iterm::value(const vectorl& values) const
{
    if (is_unit()) return 1.0L;
    long double v = sign;
    for (int i = 1; i <= count; ++i) v *= values.e[code[i]];
    return v;
}

long double iterm::derivative(const vectorl& values, int k, long double v) const
{
    const int c = occurrences(k);
    if (c == 0) return 0.0L;
    const long double y = values.e[k];
    // With c equal factors y the derivative is c v / y: for [3 3 5] at y3 = 2, y5 = 5, v = 20 and
    // the result is 20 / 2 * 2 = 20. At y = 0 this cannot divide: a repeated factor leaves a zero
    // behind, and a single one needs the product of the others.
    if (y != 0.0L) return v / y * c;
    if (c > 1) return 0.0L;
    long double p = sign;
    for (int i = 1; i <= count; ++i)
        if (code[i] != k) p *= values.e[code[i]];
    return p;
}

istring::istring(std::initializer_list<iterm> terms)
{
    for (const iterm& t : terms) append(t);
}

bool istring::append(const iterm& t)
{
    if (count >= max_terms) {
        report_capacity_exceeded("istring", count + 1, max_terms);
        overflow = true;
        return false;
    }
    term[++count] = t;
    return true;
}

void istring::cancel()
{
    if (count == 1) return;
    for (bool found = true; found;) {
        found = false;
        for (int i = 1; i <= count && !found; ++i)
            for (int j = 1; j <= count && !found; ++j) {
                if (i == j || term[i].sign == term[j].sign || !term[i].same_symbols(term[j])) continue;
                // The scan meets the lower index first, so i < j here; closing the gap at j first
                // keeps i valid, and the second copy ends one slot earlier.
                std::copy(term + j + 1, term + count + 1, term + j);
                std::copy(term + i + 1, term + count, term + i);
                count -= 2;
                found = true;
            }
    }
    for (int i = count + 1; i <= max_terms; ++i) term[i].clear();
}

istring& istring::add(const istring& b)
{
    overflow = overflow || b.overflow;
    // The limit applies before cancellation: 300 + 200 terms are refused even if pairs would
    // cancel.
    if (count + b.count > max_terms) {
        report_capacity_exceeded("istring::add", count + b.count, max_terms);
        overflow = true;
        return *this;
    }
    for (int i = 1; i <= b.count; ++i) term[count + i] = b.term[i];
    count += b.count;
    cancel();
    return *this;
}

istring& istring::subtract(const istring& b)
{
    // Negating a copy leaves b untouched and lets a sum be subtracted from itself.
    const auto neg = std::make_unique<istring>(b);
    for (int i = 1; i <= neg->count; ++i) neg->term[i].sign = static_cast<std::int8_t>(-neg->term[i].sign);
    return add(*neg);
}

istring& istring::multiply_symbol(int k)
{
    if (k == 0) return *this;
    if (k < 0) return multiply_term(iterm());
    return multiply_term(iterm::symbol(k));
}

istring& istring::multiply_term(const iterm& t)
{
    if (t.is_unit()) return *this;
    for (int i = 1; i <= count; ++i)
        if (!term[i].multiply(t)) overflow = true;
    cancel();
    return *this;
}

// b must be a different object from this sum, because count and the terms are overwritten while b
// is still being read.
istring& istring::multiply(const istring& b)
{
    if (b.count == 1 && b.term[1].is_unit()) return *this;
    overflow = overflow || b.overflow;
    const long needed = static_cast<long>(b.count) * count;
    if (needed > max_terms) {
        report_capacity_exceeded("istring::multiply", static_cast<int>(std::min<long>(needed, 1L << 30)), max_terms);
        overflow = true;
        return *this;
    }
    const auto work = std::make_unique<istring>(*this);
    count = static_cast<int>(needed);
    for (int i = 1; i <= b.count; ++i)
        for (int j = 1; j <= work->count; ++j) {
            iterm t = b.term[i];
            if (!t.multiply(work->term[j])) overflow = true;
            // Each term of b fills a block of work->count slots: with 4 terms in work, i = 2 and j
            // = 3 land in slot 7.
            term[(i - 1) * work->count + j] = t;
        }
    cancel();
    return *this;
}

istring& istring::zero_symbol(int k)
{
    int n = 0;
    // Survivors move down in place; n never passes i, so no unread term is overwritten.
    for (int i = 1; i <= count; ++i)
        if (!term[i].contains(k)) term[++n] = term[i];
    count = n;
    cancel();
    return *this;
}

// Repeated symbols count each time: for the set {1, 2} and m = 2, [1 1 5] and [1 2 5] stay and [1
// 5] goes.
istring& istring::select_degree(const iterm& set, int m)
{
    int n = 0;
    for (int i = 1; i <= count; ++i) {
        int c = 0;
        for (int j = 1; j <= set.count; ++j) c += term[i].occurrences(set.code[j]);
        if (c == m) term[++n] = term[i];
    }
    for (int i = n + 1; i <= count; ++i) term[i].clear();
    count = n;
    return *this;
}

long double istring::evaluate(const vectorl& values, term_values& out) const
{
    long double sum = 0.0L;
    for (int i = 1; i <= count; ++i) {
        out.v[i] = term[i].value(values);
        sum += out.v[i];
    }
    return sum;
}

// `in` must come from `evaluate` on this same sum with the same values, since the term derivatives
// divide those stored products.
long double istring::derivative(const vectorl& values, int k, const term_values& in) const
{
    long double sum = 0.0L;
    for (int i = 1; i <= count; ++i) sum += term[i].derivative(values, k, in.v[i]);
    return sum;
}

istring sym(int k) { return istring{iterm::symbol(k)}; }

int mfb_symbol_slot(int code)
{
    static constexpr int slot[18] = {0, 22, 14, 15, 18, 19, 20, 9, 21, 10, 1, 4, 2, 3, 5, 7, 8, 6};
    // The range test keeps the index inside the table and lets code 0, the unit symbol, pass
    // unchanged.
    return code >= 1 && code <= 17 ? slot[code] : code;
}

void sallen_key_network_function(const iterm& absent, istring& num, istring& den)
{
    auto ya = std::make_unique<istring>(sym(1));
    ya->add(sym(2)).add(sym(4)).add(sym(8));
    // N = (y1 y2 + y23 YA)(y6 + y7) - y5 (y2 (y4 + y8) + y3 YA)
    auto a = std::make_unique<istring>(sym(1));
    a->multiply_symbol(2);
    // YA is used three times, so each use scales a copy and *ya stays intact.
    auto t = std::make_unique<istring>(*ya);
    a->add(t->multiply_symbol(23));
    auto g = std::make_unique<istring>(sym(6));
    a->multiply(g->add(sym(7)));
    auto b = std::make_unique<istring>(sym(4));
    b->add(sym(8)).multiply_symbol(2);
    *t = *ya;
    b->add(t->multiply_symbol(3));
    // N must be copied out here, before D reuses a, b and t as scratch. It ends with 10 - 6
    // products, 16 terms in all, and D with 12, far below the limit.
    num = *a;
    num.subtract(b->multiply_symbol(5));
    // D = y7 (y2 (y1 + y8) + (y3 + y23) YA) - y2 y4 (y5 + y6)
    *a = sym(1);
    a->add(sym(8)).multiply_symbol(2);
    *t = sym(3);
    t->add(sym(23)).multiply(*ya);
    a->add(*t).multiply_symbol(7);
    *b = sym(5);
    b->add(sym(6)).multiply_symbol(2).multiply_symbol(4);
    den = *a;
    den.subtract(*b);
    // Dropping terms equals setting those admittances to zero: without 3 and 23, N = y1 y2 (y6 +
    // y7) - y5 y2 (y4 + y8).
    for (int i = 1; i <= absent.count; ++i) {
        num.zero_symbol(absent.code[i]);
        den.zero_symbol(absent.code[i]);
    }
}

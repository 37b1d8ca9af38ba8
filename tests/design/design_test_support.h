/*
 * Compares design-state records value by value, so padding bytes cannot make equal records look
 * different. The comparisons nest: same_sections covers a whole polyml and passes its functions
 * and sections to same_function and same_section, which rely on same_poly and same_text.
 * same_roots and same_matrix stand on their own. Members are listed by hand, so a new one goes
 * unnoticed until it is added to the matching function.
 */
#pragma once
// Helpers shared by the design-state tests.

#include "design/option_blocks.h"

namespace design_test {

using ::builtin_display_defaults;

}  // namespace design_test

#include <algorithm>
#include <cstring>

#include "numeric/linear.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

namespace design_test {

// Field-by-field equality of the polynomial records (padding ignored).
template <class P>
bool same_poly(const P& a, const P& b)
{
    return a.or == b.or && a.val == b.val && std::equal(std::begin(a.co), std::end(a.co), b.co);
}

// All N bytes count, including those after the terminating zero, so two buffers that print alike
// can still differ.
template <std::size_t N>
bool same_text(const char (&a)[N], const char (&b)[N])
{
    return std::memcmp(a, b, N) == 0;
}

inline bool same_function(const poly2l& a, const poly2l& b)
{
    return a.val == b.val && same_poly(a.num, b.num) && same_poly(a.den, b.den) &&
           same_text(a.caption, b.caption) && a.sigdig == b.sigdig && a.spare == b.spare &&
           a.zoom == b.zoom && a.param == b.param && same_text(a.timestamp, b.timestamp) &&
           a.mark == b.mark && a.flag == b.flag && same_text(a.name1, b.name1) &&
           same_text(a.name2, b.name2);
}

inline bool same_section(const polys2l& a, const polys2l& b)
{
    return a.val == b.val && same_poly(a.num, b.num) && same_poly(a.den, b.den) &&
           same_text(a.caption, b.caption) && a.sigdig == b.sigdig && a.zoom == b.zoom &&
           a.flag == b.flag && a.param == b.param && same_text(a.timestamp, b.timestamp) &&
           a.mark == b.mark && a.extra == b.extra;
}

inline bool same_sections(const polyml& a, const polyml& b)
{
    auto same_array = [](const long double* x, const long double* y) {
        // Numbers are compared with ==, so a NaN entry makes a record unequal even to its own
        // copy, while 0 and -0 match.
        return std::equal(x, x + polyml::capacity, y);
    };
    if (!(a.npol == b.npol && a.val == b.val && a.repr == b.repr && a.sumvsprod == b.sumvsprod &&
          a.nopar == b.nopar && a.k == b.k && same_array(a.Q, b.Q) && same_array(a.Qn, b.Qn) &&
          same_array(a.wo, b.wo) && same_array(a.wn, b.wn) && same_array(a.Qlo, b.Qlo) &&
          same_array(a.wolo, b.wolo) && same_array(a.womid, b.womid) &&
          same_function(a.meml[0], b.meml[0]) && same_function(a.meml[1], b.meml[1]))) {
        return false;
    }
    // npol does not bound the loop: leftovers in unused sections count as a difference.
    for (int i = 0; i < polyml::capacity; ++i) {
        if (!same_section(a.section[i], b.section[i])) {
            return false;
        }
    }
    return true;
}

inline bool same_roots(const rootl& a, const rootl& b)
{
    return a.or == b.or && a.val == b.val && std::equal(std::begin(a.root), std::end(a.root), b.root) &&
           std::equal(std::begin(a.iseq), std::end(a.iseq), b.iseq);
}

// The full capacity of e is compared whatever n is, so stale entries outside the n in use also
// make two matrices unequal.
template <class M>
bool same_matrix(const M& a, const M& b)
{
    if (a.n != b.n || a.aux != b.aux || a.valid != b.valid || a.symmetric != b.symmetric) {
        return false;
    }
    for (int i = 0; i < M::capacity; ++i) {
        if (!std::equal(std::begin(a.e[i]), std::end(a.e[i]), b.e[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace design_test

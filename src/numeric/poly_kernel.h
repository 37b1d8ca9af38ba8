#pragma once
// Shared storage and algorithms of the fixed-capacity polynomial records. Every kind (extended,
// short extended, complex, multi-precision, integer, long) has the same shape: the order `or`, a
// flag byte `val` and the coefficients `co`, constant term first. The algorithms below are written
// once over the coefficient kind and the capacity; the named record types derive from the storage
// and forward to them.
//
// Capacity: an operation whose result would need a coefficient past the last slot leaves its
// object unchanged and reports through report_capacity_exceeded() (numeric/capacity.h).

#include <cstdint>

#include "numeric/capacity.h"

template <class T, int N>
struct poly_storage {
    using scalar_type = T;
    static constexpr int capacity = N;
    static constexpr int max_order = N - 1;

    std::int32_t or;
    std::uint8_t val;
    T co[N];
};

// Exact zero and one of a coefficient kind, and the exact tests against them. Specialised next to
// each number type's polynomial records.
template <class T>
struct poly_scalar;

namespace poly_kernel {

template <class P>
using scalar_of = typename P::scalar_type;

template <class P>
bool is_zero(const scalar_of<P>& x)
{
    return poly_scalar<scalar_of<P>>::is_zero(x);
}

template <class P>
bool is_one(const scalar_of<P>& x)
{
    return poly_scalar<scalar_of<P>>::is_one(x);
}

template <class P>
scalar_of<P> zero()
{
    return poly_scalar<scalar_of<P>>::zero();
}

template <class P>
scalar_of<P> one()
{
    return poly_scalar<scalar_of<P>>::one();
}

// Order 0, flag 0, every slot zero.
template <class P>
void clear_all(P& p)
{
    p.or = 0;
    p.val = 0;
    for (auto& c : p.co) c = zero<P>();
}

// A negative order (the empty polynomial) becomes 0; the stored constant is kept.
template <class P>
void raise_order(P& p)
{
    if (p.or < 0) p.or = 0;
}

// While the order is above 0 and the leading coefficient is exactly zero, lower the order.
template <class P>
void drop_zero_leading(P& p)
{
    while (p.or > 0 && is_zero<P>(p.co[p.or])) --p.or;
}

// co[i] = x * co[i] for i = 0..or.
template <class P, class X>
void scale(P& p, const X& x)
{
    for (int i = 0; i <= p.or; ++i) p.co[i] = x * p.co[i];
}

// Multiplication by s^n, n >= 0. Refused (object unchanged) when the new order would not fit.
template <class P>
bool shift_up(P& p, int n, const char* operation)
{
    if (n <= 0) return true;
    const int new_or = p.or + n;
    if (new_or > P::max_order) {
        report_capacity_exceeded(operation, new_or, P::max_order);
        return false;
    }
    p.or = new_or;
    for (int i = new_or; i >= 0; --i) p.co[i] = i >= n ? p.co[i - n] : zero<P>();
    return true;
}

// Division by s^n, n >= 0: the n lowest coefficients are discarded whatever they hold; an n above
// the order leaves a negative order.
template <class P>
void shift_down(P& p, int n)
{
    if (n <= 0) return;
    p.or -= n;
    for (int i = 0; i <= p.or; ++i) p.co[i] = p.co[i + n];
}

// Sum with cancellation: add(a, b) gives the coefficient sum, exactly zero where the terms cancel
// by the kind's rule. The right operand is read coefficient by coefficient before the same slot
// of the left is written, so p += p is well defined.
template <class P, class Add>
void add(P& a, const P& b, Add add_terms)
{
    raise_order(a);
    const int m = b.or < 0 ? 0 : b.or;
    for (int i = 0; i <= m; ++i) {
        if (i <= a.or)
            a.co[i] = add_terms(a.co[i], b.co[i]);
        else
            a.co[i] = b.co[i];
    }
    if (m > a.or) a.or = m;
    drop_zero_leading(a);
}

// Product with the shortcuts for a constant 0 or 1 on either side. The general case convolves in
// place: the left coefficients are shifted up by the right order and every one is read before it
// is overwritten. Refused (object unchanged) when the order n + m would not fit.
template <class P>
bool multiply(P& a, P b, const char* operation)
{
    raise_order(a);
    raise_order(b);
    const int n = a.or;
    const int m = b.or;
    if (n == 0) {
        const scalar_of<P> a0 = a.co[0];
        if (is_zero<P>(a0)) {
            a.co[0] = zero<P>();
        } else if (is_one<P>(a0)) {
            a.or = m;
            for (int i = 0; i <= m; ++i) a.co[i] = b.co[i];
        } else {
            a.or = m;
            for (int i = m; i >= 0; --i) a.co[i] = b.co[i] * a0;
        }
        return true;
    }
    if (m == 0) {
        const scalar_of<P> b0 = b.co[0];
        if (is_zero<P>(b0)) {
            a.or = 0;
            a.co[0] = zero<P>();
        } else if (!is_one<P>(b0)) {
            for (int i = 0; i <= n; ++i) a.co[i] = a.co[i] * b0;
        }
        return true;
    }
    if (n + m > P::max_order) {
        report_capacity_exceeded(operation, n + m, P::max_order);
        return false;
    }
    shift_up(a, m, operation);
    for (int j = 0; j <= n + m; ++j) {
        if (j >= m) a.co[j] = a.co[j] * b.co[m];
        for (int k = 0; k < m; ++k) {
            const int c = j + m - k;
            if (c >= m && c <= n + m) a.co[j] = a.co[j] + b.co[k] * a.co[c];
        }
    }
    drop_zero_leading(a);
    return true;
}

// p^n by repeated products starting from the constant 1; n <= 0 gives 1. A power whose order
// would not fit is refused: the constant 1 is returned and the refusal reported.
template <class P>
P power(const P& p, int n, const char* operation)
{
    P r;
    clear_all(r);
    r.co[0] = one<P>();
    for (int i = 0; i < n; ++i) {
        if (!multiply(r, p, operation)) {
            clear_all(r);
            r.co[0] = one<P>();
            return r;
        }
    }
    return r;
}

// The target cleared, its order min(capacity, source order) and the coefficients in use copied;
// higher coefficients of the source are dropped.
template <class To, class From>
void copy_truncated(To& to, const From& from)
{
    clear_all(to);
    to.or = from.or < To::max_order ? from.or : To::max_order;
    for (int i = 0; i <= to.or; ++i) to.co[i] = from.co[i];
}

}  // namespace poly_kernel

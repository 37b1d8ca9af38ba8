#include "approx/transfer_soundness.h"

#include <cmath>

#include "numeric/notice.h"
#include "numeric/root_finder.h"

namespace {

bool finite(const polyl& p) { return coefficients_fault(p.co, p.or) != transfer_fault::not_finite; }

bool identically_zero(const polyl& p) { return coefficients_fault(p.co, p.or) == transfer_fault::no_gain; }

int true_order(const polyl& p)
{
    int n = p.or;
    while (n > 0 && p.co[n] == 0.0L) --n;
    return n;
}

// True when the Routh array of p (order n >= 1, leading coefficient not zero) shows every root
// strictly in the left half-plane: the first column keeps one sign. O(n^2), against a root
// finding of the whole denominator. False says only that the array did not show it (a sign
// change, a zero in the first column for roots on the axis or at the origin, a value that is no
// longer finite): the roots then decide.
bool routh_stable(const polyl& p, int n)
{
    // Two rows of the array, each scaled by a positive factor (which keeps the signs) so that
    // high orders neither overflow nor underflow.
    long double upper[polyl::capacity];
    long double lower[polyl::capacity];
    long double next[polyl::capacity];
    const int m = n / 2 + 1;
    for (int j = 0; j < m; ++j) {
        upper[j] = n - 2 * j >= 0 ? p.co[n - 2 * j] : 0.0L;
        lower[j] = n - 1 - 2 * j >= 0 ? p.co[n - 1 - 2 * j] : 0.0L;
    }
    const bool positive = upper[0] > 0.0L;
    for (int row = 1; row <= n; ++row) {
        const long double pivot = lower[0];
        if (!(pivot != 0.0L) || !std::isfinite(pivot) || (pivot > 0.0L) != positive) return false;
        if (row == n) break;
        const long double ratio = upper[0] / pivot;
        long double largest = 0.0L;
        for (int j = 0; j < m; ++j) {
            const long double u = j + 1 < m ? upper[j + 1] : 0.0L;
            const long double l = j + 1 < m ? lower[j + 1] : 0.0L;
            next[j] = u - ratio * l;
            largest = std::fmax(largest, std::fabs(next[j]));
        }
        if (!(largest > 0.0L) || !std::isfinite(largest)) return false;
        for (int j = 0; j < m; ++j) {
            upper[j] = lower[j];
            lower[j] = next[j] / largest;
        }
    }
    return true;
}

}  // namespace

transfer_fault coefficients_fault(const long double* co, int order)
{
    if (order < 0) return transfer_fault::none;
    bool all_zero = true;
    for (int i = 0; i <= order; ++i) {
        if (!std::isfinite(co[i])) return transfer_fault::not_finite;
        if (co[i] != 0.0L) all_zero = false;
    }
    return all_zero ? transfer_fault::no_gain : transfer_fault::none;
}

transfer_fault transfer_function_fault(const poly2l& f, int expected_order, bool s_plane)
{
    if (!finite(f.num) || !finite(f.den)) return transfer_fault::not_finite;
    if (f.num.or < 0 || identically_zero(f.num) || f.den.or < 0 || identically_zero(f.den))
        return transfer_fault::no_gain;
    if (expected_order >= 0 && true_order(f.den) != expected_order) return transfer_fault::wrong_order;
    if (s_plane && true_order(f.den) >= 1 && !routh_stable(f.den, true_order(f.den))) {
        polyl d = f.den;
        const rootl r = d.roots_direct();
        for (int i = 1; i <= r.or; ++i)
            if (!(r.root[i].re <= 0.0L)) return transfer_fault::unstable;
    }
    return transfer_fault::none;
}

transfer_fault cascade_pole_fault(const polyml& cascade)
{
    for (int i = 1; i <= cascade.npol; ++i) {
        const polysl& d = cascade.section[i].den;
        int n = d.or;
        while (n > 0 && d.co[n] == 0.0L) --n;
        if (n <= 0) continue;
        if (n <= 2) {
            const bool positive = d.co[n] > 0.0L;
            for (int k = 0; k < n; ++k)
                if (d.co[k] != 0.0L && (d.co[k] > 0.0L) != positive) return transfer_fault::unstable;
            continue;
        }
        polyl wide(d);
        const rootl r = wide.roots_direct();
        for (int k = 1; k <= r.or; ++k)
            if (!(r.root[k].re <= 0.0L)) return transfer_fault::unstable;
    }
    return transfer_fault::none;
}

bool refuse_faulty_transfer_function(transfer_fault fault)
{
    const char* why = nullptr;
    switch (fault) {
    case transfer_fault::none:
        return false;
    case transfer_fault::not_finite:
        why = "The Result Is Not a Finite Number";
        break;
    case transfer_fault::no_gain:
        why = "The Result Has No Gain";
        break;
    case transfer_fault::unstable:
        why = "The Result Has a Right Half Plane Pole";
        break;
    case transfer_fault::wrong_order:
        why = "The Result Has the Wrong Order";
        break;
    }
    show_notice("Error!", "Algorithm Failed", why);
    return true;
}

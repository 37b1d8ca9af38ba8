// Multi-precision polynomial arithmetic, long division, values, trimming, scale normalisation,
// the low-pass to band-pass substitution, polynomials from root sets, conversions to the
// extended records, and the move of the square search of the multi-precision root finder.

#include "numeric/polyp_ops.h"

#include <cstring>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/root_kernel.h"

// ---------------------------------------------------------------------------------------------
// Arithmetic by value and in place

polyp operator+(polyp a, polyp b)
{
    return a += b;
}

polyp operator*(polyp a, polyp b)
{
    return a *= b;
}

polyp polyp::operator*=(precise x)
{
    for (int i = 0; i <= or; ++i) co[i] *= x;
    return *this;
}

polyp operator*(polyp p, precise x)
{
    return p *= x;
}

polyp operator*(precise x, polyp p)
{
    return p *= x;
}

polyp operator/(polyp p, precise x)
{
    return p /= x;
}

polyp polyp::operator=(precise x)
{
    // Only co[0] is written: the coefficients above it keep their old values, out of reach while
    // the order is 0, so code that raises the order afterwards must set them itself.
    or = 0;
    val = 0;
    co[0] = x;
    return *this;
}

polyp polyp::raise(int n)
{
    // The product builds up in a separate polynomial because every step reads the unchanged *this;
    // for n <= 0 the loop is skipped and the result is 1.
    polyp power(p_1);
    for (int i = 0; i < n; ++i) power *= *this;
    *this = power;
    return *this;
}

polyp pow(polyp p, int n)
{
    return p.raise(n);
}

// ---------------------------------------------------------------------------------------------
// Long division

namespace {

void drop_zero_leading(polyp& p)
{
    if (p.or < 0) p = polyp_zero;
    while (p.or > 0 && p.co[p.or] == p_0) --p.or;
}

}  // namespace

poly2p divide(polyp a, polyp b)
{
    // One record serves all calls, so they must not overlap; num carries the quotient, den the
    // remainder, and the caller gets a copy.
    static poly2p result;
    // The cleaning threshold follows the precision of the dividend: 10^e with
    // e = 540 (2 - D)/64 for D digits (1e-67 for ten digits).
    const int digits = a.co[0].ndigits;
    const long double threshold = pow10_int(540 * (2 - digits) / 64);
    // Exact zeros must go from the top of b first, because the loop below divides by its leading
    // coefficient; a divisor that is zero throughout ends at order 0 and takes the constant
    // branch.
    drop_zero_leading(b);
    drop_zero_leading(a);
    polyp& q = result.num;
    polyp& r = result.den;
    q.clear();
    r.clear();
    q.or = a.or - b.or;
    r.or = b.or - 1;
    if (a.or == 0 && a.co[0] == 0.0L) {
        q = polyp_zero;
        r = polyp_zero;
        return result;
    }
    if (b.or == 0) {
        const precise b0 = b.co[0];
        q = (b0 == 1.0L || b0 == 0.0L) ? a : a / b0;
        r = polyp_zero;
        return result;
    }
    // Each pass fixes one quotient coefficient from the top and subtracts that multiple of b from
    // a, which ends up as the remainder. For (s^2 + 3s + 2)/(s + 1), k = 1 gives 1 and leaves 2s +
    // 2, then k = 0 gives 2 and leaves 0, so q = s + 2. With a of lower order than b no pass runs
    // and q keeps its negative order.
    for (int k = a.or - b.or; k >= 0; --k) {
        q.co[k] = a.co[b.or + k] / b.co[b.or];
        for (int j = b.or + k; j >= k; --j) a.co[j] -= q.co[k] * b.co[j - k];
    }
    r = a;
    precise total = p_0;
    for (int i = 0; i <= r.or; ++i) total += abs(r.co[i]);
    const double t = static_cast<double>(threshold);
    if (total <= t) {
        r = p_0;
        return result;
    }
    // r took over a's order, so the cancelled top coefficients are still counted here. One is
    // dropped only if it is below the threshold relative to the sum of magnitudes and also at most
    // 1 in itself.
    while (r.or > 0 && abs(r.co[r.or] / total) < t && abs(r.co[r.or]) <= 1.0)
        --r.or;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Conversions to the extended records

polyl::polyl(const polyp& p) : polyl()
{
    or = p.or;
    for (int i = 0; i <= p.or && i < polyp::capacity; ++i) co[i] = to_long_double(p.co[i]);
}

poly2l::poly2l(const poly2p& f) : poly2l()
{
    num = polyl(f.num);
    den = polyl(f.den);
    val = f.val;
    std::memcpy(caption, f.caption, sizeof caption);
    sigdig = f.sigdig;
    spare = f.spare;
    param = f.param;
    std::memcpy(timestamp, f.timestamp, sizeof timestamp);
    mark = f.mark;
    flag = f.flag;
    std::memcpy(name1, f.name1, sizeof name1);
    std::memcpy(name2, f.name2, sizeof name2);
}

// ---------------------------------------------------------------------------------------------
// Square search step

void polyp::square_search_step(int k, square_corners& table, precise f)
{
    root_kernel::search_step(k, table.corner, f);
}

// ---------------------------------------------------------------------------------------------
// Values

precise polyp::evaluate(precise x) const
{
    if (x == p_0) return co[0];
    precise power = p_1;
    precise sum = co[0];
    for (int i = 1; i <= or; ++i) {
        power = power * x;
        sum += co[i] * power;
    }
    return sum;
}

complexp polyp::evaluate(complexp z) const
{
    if (z.im == p_0) return make_complexp(evaluate(z.re));
    complexp power = cp_one;
    complexp sum = make_complexp(co[0]);
    for (int i = 1; i <= or; ++i) {
        power = power * z;
        sum += power * make_complexp(co[i]);
    }
    return sum;
}

namespace {

// Strictly between -1e-300 and 1e-300 (compared as doubles).
bool vanishes(const precise& d)
{
    return d > -1e-300 && d < 1e-300;
}

}  // namespace

precise poly2p::evaluate(precise x) const
{
    precise n = num.co[0];
    precise d = den.co[0];
    if (!(x == p_0)) {
        precise power = p_1;
        const int top = imax(num.or, den.or);
        for (int i = 1; i <= top; ++i) {
            power = power * x;
            if (i <= num.or) n += num.co[i] * power;
            if (i <= den.or) d += den.co[i] * power;
        }
    }
    if (vanishes(d)) return p_0;
    return n / d;
}

complexp poly2p::evaluate(complexp z) const
{
    if (z.im == p_0) return make_complexp(evaluate(z.re));
    complexp n = make_complexp(num.co[0]);
    complexp d = make_complexp(den.co[0]);
    complexp power = cp_one;
    const int top = imax(num.or, den.or);
    for (int i = 1; i <= top; ++i) {
        power = power * z;
        if (i <= num.or) n += power * make_complexp(num.co[i]);
        if (i <= den.or) d += power * make_complexp(den.co[i]);
    }
    // Both parts have to vanish: a purely imaginary denominator such as 2i has a zero real part
    // and is still divided by.
    if (vanishes(d.re) && vanishes(d.im)) return cp_zero;
    return n / d;
}

// ---------------------------------------------------------------------------------------------
// Trim and scale normalisation

void polyp::trim()
{
    if (or < 0) {
        *this = polyp_zero;
        return;
    }
    while (or > 0 && co[or] == p_0) --or;
    if (co[or] == p_1) return;
    const precise lead = co[or];
    for (int i = 0; i <= or; ++i) co[i] /= lead;
}

polyp trimmed(polyp p)
{
    p.trim();
    return p;
}

void polyp::normalize_scale(precise& r)
{
    r = p_1;
    // A constant returns before trim, which would make it monic, and so keeps its value.
    if (or == 0) return;
    trim();
    const int n = or;
    int m = 0;
    while (m < n && co[m] == 0.0) ++m;
    if (m >= n) return;
    if (!(abs(co[m] - p_1) > 1e-8)) return;
    r = pow(abs(co[m]), 1.0L / static_cast<long double>(n - m));
    precise t = r;
    // t is r^(n - i) at coefficient i, and the leading 1 needs no change. For s^2 + 3s + 4, r =
    // 4^(1/2) = 2 and the result is s^2 + 1.5s + 1.
    for (int i = n - 1; i >= 0; --i) {
        co[i] = co[i] / t;
        t = t * r;
    }
}

polyp normalized_scale(polyp p, precise& r)
{
    p.normalize_scale(r);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Low-pass to band-pass

polyp lowpass_to_bandpass(const polyp& p, precise b)
{
    const int n = p.or;
    if (n <= 0) return p;
    if (2 * n > polyp::max_order) {
        report_capacity_exceeded("lowpass_to_bandpass(polyp)", 2 * n, polyp::max_order);
        return p;
    }
    const polyp a(p_1, p_0, p_1);  // s^2 + 1
    const polyp bs(b, p_0);        // b s
    polyp r = polyp_zero;
    // The substitution is multiplied through by (b s)^n, so the result is a polynomial of order up
    // to 2n rather than a fraction: s + 1 becomes b s + (s^2 + 1) = s^2 + b s + 1.
    for (int i = 0; i <= n; ++i) r += (p.co[i] * pow(a, i)) * pow(bs, n - i);
    while (r.or > 0 && r.co[r.or] == p_0) --r.or;
    return r;
}

void poly2p::lowpass_to_bandpass(precise b)
{
    if (num.or == 0 && den.or == 0) return;
    num = ::lowpass_to_bandpass(num, b);
    den = ::lowpass_to_bandpass(den, b);
    if (den.or > num.or)
        num.shift_up((den.or - num.or) / 2);
    else if (num.or > den.or)
        den.shift_up((num.or - den.or) / 2);
}

// ---------------------------------------------------------------------------------------------
// Polynomials from root sets

polyp::polyp(const rootp& r) : polyp()
{
    r.expand(*this);
}

void rootp::expand(polyp& p) const
{
    p = polyp_one;
    const int count = or;
    if (count <= 0) return;
    if (count == 1) {
        p = polyp(p_1, -root[1].re);
        return;
    }
    // Both roots enter as given, with no skipping by sign: 1 + 2i and 1 - 2i have sum 2 and
    // product 5, giving s^2 - 2s + 5.
    if (count == 2) {
        p.assign_quadratic(p_1, -(root[1] + root[2]).re, (root[1] * root[2]).re);
        return;
    }
    // Roots of positive imaginary part without partners ask for two orders each.
    int order = 0;
    // The order can exceed the number of roots: 22 unpaired roots of positive imaginary part need
    // order 44, one more than polyp holds. Checking the total here keeps the loop below inside co.
    for (int k = 1; k <= count; ++k) order += root[k].im == 0.0L ? 1 : (root[k].im > 0.0L ? 2 : 0);
    if (order > polyp::max_order) {
        report_capacity_exceeded("rootp::expand", order, polyp::max_order);
        return;
    }
    bool first = true;
    // An exact zero compares equal to 0 without the conversions of the comparison with an
    // extended real (the common case: roots on an axis).
    const auto is_zero = [](const precise& x) { return x.is_zero() || x == 0.0L; };
    for (int k = 1; k <= count; ++k) {
        const complexp& z = root[k];
        if (is_zero(z.im)) {
            const precise a = z.re;
            if (first) {
                p = polyp(p_1, -a);
            } else {
                // Multiplies by (s - a) in place from the top down, since each coefficient needs
                // the old value of the one below. s - 1 times s - 2 gives co[1] = -1 - 2 = -3 and
                // co[0] = -(2 * -1) = 2.
                const int n = p.or + 1;
                p.or = n;
                p.co[n] = p_1;
                p.co[n - 1] = p.co[n - 2] - a;
                for (int j = n - 2; j >= 1; --j) p.co[j] = p.co[j - 1] - a * p.co[j];
                p.co[0] = -(a * p.co[0]);
            }
        } else if (z.im > 0.0L) {
            const precise a = -(p_2 * z.re);
            const precise q = z.im * z.im + z.re * z.re;
            if (first) {
                p.assign_quadratic(p_1, a, q);
            } else {
                p.shift_up(2);
                const int n = p.or;
                // A pair on the imaginary axis has a = 0: its terms add nothing (as the products
                // with the zero would give).
                const bool on_axis = a.is_zero();
                // The shift has formed p times s^2; this adds p times (a s + q). It runs upwards
                // because co[j + 1] and co[j + 2] must still hold the shifted old values. For s -
                // 1 times s^2 - 2s + 5: co[0] = -5, co[1] = 5 + 2 = 7, co[2] = -1 - 2 = -3.
                for (int j = 0; j <= n - 1; ++j) {
                    if (j == 0)
                        p.co[j] += q * p.co[j + 2];
                    else if (j == n - 1) {
                        if (!on_axis) p.co[j] += a * p.co[j + 1];
                    } else if (on_axis)
                        p.co[j] += q * p.co[j + 2];
                    else
                        p.co[j] += q * p.co[j + 2] + a * p.co[j + 1];
                }
            }
        } else {
            continue;  // the conjugate of a root with positive imaginary part
        }
        // Reached only when a factor was placed: a skipped conjugate at the front leaves first
        // true, so the next root still starts the polynomial.
        first = false;
    }
}

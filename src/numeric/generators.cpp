// Classical polynomial generators and the calculus and integer members they use.

#include "numeric/generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"

namespace pk = poly_kernel;

// ---------------------------------------------------------------------------------------------
// polyi: exact integer recurrences

polyi polyi::operator*=(int factor)
{
    for (int i = 0; i <= or; ++i) co[i] *= factor;
    return *this;
}

polyi polyi::shift_up(int k)
{
    pk::shift_up(*this, k, "polyi::shift_up");
    return *this;
}

polyi polyi::operator+=(const polyi& q)
{
    pk::add(*this, q, [](std::int32_t a, std::int32_t b) { return a + b; });
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Calculus

void polyl::integrate()
{
    if (or < 0) or = 0;
    if (or + 1 > max_order) {
        report_capacity_exceeded("polyl::integrate", or + 1, max_order);
        return;
    }
    ++or;
    for (int i = or - 1; i >= 0; --i) co[i + 1] = co[i] / static_cast<long double>(i + 1);
    co[0] = c_0;
}

void polyl::differentiate()
{
    for (int i = 1; i <= or; ++i) co[i - 1] = static_cast<long double>(i) * co[i];
    --or;
    if (or < 0) {
        or = 0;
        co[0] = c_0;
    }
}

polyl differentiated(polyl p)
{
    p.differentiate();
    return p;
}

// ---------------------------------------------------------------------------------------------
// Chebyshev polynomial on the imaginary axis

namespace {

// Non-negative integer of 320 bits, enough for every coefficient of P_203 (below 2^260): the
// recurrence P_i = 2s P_(i-1) + P_(i-2) runs exactly, where 32-bit integers overflow from
// P_27 on.
struct wide_count {
    static constexpr int limbs = 10;
    std::uint32_t limb[limbs] = {};  // least significant first

    // The product with m and the exact quotient by d (the caller knows d divides the product).
    void multiply_small(std::uint32_t m)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < limbs; ++i) {
            const std::uint64_t p = std::uint64_t{limb[i]} * m + carry;
            limb[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
    }
    void divide_exactly(std::uint32_t d)
    {
        std::uint64_t rest = 0;
        for (int i = limbs - 1; i >= 0; --i) {
            const std::uint64_t v = (rest << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(v / d);
            rest = v % d;
        }
    }

    // The nearest extended real (ties to even): the top 64 bits with the rest as round and
    // sticky bits.
    long double to_long_double() const
    {
        int top = limbs * 32 - 1;
        while (top >= 0 && !bit(top)) --top;
        if (top < 0) return c_0;
        std::uint64_t mantissa = 0;
        const int low = top - 63;
        for (int b = top; b >= low && b >= 0; --b) mantissa = (mantissa << 1) | bit(b);
        if (low <= 0) return static_cast<long double>(mantissa);  // exact
        const bool round = bit(low - 1);
        bool sticky = false;
        for (int b = low - 2; b >= 0 && !sticky; --b) sticky = bit(b);
        long double value = static_cast<long double>(mantissa);
        if (round && (sticky || (mantissa & 1u))) value += c_1;  // exact: carries to 2^64 at most
        return std::ldexp(value, low);
    }

private:
    unsigned bit(int b) const { return (limb[b / 32] >> (b % 32)) & 1u; }
};

}  // namespace

void chebyshev_imag_poly_into(int n, polyl& out)
{
    if (n <= 0) {
        out = constant_poly(c_1);
        return;
    }
    if (n == 1) {
        out = linear_poly(c_1, c_0);
        return;
    }
    if (n == 2) {
        out = quadratic_poly(c_2, c_0, c_1);
        return;
    }
    if (n > polyl::max_order) {
        report_capacity_exceeded("chebyshev_imag_poly", n, polyl::max_order);
        out = polyl();
        return;
    }
    // The coefficient of s^(n-2k) is c_k = n/(n-k) C(n-k, k) 2^(n-2k-1) (the recurrence
    // P_i = 2s P_(i-1) + P_(i-2) from P_0 = 1 and P_1 = s); from c_0 = 2^(n-1) each next one is
    // c_(k+1) = c_k (n-2k)(n-2k-1) / (4 (k+1)(n-k-1)), an exact integer step (c_k below 2^260 for
    // n = 203, the factors below 2^17).
    out = polyl(n);
    wide_count c;
    c.limb[(n - 1) / 32] = 1u << ((n - 1) % 32);
    for (int k = 0; 2 * k <= n; ++k) {
        out.co[n - 2 * k] = c.to_long_double();
        if (2 * (k + 1) > n) break;
        c.multiply_small(static_cast<std::uint32_t>((n - 2 * k) * (n - 2 * k - 1)));
        c.divide_exactly(static_cast<std::uint32_t>(4 * (k + 1) * (n - k - 1)));
    }
}

polyl chebyshev_imag_poly(int n)
{
    polyl p;
    chebyshev_imag_poly_into(n, p);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Legendre family

void legendre_poly_into(int n, polyl& out)
{
    if (n <= 0) {
        out = constant_poly(c_1);
        return;
    }
    if (n == 1) {
        out = linear_poly(c_1, c_0);
        return;
    }
    const polyl p2 = quadratic_poly(c_3_2, c_0, -c_1_2);
    if (n == 2) {
        out = p2;
        return;
    }
    if (n > polyl::max_order) {
        report_capacity_exceeded("legendre_poly", n, polyl::max_order);
        out = polyl();
        return;
    }
    polyl older = linear_poly(c_1, c_0);
    polyl old = p2;
    for (int i = 3; i <= n; ++i) {
        const long double inv = c_1 / static_cast<long double>(i);
        polyl next = old;
        next.scale_poly(c_2 - inv);
        next.shift_up(1);
        polyl lower = older;
        lower.scale_poly(c_1 - inv);
        next -= lower;
        older = old;
        old = next;
    }
    out = old;
}

polyl legendre_poly(int n)
{
    polyl p;
    legendre_poly_into(n, p);
    return p;
}

namespace {

// k! as an int from the table up to 12, as an extended real above.
long double factorial(int k)
{
    if (k <= 12) return static_cast<long double>(factorial_table(k));
    return factoriall(static_cast<long double>(k));
}

}  // namespace

void shifted_legendre_poly_into(int n, polyl& out)
{
    out = polyl();
    if (n < 0) n = 0;
    if (2 * n > polyl::max_order) {
        report_capacity_exceeded("shifted_legendre_poly", 2 * n, polyl::max_order);
        out.co[0] = c_1;
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const long double f = factorial(i);
        long double c = factorial(n + i) / (factorial(n - i) * (f * f));
        if ((n - i) % 2 != 0) c = -c;
        out.co[2 * i] = c;
    }
    out.or = 2 * n;
    out.scale_poly(sqrtl_safe(static_cast<long double>(2 * n + 1)));
}

polyl shifted_legendre_poly(int n)
{
    polyl p;
    shifted_legendre_poly_into(n, p);
    return p;
}

void legendre_char_poly(int n, polyl& out)
{
    if (n < 1) {
        out = constant_poly(c_1);
        return;
    }
    if (2 * n > polyl::max_order) {
        report_capacity_exceeded("legendre_char_poly", 2 * n, polyl::max_order);
        out = polyl();
        return;
    }
    if (n % 2 != 0) {
        const int k = (n - 1) / 2;
        out = polyl();
        for (int i = 0; i <= k; ++i) {
            const polyl q = shifted_legendre_poly(i);
            out += q * q.evaluate(c_1);
        }
        out = out * out;
        out.shift_up(1);
        out.integrate();
        out /= out.co[2];
        for (int i = 1; i <= out.or; ++i)
            out.co[i] = i % 2 != 0 ? c_0 : -absl(roundl_nearest(out.co[i]));
        return;
    }
    const int k = (n - 2) / 2;
    const long double c =
        c_1 / sqrtl_safe(static_cast<long double>(k + 1) * static_cast<long double>(k + 2));
    polyl t;
    for (int i = k % 2; i <= k; i += 2)
        t += legendre_poly(i) * (static_cast<long double>(2 * i + 1) * c);
    t = t * t;
    t *= linear_poly(c_1, c_1);
    t.integrate();
    const polyl q = quadratic_poly(c_2, c_0, c_m1);
    out = polyl();
    polyl power = polyl_one;
    for (int j = 1; j <= t.or; ++j) {
        power *= q;
        out += power * t.co[j];
    }
    out.co[0] = c_0;
    if (out.or >= 2) out.co[2] = c_0;
    for (int i = 1; i <= out.or; ++i)
        out.co[i] = i % 2 != 0 ? c_0 : roundl_nearest(absl(out.co[i]));
}

// ---------------------------------------------------------------------------------------------
// Bessel polynomials

void bessel_poly_into(int n, polyl& out)
{
    if (n <= 0) {
        out = constant_poly(c_1);
        return;
    }
    if (n == 1) {
        out = linear_poly(c_1, c_1);
        return;
    }
    if (n == 2) {
        out = quadratic_poly(c_1, sqrtl_safe(c_3), c_1);
        return;
    }
    if (n > polyl::max_order) {
        report_capacity_exceeded("bessel_poly", n, polyl::max_order);
        out = polyl();
        return;
    }
    // B_i = (2i - 1) B_(i-1) + s^2 B_(i-2): exactly in integers up to B_10 (largest coefficient
    // 654,729,075), in extended precision above.
    polyi older;
    older.co[0] = 1;
    polyi old;
    old.or = 1;
    old.co[0] = 1;
    old.co[1] = 1;
    const int integer_top = n < 10 ? n : 10;
    for (int i = 2; i <= integer_top; ++i) {
        polyi next = old;
        next *= 2 * i - 1;
        polyi raised = older;
        raised.shift_up(2);
        next += raised;
        older = old;
        old = next;
    }
    const auto widen = [](const polyi& p) {
        polyl w(p.or);
        for (int i = 0; i <= p.or; ++i) w.co[i] = static_cast<long double>(p.co[i]);
        return w;
    };
    polyl b_older = widen(older);
    polyl b = widen(old);
    for (int i = 11; i <= n; ++i) {
        polyl next = b * static_cast<long double>(2 * i - 1);
        next += shift_up(b_older, 2);
        b_older = b;
        b = next;
    }
    long double r = c_1;
    b.normalize_scale(r);
    out = b;
}

polyl bessel_poly(int n)
{
    polyl p;
    bessel_poly_into(n, p);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Complex polynomial of a root set

void polycl_from_roots_into(const rootl& roots, polycl& out)
{
    // The expansion of the root set multiplies by (s - r_i) root by root, the lowest
    // coefficient first, with closed forms for one and two roots; it refuses sets beyond 43
    // roots.
    roots.expand_complex(out);
}

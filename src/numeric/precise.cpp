#include "numeric/precise.h"

#include "numeric/guarded.h"

#include <cmath>

namespace {

constexpr std::uint64_t radix = precise::radix;
static_assert(radix == std::uint64_t{1} << 30, "the division's carries shift by 30 bits");
constexpr long double radix_ld = 1073741824.0L;
constexpr int slots = 11;

// powl_int clamps its exponential at e^11300, which 2^(30 e) passes from |e| = 544 on.
constexpr int last_unclamped_scale = 543;

// 2^(30 e), the scale of the conversions between precise and extended reals. It is
// powl_int(2^30, e), except where that is not the power at all: for e from -12 to -20 the
// guarded reciprocal inside powl_int turns 1/2^(30|e|) (the product reaches 1e100) into 0, so
// the reciprocal is taken directly (exact, as for the other e from -1 to -20); beyond the
// clamp of the exponential the exact power is formed by ldexpl.
long double digit_scale(int e)
{
    if (e < 0 && e >= -20) return c_1 / powl_int(radix_ld, -e);
    if (e > last_unclamped_scale || e < -last_unclamped_scale) return ldexpl(c_1, 30 * e);
    return powl_int(radix_ld, e);
}

// A digit taken from an extended quotient. Rounding in the scale of very large or very small
// values can push the quotient slightly below zero or beyond 64 bits; such a quotient gives the
// nearest representable digit instead of an undefined conversion.
std::uint64_t to_digit(long double v)
{
    if (!(v > c_0)) return 0;  // also a NaN
    if (v >= 18446744073709551616.0L) return ~std::uint64_t{0};
    return static_cast<std::uint64_t>(v);
}

int clamp_count(int n)
{
    if (n < 0) return 0;
    if (n > precise::digit_count) return precise::digit_count;
    return n;
}

bool all_slots_zero(const precise& p)
{
    for (int k = 0; k < slots; ++k)
        if (p.digits[k] != 0) return false;
    return true;
}

void zero_above_count(precise& p)
{
    for (int k = clamp_count(p.ndigits) + 1; k < slots; ++k) p.digits[k] = 0;
}

// Steps shared by addition, subtraction and division: slots above the digit count are zeroed,
// a takes the larger count, and the operand with the smaller exponent is shifted down to the
// other's exponent (its digits pushed past the tenth are dropped).
void align(precise& a, precise& b)
{
    zero_above_count(a);
    zero_above_count(b);
    if (b.ndigits > a.ndigits) a.ndigits = b.ndigits;
    if (a.exponent < b.exponent)
        a.shift_digits(b.exponent - a.exponent);
    else if (b.exponent < a.exponent)
        b.shift_digits(a.exponent - b.exponent);
}

// Division helpers: the operands as integers of `count` base-2^30 digits, most significant first
// (the divisor's leading digit not zero); the partial remainder P has one more digit in front
// (slot 0) and always lies below the divisor once a quotient digit is taken.

// P -= q * B over slots 1..count, the borrow carried into slot 0 (which may go negative). The
// digits are 30 bits wide, so the carries are arithmetic shifts (floor division by 2^30).
void subtract_multiple(std::int64_t* p, const std::uint64_t* b, std::uint64_t q, int count)
{
    constexpr std::int64_t mask = static_cast<std::int64_t>(radix) - 1;
    std::int64_t carry = 0;
    for (int j = count; j >= 1; --j) {
        // |p[j] - q b[j] + carry| < 2^61: no overflow.
        const std::int64_t x = p[j] - static_cast<std::int64_t>(q * b[j]) + carry;
        carry = x >> 30;
        p[j] = x & mask;
    }
    p[0] += carry;
}

// P += B over slots 1..count, the carry into slot 0.
void add_divisor(std::int64_t* p, const std::uint64_t* b, int count)
{
    constexpr std::int64_t mask = static_cast<std::int64_t>(radix) - 1;
    std::int64_t carry = 0;
    for (int j = count; j >= 1; --j) {
        const std::int64_t x = p[j] + static_cast<std::int64_t>(b[j]) + carry;
        carry = x >> 30;
        p[j] = x & mask;
    }
    p[0] += carry;
}

// P >= B (P with slot 0 not negative).
bool not_below_divisor(const std::int64_t* p, const std::uint64_t* b, int count)
{
    if (p[0] > 0) return true;
    for (int j = 1; j <= count; ++j)
        if (static_cast<std::uint64_t>(p[j]) != b[j]) return static_cast<std::uint64_t>(p[j]) > b[j];
    return true;
}

// The quotient digit floor(P / B), with P brought below B: estimated from the three leading
// digits of P over the three leading digits of B in extended arithmetic (off by at most one
// either way), then corrected by the exact remainder.
std::uint64_t quotient_digit(std::int64_t* p, const std::uint64_t* b, int count)
{
    const long double top = (static_cast<long double>(p[0]) * radix_ld + static_cast<long double>(p[1])) * radix_ld +
                            (count >= 2 ? static_cast<long double>(p[2]) : 0.0L);
    const long double lead = static_cast<long double>(b[1]) * radix_ld + (count >= 2 ? static_cast<long double>(b[2]) : 0.0L) +
                             (count >= 3 ? static_cast<long double>(b[3]) / radix_ld : 0.0L);
    const long double estimate = top / lead;
    std::uint64_t q = estimate > 0.0L ? static_cast<std::uint64_t>(estimate) : 0;
    if (q > radix) q = radix;
    if (q > 0) subtract_multiple(p, b, q, count);
    while (p[0] < 0) {
        add_divisor(p, b, count);
        --q;
    }
    while (not_below_divisor(p, b, count)) {
        subtract_multiple(p, b, 1, count);
        ++q;
    }
    return q;
}

}  // namespace

precise::precise(double x) noexcept : precise(static_cast<long double>(x)) {}

void precise::clear()
{
    for (auto& d : digits) d = 0;
    exponent = 0;
    ndigits = digit_count;
}

void precise::assign(long double x)
{
    clear();
    if (x == c_0) return;
    if (x == c_1 || x == c_m1) {
        digits[0] = x < c_0 ? 1 : 0;
        digits[1] = 1;
        exponent = 1;
        return;
    }
    if (std::isnan(x)) return;  // zero
    if (std::isinf(x)) {
        *this = x > c_0 ? p_ten_100 : p_minus_ten_100;
        return;
    }
    const bool negative = x < c_0;
    long double d = absl(x);
    // Inside 2^-600 < |x| < 2^600 the conversion is exact, and a value has one normal form: the
    // digits are taken directly from the binary exponent and the 64-bit mantissa (scaling by
    // powers of two is exact), without the logarithm and the powers the general path needs.
    if (d > 0x1p-600L && d < 0x1p600L) {
        int e2 = 0;
        (void)std::frexp(d, &e2);  // d = m 2^e2, 1/2 <= m < 1
        // The exponent E with 2^(30 (E - 1)) <= d < 2^(30 E): E = ceil(e2 / 30).
        const int e = e2 > 0 ? (e2 + 29) / 30 : -((-e2) / 30);
        long double t = std::ldexp(d, -30 * e);
        for (int k = 1; k <= digit_count && t != c_0; ++k) {
            t *= radix_ld;
            digits[k] = static_cast<std::uint64_t>(t);
            t -= static_cast<long double>(digits[k]);
        }
        exponent = e;
        digits[0] = negative ? 1 : 0;
        return;
    }
    // Truncated toward zero: the floor of the base-2^30 logarithm for |x| >= 1 (the overflow
    // step below then raises it by one), the ceiling for |x| < 1.
    exponent = static_cast<std::int32_t>(logl_base(d, 1073741824));
    // At the ends of the extended range d * 2^30 would overflow and the scale would leave the
    // exponential's clamp; the digits depend only on d / 2^(30 E), so the value is moved by an
    // exact power of two toward 1 first and the exponent moved back at the end.
    int offset = 0;
    if (exponent > last_unclamped_scale || exponent < -last_unclamped_scale) {
        offset = exponent > 0 ? 100 : -100;
        d = ldexpl(d, -30 * offset);
        exponent -= offset;
    }
    long double f = digit_scale(exponent);
    // Rounding in the logarithm can give a scale one step too small just above a power of
    // 2^30; the leading digit would then need more than 60 bits.
    while (d / f >= radix_ld) {
        ++exponent;
        f *= radix_ld;
    }
    for (int k = 1; k <= digit_count; ++k) {
        d = (d - f * static_cast<long double>(digits[k - 1])) * radix_ld;
        digits[k] = d == c_0 ? 0 : to_digit(d / f);
    }
    propagate_carries();
    overflow_step();
    exponent += offset;
    digits[0] = negative ? 1 : 0;
}

void precise::propagate_carries()
{
    for (int k = clamp_count(ndigits); k >= 1; --k) {
        if (digits[k] >= radix) {
            digits[k - 1] += digits[k] / radix;
            digits[k] %= radix;
        }
    }
}

precise precise::shift_digits(int n)
{
    const int count = clamp_count(ndigits);
    zero_above_count(*this);
    if (n == 0) return *this;
    if (n >= count) {
        for (int k = 1; k < slots; ++k) digits[k] = 0;
    } else if (n > 0) {
        for (int j = count; j >= n + 1; --j) digits[j] = digits[j - n];
        for (int k = 1; k <= n; ++k) digits[k] = 0;
    } else {
        const int m = -n;
        for (int k = 1; k <= count - m; ++k) digits[k] = digits[k + m];
        for (int k = count - m + 1 < 1 ? 1 : count - m + 1; k <= count; ++k) digits[k] = 0;
    }
    exponent += n;
    return *this;
}

// When the sign slot holds a carry: shift down one place and put the carry into digit 1.
void precise::overflow_step()
{
    if (digits[0] == 0) return;
    const std::uint64_t carry = digits[0];
    digits[0] = 0;
    shift_digits(1);
    digits[1] = carry;
}

void precise::finish(bool negative)
{
    propagate_carries();
    overflow_step();
    if (all_slots_zero(*this)) {
        exponent = 0;
    } else {
        while (digits[1] == 0) shift_digits(-1);
    }
    digits[0] = negative ? 1 : 0;
}

void precise::flip_sign()
{
    digits[0] = 1 - (digits[0] & 1);
}

bool precise::is_zero() const
{
    for (int k = 1; k <= clamp_count(ndigits); ++k)
        if (digits[k] != 0) return false;
    return true;
}

bool precise::is_negative_of(const precise& b) const
{
    if (exponent != b.exponent || ndigits != b.ndigits || digits[0] == b.digits[0]) return false;
    for (int k = 1; k <= clamp_count(ndigits); ++k)
        if (digits[k] != b.digits[k]) return false;
    return true;
}

bool precise::is_identical(const precise& b) const
{
    if (exponent != b.exponent || ndigits != b.ndigits) return false;
    for (int k = 0; k <= clamp_count(ndigits); ++k)
        if (digits[k] != b.digits[k]) return false;
    return true;
}

bool precise::is_one() const
{
    if (digits[0] != 0 || digits[1] != 1 || exponent != 1) return false;
    for (int k = 2; k <= clamp_count(ndigits); ++k)
        if (digits[k] != 0) return false;
    return true;
}

bool precise::is_minus_one() const
{
    precise magnitude = *this;
    if (digits[0] != 1) return false;
    magnitude.digits[0] = 0;
    return magnitude.is_one();
}

precise precise::multiply_by_digit(std::uint64_t q)
{
    for (int k = clamp_count(ndigits); k >= 1; --k) digits[k] *= q;  // modulo 2^64
    propagate_carries();
    return *this;
}

precise precise::operator+=(precise b)
{
    if (b.is_zero()) return *this;
    if (is_zero()) return *this = b;
    if (is_negative_of(b)) {
        clear();
        return *this;
    }
    align(*this, b);
    const bool negative = digits[0] == 1;
    const bool same_sign = digits[0] == b.digits[0];
    digits[0] = 0;
    b.digits[0] = 0;
    if (same_sign) {
        for (int k = clamp_count(ndigits); k >= 1; --k) {
            digits[k] += b.digits[k];
            if (digits[k] >= radix) {
                digits[k] -= radix;
                digits[k - 1] += 1;
            }
        }
        finish(negative);
    } else {
        *this -= b;  // (-x) + y = -(x - y)
        if (negative) flip_sign();
    }
    return *this;
}

precise precise::operator-=(precise b)
{
    if (b.is_zero()) return *this;
    if (is_zero()) {
        *this = b;
        flip_sign();
        return *this;
    }
    if (is_identical(b)) {
        clear();
        return *this;
    }
    align(*this, b);
    const bool negative = digits[0] == 1;
    if (digits[0] != b.digits[0]) {
        digits[0] = 0;
        b.digits[0] = 0;
        *this += b;
        if (negative) flip_sign();
        return *this;
    }
    const int count = clamp_count(ndigits);
    int order = 0;
    for (int k = 1; k <= count && order == 0; ++k)
        if (digits[k] != b.digits[k]) order = digits[k] < b.digits[k] ? -1 : 1;
    if (order == 0) {
        clear();
        return *this;
    }
    if (order < 0) {
        precise reversed = b;
        reversed -= *this;  // |b| > |a|: takes the branch below
        *this = reversed;
        flip_sign();
    } else {
        digits[0] = 0;
        b.digits[0] = 0;
        for (int k = count; k >= 1; --k) {
            if (b.digits[k] > digits[k]) {
                digits[k] += radix;
                int j = k - 1;
                while (j >= 1 && digits[j] == 0) --j;
                if (j >= 1) {
                    digits[j] -= 1;
                    for (int m = j + 1; m < k; ++m) digits[m] = radix - 1;
                }
            }
            digits[k] -= b.digits[k];
        }
        propagate_carries();
        overflow_step();
        for (int s = 0; s < count && digits[1] == 0; ++s) shift_digits(-1);
        digits[0] = negative ? 1 : 0;
    }
    if (all_slots_zero(*this)) {
        exponent = 0;
    } else {
        while (digits[1] == 0) shift_digits(-1);
    }
    return *this;
}

precise precise::operator*=(precise b)
{
    if (b.is_one()) return *this;
    if (b.is_minus_one()) {
        flip_sign();
        return *this;
    }
    if (is_one()) return *this = b;
    if (is_minus_one()) {
        *this = b;
        flip_sign();
        return *this;
    }
    if (b.is_zero()) return *this = b;  // the zero keeps its own sign slot and exponent
    if (is_zero()) return *this;

    const bool negative = digits[0] != b.digits[0];
    digits[0] = 0;
    b.digits[0] = 0;
    zero_above_count(*this);
    zero_above_count(b);
    const int n = clamp_count(ndigits > b.ndigits ? ndigits : b.ndigits);
    // Only the columns 0..n-1 are kept (below), so only the products that fall in them are
    // formed: i + j - 2 < n. Trailing zero digits add nothing to any column: an operand converted
    // from an extended real has at most three digits, and its products are formed from those.
    const auto used = [n](const precise& p) {
        int last = n;
        while (last > 1 && p.digits[last] == 0) --last;
        return last;
    };
    const int used_a = used(*this);
    const int used_b = used(b);
    std::uint64_t columns[2 * digit_count] = {};
    for (int i = 1; i <= used_a; ++i) {
        const int top = n + 1 - i < used_b ? n + 1 - i : used_b;
        for (int j = 1; j <= top; ++j) columns[i + j - 2] += digits[i] * b.digits[j];
    }
    for (int k = 0; k <= n; ++k) digits[k] = 0;
    // Only the n most significant columns are kept; the lower ones carry nothing into them.
    for (int k = n; k >= 1; --k) {
        const std::uint64_t column = columns[k - 1];
        if (column >= radix) {
            digits[k] += column % radix;
            digits[k - 1] += column / radix;
        } else {
            digits[k] += column;
        }
    }
    exponent = exponent + b.exponent - 1;
    ndigits = n;
    finish(negative);
    return *this;
}

precise precise::operator/=(precise b)
{
    if (b.is_one() || is_zero()) return *this;
    if (b.is_minus_one()) {
        flip_sign();
        return *this;
    }
    if (is_identical(b) || is_negative_of(b)) {
        const bool negative = is_negative_of(b);
        clear();
        digits[0] = negative ? 1 : 0;
        digits[1] = 1;
        exponent = 1;
        return *this;
    }
    if (b.is_zero()) return *this = p_ten_100;  // a zero divisor gives 1e100, whatever the sign

    const bool negative = digits[0] != b.digits[0];
    digits[0] = 0;
    b.digits[0] = 0;
    zero_above_count(*this);
    zero_above_count(b);
    if (b.ndigits > ndigits) ndigits = b.ndigits;
    const int count = clamp_count(ndigits);
    // Every value the arithmetic produces has a nonzero leading digit; a divisor built by hand
    // without one is brought into that form first.
    while (b.digits[1] == 0) b.shift_digits(-1);
    while (digits[1] == 0) shift_digits(-1);
    const int ea = exponent, eb = b.exponent;

    // Long division of the digit strings as integers: A / B lies between 2^-30 and 2^30, so the
    // quotient digits q_1 (the integer part, 0 when A < B) to q_(count+1) hold `count` significant
    // digits; the ones below are dropped (the quotient is truncated, as the other kernels
    // truncate).
    std::int64_t p[precise::digit_count + 1] = {};
    for (int j = 1; j <= count; ++j) p[j] = static_cast<std::int64_t>(digits[j]);
    std::uint64_t q[precise::digit_count + 2] = {};
    for (int k = 1; k <= count + 1; ++k) {
        if (k > 1) {
            // P = P * 2^30: one place up (P < B, so the digit leaving slot 0 is 0).
            for (int j = 0; j < count; ++j) p[j] = p[j + 1];
            p[count] = 0;
        }
        q[k] = quotient_digit(p, b.digits, count);
    }
    const int first = q[1] != 0 ? 1 : 2;
    clear();
    ndigits = count;
    for (int k = 1; k <= count; ++k) digits[k] = q[first + k - 1];
    exponent = ea - eb + (first == 1 ? 1 : 0);
    finish(negative);
    return *this;
}

precise precise::operator-=(long double x) { return *this -= precise(x); }
precise precise::operator*=(long double x) { return *this *= precise(x); }
precise precise::operator/=(long double x) { return *this /= precise(x); }
precise precise::operator-=(double x) { return *this -= precise(x); }
precise precise::operator*=(double x) { return *this *= precise(x); }
precise precise::operator/=(double x) { return *this /= precise(x); }

long double to_long_double(precise p)
{
    long double s = c_0;
    long double w = digit_scale(p.exponent - 1);
    for (int k = 1; k <= precise::digit_count; ++k) {
        s += static_cast<long double>(p.digits[k]) * w;
        w *= c_1 / radix_ld;
    }
    return p.digits[0] == 1 ? -s : s;
}

double to_double(precise p)
{
    double s = 0.0;
    double w = static_cast<double>(pow_int(static_cast<double>(radix), p.exponent - 1));
    for (int k = 1; k <= precise::digit_count; ++k) {
        // A zero digit adds nothing; skipping it keeps a scale beyond the double range from
        // turning the sum into 0 * infinity = NaN.
        if (p.digits[k] != 0) s += static_cast<double>(p.digits[k]) * w;
        w *= 1.0 / static_cast<double>(radix);
    }
    return p.digits[0] == 1 ? -s : s;
}

precise operator+(precise a, precise b) { return a += b; }
precise operator-(precise a, precise b) { return a -= b; }
precise operator*(precise a, precise b) { return a *= b; }
precise operator/(precise a, precise b) { return a /= b; }
precise operator*(long double x, precise p) { return p *= x; }
precise operator*(precise p, long double x) { return p *= x; }
precise operator*(precise p, double x) { return p *= x; }
precise operator*(double x, precise p) { return p *= x; }
precise operator/(precise p, long double x) { return p /= x; }
precise operator/(precise p, double x) { return p /= x; }

bool operator==(const precise& a, const precise& b)
{
    for (int k = 0; k <= precise::digit_count; ++k)
        if (a.digits[k] != b.digits[k]) return false;
    // A zero with sign 0 equals every zero with sign 0, whatever the exponents.
    return a.exponent == b.exponent || all_slots_zero(a);
}

bool operator!=(const precise& a, const precise& b) { return !(a == b); }

bool operator<(const precise& a, const precise& b)
{
    if (a.digits[0] == 1 && b.digits[0] == 0) return true;
    if (a.digits[0] == 0 && b.digits[0] == 1) return false;
    precise difference = a;
    difference -= b;
    return difference.digits[0] == 1;
}

bool operator<=(const precise& a, const precise& b) { return a < b || a == b; }
bool operator>(const precise& a, const precise& b) { return !(a <= b); }

bool operator==(long double x, const precise& p) { return x == to_long_double(p); }
bool operator==(const precise& p, long double x)
{
    return to_long_double(precise(x)) == to_long_double(p);
}
bool operator!=(const precise& p, long double x) { return !(p == x); }
bool operator<(const precise& p, long double x) { return to_long_double(p) < x; }
bool operator<=(const precise& p, long double x) { return p < x || p == x; }
bool operator>(const precise& p, long double x) { return !(p <= x); }
bool operator==(const precise& p, double x) { return to_double(p) == x; }
bool operator<(const precise& p, double x) { return to_double(p) < x; }
bool operator<=(const precise& p, double x) { return p < x || p == x; }
bool operator>(const precise& p, double x) { return !(p <= x); }
bool operator>=(const precise& p, double x) { return !(p < x); }

precise abs(precise p)
{
    p.digits[0] = 0;
    return p;
}

precise operator-(precise p)
{
    p.digits[0] = 1 - (p.digits[0] & 1);
    return p;
}

precise sqrt(precise p)
{
    return precise(sqrtl_safe(to_long_double(p)));
}

precise pow(precise p, long double e)
{
    if (p == p_1 || e == c_0) return p_1;
    if (e == c_1) return p;
    if (e == c_m1) return p_1 / p;
    if (e == c_2) return p * p;
    if (e == -c_2) return p_1 / (p * p);
    return precise(powl_signed(to_long_double(p), e));
}

precise max(precise a, precise b) { return a > b ? a : b; }
precise min(precise a, precise b) { return a < b ? a : b; }

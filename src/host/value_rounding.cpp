#include "host/value_rounding.h"

#include <cmath>
#include <limits>

#include "export/netlist_analysis.h"
#include "numeric/guarded.h"

namespace calvera::host {
namespace {

enum format : int { decimal = 0, signed_float = 1, unsigned_float = 2, signed_fixed = 3, unsigned_fixed = 4 };

// An exponent as an int, kept within plus or minus INT_MAX so that it can be negated; the
// operands are small (|k| is below 20000), only a wild digit count reaches the limits.
int exponent(long long n) {
    constexpr long long most = std::numeric_limits<int>::max();
    if (n > most) return static_cast<int>(most);
    if (n < -most) return static_cast<int>(-most);
    return static_cast<int>(n);
}

long double to_decimal_digits(long double x, int digits) {
    const long double magnitude = absl(x);
    const long long k = static_cast<long long>(floorl(log10l(magnitude)));
    const long double s = pow10_int(exponent(static_cast<long long>(digits) - k - 1));
    if (s == 0.0L) return 0.0L;
    const long double scaled = magnitude * s;
    if (!std::isfinite(scaled)) return x;
    const long double r = roundl_nearest(scaled) / s;
    return x < 0.0L ? -r : r;
}

// v rounded on the binary grid of 2^-n: N(v * 2^n) / 2^n, scaled exactly.
long double round_binary(long double v, int n) {
    const long double scaled = ldexpl(v, n);
    if (!std::isfinite(scaled)) return v;
    return ldexpl(roundl_nearest(scaled), -n);
}

long double to_float_bits(long double x, int bits, bool sign_in_mantissa) {
    const long long k = static_cast<long long>(floorl(log2l_safe(absl(x))));
    if (sign_in_mantissa) return round_binary(x, exponent(static_cast<long long>(bits) - k - 2));
    const long double r = round_binary(absl(x), exponent(static_cast<long long>(bits) - k - 1));
    return x < 0.0L ? -r : r;
}

// r limited to the interval between a and b (either order).
long double limit(long double r, long double a, long double b) {
    const long double lo = minl(a, b);
    const long double hi = maxl(a, b);
    return maxl(minl(r, hi), lo);
}

long double to_fixed_bits(long double x, const param& p, bool sign_in_mantissa) {
    const long double range = p.range;
    // The full scale spans 2 * range in two's complement and range in sign and magnitude.
    const long double step =
        ldexpl(sign_in_mantissa ? 2.0L * range : range, exponent(-static_cast<long long>(p.sigdig)));
    if (!(step > 0.0L) || !std::isfinite(step)) return x;
    const long double v = sign_in_mantissa ? x : absl(x);
    const long double ratio = v / step;
    long double r = std::isfinite(ratio) ? roundl_nearest(ratio) * step : v;
    if (!sign_in_mantissa && x < 0.0L) r = -r;
    if (!p.diglim) return r;
    if (sign_in_mantissa) return limit(r, -range, range - step);
    return limit(r, step - range, range - step);
}

}  // namespace

long double round_element_value(long double x, const param& p) {
    if (x == 0.0L) return x;
    if (!std::isfinite(x)) return x;
    switch (p.qtype) {
    case decimal: return to_decimal_digits(x, p.sigdig);
    case signed_float: return to_float_bits(x, p.sigdig, true);
    case unsigned_float: return to_float_bits(x, p.sigdig, false);
    case signed_fixed: return to_fixed_bits(x, p, true);
    case unsigned_fixed: return to_fixed_bits(x, p, false);
    default: return x;
    }
}

long double round_element_value_double(double x, const param& p) {
    return round_element_value(static_cast<long double>(x), p);
}

long double round_host_value(long double x, const param& p) {
    if (p.qtype != decimal) return round_element_value(x, p);
    param at_least = p;
    at_least.sigdig = netlist_value_digits(p.sigdig);
    return round_element_value(x, at_least);
}

}  // namespace calvera::host

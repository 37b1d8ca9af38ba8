/*
 * Turns attenuation and frequency requirements into filter orders by closed formulas. The three
 * degree functions share one power ratio and return a real number, which order_from_degree rounds
 * and bounds. parity_checked_degree sits between the two: it tries an even order through the
 * caller's callback and returns a degree, possibly moved by one, that still has to be rounded.
 * Unusable input is not reported; it mostly surfaces as a non-finite degree, which becomes order
 * 1.
 */
#include "approx/minimum_order.h"

#include <cmath>

#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"

long double stop_to_pass_power_ratio(long double atten_db, long double pass_db) {
    const long double a = std::fabs(atten_db);
    const long double p = std::fabs(pass_db);
    // 20 dB against 10 dB gives 99 / 9 = 11. A pass figure of 0 dB divides by zero, so the result
    // is not finite.
    return (std::pow(10.0L, a / 10) - 1) / (std::pow(10.0L, p / 10) - 1);
}

long double butterworth_degree(long double atten_db, long double cut_db, long double r) {
    // A ratio of 11 at r = 2 gives 2.398 / 1.386, about 1.73, hence order 2.
    return std::log(stop_to_pass_power_ratio(atten_db, cut_db)) / (2 * std::log(r));
}

long double chebyshev_degree(long double atten_db, long double pass_db, long double r) {
    // A power ratio or r below 1 lies outside acosh and gives NaN, which order_from_degree turns
    // into 1.
    return std::acosh(std::sqrt(stop_to_pass_power_ratio(atten_db, pass_db))) / std::acosh(r);
}

long double elliptic_degree(long double atten_db, long double ripple_db, long double r) {
    const long double k4 = std::pow(1 - 1 / (r * r), 0.25L);
    const long double q0 = (1 - k4) / (2 * (1 + k4));
    const long double q0_4 = q0 * q0 * q0 * q0;
    const long double q = q0 * (1 + q0_4 * (2 + q0_4 * (15 + 150 * q0_4)));
    return std::log(16 * stop_to_pass_power_ratio(atten_db, ripple_db)) / std::log(1 / q);
}

int order_from_degree(long double degree) {
    if (!std::isfinite(degree) || degree < 1) return 1;
    if (degree > 1000) return 1000;  // far beyond any offered order; keeps the int exact
    const long double nearest = std::round(degree);
    // 4.0004 counts as 4, while 4.2 becomes 5.
    const long double n = std::fabs(degree - nearest) < 0.001L ? nearest : std::ceil(degree);
    return static_cast<int>(n);
}

long double parity_checked_degree(long double degree, long double atten_db,
                                  const std::function<long double(int)>& attenuation_at) {
    const int n = order_from_degree(degree);
    if (n > max_found_order) return degree;  // refused anyway; no prototype beyond the tables
    if (n % 2 != 0) {
        // A degree of 4.3 rounds to 5; if order 4 already suffices, 3.3 is returned, which rounds
        // to 4.
        if (n > 1 && attenuation_at(n - 1) > atten_db) return degree - 1;
    } else if (attenuation_at(n) < atten_db) {
        return degree + 1;
    }
    return degree;
}

long double prototype_attenuation_db(const poly2l& h, long double r) {
    return std::fabs(db20(h.magnitude(complexl(0, r))));
}

long double stop_ratio_of_entry(order_class c, long double f, long double fc, long double bw) {
    long double r = 0;
    switch (c) {
        case order_class::low_pass: r = fc != 0 ? f / fc : 0; break;
        case order_class::high_pass: r = f != 0 ? fc / f : 0; break;
        case order_class::band_pass: r = bw != 0 ? f / bw : 0; break;
        case order_class::band_stop: r = f != 0 ? bw / f : 0; break;
    }
    return std::isfinite(r) ? r : 0;
}

long double delay_threshold(bool ripple_choice_shown, int ripple_item, long double error_percent) {
    static constexpr long double fractions[6] = {1, 0.9975L, 0.995L, 0.99L, 0.98L, 0.95L};
    long double g = 1 - error_percent * 0.01L;
    if (ripple_choice_shown && ripple_item > 0 && ripple_item <= 5) g = fractions[ripple_item];
    return two_pi * g;
}

#pragma once
// The arithmetic of the minimum-order finder ("Set Order"): the closed-form degree estimates of
// the Butterworth, Chebyshev and elliptic approximations, the rounding of a degree to an order,
// the parity check of the Chebyshev I and elliptic estimates against the computed prototype,
// the stop-band ratio of an entered frequency and the group-delay threshold of the Delay type.
// Qt-free; the search that rebuilds the design state's prototype lives with the finder's window.
#include <functional>

#include "numeric/poly2.h"

// D = (10^(A/10) - 1) / (10^(P/10) - 1): the power ratio of the stop-band attenuation A to the
// pass-band figure P (both in dB, taken as magnitudes).
long double stop_to_pass_power_ratio(long double atten_db, long double pass_db);

// Butterworth: J = ln D / (2 ln r), with P the cut-off attenuation.
long double butterworth_degree(long double atten_db, long double cut_db, long double r);
// Chebyshev I (P the ripple) and Chebyshev II (P the cut-off attenuation):
// J = acosh(sqrt D) / acosh r.
long double chebyshev_degree(long double atten_db, long double pass_db, long double r);
// Elliptic, from the first terms of the nome series: k4 = (1 - 1/r^2)^(1/4),
// q0 = (1 - k4) / (2 (1 + k4)), q = q0 + 2 q0^5 + 15 q0^9 + 150 q0^13, J = ln(16 D) / ln(1/q).
long double elliptic_degree(long double atten_db, long double ripple_db, long double r);

// The order of a degree: the nearest integer when J lies within 0.001 of it, else the next
// integer above. A degree that is not finite or below 1 (the stop band asks no more than the
// pass band already gives) gives order 1, so that no order of 0 or less is ever proposed.
int order_from_degree(long double degree);

// The parity check of the Chebyshev I and elliptic estimates, which count an even order's
// attenuation from its pass-band peak. n = order_from_degree(J). An odd n: when the even order
// n - 1 (n > 1) already gives more than A at the stop ratio, J - 1. An even n: when n gives less
// than A, J + 1. Otherwise J. `attenuation_at(order)` rebuilds the prototype at that order and
// returns its attenuation in dB at the stop ratio.
long double parity_checked_degree(long double degree, long double atten_db,
                                  const std::function<long double(int)>& attenuation_at);

// |20 log10 |H(j r)||: the attenuation in dB of a prototype transfer function at s = j r.
long double prototype_attenuation_db(const poly2l& h, long double r);

// The filter classes the finder knows.
enum class order_class { low_pass, high_pass, band_pass, band_stop };

// The stop ratio of an entered frequency f (rad/s): low pass f / fc, high pass fc / f, band
// pass f / bw, band stop bw / f. 0 when a divisor is 0 or the result is not finite.
long double stop_ratio_of_entry(order_class c, long double f, long double fc, long double bw);

// The group delay the Delay type must reach at the stop ratio: 2 pi g, with g 0.9975, 0.995,
// 0.99, 0.98 or 0.95 for the "Ripple Def" items 1 to 5 when that choice is shown with an item
// above 0, else g = 1 - error_percent / 100.
long double delay_threshold(bool ripple_choice_shown, int ripple_item, long double error_percent);

// Orders a finder tries and offers: 1 to 20.
inline constexpr int max_found_order = 20;

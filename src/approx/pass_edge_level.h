#pragma once
// The attenuation the delay-type prototypes have at their pass-band edge (1 rad/s) when the
// design puts there a level of its own rather than the one asked: the Gaussian taken unscaled
// with the standard cut-off, the transitional Gaussians (tabled near 3 dB, never scaled), and the
// Bessel and equiripple-delay prototypes with the standard cut-off (their own frequency
// normalisation). Designs fitted to the asked attenuation have none.

#include <optional>

struct param;

// The level at 1 rad/s of the order-n plain Gaussian prototype (the Hurwitz factor of
// sum (-1)^i s^2i / i!, scaled to G(0) = 1), in dB: -10 log10(sum 1/i!).
double gaussian_series_edge_level(int n);

// The level at its band edge (dB) of the order-n equiripple group-delay prototype with the
// ripple period `period` (ripple choice 0) or the tabled delay ripple `ripple` in percent (0.5,
// 1, 2, 5, 10); 0 for an order outside 1 to 20. Changes no program-wide value.
double equiripple_delay_edge_level(int n, double period, double ripple);

// The level (dB, negative) the design's prototype has at 1 rad/s where it is the prototype's own
// and not the asked `dbcut`; none for every other design (and for FIR designs).
std::optional<double> own_pass_edge_level(const param& p);

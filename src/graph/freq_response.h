#pragma once
// The frequency-response and S-parameter fills of a frequency graph record.
//
// Points: N = `freq_points` clamped to 2..5000, points 0..N from `minf` to `maxf` (rad/s),
// spaced logarithmically when `logdef` is set (`lxmin`, `lxmax` the logarithms of the ends),
// linearly otherwise; a linear record holds hertz in `xmin`, `xmax` when `lhz` is set.
//
// Curves of a frequency record (`type` 0, `ny` 5): 0 20 log10|H| (floored like db20), 1 the
// phase in degrees in (-180, 180], 2 the group delay in seconds, 3 |H|, 4 the phase in radians,
// 5 and 6 Re H and Im H. The continuous H is evaluated from the cascade `gsmp`, which keeps its
// accuracy for narrow bands, and includes R_L/(R_S + R_L) under "VSG Analysis"; its group delay
// is the sum of the sections' closed-form delays. The discrete H is evaluated at z = exp(j w Ts)
// from the form the time response runs; its group delay is Ts Re{z D'/D - z N'/N}.
//
// The S-parameter record (`type` 2, three-trace mode without the third trace): trace 1 is S21
// from G(s) (curves 0 dB, 3 arithmetic, 6 and 7 real and imaginary part), trace 2 is S11 from
// the design's reflection coefficient `robiq` (curves 1, 4, 8 and 9). S21 is G scaled by the one
// constant that makes |S11|^2 + |S21|^2 = 1 where |G| is largest, so that a lossless design keeps
// the identity at every frequency whatever gain normalisation G(s) carries.
//
// A fill first checks the frequency range (a rejection leaves `val` clear), renews the time
// stamp, and does nothing more on a record that is current (`val` set). A design without a valid
// transfer function leaves `val` clear.

struct data;

inline constexpr int min_freq_points = 2;
inline constexpr int max_freq_points = 5000;

void fill_continuous_freq_response(data& record);
void fill_discrete_freq_response(data& record);
void fill_reflection_response(data& record);

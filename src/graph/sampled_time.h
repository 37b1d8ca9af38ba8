#pragma once
// The step, ramp and impulse responses of a circuit known by its frequency response alone (a
// filter of transmission lines, which has no rational transfer function): an inverse discrete
// Fourier transform of the response sampled from DC far above the band.
//
// The response H(w) is band-limited by a Gaussian, H(w) exp(-(w sigma)^2 / 2), with sigma set
// so that the limit takes at most 1e-3 off the response at the top of the band (w_b):
// sigma = sqrt(2e-3) / w_b. The time curves are those of the ideal responses smoothed by a
// Gaussian of that deviation in time (a step's edges rise over about 2.5 sigma, ~0.07 periods
// of the band top). The transform samples the limited response up to a Nyquist frequency at
// which it is below 1e-6 (w_N = sqrt(28) / sigma, about 118 w_b), on a time grid that divides
// the record's interval into an even number of steps, and over a period of at least twice the
// record's span. The period is doubled (to at most `max_sampled_points` samples) until the
// step has settled to 1e-4 of its largest value over the last quarter of the period: what the
// response still does after the period would come back at its start (wrap-around), and a
// response that has not settled by then is refused rather than shown wrapped.
//
// The step and the ramp are the exact integrals of the band-limited interpolant (the transform
// of H/(jw) and H/(jw)^2 with the DC term taken apart), counted from 8 sigma before t = 0,
// where the smoothed response begins. The impulse curve is the step's rise over each record
// interval divided by the interval (centred on the point): the mean impulse response there,
// which keeps the area of the impulses that lossless lines give at their delays whatever the
// number of points.
#include <functional>
#include <vector>

#include "numeric/complexl.h"

// The response at w (rad/s); false where it is not a result.
using sampled_transfer = std::function<bool(long double w, complexl& h)>;

inline constexpr long max_sampled_points = 1L << 20;

struct sampled_time_plan {
    long double sigma = 0;  // the Gaussian band limit's deviation in time, s
    long double dt = 0;     // the transform's time step, s
    int stride = 0;         // record interval / dt (even)
    long points = 0;        // samples of the period (a power of two); period = points * dt
};

// The plan's first period for the record from 0 to `tmax` in `n` intervals and the band top
// `band_top` (rad/s); false when it would need more than `max_sampled_points` samples.
bool plan_sampled_time(long double tmax, int n, long double band_top, sampled_time_plan& plan);

enum class sampled_outcome {
    done,
    not_a_result,   // the response is no result at some frequency of the grid
    not_settled,    // the response has not settled within the longest period
    too_many_points,
};

// The curves at t_j = j tmax / n, j = 0..n.
struct sampled_curves {
    std::vector<long double> step, ramp, impulse;
    sampled_time_plan plan;  // the plan used (its last period)
};

sampled_outcome sampled_time_curves(const sampled_transfer& h, long double tmax, int n, long double band_top,
                                    sampled_curves& out);

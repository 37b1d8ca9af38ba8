#pragma once
// The step, ramp and impulse responses of the ideal design in a time graph record: of G(s) for
// analogue designs, of G(z) for digital and switched-capacitor designs. In data mode (user time
// data loaded and enabled) curve 0 is the filter's response to the data and curve 1 the data.
//
// Both fills keep function-static work records and use the program-wide delay lines of the
// sample-by-sample filters: GUI thread only, not re-entrant.

#include <functional>

#include "numeric/complexl.h"

struct data;
struct polyml;
struct param;

// The most samples either fill computes per filter. The discrete fill runs tmax/Ts samples
// whatever it stores; a longer span is cut to this many samples, with a notice naming the span
// that was computed.
inline constexpr long sample_cap = 2000000;

// The most time points a continuous record holds beyond point 0 (`Itimep` is clamped to 1..5000).
inline constexpr int max_time_points = 5000;

void compute_continuous_time_response(data& record);
void compute_discrete_time_response(data& record);

// The same continuous computation for a function of the caller's (a circuit's own transfer
// function): its cascade and parallel forms in s (rad/s), w0 the frequency that sets the sample
// interval, every input times `level`; `parallel_usable` false runs the step and impulse through
// the cascade as the ramp. The record's `param` becomes `shown`. The record is recomputed
// whatever its `val`; false, `val` clear, when the range or the function refuses.
bool compute_function_time_response(data& record, const polyml& cascade, const polyml& parallel,
                                    bool parallel_usable, long double w0, long double level,
                                    const param& shown);

// The same record for a circuit known by its frequency response alone (graph/sampled_time.h):
// `transfer` is the response the circuit's "Freq" window shows (every input times it), sampled
// up to far above `band_top` (rad/s); w0 sets the span's cap as in the fills above. False,
// `val` clear, with a notice that says why, when the range, the response or the transform
// refuses (user data cannot be filtered: there is no filter to run it through).
// The discrete fill for a filter of the caller's (a switched-capacitor circuit's G(z)):
// `run(x, set, reset)` gives its next output for the input x in delay-line set `set` (0 step,
// 1 ramp, 2 impulse), restarting that set with `reset`; ts is the sample interval, w0 caps the
// span as above. The record's `param` becomes `shown`. False, `val` clear, when the range or
// the span refuses (with the notices of the design's own fill).
bool compute_sequence_time_response(data& record, const std::function<long double(long double, int, bool)>& run,
                                    long double ts, long double w0, const param& shown);

bool compute_sampled_time_response(data& record, const std::function<bool(long double, complexl&)>& transfer,
                                   long double band_top, long double w0, const param& shown);
